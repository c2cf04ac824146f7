// The selection handles: moving and resizing the selected control, and its clipboard menu.
#pragma once

#include <QFrame>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QMouseEvent;

// The one selection object of the design surface: the eight handles around the selected control,
// moving and resizing on the grid, and its context menu with the clipboard commands.
class TGrabHandle : public QObject {
    Q_OBJECT
public:
    using TMouseControlEvent =
        std::function<void(QWidget *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y)>;
    using TOnMouseUpControl = TMouseControlEvent;
    using TOnMouseDownControl = TMouseControlEvent;
    using TOnDeleteControl = std::function<void(const QString &NameComponent)>;

    // The eight handles, clockwise from the top-left corner.
    enum THandle { pnLeftTop, pnMiddleTop, pnRightTop, pnRightMiddle, pnRightBottom, pnMiddleBottom,
                   pnLeftBottom, pnLeftMiddle };
    static constexpr int HandleCount = 8;
    static constexpr int HandleSize = 6;
    static constexpr int GridStep = 8;
    // Truncates toward zero, as the grid does on both sides of the origin.
    static constexpr int SnapToGrid(int value) { return value / GridStep * GridStep; }

    explicit TGrabHandle(QObject *parent = nullptr);
    ~TGrabHandle() override;

    // Selects the control and lays new, hidden handles around it; none clears the selection.
    void SetDesignControl(QWidget *designControl);
    void VisiblePanels(bool visible);
    // Lays the handles around the selected control again and shows them.
    void UpdatePanels();
    // Frees the handles; the selection stays.
    void DestroyPanels();
    QWidget *ControlForWork() const { return m_controlForWork; }
    // The selected design control that the clipboard and stacking commands act on: none when
    // nothing or the form itself is selected.
    QWidget *SelectedControl() const;
    // One of the handles, or none.
    QFrame *Panel(THandle which) const { return m_panels[which]; }

    // Called before a form, a page or the whole project goes: whatever of the selection, the
    // handles and the paste target lies in it (or is it) is let go, so nothing refers to it.
    void Forget(QWidget *goingAway);

    // Opens the context menu for a component at a point of the screen; a form panel's own
    // context-menu handler can call it.
    void ShowPopupMenu(QWidget *component, QPoint globalPos);
    // The component the menu was last opened on, or none.
    QWidget *PopupComponent() const { return m_popupComponent; }

    // The menu items; the main window calls the clipboard ones for Ctrl+X, Ctrl+C, Ctrl+V and Del.
    void PopupMenuNewPageClick();
    void PopupMenuBringFrontClick();
    void PopupMenuSendBackClick();
    void PopupMenuCutClick();
    void PopupMenuCopyClick();
    void PopupMenuPasteClick();
    void PopupMenuDeleteClick();
    // Shows and enables the items for the component the menu is opened on.
    void PopupMenuPopup(QWidget *component);

    QMenu *PopupMenu = nullptr;

    // The clipboard document's codec, which the project code plugs in. Until it is there, Cut,
    // Copy and Paste do nothing: Cut never removes a control it could not put back.
    // Puts the control's clipboard text on the clipboard; false when it could not.
    std::function<bool(QWidget *control)> CopyControlToClipboard;
    // Inserts the clipboard's controls into the target, with fresh names when skipNames is set.
    std::function<void(QWidget *target, bool skipNames)> PasteClipboardInto;

    TOnMouseUpControl OnMouseUpControl;
    TOnMouseDownControl OnMouseDownControl;
    TOnDeleteControl OnDeleteControl;

protected:
    virtual void DoMouseUpControl(QWidget *Sender, Qt::MouseButton Button,
                                  Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void DoMouseDownControl(QWidget *Sender, Qt::MouseButton Button,
                                    Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void DoDeleteControl(const QString &name);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreatePopupMenu();
    void PlacePanels();
    void DesignControlMouseDown(QWidget *Sender, Qt::MouseButton Button,
                                Qt::KeyboardModifiers Shift, int X, int Y);
    void DesignControlMouseMove(QWidget *Sender, int X, int Y);
    void DesignControlMouseUp(QWidget *Sender, Qt::MouseButton Button,
                              Qt::KeyboardModifiers Shift, int X, int Y);
    void DesignControlMouseLeave(QWidget *Sender);
    void GrabPanelMouseMove(QFrame *panel, QMouseEvent *event);
    // Moves the control to a grab-point-corrected pointer position, on the grid.
    void MoveControlTo(QWidget *moved, QPoint pointer);
    void FreeControl(QWidget *control);

    std::array<QPointer<QFrame>, HandleCount> m_panels{};
    bool isMouseDown = false;
    // The bounds of the control when a handle was pressed: a release elsewhere is an edit.
    QRect m_pressBounds;
    QPoint LeftTop;
    QPoint RightBottom;
    QPointer<QWidget> m_controlForWork;
    bool isMouseDownControl = false;
    bool isMouseMoveControl = false;
    int xDownControl = 0;
    int yDownControl = 0;
    // The control a left press may move, and where it stood then.
    QPointer<QWidget> m_movedControl;
    QPoint m_pressPos;
    bool isCut = false;
    QPointer<QWidget> m_popupComponent;

    QAction *mniNewPage = nullptr;
    QAction *mniSeparator = nullptr;
    QAction *mniCut = nullptr;
    QAction *mniCopy = nullptr;
    QAction *mniDelete = nullptr;
};

extern TGrabHandle *DesignGrabHandle;
// The container into which the next placed or pasted control goes.
extern QPointer<QWidget> PasteTarget;

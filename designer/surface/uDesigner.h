// The design surface: form windows on their pages, the palette, and placing controls.
#pragma once

#include "designer/surface/uGrabHandle.h"
#include "formats/FormsFile.h"
#include "platform/ButtonIcons.h"
#include "platform/Components.h"

#include <QFrame>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QScrollArea;
class QToolBar;

// The window frame of a form on its design page; it owns the form's controls, so that
// control names are unique per form. The frame can be dragged by its right edge, its bottom
// edge and its bottom-right corner only: the window is neither moved nor closed.
class TAForm : public QFrame {
    Q_OBJECT
public:
    // Where a point of the window lies, as a window manager tells its frame's parts apart.
    enum class THitTest {
        Client, Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight
    };

    explicit TAForm(QWidget *parent);
    TComponentList Components;

    THitTest HitTest(QPoint pos) const;
    QRect ClientRect() const;
    QSize ClientSize() const { return ClientRect().size(); }
    // Sizes the window so that its client area gets the size; the panel follows at once.
    void SetClientSize(QSize size);
    // Keeps the panel over the client area and marks the project unsaved.
    void FormResize();

    // A left-button press on the frame or caption, before any drag starts.
    std::function<void(TAForm *)> OnNonClientPress;
    // Press and release on the client area where the panel leaves it uncovered; the click
    // comes before the release.
    std::function<void(TAForm *)> OnClick;
    std::function<void(TAForm *, Qt::MouseButton, QPoint)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    THitTest m_sizing = THitTest::Client;
    bool m_clientPress = false;
    QPoint m_pressPos;
    QSize m_pressSize;
};

// The form as the project knows it: name, caption, colour, size and the controls on it. It
// lies over the design form's client area.
class TPanelForm : public QFrame {
    Q_OBJECT
public:
    explicit TPanelForm(QWidget *parent);
    // Whether the form may be resized at run time.
    bool Sizeable = false;
    // The form's caption; the design window shows it in its caption bar.
    QString Caption;
    int Color = formats::clBtnFace;
    void setColor(int color);
    // A press and release of the left button on the panel; the click comes before the release.
    std::function<void(TPanelForm *)> OnClick;
    std::function<void(TPanelForm *, Qt::MouseButton, QPoint)> OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_leftPressed = false;
};

// The palette of control classes: exclusive check buttons, the pointer first. Exactly one is
// down; the pointer is down while no class is chosen.
class TControlPalette : public QObject {
    Q_OBJECT
public:
    explicit TControlPalette(QToolBar &bar);

    QAction *tbCursor() const { return m_cursor; }
    QAction *Button(formats::TControlClass controlClass) const;
    // The class whose button is down; none while the pointer is.
    std::optional<formats::TControlClass> ChosenClass() const;
    void ChooseCursor();
    // Enter on a class's button: the button is down, and a control of it is to be placed.
    std::function<void()> OnPlaceByKey;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolBar &m_bar;
    QActionGroup *m_group = nullptr;
    QAction *m_cursor = nullptr;
};

// Whether `levels` levels of new controls fit in the container, as placing and New page ask;
// when not, the user is told how deep they would go and to place them nearer the form.
bool PlacingFits(QWidget *container, int levels);

// The form pages of the page control: page 0 is the table editor, every further page one
// design form. The main window owns the design forms (their names are its components).
class TDesignPages : public QObject {
    Q_OBJECT
public:
    TDesignPages(QTabWidget &pageControl, TComponentList &owner);

    // A new design page, made the active one; throws the naming error for a form name that is
    // no valid component name or that the main window already has, before anything exists.
    // Without `makeActive` the page is added behind the one shown: what is built on a page not
    // shown posts nothing to be laid out, so that a reader builds it before making it active.
    TPanelForm *CreateNewForm(const QString &formName, bool makeActive = true);
    // Makes the page the active one, as creating it does: not as the user choosing its tab.
    void MakeActive(TPanelForm *panel);
    void DeleteActiveForm();
    void DeleteAllForms();
    TAForm *GetActiveDesignForm() const;
    TPanelForm *GetActiveDesignPanelForm() const;
    TPanelForm *PanelFormOfPage(int index) const;
    // The design windows of pages 1 to the last.
    QList<TAForm *> DesignForms() const;
    // Gives the active form a new name: its design window, tab and panel together. Throws the
    // naming error, before anything is renamed, for an empty name, a name that is no valid
    // component name, that another form has, or that a component of the form other than its
    // panel bears.
    void RenameActiveForm(const QString &formName);
    // Page 1 carries the main-form icon, every later form page the form icon.
    void UpdateTabIcons();

    // The lists other editors pick from, line by line.
    QString GetAllForms() const;
    static QString GetControlsOnForm(const TAForm &form);
    static QString GetGridsOnForm(const TAForm &form);
    static QString GetCalendarsOnForm(const TAForm &form);

    // Places a control of the palette's chosen class into the paste target at (X, Y) and
    // selects it; the pointer is chosen again in any case. Only a placed control is an edit.
    void PutOnFormControl(int X, int Y);
    // The keyboard's placing: PutOnFormControl at the first grid point of the paste target
    // (the active form when it lies elsewhere) where the chosen class's default size covers
    // none of the controls already there.
    void PutOnFormControlByKey();

    TControlPalette *Palette = nullptr;
    // The pictures of the buttons placed on a form.
    const TImageList ImageListButtonIcons = CreateButtonIcons();
    // The inspector is to show the object.
    std::function<void(QWidget *)> OnInspect;
    // The design surface takes the keyboard.
    std::function<void()> OnDesignerFocus;
    // The controls of the active form changed.
    std::function<void()> OnStructureChanged;
    // A design form and everything on it is about to go.
    std::function<void(TAForm *)> OnFormRemoving;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DeletePage(int index);
    void PanelFormClick(TPanelForm *panel);
    void PanelFormMouseUp(TPanelForm *panel, Qt::MouseButton button, QPoint pos);
    void FormNonClientPress(TAForm *form);
    void FormClick(TAForm *form);
    void FormMouseUp(Qt::MouseButton button, QPoint pos);
    void Inspect(QWidget *object);
    void DesignerFocus();
    // Moves the active page onto the form tab under the point; page 0 keeps its place.
    void DropPageAt(QPoint pos);

    QTabWidget &m_pageControl;
    TComponentList &m_owner;
    // A tab drag: the button is down on a form tab and the pointer may travel.
    // The tab bar, and the same object compared by address alone: its events come also while
    // it is being destroyed, when it may no longer be used as a tab bar.
    QTabBar *m_tabBar;
    const QObject *m_tabBarObject;
    bool m_tabPressed = false;
    bool m_tabDragging = false;
    QPoint m_tabPressPos;
};

// The tabs of the main window's page control, in as many rows as its width needs: every tab
// stays in sight however many forms there are. A row is filled from the left before the next
// begins, and the chosen tab's row stands next to the pages, the others keeping their order.
class TPageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TPageTabBar(QWidget *parent = nullptr);

    // Where the tab is drawn, and the tab drawn at a point (-1 for none).
    QRect DrawnTabRect(int index) const;
    int DrawnTabAt(QPoint pos) const;
    int RowCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The width the rows fill: the page control's, which the bar takes in document mode.
    int RowWidth() const;
    QList<QRect> TabRects(int width) const;
    int m_hover = -1;
};

// The main window's page control: a page per form after the tables page, its tabs in rows.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);
    TPageTabBar *PageTabBar() const { return m_tabs; }

private:
    TPageTabBar *m_tabs;
};

// The tab drawn at a point of a tab bar, and where a tab is drawn, rows or one row alike.
int DrawnTabAt(const QTabBar &bar, QPoint pos);
QRect DrawnTabRect(const QTabBar &bar, int index);

// The tab icons of the page control: the tables page, a form, the project's main form.
enum class TPageIcon { Tables, Form, MainForm };
QIcon PageIcon(TPageIcon icon);

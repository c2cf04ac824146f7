#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;

// The one selection object of the design surface: the eight handles around the selected control,
// moving and resizing on the grid, and its context menu with the clipboard commands.
class TGrabHandle : public QObject {
    Q_OBJECT
public:
    using TMouseControlEvent =
        std::function<void(QWidget *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y)>;
    explicit TGrabHandle(QObject *parent = nullptr);

    // Selects the control and lays new, hidden handles around it.
    void SetDesignControl(QWidget *designControl);
    void VisiblePanels(bool visible);
    // Lays the handles around the selected control again and shows them.
    void UpdatePanels();
    // Frees the handles; the selection stays.
    void DestroyPanels();
    QWidget *ControlForWork() const { return m_controlForWork; }

    void Cut();
    void Copy();
    void Paste();
    void Delete();

    QMenu *PopupMenu = nullptr;

    TMouseControlEvent OnMouseUpControl;
    TMouseControlEvent OnMouseDownControl;
    std::function<void(const QString &NameComponent)> OnDeleteControl;

private:
    QPointer<QWidget> m_controlForWork;
};

extern TGrabHandle *DesignGrabHandle;
// The container into which the next placed or pasted control goes.
extern QPointer<QWidget> PasteTarget;

#include "designer/surface/uGrabHandle.h"

#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

using formats::TControlClass;

TGrabHandle *DesignGrabHandle = nullptr;
QPointer<QWidget> PasteTarget;

namespace {

struct THandleInfo {
    const char *name;
    Qt::CursorShape cursor;
    bool left, top, right, bottom; // the sides of the control it moves
};

constexpr std::array<THandleInfo, TGrabHandle::HandleCount> handleInfo{{
    {"pnLeftTop", Qt::SizeFDiagCursor, true, true, false, false},
    {"pnMiddleTop", Qt::SizeVerCursor, false, true, false, false},
    {"pnRightTop", Qt::SizeBDiagCursor, false, true, true, false},
    {"pnRightMiddle", Qt::SizeHorCursor, false, false, true, false},
    {"pnRightBottom", Qt::SizeFDiagCursor, false, false, true, true},
    {"pnMiddleBottom", Qt::SizeVerCursor, false, false, false, true},
    {"pnLeftBottom", Qt::SizeBDiagCursor, true, false, false, true},
    {"pnLeftMiddle", Qt::SizeHorCursor, true, false, false, false},
}};

constexpr int size = TGrabHandle::HandleSize;
constexpr int grid = TGrabHandle::GridStep;

QPoint onGrid(QPoint p) { return {TGrabHandle::SnapToGrid(p.x()), TGrabHandle::SnapToGrid(p.y())}; }

bool isClass(const QWidget *widget, TControlClass controlClass)
{
    return widget && DesignClassOf(widget) == controlClass;
}

// The page control a page stands in.
QWidget *pageControlOf(QWidget *page) { return PageControlOf(qobject_cast<TdbTabSheet *>(page)); }

// Where the handles of a control stand: beside it in its container; a page's container is its
// page control, not the widget stack inside it.
QWidget *containerOf(QWidget *control)
{
    if (isClass(control, TControlClass::TdbTabSheet))
        if (QWidget *pageControl = pageControlOf(control))
            return pageControl;
    return control->parentWidget();
}

// Dragging a page drags its page control.
QWidget *movedControlOf(QWidget *sender)
{
    if (isClass(sender, TControlClass::TdbTabSheet))
        if (QWidget *pageControl = pageControlOf(sender))
            return pageControl;
    return sender;
}

QWidget *pasteTargetOf(QWidget *control)
{
    return DesignControlOf(control)->DesignPasteTarget();
}

// The handle's top-left corner for a control's bounds in its container.
QPoint handlePosition(int which, const QRect &r)
{
    const int l = r.x(), t = r.y(), w = r.width(), h = r.height();
    switch (which) {
    case TGrabHandle::pnLeftTop: return {l - size, t - size};
    case TGrabHandle::pnMiddleTop: return {l + w / 2 - 3, t - size};
    case TGrabHandle::pnRightTop: return {l + w, t - size};
    case TGrabHandle::pnRightMiddle: return {l + w, t + h / 2 - 3};
    case TGrabHandle::pnRightBottom: return {l + w, t + h};
    case TGrabHandle::pnMiddleBottom: return {l + w / 2 - 3, t + h};
    case TGrabHandle::pnLeftBottom: return {l - size, t + h};
    default: return {l - size, t + h / 2 - 3};
    }
}

// The handle's top-left corner while a resize spans the frame from p1 to p2.
QPoint framePosition(int which, QPoint p1, QPoint p2)
{
    const int midX = p1.x() + (p2.x() - p1.x()) / 2, midY = p1.y() + (p2.y() - p1.y()) / 2;
    switch (which) {
    case TGrabHandle::pnLeftTop: return p1;
    case TGrabHandle::pnMiddleTop: return {midX, p1.y()};
    case TGrabHandle::pnRightTop: return {p2.x(), p1.y()};
    case TGrabHandle::pnRightMiddle: return {p2.x(), midY};
    case TGrabHandle::pnRightBottom: return p2;
    case TGrabHandle::pnMiddleBottom: return {midX, p2.y()};
    case TGrabHandle::pnLeftBottom: return {p1.x(), p2.y()};
    default: return {p1.x(), midY};
    }
}

QRect boundsIn(QWidget *container, QWidget *control)
{
    return {control->mapTo(container, QPoint(0, 0)), control->size()};
}

// A small icon painted in code, for desktops whose theme has none.
QIcon paintedIcon(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QApplication::palette().color(QPalette::WindowText), 1.2));
    paint(painter);
    return QIcon(pixmap);
}

QIcon clipboardIcon(const char *themeName, int which)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!themed.isNull())
        return themed;
    switch (which) {
    case 0: // scissors
        return paintedIcon([](QPainter &p) {
            p.drawLine(QPointF(4, 1), QPointF(11, 10));
            p.drawLine(QPointF(12, 1), QPointF(5, 10));
            p.drawEllipse(QPointF(4, 12.5), 2.5, 2.5);
            p.drawEllipse(QPointF(12, 12.5), 2.5, 2.5);
        });
    case 1: // two sheets
        return paintedIcon([](QPainter &p) {
            p.setBrush(QApplication::palette().color(QPalette::Base));
            p.drawRect(QRectF(1.5, 1.5, 8, 10));
            p.drawRect(QRectF(6.5, 4.5, 8, 10));
        });
    case 2: // a board with a sheet on it
        return paintedIcon([](QPainter &p) {
            p.setBrush(QColor(0xc0, 0x90, 0x50));
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1, 1);
            p.setBrush(QApplication::palette().color(QPalette::Base));
            p.drawRect(QRectF(5.5, 1, 5, 3));
            p.drawRect(QRectF(5.5, 6.5, 6, 7));
        });
    default:
        return QApplication::style()->standardIcon(QStyle::SP_TrashIcon);
    }
}

// The design form that owns a control: the one beside the form panel the control stands on.
TAForm *ownerFormOf(QWidget *control)
{
    QWidget *panel = control;
    while (panel && !qobject_cast<TPanelForm *>(panel))
        panel = panel->parentWidget();
    if (!panel || !panel->parentWidget())
        return nullptr;
    for (auto *form : panel->parentWidget()->findChildren<TAForm *>(Qt::FindDirectChildrenOnly))
        if (form->Components.Items().contains(panel))
            return form;
    return nullptr;
}

// The design control or form panel a widget belongs to, or none.
QWidget *popupComponentAt(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (DesignClassOf(w) || qobject_cast<TPanelForm *>(w))
            return w;
    return nullptr;
}

} // namespace

TGrabHandle::TGrabHandle(QObject *parent) : QObject(parent)
{
    CreatePopupMenu();
    qApp->installEventFilter(this);
}

// The menu goes with the selection object: the controls reach it only through this object.
TGrabHandle::~TGrabHandle()
{
    qApp->removeEventFilter(this);
    delete PopupMenu;
    if (DesignGrabHandle == this)
        DesignGrabHandle = nullptr;
}

void TGrabHandle::CreatePopupMenu()
{
    PopupMenu = new QMenu;
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto item = [this](const char *name, const QString &caption, void (TGrabHandle::*handler)(),
                       const QIcon &icon = QIcon(), const QKeySequence &keys = QKeySequence()) {
        QAction *action = PopupMenu->addAction(icon, caption);
        action->setObjectName(QString::fromLatin1(name));
        // The keys are the main window's; the menu only shows them.
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, platform::guarded([this, handler] {
                    (this->*handler)();
                }));
        return action;
    };
    auto separator = [this](const char *name) {
        QAction *action = PopupMenu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mniNewPage = item("mniNewPage", QStringLiteral("New page"),
                      &TGrabHandle::PopupMenuNewPageClick);
    mniSeparator = separator("mniSeparator");
    item("mniBringFront", QStringLiteral("Bring to Front"), &TGrabHandle::PopupMenuBringFrontClick);
    item("mniSendBack", QStringLiteral("Send to Back"), &TGrabHandle::PopupMenuSendBackClick);
    separator("mniSeparator2");
    mniCut = item("mniCut", QStringLiteral("Cut"), &TGrabHandle::PopupMenuCutClick,
                  clipboardIcon("edit-cut", 0), QKeySequence(Qt::CTRL | Qt::Key_X));
    mniCopy = item("mniCopy", QStringLiteral("Copy"), &TGrabHandle::PopupMenuCopyClick,
                   clipboardIcon("edit-copy", 1), QKeySequence(Qt::CTRL | Qt::Key_C));
    item("mniPaste", QStringLiteral("Paste"), &TGrabHandle::PopupMenuPasteClick,
         clipboardIcon("edit-paste", 2), QKeySequence(Qt::CTRL | Qt::Key_V));
    mniDelete = item("mniDelete", QStringLiteral("Delete"), &TGrabHandle::PopupMenuDeleteClick,
                     clipboardIcon("edit-delete", 3), QKeySequence(Qt::Key_Delete));
    connect(PopupMenu, &QMenu::aboutToShow, this,
            platform::guarded([this] { PopupMenuPopup(m_popupComponent); }));
}

void TGrabHandle::ShowPopupMenu(QWidget *component, QPoint globalPos)
{
    m_popupComponent = component;
    PopupMenu->popup(globalPos);
}

void TGrabHandle::PopupMenuPopup(QWidget *component)
{
    mniNewPage->setVisible(false);
    mniSeparator->setVisible(false);
    mniCut->setEnabled(true);
    mniCopy->setEnabled(true);
    mniDelete->setEnabled(true);
    if (isClass(component, TControlClass::TdbPageControl) ||
        isClass(component, TControlClass::TdbTabSheet)) {
        mniNewPage->setVisible(true);
        mniSeparator->setVisible(true);
    } else if (qobject_cast<TPanelForm *>(component)) {
        mniCut->setEnabled(false);
        mniCopy->setEnabled(false);
        mniDelete->setEnabled(false);
    }
}

// ---- Selection and handles ---------------------------------------------------------------------

void TGrabHandle::SetDesignControl(QWidget *designControl)
{
    m_controlForWork = designControl;
    DestroyPanels();
    if (!designControl)
        return;
    QWidget *container = containerOf(designControl);
    if (!container)
        return;
    for (int which = 0; which < HandleCount; ++which) {
        auto *panel = new QFrame(container);
        panel->hide();
        panel->setObjectName(QString::fromLatin1(handleInfo[which].name));
        panel->setFrameShape(QFrame::NoFrame);
        panel->resize(size, size);
        panel->setCursor(handleInfo[which].cursor);
        QPalette black = panel->palette();
        black.setColor(QPalette::Window, Qt::black);
        panel->setPalette(black);
        // Set, not inherited: a container that fills with another role (a panel's button
        // face) would hand that role to the handles and grey them out.
        panel->setBackgroundRole(QPalette::Window);
        panel->setAutoFillBackground(true);
        m_panels[which] = panel;
    }
    // The handles' pointer events are ours before the design controls' filter would take a
    // handle in a container for a part of that container: installing again puts us first.
    qApp->installEventFilter(this);
    PlacePanels();

    TDesignControlEvents *events = DesignEventsOf(designControl);
    if (!events || !DesignClassOf(designControl))
        return;
    // The control may outlive this object (the main window frees it first).
    const QPointer<TGrabHandle> self(this);
    events->OnMouseDown = [self](QWidget *sender, Qt::MouseButton button,
                                 Qt::KeyboardModifiers shift, int x, int y) {
        if (self)
            self->DesignControlMouseDown(sender, button, shift, x, y);
    };
    events->OnMouseMove = [self](QWidget *sender, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                                 int y) {
        if (self)
            self->DesignControlMouseMove(sender, x, y);
    };
    events->OnMouseUp = [self](QWidget *sender, Qt::MouseButton button,
                               Qt::KeyboardModifiers shift, int x, int y) {
        if (!self)
            return;
        self->DesignControlMouseUp(sender, button, shift, x, y);
        // The selected control's context menu opens on the right button's release.
        if (button == Qt::RightButton && sender)
            self->ShowPopupMenu(sender, sender->mapToGlobal(QPoint(x, y)));
    };
    if (isClass(designControl, TControlClass::TdbDateTimePicker))
        events->OnMouseLeave = [self](QWidget *sender) {
            if (self)
                self->DesignControlMouseLeave(sender);
        };
    PasteTarget = pasteTargetOf(designControl);
}

void TGrabHandle::PlacePanels()
{
    QWidget *control = m_controlForWork;
    if (!control || !m_panels[pnLeftTop])
        return;
    const QRect bounds = boundsIn(m_panels[pnLeftTop]->parentWidget(), control);
    for (int which = 0; which < HandleCount; ++which)
        if (QFrame *panel = m_panels[which])
            panel->move(handlePosition(which, bounds));
    LeftTop = handlePosition(pnLeftTop, bounds);
    RightBottom = handlePosition(pnRightBottom, bounds);
}

void TGrabHandle::VisiblePanels(bool visible)
{
    for (QFrame *panel : m_panels)
        if (panel) {
            panel->setVisible(visible);
            // Above any control placed since, so that every handle can be grabbed.
            if (visible)
                panel->raise();
        }
}

void TGrabHandle::UpdatePanels()
{
    if (!m_controlForWork)
        return;
    SetDesignControl(m_controlForWork);
    VisiblePanels(true);
}

void TGrabHandle::DestroyPanels()
{
    for (QPointer<QFrame> &field : m_panels) {
        QFrame *panel = field;
        field = nullptr;
        delete panel;
    }
    isMouseDown = false;
}

void TGrabHandle::Forget(QWidget *goingAway)
{
    if (!goingAway)
        return;
    // A design form owns controls that stand on its panel, beside the form rather than in it.
    QList<QWidget *> roots{goingAway};
    if (auto *form = qobject_cast<TAForm *>(goingAway))
        roots += form->Components.ItemsOf<QWidget>();
    auto inside = [&roots](QWidget *widget) {
        return widget && std::any_of(roots.begin(), roots.end(), [widget](QWidget *root) {
                   return root == widget || root->isAncestorOf(widget);
               });
    };
    if (inside(m_panels[pnLeftTop]))
        DestroyPanels();
    if (inside(m_controlForWork)) {
        m_controlForWork = nullptr;
        isMouseDownControl = false;
        isMouseMoveControl = false;
    }
    if (inside(PasteTarget))
        PasteTarget = nullptr;
    if (inside(m_popupComponent))
        m_popupComponent = nullptr;
}

// ---- Moving ------------------------------------------------------------------------------------

void TGrabHandle::DesignControlMouseDown(QWidget *Sender, Qt::MouseButton Button,
                                         Qt::KeyboardModifiers Shift, int X, int Y)
{
    DoMouseDownControl(Sender, Button, Shift, X, Y);
    isMouseMoveControl = false;
    if (Button == Qt::RightButton)
        VisiblePanels(true);
    if (Button == Qt::LeftButton && !isClass(Sender, TControlClass::TdbPageControl)) {
        VisiblePanels(false);
        isMouseDownControl = true;
        m_movedControl = movedControlOf(Sender);
        m_pressPos = m_movedControl->pos();
        // The grab point within the moved control: a page's own offset in its page control
        // counts, so that the page control does not jump.
        const QPoint grab = Sender->mapTo(movedControlOf(Sender), QPoint(X, Y));
        xDownControl = grab.x();
        yDownControl = grab.y();
    }
}

void TGrabHandle::DesignControlMouseMove(QWidget *Sender, int X, int Y)
{
    if (!Sender || Sender != m_controlForWork || !isMouseDownControl)
        return;
    QWidget *moved = movedControlOf(Sender);
    if (!moved->parentWidget())
        return;
    // The event's position is the pointer's at that moment, relative to where the control is.
    const QPoint pointer = Sender->mapTo(moved->parentWidget(), QPoint(X, Y)) -
                           QPoint(xDownControl, yDownControl);
    if (std::abs(moved->x() - pointer.x()) > 4 || std::abs(moved->y() - pointer.y()) > 4)
        isMouseMoveControl = true;
    if (isMouseMoveControl)
        MoveControlTo(moved, pointer);
}

void TGrabHandle::DesignControlMouseLeave(QWidget *)
{
    QWidget *control = m_controlForWork;
    if (!isMouseDownControl || !control || !control->parentWidget())
        return;
    MoveControlTo(control, control->parentWidget()->mapFromGlobal(QCursor::pos()) -
                               QPoint(xDownControl, yDownControl));
}

void TGrabHandle::MoveControlTo(QWidget *moved, QPoint pointer)
{
    const QPoint target = onGrid(pointer);
    // Only a real step repaints anything: the old and the new place of the control.
    if (moved->pos() != target)
        moved->move(target);
}

void TGrabHandle::DesignControlMouseUp(QWidget *Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    isMouseDownControl = false;
    isMouseMoveControl = false;
    // Only a control that ends elsewhere is an edit of the form; a click is none.
    if (QWidget *moved = std::exchange(m_movedControl, nullptr); moved && moved->pos() != m_pressPos)
        MarkProjectChanged();
    PlacePanels();
    DoMouseUpControl(Sender, Button, Shift, SnapToGrid(X), SnapToGrid(Y));
    VisiblePanels(true);
}

// ---- Resizing ----------------------------------------------------------------------------------

bool TGrabHandle::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const auto handle = std::find(m_panels.begin(), m_panels.end(), widget);
    if (handle == m_panels.end()) {
        // The component a context menu opens on: the one the right button or the menu key
        // went to, whoever opens the menu.
        const bool rightPress = event->type() == QEvent::MouseButtonPress &&
                                static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
        const bool menuKey = event->type() == QEvent::ContextMenu &&
                             static_cast<QContextMenuEvent *>(event)->reason() ==
                                 QContextMenuEvent::Keyboard;
        // A press the panel leaves unaccepted travels on to its parents: no components.
        if (rightPress || menuKey)
            if (QWidget *component = popupComponentAt(widget))
                m_popupComponent = component;
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        isMouseDown = true;
        m_pressBounds = m_controlForWork ? m_controlForWork->geometry() : QRect();
        break;
    case QEvent::MouseButtonRelease:
        // A control resized by its handles is an edit of the form, as a moved one is.
        if (isMouseDown && m_controlForWork && m_controlForWork->geometry() != m_pressBounds)
            MarkProjectChanged();
        isMouseDown = false;
        break;
    case QEvent::MouseMove: {
        QFrame *panel = *handle;
        platform::runGuarded([&] { GrabPanelMouseMove(panel, static_cast<QMouseEvent *>(event)); });
        break;
    }
    default:
        break;
    }
    return true;
}

void TGrabHandle::GrabPanelMouseMove(QFrame *panel, QMouseEvent *event)
{
    QWidget *control = m_controlForWork;
    if (!isMouseDown || !control)
        return;
    const int which = int(std::find(m_panels.begin(), m_panels.end(), panel) - m_panels.begin());
    const THandleInfo &info = handleInfo[which];
    const QPoint pointer = onGrid(panel->mapToParent(event->position().toPoint()));
    // The dragged handle's centre sits on the grid point.
    int left = which == pnMiddleTop || which == pnMiddleBottom ? panel->x() : pointer.x() - 3;
    int top = which == pnLeftMiddle || which == pnRightMiddle ? panel->y() : pointer.y() - 3;
    // A side stops one grid step from the opposite one: a control never shrinks below 8 pixels,
    // so it cannot vanish or turn inside out.
    constexpr int least = size + grid;
    if (info.left)
        left = LeftTop.rx() = std::min(left, RightBottom.x() - least);
    if (info.right)
        left = RightBottom.rx() = std::max(left, LeftTop.x() + least);
    if (info.top)
        top = LeftTop.ry() = std::min(top, RightBottom.y() - least);
    if (info.bottom)
        top = RightBottom.ry() = std::max(top, LeftTop.y() + least);
    panel->move(left, top);
    for (int other = 0; other < HandleCount; ++other)
        if (other != which && m_panels[other])
            m_panels[other]->move(framePosition(other, LeftTop, RightBottom));
    // A page fills its page control, which lays it out; only the handles follow the pointer.
    if (control->parentWidget() != panel->parentWidget())
        return;
    control->setGeometry(LeftTop.x() + size, LeftTop.y() + size,
                         RightBottom.x() - LeftTop.x() - size, RightBottom.y() - LeftTop.y() - size);
}

// ---- Menu commands -----------------------------------------------------------------------------

void TGrabHandle::PopupMenuNewPageClick()
{
    QWidget *component = m_popupComponent;
    if (isClass(component, TControlClass::TdbTabSheet))
        component = pageControlOf(component);
    TAForm *owner = component ? ownerFormOf(component) : nullptr;
    if (!isClass(component, TControlClass::TdbPageControl) || !owner) {
        platform::showMessage(QStringLiteral("Can't find parent PageControl"));
        return;
    }
    if (!PlacingFits(component, 1))
        return;
    // The page takes its default name, and that name as its caption.
    TdbTabSheet *page = AddTabSheet(*static_cast<TdbPageControl *>(component), *owner, QString());
    page->setCaption(page->objectName());
    MarkProjectChanged();
}

namespace {
// The stacking order is the order in which the forms file lists a container's controls: a
// change of it is an edit of the form.
void restack(QWidget *control, bool toFront)
{
    QWidget *parent = control->parentWidget();
    const qsizetype before = parent ? parent->children().indexOf(control) : -1;
    if (toFront)
        control->raise();
    else
        control->lower();
    if (!parent || parent->children().indexOf(control) != before)
        MarkProjectChanged();
}
} // namespace

void TGrabHandle::PopupMenuBringFrontClick()
{
    // raise() also moves the control to the end of its parent's children, the order in which
    // the forms file lists a container's controls.
    if (QWidget *control = movedControlOf(SelectedControl()))
        restack(control, true);
}

void TGrabHandle::PopupMenuSendBackClick()
{
    // lower() moves it to the front of the children: it is written first.
    if (QWidget *control = movedControlOf(SelectedControl()))
        restack(control, false);
}

void TGrabHandle::PopupMenuCutClick()
{
    QWidget *control = SelectedControl();
    if (!control || !CopyControlToClipboard || !CopyControlToClipboard(control))
        return;
    PasteTarget = containerOf(control);
    const QString name = control->objectName();
    FreeControl(control);
    isCut = true;
    VisiblePanels(false);
    // The control has left the form as a deleted one has, until it is pasted back.
    DoDeleteControl(name);
}

void TGrabHandle::PopupMenuCopyClick()
{
    QWidget *control = SelectedControl();
    if (!control || !CopyControlToClipboard || !CopyControlToClipboard(control))
        return;
    isCut = false;
}

void TGrabHandle::PopupMenuPasteClick()
{
    if (!PasteTarget || !PasteClipboardInto)
        return;
    VisiblePanels(false);
    const bool skipNames = !isCut;
    isCut = false;
    PasteClipboardInto(PasteTarget, skipNames);
}

void TGrabHandle::PopupMenuDeleteClick()
{
    QWidget *control = SelectedControl();
    if (!control)
        return;
    PasteTarget = nullptr;
    if (isClass(control, TControlClass::TdbTabSheet)) {
        QWidget *pageControl = pageControlOf(control);
        auto *pages = qobject_cast<QTabWidget *>(pageControl);
        if (pageControl && (!pages || pages->count() < 2)) {
            // The handles stand in the page control and go with it.
            const QString name = pageControl->objectName();
            FreeControl(pageControl);
            DoDeleteControl(name);
            return;
        }
    }
    const QString name = control->objectName();
    FreeControl(control);
    VisiblePanels(false);
    DoDeleteControl(name);
}

// The form itself can be selected (from the Structure tree) but is no control: it is neither
// cut, copied, deleted nor moved in the stacking order, as its context menu says.
QWidget *TGrabHandle::SelectedControl() const
{
    QWidget *control = m_controlForWork;
    return control && DesignClassOf(control) ? control : nullptr;
}

// Frees a control with everything inside it; nothing here refers to it afterwards.
void TGrabHandle::FreeControl(QWidget *control)
{
    Forget(control);
    m_controlForWork = nullptr;
    delete control;
}

// ---- Events ------------------------------------------------------------------------------------

void TGrabHandle::DoMouseUpControl(QWidget *Sender, Qt::MouseButton Button,
                                   Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (OnMouseUpControl)
        OnMouseUpControl(Sender, Button, Shift, X, Y);
}

void TGrabHandle::DoMouseDownControl(QWidget *Sender, Qt::MouseButton Button,
                                     Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (OnMouseDownControl)
        OnMouseDownControl(Sender, Button, Shift, X, Y);
}

void TGrabHandle::DoDeleteControl(const QString &name)
{
    if (OnDeleteControl)
        OnDeleteControl(name);
}

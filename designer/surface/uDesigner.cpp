#include "designer/surface/uDesigner.h"

#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "formats/ComponentName.h"
#include "platform/Colors.h"
#include "platform/Error.h"
#include "platform/Host.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QPointer>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

using formats::TControlClass;

namespace {

// The frame a sizeable window draws around its client area.
constexpr int formFrameWidth = 4;
// Along each edge, the stretch next to a corner that drags the corner.
constexpr int formCornerSize = 16;
// A window dragged smaller keeps room for its caption; a form stored narrower keeps its width.
constexpr int formMinimumWidth = 112;
int captionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

// A part of a form page: the page's only child is its scroll box, whose content holds the
// design form and its panel.
template <typename T> T *pagePart(QWidget *page)
{
    auto *scrollBox =
        page ? page->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return scrollBox && scrollBox->widget()
               ? scrollBox->widget()->findChild<T *>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

bool isSizingEdge(TAForm::THitTest hit)
{
    return hit == TAForm::THitTest::Right || hit == TAForm::THitTest::Bottom
           || hit == TAForm::THitTest::BottomRight;
}

// The pointer of the palette, drawn as the arrow of a mouse pointer.
QIcon cursorIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint arrow[] = {{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16, 20}, {13, 14}, {18, 14}};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, int(std::size(arrow)));
    return QIcon(pixmap);
}

} // namespace

QIcon PageIcon(TPageIcon icon)
{
    QStyle *style = QApplication::style();
    switch (icon) {
    case TPageIcon::Tables:
        return QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"),
                                style->standardIcon(QStyle::SP_FileDialogDetailedView));
    case TPageIcon::Form:
        return QIcon::fromTheme(QStringLiteral("window-new"),
                                style->standardIcon(QStyle::SP_TitleBarNormalButton));
    case TPageIcon::MainForm:
        return QIcon::fromTheme(QStringLiteral("go-home"),
                                style->standardIcon(QStyle::SP_DirHomeIcon));
    }
    return QIcon();
}

// --- The design form ---------------------------------------------------------------------------

TAForm::TAForm(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(formFrameWidth);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    // The sizing cursors follow the pointer over the frame.
    setMouseTracking(true);
}

QRect TAForm::ClientRect() const
{
    return QRect(formFrameWidth, formFrameWidth + captionHeight(), width() - 2 * formFrameWidth,
                 height() - 2 * formFrameWidth - captionHeight());
}

TAForm::THitTest TAForm::HitTest(QPoint pos) const
{
    const int x = pos.x(), y = pos.y(), w = width(), h = height();
    const bool nearLeft = x < formCornerSize, nearRight = x >= w - formCornerSize;
    const bool nearTop = y < formCornerSize, nearBottom = y >= h - formCornerSize;
    if (y < formFrameWidth)
        return nearLeft ? THitTest::TopLeft : nearRight ? THitTest::TopRight : THitTest::Top;
    if (y >= h - formFrameWidth)
        return nearLeft    ? THitTest::BottomLeft
               : nearRight ? THitTest::BottomRight
                           : THitTest::Bottom;
    if (x < formFrameWidth)
        return nearTop ? THitTest::TopLeft : nearBottom ? THitTest::BottomLeft : THitTest::Left;
    if (x >= w - formFrameWidth)
        return nearTop ? THitTest::TopRight : nearBottom ? THitTest::BottomRight : THitTest::Right;
    if (y < formFrameWidth + captionHeight())
        return THitTest::Caption;
    return THitTest::Client;
}

void TAForm::SetClientSize(QSize size)
{
    resize(size.width() + 2 * formFrameWidth, size.height() + 2 * formFrameWidth + captionHeight());
    // A hidden page gets its resize event only when it is shown; the panel must follow now.
    if (!isVisible())
        FormResize();
}

void TAForm::FormResize()
{
    if (QWidget *content = parentWidget()) {
        if (auto *panel = content->findChild<TPanelForm *>(QString(), Qt::FindDirectChildrenOnly))
            panel->setGeometry(ClientRect().translated(pos()));
        // The scroll box scrolls to the frame's far edges.
        content->resize(qMax(content->width(), geometry().right() + 11),
                        qMax(content->height(), geometry().bottom() + 11));
    }
    MarkProjectChanged();
}

void TAForm::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The first resize event of a page comes when it is first shown: that is no change.
    if (event->oldSize().isValid())
        FormResize();
}

// The caption strip above the panel shows the form's name, as a window's title bar does.
void TAForm::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(QRect(formFrameWidth + 6, formFrameWidth, width() - 2 * formFrameWidth - 12,
                           captionHeight()),
                     Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
}

// The caption strip is painted here, not by a window manager: a new title needs a repaint.
void TAForm::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        update(0, 0, width(), formFrameWidth + captionHeight());
}

void TAForm::mousePressEvent(QMouseEvent *event)
{
    const THitTest hit = HitTest(event->position().toPoint());
    if (hit == THitTest::Client) {
        m_clientPress = true;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Presses on the caption, the close buttons and the left and top edges do nothing: the
    // design form stays where the page puts it.
    if (OnNonClientPress)
        OnNonClientPress(this);
    if (isSizingEdge(hit)) {
        m_sizing = hit;
        m_pressPos = event->position().toPoint();
        m_pressSize = size();
    }
    // The panel stays above the frame.
    lower();
}

void TAForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizing != THitTest::Client) {
        QSize newSize = m_pressSize;
        if (m_sizing != THitTest::Bottom)
            newSize.setWidth(m_pressSize.width() + pos.x() - m_pressPos.x());
        if (m_sizing != THitTest::Right)
            newSize.setHeight(m_pressSize.height() + pos.y() - m_pressPos.y());
        // No smaller than the drag's least size, or than the form already was.
        const QSize least(formMinimumWidth, 2 * formFrameWidth + captionHeight());
        resize(newSize.expandedTo(least.boundedTo(m_pressSize)));
        return;
    }
    if (event->buttons() != Qt::NoButton)
        return;
    switch (HitTest(pos)) {
    case THitTest::Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case THitTest::Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case THitTest::BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void TAForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_sizing != THitTest::Client) {
        if (event->button() == Qt::LeftButton)
            m_sizing = THitTest::Client;
        return;
    }
    if (!m_clientPress)
        return;
    m_clientPress = false;
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(pos) && OnClick)
        OnClick(this);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), pos);
}

void TAForm::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (m_sizing == THitTest::Client)
        unsetCursor();
}

// --- The form panel ----------------------------------------------------------------------------

TPanelForm::TPanelForm(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFocusPolicy(Qt::ClickFocus);
}

void TPanelForm::setColor(int color)
{
    Color = color;
    platform::setBackgroundColor(this, color);
}

void TPanelForm::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
}

void TPanelForm::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const bool click = m_leftPressed && rect().contains(pos);
        m_leftPressed = false;
        if (click && OnClick)
            OnClick(this);
    }
    if (OnMouseUp)
        OnMouseUp(this, event->button(), pos);
    // The context menu opens after the release, once the panel is the paste target.
    if (event->button() == Qt::RightButton && DesignGrabHandle)
        DesignGrabHandle->ShowPopupMenu(this, event->globalPosition().toPoint());
}

void TPanelForm::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    // From the keyboard: as a right-click in the middle of the panel.
    if (OnMouseUp)
        OnMouseUp(this, Qt::RightButton, rect().center());
    if (DesignGrabHandle)
        DesignGrabHandle->ShowPopupMenu(this, mapToGlobal(rect().center()));
}

// --- The palette -------------------------------------------------------------------------------

TControlPalette::TControlPalette(QToolBar &bar) : QObject(&bar), m_bar(bar)
{
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    const auto addButton = [&](const QString &name, const QString &hint, const QIcon &icon) {
        QAction *action = bar.addAction(icon, hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        action->setCheckable(true);
        m_group->addAction(action);
        if (QWidget *widget = bar.widgetForAction(action)) {
            widget->setObjectName(name);
            widget->setFixedSize(32, 30);
            // Tab reaches the buttons; Space chooses one, Enter places one on the form.
            widget->setFocusPolicy(Qt::TabFocus);
            widget->installEventFilter(this);
        }
        return action;
    };
    m_cursor = addButton(QStringLiteral("tbCursor"), QString(), cursorIcon());
    if (QWidget *widget = bar.widgetForAction(m_cursor))
        widget->setAccessibleName(QStringLiteral("Pointer"));
    for (const TControlClass controlClass : paletteClasses()) {
        const TDesignClassInfo &info = designClassInfo(controlClass);
        addButton(info.paletteButton, info.hint, DesignClassIcon(controlClass))
            ->setData(static_cast<int>(controlClass));
    }
    ChooseCursor();
}

bool TControlPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto *button = qobject_cast<QToolButton *>(watched);
    QAction *action = button ? button->defaultAction() : nullptr;
    if (!action || !action->data().isValid())
        return false;
    action->setChecked(true);
    if (OnPlaceByKey)
        OnPlaceByKey();
    return true;
}

QAction *TControlPalette::Button(TControlClass controlClass) const
{
    for (QAction *action : m_group->actions())
        if (action->data().isValid() && action->data().toInt() == static_cast<int>(controlClass))
            return action;
    return nullptr;
}

std::optional<TControlClass> TControlPalette::ChosenClass() const
{
    const QAction *checked = m_group->checkedAction();
    if (!checked || !checked->data().isValid())
        return std::nullopt;
    return static_cast<TControlClass>(checked->data().toInt());
}

void TControlPalette::ChooseCursor() { m_cursor->setChecked(true); }

// --- The form pages ----------------------------------------------------------------------------

TDesignPages::TDesignPages(QTabWidget &pageControl, TComponentList &owner)
    : m_pageControl(pageControl), m_owner(owner), m_tabBar(pageControl.tabBar()),
      m_tabBarObject(m_tabBar)
{
    m_tabBar->installEventFilter(this);
}

TPanelForm *TDesignPages::CreateNewForm(const QString &formName, bool makeActive)
{
    formats::CheckComponentName(m_owner, formName);

    // The page is built before it joins the page control, so that all of it shows with it.
    auto *page = new QWidget;
    auto *scrollBox = new QScrollArea(page);
    scrollBox->setFrameShape(QFrame::NoFrame);
    scrollBox->setBackgroundRole(QPalette::Base);
    auto *content = new QWidget;
    scrollBox->setWidget(content);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox);

    auto *form = new TAForm(content);
    form->setObjectName(formName);
    form->setWindowTitle(formName);
    form->setGeometry(10, 10, 500, 500);
    form->OnNonClientPress = [this](TAForm *pressed) { FormNonClientPress(pressed); };
    form->OnClick = [this](TAForm *clicked) { FormClick(clicked); };
    form->OnMouseUp = [this](TAForm *, Qt::MouseButton button, QPoint pos) {
        FormMouseUp(button, pos);
    };
    m_owner.Add(form);

    auto *panel = new TPanelForm(content);
    panel->setObjectName(formName);
    panel->Caption = formName;
    form->Components.Add(panel);
    panel->setGeometry(form->ClientRect().translated(form->pos()));
    panel->OnClick = [this](TPanelForm *clicked) { PanelFormClick(clicked); };
    panel->OnMouseUp = [this](TPanelForm *released, Qt::MouseButton button, QPoint pos) {
        PanelFormMouseUp(released, button, pos);
    };
    content->resize(form->geometry().right() + 11, form->geometry().bottom() + 11);
    {
        // Creating a page is not the user choosing a tab.
        const QSignalBlocker blocker(m_pageControl);
        const int index = m_pageControl.addTab(page, PageIcon(TPageIcon::Form), formName);
        if (makeActive)
            m_pageControl.setCurrentIndex(index);
    }
    MarkProjectChanged();
    return panel;
}

void TDesignPages::MakeActive(TPanelForm *panel)
{
    for (int index = 1; index < m_pageControl.count(); ++index)
        if (PanelFormOfPage(index) == panel) {
            const QSignalBlocker blocker(m_pageControl);
            m_pageControl.setCurrentIndex(index);
            return;
        }
}

TPanelForm *TDesignPages::PanelFormOfPage(int index) const
{
    return index < 1 ? nullptr : pagePart<TPanelForm>(m_pageControl.widget(index));
}

QList<TAForm *> TDesignPages::DesignForms() const
{
    QList<TAForm *> forms;
    for (int index = 1; index < m_pageControl.count(); ++index)
        if (TAForm *form = pagePart<TAForm>(m_pageControl.widget(index)))
            forms.append(form);
    return forms;
}

void TDesignPages::RenameActiveForm(const QString &formName)
{
    TAForm *form = GetActiveDesignForm();
    TPanelForm *panel = GetActiveDesignPanelForm();
    if (!form || !panel)
        return;
    // Both owners are asked first, so that window, tab and panel keep one name.
    formats::CheckComponentName(m_owner, formName, form);
    formats::CheckComponentName(form->Components, formName, panel);
    form->setObjectName(formName);
    m_pageControl.setTabText(m_pageControl.currentIndex(), formName);
    panel->setObjectName(formName);
}

TPanelForm *TDesignPages::GetActiveDesignPanelForm() const
{
    return PanelFormOfPage(m_pageControl.currentIndex());
}

TAForm *TDesignPages::GetActiveDesignForm() const
{
    return m_pageControl.currentIndex() < 1 ? nullptr
                                            : pagePart<TAForm>(m_pageControl.currentWidget());
}

// Nothing may keep using a control of the page once it is gone: the handles go first, and
// the paste target and whoever shows the form's objects let go of them.
void TDesignPages::DeletePage(int index)
{
    QWidget *page = m_pageControl.widget(index);
    if (DesignGrabHandle)
        DesignGrabHandle->DestroyPanels();
    if (TAForm *form = pagePart<TAForm>(page)) {
        if (OnFormRemoving)
            OnFormRemoving(form);
        if (DesignGrabHandle)
            DesignGrabHandle->Forget(form->parentWidget());
        if (PasteTarget && form->parentWidget()->isAncestorOf(PasteTarget))
            PasteTarget = nullptr;
    }
    const QSignalBlocker blocker(m_pageControl);
    delete page;
}

void TDesignPages::DeleteActiveForm()
{
    const int index = m_pageControl.currentIndex();
    if (index < 1)
        return;
    DeletePage(index);
    MarkProjectChanged();
}

void TDesignPages::DeleteAllForms()
{
    for (int index = m_pageControl.count() - 1; index >= 1; --index)
        DeletePage(index);
}

void TDesignPages::UpdateTabIcons()
{
    // An icon in place of another leaves every tab's size as it was: the tab bar alone repaints
    // the tab, and the page control is laid out once, with the last tab, not for each page.
    QTabBar *bar = m_pageControl.tabBar();
    const QIcon mainIcon = PageIcon(TPageIcon::MainForm);
    const QIcon formIcon = PageIcon(TPageIcon::Form);
    const int count = m_pageControl.count();
    for (int index = 1; index < count; ++index) {
        const QIcon &icon = index == 1 ? mainIcon : formIcon;
        if (index < count - 1 && !icon.isNull() && !bar->tabIcon(index).isNull())
            bar->setTabIcon(index, icon);
        else
            m_pageControl.setTabIcon(index, icon);
    }
}

// --- Lists of forms and controls ---------------------------------------------------------------

namespace {

QString namesOf(const TAForm &form, std::initializer_list<TControlClass> classes,
                const QString &separator)
{
    QString names;
    for (QObject *component : form.Components.Items()) {
        const auto *widget = qobject_cast<QWidget *>(component);
        const std::optional<TControlClass> controlClass = widget ? DesignClassOf(widget) : std::nullopt;
        if (controlClass && std::find(classes.begin(), classes.end(), *controlClass) != classes.end())
            names += component->objectName() + separator;
    }
    return names;
}

} // namespace

QString TDesignPages::GetAllForms() const
{
    QStringList names;
    for (int index = 1; index < m_pageControl.count(); ++index)
        if (TPanelForm *panel = PanelFormOfPage(index))
            names.append(panel->objectName());
    return names.join(QStringLiteral("\r\n"));
}

QString TDesignPages::GetControlsOnForm(const TAForm &form)
{
    return namesOf(form,
                   {TControlClass::TdbEdit, TControlClass::TdbEditCount, TControlClass::TdbMemo,
                    TControlClass::TdbComboBox, TControlClass::TdbCheckBox,
                    TControlClass::TdbDateTimePicker, TControlClass::TdbMonthCalendar,
                    TControlClass::TdbImageDataBase, TControlClass::TdbFileToDatabase,
                    TControlClass::TdbStringGrid},
                   QStringLiteral("\r"));
}

QString TDesignPages::GetGridsOnForm(const TAForm &form)
{
    return namesOf(form, {TControlClass::TdbStringGrid}, QStringLiteral("\r\n"));
}

QString TDesignPages::GetCalendarsOnForm(const TAForm &form)
{
    return namesOf(form, {TControlClass::TdbMonthCalendar, TControlClass::TdbDateTimePicker},
                   QStringLiteral("\r\n"));
}

// --- Clicks and placing ------------------------------------------------------------------------

void TDesignPages::Inspect(QWidget *object)
{
    if (OnInspect)
        OnInspect(object);
}

void TDesignPages::DesignerFocus()
{
    if (OnDesignerFocus)
        OnDesignerFocus();
}

namespace {
// A click on the form itself selects no control: Delete, Cut and Copy must not reach the
// control that was selected before, which may not even be on this form.
void releaseSelection()
{
    if (DesignGrabHandle)
        DesignGrabHandle->SetDesignControl(nullptr);
}
} // namespace

void TDesignPages::PanelFormClick(TPanelForm *panel)
{
    releaseSelection();
    PasteTarget = panel;
    Inspect(panel);
    panel->setFocus(Qt::MouseFocusReason);
    DesignerFocus();
}

void TDesignPages::PanelFormMouseUp(TPanelForm *panel, Qt::MouseButton button, QPoint pos)
{
    if (button == Qt::LeftButton) {
        PutOnFormControl(TGrabHandle::SnapToGrid(pos.x()), TGrabHandle::SnapToGrid(pos.y()));
        if (OnStructureChanged)
            OnStructureChanged();
    } else if (button == Qt::RightButton) {
        PasteTarget = panel;
    }
}

void TDesignPages::FormNonClientPress(TAForm *)
{
    releaseSelection();
    PasteTarget = GetActiveDesignPanelForm();
    Inspect(GetActiveDesignPanelForm());
    DesignerFocus();
}

void TDesignPages::FormClick(TAForm *form)
{
    releaseSelection();
    PasteTarget = form;
    Inspect(form);
}

void TDesignPages::FormMouseUp(Qt::MouseButton button, QPoint pos)
{
    if (button == Qt::LeftButton)
        PutOnFormControl(TGrabHandle::SnapToGrid(pos.x()), TGrabHandle::SnapToGrid(pos.y()));
}

bool PlacingFits(QWidget *container, int levels)
{
    if (NestingFits(container, levels))
        return true;
    platform::messageBox(container,
                         designer::Lang.Place_nests_too_deep.arg(ControlNesting(container) + levels)
                             .arg(formats::maxControlNesting),
                         designer::Lang.Error, platform::Icon::Warning);
    return false;
}

void TDesignPages::PutOnFormControl(int X, int Y)
{
    TAForm *form = GetActiveDesignForm();
    if (!PasteTarget)
        PasteTarget = form;
    if (!PasteTarget)
        return;
    std::optional<TControlClass> chosen = Palette ? Palette->ChosenClass() : std::nullopt;
    if (chosen && form && !PlacingFits(PasteTarget, PlacedControlLevels(*chosen)))
        chosen.reset();
    QWidget *control = chosen && form ? CreateDesignControl(*chosen, *form, PasteTarget) : nullptr;
    if (control) {
        if (auto *button = qobject_cast<TdbButton *>(control))
            button->setImageList(&ImageListButtonIcons);
        else if (auto *picker = qobject_cast<TdbDateTimePicker *>(control))
            picker->setChecked(false);
        control->move(X, Y);
        control->show();
        if (auto *pageControl = qobject_cast<TdbPageControl *>(control)) {
            AddTabSheet(*pageControl, *form, designer::Lang.Page + QStringLiteral(" 1"));
            AddTabSheet(*pageControl, *form, designer::Lang.Page + QStringLiteral(" 2"));
        }
        if (DesignGrabHandle) {
            DesignGrabHandle->SetDesignControl(control);
            DesignGrabHandle->VisiblePanels(true);
        }
        Inspect(control);
        MarkProjectChanged();
    }
    if (Palette)
        Palette->ChooseCursor();
    DesignerFocus();
}

void TDesignPages::PutOnFormControlByKey()
{
    TPanelForm *panel = GetActiveDesignPanelForm();
    const std::optional<TControlClass> chosen = Palette ? Palette->ChosenClass() : std::nullopt;
    if (!panel || !chosen)
        return;
    if (!PasteTarget || !(PasteTarget == panel || panel->isAncestorOf(PasteTarget)))
        PasteTarget = panel;
    QWidget *target = PasteTarget;
    QList<QRect> taken;
    for (QWidget *child : target->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (DesignControlOf(child))
            taken.append(child->geometry());
    const QSize size = designClassInfo(*chosen).defaultSize;
    // One grid step in from the edges, as a click there would place it; the first point when
    // nothing is free.
    const int step = 8;
    QPoint at(step, step);
    for (int y = step; y + size.height() <= target->height(); y += step) {
        bool found = false;
        for (int x = step; x + size.width() <= target->width() && !found; x += step) {
            const QRect place(QPoint(x, y), size);
            found = std::none_of(taken.begin(), taken.end(),
                                 [&](const QRect &r) { return r.intersects(place); });
            if (found)
                at = place.topLeft();
        }
        if (found)
            break;
    }
    PutOnFormControl(at.x(), at.y());
    if (OnStructureChanged)
        OnStructureChanged();
    // The surface has the keyboard, as after a click: Delete, Ctrl+C and the arrows of the
    // new control's editing follow there.
    panel->setFocus(Qt::OtherFocusReason);
}

// --- Reordering pages by their tabs ------------------------------------------------------------

bool TDesignPages::eventFilter(QObject *watched, QEvent *event)
{
    // The tab bar outlives the page control's own destructor: its last events must not reach
    // into the page control.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
                    || type == QEvent::MouseButtonRelease;
    if (watched != m_tabBarObject || !mouse)
        return false;
    QTabBar *bar = m_tabBar;
    // The tables tab stays first: it is not dragged and nothing lands on it.
    const auto accepts = [&](QPoint pos) {
        return m_pageControl.currentIndex() > 0 && DrawnTabAt(*bar, pos) != 0;
    };
    switch (type) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_tabPressed = true;
        m_tabDragging = false;
        m_tabPressPos = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        if (!m_tabPressed)
            break;
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!m_tabDragging
            && (pos - m_tabPressPos).manhattanLength() >= QApplication::startDragDistance())
            m_tabDragging = true;
        if (m_tabDragging)
            bar->setCursor(accepts(pos) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        break;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const bool drop = m_tabDragging && accepts(pos);
        m_tabPressed = false;
        m_tabDragging = false;
        bar->unsetCursor();
        if (drop)
            DropPageAt(pos);
        break;
    }
    default:
        break;
    }
    return false;
}

void TDesignPages::DropPageAt(QPoint pos)
{
    QTabBar *bar = m_pageControl.tabBar();
    const int from = m_pageControl.currentIndex();
    for (int index = 0; index < bar->count(); ++index) {
        if (!DrawnTabRect(*bar, index).contains(pos))
            continue;
        if (index != from) {
            // The page control follows its tab bar; a moved page is no newly chosen tab.
            const QSignalBlocker blocker(m_pageControl);
            bar->moveTab(from, index);
            // The page order is the forms' order in the project and picks its main form: a
            // close without saving must not lose it.
            MarkProjectChanged();
        }
        break;
    }
    UpdateTabIcons();
}

// --- The page control's tabs in rows ------------------------------------------------------------

TPageTabBar::TPageTabBar(QWidget *parent) : QTabBar(parent)
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setMouseTracking(true);
}

int TPageTabBar::RowWidth() const
{
    const QWidget *pages = parentWidget();
    return std::max(1, documentMode() && pages ? pages->width() : width());
}

// In one row the tabs stand where the tab bar itself would put them. With more rows, the row
// of the chosen tab comes last, next to its page, as multi-line tabs do.
QList<QRect> TPageTabBar::TabRects(int width) const
{
    QList<QRect> rects;
    QList<int> rowOf;
    // Each tab measured once: the sizes give both the rows' height and where the rows break.
    QList<QSize> sizes;
    int rowHeight = 0;
    for (int index = 0; index < count(); ++index) {
        sizes.append(tabSizeHint(index));
        rowHeight = std::max(rowHeight, sizes.last().height());
    }
    int x = 0, row = 0;
    for (int index = 0; index < count(); ++index) {
        const int tabWidth = sizes[index].width();
        if (x > 0 && x + tabWidth > width) {
            ++row;
            x = 0;
        }
        rects.append(QRect(x, 0, tabWidth, rowHeight));
        rowOf.append(row);
        x += tabWidth;
    }
    const int rows = row + 1;
    const int chosenRow = rowOf.value(currentIndex(), rows - 1);
    for (qsizetype index = 0; index < rects.size(); ++index) {
        const int r = rowOf[index];
        const int shown = r == chosenRow ? rows - 1 : r < chosenRow ? r : r - 1;
        rects[index].moveTop(shown * rowHeight);
    }
    return rects;
}

QRect TPageTabBar::DrawnTabRect(int index) const { return TabRects(width()).value(index); }

int TPageTabBar::DrawnTabAt(QPoint pos) const
{
    const QList<QRect> rects = TabRects(width());
    for (qsizetype index = 0; index < rects.size(); ++index)
        if (rects[index].contains(pos))
            return int(index);
    return -1;
}

int TPageTabBar::RowCount() const
{
    int bottom = 0, rowHeight = 1;
    for (const QRect &rect : TabRects(width())) {
        bottom = std::max(bottom, rect.bottom() + 1);
        rowHeight = std::max(1, rect.height());
    }
    return std::max(1, bottom / rowHeight);
}

QSize TPageTabBar::sizeHint() const
{
    const QList<QRect> rects = TabRects(RowWidth());
    if (rects.isEmpty())
        return QTabBar::sizeHint();
    int right = 0, bottom = 0;
    for (const QRect &rect : rects) {
        right = std::max(right, rect.right() + 1);
        bottom = std::max(bottom, rect.bottom() + 1);
    }
    return QSize(right, bottom);
}

// Narrow as its widest tab: the rows, not the page control, give way.
QSize TPageTabBar::minimumSizeHint() const
{
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, tabSizeHint(index).width());
    return QSize(widest, sizeHint().height());
}

void TPageTabBar::resizeEvent(QResizeEvent *event)
{
    const int rows = RowCount();
    QTabBar::resizeEvent(event);
    // Another width may need another number of rows: the page control lays itself out again.
    if (rows != RowCount() || height() != sizeHint().height())
        updateGeometry();
    update();
}

void TPageTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const QList<QRect> rects = TabRects(width());
    if (drawBase()) {
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = shape();
        base.documentMode = documentMode();
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        base.rect = QRect(0, height() - overlap, width(), overlap);
        base.selectedTabRect = rects.value(currentIndex());
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    const auto drawTab = [&](int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        option.rect = rects[index];
        // Each row begins and ends as a row of its own.
        const bool first = index == 0 || rects[index - 1].y() != rects[index].y();
        const bool last = index + 1 == rects.size() || rects[index + 1].y() != rects[index].y();
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first       ? QStyleOptionTab::Beginning
                          : last        ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        option.state.setFlag(QStyle::State_MouseOver, index == m_hover && isEnabled());
        // The chosen tab's option carries the keyboard focus: the style frames it within the
        // tab, in the row where it is drawn.
        painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    // The chosen tab last, over its neighbours.
    for (int index = 0; index < rects.size(); ++index)
        if (index != currentIndex())
            drawTab(index);
    if (currentIndex() >= 0 && currentIndex() < rects.size())
        drawTab(currentIndex());
}

void TPageTabBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const int index = DrawnTabAt(event->position().toPoint());
    if (index < 0)
        return;
    if (event->button() == Qt::LeftButton)
        setCurrentIndex(index);
    emit tabBarClicked(index);
}

void TPageTabBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const int hover = DrawnTabAt(event->position().toPoint());
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void TPageTabBar::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void TPageTabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    const int index = DrawnTabAt(event->position().toPoint());
    if (index >= 0)
        emit tabBarDoubleClicked(index);
}

void TPageTabBar::leaveEvent(QEvent *event)
{
    QTabBar::leaveEvent(event);
    m_hover = -1;
    update();
}

// --- The tabs in rows as a screen reader finds them ------------------------------------------

namespace {

// One tab of the rows: a page tab named by its text, where it is drawn, pressed to choose it.
class TPageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TPageTabAccessible(TPageTabBar *bar, int index) : m_bar(bar), m_index(index) {}

    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return QString();
        // A mnemonic's "&" is not read out; "&&" is one "&".
        const QString caption = m_bar->tabText(m_index);
        QString name;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
                ++i;
            name += caption[i];
        }
        return name;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect tab = m_bar->DrawnTabRect(m_index);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = m_index == m_bar->currentIndex();
        s.disabled = !m_bar->isTabEnabled(m_index);
        s.invisible = !m_bar->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<TPageTabBar> m_bar;
    int m_index;
};

// The rows as a page tab list whose tabs lie where they are drawn.
class TPageTabBarAccessible : public QAccessibleWidget {
public:
    explicit TPageTabBarAccessible(TPageTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }
    ~TPageTabBarAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (const auto found = m_tabs.constFind(index); found != m_tabs.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *tab = new TPageTabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int index = bar()->DrawnTabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    TPageTabBar *bar() const { return static_cast<TPageTabBar *>(widget()); }
    mutable QHash<int, QAccessible::Id> m_tabs;
};

QAccessibleInterface *pageTabBarAccessible(const QString &, QObject *object)
{
    if (auto *bar = qobject_cast<TPageTabBar *>(object))
        return new TPageTabBarAccessible(bar);
    return nullptr;
}

} // namespace

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent), m_tabs(new TPageTabBar(this))
{
    static const bool installed = [] {
        QAccessible::installFactory(pageTabBarAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setTabBar(m_tabs);
}

int DrawnTabAt(const QTabBar &bar, QPoint pos)
{
    if (const auto *rows = qobject_cast<const TPageTabBar *>(&bar))
        return rows->DrawnTabAt(pos);
    return bar.tabAt(pos);
}

QRect DrawnTabRect(const QTabBar &bar, int index)
{
    if (const auto *rows = qobject_cast<const TPageTabBar *>(&bar))
        return rows->DrawnTabRect(index);
    return bar.tabRect(index);
}

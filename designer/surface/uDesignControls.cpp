/*
 * Builds the designer's control classes and the tables that describe them. One registry row per
 * control class gives its name prefix, default size, palette button, hint and inspector rows, and
 * StoredClassOf pairs each class with the attributes the forms file reads and writes through
 * getter and setter functions. Each control combines a Qt widget with TDesignControl, which names
 * it, adds it to the owner's Components and makes the parts it has by then inert. A single
 * application event filter sends pointer events from any part of a control to that control's
 * Design* handlers and then to its On* callbacks. Tab order is kept as rising ranks among
 * siblings, and geometry read from a file is kept beside a key of what the widget derives it from,
 * so that it can be written back unchanged.
 */
#include "designer/surface/uDesignControls.h"

#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "formats/PictureArchive.h"
#include "platform/ButtonIcons.h"
#include "platform/Colors.h"
#include "platform/Error.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QWheelEvent>
#include <algorithm>
#include <type_traits>

using formats::TControlClass;

// ---- The class registry ----------------------------------------------------------------------

const QList<TDesignClassInfo> &designClasses()
{
    using C = TControlClass;
    // One line of the table below. Its strings are Latin-1 and become QStrings once, when the list
    // is first built.
    struct Row {
        C id;
        const char *prefix;
        QSize size;
        const char *button;
        int palettePlace; // among the palette's buttons after the pointer; -1 without one
        const char *hint;
        bool captionFollowsName, handsFocusToParent;
        int treeImage;
        const char *rows; // the inspector's rows, blank-separated
    };
    // Columns: name prefix, default size, palette button and its place, hint, caption follows
    // the name, hands the focus to its parent, the image in the Structure tree, the
    // inspector's rows.
    static const Row rows[] = {
        {C::TdbButton, "Button", {75, 25}, "tbButton", 1, "Button", true, false, 2,
         "Action Caption Font Icon Name Left Top Height Width TabOrder TabStop Anchors"},
        {C::TdbEdit, "Edit", {121, 25}, "tbEdit", 2, "Text box", false, true, 3,
         "TableName FieldName Color DefaultValue EditMask Filter Font ReadOnly Name Left Top "
         "Height Width TabOrder TabStop Anchors"},
        {C::TdbEditCount, "EditCounter", {121, 25}, "tbEditCount", 11, "Counter", false, true, 12,
         "TableName Color Font ReadOnly Name Left Top Height Width TabOrder TabStop Anchors"},
        {C::TdbMemo, "Memo", {185, 89}, "tbMemo", 3, "Multiline TextBox", false, true, 4,
         "TableName FieldName Color DefaultValue Font ReadOnly Name Left Top Height Width "
         "TabOrder TabStop Anchors"},
        {C::TdbComboBox, "ComboBox", {145, 25}, "tbComboBox", 4, "Drop-down List", false,
         true, 5,
         "TableName FieldName Color Font DropDownCount DefaultIndex Sort Name Left Top Height "
         "Width TabOrder TabStop Anchors"},
        {C::TdbCheckBox, "CheckBox", {97, 17}, "tbCheckBox", 5, "Check box", true, false, 6,
         "TableName FieldName AllowGrayed Caption Font DefaultState Name Left Top Height Width "
         "TabOrder TabStop Anchors"},
        {C::TdbDateTimePicker, "DateTimePicker", {186, 25}, "tbDateTimePicker", 6,
         "Date Time Picker", false, false, 7,
         "TableName FieldName Calendar DefaultChecked Font DateFormat DateMode Filter Format "
         "Kind Name Left Top Height Width TabOrder TabStop Anchors"},
        {C::TdbMonthCalendar, "MonthCalendar", {191, 154}, "tbCalendar", 9, "Calendar",
         false, false, 10,
         "TableName FieldName Filter Name Left Top Height Width WeekNumbers TabOrder TabStop "
         "Anchors"},
        {C::TdbStringGrid, "TableGrid", {320, 120}, "tbStringGrid", 10, "Table Grid", false,
         true, 11,
         "Settings DefaultRowHeight DrawingStyle Font Name Left Top Height Width TabOrder "
         "TabStop Anchors"},
        {C::TdbLabel, "Label", {65, 17}, "tbLabel", 0, "Label", true, false, 1,
         "Caption Font Name Left Top Height Width Anchors"},
        {C::TdbGroupBox, "GroupBox", {185, 105}, "tbGroupBox", 13, "Group Box", true, false, 14,
         "Caption Font Name Left Top Height Width TabOrder Anchors"},
        {C::TdbPanel, "Panel", {185, 41}, "tbPanel", 12, "Panel", false, false, 13,
         "Color Name Left Top Height Width TabOrder Anchors"},
        {C::TdbPageControl, "PageControl", {289, 193}, "tbPageControl", 14, "PageControl",
         false, false, 15,
         "Style TabPosition Font Name Left Top Height Width TabOrder TabStop Anchors"},
        {C::TdbTabSheet, "TabSheet", {281, 165}, "", -1, "", true, false, 15,
         "Caption Name PageIndex"},
        {C::TdbImage, "Image", {105, 105}, "tbImage", 15, "Image", false, false, 16,
         "Picture Proportional Stretch Transparent Name Left Top Height Width Anchors"},
        {C::TdbImageDataBase, "DBImage", {105, 105}, "tbDBImage", 7, "Save image in database",
         false, false, 8,
         "TableName FieldName Proportional Stretch Transparent Name Left Top Height Width Anchors"},
        {C::TdbFileToDatabase, "DBFile", {121, 25}, "tbDbFile", 8, "Save file in database",
         false, true, 9,
         "TableName FieldName Color Font Name Left Top Height Width TabOrder TabStop Anchors"},
    };
    // Built once, on the first call, and never changed afterwards, so callers may keep references
    // into it. Initialisation of a function-local static happens once even when several threads
    // call at the same time.
    static const QList<TDesignClassInfo> classes = [] {
        QList<TDesignClassInfo> list;
        for (const Row &row : rows) {
            // formats::controlClassInfo supplies the file-side facts of the class, such as
            // hasTabStop, hasTabOrder and container, which are used further down. The design info
            // points to that entry rather than copying it.
            const formats::TControlClassInfo &file = formats::controlClassInfo(row.id);
            // The inspector's rows are split at single blanks. Two blanks in a row string would
            // give an empty row name, because split keeps empty parts.
            list.append({row.id, &file, QString::fromLatin1(row.prefix), row.size,
                         QString::fromLatin1(row.button), row.palettePlace,
                         QString::fromLatin1(row.hint), row.captionFollowsName,
                         row.handsFocusToParent,
                         QString::fromLatin1(row.rows).split(QLatin1Char(' ')), row.treeImage});
        }
        // The rows above follow the enumeration, so that a class is its own index.
        for (qsizetype i = 0; i < list.size(); ++i)
            Q_ASSERT(list.at(i).id == TControlClass(i));
        // This checks at compile time that the table has one row per class. The Q_ASSERT loop
        // above checks, in debug builds only, that the rows also follow the enumeration's order,
        // which designClassInfo relies on when it indexes by the class.
        static_assert(std::size(rows) == formats::controlClassCount);
        return list;
    }();
    return classes;
}

const TDesignClassInfo &designClassInfo(TControlClass id)
{
    // The class's enumeration value is its index in the registry. at() asserts in debug builds
    // when the value is past the end.
    return designClasses().at(qsizetype(id));
}

const QList<TControlClass> &paletteClasses()
{
    // Keeps only the classes with a palette place and orders them by that place. Label (0), Button
    // (1), Edit (2) and Memo (3) come first and Image (15) comes last; TabSheet, with -1, has no
    // button. The list is built once, like the registry.
    static const QList<TControlClass> classes = [] {
        QList<const TDesignClassInfo *> withButton;
        for (const TDesignClassInfo &info : designClasses())
            if (info.palettePlace >= 0)
                withButton.append(&info);
        // std::sort is not stable, so two classes with the same place would come out in no set
        // order. The table gives each class a different place.
        std::sort(withButton.begin(), withButton.end(), [](const auto *a, const auto *b) {
            return a->palettePlace < b->palettePlace;
        });
        QList<TControlClass> list;
        for (const TDesignClassInfo *info : withButton)
            list.append(info->id);
        return list;
    }();
    return classes;
}

namespace {

// A small drawing of the control: its outline in the palette's 24 x 24 square.
void drawClassIcon(QPainter &p, TControlClass id)
{
    using C = TControlClass;
    const QColor line(60, 60, 60);
    const QColor blue(40, 90, 180);
    const QPen pen(line, 1);
    p.setPen(pen);
    p.setBrush(Qt::white);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    // Draws a short label in blue and then puts the outline pen back, so that shapes drawn after a
    // label keep the dark outline.
    const auto text = [&](const QRectF &r, const char *t) {
        p.setPen(blue);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(t));
        p.setPen(pen);
    };
    switch (id) {
    case C::TdbButton:
        p.setBrush(QColor(225, 225, 225));
        // Shapes start at half-pixel coordinates so that, with antialiasing on, a one-pixel pen
        // falls on whole pixels instead of blurring across two.
        p.drawRoundedRect(QRectF(1.5, 6.5, 21, 11), 2, 2);
        text(QRectF(1, 6, 22, 12), "OK");
        break;
    case C::TdbEdit:
    case C::TdbEditCount:
    case C::TdbFileToDatabase:
        p.drawRect(QRectF(1.5, 6.5, 21, 11));
        // The counter shows digits and the other two show letters. The text stays left of x 16,
        // where the cursor line or the file box is drawn.
        text(QRectF(2, 6, 14, 12), id == C::TdbEditCount ? "12" : "ab");
        // The file control gets a small filled yellow box where the edit and the counter get a
        // text cursor line.
        if (id == C::TdbFileToDatabase) {
            p.setBrush(QColor(255, 210, 90));
            p.drawRect(QRectF(16.5, 8.5, 4, 7));
        } else {
            p.drawLine(QPointF(17.5, 9), QPointF(17.5, 15));
        }
        break;
    case C::TdbMemo:
        p.drawRect(QRectF(1.5, 2.5, 21, 19));
        p.setPen(QPen(blue, 1));
        // Lines every 3 pixels at y 6.5, 9.5, 12.5, 15.5 and 18.5. Only the last one, at 18.5 and
        // so not below 16, stops short at x 13, like the end of a paragraph.
        for (qreal y = 6.5; y < 20; y += 3)
            p.drawLine(QPointF(4, y), QPointF(y < 16 ? 19 : 13, y));
        break;
    case C::TdbComboBox:
        p.drawRect(QRectF(1.5, 6.5, 21, 11));
        p.setBrush(QColor(225, 225, 225));
        p.drawRect(QRectF(14.5, 6.5, 8, 11));
        p.setBrush(line);
        p.drawPolygon(QPolygonF({QPointF(16, 10.5), QPointF(21, 10.5), QPointF(18.5, 14)}));
        break;
    case C::TdbCheckBox:
        p.drawRect(QRectF(3.5, 5.5, 13, 13));
        p.setPen(QPen(QColor(30, 140, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(9, 15), QPointF(15, 7)}));
        break;
    case C::TdbDateTimePicker:
    case C::TdbMonthCalendar: {
        // The calendar fills most of the square and the picker only a one-line box. Both get a red
        // strip along the top and a grid of blue dots below it.
        const QRectF sheet = id == C::TdbMonthCalendar ? QRectF(2.5, 2.5, 19, 19)
                                                       : QRectF(1.5, 6.5, 21, 11);
        p.drawRect(sheet);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 50, 50));
        p.drawRect(QRectF(sheet.left() + 0.5, sheet.top() + 0.5, sheet.width() - 1, 3));
        p.setBrush(blue);
        // Dots every 3 pixels, from 5 below the top and 2 in from the left, stopping short of the
        // bottom and right edges. For the picker's sheet, with top 6.5 and bottom 17.5, this gives
        // rows at y 11.5 and 14.5 only.
        for (qreal y = sheet.top() + 5; y < sheet.bottom() - 1; y += 3)
            for (qreal x = sheet.left() + 2; x < sheet.right() - 1; x += 3)
                p.drawRect(QRectF(x, y, 1.5, 1.5));
        break;
    }
    case C::TdbStringGrid:
        p.drawRect(QRectF(1.5, 3.5, 21, 17));
        p.fillRect(QRectF(2, 4, 20, 4), QColor(200, 210, 230));
        // A tinted header band, then row lines at y 8.5, 12.5 and 16.5 and column lines at x 8.5
        // and 15.5. The result is four rows, header included, by three columns.
        for (qreal y = 8.5; y < 20; y += 4)
            p.drawLine(QPointF(2, y), QPointF(22, y));
        for (qreal x = 8.5; x < 22; x += 7)
            p.drawLine(QPointF(x, 4), QPointF(x, 20));
        break;
    case C::TdbLabel:
        // The larger size goes into this function's font copy and is set on the painter. The
        // painter is made anew for each icon, so other icons are not affected.
        font.setPixelSize(16);
        p.setFont(font);
        text(QRectF(0, 0, 24, 24), "A");
        break;
    case C::TdbPanel:
        p.setBrush(QColor(225, 225, 225));
        p.drawRect(QRectF(1.5, 4.5, 21, 15));
        // White lines along the top and left edges over the grey face give the panel a raised
        // look.
        p.setPen(Qt::white);
        p.drawLine(QPointF(2.5, 5.5), QPointF(21.5, 5.5));
        p.drawLine(QPointF(2.5, 5.5), QPointF(2.5, 18.5));
        break;
    case C::TdbGroupBox:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 6.5, 21, 15));
        // The white patch breaks the frame's top edge, and the blue bar in it stands for the
        // caption.
        p.fillRect(QRectF(4, 3, 10, 7), Qt::white);
        p.fillRect(QRectF(5, 5, 8, 2), blue);
        break;
    case C::TdbPageControl:
    case C::TdbTabSheet:
        p.setBrush(QColor(225, 225, 225));
        // The grey back tab is drawn first, then the page and the front tab over it. The white
        // line then erases the border between the front tab and the page, so that they read as
        // one.
        p.drawRect(QRectF(9.5, 3.5, 7, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 8.5, 21, 13));
        p.drawRect(QRectF(1.5, 3.5, 8, 5));
        p.setPen(Qt::white);
        p.drawLine(QPointF(2, 8.5), QPointF(9, 8.5));
        break;
    case C::TdbImage:
    case C::TdbImageDataBase:
        p.setBrush(QColor(190, 225, 255));
        p.drawRect(QRectF(1.5, 3.5, 21, 17));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 150, 60));
        // A green hill under a yellow sun on a blue sky. The database image adds a small blue
        // cylinder at the lower right.
        p.drawPolygon(QPolygonF({QPointF(2, 20), QPointF(9, 10), QPointF(14, 16), QPointF(17, 13),
                                 QPointF(22, 20)}));
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QPointF(17, 8), 2, 2);
        if (id == C::TdbImageDataBase) {
            p.setPen(QPen(QColor(30, 50, 110), 1));
            p.setBrush(QColor(90, 130, 200));
            p.drawRect(QRectF(13.5, 14.5, 9, 8));
            p.setBrush(QColor(170, 200, 240));
            p.drawEllipse(QRectF(13.5, 12.5, 9, 4));
        }
        break;
    }
}

} // namespace

QIcon DesignClassIcon(TControlClass id)
{
    // The pixmap starts transparent so that only the drawn shapes show on a palette button.
    // painter.end() runs before the pixmap is wrapped, so the icon holds the finished drawing.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawClassIcon(painter, id);
    painter.end();
    return QIcon(pixmap);
}

QString MakeDefaultControlName(TControlClass id, const TAForm &owner)
{
    const QString &prefix = designClassInfo(id).prefix;
    // Tries prefix1, prefix2 and so on, and returns the first name the owner's Components does not
    // find. With Edit1 and Edit3 taken, a new edit gets Edit2. The loop ends only once a free name
    // turns up.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!owner.Components.Find(name))
            return name;
    }
}

// ---- Routing the pointer ---------------------------------------------------------------------

namespace {

// Marks the widgets a control is built of, so that widgets others put into it later (the
// selection handles in a container) keep their own behaviour.
const char *const designPart = "designPart";

// True only for widgets makeInert marked. A widget that never got the property reads as false.
bool isPart(const QWidget *widget) { return widget->property(designPart).toBool(); }

// The design control that a widget belongs to: itself or the control it is a part of (a part's
// own later parts, such as a view's editors, included), so that a press anywhere on a composite
// widget counts as the control and a control inside a container as itself.
TDesignControl *designControlAt(QWidget *widget)
{
    // Walks up from the widget to the first TDesignControl. It gives up, returning null, at a
    // widget that is neither a part nor the direct child of a part. A grab handle put inside a
    // container is not marked, so it is not taken for the container, while an editor a view
    // creates later inside its marked viewport still counts as the view.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *control = dynamic_cast<TDesignControl *>(w))
            return control;
        if (!isPart(w) && !(w->parentWidget() && isPart(w->parentWidget())))
            return nullptr;
    }
    return nullptr;
}

Qt::MouseButton heldButton(Qt::MouseButtons buttons)
{
    // A move reports every button held, but the handlers take one. Left wins over right, and right
    // over middle; with none held the move goes on with Qt::NoButton.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons & button)
            return button;
    return Qt::NoButton;
}

// One filter for the whole application: it sees every part of a composite widget, the parts a
// widget creates later included, before the part's own handling.
class TDesignInput : public QObject {
public:
    using QObject::QObject;

    static void ensureInstalled()
    {
        // Installed once per process, by the first control built. The filter is a child of the
        // application object, which deletes it.
        static TDesignInput *input = nullptr;
        if (!input) {
            input = new TDesignInput(qApp);
            qApp->installEventFilter(input);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only pointer, wheel, key, context-menu, drag and leave events are looked at. Paint,
        // resize and every other event reach the widget as usual.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Leave:
            break;
        default:
            return false;
        }
        // Events of objects that are not widgets pass on untouched.
        if (!watched->isWidgetType())
            return false;
        auto *part = static_cast<QWidget *>(watched);
        TDesignControl *control = designControlAt(part);
        // Widgets that belong to no design control, such as the designer's own windows and the
        // grab handles, keep their normal handling.
        if (!control)
            return false;
        QWidget *widget = control->Widget();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The point is mapped from the part's coordinates into the control's own. A press on a
            // combo box's arrow or in a grid's viewport therefore reaches the handlers as a point
            // in the whole control. Returning true below swallows the event, so the part itself
            // never reacts.
            const QPoint pos = part->mapTo(widget, mouse->position().toPoint());
            // A double-click is passed on as another press.
            if (event->type() == QEvent::MouseButtonRelease)
                control->DesignMouseUp(mouse->button(), mouse->modifiers(), pos);
            else if (event->type() == QEvent::MouseMove)
                control->DesignMouseMove(heldButton(mouse->buttons()), mouse->modifiers(), pos);
            else
                control->DesignMouseDown(mouse->button(), mouse->modifiers(), pos);
            return true;
        }
        case QEvent::Wheel:
            // The form's scroll box scrolls; the control does not change.
            if (QWidget *parent = widget->parentWidget()) {
                const auto *wheel = static_cast<QWheelEvent *>(event);
                // A copy, with its position mapped into the parent's coordinates, goes to the
                // control's parent. The original is swallowed whether or not there is a parent, so
                // the control itself never scrolls: a wheel over a memo does not move its text.
                QWheelEvent copy(part->mapTo(parent, wheel->position().toPoint()),
                                 wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                                 wheel->buttons(), wheel->modifiers(), wheel->phase(),
                                 wheel->inverted());
                QApplication::sendEvent(parent, &copy);
            }
            return true;
        case QEvent::Leave:
            // Leave is reported only when the pointer leaves the control as a whole, not when it
            // moves between the control's parts. The event still goes on (false), so the widget's
            // own hover look ends.
            if (part == widget)
                control->DesignMouseLeave();
            return false;
        default:
            // Keys, context menus and drags on a control are swallowed. A control on the design
            // surface never takes typing, opens its own menu or accepts a drop.
            return true;
        }
    }
};

// Nothing of the control takes the keyboard, and the pointer keeps its arrow over text parts.
void makeInert(QWidget *widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setCursor(Qt::ArrowCursor);
    widget->setAcceptDrops(false);
    // The control itself gets no designPart mark, so controls placed inside it later stay controls
    // of their own. Only the children present now are marked, and child windows are skipped. Parts
    // made later are reached through their marked parent in designControlAt.
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (!child->isWindow()) {
            child->setProperty(designPart, true);
            child->setFocusPolicy(Qt::NoFocus);
            child->setCursor(Qt::ArrowCursor);
            child->setAcceptDrops(false);
        }
}

} // namespace

namespace {
// Tab ranks only grow, so a new control comes after every sibling.
qint64 nextTabRank = 0;
// How many TNamedByReader live now.
int namedByReader = 0;
} // namespace

// While any TNamedByReader lives, InitDesignControl leaves new controls without a default name.
// Keeping a count rather than a flag lets such scopes nest.
TNamedByReader::TNamedByReader() { ++namedByReader; }
TNamedByReader::~TNamedByReader() { --namedByReader; }

// Each control takes the next rank when it is built, so a control made later comes after its
// siblings in the tab order until setTabOrder renumbers them.
TDesignControl::TDesignControl(TControlClass id, QWidget *widget)
    : m_class(id), m_widget(widget), m_tabRank(++nextTabRank)
{
    // Tab pages and the two plain containers have no tab stop of their own.
    TabStop = designClassInfo(id).file->hasTabStop;
}

void TDesignControl::InitDesignControl(TAForm &owner)
{
    // The derived constructors call this after building their parts, such as the picker's check
    // box and date field or the file control's actions, so that makeInert, run last here, marks
    // them all. The name is set before the widget joins Components and before constructors read
    // objectName() for their caption.
    TDesignInput::ensureInstalled();
    // With a TNamedByReader alive the widget keeps its empty object name. Otherwise it gets the
    // first free prefix-and-number name.
    if (namedByReader == 0)
        m_widget->setObjectName(MakeDefaultControlName(m_class, owner));
    owner.Components.Add(m_widget);
    m_widget->setMouseTracking(true);
    // The registry's default size. Constructors may change it afterwards, as takeFontHeight and a
    // label's adjustSize do.
    m_widget->resize(ClassInfo().defaultSize);
    makeInert(m_widget);
}

QWidget *TDesignControl::DesignPasteTarget() const
{
    // A container takes pastes into itself. Any other control sends them to the widget that holds
    // it.
    return ClassInfo().file->container ? m_widget : m_widget->parentWidget();
}

// What the widget shows now. Classes whose area others decide, such as a tab sheet, override it.
QRect TDesignControl::DerivedGeometry() const { return m_widget->geometry(); }

QString TDesignControl::DerivedGeometryKey() const
{
    // The key is the font followed by the shown value of each side in m_readSides, in the order
    // left, top, width, height. For example, a control kept with width and height, shown 65 by 17,
    // gives the font string followed by " 65 17"; a label adds its caption as well.
    const QRect shown = m_widget->geometry();
    QString key = m_widget->font().toString();
    for (const auto &[side, value] : {std::pair{sdLeft, shown.x()}, std::pair{sdTop, shown.y()},
                                      std::pair{sdWidth, shown.width()},
                                      std::pair{sdHeight, shown.height()}})
        if (m_readSides & side)
            key += QLatin1Char(' ') + QString::number(value);
    return key;
}

QRect TDesignControl::StoredGeometry() const
{
    // The geometry to write out. It is the shown one, except that the sides kept by
    // KeepReadGeometry are put back while nothing they depend on has changed. For example, a label
    // read as 80 wide that shows 65 after fitting its caption keeps writing 80 until its font,
    // caption or shown width changes. After such a change the keys differ and 65 is written.
    QRect stored = DerivedGeometry();
    // With no sides kept, or with a key that no longer matches, the shown geometry is written as
    // it is.
    if (m_readSides == 0 || DerivedGeometryKey() != m_readKey)
        return stored;
    if (m_readSides & sdLeft)
        stored.moveLeft(m_readGeometry.x());
    if (m_readSides & sdTop)
        stored.moveTop(m_readGeometry.y());
    if (m_readSides & sdWidth)
        stored.setWidth(m_readGeometry.width());
    if (m_readSides & sdHeight)
        stored.setHeight(m_readGeometry.height());
    return stored;
}

void TDesignControl::KeepReadGeometry(const QRect &read, int sides)
{
    // Must run once the widget has taken its final derived shape, because the key records the
    // geometry shown at this moment. Called earlier, the first later adjustment would already
    // break the match.
    m_readGeometry = read;
    m_readSides = sides;
    m_readKey = DerivedGeometryKey();
}

namespace {

// The siblings of a control that take part in its parent's tab order, in that order.
QList<TDesignControl *> tabSiblings(const QWidget *parent)
{
    QList<TDesignControl *> siblings;
    // Without a parent there are no siblings, so TabOrder answers -1 and setTabOrder does nothing.
    if (!parent)
        return siblings;
    // Only direct children of classes with a tab order count. Labels, images and other classes
    // without one are never in the list.
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (auto *control = dynamic_cast<TDesignControl *>(child);
            control && control->ClassInfo().file->hasTabOrder)
            siblings.append(control);
    // stable_sort keeps controls with equal ranks in the order findChildren gives them.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const TDesignControl *a, const TDesignControl *b) {
                         return a->TabRank() < b->TabRank();
                     });
    return siblings;
}

} // namespace

int TDesignControl::TabOrder() const
{
    // A class without a tab order answers -1. Otherwise the answer is the control's place among
    // its sorted siblings, counted from 0.
    if (!ClassInfo().file->hasTabOrder)
        return -1;
    return int(tabSiblings(m_widget->parentWidget()).indexOf(this));
}

void TDesignControl::setTabOrder(int order)
{
    QList<TDesignControl *> siblings = tabSiblings(m_widget->parentWidget());
    const qsizetype current = siblings.indexOf(this);
    if (current < 0)
        return;
    // The target place is clamped into the list, so -5 means first and 99 means last. For example,
    // siblings A B C D with C moved to 0 become C A B D.
    siblings.move(current, std::clamp<qsizetype>(order, 0, siblings.size() - 1));
    // The whole sibling row is renumbered 1, 2, 3 and so on, so ranks can only be compared between
    // siblings of one parent.
    qint64 rank = 0;
    for (TDesignControl *sibling : siblings)
        sibling->m_tabRank = ++rank;
}

void TDesignControl::SetTabOrders(QWidget *parent, const QList<std::pair<TDesignControl *, int>> &moves)
{
    // A control of another parent is moved among its own siblings, one at a time.
    for (const auto &[control, order] : moves)
        if (control->m_widget->parentWidget() != parent) {
            // If any moved control is not a child of `parent`, every move in the batch falls back
            // to its own setTabOrder call.
            for (const auto &[each, eachOrder] : moves)
                each->setTabOrder(eachOrder);
            return;
        }
    const QList<TDesignControl *> siblings = tabSiblings(parent);
    // With no siblings, every move below is skipped before `last` is used, because placeOf and
    // ordered are empty.
    const qsizetype last = siblings.size() - 1;
    QHash<const TDesignControl *, qsizetype> placeOf;
    placeOf.reserve(siblings.size());
    for (qsizetype i = 0; i < siblings.size(); ++i)
        placeOf.insert(siblings[i], i);
    // As long as each move takes a control not yet placed to the place right after those
    // placed before it (what a file the designer wrote asks for), the order is the placed
    // controls followed by the others as they were.
    QList<TDesignControl *> placed;
    QList<bool> isPlaced(siblings.size(), false);
    qsizetype next = 0;
    bool moved = false;
    // For example, with siblings A B C D in rank order and moves (C,0), (A,1), (D,2), each move
    // fills the next place: placed becomes C A D and ordered becomes C A D B. A move such as (B,3)
    // made when only C is placed breaks the run, because 3 is not 1; it and the moves after it are
    // then done one at a time below.
    for (; next < moves.size(); ++next) {
        const auto &[control, order] = moves[next];
        const auto at = placeOf.constFind(control);
        // Controls of this parent without a tab order are not in placeOf and are skipped, as
        // setTabOrder would skip them.
        if (at == placeOf.cend())
            continue;
        // A second move for a control already placed also ends the fast run.
        if (isPlaced[*at] || std::clamp<qsizetype>(order, 0, last) != placed.size())
            break;
        isPlaced[*at] = true;
        placed.append(control);
        moved = true;
    }
    // During the run each move costs one hash look-up instead of a list move and a full
    // renumbering. Reading many controls in file order thus renumbers only once.
    QList<TDesignControl *> ordered = placed;
    ordered.reserve(siblings.size());
    for (qsizetype i = 0; i < siblings.size(); ++i)
        if (!isPlaced[i])
            ordered.append(siblings[i]);
    // Any other move as setTabOrder makes it.
    for (; next < moves.size(); ++next) {
        const auto &[control, order] = moves[next];
        const qsizetype current = ordered.indexOf(control);
        if (current < 0)
            continue;
        ordered.move(current, std::clamp<qsizetype>(order, 0, last));
        moved = true;
    }
    // If no move touched a sibling, the ranks stay as they were.
    if (!moved)
        return;
    qint64 rank = 0;
    for (TDesignControl *sibling : ordered)
        sibling->m_tabRank = ++rank;
}

void TDesignControl::DesignMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                     QPoint pos)
{
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        // A page control shows the clicked page first, so that this page becomes the target.
        const bool ownFirst =
            m_class == TControlClass::TdbPageControl && button == Qt::LeftButton;
        if (ownFirst)
            DesignOwnMouseDown(button, pos);
        // Moves the grab handle, when there is one, onto this control. PasteTarget then takes the
        // place where a paste onto this control goes.
        if (DesignGrabHandle)
            DesignGrabHandle->SetDesignControl(m_widget);
        PasteTarget = DesignPasteTarget();
        if (!ownFirst)
            DesignOwnMouseDown(button, pos);
        // For the classes marked handsFocusToParent in the registry (edit, counter, memo, combo
        // box, grid and file control), the keyboard focus goes to the parent widget.
        if (ClassInfo().handsFocusToParent && m_widget->parentWidget())
            m_widget->parentWidget()->setFocus(Qt::MouseFocusReason);
    }
    // The callback runs for every button, middle included, after the control's own handling.
    if (OnMouseDown)
        OnMouseDown(m_widget, button, shift, pos.x(), pos.y());
}

void TDesignControl::DesignMouseMove(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                     QPoint pos)
{
    if (OnMouseMove)
        OnMouseMove(m_widget, button, shift, pos.x(), pos.y());
}

void TDesignControl::DesignMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                   QPoint pos)
{
    // Only a left release runs the class's own handling, such as a check box or calendar putting
    // back what it shows.
    if (button == Qt::LeftButton)
        DesignOwnMouseUp(button, pos);
    if (OnMouseUp)
        OnMouseUp(m_widget, button, shift, pos.x(), pos.y());
}

void TDesignControl::DesignMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(m_widget);
}

TDesignControlEvents *DesignEventsOf(QWidget *control) { return DesignControlOf(control); }

// Both give null for a widget that is not a design control.
TDesignControl *DesignControlOf(QWidget *control) { return dynamic_cast<TDesignControl *>(control); }

std::optional<TControlClass> DesignClassOf(const QWidget *control)
{
    if (const auto *design = dynamic_cast<const TDesignControl *>(control))
        return design->ControlClass();
    return std::nullopt;
}

QWidget *CreateDesignControl(TControlClass controlClass, TAForm &owner, QWidget *parent)
{
    using C = TControlClass;
    QWidget *control = nullptr;
    // One case per class. The owner and parent go straight to the class's constructor, which names
    // the control and adds it to the owner.
    switch (controlClass) {
    case C::TdbButton: control = new TdbButton(owner, parent); break;
    case C::TdbEdit: control = new TdbEdit(owner, parent); break;
    case C::TdbEditCount: control = new TdbEditCount(owner, parent); break;
    case C::TdbMemo: control = new TdbMemo(owner, parent); break;
    case C::TdbComboBox: control = new TdbComboBox(owner, parent); break;
    case C::TdbCheckBox: control = new TdbCheckBox(owner, parent); break;
    case C::TdbDateTimePicker: control = new TdbDateTimePicker(owner, parent); break;
    case C::TdbMonthCalendar: control = new TdbMonthCalendar(owner, parent); break;
    case C::TdbStringGrid: control = new TdbStringGrid(owner, parent); break;
    case C::TdbLabel: control = new TdbLabel(owner, parent); break;
    case C::TdbGroupBox: control = new TdbGroupBox(owner, parent); break;
    case C::TdbPanel: control = new TdbPanel(owner, parent); break;
    case C::TdbPageControl: control = new TdbPageControl(owner, parent); break;
    case C::TdbTabSheet: control = new TdbTabSheet(owner, parent); break;
    case C::TdbImage: control = new TdbImage(owner, parent); break;
    case C::TdbImageDataBase: control = new TdbImageDataBase(owner, parent); break;
    case C::TdbFileToDatabase: control = new TdbFileToDatabase(owner, parent); break;
    }
    // A child created after its parent is already visible stays hidden until shown, so a control
    // made with a parent is shown here. One made without a parent, such as a tab sheet before
    // addTab, is left to whatever adopts it.
    if (control && parent)
        control->show();
    return control;
}

int ControlNesting(const QWidget *control)
{
    int nesting = 0;
    // Counts the design controls from the widget up through its ancestors, itself included. For
    // example, an edit in a panel in a group box has nesting 3.
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (DesignClassOf(w))
            ++nesting;
    return nesting;
}

int PlacedControlLevels(TControlClass controlClass)
{
    // A page control comes with its tab sheet, so placing one adds two levels. Any other class
    // adds one.
    return controlClass == TControlClass::TdbPageControl ? 2 : 1;
}

bool NestingFits(const QWidget *container, int levels)
{
    // Whether `levels` more design controls under the container stay within
    // formats::maxControlNesting. For example, a page control pasted into a container of nesting n
    // needs n + 2 to fit.
    return ControlNesting(container) + levels <= formats::maxControlNesting;
}

// ---- The classes -----------------------------------------------------------------------------

namespace {

// Edit boxes, combo boxes and the picker are as high as their font needs.
void takeFontHeight(QWidget *widget) { widget->resize(widget->width(), widget->sizeHint().height()); }

} // namespace

TdbButton::TdbButton(TAForm &owner, QWidget *parent)
    : TImageButton(parent), TDesignControl(TControlClass::TdbButton, this)
{
    InitDesignControl(owner);
    // InitDesignControl has named the widget by now, so the caption starts as Button1, Button2 and
    // so on. With a TNamedByReader alive it starts empty.
    setText(objectName());
}

void TdbButton::ApplyIconName(const QString &name)
{
    m_iconName = name;
    // The name is kept even when formats::ButtonIconIndex knows no icon by that name. The image
    // shown then stays as it was.
    if (const std::optional<int> index = formats::ButtonIconIndex(name))
        setImageIndex(*index);
}

TdbComboBox::TdbComboBox(TAForm &owner, QWidget *parent)
    : QComboBox(parent), TDesignControl(TControlClass::TdbComboBox, this)
{
    setEditable(false);
    InitDesignControl(owner);
    takeFontHeight(this);
}

void TdbComboBox::setColor(int color)
{
    Color = color;
    platform::setBackgroundColor(this, color);
}

void TdbComboBox::changeEvent(QEvent *event)
{
    // The list is a child of the combo box once made: only then does it take the font at once.
    if (event->type() == QEvent::FontChange && !findChild<QAbstractItemView *>()) {
        // Only QWidget's handling runs now and the font is marked as owed. The combo box's own
        // font handling waits until sizeHint or showPopup calls takeOwedFont.
        m_fontOwed = true;
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void TdbComboBox::takeOwedFont() const
{
    if (!m_fontOwed)
        return;
    m_fontOwed = false;
    QEvent fontChange(QEvent::FontChange);
    // A made-up FontChange goes straight to QComboBox's handler, past this class's changeEvent, so
    // it is not put off a second time. The const_cast is there because sizeHint is const; the flag
    // it clears is changed from a const method.
    const_cast<TdbComboBox *>(this)->QComboBox::changeEvent(&fontChange);
}

QSize TdbComboBox::sizeHint() const
{
    // The owed font is applied before measuring, so takeFontHeight, which reads the size hint,
    // gets the height of the current font.
    takeOwedFont();
    return QComboBox::sizeHint();
}

void TdbComboBox::showPopup()
{
    takeOwedFont();
    QComboBox::showPopup();
}

TdbEdit::TdbEdit(TAForm &owner, QWidget *parent)
    : QLineEdit(parent), TDesignControl(TControlClass::TdbEdit, this)
{
    InitDesignControl(owner);
    takeFontHeight(this);
}

void TdbEdit::setColor(int color)
{
    Color = color;
    // Color keeps the value for the file, and platform::setBackgroundColor paints it. The other
    // classes with a colour follow the same pattern.
    platform::setBackgroundColor(this, color);
}

TdbEditCount::TdbEditCount(TAForm &owner, QWidget *parent)
    : QLineEdit(parent), TDesignControl(TControlClass::TdbEditCount, this)
{
    setReadOnly(true);
    InitDesignControl(owner);
    takeFontHeight(this);
}

void TdbEditCount::setColor(int color)
{
    Color = color;
    platform::setBackgroundColor(this, color);
}

TdbMemo::TdbMemo(TAForm &owner, QWidget *parent)
    : QPlainTextEdit(parent), TDesignControl(TControlClass::TdbMemo, this)
{
    InitDesignControl(owner);
}

void TdbMemo::setColor(int color)
{
    Color = color;
    // A plain text edit draws its text area on the viewport, so the colour goes there rather than
    // on the frame.
    platform::setBackgroundColor(viewport(), color);
}

TdbCheckBox::TdbCheckBox(TAForm &owner, QWidget *parent)
    : QCheckBox(parent), TDesignControl(TControlClass::TdbCheckBox, this)
{
    InitDesignControl(owner);
    setText(objectName());
}

formats::TCheckBoxState TdbCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked: return formats::TCheckBoxState::cbChecked;
    case Qt::PartiallyChecked: return formats::TCheckBoxState::cbGrayed;
    case Qt::Unchecked: break;
    }
    // Qt::Unchecked and any state not listed above come back as cbUnchecked.
    return formats::TCheckBoxState::cbUnchecked;
}

void TdbCheckBox::setState(formats::TCheckBoxState state)
{
    switch (state) {
    case formats::TCheckBoxState::cbUnchecked: setCheckState(Qt::Unchecked); break;
    case formats::TCheckBoxState::cbChecked: setCheckState(Qt::Checked); break;
    case formats::TCheckBoxState::cbGrayed: setCheckState(Qt::PartiallyChecked); break;
    }
}

// Clicking does not change what the box shows.
void TdbCheckBox::DesignOwnMouseUp(Qt::MouseButton, QPoint) { setState(dbDefaultState); }

TdbDateTimePicker::TdbDateTimePicker(TAForm &owner, QWidget *parent)
    : QWidget(parent), TDesignControl(TControlClass::TdbDateTimePicker, this),
      m_check(new QCheckBox(this)), m_edit(new QDateTimeEdit(QDateTime::currentDateTime(), this))
{
    // The check box and the date field share one row without margins, so together they fill the
    // control's rectangle. The field takes all the extra width.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_check->setChecked(true);
    // Both parts exist and have their format before InitDesignControl runs, so makeInert marks
    // them and takeFontHeight measures the finished row.
    updateDisplayFormat();
    InitDesignControl(owner);
    takeFontHeight(this);
}

void TdbDateTimePicker::setDateFormat(formats::TDTDateFormat format)
{
    m_dateFormat = format;
    updateDisplayFormat();
}

void TdbDateTimePicker::setKind(formats::TDateTimeKind kind)
{
    m_kind = kind;
    updateDisplayFormat();
}

void TdbDateTimePicker::setFormat(const QString &format)
{
    m_format = format;
    updateDisplayFormat();
}

bool TdbDateTimePicker::Checked() const { return m_check->isChecked(); }
void TdbDateTimePicker::setChecked(bool checked) { m_check->setChecked(checked); }

void TdbDateTimePicker::updateDisplayFormat()
{
    const QLocale locale;
    // Any Kind other than dtkTime shows a date. The stored Format string is kept but not used for
    // the display.
    const bool time = m_kind == formats::TDateTimeKind::dtkTime;
    // The stored format is the picker's own; the designer shows the regional one for it.
    m_edit->setDisplayFormat(time ? locale.timeFormat(QLocale::LongFormat)
                             : m_dateFormat == formats::TDTDateFormat::dfLong
                                 ? locale.dateFormat(QLocale::LongFormat)
                                 : locale.dateFormat(QLocale::ShortFormat));
    // The calendar drop-down arrow appears only for a date in combo-box mode.
    m_edit->setCalendarPopup(!time && m_dateMode == TDTDateMode::dmComboBox);
}

void TdbDateTimePicker::setDateMode(TDTDateMode mode)
{
    m_dateMode = mode;
    updateDisplayFormat();
}

TdbMonthCalendar::TdbMonthCalendar(TAForm &owner, QWidget *parent)
    : QCalendarWidget(parent), TDesignControl(TControlClass::TdbMonthCalendar, this)
{
    setSelectedDate(QDate::currentDate());
    // WeekNumbers is read back from the header format, so there is no separate flag to keep in
    // step.
    setWeekNumbers(false);
    InitDesignControl(owner);
}

bool TdbMonthCalendar::WeekNumbers() const
{
    return verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers;
}

void TdbMonthCalendar::setWeekNumbers(bool shown)
{
    setVerticalHeaderFormat(shown ? QCalendarWidget::ISOWeekNumbers
                                  : QCalendarWidget::NoVerticalHeader);
}

// Clicking a day does not choose it: the calendar shows today.
void TdbMonthCalendar::DesignOwnMouseUp(Qt::MouseButton, QPoint)
{
    // Both the selected day and the month shown go back to today.
    setSelectedDate(QDate::currentDate());
    setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

TdbStringGrid::TdbStringGrid(TAForm &owner, QWidget *parent)
    : QTableView(parent), TDesignControl(TControlClass::TdbStringGrid, this),
      m_cells(new QStandardItemModel(4, 5, this))
{
    // Starts with 4 by 5 empty cells, no row header, no editing and no selection.
    setModel(m_cells);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The columns always fit the width, and rows beyond the height are only hinted at.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setDefaultRowHeight(18);
    InitDesignControl(owner);
    FitColumnsToWidth();
}

int TdbStringGrid::ColCount() const { return m_cells->columnCount(); }

void TdbStringGrid::setColCount(int count)
{
    m_cells->setColumnCount(std::max(1, count));
    FitColumnsToWidth();
}

// Counts the header row as well: the model's 4 rows plus 1 give 5.
int TdbStringGrid::RowCount() const { return m_cells->rowCount() + 1; }

void TdbStringGrid::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    // Every row and the column header are `height` high. A minimum section size of 1 lets small
    // heights take effect instead of stopping at the header's usual minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

int TdbStringGrid::ClientWidth() const { return viewport()->width(); }

void TdbStringGrid::FitColumnsToWidth()
{
    // Each column is the viewport width divided by the column count, less one pixel. For example,
    // a viewport 300 wide with 5 columns gives columns 59 wide. A result below 0 from a tiny
    // viewport is used as 0. setColCount keeps the count at least 1.
    m_defaultColWidth = ClientWidth() / ColCount() - 1;
    QHeaderView *header = horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setDefaultSectionSize(std::max(0, m_defaultColWidth));
    for (int column = 0; column < ColCount(); ++column)
        header->resizeSection(column, std::max(0, m_defaultColWidth));
}

void TdbStringGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Recomputed after every resize, so the columns keep filling the width.
    FitColumnsToWidth();
}

TdbLabel::TdbLabel(TAForm &owner, QWidget *parent)
    : QLabel(parent), TDesignControl(TControlClass::TdbLabel, this)
{
    InitDesignControl(owner);
    setCaption(objectName());
}

void TdbLabel::setCaption(const QString &caption)
{
    setText(caption);
    // adjustSize makes the label as large as its text, so both width and height follow each new
    // caption.
    adjustSize();
}

QString TdbLabel::DerivedGeometryKey() const
{
    // The caption is part of the key because the shown size follows the text. Changing the caption
    // makes StoredGeometry write the shown size instead of the stored one.
    return TDesignControl::DerivedGeometryKey() + QLatin1Char(' ') + text();
}

TdbPanel::TdbPanel(TAForm &owner, QWidget *parent)
    : QFrame(parent), TDesignControl(TControlClass::TdbPanel, this)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    InitDesignControl(owner);
    // Background filling is on, so setColor with the initial Color paints the panel at once.
    setColor(Color);
}

void TdbPanel::setColor(int color)
{
    Color = color;
    platform::setBackgroundColor(this, color);
}

TdbGroupBox::TdbGroupBox(TAForm &owner, QWidget *parent)
    : QGroupBox(parent), TDesignControl(TControlClass::TdbGroupBox, this)
{
    InitDesignControl(owner);
    setTitle(objectName());
}

TdbPageControl::TdbPageControl(TAForm &owner, QWidget *parent)
    : QTabWidget(parent), TDesignControl(TControlClass::TdbPageControl, this)
{
    InitDesignControl(owner);
}

formats::TTabPosition TdbPageControl::StoredTabPosition() const
{
    switch (tabPosition()) {
    case QTabWidget::South: return formats::TTabPosition::tpBottom;
    case QTabWidget::West: return formats::TTabPosition::tpLeft;
    case QTabWidget::East: return formats::TTabPosition::tpRight;
    case QTabWidget::North: break;
    }
    // North and any value not listed come back as tpTop.
    return formats::TTabPosition::tpTop;
}

void TdbPageControl::setStoredTabPosition(formats::TTabPosition position)
{
    switch (position) {
    case formats::TTabPosition::tpTop: setTabPosition(QTabWidget::North); break;
    case formats::TTabPosition::tpBottom: setTabPosition(QTabWidget::South); break;
    case formats::TTabPosition::tpLeft: setTabPosition(QTabWidget::West); break;
    case formats::TTabPosition::tpRight: setTabPosition(QTabWidget::East); break;
    }
}

TdbTabSheet *TdbPageControl::ActivePage() const
{
    // Null when there is no current page or it is not a TdbTabSheet.
    return dynamic_cast<TdbTabSheet *>(currentWidget());
}

QList<TdbTabSheet *> TdbPageControl::Pages() const
{
    QList<TdbTabSheet *> pages;
    for (int index = 0; index < count(); ++index)
        if (auto *page = dynamic_cast<TdbTabSheet *>(widget(index)))
            pages.append(page);
    return pages;
}

QRect TdbPageControl::PageRect() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    // The size the style gives the page area for the current tabs and size, placed at 0,0. This is
    // what a tab sheet in this control reports through DerivedGeometry.
    return QRect(QPoint(0, 0),
                 style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).size());
}

// Pastes onto a page control go into its shown page, or nowhere when it has none.
QWidget *TdbPageControl::DesignPasteTarget() const { return ActivePage(); }

void TdbPageControl::DesignOwnMouseDown(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::LeftButton)
        return;
    // The click point is mapped into the tab bar. tabAt gives -1 away from the tabs, and then the
    // current page stays.
    const QPoint onBar = tabBar()->mapFrom(this, pos);
    const int index = tabBar()->tabAt(onBar);
    if (index >= 0)
        setCurrentIndex(index);
}

TdbTabSheet::TdbTabSheet(TAForm &owner, QWidget *parent)
    : QWidget(parent), TDesignControl(TControlClass::TdbTabSheet, this)
{
    InitDesignControl(owner);
    // A sheet made by AddTabSheet has no page control yet, so here only m_caption changes.
    // AddTabSheet sets the caption again after addTab.
    setCaption(objectName());
}

void TdbTabSheet::setCaption(const QString &caption)
{
    // The caption is kept apart from the tab text, so it survives while the sheet is in no page
    // control.
    m_caption = caption;
    if (TdbPageControl *pageControl = PageControlOf(this))
        pageControl->setTabText(pageControl->indexOf(this), caption);
}

int TdbTabSheet::PageIndex() const
{
    const TdbPageControl *pageControl = PageControlOf(this);
    return pageControl ? pageControl->indexOf(const_cast<TdbTabSheet *>(this)) : -1;
}

void TdbTabSheet::setPageIndex(int index)
{
    TdbPageControl *pageControl = PageControlOf(this);
    if (!pageControl)
        return;
    const int from = pageControl->indexOf(this);
    // The index is clamped to the pages present, so 9 among three pages becomes 2. QTabWidget
    // moves the page in its stack along with the tab, so PageIndex reads the new place.
    const int to = std::clamp(index, 0, pageControl->count() - 1);
    if (from >= 0 && from != to)
        pageControl->tabBar()->moveTab(from, to);
}

QRect TdbTabSheet::DerivedGeometry() const
{
    const TdbPageControl *pageControl = PageControlOf(this);
    // A sheet in a page control reports that control's page area rather than its own geometry. All
    // four sides are therefore listed as unread for this class further down.
    return pageControl ? pageControl->PageRect() : geometry();
}

// A page's area follows its page control's size, tabs and font.
QString TdbTabSheet::DerivedGeometryKey() const
{
    const TdbPageControl *pageControl = PageControlOf(this);
    if (!pageControl)
        return TDesignControl::DerivedGeometryKey();
    // For example, a page control 289 by 193 with its tabs on top (North is 0) gives "289,193 0"
    // followed by the font.
    return QStringLiteral("%1,%2 %3 %4")
        .arg(pageControl->width())
        .arg(pageControl->height())
        .arg(int(pageControl->tabPosition()))
        .arg(pageControl->font().toString());
}

TdbTabSheet *AddTabSheet(TdbPageControl &pageControl, TAForm &owner, const QString &caption)
{
    // Made without a parent so that addTab adopts it. InitDesignControl names it first, and the
    // caption is set again after addTab because only then does PageControlOf find the control.
    auto *page = new TdbTabSheet(owner, nullptr);
    pageControl.addTab(page, caption);
    page->setCaption(caption);
    return page;
}

TdbPageControl *PageControlOf(const TdbTabSheet *page)
{
    // The tab widget keeps its pages in a stack of its own.
    QWidget *stack = page ? page->parentWidget() : nullptr;
    // A QTabWidget keeps its pages in an internal QStackedWidget, and the page control is that
    // stack's parent. A sheet in no tab widget, or in one that is not a TdbPageControl, gives
    // null.
    return stack && qobject_cast<QStackedWidget *>(stack)
               ? dynamic_cast<TdbPageControl *>(stack->parentWidget())
               : nullptr;
}

// ---- Pictures --------------------------------------------------------------------------------

TDesignImage::TDesignImage(TControlClass id, QWidget *parent)
    : TImage(parent), TDesignControl(id, this)
{
}

void TDesignImage::DrawPlaceholder(const QColor &fill)
{
    // A dotted frame the size the image is now, filled with `fill`. The subclasses redraw it after
    // each resize.
    setPicture({DottedFramePicture(size(), fill), {}});
}

TdbImage::TdbImage(TAForm &owner, QWidget *parent) : TDesignImage(TControlClass::TdbImage, parent)
{
    InitDesignControl(owner);
    // Only the placeholder's dotted frame shows on the form. Set once: a resize redraws the
    // placeholder but keeps the Transparent the user chose or the forms file stored.
    setTransparent(true);
    DrawImagePlaceholder();
}

void TdbImage::LoadPicture(const QString &FileName)
{
    // A missing file, or a suffix for which PictureFormat gives no format, leaves the picture as
    // it was. A file that cannot be opened passes empty bytes to ReadPicture.
    if (!QFileInfo::exists(FileName))
        return;
    const QByteArray format = PictureFormat(QFileInfo(FileName).suffix());
    if (format.isEmpty())
        return;
    QFile file(FileName);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    setPicture(ReadPicture(bytes, format, FileName));
}

void TdbImage::DrawImagePlaceholder()
{
    // Nothing is drawn while the widget has no area or while a picture file name is set, so a
    // loaded picture is not painted over.
    if (width() < 1 || height() < 1 || !dbFileName.isEmpty())
        return;
    DrawPlaceholder(QColor(0x80, 0x80, 0x80));
}

void TdbImage::resizeEvent(QResizeEvent *event)
{
    TDesignImage::resizeEvent(event);
    DrawImagePlaceholder();
}

TdbImageDataBase::TdbImageDataBase(TAForm &owner, QWidget *parent)
    : TDesignImage(TControlClass::TdbImageDataBase, parent)
{
    // The database image centres its picture, and its placeholder takes the button face colour.
    setCenter(true);
    InitDesignControl(owner);
    DrawDbImagePlaceholder();
}

void TdbImageDataBase::DrawDbImagePlaceholder()
{
    if (width() < 1 || height() < 1)
        return;
    DrawPlaceholder(platform::colorFromTColor(formats::clBtnFace));
}

void TdbImageDataBase::resizeEvent(QResizeEvent *event)
{
    TDesignImage::resizeEvent(event);
    DrawDbImagePlaceholder();
}

// Two actions inside the line edit, a folder on the leading side and a down arrow on the trailing
// side. They start with style icons, which setImages can replace.
TdbFileToDatabase::TdbFileToDatabase(TAForm &owner, QWidget *parent)
    : QLineEdit(parent), TDesignControl(TControlClass::TdbFileToDatabase, this),
      m_left(addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::LeadingPosition)),
      m_right(addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition))
{
    setReadOnly(true);
    InitDesignControl(owner);
    takeFontHeight(this);
}

void TdbFileToDatabase::setColor(int color)
{
    Color = color;
    platform::setBackgroundColor(this, color);
}

void TdbFileToDatabase::setImages(const TImageList *images)
{
    if (!images)
        return;
    // Images 4 and 0 of the list. With a null list the style icons stay.
    m_left->setIcon(QIcon(images->image(4)));
    m_right->setIcon(QIcon(images->image(0)));
}

// ---- The stored attributes of every class ----------------------------------------------------

namespace {

TStoredBinding binding(const char *attribute, const char *row)
{
    TStoredBinding b;
    b.attribute = QLatin1String(attribute);
    // The file attribute's name, and the inspector row it feeds. An empty row means no inspector
    // row, and StoredBindingOfRow then never finds the binding.
    b.row = QLatin1String(row);
    return b;
}

TStoredClass stored(QList<TStoredBinding> bindings, int unreadSides = 0,
                    std::function<void(QWidget &, const TStoredReading &)> afterRead = {})
{
    TStoredClass c;
    c.bindings = std::move(bindings);
    c.unreadSides = unreadSides;
    // afterRead runs with the reading's context once a control's attributes have been read.
    // unreadSides holds the sd flags of geometry sides the class does not take from the file.
    c.afterRead = std::move(afterRead);
    return c;
}

// A text member of the class.
template <typename T> TStoredBinding textOf(const char *attribute, const char *row, QString T::*m)
{
    TStoredBinding b = binding(attribute, row);
    // The widget is cast to T without a check. Each binding sits only in its own class's list in
    // StoredClassOf, which ties it to widgets of that class.
    b.text = [m](const QWidget &w) { return static_cast<const T &>(w).*m; };
    b.setText = [m](QWidget &w, const QString &v) { static_cast<T &>(w).*m = v; };
    return b;
}

// A text the class keeps behind a getter and a setter.
template <typename T, typename G, typename S>
TStoredBinding textBy(const char *attribute, const char *row, G get, S set)
{
    TStoredBinding b = binding(attribute, row);
    b.text = [get](const QWidget &w) { return QString(get(static_cast<const T &>(w))); };
    b.setText = [set](QWidget &w, const QString &v) { set(static_cast<T &>(w), v); };
    return b;
}

// An integer, Boolean or enumeration member of the class.
template <typename T, typename V>
TStoredBinding valueOf(const char *attribute, const char *row, V T::*m)
{
    TStoredBinding b = binding(attribute, row);
    b.value = [m](const QWidget &w) { return int(static_cast<const T &>(w).*m); };
    // Values travel as int, a bool as 0 or 1 and an enumeration as its underlying value. On
    // reading, any nonzero int means true.
    b.setValue = [m](QWidget &w, int v) {
        if constexpr (std::is_same_v<V, bool>)
            static_cast<T &>(w).*m = v != 0;
        else
            static_cast<T &>(w).*m = static_cast<V>(v);
    };
    return b;
}

// An integer, Boolean or enumeration the class keeps behind a getter and a setter; the setter
// is given the value as the getter's type.
template <typename T, typename G, typename S>
TStoredBinding valueBy(const char *attribute, const char *row, G get, S set)
{
    using V = std::decay_t<decltype(get(std::declval<const T &>()))>;
    // V is the getter's result type without reference or const, so the setter gets a bool or the
    // enumeration itself and not the raw int.
    TStoredBinding b = binding(attribute, row);
    b.value = [get](const QWidget &w) { return int(get(static_cast<const T &>(w))); };
    b.setValue = [set](QWidget &w, int v) {
        if constexpr (std::is_same_v<V, bool>)
            set(static_cast<T &>(w), v != 0);
        else
            set(static_cast<T &>(w), static_cast<V>(v));
    };
    return b;
}

// "Color" of the classes that keep it in Color and paint it through setColor.
template <typename T> TStoredBinding colorOf()
{
    // The row is empty, so this binding is found by its attribute name only.
    return valueBy<T>(
        "Color", "", [](const T &c) { return c.Color; },
        [](T &c, int color) { c.setColor(color); });
}

// "Proportional", "Stretch" and "Transparent" of a picture.
QList<TStoredBinding> pictureBindings()
{
    using I = TDesignImage;
    return {valueBy<I>(
                "Proportional", "Proportional", [](const I &i) { return i.Proportional(); },
                [](I &i, bool v) { i.setProportional(v); }),
            valueBy<I>(
                "Stretch", "Stretch", [](const I &i) { return i.Stretch(); },
                [](I &i, bool v) { i.setStretch(v); }),
            valueBy<I>(
                "Transparent", "Transparent", [](const I &i) { return i.Transparent(); },
                [](I &i, bool v) { i.setTransparent(v); })};
}

TStoredBinding readAfterSiblings(TStoredBinding binding)
{
    // Marks the binding to be applied only after the control's siblings exist. For example,
    // PageIndex 2 applied to the first of three pages while it is alone would clamp to 0.
    binding.readAfterSiblings = true;
    return binding;
}

} // namespace

const TStoredClass &StoredClassOf(TControlClass id)
{
    using C = TControlClass;
    using S = TDesignControl;
    // In the order of formats::controlClasses() and, per class, of its class attributes.
    static const QList<TStoredClass> classes = [] {
        // One slot per class, filled below by the class's index. The order follows
        // formats::controlClasses().
        QList<TStoredClass> all(formats::controlClassCount);
        using B = TdbButton;
        all[int(C::TdbButton)] =
            stored({textBy<B>(
                        "Caption", "", [](const B &b) { return b.text(); },
                        [](B &b, const QString &v) { b.setText(v); }),
                    valueOf("dbActionType", "", &B::dbActionType),
                    valueOf("dbReportOpenIn", "", &B::dbReportOpenIn),
                    textOf("dbListControls", "", &B::dbListControls),
                    textOf("dbListFields", "", &B::dbListFields),
                    textOf("dbListFieldsNames", "", &B::dbListFieldsNames),
                    textOf("dbResultControl", "", &B::dbResultControl),
                    textOf("dbGeneralTable", "", &B::dbGeneralTable),
                    textOf("dbFormName", "", &B::dbFormName), textOf("dbSQL", "", &B::dbSQL),
                    textOf("dbReportFile", "", &B::dbReportFile),
                    textOf("dbSortField", "", &B::dbSortField),
                    textBy<B>(
                        "dbIconName", "Icon", [](const B &b) { return b.dbIconName(); },
                        [](B &b, const QString &v) { b.ApplyIconName(v); }),
                    valueOf("dbConfirmDelete", "", &B::dbConfirmDelete),
                    valueOf("dbSortAsc", "", &B::dbSortAsc)},
                   0, [](QWidget &w, const TStoredReading &r) {
                       // After reading, the button gets the icon list from the reading, so the
                       // image index chosen through dbIconName shows from those icons.
                       static_cast<B &>(w).setImageList(&r.buttonIcons);
                   });
        using E = TdbEdit;
        all[int(C::TdbEdit)] = stored(
            {valueOf("ReadOnly", "ReadOnly", &E::ReadOnly),
             textOf("dbTable", "TableName", &E::dbTable),
             textOf("dbField", "FieldName", &E::dbField), colorOf<E>(),
             textBy<E>(
                 "dbDefaultValue", "DefaultValue", [](const E &e) { return e.dbDefaultValue; },
                 [](E &e, const QString &v) {
                     e.dbDefaultValue = v;
                     // The default value is also shown in the box, so the form shows how the field
                     // starts. The memo below does the same.
                     e.setText(v);
                 }),
             textOf("dbEditMask", "EditMask", &E::dbEditMask),
             textOf("dbFilter", "Filter", &E::dbFilter)});
        using EC = TdbEditCount;
        all[int(C::TdbEditCount)] =
            stored({valueOf("ReadOnly", "ReadOnly", &EC::ReadOnly),
                    textOf("dbTable", "TableName", &EC::dbTable),
                    valueOf("dbBeginValue", "", &EC::dbBeginValue), colorOf<EC>()},
                   0, [](QWidget &w, const TStoredReading &) { static_cast<EC &>(w).clear(); });
        using M = TdbMemo;
        all[int(C::TdbMemo)] = stored(
            {valueOf("ReadOnly", "ReadOnly", &M::ReadOnly),
             textOf("dbTable", "TableName", &M::dbTable),
             textOf("dbField", "FieldName", &M::dbField), colorOf<M>(),
             textBy<M>(
                 "dbDefaultValue", "DefaultValue", [](const M &m) { return m.dbDefaultValue; },
                 [](M &m, const QString &v) {
                     m.dbDefaultValue = v;
                     m.setPlainText(v);
                 })});
        using CB = TdbComboBox;
        all[int(C::TdbComboBox)] =
            stored({textOf("dbTable", "TableName", &CB::dbTable),
                    textOf("dbField", "FieldName", &CB::dbField),
                    valueOf("dbDefaultID", "DefaultIndex", &CB::dbDefaultID),
                    valueOf("DropDownCount", "DropDownCount", &CB::DropDownCount),
                    valueOf("dbSort", "Sort", &CB::dbSort)});
        using CK = TdbCheckBox;
        all[int(C::TdbCheckBox)] =
            stored({textOf("dbTable", "TableName", &CK::dbTable),
                    textOf("dbField", "FieldName", &CK::dbField),
                    textBy<CK>(
                        "Caption", "", [](const CK &c) { return c.text(); },
                        [](CK &c, const QString &v) { c.setText(v); }),
                    valueBy<CK>(
                        "AllowGrayed", "AllowGrayed", [](const CK &c) { return c.AllowGrayed(); },
                        [](CK &c, bool v) { c.setAllowGrayed(v); }),
                    // The box shows the state it starts with.
                    valueBy<CK>(
                        "dbDefaultState", "", [](const CK &c) { return c.dbDefaultState; },
                        [](CK &c, formats::TCheckBoxState v) {
                            c.dbDefaultState = v;
                            // Setting the default state also sets the box, and a design click puts
                            // this state back.
                            c.setState(v);
                        })});
        using P = TdbDateTimePicker;
        all[int(C::TdbDateTimePicker)] =
            stored({textOf("dbTable", "TableName", &P::dbTable),
                    textOf("dbField", "FieldName", &P::dbField),
                    textOf("dbCalendarControl", "Calendar", &P::dbCalendarControl),
                    // The check box shows the default.
                    valueBy<P>(
                        "dbDefaultChecked", "DefaultChecked",
                        [](const P &p) { return p.dbDefaultChecked; },
                        [](P &p, bool v) {
                            p.dbDefaultChecked = v;
                            p.setChecked(v);
                        }),
                    valueBy<P>(
                        "DateFormat", "DateFormat", [](const P &p) { return p.DateFormat(); },
                        [](P &p, formats::TDTDateFormat v) { p.setDateFormat(v); }),
                    textOf("dbFilter", "Filter", &P::dbFilter),
                    textBy<P>(
                        "Format", "Format", [](const P &p) { return p.Format(); },
                        [](P &p, const QString &v) { p.setFormat(v); }),
                    valueBy<P>(
                        "Kind", "Kind", [](const P &p) { return p.Kind(); },
                        [](P &p, formats::TDateTimeKind v) { p.setKind(v); })});
        using MC = TdbMonthCalendar;
        all[int(C::TdbMonthCalendar)] = stored({textOf("dbTable", "TableName", &MC::dbTable),
                                                textOf("dbField", "FieldName", &MC::dbField),
                                                textOf("dbFilter", "Filter", &MC::dbFilter)});
        using G = TdbStringGrid;
        all[int(C::TdbStringGrid)] = stored(
            {valueBy<G>(
                 "DefaultRowHeight", "DefaultRowHeight",
                 [](const G &g) { return g.DefaultRowHeight(); },
                 [](G &g, int v) { g.setDefaultRowHeight(v); }),
             valueOf("DrawingStyle", "DrawingStyle", &G::DrawingStyle),
             textOf("dbGeneralTable", "", &G::dbGeneralTable),
             textOf("dbListFields", "", &G::dbListFields),
             textOf("dbListFieldsNames", "", &G::dbListFieldsNames),
             valueOf("dbAutoExecute", "", &G::dbAutoExecute),
             textOf("dbSortField", "", &G::dbSortField), valueOf("dbSortAsc", "", &G::dbSortAsc)});
        using L = TdbLabel;
        all[int(C::TdbLabel)] = stored(
            {textBy<L>(
                "Caption", "", [](const L &l) { return l.Caption(); },
                [](L &l, const QString &v) { l.setCaption(v); })},
            S::sdWidth,
            // The width follows the caption and font; the stored height stays, so that a
            // project opened and saved again keeps its labels as they were.
            [](QWidget &w, const TStoredReading &) { w.resize(w.sizeHint().width(), w.height()); });
        using GB = TdbGroupBox;
        all[int(C::TdbGroupBox)] = stored({textBy<GB>(
            "Caption", "", [](const GB &g) { return g.title(); },
            [](GB &g, const QString &v) { g.setTitle(v); })});
        all[int(C::TdbPanel)] = stored({colorOf<TdbPanel>()});
        using PC = TdbPageControl;
        all[int(C::TdbPageControl)] = stored(
            {valueOf("Style", "Style", &PC::Style),
             valueBy<PC>(
                 "TabPosition", "TabPosition", [](const PC &p) { return p.StoredTabPosition(); },
                 [](PC &p, formats::TTabPosition v) { p.setStoredTabPosition(v); })});
        using T = TdbTabSheet;
        // All four geometry sides are unread, because a page's area follows its page control.
        // PageIndex waits for the sibling pages.
        all[int(C::TdbTabSheet)] =
            stored({textBy<T>(
                        "Caption", "", [](const T &t) { return t.Caption(); },
                        [](T &t, const QString &v) { t.setCaption(v); }),
                    readAfterSiblings(valueBy<T>(
                        "PageIndex", "PageIndex", [](const T &t) { return t.PageIndex(); },
                        [](T &t, int v) { t.setPageIndex(v); }))},
                   S::sdLeft | S::sdTop | S::sdWidth | S::sdHeight);
        using I = TdbImage;
        all[int(C::TdbImage)] =
            stored(QList<TStoredBinding>{textOf("dbFileName", "Picture", &I::dbFileName)} +
                       pictureBindings(),
                   0, [](QWidget &w, const TStoredReading &r) {
                       auto &image = static_cast<I &>(w);
                       // An empty file name leaves the placeholder.
                       if (image.dbFileName.isEmpty())
                           return;
                       // A name without a drive is the project folder's; a picture that cannot be
                       // read leaves the placeholder, its name kept.
                       const QString &name = image.dbFileName;
                       // The project folder is put in front of the name without adding a
                       // separator. A name containing ":\" or absolute on this platform is used as
                       // it stands.
                       const QString file =
                           name.contains(QLatin1String(":\\")) || QDir::isAbsolutePath(name)
                               ? name
                               : r.projectFolder + name;
                       if (QFileInfo(file).isFile()) {
                           // A platform::Error from loading is caught and dropped, so an
                           // unreadable picture does not stop the form from opening.
                           try {
                               image.LoadPicture(file);
                           } catch (const platform::Error &) {
                           }
                       }
                   });
        using ID = TdbImageDataBase;
        all[int(C::TdbImageDataBase)] =
            stored(QList<TStoredBinding>{textOf("dbTable", "TableName", &ID::dbTable),
                                         textOf("dbField", "FieldName", &ID::dbField)} +
                   pictureBindings());
        using F = TdbFileToDatabase;
        // The height is unread, and the text is cleared after reading.
        all[int(C::TdbFileToDatabase)] = stored(
            {textOf("dbTable", "TableName", &F::dbTable),
             textOf("dbField", "FieldName", &F::dbField), colorOf<F>()},
            S::sdHeight, [](QWidget &w, const TStoredReading &) { static_cast<F &>(w).clear(); });
        return all;
    }();
    return classes.at(qsizetype(id));
}

const TStoredBinding *FindStoredBinding(TControlClass id, QLatin1String attribute)
{
    // The first binding of the class with this attribute name, or null when the class does not
    // store it.
    for (const TStoredBinding &binding : StoredClassOf(id).bindings)
        if (binding.attribute == attribute)
            return &binding;
    return nullptr;
}

const TStoredBinding *StoredBindingOfRow(TControlClass id, const QString &row)
{
    // Bindings with an empty row never match, even when an empty row is asked for.
    for (const TStoredBinding &binding : StoredClassOf(id).bindings)
        if (!binding.row.isEmpty() && binding.row == row)
            return &binding;
    return nullptr;
}

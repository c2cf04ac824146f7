/*
 * Connects the property grid (m_inspector) and the structure tree (m_tree) to the forms and
 * controls on the design pages. InspectorControl chooses the object shown. RowsOf turns that
 * object into rows: rowFrame decides how each row is edited, and controlValue or the form's own
 * fields supply its text. Edits come back through InspectorValidate, which applies them with
 * ApplyFormValue or ApplyValue, marks the project changed and reads the rows again; button rows
 * open dialogs through InspectorEditButtonClick. RefreshStructureTree mirrors the active form's
 * nesting of controls, updates rows in place when the same form is shown again, and keeps the
 * tree's selection on m_fields.CurrentCtrlInspector.
 */
#include "designer/inspector/uInspector.h"

#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/editors/frm_Anchors.h"
#include "designer/editors/frm_MaskEditor.h"
#include "designer/editors/frm_Paste.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "formats/ButtonActions.h"
#include "formats/ComponentName.h"
#include "platform/Colors.h"
#include "platform/Components.h"
#include "platform/Host.h"

#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QSet>
#include <QVarLengthArray>
#include <QStyle>
#include <QTreeWidget>

using designer::Lang;
using formats::TControlClass;

namespace {

// True and False are the texts of every boolean row; booleanItems lists False first, so a boolean
// pick list reads False, True.
const QString True = QStringLiteral("True");
const QString False = QStringLiteral("False");
const QStringList booleanItems{False, True};

QString boolText(bool value) { return value ? True : False; }

// Any state other than checked or grayed shows as False.
QString checkStateText(formats::TCheckBoxState state)
{
    switch (state) {
    case formats::TCheckBoxState::cbChecked:
        return True;
    case formats::TCheckBoxState::cbGrayed:
        return QStringLiteral("Grayed");
    default:
        return False;
    }
}

// Lists the set sides in the fixed order Left, Top, Right, Bottom: left and bottom give
// "[Left,Bottom]", and no side gives "[]". ShowAnchorsDialog compares these texts to tell whether
// anything changed.
QString anchorsText(const formats::TAnchors &anchors)
{
    QStringList sides;
    if (anchors.left)
        sides << QStringLiteral("Left");
    if (anchors.top)
        sides << QStringLiteral("Top");
    if (anchors.right)
        sides << QStringLiteral("Right");
    if (anchors.bottom)
        sides << QStringLiteral("Bottom");
    return QLatin1Char('[') + sides.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The placeholder text of rows edited through a dialog: the language's Settings word in brackets.
QString settingsMarker() { return QLatin1Char('[') + Lang.Settings + QLatin1Char(']'); }

// Packs red into the low byte, green into the next and blue into the third. For example, red 255,
// green 128 and blue 0 give 255 + 32768 = 33023. ShowColorDialog compares a stored colour with the
// chosen one in this form.
int tColorOf(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// How a row is edited: its style, whether it may be typed into, its fixed items.
TInspectorRow rowFrame(const QString &name, TControlClass *cls)
{
    using S = TEditStyle;
    // Typed rows keep TInspectorRow's default style and writability, with only the name set.
    static const QStringList typed{
        QStringLiteral("Name"),          QStringLiteral("Left"),
        QStringLiteral("Top"),           QStringLiteral("Height"),
        QStringLiteral("Width"),         QStringLiteral("Caption"),
        QStringLiteral("DefaultValue"),  QStringLiteral("DropDownCount"),
        QStringLiteral("DefaultIndex"),  QStringLiteral("Format"),
        QStringLiteral("DefaultRowHeight"), QStringLiteral("PageIndex"),
        QStringLiteral("TabOrder")};
    // Rows edited through a dialog behind an ellipsis button; the grid cell itself is read-only.
    static const QStringList buttons{
        QStringLiteral("Color"),    QStringLiteral("Font"),     QStringLiteral("Action"),
        QStringLiteral("EditMask"), QStringLiteral("Settings"), QStringLiteral("Picture"),
        QStringLiteral("Anchors")};
    // Pick lists filled when they open (see InspectorGetPickList); they remain typeable.
    static const QStringList lists{QStringLiteral("TableName"), QStringLiteral("FieldName"),
                                   QStringLiteral("Calendar")};
    // Boolean rows offer only False and True.
    static const QStringList booleans{
        QStringLiteral("Sizeable"),    QStringLiteral("ReadOnly"),
        QStringLiteral("Sort"),        QStringLiteral("AllowGrayed"),
        QStringLiteral("DefaultChecked"), QStringLiteral("WeekNumbers"),
        QStringLiteral("Proportional"), QStringLiteral("Stretch"),
        QStringLiteral("Transparent"), QStringLiteral("TabStop")};
    // Rows with fixed items. A name found in none of the lists ends up as a read-only pick list
    // with no items, since value() returns an empty list.
    static const QHash<QString, QStringList> fixedItems{
        {QStringLiteral("Icon"),
         {QStringLiteral("none"), QStringLiteral("New"), QStringLiteral("Edit"),
          QStringLiteral("Delete"), QStringLiteral("OK"), QStringLiteral("Cancel"),
          QStringLiteral("Search"), QStringLiteral("Printer"), QStringLiteral("Report"),
          QStringLiteral("Save"), QStringLiteral("Exit"), QStringLiteral("Excel"),
          QStringLiteral("Database")}},
        {QStringLiteral("DefaultState"), {False, True, QStringLiteral("Grayed")}},
        {QStringLiteral("DateFormat"), {QStringLiteral("Short"), QStringLiteral("Long")}},
        {QStringLiteral("DateMode"), {QStringLiteral("ComboBox"), QStringLiteral("UpDown")}},
        {QStringLiteral("Kind"), {QStringLiteral("Date"), QStringLiteral("Time")}},
        {QStringLiteral("DrawingStyle"),
         {QStringLiteral("Themed"), QStringLiteral("Gradient"), QStringLiteral("Classic")}},
        {QStringLiteral("Style"),
         {QStringLiteral("Tabs"), QStringLiteral("FlatButtons"), QStringLiteral("Buttons")}},
        {QStringLiteral("TabPosition"),
         {QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Left"),
          QStringLiteral("Bottom")}},
    };

    TInspectorRow row;
    row.Name = name;
    if (typed.contains(name))
        return row;
    if (buttons.contains(name)) {
        row.EditStyle = S::esEllipsis;
        row.ReadOnly = true;
        return row;
    }
    // Every row that reaches this point edits through a pick list.
    row.EditStyle = S::esPickList;
    if (lists.contains(name))
        return row;
    // From here on, only an item of the list can be chosen.
    row.ReadOnly = true;
    if (booleans.contains(name)) {
        row.PickList = booleanItems;
    } else if (name == QLatin1String("Filter")) {
        // Six comparison operators. The removed item is the second one, "%s%", so any class other
        // than TdbEdit, and a form (null cls), gets "=", ">", ">=", "<", "<=".
        row.PickList = {QStringLiteral("="), QStringLiteral("%s%"), QStringLiteral(">"),
                        QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")};
        // Dates are not searched by a part of their text.
        if (!cls || *cls != TControlClass::TdbEdit)
            row.PickList.removeAt(1);
    } else {
        row.PickList = fixedItems.value(name);
    }
    return row;
}

// The "Caption" a form or a control of a class that stores one shows.
const TStoredBinding *captionBinding(const QWidget *object)
{
    // An object without a design class, or whose class stores no Caption, gives null; captionOf
    // then shows an empty text and setCaptionOf does nothing.
    const std::optional<TControlClass> cls = DesignClassOf(object);
    return cls ? FindStoredBinding(*cls, QLatin1String("Caption")) : nullptr;
}

QString captionOf(QWidget *object)
{
    // A form panel keeps its caption in a field of its own; other objects go through their class's
    // stored binding.
    if (auto *panel = qobject_cast<TPanelForm *>(object))
        return panel->Caption;
    const TStoredBinding *b = captionBinding(object);
    return b ? b->text(*object) : QString();
}

void setCaptionOf(QWidget *object, const QString &caption)
{
    if (auto *panel = qobject_cast<TPanelForm *>(object))
        panel->Caption = caption;
    else if (const TStoredBinding *b = captionBinding(object))
        b->setText(*object, caption);
}

// A control whose caption is its name keeps it so when renamed, as the class library does.
void renameComponent(QWidget *object, const QString &name)
{
    // The caption follows only while it still equals the name: a button named Button1 with caption
    // Button1, renamed to bSave, shows bSave, while a caption the user changed stays. The caption
    // is compared before setObjectName, so the comparison still sees the old name.
    const TDesignControl *control = DesignControlOf(object);
    const bool captionFollows =
        qobject_cast<TPanelForm *>(object) || (control && control->ClassInfo().captionFollowsName);
    if (captionFollows && captionOf(object) == object->objectName())
        setCaptionOf(object, name);
    object->setObjectName(name);
}

// The "Color" of a form, or of a control whose class stores one; none for any other object.
struct TColored {
    std::function<int()> get;
    std::function<void(int)> set;
};
std::optional<TColored> coloredOf(QWidget *object)
{
    // The accessors hold the panel, or the binding and the object, by pointer, so the result must
    // not outlive the object.
    if (auto *panel = qobject_cast<TPanelForm *>(object))
        return TColored{[panel] { return panel->Color; }, [panel](int c) { panel->setColor(c); }};
    const std::optional<TControlClass> cls = DesignClassOf(object);
    const TStoredBinding *b = cls ? FindStoredBinding(*cls, QLatin1String("Color")) : nullptr;
    if (!b)
        return std::nullopt;
    return TColored{[b, object] { return b->value(*object); },
                    [b, object](int c) { b->setValue(*object, c); }};
}

// An enumeration's value name as the inspector shows it: without the lower-case prefix.
QString shownEnumName(const QString &name)
{
    // Skips the leading lower-case letters: "tsTabs" shows as "Tabs". A name written entirely in
    // lower case shows as empty.
    qsizetype start = 0;
    while (start < name.size() && name.at(start).isLower())
        ++start;
    return name.mid(start);
}

// The row of a class attribute, shown as the inspector shows its kind: a text as it is,
// "True" or "False", a number, an enumeration's name without its prefix.
QString boundValue(const TStoredBinding &b, const formats::TAttributeInfo &a, const QWidget *o)
{
    using K = formats::TAttributeKind;
    // A text accessor takes precedence over the attribute's kind. Otherwise the stored integer is
    // shown as True or False (any non-zero value is True), as an enumeration name, or as a number;
    // a value beyond the names list shows empty.
    if (b.text)
        return b.text(*o);
    const int value = b.value(*o);
    if (a.kind == K::Boolean)
        return boolText(value != 0);
    if (a.kind == K::Enumeration && a.names)
        return shownEnumName(a.names().value(value));
    return QString::number(value);
}

// The row's text applied to a class attribute; an unreadable number keeps what there is.
void applyBound(const TStoredBinding &b, const formats::TAttributeInfo &a, QWidget *o,
                const QString &v)
{
    using K = formats::TAttributeKind;
    // Uses the same precedence as boundValue, so a text binding ignores the kind.
    if (b.setText) {
        b.setText(*o, v);
    } else if (a.kind == K::Boolean) {
        b.setValue(*o, formats::readBoolean(v));
    } else if (a.kind == K::Enumeration) {
        const QStringList names = a.names ? a.names() : QStringList();
        // Stores the index of the first name whose shown form equals the text; text matching no
        // name leaves the value unchanged.
        for (qsizetype i = 0; i < names.size(); ++i)
            if (shownEnumName(names[i]) == v) {
                b.setValue(*o, int(i));
                break;
            }
    } else {
        b.setValue(*o, formats::readInteger(v, b.value(*o)));
    }
}

// The class attribute behind an inspector row of the control's class; none for a row that is
// no stored attribute.
std::optional<std::pair<const TStoredBinding *, const formats::TAttributeInfo *>>
boundRow(TControlClass cls, const QString &row)
{
    // Both lookups must succeed: a binding whose attribute is missing from the class's attribute
    // info yields no row.
    const TStoredBinding *b = StoredBindingOfRow(cls, row);
    const formats::TAttributeInfo *a =
        b ? formats::findAttribute(formats::controlClassInfo(cls).classAttributeInfo, b->attribute)
          : nullptr;
    if (!a)
        return std::nullopt;
    return std::pair{b, a};
}

// The value text of one row of a design control.
QString controlValue(QWidget *o, TDesignControl &d, const QString &n)
{
    // Fixed rows come first, then class attributes, then rows of particular classes; the first
    // matching branch wins, and an unknown name shows empty.
    if (n == QLatin1String("Name"))
        return o->objectName();
    if (n == QLatin1String("Left"))
        return QString::number(o->x());
    if (n == QLatin1String("Top"))
        return QString::number(o->y());
    if (n == QLatin1String("Height"))
        return QString::number(o->height());
    if (n == QLatin1String("Width"))
        return QString::number(o->width());
    if (n == QLatin1String("Caption"))
        return captionOf(o);
    if (n == QLatin1String("Color") || n == QLatin1String("Settings"))
        return settingsMarker();
    // Check boxes and string grids show the literal "[Settings]" instead of the language's text.
    if (n == QLatin1String("Font"))
        return d.ControlClass() == TControlClass::TdbCheckBox
                       || d.ControlClass() == TControlClass::TdbStringGrid
                   ? QStringLiteral("[Settings]")
                   : settingsMarker();
    if (n == QLatin1String("Anchors"))
        return anchorsText(d.dbAnchors);
    if (n == QLatin1String("TabOrder"))
        return QString::number(d.TabOrder());
    if (n == QLatin1String("TabStop"))
        return boolText(d.TabStop);
    // Bound attributes are looked up before the class-specific rows below, so a binding with one
    // of those row names would be shown instead.
    if (const auto bound = boundRow(d.ControlClass(), n))
        return boundValue(*bound->first, *bound->second, o);
    if (auto *b = qobject_cast<TdbButton *>(o))
        if (n == QLatin1String("Action"))
            return QLatin1Char('[') + ActionTypeToString(b->dbActionType) + QLatin1Char(']');
    if (auto *c = qobject_cast<TdbCheckBox *>(o))
        if (n == QLatin1String("DefaultState"))
            return checkStateText(c->dbDefaultState);
    if (auto *p = qobject_cast<TdbDateTimePicker *>(o))
        if (n == QLatin1String("DateMode"))
            return p->DateMode() == TDTDateMode::dmComboBox ? QStringLiteral("ComboBox")
                                                            : QStringLiteral("UpDown");
    if (auto *c = qobject_cast<TdbMonthCalendar *>(o))
        if (n == QLatin1String("WeekNumbers"))
            return boolText(c->WeekNumbers());
    return {};
}

// The types of field a class may be bound to; empty for every type.
QStringList fieldTypesFor(const QWidget *o)
{
    // Lists type names from Lang, plus "CALCULATED" for most classes; images and files take only
    // their own type. An empty list means no filtering: InspectorGetPickList then keeps every
    // field.
    const std::optional<TControlClass> cls = DesignClassOf(o);
    if (!cls)
        return {};
    const QString calculated = QStringLiteral("CALCULATED");
    switch (*cls) {
    case TControlClass::TdbEdit:
    case TControlClass::TdbMemo:
    case TControlClass::TdbComboBox:
        return {Lang.type_TEXT, Lang.type_NUMBER, Lang.type_REAL, calculated};
    case TControlClass::TdbCheckBox:
        return {Lang.type_BOOLEAN, calculated};
    case TControlClass::TdbDateTimePicker:
        return {Lang.type_DATE_TIME, Lang.type_DATE, Lang.type_TIME, calculated};
    case TControlClass::TdbMonthCalendar:
        return {Lang.type_DATE, calculated};
    case TControlClass::TdbImageDataBase:
        return {Lang.type_IMAGE};
    case TControlClass::TdbFileToDatabase:
        return {Lang.type_FILE};
    default:
        return {};
    }
}

// A null caption is skipped. Child widgets take the caption's foreground role so that their text
// matches the new background.
void setCaptionActive(QFrame *caption, bool active)
{
    if (!caption)
        return;
    caption->setBackgroundRole(active ? QPalette::Highlight : QPalette::Button);
    caption->setForegroundRole(active ? QPalette::HighlightedText : QPalette::ButtonText);
    for (QWidget *child : caption->findChildren<QWidget *>())
        child->setForegroundRole(caption->foregroundRole());
}

} // namespace

QString ActionTypeToString(formats::TActionDbType action)
{
    // An action missing from the button action table gives an empty text; a found one gives its
    // name in the current language, looked up by its key.
    const formats::TButtonAction *row = formats::FindButtonAction(action);
    return row ? designer::LangText(Lang, QLatin1String(row->nameKey)) : QString();
}

// Keeps references to the grid, the tree and the pages, so all three must outlive this object. The
// owner is the QObject parent and the parent of its message boxes and dialogs.
TObjectInspector::TObjectInspector(TInspectorGrid &inspector, QTreeWidget &tree,
                                   TDesignPages &pages, TInspectorFields fields, QWidget *owner)
    : QObject(owner), m_inspector(inspector), m_tree(tree), m_pages(pages), m_fields(fields),
      m_owner(owner)
{
}

// ---- Rows --------------------------------------------------------------------------------------

const QStringList &TObjectInspector::RowsOfForm()
{
    // A form's rows, in the order the grid shows them; NameColumnWidth measures these names too.
    static const QStringList names{QStringLiteral("Caption"), QStringLiteral("Name"),
                                   QStringLiteral("Color"),   QStringLiteral("Sizeable"),
                                   QStringLiteral("Height"),  QStringLiteral("Width")};
    return names;
}

QList<TInspectorRow> TObjectInspector::RowsOf(QWidget *object)
{
    QList<TInspectorRow> rows;
    // A form panel is handled entirely here and needs no design control.
    if (auto *panel = qobject_cast<TPanelForm *>(object)) {
        for (const QString &name : RowsOfForm()) {
            TInspectorRow row = rowFrame(name, nullptr);
            if (name == QLatin1String("Caption"))
                row.Value = panel->Caption;
            else if (name == QLatin1String("Name"))
                row.Value = panel->objectName();
            else if (name == QLatin1String("Color"))
                row.Value = settingsMarker();
            else if (name == QLatin1String("Sizeable"))
                row.Value = boolText(panel->Sizeable);
            else if (name == QLatin1String("Height"))
                row.Value = QString::number(panel->height());
            else
                row.Value = QString::number(panel->width());
            rows.append(row);
        }
        return rows;
    }
    TDesignControl *control = DesignControlOf(object);
    // An object that is neither a form nor a design control, null included, gives no rows.
    if (!control)
        return rows;
    // A copy, so rowFrame can be given its address.
    TControlClass cls = control->ControlClass();
    // The stored default follows the state the picker's check box was left in.
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(object))
        picker->dbDefaultChecked = picker->Checked();
    // The class's inspectorRows decide both which rows appear and in what order.
    for (const QString &name : control->ClassInfo().inspectorRows) {
        TInspectorRow row = rowFrame(name, &cls);
        row.Value = controlValue(object, *control, name);
        rows.append(row);
    }
    return rows;
}

void TObjectInspector::InspectorControl(QWidget *object)
{
    if (m_fields.CurrentCtrlInspector) {
        // The previous object's connection and filter are removed first, so an object no longer
        // shown neither updates the rows nor clears them when it is deleted.
        disconnect(m_fields.CurrentCtrlInspector, &QObject::destroyed, this, nullptr);
        m_fields.CurrentCtrlInspector->removeEventFilter(this);
    }
    m_fields.CurrentCtrlInspector = object;
    // A null object gives no rows, which empties the grid.
    m_inspector.SetRows(RowsOf(object));
    // A drag or a resize on the surface moves it behind the rows' back.
    if (object)
        object->installEventFilter(this);
    // The rows of a deleted control go with it, once its deletion is over.
    if (object)
        connect(
            object, &QObject::destroyed, this,
            [this] {
                // Queued, this check runs only after the deletion is over; the rows are cleared
                // only if no object is shown by then.
                if (!m_fields.CurrentCtrlInspector)
                    ClearInspector();
            },
            Qt::QueuedConnection);
}

void TObjectInspector::RefreshValues()
{
    const QList<TInspectorRow> rows = RowsOf(m_fields.CurrentCtrlInspector);
    const QList<TInspectorRow> shown = m_inspector.Rows();
    // The grid is rebuilt when the row names differ in count or order. Otherwise only changed
    // values are written, e.g. just Left and Top after a move.
    bool sameRows = rows.size() == shown.size();
    for (qsizetype i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows.at(i).Name == shown.at(i).Name;
    if (!sameRows) {
        m_inspector.SetRows(rows);
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).Value != shown.at(i).Value)
            m_inspector.SetValue(rows.at(i).Name, rows.at(i).Value);
}

bool TObjectInspector::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves and resizes of the shown object update rows; the filter never consumes an event.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && watched == m_fields.CurrentCtrlInspector)
        RefreshBounds();
    return QObject::eventFilter(watched, event);
}

void TObjectInspector::RefreshBounds()
{
    QWidget *object = m_fields.CurrentCtrlInspector;
    // Only called from eventFilter with the shown object as the watched one, so the object is not
    // null here.
    const std::pair<QString, int> bounds[] = {{QStringLiteral("Left"), object->x()},
                                              {QStringLiteral("Top"), object->y()},
                                              {QStringLiteral("Height"), object->height()},
                                              {QStringLiteral("Width"), object->width()}};
    for (const auto &[name, value] : bounds) {
        const QString text = QString::number(value);
        // Rows the object lacks are skipped: a form has no Left or Top row. Rows already showing
        // the right text are left alone.
        if (m_inspector.FindRow(name) >= 0 && m_inspector.Value(name) != text)
            m_inspector.SetValue(name, text);
    }
}

void TObjectInspector::ClearInspector() { m_inspector.Clear(); }

int TObjectInspector::NameColumnWidth() const
{
    // Every row name of every class and of the form, whichever object is shown, so that the
    // column does not jump from one object to the next.
    QStringList names = RowsOfForm();
    // Measures the rows of every class, not only those of the object shown.
    for (const TDesignClassInfo &info : designClasses())
        names += info.inspectorRows;
    const QFontMetrics metrics(m_inspector.font());
    int widest = 0;
    for (const QString &name : names)
        widest = qMax(widest, metrics.horizontalAdvance(name));
    // The cell's own margins on both sides, and a little air.
    const int margin = 2 * (m_inspector.style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                              nullptr, &m_inspector) + 1);
    // For example, a widest name of 70 pixels and a focus-frame margin of 2 give 70 + 6 + 4 = 80,
    // so the floor of 90 applies.
    return qMax(90, widest + margin + 4);
}

void TObjectInspector::SplitterVertMoved()
{
    const int nameWidth = NameColumnWidth();
    // The value column takes the rest of the viewport less one pixel, and never less than zero: a
    // 300-pixel viewport with a 90-pixel name column gives 209.
    m_inspector.SetColWidths(nameWidth,
                             qMax(0, m_inspector.viewport()->width() - nameWidth - 1));
}

// ---- Applying a value --------------------------------------------------------------------------

void TObjectInspector::InspectorValidate(const QString &name, const QString &value)
{
    QWidget *object = m_fields.CurrentCtrlInspector;
    if (!object)
        return;
    bool applied = false;
    // A refused name stops the apply with an exception. The catch block restores the grid and then
    // passes the exception on to the caller.
    try {
        if (auto *panel = qobject_cast<TPanelForm *>(object))
            applied = ApplyFormValue(*panel, name, value);
        else
            applied = ApplyValue(object, name, value);
    } catch (...) {
        // A refused name: the row shows what the object still holds, the open editor what was
        // typed, to be mended rather than typed again.
        RefreshValues();
        m_inspector.RestoreEditText(name, value);
        throw;
    }
    // applied is false for an object without a design control and for a rejected page-control
    // style or position; the project is then left unmarked.
    if (applied) {
        // Only around the object shown: a form's rows leave the last selected control's
        // handles hidden.
        if (DesignGrabHandle && DesignGrabHandle->ControlForWork() == object)
            DesignGrabHandle->UpdatePanels();
        MarkProjectChanged();
    }
    // The rows are read again in every case, so the grid shows what the object holds: e.g. the old
    // number after text that is not a number.
    RefreshValues();
}

bool TObjectInspector::ApplyFormValue(TPanelForm &panel, const QString &name, const QString &value)
{
    TAForm *form = m_pages.GetActiveDesignForm();
    if (name == QLatin1String("Name")) {
        // The caption is compared with the old name before the rename, so a caption equal to the
        // name follows it.
        const QString oldName = panel.objectName();
        const bool captionFollows = panel.Caption == oldName;
        m_pages.RenameActiveForm(value);
        if (captionFollows)
            panel.Caption = value;
        RefreshStructureTree(&panel);
        ApplyRenameControl(oldName, value, &panel);
    } else if (name == QLatin1String("Caption")) {
        panel.Caption = value;
    } else if (name == QLatin1String("Width")) {
        panel.resize(formats::readInteger(value, panel.width()), panel.height());
    } else if (name == QLatin1String("Height")) {
        panel.resize(panel.width(), formats::readInteger(value, panel.height()));
    } else if (name == QLatin1String("Sizeable")) {
        panel.Sizeable = formats::readBoolean(value);
    }
    // The form window takes its title and client size from the panel after every form row, not
    // only Caption, Width and Height. Every form row reports as applied.
    if (form) {
        form->setWindowTitle(panel.Caption);
        form->SetClientSize(panel.size());
    }
    return true;
}

bool TObjectInspector::ApplyValue(QWidget *o, const QString &n, const QString &v)
{
    TDesignControl *control = DesignControlOf(o);
    if (!control)
        return false;
    const TControlClass cls = control->ControlClass();
    // Number rows fall back to the current value when the text is not a number. The boolean is
    // read from the text for every row but used only by boolean rows.
    const auto integer = [&](int current) { return formats::readInteger(v, current); };
    const bool boolean = formats::readBoolean(v);

    // Tab sheets handle only Caption, Name and PageIndex and return before the general rows.
    if (cls == TControlClass::TdbTabSheet) {
        auto *page = static_cast<TdbTabSheet *>(o);
        if (n == QLatin1String("Caption")) {
            page->setCaption(v);
        } else if (n == QLatin1String("Name")) {
            if (TAForm *form = m_pages.GetActiveDesignForm())
                formats::CheckComponentName(form->Components, v, page);
            renameComponent(page, v);
        } else if (n == QLatin1String("PageIndex")) {
            page->setPageIndex(integer(page->PageIndex()));
        }
        return true;
    }

    // A page control's tabs are drawn on top in any style but tabs.
    if (auto *pc = qobject_cast<TdbPageControl *>(o)) {
        using formats::TTabPosition;
        using formats::TTabStyle;
        // Rejects a Style other than Tabs while the stored position is not Top, and a TabPosition
        // other than Top while the style is not Tabs. For example, with TabPosition Left, choosing
        // FlatButtons shows the message and changes nothing.
        if ((n == QLatin1String("Style") && pc->StoredTabPosition() != TTabPosition::tpTop
             && v != QLatin1String("Tabs"))
            || (n == QLatin1String("TabPosition") && pc->Style != TTabStyle::tsTabs
                && v != QLatin1String("Top"))) {
            platform::messageBox(m_owner, Lang.Style_does_not_support_this_position_of_buttons,
                                 Lang.Error, platform::Icon::Information);
            return false;
        }
    }

    if (n == QLatin1String("Name")) {
        const QString oldName = o->objectName();
        // The name is checked against the form's components before renameComponent runs; the old
        // name is kept for repointing references afterwards.
        if (TAForm *form = m_pages.GetActiveDesignForm())
            formats::CheckComponentName(form->Components, v, o);
        renameComponent(o, v);
        RefreshStructureTree(m_pages.GetActiveDesignPanelForm());
        ApplyRenameControl(oldName, v, o);
    } else if (n == QLatin1String("Left")) {
        o->move(integer(o->x()), o->y());
    } else if (n == QLatin1String("Top")) {
        o->move(o->x(), integer(o->y()));
    } else if (n == QLatin1String("Width")) {
        o->resize(integer(o->width()), o->height());
    } else if (n == QLatin1String("Height")) {
        o->resize(o->width(), integer(o->height()));
    } else if (n == QLatin1String("TabOrder") && control->TabOrder() >= 0) {
        // Only a control with a tab order, one whose TabOrder() is not negative, takes this row.
        control->setTabOrder(integer(control->TabOrder()));
    } else if (n == QLatin1String("TabStop") && control->ClassInfo().file->hasTabOrder) {
        // TabStop is taken only by classes whose file keeps a tab order.
        control->TabStop = boolean;
    } else if (n == QLatin1String("Caption")) {
        setCaptionOf(o, v);
    } else if (const auto bound = boundRow(cls, n)) {
        applyBound(*bound->first, *bound->second, o, v);
    }

    // After any row of a check box, its shown state is reset from the stored default.
    if (auto *c = qobject_cast<TdbCheckBox *>(o)) {
        if (n == QLatin1String("DefaultState")) {
            if (v == True)
                c->dbDefaultState = formats::TCheckBoxState::cbChecked;
            else if (v == False)
                c->dbDefaultState = formats::TCheckBoxState::cbUnchecked;
            else if (v == QLatin1String("Grayed")) {
                // The grayed state must be allowed before it can be the default.
                c->setAllowGrayed(true);
                c->dbDefaultState = formats::TCheckBoxState::cbGrayed;
            }
        }
        c->setState(c->dbDefaultState);
    } else if (auto *p = qobject_cast<TdbDateTimePicker *>(o)) {
        // The picker's check box is reset from the stored default, which RowsOf copies from the
        // picker each time the rows are read.
        p->setChecked(p->dbDefaultChecked);
        if (n == QLatin1String("DateMode"))
            p->setDateMode(v == QLatin1String("ComboBox") ? TDTDateMode::dmComboBox
                                                          : TDTDateMode::dmUpDown);
    } else if (auto *c = qobject_cast<TdbMonthCalendar *>(o)) {
        if (n == QLatin1String("WeekNumbers"))
            c->setWeekNumbers(boolean);
    }
    return true;
}

// Names are matched ignoring case. A renamed form is repointed in the buttons of every design
// form. A renamed control is repointed only among the active form's components: button control
// lists, result controls and picker calendars.
void TObjectInspector::ApplyRenameControl(const QString &oldName, const QString &newName,
                                          QWidget *renamed)
{
    // A control that had no name is referred to by no one; empty list items are no reference.
    if (oldName.isEmpty() || !renamed)
        return;
    const auto same = [&](const QString &text) {
        return QString::compare(text, oldName, Qt::CaseInsensitive) == 0;
    };
    if (qobject_cast<TPanelForm *>(renamed))
        for (TAForm *form : m_pages.DesignForms())
            for (TdbButton *button : form->Components.ItemsOf<TdbButton>())
                if (same(button->dbFormName))
                    button->dbFormName = newName;

    TAForm *owner = m_pages.GetActiveDesignForm();
    if (!owner)
        return;
    for (QObject *component : owner->Components.Items()) {
        if (auto *button = qobject_cast<TdbButton *>(component)) {
            // For example, "Edit1,edit2,Memo1" with Edit2 renamed to eName becomes
            // "Edit1,eName,Memo1". Trailing empty items are dropped only when something was
            // replaced, so "A,Edit2," becomes "A,eName".
            QStringList items = button->dbListControls.split(QLatin1Char(','));
            bool replaced = false;
            for (QString &item : items)
                if (same(item)) {
                    item = newName;
                    replaced = true;
                }
            if (replaced) {
                while (!items.isEmpty() && items.last().isEmpty())
                    items.removeLast();
                button->dbListControls = items.join(QLatin1Char(','));
            }
            if (same(button->dbResultControl))
                button->dbResultControl = newName;
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
            if (same(picker->dbCalendarControl))
                picker->dbCalendarControl = newName;
        }
    }
}

// Rows outside this list are applied later, on validation; each keystroke in them only marks the
// project changed. Rows in the list apply at once, but only non-empty text chosen from a list just
// opened. isPickedList is cleared after one pick, so typed text waits for validation.
void TObjectInspector::InspectorSetEditText(const QString &name, const QString &text)
{
    static const QStringList immediate{
        QStringLiteral("TableName"),   QStringLiteral("FieldName"),   QStringLiteral("DateMode"),
        QStringLiteral("Calendar"),    QStringLiteral("DefaultState"), QStringLiteral("ReadOnly"),
        QStringLiteral("DrawingStyle"), QStringLiteral("Proportional"), QStringLiteral("Stretch"),
        QStringLiteral("Transparent"), QStringLiteral("TabStop"),     QStringLiteral("Filter"),
        QStringLiteral("Sort"),        QStringLiteral("Icon"),        QStringLiteral("DefaultChecked"),
        QStringLiteral("Anchors"),     QStringLiteral("Sizeable"),    QStringLiteral("Kind")};
    if (!immediate.contains(name)) {
        MarkProjectChanged();
        return;
    }
    if (text.isEmpty() || !m_fields.isPickedList)
        return;
    InspectorValidate(name, text);
    m_fields.isPickedList = false;
    MarkProjectChanged();
}

void TObjectInspector::InspectorGetPickList(const QString &name, QStringList &items)
{
    QWidget *object = m_fields.CurrentCtrlInspector;
    if (name == QLatin1String("TableName")) {
        if (Services.Tables.GetListDBTables)
            items = NameListLines(Services.Tables.GetListDBTables());
    } else if (name == QLatin1String("FieldName")) {
        // The table is read from the grid's TableName row; an empty row stops here with a message
        // and leaves items as they were.
        const QString table = m_inspector.Value(QStringLiteral("TableName"));
        if (table.isEmpty()) {
            platform::messageBox(m_owner, Lang.First_you_need_to_select_value_in_TableName,
                                 Lang.Error, platform::Icon::Information);
            return;
        }
        items = Services.Tables.GetListDBFields
                    ? NameListLines(Services.Tables.GetListDBFields(table))
                    : QStringList();
        // Walks backwards so each removeAt leaves unvisited items in place. A check box, for
        // example, keeps only boolean and calculated fields.
        const QStringList kept = fieldTypesFor(object);
        if (!kept.isEmpty() && Services.Tables.GetFieldType)
            for (qsizetype i = items.size() - 1; i >= 0; --i)
                if (!kept.contains(Services.Tables.GetFieldType(table, items.at(i))))
                    items.removeAt(i);
    } else if (name == QLatin1String("Calendar")) {
        if (TAForm *form = m_pages.GetActiveDesignForm())
            items = NameListLines(TDesignPages::GetCalendarsOnForm(*form));
    }
    // Opening a list changes nothing; the item chosen from it does.
    m_fields.isPickedList = true;
}

// ---- Dialogs behind the buttons ----------------------------------------------------------------

void TObjectInspector::InspectorEditButtonClick(const QString &name)
{
    // Each branch checks that the object can take the dialog; a name matching no branch opens
    // nothing, and only a reported change marks the project.
    QWidget *object = m_fields.CurrentCtrlInspector;
    if (!object)
        return;
    // A dialog cancelled, or closed with what there was, is no change.
    bool changed = false;
    if (name == QLatin1String("Color") && coloredOf(object))
        changed = ShowColorDialog(*object);
    else if (name == QLatin1String("Font") && DesignControlOf(object)
             && DesignControlOf(object)->ClassInfo().file->hasFont)
        changed = ShowFontDialog(*object);
    else if (name == QLatin1String("Action")) {
        if (auto *button = qobject_cast<TdbButton *>(object); button && Services.ShowButtonEditor)
            changed = Services.ShowButtonEditor(*button);
    } else if (name == QLatin1String("Settings")) {
        if (auto *grid = qobject_cast<TdbStringGrid *>(object); grid && Services.ShowAutoQueryEditor)
            changed = Services.ShowAutoQueryEditor(*grid);
    } else if (name == QLatin1String("Picture") && qobject_cast<TdbImage *>(object))
        changed = ShowPictureDialog(*object);
    else if (name == QLatin1String("Anchors") && DesignControlOf(object))
        changed = ShowAnchorsDialog(*object);
    else if (name == QLatin1String("EditMask") && qobject_cast<TdbEdit *>(object))
        changed = ShowMaskDialog(*object);
    if (changed)
        MarkProjectChanged();
}

bool TObjectInspector::ShowColorDialog(QWidget &object)
{
    // No colour chosen, or one with the same packed value, counts as no change.
    const std::optional<TColored> colored = coloredOf(&object);
    if (!colored)
        return false;
    const std::optional<QColor> color =
        platform::chooseColor(platform::colorFromTColor(colored->get()), m_owner);
    if (!color || tColorOf(*color) == colored->get())
        return false;
    colored->set(tColorOf(*color));
    return true;
}

bool TObjectInspector::ShowFontDialog(QWidget &object)
{
    bool changed = false;
    // The chosen font is applied even when equal to the current one. The handles are updated
    // whether or not a font was chosen.
    if (const std::optional<QFont> font = platform::chooseFont(object.font(), m_owner)) {
        changed = *font != object.font();
        object.setFont(*font);
        // A label fits its caption in the new font.
        if (auto *label = qobject_cast<TdbLabel *>(&object))
            label->setCaption(label->Caption());
    }
    if (DesignGrabHandle && DesignGrabHandle->ControlForWork() == &object)
        DesignGrabHandle->UpdatePanels();
    return changed;
}

bool TObjectInspector::ShowPictureDialog(QWidget &object)
{
    // Relies on the caller having checked for a TdbImage.
    auto &image = static_cast<TdbImage &>(object);
    const QString filter = platform::qtFileFilter(QStringLiteral(
        "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|*.gif;*.png;*.jpg;"
        "*.jpeg;*.bmp;|GIF Image (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|JPEG "
        "Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"));
    // The dialog starts from the image's current file name.
    const QString chosen =
        platform::openFileDialog(m_owner, QString(), filter, QString(), image.dbFileName);
    if (chosen.isEmpty())
        return false;
    image.setTransparent(false);
    image.LoadPicture(chosen);
    const QString &folder = ProjectInfo.Path;
    // A file under the project folder is stored relative to it: with folder "/proj/" and
    // "/proj/img/a.png" chosen, "img/a.png" is stored. The prefix match is case-sensitive.
    image.dbFileName = !folder.isEmpty() && chosen.startsWith(folder, Qt::CaseSensitive)
                           ? chosen.mid(folder.size())
                           : chosen;
    // The image's rows are read again in full.
    InspectorControl(&image);
    return true;
}

bool TObjectInspector::ShowAnchorsDialog(QWidget &control)
{
    // Without the dialog nothing happens.
    if (!frmAnchors)
        return false;
    TDesignControl *design = DesignControlOf(&control);
    const QString before = anchorsText(design->dbAnchors);
    frmAnchors->Anchors = design->dbAnchors;
    frmAnchors->move(QCursor::pos());
    const int result = platform::showModal(*frmAnchors);
    // The new anchors come from the dialog's result code, not from its Anchors field. The change
    // is detected by comparing anchor texts.
    design->dbAnchors = TfrmAnchors::AnchorsOfResult(result);
    m_inspector.SetValue(QStringLiteral("Anchors"), anchorsText(design->dbAnchors));
    return anchorsText(design->dbAnchors) != before;
}

bool TObjectInspector::ShowMaskDialog(QWidget &edit)
{
    if (!frmMaskEditor)
        return false;
    auto &box = static_cast<TdbEdit &>(edit);
    // The mask is copied into the dialog, and written back, with the row, only after OK.
    frmMaskEditor->edInputMask->setText(box.dbEditMask);
    if (platform::showModal(*frmMaskEditor) != QDialog::Accepted)
        return false;
    const bool changed = frmMaskEditor->edInputMask->text() != box.dbEditMask;
    box.dbEditMask = frmMaskEditor->edInputMask->text();
    m_inspector.SetValue(QStringLiteral("EditMask"), box.dbEditMask);
    return changed;
}

// ---- The Structure tree ------------------------------------------------------------------------

void TObjectInspector::SelectControl(const QString &name)
{
    // A name equal to the form's selects the form. Otherwise the first component with that exact
    // name is selected.
    TPanelForm *panel = m_pages.GetActiveDesignPanelForm();
    TAForm *form = m_pages.GetActiveDesignForm();
    if (!panel || !form)
        return;
    if (panel->objectName() == name) {
        if (DesignGrabHandle)
            DesignGrabHandle->SetDesignControl(panel);
        // The form chosen is where the next placed or pasted control goes, as a click on its
        // empty surface makes it.
        PasteTarget = panel;
        InspectorControl(panel);
        return;
    }
    // The handles are hidden first, so a name that matches no widget leaves none shown.
    if (DesignGrabHandle)
        DesignGrabHandle->VisiblePanels(false);
    for (QObject *component : form->Components.Items()) {
        if (component->objectName() != name)
            continue;
        auto *control = qobject_cast<QWidget *>(component);
        // A match that is not a widget, or is a form panel, ends the search with the handles still
        // hidden.
        if (!control || qobject_cast<TPanelForm *>(control))
            return;
        if (DesignGrabHandle) {
            DesignGrabHandle->SetDesignControl(control);
            DesignGrabHandle->VisiblePanels(true);
        }
        InspectorControl(control);
        return;
    }
}

namespace {

// What a row stands for besides its text and its class's image (Qt::UserRole): the class its
// picture shows and the widget of the row, only ever compared, never followed.
constexpr int treeClassRole = Qt::UserRole + 1;
constexpr int treeWidgetRole = Qt::UserRole + 2;

// A row without widget data reads as 0.
quintptr treeWidgetOf(const QTreeWidgetItem *row)
{
    return row->data(0, treeWidgetRole).value<quintptr>();
}

// The node's rows from the index on, each bearing its widget.
int treeRowIndex(const QTreeWidgetItem &node, int from, quintptr widget)
{
    // Searches the node's direct rows from the index on; -1 when none bears the widget.
    for (int i = from; i < node.childCount(); ++i)
        if (treeWidgetOf(node.child(i)) == widget)
            return i;
    return -1;
}

// The last row of that text, in the order the rows are shown, from the row on.
void lastRowNamed(QTreeWidgetItem *row, const QString &name, QTreeWidgetItem *&found)
{
    // Visits rows depth-first in display order, each later match overwriting found. With two rows
    // named Edit1 on different pages, the second wins.
    if (row->text(0) == name)
        found = row;
    for (int i = 0; i < row->childCount(); ++i)
        lastRowNamed(row->child(i), name, found);
}

} // namespace

const QIcon &TObjectInspector::TreeClassIcon(TControlClass cls)
{
    // Each class's icon is built on first use and cached.
    auto icon = m_treeClassIcons.find(int(cls));
    if (icon == m_treeClassIcons.end())
        icon = m_treeClassIcons.insert(int(cls), DesignClassIcon(cls));
    return *icon;
}

void TObjectInspector::RefreshStructureTree(TPanelForm *panel)
{
    if (!panel)
        return;
    QTreeWidgetItem *root = m_tree.topLevelItemCount() == 1 ? m_tree.topLevelItem(0) : nullptr;
    // The root is recognised by the panel address it stores, not by its text, so a renamed form
    // still updates in place.
    if (root && treeWidgetOf(root) == quintptr(panel)) {
        // The same form: only what changed in it changes in the tree.
        if (root->text(0) != panel->objectName())
            root->setText(0, panel->objectName());
        // Rows that came, went or moved are laid out at once, as a tree built anew is: the
        // accessible rows follow without waiting for a paint.
        if (SyncTreeRows(*panel, *root))
            m_tree.expandAll();
    } else {
        // Another form (or none shown before): its tree from nothing.
        if (m_treeFormIcon.isNull())
            m_treeFormIcon = PageIcon(TPageIcon::Form);
        // Updates are held off while the tree is cleared and rebuilt.
        m_tree.setUpdatesEnabled(false);
        m_tree.clear();
        root = new QTreeWidgetItem(&m_tree, {panel->objectName()});
        root->setIcon(0, m_treeFormIcon);
        // The root's picture index is 0, under the same role that holds the rows' treeImage.
        root->setData(0, Qt::UserRole, 0);
        root->setData(0, treeWidgetRole, quintptr(panel));
        SyncTreeRows(*panel, *root);
        m_tree.expandAll();
        m_tree.setUpdatesEnabled(true);
    }
    SelectCurrentInTree();
}

bool TObjectInspector::SyncTreeRows(const QWidget &container, QTreeWidgetItem &node)
{
    // Becomes true when any row is added, removed or moved at any depth. The return value is also
    // true when a node with rows is collapsed.
    bool laidOut = false;
    // The design controls directly inside the container, with their classes, in its control
    // order (a page control's pages in page order); the selection handles and a widget's own
    // parts are none of them.
    struct Shown {
        QWidget *control;
        TControlClass cls;
    };
    QVarLengthArray<Shown, 16> controls;
    // A page control lists its pages from Pages() rather than from its child widgets.
    if (auto *pages = qobject_cast<const TdbPageControl *>(&container)) {
        for (TdbTabSheet *page : pages->Pages())
            controls.append({page, TControlClass::TdbTabSheet});
    } else {
        // Only children with a design class count; any other widget is skipped.
        for (QObject *child : container.children())
            if (child->isWidgetType())
                if (const auto cls = DesignClassOf(static_cast<QWidget *>(child)))
                    controls.append({static_cast<QWidget *>(child), *cls});
    }
    // When the count matches and every position holds the same widget, nothing needs to be added,
    // removed or moved, only texts and icons checked.
    const int count = int(controls.size());
    // Mostly the rows are those controls already, in their order: nothing to add or take.
    bool sameRows = node.childCount() == count;
    for (int i = 0; sameRows && i < count; ++i)
        sameRows = treeWidgetOf(node.child(i)) == quintptr(controls[i].control);
    if (!sameRows) {
        // The rows of controls that left the container go, with theirs.
        QSet<quintptr> present;
        present.reserve(count);
        for (const Shown &shown : controls)
            present.insert(quintptr(shown.control));
        // Walks backwards so each removal leaves unvisited rows in place; delete also frees the
        // nested rows.
        for (int i = node.childCount() - 1; i >= 0; --i)
            if (!present.contains(treeWidgetOf(node.child(i)))) {
                delete node.takeChild(i);
                laidOut = true;
            }
    }
    // Built only when a row is out of place.
    QHash<quintptr, int> wanted; // a control's place among the rows, once the order differs
    for (int i = 0; i < count; ++i) {
        QWidget *control = controls[i].control;
        const TControlClass cls = controls[i].cls;
        const quintptr key = quintptr(control);
        QTreeWidgetItem *row = i < node.childCount() ? node.child(i) : nullptr;
        // For example, with rows A,B,C and controls B,C,A, at i = 0 the row A is followed by B's
        // row. A is moved to min(2, 2) and the rows read B,C,A, with no row created. Otherwise the
        // control's row is searched for further on and moved up to i, or is created if it has
        // none.
        if (!sameRows && row && treeWidgetOf(row) != key) {
            if (wanted.isEmpty())
                for (int k = 0; k < count; ++k)
                    wanted.insert(quintptr(controls[k].control), k);
            // The row here belongs further on (a control brought to the front moves to the
            // end): it goes there, and the next one is this control's.
            if (i + 1 < node.childCount() && treeWidgetOf(node.child(i + 1)) == key) {
                QTreeWidgetItem *later = node.takeChild(i);
                node.insertChild(qMin(int(wanted.value(treeWidgetOf(later))), node.childCount()),
                                 later);
                row = node.child(i);
                laidOut = true;
            } else {
                const int at = treeRowIndex(node, i + 1, key);
                row = at >= 0 ? node.takeChild(at) : nullptr;
                if (row) {
                    node.insertChild(i, row);
                    laidOut = true;
                }
            }
        }
        if (!row) {
            // A new row gets its widget key here; its text and icon are set below, as for every
            // row.
            row = new QTreeWidgetItem;
            row->setData(0, treeWidgetRole, key);
            node.insertChild(i, row);
            laidOut = true;
        }
        if (row->text(0) != control->objectName())
            row->setText(0, control->objectName());
        const QVariant shownClass = row->data(0, treeClassRole);
        // The icon and picture index are rewritten only when the row's class is unknown or has
        // changed.
        if (!shownClass.isValid() || shownClass.toInt() != int(cls)) {
            row->setIcon(0, TreeClassIcon(cls));
            row->setData(0, Qt::UserRole, designClassInfo(cls).treeImage);
            row->setData(0, treeClassRole, int(cls));
        }
        // The call comes before || so the nested rows are always synced. The rows of a
        // TdbFileToDatabase are never shown, and any it had are removed.
        if (cls != TControlClass::TdbFileToDatabase) {
            laidOut = SyncTreeRows(*control, *row) || laidOut;
        } else if (row->childCount() > 0) {
            qDeleteAll(row->takeChildren());
            laidOut = true;
        }
    }
    // Every node with rows is open, as a tree built anew shows it.
    return laidOut || (node.childCount() > 0 && !node.isExpanded());
}

void TObjectInspector::SelectCurrentInTree()
{
    // The last row of the current object's name, as a tree built anew selects it; none without
    // a current object.
    QWidget *current = m_fields.CurrentCtrlInspector;
    QTreeWidgetItem *found = nullptr;
    if (current) {
        const QString name = current->objectName();
        for (int i = 0; i < m_tree.topLevelItemCount(); ++i)
            lastRowNamed(m_tree.topLevelItem(i), name, found);
    }
    // The tree scrolls to the current row on every refresh, as far as it needs, even where
    // that row was current before (the rows may have moved, or the user scrolled away).
    const bool visible = m_tree.isVisible();
    const bool autoScroll = m_tree.hasAutoScroll();
    // Auto-scroll is turned off while the current item changes, then restored before scrolling
    // once, only when the tree is visible.
    if (visible)
        m_tree.setAutoScroll(false);
    // The current item is set only when it differs or is not selected; with no match, any current
    // item and selection are cleared.
    if (found && (m_tree.currentItem() != found || !found->isSelected())) {
        m_tree.setCurrentItem(found);
    } else if (!found && (m_tree.currentItem() || !m_tree.selectedItems().isEmpty())) {
        m_tree.setCurrentItem(nullptr);
        m_tree.clearSelection();
    }
    if (visible) {
        m_tree.setAutoScroll(autoScroll);
        if (found && autoScroll)
            m_tree.scrollToItem(found);
    }
}

void TObjectInspector::treeControlsClick()
{
    // Selects by the row's text, so SelectControl picks the first component with that name.
    if (QTreeWidgetItem *item = m_tree.currentItem())
        SelectControl(item->text(0));
}

void TObjectInspector::treeControlsEnter()
{
    // The caption panels highlight while their view has the focus. isDesignerFocused is false only
    // between InspectorEnter and the next of these four calls.
    setCaptionActive(pnTreeCaption, true);
    m_fields.isDesignerFocused = true;
}

void TObjectInspector::treeControlsExit()
{
    setCaptionActive(pnTreeCaption, false);
    m_fields.isDesignerFocused = true;
}

void TObjectInspector::InspectorEnter()
{
    setCaptionActive(pnInspectorCaption, true);
    m_fields.isDesignerFocused = false;
}

void TObjectInspector::InspectorExit()
{
    setCaptionActive(pnInspectorCaption, false);
    m_fields.isDesignerFocused = true;
}

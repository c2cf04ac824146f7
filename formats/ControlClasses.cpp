/*
 * Holds the table of control classes and the attribute lists derived from it, and reads and writes
 * attribute values by those lists. controlClasses builds the table once, in enum order.
 * controlAttributeInfo and controlAttributes each build one list per class on first call by
 * walking that table, so a lookup by TControlClass is a plain index into lists that must keep the
 * enum's order. TAttributeReader pairs an element with such a list and applies each attribute's
 * kind, default and bounds when reading; writeAttribute and writeAttributeText apply the same
 * kinds and bounds when writing.
 */
#include "formats/ControlClasses.h"

#include <algorithm>

namespace formats {

namespace {

using K = TAttributeKind;

TAttributeInfo text(const char *name) { return {QLatin1String(name), K::Text}; }
TAttributeInfo boolean(const char *name) { return {QLatin1String(name), K::Boolean}; }
TAttributeInfo filter(const char *name) { return {QLatin1String(name), K::Filter}; }
TAttributeInfo sql(const char *name) { return {QLatin1String(name), K::Sql}; }
// The default bounds span the whole int range, so clamping leaves any readable value as it is:
// integer("dbBeginValue", 1) only supplies the default.
TAttributeInfo integer(const char *name, int defaultValue,
                       int minimum = std::numeric_limits<int>::min(),
                       int maximum = std::numeric_limits<int>::max())
{
    return {QLatin1String(name), K::Integer, defaultValue, minimum, maximum};
}
// Colours get a default but no bounds, so any stored int passes through as the colour value.
TAttributeInfo color(int defaultColor) { return integer("Color", defaultColor); }
template <typename E> TAttributeInfo enumeration(const char *name)
{
    // The range runs from 0 to the number of value names minus one, so a three-name enumeration
    // gets maximum 2. `names` points at the same function the reader and writer use to turn a name
    // into its index and back.
    return {QLatin1String(name), K::Enumeration, 0, 0, int(enumNames<E>().size()) - 1,
            &enumNames<E>};
}

// The attributes every class stores, by group, in writing order.
QList<TAttributeInfo> placeAttributes()
{
    // Left and Top may be negative down to -maxCoordinate; Width and Height only go from 0 to
    // maxCoordinate.
    return {text("Name"), integer("Left", 0, -maxCoordinate, maxCoordinate),
            integer("Top", 0, -maxCoordinate, maxCoordinate),
            integer("Width", 0, 0, maxCoordinate), integer("Height", 0, 0, maxCoordinate)};
}
QList<TAttributeInfo> fontAttributes()
{
    // FontSize defaults to 8 and is held within 1..maxFontPoints. FontStyle is a Bits attribute
    // with mask 0xFF, so only the low eight bits of the stored number count: 0x103 reads as 3.
    return {text("FontName"), integer("FontSize", 8, 1, maxFontPoints), integer("FontColor", 0),
            {QStringLiteral("FontStyle"), K::Bits, 0, 0, 0xFF}};
}

TControlClassInfo row(TControlClass id, const char *name, bool anchors, bool font, bool tabOrder,
                      bool tabStop, bool windowed, bool container,
                      QList<TAttributeInfo> attributes)
{
    // The columns are taken by position in the order of TControlClassInfo's fields. Two swapped
    // booleans still compile and quietly change what a class has.
    return {id, QLatin1String(name), anchors, font, tabOrder, tabStop, windowed, container,
            std::move(attributes)};
}

} // namespace

QStringList TControlClassInfo::classAttributes() const
{
    QStringList names;
    for (const TAttributeInfo &attribute : classAttributeInfo)
        names.append(attribute.name);
    return names;
}

// Goes through controlAttributeInfo, so the names include the shared groups before the class's own
// attributes, not just classAttributeInfo.
QStringList TControlClassInfo::attributes() const
{
    QStringList names;
    for (const TAttributeInfo &attribute : controlAttributeInfo(id))
        names.append(attribute.name);
    return names;
}

// A function-local static, so it is built on the first call (thread-safe since C++11) and lives to
// program exit. The rows must stay in TControlClass order, because every lookup indexes this list
// by the enum's value.
const QList<TControlClassInfo> &controlClasses()
{
    using C = TControlClass;
    // Columns: anchors, font, tab order, tab stop, a window of its own, holds controls; then
    // the class's own attributes in writing order.
    static const QList<TControlClassInfo> classes{
        row(C::TdbButton, "TdbButton", true, true, true, true, true, false,
            {text("Caption"), enumeration<TActionDbType>("dbActionType"),
             enumeration<TReportOpenIn>("dbReportOpenIn"), text("dbListControls"),
             text("dbListFields"), text("dbListFieldsNames"), text("dbResultControl"),
             text("dbGeneralTable"), text("dbFormName"), sql("dbSQL"), text("dbReportFile"),
             text("dbSortField"), text("dbIconName"), boolean("dbConfirmDelete"),
             boolean("dbSortAsc")}),
        row(C::TdbEdit, "TdbEdit", true, true, true, true, true, false,
            {boolean("ReadOnly"), text("dbTable"), text("dbField"), color(clWindow),
             text("dbDefaultValue"), text("dbEditMask"), filter("dbFilter")}),
        row(C::TdbEditCount, "TdbEditCount", true, true, true, true, true, false,
            {boolean("ReadOnly"), text("dbTable"), integer("dbBeginValue", 1), color(clWindow)}),
        row(C::TdbMemo, "TdbMemo", true, true, true, true, true, false,
            {boolean("ReadOnly"), text("dbTable"), text("dbField"), color(clWindow),
             text("dbDefaultValue")}),
        row(C::TdbComboBox, "TdbComboBox", true, true, true, true, true, false,
            {text("dbTable"), text("dbField"), integer("dbDefaultID", 0),
             integer("DropDownCount", 8), boolean("dbSort")}),
        row(C::TdbCheckBox, "TdbCheckBox", true, true, true, true, true, false,
            {text("dbTable"), text("dbField"), text("Caption"), boolean("AllowGrayed"),
             enumeration<TCheckBoxState>("dbDefaultState")}),
        row(C::TdbDateTimePicker, "TdbDateTimePicker", true, true, true, true, true, false,
            {text("dbTable"), text("dbField"), text("dbCalendarControl"),
             boolean("dbDefaultChecked"), enumeration<TDTDateFormat>("DateFormat"),
             filter("dbFilter"), text("Format"), enumeration<TDateTimeKind>("Kind")}),
        row(C::TdbMonthCalendar, "TdbMonthCalendar", true, false, true, true, true, false,
            {text("dbTable"), text("dbField"), filter("dbFilter")}),
        row(C::TdbStringGrid, "TdbStringGrid", true, true, true, true, true, false,
            {integer("DefaultRowHeight", 18, 0, maxCoordinate),
             enumeration<TGridDrawingStyle>("DrawingStyle"), text("dbGeneralTable"),
             text("dbListFields"), text("dbListFieldsNames"), boolean("dbAutoExecute"),
             text("dbSortField"), boolean("dbSortAsc")}),
        row(C::TdbLabel, "TdbLabel", true, true, false, false, false, false, {text("Caption")}),
        row(C::TdbGroupBox, "TdbGroupBox", true, true, true, false, true, true,
            {text("Caption")}),
        row(C::TdbPanel, "TdbPanel", true, false, true, false, true, true, {color(clBtnFace)}),
        row(C::TdbPageControl, "TdbPageControl", true, true, true, true, true, true,
            {enumeration<TTabStyle>("Style"), enumeration<TTabPosition>("TabPosition")}),
        row(C::TdbTabSheet, "TdbTabSheet", false, false, false, false, true, true,
            {text("Caption"), integer("PageIndex", 0)}),
        row(C::TdbImage, "TdbImage", true, false, false, false, false, false,
            {text("dbFileName"), boolean("Proportional"), boolean("Stretch"),
             boolean("Transparent")}),
        row(C::TdbImageDataBase, "TdbImageDataBase", true, false, false, false, false, false,
            {text("dbTable"), text("dbField"), boolean("Proportional"), boolean("Stretch"),
             boolean("Transparent")}),
        // Its parts are its own, never controls of the form.
        row(C::TdbFileToDatabase, "TdbFileToDatabase", true, true, true, true, true, false,
            {text("dbTable"), text("dbField"), color(clWindow)}),
    };
    // Debug-only check that the rows and the enum have the same count. Without it, a row added or
    // dropped on one side alone would make lookups by id land on the wrong row or outside the
    // list.
    Q_ASSERT(classes.size() == controlClassCount);
    return classes;
}

const QList<TAttributeInfo> &controlAttributeInfo(TControlClass id)
{
    // Position i holds the list for the class whose id is i. The order is place, anchors, font,
    // tab order, tab stop, then the class's own attributes. For example, TdbLabel gets Name, Left,
    // Top, Width, Height, dbAnchors, the four font attributes and Caption, with no TabOrder or
    // TabStop.
    static const QList<QList<TAttributeInfo>> lists = [] {
        QList<QList<TAttributeInfo>> all;
        for (const TControlClassInfo &info : controlClasses()) {
            QList<TAttributeInfo> attributes = placeAttributes();
            if (info.hasAnchors)
                attributes.append({QStringLiteral("dbAnchors"), K::Anchors});
            if (info.hasFont)
                attributes += fontAttributes();
            if (info.hasTabOrder)
                attributes.append(integer("TabOrder", 999));
            if (info.hasTabStop)
                attributes.append(boolean("TabStop"));
            all.append(attributes + info.classAttributeInfo);
        }
        return all;
    }();
    return lists.at(qsizetype(id));
}

const QStringList &controlAttributes(TControlClass id)
{
    // info.attributes() reads controlAttributeInfo, so the first call here also builds that list.
    static const QList<QStringList> lists = [] {
        QList<QStringList> all;
        for (const TControlClassInfo &info : controlClasses())
            all.append(info.attributes());
        return all;
    }();
    return lists.at(qsizetype(id));
}

const QList<TAttributeInfo> &formAttributeInfo()
{
    // Unlike a control, a form has no "Name", "Left" or "Top" entries.
    static const QList<TAttributeInfo> attributes{
        // A form without a stored size opens at 640 x 480 in both programs.
        text("Caption"), integer("Width", 640, 0, maxCoordinate),
        integer("Height", 480, 0, maxCoordinate), color(clBtnFace), boolean("Sizeable")};
    return attributes;
}

// A linear search that returns the first match. The pointer stays valid as long as the list does,
// which for the static lists is until program exit.
const TAttributeInfo *findAttribute(const QList<TAttributeInfo> &attributes, QLatin1String name)
{
    for (const TAttributeInfo &attribute : attributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

const TControlClassInfo *controlClassByName(const QString &elementName)
{
    const QList<TControlClassInfo> &classes = controlClasses();
    // Exact, case-sensitive comparison: "tdbbutton" finds nothing.
    const auto found = std::find_if(classes.begin(), classes.end(),
                                    [&](const auto &info) { return info.name == elementName; });
    return found == classes.end() ? nullptr : &*found;
}

const TControlClassInfo &controlClassInfo(TControlClass id)
{
    return controlClasses().at(static_cast<qsizetype>(id));
}

// Only an empty family keeps the font's own family. The point size and all four style flags are
// always overwritten, so a bit that is clear in the file clears that style even when the given
// font had it. The stored colour is not applied here.
QFont applyStoredFont(QFont font, const TStoredFont &stored)
{
    if (!stored.family.isEmpty())
        font.setFamily(stored.family);
    font.setPointSize(stored.points);
    font.setBold(stored.styleBits & fsBold);
    font.setItalic(stored.styleBits & fsItalic);
    font.setUnderline(stored.styleBits & fsUnderline);
    font.setStrikeOut(stored.styleBits & fsStrikeOut);
    return font;
}

// ---- Reading ---------------------------------------------------------------------------------

TAttributeReader::TAttributeReader(const TXmlElement &element,
                                   const QList<TAttributeInfo> &attributes)
    : m_element(element), m_attributes(attributes)
{
}

// Delegates with a static list that outlives the reader, so the reference the reader keeps stays
// valid.
TAttributeReader::TAttributeReader(const TXmlElement &element, TControlClass id)
    : TAttributeReader(element, controlAttributeInfo(id))
{
}

const TAttributeInfo *TAttributeReader::attribute(QLatin1String name) const
{
    return findAttribute(m_attributes, name);
}

// Decoding happens only when the list names the attribute as a filter or statement; a name the
// list does not hold returns the stored text unchanged.
QString TAttributeReader::text(QLatin1String name) const
{
    const QString stored = m_element.attribute(name);
    const TAttributeInfo *info = attribute(name);
    if (info && info->kind == K::Filter)
        return readFilter(stored);
    if (info && info->kind == K::Sql)
        return readSql(stored);
    return stored;
}

int TAttributeReader::integer(QLatin1String name) const
{
    const TAttributeInfo *info = attribute(name);
    // An attribute the list does not hold reads with default 0 and no bounds.
    if (!info)
        return readInteger(m_element.attribute(name), 0);
    // The default also passes through the masking or clamping below.
    const int value = readInteger(m_element.attribute(name), info->defaultValue);
    if (info->kind == K::Bits)
        return value & info->maximum;
    // Clamping: a Width of "40000" reads as 32767 and "-5" as 0.
    return std::clamp(value, info->minimum, info->maximum);
}

bool TAttributeReader::boolean(QLatin1String name) const
{
    // Does not look the attribute up, so no attribute has a default of its own here; a missing
    // value reads however readBoolean reads the empty text.
    return readBoolean(m_element.attribute(name));
}

std::optional<int> TAttributeReader::enumIndex(QLatin1String name) const
{
    const TAttributeInfo *info = attribute(name);
    if (!info || !info->names)
        return std::nullopt;
    // The stored text must equal a value name exactly. A missing or unknown value gives nothing
    // rather than 0, so each caller chooses its own fallback.
    const qsizetype index = info->names().indexOf(m_element.attribute(name));
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

std::optional<TAnchors> TAttributeReader::anchors() const
{
    // Reads "dbAnchors" whether or not the reader's list holds it.
    return readAnchors(m_element.attribute(QLatin1String("dbAnchors")));
}

QRect TAttributeReader::place() const
{
    // Each value goes through integer(), so its bounds come from the reader's list. With the form
    // list, Width and Height are bounded, while Left and Top, which that list lacks, read
    // unbounded with default 0.
    return {integer(QLatin1String("Left")), integer(QLatin1String("Top")),
            integer(QLatin1String("Width")), integer(QLatin1String("Height"))};
}

TStoredFont TAttributeReader::font() const
{
    // FontName is read raw rather than through text(); the three numbers are bounded by the font
    // group.
    return {m_element.attribute(QLatin1String("FontName")), integer(QLatin1String("FontSize")),
            integer(QLatin1String("FontStyle")), integer(QLatin1String("FontColor"))};
}

// ---- Writing ---------------------------------------------------------------------------------

QString writeAttribute(const TAttributeInfo &attribute, int value)
{
    switch (attribute.kind) {
    case K::Boolean:
        // Any nonzero value writes as true.
        return writeBoolean(value != 0);
    case K::Enumeration:
        // QList::value gives an empty string for an index outside the names, so index 5 of a
        // three-name list writes the empty text, which reads back as no value.
        return attribute.names ? attribute.names().value(value) : QString();
    case K::Bits:
        return writeInteger(value & attribute.maximum);
    default:
        // Integer and every remaining kind are clamped, matching what integer() does on reading.
        return writeInteger(std::clamp(value, attribute.minimum, attribute.maximum));
    }
}

QString writeAttributeText(const TAttributeInfo &attribute, const QString &value)
{
    // Mirrors text(): only filter and statement kinds are encoded.
    if (attribute.kind == K::Filter)
        return writeFilter(value);
    if (attribute.kind == K::Sql)
        return writeSql(value);
    return value;
}

} // namespace formats

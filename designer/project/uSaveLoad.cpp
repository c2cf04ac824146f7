#include "designer/project/uSaveLoad.h"

#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/ComponentName.h"
#include "formats/ControlClasses.h"
#include "formats/FormsFile.h"
#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "platform/Colors.h"
#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QTabBar>

#include <algorithm>
#include <limits>

using designer::Lang;
using formats::TControlClass;
using formats::TStoredType;
using formats::TTableFieldKind;
using formats::TTableModelFault;
using formats::TXmlElement;

namespace {

const QString listSeparator = QStringLiteral("\r\n");
constexpr int maxNameAttempts = 1000;

// The text between a special type cell's opening and its last character.
QString innerText(const QString &cell, const QString &opening)
{
    return cell.mid(opening.size(), cell.size() - opening.size() - 1);
}

// The key of one grid row; none for a row the file cannot hold, with why in `refusal`, as the
// user can mend the row. The cells are taken as they are: "=" may stand in an expression or a
// counter's begin value.
std::optional<formats::TTableFieldDef> fieldOfRow(const QString &table,
                                                  const TTableEditor::FieldRow &row,
                                                  QString &refusal)
{
    const QString &type = row.type;
    if (type.isEmpty()) {
        refusal = Lang.Tables_row_no_type.arg(table, row.name);
        return std::nullopt;
    }
    formats::TTableFieldDef field{table, {}, TTableFieldKind::tfkNullable, {}};
    if (const auto stored = TableCells::storedTypeOfText(type)) {
        field.kind = row.notNull ? TTableFieldKind::tfkNotNull : TTableFieldKind::tfkNullable;
        field.fieldName = row.name;
        field.value = formats::storedTypeWord(*stored);
    } else if (type.startsWith(QLatin1Char('['))) {
        // A cascading link must not be empty, whatever its check box shows.
        field.kind = type.endsWith(QLatin1Char('^')) ? TTableFieldKind::tfkLinkCascade
                   : row.notNull                      ? TTableFieldKind::tfkLinkNotNull
                                                      : TTableFieldKind::tfkLink;
        const qsizetype close = type.indexOf(QLatin1Char(']'));
        field.value = close < 0 ? QString() : type.mid(1, close - 1);
        field.fieldName = QStringLiteral("id_") + field.value;
    } else if (type.startsWith(TableCells::counterPrefix)) {
        field.kind = TTableFieldKind::tfkCounter;
        field.fieldName = formats::counterFieldName;
        field.value = innerText(type, TableCells::counterPrefix);
    } else if (type.startsWith(TableCells::calculatedPrefix)) {
        // The cell holds the expression encoded already.
        field.kind = TTableFieldKind::tfkCalculated;
        field.fieldName = row.name;
        field.value = innerText(type, TableCells::calculatedPrefix);
    }
    const bool named = field.kind == TTableFieldKind::tfkNullable
                    || field.kind == TTableFieldKind::tfkNotNull
                    || field.kind == TTableFieldKind::tfkCalculated;
    if (field.value.isEmpty() || (!named && field.fieldName.isEmpty()))
        refusal = Lang.Tables_row_unknown_type.arg(table, row.name, type);
    else if (row.name.isEmpty())
        refusal = Lang.Tables_row_no_name.arg(table, type);
    // A name the runtime could not create a column of (a name the editor made up for a row
    // among them) never reaches the file.
    else if (named && !formats::isUsableFieldName(field.fieldName))
        refusal = Lang.Tables_row_unusable_name.arg(table, row.name);
    if (!refusal.isEmpty())
        return std::nullopt;
    return field;
}

// The table model the grids hold. The rows the file cannot hold are left out, each said in
// `notKept` when given.
QList<formats::TTableModelTable> tablesModel(const TTableEditor &tables, QStringList *notKept)
{
    QList<formats::TTableModelTable> model;
    const QStringList names = tables.GetListDBTables().split(listSeparator, Qt::SkipEmptyParts);
    // The tables a link may name, as the editor matches names: looked up once per link, not by
    // a walk over every table.
    const QLocale locale = QLocale::system();
    QSet<QString> lowered;
    for (const QString &name : names)
        lowered.insert(locale.toLower(name));
    for (const QString &name : names) {
        formats::TTableModelTable table{name, tables.TableIsDictionary(name), {}};
        // A column is made once: a row giving a column an earlier row gave under another key
        // ("_Name" and "-Name") would make the whole table fail to be created.
        QHash<QString, QString> keyOfColumn;
        QHash<QString, QString> nameOfKey;
        for (const TTableEditor::FieldRow &row : tables.FieldRows(name)) {
            QString refusal;
            const auto field = fieldOfRow(name, row, refusal);
            const QString key = field ? field->key().toCaseFolded() : QString();
            const QStringList columns = field ? formats::fieldColumns(*field) : QStringList();
            if (field && formats::isLinkKind(field->kind)
                && (!lowered.contains(locale.toLower(field->value))
                    || field->value.compare(name, Qt::CaseInsensitive) == 0)) {
                // A link is made to another table of the model only: the database could not
                // make one to a table it lacks, and no search could follow one to the table
                // itself.
                refusal = Lang.Tables_row_link_to_no_table.arg(name, row.name, field->value);
            } else if (std::any_of(columns.begin(), columns.end(), [&](const QString &c) {
                           const auto taken = keyOfColumn.constFind(c.toCaseFolded());
                           return taken != keyOfColumn.constEnd() && *taken != key;
                       })) {
                refusal = Lang.Tables_row_column_taken.arg(name, row.name);
            }
            if (!refusal.isEmpty()) {
                if (notKept)
                    notKept->append(refusal);
                continue;
            }
            // The file holds a key once: a later row of the same key gives the value, in the
            // earlier row's place.
            if (const auto earlier = nameOfKey.constFind(key); earlier != nameOfKey.constEnd()) {
                if (notKept)
                    notKept->append(Lang.Tables_row_repeated.arg(name, *earlier));
            }
            for (const QString &column : columns)
                keyOfColumn.insert(column.toCaseFolded(), key);
            nameOfKey.insert(key, row.name);
            table.keys.append({field->key(), field->value});
        }
        model.append(table);
    }
    return model;
}

struct GridRow {
    QString name;
    QString type;
    bool notNull = false;
};

// A key as the grid shows it; a key of no kind is shown as it stands.
GridRow rowOfKey(const QString &key, const QString &value)
{
    const auto kind = formats::fieldKindOfKey(key);
    if (!kind)
        return {key, value};
    switch (*kind) {
    case TTableFieldKind::tfkNullable:
    case TTableFieldKind::tfkNotNull: {
        const auto stored = formats::storedTypeOfWord(value);
        return {key.mid(1), stored ? TableCells::storedTypeText(*stored) : value,
                *kind == TTableFieldKind::tfkNotNull};
    }
    case TTableFieldKind::tfkLinkCascade:
        return {TableCells::linkName(value), TableCells::linkType(value, true), true};
    case TTableFieldKind::tfkLink:
    case TTableFieldKind::tfkLinkNotNull:
        return {TableCells::linkName(value), TableCells::linkType(value, false),
                *kind == TTableFieldKind::tfkLinkNotNull};
    case TTableFieldKind::tfkCounter:
        if (key.mid(1) != formats::counterFieldName)
            return {key, value};
        return {TableCells::counterName(), TableCells::counterType(value)};
    case TTableFieldKind::tfkCalculated:
        return {key.mid(1), TableCells::calculatedPrefix + value + QLatin1Char(')')};
    }
    return {key, value};
}

// Appends the keys' rows below the grid's filled rows, leaving one empty row at the end. The
// rows are made at once, not one by one, so that the view lays itself out once.
void fillGrid(TFieldRowsModel &grid, const QList<formats::TTableModelTable::Key> &keys)
{
    int row = grid.RowCount();
    if (row > 1 && grid.Cells(0, row - 1).isEmpty() && grid.Cells(1, row - 1).isEmpty())
        --row;
    grid.SetRowCount(row + static_cast<int>(keys.size()) + 1);
    for (const formats::TTableModelTable::Key &k : keys) {
        const GridRow cells = rowOfKey(k.key, k.value);
        grid.SetCells(0, row, cells.name);
        grid.SetCells(1, row, cells.type);
        grid.SetCheckValue(row, cells.notNull);
        ++row;
    }
    grid.SetCheckValue(row, false);
}

// A name the grid takes for a table whose own name it refuses: every character that cannot
// stand in a component name becomes "_", and a number follows while the file names that table
// already. `number` counts the candidates given so far.
QString usableTableName(const QString &name, const QSet<QString> &taken, int &number)
{
    QString base;
    for (const QChar c : name)
        base += c.isLetterOrNumber() ? c : QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("Table");
    for (;;) {
        const QString candidate = number == 0 ? base : base + QString::number(number + 1);
        ++number;
        if (!taken.contains(candidate.toCaseFolded()) && !formats::isReservedSqlWord(candidate))
            return candidate;
    }
}

QString faultText(const TTableModelFault &fault)
{
    switch (fault.kind) {
    case TTableModelFault::Kind::RepeatedTable:
        return Lang.Tables_file_repeated_table.arg(fault.table, fault.text);
    case TTableModelFault::Kind::RepeatedKey:
        return Lang.Tables_file_repeated_key.arg(fault.table, fault.text);
    case TTableModelFault::Kind::UnknownType:
        return Lang.Tables_file_unknown_type.arg(fault.table, fault.text.mid(1), fault.value);
    case TTableModelFault::Kind::UnknownKey:
        return Lang.Tables_file_unknown_key.arg(fault.table, fault.text);
    case TTableModelFault::Kind::EmptyValue:
        return Lang.Tables_file_empty_value.arg(fault.table, fault.text);
    case TTableModelFault::Kind::UnusableName:
        return Lang.Tables_file_unusable_name.arg(fault.table, fault.text.mid(1));
    case TTableModelFault::Kind::LinkToNoTable:
        return Lang.Tables_file_link_to_no_table.arg(fault.table, fault.text);
    case TTableModelFault::Kind::LineWithoutKey:
        return Lang.Tables_file_line_without_key.arg(fault.table, QString::number(fault.line),
                                                     fault.text.trimmed());
    case TTableModelFault::Kind::CodePageLine:
        return Lang.Tables_file_code_page_line.arg(QString::number(fault.line), fault.value,
                                                   fault.text);
    }
    return {};
}

// One message of a heading and a list; a long list is cut, the rest counted, and `closing`
// follows when given.
platform::Answer reportList(QWidget *owner, const QString &heading, const QStringList &items,
                            const QString &closing = QString(),
                            platform::Buttons buttons = platform::Buttons::Ok)
{
    constexpr qsizetype shown = 12;
    QString text = heading;
    for (qsizetype i = 0; i < items.size() && i < shown; ++i)
        text += QStringLiteral("\r- ") + items[i];
    if (items.size() > shown)
        text += QStringLiteral("\r") + Lang.Tables_file_more_faults.arg(items.size() - shown);
    if (!closing.isEmpty())
        text += QStringLiteral("\r") + closing;
    return platform::messageBox(owner, text, Lang.Error, platform::Icon::Warning, buttons);
}

} // namespace

std::optional<QByteArray> TablesIniBytes(const QString &FileName, const TTableEditor &tables)
{
    const QList<formats::TTableModelTable> model = tablesModel(tables, nullptr);
    if (model.isEmpty() && !QFileInfo::exists(FileName))
        return std::nullopt;
    formats::IniFile file(FileName);
    formats::writeTableModel(file, model);
    return file.toBytes();
}

void SaveTablesIni(const QString &FileName, const TTableEditor &tables)
{
    if (const std::optional<QByteArray> bytes = TablesIniBytes(FileName, tables))
        platform::replaceFileAtomically(FileName, *bytes);
}

void LoadTablesIni(const QString &FileName, TTableEditor &tables, QWidget *messageOwner)
{
    const formats::IniFile file = [&] {
        try {
            return formats::IniFile(FileName);
        } catch (const platform::Error &e) {
            throw platform::Error(Lang.Tables_file_not_opened.arg(e.message()));
        }
    }();
    const formats::TTableModelReading reading = formats::readTableModelChecked(file);
    QStringList faults;
    for (const TTableModelFault &fault : reading.faults)
        faults.append(faultText(fault));

    // A table shown under another name takes none that the file gives a table or a link.
    QSet<QString> taken;
    for (const formats::TTableModelTable &table : reading.tables) {
        taken.insert(table.name.toCaseFolded());
        for (const formats::TTableFieldDef &field : table.fields())
            if (formats::isLinkKind(field.kind))
                taken.insert(field.value.toCaseFolded());
    }
    QList<std::pair<QString, QString>> renamed;
    // The page is laid out once the last table is there, also when a fault ends the reading.
    const TTableEditor::LoadingGuard loading(tables);
    for (const formats::TTableModelTable &table : reading.tables) {
        QString name = table.name;
        TFieldRowsModel *grid = nullptr;
        int candidates = 0;
        for (int attempt = 0; !grid; ++attempt) {
            // A name the database keeps for itself would make the runtime fail to create the
            // table: it is refused as one the grid refuses.
            bool refused = formats::isReservedSqlWord(name);
            try {
                if (!refused)
                    grid = tables.CreateNewTable(name, table.isDictionary);
            } catch (const platform::Error &) {
                // The grid refuses the name before anything exists; the table and its fields
                // are kept under a name it takes.
                if (attempt >= maxNameAttempts)
                    throw;
                refused = true;
            }
            // A table of that name on the page already takes the section's fields.
            if (!grid && !refused && attempt == 0)
                grid = tables.RowsOf(name);
            if (!grid)
                name = usableTableName(table.name, taken, candidates);
        }
        if (name != table.name) {
            taken.insert(name.toCaseFolded());
            faults.append(Lang.Tables_file_renamed_table.arg(table.name, name));
            renamed.append({table.name, name});
        }
        fillGrid(*grid, table.keys);
    }
    // The links to a table shown under another name follow it, from tables before and after.
    for (const auto &[from, to] : renamed)
        tables.RenameLinks(from, to);
    if (faults.isEmpty())
        return;
    // Names read in a code page may be garbled: saving writes UTF-8, so the user checks them
    // first.
    const bool codePage =
        std::any_of(reading.faults.begin(), reading.faults.end(), [](const TTableModelFault &f) {
            return f.kind == TTableModelFault::Kind::CodePageLine;
        });
    reportList(messageOwner,
               Lang.Tables_file_holds_faults.arg(platform::nativeAbsolutePath(FileName)), faults,
               codePage ? Lang.Tables_file_code_page_advice : QString());
}

bool ReportTablesRowsNotKept(const QString &FileName, const TTableEditor &tables,
                             QWidget *messageOwner)
{
    QStringList notKept;
    tablesModel(tables, &notKept);
    return notKept.isEmpty()
        || reportList(messageOwner,
                      Lang.Tables_rows_not_kept.arg(platform::nativeAbsolutePath(FileName)),
                      notKept, Lang.Tables_rows_not_kept_mend, platform::Buttons::YesNo)
               == platform::Answer::Yes;
}

// ---- "forms.xml" and the clipboard document -------------------------------------------------

namespace {

const QString clipboardRoot = QStringLiteral("clipboard");

// ---- Writing ---------------------------------------------------------------------------------

// Whole points; a font given in pixels is taken at the 96 dots per inch the format assumes.
int fontPoints(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0)
        return std::max(1, qRound(font.pixelSize() * 72.0 / 96.0));
    return 8;
}

int fontStyleBits(const QFont &font)
{
    return (font.bold() ? formats::fsBold : 0) | (font.italic() ? formats::fsItalic : 0)
         | (font.underline() ? formats::fsUnderline : 0)
         | (font.strikeOut() ? formats::fsStrikeOut : 0);
}

// A control to store and its design behaviour, looked up once.
struct TStoredChild {
    QWidget *widget;
    TDesignControl *design;
    int tabOrder; // -1 for a class that keeps none
};

// The children a container stores, in the order the readers create them again: the controls
// without a window of their own first, then the others, each group back to front. A page
// control's pages come first, in page order. Only design controls are stored, so the
// selection handles, which stand among them, never are. Each comes with its tab order: the
// controls that keep one numbered by their rank, as TDesignControl::TabOrder tells it one
// control at a time.
QList<TStoredChild> storedChildren(QWidget *container)
{
    // The design controls among the children, in the container's order.
    QList<TStoredChild> controls;
    const QObjectList &children = container->children();
    controls.reserve(children.size());
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (TDesignControl *design = widget ? DesignControlOf(widget) : nullptr)
            controls.append({widget, design, -1});
    }
    QList<TStoredChild *> siblings;
    siblings.reserve(controls.size());
    for (TStoredChild &control : controls)
        if (control.design->ClassInfo().file->hasTabOrder)
            siblings.append(&control);
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const TStoredChild *a, const TStoredChild *b) {
                         return a->design->TabRank() < b->design->TabRank();
                     });
    for (qsizetype i = 0; i < siblings.size(); ++i)
        siblings[i]->tabOrder = int(i);

    QList<TStoredChild> windowless, windowed;
    if (auto *pageControl = dynamic_cast<TdbPageControl *>(container))
        for (TdbTabSheet *page : pageControl->Pages()) {
            const auto child = std::find_if(controls.cbegin(), controls.cend(),
                                            [&](const TStoredChild &c) { return c.widget == page; });
            windowed.append({page, DesignControlOf(page),
                             child == controls.cend() ? -1 : child->tabOrder});
        }
    windowless.reserve(controls.size());
    windowed.reserve(windowed.size() + controls.size());
    for (const TStoredChild &control : controls)
        (control.design->ClassInfo().file->windowed ? windowed : windowless).append(control);
    return windowless + windowed;
}

QString boolean(bool value) { return formats::writeBoolean(value); }
QString integer(int value) { return formats::writeInteger(value); }

// The value of one attribute of the groups every class stores ("Name", place, anchors, font,
// tab order, tab stop), as the reader reads it back.
QString groupValue(const formats::TAttributeInfo &a, QWidget *w, const TDesignControl &d,
                   const QRect &place, int tabOrder)
{
    const QString &n = a.name;
    if (n == QLatin1String("Name"))
        return w->objectName();
    // Held to the bounds the reader takes, or the file would read back otherwise: the page
    // area of a page control narrower than its frame has a negative width.
    if (n == QLatin1String("Left"))
        return formats::writeAttribute(a, place.x());
    if (n == QLatin1String("Top"))
        return formats::writeAttribute(a, place.y());
    if (n == QLatin1String("Width"))
        return formats::writeAttribute(a, place.width());
    if (n == QLatin1String("Height"))
        return formats::writeAttribute(a, place.height());
    if (n == QLatin1String("dbAnchors"))
        return formats::writeAnchors(d.dbAnchors);
    if (n == QLatin1String("FontName"))
        return w->font().family();
    if (n == QLatin1String("FontSize"))
        return formats::writeAttribute(a, fontPoints(w->font()));
    if (n == QLatin1String("FontColor"))
        return formats::writeAttribute(a, d.FontColor);
    if (n == QLatin1String("FontStyle"))
        return formats::writeAttribute(a, fontStyleBits(w->font()));
    if (n == QLatin1String("TabOrder"))
        return formats::writeAttribute(a, tabOrder);
    if (n == QLatin1String("TabStop"))
        return formats::writeAttribute(a, d.TabStop);
    return {};
}

// The binding of the class attribute at `index` among the class's attributes.
const TStoredBinding *bindingAt(const TStoredClass &stored, qsizetype index,
                                const formats::TAttributeInfo &a)
{
    if (index < stored.bindings.size() && stored.bindings[index].attribute == a.name)
        return &stored.bindings[index];
    for (const TStoredBinding &binding : stored.bindings)
        if (binding.attribute == a.name)
            return &binding;
    return nullptr;
}

// The value of each stored attribute of a control, in writing order: the groups, then the
// class attributes as the class binds them.
QList<QPair<QString, QString>> storedValues(QWidget *w, const TDesignControl &d, int tabOrder)
{
    const formats::TControlClassInfo &info = *d.ClassInfo().file;
    const QList<formats::TAttributeInfo> &attributes = formats::controlAttributeInfo(info.id);
    const TStoredClass &stored = StoredClassOf(info.id);
    const qsizetype groups = attributes.size() - info.classAttributeInfo.size();
    const QRect place = d.StoredGeometry();
    QList<QPair<QString, QString>> values;
    values.reserve(attributes.size());
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const formats::TAttributeInfo &a = attributes[i];
        QString value;
        if (i < groups)
            value = groupValue(a, w, d, place, tabOrder);
        else if (const TStoredBinding *b = bindingAt(stored, i - groups, a))
            value = b->text ? formats::writeAttributeText(a, b->text(*w))
                            : formats::writeAttribute(a, b->value(*w));
        values.append({a.name, std::move(value)});
    }
    return values;
}

TXmlElement controlElement(QWidget *control, const TDesignControl &design, int tabOrder)
{
    const formats::TControlClassInfo &info = *design.ClassInfo().file;
    // The picker's check box is what its default state means.
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(control))
        picker->dbDefaultChecked = picker->Checked();
    TXmlElement element{info.name, storedValues(control, design, tabOrder), {}};
    if (info.container)
        SaveControlsXml(control, element);
    return element;
}

// ---- Reading ---------------------------------------------------------------------------------

struct TReading {
    TAForm &owner;
    bool skipNames;
    bool pasting;
    const TImageList &buttonIcons;
    // What the file holds that the designer does not keep, one line each, to be told; none
    // where nothing is told.
    QStringList *notKept = nullptr;
};

// Where an item stands, for the lines of what is not kept: the form, or a control of it.
QString placeOf(const TReading &r, const QWidget *control)
{
    const QString form = r.owner.objectName();
    return control && DesignClassOf(control)
               ? Lang.Forms_place_control.arg(form, control->objectName())
               : Lang.Forms_place_form.arg(form);
}

// The attributes of an element beyond those the designer stores for it, which a save leaves out.
void noteUnknownAttributes(const TReading &r, const QWidget *control, const TXmlElement &e,
                           const QStringList &stored)
{
    if (!r.notKept)
        return;
    for (const auto &attribute : e.attributes)
        if (!stored.contains(attribute.first))
            r.notKept->append(Lang.Forms_not_kept_attribute.arg(placeOf(r, control), attribute.first));
}

// The levels of controls the element's children make once read: only what is created counts,
// and a page control counts its pages' level also without pages, as placing one does.
int readLevels(const TXmlElement &element, bool inPageControl)
{
    int levels = 0;
    for (const TXmlElement &child : element.children) {
        const formats::TControlClassInfo *info = formats::controlClassByName(child.name);
        if (!info || (info->id == TControlClass::TdbTabSheet && !inPageControl))
            continue;
        const bool pageControl = info->id == TControlClass::TdbPageControl;
        const int inner = info->container ? readLevels(child, pageControl) : 0;
        levels = std::max(levels, 1 + (pageControl ? std::max(inner, 1) : inner));
    }
    return levels;
}

// The design form that owns a container's controls: the container itself, or the window
// beside the form panel the container stands on.
TAForm *ownerFormOf(QWidget *container)
{
    if (auto *form = qobject_cast<TAForm *>(container))
        return form;
    QWidget *panel = container;
    while (panel && !qobject_cast<TPanelForm *>(panel))
        panel = panel->parentWidget();
    QWidget *content = panel ? panel->parentWidget() : nullptr;
    return content ? content->findChild<TAForm *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Position and size; the sides the class does not read keep what its class and container give.
void readPlace(QWidget *control, TDesignControl &design, int unreadSides,
               const formats::TAttributeReader &v, bool pasting)
{
    using S = TDesignControl;
    if (unreadSides == (S::sdLeft | S::sdTop | S::sdWidth | S::sdHeight))
        return;
    const QRect place = v.place();
    control->setGeometry(unreadSides & S::sdLeft ? control->x() : place.x(),
                         unreadSides & S::sdTop ? control->y() : place.y(),
                         unreadSides & S::sdWidth ? control->width() : place.width(),
                         unreadSides & S::sdHeight ? control->height() : place.height());
    if (pasting)
        KeepInsideParent(control);
    if (design.ClassInfo().file->hasAnchors)
        if (const auto read = v.anchors())
            design.dbAnchors = *read;
}

void readFont(QWidget *control, TDesignControl &design, const formats::TAttributeReader &v)
{
    const formats::TStoredFont stored = v.font();
    control->setFont(formats::applyStoredFont(control->font(), stored));
    design.FontColor = stored.color;
    platform::setFontColor(control, design.FontColor);
}

// Moves the pages so that the page stored with index p stands at position p; the positions
// change while the inner loop runs, and it goes on over the new order.
void orderPages(TdbPageControl &pageControl, const QHash<const QWidget *, int> &pageIndexes)
{
    const int count = pageControl.count();
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < count; ++i)
            if (pageIndexes.value(pageControl.widget(i), 0) == p && i != p)
                pageControl.tabBar()->moveTab(i, p);
    pageControl.setCurrentIndex(0);
}

void readControls(QWidget *container, const TXmlElement &element, const TReading &reading,
                  QList<QPointer<QWidget>> *created);

// The sides a class does not take from the file are stored again as the file gives them, for
// as long as the control is left as it was read; a side the file does not give is derived.
void keepUnreadSides(TDesignControl &d, int unreadSides, const formats::TAttributeReader &v)
{
    QRect read;
    int sides = 0;
    const auto side = [&](const char *name, int bit, auto set) {
        constexpr int none = std::numeric_limits<int>::min();
        if (!(unreadSides & bit)
            || formats::readInteger(v.text(QLatin1String(name)), none) == none)
            return;
        set(v.integer(QLatin1String(name)));
        sides |= bit;
    };
    side("Left", TDesignControl::sdLeft, [&](int x) { read.moveLeft(x); });
    side("Top", TDesignControl::sdTop, [&](int y) { read.moveTop(y); });
    side("Width", TDesignControl::sdWidth, [&](int w) { read.setWidth(w); });
    side("Height", TDesignControl::sdHeight, [&](int h) { read.setHeight(h); });
    if (sides)
        d.KeepReadGeometry(read, sides);
}

// The class attributes of the element put on the control through the class's bindings. An
// unknown enumeration value leaves what the control has, and is told, since the next save
// writes what the control has instead.
void readClassAttributes(QWidget *w, const formats::TControlClassInfo &info,
                         const formats::TAttributeReader &v, const TReading &r,
                         QHash<const QWidget *, int> &pageIndexes)
{
    using K = formats::TAttributeKind;
    const TStoredClass &stored = StoredClassOf(info.id);
    for (qsizetype i = 0; i < info.classAttributeInfo.size(); ++i) {
        const formats::TAttributeInfo &a = info.classAttributeInfo[i];
        const TStoredBinding *b = bindingAt(stored, i, a);
        if (!b)
            continue;
        const QLatin1String name = b->attribute;
        switch (a.kind) {
        case K::Text:
        case K::Filter:
        case K::Sql:
            b->setText(*w, v.text(name));
            break;
        case K::Boolean:
            b->setValue(*w, v.boolean(name));
            break;
        case K::Enumeration:
            if (const std::optional<int> index = v.enumIndex(name))
                b->setValue(*w, *index);
            else if (const QString text = v.text(name); !text.isEmpty() && r.notKept)
                r.notKept->append(Lang.Forms_not_kept_value.arg(placeOf(r, w), name, text));
            break;
        default:
            if (b->readAfterSiblings)
                pageIndexes.insert(w, v.integer(name));
            else
                b->setValue(*w, v.integer(name));
            break;
        }
    }
}

// One control of the element's class inside the container, with everything inside it.
void readControl(QWidget *container, const TXmlElement &e, const formats::TControlClassInfo &info,
                 const TReading &r, QList<QPair<QString, QPointer<QWidget>>> &tabItems,
                 QHash<const QWidget *, int> &pageIndexes, QList<QPointer<QWidget>> *created)
{
    using C = TControlClass;
    auto *pageControl = dynamic_cast<TdbPageControl *>(container);
    std::optional<TNamedByReader> namedHere;
    if (!r.skipNames)
        namedHere.emplace();
    QWidget *w = info.id == C::TdbTabSheet ? AddTabSheet(*pageControl, r.owner, QString())
                                           : CreateDesignControl(info.id, r.owner, container);
    namedHere.reset();
    if (created)
        created->append(w);
    TDesignControl &d = *DesignControlOf(w);
    const formats::TAttributeReader v(e, info.id);
    if (!r.skipNames) {
        const QString name = v.text(QLatin1String("Name"));
        formats::CheckComponentName(r.owner.Components, name, w);
        w->setObjectName(name);
    }
    noteUnknownAttributes(r, w, e, formats::controlAttributes(info.id));
    const TStoredClass &stored = StoredClassOf(info.id);
    readClassAttributes(w, info, v, r, pageIndexes);
    readPlace(w, d, stored.unreadSides, v, r.pasting);
    if (info.hasFont)
        readFont(w, d, v);
    if (info.hasTabOrder) {
        // A class with a tab order but no tab stop (a panel, a group box) is no tab stop.
        d.TabStop = info.hasTabStop && v.boolean(QLatin1String("TabStop"));
        tabItems.append(
            {v.text(QLatin1String("TabOrder")) + QLatin1Char(',') + w->objectName(), w});
    }
    if (info.container) {
        readControls(w, e, r, nullptr);
    } else if (r.notKept) {
        for (const TXmlElement &child : e.children)
            r.notKept->append(Lang.Forms_not_kept_inside.arg(placeOf(r, w), child.name));
    }
    if (stored.afterRead)
        stored.afterRead(*w, {r.buttonIcons, ProjectInfo.Path});
    keepUnreadSides(d, stored.unreadSides, v);
}

void readControls(QWidget *container, const TXmlElement &element, const TReading &reading,
                  QList<QPointer<QWidget>> *created)
{
    QList<QPair<QString, QPointer<QWidget>>> tabItems;
    QHash<const QWidget *, int> pageIndexes;
    const bool inPageControl = dynamic_cast<TdbPageControl *>(container) != nullptr;
    for (const TXmlElement &child : element.children) {
        const formats::TControlClassInfo *info = formats::controlClassByName(child.name);
        // An element of no class, and a page outside a page control, are no control: they and
        // what they hold are passed over, and told, since the next save leaves them out.
        if (!info) {
            if (reading.notKept)
                reading.notKept->append(Lang.Forms_not_kept_element.arg(
                    placeOf(reading, container), Lang.Forms_file_unknown_class.arg(child.name)));
            continue;
        }
        if (info->id == TControlClass::TdbTabSheet && !inPageControl) {
            if (reading.notKept)
                reading.notKept->append(Lang.Forms_not_kept_stray_page.arg(
                    placeOf(reading, container), child.attribute(QStringLiteral("Name"))));
            continue;
        }
        readControl(container, child, *info, reading, tabItems, pageIndexes, created);
    }
    // Once all pages are there, rather than after each one: the same order for the indexes a
    // page control holds, without a pass over all pages per page.
    if (!pageIndexes.isEmpty())
        orderPages(*static_cast<TdbPageControl *>(container), pageIndexes);
    // Sorted once; then each control moves to its key's place, as the keys come.
    std::stable_sort(tabItems.begin(), tabItems.end(), [](const auto &a, const auto &b) {
        return formats::CompareTabOrderItems(a.first, b.first);
    });
    QList<std::pair<TDesignControl *, int>> moves;
    moves.reserve(tabItems.size());
    for (const auto &[item, control] : tabItems)
        if (TDesignControl *design = control ? DesignControlOf(control) : nullptr)
            moves.append({design, formats::tabOrderKey(item)});
    TDesignControl::SetTabOrders(container, moves);
}

} // namespace

void SaveControlsXml(QWidget *container, TXmlElement &element, QWidget *singleControl)
{
    if (singleControl) {
        const TDesignControl *design = DesignControlOf(singleControl);
        if (design)
            element.children.append(
                controlElement(singleControl, *design, design->TabOrder()));
        return;
    }
    const QList<TStoredChild> children = storedChildren(container);
    element.children.reserve(element.children.size() + children.size());
    for (const TStoredChild &child : children)
        element.children.append(controlElement(child.widget, *child.design, child.tabOrder));
}

std::optional<QByteArray> FormsXmlBytes(const QString &FileName, const TDesignPages &pages)
{
    formats::TFormsDocument document;
    const qsizetype formCount = pages.DesignForms().size();
    for (int index = 1; index <= formCount; ++index) {
        TPanelForm *panel = pages.PanelFormOfPage(index);
        if (!panel)
            continue;
        TXmlElement form{panel->objectName(),
                         {{QStringLiteral("Caption"), panel->Caption},
                          {QStringLiteral("Width"), integer(panel->width())},
                          {QStringLiteral("Height"), integer(panel->height())},
                          {QStringLiteral("Color"), integer(panel->Color)},
                          {QStringLiteral("Sizeable"), boolean(panel->Sizeable)}},
                         {}};
        SaveControlsXml(panel, form);
        document.forms.append(std::move(form));
    }
    if (document.forms.isEmpty())
        return std::nullopt;
    // What the reader would refuse is refused here, before any file of the save is replaced.
    return formats::formsFileBytes(FileName, document);
}

void SaveAllForms(const QString &FileName, const TDesignPages &pages)
{
    platform::replaceFilesTogether({{FileName, FormsXmlBytes(FileName, pages)}});
}

void SaveProjectFiles(const QString &Folder, const TTableEditor &tables, const TDesignPages &pages,
                      QList<platform::FileReplacement> alongside)
{
    // Both files are made before either is replaced: a file refused leaves the project as it
    // was, and the two are replaced together, never one without the other.
    const QString tablesFile = QDir(Folder).filePath(QStringLiteral("tables.ini"));
    const QString formsFile = QDir(Folder).filePath(QStringLiteral("forms.xml"));
    if (std::optional<QByteArray> bytes = TablesIniBytes(tablesFile, tables))
        alongside.append({tablesFile, std::move(bytes)});
    alongside.append({formsFile, FormsXmlBytes(formsFile, pages)});
    platform::replaceFilesTogether(alongside);
}

namespace {

const QStringList &formAttributeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const formats::TAttributeInfo &a : formats::formAttributeInfo())
            list.append(a.name);
        return list;
    }();
    return names;
}

// One message for all that is not kept; a long list is cut, the rest counted.
void tellNotKept(QWidget *owner, const QString &heading, const QStringList &items)
{
    if (!items.isEmpty())
        reportList(owner, heading, items);
}

} // namespace

void LoadFormsXml(const QString &FileName, TDesignPages &pages, QWidget *messageOwner)
{
    if (!QFileInfo::exists(FileName))
        return;
    const QString shownName = platform::nativeAbsolutePath(FileName);
    const auto refuse = [&](const QString &what) {
        return platform::Error(Lang.Forms_file_not_opened.arg(shownName, what));
    };
    formats::TFormsDocument document;
    try {
        document = formats::readFormsFile(FileName);
    } catch (const platform::Error &e) {
        throw refuse(e.message());
    }
    QString formName;
    QStringList notKept;
    try {
        // Each form is built behind the page shown and made active once built, the last one
        // staying so; a page shown while it is built would have every control post its layout
        // to a queue searched once per post.
        TPanelForm *built = nullptr;
        for (const TXmlElement &element : document.forms) {
            formName = element.name;
            TPanelForm *panel = pages.CreateNewForm(element.name, false);
            TAForm *form = ownerFormOf(panel);
            const formats::TAttributeReader v(element, formats::formAttributeInfo());
            panel->Caption = v.text(QLatin1String("Caption"));
            form->setWindowTitle(panel->Caption);
            form->SetClientSize(
                QSize(v.integer(QLatin1String("Width")), v.integer(QLatin1String("Height"))));
            panel->setColor(v.integer(QLatin1String("Color")));
            panel->Sizeable = v.boolean(QLatin1String("Sizeable"));
            const TReading reading{*form, false, false, pages.ImageListButtonIcons, &notKept};
            noteUnknownAttributes(reading, panel, element, formAttributeNames());
            readControls(panel, element, reading, nullptr);
            built = panel;
        }
        // What building posted is delivered before the page is shown: showing a control posts
        // its container's layout again, and each post searches the whole queue.
        QCoreApplication::sendPostedEvents();
        if (built)
            pages.MakeActive(built);
    } catch (const platform::Error &e) {
        // Nothing of a file that was not taken whole stays to be saved over it.
        pages.DeleteAllForms();
        throw refuse(Lang.Forms_file_in_form.arg(formName, e.message()));
    } catch (...) {
        pages.DeleteAllForms();
        throw;
    }
    tellNotKept(messageOwner, Lang.Forms_file_not_kept.arg(shownName), notKept);
}

void LoadControlsXml(QWidget *container, const TXmlElement &element, bool skipNames, bool pasting,
                     const TImageList &buttonIcons)
{
    TAForm *owner = ownerFormOf(container);
    if (!owner)
        return;
    readControls(container, element, {*owner, skipNames, pasting, buttonIcons}, nullptr);
}

void KeepInsideParent(QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    int left = control->x();
    int top = control->y();
    if (left + control->width() > parent->width())
        left = parent->width() - control->width();
    if (top + control->height() > parent->height())
        top = parent->height() - control->height();
    control->move(std::max(left, 0), std::max(top, 0));
}

QString ControlToClipboardXml(QWidget *control)
{
    TXmlElement root{clipboardRoot, {}, {}};
    SaveControlsXml(control, root, control);
    const QByteArray bytes = formats::elementDocumentBytes(clipboardRoot, root.children.value(0));
    // The bytes are UTF-16 little-endian after their mark; the clipboard takes the text.
    QStringDecoder decoder(QStringConverter::Utf16LE);
    return decoder.decode(QByteArrayView(bytes).sliced(2));
}

bool ClipboardXmlToControls(QWidget *container, const QString &text, bool skipNames,
                            const TImageList &buttonIcons)
{
    // Whatever else was copied, elsewhere, is no paste.
    if (!text.contains(QLatin1String("<clipboard>")))
        return false;
    TAForm *owner = ownerFormOf(container);
    if (!owner)
        return false;
    const TXmlElement root =
        formats::readElementDocument(text.toUtf8(), clipboardRoot, clipboardRoot);
    // Refused before anything is made: saved, the form could not be opened again.
    const bool inPageControl = dynamic_cast<TdbPageControl *>(container) != nullptr;
    const int levels = readLevels(root, inPageControl);
    if (!NestingFits(container, levels))
        throw platform::Error(Lang.Paste_nests_too_deep.arg(ControlNesting(container) + levels)
                                  .arg(formats::maxControlNesting));
    QList<QPointer<QWidget>> created;
    QStringList notKept;
    try {
        readControls(container, root, {*owner, skipNames, true, buttonIcons, &notKept}, &created);
    } catch (...) {
        // A paste is whole or nothing: what it made before the failure goes again.
        for (const QPointer<QWidget> &control : created) {
            if (!control)
                continue;
            if (DesignGrabHandle)
                DesignGrabHandle->Forget(control);
            delete control.data();
        }
        throw;
    }
    tellNotKept(container, Lang.Forms_paste_not_kept, notKept);
    return !created.isEmpty();
}

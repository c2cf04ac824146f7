#include "designer/project/uSaveLoad.h"

#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/ComponentName.h"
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

// Sizes and positions from a file are bounded to what a window system can place and a font can
// draw, as the runtime bounds them, before any arithmetic on them.
constexpr int maxCoordinate = 32767;
constexpr int maxFontPoints = 1638;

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

// The stored attributes of a control, each with its value, in writing order. The values are
// given in that order and put in place as they come; an attribute the class does not store is
// passed over, one given no value stays empty.
class TStoredValues {
public:
    explicit TStoredValues(const QStringList &names) : m_names(names)
    {
        m_attributes.reserve(names.size());
        for (const QString &name : names)
            m_attributes.append({name, QString()});
    }
    void insert(QLatin1String name, QString value)
    {
        qsizetype at = m_next;
        if (at >= m_names.size() || !sameName(m_names[at], name)) {
            at = m_names.indexOf(name);
            if (at < 0)
                return;
        }
        m_attributes[at].second = std::move(value);
        m_next = at + 1;
    }
    QList<QPair<QString, QString>> take() { return std::move(m_attributes); }

private:
    static bool sameName(const QString &stored, QLatin1String name)
    {
        if (stored.size() != name.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (stored[i] != QLatin1Char(name[i]))
                return false;
        return true;
    }
    const QStringList &m_names;
    QList<QPair<QString, QString>> m_attributes;
    qsizetype m_next = 0;
};

// The value of each stored attribute of a control, in writing order.
QList<QPair<QString, QString>> storedValues(QWidget *w, const TDesignControl &d, int tabOrder)
{
    const formats::TControlClassInfo &info = *d.ClassInfo().file;
    TStoredValues v(formats::controlAttributes(info.id));
    v.insert(QLatin1String("Name"), w->objectName());
    // Within the bounds the reader takes, or the file would read back otherwise: the page area
    // of a page control narrower than its frame has a negative width.
    const QRect place = d.StoredGeometry();
    v.insert(QLatin1String("Left"), integer(std::clamp(place.x(), -maxCoordinate, maxCoordinate)));
    v.insert(QLatin1String("Top"), integer(std::clamp(place.y(), -maxCoordinate, maxCoordinate)));
    v.insert(QLatin1String("Width"), integer(std::clamp(place.width(), 0, maxCoordinate)));
    v.insert(QLatin1String("Height"), integer(std::clamp(place.height(), 0, maxCoordinate)));
    if (info.hasAnchors)
        v.insert(QLatin1String("dbAnchors"), formats::writeAnchors(d.dbAnchors));
    if (info.hasFont) {
        const QFont font = w->font();
        v.insert(QLatin1String("FontName"), font.family());
        v.insert(QLatin1String("FontSize"), integer(fontPoints(font)));
        v.insert(QLatin1String("FontColor"), integer(d.FontColor));
        v.insert(QLatin1String("FontStyle"), integer(fontStyleBits(font)));
    }
    if (info.hasTabOrder)
        v.insert(QLatin1String("TabOrder"), integer(tabOrder));
    if (info.hasTabStop)
        v.insert(QLatin1String("TabStop"), boolean(d.TabStop));
    const auto text = [&](const char *name, QString value) {
        v.insert(QLatin1String(name), std::move(value));
    };
    if (auto *b = qobject_cast<TdbButton *>(w)) {
        text("Caption", b->text());
        text("dbActionType", formats::writeEnum(b->dbActionType));
        text("dbReportOpenIn", formats::writeEnum(b->dbReportOpenIn));
        text("dbListControls", b->dbListControls);
        text("dbListFields", b->dbListFields);
        text("dbListFieldsNames", b->dbListFieldsNames);
        text("dbResultControl", b->dbResultControl);
        text("dbGeneralTable", b->dbGeneralTable);
        text("dbFormName", b->dbFormName);
        text("dbSQL", formats::writeSql(b->dbSQL));
        text("dbReportFile", b->dbReportFile);
        text("dbSortField", b->dbSortField);
        text("dbIconName", b->dbIconName());
        text("dbConfirmDelete", boolean(b->dbConfirmDelete));
        text("dbSortAsc", boolean(b->dbSortAsc));
    } else if (auto *e = qobject_cast<TdbEdit *>(w)) {
        text("ReadOnly", boolean(e->ReadOnly));
        text("dbTable", e->dbTable);
        text("dbField", e->dbField);
        text("Color", integer(e->Color));
        text("dbDefaultValue", e->dbDefaultValue);
        text("dbEditMask", e->dbEditMask);
        text("dbFilter", formats::writeFilter(e->dbFilter));
    } else if (auto *c = qobject_cast<TdbEditCount *>(w)) {
        text("ReadOnly", boolean(c->ReadOnly));
        text("dbTable", c->dbTable);
        text("dbBeginValue", integer(c->dbBeginValue));
        text("Color", integer(c->Color));
    } else if (auto *m = qobject_cast<TdbMemo *>(w)) {
        text("ReadOnly", boolean(m->ReadOnly));
        text("dbTable", m->dbTable);
        text("dbField", m->dbField);
        text("Color", integer(m->Color));
        text("dbDefaultValue", m->dbDefaultValue);
    } else if (auto *c = qobject_cast<TdbComboBox *>(w)) {
        text("dbTable", c->dbTable);
        text("dbField", c->dbField);
        text("dbDefaultID", integer(c->dbDefaultID));
        text("DropDownCount", integer(c->DropDownCount));
        text("dbSort", boolean(c->dbSort));
    } else if (auto *c = qobject_cast<TdbCheckBox *>(w)) {
        text("dbTable", c->dbTable);
        text("dbField", c->dbField);
        text("Caption", c->text());
        text("AllowGrayed", boolean(c->AllowGrayed()));
        text("dbDefaultState", formats::writeEnum(c->dbDefaultState));
    } else if (auto *p = qobject_cast<TdbDateTimePicker *>(w)) {
        text("dbTable", p->dbTable);
        text("dbField", p->dbField);
        text("dbCalendarControl", p->dbCalendarControl);
        text("dbDefaultChecked", boolean(p->dbDefaultChecked));
        text("DateFormat", formats::writeEnum(p->DateFormat()));
        text("dbFilter", formats::writeFilter(p->dbFilter));
        text("Format", p->Format());
        text("Kind", formats::writeEnum(p->Kind()));
    } else if (auto *c = qobject_cast<TdbMonthCalendar *>(w)) {
        text("dbTable", c->dbTable);
        text("dbField", c->dbField);
        text("dbFilter", formats::writeFilter(c->dbFilter));
    } else if (auto *g = qobject_cast<TdbStringGrid *>(w)) {
        text("DefaultRowHeight", integer(g->DefaultRowHeight()));
        text("DrawingStyle", formats::writeEnum(g->DrawingStyle));
        text("dbGeneralTable", g->dbGeneralTable);
        text("dbListFields", g->dbListFields);
        text("dbListFieldsNames", g->dbListFieldsNames);
        text("dbAutoExecute", boolean(g->dbAutoExecute));
        text("dbSortField", g->dbSortField);
        text("dbSortAsc", boolean(g->dbSortAsc));
    } else if (auto *l = qobject_cast<TdbLabel *>(w)) {
        text("Caption", l->Caption());
    } else if (auto *g = qobject_cast<TdbGroupBox *>(w)) {
        text("Caption", g->title());
    } else if (auto *p = qobject_cast<TdbPanel *>(w)) {
        text("Color", integer(p->Color));
    } else if (auto *p = qobject_cast<TdbPageControl *>(w)) {
        text("Style", formats::writeEnum(p->Style));
        text("TabPosition", formats::writeEnum(p->StoredTabPosition()));
    } else if (auto *p = qobject_cast<TdbTabSheet *>(w)) {
        text("Caption", p->Caption());
        text("PageIndex", integer(p->PageIndex()));
    } else if (auto *i = qobject_cast<TdbImage *>(w)) {
        text("dbFileName", i->dbFileName);
        text("Proportional", boolean(i->Proportional()));
        text("Stretch", boolean(i->Stretch()));
        text("Transparent", boolean(i->Transparent()));
    } else if (auto *i = qobject_cast<TdbImageDataBase *>(w)) {
        text("dbTable", i->dbTable);
        text("dbField", i->dbField);
        text("Proportional", boolean(i->Proportional()));
        text("Stretch", boolean(i->Stretch()));
        text("Transparent", boolean(i->Transparent()));
    } else if (auto *f = qobject_cast<TdbFileToDatabase *>(w)) {
        text("dbTable", f->dbTable);
        text("dbField", f->dbField);
        text("Color", integer(f->Color));
    }
    return v.take();
}

TXmlElement controlElement(QWidget *control, const TDesignControl &design, int tabOrder)
{
    const formats::TControlClassInfo &info = *design.ClassInfo().file;
    // The picker's check box is what its default state means.
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(control))
        picker->dbDefaultChecked = picker->Checked();
    TXmlElement element{info.name, storedValues(control, design, tabOrder), {}};
    // The parts of a file box are its own, never controls of the form.
    if (info.windowed && info.id != TControlClass::TdbFileToDatabase)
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

// The classes whose elements the readers read controls from.
bool holdsControls(TControlClass id)
{
    return id == TControlClass::TdbPanel || id == TControlClass::TdbGroupBox
        || id == TControlClass::TdbPageControl || id == TControlClass::TdbTabSheet;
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
        const int inner = holdsControls(info->id) ? readLevels(child, pageControl) : 0;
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

class TElementValues {
public:
    explicit TElementValues(const TXmlElement &element) : m_element(element) {}
    QString text(const char *name) const { return m_element.attribute(QLatin1String(name)); }
    int integer(const char *name, int defaultValue) const
    {
        return formats::readInteger(text(name), defaultValue);
    }
    int coordinate(const char *name) const
    {
        return std::clamp(integer(name, 0), -maxCoordinate, maxCoordinate);
    }
    int extent(const char *name, int defaultValue) const
    {
        return std::clamp(integer(name, defaultValue), 0, maxCoordinate);
    }
    bool boolean(const char *name) const { return formats::readBoolean(text(name)); }
    // A missing or unknown value leaves what the control has; an unknown one is told, since
    // the next save writes what the control has instead.
    template <typename E> E enumeration(const char *name, E current) const
    {
        const QString stored = text(name);
        const std::optional<E> read = formats::readEnum<E>(stored);
        if (!read && !stored.isEmpty() && m_notKept)
            m_notKept->append(Lang.Forms_not_kept_value.arg(m_place, QLatin1String(name), stored));
        return read.value_or(current);
    }
    void tellUnknownValues(QStringList *notKept, const QString &place)
    {
        m_notKept = notKept;
        m_place = place;
    }

private:
    const TXmlElement &m_element;
    QStringList *m_notKept = nullptr;
    QString m_place;
};

// Position and size; the sides a class does not read keep what its class and container give.
void readPlace(QWidget *control, const TElementValues &v, bool readWidth = true,
               bool readHeight = true)
{
    control->setGeometry(v.coordinate("Left"), v.coordinate("Top"),
                         readWidth ? v.extent("Width", 0) : control->width(),
                         readHeight ? v.extent("Height", 0) : control->height());
}

void readFont(QWidget *control, TDesignControl &design, const TElementValues &v)
{
    QFont font = control->font();
    if (const QString name = v.text("FontName"); !name.isEmpty())
        font.setFamily(name);
    font.setPointSize(std::clamp(v.integer("FontSize", 8), 1, maxFontPoints));
    const int style = v.integer("FontStyle", 0) & 0xFF;
    font.setBold(style & formats::fsBold);
    font.setItalic(style & formats::fsItalic);
    font.setUnderline(style & formats::fsUnderline);
    font.setStrikeOut(style & formats::fsStrikeOut);
    control->setFont(font);
    design.FontColor = v.integer("FontColor", 0);
    platform::setFontColor(control, design.FontColor);
}

// The picture file of a static picture: a name without a drive is the project folder's.
QString pictureFile(const QString &name)
{
    if (name.contains(QLatin1String(":\\")) || QDir::isAbsolutePath(name))
        return name;
    return ProjectInfo.Path + name;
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
void keepUnreadSides(TDesignControl &d, const TElementValues &v)
{
    using C = TControlClass;
    const C id = d.ControlClass();
    QRect read;
    int sides = 0;
    const auto side = [&](const char *name, int bit, bool isExtent, auto set) {
        constexpr int none = std::numeric_limits<int>::min();
        const int value = v.integer(name, none);
        if (value == none)
            return;
        set(isExtent ? std::clamp(value, 0, maxCoordinate)
                     : std::clamp(value, -maxCoordinate, maxCoordinate));
        sides |= bit;
    };
    if (id == C::TdbTabSheet) {
        side("Left", TDesignControl::sdLeft, false, [&](int x) { read.moveLeft(x); });
        side("Top", TDesignControl::sdTop, false, [&](int y) { read.moveTop(y); });
    }
    if (id == C::TdbLabel || id == C::TdbTabSheet)
        side("Width", TDesignControl::sdWidth, true, [&](int w) { read.setWidth(w); });
    if (id == C::TdbFileToDatabase || id == C::TdbTabSheet)
        side("Height", TDesignControl::sdHeight, true, [&](int h) { read.setHeight(h); });
    if (sides)
        d.KeepReadGeometry(read, sides);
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
    TElementValues v(e);
    if (!r.skipNames) {
        const QString name = v.text("Name");
        formats::CheckComponentName(r.owner.Components, name, w);
        w->setObjectName(name);
    }
    noteUnknownAttributes(r, w, e, formats::controlAttributes(info.id));
    v.tellUnknownValues(r.notKept, placeOf(r, w));
    const auto keepInside = [&] {
        if (r.pasting)
            KeepInsideParent(w);
    };
    const auto anchors = [&] {
        if (const auto read = formats::readAnchors(v.text("dbAnchors")))
            d.dbAnchors = *read;
    };
    const auto placed = [&](bool width = true, bool height = true) {
        readPlace(w, v, width, height);
        keepInside();
        anchors();
    };
    const auto color = [&](auto *control, int defaultColor) {
        control->setColor(v.integer("Color", defaultColor));
    };
    switch (info.id) {
    case C::TdbButton: {
        auto *b = static_cast<TdbButton *>(w);
        b->setText(v.text("Caption"));
        b->ApplyIconName(v.text("dbIconName"));
        b->setImageList(&r.buttonIcons);
        placed();
        b->dbActionType = v.enumeration("dbActionType", b->dbActionType);
        b->dbReportOpenIn = v.enumeration("dbReportOpenIn", b->dbReportOpenIn);
        b->dbGeneralTable = v.text("dbGeneralTable");
        b->dbListControls = v.text("dbListControls");
        b->dbListFields = v.text("dbListFields");
        b->dbListFieldsNames = v.text("dbListFieldsNames");
        b->dbResultControl = v.text("dbResultControl");
        b->dbFormName = v.text("dbFormName");
        b->dbSQL = formats::readSql(v.text("dbSQL"));
        b->dbReportFile = v.text("dbReportFile");
        b->dbSortField = v.text("dbSortField");
        b->dbSortAsc = v.boolean("dbSortAsc");
        b->dbConfirmDelete = v.boolean("dbConfirmDelete");
        break;
    }
    case C::TdbEdit: {
        auto *e = static_cast<TdbEdit *>(w);
        placed();
        e->ReadOnly = v.boolean("ReadOnly");
        e->dbDefaultValue = v.text("dbDefaultValue");
        e->setText(e->dbDefaultValue);
        e->dbEditMask = v.text("dbEditMask");
        e->dbTable = v.text("dbTable");
        e->dbField = v.text("dbField");
        color(e, formats::clWindow);
        e->dbFilter = formats::readFilter(v.text("dbFilter"));
        break;
    }
    case C::TdbEditCount: {
        auto *c = static_cast<TdbEditCount *>(w);
        placed();
        c->ReadOnly = v.boolean("ReadOnly");
        c->dbTable = v.text("dbTable");
        c->dbBeginValue = v.integer("dbBeginValue", 1);
        c->clear();
        color(c, formats::clWindow);
        break;
    }
    case C::TdbMemo: {
        auto *m = static_cast<TdbMemo *>(w);
        placed();
        m->ReadOnly = v.boolean("ReadOnly");
        m->dbDefaultValue = v.text("dbDefaultValue");
        m->setPlainText(m->dbDefaultValue);
        m->dbTable = v.text("dbTable");
        m->dbField = v.text("dbField");
        color(m, formats::clWindow);
        break;
    }
    case C::TdbCheckBox: {
        auto *c = static_cast<TdbCheckBox *>(w);
        placed();
        c->setText(v.text("Caption"));
        c->dbTable = v.text("dbTable");
        c->dbField = v.text("dbField");
        c->setAllowGrayed(v.boolean("AllowGrayed"));
        c->dbDefaultState = v.enumeration("dbDefaultState", c->dbDefaultState);
        c->setState(c->dbDefaultState);
        break;
    }
    case C::TdbDateTimePicker: {
        auto *p = static_cast<TdbDateTimePicker *>(w);
        placed();
        p->setKind(v.enumeration("Kind", p->Kind()));
        p->setFormat(v.text("Format"));
        p->dbFilter = formats::readFilter(v.text("dbFilter"));
        p->setDateFormat(v.enumeration("DateFormat", p->DateFormat()));
        p->dbTable = v.text("dbTable");
        p->dbField = v.text("dbField");
        p->dbCalendarControl = v.text("dbCalendarControl");
        p->dbDefaultChecked = v.boolean("dbDefaultChecked");
        p->setChecked(p->dbDefaultChecked);
        break;
    }
    case C::TdbMonthCalendar: {
        auto *c = static_cast<TdbMonthCalendar *>(w);
        placed();
        c->dbFilter = formats::readFilter(v.text("dbFilter"));
        c->dbTable = v.text("dbTable");
        c->dbField = v.text("dbField");
        break;
    }
    case C::TdbComboBox: {
        auto *c = static_cast<TdbComboBox *>(w);
        placed();
        c->dbTable = v.text("dbTable");
        c->dbField = v.text("dbField");
        c->dbDefaultID = v.integer("dbDefaultID", 0);
        c->DropDownCount = v.integer("DropDownCount", 8);
        c->dbSort = v.boolean("dbSort");
        break;
    }
    case C::TdbStringGrid: {
        auto *g = static_cast<TdbStringGrid *>(w);
        placed();
        g->setDefaultRowHeight(v.extent("DefaultRowHeight", 18));
        g->DrawingStyle = v.enumeration("DrawingStyle", g->DrawingStyle);
        g->dbGeneralTable = v.text("dbGeneralTable");
        g->dbListFields = v.text("dbListFields");
        g->dbListFieldsNames = v.text("dbListFieldsNames");
        g->dbAutoExecute = v.boolean("dbAutoExecute");
        g->dbSortField = v.text("dbSortField");
        g->dbSortAsc = v.boolean("dbSortAsc");
        break;
    }
    case C::TdbLabel:
        static_cast<TdbLabel *>(w)->setCaption(v.text("Caption"));
        placed(false);
        break;
    case C::TdbPanel:
        readPlace(w, v);
        color(static_cast<TdbPanel *>(w), formats::clBtnFace);
        d.TabStop = false;
        keepInside();
        anchors();
        break;
    case C::TdbGroupBox:
        static_cast<TdbGroupBox *>(w)->setTitle(v.text("Caption"));
        readPlace(w, v);
        d.TabStop = false;
        keepInside();
        anchors();
        break;
    case C::TdbPageControl: {
        auto *p = static_cast<TdbPageControl *>(w);
        placed();
        // Written always; read back too, so that a round trip keeps what the inspector set.
        p->Style = v.enumeration("Style", p->Style);
        p->setStoredTabPosition(v.enumeration("TabPosition", p->StoredTabPosition()));
        break;
    }
    case C::TdbTabSheet:
        static_cast<TdbTabSheet *>(w)->setCaption(v.text("Caption"));
        pageIndexes.insert(w, v.integer("PageIndex", 0));
        break;
    case C::TdbImage:
    case C::TdbImageDataBase: {
        auto *i = static_cast<TDesignImage *>(w);
        if (info.id == C::TdbImage) {
            static_cast<TdbImage *>(w)->dbFileName = v.text("dbFileName");
        } else {
            static_cast<TdbImageDataBase *>(w)->dbTable = v.text("dbTable");
            static_cast<TdbImageDataBase *>(w)->dbField = v.text("dbField");
        }
        i->setProportional(v.boolean("Proportional"));
        i->setStretch(v.boolean("Stretch"));
        i->setTransparent(v.boolean("Transparent"));
        placed();
        break;
    }
    case C::TdbFileToDatabase: {
        auto *f = static_cast<TdbFileToDatabase *>(w);
        placed(true, false);
        f->clear();
        f->dbTable = v.text("dbTable");
        f->dbField = v.text("dbField");
        color(f, formats::clWindow);
        break;
    }
    }
    if (info.hasFont)
        readFont(w, d, v);
    if (info.hasTabOrder) {
        d.TabStop = v.boolean("TabStop");
        tabItems.append({v.text("TabOrder") + QLatin1Char(',') + w->objectName(), w});
    }
    if (holdsControls(info.id)) {
        readControls(w, e, r, nullptr);
    } else if (r.notKept) {
        for (const TXmlElement &child : e.children)
            r.notKept->append(Lang.Forms_not_kept_inside.arg(placeOf(r, w), child.name));
    }
    // The label's width follows its caption and font; its stored height stays, so that a
    // project opened and saved again keeps its labels as they were.
    if (auto *label = qobject_cast<TdbLabel *>(w))
        label->resize(label->sizeHint().width(), label->height());
    keepUnreadSides(d, v);
    if (auto *image = qobject_cast<TdbImage *>(w); image && !image->dbFileName.isEmpty()) {
        const QString file = pictureFile(image->dbFileName);
        // A picture that cannot be read leaves the placeholder; its name is kept.
        if (QFileInfo(file).isFile()) {
            try {
                image->LoadPicture(file);
            } catch (const platform::Error &) {
            }
        }
    }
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

const QStringList &formAttributes()
{
    static const QStringList names{QStringLiteral("Caption"), QStringLiteral("Width"),
                                   QStringLiteral("Height"), QStringLiteral("Color"),
                                   QStringLiteral("Sizeable")};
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
            const TElementValues v(element);
            panel->Caption = v.text("Caption");
            form->setWindowTitle(panel->Caption);
            form->SetClientSize(QSize(v.extent("Width", 640), v.extent("Height", 480)));
            panel->setColor(v.integer("Color", panel->Color));
            panel->Sizeable = v.boolean("Sizeable");
            const TReading reading{*form, false, false, pages.ImageListButtonIcons, &notKept};
            noteUnknownAttributes(reading, panel, element, formAttributes());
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

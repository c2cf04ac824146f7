/*
 * Serves a form's result grid, packing its rows of text into large blocks of UTF-16 text that each
 * carry a table of cell ends, and showing them through a table model in a table view that always
 * has at least one row. A search builds its statement from the grid's list fields and the
 * conditions its search controls give, runs it, and loadResult turns each value into display text
 * in one pass. It sets the id list before the single model reset. Cells, RowCount and the find
 * position count the titles as row 0, one more than the model's rows. A context menu, keys and
 * Ctrl-clicks copy cells or open a non-modal find dialog.
 */
#include "runtime/controls/dbStringGridEx.h"

#include "formats/TableModel.h"
#include "platform/Clipboard.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/uLang.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbCursor.h"
#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSearchQuery.h"
#include "runtime/data/dbSqlValues.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <optional>

// ---------------------------------------------------------------------------------------------
// TGridRows, TGridModel

int TGridRows::rowCount() const
{
    // Cells are stored row after row, so the count of whole rows is the cell count divided by the
    // columns; a grid of no columns has no rows.
    return m_columnCount == 0 ? 0 : static_cast<int>(m_cells / m_columnCount);
}

namespace {
// The first block is small, as most results are; a result that outgrows it goes on in huge pages.
constexpr std::size_t firstBlockBytes = 256 * 1024;
// A fifth of a block holds the ends of its cells: about what a typical cell's text leaves.
constexpr std::size_t bytesPerCellEnd = 20;
// Room for the cells that follow a cell too long for an ordinary block, in its own block.
constexpr qsizetype cellsBesideLongCell = 64;
} // namespace

// Gives the block the next cell goes into, where `characters` is that cell's length in UTF-16
// units; blocks are filled in order and only the last one is ever reused.
TGridRows::Block &TGridRows::blockWithRoom(qsizetype characters)
{
    if (!m_blocks.empty()) {
        Block &last = m_blocks.back();
        // The last block serves while it has a free cell end and its text can take the whole cell;
        // a cell is never split across blocks.
        if (last.cells < last.cellRoom && last.characters + characters <= last.characterRoom)
            return last;
    }
    if (m_nextBlockBytes == 0)
        m_nextBlockBytes = firstBlockBytes;
    // With the first block of 262144 bytes, cellRoom is 262144 / 20 = 13107 ends, leaving (262144
    // - 13107 * 4) / 2 = 104858 characters of text.
    std::size_t bytes = m_nextBlockBytes;
    qsizetype cellRoom = qsizetype(bytes / bytesPerCellEnd);
    // A cell longer than an ordinary block's text gets a block sized for itself plus 64 cell ends;
    // the size for the next ordinary block is left as it was.
    if (characters > qsizetype((bytes - cellRoom * sizeof(quint32)) / sizeof(char16_t))) {
        cellRoom = cellsBesideLongCell;
        bytes = cellRoom * sizeof(quint32) + std::size_t(characters) * sizeof(char16_t);
    } else {
        // Once one ordinary block has been made, every later ordinary block is a huge page.
        m_nextBlockBytes = platform::LargeBlock::hugeSize;
    }
    Block &block = m_blocks.emplace_back();
    block.memory = platform::LargeBlock(bytes);
    // firstCell is the index of the next cell to be appended, so the blocks' firstCell values rise
    // in order, which cellView's binary search relies on.
    block.firstCell = m_cells;
    block.cellRoom = cellRoom;
    // The text room comes from the size the block really got, after its cell ends, rather than
    // from the size asked for.
    block.characterRoom =
        qsizetype((block.memory.size() - cellRoom * sizeof(quint32)) / sizeof(char16_t));
    return block;
}

void TGridRows::appendToNewBlock(QStringView cell)
{
    // The new block is sized to the cell, so appendTo is called on a block that has room for it.
    appendTo(blockWithRoom(cell.size()), cell);
}

// The view points into the block's memory, so it holds only while these rows are kept unchanged; a
// cell out of range gives an empty view.
QStringView TGridRows::cellView(int column, int row) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columnCount)
        return {};
    // With 3 columns, row 2 column 1 is cell 2 * 3 + 1 = 7.
    const qsizetype at = qsizetype(row) * m_columnCount + column;
    // The last block that starts at or before the cell holds it.
    const auto holder = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), at,
                                         [](qsizetype cell, const Block &block) {
                                             return cell < block.firstCell;
                                         }) - 1;
    // ends[i] is where cell i of the block stops in its text, so a cell runs from the previous
    // cell's end (0 for the block's first cell) to its own end.
    const qsizetype inBlock = at - holder->firstCell;
    const quint32 *ends = holder->ends();
    const qsizetype start = inBlock == 0 ? 0 : ends[inBlock - 1];
    return QStringView(holder->text() + start, ends[inBlock] - start);
}

QStringList TGridIds::toList() const
{
    QStringList list;
    list.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        list.append((*this)[row]);
    return list;
}

// Compares each id as a view against the list, so the ids are never copied into strings.
bool operator==(const TGridIds &ids, const QStringList &list)
{
    if (ids.size() != list.size())
        return false;
    for (qsizetype row = 0; row < list.size(); ++row)
        if (ids.view(row) != list[row])
            return false;
    return true;
}

int TGridModel::rowCount(const QModelIndex &parent) const
{
    // An empty result still reports one row, which shows as an empty line below the titles;
    // rows().rowCount() gives the real count of data rows.
    return parent.isValid() ? 0 : std::max(1, m_rows.rowCount());
}

int TGridModel::columnCount(const QModelIndex &parent) const
{
    // The titles decide the column count; setColumnCount keeps them the same length as the rows'
    // column count.
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.column(), index.row());
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_titles.value(section);
}

void TGridModel::setColumnCount(int count)
{
    // A negative count is taken as 0, and an unchanged count leaves the rows and titles untouched
    // and sends no reset.
    count = std::max(0, count);
    if (count == m_titles.size())
        return;
    beginResetModel();
    m_titles.resize(count);
    // As in a grid of cells, the cells of removed columns are gone and new columns are empty.
    TGridRows rows(count);
    for (int row = 0; row < m_rows.rowCount(); ++row)
        for (int column = 0; column < count; ++column)
            rows.append(m_rows.cell(column, row));
    m_rows = std::move(rows);
    endResetModel();
}

// Sets only the titles of existing columns: extra titles are dropped and missing ones become
// empty; the column count stays as it is.
void TGridModel::setTitles(const QStringList &titles)
{
    for (qsizetype i = 0; i < m_titles.size(); ++i)
        m_titles[i] = titles.value(i);
    if (!m_titles.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_titles.size()) - 1);
}

void TGridModel::setRows(TGridRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString TGridModel::cell(int column, int dataRow) const
{
    // A column beyond the titles yields an empty cell.
    return column < m_titles.size() ? m_rows.cell(column, dataRow) : QString();
}

// ---------------------------------------------------------------------------------------------
// The search

namespace {

// How a column's stored values are shown.
enum class TCellKind { Text, Date, Time, DateTime, Boolean };

// Takes a "table.field" name; a name without a dot, or a field whose cached type is none of these
// four, is shown as text.
TCellKind cellKindOf(const QString &qualifiedName)
{
    const qsizetype dot = qualifiedName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return TCellKind::Text;
    const QString type = GetCachedFieldType(qualifiedName.left(dot), qualifiedName.mid(dot + 1));
    if (type == QLatin1String("DATE"))
        return TCellKind::Date;
    if (type == QLatin1String("TIME"))
        return TCellKind::Time;
    if (type == QLatin1String("DATETIME"))
        return TCellKind::DateTime;
    if (type == QLatin1String("BOOLEAN"))
        return TCellKind::Boolean;
    return TCellKind::Text;
}

// Appends a stored value to the rows as its column shows it; `ascii` when the value is known to
// hold ASCII alone.
void appendDisplayText(TGridRows &rows, TCellKind kind, QStringView value, bool ascii)
{
    switch (kind) {
    case TCellKind::Text:
        // When the value is known to be ASCII the scan for non-Latin characters is skipped; text
        // that holds such characters is stored through CapitalizeNonLatin.
        if (!ascii && HasNonLatinText(value))
            rows.append(CapitalizeNonLatin(value.toString()));
        else
            rows.append(value);
        return;
    case TCellKind::Date:
    case TCellKind::Time:
    case TCellKind::DateTime: {
        const TDateDisplay display = kind == TCellKind::Date   ? TDateDisplay::ShortDate
                                   : kind == TCellKind::Time ? TDateDisplay::ShortTime
                                                             : TDateDisplay::DateAndTime;
        // The date is written straight into the rows' storage by AppendDbDateTime, using the short
        // date, short time or both, according to the column.
        rows.appendWritten([&](QString &text) { AppendDbDateTime(text, value, display); });
        return;
    }
    case TCellKind::Boolean:
        // A stored 1 shows the language's Yes and 0 its No; any other value, an empty one
        // included, gives an empty cell.
        rows.append(value == QLatin1String("1")   ? QStringView(Lang.Yes)
                    : value == QLatin1String("0") ? QStringView(Lang.No)
                                                  : QStringView());
        return;
    }
}

// The search controls named by a comma list, in its order; unknown names are left out.
QList<QObject *> searchControls(const QObject *grid, const QString &names)
{
    QList<QObject *> controls;
    const TFormOwner *owner = OwnerOf(grid);
    // A grid with no owning form, or an empty list, searches by no controls.
    if (!owner || names.isEmpty())
        return controls;
    // Names are matched exactly as they stand between the commas, spaces included.
    for (const QString &name : names.split(QLatin1Char(',')))
        if (QObject *control = owner->Components.Find(name))
            controls.append(control);
    return controls;
}

// The condition a search control gives the search; none when it holds no value.
std::optional<TSearchCondition> searchConditionOf(QObject *control)
{
    const auto *data = dynamic_cast<const TdbDataControl *>(control);
    // Objects that are no data controls give no condition.
    return data ? data->dbSearchCondition() : std::nullopt;
}

TSQLConnection &requireConnection(TSQLConnection *connection)
{
    // A missing connection is raised as a platform::Error before any query is run.
    if (!connection)
        throw platform::Error(QStringLiteral("The grid has no database connection."));
    return *connection;
}

// Fills the grid from a result read forward only, in one pass and one model reset.
// `kinds` gives the display of the first columns (the rest are text); `idColumn` feeds the id
// list, -1 for none.
void loadResult(TdbStringGridEx &grid, QSqlQuery &query, int shownColumns, int idColumn,
                const QList<TCellKind> &kinds)
{
    const QSqlRecord record = query.record();
    QStringList titles;
    // Without a list of column names the titles are the result's own field names.
    if (grid.dbListFieldsNames.isEmpty())
        for (int column = 0; column < shownColumns; ++column)
            titles.append(record.fieldName(column));
    else
        titles = grid.dbListFieldsNames.split(QLatin1Char(','));
    // The columns are set before the titles, since setTitles fills only columns that exist.
    grid.setColCount(shownColumns);
    grid.gridModel()->setTitles(titles);
    grid.dbIfUsed = true;

    QList<TCellKind> columnKinds(shownColumns, TCellKind::Text);
    // A kinds list shorter than the shown columns leaves the other columns as text, and extra
    // kinds are ignored.
    for (int column = 0; column < shownColumns && column < kinds.size(); ++column)
        columnKinds[column] = kinds[column];

    TGridRows rows(shownColumns);
    TGridIds ids;
    TResultCursor cursor(query);
    while (cursor.next()) {
        for (int column = 0; column < shownColumns; ++column) {
            const QStringView value = cursor.text(column);
            // lastTextIsAscii refers to the value just read, so it is asked straight after text()
            // for that column.
            appendDisplayText(rows, columnKinds[column], value, cursor.lastTextIsAscii());
        }
        // An integer id reads as the digits the id list keeps.
        if (idColumn >= 0)
            ids.append(cursor.text(idColumn));
    }
    // The ids are in place before setRows, so the modelReset handlers and anything that asks
    // dbItemID during the reset see the new ids.
    grid.dbListId = std::move(ids);
    grid.gridModel()->setRows(std::move(rows));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TdbStringGridEx

TdbStringGridEx::TdbStringGridEx(QWidget *parent)
    : QTableView(parent), m_model(new TGridModel(this))
{
    // A grid of cells starts with five columns and, below its titles, one empty row; with the
    // model's minimum of one row that is exactly what the view shows.
    setModel(m_model);
    // A grid of cells starts with five columns and, below its titles, one empty row.
    m_model->setColumnCount(5);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed heights keep a hundred thousand rows cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // Rows are 18 pixels high unless setDefaultRowHeight is called again.
    setDefaultRowHeight(18);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Header clicks do not sort; the header viewport's filter below handles only Ctrl-clicks, to
    // copy a title.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->viewport()->installEventFilter(this);
    setDrawingStyle(m_drawingStyle);

    // Replacing the rows loses the current cell; like a grid of cells the grid then stands on
    // its first row, in the column it had.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, platform::guarded([this] {
                // Keeps the column of the current cell across a reset; without a valid current
                // cell the column stays as it was.
                if (currentIndex().isValid())
                    m_currentColumn = currentIndex().column();
            }));
    connect(m_model, &QAbstractItemModel::modelReset, this, platform::guarded([this] {
                const int columns = m_model->columnCount();
                if (columns > 0)
                    setCurrentIndex(m_model->index(0, std::min(m_currentColumn, columns - 1)));
            }));
    setCurrentIndex(m_model->index(0, 0));

    FPopupMenu = new QMenu(this);
    using Handler = void (TdbStringGridEx::*)();
    const auto addItem = [this](const char *name, const QString &caption, Handler handler,
                                const QKeySequence &shortcut = {}) {
        QAction *action = FPopupMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        // Each action is also added to the grid itself, so with the widget shortcut context Ctrl+C
        // and Ctrl+Shift+C work while the grid has focus, not only from the open menu.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this,
                platform::guarded([this, handler] { (this->*handler)(); }));
        addAction(action);
        return action;
    };
    const auto addSeparator = [this](const char *name) {
        FPopupMenu->addSeparator()->setObjectName(QLatin1String(name));
    };
    // As the default action, Show record is drawn in bold in the menu.
    FPopupMenu->setDefaultAction(addItem("mniShowRecord", QStringLiteral("Show record"),
                                         &TdbStringGridEx::mniShowRecordClick));
    addSeparator("mniSep22");
    addItem("mniCopy", QStringLiteral("Copy"), &TdbStringGridEx::mniCopyClick,
            QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem("mniCopyAll", QStringLiteral("Copy all"), &TdbStringGridEx::mniCopyAllClick,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addSeparator("mniSep23");
    addItem("mniFind", QStringLiteral("Find"), &TdbStringGridEx::mniFindClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            platform::guarded([this](const QPoint &pos) {
                // pos is in viewport coordinates because the grid, a scroll area, sends its
                // context menu requests from its viewport.
                FPopupMenu->popup(viewport()->mapToGlobal(pos));
            }));
}

TdbStringGridEx::~TdbStringGridEx() = default;

int TdbStringGridEx::dbItemID() const
{
    const QModelIndex current = currentIndex();
    // Gives -1 for no current cell, for a row beyond the ids (the empty row of an empty grid, or a
    // result without an id column) and for an id that is not an integer.
    if (!current.isValid() || current.row() >= dbListId.size())
        return -1;
    bool ok = false;
    const int id = dbListId.view(current.row()).toInt(&ok);
    return ok ? id : -1;
}

void TdbStringGridEx::setDbItemID(int id)
{
    // Searches row by row, and stops at the end of the shorter of the ids and the data rows.
    for (qsizetype row = 0; row < dbListId.size() && row < m_model->rows().rowCount(); ++row) {
        bool ok = false;
        // toInt gives 0 on failure, so ok is checked as well so that id 0 does not match a
        // non-number; an id not found leaves the current cell where it was.
        if (dbListId.view(row).toInt(&ok) == id && ok) {
            // The current column is kept, so only the row moves.
            const int column = currentIndex().isValid() ? currentIndex().column() : 0;
            setCurrentIndex(m_model->index(static_cast<int>(row), column));
            scrollTo(currentIndex());
            return;
        }
    }
}

void TdbStringGridEx::dbExecute()
{
    // A later refresh repeats the search, not an old SQL text.
    dbSQL.clear();

    QList<TCellKind> kinds;
    // Each list field is a "table.field" name, and its kind decides how that column's values are
    // shown.
    for (const QString &item : dbListFields.split(QLatin1Char(',')))
        kinds.append(cellKindOf(item));

    TSearchQuery search;
    search.generalTable = dbGeneralTable;
    search.listFields = dbListFields;
    search.sortField = dbSortField;
    search.sortAsc = dbSortAsc;
    search.parentTable = dbParentTable;
    search.parentTableId = dbParentTableId;
    QList<QObject *> searchedBy;
    // With a parent record the grid shows only that record's children, and search controls are
    // ignored.
    if (dbParentTableId == -1) {
        for (QObject *control : searchControls(this, dbListControls)) {
            if (std::optional<TSearchCondition> condition = searchConditionOf(control)) {
                search.conditions.append(*condition);
                searchedBy.append(control);
            }
        }
    }
    // The statement carries the SQL, its bound values and the search text that was refused as no
    // number.
    const TSearchStatement statement = search.statement();

    // What the search refused is told, and the text that was no number is cleared.
    if (!statement.notANumber.isEmpty()) {
        const TFormOwner *owner = OwnerOf(this);
        // Messages go to the owning form's widget, or to the grid's window when there is no owner.
        QWidget *messageOwner = owner ? const_cast<TFormOwner *>(owner)->FormWidget() : window();
        for (const TSearchRefusal &refusal : statement.notANumber) {
            const QString message =
                QLatin1Char('"') + refusal.text + QStringLiteral("\" ") + Lang.Not_a_number;
            platform::messageBox(messageOwner, message, Lang.Error, platform::Icon::Information);
            for (QObject *control : searchedBy) {
                // Only a TdbEdit that gave a condition and has the refused control's name is
                // cleared; other controls keep their text.
                if (control->objectName() == refusal.control) {
                    if (auto *edit = qobject_cast<TdbEdit *>(control))
                        edit->clear();
                    break;
                }
            }
        }
    }

    // The grid is cleared before the query runs, so a failing query leaves it empty.
    dbClear();
    QSqlQuery query = requireConnection(m_connection).Open(statement.sql, statement.values);
    const int columns = query.record().count();
    // The statement puts the id in its last column: every column but that one is shown, and that
    // one feeds the ids.
    loadResult(*this, query, columns - 1, columns - 1, kinds);
}

void TdbStringGridEx::dbSQLExecute()
{
    // A table name already set is kept; only an empty one is derived from dbSQL.
    if (dbGeneralTable.isEmpty()) {
        // The main table is the word after the first "from" of the text on one line.
        QString text = dbSQL;
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\t'));
        // Runs of spaces are shortened by these three passes in turn, so the word after " from "
        // is found with a single space.
        text.replace(QLatin1String("    "), QLatin1String(" "));
        text.replace(QLatin1String("   "), QLatin1String(" "));
        text.replace(QLatin1String("  "), QLatin1String(" "));
        const QString from = QStringLiteral(" from ");
        const qsizetype at = text.indexOf(from, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            // A space is added at the end so that a table name closing the text still ends at a
            // space: "select * from orders" gives "orders".
            text += QLatin1Char(' ');
            const qsizetype start = at + from.size();
            dbGeneralTable = text.mid(start, text.indexOf(QLatin1Char(' '), start) - start);
        }
    }

    dbClear();
    QSqlQuery query = requireConnection(m_connection).Open(dbSQL);
    const QSqlRecord record = query.record();
    int idColumn = -1;
    // The ids come from the first column named id, in any case; without one the grid keeps no ids
    // and dbItemID is -1.
    for (int column = 0; column < record.count() && idColumn < 0; ++column)
        if (record.fieldName(column).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            idColumn = column;
    // All the columns are shown as text, since kinds is empty.
    loadResult(*this, query, record.count(), idColumn, {});
}

void TdbStringGridEx::dbClear()
{
    dbListId.clear();
    // Keeps the columns and titles and sends one reset with no data rows.
    m_model->setRows(TGridRows(ColCount()));
}

void TdbStringGridEx::dbFillColumnsName()
{
    dbClear();
    // Without a names list the grid is only cleared, and its columns and titles stay.
    if (dbListFieldsNames.isEmpty())
        return;
    const QStringList titles = dbListFieldsNames.split(QLatin1Char(','));
    setColCount(static_cast<int>(titles.size()));
    m_model->setTitles(titles);
}

int TdbStringGridEx::ColCount() const { return m_model->columnCount(); }

void TdbStringGridEx::setColCount(int count) { m_model->setColumnCount(count); }

// Counts the title row as row 0; since the model shows at least one row, an empty grid has a
// RowCount of 2.
int TdbStringGridEx::RowCount() const { return m_model->rowCount() + 1; }

QString TdbStringGridEx::Cells(int column, int row) const
{
    // Row 0 gives the titles, with an empty string for a column out of range; every other row is
    // data row - 1.
    if (row == 0)
        return column >= 0 && column < ColCount() ? m_model->titles().value(column) : QString();
    return m_model->cell(column, row - 1);
}

int TdbStringGridEx::ColWidths(int column) const { return columnWidth(column); }

void TdbStringGridEx::setColWidths(int column, int width) { setColumnWidth(column, width); }

void TdbStringGridEx::setDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
}

void TdbStringGridEx::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

// The style changes only the look of the column titles, through a style sheet on the header.
void TdbStringGridEx::setDrawingStyle(formats::TGridDrawingStyle style)
{
    m_drawingStyle = style;
    switch (style) {
    case formats::TGridDrawingStyle::gdsThemed:
        horizontalHeader()->setStyleSheet(QString());
        break;
    case formats::TGridDrawingStyle::gdsClassic:
        horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background: palette(button); "
                           "border: 1px solid palette(dark); padding: 1px 3px; }"));
        break;
    case formats::TGridDrawingStyle::gdsGradient:
        horizontalHeader()->setStyleSheet(QStringLiteral(
            "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
            "stop:0 #fdfdfd, stop:1 #dcdfe4); border: none; border-right: 1px solid #b8bcc4; "
            "border-bottom: 1px solid #b8bcc4; padding: 1px 3px; }"));
        break;
    }
}

void TdbStringGridEx::mniShowRecordClick()
{
    const TFormOwner *owner = OwnerOf(this);
    if (!owner)
        return;
    // Clicks every Show record button of the owning form whose result control is this grid, by its
    // object name.
    for (TdbButton *button : owner->Components.ItemsOf<TdbButton>())
        if (button->dbActionType == TActionDbType::adbShowRecord
            && button->dbResultControl == objectName())
            button->click();
}

void TdbStringGridEx::mniCopyClick()
{
    const QModelIndex current = currentIndex();
    // The empty row of an empty grid is not copied.
    if (!current.isValid() || current.row() >= m_model->rows().rowCount())
        return;
    QStringList lines;
    for (int column = 0; column < ColCount(); ++column)
        lines.append(Cells(column, 0) + QStringLiteral(": ") + Cells(column, current.row() + 1));
    platform::setClipboardText(lines.join(QStringLiteral("\r\n")));
}

void TdbStringGridEx::mniCopyAllClick()
{
    QString text;
    // Starts at the title row, so the first line holds the titles; cells are separated by tabs and
    // each line ends with CR LF, even when the grid shows only its empty row.
    for (int row = 0; row < RowCount(); ++row) {
        for (int column = 0; column < ColCount(); ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            text += Cells(column, row);
        }
        text += QStringLiteral("\r\n");
    }
    platform::setClipboardText(text);
}

void TdbStringGridEx::mniFindClick()
{
    // Each opening restarts the search before the first cell of the first data row, where row 1
    // counts as in Cells.
    FFindRow = 1;
    FFindCol = -1;
    // The dialog is made once and then reused, so its text and case choice carry over between
    // finds.
    if (!FFindDialog) {
        FFindDialog = new TFindDialog(this);
        connect(FFindDialog, &TFindDialog::find, this,
                platform::guarded([this] { FindDialogFind(); }));
        connect(FFindDialog, &TFindDialog::closed, this,
                platform::guarded([this] { FindDialogClose(); }));
    }
    FFindDialog->show();
    FFindDialog->raise();
    FFindDialog->activateWindow();
}

void TdbStringGridEx::FindDialogFind()
{
    const QString wanted = FFindDialog->edFind->text();
    const bool matchCase = FFindDialog->cbMatchCase->isChecked();
    // Without match case both the text sought and each cell are lowered, so "ABC" finds "xabcx".
    const QString needle = matchCase ? wanted : wanted.toLower();
    if (!needle.isEmpty()) {
        for (int row = FFindRow; row < RowCount(); ++row) {
            // On the row of the last find the search goes on from the cell after it, and on later
            // rows from column 0.
            for (int column = row == FFindRow ? FFindCol + 1 : 0; column < ColCount(); ++column) {
                const QString cell = Cells(column, row);
                if (!(matchCase ? cell : cell.toLower()).contains(needle))
                    continue;
                // The view switches to single cells, so only the found cell is highlighted;
                // FindDialogClose switches back to rows.
                setSelectionBehavior(QAbstractItemView::SelectItems);
                // FFindRow counts the title row, so the model row is one less.
                setCurrentIndex(m_model->index(row - 1, column));
                scrollTo(currentIndex());
                FFindRow = row;
                FFindCol = column;
                return;
            }
        }
    }
    // Past the last cell the next search starts again from the top.
    FFindRow = 1;
    FFindCol = -1;
}

void TdbStringGridEx::FindDialogClose()
{
    // Selects the whole row of the cell the find reached and resets the search to the top.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect
                                                     | QItemSelectionModel::Rows);
    FFindRow = 1;
    FFindCol = -1;
}

void TdbStringGridEx::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+F is taken here and never reaches the view; Ctrl+C and Ctrl+Shift+C work through the
    // menu's actions.
    if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) {
        mniFindClick();
        return;
    }
    // Enter shows the record rather than moving the current cell, which is what the view would do
    // with it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        mniShowRecordClick();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TdbStringGridEx::mousePressEvent(QMouseEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // A Ctrl-press outside the cells puts an empty string on the clipboard.
        platform::setClipboardText(
            index.isValid() ? Cells(index.column(), index.row() + 1) : QString());
        // The press still moves to the cell; with Ctrl the view would unselect the row.
        event->setModifiers(event->modifiers() & ~Qt::ControlModifier);
    }
    QTableView::mousePressEvent(event);
}

void TdbStringGridEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The view handles the double click first, and the current row is set by the press before it,
    // so Show record acts on the row that was clicked.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        mniShowRecordClick();
}

bool TdbStringGridEx::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl-press on a title copies it; outside the titles logicalIndexAt gives -1, and Cells then
    // gives an empty string. The press is still passed on.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->modifiers() & Qt::ControlModifier) {
            const int column = horizontalHeader()->logicalIndexAt(press->position().toPoint());
            platform::setClipboardText(Cells(column, 0));
        }
    }
    return QTableView::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TFindDialog

TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Find"));
    // Not modal, so the grid can still be used while the dialog is open and Find Next is pressed
    // again.
    setModal(false);

    auto *label = new QLabel(QStringLiteral("Find what:"), this);
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    // LiftLengthLimit is applied to the find box, so the text sought is not held to the line
    // edit's default length.
    LiftLengthLimit(*edFind);
    label->setBuddy(edFind);
    cbMatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    bFindNext = new QPushButton(QStringLiteral("Find Next"), this);
    bFindNext->setObjectName(QStringLiteral("bFindNext"));
    // As the default button, Find Next is pressed by Enter in the dialog.
    bFindNext->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto *fields = new QVBoxLayout;
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(edFind);
    fields->addLayout(textRow);
    fields->addWidget(cbMatchCase);
    fields->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bFindNext);
    buttons->addWidget(bCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(bFindNext, &QPushButton::clicked, this, &TFindDialog::find);
    // Cancel rejects and so hides the dialog, and that hide sends closed.
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFindDialog::hideEvent(QHideEvent *event)
{
    // A hide by the program, as by reject or the window being closed, emits closed.
    QDialog::hideEvent(event);
    // A minimized window is hidden by the system but not closed.
    if (!event->spontaneous())
        emit closed();
}

/*
 * Edits the database action of a form's button in a dialog that has one page per kind of action.
 * ShowButtonEditor refills every list from the Design and Tables callbacks and the report folder.
 * It then fills the stored action's page from the button's fields and opens the dialog. FormShow
 * shows that page, and changing the action list swaps pages through PageWidgets. Each page's OK
 * checks its required choices, writes them to the button and accepts, after which InspectorControl
 * is called with the button. TResultFieldList holds the Search page's result fields and titles,
 * which are stored as comma-separated lists.
 */
#include "designer/editors/frm_ButtonAction.h"

#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/editors/frm_Paste.h"
#include "designer/surface/uDesignControls.h"
#include "platform/Host.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

using designer::Lang;
using formats::TActionDbType;

namespace {

// Names in alphabetical order as the user reads them, letter case aside ("DateTimePicker1"
// before "DBImage1"); QListWidget's own sorting puts every capital first. The current item stays.
void SortNames(QListWidget &list)
{
    // The current item pointer is kept across the rebuild: takeItem detaches items without
    // deleting them, so the same pointer is found again once the items are added back.
    QListWidgetItem *current = list.currentItem();
    QList<QListWidgetItem *> items;
    while (list.count() > 0)
        items.append(list.takeItem(0));
    // The sort is stable, so equal texts keep their order. A tie in the case-insensitive compare
    // is broken by the case-sensitive one, which puts capitals first: "Abc" comes before "abc".
    std::stable_sort(items.begin(), items.end(),
                     [](const QListWidgetItem *a, const QListWidgetItem *b) {
                         const int order = a->text().compare(b->text(), Qt::CaseInsensitive);
                         return order != 0 ? order < 0 : a->text() < b->text();
                     });
    for (QListWidgetItem *item : items)
        list.addItem(item);
    // NoUpdate makes the item current again but leaves the selection as it is.
    if (current)
        list.setCurrentItem(current, QItemSelectionModel::NoUpdate);
}

// The separator of every stored list of names: the chosen controls, the result fields and their
// titles are all joined and split at it.
const QLatin1Char listComma(',');

// Each item followed by ",", then the last character cut: no separator after the last item.
QString JoinList(const QStringList &items)
{
    // For {"a", "b"} the loop builds "a,b," and the chop gives "a,b". No items leave the text
    // empty. A single empty item gives "," and then "".
    QString text;
    for (const QString &item : items)
        text += item + listComma;
    if (!text.isEmpty())
        text.chop(1);
    return text;
}

QStringList ItemTexts(const QListWidget &list)
{
    // The texts of all rows, top to bottom, in the order the list holds them.
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.item(i)->text());
    return items;
}

bool IsReturn(const QKeyEvent &key)
{
    // Both the main Return key and the keypad Enter count as Return.
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

QIcon ThemedIcon(const char *name, QStyle::StandardPixmap fallback)
{
    // The desktop theme's icon where the theme has one of that name; otherwise the style's
    // standard pixmap.
    return QIcon::fromTheme(QString::fromLatin1(name),
                            QApplication::style()->standardIcon(fallback));
}

QToolButton *ToolButton(QWidget *parent, const char *name, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    // StrongFocus lets the icon-only buttons be reached by Tab as well as by a click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The arrows of the list buttons: add, remove, up, down.
enum class Arrow { Add, Remove, Up, Down };

// A pure list: the user chooses, never types.
QComboBox *PickList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Not editable, so currentText is an item's text, or empty while no item is current; the OK
    // checks test for exactly that empty text.
    list->setEditable(false);
    list->setMinimumWidth(220);
    platform::highlightCurrentWhenOpened(*list);
    return list;
}

QListWidget *NameList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // A few rows at the least, so that the Search page fits a small screen.
    list->setMinimumSize(160, 80);
    return list;
}

QLabel *Label(QWidget *parent, const char *name, const char *text)
{
    // The plain font undoes the bold the label would otherwise take from its bold group, since a
    // child widget inherits its parent's font.
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    PlainFont(label);
    return label;
}

QPushButton *OKButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(QStringLiteral("OK"), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QFrame *Page(QWidget *parent, const char *name)
{
    // Every page starts hidden; cbButtonActionChange shows the one that belongs to the chosen
    // action.
    auto *page = new QFrame(parent);
    page->setObjectName(QString::fromLatin1(name));
    page->setFrameShape(QFrame::NoFrame);
    page->hide();
    return page;
}

// A group holding widgets one under the other.
QVBoxLayout *Column(QGroupBox *group, std::initializer_list<QWidget *> widgets)
{
    // Each widget is made plain before it is added, so the group's bold title font does not pass
    // on to it.
    auto *layout = new QVBoxLayout(group);
    for (QWidget *widget : widgets) {
        PlainFont(widget);
        layout->addWidget(widget);
    }
    return layout;
}

// A group holding one pick list.
QComboBox *ListInGroup(QGroupBox *group, const char *name)
{
    QComboBox *list = PickList(group, name);
    Column(group, {list});
    return list;
}

QHBoxLayout *OKRow(QPushButton *ok)
{
    auto *row = new QHBoxLayout;
    // The stretch pushes OK to the right edge of its row.
    row->addStretch();
    row->addWidget(ok);
    return row;
}

QLabel *LinkLabel(QWidget *parent, const char *name, const char *text, const char *url)
{
    // The label does not open the link itself (setOpenExternalLinks is false). Its linkActivated
    // signal reaches lbSQLLinkLinkClick, which hands the URL to the platform. The label takes
    // focus so the link can be activated from the keyboard.
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QString::fromLatin1(url), QString::fromUtf8(text)));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setOpenExternalLinks(false);
    return label;
}

QPlainTextEdit *SqlMemo(QWidget *parent, const char *name)
{
    // Tab moves focus out of the memo instead of typing a tab character, and the vertical scroll
    // bar stays shown even for short text.
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setFont(QFont(QStringLiteral("Verdana"), 10));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    memo->setMinimumSize(460, 140);
    return memo;
}

void FillList(QComboBox &list, const QString &lines, bool emptyFirst)
{
    // Signals are blocked while the list is refilled, so connected handlers such as
    // cbGeneralTableSearchChange do not run for the intermediate states. The list ends with no
    // current item, left for ChooseItem to set. With emptyFirst, an empty item comes first, so
    // index 0 stands for "none".
    const QSignalBlocker quiet(&list);
    list.clear();
    if (emptyFirst)
        list.addItem(QString());
    list.addItems(NameListLines(lines));
    list.setCurrentIndex(-1);
}

// An unset callback gives an empty text instead of calling an empty std::function, which would
// throw std::bad_function_call.
QString Call(const std::function<QString()> &list) { return list ? list() : QString(); }

// A stored text's lines as a memo holds them, whichever line ends it was stored with.
QString ShownText(QString stored)
{
    // CR LF is replaced first, then any lone CR, so "a\r\nb\rc" becomes "a\nb\nc" with no doubled
    // breaks.
    return stored.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// ---- Pieces of both query editors ------------------------------------------------------------

QToolButton *ArrowButton(QWidget *parent, const char *name, TArrow arrow)
{
    // Down, and any value outside the listed cases, falls through to the down arrow after the
    // switch, so every path returns a button.
    switch (arrow) {
    case TArrow::Add:
        return ToolButton(parent, name, ThemedIcon("go-next", QStyle::SP_ArrowRight));
    case TArrow::Remove:
        return ToolButton(parent, name, ThemedIcon("go-previous", QStyle::SP_ArrowLeft));
    case TArrow::Up:
        return ToolButton(parent, name, ThemedIcon("go-up", QStyle::SP_ArrowUp));
    case TArrow::Down:
        break;
    }
    return ToolButton(parent, name, ThemedIcon("go-down", QStyle::SP_ArrowDown));
}

QGroupBox *BoldGroup(QWidget *parent, const char *name, const char *title)
{
    // Only the group's title should read bold; the widgets inside inherit this font unless
    // PlainFont is applied to them.
    auto *group = new QGroupBox(QString::fromUtf8(title), parent);
    group->setObjectName(QString::fromLatin1(name));
    QFont font = group->font();
    font.setBold(true);
    group->setFont(font);
    return group;
}

void PlainFont(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
}

QVBoxLayout *ButtonColumn(QToolButton *first, QToolButton *second)
{
    // The stretches above and below keep the two buttons centred vertically between the lists on
    // either side.
    auto *column = new QVBoxLayout;
    column->addStretch();
    column->addWidget(first);
    column->addWidget(second);
    column->addStretch();
    return column;
}

// A group's two control lists side by side, the add and remove buttons between them.
static void ListPairRow(QGroupBox *group, QListWidget *from, QToolButton *add,
                        QToolButton *remove, QListWidget *to)
{
    auto *row = new QHBoxLayout(group);
    PlainFont(from);
    PlainFont(to);
    row->addWidget(from);
    row->addLayout(ButtonColumn(add, remove));
    row->addWidget(to);
}

// ---- The result list -------------------------------------------------------------------------

TResultFieldList::TResultFieldList(QWidget *parent) : QTableWidget(0, 2, parent)
{
    // Two columns: the table.field key, which is read only, and the title the user may type.
    setHorizontalHeaderLabels({QStringLiteral("Field name"), QStringLiteral("Title")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected, so the title cell can be current and edited on its own.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The title's editor opens as soon as its cell is current, as in a list of values.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Tab leaves the table instead of walking from cell to cell.
    setTabKeyNavigation(false);
    // As tall as the lists beside it; a small screen may take it down to a few rows.
    setMinimumSize(260, 100);
}

QString TResultFieldList::Key(int row) const
{
    // Gives an empty text for a row that has no key cell or lies past the end.
    const QTableWidgetItem *cell = item(row, 0);
    return cell ? cell->text() : QString();
}

QString TResultFieldList::Title(int row) const
{
    const QTableWidgetItem *cell = item(row, 1);
    return cell ? cell->text() : QString();
}

void TResultFieldList::Clear() { setRowCount(0); }

void TResultFieldList::AppendRow(const QString &key, const QString &title)
{
    // The key cell lacks ItemIsEditable, so only the title can be typed. MoveRow rebuilds cells
    // with the same flags.
    const int row = rowCount();
    insertRow(row);
    auto *keyCell = new QTableWidgetItem(key);
    keyCell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, 0, keyCell);
    setItem(row, 1, new QTableWidgetItem(title));
}

void TResultFieldList::LoadLists(const QString &listFields, const QString &listFieldsNames)
{
    // Both lists are split at commas and paired by position. Fields "T.a,T.b" with titles "A" give
    // the rows (T.a, A) and (T.b, empty). The early return keeps an empty field list at no rows,
    // because splitting "" would give one empty row.
    Clear();
    if (listFields.isEmpty())
        return;
    const QStringList names = listFieldsNames.split(listComma);
    const QStringList fields = listFields.split(listComma);
    for (int i = 0; i < fields.size(); ++i)
        AppendRow(fields.at(i), i < names.size() ? names.at(i) : QString());
}

QString TResultFieldList::JoinedKeys() const
{
    // The keys in table order, joined with commas, in the same form LoadLists reads back.
    QStringList keys;
    for (int row = 0; row < rowCount(); ++row)
        keys.append(Key(row));
    return JoinList(keys);
}

// Cut as the keys are: one item per row, so an empty last title leaves a trailing ",".
QString TResultFieldList::JoinedTitles() const
{
    QStringList titles;
    for (int row = 0; row < rowCount(); ++row)
        titles.append(Title(row));
    return JoinList(titles);
}

bool TResultFieldList::IsEmptyResult() const
{
    // A single row with an empty key also counts as no result.
    return rowCount() == 0 || (rowCount() == 1 && Key(0).isEmpty());
}

bool TResultFieldList::AddFieldNode(const QTreeWidgetItem *node)
{
    // Only a field node, one whose parent is a table node, is added, with the key "table.field",
    // such as "Orders.Id". Any title being typed is committed before the table changes.
    if (!node || !node->parent())
        return false;
    CommitTitle();
    AppendRow(node->parent()->text(0) + QLatin1Char('.') + node->text(0), QString());
    return true;
}

bool TResultFieldList::DeleteCurrentRow()
{
    // There must be a current row with a non-empty key; a row with an empty key is not removed.
    const int row = currentRow();
    if (row < 0 || Key(row).isEmpty())
        return false;
    CommitTitle();
    removeRow(row);
    return true;
}

bool TResultFieldList::MoveCurrentRow(int by)
{
    // by is -1 or 1 when called from the buttons and from Ctrl+Up/Down. A move past either end
    // does nothing and returns false.
    const int row = currentRow();
    if (row < 0 || row + by < 0 || row + by >= rowCount())
        return false;
    MoveRow(row, row + by);
    return true;
}

void TResultFieldList::MoveRow(int from, int to)
{
    // An open title editor is committed before the row is read and removed, even when from equals
    // to.
    CommitTitle();
    if (from == to)
        return;
    // The row is rebuilt rather than moved: its texts are read, the row is removed and a fresh row
    // is inserted at to. to is an index after the removal, so moving row 0 to 2 in A, B, C gives
    // B, C, A. The moved row becomes current, so repeated moves follow it.
    const QString key = Key(from);
    const QString title = Title(from);
    removeRow(from);
    insertRow(to);
    auto *keyCell = new QTableWidgetItem(key);
    keyCell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(to, 0, keyCell);
    setItem(to, 1, new QTableWidgetItem(title));
    setCurrentCell(to, 0);
}

void TResultFieldList::CommitTitle()
{
    // Leaving the title cell hands its editor's text to the row and closes the editor.
    if (state() == QAbstractItemView::EditingState && currentRow() >= 0)
        setCurrentCell(currentRow(), 0);
}

void TResultFieldList::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Up/Down and Delete are handed to the dialog through OnMoveKey and OnDeleteKey; a Delete
    // typed while a title is being edited goes to the editor instead. Keys handled here are
    // accepted so that they go no further, which keeps Return from reaching the dialog's default
    // button.
    if (event->modifiers() == Qt::ControlModifier
        && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        if (OnMoveKey)
            OnMoveKey(event->key() == Qt::Key_Up ? -1 : 1);
    } else if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        if (OnDeleteKey)
            OnDeleteKey();
    } else if (IsReturn(*event)) {
        // The typed title is taken; the dialog's OK is not pressed by it.
        CommitTitle();
    } else {
        // All other keys get the table's own handling, which accepts or ignores them itself.
        QTableWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TResultFieldList::mousePressEvent(QMouseEvent *event)
{
    m_dragging = false;
    // A press records where a drag may start: the row under a left-button press, or -1 for any
    // other button or a press below the rows.
    m_dragRow = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint().y()) : -1;
    m_dragStart = event->position().toPoint();
    QTableWidget::mousePressEvent(event);
}

void TResultFieldList::mouseMoveEvent(QMouseEvent *event)
{
    // The press becomes a drag only once the mouse has moved at least the platform's drag distance
    // with the left button held; the move cursor then shows it.
    if (m_dragRow >= 0 && (event->buttons() & Qt::LeftButton) && !m_dragging
        && (event->position().toPoint() - m_dragStart).manhattanLength()
               >= QApplication::startDragDistance()) {
        m_dragging = true;
        viewport()->setCursor(Qt::DragMoveCursor);
    }
    QTableWidget::mouseMoveEvent(event);
}

void TResultFieldList::mouseReleaseEvent(QMouseEvent *event)
{
    const int from = m_dragRow;
    // The drop row is the row under the mouse. A release below the last row, which has a positive
    // y but no row, moves the row to the end.
    int to = rowAt(event->position().toPoint().y());
    // Let go of below the last row: the row goes last.
    if (to < 0 && event->position().y() > 0)
        to = rowCount() - 1;
    const bool dragged = m_dragging;
    // The drag state is reset before the base handler runs, and the move happens after it, so the
    // view completes its own release first.
    m_dragRow = -1;
    m_dragging = false;
    viewport()->unsetCursor();
    QTableWidget::mouseReleaseEvent(event);
    // The row moves only after a real drag, from a row that still exists, onto a different row;
    // OnRowMoved is called only then.
    if (dragged && from >= 0 && from < rowCount() && to >= 0 && to != from) {
        MoveRow(from, to);
        if (OnRowMoved)
            OnRowMoved();
    }
}

void FillSortFieldList(QComboBox &sortList, const TResultFieldList &rows,
                       const TTableQueries &tables)
{
    // The sort list becomes "No" (Lang.No) followed by each result key whose field type is not
    // CALCULATED. A key "Orders.Total" is split at its first dot into table "Orders" and field
    // "Total"; a key without a dot is asked about as a table with an empty field. Index 0 is left
    // current, and signals are blocked during the rebuild.
    const QSignalBlocker quiet(&sortList);
    sortList.clear();
    sortList.addItem(Lang.No);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString key = rows.Key(row);
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        const QString table = dot < 0 ? key : key.left(dot);
        const QString field = dot < 0 ? QString() : key.mid(dot + 1);
        const QString type = tables.GetFieldType ? tables.GetFieldType(table, field) : QString();
        if (type != QLatin1String("CALCULATED"))
            sortList.addItem(key);
    }
    sortList.setCurrentIndex(0);
}

void AddTableNode(QTreeWidget &tree, const QString &table, const TTableQueries &tables)
{
    // The table node gets its fields as children. A table whose extended field list contains
    // "(COUNTER:" also gets a "record_count" child. Without GetListDBFields the node has no field
    // children.
    auto *node = new QTreeWidgetItem(&tree, {table});
    if (tables.GetListDBFields)
        for (const QString &field : NameListLines(tables.GetListDBFields(table)))
            new QTreeWidgetItem(node, {field});
    if (tables.GetListDBFieldsEx
        && tables.GetListDBFieldsEx(table).contains(QLatin1String("(COUNTER:")))
        new QTreeWidgetItem(node, {QStringLiteral("record_count")});
}

void LoadStoredResult(TResultFieldList &rows, QComboBox &sortList, QComboBox &sortOrder,
                      const TStoredResult &stored, const TTableQueries &tables)
{
    // The rows are loaded first because the sort list is built from them. A stored sort field that
    // is not among the keys leaves "No" current. The order list uses index 0 for ascending and 1
    // for descending.
    rows.LoadLists(stored.ListFields, stored.ListFieldsNames);
    FillSortFieldList(sortList, rows, tables);
    if (!ChooseItem(sortList, stored.SortField))
        sortList.setCurrentIndex(0);
    sortOrder.setCurrentIndex(stored.SortAsc ? 0 : 1);
}

bool ChooseItem(QComboBox &list, const QString &text)
{
    // MatchFixedString compares without regard to case. When nothing matches, the index -1 clears
    // the choice and false is returned.
    const int index = list.findText(text, Qt::MatchFixedString);
    list.setCurrentIndex(index);
    return index >= 0;
}

// ---- The dialog ------------------------------------------------------------------------------

TfrmButtonAction::TfrmButtonAction(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmButtonAction"));
    setWindowTitle(QStringLiteral("Action for the button"));
    // A fixed-size dialog without a maximise button: its size follows the page shown.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    lbSelectButtonAction = new QLabel(QStringLiteral("Select an action for the button"), this);
    lbSelectButtonAction->setObjectName(QStringLiteral("lbSelectButtonAction"));
    QFont bold = lbSelectButtonAction->font();
    bold.setBold(true);
    lbSelectButtonAction->setFont(bold);
    cbButtonAction = PickList(this, "cbButtonAction");
    {
        // The action list is first filled from a set of English texts, one item per entry of
        // formats::ButtonActions; SetActionItems can later rename those items in place.
        designer::TLang english;
        designer::SetEnglishTexts(english);
        SetActionItems(english);
    }
    // Every action shows when the list opens, without scrolling.
    cbButtonAction->setMaxVisibleItems(cbButtonAction->count());
    cbButtonAction->setCurrentIndex(0);
    lbSelectButtonAction->setBuddy(cbButtonAction);

    // Search.
    pnSearch = Page(this, "pnSearch");
    GroupBoxSearch1 = BoldGroup(pnSearch, "GroupBoxSearch1",
                            " 1. Select the components involved in the search ");
    lbControlSearch1 = NameList(GroupBoxSearch1, "lbControlSearch1");
    bAddCtrlSearch = ArrowButton(GroupBoxSearch1, "bAddCtrlSearch", TArrow::Add);
    bDelCtrlSearch = ArrowButton(GroupBoxSearch1, "bDelCtrlSearch", TArrow::Remove);
    lbControlSearch2 = NameList(GroupBoxSearch1, "lbControlSearch2");
    ListPairRow(GroupBoxSearch1, lbControlSearch1, bAddCtrlSearch, bDelCtrlSearch,
                lbControlSearch2);
    GroupBoxSearch2 = BoldGroup(pnSearch, "GroupBoxSearch2",
                            " 2. Select the database table for the query ");
    cbGeneralTableSearch = ListInGroup(GroupBoxSearch2, "cbGeneralTableSearch");
    GroupBoxSearch3 = BoldGroup(pnSearch, "GroupBoxSearch3", " 3. The result ");
    lbSelectFields = Label(GroupBoxSearch3, "lbSelectFields",
                           "Select the fields from the tables, required in the search result");
    // The tables and their fields; only field nodes can be added to the result.
    treeFieldsSearch = new QTreeWidget(GroupBoxSearch3);
    treeFieldsSearch->setObjectName(QStringLiteral("treeFieldsSearch"));
    treeFieldsSearch->setHeaderHidden(true);
    treeFieldsSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeFieldsSearch->setMinimumSize(180, 100);
    PlainFont(treeFieldsSearch);
    lbSelectFields->setBuddy(treeFieldsSearch);
    bAddFieldSearch = ArrowButton(GroupBoxSearch3, "bAddFieldSearch", TArrow::Add);
    bDeleteFieldSearch = ArrowButton(GroupBoxSearch3, "bDeleteFieldSearch", TArrow::Remove);
    vlstFieldsSearch = new TResultFieldList(GroupBoxSearch3);
    vlstFieldsSearch->setObjectName(QStringLiteral("vlstFieldsSearch"));
    PlainFont(vlstFieldsSearch);
    bRowUpSearch = ArrowButton(GroupBoxSearch3, "bRowUpSearch", TArrow::Up);
    bRowDownSearch = ArrowButton(GroupBoxSearch3, "bRowDownSearch", TArrow::Down);
    lbSort = Label(GroupBoxSearch3, "lbSort", "Sort");
    cbSortSearch = PickList(GroupBoxSearch3, "cbSortSearch");
    // Until a result is loaded the sort list holds only "No"; FillSortFieldList rebuilds it from
    // the result.
    cbSortSearch->addItem(QStringLiteral("No"));
    cbSortSearch->setCurrentIndex(0);
    PlainFont(cbSortSearch);
    lbSort->setBuddy(cbSortSearch);
    cbSortAscDesc = PickList(GroupBoxSearch3, "cbSortAscDesc");
    // The order list keeps its natural width rather than a pick list's minimum of 220.
    cbSortAscDesc->setMinimumWidth(0);
    cbSortAscDesc->addItems({QStringLiteral("Ascending"), QStringLiteral("Descending")});
    cbSortAscDesc->setCurrentIndex(0);
    PlainFont(cbSortAscDesc);
    {
        auto *column = new QVBoxLayout(GroupBoxSearch3);
        column->addWidget(lbSelectFields);
        auto *lists = new QHBoxLayout;
        lists->addWidget(treeFieldsSearch);
        lists->addLayout(ButtonColumn(bAddFieldSearch, bDeleteFieldSearch));
        // The result list takes the spare width of the row.
        lists->addWidget(vlstFieldsSearch, 1);
        lists->addLayout(ButtonColumn(bRowUpSearch, bRowDownSearch));
        column->addLayout(lists);
        auto *sort = new QHBoxLayout;
        sort->addStretch();
        sort->addWidget(lbSort);
        sort->addWidget(cbSortSearch);
        sort->addWidget(cbSortAscDesc);
        column->addLayout(sort);
    }
    GroupBoxSearch4 = BoldGroup(pnSearch, "GroupBoxSearch4",
                            " 4. Select the Table Grid that will display the result ");
    cbGridsSearch = ListInGroup(GroupBoxSearch4, "cbGridsSearch");
    bOKSearch = OKButton(pnSearch, "bOKSearch");
    {
        auto *page = new QVBoxLayout(pnSearch);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(GroupBoxSearch1);
        page->addWidget(GroupBoxSearch2);
        page->addWidget(GroupBoxSearch3);
        page->addWidget(GroupBoxSearch4);
        page->addLayout(OKRow(bOKSearch));
    }

    // New Record.
    pnNewRecord = Page(this, "pnNewRecord");
    GroupBoxNewRecord =
        BoldGroup(pnNewRecord, "GroupBoxNewRecord", " Select the form to add record ");
    cbFormNewRecord = ListInGroup(GroupBoxNewRecord, "cbFormNewRecord");
    bOKNewRecord = OKButton(pnNewRecord, "bOKNewRecord");

    // Save Record.
    pnSaveRecord = Page(this, "pnSaveRecord");
    GroupBoxSaveRecord1 = BoldGroup(pnSaveRecord, "GroupBoxSaveRecord1",
                                " 1. Select the components involved in the save record");
    lbControlSaveRecord1 = NameList(GroupBoxSaveRecord1, "lbControlSaveRecord1");
    bAddCtrlSaveRecord = ArrowButton(GroupBoxSaveRecord1, "bAddCtrlSaveRecord", TArrow::Add);
    bDeleteCtrlSaveRecord =
        ArrowButton(GroupBoxSaveRecord1, "bDeleteCtrlSaveRecord", TArrow::Remove);
    lbControlSaveRecord2 = NameList(GroupBoxSaveRecord1, "lbControlSaveRecord2");
    ListPairRow(GroupBoxSaveRecord1, lbControlSaveRecord1, bAddCtrlSaveRecord,
                bDeleteCtrlSaveRecord, lbControlSaveRecord2);
    GroupBoxSaveRecord2 = BoldGroup(pnSaveRecord, "GroupBoxSaveRecord2",
                                " 2. Select the database table to save the record");
    cbGeneralTableSaveRecord = ListInGroup(GroupBoxSaveRecord2, "cbGeneralTableSaveRecord");
    bOKSaveRecord = OKButton(pnSaveRecord, "bOKSaveRecord");

    // Show Record.
    pnShowRecord = Page(this, "pnShowRecord");
    GroupBoxShowRecord2 =
        BoldGroup(pnShowRecord, "GroupBoxShowRecord2", " 1. Select the Table Grid ");
    cbGridsShowRecord = ListInGroup(GroupBoxShowRecord2, "cbGridsShowRecord");
    GroupBoxShowRecord1 =
        BoldGroup(pnShowRecord, "GroupBoxShowRecord1", " 2. Select the form to show record ");
    cbFormShowRecord = ListInGroup(GroupBoxShowRecord1, "cbFormShowRecord");
    bOKShowRecord = OKButton(pnShowRecord, "bOKShowRecord");

    // Delete Record.
    pnDelete = Page(this, "pnDelete");
    GroupBoxDelete = BoldGroup(pnDelete, "GroupBoxDelete", " Select the Table Grid  ");
    cbGridsDelete = PickList(GroupBoxDelete, "cbGridsDelete");
    chbConformDelete =
        new QCheckBox(QStringLiteral("Ask for confirmation to delete the record"), GroupBoxDelete);
    chbConformDelete->setObjectName(QStringLiteral("chbConformDelete"));
    // Confirmation starts switched on; ForgetProject sets it back to this.
    chbConformDelete->setChecked(true);
    Column(GroupBoxDelete, {cbGridsDelete, chbConformDelete});
    bOKDelete = OKButton(pnDelete, "bOKDelete");

    // SQL query.
    pnSQL = Page(this, "pnSQL");
    GroupBoxQuery = BoldGroup(pnSQL, "GroupBoxQuery", " 1. SQL query ");
    bInsertSQL = ToolButton(GroupBoxQuery, "bInsertSQL",
                            ThemedIcon("insert-text", QStyle::SP_FileDialogContentsView));
    LinkLabel2 = LinkLabel(GroupBoxQuery, "LinkLabel2", "Help", CORVINA_SQL_HELP_URL);
    lbSQLLink = LinkLabel(GroupBoxQuery, "lbSQLLink", "SQL keywords", CORVINA_SQL_KEYWORDS_URL);
    mmSQL = SqlMemo(GroupBoxQuery, "mmSQL");
    lbSQLTitles = Label(GroupBoxQuery, "lbSQLTitles",
                        "Enter titles separated by commas (if necessary)");
    edTitles = new QLineEdit(GroupBoxQuery);
    edTitles->setObjectName(QStringLiteral("edTitles"));
    lbSQLTitles->setBuddy(edTitles);
    lbSQLTableGrid = Label(GroupBoxQuery, "lbSQLTableGrid",
                           "Select the Table Grid that will display the result (if necessary)");
    cbGridSQL = PickList(GroupBoxQuery, "cbGridSQL");
    lbSQLTableGrid->setBuddy(cbGridSQL);
    lbSQLGeneralTable = Label(GroupBoxQuery, "lbSQLGeneralTable",
                              "Select the general database table (if necessary)");
    // Enabled only while a grid is chosen in cbGridSQL; see cbGridSQLChange.
    cbGridSQLGeneralTable = PickList(GroupBoxQuery, "cbGridSQLGeneralTable");
    lbSQLGeneralTable->setBuddy(cbGridSQLGeneralTable);
    {
        auto *column = new QVBoxLayout(GroupBoxQuery);
        auto *tools = new QHBoxLayout;
        tools->addWidget(bInsertSQL);
        tools->addStretch();
        tools->addWidget(LinkLabel2);
        tools->addWidget(lbSQLLink);
        column->addLayout(tools);
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 mmSQL, lbSQLTitles, edTitles, lbSQLTableGrid, cbGridSQL, lbSQLGeneralTable,
                 cbGridSQLGeneralTable}) {
            PlainFont(widget);
            column->addWidget(widget);
        }
        PlainFont(LinkLabel2);
        PlainFont(lbSQLLink);
    }
    bOKSql = OKButton(pnSQL, "bOKSql");

    // Report.
    pnReport = Page(this, "pnReport");
    GroupBoxReport = BoldGroup(pnReport, "GroupBoxReport", " 1. SQL query ");
    bInsertReport = ToolButton(GroupBoxReport, "bInsertReport",
                               ThemedIcon("insert-text", QStyle::SP_FileDialogContentsView));
    LinkLabel3 = LinkLabel(GroupBoxReport, "LinkLabel3", "Help", CORVINA_REPORT_HELP_URL);
    LinkLabel1 = LinkLabel(GroupBoxReport, "LinkLabel1", "SQL keywords", CORVINA_SQL_KEYWORDS_URL);
    mmReportSQL = SqlMemo(GroupBoxReport, "mmReportSQL");
    lbSelectReport = Label(GroupBoxReport, "lbSelectReport", "Select report file");
    cbReportFile = PickList(GroupBoxReport, "cbReportFile");
    lbSelectReport->setBuddy(cbReportFile);
    lbOpenIn = Label(GroupBoxReport, "lbOpenIn", "Open in");
    cbOpenIn = PickList(GroupBoxReport, "cbOpenIn");
    // bReportOkClick stores the index cast to formats::TReportOpenIn, and ShowButtonEditor selects
    // the stored value cast back to an index, so the items must stay in that type's order.
    cbOpenIn->addItems({QStringLiteral("Preview"), QStringLiteral("Print"),
                        QStringLiteral("Excel (xls)"), QStringLiteral("Word (rtf)"),
                        QStringLiteral("PDF"), QStringLiteral("HTML"),
                        QStringLiteral("Open Office (odt)"), QStringLiteral("Open Office (ods)"),
                        QStringLiteral("JPEG"), QStringLiteral("TIFF")});
    cbOpenIn->setMaxVisibleItems(10);
    cbOpenIn->setCurrentIndex(0);
    lbOpenIn->setBuddy(cbOpenIn);
    lbSelectReportGrid =
        Label(GroupBoxReport, "lbSelectReportGrid", "Select the Table Grid (if necessary)");
    cbReportGrid = PickList(GroupBoxReport, "cbReportGrid");
    lbSelectReportGrid->setBuddy(cbReportGrid);
    {
        auto *column = new QVBoxLayout(GroupBoxReport);
        auto *tools = new QHBoxLayout;
        tools->addWidget(bInsertReport);
        tools->addStretch();
        tools->addWidget(LinkLabel3);
        tools->addWidget(LinkLabel1);
        column->addLayout(tools);
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 mmReportSQL, lbSelectReport, cbReportFile, lbOpenIn, cbOpenIn,
                 lbSelectReportGrid, cbReportGrid}) {
            PlainFont(widget);
            column->addWidget(widget);
        }
        PlainFont(LinkLabel3);
        PlainFont(LinkLabel1);
    }
    bReportOk = OKButton(pnReport, "bReportOk");

    // Show Form.
    pnShowForm = Page(this, "pnShowForm");
    GroupBoxShowForm =
        BoldGroup(pnShowForm, "GroupBoxShowForm", " Select the form you want to show ");
    cbShowForm = ListInGroup(GroupBoxShowForm, "cbShowForm");
    bOKShowForm = OKButton(pnShowForm, "bOKShowForm");

    // Close Form.
    pnCloseForm = Page(this, "pnCloseForm");
    lbCloseForm = new QLabel(QStringLiteral("Configuration is not required."), pnCloseForm);
    lbCloseForm->setObjectName(QStringLiteral("lbCloseForm"));
    lbCloseForm->setFont(bold);
    lbCloseForm->setAlignment(Qt::AlignCenter);
    lbCloseForm->setMinimumSize(300, 60);
    bOkCloseForm = OKButton(pnCloseForm, "bOkCloseForm");

    // Open in Excel.
    pnToExcel = Page(this, "pnToExcel");
    GroupBoxToExcel = BoldGroup(pnToExcel, "GroupBoxToExcel", " Select the Table Grid  ");
    cbGridsExcel = ListInGroup(GroupBoxToExcel, "cbGridsExcel");
    bOKToExcel = OKButton(pnToExcel, "bOKToExcel");

    // The small pages: their groups, then the OK button.
    const auto smallPage = [](QFrame *page, std::initializer_list<QWidget *> widgets,
                              QPushButton *ok) {
        auto *layout = new QVBoxLayout(page);
        // Zero margins line each page up with the action row above it.
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget *widget : widgets)
            layout->addWidget(widget);
        layout->addLayout(OKRow(ok));
    };
    smallPage(pnNewRecord, {GroupBoxNewRecord}, bOKNewRecord);
    smallPage(pnSaveRecord, {GroupBoxSaveRecord1, GroupBoxSaveRecord2}, bOKSaveRecord);
    smallPage(pnShowRecord, {GroupBoxShowRecord2, GroupBoxShowRecord1}, bOKShowRecord);
    smallPage(pnDelete, {GroupBoxDelete}, bOKDelete);
    smallPage(pnSQL, {GroupBoxQuery}, bOKSql);
    smallPage(pnReport, {GroupBoxReport}, bReportOk);
    smallPage(pnShowForm, {GroupBoxShowForm}, bOKShowForm);
    smallPage(pnCloseForm, {lbCloseForm}, bOkCloseForm);
    smallPage(pnToExcel, {GroupBoxToExcel}, bOKToExcel);

    // The dialog is as large as the page shown, and no larger; cbButtonActionChange sizes it.
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(lbSelectButtonAction);
    top->addWidget(cbButtonAction, 1);
    layout->addLayout(top);
    // Every page is in the layout; only the shown one takes space, since a box layout leaves
    // hidden widgets out.
    for (QFrame *page : Pages())
        layout->addWidget(page);
    // SetNoConstraint leaves the dialog's size to fitCentredOnScreen instead of fixing it to the
    // layout's size hint.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    // Changing the action switches the page; changing the general table rebuilds the field tree;
    // changing the SQL grid enables or disables the general table list.
    connect(cbButtonAction, &QComboBox::currentIndexChanged, this,
            &TfrmButtonAction::cbButtonActionChange);
    connect(cbGeneralTableSearch, &QComboBox::currentIndexChanged, this,
            &TfrmButtonAction::cbGeneralTableSearchChange);
    connect(cbGridSQL, &QComboBox::currentIndexChanged, this, &TfrmButtonAction::cbGridSQLChange);
    connect(bAddCtrlSearch, &QToolButton::clicked, this, &TfrmButtonAction::bAddCtrlSearchClick);
    connect(bDelCtrlSearch, &QToolButton::clicked, this, &TfrmButtonAction::bDelCtrlSearchClick);
    // A double click moves an item just as the arrow buttons do.
    connect(lbControlSearch1, &QListWidget::itemDoubleClicked, this,
            &TfrmButtonAction::bAddCtrlSearchClick);
    connect(lbControlSearch2, &QListWidget::itemDoubleClicked, this,
            &TfrmButtonAction::bDelCtrlSearchClick);
    connect(bAddCtrlSaveRecord, &QToolButton::clicked, this,
            &TfrmButtonAction::bAddCtrlSaveRecordClick);
    connect(bDeleteCtrlSaveRecord, &QToolButton::clicked, this,
            &TfrmButtonAction::bDeleteCtrlSaveRecordClick);
    connect(lbControlSaveRecord1, &QListWidget::itemDoubleClicked, this,
            &TfrmButtonAction::bAddCtrlSaveRecordClick);
    connect(lbControlSaveRecord2, &QListWidget::itemDoubleClicked, this,
            &TfrmButtonAction::bDeleteCtrlSaveRecordClick);
    connect(bAddFieldSearch, &QToolButton::clicked, this, &TfrmButtonAction::bAddFieldSearchClick);
    connect(treeFieldsSearch, &QTreeWidget::itemDoubleClicked, this,
            &TfrmButtonAction::bAddFieldSearchClick);
    connect(bDeleteFieldSearch, &QToolButton::clicked, this,
            &TfrmButtonAction::bDeleteFieldSearchClick);
    connect(bRowUpSearch, &QToolButton::clicked, this, &TfrmButtonAction::bRowUpSearchClick);
    connect(bRowDownSearch, &QToolButton::clicked, this, &TfrmButtonAction::bRowDownSearchClick);
    // The result list reports Delete and Ctrl+Up/Down through callbacks, so the keys act as the
    // buttons do, including the rebuild of the sort list.
    vlstFieldsSearch->OnDeleteKey = [this] { bDeleteFieldSearchClick(); };
    vlstFieldsSearch->OnMoveKey = [this](int by) {
        if (by < 0)
            bRowUpSearchClick();
        else
            bRowDownSearchClick();
    };
    connect(bInsertSQL, &QToolButton::clicked, this, &TfrmButtonAction::bInsertSQLClick);
    connect(bInsertReport, &QToolButton::clicked, this, &TfrmButtonAction::bInsertReportClick);
    for (QLabel *link : {LinkLabel1, LinkLabel2, LinkLabel3, lbSQLLink})
        connect(link, &QLabel::linkActivated, this, &TfrmButtonAction::lbSQLLinkLinkClick);
    // Each page's OK is connected to its handler from the same records that PageWidgets gives,
    // once per distinct page.
    for (const TPageWidgets &page : PageList())
        connect(page.ok, &QPushButton::clicked, this, page.okClick);

    // Keys of the action list, closed or open, tell how the action was chosen.
    cbButtonAction->installEventFilter(this);
    cbButtonAction->view()->installEventFilter(this);
    cbButtonAction->view()->viewport()->installEventFilter(this);
    // Keys of the lists and the tree: Enter adds or removes as a double click does.
    for (QWidget *watched : std::initializer_list<QWidget *>{
             lbControlSearch1, lbControlSearch2, lbControlSaveRecord1, lbControlSaveRecord2,
             treeFieldsSearch})
        watched->installEventFilter(this);
    // One key for the insert button of whichever query page is shown.
    auto *insert = new QAction(this);
    insert->setObjectName(QStringLiteral("actInsertExpression"));
    insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Ctrl+E acts only while the SQL or Report page is visible; on other pages it does nothing.
    connect(insert, &QAction::triggered, this, [this] {
        if (pnSQL->isVisible())
            bInsertSQLClick();
        else if (pnReport->isVisible())
            bInsertReportClick();
    });
    addAction(insert);
}

void TfrmButtonAction::SetActionItems(const designer::TLang &texts)
{
    // Items are matched to formats::ButtonActions by position: item i gets the text of action i's
    // itemKey. Existing items are renamed in place, so the current index and ChosenAction's cast
    // from it keep their meaning; missing items are appended.
    const QList<formats::TButtonAction> &actions = formats::ButtonActions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QString &item = designer::LangText(texts, QLatin1String(actions.at(i).itemKey));
        if (i < cbButtonAction->count())
            cbButtonAction->setItemText(int(i), item);
        else
            cbButtonAction->addItem(item);
    }
}

TfrmButtonAction::TPageWidgets TfrmButtonAction::PageWidgets(formats::TActionPage page) const
{
    using P = formats::TActionPage;
    using F = TfrmButtonAction;
    // Maps a page kind to its frame, its OK button, the OK handler and the widget that takes focus
    // when the page is shown. None gives an empty record. The Close Form page has nothing to fill
    // in, so its OK takes the focus.
    switch (page) {
    case P::None: return {};
    case P::Search: return {pnSearch, bOKSearch, &F::bOKSearchClick, lbControlSearch1};
    case P::NewRecord:
        return {pnNewRecord, bOKNewRecord, &F::bOKNewRecordClick, cbFormNewRecord};
    case P::SaveRecord:
        return {pnSaveRecord, bOKSaveRecord, &F::bOKSaveRecordClick, lbControlSaveRecord1};
    case P::ShowRecord:
        return {pnShowRecord, bOKShowRecord, &F::bOKShowRecordClick, cbGridsShowRecord};
    case P::Delete: return {pnDelete, bOKDelete, &F::bOKDeleteClick, cbGridsDelete};
    case P::SQL: return {pnSQL, bOKSql, &F::bOKSqlClick, mmSQL};
    case P::Report: return {pnReport, bReportOk, &F::bReportOkClick, mmReportSQL};
    case P::ShowForm: return {pnShowForm, bOKShowForm, &F::bOKShowFormClick, cbShowForm};
    case P::CloseForm:
        return {pnCloseForm, bOkCloseForm, &F::bOkCloseFormClick, bOkCloseForm};
    case P::ToExcel: return {pnToExcel, bOKToExcel, &F::bOKToExcelClick, cbGridsExcel};
    }
    return {};
}

QList<TfrmButtonAction::TPageWidgets> TfrmButtonAction::PageList() const
{
    // One record per distinct page, in the order of ButtonActions. Actions that share a page add
    // it once, and actions without a page add nothing.
    QList<TPageWidgets> pages;
    for (const formats::TButtonAction &action : formats::ButtonActions()) {
        const TPageWidgets page = PageWidgets(action.page);
        const bool listed = std::any_of(pages.cbegin(), pages.cend(), [&](const TPageWidgets &p) {
            return p.page == page.page;
        });
        if (page.page && !listed)
            pages.append(page);
    }
    return pages;
}

QList<QFrame *> TfrmButtonAction::Pages() const
{
    QList<QFrame *> pages;
    for (const TPageWidgets &page : PageList())
        pages.append(page.page);
    return pages;
}

TActionDbType TfrmButtonAction::ChosenAction() const
{
    // The action is the list index cast to TActionDbType, so item i stands for enum value i. With
    // no current item the action is adbNone.
    const int index = cbButtonAction->currentIndex();
    return index >= 0 ? static_cast<TActionDbType>(index) : TActionDbType::adbNone;
}

QPushButton *TfrmButtonAction::VisibleOK() const
{
    // The OK of the chosen action's page, or null when the action has no page.
    const formats::TButtonAction *action = formats::FindButtonAction(ChosenAction());
    return action ? PageWidgets(action->page).ok : nullptr;
}

bool TfrmButtonAction::eventFilter(QObject *watched, QEvent *event)
{
    // For the action list, its popup view and the view's viewport, the filter only records whether
    // the last input was a key or a mouse button, and lets the event through. cbButtonActionChange
    // reads this to choose how focus is set.
    if (watched == cbButtonAction || watched == cbButtonAction->view()
        || watched == cbButtonAction->view()->viewport()) {
        if (event->type() == QEvent::KeyPress)
            m_actionByKeys = true;
        else if (event->type() == QEvent::MouseButtonPress
                 || event->type() == QEvent::MouseButtonRelease)
            m_actionByKeys = false;
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // On the lists and the tree: Return on a left list or on the tree adds, and Return or Delete
    // on a right list removes. A handled key is consumed; anything else goes on.
    auto *key = static_cast<QKeyEvent *>(event);
    const bool remove = IsReturn(*key) || key->key() == Qt::Key_Delete;
    if (watched == lbControlSearch1 && IsReturn(*key))
        bAddCtrlSearchClick();
    else if (watched == lbControlSearch2 && remove)
        bDelCtrlSearchClick();
    else if (watched == lbControlSaveRecord1 && IsReturn(*key))
        bAddCtrlSaveRecordClick();
    else if (watched == lbControlSaveRecord2 && remove)
        bDeleteCtrlSaveRecordClick();
    else if (watched == treeFieldsSearch && IsReturn(*key))
        bAddFieldSearchClick();
    else
        return QDialog::eventFilter(watched, event);
    return true;
}

// ---- Opening, showing, closing ---------------------------------------------------------------

void TfrmButtonAction::ShowButtonEditor(TdbButton *button)
{
    // With a button, every list is refilled from the active form, the table model and the report
    // folder, and then the stored action's page is filled from the button's fields. With null, no
    // list is touched and every OK does nothing.
    ButtonForWork = button;
    if (button) {
        {
            // Signals are blocked so that the page switch does not run yet; FormShow shows the
            // page when the dialog opens.
            const QSignalBlocker quiet(cbButtonAction);
            cbButtonAction->setCurrentIndex(static_cast<int>(button->dbActionType));
        }
        const QStringList controls = NameListLines(Call(Design.GetControlsOnActiveForm));
        // Both left lists start with every control on the form, sorted; TakeStoredControls then
        // moves the stored ones to the right list.
        for (QListWidget *available : {lbControlSearch1, lbControlSaveRecord1}) {
            available->clear();
            available->addItems(controls);
            SortNames(*available);
        }
        lbControlSearch2->clear();
        lbControlSaveRecord2->clear();
        mmSQL->clear();
        mmReportSQL->clear();
        edTitles->clear();
        const QString tables = Call(Tables.GetListDBTables);
        FillList(*cbGeneralTableSearch, tables, false);
        FillList(*cbGeneralTableSaveRecord, tables, false);
        // The SQL general table, report grid and SQL grid lists get an empty first item, meaning
        // none.
        FillList(*cbGridSQLGeneralTable, tables, true);
        const QString grids = Call(Design.GetGridsOnActiveForm);
        for (QComboBox *list : {cbGridsSearch, cbGridsShowRecord, cbGridsDelete, cbGridsExcel})
            FillList(*list, grids, false);
        FillList(*cbReportGrid, grids, true);
        FillList(*cbGridSQL, grids, true);
        cbReportFile->clear();
        // The report files are the .fr3 files in the project's report folder. The first item,
        // Lang.Open_report_designer, stands for no file.
        if (!ProjectInfo.ReportDir.isEmpty())
            cbReportFile->addItems(
                ListFilesInFolder(ProjectInfo.ReportDir, QStringLiteral("*.fr3")));
        cbReportFile->insertItem(0, Lang.Open_report_designer);
        cbReportFile->setCurrentIndex(0);
        cbOpenIn->setCurrentIndex(0);
        const QString forms = Call(Design.GetAllForms);
        for (QComboBox *list : {cbFormNewRecord, cbFormShowRecord, cbShowForm})
            FillList(*list, forms, false);

        switch (button->dbActionType) {
        case TActionDbType::adbSearch: {
            // The table is chosen with signals blocked, and cbGeneralTableSearchChange then runs
            // once to build the field tree and clear the result. Only after that is the stored
            // result loaded; loading it first would be wiped out by that clear.
            TakeStoredControls(button->dbListControls, *lbControlSearch1, *lbControlSearch2);
            {
                const QSignalBlocker quiet(cbGeneralTableSearch);
                ChooseItem(*cbGeneralTableSearch, button->dbGeneralTable);
            }
            cbGeneralTableSearchChange();
            LoadStoredResult(*vlstFieldsSearch, *cbSortSearch, *cbSortAscDesc,
                             {button->dbListFields, button->dbListFieldsNames,
                              button->dbSortField, button->dbSortAsc},
                             Tables);
            ChooseItem(*cbGridsSearch, button->dbResultControl);
            break;
        }
        case TActionDbType::adbNewRecord:
            ChooseItem(*cbFormNewRecord, button->dbFormName);
            break;
        case TActionDbType::adbSaveRecord:
            ChooseItem(*cbGeneralTableSaveRecord, button->dbGeneralTable);
            TakeStoredControls(button->dbListControls, *lbControlSaveRecord1,
                               *lbControlSaveRecord2);
            break;
        case TActionDbType::adbShowRecord:
            ChooseItem(*cbGridsShowRecord, button->dbResultControl);
            ChooseItem(*cbFormShowRecord, button->dbFormName);
            break;
        case TActionDbType::adbDelete:
            ChooseItem(*cbGridsDelete, button->dbResultControl);
            chbConformDelete->setChecked(button->dbConfirmDelete);
            break;
        case TActionDbType::adbSQL:
            ChooseItem(*cbGridSQL, button->dbResultControl);
            edTitles->setText(button->dbListFieldsNames);
            // Stored CR LF line ends become the memo's newlines; StoredText turns them back on OK.
            mmSQL->setPlainText(ShownText(button->dbSQL));
            ChooseItem(*cbGridSQLGeneralTable, button->dbGeneralTable);
            break;
        case TActionDbType::adbReport:
            ChooseItem(*cbReportGrid, button->dbResultControl);
            // An empty stored report file keeps the first item, the report designer.
            if (!button->dbReportFile.isEmpty())
                ChooseItem(*cbReportFile, button->dbReportFile);
            // The stored value is used as the index, in the same order that bReportOkClick writes.
            cbOpenIn->setCurrentIndex(static_cast<int>(button->dbReportOpenIn));
            mmReportSQL->setPlainText(ShownText(button->dbSQL));
            break;
        case TActionDbType::adbShowForm:
            ChooseItem(*cbShowForm, button->dbFormName);
            break;
        case TActionDbType::adbNone:
        case TActionDbType::adbCloseForm:
            break;
        case TActionDbType::adbGridToExcel:
            ChooseItem(*cbGridsExcel, button->dbResultControl);
            break;
        }
    }
    platform::showModal(*this);
}

void TfrmButtonAction::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmButtonAction::FormShow()
{
    // The picture buttons have no caption: the hint names them, for screen readers too.
    const QList<std::pair<QToolButton *, const QString *>> hints{
        {bAddCtrlSearch, &Lang.ButtonAction_Add},
        {bAddCtrlSaveRecord, &Lang.ButtonAction_Add},
        {bAddFieldSearch, &Lang.ButtonAction_Add},
        {bDelCtrlSearch, &Lang.ButtonAction_Remove},
        {bDeleteCtrlSaveRecord, &Lang.ButtonAction_Remove},
        {bDeleteFieldSearch, &Lang.ButtonAction_Remove},
        {bRowUpSearch, &Lang.ButtonAction_Up},
        {bRowDownSearch, &Lang.ButtonAction_Down},
        {bInsertSQL, &Lang.ButtonAction_Insert},
        {bInsertReport, &Lang.ButtonAction_Insert}};
    for (const auto &[button, hint] : hints) {
        button->setToolTip(*hint);
        button->setAccessibleName(*hint);
    }
    cbButtonActionChange();
    cbGridSQLChange();
    setResult(QDialog::Rejected);
}

void TfrmButtonAction::done(int result)
{
    // Every close passes through FormClose first, whether by an OK's accept, Esc or the close
    // button.
    FormClose();
    QDialog::done(result);
}

void TfrmButtonAction::FormClose()
{
    // Only when the first action item is current at closing is the button's action set to adbNone
    // and the inspector told. Any other choice closed without an OK leaves the button as it was.
    if (cbButtonAction->currentIndex() != 0 || !ButtonForWork)
        return;
    ButtonForWork->dbActionType = TActionDbType::adbNone;
    if (InspectorControl)
        InspectorControl(ButtonForWork);
}

void TfrmButtonAction::cbButtonActionChange()
{
    // All pages are hidden, then the chosen action's page is shown; with no page the dialog still
    // resizes.
    const formats::TButtonAction *action = formats::FindButtonAction(ChosenAction());
    const TPageWidgets shown = PageWidgets(action ? action->page : formats::TActionPage::None);
    for (QFrame *page : Pages())
        page->hide();
    if (shown.page)
        shown.page->show();
    // A page of another size grows or shrinks the dialog about the screen's centre, within the
    // screen, rather than from where the previous page left it.
    platform::fitCentredOnScreen(*this);
    // With no page, no OK is made default and the focus stays where it was.
    if (!shown.page)
        return;
    // Enter on a page's lists and boxes means its OK.
    for (QPushButton *ok : findChildren<QPushButton *>())
        ok->setDefault(ok == shown.ok);
    // Moved by a key, the keyboard is shown where it went, as Tab shows it.
    if (m_actionByKeys && isVisible()) {
        // WA_KeyboardFocusChange together with TabFocusReason lets the style draw the focus frame
        // as it does after Tab; a choice made with the mouse sets focus without it.
        setAttribute(Qt::WA_KeyboardFocusChange);
        shown.firstFocus->setFocus(Qt::TabFocusReason);
    } else {
        shown.firstFocus->setFocus();
    }
}

// ---- The Search page -------------------------------------------------------------------------

void TfrmButtonAction::cbGeneralTableSearchChange()
{
    // An empty table name, meaning no current item, leaves the tree and the result alone.
    // Otherwise every table of the model, not only the chosen one, is listed in the tree, and the
    // result is cleared.
    if (cbGeneralTableSearch->currentText().isEmpty())
        return;
    treeFieldsSearch->clear();
    vlstFieldsSearch->Clear();
    for (const QString &table : NameListLines(Call(Tables.GetListDBTables)))
        AddTableNode(*treeFieldsSearch, table, Tables);
}

void TfrmButtonAction::MoveSelected(QListWidget &from, QListWidget &to, bool keepSorted)
{
    // Only the current item is moved, and only if it is selected. A move back to a left list
    // re-sorts that list, while the right lists keep the order of adding, which is the order they
    // are stored in.
    QListWidgetItem *item = from.currentItem();
    if (!item || !item->isSelected())
        return;
    to.addItem(from.takeItem(from.row(item)));
    if (keepSorted)
        SortNames(to);
}

void TfrmButtonAction::TakeStoredControls(const QString &listControls, QListWidget &available,
                                          QListWidget &chosen)
{
    // For each stored name, the first available item equal to it apart from case is deleted, and
    // the stored spelling is added to the chosen list, in stored order. A name that is not on the
    // form, such as the one empty name split from an empty list, is skipped.
    for (const QString &name : listControls.split(listComma)) {
        for (int i = 0; i < available.count(); ++i)
            if (available.item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
                delete available.takeItem(i);
                chosen.addItem(name);
                break;
            }
    }
}

void TfrmButtonAction::bAddCtrlSearchClick()
{
    MoveSelected(*lbControlSearch1, *lbControlSearch2, false);
}

void TfrmButtonAction::bDelCtrlSearchClick()
{
    MoveSelected(*lbControlSearch2, *lbControlSearch1, true);
}

void TfrmButtonAction::bAddCtrlSaveRecordClick()
{
    MoveSelected(*lbControlSaveRecord1, *lbControlSaveRecord2, false);
}

void TfrmButtonAction::bDeleteCtrlSaveRecordClick()
{
    MoveSelected(*lbControlSaveRecord2, *lbControlSaveRecord1, true);
}

void TfrmButtonAction::bAddFieldSearchClick()
{
    // Adding or removing a field rebuilds the sort list, which puts the sort choice back to "No".
    if (vlstFieldsSearch->AddFieldNode(treeFieldsSearch->currentItem()))
        FillSortFieldList(*cbSortSearch, *vlstFieldsSearch, Tables);
}

void TfrmButtonAction::bDeleteFieldSearchClick()
{
    if (vlstFieldsSearch->DeleteCurrentRow())
        FillSortFieldList(*cbSortSearch, *vlstFieldsSearch, Tables);
}

void TfrmButtonAction::bRowUpSearchClick()
{
    // Focus goes back to the result list, so the moved row stays current for the next move.
    vlstFieldsSearch->MoveCurrentRow(-1);
    vlstFieldsSearch->setFocus();
}

void TfrmButtonAction::bRowDownSearchClick()
{
    vlstFieldsSearch->MoveCurrentRow(1);
    vlstFieldsSearch->setFocus();
}

// ---- The SQL and Report pages ----------------------------------------------------------------

void TfrmButtonAction::cbGridSQLChange()
{
    // Index 0 is the empty item, so only a real grid enables the general table list.
    const bool gridChosen = cbGridSQL->currentIndex() > 0;
    cbGridSQLGeneralTable->setEnabled(gridChosen);
    lbSQLGeneralTable->setEnabled(gridChosen);
}

void TfrmButtonAction::InsertExpression(QPlainTextEdit &memo)
{
    // The paste dialog is shown only if one is set, and only on Accepted is its expression
    // inserted at the memo's caret.
    if (frmPaste && platform::showModal(*frmPaste) == QDialog::Accepted)
        InsertAtCaret(memo, frmPaste->mmExpression->toPlainText());
}

void TfrmButtonAction::bInsertSQLClick() { InsertExpression(*mmSQL); }
void TfrmButtonAction::bInsertReportClick() { InsertExpression(*mmReportSQL); }

void TfrmButtonAction::lbSQLLinkLinkClick(const QString &link) { platform::openDocument(link); }

QStringList TfrmButtonAction::ListFilesInFolder(const QString &folder, const QString &mask)
{
    // The names only, not paths, of the folder's entries matching the mask, hidden and system ones
    // included, without descending into subfolders.
    QStringList names;
    QDirIterator entries(folder, {mask},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext())
        names.append(entries.nextFileInfo().fileName());
    return names;
}

// ---- OK --------------------------------------------------------------------------------------

bool TfrmButtonAction::Check(bool condition, const QString &message)
{
    // The message is shown only when the condition fails, and the condition is returned, so the OK
    // handlers chain checks with || and stop at the first failure with one message.
    if (!condition)
        platform::messageBox(this, message, Lang.Error, platform::Icon::Information);
    return condition;
}

void TfrmButtonAction::Accepted()
{
    // accept() runs done and so FormClose before the inspector is told of the button.
    accept();
    if (ButtonForWork && InspectorControl)
        InspectorControl(ButtonForWork);
}

namespace {
// The memo's lines as stored: CR LF between them.
QString StoredText(const QPlainTextEdit &memo)
{
    // Each newline becomes CR LF, the inverse of ShownText: "a\nb" is stored as "a\r\nb".
    return memo.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
} // namespace

void TfrmButtonAction::bOKSearchClick()
{
    // The title being edited is committed first so that the joins below include it. The checks run
    // in page order, and any failure leaves the dialog open and the button unchanged.
    vlstFieldsSearch->CommitTitle();
    if (!Check(lbControlSearch2->count() > 0, Lang.Do_not_select_components_involved_in_search)
        || !Check(!cbGeneralTableSearch->currentText().isEmpty(),
                  Lang.No_table_is_selected_for_search)
        || !Check(!vlstFieldsSearch->IsEmptyResult(),
                  Lang.You_did_not_select_table_field_for_result)
        || !Check(!cbGridsSearch->currentText().isEmpty(),
                  Lang.No_Table_Grid_is_selected_for_result)
        || !ButtonForWork)
        return;
    TdbButton &b = *ButtonForWork;
    b.dbActionType = TActionDbType::adbSearch;
    b.dbListControls = JoinList(ItemTexts(*lbControlSearch2));
    b.dbGeneralTable = cbGeneralTableSearch->currentText();
    b.dbListFields = vlstFieldsSearch->JoinedKeys();
    b.dbListFieldsNames = vlstFieldsSearch->JoinedTitles();
    // "No" at index 0 stores an empty sort field; SortAsc is true for the first order item.
    b.dbSortField = cbSortSearch->currentIndex() >= 1 ? cbSortSearch->currentText() : QString();
    b.dbSortAsc = cbSortAscDesc->currentIndex() == 0;
    b.dbResultControl = cbGridsSearch->currentText();
    Accepted();
}

void TfrmButtonAction::bOKNewRecordClick()
{
    if (!Check(!cbFormNewRecord->currentText().isEmpty(),
               Lang.Do_not_select_form_for_create_new_record)
        || !ButtonForWork)
        return;
    ButtonForWork->dbActionType = TActionDbType::adbNewRecord;
    ButtonForWork->dbFormName = cbFormNewRecord->currentText();
    Accepted();
}

void TfrmButtonAction::bOKSaveRecordClick()
{
    if (!Check(lbControlSaveRecord2->count() > 0,
               Lang.Do_not_select_components_involved_in_saving_of_record)
        || !Check(!cbGeneralTableSaveRecord->currentText().isEmpty(),
                  Lang.No_database_table_is_selected_to_saving_record)
        || !ButtonForWork)
        return;
    ButtonForWork->dbActionType = TActionDbType::adbSaveRecord;
    ButtonForWork->dbListControls = JoinList(ItemTexts(*lbControlSaveRecord2));
    ButtonForWork->dbGeneralTable = cbGeneralTableSaveRecord->currentText();
    Accepted();
}

void TfrmButtonAction::bOKShowRecordClick()
{
    if (!Check(!cbGridsShowRecord->currentText().isEmpty(), Lang.No_Table_Grid_is_selected)
        || !Check(!cbFormShowRecord->currentText().isEmpty(),
                  Lang.Do_not_select_form_to_show_record)
        || !ButtonForWork)
        return;
    ButtonForWork->dbResultControl = cbGridsShowRecord->currentText();
    ButtonForWork->dbActionType = TActionDbType::adbShowRecord;
    ButtonForWork->dbFormName = cbFormShowRecord->currentText();
    Accepted();
}

void TfrmButtonAction::bOKDeleteClick()
{
    if (!Check(!cbGridsDelete->currentText().isEmpty(), Lang.No_Table_Grid_is_selected)
        || !ButtonForWork)
        return;
    ButtonForWork->dbResultControl = cbGridsDelete->currentText();
    ButtonForWork->dbActionType = TActionDbType::adbDelete;
    ButtonForWork->dbConfirmDelete = chbConformDelete->isChecked();
    Accepted();
}

void TfrmButtonAction::bOKSqlClick()
{
    // Nothing here is required: an empty query, title list or grid is written as it stands.
    if (!ButtonForWork)
        return;
    TdbButton &b = *ButtonForWork;
    b.dbSQL = StoredText(*mmSQL);
    b.dbListFieldsNames = edTitles->text();
    b.dbResultControl = cbGridSQL->currentText();
    b.dbActionType = TActionDbType::adbSQL;
    // Written as shown, also while the list is disabled.
    b.dbGeneralTable = cbGridSQLGeneralTable->currentText();
    Accepted();
}

void TfrmButtonAction::bReportOkClick()
{
    if (!ButtonForWork)
        return;
    TdbButton &b = *ButtonForWork;
    // Index 0 is the report-designer item and is stored as an empty file name.
    b.dbReportFile = cbReportFile->currentIndex() != 0 ? cbReportFile->currentText() : QString();
    b.dbSQL = StoredText(*mmReportSQL);
    b.dbResultControl = cbReportGrid->currentText();
    b.dbActionType = TActionDbType::adbReport;
    // qMax turns a missing choice (-1) into the first value.
    b.dbReportOpenIn = static_cast<formats::TReportOpenIn>(qMax(0, cbOpenIn->currentIndex()));
    Accepted();
}

void TfrmButtonAction::bOKShowFormClick()
{
    if (!Check(!cbShowForm->currentText().isEmpty(), Lang.Form_is_not_selected) || !ButtonForWork)
        return;
    ButtonForWork->dbActionType = TActionDbType::adbShowForm;
    ButtonForWork->dbFormName = cbShowForm->currentText();
    Accepted();
}

void TfrmButtonAction::bOkCloseFormClick()
{
    if (!ButtonForWork)
        return;
    ButtonForWork->dbActionType = TActionDbType::adbCloseForm;
    Accepted();
}

void TfrmButtonAction::bOKToExcelClick()
{
    if (!Check(!cbGridsExcel->currentText().isEmpty(), Lang.No_Table_Grid_is_selected)
        || !ButtonForWork)
        return;
    ButtonForWork->dbResultControl = cbGridsExcel->currentText();
    ButtonForWork->dbActionType = TActionDbType::adbGridToExcel;
    Accepted();
}

void TfrmButtonAction::ForgetProject()
{
    // Drops the previous project's field tree and result and resets the sort choices and delete
    // confirmation to their first-open state; ShowButtonEditor refills the other lists.
    treeFieldsSearch->clear();
    vlstFieldsSearch->Clear();
    FillSortFieldList(*cbSortSearch, *vlstFieldsSearch, Tables);
    cbSortAscDesc->setCurrentIndex(0);
    chbConformDelete->setChecked(true);
}

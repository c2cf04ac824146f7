#include "designer/tables/uStringGridTable.h"

#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "formats/ComponentName.h"
#include "formats/TableModel.h"
#include "platform/Colors.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

using designer::Lang;

namespace {
const QString gridPrefix = QStringLiteral("grid_");
}

namespace TableCells {
const QString counterPrefix = QStringLiteral("(COUNTER:");
const QString calculatedPrefix = QStringLiteral("(CALCULATED:");

QString counterName() { return QLatin1Char('(') + Lang.COUNTER + QLatin1Char(')'); }
QString counterType(const QString &beginValue) { return counterPrefix + beginValue + QLatin1Char(')'); }
QString linkName(const QString &parentTable)
{
    return QStringLiteral("(id_") + parentTable + QLatin1Char(')');
}
QString linkType(const QString &parentTable, bool cascade)
{
    return QLatin1Char('[') + parentTable + QLatin1Char(']')
         + (cascade ? QStringLiteral("^") : QString());
}
std::optional<QString> linkParent(const QString &typeCell)
{
    const qsizetype close = typeCell.indexOf(QLatin1Char(']'));
    if (!typeCell.startsWith(QLatin1Char('[')) || close < 0)
        return std::nullopt;
    return typeCell.mid(1, close - 1);
}
QString calculatedType(const QString &expression)
{
    return calculatedPrefix + formats::encodeCalculatedExpression(expression) + QLatin1Char(')');
}
QString calculatedExpression(const QString &typeCell)
{
    if (!typeCell.startsWith(calculatedPrefix))
        return {};
    return formats::decodeCalculatedExpression(
        typeCell.mid(calculatedPrefix.size(), typeCell.size() - calculatedPrefix.size() - 1));
}

bool startsWithDigit(const QString &name)
{
    return !name.isEmpty() && name.front() >= QLatin1Char('0') && name.front() <= QLatin1Char('9');
}

namespace {
// The type texts in the order of the stored types.
constexpr std::array<QString designer::TLang::*, 9> storedTypeTexts{
    &designer::TLang::type_TEXT,      &designer::TLang::type_NUMBER,
    &designer::TLang::type_REAL,      &designer::TLang::type_BOOLEAN,
    &designer::TLang::type_DATE_TIME, &designer::TLang::type_DATE,
    &designer::TLang::type_TIME,      &designer::TLang::type_IMAGE,
    &designer::TLang::type_FILE};
} // namespace

QString storedTypeText(formats::TStoredType type)
{
    return Lang.*storedTypeTexts[static_cast<std::size_t>(type)];
}

std::optional<formats::TStoredType> storedTypeOfText(const QString &text)
{
    for (std::size_t i = 0; i < storedTypeTexts.size(); ++i)
        if (text == Lang.*storedTypeTexts[i])
            return static_cast<formats::TStoredType>(i);
    return std::nullopt;
}
} // namespace TableCells

// --- The rows of a field grid -----------------------------------------------------------------

namespace {

// Looked up once: every panel and every grid's delegate shows them, and a project opens with
// many tables.
const QIcon &deleteIcon()
{
    static const QIcon icon = QIcon::fromTheme(
        QStringLiteral("edit-delete"), QApplication::style()->standardIcon(QStyle::SP_TrashIcon));
    return icon;
}

const QIcon &renameIcon()
{
    static const QIcon icon = QIcon::fromTheme(
        QStringLiteral("edit-rename"),
        QIcon::fromTheme(QStringLiteral("document-edit"),
                         QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    return icon;
}

// Paints the flag cells as check boxes and the delete cells with the delete icon; name cells are
// edited in place, and what is typed goes through the grid's SetEditText.
class TFieldCellDelegate : public QStyledItemDelegate {
public:
    explicit TFieldCellDelegate(TStringGridTable &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QRect cell = option.rect;
        if (index.column() == TStringGridTable::ColCheck) {
            QStyleOptionButton box;
            QStyle *style = m_grid.style();
            const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &m_grid);
            const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &m_grid);
            box.rect = QRect((cell.left() + cell.right() + 1 - w) / 2,
                             (cell.top() + cell.bottom() + 1 - h) / 2, w, h);
            box.state = QStyle::State_Enabled
                      | (m_grid.CheckValue(index.row() + 1) ? QStyle::State_On : QStyle::State_Off);
            box.palette = option.palette;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, &m_grid);
        } else if (index.column() == TStringGridTable::ColDelete) {
            m_icon.paint(painter, QRect(cell.left() + 8, cell.top() + 3, 14, 14));
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (const std::optional<QString> refused = m_grid.TakeRefusedName(index.row() + 1); line && refused)
            line->setText(*refused);
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            m_grid.NameTyped(index.row() + 1, line->text());
    }

private:
    TStringGridTable &m_grid;
    QIcon m_icon = deleteIcon();
};

// The type list's items: the link and calculated kinds stand out in light red.
class TTypeItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        constexpr int hotLight = -16777190;
        constexpr int window = -16777211;
        constexpr int lightRed = 0x00CDCDFF;
        const bool selected = option.state & QStyle::State_Selected;
        const int background = selected ? hotLight : (index.row() >= 10 ? lightRed : window);
        QColor colour = platform::colorFromTColor(background);
        if (!colour.isValid())
            colour = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        painter->fillRect(option.rect, colour);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
    }
};

QStringList typeListItems()
{
    QStringList items;
    for (int i = 0; i < TStringGridTable::TypeCounter; ++i)
        items.append(TableCells::storedTypeText(static_cast<formats::TStoredType>(i)));
    return items << Lang.type_COUNTER << Lang.type_RELATIONSHIP << Lang.type_CALCULATED;
}

} // namespace

// --- The type list ----------------------------------------------------------------------------

TTypeList::TTypeList(QWidget *home) : QComboBox(home), m_home(home)
{
    // It opens on the cell's type, or the first for an empty cell, highlighted: the arrow keys
    // step on from there and Enter takes it, as the list shows it.
    platform::highlightCurrentWhenOpened(*this);
    setObjectName(QStringLiteral("ComboBox"));
    setMaxVisibleItems(12);
    setItemDelegate(new TTypeItemDelegate(this));
    TakeItems(typeListItems());
    hide();
    installEventFilter(this);
    connect(this, &QComboBox::activated, this, platform::guarded([this](int index) {
                if (m_owner)
                    m_owner->ComboBoxChange(index);
            }));
}

void TTypeList::TakeLanguage()
{
    const QStringList items = typeListItems();
    if (items == m_items)
        return;
    TakeItems(items);
    m_widths.reset();
}

void TTypeList::TakeItems(const QStringList &items)
{
    m_items = items;
    clear();
    addItems(m_items);
    setCurrentIndex(-1);
    // The list drops down as wide as its longest item ("CALCULATED FIELD").
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
}

void TTypeList::StandFor(TStringGridTable &grid)
{
    m_owner = &grid;
    // The list goes where the grid is, over the type cell, and is next after it for the
    // keyboard.
    if (parentWidget() != grid.parentWidget())
        setParent(grid.parentWidget());
    QWidget::setTabOrder(&grid, this);
}

bool TTypeList::StandsFor(const TStringGridTable &grid) const { return m_owner == &grid; }

void TTypeList::GoHome(const QWidget &leaving)
{
    if (parentWidget() != &leaving)
        return;
    hide();
    setCurrentIndex(-1);
    m_owner = nullptr;
    setParent(m_home);
}

bool TTypeList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && m_owner)
        return m_owner->TypeListEvent(event);
    return QComboBox::eventFilter(watched, event);
}

// The columns are as wide as their texts need where the language's texts are longer
// ("Обязательное?", "ИЗОБРАЖЕНИЕ"): the type column holds the type list standing over it with
// the cell's type shown. Every grid has the same titles and font, so they are measured once.
TTypeList::TWidthsKey TTypeList::WidthsKey() const
{
    return {{Lang.Field_name, Lang.Field_type, Lang.required}, m_home ? m_home->font() : font()};
}

const std::array<int, 4> &TTypeList::ColumnWidths()
{
    if (!m_widths || m_widthsKey != WidthsKey()) {
        // A grid of the page's font, never shown, measures them.
        TFieldRowsModel rows;
        rows.titles = {Lang.Field_name, Lang.Field_type, Lang.required, QString()};
        const TStringGridTable probe(rows, *this, m_home);
    }
    return *m_widths;
}

const std::array<int, 4> &TTypeList::ColumnWidths(const TStringGridTable &grid)
{
    const TWidthsKey key = WidthsKey();
    if (m_widths && m_widthsKey == key)
        return *m_widths;
    const QHeaderView *titles = grid.horizontalHeader();
    int typeWidth = 0;
    for (int i = 0; i < TStringGridTable::TypeCounter; ++i)
        typeWidth = qMax(typeWidth, fontMetrics().horizontalAdvance(itemText(i)));
    QStyleOptionComboBox box;
    box.initFrom(this);
    const int typeList =
        style()
            ->sizeFromContents(QStyle::CT_ComboBox, &box,
                               QSize(typeWidth, grid.fontMetrics().height()), this)
            .width();
    using G = TStringGridTable;
    m_widths = std::array<int, 4>{qMax(100, titles->sectionSizeHint(G::ColName)),
                                  std::max({100, titles->sectionSizeHint(G::ColType), typeList - 2}),
                                  qMax(90, titles->sectionSizeHint(G::ColCheck)), 30};
    m_widthsKey = key;
    return *m_widths;
}

// --- The field grid ---------------------------------------------------------------------------

QString TFieldRowsModel::TableName() const { return objectName().mid(gridPrefix.size()); }

TStringGridTable::TStringGridTable(TFieldRowsModel &rows, TTypeList &typeList, QWidget *parent)
    : QTableView(parent), ComboBox(&typeList), m_rows(&rows), m_typeList(&typeList)
{
    setModel(m_rows);
    setItemDelegate(new TFieldCellDelegate(*this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(false);
    typeList.TakeLanguage();
    const std::array<int, 4> &widths = typeList.ColumnWidths(*this);
    for (int column = 0; column < 4; ++column)
        setColumnWidth(column, widths[column]);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(typeList.sizeHint().height() - 2);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            platform::guarded([this](const QModelIndex &current) { GridSelectCell(current); }));
    // The list stands over its cell only while the cell is in view where it was.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideTypeList(); });
}

QString TStringGridTable::TableName() const { return objectName().mid(gridPrefix.size()); }

int TStringGridTable::RowCount() const { return m_rows->RowCount(); }
void TStringGridTable::SetRowCount(int rowCount) { m_rows->SetRowCount(rowCount); }
QString TStringGridTable::Cells(int column, int row) const { return m_rows->Cells(column, row); }
void TStringGridTable::SetCells(int column, int row, const QString &text)
{
    m_rows->SetCells(column, row, text);
}
bool TStringGridTable::CheckValue(int row) const { return m_rows->CheckValue(row); }
void TStringGridTable::SetCheckValue(int row, bool value) { m_rows->SetCheckValue(row, value); }

void TStringGridTable::AddRowIfNeed()
{
    const int last = RowCount() - 1;
    if (last >= 1 && !Cells(ColName, last).isEmpty() && !Cells(ColType, last).isEmpty())
        AddRow();
}

void TStringGridTable::AddRow()
{
    SetRowCount(RowCount() + 1);
    DoChangeTable();
}

void TStringGridTable::SetEditText(int ACol, int ARow, const QString &Value)
{
    SetCells(ACol, ARow, Value);
    if (ARow == RowCount() - 1)
        AddRowIfNeed();
}

QString TStringGridTable::NameRefusal(int ARow, const QString &Value) const
{
    if (Value.isEmpty())
        return {};
    if (!formats::isUsableFieldName(Value))
        return Lang.Field_name_not_usable.arg(Value);
    // The names of the other rows' columns: a link's "id_" + parent, a picture's or file's
    // companion column too.
    const auto same = [&](const QString &column) {
        return column.compare(Value, Qt::CaseInsensitive) == 0;
    };
    for (int row = 1; row < RowCount(); ++row) {
        if (row == ARow)
            continue;
        const QString name = Cells(ColName, row);
        const QString type = Cells(ColType, row);
        const bool blob = type == Lang.type_IMAGE || type == Lang.type_FILE;
        if (same(name) || (blob && same(name + QStringLiteral("_filename")))
            || (TableCells::linkParent(type)
                && same(QStringLiteral("id_") + *TableCells::linkParent(type))))
            return Lang.Field_name_already_exists.arg(Value);
    }
    return {};
}

void TStringGridTable::NameTyped(int ARow, const QString &Value)
{
    if (Value == Cells(ColName, ARow))
        return;
    const QString refusal = NameRefusal(ARow, Value);
    if (refusal.isEmpty()) {
        // A row with a type is a column: a new name for it is a new column, and the database
        // made from the old one no longer fits. A name alone is kept, but makes no column yet.
        const bool column = !Cells(ColType, ARow).isEmpty();
        SetEditText(ColName, ARow, Value);
        if (column)
            DoChangeTable();
        else
            MarkProjectChanged();
        return;
    }
    // A grid on its way out (the project closing) drops what its editor held unsaid.
    if (!isVisible())
        return;
    platform::messageBox(window(), refusal, Lang.Error, platform::Icon::Information);
    // The cell keeps its name; its editor comes back with the text as typed, to be mended.
    m_refusedRow = ARow;
    m_refusedName = Value;
    QTimer::singleShot(0, this, [this, ARow] {
        if (m_refusedRow != ARow || ARow >= RowCount())
            return;
        const QModelIndex cell = m_rows->index(ARow - 1, ColName);
        setCurrentIndex(cell);
        edit(cell);
    });
}

void TStringGridTable::ApplyEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    const QList<QLineEdit *> editors =
        viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    for (QLineEdit *editor : editors)
        if (editor->isVisible()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
}

std::optional<QString> TStringGridTable::TakeRefusedName(int ARow)
{
    if (m_refusedRow != ARow)
        return std::nullopt;
    m_refusedRow = 0;
    return std::exchange(m_refusedName, QString());
}

int TStringGridTable::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

bool TStringGridTable::CanDeleteRow(int row) const
{
    if (row < 1 || row >= RowCount() || RowCount() <= 2)
        return false;
    const bool emptyNewFieldRow = row == RowCount() - 1 && Cells(ColName, row).isEmpty()
                               && Cells(ColType, row).isEmpty();
    return !emptyNewFieldRow;
}

bool TStringGridTable::DeleteRow(int row)
{
    if (!CanDeleteRow(row))
        return false;
    HideTypeList();
    m_rows->remove(row - 1);
    DoChangeTable();
    return true;
}

void TStringGridTable::DoForeignKeySelect(int ACol, int ARow)
{
    if (OnForeignKeySelectEvent)
        OnForeignKeySelectEvent(this, ACol, ARow);
}
void TStringGridTable::DoCounterTypeSelect(int ACol, int ARow)
{
    if (OnCounterTypeSelectEvent)
        OnCounterTypeSelectEvent(this, ACol, ARow);
}
void TStringGridTable::DoCalculatedTypeSelect(int ACol, int ARow)
{
    if (OnCalculatedTypeSelectEvent)
        OnCalculatedTypeSelectEvent(this, ACol, ARow);
}
void TStringGridTable::DoChangeTable()
{
    if (OnChangeTableEvent)
        OnChangeTableEvent(this);
}

void TStringGridTable::HideTypeList()
{
    // The list is another grid's while it stands over that grid's cell.
    if (!m_typeList || !m_typeList->StandsFor(*this))
        return;
    ComboBox->hide();
    ComboBox->setCurrentIndex(-1);
}

bool TStringGridTable::TypeListShown() const
{
    return m_typeList && m_typeList->StandsFor(*this) && m_typeList->isVisible();
}

void TStringGridTable::GridSelectCell(const QModelIndex &current)
{
    HideTypeList();
    if (!current.isValid() || current.column() != ColType || !m_typeList)
        return;
    m_typeList->StandFor(*this);
    const QRect cell = visualRect(current);
    const QPoint topLeft = viewport()->mapTo(parentWidget(), cell.topLeft());
    ComboBox->setGeometry(topLeft.x() + 1, topLeft.y() + 1, columnWidth(current.column()) + 2,
                          ComboBox->sizeHint().height());
    ComboBox->setCurrentIndex(ComboBox->findText(Cells(ColType, current.row() + 1), Qt::MatchExactly));
    ComboBox->raise();
    ComboBox->show();
    ComboBox->setFocus();
}

void TStringGridTable::ComboBoxChange(int index)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || index < 0)
        return;
    const int col = current.column();
    const int row = current.row() + 1;
    // The last three items are kinds whose dialog makes the cell's text.
    if (index >= TypeCounter) {
        HideTypeList();
        setFocus();
        if (index == TypeCounter)
            DoCounterTypeSelect(col, row);
        else if (index == TypeRelationship)
            DoForeignKeySelect(col, row);
        else
            DoCalculatedTypeSelect(col, row);
        return;
    }
    DoChangeTable();
    // A link's or the counter's name is the editor's own, no field name: a plain type leaves
    // the name to be typed.
    if (Cells(ColName, row).startsWith(QLatin1Char('(')))
        SetCells(ColName, row, QString());
    SetEditText(col, row, ComboBox->itemText(index));
}

QModelIndex TStringGridTable::CellAt(const QPoint &pos) const { return indexAt(pos); }

bool TStringGridTable::CellCommand(int column, int row)
{
    if (row < 1 || row >= RowCount())
        return false;
    if (column == ColCheck) {
        SetCheckValue(row, !CheckValue(row));
        DoChangeTable();
        return true;
    }
    if (column == ColDelete) {
        DeleteRow(row);
        return true;
    }
    return false;
}

// The flag and delete cells never become current: the current cell stays where it was.
void TStringGridTable::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex cell = CellAt(event->position().toPoint());
    if (cell.isValid() && cell.column() >= ColCheck) {
        event->accept();
        return;
    }
    const bool again = cell.isValid() && cell == currentIndex();
    QTableView::mousePressEvent(event);
    // A click on the current type cell brings its list back after it was put away.
    if (again && cell.column() == ColType && !TypeListShown())
        GridSelectCell(cell);
}

void TStringGridTable::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex cell = CellAt(event->position().toPoint());
    if (cell.isValid() && cell.column() >= ColCheck) {
        platform::runGuarded([&] { CellCommand(cell.column(), cell.row() + 1); });
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void TStringGridTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex cell = CellAt(event->position().toPoint());
    if (cell.isValid() && cell.column() >= ColCheck) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// From the keyboard: Space toggles the current row's "Not null" flag, Ctrl+Delete removes the
// current row, Enter (or F4, Alt+Down) on a type cell opens the type list.
void TStringGridTable::keyPressEvent(QKeyEvent *event)
{
    const int row = CurrentRow();
    if (state() != QAbstractItemView::EditingState && row >= 1) {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            platform::runGuarded([&] { CellCommand(ColCheck, row); });
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            platform::runGuarded([&] { CellCommand(ColDelete, row); });
            return;
        }
        if (currentIndex().column() == ColType
            && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                || event->key() == Qt::Key_F4)) {
            GridSelectCell(currentIndex());
            ComboBox->showPopup();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

QModelIndex TStringGridTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (next.isValid() && next.column() > ColType)
        next = m_rows->index(next.row(), ColType);
    return next;
}

// The closed type list changes a type only when its drop-down is used (F4, Alt+Down, Space or
// the mouse): the arrow keys move through the grid and the wheel scrolls it, so that passing
// over a type cell never changes it.
bool TStringGridTable::TypeListEvent(QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        QApplication::sendEvent(viewport(), event);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const QModelIndex current = currentIndex();
        QModelIndex next;
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Right: next = current; break;
        case Qt::Key_Left: next = m_rows->index(current.row(), ColName); break;
        case Qt::Key_Up:
            if (!alt)
                next = current.row() > 0 ? m_rows->index(current.row() - 1, ColType) : current;
            break;
        case Qt::Key_Down:
            if (!alt)
                next = current.row() + 1 < m_rows->rowCount()
                         ? m_rows->index(current.row() + 1, ColType)
                         : current;
            break;
        default: break;
        }
        if (next.isValid()) {
            HideTypeList();
            setFocus();
            if (next != current)
                setCurrentIndex(next);
            return true;
        }
    }
    return QTableView::eventFilter(m_typeList, event);
}

// --- A table panel ----------------------------------------------------------------------------

TTablePanel::TTablePanel(const QString &tableName, bool isDictionary, TTypeList &typeList,
                         QWidget *parent)
    : QFrame(parent), m_typeList(typeList)
{
    setFrameShape(QFrame::NoFrame);
    Label = new QLabel(tableName, this);
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    Label->move(10, 3);

    // Two flat buttons side by side; a tool bar with a style sheet of its own per panel made
    // opening a project of many tables slow.
    ToolBar = new QWidget(this);
    bDeleteTable = new QToolButton(ToolBar);
    bDeleteTable->setObjectName(QStringLiteral("bDeleteTable"));
    bDeleteTable->setIcon(deleteIcon());
    bRenameTable = new QToolButton(ToolBar);
    bRenameTable->setObjectName(QStringLiteral("bRenameTable"));
    bRenameTable->setIcon(renameIcon());
    int left = 0;
    for (QToolButton *button : {bDeleteTable, bRenameTable}) {
        button->setIconSize(QSize(14, 14));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setGeometry(left, 0, 18, 18);
        left += 18;
    }
    // The table is made with its title row and one empty field row.
    Rows = new TFieldRowsModel(this);
    Rows->titles = {Lang.Field_name, Lang.Field_type, Lang.required, QString()};
    Rows->SetRowCount(2);
    Rows->setObjectName(gridPrefix + tableName);
    // The columns and 28 pixels for the scroll bar and the frame; 348 with the usual widths.
    int gridWidth = 28;
    for (const int width : typeList.ColumnWidths())
        gridWidth += width;
    m_gridGeometry = QRect(10, 18, gridWidth, 200);
    ToolBar->setGeometry(m_gridGeometry.right() + 1 - 56, 0, 50, 18);

    DictionaryCheck = new QCheckBox(Lang.The_table_is_dictionary, this);
    // Every panel's check box has the same text and font: measured once.
    static std::optional<std::pair<QString, QFont>> measured;
    static int checkHeight = 0;
    const std::pair<QString, QFont> key{DictionaryCheck->text(), DictionaryCheck->font()};
    if (measured != key) {
        checkHeight = DictionaryCheck->sizeHint().height();
        measured = key;
    }
    DictionaryCheck->setGeometry(10, 220, 200, checkHeight);
    DictionaryCheck->setChecked(isDictionary);
    setFixedSize(m_gridGeometry.right() + 1, DictionaryCheck->geometry().bottom() + 1);
}

QString TTablePanel::TableName() const { return Rows->TableName(); }

void TTablePanel::SetTableName(const QString &name)
{
    Rows->setObjectName(name.isEmpty() ? QString() : gridPrefix + name);
    if (Grid)
        Grid->setObjectName(Rows->objectName());
}

void TTablePanel::Realize()
{
    if (!m_realized) {
        m_realized = true;
        Label->adjustSize();
        BuildGrid();
    }
    show();
}

TStringGridTable &TTablePanel::BuildGrid()
{
    if (Grid)
        return *Grid;
    Grid = new TStringGridTable(*Rows, m_typeList, this);
    Grid->setObjectName(Rows->objectName());
    Grid->setGeometry(m_gridGeometry);
    // After the panel's buttons for the keyboard, before its check box.
    setTabOrder(bRenameTable, Grid);
    if (isVisible())
        Grid->show();
    if (OnGridBuilt)
        OnGridBuilt(*Grid);
    return *Grid;
}

// --- The editor -------------------------------------------------------------------------------

TTableEditor::TTableEditor(QScrollArea &scrollBox, TComponentList &owner, QWidget &messageOwner)
    : m_scrollBox(scrollBox), m_owner(owner), m_messageOwner(messageOwner)
{
    m_scrollBox.viewport()->installEventFilter(this);
    // The page is a window-coloured sheet behind the panels.
    m_scrollBox.widget()->setBackgroundRole(QPalette::Base);
    m_scrollBox.widget()->setAutoFillBackground(true);
    // The grids of the tables that come into view are built as they come.
    for (QScrollBar *bar : {m_scrollBox.verticalScrollBar(), m_scrollBox.horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { BuildGridsInView(); });
    // Bound here once; the inspector and the editors are handed this record as it is.
    m_queries.GetListDBTables = [this] { return GetListDBTables(); };
    m_queries.TableExists = [this](const QString &table) { return TableExists(table); };
    m_queries.GetListDBFields = [this](const QString &table) { return GetListDBFields(table); };
    m_queries.GetListDBFieldsEx = [this](const QString &table) { return GetListDBFieldsEx(table); };
    m_queries.GetListDBFieldsEx2 = [this](const QString &table) {
        return GetListDBFieldsEx2(table);
    };
    m_queries.GetFieldType = [this](const QString &table, const QString &field) {
        return GetFieldType(table, field);
    };
    m_queries.GetListDBForeignKeys = [this](const QString &table) {
        return GetListDBForeignKeys(table);
    };
    m_queries.TableIsDictionary = [this](const QString &table) { return TableIsDictionary(table); };
}

bool TTableEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        ScrollBoxTablesResize();
    return QObject::eventFilter(watched, event);
}

TFieldRowsModel *TTableEditor::CreateNewTable(const QString &nameTable, bool isDictionary)
{
    if (m_owner.Find(gridPrefix + nameTable))
        return nullptr;
    // The name is checked before anything exists, so that a refused name leaves no panel.
    formats::CheckComponentName(m_owner, gridPrefix + nameTable);
    auto *panel = new TTablePanel(nameTable, isDictionary, TypeList(), m_scrollBox.widget());
    // The rows stand for the table among the main window's components; a grid is found by
    // its table's name through them.
    m_owner.Add(panel->Rows);
    panel->OnGridBuilt = [this](TStringGridTable &grid) {
        grid.OnCounterTypeSelectEvent = [this](TStringGridTable *s, int c, int r) {
            GridCounterTypeSelect(s, c, r);
        };
        grid.OnForeignKeySelectEvent = [this](TStringGridTable *s, int c, int r) {
            GridForeignKeySelect(s, c, r);
        };
        grid.OnCalculatedTypeSelectEvent = [this](TStringGridTable *s, int c, int r) {
            GridCalculatedTypeSelect(s, c, r);
        };
        grid.OnChangeTableEvent = [this](TStringGridTable *s) { GridChangeTable(s); };
    };
    connect(panel->bDeleteTable, &QToolButton::clicked, this,
            platform::guarded([this, panel] { DeleteTableClick(panel); }));
    connect(panel->bRenameTable, &QToolButton::clicked, this,
            platform::guarded([this, panel] { RenameTableClick(panel); }));
    // A dictionary is a table's role in the forms, not its columns: the database stays.
    connect(panel->DictionaryCheck, &QCheckBox::toggled, this, [] { MarkProjectChanged(); });
    // A file being read lays the page out once, when all its tables are there, and shows the
    // tables then in view with their grids; the others wait, hidden, until they come near the
    // view. What a new panel posted to its widgets is delivered at once: Qt searches the whole
    // queue of posted events each time a widget that has one posts another, and a queue
    // holding every table's would make the reading grow with the square of the tables.
    if (m_loading == 0) {
        panel->Realize();
        ScrollBoxTablesResize();
    } else {
        // A hidden panel's widgets need no polish yet: Qt polishes a widget when it is shown
        // or measured, and polishing a thousand panels nobody sees was a third of the reading.
        const QList<QWidget *> parts = panel->findChildren<QWidget *>();
        QCoreApplication::removePostedEvents(panel, QEvent::PolishRequest);
        for (QWidget *part : parts)
            QCoreApplication::removePostedEvents(part, QEvent::PolishRequest);
        QCoreApplication::sendPostedEvents();
    }
    MarkProjectChanged(true);
    return panel->Rows;
}

TStringGridTable *TTableEditor::CreateNewTableGrid(const QString &nameTable, bool isDictionary)
{
    TFieldRowsModel *rows = CreateNewTable(nameTable, isDictionary);
    if (!rows)
        return nullptr;
    TTablePanel &panel = PanelOf(*rows);
    panel.Realize();
    return panel.Grid;
}

TTablePanel &TTableEditor::PanelOf(const TFieldRowsModel &rows)
{
    return *static_cast<TTablePanel *>(rows.parent());
}

void TTableEditor::BuildGridsInView()
{
    // A view's height above and below too: the keyboard's next panel is there when Tab goes
    // on from the last one in view.
    const QWidget *content = m_scrollBox.widget();
    const QSize view = m_scrollBox.viewport()->size();
    const QRect near(-content->pos() - QPoint(0, view.height()),
                     QSize(view.width(), 3 * view.height()));
    for (TTablePanel *panel : AllPanels())
        if (panel->isHidden() && panel->geometry().intersects(near))
            panel->Realize();
}

TTypeList &TTableEditor::TypeList()
{
    if (!m_typeList)
        m_typeList = new TTypeList(m_scrollBox.widget());
    return *m_typeList;
}

void TTableEditor::ReleaseTypeList(const TTablePanel &panel)
{
    if (m_typeList)
        m_typeList->GoHome(panel);
}

void TTableEditor::EnterFirstField(TStringGridTable &grid)
{
    if (auto *panel = qobject_cast<QWidget *>(grid.parentWidget()))
        m_scrollBox.ensureWidgetVisible(panel, 0, 0);
    // Current but not selected: a click on it is a first click, as on any other cell, and does
    // not wait to become an edit; the focus frame shows where the keys go.
    grid.selectionModel()->setCurrentIndex(grid.model()->index(0, TStringGridTable::ColName),
                                           QItemSelectionModel::NoUpdate);
    grid.setFocus(Qt::TabFocusReason);
}

bool TTableEditor::IsValidTableName(const QString &TableName)
{
    const auto refuse = [this](const QString &text) {
        platform::messageBox(&m_messageOwner, text, Lang.Error, platform::Icon::Information);
        return false;
    };
    // A digit first is told before the letters are looked at.
    if (!TableCells::startsWithDigit(TableName)) {
        for (const QChar c : TableName) {
            const bool latinOrDigit = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                   || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                                   || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
            if (!latinOrDigit)
                return refuse(Lang.The_name_of_table_may_be_only_English_characters);
        }
    }
    return IsCreatableTableName(TableName);
}

bool TTableEditor::IsCreatableTableName(const QString &TableName)
{
    const QString refusal =
        TableCells::startsWithDigit(TableName) ? Lang.The_first_character_in_the_name_of_table_can_not_be_number
        : formats::isReservedSqlWord(TableName) ? Lang.You_can_not_use_this_name_for_table
                                                : QString();
    if (refusal.isEmpty())
        return true;
    platform::messageBox(&m_messageOwner, refusal, Lang.Error, platform::Icon::Information);
    return false;
}

QList<TTablePanel *> TTableEditor::AllPanels() const
{
    return m_scrollBox.widget()->findChildren<TTablePanel *>(Qt::FindDirectChildrenOnly);
}

QList<TTablePanel *> TTableEditor::Panels() const
{
    const QList<TTablePanel *> panels = AllPanels();
    for (TTablePanel *panel : panels)
        panel->Realize();
    return panels;
}

void TTableEditor::DestroyTables()
{
    // Hidden first: a visible panel's buttons leaving one by one would each walk the window's
    // focus chain.
    QList<TTablePanel *> panels = AllPanels();
    for (TTablePanel *panel : panels) {
        ReleaseTypeList(*panel);
        panel->hide();
    }
    while (!panels.isEmpty())
        delete panels.takeLast();
    // The sheet behind the panels shrinks with them: no page-sized blank stays from the
    // project before.
    if (m_loading == 0)
        ScrollBoxTablesResize();
}

TTableEditor::LoadingGuard::LoadingGuard(TTableEditor &editor) : m_editor(editor)
{
    ++m_editor.m_loading;
}

TTableEditor::LoadingGuard::~LoadingGuard()
{
    if (--m_editor.m_loading == 0)
        m_editor.ScrollBoxTablesResize();
}

// The panels stand in rows as wide as the page; positions are the content's, so the scroll
// position needs no correction. A page narrower than the first panel moves nothing.
void TTableEditor::ScrollBoxTablesResize()
{
    QWidget *content = m_scrollBox.widget();
    const int pageWidth = m_scrollBox.viewport()->width();
    int x = 0;
    int y = 0;
    const QList<TTablePanel *> panels = AllPanels();
    for (TTablePanel *panel : panels) {
        const int w = panel->width();
        if (x + w < pageWidth) {
            panel->move(x, y);
            x += w;
        } else if (x == 0 && y == 0) {
            break;
        } else {
            y += panel->height();
            panel->move(0, y);
            x = w;
        }
    }
    QRect extent;
    for (const TTablePanel *panel : panels)
        extent |= panel->geometry();
    content->resize(qMax(pageWidth, extent.right() + 1), qMax(0, extent.bottom() + 1));
    BuildGridsInView();
}

void TTableEditor::ApplyEdit()
{
    for (TTablePanel *panel : AllPanels())
        if (panel->Grid)
            panel->Grid->ApplyEdit();
}

void TTableEditor::DeleteTableClick(TTablePanel *panel)
{
    // A link to a table that is gone would leave the database a reference to nothing: the
    // links go with the table, and the question says so.
    QList<LinkRow> links = LinksTo(panel->TableName());
    links.removeIf([panel](const LinkRow &link) { return link.grid == panel->Grid; });
    QStringList linking;
    for (const LinkRow &link : links)
        if (!linking.contains(link.grid->TableName()))
            linking.append(link.grid->TableName());
    QString question = Lang.Remove_table_from_database;
    if (!linking.isEmpty())
        question += QLatin1Char('\r') + Lang.Links_to_table_removed_too.arg(
                        linking.join(QStringLiteral(", ")));
    if (platform::messageBox(&m_messageOwner, question, Lang.Confirm, platform::Icon::Question,
                             platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    // Bottom up, so that the rows still to go keep their numbers.
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        TStringGridTable *grid = links[i].grid;
        const int row = links[i].row;
        if (!grid->DeleteRow(row)) {
            // The only field row stays, as the empty row where the next field is typed.
            grid->SetCells(TStringGridTable::ColName, row, QString());
            grid->SetCells(TStringGridTable::ColType, row, QString());
            grid->SetCheckValue(row, false);
        }
        grid->AddRowIfNeed();
    }
    // The panel's own button is still busy with this click: the panel leaves the page and the
    // table model now, and is freed once the click is over.
    ReleaseTypeList(*panel);
    panel->hide();
    panel->SetTableName(QString());
    panel->setParent(nullptr);
    panel->deleteLater();
    ScrollBoxTablesResize();
    MarkProjectChanged(true);
}

void TTableEditor::RenameTableClick(TTablePanel *panel)
{
    const QString current = panel->Label->text();
    const QLocale locale = QLocale::system();
    QString answer;
    // Cancel and an empty answer change nothing: a table without a name could not be written
    // to the project files.
    platform::inputBoxUntilTaken(
        &m_messageOwner, Lang.The_new_name_of_table, Lang.The_new_name_of_table, current,
        [&](const QString &name) {
            if (locale.toLower(name) == locale.toLower(current))
                return true;
            if (TableExists(name)) {
                platform::messageBox(&m_messageOwner, Lang.This_table_name_already_exists,
                                     Lang.Enter_name_of_table, platform::Icon::Information);
                return false;
            }
            if (!IsCreatableTableName(name))
                return false;
            // A name the grid cannot bear is refused before the label shows it, so that
            // label, grid and flags keep telling the same table.
            formats::CheckComponentName(m_owner, gridPrefix + name);
            // The links to the table take its new name; a table whose link column would then
            // be one of its fields keeps the old one.
            const QString column = QStringLiteral("id_") + name;
            for (const LinkRow &link : LinksTo(current))
                if (!link.grid->NameRefusal(link.row, column).isEmpty()) {
                    platform::messageBox(
                        &m_messageOwner,
                        Lang.Link_column_already_exists.arg(link.grid->TableName(), column),
                        Lang.Error, platform::Icon::Information);
                    return false;
                }
            answer = name;
            return true;
        });
    if (answer.isEmpty())
        return;
    panel->Label->setText(answer);
    panel->Label->adjustSize();
    panel->SetTableName(answer);
    RenameLinks(current, answer);
    MarkProjectChanged(true);
}

void TTableEditor::GridCounterTypeSelect(TStringGridTable *Sender, int, int ARow)
{
    for (int row = 1; row < Sender->RowCount(); ++row)
        if (Sender->Cells(TStringGridTable::ColType, row).startsWith(TableCells::counterPrefix)) {
            platform::messageBox(&m_messageOwner,
                                 Lang.The_table_may_contain_only_one_type_of_field_COUNTER,
                                 Lang.Error, platform::Icon::Information);
            return;
        }
    if (!m_counter)
        return;
    m_counter->edBeginValue->setText(QStringLiteral("0"));
    if (platform::showModal(*m_counter) != QDialog::Accepted)
        return;
    Sender->SetCells(TStringGridTable::ColType, ARow,
                     TableCells::counterType(m_counter->edBeginValue->text()));
    Sender->SetCells(TStringGridTable::ColName, ARow, TableCells::counterName());
    Sender->AddRowIfNeed();
    MarkProjectChanged(true);
}

void TTableEditor::GridForeignKeySelect(TStringGridTable *Sender, int, int ARow)
{
    if (!m_foreignKey)
        return;
    const QString own = Sender->TableName();
    QListWidget *list = m_foreignKey->lbTables;
    list->clear();
    for (const QString &table : GetListDBTables().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (table.compare(own, Qt::CaseInsensitive) != 0)
            list->addItem(table);
    m_foreignKey->chbIntegrity->setChecked(false);
    list->clearSelection();
    list->setCurrentRow(-1);
    if (platform::showModal(*m_foreignKey) != QDialog::Accepted)
        return;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const QString parent = selected.first()->text();
    Sender->SetCells(TStringGridTable::ColType, ARow,
                     TableCells::linkType(parent, m_foreignKey->chbIntegrity->isChecked()));
    Sender->SetCells(TStringGridTable::ColName, ARow, TableCells::linkName(parent));
    Sender->AddRowIfNeed();
    MarkProjectChanged(true);
}

void TTableEditor::GridCalculatedTypeSelect(TStringGridTable *Sender, int, int ARow)
{
    if (!m_editCalculated)
        return;
    QString text = TableCells::calculatedExpression(Sender->Cells(TStringGridTable::ColType, ARow));
    if (!m_editCalculated(text))
        return;
    // A calculated field is named by the user, not after a link or the counter it replaces.
    if (Sender->Cells(TStringGridTable::ColName, ARow).startsWith(QLatin1Char('(')))
        Sender->SetCells(TStringGridTable::ColName, ARow, QString());
    Sender->SetCells(TStringGridTable::ColType, ARow, TableCells::calculatedType(text));
    Sender->AddRowIfNeed();
    MarkProjectChanged(true);
}

void TTableEditor::GridChangeTable(TStringGridTable *) { MarkProjectChanged(true); }

// --- The table model as lists -----------------------------------------------------------------

namespace {
const QString listSeparator = QStringLiteral("\r\n");

// Names compared as the user's locale lower-cases them.
bool sameLowered(const QString &a, const QString &b)
{
    const QLocale locale = QLocale::system();
    return locale.toLower(a) == locale.toLower(b);
}
} // namespace

TFieldRowsModel *TTableEditor::RowsOf(const QString &TableName) const
{
    return m_owner.FindAs<TFieldRowsModel>(gridPrefix + TableName);
}

TStringGridTable *TTableEditor::GridOf(const QString &TableName) const
{
    TFieldRowsModel *rows = RowsOf(TableName);
    if (!rows)
        return nullptr;
    TTablePanel &panel = PanelOf(*rows);
    panel.Realize();
    return panel.Grid;
}

QList<TTableEditor::LinkRow> TTableEditor::LinksTo(const QString &TableName) const
{
    QList<LinkRow> links;
    for (TTablePanel *panel : AllPanels())
        for (int row = 1; row < panel->Rows->RowCount(); ++row) {
            const auto parent =
                TableCells::linkParent(panel->Rows->Cells(TStringGridTable::ColType, row));
            if (parent && parent->compare(TableName, Qt::CaseInsensitive) == 0)
                links.append({&panel->BuildGrid(), row});
        }
    return links;
}

void TTableEditor::RenameLinks(const QString &from, const QString &to)
{
    for (const LinkRow &link : LinksTo(from)) {
        const bool cascade =
            link.grid->Cells(TStringGridTable::ColType, link.row).endsWith(QLatin1Char('^'));
        link.grid->SetCells(TStringGridTable::ColType, link.row, TableCells::linkType(to, cascade));
        link.grid->SetCells(TStringGridTable::ColName, link.row, TableCells::linkName(to));
    }
}

QString TTableEditor::GetListDBTables() const
{
    QStringList names;
    for (const TTablePanel *panel : AllPanels())
        names.append(panel->TableName());
    return names.join(listSeparator);
}

bool TTableEditor::TableExists(const QString &TableName) const
{
    for (const TTablePanel *panel : AllPanels())
        if (sameLowered(panel->TableName(), TableName))
            return true;
    return false;
}

// The items that the field rows of a table give, row 1 to the last, as one list.
template <typename Item>
static QString fieldRowList(const TFieldRowsModel *grid, Item item)
{
    QStringList items;
    if (grid)
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QString name = grid->Cells(TStringGridTable::ColName, row);
            const QString type = grid->Cells(TStringGridTable::ColType, row);
            if (!name.isEmpty() && !type.isEmpty())
                if (const std::optional<QString> text = item(name, type, grid->CheckValue(row)))
                    items.append(*text);
        }
    return items.join(listSeparator);
}

QString TTableEditor::GetListDBFields(const QString &TableName) const
{
    return fieldRowList(RowsOf(TableName),
                        [](const QString &name, const QString &, bool) -> std::optional<QString> {
                            if (name.startsWith(QLatin1Char('(')))
                                return std::nullopt;
                            return name;
                        });
}

QString TTableEditor::GetListDBFieldsEx(const QString &TableName) const
{
    const auto line = [](const QString &name, const QString &type,
                         bool notNull) -> std::optional<QString> {
        return name + QLatin1Char('=') + type + QLatin1Char('=')
             + (notNull ? QStringLiteral("True") : QStringLiteral("False"));
    };
    return fieldRowList(RowsOf(TableName), line);
}

QString TTableEditor::GetListDBFieldsEx2(const QString &TableName) const
{
    const TFieldRowsModel *grid = RowsOf(TableName);
    if (!grid)
        return {};
    QStringList fields{QStringLiteral("id")};
    for (int row = 1; row < grid->RowCount(); ++row) {
        QString name = grid->Cells(0, row);
        name.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        if (!name.isEmpty())
            fields.append(name);
    }
    return fields.join(listSeparator);
}

QList<TTableEditor::FieldRow> TTableEditor::FieldRows(const QString &TableName) const
{
    QList<FieldRow> rows;
    if (const TFieldRowsModel *grid = RowsOf(TableName))
        for (int row = 1; row < grid->RowCount(); ++row) {
            FieldRow cells{grid->Cells(TStringGridTable::ColName, row),
                           grid->Cells(TStringGridTable::ColType, row), grid->CheckValue(row)};
            if (!cells.name.isEmpty() || !cells.type.isEmpty())
                rows.append(std::move(cells));
        }
    return rows;
}

QString TTableEditor::GetFieldType(const QString &TableName, const QString &FieldName) const
{
    QString type;
    if (const TFieldRowsModel *grid = RowsOf(TableName))
        for (int row = 1; row < grid->RowCount(); ++row)
            if (sameLowered(grid->Cells(0, row), FieldName))
                type = grid->Cells(1, row);
    if (type.startsWith(TableCells::calculatedPrefix))
        return QStringLiteral("CALCULATED");
    return type;
}

// Link rows: the parent table between "[" and the first "]".
QString TTableEditor::GetListDBForeignKeys(const QString &TableName) const
{
    return fieldRowList(RowsOf(TableName),
                        [](const QString &, const QString &type, bool) -> std::optional<QString> {
                            if (!type.startsWith(QLatin1Char('[')))
                                return std::nullopt;
                            return type.mid(1).section(QLatin1Char(']'), 0, 0);
                        });
}

bool TTableEditor::TableIsDictionary(const QString &TableName) const
{
    const TFieldRowsModel *rows = RowsOf(TableName);
    return rows && PanelOf(*rows).DictionaryCheck->isChecked();
}

void TTableEditor::SetDialogs(TfrmCounter *counter, TfrmForeignKey *foreignKey,
                              std::function<bool(QString &expression)> editCalculated)
{
    m_counter = counter;
    m_foreignKey = foreignKey;
    m_editCalculated = std::move(editCalculated);
}

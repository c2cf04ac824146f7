#include "designer/inspector/uInspectorGrid.h"

#include "platform/Host.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <utility>

class TInspectorGrid::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows.size()
            || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const TInspectorRow &row = rows.at(index.row());
        return index.column() == 0 ? row.Name : row.Value;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Even a read-only value gets an editor: its list or its button still work.
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return index.column() == 1 ? flags | Qt::ItemIsEditable : flags;
    }
    void reset(const QList<TInspectorRow> &newRows)
    {
        beginResetModel();
        rows = newRows;
        endResetModel();
    }
    void setValue(int row, const QString &value)
    {
        rows[row].Value = value;
        emit dataChanged(index(row, 1), index(row, 1));
    }
    QList<TInspectorRow> rows;
};

namespace {

// The value of a button row, read-only, with the small ellipsis button at its right.
class EllipsisEdit : public QWidget {
public:
    EllipsisEdit(QWidget *parent, int buttonWidth) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setReadOnly(true);
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("EditButton"));
        button->setText(QStringLiteral("\u2026"));
        // Enter presses it; the keyboard stays in the text.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::ArrowCursor);
        button->setFixedWidth(buttonWidth);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(edit);
        layout->addWidget(button);
        setFocusProxy(edit);
        setAutoFillBackground(true);
    }
    QLineEdit *edit;
    QToolButton *button;
};

// Through the parents, not only within the window: a list's popup is a window of its own.
bool owns(const QWidget *ancestor, const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

QLineEdit *lineEditOf(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->lineEdit();
    if (auto *ellipsis = dynamic_cast<EllipsisEdit *>(editor))
        return ellipsis->edit;
    return nullptr;
}

// Shows a text in a list's edit part; the item of that text, when there is one, is current in
// the list. No signal: nothing was chosen.
void setComboText(QComboBox *combo, const QString &text)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (combo->lineEdit()->text() != text)
        combo->lineEdit()->setText(text);
}

// Hands the events of the whole application to a function while installed there; apart from
// the grid's own filter, which sees its editors' keys.
class EventTap : public QObject {
public:
    EventTap(QObject *parent, std::function<bool(QObject *, QEvent *)> filter)
        : QObject(parent), m_filter(std::move(filter))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_filter(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_filter;
};

} // namespace

// The list of a pick-list row: its items are asked for each time it opens; the arrow keys and
// the wheel move among the rows, not among the items.
class TInspectorGrid::PickCombo : public QComboBox {
public:
    PickCombo(TInspectorGrid *grid, QWidget *parent) : QComboBox(parent), m_grid(grid)
    {
        platform::highlightCurrentWhenOpened(*this);
    }
    void showPopup() override
    {
        QStringList items;
        if (!m_grid->fillPickList(this, items))
            return;
        const QString text = lineEdit()->text();
        {
            const QSignalBlocker blocker(this);
            clear();
            addItems(items);
        }
        setComboText(this, text);
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (event->modifiers() & Qt::AltModifier)
                break;
            [[fallthrough]];
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            event->ignore();
            return;
        default:
            break;
        }
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }

private:
    TInspectorGrid *m_grid;
};

// Makes the editors; the grid itself takes their text into the rows (setModelData does
// nothing), so that no commit happens behind its back.
class TInspectorGrid::Delegate : public QStyledItemDelegate {
public:
    Delegate(TInspectorGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        return m_grid->createEditorFor(parent, index.row());
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            setComboText(combo, text);
        else if (QLineEdit *edit = lineEditOf(editor); edit && edit->text() != text)
            edit->setText(text);
    }
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_grid->editorGone(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    // The keys and the focus of the editors are the grid's (see its eventFilter).
    bool eventFilter(QObject *, QEvent *) override { return false; }

private:
    TInspectorGrid *m_grid;
};

TInspectorGrid::TInspectorGrid(QWidget *parent)
    : QTableView(parent), m_model(new Model(this)), m_delegate(new Delegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultSectionSize(100);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowHeight();
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(CurrentChanged | AnyKeyPressed | SelectedClicked | DoubleClicked
                    | EditKeyPressed);
    // Tab leaves the inspector, as in any other control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusMoved(now); });
}

TInspectorGrid::~TInspectorGrid()
{
    // The children go after this part of the object; their focus changes must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
}

const QList<TInspectorRow> &TInspectorGrid::shownRows() const
{
    return m_hasPendingRows ? m_pendingRows : m_model->rows;
}

void TInspectorGrid::Clear() { SetRows({}); }

void TInspectorGrid::ApplyEdit() { commitEditor(false); }

void TInspectorGrid::ClearHandlers()
{
    OnValidate = nullptr;
    OnSetEditText = nullptr;
    OnGetPickList = nullptr;
    OnEditButtonClick = nullptr;
    OnKeyPress = nullptr;
    OnEnter = nullptr;
    OnExit = nullptr;
}

void TInspectorGrid::SetRows(const QList<TInspectorRow> &rows)
{
    if (m_handlerDepth > 0) {
        m_hasPendingRows = true;
        m_pendingRows = rows;
        m_pendingCurrentRow = -1;
        return;
    }
    resetRows(rows);
}

void TInspectorGrid::AppendRow(const TInspectorRow &row)
{
    QList<TInspectorRow> rows = shownRows();
    rows.append(row);
    SetRows(rows);
}

void TInspectorGrid::resetRows(const QList<TInspectorRow> &rows)
{
    // The row of the same name stays current; the editor opens on it again only while the
    // keyboard is here.
    const QString currentName = CurrentRowName();
    ++m_generation;
    if (QWidget *editor = m_editor) {
        // Let go of the editor first: it is hidden by the reset, and its keyboard must not
        // wander out of the inspector (nor its stale text be taken on the way).
        m_editor = nullptr;
        m_editorRow = -1;
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->view()->isVisible())
            combo->hidePopup();
        if (owns(editor, QApplication::focusWidget()))
            setFocus();
    }
    m_model->reset(rows);
    const int current = FindRow(currentName);
    if (current >= 0)
        SetCurrentRow(current);
}

int TInspectorGrid::RowCount() const { return int(shownRows().size()); }
const TInspectorRow &TInspectorGrid::Row(int index) const { return shownRows().at(index); }
QList<TInspectorRow> TInspectorGrid::Rows() const { return shownRows(); }

int TInspectorGrid::FindRow(const QString &name) const
{
    const QList<TInspectorRow> &rows = shownRows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).Name == name)
            return i;
    return -1;
}

QString TInspectorGrid::Value(const QString &name) const
{
    const int i = FindRow(name);
    return i < 0 ? QString() : shownRows().at(i).Value;
}

void TInspectorGrid::SetValue(const QString &name, const QString &value)
{
    const int i = FindRow(name);
    if (i < 0)
        return;
    if (m_hasPendingRows) {
        m_pendingRows[i].Value = value;
        return;
    }
    m_model->setValue(i, value); // the open editor follows (the view's dataChanged)
    if (m_editor && i == m_editorRow)
        m_editorOrigin = value;
}

void TInspectorGrid::RestoreEditText(const QString &name, const QString &text)
{
    const int i = FindRow(name);
    QLineEdit *edit = m_editor && i >= 0 && i == m_editorRow ? lineEditOf(m_editor) : nullptr;
    if (!edit) {
        // The editor was closed on the way out of the row: it opens again once the handler
        // is over (commitEditor).
        if (m_handlerDepth > 0 && i >= 0) {
            m_refusedName = name;
            m_refusedText = text;
        }
        return;
    }
    edit->setText(text);
    edit->selectAll();
    // Refused once is told once: leaving the row with this text gives it up rather than
    // refusing it again; Enter tries it anew.
    m_editorOrigin = text;
}

bool TInspectorGrid::reopenRefused()
{
    const QString name = std::exchange(m_refusedName, QString());
    const QString text = std::exchange(m_refusedText, QString());
    const int row = name.isEmpty() ? -1 : FindRow(name);
    if (row < 0 || m_hasPendingRows)
        return false;
    const QModelIndex cell = m_model->index(row, 1);
    // Back to the row that was left; with the keyboard here its editor opens on the way.
    if (currentIndex() != cell)
        setCurrentIndex(cell);
    if (!m_editor)
        edit(cell, AllEditTriggers, nullptr);
    QLineEdit *line = m_editor && m_editorRow == row ? lineEditOf(m_editor) : nullptr;
    if (!line)
        return false;
    line->setText(text);
    line->selectAll();
    m_editorOrigin = text;
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

int TInspectorGrid::CurrentRow() const
{
    if (m_hasPendingRows)
        return m_pendingCurrentRow >= 0 ? m_pendingCurrentRow : -1;
    const int row = currentIndex().row();
    return row < RowCount() ? row : -1;
}

void TInspectorGrid::SetCurrentRow(int index)
{
    if (m_hasPendingRows) {
        m_pendingCurrentRow = index;
        return;
    }
    setCurrentIndex(m_model->index(index, 1));
}

QString TInspectorGrid::CurrentRowName() const
{
    const int i = CurrentRow();
    return i < 0 || i >= RowCount() ? QString() : shownRows().at(i).Name;
}

void TInspectorGrid::SetColWidths(int nameWidth, int valueWidth)
{
    setColumnWidth(0, nameWidth);
    setColumnWidth(1, valueWidth);
}

QWidget *TInspectorGrid::createEditorFor(QWidget *parent, int row)
{
    const TInspectorRow &r = m_model->rows.at(row);
    QWidget *editor = nullptr;
    switch (r.EditStyle) {
    case TEditStyle::esSimple: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setReadOnly(r.ReadOnly);
        editor = edit;
        break;
    }
    case TEditStyle::esPickList: {
        auto *combo = new PickCombo(this, parent);
        combo->setEditable(true);
        combo->setFrame(false);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Typed text stays as typed: no completion, and a typed item's text is not "chosen".
        combo->setCompleter(nullptr);
        disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
        // A read-only line still shows any stored text, also one that is not an item.
        combo->lineEdit()->setReadOnly(r.ReadOnly);
        combo->addItems(r.PickList);
        connect(combo, &QComboBox::activated, this,
                [this, combo](int item) { chooseItem(combo, combo->itemText(item)); });
        editor = combo;
        break;
    }
    case TEditStyle::esEllipsis: {
        auto *ellipsis = new EllipsisEdit(parent, verticalHeader()->defaultSectionSize());
        connect(ellipsis->button, &QToolButton::clicked, this, [this, ellipsis] {
            if (ellipsis == m_editor)
                pressEditButton(m_editorRow);
        });
        editor = ellipsis;
        break;
    }
    }
    editor->installEventFilter(this);
    lineEditOf(editor)->installEventFilter(this);
    m_editor = editor;
    m_editorRow = row;
    m_editorOrigin = r.Value;
    return editor;
}

void TInspectorGrid::editorGone(QWidget *editor)
{
    if (editor != m_editor)
        return;
    m_editor = nullptr;
    m_editorRow = -1;
}

bool TInspectorGrid::runHandler(const std::function<void()> &handler)
{
    const quint64 generation = m_generation;
    ++m_handlerDepth;
    handler();
    --m_handlerDepth;
    if (m_handlerDepth == 0)
        applyPending();
    return generation == m_generation;
}

void TInspectorGrid::applyPending()
{
    bool close = m_closePending && !m_hasFocus;
    m_closePending = false;
    // A message box that is gone leaves the keyboard nowhere until the window manager gives
    // it back, to the editor as a rule: the editor is closed only once it went elsewhere.
    if (close && !QApplication::focusWidget()) {
        close = false;
        m_closeWhenFocused = true;
    }
    if (m_hasPendingRows) {
        const QList<TInspectorRow> rows = std::move(m_pendingRows);
        const int current = m_pendingCurrentRow;
        m_hasPendingRows = false;
        m_pendingRows.clear();
        m_pendingCurrentRow = -1;
        resetRows(rows);
        if (current >= 0)
            SetCurrentRow(current);
        return;
    }
    if (close)
        commitEditor(true);
}

bool TInspectorGrid::commitEditor(bool close, bool retry)
{
    QWidget *editor = m_editor;
    if (!editor)
        return true;
    const int row = m_editorRow;
    const QString text = lineEditOf(editor)->text();
    const QString name = m_model->rows.at(row).Name;
    // Measured against the value the editor started from: a chosen item is in the row
    // already and is taken like typed text (a row that does not apply it at once waits for this).
    // A retry also takes a refused text that the row does not hold.
    const bool changed =
        text != m_editorOrigin || (retry && text != m_model->rows.at(row).Value);
    m_editorOrigin = text;
    // Closed before the handler runs, so that a rebuild has no editor to care for.
    if (close)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!changed)
        return true;
    if (m_model->rows.at(row).Value != text)
        m_model->setValue(row, text);
    m_refusedName.clear();
    const bool kept = runHandler([&] {
        if (OnValidate)
            OnValidate(name, text);
    });
    // A refused text stays to be mended in the row it was typed in, wherever the user went.
    if (kept && close)
        reopenRefused();
    m_refusedName.clear();
    return kept;
}

void TInspectorGrid::pressEditButton(int row)
{
    if (row < 0 || row >= m_model->rows.size())
        return;
    const QString name = m_model->rows.at(row).Name;
    runHandler([&] {
        if (OnEditButtonClick)
            OnEditButtonClick(name);
    });
}

void TInspectorGrid::chooseItem(QWidget *combo, const QString &text)
{
    if (combo != m_editor)
        return;
    const int row = m_editorRow;
    const QString name = m_model->rows.at(row).Name;
    m_model->setValue(row, text);
    runHandler([&] {
        if (OnSetEditText)
            OnSetEditText(name, text);
    });
}

bool TInspectorGrid::fillPickList(QWidget *combo, QStringList &items)
{
    if (combo != m_editor)
        return false;
    const TInspectorRow &row = m_model->rows.at(m_editorRow);
    const QString name = row.Name;
    items = row.PickList;
    const bool kept = runHandler([&] {
        if (OnGetPickList)
            OnGetPickList(name, items);
    });
    return kept && combo == m_editor;
}

bool TInspectorGrid::isInside(const QWidget *widget) const { return owns(this, widget); }

bool TInspectorGrid::keyboardInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && isInside(focus);
}

void TInspectorGrid::focusMoved(QWidget *now)
{
    const bool inside = now && isInside(now);
    if (now && std::exchange(m_closeWhenFocused, false) && !inside && !m_hasFocus
        && m_handlerDepth == 0) {
        // The keyboard came back, but not here: what the editor holds is taken as on leaving.
        commitEditor(true);
        return;
    }
    if (inside == m_hasFocus)
        return;
    m_hasFocus = inside;
    if (inside) {
        runHandler([this] {
            if (OnEnter)
                OnEnter();
        });
        return;
    }
    // A dialog opened by a handler takes the keyboard: the editor is closed after it.
    if (m_handlerDepth > 0) {
        m_closePending = true;
    } else {
        commitEditor(true);
        if (m_hasFocus) {
            // A refused text took the keyboard back: the click that left goes no further.
            swallowLeavingClick();
            return;
        }
    }
    runHandler([this] {
        if (OnExit)
            OnExit();
    });
}

void TInspectorGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_editor && (!current.isValid() || current.row() != m_editorRow)) {
        if (!commitEditor(true))
            return; // the rows were rebuilt under the handler: these indexes are gone
        if (currentIndex() != current)
            return; // refused: the row left is current again, its editor open
    }
    if (current.isValid() && current.column() == 0) {
        // Names are never edited: the row's value is the current cell.
        setCurrentIndex(current.siblingAtColumn(1));
        return;
    }
    QTableView::currentChanged(current, previous);
}

bool TInspectorGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A row made current from outside does not take the keyboard from where it is.
    if (trigger == CurrentChanged && !keyboardInside())
        return false;
    return QTableView::edit(index, trigger, event);
}

void TInspectorGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex().siblingAtColumn(1);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool listKey = event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (current.isValid() && !m_editor && (enter || listKey)) {
        const TInspectorRow &row = m_model->rows.at(current.row());
        if (enter && row.EditStyle == TEditStyle::esEllipsis) {
            pressEditButton(current.row());
        } else if (edit(current, AllEditTriggers, nullptr) && listKey) {
            if (auto *combo = qobject_cast<QComboBox *>(m_editor))
                combo->showPopup();
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    selectEditorRow();
}

void TInspectorGrid::selectEditorRow()
{
    // A refused text brought the row left back as current, under the view's move to the row
    // asked for; the selection follows it there.
    if (m_editor && !selectionModel()->isRowSelected(m_editorRow, QModelIndex()))
        selectionModel()->select(m_model->index(m_editorRow, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TInspectorGrid::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    selectEditorRow();
    // A click on the current row opens its editor at once, without waiting for a second one.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() != currentIndex().row())
        return;
    if (!m_editor)
        edit(index.siblingAtColumn(1), AllEditTriggers, nullptr);
    else if (m_editorRow == index.row())
        m_editor->setFocus(Qt::MouseFocusReason); // the keyboard stays in the row's value

}

void TInspectorGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    const bool tabbed = event->reason() == Qt::TabFocusReason
        || event->reason() == Qt::BacktabFocusReason;
    const QModelIndex current = currentIndex();
    if (tabbed && !m_editor && current.isValid())
        edit(current.siblingAtColumn(1), AllEditTriggers, nullptr);
}

void TInspectorGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void TInspectorGrid::fitRowHeight()
{
    // One text line and a little room, as the native inspectors have it.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TInspectorGrid::swallowLeavingClick()
{
    // The press being delivered, if the keyboard left on one, and what follows it up to the
    // release; when nothing is pressed by the next pass of the event loop, nothing is.
    if (!m_clickTap)
        m_clickTap = new EventTap(this, [this](QObject *watched, QEvent *event) {
            return swallowed(watched, event);
        });
    m_swallow = Swallow::Press;
    qApp->installEventFilter(m_clickTap);
    QTimer::singleShot(0, this, [this] {
        if (m_swallow == Swallow::Press)
            stopSwallowing();
    });
}

void TInspectorGrid::stopSwallowing()
{
    m_swallow = Swallow::Off;
    qApp->removeEventFilter(m_clickTap);
}

bool TInspectorGrid::swallowed(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (m_swallow == Swallow::Off || !mouse || !widget || isInside(widget))
        return false;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (m_swallow == Swallow::Press) {
        if (!press)
            return false;
        m_swallow = Swallow::Release;
        return true;
    }
    // A new press, or a move with no button held: the release was lost (a message box in
    // between takes it), the mouse is the user's again.
    if (press
        || (type == QEvent::MouseMove
            && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)) {
        stopSwallowing();
        return false;
    }
    if (type == QEvent::MouseButtonRelease)
        stopSwallowing();
    return true;
}

bool TInspectorGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_editor)
        return QTableView::eventFilter(watched, event);
    QLineEdit *edit = lineEditOf(m_editor);
    if (watched != edit && watched != m_editor)
        return QTableView::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // A key the line ignores comes to the editor next; it is looked at once.
    if (watched != edit && QApplication::focusWidget() == edit)
        return false;
    const TInspectorRow &row = m_model->rows.at(m_editorRow);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (row.EditStyle == TEditStyle::esEllipsis)
            pressEditButton(m_editorRow);
        else
            commitEditor(false, true);
        return true;
    case Qt::Key_Escape:
        edit->setText(row.Value);
        return true;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    const bool readOnly = edit->isReadOnly();
    if (!runHandler([this] {
            if (OnKeyPress)
                OnKeyPress();
        }))
        return true;
    // A read-only value takes no typing, and the key goes no further (no jump to a row).
    return readOnly;
}

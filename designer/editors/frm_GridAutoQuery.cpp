/*
 * A fixed-size dialog that sets up the query a TdbStringGrid runs by itself: its table, result
 * fields with their titles, sort field and direction, and the auto-execution flag.
 * ShowAutoQueryEditor loads these from the grid. cbGeneralTableChange rebuilds the field tree from
 * the chosen table and from the tables whose foreign-key lists name it. The add and delete
 * handlers change vlstFields and refill the sort list after a change. bOKClick checks the input,
 * writes everything back to the grid and then calls InspectorControl. Keys in the tree and in the
 * result list go through the same handlers as the buttons.
 */
#include "designer/editors/frm_GridAutoQuery.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_Paste.h"
#include "designer/surface/uDesignControls.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

using designer::Lang;

namespace {

// What a bold group holds keeps the dialog's font.
template <typename W> W *plain(W *widget)
{
    // Returns the widget it was given, so a child can be created and get its font in one
    // expression.
    PlainFont(widget);
    return widget;
}

} // namespace

TfrmGridAutoQuery::TfrmGridAutoQuery(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGridAutoQuery"));
    setWindowTitle(QStringLiteral("Set up auto query"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    GroupBoxTableQuery =
        BoldGroup(this, "GroupBoxTableQuery", " 1. Select the table for the query  ");
    cbGeneralTable = plain(new QComboBox(GroupBoxTableQuery));
    cbGeneralTable->setObjectName(QStringLiteral("cbGeneralTable"));
    cbGeneralTable->setEditable(false);
    auto *tableLayout = new QVBoxLayout(GroupBoxTableQuery);
    tableLayout->addWidget(cbGeneralTable);

    GroupBoxResult = BoldGroup(this, "GroupBoxResult", " 2. The result  ");
    lbFields = plain(new QLabel(
        QStringLiteral("Select the fields from the tables, required in the search result"),
        GroupBoxResult));
    lbFields->setObjectName(QStringLiteral("lbFields"));
    treeFields = plain(new QTreeWidget(GroupBoxResult));
    treeFields->setObjectName(QStringLiteral("treeFields"));
    treeFields->setHeaderHidden(true);
    treeFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeFields->setSelectionMode(QAbstractItemView::SingleSelection);
    treeFields->setMinimumSize(200, 240);
    lbFields->setBuddy(treeFields);
    bAddField = ArrowButton(GroupBoxResult, "bAddField", TArrow::Add);
    bDeleteField = ArrowButton(GroupBoxResult, "bDeleteField", TArrow::Remove);
    vlstFields = plain(new TResultFieldList(GroupBoxResult));
    vlstFields->setObjectName(QStringLiteral("vlstFields"));
    vlstFields->setMinimumSize(300, 240);
    bRowUpSearch = ArrowButton(GroupBoxResult, "bRowUpSearch", TArrow::Up);
    bRowDownSearch = ArrowButton(GroupBoxResult, "bRowDownSearch", TArrow::Down);
    lbSort = plain(new QLabel(QStringLiteral("Sort"), GroupBoxResult));
    lbSort->setObjectName(QStringLiteral("lbSort"));
    cbSortSearch = plain(new QComboBox(GroupBoxResult));
    cbSortSearch->setObjectName(QStringLiteral("cbSortSearch"));
    // Index 0 stands for no sorting; bOKClick stores an empty sort field for it.
    cbSortSearch->addItem(QStringLiteral("No"));
    cbSortSearch->setMinimumWidth(200);
    lbSort->setBuddy(cbSortSearch);
    cbSortAscDesc = plain(new QComboBox(GroupBoxResult));
    cbSortAscDesc->setObjectName(QStringLiteral("cbSortAscDesc"));
    // Index 0 is ascending; bOKClick sets dbSortAsc true only for that index.
    cbSortAscDesc->addItems({QStringLiteral("Ascending"), QStringLiteral("Descending")});
    for (QComboBox *list : {cbGeneralTable, cbSortSearch, cbSortAscDesc})
        platform::highlightCurrentWhenOpened(*list);

    chbAutoExec =
        new QCheckBox(QStringLiteral("Enable auto execution of the query (show all records)"), this);
    chbAutoExec->setObjectName(QStringLiteral("chbAutoExec"));
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));

    auto *lists = new QHBoxLayout;
    lists->addWidget(treeFields, 2);
    lists->addLayout(ButtonColumn(bAddField, bDeleteField));
    lists->addWidget(vlstFields, 3);
    lists->addLayout(ButtonColumn(bRowUpSearch, bRowDownSearch));
    auto *sort = new QHBoxLayout;
    sort->addStretch();
    sort->addWidget(lbSort);
    sort->addWidget(cbSortSearch);
    sort->addWidget(cbSortAscDesc);
    auto *resultLayout = new QVBoxLayout(GroupBoxResult);
    resultLayout->addWidget(lbFields);
    resultLayout->addLayout(lists, 1);
    resultLayout->addLayout(sort);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chbAutoExec, 1);
    bottom->addWidget(bOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxTableQuery);
    layout->addWidget(GroupBoxResult, 1);
    layout->addLayout(bottom);
    // Together with the fixed-size window hint, the dialog keeps the size its layout asks for and
    // cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each signal handler runs inside platform::guarded rather than being connected directly.
    connect(cbGeneralTable, &QComboBox::currentIndexChanged, this,
            platform::guarded([this](int) { cbGeneralTableChange(); }));
    connect(treeFields, &QTreeWidget::itemDoubleClicked, this,
            platform::guarded([this](QTreeWidgetItem *, int) { treeFieldsDblClick(); }));
    connect(bAddField, &QToolButton::clicked, this, platform::guarded([this] { bAddFieldClick(); }));
    connect(bDeleteField, &QToolButton::clicked, this,
            platform::guarded([this] { bDeleteFieldClick(); }));
    connect(bRowUpSearch, &QToolButton::clicked, this,
            platform::guarded([this] { bRowUpSearchClick(); }));
    connect(bRowDownSearch, &QToolButton::clicked, this,
            platform::guarded([this] { bRowDownSearchClick(); }));
    connect(bOK, &QPushButton::clicked, this, platform::guarded([this] { bOKClick(); }));
    // The Delete and move keys in the result list call the button handlers, so a key press and a
    // click change the list in the same way.
    vlstFields->OnDeleteKey = [this] { bDeleteFieldClick(); };
    vlstFields->OnMoveKey = [this](int by) {
        if (by < 0)
            bRowUpSearchClick();
        else
            bRowDownSearchClick();
    };
    // Lets eventFilter turn Enter in the tree into an add.
    treeFields->installEventFilter(this);
}

// The hints follow the interface language, which is set after the dialog is made.
void TfrmGridAutoQuery::showEvent(QShowEvent *event)
{
    bAddField->setToolTip(Lang.ButtonAction_Add);
    bDeleteField->setToolTip(Lang.ButtonAction_Remove);
    bRowUpSearch->setToolTip(Lang.ButtonAction_Up);
    bRowDownSearch->setToolTip(Lang.ButtonAction_Down);
    QDialog::showEvent(event);
}

void TfrmGridAutoQuery::ShowAutoQueryEditor(TdbStringGrid *grid)
{
    // GridForWork is a QPointer and is stored even when null, so a later OK writes to no grid if
    // none was given or the grid has been destroyed.
    GridForWork = grid;
    if (!grid)
        return;
    chbAutoExec->setChecked(grid->dbAutoExecute);
    {
        // Blocks currentIndexChanged while the list is refilled, so clear, addItems and ChooseItem
        // do not each rebuild the tree; the tree is rebuilt once, explicitly, right after.
        const QSignalBlocker quiet(cbGeneralTable);
        cbGeneralTable->clear();
        // GetListDBTables is optional; without it the list stays empty and no table is chosen.
        if (Tables.GetListDBTables)
            cbGeneralTable->addItems(NameListLines(Tables.GetListDBTables()));
        ChooseItem(*cbGeneralTable, grid->dbGeneralTable);
    }
    // Must come before LoadStoredResult, because it clears vlstFields; loading first would wipe
    // the stored result fields.
    cbGeneralTableChange();
    LoadStoredResult(*vlstFields, *cbSortSearch, *cbSortAscDesc,
                     {grid->dbListFields, grid->dbListFieldsNames, grid->dbSortField,
                      grid->dbSortAsc},
                     Tables);
    cbGeneralTable->setFocus();
    platform::showModal(*this);
}

// The chosen table first, then each table that links to it; a table it links to is not
// offered, since a grid of the chosen table shows no columns of its parents.
void TfrmGridAutoQuery::cbGeneralTableChange()
{
    treeFields->clear();
    vlstFields->Clear();
    FillSortFieldList(*cbSortSearch, *vlstFields, Tables);
    // With no table chosen (index -1), the tree and result list stay empty.
    const int chosen = cbGeneralTable->currentIndex();
    if (chosen < 0)
        return;
    const QString table = cbGeneralTable->itemText(chosen);
    QStringList offered{table};
    // Example: with Orders chosen, a table whose foreign-key list contains "Orders" is offered,
    // and a table that Orders itself names is not. The name match is case-sensitive. Without
    // GetListDBForeignKeys, only the chosen table is offered.
    for (int i = 0; Tables.GetListDBForeignKeys && i < cbGeneralTable->count(); ++i) {
        const QString other = cbGeneralTable->itemText(i);
        if (!offered.contains(other)
            && NameListLines(Tables.GetListDBForeignKeys(other)).contains(table, Qt::CaseSensitive))
            offered.append(other);
    }
    for (const QString &name : offered)
        AddTableNode(*treeFields, name, Tables);
    treeFields->expandAll();
}

void TfrmGridAutoQuery::bAddFieldClick()
{
    const QTreeWidgetItem *node = treeFields->currentItem();
    // A field is added only from a current item that is also selected; the sort list is refilled
    // only when AddFieldNode reports a change.
    if (node && node->isSelected() && vlstFields->AddFieldNode(node))
        FillSortFieldList(*cbSortSearch, *vlstFields, Tables);
}

void TfrmGridAutoQuery::treeFieldsDblClick() { bAddFieldClick(); }

void TfrmGridAutoQuery::bDeleteFieldClick()
{
    if (vlstFields->DeleteCurrentRow())
        FillSortFieldList(*cbSortSearch, *vlstFields, Tables);
}

void TfrmGridAutoQuery::bRowUpSearchClick()
{
    // After a successful move up, focus returns to the list; moving down leaves focus where it
    // was.
    if (vlstFields->MoveCurrentRow(-1))
        vlstFields->setFocus();
}

void TfrmGridAutoQuery::bRowDownSearchClick() { vlstFields->MoveCurrentRow(1); }

void TfrmGridAutoQuery::bOKClick()
{
    // Runs before the checks, so a title edit still in progress is part of what is checked and
    // saved.
    vlstFields->CommitTitle();
    // If either check fails, the message is shown, the dialog stays open and the grid is not
    // touched.
    if (cbGeneralTable->currentIndex() < 0) {
        platform::messageBox(this, Lang.No_table_is_selected_for_search, Lang.Error,
                             platform::Icon::Information);
        return;
    }
    if (vlstFields->IsEmptyResult()) {
        platform::messageBox(this, Lang.You_did_not_select_table_field_for_result, Lang.Error,
                             platform::Icon::Information);
        return;
    }
    if (TdbStringGrid *grid = GridForWork) {
        grid->dbAutoExecute = chbAutoExec->isChecked();
        grid->dbGeneralTable = cbGeneralTable->currentText();
        grid->dbListFields = vlstFields->JoinedKeys();
        grid->dbListFieldsNames = vlstFields->JoinedTitles();
        // Index 0 is "No", stored as an empty field name; any other index stores the field's text.
        grid->dbSortField =
            cbSortSearch->currentIndex() >= 1 ? cbSortSearch->currentText() : QString();
        grid->dbSortAsc = cbSortAscDesc->currentIndex() == 0;
    }
    // The dialog is closed before the inspector is told; GridForWork is passed as it is, even when
    // null.
    accept();
    if (InspectorControl)
        InspectorControl(GridForWork);
}

// Enter on a field node adds it, as a double click does.
bool TfrmGridAutoQuery::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return and Enter in the tree are consumed (true), so the tree does not handle them as
    // well; every other event goes to the base filter.
    if (watched == treeFields && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::runGuarded([this] { bAddFieldClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Drives the designer's table editor through the main window and the test fixture. Tables are made
 * with CreateNewTableGrid and filled cell by cell, then checked through the query functions (table
 * and field lists, field types, foreign keys, dictionary flag), the grid's look and type list, the
 * panels' layout, name checks, the counter, relationship and calculated-field dialogs, and
 * renaming and deleting. The global ProjectInfo flags are shared state: clearFlags resets them
 * just before the step under test, so marked and unmarked tell what that step alone did. Modal
 * dialogs are answered through the fixture's host, either by answerDialogs or by whenModal, which
 * drives the real window.
 */
#include "DesignerFixture.h"
#include "GridInput.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_CalcField.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/editors/frm_Paste.h"
#include "designer/inspector/uInspector.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "designer/tables/uStringGridTable.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using designer::Lang;
using platform::Answer;

namespace {

// One field row as makeTable writes it: the name in column 0, the type cell text in column 1, and
// the not-null flag.
struct FieldRow {
    QString name;
    QString type;
    bool notNull = false;
};

// A table with the given rows and the empty new-field row after them.
TStringGridTable *makeTable(TfrmMain *m, const QString &name, const QList<FieldRow> &rows = {})
{
    // Null when the editor refuses the table, as it does for a name that differs only in letter
    // case from an existing one.
    TStringGridTable *grid = m->CreateNewTableGrid(name, false);
    if (!grid)
        return nullptr;
    // Row 0 is the title row and the last row the empty new-field row, so n fields need n + 2
    // rows: two fields fill rows 1 and 2, and row 3 stays empty.
    grid->SetRowCount(rows.size() + 2);
    for (int i = 0; i < rows.size(); ++i) {
        grid->SetCells(0, i + 1, rows[i].name);
        grid->SetCells(1, i + 1, rows[i].type);
        grid->SetCheckValue(i + 1, rows[i].notNull);
    }
    return grid;
}

// Joins with CRLF, the separator the query functions use in the lists they return.
QString lines(const QStringList &items) { return items.join(QStringLiteral("\r\n")); }

// Null when the grid's parent is not a TTablePanel.
TTablePanel *panelOf(TStringGridTable *grid) { return qobject_cast<TTablePanel *>(grid->parentWidget()); }

// Answers the table editor's dialogs; the promotional window as the fixture does.
void answerDialogs(DesignerFixture &f, std::function<std::optional<int>(QDialog &)> answer)
{
    // Replaces any earlier onModal handler, so the latest call answers all later dialogs of the
    // test.
    f.host.onModal = [answer](QDialog &dialog) -> std::optional<int> {
        // frmDevelopDB is rejected before the test's own answer is consulted; an answer of nullopt
        // lets the dialog run, as relationshipByDoubleClick relies on.
        if (dialog.objectName() == QLatin1String("frmDevelopDB"))
            return QDialog::Rejected;
        return answer(dialog);
    };
}

void clearFlags()
{
    ProjectInfo.IsSaved = true;
    ProjectInfo.IsTablesChange = false;
}

// marked needs both flags set and unmarked both clear; a mixed state, such as an edit that only
// makes the project unsaved, is neither.
bool marked() { return !ProjectInfo.IsSaved && ProjectInfo.IsTablesChange; }
bool unmarked() { return ProjectInfo.IsSaved && !ProjectInfo.IsTablesChange; }

} // namespace

class tst_TableEditor : public QObject {
    Q_OBJECT
private slots:
    void queriesOfTheTableModel();
    void queriesHandedToTheWindows();
    void gridLookAndTypeList();
    void flowLayout();
    void tableNames_data();
    void tableNames();
    void newRowOnlyWhenNameAndType_data();
    void newRowOnlyWhenNameAndType();
    void counter_data();
    void counter();
    void secondCounterRefused_data();
    void secondCounterRefused();
    void relationship_data();
    void relationship();
    void relationshipByDoubleClick();
    void relationshipNeedsATable();
    void calculatedExpressionRoundTrip();
    void rename_data();
    void rename();
    void deleteTable();
    void flags_data();
    void flags();
    void rowDeletionRule();
};

void tst_TableEditor::queriesOfTheTableModel()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QVERIFY(makeTable(m, QStringLiteral("Clients"), {{QStringLiteral("Name"), Lang.type_TEXT}}));
    QVERIFY(makeTable(m, QStringLiteral("Orders"),
                      {{TableCells::counterName(), TableCells::counterType(QStringLiteral("5"))},
                       {TableCells::linkName(QStringLiteral("Clients")),
                        TableCells::linkType(QStringLiteral("Clients"), false), true},
                       {QStringLiteral("Name"), Lang.type_TEXT, true},
                       {QStringLiteral("Total"), TableCells::calculatedType(QStringLiteral("a=b"))},
                       {QStringLiteral("(typed"), Lang.type_REAL},
                       {QStringLiteral("Nameless"), QString()}}));
    // Ticks the dictionary box of the last panel made, which is the Orders panel.
    m->TableEditor().Panels().last()->DictionaryCheck->setChecked(true);

    // Tables are listed in the order they were made.
    QCOMPARE(m->GetListDBTables(), lines({QStringLiteral("Clients"), QStringLiteral("Orders")}));
    // Table lookup ignores letter case but needs the whole name: Order does not match Orders.
    QVERIFY(m->TableExists(QStringLiteral("oRDERS")));
    QVERIFY(!m->TableExists(QStringLiteral("Order")));
    // Of the six rows only Name and Total are listed; the counter, the link, (typed and the row
    // with no type are left out.
    QCOMPARE(m->GetListDBFields(QStringLiteral("orders")),
             lines({QStringLiteral("Name"), QStringLiteral("Total")}));
    // Each line reads name=type=not null; an equals sign inside the calculated expression appears
    // as ^equally^, and the row with no type is absent.
    QCOMPARE(m->GetListDBFieldsEx(QStringLiteral("Orders")),
             lines({QStringLiteral("(COUNTER)=(COUNTER:5)=False"),
                    QStringLiteral("(id_Clients)=[Clients]=True"), QStringLiteral("Name=TEXT=True"),
                    QStringLiteral("Total=(CALCULATED:a^equally^b)=False"),
                    QStringLiteral("(typed=REAL=False")}));
    // This list starts with id and the counter's language name, drops the parentheses around
    // (id_Clients) and (typed, and keeps Nameless even though it has no type.
    QCOMPARE(m->GetListDBFieldsEx2(QStringLiteral("Orders")),
             lines({QStringLiteral("id"), Lang.COUNTER, QStringLiteral("id_Clients"),
                    QStringLiteral("Name"), QStringLiteral("Total"), QStringLiteral("typed"),
                    QStringLiteral("Nameless")}));
    // Field lookup also ignores case; a calculated field reports just CALCULATED rather than its
    // whole type cell, and an unknown field gives an empty string.
    QCOMPARE(m->GetFieldType(QStringLiteral("Orders"), QStringLiteral("total")),
             QStringLiteral("CALCULATED"));
    QCOMPARE(m->GetFieldType(QStringLiteral("Orders"), QStringLiteral("NAME")), Lang.type_TEXT);
    QCOMPARE(m->GetFieldType(QStringLiteral("Orders"), QStringLiteral("Unknown")), QString());
    // Only the link row counts as a foreign key, naming Clients.
    QCOMPARE(m->GetListDBForeignKeys(QStringLiteral("Orders")), QStringLiteral("Clients"));
    QVERIFY(m->TableIsDictionary(QStringLiteral("Orders")));
    QVERIFY(!m->TableIsDictionary(QStringLiteral("Clients")));
    // A table that is not there has empty lists, without even its "id".
    for (const QString &list : {m->GetListDBFields(QStringLiteral("None")),
                                m->GetListDBFieldsEx(QStringLiteral("None")),
                                m->GetListDBFieldsEx2(QStringLiteral("None")),
                                m->GetListDBForeignKeys(QStringLiteral("None"))})
        QCOMPARE(list, QString());
    // A second section that differs in letter case only gets no grid of its own.
    QCOMPARE(m->CreateNewTableGrid(QStringLiteral("CLIENTS"), false), nullptr);
}

// The inspector and the editors are handed the table editor's one record of its lists: every
// query is there, and each answers as the table editor does.
void tst_TableEditor::queriesHandedToTheWindows()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QVERIFY(makeTable(m, QStringLiteral("Clients"), {{QStringLiteral("Name"), Lang.type_TEXT}}));
    QVERIFY(makeTable(m, QStringLiteral("Orders"),
                      {{TableCells::linkName(QStringLiteral("Clients")),
                        TableCells::linkType(QStringLiteral("Clients"), false), true},
                       {QStringLiteral("Total"),
                        TableCells::calculatedType(QStringLiteral("a=b"))}}));
    m->TableEditor().Panels().last()->DictionaryCheck->setChecked(true);
    const TTableEditor &editor = m->TableEditor();
    // Five holders of TTableQueries: the editor's own, and those handed to the inspector and to
    // the button-action, grid auto-query and paste windows.
    const QList<const TTableQueries *> handed{
        &editor.Queries(), &m->ObjectInspector().Services.Tables, &f.windows->buttonAction->Tables,
        &f.windows->gridAutoQuery->Tables, &f.windows->paste->Source};
    for (const TTableQueries *q : handed) {
        // Every query must be set before any is called through this holder.
        QVERIFY(q->GetListDBTables && q->TableExists && q->GetListDBFields && q->GetListDBFieldsEx
                && q->GetListDBFieldsEx2 && q->GetFieldType && q->GetListDBForeignKeys
                && q->TableIsDictionary);
        QCOMPARE(q->GetListDBTables(), editor.GetListDBTables());
        // oRDERS checks case-insensitive lookup through each holder, and None checks a missing
        // table.
        for (const QString &table :
             {QStringLiteral("Clients"), QStringLiteral("oRDERS"), QStringLiteral("None")}) {
            QCOMPARE(q->TableExists(table), editor.TableExists(table));
            QCOMPARE(q->GetListDBFields(table), editor.GetListDBFields(table));
            QCOMPARE(q->GetListDBFieldsEx(table), editor.GetListDBFieldsEx(table));
            QCOMPARE(q->GetListDBFieldsEx2(table), editor.GetListDBFieldsEx2(table));
            QCOMPARE(q->GetFieldType(table, QStringLiteral("total")),
                     editor.GetFieldType(table, QStringLiteral("total")));
            QCOMPARE(q->GetListDBForeignKeys(table), editor.GetListDBForeignKeys(table));
            QCOMPARE(q->TableIsDictionary(table), editor.TableIsDictionary(table));
        }
    }
    QVERIFY(editor.TableIsDictionary(QStringLiteral("Orders")));
    QCOMPARE(editor.GetListDBForeignKeys(QStringLiteral("Orders")), QStringLiteral("Clients"));
}

void tst_TableEditor::gridLookAndTypeList()
{
    DesignerFixture f;
    TStringGridTable *grid = makeTable(f.main(), QStringLiteral("Clients"));
    // The panel-level width of the grid, while the four columns below add up to 320.
    QCOMPARE(grid->width(), 348);
    QCOMPARE(QList<int>({grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2),
                         grid->columnWidth(3)}),
             QList<int>({100, 100, 90, 30}));
    // Row 0 is the title row, and the last column has no title.
    QCOMPARE(QStringList({grid->Cells(0, 0), grid->Cells(1, 0), grid->Cells(2, 0), grid->Cells(3, 0)}),
             QStringList({QStringLiteral("Field name"), QStringLiteral("Field type"),
                          QStringLiteral("Not null"), QString()}));
    QComboBox *list = grid->ComboBox;
    // There are twelve types, the last being the calculated-field entry; the list stays hidden
    // until a type cell is clicked.
    QCOMPARE(list->count(), 12);
    QCOMPARE(list->itemText(11), QStringLiteral("CALCULATED FIELD"));
    QVERIFY(!list->isVisible());
    // The title row is two pixels lower than the list's preferred height.
    QCOMPARE(grid->rowHeight(0), list->sizeHint().height() - 2);

    // The link and calculated items are painted light red, the others in the window colour.
    const auto itemColour = [list](int item) {
        // Paints one item with the list's own delegate into a 60x20 image and reads the pixel at
        // the top right, away from any text, so only the background colour is seen.
        QImage image(60, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette = list->palette();
        list->itemDelegate()->paint(&painter, option, list->model()->index(item, 0));
        return image.pixelColor(59, 1);
    };
    // Items 10 and 11 get the light red; item 9, an ordinary type, does not.
    QCOMPARE(itemColour(10), QColor(0xFF, 0xCD, 0xCD));
    QCOMPARE(itemColour(11), QColor(0xFF, 0xCD, 0xCD));
    QVERIFY(itemColour(9) != QColor(0xFF, 0xCD, 0xCD));

    // The flag cell shows a check box in the row's state; the delete cell its icon.
    const auto cellImage = [grid](int column) {
        // Grabs the on-screen pixels of one cell of model row 0.
        return grid->viewport()->grab(grid->visualRect(grid->model()->index(0, column))).toImage();
    };
    // The flag cell's image changes once its row's flag is set, so the drawn check box follows the
    // state.
    const QImage unchecked = cellImage(TStringGridTable::ColCheck);
    grid->SetCheckValue(1, true);
    QVERIFY(cellImage(TStringGridTable::ColCheck) != unchecked);
    const QImage deleteCell = cellImage(TStringGridTable::ColDelete);
    // A pixel inside the delete cell differs from its corner pixel, so something is drawn in the
    // cell.
    QVERIFY(deleteCell.pixelColor(8 + 7, 3 + 7) != deleteCell.pixelColor(1, 1));

    // A type cell brings the list over itself; a name cell puts it away.
    clickCell(grid, TStringGridTable::ColType, 1);
    QVERIFY(list->isVisible());
    QCOMPARE(list->parentWidget(), grid->parentWidget());
    // The list is two pixels wider than the 100-pixel type column and is parented to the panel,
    // not to the grid.
    QCOMPARE(list->width(), 102);
    clickCell(grid, TStringGridTable::ColName, 1);
    QVERIFY(!list->isVisible());
    // The arrow keys on the closed list move through the grid and change no type.
    grid->SetRowCount(3);
    clickCell(grid, TStringGridTable::ColType, 1);
    // With three rows (title, field row 1 and new-field row 2), Down on the closed list moves to
    // row 2 instead of picking the next type; row 1's type stays empty and the list follows to the
    // new row.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(grid->CurrentRow(), 2);
    QCOMPARE(grid->Cells(TStringGridTable::ColType, 1), QString());
    QVERIFY(list->isVisible());
    // Left leaves the type column for the name column and puts the list away.
    QTest::keyClick(list, Qt::Key_Left);
    QCOMPARE(grid->currentIndex().column(), int(TStringGridTable::ColName));
    QVERIFY(!list->isVisible());
}

void tst_TableEditor::flowLayout()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QList<TTablePanel *> panels{panelOf(makeTable(m, QStringLiteral("T0")))};
    const int w = panels[0]->width();
    const int h = panels[0]->height();
    // As many panels as fit in a row (each must end left of the page's edge), and one more.
    const int perRow = (m->ScrollBoxTables->viewport()->width() - 1) / w;
    QVERIFY(perRow >= 1);
    // perRow more panels give perRow + 1 in all, one more than the first row holds.
    for (int i = 1; i <= perRow; ++i)
        panels.append(panelOf(makeTable(m, QStringLiteral("T%1").arg(i))));
    for (int i = 0; i < perRow; ++i)
        QCOMPARE(panels[i]->pos(), QPoint(i * w, 0));
    QCOMPARE(panels.last()->pos(), QPoint(0, h));
    // The scrolled content grows to hold both rows of panels.
    QVERIFY(m->ScrollBoxTables->widget()->height() >= 2 * h);

    // A page narrower than the first panel moves nothing.
    m->ScrollBoxTables->viewport()->resize(w - 1, 300);
    // After a viewport narrower than one panel is relaid, every panel keeps its place.
    m->TableEditor().ScrollBoxTablesResize();
    QCOMPARE(panels.last()->pos(), QPoint(0, h));
    // The second panel can only be checked when the first row had room for two.
    if (perRow > 1)
        QCOMPARE(panels[1]->pos(), QPoint(w, 0));
}

void tst_TableEditor::tableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters then digit") << "Invoice2" << "";
    QTest::newRow("digit first") << "2Invoice" << "The first character in the name of the table can not be a number.";
    QTest::newRow("blank") << "my table" << "The name of the table may be the only English characters.";
    QTest::newRow("underscore") << "my_table" << "The name of the table may be the only English characters.";
    QTest::newRow("Cyrillic") << "Счета" << "The name of the table may be the only English characters.";
}

void tst_TableEditor::tableNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    DesignerFixture f;
    // The name is valid exactly when no message is expected, and a refused name shows exactly one
    // message.
    QCOMPARE(f.main()->IsValidTableName(name), message.isEmpty());
    QCOMPARE(f.host.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(f.host.messages[0].caption, QStringLiteral("Error"));
        QCOMPARE(f.host.messages[0].icon, platform::Icon::Information);
    }
}

void tst_TableEditor::newRowOnlyWhenNameAndType_data()
{
    QTest::addColumn<bool>("nameFirst");
    QTest::newRow("name, then type") << true;
    QTest::newRow("type, then name") << false;
}

void tst_TableEditor::newRowOnlyWhenNameAndType()
{
    QFETCH(bool, nameFirst);
    DesignerFixture f;
    // Answers the name prompt that the New table button opens.
    f.host.inputAnswers = {QStringLiteral("Clients")};
    QTest::mouseClick(f.main()->bNewTable, Qt::LeftButton);
    TStringGridTable *grid = f.main()->TableEditor().GridOf(QStringLiteral("Clients"));
    QVERIFY(grid);
    QVERIFY(marked());
    // A new table has only the title row and the empty new-field row, and making it marks both
    // flags.
    QCOMPARE(grid->RowCount(), 2);
    QVERIFY(!grid->CheckValue(1));
    clearFlags();

    // Fills one half of row 1 first; type item 0 is the TEXT entry, as the field list at the end
    // shows.
    if (nameFirst)
        typeName(grid, 1, QStringLiteral("Name"));
    else
        chooseType(grid, 1, 0);
    // One half alone adds no row.
    QCOMPARE(grid->RowCount(), 2);
    // A typed name alone is an edit, but no column yet; a chosen type is an edit of the
    // structure.
    QVERIFY(!ProjectInfo.IsSaved);
    QCOMPARE(ProjectInfo.IsTablesChange, !nameFirst);
    clearFlags();
    if (nameFirst)
        chooseType(grid, 1, 0);
    else
        typeName(grid, 1, QStringLiteral("Name"));
    // The second half completes the row, which adds an empty row 2 and marks both flags.
    QCOMPARE(grid->RowCount(), 3);
    QVERIFY(marked());
    QCOMPARE(f.main()->GetListDBFieldsEx(QStringLiteral("Clients")),
             QStringLiteral("Name=TEXT=False"));
    // The new row starts with its flag clear.
    QVERIFY(!grid->CheckValue(2));
}

void tst_TableEditor::counter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how"); // "close": the window's close button; "esc"
    QTest::addColumn<QString>("typeCell"); // empty: the row is left as it was
    // The typed letter does not reach the cell; only the digits are kept.
    QTest::newRow("closed with a value") << "17x" << "close" << "(COUNTER:17)";
    QTest::newRow("emptied box") << "" << "close" << "(COUNTER:)";
    QTest::newRow("Esc leaves the field") << "5" << "esc" << "";
}

void tst_TableEditor::counter()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, typeCell);
    DesignerFixture f;
    TStringGridTable *grid = makeTable(f.main(), QStringLiteral("Orders"));
    const QStringList before{grid->Cells(0, 1), grid->Cells(1, 1)};
    const int rowsBefore = grid->RowCount();
    QString shownValue;
    // Runs while the counter window is shown: records its starting value, retypes the box, then
    // leaves by Esc or by the close button as the row says.
    whenModal<TfrmCounter>([&](TfrmCounter *counter) {
        QVERIFY(QTest::qWaitForWindowActive(counter));
        shownValue = counter->edBeginValue->text();
        counter->edBeginValue->clear();
        QTest::keyClicks(counter->edBeginValue, typed);
        if (how == QLatin1String("esc"))
            QTest::keyClick(counter->edBeginValue, Qt::Key_Escape);
        else
            counter->close();
    });
    clearFlags();
    chooseType(grid, 1, TStringGridTable::TypeCounter);
    QCOMPARE(f.host.modalWindows.last(), QStringLiteral("frmCounter"));
    // The window opens with 0 in the box.
    QCOMPARE(shownValue, QStringLiteral("0"));
    // Choosing from the list puts the list away, whatever the window's answer.
    QVERIFY(!grid->ComboBox->isVisible());
    // After Esc the name, type and row count are as before and no flag is set.
    if (typeCell.isEmpty()) {
        QCOMPARE((QStringList{grid->Cells(0, 1), grid->Cells(1, 1)}), before);
        QCOMPARE(grid->RowCount(), rowsBefore);
        QVERIFY(unmarked());
        return;
    }
    QCOMPARE(grid->Cells(1, 1), typeCell);
    // The counter row gets the name (COUNTER) and, now complete, adds a new row.
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("(COUNTER)"));
    QCOMPARE(grid->RowCount(), 3);
    QVERIFY(marked());
}

void tst_TableEditor::secondCounterRefused_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("another row") << 2;
    QTest::newRow("the counter's own row") << 1;
}

void tst_TableEditor::secondCounterRefused()
{
    QFETCH(int, row);
    DesignerFixture f;
    TStringGridTable *grid =
        makeTable(f.main(), QStringLiteral("Orders"),
                  {{TableCells::counterName(), TableCells::counterType(QStringLiteral("1"))},
                   {QStringLiteral("Name"), Lang.type_TEXT}});
    const QString before = grid->Cells(1, row);
    clearFlags();
    // Counter is refused even on the row that already holds the counter, and the error comes
    // before any counter window opens.
    chooseType(grid, row, TStringGridTable::TypeCounter);
    QCOMPARE(f.host.messageTexts(),
             QStringList{QStringLiteral("The table may contain only one type of field COUNTER")});
    QCOMPARE(f.host.messages[0].caption, QStringLiteral("Error"));
    QVERIFY(!f.host.modalWindows.contains(QStringLiteral("frmCounter")));
    QCOMPARE(grid->Cells(1, row), before);
    QVERIFY(unmarked());
}

void tst_TableEditor::relationship_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<bool>("cascade");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("nameCell");
    QTest::addColumn<QString>("typeCell");
    // Cascade adds a trailing ^ to the link type.
    QTest::newRow("link") << "Clients" << false << int(QDialog::Accepted) << "(id_Clients)" << "[Clients]";
    QTest::newRow("cascade") << "Clients" << true << int(QDialog::Accepted) << "(id_Clients)" << "[Clients]^";
    // OK with no table selected changes nothing, just like a closed window.
    QTest::newRow("OK without selection") << "" << false << int(QDialog::Accepted) << "" << "";
    QTest::newRow("closed") << "Clients" << false << int(QDialog::Rejected) << "" << "";
}

void tst_TableEditor::relationship()
{
    QFETCH(QString, select);
    QFETCH(bool, cascade);
    QFETCH(int, result);
    QFETCH(QString, nameCell);
    QFETCH(QString, typeCell);
    DesignerFixture f;
    makeTable(f.main(), QStringLiteral("Clients"));
    TStringGridTable *grid = makeTable(f.main(), QStringLiteral("Orders"));
    makeTable(f.main(), QStringLiteral("Goods"));
    QStringList listed;
    // Records the tables offered, selects the requested one if present, sets the cascade box and
    // closes with the row's result.
    answerDialogs(f, [&](QDialog &dialog) -> std::optional<int> {
        auto *link = qobject_cast<TfrmForeignKey *>(&dialog);
        for (int i = 0; i < link->lbTables->count(); ++i)
            listed.append(link->lbTables->item(i)->text());
        const QList<QListWidgetItem *> found = link->lbTables->findItems(select, Qt::MatchExactly);
        if (!found.isEmpty())
            found.first()->setSelected(true);
        link->chbIntegrity->setChecked(cascade);
        return result;
    });
    clearFlags();
    chooseType(grid, 1, TStringGridTable::TypeRelationship);
    // The list offers every other table in the order they were made, leaving out Orders itself.
    QCOMPARE(listed, QStringList({QStringLiteral("Clients"), QStringLiteral("Goods")}));
    QCOMPARE(grid->Cells(0, 1), nameCell);
    QCOMPARE(grid->Cells(1, 1), typeCell);
    // A filled row becomes complete and adds a new row; an untouched row adds none and marks
    // nothing.
    QCOMPARE(grid->RowCount(), nameCell.isEmpty() ? 2 : 3);
    QCOMPARE(marked(), !nameCell.isEmpty());
    QCOMPARE(unmarked(), nameCell.isEmpty());
}

void tst_TableEditor::relationshipByDoubleClick()
{
    DesignerFixture f;
    makeTable(f.main(), QStringLiteral("Clients"));
    TStringGridTable *grid = makeTable(f.main(), QStringLiteral("Orders"));
    // The dialog really runs; a double click on a table closes it with OK.
    answerDialogs(f, [](QDialog &) { return std::nullopt; });
    // Clicking and then double-clicking the first table, Clients, picks it and closes the dialog.
    whenModal<TfrmForeignKey>([](TfrmForeignKey *link) {
        QListWidget *list = link->lbTables;
        const QRect item = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    });
    chooseType(grid, 1, TStringGridTable::TypeRelationship);
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("[Clients]"));
}

// The dialog stands in the middle of the screen from its first showing; Enter with no table
// chosen leaves it open with OK greyed, and the keys that choose one then take it.
void tst_TableEditor::relationshipNeedsATable()
{
    DesignerFixture f;
    makeTable(f.main(), QStringLiteral("Clients"));
    TStringGridTable *grid = makeTable(f.main(), QStringLiteral("Orders"));
    answerDialogs(f, [](QDialog &) { return std::nullopt; });
    // Two showings, so centring is checked on the second showing as well as the first.
    for (int showing = 1; showing <= 2; ++showing) {
        bool driven = false;
        whenModal<TfrmForeignKey>([&](TfrmForeignKey *link) {
            const QRect area = link->screen()->availableGeometry();
            const QRect frame = link->frameGeometry();
            // The frame's centre must lie within one pixel of the available screen area's centre
            // in each direction; on failure the message prints the frame.
            QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1
                         && qAbs(frame.center().y() - area.center().y()) <= 1,
                     qPrintable(QStringLiteral("showing %1: %2,%3 %4x%5")
                                    .arg(showing).arg(frame.x()).arg(frame.y())
                                    .arg(frame.width()).arg(frame.height())));
            // Focus arrives as if from the keyboard, and OK starts disabled with nothing chosen.
            link->lbTables->setFocus(Qt::TabFocusReason);
            QVERIFY(!link->bOK->isEnabled());
            // Return with no table chosen leaves the dialog open.
            QTest::keyClick(link->lbTables, Qt::Key_Return);
            QVERIFY(link->isVisible());
            if (showing == 2) {
                // The keyboard's arrival made the first table current; Space chooses it.
                QTest::keyClick(link->lbTables, Qt::Key_Space);
                QVERIFY(link->bOK->isEnabled());
                QTest::keyClick(link->lbTables, Qt::Key_Return);
                QVERIFY(!link->isVisible());
            }
            driven = true;
        });
        chooseType(grid, 1, TStringGridTable::TypeRelationship);
        QVERIFY(driven);
        // The first showing ends with no table chosen and leaves the type empty; the second picks
        // Clients.
        QCOMPARE(grid->Cells(1, 1), showing == 1 ? QString() : QStringLiteral("[Clients]"));
    }
}

void tst_TableEditor::calculatedExpressionRoundTrip()
{
    DesignerFixture f;
    // The row starts as a REAL field named Total, yet the expression window opens empty.
    TStringGridTable *grid =
        makeTable(f.main(), QStringLiteral("Orders"), {{QStringLiteral("Total"), Lang.type_REAL}});
    QString shown;
    QString typed;
    int result = QDialog::Accepted;
    // Records what the window shows, types the expression only when accepting, and returns the
    // current result.
    answerDialogs(f, [&](QDialog &dialog) -> std::optional<int> {
        auto *calc = qobject_cast<TfrmCalcField *>(&dialog);
        shown = calc->mmExpression->toPlainText();
        if (result == QDialog::Accepted)
            calc->mmExpression->setPlainText(typed);
        return result;
    });

    typed = QStringLiteral("CASE WHEN qty = 0 THEN 0\nELSE price END");
    chooseType(grid, 1, TStringGridTable::TypeCalculated);
    QCOMPARE(shown, QString());
    // In the cell, = becomes ^equally^ with its spaces kept, and the line break is stored as the
    // four characters backslash, r, backslash, n.
    QCOMPARE(grid->Cells(1, 1),
             QStringLiteral("(CALCULATED:CASE WHEN qty ^equally^ 0 THEN 0\\r\\nELSE price END)"));
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("Total"));
    QCOMPARE(f.main()->GetFieldType(QStringLiteral("Orders"), QStringLiteral("Total")),
             QStringLiteral("CALCULATED"));

    // Cancelled: the cell and the flags stay.
    clearFlags();
    result = QDialog::Rejected;
    chooseType(grid, 1, TStringGridTable::TypeCalculated);
    // Reopening decodes the cell back to exactly the text typed before, the = and the line break
    // included.
    QCOMPARE(shown, typed);
    QVERIFY(unmarked());

    // Four typed characters "\r\n" come back as a line break.
    result = QDialog::Accepted;
    // The C++ literal holds a, backslash, r, backslash, n, b.
    typed = QStringLiteral("a\\r\\nb");
    chooseType(grid, 1, TStringGridTable::TypeCalculated);
    // Those typed characters are stored unchanged, so the cell is the same one a real line break
    // would give.
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("(CALCULATED:a\\r\\nb)"));
    QVERIFY(marked());
    chooseType(grid, 1, TStringGridTable::TypeCalculated);
    // Reopened, the cell reads back as a real line break.
    QCOMPARE(shown, QStringLiteral("a\nb"));
}

void tst_TableEditor::rename_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("tableAfter");
    QTest::addColumn<QString>("message");
    // A change of letter case alone keeps the old name and marks nothing.
    QTest::newRow("same name, other case") << "ORDERS" << "Orders" << "";
    QTest::newRow("cancelled") << "" << "Orders" << "";
    // Another table's name is refused regardless of case, with its own caption checked below.
    QTest::newRow("another table's name") << "clients" << "Orders" << "This table name is already exists.";
    // The name is checked as part of a component name made of grid_ followed by the table name.
    QTest::newRow("with a blank") << "My orders" << "Orders" << "''grid_My orders'' is not a valid component name.";
    QTest::newRow("a word of SQL") << "Order" << "Orders" << "You can not use this name for the table.";
    QTest::newRow("digit first") << "2024" << "Orders" << "The first character in the name of the table can not be a number.";
    QTest::newRow("new name") << "Invoices" << "Invoices" << "";
}

void tst_TableEditor::rename()
{
    QFETCH(QString, answer);
    QFETCH(QString, tableAfter);
    QFETCH(QString, message);
    DesignerFixture f;
    makeTable(f.main(), QStringLiteral("Clients"));
    TTablePanel *panel = panelOf(makeTable(f.main(), QStringLiteral("Orders")));
    clearFlags();
    // Only one answer is queued: an empty answer cancels at once, and a refused name's second
    // prompt finds no answer and is cancelled.
    f.host.inputAnswers = {answer.isEmpty() ? std::optional<QString>() : answer};
    QTest::mouseClick(panel->bRenameTable, Qt::LeftButton);

    // A refused name is asked for again, as it was typed; no answer then cancels.
    QCOMPARE(f.host.inputs.size(), message.isEmpty() ? 1 : 2);
    // The second prompt is prefilled with the refused text.
    if (!message.isEmpty())
        QCOMPARE(f.host.inputs[1].value, answer);
    QCOMPARE(f.host.inputs[0].caption, QStringLiteral("The new name of the table"));
    QCOMPARE(f.host.inputs[0].prompt, QStringLiteral("The new name of the table"));
    // The first prompt is prefilled with the table's current name.
    QCOMPARE(f.host.inputs[0].value, QStringLiteral("Orders"));
    QCOMPARE(f.host.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Only the duplicate-name message's caption is checked.
    if (message.startsWith(QLatin1String("This")))
        QCOMPARE(f.host.messages[0].caption, QStringLiteral("Enter the name of the table"));
    // Label, grid and flags tell the same table.
    QCOMPARE(panel->Label->text(), tableAfter);
    QCOMPARE(panel->Grid->TableName(), tableAfter);
    QCOMPARE(f.main()->GetListDBTables(), lines({QStringLiteral("Clients"), tableAfter}));
    // Only a real change of name marks both flags.
    QCOMPARE(marked(), tableAfter != QLatin1String("Orders"));
    QCOMPARE(unmarked(), tableAfter == QLatin1String("Orders"));
}

void tst_TableEditor::deleteTable()
{
    DesignerFixture f;
    makeTable(f.main(), QStringLiteral("Clients"));
    TTablePanel *panel = panelOf(makeTable(f.main(), QStringLiteral("Orders")));
    TTablePanel *last = panelOf(makeTable(f.main(), QStringLiteral("Goods")));
    // The place of the panel to be deleted, which the last panel takes over.
    const QPoint freed = panel->pos();
    clearFlags();
    // The first confirmation is answered No and the second Yes.
    f.host.messageAnswers = {Answer::No, Answer::Yes};
    QTest::mouseClick(panel->bDeleteTable, Qt::LeftButton);
    // After No all three tables remain, so their list has two separators.
    QCOMPARE(f.main()->GetListDBTables().count(QStringLiteral("\r\n")), 2);
    QVERIFY(unmarked());
    QTest::mouseClick(panel->bDeleteTable, Qt::LeftButton);
    // Each click asks once; the second question is a Yes/No confirmation.
    QCOMPARE(f.host.messages.size(), 2);
    QCOMPARE(f.host.messages[1].text, QStringLiteral("Remove the table from the database?"));
    QCOMPARE(f.host.messages[1].caption, QStringLiteral("Confirm"));
    QCOMPARE(f.host.messages[1].buttons, platform::Buttons::YesNo);
    QCOMPARE(f.host.messages[1].icon, platform::Icon::Question);
    QCOMPARE(f.main()->GetListDBTables(), lines({QStringLiteral("Clients"), QStringLiteral("Goods")}));
    QVERIFY(!f.main()->TableExists(QStringLiteral("Orders")));
    QVERIFY(marked());
    // The panel that stays moves into the freed place.
    QCOMPARE(last->pos(), freed);
}

// Every edit of a table makes the project unsaved, so that Close asks; every edit of what the
// database is made of also asks Run to make it anew. What is left or refused marks nothing.
void tst_TableEditor::flags_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("structure");
    QTest::newRow("field renamed") << "name" << true << true;
    QTest::newRow("same name typed again") << "same name" << false << false;
    QTest::newRow("name typed, completing the row") << "name completes" << true << true;
    QTest::newRow("name typed into the new-field row") << "new row name" << true << false;
    QTest::newRow("name refused") << "refused name" << false << false;
    QTest::newRow("dictionary ticked") << "dictionary" << true << false;
    QTest::newRow("relationship left") << "relationship cancelled" << false << false;
    QTest::newRow("calculated field left") << "calculated cancelled" << false << false;
    QTest::newRow("relationship chosen") << "relationship" << true << true;
    QTest::newRow("calculated field chosen") << "calculated" << true << true;
    QTest::newRow("counter chosen") << "counter" << true << true;
    QTest::newRow("ordinary type chosen") << "type" << true << true;
    QTest::newRow("not null toggled") << "not null" << true << true;
    QTest::newRow("not null toggled by key") << "not null key" << true << true;
    QTest::newRow("row deleted") << "delete row" << true << true;
    QTest::newRow("table renamed") << "rename table" << true << true;
    QTest::newRow("table deleted") << "delete table" << true << true;
    QTest::newRow("new table") << "new table" << true << true;
}

void tst_TableEditor::flags()
{
    QFETCH(QString, edit);
    QFETCH(bool, unsaved);
    QFETCH(bool, structure);
    DesignerFixture f;
    makeTable(f.main(), QStringLiteral("Clients"));
    TStringGridTable *grid =
        makeTable(f.main(), QStringLiteral("Orders"), {{QStringLiteral("Name"), Lang.type_TEXT}});
    // Row 2, the new-field row, gets a type but no name, so typing a name there completes a field.
    grid->SetCells(1, 2, Lang.type_DATE);
    // Only the three chosen-type edits accept their dialog; the cancelled cases are rejected.
    const bool accept = edit == QLatin1String("relationship") || edit == QLatin1String("calculated")
                     || edit == QLatin1String("counter");
    answerDialogs(f, [accept](QDialog &dialog) -> std::optional<int> {
        // The link window gets its first table current and the calculated window an expression, so
        // an accepted dialog has something to store.
        if (auto *link = qobject_cast<TfrmForeignKey *>(&dialog))
            link->lbTables->setCurrentRow(0);
        if (auto *calc = qobject_cast<TfrmCalcField *>(&dialog))
            calc->mmExpression->setPlainText(QStringLiteral("1 + 1"));
        return accept ? QDialog::Accepted : QDialog::Rejected;
    });
    clearFlags();
    if (edit == QLatin1String("name"))
        typeName(grid, 1, QStringLiteral("Title"));
    else if (edit == QLatin1String("same name"))
        typeName(grid, 1, QStringLiteral("Name"));
    else if (edit == QLatin1String("name completes"))
        typeName(grid, 2, QStringLiteral("Date"));
    else if (edit == QLatin1String("new row name")) {
        // Clearing row 2's type makes it a plain new-field row again, so a name alone adds no row.
        grid->SetCells(1, 2, QString());
        typeName(grid, 2, QStringLiteral("Note"));
        QCOMPARE(grid->RowCount(), 3);
    }
    else if (edit == QLatin1String("refused name")) {
        typeName(grid, 1, QStringLiteral("my name"));
        // The editor comes back with the refused text; Esc leaves the name as it was.
        QTRY_VERIFY(QApplication::focusWidget()
                    && QApplication::focusWidget()->parentWidget() == grid->viewport());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(grid->Cells(TStringGridTable::ColName, 1), QStringLiteral("Name"));
    }
    else if (edit == QLatin1String("dictionary"))
        QTest::mouseClick(panelOf(grid)->DictionaryCheck, Qt::LeftButton);
    else if (edit.startsWith(QLatin1String("relationship")))
        chooseType(grid, 1, TStringGridTable::TypeRelationship);
    else if (edit.startsWith(QLatin1String("calculated")))
        chooseType(grid, 1, TStringGridTable::TypeCalculated);
    else if (edit == QLatin1String("counter"))
        chooseType(grid, 1, TStringGridTable::TypeCounter);
    else if (edit == QLatin1String("type"))
        chooseType(grid, 1, 1);
    else if (edit == QLatin1String("not null"))
        clickCell(grid, TStringGridTable::ColCheck, 1);
    else if (edit == QLatin1String("not null key")) {
        // Space on row 1's name cell toggles its not-null flag from the keyboard.
        clickCell(grid, TStringGridTable::ColName, 1);
        QTest::keyClick(grid, Qt::Key_Space);
    } else if (edit == QLatin1String("delete row"))
        clickCell(grid, TStringGridTable::ColDelete, 1);
    else if (edit == QLatin1String("rename table")) {
        f.host.inputAnswers = {QStringLiteral("Invoices")};
        QTest::mouseClick(panelOf(grid)->bRenameTable, Qt::LeftButton);
    } else if (edit == QLatin1String("delete table")) {
        f.host.messageAnswers = {Answer::Yes};
        QTest::mouseClick(panelOf(grid)->bDeleteTable, Qt::LeftButton);
    } else if (edit == QLatin1String("new table")) {
        f.host.inputAnswers = {QStringLiteral("Goods")};
        QTest::mouseClick(f.main()->bNewTable, Qt::LeftButton);
    }
    // Lets queued work run before the flags are read.
    QCoreApplication::processEvents();
    QCOMPARE(!ProjectInfo.IsSaved, unsaved);
    QCOMPARE(ProjectInfo.IsTablesChange, structure);
    // What is unsaved is asked about before the project closes.
    f.host.messages.clear();
    // Cancel answers the save question, so the project stays open.
    f.host.messageAnswers = {Answer::Cancel};
    f.main()->mniCloseProject->trigger();
    // The save question appears exactly when the edit left the project unsaved.
    QCOMPARE(f.host.messageTexts(), unsaved ? QStringList{Lang.Save_changes_to_project}
                                            : QStringList());
}

void tst_TableEditor::rowDeletionRule()
{
    DesignerFixture f;
    // Rows: 0 title, 1 A, 2 B with not null, 3 the empty new-field row.
    TStringGridTable *grid =
        makeTable(f.main(), QStringLiteral("Orders"),
                  {{QStringLiteral("A"), Lang.type_TEXT}, {QStringLiteral("B"), Lang.type_DATE, true}});
    clickCell(grid, TStringGridTable::ColName, 2);
    QCOMPARE(grid->CurrentRow(), 2);
    // The empty new-field row stays: it is where the next field is typed.
    clickCell(grid, TStringGridTable::ColDelete, 3);
    // All four rows remain: title, A, B and the new-field row.
    QCOMPARE(grid->RowCount(), 4);
    // A field row goes with its flag; the rows below move up, the current cell stays.
    clickCell(grid, TStringGridTable::ColDelete, 1);
    QCOMPARE(grid->RowCount(), 3);
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("B"));
    // B's flag moved with it to row 1; the new-field row, now row 2, is clear.
    QVERIFY(grid->CheckValue(1));
    QVERIFY(!grid->CheckValue(2));
    // A click on a flag toggles it without moving the current cell.
    clickCell(grid, TStringGridTable::ColCheck, 2);
    QVERIFY(grid->CheckValue(2));
    QCOMPARE(grid->currentIndex().column(), int(TStringGridTable::ColName));
    // From the keyboard: Ctrl+Delete removes the current row.
    clickCell(grid, TStringGridTable::ColName, 1);
    // Row 1 is B, so Ctrl+Delete leaves only the title row and the new-field row.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->Cells(0, 1), QString());
    // The only field row below the title row never goes, filled or empty.
    clickCell(grid, TStringGridTable::ColDelete, 1);
    QCOMPARE(grid->RowCount(), 2);
    // Filling that last row's name and type directly still does not make it deletable.
    grid->SetCells(0, 1, QStringLiteral("C"));
    grid->SetCells(1, 1, Lang.type_TEXT);
    clickCell(grid, TStringGridTable::ColDelete, 1);
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("C"));
}

CORVINA_TEST(tst_TableEditor)
#include "tst_tableEditor.moc"

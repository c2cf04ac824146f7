/*
 * Qt Test cases drive an inspector grid with real keyboard and mouse events, then check which
 * handlers ran, in what order, and what the rows hold afterwards. Each test builds a fresh Scene:
 * a window with the grid and an outside line edit, loaded with editRows, whose handlers record
 * every call as text in calls and count key presses in keys. startAt clicks a row's value and
 * clears the record, so only the steps under test are compared. The assertions compare that record
 * with CurrentRow and Value. The data-driven tests pair a _data slot, one named row per case, with
 * the slot that fetches those columns.
 */
#include "tests/support/TestMain.h"

#include "designer/inspector/uInspectorGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Builds one row; left at its defaults it is a plain, editable text row with no fixed items, so
// only list and button rows need the later arguments.
TInspectorRow makeRow(const QString &name, const QString &value,
                      TEditStyle style = TEditStyle::esSimple, bool readOnly = false,
                      const QStringList &items = {})
{
    TInspectorRow row;
    row.Name = name;
    row.Value = value;
    row.EditStyle = style;
    row.ReadOnly = readOnly;
    row.PickList = items;
    return row;
}

// Positions in the list editRows returns, in the same order; tests use them as row numbers, so the
// two must change together.
enum Rows { NameRow, CaptionRow, SortRow, TableRow, FontRow, LeftRow };

QList<TInspectorRow> editRows()
{
    // Six rows, one per kind of editor the tests use: plain text (Name, Caption, Left), a
    // read-only list with fixed items (Sort), an editable list with no items of its own
    // (TableName), and a read-only row with an ellipsis button (Font).
    return {makeRow(QStringLiteral("Name"), QStringLiteral("Edit1")),
            makeRow(QStringLiteral("Caption"), QStringLiteral("Orders")),
            makeRow(QStringLiteral("Sort"), QStringLiteral("False"), TEditStyle::esPickList, true,
                    {QStringLiteral("False"), QStringLiteral("True")}),
            makeRow(QStringLiteral("TableName"), QString(), TEditStyle::esPickList),
            makeRow(QStringLiteral("Font"), QStringLiteral("(TFont)"), TEditStyle::esEllipsis, true),
            makeRow(QStringLiteral("Left"), QStringLiteral("8"))};
}

// The inspector in a window of its own beside an edit that takes the keyboard away from it;
// every handler call is written down as "handler name=text".
struct Scene {
    Scene()
    {
        auto *layout = new QVBoxLayout(&window);
        // The grid and the outside edit are children of window, which deletes them.
        grid = new TInspectorGrid(&window);
        outside = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(outside);
        window.resize(320, 360);
        // Rows are loaded before any handler is set, so nothing SetRows raises can land in calls.
        grid->SetRows(editRows());
        grid->OnValidate = [this](const QString &name, const QString &value) {
            calls << QStringLiteral("Validate %1=%2").arg(name, value);
            // The row holds the new text when the handler runs.
            QCOMPARE(grid->Value(name), value);
        };
        grid->OnSetEditText = [this](const QString &name, const QString &text) {
            calls << QStringLiteral("SetEditText %1=%2").arg(name, text);
            // As with validation, the row must already hold the chosen text when this runs.
            QCOMPARE(grid->Value(name), text);
        };
        // Only TableName gets items of its own; every other list gets "Grayed" added, so Sort
        // shows its fixed False and True followed by Grayed.
        grid->OnGetPickList = [this](const QString &name, QStringList &items) {
            calls << QStringLiteral("GetPickList %1").arg(name);
            if (name == QLatin1String("TableName"))
                items << QStringLiteral("Customers") << QStringLiteral("Orders");
            else
                items << QStringLiteral("Grayed");
        };
        grid->OnEditButtonClick = [this](const QString &name) {
            calls << QStringLiteral("EditButton %1").arg(name);
        };
        // Only counts presses; tests compare the count with the characters they typed.
        grid->OnKeyPress = [this] { ++keys; };
        grid->OnEnter = [this] { calls << QStringLiteral("Enter"); };
        grid->OnExit = [this] { calls << QStringLiteral("Exit"); };
        window.show();
        window.activateWindow();
        // Keyboard focus changes need an active window, so each test checks shown before doing
        // anything else.
        shown = QTest::qWaitForWindowActive(&window);
    }

    void clickRow(int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        // Column 1 is the value cell; the click lands 12 pixels left of its centre and opens that
        // row's editor.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center() - QPoint(12, 0));
    }
    // The widget with the keyboard: the open editor's line, or its list.
    QWidget *focus() const { return QApplication::focusWidget(); }
    // The open editor's line.
    QLineEdit *line() const
    {
        // A list row's editor puts the focus on the combo box, whose own line edit is returned;
        // otherwise the focus widget is taken as the line. The result is null for any other
        // widget, so QVERIFY(line()) checks that an editor has the keyboard.
        if (auto *combo = qobject_cast<QComboBox *>(focus()))
            return combo->lineEdit();
        return qobject_cast<QLineEdit *>(focus());
    }
    QComboBox *combo() const
    {
        QWidget *focus = QApplication::focusWidget();
        // Walks up from the focus widget, so the combo is found whether the focus sits on it or on
        // one of its children.
        for (QWidget *w = focus; w; w = w->parentWidget())
            if (auto *combo = qobject_cast<QComboBox *>(w))
                return combo;
        return nullptr;
    }
    void retype(const QString &text)
    {
        QVERIFY(line());
        // The Backspace clears the selected text without reaching OnKeyPress:
        // typedValueIsTakenOnLeaving expects keys to equal only the number of typed characters.
        line()->selectAll();
        QTest::keyClick(focus(), Qt::Key_Backspace);
        QTest::keyClicks(focus(), text);
    }
    // Clicks a row from outside, so that the window's focus changes are past and not noted.
    void startAt(int row)
    {
        // The click may make the window's focus change and open the editor, so calls and keys are
        // reset only after the click.
        clickRow(row);
        QVERIFY(line());
        calls.clear();
        keys = 0;
    }

    // Before the window: its last focus changes still write here.
    QStringList calls;
    int keys = 0;
    bool shown = false;
    QWidget window;
    TInspectorGrid *grid;
    QLineEdit *outside;
};

} // namespace

// Every slot builds its own Scene, so no test sees another test's rows, handlers or record.
class tst_InspectorGrid : public QObject {
    Q_OBJECT
private slots:
    // Columns: the text typed into Caption, how the editor is left, the expected record, the
    // current row afterwards and Caption's stored value afterwards.
    void typedValueIsTakenOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<QString>("valueAfter");
        const QStringList taken{QStringLiteral("Validate Caption=Customers")};
        // Caption is row 1, so Down ends on SortRow (2) and Up ends on NameRow (0).
        QTest::newRow("down") << "Customers" << "Down" << taken << int(SortRow) << "Customers";
        QTest::newRow("up") << "Customers" << "Up" << taken << int(NameRow) << "Customers";
        // Retyping the stored "Orders" counts as no change: leaving raises no Validate.
        QTest::newRow("unchanged") << "Orders" << "Down" << QStringList() << int(SortRow)
                                   << "Orders";
        QTest::newRow("enter stays") << "Customers" << "Enter" << taken << int(CaptionRow)
                                     << "Customers";
        QTest::newRow("click other row") << "Customers" << "Click" << taken << int(LeftRow)
                                         << "Customers";
        QTest::newRow("click other row's name") << "Customers" << "ClickName" << taken
                                                << int(LeftRow) << "Customers";
        // Focus moving to the outside edit validates first and only then raises Exit; the current
        // row stays Caption.
        QTest::newRow("focus leaves")
            << "Customers" << "Outside"
            << QStringList{QStringLiteral("Validate Caption=Customers"), QStringLiteral("Exit")}
            << int(CaptionRow) << "Customers";
        // Escape restores "Orders" before the Down, so leaving finds nothing changed.
        QTest::newRow("escape undoes") << "Customers" << "Escape" << QStringList()
                                       << int(SortRow) << "Orders";
    }
    void typedValueIsTakenOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QStringList, expected);
        QFETCH(int, currentAfter);
        QFETCH(QString, valueAfter);
        Scene s;
        QVERIFY(s.shown);
        s.startAt(CaptionRow);
        QCOMPARE(s.line()->text(), QStringLiteral("Orders"));
        s.retype(typed);
        // Typing "Customers" gives keys 9, one per character.
        QCOMPARE(s.keys, int(typed.size()));
        if (leave == QLatin1String("Down"))
            QTest::keyClick(s.focus(), Qt::Key_Down);
        else if (leave == QLatin1String("Up"))
            QTest::keyClick(s.focus(), Qt::Key_Up);
        else if (leave == QLatin1String("Enter"))
            QTest::keyClick(s.focus(), Qt::Key_Return);
        else if (leave == QLatin1String("Click"))
            s.clickRow(LeftRow);
        else if (leave == QLatin1String("ClickName"))
            QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {},
                              s.grid->visualRect(s.grid->model()->index(LeftRow, 0)).center());
        else if (leave == QLatin1String("Outside"))
            s.outside->setFocus(Qt::MouseFocusReason);
        else if (leave == QLatin1String("Escape")) {
            // Escape restores the stored text in the open editor; the following Down then leaves
            // the row with no change to validate.
            QTest::keyClick(s.focus(), Qt::Key_Escape);
            QCOMPARE(s.line()->text(), QStringLiteral("Orders"));
            QTest::keyClick(s.focus(), Qt::Key_Down);
        }
        QCOMPARE(s.calls, expected);
        QCOMPARE(s.grid->CurrentRow(), currentAfter);
        QCOMPARE(s.grid->Value(QStringLiteral("Caption")), valueAfter);
        if (leave == QLatin1String("Enter")) {
            // The editor stays usable: more typing is taken on the next Enter.
            QVERIFY(s.line());
            QTest::keyClicks(s.focus(), QStringLiteral("2"));
            // Key_Enter from the keypad takes the text just as Return did; two entries means the
            // extra "2" was validated once and nothing else ran.
            QTest::keyClick(s.focus(), Qt::Key_Enter);
            QCOMPARE(s.calls.last(), QStringLiteral("Validate Caption=Customers2"));
            QCOMPARE(s.calls.size(), 2);
        }
        // With the outside edit focused, line() would return that edit, so this check is skipped
        // there.
        if (leave != QLatin1String("Outside")) {
            // The editor opened on the row now current.
            QVERIFY(s.line());
            QCOMPARE(s.line()->text(), s.grid->Row(currentAfter).Value);
        }
    }

    void listItemIsChosen_data()
    {
        // Columns: the row to open, the key that opens its list, whether an item is picked by keys
        // or by mouse, the items the list must show, and the index picked.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("item");
        QTest::newRow("fixed items, F4, keys")
            << int(SortRow) << "F4" << "Keys"
            << QStringList{QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("Grayed")}
            << 2;
        QTest::newRow("fixed items, Alt+Down, mouse")
            << int(SortRow) << "AltDown" << "Mouse"
            << QStringList{QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("Grayed")}
            << 1;
        QTest::newRow("supplied items, F4, mouse")
            << int(TableRow) << "F4" << "Mouse"
            << QStringList{QStringLiteral("Customers"), QStringLiteral("Orders")} << 1;
    }
    void listItemIsChosen()
    {
        QFETCH(int, row);
        QFETCH(QString, open);
        QFETCH(QString, choose);
        QFETCH(QStringList, items);
        QFETCH(int, item);
        Scene s;
        QVERIFY(s.shown);
        s.startAt(row);
        QComboBox *combo = s.combo();
        QVERIFY(combo);
        if (open == QLatin1String("F4"))
            QTest::keyClick(s.focus(), Qt::Key_F4);
        else
            QTest::keyClick(s.focus(), Qt::Key_Down, Qt::AltModifier);
        // The popup can appear after the key event returns, so QTRY_VERIFY retries until it shows
        // or times out.
        QTRY_VERIFY(combo->view()->isVisible());
        const QString name = s.grid->Row(row).Name;
        // The list is asked for once, when it opens, with the row's name.
        QCOMPARE(s.calls, QStringList{QStringLiteral("GetPickList ") + name});
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        QCOMPARE(shown, items);
        // The popup is still the inspector's: no exit.
        const QModelIndex index = combo->view()->model()->index(item, 0);
        if (choose == QLatin1String("Keys")) {
            // Keys path: making the item current and pressing Return picks it; the mouse path
            // clicks the centre of the item's cell instead.
            combo->view()->setCurrentIndex(index);
            QTest::keyClick(combo->view(), Qt::Key_Return);
        } else {
            const QRect rect = combo->view()->visualRect(index);
            QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, rect.center());
        }
        QTRY_VERIFY(!combo->view()->isVisible());
        const QString text = items.at(item);
        // For instance Sort with item 2 gives GetPickList Sort, then SetEditText Sort=Grayed.
        QCOMPARE(s.calls, (QStringList{QStringLiteral("GetPickList ") + name,
                                       QStringLiteral("SetEditText %1=%2").arg(name, text)}));
        QCOMPARE(s.grid->Value(name), text);
        QCOMPARE(s.line()->text(), text);
        // A chosen item counts as a change of the row: leaving it validates the text, once.
        QTest::keyClick(s.focus(), Qt::Key_Down);
        QCOMPARE(s.calls.mid(2), QStringList{QStringLiteral("Validate %1=%2").arg(name, text)});
        // From Sort the Down reaches TableRow, from TableName it reaches FontRow.
        QCOMPARE(s.grid->CurrentRow(), row + 1);
        QTest::keyClick(s.focus(), Qt::Key_Up);
        QTest::keyClick(s.focus(), Qt::Key_Down);
        // Going back Up and Down again adds nothing: the picked value is already stored, so the
        // second leaving has nothing to validate.
        QCOMPARE(s.calls.size(), 3);
    }

    void readOnlyListTakesNoTyping()
    {
        Scene s;
        QVERIFY(s.shown);
        s.startAt(SortRow);
        // Sort is read-only: the typed keys leave its text alone, yet OnKeyPress still counts both
        // and the row stays current.
        QTest::keyClicks(s.focus(), QStringLiteral("xy"));
        QCOMPARE(s.line()->text(), QStringLiteral("False"));
        QCOMPARE(s.keys, 2);
        QCOMPARE(s.grid->CurrentRow(), int(SortRow));
        // Any stored text shows, also one that is not an item; a new value reaches the open
        // editor and raises nothing.
        s.grid->SetValue(QStringLiteral("Sort"), QStringLiteral("Sometimes"));
        QCOMPARE(s.line()->text(), QStringLiteral("Sometimes"));
        QTest::keyClick(s.focus(), Qt::Key_Down);
        QCOMPARE(s.calls, QStringList());
        QCOMPARE(s.grid->Value(QStringLiteral("Sort")), QStringLiteral("Sometimes"));
    }

    void ellipsisButtonIsPressed()
    {
        Scene s;
        QVERIFY(s.shown);
        s.startAt(FontRow);
        // Font's editor shows the stored text but takes no typing.
        QCOMPARE(s.line()->text(), QStringLiteral("(TFont)"));
        QVERIFY(s.line()->isReadOnly());
        // The button is found by its object name among the viewport's children.
        auto *button = s.grid->viewport()->findChild<QToolButton *>(QStringLiteral("EditButton"));
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(s.focus(), Qt::Key_Return);
        QTest::keyClick(s.focus(), Qt::Key_Return, Qt::ControlModifier);
        const QString pressed = QStringLiteral("EditButton Font");
        // Mouse, Return and Ctrl+Return each press the button once, and none of them moves off the
        // row.
        QCOMPARE(s.calls, (QStringList{pressed, pressed, pressed}));
        QCOMPARE(s.grid->CurrentRow(), int(FontRow));
    }

    // The handlers rebuild the rows under the open editor: nothing may use it afterwards.
    void handlersRebuildTheRows_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("validate on Down") << "ValidateDown";
        QTest::newRow("validate on Enter") << "ValidateEnter";
        QTest::newRow("validate on leaving") << "ValidateOutside";
        QTest::newRow("item chosen") << "SetEditText";
        QTest::newRow("list wanted") << "GetPickList";
        QTest::newRow("button pressed") << "EditButton";
    }
    void handlersRebuildTheRows()
    {
        QFETCH(QString, handler);
        Scene s;
        QVERIFY(s.shown);
        // Without Name, Caption becomes row 0 with value "Rebuilt", and five rows remain.
        QList<TInspectorRow> rebuilt = editRows();
        rebuilt.removeAt(NameRow);
        rebuilt[0].Value = QStringLiteral("Rebuilt");
        int rebuilds = 0;
        // Replaces the rows twice, with a Clear between; only the last SetValue may survive, so
        // Left must read 24.
        const auto rebuild = [&] {
            ++rebuilds;
            s.grid->SetRows(rebuilt);
            s.grid->SetValue(QStringLiteral("Left"), QStringLiteral("16"));
            s.grid->Clear();
            s.grid->SetRows(rebuilt);
            s.grid->SetValue(QStringLiteral("Left"), QStringLiteral("24"));
            QCOMPARE(s.grid->Value(QStringLiteral("Left")), QStringLiteral("24"));
        };
        // Only the handler under test is replaced; the others keep writing to calls.
        if (handler.startsWith(QLatin1String("Validate")))
            s.grid->OnValidate = [&](const QString &, const QString &) { rebuild(); };
        else if (handler == QLatin1String("SetEditText"))
            s.grid->OnSetEditText = [&](const QString &, const QString &) { rebuild(); };
        else if (handler == QLatin1String("EditButton"))
            s.grid->OnEditButtonClick = [&](const QString &) { rebuild(); };
        else
            s.grid->OnGetPickList = [&](const QString &, QStringList &) { rebuild(); };
        if (handler.startsWith(QLatin1String("Validate"))) {
            s.startAt(CaptionRow);
            s.retype(QStringLiteral("Customers"));
            if (handler == QLatin1String("ValidateDown"))
                QTest::keyClick(s.focus(), Qt::Key_Down);
            else if (handler == QLatin1String("ValidateEnter"))
                QTest::keyClick(s.focus(), Qt::Key_Return);
            else
                s.outside->setFocus(Qt::MouseFocusReason);
        } else if (handler == QLatin1String("EditButton")) {
            s.startAt(FontRow);
            QTest::keyClick(s.focus(), Qt::Key_Return);
        } else {
            s.startAt(SortRow);
            QComboBox *combo = s.combo();
            QTest::keyClick(s.focus(), Qt::Key_F4);
            if (handler == QLatin1String("SetEditText")) {
                QTRY_VERIFY(combo->view()->isVisible());
                combo->view()->setCurrentIndex(combo->view()->model()->index(1, 0));
                QTest::keyClick(combo->view(), Qt::Key_Return);
            }
        }
        // The handler ran exactly once, although it replaced the rows in the middle of an edit.
        QCOMPARE(rebuilds, 1);
        QTest::qWait(20); // the closed editors go
        // After the rebuild both the grid and its model report the five rebuilt rows.
        QCOMPARE(s.grid->RowCount(), int(rebuilt.size()));
        QCOMPARE(s.grid->Value(QStringLiteral("Caption")), QStringLiteral("Rebuilt"));
        QCOMPARE(s.grid->Value(QStringLiteral("Left")), QStringLiteral("24"));
        QCOMPARE(s.grid->model()->rowCount(), int(rebuilt.size()));
        // The inspector goes on working on the new rows.
        s.grid->OnValidate = [&](const QString &name, const QString &value) {
            s.calls << name + QLatin1Char('=') + value;
        };
        s.grid->OnEnter = nullptr;
        s.grid->OnExit = nullptr;
        s.calls.clear();
        // The offscreen platform leaves no window active once a list's popup window is gone.
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        // Row 0 is now Caption, the first rebuilt row.
        s.clickRow(0);
        QVERIFY(s.line());
        QCOMPARE(s.line()->text(), QStringLiteral("Rebuilt"));
        s.retype(QStringLiteral("Again"));
        QTest::keyClick(s.focus(), Qt::Key_Down);
        QCOMPARE(s.calls, QStringList{QStringLiteral("Caption=Again")});
    }

    void enterAndExitFollowTheKeyboard()
    {
        Scene s;
        QVERIFY(s.shown);
        // The keyboard starts outside and the record is cleared, so nothing before this point
        // counts.
        s.outside->setFocus();
        s.calls.clear();
        // Rows set and made current from outside leave the keyboard where it is.
        s.grid->SetRows(editRows());
        s.grid->SetCurrentRow(CaptionRow);
        QCOMPARE(s.focus(), s.outside);
        QCOMPARE(s.calls, QStringList());
        s.clickRow(SortRow);
        QCOMPARE(s.calls, QStringList{QStringLiteral("Enter")});
        // Moving among the rows and opening a list stay inside.
        QTest::keyClick(s.focus(), Qt::Key_Down);
        QTest::keyClick(s.focus(), Qt::Key_F4);
        QComboBox *combo = s.combo();
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        // Escape only closes the popup: the keyboard stays in the inspector and no Exit is raised.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(s.calls, (QStringList{QStringLiteral("Enter"), QStringLiteral("GetPickList TableName")}));
        QVERIFY(s.line());
        s.outside->setFocus(Qt::TabFocusReason);
        QCOMPARE(s.calls.last(), QStringLiteral("Exit"));
        s.grid->setFocus(Qt::TabFocusReason);
        QCOMPARE(s.calls.last(), QStringLiteral("Enter"));
        // Four entries: Enter, GetPickList TableName, Exit, Enter.
        QCOMPARE(s.calls.size(), 4);
        // Coming back by Tab opens the current row's editor; typing reaches it.
        QVERIFY(s.line());
        QCOMPARE(s.grid->CurrentRow(), int(TableRow));
        QTest::keyClicks(s.focus(), QStringLiteral("Ord"));
        QCOMPARE(s.line()->text(), QStringLiteral("Ord"));
        // keys counts only the three typed characters: the Down, F4 and Escape pressed earlier
        // left it at zero.
        QCOMPARE(s.keys, 3);
    }

    // Qt's copy shortcut asks the model about the current cell, which may be none.
    void copyWithoutCurrentCell()
    {
        Scene s;
        QVERIFY(s.shown);
        s.grid->setFocus();
        // With no current cell, Ctrl+C asks the model about an invalid index.
        s.grid->setCurrentIndex(QModelIndex());
        QTest::keyClick(s.grid, Qt::Key_C, Qt::ControlModifier);
        // The model answers an invalid index with an empty QVariant.
        QCOMPARE(s.grid->model()->data(QModelIndex()), QVariant());
    }
};

CORVINA_TEST(tst_InspectorGrid)
#include "tst_inspectorGrid.moc"

/*
 * Qt Test cases for the form designer's property inspector. Each test builds a FormPage, places
 * controls on its panel by their toolbar action names, and checks the rows the inspector grid
 * shows for the selected control. Edits go through helpers that open a row's cell, type into it,
 * pick from its list or press its button. The tests then read back the control's fields, the row
 * text, the project's IsSaved flag, and the messages and modal windows the fixture's host records.
 * Renames get the most attention: references held by other controls follow the new name, and a
 * refused name stays in the row's editor with one message per refusal.
 */
#include "DesignerFixture.h"
#include "InspectorInput.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_Anchors.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/editors/frm_MaskEditor.h"
#include "designer/inspector/uInspector.h"
#include "designer/inspector/uInspectorGrid.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QRegularExpression>

using designer::Lang;
using formats::TControlClass;

namespace {

// Table definitions written to tables.ini in pickLists. Each field's declared type decides which
// classes list it: the check box is offered active and total, the image photo, the file control
// contract, the calendar born and total, the edit name and total. No class tried there is offered
// record_count.
const QByteArray tablesFile = "[People]\r\nisdictionary=0\r\n-name=TEXT\r\n_active=BOOLEAN\r\n"
                              "_born=DATE\r\n_photo=IMAGE\r\n_contract=FILE\r\n"
                              "*record_count=1\r\n%total=1 + 1\r\n";

// Counts the paint events that reach a widget's area.
class PaintCounter : public QObject {
public:
    // The counter has no parent and installs itself as the widget's event filter, so it lives only
    // as long as the test's stack frame.
    PaintCounter(QWidget *widget, QRect area) : m_area(area) { widget->installEventFilter(this); }
    // Read through QTRY_VERIFY, which polls it while events are processed.
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only paints whose region overlaps the watched area count. A repaint of the panel alone
        // does not raise the count.
        if (event->type() == QEvent::Paint
            && static_cast<QPaintEvent *>(event)->region().intersects(m_area))
            ++count;
        // Returning false lets the widget paint as usual; the filter only observes.
        return false;
    }

private:
    // The area is in the watched widget's own coordinates, the frame a QPaintEvent region uses.
    QRect m_area;
};

} // namespace

// Qt Test runs the private slots in their declared order, and each *_data slot feeds its test one
// call per row.
class tst_Inspector : public QObject {
    Q_OBJECT
private slots:
    void rowsOfEveryClass_data();
    void rowsOfEveryClass();
    void rowValues();
    void integersAndEnter();
    void checkBoxGrayed();
    void pageControlStyleAndPosition();
    void renameControlCarriesReferences();
    void renameForm();
    void refusedNameStaysOnLeaving_data();
    void refusedNameStaysOnLeaving();
    void oneMessagePerRefusal_data();
    void oneMessagePerRefusal();
    void keysGoOnAfterTheInspector();
    void pickLists();
    void dialogsBehindButtons();
    void actionAndGridEditorsChangeOnlyWhatTheyTake();
    void structureTree();
};

// Row names in their order, then per row: P plain, L pick list, B button; "*" read-only.
void tst_Inspector::rowsOfEveryClass_data()
{
    // Toolbar action name of the control to place; empty selects the form, and "sheet" takes a
    // page of a page control.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("styles");
    // The row and style strings are space-separated, one token per inspector row, so both split
    // into lists of the same length.
    const auto add = [](const char *name, const char *button, const char *rows,
                        const char *styles) {
        QTest::newRow(name) << QString::fromLatin1(button)
                            << QString::fromLatin1(rows).split(QLatin1Char(' '))
                            << QString::fromLatin1(styles);
    };
    // The form has no toolbar button. Its Sizeable row is a read-only False/True list and Color an
    // ellipsis button.
    add("form", "", "Caption Name Color Sizeable Height Width", "P P B* L* P P");
    add("label", "tbLabel", "Caption Font Name Left Top Height Width Anchors",
        "P B* P P P P P B*");
    add("button", "tbButton",
        "Action Caption Font Icon Name Left Top Height Width TabOrder TabStop Anchors",
        "B* P B* L* P P P P P P L* B*");
    // TableName and FieldName are the only editable lists here. Every other list row is read-only,
    // with items given in advance.
    add("edit", "tbEdit",
        "TableName FieldName Color DefaultValue EditMask Filter Font ReadOnly Name Left Top "
        "Height Width TabOrder TabStop Anchors",
        "L L B* P B* L* B* L* P P P P P P L* B*");
    add("counter", "tbEditCount",
        "TableName Color Font ReadOnly Name Left Top Height Width TabOrder TabStop Anchors",
        "L B* B* L* P P P P P P L* B*");
    add("memo", "tbMemo",
        "TableName FieldName Color DefaultValue Font ReadOnly Name Left Top Height Width "
        "TabOrder TabStop Anchors",
        "L L B* P B* L* P P P P P P L* B*");
    add("combo", "tbComboBox",
        "TableName FieldName Color Font DropDownCount DefaultIndex Sort Name Left Top Height "
        "Width TabOrder TabStop Anchors",
        "L L B* B* P P L* P P P P P P L* B*");
    add("check", "tbCheckBox",
        "TableName FieldName AllowGrayed Caption Font DefaultState Name Left Top Height Width "
        "TabOrder TabStop Anchors",
        "L L L* P B* L* P P P P P P L* B*");
    add("picker", "tbDateTimePicker",
        "TableName FieldName Calendar DefaultChecked Font DateFormat DateMode Filter Format Kind "
        "Name Left Top Height Width TabOrder TabStop Anchors",
        "L L L L* B* L* L* L* P L* P P P P P P L* B*");
    add("calendar", "tbCalendar",
        "TableName FieldName Filter Name Left Top Height Width WeekNumbers TabOrder TabStop "
        "Anchors",
        "L L L* P P P P P L* P L* B*");
    add("grid", "tbStringGrid",
        "Settings DefaultRowHeight DrawingStyle Font Name Left Top Height Width TabOrder TabStop "
        "Anchors",
        "B* P L* B* P P P P P P L* B*");
    add("panel", "tbPanel", "Color Name Left Top Height Width TabOrder Anchors",
        "B* P P P P P P B*");
    add("group", "tbGroupBox", "Caption Font Name Left Top Height Width TabOrder Anchors",
        "P B* P P P P P P B*");
    add("pages", "tbPageControl",
        "Style TabPosition Font Name Left Top Height Width TabOrder TabStop Anchors",
        "L* L* B* P P P P P P L* B*");
    // A tab sheet shows only three plain rows: no font, position or anchors.
    add("sheet", "sheet", "Caption Name PageIndex", "P P P");
    add("image", "tbImage",
        "Picture Proportional Stretch Transparent Name Left Top Height Width Anchors",
        "B* L* L* L* P P P P P B*");
    add("dbimage", "tbDBImage",
        "TableName FieldName Proportional Stretch Transparent Name Left Top Height Width Anchors",
        "L L L* L* L* P P P P P B*");
    add("file", "tbDbFile",
        "TableName FieldName Color Font Name Left Top Height Width TabOrder TabStop Anchors",
        "L L B* B* P P P P P P L* B*");
}

void tst_Inspector::rowsOfEveryClass()
{
    QFETCH(QString, button);
    QFETCH(QStringList, rows);
    QFETCH(QString, styles);
    FormPage p;
    QWidget *object = p.panel;
    // Placing a page control inspects the control itself, so its second page is handed to the
    // inspector by hand.
    if (button == QLatin1String("sheet")) {
        auto *pages = p.place<TdbPageControl>("tbPageControl", QPoint(16, 16));
        object = pages->Pages().at(1);
        p.m->InspectorControl(object);
    } else if (!button.isEmpty()) {
        // place() both creates the control and makes it the inspected one, which the comparison
        // below relies on.
        object = p.place<QWidget>(button.toLatin1().constData(), QPoint(16, 16));
    } else {
        // A click on an empty spot of the panel selects the form.
        QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(300, 300));
    }
    QVERIFY(object);
    QCOMPARE(p.m->CurrentCtrlInspector.data(), object);
    // Shown twice: the rows once, nothing of another set left behind.
    p.m->InspectorControl(p.place<QWidget>("tbButton", QPoint(200, 200)));
    p.m->InspectorControl(object);
    p.m->InspectorControl(object);
    QCOMPARE(p.rowNames(), rows);

    const QStringList style = styles.split(QLatin1Char(' '));
    // The style table must match the row names token for token, or the loop below would misread
    // it.
    QCOMPARE(style.size(), rows.size());
    // Fixed pick lists by row name. Filter is left out because its items depend on the class.
    static const QHash<QString, QStringList> items{
        {"Sizeable", {"False", "True"}},
        {"Icon",
         {"none", "New", "Edit", "Delete", "OK", "Cancel", "Search", "Printer", "Report", "Save",
          "Exit", "Excel", "Database"}},
        {"DefaultState", {"False", "True", "Grayed"}},
        {"DateFormat", {"Short", "Long"}},
        {"DateMode", {"ComboBox", "UpDown"}},
        {"Kind", {"Date", "Time"}},
        {"DrawingStyle", {"Themed", "Gradient", "Classic"}},
        {"Style", {"Tabs", "FlatButtons", "Buttons"}},
        {"TabPosition", {"Top", "Right", "Left", "Bottom"}},
    };
    // Only the edit's filter offers "%s%", as the second item.
    const QStringList filter = button == QLatin1String("tbEdit")
                                   ? QStringList{"=", "%s%", ">", ">=", "<", "<="}
                                   : QStringList{"=", ">", ">=", "<", "<="};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TInspectorRow &row = p.grid->Row(int(i));
        const QString expected = style.at(i);
        // The first letter of the token picks the edit style. For example, "B*" gives esEllipsis
        // and "L*" gives esPickList.
        const TEditStyle editStyle = expected.startsWith(QLatin1Char('P')) ? TEditStyle::esSimple
                                     : expected.startsWith(QLatin1Char('L'))
                                         ? TEditStyle::esPickList
                                         : TEditStyle::esEllipsis;
        QVERIFY2(row.EditStyle == editStyle, qPrintable(row.Name));
        // The trailing asterisk alone marks a read-only row, whatever its style.
        QVERIFY2(row.ReadOnly == expected.endsWith(QLatin1Char('*')), qPrintable(row.Name));
        QStringList fixed;
        // Filter is checked first because it is also a read-only list row and would otherwise fall
        // to the False/True default.
        if (row.Name == QLatin1String("Filter"))
            fixed = filter;
        else if (items.contains(row.Name))
            fixed = items.value(row.Name);
        else if (editStyle == TEditStyle::esPickList && row.ReadOnly)
            fixed = QStringList{"False", "True"};
        QCOMPARE(row.PickList, fixed);
    }
}

void tst_Inspector::rowValues()
{
    FormPage p;
    // The form: a marker whatever its colour.
    p.m->InspectorControl(p.panel);
    // The colour row shows a fixed marker rather than a colour value.
    QCOMPARE(p.grid->Value("Color"), QStringLiteral("[Settings]"));
    QCOMPARE(p.grid->Value("Name"), p.panel->objectName());
    // The design window is not the form: no rows.
    p.m->InspectorControl(p.form);
    QCOMPARE(p.grid->RowCount(), 0);

    auto *button = p.place<TdbButton>("tbButton", QPoint(16, 16));
    QCOMPARE(p.grid->Value("Action"), QStringLiteral("[No action]"));
    // Fields set directly on the control reach the rows only when the control is inspected again.
    button->dbActionType = formats::TActionDbType::adbNewRecord;
    p.m->InspectorControl(button);
    QCOMPARE(p.grid->Value("Action"), QStringLiteral("[NEW RECORD]"));
    QCOMPARE(p.grid->Value("Icon"), QStringLiteral("none"));

    // Anchors: the sides in the order left, top, right, bottom.
    const QList<std::pair<formats::TAnchors, QString>> anchors{
        {{true, true, false, false}, "[Left,Top]"},
        {{false, false, false, false}, "[]"},
        {{true, true, true, true}, "[Left,Top,Right,Bottom]"},
        {{false, true, false, true}, "[Top,Bottom]"}};
    // Each anchor set is written to the button and the button re-inspected before the row text is
    // compared. All four false gives "[]".
    for (const auto &[sides, text] : anchors) {
        button->dbAnchors = sides;
        p.m->InspectorControl(button);
        QCOMPARE(p.grid->Value("Anchors"), text);
    }

    // A grayed default shows as such whether or not grayed is allowed.
    auto *check = p.place<TdbCheckBox>("tbCheckBox", QPoint(16, 64));
    // Grayed is set while AllowGrayed is off, a combination the inspector shows as it is without
    // correcting either field.
    check->dbDefaultState = formats::TCheckBoxState::cbGrayed;
    check->setAllowGrayed(false);
    p.m->InspectorControl(check);
    QCOMPARE(p.grid->Value("DefaultState"), QStringLiteral("Grayed"));
    QCOMPARE(p.grid->Value("AllowGrayed"), QStringLiteral("False"));
    QCOMPARE(p.grid->Value("Font"), QStringLiteral("[Settings]"));

    // The picker's default follows its check box on the surface.
    auto *picker = p.place<TdbDateTimePicker>("tbDateTimePicker", QPoint(16, 120));
    // The stored default and the surface check box disagree here. Inspecting reads the surface box
    // and writes it back into dbDefaultChecked.
    picker->dbDefaultChecked = true;
    picker->checkBox()->setChecked(false);
    p.m->InspectorControl(picker);
    QCOMPARE(p.grid->Value("DefaultChecked"), QStringLiteral("False"));
    QVERIFY(!picker->dbDefaultChecked);
    QCOMPARE(p.grid->Value("DateFormat"), QStringLiteral("Short"));
    QCOMPARE(p.grid->Value("Kind"), QStringLiteral("Date"));

    // The grid is the fourth control placed on this panel, after the button, check box and picker,
    // and its TabOrder row reads 3.
    auto *grid = p.place<TdbStringGrid>("tbStringGrid", QPoint(16, 200));
    QVERIFY(grid);
    QCOMPARE(p.grid->Value("DrawingStyle"), QStringLiteral("Gradient"));
    QCOMPARE(p.grid->Value("TabOrder"), QStringLiteral("3"));
}

void tst_Inspector::integersAndEnter()
{
    FormPage p;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(40, 40));
    const QPoint before = edit->pos();
    // Text that is not an integer is dropped. The position stays and the row returns to the old x.
    typeInto(p.grid, "Left", "abc");
    QCOMPARE(edit->pos(), before);
    QCOMPARE(p.grid->Value("Left"), QString::number(before.x()));
    // Negative coordinates are accepted, placing the edit partly off the panel.
    typeInto(p.grid, "Left", "-5");
    QCOMPARE(edit->x(), -5);

    // Enter applies and the row stays the current one.
    ProjectInfo.IsSaved = true;
    typeInto(p.grid, "Width", "150", Qt::Key_Return);
    QCOMPARE(edit->width(), 150);
    // After Enter the grid keeps Width current instead of moving to the next row.
    QCOMPARE(p.grid->CurrentRowName(), QStringLiteral("Width"));
    QVERIFY(!ProjectInfo.IsSaved);
    // The handles follow the control.
    QCOMPARE(DesignGrabHandle->ControlForWork(), edit);

    // The default value also shows as the edit's text on the surface.
    typeInto(p.grid, "DefaultValue", "hello", Qt::Key_Return);
    QCOMPARE(edit->dbDefaultValue, QStringLiteral("hello"));
    QCOMPARE(edit->text(), QStringLiteral("hello"));
    // Save takes what is typed but not yet applied.
    QLineEdit *top = lineOf(openCell(p.grid, "Top"));
    QVERIFY(top);
    top->selectAll();
    QTest::keyClicks(top, "72");
    p.m->mniSave->trigger();
    QCOMPARE(edit->y(), 72);

    // "%s%" exists only in the edit's filter list, as rowsOfEveryClass expects.
    chooseItem(p.grid, "Filter", "%s%");
    QCOMPARE(edit->dbFilter, QStringLiteral("%s%"));
    chooseItem(p.grid, "ReadOnly", "True");
    QVERIFY(edit->ReadOnly);
    // A read-only list row takes no typing.
    QLineEdit *line = lineOf(openCell(p.grid, "ReadOnly"));
    // Either the row opens no line edit at all or the one it opens refuses typing; both pass.
    QVERIFY(!line || line->isReadOnly());
}

void tst_Inspector::checkBoxGrayed()
{
    FormPage p;
    auto *check = p.place<TdbCheckBox>("tbCheckBox", QPoint(16, 16));
    // Choosing Grayed as the default turns AllowGrayed on and shows the box partly checked.
    chooseItem(p.grid, "DefaultState", "Grayed");
    QCOMPARE(check->dbDefaultState, formats::TCheckBoxState::cbGrayed);
    QVERIFY(check->AllowGrayed());
    QCOMPARE(check->checkState(), Qt::PartiallyChecked);
    QCOMPARE(p.grid->Value("AllowGrayed"), QStringLiteral("True"));
    // Going back to False unchecks the box but leaves AllowGrayed on.
    chooseItem(p.grid, "DefaultState", "False");
    QCOMPARE(check->dbDefaultState, formats::TCheckBoxState::cbUnchecked);
    QVERIFY(check->AllowGrayed());
    QCOMPARE(check->checkState(), Qt::Unchecked);
}

void tst_Inspector::pageControlStyleAndPosition()
{
    FormPage p;
    auto *pages = p.place<TdbPageControl>("tbPageControl", QPoint(16, 16));
    chooseItem(p.grid, "TabPosition", "Bottom");
    openCell(p.grid, "Name"); // leaves the row: a list row that is not immediate applies so
    QCOMPARE(pages->StoredTabPosition(), formats::TTabPosition::tpBottom);

    ProjectInfo.IsSaved = true;
    // With the tabs now at the bottom, the Buttons style is refused when the row is left.
    chooseItem(p.grid, "Style", "Buttons");
    openCell(p.grid, "Name");
    // Exactly one message, with the Error caption. The style stays Tabs and the row shows it
    // again.
    QCOMPARE(p.f.host.messageTexts(), QStringList{Lang.Style_does_not_support_this_position_of_buttons});
    QCOMPARE(p.f.host.messages.last().caption, Lang.Error);
    QCOMPARE(pages->Style, formats::TTabStyle::tsTabs);
    QCOMPARE(p.grid->Value("Style"), QStringLiteral("Tabs"));

    // With the position back at Top the same style passes, and no second message appears.
    chooseItem(p.grid, "TabPosition", "Top");
    openCell(p.grid, "Name");
    chooseItem(p.grid, "Style", "Buttons");
    openCell(p.grid, "Name");
    QCOMPARE(pages->Style, formats::TTabStyle::tsButtons);
    QCOMPARE(p.f.host.messages.size(), 1);
}

void tst_Inspector::renameControlCarriesReferences()
{
    FormPage p;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    auto *memo = p.place<TdbMemo>("tbMemo", QPoint(16, 64));
    auto *calendar = p.place<TdbMonthCalendar>("tbCalendar", QPoint(240, 16));
    auto *picker = p.place<TdbDateTimePicker>("tbDateTimePicker", QPoint(16, 200));
    auto *button = p.place<TdbButton>("tbButton", QPoint(16, 260));
    // The first edit placed on a form is named Edit1, the name the references below are written
    // against.
    QCOMPARE(edit->objectName(), QStringLiteral("Edit1"));
    // The references are written in other letter cases. The rename matches them regardless of case
    // and writes the new name as typed.
    button->dbListControls = QStringLiteral("edit1,Memo1");
    button->dbResultControl = QStringLiteral("EDIT1");
    picker->dbCalendarControl = QStringLiteral("monthcalendar1");
    // A button on another form keeps its reference to this form's control.
    p.m->CreateNewForm(QStringLiteral("Other"));
    auto *other = qobject_cast<TdbButton *>(
        CreateDesignControl(TControlClass::TdbButton, *p.m->GetActiveDesignForm(),
                            p.m->GetActiveDesignPanelForm()));
    other->dbListControls = QStringLiteral("Edit1");
    QTabBar *bar = p.m->PageControl->tabBar();
    // The first form sits at tab 1, the new one after it, so this click returns to the first form.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());

    p.press(edit);
    typeInto(p.grid, "Name", "Edit2");
    QCOMPARE(edit->objectName(), QStringLiteral("Edit2"));
    // Only the matching entry in the comma-separated list changes; Memo1 stays.
    QCOMPARE(button->dbListControls, QStringLiteral("Edit2,Memo1"));
    QCOMPARE(button->dbResultControl, QStringLiteral("Edit2"));
    QCOMPARE(other->dbListControls, QStringLiteral("Edit1"));
    // The tree shows the new name at once.
    QVERIFY(!p.m->treeControls->findItems("Edit2", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());

    p.press(calendar);
    typeInto(p.grid, "Name", "Cal");
    // The picker's calendar reference follows the calendar's rename as well.
    QCOMPARE(picker->dbCalendarControl, QStringLiteral("Cal"));

    // A name another control bears, or no identifier, is refused with the class library's
    // message; nothing changes and the row shows the name kept.
    p.press(memo);
    // The duplicate check ignores case: "edit2" clashes with Edit2. A name starting with a digit
    // is refused as no identifier.
    typeInto(p.grid, "Name", "edit2");
    typeInto(p.grid, "Name", "1memo");
    QCOMPARE(p.f.host.messageTexts(),
             (QStringList{"A component named edit2 already exists.",
                          "''1memo'' is not a valid component name."}));
    QCOMPARE(memo->objectName(), QStringLiteral("Memo1"));
    QCOMPARE(p.grid->Value("Name"), QStringLiteral("Memo1"));
    // A refused rename leaves references untouched as well.
    QCOMPARE(button->dbListControls, QStringLiteral("Edit2,Memo1"));
    // The refused text waits in the row until it is mended or given up.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // A caption that is the name follows it, as the class library does.
    p.press(button);
    // The button's caption matched its old name, so it takes the new name too.
    typeInto(p.grid, "Name", "bOK");
    QCOMPARE(button->text(), QStringLiteral("bOK"));
}

void tst_Inspector::renameForm()
{
    FormPage p;
    const QString first = p.panel->objectName();
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    auto *here = p.place<TdbButton>("tbButton", QPoint(16, 64));
    // The two buttons name the form in upper and lower case, one on each form. The form rename
    // updates both.
    here->dbFormName = first.toUpper();
    p.m->CreateNewForm(QStringLiteral("Second"));
    auto *there = qobject_cast<TdbButton *>(
        CreateDesignControl(TControlClass::TdbButton, *p.m->GetActiveDesignForm(),
                            p.m->GetActiveDesignPanelForm()));
    there->dbFormName = first.toLower();
    QTabBar *bar = p.m->PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());

    // Clicking the panel's empty area makes the form the inspected object before its Name row is
    // typed into.
    QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(400, 400));
    QCOMPARE(p.m->CurrentCtrlInspector.data(), p.panel);
    typeInto(p.grid, "Name", "Customers");
    QCOMPARE(p.panel->objectName(), QStringLiteral("Customers"));
    // The design window, the panel, the page tab, both buttons and the tree's root all take the
    // new name.
    QCOMPARE(p.form->objectName(), QStringLiteral("Customers"));
    QCOMPARE(p.m->PageControl->tabText(1), QStringLiteral("Customers"));
    QCOMPARE(here->dbFormName, QStringLiteral("Customers"));
    QCOMPARE(there->dbFormName, QStringLiteral("Customers"));
    QCOMPARE(p.m->treeControls->topLevelItem(0)->text(0), QStringLiteral("Customers"));

    // A name a control of the form bears, or another form's, is refused before anything is
    // renamed: window, tab and panel keep one name.
    typeInto(p.grid, "Name", edit->objectName().toLower());
    typeInto(p.grid, "Name", "second");
    // A form is stored under its name: an empty one is refused too.
    QLineEdit *name = lineOf(openCell(p.grid, "Name"));
    QVERIFY(name);
    name->clear();
    QTest::keyClick(name, Qt::Key_Return);
    // Three refusals give three messages: the clash with a control, the clash with a form and the
    // empty name.
    QCOMPARE(p.f.host.messages.size(), 3);
    for (const QString &name : {p.panel->objectName(), p.form->objectName(),
                                p.m->PageControl->tabText(1), p.grid->Value("Name")})
        QCOMPARE(name, QStringLiteral("Customers"));
    // Refused on Enter, what was typed stays in the editor, to be mended; Esc gives it up.
    typeInto(p.grid, "Name", "second", Qt::Key_Return);
    QCOMPARE(p.f.host.messages.size(), 4);
    QLineEdit *kept = lineOf(QApplication::focusWidget());
    QVERIFY(kept);
    QCOMPARE(kept->text(), QStringLiteral("second"));
    QCOMPARE(kept->selectedText(), QStringLiteral("second"));
    QCOMPARE(p.grid->Value("Name"), QStringLiteral("Customers"));
    // After Esc, the committed value shown is still the last accepted name.
    QTest::keyClick(kept, Qt::Key_Escape);
    QCOMPARE(p.grid->Value("Name"), QStringLiteral("Customers"));

    // Caption and size go to the design window too.
    // The caption strip above the panel is painted again with the new caption.
    QCoreApplication::processEvents();
    // The watched strip spans the form's width and runs from its top down by the distance between
    // the form's and the panel's y.
    PaintCounter captionPaints(p.form, QRect(0, 0, p.form->width(), p.panel->y() - p.form->y()));
    typeInto(p.grid, "Caption", "Our customers");
    QCOMPARE(p.form->windowTitle(), QStringLiteral("Our customers"));
    QTRY_VERIFY(captionPaints.count > 0);
    // A form width sets the design window's client width and the panel's width alike.
    typeInto(p.grid, "Width", "320", Qt::Key_Return);
    QCOMPARE(p.form->ClientSize().width(), 320);
    QCOMPARE(p.panel->width(), 320);
    chooseItem(p.grid, "Sizeable", "True");
    QVERIFY(p.panel->Sizeable);
}

// How the user leaves the Name row after typing into it.
enum class Leave { Key, RowClick, SurfaceClick };

void tst_Inspector::refusedNameStaysOnLeaving_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<int>("key");
    // The key column only matters for Leave::Key rows; the click rows carry 0.
    QTest::newRow("Enter") << Leave::Key << int(Qt::Key_Return);
    QTest::newRow("Down") << Leave::Key << int(Qt::Key_Down);
    QTest::newRow("Up") << Leave::Key << int(Qt::Key_Up);
    QTest::newRow("Tab") << Leave::Key << int(Qt::Key_Tab);
    QTest::newRow("click on another row") << Leave::RowClick << 0;
    QTest::newRow("click on the surface") << Leave::SurfaceClick << 0;
}

// A message box's stand-in for the platform seam: a window that takes the keyboard while it is
// shown. The main window gets the keyboard back at once, or later, as a window manager gives it
// back only after the box is gone.
namespace {
enum class GiveBack { AtOnce, Later };
// Returned as the host's message handler, so each message shown moves window activation away from
// the main window and back.
std::function<void(const platform::MessageRequest &)> boxTakingTheKeyboard(QWidget *main,
                                                                          GiveBack giveBack)
{
    return [main, giveBack](const platform::MessageRequest &) {
        QLineEdit box;
        box.show();
        box.activateWindow();
        // A QVERIFY failure here returns from the handler only. The test function goes on and
        // fails later.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.close();
        if (giveBack == GiveBack::Later) {
            // The timer is parented to the main window, so it is dropped if the window goes before
            // the 20 ms pass.
            QTimer::singleShot(20, main, [main] { main->activateWindow(); });
            return;
        }
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
    };
}
} // namespace

void tst_Inspector::refusedNameStaysOnLeaving()
{
    QFETCH(Leave, leave);
    QFETCH(int, key);
    FormPage p;
    p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 64));
    // Two edits are placed so the second, Edit2, can be renamed to the first's name.
    QCOMPARE(edit->objectName(), QStringLiteral("Edit2"));
    p.f.host.onMessage = boxTakingTheKeyboard(p.m, GiveBack::AtOnce);
    // Each call opens the Name editor, replaces its whole text, leaves the row in the way the data
    // row chose, then lets queued events run.
    const auto typeAndLeave = [&](const char *text) {
        QLineEdit *line = lineOf(openCell(p.grid, "Name"));
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, text);
        if (leave == Leave::Key) {
            QTest::keyClick(line, Qt::Key(key));
        } else if (leave == Leave::RowClick) {
            // Column 1 holds the values, so the click lands on the Left row's value cell rather
            // than its name.
            const QModelIndex other = p.grid->model()->index(p.grid->FindRow("Left"), 1);
            QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {},
                              p.grid->visualRect(other).center());
        } else {
            QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(400, 400));
        }
        QCoreApplication::processEvents();
    };

    // Refused: the message once, and the row's editor keeps the keyboard with what was typed,
    // selected, to be mended; the click that left does nothing.
    typeAndLeave("edit1");
    QCOMPARE(p.f.host.messageTexts(), QStringList{"A component named edit1 already exists."});
    // The widget with the keyboard must be a line edit inside the grid, the kept Name editor, not
    // the surface.
    QLineEdit *kept = lineOf(QApplication::focusWidget());
    QVERIFY(kept);
    QVERIFY(p.grid->isAncestorOf(kept));
    QCOMPARE(kept->text(), QStringLiteral("edit1"));
    QCOMPARE(kept->selectedText(), QStringLiteral("edit1"));
    QCOMPARE(p.grid->CurrentRowName(), QStringLiteral("Name"));
    // The Name row stays both current and selected, so the click on Left was undone.
    QVERIFY(p.grid->selectionModel()->isRowSelected(p.grid->FindRow("Name"), {}));
    QCOMPARE(p.grid->Value("Name"), QStringLiteral("Edit2"));
    QCOMPARE(edit->objectName(), QStringLiteral("Edit2"));
    // A surface click after a refusal does not select the form either.
    QCOMPARE(p.m->CurrentCtrlInspector.data(), edit);
    // The keys are the inspector's, not the surface's.
    QVERIFY(!p.m->isDesignerFocused);
    // Restated after the focus checks, so that nothing done while checking raised a second
    // message.
    QCOMPARE(p.f.host.messages.size(), 1);

    // Esc gives the old name back.
    QTest::keyClick(kept, Qt::Key_Escape);
    // Esc puts the committed name back into the same editor widget, still open.
    QCOMPARE(kept->text(), QStringLiteral("Edit2"));
    QCOMPARE(p.f.host.messages.size(), 1);

    // A name that passes is taken as before, the same way out.
    typeAndLeave("Edit3");
    QCOMPARE(edit->objectName(), QStringLiteral("Edit3"));
    QCOMPARE(p.f.host.messages.size(), 1);
    // This time the click on the surface selects the form.
    if (leave == Leave::SurfaceClick)
        QCOMPARE(p.m->CurrentCtrlInspector.data(), p.panel);
}

// Where the keyboard goes after a refused name was kept in its row.
enum class Away { FormClick, ControlClick, OtherWindow, Closing };

void tst_Inspector::oneMessagePerRefusal_data()
{
    QTest::addColumn<Away>("away");
    QTest::newRow("click on the form") << Away::FormClick;
    QTest::newRow("click on the control") << Away::ControlClick;
    QTest::newRow("another window") << Away::OtherWindow;
    QTest::newRow("closing") << Away::Closing;
}

void tst_Inspector::oneMessagePerRefusal()
{
    QFETCH(Away, away);
    // Any warning matching "commitData" fails the test, so an editor committed again after it was
    // given up shows up here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData")));
    FormPage p;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    ProjectInfo.IsSaved = true;
    // With GiveBack::Later, the main window is reactivated 20 ms after each message, as some
    // window managers do.
    p.f.host.onMessage = boxTakingTheKeyboard(p.m, GiveBack::Later);
    // The component name is wrapped in doubled single quotes inside the message text.
    const QString refusal = QStringLiteral("''my edit'' is not a valid component name.");
    const auto refusals = [&] { return p.f.host.messageTexts().count(refusal); };

    QLineEdit *line = lineOf(openCell(p.grid, "Name"));
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, "my edit");
    QTest::keyClick(line, Qt::Key_Return);
    // Reactivation is awaited, then 50 ms more, so that a second message set off by the returning
    // focus would already be counted.
    QTRY_VERIFY(p.m->isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(refusals(), 1);
    // What was typed stays in the row's editor, with the keyboard, to be mended.
    QLineEdit *kept = lineOf(QApplication::focusWidget());
    QVERIFY(kept && p.grid->isAncestorOf(kept));
    QCOMPARE(kept->text(), QStringLiteral("my edit"));
    QCOMPARE(edit->objectName(), QStringLiteral("Edit1"));
    // A refused name is no change, so the project stays saved.
    QVERIFY(ProjectInfo.IsSaved);
    // Enter asks again, and is told once again.
    QTest::keyClick(kept, Qt::Key_Return);
    QTRY_VERIFY(p.m->isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(refusals(), 2);
    // The same editor widget keeps the keyboard after the second refusal; it was not rebuilt.
    QCOMPARE(lineOf(QApplication::focusWidget()), kept);
    QCOMPARE(kept->text(), QStringLiteral("my edit"));

    // Going elsewhere without mending it gives it up: no further message.
    QWidget other;
    // Each way out must give up the kept text without committing it again, so the count stays at
    // two below.
    switch (away) {
    case Away::FormClick:
        QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(400, 400));
        QCOMPARE(p.m->CurrentCtrlInspector.data(), p.panel);
        break;
    case Away::ControlClick:
        p.press(edit);
        QCOMPARE(p.grid->Value("Name"), QStringLiteral("Edit1"));
        break;
    case Away::OtherWindow:
        // Activating a separate window and then returning moves window focus twice without
        // touching the grid.
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        p.m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.m));
        break;
    case Away::Closing:
        // Nothing was changed, so nothing is asked either.
        p.m->close();
        QVERIFY(!p.m->isVisible());
        break;
    }
    QTest::qWait(50);
    QCOMPARE(refusals(), 2);
    QCOMPARE(p.f.host.messages.size(), 2);
    QCOMPARE(edit->objectName(), QStringLiteral("Edit1"));
}

// The keyboard that leaves the inspector keeps its keys wherever it goes; F12 takes it, and
// what is pasted, to the form that is shown.
void tst_Inspector::keysGoOnAfterTheInspector()
{
    FormPage p;
    TfrmMain &m = *p.m;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    // The window must be active, or the focus and key checks below would not be delivered as
    // typed.
    QVERIFY(QTest::qWaitForWindowActive(p.m));
    QTabBar *tabs = m.PageControl->tabBar();
    // An open Name editor puts the keyboard in the inspector, so the designer is not focused.
    QVERIFY(lineOf(openCell(p.grid, "Name")));
    QVERIFY(!m.isDesignerFocused);
    // Focus moving from the inspector to the page tabs still leaves the designer unfocused, and
    // Left switches to tab 0.
    tabs->setFocus(Qt::TabFocusReason);
    QVERIFY(!m.isDesignerFocused);
    QTest::keyClick(tabs, Qt::Key_Left);
    QCOMPARE(m.PageControl->currentIndex(), 0);

    // Back on the first form, the control is selected again and its Name editor reopened before
    // the toolbar is reached by keyboard.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    p.press(edit);
    QVERIFY(lineOf(openCell(p.grid, "Name")));
    QAction *chosen = m.ToolBarControls->findChild<QAction *>(QStringLiteral("tbButton"));
    QWidget *button = m.ToolBarControls->widgetForAction(chosen);
    button->setFocus(Qt::TabFocusReason);
    // Space on the focused toolbar button checks its action. The cursor action then unchecks it,
    // so no control is placed later.
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(chosen->isChecked());
    m.ToolBarControls->findChild<QAction *>(QStringLiteral("tbCursor"))->trigger();

    // The copy goes onto the form F12 went to, not the form of the control copied.
    p.press(edit);
    // Ctrl+C copies the selected edit from the first form's panel.
    QTest::keyClick(p.panel, Qt::Key_C, Qt::ControlModifier);
    // The new form becomes tab 2 and is shown before F11 and F12 move the keyboard on.
    TPanelForm *orders = m.CreateNewForm(QStringLiteral("Orders"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    // F12 gives the shown form the keyboard and makes it the paste target, whichever form the copy
    // came from.
    QCOMPARE(QApplication::focusWidget(), orders);
    QCOMPARE(PasteTarget.data(), orders);
    QTest::keyClick(orders, Qt::Key_V, Qt::ControlModifier);
    // Orders has no Edit1 yet, so the pasted edit keeps that name; the first panel still holds one
    // edit.
    QVERIFY(orders->findChild<TdbEdit *>(QStringLiteral("Edit1")));
    QCOMPARE(p.panel->findChildren<TdbEdit *>().size(), 1);
}

void tst_Inspector::pickLists()
{
    FormPage p;
    writeBytes(p.f.path("tables.ini"), tablesFile);
    // Loading the file gives the designer one table, People, the only one TableName will offer.
    LoadTablesIni(p.f.path("tables.ini"), p.m->TableEditor(), p.m);
    QCOMPARE(p.m->GetListDBTables(), QStringLiteral("People"));

    auto *check = p.place<TdbCheckBox>("tbCheckBox", QPoint(16, 16));
    // No table yet: the field list asks for one.
    ProjectInfo.IsSaved = true;
    openList(p.grid, "FieldName");
    QCOMPARE(p.f.host.messageTexts(), QStringList{Lang.First_you_need_to_select_value_in_TableName});
    QVERIFY(ProjectInfo.IsSaved);

    // A list opened and closed again changes nothing.
    QCOMPARE(openList(p.grid, "TableName"), QStringList{"People"});
    QVERIFY(ProjectInfo.IsSaved);
    chooseItem(p.grid, "TableName", "People");
    QVERIFY(!ProjectInfo.IsSaved);
    QCOMPARE(check->dbTable, QStringLiteral("People"));
    QCOMPARE(openList(p.grid, "FieldName"), (QStringList{"active", "total"}));
    chooseItem(p.grid, "FieldName", "active");
    QCOMPARE(check->dbField, QStringLiteral("active"));

    const QList<std::pair<const char *, QStringList>> byClass{
        {"tbDBImage", {"photo"}},
        {"tbDbFile", {"contract"}},
        {"tbCalendar", {"born", "total"}},
        {"tbEdit", {"name", "total"}},
    };
    // y grows by 40 before each placement, so the controls land at 100, 140, 180 and 220.
    int y = 60;
    for (const auto &[button, fields] : byClass) {
        QWidget *control = p.place<QWidget>(button, QPoint(16, y += 40));
        QVERIFY(control);
        // Each new control starts without a table, so its TableName is chosen before its field
        // list is read.
        chooseItem(p.grid, "TableName", "People");
        QCOMPARE(openList(p.grid, "FieldName"), fields);
    }
    // A counter edit has no field row at all.
    p.place<TdbEditCount>("tbEditCount", QPoint(300, 16));
    // FindRow returns -1 for a row the inspected class lacks.
    QCOMPARE(p.grid->FindRow("FieldName"), -1);

    // The calendar row offers the form's calendars and pickers.
    auto *picker = p.place<TdbDateTimePicker>("tbDateTimePicker", QPoint(300, 300));
    // The calendar placed in the loop above is named MonthCalendar1. The picker also lists its own
    // name.
    const QStringList calendars = openList(p.grid, "Calendar");
    QVERIFY(calendars.contains("MonthCalendar1"));
    QVERIFY(calendars.contains(picker->objectName()));
    chooseItem(p.grid, "Calendar", "MonthCalendar1");
    QCOMPARE(picker->dbCalendarControl, QStringLiteral("MonthCalendar1"));
    chooseItem(p.grid, "DateMode", "UpDown");
    QCOMPARE(picker->DateMode(), TDTDateMode::dmUpDown);
    chooseItem(p.grid, "Kind", "Time");
    QCOMPARE(picker->Kind(), formats::TDateTimeKind::dtkTime);
}

void tst_Inspector::dialogsBehindButtons()
{
    FormPage p;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));

    // The colour answer is queued before the press. The control stores it with blue in the high
    // byte: 0x56 << 16 | 0x34 << 8 | 0x12 gives 0x563412.
    p.f.host.colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    pressEditButton(p.grid, "Color");
    QCOMPARE(edit->Color, 0x563412);
    p.f.host.fontAnswers.push_back(QFont(QStringLiteral("DejaVu Sans"), 15));
    pressEditButton(p.grid, "Font");
    QCOMPARE(edit->font().pointSize(), 15);
    // A cancelled dialog keeps what there was, and is no change to ask about on Close.
    ProjectInfo.IsSaved = true;
    pressEditButton(p.grid, "Color");
    QCOMPARE(edit->Color, 0x563412);
    pressEditButton(p.grid, "Font");
    QVERIFY(ProjectInfo.IsSaved);

    // Anchors: the dialog's result, however it closed, becomes the sides and the row.
    p.f.host.onModal = [](QDialog &dialog) -> std::optional<int> {
        auto *anchors = qobject_cast<TfrmAnchors *>(&dialog);
        if (!anchors)
            return QDialog::Rejected;
        return 1212;
    };
    pressEditButton(p.grid, "Anchors");
    QCOMPARE(edit->dbAnchors, (formats::TAnchors{false, true, false, true}));
    QCOMPARE(p.grid->Value("Anchors"), QStringLiteral("[Top,Bottom]"));

    // The mask: taken on OK only.
    edit->dbEditMask = QStringLiteral("000;1;_");
    p.m->InspectorControl(edit);
    QString shown;
    // The hook records the mask the editor opened with, types another and rejects, so only the
    // first may be kept.
    p.f.host.onModal = [&](QDialog &dialog) -> std::optional<int> {
        auto *mask = qobject_cast<TfrmMaskEditor *>(&dialog);
        shown = mask->edInputMask->text();
        mask->edInputMask->setText(QStringLiteral("!99999;0;_"));
        return QDialog::Rejected;
    };
    pressEditButton(p.grid, "EditMask");
    QCOMPARE(shown, QStringLiteral("000;1;_"));
    QCOMPARE(edit->dbEditMask, QStringLiteral("000;1;_"));
    p.f.host.onModal = [](QDialog &dialog) -> std::optional<int> {
        qobject_cast<TfrmMaskEditor *>(&dialog)->edInputMask->setText(
            QStringLiteral("!99999;0;_"));
        return QDialog::Accepted;
    };
    pressEditButton(p.grid, "EditMask");
    QCOMPARE(edit->dbEditMask, QStringLiteral("!99999;0;_"));
    QCOMPARE(p.grid->Value("EditMask"), QStringLiteral("!99999;0;_"));

    // A picture inside the project folder is kept relative to it, one outside in full.
    QDir().mkpath(p.f.path("Project/pictures"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(p.f.path("Project/pictures/logo.png")));
    QVERIFY(picture.save(p.f.path("outside.png")));
    // The project path ends in a slash, against which the chosen picture's path is cut to a
    // relative one.
    ProjectInfo.Path = p.f.path("Project/");
    auto *image = p.place<TdbImage>("tbImage", QPoint(300, 16));
    // Transparency is switched on first; choosing a picture turns it off again.
    image->setTransparent(true);
    p.f.host.fileAnswers.push_back(p.f.path("Project/pictures/logo.png"));
    pressEditButton(p.grid, "Picture");
    QCOMPARE(image->dbFileName, QStringLiteral("pictures/logo.png"));
    QVERIFY(!image->Transparent());
    QCOMPARE(p.grid->Value("Picture"), QStringLiteral("pictures/logo.png"));
    // The host records each file dialog's filter, and the picture dialog offers PNG files.
    QVERIFY(p.f.host.fileDialogs.last().filter.contains("*.png"));
    p.f.host.fileAnswers.push_back(p.f.path("outside.png"));
    pressEditButton(p.grid, "Picture");
    QCOMPARE(image->dbFileName, p.f.path("outside.png"));
    // ProjectInfo is reached without the fixture, so the path is cleared before the test ends.
    ProjectInfo.Path.clear();
}

// The editors behind a button's Action row and a grid's Settings row, closed by Esc, leave the
// project saved, so that Close asks nothing; an action taken by OK is a change.
void tst_Inspector::actionAndGridEditorsChangeOnlyWhatTheyTake()
{
    FormPage p;
    // Esc goes to the dialog's focused child if it has one, otherwise to the dialog itself.
    const auto pressEsc = [](QDialog *dialog) {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    };
    auto *button = p.place<TdbButton>("tbButton", QPoint(16, 16));
    ProjectInfo.IsSaved = true;
    // The handler runs when the next action editor is shown modally; the host counts modal windows
    // by object name.
    whenModal<TfrmButtonAction>(pressEsc);
    pressEditButton(p.grid, "Action");
    QCOMPARE(p.f.host.modalWindows.count(QStringLiteral("frmButtonAction")), 1);
    QVERIFY(ProjectInfo.IsSaved);

    whenModal<TfrmButtonAction>([](TfrmButtonAction *d) {
        // Choosing close-form by its enum value in the combo and confirming with OK stores that
        // action and marks the project changed.
        d->cbButtonAction->setCurrentIndex(int(formats::TActionDbType::adbCloseForm));
        QTest::mouseClick(d->bOkCloseForm, Qt::LeftButton);
    });
    pressEditButton(p.grid, "Action");
    QCOMPARE(button->dbActionType, formats::TActionDbType::adbCloseForm);
    QVERIFY(!ProjectInfo.IsSaved);

    // A button that has an action keeps it, unchanged, when its editor is left by Esc.
    ProjectInfo.IsSaved = true;
    whenModal<TfrmButtonAction>(pressEsc);
    pressEditButton(p.grid, "Action");
    QCOMPARE(button->dbActionType, formats::TActionDbType::adbCloseForm);
    QVERIFY(ProjectInfo.IsSaved);

    // The grid is placed and then inspected, so its Settings row opens the query editor.
    p.place<TdbStringGrid>("tbStringGrid", QPoint(16, 200));
    ProjectInfo.IsSaved = true;
    whenModal<TfrmGridAutoQuery>(pressEsc);
    pressEditButton(p.grid, "Settings");
    QCOMPARE(p.f.host.modalWindows.count(QStringLiteral("frmGridAutoQuery")), 1);
    QVERIFY(ProjectInfo.IsSaved);
}

void tst_Inspector::structureTree()
{
    FormPage p;
    auto *group = p.place<TdbGroupBox>("tbGroupBox", QPoint(16, 16));
    // The label is placed inside the group box and the edit on the page control's first sheet,
    // giving a tree three levels deep.
    auto *inside = p.place<TdbLabel>("tbLabel", QPoint(16, 24), group);
    auto *pages = p.place<TdbPageControl>("tbPageControl", QPoint(240, 16));
    auto *onPage = p.place<TdbEdit>("tbEdit", QPoint(8, 8), pages->Pages().at(0));
    QVERIFY(inside && onPage);
    p.press(onPage);
    // After the press the grab handles exist. The tree below must still list only the form's
    // controls.
    QVERIFY(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop));

    QTreeWidget *tree = p.m->treeControls;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), p.panel->objectName());
    // The root carries the form's name and the value 0 under Qt::UserRole.
    QCOMPARE(root->data(0, Qt::UserRole).toInt(), 0);
    QStringList shape;
    // The walk is depth-first. Each node becomes one dot per ancestor, its text, a colon and its
    // UserRole number, and each must have an icon.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        shape << QString(depth, QLatin1Char('.')) + (*it)->text(0) + QLatin1Char(':')
                     + QString::number((*it)->data(0, Qt::UserRole).toInt());
        QVERIFY(!(*it)->icon(0).isNull());
    }
    // The handles are no controls of the form.
    QCOMPARE(shape, (QStringList{p.panel->objectName() + ":0", ".GroupBox1:14", "..Label1:1",
                                 ".PageControl1:15", "..TabSheet1:15", "...Edit1:3",
                                 "..TabSheet2:15"}));

    // A click on a node selects that control, on the root the form.
    const auto clickNode = [&](const QString &name) {
        // Only the first node with the exact name is used; a missing one fails the check below.
        QTreeWidgetItem *item =
            tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    };
    clickNode("Label1");
    QCOMPARE(p.m->CurrentCtrlInspector.data(), inside);
    // Selecting from the tree moves the grab handles to the control and shows them.
    QCOMPARE(DesignGrabHandle->ControlForWork(), inside);
    QVERIFY(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->isVisible());
    QCOMPARE(p.grid->Value("Name"), QStringLiteral("Label1"));
    clickNode(p.panel->objectName());
    QCOMPARE(p.m->CurrentCtrlInspector.data(), p.panel);
    QCOMPARE(p.grid->Value("Name"), p.panel->objectName());

    // Both panes are a key away; Enter on a node selects it.
    QVERIFY(QTest::qWaitForWindowActive(p.m));
    // Shift+Alt+F11 takes the keyboard to the tree.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11, Qt::ShiftModifier | Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), tree);
    tree->setCurrentItem(tree->findItems("GroupBox1", Qt::MatchExactly | Qt::MatchRecursive)[0]);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(p.m->CurrentCtrlInspector.data(), group);
    // F11 from the tree takes the keyboard to the grid or one of its editors, and the designer
    // does not get it.
    QTest::keyClick(tree, Qt::Key_F11);
    QVERIFY(p.grid->isAncestorOf(QApplication::focusWidget()) || p.grid->hasFocus());
    QVERIFY(!p.m->isDesignerFocused);

    // A renamed tab sheet keeps its old node until the next refresh.
    p.m->InspectorControl(pages->Pages().at(1));
    typeInto(p.grid, "Name", "Extra");
    QCOMPARE(pages->Pages().at(1)->objectName(), QStringLiteral("Extra"));
    // The rename reaches the sheet, but the tree still lists its old name.
    QVERIFY(!tree->findItems("TabSheet2", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

CORVINA_TEST(tst_Inspector)
#include "tst_inspector.moc"

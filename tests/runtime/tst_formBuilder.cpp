/*
 * Exercises the runtime's form builder. Each test writes a table model and a forms.xml into a
 * fresh RuntimeFixture and calls start() to build the main window and any further forms. It then
 * inspects the built widgets, found by name through each form's Components. init creates the
 * fixture and default files before every test and cleanup destroys it, so a test that needs other
 * XML overwrites forms.xml before its own start(). The checks cover attribute defaults, filter
 * codes, extra forms, page and tab order, dialog keys, encodings, damaged files, anchoring,
 * oversized values and the Qt class each registered control class becomes.
 */
#include "RuntimeFixture.h"

#include "formats/ControlClasses.h"
#include "formats/FormsFile.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// A main form and one more form; controls omit attributes on purpose.
const QByteArray formsXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmStart Caption="Start" Width="500" Height="300" Color="255" Sizeable="False">
    <TdbButton Name="btnPlain" Left="8" Top="8" Width="80" Height="25" Caption="Go"/>
    <TdbButton Name="btnNone" Left="8" Top="40" Width="80" Height="25" dbActionType="adbNone" dbSortAsc="True"/>
    <TdbButton Name="btnBadAction" Left="8" Top="72" Width="80" Height="25" dbActionType="Search"/>
    <TdbCheckBox Name="chkPlain" Left="100" Top="8" Width="80" Height="17"/>
    <TdbCheckBox Name="chkChecked" Left="100" Top="30" Width="80" Height="17" AllowGrayed="True" dbDefaultState="cbGrayed"/>
    <TdbDateTimePicker Name="dtpPlain" Left="100" Top="60" Width="120" Height="21" dbFilter="%s%"/>
    <TdbDateTimePicker Name="dtpChecked" Left="100" Top="90" Width="120" Height="21" dbDefaultChecked="True" dbFilter=")"/>
    <TdbEdit Name="edAtLeast" Left="240" Top="8" Width="80" Height="21" dbFilter=")=" dbDefaultValue="kept"/>
    <TdbEdit Name="edNotEqual" Left="240" Top="40" Width="80" Height="21" dbFilter="()"/>
    <TdbEdit Name="edContains" Left="240" Top="72" Width="80" Height="21" dbFilter="%s%"/>
    <TdbEdit Name="edEmpty" Left="240" Top="104" Width="80" Height="21"/>
    <TdbMonthCalendar Name="calBefore" Left="330" Top="8" Width="160" Height="150" dbFilter="("/>
    <TdbWidget Name="Unknown" Left="0" Top="0" Width="10" Height="10">
      <TdbEdit Name="edInsideUnknown" Left="0" Top="0" Width="10" Height="10"/>
    </TdbWidget>
    <TdbTabSheet Name="tsStray" Left="0" Top="0" Width="10" Height="10"/>
  </frmStart>
  <frmSecond Caption="Second" Width="400" Height="250" Sizeable="True">
    <TdbLabel Name="lblTitle" Left="4" Top="4" Width="999" Height="13" Caption="Title"/>
    <TdbEdit Name="edC" Left="8" Top="20" Width="80" Height="21" TabOrder="2" TabStop="True"/>
    <TdbEdit Name="edLast" Left="8" Top="50" Width="80" Height="21" TabStop="True"/>
    <TdbEdit Name="edA" Left="8" Top="80" Width="80" Height="21" TabOrder="0" TabStop="True"/>
    <TdbEdit Name="edB" Left="8" Top="110" Width="80" Height="21" TabOrder="1" TabStop="True"/>
    <TdbButton Name="btnSave" Left="100" Top="20" Width="80" Height="25" dbActionType="adbSaveRecord" TabOrder="3" TabStop="True"/>
    <TdbButton Name="btnClose" Left="100" Top="50" Width="80" Height="25" dbActionType="adbCloseForm" TabOrder="4" TabStop="True"/>
    <TdbButton Name="btnReport" Left="100" Top="80" Width="80" Height="25" dbActionType="adbReport" TabOrder="5" TabStop="True"/>
    <TdbPageControl Name="pcPages" Left="200" Top="20" Width="180" Height="120" TabOrder="6" TabStop="True">
      <TdbTabSheet Name="tsTwo" Caption="Two" PageIndex="2"/>
      <TdbTabSheet Name="tsZero" Caption="Zero" PageIndex="0">
        <TdbGroupBox Name="gbInside" Left="4" Top="4" Width="100" Height="60" Caption="Group" TabOrder="0">
          <TdbEdit Name="edDeep" Left="8" Top="20" Width="60" Height="21" TabOrder="0" TabStop="True"/>
        </TdbGroupBox>
      </TdbTabSheet>
      <TdbTabSheet Name="tsOne" Caption="One" PageIndex="1"/>
    </TdbPageControl>
  </frmSecond>
</main>
)xml";

// Looks a component up by name in the form's Components and returns it as T through FindAs; most
// tests use the result straight away, so the name must exist in the XML the test wrote.
template <typename T> T *component(TFormOwner &form, const char *name)
{
    return form.Components.FindAs<T>(QString::fromLatin1(name));
}

} // namespace

class tst_FormBuilder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultsAndFilters();
    void mainWindowAndForms();
    void pagesAndTabOrder();
    void storedTabOrderMovesControls_data();
    void storedTabOrderMovesControls();
    void dialogKeys();
    void encodingsBuildTheSameForms();
    void damagedFiles_data();
    void damagedFiles();
    void missingGridIsReported();
    void anchorsHoldOnResize();
    void gridStyleTabStopsLabelsAndFont();
    void hugeSizesAreClamped();
    void everyClassIsBuilt();

private:
    // Owned per test: init creates it and cleanup resets it, tearing down the runtime the test
    // started together with its files.
    std::unique_ptr<RuntimeFixture> m_f;
};

void tst_FormBuilder::init()
{
    m_f = std::make_unique<RuntimeFixture>();
    // A minimal table model, one table t with a single TEXT field, so start() has a schema to
    // open; none of the controls in formsXml name a table.
    m_f->writeFile(QStringLiteral("tables.ini"), "[t]\r\n_a=TEXT\r\n");
    m_f->writeFile(QStringLiteral("forms.xml"), formsXml);
}

void tst_FormBuilder::cleanup() { m_f.reset(); }

void tst_FormBuilder::defaultsAndFilters()
{
    TfrmMainCorvinaRun &main = m_f->start();
    // QVERIFY2 prints the collected message texts joined by '|', so an unexpected message during
    // the build shows up in the failure output.
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));

    // A missing action searches, and a missing sort order is descending.
    auto *plain = component<TdbButton>(main, "btnPlain");
    QVERIFY(plain);
    // btnPlain sets neither dbActionType nor dbSortAsc, so both values come from the builder's
    // defaults.
    QCOMPARE(plain->dbActionType, TActionDbType::adbSearch);
    QVERIFY(!plain->dbSortAsc);
    QCOMPARE(component<TdbButton>(main, "btnNone")->dbActionType, TActionDbType::adbNone);
    QVERIFY(component<TdbButton>(main, "btnNone")->dbSortAsc);
    // An unrecognised action name such as "Search" falls back to the same adbSearch as a missing
    // one instead of failing the build.
    QCOMPARE(component<TdbButton>(main, "btnBadAction")->dbActionType, TActionDbType::adbSearch);

    // Without dbDefaultState a check box starts unchecked; chkChecked, with AllowGrayed and
    // cbGrayed, starts in the third state.
    QCOMPARE(component<TdbCheckBox>(main, "chkPlain")->state(), TCheckBoxState::cbUnchecked);
    QCOMPARE(component<TdbCheckBox>(main, "chkChecked")->state(), TCheckBoxState::cbGrayed);
    // A date picker starts unchecked unless dbDefaultChecked is True.
    QVERIFY(!component<TdbDateTimePicker>(main, "dtpPlain")->Checked());
    QVERIFY(component<TdbDateTimePicker>(main, "dtpChecked")->Checked());

    // Each row pairs a control with the operator its stored dbFilter code becomes: ")=" turns into
    // ">=", "()" into "=", ")" into ">", "(" into "<", "%s%" stays for an edit, and a missing code
    // gives "=". dtpPlain shows that "%s%" on a date picker becomes "=" rather than staying.
    const struct {
        const char *name;
        const char *filter;
    } filters[] = {{"edAtLeast", ">="}, {"edNotEqual", "="}, {"edContains", "%s%"},
                   {"edEmpty", "="},    {"dtpPlain", "="},   {"dtpChecked", ">"},
                   {"calBefore", "<"}};
    for (const auto &row : filters) {
        QObject *control = main.Components.Find(QString::fromLatin1(row.name));
        QVERIFY2(control, row.name);
        QString filter;
        // The three classes are tried in turn; a control of none of them leaves filter empty, so
        // the comparison below fails for it.
        if (auto *ed = qobject_cast<TdbEdit *>(control))
            filter = ed->dbFilter;
        else if (auto *p = qobject_cast<TdbDateTimePicker *>(control))
            filter = p->dbFilter;
        else if (auto *c = qobject_cast<TdbMonthCalendar *>(control))
            filter = c->dbFilter;
        QCOMPARE(filter, QString::fromLatin1(row.filter));
    }
    // The default value waits for a new record.
    auto *edit = component<TdbEdit>(main, "edAtLeast");
    QCOMPARE(edit->dbDefaultValue, QStringLiteral("kept"));
    // The default value is only stored at build time; the edit's text stays empty.
    QCOMPARE(edit->text(), QString());

    // Unknown elements and stray pages create nothing, nor do their children.
    QVERIFY(!main.Components.Find(QStringLiteral("Unknown")));
    // Skipping an unknown element also skips everything nested in it, and a tab sheet outside a
    // page control is dropped as well.
    QVERIFY(!main.Components.Find(QStringLiteral("edInsideUnknown")));
    QVERIFY(!main.Components.Find(QStringLiteral("tsStray")));
    // Look-ups ignore letter case.
    QCOMPARE(main.Components.Find(QStringLiteral("BTNPLAIN")), plain);
}

void tst_FormBuilder::mainWindowAndForms()
{
    TfrmMainCorvinaRun &main = m_f->start();
    // The main window takes its object name from the first form element and its title from
    // Caption.
    QCOMPARE(main.objectName(), QStringLiteral("frmStart"));
    QCOMPARE(main.windowTitle(), QStringLiteral("Start"));
    // Width and Height size the client area, not the outer window.
    QCOMPARE(main.ClientArea()->size(), QSize(500, 300));
    // Not sizeable: the size is fixed.
    QCOMPARE(main.minimumSize(), main.maximumSize());
    // Controls of the main form are parented to its client area and shown with it.
    QCOMPARE(component<TdbButton>(main, "btnPlain")->parentWidget(), main.ClientArea());
    QVERIFY(component<TdbButton>(main, "btnPlain")->isVisible());

    // Forms() lists the forms in file order with the main window first; frmSecond becomes a
    // separate TRunForm.
    const QList<TFormOwner *> forms = main.Forms();
    QCOMPARE(forms.size(), 2);
    QCOMPARE(forms[0], static_cast<TFormOwner *>(&main));
    auto *second = dynamic_cast<TRunForm *>(forms[1]);
    QVERIFY(second);
    QCOMPARE(second->objectName(), QStringLiteral("frmSecond"));
    QCOMPARE(second->windowTitle(), QStringLiteral("Second"));
    QCOMPARE(second->size(), QSize(400, 250));
    // A form after the first is built hidden, and Sizeable="True" leaves its size free to change.
    QVERIFY(!second->isVisible());
    QVERIFY(second->minimumSize() != second->maximumSize());
    // edDeep sits in a group box on a tab sheet inside a page control, yet its owner is still the
    // form.
    QCOMPARE(OwnerOf(component<QWidget>(*second, "edDeep")), static_cast<TFormOwner *>(second));

    // The label sizes itself to its caption.
    auto *label = component<QLabel>(*second, "lblTitle");
    // The stored Width of 999 is replaced by the caption's own width.
    QVERIFY(label->width() < 999);
    QCOMPARE(label->text(), QStringLiteral("Title"));

    // Neither button sets dbGeneralTableId in the XML, yet the report button starts at -1 and the
    // save button at 0.
    QCOMPARE(component<TdbButton>(*second, "btnReport")->dbGeneralTableId, -1);
    QCOMPARE(component<TdbButton>(*second, "btnSave")->dbGeneralTableId, 0);
}

void tst_FormBuilder::pagesAndTabOrder()
{
    TfrmMainCorvinaRun &main = m_f->start();
    TFormOwner &second = *main.Forms()[1];
    // The sheets appear in XML order Two, Zero, One; the builder orders them by PageIndex.
    auto *pages = component<QTabWidget>(second, "pcPages");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions.append(pages->tabText(i));
    QCOMPARE(captions, (QStringList{"Zero", "One", "Two"}));
    // The first page by PageIndex is current, and gbInside is parented to it, the page of tsZero.
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(component<QGroupBox>(second, "gbInside")->parentWidget(), pages->widget(0));

    // "TabOrder" 2, 0, 1, a missing one last; containers before their own controls.
    QStringList sequence;
    // TabOrderList holds QPointers that are dereferenced unchecked, so every listed control has to
    // be alive here.
    for (const QPointer<QWidget> &w : second.TabOrderList)
        sequence.append(w->objectName());
    // Form-level controls with TabOrder 0 to 6 come in number order; the page control is followed
    // by its own gbInside and edDeep; edLast, without a TabOrder, ends the list; lblTitle is not
    // in it.
    QCOMPARE(sequence, (QStringList{"edA", "edB", "edC", "btnSave", "btnClose", "btnReport",
                                    "pcPages", "gbInside", "edDeep", "edLast"}));
    // The widget focus chain follows the same order.
    QCOMPARE(component<QWidget>(second, "edA")->nextInFocusChain(), component<QWidget>(second, "edB"));

    // Showing the form puts the focus on its first control in tab order.
    auto *form = dynamic_cast<TRunForm *>(&second);
    form->show();
    QCOMPARE(form->focusWidget(), component<QWidget>(second, "edA"));
    form->hide();
}

void tst_FormBuilder::storedTabOrderMovesControls_data()
{
    // Each row gives the stored TabOrder strings of edits a, b and c and the tab order expected
    // afterwards.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("sequence");
    // Edits a, b and c in that order of creation, each with its stored "TabOrder".
    QTest::newRow("every number once") << QStringList{"2", "0", "1"} << QStringList{"b", "c", "a"};
    // a (0) stays first; c (1) moves to position 1, giving a c b; b (5) names a position past the
    // end and stays last.
    QTest::newRow("a gap") << QStringList{"0", "5", "1"} << QStringList{"a", "c", "b"};
    // a (0) stays; b (0) then also moves to position 0, giving b a c; c (1) moves to position 1,
    // giving b c a. Equal numbers are applied in creation order.
    QTest::newRow("one number twice") << QStringList{"0", "0", "1"} << QStringList{"b", "c", "a"};
    // b (-1) moves to the front, giving b a c; a (3) goes to the end, giving b c a; c (3) then
    // goes to the end, giving b a c.
    QTest::newRow("negative and past the end")
        << QStringList{"3", "-1", "3"} << QStringList{"b", "a", "c"};
}

// Each control in turn, by ascending number, moves to the position its number names.
void tst_FormBuilder::storedTabOrderMovesControls()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, sequence);
    // Builds one form with an edit per stored number, named a, b, c in creation order, stacked 30
    // pixels apart and each with TabStop set.
    QByteArray xml = "<main><frmA Width=\"300\" Height=\"200\">";
    for (int i = 0; i < stored.size(); ++i)
        xml += "<TdbEdit Name=\"" + QByteArray(1, char('a' + i)) + "\" Left=\"8\" Top=\""
             + QByteArray::number(8 + 30 * i) + "\" Width=\"80\" Height=\"21\" TabOrder=\""
             + stored[i].toLatin1() + "\" TabStop=\"True\"/>";
    m_f->writeFile(QStringLiteral("forms.xml"), xml + "</frmA></main>");
    TfrmMainCorvinaRun &main = m_f->start();
    QStringList names;
    // frmA is the only form, so its tab order is the main window's.
    for (const QPointer<QWidget> &w : main.TabOrderList)
        names.append(w->objectName());
    QCOMPARE(names, sequence);
}

void tst_FormBuilder::dialogKeys()
{
    TfrmMainCorvinaRun &main = m_f->start();
    auto *form = dynamic_cast<TRunForm *>(main.Forms()[1]);
    auto *save = component<TdbButton>(*form, "btnSave");
    auto *close = component<TdbButton>(*form, "btnClose");
    // The adbSaveRecord button becomes the default button and the adbCloseForm button the cancel
    // button.
    QCOMPARE(form->DefaultButton.data(), save);
    QCOMPARE(form->CancelButton.data(), close);
    // The counters are captured by reference; the test object is the connection context, so the
    // connections go with it.
    int saves = 0, closes = 0;
    connect(save, &QPushButton::clicked, this, [&] { ++saves; });
    connect(close, &QPushButton::clicked, this, [&] { ++closes; });
    form->show();
    auto *edit = component<QWidget>(*form, "edA");
    edit->setFocus();
    // Return in an edit clicks the default button once; Escape clicks the cancel button once.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(saves, 1);
    QCOMPARE(closes, 1);
    // Esc went to the cancel button, whose action closed the form.
    QVERIFY(!form->isVisible());
}

void tst_FormBuilder::encodingsBuildTheSameForms()
{
    // Describes a build as one line per component: form name, component name, class name and
    // position. Comparing two such lists checks that two builds produced the same forms. Each
    // component is assumed to be a widget, since w is used unchecked.
    auto describe = [](TfrmMainCorvinaRun &main) {
        QStringList lines;
        for (TFormOwner *form : main.Forms())
            for (QObject *c : form->Components.Items()) {
                auto *w = qobject_cast<QWidget *>(c);
                lines.append(form->Name() + '.' + c->objectName() + ' '
                             + c->metaObject()->className() + ' '
                             + QString::number(w->x()) + ',' + QString::number(w->y()));
            }
        return lines;
    };
    // The sample project supplies a forms.xml much larger than formsXml; the size check below
    // confirms its forms were read.
    m_f->copySampleProject();
    QString text = readText(m_f->path(QStringLiteral("forms.xml")));
    // Rewrites the encoding attribute of the XML declaration inside text itself and returns the
    // changed copy, so a second call starts from the result of the first.
    const auto declared = [&text](const char *encoding) {
        static const QRegularExpression declaration(QStringLiteral("encoding=\"[^\"]*\""));
        text.replace(declaration, QStringLiteral("encoding=\"%1\"").arg(QLatin1String(encoding)));
        return text;
    };

    // The file in UTF-8, declared so.
    m_f->writeFile(QStringLiteral("forms.xml"), declared("UTF-8").toUtf8());
    const QStringList fromUtf8 = describe(m_f->start());
    QVERIFY(fromUtf8.size() > 20);

    // The same file as the designer writes it: UTF-16 with its mark, declared "unicode".
    const QString utf16Text = declared("unicode");
    // The bytes FF FE mark little-endian UTF-16; the code units follow as raw bytes, two per unit.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    m_f->writeFile(QStringLiteral("forms.xml"), utf16);
    // A second start() on the same fixture reads the rewritten file; the UTF-16 build must
    // describe the same components at the same places as the UTF-8 one, with no message.
    QCOMPARE(describe(m_f->start()), fromUtf8);
    QVERIFY(m_f->host.messages.isEmpty());
}

void tst_FormBuilder::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Each row gives the file content and a text the single error message must contain; a root
    // element other than main is reported by naming main.
    QTest::newRow("root is not main") << QByteArray("<forms><frmA/></forms>") << "main";
    QTest::newRow("not well-formed") << QByteArray("<main><frmA></main>") << "forms.xml";
    // Empty content makes the test delete forms.xml instead of writing it.
    QTest::newRow("missing file") << QByteArray() << "forms.xml";
    // Component names clash without regard to letter case, even across classes: ed and ED.
    QTest::newRow("duplicate names")
        << QByteArray("<main><frmA><TdbEdit Name=\"ed\"/><TdbMemo Name=\"ED\"/></frmA></main>")
        << "A component named ED already exists";
    // A space makes the name invalid; the message quotes it between doubled single quotes.
    QTest::newRow("invalid name")
        << QByteArray("<main><frmA><TdbEdit Name=\"my edit\"/></frmA></main>")
        << "''my edit'' is not a valid component name";
    // The rule the designer saves by: no letter numbers, no name left empty.
    QTest::newRow("letter number in a name")
        << QByteArray("<main><frmA><TdbEdit Name=\"F\xE2\x85\xA0\"/></frmA></main>")
        << QStringLiteral("''F\u2160'' is not a valid component name");
    // A missing Name attribute counts as an empty, invalid name.
    QTest::newRow("no name") << QByteArray("<main><frmA><TdbLabel Caption=\"c\"/></frmA></main>")
                             << "'' is not a valid component name";
    // Form names follow the same rule: frmA and FRMA clash, and the message names the later one.
    QTest::newRow("two forms of one name") << QByteArray("<main><frmA/><frmB/><FRMA/></main>")
                                           << "A component named FRMA already exists";
}

void tst_FormBuilder::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (content.isEmpty())
        QFile::remove(m_f->path(QStringLiteral("forms.xml")));
    else
        m_f->writeFile(QStringLiteral("forms.xml"), content);
    TfrmMainCorvinaRun &main = m_f->start();
    // Exactly one message, with the error icon, and the runtime still shows its main window.
    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY2(m_f->host.messages[0].text.contains(message), qPrintable(m_f->host.messages[0].text));
    QCOMPARE(m_f->host.messages[0].icon, platform::Icon::Error);
    QVERIFY(main.isVisible());
    // The database was opened before the forms were read.
    QVERIFY(main.SQLConnection.connected());
}

void tst_FormBuilder::missingGridIsReported()
{
    // The result control named by the button does not exist; the build succeeds and the problem
    // only surfaces when the search runs.
    m_f->writeFile(QStringLiteral("forms.xml"),
                   "<main><frmA><TdbButton Name=\"btnFind\" Left=\"0\" Top=\"0\" Width=\"80\" "
                   "Height=\"25\" dbActionType=\"adbSearch\" dbResultControl=\"grdNowhere\"/>"
                   "</frmA></main>");
    TfrmMainCorvinaRun &main = m_f->start();
    // Clicking runs the search, which reports the missing grid once, under the caption "Error".
    QTest::mouseClick(component<TdbButton>(main, "btnFind"), Qt::LeftButton);
    QCOMPARE(m_f->host.messageTexts(),
             QStringList{"The form has no result grid named \"grdNowhere\"."});
    QCOMPARE(m_f->host.messages[0].caption, QStringLiteral("Error"));
}

void tst_FormBuilder::anchorsHoldOnResize()
{
    m_f->copySampleProject();
    TfrmMainCorvinaRun &main = m_f->start();
    // These three components come from the sample project's forms.
    auto *pages = component<QTabWidget>(main, "pcMain");
    auto *grid = component<QWidget>(main, "grdContacts");
    auto *button = component<QWidget>(main, "btnSearch");
    // Waits until layout has given the grid's page a width, since the gaps below are measured
    // against it.
    QTRY_VERIFY(grid->parentWidget()->width() > 0);
    // QRect::right() is x + width - 1, so each gap counts one pixel more than the free space; this
    // holds before and after the resize alike, so the comparisons are unaffected.
    auto rightGap = [](QWidget *w) { return w->parentWidget()->width() - w->geometry().right(); };
    auto bottomGap = [](QWidget *w) { return w->parentWidget()->height() - w->geometry().bottom(); };
    const int gridRight = rightGap(grid), gridBottom = bottomGap(grid);
    const QRect buttonAt = button->geometry();
    // The grid stands 8 pixels from its page's left and about as far from its right.
    QVERIFY2(qAbs(gridRight - 16) <= 8, qPrintable(QString::number(gridRight)));

    // Grows the window by 120 by 80 and waits until the page control has taken up the full 120.
    main.resize(main.width() + 120, main.height() + 80);
    QTRY_COMPARE(pages->width(), 884 + 120);
    // The grid keeps its right and bottom gaps, so it stretched with its page.
    QCOMPARE(rightGap(grid), gridRight);
    QCOMPARE(bottomGap(grid), gridBottom);
    QCOMPARE(button->geometry(), buttonAt); // anchored left and top
}

void tst_FormBuilder::gridStyleTabStopsLabelsAndFont()
{
    // A label with no Width, a date picker with TabStop False between two edits, and three grids:
    // classic, themed and without DrawingStyle.
    m_f->writeFile(QStringLiteral("forms.xml"), R"xml(<main><frmA Width="400" Height="300">
  <TdbLabel Name="lblTall" Left="4" Top="4" Height="60" Caption="Name:"/>
  <TdbEdit Name="edFirst" Left="8" Top="80" Width="80" Height="21" TabOrder="0" TabStop="True"/>
  <TdbDateTimePicker Name="dtpSkipped" Left="8" Top="110" Width="120" Height="21" TabOrder="1"
    TabStop="False" dbDefaultChecked="True"/>
  <TdbEdit Name="edNext" Left="8" Top="140" Width="80" Height="21" TabOrder="2" TabStop="True"/>
  <TdbStringGrid Name="grdClassic" Left="150" Top="8" Width="200" Height="100" DrawingStyle="gdsClassic"/>
  <TdbStringGrid Name="grdThemed" Left="150" Top="110" Width="200" Height="100" DrawingStyle="gdsThemed"/>
  <TdbStringGrid Name="grdDefault" Left="150" Top="210" Width="200" Height="80"/>
</frmA></main>)xml");
    TfrmMainCorvinaRun &main = m_f->start();
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));

    // With no font given in the file, the form uses Tahoma at 8 points.
    QCOMPARE(main.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(main.font().pointSize(), 8);

    // A grid without DrawingStyle gets gdsGradient.
    const struct {
        const char *grid;
        formats::TGridDrawingStyle style;
    } grids[] = {{"grdClassic", formats::TGridDrawingStyle::gdsClassic},
                 {"grdThemed", formats::TGridDrawingStyle::gdsThemed},
                 {"grdDefault", formats::TGridDrawingStyle::gdsGradient}};
    for (const auto &row : grids)
        QCOMPARE(component<TdbStringGridEx>(main, row.grid)->DrawingStyle(), row.style);
    // The themed grid's header has no style sheet of its own.
    QVERIFY(component<TdbStringGridEx>(main, "grdThemed")->horizontalHeader()->styleSheet().isEmpty());

    // The label is as tall as its caption, the text at its top.
    auto *label = component<QLabel>(main, "lblTall");
    // The label's stored Height of 60 is replaced by its size hint, with the text aligned top
    // left.
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->height() < 60);
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);

    // Tab passes the date picker by; a click still reaches it.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto *first = component<QWidget>(main, "edFirst");
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    // dtpSkipped has TabOrder 1 between edFirst and edNext, but TabStop False takes it out of the
    // Tab sequence.
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), component<QWidget>(main, "edNext"));
    auto *picker = component<TdbDateTimePicker>(main, "dtpSkipped");
    // The click goes to the picker's editor child; focus landing anywhere inside the picker
    // counts.
    QTest::mouseClick(picker->editor(), Qt::LeftButton);
    QVERIFY(picker->isAncestorOf(QApplication::focusWidget()));
}

void tst_FormBuilder::hugeSizesAreClamped()
{
    // A form taller than any screen and a font larger than any font is drawn at the largest size
    // a window and a font can have; the window still shows and the label keeps its text.
    m_f->writeFile(QStringLiteral("forms.xml"),
                   "<main><frmStart Width=\"400\" Height=\"2147483647\">"
                   "<TdbLabel Name=\"lblBig\" Left=\"-2147483648\" Top=\"10\" Caption=\"Big\" "
                   "FontSize=\"2147483647\"/>"
                   "<TdbEdit Name=\"edWide\" Left=\"2147483647\" Top=\"0\" Width=\"2147483647\" "
                   "Height=\"21\"/></frmStart></main>");
    // The XML sets the form height, the label's font size and the edit's left edge and width to
    // the largest 32-bit int, and the label's left edge to the smallest.
    TfrmMainCorvinaRun &main = m_f->start();
    QVERIFY(main.isVisible());
    // The width is kept; the height is cut down into the range above 480 and up to 32767.
    QCOMPARE(main.ClientArea()->width(), 400);
    QVERIFY(main.ClientArea()->height() > 480);
    QVERIFY(main.ClientArea()->height() <= 32767);
    auto *label = component<QLabel>(main, "lblBig");
    QCOMPARE(label->text(), QStringLiteral("Big"));
    // The font is clamped rather than dropped and stays above 100 points.
    QVERIFY(label->font().pointSize() > 100);
    QVERIFY(label->width() > 0 && label->height() > 0);
    auto *edit = component<QWidget>(main, "edWide");
    // The edit's width is clamped into the same 32767 bound.
    QVERIFY(edit->width() > 0 && edit->width() <= 32767);
}

void tst_FormBuilder::everyClassIsBuilt()
{
    // Each class of the registry is built as its control, named as stored; a page stands in a
    // page control. A class the builder has no row for fails here.
    const QHash<QString, QString> builtAs{
        {"TdbStringGrid", "TdbStringGridEx"}, {"TdbLabel", "QLabel"},
        {"TdbGroupBox", "QGroupBox"},         {"TdbPageControl", "QTabWidget"},
        {"TdbTabSheet", "QWidget"}};
    // Writes one element per registered class, named 'c' followed by the class name; the tab sheet
    // is wrapped in a page control because a stray tab sheet is dropped, as defaultsAndFilters
    // shows.
    QByteArray xml = "<main><frmStart Width=\"400\" Height=\"300\">";
    for (const formats::TControlClassInfo &info : formats::controlClasses()) {
        const QByteArray element = "<" + info.name.toLatin1() + " Name=\"c" + info.name.toLatin1()
                                 + "\" Left=\"1\" Top=\"2\" Width=\"50\" Height=\"40\"/>";
        if (info.id == formats::TControlClass::TdbTabSheet)
            xml += "<TdbPageControl Name=\"pcHolder\" Width=\"90\" Height=\"90\">" + element
                 + "</TdbPageControl>";
        else
            xml += element;
    }
    m_f->writeFile(QStringLiteral("forms.xml"), xml + "</frmStart></main>");
    TfrmMainCorvinaRun &main = m_f->start();
    for (const formats::TControlClassInfo &info : formats::controlClasses()) {
        // Looks each component up by the same 'c' prefix used when writing.
        QObject *control = main.Components.Find(QLatin1Char('c') + info.name);
        QVERIFY2(control, qPrintable(info.name));
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()),
                 builtAs.value(info.name, info.name));
        // A control of a table's field answers for its value itself; a grid for its link.
        const bool dataBound = info.classAttributes().contains(QStringLiteral("dbTable"))
                            || info.id == formats::TControlClass::TdbStringGrid;
        QCOMPARE(dynamic_cast<TdbDataControl *>(control) != nullptr, dataBound);
    }
}

CORVINA_TEST(tst_FormBuilder)
#include "tst_formBuilder.moc"

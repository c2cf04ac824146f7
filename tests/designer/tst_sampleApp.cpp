// The sample application built from nothing in the designer, saved, run, and used through
// every button of the runtime. With CORVINA_WRITE_SAMPLE naming a folder, the saved project is
// written there instead of being compared with examples/Contacts (scripts/make-sample).
#include "DesignerFixture.h"
#include "RuntimeProbe.h"
#include "SampleProject.h"

#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTime>

namespace {

const QString sample = QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts/");

// The project's files as the designer leaves them; the runtime's copy and the database are the
// program's, not the project's.
const QStringList projectFiles{"Contacts.crv", "tables.ini", "forms.xml", "graphics.dll",
                               "logo.png", "Report/contacts.fr3", "settings.ini"};

// The runtime's printout less its last line, "done".
QStringList printed(const QString &folder, const QStringList &steps, QStringList *opened = nullptr)
{
    QStringList lines = runProbe(folder, steps, opened);
    if (lines.value(lines.size() - 1) == QLatin1String("done\t"))
        lines.removeLast();
    else
        lines.append(QStringLiteral("(the runtime did not finish)"));
    return lines;
}

QString sha1(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Today as stored, and as a grid shows a date: in the user's short format.
QString today(const char *time = "00:00:00.000")
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}
QString shownToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace

class tst_SampleApp : public QObject {
    Q_OBJECT
private slots:
    void designerBuildsSavesAndRunsTheSample();
    void dictionariesAndAContactWithACall();
    void searchShowRecordAndQueries();
    void reportExportFormsAndDelete();

private:
    QString file(const QString &name) const { return QDir(m_project).filePath(name); }

    QTemporaryDir m_dir;
    // The project folder the designer saved and ran.
    QString m_project;
    // What the user picks in the runtime's file dialogs.
    QString m_photo, m_cv;
};

void tst_SampleApp::designerBuildsSavesAndRunsTheSample()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    const QString folder = m_dir.filePath(QStringLiteral("Contacts"));
    QVERIFY(QDir().mkpath(folder));

    buildSampleTables(m, f.host);
    // Saved before the forms are made: a picture inside the project folder is named relative
    // to it, and the report action lists the templates of the project's report folder.
    f.host.saveAnswers = {folder + QStringLiteral("/Contacts.crv")};
    m.mniSaveAs->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(ProjectInfo.ProjectFile, folder + QStringLiteral("/Contacts.crv"));
    // The designer has no report designer (templates are designed in the runtime's), and a
    // picture is drawn elsewhere: the two are copied in, as a user puts them there.
    QVERIFY(QFile::copy(sample + QStringLiteral("Report/contacts.fr3"),
                        ProjectInfo.ReportDir + QStringLiteral("contacts.fr3")));
    QVERIFY(QFile::copy(sample + QStringLiteral("logo.png"), folder + QStringLiteral("/logo.png")));
    // The designer stores no column widths: the runtime keeps those its user gave the grids in
    // its settings, which come with the sample so that its columns show their values.
    QVERIFY(QFile::copy(sample + QStringLiteral("settings.ini"),
                        folder + QStringLiteral("/settings.ini")));
    buildSampleForms(m, f.host, folder);
    QVERIFY(!QTest::currentTestFailed());

    // Run saves in place, builds and starts the copied runtime in the project folder.
    // The key goes to the main window once it is active again after the popups and dialogs,
    // and the focus has left the closed type list.
    f.host.startedPrograms.clear();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    QCoreApplication::processEvents();
    QTest::keyClick(&m, Qt::Key_F9);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(f.host.startedPrograms,
             QStringList{folder + QStringLiteral("/Contacts.exe|") + folder + QLatin1Char('/')});
    QVERIFY(QFileInfo(folder + QStringLiteral("/Contacts.exe")).isExecutable());
    m_project = folder;
    QVERIFY(QFileInfo(folder + QStringLiteral("/graphics.dll")).size() > 0);

    const QString target = qEnvironmentVariable("CORVINA_WRITE_SAMPLE");
    if (!target.isEmpty()) {
        for (const QString &name : projectFiles) {
            const QString to = QDir(target).filePath(name);
            QVERIFY(QDir().mkpath(QFileInfo(to).absolutePath()));
            writeBytes(to, readBytes(file(name)));
        }
        qInfo("The sample project was written to %s", qPrintable(target));
        return;
    }
    for (const char *name : {"tables.ini", "forms.xml", "Contacts.crv"})
        QVERIFY2(readBytes(file(QString::fromLatin1(name)))
                     == readBytes(sample + QString::fromLatin1(name)),
                 qPrintable(QStringLiteral("%1 as the designer saves it differs from "
                                           "examples/Contacts; run scripts/make-sample")
                                .arg(QString::fromLatin1(name))));
}

// The dictionaries filled from the program itself, then a contact through every control of
// its form, with a call made from the contact's form before the contact was ever saved.
void tst_SampleApp::dictionariesAndAContactWithACall()
{
    if (m_project.isEmpty())
        QSKIP("the designer made no project");
    m_photo = file(QStringLiteral("logo.png"));
    m_cv = m_dir.filePath(QStringLiteral("cv.txt"));
    writeBytes(m_cv, "Anna Smith: twenty years of phone calls.\n");
    const QStringList lines = printed(
        m_project,
        {"tab:main.pcMain=Cities and categories",
         "click:main.btnNewCity", "type:frmCity.edCityName=Paris",
         "type:frmCity.edCityCountry=France", "click:frmCity.btnSaveCity",
         "click:main.btnNewCity", "type:frmCity.edCityName=Berlin",
         "type:frmCity.edCityCountry=Germany", "click:frmCity.btnSaveCity",
         "click:main.btnNewCategory", "type:frmCategory.edCategoryTitle=Friends",
         "click:frmCategory.btnSaveCategory",
         "grid:main.grdCities", "grid:main.grdCategories",
         "tab:main.pcMain=Contacts",
         "click:main.btnNewContact", "type:frmContact.edLastName=Smith",
         "type:frmContact.edFirstName=Anna", "type:frmContact.edPhone=555-01",
         // The cities by name: Berlin first, shown as "{name} - {country}".
         "key:frmContact.cbContactCity=Down", "key:frmContact.cbContactCategory=Down",
         "text:frmContact.cbContactCity", "text:frmContact.cbContactCategory",
         // Active is set for a new contact; the user clears it.
         "key:frmContact.chkContactActive=Space", "key:frmContact.dtpContactBirthday=Space",
         "open:" + m_photo, "click:frmContact.imgContactPhoto/ToolButtonOpen",
         "open:" + m_cv, "click:frmContact.fdContactCv/LeftButton",
         // The call belongs to the contact, which the new call saves first.
         "click:frmContact.btnNewCall", "type:frmCall.edSubject=Hello world",
         "key:frmCall.edMinutes=Ctrl+A", "type:frmCall.edMinutes=75",
         "key:frmCall.edCost=Ctrl+A", "type:frmCall.edCost=2.5", "click:frmCall.btnSaveCall",
         "click:frmContact.btnAllAnswered", "click:frmContact.btnSaveContact",
         // A second contact, with what a new one gets by itself.
         "click:main.btnNewContact", "type:frmContact.edLastName=Brown",
         "key:frmContact.cbContactCategory=Down", "text:frmContact.ecRecordCount",
         "click:frmContact.btnSaveContact", "grid:main.grdContacts"});
    QCOMPARE(lines, (QStringList{"grid\tCity\tCountry", "grid\tBerlin\tGermany",
                                 "grid\tParis\tFrance", "grid\tCategory", "grid\tFriends",
                                 "text\tBerlin - Germany", "text\tFriends", "text\t2",
                                 // The grid's own query: the contacts' table alone.
                                 "grid\tLast name\tFirst name\tPhone\tActive\tBirthday",
                                 "grid\tBrown\t\t\tYes\t",
                                 "grid\tSmith\tAnna\t555-01\tNo\t" + shownToday()}));

    QCOMPARE(databaseRows(m_project,
                          "SELECT record_count, last_name, first_name, phone, children, weight, "
                          "active, last_call, birthday, call_time, cities.name, categories.title, "
                          "photo_filename, cv_filename FROM contacts LEFT JOIN cities ON "
                          "cities.id = id_cities JOIN categories ON categories.id = "
                          "id_categories ORDER BY contacts.id"),
             (QStringList{"1|Smith|Anna|555-01|||0||" + today() + "||Berlin|Friends|" + m_photo
                              + "|" + m_cv,
                          "2|Brown|||||1|||||Friends||"}));
    QCOMPARE(databaseRows(m_project, "SELECT hex(photo), hex(cv) FROM contacts WHERE photo NOT NULL"),
             QStringList{QString::fromLatin1(readBytes(m_photo).toHex().toUpper() + '|'
                                             + readBytes(m_cv).toHex().toUpper())});
    QCOMPARE(databaseRows(m_project,
                          "SELECT contacts.last_name, subject, minutes, cost, answered, "
                          "substr(started, 1, 10), call_date FROM calls JOIN contacts ON "
                          "contacts.id = id_contacts"),
             QStringList{"Smith|Hello world|75|2.5|1|" + today().left(10) + "|" + today()});
}

// The main form's search with its filters, a record shown and saved again, and the calls'
// page: the search by the calendar's day and the SQL query with a control's text in it.
void tst_SampleApp::searchShowRecordAndQueries()
{
    if (m_project.isEmpty())
        QSKIP("the designer made no project");
    const QString titles = QStringLiteral("grid\tLast name\tFirst name\tPhone\tCity\tActive\tBirthday");
    const QString smith = "grid\tSmith\tAnna\t555-01\tBerlin\tNo\t" + shownToday();
    const QString brown = QStringLiteral("grid\tBrown\t\t\t\tYes\t");
    const QImage logo(m_photo);
    // The call's time of day, as a grid shows it.
    const QString callTime = QLocale::system().toString(
        QTime::fromString(databaseRows(m_project, "SELECT call_time FROM calls").value(0).mid(11, 8),
                          QStringLiteral("HH:mm:ss")),
        QLocale::ShortFormat);
    const QStringList lines = printed(
        m_project,
        {"type:main.edName=sm", "click:main.btnSearch", "grid:main.grdContacts",
         // The check box leaves the active ones once set, and the others once cleared.
         "key:main.edName=Ctrl+A, Backspace", "key:main.chkActive=Space", "click:main.btnSearch",
         "grid:main.grdContacts",
         "key:main.chkActive=Space", "key:main.cbCity=Down", "click:main.btnSearch",
         "grid:main.grdContacts",
         "row:main.grdContacts=1", "click:main.btnShowContact",
         "picture:frmContact.imgContactPhoto", "grid:frmContact.grdContactCalls",
         "type:frmContact.edPhone=9", "click:frmContact.btnSaveContact",
         "grid:main.grdContacts",
         "tab:main.pcMain=Calls", "click:main.btnCalls", "grid:main.grdCalls",
         "type:main.edCallSubject=world", "click:main.btnFindCalls", "grid:main.grdCalls"});
    QCOMPARE(lines,
             (QStringList{titles, smith, titles, brown, titles, smith,
                          QStringLiteral("picture\t%1x%2\t%3")
                              .arg(logo.width())
                              .arg(logo.height())
                              .arg(sha1(readBytes(m_photo))),
                          "grid\tDate\tTime\tSubject\tMinutes\tAnswered",
                          "grid\t" + shownToday() + "\t" + callTime + "\tHello world\t75\tYes",
                          titles, "grid\tSmith\tAnna\t555-019\tBerlin\tNo\t" + shownToday(),
                          "grid\tDate\tTime\tSubject\tMinutes\tAnswered\tContact",
                          "grid\t" + shownToday() + "\t" + callTime + "\tHello world\t75\tYes\tSmith",
                          "grid\tNo.\tDay\tSubject\tMinutes", "grid\t1\t" + today() + "\tHello world\t75"}));
    QCOMPARE(databaseRows(m_project, "SELECT phone FROM contacts ORDER BY id"),
             (QStringList{"555-019", ""}));
}

// The report as a PDF, the grid as a spreadsheet, a form shown and closed, and a contact
// deleted once the question is answered Yes, its calls with it.
void tst_SampleApp::reportExportFormsAndDelete()
{
    if (m_project.isEmpty())
        QSKIP("the designer made no project");
    QStringList opened;
    const QStringList lines = printed(
        m_project,
        {"row:main.grdContacts=2", "click:main.btnShowContact", "click:frmContact.btnContactsPdf",
         "click:frmContact.btnCloseContact",
         // The search's columns go to the spreadsheet, the city's name among them.
         "click:main.btnSearch", "click:main.btnExport",
         "click:main.btnNotes", "shown", "click:frmNotes.btnCloseNotes", "shown",
         "row:main.grdContacts=2", "no", "click:main.btnDeleteContact", "yes", "click:main.btnDeleteContact",
         "grid:main.grdContacts"},
        &opened);
    const QString question = QStringLiteral("message\tAre you sure you want to delete the record?");
    QCOMPARE(lines, (QStringList{"opened\t*.pdf", "opened\t*.xlsx", "shown\tfrmMain,frmNotes",
                                 "shown\tfrmMain", question, question,
                                 "grid\tLast name\tFirst name\tPhone\tCity\tActive\tBirthday",
                                 "grid\tBrown\t\t\t\tYes\t"}));
    QCOMPARE(opened.size(), 2);
    const QString report = pdfText(opened.value(0)).simplified();
    for (const char *text : {"Brown", "Smith", "Anna", "555-019"})
        QVERIFY2(report.contains(QLatin1String(text)), qPrintable(report));
    QVERIFY2(report.indexOf("Brown") < report.indexOf("Smith"), qPrintable(report));
    const QString sheet = QString::fromUtf8(zipMember(opened.value(1), QStringLiteral("xl/worksheets/sheet1.xml"))
                                            + zipMember(opened.value(1), QStringLiteral("xl/sharedStrings.xml")));
    for (const char *text : {"Last name", "Birthday", "Brown", "Smith", "555-019", "Berlin"})
        QVERIFY2(sheet.contains(QLatin1String(text)), qPrintable(sheet.left(600)));

    QCOMPARE(databaseRows(m_project, "SELECT last_name FROM contacts"), QStringList{"Brown"});
    QCOMPARE(databaseRows(m_project, "SELECT count(*) FROM calls"), QStringList{"0"});
}

CORVINA_TEST(tst_SampleApp)
#include "tst_sampleApp.moc"

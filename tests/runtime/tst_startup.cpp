#include "RuntimeFixture.h"

#include "runtime/app/frm_CorvinaRunAbout.h"
#include "runtime/app/frm_OptionsCorvinaRun.h"
#include "runtime/controls/uLang.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

int foreignKeys(TfrmMainCorvinaRun &main)
{
    QSqlQuery query(main.SQLConnection.database());
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// The project's controls go into the client area; start-up that stopped leaves it empty.
bool clientAreaEmpty(TfrmMainCorvinaRun &main)
{
    // findChildren searches recursively, so any widget at any depth under the central widget
    // counts the area as filled.
    return main.centralWidget()->findChildren<QWidget *>().isEmpty();
}

// A second program's connection to the same file that holds a lock for a while, on a thread of
// its own so that the runtime can wait on the lock meanwhile.
class LockHolder : public QThread {
public:
    // holdMs bounds how long run() keeps its transaction open when release() is never called.
    LockHolder(QString file, int holdMs) : m_file(std::move(file)), m_holdMs(holdMs) {}
    // Releasing before wait() lets a thread still holding the lock finish at once instead of
    // running out its hold time; wait() then keeps the object alive until run() has rolled back
    // and removed its connection.
    ~LockHolder() override
    {
        release();
        wait();
    }
    // Lets go of the lock now, if it is still held.
    void release() { m_done.release(); }
    // Starts the thread and returns once the lock is held.
    bool lock()
    {
        // run() releases m_locked right after its attempt whether or not it succeeded, so the
        // ten-second tryAcquire only times out if the thread never gets that far; m_ok then says
        // whether the lock was really taken.
        start();
        return m_locked.tryAcquire(1, 10000) && m_ok;
    }

protected:
    void run() override
    {
        {
            // The connection is made, used and closed on this thread under its own name "holder",
            // apart from the runtime's connection; the inner block ends every QSqlDatabase and
            // QSqlQuery copy before removeDatabase, as Qt requires for dropping a connection that
            // is no longer in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            db.setDatabaseName(m_file);
            QSqlQuery query(db);
            // The INSERT needs a categories table, so success is only reported on a file that
            // already has it, such as the sample's database in lockedDatabaseAtStart.
            m_ok = db.open() && query.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                   && query.exec(QStringLiteral("INSERT INTO categories (title) VALUES ('x')"));
            // Signals lock() before waiting, so the test goes on while the transaction is still
            // open.
            m_locked.release();
            // Waits for release() or holdMs, whichever comes first; with holdMs 1000 and no
            // release the lock lasts about one second.
            m_done.tryAcquire(1, m_holdMs);
            // The inserted row is never kept: ROLLBACK ends the transaction and frees the lock.
            query.exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }

private:
    QString m_file;
    int m_holdMs;
    // Written by run() before m_locked is released and read by lock() only after acquiring it, so
    // the semaphore orders the write before the read.
    bool m_ok = false;
    // Both semaphores start at zero: m_locked is raised once when run() has tried to lock, m_done
    // by release().
    QSemaphore m_locked;
    QSemaphore m_done;
};

} // namespace

// Each private slot is one test; a slot with a _data partner runs once per row added there.
class tst_Startup : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesDatabaseWithForeignKeys();
    void secondStartFindsDatabase();
    void storedPathIsUsed_data();
    void storedPathIsUsed();
    void missingStoredFileStopsStartup_data();
    void missingStoredFileStopsStartup();
    void databaseThatCannotOpen_data();
    void databaseThatCannotOpen();
    void reportItemFollowsSettings_data();
    void reportItemFollowsSettings();
    void optionsAppFolderRemovesServer();
    void optionsEmptyPathKeepsOldValue();
    void optionsFileButtonFillsPath();
    void optionsCancelSavesNothing();
    void menuOpensOptionsModally();
    void aboutWindow();
    void workingCopyKeepsEdits();
    void lockedDatabaseAtStart_data();
    void lockedDatabaseAtStart();
};

// With no settings, the first start makes sqlite.db in the fixture folder, so databaseExisted is
// false, and the new connection has foreign keys on.
void tst_Startup::firstStartCreatesDatabaseWithForeignKeys()
{
    RuntimeFixture f;
    TfrmMainCorvinaRun &main = f.start();
    QVERIFY(f.host.messages.isEmpty());
    QVERIFY(QFileInfo::exists(f.path(QStringLiteral("sqlite.db"))));
    QVERIFY(!main.databaseExisted());
    QCOMPARE(main.SQLConnection.databaseFile(), f.path(QStringLiteral("sqlite.db")));
    QCOMPARE(foreignKeys(main), 1);
    QCOMPARE(main.windowTitle(), QStringLiteral("frmMainCorvinaRun"));
    QCOMPARE(main.centralWidget()->size(), QSize(719, 426));
}

// The second start() on the same fixture finds the file the first one made, so databaseExisted
// turns true while the new connection still gets foreign keys.
void tst_Startup::secondStartFindsDatabase()
{
    RuntimeFixture f;
    f.start();
    TfrmMainCorvinaRun &again = f.start();
    QVERIFY(again.databaseExisted());
    QCOMPARE(foreignKeys(again), 1);
    QVERIFY(f.host.messages.isEmpty());
}

void tst_Startup::storedPathIsUsed_data()
{
    // server is the stored setting; elsewhere says whether it names a file outside the fixture
    // folder. A null and an all-blank value both fall back to sqlite.db beside the program.
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("empty value means beside the program") << QString() << false;
    QTest::newRow("blank value means beside the program") << QStringLiteral("   ") << false;
    QTest::newRow("existing file elsewhere") << QStringLiteral("elsewhere") << true;
}

void tst_Startup::storedPathIsUsed()
{
    QFETCH(QString, server);
    QFETCH(bool, elsewhere);
    RuntimeFixture f;
    QTemporaryDir other;
    const QString otherFile = other.filePath(QStringLiteral("shared.db"));
    // The file is made empty, so the runtime must accept an existing zero-byte file and open it
    // instead of making sqlite.db beside the program.
    if (elsewhere) {
        QFile file(otherFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        server = otherFile;
    }
    f.writeSetting(QStringLiteral("server"), server);
    TfrmMainCorvinaRun &main = f.start();
    QVERIFY(f.host.messages.isEmpty());
    QCOMPARE(main.SQLConnection.databaseFile(),
             elsewhere ? otherFile : f.path(QStringLiteral("sqlite.db")));
    // The fallback file exists only when the stored path was not used.
    QCOMPARE(QFileInfo::exists(f.path(QStringLiteral("sqlite.db"))), !elsewhere);
    QCOMPARE(main.databaseExisted(), elsewhere);
    QCOMPARE(foreignKeys(main), 1);
}

void tst_Startup::missingStoredFileStopsStartup_data()
{
    // Both rows store a path that is no usable file, one missing and one a folder made here, and
    // both must be reported the same way.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("folder");
    QTest::newRow("no such file") << QStringLiteral("gone/sqlite.db") << false;
    QTest::newRow("a folder") << QStringLiteral("databases") << true;
}

void tst_Startup::missingStoredFileStopsStartup()
{
    QFETCH(QString, stored);
    QFETCH(bool, folder);
    RuntimeFixture f;
    const QString missing = f.path(stored);
    if (folder)
        QVERIFY(QDir().mkpath(missing));
    f.writeSetting(QStringLiteral("server"), missing);
    TfrmMainCorvinaRun &main = f.start();

    QCOMPARE(f.host.messages.size(), 1);
    const platform::MessageRequest &m = f.host.messages[0];
    QCOMPARE(m.text, QStringLiteral("The database file is not found.\r") + missing);
    QCOMPARE(m.caption, QStringLiteral("Error"));
    QCOMPARE(m.icon, platform::Icon::Information);
    QCOMPARE(m.buttons, platform::Buttons::Ok);
    QCOMPARE(m.owner, &main);

    // The options window is open, not modally, on the stored path; nothing was opened.
    TfrmOptionsCorvinaRun &options = *f.windows->options;
    QVERIFY(options.isVisible());
    QVERIFY(!options.isModal());
    QVERIFY(options.rbDBFilename->isChecked());
    QCOMPARE(options.edFileName->text(), missing);
    QVERIFY(!main.SQLConnection.connected());
    // No fallback file is made in place of the missing one.
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("sqlite.db"))));
    QVERIFY(clientAreaEmpty(main));
    // The client area keeps its designed size even with no controls inside.
    QCOMPARE(main.centralWidget()->size(), QSize(719, 426));
}

void tst_Startup::databaseThatCannotOpen_data()
{
    // exeFolder is the folder the runtime is told it runs from; sqlite.db cannot be made under it,
    // either because the folder is missing or because the path names a plain file.
    QTest::addColumn<QString>("exeFolder");
    QTest::newRow("folder does not exist") << QStringLiteral("no/such/folder");
    QTest::newRow("folder is a file") << QStringLiteral("plain.txt");
}

void tst_Startup::databaseThatCannotOpen()
{
    QFETCH(QString, exeFolder);
    RuntimeFixture f;
    QFile plain(f.path(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Set before start() so the default database path, exeFolder plus /sqlite.db, points where no
    // file can be created.
    platform::setExeFolder(f.path(exeFolder));

    TfrmMainCorvinaRun &main = f.start();
    QCOMPARE(f.host.messages.size(), 1);
    const platform::MessageRequest &m = f.host.messages[0];
    // The expected text is the heading, the full file path, the driver's error text and the
    // question, with the parts separated by \r.
    QCOMPARE(m.text, QStringLiteral("The database cannot be opened.\r") + f.path(exeFolder)
                         + QStringLiteral("/sqlite.db\runable to open database file.\r\r"
                                          "Open the database settings? No closes the program."));
    QCOMPARE(m.icon, platform::Icon::Error);
    QCOMPARE(m.buttons, platform::Buttons::YesNo);
    // Yes: the options window, over a window without the project.
    QVERIFY(main.isVisible());
    QVERIFY(f.windows->options->isVisible());
    QVERIFY(clientAreaEmpty(main));
    QVERIFY(!main.SQLConnection.connected());
}

void tst_Startup::reportItemFollowsSettings_data()
{
    // value is what is stored under mniReport, and a null value writes no key. An absent key and
    // the numbers 1 and 7 show the item; 0 and text that is no number hide it.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("visible");
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("0 hides") << QStringLiteral("0") << false;
    QTest::newRow("1 shows") << QStringLiteral("1") << true;
    QTest::newRow("other number shows") << QStringLiteral("7") << true;
    QTest::newRow("no number hides") << QStringLiteral("abc") << false;
}

void tst_Startup::reportItemFollowsSettings()
{
    QFETCH(QString, value);
    QFETCH(bool, visible);
    RuntimeFixture f;
    // isNull, not isEmpty, tells the absent row from a stored value.
    if (!value.isNull())
        f.writeSetting(QStringLiteral("mniReport"), value);
    TfrmMainCorvinaRun &main = f.start();
    QCOMPARE(main.mniReport->isVisible(), visible);

    // Taking the key away shows nothing again until the next start.
    formats::IniFile settings = f.settings();
    settings.deleteKey(QStringLiteral("Options"), QStringLiteral("mniReport"));
    settings.save();
    f.windows->options->show();
    QCOMPARE(main.mniReport->isVisible(), visible);
}

void tst_Startup::optionsAppFolderRemovesServer()
{
    RuntimeFixture f;
    QFile stored(f.path(QStringLiteral("stored.db")));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.close();
    // The stored path names an existing file, so start-up succeeds and the options window opens
    // with rbDBFilename chosen.
    f.writeSetting(QStringLiteral("server"), stored.fileName());
    f.writeSetting(QStringLiteral("mniReport"), QStringLiteral("1"));
    f.start();
    TfrmOptionsCorvinaRun &options = *f.windows->options;
    options.show();
    QVERIFY(options.rbDBFilename->isChecked());
    QVERIFY(options.edFileName->isEnabled());

    // Choosing the app folder disables the path field and its browse button.
    QTest::mouseClick(options.rbAppFolder, Qt::LeftButton);
    QVERIFY(!options.edFileName->isEnabled());
    QVERIFY(!options.bOpenFile->isEnabled());
    QTest::mouseClick(options.bOK, Qt::LeftButton);

    // OK with the app folder removes the server key rather than storing an empty one, leaves other
    // keys such as mniReport as they were, and asks for a restart in a message owned by the
    // options window, which then closes.
    QVERIFY(!f.settings().valueExists(QStringLiteral("Options"), QStringLiteral("server")));
    QCOMPARE(f.settings().readString(QStringLiteral("Options"), QStringLiteral("mniReport")),
             QStringLiteral("1"));
    QCOMPARE(f.host.messages.size(), 1);
    QCOMPARE(f.host.messages[0].text, QStringLiteral("Restart the program to apply the settings."));
    QCOMPARE(f.host.messages[0].caption, QStringLiteral("Information"));
    QCOMPARE(f.host.messages[0].icon, platform::Icon::Information);
    QCOMPARE(f.host.messages[0].owner, &options);
    QVERIFY(!options.isVisible());

    // The next start uses the file beside the program.
    TfrmMainCorvinaRun &next = f.start();
    QCOMPARE(next.SQLConnection.databaseFile(), f.path(QStringLiteral("sqlite.db")));
}

void tst_Startup::optionsEmptyPathKeepsOldValue()
{
    RuntimeFixture f;
    f.start();
    TfrmOptionsCorvinaRun &options = *f.windows->options;
    options.show();
    QVERIFY(options.rbAppFolder->isChecked());
    // The first OK stores the typed path; the second, with the field emptied, keeps the stored
    // value instead of writing an empty one, and each OK still shows the restart message, two in
    // all.
    QTest::mouseClick(options.rbDBFilename, Qt::LeftButton);
    QVERIFY(options.edFileName->isEnabled());
    options.edFileName->clear();
    QTest::keyClicks(options.edFileName, QStringLiteral("/data/first.db"));
    QTest::mouseClick(options.bOK, Qt::LeftButton);
    QCOMPARE(f.settings().readString(QStringLiteral("Options"), QStringLiteral("server")),
             QStringLiteral("/data/first.db"));

    options.show();
    QCOMPARE(options.edFileName->text(), QStringLiteral("/data/first.db"));
    options.edFileName->selectAll();
    QTest::keyClick(options.edFileName, Qt::Key_Delete);
    QTest::mouseClick(options.bOK, Qt::LeftButton);
    QCOMPARE(f.settings().readString(QStringLiteral("Options"), QStringLiteral("server")),
             QStringLiteral("/data/first.db"));
    QCOMPARE(f.host.messageTexts(),
             QStringList(2, QStringLiteral("Restart the program to apply the settings.")));
}

void tst_Startup::optionsFileButtonFillsPath()
{
    RuntimeFixture f;
    f.start();
    TfrmOptionsCorvinaRun &options = *f.windows->options;
    options.show();
    QTest::mouseClick(options.rbDBFilename, Qt::LeftButton);
    const QString existing = f.path(QStringLiteral("sqlite.db"));
    // Each press of bOpenFile takes the next queued answer: a path to a file that does not exist,
    // then a null string as a cancelled dialog, then the existing sqlite.db. Only the last fills
    // the field, and all three dialogs are recorded, the first with no filter.
    f.host.fileAnswers = {f.path(QStringLiteral("missing.db")), QString(), existing};
    for (int i = 0; i < 2; ++i) { // a file that is not there, then a cancelled dialog
        QTest::mouseClick(options.bOpenFile, Qt::LeftButton);
        QCOMPARE(options.edFileName->text(), QString());
    }
    QTest::mouseClick(options.bOpenFile, Qt::LeftButton);
    QCOMPARE(options.edFileName->text(), existing);
    QCOMPARE(f.host.fileDialogs.size(), 3);
    QCOMPARE(f.host.fileDialogs[0].filter, QString());
    QTest::mouseClick(options.bOK, Qt::LeftButton);
    QCOMPARE(f.settings().readString(QStringLiteral("Options"), QStringLiteral("server")), existing);
}

void tst_Startup::optionsCancelSavesNothing()
{
    RuntimeFixture f;
    f.start();
    TfrmOptionsCorvinaRun &options = *f.windows->options;
    options.show();
    QTest::mouseClick(options.rbDBFilename, Qt::LeftButton);
    QTest::keyClicks(options.edFileName, QStringLiteral("/data/other.db"));
    QTest::mouseClick(options.bCancel, Qt::LeftButton);
    QVERIFY(!options.isVisible());
    // Cancel writes no settings file at all and shows no restart message.
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("settings.ini"))));
    QVERIFY(f.host.messages.isEmpty());
    // Esc is Cancel from the keyboard.
    options.show();
    QTest::mouseClick(options.rbDBFilename, Qt::LeftButton);
    QTest::keyClicks(options.edFileName, QStringLiteral("/data/other.db"));
    QTest::keyClick(options.edFileName, Qt::Key_Escape);
    QVERIFY(!options.isVisible());
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("settings.ini"))));
}

void tst_Startup::menuOpensOptionsModally()
{
    RuntimeFixture f;
    TfrmMainCorvinaRun &main = f.start();
    TfrmOptionsCorvinaRun &options = *f.windows->options;
    bool wasModal = false;
    // The menu action runs the options window modally, so trigger() does not return until it
    // closes; the zero-delay single shot queued first runs inside that modal loop, records that
    // the window is modal and presses OK, which ends the loop.
    QTimer::singleShot(0, &options, [&] {
        wasModal = options.isVisible() && options.isModal();
        QTest::mouseClick(options.rbDBFilename, Qt::LeftButton);
        QTest::keyClicks(options.edFileName, QStringLiteral("/net/share/sqlite.db"));
        QTest::mouseClick(options.bOK, Qt::LeftButton);
    });
    main.mniDBLocation->trigger();
    QVERIFY(wasModal);
    QVERIFY(!options.isVisible());
    QCOMPARE(f.settings().readString(QStringLiteral("Options"), QStringLiteral("server")),
             QStringLiteral("/net/share/sqlite.db"));
}

void tst_Startup::aboutWindow()
{
    RuntimeFixture f;
    TfrmMainCorvinaRun &main = f.start();
    TfrmCorvinaRunAbout &about = *f.windows->about;
    QString link;
    // The same pattern drives the about window from inside its modal loop: the link text is
    // captured before the link is activated, then Button1 closes the window.
    QTimer::singleShot(0, &about, [&] {
        link = about.LinkLabel1->text();
        emit about.LinkLabel1->linkActivated(QStringLiteral("#"));
        QTest::mouseClick(about.Button1, Qt::LeftButton);
    });
    main.mniAbout->trigger();
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(591, 408));
    // Activating the link hands the host exactly one document to open, whose address starts with
    // http.
    QVERIFY(link.startsWith(QLatin1String("Designed By <a href=\"#\">Corvina ")));
    QVERIFY(!about.isVisible());
    QCOMPARE(f.host.openedDocuments.size(), 1);
    QVERIFY(f.host.openedDocuments[0].startsWith(QLatin1String("http")));
}

// The run command's working copy of the sample: made once, then left as the user left it.
void tst_Startup::workingCopyKeepsEdits()
{
    // The working-copy script runs twice on the same target: the first run makes the copy, the
    // second must leave alone whatever the user changed, wrote or removed.
    QTemporaryDir dir;
    const QString sample = QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts");
    const QString work = dir.filePath(QStringLiteral("run/Contacts"));
    const auto makeCopy = [&] {
        QProcess script;
        // bash runs the script with the sample folder and the target as its two arguments; each
        // run must finish within 30 seconds with exit code 0.
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(CORVINA_SOURCE_DIR "/scripts/working-copy"), sample, work});
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 0);
    };
    makeCopy();
    const QString forms = QDir(work).filePath(QStringLiteral("forms.xml"));
    // After the first run the form file matches the sample byte for byte.
    QCOMPARE(readBytes(forms), readBytes(QDir(sample).filePath(QStringLiteral("forms.xml"))));
    const QStringList templates = QDir(QDir(sample).filePath(QStringLiteral("Report")))
                                      .entryList({QStringLiteral("*.fr3")}, QDir::Files);
    QVERIFY(!templates.isEmpty());
    const QString edited = QDir(work).filePath(QStringLiteral("Report/") + templates.first());
    // Edits across the copy: a report template, the form file, the database file written, and
    // tables.ini removed; the second run must keep each as it was left.
    writeBytes(edited, "edited template");
    writeBytes(forms, "<main/>");
    writeBytes(QDir(work).filePath(QStringLiteral("sqlite.db")), "data");
    QVERIFY(QFile::remove(QDir(work).filePath(QStringLiteral("tables.ini"))));

    makeCopy();
    QCOMPARE(readBytes(edited), QByteArray("edited template"));
    QCOMPARE(readBytes(forms), QByteArray("<main/>"));
    QCOMPARE(readBytes(QDir(work).filePath(QStringLiteral("sqlite.db"))), QByteArray("data"));
    QVERIFY(!QFileInfo::exists(QDir(work).filePath(QStringLiteral("tables.ini"))));
    // The run folder holds only Contacts, so the script leaves no other entry beside the copy.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("run"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("Contacts")});
}

// Another program's write lock on the file at start-up is waited for as long as any statement
// waits; when it outlasts that, the user is told and chooses the options window or closing,
// and no form is built half.
void tst_Startup::lockedDatabaseAtStart_data()
{
    // holdMs is how long the other connection keeps its lock; answer is queued for the message
    // shown when the lock outlasts busyTimeoutMs. In the first row no message is expected, so its
    // answer goes unused.
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("answer");
    QTest::newRow("let go within the wait") << 1000 << int(platform::Answer::Yes);
    QTest::newRow("held on, options window") << 10000 << int(platform::Answer::Yes);
    QTest::newRow("held on, closing") << 10000 << int(platform::Answer::No);
}

void tst_Startup::lockedDatabaseAtStart()
{
    QFETCH(int, holdMs);
    QFETCH(int, answer);
    RuntimeFixture f;
    // The copied sample supplies a database with the categories table the holder's INSERT needs;
    // the first start() runs against it before any lock is held.
    f.copySampleProject();
    f.start();
    f.windows.reset();
    // released picks the expected path: with holdMs below busyTimeoutMs the runtime's wait
    // outlasts the lock and start-up goes on.
    const bool released = holdMs < TSQLConnection::busyTimeoutMs;
    LockHolder holder(f.path(QStringLiteral("sqlite.db")), holdMs);
    QVERIFY(holder.lock());
    f.host.messageAnswers.push_back(platform::Answer(answer));
    QElapsedTimer waited;
    waited.start();
    TfrmMainCorvinaRun &main = f.start();
    // Frees the lock as soon as start() returns, so a holder still waiting out its 10000 ms does
    // not keep the file locked during the checks below.
    holder.release();
    // start() blocks for the wait: at least holdMs when the lock is let go, else at least the busy
    // timeout, less 100 ms of slack. With holdMs 1000 it must take at least 900 ms.
    QVERIFY(waited.elapsed() >= (released ? holdMs : TSQLConnection::busyTimeoutMs) - 100);
    if (released) {
        QVERIFY2(f.host.messages.isEmpty(), qPrintable(f.host.messageTexts().join('|')));
        // cbCity being found shows the sample's forms were built once the lock was let go.
        QVERIFY(main.findChild<TdbComboBox *>(QStringLiteral("cbCity")));
        return;
    }
    QCOMPARE(f.host.messages.size(), 1);
    const platform::MessageRequest &m = f.host.messages[0];
    // Only the beginning is compared: heading, path and SQLite's locked error; anything after it
    // may vary.
    QVERIFY2(m.text.startsWith(QStringLiteral("The database cannot be opened.\r")
                               + f.path(QStringLiteral("sqlite.db"))
                               + QStringLiteral("\rdatabase is locked.\r\r")),
             qPrintable(m.text));
    QCOMPARE(m.buttons, platform::Buttons::YesNo);
    QVERIFY(clientAreaEmpty(main));
    QVERIFY(!main.SQLConnection.connected());
    // Yes opens the options window over the still visible main window; No leaves both hidden, as
    // the program closes.
    QCOMPARE(f.windows->options->isVisible(), answer == int(platform::Answer::Yes));
    QCOMPARE(main.isVisible(), answer == int(platform::Answer::Yes));
}

CORVINA_TEST(tst_Startup)
#include "tst_startup.moc"

/*
 * Tests the platform layer through its public calls. It covers mapping locales to language ids and
 * the executable folder override, and temporary files and dated backup names. It also covers
 * replacing several files as one step, refusing paths that are not regular files, and converting
 * pipe-separated file filters. The rest covers reporting failures from slots and events, message
 * and input boxes, and name look-ups in a component list. The failure and message tests create a
 * TestHost and read what it recorded through its messages. The dialog test instead answers the
 * desktop's real boxes with whenModal, and tests that build files work in a QTemporaryDir.
 */
#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An object that fails inside its own event handling, as program code may.
class FailingObject : public QObject {
public:
    // Only User events throw. The platform::Error leaves event() inside Qt's dispatch, which is
    // what failureInEventIsShown sends; every other event goes to QObject.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw platform::Error(QStringLiteral("Broken in an event"));
        return QObject::event(e);
    }
};

} // namespace

// Each private slot is a test case; a slot ending in _data supplies rows to the slot of the same
// name, which QtTest runs once per row.
class tst_Platform : public QObject {
    Q_OBJECT
private slots:
    void languageIds_data();
    void languageIds();
    void exeFolderOverride();
    void newTempFileIsUniqueAndEmpty();
    void newTempFileTakesExtension();
    void datedBackupsNeverReplaceEachOther();
    void filesAreReplacedTogether_data();
    void filesAreReplacedTogether();
    void onlyFilesAreRead_data();
    void onlyFilesAreRead();
    void fileFilters_data();
    void fileFilters();
    void failureInSlotIsShownOnce_data();
    void failureInSlotIsShownOnce();
    void failureInEventIsShown();
    void messageBoxReachesHost();
    void desktopBoxesKeepDefaultAndCaption();
    void componentNamesFollowRenames();
};

// Each row pairs a locale name with its expected id and whether that id counts as a
// Russian-interface language. ru_MD gets an id of its own that does not count. Azerbaijani counts
// only in its Cyrillic form: az_AZ, with no script, gets the Latin form's id.
void tst_Platform::languageIds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("russianInterface");
    QTest::newRow("en_US") << "en_US" << 1033 << false;
    QTest::newRow("C") << "C" << 1033 << false;
    QTest::newRow("en_GB") << "en_GB" << 2057 << false;
    QTest::newRow("de_DE") << "de_DE" << 1031 << false;
    QTest::newRow("ru_RU") << "ru_RU" << 1049 << true;
    QTest::newRow("ru (no region)") << "ru" << 1049 << true;
    QTest::newRow("ru_MD") << "ru_MD" << 2073 << false;
    QTest::newRow("uk_UA") << "uk_UA" << 1058 << true;
    QTest::newRow("be_BY") << "be_BY" << 1059 << true;
    QTest::newRow("kk_KZ") << "kk_KZ" << 1087 << true;
    QTest::newRow("hy_AM") << "hy_AM" << 1067 << true;
    QTest::newRow("az_Cyrl_AZ") << "az_Cyrl_AZ" << 2092 << true;
    QTest::newRow("az_Latn_AZ") << "az_Latn_AZ" << 1068 << false;
    QTest::newRow("az_AZ") << "az_AZ" << 1068 << false;
    QTest::newRow("ky_KG") << "ky_KG" << 1088 << true;
    QTest::newRow("tg_TJ") << "tg_TJ" << 1064 << true;
    // A region Windows has no id for is custom, not the language's default.
    QTest::newRow("ru_UA") << "ru_UA" << 4096 << false;
}

void tst_Platform::languageIds()
{
    QFETCH(QString, locale);
    QFETCH(int, id);
    QFETCH(bool, russianInterface);
    // The second check takes the id, not the locale, so it tests the id table itself.
    QCOMPARE(platform::windowsLanguageId(QLocale(locale)), id);
    QCOMPARE(platform::isRussianInterfaceLanguage(id), russianInterface);
}

void tst_Platform::exeFolderOverride()
{
    // The real folder, with its trailing slash, is the answer whenever no override is set.
    const QString real = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QCOMPARE(platform::exeFolder(), real);
    // The override gains a slash when it lacks one and keeps one it has. An empty string removes
    // the override, so later tests see the real folder again.
    platform::setExeFolder(QStringLiteral("/tmp/some/project"));
    QCOMPARE(platform::exeFolder(), QStringLiteral("/tmp/some/project/"));
    platform::setExeFolder(QStringLiteral("/tmp/other/"));
    QCOMPARE(platform::exeFolder(), QStringLiteral("/tmp/other/"));
    platform::setExeFolder(QString());
    QCOMPARE(platform::exeFolder(), real);
}

void tst_Platform::newTempFileIsUniqueAndEmpty()
{
    // Two calls in a row must give two names, each naming a file that already exists, empty, in
    // the system temporary folder.
    const QString first = platform::newTempFile();
    const QString second = platform::newTempFile();
    QVERIFY(first != second);
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        QVERIFY(info.isFile());
        QCOMPARE(info.size(), 0);
        // Both sides are made absolute, so the check also holds when the temporary path is given
        // as relative.
        QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(info.fileName().startsWith(QLatin1String("tmp")));
        QFile::remove(path);
    }
}

// The unique file is renamed, so nothing of the reserved name is left behind.
void tst_Platform::newTempFileTakesExtension()
{
    const QString first = platform::newTempFileWithExtension(QStringLiteral(".pdf"));
    const QString second = platform::newTempFileWithExtension(QStringLiteral(".pdf"));
    QVERIFY(first != second);
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        QVERIFY(info.isFile());
        QCOMPARE(info.size(), 0);
        QCOMPARE(info.suffix(), QStringLiteral("pdf"));
        QVERIFY(info.fileName().startsWith(QLatin1String("tmp")));
        // For a result a.pdf, no a.tmp may remain beside it.
        QVERIFY(!QFileInfo::exists(info.dir().filePath(info.completeBaseName() + ".tmp")));
        QFile::remove(path);
    }
}

namespace {

// Runs the action and returns the platform::Error message, or an empty string when the action
// returns normally. Other exceptions pass on to the test.
QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

void tst_Platform::filesAreReplacedTogether_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("says"); // after "Unable to write to <the second file>: "
    // The first column chooses how the second target is made to fail; the empty one expects
    // success and no message.
    QTest::newRow("none") << "" << "";
    // The signal is left as the program finds it: the write must fail, not end the program.
    QTest::newRow("second file over the size limit")
        << "limit" << "the file would be larger than the size limit for files here. Save the "
                      "project on another disk or raise the limit; the previous file is kept "
                      "as it was";
    // The second target is a folder with something inside, so renaming the new file over it fails.
    // The expected reason is empty because only the prefix is compared.
    QTest::newRow("second file cannot be renamed over") << "folder" << "";
}

// Several files replaced at once are all the new ones or all the old ones: the second write or
// rename failing puts the first back, and nothing is left beside them.
void tst_Platform::filesAreReplacedTogether()
{
    QFETCH(QString, refusal);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("tables.ini"));
    const QString second = dir.filePath(QStringLiteral("forms.xml"));
    const QString removed = dir.filePath(QStringLiteral("old.txt"));
    const QString linked = dir.filePath(QStringLiteral("link.ini"));
    writeBytes(first, "old tables");
    writeBytes(removed, "to go");
    // Writing through the link must replace the file it points to and leave the link itself a
    // link.
    QVERIFY(QFile::link(first, linked));
    // An unusual mask is set, so that keeping the permissions can be told from getting default
    // ones.
    QFile::setPermissions(first, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions permissions = QFile::permissions(first);
    if (refusal == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(second + QStringLiteral("/inside")));
    else
        writeBytes(second, "old forms");
    // 4000 bytes, over the 1000-byte limit the limit row sets, while "new tables" is 10 bytes; so
    // only the second write passes the limit.
    const QByteArray newForms(4000, 'f');
    const QList<platform::FileReplacement> files{
        {linked, QByteArray("new tables")}, {second, newForms}, {removed, std::nullopt}};
    QString message;
    if (refusal == QLatin1String("limit")) {
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // SIGXFSZ is set to its default action, which ends the process when a write passes the
        // limit. The row therefore passes only if the write fails with a message instead.
        const auto previous = std::signal(SIGXFSZ, SIG_DFL);
        rlimit small = old;
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        message = messageOf([&] { platform::replaceFilesTogether(files); });
        // The limit and the handler are put back before any check, so a failing comparison leaves
        // the process as it was.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    } else {
        message = messageOf([&] { platform::replaceFilesTogether(files); });
    }
    // Hidden entries are listed too, so any temporary file left beside the targets shows up.
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden
                                                        | QDir::NoDotAndDotDot, QDir::Name);
    if (refusal.isEmpty()) {
        QCOMPARE(message, QString());
        QCOMPARE(readBytes(first), QByteArray("new tables"));
        QVERIFY(QFileInfo(linked).isSymLink());
        QCOMPARE(readBytes(second), newForms);
        // old.txt is gone, and nothing but the three expected names remains.
        QCOMPARE(left, (QStringList{"forms.xml", "link.ini", "tables.ini"}));
        // The replaced file keeps the permissions it had.
        QCOMPARE(QFile::permissions(first), permissions);
        return;
    }
    // The message names the second file by its native absolute path, then gives the reason.
    QVERIFY2(message.startsWith(QStringLiteral("Unable to write to %1: %2")
                                    .arg(platform::nativeAbsolutePath(second), says)),
             qPrintable(message));
    // The first file was already replaced when the second failed; it must hold its old content
    // again, and the removal must be undone.
    QCOMPARE(readBytes(first), QByteArray("old tables"));
    QCOMPARE(readBytes(removed), QByteArray("to go"));
    if (refusal == QLatin1String("limit"))
        QCOMPARE(readBytes(second), QByteArray("old forms"));
    else
        QVERIFY(QFileInfo::exists(second + QStringLiteral("/inside")));
    QCOMPARE(left, (QStringList{"forms.xml", "link.ini", "old.txt", "tables.ini"}));
}

// Each row names a kind of path and the reason readFile gives; all reasons end with the same
// advice.
void tst_Platform::onlyFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    const QString put = QStringLiteral(". Put the right file in its place");
    QTest::newRow("pipe") << "pipe" << "it is a device or a pipe, not a file" + put;
    QTest::newRow("link to a device") << "device" << "it is a device or a pipe, not a file" + put;
    QTest::newRow("folder") << "folder" << "it is a folder, not a file" + put;
    QTest::newRow("larger than any file")
        << "large" << "the file is larger than 1024 MB, more than any file of this kind holds" + put;
}

// What is not a file is refused before it is read: a pipe would wait for a writer for good, a
// device or a huge file would be read until the memory ran out.
void tst_Platform::onlyFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("forms.xml"));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    if (kind == QLatin1String("large")) {
        // Sparse: no disk space is taken.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over platform::largestFileRead, the smallest size that must be refused.
        QVERIFY(file.resize(platform::largestFileRead + 1));
    }
    // readFile gives the reason as text and leaves content null, not just empty. readWholeFile
    // throws the same reason after a "Cannot open file" prefix with the native path.
    QCOMPARE(platform::readFile(path).failure, says);
    QVERIFY(platform::readFile(path).content.isNull());
    QCOMPARE(messageOf([&] { platform::readWholeFile(path); }),
             QStringLiteral("Cannot open file \"%1\". %2").arg(platform::nativeAbsolutePath(path), says));
}

// Two copies kept in the same minute get two names; a rename never takes an existing file's place.
void tst_Platform::datedBackupsNeverReplaceEachOther()
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("sqlite.db"));
    // One fixed time, so all three names fall in the same minute.
    const QDateTime when(QDate(2026, 12, 16), QTime(5, 48, 59));
    QStringList backups;
    for (const char *content : {"first", "second", "third"}) {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The database is made anew and renamed away each time. Each datedBackupName call
        // therefore sees the earlier backups and takes the next free name: none, then -2, then -3
        // before the extension.
        const QString backup = platform::datedBackupName(database, when);
        platform::renameFile(database, backup);
        backups.append(QFileInfo(backup).fileName());
        QVERIFY(!QFileInfo::exists(database));
    }
    QCOMPARE(backups, (QStringList{"sqlite-2026-12-16-0548.db", "sqlite-2026-12-16-0548-2.db",
                                   "sqlite-2026-12-16-0548-3.db"}));
    // A name with no extension gets its stamp at the end.
    QCOMPARE(QFileInfo(platform::datedBackupName(dir.filePath(QStringLiteral("notes")), when))
                 .fileName(),
             QStringLiteral("notes-2026-12-16-0548"));

    QFile file(database);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Renaming onto an existing backup must throw, name the target in native form, and leave both
    // files as they were.
    const QString taken = dir.filePath(backups.first());
    try {
        platform::renameFile(database, taken);
        QFAIL("renamed over an existing file");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(taken)),
                 qPrintable(error.message()));
    }
    QVERIFY(QFileInfo::exists(database));
    QFile kept(taken);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The taken backup still holds the first content, so nothing was written over it.
    QCOMPARE(kept.readAll(), QByteArray("first"));
}

// Rows turn "name|patterns" pairs into Qt's form: "name (patterns)" joined by ";;". Patterns come
// from the second part of each pair, with semicolons as spaces and an empty trailing pattern
// dropped; a name without a pattern list gets one added.
void tst_Platform::fileFilters_data()
{
    QTest::addColumn<QString>("pipeFilter");
    QTest::addColumn<QString>("qtFilter");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one entry") << "Bitmaps (*.bmp)|*.bmp" << "Bitmaps (*.bmp)";
    QTest::newRow("patterns from the second part, trailing separator")
        << "All (*.gif;*.png)|*.gif;*.png;|GIF Image (*.gif)|*.gif"
        << "All (*.gif *.png);;GIF Image (*.gif)";
    QTest::newRow("name without patterns") << "Reports|*.fr3" << "Reports (*.fr3)";
}

void tst_Platform::fileFilters()
{
    QFETCH(QString, pipeFilter);
    QFETCH(QString, qtFilter);
    QCOMPARE(platform::qtFileFilter(pipeFilter), qtFilter);
}

void tst_Platform::failureInSlotIsShownOnce_data()
{
    // standard chooses between throwing std::runtime_error and platform::Error; shown is the text
    // the host must get.
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("shown");
    // A message ending in a letter gets its full stop, as the class library's handler adds it.
    QTest::newRow("own error") << "Disk is full" << false << "Disk is full.";
    QTest::newRow("ends with stop") << "Disk is full." << false << "Disk is full.";
    // The text ends in "!", not a letter, so no stop is added.
    QTest::newRow("standard exception") << "bad thing!" << true << "bad thing!";
    QTest::newRow("cyrillic") << "Ошибка базы" << false << "Ошибка базы.";
}

void tst_Platform::failureInSlotIsShownOnce()
{
    QFETCH(QString, thrown);
    QFETCH(bool, standard);
    QFETCH(QString, shown);
    TestHost host;
    QPushButton button;
    // guarded wraps the lambda so that its throw is caught where the slot runs; the click returns
    // normally to the test.
    QObject::connect(&button, &QPushButton::clicked, &button, platform::guarded([&] {
        if (standard)
            throw std::runtime_error(thrown.toStdString());
        throw platform::Error(thrown);
    }));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // Exactly one message, with the application title, the error icon and OK alone.
    QCOMPARE(host.messages.size(), 1);
    QCOMPARE(host.messages[0].text, shown);
    QCOMPARE(host.messages[0].caption, platform::applicationTitle());
    QCOMPARE(host.messages[0].icon, platform::Icon::Error);
    QCOMPARE(host.messages[0].buttons, platform::Buttons::Ok);
}

void tst_Platform::failureInEventIsShown()
{
    TestHost host;
    FailingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers at once, so the throw has happened and been reported by the time it
    // returns, with a stop added as for slots.
    QCoreApplication::sendEvent(&object, &event);
    QCOMPARE(host.messageTexts(), QStringList{QStringLiteral("Broken in an event.")});
}

void tst_Platform::messageBoxReachesHost()
{
    TestHost host;
    // The queued No is the host's answer to the next message. The text with "\r" must reach the
    // host unchanged, with its owner.
    host.messageAnswers.push_back(platform::Answer::No);
    QWidget owner;
    const auto answer = platform::messageBox(&owner, QStringLiteral("Delete?\rReally"),
                                             QStringLiteral("Confirm"), platform::Icon::Question,
                                             platform::Buttons::YesNo);
    QCOMPARE(answer, platform::Answer::No);
    QCOMPARE(host.messages.size(), 1);
    QCOMPARE(host.messages[0].owner, &owner);
    QCOMPARE(host.messages[0].text, QStringLiteral("Delete?\rReally"));
    QCOMPARE(host.messages[0].icon, platform::Icon::Question);
    QCOMPARE(host.messages[0].buttons, platform::Buttons::YesNo);
}

// The desktop's own boxes: Enter on a question gives its default answer, and an input box is
// wide enough for its whole caption.
void tst_Platform::desktopBoxesKeepDefaultAndCaption()
{
    QString defaultButton;
    // When a modal QMessageBox opens, the callback records its default button and presses Return,
    // which chooses that button.
    whenModal<QMessageBox>([&](QMessageBox *box) {
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const auto answer = platform::messageBox(nullptr, QStringLiteral("Start anew?"),
                                             QStringLiteral("Confirm"), platform::Icon::Question,
                                             platform::Buttons::YesNo, platform::Answer::No);
    QCOMPARE(answer, platform::Answer::No);
    // The '&' marks a mnemonic in the button text; it is removed before comparing.
    QCOMPARE(defaultButton.remove(QLatin1Char('&')), QStringLiteral("No"));

    // Captions in two scripts and of several lengths, so the width is checked against more than
    // one measurement.
    for (const QString &caption : {QStringLiteral("The new database table"),
                                   QStringLiteral("Новая таблица базы данных"),
                                   QStringLiteral("The new name of the table")}) {
        int width = 0;
        int needed = 0;
        whenModal<QInputDialog>([&](QInputDialog *dialog) {
            width = dialog->width();
            QFont bold = dialog->font();
            bold.setBold(true);
            // The title is measured in bold, so the check asks for the wider of the two
            // renderings.
            needed = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // Escape cancels the box, so inputBox gives no value.
        QCOMPARE(platform::inputBox(nullptr, caption, QStringLiteral("Name"), QString()),
                 std::optional<QString>());
        // Beside the caption the title bar holds the window's icon and three buttons.
        QVERIFY2(width >= needed + 4 * 22, qPrintable(QStringLiteral("%1: %2 wide, the caption %3")
                                                      .arg(caption).arg(width).arg(needed)));
    }
}

// Look-ups go through an index; it must answer as a scan of the list in creation order would,
// whatever was renamed or deleted since the components were added.
void tst_Platform::componentNamesFollowRenames()
{
    QObject owner;
    TComponentList list;
    QList<QObject *> made;
    // Four components, one with an empty name. Find ignores letter case, as the checks below show.
    for (const char *name : {"Edit1", "Button1", "", "edit2"}) {
        made.append(new QObject(&owner));
        made.back()->setObjectName(QLatin1String(name));
        list.Add(made.back());
    }
    QCOMPARE(list.Find(QStringLiteral("EDIT1")), made[0]);
    // An empty name is looked up like any other; the component without a name answers.
    QCOMPARE(list.Find(QString()), made[2]);
    // A prefix of a name is no match.
    QVERIFY(!list.Find(QStringLiteral("Edit")));

    // The list is not told of the rename, yet Find follows it: the old name no longer answers, the
    // new one does.
    made[3]->setObjectName(QStringLiteral("Total"));
    QVERIFY(!list.Find(QStringLiteral("edit2")));
    QCOMPARE(list.Find(QStringLiteral("total")), made[3]);
    // Two components bearing one name: the earlier one answers, the later once it is gone.
    made[1]->setObjectName(QStringLiteral("TOTAL"));
    QCOMPARE(list.Find(QStringLiteral("Total")), made[1]);
    // Deleting the object also takes it out of the list. Items then holds the other three in the
    // order they were added.
    delete made[1];
    QCOMPARE(list.Find(QStringLiteral("Total")), made[3]);
    QCOMPARE(list.Items(), (QList<QObject *>{made[0], made[2], made[3]}));
}

CORVINA_TEST(tst_Platform)
#include "tst_platform.moc"

#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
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
#include <stdexcept>

namespace {

// An object that fails inside its own event handling, as program code may.
class FailingObject : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw platform::Error(QStringLiteral("Broken in an event"));
        return QObject::event(e);
    }
};

} // namespace

class tst_Platform : public QObject {
    Q_OBJECT
private slots:
    void languageIds_data();
    void languageIds();
    void exeFolderOverride();
    void newTempFileIsUniqueAndEmpty();
    void newTempFileTakesExtension();
    void datedBackupsNeverReplaceEachOther();
    void fileFilters_data();
    void fileFilters();
    void failureInSlotIsShownOnce_data();
    void failureInSlotIsShownOnce();
    void failureInEventIsShown();
    void messageBoxReachesHost();
    void desktopBoxesKeepDefaultAndCaption();
    void componentNamesFollowRenames();
};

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
    QCOMPARE(platform::windowsLanguageId(QLocale(locale)), id);
    QCOMPARE(platform::isRussianInterfaceLanguage(id), russianInterface);
}

void tst_Platform::exeFolderOverride()
{
    const QString real = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QCOMPARE(platform::exeFolder(), real);
    platform::setExeFolder(QStringLiteral("/tmp/some/project"));
    QCOMPARE(platform::exeFolder(), QStringLiteral("/tmp/some/project/"));
    platform::setExeFolder(QStringLiteral("/tmp/other/"));
    QCOMPARE(platform::exeFolder(), QStringLiteral("/tmp/other/"));
    platform::setExeFolder(QString());
    QCOMPARE(platform::exeFolder(), real);
}

void tst_Platform::newTempFileIsUniqueAndEmpty()
{
    const QString first = platform::newTempFile();
    const QString second = platform::newTempFile();
    QVERIFY(first != second);
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        QVERIFY(info.isFile());
        QCOMPARE(info.size(), 0);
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
        QVERIFY(!QFileInfo::exists(info.dir().filePath(info.completeBaseName() + ".tmp")));
        QFile::remove(path);
    }
}

// Two copies kept in the same minute get two names; a rename never takes an existing file's place.
void tst_Platform::datedBackupsNeverReplaceEachOther()
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("sqlite.db"));
    const QDateTime when(QDate(2026, 12, 16), QTime(5, 48, 59));
    QStringList backups;
    for (const char *content : {"first", "second", "third"}) {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QString backup = platform::datedBackupName(database, when);
        platform::renameFile(database, backup);
        backups.append(QFileInfo(backup).fileName());
        QVERIFY(!QFileInfo::exists(database));
    }
    QCOMPARE(backups, (QStringList{"sqlite-2026-12-16-0548.db", "sqlite-2026-12-16-0548-2.db",
                                   "sqlite-2026-12-16-0548-3.db"}));
    QCOMPARE(QFileInfo(platform::datedBackupName(dir.filePath(QStringLiteral("notes")), when))
                 .fileName(),
             QStringLiteral("notes-2026-12-16-0548"));

    QFile file(database);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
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
    QCOMPARE(kept.readAll(), QByteArray("first"));
}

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
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("shown");
    // A message ending in a letter gets its full stop, as the class library's handler adds it.
    QTest::newRow("own error") << "Disk is full" << false << "Disk is full.";
    QTest::newRow("ends with stop") << "Disk is full." << false << "Disk is full.";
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
    QObject::connect(&button, &QPushButton::clicked, &button, platform::guarded([&] {
        if (standard)
            throw std::runtime_error(thrown.toStdString());
        throw platform::Error(thrown);
    }));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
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
    QCoreApplication::sendEvent(&object, &event);
    QCOMPARE(host.messageTexts(), QStringList{QStringLiteral("Broken in an event.")});
}

void tst_Platform::messageBoxReachesHost()
{
    TestHost host;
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
    whenModal<QMessageBox>([&](QMessageBox *box) {
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const auto answer = platform::messageBox(nullptr, QStringLiteral("Start anew?"),
                                             QStringLiteral("Confirm"), platform::Icon::Question,
                                             platform::Buttons::YesNo, platform::Answer::No);
    QCOMPARE(answer, platform::Answer::No);
    QCOMPARE(defaultButton.remove(QLatin1Char('&')), QStringLiteral("No"));

    for (const QString &caption : {QStringLiteral("The new database table"),
                                   QStringLiteral("Новая таблица базы данных"),
                                   QStringLiteral("The new name of the table")}) {
        int width = 0;
        int needed = 0;
        whenModal<QInputDialog>([&](QInputDialog *dialog) {
            width = dialog->width();
            QFont bold = dialog->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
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
    for (const char *name : {"Edit1", "Button1", "", "edit2"}) {
        made.append(new QObject(&owner));
        made.back()->setObjectName(QLatin1String(name));
        list.Add(made.back());
    }
    QCOMPARE(list.Find(QStringLiteral("EDIT1")), made[0]);
    QCOMPARE(list.Find(QString()), made[2]);
    QVERIFY(!list.Find(QStringLiteral("Edit")));

    made[3]->setObjectName(QStringLiteral("Total"));
    QVERIFY(!list.Find(QStringLiteral("edit2")));
    QCOMPARE(list.Find(QStringLiteral("total")), made[3]);
    // Two components bearing one name: the earlier one answers, the later once it is gone.
    made[1]->setObjectName(QStringLiteral("TOTAL"));
    QCOMPARE(list.Find(QStringLiteral("Total")), made[1]);
    delete made[1];
    QCOMPARE(list.Find(QStringLiteral("Total")), made[3]);
    QCOMPARE(list.Items(), (QList<QObject *>{made[0], made[2], made[3]}));
}

CORVINA_TEST(tst_Platform)
#include "tst_platform.moc"

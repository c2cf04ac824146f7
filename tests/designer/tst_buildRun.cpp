#include "DesignerFixture.h"
#include "GridInput.h"
#include "RuntimeSchema.h"

#include "designer/base/uLang.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/FormsFile.h"
#include "formats/PictureArchive.h"
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"
#include "tests/support/Programs.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtEndian>

using designer::Lang;

namespace {

// The designer, with the runtime beside it as the build places it there, and the folder of a
// project "Shop" to save into.
struct BuildFixture {
    DesignerFixture f;
    TfrmMain *m = f.main();
    const QString folder = f.path(QStringLiteral("Shop")) + QLatin1Char('/');
    const QString runtimeCopy = folder + QStringLiteral("Shop.exe");

    BuildFixture() { QDir().mkpath(folder); }

    void saveAs()
    {
        f.host.saveAnswers = {folder + QStringLiteral("Shop.crv")};
        m->mniSaveAs->trigger();
        QCOMPARE(ProjectInfo.Path, folder);
    }
    void newTable(const QString &name)
    {
        f.host.inputAnswers = {name};
        m->bNewTable->click();
    }
    // Places a picture on the first form with the palette, as a user does.
    TdbImage *placeImage(QPoint pos, const QString &fileName)
    {
        QTabBar *bar = m->PageControl->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        m->ToolBarControls->findChild<QAction *>(QStringLiteral("tbImage"))->trigger();
        QTest::mouseClick(m->GetActiveDesignPanelForm(), Qt::LeftButton, {}, pos);
        auto *image = qobject_cast<TdbImage *>(m->CurrentCtrlInspector.data());
        if (image)
            image->dbFileName = fileName;
        return image;
    }
    QString started() const { return runtimeCopy + QLatin1Char('|') + folder; }
};

QByteArray int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A package entry as the runtime reads it: the picture file's bytes as one zlib stream
// (level 9, 15-bit window; qCompress puts the length before the same stream).
QByteArray packageEntry(const QByteArray &name, const QByteArray &data)
{
    return int32(qint32(name.size())) + name + int32(qint32(data.size()))
           + qCompress(data, 9).mid(4);
}

QList<TPictureEntry> packageEntries(const QString &fileName)
{
    QList<TPictureEntry> entries;
    TPictureArchiveReader reader(fileName);
    while (std::optional<TPictureEntry> entry = reader.next())
        entries.append(*entry);
    return entries;
}

// The dated copies that re-creating the database left beside it ("sqlite-2026-12-16-0548.db").
QStringList databaseBackups(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("sqlite-*.db")}, QDir::Files,
                                                     QDir::Name);
    static const QRegularExpression dated(
        QStringLiteral("^sqlite-\\d{4}-\\d\\d-\\d\\d-\\d{4}(-\\d+)?\\.db$"));
    QStringList backups;
    for (const QString &name : names)
        if (dated.match(name).hasMatch())
            backups.append(folder + name);
    return backups;
}

// The question Run asks before the database is made anew: the structure changed, re-create?,
// what becomes of the records and where the old file is kept.
void checkRecreateQuestion(const platform::MessageRequest &question, const QString &backup)
{
    QCOMPARE(question.text, Lang.The_database_structure_has_been_modified + QLatin1Char('\r')
                                + Lang.Do_you_want_to_recreate_database + QLatin1Char('\r')
                                + Lang.Recreate_database_keeps_backup.arg(
                                    QDir::toNativeSeparators(backup)));
    QCOMPARE(question.caption, Lang.Confirm);
    QCOMPARE(question.icon, platform::Icon::Question);
    QCOMPARE(question.buttons, platform::Buttons::YesNo);
    // Enter keeps the records.
    QCOMPARE(question.defaultAnswer, std::optional(platform::Answer::No));
}

// The backup a question names: the text after its last line break.
QString namedBackup(const platform::MessageRequest &question)
{
    return QDir::fromNativeSeparators(question.text.section(QLatin1Char('\r'), -1));
}

} // namespace

class tst_BuildRun : public QObject {
    Q_OBJECT
private slots:
    void neverSavedProjectIsSavedFirstAndNotStarted();
    void outdatedDatabaseIsAskedAboutOncePerChange();
    void picturesArePackedOnlyWhenTheFormsHaveThem();
    void missingPictureFilesKeepThePackagedPictures_data();
    void missingPictureFilesKeepThePackagedPictures();
    void unwritablePackageStaysAsItWas();
    void missingRuntimeIsToldAndTheRunGoesOn();
    void failingStepStopsTheRun_data();
    void failingStepStopsTheRun();
    void copiedRuntimeMakesTheDatabase();
    void renamedFieldMakesANewDatabase();
    void failedBackupKeepsTheDatabase();
    void builtProjectShowsItsPicture();
    void saveAsCarriesReportsAndPictures_data();
    void saveAsCarriesReportsAndPictures();
    void saveAsTellsWhichFilesStayedBehind();
};

void tst_BuildRun::neverSavedProjectIsSavedFirstAndNotStarted()
{
    BuildFixture b;
    // Declined: nothing saved, nothing started.
    b.f.host.messageAnswers = {platform::Answer::No};
    QVERIFY(QTest::qWaitForWindowActive(b.m));
    QTest::keyClick(b.m, Qt::Key_F9);
    QCOMPARE(b.f.host.messages.size(), 1);
    const platform::MessageRequest &question = b.f.host.messages.first();
    QCOMPARE(question.text, Lang.Before_running_project_you_need_save_it + QLatin1Char('\r')
                                + Lang.Would_you_like_to_do_this_now);
    QCOMPARE(question.caption, Lang.Error);
    QCOMPARE(question.icon, platform::Icon::Question);
    QCOMPARE(question.buttons, platform::Buttons::YesNo);
    QVERIFY(b.f.host.saveDialogs.isEmpty());
    QVERIFY(ProjectInfo.ProjectFile.isEmpty());

    // Accepted: saved under a name and built, still not started.
    b.f.host.messageAnswers = {platform::Answer::Yes};
    b.f.host.saveAnswers = {b.folder + QStringLiteral("Shop.crv")};
    b.m->tbRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 2);
    QCOMPARE(b.f.host.saveDialogs.size(), 1);
    QVERIFY(QFile::exists(b.folder + QStringLiteral("Shop.crv")));
    QVERIFY(QFileInfo(b.folder + QStringLiteral("Report")).isDir());
    const QFileInfo copy(b.runtimeCopy);
    QCOMPARE(copy.size(), QFileInfo(ExePath + QStringLiteral("builder.dll")).size());
    QVERIFY(copy.isExecutable());
    QVERIFY(b.f.host.startedPrograms.isEmpty());

    // The next Run saves in place and starts the copy in the project folder.
    b.m->mniRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 2);
    QCOMPARE(b.f.host.saveDialogs.size(), 1);
    QCOMPARE(b.f.host.startedPrograms, QStringList{b.started()});
    QVERIFY(ProjectInfo.IsSaved);
}

void tst_BuildRun::outdatedDatabaseIsAskedAboutOncePerChange()
{
    BuildFixture b;
    b.saveAs();
    const QString database = b.folder + QStringLiteral("sqlite.db");
    b.newTable(QStringLiteral("Clients"));
    QVERIFY(ProjectInfo.IsTablesChange);
    // No database yet: the runtime makes one anyway, and the change is kept for later.
    b.m->mniRun->trigger();
    QVERIFY(b.f.host.messages.isEmpty());
    QVERIFY(ProjectInfo.IsTablesChange);

    writeBytes(database, "old");
    // What a runtime stopped in the middle of a write leaves beside it.
    writeBytes(database + QStringLiteral("-journal"), "journal");
    struct Step {
        const char *tableAdded;
        std::optional<platform::Answer> answer; // none: no question
        bool databaseKept;
    };
    const QList<Step> steps{
        {nullptr, platform::Answer::No, true},
        {nullptr, std::nullopt, true},
        {"Goods", platform::Answer::No, true},
        {"Orders", platform::Answer::Yes, false},
    };
    for (const Step &step : steps) {
        if (step.tableAdded)
            b.newTable(QString::fromLatin1(step.tableAdded));
        b.f.host.messages.clear();
        if (step.answer)
            b.f.host.messageAnswers = {*step.answer};
        b.m->mniRun->trigger();
        if (step.answer) {
            QCOMPARE(b.f.host.messages.size(), 1);
            const platform::MessageRequest &question = b.f.host.messages.first();
            checkRecreateQuestion(question, namedBackup(question));
            QCOMPARE(QFileInfo(namedBackup(question)).absolutePath(),
                     QFileInfo(database).absolutePath());
        } else {
            QVERIFY(b.f.host.messages.isEmpty());
        }
        QCOMPARE(QFile::exists(database), step.databaseKept);
        // Yes puts the old file aside under the name the question gave, whole.
        const QStringList backups = databaseBackups(b.folder);
        QCOMPARE(backups.size(), step.databaseKept ? 0 : 1);
        if (!step.databaseKept) {
            QCOMPARE(backups.first(), namedBackup(b.f.host.messages.first()));
            QCOMPARE(readBytes(backups.first()), QByteArray("old"));
            QCOMPARE(readBytes(backups.first() + QStringLiteral("-journal")), QByteArray("journal"));
            QVERIFY(!QFile::exists(database + QStringLiteral("-journal")));
        }
        QVERIFY(!ProjectInfo.IsTablesChange);
    }
    QCOMPARE(b.f.host.startedPrograms.size(), 1 + int(steps.size()));
}

void tst_BuildRun::picturesArePackedOnlyWhenTheFormsHaveThem()
{
    BuildFixture b;
    b.saveAs();
    const QString package = b.folder + QStringLiteral("graphics.dll");
    const auto run = [&b] {
        b.m->mniRun->trigger();
        QVERIFY(b.f.host.messages.isEmpty());
    };

    // No picture: an older package goes and none comes.
    writeBytes(package, "older package");
    run();
    QVERIFY(!QFile::exists(package));
    // A picture whose file is not there, one with no file, and one on a drive of another
    // system (absolute, so not looked for in the project folder) are left out.
    QVERIFY(b.placeImage(QPoint(16, 16), QStringLiteral("logo.png")));
    QVERIFY(b.placeImage(QPoint(16, 64), QString()));
    const QString drivePath = QStringLiteral("D:\\Pics\\logo.png");
    writeBytes(b.folder + drivePath, "not this one");
    QVERIFY(b.placeImage(QPoint(16, 112), drivePath));
    run();
    QVERIFY(!QFile::exists(package));

    // One picture beside the project: 4 + 4 + 22 + 4 bytes and its zlib stream.
    const QByteArray logo = pictureBytes(QSize(12, 8), Qt::red, "PNG");
    writeBytes(b.folder + QStringLiteral("logo.png"), logo);
    run();
    const QByteArray logoEntry = packageEntry("Forms.Form1.Image1.png", logo);
    QCOMPARE(readBytes(package), int32(1) + logoEntry);
    QCOMPARE(readBytes(package).size(), 4 + 4 + 22 + 4 + qCompress(logo, 9).size() - 4);

    // A picture named by its full path is taken from there, after the earlier ones.
    QDir().mkpath(b.f.path(QStringLiteral("Pictures")));
    const QString absolute = b.f.path(QStringLiteral("Pictures/Photo.JPG"));
    const QByteArray photo = pictureBytes(QSize(12, 8), Qt::blue, "JPEG");
    writeBytes(absolute, photo);
    QVERIFY(b.placeImage(QPoint(16, 160), absolute));
    run();
    QCOMPARE(readBytes(package),
             int32(2) + logoEntry + packageEntry("Forms.Form1.Image4.JPG", photo));
    const QList<TPictureEntry> entries = packageEntries(package);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(1).name, QStringLiteral("Forms.Form1.Image4.JPG"));
    QCOMPARE(entries.at(1).data, photo);
    // The compression's temporary file is gone.
    QCOMPARE(QDir(b.folder).entryList({QStringLiteral("tmp*")}, QDir::AllEntries), QStringList());
    QCOMPARE(b.f.host.startedPrograms.size(), 4);
}

// A project whose picture files are not in its folder (brought from another machine, or moved)
// keeps the pictures the package of its last Run holds; a file at hand is packed afresh.
void tst_BuildRun::missingPictureFilesKeepThePackagedPictures_data()
{
    QTest::addColumn<bool>("photoAtHand");
    QTest::newRow("all files gone") << false;
    QTest::newRow("one file gone, one changed") << true;
}

void tst_BuildRun::missingPictureFilesKeepThePackagedPictures()
{
    QFETCH(bool, photoAtHand);
    BuildFixture b;
    b.saveAs();
    const QString package = b.folder + QStringLiteral("graphics.dll");
    const QByteArray logo = pictureBytes(QSize(24, 16), Qt::darkGreen, "PNG");
    const QByteArray photo = pictureBytes(QSize(12, 8), Qt::blue, "JPEG");
    QVERIFY(QDir().mkpath(b.folder + QStringLiteral("img")));
    writeBytes(b.folder + QStringLiteral("logo.png"), logo);
    writeBytes(b.folder + QStringLiteral("img/photo.jpg"), photo);
    QVERIFY(b.placeImage(QPoint(16, 16), QStringLiteral("logo.png")));
    QVERIFY(b.placeImage(QPoint(16, 64), QStringLiteral("nowhere.png")));
    QVERIFY(b.placeImage(QPoint(16, 112), QStringLiteral("img/photo.jpg")));
    b.m->mniRun->trigger();
    const QByteArray first = readBytes(package);
    QCOMPARE(packageEntries(package).size(), 2);

    QVERIFY(QFile::remove(b.folder + QStringLiteral("logo.png")));
    const QByteArray newPhoto = pictureBytes(QSize(10, 10), Qt::yellow, "JPEG");
    if (photoAtHand)
        writeBytes(b.folder + QStringLiteral("img/photo.jpg"), newPhoto);
    else
        QVERIFY(QDir(b.folder + QStringLiteral("img")).removeRecursively());
    b.m->mniRun->trigger();
    QCOMPARE(b.f.host.messageTexts(), QStringList());
    QCOMPARE(b.f.host.startedPrograms.size(), 2);
    // In the forms' order, the carried picture byte for byte.
    const QList<TPictureEntry> entries = packageEntries(package);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).name, QStringLiteral("Forms.Form1.Image1.png"));
    QCOMPARE(entries.at(0).data, logo);
    QCOMPARE(entries.at(1).name, QStringLiteral("Forms.Form1.Image3.jpg"));
    QCOMPARE(entries.at(1).data, photoAtHand ? newPhoto : photo);
    if (!photoAtHand)
        QCOMPARE(readBytes(package), first);
    QCOMPARE(QDir(b.folder).entryList({QStringLiteral("tmp*")}, QDir::AllEntries), QStringList());

    // The runtime puts the carried picture on its form.
    const QString output = QString::fromUtf8(programOutput(
        QStringLiteral(CORVINA_RUNTIME_PROBE), {b.folder, QStringLiteral("picture:main.Image1")}));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(logo, QCryptographicHash::Sha1).toHex());
    QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"forms\tForm1", "picture\t24x16\t" + hash, "done\t"}));

    // A control renamed or cleared has no entry to carry: with nothing left, the package goes.
    if (!photoAtHand) {
        const QList<TdbImage *> images =
            b.m->GetActiveDesignForm()->Components.ItemsOf<TdbImage>();
        QCOMPARE(images.size(), 3);
        images.at(0)->setObjectName(QStringLiteral("Logo"));
        images.at(2)->dbFileName.clear();
        b.m->mniRun->trigger();
        QCOMPARE(b.f.host.messageTexts(), QStringList());
        QVERIFY(!QFile::exists(package));
    }
}

// A package that cannot be written whole (a disk that takes only part of it) is told, leaves
// the package of the last Run as it was, pictures carried from it and all, and runs nothing.
void tst_BuildRun::unwritablePackageStaysAsItWas()
{
    BuildFixture b;
    b.saveAs();
    const QString package = b.folder + QStringLiteral("graphics.dll");
    const QByteArray logo = pictureBytes(QSize(24, 16), Qt::darkGreen, "PNG");
    writeBytes(b.folder + QStringLiteral("logo.png"), logo);
    writeBytes(b.folder + QStringLiteral("photo.png"), pictureBytes(QSize(8, 8), Qt::red, "PNG"));
    QVERIFY(b.placeImage(QPoint(16, 16), QStringLiteral("logo.png")));
    QVERIFY(b.placeImage(QPoint(16, 64), QStringLiteral("photo.png")));
    b.m->mniRun->trigger();
    const QByteArray before = readBytes(package);
    QCOMPARE(packageEntries(package).size(), 2);

    // The logo's file is gone; the photo is now one that does not compress.
    QVERIFY(QFile::remove(b.folder + QStringLiteral("logo.png")));
    QByteArray noise(512 * 1024, Qt::Uninitialized);
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    writeBytes(b.folder + QStringLiteral("photo.png"), noise);
    b.f.host.messages.clear();
    {
        const FileSizeLimit disk(256 * 1024);
        b.m->mniRun->trigger();
    }
    QCOMPARE(b.f.host.messages.size(), 1);
    // It names the package, not the scratch file its pictures are compressed in.
    const QString told = b.f.host.messages.first().text;
    QVERIFY2(told.startsWith(QStringLiteral("Unable to write to %1: ")
                                 .arg(QDir::toNativeSeparators(package))),
             qPrintable(told));
    QCOMPARE(b.f.host.messages.first().icon, platform::Icon::Error);
    QCOMPARE(b.f.host.startedPrograms.size(), 1);
    QCOMPARE(readBytes(package), before);
    QCOMPARE(QDir(b.folder).entryList({QStringLiteral("tmp*"), QStringLiteral("*.dll.*")},
                                      QDir::AllEntries | QDir::Hidden),
             QStringList());

    // With room again the next Run packs both.
    b.f.host.messages.clear();
    b.m->mniRun->trigger();
    QCOMPARE(b.f.host.messageTexts(), QStringList());
    const QList<TPictureEntry> entries = packageEntries(package);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).data, logo);
    QCOMPARE(entries.at(1).data, noise);
}

void tst_BuildRun::missingRuntimeIsToldAndTheRunGoesOn()
{
    BuildFixture b;
    // A designer folder without the runtime.
    const QTemporaryDir designerFolder;
    ExePath = designerFolder.path() + QLatin1Char('/');
    const QString missing = designerFolder.filePath(QStringLiteral("builder.dll"));
    b.saveAs();
    // Save As still saves and makes the report folder.
    QCOMPARE(b.f.host.messageTexts(), QStringList{Lang.File_not_found + QLatin1Char('\r') + missing});
    QCOMPARE(b.f.host.messages.first().caption, Lang.Error);
    QCOMPARE(b.f.host.messages.first().icon, platform::Icon::Information);
    QVERIFY(QFile::exists(b.folder + QStringLiteral("Shop.crv")));
    QVERIFY(QFileInfo(b.folder + QStringLiteral("Report")).isDir());
    QVERIFY(!QFile::exists(b.runtimeCopy));

    // Run tells it again and starts whatever copy the folder holds.
    b.m->mniRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 2);
    QCOMPARE(b.f.host.messages.last().text, b.f.host.messages.first().text);
    QCOMPARE(b.f.host.startedPrograms, QStringList{b.started()});
}

void tst_BuildRun::failingStepStopsTheRun_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("save") << QStringLiteral("tables.ini");
    QTest::newRow("picture package") << QStringLiteral("graphics.dll");
}

void tst_BuildRun::failingStepStopsTheRun()
{
    QFETCH(QString, blocked);
    BuildFixture b;
    b.saveAs();
    // A table to save and a picture to pack; a folder stands where the file is to be written.
    b.newTable(QStringLiteral("Clients"));
    writeBytes(b.folder + QStringLiteral("logo.png"), pictureBytes(QSize(4, 4), Qt::red, "PNG"));
    QVERIFY(b.placeImage(QPoint(16, 16), QStringLiteral("logo.png")));
    QVERIFY(QDir().mkdir(b.folder + blocked));
    b.m->mniRun->trigger();
    // The error is shown and the steps after the failing one do not run.
    QCOMPARE(b.f.host.messages.size(), 1);
    QVERIFY2(b.f.host.messages.first().text.contains(blocked),
             qPrintable(b.f.host.messages.first().text));
    QCOMPARE(b.f.host.messages.first().icon, platform::Icon::Error);
    QVERIFY(b.f.host.startedPrograms.isEmpty());
}

namespace {

// A saved project with the table Clients of one text field Name, typed in the table editor and
// run once: the runtime has made its database. Gives the table's grid.
TStringGridTable *runClientsWithName(BuildFixture &b)
{
    b.saveAs();
    b.newTable(QStringLiteral("Clients"));
    TStringGridTable *grid = b.m->TableEditor().Panels().last()->Grid;
    typeName(grid, 1, QStringLiteral("Name"));
    chooseType(grid, 1, 0);
    b.m->tbRun->trigger();
    return grid;
}

} // namespace

void tst_BuildRun::copiedRuntimeMakesTheDatabase()
{
    BuildFixture b;
    TStringGridTable *grid = runClientsWithName(b);
    QCOMPARE(grid->Cells(TStringGridTable::ColType, 1), Lang.type_TEXT);
    QCOMPARE(b.f.host.messageTexts(), QStringList());
    QCOMPARE(b.f.host.startedPrograms, QStringList{b.started()});
    QCOMPARE(runtimeSchema(b.runtimeCopy, 1),
             QStringList{"CREATE TABLE Clients (id INTEGER PRIMARY KEY ASC, Name TEXT)"});
}

// The names in the table Clients of a database file, in id order.
QStringList clientNames(const QString &databaseFile, const QString &column)
{
    QStringList names;
    const QString connection = QStringLiteral("clients");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT %1 FROM Clients ORDER BY id").arg(column)))
                while (query.next())
                    names.append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return names;
}

void addClient(const QString &databaseFile, const QString &column, const QString &name)
{
    const QString connection = QStringLiteral("clients");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        QVERIFY(db.open());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO Clients (%1) VALUES (?)").arg(column));
        query.addBindValue(name);
        QVERIFY(query.exec());
    }
    QSqlDatabase::removeDatabase(connection);
}

// A field typed anew in the table editor is a change of the database's structure: Run asks to
// make the database again, and the runtime makes it with the new column. The records typed into
// the old one stay in its backup.
void tst_BuildRun::renamedFieldMakesANewDatabase()
{
    BuildFixture b;
    TStringGridTable *grid = runClientsWithName(b);
    QCOMPARE(runtimeSchema(b.runtimeCopy, 1),
             QStringList{"CREATE TABLE Clients (id INTEGER PRIMARY KEY ASC, Name TEXT)"});
    const QString database = b.folder + QStringLiteral("sqlite.db");
    QVERIFY(QFile::exists(database));
    addClient(database, QStringLiteral("Name"), QStringLiteral("Ann"));
    addClient(database, QStringLiteral("Name"), QStringLiteral("Bob"));
    // The table made before the runtime made the database is asked about once; kept.
    b.f.host.messageAnswers = {platform::Answer::No};
    b.m->tbRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 1);
    checkRecreateQuestion(b.f.host.messages.first(), namedBackup(b.f.host.messages.first()));
    b.m->tbRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 1);
    QCOMPARE(clientNames(database, QStringLiteral("Name")), (QStringList{"Ann", "Bob"}));

    b.f.host.messages.clear();
    typeName(grid, 1, QStringLiteral("Title"));
    QVERIFY(!ProjectInfo.IsSaved);
    b.f.host.messageAnswers = {platform::Answer::Yes};
    b.m->tbRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 1);
    const QString backup = namedBackup(b.f.host.messages.first());
    checkRecreateQuestion(b.f.host.messages.first(), backup);
    QCOMPARE(databaseBackups(b.folder), QStringList{backup});
    QVERIFY(!QFile::exists(database));
    QCOMPARE(runtimeSchema(b.runtimeCopy, 1),
             QStringList{"CREATE TABLE Clients (id INTEGER PRIMARY KEY ASC, Title TEXT)"});
    QCOMPARE(clientNames(database, QStringLiteral("Title")), QStringList());
    QCOMPARE(clientNames(backup, QStringLiteral("Name")), (QStringList{"Ann", "Bob"}));

    // Made anew once more, as a rule within the same minute: the first backup stays as it was.
    addClient(database, QStringLiteral("Title"), QStringLiteral("Cid"));
    b.newTable(QStringLiteral("Goods"));
    b.f.host.messages.clear();
    b.f.host.messageAnswers = {platform::Answer::Yes};
    b.m->tbRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 1);
    const QString second = namedBackup(b.f.host.messages.first());
    QVERIFY(second != backup);
    QCOMPARE(databaseBackups(b.folder).size(), 2);
    QCOMPARE(clientNames(backup, QStringLiteral("Name")), (QStringList{"Ann", "Bob"}));
    QCOMPARE(clientNames(second, QStringLiteral("Title")), QStringList{"Cid"});
}

// When the old database cannot be put aside it stays in use with its records, the user is told
// why, and the next Run asks again.
void tst_BuildRun::failedBackupKeepsTheDatabase()
{
    BuildFixture b;
    b.saveAs();
    b.newTable(QStringLiteral("Clients"));
    const QString database = b.folder + QStringLiteral("sqlite.db");
    writeBytes(database, "records");
    // Another program takes the backup's name while the question is open.
    b.f.host.onMessage = [](const platform::MessageRequest &request) {
        if (request.buttons == platform::Buttons::YesNo)
            writeBytes(namedBackup(request), "someone else's");
    };
    b.f.host.messageAnswers = {platform::Answer::Yes};
    b.m->tbRun->trigger();
    b.f.host.onMessage = nullptr;
    QCOMPARE(b.f.host.messages.size(), 2);
    const QString backup = namedBackup(b.f.host.messages.first());
    const platform::MessageRequest &told = b.f.host.messages.last();
    QVERIFY2(told.text.startsWith(Lang.Database_backup_failed.section(QLatin1Char('%'), 0, 0)),
             qPrintable(told.text));
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(backup)), qPrintable(told.text));
    QCOMPARE(told.caption, Lang.Error);
    QCOMPARE(readBytes(database), QByteArray("records"));
    QCOMPARE(readBytes(backup), QByteArray("someone else's"));
    QVERIFY(ProjectInfo.IsTablesChange);
    // The run goes on with the database as it is.
    QCOMPARE(b.f.host.startedPrograms, QStringList{b.started()});

    b.f.host.messages.clear();
    b.f.host.messageAnswers = {platform::Answer::No};
    b.m->tbRun->trigger();
    QCOMPARE(b.f.host.messages.size(), 1);
    checkRecreateQuestion(b.f.host.messages.first(), namedBackup(b.f.host.messages.first()));
    QVERIFY(namedBackup(b.f.host.messages.first()) != backup);
    QVERIFY(!ProjectInfo.IsTablesChange);
}

// Save As into another folder takes the report templates and the pictures named beside the
// project along; a file the folder has already is replaced only on Yes.
void tst_BuildRun::saveAsCarriesReportsAndPictures_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("replace") << int(platform::Answer::Yes);
    QTest::newRow("keep") << int(platform::Answer::No);
}

void tst_BuildRun::saveAsCarriesReportsAndPictures()
{
    QFETCH(int, answer);
    BuildFixture b;
    b.saveAs();
    QVERIFY(QDir().mkpath(b.folder + QStringLiteral("Report/Archive")));
    QVERIFY(QDir().mkpath(b.folder + QStringLiteral("img")));
    writeBytes(b.folder + QStringLiteral("Report/Orders.fr3"), "our orders");
    writeBytes(b.folder + QStringLiteral("Report/Archive/Old.fr3"), "old report");
    const QByteArray logo = pictureBytes(QSize(12, 8), Qt::red, "PNG");
    const QByteArray photo = pictureBytes(QSize(8, 8), Qt::blue, "PNG");
    const QByteArray outside = pictureBytes(QSize(4, 4), Qt::green, "PNG");
    writeBytes(b.folder + QStringLiteral("logo.png"), logo);
    writeBytes(b.folder + QStringLiteral("img/photo.png"), photo);
    const QString absolute = b.f.path(QStringLiteral("outside.png"));
    writeBytes(absolute, outside);
    QVERIFY(b.placeImage(QPoint(16, 16), QStringLiteral("logo.png")));
    QVERIFY(b.placeImage(QPoint(16, 64), QStringLiteral("img/photo.png")));
    QVERIFY(b.placeImage(QPoint(16, 112), absolute));
    QVERIFY(b.placeImage(QPoint(16, 160), QStringLiteral("logo.png")));
    // One shared with the projects beside it, named from the project folder's parent.
    const QByteArray shared = pictureBytes(QSize(6, 6), Qt::yellow, "PNG");
    writeBytes(b.f.path(QStringLiteral("shared.png")), shared);
    QVERIFY(b.placeImage(QPoint(16, 208), QStringLiteral("../shared.png")));

    const QString copy = b.f.path(QStringLiteral("Copy")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(copy + QStringLiteral("Report")));
    writeBytes(copy + QStringLiteral("Report/Orders.fr3"), "their orders");
    b.f.host.messages.clear();
    b.f.host.messageAnswers = {platform::Answer(answer)};
    b.f.host.saveAnswers = {copy + QStringLiteral("Copy.crv")};
    b.m->mniSaveAs->trigger();

    const QString target = copy + QStringLiteral("Report/Orders.fr3");
    QCOMPARE(b.f.host.messageTexts(),
             QStringList{Lang.Replace_file_in_project_folder.arg(QDir::toNativeSeparators(target))});
    QCOMPARE(b.f.host.messages[0].buttons, platform::Buttons::YesNo);
    QCOMPARE(readBytes(target), answer == int(platform::Answer::Yes) ? QByteArray("our orders")
                                                                     : QByteArray("their orders"));
    QCOMPARE(readBytes(copy + QStringLiteral("Report/Archive/Old.fr3")), QByteArray("old report"));
    QCOMPARE(readBytes(copy + QStringLiteral("logo.png")), logo);
    QCOMPARE(readBytes(copy + QStringLiteral("img/photo.png")), photo);
    // A picture named by its full path stays where it is; the old folder keeps its files.
    QCOMPARE(QDir(copy).entryList(QDir::Files), (QStringList{"Copy.crv", "Copy.exe", "forms.xml", "logo.png"}));
    QCOMPARE(readBytes(b.folder + QStringLiteral("Report/Orders.fr3")), QByteArray("our orders"));
    QVERIFY(QFile::exists(b.folder + QStringLiteral("img/photo.png")));
    QCOMPARE(readBytes(b.f.path(QStringLiteral("shared.png"))), shared);
    QCOMPARE(ProjectInfo.Path, copy);

    // The new project's next Run packs its pictures from its own folder.
    QVERIFY(QFile::remove(b.folder + QStringLiteral("logo.png")));
    QVERIFY(QFile::remove(b.folder + QStringLiteral("img/photo.png")));
    b.m->mniRun->trigger();
    const QList<TPictureEntry> entries = packageEntries(copy + QStringLiteral("graphics.dll"));
    QStringList names;
    for (const TPictureEntry &entry : entries)
        names.append(entry.name);
    QCOMPARE(names, (QStringList{"Forms.Form1.Image1.png", "Forms.Form1.Image2.png",
                                 "Forms.Form1.Image3.png", "Forms.Form1.Image4.png",
                                 "Forms.Form1.Image5.png"}));
    QCOMPARE(entries.at(1).data, photo);
}

// A file that cannot be copied into the new folder (here a file "Report" stands where the
// report folder would go) is named in the interface's language after the rest is carried; the
// project is saved and renamed there all the same, and no file of either folder is lost.
void tst_BuildRun::saveAsTellsWhichFilesStayedBehind()
{
    BuildFixture b;
    b.saveAs();
    QVERIFY(QDir().mkpath(b.folder + QStringLiteral("Report")));
    writeBytes(b.folder + QStringLiteral("Report/Orders.fr3"), "our orders");
    const QByteArray logo = pictureBytes(QSize(12, 8), Qt::red, "PNG");
    writeBytes(b.folder + QStringLiteral("logo.png"), logo);
    QVERIFY(b.placeImage(QPoint(16, 16), QStringLiteral("logo.png")));

    const QString copy = b.f.path(QStringLiteral("Copy")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(copy));
    writeBytes(copy + QStringLiteral("Report"), "their notes");
    b.f.host.messages.clear();
    b.f.host.saveAnswers = {copy + QStringLiteral("Copy.crv")};
    b.m->mniSaveAs->trigger();

    QCOMPARE(b.f.host.messageTexts(),
             QStringList{Lang.Files_not_carried.arg(
                 QDir::toNativeSeparators(copy),
                 QDir::toNativeSeparators(QStringLiteral("Report/Orders.fr3")),
                 QDir::toNativeSeparators(b.folder))});
    QCOMPARE(ProjectInfo.Path, copy);
    QVERIFY(ProjectInfo.IsSaved);
    QCOMPARE(b.m->windowTitle(), QStringLiteral("Copy - Corvina"));
    QCOMPARE(readBytes(copy + QStringLiteral("logo.png")), logo);
    QVERIFY(QFile::exists(copy + QStringLiteral("Copy.exe")));
    QCOMPARE(formats::readFormsFile(copy + QStringLiteral("forms.xml")).forms.size(), 1);
    QCOMPARE(readBytes(copy + QStringLiteral("Report")), QByteArray("their notes"));
    QCOMPARE(readBytes(b.folder + QStringLiteral("Report/Orders.fr3")), QByteArray("our orders"));
}

void tst_BuildRun::builtProjectShowsItsPicture()
{
    BuildFixture b;
    b.saveAs();
    const QByteArray logo = pictureBytes(QSize(24, 16), Qt::darkGreen, "PNG");
    writeBytes(b.folder + QStringLiteral("logo.png"), logo);
    QVERIFY(b.placeImage(QPoint(16, 16), QStringLiteral("logo.png")));
    b.m->mniRun->trigger();
    QCOMPARE(b.f.host.messageTexts(), QStringList());

    // The runtime builds the form from the saved project and puts the packed picture on it.
    const QString output = QString::fromUtf8(programOutput(
        QStringLiteral(CORVINA_RUNTIME_PROBE), {b.folder, QStringLiteral("picture:main.Image1")}));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(logo, QCryptographicHash::Sha1).toHex());
    QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"forms\tForm1", "picture\t24x16\t" + hash, "done\t"}));
}

CORVINA_TEST(tst_BuildRun)
#include "tst_buildRun.moc"

// Pictures and files in records, static pictures and the picture viewer.
#include "ProjectTest.h"

#include "formats/PictureArchive.h"
#include "platform/Colors.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/frm_CorvinaRunImageViewer.h"
#include "runtime/data/dbSchema.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestMain.h"
#include "tests/support/Typing.h"

#include <QEnterEvent>
#include <QtEndian>
#include <QMenu>
#include <algorithm>

namespace {

// Two tables: teams is a dictionary with a title and a FILE field named charter, and people has a
// name, an IMAGE field named photo, a FILE field named cv and a link id_teams to teams. The SQL in
// these tests shows that each FILE or IMAGE field is stored with a companion <field>_filename
// column.
const QByteArray tablesIni = "[teams]\r\nisdictionary=1\r\n-title=TEXT\r\n_charter=FILE\r\n"
                             "[people]\r\nisdictionary=0\r\n_name=TEXT\r\n_photo=IMAGE\r\n"
                             "_cv=FILE\r\n>id_teams=teams\r\n";

// The main form holds four static images for package entries, the people grid and two buttons that
// open frmPerson for a new record or for the grid's selected record. The save button of frmPerson
// lists edName, imgPhoto and fdCv, so fdCharter, which is bound to the linked teams table, is only
// read. imgPhoto is 200 by 150, and toolBarHidesNearEdges relies on that size.
const QByteArray formsXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Main" Width="700" Height="400">
    <TdbImage Name="imgLogo" Left="8" Top="8" Width="60" Height="40" dbFileName="logo.png"/>
    <TdbImage Name="imgJpeg" Left="80" Top="8" Width="60" Height="40"/>
    <TdbImage Name="imgGif" Left="150" Top="8" Width="60" Height="40"/>
    <TdbImage Name="imgBmp" Left="220" Top="8" Width="60" Height="40"/>
    <TdbStringGrid Name="grdPeople" Left="0" Top="60" Width="500" Height="300"
      dbGeneralTable="people" dbListFields="people.name" dbListFieldsNames="Name"
      dbAutoExecute="True"/>
    <TdbButton Name="btnNew" Left="510" Top="60" Width="80" Height="25"
      dbActionType="adbNewRecord" dbFormName="frmPerson"/>
    <TdbButton Name="btnShow" Left="510" Top="90" Width="80" Height="25"
      dbActionType="adbShowRecord" dbFormName="frmPerson" dbResultControl="grdPeople"/>
  </frmMain>
  <frmPerson Caption="Person" Width="500" Height="300">
    <TdbImageDataBase Name="imgPhoto" Left="8" Top="8" Width="200" Height="150"
      dbTable="people" dbField="photo" Proportional="True"/>
    <TdbEdit Name="edName" Left="220" Top="8" Width="200" Height="21"
      dbTable="people" dbField="name"/>
    <TdbFileToDatabase Name="fdCv" Left="220" Top="40" Width="200" Height="100"
      dbTable="people" dbField="cv"/>
    <TdbFileToDatabase Name="fdCharter" Left="220" Top="70" Width="200"
      dbTable="teams" dbField="charter"/>
    <TdbButton Name="btnSave" Left="220" Top="110" Width="80" Height="25"
      dbActionType="adbSaveRecord" dbGeneralTable="people" dbListControls="edName,imgPhoto,fdCv,"/>
  </frmPerson>
</main>
)xml";

// One red pixel: Qt reads GIF files but does not write them.
const QByteArray redGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                        36);

// Bytes of a picture matching an entry name's last dot-separated part, compared without case. gif
// gives redGif, bmp gives BMP, jpg or jpeg gives JPEG, and anything else gives a 6 by 4 blue PNG.
// So "imgLogo.PNG" yields PNG, and "Forms.frmMain.imgLogo" yields PNG because its last part is
// "imgLogo".
QByteArray bytesFor(const QString &entryName)
{
    const QString ext = entryName.section(QLatin1Char('.'), -1).toLower();
    if (ext == QLatin1String("gif"))
        return redGif;
    const char *format = ext == QLatin1String("bmp")                            ? "BMP"
                       : ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ? "JPEG"
                                                                                    : "PNG";
    return pictureBytes(QSize(6, 4), Qt::blue, format);
}

// Sends a synthetic enter event at the widget's centre straight to the widget, without moving the
// cursor. The image controls show their toolbar on this event, so the tests call enter before they
// read the toolbar's buttons.
void enter(QWidget *widget)
{
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(inside, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
}

// The mouse leaves the widget, last seen at `at` in its coordinates.
void leave(QWidget *widget, const QPoint &at)
{
    // The cursor is moved first because a Leave event carries no position, so only QCursor::pos
    // tells where the mouse went.
    QCursor::setPos(widget->mapToGlobal(at));
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void triggerMenuItem(TdbFileToDatabase *box, const char *item)
{
    // The right button opens the box's popup menu, and the item is found by object name and
    // clicked at its centre. QVERIFY returns only from this helper, so after a failed check the
    // calling test goes on running but is already marked failed.
    QTest::mouseClick(box->RightButton(), Qt::LeftButton);
    QMenu *menu = box->PopupMenu();
    QVERIFY(menu->isVisible());
    QAction *action = menu->findChild<QAction *>(QLatin1String(item));
    QVERIFY(action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QVERIFY(!menu->isVisible());
}

// A people row's blob, its _filename value and whether the blob is NULL. isNull starts as true, so
// a missing row reads as null with empty content and name.
struct StoredContent {
    QByteArray content;
    QString name;
    bool isNull = true;
};

} // namespace

// Tests of pictures in the graphics package and in records, of files in records and of the picture
// viewer. m_f and m_main come from ProjectTest; each test fills them through start() or builds its
// own fixture, and cleanup drops them.
class tst_Pictures : public ProjectTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void packageAtStart_data();
    void packageAtStart();
    void damagedPackage_data();
    void damagedPackage();
    void pictureEndToEnd();
    void savingWithoutPictureSaysWhy();
    void deletePictureAsksFirst_data();
    void deletePictureAsksFirst();
    void toolBarHidesNearEdges_data();
    void toolBarHidesNearEdges();
    void undecodableStoredPicture();
    void fileEndToEnd();
    void storedNamesStayInTempFolder_data();
    void storedNamesStayInTempFolder();
    void fileOfLinkedTable();
    void chosenFileGone_data();
    void chosenFileGone();
    void viewer_data();
    void viewer();
    void sampleProject();

private:
    void start(const QList<TPictureEntry> &package = {});
    QString writeSource(const QString &name, const QByteArray &bytes);
    int insertPerson(const QString &name, const QVariant &photo, const QString &photoName,
                     const QVariant &cv = QVariant(), const QString &cvName = QString());
    void showPerson(int id, std::function<void()> answer);
    StoredContent stored(const QString &field, int id = 1);
    TdbImageDataBase *photo() const { return control<TdbImageDataBase>("frmPerson", "imgPhoto"); }
    TdbFileToDatabase *cv() const { return control<TdbFileToDatabase>("frmPerson", "fdCv"); }

    // A folder for each test, holding the files the tests hand to file dialogs and naming the
    // targets of saves; it stays apart from the project folder.
    std::unique_ptr<QTemporaryDir> m_sources;
};

void tst_Pictures::init()
{
    m_sources = std::make_unique<QTemporaryDir>();
}

void tst_Pictures::cleanup()
{
    // m_main points into the fixture's main window, so it is cleared before the fixture is
    // destroyed.
    m_main = nullptr;
    m_f.reset();
    m_sources.reset();
}

void tst_Pictures::start(const QList<TPictureEntry> &package)
{
    prepareProject(tablesIni, formsXml);
    // The package is written even when it is empty, before start(), so every start-up reads a
    // graphics.dll made by this test.
    writePictureArchive(m_f->path(QStringLiteral("graphics.dll")), package);
    m_main = &m_f->start();
}

QString tst_Pictures::writeSource(const QString &name, const QByteArray &bytes)
{
    const QString path = m_sources->filePath(name);
    writeBytes(path, bytes);
    return path;
}

int tst_Pictures::insertPerson(const QString &name, const QVariant &photo,
                               const QString &photoName, const QVariant &cv,
                               const QString &cvName)
{
    // Values go through TSqlValues rather than into the SQL text. A null name string becomes a
    // NULL column, while an empty but non-null string, as storedNamesStayInTempFolder passes, is
    // stored as ''.
    TSqlValues values;
    const QString sql = QStringLiteral("INSERT INTO people (name, photo, photo_filename, cv, "
                                       "cv_filename) VALUES (%1, %2, %3, %4, %5)")
                            .arg(values.Value(name), values.Value(photo),
                                 values.Value(photoName.isNull() ? QVariant() : photoName),
                                 values.Value(cv),
                                 values.Value(cvName.isNull() ? QVariant() : cvName));
    m_main->SQLConnection.Execute(sql, values);
    // Returns the id SQLite gave the new people row; the first insert into the empty table gets 1.
    return GetLastInsertId(m_main->SQLConnection, QStringLiteral("people"));
}

void tst_Pictures::showPerson(int id, std::function<void()> answer)
{
    // The grid is re-read so that rows inserted after start-up are listed, then the given id is
    // selected for btnShow. The callback is registered before the click that shows the form, and
    // `shown` proves that it ran.
    auto *grid = control<TdbStringGridEx>(nullptr, "grdPeople");
    grid->dbExecute();
    grid->setDbItemID(id);
    bool shown = false;
    whenShown("frmPerson", [&] {
        shown = true;
        answer();
    });
    click(nullptr, "btnShow");
    QVERIFY(shown);
}

StoredContent tst_Pictures::stored(const QString &field, int id)
{
    // The field name is pasted into both column names, so "photo" reads photo and photo_filename.
    // The id defaults to 1, the first row inserted.
    QSqlQuery query = m_main->SQLConnection.Open(QStringLiteral("SELECT %1, %1_filename FROM "
                                                                "people WHERE id=%2")
                                                     .arg(field)
                                                     .arg(id));
    if (!query.next())
        return {};
    // query.isNull(0) reports a NULL blob separately, since toByteArray gives an empty array for
    // both NULL and an empty blob.
    return {query.value(0).toByteArray(), query.value(1).toString(), query.isNull(0)};
}

void tst_Pictures::packageAtStart_data()
{
    // Each row lists the package's entry names and the image controls that must receive a picture;
    // all other TdbImage controls must stay empty.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("placed");
    QTest::newRow("png") << QStringList{"Forms.frmMain.imgLogo.png"} << QStringList{"imgLogo"};
    QTest::newRow("PNG in capitals")
        << QStringList{"Forms.frmMain.imgLogo.PNG"} << QStringList{"imgLogo"};
    QTest::newRow("jpeg") << QStringList{"Forms.frmMain.imgJpeg.jpeg"} << QStringList{"imgJpeg"};
    QTest::newRow("jpg") << QStringList{"Forms.frmMain.imgJpeg.jpg"} << QStringList{"imgJpeg"};
    QTest::newRow("bmp") << QStringList{"Forms.frmMain.imgBmp.bmp"} << QStringList{"imgBmp"};
    QTest::newRow("three entries read to the end")
        << QStringList{"Forms.frmMain.imgLogo.png", "Forms.frmMain.imgJpeg.jpg",
                       "Forms.frmMain.imgGif.gif"}
        << QStringList{"imgLogo", "imgJpeg", "imgGif"};
    // An entry takes effect only as Forms.form.control.ext: without an extension, or with a fifth
    // part, nothing is placed.
    QTest::newRow("no extension") << QStringList{"Forms.frmMain.imgLogo"} << QStringList();
    QTest::newRow("five parts") << QStringList{"Forms.frmMain.imgLogo.backup.png"}
                                << QStringList();
    // The form name must match with its case, unlike the extension, which the row in capitals
    // shows is matched without case.
    QTest::newRow("form name in other letters")
        << QStringList{"Forms.FRMMAIN.imgLogo.png"} << QStringList();
    // An entry for a control that is not on the form is passed over, and the GIF entry after it is
    // still placed.
    QTest::newRow("control the project no longer has")
        << QStringList{"Forms.frmMain.imgGone.png", "Forms.frmMain.imgGif.gif"}
        << QStringList{"imgGif"};
    // tif is not one of the extensions that are read, so nothing is placed.
    QTest::newRow("unknown extension") << QStringList{"Forms.frmMain.imgLogo.tif"}
                                       << QStringList();
}

void tst_Pictures::packageAtStart()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, placed);
    QList<TPictureEntry> package;
    for (const QString &name : entries)
        package.append({name, bytesFor(name)});
    start(package);
    // Even the entries that are passed over raise no message.
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));

    for (TdbImage *image : m_main->Components.ItemsOf<TdbImage>()) {
        if (!placed.contains(image->objectName())) {
            QVERIFY2(image->Picture().isEmpty(), qPrintable(image->objectName()));
            continue;
        }
        const QString infix = QLatin1Char('.') + image->objectName() + QLatin1Char('.');
        // Each placed control has its entry in the row, found by its ".control." part, so the
        // dereference always finds a match for these rows.
        const QString entry = *std::find_if(entries.cbegin(), entries.cend(),
                                            [&](const QString &e) { return e.contains(infix); });
        QImage expected;
        // The expected image is decoded from the same bytes that bytesFor gives the package, so
        // the two must match pixel for pixel.
        QVERIFY(expected.loadFromData(bytesFor(entry)));
        QCOMPARE(image->Picture().image, expected);
    }
}

void tst_Pictures::damagedPackage_data()
{
    QTest::addColumn<QByteArray>("secondEntry");
    QTest::addColumn<qint32>("count"); // 0: the count as written
    QTest::addColumn<QString>("fault");
    // With an empty secondEntry, redGif is written as the second entry and the last ten bytes of
    // the file are then cut off, so reading fails at picture 2.
    QTest::newRow("cut short") << QByteArray() << 0 << QStringLiteral("is damaged at picture 2");
    QTest::newRow("picture that does not decode")
        << QByteArray("not a picture") << 0 << QStringLiteral("is not a valid GIF image");
    // The written count of 2 is replaced with 1000000, so both real entries are read and reading
    // fails at the third.
    QTest::newRow("count more than the entries") << QByteArray(redGif) << 1000000
                                                 << QStringLiteral("is damaged at picture 3");
}

// A damaged package is reported once; the pictures before it stay and start-up goes on to
// the grid layouts.
void tst_Pictures::damagedPackage()
{
    QFETCH(QByteArray, secondEntry);
    QFETCH(qint32, count);
    QFETCH(QString, fault);
    prepareProject(tablesIni, formsXml);
    // Column 0 of grdPeople has a saved width of 321. Finding that width applied proves that
    // start-up went on past the damaged package.
    m_f->writeFile(QStringLiteral("settings.ini"),
                   "[Grids]\r\nfrmMain.grdPeople.ColCount=1\r\nfrmMain.grdPeople.0=321\r\n");
    const QString package = m_f->path(QStringLiteral("graphics.dll"));
    const QByteArray logo = bytesFor(QStringLiteral(".png"));
    writePictureArchive(package, {{QStringLiteral("Forms.frmMain.imgLogo.png"), logo},
                                  {QStringLiteral("Forms.frmMain.imgGif.gif"),
                                   secondEntry.isEmpty() ? redGif : secondEntry}});
    // Cutting the file is done after writing, so the entry count still claims two complete
    // pictures.
    if (secondEntry.isEmpty())
        writeBytes(package, readBytes(package).chopped(10));
    if (count != 0) {
        QByteArray bytes = readBytes(package);
        // qToLittleEndian writes the 32-bit count over the first four bytes of the file, where the
        // package keeps its count of entries.
        qToLittleEndian(count, bytes.data());
        writeBytes(package, bytes);
    }
    m_main = &m_f->start();

    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY2(m_f->host.messages.first().text.contains(fault),
             qPrintable(m_f->host.messages.first().text));
    // The message uses the error icon, and it is the only message of the start-up.
    QCOMPARE(m_f->host.messages.first().icon, platform::Icon::Error);
    QVERIFY(!control<TdbImage>(nullptr, "imgLogo")->Picture().isEmpty());
    // Only a damaged count leaves both good pictures before the damage.
    QCOMPARE(control<TdbImage>(nullptr, "imgGif")->Picture().isEmpty(), count == 0);
    QCOMPARE(control<TdbStringGridEx>(nullptr, "grdPeople")->ColWidths(0), 321);
}

void tst_Pictures::pictureEndToEnd()
{
    start();
    const QByteArray png = pictureBytes(QSize(40, 30), Qt::darkGreen, "PNG");
    const QString chosen = writeSource(QStringLiteral("face.png"), png);
    QImage expected;
    QVERIFY(expected.loadFromData(png));

    whenShown("frmPerson", [&] {
        TdbImageDataBase *image = photo();
        // A new record shows the grey placeholder with a dotted frame.
        const QImage placeholder = image->Picture().image;
        const QColor face = platform::colorFromTColor(formats::clBtnFace);
        QCOMPARE(placeholder.size(), image->size());
        QCOMPARE(placeholder.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(placeholder.pixelColor(1, 0), face);
        QCOMPARE(placeholder.pixelColor(image->width() / 2, image->height() / 2), face);
        // The frame ends one pixel inside the bottom-right corner.
        QCOMPARE(placeholder.pixelColor(image->width() - 1, image->height() - 1), face);
        // On the row two pixels above the bottom, about every second pixel is black. For the
        // 200-pixel-wide control that is 199 / 2 = 99, and counts from 98 to 100 pass.
        int bottomDots = 0;
        for (int x = 0; x < image->width(); ++x)
            bottomDots += placeholder.pixelColor(x, image->height() - 2) == Qt::black;
        QVERIFY2(qAbs(bottomDots - (image->width() - 1) / 2) <= 1,
                 qPrintable(QString::number(bottomDots)));

        // The toolbar appears centred over the picture, one pixel below its top.
        enter(image);
        QToolBar *toolBar = image->ToolBar();
        QVERIFY(toolBar->isVisible());
        // With the control at x 8 and 200 wide, the toolbar's left edge is 8 + 100 minus half its
        // width, and its top is 8 + 1 = 9, in the form's coordinates.
        QCOMPARE(toolBar->pos(), QPoint(image->x() + image->width() / 2 - toolBar->width() / 2,
                                        image->y() + 1));
        QVERIFY(!image->ToolButtonSave()->isEnabled());
        QVERIFY(!image->ToolButtonDelete()->isEnabled());
        // A click on the placeholder shows nothing.
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 100));
        QVERIFY(!m_f->windows->imageViewer->isVisible());

        // fileAnswers queues the path that the host returns from the next open dialog, and
        // fileDialogs records what that dialog was asked with.
        m_f->host.fileAnswers.push_back(chosen);
        QTest::mouseClick(image->ToolButtonOpen(), Qt::LeftButton);
        // The expected filter is written in description|pattern form and converted by
        // qtFileFilter, so both sides are compared in Qt's form.
        QCOMPARE(m_f->host.fileDialogs.last().filter,
                 platform::qtFileFilter(QStringLiteral(
                     "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;|"
                     "GIF Image (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|"
                     "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
                     "Bitmaps (*.bmp)|*.bmp")));
        QCOMPARE(image->Picture().image, expected);
        // dbFileName keeps the full chosen path, and that full path is what the record stores.
        QCOMPARE(image->dbFileName, chosen);
        // The buttons are read after another enter, just as their disabled state was read after
        // one.
        enter(image);
        QVERIFY(image->ToolButtonSave()->isEnabled());
        QVERIFY(image->ToolButtonDelete()->isEnabled());

        typeText(control<TdbEdit>("frmPerson", "edName"), QStringLiteral("Ann"));
        click("frmPerson", "btnSave");
    });
    // btnNew opens frmPerson for a new record, which runs the callback above; the callback types
    // the name Ann and saves.
    click(nullptr, "btnNew");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    const StoredContent saved = stored(QStringLiteral("photo"));
    QCOMPARE(saved.content, png);
    QCOMPARE(saved.name, chosen);

    // Reopened, the same bytes come back and the control shows them; Save writes them out.
    const QString target = m_sources->filePath(QStringLiteral("copy.png"));
    showPerson(1, [&] {
        TdbImageDataBase *image = photo();
        // Picture().data holds the stored bytes unchanged, not a new encoding of the decoded
        // image.
        QCOMPARE(image->Picture().data, png);
        QCOMPARE(image->Picture().image, expected);
        // Grabbing the widget and sampling the centre of DestRect checks that the picture is
        // actually painted, not just held.
        QCOMPARE(image->grab().toImage().pixelColor(image->DestRect().center()),
                 QColor(Qt::darkGreen));
        QCOMPARE(image->dbFileName, chosen);
        // A record that has just been loaded is not marked as changed.
        QVERIFY(!image->dbImageIsChanged);
        m_f->host.saveAnswers.push_back(target);
        enter(image);
        QTest::mouseClick(image->ToolButtonSave(), Qt::LeftButton);
        // The save dialog proposes only the file part of the stored path, and its suffix; the
        // stored value itself is the full path.
        QCOMPARE(m_f->host.saveDialogs.last().fileName, QStringLiteral("face.png"));
        QCOMPARE(m_f->host.saveDialogs.last().defaultSuffix, QStringLiteral("png"));
    });
    // Save writes the stored bytes out unchanged.
    QCOMPARE(readBytes(target), png);
}

// A file of no picture format was never loaded: Save says so instead of asking for a name.
void tst_Pictures::savingWithoutPictureSaysWhy()
{
    start();
    // The bytes cannot be decoded as a picture, yet the dialog hands back the file, so the control
    // takes its name without taking an image.
    const QString chosen = writeSource(QStringLiteral("scan.tif"), QByteArray("II*\0 not read"));
    whenShown("frmPerson", [&] {
        TdbImageDataBase *image = photo();
        m_f->host.fileAnswers.push_back(chosen);
        enter(image);
        QTest::mouseClick(image->ToolButtonOpen(), Qt::LeftButton);
        QCOMPARE(image->dbFileName, chosen);
        enter(image);
        // Save is enabled because a file name is held, even though no picture was loaded.
        QVERIFY(image->ToolButtonSave()->isEnabled());
        QTest::mouseClick(image->ToolButtonSave(), Qt::LeftButton);
    });
    click(nullptr, "btnNew");
    // The message quotes only the file name, not its folder, and no save dialog was opened.
    QCOMPARE(m_f->host.messageTexts(),
             QStringList{"There is no picture to save: \"scan.tif\" is not in a picture format "
                         "that can be read."});
    QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Error"));
    QVERIFY(m_f->host.saveDialogs.isEmpty());
}

void tst_Pictures::deletePictureAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    // The answer is stored as an int so that the data column needs no registered enum type.
    QTest::newRow("No changes nothing") << int(platform::Answer::No);
    QTest::newRow("Yes empties both columns") << int(platform::Answer::Yes);
}

void tst_Pictures::deletePictureAsksFirst()
{
    QFETCH(int, answer);
    start();
    const QByteArray png = pictureBytes(QSize(8, 8), Qt::red, "PNG");
    const int id = insertPerson(QStringLiteral("Bob"), png, QStringLiteral("/pics/bob.png"));
    const bool yes = answer == int(platform::Answer::Yes);
    showPerson(id, [&] {
        TdbImageDataBase *image = photo();
        // The answer is queued before the click, since the confirmation is asked during it.
        m_f->host.messageAnswers.push_back(platform::Answer(answer));
        enter(image);
        QTest::mouseClick(image->ToolButtonDelete(), Qt::LeftButton);
        QCOMPARE(m_f->host.messageTexts(),
                 QStringList{"Are you sure you want to delete the image from the database?"});
        QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Confirm"));
        QCOMPARE(m_f->host.messages.first().buttons, platform::Buttons::YesNo);
        // With No, the changed flag, the file name and the bytes all stay as loaded; with Yes, all
        // three change.
        QCOMPARE(image->dbImageIsChanged, yes);
        QCOMPARE(image->dbFileName.isEmpty(), yes);
        QCOMPARE(image->Picture().data.isEmpty(), yes);
        click("frmPerson", "btnSave");
    });
    // After saving, Yes leaves the blob NULL and the name empty, while No keeps both as inserted.
    const StoredContent saved = stored(QStringLiteral("photo"), id);
    QCOMPARE(saved.isNull, yes);
    QCOMPARE(saved.name, yes ? QString() : QStringLiteral("/pics/bob.png"));
    QCOMPARE(saved.content, yes ? QByteArray() : png);
}

void tst_Pictures::toolBarHidesNearEdges_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("hidden");
    // imgPhoto is 200 by 150. Leaving at x 4, at x 196 (200 − 4), at y 2 or at y 146 (150 − 4)
    // hides the toolbar. x 5 with y 145 lies just inside that band, and y 10 lands on the toolbar,
    // which stays.
    QTest::newRow("left edge") << QPoint(4, 75) << true;
    QTest::newRow("top edge") << QPoint(100, 2) << true;
    QTest::newRow("right edge") << QPoint(196, 75) << true;
    QTest::newRow("bottom edge") << QPoint(100, 146) << true;
    QTest::newRow("onto the toolbar") << QPoint(100, 10) << false;
    QTest::newRow("just inside") << QPoint(5, 145) << false;
}

void tst_Pictures::toolBarHidesNearEdges()
{
    QFETCH(QPoint, at);
    QFETCH(bool, hidden);
    start();
    whenShown("frmPerson", [&] {
        TdbImageDataBase *image = photo();
        // The points in the data rows assume this size.
        QCOMPARE(image->size(), QSize(200, 150));
        enter(image);
        leave(image, at);
        QCOMPARE(image->ToolBar()->isHidden(), hidden);
    });
    click(nullptr, "btnNew");
}

void tst_Pictures::undecodableStoredPicture()
{
    start();
    // "garbage" is stored as the photo under the name eve.png, and it is not a PNG.
    const int id = insertPerson(QStringLiteral("Eve"), QByteArray("garbage"),
                                QStringLiteral("eve.png"));
    QString name;
    // The form still opens and fills in the name; the failed decode is reported once, and the
    // message names PNG, the type of the stored name.
    showPerson(id, [&] { name = control<TdbEdit>("frmPerson", "edName")->text(); });
    QCOMPARE(name, QStringLiteral("Eve"));
    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY2(m_f->host.messages.first().text.contains(QLatin1String("not a valid PNG image")),
             qPrintable(m_f->host.messages.first().text));
}

void tst_Pictures::fileEndToEnd()
{
    start();
    // The length is given explicitly, so the array holds exactly these 18 bytes.
    const QByteArray pdf("%PDF-1.4 a report\n", 18);
    const QString chosen = writeSource(QStringLiteral("report.pdf"), pdf);
    QTemporaryDir temp;
    // TempFolderOverride points the program's temp folder at temp for as long as restoreTemp
    // lives; the run-file command writes its copy there.
    const TempFolderOverride restoreTemp(temp.path());

    whenShown("frmPerson", [&] {
        TdbFileToDatabase *box = cv();
        // As built: the height its font gives it, both buttons shown with their hints.
        QCOMPARE(box->height(), box->sizeHint().height());
        QVERIFY(box->LeftButton()->isVisible());
        QCOMPARE(box->RightButton()->toolTip(),
                 QStringLiteral("Сохранение или открытие файла из базы данных."));
        // A new record has no stored file.
        QVERIFY(!box->RightButton()->isEnabled());
        m_f->host.fileAnswers.push_back(chosen);
        QTest::mouseClick(box->LeftButton(), Qt::LeftButton);
        // The box shows only the file name, while dbFileName holds the full path.
        QCOMPARE(box->text(), QStringLiteral("report.pdf"));
        QCOMPARE(box->dbFileName, chosen);
        // The menu works on the stored copy, which a new record does not have yet.
        QVERIFY(!box->RightButton()->isEnabled());
        typeText(control<TdbEdit>("frmPerson", "edName"), QStringLiteral("Ann"));
        click("frmPerson", "btnSave");
    });
    click(nullptr, "btnNew");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    QCOMPARE(stored(QStringLiteral("cv")).content, pdf);
    QCOMPARE(stored(QStringLiteral("cv")).name, chosen);

    // Where the run-file command is expected to write the stored copy: the temp folder, under the
    // stored file name.
    const QString copy = QDir(temp.path()).filePath(QStringLiteral("report.pdf"));
    const QString savedAs = m_sources->filePath(QStringLiteral("kept.pdf"));
    showPerson(1, [&] {
        TdbFileToDatabase *box = cv();
        QCOMPARE(box->text(), QStringLiteral("report.pdf"));
        QVERIFY(box->RightButton()->isEnabled());
        // Run writes the stored bytes to the temp folder and asks the host to open that copy;
        // openedDocuments records the request.
        triggerMenuItem(box, "mniRunFile");
        QCOMPARE(readBytes(copy), pdf);
        QCOMPARE(m_f->host.openedDocuments, QStringList{copy});

        m_f->host.saveAnswers.push_back(savedAs);
        triggerMenuItem(box, "mniSaveFile");
        // The save dialog proposes the file part of the stored name; the bytes are written to
        // savedAs, which the test checks after the form is closed.
        QCOMPARE(m_f->host.saveDialogs.last().fileName, QStringLiteral("report.pdf"));

        // Yes is queued before the delete item asks its question.
        m_f->host.messageAnswers.push_back(platform::Answer::Yes);
        triggerMenuItem(box, "mniDeleteFile");
        QCOMPARE(m_f->host.messageTexts(),
                 QStringList{"Do you really want to delete the file from the database?"});
        QCOMPARE(m_f->host.messages.first().icon, platform::Icon::Question);
        // After a confirmed delete, the box is empty and its menu button is disabled again.
        QVERIFY(box->text().isEmpty());
        QVERIFY(!box->RightButton()->isEnabled());
        click("frmPerson", "btnSave");
    });
    QCOMPARE(readBytes(savedAs), pdf);
    // After the deletion is saved, the blob is NULL, and the rows helper renders the name column
    // as <NULL>.
    QVERIFY(stored(QStringLiteral("cv")).isNull);
    QCOMPARE(rows(QStringLiteral("SELECT cv_filename FROM people")),
             QList<QStringList>{{"<NULL>"}});
}

void tst_Pictures::storedNamesStayInTempFolder_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("written");
    QTest::newRow("parent folders") << QStringLiteral("../../x.pdf") << QStringLiteral("x.pdf");
    QTest::newRow("absolute path") << QStringLiteral("/etc/x.pdf") << QStringLiteral("x.pdf");
    QTest::newRow("Windows path") << QStringLiteral("..\\..\\C:\\Docs\\x.pdf")
                                  << QStringLiteral("x.pdf");
    QTest::newRow("parent folder itself") << QStringLiteral("a/..") << QString();
    QTest::newRow("folder only") << QStringLiteral("/etc/") << QString();
    QTest::newRow("no name") << QString() << QString();
}

void tst_Pictures::storedNamesStayInTempFolder()
{
    QFETCH(QString, storedName);
    QFETCH(QString, written);
    start();
    QTemporaryDir outer;
    // The temp folder lies two levels down, so a name that climbs out with ../.. would land inside
    // outer, where the checks below would see it.
    const QString temp = QDir(outer.path()).filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(temp));
    const TempFolderOverride restoreTemp(temp);
    // A null storedName is passed as '' rather than NULL, because insertPerson turns only a null
    // string into NULL.
    const int id = insertPerson(QStringLiteral("Dan"), QVariant(), QString(), QByteArray("data"),
                                storedName.isNull() ? QStringLiteral("") : storedName);

    showPerson(id, [&] { triggerMenuItem(cv(), "mniRunFile"); });
    QCOMPARE(QDir(temp).entryList(QDir::Files),
             written.isEmpty() ? QStringList() : QStringList{written});
    // outer must still hold only a, and a only b, so nothing was written above the temp folder.
    QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"a"});
    QCOMPARE(QDir(outer.filePath(QStringLiteral("a"))).entryList(QDir::AllEntries
                                                                 | QDir::NoDotAndDotDot),
             QStringList{"b"});
    if (written.isEmpty()) {
        QCOMPARE(m_f->host.messageTexts(), QStringList{"There is no file to save."});
        QVERIFY(m_f->host.openedDocuments.isEmpty());
    } else {
        QVERIFY(m_f->host.messages.isEmpty());
        QCOMPARE(m_f->host.openedDocuments, QStringList{QDir(temp).filePath(written)});
    }
}

// A file box of a linked table works on the linked record, not on the shown one.
void tst_Pictures::fileOfLinkedTable()
{
    start();
    // Team 1 shares its id with the person shown, so a box that looked up the person's own id
    // instead of id_teams would show wrong.txt.
    execute(QStringLiteral("INSERT INTO teams (id, title, charter, charter_filename) VALUES "
                           "(1, 'Wrong', x'00', 'wrong.txt'), (7, 'Blue', x'4142', 'blue.txt')"));
    const int id = insertPerson(QStringLiteral("Fay"), QVariant(), QString());
    execute(QStringLiteral("UPDATE people SET id_teams = 7 WHERE id = %1").arg(id));
    // The person must be id 1 for that comparison to tell the two records apart.
    QCOMPARE(id, 1);
    QTemporaryDir temp;
    const TempFolderOverride restoreTemp(temp.path());

    showPerson(id, [&] {
        auto *box = control<TdbFileToDatabase>("frmPerson", "fdCharter");
        QCOMPARE(box->text(), QStringLiteral("blue.txt"));
        triggerMenuItem(box, "mniRunFile");
    });
    // The copy holds team 7's charter bytes, written under that team's file name.
    QCOMPARE(readBytes(QDir(temp.path()).filePath(QStringLiteral("blue.txt"))), "AB");
}

void tst_Pictures::chosenFileGone_data()
{
    QTest::addColumn<bool>("existingRecord");
    QTest::newRow("a new record is not saved") << false;
    QTest::newRow("a stored record keeps its file") << true;
}

void tst_Pictures::chosenFileGone()
{
    QFETCH(bool, existingRecord);
    start();
    const QString chosen = writeSource(QStringLiteral("gone.txt"), "soon gone");
    // In the empty table the inserted record gets id 1, the id that showPerson(1) opens.
    if (existingRecord)
        insertPerson(QStringLiteral("Gus"), QVariant(), QString(), QByteArray("kept"),
                     QStringLiteral("kept.txt"));
    // Picks the file and then deletes it before saving, so the save has no chosen file to read.
    const auto choose = [&] {
        m_f->host.fileAnswers.push_back(chosen);
        QTest::mouseClick(cv()->LeftButton(), Qt::LeftButton);
        QVERIFY(QFile::remove(chosen));
        click("frmPerson", "btnSave");
    };
    if (existingRecord) {
        showPerson(1, choose);
    } else {
        whenShown("frmPerson", choose);
        click(nullptr, "btnNew");
    }
    if (existingRecord) {
        // For a stored record, no message appears and the row keeps its earlier file and name.
        QVERIFY(m_f->host.messages.isEmpty());
        QCOMPARE(stored(QStringLiteral("cv")).content, QByteArray("kept"));
        QCOMPARE(stored(QStringLiteral("cv")).name, QStringLiteral("kept.txt"));
    } else {
        QCOMPARE(m_f->host.messages.size(), 1);
        // For a new record, one message names the chosen path with native separators, and no row
        // is written.
        QVERIFY2(m_f->host.messages.first().text.startsWith(
                     QStringLiteral("Cannot open file \"%1\".")
                         .arg(QDir::toNativeSeparators(chosen))),
                 qPrintable(m_f->host.messages.first().text));
        QVERIFY(rows(QStringLiteral("SELECT * FROM people")).isEmpty());
    }
}

void tst_Pictures::viewer_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("escape");
    // With the host's screen at 1920 by 1080, a 1930 by 1090 picture is shown at its own size,
    // while one 1941 wide is maximised and stretched. The first row closes with Escape, the second
    // with a double-click.
    QTest::newRow("20 pixels over the screen fits") << QSize(1930, 1090) << false << true;
    QTest::newRow("wider than that") << QSize(1941, 1000) << true << false;
}

void tst_Pictures::viewer()
{
    QFETCH(QSize, size);
    QFETCH(bool, maximised);
    QFETCH(bool, escape);
    start();
    // The screen size is set before anything is shown, so the viewer sizes itself against this
    // screen and not the real one.
    m_f->host.screen = QSize(1920, 1080);
    const int id = insertPerson(QStringLiteral("Ivy"), pictureBytes(size, Qt::yellow, "PNG"),
                                QStringLiteral("ivy.png"));
    TfrmCorvinaRunImageViewer *viewer = m_f->windows->imageViewer.get();
    bool shown = false;
    showPerson(id, [&] {
        // A click on a loaded photo opens the viewer with that picture.
        QTest::mouseClick(photo(), Qt::LeftButton);
        shown = viewer->isVisible();
        QCOMPARE(viewer->isMaximized(), maximised);
        QCOMPARE(viewer->imgView->Stretch(), maximised);
        QCOMPARE(viewer->imgView->Picture().image.size(), size);
        // Only an unmaximised viewer takes the picture's exact size.
        if (!maximised)
            QCOMPARE(viewer->size(), size);
        if (escape)
            QTest::keyRelease(viewer, Qt::Key_Escape);
        else
            QTest::mouseDClick(viewer->imgView, Qt::LeftButton);
        QVERIFY(!viewer->isVisible());
        // Closing the viewer also empties its picture.
        QVERIFY(viewer->imgView->Picture().isEmpty());
    });
    // shown is checked outside the callback, so a viewer that never appeared fails even if the
    // callback's own checks were cut short.
    QVERIFY(shown);
}

void tst_Pictures::sampleProject()
{
    // This test builds its own fixture from the sample project, instead of the tables and forms
    // that start() writes.
    m_f = std::make_unique<RuntimeFixture>();
    m_f->copySampleProject();
    m_main = &m_f->start();
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    auto *logo = control<TdbImage>(nullptr, "imgLogo");
    QVERIFY(logo);
    // The expected picture is read from the file that dbFileName names in the project folder.
    QImage expected(m_f->path(logo->dbFileName));
    QVERIFY(!expected.isNull());
    QCOMPARE(logo->Picture().image, expected);
    // The package is up to date with the picture file it was written from.
    TPictureArchiveReader package(m_f->path(QStringLiteral("graphics.dll")));
    const std::optional<TPictureEntry> entry = package.next();
    // The package must hold exactly one entry.
    QVERIFY(entry && !package.next());
    QCOMPARE(entry->name, QStringLiteral("Forms.frmMain.imgLogo.png"));
    // The entry's bytes equal the picture file, so the package matches the file it was written
    // from.
    QCOMPARE(entry->data, readBytes(m_f->path(logo->dbFileName)));
    // The contact form of the sample project must have its picture control and its file control.
    QVERIFY(control<TdbImageDataBase>("frmContact", "imgContactPhoto"));
    QVERIFY(control<TdbFileToDatabase>("frmContact", "fdContactCv"));
}

CORVINA_TEST(tst_Pictures)
#include "tst_pictures.moc"

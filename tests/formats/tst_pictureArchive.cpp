/*
 * Tests the picture archive writer and reader against one byte layout: a little-endian 32-bit
 * entry count, then for each picture a name length, the name, the uncompressed size and a zlib
 * stream. The helpers in the anonymous namespace build that layout by hand, so tests can compare
 * written bytes exactly or cut and corrupt files at chosen points. readAll drains a reader and
 * keeps whatever it delivered before an error. Each test writes to graphics.dll inside one
 * temporary folder, which init clears beforehand.
 */
#include "formats/PictureArchive.h"
#include "platform/Error.h"
#include "tests/support/Files.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Little-endian, as the archive stores every count, length and size; for example 2 becomes 02 00
// 00 00.
QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One zlib stream at level 9 with a 15-bit window (qCompress prefixes a length of its own and
// gives nothing at all for empty data).
QByteArray zlibStream(const QByteArray &data)
{
    // Dropping the first four bytes removes that prefix and leaves the bare stream that the
    // archive stores.
    return qCompress(data, 9).mid(4);
}

// Builds one entry record, without the leading count, from a name, the size it claims and a
// stream. The size is taken as given, so tests can make it disagree with the stream.
QByteArray entryBytes(const QByteArray &name, qint32 size, const QByteArray &stream)
{
    return int32Bytes(qint32(name.size())) + name + int32Bytes(size) + stream;
}

struct ReadResult {
    QList<TPictureEntry> entries;
    QString error;
};

// Entries read before a failure stay in the result, which is how the damaged-file tests count what
// a broken archive still delivered; a platform::Error ends the loop and its message becomes the
// error.
ReadResult readAll(const QString &path)
{
    ReadResult result;
    try {
        TPictureArchiveReader reader(path);
        while (auto entry = reader.next())
            result.entries.append(*entry);
    } catch (const platform::Error &error) {
        result.error = error.message();
    }
    return result;
}

} // namespace

class tst_PictureArchive : public QObject {
    Q_OBJECT
private slots:
    void init();

    void roundTrip();
    void exactBytes();
    void oneLogoSize();
    void fromFiles();
    void missingPictureFileFails();
    void damagedFiles_data();
    void damagedFiles();
    void missingFolderFails();

private:
    // One folder shared by every test in the class; it lives as long as the test object, so files
    // from earlier tests can still be in it.
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs before each test, so every test starts with no archive at m_path; a temporary folder that
// could not be made stops the test at once.
void tst_PictureArchive::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("graphics.dll"));
    QFile::remove(m_path);
}

void tst_PictureArchive::roundTrip()
{
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    // Five megabytes of seeded random words, which compress poorly and so produce a large stream;
    // seed 7 makes each run write the same bytes.
    QByteArray noise(5 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    // fillRange writes size / 4 32-bit words, which covers the whole buffer because 5 MB is a
    // multiple of four.
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    // Covers an empty picture, every byte value, a large incompressible picture, a highly
    // repetitive one and a name outside Latin-1; the letter case of extensions must come back as
    // given.
    const QList<TPictureEntry> entries{
        {QStringLiteral("Forms.Main.Empty.png"), QByteArray()},
        {QStringLiteral("Forms.Main.Logo.PNG"), binary},
        {QStringLiteral("Forms.Main.Noise.bmp"), noise},
        {QStringLiteral("Forms.Главная.Лого.jpg"), QByteArray(100000, 'x')},
    };
    writePictureArchive(m_path, entries);

    TPictureArchiveReader reader(m_path);
    // The count is known right after opening, before any entry is read.
    QCOMPARE(reader.count(), entries.size());
    for (const TPictureEntry &expected : entries) {
        const auto entry = reader.next();
        QVERIFY(entry);
        QCOMPARE(entry->name, expected.name);
        QCOMPARE(entry->data, expected.data);
    }
    // After the last entry, next() yields nothing rather than throwing.
    QVERIFY(!reader.next());
    // The compressed pictures went through a temporary file that is gone now.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("graphics.dll")});
}

void tst_PictureArchive::exactBytes()
{
    const QByteArray logo("\x89PNG\r\n\x1a\n logo logo logo", 23);
    writePictureArchive(m_path, {{QStringLiteral("Forms.Form1.Image1.png"), logo},
                                 {QStringLiteral("Forms.Form1.Image2"), QByteArray()}});

    // Layout traced: count 2, name length 0x16 = 22 for "Forms.Form1.Image1.png", size 0x17 = 23
    // for the logo, its stream, then length 0x12 = 18, the second name, size 0, and a complete
    // stream written out by hand, since zlibStream cannot produce one for empty data.
    const QByteArray expected = QByteArray("\x02\x00\x00\x00", 4)
        + QByteArray("\x16\x00\x00\x00", 4) + "Forms.Form1.Image1.png"
        + QByteArray("\x17\x00\x00\x00", 4) + zlibStream(logo)
        + QByteArray("\x12\x00\x00\x00", 4) + "Forms.Form1.Image2"
        + QByteArray(4, '\0') + QByteArray("\x78\xDA\x03\x00\x00\x00\x00\x01", 8);
    const QByteArray written = readBytes(m_path);
    QCOMPARE(written, expected);
    // Each stream is a zlib stream with the level-9 header that inflates back to the picture.
    const int streamLength = int(zlibStream(logo).size());
    // Offset 34 is where the first stream starts: 4 bytes of count + 4 of name length + 22 of name
    // + 4 of size.
    QCOMPARE(written.mid(34, 2), QByteArray("\x78\xDA"));
    // qUncompress expects Qt's own four-byte big-endian length in front, here 23, so that length
    // is put back before the stream.
    QCOMPARE(qUncompress(QByteArray("\x00\x00\x00\x17", 4) + written.mid(34, streamLength)),
             logo);
}

void tst_PictureArchive::oneLogoSize()
{
    // A real PNG from the example sources, so the size check runs on an actual image rather than
    // made-up bytes.
    const QByteArray logo = readBytes(QStringLiteral(CORVINA_SOURCE_DIR
                                                     "/examples/Contacts/logo.png"));
    QVERIFY(!logo.isEmpty());
    writePictureArchive(m_path, {{QStringLiteral("Forms.Form1.Image1.png"), logo}});
    // The file size follows from the layout alone: count, name length, the 22-byte name, the size
    // field and one stream, with nothing in between.
    QCOMPARE(QFileInfo(m_path).size(), 4 + 4 + 22 + 4 + zlibStream(logo).size());
    const ReadResult result = readAll(m_path);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.entries.size(), 1);
    QCOMPARE(result.entries.first().data, logo);
}

void tst_PictureArchive::fromFiles()
{
    const QList<TPictureEntry> entries{
        {QStringLiteral("Forms.Main.A.png"), QByteArray(200000, 'a')},
        {QStringLiteral("Forms.Main.B"), QByteArray()},
        {QStringLiteral("Forms.Main.C.gif"), QByteArray("GIF89a...")},
    };
    // The picture files are named after their entries, so each file's path ends in the entry name.
    QTemporaryDir sources;
    QStringList files;
    QStringList names;
    for (const TPictureEntry &entry : entries) {
        files.append(sources.filePath(entry.name));
        names.append(entry.name);
        writeBytes(files.last(), entry.data);
    }
    // Writing from files and writing from bytes must give identical archives; the first result is
    // kept before m_path is overwritten, so the two can be compared.
    writePictureArchive(m_path, files, names);
    const QByteArray fromFiles = readBytes(m_path);
    writePictureArchive(m_path, entries);
    QCOMPARE(fromFiles, readBytes(m_path));
    // Files and bytes mixed, as when pictures are carried over from an older package.
    writePictureSources(m_path, {{names.at(0), files.at(0), {}},
                                 {names.at(1), {}, entries.at(1).data},
                                 {names.at(2), {}, entries.at(2).data}});
    // Each source is a name plus either a file path or bytes; the mixed archive must match the
    // all-files archive byte for byte.
    QCOMPARE(readBytes(m_path), fromFiles);
}

void tst_PictureArchive::missingPictureFileFails()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.png"));
    try {
        // The write is expected to throw on the missing source.
        writePictureArchive(m_path, QStringList{missing}, QStringList{"Forms.Main.A.png"});
        QFAIL("the write did not fail");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Unable to read %1: ")
                                                .arg(QDir::toNativeSeparators(missing))),
                 qPrintable(error.message()));
    }
    // A failed write leaves no partial archive at the target path.
    QVERIFY(!QFileInfo::exists(m_path));
}

void tst_PictureArchive::damagedFiles_data()
{
    // Each row gives the file's bytes, how many entries readAll should deliver before stopping,
    // and a piece of the expected message; an empty fault means that the file must read cleanly.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<QString>("fault");

    // Every row that delivers an entry keeps this first one intact, so damagedFiles can check its
    // data.
    const QByteArray firstData("first picture first picture");
    const QByteArray secondData("second picture second picture second");
    const QByteArray first = entryBytes("Forms.Main.A.png", qint32(firstData.size()),
                                        zlibStream(firstData));
    const QByteArray secondName("Forms.Main.B.png");
    const QByteArray secondStream = zlibStream(secondData);
    const qint32 secondSize = qint32(secondData.size());
    const QByteArray second = entryBytes(secondName, secondSize, secondStream);
    const QByteArray two = int32Bytes(2);
    // The second entry's name length and name, used to cut the file just after or inside them.
    const QByteArray secondHead = int32Bytes(qint32(secondName.size())) + secondName;
    QByteArray badTrailer = secondStream;
    // Flipping the lowest bit of the last byte damages the Adler-32 checksum that ends a zlib
    // stream, while the compressed data before it stays decodable.
    badTrailer[badTrailer.size() - 1] = char(badTrailer.at(badTrailer.size() - 1) ^ 0x01);

    QTest::newRow("whole") << two + first + second << 2 << QString();
    // Two bytes of the four-byte count.
    QTest::newRow("in the count") << two.left(2) << 0 << QStringLiteral("ends in the count");
    // Ten bytes of secondHead are the four-byte length and 6 of the 16 name bytes.
    QTest::newRow("in a name") << two + first + secondHead.left(10) << 1
                               << QStringLiteral("picture 2: the file ends in the name");
    QTest::newRow("in a size") << two + first + secondHead + int32Bytes(secondSize).left(2) << 1
                               << QStringLiteral("(Forms.Main.B.png): the file ends in the size");
    QTest::newRow("inside a stream")
        << two + first + secondHead + int32Bytes(secondSize) + secondStream.left(10) << 1
        << QStringLiteral("(Forms.Main.B.png): the file ends inside the compressed data");
    // The entries the file holds are read; the first one it does not hold fails.
    QTest::newRow("count too large") << int32Bytes(1000) + first + second << 2
                                     << QStringLiteral("at picture 3: the file ends in the name length");
    // 0x7fffffff is the largest qint32; the reader has to reject it against the remaining file
    // length.
    QTest::newRow("size too large")
        << two + first + entryBytes(secondName, 0x7fffffff, secondStream) << 1
        << QStringLiteral("the size 2147483647 is more than the rest of the file");
    QTest::newRow("two billion on a small file")
        << two + first + entryBytes(secondName, 2000000000, secondStream) << 1
        << QStringLiteral("the size 2000000000 is more than the rest of the file");
    // A size the file could hold, but the data falls far short of it: nothing is allocated
    // ahead of the data.
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    // The message quotes the inflated length, 262144 = 256 * 1024, which is the size of noise.
    const QByteArray noiseStream = zlibStream(noise);
    QTest::newRow("claims 200 MB, holds 256 KB")
        << two + first + entryBytes(secondName, 200000000, noiseStream) << 1
        << QStringLiteral("inflates to 262144 bytes instead of 200000000");
    // A negative size fails the same check as an oversized one.
    QTest::newRow("negative size") << two + first + entryBytes(secondName, -1, secondStream) << 1
                                   << QStringLiteral("the size -1 is more than");
    // secondData is 36 bytes long, so a claimed 37 leaves the stream one byte short; the next row
    // claims 35, and the reader stops once inflation passes it.
    QTest::newRow("inflates to fewer")
        << two + first + entryBytes(secondName, secondSize + 1, secondStream) << 1
        << QStringLiteral("inflates to 36 bytes instead of 37");
    QTest::newRow("inflates to more")
        << two + first + entryBytes(secondName, secondSize - 1, secondStream) << 1
        << QStringLiteral("inflates to more than 35 bytes");
    QTest::newRow("bad adler trailer")
        << two + first + entryBytes(secondName, secondSize, badTrailer) << 1
        << QStringLiteral("the compressed data is invalid");
}

void tst_PictureArchive::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, delivered);
    QFETCH(QString, fault);
    // Each row's bytes become the whole archive file.
    writeBytes(m_path, bytes);

    const ReadResult result = readAll(m_path);
    QCOMPARE(result.entries.size(), delivered);
    // Only rows that delivered something check the first entry's data.
    if (delivered > 0)
        QCOMPARE(result.entries.first().data, QByteArray("first picture first picture"));
    if (fault.isEmpty()) {
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        return;
    }
    // Every failure message names the archive by its native path as well as the fault.
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(m_path)), qPrintable(result.error));
    QVERIFY2(result.error.contains(fault), qPrintable(result.error));
}

void tst_PictureArchive::missingFolderFails()
{
    // The parent folder does not exist, and the write must not create it.
    const QString folder = m_dir.filePath(QStringLiteral("missing"));
    const QString path = folder + QStringLiteral("/graphics.dll");
    try {
        writePictureArchive(path, {{QStringLiteral("Forms.Main.A.png"), QByteArray("a")}});
        QFAIL("the write did not fail");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Unable to write to %1: ")
                                                .arg(QDir::toNativeSeparators(path))),
                 qPrintable(error.message()));
    }
    QVERIFY(!QDir(folder).exists());
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up here.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

CORVINA_TEST(tst_PictureArchive)
#include "tst_pictureArchive.moc"

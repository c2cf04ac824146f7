/*
 * Tests formats::IniFile by writing raw bytes to a file, opening that file with IniFile, and then
 * reading or changing sections and keys. After saving, each test compares the bytes on disk. The
 * tests cover case-insensitive lookup, key order through a rewrite, number and boolean parsing,
 * text encodings and byte order marks, and a failed save that must leave the old file untouched.
 * The Qt test runner calls init before every test function, and each function named with _data
 * supplies rows to the test of the same name. All tests share one temporary folder and one file
 * path held by the class.
 */
#include "formats/CodePage.h"
#include "formats/IniFile.h"
#include "platform/Error.h"
#include "platform/Locale.h"
#include "tests/support/Files.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

class tst_IniFile : public QObject {
    Q_OBJECT
private slots:
    void init();

    void orderIsKeptThroughRewrite();
    void namesMatchWithoutLetterCase();
    void integersAndBooleans_data();
    void integersAndBooleans();
    void writtenBooleansAndIntegers();
    void eraseSectionAndDeleteKey();
    void missingFileIsEmpty();
    void textEncodings_data();
    void textEncodings();
    void textBeginningWithMarkCharacter_data();
    void textBeginningWithMarkCharacter();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();

private:
    // Made once for the whole test object, so every test works in the same folder.
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_IniFile::init()
{
    QVERIFY(m_dir.isValid());
    // init clears any file.ini left by the previous test, so each test starts with no file at this
    // path. A failed remove of a file that does not exist is ignored.
    m_path = m_dir.filePath(QStringLiteral("file.ini"));
    QFile::remove(m_path);
}

void tst_IniFile::orderIsKeptThroughRewrite()
{
    // The first section uses CRLF and the second uses bare LF with blanks around the name and
    // value. This checks that both forms parse into the same keys.
    writeBytes(m_path, "; kept as it is\r\n"
                       "[people]\r\n"
                       "isdictionary=0\r\n"
                       "-name=TEXT\r\n"
                       "\r\n"
                       "[towns]\n"
                       "  isdictionary = 1 \n"
                       "_title=TEXT\n");
    formats::IniFile ini(m_path);
    QCOMPARE(ini.sections(), (QStringList{"people", "towns"}));
    ini.writeString(QStringLiteral("people"), QStringLiteral("_phone"), QStringLiteral("TEXT"));
    // "TOWNS" and "ISDICTIONARY" match the existing "towns" and "isdictionary", so the value is
    // replaced in place rather than added.
    ini.writeString(QStringLiteral("TOWNS"), QStringLiteral("ISDICTIONARY"), QStringLiteral("0"));
    ini.writeString(QStringLiteral("places"), QStringLiteral("isdictionary"), QStringLiteral("1"));
    // The saved text below shows that every line ends in CRLF and that the blanks around "=" are
    // dropped, so "  isdictionary = 1 \n" comes back as "isdictionary=0\r\n". The comment line and
    // the blank line stay where they were.
    ini.save();

    // New keys go to the end of their section, replaced values stay where they were, new
    // sections go last, and the names keep the spelling they were first written with.
    QCOMPARE(readBytes(m_path), QByteArray("; kept as it is\r\n"
                                           "[people]\r\n"
                                           "isdictionary=0\r\n"
                                           "-name=TEXT\r\n"
                                           "\r\n"
                                           "_phone=TEXT\r\n"
                                           "[towns]\r\n"
                                           "isdictionary=0\r\n"
                                           "_title=TEXT\r\n"
                                           "[places]\r\n"
                                           "isdictionary=1\r\n"));
    const formats::IniFile again(m_path);
    // Keys come back in file order with their leading "-" and "_" intact.
    QCOMPARE(again.keys(QStringLiteral("people")), (QStringList{"isdictionary", "-name", "_phone"}));
}

void tst_IniFile::namesMatchWithoutLetterCase()
{
    // The section and key names hold non-ASCII letters, so case folding must reach beyond ASCII:
    // "Городá" must match "городÁ".
    writeBytes(m_path, "[Options]\r\nServer=C:\\db\\sqlite.db\r\n[Городá]\r\nИмя=1\r\n");
    const formats::IniFile ini(m_path);
    QVERIFY(ini.sectionExists(QStringLiteral("options")));
    QCOMPARE(ini.readString(QStringLiteral("OPTIONS"), QStringLiteral("server")),
             QStringLiteral("C:\\db\\sqlite.db"));
    QCOMPARE(ini.readInteger(QStringLiteral("городÁ"), QStringLiteral("имя"), 0), 1);
    // "serve" is a prefix of "Server" and does not match, so names are compared whole.
    QVERIFY(!ini.valueExists(QStringLiteral("Options"), QStringLiteral("serve")));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("port"), QStringLiteral("x")),
             QStringLiteral("x"));
}

void tst_IniFile::integersAndBooleans_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("integer"); // read with the default 7
    QTest::addColumn<bool>("boolean"); // read with the default true
    // The boolean column is false exactly where the integer reads as 0. For rows that are no
    // number, both reads give the default, so these rows cannot tell such text from true.
    QTest::newRow("one") << QByteArray("1") << 1 << true;
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("negative") << QByteArray("-5") << -5 << true;
    QTest::newRow("blanks") << QByteArray(" 12 ") << 12 << true;
    QTest::newRow("hex") << QByteArray("0x1F") << 31 << true;
    QTest::newRow("hex capital X") << QByteArray("0X10") << 16 << true;
    QTest::newRow("hex zero") << QByteArray("0x0") << 0 << false;
    QTest::newRow("dollar hex") << QByteArray("$FF") << 255 << true;
    // All 32 bits set comes back as -1. Decimal text outside int range falls back to the default,
    // as the "too large" row shows.
    QTest::newRow("hex full pattern") << QByteArray("0xFFFFFFFF") << -1 << true;
    QTest::newRow("text") << QByteArray("abc") << 7 << true;
    QTest::newRow("empty") << QByteArray("") << 7 << true;
    // The whole trimmed text must be a number, so a trailing suffix makes the read give the
    // default.
    QTest::newRow("number then text") << QByteArray("12abc") << 7 << true;
    QTest::newRow("too large") << QByteArray("99999999999") << 7 << true;
    QTest::newRow("True is no number") << QByteArray("True") << 7 << true;
}

void tst_IniFile::integersAndBooleans()
{
    QFETCH(QByteArray, value);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    // Each row gets a one-key file, so readInteger and readBool see only that value.
    writeBytes(m_path, "[s]\r\nk=" + value + "\r\n");
    const formats::IniFile ini(m_path);
    QCOMPARE(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), 7), integer);
    QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("k"), true), boolean);
    // A missing key gives the default too.
    QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("missing"), false), false);
}

void tst_IniFile::writtenBooleansAndIntegers()
{
    // init removed the file, so the object starts empty and the save creates the file along with
    // section s.
    formats::IniFile ini(m_path);
    ini.writeBool(QStringLiteral("s"), QStringLiteral("yes"), true);
    ini.writeBool(QStringLiteral("s"), QStringLiteral("no"), false);
    ini.writeInteger(QStringLiteral("s"), QStringLiteral("n"), -42);
    // A line break inside a value would start a line of its own.
    ini.writeString(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("a\r\nb=c"));
    ini.save();
    // Booleans are written as 1 and 0. CR and LF each became one space, which gives the two spaces
    // in "a  b=c".
    QCOMPARE(readBytes(m_path), QByteArray("[s]\r\nyes=1\r\nno=0\r\nn=-42\r\nt=a  b=c\r\n"));
}

void tst_IniFile::eraseSectionAndDeleteKey()
{
    writeBytes(m_path, "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n[c]\r\nw=4\r\n");
    formats::IniFile ini(m_path);
    // "B" finds section "b", so erasing matches names without letter case.
    ini.eraseSection(QStringLiteral("B"));
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("X"));
    // Deleting an absent key, or a key in an absent section, throws nothing and leaves the saved
    // bytes unchanged.
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("absent"));
    ini.deleteKey(QStringLiteral("absent"), QStringLiteral("y"));
    // The sections after an erased one are still found by name.
    QVERIFY(!ini.sectionExists(QStringLiteral("b")));
    QCOMPARE(ini.readInteger(QStringLiteral("C"), QStringLiteral("w"), 0), 4);
    ini.save();
    QCOMPARE(readBytes(m_path), QByteArray("[a]\r\ny=2\r\n[c]\r\nw=4\r\n"));
}

void tst_IniFile::missingFileIsEmpty()
{
    const formats::IniFile ini(m_dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(ini.sections().isEmpty());
    QCOMPARE(ini.readString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")),
             QStringLiteral("d"));
    // Opening and reading a missing file does not create it.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.ini"))));
}

void tst_IniFile::textEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("codePageLines");
    QTest::addColumn<bool>("utf8"); // the file shows itself UTF-8
    // The expected text for the code-page row depends on the user's ANSI code page, because
    // IniFile decodes non-UTF-8 lines with it.
    const bool cyrillic = platform::userAnsiCodePage() == 1251;
    QTest::newRow("utf-8") << QByteArray("[Контакты]\r\n_Имя=TEXT\r\n")
                           << QStringLiteral("Контакты") << QStringLiteral("TEXT") << QList<int>{}
                           << true;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF[Город]\r\nk=Üß\r\n")
                                     << QStringLiteral("Город") << QStringLiteral("Üß")
                                     << QList<int>{} << true;
    // "Город" and "Имя" as Windows writes them in a Cyrillic language; where the user's
    // language is not one of those, the same bytes read as Western text.
    QTest::newRow("code page bytes")
        << QByteArray("[\xC3\xEE\xF0\xEE\xE4]\r\nk=\xC8\xEC\xFF\r\n")
        << (cyrillic ? QStringLiteral("Город") : QStringLiteral("Ãîðîä"))
        << (cyrillic ? QStringLiteral("Имя") : QStringLiteral("Èìÿ")) << QList<int>{1, 2}
        << false;
    // One byte that is no UTF-8 garbles its own line only; the lines around it stay UTF-8.
    QTest::newRow("utf-8 with one stray byte")
        << QByteArray("\xEF\xBB\xBF[Город]\nk=Имя\r\nc=Caf\xE9\r\n_Имя=TEXT")
        << QStringLiteral("Город") << QStringLiteral("Имя") << QList<int>{3} << true;
    // The length of 18 is given because the data holds NUL bytes. It is a 2-byte mark followed by
    // eight two-byte units, the last being the character Ж.
    QTest::newRow("utf-16 with mark") << QByteArray("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0\x16\x04", 18)
                                      << QStringLiteral("a") << QStringLiteral("Ж") << QList<int>{}
                                      << false;
    // A high surrogate without its low half is no character: it reads as the replacement
    // character and is written back as that. An odd last byte is half a unit, and no text.
    QTest::newRow("utf-16, broken surrogate")
        << QByteArray("\xFF\xFE[\0a\0\x01\xD9]\0\r\0\n\0k\0=\0\x01\xD9x\0\xFF", 23)
        << QStringLiteral("a\uFFFD") << QStringLiteral("\uFFFDx") << QList<int>{} << false;
}

void tst_IniFile::textEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, value);
    QFETCH(QList<int>, codePageLines);
    QFETCH(bool, utf8);
    writeBytes(m_path, bytes);
    formats::IniFile ini(m_path);
    QCOMPARE(ini.sections(), QStringList{section});
    // value(0) gives an empty key instead of failing when the section has no keys, so the
    // comparison that follows reports the fault.
    const QString key = ini.keys(section).value(0);
    QCOMPARE(ini.readString(section, key), value);
    QList<int> read;
    for (const formats::IniFile::NumberedLine &line : ini.codePageLines())
        read.append(line.number);
    QCOMPARE(read, codePageLines);
    // codePage() reports the user's code page whatever the file held, even for UTF-8 and UTF-16
    // input.
    QCOMPARE(ini.codePage(), platform::userAnsiCodePage());
    QCOMPARE(ini.isUtf8(), utf8);

    // Whatever it came in, it is written back as UTF-8.
    ini.save();
    // decodeUtf8Strictly gives no value for invalid UTF-8. This row set includes the stray byte,
    // which must be re-encoded and not copied.
    QVERIFY(formats::decodeUtf8Strictly(readBytes(m_path)).has_value());
    // Reopening the file proves the saved form reads back to the same value.
    QCOMPARE(formats::IniFile(m_path).readString(section, key), value);
}

void tst_IniFile::textBeginningWithMarkCharacter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("utf-8") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF;c\r\n[a]\r\nk=v\r\n");
    // A UTF-16 mark is followed by a second mark that is text. The length is 28 because of the
    // NULs.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE\xFF\xFE;\0c\0\r\0\n\0[\0a\0]\0\r\0\n\0k\0=\0v\0", 28);
}

// Only the first mark is the file's: a second is text, and saving keeps it, however often.
void tst_IniFile::textBeginningWithMarkCharacter()
{
    QFETCH(QByteArray, bytes);
    writeBytes(m_path, bytes);
    const QByteArray expected("\xEF\xBB\xBF\xEF\xBB\xBF;c\r\n[a]\r\nk=v\r\n");
    // The second pass reads the file that the first pass saved, so repeated saves neither add nor
    // drop a mark. Both inputs end up as the same UTF-8 bytes.
    for (int save = 0; save < 2; ++save) {
        const formats::IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("v"));
        ini.save();
        QCOMPARE(readBytes(m_path), expected);
    }
}

void tst_IniFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("disk refuses the bytes") << false;
    QTest::newRow("read-only folder") << true;
}

void tst_IniFile::failedWriteKeepsOldFile()
{
    QFETCH(bool, readOnlyFolder);
    const QByteArray old("[Options]\r\nserver=/old/sqlite.db\r\n");
    writeBytes(m_path, old);
    formats::IniFile ini(m_path);
    // A 200-character value makes the saved file larger than the old one plus 10 bytes, which the
    // size limit refuses.
    ini.writeString(QStringLiteral("Options"), QStringLiteral("server"), QString(200, 'x'));

    QString message;
    {
        // Scoped to the block so the limit and the permission change both end before the checks
        // below.
        std::unique_ptr<FileSizeLimit> limit;
        // The folder's permissions are kept so they can be restored after the save attempt.
        const QFile::Permissions permissions = QFile::permissions(m_dir.path());
        if (readOnlyFolder) {
            // The skip comes before any change, so there is nothing to undo.
            if (geteuid() == 0)
                QSKIP("Folder permissions do not hold for the superuser");
            // The folder can be listed and entered but not written. file.ini keeps its own
            // permissions, yet the test expects the save to fail.
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        } else {
            limit = std::make_unique<FileSizeLimit>(old.size() + 10);
        }
        try {
            // If the save throws nothing, message stays empty and the first check below fails.
            ini.save();
        } catch (const platform::Error &e) {
            message = e.message();
        }
        // Restored before any check can end the test, so the folder stays writable for later tests
        // and for QTemporaryDir to delete.
        QFile::setPermissions(m_dir.path(), permissions);
    }
    QVERIFY2(message.startsWith(QLatin1String("Unable to write to ")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(m_path)), qPrintable(message));
    QCOMPARE(readBytes(m_path), old);
    // No other file is left in the folder after the failed save.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"file.ini"});
}

CORVINA_TEST(tst_IniFile)
#include "tst_iniFile.moc"

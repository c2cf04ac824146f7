/*
 * Tests the forms-file reader and writer: a TFormsDocument of nested TXmlElement forms and
 * controls goes to a file or to bytes, is read back, and is compared as a whole. Slots also check
 * the rules that reading and writing share: encodings, damaged input, nesting depth, names and
 * duplicates. Each slot builds a document or raw bytes, runs it through formats, and compares
 * either the result or the platform::Error message that errorOf captures. init gives every slot
 * the same fresh forms.xml path in one temporary directory, so no slot sees another's file. The
 * later slots cover the control-class registry, value codecs, tab-order items and component names.
 */
#include "formats/ComponentName.h"
#include "formats/FormsFile.h"
#include "platform/Error.h"
#include "tests/support/Files.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>

using formats::TFormsDocument;
using formats::TXmlElement;

namespace {

// The rows rely on the result carrying no byte-order mark: each prepends one itself where it needs
// it, and the "without mark" rows use the bytes as they are.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// The message of the platform::Error that `action` throws, or a null text when it throws none.
template <typename Action> QString errorOf(Action action)
{
    // Only platform::Error is caught. Any other exception leaves the slot, and a null QString
    // means the action finished without throwing.
    try {
        action();
    } catch (const platform::Error &e) {
        return e.message();
    }
    return QString();
}

// A form with a label, a panel holding an edit and a button, an element of no known class,
// and a second form without controls; values hold everything that needs escaping.
TFormsDocument sampleDocument()
{
    // The caption holds both kinds of quote, both angle brackets and an ampersand, so the writer's
    // escaping is checked on the way out and the reader's unescaping on the way back.
    const TXmlElement label{QStringLiteral("TdbLabel"),
                            {{QStringLiteral("Name"), QStringLiteral("Label1")},
                             {QStringLiteral("Caption"), QStringLiteral("Имя: \"x\" <y> & 'z'")}},
                            {}};
    // The filter is kept in its stored form. The default value has blanks at both ends that must
    // survive, and the edit mask is an attribute that is present but empty.
    const TXmlElement edit{QStringLiteral("TdbEdit"),
                           {{QStringLiteral("Name"), QStringLiteral("Edit1")},
                            {QStringLiteral("dbFilter"), QStringLiteral(")=")},
                            {QStringLiteral("dbDefaultValue"), QStringLiteral("  blanks  ")},
                            {QStringLiteral("dbEditMask"), QString()}},
                           {}};
    // The caption mixes a tab, CR LF, a lone LF, a lone CR and a character outside the basic
    // plane, which is stored as a surrogate pair. The SQL holds a literal backslash-r backslash-n,
    // not a line break.
    const TXmlElement button{
        QStringLiteral("TdbButton"),
        {{QStringLiteral("Name"), QStringLiteral("Button1")},
         {QStringLiteral("Caption"), QStringLiteral("\tTab\r\nCR LF\nLF\rCR 𝄞")},
         {QStringLiteral("dbSQL"), QStringLiteral("SELECT *\\r\\nFROM t")}},
        {}};
    const TXmlElement panel{QStringLiteral("TdbPanel"),
                            {{QStringLiteral("Name"), QStringLiteral("Panel1")}},
                            {edit, button}};
    // The element name contains a dot and matches no control class. Its attribute and its child
    // must still come back unchanged.
    const TXmlElement unknown{QStringLiteral("Custom.Thing"),
                              {{QStringLiteral("a"), QStringLiteral("1")}},
                              {{QStringLiteral("Inner"), {}, {}}}};
    // The form's element name is Cyrillic, so names outside ASCII have to be written and read as
    // element names.
    const TXmlElement main{QStringLiteral("Форма1"),
                           {{QStringLiteral("Caption"), QStringLiteral("Главная")},
                            {QStringLiteral("Width"), QStringLiteral("640")},
                            {QStringLiteral("Sizeable"), QStringLiteral("True")}},
                           {label, panel, unknown}};
    const TXmlElement empty{QStringLiteral("Form2"),
                            {{QStringLiteral("Caption"), QStringLiteral("Empty")}},
                            {}};
    // forms[0] is the main form and forms[1] the empty one; clipboardDocument relies on this
    // order.
    return {{main, empty}};
}

} // namespace

class tst_FormsFile : public QObject {
    Q_OBJECT
private slots:
    void init();

    void roundTrip();
    void writtenText();
    void clipboardDocument();
    void unwritableCharactersAreLeftOut();
    void encodings_data();
    void encodings();
    void readErrors_data();
    void readErrors();
    void nestingDepthIsBounded();
    void writerRefusesWhatTheReaderRefuses_data();
    void writerRefusesWhatTheReaderRefuses();
    void writeErrors_data();
    void writeErrors();
    void controlAttributeGivenTwice_data();
    void controlAttributeGivenTwice();
    void valueEncodings_data();
    void valueEncodings();
    void registry_data();
    void registry();
    void registryOrder();
    void attributesReadWithinTheirBounds_data();
    void attributesReadWithinTheirBounds();
    void everyAttributeWritesWhatItReads();
    void tabOrderItems_data();
    void tabOrderItems();
    void tabOrderSort();
    void elementAttributes();
    void componentNames_data();
    void componentNames();
    void componentNamesOfAForm();

private:
    // One temporary directory serves the whole run, and every slot writes into it through m_path.
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_FormsFile::init()
{
    QVERIFY(m_dir.isValid());
    // The same path is used for every slot. Removing the file here means a slot that expects no
    // file, such as the "missing file" row, really finds none.
    m_path = m_dir.filePath(QStringLiteral("forms.xml"));
    QFile::remove(m_path);
}

void tst_FormsFile::roundTrip()
{
    const TFormsDocument document = sampleDocument();
    // An existing file is written first, so the write below has to replace it rather than create
    // it.
    writeBytes(m_path, "old contents");
    formats::writeFormsFile(m_path, document);

    const QByteArray bytes = readBytes(m_path);
    // The file's bytes are exactly those of formsDocumentBytes, so the file writer adds nothing of
    // its own around the serialised document.
    QCOMPARE(bytes, formats::formsDocumentBytes(document));
    // The file opens with the UTF-16LE mark FF FE, followed by the declaration encoded as
    // UTF-16LE.
    QVERIFY(bytes.startsWith(
        "\xFF\xFE"
        + utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"unicode\"?>"),
                QStringConverter::Utf16LE)));
    // A full read gives back an equal document: every name, value, escape and line break survives.
    QCOMPARE(formats::readFormsFile(m_path), document);
    // Replaced in place: no temporary file is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"forms.xml"});
}

void tst_FormsFile::writtenText()
{
    const TXmlElement check{QStringLiteral("TdbCheckBox"),
                            {{QStringLiteral("Name"), QStringLiteral("c")},
                             {QStringLiteral("Caption"), QStringLiteral("a<b>&\"\r\n\t")}},
                            {}};
    const TXmlElement group{QStringLiteral("TdbGroupBox"),
                            {{QStringLiteral("Name"), QStringLiteral("g")}},
                            {check}};
    const TFormsDocument document{{{QStringLiteral("Form1"),
                                    {{QStringLiteral("Width"), QStringLiteral("640")},
                                     {QStringLiteral("Caption"), QStringLiteral("x")}},
                                    {group}},
                                   {QStringLiteral("Form2"), {}, {}}}};
    const QByteArray bytes = formats::formsDocumentBytes(document);
    // The writer always begins with the UTF-16LE mark, so the mark is stripped before the text is
    // decoded.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    QStringDecoder decoder(QStringConverter::Utf16LE);
    const QString text = decoder.decode(bytes.mid(2));
    // The expected text fixes the layout. Lines end in CR LF, each level is indented by one tab,
    // and attributes keep the order they were given in. Elements without children close
    // themselves, and CR, LF and tab in values become the character references 13, 10 and 9.
    QCOMPARE(text, QStringLiteral("<?xml version=\"1.0\" encoding=\"unicode\"?>\r\n"
                                  "<main>\r\n"
                                  "\t<Form1 Width=\"640\" Caption=\"x\">\r\n"
                                  "\t\t<TdbGroupBox Name=\"g\">\r\n"
                                  "\t\t\t<TdbCheckBox Name=\"c\" "
                                  "Caption=\"a&lt;b&gt;&amp;&quot;&#13;&#10;&#9;\"/>\r\n"
                                  "\t\t</TdbGroupBox>\r\n"
                                  "\t</Form1>\r\n"
                                  "\t<Form2/>\r\n"
                                  "</main>\r\n"));
    // A document with no forms still gets the declaration and a self-closed main element.
    QCOMPARE(formats::formsDocumentBytes({}),
             "\xFF\xFE"
                 + utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"unicode\"?>\r\n"
                                        "<main/>\r\n"),
                         QStringConverter::Utf16LE));
}

void tst_FormsFile::clipboardDocument()
{
    // children[1] of the main form is the panel holding the edit and the button.
    const TXmlElement panel = sampleDocument().forms[0].children[1];
    const QByteArray bytes = formats::elementDocumentBytes(QStringLiteral("clipboard"), panel);
    // The second argument is the root name the reader insists on. The third names the source in
    // messages, as "c" and "f" do throughout.
    const TXmlElement root =
        formats::readElementDocument(bytes, QStringLiteral("clipboard"), QStringLiteral("c"));
    // The read root has no attributes and holds the written element as its one child.
    QCOMPARE(root, (TXmlElement{QStringLiteral("clipboard"), {}, {panel}}));
    // A clipboard document is no forms file.
    QVERIFY(errorOf([&] { formats::readFormsDocument(bytes, QStringLiteral("c")); })
                .contains(QLatin1String("\"clipboard\", not \"main\"")));
}

void tst_FormsFile::unwritableCharactersAreLeftOut()
{
    // XML 1.0 has no way to hold these, not even as references; written, they would make the
    // whole file unreadable.
    const QString caption = QStringLiteral("a\x01") + QChar(0xD800) + QStringLiteral("b")
                          + QChar(0xFFFF) + QStringLiteral("c\x1F");
    formats::writeFormsFile(m_path, {{{QStringLiteral("F"),
                                       {{QStringLiteral("Caption"), caption}}, {}}}});
    // value(0) gives an empty element if no form was read, so a lost form fails the compare
    // instead of reading out of range.
    QCOMPARE(formats::readFormsFile(m_path).forms.value(0).attribute(QStringLiteral("Caption")),
             QStringLiteral("abc"));
}

void tst_FormsFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Attributes out of writing order, an unknown element, text, a comment and a processing
    // instruction: the order is kept and only elements count.
    const QString body = QStringLiteral(
        "<main>\r\n  <!-- saved by hand -->\r\n  <?editor x?>\r\n"
        "  <Форма1 Width=\"800\" Caption=\"Привет &amp; 𝄞&#13;&#10;\">stray text"
        "<TdbEdit Name=\"e\" dbFilter=\")=\"/><Unknown/></Форма1>\r\n</main>\r\n");
    const QString unicode = QStringLiteral("<?xml version=\"1.0\" encoding=\"unicode\"?>\r\n");
    // This row's declaration names "unicode" but its bytes are UTF-8, so the reader must go by the
    // bytes and not by the declared name.
    QTest::newRow("utf-8 declared unicode") << (unicode + body).toUtf8();
    QTest::newRow("utf-8 without declaration") << body.toUtf8();
    // EF BB BF is the UTF-8 byte-order mark, which the reader must skip.
    QTest::newRow("utf-8 with mark") << "\xEF\xBB\xBF" + (unicode + body).toUtf8();
    QTest::newRow("utf-16le") << "\xFF\xFE" + utf16(unicode + body, QStringConverter::Utf16LE);
    QTest::newRow("utf-16be") << "\xFE\xFF" + utf16(unicode + body, QStringConverter::Utf16BE);
    // The FF FE mark and a declaration naming UTF-8 disagree here; the expected result shows the
    // mark deciding.
    QTest::newRow("utf-16le declared utf-8")
        << "\xFF\xFE"
               + utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + body,
                       QStringConverter::Utf16LE);
    // Saved by other tools without a mark: the first characters tell the byte order.
    QTest::newRow("utf-16le without mark") << utf16(unicode + body, QStringConverter::Utf16LE);
    QTest::newRow("utf-16be without mark") << utf16(unicode + body, QStringConverter::Utf16BE);
    // Without mark or declaration, the first character, "<" followed by a zero byte, is all that
    // shows the byte order.
    QTest::newRow("utf-16le without mark or declaration")
        << utf16(body, QStringConverter::Utf16LE);
}

void tst_FormsFile::encodings()
{
    QFETCH(QByteArray, bytes);
    writeBytes(m_path, bytes);
    // All rows must give this one document. Comment, processing instruction, stray text and
    // whitespace between elements are gone, and character references in values are decoded. Width
    // stays ahead of Caption because that is the file's order, and the unknown element is kept as
    // an empty child.
    const TFormsDocument expected{
        {{QStringLiteral("Форма1"),
          {{QStringLiteral("Width"), QStringLiteral("800")},
           {QStringLiteral("Caption"), QStringLiteral("Привет & 𝄞\r\n")}},
          {{QStringLiteral("TdbEdit"),
            {{QStringLiteral("Name"), QStringLiteral("e")},
             {QStringLiteral("dbFilter"), QStringLiteral(")=")}},
            {}},
           {QStringLiteral("Unknown"), {}, {}}}}}};
    QCOMPARE(formats::readFormsFile(m_path), expected);
}

void tst_FormsFile::readErrors_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file at all
    QTest::addColumn<QStringList>("fragments");
    // A null byte array makes readErrors write no file at all, so the read finds nothing at the
    // path.
    QTest::newRow("missing file") << QByteArray() << QStringList{"Unable to read "};
    // QByteArray("") is empty but not null, so an empty file is written and must fail as XML
    // rather than as a missing file.
    QTest::newRow("empty file") << QByteArray("") << QStringList{"is not well-formed XML"};
    // Lines are counted from 1, so the closing main tag on the third line is where the mismatch is
    // reported.
    QTest::newRow("tags do not match")
        << QByteArray("<main>\r\n<Form1 Caption=\"a\">\r\n</main>")
        << QStringList{"is not well-formed XML at line 3, column 7"};
    QTest::newRow("attribute twice")
        << QByteArray("<main>\n  <Form1 a=\"1\" a=\"2\"/></main>")
        << QStringList{"is not well-formed XML at line 2,"};
    QTest::newRow("root is not main")
        << QByteArray("<?xml version=\"1.0\"?><forms><Form1/></forms>")
        << QStringList{"The root element of ", " is \"forms\", not \"main\""};
    QTest::newRow("broken utf-8")
        << QByteArray("<main><F Caption=\"\xC3\x28\"/></main>")
        << QStringList{"is damaged: its text is not valid UTF-8"};
    // 2 mark bytes plus 13 more make 15, an odd count, so the last UTF-16 unit is incomplete.
    QTest::newRow("odd utf-16") << QByteArray("\xFF\xFE<\0m\0a\0i\0n\0/\0>", 15)
                                << QStringList{"is damaged: its text is not valid UTF-16"};
    // In big-endian order, the unit D800 after "n" is a high surrogate followed by "/" instead of
    // a low surrogate.
    QTest::newRow("unpaired surrogate")
        << QByteArray("\xFE\xFF\0<\0m\0a\0i\0n\xD8\0\0/\0>", 18)
        << QStringList{"is damaged: its text is not valid UTF-16"};
    // The last unit, DC00 in little-endian order, is a low surrogate with no high one before it,
    // at the very end of the text.
    QTest::newRow("unpaired surrogate last")
        << QByteArray("\xFF\xFE<\0m\0a\0i\0n\0/\0>\0\n\0\x00\xDC", 20)
        << QStringList{"is damaged: its text is not valid UTF-16"};
    // Names that the parser takes but the writer refuses: such a file could not be saved again.
    QTest::newRow("attribute name with @")
        << QByteArray("<main><Form1 a@b=\"1\"/></main>")
        << QStringList{"is damaged at line 1, column ", ": \"a@b\" is not a valid XML name"};
    QTest::newRow("attribute name with a division sign")
        << QByteArray("<main><Form1 a\xC3\xB7" "b=\"1\"/></main>")
        << QStringList{"is damaged at line 1, column ",
                       ": \"a\u00F7b\" is not a valid XML name"};
    // "<" followed by three zero bytes fits no UTF-16 reading. The message says so and tells the
    // user how to save the file instead.
    QTest::newRow("zero bytes of no UTF-16 (UTF-32)")
        << QByteArray("<\0\0\0m\0\0\0a\0\0\0", 12)
        << QStringList{"is not a text this program reads: it begins with zero bytes",
                       "Save it as UTF-8, or as UTF-16 with a byte-order mark, and open it again"};
    // The UTF-16LE attribute name contains a U+0000 unit after "a", which the reader must refuse
    // as a name.
    QTest::newRow("attribute name with U+0000")
        << QByteArray("\xFF\xFE<\0m\0a\0i\0n\0>\0<\0F\0 \0a\0\0\0=\0\"\0\x31\0\"\0/\0>\0<\0/\0m\0a\0i\0n\0>\0",
                      50)
        << QStringList{"is damaged at line 1, column ", "is not a valid XML name"};
}

void tst_FormsFile::readErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fragments);
    // Only the "missing file" row has null bytes; every other row writes its bytes first.
    if (!bytes.isNull())
        writeBytes(m_path, bytes);
    const QString message = errorOf([&] { formats::readFormsFile(m_path); });
    // Every read error names the file in the platform's native separators, whatever the fragments
    // check.
    QVERIFY2(message.contains(QDir::toNativeSeparators(m_path)), qPrintable(message));
    for (const QString &fragment : fragments)
        QVERIFY2(message.contains(fragment), qPrintable(message));
}

void tst_FormsFile::nestingDepthIsBounded()
{
    const auto nested = [](int levels) {
        // main counts as one level, so nested(n) is n elements deep: main plus n - 1 elements
        // named a.
        return "<main>" + QByteArray("<a>").repeated(levels - 1)
             + QByteArray("</a>").repeated(levels - 1) + "</main>";
    };
    // 256 levels are accepted. The first <a> becomes the form, leaving 255 elements on the form's
    // chain.
    const TFormsDocument deepest = formats::readFormsDocument(nested(256), QStringLiteral("f"));
    int depth = 1;
    // depth counts the form as 1 and adds one for each first child on the way down.
    for (const TXmlElement *e = &deepest.forms.at(0); !e->children.isEmpty(); ++depth)
        e = &e->children.at(0);
    QCOMPARE(depth, 255);

    // 257 is one level over the limit. A million levels must get the same message, not some other
    // failure.
    for (const int levels : {257, 1000000}) {
        const QString message =
            errorOf([&] { formats::readFormsDocument(nested(levels), QStringLiteral("f")); });
        QVERIFY2(message.startsWith(QLatin1String("f is damaged at line 1, column "))
                     && message.endsWith(QLatin1String("elements nest deeper than 256 levels")),
                 qPrintable(message));
    }
}

void tst_FormsFile::writerRefusesWhatTheReaderRefuses_data()
{
    // Each row's chain is a form holding panel P1, which holds P2, and so on down to P<controls>.
    QTest::addColumn<int>("controls"); // panels one inside the other on the form
    QTest::addColumn<QString>("refusal"); // empty: written, and read back as written
    // At exactly maxControlNesting levels of controls, the file is written and reads back equal.
    QTest::newRow("as deep as a form holds") << formats::maxControlNesting << "";
    QTest::newRow("one level deeper")
        << formats::maxControlNesting + 1
        << QStringLiteral("form Form1, control P%1: the controls nest deeper than %2 levels")
               .arg(formats::maxControlNesting + 1)
               .arg(formats::maxControlNesting);
    // The message names P255 and not P5000: the refusal comes where the chain first passes the
    // limit, not at its deepest panel.
    QTest::newRow("far deeper") << 5000 << "form Form1, control P255: the controls nest deeper";
}

// What the writer writes, the reader (which the runtime uses as well) opens; what it would not
// open is refused before the file is touched.
void tst_FormsFile::writerRefusesWhatTheReaderRefuses()
{
    QFETCH(int, controls);
    QFETCH(QString, refusal);
    TXmlElement chain;
    // The chain is built from the inside out. Each new, outer panel takes the chain built so far
    // as its only child, so P1 ends up outermost.
    for (int i = controls; i >= 1; --i) {
        TXmlElement panel{QStringLiteral("TdbPanel"), {{QStringLiteral("Name"),
                                                        QStringLiteral("P%1").arg(i)}}, {}};
        // The first panel built, P<controls>, is the innermost and gets no child; chain is still
        // default-constructed at that point.
        if (i < controls)
            panel.children.append(std::move(chain));
        chain = std::move(panel);
    }
    const TFormsDocument document{{{QStringLiteral("Form1"), {}, {chain}}}};
    const QByteArray old("kept");
    // The file holds "kept" before the write, so a refused write can be seen to leave it as it
    // was.
    writeBytes(m_path, old);
    const QString message = errorOf([&] { formats::writeFormsFile(m_path, document); });
    if (refusal.isEmpty()) {
        QCOMPARE(message, QString());
        QCOMPARE(formats::readFormsFile(m_path), document);
    } else {
        QVERIFY2(message.startsWith(QLatin1String("Unable to write to ")) && message.contains(refusal),
                 qPrintable(message));
        // A refused document never reaches the file, whose old bytes remain.
        QCOMPARE(readBytes(m_path), old);
        // formsDocumentBytes refuses too, with the same wording but without the file prefix, so
        // the limit is checked when the document is serialised.
        QVERIFY(errorOf([&] { formats::formsDocumentBytes(document); }).contains(refusal));
    }
}

void tst_FormsFile::writeErrors_data()
{
    // Every row except the directory ones writes to forms.xml, the file that writeErrors fills
    // with "kept" beforehand.
    QTest::addColumn<QString>("target"); // relative to the test folder
    QTest::addColumn<QString>("elementName");
    QTest::addColumn<QString>("attributeName");
    QTest::newRow("missing folder") << "none/forms.xml" << "Form1" << "Caption";
    // writeErrors creates "folder" as a directory, so writing to that path must fail.
    QTest::newRow("folder in the way") << "folder" << "Form1" << "Caption";
    QTest::newRow("element name with a blank") << "forms.xml" << "Form 1" << "Caption";
    QTest::newRow("empty element name") << "forms.xml" << "" << "Caption";
    QTest::newRow("attribute name starting with a digit") << "forms.xml" << "Form1" << "1x";
    // Names of the standard that Qt's parser refuses.
    QTest::newRow("attribute name with two colons") << "forms.xml" << "Form1" << "a:b:c";
    QTest::newRow("attribute name ending in a colon") << "forms.xml" << "Form1" << "a:";
    QTest::newRow("attribute name starting with a colon") << "forms.xml" << "Form1" << ":a";
    // The parser refuses an attribute given twice.
    QTest::newRow("attribute given twice") << "forms.xml" << "Form1" << "Caption";
}

void tst_FormsFile::writeErrors()
{
    QFETCH(QString, target);
    QFETCH(QString, elementName);
    QFETCH(QString, attributeName);
    // mkpath succeeds whether or not the directory already exists.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
    const QByteArray old("kept");
    writeBytes(m_path, old);
    const QString path = m_dir.filePath(target);
    const QString message = errorOf([&] {
        TXmlElement form{elementName, {{attributeName, QStringLiteral("v")}}, {}};
        if (QByteArray(QTest::currentDataTag()) == "attribute given twice")
            form.attributes.append({attributeName, QStringLiteral("w")});
        // For the name rows the target is forms.xml itself, so it is the same file whose "kept"
        // bytes are checked below.
        formats::writeFormsFile(path, {{form}});
    });
    QVERIFY2(message.startsWith(QLatin1String("Unable to write to ")), qPrintable(message));
    // The message names the target path in native separators.
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QCOMPARE(readBytes(m_path), old);
    // Only forms.xml is listed, since "folder" is a directory. No temporary or partial file is
    // left beside it after a failed write.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"forms.xml"});
}

void tst_FormsFile::controlAttributeGivenTwice_data()
{
    // true uses the registry's own QString objects as names; false makes fresh strings with the
    // same text.
    QTest::addColumn<bool>("registryNames"); // the names the registry holds, or copies of them
    QTest::newRow("the registry's names") << true;
    QTest::newRow("names of their own") << false;
}

// A control whose attributes are its class's, one of them once more at the end, is refused
// whatever the names' texts were made from.
void tst_FormsFile::controlAttributeGivenTwice()
{
    QFETCH(bool, registryNames);
    TXmlElement edit{QStringLiteral("TdbEdit"), {}, {}};
    // The edit gets every attribute of its class, in the registry's order and each with the value
    // "1".
    for (const QString &name : formats::controlAttributes(formats::TControlClass::TdbEdit))
        edit.attributes.append(
            {registryNames ? name : QString(name.constData(), name.size()),
             QStringLiteral("1")});
    // Name is already present from the loop, so setAttribute replaces its value in place instead
    // of adding a second Name.
    edit.setAttribute(QStringLiteral("Name"), QStringLiteral("e"));
    // dbField is one of the edit's attributes already, so this appended copy is the duplicate.
    edit.attributes.append({QStringLiteral("dbField"), QStringLiteral("f")});
    const TFormsDocument document{{{QStringLiteral("Form1"), {}, {edit}}}};
    // The whole message is compared: the form, then the control's Name, then the attribute given
    // twice.
    QCOMPARE(errorOf([&] { formats::formsDocumentBytes(document); }),
             QStringLiteral("form Form1, control e: the attribute dbField is given twice"));
    // With the duplicate removed, the same control writes and reads back unchanged.
    edit.attributes.removeLast();
    const TFormsDocument once{{{QStringLiteral("Form1"), {}, {edit}}}};
    QCOMPARE(formats::readFormsDocument(formats::formsDocumentBytes(once), QStringLiteral("f")),
             once);
}

namespace {

template <typename E> QString decodeEnum(const QString &stored)
{
    // "none" stands for text that readEnum rejects; otherwise the enumerator's index is shown as a
    // number, as in the rows.
    const std::optional<E> value = formats::readEnum<E>(stored);
    return value ? QString::number(static_cast<int>(*value)) : QStringLiteral("none");
}

template <typename E> QString encodeEnum(const QString &decoded)
{
    // "none" writes back as empty text, so a rejected value is written as nothing.
    return decoded == QLatin1String("none") ? QString()
                                            : formats::writeEnum(static_cast<E>(decoded.toInt()));
}

// The order matches the TAnchors fields as decodeValue and encodeValue use them: left, top, right,
// bottom.
const QStringList anchorSides{"left", "top", "right", "bottom"};

// Each value kind as text: what a stored value decodes to, and what writing that gives.
QString decodeValue(const QString &codec, const QString &stored)
{
    using namespace formats;
    // The default of -1 is what the rows expect for every integer text that is refused.
    if (codec == QLatin1String("integer"))
        return QString::number(readInteger(stored, -1));
    if (codec == QLatin1String("boolean"))
        return readBoolean(stored) ? QStringLiteral("true") : QStringLiteral("false");
    if (codec == QLatin1String("anchors")) {
        const std::optional<TAnchors> anchors = readAnchors(stored);
        if (!anchors)
            return QStringLiteral("none");
        // No side set gives an empty string, which the "no anchors" row expects and which differs
        // from "none", the result for a refused text.
        QStringList sides;
        const bool set[] = {anchors->left, anchors->top, anchors->right, anchors->bottom};
        for (int i = 0; i < 4; ++i)
            if (set[i])
                sides << anchorSides[i];
        return sides.join(QLatin1Char(' '));
    }
    if (codec == QLatin1String("filter"))
        return readFilter(stored);
    if (codec == QLatin1String("sql"))
        return readSql(stored);
    if (codec == QLatin1String("TActionDbType"))
        return decodeEnum<TActionDbType>(stored);
    if (codec == QLatin1String("TReportOpenIn"))
        return decodeEnum<TReportOpenIn>(stored);
    if (codec == QLatin1String("TCheckBoxState"))
        return decodeEnum<TCheckBoxState>(stored);
    if (codec == QLatin1String("TDTDateFormat"))
        return decodeEnum<TDTDateFormat>(stored);
    if (codec == QLatin1String("TDateTimeKind"))
        return decodeEnum<TDateTimeKind>(stored);
    if (codec == QLatin1String("TGridDrawingStyle"))
        return decodeEnum<TGridDrawingStyle>(stored);
    if (codec == QLatin1String("TTabStyle"))
        return decodeEnum<TTabStyle>(stored);
    if (codec == QLatin1String("TTabPosition"))
        return decodeEnum<TTabPosition>(stored);
    // qFatal stops the run when a row names a codec with no branch here, so a misspelled codec
    // cannot pass silently.
    qFatal("unknown codec %s", qPrintable(codec));
}

QString encodeValue(const QString &codec, const QString &decoded)
{
    using namespace formats;
    if (codec == QLatin1String("integer"))
        return writeInteger(decoded.toInt());
    if (codec == QLatin1String("boolean"))
        return writeBoolean(decoded == QLatin1String("true"));
    if (codec == QLatin1String("anchors")) {
        // encodeAnchors has to accept "none" because decodeValue produces it for refused anchors,
        // and refused anchors write back as empty text.
        if (decoded == QLatin1String("none"))
            return QString();
        const QStringList sides = decoded.split(QLatin1Char(' '));
        return writeAnchors({sides.contains(anchorSides[0]), sides.contains(anchorSides[1]),
                             sides.contains(anchorSides[2]), sides.contains(anchorSides[3])});
    }
    if (codec == QLatin1String("filter"))
        return writeFilter(decoded);
    if (codec == QLatin1String("sql"))
        return writeSql(decoded);
    if (codec == QLatin1String("TActionDbType"))
        return encodeEnum<TActionDbType>(decoded);
    if (codec == QLatin1String("TReportOpenIn"))
        return encodeEnum<TReportOpenIn>(decoded);
    if (codec == QLatin1String("TCheckBoxState"))
        return encodeEnum<TCheckBoxState>(decoded);
    if (codec == QLatin1String("TDTDateFormat"))
        return encodeEnum<TDTDateFormat>(decoded);
    if (codec == QLatin1String("TDateTimeKind"))
        return encodeEnum<TDateTimeKind>(decoded);
    if (codec == QLatin1String("TGridDrawingStyle"))
        return encodeEnum<TGridDrawingStyle>(decoded);
    if (codec == QLatin1String("TTabStyle"))
        return encodeEnum<TTabStyle>(decoded);
    if (codec == QLatin1String("TTabPosition"))
        return encodeEnum<TTabPosition>(decoded);
    qFatal("unknown codec %s", qPrintable(codec));
}

} // namespace

void tst_FormsFile::valueEncodings_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<QString>("rewritten"); // what writing the decoded value stores

    const auto row = [](const char *name, const char *codec, const QString &stored,
                        const QString &decoded, const QString &rewritten) {
        QTest::newRow(name) << QString::fromLatin1(codec) << stored << decoded << rewritten;
    };
    // Integers read with the default -1.
    row("integer", "integer", "12", "12", "12");
    row("negative integer", "integer", "-5", "-5", "-5");
    row("leading zeros", "integer", "007", "7", "7");
    row("smallest integer", "integer", "-2147483648", "-2147483648", "-2147483648");
    row("empty integer", "integer", "", "-1", "-1");
    row("digits then text", "integer", "12a", "-1", "-1");
    row("blank before digits", "integer", " 12", "-1", "-1");
    row("plus sign", "integer", "+5", "-1", "-1");
    row("minus alone", "integer", "-", "-1", "-1");
    row("hexadecimal", "integer", "$1F", "-1", "-1");
    row("overflow", "integer", "2147483648", "-1", "-1");
    row("far overflow", "integer", "99999999999", "-1", "-1");
    // Only the exact text True reads as true. "true", "1" and empty text read as false, and false
    // writes back as False.
    row("True", "boolean", "True", "true", "True");
    row("False", "boolean", "False", "false", "False");
    row("lower-case true", "boolean", "true", "false", "False");
    row("one", "boolean", "1", "false", "False");
    row("empty Boolean", "boolean", "", "false", "False");
    // An anchors value is four characters, one per side, where 2 sets the side. "2x12" reads as
    // left and bottom, and since unset sides are written as 1 it comes back as 2112.
    row("default anchors", "anchors", "2211", "left top", "2211");
    row("all anchors", "anchors", "2222", "left top right bottom", "2222");
    row("no anchors", "anchors", "1111", "", "1111");
    row("other characters", "anchors", "2x12", "left bottom", "2112");
    // Three or five characters are refused outright, not partly read.
    row("three characters", "anchors", "221", "none", "");
    row("five characters", "anchors", "22111", "none", "");
    // In the stored filter, ")" stands for > and "(" for <, and a trailing "=" is kept. "%s%"
    // passes through unchanged, and an empty filter reads as "=", which is then written as "=".
    row("greater or equal", "filter", ")=", ">=", ")=");
    row("less", "filter", "(", "<", "(");
    row("less or equal", "filter", "(=", "<=", "(=");
    row("greater", "filter", ")", ">", ")");
    row("contains", "filter", "%s%", "%s%", "%s%");
    row("empty filter", "filter", "", "=", "=");
    // Each literal backslash-r backslash-n becomes CR LF when read, and writing turns CR LF back
    // into the four characters.
    row("two lines", "sql", "SELECT *\\r\\nFROM t", "SELECT *\r\nFROM t", "SELECT *\\r\\nFROM t");
    // The four characters typed into a text and a real line break cannot be told apart.
    row("typed backslashes", "sql", "a\\r\\nb", "a\r\nb", "a\\r\\nb");
    // A real lone LF and a literal backslash-n that is not part of the pair are left alone both
    // ways.
    row("lone line feed", "sql", "a\nb\\n", "a\nb\\n", "a\nb\\n");
    row("first action", "TActionDbType", "adbNone", "0", "adbNone");
    row("SQL action", "TActionDbType", "adbSQL", "6", "adbSQL");
    row("last action", "TActionDbType", "adbGridToExcel", "10", "adbGridToExcel");
    // Enumerator names match case exactly, so "adbsql" is refused although "adbSQL" reads as 6.
    row("action in other case", "TActionDbType", "adbsql", "none", "");
    row("empty action", "TActionDbType", "", "none", "");
    row("last report target", "TReportOpenIn", "rpoTIFF", "9", "rpoTIFF");
    row("PDF", "TReportOpenIn", "rpoPDF", "4", "rpoPDF");
    row("grayed", "TCheckBoxState", "cbGrayed", "2", "cbGrayed");
    row("long date", "TDTDateFormat", "dfLong", "1", "dfLong");
    row("time", "TDateTimeKind", "dtkTime", "1", "dtkTime");
    row("gradient", "TGridDrawingStyle", "gdsGradient", "2", "gdsGradient");
    row("flat buttons", "TTabStyle", "tsFlatButtons", "2", "tsFlatButtons");
    row("right tabs", "TTabPosition", "tpRight", "3", "tpRight");
    row("tabs in other case", "TTabPosition", "TpRight", "none", "");
}

void tst_FormsFile::valueEncodings()
{
    QFETCH(QString, codec);
    QFETCH(QString, stored);
    QFETCH(QString, decoded);
    QFETCH(QString, rewritten);
    QCOMPARE(decodeValue(codec, stored), decoded);
    // The second step writes what was decoded, so a row fails if either direction disagrees with
    // it.
    QCOMPARE(encodeValue(codec, decoded), rewritten);
}

void tst_FormsFile::registry_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("windowed");
    QTest::addColumn<QStringList>("attributes");
    // Every class listed here starts with these five, in this order.
    const QStringList place{"Name", "Left", "Top", "Width", "Height"};
    const QStringList font{"FontName", "FontSize", "FontColor", "FontStyle"};
    QTest::newRow("button")
        << "TdbButton" << true
        << place + QStringList{"dbAnchors"} + font
               + QStringList{"TabOrder", "TabStop", "Caption", "dbActionType", "dbReportOpenIn",
                             "dbListControls", "dbListFields", "dbListFieldsNames",
                             "dbResultControl", "dbGeneralTable", "dbFormName", "dbSQL",
                             "dbReportFile", "dbSortField", "dbIconName", "dbConfirmDelete",
                             "dbSortAsc"};
    QTest::newRow("label") << "TdbLabel" << false
                           << place + QStringList{"dbAnchors"} + font + QStringList{"Caption"};
    QTest::newRow("group box")
        << "TdbGroupBox" << true
        << place + QStringList{"dbAnchors"} + font + QStringList{"TabOrder", "Caption"};
    QTest::newRow("panel") << "TdbPanel" << true
                           << place + QStringList{"dbAnchors", "TabOrder", "Color"};
    QTest::newRow("tab sheet") << "TdbTabSheet" << true
                               << place + QStringList{"Caption", "PageIndex"};
    QTest::newRow("month calendar")
        << "TdbMonthCalendar" << true
        << place + QStringList{"dbAnchors", "TabOrder", "TabStop", "dbTable", "dbField",
                               "dbFilter"};
    QTest::newRow("database image")
        << "TdbImageDataBase" << false
        << place + QStringList{"dbAnchors", "dbTable", "dbField", "Proportional", "Stretch",
                               "Transparent"};
    QTest::newRow("date picker")
        << "TdbDateTimePicker" << true
        << place + QStringList{"dbAnchors"} + font
               + QStringList{"TabOrder", "TabStop", "dbTable", "dbField", "dbCalendarControl",
                             "dbDefaultChecked", "DateFormat", "dbFilter", "Format", "Kind"};
}

void tst_FormsFile::registry()
{
    QFETCH(QString, className);
    QFETCH(bool, windowed);
    QFETCH(QStringList, attributes);
    // A null pointer means no class has that exact name.
    const formats::TControlClassInfo *info = formats::controlClassByName(className);
    QVERIFY(info);
    QCOMPARE(info->windowed, windowed);
    // The list is compared in order, since the registry's order is also the order in which
    // attributes are written.
    QCOMPARE(info->attributes(), attributes);
}

void tst_FormsFile::registryOrder()
{
    const QStringList names{"TdbButton", "TdbEdit", "TdbEditCount", "TdbMemo", "TdbComboBox",
                            "TdbCheckBox", "TdbDateTimePicker", "TdbMonthCalendar",
                            "TdbStringGrid", "TdbLabel", "TdbGroupBox", "TdbPanel",
                            "TdbPageControl", "TdbTabSheet", "TdbImage", "TdbImageDataBase",
                            "TdbFileToDatabase"};
    // The names list gives the expected registry order, which is also the order of the class ids.
    const QList<formats::TControlClassInfo> &classes = formats::controlClasses();
    QCOMPARE(classes.size(), names.size());
    QCOMPARE(classes.size(), formats::controlClassCount);
    QStringList withTabOrder, withTabStop, withoutFont, withoutAnchors;
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const formats::TControlClassInfo &info = classes[i];
        QCOMPARE(info.name, names[i]);
        // Each id equals its position, and both lookups return the very entry in the list,
        // compared by address, not a copy.
        QCOMPARE(static_cast<qsizetype>(info.id), i);
        QCOMPARE(&formats::controlClassInfo(info.id), &info);
        QCOMPARE(formats::controlClassByName(info.name), &info);
        if (info.hasTabOrder)
            withTabOrder << info.name;
        if (info.hasTabStop)
            withTabStop << info.name;
        if (!info.hasFont)
            withoutFont << info.name;
        if (!info.hasAnchors)
            withoutAnchors << info.name;
    }
    // 13 of the 17 classes have a tab order.
    QCOMPARE(withTabOrder.size(), 13);
    QStringList stops = withTabOrder;
    stops.removeAll(QStringLiteral("TdbGroupBox"));
    stops.removeAll(QStringLiteral("TdbPanel"));
    // The classes with a tab stop are those with a tab order minus the group box and the panel, in
    // the same order.
    QCOMPARE(withTabStop, stops);
    QCOMPARE(withoutFont, (QStringList{"TdbMonthCalendar", "TdbPanel", "TdbTabSheet", "TdbImage",
                                       "TdbImageDataBase"}));
    QCOMPARE(withoutAnchors, QStringList{"TdbTabSheet"});
    // Names are matched exactly.
    QVERIFY(!formats::controlClassByName(QStringLiteral("tdbbutton")));
    QVERIFY(!formats::controlClassByName(QStringLiteral("TdbButton ")));
    QVERIFY(!formats::controlClassByName(QString()));
}

void tst_FormsFile::attributesReadWithinTheirBounds_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("read");
    // Left is clamped to -32767..32767, and Width and Height to no less than 0.
    QTest::newRow("left beyond") << "TdbEdit" << "Left" << "99999" << 32767;
    QTest::newRow("left below") << "TdbEdit" << "Left" << "-99999" << -32767;
    QTest::newRow("top in bounds") << "TdbLabel" << "Top" << "-12" << -12;
    QTest::newRow("width negative") << "TdbPanel" << "Width" << "-5" << 0;
    QTest::newRow("height missing") << "TdbMemo" << "Height" << "" << 0;
    // FontSize is held between 1 and 1638 and reads as 8 when missing.
    QTest::newRow("font size beyond") << "TdbButton" << "FontSize" << "5000" << 1638;
    QTest::newRow("font size zero") << "TdbButton" << "FontSize" << "0" << 1;
    QTest::newRow("font size missing") << "TdbButton" << "FontSize" << "" << 8;
    // FontStyle reads 259 as 3 and -1 as 255.
    QTest::newRow("font style high bits") << "TdbLabel" << "FontStyle" << "259" << 3;
    QTest::newRow("font style negative") << "TdbLabel" << "FontStyle" << "-1" << 255;
    // The missing-colour default depends on the class: clWindow for an edit, clBtnFace for a
    // panel. The text "x" is no number, so it falls back to the default as well.
    QTest::newRow("edit colour missing") << "TdbEdit" << "Color" << "" << formats::clWindow;
    QTest::newRow("panel colour missing") << "TdbPanel" << "Color" << "x" << formats::clBtnFace;
    QTest::newRow("colour as stored") << "TdbPanel" << "Color" << "255" << 255;
    QTest::newRow("row height beyond") << "TdbStringGrid" << "DefaultRowHeight" << "40000" << 32767;
    QTest::newRow("row height missing") << "TdbStringGrid" << "DefaultRowHeight" << "" << 18;
    QTest::newRow("counter start missing") << "TdbEditCount" << "dbBeginValue" << "" << 1;
    QTest::newRow("drop-down count missing") << "TdbComboBox" << "DropDownCount" << "" << 8;
    // A missing TabOrder reads as 999, the same key tabOrderKey gives an item without a number.
    QTest::newRow("tab order missing") << "TdbEdit" << "TabOrder" << "" << 999;
}

// Both programs take these values through the registry's reader, so its bounds are theirs.
void tst_FormsFile::attributesReadWithinTheirBounds()
{
    QFETCH(QString, className);
    QFETCH(QString, attribute);
    QFETCH(QString, stored);
    QFETCH(int, read);
    const formats::TControlClassInfo *info = formats::controlClassByName(className);
    QVERIFY(info);
    TXmlElement element{className, {}, {}};
    // An empty stored value leaves the attribute out, so that row tests the default rather than
    // the reading of empty text.
    if (!stored.isEmpty())
        element.setAttribute(attribute, stored);
    // The QByteArray outlives both calls, so the QLatin1String views made from it stay valid.
    const QByteArray name = attribute.toLatin1();
    const formats::TAttributeReader reader(element, info->id);
    QCOMPARE(reader.integer(QLatin1String(name)), read);
    const formats::TAttributeInfo *found =
        formats::findAttribute(formats::controlAttributeInfo(info->id), QLatin1String(name));
    QVERIFY(found);
    // What is read is written as it was read: a writer holds values to the same bounds.
    QCOMPARE(formats::writeAttribute(*found, read), QString::number(read));
    // Only Integer attributes are checked against minimum and maximum: std::clamp of 5000 into
    // 1..1638 gives 1638, the read value. FontStyle, which turns 259 into 3, is not clamped this
    // way.
    if (found->kind == formats::TAttributeKind::Integer)
        QCOMPARE(formats::writeAttribute(*found, stored.toInt()),
                 QString::number(std::clamp(stored.toInt(), found->minimum, found->maximum)));
}

// Every attribute of every class, given a value other than its default, reads back as that
// value once written: a kind without its encoding, or names out of step, fails here.
void tst_FormsFile::everyAttributeWritesWhatItReads()
{
    using K = formats::TAttributeKind;
    for (const formats::TControlClassInfo &info : formats::controlClasses()) {
        const QList<formats::TAttributeInfo> &attributes = formats::controlAttributeInfo(info.id);
        // The attribute infos and the plain attribute names must be the same length for every
        // class.
        QCOMPARE(attributes.size(), formats::controlAttributes(info.id).size());
        TXmlElement element{info.name, {}, {}};
        for (const formats::TAttributeInfo &a : attributes) {
            QString stored;
            switch (a.kind) {
            case K::Text: stored = QStringLiteral("text of ") + a.name; break;
            // 3 is used, or 4 when the default is 3, so each value differs from its default.
            case K::Integer: stored = formats::writeAttribute(a, a.defaultValue == 3 ? 4 : 3); break;
            case K::Bits: stored = formats::writeAttribute(a, 5); break;
            case K::Boolean: stored = formats::writeAttribute(a, true); break;
            case K::Enumeration:
                // An enumeration must have a names function, and its maximum must be the last
                // index; that last enumerator is the value written.
                QVERIFY2(a.names, qPrintable(a.name));
                QVERIFY(a.maximum == a.names().size() - 1);
                stored = formats::writeAttribute(a, a.maximum);
                break;
            case K::Filter: stored = formats::writeAttributeText(a, QStringLiteral("<=")); break;
            case K::Sql:
                stored = formats::writeAttributeText(a, QStringLiteral("SELECT 1\r\nFROM t"));
                break;
            // Anchors get top and right only, a pattern unlike the "2211" of the default-anchors
            // row.
            case K::Anchors: stored = formats::writeAnchors({false, true, true, false}); break;
            }
            // An empty stored text would mean a kind has no encoding, and the message names the
            // class and attribute.
            QVERIFY2(!stored.isEmpty(), qPrintable(info.name + QLatin1Char('.') + a.name));
            element.setAttribute(a.name, stored);
        }
        // The element is written under a main root and read back through the element-document
        // path, with no form around it.
        const formats::TXmlElement read = formats::readElementDocument(
            formats::elementDocumentBytes(QStringLiteral("main"), element),
            QStringLiteral("main"), QStringLiteral("mem"));
        QCOMPARE(read.children.value(0), element);
        const TXmlElement readBack = read.children.value(0);
        const formats::TAttributeReader reader(readBack, info.id);
        for (const formats::TAttributeInfo &a : attributes) {
            const QByteArray name = a.name.toLatin1();
            const QLatin1String n(name);
            if (a.kind == K::Filter)
                QCOMPARE(reader.text(n), QStringLiteral("<="));
            else if (a.kind == K::Sql)
                QCOMPARE(reader.text(n), QStringLiteral("SELECT 1\r\nFROM t"));
            else if (a.kind == K::Enumeration)
                QCOMPARE(reader.enumIndex(n), std::optional<int>(a.maximum));
            else if (a.kind == K::Integer || a.kind == K::Bits)
                QCOMPARE(formats::writeAttribute(a, reader.integer(n)), element.attribute(a.name));
        }
    }
}

void tst_FormsFile::tabOrderItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    // The key is the text before the first comma, and the name is everything after it, including
    // any further commas.
    QTest::newRow("plain") << "3,Edit1" << 3 << "Edit1";
    QTest::newRow("negative") << "-2,Edit1" << -2 << "Edit1";
    QTest::newRow("comma in the name") << "1,a,b" << 1 << "a,b";
    // A missing or non-numeric key gives 999, and an item with no comma gives 999 with an empty
    // name.
    QTest::newRow("no TabOrder") << ",Edit1" << 999 << "Edit1";
    QTest::newRow("no number") << "x,Edit1" << 999 << "Edit1";
    QTest::newRow("no comma") << "5" << 999 << "";
}

void tst_FormsFile::tabOrderItems()
{
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(QString, name);
    QCOMPARE(formats::tabOrderKey(item), key);
    QCOMPARE(formats::tabOrderItemName(item), name);
}

void tst_FormsFile::tabOrderSort()
{
    QStringList items{"2,a", "0,b", "1,c", "x,d", "e"};
    // Items are ordered by key. "x,d" and "e" both have key 999 and compare equal, so their order
    // after std::sort is unspecified.
    std::sort(items.begin(), items.end(), formats::CompareTabOrderItems);
    QCOMPARE(items.mid(0, 3), (QStringList{"0,b", "1,c", "2,a"}));
    QStringList rest = items.mid(3);
    // The two items with equal keys are sorted by text here, so the compare does not depend on
    // std::sort's choice.
    rest.sort();
    QCOMPARE(rest, (QStringList{"e", "x,d"}));
    QVERIFY(!formats::CompareTabOrderItems(QStringLiteral("x,d"), QStringLiteral("e")));
    QVERIFY(!formats::CompareTabOrderItems(QStringLiteral("e"), QStringLiteral("x,d")));
    // 998 sorts before the 999 of a missing key, while 1000 does not.
    QVERIFY(formats::CompareTabOrderItems(QStringLiteral("998,a"), QStringLiteral(",b")));
    QVERIFY(!formats::CompareTabOrderItems(QStringLiteral("1000,a"), QStringLiteral(",b")));
}

void tst_FormsFile::elementAttributes()
{
    TXmlElement element{QStringLiteral("TdbEdit"),
                        {{QStringLiteral("Name"), QStringLiteral("Edit1")},
                         {QStringLiteral("Empty"), QString()}},
                        {}};
    // An attribute with an empty value still counts as present, and names match case exactly:
    // "name" does not find "Name".
    QVERIFY(element.hasAttribute(QStringLiteral("Empty")));
    QVERIFY(!element.hasAttribute(QStringLiteral("name")));
    QCOMPARE(element.attribute(QStringLiteral("Missing")), QString());
    QCOMPARE(element.attribute(QStringLiteral("Name")), QStringLiteral("Edit1"));
    // setAttribute replaces an existing value in place and appends a new name at the end, as the
    // final list shows.
    element.setAttribute(QStringLiteral("Name"), QStringLiteral("Edit2"));
    element.setAttribute(QStringLiteral("Top"), QStringLiteral("8"));
    QCOMPARE(element.attributes, (QList<QPair<QString, QString>>{{"Name", "Edit2"},
                                                                 {"Empty", ""},
                                                                 {"Top", "8"}}));
}

void tst_FormsFile::componentNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII") << "Edit_1" << true;
    QTest::newRow("underscore first") << "_total" << true;
    QTest::newRow("Cyrillic") << "Форма1" << true;
    QTest::newRow("Greek") << "Ωmega" << true;
    // U+0663 is an Arabic-Indic digit, accepted after a first letter.
    QTest::newRow("Arabic-Indic digit") << "A\u0663" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1memo" << false;
    QTest::newRow("blank") << "my edit" << false;
    QTest::newRow("dot") << "a.b" << false;
    // A letter number and a superscript digit are no letters or digits to the class library.
    QTest::newRow("Roman numeral") << "F\u2160" << false;
    QTest::newRow("superscript two") << "Form\u00B2" << false;
    // Letters and digits that the forms file's reader does not take in a name.
    QTest::newRow("long s") << "A\u017F" << false;
    QTest::newRow("NKo digit") << "A\u07C0" << false;
    QTest::newRow("beyond the basic plane") << "A\U0001D400" << false;
}

// One rule for every name: what it takes, written as a form's and a control's name, reads back;
// what it refuses the writer refuses before touching the file.
void tst_FormsFile::componentNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(formats::IsValidComponentName(name), valid);
    TComponentList none;
    // The list is empty, so the only possible refusal is the name itself, and a valid name gives a
    // null message.
    const QString refusal = errorOf([&] { formats::CheckComponentName(none, name); });
    // An empty name gets a message with nothing between the quotes.
    QCOMPARE(refusal, valid ? QString()
                            : name.isEmpty() ? QStringLiteral("'' is not a valid component name")
                                             : "''" + name + "'' is not a valid component name");

    const QByteArray old("kept");
    // Each name is tried once as the form's element name and once as a control's Name attribute.
    for (const bool asForm : {true, false}) {
        writeBytes(m_path, old);
        // Whichever role the tested name does not take gets a valid name, so any refusal comes
        // from the tested name.
        const TXmlElement edit{QStringLiteral("TdbEdit"),
                               {{QStringLiteral("Name"), asForm ? QStringLiteral("Edit1") : name}},
                               {}};
        const TFormsDocument document{
            {{asForm ? name : QStringLiteral("Form1"), {{"Caption", "c"}}, {edit}}}};
        const QString message = errorOf([&] { formats::writeFormsFile(m_path, document); });
        if (valid) {
            QCOMPARE(message, QString());
            QCOMPARE(formats::readFormsFile(m_path), document);
        } else {
            // A form's name is its element's: the message says whose name it is, and the mend.
            const QString says = asForm ? QStringLiteral("the name of the form \"%1\" cannot be "
                                                         "saved: %2. Rename the form (its Name in "
                                                         "the Object Inspector) and save again")
                                              .arg(name, refusal)
                                        : refusal;
            QVERIFY2(message.startsWith(QLatin1String("Unable to write to "))
                         && message.endsWith(says),
                     qPrintable(message));
            // A refused name leaves the old bytes in place, in either role.
            QCOMPARE(readBytes(m_path), old);
        }
    }
}

// The names of one form's controls and of the forms: each once, letter case aside, the form's
// own name included, at every depth; the readers refuse a second bearer.
void tst_FormsFile::componentNamesOfAForm()
{
    // The components are children of owner, which deletes them when the slot ends.
    QObject owner;
    TComponentList list;
    for (const char *name : {"Edit1", "Button1"}) {
        auto *component = new QObject(&owner);
        component->setObjectName(QLatin1String(name));
        list.Add(component);
    }
    // Names clash regardless of letter case, so "edit1" is refused because of Edit1.
    QCOMPARE(errorOf([&] { formats::CheckComponentName(list, QStringLiteral("edit1")); }),
             QStringLiteral("A component named edit1 already exists"));
    formats::CheckComponentName(list, QStringLiteral("Memo1"));
    // A component may take its own name in another letter case.
    formats::CheckComponentName(list, QStringLiteral("BUTTON1"), list.Find(QStringLiteral("Button1")));

    const auto control = [](const char *cls, const QString &name, QList<TXmlElement> inside = {}) {
        return TXmlElement{QLatin1String(cls), {{QStringLiteral("Name"), name}}, inside};
    };
    // Each case pairs a document with the end of its message. The first is a clash across depths
    // (e inside the panel against E on the form). The second is a control named like its form, and
    // the third is two forms that differ only in case.
    const QList<QPair<TFormsDocument, QString>> refused{
        {{{{"Form1", {}, {control("TdbPanel", "P", {control("TdbEdit", "e")}), control("TdbMemo", "E")}}}},
         "form Form1: A component named E already exists"},
        {{{{"Form1", {}, {control("TdbEdit", "FORM1")}}}},
         "form Form1: A component named FORM1 already exists"},
        {{{{"Form1", {}, {}}, {"form1", {}, {}}}},
         "the name of the form \"form1\" cannot be saved: A component named form1 already "
         "exists. Rename the form (its Name in the Object Inspector) and save again"},
    };
    for (const auto &[document, says] : refused) {
        writeBytes(m_path, "kept");
        const QString message = errorOf([&] { formats::writeFormsFile(m_path, document); });
        QVERIFY2(message.endsWith(says), qPrintable(message));
        // Every refusal comes before the file is touched.
        QCOMPARE(readBytes(m_path), QByteArray("kept"));
    }
    // The same name on two forms is no clash, nor is an element of no control class.
    const TFormsDocument fine{{{"Form1", {}, {control("TdbEdit", "Edit1")}},
                               {"Form2", {}, {control("TdbEdit", "Edit1"), control("Other", "Edit1")}}}};
    formats::writeFormsFile(m_path, fine);
    QCOMPARE(formats::readFormsFile(m_path), fine);
}

CORVINA_TEST(tst_FormsFile)
#include "tst_formsFile.moc"

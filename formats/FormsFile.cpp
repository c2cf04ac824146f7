#include "formats/FormsFile.h"

#include "formats/ButtonActions.h"
#include "formats/ComponentName.h"

#include "platform/Error.h"
#include "platform/Paths.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QSysInfo>
#include <QtEndian>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <functional>

namespace formats {

namespace {

// Far beyond any form a designer builds, and shallow enough for every recursive walk of the
// tree (writing, comparing, freeing) to stay well inside the stack.
constexpr qsizetype maxDepth = maxElementDepth;


// QString::isValidUtf16, with a quick look first for the surrogates it is about, which most
// files have none of.
bool isValidUtf16(const QString &text)
{
    // Four characters at a time: a lane is a surrogate when its top five bits are 11011.
    constexpr quint64 lanes = 0x0001000100010001ULL;
    const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    quint64 found = 0;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 four;
        memcpy(&four, begin + i, sizeof four);
        const quint64 t = (four & (0xF800 * lanes)) ^ (0xD800 * lanes); // zero lane: surrogate
        found |= (t - lanes) & ~t & (0x8000 * lanes);
    }
    for (; i < size; ++i)
        found |= (begin[i] & 0xF800) == 0xD800;
    return found == 0 || text.isValidUtf16();
}

// The byte-order mark alone decides the encoding: files saved by other tools keep whatever
// declaration they had, and "unicode" names no encoding a parser knows.
QString decodeDocument(const QByteArray &bytes, const QString &fileName)
{
    auto encoding = QStringConverter::Utf8;
    qsizetype markSize = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        markSize = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        markSize = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        markSize = 3;
    } else if (const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(4, bytes.size()));
               head.contains('\0')) {
        // Other tools save UTF-16 without a mark. A document opens with "<" or a blank, so two
        // plain ASCII characters tell the byte order without doubt; zero bytes in any other
        // pattern are no text this file can be.
        const auto ascii = [&](qsizetype i) { return head[i] != '\0' && uchar(head[i]) < 0x80; };
        if (head.size() == 4 && ascii(0) && head[1] == '\0' && ascii(2) && head[3] == '\0')
            encoding = QStringConverter::Utf16LE;
        else if (head.size() == 4 && head[0] == '\0' && ascii(1) && head[2] == '\0' && ascii(3))
            encoding = QStringConverter::Utf16BE;
        else
            throw platform::Error(
                QStringLiteral("%1 is not a text this program reads: it begins with zero bytes "
                               "in no pattern of UTF-16 (it may be UTF-32). Save it as UTF-8, "
                               "or as UTF-16 with a byte-order mark, and open it again")
                    .arg(fileName));
    }
    const QByteArrayView body = QByteArrayView(bytes).sliced(markSize);
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(body);
    // The UTF-16 decoder passes a final odd byte and unpaired surrogates without an error.
    const bool utf16 = encoding != QStringConverter::Utf8;
    if (decoder.hasError() || (utf16 && (body.size() % 2 != 0 || !isValidUtf16(text))))
        throw platform::Error(
            QStringLiteral("%1 is damaged: its text is not valid %2")
                .arg(fileName, utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8")));
    return text;
}

bool isNameStartChar(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C
        || c == 0x200D || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF)
        || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// The names of the XML standard's current edition, which parsers of other tools take.
bool isStandardName(const QString &name)
{
    bool valid = !name.isEmpty();
    for (qsizetype i = 0; valid && i < name.size(); ++i) {
        const bool first = i == 0;
        char32_t c = name[i].unicode();
        if (QChar::isSurrogate(c)) {
            valid = QChar::isHighSurrogate(c) && i + 1 < name.size()
                 && name[i + 1].isLowSurrogate();
            if (!valid)
                break;
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        valid = first ? isNameStartChar(c) : isNameChar(c);
    }
    return valid;
}

// ASCII letters or "_", then also digits, "-" and ".": a name in every edition and parser.
bool isPlainName(QStringView name)
{
    if (name.isEmpty())
        return false;
    const auto letter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    if (!letter(name.front().unicode()))
        return false;
    for (const QChar c : name.sliced(1)) {
        const char16_t u = c.unicode();
        if (!letter(u) && !(u >= u'0' && u <= u'9') && u != u'-' && u != u'.')
            return false;
    }
    return true;
}

} // namespace

// Qt's parser goes by the standard's older, narrower tables of letters, and takes a colon only
// between two parts of a name, so beyond plain ASCII without a colon a name is asked of the
// parser that reads the file back.
bool isValidXmlName(const QString &name)
{
    // Nearly every name is plain letters, digits and underscores: those are valid everywhere.
    if (isPlainName(name))
        return true;
    if (!isStandardName(name))
        return false;
    const bool plain = std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x80 && c != QLatin1Char(':');
    });
    if (plain)
        return true;
    QXmlStreamReader reader(QLatin1Char('<') + name + QLatin1String("/>"));
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

namespace {

// The class of an element name, compared without a copy of the name.
const TControlClassInfo *controlClassOf(QStringView elementName)
{
    if (!elementName.startsWith(u"Tdb"))
        return nullptr;
    for (const TControlClassInfo &info : controlClasses())
        if (info.name == elementName)
            return &info;
    return nullptr;
}

// The attributes of a form, as the designer writes them.
const QStringList &formAttributeNames()
{
    static const QStringList names{QStringLiteral("Caption"), QStringLiteral("Width"),
                                   QStringLiteral("Height"), QStringLiteral("Color"),
                                   QStringLiteral("Sizeable")};
    return names;
}

// The name among the known ones that the attribute at `index` has: the one at the same place
// first, as files mostly keep the writing order.
const QString *knownName(const QStringList &known, qsizetype index, QStringView name)
{
    const auto same = [&](const QString &candidate) {
        return candidate.size() == name.size()
            && memcmp(candidate.constData(), name.data(), size_t(name.size()) * 2) == 0;
    };
    if (index < known.size() && same(known[index]))
        return &known[index];
    for (const QString &candidate : known)
        if (same(candidate))
            return &candidate;
    return nullptr;
}

// The values a file repeats (sizes, colours, fonts, "True") are kept once and shared by every
// attribute that has them. A value is most often the one the same attribute of the element
// before had, which is looked at first.
class TValuePool {
public:
    // `column` tells the attribute: one number for each attribute of each class.
    QString value(QStringView text, std::optional<qsizetype> column)
    {
        if (text.isEmpty() || text.size() > maxShared)
            return text.toString();
        QString *last = column && *column < m_last.size() ? &m_last[*column] : nullptr;
        if (last && last->size() == text.size()
            && memcmp(last->constData(), text.data(), size_t(text.size()) * 2) == 0)
            return *last;
        QString shared;
        const auto found = m_values.constFind(text);
        if (found != m_values.constEnd()) {
            shared = *found;
        } else {
            shared = text.toString();
            // The key is a view of the value's own text, which the pool keeps.
            m_values.insert(QStringView(shared), shared);
        }
        if (last)
            *last = shared;
        return shared;
    }
    static constexpr qsizetype columnsPerClass = 32;

private:
    static constexpr qsizetype maxShared = 32;
    QHash<QStringView, QString> m_values;
    // The classes' columns, then the form's.
    QList<QString> m_last = QList<QString>((controlClassCount + 1) * columnsPerClass);
};

// Builds the tree without recursion; text, comments and processing instructions carry nothing.
TXmlElement parseDocument(const QString &text, const QString &rootName, const QString &fileName)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    TXmlElement root;
    QList<TXmlElement *> open; // the elements from the root to the current one
    TValuePool values;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (open.size() == maxDepth)
                throw platform::Error(
                    QStringLiteral("%1 is damaged at line %2, column %3: elements nest deeper "
                                   "than %4 levels")
                        .arg(fileName)
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(maxDepth));
            // The parser takes names that the writer refuses; a file read with them could not
            // be saved again.
            const auto refuseName = [&](const QString &name) {
                if (!isValidXmlName(name))
                    throw platform::Error(
                        QStringLiteral("%1 is damaged at line %2, column %3: \"%4\" is not a "
                                       "valid XML name")
                            .arg(fileName)
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(name));
            };
            TXmlElement *element = open.isEmpty() ? &root : &open.last()->children.emplaceBack();
            // The names the file is made of are the registry's, shared rather than copied, and
            // need no check; only other names are copied and checked.
            const QStringView elementName = reader.qualifiedName();
            const TControlClassInfo *info = controlClassOf(elementName);
            if (info) {
                element->name = info->name;
            } else {
                element->name = elementName.toString();
                refuseName(element->name);
            }
            const QStringList &known = info ? controlAttributes(info->id) : formAttributeNames();
            const QXmlStreamAttributes attributes = reader.attributes();
            element->attributes.reserve(attributes.size());
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                const QXmlStreamAttribute &attribute = attributes[i];
                const QStringView name = attribute.qualifiedName();
                const QString *shared = knownName(known, i, name);
                const bool unique = shared && info && i == 0; // a control's "Name"
                const std::optional<qsizetype> column =
                    shared ? std::optional<qsizetype>(
                                 (info ? qsizetype(info->id) : controlClassCount)
                                     * TValuePool::columnsPerClass
                                 + (shared - known.constData()))
                           : std::nullopt;
                element->attributes.append({shared ? *shared : name.toString(),
                                            unique ? attribute.value().toString()
                                                   : values.value(attribute.value(), column)});
                if (!shared)
                    refuseName(element->attributes.last().first);
            }
            open.append(element);
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
        }
    }
    if (reader.hasError())
        throw platform::Error(
            QStringLiteral("%1 is not well-formed XML at line %2, column %3: %4")
                .arg(fileName)
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())
                .arg(reader.errorString()));
    if (root.name != rootName)
        throw platform::Error(QStringLiteral("The root element of %1 is \"%2\", not \"%3\"")
                                  .arg(fileName, root.name, rootName));
    return root;
}

// Where a refusal of the writer stands: the form and the control, as far as there are.
QString placeOf(const QString &form, const QString &control)
{
    if (form.isEmpty())
        return QStringLiteral("control %1").arg(control);
    if (control.isEmpty())
        return QStringLiteral("form %1").arg(form);
    return QStringLiteral("form %1, control %2").arg(form, control);
}

// The file's bytes as they are written: UTF-16 little-endian, straight into the buffer that
// is returned, with no text in between to copy and encode.
class TUtf16Bytes {
public:
    TUtf16Bytes() : m_bytes(64 * 1024, Qt::Uninitialized) {}
    void append(const QChar *text, qsizetype length)
    {
        if (length == 0)
            return; // a null text has no characters to copy from
        char *out = room(length);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            memcpy(out, text, size_t(length) * 2);
        } else {
            for (qsizetype i = 0; i < length; ++i)
                qToLittleEndian<char16_t>(text[i].unicode(), out + 2 * i);
        }
    }
    void append(const QString &text) { append(text.constData(), text.size()); }
    void append(QLatin1String text)
    {
        char *out = room(text.size());
        for (const char c : text) {
            *out++ = c;
            *out++ = '\0';
        }
    }
    void append(char c) { append(QLatin1String(&c, 1)); }
    void appendRepeated(char c, qsizetype count)
    {
        char *out = room(count);
        for (qsizetype i = 0; i < count; ++i) {
            *out++ = c;
            *out++ = '\0';
        }
    }
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    // Where the next `length` characters go, the buffer grown by half again or more.
    char *room(qsizetype length)
    {
        const qsizetype needed = m_size + 2 * length;
        if (needed > m_bytes.size())
            m_bytes.resize(std::max(needed, m_bytes.size() + m_bytes.size() / 2));
        char *out = m_bytes.data() + m_size;
        m_size = needed;
        return out;
    }
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

struct Writing {
    TUtf16Bytes out;
    bool formsDocument; // the root's children are forms, not controls
};

void checkName(const QString &name, const std::function<QString()> &place)
{
    if (!isValidXmlName(name))
        throw platform::Error(
            QStringLiteral("%1: \"%2\" is not a valid XML name").arg(place(), name));
}

// Line breaks and tabs go as character references, since a parser turns the plain characters
// into blanks. Characters that XML 1.0 cannot hold at all (other control characters, unpaired
// surrogates, U+FFFE and U+FFFF) are left out: written, they would make the whole file
// unreadable. None of them shows as anything, and what is written reads back as written.
// Runs of characters that stand as they are go in one piece.
void appendEscaped(TUtf16Bytes &out, QStringView value)
{
    const QChar *const begin = value.data();
    const qsizetype size = value.size();
    qsizetype run = 0; // where the characters not yet appended begin
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = begin[i].unicode();
        if (c >= 0x20 && c < 0xD800 && c != '&' && c != '<' && c != '>' && c != '"')
            continue;
        if (c >= 0xE000 && c < 0xFFFE)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < size && begin[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        out.append(begin + run, i - run);
        run = i + 1;
        switch (c) {
        case '&': out.append(QLatin1String("&amp;")); break;
        case '<': out.append(QLatin1String("&lt;")); break;
        case '>': out.append(QLatin1String("&gt;")); break;
        case '"': out.append(QLatin1String("&quot;")); break;
        case '\t': out.append(QLatin1String("&#9;")); break;
        case '\n': out.append(QLatin1String("&#10;")); break;
        case '\r': out.append(QLatin1String("&#13;")); break;
        default: break; // left out
        }
    }
    out.append(begin + run, size - run);
}

// Whether two attributes of the element have one name. The names of a class's attributes, as
// the designer and the reader give them, share the registry's text, which tells them apart
// without comparing: only names of other origins are compared one with another.
std::optional<qsizetype> repeatedAttribute(const TXmlElement &element)
{
    const auto &attributes = element.attributes;
    const qsizetype count = attributes.size();
    if (count < 2)
        return std::nullopt;
    qsizetype shared = 0; // the leading names that are the registry's own, in its order
    if (const TControlClassInfo *info = controlClassByName(element.name)) {
        const QStringList &names = controlAttributes(info->id);
        while (shared < count && shared < names.size()
               && attributes[shared].first.constData() == names[shared].constData()
               && attributes[shared].first.size() == names[shared].size())
            ++shared;
    }
    for (qsizetype i = std::max<qsizetype>(shared, 1); i < count; ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (attributes[j].first == attributes[i].first)
                return i;
    return std::nullopt;
}

// `level` 0 is the root; `form` is the form the element stands in, if any.
void appendElement(Writing &w, const TXmlElement &element, int level, const QString &form)
{
    const bool isForm = w.formsDocument && level == 1;
    const QString &formName = isForm ? element.name : form;
    // Only a refusal says where it stands.
    const auto control = [&] {
        return level == 0 || isForm ? QString() : element.attribute(QStringLiteral("Name"));
    };
    const std::function<QString()> place = [&] {
        return level == 0 ? QStringLiteral("the document") : placeOf(formName, control());
    };
    // The reader refuses the element one level deeper than its limit.
    if (level >= maxDepth)
        throw platform::Error(
            QStringLiteral("%1: the controls nest deeper than %2 levels, which the file cannot "
                           "hold; move the innermost controls to a container nearer the form")
                .arg(placeOf(formName, control()))
                .arg(w.formsDocument ? maxControlNesting : maxElementDepth - 1));
    checkName(element.name, place);
    // The parser refuses an attribute given twice; each name is refused in file order.
    const std::optional<qsizetype> repeated = repeatedAttribute(element);
    for (qsizetype i = 0; i < element.attributes.size(); ++i) {
        const QString &name = element.attributes[i].first;
        checkName(name, place);
        if (repeated == i)
            throw platform::Error(
                QStringLiteral("%1: the attribute %2 is given twice").arg(place(), name));
    }
    TUtf16Bytes &out = w.out;
    out.appendRepeated('\t', level);
    out.append('<');
    out.append(element.name);
    for (const auto &[name, value] : element.attributes) {
        out.append(' ');
        out.append(name);
        out.append(QLatin1String("=\""));
        appendEscaped(out, value);
        out.append('"');
    }
    if (element.children.isEmpty()) {
        out.append(QLatin1String("/>\r\n"));
        return;
    }
    out.append(QLatin1String(">\r\n"));
    for (const TXmlElement &child : element.children)
        appendElement(w, child, level + 1, formName);
    out.appendRepeated('\t', level);
    out.append(QLatin1String("</"));
    out.append(element.name);
    out.append(QLatin1String(">\r\n"));
}

QByteArray documentBytes(const TXmlElement &root, bool formsDocument)
{
    Writing w{{}, formsDocument};
    const QChar byteOrderMark(0xFEFF);
    w.out.append(&byteOrderMark, 1);
    w.out.append(QLatin1String("<?xml version=\"1.0\" encoding=\"unicode\"?>\r\n"));
    appendElement(w, root, 0, QString());
    return w.out.take();
}
} // namespace

// ---- Elements and documents ------------------------------------------------------------------

QString TXmlElement::attribute(const QString &attributeName) const
{
    for (const auto &[name, value] : attributes)
        if (name == attributeName)
            return value;
    return QString();
}

bool TXmlElement::hasAttribute(const QString &attributeName) const
{
    return std::any_of(attributes.begin(), attributes.end(),
                       [&](const auto &attribute) { return attribute.first == attributeName; });
}

void TXmlElement::setAttribute(const QString &attributeName, const QString &value)
{
    for (auto &attribute : attributes) {
        if (attribute.first == attributeName) {
            attribute.second = value;
            return;
        }
    }
    attributes.append({attributeName, value});
}

bool TXmlElement::operator==(const TXmlElement &other) const
{
    return name == other.name && attributes == other.attributes
        && std::equal(children.begin(), children.end(), other.children.begin(),
                      other.children.end());
}

TFormsDocument readFormsFile(const QString &fileName)
{
    const QString shownName = platform::nativeAbsolutePath(fileName);
    const platform::FileContent read = platform::readFile(fileName);
    if (!read.failure.isNull())
        throw platform::Error(QStringLiteral("Unable to read %1: %2").arg(shownName, read.failure));
    return readFormsDocument(read.content, shownName);
}

TFormsDocument readFormsDocument(const QByteArray &bytes, const QString &fileName)
{
    return {readElementDocument(bytes, QStringLiteral("main"), fileName).children};
}

TXmlElement readElementDocument(const QByteArray &bytes, const QString &rootName,
                                const QString &fileName)
{
    return parseDocument(decodeDocument(bytes, fileName), rootName, fileName);
}

namespace {

// The names of a form's controls, at every depth, against the form's name and each other: both
// readers keep a form and its controls in one list of components.
void checkControlNames(const TXmlElement &element, const QString &form, QSet<QString> &taken)
{
    for (const TXmlElement &child : element.children) {
        if (!controlClassByName(child.name))
            continue;
        const QString name = child.attribute(QStringLiteral("Name"));
        const auto refuse = [&](const QString &message) {
            throw platform::Error(QStringLiteral("form %1: %2").arg(form, message));
        };
        if (!IsValidComponentName(name))
            refuse(InvalidComponentNameMessage(name));
        const QString key = name.toCaseFolded();
        if (taken.contains(key))
            refuse(DuplicateComponentNameMessage(name));
        taken.insert(key);
        checkControlNames(child, form, taken);
    }
}

// Whatever the readers would refuse to open is refused before anything is written. A form's
// name is its element's name: the message says so, and that another name mends the save.
void checkComponentNames(const TFormsDocument &document)
{
    QSet<QString> forms;
    for (const TXmlElement &form : document.forms) {
        const auto refuse = [&](const QString &message) {
            throw platform::Error(
                QStringLiteral("the name of the form \"%1\" cannot be saved: %2. Rename the "
                               "form (its Name in the Object Inspector) and save again")
                    .arg(form.name, message));
        };
        if (!IsValidComponentName(form.name))
            refuse(InvalidComponentNameMessage(form.name));
        const QString key = form.name.toCaseFolded();
        if (forms.contains(key))
            refuse(DuplicateComponentNameMessage(form.name));
        forms.insert(key);
        QSet<QString> taken{key};
        checkControlNames(form, form.name, taken);
    }
}

} // namespace

void writeFormsFile(const QString &fileName, const TFormsDocument &document)
{
    platform::replaceFileAtomically(fileName, formsFileBytes(fileName, document));
}

QByteArray formsFileBytes(const QString &fileName, const TFormsDocument &document)
{
    QByteArray bytes;
    try {
        checkComponentNames(document);
        bytes = formsDocumentBytes(document);
    } catch (const platform::Error &e) {
        platform::failWrite(fileName, e.message());
    }
    return bytes;
}

QByteArray formsDocumentBytes(const TFormsDocument &document)
{
    return documentBytes({QStringLiteral("main"), {}, document.forms}, true);
}

QByteArray elementDocumentBytes(const QString &rootName, const TXmlElement &element)
{
    return documentBytes({rootName, {}, {element}}, false);
}

// ---- Value encodings -------------------------------------------------------------------------

int readInteger(const QString &text, int defaultValue)
{
    // QString::toInt would also take blanks and a "+"; the file only ever holds plain digits.
    const QStringView digits = QStringView(text).sliced(text.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (digits.isEmpty()
        || !std::all_of(digits.begin(), digits.end(),
                        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

namespace {

QString integerText(int value)
{
    char16_t digits[12];
    qsizetype start = std::size(digits);
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[--start] = u'-';
    return QString(reinterpret_cast<const QChar *>(digits + start),
                   qsizetype(std::size(digits)) - start);
}

// Sizes, positions, counts and the system colours fill every control's attributes: their
// texts are made once and shared, never made again on each save.
constexpr int smallestShared = -1;
constexpr int largestShared = 2047;
const int sharedColors[] = {clBtnFace, clWindow, clWindowText, clHotLight};

} // namespace

QString writeInteger(int value)
{
    static const QList<QString> small = [] {
        QList<QString> texts;
        texts.reserve(largestShared - smallestShared + 1);
        for (int i = smallestShared; i <= largestShared; ++i)
            texts.append(integerText(i));
        return texts;
    }();
    static const QList<QString> colors = [] {
        QList<QString> texts;
        for (const int color : sharedColors)
            texts.append(integerText(color));
        return texts;
    }();
    if (value >= smallestShared && value <= largestShared)
        return small[value - smallestShared];
    for (qsizetype i = 0; i < qsizetype(std::size(sharedColors)); ++i)
        if (value == sharedColors[i])
            return colors[i];
    return integerText(value);
}

bool readBoolean(const QString &text) { return text == QLatin1String("True"); }

QString writeBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<TAnchors> readAnchors(const QString &text)
{
    if (text.size() != 4)
        return std::nullopt;
    const QLatin1Char on('2');
    return TAnchors{text[0] == on, text[1] == on, text[2] == on, text[3] == on};
}

QString writeAnchors(const TAnchors &anchors)
{
    // Sixteen texts, made once.
    static const QList<QString> texts = [] {
        QList<QString> all;
        for (int bits = 0; bits < 16; ++bits) {
            QString text;
            for (int side = 0; side < 4; ++side)
                text += bits & (1 << side) ? QLatin1Char('2') : QLatin1Char('1');
            all.append(text);
        }
        return all;
    }();
    return texts[(anchors.left ? 1 : 0) | (anchors.top ? 2 : 0) | (anchors.right ? 4 : 0)
                 | (anchors.bottom ? 8 : 0)];
}

QString readFilter(const QString &stored)
{
    if (stored.isEmpty())
        return QStringLiteral("=");
    QString filter = stored;
    return filter.replace(QLatin1Char('('), QLatin1Char('<')).replace(QLatin1Char(')'),
                                                                      QLatin1Char('>'));
}

QString writeFilter(const QString &filter)
{
    QString stored = filter;
    return stored.replace(QLatin1Char('<'), QLatin1Char('(')).replace(QLatin1Char('>'),
                                                                      QLatin1Char(')'));
}

QString readSql(const QString &stored)
{
    QString sql = stored;
    return sql.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
}

QString writeSql(const QString &sql)
{
    QString stored = sql;
    return stored.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n"));
}

// The actions' stored names are kept with the rest of what is known of each action.
template <> const QStringList &enumNames<TActionDbType>()
{
    static const QStringList names = [] {
        QStringList all;
        for (const TButtonAction &action : ButtonActions())
            all.append(QString::fromLatin1(action.storedName));
        return all;
    }();
    return names;
}

template <> const QStringList &enumNames<TReportOpenIn>()
{
    static const QStringList names{
        QStringLiteral("rpoPreview"), QStringLiteral("rpoPrint"), QStringLiteral("rpoExcel"),
        QStringLiteral("rpoWord"),    QStringLiteral("rpoPDF"),   QStringLiteral("rpoHTML"),
        QStringLiteral("rpoODT"),     QStringLiteral("rpoODS"),   QStringLiteral("rpoJPEG"),
        QStringLiteral("rpoTIFF")};
    return names;
}

template <> const QStringList &enumNames<TCheckBoxState>()
{
    static const QStringList names{QStringLiteral("cbUnchecked"), QStringLiteral("cbChecked"),
                                   QStringLiteral("cbGrayed")};
    return names;
}

template <> const QStringList &enumNames<TDTDateFormat>()
{
    static const QStringList names{QStringLiteral("dfShort"), QStringLiteral("dfLong")};
    return names;
}

template <> const QStringList &enumNames<TDateTimeKind>()
{
    static const QStringList names{QStringLiteral("dtkDate"), QStringLiteral("dtkTime")};
    return names;
}

template <> const QStringList &enumNames<TGridDrawingStyle>()
{
    static const QStringList names{QStringLiteral("gdsClassic"), QStringLiteral("gdsThemed"),
                                   QStringLiteral("gdsGradient")};
    return names;
}

template <> const QStringList &enumNames<TTabStyle>()
{
    static const QStringList names{QStringLiteral("tsTabs"), QStringLiteral("tsButtons"),
                                   QStringLiteral("tsFlatButtons")};
    return names;
}

template <> const QStringList &enumNames<TTabPosition>()
{
    static const QStringList names{QStringLiteral("tpTop"), QStringLiteral("tpBottom"),
                                   QStringLiteral("tpLeft"), QStringLiteral("tpRight")};
    return names;
}

std::optional<int> ButtonIconIndex(const QString &iconName)
{
    static const QStringList names = {
        QStringLiteral("New"),    QStringLiteral("Edit"),    QStringLiteral("Delete"),
        QStringLiteral("OK"),     QStringLiteral("Cancel"),  QStringLiteral("Search"),
        QStringLiteral("Printer"), QStringLiteral("Report"), QStringLiteral("Save"),
        QStringLiteral("Exit"),   QStringLiteral("Excel"),   QStringLiteral("Database")};
    if (iconName == QLatin1String("none"))
        return -1;
    const qsizetype index = names.indexOf(iconName);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

int tabOrderKey(const QString &item)
{
    const qsizetype comma = item.indexOf(QLatin1Char(','));
    return comma < 0 ? 999 : readInteger(item.left(comma), 999);
}

bool CompareTabOrderItems(const QString &item1, const QString &item2)
{
    return tabOrderKey(item1) < tabOrderKey(item2);
}

QString tabOrderItemName(const QString &item)
{
    const qsizetype comma = item.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : item.mid(comma + 1);
}

} // namespace formats

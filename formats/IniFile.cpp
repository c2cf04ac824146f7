/*
 * Reads an INI file once into memory as the lines before any header plus an ordered list of
 * sections, each an ordered list of lines, and writes it back whole. The constructor decodes the
 * bytes with the user's code page for lines that are not UTF-8, then parse() fills the sections. A
 * hash from case-folded name to list position spares findSection a scan; every change to
 * m_sections must keep that hash matching. Writes touch only memory until save() replaces the file
 * with toBytes().
 */
#include "formats/IniFile.h"

#include "formats/CodePage.h"
#include "platform/Error.h"
#include "platform/Locale.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace formats {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The index key of a name: names that sameName() matches fold to the same text.
QString foldedName(const QString &name) { return name.toCaseFolded(); }


} // namespace

// The code page is set before reading because decodeText needs it. A missing file leaves an empty
// object, so a later save() creates the file.
IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName)), m_codePage(platform::userAnsiCodePage())
{
    if (!QFile::exists(m_fileName))
        return;
    const platform::FileContent read = platform::readFile(m_fileName);
    if (!read.failure.isNull())
        throw platform::Error(QStringLiteral("Unable to read %1: %2")
                                  .arg(platform::nativeAbsolutePath(m_fileName), read.failure));
    TTextDecoding decoding;
    const QString text = decodeText(read.content, m_codePage, &decoding);
    m_utf8 = decoding.utf8;
    // The decoder reports the numbers of the lines it read in the code page, so parse() can keep
    // their text.
    parse(text, decoding.codePageLines);
}

void IniFile::parse(const QString &text, const QList<int> &codePageLines)
{
    Section *current = nullptr;
    // The numbers come in ascending order, so one iterator advances alongside the line count
    // instead of searching the list for each line.
    auto codePageLine = codePageLines.begin();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // The split leaves one empty piece after a final line end; it is no line.
        if (i == lines.size() - 1 && raw.isEmpty())
            break;
        const int number = static_cast<int>(i + 1);
        if (codePageLine != codePageLines.end() && *codePageLine == number) {
            m_codePageLines.append({number, raw.trimmed()});
            ++codePageLine;
        }
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // The name runs to the first "]", or to the end when there is none: "[A]" has close 2
            // and gives mid(1, 1), "A"; "[ Main " gives "Main".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // A header naming an earlier section in any letter case reopens it, so the keys below
            // join that section and the header is recorded as repeated.
            current = findSection(name);
            if (current)
                m_repeatedHeaders.append(name);
            else
                current = &addSection(name);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        Line entry;
        entry.number = number;
        // The line needs a name before its "=": "=x" (equals 0) and lines without "=" keep the
        // untrimmed line as their value and have no key.
        if (equals > 0) {
            entry.key = line.left(equals).trimmed();
            entry.value = line.mid(equals + 1).trimmed();
        } else {
            entry.value = raw;
        }
        if (current)
            current->lines.append(entry);
        else
            m_preamble.append(raw);
    }
}

// The returned pointer points into m_sections, so it should not be held across addSection or
// eraseSection, which change the list.
const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const auto found = m_sectionIndex.constFind(foldedName(name));
    return found == m_sectionIndex.constEnd() ? nullptr : &m_sections.at(*found);
}

IniFile::Section &IniFile::addSection(const QString &name)
{
    // The position is taken before the append, so it is the new section's index.
    m_sectionIndex.insert(foldedName(name), m_sections.size());
    m_sections.append({name, {}});
    return m_sections.last();
}

void IniFile::reindexSections()
{
    // Removal shifts every later section down, so the whole index is rebuilt rather than patched.
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(foldedName(m_sections.at(i).name), i);
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The non-const lookup reuses the const one so that both go through the same index.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

// A linear scan where the first match wins, so a key that stands twice reads as its first value.
const IniFile::Line *IniFile::findKey(const Section &section, const QString &key)
{
    for (const Line &line : section.lines)
        if (!line.key.isEmpty() && sameName(line.key, key))
            return &line;
    return nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

bool IniFile::sectionExists(const QString &section) const { return findSection(section); }

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *found = findSection(section))
        for (const Line &line : found->lines)
            if (!line.key.isEmpty())
                names.append(line.key);
    return names;
}

QList<std::pair<QString, QString>> IniFile::entries(const QString &section) const
{
    QList<std::pair<QString, QString>> result;
    if (const Section *found = findSection(section))
        for (const Line &line : found->lines)
            if (!line.key.isEmpty())
                result.append({line.key, line.value});
    return result;
}

QList<IniFile::NumberedLine> IniFile::otherLines(const QString &section) const
{
    QList<NumberedLine> result;
    if (const Section *found = findSection(section))
        for (const Line &line : found->lines)
            if (line.key.isEmpty() && !line.value.trimmed().isEmpty())
                result.append({line.number, line.value});
    return result;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    return found && findKey(*found, key);
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Section *found = findSection(section);
    const Line *line = found ? findKey(*found, key) : nullptr;
    return line ? line->value : defaultValue;
}

std::optional<int> IniFile::parseInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Examples: "$FF" gives 255, and "0xFFFFFFFF" gives 4294967295, which becomes -1 as a 32-bit
    // pattern. "-0x1" does not start with a hex prefix and fails as decimal. "2147483648" parses
    // but lies outside int, so it is refused.
    const bool hex = trimmed.startsWith(QLatin1Char('$'))
                  || trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    bool ok = false;
    const qlonglong value = hex ? trimmed.mid(trimmed.startsWith(QLatin1Char('$')) ? 1 : 2)
                                      .toLongLong(&ok, 16)
                                : trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Hexadecimal is a 32-bit pattern ("0xFFFFFFFF" is -1); decimal must fit as it stands.
    if (hex) {
        if (value < 0 || value > 0xFFFFFFFFLL)
            return std::nullopt;
        return static_cast<int>(static_cast<quint32>(value));
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default is passed as 1 or 0, so a missing or non-numeric value such as "yes" returns it
    // unchanged.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section *found = findSection(section);
    // A new section goes at the end of the file.
    if (!found)
        found = &addSection(section);
    // Line breaks would split the value into lines of their own; they are never stored.
    QString flat = value;
    // "a\r\nb" is stored as "a  b".
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (Line &line : found->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            line.value = flat;
            return;
        }
    }
    // A new key goes at the section's end; it has line number 0 because it was never read from the
    // file.
    found->lines.append({key, flat});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString &section)
{
    // Every section matching without case is removed, not only the first.
    if (m_sections.removeIf([&](const Section &s) { return sameName(s.name, section); }) > 0)
        reindexSections();
}

void IniFile::eraseAllSections()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    // Every line of that key is removed, duplicates included.
    if (Section *found = findSection(section))
        found->lines.removeIf(
            [&](const Line &line) { return !line.key.isEmpty() && sameName(line.key, key); });
}

QByteArray IniFile::toBytes() const
{
    QString text;
    const QLatin1String crlf("\r\n");
    for (const QString &line : m_preamble)
        text += line + crlf;
    for (const Section &section : m_sections) {
        // Keys are written as "key=value" with no spaces. Any spacing around "=" that was read is
        // lost, because parse() trimmed both sides.
        text += QLatin1Char('[') + section.name + QLatin1Char(']') + crlf;
        for (const Line &line : section.lines)
            text += (line.key.isEmpty() ? line.value : line.key + QLatin1Char('=') + line.value)
                  + crlf;
    }
    // Text that begins with the mark's own character gets a mark before it, or reading would
    // take that character for the mark and drop it.
    if (text.startsWith(QChar(0xFEFF)))
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return text.toUtf8();
}

// Nothing is written until this call, so a failure leaves the in-memory state intact for another
// try.
void IniFile::save() const { platform::replaceFileAtomically(m_fileName, toBytes()); }

} // namespace formats

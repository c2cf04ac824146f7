// INI files as the project files and settings keep them: order kept, names without case.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace formats {

// An INI file as the project files and the settings rely on it: sections and keys keep the
// order in which they were first written, names match without letter case, a written key
// replaces its value in place, and Booleans are integers. The file is read once when the
// object is made; changes stay in memory until save() writes the whole file at once.
class IniFile {
public:
    // Reads the file; a file that does not exist yet is an empty one. Throws platform::Error
    // when the file exists but cannot be read.
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    QStringList sections() const;
    bool sectionExists(const QString &section) const;
    // The section's keys in file order.
    QStringList keys(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // The section's keys with each line's own value, in file order: a key that stands twice
    // gives two entries, where readString gives the first value for both.
    QList<std::pair<QString, QString>> entries(const QString &section) const;
    // The section headers that named a section read before (in any letter case), as they
    // stood; the keys under them were added to that section.
    const QStringList &repeatedSectionHeaders() const { return m_repeatedHeaders; }

    // A line of the file as it was read: its number (from 1) and its text.
    struct NumberedLine {
        int number = 0;
        QString text;
        bool operator==(const NumberedLine &) const = default;
    };
    // The section's lines that hold something but no key (no name before an "="), as they
    // stood, in file order; blank lines are not among them.
    QList<NumberedLine> otherLines(const QString &section) const;
    // The lines that were not UTF-8 and so were read in the code page of codePage(), as read.
    const QList<NumberedLine> &codePageLines() const { return m_codePageLines; }
    int codePage() const { return m_codePage; }
    // Whether the file shows itself UTF-8 (a UTF-8 mark, or a line of UTF-8 beyond ASCII): its
    // code-page lines are then strays in a UTF-8 file, not the file's own encoding.
    bool isUtf8() const { return m_utf8; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // Decimal, or hexadecimal after "0x" (either case) or "$"; anything else gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer, non-zero being true; a missing or non-numeric value gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    void eraseSection(const QString &section);
    // Erases every section at once; the lines before the first section stay.
    void eraseAllSections();
    void deleteKey(const QString &section, const QString &key);

    // The file's text: UTF-8, CR LF line ends.
    QByteArray toBytes() const;
    // Replaces the file atomically (a temporary file beside it, then a rename). Throws
    // platform::Error naming the file when it cannot be written; the old file stays whole.
    void save() const;

    // The integer reading of readInteger, for other readers of the same values.
    static std::optional<int> parseInteger(const QString &text);

private:
    struct Line {
        QString key;   // empty for a line that holds no key (blank lines, comments)
        QString value; // the whole line when it holds no key
        int number = 0; // its line in the file; 0 for a line written since
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };

    // codePageLines: the numbers of the lines read in the code page, in ascending order.
    void parse(const QString &text, const QList<int> &codePageLines);
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &addSection(const QString &name);
    void reindexSections();
    static const Line *findKey(const Section &section, const QString &key);

    QString m_fileName;
    QStringList m_preamble; // lines before the first section, kept as they were
    QList<Section> m_sections;
    QStringList m_repeatedHeaders;
    QList<NumberedLine> m_codePageLines;
    int m_codePage = 0;
    bool m_utf8 = false;
    // Section positions by case-folded name: a file of a thousand tables is read without
    // scanning every section for each header.
    QHash<QString, qsizetype> m_sectionIndex;
};

} // namespace formats

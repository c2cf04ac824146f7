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
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };

    void parse(const QString &text);
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &addSection(const QString &name);
    void reindexSections();
    static const Line *findKey(const Section &section, const QString &key);

    QString m_fileName;
    QStringList m_preamble; // lines before the first section, kept as they were
    QList<Section> m_sections;
    QStringList m_repeatedHeaders;
    // Section positions by case-folded name: a file of a thousand tables is read without
    // scanning every section for each header.
    QHash<QString, qsizetype> m_sectionIndex;
};

} // namespace formats

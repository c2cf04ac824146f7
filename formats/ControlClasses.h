// The 17 control classes and their stored attributes: the one list every codec and builder walks.
#pragma once

#include "formats/FormsFile.h"

#include <QFont>
#include <QLatin1String>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace formats {

enum class TControlClass {
    TdbButton, TdbEdit, TdbEditCount, TdbMemo, TdbComboBox, TdbCheckBox, TdbDateTimePicker,
    TdbMonthCalendar, TdbStringGrid, TdbLabel, TdbGroupBox, TdbPanel, TdbPageControl,
    TdbTabSheet, TdbImage, TdbImageDataBase, TdbFileToDatabase
};
constexpr int controlClassCount = int(TControlClass::TdbFileToDatabase) + 1;

// Sizes and positions are bounded to what a window system can place, and font sizes to what a
// font can draw, before any arithmetic on them; the writer holds them to the same bounds.
constexpr int maxCoordinate = 32767;
constexpr int maxFontPoints = 1638;

// How an attribute's text is read and written.
enum class TAttributeKind {
    Text,        // as it stands
    Integer,     // decimal, held within [minimum, maximum]; missing or unreadable: the default
    Bits,        // an integer of which only the bits of `maximum` count
    Boolean,     // true exactly for "True"
    Enumeration, // one of the value names `names` gives, in the enumeration's order
    Filter,      // a search operator: "<" stored as "(", ">" as ")", "=" as nothing
    Sql,         // a statement: line breaks stored as the four characters "\r\n"
    Anchors,     // four characters, see TAnchors
};

struct TAttributeInfo {
    QString name;
    TAttributeKind kind = TAttributeKind::Text;
    int defaultValue = 0;
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
    const QStringList &(*names)() = nullptr;
};

struct TControlClassInfo {
    TControlClass id;
    QString name;           // the element name
    bool hasAnchors;        // "dbAnchors" (all but TdbTabSheet)
    bool hasFont;           // "FontName", "FontSize", "FontColor", "FontStyle"
    bool hasTabOrder;       // "TabOrder"
    bool hasTabStop;        // "TabStop"
    bool windowed;          // has a window of its own (labels and pictures have not)
    bool container;         // its element holds the controls placed on it
    QList<TAttributeInfo> classAttributeInfo; // in writing order
    // The names of classAttributeInfo.
    QStringList classAttributes() const;
    // Every attribute of the class in writing order: "Name", position and size, then the groups.
    QStringList attributes() const;
};

// The registry every reader and writer of the file walks; in the order of TControlClass.
const QList<TControlClassInfo> &controlClasses();
// TControlClassInfo::attributes() of each class, made once.
const QStringList &controlAttributes(TControlClass id);
// The same attributes with how each is read and written, in the same order.
const QList<TAttributeInfo> &controlAttributeInfo(TControlClass id);
// The attributes of a form element ("Caption", "Width", "Height", "Color", "Sizeable").
const QList<TAttributeInfo> &formAttributeInfo();
// The attribute of that name in the list; nullptr for any other name.
const TAttributeInfo *findAttribute(const QList<TAttributeInfo> &attributes, QLatin1String name);
// The class of an element name, compared exactly; nothing for any other name.
const TControlClassInfo *controlClassByName(const QString &elementName);
const TControlClassInfo &controlClassInfo(TControlClass id);

// What "FontName", "FontSize", "FontStyle" and "FontColor" store, as read.
struct TStoredFont {
    QString family; // empty: the control keeps its own
    int points = 8;
    int styleBits = 0; // TFontStyleBits
    int color = 0;     // a TColor
};
// The font with what the file stores put on it.
QFont applyStoredFont(QFont font, const TStoredFont &stored);

// One element's values as its attributes read them: defaults for what is missing, bounds for
// what is out of them, so that both programs build the same thing from the same text. A name
// the attributes do not list reads as text with no default.
class TAttributeReader {
public:
    TAttributeReader(const TXmlElement &element, const QList<TAttributeInfo> &attributes);
    // A control's element with its class's attributes.
    explicit TAttributeReader(const TXmlElement &element, TControlClass id);
    // The reader keeps what it is given by reference: a temporary would be gone before it.
    TAttributeReader(TXmlElement &&, const QList<TAttributeInfo> &) = delete;
    TAttributeReader(const TXmlElement &, QList<TAttributeInfo> &&) = delete;
    TAttributeReader(TXmlElement &&, TControlClass) = delete;

    const TXmlElement &element() const { return m_element; }
    // The stored text; a filter or statement decoded.
    QString text(QLatin1String name) const;
    // The integer within the attribute's bounds, its default when missing or unreadable.
    int integer(QLatin1String name) const;
    bool boolean(QLatin1String name) const;
    // The value's place among the attribute's names; nothing when missing or of no name.
    std::optional<int> enumIndex(QLatin1String name) const;
    template <typename E> std::optional<E> enumeration(QLatin1String name) const
    {
        const std::optional<int> index = enumIndex(name);
        return index ? std::optional<E>(static_cast<E>(*index)) : std::nullopt;
    }
    // Nothing unless "dbAnchors" has four characters.
    std::optional<TAnchors> anchors() const;
    // "Left", "Top", "Width", "Height", each within its bounds.
    QRect place() const;
    TStoredFont font() const;

private:
    const TAttributeInfo *attribute(QLatin1String name) const;

    const TXmlElement &m_element;
    const QList<TAttributeInfo> &m_attributes;
};

// The texts of an attribute as its reader reads them back: an integer held within the bounds,
// a Boolean, an enumeration's value name.
QString writeAttribute(const TAttributeInfo &attribute, int value);
// A text, filter or statement encoded as the file keeps it.
QString writeAttributeText(const TAttributeInfo &attribute, const QString &value);

} // namespace formats

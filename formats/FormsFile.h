// The forms file: reading and writing "forms.xml" as elements and attribute texts, no widgets.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace formats {

// "forms.xml": the root "main", one element per form, one element per control inside its form
// or container. Every value stands in an attribute as text. This file reads and writes the
// document and its value encodings; what is built from it belongs to each program.

// One element and its attributes in the order they stand in the file.
struct TXmlElement {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QList<TXmlElement> children;

    // A missing attribute reads as the empty text.
    QString attribute(const QString &attributeName) const;
    bool hasAttribute(const QString &attributeName) const;
    // Replaces the value in place, or appends the attribute.
    void setAttribute(const QString &attributeName, const QString &value);
    // Not defaulted: QList cannot yet tell that this incomplete type compares.
    bool operator==(const TXmlElement &other) const;
};

} // namespace formats

// Its parts move in memory as they are: lists of elements grow without copying each one.
Q_DECLARE_TYPEINFO(formats::TXmlElement, Q_RELOCATABLE_TYPE);

namespace formats {

// The document: the form elements of "main", in file order; the first is the main form.
struct TFormsDocument {
    QList<TXmlElement> forms;
    bool operator==(const TFormsDocument &) const = default;
};

// The deepest element a forms document holds, its root counted as the first level. Below
// "main" and a form, that leaves maxControlNesting controls one inside the other, a page
// control and each of its pages counting one level each: what a designer makes deeper could
// not be opened again, and the writer refuses it.
constexpr int maxElementDepth = 256;
constexpr int maxControlNesting = maxElementDepth - 2;

// Reads a forms file: a byte-order mark decides UTF-16 little or big endian, otherwise UTF-8,
// whatever the declaration says. A file without a mark whose first two characters are plain
// ASCII in UTF-16 (a zero byte after or before each) is read as that UTF-16. Throws
// platform::Error naming the file when it is missing, unreadable, holds zero bytes in any other
// way or is not well-formed (with line and column), or when its root is not "main".
TFormsDocument readFormsFile(const QString &fileName);
TFormsDocument readFormsDocument(const QByteArray &bytes, const QString &fileName);
// Any document of the same encoding whose root is rootName (the designer's clipboard): the
// root element with everything inside it. Throws as readFormsDocument does.
TXmlElement readElementDocument(const QByteArray &bytes, const QString &rootName,
                                const QString &fileName);
// Whether a text can be an element's or an attribute's name in a file that reads back: the
// writer refuses any other name, and so does the reader.
bool isValidXmlName(const QString &name);

// Writes the document as the designer always has: declaration version "1.0", encoding
// "unicode", UTF-16 little-endian with a byte-order mark, written atomically. Throws
// platform::Error when it cannot be written.
void writeFormsFile(const QString &fileName, const TFormsDocument &document);
// The bytes of the document. Whatever the document reader would refuse is refused here, with
// platform::Error naming the form, the control and what is wrong: nesting deeper than
// maxElementDepth, a name that is no XML name, an attribute given twice. Characters XML 1.0
// cannot hold (control characters but tab and line breaks, unpaired surrogates) are left out of
// the values.
QByteArray formsDocumentBytes(const TFormsDocument &document);
// The bytes writeFormsFile writes, for a save that replaces other files with it, before any file
// is touched. It refuses also what both programs refuse to build from a document: a form's or
// control's name that is invalid or taken. The refusal reads "Unable to write to <path>: <why>".
QByteArray formsFileBytes(const QString &fileName, const TFormsDocument &document);
// The same encoding for one element under another root (the designer's clipboard), refusing
// the same way.
QByteArray elementDocumentBytes(const QString &rootName, const TXmlElement &element);

// ---- Value encodings -------------------------------------------------------------------------

// Decimal digits with an optional leading "-"; anything else, the empty text included, gives
// the default.
int readInteger(const QString &text, int defaultValue);
QString writeInteger(int value);
// True exactly for "True".
bool readBoolean(const QString &text);
QString writeBoolean(bool value);

// Colours are signed 32-bit numbers: RGB in the low three bytes (red lowest), system colours
// negative.
constexpr int clBtnFace = -16777201;
constexpr int clWindow = -16777211;
constexpr int clWindowText = -16777208;
constexpr int clHotLight = -16777190;

// "dbAnchors": four characters for left, top, right, bottom, "2" anchored, "1" not.
struct TAnchors {
    bool left = true, top = true, right = false, bottom = false;
    bool operator==(const TAnchors &) const = default;
};
// Nothing unless the text has exactly four characters.
std::optional<TAnchors> readAnchors(const QString &text);
QString writeAnchors(const TAnchors &anchors);

// "FontStyle": 1 bold, 2 italic, 4 underline, 8 strike-out.
enum TFontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// "dbFilter": "<" stored as "(" and ">" as ")"; an empty value stands for "=".
QString readFilter(const QString &stored);
QString writeFilter(const QString &filter);
// "dbSQL": line breaks (CR LF) stored as the four characters "\r\n".
QString readSql(const QString &stored);
QString writeSql(const QString &sql);

// Enumerations by their value names, compared exactly.
enum class TActionDbType {
    adbNone, adbSearch, adbNewRecord, adbSaveRecord, adbShowRecord, adbDelete, adbSQL,
    adbReport, adbShowForm, adbCloseForm, adbGridToExcel
};
enum class TReportOpenIn {
    rpoPreview, rpoPrint, rpoExcel, rpoWord, rpoPDF, rpoHTML, rpoODT, rpoODS, rpoJPEG, rpoTIFF
};
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum class TDTDateFormat { dfShort, dfLong };
enum class TDateTimeKind { dtkDate, dtkTime };
enum class TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };
enum class TTabStyle { tsTabs, tsButtons, tsFlatButtons };
enum class TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

// "dbIconName": the image of a button's icon list, compared exactly: -1 for "none" (no icon);
// nothing for any other name, which leaves the image as it was.
std::optional<int> ButtonIconIndex(const QString &iconName);

// The value names of each enumeration, in declaration order.
template <typename E> const QStringList &enumNames();
template <> const QStringList &enumNames<TActionDbType>();
template <> const QStringList &enumNames<TReportOpenIn>();
template <> const QStringList &enumNames<TCheckBoxState>();
template <> const QStringList &enumNames<TDTDateFormat>();
template <> const QStringList &enumNames<TDateTimeKind>();
template <> const QStringList &enumNames<TGridDrawingStyle>();
template <> const QStringList &enumNames<TTabStyle>();
template <> const QStringList &enumNames<TTabPosition>();
template <typename E> std::optional<E> readEnum(const QString &text)
{
    const qsizetype i = enumNames<E>().indexOf(text);
    if (i < 0)
        return std::nullopt;
    return static_cast<E>(i);
}
template <typename E> QString writeEnum(E value)
{
    return enumNames<E>().value(static_cast<qsizetype>(value));
}

// A tab-order item is "TabOrder" text, ",", control name. Its key is the text before the first
// comma read as an integer, 999 when there is no comma or it is no integer.
int tabOrderKey(const QString &item);
// Whether item1 sorts before item2 (by key; equal keys in no defined order).
bool CompareTabOrderItems(const QString &item1, const QString &item2);
// The control name of an item: the text after the first comma, empty when there is none.
QString tabOrderItemName(const QString &item);

} // namespace formats

// The control classes and their attributes, which the codec above shares.
#include "formats/ControlClasses.h"

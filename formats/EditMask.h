// Input masks in the class library's syntax, taken apart for a Qt line edit and read back.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace formats {

// An input mask in the class library's syntax, "mask;keepLiterals;blank", taken apart for a
// Qt line edit. Mask characters: L letter, l optional letter, A letter or digit, a optional
// one, C any character, c optional one, 0 digit, 9 optional digit, # optional digit or sign,
// > upper case, < lower case, <> no case change, \ the next character is a literal, _ a blank
// literal, ! optional blanks leading (no effect here). Any other character is a literal;
// ":" and "/" stand as themselves, whatever the regional separators.
struct TEditMask {
    QString inputMask;        // Qt's mask with its blank, e.g. "\(000\)999-9999;_"; empty: none
    bool keepLiterals = true; // the second field "0" leaves the literals out of the text
    QChar blank = QLatin1Char('_');
    // One entry per character position of the edit: the literal shown there, or a null
    // character where the user types.
    QList<QChar> positions;

    bool isEmpty() const { return inputMask.isEmpty(); }
};

// An empty mask, or one with no mask characters before its first ";", gives an empty result.
TEditMask parseEditMask(const QString &mask);

// The text the program reads from what the edit shows (literals in place, blank characters
// where nothing was typed): unfilled positions read as spaces, the literals only with
// keepLiterals; an edit with nothing typed reads as the empty text.
QString maskedText(const TEditMask &mask, const QString &displayText);
// The reverse: what the edit shows for a text the program puts in. The text holds the
// literals when keepLiterals is set, and a space stands for an unfilled position.
QString maskedDisplayText(const TEditMask &mask, const QString &text);

} // namespace formats

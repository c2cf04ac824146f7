/*
 * Turns the class library's mask syntax into a Qt input mask and records, for each edit position,
 * whether it shows a literal or takes typing. maskedText and maskedDisplayText use that record to
 * convert between what the edit shows and the text the program stores. parseEditMask must produce
 * the TEditMask first; the other two only read its positions, blank and keepLiterals.
 */
#include "formats/EditMask.h"

namespace formats {

namespace {

// Characters with a meaning in Qt's mask syntax, escaped when they stand as literals.
bool isQtMaskSpecial(QChar c)
{
    return QStringView(u"AaNnXx90DdHhBb#><!\\[]{}").contains(c);
}

// The Qt mask character for a mask character of the class library, or a null character.
QChar qtMaskCharacter(QChar c)
{
    // The two syntaxes swap 0 and 9: the library's required digit 0 becomes Qt's required 9, and
    // its optional 9 becomes Qt's optional 0.
    switch (c.unicode()) {
    case 'L': return QLatin1Char('A');
    case 'l': return QLatin1Char('a');
    case 'A': return QLatin1Char('N');
    case 'a': return QLatin1Char('n');
    case 'C': return QLatin1Char('X');
    case 'c': return QLatin1Char('x');
    case '0': return QLatin1Char('9');
    case '9': return QLatin1Char('0');
    case '#': return QLatin1Char('#');
    default: return QChar();
    }
}

} // namespace

TEditMask parseEditMask(const QString &mask)
{
    // The fields are split at the first two unescaped ";".
    QString maskPart;
    QStringList fields;
    qsizetype i = 0;
    for (; i < mask.size(); ++i) {
        // An escaped pair is copied whole, so "\;" stays in the mask part instead of ending it.
        if (mask.at(i) == QLatin1Char('\\') && i + 1 < mask.size()) {
            maskPart += mask.mid(i, 2);
            ++i;
        } else if (mask.at(i) == QLatin1Char(';')) {
            break;
        } else {
            maskPart += mask.at(i);
        }
    }
    if (i < mask.size())
        fields = mask.mid(i + 1).split(QLatin1Char(';'));

    TEditMask result;
    // keepLiterals is false only when the second field is exactly "0"; a missing field reads as
    // empty and keeps the literals.
    result.keepLiterals = fields.value(0) != QLatin1String("0");
    const QString blank = fields.value(1);
    if (!blank.isEmpty())
        result.blank = blank.at(0);

    QString qtMask;
    for (qsizetype k = 0; k < maskPart.size(); ++k) {
        const QChar c = maskPart.at(k);
        // "<>" becomes Qt's "!", which switches case conversion off.
        if (c == QLatin1Char('<') && k + 1 < maskPart.size()
            && maskPart.at(k + 1) == QLatin1Char('>')) {
            qtMask += QLatin1Char('!');
            ++k;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            qtMask += c;
        } else if (c == QLatin1Char('!')) {
            // Leading blanks for optional characters: Qt keeps them where they were typed.
        } else if (const QChar typed = qtMaskCharacter(c); !typed.isNull()) {
            qtMask += typed;
            result.positions.append(QChar());
        } else {
            QChar literal = c;
            // A trailing lone backslash has nothing to escape, so it stays as a literal itself and
            // is escaped for Qt.
            if (c == QLatin1Char('\\') && k + 1 < maskPart.size())
                literal = maskPart.at(++k);
            else if (c == QLatin1Char('_'))
                literal = QLatin1Char(' ');
            if (isQtMaskSpecial(literal))
                qtMask += QLatin1Char('\\');
            qtMask += literal;
            result.positions.append(literal);
        }
    }
    // Without one typing position there is no mask: "---" leaves both positions and inputMask
    // empty.
    if (result.positions.contains(QChar()))
        result.inputMask = qtMask + QLatin1Char(';') + result.blank;
    else
        result.positions.clear();
    return result;
}

QString maskedText(const TEditMask &mask, const QString &displayText)
{
    if (mask.isEmpty())
        return displayText;
    QString text;
    bool typed = false;
    for (qsizetype i = 0; i < mask.positions.size(); ++i) {
        const QChar literal = mask.positions.at(i);
        // Positions beyond the shown text count as blank.
        const QChar shown = i < displayText.size() ? displayText.at(i) : mask.blank;
        if (!literal.isNull()) {
            if (mask.keepLiterals)
                text += literal;
        } else if (shown == mask.blank) {
            // Unfilled positions keep their place as spaces. With "(000)", keeping literals,
            // "(12_)" reads as "(12 )".
            text += QLatin1Char(' ');
        } else {
            text += shown;
            typed = true;
        }
    }
    return typed ? text : QString();
}

QString maskedDisplayText(const TEditMask &mask, const QString &text)
{
    if (mask.isEmpty())
        return text;
    QString shown;
    // `next` indexes the text. It passes over a literal only when keepLiterals is set, because
    // only then does the text hold that literal too.
    qsizetype next = 0;
    for (const QChar literal : mask.positions) {
        if (!literal.isNull()) {
            shown += literal;
            if (mask.keepLiterals)
                ++next;
            continue;
        }
        // Past the end of the text a space is taken, which shows as blank. Without literals,
        // "(000)" and text "12" show as "(12_)".
        const QChar c = next < text.size() ? text.at(next) : QLatin1Char(' ');
        ++next;
        shown += c == QLatin1Char(' ') ? mask.blank : c;
    }
    return shown;
}

} // namespace formats

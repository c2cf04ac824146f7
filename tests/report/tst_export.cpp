/*
 * Tests that exporting a prepared report writes PDF, HTML, RTF, ODT, ODS, XLSX, JPEG and TIFF
 * correctly. Helpers at the top build small prepared reports, either by hand or from templates
 * filled with made-up data sets. Other helpers read the written files back: XML members of the zip
 * packages, RTF reduced to plain text, and sheet cells with their borders, fills, merges and page
 * breaks. Each test exports into a fresh temporary folder made by init, then compares what it
 * reads with what the preview holds. Where soffice is installed, files are also converted by
 * LibreOffice and checked as it draws or rewrites them; otherwise those parts are skipped.
 */
#include "platform/Error.h"
#include "platform/Paths.h"
#include "report/Export.h"
#include "report/PreparedReport.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"
#include "report/Renderer.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QFileInfo>
#include <QStandardPaths>
#include "report/Renderer.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <utility>

using namespace report;

namespace {

// Whether some installed font draws every character of `word` (CI machines have no fonts for
// some scripts).
bool printable(const QString &word)
{
    // Looked up on the first call only and kept for every later call.
    static const QStringList families = QFontDatabase::families();
    const QList<uint> characters = word.toUcs4();
    return std::all_of(characters.begin(), characters.end(), [](uint character) {
        return std::any_of(families.begin(), families.end(), [&](const QString &family) {
            // A character passes if any family has a glyph for it, and the word passes only if all
            // its characters do, so one character that no font has leaves the whole word out; an
            // empty word passes.
            return QFontMetrics(QFont(family)).inFontUcs4(character);
        });
    });
}

// Text as pdftotext gives it compared with the template's: Arabic presentation forms become
// letters again, direction marks go.
QString comparable(const QString &text)
{
    // NFKC maps compatibility characters, such as the Arabic presentation forms a PDF may hold,
    // back to their plain letters.
    QString result = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression directionMarks(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    // Removes the left-to-right and right-to-left marks and the embedding and override characters
    // U+202A to U+202E, which text read from a PDF may carry and a template's text does not.
    return result.remove(directionMarks);
}

// The five texts of sampleReport, all of which writesEveryText expects in every format: Cyrillic
// letters, the characters that markup and RTF must escape, and a numero sign.
const QString hello = QStringLiteral("Привет");
const QString escapes = QStringLiteral("a<b>&{c}\\d");
const QString total = QStringLiteral("Total 42");
const QString second = QStringLiteral("Second page");
const QString tree = QStringLiteral("Ёлка №5");
const QStringList allTexts = {hello, escapes, total, second, tree};

// A plain style in the tests' font at that pixel size.
TPreparedStyle dejaVuStyle(int pixelSize)
{
    TPreparedStyle style;
    style.font = QFont(QStringLiteral("DejaVu Sans"));
    // Pixel size rather than point size, so the box sizes in pixels below fit the text whatever
    // the screen's dpi.
    style.font.setPixelSize(pixelSize);
    return style;
}

// Two A4 pages. The first: a bold text and a framed, centred italic one side by side, a
// total under the first, a line, a filled rectangle and a small picture; the second: two texts.
TPreparedReport sampleReport()
{
    TPreparedReport report;
    TPreparedStyle bold = dejaVuStyle(13);
    bold.font.setBold(true);
    // framed starts as a copy of bold, so it keeps the same font and size; only the weight and
    // slant change.
    TPreparedStyle framed = bold;
    framed.font.setBold(false);
    framed.font.setItalic(true);
    framed.frameLines = ftLeft | ftRight | ftTop | ftBottom;
    framed.fillColor = QColor(255, 255, 200);
    framed.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    TPreparedStyle shape = bold;
    shape.frameColor = Qt::blue;
    shape.frameWidth = 2;
    shape.fillColor = QColor(200, 230, 255);
    // addStyle gives the index a primitive refers to; b, f and s are those indices in the order
    // added.
    const int b = report.addStyle(bold);
    const int f = report.addStyle(framed);
    const int s = report.addStyle(shape);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The Image primitive below points at this picture by index 0 in report.images.
    report.images.push_back(picture);

    // A4 at 96 pixels per inch: 210 mm / 25.4 × 96 = 793.7 px and 297 mm gives 1122.5 px.
    const QSizeF a4(793.7, 1122.5);
    using K = TPrimitiveKind;
    // Each primitive is kind, box in pixels, text, style index and, for the image, the picture's
    // index; the line has zero height, so it is horizontal.
    report.pages.push_back({a4,
                            {{K::Text, QRectF(40, 40, 200, 24), hello, b},
                             {K::Text, QRectF(300, 40, 200, 24), escapes, f},
                             {K::Text, QRectF(40, 80, 200, 24), total, b},
                             {K::Line, QRectF(40, 120, 460, 0), {}, s},
                             {K::Rectangle, QRectF(40, 140, 100, 50), {}, s},
                             {K::Image, QRectF(200, 140, 16, 16), {}, s, 0}}});
    report.pages.push_back({a4,
                            {{K::Text, QRectF(300, 40, 200, 24), second, b},
                             {K::Text, QRectF(40, 64, 200, 24), tree, f}}});
    return report;
}

using Calls = QList<QPair<int, int>>;

// Exports a report and gives the progress calls it made.
Calls exportCounting(const TPreparedReport &report, TExportFormat format, const QString &path)
{
    // exportReport calls the lambda with (pages done, page count); for the two-page sample the
    // tests expect exactly {1, 2} and then {2, 2}.
    Calls calls;
    exportReport(report, format, path,
                 [&](int done, int count) { calls.append({done, count}); });
    return calls;
}

Calls exportSample(TExportFormat format, const QString &path)
{
    return exportCounting(sampleReport(), format, path);
}

bool wellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    // The reader stops at the first XML error and sets hasError, so reading to the end is enough
    // to judge the whole document.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// All character data of a document; empty when it is not well-formed.
QString xmlCharacters(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QString text;
    // Only Characters tokens are collected, so text held in attributes is left out.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters)
            text += reader.text();
    return reader.hasError() ? QString() : text;
}

// The text an RTF reader shows: groups and control words dropped, \line and \tab as their
// characters, \uN? as the UTF-16 unit N, \\ \{ \} as the character escaped. An unescaped
// brace or backslash in a text would be lost here.
QString rtfPlainText(const QByteArray &rtf)
{
    static const QRegularExpression controlWord(QStringLiteral("\\\\([a-z]+)(-?\\d+)?(\\?| )?"));
    // Latin-1 maps each byte to one character, so any byte sequence reads without loss.
    const QString source = QString::fromLatin1(rtf);
    QString text;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        // Braces and line breaks are RTF structure, not text; dropping them also flattens groups,
        // so the text of groups such as a font table stays in the result, which the callers'
        // contains checks allow.
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        // Anchored at i, so it only matches a control word that starts at this backslash.
        const QRegularExpressionMatch word = controlWord.match(
            source, i, QRegularExpression::NormalMatch,
            QRegularExpression::AnchorAtOffsetMatchOption);
        if (!word.hasMatch()) { // a control symbol: \\, \{, \} stand for themselves
            // The character after the backslash is taken as it stands; a backslash at the very end
            // of the input adds nothing.
            if (++i < source.size())
                text += source.at(i);
            continue;
        }
        if (word.captured(1) == QLatin1String("u"))
            text += QChar(char16_t(word.captured(2).toInt()));
        else if (word.captured(1) == QLatin1String("line"))
            text += QLatin1Char('\n');
        else if (word.captured(1) == QLatin1String("tab"))
            text += QLatin1Char('\t');
        // Skips the rest of the match; the loop's ++i then moves past its last character.
        i += word.capturedLength() - 1;
    }
    return text;
}

// Gives a single letter for columns 0 to 25: 0 is A and 2 is C.
QString columnName(int column) { return QString(QChar(char16_t(u'A' + column))); }

// Cells of the first sheet of an .xlsx file by reference ("B3"), through its shared strings.
QMap<QString, QString> xlsxCells(const QString &path)
{
    QStringList strings;
    QXmlStreamReader shared(zipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd()) {
        shared.readNext();
        // Each si element starts a new shared string, and all character data inside it, across
        // rich-text runs, is joined; its place in the list is the index that cells refer to.
        if (shared.isStartElement() && shared.name() == QLatin1String("si"))
            strings.append(QString());
        else if (shared.isCharacters() && !strings.isEmpty())
            strings.last() += shared.text();
    }
    QMap<QString, QString> cells;
    QXmlStreamReader sheet(zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString reference;
    bool isShared = false;
    while (!sheet.atEnd()) {
        sheet.readNext();
        // The reference and type of the current c element apply to the v element that follows
        // inside it.
        if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            reference = sheet.attributes().value(QLatin1String("r")).toString();
            isShared = sheet.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("v")) {
            // Numbers stand as themselves, marked so that a test tells them from texts.
            const QString value = sheet.readElementText();
            // A shared-string cell holds an index, e.g. <c r="C1" t="s"><v>0</v> gives strings[0],
            // and an index past the list gives an empty text; any other cell gives '=' and its
            // value, e.g. "=3".
            cells[reference] = isShared ? strings.value(value.toInt()) : QLatin1Char('=') + value;
        }
    }
    return cells;
}

// Cells of the first table of an .ods file by reference, repeated rows and cells counted.
QMap<QString, QString> odsCells(const QString &path)
{
    QMap<QString, QString> cells;
    QXmlStreamReader xml(zipMember(path, QStringLiteral("content.xml")));
    int row = 0, column = 0;
    // Points into the map at the current cell until that cell has a value; paragraphs are only
    // added while it is set.
    QString *cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("table-row")) {
            column = 0;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("table-row")) {
            row += 1;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("table-cell")) {
            // operator[] inserts an entry for every cell, empty ones included; removeIf at the end
            // drops those left empty.
            cell = &cells[columnName(column) + QString::number(row + 1)];
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView type = attributes.value(QLatin1String("office:value-type"));
            // A float or date cell is kept as its value with '=' in front, as xlsxCells does for
            // numbers, so 3 reads as "=3" in both.
            if (type == QLatin1String("float"))
                *cell = QStringLiteral("=")
                      + attributes.value(QLatin1String("office:value")).toString();
            else if (type == QLatin1String("date"))
                *cell = QStringLiteral("=")
                      + attributes.value(QLatin1String("office:date-value")).toString();
            if (!cell->isEmpty())
                cell = nullptr; // its paragraphs only show the value
            // A run of repeated cells moves the column by its count; where the attribute is
            // missing toInt gives 0 and qMax makes the step 1.
            column += qMax(1, attributes.value(QLatin1String("table:number-columns-repeated"))
                                  .toInt());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("p") && cell) {
            // Several paragraphs of one cell are joined with line breaks.
            if (!cell->isEmpty())
                *cell += QLatin1Char('\n');
            *cell += xml.readElementText();
        }
    }
    // Removes the empty entries that operator[] created for cells with no text.
    cells.removeIf([](const auto &entry) { return entry.value().isEmpty(); });
    return cells;
}

// How a sheet shows its cells and where its pages break: per cell reference the sides it has
// a border on ("LRTB" in that order) and its fill ("#rrggbb"), e.g. "LRTB #e0e0e0"; cells
// with neither are left out. `breaks`: the first row (from 0) of each page but the first.
struct SheetLook {
    QMap<QString, QString> cells;
    // Zero-based first row of each page after the first, e.g. {4} when page 2 begins at the fifth
    // row.
    QList<int> breaks;
    QStringList merged; // "A1:C1"
};

QString lookOf(const QString &sides, const QString &fill)
{
    // trimmed drops the space when one part is empty: ("", "#e0e0e0") gives "#e0e0e0", and two
    // empty parts give an empty look, which callers take as no look.
    return (sides + QLatin1Char(' ') + fill).trimmed();
}

// An OOXML colour ("FFRRGGBB") as "#rrggbb"; empty for none.
QString ooxmlColor(QStringView argb)
{
    // Drops the alpha pair: "FFE0E0E0" gives "#e0e0e0"; any length but 8 gives an empty string.
    return argb.size() == 8 ? QLatin1Char('#') + argb.mid(2).toString().toLower() : QString();
}

SheetLook xlsxLook(const QString &path)
{
    // One look per fill and per border element, in file order, so an index from a cell format
    // finds it; xfFill and xfBorder hold each cell format's two indices.
    QStringList fills, borders; // by their index
    QList<int> xfFill, xfBorder;
    QXmlStreamReader styles(zipMember(path, QStringLiteral("xl/styles.xml")));
    QString section;
    while (!styles.atEnd()) {
        styles.readNext();
        if (!styles.isStartElement())
            continue;
        const QStringView name = styles.name();
        const QXmlStreamAttributes attributes = styles.attributes();
        // section remembers the latest of the four list elements, so fill, border and xf elements
        // count only inside their own list, and xf elements under cellStyleXfs are skipped. A fill
        // whose pattern is not solid is marked none at once, so a later fgColor, which only sets
        // an empty fill, leaves it unfilled. A border side counts when its style is set and is not
        // none; its letter is its name's first letter upper-cased, e.g. left gives L.
        if (name == u"fills" || name == u"borders" || name == u"cellXfs" || name == u"cellStyleXfs")
            section = name.toString();
        else if (name == u"fill" && section == u"fills")
            fills.append(QString());
        else if (name == u"patternFill" && section == u"fills"
                 && attributes.value(QLatin1String("patternType")) != u"solid")
            fills.last() = QStringLiteral("none");
        else if (name == u"fgColor" && section == u"fills" && fills.last().isEmpty())
            fills.last() = ooxmlColor(attributes.value(QLatin1String("rgb")));
        else if (name == u"border" && section == u"borders")
            borders.append(QString());
        else if ((name == u"left" || name == u"right" || name == u"top" || name == u"bottom")
                 && section == u"borders" && !attributes.value(QLatin1String("style")).isEmpty()
                 && attributes.value(QLatin1String("style")) != u"none")
            borders.last() += name.at(0).toUpper();
        else if (name == u"xf" && section == u"cellXfs") {
            xfFill.append(attributes.value(QLatin1String("fillId")).toInt());
            xfBorder.append(attributes.value(QLatin1String("borderId")).toInt());
        }
    }
    // The none marks are cleared only after parsing, so they block fgColor while reading and still
    // give no fill in the result.
    for (QString &fill : fills)
        if (fill == u"none")
            fill.clear();
    SheetLook look;
    bool rowBreaks = false;
    QXmlStreamReader sheet(zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = sheet.attributes();
        if (sheet.name() == u"c") {
            // A cell with no s attribute uses cell format 0.
            const int xf = attributes.value(QLatin1String("s")).toInt();
            QString sides = borders.value(xfBorder.value(xf));
            // Sides come in file order; sorting by their place in "LRTB" makes the look comparable
            // with the ODS reader's, e.g. "TL" becomes "LT".
            std::sort(sides.begin(), sides.end(), [](QChar a, QChar b) {
                return QStringLiteral("LRTB").indexOf(a) < QStringLiteral("LRTB").indexOf(b);
            });
            const QString cell = lookOf(sides, fills.value(xfFill.value(xf)));
            if (!cell.isEmpty())
                look.cells[attributes.value(QLatin1String("r")).toString()] = cell;
        } else if (sheet.name() == u"rowBreaks" || sheet.name() == u"colBreaks") {
            // Set by the latest rowBreaks or colBreaks element, so only brk elements inside
            // rowBreaks are collected.
            rowBreaks = sheet.name() == u"rowBreaks";
        } else if (sheet.name() == u"brk" && rowBreaks) {
            // A brk id of 4 marks a break after the fourth row, which is also the zero-based index
            // of the row that starts the next page.
            look.breaks.append(attributes.value(QLatin1String("id")).toInt());
        } else if (sheet.name() == u"mergeCell") {
            look.merged.append(attributes.value(QLatin1String("ref")).toString());
        }
    }
    return look;
}

// An OpenDocument border ("0.74pt solid #000000", "none") is there when it is not "none".
bool odfBorder(QStringView value) { return !value.isEmpty() && value != u"none"; }

SheetLook odsLook(const QString &path)
{
    // Styles and the first table are both read from content.xml in a single pass.
    const QByteArray content = zipMember(path, QStringLiteral("content.xml"));
    QHash<QString, QString> cellStyles; // name -> look
    QSet<QString> breakingRows;        // row styles that start a page
    QXmlStreamReader xml(content);
    SheetLook look;
    QString style, family;
    QString sides, fill;
    int row = 0, column = 0;
    // Reading stops once the first table ends, so only the first sheet counts; inTable keeps out
    // anything before the table starts.
    bool inTable = false, tableDone = false;
    // Repeat count of the current row, added to row when the row closes, so a run of repeated rows
    // moves the later references by its length.
    int rowRepeat = 1;
    while (!xml.atEnd() && !tableDone) {
        xml.readNext();
        const QStringView name = xml.qualifiedName();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.isEndElement()) {
            // A cell style's look is stored when its element closes, after its properties have set
            // sides and fill; styles of other families are not stored.
            if (name == u"style:style" && family == u"table-cell")
                cellStyles.insert(style, lookOf(sides, fill));
            else if (name == u"table:table-row")
                row += rowRepeat;
            else if (name == u"table:table")
                tableDone = true;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        // Each style element starts its look afresh.
        if (name == u"style:style") {
            style = attributes.value(QLatin1String("style:name")).toString();
            family = attributes.value(QLatin1String("style:family")).toString();
            sides.clear();
            fill.clear();
        } else if (name == u"style:table-cell-properties") {
            const QStringView all = attributes.value(QLatin1String("fo:border"));
            // fo:border sets all four sides at once, and each side's own attribute can add that
            // side alone; sides are appended in LRTB order, so no sort is needed here.
            for (const auto &[side, letter] : {std::pair{u"fo:border-left", u'L'},
                                               std::pair{u"fo:border-right", u'R'},
                                               std::pair{u"fo:border-top", u'T'},
                                               std::pair{u"fo:border-bottom", u'B'}})
                if (odfBorder(all) || odfBorder(attributes.value(QString::fromUtf16(side))))
                    sides += QChar(letter);
            const QStringView background = attributes.value(QLatin1String("fo:background-color"));
            // Only a #rrggbb colour counts as a fill, so a value such as transparent gives none.
            if (background.startsWith(u'#'))
                fill = background.toString().toLower();
        } else if (name == u"style:table-row-properties"
                   && attributes.value(QLatin1String("fo:break-before")) == u"page") {
            // A row style is recognised only if it was read before the row that uses it.
            breakingRows.insert(style);
        } else if (name == u"table:table") {
            inTable = true;
        } else if (inTable && name == u"table:table-row") {
            column = 0;
            rowRepeat = qMax(1, attributes.value(QLatin1String("table:number-rows-repeated")).toInt());
            // The break is recorded at the row's zero-based index, before its repeat count is
            // added.
            if (breakingRows.contains(attributes.value(QLatin1String("table:style-name")).toString()))
                look.breaks.append(row);
        } else if (inTable && (name == u"table:table-cell" || name == u"table:covered-table-cell")) {
            const QString cell = cellStyles.value(attributes.value(QLatin1String("table:style-name")).toString());
            const int repeat = qMax(1, attributes.value(QLatin1String("table:number-columns-repeated")).toInt());
            const QString reference = columnName(column) + QString::number(row + 1);
            // Covered cells, which lie under a merged range, move the column on but get no look. A
            // repeated run copies its look to each cell, at most 64 of them, which bounds the map
            // when a run reaches far across the sheet.
            if (name == u"table:table-cell" && !cell.isEmpty())
                for (int c = 0; c < qMin(repeat, 64); ++c)
                    look.cells[columnName(column + c) + QString::number(row + 1)] = cell;
            const int spanned = attributes.value(QLatin1String("table:number-columns-spanned")).toInt();
            const int rowsSpanned = attributes.value(QLatin1String("table:number-rows-spanned")).toInt();
            // A cell at column 0, row 0 spanning three columns gives "A1:" + columnName(2) + "1",
            // that is "A1:C1"; a cell with no span attributes adds nothing.
            if (spanned > 1 || rowsSpanned > 1)
                look.merged.append(reference + QLatin1Char(':')
                                   + columnName(column + qMax(1, spanned) - 1)
                                   + QString::number(row + qMax(1, rowsSpanned)));
            // Covered cells move the column too, so references after a merged range stay right.
            column += repeat;
        }
    }
    return look;
}

// LibreOffice, where it is installed, converts `file` to `extension` (with the filter and its
// options after a colon, if need be) in `folder`; the path of the result, or empty (the test
// is then skipped) where it is not installed.
QString convertWithLibreOffice(const QString &file, const QString &extension,
                               const QString &folder)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return QString();
    // A profile of its own, so that no other instance is asked to do the work. A conversion
    // that has started is waited for: on a loaded machine one takes well over half a minute.
    QProcess process;
    // The results go to a lo subfolder, so a conversion to the input's own extension does not
    // overwrite the input.
    process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + folder
                                + QStringLiteral("/profile"),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            extension, QStringLiteral("--outdir"), folder + QStringLiteral("/lo"),
                            file});
    // A run that fails or takes over five minutes is only reported; the expected path is returned
    // all the same.
    if (!process.waitForFinished(5 * 60 * 1000) || process.exitCode() != 0)
        qWarning() << "soffice" << file << process.errorString()
                   << process.readAllStandardError();
    // The result has the input's base name and the extension before any colon: "csv:Text …" gives
    // "csv", so values.ods becomes lo/values.csv.
    return folder + QStringLiteral("/lo/") + QFileInfo(file).completeBaseName()
         + QLatin1Char('.') + extension.section(QLatin1Char(':'), 0, 0);
}

// The first page of a PDF as a picture at 96 dpi.
QImage firstPageImage(const QString &pdf, const QString &folder)
{
    // -f 1 -l 1 renders the first page only, and -r 96 makes one image pixel the size of one
    // report pixel.
    const QString stem = folder + QStringLiteral("/page");
    programOutput(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                   QStringLiteral("1"), pdf, stem});
    QImage page(stem + QStringLiteral("-1.png"));
    // The page number may come zero-padded in the file name, so the padded name is tried when the
    // plain one does not load; a null image means neither exists.
    if (page.isNull())
        page.load(stem + QStringLiteral("-01.png"));
    return page;
}

// The QSKIP message for every test that needs soffice.
const char *const noLibreOffice =
    "soffice is not installed: the file is not checked in LibreOffice";

// A list of quantities, prices with two decimals, names and dates, prepared from a template.
TPreparedReport valuesReport()
{
    // Static and filled on the first call only, so a later call does not append the rows again and
    // the set outlives each prepared report.
    static TReportDataSet data;
    if (data.fields().isEmpty()) {
        data.UserName = QStringLiteral("Report");
        data.setFields({QStringLiteral("qty"), QStringLiteral("price"), QStringLiteral("name"),
                        QStringLiteral("day")});
        data.appendRow({3, 2.5, QStringLiteral("bolts"), QDate(2024, 3, 5)});
        // The database keeps dates as text.
        data.appendRow({12, 0.25, QStringLiteral("nuts"), QStringLiteral("2024-03-06")});
    }
    TReportTemplate layout = newReportTemplate();
    TReportBand band;
    band.name = QStringLiteral("MasterData1");
    band.dataSetName = QStringLiteral("Report");
    band.height = 20;
    // Adds one 150-wide, 20-high memo to the band at the given left edge; a non-empty kind is
    // stored as a DisplayFormat.Kind attribute beside the format.
    const auto memo = [&](const QString &text, double left, const QString &format,
                          const QString &kind) {
        TReportObject object;
        object.text = text;
        object.left = left;
        object.width = 150;
        object.height = 20;
        object.displayFormat = format;
        if (!kind.isEmpty())
            object.attributes.append({QStringLiteral("DisplayFormat.Kind"), kind});
        band.objects.append(object);
    };
    memo(QStringLiteral("[Report.\"qty\"]"), 0, QString(), QString());
    // Two decimals, so 2.5 shows as 2.50; the sheet tests expect a 0.00 number format in the file.
    memo(QStringLiteral("[Report.\"price\"]"), 150, QStringLiteral("%2.2f"),
         QStringLiteral("fkNumeric"));
    memo(QStringLiteral("[Report.\"name\"]"), 300, QString(), QString());
    memo(QStringLiteral("[Report.\"day\"]"), 450, QStringLiteral("dd.mm.yyyy"),
         QStringLiteral("fkDateTime"));
    layout.pages[0].bands.append(band);
    // Two data rows of four memos each, which the sheet tests read back as cells A1 to D2.
    return prepareReport(layout, {&data});
}

// Two pages of a framed table: a title underlined across its three columns, a row of filled
// headings and two rows of values, each cell framed on all sides.
TPreparedReport tableReport()
{
    TPreparedReport report;
    TPreparedStyle plain = dejaVuStyle(12);
    TPreparedStyle title = plain;
    title.frameLines = ftBottom;
    TPreparedStyle heading = plain;
    heading.frameLines = ftLeft | ftRight | ftTop | ftBottom;
    heading.fillColor = QColor(0xe0, 0xe0, 0xe0);
    // value copies heading's frame lines; an invalid QColor stands for no fill.
    TPreparedStyle value = heading;
    value.fillColor = QColor();
    const int t = report.addStyle(title), h = report.addStyle(heading), v = report.addStyle(value);
    // Both pages have the same layout; in the sheets, page 1 takes rows 1 to 4 and page 2 rows 5
    // to 8, as sheetFramesFillsAndPageBreaks expects.
    for (int page = 1; page <= 2; ++page) {
        TPreparedPage sheet{QSizeF(793.7, 1122.5), {}};
        using K = TPrimitiveKind;
        // The title is 300 wide from x 40, so it covers the three 100-wide columns at 40, 140 and
        // 240, and the sheets merge A to C for it.
        sheet.items.push_back({K::Text, QRectF(40, 20, 300, 24), QStringLiteral("Title"), t});
        // Values such as p2r1c3 name their page, row and column, so a cell that ends up in the
        // wrong place is found by its text.
        for (int c = 0; c < 3; ++c) {
            const double left = 40 + 100 * c;
            sheet.items.push_back(
                {K::Text, QRectF(left, 50, 100, 20), QStringLiteral("head%1").arg(c + 1), h});
            for (int r = 0; r < 2; ++r)
                sheet.items.push_back({K::Text, QRectF(left, 70 + 20 * r, 100, 20),
                                       QStringLiteral("p%1r%2c%3").arg(page).arg(r + 1).arg(c + 1),
                                       v});
        }
        report.pages.push_back(std::move(sheet));
    }
    return report;
}

// A list under a page header that shows a picture beside its heading, long enough for three
// pages.
TPreparedReport pictureHeaderReport()
{
    static TReportDataSet data;
    if (data.fields().isEmpty()) {
        data.UserName = QStringLiteral("Report");
        data.setFields({QStringLiteral("name")});
        // "item001" to "item110"; the padding keeps one name from being found inside another, as
        // "item1" would be inside "item10".
        for (int row = 1; row <= 110; ++row)
            data.appendRow({QStringLiteral("item%1").arg(row, 3, 10, QLatin1Char('0'))});
    }
    TReportTemplate layout = newReportTemplate();
    TReportBand header;
    header.kind = TBandKind::PageHeader;
    header.className = QStringLiteral("TfrxPageHeader");
    header.name = QStringLiteral("PageHeader1");
    header.height = 60;
    TReportObject picture;
    picture.kind = TObjectKind::Picture;
    picture.className = QStringLiteral("TfrxPictureView");
    picture.name = QStringLiteral("Picture1");
    picture.width = 80;
    picture.height = 50;
    QImage logo(80, 50, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The header picture is stored as PNG bytes in picture.picture through a buffer.
    QBuffer buffer(&picture.picture);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    header.objects.append(picture);
    TReportObject heading;
    heading.name = QStringLiteral("Memo1");
    heading.text = QStringLiteral("Stock heading");
    heading.left = 100;
    heading.width = 300;
    heading.height = 24;
    header.objects.append(heading);
    TReportBand rows;
    // Below the 60-high page header.
    rows.top = 100;
    rows.name = QStringLiteral("MasterData1");
    rows.dataSetName = QStringLiteral("Report");
    rows.height = 20;
    TReportObject name;
    name.name = QStringLiteral("Memo2");
    name.text = QStringLiteral("[Report.\"name\"]");
    name.width = 200;
    name.height = 20;
    rows.objects.append(name);
    // Only these two bands remain on the template's first page.
    layout.pages[0].bands = {header, rows};
    return prepareReport(layout, {&data});
}

// Each page's texts, blanks left out, spaces removed (readers wrap texts otherwise).
QList<QStringList> pageTexts(const TPreparedReport &report)
{
    QList<QStringList> pages;
    for (const TPreparedPage &page : report.pages) {
        QStringList texts;
        // Whitespace is removed here as well as from what is read back, since a reader may break a
        // text where the preview does not.
        for (const TPrimitive &item : page.items)
            if (item.kind == TPrimitiveKind::Text && !item.text.trimmed().isEmpty())
                texts.append(comparable(item.text).remove(QRegularExpression(QStringLiteral("\\s"))));
        pages.append(texts);
    }
    return pages;
}

// A public template filled with `rows` rows of short values for the fields its texts name.
TPreparedReport filledTemplate(const QString &file, int rows,
                               std::vector<std::unique_ptr<TReportDataSet>> &dataSets)
{
    const TReportTemplate layout = readReportFile(file);
    // Matches Set."field" inside memo texts: [Report."name"] gives Report and name; a set name may
    // contain spaces.
    static const QRegularExpression fieldReference(
        QStringLiteral("([A-Za-z_][A-Za-z0-9_ ]*)\\.\"([^\"]+)\""));
    // Each set's fields, each listed once in the order first seen.
    QMap<QString, QStringList> fields;
    for (const TReportPage &page : layout.pages)
        for (const TReportBand &band : page.bands)
            for (const TReportObject &object : band.objects)
                for (const QRegularExpressionMatch &match :
                     fieldReference.globalMatch(memoText(object)))
                    if (!fields[match.captured(1)].contains(match.captured(2)))
                        fields[match.captured(1)].append(match.captured(2));
    QList<const TReportDataSet *> given;
    // One data set per named set; dataSets keeps ownership while given passes raw pointers to
    // prepareReport.
    for (auto entry = fields.cbegin(); entry != fields.cend(); ++entry) {
        auto data = std::make_unique<TReportDataSet>();
        data->UserName = entry.key();
        data->setFields(entry.value());
        for (int row = 1; row <= rows; ++row) {
            QVariantList values;
            // Values such as r2f1 for row 2, field 1: short, and each one distinct.
            for (qsizetype f = 0; f < entry.value().size(); ++f)
                values.append(QStringLiteral("r%1f%2").arg(row).arg(f + 1));
            data->appendRow(values);
        }
        given.append(data.get());
        dataSets.push_back(std::move(data));
    }
    return prepareReport(layout, given);
}

// Texts turned up, down (with a line at its left) and upside down, a triangle, a diamond and
// a dashed line, and a dashed frame whose left side is a red double line and whose bottom is
// dotted.
TPreparedReport turnedShapesAndSidesReport()
{
    TPreparedReport report;
    TPreparedStyle text = dejaVuStyle(13);
    TPreparedStyle up = text, down = text, over = text;
    up.rotation = 90;
    down.rotation = 270;
    over.rotation = 180;
    down.frameLines = ftLeft;
    TPreparedStyle triangle;
    triangle.frameColor = Qt::blue;
    triangle.frameWidth = 2;
    triangle.fillColor = QColor(200, 230, 255);
    triangle.shape = psTriangle;
    TPreparedStyle diamond = triangle;
    diamond.shape = psDiamond;
    TPreparedStyle dashed = triangle;
    dashed.frameStyle = fsDash;
    TPreparedStyle sides = text;
    sides.frameLines = ftLeft | ftRight | ftTop | ftBottom;
    sides.frameStyle = fsDash;
    // Left and bottom take their own looks from sideLooks[0] and sideLooks[3]; right and top keep
    // the dashed frameStyle.
    sides.ownSides = ftLeft | ftBottom;
    sides.sideLooks[0] = {Qt::red, 1, fsDouble};
    sides.sideLooks[3] = {Qt::black, 1, fsDot};
    using K = TPrimitiveKind;
    // One page with the three turned texts, the two shapes, the dashed line and the framed text,
    // each using its own style.
    report.pages.push_back(
        {QSizeF(793.7, 1122.5),
         {{K::Text, QRectF(100, 100, 24, 120), QStringLiteral("Upward"), report.addStyle(up)},
          {K::Text, QRectF(200, 100, 24, 140), QStringLiteral("Downward"),
           report.addStyle(down)},
          {K::Text, QRectF(300, 100, 120, 24), QStringLiteral("Upside"), report.addStyle(over)},
          {K::Rectangle, QRectF(100, 300, 200, 100), {}, report.addStyle(triangle)},
          {K::Rectangle, QRectF(400, 300, 200, 100), {}, report.addStyle(diamond)},
          {K::Line, QRectF(100, 700, 200, 100), {}, report.addStyle(dashed)},
          {K::Text, QRectF(100, 500, 200, 40), QStringLiteral("Sides"), report.addStyle(sides)}}});
    return report;
}

} // namespace

// QtTest runs each private slot as a test and calls init before each one; a slot with a _data twin
// runs once per row that twin adds.
class tst_Export : public QObject {
    Q_OBJECT
private slots:
    void init();

    void writesEveryText_data();
    void writesEveryText();
    void packageStartsWithStoredMimetype_data();
    void packageStartsWithStoredMimetype();
    void textFramesSitOnTheirPages();
    void sheetCellsFollowPositions_data();
    void sheetCellsFollowPositions();
    void numbersAndDatesStayValues_data();
    void numbersAndDatesStayValues();
    void sampleReportSheetsHoldNumbers_data();
    void sampleReportSheetsHoldNumbers();
    void sheetFramesFillsAndPageBreaks_data();
    void sheetFramesFillsAndPageBreaks();
    void rtfTextsOnTheirPages_data();
    void rtfTextsOnTheirPages();
    void odtFramesHaveOnlyTheirLines();
    void odtTextsStayInTheirBoxes();
    void gradientsAndRoundCornersInDocuments();
    void rtfFramesStayOnThePageAndGrow();
    void turnedTextsShapesAndSideLooksWritten_data();
    void turnedTextsShapesAndSideLooksWritten();
    void turnedTextsShapesAndSideLooksInLibreOffice_data();
    void turnedTextsShapesAndSideLooksInLibreOffice();
    void jpegWritesOneFilePerPage();
    void tiffHoldsEveryPage_data();
    void tiffHoldsEveryPage();
    void unwritableTargetGivesMessage_data();
    void unwritableTargetGivesMessage();
    void fixtureToPdf_data();
    void fixtureToPdf();
    void publicTemplates_data();
    void publicTemplates();

private:
    // A file name inside the current test's temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Replaced in init before every test, which deletes the previous folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Export::init()
{
    // A new folder for each test, so the entryList checks see only that test's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// How writesEveryText gets the text back from each format.
enum class Reading { Pdf, Html, Rtf, ZipMember };

void tst_Export::writesEveryText_data()
{
    QTest::addColumn<TExportFormat>("format");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<QString>("member");
    QTest::newRow("pdf") << TExportFormat::PDF << ".pdf" << Reading::Pdf << QString();
    QTest::newRow("html") << TExportFormat::HTML << ".html" << Reading::Html << QString();
    QTest::newRow("rtf") << TExportFormat::RTF << ".rtf" << Reading::Rtf << QString();
    // For the packages, the member whose character data holds the texts; XLSX keeps its texts in
    // the shared strings.
    QTest::newRow("xlsx") << TExportFormat::XLSX << ".xlsx" << Reading::ZipMember
                          << "xl/sharedStrings.xml";
    QTest::newRow("odt") << TExportFormat::ODT << ".odt" << Reading::ZipMember << "content.xml";
    QTest::newRow("ods") << TExportFormat::ODS << ".ods" << Reading::ZipMember << "content.xml";
}

void tst_Export::writesEveryText()
{
    QFETCH(TExportFormat, format);
    QFETCH(QString, extension);
    QFETCH(Reading, reading);
    QFETCH(QString, member);
    // The filter info has to match the row: the same extension, and a *.ext pattern in the dialog
    // filter.
    const TExportFilterInfo &info = exportFilterInfo(format);
    QCOMPARE(info.extension, extension);
    QVERIFY(info.dialogFilter.contains(QLatin1Char('*') + extension));

    // QTest::addColumn puts a const char * into the QString column, so the row's ".pdf" and the
    // others are QStrings here.
    const QString file = path(QStringLiteral("report") + extension);
    // Two pages, so exactly two progress calls.
    QCOMPARE(exportSample(format, file), (Calls{{1, 2}, {2, 2}}));
    // Written whole under its name, with no temporary file left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("report") + extension});

    QString text;
    switch (reading) {
    case Reading::Pdf:
        text = pdfText(file);
        break;
    case Reading::Html: {
        QTextDocument document;
        // QTextDocument parses the HTML, so entities such as &lt; come back as their characters.
        document.setHtml(QString::fromUtf8(readBytes(file)));
        text = document.toPlainText();
        break;
    }
    case Reading::Rtf: {
        const QByteArray rtf = readBytes(file);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        text = rtfPlainText(rtf);
        break;
    }
    case Reading::ZipMember:
        text = xmlCharacters(zipMember(file, member));
        break;
    }
    // Each text must appear whole, escapes included, so a wrongly escaped <, &, brace or backslash
    // fails here.
    for (const QString &expected : allTexts)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
}

void tst_Export::packageStartsWithStoredMimetype_data()
{
    QTest::addColumn<TExportFormat>("format");
    QTest::addColumn<QByteArray>("mimetype");
    QTest::newRow("odt") << TExportFormat::ODT
                         << QByteArray("application/vnd.oasis.opendocument.text");
    QTest::newRow("ods") << TExportFormat::ODS
                         << QByteArray("application/vnd.oasis.opendocument.spreadsheet");
}

void tst_Export::packageStartsWithStoredMimetype()
{
    QFETCH(TExportFormat, format);
    QFETCH(QByteArray, mimetype);
    const QString file = path(QStringLiteral("report") + exportFilterInfo(format).extension);
    exportSample(format, file);

    const QByteArray bytes = readBytes(file);
    // Enough bytes for the 30-byte local header, the eight-byte name and the mimetype, so the
    // reads below stay in range.
    QVERIFY(bytes.size() > 38 + mimetype.size());
    // A ZIP local file header has its signature at offset 0, method at 8, name length at 26, extra
    // length at 28 and name from 30; OpenDocument needs the mimetype entry first, stored and with
    // no extra field, so its value starts at byte 38.
    QCOMPARE(bytes.left(4), QByteArray("PK\x03\x04"));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 8), 0);  // stored
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 26), 8); // name length
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), 0); // no extra field
    QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(bytes.mid(38, mimetype.size()), mimetype);

    // Every entry's CRC-32 and sizes and the central directory check out.
    QVERIFY(!programOutput(QStringLiteral("unzip"), {QStringLiteral("-tq"), file}).isEmpty());
    const QStringList parts = {QStringLiteral("content.xml"), QStringLiteral("styles.xml"),
                               QStringLiteral("meta.xml")};
    const QByteArray manifest = zipMember(file, QStringLiteral("META-INF/manifest.xml"));
    QVERIFY(wellFormed(manifest));
    QVERIFY(manifest.contains("manifest:media-type=\"" + mimetype + '"'));
    for (const QString &part : parts) {
        QVERIFY2(manifest.contains("\"" + part.toUtf8() + '"'), qPrintable(part));
        QVERIFY2(wellFormed(zipMember(file, part)), qPrintable(part));
    }
}

void tst_Export::textFramesSitOnTheirPages()
{
    const QString file = path(QStringLiteral("report.odt"));
    exportSample(TExportFormat::ODT, file);
    // text -> "page x y" of the frame that holds it
    QMap<QString, QString> frames;
    QXmlStreamReader xml(zipMember(file, QStringLiteral("content.xml")));
    // The "page x y" of the latest frame; the next paragraph takes it, and std::exchange clears it
    // so later paragraphs count as page paragraphs.
    QString place;
    int pageParagraphs = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // A draw:image clears place, so a picture frame gives no text entry and the paragraph
        // after it is not taken as frame text.
        if (xml.qualifiedName() == QLatin1String("draw:frame"))
            place = QStringList{attributes.value(QLatin1String("text:anchor-page-number"))
                                    .toString(),
                                attributes.value(QLatin1String("svg:x")).toString(),
                                attributes.value(QLatin1String("svg:y")).toString()}
                        .join(QLatin1Char(' '));
        else if (xml.qualifiedName() == QLatin1String("draw:image"))
            place.clear();
        else if (xml.qualifiedName() == QLatin1String("text:p") && !place.isEmpty())
            frames[xml.readElementText()] = std::exchange(place, QString());
        else if (xml.qualifiedName() == QLatin1String("text:p"))
            ++pageParagraphs;
    }
    QVERIFY(!xml.hasError());
    // Report pixels become centimetres at 96 dpi: 40 px is 40 / 96 × 2.54 = 1.0583 cm, 300 px is
    // 7.9375 cm and 64 px is 1.6933 cm.
    QCOMPARE(frames.value(hello), QStringLiteral("1 1.0583cm 1.0583cm"));
    QCOMPARE(frames.value(escapes), QStringLiteral("1 7.9375cm 1.0583cm"));
    QCOMPARE(frames.value(second), QStringLiteral("2 7.9375cm 1.0583cm"));
    QCOMPARE(frames.value(tree), QStringLiteral("2 1.0583cm 1.6933cm"));
    // Paragraphs outside frames are counted, and the two-page sample must give exactly two.
    QCOMPARE(pageParagraphs, 2);
}

void tst_Export::sheetCellsFollowPositions_data()
{
    QTest::addColumn<TExportFormat>("format");
    QTest::newRow("xlsx") << TExportFormat::XLSX;
    QTest::newRow("ods") << TExportFormat::ODS;
}

void tst_Export::sheetCellsFollowPositions()
{
    QFETCH(TExportFormat, format);
    const QString file = path(QStringLiteral("report") + exportFilterInfo(format).extension);
    exportSample(format, file);
    // Left edges 40 and 300 are columns A and B; tops 40 and 80 of page 1 rows 1 and 2,
    // tops 40 and 64 of page 2 rows 3 and 4.
    const QMap<QString, QString> expected = {{QStringLiteral("A1"), hello},
                                             {QStringLiteral("B1"), escapes},
                                             {QStringLiteral("A2"), total},
                                             {QStringLiteral("B3"), second},
                                             {QStringLiteral("A4"), tree}};
    // Both readers give the same form of map, so one expected map serves both formats.
    QCOMPARE(format == TExportFormat::XLSX ? xlsxCells(file) : odsCells(file), expected);
}

void tst_Export::numbersAndDatesStayValues_data()
{
    QTest::addColumn<TExportFormat>("format");
    QTest::newRow("xlsx") << TExportFormat::XLSX;
    QTest::newRow("ods") << TExportFormat::ODS;
}

void tst_Export::numbersAndDatesStayValues()
{
    QFETCH(TExportFormat, format);
    const bool xlsx = format == TExportFormat::XLSX;
    const QString file = path(QStringLiteral("values") + exportFilterInfo(format).extension);
    exportReport(valuesReport(), format, file);
    const QMap<QString, QString> cells = xlsx ? xlsxCells(file) : odsCells(file);
    // xlsx dates are day numbers counted from 1899-12-30, so 2024-03-05 is 45356; ods keeps ISO
    // date-times. Row 2's date, given as text, must come out as a date value too.
    const QMap<QString, QString> expected = {
        {"A1", "=3"}, {"B1", "=2.5"}, {"C1", "bolts"}, {"D1", xlsx ? "=45356" : "=2024-03-05T00:00:00"},
        {"A2", "=12"}, {"B2", "=0.25"}, {"C2", "nuts"}, {"D2", xlsx ? "=45357" : "=2024-03-06T00:00:00"}};
    QCOMPARE(cells, expected);
    // The display formats go with the numbers.
    if (xlsx) {
        const QByteArray styles = zipMember(file, QStringLiteral("xl/styles.xml"));
        QVERIFY2(styles.contains("formatCode=\"0.00\""), styles.constData());
        QVERIFY(styles.contains("formatCode=\"dd.mm.yyyy\""));
    } else {
        const QByteArray content = zipMember(file, QStringLiteral("content.xml"));
        QVERIFY2(content.contains("<number:number number:decimal-places=\"2\" "
                                  "number:min-decimal-places=\"2\" "
                                  "number:min-integer-digits=\"1\"/>"),
                 content.constData());
        QVERIFY(content.contains("<number:day number:style=\"long\"/><number:text>.</number:text>"
                                 "<number:month number:style=\"long\"/><number:text>.</number:text>"
                                 "<number:year number:style=\"long\"/>"));
        QCOMPARE(content.count("style:data-style-name="), 2);
    }

    // LibreOffice reads them as numbers too: written as the other kind of sheet, they stay so.
    const QString converted = convertWithLibreOffice(file, xlsx ? "ods" : "xlsx", m_dir->path());
    if (converted.isEmpty())
        QSKIP(noLibreOffice);
    const QMap<QString, QString> read = xlsx ? odsCells(converted) : xlsxCells(converted);
    QVERIFY2(read.value("A2") == "=12" && read.value("B1") == "=2.5", qPrintable(converted));
    QVERIFY(read.value("D1").startsWith(QLatin1Char('=')));
    QCOMPARE(read.value("C1"), QStringLiteral("bolts"));
    // LibreOffice shows each value as the preview does.
    // (The filter's last option writes the cells as shown rather than their values.)
    const QString csv = convertWithLibreOffice(
        file, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
        m_dir->path());
    // The preview's texts in page order, one for each written cell.
    const TPreparedReport preview = valuesReport();
    QStringList shown;
    for (const TPrimitive &item : preview.pages.at(0).items)
        if (item.kind == TPrimitiveKind::Text)
            shown.append(item.text);
    // Quotes are removed and the CSV is split at commas and line ends, so the cells compare in
    // order with the preview's texts, e.g. the price as 2.50.
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]+"));
    QCOMPARE(QString::fromUtf8(readBytes(csv)).remove(u'"').split(separators, Qt::SkipEmptyParts),
             shown);
    // Only the xlsx written by LibreOffice has xl/styles.xml to read the formats from.
    if (!xlsx) {
        // And keeps their formats.
        const QByteArray styles = zipMember(converted, QStringLiteral("xl/styles.xml"));
        QVERIFY2(styles.contains("formatCode=\"0.00\"") && styles.toLower().contains("yyyy"),
                 styles.constData());
    }
}

void tst_Export::sampleReportSheetsHoldNumbers_data() { numbersAndDatesStayValues_data(); }

// The sample project's report: its numeric fields, count and sum are number cells.
void tst_Export::sampleReportSheetsHoldNumbers()
{
    QFETCH(TExportFormat, format);
    const TReportTemplate sample = readReportFile(
        QStringLiteral(CORVINA_FIXTURES_DIR "/../../examples/Contacts/Report/contacts.fr3"));
    TReportDataSet data;
    data.UserName = QStringLiteral("Report");
    data.setFields({QStringLiteral("last_name"), QStringLiteral("first_name"),
                    QStringLiteral("phone"), QStringLiteral("children"),
                    QStringLiteral("weight")});
    data.appendRow({QStringLiteral("Ivanov"), QStringLiteral("Ivan"),
                    QStringLiteral("555-0101"), 2, 72.5});
    data.appendRow({QStringLiteral("Petrova"), QStringLiteral("Anna"),
                    QStringLiteral("555-0102"), 3, 58.25});
    // The sample template is filled from a data set named Report, as its fields name it.
    const TPreparedReport prepared = prepareReport(sample, {&data});
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    const QString file = path(QStringLiteral("sample") + exportFilterInfo(format).extension);
    exportReport(prepared, format, file);
    const QStringList cells = (format == TExportFormat::XLSX ? xlsxCells(file)
                                                              : odsCells(file)).values();
    QVERIFY(cells.contains(QStringLiteral("Ivanov")));
    // 2 and 3 are the children and 2 also the row count, 72.5 and 58.25 the weights, and 5 the
    // children's sum, 2 + 3.
    for (const char *number : {"2", "3", "72.5", "58.25", "5"}) {
        QVERIFY2(cells.contains(QLatin1Char('=') + QLatin1String(number)),
                 qPrintable(number + cells.join(u'|')));
        QVERIFY2(!cells.contains(QLatin1String(number)), qPrintable(number + cells.join(u'|')));
    }
}

void tst_Export::sheetFramesFillsAndPageBreaks_data() { numbersAndDatesStayValues_data(); }

// Frame lines are the cells' borders, fills their backgrounds, a box wider than its column
// spans the columns under it, and each page starts after a page break: in the written file
// and as LibreOffice reads it (written back as the other kind of sheet).
void tst_Export::sheetFramesFillsAndPageBreaks()
{
    QFETCH(TExportFormat, format);
    const bool xlsx = format == TExportFormat::XLSX;
    const QString file = path(QStringLiteral("table") + exportFilterInfo(format).extension);
    exportReport(tableReport(), format, file);
    SheetLook expected;
    // The first rows of the two pages are 1 and 5; the title row has only a bottom border, the
    // heading row a grey fill, and the two value rows borders alone.
    for (const int first : {1, 5}) {
        expected.cells[QStringLiteral("A%1").arg(first)] = QStringLiteral("B");
        for (const QString column : {"A", "B", "C"}) {
            expected.cells[column + QString::number(first + 1)] = QStringLiteral("LRTB #e0e0e0");
            expected.cells[column + QString::number(first + 2)] = QStringLiteral("LRTB");
            expected.cells[column + QString::number(first + 3)] = QStringLiteral("LRTB");
        }
        expected.merged.append(QStringLiteral("A%1:C%1").arg(first));
    }
    // One break: page 2 begins at zero-based row 4, the fifth row.
    expected.breaks = {4};
    // The cells a merged range covers show what its first cell shows.
    const auto anchorsOnly = [](SheetLook look) {
        for (const QString &range : std::as_const(look.merged)) {
            const QString last = range.section(QLatin1Char(':'), 1);
            // For "A1:C1", last is C1 and row is 1, so B1 and C1 are removed; columns here are
            // single letters.
            const int row = range.section(QLatin1Char(':'), 0, 0).mid(1).toInt();
            for (QChar column = u'B'; column <= last.at(0); column = QChar(column.unicode() + 1))
                look.cells.remove(column + QString::number(row));
        }
        return look;
    };
    const auto check = [&](const SheetLook &read, const QString &what) {
        const SheetLook look = anchorsOnly(read);
        QVERIFY2(look.cells == expected.cells,
                 qPrintable(what + QStringLiteral(": ") + QStringList(look.cells.keys()).join(u' ')
                            + QStringLiteral(" = ") + QStringList(look.cells.values()).join(u'|')));
        QCOMPARE(look.breaks, expected.breaks);
        QCOMPARE(look.merged, expected.merged);
    };
    check(xlsx ? xlsxLook(file) : odsLook(file), file);
    const QMap<QString, QString> cells = xlsx ? xlsxCells(file) : odsCells(file);
    // A5 is page 2's title and C8 its last value, row 2 of page 2 in column 3.
    QCOMPARE(cells.value(QStringLiteral("A5")), QStringLiteral("Title"));
    QCOMPARE(cells.value(QStringLiteral("C8")), QStringLiteral("p2r2c3"));

    const QString converted = convertWithLibreOffice(file, xlsx ? "ods" : "xlsx", m_dir->path());
    if (converted.isEmpty())
        QSKIP(noLibreOffice);
    check(xlsx ? odsLook(converted) : xlsxLook(converted), converted);
}

void tst_Export::rtfTextsOnTheirPages_data()
{
    QTest::addColumn<TPreparedReport>("report");
    QTest::newRow("picture in the page header") << pictureHeaderReport();
    QTest::newRow("framed table") << tableReport();
    TPreparedReport turned = tableReport(); // the second page in a section of its own
    turned.pages[1].size.transpose();
    QTest::newRow("pages of two sizes") << turned;
    std::vector<std::unique_ptr<TReportDataSet>> dataSets;
    // 70 rows each, so the templates fill several pages; dataSets keeps the sets alive while each
    // report is prepared.
    for (const char *name : {"customer-list.fr3", "school-pupils.fr3", "clinic-patients.fr3"})
        QTest::newRow(name) << filledTemplate(
            QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/") + QLatin1String(name), 70, dataSets);
}

// Every text lands on the page the preview shows it on, a page with a picture too.
void tst_Export::rtfTextsOnTheirPages()
{
    QFETCH(TPreparedReport, report);
    QVERIFY(report.pages.size() >= 2);
    const QList<QStringList> expected = pageTexts(report);
    const QString file = path(QStringLiteral("pages.rtf"));
    exportReport(report, TExportFormat::RTF, file);
    // Page breaks stand between the pages' frames, each in a paragraph of its own.
    static const QRegularExpression pageBreak(
        QStringLiteral("\\\\pard\\\\plain\\\\fs2\\\\(page\\\\par|sect)"));
    const QStringList written = QString::fromLatin1(readBytes(file)).split(pageBreak);
    // Splitting at each break gives one piece per page, so the counts must be equal.
    QCOMPARE(written.size(), expected.size());
    for (qsizetype p = 0; p < expected.size(); ++p) {
        // Each piece is read as RTF text with whitespace removed, like the expected texts.
        const QString shown = rtfPlainText(written[p].toLatin1()).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString &text : expected[p])
            QVERIFY2(shown.contains(text), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(text)));
    }

    const QString pdf = convertWithLibreOffice(file, QStringLiteral("pdf"), m_dir->path());
    if (pdf.isEmpty())
        QSKIP(noLibreOffice);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")).toInt(), int(expected.size()));
    for (qsizetype p = 0; p < expected.size(); ++p) {
        const QString page = QString::number(p + 1);
        // -f and -l the same, so pdftotext reads a single page; comparable undoes presentation
        // forms and direction marks before the comparison.
        const QString shown =
            comparable(QString::fromUtf8(programOutput(
                           QStringLiteral("pdftotext"),
                           {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                            page, QStringLiteral("-l"), page, pdf, QStringLiteral("-")})))
                .remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString &text : expected[p])
            QVERIFY2(shown.contains(text),
                     qPrintable(QStringLiteral("page %1: %2 in %3").arg(page, text, shown)));
    }
}

void tst_Export::odtFramesHaveOnlyTheirLines()
{
    const QString file = path(QStringLiteral("frames.odt"));
    exportSample(TExportFormat::ODT, file);
    const QString pdf = convertWithLibreOffice(file, QStringLiteral("pdf"), m_dir->path());
    if (pdf.isEmpty())
        QSKIP(noLibreOffice);
    // At 96 dpi, image pixels match report coordinates.
    const QImage page = firstPageImage(pdf, m_dir->path());
    QVERIFY(!page.isNull());
    // Looks two pixels either side of x, since the drawn line may be off by a pixel or so; dark
    // means a grey level below 128.
    const auto darkAround = [&](int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            if (qGray(page.pixel(x + dx, y)) < 128)
                return true;
        return false;
    };
    // The framed text (300, 40, 200 x 24) shows its left and right lines; the unframed one
    // (40, 40, 200 x 24) has none at its sides.
    QVERIFY(darkAround(300, 52));
    QVERIFY(darkAround(500, 52));
    // 240 is the right edge of the unframed text (40 + 200), and (40, 100) is the left edge of the
    // unframed total at (40, 80, 200 × 24).
    QVERIFY(!darkAround(240, 52));
    QVERIFY(!darkAround(40, 100));
}

// A long value is cut off at its box as the page shows it, rather than running over the texts
// below and beside it.
void tst_Export::odtTextsStayInTheirBoxes()
{
    TPreparedReport report;
    TPreparedStyle wrapping = dejaVuStyle(13);
    TPreparedStyle single = wrapping;
    // With wordWrap off, the long value stays on one line and has to be cut at its box.
    single.wordWrap = false;
    const int w = report.addStyle(wrapping), o = report.addStyle(single);
    using K = TPrimitiveKind;
    report.pages.push_back(
        {QSizeF(793.7, 1122.5),
         {{K::Text, QRectF(40, 40, 120, 20), QStringLiteral("alpha bravo charlie delta echo"), w},
          {K::Text, QRectF(160, 40, 120, 20), QStringLiteral("beside"), w},
          {K::Text, QRectF(40, 60, 120, 20), QStringLiteral("below"), w},
          {K::Text, QRectF(40, 100, 80, 20), QStringLiteral("singlelinevaluemuchtoolong"), o},
          {K::Text, QRectF(120, 100, 80, 20), QStringLiteral("next"), w},
          // Tall enough for its three lines, the empty one kept.
          {K::Text, QRectF(300, 100, 200, 60), QStringLiteral("first\n\nthird"), w}}});
    const QString file = path(QStringLiteral("clip.odt"));
    exportReport(report, TExportFormat::ODT, file);
    const QByteArray content = zipMember(file, QStringLiteral("content.xml"));
    // The first line of the wrapped value, the single line cut at the box.
    QVERIFY2(content.contains(">alpha bravo<") && !content.contains("charlie"),
             content.constData());
    QVERIFY(content.contains(">single") && !content.contains("toolong"));
    QVERIFY(content.contains(">first<text:line-break/><text:line-break/>third<"));
    // No min-height, so the frames cannot grow past their boxes.
    QVERIFY(!content.contains("fo:min-height"));

    const QString pdf = convertWithLibreOffice(file, QStringLiteral("pdf"), m_dir->path());
    if (pdf.isEmpty())
        QSKIP(noLibreOffice);
    // Words LibreOffice draws, with their boxes in pixels.
    QStringList drawn;
    for (const auto &[text, box] : pdfWordBoxes(pdf)) {
        drawn.append(text);
        // Words not named here belong to the wrapped value's box; each one must lie within its
        // box, with 2 px to spare.
        const QRectF owner = text.startsWith(u"single")         ? QRectF(40, 100, 80, 20)
                           : text == u"beside"                  ? QRectF(160, 40, 120, 20)
                           : text == u"below"                   ? QRectF(40, 60, 120, 20)
                           : text == u"next"                    ? QRectF(120, 100, 80, 20)
                           : text == u"first" || text == u"third" ? QRectF(300, 100, 200, 60)
                                                                : QRectF(40, 40, 120, 20);
        QVERIFY2(owner.adjusted(-2, -2, 2, 2).contains(box),
                 qPrintable(text + QStringLiteral(" outside its box")));
    }
    for (const char *shown : {"alpha", "beside", "below", "next"})
        QVERIFY2(drawn.contains(QLatin1String(shown)), qPrintable(drawn.join(u' ')));
    // echo, the last word of the wrapped value, must not be drawn at all.
    QVERIFY(!drawn.contains(QStringLiteral("echo")));
}

// A gradient box runs from its colour to the end colour, a round rectangle keeps its corners:
// in HTML as CSS, in ODT and RTF as LibreOffice draws them.
void tst_Export::gradientsAndRoundCornersInDocuments()
{
    TPreparedReport report;
    TPreparedStyle gradient;
    gradient.fillColor = Qt::red;
    gradient.gradientEnd = Qt::blue;
    // No frame, so the sampled pixels show the fill only.
    gradient.frameWidth = 0;
    TPreparedStyle round;
    round.fillColor = Qt::green;
    round.cornerRadius = 30;
    round.frameWidth = 0;
    report.pages.push_back({QSizeF(793.7, 1122.5),
                            {{TPrimitiveKind::Rectangle, QRectF(100, 100, 400, 100), {},
                              report.addStyle(gradient)},
                             {TPrimitiveKind::Rectangle, QRectF(100, 300, 200, 200), {},
                              report.addStyle(round)}}});
    const QString html = path(QStringLiteral("shapes.html"));
    exportReport(report, TExportFormat::HTML, html);
    const QByteArray page = readBytes(html);
    // Red to blue, left to right, as a CSS gradient.
    QVERIFY2(page.contains("background:linear-gradient(to right,#ff0000,#0000ff)"), page);
    QVERIFY(page.contains("border-radius:30px"));

    const QString odt = path(QStringLiteral("shapes.odt"));
    exportReport(report, TExportFormat::ODT, odt);
    QVERIFY(zipMember(odt, QStringLiteral("styles.xml")).contains("draw:style=\"linear\""));
    const QString rtf = path(QStringLiteral("shapes.rtf"));
    exportReport(report, TExportFormat::RTF, rtf);
    QVERIFY(readBytes(rtf).contains("{\\sp{\\sn shapeType}{\\sv 2}}"));
    for (const QString &file : {odt, rtf}) {
        const QString pdf = convertWithLibreOffice(file, QStringLiteral("pdf"), m_dir->path());
        if (pdf.isEmpty())
            QSKIP(noLibreOffice);
        const QImage drawn = firstPageImage(pdf, m_dir->path());
        QVERIFY(!drawn.isNull());
        // Near the left and right ends of the gradient box, which runs from x 100 to 500, at half
        // its height.
        const QColor left = drawn.pixelColor(110, 150), right = drawn.pixelColor(490, 150);
        QVERIFY2(left.red() > 200 && left.blue() < 60, qPrintable(file + left.name()));
        QVERIFY2(right.blue() > 200 && right.red() < 60, qPrintable(file + right.name()));
        // The corner is left white, the middle of the edge is filled.
        QCOMPARE(drawn.pixelColor(103, 303), QColor(Qt::white));
        // (103, 303) lies outside the corner's arc: the centre is at (130, 330), and √(27² + 27²)
        // ≈ 38 is more than 30. (103, 400) is halfway down the left edge, where the fill reaches
        // the side.
        const QColor edge = drawn.pixelColor(103, 400);
        QVERIFY2(edge.green() > 200 && edge.red() < 60, qPrintable(file + edge.name()));
    }
}

void tst_Export::rtfFramesStayOnThePageAndGrow()
{
    TPreparedReport report;
    TPreparedStyle style = dejaVuStyle(13);
    const int plain = report.addStyle(style);
    // Far more than fits on one 150-wide line, so the frame has to grow downward.
    const QString wrapped = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel "
                                           "india juliett kilo lima mike november oscar papa");
    const QString edge = QStringLiteral("quebec romeo sierra");
    const QSizeF a4(793.7, 1122.5);
    // The second box runs past the page: 650 + 300 = 950 > 793.7.
    report.pages.push_back({a4,
                            {{TPrimitiveKind::Text, QRectF(40, 40, 150, 20), wrapped, plain},
                             {TPrimitiveKind::Text, QRectF(650, 200, 300, 20), edge, plain}}});
    const QString file = path(QStringLiteral("frames.rtf"));
    exportReport(report, TExportFormat::RTF, file);
    const QString rtf = QString::fromLatin1(readBytes(file));
    // Captures \posx, \absw and the sign of \absh; RTF reads a negative height as exact and a
    // positive one as a least height.
    static const QRegularExpression frame(QStringLiteral("\\\\posx(\\d+)\\\\posy\\d+\\\\absw(\\d+)"
                                                         "\\\\absh(-?)\\d+"));
    int frames = 0;
    for (const QRegularExpressionMatch &match : frame.globalMatch(rtf)) {
        ++frames;
        // In twips, 15 per pixel, so the frame must end by 793.7 × 15 ≈ 11906.
        QVERIFY(match.captured(1).toInt() + match.captured(2).toInt() <= qRound(a4.width() * 15));
        QCOMPARE(match.captured(3), QString()); // a least height: the frame grows
    }
    QCOMPARE(frames, 2);

    const QString pdf = convertWithLibreOffice(file, QStringLiteral("pdf"), m_dir->path());
    if (pdf.isEmpty())
        QSKIP(noLibreOffice);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString shown = pdfText(pdf).simplified();
    for (const QString &word : (wrapped + QLatin1Char(' ') + edge).split(QLatin1Char(' ')))
        QVERIFY2(shown.contains(word), qPrintable(word + QStringLiteral(" missing: ") + shown));
    // Every word lies within the page's width (595 points).
    const QString boxes = QString::fromUtf8(programOutput(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression xMax(QStringLiteral("xMax=\"([0-9.]+)\""));
    int words = 0;
    for (const QRegularExpressionMatch &match : xMax.globalMatch(boxes)) {
        ++words;
        // 793.7 px × 0.75 = 595.3 points; 596 allows for rounding.
        QVERIFY2(match.captured(1).toDouble() <= 596, qPrintable(match.captured(0)));
    }
    // 16 words of the wrapped text plus 3 of the edge text.
    QVERIFY(words >= 19);
}

void tst_Export::jpegWritesOneFilePerPage()
{
    QCOMPARE(exportSample(TExportFormat::JPEG, path(QStringLiteral("report.jpg"))),
             (Calls{{1, 2}, {2, 2}}));
    // Sorted by name, "report.2.jpg" comes before "report.jpg"; page 2 gets its number before the
    // extension.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("report.2.jpg"), QStringLiteral("report.jpg")}));
    for (const QString &name : {QStringLiteral("report.jpg"), QStringLiteral("report.2.jpg")}) {
        QImageReader reader(path(name));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // The A4 page of 793.7 × 1122.5 px, rounded up to whole pixels.
        QCOMPARE(reader.size(), QSize(794, 1123));
    }
}

void tst_Export::tiffHoldsEveryPage_data()
{
    QTest::addColumn<TPreparedReport>("report");
    QTest::newRow("A4 pages") << sampleReport();
    // A wide page of several strips, then one small enough for a single strip.
    TPreparedReport sizes = sampleReport();
    sizes.pages[0].size = QSizeF(600, 300);
    sizes.pages[1].size = QSizeF(120, 40);
    QTest::newRow("pages of other sizes") << sizes;
}

void tst_Export::tiffHoldsEveryPage()
{
    QFETCH(TPreparedReport, report);
    const QString file = path(QStringLiteral("report.tiff"));
    QCOMPARE(exportCounting(report, TExportFormat::TIFF, file), (Calls{{1, 2}, {2, 2}}));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("tiff"));
    QCOMPARE(reader.imageCount(), 2);
    // Lossless: each page reads back as the very picture of the page.
    for (int page = 0; page < 2; ++page) {
        QVERIFY(reader.jumpToImage(page));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        // Both are converted to RGB32, so the pixels are compared whatever format each was stored
        // or rendered in.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                 renderPageImage(report, page).convertToFormat(QImage::Format_RGB32));
    }
}

void tst_Export::unwritableTargetGivesMessage_data()
{
    QTest::addColumn<TExportFormat>("format");
    for (const TExportFormat format :
         {TExportFormat::PDF, TExportFormat::HTML, TExportFormat::RTF, TExportFormat::XLSX,
          TExportFormat::ODT, TExportFormat::ODS, TExportFormat::JPEG, TExportFormat::TIFF})
        QTest::newRow(qPrintable(exportFilterInfo(format).extension)) << format;
}

void tst_Export::unwritableTargetGivesMessage()
{
    QFETCH(TExportFormat, format);
    // The folder missing does not exist, so the target cannot be opened.
    const QString file =
        path(QStringLiteral("missing/report") + exportFilterInfo(format).extension);
    const QString prefix =
        QStringLiteral("Unable to write to %1: ").arg(platform::nativeAbsolutePath(file));
    try {
        exportSample(format, file);
        QFAIL("no error");
    } catch (const platform::Error &error) {
        // The message names the target and, after the prefix, gives a reason.
        QVERIFY2(error.message().startsWith(prefix), qPrintable(error.message()));
        QVERIFY(error.message().size() > prefix.size());
    }
    // A failed export must not create the folder.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("missing"))));
}

void tst_Export::fixtureToPdf_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden"); // words the PDF must not hold
    // 22 is the total, 10 + 12.
    const QStringList rows{"TI-1A", "Basis Data", "TI-1B", "Jaringan", "TOTAL KEHADIRAN", "22"};
    QTest::newRow("as written") << QStringLiteral(CORVINA_FIXTURES_DIR "/fr3/attendance-report.fr3")
                                << QStringList{"LAPORAN DATA PRAKTIKUM", "NAMA KELAS", "10", "12"}
                                       + rows
                                << QStringList();
    // The same with its page header and the memo of each row's count hidden: the total still
    // sums the counts.
    QTest::newRow("hidden band and memo")
        << QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public/attendance-hidden-header.fr3")
        << QStringList{"LAPORAN DATA PRAKTIKUM"} + rows
        << QStringList{"NAMA", "KELAS", "JUMLAH", "10", "12"};
}

// A template another program wrote, filled from a data set of the name it uses, goes to PDF
// with its rows and total.
void tst_Export::fixtureToPdf()
{
    QFETCH(QString, file);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    const TReportTemplate fixture = readReportFile(file);
    TReportDataSet data;
    // The data set name the templates' fields use.
    data.UserName = QStringLiteral("frxDBjadwal");
    data.setFields({QStringLiteral("No"), QStringLiteral("kelas"), QStringLiteral("matkul"),
                    QStringLiteral("tanggal"), QStringLiteral("kehadiran_total")});
    data.appendRow({1, QStringLiteral("TI-1A"), QStringLiteral("Basis Data"),
                    QStringLiteral("2019-09-02"), 10});
    data.appendRow({2, QStringLiteral("TI-1B"), QStringLiteral("Jaringan"),
                    QStringLiteral("2019-09-03"), 12});
    const QString pdf = path(QStringLiteral("attendance.pdf"));
    exportReport(prepareReport(fixture, {&data}), TExportFormat::PDF, pdf);
    const QString text = pdfText(pdf);
    for (const QString &expected : shown)
        QVERIFY2(text.contains(expected), qPrintable(expected + text));
    // Hidden words are checked as whole words, so "10" inside another word or number does not
    // count.
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
    for (const QString &word : hidden)
        QVERIFY2(!words.contains(word), qPrintable(word + text));
}

void tst_Export::publicTemplates_data()
{
    QTest::addColumn<QString>("file");
    const QDir folder(QStringLiteral(CORVINA_FIXTURES_DIR "/fr3-public"));
    const QStringList files = folder.entryList({QStringLiteral("*.fr3")}, QDir::Files);
    // At least 20 fixtures, so a wrong folder or lost files fail here rather than leaving no rows.
    QVERIFY(files.size() >= 20);
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << folder.filePath(file);
}

// Each loads, saves back to an equivalent template, and prints its texts with a data set of
// the fields it names.
void tst_Export::publicTemplates()
{
    QFETCH(QString, file);
    const TReportTemplate report = readReportFile(file);
    QVERIFY(!report.pages.isEmpty());
    // The first write and read may normalise the template; after that, another round must give an
    // equal template.
    const TReportTemplate again = readReportXml(writeReportXml(report), file);
    QVERIFY(readReportXml(writeReportXml(again), file) == again);
    QCOMPARE(again.pages.size(), report.pages.size());
    QCOMPARE(again.otherPages.size(), report.otherPages.size());
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        QCOMPARE(again.pages[p].bands.size(), report.pages[p].bands.size());
        for (qsizetype b = 0; b < report.pages[p].bands.size(); ++b) {
            const TReportBand &band = report.pages[p].bands[b];
            QCOMPARE(again.pages[p].bands[b].objects.size(), band.objects.size());
            for (qsizetype o = 0; o < band.objects.size(); ++o) {
                const TReportObject &object = again.pages[p].bands[b].objects[o];
                QCOMPARE(object.text, band.objects[o].text);
                QCOMPARE(object.name, band.objects[o].name);
                QCOMPARE(object.left, band.objects[o].left);
                QCOMPARE(object.font, band.objects[o].font);
            }
        }
    }

    // The data sets and fields its texts name, one row each with a short value of its own
    // ("v001", ...), short enough that no memo wraps it.
    static const QRegularExpression fieldReference(
        QStringLiteral("([A-Za-z_][A-Za-z0-9_ ]*)\\.\"([^\"]+)\""));
    // A full stop too: a right-to-left title may begin with one in its logical order.
    static const QRegularExpression separators(QStringLiteral("[\\s/().-]+"));
    // A text holding one of these calls prints a computed value rather than the row's value of its
    // fields.
    static const QRegularExpression aggregate(
        QStringLiteral("\\b(SUM|COUNT|AVG|MIN|MAX)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QStringList> fields;
    QSet<QString> printed; // "set.field" of fields a text prints as they are, not summed
    QStringList expected;
    // The objects of every band and those placed on the page outside the bands.
    QList<TReportBand> withPageObjects;
    for (const TReportPage &page : report.pages) {
        withPageObjects.append(page.bands);
        // An empty band holds the page's own objects, so one loop covers both kinds of object.
        withPageObjects.append(TReportBand());
        withPageObjects.last().objects = page.objects;
    }
    for (const TReportBand &band : std::as_const(withPageObjects))
        for (const TReportObject &object : band.objects) {
            // Hidden bands and objects print nothing, so their texts are not expected.
            if (!band.visible || !object.visible)
                continue;
            const QString text = memoText(object);
            for (const QRegularExpressionMatch &match : fieldReference.globalMatch(text)) {
                if (!fields[match.captured(1)].contains(match.captured(2)))
                    fields[match.captured(1)].append(match.captured(2));
                // A field printed through an aggregate does not show its row value as it is, so
                // that value is not expected.
                if (!text.contains(aggregate))
                    printed.insert(match.captured(1) + u'.' + match.captured(2));
            }
            // The first word of a fixed text: the rest may wrap or be cut off otherwise
            // than in the writing program, whose fonts this system lacks.
            const QStringList words = text.split(separators, Qt::SkipEmptyParts);
            // Only memos with no [, so no expression, and whose first word some installed font can
            // draw.
            if (!text.contains(QLatin1Char('[')) && !words.isEmpty()
                && object.kind == TObjectKind::Memo && printable(words.first()))
                expected.append(words.first());
        }
    std::vector<std::unique_ptr<TReportDataSet>> dataSets;
    QList<const TReportDataSet *> given;
    for (auto entry = fields.cbegin(); entry != fields.cend(); ++entry) {
        auto data = std::make_unique<TReportDataSet>();
        data->UserName = entry.key();
        data->setFields(entry.value());
        QVariantList row;
        for (qsizetype i = 0; i < entry.value().size(); ++i) {
            // Values are numbered by expected's size, so each one is unique: with four fixed words
            // expected, the first field gets v005.
            row.append(QStringLiteral("v%1").arg(expected.size() + 1, 3, 10, QLatin1Char('0')));
            if (printed.contains(entry.key() + u'.' + entry.value().at(i)))
                expected.append(row.constLast().toString());
            else
                expected.append(QString()); // keeps the numbering of the values
        }
        data->appendRow(row);
        given.append(data.get());
        dataSets.push_back(std::move(data));
    }
    const TPreparedReport prepared = prepareReport(report, given);
    QVERIFY2(prepared.problems.isEmpty(), qPrintable(prepared.problems.join(u'\n')));
    const QString pdf = path(QStringLiteral("public.pdf"));
    exportReport(prepared, TExportFormat::PDF, pdf);
    // Both sides go through comparable, so presentation forms and direction marks do not matter.
    const QString text = comparable(pdfText(pdf));
    for (const QString &word : std::as_const(expected))
        QVERIFY2(text.contains(comparable(word)),
                 qPrintable(word + QStringLiteral(" in: ") + text));
}

void tst_Export::turnedTextsShapesAndSideLooksWritten_data()
{
    QTest::addColumn<TExportFormat>("format");
    QTest::addColumn<QString>("member"); // of the package; empty: the file itself
    QTest::addColumn<QStringList>("written");
    // The three turned texts give negative CSS rotations, and the triangle's and diamond's points
    // are inside their 200 × 100 boxes.
    QTest::newRow("html") << TExportFormat::HTML << QString()
                          << QStringList{"rotate(-90deg)", "rotate(-270deg)", "rotate(-180deg)",
                                         // the turned box is as tall as the text's is wide
                                         "width:120px;height:24px",
                                         "<polygon points=\"100,0 200,100 0,100\"",
                                         "<polygon points=\"100,0 200,50 100,100 0,50\"",
                                         "border-left:3px double #ff0000",
                                         "border-right:1px dashed #000000",
                                         "border-bottom:1px dotted #000000",
                                         "height:0;border-top:2px dashed #0000ff"};
    QTest::newRow("rtf") << TExportFormat::RTF << QString()
                         << QStringList{"{\\sv 202}}{\\sp{\\sn txflTextFlow}{\\sv 2}}",
                                        "{\\sv 202}}{\\sp{\\sn txflTextFlow}{\\sv 1}}",
                                        "{\\sn shapeType}{\\sv 5}", "{\\sn shapeType}{\\sv 4}",
                                        "\\brdrl\\brdrdb", "\\brdrr\\brdrdash",
                                        "\\brdrb\\brdrdot", "{\\sn lineDashing}{\\sv 1}",
                                        // the turned text's line, drawn beside it
                                        "{\\sn shapeType}{\\sv 20}"};
    // Angles are in radians: 1.57079633 is π/2 and 4.71238898 is 3π/2. The translate pairs are
    // (100, 220) px, the bottom-left of the text turned up, and (224, 100) px, the top-right of
    // the text turned down. In the points, 2646 is 100 px as 26.46 mm in hundredths, 5292 is 200
    // px and 1323 is 50 px.
    QTest::newRow("odt") << TExportFormat::ODT << "content.xml"
                         << QStringList{"draw:transform=\"rotate(1.57079633) translate(2.6458cm "
                                        "5.8208cm)\"",
                                        "draw:transform=\"rotate(4.71238898) translate(5.9267cm "
                                        "2.6458cm)\"",
                                        "draw:points=\"2646,0 5292,2646 0,2646\"",
                                        "draw:points=\"2646,0 5292,1323 2646,2646 0,1323\"",
                                        "draw:stroke-dash=\"Dash1\"",
                                        "draw:stroke-dash=\"Dash2\""};
    QTest::newRow("odt dashes") << TExportFormat::ODT << "styles.xml"
                                << QStringList{"draw:name=\"Dash1\"", "draw:name=\"Dash2\""};
    QTest::newRow("xlsx") << TExportFormat::XLSX << "xl/styles.xml"
                          << QStringList{"textRotation=\"90\"", "textRotation=\"180\"",
                                         "<left style=\"double\"><color rgb=\"FFFF0000\"/>",
                                         "<right style=\"dashed\">", "<bottom style=\"dotted\">"};
    // A 1 px side is 0.75 pt at 96 dpi; the double left side is written 2.25 pt wide, matching the
    // 3px of the HTML row.
    QTest::newRow("ods") << TExportFormat::ODS << "content.xml"
                         << QStringList{"style:rotation-angle=\"90\"",
                                        "style:rotation-angle=\"270\"",
                                        "style:rotation-angle=\"180\"",
                                        "fo:border-left=\"2.25pt double #ff0000\"",
                                        "fo:border-right=\"0.75pt dashed #000000\"",
                                        "fo:border-bottom=\"0.75pt dotted #000000\""};
}

// Each format writes turned texts turned, triangles and diamonds by their corners where it
// can draw them, and each side of a frame with its own line.
void tst_Export::turnedTextsShapesAndSideLooksWritten()
{
    QFETCH(TExportFormat, format);
    QFETCH(QString, member);
    QFETCH(QStringList, written);
    const QString file = path(QStringLiteral("turned") + exportFilterInfo(format).extension);
    exportReport(turnedShapesAndSidesReport(), format, file);
    // Packages are checked in their member, which must also be well-formed XML; the other formats
    // are checked in their whole bytes.
    const QByteArray bytes = member.isEmpty() ? readBytes(file) : zipMember(file, member);
    if (!member.isEmpty())
        QVERIFY(wellFormed(bytes));
    for (const QString &expected : std::as_const(written))
        QVERIFY2(bytes.contains(expected.toUtf8()), qPrintable(expected));
}

void tst_Export::turnedTextsShapesAndSideLooksInLibreOffice_data()
{
    QTest::addColumn<TExportFormat>("format");
    QTest::newRow("odt") << TExportFormat::ODT;
    QTest::newRow("rtf") << TExportFormat::RTF;
    QTest::newRow("xlsx") << TExportFormat::XLSX;
    QTest::newRow("ods") << TExportFormat::ODS;
}

// LibreOffice draws the documents' turned texts running up and down inside their boxes, and
// keeps the sheets' dashed, dotted and double borders and turned cells.
void tst_Export::turnedTextsShapesAndSideLooksInLibreOffice()
{
    QFETCH(TExportFormat, format);
    const QString file = path(QStringLiteral("turned") + exportFilterInfo(format).extension);
    exportReport(turnedShapesAndSidesReport(), format, file);
    if (format == TExportFormat::XLSX || format == TExportFormat::ODS) {
        const bool xlsx = format == TExportFormat::XLSX;
        // Sheets are converted to their own kind, so LibreOffice reads the file and writes it
        // again; the rewritten styles must keep the rotations and border styles.
        const QString converted =
            convertWithLibreOffice(file, xlsx ? "xlsx" : "ods", m_dir->path());
        if (converted.isEmpty())
            QSKIP(noLibreOffice);
        const QByteArray read =
            zipMember(converted, xlsx ? QStringLiteral("xl/styles.xml") : QStringLiteral("content.xml"));
        const QList<QByteArray> kept =
            xlsx ? QList<QByteArray>{"textRotation=\"90\"", "textRotation=\"180\"",
                                     "style=\"double\"", "style=\"dashed\"", "style=\"dotted\""}
                 : QList<QByteArray>{"style:rotation-angle=\"90\"", "style:rotation-angle=\"270\"",
                                     " double #ff0000\"", " dashed #000000\"", " dotted #000000\""};
        for (const QByteArray &expected : kept)
            QVERIFY2(read.contains(expected), expected.constData());
        return;
    }
    const QString pdf = convertWithLibreOffice(file, QStringLiteral("pdf"), m_dir->path());
    if (pdf.isEmpty())
        QSKIP(noLibreOffice);
    QMap<QString, QRectF> drawn;
    for (const auto &[text, box] : pdfWordBoxes(pdf))
        drawn.insert(text, box);
    // Each turned word must be drawn tall and narrow, more than twice as high as wide, within its
    // box with 3 px to spare.
    const std::pair<const char *, QRectF> turned[] = {{"Upward", QRectF(100, 100, 24, 120)},
                                                      {"Downward", QRectF(200, 100, 24, 140)}};
    for (const auto &[text, box] : turned) {
        const QRectF at = drawn.value(QLatin1String(text));
        QVERIFY2(at.height() > 2 * at.width() && box.adjusted(-3, -3, 3, 3).contains(at),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(QLatin1String(text))
                                .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
    }
}

CORVINA_TEST(tst_Export)
#include "tst_export.moc"

#include "report/ReportFile.h"

#include "formats/CodePage.h"
#include "platform/Error.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "report/LittleEndian.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtEndian>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace report {

namespace {

// Far beyond any template a designer writes; past them a file is damaged or hostile, and the
// renderer and designer can rely on every value they get being sane.
constexpr int maxDepth = 64;
constexpr qsizetype maxElements = 100000;
constexpr double maxPixels = 100000;
constexpr int maxFontHeight = 10000;
// A page's paper number is a Windows paper number, which a short holds.
constexpr int maxPaperNumber = 32767;
constexpr qsizetype maxFileSize = qsizetype(256) * 1024 * 1024;
// Values quoted in messages are cut here: a damaged picture can be megabytes long.
constexpr qsizetype shownValueLength = 40;

// ---- Element classes -------------------------------------------------------------------------

template <typename Kind> struct ElementClass {
    Kind kind;
    const char *name;
};

constexpr ElementClass<TBandKind> bandClasses[] = {
    {TBandKind::ReportTitle, "TfrxReportTitle"},
    {TBandKind::PageHeader, "TfrxPageHeader"},
    {TBandKind::Header, "TfrxHeader"},
    {TBandKind::MasterData, "TfrxMasterData"},
    {TBandKind::Footer, "TfrxFooter"},
    {TBandKind::GroupHeader, "TfrxGroupHeader"},
    {TBandKind::GroupFooter, "TfrxGroupFooter"},
    {TBandKind::ReportSummary, "TfrxReportSummary"},
    {TBandKind::PageFooter, "TfrxPageFooter"},
    {TBandKind::Child, "TfrxChild"},
};

// Bands of no kind of their own (the renderer places some by class name); besides these,
// every "...Data" class (detail data, ...).
constexpr const char *otherBandClasses[] = {
    "TfrxColumnHeader", "TfrxColumnFooter", "TfrxOverlay", "TfrxNullBand",
    "TfrxDataBand4",    "TfrxDataBand5",    "TfrxDataBand6",
};

constexpr ElementClass<TObjectKind> objectClasses[] = {
    {TObjectKind::Memo, "TfrxMemoView"},   {TObjectKind::SysMemo, "TfrxSysMemoView"},
    {TObjectKind::Line, "TfrxLineView"},   {TObjectKind::Shape, "TfrxShapeView"},
    {TObjectKind::Picture, "TfrxPictureView"},
    // The dot-matrix page's own classes.
    {TObjectKind::Memo, "TfrxDMPMemoView"},    {TObjectKind::Line, "TfrxDMPLineView"},
};

template <typename Kind, std::size_t N>
std::optional<Kind> kindNamed(const ElementClass<Kind> (&classes)[N], const QString &element)
{
    for (const ElementClass<Kind> &each : classes)
        if (element == QLatin1String(each.name))
            return each.kind;
    return std::nullopt;
}

// The class an element of this kind is written as: its own while that is of the kind (the
// dot-matrix classes), else the kind's first; kinds without one keep their own.
template <typename Kind, std::size_t N>
QString elementName(const ElementClass<Kind> (&classes)[N], Kind kind, const QString &className)
{
    if (kindNamed(classes, className) == kind)
        return className;
    for (const ElementClass<Kind> &each : classes)
        if (each.kind == kind)
            return QLatin1String(each.name);
    return className;
}

std::optional<TBandKind> bandKindOf(const QString &element)
{
    if (const std::optional<TBandKind> kind = kindNamed(bandClasses, element))
        return kind;
    for (const char *name : otherBandClasses)
        if (element == QLatin1String(name))
            return TBandKind::Unknown;
    if (element.startsWith(QLatin1String("Tfrx")) && element.endsWith(QLatin1String("Data")))
        return TBandKind::Unknown;
    return std::nullopt;
}

// ---- Value codecs ----------------------------------------------------------------------------
// Each typed field is read by parse (nothing: the text is no such value), checked by problem
// (a non-empty text says what is wrong) and written by format (nothing: leave the attribute
// out). A canonical codec always rewrites its attribute, so that written files use one form.
// A required field is written even with its default value: the class library's readers fill in
// their own defaults, and for names, positions and paper those are not ours.

struct TextCodec {
    using Value = QString;
    static constexpr bool canonical = false;
    bool required = false;
    static QString invalid() { return QString(); }
    std::optional<QString> parse(const QString &text) const { return text; }
    QString problem(const QString &) const { return QString(); }
    std::optional<QString> format(const QString &value) const { return value; }
};

// Memo lines are separated by CR LF in the file and by "\n" in the model.
struct MemoTextCodec : TextCodec {
    std::optional<QString> parse(const QString &text) const
    {
        QString lines = text;
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return lines;
    }
    std::optional<QString> format(const QString &value) const
    {
        QString text = value;
        return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
};

struct DecimalCodec {
    using Value = double;
    static constexpr bool canonical = true;
    double minimum, maximum;
    const char *unit;
    bool required = false;

    static QString invalid() { return QStringLiteral("is not a number"); }
    // Templates written with a decimal comma are as common as those with a point.
    std::optional<double> parse(const QString &text) const
    {
        bool ok = false;
        const double value =
            QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }
    QString problem(double value) const
    {
        if (!std::isfinite(value))
            return QStringLiteral("is not a finite number");
        if (value < minimum || value > maximum)
            return QStringLiteral("is outside %1 to %2 %3")
                .arg(minimum)
                .arg(maximum)
                .arg(QLatin1String(unit));
        return QString();
    }
    std::optional<QString> format(double value) const
    {
        return value == 0 ? QStringLiteral("0")
                          : QString::number(value, 'f', QLocale::FloatingPointShortest);
    }
};

struct IntegerCodec {
    using Value = int;
    static constexpr bool canonical = false;
    int minimum, maximum;
    bool required = false;

    static QString invalid() { return QStringLiteral("is not a whole number"); }
    std::optional<int> parse(const QString &text) const
    {
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }
    QString problem(int value) const
    {
        if (value < minimum || value > maximum)
            return QStringLiteral("is outside %1 to %2").arg(minimum).arg(maximum);
        return QString();
    }
    std::optional<QString> format(int value) const { return QString::number(value); }
};

struct BooleanCodec {
    using Value = bool;
    static constexpr bool canonical = false;
    static constexpr bool required = false;

    static QString invalid() { return QStringLiteral("is neither True nor False"); }
    std::optional<bool> parse(const QString &text) const
    {
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return std::nullopt;
    }
    QString problem(bool) const { return QString(); }
    std::optional<QString> format(bool value) const
    {
        return value ? QStringLiteral("True") : QStringLiteral("False");
    }
};

// Enumerations by their value names. The first name is the default; a name this program does
// not know reads as the default and stays in the file as it was written.
template <typename E, std::size_t N> struct EnumCodec {
    using Value = E;
    static constexpr bool canonical = false;
    static constexpr bool required = false;
    std::array<std::pair<const char *, E>, N> names;

    static QString invalid() { return QString(); }
    std::optional<E> parse(const QString &text) const
    {
        for (const auto &[name, value] : names)
            if (text == QLatin1String(name))
                return value;
        return names[0].second;
    }
    QString problem(E) const { return QString(); }
    std::optional<QString> format(E value) const
    {
        for (const auto &[name, named] : names)
            if (named == value)
                return QString(QLatin1String(name));
        return QString(QLatin1String(names[0].first));
    }
};

// StretchMode: every mode but smDontStretch lets the memo grow with its text.
struct StretchCodec {
    using Value = bool;
    static constexpr bool canonical = false;
    static constexpr bool required = false;

    static QString invalid() { return QString(); }
    std::optional<bool> parse(const QString &text) const
    {
        return text != QLatin1String("smDontStretch");
    }
    QString problem(bool) const { return QString(); }
    std::optional<QString> format(bool value) const
    {
        return value ? QStringLiteral("smActualHeight") : QStringLiteral("smDontStretch");
    }
};

struct ColorName {
    const char *name;
    TColorValue value;
};

constexpr TColorValue systemColor(int index)
{
    return TColorValue(0xFF000000u | unsigned(index));
}

// The class library's colour names, as its streaming writes them in place of the numbers.
constexpr ColorName colorNames[] = {
    {"clBlack", 0x000000},       {"clMaroon", 0x000080},      {"clGreen", 0x008000},
    {"clOlive", 0x008080},       {"clNavy", 0x800000},        {"clPurple", 0x800080},
    {"clTeal", 0x808000},        {"clGray", 0x808080},        {"clDkGray", 0x808080},
    {"clSilver", 0xC0C0C0},      {"clLtGray", 0xC0C0C0},      {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},        {"clYellow", 0x00FFFF},      {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},     {"clAqua", 0xFFFF00},        {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},  {"clSkyBlue", 0xF0CAA6},     {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},     {"clNone", clNone},          {"clDefault", 0x20000000},
    {"clScrollBar", systemColor(0)},        {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)},    {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)},             {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},      {"clMenuText", systemColor(7)},
    {"clWindowText", systemColor(8)},       {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)},    {"clInactiveBorder", systemColor(11)},
    {"clAppWorkSpace", systemColor(12)},    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},   {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)},       {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)},         {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)},    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},         {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)},          {"clHotLight", systemColor(26)},
    {"clGradientActiveCaption", systemColor(27)},
    {"clGradientInactiveCaption", systemColor(28)},
    {"clMenuHighlight", systemColor(29)},   {"clMenuBar", systemColor(30)},
};

// Decimal numbers, "$" hexadecimal or colour names; written as decimal numbers.
struct ColorCodec {
    using Value = TColorValue;
    static constexpr bool canonical = false;
    static constexpr bool required = false;

    static QString invalid() { return QStringLiteral("is not a colour"); }
    std::optional<TColorValue> parse(const QString &text) const
    {
        for (const ColorName &color : colorNames)
            if (text.compare(QLatin1String(color.name), Qt::CaseInsensitive) == 0)
                return color.value;
        bool ok = false;
        const TColorValue value = text.startsWith(QLatin1Char('$'))
                                      ? TColorValue(text.mid(1).toUInt(&ok, 16))
                                      : text.toInt(&ok);
        return ok ? std::optional<TColorValue>(value) : std::nullopt;
    }
    QString problem(TColorValue) const { return QString(); }
    std::optional<QString> format(TColorValue value) const { return QString::number(value); }
};

bool startsWithPicture(QByteArrayView data)
{
    return data.startsWith("\x89PNG") || data.startsWith("\xFF\xD8\xFF") || data.startsWith("BM")
        || data.startsWith("GIF8");
}

// Picture.PropData: hexadecimal bytes, the picture's class name (a length byte and the name),
// then the picture's file; bitmaps and JPEG images put the file's length before it.
struct PictureCodec {
    using Value = QByteArray;
    static constexpr bool canonical = false;
    static constexpr bool required = false;

    static QString invalid() { return QStringLiteral("is not picture data"); }
    std::optional<QByteArray> parse(const QString &text) const
    {
        if (text.size() % 2 != 0)
            return std::nullopt;
        for (const QChar c : text)
            if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
                return std::nullopt;
        const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
        if (bytes.isEmpty())
            return QByteArray();
        const qsizetype nameLength = quint8(bytes[0]);
        if (nameLength == 0 || 1 + nameLength > bytes.size())
            return std::nullopt;
        const QByteArray data = bytes.sliced(1 + nameLength);
        if (data.size() >= 4) {
            const qsizetype length = qFromLittleEndian<quint32>(data.constData());
            const QByteArray file = data.sliced(4);
            // A length may begin with "BM" by chance, so a length that fits exactly wins.
            const bool lengthFirst = length == file.size() || !startsWithPicture(data);
            if (length <= file.size() && startsWithPicture(file) && lengthFirst)
                return file.first(length);
        }
        return data;
    }
    QString problem(const QByteArray &) const { return QString(); }
    std::optional<QString> format(const QByteArray &picture) const
    {
        if (picture.isEmpty())
            return std::nullopt;
        QByteArray file = picture;
        QByteArray className;
        bool sized = false;
        if (file.startsWith("\xFF\xD8\xFF")) {
            className = "TJPEGImage";
            sized = true;
        } else if (file.startsWith("BM")) {
            className = "TBitmap";
            sized = true;
        } else if (file.startsWith("GIF8")) {
            className = "TGIFImage";
        } else {
            // Other formats are stored as PNG, which every reader of templates knows.
            className = "TPngImage";
            if (!file.startsWith("\x89PNG")) {
                const QImage image = QImage::fromData(picture);
                if (image.isNull())
                    throw platform::Error(
                        QStringLiteral("A picture of the report is in no known image format"));
                file.clear();
                QBuffer buffer(&file);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
            }
        }
        QByteArray bytes;
        bytes.append(char(className.size())).append(className);
        if (sized)
            put32(bytes, quint32(file.size()));
        bytes.append(file);
        return QString::fromLatin1(bytes.toHex().toUpper());
    }
};

constexpr TextCodec textCodec;
constexpr TextCodec nameCodec{true};
constexpr MemoTextCodec memoTextCodec;
constexpr DecimalCodec positionCodec{-maxPixels, maxPixels, "pixels", true};
constexpr DecimalCodec bandSizeCodec{0, maxPixels, "pixels", true};
constexpr DecimalCodec lineWidthCodec{0, maxPixels, "pixels"};
constexpr DecimalCodec paperCodec{1, maxPaperMillimetres, "mm", true};
constexpr DecimalCodec marginCodec{0, maxPaperMillimetres, "mm", true};
constexpr IntegerCodec fontHeightCodec{-maxFontHeight, maxFontHeight};
constexpr IntegerCodec bitsCodec{0, 15};
constexpr IntegerCodec charsetCodec{0, 255};
// Not required: a paper number added to a page of its own size would resize it elsewhere.
constexpr IntegerCodec paperSizeCodec{0, maxPaperNumber};
constexpr BooleanCodec booleanCodec;
constexpr ColorCodec colorCodec;
constexpr StretchCodec stretchCodec;
constexpr PictureCodec pictureCodec;
constexpr EnumCodec<bool, 2> orientationCodec{{{{"poPortrait", false}, {"poLandscape", true}}}};
constexpr EnumCodec<THAlign, 4> hAlignCodec{{{{"haLeft", THAlign::haLeft},
                                              {"haRight", THAlign::haRight},
                                              {"haCenter", THAlign::haCenter},
                                              {"haBlock", THAlign::haBlock}}}};
constexpr EnumCodec<TVAlign, 3> vAlignCodec{{{{"vaTop", TVAlign::vaTop},
                                              {"vaBottom", TVAlign::vaBottom},
                                              {"vaCenter", TVAlign::vaCenter}}}};
constexpr EnumCodec<TShapeKind, 7> shapeCodec{{{{"skRectangle", TShapeKind::skRectangle},
                                                {"skRoundRectangle", TShapeKind::skRoundRectangle},
                                                {"skEllipse", TShapeKind::skEllipse},
                                                {"skTriangle", TShapeKind::skTriangle},
                                                {"skDiamond", TShapeKind::skDiamond},
                                                {"skDiagonal1", TShapeKind::skDiagonal1},
                                                {"skDiagonal2", TShapeKind::skDiagonal2}}}};

constexpr EnumCodec<TFrameStyle, 7> frameStyleCodec{{{{"fsSolid", fsSolid},
                                                      {"fsDash", fsDash},
                                                      {"fsDot", fsDot},
                                                      {"fsDashDot", fsDashDot},
                                                      {"fsDashDotDot", fsDashDotDot},
                                                      {"fsDouble", fsDouble},
                                                      {"fsAltDot", fsAltDot}}}};

// ---- The typed fields of each element --------------------------------------------------------
// One list per element, walked by the reader and by the writer alike: visit(attribute, codec,
// where the value lives, and optionally an older attribute read when the first is absent).

#define CORVINA_FIELD(member) [](auto &element) -> auto & { return element.member; }

template <typename Visit> void geometryFields(Visit &visit, const DecimalCodec &sizeCodec)
{
    visit(QStringLiteral("Left"), positionCodec, CORVINA_FIELD(left));
    visit(QStringLiteral("Top"), positionCodec, CORVINA_FIELD(top));
    visit(QStringLiteral("Width"), sizeCodec, CORVINA_FIELD(width));
    visit(QStringLiteral("Height"), sizeCodec, CORVINA_FIELD(height));
}

template <typename Visit> void fontFields(Visit &visit)
{
    visit(QStringLiteral("Font.Name"), textCodec, CORVINA_FIELD(font.name));
    visit(QStringLiteral("Font.Height"), fontHeightCodec, CORVINA_FIELD(font.height));
    visit(QStringLiteral("Font.Style"), bitsCodec, CORVINA_FIELD(font.style));
    visit(QStringLiteral("Font.Color"), colorCodec, CORVINA_FIELD(font.color));
    visit(QStringLiteral("Font.Charset"), charsetCodec, CORVINA_FIELD(font.charset));
}

template <typename Visit> void frameFields(Visit &visit)
{
    visit(QStringLiteral("Frame.Typ"), bitsCodec, CORVINA_FIELD(frame.typ));
    visit(QStringLiteral("Frame.Width"), lineWidthCodec, CORVINA_FIELD(frame.width));
    visit(QStringLiteral("Frame.Color"), colorCodec, CORVINA_FIELD(frame.color));
    visit(QStringLiteral("Frame.Style"), frameStyleCodec, CORVINA_FIELD(frame.style));
    visit(QStringLiteral("Frame.DropShadow"), booleanCodec, CORVINA_FIELD(frame.dropShadow));
    visit(QStringLiteral("Frame.ShadowWidth"), lineWidthCodec, CORVINA_FIELD(frame.shadowWidth));
    visit(QStringLiteral("Frame.ShadowColor"), colorCodec, CORVINA_FIELD(frame.shadowColor));
#define CORVINA_FRAME_LINE(side, member)                                                          \
    visit(QStringLiteral("Frame." side ".Color"), colorCodec, CORVINA_FIELD(frame.member.color)); \
    visit(QStringLiteral("Frame." side ".Style"), frameStyleCodec,                                \
          CORVINA_FIELD(frame.member.style));                                                     \
    visit(QStringLiteral("Frame." side ".Width"), lineWidthCodec, CORVINA_FIELD(frame.member.width))
    CORVINA_FRAME_LINE("LeftLine", leftLine);
    CORVINA_FRAME_LINE("TopLine", topLine);
    CORVINA_FRAME_LINE("RightLine", rightLine);
    CORVINA_FRAME_LINE("BottomLine", bottomLine);
#undef CORVINA_FRAME_LINE
}

template <typename Visit> void pageFields(Visit &&visit)
{
    visit(QStringLiteral("Name"), nameCodec, CORVINA_FIELD(name));
    visit(QStringLiteral("PaperWidth"), paperCodec, CORVINA_FIELD(paperWidth));
    visit(QStringLiteral("PaperHeight"), paperCodec, CORVINA_FIELD(paperHeight));
    visit(QStringLiteral("PaperSize"), paperSizeCodec, CORVINA_FIELD(paperSize));
    visit(QStringLiteral("Orientation"), orientationCodec, CORVINA_FIELD(landscape));
    visit(QStringLiteral("LeftMargin"), marginCodec, CORVINA_FIELD(leftMargin));
    visit(QStringLiteral("RightMargin"), marginCodec, CORVINA_FIELD(rightMargin));
    visit(QStringLiteral("TopMargin"), marginCodec, CORVINA_FIELD(topMargin));
    visit(QStringLiteral("BottomMargin"), marginCodec, CORVINA_FIELD(bottomMargin));
    frameFields(visit);
}

template <typename Visit> void bandFields(Visit &&visit)
{
    visit(QStringLiteral("Name"), nameCodec, CORVINA_FIELD(name));
    geometryFields(visit, bandSizeCodec);
    visit(QStringLiteral("DataSetName"), textCodec, CORVINA_FIELD(dataSetName),
          QStringLiteral("DataSet"));
    visit(QStringLiteral("Condition"), textCodec, CORVINA_FIELD(condition));
    visit(QStringLiteral("Child"), textCodec, CORVINA_FIELD(childName));
    fontFields(visit);
    visit(QStringLiteral("StartNewPage"), booleanCodec, CORVINA_FIELD(startNewPage));
    visit(QStringLiteral("Stretched"), booleanCodec, CORVINA_FIELD(stretched));
    visit(QStringLiteral("KeepTogether"), booleanCodec, CORVINA_FIELD(keepTogether));
    visit(QStringLiteral("Visible"), booleanCodec, CORVINA_FIELD(visible));
}

// Lines may run up or to the left, so an object's width and height may be negative.
template <typename Visit> void objectFields(Visit &&visit)
{
    visit(QStringLiteral("Name"), nameCodec, CORVINA_FIELD(name));
    geometryFields(visit, positionCodec);
    // Templates of older versions hold a memo's text in Memo.Text.
    visit(QStringLiteral("Text"), memoTextCodec, CORVINA_FIELD(text), QStringLiteral("Memo.Text"));
    fontFields(visit);
    visit(QStringLiteral("HAlign"), hAlignCodec, CORVINA_FIELD(hAlign));
    visit(QStringLiteral("VAlign"), vAlignCodec, CORVINA_FIELD(vAlign));
    frameFields(visit);
    visit(QStringLiteral("Color"), colorCodec, CORVINA_FIELD(fillColor));
    visit(QStringLiteral("DisplayFormat.FormatStr"), textCodec, CORVINA_FIELD(displayFormat));
    visit(QStringLiteral("WordWrap"), booleanCodec, CORVINA_FIELD(wordWrap));
    visit(QStringLiteral("StretchMode"), stretchCodec, CORVINA_FIELD(stretch));
    visit(QStringLiteral("DataSetName"), textCodec, CORVINA_FIELD(dataSetName),
          QStringLiteral("DataSet"));
    visit(QStringLiteral("DataField"), textCodec, CORVINA_FIELD(dataField));
    visit(QStringLiteral("Shape"), shapeCodec, CORVINA_FIELD(shape));
    visit(QStringLiteral("Picture.PropData"), pictureCodec, CORVINA_FIELD(picture));
    visit(QStringLiteral("Visible"), booleanCodec, CORVINA_FIELD(visible));
}

#undef CORVINA_FIELD

QString shown(const QString &value)
{
    if (value.size() <= shownValueLength)
        return value;
    return value.first(shownValueLength) + QStringLiteral("...");
}

// ---- Reading ---------------------------------------------------------------------------------

// The length of the valid UTF-8 sequence at `at`, 0 when the bytes there are none.
qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint8(bytes[i]); };
    const quint8 lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    quint8 low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

// Reads UTF-8 with bytes of the user's code page among it, one by one, so that one of them no
// longer costs the whole template; onCodePageByte(at) hears of each such byte.
template <typename OnCodePageByte>
QString decodeMixedUtf8(QByteArrayView body, int &codePage, OnCodePageByte onCodePageByte)
{
    QByteArray utf8;
    utf8.reserve(body.size());
    for (qsizetype at = 0; at < body.size();) {
        if (const qsizetype length = utf8SequenceLength(body, at)) {
            utf8.append(body.data() + at, length);
            at += length;
            continue;
        }
        onCodePageByte(at);
        if (codePage == 0)
            codePage = platform::userAnsiCodePage();
        utf8 += formats::decodeWindowsCodePage(QByteArray(1, body[at]), codePage).toUtf8();
        ++at;
    }
    return QString::fromUtf8(utf8);
}

// The attribute value, with its quotes, that holds the byte at `at`: [start, end) of `body`;
// nothing when the byte stands elsewhere (text, comments, a damaged tag). Bytes from `floor`
// down were looked at before and hold no opening quote of a value around `at`.
std::optional<std::pair<qsizetype, qsizetype>> quotedValueAround(QByteArrayView body,
                                                                qsizetype at, qsizetype floor)
{
    for (qsizetype i = at - 1; i > floor; --i) {
        const char c = body[i];
        if (c == '<' || c == '>')
            return std::nullopt;
        if (c != '"' && c != '\'')
            continue;
        qsizetype before = i - 1;
        while (before >= 0 && (body[before] == ' ' || body[before] == '\t'
                               || body[before] == '\r' || body[before] == '\n'))
            --before;
        if (before < 0 || body[before] != '=')
            return std::nullopt;
        const qsizetype close = body.indexOf(c, at + 1);
        if (close < 0)
            return std::nullopt;
        return std::pair(i, close + 1);
    }
    return std::nullopt;
}

// The value an attribute written as `quoted` (with its quotes) has once read.
std::optional<QString> attributeValueOf(const QString &quoted)
{
    QXmlStreamReader xml(QStringLiteral("<a v=") + quoted + QStringLiteral("/>"));
    if (!xml.readNextStartElement() || xml.attributes().size() != 1)
        return std::nullopt;
    return xml.attributes().first().value().toString();
}

struct DecodedTemplate {
    QString text;
    QByteArray body; // the bytes of the text, without a byte-order mark
    // Read as UTF-8 (code-page bytes among it or not): what is kept as bytes is written back
    // unchanged.
    bool utf8 = false;
    QHash<QString, QByteArray> codePageValues;
};

// The template's text. Designers declare UTF-8 but often write printer names, authors and ini
// paths in the code page of the machine; such bytes are read in the user's code page, and the
// attribute values holding them are remembered as bytes. A file that declares a Windows code
// page is read in it.
DecodedTemplate decodeTemplate(const QByteArray &bytes)
{
    DecodedTemplate result;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        result.text = decoder.decode(QByteArrayView(bytes).sliced(2));
        return result;
    }
    result.body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    const QByteArray &body = result.body;
    static const QRegularExpression declared(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["'](?:windows-|cp)(125[12])["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(body.first(
        std::min<qsizetype>(body.size(), 200))));
    if (match.hasMatch()) {
        result.text = formats::decodeWindowsCodePage(body, match.captured(1).toInt());
        return result;
    }
    result.utf8 = true;
    int codePage = 0;
    std::vector<std::pair<qsizetype, qsizetype>> values;
    qsizetype floor = -1; // where the last code-page byte's search stopped
    result.text = decodeMixedUtf8(body, codePage, [&](qsizetype at) {
        if (!values.empty() && at < values.back().second)
            return; // within the value found last
        const auto value = quotedValueAround(body, at, floor);
        if (value)
            values.push_back(*value);
        floor = value ? value->second - 1 : at;
    });
    for (const auto &[start, end] : values) {
        const QByteArrayView quoted = QByteArrayView(body).sliced(start, end - start);
        const std::optional<QString> value =
            attributeValueOf(decodeMixedUtf8(quoted, codePage, [](qsizetype) {}));
        if (value)
            result.codePageValues.insert(*value, quoted.toByteArray());
    }
    return result;
}

class TemplateReader {
public:
    // Text given as a string: its encoding declaration is not read again.
    TemplateReader(DecodedTemplate decoded, const QString &sourceName)
        : m_decoded(std::move(decoded)), m_xml(m_decoded.text), m_source(sourceName)
    {
        m_xml.setNamespaceProcessing(false);
    }

    TReportTemplate read();

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw platform::Error(QStringLiteral("%1 is damaged at line %2, column %3: %4")
                                  .arg(m_source)
                                  .arg(m_xml.lineNumber())
                                  .arg(m_xml.columnNumber())
                                  .arg(what));
    }
    [[noreturn]] void failXml() const
    {
        throw platform::Error(QStringLiteral("%1 is not well-formed XML at line %2, column %3: %4")
                                  .arg(m_source)
                                  .arg(m_xml.lineNumber())
                                  .arg(m_xml.columnNumber())
                                  .arg(m_xml.errorString()));
    }

    // The start element the reader stands on: counted, its depth checked, its attributes in
    // file order. Its content must then be read with readContent().
    TAttributes enter();
    // Reads up to the current element's end; onChild reads each child element whole.
    template <typename OnChild> void readContent(OnChild onChild, QString *text = nullptr);
    template <typename Element, typename Fields> void readFields(Element &element, Fields fields);

    // The bytes of a file read as UTF-8 from the text's character `end` on.
    QByteArray trailingBytes(qsizetype end) const;

    TXmlNode readNode();
    TReportPage readPage();
    TReportBand readBand(TBandKind kind);
    TReportObject readObject(TObjectKind kind);

    DecodedTemplate m_decoded;
    QXmlStreamReader m_xml;
    QString m_source;
    int m_depth = 0;
    qsizetype m_elements = 0;
};

TAttributes TemplateReader::enter()
{
    if (++m_elements > maxElements)
        fail(QStringLiteral("it holds more than %1 objects").arg(maxElements));
    if (++m_depth > maxDepth)
        fail(QStringLiteral("elements nest deeper than %1 levels").arg(maxDepth));
    const QXmlStreamAttributes attributes = m_xml.attributes();
    TAttributes result;
    result.reserve(attributes.size());
    for (const QXmlStreamAttribute &attribute : attributes)
        result.append({attribute.qualifiedName().toString(), attribute.value().toString()});
    return result;
}

template <typename OnChild> void TemplateReader::readContent(OnChild onChild, QString *text)
{
    for (;;) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            onChild(m_xml.qualifiedName().toString());
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            if (text)
                *text = text->trimmed();
            return;
        case QXmlStreamReader::Characters:
            if (text && !m_xml.isWhitespace())
                text->append(m_xml.text());
            break;
        case QXmlStreamReader::Invalid:
            failXml();
        default:
            break;
        }
    }
}

template <typename Element, typename Fields>
void TemplateReader::readFields(Element &element, Fields fields)
{
    const auto described = [&] {
        const QString name = attributeValue(element.attributes, QStringLiteral("Name"));
        const QString className = m_xml.qualifiedName().toString();
        return name.isEmpty() ? className
                              : QStringLiteral("%1 \"%2\"").arg(className, shown(name));
    };
    fields([&](const QString &attribute, const auto &codec, auto access,
               const QString &fallback = QString()) {
        qsizetype at = attributeIndex(element.attributes, attribute);
        if (at < 0 && !fallback.isEmpty())
            at = attributeIndex(element.attributes, fallback);
        if (at < 0)
            return;
        const QString &text = element.attributes[at].second;
        const auto value = codec.parse(text);
        const QString problem = value ? codec.problem(*value) : codec.invalid();
        if (!problem.isEmpty())
            fail(QStringLiteral("%1, attribute %2: \"%3\" %4")
                     .arg(described(), element.attributes[at].first, shown(text), problem));
        access(element) = *value;
    });
}

TReportTemplate TemplateReader::read()
{
    if (!m_xml.readNextStartElement()) {
        if (m_xml.hasError())
            failXml();
        fail(QStringLiteral("it holds no element"));
    }
    if (m_xml.qualifiedName() != QLatin1String("TfrxReport"))
        throw platform::Error(
            QStringLiteral("%1 is not a report template: its root element is \"%2\", not "
                           "\"TfrxReport\"")
                .arg(m_source, shown(m_xml.qualifiedName().toString())));
    TReportTemplate report;
    report.attributes = enter();
    readContent([&](const QString &element) {
        if (element == QLatin1String("TfrxReportPage") || element == QLatin1String("TfrxDMPPage")) {
            report.pages.append(readPage());
            report.childOrder.append('p');
        } else {
            report.otherPages.append(readNode());
            report.childOrder.append('d');
        }
    });
    // Designers append their own settings after the root; they are not ours to read.
    const QString &text = m_decoded.text;
    const qsizetype end = std::min<qsizetype>(m_xml.characterOffset(), text.size());
    if (!QStringView(text).sliced(end).trimmed().isEmpty())
        report.trailing = m_decoded.utf8 ? trailingBytes(end) : text.sliced(end).toUtf8();
    report.codePageValues = std::move(m_decoded.codePageValues);
    return report;
}

QByteArray TemplateReader::trailingBytes(qsizetype end) const
{
    // Every ASCII character of the text is one ASCII byte of the file and every other
    // character comes from other bytes, so the text before `end` ends after as many ASCII
    // bytes as it holds ASCII characters (its last one, the root's '>', is one).
    qsizetype ascii = 0;
    for (const QChar c : QStringView(m_decoded.text).first(end))
        ascii += c.unicode() < 0x80;
    const QByteArray &body = m_decoded.body;
    qsizetype at = 0;
    for (; at < body.size() && ascii > 0; ++at)
        ascii -= quint8(body[at]) < 0x80;
    return body.sliced(at);
}

TXmlNode TemplateReader::readNode()
{
    TXmlNode node;
    node.name = m_xml.qualifiedName().toString();
    node.attributes = enter();
    readContent([&](const QString &) { node.children.append(readNode()); }, &node.text);
    return node;
}

TReportPage TemplateReader::readPage()
{
    TReportPage page;
    page.className = m_xml.qualifiedName().toString();
    page.attributes = enter();
    readFields(page, [](auto &&visit) { pageFields(visit); });
    const auto noRoom = [&](const char *attributes, double first, double second,
                            const char *extent, double paper) {
        fail(QStringLiteral("TfrxReportPage \"%1\", attributes %2: margins of %3 and %4 mm "
                            "leave no printable area on paper %5 mm %6")
                 .arg(shown(page.name), QLatin1String(attributes))
                 .arg(first)
                 .arg(second)
                 .arg(paper)
                 .arg(QLatin1String(extent)));
    };
    if (page.leftMargin + page.rightMargin >= page.paperWidth)
        noRoom("LeftMargin and RightMargin", page.leftMargin, page.rightMargin, "wide",
               page.paperWidth);
    if (page.topMargin + page.bottomMargin >= page.paperHeight)
        noRoom("TopMargin and BottomMargin", page.topMargin, page.bottomMargin, "high",
               page.paperHeight);
    readContent([&](const QString &element) {
        if (const std::optional<TBandKind> kind = bandKindOf(element))
            page.bands.append(readBand(*kind));
        else if (const std::optional<TObjectKind> kind = kindNamed(objectClasses, element))
            page.objects.append(readObject(*kind));
        else if (element.startsWith(QLatin1String("Tfrx")) && element.endsWith(QLatin1String("View")))
            page.objects.append(readObject(TObjectKind::Unknown));
        else
            page.children.append(readNode());
    });
    return page;
}

TReportBand TemplateReader::readBand(TBandKind kind)
{
    TReportBand band;
    band.kind = kind;
    band.className = m_xml.qualifiedName().toString();
    band.attributes = enter();
    readFields(band, [](auto &&visit) { bandFields(visit); });
    readContent([&](const QString &element) {
        const TObjectKind kind = kindNamed(objectClasses, element).value_or(TObjectKind::Unknown);
        band.objects.append(readObject(kind));
    });
    return band;
}

TReportObject TemplateReader::readObject(TObjectKind kind)
{
    TReportObject object;
    object.kind = kind;
    object.className = m_xml.qualifiedName().toString();
    object.attributes = enter();
    readFields(object, [](auto &&visit) { objectFields(visit); });
    readContent([&](const QString &) { object.children.append(readNode()); });
    return object;
}

// ---- Writing ---------------------------------------------------------------------------------

// Markup characters, quotes and line breaks go as numeric character references, as band-report
// designers write them; characters XML 1.0 cannot hold at all are left out, since they would
// make the whole file unreadable.
void appendEscaped(QString &out, const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        switch (c) {
        case '&': out += QLatin1String("&#38;"); continue;
        case '<': out += QLatin1String("&#60;"); continue;
        case '>': out += QLatin1String("&#62;"); continue;
        case '"': out += QLatin1String("&#34;"); continue;
        case '\t': out += QLatin1String("&#9;"); continue;
        case '\n': out += QLatin1String("&#10;"); continue;
        case '\r': out += QLatin1String("&#13;"); continue;
        default: break;
        }
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            continue;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
                out += value[i];
                out += value[++i];
            }
            continue;
        }
        if (!QChar::isLowSurrogate(c))
            out += value[i];
    }
}

// The element's attributes with the typed fields' current values put in: an unchanged value
// keeps its text (colour names, enumeration names this program does not know), a changed one
// replaces it, a new one is appended when it differs from the default or is required.
template <typename Element, typename Fields>
TAttributes attributesToWrite(const Element &element, Fields fields)
{
    TAttributes attributes = element.attributes;
    const Element defaults{};
    fields([&](const QString &attribute, const auto &codec, auto access,
               const QString &fallback = QString()) {
        const auto &value = access(element);
        const qsizetype own = attributeIndex(attributes, attribute);
        const qsizetype older = fallback.isEmpty() ? -1 : attributeIndex(attributes, fallback);
        const qsizetype current = own >= 0 ? own : older;
        if (current < 0 && !codec.required && value == access(defaults))
            return;
        if (current >= 0 && !codec.canonical) {
            const auto old = codec.parse(attributes[current].second);
            if (old && *old == value)
                return;
        }
        const std::optional<QString> text = codec.format(value);
        const auto put = [&](const QString &name) {
            if (text)
                setAttributeValue(attributes, name, *text);
            else if (const qsizetype at = attributeIndex(attributes, name); at >= 0)
                attributes.removeAt(at);
        };
        put(attribute);
        // A reader that goes by the older attribute must not find the old value there.
        if (older >= 0)
            put(fallback);
    });
    return attributes;
}

class TemplateWriter {
public:
    QByteArray write(const TReportTemplate &report);

private:
    // Writes the element; writeChildren, when there are any, writes its children one level in.
    template <typename WriteChildren>
    void writeElement(const QString &name, const TAttributes &attributes, const QString &text,
                      bool hasChildren, WriteChildren writeChildren);
    void writeNode(const TXmlNode &node);
    void writePage(const TReportPage &page);
    void writeBand(const TReportBand &band);
    void writeObject(const TReportObject &object);

    // Moves what is written so far to m_bytes, before bytes that go as they are.
    void flush();

    QString m_out;
    QByteArray m_bytes;
    const QHash<QString, QByteArray> *m_codePageValues = nullptr;
    int m_depth = 0;
};

void TemplateWriter::flush()
{
    m_bytes += m_out.toUtf8();
    m_out.clear();
}

template <typename WriteChildren>
void TemplateWriter::writeElement(const QString &name, const TAttributes &attributes,
                                  const QString &text, bool hasChildren,
                                  WriteChildren writeChildren)
{
    if (name.isEmpty())
        throw platform::Error(QStringLiteral("An object of the report has no class name"));
    const QString indent(2 * m_depth, QLatin1Char(' '));
    m_out += indent + QLatin1Char('<') + name;
    for (const auto &[attribute, value] : attributes) {
        m_out += QLatin1Char(' ') + attribute + QLatin1Char('=');
        const auto asRead = m_codePageValues->isEmpty() ? m_codePageValues->constEnd()
                                                        : m_codePageValues->constFind(value);
        if (asRead != m_codePageValues->constEnd()) {
            flush();
            m_bytes += *asRead;
            continue;
        }
        m_out += QLatin1Char('"');
        appendEscaped(m_out, value);
        m_out += QLatin1Char('"');
    }
    if (text.isEmpty() && !hasChildren) {
        m_out += QLatin1String("/>\n");
        return;
    }
    m_out += QLatin1Char('>');
    appendEscaped(m_out, text);
    if (hasChildren) {
        m_out += QLatin1Char('\n');
        ++m_depth;
        writeChildren();
        --m_depth;
        m_out += indent;
    }
    m_out += QLatin1String("</") + name + QLatin1String(">\n");
}

QByteArray TemplateWriter::write(const TReportTemplate &report)
{
    m_codePageValues = &report.codePageValues;
    m_bytes.clear();
    m_out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    const bool hasChildren = !report.otherPages.isEmpty() || !report.pages.isEmpty();
    writeElement(QStringLiteral("TfrxReport"), report.attributes, QString(), hasChildren, [&] {
        // The file's order first; whatever was added since follows it.
        qsizetype other = 0, page = 0;
        for (const char where : report.childOrder) {
            if (where == 'd' && other < report.otherPages.size())
                writeNode(report.otherPages[other++]);
            else if (where == 'p' && page < report.pages.size())
                writePage(report.pages[page++]);
        }
        while (other < report.otherPages.size())
            writeNode(report.otherPages[other++]);
        while (page < report.pages.size())
            writePage(report.pages[page++]);
    });
    if (!report.trailing.isEmpty())
        m_out.chop(1); // the root's line break: the trailing text holds its own
    flush();
    return m_bytes + report.trailing;
}

void TemplateWriter::writeNode(const TXmlNode &node)
{
    writeElement(node.name, node.attributes, node.text, !node.children.isEmpty(), [&] {
        for (const TXmlNode &child : node.children)
            writeNode(child);
    });
}

void TemplateWriter::writePage(const TReportPage &page)
{
    const TAttributes attributes =
        attributesToWrite(page, [](auto &&visit) { pageFields(visit); });
    const bool hasChildren =
        !page.bands.isEmpty() || !page.objects.isEmpty() || !page.children.isEmpty();
    const QString name = page.className == QLatin1String("TfrxDMPPage") ? page.className
                                                                        : QStringLiteral("TfrxReportPage");
    writeElement(name, attributes, QString(), hasChildren, [&] {
        for (const TReportBand &band : page.bands)
            writeBand(band);
        for (const TReportObject &object : page.objects)
            writeObject(object);
        for (const TXmlNode &child : page.children)
            writeNode(child);
    });
}

void TemplateWriter::writeBand(const TReportBand &band)
{
    const TAttributes attributes =
        attributesToWrite(band, [](auto &&visit) { bandFields(visit); });
    const bool hasChildren = !band.objects.isEmpty() || !band.children.isEmpty();
    const QString name = elementName(bandClasses, band.kind, band.className);
    writeElement(name, attributes, QString(), hasChildren, [&] {
        for (const TReportObject &object : band.objects)
            writeObject(object);
        for (const TXmlNode &child : band.children)
            writeNode(child);
    });
}

void TemplateWriter::writeObject(const TReportObject &object)
{
    const TAttributes attributes =
        attributesToWrite(object, [](auto &&visit) { objectFields(visit); });
    const QString name = elementName(objectClasses, object.kind, object.className);
    writeElement(name, attributes, QString(), !object.children.isEmpty(), [&] {
        for (const TXmlNode &child : object.children)
            writeNode(child);
    });
}

} // namespace

TReportTemplate readReportFile(const QString &fileName)
{
    const QString shownName = platform::nativeAbsolutePath(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(
            QStringLiteral("Unable to read %1: %2").arg(shownName, file.errorString()));
    // Read in pieces up to the limit: a device or a growing file may have no size to check.
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = file.read(qint64(1) << 20);
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > maxFileSize)
            throw platform::Error(
                QStringLiteral("%1 is not a report template: it is larger than %2 MB")
                    .arg(shownName)
                    .arg(maxFileSize >> 20));
    }
    if (file.error() != QFileDevice::NoError)
        throw platform::Error(
            QStringLiteral("Unable to read %1: %2").arg(shownName, file.errorString()));
    return readReportXml(bytes, shownName);
}

TReportTemplate readReportXml(const QByteArray &xml, const QString &sourceName)
{
    return TemplateReader(decodeTemplate(xml), sourceName).read();
}

void writeReportFile(const QString &fileName, const TReportTemplate &report)
{
    QByteArray bytes;
    try {
        bytes = writeReportXml(report);
    } catch (const platform::Error &e) {
        platform::failWrite(fileName, e.message());
    }
    platform::replaceFileAtomically(fileName, bytes);
}

QByteArray writeReportXml(const TReportTemplate &report)
{
    return TemplateWriter().write(report);
}

std::optional<TColorValue> parseColorValue(const QString &text)
{
    return colorCodec.parse(text);
}

} // namespace report

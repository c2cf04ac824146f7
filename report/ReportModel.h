// The report template model: pages, bands and objects as the "*.fr3" files hold them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// A band report template as the "*.fr3" files hold it. Every element keeps all its attributes
// in file order (`attributes`), so that what this program does not understand is written back
// unchanged; the typed fields are the ones the renderer and the designer work with, and the
// writer puts them back into their attributes. Positions and sizes are pixels at 96 dpi
// (3.77953 per millimetre); paper sizes and margins are millimetres.
namespace report {

using TAttributes = QList<QPair<QString, QString>>;

// An element this program keeps but does not interpret (data pages, variables, scripts,
// objects of unknown classes).
struct TXmlNode {
    QString name;
    TAttributes attributes;
    QList<TXmlNode> children;
    QString text; // character data, when the element holds any besides blanks

    // Not defaulted: QList cannot yet tell that this incomplete type compares.
    bool operator==(const TXmlNode &other) const;
};

// The class library's colour value: RGB in the low three bytes, red lowest.
using TColorValue = qint32;
constexpr TColorValue clBlack = 0x000000;
constexpr TColorValue clWhite = 0xFFFFFF;
constexpr TColorValue clNone = 0x1FFFFFFF; // transparent

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TReportFont {
    QString name = QStringLiteral("Arial");
    int height = -13; // negative: character height in pixels
    int style = 0;    // TFontStyle bits
    TColorValue color = clBlack;
    int charset = 1;

    bool operator==(const TReportFont &) const = default;
};

enum TFrameLine { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };

// How a frame line is drawn; names as the files write them ("fsDash"). fsDouble is two
// lines of the frame's width with a gap as wide between them.
enum TFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot };

// One side's own line (Frame.LeftLine and so on, written by newer designers). A value left at
// its default takes the frame's: the files set the frame first, then what a side does
// differently.
struct TReportFrameLine {
    TColorValue color = clBlack;
    TFrameStyle style = fsSolid;
    double width = 1;

    bool operator==(const TReportFrameLine &) const = default;
};

struct TReportFrame {
    int typ = 0; // TFrameLine bits
    double width = 1;
    TColorValue color = clBlack;
    TFrameStyle style = fsSolid;
    // A shadow to the right and below, ShadowWidth pixels deep.
    bool dropShadow = false;
    double shadowWidth = 4;
    TColorValue shadowColor = clBlack;
    TReportFrameLine leftLine{}, topLine{}, rightLine{}, bottomLine{};

    bool operator==(const TReportFrame &) const = default;
};

enum class THAlign { haLeft, haRight, haCenter, haBlock };
enum class TVAlign { vaTop, vaBottom, vaCenter };

enum class TObjectKind {
    Memo,    // TfrxMemoView
    SysMemo, // TfrxSysMemoView
    Line,    // TfrxLineView
    Shape,   // TfrxShapeView
    Picture, // TfrxPictureView
    Unknown  // any other view: kept, drawn as nothing
};

// skDiagonal1 runs from the bottom-left corner to the top-right one, skDiagonal2 from the
// top-left to the bottom-right.
enum class TShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond,
                        skDiagonal1, skDiagonal2 };

struct TReportObject {
    TObjectKind kind = TObjectKind::Memo;
    QString className = QStringLiteral("TfrxMemoView");
    QString name;
    // A line runs from (left, top) to (left + width, top + height).
    double left = 0, top = 0, width = 0, height = 0;
    // Memo text with its [expressions]; lines are separated by "\n".
    QString text;
    TReportFont font;
    THAlign hAlign = THAlign::haLeft;
    TVAlign vAlign = TVAlign::vaTop;
    TReportFrame frame;
    TColorValue fillColor = clNone;
    QString displayFormat; // DisplayFormat.FormatStr: "%2.2f", "dd.mm.yyyy", "#,##0.00"
    bool wordWrap = true;
    // StretchMode other than smDontStretch: the memo grows with its text, and its band with it.
    bool stretch = false;
    QString dataSetName, dataField;
    TShapeKind shape = TShapeKind::skRectangle;
    // The picture's file bytes (PNG, JPEG, BMP, GIF), empty when none.
    QByteArray picture;
    bool visible = true; // Visible="False": kept in the template, never printed
    TAttributes attributes;
    QList<TXmlNode> children;

    bool operator==(const TReportObject &) const = default;
};

enum class TBandKind {
    ReportTitle,   // TfrxReportTitle
    PageHeader,    // TfrxPageHeader
    Header,        // TfrxHeader
    MasterData,    // TfrxMasterData
    Footer,        // TfrxFooter
    GroupHeader,   // TfrxGroupHeader
    GroupFooter,   // TfrxGroupFooter
    ReportSummary, // TfrxReportSummary
    PageFooter,    // TfrxPageFooter
    Child,         // TfrxChild
    Unknown        // other classes: kept; the renderer lays out those it knows by class name
};

struct TReportBand {
    TBandKind kind = TBandKind::MasterData;
    QString className = QStringLiteral("TfrxMasterData");
    QString name;
    // Top orders the bands in the designer; the renderer places them by kind.
    double left = 0, top = 0, width = 0, height = 0;
    QString dataSetName; // master data
    QString condition;   // group header, an expression such as Report."city"
    QString childName;   // Child="ChildBand1": the child printed right after this band
    // The font its memos print in when they take their band's (ParentFont).
    TReportFont font;
    bool startNewPage = false;
    bool stretched = false;
    bool keepTogether = false;
    // Visible="False": not printed, its rows still walked (aggregates may count them).
    bool visible = true;
    QList<TReportObject> objects;
    TAttributes attributes;
    QList<TXmlNode> children; // elements that are neither views nor understood

    bool operator==(const TReportBand &) const = default;
};

struct TReportPage {
    // TfrxDMPPage: a dot-matrix page, printed as text in a monospaced font.
    QString className = QStringLiteral("TfrxReportPage");
    QString name = QStringLiteral("Page1");
    double paperWidth = 210, paperHeight = 297; // millimetres
    int paperSize = 9;                          // the Windows paper number; 9 is A4
    bool landscape = false;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    // Drawn round the printable area of every page, under what the page prints.
    TReportFrame frame;
    QList<TReportBand> bands;
    // Objects placed on the page outside every band: printed on every page at their place,
    // measured from the top-left corner inside the margins as bands are.
    QList<TReportObject> objects;
    TAttributes attributes;
    QList<TXmlNode> children;

    bool operator==(const TReportPage &) const = default;
};

struct TReportTemplate {
    TAttributes attributes;     // of the root element
    QList<TXmlNode> otherPages; // TfrxDataPage and other non-report pages, in file order
    QList<TReportPage> pages;
    // Where each child of the root stood: 'd' an entry of otherPages, 'p' one of pages, so
    // that the writer keeps the file's order.
    QByteArray childOrder;
    // What the writing program left after the root element (its own settings): not read,
    // written back after the root as the bytes stood (UTF-8 for a file read in another
    // encoding).
    QByteArray trailing;
    // Attribute values of a file declaring UTF-8 that held bytes of a code page, by the value
    // as read: each is written back as those bytes (quotes included) while it is unchanged, so
    // that the program that wrote them still reads them.
    QHash<QString, QByteArray> codePageValues;

    bool operator==(const TReportTemplate &) const = default;
};

constexpr double pixelsPerMillimetre = 3.77953;
// The longest side a page's paper can have, in millimetres: a file's larger paper side or margin
// is taken for damage, and the renderer keeps a page's sides and columns within it.
constexpr double maxPaperMillimetres = 10000;

// How far below its master data a data band of this class prints its rows: 0 for master data,
// 1 for detail data, 2 for subdetail data, 3 to 5 for data bands 4 to 6; -1 for other bands.
int dataBandLevel(const QString &className);

// A new report as the designer starts it: one A4 portrait page, 10 mm margins.
TReportTemplate newReportTemplate();

// The index of an attribute (case-sensitive name), -1 when absent.
qsizetype attributeIndex(const TAttributes &attributes, const QString &name);
// The value of an attribute (case-sensitive name), or `fallback`.
QString attributeValue(const TAttributes &attributes, const QString &name,
                       const QString &fallback = QString());
// Replaces the attribute's value, or appends it when absent.
void setAttributeValue(TAttributes &attributes, const QString &name, const QString &value);

} // namespace report

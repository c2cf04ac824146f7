// The prepared report: pages of laid-out primitives that every output draws or writes.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <vector>

class QPainter;
class QPen;

// A laid-out report: pages of primitives that every output (preview, print, PDF, HTML, RTF,
// spreadsheet, ODT, ODS, JPEG, TIFF) only draws or writes. Units are pixels at 96 dpi, with
// the page's top-left corner as origin.
namespace report {

// How one frame line is drawn: colour, width in pixels and TFrameStyle of ReportModel.h.
struct TFrameLineLook {
    QColor color = Qt::black;
    double width = 1;
    int style = 0;

    bool operator==(const TFrameLineLook &other) const = default;
};

// How a text or box looks; primitives refer to a style by its index, so that a long report
// holds one copy of each look.
struct TPreparedStyle {
    QFont font;               // pixel size set
    QColor textColor = Qt::black;
    QColor fillColor;         // invalid: transparent
    QColor frameColor = Qt::black;
    double frameWidth = 1;
    int frameLines = 0;       // TFrameLine bits of ReportModel.h
    int frameStyle = 0;       // TFrameStyle of ReportModel.h; lines and outlines too
    // The sides (TFrameLine bits) of a text's or picture's frame drawn unlike the frame as a
    // whole, each with its look in sideLooks at the bit's index (left, right, top, bottom).
    int ownSides = 0;
    std::array<TFrameLineLook, 4> sideLooks{};
    // A text's or picture's shadow: this many pixels to the right and below its box; 0: none.
    double shadowWidth = 0;
    QColor shadowColor;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop; // AlignJustify for block
    bool wordWrap = true;
    // The memo's DisplayFormat and its kind ("fkNumeric", "fkDateTime" or empty), for the
    // cells of spreadsheets.
    QString displayFormat;
    QString displayKind;
    // Rectangles: the corners' radius (round rectangles); with a valid gradientEnd the fill
    // runs from fillColor to it in the way gradientStyle says.
    double cornerRadius = 0;
    QColor gradientEnd;
    int gradientStyle = 0; // TGradientStyle
    // Texts: turned this many degrees counter-clockwise (90, 180, 270) inside their box.
    int rotation = 0;
    // Rectangles: the outline drawn in the box (outputs that know no other draw the box).
    int shape = 0; // TPreparedShape

    bool operator==(const TPreparedStyle &other) const = default;
};

// The dialect's gradient styles: colours change from left to right, from top to bottom, from
// the centre out in an ellipse or a rectangle, and from the middle out across or down.
enum TGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter,
                      gsHorizCenter };

// The outlines a Rectangle primitive may stand for: the box itself, a triangle standing on the
// box's bottom side with its tip at the top's middle, a diamond through the sides' middles.
enum TPreparedShape { psBox, psTriangle, psDiamond };

enum class TPrimitiveKind { Text, Line, Rectangle, Ellipse, Image };

struct TPrimitive {
    TPrimitiveKind kind = TPrimitiveKind::Text;
    QRectF rect;       // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;      // Text: the final text, lines separated by "\n"
    int style = 0;     // index into TPreparedReport::styles
    int image = -1;    // Image: index into TPreparedReport::images
    // Text: the number or date the text shows, when it shows one value alone; else null.
    QVariant value = QVariant();
};

struct TPreparedPage {
    QSizeF size; // the paper, pixels
    std::vector<TPrimitive> items;
};

// Text keeps this many pixels off its box's left and right sides, as band-report designers
// draw memos; the layout measures with it and every output draws with it.
constexpr double textGap = 2;

struct TPreparedReport {
    std::vector<TPreparedPage> pages;
    std::vector<TPreparedStyle> styles;
    std::vector<QImage> images;
    // Texts that could not be evaluated, one line each naming the object: they print nothing.
    QStringList problems;

    // The index of `style`, adding it when new.
    int addStyle(const TPreparedStyle &style);
    const TPreparedStyle &styleOf(const TPrimitive &item) const
    {
        return styles.at(size_t(item.style));
    }
    // The picture an Image primitive shows; null when it has none.
    const QImage *imageOf(const TPrimitive &item) const;
    void clear();
};

// The outline of a Rectangle primitive of that TPreparedShape, corner after corner.
QPolygonF shapeOutline(const QRectF &rect, int shape);

// The look of one side (a TFrameLine bit) of a style's frame.
TFrameLineLook frameLineLook(const TPreparedStyle &style, int side);

// The pen of a line or outline of that look; fsDouble gives the pen of each of its two lines.
QPen framePen(const TFrameLineLook &look);

// Draws a text's or picture's frame around `rect`: its shadow, then its sides, each run of
// adjacent sides of one look as one path (a whole frame as one rectangle), fsDouble as two.
void drawFrame(QPainter &painter, const QRectF &rect, const TPreparedStyle &style);

// Draws one page at the painter's current transformation (1 unit = 1 pixel at 96 dpi); the
// page's background is white. Every screen and raster output uses it.
void paintPage(QPainter &painter, const TPreparedReport &report, int pageIndex);

// The paper of a page of that size in pixels, without margins, for printers and PDF: Qt keeps
// page sizes upright, so a wide page is an upright one turned.
QPageLayout pageLayoutOf(const QSizeF &pixels);

// The page as a picture at `dpi` (96: the page's own pixels).
QImage renderPageImage(const TPreparedReport &report, int pageIndex, int dpi = 96);

} // namespace report

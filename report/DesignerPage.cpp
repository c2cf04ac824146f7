/*
 * Serves as the editing surface for one page of a report template. It turns the page's bands and
 * objects into a prepared scene that the renderer paints, then draws guides, the selection and
 * grab handles on top. setReport chooses the template and page, and every edit changes that
 * TReportPage in place and then calls notifyChanged, which rebuilds the scene and emits changed;
 * selection changes emit selectionChanged. A left press chooses a drag mode (create, resize, band
 * height or move), moves past a small threshold drive dragTo, and the release finishes a creation
 * or carries a moved object into another band. Free helpers order bands by class, find names not
 * yet used anywhere in the template, and resize a band while pushing the bands below it down.
 */
#include "report/DesignerPage.h"

#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "report/Renderer.h"
#include "report/ReportTexts.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <cmath>

namespace report {

namespace {

constexpr double gutter = 24;     // the desk around the paper
constexpr double gridStep = 4;    // positions and sizes snap to it
constexpr double captionHeight = 16;
// Also the spacing left between a new band and the band above it.
constexpr double bandGap = 24;    // room for a new band's caption above it
constexpr double handleReach = 4; // half the side of a grab handle
constexpr double edgeReach = 3;   // how near a band's bottom edge the mouse grabs it
// Manhattan distance in page units that a press must travel before it counts as a drag rather than
// a click.
constexpr double dragThreshold = 3;
constexpr double newBandHeight = 28;
// A picture file larger than 64 MiB is refused before any of it is read.
constexpr qint64 maxPictureBytes = 64 * 1024 * 1024;

// The order of the entries is the print order, and an entry's index is its rank for printRank.
// Entries of kind Unknown are classes with no TBandKind of their own; designBandTitle titles them
// by their position among the Unknown entries.
const TDesignBandKind bandKinds[] = {
    {TBandKind::ReportTitle, "TfrxReportTitle"},
    {TBandKind::PageHeader, "TfrxPageHeader"},
    {TBandKind::Unknown, "TfrxColumnHeader"},
    {TBandKind::Header, "TfrxHeader"},
    {TBandKind::GroupHeader, "TfrxGroupHeader"},
    {TBandKind::MasterData, "TfrxMasterData"},
    {TBandKind::Unknown, "TfrxDetailData"},
    {TBandKind::Unknown, "TfrxSubdetailData"},
    {TBandKind::Unknown, "TfrxDataBand4"},
    {TBandKind::Unknown, "TfrxDataBand5"},
    {TBandKind::Unknown, "TfrxDataBand6"},
    {TBandKind::GroupFooter, "TfrxGroupFooter"},
    {TBandKind::Footer, "TfrxFooter"},
    {TBandKind::ReportSummary, "TfrxReportSummary"},
    {TBandKind::Unknown, "TfrxColumnFooter"},
    {TBandKind::PageFooter, "TfrxPageFooter"},
    {TBandKind::Child, "TfrxChild"},
};

// Where a band of this class goes among the others; bands of other classes stay last.
int printRank(const QString &className)
{
    for (size_t i = 0; i < std::size(bandKinds); ++i)
        if (className == QLatin1String(bandKinds[i].className))
            return int(i);
    // An unknown class gets the entry count, 17, so it sorts after every listed class; insertBand
    // refuses that rank.
    return int(std::size(bandKinds));
}

int printRank(const TReportBand &band)
{
    // The kind decides when it is known, taking the first table entry of that kind; otherwise the
    // class name is looked up.
    if (band.kind != TBandKind::Unknown)
        for (size_t i = 0; i < std::size(bandKinds); ++i)
            if (bandKinds[i].kind == band.kind)
                return int(i);
    return printRank(band.className);
}

// Master data and the data bands below it walk a data set.
bool walksData(const TReportBand &band)
{
    // Any band whose class dataBandLevel places at level zero or deeper also counts.
    return band.kind == TBandKind::MasterData || dataBandLevel(band.className) >= 0;
}

// Rounds to the nearest multiple of 4, halves away from zero: snap(9) = round(2.25) * 4 = 8,
// snap(10) = round(2.5) * 4 = 12.
double snap(double value) { return std::round(value / gridStep) * gridStep; }

// Holds the raw bytes, which go into the template, and the decoded image, which gives the default
// size and the drawing.
struct TPictureFile {
    QByteArray bytes;
    QImage image;
};

// A picture file's bytes, as the template keeps them, and the picture they hold.
TPictureFile readPicture(const QString &fileName)
{
    // The native absolute path is used only in error messages.
    const QString shown = platform::nativeAbsolutePath(fileName);
    // The size is checked before reading so an oversized file is never loaded into memory.
    if (QFileInfo(fileName).size() > maxPictureBytes)
        throw platform::Error(reportTexts().pictureTooLarge.arg(shown));
    const QByteArray bytes = platform::readWholeFile(fileName);
    // The format is detected from the content; a null image means the bytes are not a readable
    // picture, and an Error is thrown.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        throw platform::Error(reportTexts().notAPicture.arg(shown));
    return {bytes, image};
}

} // namespace

// Exposes the table in rank order.
std::span<const TDesignBandKind> designBandKinds() { return bandKinds; }

QString designBandTitle(const TDesignBandKind &kind)
{
    if (kind.kind != TBandKind::Unknown)
        return bandKindTitle(kind.kind);
    // Unknown entries are numbered in table order: TfrxColumnHeader is 0, TfrxDetailData 1, and so
    // on up to TfrxColumnFooter at 6, and that number indexes otherBands.
    int other = 0; // the place among the classes of no kind of their own
    for (const TDesignBandKind &each : bandKinds) {
        if (each.kind != TBandKind::Unknown)
            continue;
        if (qstrcmp(each.className, kind.className) == 0)
            return reportTexts().otherBands[other];
        ++other;
    }
    // A class that is not in the table is titled with its own class name.
    return QString::fromLatin1(kind.className);
}

namespace {

// Collects every page, band and object name, plus the Name attribute of each non-report page,
// lowercased so that lookups ignore case.
QSet<QString> usedNames(const TReportTemplate &report)
{
    QSet<QString> used;
    for (const TXmlNode &node : report.otherPages)
        used.insert(attributeValue(node.attributes, QStringLiteral("Name")).toLower());
    for (const TReportPage &page : report.pages) {
        used.insert(page.name.toLower());
        for (const TReportBand &band : page.bands) {
            used.insert(band.name.toLower());
            for (const TReportObject &object : band.objects)
                used.insert(object.name.toLower());
        }
    }
    return used;
}

} // namespace

// Tries prefix1, prefix2, and so on, returning the first free name; with Memo1 and memo2 taken, a
// prefix of Memo yields Memo3.
QString uniqueDesignName(const TReportTemplate &report, const QString &prefix)
{
    const QSet<QString> used = usedNames(report);
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!used.contains(name.toLower()))
            return name;
    }
}

// Case-insensitive, like uniqueDesignName.
bool designNameUsed(const TReportTemplate &report, const QString &name)
{
    return usedNames(report).contains(name.toLower());
}

// An out-of-range band index does nothing.
void setBandHeight(TReportPage &page, int band, double height)
{
    if (band < 0 || band >= page.bands.size())
        return;
    TReportBand &resized = page.bands[band];
    const double oldBottom = resized.top + resized.height;
    const double delta = height - resized.height;
    // Bands starting at or below the old bottom (0.01 tolerance) shift by the height change.
    // Example: a band at top 24, height 28 grows to 40, so delta is 12 and a band at top 76 moves
    // to 88. Bands above it stay put.
    for (int b = 0; b < page.bands.size(); ++b)
        if (b != band && page.bands[b].top >= oldBottom - 0.01)
            page.bands[b].top += delta;
    resized.height = height;
}

TDesignPage::TDesignPage(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets the Delete, arrow and Escape keys reach keyPressEvent; mouse tracking lets
    // moves without a button held update the cursor.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void TDesignPage::setReport(TReportTemplate *report, int pageIndex)
{
    m_report = report;
    // The drag and the selection are reset because their indices refer to the previous page.
    m_pageIndex = pageIndex;
    m_drag = TDrag::None;
    m_selection = {};
    rebuild();
    emit selectionChanged();
}

TReportPage *TDesignPage::page() const
{
    // Null when there is no template or the index is out of range, so every caller tests the
    // result.
    if (!m_report || m_pageIndex < 0 || m_pageIndex >= m_report->pages.size())
        return nullptr;
    return &m_report->pages[m_pageIndex];
}

TReportBand *TDesignPage::band(int index) const
{
    TReportPage *current = page();
    if (!current || index < 0 || index >= current->bands.size())
        return nullptr;
    return &current->bands[index];
}

TReportObject *TDesignPage::selectedObject() const
{
    TReportBand *selected = band(m_selection.band);
    // An object index of -1 means the band itself is selected, so the result is null.
    if (!selected || m_selection.object < 0 || m_selection.object >= selected->objects.size())
        return nullptr;
    return &selected->objects[m_selection.object];
}

void TDesignPage::setSelection(TDesignSelection selection)
{
    // An unchanged selection causes no repaint and no signal.
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
    emit selectionChanged();
}

void TDesignPage::setTool(TDesignTool tool)
{
    m_tool = tool;
    // Switching tools drops any drag in progress.
    m_drag = TDrag::None;
    setCursor(tool == TDesignTool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
    update();
}

// The widget position of the printable area's top-left corner: gutter plus the margins converted
// to pixels. With no page, only the gutter is used.
QPointF TDesignPage::origin() const
{
    const TReportPage *current = page();
    if (!current)
        return QPointF(gutter, gutter);
    return QPointF(gutter + current->leftMargin * pixelsPerMillimetre,
                   gutter + current->topMargin * pixelsPerMillimetre);
}

// Page coordinates are measured from the printable area's corner, so points in the margins are
// negative.
QPointF TDesignPage::toPage(const QPointF &widgetPoint) const { return widgetPoint - origin(); }

double TDesignPage::printableWidth() const
{
    const TReportPage *current = page();
    if (!current)
        return 0;
    // Clamped at 0 when the margins together exceed the paper width.
    return qMax(0.0, paperSize(*current).width()
                         - (current->leftMargin + current->rightMargin) * pixelsPerMillimetre);
}

QRectF TDesignPage::bandRect(const TReportBand &band) const
{
    return QRectF(0, band.top, printableWidth(), band.height);
}

QRectF TDesignPage::captionRect(const TReportBand &band) const
{
    // The caption sits in the gap just above the band's top.
    return QRectF(0, band.top - captionHeight, printableWidth(), captionHeight);
}

QRectF TDesignPage::objectRect(int bandIndex, const TReportObject &object) const
{
    const TReportBand *owner = band(bandIndex);
    // An object's top is relative to its band; if the band is missing, 0 is used instead.
    return QRectF(object.left, (owner ? owner->top : 0) + object.top, object.width,
                  object.height);
}

// The paper plus the gutter on all sides, made taller when bands reach below the paper: the top
// margin plus the lowest band bottom plus one bandGap. With no page the size is 400 by 300.
QSize TDesignPage::sizeHint() const
{
    const TReportPage *current = page();
    if (!current)
        return QSize(400, 300);
    QSizeF sheet = paperSize(*current);
    double bottom = 0;
    for (const TReportBand &each : current->bands)
        bottom = qMax(bottom, each.top + each.height);
    sheet.setHeight(qMax(sheet.height(),
                         current->topMargin * pixelsPerMillimetre + bottom + bandGap));
    return QSize(qCeil(sheet.width() + 2 * gutter), qCeil(sheet.height() + 2 * gutter));
}

// The scene is shifted by the margins only, because paintEvent translates the painter by the
// gutter before painting it. Band rectangles and captions go in first and objects after, so
// objects are drawn over their bands.
void TDesignPage::rebuild()
{
    m_scene.clear();
    const TReportPage *current = page();
    if (!current) {
        update();
        return;
    }
    const QPointF margin = origin() - QPointF(gutter, gutter);
    TPreparedPage sheet;
    // The sheet follows sizeHint, so bands that run past the paper still show.
    sheet.size = QSizeF(sizeHint()) - QSizeF(2 * gutter, 2 * gutter);

    TPreparedStyle bandStyle;
    bandStyle.fillColor = QColor(0xf4, 0xf6, 0xfa);
    bandStyle.frameWidth = 0;
    const int bandStyleIndex = m_scene.addStyle(bandStyle);
    TPreparedStyle captionStyle;
    captionStyle.font.setPixelSize(11);
    captionStyle.textColor = QColor(0x3c, 0x4a, 0x5e);
    captionStyle.fillColor = QColor(0xdc, 0xe3, 0xed);
    captionStyle.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    captionStyle.wordWrap = false;
    const int captionStyleIndex = m_scene.addStyle(captionStyle);

    for (const TReportBand &each : current->bands) {
        QString caption = each.name;
        // Data bands show their data set, for example "MasterData1: Orders", and group headers
        // show their condition.
        if (walksData(each) && !each.dataSetName.isEmpty())
            caption += QStringLiteral(": ") + each.dataSetName;
        else if (each.kind == TBandKind::GroupHeader && !each.condition.isEmpty())
            caption += QStringLiteral(": ") + each.condition;
        sheet.items.push_back({TPrimitiveKind::Rectangle, bandRect(each).translated(margin),
                               QString(), bandStyleIndex, -1});
        sheet.items.push_back({TPrimitiveKind::Text, captionRect(each).translated(margin),
                               caption, captionStyleIndex, -1});
    }

    // Decoded pictures are cached by their bytes, so a rebuild decodes only pictures not already
    // in m_pictures.
    QHash<QByteArray, QImage> pictures;
    for (int b = 0; b < current->bands.size(); ++b) {
        for (const TReportObject &object : current->bands[b].objects) {
            TPrimitive item;
            item.rect = objectRect(b, object).translated(margin);
            switch (object.kind) {
            case TObjectKind::Memo:
            case TObjectKind::SysMemo:
                item.kind = TPrimitiveKind::Text;
                item.text = memoText(object);
                break;
            case TObjectKind::Line:
                item.kind = TPrimitiveKind::Line;
                break;
            case TObjectKind::Shape:
                item.kind = object.shape == TShapeKind::skEllipse ? TPrimitiveKind::Ellipse
                                                                  : TPrimitiveKind::Rectangle;
                break;
            case TObjectKind::Picture: {
                item.kind = TPrimitiveKind::Image;
                QImage image = m_pictures.value(object.picture);
                if (image.isNull() && !object.picture.isEmpty())
                    image = QImage::fromData(object.picture);
                // Null images are cached too, so an unreadable picture is not decoded again on
                // each rebuild.
                pictures.insert(object.picture, image);
                if (!image.isNull()) {
                    // The item refers to its image by index into the scene's image list; an
                    // undecodable picture has no image index set.
                    m_scene.images.push_back(image);
                    item.image = int(m_scene.images.size() - 1);
                }
                break;
            }
            case TObjectKind::Unknown:
                // Objects of unknown kind get neither a style nor a drawing.
                continue;
            }
            item.style = m_scene.addStyle(memoStyle(object));
            sheet.items.push_back(item);
        }
    }
    // Only the pictures still on the page stay decoded.
    m_pictures = pictures;
    m_scene.pages.push_back(std::move(sheet));
    // Resizing after every rebuild lets a surrounding scroll area follow the page as it grows.
    resize(sizeHint());
    update();
}

// Rebuilds without emitting changed, for edits made outside this widget.
void TDesignPage::modelChanged() { rebuild(); }

// Used after edits made here, so the owner learns that the template changed.
void TDesignPage::notifyChanged()
{
    rebuild();
    emit changed();
}

// The order is TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left; handleAt
// turns index i into THandle(i + 1), so this order must match the enum after None.
QList<QPointF> TDesignPage::handlePoints(const QRectF &r) const
{
    const double midX = r.left() + r.width() / 2, midY = r.top() + r.height() / 2;
    const double right = r.left() + r.width(), bottom = r.top() + r.height();
    return {{r.left(), r.top()}, {midX, r.top()}, {right, r.top()}, {right, midY},
            {right, bottom},     {midX, bottom},  {r.left(), bottom}, {r.left(), midY}};
}

void TDesignPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x9c, 0xa5, 0xb0));
    const TReportPage *current = page();
    if (!current)
        return;
    painter.translate(gutter, gutter);
    paintPage(painter, m_scene, 0);
    // From here on, the painter uses the same page coordinates as toPage.
    painter.translate(origin() - QPointF(gutter, gutter));
    // Turned off so the 1-pixel guide lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QSizeF paper = paperSize(*current);
    const double printableHeight =
        paper.height() - (current->topMargin + current->bottomMargin) * pixelsPerMillimetre;
    painter.setPen(QPen(QColor(0xb8, 0xc0, 0xcc), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, printableWidth(), printableHeight));

    // Objects that the output would not outline still show where they are.
    painter.setPen(QPen(QColor(0x90, 0x98, 0xa4), 1, Qt::DotLine));
    for (int b = 0; b < current->bands.size(); ++b)
        for (const TReportObject &object : current->bands[b].objects) {
            // An object counts as outlined when it is a line or shape, or when its frame has at
            // least one side and a positive width.
            const bool outlined = object.kind == TObjectKind::Line
                                  || object.kind == TObjectKind::Shape
                                  || ((object.frame.typ & (ftLeft | ftRight | ftTop | ftBottom))
                                      && object.frame.width > 0);
            if (!outlined)
                painter.drawRect(objectRect(b, object).normalized());
        }

    const QColor selectionColor(0x1f, 0x5f, 0xd0);
    // The band outline is drawn only when no object inside it is selected.
    if (const TReportBand *selected = band(m_selection.band); selected && m_selection.object < 0) {
        painter.setPen(QPen(selectionColor, 2));
        painter.drawRect(bandRect(*selected));
    }
    if (const TReportObject *object = selectedObject()) {
        const QRectF r = objectRect(m_selection.band, *object);
        painter.setPen(QPen(selectionColor, 1, Qt::DashLine));
        painter.drawRect(r.normalized());
        painter.setPen(Qt::NoPen);
        painter.setBrush(selectionColor);
        // Each handle is a 6 by 6 square (2 * 4 - 2) centred on its point.
        for (const QPointF &point : handlePoints(r))
            painter.drawRect(QRectF(point.x() - handleReach + 1, point.y() - handleReach + 1,
                                    2 * handleReach - 2, 2 * handleReach - 2));
        painter.setBrush(Qt::NoBrush);
    }
    // The rubber band appears only once the press has passed the drag threshold.
    if (m_drag == TDrag::Create && m_dragStarted) {
        painter.setPen(QPen(selectionColor, 1, Qt::DotLine));
        if (m_tool == TDesignTool::Line)
            painter.drawLine(m_pressPoint, m_createEnd);
        else
            painter.drawRect(QRectF(m_pressPoint, m_createEnd).normalized());
    }
}

// Band bodies are searched before captions, so a caption overlapping the band above never takes a
// point from that band's body. Object creation passes false, so pressing on a caption creates
// nothing.
int TDesignPage::bandAt(const QPointF &point, bool withCaption) const
{
    const TReportPage *current = page();
    if (!current)
        return -1;
    for (int b = 0; b < current->bands.size(); ++b)
        if (bandRect(current->bands[b]).contains(point))
            return b;
    if (withCaption)
        for (int b = 0; b < current->bands.size(); ++b)
            if (captionRect(current->bands[b]).contains(point))
                return b;
    return -1;
}

TDesignSelection TDesignPage::objectAt(const QPointF &point) const
{
    const TReportPage *current = page();
    if (!current)
        return {};
    // The object drawn last lies on top.
    for (int b = int(current->bands.size()) - 1; b >= 0; --b) {
        const QList<TReportObject> &objects = current->bands[b].objects;
        for (int o = int(objects.size()) - 1; o >= 0; --o)
            if (objectRect(b, objects[o]).normalized().adjusted(-2, -2, 2, 2).contains(point))
                return {b, o};
    }
    return {};
}

// Returns the first band whose bottom edge is within 3 units of the point, horizontally inside the
// printable width.
int TDesignPage::bandEdgeAt(const QPointF &point) const
{
    const TReportPage *current = page();
    if (!current || point.x() < 0 || point.x() > printableWidth())
        return -1;
    for (int b = 0; b < current->bands.size(); ++b) {
        const TReportBand &each = current->bands[b];
        if (std::abs(point.y() - (each.top + each.height)) <= edgeReach)
            return b;
    }
    return -1;
}

TDesignPage::THandle TDesignPage::handleAt(const QPointF &point) const
{
    const TReportObject *object = selectedObject();
    if (!object)
        return THandle::None;
    // Only the selected object has handles.
    const QList<QPointF> points = handlePoints(objectRect(m_selection.band, *object));
    for (int i = 0; i < points.size(); ++i)
        if (std::abs(point.x() - points[i].x()) <= handleReach
            && std::abs(point.y() - points[i].y()) <= handleReach)
            return THandle(i + 1);
    return THandle::None;
}

void TDesignPage::updateCursor(const QPointF &point)
{
    if (m_tool != TDesignTool::Select) {
        setCursor(Qt::CrossCursor);
        return;
    }
    // Handles take precedence over band edges, and band edges take precedence over objects,
    // matching the order mousePressEvent tests them in.
    switch (handleAt(point)) {
    case THandle::TopLeft:
    case THandle::BottomRight: setCursor(Qt::SizeFDiagCursor); return;
    case THandle::TopRight:
    case THandle::BottomLeft: setCursor(Qt::SizeBDiagCursor); return;
    case THandle::Left:
    case THandle::Right: setCursor(Qt::SizeHorCursor); return;
    case THandle::Top:
    case THandle::Bottom: setCursor(Qt::SizeVerCursor); return;
    case THandle::None: break;
    }
    if (bandEdgeAt(point) >= 0)
        setCursor(Qt::SizeVerCursor);
    else if (objectAt(point).band >= 0)
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void TDesignPage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // The event is always accepted; only left presses on a shown page start anything.
    if (!page() || event->button() != Qt::LeftButton)
        return;
    const QPointF point = toPage(event->position());
    m_pressPoint = point;
    m_createEnd = point;
    m_dragStarted = false;
    m_drag = TDrag::None;
    if (m_tool != TDesignTool::Select) {
        // With a drawing tool, only a press inside a band's body can create an object; anywhere
        // else, nothing happens.
        m_dragBand = bandAt(point, false);
        if (m_dragBand >= 0)
            m_drag = TDrag::Create;
        return;
    }
    // Requires a selected object, which both callers ensure: handleAt finds a handle only on one,
    // and setSelection(hit) selects one.
    const auto remember = [this] {
        const TReportObject *object = selectedObject();
        m_origLeft = object->left;
        m_origTop = object->top;
        m_origWidth = object->width;
        m_origHeight = object->height;
    };
    // Handles are tested first, so the selected object can be resized even where another object or
    // a band edge lies underneath.
    if (const THandle handle = handleAt(point); handle != THandle::None) {
        m_drag = TDrag::Resize;
        m_handle = handle;
        remember();
        return;
    }
    if (const int edge = bandEdgeAt(point); edge >= 0) {
        setSelection({edge, -1});
        m_drag = TDrag::BandHeight;
        m_dragBand = edge;
        return;
    }
    if (const TDesignSelection hit = objectAt(point); hit.band >= 0) {
        setSelection(hit);
        m_drag = TDrag::Move;
        remember();
        return;
    }
    // Empty space yields band -1, which clears the selection.
    setSelection({bandAt(point, true), -1});
}

void TDesignPage::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF point = toPage(event->position());
    if (m_drag == TDrag::None) {
        updateCursor(point);
        return;
    }
    if (!m_dragStarted) {
        // Example: a press at (10,10) followed by a move to (11,11) has a distance of 2 and does
        // nothing; a move to (12,11) reaches 3 and starts the drag.
        if ((point - m_pressPoint).manhattanLength() < dragThreshold)
            return;
        m_dragStarted = true;
    }
    dragTo(point);
}

void TDesignPage::dragTo(const QPointF &point)
{
    // The delta is measured from the press point, not from the last move, which is why the
    // starting geometry is kept in m_origLeft and the other m_orig fields.
    const QPointF delta = point - m_pressPoint;
    switch (m_drag) {
    case TDrag::None:
        return;
    case TDrag::Create:
        m_createEnd = point;
        update();
        return;
    case TDrag::BandHeight:
        if (const TReportBand *dragged = band(m_dragBand)) {
            // Example: a band at top 100 dragged to y 131 gets snap(31) = 32.
            const double height = qMax(0.0, snap(point.y() - dragged->top));
            // An unchanged height skips the rebuild.
            if (height != dragged->height) {
                setBandHeight(*page(), m_dragBand, height);
                notifyChanged();
            }
        }
        return;
    case TDrag::Move:
        if (TReportObject *object = selectedObject()) {
            // The object may leave its band while moving; finishMove reassigns it to another band
            // on release.
            object->left = snap(m_origLeft + delta.x());
            object->top = snap(m_origTop + delta.y());
            notifyChanged();
        }
        return;
    case TDrag::Resize:
        break;
    }
    TReportObject *object = selectedObject();
    if (!object)
        return;
    // Lines keep their direction; boxes keep at least one grid step of size.
    const double least = object->kind == TObjectKind::Line ? -1e9 : gridStep;
    double left = m_origLeft, top = m_origTop;
    double right = m_origLeft + m_origWidth, bottom = m_origTop + m_origHeight;
    switch (m_handle) {
    case THandle::TopLeft:
    case THandle::Left:
    case THandle::BottomLeft:
        // A dragged edge stops least short of the opposite edge. Example: left 0, width 20, with
        // the left handle dragged by +30, snaps to 30 and is capped at 16. For lines the cap is
        // effectively off, so the left edge can pass the right and the width turns negative.
        left = qMin(snap(m_origLeft + delta.x()), right - least);
        break;
    case THandle::TopRight:
    case THandle::Right:
    case THandle::BottomRight:
        right = qMax(snap(right + delta.x()), left + least);
        break;
    default:
        break;
    }
    // Vertical edges are handled separately, so corner handles change both axes while side handles
    // change one.
    switch (m_handle) {
    case THandle::TopLeft:
    case THandle::Top:
    case THandle::TopRight:
        top = qMin(snap(m_origTop + delta.y()), bottom - least);
        break;
    case THandle::BottomLeft:
    case THandle::Bottom:
    case THandle::BottomRight:
        bottom = qMax(snap(bottom + delta.y()), top + least);
        break;
    default:
        break;
    }
    object->left = left;
    object->top = top;
    object->width = right - left;
    object->height = bottom - top;
    notifyChanged();
}

void TDesignPage::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const TDrag drag = m_drag;
    // The drag is cleared before finishing so the rubber band is not drawn again.
    m_drag = TDrag::None;
    const QPointF point = toPage(event->position());
    // finishCreate can throw from readPicture, so it runs inside platform::runGuarded. A move is
    // finished only when a drag actually happened, so a plain click never moves an object into
    // another band.
    if (drag == TDrag::Create)
        platform::runGuarded([&] { finishCreate(point); });
    else if (drag == TDrag::Move && m_dragStarted)
        finishMove();
    update();
}

void TDesignPage::finishCreate(const QPointF &point)
{
    const TReportBand *target = band(m_dragBand);
    if (!target)
        return;
    // Points are made relative to the target band and snapped. Example: a band at top 100 and a
    // press at (10,123) give a start of (12,24).
    const QPointF start(snap(m_pressPoint.x()), snap(m_pressPoint.y() - target->top));
    const QPointF end(snap(point.x()), snap(point.y() - target->top));
    // Without a drag of at least one grid step on either axis, the object gets its default size at
    // the press point.
    const bool sized = m_dragStarted
                       && (std::abs(end.x() - start.x()) >= gridStep
                           || std::abs(end.y() - start.y()) >= gridStep);
    // One object per choice of the tool.
    const TDesignTool tool = m_tool;
    // The tool is reset before the file dialog opens, so cancelling it also leaves the Select tool
    // active.
    setTool(TDesignTool::Select);
    emit toolChanged();
    TReportObject object;
    QString prefix;
    // Memos keep the default object class and are 96 by 20.
    QSizeF defaultSize(96, 20);
    switch (tool) {
    case TDesignTool::Select:
        return;
    case TDesignTool::Memo:
        prefix = QStringLiteral("Memo");
        break;
    case TDesignTool::Line:
        object.kind = TObjectKind::Line;
        object.className = QStringLiteral("TfrxLineView");
        prefix = QStringLiteral("Line");
        defaultSize = QSizeF(96, 0);
        break;
    case TDesignTool::Shape:
        object.kind = TObjectKind::Shape;
        object.className = QStringLiteral("TfrxShapeView");
        prefix = QStringLiteral("Shape");
        defaultSize = QSizeF(96, 48);
        break;
    case TDesignTool::Picture: {
        object.kind = TObjectKind::Picture;
        object.className = QStringLiteral("TfrxPictureView");
        prefix = QStringLiteral("Picture");
        const QString fileName = platform::openFileDialog(
            this, reportTexts().openPictureDialog,
            reportTexts().pictureFiles + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif);;")
                + reportTexts().allFiles + QStringLiteral(" (*)"));
        if (fileName.isEmpty())
            return;
        // A picture that is too large or unreadable throws here, before any object is added.
        const TPictureFile picture = readPicture(fileName);
        object.picture = picture.bytes;
        // A picture takes its pixel size when no box was dragged.
        defaultSize = picture.image.size();
        // Drawn from here on without decoding it again.
        m_pictures.insert(picture.bytes, picture.image);
        break;
    }
    }
    QRectF box = sized ? QRectF(start, end) : QRectF(start, defaultSize);
    // A line keeps its direction; a box is measured from its top-left corner.
    if (tool != TDesignTool::Line)
        box = box.normalized();
    object.left = box.left();
    object.top = box.top();
    object.width = box.width();
    object.height = box.height();
    // The name is unique across the whole template, not only this page.
    object.name = uniqueDesignName(*m_report, prefix);
    addObject(m_dragBand, std::move(object));
}

// The object's centre decides which band it belongs to; a centre outside every band body, or
// inside its own band, leaves it where it is.
void TDesignPage::finishMove()
{
    const TReportObject *object = selectedObject();
    if (!object)
        return;
    // An object dropped over another band moves into it.
    const int target = bandAt(objectRect(m_selection.band, *object).normalized().center(), false);
    if (target < 0 || target == m_selection.band)
        return;
    TReportObject moved = *object;
    TReportPage *current = page();
    // The top is rebased so the object stays where it was on the page. Example: source band at top
    // 100, target at 200, object top 120 becomes 20.
    moved.top += current->bands[m_selection.band].top - current->bands[target].top;
    // The object is removed and then appended to the target, and addObject points the selection at
    // its new index.
    current->bands[m_selection.band].objects.removeAt(m_selection.object);
    addObject(target, std::move(moved));
}

void TDesignPage::addObject(int bandIndex, TReportObject object)
{
    TReportBand *owner = band(bandIndex);
    // An out-of-range band index adds nothing.
    if (!owner)
        return;
    owner->objects.append(std::move(object));
    // The selection is set directly rather than through setSelection, so that both signals follow
    // the addition.
    m_selection = {bandIndex, int(owner->objects.size() - 1)};
    emit selectionChanged();
    notifyChanged();
}

// Classes that are not in the table are refused.
void TDesignPage::insertBand(const QString &className, const QString &dataSetName)
{
    TReportPage *current = page();
    if (!current)
        return;
    const int rank = printRank(className);
    if (rank >= int(std::size(bandKinds)))
        return;
    TReportBand added;
    added.kind = bandKinds[rank].kind;
    added.className = className;
    // The name drops the first four characters of the class: TfrxMasterData gives MasterData1,
    // then MasterData2.
    added.name = uniqueDesignName(*m_report, added.className.mid(4));
    added.height = newBandHeight;
    added.width = printableWidth();
    // Only bands that walk data keep the data set.
    if (walksData(added))
        added.dataSetName = dataSetName;

    // A child follows the selected band and becomes its child; a detail band follows the
    // selected data band of the level above and the details already under it; other bands
    // follow the last band that prints before them.
    const int level = dataBandLevel(className);
    const TReportBand *selected = band(m_selection.band);
    int anchor = -1;
    if (added.kind == TBandKind::Child && selected) {
        anchor = m_selection.band;
        // An existing childName on the selected band is kept; the new child is then positioned
        // after it but not linked to it.
        if (current->bands[anchor].childName.isEmpty())
            current->bands[anchor].childName = added.name;
    } else if (level > 0 && selected && walksData(*selected)
               && dataBandLevel(selected->className) < level) {
        anchor = m_selection.band;
        // Walks down from the selected data band while the band directly below is at the new
        // band's level or deeper. Example: with a master at level 0 followed by two level-1
        // details, a new level-1 band goes below the second detail.
        for (bool moved = true; moved;) {
            moved = false;
            int next = -1; // the band right below the anchor
            for (int b = 0; b < current->bands.size(); ++b)
                if (current->bands[b].top > current->bands[anchor].top
                    && (next < 0 || current->bands[b].top < current->bands[next].top))
                    next = b;
            if (next >= 0 && dataBandLevel(current->bands[next].className) >= level) {
                anchor = next;
                moved = true;
            }
        }
    } else {
        // Otherwise the anchor is the lowest band whose print rank is no higher than the new
        // band's.
        for (int b = 0; b < current->bands.size(); ++b) {
            const TReportBand &each = current->bands[b];
            if (printRank(each) <= rank
                && (anchor < 0 || each.top > current->bands[anchor].top))
                anchor = b;
        }
    }
    // With no anchor the new band goes to the top at bandGap; otherwise it goes one gap below the
    // anchor's bottom.
    added.top = anchor < 0 ? bandGap
                           : current->bands[anchor].top + current->bands[anchor].height + bandGap;
    const double anchorTop = anchor < 0 ? -1e9 : current->bands[anchor].top;
    // Every band below the anchor's top moves down by the new height plus a gap; with no anchor,
    // every band moves. The anchor and bands sharing its top stay.
    for (TReportBand &each : current->bands)
        if (each.top > anchorTop)
            each.top += added.height + bandGap;
    // Bands are appended to the list; print position comes from top, not list order.
    current->bands.append(added);
    m_selection = {int(current->bands.size() - 1), -1};
    emit selectionChanged();
    notifyChanged();
}

void TDesignPage::insertBand(TBandKind kind, const QString &dataSetName)
{
    // Uses the first table entry of that kind; Unknown matches nothing.
    for (const TDesignBandKind &each : bandKinds)
        if (each.kind == kind && kind != TBandKind::Unknown) {
            insertBand(QString::fromLatin1(each.className), dataSetName);
            return;
        }
}

// Returns false when no band is selected; otherwise the memo is added to the selected band.
bool TDesignPage::insertMemo(const QString &text, const QString &dataSetName,
                             const QString &field)
{
    const TReportBand *target = band(m_selection.band);
    if (!target)
        return false;
    double right = 0;
    for (const TReportObject &each : target->objects)
        right = qMax(right, qMax(each.left, each.left + each.width));
    TReportObject memo;
    memo.name = uniqueDesignName(*m_report, QStringLiteral("Memo"));
    memo.text = text;
    memo.dataSetName = dataSetName;
    memo.dataField = field;
    memo.width = 96;
    // The memo is 20 high, or the band's height when that is smaller; bands under one grid step
    // high still get 20.
    memo.height = target->height >= gridStep ? qMin(20.0, target->height) : 20;
    // Placed at the next grid step past the rightmost object: a right edge of 130 gives ceil(32.5)
    // * 4 = 132. When it would overrun the printable width, it starts again at 0.
    memo.left = std::ceil(right / gridStep) * gridStep;
    if (memo.left + memo.width > printableWidth())
        memo.left = 0;
    addObject(m_selection.band, std::move(memo));
    return true;
}

void TDesignPage::deleteSelection()
{
    TReportPage *current = page();
    TReportBand *selected = band(m_selection.band);
    if (!selected)
        return;
    if (selectedObject()) {
        selected->objects.removeAt(m_selection.object);
        m_selection.object = -1;
    } else {
        const QString name = selected->name;
        current->bands.removeAt(m_selection.band);
        // Other bands that named the deleted band as their child lose that link
        // (case-insensitive). The bands below are not moved up.
        for (TReportBand &each : current->bands)
            if (each.childName.compare(name, Qt::CaseInsensitive) == 0)
                each.childName.clear();
        m_selection = {};
    }
    emit selectionChanged();
    notifyChanged();
}

// Requires a selected object, which keyPressEvent checks. Steps are one unit and not snapped; with
// resize, the arrows change width and height instead.
void TDesignPage::nudge(int key, bool resize)
{
    TReportObject *object = selectedObject();
    const double dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const double dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    if (resize) {
        object->width += dx;
        object->height += dy;
    } else {
        object->left += dx;
        object->top += dy;
    }
    notifyChanged();
}

void TDesignPage::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        if (m_selection.band >= 0) {
            deleteSelection();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (selectedObject()) {
            nudge(event->key(), event->modifiers() & Qt::ShiftModifier);
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape undoes one thing at a time: first a drag in progress, then a drawing tool, then
        // the selection.
        if (m_drag != TDrag::None) {
            // A move or resize under way goes back to where it began.
            TReportObject *object = selectedObject();
            if (object && (m_drag == TDrag::Move || m_drag == TDrag::Resize) && m_dragStarted) {
                object->left = m_origLeft;
                object->top = m_origTop;
                object->width = m_origWidth;
                object->height = m_origHeight;
                notifyChanged();
            }
            m_drag = TDrag::None;
            update();
            return;
        }
        if (m_tool != TDesignTool::Select) {
            setTool(TDesignTool::Select);
            emit toolChanged();
            return;
        }
        if (m_selection.band >= 0) {
            setSelection({});
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled here go to the default handling.
    QWidget::keyPressEvent(event);
}

} // namespace report

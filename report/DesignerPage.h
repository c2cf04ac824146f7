// The report designer's page: bands and objects drawn, selected and edited with mouse and keys.
#pragma once

#include "report/PreparedReport.h"
#include "report/ReportModel.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <span>

// The designer's drawing of one report page: bands as labelled strips stacked by their Top,
// their objects drawn as the output draws them, and the mouse and keys that edit them.
namespace report {

enum class TDesignTool { Select, Memo, Line, Shape, Picture };

// A band (object -1), an object of a band, or nothing (band -1: the page itself).
struct TDesignSelection {
    int band = -1;
    int object = -1;
    bool operator==(const TDesignSelection &other) const = default;
};

// The band classes the designer can insert, in the order a report prints them (their titles:
// bandKindTitle).
struct TDesignBandKind {
    TBandKind kind;
    const char *className;
};
std::span<const TDesignBandKind> designBandKinds();
// Its title on Insert > Band.
QString designBandTitle(const TDesignBandKind &kind);

// The element's name for a new band or object: `prefix` and the smallest number that no
// page, band or object of the report is named with (letter case ignored).
QString uniqueDesignName(const TReportTemplate &report, const QString &prefix);

// Whether a page, band or object of the report is named `name` (letter case ignored).
bool designNameUsed(const TReportTemplate &report, const QString &name);

// Sets a band's height; the bands below it keep their distance to it.
void setBandHeight(TReportPage &page, int band, double height);

class TDesignPage : public QWidget {
    Q_OBJECT
public:
    explicit TDesignPage(QWidget *parent = nullptr);

    void setReport(TReportTemplate *report, int pageIndex);
    TReportPage *page() const;

    TDesignSelection selection() const { return m_selection; }
    void setSelection(TDesignSelection selection);
    TDesignTool tool() const { return m_tool; }
    void setTool(TDesignTool tool);

    // The top-left corner of the page's printable area in this widget: band tops and object
    // positions are measured from there (objects from their band's top).
    QPointF origin() const;

    // Puts a new band of `kind` where the report prints it, below the bands printed before it.
    void insertBand(TBandKind kind, const QString &dataSetName);
    // The same by the band's class (one of designBandKinds()): detail data, column headers...
    // A data band walks `dataSetName`.
    void insertBand(const QString &className, const QString &dataSetName);
    // A memo showing `text` in the selected band (the band of the selected object), right of
    // its other objects; false when no band is selected.
    bool insertMemo(const QString &text, const QString &dataSetName, const QString &field);
    void deleteSelection();
    // The model was changed elsewhere: draw it afresh.
    void modelChanged();

    QSize sizeHint() const override;

signals:
    void selectionChanged();
    // This widget changed the model.
    void changed();
    // A new object is placed; the tool is Select again.
    void toolChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The eight grab handles of a selected object, clockwise from the top-left corner.
    enum class THandle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft,
                         Left };
    enum class TDrag { None, Move, Resize, BandHeight, Create };

    TReportBand *band(int index) const;
    TReportObject *selectedObject() const;
    // Page coordinates: the printable area's top-left is (0, 0).
    QPointF toPage(const QPointF &widgetPoint) const;
    QRectF bandRect(const TReportBand &band) const;
    QRectF captionRect(const TReportBand &band) const;
    QRectF objectRect(int bandIndex, const TReportObject &object) const;
    double printableWidth() const;
    int bandAt(const QPointF &pagePoint, bool withCaption) const;
    TDesignSelection objectAt(const QPointF &pagePoint) const;
    int bandEdgeAt(const QPointF &pagePoint) const;
    THandle handleAt(const QPointF &pagePoint) const;
    QList<QPointF> handlePoints(const QRectF &rect) const;
    void updateCursor(const QPointF &pagePoint);

    void dragTo(const QPointF &pagePoint);
    void finishCreate(const QPointF &pagePoint);
    void finishMove();
    void addObject(int bandIndex, TReportObject object);
    void nudge(int key, bool resize);
    void rebuild();
    void notifyChanged();

    TReportTemplate *m_report = nullptr;
    int m_pageIndex = 0;
    TDesignSelection m_selection;
    TDesignTool m_tool = TDesignTool::Select;

    TDrag m_drag = TDrag::None;
    THandle m_handle = THandle::None;
    bool m_dragStarted = false;
    QPointF m_pressPoint;
    int m_dragBand = -1;
    double m_origLeft = 0, m_origTop = 0, m_origWidth = 0, m_origHeight = 0;
    QPointF m_createEnd;

    // The page drawn as the output draws it, rebuilt when the model changes.
    TPreparedReport m_scene;
    // Decoded pictures by the bytes they came from, so that a drag does not decode them again.
    QHash<QByteArray, QImage> m_pictures;
};

} // namespace report

// The renderer: a template laid out over its data sets into pages of primitives.
#pragma once

#include "report/DataSet.h"
#include "report/PreparedReport.h"
#include "report/ReportModel.h"

#include <QList>
#include <functional>
#include <memory>

// Lays a template out over its data sets into pages of primitives.
//
// Bands: the report title once at the start; page header and page footer on every page; per
// master data band (bound by its DataSetName to a data set's UserName, case-insensitive)
// its header, one band per row with the group headers/footers whose Condition changes, and its
// footer; the report summary at the end. A band that does not fit on the page starts a new
// page (with the page header). Stretched memos grow with their word-wrapped text and their
// band with them.
//
// Text: "[...]" expressions (Expression.h; TotalPages# lays the report out twice). An
// expression that cannot be evaluated prints nothing and is listed in the result's problems.
// Script text is kept but never run. Objects below a stretched memo move down with it; bands
// and objects with Visible="False" print nothing (a hidden master data band's rows are still
// walked); page headers and footers with PrintOnFirstPage="False" skip the first page;
// headers and group headers with ReprintOnNewPage="True" open every new page of their rows; a
// group header with KeepTogether="True" moves its group to a new page rather than split it
// where the group fits on one; a master data band without data prints RowCount times; column headers and footers open and close
// every page inside the page header and footer; TfrxGradientView fills its box from BeginColor to EndColor; pictures come from their own
// data, a data set's field (DataSet, DataField) or a file (FileLink, may hold "[...]"), keep
// their proportions unless KeepAspectRatio="False", keep their own size with
// Stretched="False" (cut off at a smaller box) and stand in the box's centre with
// Center="True".
//
// Objects placed on a page outside every band print on every page at their place, under the
// bands, with the row current as the page begins; so does the page's Frame, round the
// printable area. A page with Columns fills its body down one
// column, then the next (ColumnPositions, else ColumnWidth apart), then a new page; a data band
// with Columns puts its rows side by side, ColumnWidth plus ColumnGap apart. Aggregates in the
// page footer count the rows placed on their page. A data band's Filter leaves out the rows it
// is false for (a detail band's is read for each master row). A memo takes its band's font
// with ParentFont="True", and where ParentFont is not written and it sets no font of its own.
// Rotation turns a memo's text; frames coloured clNone, and sides of a frame whose own line is,
// are not drawn; shapes are drawn as their Shape says (diagonals as lines), without fill for
// BrushStyle="bsClear".
//
// Detail data bands print all their rows after each row of the data band a level above: detail
// data under master data, subdetail data under detail data, data bands 4 to 6 further down.
// Headers and group headers belong to the data band below them, footers and group footers to
// the one above (by Top; a footer closes the innermost detail still without one). A master data band naming no data set prints once; one
// naming a data set nobody gave prints no row (its header and footer still print). Aggregates
// in a group footer count that group only. A band taller than the page is cut off at the
// page's end; a template without a page gives one empty A4 page.
namespace report {

class TReportPreparer {
public:
    TReportPreparer(const TReportTemplate &report, QList<const TReportDataSet *> dataSets);
    ~TReportPreparer();

    // Lays out until the report is complete or about `budgetMs` milliseconds have passed
    // (negative: to the end). Returns true when complete. Pages of the result are final as
    // soon as they appear in it, so a preview can show them while the rest is prepared.
    bool run(int budgetMs = -1);
    bool finished() const;
    // 0..1, for a progress display.
    double progress() const;
    const TPreparedReport &result() const;
    TPreparedReport takeResult();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// What a memo prints: its text, or for a memo bound to a field without text, that field.
QString memoText(const TReportObject &object);
// The paper of a page in pixels as it prints: damaged sizes give A4, a landscape page is wider
// than high.
QSizeF paperSize(const TReportPage &page);
// The look of a memo as every page shows it (font, colours, frame, alignment, wrapping); the
// designer draws its objects with it too.
TPreparedStyle memoStyle(const TReportObject &object);

// The one message about the texts of `report` that could not be evaluated (they print
// nothing), naming each object; empty when there are none.
QString problemsMessage(const TPreparedReport &report);

// Prepares the whole report in one go.
TPreparedReport prepareReport(const TReportTemplate &report,
                              QList<const TReportDataSet *> dataSets);

} // namespace report

// Preparing a report must cost time in proportion to its rows, and the preview must have its
// first page quickly. Prints, for a five-column list report (title, page header, one band per
// row, a footer with a count and a sum, a page footer with "Page [Page#] of [TotalPages#]", so
// laid out twice), the median time to prepare 10,000 and 100,000 rows and their ratio (goal: at
// most 11), and the time until the first page of the 10,000-row report is available (goal:
// under 0.5 s); then the median and range of writing those reports as PDF, taken in turns,
// with their ratio (the export must stay linear: goal at most 11) and the peak memory each
// export adds. Last, the export against its limits, taken in turns with it: Qt's PDF writer
// drawing the same prepared texts alone (font, colour, box and alignment as the report draws
// them, the font and colour set where they change), and drawing those texts with their frames
// (each frame one rectangle, a page's frames of one pen in one call); the ratios are per round,
// as median and range (goal: at most 1.3). Run with QT_QPA_PLATFORM=offscreen where
// there is no display.

#include "Timing.h"
#include "report/Export.h"
#include "report/Renderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextOption>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <utility>
#include <vector>

using namespace report;

namespace {

constexpr int smallRows = 10000;
constexpr int largeRows = 100000;
constexpr int runs = 9;
// Writing 100,000 rows as PDF takes seconds: fewer turns.
constexpr int pdfRuns = 5;

TReportObject memo(const QString &text, double left, double width)
{
    TReportObject object;
    object.text = text;
    object.left = left;
    object.width = width;
    object.height = 18;
    object.frame.typ = ftLeft | ftRight | ftTop | ftBottom;
    return object;
}

TReportBand band(TBandKind kind, const QString &name, double top,
                 const QList<TReportObject> &objects)
{
    TReportBand result;
    result.kind = kind;
    result.name = name;
    result.top = top;
    result.height = 18;
    result.objects = objects;
    return result;
}

TReportTemplate listReport()
{
    const QStringList fields = {QStringLiteral("id"), QStringLiteral("name"),
                                QStringLiteral("city"), QStringLiteral("amount"),
                                QStringLiteral("made")};
    QList<TReportObject> titles, cells;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        titles.append(memo(fields.at(i), 140.0 * double(i), 140));
        cells.append(memo(QStringLiteral("[Report.\"%1\"]").arg(fields.at(i)), 140.0 * double(i),
                          140));
    }
    cells[3].displayFormat = QStringLiteral("#,##0.00");
    TReportBand master = band(TBandKind::MasterData, QStringLiteral("MasterData1"), 100, cells);
    master.dataSetName = QStringLiteral("Report");
    TReportTemplate report = newReportTemplate();
    report.pages[0].bands = {
        band(TBandKind::ReportTitle, QStringLiteral("ReportTitle1"), 0,
             {memo(QStringLiteral("Customers on [Date]"), 0, 700)}),
        band(TBandKind::PageHeader, QStringLiteral("PageHeader1"), 40, titles),
        master,
        band(TBandKind::Footer, QStringLiteral("Footer1"), 140,
             {memo(QStringLiteral("[COUNT(MasterData1)] customers"), 0, 280),
              memo(QStringLiteral("[SUM(<Report.\"amount\">,MasterData1)]"), 420, 140)}),
        band(TBandKind::PageFooter, QStringLiteral("PageFooter1"), 200,
             {memo(QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 700)}),
    };
    return report;
}

TReportDataSet customers(int rows)
{
    TReportDataSet data;
    data.UserName = QStringLiteral("Report");
    data.setFields({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("city"),
                    QStringLiteral("amount"), QStringLiteral("made")});
    for (int i = 1; i <= rows; ++i)
        data.appendRow({i, QStringLiteral("Customer %1").arg(i),
                        QStringLiteral("City %1").arg(i % 50), i * 1.25,
                        QStringLiteral("2024-01-%1 10:00:00.000").arg(i % 28 + 1, 2, 10,
                                                                       QLatin1Char('0'))});
    return data;
}

// The time to prepare; the report prepared before is freed only afterwards, as a preview keeps
// its pages until the next report is ready.
double prepareTime(const TReportTemplate &report, const TReportDataSet &data,
                   TPreparedReport &kept)
{
    TPreparedReport prepared;
    const double time = millisecondsOf([&] { prepared = prepareReport(report, {&data}); });
    kept = std::move(prepared);
    return time;
}

// The limit the PDF export is measured against: the same pages through Qt's PDF writer, each
// text drawn as the report draws it (font, colour, box, alignment, wrapping; the font and colour
// set only where the style changes) and, with `frames`, each framed text's frame as one
// rectangle of its pen, a page's frames of one pen in one call after its texts; nothing else.
void writeTextsPdf(const TPreparedReport &prepared, const QString &fileName, bool frames)
{
    QPdfWriter writer(fileName);
    writer.setResolution(96);
    QPainter painter;
    // A page's frames, a list of rectangles per pen.
    std::vector<std::pair<QPen, std::vector<QRectF>>> frameRects;
    for (size_t i = 0; i < prepared.pages.size(); ++i) {
        const TPreparedPage &page = prepared.pages[i];
        writer.setPageLayout(pageLayoutOf(page.size));
        if (i == 0) {
            painter.begin(&writer);
            // Until it is handed a pen, Qt's PDF engine outlines every stroke as a filled
            // hairline path; the report hands it one when it fills the page white first.
            painter.setPen(Qt::NoPen);
        } else {
            writer.newPage();
        }
        int current = -1;
        QTextOption option;
        size_t group = 0; // the current style's list of frames, if it has a frame
        for (const TPrimitive &item : page.items) {
            if (item.kind != TPrimitiveKind::Text)
                continue;
            const TPreparedStyle &style = prepared.styleOf(item);
            const bool framed = frames && style.frameLines && style.frameWidth > 0;
            if (item.style != current) {
                painter.setFont(style.font);
                painter.setPen(style.textColor);
                option = QTextOption(style.alignment);
                option.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
                current = item.style;
                if (framed) {
                    const QPen pen(style.frameColor, style.frameWidth);
                    group = size_t(std::find_if(frameRects.begin(), frameRects.end(),
                                                [&](const auto &entry) {
                                                    return entry.first == pen;
                                                })
                                   - frameRects.begin());
                    if (group == frameRects.size())
                        frameRects.push_back({pen, {}});
                }
            }
            painter.drawText(item.rect.adjusted(textGap, 0, -textGap, 0), item.text, option);
            if (framed)
                frameRects[group].second.push_back(item.rect);
        }
        for (auto &[pen, rects] : frameRects) {
            painter.setPen(pen);
            painter.drawRects(rects.data(), int(rects.size()));
        }
        frameRects.clear();
    }
    painter.end();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const TReportTemplate report = listReport();
    const TReportDataSet small = customers(smallRows);
    const TReportDataSet large = customers(largeRows);

    TPreparedReport smallReport, largeReport;
    prepareTime(report, small, smallReport); // warm-up: fonts, locale
    // Taken in turns, so that the load of a shared machine weighs on both alike.
    std::vector<double> smallTimes, largeTimes;
    for (int i = 0; i < runs; ++i) {
        smallTimes.push_back(prepareTime(report, small, smallReport));
        largeTimes.push_back(prepareTime(report, large, largeReport));
    }
    const double smallMs = median(smallTimes);
    const double largeMs = median(largeTimes);

    std::vector<double> firstPage;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        TReportPreparer preparer(report, {&small});
        // The slices a preview lays out between its repaints.
        while (preparer.result().pages.empty() && !preparer.run(50)) {
        }
        firstPage.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::printf("List report of 5 columns, laid out twice for its page count; median of %d runs\n",
                runs);
    std::printf("  %6d rows: %8.1f ms, %zu pages\n", smallRows, smallMs,
                smallReport.pages.size());
    std::printf("  %6d rows: %8.1f ms, %zu pages\n", largeRows, largeMs,
                largeReport.pages.size());
    std::printf("  ratio: %.2f (goal <= 11)\n", largeMs / smallMs);
    std::printf("  first page of %d rows: %.1f ms (goal < 500)\n", smallRows, median(firstPage));

    // The PDF export of both reports, the cases taken in turns (each round starting with the
    // other): time and the peak memory above what was resident before the export.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    std::vector<double> smallPeak, largePeak;
    double smallSize = 0, largeSize = 0; // MB
    const auto exportCase = [&](const TPreparedReport &prepared, std::vector<double> &peak,
                                double &size) {
        return [&] {
            // Heap pages freed by earlier steps go back first, or the export would reuse them
            // unseen.
            malloc_trim(0);
            const long before = residentKilobytes();
            resetPeakMemory();
            exportReport(prepared, TExportFormat::PDF, pdf);
            peak.push_back(double(peakMemoryKilobytes() - before) / 1024);
            size = double(QFileInfo(pdf).size()) / (1 << 20);
        };
    };
    const std::vector<std::vector<double>> pdfTimes =
        alternating(pdfRuns, {exportCase(smallReport, smallPeak, smallSize),
                              exportCase(largeReport, largePeak, largeSize)});
    std::printf("PDF export (%zu and %zu pages); median and range of %d runs\n",
                smallReport.pages.size(), largeReport.pages.size(), pdfRuns);
    printSpread("10000 rows, time", pdfTimes[0], "ms");
    printSpread("100000 rows, time", pdfTimes[1], "ms");
    printRatio("of the times", pdfTimes[1], pdfTimes[0], 11);
    printSpread("10000 rows, peak memory added", smallPeak, "MB");
    printSpread("100000 rows, peak memory added", largePeak, "MB");
    std::printf("  files: %.1f MB and %.1f MB\n", smallSize, largeSize);

    // The export against its limits, the three taken in turns at each size.
    const QString limitPdf = folder.filePath(QStringLiteral("limit.pdf"));
    for (const TPreparedReport *prepared : {&smallReport, &largeReport}) {
        const std::vector<std::vector<double>> times = alternating(
            pdfRuns, {[&] { exportReport(*prepared, TExportFormat::PDF, pdf); },
                      [&] { writeTextsPdf(*prepared, limitPdf, false); },
                      [&] { writeTextsPdf(*prepared, limitPdf, true); }});
        std::printf("PDF export of %d rows against Qt's PDF writer; median and range of %d runs\n",
                    prepared == &smallReport ? smallRows : largeRows, pdfRuns);
        printSpread("export", times[0], "ms");
        printSpread("Qt, the texts alone", times[1], "ms");
        printSpread("Qt, the texts and frames", times[2], "ms");
        printRatio("to the texts alone", times[0], times[1], 1.3);
        printRatio("to the texts and frames", times[0], times[2], 1.3);
    }
    return 0;
}

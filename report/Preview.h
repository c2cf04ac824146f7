#pragma once

#include "report/PreparedReport.h"

#include <QDialog>
#include <functional>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

// The preview window: pages of a prepared report, zoom, page navigation, print and export.
namespace report {

class TReportPreparer;

class TReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreviewWindow(QWidget *parent = nullptr);
    ~TReportPreviewWindow() override;

    // Shows the pages as the preparer produces them: the first page appears as soon as it is
    // laid out, the rest follows from the event loop with the progress shown. The window does
    // not own the preparer; it must outlive the window's exec().
    void setPreparer(TReportPreparer *preparer);
    // A report already complete.
    void setReport(const TPreparedReport *report);

    int pageCount() const;
    int currentPage() const; // 0-based
    void setCurrentPage(int page);
    double zoom() const;     // 1 = 100 %
    void setZoom(double zoom);

signals:
    // The first page is on the screen.
    void firstPageShown();
};

} // namespace report

// The preview window: pages of a prepared report, zoom, page navigation, print and export.
#pragma once

#include "report/Export.h"
#include "report/PreparedReport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QProgressDialog;
class QSpinBox;
class QToolBar;

namespace report {

class TReportPreparer;
class TPreviewPages;

class TReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreviewWindow(QWidget *parent = nullptr);
    ~TReportPreviewWindow() override;

    // Shows the pages as the preparer produces them: the first page appears as soon as it is
    // laid out, the rest follows from the event loop with the progress shown; closing the
    // window stops the preparation where it is. The window does not own the preparer; it
    // must outlive the window's exec().
    void setPreparer(TReportPreparer *preparer);
    // A report already complete.
    void setReport(const TPreparedReport *report);
    // The template file the pages come from, whose name the export dialogs propose; none by
    // default.
    void setReportFile(const QString &fileName) { m_reportFile = fileName; }

    int pageCount() const;
    int currentPage() const; // 0-based
    void setCurrentPage(int page);
    double zoom() const;     // 1 = 100 %
    void setZoom(double zoom);

signals:
    // The first page is on the screen.
    void firstPageShown();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Fit { None, PageWidth, WholePage };

    void zoomIn();
    void zoomOut();
    // Zooms so that a page fills the view's width, or shows whole, and keeps doing so as the
    // window is resized.
    void zoomToFit(Fit fit);
    void applyFit();
    void showPages(TReportPreparer *preparer, const TPreparedReport *report);
    void prepareSlice();
    // Lays out what is left before the whole report is printed or exported.
    void finishPreparation();
    void pagesChanged();
    void showPagePosition();
    // What the zoom box shows for the current zoom.
    QString zoomText() const;
    void showZoom();
    void applyZoomText(const QString &text);
    void printPages();
    void exportPages(TExportFormat format);

    TReportPreparer *m_preparer = nullptr;
    QString m_reportFile;
    TPreviewPages *m_pages = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *m_firstAction = nullptr;
    QAction *m_previousAction = nullptr;
    QAction *m_nextAction = nullptr;
    QAction *m_lastAction = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_problemLabel = nullptr; // texts that cannot be evaluated
    QProgressBar *m_progressBar = nullptr;
    QTimer m_prepareTimer;
    int m_currentPage = 0;
    Fit m_fit = Fit::None;
    bool m_firstPageShown = false;
};

// The progress of a long job (preparing, printing, exporting): a window that is not modal and
// appears only once the job has lasted a moment, so that short jobs show nothing.
class TJobProgress {
public:
    TJobProgress(QWidget *owner, const QString &label);
    ~TJobProgress();
    TJobProgress(const TJobProgress &) = delete;
    TJobProgress &operator=(const TJobProgress &) = delete;

    void update(int done, int total);

private:
    QWidget *m_owner;
    QString m_label;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
};

// Prints the pages after the print dialog (platform::choosePrinter), one sheet per page of
// the page's own size, the range chosen in the dialog; nothing when it is cancelled.
void printReport(const TPreparedReport &report, QWidget *owner);

// The file to export to, asked through the save dialog with the filter's file types and
// extension; empty when the dialog is cancelled.
QString askExportFileName(QWidget *owner, TExportFormat format, const QString &proposed);

// exportReport with its progress shown over `owner`.
void exportReportWithProgress(const TPreparedReport &report, TExportFormat format,
                              const QString &fileName, QWidget *owner);

} // namespace report

/*
 * The print preview: a scroll area that stacks a prepared report's pages one below the other and
 * paints only those in view, inside a dialog whose tool bar prints, exports, zooms and moves
 * between pages, with a status bar for position, problems and progress. The report may still be in
 * preparation: a zero-interval timer runs the preparer in slices while the window is shown, and
 * pagesChanged then lays out the new pages, updates the page box and progress bar, and fits the
 * zoom once the first pages arrive. The scroll area reports back through three std::function hooks
 * that the dialog sets, and m_programmatic keeps scrolls made by the code from moving the current
 * page. Printing and exporting first finish preparation, then report through TJobProgress, which
 * opens a non-modal progress window only after a job has run 400 ms.
 */
#include "report/Preview.h"

#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "report/Renderer.h"
#include "report/ReportTexts.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Screen pixels of grey around and between the pages.
constexpr double pageGap = 12;
// Every zoom the window sets is clamped to this range; zoomIn and zoomOut step through zoomSteps,
// whose increasing order their searches rely on.
constexpr double minimumZoom = 0.1;
constexpr double maximumZoom = 8;
constexpr double zoomSteps[] = {0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8};
// Preparation runs in slices this long, so that the window stays responsive.
constexpr int sliceMs = 50;
// A job shorter than this shows no progress window.
constexpr qint64 progressDelayMs = 400;

// Errors from printing and exporting end here, as a message box with the error caption.
void showFailure(QWidget *owner, const platform::Error &failure)
{
    platform::messageBox(owner, failure.message(), reportTexts().error,
                         platform::Icon::Error);
}

} // namespace

// The pages, stacked one below the other; only the ones in view are drawn, so that a long
// report costs no more than a short one to show.
class TPreviewPages : public QAbstractScrollArea {
public:
    explicit TPreviewPages(QWidget *parent) : QAbstractScrollArea(parent)
    {
        setObjectName(QStringLiteral("pages"));
        setFocusPolicy(Qt::StrongFocus);
        // Always there, so that fitting a page to the width does not change the width.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        verticalScrollBar()->setSingleStep(40);
        horizontalScrollBar()->setSingleStep(40);
    }

    // The zoom is kept; the layout starts over, and a null report leaves no pages.
    void setReport(const TPreparedReport *report)
    {
        m_report = report;
        m_tops.clear();
        m_end = pageGap;
        m_widest = 0;
        pagesAdded();
    }

    // Lays out the pages the report has gained.
    void pagesAdded()
    {
        // Only pages past those already laid out are added, so this relies on the report only ever
        // gaining pages at its end; at zoom 1 with pages 1123 high, the tops come out as 12, 1147
        // (12 + 1123 + 12), 2282.
        const size_t count = m_report ? m_report->pages.size() : 0;
        if (count == m_tops.size())
            return;
        for (size_t i = m_tops.size(); i < count; ++i) {
            const QSizeF size = m_report->pages[i].size;
            m_tops.push_back(m_end);
            m_end += size.height() * m_zoom + pageGap;
            m_widest = std::max(m_widest, size.width());
        }
        updateScrollBars();
        viewport()->update();
    }

    const TPreparedReport *report() const { return m_report; }
    int pageCount() const { return int(m_tops.size()); }
    double zoom() const { return m_zoom; }

    // Keeps the point in the middle of the view where it was on its page.
    void setZoom(double zoom)
    {
        if (zoom == m_zoom)
            return;
        // The anchor is kept in unzoomed page pixels: with the middle at y 600 on a page whose top
        // is 12, onPage is 588, and at zoom 2 the view is scrolled so that 12 + 1176 is in the
        // middle again.
        const int anchor = pageAtMiddle();
        const double y = verticalScrollBar()->value() + viewport()->height() / 2.0;
        const double onPage = anchor < 0 ? 0 : (y - m_tops[size_t(anchor)]) / m_zoom;
        const QScrollBar *across = horizontalScrollBar();
        // The horizontal position is kept as a share of the range; with no range it becomes the
        // middle, 0.5.
        const double acrossShare =
            across->maximum() > 0 ? double(across->value()) / across->maximum() : 0.5;
        m_zoom = zoom;
        // Every page is laid out again at the new zoom.
        m_tops.clear();
        m_end = pageGap;
        pagesAdded();
        // Set around the scroll bar changes so that scrollContentsBy does not take them for the
        // user's scrolling and recompute the current page.
        m_programmatic = true;
        if (anchor >= 0)
            verticalScrollBar()->setValue(
                qRound(m_tops[size_t(anchor)] + onPage * m_zoom - viewport()->height() / 2.0));
        horizontalScrollBar()->setValue(qRound(acrossShare * horizontalScrollBar()->maximum()));
        m_programmatic = false;
        viewport()->update();
    }

    void scrollToPage(int page)
    {
        if (page < 0 || size_t(page) >= m_tops.size())
            return;
        m_programmatic = true;
        // The gap above the page stays in view; the scroll bar clamps a value beyond its range,
        // such as for the last pages.
        verticalScrollBar()->setValue(qRound(m_tops[size_t(page)] - pageGap));
        m_programmatic = false;
    }

    // The page under the middle of the view (the one above in a gap); -1 without pages.
    int pageAtMiddle() const
    {
        if (m_tops.empty())
            return -1;
        const double y = verticalScrollBar()->value() + viewport()->height() / 2.0;
        const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
        // upper_bound finds the first page starting below y, and the page before it is the answer:
        // with tops 12 and 1147, y 1140 gives page 0, since the gap under a page counts as that
        // page, and y in the top gap also gives 0.
        return after == m_tops.begin() ? 0 : int(after - m_tops.begin()) - 1;
    }

    double widestPage() const { return m_widest; }
    double tallestPage() const
    {
        double tallest = 0;
        // The pages of a report mostly share their size; the first ones stand for all.
        for (size_t i = 0; i < std::min<size_t>(m_tops.size(), 8); ++i)
            tallest = std::max(tallest, m_report->pages[i].size.height());
        return tallest;
    }
    // The room a page has at fitting zooms: no horizontal scroll bar is needed then.
    QSizeF room() const
    {
        // The vertical bar is always shown, so the width already excludes it; the horizontal bar's
        // height is given back because fitting zooms leave nothing to scroll across.
        const QScrollBar *across = horizontalScrollBar();
        const int barHeight = across->isVisible() ? across->height() : 0;
        return QSizeF(viewport()->width() - 2 * pageGap,
                      viewport()->height() + barHeight - 2 * pageGap);
    }

    // Set by the preview window; each is called only when set.
    std::function<void()> scrolledByUser;
    std::function<void(bool in)> wheelZoom;
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (m_tops.empty())
            return;
        const double top = verticalScrollBar()->value();
        const double bottom = top + viewport()->height();
        // At least the view's width, so that a page narrower than the view is centred in it.
        const double contentWidth =
            std::max(m_widest * m_zoom + 2 * pageGap, double(viewport()->width()));
        // The first page in view: the one before the first that starts below the view's top.
        size_t page = size_t(std::upper_bound(m_tops.begin(), m_tops.end(), top) - m_tops.begin());
        // A page that starts above the view's top may still reach into it, hence the step back by
        // one.
        page = page > 0 ? page - 1 : 0;
        for (; page < m_tops.size() && m_tops[page] < bottom; ++page) {
            const QSizeF size = m_report->pages[page].size;
            // Each page is centred across the content and moved by both scroll values; its box is
            // in viewport coordinates at the current zoom.
            const QRectF box((contentWidth - size.width() * m_zoom) / 2
                                 - horizontalScrollBar()->value(),
                             m_tops[page] - top, size.width() * m_zoom, size.height() * m_zoom);
            // The page stepped back to may end above the view.
            if (box.bottom() < 0)
                continue;
            // A shadow 3 pixels right and below, drawn before the page covers its own part of it.
            painter.fillRect(box.translated(3, 3), palette().color(QPalette::Shadow));
            painter.save();
            painter.translate(box.topLeft());
            painter.scale(m_zoom, m_zoom);
            // Clipping keeps items that reach past the paper out of the grey gap.
            painter.setClipRect(QRectF(QPointF(0, 0), size));
            paintPage(painter, *m_report, int(page));
            painter.restore();
        }
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        updateScrollBars();
        if (resized)
            resized();
    }

    // Ctrl with the wheel zooms instead of scrolling, in by turning away and out by turning back;
    // a purely horizontal turn is accepted and does nothing.
    void wheelEvent(QWheelEvent *event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            QAbstractScrollArea::wheelEvent(event);
            return;
        }
        if (event->angleDelta().y() != 0 && wheelZoom)
            wheelZoom(event->angleDelta().y() > 0);
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Page navigation belongs to the window.
            event->ignore();
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
        }
    }

    // The whole viewport is repainted rather than shifted, since paintEvent draws from the scroll
    // values.
    void scrollContentsBy(int, int) override
    {
        viewport()->update();
        if (!m_programmatic && scrolledByUser)
            scrolledByUser();
    }

private:
    // The vertical range ends where the last page and its gap end: with m_end 2282 and a view 800
    // high, the maximum is 1482; setting ranges can move the values, so the flag keeps that from
    // counting as the user's scrolling.
    void updateScrollBars()
    {
        m_programmatic = true;
        const QSize view = viewport()->size();
        QScrollBar *down = verticalScrollBar();
        down->setRange(0, std::max(0, int(std::ceil(m_end)) - view.height()));
        down->setPageStep(view.height());
        QScrollBar *across = horizontalScrollBar();
        across->setRange(
            0, std::max(0, int(std::ceil(m_widest * m_zoom + 2 * pageGap)) - view.width()));
        across->setPageStep(view.width());
        m_programmatic = false;
    }

    const TPreparedReport *m_report = nullptr;
    double m_zoom = 1;
    // Tops in zoomed pixels, increasing, which the binary searches of pageAtMiddle and paintEvent
    // need.
    std::vector<double> m_tops; // each page's top at the current zoom
    double m_end = pageGap;     // where the next page would start
    double m_widest = 0;        // unzoomed
    bool m_programmatic = false;
};

// The window opens at four fifths of the screen in each direction.
TReportPreviewWindow::TReportPreviewWindow(QWidget *parent) : QDialog(parent)
{
    const TReportTexts &texts = reportTexts();
    setWindowTitle(texts.previewCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    const QSize screen = platform::screenSize();
    resize(screen.width() * 4 / 5, screen.height() * 4 / 5);

    const QStyle *look = style();
    m_toolBar = new QToolBar(this);
    auto addTool = [this](const char *name, const QString &text, const QIcon &icon, auto slot) {
        QAction *action = m_toolBar->addAction(icon, text);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(text);
        connect(action, &QAction::triggered, this, platform::guarded(slot));
        return action;
    };
    const auto themeIcon = [look](const char *name, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QLatin1String(name), look->standardIcon(fallback));
    };
    addTool("actPrint", texts.print,
            QIcon::fromTheme(QStringLiteral("document-print")), [this] { printPages(); });
    auto *exportMenu = new QMenu(this);
    // One menu entry per export format, each exporting the report in that format.
    for (TExportFormat format : {TExportFormat::PDF, TExportFormat::HTML, TExportFormat::RTF,
                                 TExportFormat::XLSX, TExportFormat::ODT, TExportFormat::ODS,
                                 TExportFormat::JPEG, TExportFormat::TIFF}) {
        QAction *action = exportMenu->addAction(exportFilterInfo(format).name);
        connect(action, &QAction::triggered, this,
                platform::guarded([this, format] { exportPages(format); }));
    }
    QAction *exportAction =
        m_toolBar->addAction(themeIcon("document-save-as", QStyle::SP_DialogSaveButton),
                             texts.exportMenu);
    exportAction->setObjectName(QStringLiteral("actExport"));
    exportAction->setMenu(exportMenu);
    // An instant popup lets a click anywhere on the button open the menu.
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(exportAction)))
        button->setPopupMode(QToolButton::InstantPopup);
    m_toolBar->addSeparator();

    addTool("actZoomIn", texts.zoomIn, QIcon::fromTheme(QStringLiteral("zoom-in")),
            [this] { zoomIn(); });
    addTool("actZoomOut", texts.zoomOut,
            QIcon::fromTheme(QStringLiteral("zoom-out")), [this] { zoomOut(); });
    addTool("actWholePage", texts.wholePage, QIcon::fromTheme(QStringLiteral("zoom-fit-best")),
            [this] { zoomToFit(Fit::WholePage); });
    addTool("actPageWidth", texts.pageWidth, QIcon::fromTheme(QStringLiteral("zoom-fit-width")),
            [this] { zoomToFit(Fit::PageWidth); });
    // Typed text is never added as an entry; both activation and finished editing go to
    // applyZoomText, which ignores text equal to the current zoom, so the two firing together does
    // no harm.
    m_zoomBox = new QComboBox(m_toolBar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                         QStringLiteral("150%"), QStringLiteral("200%"), texts.pageWidth,
                         texts.wholePage});
    m_zoomBox->setMinimumContentsLength(10);
    connect(m_zoomBox, &QComboBox::textActivated, this,
            platform::guarded([this](const QString &text) { applyZoomText(text); }));
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this,
            platform::guarded([this] { applyZoomText(m_zoomBox->lineEdit()->text()); }));
    m_toolBar->addWidget(m_zoomBox);
    m_toolBar->addSeparator();

    m_firstAction = addTool("actFirstPage", texts.firstPage,
                            themeIcon("go-first", QStyle::SP_MediaSkipBackward),
                            [this] { setCurrentPage(0); });
    m_previousAction = addTool("actPreviousPage", texts.previousPage,
                               themeIcon("go-previous", QStyle::SP_ArrowLeft),
                               [this] { setCurrentPage(m_currentPage - 1); });
    m_pageBox = new QSpinBox(m_toolBar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // The range grows in pagesChanged; without keyboard tracking, typing "12" does not jump to
    // page 1 on the way.
    m_pageBox->setRange(1, 1);
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageBox->setMinimumWidth(m_pageBox->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
    connect(m_pageBox, &QSpinBox::valueChanged, this,
            platform::guarded([this](int value) { setCurrentPage(value - 1); }));
    m_toolBar->addWidget(m_pageBox);
    m_nextAction = addTool("actNextPage", texts.nextPage,
                           themeIcon("go-next", QStyle::SP_ArrowRight),
                           [this] { setCurrentPage(m_currentPage + 1); });
    m_lastAction = addTool("actLastPage", texts.lastPage,
                           themeIcon("go-last", QStyle::SP_MediaSkipForward),
                           [this] { setCurrentPage(pageCount() - 1); });
    m_toolBar->addSeparator();
    addTool("actClose", texts.close,
            themeIcon("window-close", QStyle::SP_DialogCloseButton), [this] { reject(); });

    m_pages = new TPreviewPages(this);
    // Scrolling by hand makes the page under the middle of the view the current one.
    m_pages->scrolledByUser = [this] {
        m_currentPage = std::max(0, m_pages->pageAtMiddle());
        showPagePosition();
    };
    m_pages->wheelZoom = [this](bool in) { in ? zoomIn() : zoomOut(); };
    // A resize refits the zoom when a fit mode is on.
    m_pages->resized = [this] { applyFit(); };

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_pageLabel = new QLabel(status);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    status->addWidget(m_pageLabel);
    m_problemLabel = new QLabel(status);
    m_problemLabel->setObjectName(QStringLiteral("problemLabel"));
    // A long list is cut off at the window's edge (its tool tip holds it) rather than widening
    // the window past the screen.
    m_problemLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->addWidget(m_problemLabel, 1);
    m_progressBar = new QProgressBar(status);
    m_progressBar->setRange(0, 1000);
    m_progressBar->setMaximumWidth(200);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    status->addPermanentWidget(m_progressBar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_pages, 1);
    layout->addWidget(status);
    m_pages->setFocus();

    // A zero interval fires whenever the event loop has nothing else pending, so slices run
    // between the user's events.
    m_prepareTimer.setInterval(0);
    connect(&m_prepareTimer, &QTimer::timeout, this, platform::guarded([this] {
                prepareSlice();
            }));
    showZoom();
    showPagePosition();
}

TReportPreviewWindow::~TReportPreviewWindow()
{
    // Tearing the window down moves the focus off the zoom box, whose handlers would then run
    // on a half-destroyed window.
    if (m_zoomBox) {
        m_zoomBox->disconnect(this);
        m_zoomBox->lineEdit()->disconnect(this);
    }
}

void TReportPreviewWindow::setPreparer(TReportPreparer *preparer)
{
    showPages(preparer, preparer ? &preparer->result() : nullptr);
}

void TReportPreviewWindow::setReport(const TPreparedReport *report)
{
    showPages(nullptr, report);
}

// The current page goes back to the first, and the timer starts only if the window is shown, since
// showEvent starts it otherwise.
void TReportPreviewWindow::showPages(TReportPreparer *preparer, const TPreparedReport *report)
{
    m_preparer = preparer;
    m_firstPageShown = false;
    m_currentPage = 0;
    m_pages->setReport(report);
    // Texts are compiled before the first page, so their problems are known from the start.
    const QString problems = report ? problemsMessage(*report) : QString();
    // The label shows the problem lines after the first joined by "; " (from "X\nA\nB" it shows
    // "A; B"), behind the caption; the tool tip holds all of them.
    m_problemLabel->setText(
        problems.isEmpty()
            ? QString()
            : reportTexts().cannotEvaluate
                  + problems.section(QLatin1Char('\n'), 1).replace(QLatin1Char('\n'),
                                                                    QLatin1String("; ")));
    m_problemLabel->setToolTip(problems);
    pagesChanged();
    if (isVisible())
        m_prepareTimer.start();
}

int TReportPreviewWindow::pageCount() const { return m_pages->pageCount(); }

int TReportPreviewWindow::currentPage() const { return m_currentPage; }

void TReportPreviewWindow::setCurrentPage(int page)
{
    // With no pages the current page is 0.
    m_currentPage = std::clamp(page, 0, std::max(0, pageCount() - 1));
    m_pages->scrollToPage(m_currentPage);
    showPagePosition();
}

double TReportPreviewWindow::zoom() const { return m_pages->zoom(); }

// Any explicit zoom leaves the fit modes; a non-finite one is ignored, but the box still gets the
// current zoom's text back.
void TReportPreviewWindow::setZoom(double zoom)
{
    m_fit = Fit::None;
    if (std::isfinite(zoom))
        m_pages->setZoom(std::clamp(zoom, minimumZoom, maximumZoom));
    showZoom();
}

void TReportPreviewWindow::zoomIn()
{
    const double now = zoom();
    // The 0.1% tolerance keeps a zoom that is a step give or take rounding from counting as below
    // it: from 0.6 the next step is 0.75, and from 8 there is none, so it stays at the maximum.
    const auto next = std::find_if(std::begin(zoomSteps), std::end(zoomSteps),
                                   [now](double step) { return step > now * 1.001; });
    setZoom(next == std::end(zoomSteps) ? maximumZoom : *next);
}

void TReportPreviewWindow::zoomOut()
{
    const double now = zoom();
    // The mirror of zoomIn, searching from the largest step down: from 0.6 it goes to 0.5.
    const auto before = std::find_if(std::rbegin(zoomSteps), std::rend(zoomSteps),
                                     [now](double step) { return step < now * 0.999; });
    setZoom(before == std::rend(zoomSteps) ? minimumZoom : *before);
}

void TReportPreviewWindow::zoomToFit(Fit fit)
{
    m_fit = fit;
    applyFit();
    // A whole page is shown from its top.
    if (fit == Fit::WholePage)
        setCurrentPage(m_currentPage);
}

// This sets the scroll area's zoom directly, so the fit mode stays on for later resizes and new
// pages: with room 1000 by 700 and an A4 page 794 by 1123, page width gives 1.259 and whole page
// min(1.259, 0.623) = 0.623.
void TReportPreviewWindow::applyFit()
{
    if (m_fit == Fit::None || pageCount() == 0)
        return;
    const QSizeF room = m_pages->room();
    double fitted = room.width() / m_pages->widestPage();
    if (m_fit == Fit::WholePage)
        fitted = std::min(fitted, room.height() / m_pages->tallestPage());
    m_pages->setZoom(std::clamp(fitted, minimumZoom, maximumZoom));
    showZoom();
}

// Shows the fit mode's name while one is on, otherwise the zoom as a rounded percentage.
QString TReportPreviewWindow::zoomText() const
{
    return m_fit == Fit::PageWidth   ? reportTexts().pageWidth
         : m_fit == Fit::WholePage ? reportTexts().wholePage
                                   : QStringLiteral("%1%").arg(qRound(zoom() * 100));
}

void TReportPreviewWindow::showZoom() { m_zoomBox->setEditText(zoomText()); }

void TReportPreviewWindow::applyZoomText(const QString &text)
{
    const QString typed = text.trimmed();
    // Leaving the box unchanged changes nothing.
    if (typed == zoomText())
        return;
    if (typed.compare(reportTexts().pageWidth, Qt::CaseInsensitive) == 0) {
        zoomToFit(Fit::PageWidth);
        return;
    }
    if (typed.compare(reportTexts().wholePage, Qt::CaseInsensitive) == 0) {
        zoomToFit(Fit::WholePage);
        return;
    }
    // Percent signs anywhere are dropped: "150 %" becomes 1.5, while text that is no positive
    // number puts the current zoom back in the box.
    QString number = typed;
    number.remove(QLatin1Char('%'));
    bool ok = false;
    const double percent = number.trimmed().toDouble(&ok);
    if (ok && percent > 0)
        setZoom(percent / 100);
    else
        showZoom();
}

void TReportPreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Preparation goes on only while the window is open; the first slice also shows a
    // report that is already complete.
    m_prepareTimer.start();
}

// A spontaneous hide comes from the window system, such as minimising, and leaves preparation
// running.
void TReportPreviewWindow::hideEvent(QHideEvent *event)
{
    // Closed, not minimised: the rest of the report is not wanted.
    if (!event->spontaneous())
        m_prepareTimer.stop();
    QDialog::hideEvent(event);
}

// These keys come here because the pages area ignores them; other keys keep the dialog's handling,
// such as Escape.
void TReportPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp: setCurrentPage(m_currentPage - 1); break;
    case Qt::Key_PageDown: setCurrentPage(m_currentPage + 1); break;
    case Qt::Key_Home: setCurrentPage(0); break;
    case Qt::Key_End: setCurrentPage(pageCount() - 1); break;
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

// One slice of up to sliceMs; pages are refreshed even when nothing ran, so a report already
// complete gets shown.
void TReportPreviewWindow::prepareSlice()
{
    if (m_preparer && !m_preparer->finished())
        m_preparer->run(sliceMs);
    if (!m_preparer || m_preparer->finished())
        m_prepareTimer.stop();
    pagesChanged();
}

// run's result is taken as whether preparation is done; events other than user input are processed
// between slices so the window keeps painting without clicks starting another job meanwhile.
void TReportPreviewWindow::finishPreparation()
{
    if (!m_preparer || m_preparer->finished())
        return;
    m_prepareTimer.stop();
    while (!m_preparer->run(sliceMs)) {
        pagesChanged();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    pagesChanged();
}

void TReportPreviewWindow::pagesChanged()
{
    const bool hadPages = pageCount() > 0;
    m_pages->pagesAdded();
    const int count = pageCount();
    {
        // Blocked so that a maximum clamping the value does not call setCurrentPage.
        const QSignalBlocker blocker(m_pageBox);
        m_pageBox->setMaximum(std::max(1, count));
    }
    // The first pages to arrive get the fit mode's zoom; later ones keep it.
    if (!hadPages && count > 0)
        applyFit();
    const bool preparing = m_preparer && !m_preparer->finished();
    m_progressBar->setVisible(preparing);
    // The preparer's progress, a share of 1, is shown in the bar's range of 0 to 1000.
    if (preparing)
        m_progressBar->setValue(qRound(m_preparer->progress() * 1000));
    showPagePosition();
    if (!m_firstPageShown && count > 0 && isVisible()) {
        // Painted at once so the page is on screen before firstPageShown is emitted, which happens
        // once per report shown.
        m_pages->viewport()->repaint();
        m_firstPageShown = true;
        emit firstPageShown();
    }
}

void TReportPreviewWindow::showPagePosition()
{
    const int count = pageCount();
    {
        // Blocked so that showing the position does not feed back through valueChanged into
        // setCurrentPage.
        const QSignalBlocker blocker(m_pageBox);
        m_pageBox->setValue(m_currentPage + 1);
    }
    m_pageLabel->setText(count == 0 ? QString()
                                    : reportTexts().pageOfPages
                                          .arg(m_currentPage + 1)
                                          .arg(count));
    // With no pages, all four are disabled.
    m_firstAction->setEnabled(m_currentPage > 0);
    m_previousAction->setEnabled(m_currentPage > 0);
    m_nextAction->setEnabled(m_currentPage < count - 1);
    m_lastAction->setEnabled(m_currentPage < count - 1);
}

// Preparation is finished first so that every page of the report gets printed.
void TReportPreviewWindow::printPages()
{
    finishPreparation();
    const TPreparedReport *prepared = m_pages->report();
    if (!prepared)
        return;
    try {
        printReport(*prepared, this);
    } catch (const platform::Error &failure) {
        showFailure(this, failure);
    }
}

void TReportPreviewWindow::exportPages(TExportFormat format)
{
    finishPreparation();
    const TPreparedReport *prepared = m_pages->report();
    if (!prepared)
        return;
    // The proposed name derives from m_reportFile; an empty answer means the dialog was cancelled.
    const QString fileName =
        askExportFileName(this, format, proposedExportName(m_reportFile, format));
    if (fileName.isEmpty())
        return;
    try {
        exportReportWithProgress(*prepared, format, fileName, this);
    } catch (const platform::Error &failure) {
        showFailure(this, failure);
    }
}

// The clock starts with the job, so the progress delay counts from here.
TJobProgress::TJobProgress(QWidget *owner, const QString &label) : m_owner(owner), m_label(label)
{
    m_clock.start();
}

TJobProgress::~TJobProgress() { delete m_dialog; }

// The dialog appears at the first update after progressDelayMs; a total of at least 1 keeps its
// range from being 0 to 0.
void TJobProgress::update(int done, int total)
{
    if (!m_dialog) {
        if (m_clock.elapsed() < progressDelayMs)
            return;
        // No cancel button: the jobs run to their end; not modal, so nothing waits on it.
        m_dialog = new QProgressDialog(m_label, QString(), 0, std::max(1, total), m_owner);
        m_dialog->setWindowModality(Qt::NonModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    m_dialog->setMaximum(std::max(1, total));
    m_dialog->setValue(std::clamp(done, 0, std::max(1, total)));
    // Lets the dialog paint while the job holds the event loop, without letting user input in.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void printReport(const TPreparedReport &report, QWidget *owner)
{
    const int count = int(report.pages.size());
    if (count == 0)
        return;
    // A full page puts the painter's origin at the paper's corner, matching the prepared page's
    // origin; the dialog offers pages 1 to count.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report.pages.front().size));
    printer.setFromTo(1, count);
    if (!platform::choosePrinter(printer, owner))
        return;

    int first = 0;
    int last = count - 1;
    // A typed range is limited to the report: with 5 pages, from 3 to 9 prints pages 3 to 5,
    // indices 2 to 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(printer.fromPage(), count) - 1;
        last = std::clamp(printer.toPage(), printer.fromPage(), count) - 1;
    }
    // The paper must match the first page printed before painting begins.
    if (report.pages[size_t(first)].size != report.pages.front().size)
        printer.setPageLayout(pageLayoutOf(report.pages[size_t(first)].size));
    QPainter painter;
    if (!painter.begin(&printer)) {
        // The error names the output file when printing to one, otherwise the printer.
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                                  : printer.outputFileName();
        throw platform::Error(reportTexts().unableToPrintTo.arg(target));
    }
    TJobProgress progress(owner, reportTexts().printing);
    // Report pixels are at 96 dpi, so a 1200 dpi printer scales by 12.5.
    const double scale = printer.resolution() / 96.0;
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            const QSizeF size = report.pages[size_t(page)].size;
            // Paper changes only where the report's page size does, so that a paper chosen
            // in the dialog holds for a report of one size.
            if (size != report.pages[size_t(page - 1)].size)
                printer.setPageLayout(pageLayoutOf(size));
            printer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, report, page);
        painter.restore();
        // Progress counts the pages printed out of those in the range.
        progress.update(page - first + 1, last - first + 1);
    }
    painter.end();
}

QString askExportFileName(QWidget *owner, TExportFormat format, const QString &proposed)
{
    const TExportFilterInfo &filter = exportFilterInfo(format);
    // The filter's extension is passed without its first character.
    return platform::saveFileDialog(owner, reportTexts().exportTo.arg(filter.name),
                                    filter.dialogFilter, proposed, filter.extension.mid(1));
}

// The progress window is owned here and closes when the export returns or throws.
void exportReportWithProgress(const TPreparedReport &report, TExportFormat format,
                              const QString &fileName, QWidget *owner)
{
    TJobProgress progress(owner, reportTexts().exporting);
    exportReport(report, format, fileName,
                 [&progress](int done, int total) { progress.update(done, total); });
}

} // namespace report

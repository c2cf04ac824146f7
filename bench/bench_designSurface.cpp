// A drag step and a click on a design form of 500 controls must cost close to the least that
// any implementation must do. The limit of a drag is moving a control and eight squares the
// size of its selection handles along the same path with QWidget::move(), each step painted; a
// drag moves a control with real mouse events through the surface, its handles and the
// inspector's position rows (goal: at most 2 times the limit, per round). A click (press and
// release on a control, with the selection, the inspector and the Structure tree updated and
// the events processed) has the goal of at most 2 ms. Prints, run in turn round by round, the
// move() path, the drag and the clicks as median and range, the drag over move() per round,
// and how many controls a drag step repaints. A first argument sets the rounds (11). Run with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include "Timing.h"
#include "designer/app/IDE.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

using formats::TControlClass;

namespace {

constexpr int controlCount = 500;
constexpr int columns = 25;
constexpr int steps = 100;
// Rounds; a first argument asks for another number (a profiler wants few).
constexpr int defaultRuns = 11;
// Clicks per round, each on another control than the one before.
constexpr int clicks = 40;

// Counts the paint events of the controls it watches.
class PaintCounter : public QObject {
public:
    long paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The palette's classes in turn, all of one size, in rows of 25 on an 8-pixel grid.
QList<QWidget *> placeControls(TAForm &form, TPanelForm &panel, PaintCounter *counter)
{
    QList<TControlClass> classes;
    for (TControlClass controlClass : paletteClasses())
        if (controlClass != TControlClass::TdbPageControl)
            classes.append(controlClass);
    QList<QWidget *> controls;
    for (int i = 0; i < controlCount; ++i) {
        QWidget *control = CreateDesignControl(classes[i % classes.size()], form, &panel);
        control->setGeometry(8 + 80 * (i % columns), 8 + 32 * (i / columns), 72, 24);
        control->show();
        if (counter)
            control->installEventFilter(counter);
        controls.append(control);
    }
    return controls;
}

// A mouse event as the window system delivers it to the widget under the pointer (or to the
// widget that took the press), through the application's filters.
void mouse(QEvent::Type type, QWidget *widget, QPoint pos, Qt::MouseButtons held)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
void press(QWidget *w, QPoint pos) { mouse(QEvent::MouseButtonPress, w, pos, Qt::LeftButton); }
void moveTo(QWidget *w, QPoint pos) { mouse(QEvent::MouseMove, w, pos, Qt::LeftButton); }
void release(QWidget *w, QPoint pos) { mouse(QEvent::MouseButtonRelease, w, pos, Qt::NoButton); }

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, std::atoi(argv[1])) : defaultRuns;
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir documents;
    platform::setDocumentsFolder(documents.path());
    TfrmMain main;
    main.resize(1600, 1000);
    main.show();
    QApplication::processEvents();

    // The form that is dragged across, with 500 controls that count their repaints.
    TPanelForm *panel = main.CreateNewForm(QStringLiteral("FormDrag"));
    TAForm *form = main.GetActiveDesignForm();
    form->resize(2100, 740);
    panel->resize(2090, 700);
    PaintCounter counter;
    const QList<QWidget *> controls = placeControls(*form, *panel, &counter);
    QWidget *moved = controls.first();
    // The window's first click activates it and draws everything once.
    press(moved, QPoint(10, 10));
    release(moved, QPoint(10, 10));
    QApplication::processEvents();

    long stepPaints = 0;
    int direction = 1;
    // The limit: a control along the same path by move() with eight squares the size of the
    // selection handles around it, each step painted. It is one that no click selects, so that
    // no inspector rows follow it; from the far corner up and left across the rows, and back in
    // one step.
    QWidget *still = controls.last();
    QList<QWidget *> squares;
    QList<QPoint> squareOffsets;
    {
        const int size = TGrabHandle::HandleSize;
        const int w = still->width();
        const int h = still->height();
        for (const QPoint at : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w, 0), QPoint(w, h / 2),
                                QPoint(w, h), QPoint(w / 2, h), QPoint(0, h), QPoint(0, h / 2)}) {
            auto *square = new QFrame(panel);
            square->setAutoFillBackground(true);
            square->setBackgroundRole(QPalette::Highlight);
            square->resize(size, size);
            squareOffsets.append(at - QPoint(size / 2, size / 2));
            square->move(still->pos() + squareOffsets.last());
            square->show();
            squares.append(square);
        }
    }
    const auto placeAt = [&](QPoint to) {
        still->move(to);
        for (int i = 0; i < squares.size(); ++i)
            squares[i]->move(to + squareOffsets[i]);
    };
    const auto moveOnly = [&] {
        const QPoint start = still->pos();
        for (int step = 1; step <= steps; ++step) {
            placeAt(start - QPoint(8 * step, 4 * step));
            QApplication::processEvents();
        }
        placeAt(start);
        QApplication::processEvents();
    };
    const auto drag = [&] {
        const QPoint start = moved->pos() + QPoint(10, 10);
        const long before = counter.paints;
        press(moved, QPoint(10, 10));
        // Across the rows and back on the next run, so that the control stays on the form.
        for (int step = 1; step <= steps; ++step) {
            const QPoint pointer = start + direction * QPoint(8 * step, 4 * step);
            moveTo(moved, moved->mapFrom(panel, pointer));
            QApplication::processEvents();
        }
        release(moved, QPoint(10, 10));
        QApplication::processEvents();
        stepPaints += counter.paints - before;
        if (moved->pos() == start - QPoint(10, 10))
            std::fprintf(stderr, "the control did not move\n");
        direction = -direction;
    };
    // Controls spread over the form and the tree, never the same twice in a row, neither the
    // dragged one nor the one moved by move().
    int clicked = 1;
    const auto click = [&] {
        for (int i = 0; i < clicks; ++i) {
            clicked = 1 + (clicked - 1 + 37) % (controlCount - 2);
            QWidget *control = controls[clicked];
            press(control, QPoint(5, 5));
            release(control, QPoint(5, 5));
            QApplication::processEvents();
        }
        if (main.CurrentCtrlInspector != controls[clicked])
            std::fprintf(stderr, "the click did not select the control\n");
    };
    const auto times = alternating(runs, {moveOnly, drag, click});
    std::vector<double> perClick;
    for (double t : times[2])
        perClick.push_back(t / clicks);

    std::printf("Design surface: %d controls, a drag of %d steps, %d clicks a round\n",
                controlCount, steps, clicks);
    printSpread("100 steps by move() (limit)", times[0], "ms");
    printSpread("100-step drag", times[1], "ms");
    printRatio("drag / move()", times[1], times[0], 2.0);
    const Spread c = spreadOf(perClick);
    std::printf("  %-34s %9.2f ms (%.2f-%.2f) over %zu runs (goal <= 2 ms)\n", "a click",
                c.median, c.low, c.high, perClick.size());
    std::printf("  controls repainted per step: %.2f of %d\n",
                double(stepPaints) / (runs * steps), controlCount);
    ProjectInfo.IsSaved = true;
    platform::setDocumentsFolder(QString());
    return 0;
}

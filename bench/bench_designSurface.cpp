// Dragging a control across a design form of 500 controls must cost per step a small fraction
// of creating the controls: a step moves one widget and repaints its old and new place, never
// the whole form. Prints, as median and range, creating 500 controls and a 100-step drag with
// real mouse events, the time per step against creating the controls once, and how many
// controls a step repaints. Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "Timing.h"
#include "designer/app/IDE.h"
#include "designer/app/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <cstdio>

using formats::TControlClass;

namespace {

constexpr int controlCount = 500;
constexpr int columns = 25;
constexpr int steps = 100;
constexpr int runs = 11;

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
    const int dragPage = main.PageControl->currentIndex();
    form->resize(2100, 740);
    panel->resize(2090, 700);
    PaintCounter counter;
    const QList<QWidget *> controls = placeControls(*form, *panel, &counter);
    QWidget *moved = controls.first();
    // The window's first click activates it and draws everything once.
    press(moved, QPoint(10, 10));
    release(moved, QPoint(10, 10));
    QApplication::processEvents();

    int formNumber = 0;
    const auto create = [&] {
        TPanelForm *page = main.CreateNewForm(QStringLiteral("FormCreate%1").arg(++formNumber));
        placeControls(*main.GetActiveDesignForm(), *page, nullptr);
        QApplication::processEvents();
        main.DeleteActiveForm();
        main.PageControl->setCurrentIndex(dragPage);
    };
    long stepPaints = 0;
    int direction = 1;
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
    const auto times = alternating(runs, {create, drag});
    const double perStep = median(times[1]) / steps;

    std::printf("Design surface: %d controls, a drag of %d steps\n", controlCount, steps);
    printSpread("creating 500 controls", times[0], "ms");
    printSpread("100-step drag", times[1], "ms");
    std::printf("  per step: %.3f ms, %.4f of creating the controls once\n", perStep,
                perStep / median(times[0]));
    std::printf("  controls repainted per step: %.2f of %d\n",
                double(stepPaints) / (runs * steps), controlCount);
    ProjectInfo.IsSaved = true;
    platform::setDocumentsFolder(QString());
    return 0;
}

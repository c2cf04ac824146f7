// The runtime started on a project folder, for bench_designerProject, which compares the
// designer opening a project with this process starting on the same folder: the runtime's
// windows created, the database opened (created on the first start), the table model read, every
// form built and the main window shown, timed as CorvinaRun does it from its start.
//
//   bench_runtimeStart <folder>
//
// Prints "<milliseconds> <peak memory in kB> <forms built>" and ends with 0 when the start
// showed no message. Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "QuietHost.h"
#include "Timing.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/app/RuntimeWindows.h"
#include "runtime/app/main.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_runtimeStart <folder>\n", stderr);
        return 2;
    }
    QuietHost host;
    platform::setHost(&host);
    platform::setExeFolder(QString::fromLocal8Bit(argv[1]));
    std::unique_ptr<TRuntimeWindows> windows;
    const double ms = millisecondsOf([&] {
        windows = std::make_unique<TRuntimeWindows>();
        windows->main->show();
        QApplication::processEvents();
    });
    std::printf("%.3f %ld %lld\n", ms, peakMemoryKilobytes(),
                static_cast<long long>(windows->main->Forms().size()));
    std::fflush(stdout);
    // What the start built is left to the system, as the measured part has ended.
    std::_Exit(host.messages == 0 ? 0 : 1);
}

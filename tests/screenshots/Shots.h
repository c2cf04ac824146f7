// The screenshot programs' shared steps: the sample project copied, a window saved as PNG.
#pragma once

#include "platform/ExceptionHandler.h"
#include "tests/support/Files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <cstdio>

// What both picture programs share: the sample project copied to a working place, and a window
// saved as a PNG once everything it shows has been painted.
namespace shots {

inline QString sampleFolder() { return QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts"); }

// Lets pending layouts, paints and deferred deletions run.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Saves what the widget shows into folder/name; the PNG at the highest compression.
inline bool save(QWidget *widget, const QString &folder, const QString &name)
{
    if (!widget)
        return false;
    if (!widget->isVisible())
        widget->show();
    if (!QTest::qWaitForWindowExposed(widget->window()))
        std::fprintf(stderr, "%s: the window was not exposed\n", qPrintable(name));
    settle();
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
    return true;
}

// The output folder named on the command line, made when missing; empty on a usage error.
inline QString outputFolder(int argc, char **argv, const char *what)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\nwrites the pictures of %s into the folder\n",
                     argv[0], what);
        return {};
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return {};
    }
    return folder;
}

// The body of both programs: offscreen, where no desktop theme or window frame changes the
// pictures (unless the caller chose a platform), the programs' own application object, and
// `take` run with the output folder named on the command line.
template <typename Take>
int takePictures(int argc, char **argv, const char *what, Take take)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    const QString out = outputFolder(argc, argv, what);
    return out.isEmpty() ? 2 : take(out);
}

} // namespace shots

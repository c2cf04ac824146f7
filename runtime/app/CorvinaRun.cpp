/*
 * Starts the runtime: it builds the windows, shows the main window and runs the event loop.
 */
#include "platform/ExceptionHandler.h"
#include "runtime/app/RuntimeWindows.h"
#include "runtime/app/main.h"

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    // Declared after the application, so the windows are destroyed before it when main returns.
    TRuntimeWindows windows;
    windows.main->show();
    return app.exec();
}

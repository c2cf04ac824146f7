/*
 * Starts the designer: makes its windows, shows the main one maximised and runs the event loop.
 */
#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "platform/ExceptionHandler.h"

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    // Declared after the application object, so the windows are destroyed before it when main
    // returns.
    TDesignerWindows windows;
    windows.main->showMaximized();
    return app.exec();
}

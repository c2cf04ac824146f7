#pragma once

#include "platform/ExceptionHandler.h"

#include <QTest>

// QTEST_MAIN with the programs' own application object, so that a failure reaching the event
// loop is handled as in the programs.
#define CORVINA_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char *argv[])                                                             \
    {                                                                                            \
        platform::Application app(argc, argv);                                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                 \
        TestClass tc;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                               \
        return QTest::qExec(&tc, argc, argv);                                                    \
    }

// The shared main of the test executables, and CORVINA_TEST to register a test class.
#pragma once

#include <QObject>
#include <QTest>
#include <functional>
#include <memory>

// Every test class of an executable registers itself with CORVINA_TEST; the shared main runs
// them all, under the programs' own application object, so that a failure reaching the event
// loop is handled as in the programs.
namespace testsupport {
int registerTest(std::function<std::unique_ptr<QObject>()> factory);
}

#define CORVINA_TEST(TestClass)                                                                  \
    static const int corvinaRegistered_##TestClass =                                             \
        testsupport::registerTest([] { return std::make_unique<TestClass>(); });

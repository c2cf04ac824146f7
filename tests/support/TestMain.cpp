#include "tests/support/TestMain.h"

#include "platform/ExceptionHandler.h"

#include <vector>

namespace testsupport {

namespace {
std::vector<std::function<std::unique_ptr<QObject>()>> &registry()
{
    static std::vector<std::function<std::unique_ptr<QObject>()>> tests;
    return tests;
}
} // namespace

int registerTest(std::function<std::unique_ptr<QObject>()> factory)
{
    registry().push_back(std::move(factory));
    return static_cast<int>(registry().size());
}

} // namespace testsupport

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    int failures = 0;
    for (const auto &factory : testsupport::registry()) {
        const std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

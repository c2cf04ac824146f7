/*
 * Runs every test class registered through CORVINA_TEST under platform::Application. Classes can
 * be narrowed to those that have a test function named on the command line.
 */
#include "tests/support/TestMain.h"

#include "platform/ExceptionHandler.h"

#include <QMetaObject>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace testsupport {

namespace {
std::vector<std::function<std::unique_ptr<QObject>()>> &registry()
{
    // A function-local static is built on first use, so registrations from static initializers in
    // other files find it ready.
    static std::vector<std::function<std::unique_ptr<QObject>()>> tests;
    return tests;
}
} // namespace

int registerTest(std::function<std::unique_ptr<QObject>()> factory)
{
    registry().push_back(std::move(factory));
    // The count is returned only to give CORVINA_TEST an int to initialize its static with.
    return static_cast<int>(registry().size());
}

} // namespace testsupport

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    // Test functions named on the command line run in the classes that have them.
    QStringList named;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            named.append(QString::fromLocal8Bit(argv[i]).section(QLatin1Char(':'), 0, 0));
    int failures = 0;
    for (const auto &factory : testsupport::registry()) {
        const std::unique_ptr<QObject> test = factory();
        const QMetaObject *meta = test->metaObject();
        const bool hasNamed = std::any_of(named.begin(), named.end(), [&](const QString &name) {
            return meta->indexOfMethod(QMetaObject::normalizedSignature(
                       (name + QStringLiteral("()")).toLatin1())) >= 0;
        });
        if (!named.isEmpty() && !hasNamed)
            continue;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    // qExec returns the number of failures; any failure in any class gives exit code 1.
    return failures == 0 ? 0 : 1;
}

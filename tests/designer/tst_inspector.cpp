#include <QTest>

class inspectorTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(inspectorTest)
#include "tst_inspector.moc"

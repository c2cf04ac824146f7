#include <QTest>

class inspectorGridTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(inspectorGridTest)
#include "tst_inspectorGrid.moc"

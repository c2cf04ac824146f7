#include <QTest>

class smallEditorsTest : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(smallEditorsTest)
#include "tst_smallEditors.moc"

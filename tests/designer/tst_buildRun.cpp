#include "DesignerFixture.h"
#include "tests/support/TestMain.h"

class tst_BuildRun : public QObject {
    Q_OBJECT
private slots:
    void startsAndStops()
    {
        DesignerFixture f;
        QVERIFY(f.main());
    }
};

CORVINA_TEST(tst_BuildRun)
#include "tst_buildRun.moc"

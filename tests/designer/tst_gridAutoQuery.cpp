#include "DesignerFixture.h"
#include "tests/support/TestMain.h"

class tst_GridAutoQuery : public QObject {
    Q_OBJECT
private slots:
    void startsAndStops()
    {
        DesignerFixture f;
        QVERIFY(f.main());
    }
};

CORVINA_TEST(tst_GridAutoQuery)
#include "tst_gridAutoQuery.moc"

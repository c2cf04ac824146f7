#include "DesignerFixture.h"
#include "tests/support/TestMain.h"

class tst_ButtonAction : public QObject {
    Q_OBJECT
private slots:
    void startsAndStops()
    {
        DesignerFixture f;
        QVERIFY(f.main());
    }
};

CORVINA_TEST(tst_ButtonAction)
#include "tst_buttonAction.moc"

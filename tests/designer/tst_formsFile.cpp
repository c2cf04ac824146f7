#include "DesignerFixture.h"
#include "tests/support/TestMain.h"

class tst_FormsFile : public QObject {
    Q_OBJECT
private slots:
    void startsAndStops()
    {
        DesignerFixture f;
        QVERIFY(f.main());
    }
};

CORVINA_TEST(tst_FormsFile)
#include "tst_formsFile.moc"

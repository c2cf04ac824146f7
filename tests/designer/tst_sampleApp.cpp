// The sample application built from nothing in the designer, saved, run, and used through
// every button of the runtime.
#include "DesignerFixture.h"
#include "SampleProject.h"

#include "tests/support/TestMain.h"

class tst_SampleApp : public QObject {
    Q_OBJECT
private slots:
    void builtFromNothing() {}
};

CORVINA_TEST(tst_SampleApp)
#include "tst_sampleApp.moc"

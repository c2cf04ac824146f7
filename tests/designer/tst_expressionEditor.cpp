#include "DesignerFixture.h"
#include "tests/support/TestMain.h"

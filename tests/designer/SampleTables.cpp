#include "SampleProject.h"

void buildSampleTables(TfrmMain &, TestHost &) {}

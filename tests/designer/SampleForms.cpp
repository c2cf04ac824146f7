#include "SampleProject.h"

void buildSampleForms(TfrmMain &, TestHost &, const QString &) {}

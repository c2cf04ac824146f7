// The sample application, built in the designer's own windows.
#pragma once

// The sample application built from nothing through the designer's own windows, the way a new
// user builds it: the tables in the table editor, then the forms with the palette, the object
// inspector and the action editors. Each step drives the real widgets only.

#include <QString>

class TfrmMain;
class TestHost;

// Every table of the sample, made with the table editor of the open project.
void buildSampleTables(TfrmMain &main, TestHost &host);

// Every form of the sample with its controls and their actions, on the open project whose
// tables exist. `assets` is the folder holding the pictures that the file dialogs are
// answered with.
void buildSampleForms(TfrmMain &main, TestHost &host, const QString &assets);

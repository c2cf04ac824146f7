#pragma once

#include <memory>

class TfrmAbout;
class TfrmDevelopDB;
class TfrmMain;

// The designer's windows, created at program start in this order (the first is the main
// window); the dialogs are shown modally when their commands need them.
struct TDesignerWindows {
    TDesignerWindows();
    ~TDesignerWindows();

    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmAbout> about;
    std::unique_ptr<TfrmDevelopDB> developDB;
};

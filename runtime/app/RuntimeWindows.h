// The runtime's windows as one record, made at program start.
#pragma once

#include <memory>

class TfrmCorvinaRunAbout;
class TfrmCorvinaRunImageViewer;
class TfrmMainCorvinaRun;
class TfrmOptionsCorvinaRun;

// The runtime's four windows, created at program start in this order: the main window, the
// picture viewer, the options window and the About window.
struct TRuntimeWindows {
    TRuntimeWindows();
    ~TRuntimeWindows();

    std::unique_ptr<TfrmMainCorvinaRun> main;
    std::unique_ptr<TfrmCorvinaRunImageViewer> imageViewer;
    std::unique_ptr<TfrmOptionsCorvinaRun> options;
    std::unique_ptr<TfrmCorvinaRunAbout> about;
};

#include "runtime/app/RuntimeWindows.h"

#include "runtime/app/frm_CorvinaRunAbout.h"
#include "runtime/app/frm_OptionsCorvinaRun.h"
#include "runtime/app/main.h"
#include "runtime/controls/frm_CorvinaRunImageViewer.h"

TRuntimeWindows::TRuntimeWindows()
    : main(std::make_unique<TfrmMainCorvinaRun>()),
      imageViewer(std::make_unique<TfrmCorvinaRunImageViewer>()),
      options(std::make_unique<TfrmOptionsCorvinaRun>(main->mniReport)),
      about(std::make_unique<TfrmCorvinaRunAbout>())
{
    main->setSiblingWindows(imageViewer.get(), options.get(), about.get());
}

// The small windows go first: none of them may outlive the main window they point into.
TRuntimeWindows::~TRuntimeWindows()
{
    about.reset();
    options.reset();
    imageViewer.reset();
    main.reset();
}

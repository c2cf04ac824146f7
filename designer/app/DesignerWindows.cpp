#include "designer/app/DesignerWindows.h"

#include "designer/app/IDE.h"
#include "designer/app/frm_About.h"
#include "designer/app/frm_DevelopDB.h"
#include "designer/app/uLang.h"

TDesignerWindows::TDesignerWindows()
    : main(std::make_unique<TfrmMain>()), about(std::make_unique<TfrmAbout>()),
      developDB(std::make_unique<TfrmDevelopDB>())
{
    main->setSiblingWindows(about.get(), developDB.get());
    designer::SetLanguage(*this);
}

// The dialogs go first: none of them may outlive the main window that shows them.
TDesignerWindows::~TDesignerWindows()
{
    main->setSiblingWindows(nullptr, nullptr);
    developDB.reset();
    about.reset();
    main.reset();
}

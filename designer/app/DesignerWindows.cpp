#include "designer/app/DesignerWindows.h"

#include "designer/app/IDE.h"
#include "designer/app/frm_About.h"
#include "designer/app/frm_DevelopDB.h"
#include "designer/app/uLangWindows.h"
#include "designer/editors/frm_Anchors.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/editors/frm_CalcField.h"
#include "designer/editors/frm_CalcTextBox.h"
#include "designer/editors/frm_MaskEditor.h"
#include "designer/editors/frm_Paste.h"
#include "designer/inspector/uInspector.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesignControls.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "designer/tables/uStringGridTable.h"

TDesignerWindows::TDesignerWindows()
    : main(std::make_unique<TfrmMain>()), foreignKey(std::make_unique<TfrmForeignKey>()),
      counter(std::make_unique<TfrmCounter>()), about(std::make_unique<TfrmAbout>()),
      developDB(std::make_unique<TfrmDevelopDB>()), paste(std::make_unique<TfrmPaste>()),
      calcField(std::make_unique<TfrmCalcField>(*paste)),
      anchors(std::make_unique<TfrmAnchors>()), maskEditor(std::make_unique<TfrmMaskEditor>()),
      calcTextBox(std::make_unique<TfrmCalcTextBox>()),
      buttonAction(std::make_unique<TfrmButtonAction>()),
      gridAutoQuery(std::make_unique<TfrmGridAutoQuery>())
{
    main->setSiblingWindows(about.get(), developDB.get());
    main->setTableDialogs(counter.get(), foreignKey.get(), calcField.get());
    main->setInspectorDialogs(anchors.get(), maskEditor.get());
    TfrmMain *frmMain = main.get();
    // The editors offer the table editor's lists as it binds them.
    const TTableQueries &tables = frmMain->TableEditor().Queries();
    paste->Source = tables;
    // The button action editor asks the table editor and the active design form; the
    // inspector's "Action" row opens it.
    buttonAction->frmPaste = paste.get();
    buttonAction->Tables = tables;
    buttonAction->Design.GetControlsOnActiveForm = [frmMain] {
        const TAForm *form = frmMain->GetActiveDesignForm();
        return form ? frmMain->GetControlsOnForm(*form) : QString();
    };
    buttonAction->Design.GetGridsOnActiveForm = [frmMain] {
        const TAForm *form = frmMain->GetActiveDesignForm();
        return form ? frmMain->GetGridsOnForm(*form) : QString();
    };
    buttonAction->Design.GetAllForms = [frmMain] { return frmMain->GetAllForms(); };
    buttonAction->InspectorControl = [frmMain](QWidget *object) {
        frmMain->InspectorControl(object);
    };
    TfrmButtonAction *actions = buttonAction.get();
    frmMain->OnProjectChanged = [actions] { actions->ForgetProject(); };
    // What the control would store, before and after, tells whether its editor changed it:
    // an editor cancelled, or closed on what there was, leaves the project saved.
    frmMain->ObjectInspector().Services.ShowButtonEditor = [actions](TdbButton &button) {
        const QString before = ControlToClipboardXml(&button);
        actions->ShowButtonEditor(&button);
        return ControlToClipboardXml(&button) != before;
    };
    // The grid auto-query editor asks the table editor; the inspector's "Settings" row opens it.
    gridAutoQuery->Tables = tables;
    gridAutoQuery->InspectorControl = buttonAction->InspectorControl;
    TfrmGridAutoQuery *autoQuery = gridAutoQuery.get();
    frmMain->ObjectInspector().Services.ShowAutoQueryEditor = [autoQuery](TdbStringGrid &grid) {
        const QString before = ControlToClipboardXml(&grid);
        autoQuery->ShowAutoQueryEditor(&grid);
        return ControlToClipboardXml(&grid) != before;
    };
    designer::SetLanguage(*this);
}

// The dialogs go first: none of them may outlive the main window that shows them.
TDesignerWindows::~TDesignerWindows()
{
    main->setSiblingWindows(nullptr, nullptr);
    main->setTableDialogs(nullptr, nullptr, nullptr);
    main->setInspectorDialogs(nullptr, nullptr);
    main->OnProjectChanged = nullptr;
    gridAutoQuery.reset();
    buttonAction.reset();
    calcTextBox.reset();
    maskEditor.reset();
    anchors.reset();
    calcField.reset();
    paste.reset();
    developDB.reset();
    about.reset();
    counter.reset();
    foreignKey.reset();
    main.reset();
}

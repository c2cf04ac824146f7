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

namespace {
// The table editor's lists, as the query editors ask for them.
TTableQueries TableQueriesOf(TfrmMain &m)
{
    TTableQueries queries;
    queries.GetListDBTables = [&m] { return m.GetListDBTables(); };
    queries.GetListDBFields = [&m](const QString &table) { return m.GetListDBFields(table); };
    queries.GetListDBFieldsEx = [&m](const QString &table) { return m.GetListDBFieldsEx(table); };
    queries.GetFieldType = [&m](const QString &table, const QString &field) {
        return m.GetFieldType(table, field);
    };
    queries.GetListDBForeignKeys = [&m](const QString &table) {
        return m.GetListDBForeignKeys(table);
    };
    return queries;
}
} // namespace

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
    paste->Source.GetListDBTables = [frmMain] { return frmMain->GetListDBTables(); };
    paste->Source.GetListDBFieldsEx2 = [frmMain](const QString &table) {
        return frmMain->GetListDBFieldsEx2(table);
    };
    // The button action editor asks the table editor and the active design form; the
    // inspector's "Action" row opens it.
    buttonAction->frmPaste = paste.get();
    buttonAction->Tables = TableQueriesOf(*frmMain);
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
    gridAutoQuery->Tables = buttonAction->Tables;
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

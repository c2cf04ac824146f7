/*
 * Holds the running project's forms and the shared objects the actions use. Forms() lists the main
 * form first and then the owned project forms in creation order. AddForm creates each project form
 * and hands it the current OnFormShow. ResultGrid looks a grid up by a button's name for it and
 * shows a message box when there is none.
 */
#include "runtime/actions/dbProject.h"

#include "platform/Host.h"
#include "runtime/actions/dbResultGrid.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"

TRunProject::TRunProject(TFormOwner &mainForm, TSQLConnection &connection,
                         report::TReport &report, report::TReportDataSet &reportDataSet)
    : SQLConnection(connection), frxReport(report), frxDBDataset(reportDataSet),
      ImageListButtonIcons(CreateButtonIcons()),
      ImageListImageDataBase(CreateImageDataBaseIcons()),
      ImageListButtonEdit(CreateButtonEditIcons()), m_mainForm(mainForm)
{
}

TRunProject::~TRunProject() = default;

QList<TFormOwner *> TRunProject::Forms() const
{
    QList<TFormOwner *> forms{&m_mainForm};
    for (const auto &form : m_forms)
        forms.append(form.get());
    return forms;
}

TRunForm *TRunProject::AddForm()
{
    m_forms.push_back(std::make_unique<TRunForm>());
    TRunForm *form = m_forms.back().get();
    // The handler is copied when the form is created, so OnFormShow must be set before forms are
    // added.
    form->OnShow = OnFormShow;
    return form;
}

void TRunProject::FreeForms() { m_forms.clear(); }

TdbStringGridEx *TRunProject::ResultGrid(const TdbButton &button, const TFormOwner &owner) const
{
    return ::ResultGrid(MessageOwner(), button, owner);
}

TdbStringGridEx *ResultGrid(QWidget *messageOwner, const TdbButton &button,
                            const TFormOwner &owner)
{
    // Returns null after the message box when the owner has no grid of that name; callers must
    // check for null.
    auto *grid = owner.Components.FindAs<TdbStringGridEx>(button.dbResultControl);
    if (!grid)
        platform::messageBox(messageOwner,
                             Lang.The_form_has_no_result_grid.arg(button.dbResultControl),
                             Lang.Error, platform::Icon::Information);
    return grid;
}

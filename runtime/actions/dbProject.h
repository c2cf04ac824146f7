// The running project: its forms, connection, report and pictures, for builder and actions.
#pragma once

#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TSQLConnection;
class TdbStringGridEx;
class TfrmCorvinaRunImageViewer;
namespace report {
class TReport;
class TReportDataSet;
} // namespace report

// What the form builder and the actions share of a running project, so that they never reach
// back into the main window: its forms, the connection, the report component and the pictures
// the controls draw. The main window creates it and outlives it.
class TRunProject {
public:
    TRunProject(TFormOwner &mainForm, TSQLConnection &connection, report::TReport &report,
                report::TReportDataSet &reportDataSet);
    ~TRunProject();
    TRunProject(const TRunProject &) = delete;
    TRunProject &operator=(const TRunProject &) = delete;

    // The screen's form list: the main window first, then the project forms in creation order.
    QList<TFormOwner *> Forms() const;
    TFormOwner &MainForm() const { return m_mainForm; }
    // A new project form, owned by the project and freed with it.
    TRunForm *AddForm();
    // Frees the project forms while the connection their grids use is still there.
    void FreeForms();

    // The window that owns the actions' message boxes: the main window.
    QWidget *MessageOwner() const { return m_mainForm.FormWidget(); }
    // The grid a button's dbResultControl names on its form; the user is told when there is
    // none (ResultGrid of dbResultGrid.h, the box owned by the main window).
    TdbStringGridEx *ResultGrid(const TdbButton &button, const TFormOwner &owner) const;

    TSQLConnection &SQLConnection;
    // The report component and the data its templates see under the name "Report".
    report::TReport &frxReport;
    report::TReportDataSet &frxDBDataset;

    TImageList ImageListButtonIcons;
    // The toolbar glyphs of the database picture control and the file box's button glyphs.
    TImageList ImageListImageDataBase;
    TImageList ImageListButtonEdit;
    // The window that shows stored pictures at full size; none until it is created.
    TfrmCorvinaRunImageViewer *ImageViewer = nullptr;

    // The main window's handlers: a project button's action, and every project form's show
    // handler (taken by the forms added after it is set).
    std::function<void(TdbButton *)> OnButtonClick;
    std::function<void(TRunForm *)> OnFormShow;

private:
    TFormOwner &m_mainForm;
    std::vector<std::unique_ptr<TRunForm>> m_forms;
};

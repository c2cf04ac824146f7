// The report designer window: a template's pages, bands and objects edited.
#pragma once

#include "report/DataSet.h"
#include "report/ReportModel.h"

#include <QDialog>
#include <QList>

class QActionGroup;
class QListWidget;
class QListWidgetItem;
class QTabBar;
class QToolBar;

// The report designer: a modal window editing a template (new, open and save in the report
// folder; page size and margins; bands and objects added, moved, resized and deleted with the
// mouse; the selected object's text, font, alignment, frame, colour and display format; the
// data sets' fields to insert into a text; a preview with the current data).
namespace report {

class TDesignPage;
class TDesignPanel;
enum class TDesignTool;

class TReportDesigner : public QDialog {
    Q_OBJECT
public:
    TReportDesigner(TReportTemplate &report, QString &fileName,
                    QList<const TReportDataSet *> dataSets, QWidget *parent = nullptr);
    ~TReportDesigner() override;

    void setOpenFolder(const QString &folder);
    void setSaveFolder(const QString &folder);

    // Closing asks first whether to save unsaved changes.
    void reject() override;

private:
    void buildMenus(QToolBar *toolBar);
    QWidget *buildFieldList();
    void addTool(QToolBar *toolBar, const QString &title, const char *name, TDesignTool tool);
    void showReport();
    void showPage(int index);
    void modelChanged();
    void updateCaption();

    void newReport();
    void openReport();
    bool save();
    bool saveAs();
    // Writes the template to the file, which becomes the report's; false when writing fails
    // (the failure is shown).
    bool saveTo(const QString &fileName);
    // Yes saves, No drops the changes; false when the user cancels or saving fails.
    bool askToSave();
    void preview();
    void insertField(const QListWidgetItem *item);

    TReportTemplate &m_report;
    QString &m_fileName;
    QList<const TReportDataSet *> m_dataSets;
    QString m_openFolder, m_saveFolder;
    bool m_modified = false;

    TDesignPage *m_page;
    TDesignPanel *m_panel;
    QTabBar *m_pageTabs;
    QListWidget *m_fields;
    QActionGroup *m_tools;
};

} // namespace report

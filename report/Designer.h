#pragma once

#include "report/DataSet.h"
#include "report/ReportModel.h"

#include <QDialog>
#include <QList>

// The report designer: a modal window editing a template (new, open and save in the report
// folder; page size and margins; bands and objects added, moved, resized and deleted with the
// mouse; the selected object's text, font, alignment, frame, colour and display format; the
// data sets' fields to insert into a text; a preview with the current data).
namespace report {

class TReportDesigner : public QDialog {
    Q_OBJECT
public:
    TReportDesigner(TReportTemplate &report, QString &fileName,
                    QList<const TReportDataSet *> dataSets, QWidget *parent = nullptr);
    ~TReportDesigner() override;

    void setOpenFolder(const QString &folder);
    void setSaveFolder(const QString &folder);
};

} // namespace report

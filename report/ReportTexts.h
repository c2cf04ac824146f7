// The report windows' own texts, in English and Russian.
#pragma once

#include "report/ReportModel.h"

#include <QString>

// Every text the report windows show of their own: the preview, the report designer, the
// progress windows and the names of the export filters. One table per language; the program
// chooses the language once, as it chooses its own (useRussianReportTexts).
namespace report {

struct TReportTexts {
    // The preview and its jobs.
    QString previewCaption;
    QString print;
    QString exportMenu;
    QString zoomIn;
    QString zoomOut;
    QString wholePage;
    QString pageWidth;
    QString firstPage;
    QString previousPage;
    QString nextPage;
    QString lastPage;
    QString close;
    QString pageOfPages;     // "%1" the page, "%2" the page count
    QString cannotEvaluate;  // the status line's lead, followed by the texts
    QString error;
    QString unableToPrintTo; // "%1" the printer or file
    QString printing;
    QString exportTo;        // "%1" the filter's name
    QString exporting;
    QString preparing;
    QString reportCaption;
    QString problemsLead;    // the message's first line; the texts follow it
    QString andMore;         // "%1" how many more texts
    // The export filters' names, in the order of TExportFormat.
    QString exportFormats[8];

    // The report designer.
    QString designerCaption;
    QString reportFiles; // the file type of templates, before "(*.fr3)"
    QString fileMenu, newReport, openReport, saveReport, saveReportAs, previewReport, closeDesigner;
    QString editMenu, deleteSelection;
    QString insertMenu, bandMenu, band;
    QString selectTool, memoTool, lineTool, rectangleTool, pictureTool;
    QString pageMenu, pageSetup;
    QString fields, insertField;
    QString openReportDialog, saveReportDialog;
    QString saveNewReport;   // the question before a new report's changes are lost
    QString saveChangesTo;   // "%1" the template file
    QString selectMemoOrBand;
    QString openPictureDialog, pictureFiles, allFiles;
    QString pictureTooLarge; // "%1" the file
    QString notAPicture;     // "%1" the file
    // Insert > Band, in the order of TBandKind.
    QString bandKinds[10];
    // Insert > Band, the classes of no kind of their own, in the designer's order: column
    // header, detail data, subdetail data, data bands 4 to 6, column footer.
    QString otherBands[7];

    // The property panel.
    QString objectTitle, bandTitle, pageTitle;
    QString millimetres; // the boxes' suffix
    QString noColour, noColourHint;
    QString customPaper, landscape, paper, width, height;
    QString leftMargin, rightMargin, topMargin, bottomMargin;
    QString name, dataSet, condition, startNewPage;
    QString text, font, size, bold, italic, underline, textColour;
    QString horizontal, vertical, shape, fill, frame, frameColour, frameWidth, displayFormat;
    QString stretch, wordWrap;
    QString alignLeft, alignRight, alignCenter, alignBlock; // horizontal, in THAlign's order
    QString alignTop, alignBottom, alignMiddle;             // vertical, in TVAlign's order
    QString shapes[5];                                      // in TShapeKind's order
    QString frameLeft, frameRight, frameTop, frameBottom;
};

// The texts in use: English until useRussianReportTexts(true).
const TReportTexts &reportTexts();
// Russian for the Russian interface, English otherwise. Windows made afterwards show them.
void useRussianReportTexts(bool russian);

// The title of a band kind on Insert > Band.
QString bandKindTitle(TBandKind kind);

} // namespace report

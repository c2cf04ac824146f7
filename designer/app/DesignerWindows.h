// The designer's windows as one record, made once at program start.
#pragma once

#include <memory>

class TfrmAbout;
class TfrmAnchors;
class TfrmButtonAction;
class TfrmGridAutoQuery;
class TfrmCalcTextBox;
class TfrmMaskEditor;
class TfrmCalcField;
class TfrmCounter;
class TfrmDevelopDB;
class TfrmForeignKey;
class TfrmMain;
class TfrmPaste;

// The designer's windows, created at program start in this order (the first is the main
// window); the dialogs are shown modally when their commands need them.
struct TDesignerWindows {
    TDesignerWindows();
    ~TDesignerWindows();

    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmForeignKey> foreignKey;
    std::unique_ptr<TfrmCounter> counter;
    std::unique_ptr<TfrmAbout> about;
    std::unique_ptr<TfrmDevelopDB> developDB;
    // The expression editor comes before the calculated-field dialog, which opens it.
    std::unique_ptr<TfrmPaste> paste;
    std::unique_ptr<TfrmCalcField> calcField;
    std::unique_ptr<TfrmAnchors> anchors;
    std::unique_ptr<TfrmMaskEditor> maskEditor;
    std::unique_ptr<TfrmCalcTextBox> calcTextBox;
    std::unique_ptr<TfrmButtonAction> buttonAction;
    std::unique_ptr<TfrmGridAutoQuery> gridAutoQuery;
};

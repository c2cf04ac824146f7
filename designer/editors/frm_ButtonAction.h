#pragma once

#include <QDialog>

// The button action editor: what a project button does when the user presses it at run time.
class TfrmButtonAction : public QDialog {
    Q_OBJECT
public:
    explicit TfrmButtonAction(QWidget *parent = nullptr);
};

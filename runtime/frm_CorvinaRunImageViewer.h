#pragma once

#include <QDialog>

// The window that shows a stored picture at full size.
class TfrmCorvinaRunImageViewer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCorvinaRunImageViewer(QWidget *parent = nullptr);
};

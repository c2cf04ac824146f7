// The designer's About window, and the picture the designer's windows show.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *LinkLabel1 = nullptr;
    QPushButton *bOK = nullptr;
};

// The designer's picture for its own windows, at the given size.
QPixmap DesignerPicture(const QSize &size);

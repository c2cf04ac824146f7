// The runtime's About window.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmCorvinaRunAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCorvinaRunAbout(QWidget *parent = nullptr);

    // Child widgets, set by the constructor and owned by the dialog.
    QLabel *Image1 = nullptr;
    QLabel *LinkLabel1 = nullptr;
    QPushButton *Button1 = nullptr;

private:
    // Reached only through the constructor's connections.
    void Button1Click();
    void LinkLabel1LinkClick(const QString &link);
};

// The picture viewer: a stored picture shown at full size.
#pragma once

#include <QDialog>

class QImage;
class TImage;

// The window that shows a stored picture at full size. One window serves every picture.
class TfrmCorvinaRunImageViewer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCorvinaRunImageViewer(QWidget *parent = nullptr);

    // Shows a copy of the picture: at its natural size when it fits the screen (up to 20
    // pixels larger counts as fitting), otherwise maximised with the picture stretched to the
    // window, keeping its proportions. Returns at once.
    void ShowImageViewer(const QImage &Pic);

    TImage *imgView;

protected:
    // Esc closes the window when the key is released.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

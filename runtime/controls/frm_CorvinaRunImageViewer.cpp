/*
 * Builds and drives the one picture-viewer window. The constructor lays a single TImage, centred
 * and proportional, over a black background with no margins. ShowImageViewer loads the picture,
 * picks the window's modality, and then either shows it at the picture's own size or maximises it
 * with the picture stretched. Escape or a double click closes the window, and each close drops the
 * picture.
 */
#include "runtime/controls/frm_CorvinaRunImageViewer.h"

#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbPictureControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// A picture this much larger than the screen still counts as fitting it.
constexpr int fitAllowance = 20;
} // namespace

TfrmCorvinaRunImageViewer::TfrmCorvinaRunImageViewer(QWidget *parent)
    : QDialog(parent), imgView(new TImage(this))
{
    setObjectName(QStringLiteral("frmCorvinaRunImageViewer"));
    // The English title; the Russian interface re-titles it (SetLanguage).
    setWindowTitle(QStringLiteral("Picture viewer"));
    setStyleSheet(QStringLiteral("TfrmCorvinaRunImageViewer { background: black; }"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    imgView->setObjectName(QStringLiteral("imgView"));
    imgView->setCenter(true);
    imgView->setProportional(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imgView);
    // A double click on the picture closes the window.
    connect(imgView, &TImage::doubleClicked, this, platform::guarded([this] { close(); }));
    resize(664, 481);
    CenterOnScreen(this);
}

void TfrmCorvinaRunImageViewer::ShowImageViewer(const QImage &Pic)
{
    imgView->setPicture({Pic, QByteArray()});
    // Over a modal edit form the viewer must be modal itself, or that form would block it.
    QWidget *modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality =
        modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a changed modality to a visible window only after it is hidden and shown again,
    // so the window is hidden first, and only when the modality really changes.
    if (modality != windowModality()) {
        hide();
        setWindowModality(modality);
    }
    const QSize screen = platform::screenSize();
    // Example: on a 1920×1080 screen, a 1940×1100 picture fits (1940 − 20 = 1920, 1100 − 20 =
    // 1080) and is shown unstretched at its own size; a 1941-pixel-wide one is maximised and
    // stretched.
    if (Pic.width() - fitAllowance <= screen.width()
        && Pic.height() - fitAllowance <= screen.height()) {
        imgView->setStretch(false);
        showNormal();
        // Resized after showNormal, so a window left maximised by an earlier picture is restored
        // first and then takes this picture's size.
        resize(Pic.size());
    } else {
        imgView->setStretch(true);
        showMaximized();
    }
}

void TfrmCorvinaRunImageViewer::keyPressEvent(QKeyEvent *event)
{
    // Escape is swallowed on press, so QDialog's own Escape handling does not run; keyReleaseEvent
    // closes the window instead.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TfrmCorvinaRunImageViewer::keyReleaseEvent(QKeyEvent *event)
{
    // Releases from auto-repeat are ignored, so a held Esc closes the window only when the key
    // really comes up.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        close();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TfrmCorvinaRunImageViewer::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // Dropped after the close, so the one window holds no image between showings.
    imgView->setPicture(TPicture());
}

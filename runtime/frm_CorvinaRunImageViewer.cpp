/*
 * A black, fixed-size dialog with its object name and title set; it shows no content yet.
 */
#include "runtime/frm_CorvinaRunImageViewer.h"

TfrmCorvinaRunImageViewer::TfrmCorvinaRunImageViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCorvinaRunImageViewer"));
    setWindowTitle(QStringLiteral("Просмотр изображений"));
    setStyleSheet(QStringLiteral("TfrmCorvinaRunImageViewer { background: black; }"));
    resize(664, 481);
}

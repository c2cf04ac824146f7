/*
 * Builds the About dialog with fixed pixel geometry and no layout: a painted picture on the left,
 * the version and the product link on the right, a sunken rule and an OK button that accepts.
 * DesignerPicture centres a themed development icon, or the style's computer icon when the theme
 * has none, on a dark-blue fill; the offer window draws its picture with it too. Clicking the link
 * hands its address to platform::openDocument.
 */
#include "designer/app/frm_About.h"

#include "platform/ExceptionHandler.h"
#include "platform/Host.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

QPixmap DesignerPicture(const QSize &size)
{
    // The pixmap takes the caller's size, and the icon fills three quarters of the shorter side.
    // For the 169×350 label: side is 169*3/4 = 126, placed at ((169-126)/2, (350-126)/2) = (21,
    // 112).
    QPixmap pixmap(size);
    pixmap.fill(QColor(36, 58, 94));
    QPainter painter(&pixmap);
    const int side = qMin(size.width(), size.height()) * 3 / 4;
    const QIcon icon = QIcon::fromTheme(QStringLiteral("applications-development"),
                                        QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    const QRect target(QPoint((size.width() - side) / 2, (size.height() - side) / 2),
                       QSize(side, side));
    // Drawn scaled: the style's own icons come in small sizes only.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The request is 256 by 256; drawPixmap fits whatever size the icon returns into the target
    // square.
    painter.drawPixmap(target, icon.pixmap(QSize(256, 256)));
    return pixmap;
}

TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is fixed because every child below sits at absolute coordinates; with no layout
    // they would stay put if the dialog grew.
    setFixedSize(599, 413);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 169, 350);
    // The pixmap is made after setGeometry, so it gets the label's 169×350 size rather than the
    // label's default size.
    Image1->setPixmap(DesignerPicture(Image1->size()));

    lbVersion = new QLabel(this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    // Two lines: the name, then the version; the macro must expand to a string literal for
    // QStringLiteral.
    lbVersion->setText(QStringLiteral("Corvina\nversion %1").arg(QStringLiteral(CORVINA_VERSION)));
    QFont title = lbVersion->font();
    // Scaled from the label's own font: 1.6 times its point size, bold.
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    lbVersion->setFont(title);
    lbVersion->setGeometry(200, 24, 380, 80);

    LinkLabel1 = new QLabel(this);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setTextFormat(Qt::RichText);
    // The same address is both the href and the visible text, inserted without HTML escaping.
    LinkLabel1->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QStringLiteral(CORVINA_PRODUCT_URL)));
    LinkLabel1->setGeometry(200, 120, 380, 24);

    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 366, 583, 4);

    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setGeometry(505, 376, 86, 30);
    // As the default button, OK takes Enter.
    bOK->setDefault(true);

    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    // linkActivated fires because the text is rich text with an anchor; the label does not open
    // external links itself, so this handler opens the address.
    connect(LinkLabel1, &QLabel::linkActivated, this,
            [](const QString &link) { platform::openDocument(link); });
}

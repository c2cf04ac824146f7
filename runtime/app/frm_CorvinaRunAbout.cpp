/*
 * Builds the About dialog by hand at fixed pixel positions: a painted emblem, a rich-text label
 * carrying the build's version, a sunken rule and a default OK button. A local helper paints the
 * emblem fresh for each dialog, and the label takes its geometry from the finished picture. Both
 * handlers are connected through platform::guarded, and each lambda captures the dialog, which is
 * also the connection's context object. OK closes the dialog, and activating the link opens the
 * page set at build time.
 */
#include "runtime/app/frm_CorvinaRunAbout.h"

#include "platform/ExceptionHandler.h"
#include "platform/Host.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

// The product's emblem: a crow's head on a slate ground.
QPixmap emblem()
{
    // The canvas is 180 by 320; the head centred at (90, 130) and the name band from y 220 to 260
    // both lie inside it.
    QPixmap pixmap(180, 320);
    pixmap.fill(QColor(44, 54, 72));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a pen the head, beak and eye are drawn as brush fills only; a pen is set again
    // further down, just for the text.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 20, 26));
    p.drawEllipse(QPointF(90, 130), 56, 52);
    QPainterPath beak;
    beak.moveTo(138, 118);
    beak.lineTo(176, 138);
    beak.lineTo(136, 150);
    beak.closeSubpath();
    p.setBrush(QColor(70, 74, 84));
    p.drawPath(beak);
    p.setBrush(QColor(230, 200, 90));
    // The small light circle inside the head, just left of where the beak starts at x 136 to 138.
    p.drawEllipse(QPointF(112, 118), 7, 7);
    p.setPen(QColor(220, 226, 236));
    QFont font(QStringLiteral("DejaVu Sans"), 18, QFont::Bold);
    p.setFont(font);
    p.drawText(QRect(0, 220, 180, 40), Qt::AlignCenter, QStringLiteral("Corvina"));
    return pixmap;
}

} // namespace

TfrmCorvinaRunAbout::TfrmCorvinaRunAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCorvinaRunAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(591, 408);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(emblem());
    // Sizing from the pixmap makes the label exactly 180 by 320 at (8, 8), so the emblem is
    // neither clipped nor stretched.
    Image1->setGeometry(QRect(QPoint(8, 8), Image1->pixmap().size()));

    LinkLabel1 = new QLabel(this);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setTextFormat(Qt::RichText);
    // %1 is filled with the CORVINA_VERSION macro, so the label shows the version fixed at compile
    // time.
    LinkLabel1->setText(QStringLiteral("Designed By <a href=\"#\">Corvina %1</a>")
                            .arg(QStringLiteral(CORVINA_VERSION)));
    LinkLabel1->setGeometry(204, 24, 370, 24);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 352, 575, 4);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(496, 368, 86, 30);
    Button1->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { Button1Click(); }));
    connect(LinkLabel1, &QLabel::linkActivated, this,
            platform::guarded([this](const QString &link) { LinkLabel1LinkClick(link); }));
}

// Closing is also what ends a modal exec() of this dialog.
void TfrmCorvinaRunAbout::Button1Click() { close(); }

// The link's own target is a placeholder; the product page is a build setting.
void TfrmCorvinaRunAbout::LinkLabel1LinkClick(const QString &)
{
    platform::openDocument(QStringLiteral(CORVINA_PRODUCT_URL));
}

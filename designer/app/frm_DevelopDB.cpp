/*
 * Builds the offer window as a fixed-size tool window on a white background: the shared designer
 * picture, the offer text, two links and two buttons. "No, thanks." rejects the dialog; "Learn
 * more." opens a page chosen by the interface language and then accepts, its handler wrapped in
 * platform::guarded. SetLink is static so that the Russian re-titling can rewrite both link labels
 * with other captions and addresses while keeping the connections made here.
 */
#include "designer/app/frm_DevelopDB.h"

#include "designer/app/frm_About.h"
#include "designer/base/uLang.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"

#include <QLabel>
#include <QToolButton>

TfrmDevelopDB::TfrmDevelopDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDevelopDB"));
    setWindowTitle(QStringLiteral("Corvina"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(436, 167);
    // The palette alone does not paint the dialog; setAutoFillBackground below makes the white
    // Window colour fill it, and the black text colour keeps the labels readable on it.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(8, 8, 128, 128);
    Image1->setPixmap(DesignerPicture(Image1->size()));

    lbOffer = new QLabel(QStringLiteral("If you need a database, and you do not have time to "
                                        "create it yourself, we will create it for you."),
                         this);
    lbOffer->setObjectName(QStringLiteral("lbOffer"));
    lbOffer->setWordWrap(true);
    lbOffer->setGeometry(148, 8, 280, 64);

    lnkHomePage = new QLabel(this);
    lnkHomePage->setObjectName(QStringLiteral("lnkHomePage"));
    lnkHomePage->setGeometry(148, 76, 130, 20);
    // Each link label gets its rich-text anchor from SetLink; without rich text, linkActivated
    // would never fire.
    SetLink(lnkHomePage, QStringLiteral("Home Page"), QStringLiteral(CORVINA_PRODUCT_URL));
    lnkForum = new QLabel(this);
    lnkForum->setObjectName(QStringLiteral("lnkForum"));
    lnkForum->setGeometry(288, 76, 140, 20);
    SetLink(lnkForum, QStringLiteral("Support Forum"), QStringLiteral(CORVINA_FORUM_URL));

    bThanks = new QToolButton(this);
    bThanks->setObjectName(QStringLiteral("bThanks"));
    bThanks->setText(QStringLiteral("No, thanks."));
    bThanks->setAutoRaise(true);
    bThanks->setGeometry(148, 124, 110, 32);

    bLearnMore = new QToolButton(this);
    bLearnMore->setObjectName(QStringLiteral("bLearnMore"));
    bLearnMore->setText(QStringLiteral("Learn more."));
    // A font chosen by family name at 16 pixels, bold; if the family is not installed, Qt
    // substitutes a similar one.
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(16);
    verdana.setBold(true);
    bLearnMore->setFont(verdana);
    bLearnMore->setAutoRaise(true);
    bLearnMore->setGeometry(268, 120, 160, 40);

    // One handler serves both labels and opens whatever href is clicked, so a link rewritten later
    // by SetLink opens its new address with no new connection.
    for (QLabel *link : {lnkHomePage, lnkForum})
        connect(link, &QLabel::linkActivated, this,
                [](const QString &address) { platform::openDocument(address); });
    connect(bThanks, &QToolButton::clicked, this, &QDialog::reject);
    connect(bLearnMore, &QToolButton::clicked, this,
            platform::guarded([this] { bLearnMoreClick(); }));
}

void TfrmDevelopDB::SetLink(QLabel *label, const QString &text, const QString &address)
{
    label->setTextFormat(Qt::RichText);
    // The address fills %1 and the caption %2; both are HTML-escaped, so an ampersand or a quote
    // in either cannot break the anchor markup.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
}

void TfrmDevelopDB::bLearnMoreClick()
{
    // A Russian-speaking locale gets the Russian page, every other locale the default page; the
    // locale is checked anew on each click.
    platform::openDocument(designer::IsRussianSpeakingLocale()
                               ? QStringLiteral(CORVINA_LEARN_MORE_RU_URL)
                               : QStringLiteral(CORVINA_LEARN_MORE_URL));
    // Accepting after opening lets the caller tell the two buttons apart: Accepted for "Learn
    // more.", Rejected for "No, thanks." or the close button.
    accept();
}

// The promotional window shown after start-up, with its links.
#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

// The offer shown once after start-up: we build databases for those who have no time.
class TfrmDevelopDB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDevelopDB(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *lbOffer = nullptr;
    QLabel *lnkHomePage = nullptr;
    QLabel *lnkForum = nullptr;
    QToolButton *bThanks = nullptr;
    QToolButton *bLearnMore = nullptr;

    // A link label's text and address.
    static void SetLink(QLabel *label, const QString &text, const QString &address);

private:
    void bLearnMoreClick();
};

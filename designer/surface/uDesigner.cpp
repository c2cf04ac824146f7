#include "designer/surface/uDesigner.h"

#include "designer/app/uProjectInfo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>

namespace {

// The frame a sizeable window draws around its client area.
constexpr int formFrameWidth = 4;
int captionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

// A part of a form page: the page's only child is its scroll box, whose content holds the
// design form and its panel.
template <typename T> T *pagePart(QWidget *page)
{
    auto *scrollBox =
        page ? page->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return scrollBox && scrollBox->widget()
               ? scrollBox->widget()->findChild<T *>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

} // namespace

QIcon PageIcon(TPageIcon icon)
{
    QStyle *style = QApplication::style();
    switch (icon) {
    case TPageIcon::Tables:
        return QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"),
                                style->standardIcon(QStyle::SP_FileDialogDetailedView));
    case TPageIcon::Form:
        return QIcon::fromTheme(QStringLiteral("window-new"),
                                style->standardIcon(QStyle::SP_TitleBarNormalButton));
    case TPageIcon::MainForm:
        return QIcon::fromTheme(QStringLiteral("go-home"),
                                style->standardIcon(QStyle::SP_DirHomeIcon));
    }
    return QIcon();
}

TAForm::TAForm(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(formFrameWidth);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
}

// The caption strip above the panel shows the form's name, as a window's title bar does.
void TAForm::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(QRect(formFrameWidth + 6, formFrameWidth, width() - 2 * formFrameWidth - 12,
                           captionHeight()),
                     Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
}

TPanelForm::TPanelForm(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFocusPolicy(Qt::ClickFocus);
}

void TPanelForm::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    if (OnClick)
        OnClick(this);
}

TDesignPages::TDesignPages(QTabWidget &pageControl, TComponentList &owner)
    : m_pageControl(pageControl), m_owner(owner)
{
}

TPanelForm *TDesignPages::CreateNewForm(const QString &formName)
{
    CheckComponentName(m_owner, formName);

    auto *page = new QWidget;
    {
        // Creating a page is not the user choosing a tab.
        const QSignalBlocker blocker(m_pageControl);
        m_pageControl.setCurrentIndex(m_pageControl.addTab(page, PageIcon(TPageIcon::Form), formName));
    }
    auto *scrollBox = new QScrollArea(page);
    scrollBox->setFrameShape(QFrame::NoFrame);
    scrollBox->setBackgroundRole(QPalette::Base);
    auto *content = new QWidget;
    scrollBox->setWidget(content);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox);

    auto *form = new TAForm(content);
    form->setObjectName(formName);
    form->setWindowTitle(formName);
    form->setGeometry(10, 10, 500, 500);
    m_owner.Add(form);

    auto *panel = new TPanelForm(content);
    panel->setObjectName(formName);
    form->Components.Add(panel);
    panel->setGeometry(form->x() + formFrameWidth, form->y() + formFrameWidth + captionHeight(),
                       form->width() - 2 * formFrameWidth,
                       form->height() - 2 * formFrameWidth - captionHeight());
    panel->OnClick = [this](TPanelForm *clicked) {
        if (OnPanelFormClick)
            OnPanelFormClick(clicked);
    };
    content->resize(form->geometry().right() + 11, form->geometry().bottom() + 11);
    MarkProjectChanged();
    return panel;
}

TPanelForm *TDesignPages::PanelFormOfPage(int index) const
{
    return index < 1 ? nullptr : pagePart<TPanelForm>(m_pageControl.widget(index));
}

TPanelForm *TDesignPages::GetActiveDesignPanelForm() const
{
    return PanelFormOfPage(m_pageControl.currentIndex());
}

TAForm *TDesignPages::GetActiveDesignForm() const
{
    return m_pageControl.currentIndex() < 1 ? nullptr
                                            : pagePart<TAForm>(m_pageControl.currentWidget());
}

void TDesignPages::DeleteActiveForm()
{
    const int index = m_pageControl.currentIndex();
    if (index < 1)
        return;
    {
        const QSignalBlocker blocker(m_pageControl);
        delete m_pageControl.widget(index);
    }
    MarkProjectChanged();
}

void TDesignPages::DeleteAllForms()
{
    const QSignalBlocker blocker(m_pageControl);
    for (int index = m_pageControl.count() - 1; index >= 1; --index)
        delete m_pageControl.widget(index);
}

void TDesignPages::UpdateTabIcons()
{
    for (int index = 1; index < m_pageControl.count(); ++index)
        m_pageControl.setTabIcon(index, PageIcon(index == 1 ? TPageIcon::MainForm : TPageIcon::Form));
}

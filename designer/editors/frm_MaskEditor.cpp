/*
 * A fixed-size dialog for editing an edit-mask string, with a list of sample masks drawn in two
 * columns and a test box that applies the mask being edited. Each change to edInputMask is parsed
 * with formats::parseEditMask, and the resulting inputMask is set on medTest. Choosing a sample
 * writes its mask into edInputMask, which then follows that same path. Captions, sample texts and
 * masks come from one table, so list row n always matches SampleMasks()[n].
 */
#include "designer/editors/frm_MaskEditor.h"

#include "formats/EditMask.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>

namespace {

// Column edges of a sample row, from the item's left edge.
constexpr int CaptionLeft = 2;
// The column line is drawn at x 140. The caption fills 2 to 140 and the sample fills 144 to 282,
// leaving a 4-pixel gap after the line. SampleRight also sets the row width and the list's width.
constexpr int Divider = 140;
constexpr int SampleLeft = 144;
constexpr int SampleRight = 282;

// Caption and sample text become the list item's text; only the mask goes into SampleMasks.
struct TSample {
    const char *caption;
    const char *sample;
    const char *mask;
};

// Each sample text fits its mask.
constexpr TSample Samples[] = {
    {"Phone", "(415)555-1212", "!\\(999\\)000-0000;0;_"},
    {"Phone with Country", "+45 12 34 56 78", "\\+45 00 00 00 00;0;_"},
    {"Extension", "15450", "!99999;0;_"},
    {"Social Security", "555-55-5555", "000\\-00\\-0000;0;_"},
    {"Short Zip Code", "90504", "00000;0;_"},
    {"Long Zip Code", "90504-0000", "00000\\-9999;0;_"},
    {"Tax Payer #", "RSSMRA85T10A562S", ">LLLLLL00L00L000L;0;_"},
    {"BankCard ", "4111 1111 1111 1111", "!0000 0000 0000 0000;0;_"},
};

// Draws an item "caption|sample|" in two columns split by a line.
class TSampleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // For example, "Phone|(415)555-1212|" splits into "Phone", "(415)555-1212" and ""; value()
        // returns an empty string for a missing part, so text without '|' draws only a caption.
        const QStringList parts = index.data().toString().split(QLatin1Char('|'));
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        // A list in an inactive window takes its highlight and text colours from the Inactive
        // palette group.
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->fillRect(r, option.palette.brush(group, selected ? QPalette::Highlight
                                                                   : QPalette::Base));
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                             : QPalette::Text));
        painter->setFont(option.font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        const QRect caption(r.left() + CaptionLeft, r.top(), Divider - CaptionLeft, r.height());
        const QRect sample(r.left() + SampleLeft, r.top(), SampleRight - SampleLeft, r.height());
        // Each clip keeps a long text inside its own column, so a caption cannot run over the
        // divider into the sample.
        painter->setClipRect(caption);
        painter->drawText(caption, flags, parts.value(0));
        painter->setClipRect(sample);
        painter->drawText(sample, flags, parts.value(1));
        // Clipping is turned off before drawing the line, because the divider lies outside both
        // clip rectangles.
        painter->setClipping(false);
        painter->drawLine(r.left() + Divider, r.top(), r.left() + Divider, r.bottom());
        if (option.state & QStyle::State_HasFocus) {
            QPen focus(painter->pen());
            focus.setStyle(Qt::DotLine);
            painter->setPen(focus);
            // Shrinking by one pixel keeps the dotted frame's right and bottom edges inside the
            // item.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Every row is 284 pixels wide and one font line plus 2 pixels high, which allows uniform
        // item sizes.
        return {SampleRight + 2, option.fontMetrics.height() + 2};
    }
};

} // namespace

TfrmMaskEditor::TfrmMaskEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMaskEditor"));
    // A fixed window with only its system menu and close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Mask Editor"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto *lbInputMask = new QLabel(QStringLiteral("Input Mask:"), this);
    edInputMask = new QLineEdit(this);
    edInputMask->setObjectName(QStringLiteral("edInputMask"));
    lbInputMask->setBuddy(edInputMask);

    auto *lbSamples = new QLabel(QStringLiteral("Sample Mask:"), this);
    lboxMasks = new QListWidget(this);
    lboxMasks->setObjectName(QStringLiteral("lboxMasks"));
    lboxMasks->setItemDelegate(new TSampleDelegate(lboxMasks));
    lboxMasks->setUniformItemSizes(true);
    lboxMasks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbSamples->setBuddy(lboxMasks);
    for (const TSample &sample : Samples)
        lboxMasks->addItem(QString::fromUtf8(sample.caption) + QLatin1Char('|')
                           + QString::fromUtf8(sample.sample) + QLatin1Char('|'));
    // Sizes the list to show all eight rows without scrolling; with a row height of 15 and a frame
    // of 1, it is 122 pixels high and 288 wide.
    const int rowHeight = lboxMasks->sizeHintForRow(0);
    lboxMasks->setFixedSize(SampleRight + 2 * lboxMasks->frameWidth() + 4,
                            rowHeight * lboxMasks->count() + 2 * lboxMasks->frameWidth());

    auto *Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto *lbTest = new QLabel(QStringLiteral("Test Input:"), Panel1);
    medTest = new QLineEdit(Panel1);
    medTest->setObjectName(QStringLiteral("medTest"));
    lbTest->setBuddy(medTest);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addWidget(lbTest);
    panelLayout->addWidget(medTest, 1);

    auto *buttons = new QDialogButtonBox(this);
    bOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    bCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbInputMask);
    layout->addWidget(edInputMask);
    layout->addWidget(lbSamples);
    layout->addWidget(lboxMasks);
    layout->addWidget(Panel1);
    layout->addWidget(buttons);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(edInputMask, lboxMasks);
    setTabOrder(lboxMasks, medTest);
    setTabOrder(medTest, bOK);
    setTabOrder(bOK, bCancel);

    connect(edInputMask, &QLineEdit::textChanged, this, &TfrmMaskEditor::edInputMaskChange);
    // The keys choose as they select; a click chooses the item again after the mask was edited.
    // Tabbing into the list only marks an item current, which chooses nothing.
    connect(lboxMasks, &QListWidget::itemSelectionChanged, this, &TfrmMaskEditor::lboxMasksClick);
    // itemClicked is needed because clicking an already selected row emits no selection change.
    connect(lboxMasks, &QListWidget::itemClicked, this, &TfrmMaskEditor::lboxMasksClick);
    connect(medTest, &QLineEdit::textChanged, this, &TfrmMaskEditor::medTestChange);
    connect(bOK, &QPushButton::clicked, this, &TfrmMaskEditor::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &TfrmMaskEditor::bCancelClick);
}

const QStringList &TfrmMaskEditor::SampleMasks()
{
    // Built once, on the first call, in the same order as the rows added to lboxMasks, so a row
    // index picks its mask.
    static const QStringList masks = [] {
        QStringList list;
        for (const TSample &sample : Samples)
            list << QString::fromUtf8(sample.mask);
        return list;
    }();
    return masks;
}

void TfrmMaskEditor::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmMaskEditor::FormShow()
{
    // Each showing places the window at the top-left of its screen's available area.
    if (const QScreen *where = screen())
        move(where->availableGeometry().topLeft());
    medTest->clear();
    // Applies the current mask directly, because textChanged does not fire when the text is
    // unchanged since the last showing.
    edInputMaskChange();
    edInputMask->setFocus();
}

void TfrmMaskEditor::edInputMaskChange()
{
    medTest->setInputMask(formats::parseEditMask(edInputMask->text()).inputMask);
}

void TfrmMaskEditor::lboxMasksClick()
{
    const QList<QListWidgetItem *> chosen = lboxMasks->selectedItems();
    if (chosen.isEmpty())
        return;
    const int row = lboxMasks->row(chosen.front());
    // The bound check keeps a row outside the sample table from indexing SampleMasks.
    if (row < 0 || row >= SampleMasks().size())
        return;
    // The test text is cleared before the new mask is set, so old input is not carried into the
    // new mask.
    medTest->clear();
    edInputMask->setText(SampleMasks().at(row));
}

// The test box only shows how the mask behaves: what it holds is never checked.
void TfrmMaskEditor::medTestChange() { medTest->setModified(false); }

void TfrmMaskEditor::bOKClick() { accept(); }

void TfrmMaskEditor::bCancelClick() { reject(); }

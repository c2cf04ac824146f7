/*
 * The property panel beside the report designer: it shows the page, band or object that the
 * selection points at and writes the user's edits back into the report template. The constructor
 * builds one form for each of the three and stacks them, and refresh picks the form and loads the
 * model's values into its widgets. Each widget signal is routed through editPage, editBand or
 * editObject to edit, which ignores it while m_loading is set (during refresh and setDataSetNames)
 * and emits changed after a change that does not throw. Page edits keep at least leastPrintable
 * millimetres between the margins and refresh afterwards. TColorEdit is a small colour editor: a
 * hex text box, a row of swatches and an optional "no colour" button.
 */
#include "report/DesignerPanel.h"

#include "platform/Colors.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "report/ReportTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

// A paper the page form offers by name, with paperSize being the number written into the page to
// identify it.
struct TPaper {
    const char *title;
    double width, height; // portrait, millimetres
    int paperSize;        // the Windows paper number
};
// The combo lists these in this order, so item i is papers[i] and the item after the last one is
// the custom paper.
const TPaper papers[] = {{"A4", 210, 297, 9}, {"Letter", 215.9, 279.4, 1}};
// The paperSize given to a page whose sides match none of the papers, or when the custom item is
// chosen.
constexpr int customPaper = 256;
// setPaperSide and setMargin refuse any change that leaves less than this between two opposite
// margins: a page 210 mm wide with margins of 100 and 101 leaves 9 and is refused.
constexpr double leastPrintable = 10; // millimetres the margins must leave

// Red goes in the low byte, green in the next one and blue above that: QColor(255, 128, 0) becomes
// 0x0080FF.
TColorValue colorValue(const QColor &color)
{
    return TColorValue(color.red() | color.green() << 8 | color.blue() << 16);
}

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A spin box for a length with one decimal and the millimetre suffix from the report texts.
QDoubleSpinBox *millimetres(const char *name, double minimum, double maximum)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSuffix(reportTexts().millimetres);
    return box;
}

// The widgets sit side by side with no margins, and the trailing stretch keeps them on the left;
// the returned widget is what a form row refers to, so the whole group can be shown or hidden as
// one.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return line;
}

// Loads a value into a widget without moving a cursor the user is typing at.
void showText(QLineEdit *editor, const QString &text)
{
    // Only a differing text is written, so a refresh after each keystroke, which finds the same
    // text, leaves the box alone.
    if (editor->text() != text)
        editor->setText(text);
}

// Both memo kinds get the memo rows in refresh and accept insertIntoText.
bool isMemo(const TReportObject &object)
{
    return object.kind == TObjectKind::Memo || object.kind == TObjectKind::SysMemo;
}

// For example, bits 0b101 with bit 0b100 turned off gives 0b001; turning on a bit that is already
// set leaves bits as they are.
void setBit(int &bits, int bit, bool on) { bits = on ? bits | bit : bits & ~bit; }

// A font size in points from the class library's height (negative: pixels at 96 dpi).
int fontPoints(int height) { return height < 0 ? qRound(-height * 72.0 / 96.0) : height; }

} // namespace

// The swatches and the × button go through choose, and typed text goes through applyText once
// editing finishes; allowNone decides both the placeholder and whether the × button exists.
TColorEdit::TColorEdit(bool allowNone, QWidget *parent)
    : QWidget(parent), m_allowNone(allowNone), m_text(new QLineEdit)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_text->setObjectName(QStringLiteral("colorText"));
    m_text->setPlaceholderText(allowNone ? reportTexts().noColour : QStringLiteral("#RRGGBB"));
    m_text->setFixedWidth(72);
    layout->addWidget(m_text);
    connect(m_text, &QLineEdit::editingFinished, this, platform::guarded([this] { applyText(); }));
    // The swatches are laid out in this order, and each one is turned into the model's byte order
    // by colorValue when clicked.
    static const QRgb palette[] = {0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0,
                                   0xFF0000, 0x008000, 0x0000FF, 0xFFFF00};
    for (const QRgb rgb : palette) {
        const QColor color(rgb);
        auto *swatch = new QToolButton;
        swatch->setToolTip(color.name().toUpper());
        swatch->setFixedSize(14, 14);
        swatch->setAutoRaise(false);
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid "
                                             "#808080; }")
                                  .arg(color.name()));
        connect(swatch, &QToolButton::clicked, this,
                platform::guarded([this, color] { choose(colorValue(color)); }));
        layout->addWidget(swatch);
    }
    if (allowNone) {
        auto *none = new QToolButton;
        // Choosing × gives clNone, the same as clearing the text box when allowNone is set.
        none->setText(QStringLiteral("\u00d7"));
        none->setToolTip(reportTexts().noColourHint);
        none->setFixedSize(14, 14);
        connect(none, &QToolButton::clicked, this, platform::guarded([this] { choose(clNone); }));
        layout->addWidget(none);
    }
    layout->addStretch();
}

// Stores and shows a value without emitting; a value that colorFromTColor cannot make into a valid
// colour shows as an empty box, so the placeholder is visible.
void TColorEdit::setValue(TColorValue value)
{
    m_value = value;
    const QColor color = platform::colorFromTColor(value);
    showText(m_text, color.isValid() ? color.name().toUpper() : QString());
}

// Emits only on a real change, so clicking the swatch of the colour already set edits nothing and
// raises no changed.
void TColorEdit::choose(TColorValue value)
{
    const bool changed = value != m_value;
    setValue(value);
    if (changed)
        emit valueChanged(value);
}

// An empty box with allowNone gives clNone and "#RRGGBB" gives that colour; anything else, such as
// "red" or "#12345", or an empty box without allowNone, reloads the current value, which undoes
// the typing.
void TColorEdit::applyText()
{
    const QString text = m_text->text().trimmed();
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (text.isEmpty() && m_allowNone)
        choose(clNone);
    else if (hex.match(text).hasMatch())
        choose(colorValue(QColor(text)));
    else
        setValue(m_value);
}

// refresh picks the form by setCurrentWidget, so it does not depend on the order the three are
// added to the stack; the final stretch keeps the forms at the top.
TDesignPanel::TDesignPanel(QWidget *parent)
    : QWidget(parent), m_title(new QLabel), m_stack(new QStackedWidget)
{
    auto *layout = new QVBoxLayout(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    m_pagePanel = buildPagePanel();
    m_bandPanel = buildBandPanel();
    m_objectPanel = buildObjectPanel();
    m_stack->addWidget(m_pagePanel);
    m_stack->addWidget(m_bandPanel);
    m_stack->addWidget(m_objectPanel);
    layout->addWidget(m_stack);
    layout->addStretch();
}

// Setting widget values in refresh fires their change signals, and returning while m_loading is
// set keeps those loaded values from being written back into the model. Because changed is emitted
// after change() inside the same guarded call, a change that throws, as rename does when it
// refuses a name, emits nothing.
template <typename F>
void TDesignPanel::edit(F &&change)
{
    if (m_loading)
        return;
    platform::runGuarded([&] {
        change();
        emit changed();
    });
}

// A box may report its edit after the selection moved on (an edit box losing the focus):
// the edit then has nothing to go to.
template <typename F>
void TDesignPanel::editObject(F &&change)
{
    // The object is looked up from m_selection at the moment of the edit, not when the signal was
    // connected; when nothing is found, neither the change nor changed happens.
    if (TReportObject *selected = object())
        edit([&] { change(*selected); });
}

template <typename F>
void TDesignPanel::editBand(F &&change)
{
    // The band is looked up from m_selection when the edit arrives; with no selected band the edit
    // is dropped.
    if (TReportBand *selected = band())
        edit([&] { change(*selected); });
}

template <typename F>
void TDesignPanel::editPage(F &&change)
{
    // Page changes find the page themselves through page(), so only its presence is checked here.
    if (page())
        edit(change);
}

// "this->" spelt out: older clang does not count a member call inside a generic lambda as a use
// of the captured this, and warns.
template <typename Sender, typename Signal, typename Change>
void TDesignPanel::onObjectEdit(Sender *sender, Signal signal, Change change)
{
    // The value is the signal's single argument, passed to change together with the object; the
    // generic lambda serves signals carrying QString, int, bool, double or TColorValue alike.
    connect(sender, signal, this, platform::guarded([this, change](const auto &value) {
                this->editObject([&](TReportObject &o) { change(o, value); });
            }));
}

template <typename Sender, typename Signal, typename Change>
void TDesignPanel::onBandEdit(Sender *sender, Signal signal, Change change)
{
    // The band counterpart of onObjectEdit: the signal's argument and the selected band go to
    // change.
    connect(sender, signal, this, platform::guarded([this, change](const auto &value) {
                this->editBand([&](TReportBand &b) { change(b, value); });
            }));
}

// The paper combo is wired to activated, which fires only on the user's choice, so refresh setting
// its index does not call choosePaper; the spin boxes and the check box fire when set too and rely
// on m_loading.
QWidget *TDesignPanel::buildPagePanel()
{
    const TReportTexts &texts = reportTexts();
    auto *panel = new QWidget;
    auto *form = new QFormLayout(panel);
    m_paper = named(new QComboBox, "paper");
    for (const TPaper &paper : papers)
        m_paper->addItem(QString::fromLatin1(paper.title));
    m_paper->addItem(texts.customPaper);
    m_paperWidth = millimetres("paperWidth", 10, 5000);
    m_paperHeight = millimetres("paperHeight", 10, 5000);
    m_landscape = named(new QCheckBox(texts.landscape), "landscape");
    m_marginLeft = millimetres("marginLeft", 0, 1000);
    m_marginRight = millimetres("marginRight", 0, 1000);
    m_marginTop = millimetres("marginTop", 0, 1000);
    m_marginBottom = millimetres("marginBottom", 0, 1000);
    form->addRow(texts.paper, m_paper);
    form->addRow(texts.width, m_paperWidth);
    form->addRow(texts.height, m_paperHeight);
    form->addRow(QString(), m_landscape);
    form->addRow(texts.leftMargin, m_marginLeft);
    form->addRow(texts.rightMargin, m_marginRight);
    form->addRow(texts.topMargin, m_marginTop);
    form->addRow(texts.bottomMargin, m_marginBottom);

    connect(m_paper, &QComboBox::activated, this,
            platform::guarded([this](int index) { editPage([&] { choosePaper(index); }); }));
    connect(m_paperWidth, &QDoubleSpinBox::valueChanged, this,
            platform::guarded([this](double v) { editPage([&] { setPaperSide(true, v); }); }));
    connect(m_paperHeight, &QDoubleSpinBox::valueChanged, this,
            platform::guarded([this](double v) { editPage([&] { setPaperSide(false, v); }); }));
    connect(m_landscape, &QCheckBox::toggled, this,
            platform::guarded([this](bool on) { editPage([&] { setLandscape(on); }); }));
    // Each margin box is paired with the page field it edits, so the one setMargin serves all
    // four.
    const std::pair<QDoubleSpinBox *, double TReportPage::*> margins[] = {
        {m_marginLeft, &TReportPage::leftMargin},
        {m_marginRight, &TReportPage::rightMargin},
        {m_marginTop, &TReportPage::topMargin},
        {m_marginBottom, &TReportPage::bottomMargin}};
    for (const auto &entry : margins) {
        // A structured binding cannot be captured portably (older clang); copy the member.
        const auto margin = entry.second;
        connect(entry.first, &QDoubleSpinBox::valueChanged, this,
                platform::guarded([this, margin](double v) {
                    editPage([&] { setMargin(margin, v); });
                }));
    }
    return panel;
}

QWidget *TDesignPanel::buildBandPanel()
{
    const TReportTexts &texts = reportTexts();
    auto *panel = new QWidget;
    auto *form = new QFormLayout(panel);
    m_bandName = named(new QLineEdit, "bandName");
    m_bandHeight = named(new QDoubleSpinBox, "bandHeight");
    m_bandHeight->setRange(0, 10000);
    m_bandHeight->setDecimals(2);
    m_bandDataSet = named(new QComboBox, "bandDataSet");
    m_bandDataSet->setEditable(true);
    m_bandCondition = named(new QLineEdit, "bandCondition");
    m_bandStartNewPage =
        named(new QCheckBox(texts.startNewPage), "bandStartNewPage");
    form->addRow(texts.name, m_bandName);
    form->addRow(texts.height, m_bandHeight);
    form->addRow(texts.dataSet, m_bandDataSet);
    form->addRow(texts.condition, m_bandCondition);
    form->addRow(QString(), m_bandStartNewPage);

    // The name is copied before rename changes it, so that bands whose childName referred to the
    // old name, in any letter case, are pointed at the new one; if rename throws, the loop does
    // not run.
    connect(m_bandName, &QLineEdit::editingFinished, this, platform::guarded([this] {
                editBand([this](TReportBand &selected) {
                    const QString old = selected.name;
                    rename(m_bandName, selected.name);
                    for (TReportBand &each : page()->bands)
                        if (each.childName.compare(old, Qt::CaseInsensitive) == 0)
                            each.childName = selected.name;
                });
            }));
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this,
            platform::guarded([this](double height) {
                // The height goes through setBandHeight with the page and band index rather than
                // into the band alone, so the bands below keep their distance; the band argument
                // is not used, but editBand still drops the edit when no band is selected.
                editBand([&](TReportBand &) { setBandHeight(*page(), m_selection.band, height); });
            }));
    // currentTextChanged fires while typing in the editable combo and also on setCurrentText,
    // which m_loading covers; the condition box listens to textEdited, which fires only for the
    // user's typing.
    onBandEdit(m_bandDataSet, &QComboBox::currentTextChanged,
               [](TReportBand &b, const QString &text) { b.dataSetName = text; });
    onBandEdit(m_bandCondition, &QLineEdit::textEdited,
               [](TReportBand &b, const QString &text) { b.condition = text; });
    onBandEdit(m_bandStartNewPage, &QCheckBox::toggled,
               [](TReportBand &b, bool on) { b.startNewPage = on; });
    return panel;
}

// Every editor writes a single field of the selected object; font size, style bits and frame lines
// are converted on the way.
QWidget *TDesignPanel::buildObjectPanel()
{
    const TReportTexts &texts = reportTexts();
    auto *panel = new QWidget;
    m_objectForm = new QFormLayout(panel);
    QFormLayout *form = m_objectForm;
    m_objectName = named(new QLineEdit, "objectName");
    m_text = named(new QPlainTextEdit, "objectText");
    m_text->setFixedHeight(96);
    m_fontName = named(new QLineEdit, "fontName");
    m_fontSize = named(new QSpinBox, "fontSize");
    m_fontSize->setRange(1, 400);
    m_bold = named(new QCheckBox(texts.bold), "fontBold");
    m_italic = named(new QCheckBox(texts.italic), "fontItalic");
    m_underline = named(new QCheckBox(texts.underline), "fontUnderline");
    m_textColor = named(new TColorEdit(false), "textColor");
    m_fillColor = named(new TColorEdit(true), "fillColor");
    m_frameColor = named(new TColorEdit(false), "frameColor");
    m_hAlign = named(new QComboBox, "hAlign");
    m_hAlign->addItems({texts.alignLeft, texts.alignRight, texts.alignCenter, texts.alignBlock});
    m_vAlign = named(new QComboBox, "vAlign");
    m_vAlign->addItems({texts.alignTop, texts.alignBottom, texts.alignMiddle});
    m_shape = named(new QComboBox, "shape");
    for (const QString &shape : texts.shapes)
        m_shape->addItem(shape);
    m_frameLeft = named(new QCheckBox(texts.frameLeft), "frameLeft");
    m_frameRight = named(new QCheckBox(texts.frameRight), "frameRight");
    m_frameTop = named(new QCheckBox(texts.frameTop), "frameTop");
    m_frameBottom = named(new QCheckBox(texts.frameBottom), "frameBottom");
    m_frameWidth = named(new QDoubleSpinBox, "frameWidth");
    m_frameWidth->setRange(0, 50);
    m_frameWidth->setDecimals(1);
    m_frameWidth->setSingleStep(0.5);
    m_displayFormat = named(new QLineEdit, "displayFormat");
    m_displayFormat->setPlaceholderText(QStringLiteral("%2.2f, dd.mm.yyyy, #,##0.00"));
    m_stretch = named(new QCheckBox(texts.stretch), "stretch");
    m_wordWrap = named(new QCheckBox(texts.wordWrap), "wordWrap");

    QWidget *styleRow = row({m_bold, m_italic, m_underline});
    QWidget *frameRow = row({m_frameLeft, m_frameRight, m_frameTop, m_frameBottom});
    QWidget *optionRow = row({m_stretch, m_wordWrap});
    form->addRow(texts.name, m_objectName);
    form->addRow(texts.text, m_text);
    form->addRow(texts.font, m_fontName);
    form->addRow(texts.size, m_fontSize);
    form->addRow(QString(), styleRow);
    form->addRow(texts.textColour, m_textColor);
    form->addRow(texts.horizontal, m_hAlign);
    form->addRow(texts.vertical, m_vAlign);
    form->addRow(texts.shape, m_shape);
    form->addRow(texts.fill, m_fillColor);
    form->addRow(texts.frame, frameRow);
    form->addRow(texts.frameColour, m_frameColor);
    form->addRow(texts.frameWidth, m_frameWidth);
    form->addRow(texts.displayFormat, m_displayFormat);
    form->addRow(QString(), optionRow);
    // The row groups that refresh shows or hides by object kind; a form row is identified by its
    // field widget.
    m_memoRows = {m_text, m_fontName, m_fontSize, styleRow, m_textColor, m_hAlign, m_vAlign,
                  m_displayFormat, optionRow};
    m_fillRows = {m_fillColor};
    m_frameLineRows = {frameRow};
    m_shapeRows = {m_shape};
    m_outlineRows = {m_frameColor, m_frameWidth};

    connect(m_objectName, &QLineEdit::editingFinished, this, platform::guarded([this] {
                editObject([this](TReportObject &o) { rename(m_objectName, o.name); });
            }));
    // textChanged also fires for insertPlainText from insertIntoText, which runs outside
    // m_loading, so inserted text reaches the object and raises changed.
    connect(m_text, &QPlainTextEdit::textChanged, this, platform::guarded([this] {
                editObject([this](TReportObject &o) { o.text = m_text->toPlainText(); });
            }));
    onObjectEdit(m_fontName, &QLineEdit::textEdited,
                 [](TReportObject &o, const QString &text) { o.font.name = text; });
    // The model keeps the height as negative pixels at 96 dpi: 10 points gives -qRound(13.33) =
    // -13, and fontPoints(-13) = qRound(9.75) gives 10 back.
    onObjectEdit(m_fontSize, &QSpinBox::valueChanged, [](TReportObject &o, int points) {
        o.font.height = -qRound(points * 96.0 / 72.0);
    });
    // The bit is copied out of the pair before it is captured, the same way the margin member is.
    const std::pair<QCheckBox *, int> styles[] = {
        {m_bold, fsBold}, {m_italic, fsItalic}, {m_underline, fsUnderline}};
    for (const auto &entry : styles) {
        const int bit = entry.second;
        onObjectEdit(entry.first, &QCheckBox::toggled,
                     [bit](TReportObject &o, bool on) { setBit(o.font.style, bit, on); });
    }
    onObjectEdit(m_textColor, &TColorEdit::valueChanged,
                 [](TReportObject &o, TColorValue v) { o.font.color = v; });
    onObjectEdit(m_fillColor, &TColorEdit::valueChanged,
                 [](TReportObject &o, TColorValue v) { o.fillColor = v; });
    onObjectEdit(m_frameColor, &TColorEdit::valueChanged,
                 [](TReportObject &o, TColorValue v) { o.frame.color = v; });
    // The index is cast straight to the enum, and refresh sets the index from the enum, so the
    // combo's items must stay in the enum's value order; the same holds for vertical alignment and
    // shape.
    onObjectEdit(m_hAlign, &QComboBox::activated,
                 [](TReportObject &o, int index) { o.hAlign = THAlign(index); });
    onObjectEdit(m_vAlign, &QComboBox::activated,
                 [](TReportObject &o, int index) { o.vAlign = TVAlign(index); });
    onObjectEdit(m_shape, &QComboBox::activated,
                 [](TReportObject &o, int index) { o.shape = TShapeKind(index); });
    const std::pair<QCheckBox *, int> lines[] = {
        {m_frameLeft, ftLeft}, {m_frameRight, ftRight}, {m_frameTop, ftTop},
        {m_frameBottom, ftBottom}};
    for (const auto &entry : lines) {
        const int bit = entry.second;
        onObjectEdit(entry.first, &QCheckBox::toggled,
                     [bit](TReportObject &o, bool on) { setBit(o.frame.typ, bit, on); });
    }
    onObjectEdit(m_frameWidth, &QDoubleSpinBox::valueChanged,
                 [](TReportObject &o, double width) { o.frame.width = width; });
    onObjectEdit(m_displayFormat, &QLineEdit::textEdited,
                 [](TReportObject &o, const QString &text) { o.displayFormat = text; });
    onObjectEdit(m_stretch, &QCheckBox::toggled,
                 [](TReportObject &o, bool on) { o.stretch = on; });
    onObjectEdit(m_wordWrap, &QCheckBox::toggled,
                 [](TReportObject &o, bool on) { o.wordWrap = on; });
    return panel;
}

// A new report or page starts with nothing selected, so refresh shows the page form.
void TDesignPanel::setReport(TReportTemplate *report, int pageIndex)
{
    m_report = report;
    m_pageIndex = pageIndex;
    m_selection = {};
    refresh();
}

// clear and addItems would fire currentTextChanged and write an empty or foreign name into the
// selected band; m_loading stops that, and the text shown before is put back.
void TDesignPanel::setDataSetNames(const QStringList &names)
{
    m_loading = true;
    const QString current = m_bandDataSet->currentText();
    m_bandDataSet->clear();
    m_bandDataSet->addItems(names);
    m_bandDataSet->setCurrentText(current);
    m_loading = false;
}

void TDesignPanel::setSelection(TDesignSelection selection)
{
    m_selection = selection;
    refresh();
}

// Null with no report or with an index out of range; band() and object() build on this, so each
// returns null when the level above it does.
TReportPage *TDesignPanel::page() const
{
    if (!m_report || m_pageIndex < 0 || m_pageIndex >= m_report->pages.size())
        return nullptr;
    return &m_report->pages[m_pageIndex];
}

TReportBand *TDesignPanel::band() const
{
    TReportPage *current = page();
    if (!current || m_selection.band < 0 || m_selection.band >= current->bands.size())
        return nullptr;
    return &current->bands[m_selection.band];
}

TReportObject *TDesignPanel::object() const
{
    TReportBand *selected = band();
    if (!selected || m_selection.object < 0 || m_selection.object >= selected->objects.size())
        return nullptr;
    return &selected->objects[m_selection.object];
}

// An object selection wins over its band, and a band wins over the page; with no page at all, the
// title and form stay as they were.
void TDesignPanel::refresh()
{
    m_loading = true;
    const TReportPage *current = page();
    const TReportBand *selectedBand = band();
    const TReportObject *selected = object();
    if (selected) {
        m_title->setText(reportTexts().objectTitle);
        m_stack->setCurrentWidget(m_objectPanel);
        showText(m_objectName, selected->name);
        if (m_text->toPlainText() != selected->text)
            m_text->setPlainText(selected->text);
        showText(m_fontName, selected->font.name);
        m_fontSize->setValue(fontPoints(selected->font.height));
        m_bold->setChecked(selected->font.style & fsBold);
        m_italic->setChecked(selected->font.style & fsItalic);
        m_underline->setChecked(selected->font.style & fsUnderline);
        m_textColor->setValue(selected->font.color);
        m_fillColor->setValue(selected->fillColor);
        m_frameColor->setValue(selected->frame.color);
        m_hAlign->setCurrentIndex(int(selected->hAlign));
        m_vAlign->setCurrentIndex(int(selected->vAlign));
        m_shape->setCurrentIndex(int(selected->shape));
        m_frameLeft->setChecked(selected->frame.typ & ftLeft);
        m_frameRight->setChecked(selected->frame.typ & ftRight);
        m_frameTop->setChecked(selected->frame.typ & ftTop);
        m_frameBottom->setChecked(selected->frame.typ & ftBottom);
        m_frameWidth->setValue(selected->frame.width);
        showText(m_displayFormat, selected->displayFormat);
        m_stretch->setChecked(selected->stretch);
        m_wordWrap->setChecked(selected->wordWrap);
        const TObjectKind kind = selected->kind;
        const auto showRows = [this](const QList<QWidget *> &rows, bool visible) {
            for (QWidget *field : rows)
                m_objectForm->setRowVisible(field, visible);
        };
        // Memo rows appear only for memos, fill for memos and shapes, frame lines for memos and
        // pictures, shape for shapes, and the outline colour and width for every kind except
        // Unknown.
        showRows(m_memoRows, isMemo(*selected));
        showRows(m_fillRows, isMemo(*selected) || kind == TObjectKind::Shape);
        showRows(m_frameLineRows, isMemo(*selected) || kind == TObjectKind::Picture);
        showRows(m_shapeRows, kind == TObjectKind::Shape);
        showRows(m_outlineRows, kind != TObjectKind::Unknown);
    } else if (selectedBand) {
        m_title->setText(reportTexts().bandTitle);
        m_stack->setCurrentWidget(m_bandPanel);
        showText(m_bandName, selectedBand->name);
        m_bandHeight->setValue(selectedBand->height);
        // Every level of data band walks a data set.
        m_bandDataSet->setEnabled(selectedBand->kind == TBandKind::MasterData
                                  || dataBandLevel(selectedBand->className) >= 0);
        m_bandDataSet->setCurrentText(selectedBand->dataSetName);
        m_bandCondition->setEnabled(selectedBand->kind == TBandKind::GroupHeader);
        showText(m_bandCondition, selectedBand->condition);
        m_bandStartNewPage->setChecked(selectedBand->startNewPage);
    } else if (current) {
        m_title->setText(reportTexts().pageTitle);
        m_stack->setCurrentWidget(m_pagePanel);
        // The index starts at the custom item and becomes that of a paper with the same number:
        // paperSize 1 selects Letter, and 256 selects the custom item.
        int paper = int(std::size(papers));
        for (int i = 0; i < int(std::size(papers)); ++i)
            if (papers[i].paperSize == current->paperSize)
                paper = i;
        m_paper->setCurrentIndex(paper);
        m_paperWidth->setValue(current->paperWidth);
        m_paperHeight->setValue(current->paperHeight);
        m_landscape->setChecked(current->landscape);
        m_marginLeft->setValue(current->leftMargin);
        m_marginRight->setValue(current->rightMargin);
        m_marginTop->setValue(current->topMargin);
        m_marginBottom->setValue(current->bottomMargin);
    }
    m_loading = false;
}

// Text goes in at the memo editor's cursor, and the editor takes the focus; false when no memo is
// selected.
bool TDesignPanel::insertIntoText(const QString &text)
{
    const TReportObject *selected = object();
    if (!selected || !isMemo(*selected))
        return false;
    m_text->insertPlainText(text);
    m_text->setFocus();
    return true;
}

// The box is reset to the old name before checking, so a refused name leaves the old one shown. A
// valid name is a letter or underscore followed by letters, digits or underscores. A change of
// letter case only, such as "memo1" to "Memo1", skips the used-name check, which would otherwise
// find the element itself.
void TDesignPanel::rename(QLineEdit *editor, QString &name)
{
    const QString typed = editor->text().trimmed();
    if (typed == name)
        return;
    // A refused name leaves the old one in the box.
    editor->setText(name);
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valid.match(typed).hasMatch())
        throw platform::Error(QStringLiteral("'%1' is not a valid component name").arg(typed));
    if (typed.compare(name, Qt::CaseInsensitive) != 0 && designNameUsed(*m_report, typed))
        throw platform::Error(QStringLiteral("A component named %1 already exists").arg(typed));
    name = typed;
    editor->setText(name);
}

// The custom item only sets the number, keeps the sides and returns without a refresh. A named
// paper takes its sides to match the orientation: A4 on a landscape page becomes 297 by 210. The
// margins are not checked here.
void TDesignPanel::choosePaper(int index)
{
    TReportPage *current = page();
    if (index < 0 || index >= int(std::size(papers))) {
        current->paperSize = customPaper;
        return;
    }
    const TPaper &paper = papers[index];
    current->paperSize = paper.paperSize;
    current->paperWidth = current->landscape ? paper.height : paper.width;
    current->paperHeight = current->landscape ? paper.width : paper.height;
    refresh();
}

// A side is kept only if it leaves leastPrintable: with margins of 10 and 10, a width of 25 leaves
// 5 and is refused, and the refresh puts the old width back in the box. The number is then worked
// out again from the sides in either orientation, so 297 by 210 is still A4.
void TDesignPanel::setPaperSide(bool width, double millimetres)
{
    TReportPage *current = page();
    const double margins = width ? current->leftMargin + current->rightMargin
                                 : current->topMargin + current->bottomMargin;
    if (millimetres - margins >= leastPrintable)
        (width ? current->paperWidth : current->paperHeight) = millimetres;
    // The paper keeps its number only while it has that number's size.
    current->paperSize = customPaper;
    for (const TPaper &paper : papers) {
        const bool portrait = qFuzzyCompare(current->paperWidth, paper.width)
                              && qFuzzyCompare(current->paperHeight, paper.height);
        const bool turned = qFuzzyCompare(current->paperWidth, paper.height)
                            && qFuzzyCompare(current->paperHeight, paper.width);
        if (portrait || turned)
            current->paperSize = paper.paperSize;
    }
    refresh();
}

// The sides are swapped only when the orientation disagrees: 210 by 297 turned to landscape
// becomes 297 by 210, and a page already 297 by 210 stays as it is.
void TDesignPanel::setLandscape(bool landscape)
{
    TReportPage *current = page();
    current->landscape = landscape;
    // The paper keeps its sides; they change places as the page is turned.
    if ((current->paperWidth > current->paperHeight) != landscape)
        std::swap(current->paperWidth, current->paperHeight);
    refresh();
}

// The new margin is set first and then both directions are checked; a page 210 wide with a right
// margin of 20 and a left margin of 185 would leave 5, so the old value is restored and the
// refresh shows it again in the box.
void TDesignPanel::setMargin(double TReportPage::*margin, double millimetres)
{
    TReportPage *current = page();
    const double old = current->*margin;
    current->*margin = millimetres;
    if (current->paperWidth - current->leftMargin - current->rightMargin < leastPrintable
        || current->paperHeight - current->topMargin - current->bottomMargin < leastPrintable)
        current->*margin = old;
    refresh();
}

} // namespace report

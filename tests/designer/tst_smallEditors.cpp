/*
 * Tests three small designer dialogs: the anchors editor, the edit-mask editor and the calculated
 * text box. init gives each test its own DesignerFixture, and cleanup drops it. runModal shows a
 * dialog the way the designer does, and the test's lambda drives it from inside the modal loop.
 * Anchors are written as four digits for left, top, right and bottom, where 2 means the side is
 * set and 1 means it is clear. Masks take the form "mask;save flag;blank character", and
 * formats::parseEditMask turns that into the QLineEdit input mask that the test box uses.
 */
#include "DesignerFixture.h"

#include "designer/editors/frm_Anchors.h"
#include "designer/editors/frm_CalcTextBox.h"
#include "designer/editors/frm_MaskEditor.h"
#include "formats/EditMask.h"
#include "platform/Colors.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Shows the dialog as its callers do and drives it while it runs; what `drive` leaves open is
// closed with the window's close button.
template <typename D>
int runModal(D &dialog, std::function<void(D *)> drive)
{
    // Keys reach the dialog only once it is the active window.
    whenModal<D>([drive](D *dialog) {
        // Without this wait, keystrokes sent by drive could go to the window that was active
        // before and miss the dialog.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        drive(dialog);
    });
    // Blocks until the dialog closes, so the handler registered with whenModal must run inside
    // this call; the dialog's result code is returned.
    return platform::showModal(dialog);
}

// how is one of "ok", "enter" or "esc"; any other word, such as "close", goes through
// QWidget::close as the title-bar button would.
void end(QDialog *dialog, QPushButton *ok, const QString &how)
{
    // Enter and Esc are sent to whatever holds the focus, so they reach the dialog by the same
    // route a user's key would; the dialog itself is the fallback when nothing has focus.
    QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    if (how == QLatin1String("ok"))
        QTest::mouseClick(ok, Qt::LeftButton);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else
        dialog->close();
}

formats::TAnchors anchors(const char *code)
{
    // The code must be one that readAnchors accepts, since its result is dereferenced directly.
    return *formats::readAnchors(QString::fromLatin1(code));
}

// The colour the memo's edit area fills itself with.
QColor memoColour(const QPlainTextEdit *memo)
{
    // An invalid QColor comes back when the viewport does not fill its own background, so a memo
    // that paints nothing never matches a real colour.
    const QWidget *area = memo->viewport();
    return area->autoFillBackground() ? area->palette().color(area->backgroundRole()) : QColor();
}

} // namespace

class tst_SmallEditors : public QObject {
    Q_OBJECT
private slots:
    // A fresh fixture per test means a dialog's state, such as the mask left in edInputMask,
    // cannot leak into the next test.
    void init() { f = std::make_unique<DesignerFixture>(); }
    void cleanup() { f.reset(); }
    void anchorsGiveTheirCodeHoweverClosed_data();
    void anchorsGiveTheirCodeHoweverClosed();
    void anchorsReopenWithTheCallersSides();
    void anchorsOfResult_data();
    void anchorsOfResult();
    void samplesPutTheirMaskIntoTheEditor_data();
    void samplesPutTheirMaskIntoTheEditor();
    void samplesAreDrawnInTwoColumns();
    void testBoxFollowsEachKeystroke();
    void maskWithoutMaskCharactersLeavesAPlainBox_data();
    void maskWithoutMaskCharactersLeavesAPlainBox();
    void maskEditorResult_data();
    void maskEditorResult();
    void calcTextBoxPaintsTheMemo();

private:
    std::unique_ptr<DesignerFixture> f;
};

void tst_SmallEditors::anchorsGiveTheirCodeHoweverClosed_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");
    const QStringList none;
    // "2211" is read position by position as left set, top set, right clear, bottom clear; with no
    // clicks, OK gives the same sides back as 2211.
    QTest::newRow("left and top") << "2211" << none << "ok" << 2211;
    QTest::newRow("none") << "2211" << QStringList{"chbLeft", "chbTop"} << "ok" << 1111;
    QTest::newRow("all four")
        << "1111" << QStringList{"chbTop", "chbLeft", "chbRight", "chbBottom"} << "enter" << 2222;
    QTest::newRow("close button") << "2211" << QStringList{"chbLeft"} << "close" << 1211;
    // Esc discards the click: the dialog opened with 2211, chbLeft was cleared, and the code is
    // still 2211, while the close button row keeps the change as 1211.
    QTest::newRow("Esc gives back the sides it opened with")
        << "2211" << QStringList{"chbLeft"} << "esc" << 2211;
    QTest::newRow("right and bottom") << "1122" << none << "close" << 1122;
}

void tst_SmallEditors::anchorsGiveTheirCodeHoweverClosed()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, clicks);
    QFETCH(QString, how);
    QFETCH(int, code);
    TfrmAnchors &dialog = *f->windows->anchors;
    // Anchors is read when the dialog opens, so it must be set before runModal.
    dialog.Anchors = *formats::readAnchors(shown);
    const QList<QCheckBox *> sides{dialog.chbLeft, dialog.chbTop, dialog.chbRight,
                                   dialog.chbBottom};
    const int result = runModal<TfrmAnchors>(dialog, [&](TfrmAnchors *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Anchors"));
        for (int i = 0; i < sides.size(); ++i) {
            // Box i corresponds to digit i of shown, in the order left, top, right, bottom.
            QCOMPARE(sides[i]->isChecked(), shown[i] == QLatin1Char('2'));
            QCOMPARE(sides[i]->font().bold(), sides[i]->isChecked());
        }
        for (const QString &name : clicks) {
            auto *box = d->findChild<QCheckBox *>(name);
            // The click lands 6 pixels from the box's left edge, on its indicator, so it toggles
            // the box whatever the label's width.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QCOMPARE(box->font().bold(), box->isChecked());
        }
        // Button1 is the dialog's OK button.
        end(d, d->Button1, how);
    });
    QCOMPARE(result, code);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f->host.modalWindows.last(), QStringLiteral("frmAnchors"));
    // Decoding the result code has to give back the same sides the code's digits name.
    QCOMPARE(TfrmAnchors::AnchorsOfResult(result), *formats::readAnchors(QString::number(code)));
}

// Bold follows the boxes that the opening itself unchecks, not only the ones clicked.
void tst_SmallEditors::anchorsReopenWithTheCallersSides()
{
    TfrmAnchors &dialog = *f->windows->anchors;
    // The first run leaves all four boxes checked and bold; the second run then shows whether
    // opening with 1211 clears the three boxes it no longer needs, font included.
    dialog.Anchors = anchors("2222");
    QCOMPARE(runModal<TfrmAnchors>(dialog, [](TfrmAnchors *d) { d->Button1->click(); }), 2222);
    dialog.Anchors = anchors("1211");
    const int result = runModal<TfrmAnchors>(dialog, [](TfrmAnchors *d) {
        for (QCheckBox *box : {d->chbLeft, d->chbRight, d->chbBottom})
            QVERIFY(!box->isChecked() && !box->font().bold());
        QVERIFY(d->chbTop->isChecked() && d->chbTop->font().bold());
        d->Button1->click();
    });
    QCOMPARE(result, 1211);
}

void tst_SmallEditors::anchorsOfResult_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("sides");
    QTest::newRow("code") << 1212 << "1212";
    // Every result that is not four digits of 1 or 2 (rejection's 0, a 3, a fifth digit, a sign)
    // decodes to the default 2211, left and top.
    QTest::newRow("rejected") << 0 << "2211";
    QTest::newRow("other digits") << 1231 << "2211";
    QTest::newRow("five digits") << 22111 << "2211";
    QTest::newRow("negative") << -1111 << "2211";
}

void tst_SmallEditors::anchorsOfResult()
{
    QFETCH(int, result);
    QFETCH(QString, sides);
    QCOMPARE(TfrmAnchors::AnchorsOfResult(result), *formats::readAnchors(sides));
}

void tst_SmallEditors::samplesPutTheirMaskIntoTheEditor_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("mask");
    const char *const table[][2] = {
        {"Phone", "!\\(999\\)000-0000;0;_"},
        {"Phone with Country", "\\+45 00 00 00 00;0;_"},
        {"Extension", "!99999;0;_"},
        {"Social Security", "000\\-00\\-0000;0;_"},
        {"Short Zip Code", "00000;0;_"},
        {"Long Zip Code", "00000\\-9999;0;_"},
        {"Tax Payer #", ">LLLLLL00L00L000L;0;_"},
        {"BankCard ", "!0000 0000 0000 0000;0;_"},
    };
    // The table has eight rows, the same number the list box is checked to hold.
    for (int row = 0; row < 8; ++row)
        QTest::addRow("%s", table[row][0]) << row << table[row][0] << table[row][1];
}

// Choosing a sample empties the test box and sets the mask; the sample text fits that mask.
void tst_SmallEditors::samplesPutTheirMaskIntoTheEditor()
{
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, mask);
    TfrmMaskEditor &dialog = *f->windows->maskEditor;
    QCOMPARE(dialog.lboxMasks->count(), 8);
    QCOMPARE(TfrmMaskEditor::SampleMasks().at(row), mask);
    // Each list item reads "caption|sample text|", so splitting on '|' gives three parts with an
    // empty last one.
    const QStringList parts = dialog.lboxMasks->item(row)->text().split(QLatin1Char('|'));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0], caption);
    QCOMPARE(parts[2], QString());
    const QString sample = parts[1];

    // Starting from a different mask, and typing leftover text into the test box, shows that a
    // click on a sample both replaces the mask and clears the test box.
    dialog.edInputMask->setText(QStringLiteral("CCCCCCCCCCCCCCCCCCCC;1;_"));
    const int result = runModal<TfrmMaskEditor>(dialog, [&](TfrmMaskEditor *d) {
        QTest::keyClicks(d->medTest, QStringLiteral("left over"));
        QListWidget *list = d->lboxMasks;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QCOMPARE(d->edInputMask->text(), mask);
        QCOMPARE(d->medTest->inputMask(), formats::parseEditMask(mask).inputMask);
        // A QLineEdit that is given the same mask and no text shows the placeholder-filled
        // display; matching it shows that medTest was emptied.
        QLineEdit empty;
        empty.setInputMask(d->medTest->inputMask());
        QCOMPARE(d->medTest->displayText(), empty.displayText());
        d->medTest->setFocus();
        d->medTest->home(false);
        // Typing starts at the first position of the mask, so literals in the mask are skipped
        // over and the sample's digits land in its fields.
        QTest::keyClicks(d->medTest, sample);
        QVERIFY2(d->medTest->hasAcceptableInput(), qPrintable(d->medTest->displayText()));
        d->bOK->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.edInputMask->text(), mask);
}

void tst_SmallEditors::samplesAreDrawnInTwoColumns()
{
    QListWidget *list = f->windows->maskEditor->lboxMasks;
    // Row 0 is made current so the first row is drawn in the highlight colour and the second in
    // the base colour.
    list->setCurrentRow(0);
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    QImage shot(list->viewport()->size(), QImage::Format_ARGB32);
    list->viewport()->render(&shot);
    const QColor base = list->palette().color(QPalette::Base);
    const QColor selected = list->palette().color(QPalette::Highlight);
    const auto column = [&](const QRect &row, int x) {
        QList<QColor> colours;
        for (int y = row.top(); y <= row.bottom(); ++y)
            colours << shot.pixelColor(row.left() + x, y);
        return colours;
    };
    // The divider runs the row's height; either side of it, the gap is the background.
    const QColor text = list->palette().color(QPalette::Text);
    // Positions are measured from the row's left edge: x 140 is the divider, drawn in the text
    // colour for the full row height, and x 142 is the gap after it.
    QCOMPARE(column(second, 140), QList<QColor>(second.height(), text));
    QCOMPARE(column(second, 142), QList<QColor>(second.height(), base));
    QCOMPARE(column(first, 142).first(), selected);
    // Each column holds its own text: the sample column of a row is not blank.
    bool inked = false;
    // Scanning x from 144 to 281 looks for any column with a pixel that is not the base colour,
    // which shows the sample text was drawn right of the divider.
    for (int x = 144; x < 282 && !inked; ++x)
        inked = column(second, x).count(base) < second.height();
    QVERIFY(inked);
}

void tst_SmallEditors::testBoxFollowsEachKeystroke()
{
    TfrmMaskEditor &dialog = *f->windows->maskEditor;
    dialog.edInputMask->clear();
    runModal<TfrmMaskEditor>(dialog, [](TfrmMaskEditor *d) {
        QVERIFY(d->medTest->inputMask().isEmpty());
        // Each entry is the field's text after one more character is typed; only the last
        // character of each entry is sent as a key.
        const QStringList after{"0", "00", "00-", "00-L", "00-L;", "00-L;0", "00-L;0;", "00-L;0;*"};
        for (const QString &typed : after) {
            QTest::keyClick(d->edInputMask, typed.back().toLatin1());
            QCOMPARE(d->edInputMask->text(), typed);
            QCOMPARE(d->medTest->inputMask(), formats::parseEditMask(typed).inputMask);
        }
        // Traced through parseEditMask, "00-L;0;*" becomes "99-A;*": 0 becomes 9, L becomes A, and
        // the save flag is dropped while * remains the blank.
        QCOMPARE(d->medTest->inputMask(), QStringLiteral("99-A;*"));
        // Half filled, the test box lets the focus go without a word.
        QTest::mouseClick(d->medTest, Qt::LeftButton);
        QTest::keyClicks(d->medTest, QStringLiteral("4"));
        // The test box holds only one of its three characters, yet Tab still moves the focus to OK
        // without posting a message and without marking the box modified.
        QTest::keyClick(d->medTest, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d->bOK);
        QVERIFY(!d->medTest->isModified());
        QVERIFY(d->isVisible());
    });
    QVERIFY(f->host.messages.isEmpty());
}

void tst_SmallEditors::maskWithoutMaskCharactersLeavesAPlainBox_data()
{
    QTest::addColumn<QString>("mask");
    // Both an empty text and one made only of the ";1;_" fields have no mask characters, so the
    // test box loses its mask and accepts free text.
    QTest::newRow("empty") << "";
    QTest::newRow("fields only") << ";1;_";
}

void tst_SmallEditors::maskWithoutMaskCharactersLeavesAPlainBox()
{
    QFETCH(QString, mask);
    TfrmMaskEditor &dialog = *f->windows->maskEditor;
    dialog.edInputMask->setText(TfrmMaskEditor::SampleMasks().front());
    runModal<TfrmMaskEditor>(dialog, [&](TfrmMaskEditor *d) {
        QVERIFY(!d->medTest->inputMask().isEmpty());
        // Selecting all and pressing Backspace clears the field by keystroke, so the editor's
        // reaction to each edit is exercised, not a setText call.
        d->edInputMask->selectAll();
        QTest::keyClick(d->edInputMask, Qt::Key_Backspace);
        QTest::keyClicks(d->edInputMask, mask);
        QVERIFY(d->medTest->inputMask().isEmpty());
        const QString free = QStringLiteral("any text, 42 (no mask)");
        QTest::keyClicks(d->medTest, free);
        QCOMPARE(d->medTest->text(), free);
    });
}

void tst_SmallEditors::maskEditorResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
    QTest::newRow("close button") << "close" << int(QDialog::Rejected);
}

void tst_SmallEditors::maskEditorResult()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    TfrmMaskEditor &dialog = *f->windows->maskEditor;
    dialog.edInputMask->setText(QStringLiteral("000;1;_"));
    const int shown = runModal<TfrmMaskEditor>(dialog, [&](TfrmMaskEditor *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Mask Editor"));
        // The dialog is expected at the top-left corner of its screen's available area.
        QCOMPARE(d->pos(), d->screen()->availableGeometry().topLeft());
        QStringList labels;
        for (const QLabel *label : d->findChildren<QLabel *>())
            labels << label->text();
        labels.sort();
        QCOMPARE(labels, (QStringList{"Input Mask:", "Sample Mask:", "Test Input:"}));
        // The editor opens on the mask, and the samples are next in the tab order.
        QCOMPARE(QApplication::focusWidget(), d->edInputMask);
        QTest::keyClick(d->edInputMask, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d->lboxMasks);
        QCOMPARE(d->edInputMask->text(), QStringLiteral("000;1;_"));
        // Down moves from row 0 to row 1 in the list, and the mask field follows the new current
        // row.
        QTest::keyClick(d->lboxMasks, Qt::Key_Down);
        QCOMPARE(d->edInputMask->text(),
                 TfrmMaskEditor::SampleMasks().at(d->lboxMasks->currentRow()));
        d->edInputMask->setText(QStringLiteral("000;1;_"));
        d->edInputMask->setFocus();
        // "000;1;_" becomes "999;_" for the test box, the same translation of 0 to 9 seen above.
        QCOMPARE(d->medTest->inputMask(), QStringLiteral("999;_"));
        // The edit made just before closing lets the result show that Cancel, Esc and the close
        // button reject even after a change.
        QTest::keyClicks(d->edInputMask, QStringLiteral("0"));
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(d->bCancel, Qt::LeftButton);
        else
            end(d, d->bOK, how);
    });
    QCOMPARE(shown, result);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f->host.modalWindows.last(), QStringLiteral("frmMaskEditor"));
}

void tst_SmallEditors::calcTextBoxPaintsTheMemo()
{
    TfrmCalcTextBox &form = *f->windows->calcTextBox;
    QCOMPARE(form.windowTitle(), QStringLiteral("Calculated text box"));
    QCOMPARE(form.chbEnable->text(), QStringLiteral("Enable Calculated Field"));
    const QColor window = platform::colorFromTColor(formats::clWindow);
    const QColor face = platform::colorFromTColor(formats::clBtnFace);
    // If the two colours were equal, the loop below could not tell a toggle from no change at all.
    QVERIFY(window != face);
    QCOMPARE(memoColour(form.mmCalc), face);
    // The memo starts in the button-face colour; the first click on the check box switches it to
    // the window colour and the second switches it back.
    for (const QColor &expected : {window, face}) {
        form.chbEnable->click();
        QCOMPARE(memoColour(form.mmCalc), expected);
    }
}

CORVINA_TEST(tst_SmallEditors)
#include "tst_smallEditors.moc"

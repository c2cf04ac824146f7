/*
 * Exercises the database-bound widgets and their helpers under Qt Test: buttons with named icons,
 * edits that become links, masked edits, check and combo boxes, date pickers, month calendars,
 * colour conversion and anchored layout. The test classes tst_Controls and tst_EditMask are each
 * passed to CORVINA_TEST. Each `_data` slot fills a table that the slot of the same name reads row
 * by row with QFETCH. Slots that need real painting, focus or mouse hits show their widget and
 * wait until it is exposed. The stored date text form "yyyy-MM-dd HH:mm:ss.zzz" is checked to stay
 * fixed whatever locale or time zone a test sets.
 */
#include "formats/EditMask.h"
#include "platform/Colors.h"
#include "platform/Error.h"
#include "runtime/controls/dbControls.h"
#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSqlValues.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalSpy>
#include <ctime>

namespace {

// Fixed sample moment used by several picker tests. Its stored form is "2024-03-05 14:07:09.000",
// which those tests compare against after each change.
const QDateTime sample(QDate(2024, 3, 5), QTime(14, 7, 9));

// Restores the default locale that a test changed.
struct DefaultLocale {
    // Changes the process-wide default QLocale for as long as the guard lives. The destructor puts
    // back the locale held in saved.
    explicit DefaultLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(saved); }
    // Default member initializers run before the constructor body, so saved captures the default
    // locale that was in force before the constructor replaces it. Capturing it after setDefault
    // would restore the test's own locale instead.
    QLocale saved = QLocale();
};

} // namespace

// Tests for the data-bound controls. Qt Test runs each private slot as a test, and runs a slot's
// `_data` partner first when one exists.
class tst_Controls : public QObject {
    Q_OBJECT
private slots:
    void newButtonDefaults();
    void buttonIcons();
    void iconNames_data();
    void iconNames();
    void linkStyle_data();
    void linkStyle();
    void typedLinkOpensOnDoubleClick();
    void editCountAndMemo();
    void checkBoxStates_data();
    void checkBoxStates();
    void comboBoxIds();
    void comboBoxFont();
    void pickerTexts_data();
    void pickerTexts();
    void pickerInDaylightGap();
    void pickerRejectsNoDate_data();
    void pickerRejectsNoDate();
    void pickerFormats_data();
    void pickerFormats();
    void pickerEditKeepsHiddenParts();
    void pickerClickSelectsPart();
    void pickerCheckBox();
    void calendarTexts_data();
    void calendarTexts();
    void storedDateText_data();
    void storedDateText();
    void colors_data();
    void colors();
    void colorHelpers();
    void anchors_data();
    void anchors();
    void anchorsShrinkAndGrow();
    void anchorsSetTwice();
};

// A new button carries these defaults before any form data is applied: icon name "none", image
// index -1 and a null icon.
void tst_Controls::newButtonDefaults()
{
    TdbButton button;
    QCOMPARE(button.dbGeneralTableId, 0);
    QCOMPARE(button.dbParentTableId, -1);
    QCOMPARE(button.dbActionType, TActionDbType::adbSearch);
    QCOMPARE(button.dbReportOpenIn, TReportOpenIn::rpoPreview);
    QVERIFY(button.dbSortAsc);
    QVERIFY(button.dbDoCloseForm);
    QVERIFY(!button.dbConfirmDelete);
    QCOMPARE(button.dbIconName(), QStringLiteral("none"));
    QCOMPARE(button.imageIndex(), -1);
    QVERIFY(button.icon().isNull());
}

void tst_Controls::buttonIcons()
{
    // CreateButtonIcons must give twelve images of one size. The loops count pixels with any alpha
    // and demand more than twenty, then compare each image with all earlier ones, so a blank or
    // duplicated drawing fails.
    const TImageList icons = CreateButtonIcons();
    QCOMPARE(icons.images.size(), 12);
    QList<QImage> seen;
    for (const QPixmap &pixmap : icons.images) {
        QCOMPARE(pixmap.size(), icons.size);
        const QImage image = pixmap.toImage();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += image.pixelColor(x, y).alpha() > 0;
        QVERIFY2(painted > 20, "an icon is nearly empty");
        QVERIFY2(!seen.contains(image), "two icons are the same");
        seen.append(image);
    }
}

void tst_Controls::iconNames_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");

    // Each name gets a row whose expected image index is the name's position in this list. For
    // example, "Printer" at position 6 gives index 6.
    const QStringList names = {"New",  "Edit",    "Delete", "OK",   "Cancel", "Search",
                               "Printer", "Report", "Save", "Exit", "Excel",  "Database"};
    for (int i = 0; i < names.size(); ++i)
        QTest::addRow("%s", qPrintable(names.at(i))) << QString("none") << names.at(i) << i;
    // Matching is exact and case-sensitive. "new", "Picture", "OK " with a trailing blank and
    // "None" all keep the previous index, so "Edit" then "new" stays at 1; only "none" clears to
    // -1.
    QTest::newRow("lower case keeps the icon") << QString("Edit") << QString("new") << 1;
    QTest::newRow("unknown keeps the icon") << QString("Save") << QString("Picture") << 8;
    QTest::newRow("blank keeps the icon") << QString("OK") << QString("OK ") << 3;
    QTest::newRow("none removes the icon") << QString("Search") << QString("none") << -1;
    QTest::newRow("None is no name") << QString("Search") << QString("None") << 5;
}

void tst_Controls::iconNames()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(int, index);

    const TImageList icons = CreateButtonIcons();
    TdbButton button;
    button.setImageList(&icons);
    button.ApplyIconName(before);
    // before is applied first so the no-match rows have an icon to keep. dbIconName must then
    // report name exactly as given, even when it matched nothing.
    button.ApplyIconName(name);
    QCOMPARE(button.dbIconName(), name);
    QCOMPARE(button.imageIndex(), index);
    if (index < 0) {
        QVERIFY(button.icon().isNull());
    } else {
        // The button's icon must equal, pixel for pixel, the image at that index in the image list
        // set on the button.
        QCOMPARE(button.icon().pixmap(icons.size).toImage(), icons.image(index).toImage());
    }
}

void tst_Controls::linkStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("link");

    QTest::newRow("http") << QString("http://example.org/a") << true;
    QTest::newRow("https") << QString("https://example.org/a") << false;
    QTest::newRow("upper case") << QString("HTTP://EXAMPLE.ORG") << false;
    QTest::newRow("not at the start") << QString(" http://example.org") << false;
    QTest::newRow("plain") << QString("Smith") << false;
}

void tst_Controls::linkStyle()
{
    QFETCH(QString, text);
    QFETCH(bool, link);

    // The TestHost collects the documents the edit asks to open in openedDocuments, which the
    // double click at the end is checked against.
    TestHost host;
    QWidget window;
    auto *edit = new TdbEdit(&window);
    edit->setGeometry(10, 10, 200, 24);
    // The edit starts bold so the test can see that setting text clears the bold flag, whether the
    // text is a link or not.
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    edit->setText(text);
    QCOMPARE(edit->font().underline(), link);
    QVERIFY(!edit->font().bold());
    // A link shows an underlined font, a pointing-hand cursor and the hot-light text colour. Plain
    // text gets the I-beam cursor and the window-text colour.
    QCOMPARE(edit->cursor().shape(), link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QCOMPARE(edit->palette().color(QPalette::Text),
             platform::colorFromTColor(link ? formats::clHotLight : formats::clWindowText));

    // The point 20,12 lies inside the 200x24 edit. A double click there opens the text only when
    // it is a link.
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(20, 12));
    QCOMPARE(host.openedDocuments, link ? QStringList{text} : QStringList());
}

void tst_Controls::typedLinkOpensOnDoubleClick()
{
    TestHost host;
    TdbEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("http://x.org"));
    QVERIFY(edit.font().underline());
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QVERIFY(!edit.font().underline());
    QTest::mouseDClick(&edit, Qt::LeftButton);
    QVERIFY(host.openedDocuments.isEmpty());
}

void tst_Controls::editCountAndMemo()
{
    // A TdbEditCount is read-only, starts with empty text and has a begin value of 0. A TdbMemo
    // keeps a line break in its text unchanged.
    TdbEditCount count;
    QVERIFY(count.isReadOnly());
    QVERIFY(count.text().isEmpty());
    QCOMPARE(count.dbBeginValue, 0);

    TdbMemo memo;
    memo.setText(QStringLiteral("one\ntwo"));
    QCOMPARE(memo.text(), QStringLiteral("one\ntwo"));
}

void tst_Controls::checkBoxStates_data()
{
    QTest::addColumn<bool>("allowGrayed");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("afterClicks");

    // States are stored in the table as ints and cast back to TCheckBoxState in the test.
    const int unchecked = int(TCheckBoxState::cbUnchecked);
    const int checked = int(TCheckBoxState::cbChecked);
    const int grayed = int(TCheckBoxState::cbGrayed);
    QTest::newRow("two states") << false << unchecked << QList<int>{checked, unchecked, checked};
    // Setting grayed makes the box tristate.
    QTest::newRow("grayed set") << false << grayed << QList<int>{checked, unchecked, grayed};
    // With tristate on, each Space press moves unchecked to grayed to checked to unchecked. With
    // it off, two states alternate. The row that starts grayed still comes back to grayed on its
    // third press.
    QTest::newRow("three states") << true << unchecked << QList<int>{grayed, checked, unchecked};
}

void tst_Controls::checkBoxStates()
{
    QFETCH(bool, allowGrayed);
    QFETCH(int, start);
    QFETCH(QList<int>, afterClicks);

    TdbCheckBox box;
    QCOMPARE(box.dbDefaultState, TCheckBoxState::cbUnchecked);
    QCOMPARE(box.state(), TCheckBoxState::cbUnchecked);
    box.setTristate(allowGrayed);
    box.setState(TCheckBoxState(start));
    QCOMPARE(box.state(), TCheckBoxState(start));
    // Each Space press is one click, and after each press the state must equal the next entry of
    // afterClicks.
    for (const int expected : afterClicks) {
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(box.state(), TCheckBoxState(expected));
    }
}

void tst_Controls::comboBoxIds()
{
    TdbComboBox combo;
    QVERIFY(!combo.isEditable());
    QCOMPARE(combo.dbItemID(), -1);
    // AddRecord keeps a parallel id list, which ids() reports as strings, and it accepts the same
    // id twice: 7, 3, 7.
    combo.AddRecord(7, QStringLiteral("Seven"));
    combo.AddRecord(3, QStringLiteral("Three"));
    combo.AddRecord(7, QStringLiteral("Seven again"));
    QCOMPARE(combo.ids(), QStringList({"7", "3", "7"}));

    // setDbItemID selects the first item with that id, so 7 picks index 0, not 2. An id with no
    // item (42) leaves the current index where it was, so dbItemID still reads 7.
    combo.setDbItemID(3);
    QCOMPARE(combo.currentIndex(), 1);
    combo.setDbItemID(7);
    QCOMPARE(combo.currentIndex(), 0);
    combo.setDbItemID(42);
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.dbItemID(), 7);

    // The user's choice is read through the id list.
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // Down arrow in the shown, non-editable box moves from index 0 to index 1, and dbItemID reads
    // the id stored at index 1, which is 3.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.dbItemID(), 3);

    // Clear empties both the items and the id list, and dbItemID falls back to -1 as for a new
    // box.
    combo.Clear();
    QCOMPARE(combo.count(), 0);
    QVERIFY(combo.ids().isEmpty());
    QCOMPARE(combo.dbItemID(), -1);
}

// A font set before the drop-down list exists reaches the box's size and its list, and so does
// one set after the list was shown.
void tst_Controls::comboBoxFont()
{
    QWidget form;
    auto *combo = new TdbComboBox(&form);
    combo->AddRecords({1, 2}, {QStringLiteral("Amsterdam"), QStringLiteral("Berlin")});
    QFont small = combo->font();
    small.setPointSize(8);
    combo->setFont(small);
    // The small hint is kept so the test can check later that exactly this hint returns once the
    // small font is set again, so no larger size may stay cached.
    const QSize smallHint = combo->sizeHint();
    QFont large = small;
    large.setPointSize(24);
    large.setBold(true);
    combo->setFont(large);
    const QSize largeHint = combo->sizeHint();
    QVERIFY2(largeHint.width() > smallHint.width() && largeHint.height() > smallHint.height(),
             qPrintable(QStringLiteral("%1x%2 after %3x%4")
                            .arg(largeHint.width())
                            .arg(largeHint.height())
                            .arg(smallHint.width())
                            .arg(smallHint.height())));
    // The minimum size hint must follow the font as well, with the same height as the size hint.
    QCOMPARE(combo->minimumSizeHint().height(), largeHint.height());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    combo->showPopup();
    // QTRY_VERIFY keeps processing events until the popup's view is visible, so the view exists
    // before its font is compared.
    QTRY_VERIFY(combo->view()->isVisible());
    QCOMPARE(combo->view()->font(), large);
    combo->hidePopup();
    // Set while the popup is hidden, the small font must reach the existing view and bring back
    // the earlier size hint.
    combo->setFont(small);
    QCOMPARE(combo->view()->font(), small);
    QCOMPARE(combo->sizeHint(), smallHint);
}

void tst_Controls::pickerTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << QString("en_US");
    QTest::newRow("fi_FI, dot between hours and minutes") << QString("fi_FI");
    // The locales differ in time separator and in digits, yet for each of them the stored texts
    // below must keep the fixed ASCII form.
    QTest::newRow("ar_EG, Arabic-Indic digits") << QString("ar_EG");
    QTest::newRow("de_DE") << QString("de_DE");
}

void tst_Controls::pickerTexts()
{
    QFETCH(QString, locale);
    const DefaultLocale regional(locale);

    // For both kinds the stored forms ignore the kind. dbGetDate zeroes the time, and dbGetTime
    // puts the time on the date 1899-12-30, so 14:07:09 becomes "1899-12-30 14:07:09.000".
    for (const TDateTimeKind kind : {TDateTimeKind::dtkDate, TDateTimeKind::dtkTime}) {
        TdbDateTimePicker picker;
        picker.setKind(kind);
        picker.setDateTime(sample);
        QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2024-03-05 14:07:09.000"));
        QCOMPARE(picker.dbGetDate(), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(picker.dbGetTime(), QStringLiteral("1899-12-30 14:07:09.000"));

        // Setting the stored text replaces date and time together, and reading it back gives the
        // same text.
        picker.setDbStringDateTime(QStringLiteral("2023-11-30 08:05:04.000"));
        QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2023-11-30 08:05:04.000"));
        QCOMPARE(picker.dbGetTime(), QStringLiteral("1899-12-30 08:05:04.000"));
    }

    // The box itself shows the regional form.
    TdbDateTimePicker picker;
    picker.setDateTime(sample);
    // The date kind uses the locale's short date format and the time kind uses longTimeFormat of
    // the same locale, unlike the stored text.
    QCOMPARE(picker.editor()->text(), QLocale().toString(sample.date(), QLocale::ShortFormat));
    picker.setKind(TDateTimeKind::dtkTime);
    const QLocale shown;
    QCOMPARE(picker.editor()->text(), shown.toString(sample.time(), longTimeFormat(shown)));
}

void tst_Controls::pickerInDaylightGap()
{
    // 02:30 on this day does not exist as local time in Berlin; stored values have no zone.
    const QByteArray savedZone = qgetenv("TZ");
    // Setting TZ and calling tzset makes local time follow Berlin for the rest of this test.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    TdbDateTimePicker picker;
    picker.setDbStringDateTime(QStringLiteral("2024-03-31 02:30:00.000"));
    const QString stored = picker.dbStringDateTime();
    // The calendar is created and destroyed inside the lambda, so it exists only while TZ is
    // Berlin.
    const QString calendarDate = [] {
        TdbMonthCalendar calendar;
        calendar.setDbStringDateTime(QStringLiteral("2024-03-31 02:30:00.000"));
        return calendar.dbGetDate();
    }();
    // The old TZ, or its absence, is put back before any QCOMPARE. A failing QCOMPARE returns from
    // the slot, which would otherwise leave the zone changed for later tests.
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
    // Both controls keep the nonexistent local time as written: the picker keeps 02:30 and the
    // calendar keeps the day.
    QCOMPARE(stored, QStringLiteral("2024-03-31 02:30:00.000"));
    QCOMPARE(calendarDate, QStringLiteral("2024-03-31 00:00:00.000"));
}

void tst_Controls::pickerRejectsNoDate_data()
{
    QTest::addColumn<QString>("text");
    // Every row is text that must be refused: empty text, a regional date form, an impossible
    // month or hour, and words.
    QTest::newRow("empty") << QString();
    QTest::newRow("regional") << QString("05.03.2024");
    QTest::newRow("no month 13") << QString("2024-13-05 10:00:00.000");
    QTest::newRow("no hour 25") << QString("2024-03-05 25:00:00.000");
    QTest::newRow("words") << QString("yesterday");
}

void tst_Controls::pickerRejectsNoDate()
{
    QFETCH(QString, text);
    TdbDateTimePicker picker;
    picker.setDateTime(sample);
    // A refused text throws platform::Error, and the picker keeps the value it had, the sample
    // moment.
    QVERIFY_THROWS_EXCEPTION(platform::Error, picker.setDbStringDateTime(text));
    QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2024-03-05 14:07:09.000"));
}

void tst_Controls::pickerFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("qtFormat");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date") << QString("dd.MM.yyyy") << QString("dd.MM.yyyy")
                          << QString("05.03.2024");
    QTest::newRow("short year") << QString("d/M/yy") << QString("d/M/yy") << QString("5/3/24");
    QTest::newRow("24 hours") << QString("HH:mm") << QString("HH:mm") << QString("14:07");
    // The class library's "tt" becomes Qt's "AP", so 14:07 with "hh:mm tt" shows "02:07 PM" in
    // en_US. The other formats pass through unchanged, including quoted text and doubled quotes.
    QTest::newRow("12 hours") << QString("hh:mm tt") << QString("hh:mm AP") << QString("02:07 PM");
    QTest::newRow("quoted text") << QString("'Day' d, yyyy") << QString("'Day' d, yyyy")
                                 << QString("Day 5, 2024");
    QTest::newRow("quote in quotes") << QString("d 'o''clock'") << QString("d 'o''clock'")
                                     << QString("5 o'clock");
    QTest::newRow("date and time") << QString("dd.MM.yyyy HH:mm:ss")
                                   << QString("dd.MM.yyyy HH:mm:ss")
                                   << QString("05.03.2024 14:07:09");
}

void tst_Controls::pickerFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, qtFormat);
    QFETCH(QString, shown);

    // en_US is fixed so that the AM/PM text in the shown text does not depend on the machine's
    // locale.
    const DefaultLocale english(QStringLiteral("en_US"));
    QCOMPARE(qtDateTimeFormat(format), qtFormat);
    TdbDateTimePicker picker;
    picker.setDateTime(sample);
    // The format changes only what the editor shows. The stored text keeps the full sample moment,
    // including the hidden parts.
    picker.setFormat(format);
    QCOMPARE(picker.editor()->displayFormat(), qtFormat);
    QCOMPARE(picker.editor()->text(), shown);
    QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2024-03-05 14:07:09.000"));

    // Without a format of its own the picker shows the regional one.
    picker.setFormat(QString());
    // dfLong makes QLocale's long date format the editor's display format.
    picker.setDateFormat(TDTDateFormat::dfLong);
    QCOMPARE(picker.editor()->displayFormat(), QLocale().dateFormat(QLocale::LongFormat));
}

void tst_Controls::pickerEditKeepsHiddenParts()
{
    TdbDateTimePicker picker;
    // With a date-only format, typing "07" into the day section changes only the day. The hidden
    // time 14:07:09 stays in the stored value.
    picker.setFormat(QStringLiteral("dd.MM.yyyy"));
    picker.setDateTime(sample);
    picker.setChecked(true);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    QDateTimeEdit *editor = picker.editor();
    editor->setFocus();
    editor->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(editor, QStringLiteral("07"));
    QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2024-03-07 14:07:09.000"));

    // Switching the same picker to a time-only format and typing "09" into the hour keeps the date
    // 2024-03-07 typed earlier.
    picker.setFormat(QStringLiteral("HH:mm"));
    editor->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(editor, QStringLiteral("09"));
    QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2024-03-07 09:07:09.000"));
}

// One click on the month selects it, and the typed digits replace it.
void tst_Controls::pickerClickSelectsPart()
{
    TdbDateTimePicker picker;
    picker.setFormat(QStringLiteral("dd.MM.yyyy"));
    picker.setDateTime(sample);
    picker.setChecked(true);
    picker.resize(160, 24);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    // The QDateTimeEdit holds its text in an inner QLineEdit, which receives the click and the key
    // presses here.
    auto *text = picker.editor()->findChild<QLineEdit *>();
    QVERIFY(text);
    const QFontMetrics metrics(text->font());
    // The middle of "03" in "05.03.2024", from where the text starts.
    const int x = text->contentsRect().left() + text->textMargins().left() + 2
                  + metrics.horizontalAdvance(QStringLiteral("05.0"));
    // Vertically the click goes to the middle of the line edit.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    QTRY_COMPARE(text->selectedText(), QStringLiteral("03"));
    // The selected month "03" is replaced by "11", so the stored value becomes 2024-11-05 with the
    // time unchanged.
    QTest::keyClicks(text, QStringLiteral("11"));
    QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2024-11-05 14:07:09.000"));
}

void tst_Controls::pickerCheckBox()
{
    TdbDateTimePicker picker;
    // A new picker is unchecked by default and shows its check box, and its editor stays disabled
    // until the box is checked.
    QVERIFY(!picker.dbDefaultChecked);
    QVERIFY(!picker.Checked());
    QVERIFY(picker.checkBox()->isVisibleTo(&picker));
    QVERIFY(!picker.editor()->isEnabled());

    // Space on the check box checks it and enables the editor, and setChecked(false) disables the
    // editor again.
    QTest::keyClick(picker.checkBox(), Qt::Key_Space);
    QVERIFY(picker.Checked());
    QVERIFY(picker.editor()->isEnabled());
    picker.setChecked(false);
    QVERIFY(!picker.editor()->isEnabled());
}

void tst_Controls::calendarTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    // Empty or unreadable text leaves the calendar on 1899-12-30, the same date dbGetTime uses for
    // a time alone. A date with or without a time selects that day.
    QTest::newRow("empty") << QString() << QDate(1899, 12, 30);
    QTest::newRow("no date") << QString("tomorrow") << QDate(1899, 12, 30);
    QTest::newRow("date and time") << QString("2024-03-05 14:07:09.000") << QDate(2024, 3, 5);
    QTest::newRow("date") << QString("2024-02-29") << QDate(2024, 2, 29);
}

void tst_Controls::calendarTexts()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);

    // fi_FI is set to show that the stored text does not follow a regional format that uses dots.
    const DefaultLocale regional(QStringLiteral("fi_FI"));
    TdbMonthCalendar calendar;
    calendar.setDbStringDateTime(text);
    QCOMPARE(calendar.selectedDate(), date);
    QCOMPARE(calendar.yearShown(), date.year());
    QCOMPARE(calendar.monthShown(), date.month());
    // The calendar stores only a day, so both dbStringDateTime and dbGetDate give it at midnight,
    // for example "2024-02-29 00:00:00.000".
    const QString stored = date.toString(QStringLiteral("yyyy-MM-dd")) + " 00:00:00.000";
    QCOMPARE(calendar.dbStringDateTime(), stored);
    QCOMPARE(calendar.dbGetDate(), stored);
}

void tst_Controls::storedDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("value");

    const QDate day(2024, 3, 5);
    // Accepted forms are the full stored text and shorter ones down to the date alone, with
    // surrounding blanks trimmed. Missing parts read as zero, so "2024-03-05 14:07" gives
    // 14:07:00.
    QTest::newRow("full") << QString("2024-03-05 14:07:09.000") << QDateTime(day, QTime(14, 7, 9));
    QTest::newRow("milliseconds") << QString("2024-03-05 14:07:09.123")
                                  << QDateTime(day, QTime(14, 7, 9, 123));
    QTest::newRow("seconds") << QString("2024-03-05 14:07:09") << QDateTime(day, QTime(14, 7, 9));
    QTest::newRow("minutes") << QString("2024-03-05 14:07") << QDateTime(day, QTime(14, 7));
    QTest::newRow("date alone") << QString("2024-03-05") << QDateTime(day, QTime(0, 0));
    QTest::newRow("blanks around") << QString(" 2024-03-05 14:07:09.000 ")
                                   << QDateTime(day, QTime(14, 7, 9));
    QTest::newRow("time day") << QString("1899-12-30 08:00:00.000")
                              << QDateTime(QDate(1899, 12, 30), QTime(8, 0));
    // Refused forms give an invalid QDateTime: an impossible day, a time alone, a "T" separator, a
    // regional form and empty text.
    QTest::newRow("no 30 February") << QString("2024-02-30") << QDateTime();
    QTest::newRow("time alone") << QString("14:07:09") << QDateTime();
    QTest::newRow("T between") << QString("2024-03-05T14:07:09") << QDateTime();
    QTest::newRow("regional") << QString("5.3.2024 14.07") << QDateTime();
    QTest::newRow("empty") << QString() << QDateTime();
}

void tst_Controls::storedDateText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, value);

    const QDateTime parsed = ParseStoredDateText(text);
    // Refused rows compare only validity. The early return skips the date and time checks, which
    // would not hold on an invalid value.
    QCOMPARE(parsed.isValid(), value.isValid());
    if (!value.isValid())
        return;
    QCOMPARE(parsed.date(), value.date());
    QCOMPARE(parsed.time(), value.time());
    // StoredDateText writes ".000" in place of any milliseconds. The "milliseconds" row parses
    // 14:07:09.123, yet its expected text is built from seconds only, "2024-03-05 14:07:09.000".
    const QString stored = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + ".000";
    QCOMPARE(StoredDateText(parsed), stored);
}

void tst_Controls::colors_data()
{
    QTest::addColumn<int>("tcolor");
    QTest::addColumn<QColor>("color");

    const QPalette palette = QApplication::palette();
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    // Plain colour values hold red in the lowest byte and blue in the highest, so 0x123456 splits
    // into red 0x56, green 0x34 and blue 0x12.
    QTest::newRow("red is lowest") << 0x0000ff << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00ff00 << QColor(0, 255, 0);
    QTest::newRow("blue is highest") << 0xff0000 << QColor(0, 0, 255);
    QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
    // Named system colours map to the application palette, which is read here so the rows follow
    // whatever style the test runs under. The "no system colour 25", "none" and "other negative"
    // rows expect an invalid QColor.
    QTest::newRow("button face") << formats::clBtnFace << palette.color(QPalette::Button);
    QTest::newRow("window") << formats::clWindow << palette.color(QPalette::Base);
    QTest::newRow("window text") << formats::clWindowText << palette.color(QPalette::Text);
    QTest::newRow("hot light") << formats::clHotLight << palette.color(QPalette::Link);
    QTest::newRow("highlight") << -16777203 << palette.color(QPalette::Highlight);
    QTest::newRow("grey text") << -16777199 << palette.color(QPalette::Disabled, QPalette::Text);
    QTest::newRow("info background") << -16777192 << palette.color(QPalette::ToolTipBase);
    QTest::newRow("no system colour 25") << -16777191 << QColor();
    QTest::newRow("none") << 0x1fffffff << QColor();
    QTest::newRow("other negative") << -1 << QColor();
}

void tst_Controls::colors()
{
    QFETCH(int, tcolor);
    QFETCH(QColor, color);
    QCOMPARE(platform::colorFromTColor(tcolor), color);
}

void tst_Controls::colorHelpers()
{
    QWidget window;
    window.resize(200, 100);
    // A green window, a red panel (0x0000ff), blue label text (0xff0000) and a yellow memo
    // (0x00ffff) are told apart in one grab of the window.
    platform::setBackgroundColor(&window, 0x00ff00);
    auto *panel = new TdbPanel(&window);
    panel->setGeometry(10, 10, 80, 60);
    platform::setBackgroundColor(panel, 0x0000ff);
    auto *label = new QLabel(QStringLiteral("Name"), &window);
    label->move(100, 10);
    platform::setFontColor(label, 0xff0000);
    auto *edit = new TdbEdit(&window);
    edit->setGeometry(100, 40, 90, 24);
    platform::setBackgroundColor(edit, formats::clBtnFace);
    auto *memo = new TdbMemo(&window);
    memo->setGeometry(10, 72, 80, 26);
    platform::setBackgroundColor(memo, 0x00ffff);

    const QImage shot = window.grab().toImage();
    // A memo shows its colour where its text goes.
    QCOMPARE(shot.pixelColor(memo->geometry().center()), QColor(255, 255, 0));
    // The point 150,90 is outside every child, so it shows the window's own green. The point 50,40
    // falls inside the panel and shows red.
    QCOMPARE(shot.pixelColor(150, 90), QColor(0, 255, 0));
    QCOMPARE(shot.pixelColor(50, 40), QColor(255, 0, 0));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // A system colour passed as a background sets the edit's base to the palette's button colour.
    QCOMPARE(edit->palette().color(QPalette::Base),
             QApplication::palette().color(QPalette::Button));

    // The class library's "none" changes nothing.
    platform::setBackgroundColor(panel, 0x1fffffff);
    // The panel's background still reads as the red set by 0x0000ff earlier.
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(255, 0, 0));
}

void tst_Controls::anchors_data()
{
    QTest::addColumn<QString>("anchors");
    QTest::addColumn<QRect>("after");

    // A control at 10,10 sized 100x20 in a parent of 400x300 that grows to 500x360.
    QTest::newRow("left top") << QString("2211") << QRect(10, 10, 100, 20);
    QTest::newRow("right bottom") << QString("1122") << QRect(110, 70, 100, 20);
    QTest::newRow("left top right") << QString("2221") << QRect(10, 10, 200, 20);
    QTest::newRow("left right") << QString("2121") << QRect(10, 40, 200, 20);
    QTest::newRow("top right") << QString("1221") << QRect(110, 10, 100, 20);
    QTest::newRow("all sides") << QString("2222") << QRect(10, 10, 200, 80);
    QTest::newRow("none keeps the centre") << QString("1111") << QRect(60, 40, 100, 20);
}

void tst_Controls::anchors()
{
    QFETCH(QString, anchors);
    QFETCH(QRect, after);

    QWidget window;
    window.resize(600, 400);
    auto *parent = new TdbPanel(&window);
    parent->setGeometry(0, 0, 400, 300);
    auto *control = new TdbButton(parent);
    auto *neighbour = new TdbEdit(parent);
    // As the form builder does: the anchors come before the position.
    SetAnchors(control, *formats::readAnchors(anchors));
    // The anchors must take their distances from this geometry, set after SetAnchors, and not from
    // the control's size at the time of that call.
    control->setGeometry(10, 10, 100, 20);
    // The neighbour, anchored with "1122", must move by the same 100 and 60 to 400,310, so the
    // anchors of one child do not disturb another.
    SetAnchors(neighbour, *formats::readAnchors(QStringLiteral("1122")));
    neighbour->setGeometry(300, 250, 90, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // QCOMPARE, not QTRY_COMPARE, so the children must already be placed when resize on the shown
    // parent returns.
    parent->resize(500, 360);
    QCOMPARE(control->geometry(), after);
    QCOMPARE(neighbour->geometry(), QRect(400, 310, 90, 40));
}

void tst_Controls::anchorsShrinkAndGrow()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *control = new TdbEdit(&parent);
    SetAnchors(control, *formats::readAnchors(QStringLiteral("2221")));
    control->setGeometry(10, 10, 100, 20);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // Narrower than the control: the width stops at zero and comes back when the parent grows.
    parent.resize(250, 300);
    QTRY_COMPARE(control->geometry(), QRect(10, 10, 0, 20));
    parent.resize(400, 300);
    QTRY_COMPARE(control->geometry(), QRect(10, 10, 100, 20));

    // Moved by the program: the new place is kept from then on.
    control->move(30, 200);
    // From 30,200, growth of 50 by 20 widens the control from 100 to 150, while y stays at 200 and
    // the height stays at 20 because the bottom is not anchored.
    parent.resize(450, 320);
    QTRY_COMPARE(control->geometry(), QRect(30, 200, 150, 20));
}

void tst_Controls::anchorsSetTwice()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *control = new TdbCheckBox(&parent);
    control->setGeometry(10, 10, 100, 20);
    // Here the geometry is set before anchoring. The second SetAnchors replaces the first, so
    // growing the width by 100 only moves the control right to 110 and, unlike "2121", does not
    // widen it.
    SetAnchors(control, *formats::readAnchors(QStringLiteral("2121")));
    SetAnchors(control, *formats::readAnchors(QStringLiteral("1221")));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.resize(500, 300);
    QTRY_COMPARE(control->geometry(), QRect(110, 10, 100, 20));
}

CORVINA_TEST(tst_Controls)

// The class library's input masks in a real edit box.
class tst_EditMask : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void typing_data();
    void typing();
    void textRoundTrip_data();
    void textRoundTrip();
    void emptyMaskedEditReadsEmpty();
};

void tst_EditMask::parse_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("inputMask");
    QTest::addColumn<bool>("keepLiterals");
    QTest::addColumn<QChar>("blank");

    // A class-library mask has up to three fields separated by ';': the mask, a flag (0 drops
    // literals from the text, 1 keeps them) and the blank character. The rows show the digit
    // letters swap, 0 to Qt's 9 and 9 to 0, and the leading '!' is dropped.
    QTest::newRow("Phone") << QString("!\\(999\\)000-0000;0;_") << QString("(000)999-9999;_")
                           << false << QChar('_');
    QTest::newRow("Phone with Country") << QString("\\+45 00 00 00 00;0;_")
                                        << QString("+45 99 99 99 99;_") << false << QChar('_');
    QTest::newRow("Extension") << QString("!99999;0;_") << QString("00000;_") << false
                               << QChar('_');
    QTest::newRow("Social Security") << QString("000\\-00\\-0000;0;_")
                                     << QString("999-99-9999;_") << false << QChar('_');
    QTest::newRow("Short Zip Code") << QString("00000;0;_") << QString("99999;_") << false
                                    << QChar('_');
    QTest::newRow("Long Zip Code") << QString("00000\\-9999;0;_") << QString("99999-0000;_")
                                   << false << QChar('_');
    QTest::newRow("Tax Payer #") << QString(">LLLLLL00L00L000L;0;_")
                                 << QString(">AAAAAA99A99A999A;_") << false << QChar('_');
    QTest::newRow("BankCard") << QString("!0000 0000 0000 0000;0;_")
                              << QString("9999 9999 9999 9999;_") << false << QChar('_');
    // An empty mask and a mask of literals only both give an empty Qt mask. A mask with no ';'
    // fields keeps literals and uses '_' as its blank.
    QTest::newRow("empty") << QString() << QString() << true << QChar('_');
    QTest::newRow("literals only") << QString("(-);1;_") << QString() << true << QChar('_');
    QTest::newRow("no fields") << QString("000") << QString("999;_") << true << QChar('_');
    QTest::newRow("kept literals, own blank") << QString("99:99;1;*") << QString("00:00;*")
                                              << true << QChar('*');
    QTest::newRow("any, optional, cases") << QString("Cc<Aa<>l") << QString("Xx<Nn!a;_") << true
                                          << QChar('_');
    // H and b are mask characters in Qt, so they are escaped to stay literal. The row also shows
    // '_' becoming a blank and '#' staying as it is.
    QTest::newRow("Qt mask letters as literals") << QString("H-0 b_#") << QString("\\H-9 \\b #;_")
                                                 << true << QChar('_');
}

void tst_EditMask::parse()
{
    QFETCH(QString, mask);
    QFETCH(QString, inputMask);
    QFETCH(bool, keepLiterals);
    QFETCH(QChar, blank);

    const formats::TEditMask parsed = formats::parseEditMask(mask);
    QCOMPARE(parsed.inputMask, inputMask);
    QCOMPARE(parsed.keepLiterals, keepLiterals);
    QCOMPARE(parsed.blank, blank);
}

void tst_EditMask::typing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");

    // shown is what the edit displays, including blanks. text is what text() returns: with the
    // flag 0 the literals are dropped and unfilled places read as spaces, so "123" in "!99999"
    // shows "123__" and reads "123  ".
    QTest::newRow("Phone") << QString("!\\(999\\)000-0000;0;_") << QString("5551234567")
                           << QString("(555)123-4567") << QString("5551234567");
    QTest::newRow("Phone with Country") << QString("\\+45 00 00 00 00;0;_")
                                        << QString("12345678") << QString("+45 12 34 56 78")
                                        << QString("12345678");
    QTest::newRow("Extension, part") << QString("!99999;0;_") << QString("123")
                                     << QString("123__") << QString("123  ");
    QTest::newRow("Social Security") << QString("000\\-00\\-0000;0;_") << QString("123456789")
                                     << QString("123-45-6789") << QString("123456789");
    // Letters typed into digit places are refused and the digits still fill in order, so "1a2b345"
    // gives "12345". Further down, '>' turns typed letters into upper case.
    QTest::newRow("Short Zip Code, letters refused") << QString("00000;0;_")
                                                     << QString("1a2b345") << QString("12345")
                                                     << QString("12345");
    QTest::newRow("Long Zip Code, short") << QString("00000\\-9999;0;_") << QString("12345")
                                          << QString("12345-____") << QString("12345    ");
    QTest::newRow("Tax Payer #") << QString(">LLLLLL00L00L000L;0;_")
                                 << QString("abcdef12g34h567i") << QString("ABCDEF12G34H567I")
                                 << QString("ABCDEF12G34H567I");
    QTest::newRow("BankCard") << QString("!0000 0000 0000 0000;0;_")
                              << QString("4000123456789010") << QString("4000 1234 5678 9010")
                              << QString("4000123456789010");
    // With the flag set to 1, text() includes the brackets and the dash exactly as displayed.
    QTest::newRow("kept literals") << QString("!\\(999\\)000-0000;1;_") << QString("5551234567")
                                   << QString("(555)123-4567") << QString("(555)123-4567");
    QTest::newRow("own blank, part") << QString("99:99;1;*") << QString("12")
                                     << QString("12:**") << QString("12:  ");
    QTest::newRow("no mask") << QString() << QString("any (text)") << QString("any (text)")
                             << QString("any (text)");
}

void tst_EditMask::typing()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, text);

    TdbEdit edit;
    edit.setEditMask(mask);
    // The edit reports the mask in the class library's notation, exactly as given, not in the
    // converted Qt form.
    QCOMPARE(edit.EditMask(), mask);
    QCOMPARE(edit.hasEditMask(), !mask.isEmpty());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    // Home puts the cursor on the first input place, so the typed characters fill the mask from
    // its start.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.displayText(), shown);
    QCOMPARE(edit.text(), text);
}

void tst_EditMask::textRoundTrip_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("without literals") << QString("\\+45 00 00 00 00;0;_") << QString("45123456")
                                      << QString("+45 45 12 34 56");
    QTest::newRow("with literals") << QString("!\\(999\\)000-0000;1;_")
                                   << QString("(555)123-4567") << QString("(555)123-4567");
    // setText accepts the same form that text() returns, with spaces for unfilled places. Each
    // space displays as the blank character, so "123 5    " shows "123_5-____".
    QTest::newRow("gap in required digits") << QString("00000\\-9999;0;_")
                                            << QString("123 5    ") << QString("123_5-____");
    QTest::newRow("gap in optional digits") << QString("!99999;0;_") << QString("1 3  ")
                                            << QString("1_3__");
}

void tst_EditMask::textRoundTrip()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    TdbEdit edit;
    edit.setEditMask(mask);
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    // One setText must emit exactly one textChanged and must leave the edit not modified, which
    // the checks below confirm.
    edit.setText(text);
    QCOMPARE(edit.displayText(), shown);
    QCOMPARE(edit.text(), text);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!edit.isModified());
}

void tst_EditMask::emptyMaskedEditReadsEmpty()
{
    TdbEdit edit;
    edit.setEditMask(QStringLiteral("!\\(999\\)000-0000;1;_"));
    // A masked edit with nothing typed displays its literals and blanks but reads as empty text,
    // even with the keep-literals flag set.
    QCOMPARE(edit.displayText(), QStringLiteral("(___)___-____"));
    QCOMPARE(edit.text(), QString());

    // A mask given to a box that holds text keeps the text.
    TdbEdit filled;
    filled.setText(QStringLiteral("12345"));
    filled.setEditMask(QStringLiteral("00000\\-9999;0;_"));
    // The five digits fill the required places before the dash, and the optional places show
    // blanks.
    QCOMPARE(filled.displayText(), QStringLiteral("12345-____"));
}

CORVINA_TEST(tst_EditMask)

#include "tst_controls.moc"

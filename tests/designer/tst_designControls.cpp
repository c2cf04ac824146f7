/*
 * Qt Test checks of the design-surface controls made by CreateDesignControl: their default names,
 * captions and sizes, icon-name matching, how a press on any inner part selects the whole control
 * and sets the paste target, that clicks and typing leave the design state unchanged, combo box
 * fonts, grid column widths, and picture placeholders and loading. Each test builds its own
 * DesignerFixture, opens a new form with CreateNewForm and then reads the active design form, so
 * controls land on that new form. Scene does this for tests that need many controls at once.
 * DesignGrabHandle and PasteTarget are globals shared across tests, so tests clear PasteTarget
 * before a press and put DesignGrabHandle back after taking it away.
 */
#include "DesignerFixture.h"
#include "tests/support/TestMain.h"

#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "platform/ButtonIcons.h"

#include <QDateTimeEdit>
#include <QStandardItemModel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <utility>

using formats::TControlClass;

namespace {

// Creates a control of class id on form under parent and casts it to the widget type the test
// expects; the result is null when the created widget is not a T.
template <typename T> T *create(TControlClass id, TAForm &form, QWidget *parent)
{
    return dynamic_cast<T *>(CreateDesignControl(id, form, parent));
}

// What the control shows as its caption or text.
QString shownText(QWidget *control)
{
    // Tried from the Qt base classes down, so a check box is read through QAbstractButton. A tab
    // sheet is matched by dynamic_cast and reports its Caption. Any other control, such as a
    // panel, grid or picture, gives an empty string, which is what the defaults table expects for
    // classes without a caption.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *group = qobject_cast<QGroupBox *>(control))
        return group->title();
    if (auto *page = dynamic_cast<TdbTabSheet *>(control))
        return page->Caption();
    return QString();
}

// A new form (the start-up project has Form1 already) with a group box holding an edit, a page control with two pages and the composite
// controls side by side.
struct Scene {
    // Order matters: the group box and page control must exist before the edit and tab sheets that
    // go inside them. The positions keep the controls apart on the panel, so a press at a
    // control's local point reaches only that control.
    explicit Scene(DesignerFixture &f)
    {
        panel = f.main()->CreateNewForm(QStringLiteral("Orders"));
        // Read after CreateNewForm, so this is the new Orders form rather than the start-up Form1.
        form = f.main()->GetActiveDesignForm();
        group = create<TdbGroupBox>(TControlClass::TdbGroupBox, *form, panel);
        group->move(8, 8);
        edit = create<TdbEdit>(TControlClass::TdbEdit, *form, group);
        edit->move(16, 24);
        pages = create<TdbPageControl>(TControlClass::TdbPageControl, *form, panel);
        pages->move(200, 8);
        page1 = AddTabSheet(*pages, *form, QStringLiteral("TabSheet 1"));
        // The second page is the one a click on tab 1 must make the paste target.
        page2 = AddTabSheet(*pages, *form, QStringLiteral("TabSheet 2"));
        combo = create<TdbComboBox>(TControlClass::TdbComboBox, *form, panel);
        combo->move(8, 120);
        picker = create<TdbDateTimePicker>(TControlClass::TdbDateTimePicker, *form, panel);
        picker->move(8, 160);
        calendar = create<TdbMonthCalendar>(TControlClass::TdbMonthCalendar, *form, panel);
        calendar->move(8, 200);
        grid = create<TdbStringGrid>(TControlClass::TdbStringGrid, *form, panel);
        grid->move(8, 380);
        check = create<TdbCheckBox>(TControlClass::TdbCheckBox, *form, panel);
        check->move(200, 220);
    }
    TPanelForm *panel;
    TAForm *form;
    TdbGroupBox *group;
    TdbEdit *edit;
    TdbPageControl *pages;
    TdbTabSheet *page1;
    TdbTabSheet *page2;
    TdbComboBox *combo;
    TdbDateTimePicker *picker;
    TdbMonthCalendar *calendar;
    TdbStringGrid *grid;
    TdbCheckBox *check;
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows that its
// namesake reads with QFETCH.
class tst_DesignControls : public QObject {
    Q_OBJECT
private slots:
    void everyClassHasItsDefaults_data();
    void everyClassHasItsDefaults();
    void defaultNamesAreSmallestFreePerForm();
    void iconNamesAreComparedExactly_data();
    void iconNamesAreComparedExactly();
    void aPressOnAnyPartSelectsAndSetsThePasteTarget_data();
    void aPressOnAnyPartSelectsAndSetsThePasteTarget();
    void clicksAndTypingChangeNothing();
    void aComboBoxTakesANewFontInItsSizeAndList();
    void gridColumnsFitTheClientWidth();
    void placeholdersAndLoadedPictures();
    void loadPictureChoosesByExtension_data();
    void loadPictureChoosesByExtension();
};

void tst_DesignControls::everyClassHasItsDefaults_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // text is the caption a fresh control shows, empty for classes without one.
    QTest::addColumn<bool>("fixedHeight"); // false: the height follows the font or the caption
    QTest::newRow("button") << int(TControlClass::TdbButton) << "Button1" << true;
    QTest::newRow("edit") << int(TControlClass::TdbEdit) << "" << false;
    QTest::newRow("counter") << int(TControlClass::TdbEditCount) << "" << false;
    QTest::newRow("memo") << int(TControlClass::TdbMemo) << "" << true;
    QTest::newRow("combo box") << int(TControlClass::TdbComboBox) << "" << false;
    QTest::newRow("check box") << int(TControlClass::TdbCheckBox) << "CheckBox1" << true;
    QTest::newRow("picker") << int(TControlClass::TdbDateTimePicker) << "" << false;
    QTest::newRow("calendar") << int(TControlClass::TdbMonthCalendar) << "" << true;
    QTest::newRow("grid") << int(TControlClass::TdbStringGrid) << "" << true;
    QTest::newRow("label") << int(TControlClass::TdbLabel) << "Label1" << false;
    QTest::newRow("group box") << int(TControlClass::TdbGroupBox) << "GroupBox1" << true;
    QTest::newRow("panel") << int(TControlClass::TdbPanel) << "" << true;
    QTest::newRow("page control") << int(TControlClass::TdbPageControl) << "" << true;
    QTest::newRow("tab sheet") << int(TControlClass::TdbTabSheet) << "TabSheet1" << true;
    QTest::newRow("picture") << int(TControlClass::TdbImage) << "" << true;
    QTest::newRow("database picture") << int(TControlClass::TdbImageDataBase) << "" << true;
    QTest::newRow("file box") << int(TControlClass::TdbFileToDatabase) << "" << false;
}

void tst_DesignControls::everyClassHasItsDefaults()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, fixedHeight);
    DesignerFixture f;
    TPanelForm *panel = f.main()->CreateNewForm(QStringLiteral("Orders"));
    TAForm *form = f.main()->GetActiveDesignForm();
    const auto controlClass = TControlClass(id);
    const TDesignClassInfo &info = designClassInfo(controlClass);
    QWidget *control = CreateDesignControl(controlClass, *form, panel);
    QVERIFY(control);
    QCOMPARE(DesignClassOf(control), controlClass);
    QVERIFY(DesignEventsOf(control));
    // On a new form every class starts at 1, so the name is its registry prefix followed by "1".
    QCOMPARE(control->objectName(), info.prefix + QLatin1Char('1'));
    QCOMPARE(form->Components.Find(control->objectName()), control);
    QCOMPARE(shownText(control), text);
    // The label is the one class whose default width is not checked.
    if (controlClass != TControlClass::TdbLabel)
        QCOMPARE(control->width(), info.defaultSize.width());
    if (fixedHeight)
        QCOMPARE(control->height(), info.defaultSize.height());
    // The registry lists the class once; the palette has a button for every class but the page.
    QCOMPARE(info.name(), formats::controlClassInfo(controlClass).name);
    QCOMPARE(paletteClasses().count(controlClass), controlClass == TControlClass::TdbTabSheet ? 0 : 1);
    QCOMPARE(info.paletteButton.isEmpty(), controlClass == TControlClass::TdbTabSheet);
    QVERIFY(!DesignClassIcon(controlClass).isNull());
    // DesignClassOf gives nothing for the form's panel, which is not a placed control, so it can
    // tell placed controls from the surface.
    QVERIFY(!DesignClassOf(panel));
}

// Names are the smallest free number per class and per form, not a running count: Button1,
// Button2, then Button1 again once it is deleted.
void tst_DesignControls::defaultNamesAreSmallestFreePerForm()
{
    DesignerFixture f;
    TPanelForm *panel1 = f.main()->CreateNewForm(QStringLiteral("Orders"));
    TAForm *form1 = f.main()->GetActiveDesignForm();
    const auto button = [](TAForm &form, QWidget *parent) {
        return CreateDesignControl(TControlClass::TdbButton, form, parent)->objectName();
    };
    QCOMPARE(button(*form1, panel1), QStringLiteral("Button1"));
    QCOMPARE(button(*form1, panel1), QStringLiteral("Button2"));
    // Deleting the widget also removes it from the form's Components, so the next lookup no longer
    // finds Button1 and that name is free again.
    delete form1->Components.Find(QStringLiteral("Button1"));
    QCOMPARE(button(*form1, panel1), QStringLiteral("Button1"));

    TPanelForm *panel2 = f.main()->CreateNewForm(QStringLiteral("Clients"));
    TAForm *form2 = f.main()->GetActiveDesignForm();
    // A second form counts its own names, so it starts again at Button1 although Form Orders
    // already has one.
    QWidget *other = CreateDesignControl(TControlClass::TdbButton, *form2, panel2);
    QCOMPARE(other->objectName(), QStringLiteral("Button1"));
    // Letter case does not make a name free.
    other->setObjectName(QStringLiteral("button1"));
    // "button1" still blocks Button1, so the next free number is 2.
    QCOMPARE(button(*form2, panel2), QStringLiteral("Button2"));
}

void tst_DesignControls::iconNamesAreComparedExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("known") << "Search" << 5;
    // "New" was applied first and left index 0, so an inexact or unknown name leaves that index
    // unchanged while "none" clears it to -1.
    QTest::newRow("lower case keeps the icon") << "search" << 0;
    QTest::newRow("unknown keeps the icon") << "Magnifier" << 0;
    QTest::newRow("none removes it") << "none" << -1;
}

void tst_DesignControls::iconNamesAreComparedExactly()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    DesignerFixture f;
    TPanelForm *panel = f.main()->CreateNewForm(QStringLiteral("Orders"));
    auto *button = create<TdbButton>(TControlClass::TdbButton, *f.main()->GetActiveDesignForm(), panel);
    const TImageList icons = CreateButtonIcons();
    button->setImageList(&icons);
    QCOMPARE(button->dbIconName(), QStringLiteral("none"));
    // Gives the button a known starting icon (index 0), so the rows can show that an unmatched
    // name keeps the previous one.
    button->ApplyIconName(QStringLiteral("New"));
    button->ApplyIconName(name);
    // The name is stored exactly as given, even when it matches no icon.
    QCOMPARE(button->dbIconName(), name);
    QCOMPARE(button->imageIndex(), index);
    QCOMPARE(button->icon().isNull(), index < 0);
}

void tst_DesignControls::aPressOnAnyPartSelectsAndSetsThePasteTarget_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("edit in a group box") << "edit";
    QTest::newRow("group box") << "group";
    QTest::newRow("second tab of a page control") << "tab";
    QTest::newRow("a page") << "page";
    QTest::newRow("combo box") << "combo";
    QTest::newRow("line edit of a picker") << "picker edit";
    QTest::newRow("check box of a picker") << "picker check";
    QTest::newRow("day view of a calendar") << "calendar view";
    QTest::newRow("cells of a grid") << "grid cells";
}

void tst_DesignControls::aPressOnAnyPartSelectsAndSetsThePasteTarget()
{
    QFETCH(QString, part);
    DesignerFixture f;
    Scene s(f);
    // A tab sheet sits two levels below the page control, inside the tab widget's page stack, so
    // PageControlOf must walk up past that inner widget.
    QCOMPARE(PageControlOf(s.page2), s.pages);
    QCOMPARE(s.page2->parentWidget()->parentWidget(), s.pages);
    struct Case {
        QWidget *control;
        QWidget *pressed;
        QPoint at;
        QWidget *pasteTarget;
    };
    // pressed is the inner widget that receives the press, at is in pressed's own coordinates, and
    // control is what must be selected. A control inside a container makes that container the
    // paste target, a container is its own target, a tab makes its page the target, and a control
    // placed straight on the form makes the panel the target.
    const QHash<QString, Case> cases{
        {"edit", {s.edit, s.edit, QPoint(5, 5), s.group}},
        {"group", {s.group, s.group, QPoint(5, 40), s.group}},
        {"tab", {s.pages, s.pages->tabBar(), s.pages->tabBar()->tabRect(1).center(), s.page2}},
        {"page", {s.page1, s.page1, QPoint(30, 30), s.page1}},
        {"combo", {s.combo, s.combo, QPoint(5, 5), s.panel}},
        {"picker edit", {s.picker, s.picker->editor()->findChild<QLineEdit *>(), QPoint(3, 3),
                         s.panel}},
        {"picker check", {s.picker, s.picker->checkBox(), QPoint(3, 3), s.panel}},
        {"calendar view", {s.calendar, s.calendar->findChild<QTableView *>()->viewport(),
                           QPoint(20, 20), s.panel}},
        {"grid cells", {s.grid, s.grid->viewport(), QPoint(70, 30), s.panel}},
    };
    // An unknown key gives a default Case with a null pressed, which the next check stops on.
    const Case c = cases.value(part);
    QVERIFY(c.pressed);
    QVERIFY(DesignGrabHandle);
    // Cleared so the comparison below proves that this press set it.
    PasteTarget = nullptr;

    QTest::mousePress(c.pressed, Qt::LeftButton, Qt::NoModifier, c.at);
    QCOMPARE(DesignGrabHandle->ControlForWork(), c.control);
    QCOMPARE(PasteTarget.data(), c.pasteTarget);
    // Pressing an inner part must not hand it the keyboard focus.
    QVERIFY(!c.pressed->hasFocus());
    QTest::mouseRelease(c.pressed, Qt::LeftButton, Qt::NoModifier, c.at);

    // The right button selects as well.
    DesignGrabHandle->SetDesignControl(nullptr);
    PasteTarget = nullptr;
    QTest::mouseClick(c.pressed, Qt::RightButton, Qt::NoModifier, c.at);
    QCOMPARE(DesignGrabHandle->ControlForWork(), c.control);
    QCOMPARE(PasteTarget.data(), c.pasteTarget);

    // What the control reports, in its own coordinates; without the selection handles, which
    // assign the events to themselves.
    TGrabHandle *handles = std::exchange(DesignGrabHandle, nullptr);
    const auto restore = qScopeGuard([handles] { DesignGrabHandle = handles; });
    QStringList reported;
    const auto line = [](const char *what, QWidget *sender, Qt::MouseButton button, QPoint at) {
        return QStringLiteral("%1 %2 %3 %4,%5")
            .arg(QLatin1String(what), sender->objectName())
            .arg(int(button))
            .arg(at.x())
            .arg(at.y());
    };
    const auto record = [&](const char *what) {
        // what is captured by value because record returns before the handler ever runs; reported
        // is captured by reference so every handler appends to the same list.
        return [&, what](QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                         int y) { reported << line(what, sender, button, QPoint(x, y)); };
    };
    TDesignControlEvents *events = DesignEventsOf(c.control);
    events->OnMouseDown = record("down");
    events->OnMouseMove = record("move");
    events->OnMouseUp = record("up");
    const QPoint next = c.at + QPoint(1, 0);
    QTest::mousePress(c.pressed, Qt::LeftButton, Qt::NoModifier, c.at);
    QTest::mouseMove(c.pressed, next);
    QTest::mouseRelease(c.pressed, Qt::LeftButton, Qt::NoModifier, next);
    // Events on an inner part are reported by the outer control, so the expected point is the
    // press point mapped from pressed into control coordinates, and the move and release are one
    // pixel to its right.
    const QPoint own = c.pressed->mapTo(c.control, c.at);
    QCOMPARE(reported, QStringList({line("down", c.control, Qt::LeftButton, own),
                                    line("move", c.control, Qt::LeftButton, own + QPoint(1, 0)),
                                    line("up", c.control, Qt::LeftButton, own + QPoint(1, 0))}));
    // Dispatching to the handlers still leaves the paste target set as before.
    QCOMPARE(PasteTarget.data(), c.pasteTarget);
}

void tst_DesignControls::clicksAndTypingChangeNothing()
{
    DesignerFixture f;
    Scene s(f);
    // A click leaves the check box showing its default state.
    for (const auto state : {formats::TCheckBoxState::cbUnchecked, formats::TCheckBoxState::cbChecked}) {
        // Both states are tried, so a click that merely toggled would fail on one of them.
        s.check->dbDefaultState = state;
        QTest::mouseClick(s.check, Qt::LeftButton);
        QCOMPARE(s.check->State(), state);
    }
    // Clicking a day shows today.
    s.calendar->setSelectedDate(QDate(2001, 2, 3));
    QWidget *days = s.calendar->findChild<QTableView *>()->viewport();
    QTest::mouseClick(days, Qt::LeftButton, Qt::NoModifier, QPoint(days->width() / 2, days->height() / 2));
    QCOMPARE(s.calendar->selectedDate(), QDate::currentDate());
    // Nothing can be typed in, and the wheel does not choose items.
    QTest::mouseClick(s.edit, Qt::LeftButton);
    QTest::keyClicks(s.edit, QStringLiteral("abc"));
    QCOMPARE(s.edit->text(), QString());
    s.combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    s.combo->setCurrentIndex(0);
    // An angle delta of -120 is one wheel notch down, which in a plain combo box would move from
    // index 0 to 1.
    QWheelEvent wheel(QPointF(5, 5), s.combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.combo, &wheel);
    QCOMPARE(s.combo->currentIndex(), 0);
    // None of these can take focus, so keyboard input never reaches them.
    for (QWidget *control : std::initializer_list<QWidget *>{s.edit, s.combo, s.picker, s.grid})
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    // A widget put into a container later, as the selection handles are, keeps its clicks.
    DesignGrabHandle->SetDesignControl(s.edit);
    auto *handle = new QPushButton(s.group);
    handle->setGeometry(0, 0, 8, 8);
    handle->show();
    QSignalSpy clicked(handle, &QPushButton::clicked);
    QTest::mouseClick(handle, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // Clicking the added button leaves the selection on the edit.
    QCOMPARE(DesignGrabHandle->ControlForWork(), s.edit);
}

void tst_DesignControls::aComboBoxTakesANewFontInItsSizeAndList()
{
    DesignerFixture f;
    Scene s(f);
    const QSize before = s.combo->sizeHint();
    QFont big = s.combo->font();
    big.setPointSize(30);
    s.combo->setFont(big);
    QVERIFY(s.combo->sizeHint() != before);
    QComboBox plain;
    plain.setFont(big);
    // With the same font the size hint equals a plain QComboBox's, so the design combo box sizes
    // itself the standard way; the drop-down list takes the new font as well.
    QCOMPARE(s.combo->sizeHint(), plain.sizeHint());
    QCOMPARE(s.combo->view()->font().pointSize(), 30);
}

void tst_DesignControls::gridColumnsFitTheClientWidth()
{
    DesignerFixture f;
    Scene s(f);
    QCOMPARE(s.grid->ColCount(), 5);
    QCOMPARE(s.grid->RowCount(), 5);
    QCOMPARE(s.grid->DefaultRowHeight(), 18);
    // The frame width is measured rather than assumed, so the resize below gives a client width of
    // exactly 321 in any style.
    const int frame = s.grid->width() - s.grid->ClientWidth();
    s.grid->resize(321 + frame, 120);
    QCOMPARE(s.grid->ClientWidth(), 321);
    // With 321 client pixels and five columns each column is 63 wide, the last one (index 4)
    // included.
    QCOMPARE(s.grid->DefaultColWidth(), 63);
    QCOMPARE(s.grid->columnWidth(4), 63);
    // The cells are a model's rows.
    QCOMPARE(s.grid->model(), s.grid->cells());
}

void tst_DesignControls::placeholdersAndLoadedPictures()
{
    DesignerFixture f;
    TPanelForm *panel = f.main()->CreateNewForm(QStringLiteral("Orders"));
    TAForm *form = f.main()->GetActiveDesignForm();
    auto *image = create<TdbImage>(TControlClass::TdbImage, *form, panel);
    auto *dbImage = create<TdbImageDataBase>(TControlClass::TdbImageDataBase, *form, panel);
    // A new picture shows a 105 by 105 placeholder, mid grey at its centre, and starts
    // transparent.
    QCOMPARE(image->Picture().image.size(), QSize(105, 105));
    QCOMPARE(image->Picture().image.pixelColor(50, 50), QColor(0x80, 0x80, 0x80));
    QVERIFY(image->Transparent());
    image->resize(60, 40);
    // While there is no picture the placeholder is redrawn at each new size.
    QCOMPARE(image->Picture().image.size(), QSize(60, 40));
    // A Transparent switched off, by the user or a forms file, stays off through a resize.
    image->setTransparent(false);
    image->resize(64, 48);
    QCOMPARE(image->Picture().image.size(), QSize(64, 48));
    QVERIFY(!image->Transparent());
    dbImage->resize(70, 30);
    QCOMPARE(dbImage->Picture().image.size(), QSize(70, 30));
    // The database picture also redraws its placeholder but is not transparent.
    QVERIFY(!dbImage->Transparent());

    const QString file = f.path(QStringLiteral("red.png"));
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(file, "PNG"));
    image->LoadPicture(file);
    // Set by hand because LoadPicture itself leaves dbFileName empty, as the last test shows.
    image->dbFileName = file;
    image->resize(200, 200);
    // Once a file is loaded the picture keeps the file's 3 by 2 size through a resize instead of
    // being replaced by a placeholder.
    QCOMPARE(image->Picture().image.size(), QSize(3, 2));
    QCOMPARE(image->Picture().image.pixelColor(0, 0), QColor(Qt::red));
}

void tst_DesignControls::loadPictureChoosesByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("writtenAs"); // empty: no file
    QTest::addColumn<bool>("loads");
    // The extension picks the loader without regard to letter case; the tif row holds valid PNG
    // data and still does not load, so the decision rests on the name rather than the content.
    QTest::newRow("JPG in capitals") << "a.JPG" << QByteArray("JPEG") << true;
    QTest::newRow("jpeg") << "a.jpeg" << QByteArray("JPEG") << true;
    QTest::newRow("bmp") << "a.bmp" << QByteArray("BMP") << true;
    QTest::newRow("Png") << "a.Png" << QByteArray("PNG") << true;
    QTest::newRow("missing file") << "missing.png" << QByteArray() << false;
    QTest::newRow("other extension") << "a.tif" << QByteArray("PNG") << false;
}

void tst_DesignControls::loadPictureChoosesByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, writtenAs);
    QFETCH(bool, loads);
    DesignerFixture f;
    TPanelForm *panel = f.main()->CreateNewForm(QStringLiteral("Orders"));
    auto *image = create<TdbImage>(TControlClass::TdbImage, *f.main()->GetActiveDesignForm(), panel);
    const QString file = f.path(fileName);
    // An empty format means no file is written, for the missing-file row.
    if (!writtenAs.isEmpty()) {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(file, writtenAs.constData()));
    }
    image->LoadPicture(file);
    // A failed load leaves the 105 by 105 placeholder in place.
    QCOMPARE(image->Picture().image.size(), loads ? QSize(4, 3) : QSize(105, 105));
    // LoadPicture never records the file name, whether it loads or not.
    QCOMPARE(image->dbFileName, QString());
}

CORVINA_TEST(tst_DesignControls)
#include "tst_designControls.moc"

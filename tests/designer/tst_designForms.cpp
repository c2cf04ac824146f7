#include "DesignerFixture.h"

#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "tests/support/TestMain.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

using formats::TControlClass;

namespace {

void clickTab(QTabWidget *pages, int index)
{
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, DrawnTabRect(*bar, index).center());
    QCOMPARE(pages->currentIndex(), index);
}

// Drags a tab with the left button from one point of the tab bar to another.
void dragTab(QTabBar *bar, QPoint from, QPoint to)
{
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, (from + to) / 2);
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

QAction *paletteButton(TfrmMain *m, const char *name)
{
    return m->ToolBarControls->findChild<QAction *>(QString::fromLatin1(name));
}

QStringList controlsOn(const QWidget *container)
{
    QStringList names;
    for (const QWidget *child : container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (DesignClassOf(child))
            names.append(child->objectName());
    return names;
}

// A new project whose first form page is shown, saved as far as the flag tells.
struct FormPage {
    DesignerFixture f;
    TfrmMain *m = f.main();
    TPanelForm *panel = nullptr;
    TAForm *form = nullptr;
    FormPage()
    {
        clickTab(m->PageControl, 1);
        panel = m->GetActiveDesignPanelForm();
        form = m->GetActiveDesignForm();
    }
    void choose(const char *button) { paletteButton(m, button)->trigger(); }
    void release(QPoint pos) { QTest::mouseClick(panel, Qt::LeftButton, {}, pos); }
};

bool sameIcon(const QIcon &a, const QIcon &b)
{
    return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

} // namespace

class tst_DesignForms : public QObject {
    Q_OBJECT
private slots:
    void paletteButtons();
    void releaseWithPointerPlacesNothing();
    void placesOnTheGrid_data();
    void placesOnTheGrid();
    void newPageControlHasTwoPages();
    void listsOfFormsAndControls();
    void frameResizesByRightAndBottomOnly_data();
    void frameResizesByRightAndBottomOnly();
    void frameSizingCursors();
    void clientAreaBesideThePanel();
    void dragTabReordersForms();
    void pageTabsInRows();
    void deletedFormPageKeepsPaletteState();
    void removedFormIsForgotten_data();
    void removedFormIsForgotten();
};

void tst_DesignForms::paletteButtons()
{
    FormPage p;
    const QList<QAction *> buttons = p.m->ToolBarControls->actions();
    QStringList names, hints;
    for (QAction *button : buttons) {
        names.append(button->objectName());
        hints.append(button->toolTip());
        QVERIFY(button->isCheckable());
        QCOMPARE(button->actionGroup(), buttons[0]->actionGroup());
        QVERIFY(!button->icon().isNull());
    }
    QCOMPARE(names, (QStringList{"tbCursor", "tbLabel", "tbButton", "tbEdit", "tbMemo",
                                 "tbComboBox", "tbCheckBox", "tbDateTimePicker", "tbDBImage",
                                 "tbDbFile", "tbCalendar", "tbStringGrid", "tbEditCount",
                                 "tbPanel", "tbGroupBox", "tbPageControl", "tbImage"}));
    QCOMPARE(hints, (QStringList{"", "Label", "Button", "Text box", "Multiline TextBox",
                                 "Drop-down List", "Check box", "Date Time Picker",
                                 "Save image in database", "Save file in database", "Calendar",
                                 "Table Grid", "Counter", "Panel", "Group Box", "PageControl",
                                 "Image"}));
    QVERIFY(buttons[0]->actionGroup()->isExclusive());
    QVERIFY(buttons[0]->isChecked());
    QCOMPARE(p.m->ToolBarControls->iconSize(), QSize(24, 24));
    // The buttons are in the tab order and chosen with Space, even after the surface had the
    // keyboard.
    QVERIFY(QTest::qWaitForWindowActive(p.m));
    p.release(QPoint(20, 20));
    QVERIFY(p.m->isDesignerFocused);
    QWidget *edit = p.m->ToolBarControls->widgetForAction(buttons[3]);
    QCOMPARE(edit->focusPolicy(), Qt::TabFocus);
    edit->setFocus(Qt::TabFocusReason);
    QVERIFY(!p.m->isDesignerFocused);
    QTest::keyClick(edit, Qt::Key_Space);
    QVERIFY(buttons[3]->isChecked());

    // Enter places one at the first free grid point and gives the surface the keyboard.
    buttons[0]->trigger();
    const QList<TdbEdit *> before = p.panel->findChildren<TdbEdit *>();
    const int width = designClassInfo(TControlClass::TdbEdit).defaultSize.width();
    for (const QPoint at : {QPoint(8, 8), QPoint((8 + width + 7) / 8 * 8, 8)}) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Return);
        auto *placed = qobject_cast<TdbEdit *>(p.m->CurrentCtrlInspector.data());
        QVERIFY(placed && !before.contains(placed));
        QCOMPARE(placed->parentWidget(), p.panel);
        QCOMPARE(placed->pos(), at);
        QVERIFY(buttons[0]->isChecked());
        QVERIFY(p.m->isDesignerFocused);
        QCOMPARE(QApplication::focusWidget(), p.panel);
    }

    // Enabled on form pages only.
    QVERIFY(p.m->ToolBarControls->isEnabled());
    clickTab(p.m->PageControl, 0);
    QVERIFY(!p.m->ToolBarControls->isEnabled());
}

void tst_DesignForms::releaseWithPointerPlacesNothing()
{
    FormPage p;
    QVERIFY(ProjectInfo.IsSaved);
    p.release(QPoint(13, 29));
    QVERIFY(controlsOn(p.panel).isEmpty());
    QVERIFY(paletteButton(p.m, "tbCursor")->isChecked());
    // Nothing placed, nothing changed: Close does not ask.
    QVERIFY(ProjectInfo.IsSaved);
    QCOMPARE(PasteTarget.data(), p.panel);
    QCOMPARE(p.m->CurrentCtrlInspector.data(), p.panel);
    QVERIFY(p.m->isDesignerFocused);
    // The right button makes the panel the paste target and places nothing.
    PasteTarget = nullptr;
    ProjectInfo.IsSaved = true;
    QTest::mouseClick(p.panel, Qt::RightButton, {}, QPoint(40, 40));
    QCOMPARE(PasteTarget.data(), p.panel);
    QVERIFY(ProjectInfo.IsSaved);
}

void tst_DesignForms::placesOnTheGrid_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("edit") << QByteArray("tbEdit") << QPoint(13, 29) << "Edit1" << QPoint(8, 24);
    QTest::newRow("corner") << QByteArray("tbEdit") << QPoint(7, 7) << "Edit1" << QPoint(0, 0);
    QTest::newRow("grid") << QByteArray("tbStringGrid") << QPoint(100, 57) << "TableGrid1"
                          << QPoint(96, 56);
    QTest::newRow("button") << QByteArray("tbButton") << QPoint(17, 8) << "Button1"
                            << QPoint(16, 8);
}

void tst_DesignForms::placesOnTheGrid()
{
    QFETCH(QByteArray, button);
    QFETCH(QPoint, release);
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    FormPage p;
    p.choose(button.constData());
    p.release(release);
    QCOMPARE(controlsOn(p.panel), QStringList{name});
    auto *control = p.form->Components.FindAs<QWidget>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), position);
    QCOMPARE(control->width(), designClassInfo(*DesignClassOf(control)).defaultSize.width());
    QVERIFY(control->isVisible());
    // Selected and shown in the inspector; the pointer is down again.
    QCOMPARE(DesignGrabHandle->ControlForWork(), control);
    QCOMPARE(p.m->CurrentCtrlInspector.data(), control);
    QVERIFY(paletteButton(p.m, "tbCursor")->isChecked());
    QVERIFY(!ProjectInfo.IsSaved);
    // The next release places nothing: each class is chosen anew.
    p.release(release + QPoint(200, 200));
    QCOMPARE(controlsOn(p.panel).size(), 1);
}

void tst_DesignForms::newPageControlHasTwoPages()
{
    FormPage p;
    p.choose("tbPageControl");
    p.release(QPoint(20, 20));
    auto *pages = p.form->Components.FindAs<TdbPageControl>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QStringLiteral("TabSheet 1"));
    QCOMPARE(pages->tabText(1), QStringLiteral("TabSheet 2"));
    QCOMPARE(DesignGrabHandle->ControlForWork(), pages);
    // The pages belong to the design form, as every control on it.
    QVERIFY(p.form->Components.Find(QStringLiteral("TabSheet1")));
    QVERIFY(p.form->Components.Find(QStringLiteral("TabSheet2")));
}

void tst_DesignForms::listsOfFormsAndControls()
{
    FormPage p;
    QCOMPARE(p.m->GetAllForms(), QStringLiteral("Form1"));
    QCOMPARE(p.m->GetGridsOnForm(*p.form), QString());
    // Placed in this order; lists keep the order of creation.
    const std::pair<const char *, QPoint> placed[] = {
        {"tbStringGrid", {0, 100}}, {"tbDateTimePicker", {0, 0}}, {"tbLabel", {300, 0}},
        {"tbCalendar", {200, 240}}, {"tbEdit", {0, 40}},          {"tbStringGrid", {0, 300}}};
    for (const auto &[button, pos] : placed) {
        PasteTarget = nullptr;
        p.choose(button);
        p.release(pos);
    }
    QCOMPARE(p.m->GetGridsOnForm(*p.form), QStringLiteral("TableGrid1\r\nTableGrid2\r\n"));
    QCOMPARE(p.m->GetCalendarsOnForm(*p.form),
             QStringLiteral("DateTimePicker1\r\nMonthCalendar1\r\n"));
    QCOMPARE(p.m->GetControlsOnForm(*p.form),
             QStringLiteral("TableGrid1\rDateTimePicker1\rMonthCalendar1\rEdit1\rTableGrid2\r"));

    p.f.host.inputAnswers = {QStringLiteral("Orders")};
    p.m->tbNewForm->trigger();
    QCOMPARE(p.m->GetAllForms(), QStringLiteral("Form1\r\nOrders"));
}

void tst_DesignForms::frameResizesByRightAndBottomOnly_data()
{
    // Where the press is, relative to the form's corners, and how the size changes after a
    // drag by (+40, +30).
    QTest::addColumn<QPoint>("fromTopLeft");
    QTest::addColumn<QPoint>("fromBottomRight");
    QTest::addColumn<QSize>("grows");
    QTest::newRow("caption") << QPoint(250, 12) << QPoint() << QSize(0, 0);
    QTest::newRow("left edge") << QPoint(1, 250) << QPoint() << QSize(0, 0);
    QTest::newRow("top edge") << QPoint(250, 1) << QPoint() << QSize(0, 0);
    QTest::newRow("top-left") << QPoint(1, 1) << QPoint() << QSize(0, 0);
    QTest::newRow("top-right") << QPoint() << QPoint(-2, -498) << QSize(0, 0);
    QTest::newRow("bottom-left") << QPoint(1, 498) << QPoint() << QSize(0, 0);
    QTest::newRow("right edge") << QPoint() << QPoint(-2, -250) << QSize(40, 0);
    QTest::newRow("bottom edge") << QPoint() << QPoint(-250, -2) << QSize(0, 30);
    QTest::newRow("bottom-right") << QPoint() << QPoint(-2, -2) << QSize(40, 30);
}

void tst_DesignForms::frameResizesByRightAndBottomOnly()
{
    QFETCH(QPoint, fromTopLeft);
    QFETCH(QPoint, fromBottomRight);
    QFETCH(QSize, grows);
    FormPage p;
    // Showing the page is no change to the project.
    QVERIFY(ProjectInfo.IsSaved);
    const QRect before = p.form->geometry();
    QCOMPARE(before, QRect(10, 10, 500, 500));
    const QPoint press = fromBottomRight.isNull()
                             ? fromTopLeft
                             : QPoint(before.width(), before.height()) + fromBottomRight;
    PasteTarget = nullptr;
    QTest::mousePress(p.form, Qt::LeftButton, {}, press);
    // Every press on the frame makes the panel the target and the surface focused.
    QCOMPARE(PasteTarget.data(), p.panel);
    QCOMPARE(p.m->CurrentCtrlInspector.data(), p.panel);
    QVERIFY(p.m->isDesignerFocused);
    QTest::mouseMove(p.form, press + QPoint(20, 15));
    QTest::mouseMove(p.form, press + QPoint(40, 30));
    QTest::mouseRelease(p.form, Qt::LeftButton, {}, press + QPoint(40, 30));

    QCOMPARE(p.form->pos(), before.topLeft());
    QCOMPARE(p.form->size(), before.size() + grows);
    QCOMPARE(ProjectInfo.IsSaved, grows.isNull());
    // The panel covers the client area, and stays above the frame.
    QCOMPARE(p.panel->geometry(), p.form->ClientRect().translated(p.form->pos()));
    QCOMPARE(p.form->parentWidget()->children().indexOf(p.form), 0);
    QVERIFY(controlsOn(p.panel).isEmpty());
}

void tst_DesignForms::frameSizingCursors()
{
    FormPage p;
    const int w = p.form->width(), h = p.form->height();
    const std::pair<QPoint, Qt::CursorShape> cases[] = {
        {{w - 2, h / 2}, Qt::SizeHorCursor}, {{w / 2, h - 2}, Qt::SizeVerCursor},
        {{w - 2, h - 2}, Qt::SizeFDiagCursor}, {{1, h / 2}, Qt::ArrowCursor},
        {{w / 2, 1}, Qt::ArrowCursor},        {{w / 2, 12}, Qt::ArrowCursor},
        {{w - 2, 1}, Qt::ArrowCursor},        {{1, h - 2}, Qt::ArrowCursor}};
    for (const auto &[pos, shape] : cases) {
        QMouseEvent move(QEvent::MouseMove, pos, p.form->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p.form, &move);
        QCOMPARE(p.form->cursor().shape(), shape);
    }
}

// Where the panel leaves the form's client area uncovered, the form itself is the target.
void tst_DesignForms::clientAreaBesideThePanel()
{
    FormPage p;
    p.panel->resize(100, 100);
    p.choose("tbEdit");
    QTest::mouseClick(p.form, Qt::LeftButton, {}, QPoint(301, 203));
    QCOMPARE(PasteTarget.data(), p.form);
    auto *edit = p.form->Components.FindAs<QWidget>(QStringLiteral("Edit1"));
    QVERIFY(edit);
    QCOMPARE(edit->parentWidget(), p.form);
    QCOMPARE(edit->pos(), QPoint(296, 200));
    QCOMPARE(p.m->CurrentCtrlInspector.data(), edit);
}

void tst_DesignForms::dragTabReordersForms()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    f.host.inputAnswers = {QStringLiteral("Orders"), QStringLiteral("Items")};
    m->tbNewForm->trigger();
    m->tbNewForm->trigger();
    ProjectInfo.IsSaved = true;
    ProjectInfo.IsTablesChange = false;
    QTabBar *bar = m->PageControl->tabBar();
    const auto tabs = [m] {
        QStringList texts;
        for (int i = 0; i < m->PageControl->count(); ++i)
            texts.append(m->PageControl->tabText(i));
        return texts;
    };

    // The tables tab is not dragged, and nothing lands on it.
    dragTab(bar, bar->tabRect(0).center(), bar->tabRect(2).center());
    QCOMPARE(tabs(), (QStringList{"Database tables", "Form1", "Orders", "Items"}));
    dragTab(bar, bar->tabRect(3).center(), bar->tabRect(0).center());
    QCOMPARE(tabs(), (QStringList{"Database tables", "Form1", "Orders", "Items"}));
    QVERIFY(ProjectInfo.IsSaved);

    // The third form dropped on the first becomes page 1, the main form.
    dragTab(bar, bar->tabRect(3).center(), bar->tabRect(1).center());
    QCOMPARE(tabs(), (QStringList{"Database tables", "Items", "Form1", "Orders"}));
    QCOMPARE(m->PageControl->currentIndex(), 1);
    QCOMPARE(m->GetActiveDesignPanelForm()->objectName(), QStringLiteral("Items"));
    QCOMPARE(m->GetAllForms(), QStringLiteral("Items\r\nForm1\r\nOrders"));
    QVERIFY(sameIcon(m->PageControl->tabIcon(1), PageIcon(TPageIcon::MainForm)));
    QVERIFY(sameIcon(m->PageControl->tabIcon(2), PageIcon(TPageIcon::Form)));
    QVERIFY(sameIcon(m->PageControl->tabIcon(3), PageIcon(TPageIcon::Form)));
    // A new order is a change to save; the tables are not touched.
    QVERIFY(!ProjectInfo.IsSaved);
    QVERIFY(!ProjectInfo.IsTablesChange);
}

// However many forms there are, every tab is in sight: the tabs run on in further rows, the row
// of the chosen tab next to its page, and a tab in any row is chosen and dragged by where it
// is drawn.
void tst_DesignForms::pageTabsInRows()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QVERIFY(QTest::qWaitForWindowExposed(m));
    for (int i = 1; i <= 14; ++i)
        f.host.inputAnswers.push_back(QStringLiteral("CustomerOrders%1").arg(i));
    for (int i = 1; i <= 14; ++i)
        m->tbNewForm->trigger();
    QCOMPARE(m->PageControl->count(), 16);
    auto *bar = qobject_cast<TPageTabBar *>(m->PageControl->tabBar());
    QVERIFY(bar);
    QCoreApplication::processEvents();
    const auto checkRows = [&] {
        QVERIFY(bar->RowCount() > 1);
        int bottom = 0;
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->DrawnTabRect(i);
            QVERIFY2(bar->rect().contains(tab), qPrintable(bar->tabText(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY(!tab.intersects(bar->DrawnTabRect(j)));
            bottom = std::max(bottom, tab.bottom());
        }
        QCOMPARE(bar->DrawnTabRect(bar->currentIndex()).bottom(), bottom);
        QVERIFY(m->PageControl->currentWidget()->mapTo(m->PageControl, QPoint(0, 0)).y()
                > bar->geometry().top() + bottom);
    };
    checkRows();

    // A tab of another row, clicked where it is drawn, is chosen; its row comes last.
    const int first = 1;
    QVERIFY(bar->DrawnTabRect(first).y() < bar->DrawnTabRect(bar->currentIndex()).y());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->DrawnTabRect(first).center());
    QCOMPARE(m->PageControl->currentIndex(), first);
    QCOMPARE(m->GetActiveDesignPanelForm()->objectName(), QStringLiteral("Form1"));
    checkRows();

    // A screen reader finds each tab by its name where it is drawn, and presses it.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), bar->count());
    for (int i = 0; i < bar->count(); ++i) {
        QAccessibleInterface *tab = list->child(i);
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), bar->tabText(i));
        QCOMPARE(tab->rect(), QRect(bar->mapToGlobal(bar->DrawnTabRect(i).topLeft()),
                                    bar->DrawnTabRect(i).size()));
        QCOMPARE(bool(tab->state().selected), i == bar->currentIndex());
        QCOMPARE(list->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
    }
    QAccessibleInterface *fifth = list->child(5);
    fifth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m->PageControl->currentIndex(), 5);

    // The last form dragged onto the first becomes the main form. A press chooses it, and
    // its row comes last: the first form's tab is then where it is drawn.
    const int last = bar->count() - 1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->DrawnTabRect(last).center());
    QCOMPARE(m->PageControl->currentIndex(), last);
    checkRows();
    dragTab(bar, bar->DrawnTabRect(last).center(), bar->DrawnTabRect(first).center());
    QCOMPARE(m->PageControl->tabText(1), QStringLiteral("CustomerOrders14"));
    QCOMPARE(m->PageControl->tabText(2), QStringLiteral("Form1"));

    // Tabbed into from the inspector, the bar frames its chosen tab where that tab is drawn,
    // and changes nothing outside it: no frame strays into the row above.
    const QImage unfocused = bar->grab().toImage();
    QTest::keyClick(m, Qt::Key_F11);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bar));
    const QImage focused = bar->grab().toImage();
    QCOMPARE(focused.size(), unfocused.size());
    const QRect chosen = bar->DrawnTabRect(bar->currentIndex());
    QRect changed;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    QVERIFY(!changed.isEmpty());
    QVERIFY2(chosen.contains(changed), qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                                                      .arg(changed.x())
                                                      .arg(changed.y())
                                                      .arg(changed.width())
                                                      .arg(changed.height())));
}

void tst_DesignForms::deletedFormPageKeepsPaletteState()
{
    FormPage p;
    p.f.host.inputAnswers = {QStringLiteral("Orders")};
    p.m->tbNewForm->trigger();
    QVERIFY(p.m->ToolBarControls->isEnabled());
    p.f.host.messageAnswers = {platform::Answer::Yes, platform::Answer::Yes};
    p.m->tbDeleteForm->trigger();
    p.m->tbDeleteForm->trigger();
    QCOMPARE(p.m->PageControl->count(), 1);
    // Until a tab is chosen the palette stays as it was, a new form page changing nothing.
    QVERIFY(p.m->ToolBarControls->isEnabled());
    p.f.host.inputAnswers = {QStringLiteral("Items")};
    p.m->tbNewForm->trigger();
    QVERIFY(p.m->ToolBarControls->isEnabled());
    clickTab(p.m->PageControl, 0);
    QVERIFY(!p.m->ToolBarControls->isEnabled());
}

void tst_DesignForms::removedFormIsForgotten_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("delete form") << 0;
    QTest::newRow("close project") << 1;
    QTest::newRow("new project") << 2;
}

void tst_DesignForms::removedFormIsForgotten()
{
    QFETCH(int, command);
    FormPage p;
    p.choose("tbEdit");
    p.release(QPoint(20, 20));
    QCOMPARE(PasteTarget.data(), p.panel);
    QVERIFY(DesignGrabHandle->ControlForWork());
    QCOMPARE(p.m->CurrentCtrlInspector.data(), DesignGrabHandle->ControlForWork());
    ProjectInfo.IsSaved = true;
    p.f.host.messageAnswers = {platform::Answer::Yes};
    QAction *commands[] = {p.m->tbDeleteForm, p.m->mniCloseProject, p.m->mniNewProject};
    commands[command]->trigger();
    QVERIFY(!PasteTarget);
    QVERIFY(!p.m->CurrentCtrlInspector);
    QVERIFY(!DesignGrabHandle->ControlForWork());
}

CORVINA_TEST(tst_DesignForms)
#include "tst_designForms.moc"

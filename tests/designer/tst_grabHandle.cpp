/*
 * Drives the designer's selection handles, drag and resize handling, and popup menu with simulated
 * pointer and key events, then checks widget geometry, selection state, the project's saved flag
 * and the forms file written on save. Surface builds a fresh form page on the fixture's main
 * window and places design controls on it. FormPage is used where the Structure tree and inspector
 * grid take part. The drag helper sends the press, the moves and the release all to the pressed
 * widget, with points given in an ancestor's coordinates. Some tests replace a callback on the
 * global DesignGrabHandle with a recording lambda and put the original back at the end.
 */
#include "DesignerFixture.h"
#include "InspectorInput.h"

#include "designer/base/uLang.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "formats/FormsFile.h"
#include "platform/Clipboard.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using designer::Lang;
using formats::TControlClass;

namespace {

// A design form of its own on the designer's pages, made the active one.
struct Surface {
    // Runs after the member f is built, because members are constructed in declaration order.
    // Creates the page and records the active design form, which every later placement names as
    // owner.
    Surface()
    {
        panel = f.main()->CreateNewForm(QStringLiteral("FormGrab"));
        form = f.main()->GetActiveDesignForm();
    }
    // Creates a design control owned by the surface's form and parents it to the given widget, or
    // to the panel when none is given. Shows it so that clicks and child lookups reach it.
    QWidget *place(TControlClass controlClass, QRect bounds, QWidget *parent = nullptr)
    {
        QWidget *control = CreateDesignControl(controlClass, *form, parent ? parent : panel);
        control->setGeometry(bounds);
        control->show();
        return control;
    }
    // Places a page control of fixed size 289 by 193 and adds the requested number of sheets. With
    // zero pages the control has no sheet.
    TdbPageControl *pageControl(int pages, QPoint at = QPoint(16, 16))
    {
        auto *pc = static_cast<TdbPageControl *>(
            place(TControlClass::TdbPageControl, QRect(at, QSize(289, 193))));
        // Counts from 1 so that the captions read Page1, Page2 and so on.
        for (int i = 1; i <= pages; ++i)
            AddTabSheet(*pc, *form, QStringLiteral("Page%1").arg(i));
        return pc;
    }
    // Finds a popup menu action by its object name and returns null when there is none.
    QAction *item(const char *name) const
    {
        return DesignGrabHandle->PopupMenu->findChild<QAction *>(QString::fromLatin1(name));
    }
    // Declared before panel and form so that it is constructed first.
    DesignerFixture f;
    TPanelForm *panel = nullptr;
    TAForm *form = nullptr;
};

// The pointer goes down at a point of the widget and travels to points of an ancestor, with
// the left button held, as a drag delivers them to the widget that took the press.
void drag(QWidget *widget, QPoint press, QWidget *ancestor, const QList<QPoint> &path,
          bool release = true)
{
    // The press point is in the widget's own coordinates.
    QTest::mousePress(widget, Qt::LeftButton, {}, press);
    for (const QPoint &point : path)
        QTest::mouseMove(widget, widget->mapFrom(ancestor, point));
    // Passing false leaves the button held, so a caller can inspect the state in mid-drag.
    if (release)
        QTest::mouseRelease(widget, Qt::LeftButton, {},
                            widget->mapFrom(ancestor, path.isEmpty() ? press : path.last()));
}

// Returns the top-left of every handle in index order, in its parent's coordinates. A missing
// handle appears as (-1, -1), so the list always has HandleCount entries.
QList<QPoint> handlePositions()
{
    QList<QPoint> positions;
    for (int which = 0; which < TGrabHandle::HandleCount; ++which) {
        QFrame *handle = DesignGrabHandle->Panel(TGrabHandle::THandle(which));
        positions.append(handle ? handle->pos() : QPoint(-1, -1));
    }
    return positions;
}

// The design controls of a container in the order of its children.
QStringList controlOrder(QWidget *container)
{
    QStringList names;
    // Children come in Qt's child order, which is also their stacking order, and only widgets that
    // DesignClassOf recognizes are kept.
    for (QObject *child : container->children())
        if (child->isWidgetType() && DesignClassOf(static_cast<QWidget *>(child)))
            names.append(child->objectName());
    return names;
}

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject {
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    QHash<QObject *, int> paints;

protected:
    // The paint count is keyed by the watched object and starts from zero on the first paint.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // Returns false so the paint still reaches the widget; the filter only counts.
        return false;
    }
};

} // namespace

// Each slot ending in _data supplies the rows for the QTest slot of the same stem.
class tst_GrabHandle : public QObject {
    Q_OBJECT
private slots:
    void handlesFrameTheControl();
    void resizeByHandle_data();
    void resizeByHandle();
    void moveStartsAfterFivePixels_data();
    void moveStartsAfterFivePixels();
    void releaseReportsGridPoint();
    void draggingPageMovesPageControl();
    void deletePage_data();
    void deletePage();
    void cutWithoutClipboardKeepsControlAndPasteWaitsAfterDelete();
    void menuFollowsComponent_data();
    void menuFollowsComponent();
    void bringToFrontAndSendToBack();
    void menuEditsAreSaved_data();
    void menuEditsAreSaved();
    void goneContainerIsForgotten_data();
    void goneContainerIsForgotten();
    void moveRepaintsOnlyNeighbours();
    void keysNeverTakeTheForm_data();
    void keysNeverTakeTheForm();
    void pasteGoesOntoTheChosenForm_data();
    void pasteGoesOntoTheChosenForm();
    void onlyWhatMovesIsAnEdit_data();
    void onlyWhatMovesIsAnEdit();
};

void tst_GrabHandle::handlesFrameTheControl()
{
    Surface s;
    QWidget *button = s.place(TControlClass::TdbButton, QRect(100, 50, 75, 25));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(DesignGrabHandle->ControlForWork(), button);
    // The button is at (100, 50), 75 by 25, and the handles are 6 pixels. The left column is at
    // 100 - 6 = 94, the middle at 100 + 37 - 3 = 134 and the right at 100 + 75 = 175. The rows are
    // at 44, 50 + 12 - 3 = 59 and 75.
    QCOMPARE(handlePositions(), (QList<QPoint>{{94, 44}, {134, 44}, {175, 44}, {175, 59},
                                               {175, 75}, {134, 75}, {94, 75}, {94, 59}}));
    // The names follow THandle index order, going clockwise from the left top.
    const QStringList names{"pnLeftTop",    "pnMiddleTop",    "pnRightTop",  "pnRightMiddle",
                            "pnRightBottom", "pnMiddleBottom", "pnLeftBottom", "pnLeftMiddle"};
    for (int which = 0; which < TGrabHandle::HandleCount; ++which) {
        QFrame *handle = DesignGrabHandle->Panel(TGrabHandle::THandle(which));
        QCOMPARE(handle->objectName(), names[which]);
        // The handles are siblings of the control, parented to its container, not children of it.
        QCOMPARE(handle->parentWidget(), s.panel);
        QCOMPARE(handle->size(), QSize(6, 6));
        QVERIFY(handle->isVisible());
        QCOMPARE(handle->palette().color(QPalette::Window), QColor(Qt::black));
    }
    // Black inside a panel too, whose button face the handles do not take on.
    QWidget *box = s.place(TControlClass::TdbPanel, QRect(16, 200, 200, 100));
    QWidget *inside = s.place(TControlClass::TdbButton, QRect(16, 16, 75, 25), box);
    QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(DesignGrabHandle->ControlForWork(), inside);
    QFrame *handleInBox = DesignGrabHandle->Panel(TGrabHandle::pnLeftTop);
    QCOMPARE(handleInBox->parentWidget(), box);
    // Samples a rendered pixel of the handle, because the palette alone does not show what is
    // painted inside a panel.
    QCOMPARE(handleInBox->grab().toImage().pixelColor(3, 3), QColor(Qt::black));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    // Corner handles carry the diagonal resize cursor and side handles the horizontal one.
    QCOMPARE(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->cursor().shape(), Qt::SizeFDiagCursor);
    QCOMPARE(DesignGrabHandle->Panel(TGrabHandle::pnRightMiddle)->cursor().shape(), Qt::SizeHorCursor);
    // A new selection hides the handles until the release.
    QWidget *other = s.place(TControlClass::TdbButton, QRect(300, 50, 75, 25));
    // A press with no release yet.
    QTest::mousePress(other, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->isVisible());
    // Exactly one pnLeftTop frame is on the panel, so selecting again reuses the handle set rather
    // than adding a second one.
    QCOMPARE(s.panel->findChildren<QFrame *>(QStringLiteral("pnLeftTop")).size(), 1);
    // Ends the gesture so the button is not left pressed.
    QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(5, 5));
}

void tst_GrabHandle::resizeByHandle_data()
{
    // Columns: handle index, the panel point where the grabbed pixel ends, the expected handle
    // position, and the expected control bounds.
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("handleAt");
    QTest::addColumn<QRect>("bounds");
    // A handle at (197, 93) puts the bottom-right corner at (196, 92). From the unchanged (100,
    // 50) that gives 97 by 43.
    QTest::newRow("right bottom") << int(TGrabHandle::pnRightBottom) << QPoint(203, 101)
                                  << QPoint(197, 93) << QRect(100, 50, 97, 43);
    // The handle at (85, 37) plus 6 makes the new top-left (91, 43). The right and bottom edges
    // stay at 175 and 75, so the size is 84 by 32.
    QTest::newRow("left top") << int(TGrabHandle::pnLeftTop) << QPoint(91, 43) << QPoint(85, 37)
                              << QRect(91, 43, 84, 32);
    // Only the bottom moves: the handle's y of 125 minus the top of 50 gives a height of 75.
    QTest::newRow("middle bottom keeps its left")
        << int(TGrabHandle::pnMiddleBottom) << QPoint(140, 130) << QPoint(134, 125)
        << QRect(100, 50, 75, 75);
    // The pointer's y of 10 is ignored by a side handle. The width is 245 - 100 = 145.
    QTest::newRow("right side only") << int(TGrabHandle::pnRightMiddle) << QPoint(250, 10)
                                     << QPoint(245, 59) << QRect(100, 50, 145, 25);
    // Never narrower or lower than one grid step.
    QTest::newRow("right bottom past the left top")
        << int(TGrabHandle::pnRightBottom) << QPoint(60, 30) << QPoint(108, 58)
        << QRect(100, 50, 8, 8);
    // The right and bottom edges at 175 and 75 stay put. The top-left becomes (167, 67), 8 less
    // each way, and the handle sits 6 further out.
    QTest::newRow("left top past the right bottom")
        << int(TGrabHandle::pnLeftTop) << QPoint(400, 400) << QPoint(161, 61)
        << QRect(167, 67, 8, 8);
}

void tst_GrabHandle::resizeByHandle()
{
    QFETCH(int, handle);
    QFETCH(QPoint, pointer);
    Surface s;
    QWidget *button = s.place(TControlClass::TdbButton, QRect(100, 50, 75, 25));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    // Set after the selecting click, which counts as an edit on its own, so that only the resize
    // decides the flag.
    ProjectInfo.IsSaved = true;
    QFrame *grabbed = DesignGrabHandle->Panel(TGrabHandle::THandle(handle));
    // Grabs the 6-pixel handle at its centre.
    drag(grabbed, QPoint(3, 3), s.panel, {pointer});
    QTEST(grabbed->pos(), "handleAt");
    QTEST(button->geometry(), "bounds");
    // A resized control is an edit: Close asks about it.
    QCOMPARE(ProjectInfo.IsSaved, button->geometry() == QRect(100, 50, 75, 25));
    // The other handles frame the new bounds: the corners sit on the dragged frame.
    const QPoint leftTop = DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->pos();
    const QPoint rightBottom = DesignGrabHandle->Panel(TGrabHandle::pnRightBottom)->pos();
    // The left-top handle's position plus 6 is the control's top-left. The right-bottom handle's
    // position minus 1 is its last pixel.
    QCOMPARE(button->geometry(), QRect(leftTop + QPoint(6, 6), rightBottom - QPoint(1, 1)));
}

void tst_GrabHandle::moveStartsAfterFivePixels_data()
{
    // travel holds offsets of the pointer from the press point, in panel coordinates; position is
    // the expected final pos.
    QTest::addColumn<QList<QPoint>>("travel");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("4 to the right") << QList<QPoint>{{4, 0}} << QPoint(100, 50);
    QTest::newRow("4 up") << QList<QPoint>{{0, -4}} << QPoint(100, 50);
    // The expected positions match dividing by 8, truncating toward zero, then multiplying by 8.
    // So 105 becomes 104 and the untouched 50 becomes 48.
    QTest::newRow("5 to the right") << QList<QPoint>{{5, 0}} << QPoint(104, 48);
    // Here 55 becomes 48 and the untouched 100 becomes 96.
    QTest::newRow("5 down") << QList<QPoint>{{0, 5}} << QPoint(96, 48);
    QTest::newRow("then in steps of 8") << QList<QPoint>{{5, 0}, {13, 0}, {13, 31}}
                                        << QPoint(112, 80);
    QTest::newRow("once started, 1 pixel counts") << QList<QPoint>{{5, 0}, {1, 0}}
                                                  << QPoint(96, 48);
    // Truncation toward zero, not floor: 100 - 105 = -5 becomes 0 and 50 - 60 = -10 becomes -8.
    QTest::newRow("left of the origin") << QList<QPoint>{{-105, -60}} << QPoint(0, -8);
}

void tst_GrabHandle::moveStartsAfterFivePixels()
{
    QFETCH(QList<QPoint>, travel);
    Surface s;
    QWidget *button = s.place(TControlClass::TdbButton, QRect(100, 50, 75, 25));
    const QPoint grab(10, 10);
    QList<QPoint> path;
    for (const QPoint &step : travel)
        path.append(QPoint(110, 60) + step);
    drag(button, grab, s.panel, path);
    QTEST(button->pos(), "position");
    // The release lays the handles around the control where it now is.
    QCOMPARE(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->pos(), button->pos() - QPoint(6, 6));
    QVERIFY(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->isVisible());
}

void tst_GrabHandle::releaseReportsGridPoint()
{
    Surface s;
    QWidget *button = s.place(TControlClass::TdbButton, QRect(100, 50, 75, 25));
    QList<QList<int>> reports;
    // Kept so that later tests get the main window's handler back.
    const auto mainWindowHandler = DesignGrabHandle->OnMouseUpControl;
    DesignGrabHandle->OnMouseUpControl = [&](QWidget *sender, Qt::MouseButton button,
                                             Qt::KeyboardModifiers, int x, int y) {
        // Records whether the sender is the button, which button was released, and the reported
        // point.
        reports.append({sender == s.panel->findChild<QWidget *>(QStringLiteral("Button1")),
                        int(button), x, y});
    };
    // The local point (13, 22) is reported as (8, 16), each coordinate reduced to a multiple of 8.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(13, 22));
    // A right click adds no report and opens the popup, which is then closed.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(13, 22));
    DesignGrabHandle->PopupMenu->hide();
    // One entry only: the right-button release produced none.
    QCOMPARE(reports, (QList<QList<int>>{{1, int(Qt::LeftButton), 8, 16}}));
    DesignGrabHandle->OnMouseUpControl = mainWindowHandler;
}

void tst_GrabHandle::draggingPageMovesPageControl()
{
    Surface s;
    TdbPageControl *pc = s.pageControl(1);
    TdbTabSheet *page = pc->Pages().first();
    const QPoint grab(20, 20);
    // The press point in panel coordinates, the origin for the path.
    const QPoint start = page->mapTo(s.panel, grab);
    // The first step of (2, 2) stays under five pixels. The second travels (40, 24), so the page
    // control moves from (16, 16) to (56, 40).
    drag(page, grab, s.panel, {start + QPoint(2, 2), start + QPoint(40, 24)});
    QCOMPARE(pc->pos(), QPoint(56, 40));
    QCOMPARE(PageControlOf(page), pc);
    // The page stays the selected component even though its page control moved.
    QCOMPARE(DesignGrabHandle->ControlForWork(), page);
    // The handles frame the page within its page control.
    QCOMPARE(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->parentWidget(), pc);
    // A press on the tab row selects the page control but does not move it.
    const QPoint tab = pc->tabBar()->tabRect(0).center();
    drag(pc->tabBar(), tab, s.panel, {pc->tabBar()->mapTo(s.panel, tab) + QPoint(40, 40)});
    // Still at (56, 40).
    QCOMPARE(pc->pos(), QPoint(56, 40));
    QCOMPARE(DesignGrabHandle->ControlForWork(), pc);
}

void tst_GrabHandle::deletePage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("pageControlStays");
    // Deleting a page control's only page removes the whole page control, and it is reported under
    // the page control's name.
    QTest::newRow("the only page") << 1 << "PageControl1" << false;
    QTest::newRow("one of two") << 2 << "TabSheet1" << true;
}

void tst_GrabHandle::deletePage()
{
    QFETCH(int, pages);
    Surface s;
    // QPointer turns null when the widget is destroyed, so deletion can be checked.
    QPointer<TdbPageControl> pc = s.pageControl(pages);
    QPointer<TdbTabSheet> page = pc->Pages().first();
    QStringList deleted;
    const auto mainWindowHandler = DesignGrabHandle->OnDeleteControl;
    // Records the name and still forwards it, so the main window does its usual work.
    DesignGrabHandle->OnDeleteControl = [&](const QString &name) {
        deleted.append(name);
        mainWindowHandler(name);
    };
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    // The key goes to the panel, where the designer handles it for the current selection.
    QTest::keyClick(s.panel, Qt::Key_Delete);
    QTEST(deleted.value(0), "deleted");
    QCOMPARE(deleted.size(), 1);
    QVERIFY(!page);
    QTEST(!pc.isNull(), "pageControlStays");
    if (pc)
        QCOMPARE(pc->count(), pages - 1);
    QVERIFY(!DesignGrabHandle->ControlForWork());
    // The paste target is cleared along with the deleted selection.
    QVERIFY(!PasteTarget);
    // The page is no longer registered among the form's components.
    QVERIFY(!s.form->Components.Find(QStringLiteral("TabSheet1")));
}

void tst_GrabHandle::cutWithoutClipboardKeepsControlAndPasteWaitsAfterDelete()
{
    Surface s;
    QPointer<QWidget> first = s.place(TControlClass::TdbButton, QRect(16, 16, 75, 25));
    QWidget *second = s.place(TControlClass::TdbButton, QRect(16, 64, 75, 25));
    QList<QWidget *> pastedInto;
    // Records each paste target instead of pasting.
    DesignGrabHandle->PasteClipboardInto = [&](QWidget *target, bool) { pastedInto.append(target); };

    // Without a clipboard codec, Cut removes nothing it could not put back.
    DesignGrabHandle->CopyControlToClipboard = nullptr;
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(s.panel, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(first);
    QCOMPARE(DesignGrabHandle->ControlForWork(), first.data());

    // Delete still removes the control without any copy callback.
    QTest::keyClick(s.panel, Qt::Key_Delete);
    QVERIFY(!first);
    QVERIFY(!DesignGrabHandle->ControlForWork());
    QVERIFY(!DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->isVisible());
    // Paste with nothing selected calls nothing.
    QTest::keyClick(s.panel, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(pastedInto.isEmpty());
    // Delete with nothing selected does nothing.
    QTest::keyClick(s.panel, Qt::Key_Delete);
    QCOMPARE(controlOrder(s.panel), QStringList{"Button2"});

    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
    // With the second button selected, paste goes into its container, the panel.
    QTest::keyClick(s.panel, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pastedInto, QList<QWidget *>{s.panel});
    DesignGrabHandle->PasteClipboardInto = nullptr;
}

void tst_GrabHandle::menuFollowsComponent_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<bool>("cutCopyDelete");
    // A value of -1 means New page shows a message and changes nothing.
    QTest::addColumn<int>("pagesAfterNewPage"); // -1: the message instead
    QTest::newRow("button") << "Button1" << false << true << -1;
    QTest::newRow("page control") << "PageControl1" << true << true << 2;
    QTest::newRow("page") << "TabSheet1" << true << true << 2;
    QTest::newRow("form panel") << "FormGrab" << false << false << -1;
}

void tst_GrabHandle::menuFollowsComponent()
{
    QFETCH(QString, component);
    Surface s;
    s.place(TControlClass::TdbButton, QRect(320, 16, 75, 25));
    TdbPageControl *pc = s.pageControl(1);
    // findChild does not return the panel itself, so the panel is chosen directly.
    QWidget *target = component == QLatin1String("FormGrab")
                          ? static_cast<QWidget *>(s.panel)
                          : s.panel->findChild<QWidget *>(component);
    QVERIFY(target);
    // (400, 300) is clear of the button (320 to 395 across) and the page control (16 to 305
    // across, 16 to 209 down). (30, 40) is a point within the target.
    const QPoint at = target == s.panel ? QPoint(400, 300) : QPoint(30, 40);
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    QVERIFY(DesignGrabHandle->PopupMenu->isVisible());
    QCOMPARE(DesignGrabHandle->PopupComponent(), target);
    // New page and its separator show only for page controls and pages.
    QTEST(s.item("mniNewPage")->isVisible(), "newPage");
    QTEST(s.item("mniSeparator")->isVisible(), "newPage");
    QTEST(s.item("mniCut")->isEnabled(), "cutCopyDelete");
    QTEST(s.item("mniCopy")->isEnabled(), "cutCopyDelete");
    QTEST(s.item("mniDelete")->isEnabled(), "cutCopyDelete");
    QVERIFY(s.item("mniPaste")->isEnabled());
    QVERIFY(s.item("mniBringFront")->isEnabled() && s.item("mniSendBack")->isEnabled());
    for (const char *name : {"mniCut", "mniCopy", "mniPaste", "mniDelete"})
        QVERIFY(!s.item(name)->icon().isNull());

    // Triggered even when hidden, so the command's own check of its target is exercised.
    s.item("mniNewPage")->trigger();
    DesignGrabHandle->PopupMenu->hide();
    QFETCH(int, pagesAfterNewPage);
    if (pagesAfterNewPage < 0) {
        QCOMPARE(s.f.host.messageTexts(), QStringList{"Can't find parent PageControl"});
        QCOMPARE(pc->count(), 1);
    } else {
        QVERIFY(s.f.host.messages.isEmpty());
        QCOMPARE(pc->count(), pagesAfterNewPage);
        // The new sheet gets the next free name, which also becomes its caption.
        QCOMPARE(pc->widget(1)->objectName(), QStringLiteral("TabSheet2"));
        QCOMPARE(pc->tabText(1), QStringLiteral("TabSheet2"));
    }
}

void tst_GrabHandle::bringToFrontAndSendToBack()
{
    Surface s;
    // The buttons are placed 24 pixels apart and 75 wide, so each overlaps the next.
    for (int i = 0; i < 3; ++i)
        s.place(TControlClass::TdbButton, QRect(16 + 24 * i, 16, 75, 25));
    QWidget *middle = s.panel->findChild<QWidget *>(QStringLiteral("Button2"));
    // (68, 20) lies within Button2 (40 to 114 across) and within Button3 (64 to 138 across).
    const QPoint overlap(16 + 24 * 2 + 4, 20); // Button2 and Button3 both cover it
    QTest::mouseClick(middle, Qt::LeftButton, {}, QPoint(30, 5));
    // At first the last created button is on top.
    QCOMPARE(s.panel->childAt(overlap)->objectName(), QStringLiteral("Button3"));

    QCOMPARE(s.item("mniBringFront")->text(), QStringLiteral("Bring to Front"));
    s.item("mniBringFront")->trigger();
    // Bring to Front moves Button2 to the end of the child order, above Button3.
    QCOMPARE(controlOrder(s.panel), (QStringList{"Button1", "Button3", "Button2"}));
    QCOMPARE(s.panel->childAt(overlap), middle);

    s.item("mniSendBack")->trigger();
    // Send to Back moves it to the start, under the others.
    QCOMPARE(controlOrder(s.panel), (QStringList{"Button2", "Button1", "Button3"}));
    QCOMPARE(s.panel->childAt(overlap)->objectName(), QStringLiteral("Button3"));
}

// The stacking order and a new page are edits of the form: the project is unsaved, Close asks,
// and Yes puts them into the saved forms file, which opens with them again.
void tst_GrabHandle::menuEditsAreSaved_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("order"); // the panel's controls once opened again
    QTest::addColumn<int>("pages");
    // The controls start in the order Button1, Button2, PageControl1.
    QTest::newRow("Bring to Front") << "mniBringFront" << "Button1"
                                    << QStringList{"Button2", "PageControl1", "Button1"} << 1;
    QTest::newRow("Send to Back") << "mniSendBack" << "PageControl1"
                                  << QStringList{"PageControl1", "Button1", "Button2"} << 1;
    QTest::newRow("New page") << "mniNewPage" << "PageControl1"
                              << QStringList{"Button1", "Button2", "PageControl1"} << 2;
}

void tst_GrabHandle::menuEditsAreSaved()
{
    QFETCH(QString, item);
    QFETCH(QString, target);
    QFETCH(QStringList, order);
    QFETCH(int, pages);
    Surface s;
    TfrmMain *m = s.f.main();
    s.place(TControlClass::TdbButton, QRect(16, 16, 75, 25));
    s.place(TControlClass::TdbButton, QRect(40, 16, 75, 25));
    s.pageControl(1, QPoint(16, 64));
    const QString project = s.f.path(QStringLiteral("Stack/Stack.crv"));
    QVERIFY(QDir().mkpath(s.f.path(QStringLiteral("Stack"))));
    // Supplies the path for the Save As dialog.
    s.f.host.saveAnswers = {project};
    m->mniSaveAs->trigger();
    QVERIFY(ProjectInfo.IsSaved);

    QWidget *control = s.panel->findChild<QWidget *>(target);
    QVERIFY(control);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    // The click itself counts as an edit of the surface; only the command is looked at here.
    ProjectInfo.IsSaved = true;
    QTest::mouseClick(control, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(DesignGrabHandle->PopupMenu->isVisible());
    s.item(item.toLatin1().constData())->trigger();
    DesignGrabHandle->PopupMenu->hide();
    QVERIFY(!ProjectInfo.IsSaved);
    // These commands change forms only, so the tables-changed flag stays clear.
    QVERIFY(!ProjectInfo.IsTablesChange);

    // Answers Yes to the save prompt, so the edit is written before the project closes.
    s.f.host.messageAnswers = {platform::Answer::Yes};
    m->mniCloseProject->trigger();
    QCOMPARE(s.f.host.messageTexts(), QStringList{Lang.Save_changes_to_project});
    // After the close only one page remains in the main window's page control.
    QCOMPARE(m->PageControl->count(), 1);
    s.f.host.fileAnswers = {project};
    m->mniOpenProject->trigger();
    // Looks up the reopened form by name among the main window's components, then its panel of the
    // same name.
    auto *panel = m->Components.FindAs<TAForm>(QStringLiteral("FormGrab"))
                      ->Components.FindAs<TPanelForm>(QStringLiteral("FormGrab"));
    QVERIFY(panel);
    QCOMPARE(controlOrder(panel), order);
    QCOMPARE(panel->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->count(), pages);
}

void tst_GrabHandle::goneContainerIsForgotten_data()
{
    QTest::addColumn<bool>("deleteForm");
    QTest::newRow("form deleted") << true;
    QTest::newRow("form let go of") << false;
}

void tst_GrabHandle::goneContainerIsForgotten()
{
    QFETCH(bool, deleteForm);
    Surface s;
    QWidget *box = s.place(TControlClass::TdbGroupBox, QRect(16, 16, 185, 105));
    // The button sits inside the group box, so the handles and the paste target belong to the box.
    QWidget *button = s.place(TControlClass::TdbButton, QRect(16, 24, 75, 25), box);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->parentWidget(), box);
    QCOMPARE(PasteTarget.data(), box);
    if (deleteForm)
        s.f.main()->DeleteActiveForm();
    else
        DesignGrabHandle->Forget(s.form);
    QVERIFY(!DesignGrabHandle->ControlForWork());
    // The handle frames themselves are gone, not just hidden.
    QVERIFY(!DesignGrabHandle->Panel(TGrabHandle::pnLeftTop));
    QVERIFY(!PasteTarget);
    // Nothing of the gone form is touched again.
    DesignGrabHandle->UpdatePanels();
    DesignGrabHandle->VisiblePanels(true);
    DesignGrabHandle->PopupMenuDeleteClick();
    DesignGrabHandle->PopupMenuBringFrontClick();
}

void tst_GrabHandle::moveRepaintsOnlyNeighbours()
{
    Surface s;
    // Large enough for the 10 by 10 grid. The last column ends at 16 + 96 * 9 + 75 = 955 and the
    // last row at 16 + 40 * 9 + 25 = 401.
    s.form->resize(1400, 900);
    s.panel->resize(1390, 860);
    PaintCounter counter;
    QList<QWidget *> controls;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            controls.append(s.place(TControlClass::TdbButton,
                                    QRect(16 + 96 * column, 16 + 40 * row, 75, 25)));
            counter.watch(controls.last());
        }
    counter.watch(s.panel);
    QWidget *moved = controls[0];
    // The window's first click activates it, which draws everything once.
    QTest::mouseClick(moved, Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::processEvents();
    // Starts counting only after the first click's full repaint.
    counter.paints.clear();

    QTest::mousePress(moved, Qt::LeftButton, {}, QPoint(10, 10));
    for (int step = 1; step <= 4; ++step) {
        // The press is at panel (26, 26). The pointer steps 8 pixels at a time to x = 58, so the
        // first step already passes five.
        QTest::mouseMove(moved, moved->mapFrom(s.panel, QPoint(26 + 8 * step, 26)));
        QApplication::processEvents();
    }
    QTest::mouseRelease(moved, Qt::LeftButton, {}, moved->mapFrom(s.panel, QPoint(58, 26)));
    QApplication::processEvents();
    // 16 + 32 = 48, already a multiple of 8.
    QCOMPARE(moved->pos(), QPoint(48, 16));
    // The moved control and its neighbour are drawn again, the other 98 are not.
    int paintedOthers = 0;
    for (QWidget *control : controls)
        if (control != moved && counter.paints.value(control))
            ++paintedOthers;
    // The message shows the count if more than two other controls repainted.
    QVERIFY2(paintedOthers <= 2, qPrintable(QString::number(paintedOthers)));
    QVERIFY(counter.paints.value(moved) > 0);
}

namespace {

// What was chosen before the key: the form's own node in the Structure tree, the form's empty
// surface after a control, or the empty surface of another form after a control of the first.
enum class Chosen { FormNode, EmptySurface, OtherFormSurface };

// The forms of a file and the controls of each, nested ones after a dot.
QStringList formsAndControls(const formats::TFormsDocument &document)
{
    QStringList names;
    // Declared as a std::function before the lambda is stored, so the lambda can call itself
    // through the reference capture.
    const std::function<void(const formats::TXmlElement &, const QString &)> walk =
        [&](const formats::TXmlElement &element, const QString &prefix) {
            for (const formats::TXmlElement &child : element.children) {
                names.append(prefix + child.attribute(QStringLiteral("Name")));
                // Each level adds a dot, so a button inside Panel1 appears as ".Button1".
                walk(child, prefix + QLatin1Char('.'));
            }
        };
    for (const formats::TXmlElement &form : document.forms) {
        // A trailing colon marks a form entry apart from its controls.
        names.append(form.name + QLatin1Char(':'));
        walk(form, QString());
    }
    return names;
}

// Saves the page's project as `project` (a path under the fixture's folder) and lists the forms
// and controls of the forms.xml written.
QStringList savedFormsAndControls(FormPage &p, const QString &project)
{
    const QString file = p.f.path(project);
    // Returns a marker instead of names, so a failed folder shows up in the comparison.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return {QStringLiteral("no folder")};
    p.f.host.saveAnswers = {file};
    p.m->mniSaveAs->trigger();
    // Any message raised by the save is returned in place of the names.
    if (!p.f.host.messageTexts().isEmpty())
        return p.f.host.messageTexts();
    // Reads the forms.xml written beside the project file.
    return formsAndControls(
        formats::readFormsFile(QFileInfo(file).absolutePath() + QStringLiteral("/forms.xml")));
}

} // namespace

void tst_GrabHandle::keysNeverTakeTheForm_data()
{
    QTest::addColumn<Chosen>("chosen");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const QList<QPair<const char *, Chosen>> ways{{"form node", Chosen::FormNode},
                                                  {"empty surface", Chosen::EmptySurface},
                                                  {"other form", Chosen::OtherFormSurface}};
    // Three ways by three keys give nine rows.
    for (const auto &[way, chosen] : ways) {
        QTest::addRow("%s, Delete", way) << chosen << int(Qt::Key_Delete) << int(Qt::NoModifier);
        QTest::addRow("%s, Ctrl+X", way) << chosen << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::addRow("%s, Ctrl+C", way) << chosen << int(Qt::Key_C) << int(Qt::ControlModifier);
    }
}

// Delete, Cut and Copy act on a control the user chose on the form that is shown, never on the
// form itself nor on a control chosen before a click on the empty surface: every form and
// control is still saved afterwards, and the clipboard is left as it was.
void tst_GrabHandle::keysNeverTakeTheForm()
{
    QFETCH(Chosen, chosen);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FormPage p;
    TfrmMain &m = *p.m;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    auto *box = p.place<TdbPanel>("tbPanel", QPoint(16, 64));
    p.place<TdbButton>("tbButton", QPoint(8, 8), box);
    // A second form with one control, to check that nothing crosses between forms.
    TPanelForm *orders = m.CreateNewForm(QStringLiteral("Orders"));
    FormPage::placeOn(m, orders, "tbMemo", QPoint(16, 16));
    QTabBar *bar = m.PageControl->tabBar();
    // Shows the first form's tab, at index 1. Orders is at index 2.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QVERIFY(QTest::qWaitForWindowActive(p.m));
    // Seeds the clipboard, so any Copy or Cut that went through would change it.
    platform::setClipboardText(QStringLiteral("kept"));

    // Selects a control first, so there is something the key could wrongly act on.
    p.press(edit);
    QCOMPARE(DesignGrabHandle->ControlForWork(), edit);
    QWidget *keys = p.panel;
    if (chosen == Chosen::FormNode) {
        QTreeWidget *tree = m.treeControls;
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), p.panel->objectName());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
        QCOMPARE(m.CurrentCtrlInspector.data(), p.panel);
        // With the form node chosen, the keys go to the tree.
        keys = tree;
    } else if (chosen == Chosen::EmptySurface) {
        QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(400, 400));
    } else {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QTest::mouseClick(orders, Qt::LeftButton, {}, QPoint(400, 400));
        // The keys go to the other form's surface.
        keys = orders;
    }
    QVERIFY(m.isDesignerFocused);
    QTest::keyClick(keys, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key produces no message.
    QCOMPARE(p.f.host.messageTexts(), QStringList());
    // The clipboard still holds the seeded text.
    QCOMPARE(platform::clipboardText(), QStringLiteral("kept"));
    // The form's own context menu refuses the same.
    const QPoint surface = QPoint(400, 300);
    QWidget *shown = m.GetActiveDesignPanelForm();
    QVERIFY(shown);
    QTest::mouseClick(shown, Qt::RightButton, {}, surface);
    QVERIFY(DesignGrabHandle->PopupMenu->isVisible());
    for (const char *refused : {"mniCut", "mniCopy", "mniDelete"})
        QVERIFY(!DesignGrabHandle->PopupMenu->findChild<QAction *>(refused)->isEnabled());
    DesignGrabHandle->PopupMenu->hide();

    // Every form and control is still present after the key.
    QCOMPARE(savedFormsAndControls(p, QStringLiteral("Keys/Keys.crv")),
             (QStringList{"Form1:", "Edit1", "Panel1", ".Button1", "Orders:", "Memo1"}));
}

void tst_GrabHandle::pasteGoesOntoTheChosenForm_data()
{
    QTest::addColumn<bool>("otherForm");
    QTest::addRow("node of another form") << true;
    QTest::addRow("node of the same form, after a control in a panel") << false;
}

// Ctrl+V after the form's own node was chosen in the Structure tree puts the copied control on
// that form, never into the container chosen before: neither a panel of the form nor the form
// of another, hidden page.
void tst_GrabHandle::pasteGoesOntoTheChosenForm()
{
    QFETCH(bool, otherForm);
    FormPage p;
    TfrmMain &m = *p.m;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    auto *box = p.place<TdbPanel>("tbPanel", QPoint(16, 64));
    auto *button = p.place<TdbButton>("tbButton", QPoint(8, 8), box);
    // Answers the name prompt of the New form command.
    p.f.host.inputAnswers = {QStringLiteral("Orders")};
    m.tbNewForm->trigger();
    QTabBar *bar = m.PageControl->tabBar();
    // The new form's page becomes current, at index 2.
    QCOMPARE(m.PageControl->currentIndex(), 2);
    // The new form's page shows its own structure.
    QCOMPARE(m.treeControls->topLevelItem(0)->text(0), QStringLiteral("Orders"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QVERIFY(QTest::qWaitForWindowActive(p.m));

    p.press(edit);
    // Copies the edit before a control inside the panel is chosen.
    QTest::keyClick(p.panel, Qt::Key_C, Qt::ControlModifier);
    p.press(button);
    // Choosing the button makes its container the paste target.
    QCOMPARE(PasteTarget.data(), static_cast<QWidget *>(box));
    if (otherForm)
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QTreeWidget *tree = m.treeControls;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), otherForm ? QStringLiteral("Orders") : p.panel->objectName());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    QVERIFY(m.isDesignerFocused);
    QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.f.host.messageTexts(), QStringList());

    // On Orders the pasted edit keeps the free name Edit1. On the same form it becomes Edit2 at
    // the top level, not inside Panel1.
    QCOMPARE(savedFormsAndControls(p, QStringLiteral("Paste/Paste.crv")),
             otherForm ? (QStringList{"Form1:", "Edit1", "Panel1", ".Button1", "Orders:", "Edit1"})
                       : (QStringList{"Form1:", "Edit1", "Panel1", ".Button1", "Edit2", "Orders:"}));
}

// What the user does on the surface with the pointer, after selecting a control.
enum class Gesture { ControlClick, HandleClick, FormClick, Jiggle, Drag, Resize, Place };

void tst_GrabHandle::onlyWhatMovesIsAnEdit_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("edit");
    QTest::newRow("click on the control") << Gesture::ControlClick << false;
    QTest::newRow("press and release on a handle") << Gesture::HandleClick << false;
    QTest::newRow("click on the empty form") << Gesture::FormClick << false;
    QTest::newRow("pointer moved less than a move") << Gesture::Jiggle << false;
    QTest::newRow("drag") << Gesture::Drag << true;
    QTest::newRow("resize by a handle") << Gesture::Resize << true;
    QTest::newRow("place from the palette") << Gesture::Place << true;
}

// Only a release that moved, resized or placed something is an edit that Close asks about; and
// the inspector shows the selected control where it now is, without another click.
void tst_GrabHandle::onlyWhatMovesIsAnEdit()
{
    QFETCH(Gesture, gesture);
    QFETCH(bool, edit);
    FormPage p;
    auto *button = p.place<TdbButton>("tbButton", QPoint(96, 48));
    const QString project = p.f.path(QStringLiteral("Clicks/Clicks.crv"));
    QVERIFY(QDir().mkpath(p.f.path(QStringLiteral("Clicks"))));
    p.f.host.saveAnswers = {project};
    p.m->mniSaveAs->trigger();
    QVERIFY(ProjectInfo.IsSaved);
    // The selecting press is not an edit, so the flag stays set.
    p.press(button);
    QVERIFY(ProjectInfo.IsSaved);
    const QRect before = button->geometry();
    QFrame *corner = DesignGrabHandle->Panel(TGrabHandle::pnRightBottom);
    switch (gesture) {
    case Gesture::ControlClick:
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        break;
    case Gesture::HandleClick:
        QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(3, 3));
        break;
    case Gesture::FormClick:
        QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(400, 400));
        break;
    case Gesture::Jiggle:
        // The press is at panel (106, 58). The points are (3, 3) and (4, 0) away, both under five.
        drag(button, QPoint(10, 10), p.panel, {QPoint(109, 61), QPoint(110, 58)});
        break;
    case Gesture::Drag:
        // The second point is (40, 25) from the press, giving (136, 73). That becomes (136, 72) on
        // the 8 grid.
        drag(button, QPoint(10, 10), p.panel, {QPoint(120, 60), QPoint(146, 83)});
        QCOMPARE(button->pos(), QPoint(136, 72));
        break;
    case Gesture::Resize:
        // Resizes in two steps and ends at (203, 101).
        drag(corner, QPoint(3, 3), p.panel, {corner->pos() + QPoint(20, 3), QPoint(203, 101)});
        break;
    case Gesture::Place:
        p.place<TdbEdit>("tbEdit", QPoint(16, 200));
        break;
    }
    // Only a drag or a resize changes the button's bounds.
    QCOMPARE(button->geometry() != before, gesture == Gesture::Drag || gesture == Gesture::Resize);
    QCOMPARE(!ProjectInfo.IsSaved, edit);
    // The grid is checked only while the inspector shows the button.
    if (p.m->CurrentCtrlInspector == button) {
        for (const auto &[row, value] : std::initializer_list<std::pair<const char *, int>>{
                 {"Left", button->x()}, {"Top", button->y()}, {"Height", button->height()},
                 {"Width", button->width()}})
            QCOMPARE(p.grid->Value(QString::fromLatin1(row)), QString::number(value));
    }
    // Answers No, so closing writes nothing and only the prompt is checked.
    p.f.host.messageAnswers = {platform::Answer::No};
    p.m->mniCloseProject->trigger();
    // The save prompt appears exactly when the gesture was an edit.
    QCOMPARE(p.f.host.messageTexts(), edit ? QStringList{Lang.Save_changes_to_project} : QStringList());
}

CORVINA_TEST(tst_GrabHandle)
#include "tst_grabHandle.moc"

// Placing controls and editing the inspector's rows as a user does.
#pragma once

#include "DesignerFixture.h"

#include "designer/inspector/uInspectorGrid.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Drives the design surface and the object inspector as a user does: the palette and a click
// place a control, a click on a row's cell opens its editor.

// A new project with its first form page shown.
struct FormPage {
    DesignerFixture f;
    TfrmMain *m = f.main();
    TInspectorGrid *grid = m->Inspector;
    TPanelForm *panel = nullptr;
    TAForm *form = nullptr;
    FormPage()
    {
        QTabBar *bar = m->PageControl->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        panel = m->GetActiveDesignPanelForm();
        form = m->GetActiveDesignForm();
    }
    // Places a control with the palette and shows it in the inspector, as a user does.
    template <typename T> T *place(const char *button, QPoint pos, QWidget *target = nullptr)
    {
        return qobject_cast<T *>(placeOn(*m, target ? target : panel, button, pos));
    }
    static QWidget *placeOn(TfrmMain &main, QWidget *target, const char *button, QPoint pos)
    {
        PasteTarget = target;
        main.ToolBarControls->findChild<QAction *>(QString::fromLatin1(button))->trigger();
        QTest::mouseClick(target, Qt::LeftButton, {}, pos);
        return main.CurrentCtrlInspector.data();
    }
    // A press on a control selects it and shows its rows.
    void press(QWidget *control)
    {
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(2, 2));
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (const TInspectorRow &row : grid->Rows())
            names.append(row.Name);
        return names;
    }
};

// Clicks a row's value cell, which opens its editor; the widget with the keys.
inline QWidget *openCell(TInspectorGrid *grid, const QString &row)
{
    const int index = grid->FindRow(row);
    if (index < 0)
        return nullptr;
    const QModelIndex cell = grid->model()->index(index, 1);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

inline QLineEdit *lineOf(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->lineEdit();
    return nullptr;
}

// Types a value into a row and ends with the key (Down leaves the row, Return stays).
inline void typeInto(TInspectorGrid *grid, const QString &row, const QString &text,
              Qt::Key finish = Qt::Key_Down)
{
    QLineEdit *line = lineOf(openCell(grid, row));
    QVERIFY2(line, qPrintable(row));
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, finish);
    QCoreApplication::processEvents();
}

// The offscreen platform leaves a closed list's window active; a desktop gives the activation
// back to the window below.
inline void reactivate(QWidget *widget)
{
    QCoreApplication::processEvents();
    widget->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widget->window()));
}

inline QComboBox *comboOf(QWidget *editor)
{
    for (QWidget *w = editor; w; w = w->parentWidget())
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo;
    return nullptr;
}

// Opens a row's list; its items as shown.
inline QStringList openList(TInspectorGrid *grid, const QString &row, QComboBox **opened = nullptr)
{
    QComboBox *combo = comboOf(openCell(grid, row));
    if (!combo)
        return {QStringLiteral("<no list>")};
    combo->showPopup();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    if (opened) {
        *opened = combo;
    } else {
        combo->hidePopup();
        reactivate(grid);
    }
    return items;
}

// Opens a row's list and chooses the item with the keyboard.
inline void chooseItem(TInspectorGrid *grid, const QString &row, const QString &item)
{
    QComboBox *combo = nullptr;
    const QStringList items = openList(grid, row, &combo);
    QVERIFY2(combo, qPrintable(row));
    const int index = int(items.indexOf(item));
    QVERIFY2(index >= 0, qPrintable(item));
    combo->view()->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    reactivate(grid);
}

inline void pressEditButton(TInspectorGrid *grid, const QString &row)
{
    openCell(grid, row);
    QToolButton *button = nullptr;
    for (QToolButton *candidate : grid->viewport()->findChildren<QToolButton *>(
             QStringLiteral("EditButton")))
        if (candidate->isVisible())
            button = candidate;
    QVERIFY2(button, qPrintable(row));
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}


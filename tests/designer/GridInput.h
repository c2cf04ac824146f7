// Typing into the table editor's field grid as a user does.
#pragma once

#include "designer/tables/uStringGridTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

// Drives a table editor's field grid as a user does: clicks on cells, typing into the in-place
// editor, choosing in the type list.
inline void clickCell(TStringGridTable *grid, int column, int row)
{
    const QModelIndex index = grid->model()->index(row - 1, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Types into a name cell's in-place editor and confirms with Enter.
inline void typeName(TStringGridTable *grid, int row, const QString &text)
{
    clickCell(grid, TStringGridTable::ColName, row);
    QTest::keyClick(grid, Qt::Key_F2);
    // The editor that opened is the one shown; an earlier one may still wait for its deletion.
    QLineEdit *editor = nullptr;
    for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>())
        if (candidate->isVisible())
            editor = candidate;
    QVERIFY(editor);
    editor->selectAll();
    // Character by character as a keyboard layout sends them, Cyrillic included (keyClicks
    // knows only ASCII).
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits what was typed once the key event is over.
    QCoreApplication::processEvents();
}

// Selects a type cell, which lays the type list over it, and chooses an item in its drop-down.
inline void chooseType(TStringGridTable *grid, int row, int item)
{
    clickCell(grid, TStringGridTable::ColType, row);
    QComboBox *list = grid->ComboBox;
    QVERIFY(list->isVisible());
    list->showPopup();
    list->view()->setCurrentIndex(list->model()->index(item, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
}

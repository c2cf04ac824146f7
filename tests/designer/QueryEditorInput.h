// Using the button action and auto-query editors as a user does.
#pragma once

#include "designer/editors/frm_ButtonAction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

// Drives the lists, trees and result rows of the button action and auto-query editors as a
// user does, and reads them back as texts.

inline QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

inline QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// Each top-level node with its children: "People:name,born,total,record_count".
inline QStringList treeOf(const QTreeWidget *tree)
{
    QStringList nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *table = tree->topLevelItem(i);
        QStringList fields;
        for (int c = 0; c < table->childCount(); ++c)
            fields.append(table->child(c)->text(0));
        nodes.append(table->text(0) + QLatin1Char(':') + fields.join(QLatin1Char(',')));
    }
    return nodes;
}

// Each result row as "key=title".
inline QStringList rowsOf(const TResultFieldList *list)
{
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row)
        rows.append(list->Key(row) + QLatin1Char('=') + list->Title(row));
    return rows;
}

// Opens the list and chooses the item with the keyboard.
inline void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchFixedString);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(combo->currentIndex(), index);
    // The offscreen platform leaves a closed list's window active; a desktop gives the
    // activation back to the dialog.
    combo->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(combo->window()));
}

inline void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

inline void clickItem(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

inline void doubleClickItem(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The field node of the tree, made current by a click on it (its table opened first); none
// when the tree does not offer it.
inline QTreeWidgetItem *clickField(QTreeWidget *tree, const QString &table, const QString &field)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tree->topLevelItem(i);
        if (node->text(0) != table)
            continue;
        node->setExpanded(true);
        for (int c = 0; c < node->childCount(); ++c)
            if (node->child(c)->text(0) == field) {
                QTreeWidgetItem *child = node->child(c);
                tree->scrollToItem(child);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualItemRect(child).center());
                return child;
            }
    }
    return nullptr;
}

// A double click on a field node, which adds its result row.
inline void doubleClickField(QTreeWidget *tree, const QString &table, const QString &field)
{
    const QTreeWidgetItem *node = clickField(tree, table, field);
    QVERIFY2(node, qPrintable(table + QLatin1Char('.') + field));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

inline QPoint cellCentre(const TResultFieldList *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

// Clicks the title cell, which opens its editor, and types the title.
inline void typeTitle(TResultFieldList *list, int row, const QString &title)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, 1));
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(list->window()->focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, title);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

inline void clickKey(TResultFieldList *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, 0));
    QCoreApplication::processEvents();
}

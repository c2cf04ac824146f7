// Tables entered into the table editor as a user enters them.
#pragma once

#include "GridInput.h"

#include "designer/app/IDE.h"
#include "designer/base/uLang.h"
#include "designer/editors/frm_CalcField.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "designer/tables/uStringGridTable.h"
#include "tests/support/TestHost.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <functional>

// A field row as the table editor's grid shows it in the current interface language.
struct EditorRow {
    QString name;
    QString type;
    bool notNull = false;
    bool operator==(const EditorRow &) const = default;
};

// A table panel: its name, its dictionary box and its field rows (the empty last row left out).
struct EditorTable {
    QString name;
    bool dictionary = false;
    QList<EditorRow> rows;
    bool operator==(const EditorTable &) const = default;
};

// Enters the rows as a user does: the name typed, the type chosen in the type list with its
// dialog answered, the "Not null" box clicked. The host's modal answers are put back after.
inline void enterRows(TestHost &host, TStringGridTable &grid, const QList<EditorRow> &rows)
{
    using designer::Lang;
    const auto previous = host.onModal;
    const auto restore = qScopeGuard([&host, previous] { host.onModal = previous; });
    const QStringList plainTypes{Lang.type_TEXT,      Lang.type_NUMBER, Lang.type_REAL,
                                 Lang.type_BOOLEAN,   Lang.type_DATE_TIME, Lang.type_DATE,
                                 Lang.type_TIME,      Lang.type_IMAGE,  Lang.type_FILE};
    for (const EditorRow &row : rows) {
        const int r = grid.RowCount() - 1;
        std::function<void(QDialog &)> answer;
        int item = int(plainTypes.indexOf(row.type));
        if (row.type.startsWith(TableCells::counterPrefix)) {
            item = TStringGridTable::TypeCounter;
            const QString begin = row.type.mid(TableCells::counterPrefix.size()).chopped(1);
            answer = [begin](QDialog &dialog) {
                static_cast<TfrmCounter &>(dialog).edBeginValue->setText(begin);
            };
        } else if (row.type.startsWith(QLatin1Char('['))) {
            item = TStringGridTable::TypeRelationship;
            const bool cascade = row.type.endsWith(QLatin1Char('^'));
            const QString parent = row.type.mid(1, row.type.indexOf(QLatin1Char(']')) - 1);
            answer = [parent, cascade](QDialog &dialog) {
                auto &link = static_cast<TfrmForeignKey &>(dialog);
                link.lbTables->setCurrentItem(
                    link.lbTables->findItems(parent, Qt::MatchExactly).value(0));
                link.chbIntegrity->setChecked(cascade);
            };
        } else if (row.type.startsWith(TableCells::calculatedPrefix)) {
            item = TStringGridTable::TypeCalculated;
            const QString expression = TableCells::calculatedExpression(row.type);
            answer = [expression](QDialog &dialog) {
                static_cast<TfrmCalcField &>(dialog).mmExpression->setPlainText(expression);
            };
        }
        QVERIFY2(item >= 0, qPrintable(row.type));
        host.onModal = [answer](QDialog &dialog) -> std::optional<int> {
            if (dialog.objectName() == QLatin1String("frmDevelopDB") || !answer)
                return QDialog::Rejected;
            answer(dialog);
            return QDialog::Accepted;
        };
        // Links and the counter get their names from the editor.
        if (!row.name.startsWith(QLatin1Char('(')))
            typeName(&grid, r, row.name);
        chooseType(&grid, r, item);
        if (row.notNull)
            clickCell(&grid, TStringGridTable::ColCheck, r);
        QCOMPARE(grid.Cells(TStringGridTable::ColName, r), row.name);
        QCOMPARE(grid.Cells(TStringGridTable::ColType, r), row.type);
        QCOMPARE(grid.CheckValue(r), row.notNull);
    }
}

// Adds the tables through "+ New table" and fills their grids through the widgets.
inline void enterModel(TfrmMain &m, TestHost &host, const QList<EditorTable> &model)
{
    for (const EditorTable &table : model) {
        host.inputAnswers = {table.name};
        m.bNewTable->click();
        TTablePanel *panel = m.TableEditor().Panels().last();
        QCOMPARE(panel->Grid->TableName(), table.name);
        if (table.dictionary)
            panel->DictionaryCheck->click();
        enterRows(host, *panel->Grid, table.rows);
        if (QTest::currentTestFailed())
            return;
    }
}

#include "DesignerFixture.h"

#include "designer/app/uLang.h"
#include "designer/tables/uStringGridTable.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>

using designer::Lang;

namespace {

struct FieldRow {
    QString name;
    QString type;
    bool notNull = false;
};

// A table with the given rows and the empty new-field row after them.
TStringGridTable *makeTable(TfrmMain *m, const QString &name, const QList<FieldRow> &rows)
{
    TStringGridTable *grid = m->CreateNewTableGrid(name, false);
    if (!grid)
        return nullptr;
    grid->SetRowCount(rows.size() + 2);
    for (int i = 0; i < rows.size(); ++i) {
        grid->SetCells(0, i + 1, rows[i].name);
        grid->SetCells(1, i + 1, rows[i].type);
        grid->SetCheckValue(i + 1, rows[i].notNull);
    }
    return grid;
}

QString lines(const QStringList &items) { return items.join(QStringLiteral("\r\n")); }

} // namespace

class tst_TableEditor : public QObject {
    Q_OBJECT
private slots:
    void queriesOfTheTableModel();
};

void tst_TableEditor::queriesOfTheTableModel()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QVERIFY(makeTable(m, QStringLiteral("Clients"), {{QStringLiteral("Name"), Lang.type_TEXT}}));
    QVERIFY(makeTable(m, QStringLiteral("Orders"),
                      {{TableCells::counterName(), TableCells::counterType(QStringLiteral("5"))},
                       {TableCells::linkName(QStringLiteral("Clients")),
                        TableCells::linkType(QStringLiteral("Clients"), false), true},
                       {QStringLiteral("Name"), Lang.type_TEXT, true},
                       {QStringLiteral("Total"), TableCells::calculatedType(QStringLiteral("a=b"))},
                       {QStringLiteral("(typed"), Lang.type_REAL},
                       {QStringLiteral("Nameless"), QString()}}));
    m->TableEditor().Panels().last()->DictionaryCheck->setChecked(true);

    QCOMPARE(m->GetListDBTables(), lines({QStringLiteral("Clients"), QStringLiteral("Orders")}));
    QVERIFY(m->TableExists(QStringLiteral("oRDERS")));
    QVERIFY(!m->TableExists(QStringLiteral("Order")));
    QCOMPARE(m->GetListDBFields(QStringLiteral("orders")),
             lines({QStringLiteral("Name"), QStringLiteral("Total")}));
    QCOMPARE(m->GetListDBFieldsEx(QStringLiteral("Orders")),
             lines({QStringLiteral("(COUNTER)=(COUNTER:5)=False"),
                    QStringLiteral("(id_Clients)=[Clients]=True"), QStringLiteral("Name=TEXT=True"),
                    QStringLiteral("Total=(CALCULATED:a^equally^b)=False"),
                    QStringLiteral("(typed=REAL=False")}));
    QCOMPARE(m->GetListDBFieldsEx2(QStringLiteral("Orders")),
             lines({QStringLiteral("id"), Lang.COUNTER, QStringLiteral("id_Clients"),
                    QStringLiteral("Name"), QStringLiteral("Total"), QStringLiteral("typed"),
                    QStringLiteral("Nameless")}));
    QCOMPARE(m->GetFieldType(QStringLiteral("Orders"), QStringLiteral("total")),
             QStringLiteral("CALCULATED"));
    QCOMPARE(m->GetFieldType(QStringLiteral("Orders"), QStringLiteral("NAME")), Lang.type_TEXT);
    QCOMPARE(m->GetFieldType(QStringLiteral("Orders"), QStringLiteral("Unknown")), QString());
    QCOMPARE(m->GetListDBForeignKeys(QStringLiteral("Orders")), QStringLiteral("Clients"));
    QVERIFY(m->TableIsDictionary(QStringLiteral("Orders")));
    QVERIFY(!m->TableIsDictionary(QStringLiteral("Clients")));
    // A table that is not there has empty lists, without even its "id".
    for (const QString &list : {m->GetListDBFields(QStringLiteral("None")),
                                m->GetListDBFieldsEx(QStringLiteral("None")),
                                m->GetListDBFieldsEx2(QStringLiteral("None")),
                                m->GetListDBForeignKeys(QStringLiteral("None"))})
        QCOMPARE(list, QString());
    // A second section that differs in letter case only gets no grid of its own.
    QCOMPARE(m->CreateNewTableGrid(QStringLiteral("CLIENTS"), false), nullptr);
}

CORVINA_TEST(tst_TableEditor)
#include "tst_tableEditor.moc"

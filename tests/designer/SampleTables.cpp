/*
 * Builds the sample's tables by handing enterModel one list of tables in the order they are typed.
 * For each table, enterModel adds it through the new-table button and ticks the dictionary box
 * where asked. enterRows then types every row, chooses its type, answers the type's dialog and
 * checks that the grid shows the row exactly as listed. The first failing table stops the rest.
 */
#include "SampleProject.h"
#include "TableInput.h"

using designer::Lang;

// The sample's tables as they are typed into the table editor: two dictionaries, the contacts
// with every plain type, a counter, a link that may be empty, one that must not and a
// calculated name, and two levels of detail tables that go with their parent record.
void buildSampleTables(TfrmMain &main, TestHost &host)
{
    // A link row carries no typed name; both its name and its type text come from TableCells, so
    // the row compares equal to what the grid shows. enterRows recognises the type, picks the
    // parent in the link dialog's table list and sets the cascade box from it. notNull stays false
    // unless asked.
    const auto link = [](const char *parent, bool cascade, bool notNull = false) {
        const QString table = QString::fromLatin1(parent);
        return EditorRow{TableCells::linkName(table), TableCells::linkType(table, cascade), notNull};
    };
    // enterRows reads the expression back out of this type text and types it into the
    // calculated-field dialog.
    const auto calculated = [](const char *name, const char *expression) {
        return EditorRow{QString::fromLatin1(name),
                         TableCells::calculatedType(QString::fromLatin1(expression))};
    };
    // Each parent is entered before the tables that link to it, because the link dialog looks up
    // the parent in its table list by exact name. The counter's "1" is typed into the counter
    // dialog as its begin value.
    enterModel(main, host,
               {{QStringLiteral("cities"), true,
                 {{QStringLiteral("name"), Lang.type_TEXT, true},
                  {QStringLiteral("country"), Lang.type_TEXT}}},
                {QStringLiteral("categories"), true, {{QStringLiteral("title"), Lang.type_TEXT, true}}},
                {QStringLiteral("contacts"), false,
                 {{TableCells::counterName(), TableCells::counterType(QStringLiteral("1"))},
                  {QStringLiteral("last_name"), Lang.type_TEXT, true},
                  {QStringLiteral("first_name"), Lang.type_TEXT},
                  {QStringLiteral("phone"), Lang.type_TEXT},
                  {QStringLiteral("children"), Lang.type_NUMBER},
                  {QStringLiteral("weight"), Lang.type_REAL},
                  {QStringLiteral("active"), Lang.type_BOOLEAN},
                  {QStringLiteral("last_call"), Lang.type_DATE_TIME},
                  {QStringLiteral("birthday"), Lang.type_DATE},
                  {QStringLiteral("call_time"), Lang.type_TIME},
                  {QStringLiteral("photo"), Lang.type_IMAGE},
                  {QStringLiteral("cv"), Lang.type_FILE},
                  link("cities", false),
                  link("categories", false, true),
                  calculated("full_name", "last_name || ' ' || first_name")}},
                {QStringLiteral("calls"), false,
                 {link("contacts", true),
                  {QStringLiteral("subject"), Lang.type_TEXT, true},
                  {QStringLiteral("minutes"), Lang.type_NUMBER, true},
                  {QStringLiteral("cost"), Lang.type_REAL, true},
                  {QStringLiteral("answered"), Lang.type_BOOLEAN, true},
                  {QStringLiteral("started"), Lang.type_DATE_TIME, true},
                  {QStringLiteral("call_date"), Lang.type_DATE, true},
                  {QStringLiteral("call_time"), Lang.type_TIME, true},
                  calculated("is_long", "minutes >= 60")}},
                {QStringLiteral("attachments"), false,
                 {link("calls", true),
                  {QStringLiteral("scan"), Lang.type_IMAGE, true},
                  {QStringLiteral("recording"), Lang.type_FILE, true}}}});
}

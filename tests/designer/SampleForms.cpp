/*
 * Builds the sample contacts project in the designer by driving its windows the way a user would:
 * tab clicks, palette placement, inspector rows and the modal property editors. The tables
 * `sampleForms`, `gridQueries` and `actions` describe the whole project as data. `FormBuilder`
 * reads them in three passes: it first creates every form, then places each form's controls, then
 * sets up grid queries and button actions on whichever form holds the named grid or button. Every
 * step reads its result back with QCOMPARE or QVERIFY, and the build stops at the first failed
 * check. At the end, no new host message may have appeared.
 */
#include "SampleProject.h"

#include "InspectorInput.h"
#include "QueryEditorInput.h"

#include "designer/app/IDE.h"
#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/editors/frm_Anchors.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Inspector rows in the order they are set, after the name (a caption typed later is not the one
// that follows the name) and before the bounds.
using Rows = QList<std::pair<const char *, QString>>;

// One control of a form: its palette button ("page" for a page of a page control, taken from
// those the page control has or added with its menu), its container (none: the form), its
// bounds, its anchors code (left, top, right, bottom; "2" anchored) and the rows set in the
// inspector. The controls of a container come in their tab order, so that each takes its place
// in it as it is placed.
struct Control {
    // The palette button that places the control, or "page". For "page", `place` hands the entry
    // to `addPage` and never uses the palette or the bounds.
    const char *palette;
    // Typed into the Name row right after placing. Containers, grid queries and actions find the
    // control by this name.
    QString name;
    // Empty means the form itself. Otherwise it names a control listed earlier, because `place`
    // looks the parent up among the controls that already exist.
    QString parent;
    // Set through the Left/Top/Width/Height rows after the other rows, then compared exactly with
    // the placed widget's geometry.
    QRect bounds;
    // Four characters for Left, Top, Right, Bottom. It is nullptr for pages, which return from
    // `place` before `setAnchors`.
    const char *anchors;
    Rows rows = {};
};

// The name becomes the form's tab text, which `showForm` searches for. The rows are set after a
// click on an empty spot of the form.
struct Form {
    const char *name;
    Rows rows;
    QList<Control> controls;
};

// The result of a query: the table it starts from, its "table.field" keys and their titles
// (comma lists) and the sort field.
struct Result {
    // Empty defaults make `listOf` return empty lists, so a Result left unset adds no fields.
    const char *table = "";
    const char *fields = "";
    const char *titles = "";
    const char *sort = "";
};

// A button's action as its editor sets it up: the action as the editor lists it, then what its
// page asks for.
struct Action {
    // An action is set up only on a form where a control with this name exists.
    const char *button;
    // Chooses the branch in `driveAction`. Any other text is only chosen in the action list, with
    // nothing more filled in.
    const char *action;
    const char *controls = ""; // Search, Save Record: the controls in the order they are added
    Result result = {};        // Search
    const char *table = "";    // Save Record
    const char *grid = "";     // Search, Show Record, Delete Record, SQL query, Open in Excel
    const char *form = "";     // New Record, Show Record, Show Form
    const char *sql = "";      // SQL query, Report
    const char *titles = "";   // SQL query
    const char *report = "";   // Report
    const char *openIn = "";   // Report
};

// A grid's own query, run when its form opens when `autoExecute`.
struct GridQuery {
    // Looked up on every form; the query is set up only where this grid exists.
    const char *grid;
    Result result;
    // The auto-execute box is clicked only when its state differs from this value.
    bool autoExecute;
};

// Anchors codes; left and top is the default.
constexpr const char *leftTop = "2211";
constexpr const char *leftTopRight = "2221";
// For example, "2222" turns into "[Left,Top,Right,Bottom]" through `anchorsText`.
constexpr const char *allSides = "2222";
constexpr const char *leftBottom = "2112";
// "1221" leaves Left and Bottom unchecked, so the anchors row reads "[Top,Right]".
constexpr const char *topRight = "1221";

// TableName comes first, then FieldName, then the extra rows in their given order. For example,
// bound("calls", "minutes", {{"DefaultValue", "0"}}) gives three rows.
Rows bound(const char *table, const char *field, Rows more = {})
{
    Rows rows{{"TableName", QString::fromLatin1(table)}, {"FieldName", QString::fromLatin1(field)}};
    return rows + more;
}

// Caption and Icon rows, set in that order.
Rows button(const QString &caption, const QString &icon)
{
    return {{"Caption", caption}, {"Icon", icon}};
}

Rows caption(const QString &text) { return {{"Caption", text}}; }

// A dictionary's grid with its New, Show and Delete buttons on the lists page.
QList<Control> dictionary(const QString &noun, const QString &plural, int x)
{
    // Five controls on the tsLists page. With x = 8 and x = 440, two dictionaries sit side by
    // side. The buttons start at x, x + 118 and x + 236, so each 110-wide button has an 8-pixel
    // gap. The names are built from the noun, giving btnNewCity for example, which the actions
    // list refers to.
    return {
        {"tbLabel", "lbl" + plural, "tsLists", {x, 8, 200, 13}, leftTop, caption(plural + ':')},
        {"tbStringGrid", "grd" + plural, "tsLists", {x, 24, 420, 330}, "2212"},
        {"tbButton", "btnNew" + noun, "tsLists", {x, 362, 110, 30}, leftBottom,
         button("New", "New")},
        {"tbButton", "btnShow" + noun, "tsLists", {x + 118, 362, 110, 30}, leftBottom,
         button("Show", "Edit")},
        {"tbButton", "btnDelete" + noun, "tsLists", {x + 236, 362, 110, 30}, leftBottom,
         button("Delete", "Delete")},
    };
}

QList<Control> iconButtons()
{
    // Twelve names, each used as both a caption and an icon.
    static const char *const icons[] = {"New",    "Edit",   "Delete", "OK",
                                        "Cancel", "Search", "Printer", "Report",
                                        "Save",   "Exit",   "Excel",  "Database"};
    QList<Control> buttons;
    // Four buttons per row, 120 apart across and 40 down. For example, i = 5 is placed at (128,
    // 48) and named after "Cancel".
    for (int i = 0; i < 12; ++i)
        buttons.append({"tbButton", "btnIcon" + QString::fromLatin1(icons[i]), "tsIcons",
                        {8 + (i % 4) * 120, 8 + (i / 4) * 40, 110, 30}, leftTop,
                        button(icons[i], icons[i])});
    return buttons;
}

QList<Form> sampleForms()
{
    // The search panel comes before its children, and the page control and its four pages come
    // before the controls that go on those pages, so every parent exists when its child is placed.
    QList<Control> main{
        {"tbPanel", "pnlSearch", {}, {8, 8, 884, 112}, leftTopRight},
        {"tbLabel", "lblName", "pnlSearch", {12, 10, 60, 13}, leftTop, caption("Last name:")},
        {"tbEdit", "edName", "pnlSearch", {12, 28, 180, 21}, leftTop,
         bound("contacts", "last_name", {{"Filter", "%s%"}})},
        {"tbLabel", "lblCity", "pnlSearch", {204, 10, 30, 13}, leftTop, caption("City:")},
        {"tbComboBox", "cbCity", "pnlSearch", {204, 28, 160, 21}, leftTop,
         bound("cities", "name", {{"Sort", "True"}})},
        {"tbCheckBox", "chkActive", "pnlSearch", {380, 30, 90, 17}, leftTop,
         bound("contacts", "active",
               {{"Caption", "Active"}, {"AllowGrayed", "True"}, {"DefaultState", "Grayed"}})},
        {"tbLabel", "lblBirthday", "pnlSearch", {484, 10, 60, 13}, leftTop, caption("Born on:")},
        {"tbDateTimePicker", "dtpBirthday", "pnlSearch", {484, 28, 130, 21}, leftTop,
         bound("contacts", "birthday")},
        {"tbButton", "btnSearch", "pnlSearch", {12, 64, 110, 30}, leftTop,
         button("Search", "Search")},
        {"tbButton", "btnNewContact", "pnlSearch", {130, 64, 110, 30}, leftTop,
         button("New", "New")},
        {"tbButton", "btnShowContact", "pnlSearch", {248, 64, 110, 30}, leftTop,
         button("Show", "Edit")},
        {"tbButton", "btnDeleteContact", "pnlSearch", {366, 64, 110, 30}, leftTop,
         button("Delete", "Delete")},
        {"tbButton", "btnNotes", "pnlSearch", {484, 64, 110, 30}, leftTop,
         button("Notes", "Report")},
        {"tbButton", "btnExport", "pnlSearch", {602, 64, 110, 30}, leftTop,
         button("Export", "Excel")},
        {"tbImage", "imgLogo", "pnlSearch", {776, 20, 96, 72}, topRight,
         {{"Picture", "logo.png"}, {"Proportional", "True"}}},
        {"tbPageControl", "pcMain", {}, {8, 128, 884, 464}, allSides},
        {"page", "tsContacts", "pcMain", {}, nullptr, caption("Contacts")},
        {"page", "tsLists", "pcMain", {}, nullptr, caption("Cities and categories")},
        {"page", "tsCalls", "pcMain", {}, nullptr, caption("Calls")},
        {"page", "tsIcons", "pcMain", {}, nullptr, caption("Buttons")},
        {"tbStringGrid", "grdContacts", "tsContacts", {8, 8, 860, 400}, allSides},
        {"tbCalendar", "calDay", "tsCalls", {8, 8, 240, 180}, leftTop, bound("calls", "call_date")},
        {"tbButton", "btnCalls", "tsCalls", {8, 196, 120, 30}, leftTop,
         button("Calls that day", "Search")},
        {"tbStringGrid", "grdCalls", "tsCalls", {256, 8, 612, 400}, allSides},
        {"tbLabel", "lblCallSubject", "tsCalls", {8, 236, 100, 13}, leftTop,
         caption("Subject holds:")},
        {"tbEdit", "edCallSubject", "tsCalls", {8, 252, 240, 21}, leftTop},
        {"tbButton", "btnFindCalls", "tsCalls", {8, 280, 110, 30}, leftTop,
         button("Find calls", "Database")},
    };
    // Appended after tsLists and tsIcons have been listed, so those pages already exist when the
    // dictionary and icon buttons are placed there.
    main += dictionary("City", "Cities", 8) + dictionary("Category", "Categories", 440)
            + iconButtons();

    // Listed in tab order, not screen order. ecRecordCount, for example, is placed near the end
    // even though it sits under lblRecordCount.
    const QList<Control> contact{
        {"tbLabel", "lblLastName", {}, {8, 8, 80, 13}, leftTop, caption("Last name:")},
        {"tbEdit", "edLastName", {}, {8, 24, 180, 21}, leftTop, bound("contacts", "last_name")},
        {"tbLabel", "lblFirstName", {}, {196, 8, 80, 13}, leftTop, caption("First name:")},
        {"tbEdit", "edFirstName", {}, {196, 24, 180, 21}, leftTop,
         bound("contacts", "first_name")},
        {"tbLabel", "lblPhone", {}, {384, 8, 60, 13}, leftTop, caption("Phone:")},
        {"tbEdit", "edPhone", {}, {384, 24, 140, 21}, leftTop, bound("contacts", "phone")},
        {"tbLabel", "lblContactCity", {}, {8, 56, 40, 13}, leftTop, caption("City:")},
        // The list shows a template of the city's fields.
        {"tbComboBox", "cbContactCity", {}, {8, 72, 180, 21}, leftTop,
         bound("cities", "{name} - {country}", {{"Sort", "True"}})},
        {"tbLabel", "lblContactCategory", {}, {196, 56, 60, 13}, leftTop, caption("Category:")},
        {"tbComboBox", "cbContactCategory", {}, {196, 72, 180, 21}, leftTop,
         bound("categories", "title", {{"DefaultIndex", "1"}})},
        {"tbCheckBox", "chkContactActive", {}, {384, 74, 90, 17}, leftTop,
         bound("contacts", "active", {{"Caption", "Active"}, {"DefaultState", "True"}})},
        {"tbLabel", "lblRecordCount", {}, {196, 104, 60, 13}, leftTop, caption("Number:")},
        {"tbLabel", "lblContactBirthday", {}, {8, 104, 60, 13}, leftTop, caption("Born on:")},
        {"tbDateTimePicker", "dtpContactBirthday", {}, {8, 120, 130, 21}, leftTop,
         bound("contacts", "birthday")},
        {"tbButton", "btnSaveContact", {}, {412, 116, 110, 30}, topRight, button("Save", "Save")},
        {"tbStringGrid", "grdContactCalls", {}, {8, 156, 514, 200}, allSides},
        {"tbButton", "btnNewCall", {}, {8, 364, 110, 30}, leftBottom, button("New call", "New")},
        {"tbButton", "btnShowCall", {}, {126, 364, 110, 30}, leftBottom,
         button("Show call", "Edit")},
        {"tbButton", "btnDeleteCall", {}, {244, 364, 110, 30}, leftBottom,
         button("Delete call", "Delete")},
        {"tbButton", "btnCloseContact", {}, {412, 364, 110, 30}, "1122",
         button("Close", "Exit")},
        {"tbEditCount", "ecRecordCount", {}, {196, 120, 80, 21}, leftTop,
         {{"TableName", "contacts"}, {"ReadOnly", "True"}}},
        {"tbLabel", "lblContactPhoto", {}, {540, 8, 60, 13}, leftTop, caption("Photo:")},
        {"tbDBImage", "imgContactPhoto", {}, {540, 24, 168, 126}, leftTop,
         bound("contacts", "photo", {{"Proportional", "True"}})},
        {"tbLabel", "lblContactCv", {}, {540, 156, 60, 13}, leftTop, caption("CV:")},
        {"tbButton", "btnAllAnswered", {}, {8, 404, 208, 30}, leftBottom,
         button("Mark every call answered", "OK")},
        {"tbButton", "btnContactsReport", {}, {224, 404, 146, 30}, leftBottom,
         button("Contacts report", "Report")},
        {"tbDbFile", "fdContactCv", {}, {540, 172, 168, 21}, leftTop, bound("contacts", "cv")},
        {"tbButton", "btnContactsPdf", {}, {378, 404, 144, 30}, leftBottom,
         button("Contacts as PDF", "Report")},
    };

    // dtpCallDate comes before dtpCallTime, whose Calendar row names it.
    const QList<Control> call{
        {"tbLabel", "lblSubject", {}, {8, 8, 60, 13}, leftTop, caption("Subject:")},
        {"tbEdit", "edSubject", {}, {8, 24, 300, 21}, leftTop, bound("calls", "subject")},
        {"tbLabel", "lblMinutes", {}, {8, 56, 60, 13}, leftTop, caption("Minutes:")},
        {"tbEdit", "edMinutes", {}, {8, 72, 80, 21}, leftTop,
         bound("calls", "minutes", {{"DefaultValue", "0"}})},
        {"tbLabel", "lblCost", {}, {100, 56, 60, 13}, leftTop, caption("Cost:")},
        {"tbEdit", "edCost", {}, {100, 72, 80, 21}, leftTop,
         bound("calls", "cost", {{"DefaultValue", "0"}})},
        {"tbCheckBox", "chkAnswered", {}, {200, 74, 90, 17}, leftTop,
         bound("calls", "answered", caption("Answered"))},
        {"tbLabel", "lblStarted", {}, {8, 104, 60, 13}, leftTop, caption("Started:")},
        {"tbDateTimePicker", "dtpStarted", {}, {8, 120, 130, 21}, leftTop,
         bound("calls", "started", {{"DefaultChecked", "True"}})},
        {"tbLabel", "lblCallDate", {}, {146, 104, 60, 13}, leftTop, caption("Day:")},
        {"tbDateTimePicker", "dtpCallDate", {}, {146, 120, 130, 21}, leftTop,
         bound("calls", "call_date", {{"DefaultChecked", "True"}})},
        {"tbLabel", "lblCallTime", {}, {284, 104, 60, 13}, leftTop, caption("Time:")},
        {"tbDateTimePicker", "dtpCallTime", {}, {284, 120, 120, 21}, leftTop,
         bound("calls", "call_time",
               {{"Calendar", "dtpCallDate"}, {"DefaultChecked", "True"}, {"Kind", "Time"}})},
        {"tbButton", "btnSaveCall", {}, {8, 160, 110, 30}, leftTop, button("Save", "Save")},
        {"tbButton", "btnCloseCall", {}, {294, 160, 110, 30}, leftTop, button("Close", "Exit")},
    };

    // A one-label form with its close button, opened by btnNotes.
    const QList<Control> notes{
        {"tbLabel", "lblNotes", {}, {8, 8, 300, 13}, leftTop,
         caption("Contacts: a sample project of every control and action.")},
        {"tbButton", "btnCloseNotes", {}, {8, 40, 110, 30}, leftTop, button("Close", "Exit")},
    };

    // Edited through frmCity from the cities grid of the main form.
    const QList<Control> city{
        {"tbLabel", "lblCityName", {}, {8, 8, 60, 13}, leftTop, caption("City:")},
        {"tbEdit", "edCityName", {}, {8, 24, 200, 21}, leftTop, bound("cities", "name")},
        {"tbLabel", "lblCityCountry", {}, {216, 8, 60, 13}, leftTop, caption("Country:")},
        {"tbEdit", "edCityCountry", {}, {216, 24, 160, 21}, leftTop, bound("cities", "country")},
        {"tbButton", "btnSaveCity", {}, {8, 60, 110, 30}, leftTop, button("Save", "Save")},
        {"tbButton", "btnCloseCity", {}, {266, 60, 110, 30}, leftTop, button("Close", "Exit")},
    };

    // Edited through frmCategory from the categories grid of the main form.
    const QList<Control> category{
        {"tbLabel", "lblCategoryTitle", {}, {8, 8, 60, 13}, leftTop, caption("Category:")},
        {"tbEdit", "edCategoryTitle", {}, {8, 24, 240, 21}, leftTop,
         bound("categories", "title")},
        {"tbButton", "btnSaveCategory", {}, {8, 60, 110, 30}, leftTop, button("Save", "Save")},
        {"tbButton", "btnCloseCategory", {}, {138, 60, 110, 30}, leftTop,
         button("Close", "Exit")},
    };

    // Four form rows. For example, form("Call", 412, 240) gives Caption "Call", Sizeable "False",
    // Width "412" and Height "240".
    const auto form = [](const char *caption, int width, int height, bool sizeable = false) {
        return Rows{{"Caption", QString::fromLatin1(caption)},
                    {"Sizeable", sizeable ? QStringLiteral("True") : QStringLiteral("False")},
                    {"Width", QString::number(width)},
                    {"Height", QString::number(height)}};
    };
    // The first entry takes the name of the form that is already active. The others are made with
    // the new-form command, in this order.
    return {
        {"frmMain", form("Contacts", 900, 600, true), main},
        {"frmContact", form("Contact", 720, 444), contact},
        {"frmCall", form("Call", 412, 240), call},
        {"frmNotes", form("Notes", 400, 90), notes},
        {"frmCity", form("City", 384, 98), city},
        {"frmCategory", form("Category", 256, 98), category},
    };
}

// Unlike grdContacts' own query, this includes cities.name from a linked table.
const char *const contactsFields = "contacts.last_name,contacts.first_name,contacts.phone,"
                                   "cities.name,contacts.active,contacts.birthday";
const char *const contactsTitles = "Last name,First name,Phone,City,Active,Birthday";
// The columns of the grid's own query first, in its order, so that the widths the user gave them
// fit either.
const char *const callsFields = "calls.call_date,calls.call_time,calls.subject,calls.minutes,"
                                "calls.answered,contacts.last_name";
// Titles are matched to callsFields by position.
const char *const callsTitles = "Date,Time,Subject,Minutes,Answered,Contact";
// Shared by both report buttons; only their openIn differs.
const char *const contactsReportSql =
    "SELECT last_name, first_name, phone, children, weight FROM contacts "
    "ORDER BY last_name, first_name";

// A grid's own query offers its table and the tables that link to it, not those it links to:
// the contact's city and the call's contact come with the searches of the buttons.
const QList<GridQuery> gridQueries{
    {"grdContacts",
     {"contacts",
      "contacts.last_name,contacts.first_name,contacts.phone,contacts.active,contacts.birthday",
      "Last name,First name,Phone,Active,Birthday", "contacts.last_name"},
     true},
    {"grdCities", {"cities", "cities.name,cities.country", "City,Country", "cities.name"}, true},
    {"grdCategories", {"categories", "categories.title", "Category", "categories.title"}, true},
    {"grdCalls",
     {"calls", "calls.call_date,calls.call_time,calls.subject,calls.minutes,calls.answered",
      "Date,Time,Subject,Minutes,Answered", "calls.call_time"},
     true},
    {"grdContactCalls",
     {"calls", "calls.call_date,calls.call_time,calls.subject,calls.minutes,calls.answered",
      "Date,Time,Subject,Minutes,Answered", "calls.call_date"},
     false},
};

// Grouped by form. In the third pass, each form goes through the whole list and sets up only the
// buttons it holds, in list order.
const QList<Action> actions{
    {.button = "btnSearch", .action = "Search",
     .controls = "edName,cbCity,chkActive,dtpBirthday",
     .result = {"contacts", contactsFields, contactsTitles, "contacts.last_name"},
     .grid = "grdContacts"},
    {.button = "btnNewContact", .action = "New Record", .form = "frmContact"},
    {.button = "btnShowContact", .action = "Show Record", .grid = "grdContacts",
     .form = "frmContact"},
    {.button = "btnDeleteContact", .action = "Delete Record", .grid = "grdContacts"},
    {.button = "btnNotes", .action = "Show Form", .form = "frmNotes"},
    {.button = "btnExport", .action = "Open in Excel", .grid = "grdContacts"},
    {.button = "btnCalls", .action = "Search", .controls = "calDay",
     .result = {"calls", callsFields, callsTitles, "calls.call_time"}, .grid = "grdCalls"},
    {.button = "btnFindCalls", .action = "SQL query", .grid = "grdCalls",
     .sql = "SELECT calls.id, calls.call_date, calls.subject, calls.minutes FROM calls WHERE "
            "calls.subject LIKE \"%{edCallSubject}%\" ORDER BY calls.call_date",
     .titles = "No.,Day,Subject,Minutes"},
    {.button = "btnNewCity", .action = "New Record", .form = "frmCity"},
    {.button = "btnShowCity", .action = "Show Record", .grid = "grdCities", .form = "frmCity"},
    {.button = "btnDeleteCity", .action = "Delete Record", .grid = "grdCities"},
    {.button = "btnNewCategory", .action = "New Record", .form = "frmCategory"},
    {.button = "btnShowCategory", .action = "Show Record", .grid = "grdCategories",
     .form = "frmCategory"},
    {.button = "btnDeleteCategory", .action = "Delete Record", .grid = "grdCategories"},

    {.button = "btnSaveContact", .action = "Save Record",
     .controls = "ecRecordCount,edLastName,edFirstName,edPhone,cbContactCity,cbContactCategory,"
                 "chkContactActive,dtpContactBirthday,imgContactPhoto,fdContactCv",
     .table = "contacts"},
    {.button = "btnNewCall", .action = "New Record", .form = "frmCall"},
    {.button = "btnShowCall", .action = "Show Record", .grid = "grdContactCalls",
     .form = "frmCall"},
    {.button = "btnDeleteCall", .action = "Delete Record", .grid = "grdContactCalls"},
    {.button = "btnCloseContact", .action = "Close Form"},
    {.button = "btnAllAnswered", .action = "SQL query",
     .sql = "UPDATE calls SET answered = 1 WHERE id_contacts = $id"},
    {.button = "btnContactsReport", .action = "Report", .sql = contactsReportSql,
     .report = "contacts.fr3", .openIn = "Preview"},
    {.button = "btnContactsPdf", .action = "Report", .sql = contactsReportSql,
     .report = "contacts.fr3", .openIn = "PDF"},

    {.button = "btnSaveCall", .action = "Save Record",
     .controls = "edSubject,edMinutes,edCost,chkAnswered,dtpStarted,dtpCallDate,dtpCallTime",
     .table = "calls"},
    {.button = "btnCloseCall", .action = "Close Form"},
    {.button = "btnCloseNotes", .action = "Close Form"},
    {.button = "btnSaveCity", .action = "Save Record", .controls = "edCityName,edCityCountry",
     .table = "cities"},
    {.button = "btnCloseCity", .action = "Close Form"},
    {.button = "btnSaveCategory", .action = "Save Record", .controls = "edCategoryTitle",
     .table = "categories"},
    {.button = "btnCloseCategory", .action = "Close Form"},
};

// SkipEmptyParts makes "" give an empty list and makes "a,,b" give two names.
QStringList listOf(const char *commaList)
{
    return QString::fromLatin1(commaList).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The anchors row's text for an anchors code.
QString anchorsText(const char *code)
{
    // The order matches the four code characters. Only '2' counts as anchored. For example, "2112"
    // gives "[Left,Bottom]".
    static const char *const sides[] = {"Left", "Top", "Right", "Bottom"};
    QStringList names;
    for (int i = 0; i < 4; ++i)
        if (code[i] == '2')
            names.append(QString::fromLatin1(sides[i]));
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Drives the designer's windows as a user builds the sample's forms.
class FormBuilder {
public:
    // `grid` holds the main window's inspector. `assets` is the folder that picture files are
    // chosen from.
    FormBuilder(TfrmMain &main, TestHost &host, const QString &assets)
        : m(main), host(host), assets(assets), grid(main.Inspector)
    {
    }

    void build()
    {
        const QList<Form> forms = sampleForms();
        // Only the messages that appear after this count make the final check fail.
        const qsizetype messagesBefore = host.messages.size();
        // The forms first, so that the buttons' actions can name every one of them.
        showPage(1);
        // With the first form's own rows shown, the active form is renamed to the first name.
        clickEmptyForm();
        setRow("Name", QString::fromLatin1(forms.first().name));
        for (const Form &form : forms.mid(1)) {
            // The name the new-form command asks for is given in advance.
            host.inputAnswers = {QString::fromLatin1(form.name)};
            m.tbNewForm->trigger();
            // The new form must become the active design panel, since each later form is checked
            // the same way.
            QCOMPARE(m.GetActiveDesignPanelForm()->objectName(), QString::fromLatin1(form.name));
        }
        for (const Form &form : forms) {
            showForm(form.name);
            clickEmptyForm();
            for (const auto &[row, value] : form.rows)
                setRow(row, value);
            for (const Control &control : form.controls) {
                place(control);
                // A failing QVERIFY inside `place` returns only from `place`, so this check ends
                // the build.
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // Runs after every form holds all of its controls, so the grids, controls and forms that
        // the editors list already exist.
        for (const Form &form : forms) {
            showForm(form.name);
            // `has` looks in the active form only, so each query runs on the single form that
            // holds its grid.
            for (const GridQuery &query : gridQueries)
                if (has(query.grid))
                    setUpGrid(query);
            for (const Action &action : actions)
                if (has(action.button))
                    setUpButton(action);
            if (QTest::currentTestFailed())
                return;
        }
        // No step was refused with a message.
        QVERIFY2(host.messages.size() == messagesBefore,
                 qPrintable(host.messageTexts().mid(messagesBefore).join(QLatin1Char('|'))));
    }

private:
    TAForm *form() const { return m.GetActiveDesignForm(); }
    // A null result from the name lookup counts as absent.
    bool has(const char *name) const { return control(QString::fromLatin1(name)) != nullptr; }
    QWidget *control(const QString &name) const
    {
        // Searches only the active design form's components.
        return form()->Components.FindAs<QWidget>(name);
    }

    // Compares the current index afterwards, so a click that lands on the wrong tab fails here.
    void showPage(int index)
    {
        QTabBar *bar = m.PageControl->tabBar();
        // The sample's many forms take more than one row of tabs.
        QTest::mouseClick(bar, Qt::LeftButton, {}, DrawnTabRect(*bar, index).center());
        QCOMPARE(m.PageControl->currentIndex(), index);
    }
    void showForm(const char *name)
    {
        // Starts at tab 1, so tab 0 is never taken as a form.
        for (int i = 1; i < m.PageControl->count(); ++i)
            if (m.PageControl->tabText(i) == QLatin1String(name))
                return showPage(i);
        // Reached only when no tab text equals the name.
        QFAIL(name);
    }
    // A click where the form has no control shows the form's own rows.
    void clickEmptyForm()
    {
        TPanelForm *panel = m.GetActiveDesignPanelForm();
        // Two pixels inside the bottom-right corner. This relies on no control covering that spot.
        // The compare then checks that the inspector shows the panel itself.
        QTest::mouseClick(panel, Qt::LeftButton, {},
                          QPoint(panel->width() - 2, panel->height() - 2));
        QCOMPARE(m.CurrentCtrlInspector.data(), panel);
    }

    // The value as a user gives it: typed into a plain row, chosen from a list, typed into a
    // list row that takes text when the list does not offer it.
    void setRow(const char *name, const QString &value)
    {
        const QString row = QString::fromLatin1(name);
        // A picture is given through the file dialog, not typed.
        if (row == QLatin1String("Picture"))
            return choosePicture(value);
        const int index = grid->FindRow(row);
        // A missing row fails with the row's name.
        QVERIFY2(index >= 0, name);
        const TInspectorRow shown = grid->Row(index);
        // Already showing the value: nothing is typed or picked, so read-only rows that already
        // match pass.
        if (shown.Value == value)
            return;
        // The cell's editor takes the keys of the active window: a popup or dialog of an
        // earlier step may have kept the activation.
        if (QApplication::activeWindow() != m.window())
            reactivate(grid);
        // Plain rows are typed. List rows are picked when the list offers the value, and are typed
        // only when the row is not read-only.
        if (shown.EditStyle == TEditStyle::esSimple) {
            typeInto(grid, row, value, Qt::Key_Return);
        } else if (!pick(row, value)) {
            QVERIFY2(!shown.ReadOnly, qPrintable(row + QLatin1Char('=') + value));
            typeInto(grid, row, value, Qt::Key_Return);
        }
        // The row is read back and compared with the value, so a value the grid rewrote or refused
        // fails here.
        QVERIFY2(grid->Value(row) == value,
                 qPrintable(row + QLatin1Char('=') + grid->Value(row) + QLatin1String(" not ")
                            + value));
    }
    // Returns false when no list opened or the value is not in it, and the caller then types the
    // value instead.
    bool pick(const QString &row, const QString &value)
    {
        QComboBox *combo = nullptr;
        // `openList` sets `combo` and returns the entries. indexOf gives -1 for a value that is
        // not there.
        const int index = int(openList(grid, row, &combo).indexOf(value));
        if (!combo)
            return false;
        if (index < 0) {
            // The popup is closed and the grid reactivated before returning, so the typing that
            // follows reaches the cell.
            combo->hidePopup();
            reactivate(grid);
            return false;
        }
        // Selects the entry in the popup's view, then Return accepts it as a key press would.
        combo->view()->setCurrentIndex(combo->model()->index(index, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        // Lets the choice reach the inspector before the grid is reactivated and read back.
        QCoreApplication::processEvents();
        reactivate(grid);
        return true;
    }
    void choosePicture(const QString &file)
    {
        // The answer is queued before the edit button opens the file dialog.
        host.fileAnswers = {QDir(assets).filePath(file)};
        pressEditButton(grid, QStringLiteral("Picture"));
        // Only the end is checked because a picture inside the project folder is stored relative
        // to it. For example, assets/logo.png reads back ending in logo.png.
        QVERIFY2(grid->Value(QStringLiteral("Picture")).endsWith(file), qPrintable(file));
    }
    void setAnchors(const char *code)
    {
        const QString text = anchorsText(code);
        // The default [Left,Top] already matches, so most controls open no dialog.
        if (grid->Value(QStringLiteral("Anchors")) == text)
            return;
        // Registered before the press that opens the dialog. It clicks only the boxes whose state
        // differs from the code, then Button1.
        whenModal<TfrmAnchors>([code](TfrmAnchors *d) {
            QCheckBox *const sides[] = {d->chbLeft, d->chbTop, d->chbRight, d->chbBottom};
            for (int i = 0; i < 4; ++i)
                if (sides[i]->isChecked() != (code[i] == '2'))
                    click(sides[i]);
            click(d->Button1);
        });
        pressEditButton(grid, QStringLiteral("Anchors"));
        reactivate(grid);
        QCOMPARE(grid->Value(QStringLiteral("Anchors")), text);
    }

    void place(const Control &c)
    {
        // The form's panel when there is no parent name; otherwise the named control on the active
        // form.
        QWidget *target = c.parent.isEmpty() ? m.GetActiveDesignPanelForm() : control(c.parent);
        QVERIFY2(target, qPrintable(c.name));
        if (QLatin1String(c.palette) == QLatin1String("page"))
            return addPage(static_cast<TdbPageControl *>(target), c);
        // The tab sheet is brought to the front before a control is placed onto it.
        if (auto *page = qobject_cast<TdbTabSheet *>(target))
            showTab(*page);
        // Placed at the top-left of the bounds. The parent check catches a drop that landed in
        // another container.
        QWidget *placed = FormPage::placeOn(m, target, c.palette, c.bounds.topLeft());
        QVERIFY2(placed && placed->parentWidget() == target, qPrintable(c.name));
        // Named first, because the rows that follow are set on the newly placed control.
        setRow("Name", c.name);
        // The bounds after the caption, which a label takes its size from.
        for (const auto &[row, value] : c.rows)
            setRow(row, value);
        // Left, Top, Width and Height are set in that order, then checked together against the
        // geometry.
        setRow("Left", QString::number(c.bounds.left()));
        setRow("Top", QString::number(c.bounds.top()));
        setRow("Width", QString::number(c.bounds.width()));
        setRow("Height", QString::number(c.bounds.height()));
        setAnchors(c.anchors);
        QCOMPARE(placed->geometry(), c.bounds);
    }
    // A press on the page's tab shows it.
    void showTab(TdbTabSheet &page)
    {
        // Returns early when the page already shows, so no click is needed.
        TdbPageControl *pages = PageControlOf(&page);
        if (pages->currentWidget() == &page)
            return;
        QTabBar *bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(&page)).center());
        QCOMPARE(pages->currentWidget(), &page);
    }
    // The pages a page control is placed with, then each further one from its menu.
    void addPage(TdbPageControl *pages, const Control &c)
    {
        // Skips pages that have already been renamed. A page whose name still starts with
        // "TabSheet" is taken next, so each "page" entry claims the next unnamed one.
        int index = 0;
        while (index < pages->count() && !pages->widget(index)->objectName().startsWith(
                                             QLatin1String("TabSheet")))
            ++index;
        // No unnamed page is left: a right-click inside the page control opens the menu, whose
        // new-page action must add exactly one page.
        if (index == pages->count()) {
            QTest::mouseClick(pages, Qt::RightButton, {}, QPoint(60, 60));
            DesignGrabHandle->PopupMenu->findChild<QAction *>(QStringLiteral("mniNewPage"))
                ->trigger();
            DesignGrabHandle->PopupMenu->hide();
            reactivate(grid);
            QCOMPARE(pages->count(), index + 1);
        }
        auto *page = static_cast<TdbTabSheet *>(pages->widget(index));
        showTab(*page);
        // A click near the page's corner selects the page itself in the inspector.
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(m.CurrentCtrlInspector.data(), page);
        setRow("Name", c.name);
        for (const auto &[row, value] : c.rows)
            setRow(row, value);
    }

    // A control chosen by its name in the Structure tree.
    void select(const char *name)
    {
        // The search is recursive and must find exactly one item. It scrolls first so the item's
        // rectangle is on screen before the click.
        QTreeWidget *tree = m.treeControls;
        const QList<QTreeWidgetItem *> found =
            tree->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(found.size() == 1, name);
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(found.first()).center());
        QVERIFY2(m.CurrentCtrlInspector
                     && m.CurrentCtrlInspector->objectName() == QLatin1String(name),
                 name);
    }

    // The result rows from the fields tree, titled, and the sort field.
    static void chooseResult(QComboBox *table, QTreeWidget *tree, TResultFieldList *rows,
                             QComboBox *sort, const Result &r)
    {
        // The table is chosen first. Each field is double-clicked in the tree and its title typed
        // into row i.
        choose(table, QString::fromLatin1(r.table));
        const QStringList titles = listOf(r.titles);
        const QStringList fields = listOf(r.fields);
        for (int i = 0; i < fields.size(); ++i) {
            // "contacts.last_name" splits into the tree's table "contacts" and its field
            // "last_name".
            const QStringList key = fields.at(i).split(QLatin1Char('.'));
            doubleClickField(tree, key.at(0), key.at(1));
            // `titles.value(i)` gives an empty title when there are fewer titles than fields.
            typeTitle(rows, i, titles.value(i));
        }
        // Compares the joined keys with the original comma list, so a wrong order or an extra
        // field fails here.
        QCOMPARE(rows->JoinedKeys(), QString::fromLatin1(r.fields));
        choose(sort, QString::fromLatin1(r.sort));
    }

    void setUpGrid(const GridQuery &q)
    {
        // The grid is selected through the Structure tree so the inspector shows its Settings row.
        select(q.grid);
        bool driven = false;
        whenModal<TfrmGridAutoQuery>([&](TfrmGridAutoQuery *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            chooseResult(d->cbGeneralTable, d->treeFields, d->vlstFields, d->cbSortSearch,
                         q.result);
            if (d->chbAutoExec->isChecked() != q.autoExecute)
                click(d->chbAutoExec);
            click(d->bOK);
            // `driven` is true only when the lambda ran and the dialog closed after OK, and the
            // check after the press tests it.
            driven = !d->isVisible();
        });
        // The press that opens the dialog the lambda drives.
        pressEditButton(grid, QStringLiteral("Settings"));
        reactivate(grid);
        QVERIFY2(driven, q.grid);
    }

    void setUpButton(const Action &a)
    {
        // Selected through the tree, like grids, so that the Action row belongs to this button.
        select(a.button);
        bool driven = false;
        whenModal<TfrmButtonAction>([&](TfrmButtonAction *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            driveAction(*d, a);
            // `VisibleOK` picks the OK button that clicks reach.
            click(d->VisibleOK());
            driven = !d->isVisible();
        });
        pressEditButton(grid, QStringLiteral("Action"));
        reactivate(grid);
        QVERIFY2(driven, a.button);
        // The editor shows the button again, with its action.
        QVERIFY2(grid->Value(QStringLiteral("Action"))
                     != QLatin1Char('[') + designer::Lang.bAction_no_action + QLatin1Char(']'),
                 a.button);
    }

    static void typeSql(QPlainTextEdit *memo, const char *sql)
    {
        // Focus first, so the keystrokes go into the memo as typed text.
        memo->setFocus();
        QTest::keyClicks(memo, QString::fromLatin1(sql));
    }
    static void addControls(QListWidget *available, const char *controls)
    {
        // Double-clicked one by one, in the order of the list.
        for (const QString &name : listOf(controls))
            doubleClickItem(available, name);
    }

    static void driveAction(TfrmButtonAction &d, const Action &a)
    {
        const QString action = QString::fromLatin1(a.action);
        // The action is chosen before its page is filled in.
        choose(d.cbButtonAction, action);
        const QString grid = QString::fromLatin1(a.grid);
        const QString form = QString::fromLatin1(a.form);
        // Search adds the controls, builds the result and chooses the target grid.
        if (action == QLatin1String("Search")) {
            addControls(d.lbControlSearch1, a.controls);
            chooseResult(d.cbGeneralTableSearch, d.treeFieldsSearch, d.vlstFieldsSearch,
                         d.cbSortSearch, a.result);
            choose(d.cbGridsSearch, grid);
        } else if (action == QLatin1String("New Record")) {
            choose(d.cbFormNewRecord, form);
        } else if (action == QLatin1String("Save Record")) {
            addControls(d.lbControlSaveRecord1, a.controls);
            choose(d.cbGeneralTableSaveRecord, QString::fromLatin1(a.table));
        } else if (action == QLatin1String("Show Record")) {
            choose(d.cbGridsShowRecord, grid);
            choose(d.cbFormShowRecord, form);
        } else if (action == QLatin1String("Delete Record")) {
            choose(d.cbGridsDelete, grid);
            // Every delete of the sample asks first.
            if (!d.chbConformDelete->isChecked())
                click(d.chbConformDelete);
        } else if (action == QLatin1String("SQL query")) {
            typeSql(d.mmSQL, a.sql);
            // Titles are typed only when given. btnAllAnswered has neither titles nor a grid.
            if (*a.titles) {
                d.edTitles->setFocus();
                QTest::keyClicks(d.edTitles, QString::fromLatin1(a.titles));
            }
            // With no grid named, the grid list is left untouched.
            if (!grid.isEmpty())
                choose(d.cbGridSQL, grid);
        } else if (action == QLatin1String("Report")) {
            typeSql(d.mmReportSQL, a.sql);
            // The template lies in the project's report folder.
            QVERIFY2(d.cbReportFile->findText(QString::fromLatin1(a.report)) >= 0,
                     qPrintable(ProjectInfo.ReportDir + QLatin1String(a.report)));
            choose(d.cbReportFile, QString::fromLatin1(a.report));
            // "Preview" or "PDF" decides where the report opens.
            choose(d.cbOpenIn, QString::fromLatin1(a.openIn));
        } else if (action == QLatin1String("Show Form")) {
            choose(d.cbShowForm, form);
        } else if (action == QLatin1String("Open in Excel")) {
            choose(d.cbGridsExcel, grid);
        }
    }

    // The designer's main window, whose inspector, tabs and Structure tree every step uses.
    TfrmMain &m;
    // Supplies queued answers to input and file prompts, and collects the messages counted in
    // `build`.
    TestHost &host;
    QString assets;
    // The main window's inspector, which all row reads and writes go through.
    TInspectorGrid *grid;
};

} // namespace

// The project has been saved, so that its report folder holds contacts.fr3 for the report
// buttons; a picture chosen inside the project folder is stored relative to it.
void buildSampleForms(TfrmMain &main, TestHost &host, const QString &assets)
{
    // A temporary builder runs the three passes on the given main window.
    FormBuilder(main, host, assets).build();
}

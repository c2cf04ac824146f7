/*
 * Builds the expression dialog from two sources: a tab of the project's tables and fields, and a
 * tab of a fixed catalogue of SQLite functions. The data tab is refilled through the Source
 * callbacks each time the dialog is shown; the function tab is filled once in the constructor. A
 * click or an arrow-key move on a function shows its help in mmInfo. A double click or Enter
 * inserts a table name, "table.field" or the function's template at the caret of mmExpression.
 * Each function node finds its catalogue entry through an address kept in the node's data, which
 * depends on the catalogue being built once and never freed.
 */
#include "designer/editors/frm_Paste.h"

#include "designer/base/uLang.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeWidget>

using designer::Lang;

namespace {

// Texts that several nodes of the catalogue show.
const QString sumHelp = QStringLiteral(
    "sum(X) and total(X) add up the values of X in the group that are not NULL. They differ when "
    "nothing is left to add: sum() then gives NULL, total() gives 0.0. total() always gives a "
    "floating-point number; sum() gives an integer when every value added is an integer, and "
    "stops with an \"integer overflow\" error when that integer does not fit into 64 bits, where "
    "total() simply goes on in floating point.");

// Shared by the four date and time nodes that take modifiers; the nodes for a bare time string
// carry help texts of their own.
const QString dateModifiersHelp = QStringLiteral(
    "All date and time functions take a time string as an argument. The time string is followed "
    "by zero or more modifiers. Each modifier changes the moment built so far, from left to "
    "right, so their order matters. A time string is a date such as YYYY-MM-DD, optionally "
    "followed by HH:MM, HH:MM:SS or HH:MM:SS.SSS, a time of day alone, the word 'now' for the "
    "current moment in UTC, or a number (a Julian day number, or seconds when the unixepoch "
    "modifier follows).\n"
    "\n"
    "Modifiers:\n"
    "NNN days\n"
    "NNN hours\n"
    "NNN minutes\n"
    "NNN.NNNN seconds\n"
    "NNN months\n"
    "NNN years\n"
    "start of month\n"
    "start of year\n"
    "start of day\n"
    "weekday N\n"
    "unixepoch\n"
    "localtime\n"
    "utc\n"
    "\n"
    "The first six add the given amount (it may be negative, as in '-7 days') to the moment. The "
    "\"start of\" modifiers go back to the first moment of the current month, year or day. "
    "\"weekday N\" moves forward, if needed, to the next day whose weekday number is N (0 is "
    "Sunday, 1 Monday, and so on). \"unixepoch\" reads a preceding number as seconds since "
    "1970-01-01. \"localtime\" takes the moment as UTC and turns it into the local time of the "
    "computer; \"utc\" does the opposite.\n"
    "\n"
    "Examples\n"
    "\n"
    "Today's date:\n"
    "SELECT date('now');\n"
    "\n"
    "The last day of this month:\n"
    "SELECT date('now', 'start of month', '+1 month', '-1 day');\n"
    "\n"
    "A date one week before a given one:\n"
    "SELECT date('2024-03-05', '-7 days');\n"
    "\n"
    "The moment of a Unix time stamp:\n"
    "SELECT datetime(1700000000, 'unixepoch');\n"
    "\n"
    "The same moment in local time:\n"
    "SELECT datetime(1700000000, 'unixepoch', 'localtime');\n"
    "\n"
    "The current Unix time stamp:\n"
    "SELECT strftime('%s', 'now');\n"
    "\n"
    "The number of days from a date until today:\n"
    "SELECT julianday('now') - julianday('2000-01-01');\n"
    "\n"
    "The first Monday of June this year:\n"
    "SELECT date('now', 'start of year', '+5 months', 'weekday 1');\n"
    "\n"
    "The local time right now:\n"
    "SELECT time('now', 'localtime');");

// One help text serves both forms of round(), as the texts below do for ltrim, rtrim, substr and
// trim: the two nodes of each pair differ only in caption and template.
const QString roundHelp = QStringLiteral(
    "round(X,Y) gives X as a floating-point number rounded to Y digits after the decimal point. "
    "Without Y, or when Y is negative, X is rounded to a whole number (still given as a real).");

const QString ltrimHelp = QStringLiteral(
    "ltrim(X,Y) gives X with every character that occurs in Y taken off its left-hand end. "
    "Without Y the characters taken off are spaces.");

const QString rtrimHelp = QStringLiteral(
    "rtrim(X,Y) gives X with every character that occurs in Y taken off its right-hand end. "
    "Without Y the characters taken off are spaces.");

const QString substrHelp = QStringLiteral(
    "substr(X,Y,Z) gives the part of X that begins with its Y-th character and is Z characters "
    "long; substr(X,Y) runs from the Y-th character to the end of X. The first character is "
    "number 1. A negative Y counts from the right-hand end of X, and a negative Z takes the "
    "characters before position Y instead of after it. For a BLOB the positions count bytes.");

const QString trimHelp = QStringLiteral(
    "trim(X,Y) gives X with every character that occurs in Y taken off both of its ends. "
    "Without Y the characters taken off are spaces.");

// Returns the catalogue by value; SqlFunctionCatalogue calls it once and keeps the result, so the
// entries' addresses stay fixed for the rest of the program.
QList<TSqlFunctionGroup> buildCatalogue()
{
    // Turns a Latin-1 caption and template into an entry: Text is the node's caption, Template
    // what a double click inserts. For example, "round(,)" leaves one comma, so the user fills in
    // both arguments around it.
    const auto f = [](const char *text, const char *templ, const QString &help) {
        return TSqlFunction{QString::fromLatin1(text), QString::fromLatin1(templ), help};
    };
    // Help literals are read as UTF-8, while captions and templates are read as Latin-1.
    const auto h = [](const char *help) { return QString::fromUtf8(help); };
    // max() and min() with several arguments differ in one word only.
    const auto extremeOfArguments = [](const char *name, const char *which) {
        // For example, extremeOfArguments("max", "greatest") puts "max" in both places that hold
        // %1 and "greatest" in the place that holds %2.
        return QStringLiteral("With two or more arguments %1() gives the argument of %2 value, or "
                              "NULL as soon as one argument is NULL. Texts are compared with the "
                              "collation of the first argument that names one, else BINARY. With "
                              "a single argument %1() is the aggregate function.")
            .arg(QLatin1String(name), QLatin1String(which));
    };
    // Six groups in a fixed order: Aggregate, Date and Time, Mathematical, Text, Other, Database.
    // FillFunctionTree shows the groups, and the entries within each group, in the order written
    // here.
    return {
        {QStringLiteral("Aggregate"),
         {f("avg(X): integer", "avg()",
            h("avg(X) gives the mean of the values of X in the group that are not NULL. A text or "
              "BLOB that does not look like a number counts as 0. The result is always a "
              "floating-point number, or NULL when the group holds no value that is not NULL.")),
          f("count(X): integer", "count()",
            h("count(X) gives how many rows of the group hold a value of X that is not NULL.")),
          f("count(*): integer", "count(*)",
            h("The count(*) function (with no arguments) returns the total number of rows in the "
              "group.")),
          f("group_concat(X): text", "group_concat()",
            h("group_concat(X) joins the values of X in the group that are not NULL into one "
              "text, with a comma between each two of them. The order in which the values are "
              "joined is not defined.")),
          f("group_concat(X,Y): text", "group_concat(,)",
            h("group_concat(X,Y) joins the values of X in the group that are not NULL into one "
              "text and puts the text Y between each two of them. The order in which the values "
              "are joined is not defined.")),
          f("max(X): integer", "max()",
            h("With one argument max(X) is an aggregate: it gives the greatest value of X in the "
              "group, comparing as ORDER BY would. NULL values are passed over; the result is "
              "NULL only when the group holds no other value.")),
          f("min(X): integer", "min()",
            h("With one argument min(X) is an aggregate: it gives the smallest value of X in the "
              "group that is not NULL, comparing as ORDER BY would; NULL only when the group "
              "holds no other value.")),
          f("sum(X): integer", "sum()", sumHelp),
          f("total(X): integer", "total()", sumHelp)}},
        {QStringLiteral("Date and Time"),
         {f("date(timestring, modifier, modifier, ...)", "date('now', 'localtime')",
            dateModifiersHelp),
          f("time(timestring, modifier, modifier, ...)", "time('now', 'localtime')",
            dateModifiersHelp),
          f("datetime(timestring, modifier, modifier, ...)", "datetime('now', 'localtime')",
            dateModifiersHelp),
          f("julianday(timestring, modifier, modifier, ...)", "julianday()", dateModifiersHelp),
          f("date(timestring)", "date()",
            h("The date() function returns the date in this format: YYYY-MM-DD.")),
          f("time(timestring)", "time()",
            h("time() gives the time of day of its argument as HH:MM:SS.")),
          f("datetime(timestring)", "datetime()",
            h("datetime() gives date and time together as YYYY-MM-DD HH:MM:SS.")),
          f("julianday(timestring)", "julianday()",
            h("julianday() gives the Julian day number of its argument: the days, with their "
              "fraction, that have passed since noon in Greenwich on November 24, 4714 B.C. "
              "(counted in the proleptic Gregorian calendar).")),
          f("strftime(format, timestring, modifier, modifier, ...)",
            "strftime('%Y-%m-%d %H:%M:%S', 'now')",
            h("strftime() writes the moment given by the time string and its modifiers in the "
              "form its first argument describes. The format text is copied as it stands, except "
              "for these codes:\n"
              "%d  day of the month, 01-31\n"
              "%f  seconds with fraction, SS.SSS\n"
              "%H  hour, 00-24\n"
              "%j  day of the year, 001-366\n"
              "%J  Julian day number\n"
              "%m  month, 01-12\n"
              "%M  minute, 00-59\n"
              "%s  seconds since 1970-01-01\n"
              "%S  seconds, 00-59\n"
              "%w  day of the week, 0-6 (0 is Sunday)\n"
              "%W  week of the year, 00-53\n"
              "%Y  year, 0000-9999\n"
              "%%  a percent sign\n"
              "date(), time(), datetime() and julianday() each give what strftime() gives with "
              "one fixed format."))}},
        {QStringLiteral("Mathematical"),
         {f("abs(x: Real): real", "abs()",
            h("abs(X) gives the absolute value of the number X. NULL gives NULL, and a text or "
              "BLOB that cannot be read as a number gives 0.0. The one integer without a "
              "positive counterpart, -9223372036854775808, stops the statement with an integer "
              "overflow error.")),
          f("round(X): real", "round()", roundHelp),
          f("round(X,Y): real", "round(,)", roundHelp),
          f("max(X,Y,...): argument", "max(,)",
            extremeOfArguments("max", "greatest")),
          f("min(X,Y,...): argument", "min(,)",
            extremeOfArguments("min", "smallest"))}},
        {QStringLiteral("Text"),
         {f("char(X1,X2,...,XN): text", "char(,)",
            h("char(X1,X2,...,XN) builds a text of as many characters as it has arguments: the "
              "characters whose Unicode code points are the integers X1 to XN, in that order.")),
          f("instr(X,Y): integer", "instr(,)",
            h("instr(X,Y) looks for the first place where Y occurs inside X and gives its "
              "position, the first character being 1, or 0 when Y does not occur in X. For "
              "BLOBs the position counts bytes. A NULL argument gives NULL.")),
          f("length(X): integer", "length()",
            h("length(X) gives the number of characters of a text X (up to its first NUL "
              "character) or the number of bytes of a BLOB. A number is measured as the text "
              "that shows it; NULL gives NULL.")),
          f("lower(X): text", "lower()",
            h("lower(X) gives X with its ASCII capital letters made small. Letters outside ASCII "
              "stay as they are unless an extension such as ICU provides case rules for them.")),
          f("ltrim(X)", "ltrim()", ltrimHelp),
          f("ltrim(X,Y)", "ltrim(,)", ltrimHelp),
          f("printf(FORMAT,...)", "printf()",
            h("printf(FORMAT,...) formats its other arguments the way the C library's printf() "
              "does: the format text is copied with each code such as %d, %f, %s or %x replaced "
              "by the next argument, written as the code asks. SQLite adds codes of its own, "
              "%q and %Q among them, which quote a text for SQL. A NULL format gives NULL.")),
          f("replace(X,Y,Z): text", "replace(,,)",
            h("replace(X,Y,Z) gives X with each occurrence of Y replaced by Z. Y is matched "
              "exactly (binary comparison); when Y is empty, X comes back unchanged.")),
          f("rtrim(X): text", "rtrim()", rtrimHelp),
          f("rtrim(X,Y): text", "rtrim(,)", rtrimHelp),
          f("substr(X,Y,Z): text", "substr(,,)", substrHelp),
          f("substr(X,Y): text", "substr(,)", substrHelp),
          f("trim(X): text", "trim()", trimHelp),
          f("trim(X,Y): text", "trim(,)", trimHelp),
          f("unicode(X): integer", "unicode()",
            h("unicode(X) gives the Unicode code point of the first character of the text X. "
              "What it gives for a value that is not a text is not defined.")),
          f("upper(X): text", "upper()",
            h("upper(X) gives X with its ASCII small letters made capital. Letters outside ASCII "
              "stay as they are unless an extension such as ICU provides case rules for "
              "them."))}},
        {QStringLiteral("Other"),
         {f("coalesce(X,Y,...):argument", "coalesce(,)",
            h("coalesce() gives its first argument that is not NULL, or NULL when every argument "
              "is NULL. It takes two arguments or more.")),
          f("ifnull(X,Y):argument", "ifnull(,)",
            h("ifnull(X,Y) gives X unless X is NULL, and Y then: coalesce() with exactly two "
              "arguments.")),
          f("nullif(X,Y):argument", "nullif(,)",
            h("nullif(X,Y) gives NULL when X and Y are equal and X when they differ. Texts are "
              "compared with the collation of X or Y, whichever names one, else BINARY.")),
          f("random(): integer", "random()",
            h("random() gives a pseudo-random integer from -9223372036854775808 to "
              "9223372036854775807."))}},
        {QStringLiteral("Database"),
         {f("changes(): Integer", "changes()",
            h("changes() gives the number of rows that the last completed INSERT, UPDATE or "
              "DELETE statement of this database connection added, changed or removed. Rows "
              "touched by triggers and foreign-key actions are not counted.")),
          f("last_insert_rowid(): integer", "last_insert_rowid()",
            h("last_insert_rowid() gives the ROWID of the row that this database connection "
              "inserted last. A table's INTEGER PRIMARY KEY column, such as id, is its ROWID.")),
          f("typeof(X): text", "typeof()",
            h("typeof(X) names how the value X is stored: \"null\", \"integer\", \"real\", "
              "\"text\" or \"blob\"."))}},
    };
}

// The node pictures: a table, a field, a function group and a function.
enum NodeImage { TableNode, FieldNode, GroupNode, FunctionNode };

// Looks the picture up in the icon theme by name and falls back to a standard style pixmap when
// the theme lacks it. The enum value indexes the table directly, so the enum and the table must
// keep the same order and length.
QIcon nodeIcon(NodeImage image)
{
    struct Picture {
        const char *themeName;
        QStyle::StandardPixmap fallback;
    };
    // One entry per NodeImage value, in enum order: table, field, group, function.
    static const Picture pictures[] = {
        {"x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
        {"text-x-generic", QStyle::SP_FileIcon},
        {"folder", QStyle::SP_DirIcon},
        {"system-run", QStyle::SP_CommandLink},
    };
    const Picture &p = pictures[image];
    return QIcon::fromTheme(QString::fromLatin1(p.themeName),
                            QApplication::style()->standardIcon(p.fallback));
}

// Both trees share this setup: no header, no in-place editing of node texts, and at most one
// selected node, which the handlers read through currentItem.
QTreeWidget *readOnlyTree(QWidget *parent, const char *name)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

} // namespace

// CR LF is tried before a lone CR or LF, so "a\r\nb" gives two names. SkipEmptyParts drops blank
// lines and a trailing break, and an empty list gives no names at all.
QStringList NameListLines(const QString &list)
{
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return list.split(lineBreak, Qt::SkipEmptyParts);
}

const QList<TSqlFunctionGroup> &SqlFunctionCatalogue()
{
    // A function-local static: it is built on the first call, with thread-safe initialisation as
    // the language guarantees, and kept until the program ends. The entry addresses stored by
    // FillFunctionTree depend on that lifetime.
    static const QList<TSqlFunctionGroup> catalogue = buildCatalogue();
    return catalogue;
}

// Inserting through the cursor replaces any selected text. Setting the cursor back moves the
// memo's caret after the inserted text, so inserts made one after another follow each other in
// order.
void InsertAtCaret(QPlainTextEdit &memo, const QString &text)
{
    QTextCursor cursor = memo.textCursor();
    cursor.insertText(text);
    memo.setTextCursor(cursor);
}

// Builds the widgets and layout once. Every visible text is left empty here; FormShow sets it from
// Lang on each showing.
TfrmPaste::TfrmPaste(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPaste"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(480, 520);

    // The first tab holds the data tree; the second holds the function tree above the help pane.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TreeViewData = readOnlyTree(TabSheet1, "TreeViewData");
    auto *dataLayout = new QVBoxLayout(TabSheet1);
    dataLayout->addWidget(TreeViewData);

    Functions = new QWidget;
    Functions->setObjectName(QStringLiteral("Functions"));
    Splitter1 = new QSplitter(Qt::Vertical, Functions);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither the tree nor the help pane can be dragged down to nothing.
    Splitter1->setChildrenCollapsible(false);
    TreeViewFunc = readOnlyTree(Splitter1, "TreeViewFunc");
    mmInfo = new QPlainTextEdit(Splitter1);
    mmInfo->setObjectName(QStringLiteral("mmInfo"));
    mmInfo->setReadOnly(true);
    // The help pane is read-only and gets the button colour as its background.
    mmInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette infoPalette = mmInfo->palette();
    infoPalette.setBrush(QPalette::Base, infoPalette.brush(QPalette::Button));
    mmInfo->setPalette(infoPalette);
    Splitter1->addWidget(TreeViewFunc);
    Splitter1->addWidget(mmInfo);
    // Of any extra height, the function tree takes three fifths and the help pane two fifths.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    auto *funcLayout = new QVBoxLayout(Functions);
    funcLayout->addWidget(Splitter1);

    // Tab titles stay empty until FormShow sets them, looking each tab up by its widget.
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(Functions, QString());

    lbExpression = new QLabel(this);
    mmExpression = new QPlainTextEdit(this);
    mmExpression->setObjectName(QStringLiteral("mmExpression"));
    // Tab moves the focus out of the expression instead of typing a tab character.
    mmExpression->setTabChangesFocus(true);
    mmExpression->setFixedHeight(90);
    lbExpression->setBuddy(mmExpression);
    // The selection stays visible while the trees have the focus, so that the user sees what
    // the next insertion replaces.
    QPalette expressionPalette = mmExpression->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        expressionPalette.setBrush(QPalette::Inactive, role,
                                   expressionPalette.brush(QPalette::Active, role));
    mmExpression->setPalette(expressionPalette);

    bOK = new QPushButton(this);
    bOK->setObjectName(QStringLiteral("bOK"));
    // As the default button, OK takes Enter anywhere in the dialog except the trees, whose event
    // filter consumes Enter first.
    bOK->setDefault(true);
    bCancel = new QPushButton(this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(lbExpression);
    layout->addWidget(mmExpression);
    layout->addLayout(buttons);

    // The catalogue never changes, so the function tree is filled only here, whereas the data tree
    // is rebuilt on every show.
    FillFunctionTree();

    // The signals carry an item and a column; the handlers take no arguments, and the functor form
    // of connect drops the extra ones.
    connect(TreeViewData, &QTreeWidget::itemDoubleClicked, this, &TfrmPaste::TreeViewDataDblClick);
    connect(TreeViewFunc, &QTreeWidget::itemClicked, this, &TfrmPaste::TreeViewFuncClick);
    // The help follows the arrow keys as well as the mouse.
    connect(TreeViewFunc, &QTreeWidget::currentItemChanged, this, &TfrmPaste::TreeViewFuncClick);
    connect(TreeViewFunc, &QTreeWidget::itemDoubleClicked, this, &TfrmPaste::TreeViewFuncDblClick);
    // The filter turns Enter on either tree into that tree's double-click action.
    TreeViewData->installEventFilter(this);
    TreeViewFunc->installEventFilter(this);
    connect(bOK, &QPushButton::clicked, this, &TfrmPaste::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &TfrmPaste::bCancelClick);
}

// Only function nodes get data under Qt::UserRole. A group node has none, which reads back as 0,
// so FunctionOfSelectedNode yields null for it.
void TfrmPaste::FillFunctionTree()
{
    // Each icon is looked up once for all the nodes that use it.
    const QIcon groupIcon = nodeIcon(GroupNode), functionIcon = nodeIcon(FunctionNode);
    for (const TSqlFunctionGroup &group : SqlFunctionCatalogue()) {
        auto *groupNode = new QTreeWidgetItem(TreeViewFunc, {group.Name});
        groupNode->setIcon(0, groupIcon);
        for (const TSqlFunction &function : group.Functions) {
            auto *node = new QTreeWidgetItem(groupNode, {function.Text});
            node->setIcon(0, functionIcon);
            // The catalogue lives as long as the program: the node keeps its entry's address.
            node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&function)));
        }
    }
}

// FormShow runs before the base class handles the show, so the texts, position and data tree are
// ready when the dialog appears.
void TfrmPaste::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Enter on a node does what a double click does, so that the trees work from the keyboard.
bool TfrmPaste::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two trees are handled here; every other event goes on to QDialog's
    // filter.
    if (event->type() == QEvent::KeyPress
        && (watched == TreeViewData || watched == TreeViewFunc)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == TreeViewData)
                TreeViewDataDblClick();
            else
                TreeViewFuncDblClick();
            // Returning true consumes the key, so neither the tree's own handling nor the default
            // OK button sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPaste::FormShow()
{
    // Runs on every show. The texts come from Lang afresh each time, and everything left from the
    // previous showing is cleared, so Source must be set before the dialog is shown.
    setWindowTitle(Lang.Paste_Caption);
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), Lang.Paste_Data);
    PageControl1->setTabText(PageControl1->indexOf(Functions), Lang.Paste_Functions);
    lbExpression->setText(Lang.Paste_Expression);
    bOK->setText(Lang.Paste_OK);
    bCancel->setText(Lang.Paste_Cancel);
    // screen() may be null before the dialog is placed on a screen; in that case the position is
    // left as it is.
    if (const QScreen *where = screen())
        move(where->availableGeometry().topLeft());

    // Until OK or Cancel is pressed, the result reads as rejected.
    setResult(QDialog::Rejected);
    mmExpression->clear();
    mmInfo->clear();
    TreeViewData->clear();
    // Without the tables callback the data tab stays empty. Without the fields callback (checked
    // per table below) the tables are listed with no fields under them.
    if (!Source.GetListDBTables)
        return;
    // Looked up once for all the nodes: a project may have many tables and fields.
    const QIcon tableIcon = nodeIcon(TableNode), fieldIcon = nodeIcon(FieldNode);
    // Fields are requested once per table, by the table's name.
    for (const QString &table : NameListLines(Source.GetListDBTables())) {
        auto *tableNode = new QTreeWidgetItem(TreeViewData, {table});
        tableNode->setIcon(0, tableIcon);
        if (!Source.GetListDBFieldsEx2)
            continue;
        for (const QString &field : NameListLines(Source.GetListDBFieldsEx2(table)))
            (new QTreeWidgetItem(tableNode, {field}))->setIcon(0, fieldIcon);
    }
}

// A table node inserts "name," and a field node inserts "table.field,"; for example, field Price
// under table Orders gives "Orders.Price,". Every insert ends with a comma.
void TfrmPaste::TreeViewDataDblClick()
{
    const QTreeWidgetItem *node = TreeViewData->currentItem();
    // A current node that is not selected inserts nothing; the function tree applies the same
    // check.
    if (!node || !node->isSelected())
        return;
    // The tree has only two levels: a node with a parent is a field, and that parent is its table.
    if (const QTreeWidgetItem *table = node->parent())
        InsertAtCaret(*mmExpression, table->text(0) + QLatin1Char('.') + node->text(0)
                                         + QLatin1Char(','));
    else
        InsertAtCaret(*mmExpression, node->text(0) + QLatin1Char(','));
}

// Returns null when no node is selected or the node is a group.
const TSqlFunction *TfrmPaste::FunctionOfSelectedNode() const
{
    const QTreeWidgetItem *node = TreeViewFunc->currentItem();
    if (!node || !node->isSelected())
        return nullptr;
    // The address stays valid because the catalogue is never rebuilt or freed.
    return reinterpret_cast<const TSqlFunction *>(node->data(0, Qt::UserRole).value<quintptr>());
}

// Connected to both clicks and currentItemChanged. The pane is cleared first, so selecting a group
// leaves it empty.
void TfrmPaste::TreeViewFuncClick()
{
    mmInfo->clear();
    if (const TSqlFunction *function = FunctionOfSelectedNode())
        mmInfo->setPlainText(function->Help);
}

// Inserts the entry's template, e.g. "substr(,,)" for the three-argument substr.
void TfrmPaste::TreeViewFuncDblClick()
{
    if (const TSqlFunction *function = FunctionOfSelectedNode())
        InsertAtCaret(*mmExpression, function->Template);
}

// Callers read mmExpression only after an Accepted result.
void TfrmPaste::bOKClick() { accept(); }
void TfrmPaste::bCancelClick() { reject(); }

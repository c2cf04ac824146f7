/*
 * Checks the designer's forms file and tables file end to end through the program's own windows.
 * Projects are built by placing controls and typing into the inspector, or written as bytes into a
 * fixture folder. They are then opened and saved through the main window's menu, while the fixture
 * host answers the file, input, font and save prompts and records every message. The helpers write
 * project folders, compare TXmlElement trees at a chosen strictness, list a container's controls
 * and tab order, and run the runtime probe on a folder. ProjectInfo is global, so tests set its
 * IsSaved flag just before the step whose effect on it they check.
 */
#include "DesignerFixture.h"
#include "GridInput.h"
#include "InspectorInput.h"
#include "RuntimeSchema.h"

#include "designer/base/uLang.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/ControlClasses.h"
#include "formats/FormsFile.h"
#include "formats/TableModel.h"
#include "platform/Clipboard.h"
#include "tests/support/Files.h"
#include "tests/support/TestMain.h"
#include "tests/support/Typing.h"

#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

using designer::Lang;
using formats::TControlClass;
using formats::TFormsDocument;
using formats::TXmlElement;

namespace {

// The type list's items in the table editor, in their order.
enum TypeItem { TEXT = 0, INTEGER = 1, BOOLEAN = 3, DATE = 5, IMAGE = 7, FILE_ = 8 };

// A table added through "+ New table", its fields typed into the grid.
void addTable(DesignerFixture &f, const QString &name, const QList<QPair<QString, int>> &fields)
{
    // The name comes from the host's input answers, which the prompt shown by bNewTable reads.
    // QVERIFY here returns only from this helper, so a missing grid leaves the caller running.
    // Each field goes into the grid's last row, read afresh every time, so every field lands in
    // whatever row is last after the previous one was typed.
    TfrmMain &m = *f.main();
    f.host.inputAnswers = {name};
    m.bNewTable->click();
    TStringGridTable *grid = m.TableEditor().GridOf(name);
    QVERIFY(grid);
    for (const auto &[field, type] : fields) {
        const int row = grid->RowCount() - 1;
        typeName(grid, row, field);
        chooseType(grid, row, type);
    }
}

// The attributes the designer's reader does not take from the file: those controls keep the
// size and place their class and container give them.
bool unread(const QString &element, const QString &attribute)
{
    // Used only to skip value comparisons. The attribute names are still compared, so a label
    // written without Width is still reported. A page (TdbTabSheet) takes none of the four
    // geometry values from the file.
    static const QStringList geometry{"Left", "Top", "Width", "Height"};
    return (element == QLatin1String("TdbLabel") && attribute == QLatin1String("Width"))
        || (element == QLatin1String("TdbFileToDatabase") && attribute == QLatin1String("Height"))
        || (element == QLatin1String("TdbTabSheet") && geometry.contains(attribute));
}

// How far two forms files must agree: to the order of the attributes and of the pages, or as
// readers take them, which look attributes up by name and put pages in "PageIndex" order.
enum class Agreement { Written, Read };

// A page control's pages in their index order.
QList<TXmlElement> inReadOrder(QList<TXmlElement> children)
{
    // A stable sort on PageIndex for pages, with -1 for any other element, so non-page children
    // move to the front in their own order and pages with equal indexes keep their file order.
    // readInteger is given 0 as the fallback, which groups a page without a usable index with
    // index 0. Pages stored 2, 0, 1 come out 0, 1, 2.
    std::stable_sort(children.begin(), children.end(), [](const TXmlElement &a, const TXmlElement &b) {
        const auto index = [](const TXmlElement &e) {
            return e.name == QLatin1String("TdbTabSheet")
                       ? formats::readInteger(e.attribute(QStringLiteral("PageIndex")), 0)
                       : -1;
        };
        return index(a) < index(b);
    });
    return children;
}

// One line per difference between two elements and everything inside them, each naming the
// element by its path; attributes the reader does not take are passed over.
void compareElements(const TXmlElement &a, const TXmlElement &b, const QString &path,
                     Agreement agreement, QStringList &out)
{
    // Paths name each element with its Name in brackets, left empty where it has none. The root
    // gives "/main[]", a form "/main[]/Form1[]", and an edit inside it
    // "/main[]/Form1[]/TdbEdit[Edit1]".
    const QString here = path + QLatin1Char('/') + a.name + QLatin1Char('[')
                       + a.attribute(QStringLiteral("Name")) + QLatin1Char(']');
    // Elements with different names are not compared further, since their attributes and children
    // would not line up.
    if (a.name != b.name) {
        out.append(here + QStringLiteral(": element ") + b.name);
        return;
    }
    // Written agreement keeps the attributes in file order, so a reordering alone shows as a
    // difference. Read sorts them, since a reader looks them up by name.
    const auto names = [agreement](const TXmlElement &e) {
        QStringList list;
        for (const auto &attribute : e.attributes)
            list.append(attribute.first);
        if (agreement == Agreement::Read)
            list.sort();
        return list;
    };
    if (names(a) != names(b))
        out.append(here + QStringLiteral(": attributes ") + names(a).join(QLatin1Char(' '))
                   + QStringLiteral(" / ") + names(b).join(QLatin1Char(' ')));
    // Values are looked up by name from a's side only; an attribute that only b has is already
    // reported by the name lists above.
    for (const auto &[name, value] : a.attributes)
        if (!unread(a.name, name) && b.attribute(name) != value)
            out.append(here + QLatin1Char(' ') + name + QStringLiteral(": ") + value
                       + QStringLiteral(" / ") + b.attribute(name));
    // A count difference is reported, and the children are still compared pairwise up to the
    // shorter list, so a missing element at the end does not hide differences before it.
    if (a.children.size() != b.children.size())
        out.append(here + QStringLiteral(": %1 / %2 children")
                              .arg(a.children.size())
                              .arg(b.children.size()));
    const bool read = agreement == Agreement::Read;
    const QList<TXmlElement> left = read ? inReadOrder(a.children) : a.children;
    const QList<TXmlElement> right = read ? inReadOrder(b.children) : b.children;
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i)
        compareElements(left[i], right[i], here, agreement, out);
}

QStringList differences(const TFormsDocument &a, const TFormsDocument &b,
                        Agreement agreement = Agreement::Written)
{
    QStringList out;
    // Both documents' forms become children of a made-up "main" root with no attributes, so they
    // are compared as the children of one element; an empty result means the two agree.
    compareElements({QStringLiteral("main"), {}, a.forms}, {QStringLiteral("main"), {}, b.forms},
                    QString(), agreement, out);
    return out;
}

// The element names of a tree, the root's included.
QSet<QString> elementNames(const TXmlElement &element)
{
    // A set, so a name used many times is listed once; used to see which control classes a file
    // contains.
    QSet<QString> names{element.name};
    for (const TXmlElement &child : element.children)
        names.unite(elementNames(child));
    return names;
}

// Depth-first, each parent before its children, matching the Name attribute; 'within' itself is
// never returned. The pointer points into 'within', so it is good only while that element lives
// unchanged.
const TXmlElement *findElement(const TXmlElement &within, const QString &name)
{
    for (const TXmlElement &child : within.children) {
        if (child.attribute(QStringLiteral("Name")) == name)
            return &child;
        if (const TXmlElement *found = findElement(child, name))
            return found;
    }
    return nullptr;
}

// A document as the designer writes it: UTF-16 little-endian with its mark, declared "unicode".
QByteArray utf16Document(QString text)
{
    // Only the exact spelling encoding="UTF-8" is replaced, and other text keeps its declaration.
    // The encoder is made without the byte-order-mark flag, so the mark FF FE is added in front by
    // hand.
    text.replace(QLatin1String("encoding=\"UTF-8\""), QLatin1String("encoding=\"unicode\""));
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
}

// A table model as lines: the table, whether it is a dictionary, each key and value.
QStringList modelLines(const QList<formats::TTableModelTable> &model)
{
    // Lets models be compared by content rather than bytes. Each table gives "[name] " followed by
    // isDictionary as arg formats it, then one "key=value" line per key, in model order.
    QStringList lines;
    for (const formats::TTableModelTable &table : model) {
        lines.append(QStringLiteral("[%1] %2").arg(table.name).arg(table.isDictionary));
        for (const auto &key : table.keys)
            lines.append(key.key + QLatin1Char('=') + key.value);
    }
    return lines;
}

// A project folder holding its project file and the given forms file; the project file's path.
QString writeProject(DesignerFixture &f, const QString &name, const QByteArray &forms,
                     const QByteArray &tables = QByteArray())
{
    // The project file gets an [info] section with both version keys set to 1. A null array, the
    // default, writes no file at all, while an empty but non-null one writes an empty file;
    // callers pass QByteArray() to leave a file out.
    const QString folder = f.path(name);
    QDir().mkpath(folder);
    writeBytes(QDir(folder).filePath(name + QStringLiteral(".crv")),
               "[info]\r\nverTables=1\r\nverForms=1\r\n");
    if (!forms.isNull())
        writeBytes(QDir(folder).filePath(QStringLiteral("forms.xml")), forms);
    if (!tables.isNull())
        writeBytes(QDir(folder).filePath(QStringLiteral("tables.ini")), tables);
    return QDir(folder).filePath(name + QStringLiteral(".crv"));
}

void openProject(DesignerFixture &f, const QString &projectFile)
{
    // The open dialog shown by the menu action takes its path from the host's file answers, so no
    // real dialog appears.
    f.host.fileAnswers = {projectFile};
    f.main()->mniOpenProject->trigger();
}

// The one message of what an opened forms file holds that the designer does not keep.
QString notKeptMessage(const QString &projectFile, const QStringList &lines)
{
    // The message names the forms file next to the project file, in native separators, then puts
    // each line after "\r- ": for lines a and b the tail is "\r- a\r- b". Callers use it only
    // where at least one line is expected.
    return Lang.Forms_file_not_kept.arg(QDir::toNativeSeparators(
               QFileInfo(projectFile).absolutePath() + QStringLiteral("/forms.xml")))
         + QStringLiteral("\r- ") + lines.join(QStringLiteral("\r- "));
}

// The design controls of a container, by name, in child order.
QStringList controlsOn(const QWidget *container)
{
    // Direct children only, and only those with a design class, which leaves out grab handles and
    // other helper widgets; nested controls are listed under their own container.
    QStringList names;
    for (const QObject *child : container->children())
        if (const auto *widget = qobject_cast<const QWidget *>(child); widget && DesignClassOf(widget))
            names.append(widget->objectName());
    return names;
}

// The controls of a container in tab order.
QStringList tabOrderOn(const QWidget *container)
{
    // Direct children with a design control and a non-negative tab order, sorted by the pair of
    // order and object name, so equal orders fall back to name order.
    QList<QPair<int, QString>> ordered;
    for (QObject *child : container->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            if (TDesignControl *design = DesignControlOf(widget); design && design->TabOrder() >= 0)
                ordered.append({design->TabOrder(), widget->objectName()});
    std::sort(ordered.begin(), ordered.end());
    QStringList names;
    for (const auto &item : ordered)
        names.append(item.second);
    return names;
}

// The lines runtime_probe prints for the folder.
QStringList probe(const QString &folder)
{
    // Runs the program named by CORVINA_RUNTIME_PROBE on the folder with the offscreen platform,
    // so no window is needed. If it has not finished after 60 seconds, the result is a single
    // line, which builtWhole rejects because there is no "done\t". Only standard output is read,
    // split on '\n' with empty lines dropped.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CORVINA_RUNTIME_PROBE), {folder});
    if (!process.waitForFinished(60000))
        return {QStringLiteral("probe did not finish")};
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                      Qt::SkipEmptyParts);
}

// Whether the probe built every form to the end, with no message and no error on the way.
bool builtWhole(const QStringList &lines)
{
    // Any line starting with "message" or "error" followed by a tab fails the build, and there
    // must be a line that is exactly "done\t".
    return lines.filter(QRegularExpression(QStringLiteral("^(message|error)\t"))).isEmpty()
        && lines.contains(QStringLiteral("done\t"));
}

// Places a panel holding a text box and cuts it.
void cutPanelWithEdit(FormPage &p)
{
    // press selects the panel, so Ctrl+X on the design panel cuts the panel together with the edit
    // inside it.
    auto *panel = p.place<TdbPanel>("tbPanel", QPoint(16, 16));
    p.place<TdbEdit>("tbEdit", QPoint(8, 8), panel);
    p.press(panel);
    QTest::keyClick(p.panel, Qt::Key_X, Qt::ControlModifier);
}

// %1 takes the elements inside Form1; the text declares UTF-8 and its users turn it into bytes
// with toUtf8 or utf16Document.
const QString formsTemplate =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<main><Form1 Caption=\"F\" "
                   "Width=\"600\" Height=\"400\" Color=\"-16777201\" Sizeable=\"False\">%1"
                   "</Form1></main>");

} // namespace

class tst_FormsFile : public QObject {
    Q_OBJECT
private slots:
    void projectRoundTripThroughTheRuntime();
    void heldOutFilesOpenAndSaveBack();
    void openAndSaveChangesNoByte_data();
    void openAndSaveChangesNoByte();
    void changedControlsStoreWhatTheyShow();
    void writtenElements();
    void readingRules_data();
    void readingRules();
    void projectWithoutFormsWritesNoFile();
    void damagedFileOpensNothing_data();
    void damagedFileOpensNothing();
    void unreadableTablesFileOpensNothing();
    void notAFileOpensNothing_data();
    void notAFileOpensNothing();
    void failedWriteKeepsThePreviousFiles_data();
    void failedWriteKeepsThePreviousFiles();
    void refusedSaveAsKeepsTheProject();
    void copyPasteLiesOverTheCopy();
    void cutPasteRestoresTheName();
    void pasteKeepsInsideTheContainer_data();
    void pasteKeepsInsideTheContainer();
    void otherClipboardTextsAreNoPaste_data();
    void otherClipboardTextsAreNoPaste();
    void refusedPasteLeavesNothing();
    void typedNamesOpenAgain_data();
    void typedNamesOpenAgain();
    void unknownContentIsToldOnOpenAndPaste();
    void utf16WithoutMarkOpens_data();
    void utf16WithoutMarkOpens();
    void nestingStaysWithinWhatOpens_data();
    void nestingStaysWithinWhatOpens();
    void pagesOfATooNarrowPageControlSaveAsTheyReopen();
    void everyClassAttributeIsBound();
    void everyStoredAttributeSavesBack_data();
    void everyStoredAttributeSavesBack();
    void outOfBoundValuesAreHeldToTheBounds_data();
    void outOfBoundValuesAreHeldToTheBounds();
};

// A project built through the designer's widgets saves, opens to the same controls, saves the
// same file again, and the runtime builds its database and every form from it.
void tst_FormsFile::projectRoundTripThroughTheRuntime()
{
    // FormPage supplies a fixture with a form page open: p.f is the fixture, p.m the main window,
    // p.grid the inspector, p.panel the panel controls are placed on, and p.form the form.
    FormPage p;
    DesignerFixture &f = p.f;
    TfrmMain &m = *p.m;
    const QString folder = f.path(QStringLiteral("Shop"));
    QVERIFY(QDir().mkpath(folder));
    const QString project = QDir(folder).filePath(QStringLiteral("Shop.crv"));
    // The logo is copied in so that the picture chosen later lies inside the project folder.
    QVERIFY(QFile::copy(QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts/logo.png"),
                        QDir(folder).filePath(QStringLiteral("logo.png"))));

    // Index 0 is the page before the form pages, where bNewTable adds tables.
    m.PageControl->setCurrentIndex(0);
    addTable(f, QStringLiteral("Cities"), {{QStringLiteral("title"), TEXT}});
    addTable(f, QStringLiteral("People"),
             {{QStringLiteral("name"), TEXT}, {QStringLiteral("born"), DATE},
              {QStringLiteral("active"), BOOLEAN}, {QStringLiteral("photo"), IMAGE},
              {QStringLiteral("contract"), FILE_}, {QStringLiteral("children"), INTEGER}});
    // The type list's closed window keeps the activation offscreen.
    reactivate(m.PageControl);
    // Saved once first, so that the picture is named within the project folder.
    f.host.saveAnswers = {project};
    m.mniSaveAs->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());

    // Tab 1 is the first form page.
    QTest::mouseClick(m.PageControl->tabBar(), Qt::LeftButton, {},
                      m.PageControl->tabBar()->tabRect(1).center());
    // Enlarged so the controls placed as far as x 640 and y 464 all lie inside the form.
    p.form->SetClientSize(QSize(900, 720));
    TInspectorGrid *grid = p.grid;
    // Sets TableName and, when given, FieldName in the inspector for the control placed last,
    // which is the one selected. An empty field leaves FieldName untouched, as for the record
    // counter.
    const auto bind = [&](const QString &table, const QString &field) {
        chooseItem(grid, QStringLiteral("TableName"), table);
        if (!field.isEmpty())
            chooseItem(grid, QStringLiteral("FieldName"), field);
    };
    // At least one control of every class is placed in this project, since the written file must
    // hold each registered class (checked against controlClasses below).
    auto *label = p.place<TdbLabel>("tbLabel", QPoint(8, 8));
    typeInto(grid, QStringLiteral("Caption"), QStringLiteral("Name:"));
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(80, 8));
    bind(QStringLiteral("People"), QStringLiteral("name"));
    typeInto(grid, QStringLiteral("Name"), QStringLiteral("edName"));
    p.place<TdbMemo>("tbMemo", QPoint(8, 48));
    p.place<TdbComboBox>("tbComboBox", QPoint(208, 8));
    bind(QStringLiteral("Cities"), QStringLiteral("title"));
    p.place<TdbCheckBox>("tbCheckBox", QPoint(8, 144));
    bind(QStringLiteral("People"), QStringLiteral("active"));
    typeInto(grid, QStringLiteral("Caption"), QStringLiteral("Active"));
    auto *picker = p.place<TdbDateTimePicker>("tbDateTimePicker", QPoint(208, 48));
    bind(QStringLiteral("People"), QStringLiteral("born"));
    picker->setChecked(true);
    p.place<TdbImageDataBase>("tbDBImage", QPoint(400, 8));
    bind(QStringLiteral("People"), QStringLiteral("photo"));
    p.place<TdbFileToDatabase>("tbDbFile", QPoint(400, 120));
    bind(QStringLiteral("People"), QStringLiteral("contract"));
    p.place<TdbMonthCalendar>("tbCalendar", QPoint(600, 8));
    // The grid's and the buttons' database properties are set on the objects directly rather than
    // through the inspector; the saved file must still carry them.
    auto *table = p.place<TdbStringGrid>("tbStringGrid", QPoint(8, 320));
    table->dbGeneralTable = QStringLiteral("People");
    table->dbListFields = QStringLiteral("People.name,People.born");
    table->dbListFieldsNames = QStringLiteral("Name,");
    p.place<TdbEditCount>("tbEditCount", QPoint(208, 88));
    bind(QStringLiteral("People"), QString());
    auto *search = p.place<TdbButton>("tbButton", QPoint(8, 176));
    typeInto(grid, QStringLiteral("Caption"), QStringLiteral("Search"));
    chooseItem(grid, QStringLiteral("Icon"), QStringLiteral("Search"));
    search->dbActionType = formats::TActionDbType::adbSearch;
    search->dbGeneralTable = QStringLiteral("People");
    search->dbListControls = edit->objectName();
    search->dbListFields = table->dbListFields;
    search->dbResultControl = table->objectName();
    auto *query = p.place<TdbButton>("tbButton", QPoint(96, 176));
    query->dbActionType = formats::TActionDbType::adbSQL;
    // The SQL holds a line break, double quotes and '<'. The file stores the break as the four
    // characters \r\n and escapes the other two as XML, so the text reads back unchanged (checked
    // below).
    query->dbSQL = QStringLiteral("UPDATE People SET active = 1\r\nWHERE name = \"a<b\"");
    // Nested panels, the inner one holding a text box.
    auto *outer = p.place<TdbPanel>("tbPanel", QPoint(400, 200));
    typeInto(grid, QStringLiteral("Width"), QStringLiteral("200"));
    typeInto(grid, QStringLiteral("Height"), QStringLiteral("112"));
    auto *inner = p.place<TdbPanel>("tbPanel", QPoint(8, 8), outer);
    typeInto(grid, QStringLiteral("Width"), QStringLiteral("176"));
    typeInto(grid, QStringLiteral("Height"), QStringLiteral("64"));
    p.place<TdbEdit>("tbEdit", QPoint(8, 8), inner);
    auto *group = p.place<TdbGroupBox>("tbGroupBox", QPoint(640, 200));
    p.place<TdbCheckBox>("tbCheckBox", QPoint(16, 24), group);
    // A page control of three pages, a button on the second.
    auto *pages = p.place<TdbPageControl>("tbPageControl", QPoint(8, 464));
    // Right-clicking the page control opens the grab handle's popup; its mniNewPage action adds
    // one page to reach three, and the popup is hidden by hand afterwards.
    QTest::mouseClick(pages, Qt::RightButton, {}, QPoint(60, 60));
    DesignGrabHandle->PopupMenu->findChild<QAction *>(QStringLiteral("mniNewPage"))->trigger();
    DesignGrabHandle->PopupMenu->hide();
    reactivate(grid);
    QCOMPARE(pages->count(), 3);
    pages->setCurrentIndex(1);
    p.place<TdbButton>("tbButton", QPoint(16, 16), pages->widget(1));
    pages->setCurrentIndex(0);
    // The static picture, chosen in the project folder.
    auto *image = p.place<TdbImage>("tbImage", QPoint(640, 464));
    // The host's file answer serves the open dialog of the Picture row's edit button.
    f.host.fileAnswers = {QDir(folder).filePath(QStringLiteral("logo.png"))};
    pressEditButton(grid, QStringLiteral("Picture"));
    QCOMPARE(image->dbFileName, QStringLiteral("logo.png"));
    QVERIFY(!image->Picture().data.isEmpty());
    // Raised in front of the other controls; the check below still expects labels and pictures
    // first in the written order, DBImage1 at index 0 and Label1 at index 2.
    label->raise();

    // The second form.
    f.host.inputAnswers = {QStringLiteral("Orders")};
    m.tbNewForm->trigger();
    FormPage::placeOn(m, m.GetActiveDesignPanelForm(), "tbStringGrid", QPoint(8, 8));
    auto *close = FormPage::placeOn(m, m.GetActiveDesignPanelForm(), "tbButton", QPoint(8, 160));
    static_cast<TdbButton *>(close)->dbActionType = formats::TActionDbType::adbCloseForm;
    QCOMPARE(f.host.messageTexts(), QStringList());

    // Save writes to the project file chosen by the earlier Save As, without a dialog.
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    const QString formsPath = QDir(folder).filePath(QStringLiteral("forms.xml"));
    const QByteArray saved = readBytes(formsPath);
    // The file starts with the mark FF FE and "<?xml" in UTF-16 little-endian, each ASCII
    // character followed by a zero byte.
    QVERIFY(saved.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    const TFormsDocument written = formats::readFormsFile(formsPath);
    QCOMPARE(written.forms.size(), 2);
    QCOMPARE(written.forms[1].name, QStringLiteral("Orders"));
    // Element names across both forms. Each class of controlClasses must appear, so a newly
    // registered class needs a control placed above.
    QSet<QString> classes;
    for (const TXmlElement &form : written.forms)
        classes.unite(elementNames(form));
    for (const formats::TControlClassInfo &info : formats::controlClasses())
        QVERIFY2(classes.contains(info.name), qPrintable(info.name));
    const TXmlElement &first = written.forms[0];
    // Labels and pictures first, then the others, back to front.
    QCOMPARE(first.children.first().attribute(QStringLiteral("Name")),
             QStringLiteral("DBImage1"));
    QCOMPARE(first.children[2].attribute(QStringLiteral("Name")), QStringLiteral("Label1"));
    // The page control's element holds its three pages, and the button placed on the second page
    // is that page's first child.
    const TXmlElement *pagesElement = findElement(first, pages->objectName());
    QCOMPARE(pagesElement->children.size(), 3);
    QCOMPARE(pagesElement->children[1].children.value(0).name, QStringLiteral("TdbButton"));
    QCOMPARE(findElement(first, inner->objectName())->children.value(0).name,
             QStringLiteral("TdbEdit"));
    QCOMPARE(findElement(first, QStringLiteral("edName"))->attribute(QStringLiteral("dbField")),
             QStringLiteral("name"));
    QCOMPARE(findElement(first, query->objectName())->attribute(QStringLiteral("dbSQL")),
             QStringLiteral("UPDATE People SET active = 1\\r\\nWHERE name = \"a<b\""));
    QCOMPARE(findElement(first, picker->objectName())->attribute(QStringLiteral("dbDefaultChecked")),
             QStringLiteral("True"));

    // Opened again: the same forms and controls, and saved they give the same file.
    const int controls = p.form->Components.Count();
    const QString imageName = image->objectName();
    m.mniCloseProject->trigger();
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    // Three tabs: the page before the forms and the two forms.
    QCOMPARE(m.PageControl->count(), 3);
    TAForm *reopened = m.Components.FindAs<TAForm>(QStringLiteral("Form1"));
    QVERIFY(reopened);
    QCOMPARE(reopened->Components.Count(), controls);
    auto *reopenedImage = reopened->Components.FindAs<TdbImage>(imageName);
    QVERIFY(reopenedImage && !reopenedImage->Picture().data.isEmpty());
    // Removed before saving, so the file compared is one the reopened project wrote, not the one
    // left by the first save.
    QVERIFY(QFile::remove(formsPath));
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    // Written agreement: the same attributes in the same order, and pages in the same order.
    QCOMPARE(differences(written, formats::readFormsFile(formsPath)), QStringList());

    // The runtime makes the database from the tables file and builds every form silently.
    const QString runtime = QDir(folder).filePath(QStringLiteral("ShopRun"));
    QFile::remove(runtime);
    // The runtime is copied into the folder as ShopRun. runtimeSchema gives the schema lines it
    // creates, one per table, expected in the order Cities, People.
    QVERIFY(QFile::copy(QStringLiteral(CORVINA_RUNTIME_EXE), runtime));
    const QStringList schema = runtimeSchema(runtime, 2);
    QCOMPARE(schema.size(), 2);
    QVERIFY2(schema[0].startsWith(QStringLiteral("CREATE TABLE Cities")), qPrintable(schema[0]));
    QVERIFY2(schema[1].startsWith(QStringLiteral("CREATE TABLE People")), qPrintable(schema[1]));
    // The probe's first line lists the forms in order, separated by commas.
    const QStringList lines = probe(folder);
    QCOMPARE(lines.value(0), QStringLiteral("forms\tForm1,Orders"));
    QVERIFY2(builtWhole(lines), qPrintable(lines.join(QLatin1Char('\n'))));
}

// The forms of the sample project in UTF-16 declared "unicode" and a tables file in code page
// 1251 open, and save back to the same forms and tables.
void tst_FormsFile::heldOutFilesOpenAndSaveBack()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString sample = QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts/");
    // The tables file is given as raw bytes above the ASCII range, section and key names included,
    // so reading and writing must keep what those bytes stand for rather than treat them as UTF-8.
    const QByteArray tables = "[\xEB\xFE\xE4\xE8]\r\nisdictionary=0\r\n_\xE8\xEC\xFF=TEXT\r\n"
                              "-\xE3\xEE\xF0\xEE\xE4=TEXT\r\n%\xEF\xEE\xEB\xED\xEE\xE5=\xE8\xEC\xFF"
                              " || \xE3\xEE\xF0\xEE\xE4\r\n";
    // The sample's forms file is re-encoded as UTF-16 declared "unicode", the way the designer
    // writes it.
    const QString project = writeProject(
        f, QStringLiteral("Contacts"),
        utf16Document(readText(sample + QStringLiteral("forms.xml"))), tables);
    const QString folder = QFileInfo(project).absolutePath();
    QVERIFY(QFile::copy(sample + QStringLiteral("logo.png"),
                        QDir(folder).filePath(QStringLiteral("logo.png"))));
    // The original forms and tables are read before opening, for the comparisons after saving.
    const TFormsDocument original = formats::readFormsFile(QDir(folder).filePath("forms.xml"));
    const QList<formats::TTableModelTable> model =
        formats::readTableModel(QDir(folder).filePath("tables.ini"));
    // Read in the user's code page, as the runtime reads it.
    QCOMPARE(model.size(), 1);

    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(m.PageControl->count(), 1 + int(original.forms.size()));
    // Both files are deleted before the save, so what is read afterwards was written by this save.
    QVERIFY(QFile::remove(QDir(folder).filePath("forms.xml")));
    QVERIFY(QFile::remove(QDir(folder).filePath("tables.ini")));
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    // Read agreement, since the sample's attribute and page order need not be the writer's; the
    // values must still match.
    QCOMPARE(differences(original, formats::readFormsFile(QDir(folder).filePath("forms.xml")),
                         Agreement::Read),
             QStringList());
    // Tables are compared through modelLines, by content rather than bytes.
    QCOMPARE(modelLines(formats::readTableModel(QDir(folder).filePath("tables.ini"))),
             modelLines(model));
}

// The lines in which two files' texts first differ, for a failure to show.
QString firstDifferentLines(const QByteArray &expected, const QByteArray &actual)
{
    // Decodes each side by its byte-order mark when encodingForData finds one, else as UTF-8, and
    // splits on CRLF. It lists at most six differing lines, numbered from 1; a line that one side
    // lacks shows as empty, since value() gives an empty string past the end.
    const auto lines = [](const QByteArray &bytes) {
        QStringDecoder decode(
            QStringDecoder::encodingForData(bytes).value_or(QStringConverter::Utf8));
        return QString(decode(bytes)).split(QStringLiteral("\r\n"));
    };
    const QStringList a = lines(expected), b = lines(actual);
    QString out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && shown < 6; ++i) {
        if (a.value(i) == b.value(i))
            continue;
        out += QStringLiteral("\nline %1\n- %2\n+ %3").arg(i + 1).arg(a.value(i), b.value(i));
        ++shown;
    }
    return out;
}

// A form narrower than a design window's caption needs, as the designer stores it, with the
// sizes the designer derives rather than reads: a label wider than its caption, a file box
// lower than its font makes it.
QByteArray narrowFormsFile()
{
    // Every control gets the same font attributes through %1. The form is 64 wide, the label is
    // stored 56 wide and the file box 17 high; unread passes over those two stored sizes, because
    // the designer works them out itself.
    const QString font = QStringLiteral(
        "FontName=\"Sans Serif\" FontSize=\"9\" FontColor=\"0\" FontStyle=\"0\"");
    return utf16Document(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<main>\r\n"
                       "\t<Narrow Caption=\"N\" Width=\"64\" Height=\"90\" "
                       "Color=\"-16777201\" Sizeable=\"False\">\r\n"
                       "\t\t<TdbLabel Name=\"lblName\" Left=\"4\" Top=\"4\" Width=\"56\" "
                       "Height=\"13\" dbAnchors=\"2211\" %1 Caption=\"A\"/>\r\n"
                       "\t\t<TdbFileToDatabase Name=\"fdFile\" Left=\"4\" Top=\"24\" "
                       "Width=\"56\" Height=\"17\" dbAnchors=\"2211\" %1 TabOrder=\"0\" "
                       "TabStop=\"True\" dbTable=\"things\" dbField=\"name\" "
                       "Color=\"-16777211\"/>\r\n"
                       "\t</Narrow>\r\n</main>\r\n")
            .arg(font));
}

// One panel holding many edits, in rows of ten, whose tab order runs across the file's order:
// the n-th edit of the file is the (7n mod count)-th in the tab order.
QByteArray manyInOnePanelFormsFile(int count)
{
    const QString font = QStringLiteral(
        "FontName=\"Sans Serif\" FontSize=\"9\" FontColor=\"0\" FontStyle=\"0\"");
    // Rows of ten need ceil(count / 10) rows, 28 pixels apart, plus a margin: 300 edits give 30
    // rows and a panel 16 + 840 = 856 high, with the form 16 higher.
    const int height = 16 + 28 * ((count + 9) / 10);
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<main>\r\n"
                                  "\t<Many Caption=\"M\" Width=\"984\" Height=\"%1\" "
                                  "Color=\"-16777201\" Sizeable=\"False\">\r\n"
                                  "\t\t<TdbPanel Name=\"Panel1\" Left=\"8\" Top=\"8\" "
                                  "Width=\"968\" Height=\"%2\" dbAnchors=\"2211\" TabOrder=\"0\" "
                                  "Color=\"-16777201\">\r\n")
                       .arg(height + 16)
                       .arg(height);
    // Edit i sits in column i mod 10 and row i div 10, 96 and 28 pixels apart. Its tab order is 7i
    // mod count. Since 300 shares no factor with 7, each order from 0 to 299 occurs once; Edit44
    // (i = 43), for instance, gets 301 mod 300 = 1.
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("\t\t\t<TdbEdit Name=\"Edit%1\" Left=\"%2\" Top=\"%3\" "
                               "Width=\"88\" Height=\"21\" dbAnchors=\"2211\" %4 TabOrder=\"%5\" "
                               "TabStop=\"True\" ReadOnly=\"False\" dbTable=\"things\" "
                               "dbField=\"name\" Color=\"-16777211\" dbDefaultValue=\"\" "
                               "dbEditMask=\"\" dbFilter=\"=\"/>\r\n")
                    .arg(i + 1)
                    .arg(8 + 96 * (i % 10))
                    .arg(8 + 28 * (i / 10))
                    .arg(font)
                    .arg(7 * i % count);
    return utf16Document(text + QStringLiteral("\t\t</TdbPanel>\r\n\t</Many>\r\n</main>\r\n"));
}

// Opened and saved through the menu with nothing changed, a project keeps every byte of its
// forms and tables files: the shipped sample as it stands in the source tree, a form narrower
// than a design window's caption needs, and many controls of one container in a tab order of
// their own.
void tst_FormsFile::openAndSaveChangesNoByte_data()
{
    // The sample row copies a whole source folder and leaves forms empty; the other rows pass
    // generated bytes and no folder.
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QByteArray>("forms");
    QTest::newRow("shipped sample") << QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts")
                                    << QByteArray();
    QTest::newRow("narrow form") << QString() << narrowFormsFile();
    QTest::newRow("many controls of one panel") << QString() << manyInOnePanelFormsFile(300);
}

void tst_FormsFile::openAndSaveChangesNoByte()
{
    QFETCH(QString, sample);
    QFETCH(QByteArray, forms);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    QString project;
    // A sample folder is copied whole and must hold exactly one project file. Otherwise a project
    // is written around the given forms, with a table "things" holding the text field "name" that
    // the generated controls bind to.
    if (!sample.isEmpty()) {
        const QString folder = f.path(QStringLiteral("Sample"));
        QVERIFY(copyTree(sample, folder));
        const QStringList projects = QDir(folder).entryList({QStringLiteral("*.crv")});
        QCOMPARE(projects.size(), 1);
        project = QDir(folder).filePath(projects[0]);
    } else {
        project = writeProject(f, QStringLiteral("Narrow"), forms,
                               "[things]\r\nisdictionary=0\r\n_name=TEXT\r\n");
    }
    const QDir folder = QFileInfo(project).absoluteDir();
    const QByteArray formsBefore = readBytes(folder.filePath(QStringLiteral("forms.xml")));
    const QByteArray tablesBefore = readBytes(folder.filePath(QStringLiteral("tables.ini")));
    // Both files must exist and hold bytes, or the byte comparison below would prove nothing.
    QVERIFY(!formsBefore.isEmpty());
    QVERIFY(!tablesBefore.isEmpty());

    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    // Opening leaves the project saved: reading must not count as an edit.
    QVERIFY(ProjectInfo.IsSaved);
    // Every form page shown once, as a user looks through them, changes nothing either.
    for (int page = 1; page < m.PageControl->count(); ++page) {
        QTest::mouseClick(m.PageControl->tabBar(), Qt::LeftButton, {},
                          DrawnTabRect(*m.PageControl->tabBar(), page).center());
        QCOMPARE(m.PageControl->currentIndex(), page);
    }
    QVERIFY(ProjectInfo.IsSaved);
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    // No save dialog is shown, since Save writes to the opened project.
    QCOMPARE(f.host.saveDialogs.size(), 0);
    const QByteArray formsAfter = readBytes(folder.filePath(QStringLiteral("forms.xml")));
    QVERIFY2(formsAfter == formsBefore, qPrintable(firstDifferentLines(formsBefore, formsAfter)));
    const QByteArray tablesAfter = readBytes(folder.filePath(QStringLiteral("tables.ini")));
    QVERIFY2(tablesAfter == tablesBefore,
             qPrintable(firstDifferentLines(tablesBefore, tablesAfter)));
}

// What the user changes is stored as the designer shows it: a label's new caption gives its
// width (moving it does not), a file box's new font its height; and the pages of a page
// control all fill its page area, the ones never shown too.
void tst_FormsFile::changedControlsStoreWhatTheyShow()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString project = writeProject(f, QStringLiteral("Narrow"), narrowFormsFile(),
                                         "[things]\r\nisdictionary=0\r\n_name=TEXT\r\n");
    openProject(f, project);
    QTabBar *bar = m.PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    TPanelForm *panel = m.GetActiveDesignPanelForm();
    auto *label = panel->findChild<TdbLabel *>(QStringLiteral("lblName"));
    auto *file = panel->findChild<TdbFileToDatabase *>(QStringLiteral("fdFile"));
    QVERIFY(label && file);
    // A new page control is placed at (0, 48). It is the inspector's object right after placing,
    // comes with two pages, and is then widened to 300.
    FormPage::placeOn(m, panel, "tbPageControl", QPoint(0, 48));
    auto *pages = qobject_cast<TdbPageControl *>(m.CurrentCtrlInspector.data());
    QVERIFY(pages);
    QCOMPARE(pages->count(), 2);
    typeInto(m.Inspector, QStringLiteral("Width"), QStringLiteral("300"));
    // A label moved keeps the width it was stored with.
    const QString forms = QFileInfo(project).absoluteDir().filePath("forms.xml");
    // The click at (2, 2) makes the label current, and typing Left moves it. The save must keep
    // the label's stored width of 56, since only a new caption recomputes it.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    typeInto(m.Inspector, QStringLiteral("Left"), QStringLiteral("8"));
    m.mniSave->trigger();
    const TFormsDocument afterMove = formats::readFormsFile(forms);
    QVERIFY(!afterMove.forms.isEmpty());
    const TXmlElement *moved = findElement(afterMove.forms.first(), QStringLiteral("lblName"));
    QVERIFY(moved);
    QCOMPARE(moved->attribute(QStringLiteral("Left")), QStringLiteral("8"));
    QCOMPARE(moved->attribute(QStringLiteral("Width")), QStringLiteral("56"));
    // The label is still current, so the caption goes to it. The file box then gets a 20-point
    // font from the host's font answer, through the Font row's edit button.
    typeInto(m.Inspector, QStringLiteral("Caption"), QStringLiteral("A longer caption"));
    QFont bigger = file->font();
    bigger.setPointSize(20);
    QTest::mouseClick(file, Qt::LeftButton, {}, QPoint(2, 2));
    f.host.fontAnswers = {bigger};
    pressEditButton(m.Inspector, QStringLiteral("Font"));
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());

    const TFormsDocument saved = formats::readFormsFile(forms);
    const TXmlElement &narrow = saved.forms.value(0);
    const TXmlElement *labelElement = findElement(narrow, QStringLiteral("lblName"));
    const TXmlElement *fileElement = findElement(narrow, QStringLiteral("fdFile"));
    QVERIFY(labelElement && fileElement);
    // After the caption change, the stored width is the label's shown width, now wider than 56.
    // The file box's stored height is its shown height, which the bigger font moved away from 17.
    QCOMPARE(labelElement->attribute(QStringLiteral("Width")), QString::number(label->width()));
    QVERIFY(label->width() > 56);
    QCOMPARE(fileElement->attribute(QStringLiteral("Height")), QString::number(file->height()));
    QVERIFY(file->height() != 17);
    // Page 0 is the one shown. Its rectangle, wider than 200 after the widening, is the page area
    // every page element must store, including the page never shown.
    const QRect shownPage = pages->widget(0)->geometry();
    QVERIFY(shownPage.width() > 200);
    int pageElements = 0;
    for (const TXmlElement &child : findElement(narrow, pages->objectName())->children) {
        QCOMPARE(child.name, QStringLiteral("TdbTabSheet"));
        ++pageElements;
        QCOMPARE((QRect(child.attribute(QStringLiteral("Left")).toInt(),
                        child.attribute(QStringLiteral("Top")).toInt(),
                        child.attribute(QStringLiteral("Width")).toInt(),
                        child.attribute(QStringLiteral("Height")).toInt())),
                 shownPage);
    }
    QCOMPARE(pageElements, 2);
}

// What the writer makes of the controls: every attribute of the class in its order, the font
// style's bits, anchors, the picker's check box, no handles.
void tst_FormsFile::writtenElements()
{
    FormPage p;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    // Bold and underline together are written as FontStyle 5.
    QFont font = edit->font();
    font.setBold(true);
    font.setUnderline(true);
    edit->setFont(font);
    // Four set anchors are written "2222", a set anchor as '2'. The filter ">=" is written ")=",
    // which the reader turns back into ">=" (see readingRules).
    edit->dbAnchors = {true, true, true, true};
    edit->dbFilter = QStringLiteral(">=");
    auto *picker = p.place<TdbDateTimePicker>("tbDateTimePicker", QPoint(16, 64));
    picker->setChecked(true);
    // The edit is selected: its handles stand among the panel's children.
    p.press(edit);
    QVERIFY(DesignGrabHandle->Panel(TGrabHandle::pnLeftTop)->parentWidget() == p.panel);

    // SaveControlsXml writes the panel's controls as this element's children. Only the two
    // controls appear, even though the handles are among the panel's children.
    TXmlElement form{QStringLiteral("Form1"), {}, {}};
    SaveControlsXml(p.panel, form);
    QCOMPARE(form.children.size(), 2);
    const TXmlElement &e = form.children[0];
    QStringList names;
    for (const auto &attribute : e.attributes)
        names.append(attribute.first);
    // The edit's attributes come in exactly the registry's order for its class.
    QCOMPARE(names, formats::controlClassInfo(TControlClass::TdbEdit).attributes());
    QCOMPARE(e.attribute(QStringLiteral("FontStyle")), QStringLiteral("5"));
    QCOMPARE(e.attribute(QStringLiteral("dbAnchors")), QStringLiteral("2222"));
    QCOMPARE(e.attribute(QStringLiteral("dbFilter")), QStringLiteral(")="));
    // Tab orders follow the order of placing: the edit gets 0 and the picker 1.
    QCOMPARE(e.attribute(QStringLiteral("TabOrder")), QStringLiteral("0"));
    QCOMPARE(form.children[1].attribute(QStringLiteral("dbDefaultChecked")), QStringLiteral("True"));
    QCOMPARE(form.children[1].attribute(QStringLiteral("TabOrder")), QStringLiteral("1"));
    // Writing leaves the picker's own flag as it was.
    QVERIFY(picker->dbDefaultChecked);
}

// Each row gives the stored content and the state expected after opening. The tab-order rows match
// placing each control, in file order, at its stored index capped to the count placed so far. For
// example, a 0, b 0, c 5, d 1 give [a], [b a], [b a c], [b d a c].
void tst_FormsFile::readingRules_data()
{
    QTest::addColumn<QString>("controls"); // the elements inside Form1
    QTest::addColumn<QString>("control");  // the control looked at, or "" for the form
    QTest::addColumn<QString>("shown");    // what it shows
    QTest::addColumn<QStringList>("told"); // the lines of the message of what is not kept
    // An empty Form1 opens with an empty caption, a 640 by 480 client area and sizeable 0.
    QTest::newRow("form without attributes")
        << "" << "" << "caption '' client 640x480 sizeable 0" << QStringList();
    QTest::newRow("pages stored 2, 0, 1 come back in index order, the first current")
        << "<TdbPageControl Name=\"pc\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"200\">"
           "<TdbTabSheet Name=\"c\" Caption=\"C\" PageIndex=\"2\"/>"
           "<TdbTabSheet Name=\"a\" Caption=\"A\" PageIndex=\"0\"/>"
           "<TdbTabSheet Name=\"b\" Caption=\"B\" PageIndex=\"1\"/></TdbPageControl>"
        << "pc" << "pages A B C current 0" << QStringList();
    QTest::newRow("a page outside a page control creates nothing")
        << "<TdbTabSheet Name=\"t\"><TdbEdit Name=\"e\"/></TdbTabSheet><TdbPanel Name=\"p\">"
           "<TdbTabSheet Name=\"u\"/></TdbPanel>"
        << "" << "caption '' client 640x480 sizeable 0 controls p tab p"
        << QStringList{"form Form1: the page t stands outside a page control; it is left out "
                       "with all it holds",
                       "form Form1, control p: the page u stands outside a page control; it is "
                       "left out with all it holds"};
    QTest::newRow("stored tab orders 2, 0, 1 come back in that order")
        << "<TdbEdit Name=\"a\" TabOrder=\"2\"/><TdbEdit Name=\"b\" TabOrder=\"0\"/>"
           "<TdbEdit Name=\"c\" TabOrder=\"1\"/>"
        << "" << "caption '' client 640x480 sizeable 0 controls a b c tab b c a" << QStringList();
    QTest::newRow("tab orders that repeat and skip place each control in turn")
        << "<TdbEdit Name=\"a\" TabOrder=\"0\"/><TdbEdit Name=\"b\" TabOrder=\"0\"/>"
           "<TdbEdit Name=\"c\" TabOrder=\"5\"/><TdbEdit Name=\"d\" TabOrder=\"1\"/>"
        << "" << "caption '' client 640x480 sizeable 0 controls a b c d tab b d a c"
        << QStringList();
    QTest::newRow("controls without a tab order come after those below 999")
        << "<TdbEdit Name=\"a\"/><TdbEdit Name=\"b\" TabOrder=\"1\"/><TdbEdit Name=\"c\" "
           "TabOrder=\"0\"/>"
        << "" << "caption '' client 640x480 sizeable 0 controls a b c tab c b a" << QStringList();
    // "autosized" means the width equals the size hint, whatever width is stored.
    QTest::newRow("a label's stored width has no effect, its height stays")
        << "<TdbLabel Name=\"l\" Caption=\"Text\" Left=\"8\" Top=\"8\" Width=\"999\" "
           "Height=\"31\"/>"
        << "l" << "at 8,8 autosized height 31" << QStringList();
    // An anchors value of the wrong length is passed over in favour of the class's own "2211".
    QTest::newRow("anchors of three characters keep the class's")
        << "<TdbEdit Name=\"e\" dbAnchors=\"221\"/>" << "e" << "anchors 2211 filter = tabstop 0"
        << QStringList();
    QTest::newRow("filter and anchors decoded")
        << "<TdbEdit Name=\"e\" dbAnchors=\"1122\" dbFilter=\")=\" TabStop=\"True\"/>"
        << "e" << "anchors 1122 filter >= tabstop 1" << QStringList();
    // The file's SQL holds the characters \r\n, which read back as a real line break (shown as
    // '|'); a button without dbActionType reads as adbNone.
    QTest::newRow("SQL in two lines, a missing action")
        << "<TdbButton Name=\"b\" dbSQL=\"SELECT 1\\r\\nFROM t\" dbIconName=\"Save\"/>"
        << "b" << "action adbNone sql SELECT 1|FROM t icon 8" << QStringList();
    // The relative name is looked up in the project folder, where logo.png is copied, and the
    // image read from it is 96 by 72 rather than the stored 50 by 40.
    QTest::newRow("a relative picture name is the project folder's")
        << "<TdbImage Name=\"i\" dbFileName=\"logo.png\" Width=\"50\" Height=\"40\"/>"
        << "i" << "picture 96x72 transparent 0" << QStringList();
    QTest::newRow("a picture without a file keeps its stored Transparent")
        << "<TdbImage Name=\"i\" Transparent=\"False\" Width=\"50\" Height=\"40\"/>"
        << "i" << "picture 50x40 transparent 0" << QStringList();
}

// The forms text has no XML declaration and is written as UTF-8 bytes, and no tables file is
// written. Opening must still succeed, with a message only where the row expects one. The logo is
// copied next to the project for the picture rows; whether the copy worked is not checked.
void tst_FormsFile::readingRules()
{
    QFETCH(QString, controls);
    QFETCH(QString, control);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    QString forms = QStringLiteral("<main><Form1>%1</Form1></main>").arg(controls);
    const QString project = writeProject(f, QStringLiteral("P"), forms.toUtf8());
    QFile::copy(QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts/logo.png"),
                QFileInfo(project).absolutePath() + QStringLiteral("/logo.png"));
    openProject(f, project);
    QFETCH(QStringList, told);
    QCOMPARE(f.host.messageTexts(), told.isEmpty() ? QStringList() : QStringList{notKeptMessage(project, told)});
    TAForm *form = m.Components.FindAs<TAForm>(QStringLiteral("Form1"));
    QVERIFY(form);
    TPanelForm *panel = form->Components.FindAs<TPanelForm>(QStringLiteral("Form1"));
    QString shown;
    // An empty name, or one no component carries, gives the form's summary. Otherwise the
    // control's kind picks the description, and a kind that no branch handles leaves it empty.
    QWidget *w = control.isEmpty() ? nullptr : qobject_cast<QWidget *>(form->Components.Find(control));
    if (!w) {
        shown = QStringLiteral("caption '%1' client %2x%3 sizeable %4")
                    .arg(panel->Caption)
                    .arg(form->ClientSize().width())
                    .arg(form->ClientSize().height())
                    .arg(panel->Sizeable);
        if (!controlsOn(panel).isEmpty())
            shown += QStringLiteral(" controls ") + controlsOn(panel).join(QLatin1Char(' '));
        if (!tabOrderOn(panel).isEmpty())
            shown += QStringLiteral(" tab ") + tabOrderOn(panel).join(QLatin1Char(' '));
    } else if (auto *pc = qobject_cast<TdbPageControl *>(w)) {
        shown = QStringLiteral("pages");
        for (TdbTabSheet *page : pc->Pages())
            shown += QLatin1Char(' ') + page->Caption();
        shown += QStringLiteral(" current %1").arg(pc->currentIndex());
    } else if (auto *label = qobject_cast<TdbLabel *>(w)) {
        shown = QStringLiteral("at %1,%2 %3 height %4")
                    .arg(label->x())
                    .arg(label->y())
                    .arg(label->width() == label->sizeHint().width() ? "autosized" : "stored")
                    .arg(label->height());
    } else if (auto *edit = qobject_cast<TdbEdit *>(w)) {
        shown = QStringLiteral("anchors %1 filter %2 tabstop %3")
                    .arg(formats::writeAnchors(edit->dbAnchors), edit->dbFilter)
                    .arg(edit->TabStop);
    } else if (auto *button = qobject_cast<TdbButton *>(w)) {
        shown = QStringLiteral("action %1 sql %2 icon %3")
                    .arg(formats::writeEnum(button->dbActionType),
                         QString(button->dbSQL).replace(QLatin1String("\r\n"), QLatin1String("|")))
                    .arg(button->imageIndex());
    } else if (auto *image = qobject_cast<TdbImage *>(w)) {
        shown = QStringLiteral("picture %1x%2 transparent %3")
                    .arg(image->Picture().image.width())
                    .arg(image->Picture().image.height())
                    .arg(image->Transparent());
    }
    QTEST(shown, "shown");
}

// A project without form pages leaves no forms file, and opens again without forms.
void tst_FormsFile::projectWithoutFormsWritesNoFile()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // The template with nothing inside gives one empty form, so the window shows the page before
    // the forms and one form page.
    const QString project = writeProject(f, QStringLiteral("Empty"), formsTemplate.arg("").toUtf8());
    const QString forms = QFileInfo(project).absolutePath() + QStringLiteral("/forms.xml");
    openProject(f, project);
    QCOMPARE(m.PageControl->count(), 2);
    m.PageControl->setCurrentIndex(1);
    // Deleting the only form leaves nothing to write; the forms.xml written at the start must be
    // gone after the save.
    m.DeleteActiveForm();
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    QVERIFY(!QFile::exists(forms));
    m.mniCloseProject->trigger();
    // Reopened without a forms file, the project opens without a message, with no form page, and
    // can still be saved.
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(m.PageControl->count(), 1);
    QVERIFY(m.mniSave->isEnabled());
}

void tst_FormsFile::damagedFileOpensNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("says"); // what the message holds after the file's name
    const QString edit = QStringLiteral("<TdbEdit Name=\"%1\"/>");
    // A complete one-edit file, cut short in the second row by dropping its last 20 bytes.
    const QByteArray whole = formsTemplate.arg(edit.arg("Edit1")).toUtf8();
    QTest::newRow("not XML") << QByteArray("forms") << "is not well-formed XML at line 1";
    QTest::newRow("cut short") << whole.left(whole.size() - 20) << "is not well-formed XML";
    // A trailing 'x' after the UTF-16 text leaves an odd byte count.
    QTest::newRow("odd byte in UTF-16") << utf16Document(QString::fromUtf8(whole)) + 'x'
                                        << "is damaged: its text is not valid UTF-16";
    QTest::newRow("root is not main") << QByteArray("<forms/>") << "is \"forms\", not \"main\"";
    QTest::newRow("zero bytes of no UTF-16")
        << QByteArray("<\0\0\0m\0\0\0", 8)
        << "is not a text this program reads: it begins with zero bytes in no pattern of UTF-16";
    // Edit1 inside the panel and EDIT1 next to it clash: names are compared without regard to
    // case, across nesting levels.
    QTest::newRow("duplicate name")
        << formsTemplate.arg("<TdbPanel Name=\"p\">" + edit.arg("Edit1") + "</TdbPanel>"
                             + edit.arg("EDIT1"))
               .toUtf8()
        << "form Form1: A component named EDIT1 already exists";
    // The message quotes the name between doubled apostrophes.
    QTest::newRow("invalid name") << formsTemplate.arg(edit.arg("my edit")).toUtf8()
                                  << "form Form1: ''my edit'' is not a valid component name";
    QTest::newRow("no name") << formsTemplate.arg("<TdbEdit/>").toUtf8()
                             << "form Form1: '' is not a valid component name";
    QTest::newRow("letter number in a name")
        << formsTemplate.arg(edit.arg(QStringLiteral("F\u2160"))).toUtf8()
        << QStringLiteral("form Form1: ''F\u2160'' is not a valid component name");
    // Two forms whose names differ only in case clash in the same way, and the message names the
    // second.
    QTest::newRow("a form named twice")
        << QByteArray("<main><Form1/><form1/></main>")
        << "form form1: A component named form1 already exists";
}

// A forms file that cannot be taken as it stands gives one message naming it and what is wrong,
// and leaves the project closed: nothing half-read can be saved over the file.
void tst_FormsFile::damagedFileOpensNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, says);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString project = writeProject(f, QStringLiteral("Damaged"), file,
                                         "[T]\r\nisdictionary=0\r\n_a=TEXT\r\n");
    const QString forms = QFileInfo(project).absolutePath() + QStringLiteral("/forms.xml");
    openProject(f, project);
    QCOMPARE(f.host.messages.size(), 1);
    const QString text = f.host.messages[0].text;
    // The message begins with the part of Forms_file_not_opened before its first '%', followed by
    // the file's native path; 'says' must appear somewhere in it.
    QVERIFY2(text.startsWith(Lang.Forms_file_not_opened.section(QLatin1Char('%'), 0, 0)
                             + QDir::toNativeSeparators(forms)),
             qPrintable(text));
    QVERIFY2(text.contains(says), qPrintable(text));
    // The project stays closed: only the first page, no table panels, and Save, Save As and Run
    // disabled. Triggering Save anyway must leave the file's bytes as they were.
    QCOMPARE(m.PageControl->count(), 1);
    QVERIFY(m.TableEditor().Panels().isEmpty());
    QVERIFY(!m.mniSave->isEnabled() && !m.mniSaveAs->isEnabled() && !m.mniRun->isEnabled());
    m.mniSave->trigger();
    QCOMPARE(readBytes(forms), file);
}

// A tables file that cannot be read leaves the project closed as well, its forms unread.
void tst_FormsFile::unreadableTablesFileOpensNothing()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QByteArray forms = formsTemplate.arg("<TdbEdit Name=\"Edit1\"/>").toUtf8();
    const QString project = writeProject(f, QStringLiteral("P"), forms);
    const QString folder = QFileInfo(project).absolutePath();
    // mkpath makes tables.ini a folder with a folder inside it, so the tables path exists but
    // cannot be read as a file. writeProject wrote no tables file there, since none is passed.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/tables.ini/inside")));
    openProject(f, project);
    QCOMPARE(f.host.messages.size(), 1);
    QVERIFY2(f.host.messages[0].text.startsWith(QStringLiteral("Unable to read ")
                                                + QDir::toNativeSeparators(folder)),
             qPrintable(f.host.messages[0].text));
    // The forms file stays unread as well: the project is closed, and Save, triggered anyway,
    // leaves the file as written.
    QCOMPARE(m.PageControl->count(), 1);
    QVERIFY(!m.mniSave->isEnabled());
    m.mniSave->trigger();
    QCOMPARE(readBytes(folder + QStringLiteral("/forms.xml")), forms);
}

void tst_FormsFile::notAFileOpensNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("forms file is a pipe") << "forms.xml" << "pipe";
    QTest::newRow("forms file links to a device") << "forms.xml" << "device";
    QTest::newRow("tables file is a pipe") << "tables.ini" << "pipe";
}

// A pipe or a device under a project file's name is refused at once with a message, where
// reading it would wait for a writer for good or fill the memory; the project stays closed.
void tst_FormsFile::notAFileOpensNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QByteArray forms = formsTemplate.arg("<TdbEdit Name=\"Edit1\"/>").toUtf8();
    const QByteArray tables("[T]\r\nisdictionary=0\r\n_a=TEXT\r\n");
    // The file under check gets a null array, so writeProject leaves it out and the path is free
    // for the pipe or the link made next.
    const QString project = writeProject(f, QStringLiteral("P"),
                                         file == QLatin1String("forms.xml") ? QByteArray() : forms,
                                         file == QLatin1String("tables.ini") ? QByteArray() : tables);
    const QString path = QFileInfo(project).absolutePath() + QLatin1Char('/') + file;
    // The pipe row needs mkfifo to return 0; the device row makes a symbolic link to /dev/zero.
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    openProject(f, project);
    QCOMPARE(f.host.messages.size(), 1);
    const QString text = f.host.messages[0].text;
    QVERIFY2(text.contains(QStringLiteral("Unable to read %1: it is a device or a pipe, not a "
                                          "file. Put the right file in its place")
                               .arg(QDir::toNativeSeparators(path))),
             qPrintable(text));
    QCOMPARE(m.PageControl->count(), 1);
    QVERIFY(!m.mniSave->isEnabled());
}

void tst_FormsFile::failedWriteKeepsThePreviousFiles_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("failing"); // the file the message names
    QTest::addColumn<QString>("says");    // what it says after the file's name
    // Rows named "forms" and "tables" put a size limit on the save, "folder" makes the project
    // folder read-only, and a file name puts a folder in that file's place after opening. The
    // read-only row checks only the message's start up to the file's name, since its 'says' is
    // empty.
    const QString overLimit = QStringLiteral(
        "the file would be larger than the size limit for files here. Save the project on "
        "another disk or raise the limit; the previous file is kept as it was");
    QTest::newRow("the disk takes part of the forms file") << "forms" << "forms.xml" << overLimit;
    QTest::newRow("the disk takes part of the tables file") << "tables" << "tables.ini" << overLimit;
    QTest::newRow("read-only project folder") << "folder" << "tables.ini" << "";
    // Made a folder once the project is open: the rename that would replace it fails.
    QTest::newRow("forms file cannot be replaced")
        << "forms.xml" << "forms.xml"
        << "a folder stands under that name. Move or rename the folder and save again; the "
           "previous file is kept as it was";
}

// A save that fails at any of its writes leaves both files of the project as they were, byte
// for byte, and tells which file failed and why.
void tst_FormsFile::failedWriteKeepsThePreviousFiles()
{
    QFETCH(QString, refusal);
    QFETCH(QString, failing);
    QFETCH(QString, says);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QByteArray oldForms = utf16Document(formsTemplate.arg("<TdbEdit Name=\"Old\"/>"));
    const QByteArray oldTables("[Old]\r\nisdictionary=0\r\n_a=TEXT\r\n");
    const QString project = writeProject(f, QStringLiteral("P"), oldForms, oldTables);
    const QString folder = QFileInfo(project).absolutePath();
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    // A new table and a memo give both files something new to write.
    QVERIFY(m.CreateNewTableGrid(QStringLiteral("Newer"), false));
    FormPage::placeOn(m, m.GetActiveDesignPanelForm(), "tbMemo", QPoint(8, 48));
    const QString replaced = folder + QLatin1Char('/') + refusal;
    // For a file-name row, the file is moved aside to ".kept" and a folder is made under its name,
    // so the step that replaces the file fails; everything is put back at the end.
    if (refusal.contains(QLatin1Char('.'))) {
        QVERIFY(QFile::rename(replaced, replaced + QStringLiteral(".kept")));
        QVERIFY(QDir().mkpath(replaced + QStringLiteral("/inside")));
    }
    // Kept so the folder's permissions can be restored once the save has run.
    const QFile::Permissions permissions = QFile::permissions(folder);
    // The main window must be active for the Ctrl+S below to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&m));
    {
        // The limit object lives only inside this block, so only the save runs under it. Each
        // limit sits just above the old file's size, 100 bytes for forms and 10 for tables, and
        // the expected message shows the grown file does not fit.
        std::unique_ptr<FileSizeLimit> limit;
        if (refusal == QLatin1String("forms"))
            limit = std::make_unique<FileSizeLimit>(oldForms.size() + 100);
        if (refusal == QLatin1String("tables"))
            limit = std::make_unique<FileSizeLimit>(oldTables.size() + 10);
        if (refusal == QLatin1String("folder")) {
            // The superuser can write into a read-only folder, so the row could not fail there and
            // is skipped.
            if (geteuid() == 0)
                QSKIP("Folder permissions do not hold for the superuser");
            // Owner read and execute only: no file can be created in the folder during the save.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        QTest::keyClick(&m, Qt::Key_S, Qt::ControlModifier);
        // Restored inside the block, before the checks, so the reads and the clean-up below can
        // work.
        QFile::setPermissions(folder, permissions);
    }
    QCOMPARE(f.host.messages.size(), 1);
    const QString text = f.host.messages[0].text;
    // The message names the failing file in native separators, followed by the reason.
    QVERIFY2(text.startsWith(QStringLiteral("Unable to write to %1: %2")
                                 .arg(QDir::toNativeSeparators(folder + QLatin1Char('/') + failing),
                                      says)),
             qPrintable(text));
    // A failed save leaves the project unsaved.
    QVERIFY(!ProjectInfo.IsSaved);
    if (refusal.contains(QLatin1Char('.'))) {
        QVERIFY(QFileInfo::exists(replaced + QStringLiteral("/inside")));
        QVERIFY(QDir(replaced).removeRecursively());
        QVERIFY(QFile::rename(replaced + QStringLiteral(".kept"), replaced));
    }
    QCOMPARE(readBytes(folder + QStringLiteral("/forms.xml")), oldForms);
    QCOMPARE(readBytes(folder + QStringLiteral("/tables.ini")), oldTables);
    // Hidden files are listed too, so a temporary file left behind by the save would show; only
    // the three project files may remain.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
             (QStringList{"forms.xml", "P.crv", "tables.ini"}));
}

// A Save As the new folder cannot take writes nothing there, and the designer stays on the
// project it had: the caption, the next Save and the dialog, which comes back with the place
// that was chosen.
void tst_FormsFile::refusedSaveAsKeepsTheProject()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QByteArray oldForms = utf16Document(formsTemplate.arg("<TdbEdit Name=\"Old\"/>"));
    const QByteArray oldTables("[Old]\r\nisdictionary=0\r\n_a=TEXT\r\n");
    const QString project = writeProject(f, QStringLiteral("P"), oldForms, oldTables);
    const QString folder = QFileInfo(project).absolutePath();
    openProject(f, project);
    const QString caption = m.windowTitle();
    FormPage::placeOn(m, m.GetActiveDesignPanelForm(), "tbMemo", QPoint(8, 48));
    const QString other = f.path(QStringLiteral("Other"));
    QVERIFY(QDir().mkpath(other));
    const QString chosen = other + QStringLiteral("/Q.crv");
    QVERIFY(QTest::qWaitForWindowActive(&m));
    f.host.saveAnswers = {chosen};
    {
        // A limit 100 bytes above the old forms file, active only for the Save As, makes writing
        // the forms file in the new folder fail.
        const FileSizeLimit limit(oldForms.size() + 100);
        m.mniSaveAs->trigger();
    }
    QCOMPARE(f.host.messages.size(), 1);
    const QString told = f.host.messages[0].text;
    // The message names forms.xml and ends with Project_not_saved for the new folder, written with
    // a trailing separator.
    QVERIFY2(told.contains(QStringLiteral("forms.xml"))
                 && told.endsWith(Lang.Project_not_saved.arg(QDir::toNativeSeparators(other + '/'))),
             qPrintable(told));
    // Not even the report folder is left there.
    QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // The caption, the project file and the unsaved state are those from before the Save As.
    QCOMPARE(m.windowTitle(), caption);
    QCOMPARE(ProjectInfo.ProjectFile, project);
    QVERIFY(!ProjectInfo.IsSaved);
    // The next Save goes where the project is, without asking for a place.
    f.host.messages.clear();
    QTest::keyClick(&m, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QVERIFY(ProjectInfo.IsSaved);
    // The memo placed earlier makes the new forms file larger than the old one, which shows this
    // save did write.
    QVERIFY(readBytes(folder + QStringLiteral("/forms.xml")).size() > oldForms.size());
    // Save As again proposes what was chosen.
    f.host.saveAnswers = {QString()};
    m.mniSaveAs->trigger();
    QCOMPARE(f.host.saveDialogs.size(), 2);
    QCOMPARE(f.host.saveDialogs.last().folder, other);
    QCOMPARE(f.host.saveDialogs.last().fileName, QStringLiteral("Q.crv"));
}

// A copied control pasted into its own container lies over the copy with a fresh name and
// takes its place in the tab order.
void tst_FormsFile::copyPasteLiesOverTheCopy()
{
    FormPage p;
    auto *first = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    p.place<TdbEdit>("tbEdit", QPoint(16, 48));
    first->dbTable = QStringLiteral("People");
    p.press(first);
    QTest::keyClick(p.panel, Qt::Key_C, Qt::ControlModifier);
    // The copy goes to the system clipboard as text with a <clipboard> root.
    QVERIFY(platform::clipboardText().contains(QLatin1String("<clipboard>")));
    // Clicking empty space makes the form panel the selected object, so the paste goes into the
    // panel itself.
    QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(300, 300));
    // Marked saved just before, so the paste must make the project unsaved.
    ProjectInfo.IsSaved = true;
    QTest::keyClick(p.panel, Qt::Key_V, Qt::ControlModifier);
    // The pasted copy takes the next free name, Edit3, along with Edit1's geometry and properties,
    // and Edit1's place at the head of the tab order, pushing Edit1 and Edit2 one back.
    QCOMPARE(controlsOn(p.panel), (QStringList{"Edit1", "Edit2", "Edit3"}));
    auto *pasted = p.form->Components.FindAs<TdbEdit>(QStringLiteral("Edit3"));
    QCOMPARE(pasted->geometry(), first->geometry());
    QCOMPARE(pasted->dbTable, QStringLiteral("People"));
    QCOMPARE(tabOrderOn(p.panel), (QStringList{"Edit3", "Edit1", "Edit2"}));
    QVERIFY(!ProjectInfo.IsSaved);
}

// Cut and Paste puts the control back under its name; a second paste gives fresh names, to a
// pasted panel's inner controls too.
void tst_FormsFile::cutPasteRestoresTheName()
{
    FormPage p;
    auto *panel = p.place<TdbPanel>("tbPanel", QPoint(16, 16));
    p.place<TdbEdit>("tbEdit", QPoint(8, 8), panel);
    p.press(panel);
    // Selecting the panel lists it in the Structure tree (treeControls), searched at every level.
    QVERIFY(!p.m->treeControls->findItems(QStringLiteral("Panel1"),
                                          Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    ProjectInfo.IsSaved = true;
    QTest::keyClick(p.panel, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(controlsOn(p.panel).isEmpty());
    // A cut is an edit, and the Structure tree no longer shows what it took away.
    QVERIFY(!ProjectInfo.IsSaved);
    QVERIFY(p.m->treeControls->findItems(QStringLiteral("Panel1"),
                                         Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    // The first paste brings back Panel1 and Edit1 under the names the cut freed. The second finds
    // them taken and gives Panel2 and Edit2, and the inner edit keeps its place at 8, 8 inside the
    // new panel.
    QTest::keyClick(p.panel, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(p.panel, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(controlsOn(p.panel), (QStringList{"Panel1", "Panel2"}));
    QCOMPARE(controlsOn(p.form->Components.FindAs<QWidget>(QStringLiteral("Panel1"))),
             QStringList{"Edit1"});
    auto *second = p.form->Components.FindAs<QWidget>(QStringLiteral("Panel2"));
    QCOMPARE(controlsOn(second), QStringList{"Edit2"});
    QCOMPARE(second->findChild<TdbEdit *>()->pos(), QPoint(8, 8));
    QCOMPARE(p.f.host.messageTexts(), QStringList());
}

void tst_FormsFile::pasteKeepsInsideTheContainer_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left");
    // A 100-wide button at 300 in a 320-wide container is moved to 320 - 100 = 220, so it ends at
    // the container's edge; a 400-wide one cannot fit, so it goes to 0 and keeps its width.
    QTest::newRow("100 wide at 300 into 320") << 100 << 220;
    QTest::newRow("wider than the container") << 400 << 0;
}

void tst_FormsFile::pasteKeepsInsideTheContainer()
{
    QFETCH(int, width);
    FormPage p;
    p.form->SetClientSize(QSize(900, 600));
    auto *container = p.place<TdbPanel>("tbPanel", QPoint(16, 200));
    typeInto(p.grid, QStringLiteral("Width"), QStringLiteral("320"));
    typeInto(p.grid, QStringLiteral("Height"), QStringLiteral("100"));
    // The button is placed on the form, not in the container, then set to left 300 and the row's
    // width; its height stays the default 25.
    auto *button = p.place<TdbButton>("tbButton", QPoint(304, 16));
    typeInto(p.grid, QStringLiteral("Left"), QStringLiteral("300"));
    typeInto(p.grid, QStringLiteral("Width"), QString::number(width));
    QCOMPARE(button->geometry(), QRect(300, 16, width, 25));
    p.press(button);
    QTest::keyClick(p.panel, Qt::Key_C, Qt::ControlModifier);
    // Selecting the container makes it the paste target; the pasted button keeps its top of 16 and
    // its width.
    p.press(container);
    QTest::keyClick(p.panel, Qt::Key_V, Qt::ControlModifier);
    QWidget *pasted = container->findChild<TdbButton *>();
    QVERIFY(pasted);
    QTEST(pasted->x(), "left");
    QCOMPARE(pasted->y(), 16);
    QCOMPARE(pasted->width(), width);
}

void tst_FormsFile::otherClipboardTextsAreNoPaste_data()
{
    QTest::addColumn<QString>("text");
    // Neither text counts as the designer's clipboard: one is plain text, and the other has its
    // root spelled "Clipboard", where only "clipboard" is taken.
    QTest::newRow("text copied elsewhere") << "Edit1";
    QTest::newRow("the root spelled with a capital") << "<Clipboard><TdbEdit Name=\"x\"/></Clipboard>";
}

void tst_FormsFile::otherClipboardTextsAreNoPaste()
{
    QFETCH(QString, text);
    FormPage p;
    platform::setClipboardText(text);
    QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(300, 300));
    ProjectInfo.IsSaved = true;
    QTest::keyClick(p.panel, Qt::Key_V, Qt::ControlModifier);
    // Nothing is placed, the project stays saved and no message is shown.
    QVERIFY(controlsOn(p.panel).isEmpty());
    QVERIFY(ProjectInfo.IsSaved);
    QCOMPARE(p.f.host.messageTexts(), QStringList());
}

// A paste that fails on a name, or on a damaged text, leaves nothing of itself behind.
void tst_FormsFile::refusedPasteLeavesNothing()
{
    FormPage p;
    cutPanelWithEdit(p);
    // The cut panel's edit gave up its name; a new edit takes it before the paste.
    p.place<TdbEdit>("tbEdit", QPoint(16, 160));
    QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::keyClick(p.panel, Qt::Key_V, Qt::ControlModifier);
    // The pasted panel's edit cannot take the name Edit1, so the whole paste is refused with one
    // message, and the panel is not left either.
    QCOMPARE(p.f.host.messageTexts(), QStringList{"A component named Edit1 already exists."});
    QCOMPARE(controlsOn(p.panel), QStringList{"Edit1"});
    QVERIFY(!p.form->Components.Find(QStringLiteral("Panel1")));

    // An unterminated element: the second message calls it not well-formed, and the panel's
    // children are unchanged.
    platform::setClipboardText(QStringLiteral("<clipboard><TdbEdit Name=\"x\""));
    QTest::keyClick(p.panel, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.f.host.messages.size(), 2);
    QVERIFY2(p.f.host.messages[1].text.contains(QLatin1String("not well-formed")),
             qPrintable(p.f.host.messages[1].text));
    QCOMPARE(controlsOn(p.panel), QStringList{"Edit1"});
}

void tst_FormsFile::typedNamesOpenAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // Only the last two names are taken: the others are empty, hold a blank, or hold characters
    // the reader does not take.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Roman numeral") << "F\u2160" << false;
    QTest::newRow("superscript two") << "Form\u00B2" << false;
    QTest::newRow("blank") << "my edit" << false;
    QTest::newRow("letter the reader does not take") << "A\u017F" << false;
    QTest::newRow("ASCII") << "Customers_2" << true;
    QTest::newRow("Cyrillic") << "Клиенты" << true;
}

// A name typed into the inspector's Name row, for a control and for the form, or given to a new
// form, is taken only when the saved project opens again with it, in the designer and in the
// runtime; any other is refused where it was typed, the typed text kept for mending.
void tst_FormsFile::typedNamesOpenAgain()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    FormPage p;
    DesignerFixture &f = p.f;
    TfrmMain &m = *p.m;
    auto *edit = p.place<TdbEdit>("tbEdit", QPoint(16, 16));
    QVERIFY(QTest::qWaitForWindowActive(p.m));
    // An empty name gives just "''"; "my edit" gives "''my edit'' is not a valid component name.".
    const auto refusal = [](const QString &typed) {
        return (typed.isEmpty() ? QStringLiteral("''") : "''" + typed + "''")
             + QStringLiteral(" is not a valid component name.");
    };

    // Typed over the row's text and left with Down, as a user does.
    const auto enterName = [&](const QString &typed, QObject *renamed, const QString &before) {
        // Cleared so that each check sees only the message from this entry.
        f.host.messages.clear();
        QLineEdit *line = lineOf(openCell(p.grid, "Name"));
        QVERIFY(line);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        typeText(line, typed);
        // Down leaves the row, which commits the text; processEvents lets the message and the
        // rename happen before the checks.
        QTest::keyClick(line, Qt::Key_Down);
        QCoreApplication::processEvents();
        // QCOMPARE and QVERIFY inside this lambda return from the lambda only, which is why each
        // call is followed by a currentTestFailed check.
        if (accepted) {
            QCOMPARE(f.host.messageTexts(), QStringList());
            QCOMPARE(renamed->objectName(), typed);
            return;
        }
        QCOMPARE(f.host.messageTexts(), QStringList{refusal(typed)});
        // A refused name keeps the focus in a line edit inside the inspector, still holding the
        // typed text; Escape then drops the edit, so the old name stands.
        QLineEdit *kept = lineOf(QApplication::focusWidget());
        QVERIFY(kept && p.grid->isAncestorOf(kept));
        QCOMPARE(kept->text(), typed);
        QCOMPARE(renamed->objectName(), before);
        QTest::keyClick(kept, Qt::Key_Escape);
    };
    p.press(edit);
    enterName(name, edit, QStringLiteral("Edit1"));
    if (QTest::currentTestFailed())
        return;
    // Clicking empty space makes the form panel the inspector's object, so the next name goes to
    // the form.
    QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(400, 400));
    QCOMPARE(m.CurrentCtrlInspector.data(), p.panel);
    // "_f" keeps the form's name apart from the control's, since names must not repeat; an empty
    // name stays empty so its refusal is checked.
    const QString formName = name.isEmpty() ? name : name + QStringLiteral("_f");
    enterName(formName, p.panel, QStringLiteral("Form1"));
    if (QTest::currentTestFailed())
        return;
    if (!name.isEmpty()) {
        // The new-form box asks again with what was typed, and is then cancelled.
        f.host.messages.clear();
        f.host.inputAnswers = {name + QStringLiteral("_n")};
        m.tbNewForm->trigger();
        // When the name is taken, the new form adds a third tab after one prompt. When it is
        // refused, the prompt is shown a second time holding the typed text, and with no answer
        // left it is cancelled, leaving two tabs.
        QCOMPARE(m.PageControl->count(), accepted ? 3 : 2);
        QCOMPARE(f.host.inputs.size(), accepted ? 1 : 2);
        if (!accepted)
            QCOMPARE(f.host.inputs.last().value, name + QStringLiteral("_n"));
    }

    const QString folder = f.path(QStringLiteral("Names"));
    QVERIFY(QDir().mkpath(folder));
    const QString project = QDir(folder).filePath(QStringLiteral("Names.crv"));
    f.host.messages.clear();
    f.host.saveAnswers = {project};
    m.mniSaveAs->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    // The saved and reopened names are the typed ones only when they were taken; otherwise the
    // defaults stand.
    const QString form = accepted ? formName : QStringLiteral("Form1");
    const QString control = accepted ? name : QStringLiteral("Edit1");
    const TFormsDocument written =
        formats::readFormsFile(QDir(folder).filePath(QStringLiteral("forms.xml")));
    QCOMPARE(written.forms.value(0).name, form);
    QCOMPARE(written.forms.value(0).children.value(0).attribute(QStringLiteral("Name")), control);

    m.mniCloseProject->trigger();
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    TAForm *reopened = m.Components.FindAs<TAForm>(form);
    QVERIFY(reopened);
    QVERIFY(reopened->Components.FindAs<TdbEdit>(control));
    QCOMPARE(m.PageControl->count(), accepted ? 3 : 2);

    // The runtime lists the forms in order: the renamed first form and, when taken, the one named
    // with "_n".
    const QStringList lines = probe(folder);
    QCOMPARE(lines.value(0), QStringLiteral("forms\t") + form
                                 + (accepted ? QStringLiteral(",") + name + QStringLiteral("_n")
                                             : QString()));
    QVERIFY2(builtWhole(lines), qPrintable(lines.join(QLatin1Char('\n'))));
}

// What the designer does not keep (an attribute it does not store, an element of no control
// class, a page outside a page control) is one rule: the project opens, one message names each
// item and where it stands, and the next save leaves them out; a paste takes the same rule.
void tst_FormsFile::unknownContentIsToldOnOpenAndPaste()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QByteArray file = QByteArray(
        "<main><Form1 Caption=\"F\" Width=\"600\" Height=\"400\" Extra=\"1\">"
        "<TdbEdit Name=\"Edit1\" Left=\"8\" Top=\"8\" Width=\"100\" Height=\"21\" dbHint=\"h\"/>"
        "<TdbSlider Name=\"s\"><TdbEdit Name=\"Inner\"/></TdbSlider>"
        "<TdbPanel Name=\"Panel1\" Left=\"8\" Top=\"40\" Width=\"200\" Height=\"100\">"
        "<TdbTabSheet Name=\"Stray\" Caption=\"S\"><TdbEdit Name=\"OnStray\"/></TdbTabSheet>"
        "<Custom/></TdbPanel>"
        "<TdbPageControl Name=\"PC\" Left=\"8\" Top=\"160\" Width=\"200\" Height=\"100\">"
        "<TdbTabSheet Name=\"T1\" Caption=\"T\" PageIndex=\"0\" Hint=\"x\"/></TdbPageControl>"
        "<TdbButton Name=\"B\" dbActionType=\"adbPrint\" dbReportOpenIn=\"rpoPDF\"/>"
        "</Form1></main>");
    const QString project = writeProject(f, QStringLiteral("P"), file);
    const QString forms = QFileInfo(project).absolutePath() + QStringLiteral("/forms.xml");
    openProject(f, project);
    const QString left = QStringLiteral("; it is left out with all it holds");
    // The items are listed in document order, one per attribute or element. An element that is
    // left out is not listed again for what it holds.
    QCOMPARE(f.host.messageTexts(),
             QStringList{notKeptMessage(
                 project,
                 {"form Form1: the attribute Extra", "form Form1, control Edit1: the attribute dbHint",
                  "form Form1: the element TdbSlider is none of the designer's control classes" + left,
                  "form Form1, control Panel1: the page Stray stands outside a page control" + left,
                  "form Form1, control Panel1: the element Custom is none of the designer's "
                  "control classes" + left,
                  "form Form1, control T1: the attribute Hint",
                  "form Form1, control B: the value \"adbPrint\" of the attribute dbActionType, "
                  "which the designer does not know; the control's own value is saved instead"})});
    QCOMPARE(f.host.messages[0].icon, platform::Icon::Warning);
    // The project is open, with every control the designer keeps; the file is as it was.
    QVERIFY(m.mniSave->isEnabled());
    TAForm *form = m.Components.FindAs<TAForm>(QStringLiteral("Form1"));
    QVERIFY(form);
    // Edit1, Panel1, PC, T1 and B are kept. The unknown element s and the edit inside it are not
    // created, and neither are the stray page and its edit.
    for (const char *name : {"Edit1", "Panel1", "PC", "T1", "B"})
        QVERIFY2(form->Components.Find(QLatin1String(name)), name);
    for (const char *name : {"s", "Inner", "Stray", "OnStray"})
        QVERIFY2(!form->Components.Find(QLatin1String(name)), name);
    // Opening writes nothing: the file keeps its bytes until the save below.
    QCOMPARE(readBytes(forms), file);

    // Saved, the file holds only what was shown, and opens again without a word.
    f.host.messages.clear();
    m.mniSave->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    const TFormsDocument saved = formats::readFormsFile(forms);
    const QSet<QString> names = elementNames({QStringLiteral("main"), {}, saved.forms});
    QVERIFY(!names.contains(QStringLiteral("TdbSlider")) && !names.contains(QStringLiteral("Custom")));
    QVERIFY(!saved.forms.value(0).hasAttribute(QStringLiteral("Extra")));
    QVERIFY(!findElement(saved.forms.value(0), QStringLiteral("Stray")));
    m.mniCloseProject->trigger();
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());

    // A paste keeps the same rule: the control comes, and the message names what it left.
    QTabBar *bar = m.PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    TPanelForm *panel = m.GetActiveDesignPanelForm();
    platform::setClipboardText(
        QStringLiteral("<clipboard><TdbEdit Name=\"x\" Left=\"300\" Top=\"8\" Hint=\"h\">"
                       "<Custom/></TdbEdit></clipboard>"));
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(500, 300));
    QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
    // Found again, since the form found before the close belonged to the closed project.
    form = m.Components.FindAs<TAForm>(QStringLiteral("Form1"));
    // The pasted edit arrives as Edit2, not under the name x it carried. The message, under the
    // paste's own heading, lists the attribute and the element it left out.
    QVERIFY(form->Components.Find(QStringLiteral("Edit2")));
    QCOMPARE(f.host.messageTexts(),
             QStringList{Lang.Forms_paste_not_kept
                         + QStringLiteral("\r- form Form1, control Edit2: the attribute Hint"
                                          "\r- form Form1, control Edit2: the element Custom "
                                          "stands inside a control that holds no controls; it "
                                          "is left out with all it holds")});
}

void tst_FormsFile::utf16WithoutMarkOpens_data()
{
    QTest::addColumn<int>("byteOrder");
    // The encoding goes through the data table as an int and is turned back into a
    // QStringConverter::Encoding.
    QTest::newRow("little endian") << int(QStringConverter::Utf16LE);
    QTest::newRow("big endian") << int(QStringConverter::Utf16BE);
}

// A forms file another tool saved as UTF-16 without a byte-order mark opens as it reads, and
// the next save writes it as the designer always does.
void tst_FormsFile::utf16WithoutMarkOpens()
{
    QFETCH(int, byteOrder);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    // The encoder has no byte-order-mark flag, so the file starts straight with the text, whose
    // declaration still says UTF-8.
    QStringEncoder encoder{QStringConverter::Encoding(byteOrder)};
    const QByteArray file =
        encoder.encode(formsTemplate.arg(QStringLiteral("<TdbEdit Name=\"Поле1\"/>")));
    const QString project = writeProject(f, QStringLiteral("P"), file);
    const QString forms = QFileInfo(project).absolutePath() + QStringLiteral("/forms.xml");
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    TAForm *form = m.Components.FindAs<TAForm>(QStringLiteral("Form1"));
    QVERIFY(form && form->Components.Find(QStringLiteral("Поле1")));
    m.mniSave->trigger();
    // The save writes the designer's usual form, the FF FE mark and UTF-16 little-endian text, and
    // keeps the name.
    QVERIFY(readBytes(forms).startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    QCOMPARE(formats::readFormsFile(forms).forms.value(0).children.value(0).attribute(
                 QStringLiteral("Name")),
             QStringLiteral("Поле1"));
}

namespace {

// A form holding an edit "E", a page control "PC" with one page, and panels "P1" ... "Pn" one
// inside the other; the innermost holds a page control "PCX" without pages when asked.
QByteArray deepForms(int panels, bool pagelessInside)
{
    // The loop wraps from the inside out, i running from panels down to 1, so P1 is outermost and
    // Pn innermost. With two panels the result is P1 holding P2, which holds PCX when asked for.
    QByteArray inner = pagelessInside ? QByteArray("<TdbPageControl Name=\"PCX\" Left=\"2\" "
                                                   "Top=\"2\" Width=\"100\" Height=\"80\"/>")
                                      : QByteArray();
    for (int i = panels; i >= 1; --i)
        inner = QStringLiteral("<TdbPanel Name=\"P%1\" Left=\"1\" Top=\"1\" Width=\"300\" "
                               "Height=\"300\">")
                    .arg(i)
                    .toUtf8()
              + inner + "</TdbPanel>";
    return "<main><Form1 Caption=\"F\" Width=\"800\" Height=\"600\">"
           "<TdbEdit Name=\"E\" Left=\"400\" Top=\"8\" Width=\"100\" Height=\"21\"/>"
           "<TdbPageControl Name=\"PC\" Left=\"400\" Top=\"100\" Width=\"150\" Height=\"100\">"
           "<TdbTabSheet Name=\"S1\" Caption=\"S1\" PageIndex=\"0\"/></TdbPageControl>"
         + inner + "</Form1></main>";
}

// The greatest nesting of the document's controls, as the reader counts element levels.
int deepestNesting(const TXmlElement &element)
{
    // A leaf counts 0 and each level of children adds one. A form holding only E counts 1, a form
    // whose panels go n deep counts n, and n + 1 with PCX inside.
    int deepest = 0;
    for (const TXmlElement &child : element.children)
        deepest = std::max(deepest, 1 + deepestNesting(child));
    return deepest;
}

} // namespace

void tst_FormsFile::nestingStaysWithinWhatOpens_data()
{
    QTest::addColumn<int>("panels");
    QTest::addColumn<QString>("action"); // "paste <control>", "place <palette button>", "new page"
    QTest::addColumn<int>("reached");    // the nesting it would reach
    QTest::addColumn<bool>("accepted");
    // The limit is formats::maxControlNesting. A pasted P1 brings its own 130 levels into P130,
    // reaching 260. A page control takes two levels, one for itself and one for its pages, so
    // placing one at limit - 1 reaches limit + 1. A new page in PCX, which sits at the limit,
    // reaches limit + 1.
    const int limit = formats::maxControlNesting;
    QTest::newRow("a deep panel pasted into its own innermost panel")
        << 130 << "paste P1" << 260 << false;
    QTest::newRow("an edit pasted at the deepest level") << limit - 1 << "paste E" << limit << true;
    QTest::newRow("an edit pasted one level deeper") << limit << "paste E" << limit + 1 << false;
    QTest::newRow("a page control and its page pasted at the deepest levels")
        << limit - 2 << "paste PC" << limit << true;
    QTest::newRow("a page control pasted, its page one level deeper")
        << limit - 1 << "paste PC" << limit + 1 << false;
    QTest::newRow("a panel placed at the deepest level")
        << limit - 1 << "place tbPanel" << limit << true;
    QTest::newRow("a panel placed one level deeper") << limit << "place tbPanel" << limit + 1 << false;
    QTest::newRow("a page control placed, its pages one level deeper")
        << limit - 1 << "place tbPageControl" << limit + 1 << false;
    QTest::newRow("a page added one level deeper than a form holds")
        << limit - 1 << "new page" << limit + 1 << false;
}

// Paste, placing and a new page make no control deeper than the forms file's reader takes,
// with a message where the user did it; what they make saves, and the designer and the
// runtime open it again.
void tst_FormsFile::nestingStaysWithinWhatOpens()
{
    QFETCH(int, panels);
    QFETCH(QString, action);
    QFETCH(int, reached);
    QFETCH(bool, accepted);
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const bool newPage = action == QLatin1String("new page");
    // In the new-page row the innermost panel holds the page control PCX with no pages, which is
    // the target; in the other rows the target is the innermost panel.
    const QString project = writeProject(f, QStringLiteral("Deep"), deepForms(panels, newPage));
    const QString folder = QFileInfo(project).absolutePath();
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QTabBar *bar = m.PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    TPanelForm *panel = m.GetActiveDesignPanelForm();
    TAForm *form = m.GetActiveDesignForm();
    QWidget *target = form->Components.FindAs<QWidget>(
        newPage ? QStringLiteral("PCX") : QStringLiteral("P%1").arg(panels));
    QVERIFY(target);
    // A press and a release at the same point select a control without dragging it.
    const auto press = [](QWidget *control) {
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(2, 2));
    };
    const qsizetype before = form->Components.Count();
    ProjectInfo.IsSaved = true;
    if (action.startsWith(QLatin1String("paste "))) {
        QWidget *copied = form->Components.FindAs<QWidget>(action.mid(6));
        press(copied);
        // The copied control must be the grab handle's working control before Ctrl+C, so that this
        // control is the one copied.
        QCOMPARE(DesignGrabHandle->ControlForWork(), copied);
        QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
        press(target);
        QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
    } else if (action.startsWith(QLatin1String("place "))) {
        FormPage::placeOn(m, target, action.mid(6).toLatin1().constData(), QPoint(8, 8));
    } else {
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(30, 40));
        QCOMPARE(DesignGrabHandle->PopupComponent(), target);
        DesignGrabHandle->PopupMenu->findChild<QAction *>(QStringLiteral("mniNewPage"))->trigger();
        DesignGrabHandle->PopupMenu->hide();
    }
    // A paste has its own message, while placing and a new page share Place_nests_too_deep; both
    // are filled with the reached depth and the limit.
    const QString message =
        (action.startsWith(QLatin1String("paste ")) ? Lang.Paste_nests_too_deep
                                                    : Lang.Place_nests_too_deep)
            .arg(reached)
            .arg(formats::maxControlNesting);
    QCOMPARE(f.host.messageTexts(), accepted ? QStringList() : QStringList{message});
    // The component count grows, and the project becomes unsaved, only when the action is allowed.
    QCOMPARE(form->Components.Count() > before, accepted);
    QCOMPARE(ProjectInfo.IsSaved, !accepted);

    // Saved, it opens again in the designer and through the reader the runtime uses.
    m.mniSave->trigger();
    // The save adds no message: the list still holds only what the refused action gave.
    QCOMPARE(f.host.messageTexts(), accepted ? QStringList() : QStringList{message});
    const TFormsDocument saved = formats::readFormsFile(folder + QStringLiteral("/forms.xml"));
    // When the action was allowed, the saved depth is the depth it reached; otherwise it is what
    // the file started with, the panels plus one for PCX in the new-page row.
    QCOMPARE(deepestNesting(saved.forms.value(0)), accepted ? reached : panels + (newPage ? 1 : 0));
    const int components = form->Components.Count();
    m.mniCloseProject->trigger();
    f.host.messages.clear();
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(m.Components.FindAs<TAForm>(QStringLiteral("Form1"))->Components.Count(), components);
    const QStringList lines = probe(folder);
    QVERIFY2(builtWhole(lines), qPrintable(lines.join(QLatin1Char('\n'))));
}

// A page control narrower than its frame (no width in the file) has a page area of negative
// width; its pages are stored with the width 0 the reader gives them, so that the project saves
// the same file again once reopened.
void tst_FormsFile::pagesOfATooNarrowPageControlSaveAsTheyReopen()
{
    DesignerFixture f;
    TfrmMain &m = *f.main();
    const QString project = writeProject(
        f, QStringLiteral("Narrow"),
        formsTemplate
            .arg(QStringLiteral("<TdbPageControl Name=\"pc\" Height=\"100\">"
                                "<TdbTabSheet Name=\"a\" Caption=\"A\" PageIndex=\"0\"/>"
                                "<TdbTabSheet Name=\"b\" Caption=\"B\" PageIndex=\"1\"/>"
                                "</TdbPageControl>"))
            .toUtf8());
    const QString forms = QFileInfo(project).absolutePath() + QStringLiteral("/forms.xml");
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    m.mniSave->trigger();
    const QByteArray first = readBytes(forms);
    const TFormsDocument written = formats::readFormsFile(forms);
    const TXmlElement pageControl = written.forms.value(0).children.value(0);
    QCOMPARE(pageControl.children.size(), 2);
    // Each page is stored with width 0.
    for (const TXmlElement &page : pageControl.children)
        QCOMPARE(page.attribute(QStringLiteral("Width")), QStringLiteral("0"));

    m.mniCloseProject->trigger();
    openProject(f, project);
    QCOMPARE(f.host.messageTexts(), QStringList());
    m.mniSave->trigger();
    const QByteArray second = readBytes(forms);
    // Reopened and saved again, the bytes match the first save.
    QVERIFY2(second == first, qPrintable(firstDifferentLines(first, second)));
}

// Every class attribute of the registry has one binding in the designer, in writing order, of
// the accessors its kind needs; a row it names is one of the class's inspector rows.
void tst_FormsFile::everyClassAttributeIsBound()
{
    using K = formats::TAttributeKind;
    // The bindings' attribute names must equal classAttributes() in order. Only then does
    // bindings[i] line up with classAttributeInfo[i] below, and a failing QCOMPARE ends the test
    // before the loop.
    for (const formats::TControlClassInfo &info : formats::controlClasses()) {
        const QList<TStoredBinding> &bindings = StoredClassOf(info.id).bindings;
        QStringList bound;
        for (const TStoredBinding &b : bindings)
            bound.append(b.attribute);
        QCOMPARE(bound, info.classAttributes());
        for (qsizetype i = 0; i < bindings.size(); ++i) {
            const TStoredBinding &b = bindings[i];
            const K kind = info.classAttributeInfo[i].kind;
            // Text, filter and SQL attributes are bound through text and setText and have no value
            // accessors; every other kind is bound the other way round.
            const bool textual = kind == K::Text || kind == K::Filter || kind == K::Sql;
            QVERIFY2(textual ? b.text && b.setText && !b.value : b.value && b.setValue && !b.text,
                     qPrintable(info.name + QLatin1Char('.') + b.attribute));
            // A binding that names an inspector row must name one of the class's rows.
            if (!b.row.isEmpty())
                QVERIFY2(designClassInfo(info.id).inspectorRows.contains(b.row),
                         qPrintable(info.name + QLatin1Char('.') + b.attribute));
        }
    }
}

namespace {

// A stored value other than the attribute's default, of two kinds (0 and 1), so that a value a
// control starts with never passes for one read back: texts, numbers inside the bounds,
// "True" and "False", the last and the first value names.
QString probeValue(const formats::TAttributeInfo &a, int variant)
{
    using K = formats::TAttributeKind;
    const QString &n = a.name;
    // "Probe" lets savedAgain find the element after saving.
    if (n == QLatin1String("Name"))
        return QStringLiteral("Probe");
    // A single control is first in its tab order; a page's index is its place among pages.
    if (n == QLatin1String("TabOrder"))
        return QStringLiteral("0");
    // Variant 0 gives the probed page index 1 and its sibling in formsHolding index 0; variant 1
    // swaps them, so the two pages always hold 0 and 1.
    if (n == QLatin1String("PageIndex"))
        return variant == 0 ? QStringLiteral("1") : QStringLiteral("0");
    switch (a.kind) {
    case K::Text:
        return (variant == 0 ? QStringLiteral("A_") : QStringLiteral("B_")) + n;
    case K::Filter:
        return variant == 0 ? QStringLiteral("(") : QStringLiteral(")=");
    case K::Sql:
        // The SQL holds the characters \r\n, the file's form of a line break.
        return variant == 0 ? QStringLiteral("SELECT 1\\r\\nFROM t") : QStringLiteral("B");
    case K::Boolean:
        return variant == 0 ? QStringLiteral("True") : QStringLiteral("False");
    case K::Enumeration:
        return variant == 0 ? a.names().last() : a.names().first();
    case K::Anchors:
        return variant == 0 ? QStringLiteral("2121") : QStringLiteral("1212");
    case K::Bits:
        return QString::number(variant == 0 ? 3 : 12);
    case K::Integer:
        break;
    }
    static const QHash<QString, QList<int>> chosen{
        {QStringLiteral("Left"), {17, -5}},     {QStringLiteral("Top"), {23, 9}},
        {QStringLiteral("Width"), {150, 90}},   {QStringLiteral("Height"), {60, 45}},
        {QStringLiteral("FontSize"), {12, 10}}, {QStringLiteral("FontColor"), {255, 65280}},
        {QStringLiteral("Color"), {255, 123456}}};
    // An integer not listed takes its default plus 7 in variant 0 and plus 4 (7 - 3) in variant 1,
    // so a default of 0 gives 7 and 4. The result is clamped into the attribute's bounds, so a
    // narrow range can pull it back to a bound.
    const int value = chosen.contains(n) ? chosen[n][variant] : a.defaultValue + 7 - 3 * variant;
    return QString::number(std::clamp(value, a.minimum, a.maximum));
}

// A forms file of one form holding `control` (a page inside a page control, with a second
// page beside it), as an XML text.
QByteArray formsHolding(const formats::TControlClassInfo &info, const QString &control,
                        int variant)
{
    QString inner = control;
    // A page outside a page control would be left out, so the probed page is wrapped in "pc" with
    // a sibling "other", which takes the PageIndex the probed page does not.
    if (info.id == TControlClass::TdbTabSheet)
        inner = QStringLiteral("<TdbPageControl Name=\"pc\" Left=\"0\" Top=\"0\" Width=\"300\" "
                               "Height=\"200\">%1<TdbTabSheet Name=\"other\" PageIndex=\"%2\"/>"
                               "</TdbPageControl>")
                    .arg(control)
                    .arg(variant == 0 ? 0 : 1);
    return formsTemplate.arg(inner).toUtf8();
}

QString xmlText(QString text)
{
    // '&' is replaced first, so the entities made for '<' and '"' are not escaped again; the value
    // goes between double quotes, so '>' and apostrophes need nothing.
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// The attributes of the element of that name anywhere in the saved forms file.
const TXmlElement *elementNamed(const QList<TXmlElement> &elements, const QString &name)
{
    // Depth-first over the list and each element's children, returning the first element whose
    // Name matches.
    for (const TXmlElement &e : elements) {
        if (e.attribute(QStringLiteral("Name")) == name)
            return &e;
        if (const TXmlElement *found = elementNamed(e.children, name))
            return found;
    }
    return nullptr;
}

// Opens the project written with the control's element and saves it again; the element saved.
QList<QPair<QString, QString>> savedAgain(const formats::TControlClassInfo &info,
                                          const QList<QPair<QString, QString>> &attributes,
                                          int variant)
{
    // Each call has its own fixture, so each probe opens in a fresh designer.
    DesignerFixture f;
    QString control = QLatin1Char('<') + info.name;
    // The attributes go into one self-closing element in the given order, each value escaped for a
    // double-quoted attribute.
    for (const auto &[name, value] : attributes)
        control += QStringLiteral(" %1=\"%2\"").arg(name, xmlText(value));
    control += QStringLiteral("/>");
    const QString project =
        writeProject(f, QStringLiteral("Probe"), formsHolding(info, control, variant),
                     "[things]\r\nisdictionary=0\r\n_name=TEXT\r\n");
    openProject(f, project);
    // Any message on opening comes back as a single pair named "told", with the messages joined by
    // '|', so the caller's comparison shows them as a difference.
    if (!f.host.messageTexts().isEmpty())
        return {{QStringLiteral("told"), f.host.messageTexts().join(QLatin1Char('|'))}};
    f.main()->mniSave->trigger();
    const TFormsDocument saved = formats::readFormsFile(
        QFileInfo(project).absoluteDir().filePath(QStringLiteral("forms.xml")));
    const TXmlElement *element = elementNamed(saved.forms, QStringLiteral("Probe"));
    // The saved element's attributes in file order, or an empty list if no element named Probe was
    // saved.
    return element ? element->attributes : QList<QPair<QString, QString>>();
}

} // namespace

void tst_FormsFile::everyStoredAttributeSavesBack_data()
{
    QTest::addColumn<int>("controlClass");
    QTest::addColumn<int>("variant");
    // One row per registered class and variant, named after both, such as "TdbEdit 0".
    for (const formats::TControlClassInfo &info : formats::controlClasses())
        for (int variant = 0; variant < 2; ++variant)
            QTest::addRow("%s %d", qPrintable(info.name), variant) << int(info.id) << variant;
}

// Each attribute the registry gives a class, set to a value that is not its default, opens in
// the designer and is saved back as it was: a value the reader or the writer leaves out fails.
void tst_FormsFile::everyStoredAttributeSavesBack()
{
    QFETCH(int, controlClass);
    QFETCH(int, variant);
    const formats::TControlClassInfo &info =
        formats::controlClassInfo(TControlClass(controlClass));
    QList<QPair<QString, QString>> attributes;
    for (const formats::TAttributeInfo &a : formats::controlAttributeInfo(info.id))
        attributes.append({a.name, probeValue(a, variant)});
    const QList<QPair<QString, QString>> saved = savedAgain(info, attributes, variant);
    QStringList differences;
    // Compared position by position, so the order counts as well as the values; value() gives an
    // empty pair past the end of the shorter list, so a missing or extra attribute shows.
    for (qsizetype i = 0; i < std::max(attributes.size(), saved.size()); ++i) {
        const auto written = attributes.value(i);
        const auto read = saved.value(i);
        if (written != read)
            differences.append(written.first + QLatin1Char('=') + written.second
                               + QStringLiteral(" saved as ") + read.first + QLatin1Char('=')
                               + read.second);
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

void tst_FormsFile::outOfBoundValuesAreHeldToTheBounds_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("saved");
    // Values beyond the bounds come back at the nearest bound: Left 99999 as 32767, a negative
    // Width as 0 and FontSize 0 as 1; an unreadable FontSize comes back as 8.
    QTest::newRow("Left beyond the right") << "Left" << "99999" << "32767";
    QTest::newRow("Top beyond the left") << "Top" << "-99999" << "-32767";
    QTest::newRow("negative Width") << "Width" << "-5" << "0";
    QTest::newRow("Height beyond") << "Height" << "70000" << "32767";
    QTest::newRow("FontSize beyond") << "FontSize" << "5000" << "1638";
    QTest::newRow("FontSize 0") << "FontSize" << "0" << "1";
    QTest::newRow("unreadable FontSize") << "FontSize" << "big" << "8";
    QTest::newRow("DefaultRowHeight beyond") << "DefaultRowHeight" << "99999" << "32767";
}

// A grid with one value out of its bounds opens held to them and is saved so.
void tst_FormsFile::outOfBoundValuesAreHeldToTheBounds()
{
    QFETCH(QString, attribute);
    QFETCH(QString, stored);
    const formats::TControlClassInfo &info =
        formats::controlClassInfo(TControlClass::TdbStringGrid);
    // Only Name and the attribute under check are stored, and the rest is left to the class; the
    // variant has no effect here, since the grid is not a page.
    const QList<QPair<QString, QString>> saved = savedAgain(
        info, {{QStringLiteral("Name"), QStringLiteral("Probe")}, {attribute, stored}}, 1);
    // "missing" stays when the attribute is not saved, and a message on opening yields only a
    // "told" pair, so either case fails the comparison.
    QString value = QStringLiteral("missing");
    for (const auto &[name, text] : saved)
        if (name == attribute)
            value = text;
    QTEST(value, "saved");
}

CORVINA_TEST(tst_FormsFile)
#include "tst_formsFile.moc"

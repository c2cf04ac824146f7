#include "runtime/app/dbLoadForm.h"

#include "formats/ComponentName.h"
#include "formats/FormsFile.h"
#include "platform/Colors.h"
#include "platform/ExceptionHandler.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

using formats::TControlClass;
using formats::TXmlElement;

namespace {

// Where a tab sheet keeps its stored page index until the pages are put in order.
const char *pageIndexProperty = "PageIndex";

// The operators each kind of search control allows; any other stored value searches with "=".
QString checkedFilter(const QString &stored, bool allowsContains)
{
    const QString filter = formats::readFilter(stored);
    static const QStringList comparisons{"=", ">", ">=", "<", "<="};
    if (comparisons.contains(filter) || (allowsContains && filter == QLatin1String("%s%")))
        return filter;
    return QStringLiteral("=");
}

int integer(const TXmlElement &e, const char *name, int defaultValue)
{
    return formats::readInteger(e.attribute(QLatin1String(name)), defaultValue);
}

// Sizes and positions from the file, bounded to what a window system can place and a font can
// draw before any arithmetic on them: a form taller than any screen is clamped.
constexpr int maxCoordinate = 32767;
constexpr int maxFontPoints = 1638;

int coordinate(const TXmlElement &e, const char *name, int defaultValue)
{
    return std::clamp(integer(e, name, defaultValue), -maxCoordinate, maxCoordinate);
}

int extent(const TXmlElement &e, const char *name, int defaultValue)
{
    return std::clamp(integer(e, name, defaultValue), 0, maxCoordinate);
}

bool boolean(const TXmlElement &e, const char *name)
{
    return formats::readBoolean(e.attribute(QLatin1String(name)));
}

QString text(const TXmlElement &e, const char *name) { return e.attribute(QLatin1String(name)); }

template <typename E> void readEnumInto(const TXmlElement &e, const char *name, E &value)
{
    if (const auto read = formats::readEnum<E>(e.attribute(QLatin1String(name))))
        value = *read;
}

void setPositionAndSize(QWidget *control, const TXmlElement &e)
{
    control->setGeometry(coordinate(e, "Left", 0), coordinate(e, "Top", 0), extent(e, "Width", 0),
                         extent(e, "Height", 0));
}

void readPictureLayout(TImage *image, const TXmlElement &e)
{
    image->setProportional(boolean(e, "Proportional"));
    image->setStretch(boolean(e, "Stretch"));
    image->setTransparent(boolean(e, "Transparent"));
}

void setAnchorsFrom(QWidget *control, const TXmlElement &e)
{
    if (const auto anchors = formats::readAnchors(text(e, "dbAnchors")))
        SetAnchors(control, *anchors);
}

void setFontFrom(QWidget *control, const TXmlElement &e)
{
    QFont font = control->font();
    if (const QString name = text(e, "FontName"); !name.isEmpty())
        font.setFamily(name);
    font.setPointSize(std::clamp(integer(e, "FontSize", 8), 1, maxFontPoints));
    const int style = integer(e, "FontStyle", 0) & 0xFF;
    font.setBold(style & formats::fsBold);
    font.setItalic(style & formats::fsItalic);
    font.setUnderline(style & formats::fsUnderline);
    font.setStrikeOut(style & formats::fsStrikeOut);
    control->setFont(font);
    platform::setFontColor(control, integer(e, "FontColor", 0));
}

// A control whose tab stop is off can still be clicked, but Tab passes it by; a date picker
// is reached through its check box and its editor, so they lose their tab stops.
void setTabStop(QWidget *control, bool tabStop)
{
    if (tabStop)
        return;
    QList<QWidget *> parts;
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(control))
        parts << picker->checkBox() << picker->editor();
    else
        parts << control;
    for (QWidget *part : parts)
        if (part->focusPolicy() != Qt::NoFocus)
            part->setFocusPolicy(Qt::ClickFocus);
}

// Moves pages so that a page stored with index p stands at position p.
void orderPages(QTabWidget *pages)
{
    for (int p = 0; p < pages->count(); ++p)
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->property(pageIndexProperty).toInt() == p && i != p)
                pages->tabBar()->moveTab(i, std::min(p, pages->count() - 1));
    pages->setCurrentIndex(0);
}

// Each sorted item moves its control to the position its key names in the container's tab
// list. Keys 0, 1, 2 ... naming every control of the list once, as the designer writes them,
// give the sorted order itself, which is taken without moving item by item.
void applyTabOrder(QList<QWidget *> &list, const QStringList &sortedItems,
                   const TComponentList &components)
{
    QList<QWidget *> controls;
    controls.reserve(sortedItems.size());
    for (const QString &item : sortedItems)
        controls.append(qobject_cast<QWidget *>(components.Find(formats::tabOrderItemName(item))));
    bool inSequence = sortedItems.size() == list.size();
    QSet<QWidget *> unplaced;
    if (inSequence)
        unplaced = QSet<QWidget *>(list.cbegin(), list.cend());
    for (qsizetype i = 0; inSequence && i < sortedItems.size(); ++i)
        inSequence = formats::tabOrderKey(sortedItems[i]) == i && unplaced.remove(controls[i]);
    if (inSequence) {
        list = controls;
        return;
    }
    for (qsizetype i = 0; i < sortedItems.size(); ++i) {
        const qsizetype at = list.indexOf(controls[i]);
        if (at < 0)
            continue;
        list.removeAt(at);
        list.insert(std::clamp<qsizetype>(formats::tabOrderKey(sortedItems[i]), 0, list.size()),
                    controls[i]);
    }
}

class FormBuilder {
public:
    FormBuilder(TRunProject &project, TFormOwner &form) : m_project(project), m_form(form) {}

    void build(QWidget *container, const TXmlElement &element);
    // The form's tab sequence, depth-first in each container's tab order.
    void finishTabOrder(QWidget *root);

private:
    QWidget *create(const formats::TControlClassInfo &info, QWidget *container,
                    const TXmlElement &e);
    void readButton(TdbButton *b, const TXmlElement &e);
    void readGrid(TdbStringGridEx *g, const TXmlElement &e);
    void readFileBox(TdbFileToDatabase *box, const TXmlElement &e);

    TRunProject &m_project;
    TFormOwner &m_form;
    // Each container's controls in its tab order.
    QHash<QWidget *, QList<QWidget *>> m_tabLists;
};

void FormBuilder::build(QWidget *container, const TXmlElement &element)
{
    QStringList tabItems;
    for (const TXmlElement &child : element.children) {
        const formats::TControlClassInfo *info = formats::controlClassByName(child.name);
        if (!info)
            continue;
        if (info->id == TControlClass::TdbTabSheet && !qobject_cast<QTabWidget *>(container))
            continue;
        const QString name = child.attribute(QStringLiteral("Name"));
        formats::CheckComponentName(m_form.Components, name);
        QWidget *control = create(*info, container, child);
        m_form.Components.Add(control);
        // The main window is already on the screen when its controls arrive; a page control
        // shows its pages itself.
        if (info->id != TControlClass::TdbTabSheet)
            control->show();
        if (info->hasTabOrder) {
            tabItems.append(child.attribute(QStringLiteral("TabOrder")) + QLatin1Char(',') + name);
            m_tabLists[container].append(control);
        }
        if (info->id == TControlClass::TdbTabSheet) {
            auto *pages = qobject_cast<QTabWidget *>(container);
            orderPages(pages);
        }
        if (info->id == TControlClass::TdbPanel || info->id == TControlClass::TdbGroupBox
            || info->id == TControlClass::TdbPageControl || info->id == TControlClass::TdbTabSheet)
            build(control, child);
    }

    std::stable_sort(tabItems.begin(), tabItems.end(), formats::CompareTabOrderItems);
    applyTabOrder(m_tabLists[container], tabItems, m_form.Components);
}

void FormBuilder::finishTabOrder(QWidget *root)
{
    QList<QWidget *> sequence;
    std::function<void(QWidget *)> walk = [&](QWidget *container) {
        const QList<QWidget *> children = m_tabLists.value(container);
        for (QWidget *control : children) {
            sequence.append(control);
            if (auto *pages = qobject_cast<QTabWidget *>(control)) {
                for (int i = 0; i < pages->count(); ++i)
                    walk(pages->widget(i));
            } else {
                walk(control);
            }
        }
    };
    walk(root);
    m_form.TabOrderList.clear();
    QWidget *previous = nullptr;
    for (QWidget *control : sequence) {
        m_form.TabOrderList.append(control);
        if (control->focusPolicy() & Qt::TabFocus || control->focusProxy()) {
            if (previous)
                QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

void FormBuilder::readButton(TdbButton *b, const TXmlElement &e)
{
    b->setText(text(e, "Caption"));
    b->setImageList(&m_project.ImageListButtonIcons);
    b->ApplyIconName(text(e, "dbIconName"));
    readEnumInto(e, "dbActionType", b->dbActionType);
    readEnumInto(e, "dbReportOpenIn", b->dbReportOpenIn);
    b->dbGeneralTable = text(e, "dbGeneralTable");
    b->dbListControls = text(e, "dbListControls");
    b->dbListFields = text(e, "dbListFields");
    b->dbListFieldsNames = text(e, "dbListFieldsNames");
    b->dbResultControl = text(e, "dbResultControl");
    b->dbFormName = text(e, "dbFormName");
    b->dbSQL = formats::readSql(text(e, "dbSQL"));
    b->dbSortField = text(e, "dbSortField");
    b->dbSortAsc = boolean(e, "dbSortAsc");
    b->dbConfirmDelete = boolean(e, "dbConfirmDelete");
    b->dbReportFile = text(e, "dbReportFile");
    QObject::connect(b, &QPushButton::clicked, b,
                     platform::guarded([project = &m_project, b] { project->OnButtonClick(b); }));
    switch (b->dbActionType) {
    case TActionDbType::adbSaveRecord:
        m_form.DefaultButton = b;
        b->setDefault(true);
        break;
    case TActionDbType::adbCloseForm:
        m_form.CancelButton = b;
        break;
    case TActionDbType::adbReport:
        b->dbGeneralTableId = -1;
        break;
    default:
        break;
    }
}

void FormBuilder::readGrid(TdbStringGridEx *g, const TXmlElement &e)
{
    g->setDefaultRowHeight(integer(e, "DefaultRowHeight", 18));
    formats::TGridDrawingStyle style = formats::TGridDrawingStyle::gdsGradient;
    readEnumInto(e, "DrawingStyle", style);
    g->setDrawingStyle(style);
    g->dbGeneralTable = text(e, "dbGeneralTable");
    g->dbListFields = text(e, "dbListFields");
    g->dbListFieldsNames = text(e, "dbListFieldsNames");
    g->dbAutoExecute = boolean(e, "dbAutoExecute");
    g->dbSortField = text(e, "dbSortField");
    g->dbSortAsc = boolean(e, "dbSortAsc");
    g->setDbSQLConnection(&m_project.SQLConnection);
    const int clientWidth = g->width() - 2 * g->frameWidth();
    g->setDefaultColWidth(clientWidth / std::max(1, g->ColCount()) - 1);
}

// The box keeps the height its font gives it.
void FormBuilder::readFileBox(TdbFileToDatabase *box, const TXmlElement &e)
{
    box->setGeometry(coordinate(e, "Left", 0), coordinate(e, "Top", 0), extent(e, "Width", 0),
                     box->sizeHint().height());
    box->setImages(&m_project.ImageListButtonEdit);
    TEditButton *left = box->LeftButton();
    left->ImageIndex = 4;
    left->HotImageIndex = 5;
    left->PressedImageIndex = 6;
    left->setToolTip(QStringLiteral("Выбрать файл для сохранения в базу данных."));
    left->show();
    TEditButton *right = box->RightButton();
    right->ImageIndex = 0;
    right->HotImageIndex = 1;
    right->PressedImageIndex = 2;
    right->DisabledImageIndex = 3;
    right->setToolTip(QStringLiteral("Сохранение или открытие файла из базы данных."));
    right->show();
    box->dbTable = text(e, "dbTable");
    box->dbField = text(e, "dbField");
    platform::setBackgroundColor(box, integer(e, "Color", formats::clWindow));
    box->setDbSQLConnection(&m_project.SQLConnection);
}

QWidget *FormBuilder::create(const formats::TControlClassInfo &info, QWidget *container,
                             const TXmlElement &e)
{
    QWidget *control = nullptr;
    switch (info.id) {
    case TControlClass::TdbButton: {
        auto *b = new TdbButton(container);
        control = b;
        setPositionAndSize(b, e);
        readButton(b, e);
        break;
    }
    case TControlClass::TdbEdit: {
        auto *ed = new TdbEdit(container);
        control = ed;
        setPositionAndSize(ed, e);
        ed->setReadOnly(boolean(e, "ReadOnly"));
        ed->dbDefaultValue = text(e, "dbDefaultValue");
        ed->setEditMask(text(e, "dbEditMask"));
        ed->dbFilter = checkedFilter(text(e, "dbFilter"), true);
        ed->dbTable = text(e, "dbTable");
        ed->dbField = text(e, "dbField");
        platform::setBackgroundColor(ed, integer(e, "Color", formats::clWindow));
        break;
    }
    case TControlClass::TdbEditCount: {
        auto *ed = new TdbEditCount(container);
        control = ed;
        setPositionAndSize(ed, e);
        ed->setReadOnly(boolean(e, "ReadOnly"));
        ed->dbTable = text(e, "dbTable");
        ed->dbBeginValue = integer(e, "dbBeginValue", 1);
        platform::setBackgroundColor(ed, integer(e, "Color", formats::clWindow));
        ed->clear();
        break;
    }
    case TControlClass::TdbMemo: {
        auto *m = new TdbMemo(container);
        control = m;
        setPositionAndSize(m, e);
        m->setReadOnly(boolean(e, "ReadOnly"));
        m->dbDefaultValue = text(e, "dbDefaultValue");
        m->dbTable = text(e, "dbTable");
        m->dbField = text(e, "dbField");
        platform::setBackgroundColor(m, integer(e, "Color", formats::clWindow));
        m->clear();
        break;
    }
    case TControlClass::TdbCheckBox: {
        auto *c = new TdbCheckBox(container);
        control = c;
        setPositionAndSize(c, e);
        c->setText(text(e, "Caption"));
        c->dbTable = text(e, "dbTable");
        c->dbField = text(e, "dbField");
        c->setTristate(boolean(e, "AllowGrayed"));
        readEnumInto(e, "dbDefaultState", c->dbDefaultState);
        c->setState(c->dbDefaultState);
        break;
    }
    case TControlClass::TdbDateTimePicker: {
        auto *p = new TdbDateTimePicker(container);
        control = p;
        p->setChecked(false);
        setPositionAndSize(p, e);
        TDateTimeKind kind = TDateTimeKind::dtkDate;
        readEnumInto(e, "Kind", kind);
        p->setKind(kind);
        p->setFormat(text(e, "Format"));
        p->dbFilter = checkedFilter(text(e, "dbFilter"), false);
        TDTDateFormat dateFormat = p->DateFormat();
        readEnumInto(e, "DateFormat", dateFormat);
        p->setDateFormat(dateFormat);
        p->dbTable = text(e, "dbTable");
        p->dbField = text(e, "dbField");
        p->dbCalendarControl = text(e, "dbCalendarControl");
        p->dbDefaultChecked = boolean(e, "dbDefaultChecked");
        p->setChecked(p->dbDefaultChecked);
        break;
    }
    case TControlClass::TdbMonthCalendar: {
        auto *c = new TdbMonthCalendar(container);
        control = c;
        setPositionAndSize(c, e);
        c->dbFilter = checkedFilter(text(e, "dbFilter"), false);
        c->dbTable = text(e, "dbTable");
        c->dbField = text(e, "dbField");
        break;
    }
    case TControlClass::TdbComboBox: {
        auto *c = new TdbComboBox(container);
        control = c;
        setPositionAndSize(c, e);
        c->dbTable = text(e, "dbTable");
        c->dbField = text(e, "dbField");
        c->dbDefaultID = integer(e, "dbDefaultID", 0);
        c->setMaxVisibleItems(std::max(1, integer(e, "DropDownCount", 8)));
        c->dbSort = boolean(e, "dbSort");
        break;
    }
    case TControlClass::TdbStringGrid: {
        auto *g = new TdbStringGridEx(container);
        control = g;
        setPositionAndSize(g, e);
        readGrid(g, e);
        break;
    }
    case TControlClass::TdbLabel: {
        auto *l = new QLabel(container);
        control = l;
        l->setText(text(e, "Caption"));
        l->move(coordinate(e, "Left", 0), coordinate(e, "Top", 0));
        setFontFrom(l, e);
        // The label sizes itself to its caption, whatever height was stored, with the text at
        // its top left.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->resize(l->sizeHint());
        break;
    }
    case TControlClass::TdbPanel: {
        auto *p = new TdbPanel(container);
        control = p;
        setPositionAndSize(p, e);
        platform::setBackgroundColor(p, integer(e, "Color", formats::clBtnFace));
        p->setFocusPolicy(Qt::NoFocus);
        break;
    }
    case TControlClass::TdbGroupBox: {
        auto *g = new QGroupBox(text(e, "Caption"), container);
        control = g;
        setPositionAndSize(g, e);
        g->setFocusPolicy(Qt::NoFocus);
        break;
    }
    case TControlClass::TdbPageControl: {
        auto *pages = new QTabWidget(container);
        control = pages;
        setPositionAndSize(pages, e);
        break;
    }
    case TControlClass::TdbTabSheet: {
        auto *pages = qobject_cast<QTabWidget *>(container);
        auto *sheet = new QWidget;
        control = sheet;
        sheet->setProperty(pageIndexProperty, integer(e, "PageIndex", 0));
        pages->addTab(sheet, text(e, "Caption"));
        // A hidden page control lays its pages out only when shown; the page gets the size it
        // will then have now, so that its anchored controls keep the right distances.
        const int frame = pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages);
        sheet->resize(pages->width() - 2 * frame,
                      pages->height() - pages->tabBar()->sizeHint().height() - 2 * frame);
        break;
    }
    case TControlClass::TdbImage: {
        auto *image = new TdbImage(container);
        control = image;
        image->dbFileName = text(e, "dbFileName");
        readPictureLayout(image, e);
        setPositionAndSize(image, e);
        break;
    }
    case TControlClass::TdbImageDataBase: {
        auto *image = new TdbImageDataBase(container, m_project.ImageListImageDataBase);
        control = image;
        image->dbTable = text(e, "dbTable");
        image->dbField = text(e, "dbField");
        readPictureLayout(image, e);
        setPositionAndSize(image, e);
        image->setImageViewer(m_project.ImageViewer);
        break;
    }
    case TControlClass::TdbFileToDatabase: {
        auto *box = new TdbFileToDatabase(container);
        control = box;
        readFileBox(box, e);
        break;
    }
    }
    control->setObjectName(text(e, "Name"));
    if (info.hasFont && info.id != TControlClass::TdbLabel)
        setFontFrom(control, e);
    if (info.hasTabStop)
        setTabStop(control, boolean(e, "TabStop"));
    if (info.hasAnchors)
        setAnchorsFrom(control, e);
    return control;
}

void applyBorder(QWidget *form, bool sizeable)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    form->setWindowFlags(flags);
}

void fixSizeUnlessSizeable(QWidget *form, bool sizeable)
{
    if (sizeable) {
        form->setMinimumSize(0, 0);
        form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        form->setFixedSize(form->size());
    }
}

// A colour that is no number leaves the form the colour it has.
void setFormColor(QWidget *form, const TXmlElement &e)
{
    const QString stored = e.attribute(QStringLiteral("Color"));
    const int color = formats::readInteger(stored, 0);
    if (color == formats::readInteger(stored, 1))
        platform::setBackgroundColor(form, color);
}

} // namespace

void CreateControlsFromXml(TRunProject &project, TFormOwner &form, QWidget *container,
                           const TXmlElement &element)
{
    FormBuilder builder(project, form);
    builder.build(container, element);
    builder.finishTabOrder(container);
}

void CreateFormsFromXml(TRunProject &project, const QString &fileName)
{
    const formats::TFormsDocument document = formats::readFormsFile(fileName);
    TFormOwner &mainForm = project.MainForm();
    QWidget *mainWindow = mainForm.FormWidget();
    // Forms are looked up by name: each bears a name of its own, as the designer gives them.
    TComponentList forms;
    for (qsizetype i = 0; i < document.forms.size(); ++i) {
        const TXmlElement &e = document.forms[i];
        formats::CheckComponentName(forms, e.name);
        const bool sizeable = formats::readBoolean(e.attribute(QStringLiteral("Sizeable")));
        const QSize clientSize(extent(e, "Width", 640), extent(e, "Height", 480));
        if (i == 0) {
            // The main window is being shown: its frame stays, only its size is fixed or not.
            mainForm.setClientSize(clientSize);
            CreateControlsFromXml(project, mainForm, mainForm.ClientArea(), e);
            mainWindow->setWindowTitle(text(e, "Caption"));
            mainWindow->setObjectName(e.name);
            forms.Add(mainWindow);
            setFormColor(mainWindow, e);
            fixSizeUnlessSizeable(mainWindow, sizeable);
            CenterOnScreen(mainWindow);
            continue;
        }
        TRunForm *form = project.AddForm();
        form->setObjectName(e.name);
        forms.Add(form);
        setFormColor(form, e);
        form->setWindowTitle(text(e, "Caption"));
        applyBorder(form, sizeable);
        form->resize(clientSize);
        CenterOnScreen(form);
        CreateControlsFromXml(project, *form, form, e);
        fixSizeUnlessSizeable(form, sizeable);
    }
}

/*
 * Builds the runtime's windows from the stored forms file. The first stored form fills the main
 * window, which is already on screen, and each later form becomes a new project form. For each
 * form, a FormBuilder walks the element tree recursively. It makes each known control through its
 * row in classBuilders, applies the common attributes the class registry allows, and adds the
 * control to the form's component list. While building, it sorts each container's controls by
 * their stored tab order. Afterwards, finishTabOrder flattens those per-container lists
 * depth-first into the form's TabOrderList and the focus chain, so it must run after the whole
 * tree is built.
 */
#include "runtime/app/dbLoadForm.h"

#include "formats/ComponentName.h"
#include "formats/ControlClasses.h"
#include "formats/FormsFile.h"
#include "platform/Colors.h"
#include "platform/Error.h"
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

using formats::TAttributeReader;
using formats::TControlClass;
using formats::TXmlElement;
using namespace Qt::Literals::StringLiterals;

namespace {

// Where a tab sheet keeps its stored page index until the pages are put in order.
const char *pageIndexProperty = "PageIndex";

// The operators each kind of search control allows; any other stored value searches with "=".
QString checkedFilter(const QString &filter, bool allowsContains)
{
    // For example, "<>" becomes "=". "%s%" passes only where allowsContains is true, which is the
    // edit box; on a date picker or calendar it becomes "=".
    static const QStringList comparisons{"=", ">", ">=", "<", "<="};
    if (comparisons.contains(filter) || (allowsContains && filter == QLatin1String("%s%")))
        return filter;
    return QStringLiteral("=");
}

void readPictureLayout(TImage *image, const TAttributeReader &r)
{
    // Both picture classes use this to read their three layout flags.
    image->setProportional(r.boolean("Proportional"_L1));
    image->setStretch(r.boolean("Stretch"_L1));
    image->setTransparent(r.boolean("Transparent"_L1));
}

void setFont(QWidget *control, const TAttributeReader &r)
{
    // The stored font is merged onto the control's current font. The colour is set separately,
    // because a QFont carries no colour.
    const formats::TStoredFont font = r.font();
    control->setFont(formats::applyStoredFont(control->font(), font));
    platform::setFontColor(control, font.color);
}

template <typename W> W *placed(W *control, const TAttributeReader &r)
{
    // Returns the same pointer, so creation, placing and further setup can chain.
    control->setGeometry(r.place());
    return control;
}

// A control whose tab stop is off can still be clicked, but Tab passes it by; a date picker
// is reached through its check box and its editor, so they lose their tab stops.
void setTabStop(QWidget *control, bool tabStop)
{
    // With the tab stop on, the control's focus policy stays as the class made it.
    if (tabStop)
        return;
    QList<QWidget *> parts;
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(control))
        parts << picker->checkBox() << picker->editor();
    else
        parts << control;
    // Only parts that take focus are changed. A NoFocus part stays unfocusable, and ClickFocus
    // lacks the TabFocus bit, so finishTabOrder leaves these parts out of the chain.
    for (QWidget *part : parts)
        if (part->focusPolicy() != Qt::NoFocus)
            part->setFocusPolicy(Qt::ClickFocus);
}

// Moves pages so that a page stored with index p stands at position p.
void orderPages(QTabWidget *pages)
{
    // For example, pages stored with indices 2, 0, 1: for p=0 the page at 1 moves to 0, giving 0,
    // 2, 1; for p=1 the page at 2 moves to 1, giving 0, 1, 2; p=2 is already in place. This runs
    // after each sheet is added, so a stored index beyond the pages present so far is matched on a
    // later call.
    for (int p = 0; p < pages->count(); ++p)
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->property(pageIndexProperty).toInt() == p && i != p)
                pages->tabBar()->moveTab(i, std::min(p, pages->count() - 1));
    // The first position is made current again after every reordering.
    pages->setCurrentIndex(0);
}

// Each sorted item moves its control to the position its key names in the container's tab
// list. Keys 0, 1, 2 ... naming every control of the list once, as the designer writes them,
// give the sorted order itself, which is taken without moving item by item.
void applyTabOrder(QList<QWidget *> &list, const QStringList &sortedItems,
                   const TComponentList &components)
{
    // Each item is resolved by the name it carries, in sorted order, so controls[i] belongs to
    // sortedItems[i].
    QList<QWidget *> controls;
    controls.reserve(sortedItems.size());
    for (const QString &item : sortedItems)
        controls.append(qobject_cast<QWidget *>(components.Find(formats::tabOrderItemName(item))));
    // The fast path needs the same count as the list, keys equal to positions 0, 1, 2 and so on,
    // and each control found in the list exactly once. remove returns false for a control that is
    // absent or already seen. For example, list A, B, C with items for B, A, C keyed 0, 1, 2
    // simply becomes B, A, C.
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
    // Otherwise each control is taken out and reinserted at its key, clamped to the list's size,
    // and controls not in the list are skipped. For example, list A, B, C with C keyed 0 and A
    // keyed 5: C goes to the front, giving C, A, B; A is then removed and inserted at clamp(5, 0,
    // 2) = 2, giving C, B, A.
    for (qsizetype i = 0; i < sortedItems.size(); ++i) {
        const qsizetype at = list.indexOf(controls[i]);
        if (at < 0)
            continue;
        list.removeAt(at);
        list.insert(std::clamp<qsizetype>(formats::tabOrderKey(sortedItems[i]), 0, list.size()),
                    controls[i]);
    }
}

// One builder serves one form. build fills m_tabLists container by container, and finishTabOrder
// reads it afterwards. The project and the form are public so that the rows of classBuilders can
// reach them.
class FormBuilder {
public:
    FormBuilder(TRunProject &project, TFormOwner &form) : m_project(project), m_form(form) {}

    void build(QWidget *container, const TXmlElement &element);
    // The form's tab sequence, depth-first in each container's tab order.
    void finishTabOrder(QWidget *root);

    TRunProject &m_project;
    TFormOwner &m_form;

private:
    QWidget *create(const formats::TControlClassInfo &info, QWidget *container,
                    const TXmlElement &e);

    // Each container's controls in its tab order.
    QHash<QWidget *, QList<QWidget *>> m_tabLists;
};

// What the builder gives a class beyond what the registry's columns give every class (name,
// font, colour, tab stop, anchors): it makes the control and reads the class's own attributes.
struct TClassBuilder {
    // The class this row makes. create finds the row by this id, not by the row's position.
    TControlClass id;
    // Makes the control as a child of the container and reads the class's own attributes. The
    // builder then applies the name and the common attributes to the result.
    QWidget *(*make)(FormBuilder &builder, QWidget *container, const TAttributeReader &r);
};

using B = FormBuilder;
using R = TAttributeReader;

// One row per class, in the registry's order.
const TClassBuilder classBuilders[] = {
    {TControlClass::TdbButton, [](B &builder, QWidget *container, const R &r) -> QWidget * {
         auto *b = placed(new TdbButton(container), r);
         b->setText(r.text("Caption"_L1));
         b->setImageList(&builder.m_project.ImageListButtonIcons);
         b->ApplyIconName(r.text("dbIconName"_L1));
         // value_or keeps the value the button was constructed with when the stored enumeration is
         // missing or not readable.
         b->dbActionType =
             r.enumeration<TActionDbType>("dbActionType"_L1).value_or(b->dbActionType);
         b->dbReportOpenIn =
             r.enumeration<TReportOpenIn>("dbReportOpenIn"_L1).value_or(b->dbReportOpenIn);
         b->dbGeneralTable = r.text("dbGeneralTable"_L1);
         b->dbListControls = r.text("dbListControls"_L1);
         b->dbListFields = r.text("dbListFields"_L1);
         b->dbListFieldsNames = r.text("dbListFieldsNames"_L1);
         b->dbResultControl = r.text("dbResultControl"_L1);
         b->dbFormName = r.text("dbFormName"_L1);
         b->dbSQL = r.text("dbSQL"_L1);
         b->dbSortField = r.text("dbSortField"_L1);
         b->dbSortAsc = r.boolean("dbSortAsc"_L1);
         b->dbConfirmDelete = r.boolean("dbConfirmDelete"_L1);
         b->dbReportFile = r.text("dbReportFile"_L1);
         // Each click passes this button to the project's OnButtonClick. The button is the
         // connection's context, so the connection ends when the button is destroyed.
         QObject::connect(b, &QPushButton::clicked, b,
                          platform::guarded([project = &builder.m_project, b] {
                              project->OnButtonClick(b);
                          }));
         // A save button becomes the form's DefaultButton and the default button for Enter. With
         // several save buttons, the last one built stays in DefaultButton.
         if (b->dbActionType == TActionDbType::adbSaveRecord) {
             builder.m_form.DefaultButton = b;
             b->setDefault(true);
         } else if (b->dbActionType == TActionDbType::adbCloseForm) {
             builder.m_form.CancelButton = b;
         } else if (b->dbActionType == TActionDbType::adbReport) {
             // A report button starts at -1, which ReportAction treats as a record not yet saved.
             b->dbGeneralTableId = -1;
         }
         return b;
     }},
    {TControlClass::TdbEdit, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *ed = placed(new TdbEdit(container), r);
         ed->setReadOnly(r.boolean("ReadOnly"_L1));
         ed->dbDefaultValue = r.text("dbDefaultValue"_L1);
         ed->setEditMask(r.text("dbEditMask"_L1));
         // Only the edit box accepts the "%s%" filter.
         ed->dbFilter = checkedFilter(r.text("dbFilter"_L1), true);
         ed->dbTable = r.text("dbTable"_L1);
         ed->dbField = r.text("dbField"_L1);
         return ed;
     }},
    {TControlClass::TdbEditCount, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *ed = placed(new TdbEditCount(container), r);
         ed->setReadOnly(r.boolean("ReadOnly"_L1));
         ed->dbTable = r.text("dbTable"_L1);
         ed->dbBeginValue = r.integer("dbBeginValue"_L1);
         return ed;
     }},
    {TControlClass::TdbMemo, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *m = placed(new TdbMemo(container), r);
         m->setReadOnly(r.boolean("ReadOnly"_L1));
         m->dbDefaultValue = r.text("dbDefaultValue"_L1);
         m->dbTable = r.text("dbTable"_L1);
         m->dbField = r.text("dbField"_L1);
         return m;
     }},
    {TControlClass::TdbComboBox, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *c = placed(new TdbComboBox(container), r);
         c->dbTable = r.text("dbTable"_L1);
         c->dbField = r.text("dbField"_L1);
         c->dbDefaultID = r.integer("dbDefaultID"_L1);
         // At least one item stays visible even when the stored count is zero or negative.
         c->setMaxVisibleItems(std::max(1, r.integer("DropDownCount"_L1)));
         c->dbSort = r.boolean("dbSort"_L1);
         return c;
     }},
    {TControlClass::TdbCheckBox, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *c = placed(new TdbCheckBox(container), r);
         c->setText(r.text("Caption"_L1));
         c->dbTable = r.text("dbTable"_L1);
         c->dbField = r.text("dbField"_L1);
         c->setTristate(r.boolean("AllowGrayed"_L1));
         c->dbDefaultState =
             r.enumeration<TCheckBoxState>("dbDefaultState"_L1).value_or(c->dbDefaultState);
         // The control starts out showing its stored default state.
         c->setState(c->dbDefaultState);
         return c;
     }},
    {TControlClass::TdbDateTimePicker, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *p = new TdbDateTimePicker(container);
         // The picker starts unchecked. The stored default is applied only after its kind, format
         // and date format are set.
         p->setChecked(false);
         p->setGeometry(r.place());
         // With no readable Kind stored, the picker is a date picker.
         p->setKind(r.enumeration<TDateTimeKind>("Kind"_L1).value_or(TDateTimeKind::dtkDate));
         p->setFormat(r.text("Format"_L1));
         p->dbFilter = checkedFilter(r.text("dbFilter"_L1), false);
         p->setDateFormat(r.enumeration<TDTDateFormat>("DateFormat"_L1).value_or(p->DateFormat()));
         p->dbTable = r.text("dbTable"_L1);
         p->dbField = r.text("dbField"_L1);
         p->dbCalendarControl = r.text("dbCalendarControl"_L1);
         p->dbDefaultChecked = r.boolean("dbDefaultChecked"_L1);
         p->setChecked(p->dbDefaultChecked);
         return p;
     }},
    {TControlClass::TdbMonthCalendar, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *c = placed(new TdbMonthCalendar(container), r);
         c->dbFilter = checkedFilter(r.text("dbFilter"_L1), false);
         c->dbTable = r.text("dbTable"_L1);
         c->dbField = r.text("dbField"_L1);
         return c;
     }},
    {TControlClass::TdbStringGrid, [](B &builder, QWidget *container, const R &r) -> QWidget * {
         auto *g = placed(new TdbStringGridEx(container), r);
         g->setDefaultRowHeight(r.integer("DefaultRowHeight"_L1));
         g->setDrawingStyle(r.enumeration<formats::TGridDrawingStyle>("DrawingStyle"_L1)
                                .value_or(formats::TGridDrawingStyle::gdsGradient));
         g->dbGeneralTable = r.text("dbGeneralTable"_L1);
         g->dbListFields = r.text("dbListFields"_L1);
         g->dbListFieldsNames = r.text("dbListFieldsNames"_L1);
         g->dbAutoExecute = r.boolean("dbAutoExecute"_L1);
         g->dbSortField = r.text("dbSortField"_L1);
         g->dbSortAsc = r.boolean("dbSortAsc"_L1);
         g->setDbSQLConnection(&builder.m_project.SQLConnection);
         // The default column width shares the inner width evenly over the columns, less one pixel
         // each. For example, a width of 404 with a 2-pixel frame and 4 columns gives 400 / 4 - 1
         // = 99. max(1, …) keeps a grid with no columns from dividing by zero.
         const int clientWidth = g->width() - 2 * g->frameWidth();
         g->setDefaultColWidth(clientWidth / std::max(1, g->ColCount()) - 1);
         return g;
     }},
    {TControlClass::TdbLabel, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *l = new QLabel(r.text("Caption"_L1), container);
         l->move(r.place().topLeft());
         // The label sizes itself to its caption and font, whatever height was stored, with
         // the text at its top left.
         setFont(l, r);
         l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
         l->resize(l->sizeHint());
         return l;
     }},
    {TControlClass::TdbGroupBox, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *g = placed(new QGroupBox(r.text("Caption"_L1), container), r);
         // Group boxes and panels never take focus, so the focus chain passes them by. Their
         // children are still walked.
         g->setFocusPolicy(Qt::NoFocus);
         return g;
     }},
    {TControlClass::TdbPanel, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *p = placed(new TdbPanel(container), r);
         p->setFocusPolicy(Qt::NoFocus);
         return p;
     }},
    {TControlClass::TdbPageControl, [](B &, QWidget *container, const R &r) -> QWidget * {
         return placed(new QTabWidget(container), r);
     }},
    {TControlClass::TdbTabSheet, [](B &, QWidget *container, const R &r) -> QWidget * {
         // build skips sheets whose container is not a page control, so this cast always gets one.
         // addTab reparents the sheet, which was created without a parent.
         auto *pages = qobject_cast<QTabWidget *>(container);
         auto *sheet = new QWidget;
         // orderPages reads this property later to put the sheet at its stored position.
         sheet->setProperty(pageIndexProperty, r.integer("PageIndex"_L1));
         pages->addTab(sheet, r.text("Caption"_L1));
         // A hidden page control lays its pages out only when shown; the page gets the size it
         // will then have now, so that its anchored controls keep the right distances.
         const int frame =
             pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages);
         // For example, a 300×200 page control with a 2-pixel frame and a 24-pixel tab bar gives
         // each sheet 296×172.
         sheet->resize(pages->width() - 2 * frame,
                       pages->height() - pages->tabBar()->sizeHint().height() - 2 * frame);
         return sheet;
     }},
    {TControlClass::TdbImage, [](B &, QWidget *container, const R &r) -> QWidget * {
         auto *image = new TdbImage(container);
         image->dbFileName = r.text("dbFileName"_L1);
         readPictureLayout(image, r);
         // The picture's file name and layout flags are set before it is placed.
         return placed(image, r);
     }},
    {TControlClass::TdbImageDataBase, [](B &builder, QWidget *container, const R &r) -> QWidget * {
         auto *image = new TdbImageDataBase(container, builder.m_project.ImageListImageDataBase);
         image->dbTable = r.text("dbTable"_L1);
         image->dbField = r.text("dbField"_L1);
         readPictureLayout(image, r);
         // The viewer is attached after the control has been placed.
         placed(image, r)->setImageViewer(builder.m_project.ImageViewer);
         return image;
     }},
    {TControlClass::TdbFileToDatabase, [](B &builder, QWidget *container, const R &r) -> QWidget * {
         auto *box = new TdbFileToDatabase(container);
         // The box keeps the height its font gives it.
         QRect place = r.place();
         // The stored height is ignored; the stored position and width are kept.
         place.setHeight(box->sizeHint().height());
         box->setGeometry(place);
         box->setImages(&builder.m_project.ImageListButtonEdit);
         // Both edit buttons take their pictures by index from the project's ImageListButtonEdit,
         // and the right one also has a disabled picture.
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
         box->dbTable = r.text("dbTable"_L1);
         box->dbField = r.text("dbField"_L1);
         box->setDbSQLConnection(&builder.m_project.SQLConnection);
         return box;
     }},
};
// The registry and this table must have the same number of classes, so a class added to the
// registry without a row fails to compile.
static_assert(std::size(classBuilders) == formats::controlClassCount);

// Builds the container's children, recursing into each child container in turn. The container's
// own tab list is sorted at the end of this call, after its whole subtree is built. tabItems is
// local, so each container's items are sorted only among themselves.
void FormBuilder::build(QWidget *container, const TXmlElement &element)
{
    QStringList tabItems;
    for (const TXmlElement &child : element.children) {
        const formats::TControlClassInfo *info = formats::controlClassByName(child.name);
        // Elements that name no known control class are skipped, along with their whole subtrees.
        if (!info)
            continue;
        if (info->id == TControlClass::TdbTabSheet && !qobject_cast<QTabWidget *>(container))
            continue;
        const QString name = child.attribute(QStringLiteral("Name"));
        // The name is checked against the form's components before the control is made.
        formats::CheckComponentName(m_form.Components, name);
        QWidget *control = create(*info, container, child);
        m_form.Components.Add(control);
        // The main window is already on the screen when its controls arrive; a page control
        // shows its pages itself.
        if (info->id != TControlClass::TdbTabSheet)
            control->show();
        if (info->hasTabOrder) {
            // Each item is the stored TabOrder value, then a comma, then the name. applyTabOrder
            // later splits it into its key and its control.
            tabItems.append(child.attribute(QStringLiteral("TabOrder")) + QLatin1Char(',') + name);
            m_tabLists[container].append(control);
        }
        if (info->id == TControlClass::TdbTabSheet) {
            auto *pages = qobject_cast<QTabWidget *>(container);
            // Pages are reordered after each sheet, so the pages present so far stand by their
            // stored indices.
            orderPages(pages);
        }
        if (info->container)
            build(control, child);
    }

    // The sort is stable, so controls with equal keys keep their order in the file.
    std::stable_sort(tabItems.begin(), tabItems.end(), formats::CompareTabOrderItems);
    applyTabOrder(m_tabLists[container], tabItems, m_form.Components);
}

// The walk appends each control and then its own children. For a page control it walks the pages
// by position instead, so the controls of page 0 come before those of page 1.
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
    // TabOrderList gets every walked control, focusable or not. Only controls with the TabFocus
    // bit or a focus proxy are linked into the focus chain, each after the last linked one. For
    // example, a focusable A, then group box G holding B, gives the list A, G, B and the chain A
    // to B.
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

// A class with no row throws platform::Error with its name. Then the common attributes are applied
// in order: the name, the colour when the class's attribute table has Color, the font (except for
// labels, which set their own), the tab stop, and any stored anchors.
QWidget *FormBuilder::create(const formats::TControlClassInfo &info, QWidget *container,
                             const TXmlElement &e)
{
    const auto row = std::find_if(std::begin(classBuilders), std::end(classBuilders),
                                  [&](const TClassBuilder &b) { return b.id == info.id; });
    if (row == std::end(classBuilders))
        throw platform::Error(QStringLiteral("No builder for the class ") + info.name);
    const TAttributeReader r(e, info.id);
    QWidget *control = row->make(*this, container, r);
    control->setObjectName(r.text("Name"_L1));
    if (formats::findAttribute(formats::controlAttributeInfo(info.id), "Color"_L1))
        platform::setBackgroundColor(control, r.integer("Color"_L1));
    if (info.hasFont && info.id != TControlClass::TdbLabel)
        setFont(control, r);
    if (info.hasTabStop)
        setTabStop(control, r.boolean("TabStop"_L1));
    if (info.hasAnchors)
        if (const auto anchors = r.anchors())
            SetAnchors(control, *anchors);
    return control;
}

void applyBorder(QWidget *form, bool sizeable)
{
    // setWindowFlags replaces all flags, and only sizeable forms get a maximize button.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    form->setWindowFlags(flags);
}

void fixSizeUnlessSizeable(QWidget *form, bool sizeable)
{
    // A sizeable form has every size limit lifted. Any other form is fixed at the size it has now,
    // so this must follow the resize.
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
    // The text is read with two different fallbacks. They agree only when the text is a number;
    // for example, "abc" gives 0 and 1, and the colour is left as it is.
    const int color = formats::readInteger(stored, 0);
    if (color == formats::readInteger(stored, 1))
        platform::setBackgroundColor(form, color);
}

} // namespace

void CreateControlsFromXml(TRunProject &project, TFormOwner &form, QWidget *container,
                           const TXmlElement &element)
{
    // A new builder per form keeps each form's tab lists apart. finishTabOrder runs only after
    // build has sorted every container.
    FormBuilder builder(project, form);
    builder.build(container, element);
    builder.finishTabOrder(container);
}

void CreateFormsFromXml(TRunProject &project, const QString &fileName)
{
    // The forms list below is used only to check that form names are unique.
    const formats::TFormsDocument document = formats::readFormsFile(fileName);
    TFormOwner &mainForm = project.MainForm();
    QWidget *mainWindow = mainForm.FormWidget();
    // Forms are looked up by name: each bears a name of its own, as the designer gives them.
    TComponentList forms;
    for (qsizetype i = 0; i < document.forms.size(); ++i) {
        const TXmlElement &e = document.forms[i];
        formats::CheckComponentName(forms, e.name);
        const TAttributeReader r(e, formats::formAttributeInfo());
        const bool sizeable = r.boolean("Sizeable"_L1);
        const QSize clientSize(r.integer("Width"_L1), r.integer("Height"_L1));
        if (i == 0) {
            // The main window is being shown: its frame stays, only its size is fixed or not.
            mainForm.setClientSize(clientSize);
            // The client size is set before the controls are made, so anchored controls measure
            // against it.
            CreateControlsFromXml(project, mainForm, mainForm.ClientArea(), e);
            mainWindow->setWindowTitle(r.text("Caption"_L1));
            mainWindow->setObjectName(e.name);
            forms.Add(mainWindow);
            setFormColor(mainWindow, e);
            fixSizeUnlessSizeable(mainWindow, sizeable);
            // The main window is centred only after its size has been settled.
            CenterOnScreen(mainWindow);
            continue;
        }
        // Each later form is named, coloured, given its border and sized before its controls are
        // made, so anchored controls see its final size. Its size is fixed only after the controls
        // exist.
        TRunForm *form = project.AddForm();
        form->setObjectName(e.name);
        forms.Add(form);
        setFormColor(form, e);
        form->setWindowTitle(r.text("Caption"_L1));
        applyBorder(form, sizeable);
        form->resize(clientSize);
        CenterOnScreen(form);
        CreateControlsFromXml(project, *form, form, e);
        fixSizeUnlessSizeable(form, sizeable);
    }
}

// The design-time controls: the 17 classes as the design surface shows them, their registry.
#pragma once

#include "formats/ControlClasses.h"
#include "formats/FormsFile.h"
#include "platform/ButtonIcons.h"
#include "platform/Picture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSize>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QDateTimeEdit;
class QStandardItemModel;
class TAForm;

// What a design-time control reports of the pointer after its own handling, in its own
// coordinates, as a window's mouse events do. The selection handles assign them.
struct TDesignControlEvents {
    using TMouseEvent = std::function<void(QWidget *Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    virtual ~TDesignControlEvents() = default;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    std::function<void(QWidget *Sender)> OnMouseLeave;
};

// The events of a control of one of the 17 design-time classes; none for any other widget.
TDesignControlEvents *DesignEventsOf(QWidget *control);
class TDesignControl;
// The design behaviour of a control of one of the 17 classes; none for any other widget.
TDesignControl *DesignControlOf(QWidget *control);
// The class of a design-time control; none for any other widget.
std::optional<formats::TControlClass> DesignClassOf(const QWidget *control);
// A new control of the class, owned by the design form (it takes its default name there).
QWidget *CreateDesignControl(formats::TControlClass controlClass, TAForm &owner, QWidget *parent);
// While one lives, new controls are left without a name, for the forms reader to give each its
// name from the file at once: a free default name is found by trying one number after another,
// so that a form read with default names throughout would cost in the square of its controls.
class TNamedByReader {
public:
    TNamedByReader();
    ~TNamedByReader();
    TNamedByReader(const TNamedByReader &) = delete;
    TNamedByReader &operator=(const TNamedByReader &) = delete;
};
// How deep a control stands in its form as the forms file nests it: 1 directly on the form,
// one more per container around it, a page and its page control counting one each; 0 for the
// form and any widget that is no design control.
int ControlNesting(const QWidget *control);
// The levels a control of the class takes when it is placed: a page control comes with pages.
int PlacedControlLevels(formats::TControlClass controlClass);
// Whether `levels` levels of controls inside the container stay within what the forms file
// holds (formats::maxControlNesting), so that the project opens again once saved.
bool NestingFits(const QWidget *container, int levels);

// ---- The class registry ----------------------------------------------------------------------

// What the designer knows of a control class besides what the forms file stores; one entry
// per class, so that the palette, the inspector and the readers list the classes once.
struct TDesignClassInfo {
    formats::TControlClass id;
    // The element name and the stored attribute groups (anchors, font, tab order, tab stop,
    // class attributes).
    const formats::TControlClassInfo *file;
    QString prefix;        // of the default names: prefix + number
    QSize defaultSize;     // as a new control is created
    QString paletteButton; // object name of its palette button; empty for the tab sheet
    int palettePlace;      // its button's place after the pointer; -1 for the tab sheet
    QString hint;          // the palette button's hint (not translated)
    bool captionFollowsName; // a new control takes its name as caption
    bool handsFocusToParent; // an editing control: a press gives the focus to its parent
    // The object inspector's rows for the class, in their order.
    QStringList inspectorRows;
    // The class's image in the Structure tree (0 is the form's).
    int treeImage;

    const QString &name() const { return file->name; }
};

// In the order of formats::TControlClass.
const QList<TDesignClassInfo> &designClasses();
const TDesignClassInfo &designClassInfo(formats::TControlClass id);
// The classes of the palette's buttons after the pointer, in button order (no tab sheet).
const QList<formats::TControlClass> &paletteClasses();
// The class's picture for the palette, 24 x 24.
QIcon DesignClassIcon(formats::TControlClass id);

// ---- The stored attributes of every class ----------------------------------------------------

// One class attribute of the forms file bound to what the control holds it in: a text, filter
// or statement through `text`/`setText`; an integer, a Boolean (0 or 1) or an enumeration's
// index through `value`/`setValue`. The forms reader and writer walk these, and the inspector
// shows and applies through the same binding where its row is the same value.
struct TStoredBinding {
    QLatin1String attribute;
    QLatin1String row; // the inspector's row of the same value; empty for none
    std::function<QString(const QWidget &)> text;
    std::function<void(QWidget &, const QString &)> setText;
    std::function<int(const QWidget &)> value;
    std::function<void(QWidget &, int)> setValue;
    // Taken by the reader once all the siblings are there (the order of pages), not one by one.
    bool readAfterSiblings = false;
};

// What a class's last step after reading needs to know of where it is read.
struct TStoredReading {
    const TImageList &buttonIcons;
    QString projectFolder; // with a separator at the end
};

// How a class's stored attributes reach its control, in the order of
// formats::TControlClassInfo::classAttributeInfo, with the class's own steps beside them.
struct TStoredClass {
    QList<TStoredBinding> bindings;
    // The TDesignControl::TSide bits the designer gives the control itself rather than taking
    // them from the file: a label's width, a file box's height, a page's place and size.
    int unreadSides = 0;
    // The class's last step once its element is read, its font and its controls included.
    std::function<void(QWidget &, const TStoredReading &)> afterRead;
};
const TStoredClass &StoredClassOf(formats::TControlClass id);
// The binding of the class's attribute, or of the inspector's row; none for another name.
const TStoredBinding *FindStoredBinding(formats::TControlClass id, QLatin1String attribute);
const TStoredBinding *StoredBindingOfRow(formats::TControlClass id, const QString &row);

// The class prefix followed by the smallest n >= 1 that no component of the owner bears,
// letter case ignored.
QString MakeDefaultControlName(formats::TControlClass id, const TAForm &owner);

// ---- The design behaviour of every class -----------------------------------------------------

// At design time a control is not a working control: a press selects it and sets the paste
// target, the pointer's events reach the selection handles in the control's coordinates from
// whatever part of a composite widget they hit, and nothing the user does changes what the
// control shows.
class TDesignControl : public TDesignControlEvents {
public:
    formats::TControlClass ControlClass() const { return m_class; }
    const TDesignClassInfo &ClassInfo() const { return designClassInfo(m_class); }
    QWidget *Widget() const { return m_widget; }

    // The stored properties that every class (but the tab sheet) has.
    formats::TAnchors dbAnchors;
    bool TabStop = true;
    // The text colour the forms file keeps for the classes with a font (a TColor); the font
    // dialog does not choose it, so it is carried from opening to saving.
    int FontColor = 0;

    // The place among the siblings of the classes that store a tab order, from 0; -1 for a
    // class without one. Setting it moves the control in its parent's tab order: a value
    // beyond the ends goes to the nearest end.
    int TabOrder() const;
    void setTabOrder(int order);
    // Each control in turn moved in the tab order as setTabOrder moves it, all children of
    // `parent`, with one pass over the siblings rather than one per control.
    static void SetTabOrders(QWidget *parent,
                             const QList<std::pair<TDesignControl *, int>> &moves);
    qint64 TabRank() const { return m_tabRank; }

    // The place and size the forms file stores. The sides the designer gives a control itself
    // rather than taking them from the file (a label's width, a file box's height, a page's
    // place and size) are stored as the file had them for as long as what the designer
    // derives them from is as it was when the file was read; a project opened and saved again
    // keeps its file.
    QRect StoredGeometry() const;
    enum TSide { sdLeft = 1, sdTop = 2, sdWidth = 4, sdHeight = 8 };
    // The reader's last step: the sides (TSide bits) of `read` to store while nothing changed.
    void KeepReadGeometry(const QRect &read, int sides);

    // The routes of the pointer's events, in the control's coordinates.
    void DesignMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void DesignMouseMove(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void DesignMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void DesignMouseLeave();

    // Where placing and pasting go after a press: the control itself for a class that holds
    // controls (formats::TControlClassInfo::container), its parent for any other.
    virtual QWidget *DesignPasteTarget() const;

protected:
    TDesignControl(formats::TControlClass id, QWidget *widget);
    // Names the control, gives it to the owner and makes it and its parts inert; the last
    // step of every constructor.
    void InitDesignControl(TAForm &owner);

    // The class's own reaction to a press and to a release of the left button.
    virtual void DesignOwnMouseDown(Qt::MouseButton, QPoint) {}
    virtual void DesignOwnMouseUp(Qt::MouseButton, QPoint) {}
    // The geometry the designer gives the control, and what its kept sides follow from: the
    // font and, as shown, the sides themselves.
    virtual QRect DerivedGeometry() const;
    virtual QString DerivedGeometryKey() const;

private:
    formats::TControlClass m_class;
    QWidget *m_widget;
    QRect m_readGeometry;
    int m_readSides = 0;
    QString m_readKey;
    // Orders the tab siblings; a new control comes last.
    qint64 m_tabRank;
};

class TdbButton : public TImageButton, public TDesignControl {
    Q_OBJECT
public:
    TdbButton(TAForm &owner, QWidget *parent);

    formats::TActionDbType dbActionType = formats::TActionDbType::adbNone;
    QString dbListControls;
    QString dbListFields;
    QString dbListFieldsNames;
    QString dbResultControl;
    QString dbGeneralTable;
    QString dbFormName;
    QString dbSortField;
    QString dbSQL;
    QString dbReportFile;
    formats::TReportOpenIn dbReportOpenIn = formats::TReportOpenIn::rpoPreview;
    bool dbSortAsc = true;
    bool dbConfirmDelete = true;

    QString dbIconName() const { return m_iconName; }
    // Stores the name; a name of the icon table also chooses the image, any other keeps it.
    void ApplyIconName(const QString &name);

private:
    QString m_iconName = QStringLiteral("none");
};

class TdbComboBox : public QComboBox, public TDesignControl {
    Q_OBJECT
public:
    TdbComboBox(TAForm &owner, QWidget *parent);

    QString dbTable;
    QString dbField;
    int dbDefaultID = 0;
    bool dbSort = false;
    // How many items the open list shows.
    int DropDownCount = 8;
    int Color = formats::clWindow;
    void setColor(int color);

    QSize sizeHint() const override;
    void showPopup() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // The list of a design copy never opens, so a new font is handed to it only when it is made
    // or the size is asked; making it per font change cost a popup and a menu per control.
    void takeOwedFont() const;
    mutable bool m_fontOwed = false;
};

class TdbEdit : public QLineEdit, public TDesignControl {
    Q_OBJECT
public:
    TdbEdit(TAForm &owner, QWidget *parent);

    QString dbTable;
    QString dbField;
    QString dbFilter = QStringLiteral("=");
    QString dbDefaultValue;
    // "mask;keepLiterals;blank" as stored; empty for none. Shown only at run time.
    QString dbEditMask;
    int Color = formats::clWindow;
    void setColor(int color);
    // Whether the running form lets the user change the text (the design copy never does).
    bool ReadOnly = false;
};

class TdbEditCount : public QLineEdit, public TDesignControl {
    Q_OBJECT
public:
    TdbEditCount(TAForm &owner, QWidget *parent);

    QString dbTable;
    int dbBeginValue = 0;
    int Color = formats::clWindow;
    void setColor(int color);
    bool ReadOnly = false;
};

class TdbMemo : public QPlainTextEdit, public TDesignControl {
    Q_OBJECT
public:
    TdbMemo(TAForm &owner, QWidget *parent);

    QString dbTable;
    QString dbField;
    QString dbDefaultValue;
    int Color = formats::clWindow;
    void setColor(int color);
    bool ReadOnly = false;
};

class TdbCheckBox : public QCheckBox, public TDesignControl {
    Q_OBJECT
public:
    TdbCheckBox(TAForm &owner, QWidget *parent);

    QString dbTable;
    QString dbField;
    formats::TCheckBoxState dbDefaultState = formats::TCheckBoxState::cbUnchecked;

    bool AllowGrayed() const { return isTristate(); }
    void setAllowGrayed(bool allow) { setTristate(allow); }
    formats::TCheckBoxState State() const;
    void setState(formats::TCheckBoxState state);

protected:
    void DesignOwnMouseUp(Qt::MouseButton button, QPoint pos) override;
};

// How a date box is changed: a drop-down calendar or up and down buttons (not stored).
enum class TDTDateMode { dmComboBox, dmUpDown };

// A date or time box with a check box of its own, as the runtime shows it.
class TdbDateTimePicker : public QWidget, public TDesignControl {
    Q_OBJECT
public:
    TdbDateTimePicker(TAForm &owner, QWidget *parent);

    QString dbTable;
    QString dbField;
    QString dbCalendarControl;
    QString dbFilter = QStringLiteral("=");
    bool dbDefaultChecked = false;

    formats::TDTDateFormat DateFormat() const { return m_dateFormat; }
    void setDateFormat(formats::TDTDateFormat format);
    formats::TDateTimeKind Kind() const { return m_kind; }
    void setKind(formats::TDateTimeKind kind);
    // A drop-down calendar, or up and down buttons.
    TDTDateMode DateMode() const { return m_dateMode; }
    void setDateMode(TDTDateMode mode);
    // The display format in the class library's syntax; empty for the regional one.
    QString Format() const { return m_format; }
    void setFormat(const QString &format);
    bool Checked() const;
    void setChecked(bool checked);

    QCheckBox *checkBox() const { return m_check; }
    QDateTimeEdit *editor() const { return m_edit; }

private:
    void updateDisplayFormat();

    QCheckBox *m_check;
    QDateTimeEdit *m_edit;
    formats::TDTDateFormat m_dateFormat = formats::TDTDateFormat::dfShort;
    formats::TDateTimeKind m_kind = formats::TDateTimeKind::dtkDate;
    TDTDateMode m_dateMode = TDTDateMode::dmComboBox;
    QString m_format;
};

class TdbMonthCalendar : public QCalendarWidget, public TDesignControl {
    Q_OBJECT
public:
    TdbMonthCalendar(TAForm &owner, QWidget *parent);

    QString dbTable;
    QString dbField;
    QString dbFilter = QStringLiteral("=");

    bool WeekNumbers() const;
    void setWeekNumbers(bool shown);

protected:
    void DesignOwnMouseUp(Qt::MouseButton button, QPoint pos) override;
};

// A grid of text cells; the first row is the fixed title row (the header), no fixed column.
class TdbStringGrid : public QTableView, public TDesignControl {
    Q_OBJECT
public:
    TdbStringGrid(TAForm &owner, QWidget *parent);

    QString dbGeneralTable;
    QString dbParentTable; // not stored
    QString dbListFields;
    QString dbListFieldsNames;
    bool dbAutoExecute = false;
    QString dbSortField;
    bool dbSortAsc = true;
    formats::TGridDrawingStyle DrawingStyle = formats::TGridDrawingStyle::gdsGradient;

    int ColCount() const;
    // Column titles become the title row's cells.
    void setColCount(int count);
    int RowCount() const; // the title row included
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);
    int DefaultColWidth() const { return m_defaultColWidth; }
    int ClientWidth() const;
    // Every column as wide as the client width allows: client width div column count - 1.
    void FitColumnsToWidth();
    QStandardItemModel *cells() const { return m_cells; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStandardItemModel *m_cells;
    int m_defaultRowHeight = 18;
    int m_defaultColWidth = 64;
};

class TdbLabel : public QLabel, public TDesignControl {
    Q_OBJECT
public:
    TdbLabel(TAForm &owner, QWidget *parent);

    QString Caption() const { return text(); }
    // The label sizes itself to its caption.
    void setCaption(const QString &caption);

protected:
    QString DerivedGeometryKey() const override;
};

class TdbPanel : public QFrame, public TDesignControl {
    Q_OBJECT
public:
    TdbPanel(TAForm &owner, QWidget *parent);

    int Color = formats::clBtnFace;
    void setColor(int color);
};

class TdbGroupBox : public QGroupBox, public TDesignControl {
    Q_OBJECT
public:
    TdbGroupBox(TAForm &owner, QWidget *parent);
};

class TdbTabSheet;

// The pages are TdbTabSheet controls in the tab widget's stack.
class TdbPageControl : public QTabWidget, public TDesignControl {
    Q_OBJECT
public:
    TdbPageControl(TAForm &owner, QWidget *parent);

    formats::TTabStyle Style = formats::TTabStyle::tsTabs;
    // "TabPosition" (QTabWidget's own name is its enumeration).
    formats::TTabPosition StoredTabPosition() const;
    void setStoredTabPosition(formats::TTabPosition position);
    TdbTabSheet *ActivePage() const;
    QList<TdbTabSheet *> Pages() const;
    // The area a page fills, in the coordinates of the pages' stack; also while the page
    // control was never laid out.
    QRect PageRect() const;

    // The pages hold the controls: the page shown.
    QWidget *DesignPasteTarget() const override;

protected:
    // The clicked tab is shown first, so that its page becomes the paste target.
    void DesignOwnMouseDown(Qt::MouseButton button, QPoint pos) override;
};

class TdbTabSheet : public QWidget, public TDesignControl {
    Q_OBJECT
public:
    TdbTabSheet(TAForm &owner, QWidget *parent);

    // The tab's text.
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // The page's place in its page control; -1 outside one.
    int PageIndex() const;
    void setPageIndex(int index);

protected:
    // Every page fills its page control's page area, shown or not.
    QRect DerivedGeometry() const override;
    QString DerivedGeometryKey() const override;

private:
    QString m_caption;
};

// A new page owned by the design form, put last into the page control.
TdbTabSheet *AddTabSheet(TdbPageControl &pageControl, TAForm &owner, const QString &caption);
// The page control of a page; none for a page outside one.
TdbPageControl *PageControlOf(const TdbTabSheet *page);

// A picture control as the runtime paints it, with the design behaviour.
class TDesignImage : public TImage, public TDesignControl {
    Q_OBJECT
protected:
    TDesignImage(formats::TControlClass id, QWidget *parent);
    // A picture of the control's size in `fill` with a dotted frame.
    void DrawPlaceholder(const QColor &fill);
};

class TdbImage : public TDesignImage {
    Q_OBJECT
public:
    TdbImage(TAForm &owner, QWidget *parent);

    QString dbFileName;
    // Loads a picture file chosen by its extension in any letter case: .bmp, .png, .gif, .jpg,
    // .jpeg; a missing file or another extension changes nothing. dbFileName stays as it is.
    // Throws platform::Error for a file that is no picture of its kind.
    void LoadPicture(const QString &FileName);
    // Without a picture file: a grey picture with a dotted frame; Transparent is left alone.
    void DrawImagePlaceholder();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class TdbImageDataBase : public TDesignImage {
    Q_OBJECT
public:
    TdbImageDataBase(TAForm &owner, QWidget *parent);

    QString dbFileName;
    QString dbTable;
    QString dbField;
    // A button-face picture with a dotted frame.
    void DrawDbImagePlaceholder();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// A read-only box with a button at each end, as the runtime's file box.
class TdbFileToDatabase : public QLineEdit, public TDesignControl {
    Q_OBJECT
public:
    TdbFileToDatabase(TAForm &owner, QWidget *parent);

    QString dbFileName;
    QString dbTable;
    QString dbField;
    int Color = formats::clWindow;
    void setColor(int color);

    // The buttons' images: the right button 0, the left button 4.
    void setImages(const TImageList *images);
    QAction *LeftButton() const { return m_left; }
    QAction *RightButton() const { return m_right; }

private:
    QAction *m_left;
    QAction *m_right;
};

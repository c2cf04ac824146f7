// The designer's main window: project commands, table editor, form pages and inspector.
#pragma once

#include "platform/Components.h"
#include "platform/Paths.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TAForm;
class TControlPalette;
class TDesignPages;
class TfrmAbout;
class TfrmAnchors;
class TfrmMaskEditor;
class TInspectorGrid;
class TObjectInspector;
class TfrmCalcField;
class TfrmCounter;
class TfrmDevelopDB;
class TfrmForeignKey;
class TPanelForm;
class TStringGridTable;
class TTableEditor;

// What a file dialog starts with: its folder and the name it proposes.
struct TFileDialogState {
    QString Folder;
    QString FileName;
};

// The designer's main window: menu, command toolbar and palette, the Structure tree and the
// object inspector on the left, and the pages (the tables, then one page per form).
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The windows created after this one at program start.
    void setSiblingWindows(TfrmAbout *about, TfrmDevelopDB *developDB);
    // The dialogs of the table editor; none before they exist and after they are gone.
    void setTableDialogs(TfrmCounter *counter, TfrmForeignKey *foreignKey,
                         TfrmCalcField *calcField);
    // The dialogs behind the inspector's "Anchors" and "EditMask" rows.
    void setInspectorDialogs(TfrmAnchors *anchors, TfrmMaskEditor *maskEditor);

    // The components the main window owns: the table grids and the design forms.
    TComponentList Components;

    void CreateNewProject();
    void OpenProject();
    // Whether the project was saved: false when the save dialog was cancelled.
    bool SaveProject();
    bool SaveAsProject();
    void CloseProject();
    void EnableProject(bool enabled);

    // Table editor and design surface.
    TStringGridTable *CreateNewTableGrid(const QString &nameTable, bool isDictionary);
    bool IsValidTableName(const QString &TableName);
    void DestroyTables();
    // The table model as lists (CR LF between the items); what every other editor asks.
    QString GetListDBTables() const;
    bool TableExists(const QString &TableName) const;
    QString GetListDBFields(const QString &TableName) const;
    QString GetListDBFieldsEx(const QString &TableName) const;
    QString GetListDBFieldsEx2(const QString &TableName) const;
    QString GetFieldType(const QString &TableName, const QString &FieldName) const;
    QString GetListDBForeignKeys(const QString &TableName) const;
    bool TableIsDictionary(const QString &TableName) const;
    TTableEditor &TableEditor() const { return *FTables; }
    TPanelForm *CreateNewForm(const QString &formName);
    void DeleteActiveForm();
    void DeleteAllForms();
    TAForm *GetActiveDesignForm() const;
    TPanelForm *GetActiveDesignPanelForm() const;
    void PageControlChange();
    // The lists other editors pick from; see TDesignPages.
    QString GetAllForms() const;
    QString GetControlsOnForm(const TAForm &Form) const;
    QString GetGridsOnForm(const TAForm &Form) const;
    QString GetCalendarsOnForm(const TAForm &Form) const;
    void PutOnFormControl(int X, int Y);
    // The inspector shows the object.
    void InspectorControl(QWidget *object);
    TObjectInspector &ObjectInspector() const { return *FInspector; }

    // Menu
    QMenu *mnFile = nullptr;
    QAction *mniNewProject = nullptr;
    QAction *mniOpenProject = nullptr;
    QAction *mniSave = nullptr;
    QAction *mniSaveAs = nullptr;
    QAction *mniCloseProject = nullptr;
    QAction *mniClose = nullptr;
    QMenu *mnProject = nullptr;
    QAction *mniRun = nullptr;
    QAction *mniForum = nullptr;
    QAction *mniVideo = nullptr;
    QAction *mniHelpVideo = nullptr;
    QAction *mniAbout = nullptr;

    // Command toolbar and palette
    QToolBar *ToolBar = nullptr;
    QAction *tbOpen = nullptr;
    QAction *tbSaveAll = nullptr;
    QAction *tbNewForm = nullptr;
    QAction *tbDeleteForm = nullptr;
    QAction *tbRun = nullptr;
    QToolBar *ToolBarControls = nullptr;
    TControlPalette *Palette = nullptr;

    // Left pane
    QWidget *pnLeft = nullptr;
    QFrame *pnTreeCaption = nullptr;
    QLabel *lbTreeCaption = nullptr;
    QTreeWidget *treeControls = nullptr;
    QSplitter *SplitterHor = nullptr;
    QFrame *pnInspectorCaption = nullptr;
    QLabel *lbInspectorCaption = nullptr;
    TInspectorGrid *Inspector = nullptr;
    QSplitter *SplitterVert = nullptr;

    // Pages
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheetTables = nullptr;
    QToolButton *bNewTable = nullptr;
    QScrollArea *ScrollBoxTables = nullptr;

    TFileDialogState OpenDialog;
    TFileDialogState SaveDialog;
    QTimer *TimerShowNagscreen = nullptr;

    // The design surface has the keyboard: its shortcuts are active and keys go nowhere else.
    bool isDesignerFocused = false;
    bool isPickedList = false;
    // Let go of when its control goes, so the inspector never edits a removed control.
    QPointer<QWidget> CurrentCtrlInspector;
    // Another project is open (New, Open), or none (Close, a failed Open): what the dialogs
    // keep between openings belongs to the project before.
    std::function<void()> OnProjectChanged;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenu();
    void createToolBars();
    void createLeftPane();
    void createPages();
    void createInspector();

    void FormShow();
    void FormClose();
    // True when the key was the design surface's; with onlyCommands, only its clipboard and
    // delete keys are.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift, bool onlyCommands = false);
    bool LeavesSurface(QWidget *widget) const;
    // Asks about unsaved changes; false when the user cancelled the command.
    bool QuerySaveChanges();
    // Puts a chosen project file into the project record and the caption.
    void TakeProjectFile(const QString &fileName);
    // Writes the project's files in its folder, with `alongside`, once the user has heard which
    // table rows the file cannot hold; a refusal is told with what to do. Whether it saved.
    bool SaveFilesTold(const QList<platform::FileReplacement> &alongside);
    void ProposeProjectName();
    // The panes show the project now open: the Structure tree the form of the page shown
    // (nothing on the tables page), the inspector nothing yet.
    void ShowOpenedProject();

    void mniNewProjectClick();
    void mniOpenProjectClick();
    void tbOpenClick();
    void mniCloseProjectClick();
    void mniAboutClick();
    void bNewTableClick();
    void tbNewFormClick();
    void tbDeleteFormClick();
    void tbRunClick();
    void TimerShowNagscreenTimer();
    void OnMouseUpControl(QWidget *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void OnMouseDownControl(QWidget *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);
    void OnDeleteControl(const QString &NameComponent);
    void RefreshActiveStructureTree();

    TTableEditor *FTables = nullptr;
    TDesignPages *FPages = nullptr;
    TObjectInspector *FInspector = nullptr;
    TfrmAbout *FAbout = nullptr;
    TfrmDevelopDB *FDevelopDB = nullptr;
    bool FShown = false;
};

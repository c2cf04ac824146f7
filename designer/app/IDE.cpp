#include "designer/app/IDE.h"

#include "designer/app/frm_About.h"
#include "designer/app/frm_DevelopDB.h"
#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/editors/frm_Anchors.h"
#include "designer/editors/frm_CalcField.h"
#include "designer/editors/frm_MaskEditor.h"
#include "designer/inspector/uInspector.h"
#include "designer/inspector/uInspectorGrid.h"
#include "designer/project/uBuildRun.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesigner.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/IniFile.h"
#include "platform/Clipboard.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using designer::Lang;

namespace {

const QString productTitle = QStringLiteral("Corvina");
const QString projectFilter = QStringLiteral("Corvina Project|*.crv|All files|*.*");

QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

// A caption strip above a pane: a small picture and a bold title.
QFrame *captionPanel(const QString &objectName, const QIcon &icon, QLabel *&label,
                     const QString &labelName, const QString &text)
{
    auto *panel = new QFrame;
    panel->setObjectName(objectName);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *picture = new QLabel(panel);
    picture->setPixmap(icon.pixmap(16, 16));
    layout->addWidget(picture);
    label = new QLabel(text, panel);
    label->setObjectName(labelName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label, 1);
    return panel;
}

// A caption strip with the pane it titles below it.
QWidget *captionedPane(QFrame *caption, QWidget *content)
{
    auto *pane = new QWidget;
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption);
    layout->addWidget(content, 1);
    return pane;
}

QAction *menuAction(QMenu *menu, const char *name, const QString &caption,
                    const QKeySequence &shortcut = QKeySequence())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

QAction *toolAction(QToolBar *bar, const char *name, const QString &caption, const QString &hint,
                    const QIcon &icon)
{
    QAction *action = bar->addAction(icon, caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(productTitle);

    createMenu();
    // The client area, below the menu bar, is 787 x 600 when the window is not maximised.
    resize(787, 600 + menuBar()->sizeHint().height());
    createToolBars();
    createLeftPane();
    createPages();

    SplitterVert = new QSplitter(Qt::Horizontal, this);
    SplitterVert->setObjectName(QStringLiteral("SplitterVert"));
    SplitterVert->setHandleWidth(5);
    SplitterVert->setChildrenCollapsible(false);
    SplitterVert->addWidget(pnLeft);
    SplitterVert->addWidget(PageControl);
    SplitterVert->setStretchFactor(1, 1);
    SplitterVert->setSizes({217, 570});
    setCentralWidget(SplitterVert);
    connect(SplitterVert, &QSplitter::splitterMoved, this,
            platform::guarded([this] { FInspector->SplitterVertMoved(); }));

    TimerShowNagscreen = new QTimer(this);
    TimerShowNagscreen->setObjectName(QStringLiteral("TimerShowNagscreen"));
    TimerShowNagscreen->setInterval(1000);
    connect(TimerShowNagscreen, &QTimer::timeout, this,
            platform::guarded([this] { TimerShowNagscreenTimer(); }));

    FTables = new TTableEditor(*ScrollBoxTables, Components, *this);
    FTables->setParent(this);
    FPages = new TDesignPages(*PageControl, Components);
    FPages->setParent(this);
    Palette = new TControlPalette(*ToolBarControls);
    FPages->Palette = Palette;
    Palette->OnPlaceByKey = platform::guarded([this] { FPages->PutOnFormControlByKey(); });
    createInspector();
    FPages->OnInspect = [this](QWidget *object) { InspectorControl(object); };
    FPages->OnDesignerFocus = [this] { isDesignerFocused = true; };
    FPages->OnStructureChanged = [this] { RefreshActiveStructureTree(); };
    FPages->OnFormRemoving = [this](TAForm *form) {
        if (CurrentCtrlInspector && form->parentWidget()->isAncestorOf(CurrentCtrlInspector))
            CurrentCtrlInspector = nullptr;
        // The selection, its handles and the paste target let go of the form.
        if (DesignGrabHandle)
            DesignGrabHandle->Forget(form->parentWidget());
    };

    ExePath = platform::exeFolder();
    // Every key of the window comes here first (key preview).
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
    // The inspector outlives this part of the window, and its focus leaves as it goes.
    Inspector->ClearHandlers();
}

void TfrmMain::createMenu()
{
    mnFile = menuBar()->addMenu(QStringLiteral("File"));
    mnFile->setObjectName(QStringLiteral("mnFile"));
    mniNewProject = menuAction(mnFile, "mniNewProject", QStringLiteral("New Project"),
                               QKeySequence::New);
    mniOpenProject = menuAction(mnFile, "mniOpenProject", QStringLiteral("Open project..."),
                                QKeySequence::Open);
    mnFile->addSeparator()->setObjectName(QStringLiteral("N7"));
    mniSave = menuAction(mnFile, "mniSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mniSaveAs = menuAction(mnFile, "mniSaveAs", QStringLiteral("Save As..."),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mniCloseProject = menuAction(mnFile, "mniCloseProject", QStringLiteral("Close"),
                                 QKeySequence(Qt::CTRL | Qt::Key_W));
    mnFile->addSeparator()->setObjectName(QStringLiteral("N9"));
    mniClose = menuAction(mnFile, "mniClose", QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    mniClose->setMenuRole(QAction::QuitRole);

    mnProject = menuBar()->addMenu(QStringLiteral("Project"));
    mnProject->setObjectName(QStringLiteral("mnProject"));
    mniRun = menuAction(mnProject, "mniRun", QStringLiteral("Run"), QKeySequence(Qt::Key_F9));

    const auto barAction = [this](const char *name, const QString &caption) {
        QAction *action = menuBar()->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mniForum = barAction("mniForum", QStringLiteral("Forum"));
    QFont bold = mniForum->font();
    bold.setBold(true);
    mniForum->setFont(bold);
    mniVideo = barAction("mniVideo", QStringLiteral("Video lessons"));
    mniHelpVideo = barAction("mniHelpVideo", QStringLiteral("Видео уроки"));
    mniHelpVideo->setVisible(false);
    mniAbout = barAction("mniAbout", QStringLiteral("About"));
    mniAbout->setShortcut(QKeySequence::HelpContents);

    connect(mniNewProject, &QAction::triggered, this,
            platform::guarded([this] { mniNewProjectClick(); }));
    connect(mniOpenProject, &QAction::triggered, this,
            platform::guarded([this] { mniOpenProjectClick(); }));
    connect(mniSave, &QAction::triggered, this, platform::guarded([this] { SaveProject(); }));
    connect(mniSaveAs, &QAction::triggered, this, platform::guarded([this] { SaveAsProject(); }));
    connect(mniCloseProject, &QAction::triggered, this,
            platform::guarded([this] { mniCloseProjectClick(); }));
    connect(mniClose, &QAction::triggered, this, [this] { close(); });
    connect(mniRun, &QAction::triggered, this, platform::guarded([this] { tbRunClick(); }));
    connect(mniForum, &QAction::triggered, this,
            [] { platform::openDocument(QStringLiteral(CORVINA_FORUM_URL)); });
    connect(mniVideo, &QAction::triggered, this,
            [] { platform::openDocument(QStringLiteral(CORVINA_VIDEO_URL)); });
    connect(mniHelpVideo, &QAction::triggered, this,
            [] { platform::openDocument(QStringLiteral(CORVINA_VIDEO_RU_URL)); });
    connect(mniAbout, &QAction::triggered, this, platform::guarded([this] { mniAboutClick(); }));

    // Alt with a menu's first letter opens it, F10 the first menu, as on other desktops; the
    // captions stay as the texts give them, so no mnemonic marks them.
    const auto menuKey = [this](const QKeySequence &keys, QMenu *menu) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, menu] { menuBar()->setActiveAction(menu->menuAction()); });
    };
    menuKey(QKeySequence(Qt::ALT | Qt::Key_F), mnFile);
    menuKey(QKeySequence(Qt::ALT | Qt::Key_P), mnProject);
    menuKey(QKeySequence(Qt::Key_F10), mnFile);

    // F12 takes the keyboard to the active form's surface, as F11 does to the inspector.
    auto *toSurface = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(toSurface, &QShortcut::activated, this, [this] {
        if (TPanelForm *panel = GetActiveDesignPanelForm()) {
            // The form shown takes what is pasted or placed next, as a click on it would.
            if (PasteTarget != GetActiveDesignForm() && PasteTarget != panel
                && !panel->isAncestorOf(PasteTarget))
                PasteTarget = panel;
            panel->setFocus(Qt::ShortcutFocusReason);
            isDesignerFocused = true;
        }
    });
}

void TfrmMain::createToolBars()
{
    ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(24, 24));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->setMovable(false);
    tbOpen = toolAction(ToolBar, "tbOpen", QStringLiteral("Open"), QStringLiteral("Open project"),
                        themeIcon("document-open", QStyle::SP_DialogOpenButton));
    tbSaveAll = toolAction(ToolBar, "tbSaveAll", QStringLiteral("Save"),
                           QStringLiteral("Save project"),
                           themeIcon("document-save", QStyle::SP_DialogSaveButton));
    ToolBar->addSeparator()->setObjectName(QStringLiteral("ToolButton10"));
    tbNewForm = toolAction(ToolBar, "tbNewForm", QStringLiteral("New Form"),
                           QStringLiteral("New form"),
                           themeIcon("window-new", QStyle::SP_FileDialogNewFolder));
    tbNewForm->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    tbDeleteForm = toolAction(ToolBar, "tbDeleteForm", QStringLiteral("Delete"),
                              QStringLiteral("Delete current form"),
                              themeIcon("edit-delete", QStyle::SP_TrashIcon));
    tbDeleteForm->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    tbRun = toolAction(ToolBar, "tbRun", QStringLiteral("Run"), QStringLiteral("Run project"),
                       themeIcon("media-playback-start", QStyle::SP_MediaPlay));
    ToolBar->addSeparator()->setObjectName(QStringLiteral("ToolButton1"));

    // The palette of control classes: on the same row, enabled on form pages only.
    ToolBarControls = addToolBar(QStringLiteral("ToolBarControls"));
    ToolBarControls->setObjectName(QStringLiteral("ToolBarControls"));
    ToolBarControls->setIconSize(QSize(24, 24));
    ToolBarControls->setMovable(false);

    connect(tbOpen, &QAction::triggered, this, platform::guarded([this] { tbOpenClick(); }));
    connect(tbSaveAll, &QAction::triggered, this, platform::guarded([this] { SaveProject(); }));
    connect(tbNewForm, &QAction::triggered, this, platform::guarded([this] { tbNewFormClick(); }));
    connect(tbDeleteForm, &QAction::triggered, this,
            platform::guarded([this] { tbDeleteFormClick(); }));
    connect(tbRun, &QAction::triggered, this, platform::guarded([this] { tbRunClick(); }));
}

void TfrmMain::createLeftPane()
{
    pnLeft = new QWidget;
    pnLeft->setObjectName(QStringLiteral("pnLeft"));
    auto *layout = new QVBoxLayout(pnLeft);
    layout->setContentsMargins(0, 0, 0, 0);

    SplitterHor = new QSplitter(Qt::Vertical, pnLeft);
    SplitterHor->setObjectName(QStringLiteral("SplitterHor"));
    SplitterHor->setChildrenCollapsible(false);
    layout->addWidget(SplitterHor);

    treeControls = new QTreeWidget;
    treeControls->setObjectName(QStringLiteral("treeControls"));
    treeControls->setHeaderHidden(true);
    treeControls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnTreeCaption = captionPanel(QStringLiteral("pnTreeCaption"),
                                 themeIcon("view-list-tree", QStyle::SP_FileDialogListView),
                                 lbTreeCaption, QStringLiteral("lbTreeCaption"),
                                 QStringLiteral(" Structure"));
    SplitterHor->addWidget(captionedPane(pnTreeCaption, treeControls));

    Inspector = new TInspectorGrid;
    Inspector->setObjectName(QStringLiteral("Inspector"));
    pnInspectorCaption = captionPanel(QStringLiteral("pnInspectorCaption"),
                                      themeIcon("document-properties", QStyle::SP_FileDialogInfoView),
                                      lbInspectorCaption, QStringLiteral("lbInspectorCaption"),
                                      QStringLiteral(" Object inspector"));
    SplitterHor->addWidget(captionedPane(pnInspectorCaption, Inspector));
    SplitterHor->setSizes({160 + pnTreeCaption->sizeHint().height(), 400});
    SplitterHor->setStretchFactor(1, 1);
}

void TfrmMain::createPages()
{
    // Multi-line: every form's tab in sight.
    PageControl = new TPageControl;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(true);

    TabSheetTables = new QWidget;
    TabSheetTables->setObjectName(QStringLiteral("TabSheetTables"));
    auto *layout = new QVBoxLayout(TabSheetTables);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *topPanel = new QFrame(TabSheetTables);
    topPanel->setFrameShape(QFrame::StyledPanel);
    auto *topLayout = new QHBoxLayout(topPanel);
    topLayout->setContentsMargins(4, 2, 4, 2);
    bNewTable = new QToolButton(topPanel);
    bNewTable->setObjectName(QStringLiteral("bNewTable"));
    bNewTable->setText(QStringLiteral("+ New table"));
    bNewTable->setAutoRaise(true);
    bNewTable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    topLayout->addWidget(bNewTable);
    topLayout->addStretch();
    layout->addWidget(topPanel);

    ScrollBoxTables = new QScrollArea(TabSheetTables);
    ScrollBoxTables->setObjectName(QStringLiteral("ScrollBoxTables"));
    ScrollBoxTables->setFrameShape(QFrame::NoFrame);
    ScrollBoxTables->setWidget(new QWidget);
    layout->addWidget(ScrollBoxTables, 1);

    PageControl->addTab(TabSheetTables, PageIcon(TPageIcon::Tables),
                        QStringLiteral("Database tables"));

    connect(bNewTable, &QToolButton::clicked, this,
            platform::guarded([this] { bNewTableClick(); }));
    connect(PageControl, &QTabWidget::currentChanged, this,
            platform::guarded([this] { PageControlChange(); }));
}

void TfrmMain::setSiblingWindows(TfrmAbout *about, TfrmDevelopDB *developDB)
{
    FAbout = about;
    FDevelopDB = developDB;
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FShown || event->spontaneous())
        return;
    FShown = true;
    platform::runGuarded([this] { FormShow(); });
}

void TfrmMain::FormShow()
{
    setWindowTitle(productTitle);
    DesignGrabHandle = new TGrabHandle(this);
    DesignGrabHandle->OnMouseUpControl = [this](QWidget *s, Qt::MouseButton b,
                                                Qt::KeyboardModifiers m, int x, int y) {
        OnMouseUpControl(s, b, m, x, y);
    };
    DesignGrabHandle->OnMouseDownControl = [this](QWidget *s, Qt::MouseButton b,
                                                  Qt::KeyboardModifiers m, int x, int y) {
        OnMouseDownControl(s, b, m, x, y);
    };
    DesignGrabHandle->OnDeleteControl = [this](const QString &name) { OnDeleteControl(name); };
    // Cut, Copy and Paste carry controls as the clipboard document on the system clipboard.
    DesignGrabHandle->CopyControlToClipboard = [](QWidget *control) {
        platform::setClipboardText(ControlToClipboardXml(control));
        return true;
    };
    DesignGrabHandle->PasteClipboardInto = [this](QWidget *target, bool skipNames) {
        if (ClipboardXmlToControls(target, platform::clipboardText(), skipNames,
                                   FPages->ImageListButtonIcons))
            MarkProjectChanged();
    };
    FInspector->SplitterVertMoved();
    CreateNewProject();

    // The documents folder itself may be missing on a new account; it is made with it.
    ProjectInfo.MyDocumentAppName =
        platform::documentsFolder() + QLatin1Char('/') + productTitle + QLatin1Char('/');
    if (!QDir().mkpath(ProjectInfo.MyDocumentAppName))
        throw platform::Error(QStringLiteral("Unable to create the folder %1")
                                  .arg(QDir::toNativeSeparators(ProjectInfo.MyDocumentAppName)));
    PageControlChange();
    OpenDialog.Folder = ProjectInfo.MyDocumentAppName;
    SaveDialog.Folder = ProjectInfo.MyDocumentAppName;
    TimerShowNagscreen->start();
}

void TfrmMain::TimerShowNagscreenTimer()
{
    TimerShowNagscreen->stop();
    if (FDevelopDB)
        platform::showModal(*FDevelopDB);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    bool close = false;
    platform::runGuarded([&] { close = QuerySaveChanges(); });
    if (!close) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmMain::FormClose()
{
    delete DesignGrabHandle;
    DesignGrabHandle = nullptr;
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only a command of the surface can fail; its key stays taken then too, or it would
            // travel on to the parent widgets and run the command again.
            bool swallowed = true;
            // The Structure tree keeps its own keys (arrows, Enter) but the clipboard ones.
            const bool inTree = widget == treeControls || treeControls->isAncestorOf(widget);
            platform::runGuarded([&] {
                swallowed = FormKeyDown(key->key(), key->modifiers(), inTree);
            });
            if (swallowed)
                return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // While the palette has the keyboard, the keys are its own; the inspector says so
        // itself, for its editors too.
        if (watched->isWidgetType()
            && static_cast<QWidget *>(watched)->parentWidget() == ToolBarControls)
            isDesignerFocused = false;
        else if (watched == treeControls)
            FInspector->treeControlsEnter();
        else if (auto *widget = qobject_cast<QWidget *>(watched); widget && LeavesSurface(widget))
            isDesignerFocused = false;
        break;
    case QEvent::FocusOut:
        if (watched == treeControls)
            FInspector->treeControlsExit();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A widget of this window that took the keyboard away from the design surface: neither the
// active form page, the Structure tree nor the inspector (which tells its own coming and going).
bool TfrmMain::LeavesSurface(QWidget *widget) const
{
    if (widget->window() != this || widget == treeControls || widget == Inspector
        || Inspector->isAncestorOf(widget))
        return false;
    QWidget *page = PageControl->currentWidget();
    return PageControl->currentIndex() > 0 && page && widget != page && !page->isAncestorOf(widget);
}

bool TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers shift, bool onlyCommands)
{
    if (!isDesignerFocused || PageControl->currentIndex() < 1)
        return false;
    shift &= ~Qt::KeypadModifier;
    // Tab and Ctrl+Tab move the keyboard on (to the next widget, to another page): they are
    // not the surface's to keep, or the keyboard could not leave it.
    const bool moves = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (moves && (shift & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier)
        return false;
    const bool command = (shift == Qt::ControlModifier
                          && (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V))
                         || (shift == Qt::NoModifier && key == Qt::Key_Delete);
    if (onlyCommands && !command)
        return false;
    // Cut, Copy and Delete take only a control of the form that is shown: a control selected
    // on another form page stays where it is.
    const auto onShownForm = [this] {
        const QWidget *control = DesignGrabHandle ? DesignGrabHandle->SelectedControl() : nullptr;
        const TPanelForm *panel = GetActiveDesignPanelForm();
        return control && panel && panel->isAncestorOf(control);
    };
    if (shift == Qt::ControlModifier) {
        if (key == Qt::Key_X && onShownForm()) {
            DesignGrabHandle->PopupMenuCutClick();
            RefreshActiveStructureTree();
        } else if (key == Qt::Key_C && onShownForm()) {
            DesignGrabHandle->PopupMenuCopyClick();
        } else if (key == Qt::Key_V) {
            // The controls go onto the form that is shown: a target left on another form page
            // gives way to the shown form itself (none, after a delete, stays none).
            TPanelForm *panel = GetActiveDesignPanelForm();
            const TAForm *form = GetActiveDesignForm();
            if (PasteTarget && panel && form && PasteTarget != form && PasteTarget != panel
                && !panel->isAncestorOf(PasteTarget))
                PasteTarget = panel;
            DesignGrabHandle->PopupMenuPasteClick();
            RefreshActiveStructureTree();
        }
    } else if (shift == Qt::NoModifier && key == Qt::Key_Delete && onShownForm()) {
        DesignGrabHandle->PopupMenuDeleteClick();
        RefreshActiveStructureTree();
    }
    return true;
}

void TfrmMain::RefreshActiveStructureTree()
{
    FInspector->RefreshStructureTree(GetActiveDesignPanelForm());
}

// --- Project commands -------------------------------------------------------------------------

void TfrmMain::CreateNewProject()
{
    ProjectInfo.Path.clear();
    ProjectInfo.ProjectFile.clear();
    ProjectInfo.ProjectName.clear();
    ProjectInfo.ReportDir.clear();
    ProjectInfo.verTables = 1;
    ProjectInfo.verForms = 1;
    PasteTarget = nullptr;
    CurrentCtrlInspector = nullptr;
    DestroyTables();
    CreateNewForm(QStringLiteral("Form1"));
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentIndex(0);
    }
    FPages->UpdateTabIcons();
    ProjectInfo.IsTablesChange = false;
    ProjectInfo.IsSaved = true;
    EnableProject(true);
    // Nothing of the project before stays on screen or in the save dialog.
    setWindowTitle(productTitle);
    SaveDialog = {ProjectInfo.MyDocumentAppName, QString()};
    ShowOpenedProject();
}

void TfrmMain::ShowOpenedProject()
{
    // A class chosen in the palette for the project before would be placed by the next click.
    if (Palette)
        Palette->ChooseCursor();
    treeControls->clear();
    PageControlChange();
    if (OnProjectChanged)
        OnProjectChanged();
}

void TfrmMain::TakeProjectFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    ProjectInfo.ProjectFile = fileName;
    ProjectInfo.Path = info.absolutePath() + QLatin1Char('/');
    // The extension is taken as four characters, whatever the name is.
    ProjectInfo.ProjectName = info.fileName().chopped(qMin<qsizetype>(4, info.fileName().size()));
    ProjectInfo.ReportDir = ProjectInfo.Path + QStringLiteral("Report/");
    // A report folder that cannot be made is no reason to refuse the project.
    QDir().mkdir(ProjectInfo.ReportDir);
    OpenDialog.Folder = ProjectInfo.Path;
    SaveDialog.Folder = ProjectInfo.Path;
}

void TfrmMain::ProposeProjectName()
{
    setWindowTitle(ProjectInfo.ProjectName + QStringLiteral(" - ") + productTitle);
    // The open dialog proposes the project file itself: a name without its extension is no file
    // there, and the dialog would refuse it until the user typed the rest.
    OpenDialog.FileName = QFileInfo(ProjectInfo.ProjectFile).fileName();
    SaveDialog.FileName = ProjectInfo.ProjectName;
}

void TfrmMain::OpenProject()
{
    const QString fileName =
        platform::openFileDialog(this, QString(), platform::qtFileFilter(projectFilter),
                                 OpenDialog.Folder, OpenDialog.FileName);
    if (fileName.isEmpty())
        return;
    DestroyTables();
    DeleteAllForms();
    TakeProjectFile(fileName);
    // A project file not taken whole is left as it is: with the project closed, no save can
    // write what could be read over it, and the caption and panes name no project.
    try {
        const formats::IniFile project(ProjectInfo.ProjectFile);
        ProjectInfo.verTables =
            project.readInteger(QStringLiteral("info"), QStringLiteral("verTables"), 0);
        ProjectInfo.verForms =
            project.readInteger(QStringLiteral("info"), QStringLiteral("verForms"), 0);
        LoadTablesIni(ProjectInfo.Path + QStringLiteral("tables.ini"), *FTables, this);
        LoadFormsXml(ProjectInfo.Path + QStringLiteral("forms.xml"), *FPages, this);
    } catch (const platform::Error &e) {
        CloseProject();
        platform::messageBox(this, e.message(), Lang.Error, platform::Icon::Warning);
        return;
    } catch (...) {
        CloseProject();
        throw;
    }
    FPages->UpdateTabIcons();
    EnableProject(true);
    ProjectInfo.IsSaved = true;
    ProjectInfo.IsTablesChange = false;
    ProposeProjectName();
    ShowOpenedProject();
}

bool TfrmMain::SaveFilesTold(const QList<platform::FileReplacement> &alongside)
{
    if (!ReportTablesRowsNotKept(ProjectInfo.Path + QStringLiteral("tables.ini"), *FTables, this))
        return false;
    try {
        SaveProjectFiles(ProjectInfo.Path, *FTables, *FPages, alongside);
    } catch (const platform::Error &e) {
        platform::messageBox(this,
                             e.message() + QLatin1Char('\r')
                                 + Lang.Project_not_saved.arg(
                                     QDir::toNativeSeparators(ProjectInfo.Path)),
                             Lang.Error, platform::Icon::Error);
        return false;
    }
    return true;
}

bool TfrmMain::SaveProject()
{
    Inspector->ApplyEdit();
    FTables->ApplyEdit();
    if (!QFileInfo::exists(ProjectInfo.ProjectFile)) {
        // A project saved before asks for a place only when its own is gone: the user is told
        // why the save dialog comes.
        if (!ProjectInfo.ProjectFile.isEmpty()) {
            const bool folderGone = !QFileInfo(ProjectInfo.Path).isDir();
            platform::messageBox(
                this,
                folderGone ? Lang.Project_folder_not_found.arg(
                                 QDir::toNativeSeparators(ProjectInfo.Path))
                           : Lang.File_not_found + QLatin1Char('\r')
                                 + QDir::toNativeSeparators(ProjectInfo.ProjectFile),
                Lang.Error, platform::Icon::Warning);
        }
        return SaveAsProject();
    }
    QDir().mkdir(ProjectInfo.ReportDir);
    if (!SaveFilesTold({}))
        return false;
    ProjectInfo.IsSaved = true;
    return true;
}

// The project's files have fixed names, so a folder holds one project: Save As into a folder
// with the tables or forms of another (a project file of another name beside them, or a folder
// this project was not opened from) would write over them.
namespace {
bool holdsAnotherProject(const QFileInfo &chosen)
{
    const QDir folder = chosen.absoluteDir();
    if (!folder.exists(QStringLiteral("tables.ini")) && !folder.exists(QStringLiteral("forms.xml")))
        return false;
    const QString own = ProjectInfo.Path.isEmpty() ? QString()
                                                   : QFileInfo(ProjectInfo.Path).canonicalFilePath();
    if (own.isEmpty() || own != QFileInfo(folder.absolutePath()).canonicalFilePath())
        return true;
    const QStringList projects = folder.entryList({QStringLiteral("*.crv")}, QDir::Files);
    return std::any_of(projects.begin(), projects.end(), [&](const QString &name) {
        return name.compare(chosen.fileName(), Qt::CaseInsensitive) != 0;
    });
}
} // namespace

bool TfrmMain::SaveAsProject()
{
    Inspector->ApplyEdit();
    FTables->ApplyEdit();
    // A folder that is gone is no place to start the dialog in.
    if (!SaveDialog.Folder.isEmpty() && !QFileInfo(SaveDialog.Folder).isDir())
        SaveDialog.Folder = ProjectInfo.MyDocumentAppName;
    QString fileName;
    // The dialog comes back until the name has no blank and the folder holds no other
    // project's files (or the user lets them be replaced), or the user cancels.
    for (;;) {
        fileName = platform::saveFileDialog(this, QString(), platform::qtFileFilter(projectFilter),
                                            SaveDialog.FileName, QStringLiteral("crv"),
                                            SaveDialog.Folder);
        if (fileName.isEmpty())
            return false;
        const QFileInfo chosen(fileName);
        if (chosen.fileName().contains(QLatin1Char(' '))) {
            platform::messageBox(this, Lang.Name_project_can_not_contain_spaces, Lang.Error,
                                 platform::Icon::Information);
        } else if (!holdsAnotherProject(chosen)
                   || platform::messageBox(
                          this, Lang.Folder_holds_another_project.arg(
                                    QDir::toNativeSeparators(chosen.absolutePath())),
                          Lang.Confirm, platform::Icon::Question, platform::Buttons::YesNo)
                          == platform::Answer::Yes) {
            break;
        }
        // The dialog comes back with what was typed, to be mended rather than typed again.
        SaveDialog.Folder = chosen.absolutePath();
        SaveDialog.FileName = chosen.fileName();
    }
    // The report templates and the pictures the forms name beside the project stay where they
    // were; the new folder gets copies.
    const TProjectInfo previous = ProjectInfo;
    const QString &previousFolder = previous.Path;
    const TFileDialogState openBefore = OpenDialog;
    const bool hadReportFolder = QFileInfo(QFileInfo(fileName).absolutePath()
                                           + QStringLiteral("/Report")).exists();
    TakeProjectFile(fileName);
    formats::IniFile project(ProjectInfo.ProjectFile);
    project.writeInteger(QStringLiteral("info"), QStringLiteral("verTables"), ProjectInfo.verTables);
    project.writeInteger(QStringLiteral("info"), QStringLiteral("verForms"), ProjectInfo.verForms);
    if (!SaveFilesTold({{ProjectInfo.ProjectFile, project.toBytes()}})) {
        // Nothing was written there: the project stays where it was, and the dialog comes back
        // with the place the user chose.
        if (!hadReportFolder)
            QDir().rmdir(ProjectInfo.ReportDir);
        ProjectInfo = previous;
        SaveDialog.Folder = QFileInfo(fileName).absolutePath();
        SaveDialog.FileName = QFileInfo(fileName).fileName();
        OpenDialog = openBefore;
        return false;
    }
    const QStringList notCarried =
        previousFolder.isEmpty()
            ? QStringList()
            : CarryProjectFiles(previousFolder, ProjectInfo.Path, *FPages, this);
    if (QFileInfo(ProjectInfo.Path).isDir())
        BuilderProject(ProjectInfo.Path, this);
    ProjectInfo.IsSaved = true;
    ProposeProjectName();
    // The tables and forms are saved; what could not follow them is named, and where it is.
    if (!notCarried.isEmpty()) {
        QStringList names;
        for (const QString &name : notCarried)
            names.append(QDir::toNativeSeparators(name));
        platform::messageBox(this,
                             Lang.Files_not_carried.arg(
                                 QDir::toNativeSeparators(ProjectInfo.Path),
                                 names.join(QStringLiteral("\r\n")),
                                 QDir::toNativeSeparators(previousFolder)),
                             Lang.Error, platform::Icon::Warning);
    }
    return true;
}

void TfrmMain::CloseProject()
{
    DeleteAllForms();
    DestroyTables();
    treeControls->clear();
    FInspector->ClearInspector();
    EnableProject(false);
    ProjectInfo.IsSaved = true;
    ProjectInfo.IsTablesChange = false;
    // No project is open: the caption names none.
    setWindowTitle(productTitle);
    ShowOpenedProject();
}

void TfrmMain::EnableProject(bool enabled)
{
    for (QAction *action : {mniSave, mniSaveAs, mniCloseProject, mniRun, tbSaveAll, tbNewForm,
                            tbDeleteForm, tbRun})
        action->setEnabled(enabled);
    for (QWidget *widget : std::initializer_list<QWidget *>{ToolBarControls, bNewTable, Inspector})
        widget->setEnabled(enabled);
}

bool TfrmMain::QuerySaveChanges()
{
    Inspector->ApplyEdit();
    FTables->ApplyEdit();
    if (ProjectInfo.IsSaved)
        return true;
    switch (platform::messageBox(this, Lang.Save_changes_to_project,
                                 Lang.Confirm + QStringLiteral("..."), platform::Icon::Information,
                                 platform::Buttons::YesNoCancel)) {
    case platform::Answer::Cancel:
        return false;
    case platform::Answer::Yes:
        // The command goes on only once the work is saved: a cancelled save dialog cancels it.
        return SaveProject();
    default:
        return true;
    }
}

void TfrmMain::mniNewProjectClick()
{
    if (!QuerySaveChanges())
        return;
    DeleteAllForms();
    CreateNewProject();
}

void TfrmMain::mniOpenProjectClick()
{
    if (QuerySaveChanges())
        OpenProject();
}

void TfrmMain::tbOpenClick()
{
    if (!QuerySaveChanges())
        return;
    OpenProject();
    if (PageControl->count() > 1 && PageControl->currentIndex() != 1) {
        {
            const QSignalBlocker blocker(PageControl);
            PageControl->setCurrentIndex(1);
        }
        // The panes follow the first form, now shown.
        PageControlChange();
    }
}

void TfrmMain::mniCloseProjectClick()
{
    if (QuerySaveChanges())
        CloseProject();
}

void TfrmMain::mniAboutClick()
{
    if (FAbout)
        platform::showModal(*FAbout);
}

void TfrmMain::bNewTableClick()
{
    platform::inputBoxUntilTaken(
        this, Lang.The_new_database_table, Lang.Enter_name_of_table, QString(),
        [this](const QString &name) {
            if (!IsValidTableName(name))
                return false;
            if (Components.Find(QStringLiteral("grid_") + name)) {
                platform::messageBox(this, Lang.This_table_name_already_exists, Lang.Error,
                                     platform::Icon::Information);
                return false;
            }
            if (TStringGridTable *grid = CreateNewTableGrid(name, false))
                FTables->EnterFirstField(*grid);
            return true;
        });
}

void TfrmMain::tbNewFormClick()
{
    // The name check comes before anything of the form is made.
    bool made = false;
    platform::inputBoxUntilTaken(this, Lang.The_new_form, Lang.Enter_name_of_form, QString(),
                                 [this, &made](const QString &name) {
                                     CreateNewForm(name);
                                     made = true;
                                     return true;
                                 });
    // The Structure tree and the inspector leave the form whose page was shown before.
    if (made)
        PageControlChange();
}

void TfrmMain::tbDeleteFormClick()
{
    if (PageControl->currentIndex() < 1)
        return;
    if (platform::messageBox(this, Lang.Delete_current_form, Lang.Confirm,
                             platform::Icon::Question, platform::Buttons::YesNo)
        == platform::Answer::Yes)
        DeleteActiveForm();
}

// A failing save or picture package stops the run there: the guard around the command shows
// the error.
void TfrmMain::tbRunClick()
{
    if (ProjectInfo.ProjectFile.isEmpty()) {
        if (platform::messageBox(this,
                                 Lang.Before_running_project_you_need_save_it + QLatin1Char('\r')
                                     + Lang.Would_you_like_to_do_this_now,
                                 Lang.Error, platform::Icon::Question, platform::Buttons::YesNo)
            == platform::Answer::Yes)
            SaveAsProject();
        return;
    }
    // A save that asked for a place and was cancelled runs nothing.
    if (!SaveProject())
        return;
    // The runtime makes a new database from "tables.ini" when it finds none.
    OfferNewDatabase(ProjectInfo.Path, this);
    BuilderProject(ProjectInfo.Path, this);
    AllPicturesToZlib(ProjectInfo.Path + QStringLiteral("graphics.dll"), *FPages);
    platform::startProgram(ProjectInfo.Path + ProjectInfo.ProjectName + QStringLiteral(".exe"),
                           ProjectInfo.Path);
}

// --- Table editor and design surface ----------------------------------------------------------

TStringGridTable *TfrmMain::CreateNewTableGrid(const QString &nameTable, bool isDictionary)
{
    return FTables->CreateNewTableGrid(nameTable, isDictionary);
}

bool TfrmMain::IsValidTableName(const QString &TableName)
{
    return FTables->IsValidTableName(TableName);
}

void TfrmMain::DestroyTables() { FTables->DestroyTables(); }

void TfrmMain::setTableDialogs(TfrmCounter *counter, TfrmForeignKey *foreignKey,
                               TfrmCalcField *calcField)
{
    std::function<bool(QString &)> editCalculated;
    if (calcField)
        editCalculated = [calcField](QString &expression) {
            return calcField->EditExpression(expression);
        };
    FTables->SetDialogs(counter, foreignKey, std::move(editCalculated));
}

QString TfrmMain::GetListDBTables() const { return FTables->GetListDBTables(); }
bool TfrmMain::TableExists(const QString &t) const { return FTables->TableExists(t); }
QString TfrmMain::GetListDBFields(const QString &t) const { return FTables->GetListDBFields(t); }
QString TfrmMain::GetListDBFieldsEx(const QString &t) const { return FTables->GetListDBFieldsEx(t); }
QString TfrmMain::GetListDBFieldsEx2(const QString &t) const
{
    return FTables->GetListDBFieldsEx2(t);
}
QString TfrmMain::GetFieldType(const QString &t, const QString &f) const
{
    return FTables->GetFieldType(t, f);
}
QString TfrmMain::GetListDBForeignKeys(const QString &t) const
{
    return FTables->GetListDBForeignKeys(t);
}
bool TfrmMain::TableIsDictionary(const QString &t) const { return FTables->TableIsDictionary(t); }

TPanelForm *TfrmMain::CreateNewForm(const QString &formName) { return FPages->CreateNewForm(formName); }

void TfrmMain::DeleteActiveForm() { FPages->DeleteActiveForm(); }

void TfrmMain::DeleteAllForms() { FPages->DeleteAllForms(); }

TAForm *TfrmMain::GetActiveDesignForm() const { return FPages->GetActiveDesignForm(); }

TPanelForm *TfrmMain::GetActiveDesignPanelForm() const
{
    return FPages->GetActiveDesignPanelForm();
}

void TfrmMain::PageControlChange()
{
    RefreshActiveStructureTree();
    FInspector->ClearInspector();
    ToolBarControls->setEnabled(PageControl->currentIndex() != 0);
}

QString TfrmMain::GetAllForms() const { return FPages->GetAllForms(); }
QString TfrmMain::GetControlsOnForm(const TAForm &Form) const
{
    return TDesignPages::GetControlsOnForm(Form);
}
QString TfrmMain::GetGridsOnForm(const TAForm &Form) const
{
    return TDesignPages::GetGridsOnForm(Form);
}
QString TfrmMain::GetCalendarsOnForm(const TAForm &Form) const
{
    return TDesignPages::GetCalendarsOnForm(Form);
}
void TfrmMain::PutOnFormControl(int X, int Y) { FPages->PutOnFormControl(X, Y); }

void TfrmMain::InspectorControl(QWidget *object) { FInspector->InspectorControl(object); }

void TfrmMain::createInspector()
{
    FInspector = new TObjectInspector(*Inspector, *treeControls, *FPages,
                                      {CurrentCtrlInspector, isPickedList, isDesignerFocused}, this);
    FInspector->pnTreeCaption = pnTreeCaption;
    FInspector->pnInspectorCaption = pnInspectorCaption;
    TInspectorServices &services = FInspector->Services;
    services.Tables = FTables->Queries();

    Inspector->OnValidate = platform::guarded([this](const QString &name, const QString &value) {
        FInspector->InspectorValidate(name, value);
    });
    Inspector->OnSetEditText = platform::guarded([this](const QString &name, const QString &text) {
        FInspector->InspectorSetEditText(name, text);
    });
    Inspector->OnGetPickList = platform::guarded([this](const QString &name, QStringList &items) {
        FInspector->InspectorGetPickList(name, items);
    });
    Inspector->OnEditButtonClick = platform::guarded(
        [this](const QString &name) { FInspector->InspectorEditButtonClick(name); });
    Inspector->OnKeyPress = [this] { isDesignerFocused = false; };
    Inspector->OnEnter = [this] { FInspector->InspectorEnter(); };
    Inspector->OnExit = [this] {
        FInspector->InspectorExit();
        // The inspector hears of the keyboard leaving after the widget it went to did: the
        // page tabs or the palette keep their own keys.
        if (QWidget *now = QApplication::focusWidget();
            now && (LeavesSurface(now) || now->parentWidget() == ToolBarControls))
            isDesignerFocused = false;
    };
    connect(treeControls, &QTreeWidget::itemClicked, this,
            platform::guarded([this] { FInspector->treeControlsClick(); }));
    // Enter on a node selects it as a click does.
    connect(treeControls, &QTreeWidget::itemActivated, this,
            platform::guarded([this] { FInspector->treeControlsClick(); }));

    // The keys to the two panes, as desktop form designers have them.
    const auto focusKey = [this](const char *name, const QKeySequence &key, QWidget *pane) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, pane,
                [pane] { pane->setFocus(Qt::ShortcutFocusReason); });
        addAction(action);
    };
    focusKey("actFocusInspector", QKeySequence(Qt::Key_F11), Inspector);
    focusKey("actFocusStructure", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F11), treeControls);
}

void TfrmMain::setInspectorDialogs(TfrmAnchors *anchors, TfrmMaskEditor *maskEditor)
{
    FInspector->frmAnchors = anchors;
    FInspector->frmMaskEditor = maskEditor;
}

void TfrmMain::OnMouseDownControl(QWidget *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                  int)
{
    InspectorControl(Sender);
    isDesignerFocused = true;
}

void TfrmMain::OnMouseUpControl(QWidget *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                                int Y)
{
    if (Button != Qt::LeftButton)
        return;
    PutOnFormControl(X, Y);
    RefreshActiveStructureTree();
}

void TfrmMain::OnDeleteControl(const QString &)
{
    RefreshActiveStructureTree();
    MarkProjectChanged();
}

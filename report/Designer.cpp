/*
 * A dialog that edits a report template given by non-const reference, together with its file name,
 * showing a field list, the page canvas with page tabs, and a property panel. Edits on the page
 * refresh the panel, edits in the panel refresh the page, and both set the modified flag. Menus
 * and the toolbar drive new, open, save, preview, band insertion and the drawing tool; every
 * action that would discard the template, closing included, first goes through askToSave. Each
 * slot is connected through platform::guarded.
 */
#include "report/Designer.h"

#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "report/DesignerPage.h"
#include "report/DesignerPanel.h"
#include "report/Preview.h"
#include "report/Renderer.h"
#include "report/ReportFile.h"
#include "report/ReportTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

QString reportFilter() { return reportTexts().reportFiles + QStringLiteral(" (*.fr3)"); }

// The roles start at Qt::UserRole so they cannot clash with the item roles Qt itself uses.
enum ItemRole { DataSetRole = Qt::UserRole, FieldRole };

} // namespace

TReportDesigner::TReportDesigner(TReportTemplate &report, QString &fileName,
                                 QList<const TReportDataSet *> dataSets, QWidget *parent)
    : QDialog(parent), m_report(report), m_fileName(fileName), m_dataSets(std::move(dataSets)),
      m_page(new TDesignPage), m_panel(new TDesignPanel), m_pageTabs(new QTabBar),
      m_fields(new QListWidget), m_tools(new QActionGroup(this))
{
    setObjectName(QStringLiteral("reportDesigner"));
    m_page->setObjectName(QStringLiteral("designPage"));
    m_panel->setObjectName(QStringLiteral("propertyPanel"));
    m_pageTabs->setObjectName(QStringLiteral("pageTabs"));

    auto *layout = new QVBoxLayout(this);
    auto *toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("designTools"));
    // buildMenus puts its menu bar into this dialog's layout, so the layout must already exist.
    buildMenus(toolBar);
    layout->addWidget(toolBar);

    auto *scroll = new QScrollArea;
    scroll->setWidget(m_page);
    scroll->setBackgroundRole(QPalette::Dark);
    auto *centre = new QWidget;
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(m_pageTabs);
    centreLayout->addWidget(scroll, 1);
    auto *panelScroll = new QScrollArea;
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    // The panel's preferred width plus the vertical scroll bar and a small margin, so the panel
    // still fits once the bar appears.
    panelScroll->setMinimumWidth(m_panel->sizeHint().width()
                                 + panelScroll->verticalScrollBar()->sizeHint().width() + 4);

    auto *splitter = new QSplitter;
    splitter->addWidget(buildFieldList());
    splitter->addWidget(centre);
    splitter->addWidget(panelScroll);
    // Only the centre gets a stretch factor, so resizing the dialog widens the page rather than
    // the side lists.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800, panelScroll->minimumWidth()});
    layout->addWidget(splitter, 1);

    QStringList dataSetNames;
    for (const TReportDataSet *dataSet : m_dataSets)
        dataSetNames.append(dataSet->UserName);
    m_panel->setDataSetNames(dataSetNames);

    connect(m_page, &TDesignPage::selectionChanged, this,
            platform::guarded([this] { m_panel->setSelection(m_page->selection()); }));
    connect(m_page, &TDesignPage::changed, this, platform::guarded([this] {
                m_panel->refresh();
                modelChanged();
            }));
    connect(m_page, &TDesignPage::toolChanged, this, platform::guarded([this] {
                // Each tool action holds its TDesignTool as data (set in addTool), so a tool
                // chosen on the page checks the matching button.
                for (QAction *action : m_tools->actions())
                    action->setChecked(action->data().toInt() == int(m_page->tool()));
            }));
    connect(m_panel, &TDesignPanel::changed, this, platform::guarded([this] {
                m_page->modelChanged();
                modelChanged();
            }));
    connect(m_pageTabs, &QTabBar::currentChanged, this,
            platform::guarded([this](int index) { showPage(index); }));

    const QSize screen = platform::screenSize();
    // 90% of the screen, capped at 1280×900: a 1366×768 screen gives 1229×691.
    resize(qMin(1280, screen.width() * 9 / 10), qMin(900, screen.height() * 9 / 10));
    showReport();
}

TReportDesigner::~TReportDesigner() = default;

void TReportDesigner::setOpenFolder(const QString &folder) { m_openFolder = folder; }

void TReportDesigner::setSaveFolder(const QString &folder) { m_saveFolder = folder; }

void TReportDesigner::buildMenus(QToolBar *toolBar)
{
    auto *menuBar = new QMenuBar;
    layout()->setMenuBar(menuBar);
    // Names the action, sets its shortcut and connects the slot; the action is returned so that
    // Preview can also go on the toolbar.
    const auto action = [this](QMenu *menu, const QString &title, const char *name,
                               const QKeySequence &shortcut, auto slot) {
        QAction *added = menu->addAction(title);
        added->setObjectName(QLatin1String(name));
        added->setShortcut(shortcut);
        connect(added, &QAction::triggered, this, platform::guarded(slot));
        return added;
    };

    const TReportTexts &texts = reportTexts();
    QMenu *file = menuBar->addMenu(texts.fileMenu);
    action(file, texts.newReport, "fileNew", QKeySequence::New, [this] { newReport(); });
    action(file, texts.openReport, "fileOpen", QKeySequence::Open, [this] { openReport(); });
    action(file, texts.saveReport, "fileSave", QKeySequence::Save, [this] { save(); });
    action(file, texts.saveReportAs, "fileSaveAs", QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    QAction *previewAction = action(file, texts.previewReport, "filePreview",
                                    QKeySequence(Qt::CTRL | Qt::Key_P), [this] { preview(); });
    file->addSeparator();
    action(file, texts.closeDesigner, "fileClose", QKeySequence(), [this] { close(); });

    QMenu *editMenu = menuBar->addMenu(texts.editMenu);
    action(editMenu, texts.deleteSelection, "editDelete", QKeySequence(),
           [this] { m_page->deleteSelection(); });

    QMenu *insert = menuBar->addMenu(texts.insertMenu);
    QMenu *bands = insert->addMenu(texts.bandMenu);
    bands->setObjectName(QStringLiteral("bandMenu"));
    for (const TDesignBandKind &kind : designBandKinds()) {
        // The band action's object name is "band" followed by the class name without its first
        // four characters.
        const QByteArray name = "band" + QByteArray(kind.className).mid(4);
        // A data band takes the data set of its level's place in the list, or the last one:
        // master and detail rows usually come from different sets.
        action(bands, designBandTitle(kind), name.constData(), QKeySequence(),
               [this, className = QString::fromLatin1(kind.className)] {
                   // A band whose dataBandLevel is below 0 is treated as level 0; level 2 with two
                   // data sets takes index min(2, 1) = 1, the last set, and no data sets gives an
                   // empty name.
                   const qsizetype level = qMax(0, dataBandLevel(className));
                   m_page->insertBand(className,
                                      m_dataSets.isEmpty()
                                          ? QString()
                                          : m_dataSets.at(qMin(level, m_dataSets.size() - 1))
                                                ->UserName);
               });
    }
    insert->addSeparator();

    m_tools->setExclusive(true);
    addTool(toolBar, texts.selectTool, "toolSelect", TDesignTool::Select);
    addTool(toolBar, texts.memoTool, "toolMemo", TDesignTool::Memo);
    addTool(toolBar, texts.lineTool, "toolLine", TDesignTool::Line);
    addTool(toolBar, texts.rectangleTool, "toolShape", TDesignTool::Shape);
    addTool(toolBar, texts.pictureTool, "toolPicture", TDesignTool::Picture);
    // Select is checked to start with; every tool after it is also offered in the Insert menu.
    m_tools->actions().first()->setChecked(true);
    for (QAction *tool : m_tools->actions().mid(1))
        insert->addAction(tool);

    QMenu *pageMenu = menuBar->addMenu(texts.pageMenu);
    action(pageMenu, texts.pageSetup, "pageSetup", QKeySequence(),
           [this] { m_page->setSelection({}); });

    toolBar->addSeparator();
    auto *bandButton = new QToolButton;
    bandButton->setObjectName(QStringLiteral("bandButton"));
    bandButton->setText(texts.band);
    // The button shares the Insert menu's band submenu, so both list the same actions, and
    // InstantPopup opens it on a single click.
    bandButton->setMenu(bands);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(bandButton);
    toolBar->addSeparator();
    toolBar->addAction(previewAction);
}

void TReportDesigner::addTool(QToolBar *toolBar, const QString &title, const char *name,
                              TDesignTool tool)
{
    QAction *added = toolBar->addAction(title);
    added->setObjectName(QLatin1String(name));
    added->setCheckable(true);
    added->setData(int(tool));
    m_tools->addAction(added);
    connect(added, &QAction::triggered, this,
            platform::guarded([this, tool] { m_page->setTool(tool); }));
}

QWidget *TReportDesigner::buildFieldList()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(reportTexts().fields));
    m_fields->setObjectName(QStringLiteral("fieldList"));
    for (const TReportDataSet *dataSet : m_dataSets)
        for (const QString &field : dataSet->fields()) {
            auto *item = new QListWidgetItem(dataSet->UserName + QLatin1Char('.') + field);
            // Data set and field are kept in their own roles, so insertField never has to split
            // the shown "set.field" text.
            item->setData(DataSetRole, dataSet->UserName);
            item->setData(FieldRole, field);
            m_fields->addItem(item);
        }
    layout->addWidget(m_fields, 1);
    auto *button = new QPushButton(reportTexts().insertField);
    button->setObjectName(QStringLiteral("insertField"));
    // Enter in the panel's boxes must not insert a field.
    button->setAutoDefault(false);
    layout->addWidget(button);
    connect(m_fields, &QListWidget::itemDoubleClicked, this,
            platform::guarded([this](QListWidgetItem *item) { insertField(item); }));
    connect(button, &QPushButton::clicked, this,
            platform::guarded([this] { insertField(m_fields->currentItem()); }));
    return box;
}

void TReportDesigner::showReport()
{
    // Every template shows a page to put bands on.
    if (m_report.pages.isEmpty()) {
        m_report.pages.append(TReportPage());
        // childOrder gets an entry for the added page, keeping it in step with pages.
        m_report.childOrder.append('p');
    }
    // Blocking the tab bar stops currentChanged from calling showPage for every tab removed or
    // added; showPage(0) runs once below instead.
    const QSignalBlocker blocker(m_pageTabs);
    while (m_pageTabs->count() > 0)
        m_pageTabs->removeTab(0);
    for (const TReportPage &page : m_report.pages)
        m_pageTabs->addTab(page.name);
    m_pageTabs->setCurrentIndex(0);
    // A single page needs no tabs, so the tab bar shows only with two or more pages.
    m_pageTabs->setVisible(m_report.pages.size() > 1);
    showPage(0);
    updateCaption();
}

void TReportDesigner::showPage(int index)
{
    // The canvas and the panel are pointed at the same template and page index, so both edit the
    // same page.
    m_page->setReport(&m_report, index);
    m_panel->setReport(&m_report, index);
}

// The flag is cleared only by a new template, an opened file or a successful save; askToSave reads
// it.
void TReportDesigner::modelChanged() { m_modified = true; }

void TReportDesigner::updateCaption()
{
    const QString name = QFileInfo(m_fileName).fileName();
    const QString caption = reportTexts().designerCaption;
    setWindowTitle(name.isEmpty() ? caption : caption + QStringLiteral(" - ") + name);
}

void TReportDesigner::newReport()
{
    // A declined or failed save leaves the current template and file name untouched.
    if (!askToSave())
        return;
    m_report = newReportTemplate();
    // Without a file name the next Save goes through Save As.
    m_fileName.clear();
    m_modified = false;
    showReport();
}

void TReportDesigner::openReport()
{
    if (!askToSave())
        return;
    const QString fileName = platform::openFileDialog(this, reportTexts().openReportDialog,
                                                      reportFilter(), m_openFolder);
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    // A template that cannot be read leaves the one being edited as it was.
    m_report = readReportFile(fileName);
    m_fileName = fileName;
    m_modified = false;
    showReport();
}

bool TReportDesigner::save()
{
    // A template that has no file yet is saved through the Save As dialog.
    return m_fileName.isEmpty() ? saveAs() : saveTo(m_fileName);
}

bool TReportDesigner::saveAs()
{
    const QString fileName = platform::saveFileDialog(
        this, reportTexts().saveReportDialog, reportFilter(), QFileInfo(m_fileName).fileName(),
        QStringLiteral("fr3"), m_saveFolder);
    // A cancelled dialog returns false, which askToSave passes on as a cancelled action.
    return !fileName.isEmpty() && saveTo(fileName);
}

bool TReportDesigner::saveTo(const QString &fileName)
{
    try {
        writeReportFile(fileName, m_report);
    } catch (...) {
        platform::showException(std::current_exception());
        return false;
    }
    m_fileName = fileName;
    m_modified = false;
    updateCaption();
    return true;
}

bool TReportDesigner::askToSave()
{
    if (!m_modified)
        return true;
    const QString text = m_fileName.isEmpty()
                             ? reportTexts().saveNewReport
                             : reportTexts().saveChangesTo.arg(
                                   platform::nativeAbsolutePath(m_fileName));
    // Yes continues only when the save succeeds, No continues without saving, and Cancel or a
    // closed box stops the action.
    switch (platform::messageBox(this, text, reportTexts().designerCaption, platform::Icon::Question,
                                 platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
        return save();
    case platform::Answer::No:
        return true;
    default:
        return false;
    }
}

void TReportDesigner::reject()
{
    // In QDialog both Escape and closing the window arrive here, so a cancelled question keeps the
    // designer open.
    if (askToSave())
        QDialog::reject();
}

void TReportDesigner::preview()
{
    // The preview uses the template as it stands, unsaved edits included; exec runs modally, so
    // the preparer on the stack outlives the window's use of it.
    TReportPreparer preparer(m_report, m_dataSets);
    TReportPreviewWindow window(this);
    window.setPreparer(&preparer);
    window.setReportFile(m_fileName);
    window.exec();
}

void TReportDesigner::insertField(const QListWidgetItem *item)
{
    if (!item)
        return;
    const QString dataSet = item->data(DataSetRole).toString();
    const QString field = item->data(FieldRole).toString();
    // A data set Orders and field Total give the text [Orders."Total"].
    const QString text = QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
    // The panel's text box gets the field first; only when it declines does the page try to place
    // it in a memo.
    if (m_panel->insertIntoText(text) || m_page->insertMemo(text, dataSet, field))
        return;
    // Neither the panel nor the page took the field, so the user is told what to select first.
    platform::messageBox(this, reportTexts().selectMemoOrBand, reportTexts().designerCaption, platform::Icon::Information);
}

} // namespace report

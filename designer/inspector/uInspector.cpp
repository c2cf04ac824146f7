#include "designer/inspector/uInspector.h"

#include "designer/surface/uDesigner.h"

#include <QTreeWidget>

TObjectInspector::TObjectInspector(TInspectorGrid &inspector, QTreeWidget &tree,
                                   TDesignPages &pages, TInspectorFields fields, QWidget *owner)
    : QObject(owner), m_inspector(inspector), m_tree(tree), m_pages(pages), m_fields(fields),
      m_owner(owner)
{
}

QString ActionTypeToString(formats::TActionDbType) { return {}; }

void TObjectInspector::InspectorControl(QWidget *object) { m_fields.CurrentCtrlInspector = object; }
QList<TInspectorRow> TObjectInspector::RowsOf(QWidget *) { return {}; }
void TObjectInspector::InspectorValidate(const QString &, const QString &) {}
void TObjectInspector::InspectorSetEditText(const QString &, const QString &) {}
void TObjectInspector::InspectorGetPickList(const QString &, QStringList &) {}
void TObjectInspector::InspectorEditButtonClick(const QString &) {}
void TObjectInspector::ApplyRenameControl(const QString &, const QString &, QWidget *) {}
void TObjectInspector::SelectControl(const QString &) {}

void TObjectInspector::RefreshStructureTree(TPanelForm *panel)
{
    if (!panel)
        return;
    m_tree.clear();
    auto *root = new QTreeWidgetItem(&m_tree, {panel->objectName()});
    AddControlsToTree(*panel, *root);
    m_tree.expandAll();
}

void TObjectInspector::AddControlsToTree(const QWidget &container, QTreeWidgetItem &node)
{
    for (const QWidget *control :
         container.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        auto *child = new QTreeWidgetItem(&node, {control->objectName()});
        AddControlsToTree(*control, *child);
    }
}

void TObjectInspector::SelectCurrentInTree() {}
void TObjectInspector::treeControlsClick() {}
void TObjectInspector::treeControlsEnter() { m_fields.isDesignerFocused = true; }
void TObjectInspector::treeControlsExit() { m_fields.isDesignerFocused = true; }
void TObjectInspector::InspectorEnter() { m_fields.isDesignerFocused = false; }
void TObjectInspector::InspectorExit() { m_fields.isDesignerFocused = true; }

void TObjectInspector::SplitterVertMoved()
{
    m_inspector.SetColWidths(90, qMax(0, m_inspector.viewport()->width() - 91));
}

void TObjectInspector::ClearInspector() { m_inspector.Clear(); }
void TObjectInspector::ApplyValue(QWidget *, const QString &, const QString &) {}
void TObjectInspector::ApplyFormValue(TPanelForm &, const QString &, const QString &) {}
void TObjectInspector::RefreshValues() {}
void TObjectInspector::ShowAnchorsDialog(QWidget &) {}
void TObjectInspector::ShowMaskDialog(QWidget &) {}
void TObjectInspector::ShowPictureDialog(QWidget &) {}
void TObjectInspector::ShowColorDialog(QWidget &) {}
void TObjectInspector::ShowFontDialog(QWidget &) {}

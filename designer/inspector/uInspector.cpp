#include "designer/inspector/uInspector.h"

#include "designer/surface/uDesigner.h"

#include <QTableWidget>
#include <QTreeWidget>

namespace {

void AddControlsToTree(const QWidget &container, QTreeWidgetItem &node)
{
    for (const QWidget *control :
         container.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        auto *child = new QTreeWidgetItem(&node, {control->objectName()});
        AddControlsToTree(*control, *child);
    }
}

} // namespace

void RefreshStructureTree(QTreeWidget &tree, TPanelForm *panel)
{
    if (!panel)
        return;
    tree.clear();
    auto *root = new QTreeWidgetItem(&tree, {panel->objectName()});
    AddControlsToTree(*panel, *root);
    tree.expandAll();
}

void SplitterVertMoved(QTableWidget &inspector)
{
    inspector.setColumnWidth(0, 90);
    inspector.setColumnWidth(1, qMax(0, inspector.viewport()->width() - 91));
}

void ClearInspector(QTableWidget &inspector) { inspector.setRowCount(0); }

#pragma once

class QTableWidget;
class QTreeWidget;
class TPanelForm;

// The Structure tree: the form and its controls as they are nested. Given no form, the tree
// keeps what it shows.
void RefreshStructureTree(QTreeWidget &tree, TPanelForm *panel);

// The inspector's name column keeps its width; the value column takes the rest.
void SplitterVertMoved(QTableWidget &inspector);

// Every row of the inspector goes.
void ClearInspector(QTableWidget &inspector);

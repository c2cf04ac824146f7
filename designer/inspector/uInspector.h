// The object inspector: the selected control's rows, their editing, and the Structure tree.
#pragma once

#include "designer/base/uTableQueries.h"
#include "designer/inspector/uInspectorGrid.h"
#include "formats/FormsFile.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
class TAForm;
class TDesignPages;
class TdbButton;
class TdbStringGrid;
class TfrmAnchors;
class TfrmMaskEditor;
class TPanelForm;

// What the inspector asks of the rest of the designer, handed in by the main window: the table
// model's lists (CR LF between the items) and the editors of buttons and grids, which tell
// whether they changed what the control stores.
struct TInspectorServices {
    TTableQueries Tables;
    std::function<bool(TdbButton &button)> ShowButtonEditor;
    std::function<bool(TdbStringGrid &grid)> ShowAutoQueryEditor;
};

// The main window's fields the inspector works on.
struct TInspectorFields {
    // The object whose rows are shown; let go of when it goes.
    QPointer<QWidget> &CurrentCtrlInspector;
    // A row's list was just requested: the next chosen item of an immediate row applies.
    bool &isPickedList;
    // The design surface has the keyboard; false while the inspector has it.
    bool &isDesignerFocused;
};

// The action's text in the interface language; empty for a value of no action.
QString ActionTypeToString(formats::TActionDbType action);

// The object inspector's rows for one object (a design control or a form's panel), applying
// what the user types or chooses to it, and the Structure tree of the active form.
class TObjectInspector : public QObject {
    Q_OBJECT
public:
    TObjectInspector(TInspectorGrid &inspector, QTreeWidget &tree, TDesignPages &pages,
                     TInspectorFields fields, QWidget *owner);

    TInspectorServices Services;
    // The dialogs behind the "Anchors" and "EditMask" rows; none before they exist.
    TfrmAnchors *frmAnchors = nullptr;
    TfrmMaskEditor *frmMaskEditor = nullptr;
    // The caption panels above the tree and the inspector, coloured while they have the keys.
    QFrame *pnTreeCaption = nullptr;
    QFrame *pnInspectorCaption = nullptr;

    // Makes the object current and builds its rows from nothing; an object of no design
    // class (or none) gets no rows.
    void InspectorControl(QWidget *object);
    // The rows of an object, as InspectorControl shows them (the date picker's default check
    // state follows its check box first).
    static QList<TInspectorRow> RowsOf(QWidget *object);
    // The row names of a design form, in their order.
    static const QStringList &RowsOfForm();

    void InspectorValidate(const QString &name, const QString &value);
    void InspectorSetEditText(const QString &name, const QString &text);
    void InspectorGetPickList(const QString &name, QStringList &items);
    void InspectorEditButtonClick(const QString &name);
    // Carries a new name of a control or form into the properties that refer to it.
    void ApplyRenameControl(const QString &oldName, const QString &newName, QWidget *renamed);

    // Selects the control of that name on the active form (the form itself by its name).
    void SelectControl(const QString &name);
    void RefreshStructureTree(TPanelForm *panel);
    void SelectCurrentInTree();
    void treeControlsClick();
    // The keyboard came into, or left, the tree or the inspector.
    void treeControlsEnter();
    void treeControlsExit();
    void InspectorEnter();
    void InspectorExit();

    // The name column fits the longest row name; the value column takes the rest.
    void SplitterVertMoved();
    void ClearInspector();

protected:
    // Keeps the position and size rows with the object shown, however it was moved or resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RefreshBounds();
    int NameColumnWidth() const;
    // Makes the node's rows those of the container's design controls, in their order, at any
    // depth: rows already right are kept as they are, so that a click or a move changes none.
    // True when rows came, went or moved, or a node with rows was closed.
    bool SyncTreeRows(const QWidget &container, QTreeWidgetItem &node);
    // Each class's picture is painted once, the first time the tree shows the class.
    const QIcon &TreeClassIcon(formats::TControlClass cls);
    // False when the value was refused with a message and nothing was applied.
    bool ApplyValue(QWidget *object, const QString &name, const QString &value);
    bool ApplyFormValue(TPanelForm &panel, const QString &name, const QString &value);
    // Shows the object's values again in the rows it has (a refused or unreadable value
    // gives way to what the object holds).
    void RefreshValues();
    // Each dialog says whether it changed the object.
    bool ShowAnchorsDialog(QWidget &control);
    bool ShowMaskDialog(QWidget &edit);
    bool ShowPictureDialog(QWidget &image);
    bool ShowColorDialog(QWidget &object);
    bool ShowFontDialog(QWidget &object);

    TInspectorGrid &m_inspector;
    QTreeWidget &m_tree;
    TDesignPages &m_pages;
    TInspectorFields m_fields;
    QWidget *m_owner;
    QHash<int, QIcon> m_treeClassIcons;
    QIcon m_treeFormIcon;
};

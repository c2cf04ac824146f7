// The inspector's grid: rows of a name and a value, typed, picked or set through a dialog.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>

class QAbstractItemModel;

// How a row's value is changed: typed into the cell, chosen from a drop-down list, or set
// through a dialog behind the ellipsis button in the cell.
enum class TEditStyle { esSimple, esPickList, esEllipsis };

struct TInspectorRow {
    QString Name;
    QString Value;
    TEditStyle EditStyle = TEditStyle::esSimple;
    // The value cannot be typed; a list item can still be chosen and the button still works.
    bool ReadOnly = false;
    // The fixed items of a pick list, in their order.
    QStringList PickList;
};

// The object inspector's list of rows: the row name, and its value in the second column.
// Names cannot be edited. The rows live in a model; the cell being edited has the only editor.
//
// When the handlers run:
// - OnValidate: a typed or chosen value is taken when the row is left, when the focus leaves
//   the inspector, or on Enter (which applies the text without leaving the row); only when the
//   text differs from what the editor opened with (or was last given), or, on Enter, from the
//   row's value. The row holds the new text when the handler runs.
// - OnSetEditText: an item was chosen from a row's list; the row holds the item's text.
// - OnGetPickList: a row's list is about to open; the handler may fill or replace the items,
//   which start as the row's fixed ones.
// - OnEditButtonClick: the ellipsis button of a row was pressed (or Enter / Ctrl+Enter on
//   that row).
// - OnKeyPress: a character was typed into a cell.
// - OnEnter / OnExit: the keyboard came into, or left, the inspector and its editors.
// The handlers may set values and rebuild the rows; a rebuild while an editor is open
// closes it first.
class TInspectorGrid : public QTableView {
    Q_OBJECT
public:
    explicit TInspectorGrid(QWidget *parent = nullptr);
    ~TInspectorGrid() override;

    // Every row goes, with its style, flag and items.
    void Clear();
    // Replaces every row at once (no flicker on a rebuild).
    void SetRows(const QList<TInspectorRow> &rows);
    void AppendRow(const TInspectorRow &row);

    int RowCount() const;
    const TInspectorRow &Row(int index) const;
    QList<TInspectorRow> Rows() const;
    // The first row of the name; -1 when there is none.
    int FindRow(const QString &name) const;
    // The value text of the named row; empty when there is none.
    QString Value(const QString &name) const;
    // Sets the named row's value text (an open editor on it shows it too); raises no handler.
    void SetValue(const QString &name, const QString &value);
    // Puts a refused text back into the editor open on the named row, selected, so that it can
    // be mended; the row keeps its value. The next Enter applies it anew, as does leaving the
    // row once it was changed; left as refused, it is given up without a second refusal.
    // Called from OnValidate after the row was left (arrow keys, a click, the focus going), it
    // makes that row current again, its editor open with the text and the keyboard in it.
    void RestoreEditText(const QString &name, const QString &text);

    int CurrentRow() const;
    void SetCurrentRow(int index);
    // The current row's name; empty when no row is current.
    QString CurrentRowName() const;

    void SetColWidths(int nameWidth, int valueWidth);

    std::function<void(const QString &name, const QString &value)> OnValidate;
    std::function<void(const QString &name, const QString &text)> OnSetEditText;
    std::function<void(const QString &name, QStringList &items)> OnGetPickList;
    std::function<void(const QString &name)> OnEditButtonClick;
    std::function<void()> OnKeyPress;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Takes what is typed into the open editor as leaving the row would (a command such as
    // Save must not miss it); the editor stays open.
    void ApplyEdit();
    // Drops every handler, for an owner going away before the grid.
    void ClearHandlers();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Model;
    class Delegate;
    class PickCombo;

    const QList<TInspectorRow> &shownRows() const;
    void resetRows(const QList<TInspectorRow> &rows);
    void fitRowHeight();
    QWidget *createEditorFor(QWidget *parent, int row);
    void editorGone(QWidget *editor);
    // Runs a handler; a rebuild or a close asked for meanwhile happens when it returns.
    // False when the rows were rebuilt.
    bool runHandler(const std::function<void()> &handler);
    void applyPending();
    // Takes the open editor's text into its row (OnValidate when it changed, or with retry when
    // the row does not hold it); false when a handler rebuilt the rows.
    bool commitEditor(bool close, bool retry = false);
    void pressEditButton(int row);
    void chooseItem(QWidget *combo, const QString &text);
    bool fillPickList(QWidget *combo, QStringList &items);
    bool isInside(const QWidget *widget) const;
    bool keyboardInside() const;
    void focusMoved(QWidget *now);
    // Opens the editor again on the row a refused text was typed in; false when there was none.
    bool reopenRefused();
    void selectEditorRow();
    // Keeps the mouse press that moved the keyboard away from reaching its widget.
    void swallowLeavingClick();
    void stopSwallowing();
    bool swallowed(QObject *watched, QEvent *event);

    Model *m_model;
    Delegate *m_delegate;
    bool m_hasFocus = false;
    // The cell editor that is open (there is at most one) and its row.
    QPointer<QWidget> m_editor;
    int m_editorRow = -1;
    // The row's value when the editor opened or was last taken.
    QString m_editorOrigin;
    int m_handlerDepth = 0;
    // Rows given while a handler ran, and whether the focus left the inspector meanwhile.
    bool m_hasPendingRows = false;
    QList<TInspectorRow> m_pendingRows;
    int m_pendingCurrentRow = -1;
    bool m_closePending = false;
    // The keyboard left during a handler and was nowhere after it: the editor closes when it
    // turns up outside the inspector.
    bool m_closeWhenFocused = false;
    // The text refused by OnValidate after its editor closed, and its row.
    QString m_refusedName;
    QString m_refusedText;
    enum class Swallow { Off, Press, Release };
    Swallow m_swallow = Swallow::Off;
    QObject *m_clickTap = nullptr;
    // Counts the rebuilds, so that a caller sees one happened under it.
    quint64 m_generation = 0;
};

// The grid auto-query editor: a result grid's own search, run as its form opens.
#pragma once

#include "designer/editors/frm_ButtonAction.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TdbStringGrid;

// The grid auto-query editor: the search a grid runs by itself when its form opens. It writes
// to the grid on OK only; the window's close button leaves the grid as it was.
class TfrmGridAutoQuery : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGridAutoQuery(QWidget *parent = nullptr);

    TTableQueries Tables;
    // The inspector shows the edited grid again after an OK.
    std::function<void(QWidget *object)> InspectorControl;

    // Fills the dialog from the grid and shows it modally; nothing is shown without a grid.
    void ShowAutoQueryEditor(TdbStringGrid *grid);

    QGroupBox *GroupBoxTableQuery = nullptr;
    QComboBox *cbGeneralTable = nullptr;
    QGroupBox *GroupBoxResult = nullptr;
    QLabel *lbFields = nullptr;
    QTreeWidget *treeFields = nullptr;
    QToolButton *bAddField = nullptr;
    QToolButton *bDeleteField = nullptr;
    TResultFieldList *vlstFields = nullptr;
    QToolButton *bRowUpSearch = nullptr;
    QToolButton *bRowDownSearch = nullptr;
    QLabel *lbSort = nullptr;
    QComboBox *cbSortSearch = nullptr;
    QComboBox *cbSortAscDesc = nullptr;
    QCheckBox *chbAutoExec = nullptr;
    QPushButton *bOK = nullptr;

    void cbGeneralTableChange();
    void bAddFieldClick();
    void treeFieldsDblClick();
    void bDeleteFieldClick();
    void bRowUpSearchClick();
    void bRowDownSearchClick();
    void bOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TdbStringGrid> GridForWork;
};

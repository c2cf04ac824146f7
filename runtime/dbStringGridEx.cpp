/*
 * The grid model reports no rows, no columns and empty data and headers, so the view stays blank.
 * The view's key and mouse handlers and the find dialog's hide handler pass each event straight to
 * their Qt base class.
 */
#include "runtime/dbStringGridEx.h"

// Placeholder definitions so that the library links while the grid is written.
int TGridModel::rowCount(const QModelIndex &) const { return 0; }
int TGridModel::columnCount(const QModelIndex &) const { return 0; }
QVariant TGridModel::data(const QModelIndex &, int) const { return {}; }
QVariant TGridModel::headerData(int, Qt::Orientation, int) const { return {}; }
// m_model starts null, and no code here sets a model on the view.
TdbStringGridEx::TdbStringGridEx(QWidget *parent) : QTableView(parent), m_model(nullptr) {}
TdbStringGridEx::~TdbStringGridEx() = default;
void TdbStringGridEx::keyPressEvent(QKeyEvent *event) { QTableView::keyPressEvent(event); }
void TdbStringGridEx::mousePressEvent(QMouseEvent *event) { QTableView::mousePressEvent(event); }
void TdbStringGridEx::mouseDoubleClickEvent(QMouseEvent *event) { QTableView::mouseDoubleClickEvent(event); }
TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent) {}
void TFindDialog::hideEvent(QHideEvent *event) { QDialog::hideEvent(event); }

#pragma once

#include <QDialog>

// The grid auto-query editor: the search a grid runs by itself when its form opens.
class TfrmGridAutoQuery : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGridAutoQuery(QWidget *parent = nullptr);
};

// The windows that own project components: the form owner and the project form.
#pragma once

#include "platform/Components.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>

class QKeyEvent;

// A window that owns project components: the main window and every project form.
class TFormOwner {
public:
    virtual ~TFormOwner();
    virtual QWidget *FormWidget() = 0;
    // Where the form's controls stand, and the size that area is given.
    virtual QWidget *ClientArea() { return FormWidget(); }
    virtual void setClientSize(const QSize &size) { FormWidget()->resize(size); }

    QString Name() { return FormWidget()->objectName(); }
    TComponentList Components;
    // The return channel between forms: a save writes its table's name here for the opener.
    QString Hint;
    // Enter presses the default button, Esc the cancel button.
    QPointer<QPushButton> DefaultButton;
    QPointer<QPushButton> CancelButton;
    // The form's controls that take part in the tab sequence, depth-first in tab order.
    QList<QPointer<QWidget>> TabOrderList;

    // Enter and Esc as the form's default and cancel buttons take them; true when used.
    bool HandleDialogKey(QKeyEvent *event);
};

// Places a window in the middle of the screen.
void CenterOnScreen(QWidget *window);

// The form that owns a component: the window it stands in.
TFormOwner *OwnerOf(const QObject *component);

// A project form other than the main window; shown modally by the actions.
class TRunForm : public QDialog, public TFormOwner {
    Q_OBJECT
public:
    explicit TRunForm(QWidget *parent = nullptr);
    QWidget *FormWidget() override { return this; }

    // Run each time the form is shown.
    std::function<void(TRunForm *)> OnShow;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

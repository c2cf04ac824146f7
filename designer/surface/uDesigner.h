#pragma once

#include "designer/surface/uGrabHandle.h"
#include "platform/Components.h"

#include <QFrame>
#include <QPointer>
#include <functional>

class QScrollArea;
class QTabWidget;

// The window frame of a form on its design page; it owns the form's controls, so that
// control names are unique per form.
class TAForm : public QFrame {
    Q_OBJECT
public:
    explicit TAForm(QWidget *parent);
    TComponentList Components;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The form as the project knows it: name, caption, colour, size and the controls on it. It
// lies over the design form's client area.
class TPanelForm : public QFrame {
    Q_OBJECT
public:
    explicit TPanelForm(QWidget *parent);
    // Whether the form may be resized at run time.
    bool Sizeable = false;
    // Run when the panel is clicked: the design surface takes the keyboard.
    std::function<void(TPanelForm *)> OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The form pages of the page control: page 0 is the table editor, every further page one
// design form. The main window owns the design forms (their names are its components).
class TDesignPages : public QObject {
    Q_OBJECT
public:
    TDesignPages(QTabWidget &pageControl, TComponentList &owner);

    // A new design page, made the active one; throws the naming error for a form name that is
    // no valid component name or that the main window already has, before anything exists.
    TPanelForm *CreateNewForm(const QString &formName);
    void DeleteActiveForm();
    void DeleteAllForms();
    TAForm *GetActiveDesignForm() const;
    TPanelForm *GetActiveDesignPanelForm() const;
    TPanelForm *PanelFormOfPage(int index) const;
    // Page 1 carries the main-form icon, every later form page the form icon.
    void UpdateTabIcons();

    // Wired to every new form panel.
    std::function<void(TPanelForm *)> OnPanelFormClick;

private:
    QTabWidget &m_pageControl;
    TComponentList &m_owner;
};

// The tab icons of the page control: the tables page, a form, the project's main form.
enum class TPageIcon { Tables, Form, MainForm };
QIcon PageIcon(TPageIcon icon);

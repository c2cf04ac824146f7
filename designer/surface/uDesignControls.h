#pragma once

#include "formats/FormsFile.h"

#include <QWidget>
#include <functional>
#include <optional>

class TAForm;

// What a design-time control reports of the pointer after its own handling, in its own
// coordinates, as a window's mouse events do. The selection handles assign them.
struct TDesignControlEvents {
    using TMouseEvent = std::function<void(QWidget *Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    virtual ~TDesignControlEvents() = default;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    std::function<void(QWidget *Sender)> OnMouseLeave;
};

// The events of a control of one of the 17 design-time classes; none for any other widget.
TDesignControlEvents *DesignEventsOf(QWidget *control);
// The class of a design-time control; none for any other widget.
std::optional<formats::TControlClass> DesignClassOf(const QWidget *control);
// A new control of the class, owned by the design form (it takes its default name there).
QWidget *CreateDesignControl(formats::TControlClass controlClass, TAForm &owner, QWidget *parent);

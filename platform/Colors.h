// TColor values, system colours included, as Qt colours of a widget's background and text.
#pragma once

#include <QColor>

class QWidget;

namespace platform {

// A TColor value: RGB in the low three bytes (red lowest); a negative value is a system colour
// (its low byte the Windows colour index), taken from the application palette's matching role.
// Unknown system colours and the class library's "none" and "default" give an invalid colour.
QColor colorFromTColor(int color);

// The widget's background in a TColor; an invalid colour leaves the widget as it is.
void setBackgroundColor(QWidget *widget, int color);
// The widget's text in a TColor; disabled text keeps its grey.
void setFontColor(QWidget *widget, int color);

} // namespace platform

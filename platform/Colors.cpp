#include "platform/Colors.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <optional>

namespace platform {

namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows colour indexes (COLOR_SCROLLBAR = 0 ... COLOR_MENUBAR = 30) as palette roles.
std::optional<SystemColor> systemColor(int index)
{
    constexpr auto A = QPalette::Active;
    switch (index) {
    case 0: return SystemColor{A, QPalette::Button};               // scroll bar
    case 1: return SystemColor{A, QPalette::Dark};                 // desktop
    case 2: return SystemColor{A, QPalette::Highlight};            // active caption
    case 3: return SystemColor{QPalette::Inactive, QPalette::Highlight};
    case 4: return SystemColor{A, QPalette::Window};               // menu
    case 5: return SystemColor{A, QPalette::Base};                 // window
    case 6: return SystemColor{A, QPalette::Shadow};               // window frame
    case 7: return SystemColor{A, QPalette::WindowText};           // menu text
    case 8: return SystemColor{A, QPalette::Text};                 // window text
    case 9: return SystemColor{A, QPalette::HighlightedText};      // caption text
    case 10:                                                       // active border
    case 11: return SystemColor{A, QPalette::Window};              // inactive border
    case 12: return SystemColor{A, QPalette::Dark};                // application workspace
    case 13: return SystemColor{A, QPalette::Highlight};
    case 14: return SystemColor{A, QPalette::HighlightedText};
    case 15: return SystemColor{A, QPalette::Button};              // button face
    case 16: return SystemColor{A, QPalette::Mid};                 // button shadow
    case 17: return SystemColor{QPalette::Disabled, QPalette::Text}; // grey text
    case 18: return SystemColor{A, QPalette::ButtonText};
    case 19: return SystemColor{QPalette::Inactive, QPalette::HighlightedText};
    case 20: return SystemColor{A, QPalette::Light};               // button highlight
    case 21: return SystemColor{A, QPalette::Shadow};              // 3D dark shadow
    case 22: return SystemColor{A, QPalette::Midlight};            // 3D light
    case 23: return SystemColor{A, QPalette::ToolTipText};         // info text
    case 24: return SystemColor{A, QPalette::ToolTipBase};         // info background
    case 26: return SystemColor{A, QPalette::Link};                // hot light
    case 27: return SystemColor{A, QPalette::Highlight};           // gradient active caption
    case 28: return SystemColor{QPalette::Inactive, QPalette::Highlight};
    case 29: return SystemColor{A, QPalette::Highlight};           // menu highlight
    case 30: return SystemColor{A, QPalette::Window};              // menu bar
    default: return std::nullopt;
    }
}

} // namespace

QColor colorFromTColor(int color)
{
    if (color >= 0) {
        if (color > 0xffffff)
            return QColor();
        return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
    }
    // System colours are 0xFF000000 plus the index.
    if ((quint32(color) & 0xffffff00u) != 0xff000000u)
        return QColor();
    const std::optional<SystemColor> system = systemColor(color & 0xff);
    if (!system)
        return QColor();
    return QApplication::palette().color(system->group, system->role);
}

void setBackgroundColor(QWidget *widget, int color)
{
    const QColor background = colorFromTColor(color);
    if (!background.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), background);
    widget->setPalette(palette);
    // Edit boxes paint their base themselves; other children only paint a background when asked.
    if (!widget->isWindow() && widget->backgroundRole() == QPalette::Window)
        widget->setAutoFillBackground(true);
    // A multi-line box paints its text area, not itself.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        setBackgroundColor(area->viewport(), color);
}

void setFontColor(QWidget *widget, int color)
{
    const QColor text = colorFromTColor(color);
    if (!text.isValid())
        return;
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, text);
    }
    widget->setPalette(palette);
}

} // namespace platform

#include "designer/surface/uDesignControls.h"

// The classes come with the palette; until then nothing is a design-time control.
TDesignControlEvents *DesignEventsOf(QWidget *) { return nullptr; }
std::optional<formats::TControlClass> DesignClassOf(const QWidget *) { return std::nullopt; }
QWidget *CreateDesignControl(formats::TControlClass, TAForm &, QWidget *) { return nullptr; }

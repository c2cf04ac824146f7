#include "designer/surface/uDesignControls.h"

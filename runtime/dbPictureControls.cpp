#include "runtime/dbPictureControls.h"

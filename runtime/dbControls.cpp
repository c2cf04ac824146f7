#include "runtime/dbControls.h"

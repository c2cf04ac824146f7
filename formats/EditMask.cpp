#include "formats/EditMask.h"

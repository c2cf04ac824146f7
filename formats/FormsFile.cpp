#include "formats/FormsFile.h"

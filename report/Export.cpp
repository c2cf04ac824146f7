#include "report/Export.h"

#include "report/Designer.h"

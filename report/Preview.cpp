#include "report/Preview.h"

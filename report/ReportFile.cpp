#include "report/ReportFile.h"

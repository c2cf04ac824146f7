#include "formats/SpreadsheetFile.h"

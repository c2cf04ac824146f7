// Pictures and files in records, static pictures and the picture viewer.
#include "ProjectTest.h"

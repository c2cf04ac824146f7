#include "designer/tables/frm_Counter.h"

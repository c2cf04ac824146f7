#include "designer/tables/frm_ForeignKey.h"

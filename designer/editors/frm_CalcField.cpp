#include "designer/editors/frm_CalcField.h"

#include "designer/editors/frm_Paste.h"

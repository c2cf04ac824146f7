#include "report/Renderer.h"

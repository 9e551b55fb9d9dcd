#include "app/tools/windows/ChangeLizt.h"

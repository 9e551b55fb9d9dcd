#include "app/tools/strategy/Strategy_MaxShow.h"

#include "app/tools/strategy/Strategy.h"

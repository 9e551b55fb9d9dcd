#include "app/tools/strategy/StrategiesModule.h"

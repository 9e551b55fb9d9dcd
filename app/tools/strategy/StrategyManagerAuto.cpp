#include "app/tools/strategy/StrategyManager.h"

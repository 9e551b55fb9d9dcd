#include "app/tools/strategy/StrategyTemplateManager.h"

#include "app/tools/strategy/Strategy_TimeAndSales.h"

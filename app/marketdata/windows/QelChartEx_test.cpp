#include "app/marketdata/windows/QelChartEx.h"

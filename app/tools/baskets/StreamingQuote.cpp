#include "app/tools/baskets/StreamingQuote.h"

#include "app/tools/baskets/StreamingQuoteTemplate.h"

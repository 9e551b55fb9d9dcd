#pragma once
// The strategy engine in the document: the module makes the strategy manager
// and the template manager when the document reaches their start-up steps,
// and registers what they answer.
#include "app/foundation/DocumentModule.h"

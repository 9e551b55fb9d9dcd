#pragma once
// The station's settings rows live with the settings pages' windows; the
// frame's units that still include them here reach them through this name
// until they move to their areas.
#include "app/ui/windows/StationSettingRows.h"

#pragma once
// Renders every gallery window (dialogs and the main window's bars) to a
// picture file.
#include <string>

#include "platform/ui/kernel/WindowServices.h"

namespace qel::gallery {

// Writes DIR/<template id>-<class>.png for each entry (creating DIR); false
// with the reason when one could not be written.
bool SnapshotAll(plat::WindowServices &services, const std::string &dir, std::string &error);

} // namespace qel::gallery

#pragma once
// Renders every gallery window (dialogs and the main window's bars) to a
// picture file.
#include <string>
#include <vector>

#include "platform/ui/kernel/WindowServices.h"

namespace qel::gallery {

struct Entry;

// The picture file of each entry, in the entries' order: <template id>-<class>
// for the first entry of a window, and the entry's own name after it for each
// other variant of the same window (a linked or a lite form), so no picture
// is written over another.
std::vector<std::string> SnapshotFileNames(const std::vector<Entry> &entries);

// Writes DIR/<file name>.png for each entry (creating DIR); false with the
// reason when one could not be written.
bool SnapshotAll(plat::WindowServices &services, const std::string &dir, std::string &error);

} // namespace qel::gallery

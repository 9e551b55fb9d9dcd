#pragma once
// Errors shown to the user without stopping the caller: the logged error box
// and the possible-duplicate notices of the report and admin appliers.
#include <string>

#include "platform/ui/kernel/WindowServices.h"

namespace dov {
struct ZovevOrder;
struct ZovevAdmin;
} // namespace dov

namespace qel {

// Logs the error and shows it in a modeless program message box; returns at
// once, true when the box is shown.
bool ErrBox(plat::WindowServices &services, const std::string &message, const std::string &title,
            const std::string &heading = {});

// "<branch> <sequence> \nPOS DUPE\n<side> <quantity> <symbol>" titled
// "POS DUPE"; a missing message shows nothing.
bool ShowPosDupeReport(plat::WindowServices &services, const dov::ZovevOrder *report);
bool ShowPosDupeAdmin(plat::WindowServices &services, const dov::ZovevAdmin *admin);

} // namespace qel

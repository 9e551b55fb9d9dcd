#pragma once
// Which router destinations take option spreads at all (the ticket's route
// box and the import's check). Whether the legs travel inside the spread
// message is the narrower IsSpreadRoute of the route tables.
#include <array>
#include <string_view>

namespace qel {

// A destination qualifies when it ends with one of these (exact case).
inline constexpr std::array<std::string_view, 17> OptionSpreadDestinations = {
    "ISP", "ISEN",  "ORS",    "PCXOPT", "TEST1", "RUZA",   "AUTOEX", "AUTOM",  "LAVA",
    "WEX", "LAMPO", "MAXMSP", "WPEXUR", "BOX",   "SIGOPT", "CRGX",   "MASTER",
};

bool IsOptionSpreadDestination(std::string_view destination);

} // namespace qel

#pragma once
// Gallery pages of the risk-analysis windows over the customer P/L page's
// account: the station's report at fixed marks and volatilities, the
// credit-server window with no server (its root alone) and the customer
// chooser.
#include <vector>

#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

std::vector<Entry> RiskAnalysisEntries();

} // namespace qel::gallery

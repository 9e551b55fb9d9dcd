#pragma once
// The window kinds of the option, index and currency quote watches, one
// window each: "OptionQuoteWatch", "IndexQuoteWatch" and
// "CurrencyQuoteWatchEx" (their layout sections). Opening a kind whose
// window is open shows it and brings it to the top. The layout's count of
// the open windows (LayoutOpenWindows) is answered with 1 or 0;
// WindowNote::kOptionQuotesRenewed makes the open watches listen again and
// redraw.
#include <memory>

#include "app/marketdata/windows/QuoteWatchKindsDialog.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {

// Adds the three rows over the record of the open windows (a new one when
// none is given).
void RegisterQuoteWatchKinds(WindowKinds &kinds, std::shared_ptr<QuoteWatchKindsOpen> open = {});

} // namespace qel

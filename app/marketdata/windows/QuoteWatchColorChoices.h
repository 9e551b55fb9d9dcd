#pragma once
// The quote watches' colour dialogs, opened by kind on the window port: the
// colours go in, and the chosen ones come back after OK.
#include <optional>

#include "app/foundation/WindowKind.h"
#include "app/marketdata/windows/QuoteWatchLook.h"
#include "platform/core/Types.h"

namespace qel {

// "Set Color" of a watch; withSeparator shows the separator's picker. None
// when cancelled or when the station has no such dialog.
std::optional<QuoteWatchColors> ChooseQuoteWatchColors(TypedWindowOpening &windows, const QuoteWatchColors &colors,
                                                       bool withSeparator);
// One background colour, its default beside it.
std::optional<plat::ColorRef> ChooseQuoteWatchBackground(TypedWindowOpening &windows, plat::ColorRef defaultColor,
                                                         plat::ColorRef current);

} // namespace qel

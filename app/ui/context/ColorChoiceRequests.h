#pragma once
// The colour dialogs as windows open them by kind: the colours given go in
// as the request's input, and after OK (result code 1) the colours chosen
// come back as its output, of the same record. 0xFF000000 given for a
// colour opens its picker on the colour's default.
#include <cstdint>

#include "app/foundation/WindowKind.h"

namespace qel {

// "Color Choice": one background colour.
struct BackgroundColorChoice {
  uint32_t defaultColor = 0x00E1FFFF;
  uint32_t color = 0xFF000000;
};
inline constexpr WindowKind<BackgroundColorChoice, BackgroundColorChoice> kBackgroundColorKind{"BackgroundColor"};

// The quote watches' "Set Color": four colours, the separator (its picker
// shown only when asked) and the up/down basis (0 net change, 1 tick).
struct QuoteWatchColorChoice {
  uint32_t background = 0xFF000000;
  uint32_t up = 0xFF000000;
  uint32_t down = 0xFF000000;
  uint32_t unchanged = 0xFF000000;
  uint32_t separator = 0xFF000000;
  int basis = 0;
  bool showSeparator = false;
};
inline constexpr WindowKind<QuoteWatchColorChoice, QuoteWatchColorChoice> kQuoteWatchColorKind{"QuoteWatchColor"};

// The profit-and-loss windows' "Set Color".
struct CustPlColorChoice {
  uint32_t background = 0xFF000000;
  uint32_t longPos = 0xFF000000;
  uint32_t shortPos = 0xFF000000;
  uint32_t flat = 0xFF000000;
  uint32_t customer = 0xFF000000;
};
inline constexpr WindowKind<CustPlColorChoice, CustPlColorChoice> kCustPlColorKind{"CustPlColor"};

// The Help menu's legend of the logon dialog's colours.
inline constexpr PlainWindowKind kLogonTroubleshootingKind{"LogonTroubleshooting"};

} // namespace qel

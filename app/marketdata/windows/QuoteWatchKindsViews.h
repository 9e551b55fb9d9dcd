#pragma once
// What the option, index and currency quote watches read of the station,
// answered by the frame: the securities they list, the document's current
// security and option point-and-click opener, and the dialogs they run
// (the option symbol entry and the colour dialogs).
#include <optional>
#include <string>

#include "app/marketdata/windows/QuoteWatchLook.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Securities;
class Security;

class QuoteWatchKindsStation {
public:
  virtual ~QuoteWatchKindsStation() = default;
  // The station's collection; null while there is none.
  virtual Securities *WatchSecurities() = 0;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
  // Opens (or reuses) the option point-and-click window of the underlying
  // showing the series.
  virtual void OpenOptionPointNClick(const std::string &underlying, const std::string &series) = 0;
  // Whether a source quotes the security (a currency pair without one is
  // shown through its inverse).
  virtual bool HasQuoteSource(const Security &security) = 0;
};

class QuoteWatchKindsDialogs {
public:
  virtual ~QuoteWatchKindsDialogs() = default;
  // The option symbol entry without its open/close choice: the series as
  // typed (underlying, a blank, the option part); none when cancelled.
  virtual std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) = 0;
  // The background colour dialog; none when cancelled.
  virtual std::optional<plat::ColorRef> ChooseBackgroundColor(plat::ColorRef defaultColor, plat::ColorRef current,
                                                              plat::WindowId owner) = 0;
  // The quote watch colour dialog without its separator colour; none when
  // cancelled.
  virtual std::optional<QuoteWatchColors> ChooseWatchColors(const QuoteWatchColors &current, plat::WindowId owner) = 0;
};

} // namespace qel

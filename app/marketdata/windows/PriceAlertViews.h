#pragma once
// What the price alert windows read of the station, answered by the quote
// watches' window area (MarketAlertsStation): the alerts module's alert
// collection and the definition of one alert.
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

class Securities;
class StockAlertManager;

class PriceAlertWindowsStation {
public:
  virtual ~PriceAlertWindowsStation() = default;
  // The document's alerts; null before logon and after the document closed
  // them.
  virtual StockAlertManager *PriceAlertManager() = 0;
  // The alert definition ("Price Alert") of the symbol, modal over the
  // owner; true when the trader saved it.
  virtual bool EditPriceAlert(const std::string &symbol, plat::WindowId owner) = 0;
  // Where the alerts' symbols find their quotes; null without a feed.
  virtual Securities *PriceAlertSecurities() = 0;
};

} // namespace qel

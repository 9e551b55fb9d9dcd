#pragma once
// What a time-and-sales window reads of the station and asks of the trader,
// answered by the quote watches' window area (TimeAndSalesWindowsStation). A
// window without a service shows no rows; without securities its quote line
// stays empty.
#include <optional>
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

class Securities;
class TimeAndSalesFeed;

class TimeAndSalesStation {
public:
  virtual ~TimeAndSalesStation() = default;
  // The time-and-sales service; null when the station has none.
  virtual TimeAndSalesFeed *TimeAndSalesService() = 0;
  // Where the quote line finds its security; null without a feed.
  virtual Securities *TimeAndSalesSecurities() = 0;
  // The option's underlying as the option feed knows it; empty when unknown.
  virtual std::string TimeAndSalesUnderlying(const std::string &option) = 0;
  // A hot-key order of the key ("ALTH") for the symbol (may be empty).
  virtual void SendTimeAndSalesHotKey(const std::string &key, const std::string &symbol) = 0;
  // The export file's path, offered with the default name; none when the
  // trader cancels.
  virtual std::optional<std::string> ChooseTimeAndSalesExportFile(const std::string &defaultName,
                                                                  plat::WindowId owner) = 0;
};

} // namespace qel

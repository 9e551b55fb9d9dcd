#pragma once
// The boxes the settings pages ask through that are the trading windows'
// own: the ordered picker of a list, the primary-exchange editor and the
// one-line question. The program hands the settings area the trading
// windows' answer (TradingSettingsDialogs).
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/kernel/WindowServices.h"

namespace qel {

// A symbol and the listing letter the user gave it.
struct PrimaryExchangeAnswer {
  std::string symbol;
  char letter = 0;
};

class SettingsPageDialogs {
public:
  virtual ~SettingsPageDialogs() = default;
  // The chosen items in their order; none when cancelled.
  virtual std::optional<std::vector<std::string>> PickItems(plat::WindowServices &services,
                                                            const std::vector<std::string> &offered,
                                                            const std::vector<std::string> &chosen,
                                                            const std::string &offeredTitle,
                                                            const std::string &chosenTitle, plat::WindowId owner) = 0;
  // The symbol as typed (untrimmed) and its letter; none when cancelled.
  virtual std::optional<PrimaryExchangeAnswer> AskPrimaryExchange(plat::WindowServices &services,
                                                                  plat::WindowId owner) = 0;
  // The answer as typed; none when cancelled.
  virtual std::optional<std::string> AskLine(plat::WindowServices &services, const std::string &title,
                                             const std::string &prompt, const std::string &initial,
                                             plat::WindowId owner) = 0;
};

} // namespace qel

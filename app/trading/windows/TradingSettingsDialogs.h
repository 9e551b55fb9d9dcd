#pragma once
// The settings pages' boxes answered by the trading windows' own: the
// selector of an ordered list, the primary-exchange editor and the one-line
// question. The program hands it to the settings area.
#include "app/ui/windows/SettingsPageDialogs.h"

namespace qel {

class TradingSettingsDialogs final : public SettingsPageDialogs {
public:
  std::optional<std::vector<std::string>> PickItems(plat::WindowServices &services,
                                                    const std::vector<std::string> &offered,
                                                    const std::vector<std::string> &chosen,
                                                    const std::string &offeredTitle, const std::string &chosenTitle,
                                                    plat::WindowId owner) override;
  std::optional<PrimaryExchangeAnswer> AskPrimaryExchange(plat::WindowServices &services,
                                                          plat::WindowId owner) override;
  std::optional<std::string> AskLine(plat::WindowServices &services, const std::string &title,
                                     const std::string &prompt, const std::string &initial,
                                     plat::WindowId owner) override;
};

} // namespace qel

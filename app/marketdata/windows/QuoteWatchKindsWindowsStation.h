#pragma once
// The option, index and currency quote watches' view of the station: the
// securities, the current security and the option point-and-click window
// (through the window port), the option symbol entry and the colour
// dialogs. It is also the quote processors' option-window refresh, which it
// hands to the open watches through the window port.
#include <functional>
#include <optional>
#include <string>

#include "app/marketdata/OptionWindowsRefresh.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AreaWindows;
class ControlKitView;
class CurrentSecuritySwitch;
class QuoteSources;

class QuoteWatchKindsWindowsStation final : public QuoteWatchKindsStation,
                                            public QuoteWatchKindsDialogs,
                                            public OptionWindowsRefresh {
public:
  // The kinds the command ids of the "Quote Watch" menu open.
  static constexpr int kOptionQuoteWatchCommand = 20131;
  static constexpr int kIndexQuoteWatchCommand = 20180;
  static constexpr int kCurrencyQuoteWatchCommand = 20399;
  static const char *KindOfCommand(int command);

  // currentSecurity: null leaves the current security; kit: the symbol
  // history the option symbol entry offers (may be null).
  QuoteWatchKindsWindowsStation(plat::WindowServices &services, CurrentSecuritySwitch *currentSecurity,
                                QuoteSources &quotes, AreaWindows &windows, ControlKitView *kit);
  QuoteWatchKindsWindowsStation(const QuoteWatchKindsWindowsStation &) = delete;
  QuoteWatchKindsWindowsStation &operator=(const QuoteWatchKindsWindowsStation &) = delete;

  // ---- QuoteWatchKindsStation
  Securities *WatchSecurities() override;
  void SetCurrentSecurity(const std::string &symbol) override;
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series) override;
  bool HasQuoteSource(const Security &security) override;
  // ---- QuoteWatchKindsDialogs
  std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) override;
  // The colour dialogs are not in this station yet: both answer cancelled.
  std::optional<plat::ColorRef> ChooseBackgroundColor(plat::ColorRef defaultColor, plat::ColorRef current,
                                                      plat::WindowId owner) override;
  std::optional<QuoteWatchColors> ChooseWatchColors(const QuoteWatchColors &current, plat::WindowId owner) override;
  // ---- OptionWindowsRefresh
  void RefreshOptionWindows() override;

private:
  plat::WindowServices &m_services;
  CurrentSecuritySwitch *m_currentSecurity;
  QuoteSources &m_quotes;
  AreaWindows &m_windows;
  ControlKitView *m_kit;
};

} // namespace qel

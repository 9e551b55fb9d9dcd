#pragma once
// The Help menu: the reference boxes traders read while they enter orders
// (currency conventions, limit-up limit-down indicators, foreign exchange
// suffixes, exchange codes, NASDAQ routing, dialect tags) and the hand end of
// start-up mode. The boxes go to the frame through the document's notifier;
// their texts are fixed and in UTF-8 (the en dash the old code page had is
// U+2013).
#include <cstdint>
#include <functional>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/foundation/NasdaqRoutingHelp.h"

namespace qel {

class DocumentRouter;
class StationFactsRole;

enum : int {
  kCmdAboutCurrency = 20404,
  kCmdAboutLuldIndicators = 21164,
  kCmdAboutForeignExchanges = 21218,
  kCmdAboutExchangeCodes = 21166,
  kCmdAboutNasdaqRouting = 20439,
  kCmdAboutFixTags = 21252,
  kCmdEndStartupMode = 21076,
  kCmdLogonTroubleshooting = 21228,
};

std::string AboutCurrencyText();
std::string AboutLuldIndicatorsText();
std::string AboutForeignExchangesText();
std::string AboutFixTagsText();

// The hand end of start-up mode as the document's Help forwarders run it.
class StartupModeEnd {
public:
  virtual ~StartupModeEnd() = default;
  virtual void OnHelpEndStartupMode() = 0;
  // Enabled while start-up mode lasts.
  virtual bool OnUpdateEndStartupMode() = 0;
};

class HelpCommands final : public DocumentModule, public StartupModeEnd {
public:
  struct Reads {
    // "Display" "RefreshRateInSeconds" as stored (read on every menu test).
    std::function<std::string()> refreshRateText;
    // The display refresh interval in use, in 100-nanosecond units.
    int64_t &refreshPeriod;
  };
  explicit HelpCommands(Reads reads) : m_reads(std::move(reads)) {}
  const char *Name() const override { return "Help commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  // One of the About boxes by its command; false for another command.
  bool ShowAbout(int command);
  void OnHelpEndStartupMode() override;
  // Enabled while start-up mode lasts; keeps the display refresh interval in
  // step with the settings as the menu is drawn.
  bool OnUpdateEndStartupMode() override;
  // The legend of the logon dialog's colours, modal; greyed while the
  // station has no such window.
  void OnLogonTroubleshooting();
  bool CanShowLogonTroubleshooting() const;

private:
  void TakeRefreshRate();

  Reads m_reads;
  StationFactsRole *m_station = nullptr;
  DocumentRouter *m_router = nullptr;
};

} // namespace qel

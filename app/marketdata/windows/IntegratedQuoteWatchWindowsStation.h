#pragma once
// The integrated quote watches' view of the station: the securities, the
// windows a row opens (through the window port by kind), the trader's boxes
// and dialogs, the document's saved watches' menu, and the set of open
// watches, which it keeps.
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AreaWindows;
class IntegratedQuoteWatchMenuFill;
class QuoteWatchKindsDialogs;
class QuoteWatchKindsStation;
class QuoteWatchPrompts;
class StockQuoteWatchStation;

class IntegratedQuoteWatchWindowsStation final : public IntegratedQuoteWatchStation,
                                                 public IntegratedQuoteWatchDialogs {
public:
  // The stock watches' station and prompts and the other watches' station
  // and dialogs answer what the watches share.
  struct Shared {
    StockQuoteWatchStation &stock;
    QuoteWatchPrompts &prompts;
    QuoteWatchKindsStation &kinds;
    QuoteWatchKindsDialogs &kindsDialogs;
  };
  // menu: the document's saved watches' menu, filled again when a watch is
  // saved or renamed (null: nothing to fill).
  IntegratedQuoteWatchWindowsStation(plat::WindowServices &services, Shared shared, AreaWindows &windows,
                                     IntegratedQuoteWatchMenuFill *menu);
  // Every open watch closes as its close box would.
  ~IntegratedQuoteWatchWindowsStation() override;
  IntegratedQuoteWatchWindowsStation(const IntegratedQuoteWatchWindowsStation &) = delete;
  IntegratedQuoteWatchWindowsStation &operator=(const IntegratedQuoteWatchWindowsStation &) = delete;

  CIntegratedQuoteWatchVector &OpenWatches() { return m_open; }

  // ---- IntegratedQuoteWatchStation
  Securities *WatchSecurities() override;
  void SetCurrentSecurity(const std::string &symbol) override;
  void OpenStockPointNClick(const std::string &symbol, bool withChart) override;
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series) override;
  void OpenFxOrder(const std::string &pair) override;
  void FillTicketsFromQuote(const std::string &symbol, char side, double price) override;
  void DefinePriceAlert(const std::string &symbol, plat::WindowId owner) override;
  void RefillWatchMenu() override;
  // ---- IntegratedQuoteWatchDialogs
  std::optional<std::string> AskText(const std::string &title, const std::string &prompt, const std::string &initial,
                                     bool mixedCase, plat::WindowId owner) override;
  std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) override;
  // The station's colour dialog keeps its own default choices.
  std::optional<QuoteWatchColors> ChooseColors(const QuoteWatchColors &current, const QuoteWatchColors &defaults,
                                               plat::WindowId owner) override;
  std::optional<IntegratedQuoteWatchColumnPick> PickColumns(const std::vector<std::string> &hidden,
                                                            const std::vector<std::string> &shown,
                                                            plat::WindowId owner) override;

private:
  plat::WindowServices &m_services;
  Shared m_shared;
  AreaWindows &m_windows;
  IntegratedQuoteWatchMenuFill *m_menu;
  CIntegratedQuoteWatchVector m_open;
};

} // namespace qel

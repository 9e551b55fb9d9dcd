#pragma once
// The stock quote watches' view of the station: the securities their rows
// watch, the windows their rows open (through the window port by kind), the
// questions they ask (name, symbol, import file; the colour dialog where
// the station has one), and the set of open stock watches, which it keeps:
// each writes its record and closes when the station lets go.
#include <optional>
#include <string>

#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AreaWindows;
class CurrentSecuritySwitch;
class PointNClickOpening;
class QuoteSources;

class StockQuoteWatchWindowsStation final : public StockQuoteWatchStation,
                                            public QuoteWatchPrompts,
                                            public StockQuoteWatchFiles {
public:
  // What the watches reach besides the quotes; each may be null (the
  // current security is then left, a point-and-click window opened by its
  // kind).
  struct Roles {
    CurrentSecuritySwitch *currentSecurity = nullptr;
    PointNClickOpening *pointNClick = nullptr;
  };
  StockQuoteWatchWindowsStation(plat::WindowServices &services, QuoteSources &quotes, AreaWindows &windows,
                                Roles roles);
  // Every open stock watch writes its record and closes.
  ~StockQuoteWatchWindowsStation() override;
  StockQuoteWatchWindowsStation(const StockQuoteWatchWindowsStation &) = delete;
  StockQuoteWatchWindowsStation &operator=(const StockQuoteWatchWindowsStation &) = delete;

  CStockQuoteWatchVector &OpenWatches() { return m_open; }

  // StockQuoteWatchStation
  Securities *WatchSecurities() override;
  void SetCurrentSecurity(const std::string &symbol) override;
  void OpenStockPointNClick(const std::string &symbol, bool withChart) override;
  void OpenOptionPointNClick(const std::string &underlying) override;
  void FillTicketsFromQuote(const std::string &symbol, char side, double price) override;
  void DefinePriceAlert(const std::string &symbol, plat::WindowId owner) override;
  // QuoteWatchPrompts
  std::optional<std::string> AskText(const std::string &title, const std::string &prompt, const std::string &initial,
                                     bool mixedCase, plat::WindowId owner) override;
  bool EditColors(QuoteWatchColors &colors, bool withSeparator, plat::WindowId owner) override;
  // StockQuoteWatchFiles
  std::optional<std::string> AskImportFile(const std::string &filter, plat::WindowId owner) override;

private:
  plat::WindowServices &m_services;
  QuoteSources &m_quotes;
  AreaWindows &m_windows;
  Roles m_roles;
  CStockQuoteWatchVector m_open;
};

} // namespace qel

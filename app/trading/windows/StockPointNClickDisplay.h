#pragma once
// What a stock point-and-click window reads of the station for the texts
// beside its book: the caption's pieces from the symbol's quote record and
// security, and the account's position in the symbol.
#include <string>

#include "app/trading/pnc/StockPncCaption.h"

namespace qel {

class StockPointNClickDisplayView {
public:
  virtual ~StockPointNClickDisplayView() = default;
  // Fills the record's and the security's pieces of the caption (the
  // window's own pieces are left as they are); false when the station has
  // no quote record of the symbol, which leaves every text unchanged.
  virtual bool ReadCaption(const std::string &symbol, StockPncCaptionFacts &facts) = 0;
  // The account's position in the symbol; false when it holds no item of it.
  virtual bool ReadPosition(const std::string &account, const std::string &symbol, StockPncPosition &position) = 0;
  // New York's regular session is open (the NYSE book's hours).
  virtual bool IsDuringMarketHours() = 0;
  // The station knows the symbol as a stock listed on AMEX.
  virtual bool IsAmexListed(const std::string &symbol) = 0;
};

// The windows linked to a stock window under its key: a chart, a
// time-and-sales window, an option window and an extended ticket.
struct StockPncLinks {
  bool chart = false, timeAndSales = false, option = false, ticket = false;
  bool Any() const { return chart || timeAndSales || option || ticket; }
};

class StockPointNClickLinksView {
public:
  virtual ~StockPointNClickLinksView() = default;
  virtual void OpenLinkedChart(const std::string &key, const std::string &symbol) = 0;
  virtual void OpenLinkedTimeAndSales(const std::string &key, const std::string &symbol) = 0;
  // The extended ticket linked under the key, opened or refilled with the
  // window's symbol, account and branch, as a child ticket of the window's
  // linked master (masterKey empty: none).
  virtual void ShowLinkedTicket(const std::string &key, const std::string &symbol, const std::string &account,
                                const std::string &branch, const std::string &masterKey) = 0;
  // Opens (or reuses) the option window of the symbol under the key; false
  // when none opened.
  virtual bool OpenLinkedOptionWindow(const std::string &key, const std::string &symbol) = 0;
  // The window shows a new symbol: each linked window follows it, the
  // extended ticket with the account, branch and linked master as above.
  virtual void FollowSymbol(const std::string &key, const StockPncLinks &links, const std::string &symbol,
                            const std::string &account, const std::string &branch, const std::string &masterKey) = 0;
  // The price alerts: the manager's window, the symbol's alert edited, and
  // whether it has alerts and their deletion.
  virtual void OpenPriceAlertsManager() = 0;
  virtual void EditPriceAlert(const std::string &symbol) = 0;
  virtual bool HasPriceAlert(const std::string &symbol) = 0;
  virtual void DeletePriceAlerts(const std::string &symbol) = 0;
  // A booking ticket for an order worked away from the station, with the
  // symbol.
  virtual void CopyToOrderOnTheStreet(const std::string &symbol) = 0;
  // The stock-locate request window, brought forward (made when there is
  // none) with the symbol.
  virtual void OpenStockLocate(const std::string &) {}
  // The station's "About NASDAQ Routing" text.
  virtual std::string NasdaqRoutingHelp() { return {}; }
  // The text to the outside news client; false when no client took it
  // (none runs, or the station is still starting up).
  virtual bool SendToNewsClient(const std::string &) { return false; }
};

} // namespace qel

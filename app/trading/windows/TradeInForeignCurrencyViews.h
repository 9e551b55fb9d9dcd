#pragma once
// What the foreign-currency stock ticket reads of the station and how its
// floating orders leave, in two roles the frame answers from the document.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/fx/ForeignCurrencyChecks.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

// A stock's quote as the ticket shows it.
struct ForeignStockQuote {
  std::string tradeCurrency{}; // its currency of trade; empty unknown
  std::string line{};          // the quote line with its currency text
  double last = 0;
  double bid = 0;
  double ask = 0;
  double netChange = 0;
  int tick = 255; // 0 up, 1 down, else none
};

// The linking pair's quote and its value date.
struct ForeignPairQuoteState {
  std::string symbol{};
  double bid = 0;
  double ask = 0;
  int32_t settlementDate = 0; // yyyymmdd; 0 unknown
};

// A floating order of the conditional-order manager as the ticket changes
// its price: what its stock request and its pricing say now.
struct ForeignFloatingOrder {
  std::string key{};
  std::string sideText{}; // the stock request's side word ("BUY", "SL", "SSHRT")
  std::string symbol{};
  int32_t quantity = 0;
  std::string account{};
  std::string branch{};
  // The route whose destination the request goes to; empty when the
  // document names none.
  std::string route{};
  std::string limitCurrency{}; // the currency the limit is in
  double limitPrice = 0;       // the limit in that currency
  bool tPlus3 = false;
  bool autoFx = false;
  bool operator==(const ForeignFloatingOrder &) const = default;
};

class ForeignCurrencyTicketDesk {
public:
  virtual ~ForeignCurrencyTicketDesk() = default;
  // "CurrencyList" of section "ForeignExchangeTrade", split at "|".
  virtual std::vector<std::string> CurrencyList() = 0;
  // The route names the ticket offers (no parent-order or spray routes).
  virtual std::vector<std::string> RouteNames() = 0;
  virtual std::vector<std::string> AccountChoices() = 0;
  virtual std::string DefaultCustomer() = 0;
  virtual std::string DefaultCustomerForSymbol(const std::string &symbol) = 0;
  // The limit currency a cleared ticket starts with.
  virtual std::string DefaultLimitCurrency() = 0;
  virtual std::string GetBranch() = 0;
  virtual bool CanTradeEmptyAccount() = 0;
  // True for a currency quoted against the dollar (EUR/USD).
  virtual bool IsUsdQuoted(const std::string &currency) = 0;
  // Finds or adds the symbol's security and has it post the window its
  // change message; false without one.
  virtual bool Listen(const std::string &symbol, const std::string &requester, plat::WindowId window) = 0;
  virtual std::optional<ForeignStockQuote> StockQuote(const std::string &symbol) = 0;
  virtual std::optional<ForeignPairQuoteState> PairQuote(const std::string &symbol) = 0;
  virtual void StopListening(const std::string &symbol, plat::WindowId window) = 0;
};

class ForeignCurrencyTicketOutlet : public virtual ForeignOrderStation {
public:
  virtual std::string TraderId() = 0;
  virtual std::string StationId() = 0;
  // The deliver-to (three characters at most) and capacity for the account
  // and side: the account's record's, or the firm's and 'A'.
  virtual void FillIdentity(NewOrderRequest &request, const std::string &account) = 0;
  // Automatic currency orders follow the customers' positions: off, none
  // can be made.
  virtual bool AutoFxPossible() = 0;
  // The floating order held by the conditional-order manager; its key.
  virtual std::string AddFloatingOrder(const NewOrderRequest &stock, double price, const std::string &limitCurrency,
                                       const NewOrderRequest &hedge, bool tPlus3, bool autoFx) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  virtual void EnableOrderBar(bool enable) = 0;
  // The floating order priced in a currency that the key names, read again
  // at every use; none once it has gone (or for another kind of order).
  virtual std::optional<ForeignFloatingOrder> FindFloatingOrder(const std::string &key) = 0;
  // The order's limit in its currency becomes the price and the order is
  // priced again at once; false when the order has gone.
  virtual bool ChangeFloatingOrderPrice(const std::string &key, double price) = 0;
};

class ForeignCurrencyTicketView : public virtual ForeignCurrencyTicketDesk,
                                  public virtual ForeignCurrencyTicketOutlet {};

} // namespace qel

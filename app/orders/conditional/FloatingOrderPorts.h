#pragma once
// What floating orders and their pricing models need of the document beyond
// the conditional-order host: securities and their quotes, the currency
// rules, the order collection and the send path. The document implements
// it; tests use the fake in testing/.
#include <optional>
#include <string>
#include <vector>

namespace qel {

class DotOrder;
class NewOrderRequest;

// A security as the floating orders read it.
struct FloatingSecurity {
  double bid = 0;
  double ask = 0;
  // The security's own currency text; empty when it has none.
  std::string currency{};
  // The currency it is quoted in: its own, else the one its symbol's
  // exchange suffix implies, else "USD".
  std::string quotedCurrency = "USD";
};

// A currency order ready for the router, with the facts the send path
// checks it by.
struct CurrencyOrderMessage {
  std::string text;
  std::string side;
  int quantity = 0;
  std::string securityKey;
  std::string priceText;
  std::string account;
  std::string route;
  std::string timeInForce;
  std::string branch;
  double sendPrice = 0;
};

class FloatingOrderServices {
public:
  virtual ~FloatingOrderServices() = default;

  // The security of a symbol, made (and subscribed) when the station has
  // none yet; nullopt when none can be had.
  virtual std::optional<FloatingSecurity> FindOrAddSecurity(const std::string &symbol) = 0;
  // The price on the security's own tick for the side letter, rounded down
  // for a buy; 0 when there is no security or rule.
  virtual double RoundToSecurityTick(const std::string &symbol, double price, char side) = 0;
  // The currency is quoted in front of the dollar ("EUR/USD").
  virtual bool IsCurrencyQuotedBeforeUsd(const std::string &currency) = 0;
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) = 0;

  // The order of the order collection under its name (date code, branch,
  // sequence); null when there is none.
  virtual DotOrder *FindOrder(const std::string &name) = 0;
  // The document's new-order sender on the request's route; the deliver-to
  // code and capacity come from the account's customer record (the
  // document's default deliver-to code when it has none).
  virtual bool SendNewOrder(NewOrderRequest &request) = 0;
  // Cancels the order without asking.
  virtual bool CancelOrder(DotOrder &order) = 0;
  // 1 when the router session took the message.
  virtual int SendMessageToRouter(const CurrencyOrderMessage &message) = 0;
  // A message box for the trader, shown after the event being delivered
  // has ended (never inside it).
  virtual void PostFailureBox(const std::string &text) = 0;
  // The shared three-character code of today's date that order ids begin with.
  virtual std::string GetDateCode() = 0;
};

// A basket's index values (the streaming basket quotes window's basket).
class BasketIndexValues {
public:
  virtual ~BasketIndexValues() = default;
  // Recomputes the bid, ask and last index values from the members' quotes.
  virtual void CalculateIndexValues() = 0;
  virtual double GetBidValue() const = 0;
  virtual double GetAskValue() const = 0;
  virtual std::string GetCurrency() const = 0;
  virtual std::vector<std::string> GetSymbols() const = 0;
};

} // namespace qel

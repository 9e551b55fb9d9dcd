#pragma once
// What the option spread ticket asks of the station, one small role each; the
// frame answers them from the document. Tests hand the fakes of
// testing/FakeSpreadTicketViews.h.
#include <cstdint>
#include <optional>
#include <string>

#include "app/orders/transmission/SpreadMessage.h"

namespace qel {

// A leg's security as the ticket reads it.
struct SpreadLegQuote {
  bool isStock = false;
  double bid = 0;
  double ask = 0;
  double last = 0;           // the last trade, or the previous close without one
  double contractSize = 1;   // shares per contract of an option
  double strike = 0;         // an option's
  int expirationDay = 0;     // an option's day of month, 0 when unknown
  std::string currency = {}; // empty means US dollars
};

// The pricing model's answer for one option leg.
struct SpreadModelDelta {
  bool recordUsable = false; // the option's pricing record has strike, expiry and kind
  double delta = 0;          // 0 when the model did not run
};

class SpreadQuoteView {
public:
  virtual ~SpreadQuoteView() = default;
  // Found or subscribed; none when the securities have no such symbol.
  virtual std::optional<SpreadLegQuote> FindLeg(const std::string &quoteSymbol) = 0;
  // The underlying: the point-and-click security when it has a last, ask or
  // bid, else the plain one.
  virtual std::optional<SpreadLegQuote> FindUnderlying(const std::string &underlying) = 0;
  virtual SpreadModelDelta OptionDelta(const std::string &quoteSymbol, const std::string &underlying,
                                       double underlyingPrice, double strike, char kind, double optionPrice) = 0;
};

// The account's customer record as the ticket reads it.
struct SpreadCustomerFacts {
  std::string firm = "DOV";
  char rule80a = 'A';
  bool needsLocate = false; // short sales of the account need a locate code
  bool selfLocate = false;  // "SelfLoc" "Y": the account may locate itself
  bool operator==(const SpreadCustomerFacts &) const = default;
};

// Who trades and what the trader may do.
class SpreadTicketStation {
public:
  virtual ~SpreadTicketStation() = default;
  virtual bool MayTradeOptions() const = 0;
  // With an empty account: whether the trader picks the branch.
  virtual bool CanTradeAccount(const std::string &account) const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetTraderId() const = 0;
  virtual std::string GetStationId() const = 0;
  // The default customer of a symbol, the option default first.
  virtual std::string GetDefaultCustomer(const std::string &symbol) = 0;
  // A typed account into the station's customer lists (not forced: only
  // when it is the trader's).
  virtual void AddCustomerToLists(const std::string &account) = 0;
};

// The document's checks and look-ups that validation runs.
class SpreadTicketChecks {
public:
  virtual ~SpreadTicketChecks() = default;
  // False when refused; the document has shown its own box.
  virtual bool CheckShareLimit(int64_t quantity, const std::string &text) = 0;
  // True when stopped; the document has reported it.
  virtual bool CheckAccountStopped(const std::string &account) = 0;
  virtual std::optional<SpreadCustomerFacts> FindOrAddKtwCustomer(const std::string &account) = 0;
  // As an option; empty when the route resolves to nothing.
  virtual std::string ResolveDestination(const std::string &route, const std::string &underlying) = 0;
  virtual std::string TranslateCmsRoute(const std::string &destination) = 0;
  virtual double GetCurrencyRateToUsd(const std::string &currency) = 0;
};

// The client credit engine beside the batch check.
class SpreadTicketCreditEngine {
public:
  virtual ~SpreadTicketCreditEngine() = default;
  // Gives the engine the leg's and its underlying's prices before the check.
  virtual void FeedLegPrices(const std::string &quoteSymbol, bool option) = 0;
  // The engine's side code for a stock sale; 0 without a credit-limit processor.
  virtual char CheckOrderCredit(const std::string &account, const std::string &symbol, char sideCode,
                                int32_t quantity) = 0;
  // The account's open buy and sell quantities in the symbol; none without a position.
  struct OpenQuantities {
    int64_t buy = 0;
    int64_t sell = 0;
  };
  virtual std::optional<OpenQuantities> FindOpenQuantities(const std::string &account,
                                                           const std::string &quoteSymbol) = 0;
  // 'O' opens, 'C' closes, 0 when the account is not set up for the decision.
  virtual char GetAutoOpenClose(const std::string &account, const std::string &side, int32_t quantity,
                                const std::string &symbol) = 0;
};

// One leg order through the send path, as CBarDoc::SendMessageToRouter takes it.
struct SpreadLegSend {
  std::string text{}; // the rendered order text
  std::string side{};
  int32_t quantity = 0;
  std::string symbol{};
  std::string account{};
  std::string destination{};
  std::string instruction{}; // the record's customer-extra text
  std::string branch{};
  std::string timeInForce{}; // as the order text carries it
};

// Sends and the station's memory of them.
class SpreadTicketSends {
public:
  virtual ~SpreadTicketSends() = default;
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
  // The new spread's message (type 'X') to its destination; false when it
  // did not go or was refused.
  virtual bool SendNewSpread(const RouterNewSpread &spread) = 0;
  // Every pre-send check of the send path; false when refused or not sent.
  virtual bool SendLegOrder(const SpreadLegSend &leg) = 0;
  virtual void AddCustomerChoice(const std::string &account) = 0;
  // "UserLocates" of section "PointNClick".
  virtual std::string GetUserLocates() = 0;
  virtual void SetUserLocates(const std::string &text) = 0;
};

// Settings validation reads: the station's rows, but for the open-order
// check, which the ticket window reads (and writes back) as it opens.
struct SpreadTicketSettings {
  bool confirmOrderTransmit = true;           // "Rir" "ConfirmOrderTransmit"
  bool suppressPriceWarning = false;          // "SpreadOrder" "SuppressPriceWarning"
  bool blockWithNoLocateCode = false;         // "Input" "BlockWithNoLocateCode"
  bool checkForOpenOrderOppositeSide = false; // "SpreadOrder" "CheckForOpenOrderOppositeSide"
};

} // namespace qel

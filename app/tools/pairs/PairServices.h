#pragma once
// What a pair asks of the station, of the collection that holds it and of the
// orders it follows. The document implements PairHost, the pairs collection
// implements ArbOwner, and the document keeps one PairOrderView per router
// order for as long as the order lives (so a leg may hold the pointer). Tests
// hand the fakes of testing/FakePairServices.h.
//
// Nothing here holds a pair by pointer across messages: registrations, the
// order's link to its pair and the windows' registrations name the pair by
// its key, and a pair that is gone by the time a message arrives is a no-op.
// User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace dov {
struct ZovevOrder;
}

namespace qel {

class Arb;
class ArbItem;
class Security;
struct NoticeArgs;
struct SendRequest;

// Posted to the windows registered with a pair when it changed: wParam -1
// and lParam the registration's data word, or both 0 without one.
inline constexpr uint32_t kMsgArbChanged = 0x8034;

// One router order of a pair as the pair reads it, as roles: a part of the
// pairs or a test takes only the role it uses; the document answers them all
// as one PairOrderView per order.

// What the order is, whose it is and the pair it belongs to.
class PairOrderIdentity {
public:
  virtual ~PairOrderIdentity() = default;
  // The key the order is filed under (its quote symbol form, as a leg's
  // UnderscoreSymbol or a currency pair's text).
  virtual std::string GetSecurityKey() const = 0;
  // "BUY", "SL", "SSHRT"...: the order's side in order form.
  virtual std::string GetSideText() const = 0;
  // The order's price text ("12.35", "MKT"...).
  virtual std::string GetPriceText() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetStationID() const = 0;
  // The "G-" item: the pair id of a pair order.
  virtual std::string GetGroupID() const = 0;
  virtual std::string GetRoute() const = 0;
  virtual std::string GetAccount() const = 0;
  // Tells the order the key of its pair (the blotter finds the pair by it).
  virtual void SetArbKey(const std::string &key) = 0;
};

// The order's quantities and fills.
class PairOrderFills {
public:
  virtual ~PairOrderFills() = default;
  virtual int32_t GetQuantity() const = 0;
  virtual int32_t GetFilledQuantity() const = 0;
  virtual int32_t GetCancelledQuantity() const = 0;
  // Quantity - cancelled - executed.
  virtual int32_t GetLeavesQuantity() const = 0;
  // Quantity of a cancel or change asked for and not yet answered.
  virtual int32_t GetPendingQuantity() const = 0;
  virtual double GetAveragePrice() const = 0;
  // 100 for an option, 0.01 for a pence-quoted symbol, else 1.
  virtual double GetValueMultiplier() const = 0;
};

// The order's kind and where the router has it.
class PairOrderState {
public:
  virtual ~PairOrderState() = default;
  // "Z-" holds "Y": a pair's currency hedge order.
  virtual bool IsPairFxHedge() const = 0;
  // "Z-" holds "N": a pair's realignment order.
  virtual bool IsRealignment() const = 0;
  // A currency trade (security type "$").
  virtual bool IsCurrency() const = 0;
  virtual bool IsAcknowledged() const = 0;
  virtual bool IsRejected() const = 0;
  virtual bool IsCancelRequested() const = 0;
  virtual bool IsPriceChangeStarted() const = 0;
  // A linked order (a replacement) that still has leaves quantity.
  virtual bool HasWorkingLinkedOrder() const = 0;
};

// When the order was entered.
class PairOrderTimes {
public:
  virtual ~PairOrderTimes() = default;
  // As a New York file time; 0 without one.
  virtual plat::FileTime GetTimeStamp() const = 0;
  // Two-digit year, month, day and HHMMSS of the order's own date and time.
  virtual int32_t GetYear() const = 0;
  virtual int32_t GetMonth() const = 0;
  virtual int32_t GetDay() const = 0;
  virtual int32_t GetOrderTime() const = 0;
};

// The whole order: a leg keeps its orders as these, so one pointer names an
// order for as long as the document keeps it.
// Wide by design: one router order's own named fields, fills, states and times, as its leg reads them.
class PairOrderView : public virtual PairOrderIdentity,
                      public virtual PairOrderFills,
                      public virtual PairOrderState,
                      public virtual PairOrderTimes {};

// A customer record as a pair reads it.
struct PairCustomer {
  std::string account{};
  std::string firm{};
  char accountIdCode = 0;
  // '*': the account may send options orders only in the off-floor account.
  char kind = 0;
  bool operator==(const PairCustomer &) const = default;
};

// The easy-to-borrow figures of one symbol.
struct PairEasyToBorrow {
  int64_t quantity = 0;     // what the sources report, summed
  int32_t quantitySent = 0; // short quantity already sent today
  bool operator==(const PairEasyToBorrow &) const = default;
};

// A currency quote record of the option and currency feed (source "BMO"), as
// the document keeps it for the run.
class PairFxQuoteRecord {
public:
  virtual ~PairFxQuoteRecord() = default;
  virtual double GetBid() const = 0;
  virtual double GetAsk() const = 0;
  virtual double GetLast() const = 0;
  // A whole number (yyyymmdd); 0 without one.
  virtual int64_t GetSettlementDate() const = 0;
};

// The settings store as the pairs use it. A section read is one read of the
// file; values cannot hold line ends.
class PairSettingsStore {
public:
  virtual ~PairSettingsStore() = default;
  // Every key of the section with its value, in the file's order; keys as
  // written in the file.
  virtual std::vector<std::pair<std::string, std::string>> ReadSection(const std::string &section) = 0;
  virtual std::string GetString(const std::string &section, const std::string &key,
                                const std::string &defaultValue) = 0;
  // False when the store refused the write.
  virtual bool WriteString(const std::string &section, const std::string &key, const std::string &value) = 0;
};

// The station as the pairs see it, as roles: a part of the pairs or a test
// takes only the role it uses; the document answers them all as one
// PairHost.

// The station, its user's permissions and its settings.
class PairStationFacts {
public:
  virtual ~PairStationFacts() = default;
  virtual std::string GetStationId() const = 0;
  virtual std::string GetTraderId() const = 0;
  // The firm on the station's own orders.
  virtual std::string GetFirm() const = 0;
  // True while the router replays the day's messages after the logon.
  virtual bool IsStartupMode() const = 0;
  virtual bool IsMyBranch(const std::string &branch) const = 0;
  // An empty account asks whether the trader may trade all accounts or has
  // at least one permitted account.
  virtual bool CanTradeAccount(const std::string &account) const = 0;
  virtual PairSettingsStore &GetSettings() = 0;
};

// Currencies.
class PairCurrencies {
public:
  virtual ~PairCurrencies() = default;
  // The document's shared default text (the base currency), untrimmed.
  virtual std::string GetDocSharedText() const = 0;
  // Setting "ForeignExchangePair" of "FxTrade" (2: currency quotes of the
  // option feed's records; else of the currency securities).
  virtual int GetForeignExchangePairMode() const = 0;
  // True when the currency is quoted in dollars per unit (XXX/USD).
  virtual bool IsKnownFxPair(const std::string &currency) const = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) const = 0;
  // The "BMO" record of a currency security; null when there is none or no
  // option feed.
  virtual const PairFxQuoteRecord *FindFxQuoteRecord(const Security &security) = 0;
};

// Securities.
class PairSecurities {
public:
  virtual ~PairSecurities() = default;
  // Securities::FindOrAdd with the subscriber's name and the kind (0: worked
  // out from the symbol); null for an empty symbol or when none can be made.
  virtual Security *FindOrAddSecurity(const std::string &symbol, const std::string &subscriber, int kind) = 0;
  // The option root the security's quote data gives (the option's class
  // symbol), else the part of its key before "_"; empty for none.
  virtual std::string GetOptionRootSymbol(const Security &security) = 0;
};

// Customers and positions.
class PairCustomers {
public:
  virtual ~PairCustomers() = default;
  virtual std::optional<PairCustomer> FindKtwCustomer(const std::string &account) = 0;
  virtual std::optional<PairCustomer> FindOrAddKtwCustomer(const std::string &account) = 0;
  // Offers an account to the order windows' customer choices.
  virtual void AddCustomerChoice(const std::string &account) = 0;
  // The account the document's per-symbol account list gives the symbol.
  virtual std::optional<std::string> FindSymbolAccount(const std::string &symbol) = 0;
  // 'O' opening, 'C' closing, 0 when the position does not tell.
  virtual char GetPositionEffect(const std::string &account, const std::string &side, int32_t quantity,
                                 const std::string &symbol) = 0;
  // The order capacity code of the account for the side word.
  virtual std::string GetOrderCapacityCode(const std::string &account, const std::string &side) = 0;
  virtual std::optional<PairEasyToBorrow> FindEasyToBorrow(const std::string &symbol) = 0;
};

// Sending, changing and cancelling orders, and the routes they take.
class PairRouterLink {
public:
  virtual ~PairRouterLink() = default;
  // CBarDoc::SendMessageToRouter: 1 when sent.
  virtual int SendMessageToRouter(const SendRequest &request) = 0;
  // CBarDoc::CancelOrder without confirmation.
  virtual void CancelOrder(PairOrderView &order) = 0;
  // The blotter's change of a working order's price; false when there is no
  // blotter or the change did not go out.
  virtual bool ChangeOrderPrice(PairOrderView &order, const std::string &priceText) = 0;
  // CBarDoc::ResolveDestination; pairFlag gives the pair destinations
  // ("PAIRLISTED", "PAIROTC"), without it the plain order's.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                         bool pairFlag) = 0;
  // The four-character locate code of today's date for the two texts.
  virtual std::string MakeTodayOrderKey(const std::string &textA, const std::string &textB) = 0;
  // The option order item a route carries: the "OptionPointNClick" value of
  // the route's option route suffix; empty when it has none.
  virtual std::string GetOptionRouteValue(const std::string &route) = 0;
};

// The trader's limits.
class PairOrderChecks {
public:
  virtual ~PairOrderChecks() = default;
  // CBarDoc::CheckShareLimit with a box; overridden tells that the user chose
  // to send over the limit.
  virtual bool CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side, const std::string &symbol,
                               const std::string &priceText, const std::string &route) = 0;
  virtual bool CheckDollarLimits(double amount, const std::string &side, int32_t quantity, const std::string &symbol,
                                 const std::string &priceText, const std::string &customer) = 0;
};

// Notices, boxes and the windows' messages.
class PairUserNotices {
public:
  virtual ~PairUserNotices() = default;
  virtual void SendNotice(const NoticeArgs &notice) = 0;
  // A box through the prompt service (plat::kMb... kinds); the button chosen.
  virtual int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) = 0;
  // ErrBox: shown without waiting; the caller goes on at once.
  virtual void ErrBox(const std::string &text, const std::string &title) = 0;
  // False when the window is gone.
  virtual bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) = 0;
};

// The clock and the market's hours.
class PairClock {
public:
  virtual ~PairClock() = default;
  virtual plat::FileTime GetUtcFileTime() const = 0;
  virtual plat::FileTime GetNewYorkTimeAsFileTime() const = 0;
  virtual bool IsBeforeMarketOpen() const = 0;
  virtual bool IsDuringMarketHours() const = 0;
  virtual bool IsAfterMarketClose() const = 0;
  // The computer's local date.
  virtual plat::SystemTime GetLocalTime() const = 0;
};

// The roles are virtual bases, so a test's host can be put together from
// the fakes of single roles (testing/FakePairServices.h).
class PairHost : public virtual PairStationFacts,
                 public virtual PairCurrencies,
                 public virtual PairSecurities,
                 public virtual PairCustomers,
                 public virtual PairRouterLink,
                 public virtual PairOrderChecks,
                 public virtual PairUserNotices,
                 public virtual PairClock {};

// The roles a pair, its collection and its templates are made over, each
// asked apart: a test hands the fakes of the roles it drives.
struct PairRoles {
  PairStationFacts &station;
  PairCurrencies &currencies;
  PairSecurities &securities;
  PairCustomers &customers;
  PairRouterLink &router;
  PairOrderChecks &checks;
  PairUserNotices &notices;
  PairClock &clock;
};

// The roles of one object that answers them all (the document's).
inline PairRoles RolesOf(PairHost &host) {
  return {.station = host,
          .currencies = host,
          .securities = host,
          .customers = host,
          .router = host,
          .checks = host,
          .notices = host,
          .clock = host};
}

// The collection that holds a pair, as the pair reaches it. The collection
// owns the pairs and answers these for them.
class ArbOwner {
public:
  virtual ~ArbOwner() = default;
  virtual const PairRoles &GetHost() = 0;

  // Settings "NoOrdersOnCrossedQuote" and "NoOrdersOutsideOfMarketHours".
  virtual bool NoOrdersOnCrossedQuote() const = 0;
  virtual bool NoOrdersOutsideOfMarketHours() const = 0;
  // Whether one of this station's pairs holds the id.
  virtual bool IsPairIdInUse(const std::string &arbId) const = 0;

  // Prices and quantities of leg orders.
  virtual double GetLegOrderPrice(Arb &pair, int legNumber) = 0;
  virtual double GetLegBasePrice(const ArbItem &leg) = 0;
  virtual double GetSpreadPrice(Arb &pair) = 0;
  virtual double GetLegQuantity(Arb &pair, int legNumber, double otherQuantity, bool remaining) = 0;
  // Pair-level checks, the optional confirmation and the send of a filled
  // leg order; true when the document took it for the router.
  virtual bool SendOrder(ArbItem &leg, Arb &pair, dov::ZovevOrder &order, const std::string &priceText,
                         const std::string &confirmText) = 0;
  // Cancels one order unless it is a currency order.
  virtual void CancelLegOrder(PairOrderView &order) = 0;

  // The collection's quote listener on both legs' securities (by the pair's
  // key), added on activation and removed on stop.
  virtual void AdviseLegs(Arb &pair) = 0;
  virtual void UnadviseLegs(Arb &pair) = 0;

  // One completion at a time in the session: false while another runs, and
  // the pair's key is then queued and completed when that one ends.
  virtual bool BeginCompletion(const std::string &key) = 0;
  virtual void EndCompletion() = 0;
};

} // namespace qel

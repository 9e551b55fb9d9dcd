/*
 * Each role the send path asks of its document has a small fake here, and the last class joins
 * them into one host. Orders and notices that reach the router pass through a real RouterOutbox
 * into RecordingRouterLink, while boxes and direct notices end in RecordingUserNotices. Switches
 * such as hasRouter, hasDialogs and hasCheckSteps take a collaborator away and are read at each
 * request, so a test may flip them midway. Lookups not filled by the test fall back to a default,
 * an empty value or zero.
 */
#pragma once
// Tests: the document as the send path sees it, one fake per role (a
// recording router, a map of security snapshots, scripted dialogs, recorded
// boxes and notices...), and FakeTransmissionHost made of them all. Every
// answer is a public field the test sets.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/SymbolUtil.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityFacts.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

class RecordingRouterLink : public OrderRouterLink {
public:
  struct Sent {
    std::string destination;
    char type = 0;
    std::string body;
  };
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    // Only an accepted message is recorded. With result nonzero the attempt leaves no trace in
    // sent, and each later call fails the same way until the test sets result back to 0.
    if (result == 0)
      sent.push_back({destination, type, body});
    return result;
  }
  void RunTimerDuty() override { ++timerDuties; }

  // What is not a notice.
  std::vector<Sent> Orders() const {
    // Builds a new list in sending order, so messages sent afterwards don't appear in it. With
    // Notices it splits sent in two: each message falls in one list or the other by an exact match
    // on the destination.
    std::vector<Sent> out;
    for (const auto &s : sent)
      if (s.destination != "NOTICE")
        out.push_back(s);
    return out;
  }
  std::vector<Sent> Notices() const {
    std::vector<Sent> out;
    for (const auto &s : sent)
      if (s.destination == "NOTICE")
        out.push_back(s);
    return out;
  }

  int result = 0;
  int timerDuties = 0;
  std::vector<Sent> sent;
};

class ScriptedOrderEntryDialogs : public OrderEntryDialogs {
public:
  DialogResult RunPriceFilter(const std::string &text, bool okHidden) override {
    priceFilterTexts.push_back(text);
    // Holds the last run's value only, while the texts of all runs are kept.
    priceFilterOkHidden = okHidden;
    return {priceFilterAnswer};
  }
  void RunOtcbbRestricted(const std::string &symbol) override { otcShown.push_back(symbol); }
  // Records the title and drops the second argument; the same scripted answer serves every title.
  UserInputResult RunUserInput(const std::string &title, const std::string &) override {
    userInputTitles.push_back(title);
    return userInput;
  }
  MissingPricesResult RunMissingRTPricesAlert(const std::string &, const std::string &, const std::string &,
                                              const std::string &, const std::string &) override {
    ++missingPriceAlerts;
    return missingPrices;
  }
  // Leaves no record, so a test can tell that this dialog ran only by the effect of its answer.
  LimitEntryResult RunLimitEntry(const std::string &) override { return limitEntry; }
  RoutingCodeResult RunRoutingCode() override {
    ++routingCodeRuns;
    return routingCode;
  }
  BoothMessageResult RunBoothMessage() override {
    ++boothMessageRuns;
    return boothMessage;
  }
  PandLAdjustResult RunPandLAdjust(const std::string &account, const std::string &symbol,
                                   const std::string &quantity) override {
    // Works on a copy, so echoing doesn't alter the scripted pandL and a later run starts from it
    // again.
    PandLAdjustResult result = pandL;
    // Plays a user who accepts the fields as filled: account, symbol and quantity come from the
    // call, and the rest of the result still comes from pandL.
    if (pandLEcho) {
      result.account = account;
      result.symbol = symbol;
      result.quantity = quantity;
    }
    return result;
  }

  int priceFilterAnswer = 2;
  bool priceFilterOkHidden = false;
  std::vector<std::string> priceFilterTexts;
  std::vector<std::string> otcShown;
  UserInputResult userInput;
  std::vector<std::string> userInputTitles;
  MissingPricesResult missingPrices;
  int missingPriceAlerts = 0;
  LimitEntryResult limitEntry;
  RoutingCodeResult routingCode;
  int routingCodeRuns = 0;
  BoothMessageResult boothMessage;
  int boothMessageRuns = 0;
  PandLAdjustResult pandL;
  bool pandLEcho = false;
};

// One fake per role: a test of a step hands only the roles it uses.
class FakeSenderIdentity : public virtual SenderIdentity {
public:
  std::string GetTraderId() const override { return trader; }
  std::string GetStationId() const override { return station; }
  std::string GetUserBranch() const override { return branch; }
  bool IsHouseDeskBranch() const override { return desk; }

  std::string trader = "TRD1";
  std::string station = "STA1";
  std::string branch = "ABC";
  bool desk = false;
};

// The outbox's function captures this object's address, so the object must stay where it was
// built; a copied function would still look at the original's router.
class FakeSendPathLinks : public virtual SendPathLinks {
public:
  RouterOutbox &Outbox() override { return outbox; }
  SecurityFactsSource *GetSecurityFacts() override { return &securities; }
  DotOrderCollection *GetOrders() override { return orders; }
  // Null when hasDialogs is false, which lets a test run the send path with no dialogs to ask.
  OrderEntryDialogs *GetOrderEntryDialogs() override { return hasDialogs ? &dialogs : nullptr; }

  bool hasRouter = true;
  bool hasDialogs = true;
  // Declared before outbox, so it is built first and destroyed last, and the link handed to the
  // outbox outlives it.
  RecordingRouterLink router;
  // Over the recording link while hasRouter is set.
  RouterOutbox outbox{[this]() -> OrderRouterLink * { return hasRouter ? &router : nullptr; }};
  FakeSecurityFacts securities;
  DotOrderCollection *orders = nullptr;
  ScriptedOrderEntryDialogs dialogs;
};

class RecordingUserNotices : public virtual UserNotices {
public:
  struct Box {
    std::string text;
    std::string caption;
    uint32_t kind = 0;
  };
  // Answers are used up in order, one per box. With 1 and 2 queued, the first box gets 1, the
  // second 2, and from the third on the answer is the default for the box's kind. An unexpected
  // extra box therefore shifts the answers of those after it.
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override {
    boxes.push_back({text, caption, kind});
    if (boxAnswers.empty())
      return plat::DefaultAnswer(kind);
    // Copied before the pop, which destroys the front element.
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  // Kept apart from the router's notices: this list holds those given to the host,
  // RecordingRouterLink::Notices those that went out as messages.
  void SendNotice(const NoticeArgs &notice) override { notices.push_back(notice); }

  std::vector<Box> boxes;
  std::deque<int> boxAnswers;
  std::vector<NoticeArgs> notices;
};

class FakeTradingPermissions : public virtual TradingPermissions {
public:
  // Any account that isn't empty is found, with facts made up on the spot and nothing stored.
  // Apart from the account itself, only the options permission is set, from optionCustomers; other
  // facts keep their defaults.
  std::optional<CustomerFacts> FindOrAddKtwCustomer(const std::string &account) override {
    if (account.empty())
      return std::nullopt;
    CustomerFacts facts;
    facts.record.account = account;
    facts.mayTradeOptions = optionCustomers.count(account) != 0;
    return facts;
  }
  bool IsRecentSymbol(const std::string &symbol) const override { return recentSymbols.count(symbol) != 0; }
  std::vector<std::string> GetRouterProhibitedSymbols() const override { return routerProhibited; }
  bool IsOptionEntitled() const override { return optionEntitled; }
  bool IsTraderBarredFromOptions() const override { return noOpt; }
  // Decided by the symbol alone, so a restriction in a test holds for every branch and customer.
  bool IsRestrictedBranchCustomerSymbol(const std::string &, const std::string &,
                                        const std::string &symbol) const override {
    return restrictedSymbols.count(symbol) != 0;
  }
  bool IsExecutionOnlyAccount(const std::string &b) const override { return executionOnly.count(b) != 0; }

  std::set<std::string> optionCustomers;
  std::set<std::string> recentSymbols;
  std::vector<std::string> routerProhibited;
  bool optionEntitled = true;
  bool noOpt = false;
  std::set<std::string> restrictedSymbols;
  std::set<std::string> executionOnly;
};

class FakeRouteFacts : public virtual RouteFacts {
public:
  // An entry in destinations wins, even one for "DEFAULT". Without one, "DEFAULT" gives
  // defaultDestination and another route resolves to itself: "INET" gives "INET". The other
  // arguments have no effect.
  std::string ResolveDestination(const std::string &route, const std::string &, bool, bool, bool, int, int) override {
    auto found = destinations.find(route);
    if (found != destinations.end())
      return found->second;
    return route == "DEFAULT" ? defaultDestination : route;
  }
  std::vector<std::string> GetRouteList() const override { return routeList; }
  bool IsRouteAllowedForSuffix(const std::string &suffix, const std::string &route) const override {
    // Asks the shared RouteHandlesSuffix over the test's map, so the fake adds no suffix rule of
    // its own.
    return RouteHandlesSuffix(suffixRoutes, suffix, route);
  }
  // Nothing means the suffix has no entry, which differs from an entry with an empty set of
  // routes.
  std::optional<std::set<std::string>> GetSuffixRoutes(const std::string &suffix) const override {
    auto found = suffixRoutes.find(suffix);
    if (found == suffixRoutes.end())
      return std::nullopt;
    return found->second;
  }
  bool IsNasdaqSymbol(const std::string &symbol) const override { return nasdaq.count(symbol) != 0; }
  std::string GetDefaultStockDestination() const override { return defaultStockDestination; }
  std::string FindStockRouteAlias(const std::string &key) const override {
    auto found = aliases.find(key);
    return found == aliases.end() ? std::string() : found->second;
  }
  std::string GetLiquidityRoute(const std::string &name) const override {
    auto found = liquidityRoutes.find(name);
    return found == liquidityRoutes.end() ? std::string() : found->second;
  }
  // On a miss both outputs keep what the caller had in them; they are written only when true is
  // returned.
  bool FindBoothEntry(const std::string &route, std::string &code, std::string &exchange) const override {
    auto found = booths.find(route);
    if (found == booths.end())
      return false;
    code = found->second.first;
    exchange = found->second.second;
    return true;
  }

  std::map<std::string, std::string> destinations;
  std::string defaultDestination = "NYSE";
  std::vector<std::string> routeList = {"NYSE", "DATK", "INET", "ARCA", "CMS", "TAL"};
  std::map<std::string, std::set<std::string>> suffixRoutes;
  std::set<std::string> nasdaq;
  // Separate from defaultDestination: this one answers GetDefaultStockDestination, the other only
  // the resolving of "DEFAULT".
  std::string defaultStockDestination = "DOT";
  std::map<std::string, std::string> aliases;
  std::map<std::string, std::string> liquidityRoutes;
  // By route: the code first, then the exchange.
  std::map<std::string, std::pair<std::string, std::string>> booths;
};

class FakeCreditServerState : public virtual CreditServerState {
public:
  bool IsTarv6Available() const override { return tarv6Up; }
  // Only records the text. tarv6Up stays as it was, so a test that wants the server seen as down
  // must clear it itself.
  void ReportTarv6Down(const std::string &text) override { tarv6Reports.push_back(text); }

  bool tarv6Up = true;
  std::vector<std::string> tarv6Reports;
};

class FakeLocateFacts : public virtual LocateFacts {
public:
  // Nothing for an unlisted symbol, as opposed to a listed quantity of 0. GetShortQuantitySent
  // below makes no such difference and gives 0 for both.
  std::optional<int64_t> GetEasyToBorrowQuantity(const std::string &symbol) const override {
    auto found = easyToBorrow.find(symbol);
    if (found == easyToBorrow.end())
      return std::nullopt;
    return found->second;
  }
  int64_t GetShortQuantitySent(const std::string &symbol) const override {
    auto found = shortSent.find(symbol);
    return found == shortSent.end() ? 0 : found->second;
  }

  std::map<std::string, int64_t> easyToBorrow;
  std::map<std::string, int64_t> shortSent;
};

// Dollars and the rates the test gives ("EUR/USD"); the same currency is 1.
class FakeMoneyFacts : public virtual MoneyFacts {
public:
  // Empty, which the conversion below reads as dollars.
  std::string GetBaseCurrency() const override { return ""; }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override {
    // Filled in before the comparison, so an empty code and "USD" count as the same currency and
    // give 1 without an entry in rates.
    const std::string a = from.empty() ? "USD" : from;
    const std::string b = to.empty() ? "USD" : to;
    if (a == b)
      return 1;
    // Only the exact direction is looked up. With "EUR/USD" at 1.1, asking from EUR to USD gives
    // 1.1, but from USD to EUR gives 0, since no inverse is worked out.
    auto found = rates.find(a + "/" + b);
    return found == rates.end() ? 0 : found->second;
  }

  std::map<std::string, double> rates;
};

class FakeCheckStepSource : public virtual CheckStepSource {
public:
  // Points at the member, so steps a test changes later are seen through a pointer already handed
  // out. Null when hasCheckSteps is false.
  const CheckSteps *GetCheckSteps() override { return hasCheckSteps ? &checkSteps : nullptr; }

  bool hasCheckSteps = true;
  CheckSteps checkSteps;
};

// The whole document as the send path sees it, from the role fakes.
class FakeTransmissionHost : public TransmissionHost,
                             public FakeSenderIdentity,
                             public FakeSendPathLinks,
                             public RecordingUserNotices,
                             public FakeTradingPermissions,
                             public FakeRouteFacts,
                             public FakeCreditServerState,
                             public FakeLocateFacts,
                             public FakeMoneyFacts,
                             public FakeCheckStepSource {};

} // namespace qel

/*
 * One object answers as the ticket view and as each role behind it: station, market, accounts,
 * sends and local credit. The role getters return the object itself, so whichever role a ticket
 * asks, the answer comes from the same public fields a test fills beforehand. Questions are looked
 * up in those maps and lists, with a fixed fallback for keys that are absent. Notices, history,
 * requests and legs are appended in call order and read back after the run. A leg is first matched
 * against the failing sides, then recorded, then offered to sendHook.
 */
#pragma once
// A station for the cross tickets' tests: settings, routes, customers and
// quotes the test sets, every question answered as the test says, and every
// leg handed to the send path kept (the crosses are the FakeCrossView's, so
// the legs run through the real whole-cross sequence).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/crosses/testing/FakeCrossView.h"
#include "app/tools/windows/CrossTickets.h"

namespace qel {

class FakeCrossTicketViews final : public CrossTicketView,
                                   public CrossTicketStation,
                                   public CrossTicketMarket,
                                   public CrossTicketAccounts,
                                   public CrossTicketSends,
                                   public SpreadLocalCredit {
public:
  CrossTicketSettings settings{};
  std::string branch = "AB";
  // The answer of CanTradeAccount for any account, since the account itself is not looked at.
  bool pickBranches = false;
  bool mayTradeOptions = true;
  std::vector<std::string> accounts{"B1", "S1"};
  bool orderBarEnabled = true;
  int cbsxGiveUpWrites = 0;
  std::vector<CrossRoute> stockRoutes{};
  std::vector<CrossRoute> optionRoutes{};
  // Quotes by symbol; a symbol without one has no security.
  std::map<std::string, CrossQuote> quotes{};
  bool stockFeed = true;
  std::vector<std::string> currentSecurities{};
  std::vector<std::string> requests{}; // "symbol requester" of each security found or added
  std::vector<std::string> history{};
  std::vector<std::string> stoppedAccounts{};
  std::map<std::string, CrossCustomer> customers{};
  std::map<std::string, char> openClose{}; // CheckClientCreditLimit by account
  // Result codes by account; CheckCreditLimit answers 1 for an account without an entry.
  std::map<std::string, int> creditResults{};
  bool tarv6 = true;
  int tarv6Reports = 0;
  std::vector<NoticeArgs> notices{};
  bool qvrAnswer = true;
  // Runs while the QVR question is open (a press that reaches the ticket then).
  std::function<void()> qvrHook{};
  int qvrQuestions = 0;
  std::optional<std::string> optionSymbolAnswer{};
  // Legs that fail to send, by side text.
  std::vector<std::string> failingSides{};
  // The request is held by value, so later changes to the ticket's own request do not alter what
  // was recorded.
  struct SentLeg {
    NewOrderRequest request{};
    CrossLegSend leg{};
  };
  std::vector<SentLeg> legs{};
  FakeCrossView crosses{};
  // A test on a real document hands its crosses and its send path here.
  CrossView *realCrosses = nullptr;
  // Its result becomes that of SendLeg. It gets the caller's request by reference, so what it
  // changes there reaches the caller but not the copy already in legs.
  std::function<bool(NewOrderRequest &, const CrossLegSend &)> sendHook{};

  // CrossTicketView
  CrossTicketStation &TicketStation() override { return *this; }
  CrossTicketMarket &TicketMarket() override { return *this; }
  CrossTicketAccounts &TicketAccounts() override { return *this; }
  CrossTicketSends &TicketSends() override { return *this; }
  // realCrosses is borrowed, so the test keeps it alive while the ticket uses it; when null, the
  // built-in fake serves.
  CrossView &TicketCrosses() override { return realCrosses ? *realCrosses : crosses; }

  // CrossTicketStation
  CrossTicketSettings Settings() override { return settings; }
  std::string GetBranch() override { return branch; }
  bool CanTradeAccount(const std::string &) override { return pickBranches; }
  std::string TraderId() override { return "TR1"; }
  std::string StationId() override { return "ST1"; }
  bool MayTradeOptions() override { return mayTradeOptions; }
  std::vector<std::string> CustomerAccounts() override { return accounts; }
  ControlKitView *ControlKit() override { return nullptr; }
  void EnableOrderBar(bool enable) override { orderBarEnabled = enable; }
  void WriteBackCbsxGiveUp() override { ++cbsxGiveUpWrites; }

  // CrossTicketMarket
  std::vector<CrossRoute> StockRoutes() override { return stockRoutes; }
  std::vector<CrossRoute> OptionRoutes() override { return optionRoutes; }
  std::string ResolveDestination(const std::string &route, const std::string &, bool option) override {
    // Stock and option routes are separate tables, so a name may lead to different destinations in
    // each. The first entry wins when a name appears twice, and an unknown route gives an empty
    // string.
    for (const CrossRoute &known : option ? optionRoutes : stockRoutes)
      if (known.name == route)
        return known.destination;
    return {};
  }
  Security *FindOrAddSecurity(const std::string &symbol, bool, const std::string &requester) override {
    // Logged ahead of the quote check, so a symbol answered with null leaves an entry too: "XYZ"
    // asked for by "T1" reads "XYZ T1".
    requests.push_back(symbol + " " + requester);
    if (!quotes.count(symbol))
      return nullptr;
    return &securities.Add(symbol);
  }
  Security *SecurityAt(int64_t) override { return nullptr; }
  // Indexing inserts an empty quote for a symbol that has none, and from then on FindOrAddSecurity
  // finds that symbol.
  CrossQuote QuoteOf(Security &security) override { return quotes[security.GetSymbol()]; }
  bool IsStockFeedConnected() override { return stockFeed; }
  void SetCurrentSecurity(const std::string &symbol) override { currentSecurities.push_back(symbol); }
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }

  // CrossTicketAccounts
  bool CheckAccountStopped(const std::string &account) override {
    for (const std::string &stopped : stoppedAccounts)
      if (stopped == account)
        return true;
    return false;
  }
  std::optional<CrossCustomer> FindOrAddCustomer(const std::string &account) override {
    const auto found = customers.find(account);
    // An unknown account yields a default customer inside the optional, so the caller does not see
    // nullopt here.
    return found == customers.end() ? CrossCustomer{} : found->second;
  }
  char CheckClientCreditLimit(const std::string &account, const std::string &, int32_t, const std::string &) override {
    const auto found = openClose.find(account);
    // The fallback is the null character, not the digit '0'.
    return found == openClose.end() ? 0 : found->second;
  }
  SpreadLocalCredit &LocalCredit() override { return *this; }

  // SpreadLocalCredit
  int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &, std::string &name,
                       std::string &detail) override {
    // Both texts are filled in whatever the result: account "B1" gives the name "B1" and the
    // detail "limit of B1".
    name = account;
    detail = "limit of " + account;
    const auto found = creditResults.find(account);
    return found == creditResults.end() ? 1 : found->second;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return true;
  }

  // CrossTicketSends
  bool IsTarv6Available() override { return tarv6; }
  void ReportTarv6Down() override { ++tarv6Reports; }
  void SendNotice(const NoticeArgs &notice) override { notices.push_back(notice); }
  bool AskQvrInformation(NewOrderRequest &, std::string &source, std::string &time) override {
    // Counted before the hook runs, and the texts below are built after it. The first question
    // gives "SRC1" and "09301", but if the hook leads to a second question, the outer one reads
    // the raised count and also ends with "SRC2".
    ++qvrQuestions;
    if (qvrHook)
      qvrHook();
    source = "SRC" + std::to_string(qvrQuestions);
    time = "0930" + std::to_string(qvrQuestions);
    // The source and time are already set when this answers false, so a test can check that the
    // caller ignores them.
    return qvrAnswer;
  }
  bool SendLeg(NewOrderRequest &request, const CrossLegSend &leg) override {
    // A failing side returns before anything is kept: the leg is absent from legs and sendHook
    // does not run for it.
    for (const std::string &side : failingSides)
      if (request.GetSideText() == side)
        return false;
    legs.push_back({request, leg});
    // A leg the hook refuses is still in legs, because it was recorded first; without a hook the
    // send succeeds.
    return !sendHook || sendHook(request, leg);
  }
  std::optional<std::string> AskOptionSymbol(plat::WindowId) override { return optionSymbolAnswer; }

  // The securities handed out, for a test that looks at their listeners.
  FakeSecuritiesOf<FakeSecurity> securities;
};

} // namespace qel

/*
 * Plays the order-entry view and the bar's own view with one object, so what the bar asks and what
 * the send path does meet in the same members. Answers are read from public fields at the moment
 * of the call, so a test may change them between two steps. Customer, history, booth, confirm,
 * send and ping steps append a word to one shared list, which shows their order; requests,
 * questions and hot keys go to lists of their own.
 */
#pragma once
// Tests: the stock order bar's station in memory. Routes resolve through a
// table, customers are found unless listed as unknown, and every send,
// question and list change is recorded.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Security.h"
#include "app/trading/windows/StockOrderBar.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

class FakeStockOrderBar final : public OrderEntryView, public StockOrderBarView {
public:
  OrderEntrySettings settings{};
  // A route without an entry resolves to empty text, not to itself. The bar offers "NYSE" below,
  // for example, but only "DEFAULT" leads to that destination until a test adds an entry.
  std::map<std::string, std::string> destinations{{"DEFAULT", "NYSE"}, {"GS", "GSMASTER"}, {"ARCA", "ARCA"}};
  std::set<std::string> selfLocating{"SELF1"};
  std::set<std::string> unknownCustomers{"NOPE"};
  std::string defaultAccount = "DEF1";
  bool anyAccount = true;
  bool accept = true;
  bool confirm = true;
  bool qvr = true;
  std::string boothId = "B7";
  std::string livePrice{}; // empty: the typed price stays
  std::vector<std::string> calls{};
  std::vector<NewOrderRequest> sent{};
  std::vector<NewOrderArgs> args{};
  std::vector<std::string> asked{};
  // Given to every question alike, whatever its text or flags; set it to another button's id
  // before the step that asks.
  int answer = plat::kIdYes;

  const OrderEntrySettings &Settings() const override { return settings; }
  void SetCurrentSecurity(const std::string &) override {}
  std::string GetDefaultAccountForSymbol(const std::string &) override { return defaultAccount; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    // An unknown account gives no record at all, which differs from a record with empty fields.
    if (unknownCustomers.count(account))
      return std::nullopt;
    return KtwCustomer{.account = account, .clearingFirm = "DOV", .capacity = 'A'};
  }
  bool IsSelfLocating(const std::string &account) override { return selfLocating.count(account) != 0; }
  std::string GetBranch() override { return "ABC"; }
  // One switch for all accounts: the name passed in is not looked at.
  bool CanTradeAccount(const std::string &) override { return anyAccount; }
  void AddCustomerToLists(const std::string &account) override { calls.push_back("customer " + account); }
  void AddToSymbolHistory(const std::string &symbol) override { calls.push_back("history " + symbol); }
  // Unset and zero are different answers: unset gives no value at all, while zero is a value
  // saying there is no room.
  std::optional<int64_t> shortSaleRoom{};
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return shortSaleRoom; }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    const auto found = destinations.find(route);
    return found != destinations.end() ? found->second : "";
  }
  // Foreign destinations and their symbol suffixes.
  std::map<std::string, std::string> foreignSuffixes{};
  bool IsForeignExchange(const std::string &destination) override { return foreignSuffixes.count(destination) != 0; }
  std::string GetForeignExchangeSuffix(const std::string &destination) override {
    const auto found = foreignSuffixes.find(destination);
    return found != foreignSuffixes.end() ? found->second : "";
  }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return "NY"; }
  std::string RouteForKey(const std::string &) override { return ""; }
  // The next ping and spray ids (empty: none left) and the ping routes.
  std::string pingId{};
  std::string sprayId{};
  std::set<std::string> pingRoutes{};
  std::string PingRouteOrderId(const std::string &) override { return pingId; }
  std::string SprayRouteOrderId(const std::string &) override { return sprayId; }
  bool HasPingRoute(const std::string &name) override { return pingRoutes.count(name) != 0; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return 1; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return livePrice.empty() ? text : livePrice;
  }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &message) override {
    // The message is written whatever the booth id is, so a test that empties the id still sees
    // "AT THE OPEN" handed back.
    calls.push_back("booth");
    message = "AT THE OPEN";
    return boothId;
  }
  bool AskQvrInformation(NewOrderRequest &, std::string &source, std::string &time) override {
    // Both texts are filled before the answer, so they are set even when qvr is false.
    source = "SRC";
    time = "0930";
    return qvr;
  }
  bool ConfirmTransmit(const NewOrderRequest &) override {
    calls.push_back("confirm");
    return confirm;
  }
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &a) override {
    // The request is copied as it stands now and kept before the answer is given, so a refused
    // send (accept false) is still found in the lists.
    calls.push_back("send");
    sent.push_back(request);
    // Pings add to sent but not here, so an index matches in both lists only as long as no ping
    // has come before it.
    args.push_back(a);
    return accept;
  }
  std::vector<std::string> pingSends{};
  bool NewPingOrder(const std::string &route, NewOrderRequest &request, const std::string &id) override {
    // Shares sent and accept with the ordinary send; the word "ping" in calls and the route and id
    // in pingSends tell the two apart.
    calls.push_back("ping");
    pingSends.push_back(route + " " + id);
    sent.push_back(request);
    return accept;
  }
  void PostClear() override {}
  int SendOrderMessage(const TextOrderArgs &) override { return 0; }
  bool CheckAccountStopped(const std::string &) override { return false; }
  // "ERR" stands for a price the send path cannot read.
  std::string NormalizePriceText(const std::string &text, bool, bool) override {
    return text.find("ERR") != std::string::npos ? std::string() : text;
  }
  // Changes the caller's text in place and returns it as well. Only a last word "3" counts as
  // present: "" becomes "3", "1 2" becomes "1 2 3", "1 3" stays, and "13" becomes "13 3". With add
  // false the text is left alone, and a "3" already there is not taken out.
  std::string NormalizeInstructionText(std::string &text, bool add) override {
    const bool had = text == "3" || text.ends_with(" 3");
    if (add && !had)
      text += text.empty() ? "3" : " 3";
    return text;
  }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, bool) override {
    return {};
  }
  // StockOrderBarView
  StockOrderBarSettings bar{};
  std::vector<std::string> routes{"DEFAULT", "ARCA", "NYSE", "Ping-P1", "Spray-S1", "GS"};
  std::vector<std::string> customers{"ACC1", "SELF1"};
  // The roles are made from this same object, so they are usable only while it lives.
  OrderEntryRoles Orders() override { return OrderEntryRoles::Of(*this); }
  StockOrderBarSettings BarSettings() override { return bar; }
  std::vector<std::string> RouteNames() override { return routes; }
  std::vector<std::string> CustomerChoices() override { return customers; }
  std::string CustomerExtraEntryCode(const std::string &label) override { return label == "MaxShow" ? "M" : ""; }
  std::map<std::string, StockOrderBarQuote> quotes{};
  std::optional<StockOrderBarQuote> FindQuote(const std::string &symbol) override {
    const auto found = quotes.find(symbol);
    // Hands out a copy of the entry, so a later change to the table shows only at the next
    // look-up. The explicit optional gives both branches one type.
    return found != quotes.end() ? std::optional<StockOrderBarQuote>(found->second) : std::nullopt;
  }
  // The symbols with a security; the others have none.
  std::map<std::string, std::unique_ptr<Security>> securities{};
  const Security *HotKeySecurity(const std::string &symbol) override {
    const auto found = securities.find(symbol);
    // The table keeps ownership; the pointer is good until the entry is erased or its security
    // replaced.
    return found == securities.end() ? nullptr : found->second.get();
  }
  std::vector<std::string> hotKeySends{};
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override {
    hotKeySends.push_back(key + " " + symbol);
    return true;
  }
  std::map<std::string, int> hotKeyKinds{};
  int HotKeyKind(const std::string &key) override {
    const auto found = hotKeyKinds.find(key);
    return found == hotKeyKinds.end() ? 0 : found->second;
  }
  std::vector<std::string> pointNClicks{};
  void OpenStockPointNClick(const std::string &symbol) override { pointNClicks.push_back(symbol); }
  // The parent a linked bar is given (none when unset).
  std::function<std::unique_ptr<StockOrderBarParent>(const std::string &, StockOrderBarParentFacts &)> linkParent{};
  std::unique_ptr<StockOrderBarParent> LinkParent(const std::string &key, StockOrderBarParentFacts &facts) override {
    // The check is needed because calling an empty std::function throws. The facts go through by
    // reference, so the test's function can fill them in for the bar.
    return linkParent ? linkParent(key, facts) : nullptr;
  }
  int Ask(const std::string &text, const std::string &, uint32_t) override {
    // Only the text is kept; the caption and the flags are dropped, so a test cannot check which
    // buttons were offered.
    asked.push_back(text);
    return answer;
  }
};

} // namespace qel

#pragma once
// Tests: the option tickets' station in memory. IBM options are quoted,
// routes ending in "ISEN" are in the all-or-none class, DEFAULT resolves to
// XCBO, every customer is found, and every send is recorded.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/windows/OptionOrder.h"

namespace qel {

// The station as the ticket sees it: IBM options quoted, routes ending in
// "ISEN" in the all-or-none class, every send recorded.
class FakeOptionOrderTicketView final : public OptionOrderTicketView {
public:
  OptionOrderTicketSettings TicketSettings() override { return settings; }
  bool OptionTradingBlocked() override { return blocked; }
  std::string Branch() override { return "AB12"; }
  bool CanTradeAccounts() override { return true; }
  RequestSender Sender() override { return {.traderId = "TR1", .station = "ST1"}; }
  std::vector<std::string> AccountChoices() override { return {"ACC1", "OPTACC"}; }
  std::vector<std::string> RecentSymbols() override { return {"IBM"}; }
  void EnableOrderBar(bool enable) override { orderBar.push_back(enable); }
  std::vector<std::string> OptionRouteNames() override { return optionRoutes; }
  std::string ResolveOptionDestination(const std::string &route, const std::string &) override {
    if (const auto found = destinations.find(route); found != destinations.end())
      return found->second;
    return route == "DEFAULT" ? "XCBO" : route;
  }
  bool IsAllOrNoneRoute(const std::string &route) override { return route.ends_with("ISEN"); }
  std::string RouteValue(const std::string &destination) override { return destination == "XISEN" ? "ISE" : ""; }
  std::optional<std::string> FindOrAddOption(const std::string &key, const std::string &) override {
    if (!key.starts_with("IBM_"))
      return std::nullopt;
    return "quote " + key;
  }
  void AdviseOption(const std::string &key, plat::WindowId) override { listening.push_back(key); }
  void UnadviseOption(const std::string &key, plat::WindowId) override { std::erase(listening, key); }
  void SetCurrentSecurity(const std::string &key) override { current = key; }
  std::string UnderlyingOf(const std::string &) override { return "IBM"; }
  const Security *FindOption(const std::string &key) override {
    const auto found = options.find(key);
    return found == options.end() ? nullptr : found->second;
  }
  bool SendHotKeyOrder(const std::string &key, const std::string &optionKey) override {
    hotKeySends.push_back(key + " " + optionKey);
    return true;
  }
  int HotKeyKind(const std::string &key) override {
    const auto found = hotKeyKinds.find(key);
    return found == hotKeyKinds.end() ? 0 : found->second;
  }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "OPTACC"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    return KtwCustomer{.account = account, .clearingFirm = "DOV", .capacity = 'A'};
  }
  void AddCustomerToLists(const std::string &account) override { listed.push_back(account); }
  void AddCustomerChoice(const std::string &) override {}
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  char OpenCloseFor(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string NormalizePriceText(const std::string &text) override { return text; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return confirm; }
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    sent.push_back(request);
    routes.push_back(args.route);
    return true;
  }

  OptionOrderTicketSettings settings{
      .openClose = "Open", .defaultOptionCustomer = "OPTACC", .defaultStockSymbol = "IBM"};
  std::vector<std::string> optionRoutes{"DEFAULT", "XISEN", "XCBO"};
  // Routes that resolve elsewhere than to themselves.
  std::map<std::string, std::string> destinations;
  bool blocked = false;
  bool confirm = true;
  std::vector<bool> orderBar;
  std::vector<std::string> listening;
  std::string current;
  std::vector<std::string> history;
  // The accounts handed to the station's account lists.
  std::vector<std::string> listed;
  std::vector<NewOrderRequest> sent;
  std::vector<std::string> routes;
  std::vector<std::string> hotKeySends;
  // The document's hot keys by name: 1 stock, 2 option.
  std::map<std::string, int> hotKeyKinds;
  // The option securities FindOption answers, by key (not owned).
  std::map<std::string, const Security *> options;
};

} // namespace qel

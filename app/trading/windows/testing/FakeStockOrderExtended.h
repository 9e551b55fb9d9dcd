/*
 * Serves the ticket from two places: its own members, and the order bar's fake it holds. Prompts,
 * route resolution, hot key securities and hot key kinds are passed on to that fake, so their
 * answers are set there and its lists show the questions and sends. Quotes, locate codes, notices,
 * router messages and hot key sends belong to this object, and changing the inner fake's members
 * of the same name has no effect on them.
 */
#pragma once
// Tests: the stock order ticket's station in memory, over the order bar's
// fake order-entry view: routes resolve through its table, quotes are set
// by symbol, and every notice, router message and order-bar switch is
// recorded.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/testing/FakeStockOrderBar.h"

namespace qel {

class FakeStockOrderExtended final : public StockOrderExtendedView {
public:
  FakeStockOrderBar orders{};
  StockOrderExtendedSettings settings{};
  std::vector<std::string> routes{"DEFAULT", "ARCA", "GS", "Ping-P1", "LIQUID", "LSEINSTUK", "CHI", "BATS"};
  std::map<std::string, StockOrderExtendedQuote> quotes{};
  std::string userLocates = "LOC2|LOC1";
  std::vector<std::string> notices{};
  std::vector<std::string> messages{};
  std::vector<bool> orderBarShown{};
  std::vector<std::string> minQuantityRoutes{"ARCA"};

  FakeStockOrderExtended() {
    // The inner table answers empty text for a route it does not know, so the ticket's further
    // routes need entries. "CHI" is the one that resolves elsewhere, to "CHX". Insert leaves
    // existing keys alone, so "DEFAULT" still gives "NYSE".
    orders.destinations.insert(
        {{"Ping-P1", "Ping-P1"}, {"LIQUID", "LIQUID"}, {"LSEINSTUK", "LSEINSTUK"}, {"CHI", "CHX"}, {"BATS", "BATS"}});
  }

  std::string CustomerExtraEntryCode(const std::string &) override { return ""; }
  int Ask(const std::string &text, const std::string &caption, uint32_t flags) override {
    return orders.Ask(text, caption, flags);
  }
  std::string ResolveRoute(const std::string &route, const std::string &symbol, bool, bool) override {
    return orders.ResolveDestination(route, symbol);
  }
  std::string UserLocates() override { return userLocates; }
  // The saved codes replace the old ones, so the next UserLocates answers what the ticket saved.
  void SaveUserLocates(const std::string &codes) override { userLocates = codes; }
  bool BlockWithNoLocateCode() override { return false; }
  std::string MakeTodayOrderKey(const std::string &symbol, const std::string &) override { return "ETB" + symbol; }
  void Notify(const std::string &text) override { notices.push_back(text); }
  bool SendRouterMessage(const std::string &text, const NewOrderRequest &) override {
    messages.push_back(text);
    return true;
  }
  OrderEntryRoles Orders() override { return OrderEntryRoles::Of(orders); }
  StockOrderExtendedSettings TicketSettings() override { return settings; }
  std::vector<std::string> RouteNames() override { return routes; }
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "SELF1"}; }
  std::optional<StockOrderExtendedQuote> FindQuote(const std::string &symbol) override {
    const auto found = quotes.find(symbol);
    return found != quotes.end() ? std::optional<StockOrderExtendedQuote>(found->second) : std::nullopt;
  }
  const Security *HotKeySecurity(const std::string &symbol) override { return orders.HotKeySecurity(symbol); }
  bool RouteSupportsMinQuantity(const std::string &destination) override {
    // Compares whole names with the destination given: after resolution "CHI" arrives as "CHX", so
    // it is "CHX" that would have to be listed.
    for (const std::string &route : minQuantityRoutes)
      if (route == destination)
        return true;
    return false;
  }
  std::vector<std::string> hotKeySends{};
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override {
    // Kept in this object's list; the inner fake's own hotKeySends stays empty.
    hotKeySends.push_back(key + " " + symbol);
    return true;
  }
  void TicketShown(bool shown) override { orderBarShown.push_back(shown); }
  int HotKeyKind(const std::string &key) override { return orders.HotKeyKind(key); }
};

} // namespace qel

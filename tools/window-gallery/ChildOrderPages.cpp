/*
 * Opens the child order tickets on canned answers from a single view object that plays the whole
 * station. A ticket is given parent keys, "P1" or "P1" and "P2", and asks the view for the
 * parent's facts, quotes, routes and settings. Those answers agree with each other, so a ticket
 * shows a coherent market, and sending returns 0 without doing anything. The view is static and
 * shared by the three pages.
 */
#include "tools/window-gallery/ChildOrderPages.h"

#include <map>
#include <string>

#include "app/orders/windows/SlaveSendMultiOrder.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"

namespace qel::gallery {

namespace {

// Two parents: a buy of IBM with 700 left and a short sale of MSFT.
class ChildOrderPagesView final : public ChildOrderTicketView {
public:
  ChildOrderPagesView() {
    // Designated initialisers must keep the order in which the fields are declared. Fields left
    // out take their defaults, so selfLocate is set explicitly just for the second parent.
    m_parents["P1"] = {.key = "P1",
                       .name = "ABC-900",
                       .symbol = "IBM",
                       .side = "BUY",
                       .priceText = "20.00",
                       .timeInForce = "DAY",
                       .account = "ACC1",
                       .balance = 700,
                       .hasOrder = true};
    m_parents["P2"] = {.key = "P2",
                       .name = "ABC-901",
                       .symbol = "MSFT",
                       .side = "SHRT",
                       .priceText = "MKT",
                       .timeInForce = "DAY",
                       .account = "ACC2",
                       .balance = 1250,
                       .hasOrder = true,
                       .selfLocate = true};
  }
  // Returns a copy of the facts, so a ticket cannot alter the stored parent; an unknown key gives
  // an empty optional instead of adding an entry, as indexing the map would.
  std::optional<ChildParentFacts> FindParent(const std::string &key) override {
    const auto found = m_parents.find(key);
    return found == m_parents.end() ? std::nullopt : std::optional<ChildParentFacts>(found->second);
  }
  bool IsPriceOutsideParent(const std::string &, const std::string &, const std::string &) override { return false; }
  int32_t SendChild(const std::string &, SlaveOrderParams &) override { return 0; }
  std::optional<ChildQuote> QuoteOf(const std::string &, bool, bool) override {
    // Every symbol gets this same quote, with the mid halfway between the sides: (19.95 + 20.05) /
    // 2 = 20. QuoteLine spells out the same numbers, so edit both together.
    return ChildQuote{.bid = 19.95, .ask = 20.05, .last = 20, .mid = 20};
  }
  bool QuotesConnected() override { return true; }
  void FollowQuotes(const std::string &, bool, plat::WindowId, bool) override {}
  std::optional<ChildQuoteLine> QuoteLine(const std::string &symbol, bool) override {
    return ChildQuoteLine{.text = symbol + "  19.95 x 20.05  Last 20.00  +0.25", .netChange = 0.25, .tickDirection = 0};
  }
  double PriceStep(const std::string &, bool, double) override { return 0.01; }
  ChildTicketSettings TicketSettings() override { return {.boothRouting = true}; }
  std::vector<std::string> RouteNames(bool) override { return {"DEFAULT", "ARCA", "INET", "NYSE"}; }
  std::string ResolveChildDestination(const std::string &route, const std::string &, bool) override {
    // "DEFAULT" is an alias and is turned into a real destination; other names pass through
    // unchanged. The destination chosen is the one IsPingCapableRoute accepts, so the default
    // route offers that feature too.
    return route == "DEFAULT" ? "ARCA" : route;
  }
  bool IsPingCapableRoute(const std::string &destination) override { return destination == "ARCA"; }
  std::string DefaultMaxShow(bool) override { return "100"; }
  std::string LivePrice(const std::string &price, const std::string &, const std::string &) override { return price; }
  ChildBoothAnswer AskBoothRouting(const std::string &) override { return {}; }
  // An empty answer stands for a question the user did not answer.
  std::optional<std::pair<std::string, std::string>> AskPegDiscretion() override { return std::nullopt; }
  OrderEntryDialogs *Dialogs() override { return nullptr; }

private:
  std::map<std::string, ChildParentFacts> m_parents;
};

// The tickets are built over a reference to this view, which therefore has to outlive them; a
// static does.
ChildOrderPagesView &ChildOrderPagesStation() {
  static ChildOrderPagesView view;
  return view;
}

} // namespace

std::vector<Entry> ChildOrderEntries() {
  return {
      {"single-child-order", CSlaveSendSingleOrder::kIdd, "CSlaveSendSingleOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CSlaveSendSingleOrder(s, ChildOrderTicketRoles::Of(ChildOrderPagesStation()), "P1", false);
       }},
      {"single-child-order-street", CSlaveSendSingleOrder::kIdd, "CSlaveSendSingleOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The same dialog and parent as the page before; the last argument alone switches the
         // ticket to street mode, and the entry's name tells the two apart.
         return new CSlaveSendSingleOrder(s, ChildOrderTicketRoles::Of(ChildOrderPagesStation()), "P1", true);
       }},
      {"multi-child-order", CSlaveSendMultiOrder::kIdd, "CSlaveSendMultiOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CSlaveSendMultiOrder(s, ChildOrderTicketRoles::Of(ChildOrderPagesStation()), {"P1", "P2"}, false,
                                         false);
       }},
  };
}

} // namespace qel::gallery

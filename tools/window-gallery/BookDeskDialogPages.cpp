/*
 * Opens the fill, bust and related-order dialogs of the desk book on fixed facts about order
 * a15-NYC-7. The fill dialog also gets a desk to question and a quote throttle, both function
 * statics shared by its openings. The other two work from the facts built in their factory
 * lambdas, so each opening starts with a new set.
 */
#include "tools/window-gallery/BookDeskDialogPages.h"

#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/BookRelatedOrders.h"
#include "app/tools/windows/BustBookOrder.h"
#include "app/tools/windows/FillBookOrder.h"

namespace qel::gallery {

namespace {

class StandInBookFillDesk final : public BookFillDesk {
public:
  std::vector<std::string> PropAccounts() override { return {"PROP1", "PROP2", "PRIN1"}; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  // The prefix PR covers the three accounts listed above, PROP1, PROP2 and PRIN1; DEMO would not
  // match.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("PR"); }
  // The values are positional, so they must follow the member order of BookFillQuote.
  std::optional<BookFillQuote> Quote() override { return BookFillQuote{25.10, 25.12, 800, 1200, 25.11, 0.01}; }
  void ListenToQuotes(bool) override {}
  int32_t SendFill(int32_t, const std::string &) override { return -1; }
  bool HasTradeReport() override { return true; }
  bool EditTradeReport(int32_t &, double &) override { return false; }
  int64_t NowFileTime() override { return 0; }
};

StandInBookFillDesk &BookFillStandIn() {
  static StandInBookFillDesk desk;
  return desk;
}

// Kept outside the dialog, so whatever it records carries over from one opening to the next.
BookQuoteThrottle &BookFillThrottle() {
  static BookQuoteThrottle throttle;
  return throttle;
}

// Builds one street order for 250 shares. Executed and open are not checked against that total, so
// callers must pass parts that add up to it: 200 + 50 and 0 + 250 below.
BookRelatedOrder StandInStreetOrder(const char *name, int32_t executed, int32_t open, const char *route) {
  BookRelatedOrder order;
  order.name = name;
  order.timeText = "09:31:02";
  order.sideText = "Buy";
  order.quantity = 250;
  order.symbol = "DEMO";
  order.account = "PRIN1";
  order.route = route;
  order.trader = "DEMO";
  order.averagePrice = 25.11;
  order.facts.executed = executed;
  order.facts.open = open;
  order.facts.total = 250;
  order.facts.acknowledgedOpen = true;
  order.facts.priceText = "25.12";
  return order;
}

} // namespace

std::vector<Entry> BookDeskDialogEntries() {
  return {
      {"fill-book-order", CFillBookOrder::kIdd, "CFillBookOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CFillBookOrder(s, BookFillStandIn(),
                                   BookFillFacts{"a15-NYC-7", "BOT", "DEMO", true, 300, 300, 25.12, 2},
                                   BookFillThrottle());
       }},
      {"bust-book-order", CBustBookOrder::kIdd, "CBustBookOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The fill quantities add up to the executed 200: 150 + 50. Change them together.
         return new CBustBookOrder(s,
                                   BookBustFacts{"a15-NYC-7",
                                                 "BOT",
                                                 "DEMO",
                                                 200,
                                                 {{"a15-NYC-7.0", 25.1, 150, true}, {"a15-NYC-7.1", 25.12, 50, true}}});
       }},
      {"book-related-orders", CBookRelatedOrders::kIdd, "CBookRelatedOrders",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // One order is partly filled and the other untouched, so the list shows both states.
         return new CBookRelatedOrders(s, BookRelatedGroup{"a15-NYC-7",
                                                           {StandInStreetOrder("a15-DSK-1", 200, 50, "NYSE"),
                                                            StandInStreetOrder("a15-DSK-2", 0, 250, "ARCA")}});
       }},
  };
}

} // namespace qel::gallery

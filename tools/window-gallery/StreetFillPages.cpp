/*
 * Opens the fill ticket with one order, the same ticket with two orders, and the bust dialog, all
 * on sample orders written as text. The fill tickets share one station, which reports no router
 * and no credit server. The bust dialog takes no station, only its input record.
 */
#include "tools/window-gallery/StreetFillPages.h"

#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/windows/StreetFillDialogs.h"

namespace qel::gallery {

namespace {

// A trader of a desk whose credit server is down and who has no router: a
// send from the gallery goes nowhere.
class StandInStreetFillStation : public StreetFillView {
public:
  std::string TraderId() const override { return "JSMITH"; }
  std::string FirmOnHeader() const override { return "KTW"; }
  std::string BranchSetting() const override { return "NYC"; }
  bool ShowExtraCustomerField() const override { return true; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string ContraBrokerList() const override { return "RUZA|GSCO|MSCO|"; }
  bool IsTarv6Available() const override { return false; }
  void ReportTarv6Down(const std::string &) override {}
  bool HasRouterClient() const override { return false; }
  // Gives the outbox's own no-session code, in step with HasRouterClient answering false. Change
  // the two together, or the ticket is told of a router that then has no session.
  int SendStreetFill(const RouterStreetFill &) override { return RouterOutbox::kNoSession; }
  int SendStreetCommission(const RouterStreetCommission &) override { return RouterOutbox::kNoSession; }
};

// One station serves both fill pages. It has no fields, so nothing carries over from one opening
// to the next.
StandInStreetFillStation &FillStation() {
  static StandInStreetFillStation station;
  return station;
}

// Fills in what the sample orders share: account DEMO1 and a commission of .02 marked as per
// share. The contra broker is left unset, so a page that wants one must add it to the returned
// entry.
StreetFillEntry StandInFill(const char *branchSeq, const char *side, const char *quantity, const char *symbol,
                            const char *price) {
  return {.shown = {.branchSeq = branchSeq, .side = side, .quantity = quantity, .symbol = symbol, .price = price},
          .account = "DEMO1",
          .commission = ".02",
          .commissionPerShare = true};
}

} // namespace

std::vector<Entry> StreetFillPageEntries() {
  return {
      {"fill-order-on-the-street", CFillOrderOnTheStreet::kIdd, "CFillOrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The entry is a local copy, so setting its contra broker does not touch the two-order
         // page, whose first order is otherwise the same.
         StreetFillEntry one = StandInFill("NYC 1042", "BOT", "600", "IBM", "150.25");
         one.shown.contra = "GSCO";
         return new CFillOrderOnTheStreet(s, FillStation(), one);
       }},
      {"fill-orders-on-the-street", CFillOrderOnTheStreet::kIdd, "CFillOrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Naming the vector type selects the several-order constructor. This page has the same
         // kIdd and class name as the one above, so its first string is what tells them apart.
         return new CFillOrderOnTheStreet(
             s, FillStation(),
             std::vector<StreetFillEntry>{StandInFill("NYC 1042", "BOT", "600", "IBM", "150.25"),
                                          StandInFill("NYC 1043", "SLD CALL", "10", "IBM 19JAN18 150", "2.5")});
       }},
      {"bust-order-on-the-street", CBustOrderOnTheStreet::kIdd, "CBustOrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The order id is written with a hyphen here, while the fill entries write branch and
         // number with a space.
         return new CBustOrderOnTheStreet(s, BustDialogInput{.orderId = "NYC-1042",
                                                             .side = "SLD PUT",
                                                             .symbol = "IBM 19JAN18 150",
                                                             .price = "2.5",
                                                             .quantity = "10"});
       }},
  };
}

} // namespace qel::gallery

/*
 * Opens the four change dialogs over one invented IBM order. StandInChangeOrder returns a fresh
 * copy at each call, so a page can alter its order without touching the others. The details and
 * price change dialogs also get a station that answers their questions with fixed routes and
 * quotes; the other two need only the order. Nothing is sent, as the price change station builds
 * no request.
 */
#include "tools/window-gallery/OrderChangePages.h"

#include "app/orders/windows/ChangeDialogs.h"
#include "app/orders/windows/ChangePriceEx.h"

namespace qel::gallery {

namespace {

// A buy of 1,000 IBM at 150.25 with 400 done, pegged to the bid and
// related to another order.
ChangeOrderFacts StandInChangeOrder() {
  // The figures have to agree with one another: 400 executed and 600 left make the quantity of
  // 1,000, the name ends in the sequence number, and the related order appears again after R- in
  // the customer text.
  ChangeOrderFacts order;
  order.name = "A7K-NYC-1042";
  order.branch = "NYC";
  order.sequence = 1042;
  order.symbol = "IBM";
  order.displaySymbol = "IBM";
  order.priceText = "150.25";
  order.sideText = "Buy";
  order.quantity = 1000;
  order.executed = 400;
  order.leaves = 600;
  order.timeInForce = "DAY";
  order.route = "ARCX";
  order.customerExtra = "P-B2 M-200 I-1Q100 R-NYC-1001";
  order.relatedOrder = "NYC-1001";
  return order;
}

class StandInChangeStation : public OrderChangeView {
public:
  std::vector<std::pair<std::string, std::string>> RouteList(bool option) override {
    if (option)
      return {{"CBOE", "CBOE"}, {"ISE", "ISE"}};
    // The order's route, ARCX, is the second part of the first pair. Two pairs lead to NSDQ, so
    // the second part alone does not tell them apart.
    return {{"ARCA", "ARCX"}, {"DEFAULT", "NSDQ"}, {"NSDQ", "NSDQ"}, {"Ping-FAST", "PING"}};
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool, bool) override { return route; }
  // The order's price of 150.25 lies midway between this bid and ask.
  std::optional<ChangeQuote> QuoteOf(const ChangeOrderFacts &) override { return ChangeQuote{150.2, 150.3}; }
  ParentPriceCheck CheckParentPrice(const ChangeOrderFacts &, const std::string &, const std::string &) override {
    return {true, false, "150.50"};
  }
};

class StandInPriceChangeStation : public ChangePriceExView {
public:
  bool UseUpDownWording() override { return true; }
  bool ConfirmOrderTransmit() override { return true; }
  // Any key finds the order, and each call returns a new copy, so changes to an earlier one are
  // not seen.
  std::optional<ChangeOrderFacts> FindOrder(const std::string &) override { return StandInChangeOrder(); }
  std::optional<ChangePriceQuote> QuoteOf(const ChangeOrderFacts &) override {
    // The last price equals the order's own, 0.45 above the previous close.
    return ChangePriceQuote{.bid = 150.2, .ask = 150.3, .last = 150.25, .previousClose = 149.8};
  }
  // The price comes back as given, with no rounding to a tick.
  std::optional<double> RoundToTick(const ChangeOrderFacts &, double price, char) override { return price; }
  OrderEntryDialogs *Dialogs() override { return nullptr; }
  bool HasBlotter() override { return false; }
  // An empty result means there is no request to confirm or send; the two calls below refuse as
  // well.
  std::optional<NewOrderRequest> BuildChange(const std::string &, const std::string &, const std::string &) override {
    return std::nullopt;
  }
  bool ConfirmChange(const NewOrderRequest &) override { return false; }
  bool SendChange(NewOrderRequest &, const std::string &) override { return false; }
};

StandInChangeStation &ChangeStation() {
  static StandInChangeStation station;
  return station;
}

StandInPriceChangeStation &PriceChangeStation() {
  static StandInPriceChangeStation station;
  return station;
}

} // namespace

std::vector<Entry> OrderChangeEntries() {
  return {
      {"change-quantity", CChangeQuantity::kIdd, "CChangeQuantity",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         ChangeOrderFacts order = StandInChangeOrder();
         // Marks this page's copy as a parent order; the other pages keep the default.
         order.parent = true;
         return new CChangeQuantity(s, order);
       }},
      {"change-price", CChangePrice::kIdd, "CChangePrice",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CChangePrice(s, StandInChangeOrder());
         // The price text is filled in after construction, before the caller receives the dialog.
         dialog->m_strPriceText = "150.25";
         return dialog;
       }},
      {"change-order-details", CChangeOrderDetails::kIdd, "CChangeOrderDetails",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CChangeOrderDetails(s, ChangeStation(), StandInChangeOrder());
       }},
      {"change-price-ex", CChangePriceEx::kIdd, "CChangePriceEx",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The dialog takes a list of orders, and this page gives it one.
         return new CChangePriceEx(s, PriceChangeStation(), {StandInChangeOrder()});
       }},
  };
}

} // namespace qel::gallery

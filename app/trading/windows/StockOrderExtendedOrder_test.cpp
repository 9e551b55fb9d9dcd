// The "Stock Order" ticket's order: every check in its order with its text,
// box and focus; the request it fills (flags, items, locate, settlement);
// the offset price; the broker algorithm items per destination; the five
// send roads and what stops each.
#include "app/trading/windows/StockOrderExtendedOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/Validators.h"
#include "app/trading/windows/testing/FakeStockOrderBar.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// Drives the stock order ticket's checks, price arithmetic, item building and send roads with a
// scripted station, parent and view. A baseline form that passes the checks is changed by each
// test, and the outcome is read from the returned refusal or result and from what the doubles
// recorded. The station forwards questions and most route lookups to the view it refers to, so a
// test that sets up the view also steers the station. Recorded calls and saved locate codes pile
// up while a rig lives; only the request and the checked values are reset between checks.
class StockOrderExtendedOrderStation final : public StockOrderExtendedStation {
public:
  explicit StockOrderExtendedOrderStation(FakeStockOrderBar &view) : m_view(view) {}
  std::string userLocates{};
  bool blockWithNoLocateCode = false;
  std::vector<std::string> notices{};
  std::vector<std::string> messages{};
  std::vector<std::string> resolved{};
  bool take = true;

  std::string CustomerExtraEntryCode(const std::string &) override { return ""; }
  int Ask(const std::string &text, const std::string &caption, uint32_t flags) override {
    return m_view.Ask(text, caption, flags);
  }
  // Records the lookup before answering it, so a route that resolves to nothing is still listed.
  // The flags become suffixes, for example "DEFAULT IBM basket", which lets a test compare the
  // symbol and the basket and child flags in one string.
  std::string ResolveRoute(const std::string &route, const std::string &symbol, bool basket, bool child) override {
    resolved.push_back(route + " " + symbol + (basket ? " basket" : "") + (child ? " child" : ""));
    // Ping and spray routes come back unchanged with their prefix. An unknown one such as
    // "Ping-P9" therefore gets past the "No route selected" check and is refused by the ping check
    // instead.
    if (route.starts_with("Ping-") || route.starts_with("Spray-"))
      return route;
    return m_view.ResolveDestination(route, symbol);
  }
  std::string UserLocates() override { return userLocates; }
  // Replaces the whole list, as the real setting is written back, so a second check on the same
  // station starts from the codes the first one saved.
  void SaveUserLocates(const std::string &codes) override { userLocates = codes; }
  bool BlockWithNoLocateCode() override { return blockWithNoLocateCode; }
  // Joins its inputs without separators so a test can see which ones were passed: symbol "IBM" and
  // branch "ABC" give "ETBIBMABC".
  std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) override {
    return "ETB" + symbol + branch;
  }
  void Notify(const std::string &text) override { notices.push_back(text); }
  // The text is recorded whatever the answer, so an attempt counts as a message even when take is
  // false. The result alone tells the caller whether the order was taken.
  bool SendRouterMessage(const std::string &text, const NewOrderRequest &) override {
    messages.push_back(text);
    return take;
  }

private:
  // A reference, not a copy: the view must outlive the station, and changes a test makes to the
  // view later are seen here at once.
  FakeStockOrderBar &m_view;
};

// A parent order whose remaining room and price verdict are plain fields, so a test sets them
// directly between sends. Its room of 300 is below the baseline form's 500, so a child test has to
// lower the quantity first.
class StockOrderExtendedOrderParent final : public StockOrderBarParent {
public:
  int64_t room = 300;
  bool outside = false;
  std::vector<SlaveOrderParams> children{};
  int64_t AvailableQuantity() override { return room; }
  std::string PriceText() override { return "10.5"; }
  bool IsPriceOutside(const std::string &) override { return outside; }
  bool SendChild(SlaveOrderParams &params) override {
    // Stores a copy, because the parameters belong to the caller and may be gone by the time the
    // test looks at the child.
    children.push_back(params);
    return true;
  }
};

// The baseline that passes the checks when nothing is linked to it; each test changes only what it
// is about. A new mandatory entry must be filled in here, or the passing tests would stop at its
// refusal.
StockOrderExtendedForm StockOrderExtendedOrderForm() {
  StockOrderExtendedForm form;
  form.sideText = "BUY";
  form.quantityText = "500";
  // The trailing blank here and the blanks around the price are deliberate: the checks must trim
  // both, giving "IBM" and "10.5" in the checked values.
  form.symbol = "IBM ";
  form.priceText = " 10.5 ";
  form.routeText = "DEFAULT";
  form.account = "ACC1";
  form.branch = "ABC";
  return form;
}

// Everything one check needs. The view is declared before the station because members are built in
// declaration order and the station binds to the view.
struct StockOrderExtendedOrderRig {
  FakeStockOrderBar view{};
  StockOrderExtendedOrderStation station{view};
  NewOrderRequest request{};
  StockOrderExtendedChecked checked{};
  std::optional<StockTicketRefusal> Check(const StockOrderExtendedForm &form) {
    // Several tests check twice on one rig. Without this reset, items and values of the first pass
    // would still be there when the second is judged. The view and the station are left alone on
    // purpose, so notices and locate codes carry over.
    request.Clear();
    checked = {};
    return CheckStockOrderExtended(form, OrderEntryRoles::Of(view), station, request, checked);
  }
};

TEST(StockOrderExtendedOrder, ChecksRefuseInOrderWithTextBoxAndFocus) {
  using namespace stockorderextended;
  using Box = StockTicketBox;
  using Rig = StockOrderExtendedOrderRig;
  struct Case {
    const char *name;
    // A plain function pointer, so the lambdas in the table can capture nothing: whatever a row
    // changes must be reached through the form or the rig passed in.
    void (*change)(StockOrderExtendedForm &, Rig &);
    StockTicketRefusal expected;
  };
  // Each row spoils the baseline and names the one refusal expected. The first row takes its text
  // from CustomerExtraRefusal itself, so that wording is kept in one place. A focus of 0 stands
  // where the row expects none of the named controls.
  const Case cases[] = {
      {"description with markup",
       [](StockOrderExtendedForm &f, Rig &) { f.description = "A<B"; },
       {*CustomerExtraRefusal("A<B"), Box::kError, kDescription}},
      {"located without a code while codes are required",
       [](StockOrderExtendedForm &f, Rig &r) {
         f.located = true;
         r.station.blockWithNoLocateCode = true;
       },
       {"Missing required locate code for Short Sale", Box::kError, kLocateCode}},
      {"customer extra beyond 95",
       [](StockOrderExtendedForm &f, Rig &) {
         // 64 and 30 characters make only 94, within the limit of 95. The refusal comes from what
         // is added when the parts are joined: the locate code travels as an "AX-" item, which
         // alone brings the total to 97.
         f.description = std::string(64, 'X');
         f.located = true;
         f.locateCode = std::string(30, 'L');
       },
       {"Customer Extra is too long (at most 95 characters).", Box::kError, kDescription}},
      {"locate code with markup",
       [](StockOrderExtendedForm &f, Rig &) {
         f.located = true;
         f.locateCode = "L<1>";
       },
       {"Locate code holds characters an order cannot carry.", Box::kError, kLocateCode}},
      {"no side",
       [](StockOrderExtendedForm &f, Rig &) { f.sideText.clear(); },
       {"Missing Instruction.", Box::kWindow, kBuy}},
      {"no branch", [](StockOrderExtendedForm &f, Rig &) { f.branch = " "; }, {"No Branch.", Box::kWindow, kBranch}},
      {"branch of five letters",
       [](StockOrderExtendedForm &f, Rig &) { f.branch = "ABCDE"; },
       {"Maximum Branch length exceeded.", Box::kError, kBranch}},
      {"branch with a dash",
       [](StockOrderExtendedForm &f, Rig &) { f.branch = "A-B"; },
       {"Invalid Branch is entered.  Branch may only contain letters and numbers.", Box::kError, kBranch}},
      {"zero quantity",
       [](StockOrderExtendedForm &f, Rig &) { f.quantityText = "0"; },
       {"Invalid Quantity.", Box::kWindow, kQuantity}},
      {"quantity beyond an order's width",
       [](StockOrderExtendedForm &f, Rig &) { f.quantityText = "99999999999"; },
       {"Invalid Quantity.", Box::kWindow, kQuantity}},
      {"above the parent's room",
       [](StockOrderExtendedForm &f, Rig &) { f.parentRoom = 499; },
       {"Order quantity exceeds outstanding master order quantity.", Box::kWindow, kQuantity}},
      {"basket with a digit",
       [](StockOrderExtendedForm &f, Rig &) { f.basketId = "AB1"; },
       {"Invalid BasketID", Box::kWindow, kBasket}},
      {"basket of three letters",
       [](StockOrderExtendedForm &f, Rig &) { f.basketId = "ABC"; },
       {"Invalid BasketID", Box::kWindow, kBasket}},
      {"basket of one letter",
       [](StockOrderExtendedForm &f, Rig &) { f.basketId = "A"; },
       {"Invalid BasketID", Box::kWindow, kBasket}},
      {"route resolving to none",
       [](StockOrderExtendedForm &f, Rig &) { f.routeText = "GONE"; },
       {"No route selected", Box::kWindow, kRoute}},
      {"unknown ping route",
       [](StockOrderExtendedForm &f, Rig &) { f.routeText = "Ping-P9"; },
       {"The selected ping route is not valid.  Please select another destination.", Box::kWindow, kRoute}},
      {"no symbol",
       [](StockOrderExtendedForm &f, Rig &) { f.symbol = "  "; },
       {"Missing Symbol.", Box::kWindow, kSymbol}},
      {"symbol of 20",
       [](StockOrderExtendedForm &f, Rig &) { f.symbol = std::string(20, 'A'); },
       {"Maximum Symbol length exceeded.", Box::kError, kSymbol}},
      {"peg on Last",
       [](StockOrderExtendedForm &f, Rig &) {
         f.peg = true;
         f.reference = ExtendedPriceReference::kLast;
       },
       {"Please select Bid, Ask, or Midpoint for Pegged Orders.", Box::kWindow, 0}},
      {"no price type",
       [](StockOrderExtendedForm &f, Rig &) { f.priceType = ExtendedPriceType::kNone; },
       {"Missing Price Type.", Box::kWindow, 0}},
      {"no price",
       [](StockOrderExtendedForm &f, Rig &) { f.priceText = " "; },
       {"Missing Price.", Box::kWindow, kPrice}},
      {"price the send path cannot read",
       [](StockOrderExtendedForm &f, Rig &) { f.priceText = "ERR"; },
       {"Error in Price Field.", Box::kWindow, kPrice}},
      {"booth odd lot (before the offset is looked at)",
       [](StockOrderExtendedForm &f, Rig &) {
         // Two mistakes at once: 99 shares is an odd lot, and a direction without an amount would
         // bring "How much Up or Down?". Expecting the booth text pins the order of the two
         // checks.
         f.booth = true;
         f.quantityText = "99";
         f.direction = 1;
       },
       {"Booth routing not available for Odd Lots.", Box::kWindow, kBooth}},
      {"UP without an amount",
       [](StockOrderExtendedForm &f, Rig &) { f.direction = 1; },
       {"How much Up or Down?", Box::kWindow, 0}},
      {"MORE with a cents of 0",
       [](StockOrderExtendedForm &f, Rig &) {
         // In aggressiveness mode the missing amount has its own wording, and a typed "0" counts
         // as no amount at all.
         f.upDownMode = false;
         f.direction = 1;
         f.centsText = "0";
       },
       {"Please enter an Aggression amount", Box::kWindow, 0}},
      {"discretion without cents",
       [](StockOrderExtendedForm &f, Rig &) { f.discretion = true; },
       {"You must enter discretion cents", Box::kWindow, kDiscretionCents}},
      {"discretion without quantity",
       [](StockOrderExtendedForm &f, Rig &) {
         f.discretion = true;
         f.discretionCents = "5";
       },
       {"You must enter discretion quantity", Box::kWindow, kDiscretionQuantity}},
      {"discretion above the order",
       [](StockOrderExtendedForm &f, Rig &) {
         // 501 against an order of 500 is the smallest excess, so the row fails if the comparison
         // is off by one.
         f.discretion = true;
         f.discretionCents = "5";
         f.discretionQuantity = "501";
       },
       {"Discretion quantity cannot be greater than total quantity", Box::kWindow, kDiscretionQuantity}},
      {"Bid on a price that is no number",
       [](StockOrderExtendedForm &f, Rig &) {
         // "MKT" is accepted by the price field check, but a Bid reference needs a number to start
         // from, so the refusal arises only when the real-time price is worked out.
         f.reference = ExtendedPriceReference::kBid;
         f.priceText = "MKT";
       },
       {"Error calculating real-time price", Box::kWindow, 0}},
      {"no account",
       [](StockOrderExtendedForm &f, Rig &) { f.account = " "; },
       {"Missing Customer", Box::kWindow, kAccount}},
      {"account with a dot",
       [](StockOrderExtendedForm &f, Rig &) { f.account = "AC.1"; },
       {"Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
        Box::kError, kAccount}},
      {"seller without days",
       [](StockOrderExtendedForm &f, Rig &) { f.settlement = 3; },
       {"Enter seller days", Box::kWindow, kDays}},
      {"seller days that are no number",
       [](StockOrderExtendedForm &f, Rig &) {
         f.settlement = 3;
         // Begins with a digit but does not end as a number: a reader that stops at the first bad
         // character would take it as 9 days and let it pass.
         f.daysText = "9x";
       },
       {"Enter seller days", Box::kWindow, kDays}},
      {"max show on a MASTER destination",
       [](StockOrderExtendedForm &f, Rig &) {
         f.routeText = "GS";
         // 100 is below the 500 ordered, so on another destination this value would be sent. Only
         // the MASTER destination behind route "GS" makes it a refusal.
         f.maxShowText = "100";
       },
       {"MaxShow not allowed for MASTER orders", Box::kWindow, kMaxShow}},
      {"min qty on a MASTER destination",
       [](StockOrderExtendedForm &f, Rig &) {
         f.routeText = "GS";
         f.minQuantityText = "100";
       },
       {"MinQuantity not allowed for MASTER orders", Box::kWindow, kMinQuantity}},
      {"min qty above the quantity",
       [](StockOrderExtendedForm &f, Rig &) { f.minQuantityText = "501"; },
       {"Quantity of 500 is less than Min Quantity of 501.", Box::kMinQuantity, kMinQuantity}},
      {"crossing session with OPG",
       [](StockOrderExtendedForm &f, Rig &) {
         f.nasdaqCross = "Opening";
         f.timeInForce = "OPG";
       },
       {"Can't select Nasdaq Crossing Session with Opening TIF.", Box::kError, kNasdaqCross}},
      {"crossing session with a closing price",
       [](StockOrderExtendedForm &f, Rig &) {
         f.nasdaqCross = "Closing";
         f.priceText = "MKT CLO";
       },
       {"Can't select Nasdaq Crossing Session with Closing Price.", Box::kError, kNasdaqCross}},
      {"GTC without DNR/DNI (after every earlier check)",
       [](StockOrderExtendedForm &f, Rig &) { f.timeInForce = "GTC"; },
       {"GTC orders require DNR/DNI.", Box::kWindow, 0}},
      {"booth without an id",
       [](StockOrderExtendedForm &f, Rig &r) {
         // The booth id comes from the view, not from the form, so the rig has to be changed too.
         // The baseline quantity of 500 keeps the odd-lot check quiet.
         f.booth = true;
         r.view.boothId.clear();
       },
       {"Please specify a BoothID.", Box::kWindow, 0}},
      {"Min % Vol not below Max % Vol",
       [](StockOrderExtendedForm &f, Rig &) {
         // Equal limits are refused as well: the minimum must be strictly below the maximum.
         f.algorithms.minVolumeText = "20";
         f.algorithms.maxVolumeText = "20";
       },
       {"Min % Volume must be less than Max % Volume", Box::kWindow, kMinVolume}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row, because some rows change the station or the view and that must not
    // reach the next one.
    Rig rig;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    c.change(form, rig);
    const std::optional<StockTicketRefusal> refused = rig.Check(form);
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when no
    // refusal came back.
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, c.expected);
  }
}

TEST(StockOrderExtendedOrder, PassingTicketFillsTheRequest) {
  StockOrderExtendedOrderRig rig;
  StockOrderExtendedForm form = StockOrderExtendedOrderForm();
  form.description = "NOTE1";
  form.allOrNone = true;
  form.cover = true;
  form.notHeld = true;
  form.maxShowText = "100";
  form.minQuantityText = "500"; // equal to the quantity passes
  form.discretion = true;
  form.discretionCents = "5";
  form.discretionQuantity = "100";
  form.nasdaqCross = "Intraday";
  form.nasdaqRoute = "DOTA";
  form.doNotReduce = true;
  // "ABB" passes while "ABC" is refused in the table above, so a three-letter id is judged by its
  // letters and not by its length alone.
  form.basketId = "ABB";
  ASSERT_FALSE(rig.Check(form));
  const NewOrderRequest &r = rig.request;
  EXPECT_EQ(rig.checked.symbol, "IBM");
  EXPECT_EQ(rig.checked.destination, "NYSE");
  EXPECT_EQ(rig.checked.discretion, "5Q100");
  EXPECT_EQ(rig.checked.crossing, 'I');
  // Formats a copy, since the request is held here by const reference and should stay as the check
  // left it. The items are then searched one by one, so their order in the text is not fixed by
  // this test.
  const std::string extra = NewOrderRequest(r).FormatCustomerExtra("");
  for (const char *item : {"NOTE1", "M-100", "MQ-500", "I-5Q100", "D-DOTA"})
    EXPECT_NE(extra.find(item), std::string::npos) << item << " in " << extra;
  EXPECT_EQ(NewOrderRequest(r).GetQuantity(), 500);
  // The request gives the price with two decimals although "10.5" was typed; compare with this
  // form when reading the price back from a request.
  EXPECT_EQ(NewOrderRequest(r).GetPriceText(), "10.50");
  // The first lookup already uses the trimmed symbol, and the basket flag is set because the form
  // has a basket id.
  EXPECT_EQ(rig.station.resolved.front(), "DEFAULT IBM basket");
}

// A max show that cannot apply is dropped silently: the check still passes and only the checked
// value is empty. With 500 ordered, 100 is sent, 500 is not, and neither an opening time in force
// nor a closing price lets 100 through.
TEST(StockOrderExtendedOrder, MaxShowIsDroppedWhereItMeansNothing) {
  struct Case {
    const char *maxShow;
    const char *tif;
    const char *price;
    bool sent;
  } const cases[] = {
      {"100", "DAY", "10.5", true},
      {"500", "DAY", "10.5", false}, // not below the quantity
      {"100", "OPG", "10.5", false},
      {"100", "DAY", "MKT CLO", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.maxShow) + " " + c.tif + " " + c.price);
    StockOrderExtendedOrderRig rig;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.maxShowText = c.maxShow;
    form.timeInForce = c.tif;
    form.priceText = c.price;
    ASSERT_FALSE(rig.Check(form));
    EXPECT_EQ(rig.checked.maxShow.empty(), !c.sent);
  }
}

TEST(StockOrderExtendedOrder, LocatesSettlementAndPeg) {
  {
    SCOPED_TRACE("a used code moves to the end; at most ten kept");
    StockOrderExtendedOrderRig rig;
    // C3 is taken out of third place and put last, so the list keeps its ten entries without a
    // duplicate and the most recently used code is at the end.
    rig.station.userLocates = "C1|C2|C3|C4|C5|C6|C7|C8|C9|C10";
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.sideText = "SSHRT";
    form.located = true;
    form.locateCode = "C3";
    ASSERT_FALSE(rig.Check(form));
    EXPECT_EQ(rig.station.userLocates, "C1|C2|C4|C5|C6|C7|C8|C9|C10|C3");
    EXPECT_EQ(rig.checked.locate, "SELFLOC");
    EXPECT_NE(rig.request.FormatCustomerExtra("").find("AX-C3"), std::string::npos);
  }
  {
    SCOPED_TRACE("an easy-to-borrow short sale replaces SELFLOC; not for MASTER");
    StockOrderExtendedOrderRig rig;
    // Room equal to the 500 ordered is enough for the easy-to-borrow key; 499, tried further down,
    // is one share short and leaves SELFLOC in place.
    rig.view.shortSaleRoom = 500;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.sideText = "SSHRT";
    form.located = true;
    ASSERT_FALSE(rig.Check(form));
    EXPECT_EQ(rig.checked.locate, "ETBIBMABC");
    form.routeText = "GS";
    ASSERT_FALSE(rig.Check(form));
    EXPECT_EQ(rig.checked.locate, "SELFLOC");
    rig.view.shortSaleRoom = 499;
    // Back to the ordinary route, so that the missing share of room is the only reason left for
    // SELFLOC.
    form.routeText = "DEFAULT";
    ASSERT_FALSE(rig.Check(form));
    EXPECT_EQ(rig.checked.locate, "SELFLOC");
  }
  {
    SCOPED_TRACE("any settlement but regular way shows the notice and goes on");
    StockOrderExtendedOrderRig rig;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.settlement = 3;
    form.daysText = "4";
    ASSERT_FALSE(rig.Check(form));
    ASSERT_EQ(rig.station.notices.size(), 1u);
    EXPECT_NE(rig.station.notices[0].find("\"Regular Way\""), std::string::npos);
    // Regular settlement adds no notice. The count stays at 1 because the station keeps the notice
    // of the first check.
    form.settlement = 0;
    ASSERT_FALSE(rig.Check(form));
    EXPECT_EQ(rig.station.notices.size(), 1u);
  }
  {
    SCOPED_TRACE("peg letters and offsets by mode and side");
    // The peg text is the reference letter followed by the signed offset. Every row types 3 cents,
    // yet direction 0 gives a bare "B". In aggressiveness mode the side matters: MORE gives "B3"
    // for a buy but "B-3" for a sale, and LESS on a sale turns it back to "B3".
    struct Case {
      ExtendedPriceReference reference;
      bool upDown;
      int direction;
      const char *side;
      const char *peg;
    } const cases[] = {
        {ExtendedPriceReference::kBid, true, 0, "BUY", "B"},
        {ExtendedPriceReference::kAsk, true, 1, "BUY", "A3"},
        {ExtendedPriceReference::kMidpoint, true, 2, "BUY", "M-3"},
        {ExtendedPriceReference::kBid, false, 1, "BUY", "B3"},
        {ExtendedPriceReference::kBid, false, 1, "SL", "B-3"},
        {ExtendedPriceReference::kBid, false, 2, "SL", "B3"},
    };
    for (const Case &c : cases) {
      StockOrderExtendedOrderRig rig;
      StockOrderExtendedForm form = StockOrderExtendedOrderForm();
      form.peg = true;
      form.reference = c.reference;
      form.upDownMode = c.upDown;
      form.direction = c.direction;
      form.sideText = c.side;
      form.centsText = "3";
      ASSERT_FALSE(rig.Check(form)) << c.peg;
      EXPECT_EQ(rig.checked.peg, c.peg);
      EXPECT_EQ(rig.checked.priceText, "10.5") << "a pegged order keeps its typed price";
    }
  }
}

TEST(StockOrderExtendedOrder, ForeignDestinationAddsTheMarketSuffix) {
  StockOrderExtendedOrderRig rig;
  rig.view.destinations["LSE"] = "LONDON";
  // Suffixes are keyed by the resolved destination, not by the route, so the route must be
  // resolved before the suffix can be found.
  rig.view.foreignSuffixes["LONDON"] = "L";
  StockOrderExtendedForm form = StockOrderExtendedOrderForm();
  form.routeText = "LSE";
  form.symbol = "VOD";
  ASSERT_FALSE(rig.Check(form));
  EXPECT_EQ(rig.checked.symbol, "VOD-L");
  // The last lookup carries the suffixed symbol, so the route is resolved with the symbol that
  // will really be sent.
  EXPECT_EQ(rig.station.resolved.back(), "LSE VOD-L");
  form.symbol = "VOD-L";
  ASSERT_FALSE(rig.Check(form));
  EXPECT_EQ(rig.checked.symbol, "VOD-L") << "a symbol with a suffix keeps it";
}

TEST(StockOrderExtendedOrder, OffsetPriceFromTheQuote) {
  // On a base of 20.0, 1 percent is 0.20 and 5 cents is 0.05: MORE on a sale at 1 percent gives
  // 19.80. A percent of "0" falls back to the cents, and direction 0 leaves the price alone
  // whatever amount is typed.
  struct Case {
    bool upDown;
    int direction;
    const char *side;
    const char *percent;
    const char *cents;
    double expected;
  } const cases[] = {
      {false, 1, "SL", "1", "", 19.8}, // MORE on a sale lowers it
      {false, 1, "SL", "0", "5", 19.95}, {false, 1, "BUY", "1", "", 20.2}, {false, 2, "BUY", "", "5", 19.95},
      {true, 1, "SL", "", "5", 20.05},   {true, 2, "SL", "1", "5", 19.8}, // the percent wins over cents
      {true, 0, "SL", "1", "", 20.0},
  };
  for (const Case &c : cases) {
    StockOrderExtendedForm form;
    form.upDownMode = c.upDown;
    form.direction = c.direction;
    form.sideText = c.side;
    form.percentText = c.percent;
    form.centsText = c.cents;
    // Compared with a tolerance because amounts such as 0.05 have no exact binary form.
    EXPECT_NEAR(ExtendedRealTimeLimitPrice(20.0, form), c.expected, 1e-9) << c.side << " " << c.direction;
  }
}

TEST(StockOrderExtendedOrder, AlgorithmItemsPerDestination) {
  struct Case {
    const char *destination;
    ExtendedAlgorithmChoice choice;
    const char *before;
    const char *expected;
  };
  // The same choice is written differently by destination: aggressiveness 3 is ES-10 for LIQUID
  // but ES-8 for CSCROSS. Algorithm 7 on LIQUID adds nothing. A maximum of "0" counts as not
  // given, so a minimum of 20 is neither refused nor paired with a PN item. With an end time on
  // the next day, an "O" goes into an existing Z item, "Z-X" becoming "Z-OX", and a new "Z-O" is
  // added only when there is none.
  const Case cases[] = {
      {"LIQUID",
       {.algorithm = 3, .aggressiveness = 3, .minVolumeText = "10", .maxVolumeText = "25"},
       "",
       "FC-H2 PM-10 PN-25 ES-10"},
      {"CSCROSS", {.algorithm = 4, .aggressiveness = 3}, "", "FC-B ES-8"},
      {"DARK1", {.algorithm = 4, .aggressiveness = 3}, "", "FC-B ES-10"},
      {"PARIS", {.algorithm = 2, .aggressiveness = 4, .triggerText = "12.5"}, "NOTE", "NOTE FC-2 ES-15 TR-12.5"},
      {"LIQUID", {.algorithm = 7}, "", ""},
      {"PARIS", {.minVolumeText = "20", .maxVolumeText = "0"}, "", "PM-20"},
      {"PARIS", {.endTime = 160000, .nextDay = true}, "Z-X", "Z-OX"},
      {"PARIS", {.endTime = 160000, .nextDay = true}, "", "Z-O"},
      {"PARIS", {.endTime = 160000}, "Z-X", "Z-X"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.destination) + " " + c.expected);
    NewOrderRequest request;
    request.SetOtherItems(c.before);
    ASSERT_FALSE(AddExtendedAlgorithmItems(c.destination, c.choice, request));
    EXPECT_EQ(request.GetOtherItems(), c.expected);
  }
  // The times are kept apart from the other items and appear only when the customer-extra text is
  // formatted, padded to six digits: 93000 becomes F-093000.
  NewOrderRequest timed;
  ASSERT_FALSE(AddExtendedAlgorithmItems("PARIS", {.startTime = 93000, .endTime = 160000}, timed));
  const std::string extra = timed.FormatCustomerExtra("");
  EXPECT_NE(extra.find("F-093000"), std::string::npos) << extra;
  EXPECT_NE(extra.find("E-160000"), std::string::npos) << extra;
  NewOrderRequest full;
  // Ninety characters leave room for five more. The item "FC-H2" with its separating blank needs
  // six, so the total of 96 passes the limit of 95, and the refusal must leave the text as it was.
  full.SetOtherItems(std::string(90, 'X'));
  const auto refused = AddExtendedAlgorithmItems("LIQUID", {.algorithm = 3}, full);
  ASSERT_TRUE(refused.has_value()) << "never cut to fit";
  EXPECT_EQ(full.GetOtherItems(), std::string(90, 'X'));
}

TEST(StockOrderExtendedOrder, ExtraTagsAndChildItems) {
  struct Case {
    const char *typed;
    const char *attributes; // nullptr: refused
    const char *piece;
  } const cases[] = {
      {"9001=A|9002=B C", "9001=\"A\" 9002=\"B C\"", ""},
      {" 100=X | ", "100=\"X\"", ""},
      {"9001=A|TAG=B", nullptr, "TAG=B"},
      {"9001", nullptr, "9001"},
      {"9001=A\"B", nullptr, "9001=A\"B"},
      {"9001=<x>", nullptr, "9001=<x>"},
      {"9001=a&b", nullptr, "9001=a&b"},
      {"99999999999=1", nullptr, "99999999999=1"},
  };
  for (const Case &c : cases) {
    std::string piece;
    const std::optional<std::string> made = ExtendedTagAttributes(c.typed, piece);
    if (c.attributes) {
      ASSERT_TRUE(made.has_value()) << c.typed;
      EXPECT_EQ(*made, c.attributes);
    } else {
      EXPECT_FALSE(made.has_value()) << c.typed;
      EXPECT_EQ(piece, c.piece);
    }
  }
  // The trailing blank of the existing text is not doubled, and an end time of 0 writes no item.
  // Unlike the request's own formatting, the child's times are not padded: F-93000.
  EXPECT_EQ(ExtendedChildCustomerExtra("NOTE ", 'C', 93000, 0, ""), "NOTE N-C F-93000");
  // With no text before them the items still start with a blank, and the end time comes before the
  // start time. A crossing letter of 0 is left out.
  EXPECT_EQ(ExtendedChildCustomerExtra("", 0, 93000, 160000, "DOTA"), " E-160000 F-93000 D-DOTA");
}

TEST(StockOrderExtendedOrder, SendRoads) {
  {
    SCOPED_TRACE("plain: confirmation, symbol history, send path; closes unless Keep");
    StockOrderExtendedOrderRig rig;
    StockOrderExtendedResult result = SendStockOrderExtended(StockOrderExtendedOrderForm(), false,
                                                             OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kSent);
    EXPECT_TRUE(result.close);
    EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"confirm", "history IBM", "send"}));
    EXPECT_EQ(rig.view.args.at(0).route, "NYSE");
    EXPECT_EQ(rig.view.args.at(0).infoSource, "SRC");
    StockOrderExtendedForm kept = StockOrderExtendedOrderForm();
    kept.keep = true;
    // With the confirmation switched off and the symbol passed as known, only the send is left,
    // which adds one call to the three recorded before.
    rig.view.settings.confirmOrderTransmit = false;
    result = SendStockOrderExtended(kept, true, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    EXPECT_FALSE(result.close);
    EXPECT_EQ(rig.view.calls.back(), "send");
    EXPECT_EQ(rig.view.calls.size(), 4u) << "no confirmation, no history";
  }
  {
    SCOPED_TRACE("a refused check sends nothing");
    StockOrderExtendedOrderRig rig;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.priceText.clear();
    const StockOrderExtendedResult result =
        SendStockOrderExtended(form, false, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kRefused);
    EXPECT_FALSE(result.close);
    EXPECT_TRUE(rig.view.sent.empty());
  }
  {
    SCOPED_TRACE("ping: its id, then the ping route; a missing id or route stops");
    StockOrderExtendedOrderRig rig;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.routeText = "Ping-P1";
    rig.view.pingRoutes = {"P1"};
    StockOrderExtendedResult result =
        SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    ASSERT_EQ(result.end, StockOrderExtendedEnd::kRefused);
    EXPECT_EQ(result.refusal->text, "Could not get Ping ID. Order not sent.");
    // The first attempt stopped for want of an id, before anything was sent, so the order found at
    // index 0 below is the one from this second attempt. The ping route is sent as "P1", without
    // its prefix.
    rig.view.pingId = "FAAAB";
    result = SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kSent);
    EXPECT_EQ(rig.view.pingSends, (std::vector<std::string>{"P1 FAAAB"}));
    EXPECT_EQ(rig.view.sent.at(0).GetPingID(), "FAAAB");
  }
  {
    SCOPED_TRACE("spray: its id through the send path");
    StockOrderExtendedOrderRig rig;
    rig.view.destinations["Spray-S1"] = "Spray-S1";
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.routeText = "Spray-S1";
    StockOrderExtendedResult result =
        SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    ASSERT_EQ(result.end, StockOrderExtendedEnd::kRefused);
    EXPECT_EQ(result.refusal->text, "Could not get Spray ID. Order not sent.");
    rig.view.sprayId = "KAAAC";
    result = SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kSent);
    // A spray id travels in the same request field as a ping id; the roads differ in that a spray
    // goes out through the ordinary send path with its full route name.
    EXPECT_EQ(rig.view.sent.at(0).GetPingID(), "KAAAC");
    EXPECT_EQ(rig.view.args.at(0).route, "Spray-S1");
  }
  {
    SCOPED_TRACE("extra tags: the hand-built message; the ticket stays open; a bad piece sends nothing");
    StockOrderExtendedOrderRig rig;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    form.extraTags = "9001=A";
    StockOrderExtendedResult result =
        SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kSent);
    EXPECT_FALSE(result.close);
    ASSERT_EQ(rig.station.messages.size(), 1u);
    const std::string &text = rig.station.messages[0];
    // The trader's attributes must come last, just before the element closes. The order goes to
    // the router as text, so the view's send path sees nothing.
    EXPECT_TRUE(text.ends_with(" 9001=\"A\"/>")) << text;
    EXPECT_NE(text.find("-ABC-!SEQ!"), std::string::npos) << text;
    EXPECT_TRUE(rig.view.sent.empty());
    // The first piece is good and the second is not. The count of messages stays at 1, which shows
    // that the good part is not sent alone.
    form.extraTags = "9001=A|X=1";
    result = SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, nullptr);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kRefused);
    EXPECT_EQ(result.refusal->focus, stockorderextended::kExtraTags);
    EXPECT_EQ(rig.station.messages.size(), 1u);
  }
  {
    SCOPED_TRACE("child of the parent: questions, items, no QVR nor confirmation");
    StockOrderExtendedOrderRig rig;
    StockOrderExtendedOrderParent parent;
    parent.outside = true;
    StockOrderExtendedForm form = StockOrderExtendedOrderForm();
    // Exactly the parent's room of 300, which passes; 301 at the end of this block is refused. The
    // form's own parentRoom is not set here, so the limit comes from the parent given to the send.
    form.quantityText = "300";
    form.nasdaqCross = "Closing";
    form.algorithms.startTime = 93000;
    rig.view.answer = plat::kIdNo;
    StockOrderExtendedResult result =
        SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, &parent);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kCancelled);
    EXPECT_TRUE(parent.children.empty());
    rig.view.answer = plat::kIdYes; // Yes to the price, then OK is not Yes
    result = SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, &parent);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kCancelled);
    // With the price inside the range the first question is not asked, so the single scripted
    // answer OK is enough to get through the remaining one.
    parent.outside = false;
    rig.view.answer = plat::kIdOk;
    result = SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, &parent);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kSent);
    ASSERT_EQ(parent.children.size(), 1u);
    EXPECT_EQ(parent.children[0].quantity, 300);
    // "Closing" gives the crossing letter C, and the leading blank is there because the request
    // had no customer-extra text of its own.
    EXPECT_EQ(parent.children[0].freeText, " N-C F-93000");
    EXPECT_TRUE(rig.view.calls.empty()) << "neither the QVR question nor the confirmation";
    form.quantityText = "301";
    result = SendStockOrderExtended(form, true, OrderEntryRoles::Of(rig.view), rig.station, &parent);
    EXPECT_EQ(result.end, StockOrderExtendedEnd::kRefused);
  }
}

} // namespace
} // namespace qel

// The stock order bar's order: every check in its order with its text, box
// and focus; the Located rule; the request and its customer-extra text; the
// send roads (plain, booth, no route away, parent's child) and what stops
// them.
#include "app/trading/windows/StockOrderBarOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/Validators.h"
#include "app/trading/windows/testing/FakeStockOrderBar.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// Answers a linked bar's questions from plain fields, so a test can change the room or the outside
// answer between two sends. The tests here call the Located rule, the check or the whole send,
// with one FakeStockOrderBar serving both as the order-entry view and as the station. What went
// out is then read from the view's sent list, or from children when a parent is passed.
class StockOrderBarOrderParent final : public StockOrderBarParent {
public:
  int64_t room = 300;
  bool outside = false;
  bool take = true;
  std::vector<SlaveOrderParams> children{};
  int64_t AvailableQuantity() override { return room; }
  std::string PriceText() override { return "10.5"; }
  // Ignores the price it is given: the flag decides, so a test can bring up the outside-price
  // question without working out prices.
  bool IsPriceOutside(const std::string &) override { return outside; }
  bool SendChild(SlaveOrderParams &params) override {
    // Recorded before the answer is given, so a child that is turned down would be in the list as
    // well.
    children.push_back(params);
    return take;
  }
};

// A form that passes the check as it stands; a test then changes the fields it is about. The
// spaces around IBM are meant: the request must carry the symbol without them. Fields not named
// keep the header's defaults, so there is no parent room and every box is clear. Designated
// initializers must follow the order in which the struct declares its fields.
StockOrderBarForm StockOrderBarOrderForm() {
  return {.side = "BUY",
          .quantityText = "500",
          .symbol = " IBM ",
          .priceText = "10.5",
          .account = "ACC1",
          .accountChosen = true,
          .routeText = "DEFAULT",
          .timeInForce = "DAY",
          .branch = "ABC"};
}

// Compares the whole refusal through its defaulted operator==, so a changed text, box kind or
// focus control fails the case just as a missing refusal does.
TEST(StockOrderBarOrder, ChecksRefuseInOrderWithTextBoxAndFocus) {
  using namespace stockorderbar;
  using Box = StockOrderBarBox;
  struct Case {
    const char *name;
    // Lambdas without captures convert to this plain function pointer. The view is passed along
    // with the form because some refusals depend on what the view answers, such as the default
    // account.
    void (*change)(StockOrderBarForm &, FakeStockOrderBar &);
    StockOrderBarRefusal expected;
  };
  // The lengths sit one above the longest that pass: 20 for a symbol, 21 for an account, 5 for a
  // branch. The quantity 99999999999 does not fit the int32_t of StockOrderBarChecked. A dash
  // makes a symbol foreign, which allows more characters and lengthens the refusal text: BRK/B is
  // refused, BRK-B/X passes in the next test, and RY-T,X is still refused for its comma.
  const Case cases[] = {
      {"above the parent's room",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.parentRoom = 300; },
       {"Quantity exceeds remaining open quantity on Master.", Box::kBox, kQuantity}},
      {"no side",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.side = "  "; },
       {"Missing Instruction.", Box::kBox, kSide}},
      {"zero quantity",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.quantityText = "0"; },
       {"Invalid Quantity.", Box::kBox, kQuantity}},
      {"quantity beyond an order's width",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.quantityText = "99999999999"; },
       {"Invalid Quantity.", Box::kBox, kQuantity}},
      {"negative quantity",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.quantityText = "-5"; },
       {"Invalid Quantity.", Box::kBox, kQuantity}},
      {"no symbol",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.symbol = " "; },
       {"Missing Symbol.", Box::kBox, kSymbol}},
      {"symbol of 20",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.symbol = std::string(20, 'A'); },
       {"Maximum Symbol length exceeded.", Box::kError, kSymbol}},
      {"slash without a dash",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.symbol = "BRK/B"; },
       {"Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.", Box::kError, kSymbol}},
      {"comma in a foreign symbol",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.symbol = "RY-T,X"; },
       {"Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.  Foreign symbols may "
        "also contain a dash, dot, asterisk or ampersand.",
        Box::kError, kSymbol}},
      {"no price",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.priceText = " "; },
       {"Missing Price.", Box::kBox, kPrice}},
      {"or better on market",
       [](StockOrderBarForm &f, FakeStockOrderBar &) {
         // The price is valid alone and so is the box; the pair is refused, and the focus goes to
         // the box instead of the price.
         f.priceText = "MKT";
         f.orBetter = true;
       },
       {"Or Better is not valid for Market orders.", Box::kBox, kOrBetter}},
      {"price the send path cannot read",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.priceText = "ERR"; },
       {"Error in Price Field.", Box::kBox, kPrice}},
      {"no account and no default",
       [](StockOrderBarForm &f, FakeStockOrderBar &v) {
         // With accountChosen false the check takes the symbol's default account and not the
         // form's ACC1. Emptying the default therefore leaves no account at all, although the
         // account field still has text.
         f.accountChosen = false;
         v.defaultAccount = "";
       },
       {"Missing Customer.", Box::kBox, kAccount}},
      {"account of 21",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.account = std::string(21, 'A'); },
       {"Maximum Customer length exceeded.", Box::kError, kAccount}},
      {"account with a dot",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.account = "AC.1"; },
       {"Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
        Box::kError, kAccount}},
      {"customer not found",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.account = "NOPE"; },
       {"Customer not added.", Box::kBox, 0}},
      {"extra text with markup",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.extra = "A<B"; },
       {*CustomerExtraRefusal("A<B"), Box::kError, kExtra}},
      {"no branch",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.branch = " "; },
       {"No Branch.", Box::kBox, kBranch}},
      {"branch of 5",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.branch = "ABCDE"; },
       {"Maximum Branch length exceeded.", Box::kError, kBranch}},
      {"branch with a dash",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.branch = "A-B"; },
       {"Invalid Branch is entered.  Branch may only contain letters and numbers.", Box::kError, kBranch}},
      {"booth odd lot",
       [](StockOrderBarForm &f, FakeStockOrderBar &) {
         // 99 is one share below the 100 that the next test sees accepted for booth routing.
         f.booth = true;
         f.quantityText = "99";
       },
       {"Booth routing not available for Odd Lots.", Box::kBox, kBooth}},
      {"booth and no route away",
       [](StockOrderBarForm &f, FakeStockOrderBar &) {
         // The quantity stays 500, a round lot, so the odd-lot rule cannot be what refuses this
         // form.
         f.booth = true;
         f.noRouteAway = true;
       },
       {"Please select either No Route Away or Booth routing.", Box::kBox, kBooth}},
      {"route resolving to none",
       [](StockOrderBarForm &f, FakeStockOrderBar &) { f.routeText = "GONE"; },
       {"No route selected.", Box::kBox, kRoute}},
      {"max show on a parent-order route",
       [](StockOrderBarForm &f, FakeStockOrderBar &) {
         // The same MaxShow entry passes on the DEFAULT route in a later test; here the route
         // makes the difference. Focus 0 leaves the focus where it is.
         f.routeText = "GS";
         f.entryLabel = "MaxShow";
         f.entryValue = "200";
       },
       {"MaxShow not allowed for MASTER orders", Box::kBox, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockOrderBarForm form = StockOrderBarOrderForm();
    // This case needs 301, one above the room of 300 its change sets; the form's own 500 would be
    // refused too but would not test the edge. The match is by name, so renaming the case quietly
    // brings back 500.
    if (std::string(c.name) == "above the parent's room")
      form.quantityText = "301";
    // A new view for each case, so that an emptied default account does not carry over into the
    // cases after it.
    FakeStockOrderBar view;
    c.change(form, view);
    const StockOrderBarVerdict verdict = ValidateStockOrderBar(form, OrderEntryRoles::Of(view), view);
    // Must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(verdict.refusal);
    EXPECT_EQ(*verdict.refusal, c.expected);
    EXPECT_TRUE(view.sent.empty());
  }
}

TEST(StockOrderBarOrder, LimitsPassAtTheirEdges) {
  struct Case {
    const char *name;
    void (*change)(StockOrderBarForm &);
  };
  // The other side of the limits above. A parent room of 500 equals the quantity and passes, so a
  // refusal needs a quantity above the room. The comma in 1,000 is read as a separator.
  const Case cases[] = {
      {"symbol of 19", [](StockOrderBarForm &f) { f.symbol = std::string(19, 'A'); }},
      {"foreign symbol with a slash", [](StockOrderBarForm &f) { f.symbol = "BRK-B/X"; }},
      {"account of 20", [](StockOrderBarForm &f) { f.account = std::string(20, 'A'); }},
      {"branch of 4", [](StockOrderBarForm &f) { f.branch = "ABCD"; }},
      {"booth round lot",
       [](StockOrderBarForm &f) {
         // Together with the 99 refused above, this fixes the booth limit at exactly 100 shares.
         f.booth = true;
         f.quantityText = "100";
       }},
      {"parent with room", [](StockOrderBarForm &f) { f.parentRoom = 500; }},
      {"quantity with a separator", [](StockOrderBarForm &f) { f.quantityText = "1,000"; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockOrderBarForm form = StockOrderBarOrderForm();
    c.change(form);
    FakeStockOrderBar view;
    const StockOrderBarVerdict verdict = ValidateStockOrderBar(form, OrderEntryRoles::Of(view), view);
    // The streamed text is evaluated only when the expectation fails, and then a refusal exists,
    // so the dereference does not run on an empty optional.
    EXPECT_FALSE(verdict.refusal) << verdict.refusal->text;
  }
}

TEST(StockOrderBarOrder, CheckWorksOutAccountPriceBranchAndExtra) {
  FakeStockOrderBar view;
  view.anyAccount = false;
  StockOrderBarForm form = StockOrderBarOrderForm();
  form.accountChosen = false; // the symbol's default account
  // Or-better travels inside the price text: 10.5 becomes "10.5 OB".
  form.orBetter = true;
  form.cover = true;
  form.entryLabel = "MaxShow";
  form.entryValue = " 200 ";
  form.timeInForce = "GTC";
  form.booth = true; // a good-till time in force is never booth routed
  const StockOrderBarVerdict verdict = ValidateStockOrderBar(form, OrderEntryRoles::Of(view), view);
  ASSERT_TRUE(verdict.ok()) << verdict.refusal->text;
  EXPECT_EQ(verdict.checked.account, "DEF1");
  EXPECT_EQ(verdict.checked.priceText, "10.5 OB");
  EXPECT_EQ(verdict.checked.branch, "ABC"); // the trader's own when the field is not in use
  // The shown entry gives the item letter for its label, a dash and the trimmed value, M-200;
  // Cover then adds 3 after a space. The spaces typed around 200 must not reach the text.
  EXPECT_EQ(verdict.checked.extra, "M-200 3");
  // The check drops the booth box here and still passes the form, so the caller has to send from
  // the checked values and not from the form.
  EXPECT_FALSE(verdict.checked.booth);
  // The destination is what the route resolves to, not the word DEFAULT the trader sees.
  EXPECT_EQ(verdict.checked.destination, "NYSE");
  EXPECT_EQ(verdict.checked.quantity, 500);
}

TEST(StockOrderBarOrder, LocatedRuleFollowsSideAccountAndDefault) {
  FakeStockOrderBar view;
  struct Case {
    const char *side;
    const char *account;
    StockOrderBarLocated before;
    bool defaultToLocated;
    StockOrderBarLocated expected;
  };
  // The default counts only when the box goes from hidden to shown: the third row is shown and
  // unchecked, and stays so with the default on. Hiding the box also drops its check, as the BUY
  // row shows, so a later showing starts afresh. The account is compared without its outer spaces,
  // and SSHRT EXEMPT counts as a short sale.
  const Case cases[] = {
      {"SSHRT", "SELF1", {}, false, {true, false}},           {"SSHRT", " SELF1 ", {}, true, {true, true}},
      {"SSHRT", "SELF1", {true, false}, true, {true, false}}, // already shown: nothing changes
      {"SSHRT EXEMPT", "SELF1", {}, true, {true, true}},      {"BUY", "SELF1", {true, true}, true, {false, false}},
      {"SSHRT", "ACC1", {true, true}, true, {false, false}},  {"SSHRT", "  ", {true, true}, true, {false, false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.side) + "/" + c.account);
    const StockOrderBarLocated got = StockOrderBarLocatedRule(c.side, c.account, c.before, c.defaultToLocated, view);
    EXPECT_EQ(got.shown, c.expected.shown);
    EXPECT_EQ(got.checked, c.expected.checked);
  }
}

TEST(StockOrderBarOrder, PlainSendCarriesTheOrderAndAllThreeSwitches) {
  FakeStockOrderBar view;
  view.settings.traderId = "JD";
  StockOrderBarForm form = StockOrderBarOrderForm();
  form.side = "SL";
  form.timeInForce = "GTC";
  form.uValue = "SPY";
  // A null parent takes the send path; a linked bar passes its parent here instead.
  const StockOrderBarSendResult result = SendStockOrderBar(form, OrderEntryRoles::Of(view), view, nullptr);
  ASSERT_EQ(result.end, StockOrderBarSendEnd::kSent);
  ASSERT_EQ(view.sent.size(), 1u);
  NewOrderRequest &request = view.sent[0];
  EXPECT_EQ(request.GetSideText(), "SL");
  EXPECT_EQ(request.GetSymbol(), "IBM");
  EXPECT_EQ(request.GetQuantity(), 500);
  // The request shows two decimals for the typed 10.5.
  EXPECT_EQ(request.GetPriceText(), "10.50");
  EXPECT_EQ(request.GetCustomer(), "ACC1");
  EXPECT_EQ(request.GetTimeInForce(), "GTC");
  // The form has no capacity field; the check works it out and the request takes it from there.
  EXPECT_EQ(request.GetCapacity(), 'A');
  EXPECT_EQ(request.GetRoute(), "NYSE");
  EXPECT_NE(request.GetFlags() & kReqDoNotIncrease, 0u); // a GTC sell: the other side's flag
  EXPECT_EQ(request.GetFlags() & kReqDoNotReduce, 0u);
  EXPECT_NE(request.FormatCustomerExtra("S1").find("U-SPY"), std::string::npos);
  EXPECT_EQ(view.args[0].route, "NYSE");
  EXPECT_EQ(view.args[0].rateLimitFlag, 1);
  EXPECT_TRUE(view.args[0].creditCheck);
  EXPECT_TRUE(view.args[0].limitCheck);
  EXPECT_EQ(view.args[0].infoSource, "SRC");
  // The order of the calls matters: the trader confirms before anything goes out, and the customer
  // step follows the send. The history call is there because the form leaves symbolKnown false.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"confirm", "history IBM", "send", "customer ACC1"}));
}

TEST(StockOrderBarOrder, GtcBuyCarriesTheBuySideFlag) {
  FakeStockOrderBar view;
  StockOrderBarForm form = StockOrderBarOrderForm();
  form.timeInForce = "GTC";
  // A symbol the box already lists needs no history entry, so the call list below lacks that step.
  form.symbolKnown = true;
  ASSERT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, nullptr).end, StockOrderBarSendEnd::kSent);
  EXPECT_NE(view.sent[0].GetFlags() & kReqDoNotReduce, 0u);
  EXPECT_EQ(view.sent[0].GetFlags() & kReqDoNotIncrease, 0u);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"confirm", "send", "customer ACC1"}));
}

TEST(StockOrderBarOrder, BoothAndNoRouteAwayRoads) {
  {
    SCOPED_TRACE("booth");
    FakeStockOrderBar view;
    view.settings.boothRouting = true;
    view.destinations["DEFAULT"] = "NYSE";
    StockOrderBarForm form = StockOrderBarOrderForm();
    form.booth = true;
    ASSERT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, nullptr).end, StockOrderBarSendEnd::kSent);
    // Searches the whole outgoing text and streams it on failure, so a failed run shows what was
    // built.
    const std::string text = view.sent.at(0).ToText("S1");
    EXPECT_NE(text.find("B7"), std::string::npos) << text;
    EXPECT_NE(text.find("OVR"), std::string::npos) << text;
  }
  {
    SCOPED_TRACE("booth without an id");
    FakeStockOrderBar view;
    view.settings.boothRouting = true;
    view.boothId = "";
    StockOrderBarForm form = StockOrderBarOrderForm();
    form.booth = true;
    const StockOrderBarSendResult result = SendStockOrderBar(form, OrderEntryRoles::Of(view), view, nullptr);
    // kRefused and not kNotSent: the bar itself stopped the order, so nothing reached the send
    // path and the reason comes back in the refusal.
    EXPECT_EQ(result.end, StockOrderBarSendEnd::kRefused);
    EXPECT_EQ(result.refusal->text, "Please specify a BoothID.");
    EXPECT_TRUE(view.sent.empty());
  }
  {
    SCOPED_TRACE("no route away");
    FakeStockOrderBar view;
    StockOrderBarForm form = StockOrderBarOrderForm();
    form.noRouteAway = true;
    ASSERT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, nullptr).end, StockOrderBarSendEnd::kSent);
    // No Route Away has no getter in this test; it is looked for as an item of the customer-extra
    // text.
    const std::string extra = view.sent.at(0).FormatCustomerExtra("S1");
    EXPECT_NE(extra.find("Z-G"), std::string::npos) << extra;
  }
}

TEST(StockOrderBarOrder, CoverOnEmptyTextAndSelfLocateGoOut) {
  FakeStockOrderBar view;
  StockOrderBarForm form = StockOrderBarOrderForm();
  form.cover = true;
  ASSERT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, nullptr).end, StockOrderBarSendEnd::kSent);
  // Sends a second order from the same form to read the checked text. The form is passed as const,
  // so the 3 of the first send has not been added to it and cannot appear twice.
  EXPECT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, nullptr).checked.extra, "3");

  FakeStockOrderBar shortView;
  StockOrderBarForm shortForm = StockOrderBarOrderForm();
  shortForm.side = "SSHRT";
  shortForm.account = "SELF1";
  shortForm.locatedShown = true;
  shortForm.located = true;
  // A typed A item that competes with the one Located writes. The later checks want A-SELFLOC in
  // its place, not both side by side.
  shortForm.extra = "A-XY";
  ASSERT_EQ(SendStockOrderBar(shortForm, OrderEntryRoles::Of(shortView), shortView, nullptr).end,
            StockOrderBarSendEnd::kSent);
  const std::string extra = shortView.sent.at(0).FormatCustomerExtra("S1");
  EXPECT_NE(extra.find("A-SELFLOC"), std::string::npos) << extra;
  EXPECT_EQ(extra.find("A-XY"), std::string::npos) << extra;
}

TEST(StockOrderBarOrder, QuestionsAndRefusalsStopTheSend) {
  struct Case {
    const char *name;
    void (*change)(FakeStockOrderBar &);
    StockOrderBarSendEnd end;
  };
  // A trader's no ends as kCancelled and a send path's no as kNotSent; the caller can tell them
  // apart by the end value alone.
  const Case cases[] = {
      {"QVR cancelled", [](FakeStockOrderBar &v) { v.qvr = false; }, StockOrderBarSendEnd::kCancelled},
      {"confirmation cancelled", [](FakeStockOrderBar &v) { v.confirm = false; }, StockOrderBarSendEnd::kCancelled},
      {"send path refused", [](FakeStockOrderBar &v) { v.accept = false; }, StockOrderBarSendEnd::kNotSent},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeStockOrderBar view;
    c.change(view);
    EXPECT_EQ(SendStockOrderBar(StockOrderBarOrderForm(), OrderEntryRoles::Of(view), view, nullptr).end, c.end);
  }
  // Without the confirmation setting the order goes out unasked.
  FakeStockOrderBar unasked;
  unasked.settings.confirmOrderTransmit = false;
  ASSERT_EQ(SendStockOrderBar(StockOrderBarOrderForm(), OrderEntryRoles::Of(unasked), unasked, nullptr).end,
            StockOrderBarSendEnd::kSent);
  // Counts the one call instead of comparing the whole list, so other steps of the send may change
  // without failing this test.
  EXPECT_EQ(std::count(unasked.calls.begin(), unasked.calls.end(), "confirm"), 0);
}

TEST(StockOrderBarOrder, LinkedBarSendsTheParentsChild) {
  FakeStockOrderBar view;
  StockOrderBarOrderParent parent;
  StockOrderBarForm form = StockOrderBarOrderForm();
  // Fits the parent's room of 300, where the form's own 500 would not. The form's parentRoom stays
  // empty, so the room in this test comes from the parent object.
  form.quantityText = "200";
  form.entryLabel = "MaxShow";
  form.entryValue = "100";
  form.noRouteAway = true;
  view.answer = plat::kIdOk;
  ASSERT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, &parent).end, StockOrderBarSendEnd::kSent);
  ASSERT_EQ(parent.children.size(), 1u);
  // Refers into the vector, so it must not be read after the clear further down.
  const SlaveOrderParams &child = parent.children[0];
  EXPECT_EQ(child.quantity, 200);
  // A child keeps the price as typed, 10.5, while the plain send's request shows 10.50.
  EXPECT_EQ(child.priceText, "10.5");
  EXPECT_EQ(child.route, "NYSE");
  // Max show and No Route Away reach the parent as fields of their own, not as items of a
  // customer-extra text.
  EXPECT_EQ(child.maxShow, "100");
  EXPECT_TRUE(child.noRouteAway);
  EXPECT_EQ(view.asked, (std::vector<std::string>{"Send Manual Child Order?"}));
  EXPECT_TRUE(view.sent.empty());

  // A max show that shows the whole child is dropped; a price outside the
  // parent's asks first, and No stops.
  parent.children.clear();
  form.entryValue = "200";
  ASSERT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, &parent).end, StockOrderBarSendEnd::kSent);
  // Tests for an absent value: 200 shown of a child of 200 leaves nothing hidden.
  EXPECT_FALSE(parent.children.at(0).maxShow);
  parent.outside = true;
  view.answer = plat::kIdNo;
  // Emptied so that the count below covers this send alone. One question means the No ended it
  // before the question about sending the child came up.
  view.asked.clear();
  EXPECT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, &parent).end, StockOrderBarSendEnd::kCancelled);
  EXPECT_EQ(view.asked.size(), 1u);
  // Above the parent's room: refused before any question.
  parent.room = 100;
  EXPECT_EQ(SendStockOrderBar(form, OrderEntryRoles::Of(view), view, &parent).refusal->text,
            "Quantity exceeds remaining open quantity on Master.");
}

} // namespace
} // namespace qel

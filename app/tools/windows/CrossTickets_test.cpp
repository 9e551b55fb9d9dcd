/*
 * Drives both cross tickets through fake window controls and checks what reaches the station. The
 * fixture opens a ticket by its kind, types an entry as a trader would, queues the answer to the
 * coming question and presses "Cross". The fake views supply routes, quotes, settings and cross
 * ids, and record the elements, legs, notices and requests that come out, so the expectations read
 * those records and the last box shown. A press runs its whole send, questions included, before
 * the click returns, so answers and fake settings must be in place first. The records add up
 * within a test unless it clears them.
 */
#include "app/tools/windows/CrossTickets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/tools/testing/FakeCrossTicketViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Texts = std::vector<std::string>;

// One order over its own record, as the blotter hands it to a ticket.
struct CrossTestOrder {
  // The sequence is the quantity, so an order's reference can be foretold: branch "OB" and
  // quantity 300 give "R-OB-300" in the leg's items. The branch differs from the station's "AB",
  // which shows whose branch a leg carries.
  CrossTestOrder(const char *side, const char *account, int32_t quantity, const char *symbol = "IBM")
      : order(&record, nullptr) {
    order.SetSide(side);
    order.SetAccount(account);
    order.SetQuantity(quantity);
    order.SetSymbol(symbol);
    order.SetBranch("OB");
    order.SetSequence(quantity);
    order.SetPriceText("10.25");
    order.SetRoute("MRDX");
  }
  // Declared before the order, which is built on its address: the record must exist first and go
  // last.
  OrderData record;
  DotOrderImpl order;
};

// Gives each test fresh fakes, an empty register of open tickets and both kinds registered, so no
// ticket or drawn id passes from one test to the next.
class CrossTicketTest : public ::testing::Test {
protected:
  CrossTicketTest() {
    // The loop is set both for the platform and for the fake services, before a ticket can open.
    // The two offers to the context below are just as necessary: both kinds look up their view and
    // their register there.
    plat::SetLoop(&loop);
    fakes.services.SetLoop(&loop);
    RegisterCrossTicketWindows(kinds);
    context.Offer<CrossTicketView>(&views);
    context.Offer<CrossTicketWindows>(&windows);
    // Ids are drawn from the front: the first send takes CAAA, the next CAAB. What is left in the
    // list shows whether a refused press used one up.
    views.crosses.ids = {"CAAA", "CAAB", "CAAC"};
    // Pairs of route name and destination, out of order on purpose so that sorting shows. The
    // venue is matched on the end of the destination: "NY-CBSX" counts as CBSX, while "NYSE"
    // matches no cross venue.
    views.stockRoutes = {{"Ping-CBSX", "P-CBSX"}, {"ZCBSX", "NY-CBSX"}, {"MRDX", "X-MRDX"},
                         {"NYSE", "NYSE"},        {"MLMEX", "X-MLMEX"}, {"", "CBSX"}};
    // Two routes end with ISP, so the tests can see that the last of them is preselected and that
    // a change between them stays within one venue. "CBOE" is there to be left out.
    views.optionRoutes = {{"ISP1", "A-ISP"}, {"ISP2", "B-ISP"}, {"AUTOM", "X-AUTOM"}, {"CBOE", "CBOE"}};
    views.quotes["IBM"] = {.stock = true, .bid = 10, .ask = 10.5, .midpoint = 10.25, .last = 10.2};
    // Quotes are keyed by the underscore form of an option symbol, while the symbol button answers
    // with spaces. A quote entered under the spaced form would not match the requests these tests
    // expect.
    views.quotes["XYZ_CALL_19JAN18_50"] = {.last = 1.5, .expiryDay = 19};
    views.settings.defaultCustomer = "DC";
  }
  // Takes the loop away from the platform before the member it points to is destroyed.
  ~CrossTicketTest() override { plat::SetLoop(nullptr); }

  // An empty request opens the ticket or brings the open one to the front; a CrossTicketOrders
  // request pre-fills it. The surface is found by the dialog's number, so the same call serves a
  // ticket that was already open.
  plat::FakeSurface &OpenStock(const std::variant<std::string, CrossTicketOrders> &request = {}) {
    EXPECT_TRUE(kinds.Open(kStockCrossOrderKind, context, request).opened);
    return *fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd);
  }
  plat::FakeSurface &OpenOption(const std::variant<std::string, CrossTicketOrders> &request = {}) {
    EXPECT_TRUE(kinds.Open(kOptionCrossOrderKind, context, request).opened);
    return *fakes.dialogs.OpenSurface(COptionCrossDlg::kIdd);
  }
  // Picks the first item whose whole text matches. A missing item is recorded as a failure but
  // does not end the test, so later failures may only follow from this one.
  static void ChooseText(plat::FakeSurface &s, int id, const std::string &text) {
    for (int i = 0; i < s.GetCount(id); ++i)
      if (s.GetItemText(id, i) == text)
        return s.Choose(id, i);
    ADD_FAILURE() << "no item " << text;
  }
  static Texts Items(const plat::FakeSurface &s, int id) {
    Texts items;
    for (int i = 0; i < s.GetCount(id); ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }
  // Gives an empty string both for no selection and for a chosen item with empty text. The
  // settlement list has such an item, so there an empty answer does not tell the two apart.
  static std::string Chosen(const plat::FakeSurface &s, int id) {
    const int at = s.GetCurSel(id);
    return at < 0 ? std::string() : s.GetItemText(id, at);
  }
  // A stock entry that passes the checks.
  void EnterStock(plat::FakeSurface &s, const char *route = "MRDX") {
    // The two customers entered below differ, so the credit check, which is skipped for one
    // account on both sides, has to run, and the legs can be told apart afterwards.
    s.Click(CStockCrossDlg::kSideCross);
    s.Type(CStockCrossDlg::kQuantity, "300");
    s.Type(CStockCrossDlg::kSymbol, "IBM");
    s.LeaveFocus(CStockCrossDlg::kSymbol);
    ChooseText(s, CStockCrossDlg::kRoute, route);
    s.Type(CStockCrossDlg::kPrice, "10.25");
    s.Type(CStockCrossDlg::kBuyCustomer, "B1");
    s.Type(CStockCrossDlg::kSellCustomer, "S1");
  }
  void EnterOption(plat::FakeSurface &s, const char *route = "ISP1") {
    // Stands in for the symbol entry that the button opens, so it must be set before the click.
    // Without it the click would count as a cancelled entry and leave the ticket with no symbol.
    views.optionSymbolAnswer = "XYZ CALL 19JAN18 50";
    s.Click(COptionCrossDlg::kSymbolButton);
    s.Type(COptionCrossDlg::kQuantity, "10");
    s.Type(COptionCrossDlg::kPrice, "1.5");
    s.Type(COptionCrossDlg::kBuyCustomer, "B1");
    s.Type(COptionCrossDlg::kSellCustomer, "S1");
    s.Click(COptionCrossDlg::kBuyOpen);
    s.Click(COptionCrossDlg::kSellClose);
    ChooseText(s, COptionCrossDlg::kRoute, route);
  }
  Texts Elements() const {
    // Destination and element are joined by one space, so a single comparison checks where an
    // element went as well as its text.
    Texts texts;
    for (const auto &sent : views.crosses.elements)
      texts.push_back(sent.destination + " " + sent.element);
    return texts;
  }
  Texts LegSides() const {
    // Sides in the order in which the legs were recorded; a leg that failed is not among them.
    Texts sides;
    for (const auto &leg : views.legs)
      sides.push_back(leg.request.GetSideText());
    return sides;
  }

  // The order of these members matters. The loop is built on the environment's clock and the
  // context on the fake services. The windows come after the views and so are destroyed before
  // them: closing a ticket that a test left open still finds its views alive.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeCrossTicketViews views;
  CrossTicketWindows windows;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

using S = CStockCrossDlg;
using O = COptionCrossDlg;

TEST_F(CrossTicketTest, TheStockTicketOffersTheCrossVenuesAndKeepsTheOrderBarOffWhileOpen) {
  plat::FakeSurface &s = OpenStock();
  EXPECT_EQ(s.GetTitle(), "Stock Cross Order");
  // Sorted; ping routes, empty names and other venues are left out.
  EXPECT_EQ(Items(s, S::kRoute), (Texts{"MLMEX", "MRDX", "ZCBSX"}));
  // CBSX is the preselected venue, and "ZCBSX" is its one route left in the list. The choice goes
  // by venue, even though this name sorts last.
  EXPECT_EQ(Chosen(s, S::kRoute), "ZCBSX");
  EXPECT_EQ(Items(s, S::kCrossType), (Texts{"Qualified Contingent Order"}));
  EXPECT_EQ(Chosen(s, S::kCrossType), "");
  EXPECT_EQ(Items(s, S::kSettlement), (Texts{"", "CASH", "NEXT DAY", "T PLUS 2"}));
  EXPECT_EQ(s.GetText(S::kBuyCustomer), "DC");
  EXPECT_EQ(s.GetCheck(S::kKeep), plat::kBstChecked);
  EXPECT_FALSE(s.control(S::kBuyBranch).visible);
  EXPECT_FALSE(s.control(S::kBuyGiveUp).visible);
  EXPECT_FALSE(views.orderBarEnabled);
  ASSERT_NE(windows.Stock(), nullptr);

  // The MLMEX venue forces the plain side, preselects its type.
  ChooseText(s, S::kRoute, "MLMEX");
  // The new route replaces the list of cross types as well as the choice: "Inside NBBO" was not
  // offered on the CBSX route above.
  EXPECT_EQ(Chosen(s, S::kCrossType), "Inside NBBO");
  EXPECT_EQ(s.GetCheck(S::kSideCross), plat::kBstChecked);
  EXPECT_FALSE(s.control(S::kSideShort).enabled);
  EXPECT_EQ(windows.Stock()->SellInstruction(), "SL CROSS");
  // "VWAP Exception" prices at market.
  ChooseText(s, S::kCrossType, "VWAP Exception");
  EXPECT_EQ(s.GetText(S::kPrice), "MKT");
  s.CloseBox();
  EXPECT_TRUE(views.orderBarEnabled);
  EXPECT_EQ(windows.Stock(), nullptr);
}

// "CBSXGiveup" is read and written back each time a CBSX route is chosen,
// and only then; the give-up fields follow it on CBSX routes alone.
TEST_F(CrossTicketTest, TheGiveUpFieldsFollowTheSettingOnCbsxRoutesWhichWriteItBack) {
  views.settings.cbsxGiveUp = 1;
  plat::FakeSurface &s = OpenStock(); // a CBSX route is chosen at start
  // One write although nothing was chosen by hand: set-up itself selects a CBSX route and runs the
  // same route change.
  EXPECT_EQ(views.cbsxGiveUpWrites, 1);
  EXPECT_TRUE(s.control(S::kBuyGiveUp).visible);
  EXPECT_TRUE(s.control(S::kSellGiveUpLabel).visible);
  s.Type(S::kBuyGiveUp, "GU1");
  ChooseText(s, S::kRoute, "MRDX");
  EXPECT_EQ(views.cbsxGiveUpWrites, 1);
  EXPECT_FALSE(s.control(S::kBuyGiveUp).visible);
  // Hiding the field also empties it, so a give-up typed for one route does not stay behind unseen
  // on another.
  EXPECT_EQ(s.GetText(S::kBuyGiveUp), "");
  // Changed while a route of another venue is chosen, so the ticket takes it up only at the next
  // choice of a CBSX route.
  views.settings.cbsxGiveUp = 0;
  ChooseText(s, S::kRoute, "ZCBSX");
  EXPECT_EQ(views.cbsxGiveUpWrites, 2);
  EXPECT_FALSE(s.control(S::kBuyGiveUp).visible);
}

// The settlement box shows its whole text in a tip when the text does not
// fit its width, and none when it does.
TEST_F(CrossTicketTest, TheSettlementBoxTipsATextWiderThanItself) {
  plat::FakeSurface &s = OpenStock();
  ChooseText(s, S::kSettlement, "NEXT DAY");
  EXPECT_FALSE(s.MouseMove(S::kSettlement, 5, 5));
  EXPECT_EQ(s.control(S::kSettlement).tip, "");
  const std::string wide = "T PLUS 2 IN A FONT FAR WIDER THAN THE BOX";
  // Put in directly because no list item is this wide; the tip follows the text shown, whether or
  // not it is in the list.
  s.SetText(S::kSettlement, wide);
  EXPECT_FALSE(s.MouseMove(S::kSettlement, 5, 5)) << "the box's own handling goes on";
  EXPECT_EQ(s.control(S::kSettlement).tip, wide);
}

TEST_F(CrossTicketTest, AStockCrossSendsTheElementThenBothLegsAndStaysOpenWithKeep) {
  plat::FakeSurface &s = OpenStock();
  EnterStock(s);
  // Queued before the press because the question opens and is answered inside the click.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(S::kSend);
  // "Grp" holds the drawn cross id, and the same id is expected as the ping id of the buy leg
  // below. The branches are the station's, since the branch fields are hidden.
  ASSERT_EQ(Elements(), (Texts{"X-MRDX <Cross MTy=\"N\" Qty=\"300\" Prc=\"10.25\" BrnBuy=\"AB\" BrnSl=\"AB\" "
                               "CusBuy=\"B1\" CusSl=\"S1\" Trd=\"TR1\" Sta=\"ST1\" Grp=\"CAAA\" Tif=\"DAY\" Cnt=\"2\" "
                               "Sym=\"IBM\"/>x"}));
  EXPECT_EQ(fakes.prompt.last().text, "Cross 300 of IBM @ 10.25\nCross ID CAAA\n\nDo you wish to continue?");
  ASSERT_EQ(LegSides(), (Texts{"BUY CROSS", "SL CROSS"}));
  const NewOrderRequest &buy = views.legs[0].request;
  const NewOrderRequest &sell = views.legs[1].request;
  EXPECT_EQ(buy.GetCustomer(), "B1");
  EXPECT_EQ(sell.GetCustomer(), "S1");
  EXPECT_EQ(buy.GetPingID(), "CAAA");
  EXPECT_EQ(buy.GetOtherItems(), "CB-N");
  EXPECT_EQ(sell.GetOtherItems(), "CB-N");
  EXPECT_EQ(views.legs[0].leg.destination, "X-MRDX");
  // Each leg's QVR answers travel with that leg.
  EXPECT_EQ(views.legs[0].leg.infoSource, "SRC1");
  EXPECT_EQ(views.legs[1].leg.infoSource, "SRC2");
  EXPECT_NE(windows.Stock(), nullptr) << "Keep leaves the ticket open";

  // The same cross again takes the next id; without Keep the ticket closes.
  s.SetCheck(S::kKeep, plat::kBstUnchecked);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(S::kSend);
  // Looks at the last element because the first cross is still in the record.
  EXPECT_NE(views.crosses.elements.back().element.find("Grp=\"CAAB\""), std::string::npos);
  EXPECT_EQ(windows.Stock(), nullptr);
  EXPECT_TRUE(views.orderBarEnabled);
}

TEST_F(CrossTicketTest, AStockEntryIsRefusedAtItsFirstFaultWithNothingSent) {
  plat::FakeSurface &s = OpenStock();
  struct Step {
    std::function<void()> act;
    const char *text;
    int focus;
  };
  // The steps build on each other: each one mends just the fault reported before it, and the press
  // then meets the next. Their order is therefore the order of the checks, and a new check needs
  // its step at the matching place. A focus of 0 means that the focus is not looked at.
  const Step steps[] = {
      {[] {}, "Missing Instruction.", 0},
      {[&] { s.Click(S::kSideCross); }, "Invalid Quantity.", S::kQuantity},
      {[&] { s.Type(S::kQuantity, "300"); }, "Missing Symbol.", S::kSymbol},
      {[&] { s.Type(S::kSymbol, "IBM"); }, "Missing Price.", S::kPrice},
      {[&] { s.Type(S::kPrice, "0"); }, "Error in Price Field.", S::kPrice},
      {[&] {
         // A price word passes the plain price check, so the refusal here comes from the cross
         // type, which wants a number.
         s.Type(S::kPrice, "MKT");
         ChooseText(s, S::kCrossType, "Qualified Contingent Order");
       },
       "Cross type requires numeric price.", S::kPrice},
      {[&] { s.Type(S::kPrice, "10.25"); }, "Missing Buy Customer", S::kBuyCustomer},
      {[&] { s.Type(S::kBuyCustomer, "B1"); }, "Missing Sell Customer", S::kSellCustomer},
      {[&] { s.Type(S::kSellCustomer, "B 1"); },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       S::kSellCustomer},
  };
  // Set-up fills in the default customer "DC"; left there, it would keep the two missing-customer
  // refusals from ever showing.
  s.Type(S::kBuyCustomer, "");
  s.Type(S::kSellCustomer, "");
  for (const Step &step : steps) {
    SCOPED_TRACE(step.text);
    step.act();
    s.Click(S::kSend);
    EXPECT_EQ(fakes.prompt.last().text, step.text);
    if (step.focus != 0)
      EXPECT_EQ(s.GetFocus(), step.focus);
  }
  EXPECT_TRUE(views.crosses.elements.empty());
  EXPECT_EQ(views.crosses.ids.size(), 3u) << "no id drawn before the checks pass";
}

TEST_F(CrossTicketTest, TheNbboAndShortSaleChecksRefuseWithANotice) {
  // The limits themselves are inside: with 10 bid and 10.5 asked, 10 and 10.5 are sent and 9.99 is
  // refused. For a restricted short sale the bid is already too low, so 10 is refused and 10.01
  // goes, while short exempt passes at 10. A pause refuses 10.2 although it lies between bid and
  // ask. Refusals for want of a quote give a box but no notice.
  struct Case {
    const char *name;
    int side;
    const char *price;
    CrossQuote quote;
    bool feed;
    const char *refusal; // nullptr: sent
    bool notice;
  } const kCases[] = {
      {"at the bid", S::kSideCross, "10", {.stock = true, .bid = 10, .ask = 10.5}, true, nullptr, false},
      {"at the ask", S::kSideCross, "10.5", {.stock = true, .bid = 10, .ask = 10.5}, true, nullptr, false},
      {"below the bid",
       S::kSideCross,
       "9.99",
       {.stock = true, .bid = 10, .ask = 10.5},
       true,
       "Price is outside of NBBO. Order not sent.",
       true},
      {"feed down",
       S::kSideCross,
       "10",
       {.stock = true, .bid = 10, .ask = 10.5},
       false,
       "No quote available for selected Security.",
       false},
      {"no ask",
       S::kSideCross,
       "10",
       {.stock = true, .bid = 10},
       true,
       "No quote available for selected Security.",
       false},
      {"short at the bid",
       S::kSideShort,
       "10",
       {.stock = true, .bid = 10, .ask = 10.5, .shortSaleRestricted = true},
       true,
       "Stock is on Short Sale restriction.  Order cancelled since it would at or below the Best Bid.",
       true},
      {"short a tick above",
       S::kSideShort,
       "10.01",
       {.stock = true, .bid = 10, .ask = 10.5, .shortSaleRestricted = true},
       true,
       nullptr,
       false},
      {"short exempt",
       S::kSideShortExempt,
       "10",
       {.stock = true, .bid = 10, .ask = 10.5, .shortSaleRestricted = true},
       true,
       nullptr,
       false},
      {"paused",
       S::kSideShort,
       "10.2",
       {.stock = true, .bid = 10, .ask = 10.5, .paused = true},
       true,
       "Stock is Paused due to ciruit breaker.  Order cancelled.",
       true},
  };
  // "Keep" stays ticked, so a ticket outlives its case and OpenStock brings it back. What the last
  // case left is overwritten by EnterStock, and the case's own side and price go in after that.
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    views.quotes["IBM"] = c.quote;
    views.stockFeed = c.feed;
    views.crosses.elements.clear();
    views.notices.clear();
    // Refilled because a case can use up the id. The notice carries "CAAA", so the id is drawn
    // before these checks refuse.
    views.crosses.ids = {"CAAA"};
    plat::FakeSurface &s = OpenStock();
    EnterStock(s);
    s.Click(c.side);
    s.Type(S::kPrice, c.price);
    fakes.prompt.Clear();
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(S::kSend);
    EXPECT_EQ(views.crosses.elements.size(), c.refusal ? 0u : 1u);
    if (c.refusal)
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    ASSERT_EQ(views.notices.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      EXPECT_EQ(views.notices[0].text, c.refusal);
      EXPECT_EQ(views.notices[0].errorLevel, 4);
      EXPECT_EQ(views.notices[0].groupId, "CAAA");
    }
  }
}

TEST_F(CrossTicketTest, NothingIsSentWithoutAnIdOrTheCreditServer) {
  plat::FakeSurface &s = OpenStock();
  EnterStock(s);
  // The gate stands before the id, so this press leaves all three ids in the list. Neither press
  // gets as far as the question, which is why no answer is queued.
  views.tarv6 = false;
  s.Click(S::kSend);
  EXPECT_EQ(views.tarv6Reports, 1);
  EXPECT_EQ(views.crosses.ids.size(), 3u);
  views.tarv6 = true;
  views.crosses.ids.clear();
  s.Click(S::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "No cross id available");
  EXPECT_TRUE(views.crosses.elements.empty());
  EXPECT_TRUE(views.legs.empty());
}

TEST_F(CrossTicketTest, AFailedSellLegCancelsTheCross) {
  plat::FakeSurface &s = OpenStock();
  EnterStock(s);
  views.failingSides = {"SL CROSS"};
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(S::kSend);
  // The first element is the cross itself, the second its cancel for the same group. The buy leg
  // had already gone out when the sell leg failed, so the group is cancelled too, under station
  // and id: "ST1_CAAA".
  ASSERT_EQ(views.crosses.elements.size(), 2u);
  EXPECT_EQ(views.crosses.elements[1].element, "<Cross MTy=\"X\" Brn=\"AB\" Sta=\"ST1\" Grp=\"CAAA\" /> x");
  EXPECT_EQ(views.crosses.cancelledGroups, (Texts{"ST1_CAAA"}));
  EXPECT_EQ(LegSides(), (Texts{"BUY CROSS"}));
  EXPECT_NE(windows.Stock(), nullptr);
}

TEST_F(CrossTicketTest, ADeclinedQuestionSendsNothingAndASecondPressWhileOneIsOpenIsRefused) {
  plat::FakeSurface &s = OpenStock();
  EnterStock(s);
  fakes.prompt.QueueAnswer(plat::kIdNo);
  s.Click(S::kSend);
  EXPECT_TRUE(views.crosses.elements.empty());
  // A press that reaches the ticket while a question of its send is open.
  views.qvrAnswer = false;
  fakes.prompt.QueueAnswer(plat::kIdYes);
  // Starts as true so that the test also fails if the hook never runs. The hook presses "Cross"
  // from inside the first send, where the ticket must refuse it.
  bool secondSent = true;
  views.qvrHook = [&] { secondSent = windows.Stock()->OnCross(); };
  s.Click(S::kSend);
  EXPECT_FALSE(secondSent);
  EXPECT_TRUE(views.crosses.elements.empty()) << "a declined QVR question sends nothing";
  EXPECT_TRUE(s.control(S::kSend).enabled);
}

TEST_F(CrossTicketTest, APrefilledStockTicketHoldsToTheSmallerOrderAndCarriesItsReferences) {
  CrossTestOrder buy("BUY", "B1", 300);
  CrossTestOrder sell("SL", "S1", 500);
  buy.order.SetCapacity(1);
  views.settings.leaveQuantityEnabled = true;
  // The sell order is handed over first: the ticket sorts the two by side, not by position. The
  // limit is the smaller quantity, 300 of 300 and 500.
  plat::FakeSurface &s = OpenStock(CrossTicketOrders{&sell.order, &buy.order});
  EXPECT_EQ(s.GetText(S::kQuantity), "300");
  EXPECT_EQ(s.GetText(S::kSymbol), "IBM");
  EXPECT_EQ(s.GetText(S::kBuyCustomer), "B1");
  EXPECT_EQ(s.GetText(S::kSellCustomer), "S1");
  EXPECT_EQ(Chosen(s, S::kRoute), "MRDX");
  EXPECT_EQ(s.GetCheck(S::kSideCross), plat::kBstChecked);
  EXPECT_FALSE(s.control(S::kSideCross).enabled);
  EXPECT_FALSE(s.control(S::kBuyCustomer).enabled);
  EXPECT_TRUE(s.control(S::kQuantity).enabled);
  EXPECT_FALSE(s.control(S::kPrice).enabled);
  EXPECT_EQ(windows.Stock()->QuantityLimit(), 300);

  s.Type(S::kQuantity, "400");
  s.Click(S::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Your quantity exceeds the quantity of the Parent Order:  300");
  // The refusal puts the limit back into the field, so the second press below sends 300 with
  // nothing retyped.
  EXPECT_EQ(s.GetText(S::kQuantity), "300");
  EXPECT_TRUE(views.crosses.elements.empty());

  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(S::kSend);
  ASSERT_EQ(views.legs.size(), 2u);
  EXPECT_EQ(views.legs[0].request.GetOtherItems(), "CB-N R-OB-300");
  EXPECT_EQ(views.legs[1].request.GetOtherItems(), "CB-N");
  // The branch fields hidden: the legs carry the station's branch.
  EXPECT_EQ(views.legs[0].request.GetBranch(), "AB");
}

TEST_F(CrossTicketTest, TheOptionTicketCarriesTheVenuesCrossType) {
  plat::FakeSurface &s = OpenOption();
  EXPECT_EQ(s.GetTitle(), "Option Cross Order");
  EXPECT_EQ(Items(s, O::kRoute), (Texts{"AUTOM", "ISP1", "ISP2"}));
  EXPECT_EQ(Chosen(s, O::kRoute), "ISP2");
  EnterOption(s);
  EXPECT_EQ(s.GetText(O::kSymbolLabel), "XYZ CALL 19JAN18 50");
  EXPECT_EQ(Chosen(s, O::kCrossType), "");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(O::kSend);
  ASSERT_EQ(views.crosses.elements.size(), 1u);
  // On an ISP route the cross type may stay empty, and the attribute is then left out altogether.
  // AUTOM below refuses the same empty choice.
  EXPECT_EQ(views.crosses.elements[0].element.find("XTy"), std::string::npos);

  ChooseText(s, O::kCrossType, "Price Improvement Mechanism");
  // Another ISP route keeps the choice; an AUTOM route empties it.
  ChooseText(s, O::kRoute, "ISP2");
  EXPECT_EQ(Chosen(s, O::kCrossType), "Price Improvement Mechanism");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(O::kSend);
  EXPECT_NE(views.crosses.elements.back().element.find("Sym=\"XYZ_CALL_19JAN18_50\" XTy=\"4\"/>x"), std::string::npos);
  ChooseText(s, O::kRoute, "AUTOM");
  EXPECT_EQ(Chosen(s, O::kCrossType), "");
  s.Click(O::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Cross type required");
  ChooseText(s, O::kCrossType, "Solicitation");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(O::kSend);
  EXPECT_NE(views.crosses.elements.back().element.find("XTy=\"2\""), std::string::npos);
  EXPECT_EQ(views.qvrQuestions, 0) << "the option ticket asks no QVR question";
  // Three crosses went out and each added the underlying once; the press refused for its missing
  // cross type added nothing.
  EXPECT_EQ(views.history, (Texts{"XYZ", "XYZ", "XYZ"}));
}

// The symbol button registers its symbol a second time under "Cross", in
// the symbol's quote form (the same security); a new symbol moves both
// registrations and closing the ticket leaves no listener behind.
TEST_F(CrossTicketTest, TheSymbolButtonRegistersItsSymbolUnderCross) {
  views.quotes["XYZ_PUT_19JAN18_45"] = {.last = 2};
  plat::FakeSurface &s = OpenOption();
  views.optionSymbolAnswer = "XYZ CALL 19JAN18 50";
  s.Click(O::kSymbolButton);
  // One press makes two requests for the same security, under the ticket's title and under
  // "Cross". The single listener counted below shows that the ticket is not entered twice.
  EXPECT_EQ(views.requests, (Texts{"XYZ_CALL_19JAN18_50 Option Cross Order", "XYZ_CALL_19JAN18_50 Cross"}));
  Security *call = views.securities.Find("XYZ_CALL_19JAN18_50", 0);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->Listeners().size(), 1u);

  views.requests.clear();
  views.optionSymbolAnswer = "XYZ PUT 19JAN18 45";
  s.Click(O::kSymbolButton);
  EXPECT_EQ(views.requests, (Texts{"XYZ_PUT_19JAN18_45 Option Cross Order", "XYZ_PUT_19JAN18_45 Cross"}));
  Security *put = views.securities.Find("XYZ_PUT_19JAN18_45", 0);
  ASSERT_NE(put, nullptr);
  // Both registrations must leave the old symbol; if one stayed, the ticket would still be listed
  // here.
  EXPECT_TRUE(call->Listeners().empty());
  EXPECT_EQ(put->Listeners().size(), 1u);

  // A cancelled entry changes nothing.
  views.requests.clear();
  views.optionSymbolAnswer.reset();
  s.Click(O::kSymbolButton);
  EXPECT_TRUE(views.requests.empty());
  EXPECT_EQ(put->Listeners().size(), 1u);

  s.CloseBox();
  EXPECT_TRUE(put->Listeners().empty());
}

TEST_F(CrossTicketTest, OptionLegsCarryOpenCloseOriginatorAndCustomerKind) {
  // The customer records decide the flags of the legs: 'P' with a firm makes the buy leg a firm
  // order, 'A' makes the sell leg a customer order.
  views.customers["B1"] = {.rule80a = 'P', .firm = "BF"};
  views.customers["S1"] = {.rule80a = 'A'};
  // Contradicts the Open button that EnterOption ticks for the buy side, so the expected 'C' can
  // only come from here.
  views.openClose["B1"] = 'C';
  plat::FakeSurface &s = OpenOption();
  EnterOption(s);
  // One side without open or close is refused.
  s.SetCheck(O::kSellClose, plat::kBstUnchecked);
  s.Click(O::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "You MUST specify either OPEN or CLOSE for the Sell Order");
  s.Click(O::kSellClose);
  s.Click(O::kSellOriginator);
  EXPECT_EQ(s.GetCheck(O::kBuyOriginator), plat::kBstUnchecked);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(O::kSend);
  ASSERT_EQ(views.legs.size(), 2u);
  const NewOrderRequest &buy = views.legs[0].request;
  const NewOrderRequest &sell = views.legs[1].request;
  EXPECT_EQ(buy.GetSideText(), "BUY CROSS");
  EXPECT_EQ(buy.GetOpenClose(), 'C') << "the positions decide over the Open button";
  EXPECT_EQ(sell.GetOpenClose(), 'C');
  EXPECT_TRUE(buy.HasFlag(kReqFirm));
  EXPECT_FALSE(sell.HasFlag(kReqFirm));
  EXPECT_TRUE(sell.HasFlag(kReqCustomer));
  EXPECT_EQ(buy.GetOtherItems(), "OD-19 SC-2A");
  EXPECT_EQ(sell.GetOtherItems(), "OD-19 SC-1A");
  // The leg names the underlying alone and gives the expiry day in a field of its own, whereas the
  // element carries the whole option symbol.
  EXPECT_EQ(buy.GetSymbol(), "XYZ");
  EXPECT_EQ(buy.GetMaturityDay(), 19);
}

TEST_F(CrossTicketTest, ATraderWithoutOptionsFindsCrossDisabledAndRefused) {
  views.mayTradeOptions = false;
  plat::FakeSurface &s = OpenOption();
  EXPECT_FALSE(s.control(O::kSend).enabled);
  EnterOption(s);
  // Called directly because the button is disabled: the ticket has to refuse by itself. Afterwards
  // the button must go back to its earlier state and not simply be enabled.
  EXPECT_FALSE(windows.Option()->OnCross());
  EXPECT_EQ(fakes.prompt.last().text, "You are not permissioned to trade options.");
  EXPECT_FALSE(s.control(O::kSend).enabled) << "a refused press leaves the button as it was";
  EXPECT_TRUE(views.crosses.elements.empty());
}

TEST_F(CrossTicketTest, APrefilledOptionTicketRefusesMoreThanTheSmallerOrder) {
  CrossTestOrder buy("BUY", "B1", 10, "XYZ CALL 19JAN18 50");
  CrossTestOrder sell("SL", "S1", 25, "XYZ CALL 19JAN18 50");
  buy.order.SetOpenClose('O');
  sell.order.SetOpenClose('O');
  // Set against the orders' 'O' to show that a pre-fill goes by the orders and not by this
  // setting.
  views.settings.optionOpenClose = "Close";
  views.settings.leaveQuantityEnabled = true;
  plat::FakeSurface &s = OpenOption(CrossTicketOrders{&buy.order, &sell.order});
  EXPECT_EQ(s.GetText(O::kQuantity), "10");
  EXPECT_EQ(s.GetCheck(O::kBuyOpen), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(O::kBuyClose), plat::kBstUnchecked);
  EXPECT_EQ(s.GetCheck(O::kSellOpen), plat::kBstChecked);
  EXPECT_FALSE(s.control(O::kBuyOpen).enabled);
  s.Type(O::kQuantity, "11");
  // The orders' route "MRDX" is not among the option routes, so a route is chosen by hand.
  ChooseText(s, O::kRoute, "ISP1");
  s.Click(O::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Your quantity exceeds the quantity of the Parent Order:  10");
  EXPECT_EQ(s.GetText(O::kQuantity), "10");
  EXPECT_TRUE(views.crosses.elements.empty());
}

} // namespace
} // namespace qel

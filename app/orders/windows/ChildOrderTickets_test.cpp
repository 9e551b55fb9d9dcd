// The child tickets over a recording station: the single ticket's balance,
// checks, price spin, route rules and the child it hands to the parent; the
// multi ticket's planning per rounding mode, its refusals, the missing
// prices and the children it sends.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/windows/SlaveSendMultiOrder.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The trader's answers to the missing-prices alert and the limit entry.
class ChildOrderTicketsTestDialogs final : public OrderEntryDialogs {
public:
  DialogResult RunPriceFilter(const std::string &, bool) override { return {}; }
  void RunOtcbbRestricted(const std::string &) override {}
  UserInputResult RunUserInput(const std::string &, const std::string &) override { return {}; }
  MissingPricesResult RunMissingRTPricesAlert(const std::string &message, const std::string &title, const std::string &,
                                              const std::string &, const std::string &) override {
    // The recorded text is title, bar, message. The captions of the choices are left out, so these
    // tests don't pin them.
    alerts.push_back(title + "|" + message);
    MissingPricesResult result;
    // The result says that the alert was answered, and the choice says how; even giving up the
    // send comes back with kIdOk.
    result.result = plat::kIdOk;
    result.choice = missingChoice;
    return result;
  }
  LimitEntryResult RunLimitEntry(const std::string &label) override {
    prompts.push_back(label);
    LimitEntryResult result;
    result.result = plat::kIdOk;
    // Each question gets the same answer, so prompts, not the answers, tells how often and for
    // what a price was asked.
    result.priceText = limitAnswer;
    return result;
  }
  RoutingCodeResult RunRoutingCode() override { return {}; }
  BoothMessageResult RunBoothMessage() override {
    BoothMessageResult result;
    result.result = plat::kIdOk;
    // This text turns up as the child's boothMessage in the street test, which shows that it came
    // through this dialog.
    result.message = "CALL ME";
    return result;
  }
  PandLAdjustResult RunPandLAdjust(const std::string &, const std::string &, const std::string &) override {
    return {};
  }

  // In the tests 1 prompts for each price and 3 cancels the send.
  int missingChoice = 1;
  std::string limitAnswer = "12.5";
  std::vector<std::string> alerts;
  std::vector<std::string> prompts;
};

// One recorded send. The parameters are a copy taken during the call, so later changes to the
// caller's object don't show here.
struct ChildOrderTicketsTestSend {
  std::string key;
  SlaveOrderParams params;
};

// Plays all four roles of the station at once. Parents, quotes and destinations come from maps a
// test may change between steps, and sends, booth questions and quote subscriptions are recorded
// in order.
class ChildOrderTicketsTestView final : public ChildOrderTicketView {
public:
  std::optional<ChildParentFacts> FindParent(const std::string &key) override {
    const auto found = parents.find(key);
    // A key that was never added behaves like a parent that has gone, which is how the tests make
    // one.
    if (found == parents.end())
      return std::nullopt;
    return found->second;
  }
  bool IsPriceOutsideParent(const std::string &, const std::string &, const std::string &) override { return outside; }
  int32_t SendChild(const std::string &key, SlaveOrderParams &params) override {
    // Recorded before the outcome is decided: with sendWorks false the attempt is listed and 0
    // tells the ticket that no child came back.
    sent.push_back({key, params});
    return sendWorks ? params.quantity : 0;
  }
  std::optional<ChildQuote> QuoteOf(const std::string &symbol, bool, bool) override {
    const auto found = quotes.find(symbol);
    if (found == quotes.end())
      return std::nullopt;
    return found->second;
  }
  bool QuotesConnected() override { return true; }
  void FollowQuotes(const std::string &symbol, bool, plat::WindowId, bool follow) override {
    // A plus marks the start of following and a minus the end, so {"+IBM", "-IBM"} means one
    // balanced pair.
    followed.push_back((follow ? "+" : "-") + symbol);
  }
  std::optional<ChildQuoteLine> QuoteLine(const std::string &, bool) override {
    return ChildQuoteLine{.text = quoteLine, .netChange = 0.5, .tickDirection = 1};
  }
  double PriceStep(const std::string &, bool, double) override { return 0.05; }
  ChildTicketSettings TicketSettings() override { return settings; }
  std::vector<std::string> RouteNames(bool) override {
    // The tickets leave out "Ping-X" and "XMASTER", so the positions tests pass to Choose count
    // the remaining list: 0 DEFAULT, 1 EDGX, 2 NYSE, 3 TELV. Adding or moving a name here shifts
    // those positions.
    return {"DEFAULT", "EDGX", "NYSE", "Ping-X", "XMASTER", "TELV"};
  }
  std::string ResolveChildDestination(const std::string &route, const std::string &symbol, bool) override {
    // A destination set for the symbol wins over the route, so a test can make one parent of a
    // batch resolve differently: with "T" mapped to EDGX, choosing NYSE still yields EDGX for that
    // parent. Otherwise only DEFAULT and TELV are translated and other routes resolve to their own
    // name.
    if (const auto found = destinationBySymbol.find(symbol); found != destinationBySymbol.end())
      return found->second;
    if (route == "DEFAULT")
      return defaultDestination;
    if (route == "TELV")
      return "TELVORA";
    return route;
  }
  bool IsPingCapableRoute(const std::string &destination) override { return destination == "EDGX"; }
  std::string DefaultMaxShow(bool option) override { return option ? "10" : "500"; }
  std::string LivePrice(const std::string &price, const std::string &, const std::string &) override {
    // "BAD" stands for a price the trader path refuses, since an empty answer means refused.
    // Everything else comes back unchanged.
    return price == "BAD" ? std::string() : price;
  }
  ChildBoothAnswer AskBoothRouting(const std::string &symbol) override {
    // The list of symbols also serves as proof that the question was not asked when it stays
    // empty.
    boothAsked.push_back(symbol);
    return booth;
  }
  std::optional<std::pair<std::string, std::string>> AskPegDiscretion() override { return peg; }
  OrderEntryDialogs *Dialogs() override { return &dialogs; }

  std::map<std::string, ChildParentFacts> parents;
  std::map<std::string, ChildQuote> quotes;
  // The default for confirmTransmit is true; it is switched off here so that tests don't have to
  // answer a confirmation on each send. The other settings keep their defaults.
  ChildTicketSettings settings{.confirmTransmit = false};
  std::string defaultDestination = "EDGX";
  std::map<std::string, std::string> destinationBySymbol;
  bool outside = false;
  bool sendWorks = true;
  ChildBoothAnswer booth{};
  std::vector<std::string> boothAsked;
  std::optional<std::pair<std::string, std::string>> peg;
  ChildOrderTicketsTestDialogs dialogs;
  std::vector<ChildOrderTicketsTestSend> sent;
  std::vector<std::string> followed;
  std::string quoteLine = "IBM 10.00 10.05";
};

// Makes a stock parent at a limit of 10.00 for the day. The key joins name, symbol and side, as in
// "P1|IBM|BUY", so parents that differ in one of them don't overwrite each other in the view.
ChildParentFacts ChildOrderTicketsParent(const std::string &name, const std::string &symbol, const std::string &side,
                                         int32_t balance) {
  return {.key = name + "|" + symbol + "|" + side,
          .name = name,
          .symbol = symbol,
          .side = side,
          .priceText = "10.00",
          .timeInForce = "DAY",
          .account = "ACC1",
          .balance = balance,
          .hasOrder = true};
}

// Keeps the station parts that both tickets share. The single ticket is held as a member because
// it stays open while the test works on it; the multi ticket lives only inside RunMulti.
class ChildOrderTicketsTest : public ::testing::Test {
protected:
  ChildOrderTicketsTest() { fakes.services.SetLoop(&loop); }
  void AddParent(const ChildParentFacts &parent) { view.parents[parent.key] = parent; }
  // Opens the single ticket over the parent; its surface.
  plat::FakeSurface &OpenSingle(const ChildParentFacts &parent, bool street = false) {
    AddParent(parent);
    // Assigning destroys the ticket of an earlier call once the new one has been built, so a test
    // that opens several cancels each before the next.
    single =
        std::make_unique<CSlaveSendSingleOrder>(fakes.services, ChildOrderTicketRoles::Of(view), parent.key, street);
    single->Create(0);
    return *fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd);
  }
  bool SingleOpen() const { return fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd) != nullptr; }
  // Runs the multi ticket modally over the keys with the script.
  int RunMulti(const std::vector<std::string> &keys, std::function<void(plat::FakeSurface &)> script,
               bool street = false) {
    // The script must be queued first, because DoModal doesn't return until the ticket has closed.
    // Capturing by reference is fine for the same reason: the script runs while RunMulti's
    // parameters still exist.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s); });
    CSlaveSendMultiOrder ticket(fakes.services, ChildOrderTicketRoles::Of(view), keys, street, false);
    // The return value is the ticket's closing code, such as kIdCancel when the script cancels.
    // The ticket is gone by then, so results are read from the view.
    return ticket.DoModal(0);
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ChildOrderTicketsTestView view;
  // Declared last and therefore destroyed first, while the view and the services that the ticket
  // refers to still exist.
  std::unique_ptr<CSlaveSendSingleOrder> single;
};

using S = CSlaveSendSingleOrder;
using M = CSlaveSendMultiOrder;

TEST_F(ChildOrderTicketsTest, SingleTicketOpensOnTheParentWithItsRoutesAndButtons) {
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "BUY", 700));
  EXPECT_EQ(s.GetTitle(), "P1 - Child Order");
  EXPECT_EQ(s.GetText(S::kPrice), "10.00");
  // No ping or parent routes; the default is chosen.
  std::vector<std::string> routes;
  // Reads the list as the trader sees it, in order, so both the filtering and the positions used
  // by other tests are pinned.
  for (int i = 0; i < s.GetCount(S::kRoute); ++i)
    routes.push_back(s.GetItemText(S::kRoute, i));
  EXPECT_EQ(routes, (std::vector<std::string>{"DEFAULT", "EDGX", "NYSE", "TELV"}));
  EXPECT_EQ(s.GetText(S::kRoute), "DEFAULT");
  // The custom buttons take their captions from the setting "500|1000|2500|", in order.
  EXPECT_EQ(s.GetText(S::kCustom1), "500");
  EXPECT_EQ(s.GetText(S::kCustom3), "2500");
  EXPECT_EQ(s.GetText(S::kTif), "DAY");
  // An electronic, ping-capable default offers Hidden and the default max show.
  EXPECT_TRUE(s.IsEnabled(S::kHidden));
  EXPECT_EQ(s.GetText(S::kMaxShow), "500");
  EXPECT_FALSE(s.IsVisible(S::kContra));
  EXPECT_FALSE(s.IsVisible(S::kExecutedInternally));
}

TEST_F(ChildOrderTicketsTest, SingleTicketQuantitiesStayWithinTheBalance) {
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "BUY", 700));
  s.Click(S::kUseBalance);
  EXPECT_EQ(s.GetText(S::kQuantity), "700");
  s.Click(S::kCustom1);
  EXPECT_EQ(s.GetText(S::kQuantity), "500");
  // The third button stands for 2500 but only 700 is left, so the button fills in 700. A typed
  // quantity isn't cut down like that: 701 stays as it is and is refused on Send.
  s.Click(S::kCustom3);
  EXPECT_EQ(s.GetText(S::kQuantity), "700");
  s.Type(S::kQuantity, "701");
  s.Click(S::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Quantity exceeds remaining open quantity.");
  EXPECT_EQ(s.GetFocus(), S::kQuantity);
  EXPECT_TRUE(view.sent.empty());
  EXPECT_TRUE(SingleOpen());
}

TEST_F(ChildOrderTicketsTest, SingleTicketRefusalsLeaveItOpenAndSendNothing) {
  struct Case {
    const char *quantity;
    const char *price;
    bool orBetter;
    bool booth;
    const char *text;
    int focus;
  };
  // Each row names the first check that should stop it and the field that gets the focus. The
  // eleven-digit quantity doesn't fit in 32 bits and has to be refused, not wrapped into some
  // valid number. Three blanks count as no price.
  const Case cases[] = {
      {"0", "10", false, false, "Invalid Quantity.", S::kQuantity},
      {"abc", "10", false, false, "Invalid Quantity.", S::kQuantity},
      {"99999999999", "10", false, false, "Invalid Quantity.", S::kQuantity},
      {"100", "   ", false, false, "Missing Price.", S::kPrice},
      {"100", "MKT", true, false, "Or Better is not valid for Market orders.", S::kPrice},
      {"100", "BAD", false, false, "Error in Price Field.", S::kPrice},
      // The odd lot is refused before the booth question is asked.
      {"50", "10", false, true, "Booth routing not available for Odd Lots.", S::kBooth},
  };
  // Set before the ticket opens, because the settings are read at that point.
  view.settings.boothRouting = true;
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "BUY", 700));
  s.Choose(S::kRoute, 2); // NYSE: a floor route
  for (const Case &c : cases) {
    // All four inputs are set in each row, so nothing from the row before can cause the refusal.
    s.SetText(S::kQuantity, c.quantity);
    s.SetText(S::kPrice, c.price);
    s.SetCheck(S::kOrBetter, c.orBetter ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(S::kBooth, c.booth ? plat::kBstChecked : plat::kBstUnchecked);
    fakes.prompt.Clear();
    s.Click(S::kSend);
    EXPECT_EQ(fakes.prompt.last().text, c.text) << c.quantity << "|" << c.price;
    EXPECT_EQ(s.GetFocus(), c.focus) << c.text;
  }
  EXPECT_TRUE(view.boothAsked.empty());
  EXPECT_TRUE(view.sent.empty());
  EXPECT_TRUE(SingleOpen());
}

TEST_F(ChildOrderTicketsTest, SingleTicketSendsTheChildAndCloses) {
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "BUY", 700));
  s.Type(S::kQuantity, "300");
  // The blanks around the price are trimmed and Or Better is added as a word, which gives "10.5
  // OB" below.
  s.Type(S::kPrice, " 10.5 ");
  s.Click(S::kOrBetter);
  s.Click(S::kSend);
  ASSERT_EQ(view.sent.size(), 1u);
  const SlaveOrderParams &p = view.sent[0].params;
  EXPECT_EQ(view.sent[0].key, "P1|IBM|BUY");
  EXPECT_EQ(p.quantity, 300);
  EXPECT_EQ(p.priceText, "10.5 OB");
  EXPECT_EQ(p.route, "DEFAULT");
  EXPECT_EQ(p.timeInForce, "DAY");
  // A max show of 500 is dropped for a child of 300.
  EXPECT_FALSE(p.maxShow.has_value());
  EXPECT_TRUE(p.markC);
  EXPECT_FALSE(p.notHeld);
  EXPECT_TRUE(p.freeText.empty());
  EXPECT_FALSE(SingleOpen());
  // It heard the parent's ticks while open, and no longer once closed.
  EXPECT_EQ(view.followed, (std::vector<std::string>{"+IBM", "-IBM"}));
}

TEST_F(ChildOrderTicketsTest, SingleTicketQuoteLineFollowsEachTickOfTheParent) {
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "BUY", 700));
  // Runs the work waiting in the loop, so the quote line is compared after the opening has
  // settled.
  loop.RunPending();
  EXPECT_EQ(s.GetText(S::kQuoteText), "IBM 10.00 10.05");
  view.quoteLine = "IBM 10.05 10.10";
  // A tick of the security, long before the ticket's own refresh.
  single->Dispatch(S::kQuoteMessage, 0, 0);
  EXPECT_EQ(s.GetText(S::kQuoteText), "IBM 10.05 10.10");
  s.Click(plat::kIdCancel);
  EXPECT_EQ(view.followed, (std::vector<std::string>{"+IBM", "-IBM"}));
}

TEST_F(ChildOrderTicketsTest, SingleTicketAsksBeforeAChildOutsideTheParentAndStopsOnNo) {
  view.outside = true;
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "SELL", 700));
  s.Click(S::kScale); // stays open after the send
  s.Type(S::kQuantity, "100");
  s.Type(S::kPrice, "9.5");
  fakes.prompt.QueueAnswer(plat::kIdNo);
  s.Click(S::kSend);
  EXPECT_EQ(fakes.prompt.last().text,
            "SELL 100 IBM @ 9.5\n\nYour price is outside the Master Order price, are you sure you want to continue?");
  EXPECT_TRUE(view.sent.empty());
  fakes.prompt.QueueAnswer(plat::kIdYes);
  // The second attempt asks again; the earlier No isn't remembered, and neither would a Yes be
  // assumed. Only this attempt is recorded.
  s.Click(S::kSend);
  EXPECT_EQ(view.sent.size(), 1u);
  EXPECT_TRUE(SingleOpen());
}

TEST_F(ChildOrderTicketsTest, SingleTicketOnTheStreetChecksBrokersAndBooksToMan) {
  // The last argument opens the street form, which hides the route and shows the broker fields,
  // each filled from the first entry of its list setting.
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "BUY", 700), true);
  EXPECT_EQ(s.GetTitle(), "P1 - Order on the Street");
  EXPECT_FALSE(s.IsVisible(S::kRoute));
  EXPECT_EQ(s.GetText(S::kContra), "RUZA");
  EXPECT_EQ(s.GetText(S::kClearing), "DOV");
  s.Type(S::kQuantity, "200");
  s.Type(S::kPrice, "10");
  // Three characters are refused. "ABCD" passes further down although the list setting holds only
  // "RUZA", so the check is on length and not on membership.
  s.Type(S::kContra, "RUZ");
  s.Click(S::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Orders on the street require a 4 character Contra Broker");
  // The prompt's kind is a set of flags, so the one flag is tested with a mask and not by
  // equality.
  EXPECT_TRUE(fakes.prompt.last().kind & plat::kMbSystemModal);
  EXPECT_TRUE(view.sent.empty());
  s.Type(S::kContra, "ABCD");
  s.Click(S::kAdditional);
  s.Click(S::kNotHeld);
  s.Choose(S::kSettlement, 1); // CASH
  s.Click(S::kSend);
  ASSERT_EQ(view.sent.size(), 1u);
  const SlaveOrderParams &p = view.sent[0].params;
  // The route is fixed to MAN whatever the view's default is. The contra broker travels as
  // extraPrefix and the clearing broker as deliverTo.
  EXPECT_EQ(p.route, "MAN");
  EXPECT_EQ(p.extraPrefix, "ABCD");
  EXPECT_EQ(p.deliverTo, "DOV");
  EXPECT_EQ(p.boothMessage, "CALL ME");
  EXPECT_TRUE(p.notHeld);
  EXPECT_TRUE(p.cashSettlement);
  // Unlike a routed child, which carries "DAY", a street child leaves its time in force unset.
  EXPECT_FALSE(p.timeInForce.has_value());
}

TEST_F(ChildOrderTicketsTest, SingleTicketInstructionAndBoothItems) {
  view.settings.boothRouting = true;
  view.booth = {.boothId = "7", .exchange = "N", .message = "HI"};
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "BUY", 700));
  // Scale keeps the ticket open after a send, so one ticket can serve all three attempts here.
  s.Click(S::kScale);
  // The instruction is offered on "TELVORA" only.
  EXPECT_FALSE(s.IsVisible(S::kInstruction));
  s.Choose(S::kRoute, 3);
  ASSERT_TRUE(s.IsVisible(S::kInstruction));
  s.Choose(S::kInstruction, 4); // "Durante dia"
  s.Type(S::kInstructionText, "ya");
  // A round lot is needed for the booth part further down, where an odd lot would be refused
  // before the question.
  s.Type(S::kQuantity, "200");
  s.Type(S::kPrice, "10");
  s.Click(S::kSend);
  ASSERT_EQ(view.sent.size(), 1u);
  // The blank in the chosen instruction becomes an underscore and the typed text follows after a
  // slash: "Durante dia" and "ya" give "Durante_dia/ya" behind the "NT-" mark.
  EXPECT_EQ(view.sent[0].params.freeText, "NT-Durante_dia/ya");
  // A floor route with Booth asks the booth and sends its items.
  s.Choose(S::kRoute, 2);
  ASSERT_TRUE(s.IsVisible(S::kBooth));
  s.Click(S::kBooth);
  s.Click(S::kSend);
  ASSERT_EQ(view.sent.size(), 2u);
  const SlaveOrderParams &p = view.sent[1].params;
  // The single ticket rewrites the answer: id "7" gets the prefix "B-" and exchange "N" becomes
  // "NY". The multi ticket passes on what it was given.
  EXPECT_EQ(p.boothId, "B-7");
  EXPECT_EQ(p.primaryExchange, "NY");
  EXPECT_EQ(p.routingCode, "OVR");
  EXPECT_EQ(p.boothMessage, "HI");
  // An exchange other than N or A has no booth: nothing goes.
  view.booth.exchange = "X";
  s.Click(S::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Please specify a BoothID.");
  // Still the two earlier children, so the refused attempt added none.
  EXPECT_EQ(view.sent.size(), 2u);
}

TEST_F(ChildOrderTicketsTest, SingleTicketPriceControlsFollowTheParentsPrice) {
  struct Case {
    const char *price;
    const char *tif;
    bool priceEnabled;
    bool tifEnabled;
  };
  // The two locks are independent. A market parent, with or without CLO, locks the price controls,
  // and an OPG parent locks the time in force. The second row has both, the last neither.
  const Case cases[] = {
      {"MKT CLO", "DAY", false, true},
      {"MKT", "OPG", false, false},
      {"10.00", "OPG", true, false},
      {"10.00", "DAY", true, true},
  };
  for (const Case &c : cases) {
    ChildParentFacts parent = ChildOrderTicketsParent("P1", "IBM", "BUY", 700);
    parent.priceText = c.price;
    parent.timeInForce = c.tif;
    plat::FakeSurface &s = OpenSingle(parent);
    EXPECT_EQ(s.IsEnabled(S::kPrice), c.priceEnabled) << c.price << " " << c.tif;
    EXPECT_EQ(s.IsEnabled(S::kMarket), c.priceEnabled) << c.price << " " << c.tif;
    EXPECT_EQ(s.IsEnabled(S::kTif), c.tifEnabled) << c.price << " " << c.tif;
    // A locked field must still show the parent's own value, since the trader can't correct it.
    if (!c.tifEnabled)
      EXPECT_EQ(s.GetText(S::kTif), "OPG");
    // Closes this row's ticket before the next row assigns a new one to the fixture.
    s.Click(plat::kIdCancel);
  }
}

TEST_F(ChildOrderTicketsTest, SingleTicketPriceSpinKeepsItsWords) {
  view.quotes["IBM"] = ChildQuote{.bid = 9.9, .ask = 10.1, .last = 10, .mid = 10};
  plat::FakeSurface &s = OpenSingle(ChildOrderTicketsParent("P1", "IBM", "SELL", 700));
  s.SetText(S::kPrice, "10 OB");
  // The expected 10.01 shows that the spin of this stock parent moves by a cent and doesn't use
  // the 0.05 that the view answers from PriceStep.
  s.Spin(S::kPriceSpin, true);
  EXPECT_EQ(s.GetText(S::kPrice), "10.01 OB");
  // A market price starts from the side's quote: the bid for a sell.
  s.SetText(S::kPrice, "MKT");
  // The first step away from MKT lands on the bid of 9.90 itself; nothing is taken off, although
  // the spin goes down.
  s.Spin(S::kPriceSpin, false);
  EXPECT_EQ(s.GetText(S::kPrice), "9.90");
  s.SetText(S::kPrice, "0.00");
  // Spinning down from zero must not produce a negative price.
  s.Spin(S::kPriceSpin, false);
  EXPECT_EQ(s.GetText(S::kPrice), "0.00");
}

TEST_F(ChildOrderTicketsTest, MultiTicketPlansEachParentsChild) {
  struct Case {
    int lot;      // radio
    int rounding; // radio
    const char *percent;
    const char *minimum;
    const char *maximum;
    int32_t expected; // 0: nothing planned
  };
  // The balance is 1250. Half is 625, which rounds to 600, up to 700 or down to 600 in lots of
  // 100. The whole in lots of 1000 would round up to 2000 and is held to the balance, 1250. A
  // quarter is 312.5, so 313 in single shares; a maximum of 400 cuts 625 to 400. With a minimum of
  // 500 the 313 is dropped, not raised.
  const Case cases[] = {
      {M::kLot100, M::kStandard, "50", "", "", 600},  {M::kLot100, M::kUp, "50", "", "", 700},
      {M::kLot100, M::kDown, "50", "", "", 600},      {M::kLot1000, M::kUp, "100", "", "", 1250},
      {M::kLot1, M::kStandard, "25", "", "400", 313}, {M::kLot1, M::kStandard, "50", "", "400", 400},
      {M::kLot1, M::kStandard, "25", "500", "", 0},
  };
  const ChildParentFacts parent = ChildOrderTicketsParent("P1", "IBM", "BUY", 1250);
  AddParent(parent);
  for (const Case &c : cases) {
    view.sent.clear();
    fakes.prompt.Clear();
    RunMulti({parent.key}, [&](plat::FakeSurface &s) {
      s.Click(c.lot);
      s.Click(c.rounding);
      s.Type(M::kPercent, c.percent);
      s.Type(M::kMinimum, c.minimum);
      s.Type(M::kMaximum, c.maximum);
      s.Click(M::kMarket);
      s.Click(M::kSend);
      // When nothing is planned the ticket stays open, so the script has to cancel it for the
      // modal run to end. After a successful send there is nothing left to click.
      if (s.HasControl(M::kSend) && c.expected == 0)
        s.Click(plat::kIdCancel);
    });
    if (c.expected == 0) {
      EXPECT_TRUE(view.sent.empty()) << c.percent;
      EXPECT_EQ(fakes.prompt.last().text, "No selected orders are eligible to send.");
      continue;
    }
    ASSERT_EQ(view.sent.size(), 1u) << c.percent << " " << c.lot;
    EXPECT_EQ(view.sent[0].params.quantity, c.expected) << c.percent << " " << c.lot << " " << c.rounding;
    EXPECT_EQ(view.sent[0].params.priceText, "MKT");
  }
}

TEST_F(ChildOrderTicketsTest, MultiTicketRefusesBeforePlanning) {
  struct Case {
    const char *percent;
    const char *cents;
    bool more;
    const char *text;
  };
  // The percentage has to be a number above 0 and at most 100. The last two rows have a valid
  // percentage, so they reach the check on cents: choosing More needs an amount, and a negative
  // one is refused in other words than zero.
  const Case cases[] = {
      {"0", "0", false, "Invalid Percent."}, {"101", "0", false, "Invalid Percent."},
      {"x", "0", false, "Invalid Percent."}, {"50", "0", true, "How Much More?"},
      {"50", "-5", true, "Invalid Cents."},
  };
  const ChildParentFacts parent = ChildOrderTicketsParent("P1", "IBM", "BUY", 1000);
  AddParent(parent);
  view.quotes["IBM"] = ChildQuote{.bid = 9.9, .ask = 10.1, .last = 10, .mid = 10};
  for (const Case &c : cases) {
    fakes.prompt.Clear();
    const int code = RunMulti({parent.key}, [&](plat::FakeSurface &s) {
      // A quote-based price is chosen because More and Less adjust a reference price.
      s.Click(M::kLast);
      if (c.more)
        s.Click(M::kMore);
      s.Type(M::kPercent, c.percent);
      s.Type(M::kCents, c.cents);
      s.Click(M::kSend);
      s.Click(plat::kIdCancel);
    });
    // The script's own cancel ended the run, which shows that the refused Send had left the ticket
    // open.
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_EQ(fakes.prompt.last().text, c.text) << c.percent << "|" << c.cents;
  }
  EXPECT_TRUE(view.sent.empty());
}

TEST_F(ChildOrderTicketsTest, MultiTicketAsksForMissingPricesAndAdjustsQuotes) {
  const ChildParentFacts sell = ChildOrderTicketsParent("P1", "IBM", "SELL", 1000);
  const ChildParentFacts buy = ChildOrderTicketsParent("P2", "MSFT", "BUY", 1000);
  AddParent(sell);
  AddParent(buy);
  // The sell parent needs the bid under this price choice. Its bid is 0, so IBM counts as having
  // no price even though ask, last and mid are filled.
  view.quotes["IBM"] = ChildQuote{.bid = 0, .ask = 10.1, .last = 10, .mid = 10};
  view.quotes["MSFT"] = ChildQuote{.bid = 20, .ask = 20.2, .last = 20.1, .mid = 20.1};
  // Cancel sending: nothing goes and the ticket stays open.
  view.dialogs.missingChoice = 3;
  RunMulti({sell.key, buy.key}, [&](plat::FakeSurface &s) {
    s.Click(M::kBuyOfferSellBid);
    s.Click(M::kSend);
    EXPECT_TRUE(s.HasControl(M::kSend));
    s.Click(plat::kIdCancel);
  });
  EXPECT_TRUE(view.sent.empty());
  ASSERT_EQ(view.dialogs.alerts.size(), 1u);
  EXPECT_EQ(view.dialogs.alerts[0], "Manual Order Alert|There are 1 symbols for which I don't have prices...(IBM)");
  // Prompt: the sell parent's bid is asked; the buy parent takes the ask,
  // both moved 5 cents less aggressive.
  view.dialogs.missingChoice = 1;
  RunMulti({sell.key, buy.key}, [&](plat::FakeSurface &s) {
    s.Click(M::kBuyOfferSellBid);
    s.Click(M::kLess);
    s.Type(M::kCents, "5");
    s.Click(M::kSend);
  });
  // Only IBM is asked for. Its answer of 12.5 is then moved like a quote: less aggressive means
  // higher for a sell, so 12.55, and lower for a buy, so 20.2 becomes 20.15.
  EXPECT_EQ(view.dialogs.prompts, (std::vector<std::string>{"Bid for IBM"}));
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_EQ(view.sent[0].params.priceText, "12.55");
  EXPECT_EQ(view.sent[1].params.priceText, "20.15");
}

TEST_F(ChildOrderTicketsTest, MultiTicketBoothEligibility) {
  view.settings.boothRouting = true;
  view.booth = {.boothId = "B9", .exchange = "NY"};
  // Fifty shares are below a round lot of 100, and the second parent has 200, so one batch holds
  // both kinds.
  const ChildParentFacts odd = ChildOrderTicketsParent("P1", "IBM", "BUY", 50);
  const ChildParentFacts round = ChildOrderTicketsParent("P2", "GE", "BUY", 200);
  AddParent(odd);
  AddParent(round);
  // Both parents resolve to NYSE, a floor route, so the lot size is the only thing in which their
  // booth handling could differ.
  RunMulti({odd.key, round.key}, [&](plat::FakeSurface &s) {
    s.Choose(M::kRoute, 2); // NYSE
    ASSERT_TRUE(s.IsVisible(M::kBooth));
    s.Click(M::kBooth);
    s.Click(M::kMarket);
    s.Click(M::kSend);
  });
  // The odd lot is neither eligible nor refused; both children carry the
  // booth's id and code as the question returned them.
  ASSERT_EQ(view.sent.size(), 2u);
  for (const ChildOrderTicketsTestSend &send : view.sent) {
    EXPECT_EQ(send.params.boothId, "B9");
    EXPECT_EQ(send.params.primaryExchange, "NY");
    EXPECT_EQ(send.params.routingCode, "OVR");
  }
  view.sent.clear();
  // An electronic destination is not eligible: the whole send is refused.
  view.destinationBySymbol["T"] = "EDGX";
  const ChildParentFacts other = ChildOrderTicketsParent("P3", "T", "BUY", 300);
  AddParent(other);
  RunMulti({round.key, other.key}, [&](plat::FakeSurface &s) {
    s.Choose(M::kRoute, 2);
    s.Click(M::kBooth);
    s.Click(M::kMarket);
    s.Click(M::kSend);
    s.Click(plat::kIdCancel);
  });
  // Only P3 is named, with the trailing comma of the list, yet P2 isn't sent either: the check
  // covers the whole batch before any child leaves.
  EXPECT_EQ(fakes.prompt.last().text,
            "Booth routing is selected, and there are 1 orders that are not eligible for Booth routing\r\n(P3,)\r\n"
            "\r\nPlease select only booth-eligible orders, or deselect booth routing to continue.\r\nNo orders were "
            "sent.");
  EXPECT_TRUE(view.sent.empty());
}

TEST_F(ChildOrderTicketsTest, MultiTicketSkipsAFailedChildAndSendsTheRest) {
  const ChildParentFacts first = ChildOrderTicketsParent("P1", "IBM", "BUY", 100);
  const ChildParentFacts gone = ChildOrderTicketsParent("P2", "GE", "BUY", 100);
  // Only the first parent is filed; the second key is passed to the ticket but can't be found.
  AddParent(first);
  view.sendWorks = false;
  RunMulti({first.key, gone.key}, [&](plat::FakeSurface &s) {
    s.Click(M::kLimit);
    s.Click(M::kSend);
  });
  // The one entry is the failed attempt for P1, recorded although it answered 0. The gone parent
  // never reaches SendChild.
  ASSERT_EQ(view.sent.size(), 1u);
  EXPECT_EQ(view.sent[0].params.priceText, "10.00");
}

TEST_F(ChildOrderTicketsTest, KindsOpenTheTicketsOverTheOfferedViewAndAGoneParentOpensNone) {
  WindowKinds kinds;
  RegisterChildOrderWindows(kinds);
  const ChildParentFacts parent = ChildOrderTicketsParent("P1", "IBM", "BUY", 700);
  AddParent(parent);
  // A context without an offered view can't open the ticket, and CanOpen reports this without
  // trying to open anything.
  WindowContext bare(fakes.services);
  EXPECT_FALSE(kinds.CanOpen(kSingleChildOrderKind.text, bare)) << "no view, no ticket";
  WindowContext context(fakes.services);
  // The interface is named explicitly so that the test's view is offered as a
  // ChildOrderTicketView, not under its own derived type.
  context.Offer<ChildOrderTicketView>(&view);
  EXPECT_FALSE(kinds.Open(kSingleChildOrderKind, context, {.parents = {"gone"}}).opened);
  // An empty list of parents opens nothing, just as an unknown key does; the count below covers
  // both attempts.
  EXPECT_FALSE(kinds.Open(kSingleChildOrderKind, context, {}).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
  ASSERT_TRUE(kinds.Open(kSingleChildOrderKind, context, {.parents = {parent.key}, .street = true}).opened);
  plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(S::kIdd);
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->GetTitle(), "P1 - Order on the Street");
  // The multi ticket runs modally over the parents and answers how many
  // children it sent.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(M::kMarket);
    s.Click(M::kSend);
  });
  const auto multi = kinds.Open(kMultiChildOrderKind, context, {.parents = {parent.key, "gone"}});
  EXPECT_TRUE(multi.opened);
  EXPECT_EQ(multi.code, plat::kIdOk);
  // Two keys were passed but one parent is gone, so one child is counted, and it takes P1's full
  // balance of 700.
  EXPECT_EQ(multi.output, 1);
  ASSERT_EQ(view.sent.size(), 1u);
  EXPECT_EQ(view.sent[0].params.quantity, 700);
  // This ticket was opened through the window kinds and not through the fixture's single member,
  // so the test closes it itself.
  ticket->Click(plat::kIdCancel);
}

} // namespace
} // namespace qel

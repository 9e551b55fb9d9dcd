/*
 * Drives the order-entry bar through its own field, key, load and send calls and checks what comes
 * out at the far end. The fixture joins three things: a bar, a recording view that stands for the
 * send path, and a scripted prompt that collects the message boxes. A test sets the view's tables
 * and answers, fills the bar, sends, then reads the recorded requests, the prompt and the fields.
 * The view's settings and records last for a whole test, so loops that send more than once empty
 * the list of sent requests between passes. Tests that put the bar on a fake window take it off
 * again before that window goes out of scope.
 */
#include "app/ui/context/testing/QuietTicketChecks.h"
#include "app/ui/windows/OrderBar.h"

#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// The send path as the bar sees it: routes resolve through a table,
// customers and answers are set per test, and every hand-off is recorded.
class FakeOrderEntryView : public OrderEntryView, public QuietTicketChecks {
public:
  // Settings() hands out a reference to this very object, so a value changed in the middle of a
  // test is there at the bar's next call.
  OrderEntrySettings settings;
  // Keyed by route name. A route with no entry resolves to its own name, so NYSE goes out as
  // "NYSE" while DEFAULT goes out as "GSDEF".
  std::map<std::string, std::string> destinations{{"DEFAULT", "GSDEF"}};
  // Keyed by the resolved destination, not by the route. Having an entry at all is what makes a
  // destination foreign.
  std::map<std::string, std::string> foreignSuffix;
  std::map<std::string, std::string> defaultAccounts;
  std::map<std::string, std::string> routeKeys;
  std::map<std::string, std::string> templates; // name -> class
  std::map<std::string, std::string> authors;   // name -> "<branch>_<user>"
  bool hasTemplateManager = true;
  bool hideAwayBranches = false;
  // Shares left to sell short, by symbol. No entry means the symbol is not on the list, which is a
  // different answer from an entry of 0.
  std::map<std::string, int64_t> shortRoom;
  std::set<std::string> selfLocating;
  std::set<std::string> pingRoutes;
  // The pattern for every customer looked up: FindOrAddCustomer copies it and puts in the account
  // asked for, so a field set here holds for whichever account the bar works out.
  KtwCustomer customer;
  bool canTradeAccount = false;
  bool confirm = true;
  bool qvr = true;
  std::string boothId;
  // Answers both the ping and the spray id question. Left as constructed it is empty, and a send
  // to a ping route is then refused.
  std::string pingId;
  // Runs inside the confirmation question, while the bar's send is still on the stack, which lets
  // a test call back into the bar at that point.
  std::function<void()> onConfirm;

  // Each request for a link takes a number for good, whether or not the order is sent afterwards.
  int nextLink = 7;
  std::vector<std::string> linked; // "<link> <template> <branch> <account>"

  std::vector<NewOrderRequest> sent;
  std::vector<std::string> sentTo;
  std::vector<NewOrderArgs> sentArgs;
  std::string qvrSource, qvrTime; // the QVR question's answers
  int confirmations = 0, clears = 0;
  std::vector<std::string> history;

  const OrderEntrySettings &Settings() const override { return settings; }
  void SetCurrentSecurity(const std::string &) override {}
  // A symbol without its own entry falls back to the default customer of the settings, which is
  // how a plain fill ends up with the account ACC1.
  std::string GetDefaultAccountForSymbol(const std::string &symbol) override {
    auto found = defaultAccounts.find(symbol);
    return found != defaultAccounts.end() ? found->second : settings.defaultCustomer;
  }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    KtwCustomer c = customer;
    c.account = account;
    return c;
  }
  bool IsSelfLocating(const std::string &account) override { return selfLocating.count(account) != 0; }
  std::string GetBranch() override { return settings.branch; }
  bool CanTradeAccount(const std::string &) override { return canTradeAccount; }
  void AddCustomerToLists(const std::string &) override {}
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  std::optional<int64_t> ShortSaleRoom(const std::string &symbol) override {
    auto found = shortRoom.find(symbol);
    return found != shortRoom.end() ? std::optional<int64_t>(found->second) : std::nullopt;
  }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    auto found = destinations.find(route);
    return found != destinations.end() ? found->second : route;
  }
  bool IsForeignExchange(const std::string &d) override { return foreignSuffix.count(d) != 0; }
  std::string GetForeignExchangeSuffix(const std::string &d) override { return foreignSuffix[d]; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return "N"; }
  std::string RouteForKey(const std::string &key) override { return routeKeys[key]; }
  std::string PingRouteOrderId(const std::string &) override { return pingId; }
  std::string SprayRouteOrderId(const std::string &) override { return pingId; }
  bool HasPingRoute(const std::string &name) override { return pingRoutes.count(name) != 0; }
  // No value means there is no template manager, which the bar must tell apart from a manager with
  // an empty list. Templates come out in name order because the map is sorted, and one without a
  // listed author counts as written in the trader's own branch.
  std::optional<StrategyTemplateList> StrategyTemplates() override {
    if (!hasTemplateManager)
      return std::nullopt;
    StrategyTemplateList list;
    list.hideAwayBranchStrategies = hideAwayBranches;
    for (const auto &t : templates) {
      auto author = authors.find(t.first);
      list.templates.push_back({t.first, author != authors.end() ? author->second : settings.branch + "_JD"});
    }
    return list;
  }
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override {
    auto found = templates.find(name);
    return found != templates.end() ? std::optional<std::string>(found->second) : std::nullopt;
  }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return nextLink++; }
  void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                       const std::string &account) override {
    linked.push_back(std::to_string(link) + " " + name + " " + branch + " " + account);
  }
  // Plays the live price question: "BID" comes back empty, as when the trader cancels, and any
  // other text comes back unchanged.
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text == "BID" ? std::string() : text;
  }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &message) override {
    message = "AT THE OPEN";
    return boothId;
  }
  // The two answers are filled in whatever the result is, so a test can set them apart from the
  // yes or no.
  bool AskQvrInformation(NewOrderRequest &, std::string &source, std::string &time) override {
    source = qvrSource;
    time = qvrTime;
    return qvr;
  }
  // Counts before it runs the hook, so a send nested in the hook that got this far would show as
  // one more confirmation.
  bool ConfirmTransmit(const NewOrderRequest &) override {
    ++confirmations;
    if (onConfirm)
      onConfirm();
    return confirm;
  }
  // Keeps copies, so what a test reads later is the request as it stood at the hand-off, whatever
  // the bar does with its own afterwards.
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    sent.push_back(request);
    sentTo.push_back(args.route);
    sentArgs.push_back(args);
    return true;
  }
  // The prefix is put on here, so "Ping-FAST" in the record means the bar passed the bare name
  // "FAST". No arguments are recorded for a ping order, so sentArgs can be shorter than sent.
  bool NewPingOrder(const std::string &route, NewOrderRequest &request, const std::string &) override {
    sent.push_back(request);
    sentTo.push_back("Ping-" + route);
    return true;
  }
  // Only counts. The clear that the bar posts is not carried out, so tests can still read the
  // fields after a send, and they call ClearOrderEntry themselves when they want an emptied bar.
  void PostClear() override { ++clears; }
};

// The members build on each other in the order they are declared: the scoped service on the
// prompt, the roles on the view, the bar on the roles. They are destroyed the other way round, so
// nothing outlives what it was built on. Keep that order when adding members.
class OrderBarTest : public ::testing::Test {
public:
  OrderBarTest() {
    view.settings.defaultCustomer = "ACC1";
    view.settings.branch = "BR1";
    bar.AddRoute("DEFAULT");
    for (const char *route : {"NYSE", "CHX", "MASTER", "ISLAND", "BATS", "Ping-FAST", "XPAR"})
      bar.AddRoute(route);
    // Send keys give the time in force with a blank at its end. The bar trims it while sending,
    // and the member reads "DAY" afterwards.
    bar.m_strTif = "DAY ";
  }
  // A typed buy of 100 IBM at 12.5 on the default route.
  void Fill(const std::string &side = "BUY", const std::string &qty = "100", const std::string &symbol = "IBM",
            const std::string &price = "12.5") {
    bar.SetFieldText(COrderBar::kSideWord, side);
    bar.SetFieldText(COrderBar::kQuantity, qty);
    bar.SetFieldText(COrderBar::kSymbol, symbol);
    bar.SetFieldText(COrderBar::kPrice, price);
  }
  // A snapshot of the eight text fields, taken before and after a send to show that a refusal
  // changed none of them. Check boxes, enabled states and the focus are not part of it.
  std::map<int, std::string> Fields() const {
    std::map<int, std::string> out;
    for (int id : {COrderBar::kSideWord, COrderBar::kQuantity, COrderBar::kSymbol, COrderBar::kPrice,
                   COrderBar::kAccount, COrderBar::kRoute, COrderBar::kCustomerBranch, COrderBar::kExtraInfo})
      out[id] = bar.GetFieldText(id);
    return out;
  }
  // Expects exactly one recorded order, so a test that sends again clears view.sent first. The
  // reference points into that vector and is no longer valid after the clear.
  const NewOrderRequest &Sent() {
    EXPECT_EQ(view.sent.size(), 1u);
    return view.sent.back();
  }

  plat::ScriptedPromptService prompt;
  plat::ScopedPromptService scoped{prompt};
  FakeOrderEntryView view;
  const OrderEntryRoles roles = RolesOf(view);
  COrderBar bar{&roles};
};

// Each case starts from a bar that would send and spoils one thing, or two where the order of the
// checks matters: quantity 0 with the symbol "BRK.B" must complain of the quantity, because that
// is checked first.
TEST_F(OrderBarTest, EachRefusalShowsItsTextSendsNothingAndKeepsTheFields) {
  struct Case {
    const char *name;
    std::function<void(OrderBarTest &)> setup;
    std::string text;
    int focus; // 0: wherever it was
  };
  const char *kSymbolText = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
  // The texts are compared whole, double blanks and line breaks included, so rewording a message
  // in the bar means changing it here too.
  const std::vector<Case> cases = {
      {"side with a blank", [](OrderBarTest &t) { t.Fill("BUY "); }, "Bad Instruction", COrderBar::kSideWord},
      {"lower-case side", [](OrderBarTest &t) { t.Fill("buy"); }, "Bad Instruction", COrderBar::kSideWord},
      {"zero quantity before a bad symbol", [](OrderBarTest &t) { t.Fill("BUY", "0", "BRK.B"); },
       "Bad or Invalid Quantity", COrderBar::kQuantity},
      {"quantity past its type", [](OrderBarTest &t) { t.Fill("BUY", "99999999999"); }, "Bad or Invalid Quantity",
       COrderBar::kQuantity},
      {"no symbol", [](OrderBarTest &t) { t.Fill("BUY", "100", "  "); }, "Bad or Missing Symbol", COrderBar::kSymbol},
      {"20-character symbol", [](OrderBarTest &t) { t.Fill("BUY", "100", std::string(20, 'A')); },
       "Maximum Symbol length exceeded.", COrderBar::kSymbol},
      {"dot without a dash", [](OrderBarTest &t) { t.Fill("BUY", "100", "BRK.B"); }, kSymbolText, COrderBar::kSymbol},
      {"slash without a dash", [](OrderBarTest &t) { t.Fill("BUY", "100", "AB/C"); }, kSymbolText, COrderBar::kSymbol},
      {"foreign symbol with a bad character", [](OrderBarTest &t) { t.Fill("BUY", "100", "AB-C#"); },
       std::string(kSymbolText) + "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.",
       COrderBar::kSymbol},
      {"no price", [](OrderBarTest &t) { t.Fill("BUY", "100", "IBM", ""); }, "Missing Price", COrderBar::kPrice},
      {"live price question cancelled", [](OrderBarTest &t) { t.Fill("BUY", "100", "IBM", "BID"); },
       "Error in Price Field", COrderBar::kPrice},
      {"price refused", [](OrderBarTest &t) { t.Fill("BUY", "100", "IBM", "-1"); }, "Error in Price Field",
       COrderBar::kPrice},
      {"no account",
       [](OrderBarTest &t) {
         t.Fill();
         t.view.settings.defaultCustomer = "";
       },
       "Missing Customer", COrderBar::kAccount},
      {"account with a blank",
       [](OrderBarTest &t) {
         t.Fill();
         // Marking the account as chosen goes with typing it, so that the typed "AB 12" is what
         // gets checked; its blank is what refuses it.
         t.bar.m_bAccountChosen = true;
         t.bar.SetFieldText(COrderBar::kAccount, "AB 12");
       },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       COrderBar::kAccount},
      {"21-character account",
       [](OrderBarTest &t) {
         t.Fill();
         t.bar.m_bAccountChosen = true;
         // The account is refused at 21 characters, while a symbol is refused already at 20.
         t.bar.SetFieldText(COrderBar::kAccount, std::string(21, 'A'));
       },
       "Maximum Customer length exceeded.", COrderBar::kAccount},
      {"no route",
       [](OrderBarTest &t) {
         t.Fill();
         t.view.destinations["DEFAULT"] = "";
         // This refusal has no field of its own to go to, so the setup puts the focus on a known
         // field and the case expects to find it there.
         t.bar.FocusField(COrderBar::kSymbol);
       },
       "No route selected.", COrderBar::kSymbol},
      {"five-character branch the trader may choose",
       [](OrderBarTest &t) {
         t.Fill();
         // The trader has to be allowed to trade the account for this to be a branch of his own
         // choosing, whose length is then checked.
         t.view.canTradeAccount = true;
         t.bar.SetFieldText(COrderBar::kCustomerBranch, "ABCDE");
       },
       "Maximum Branch length exceeded.", COrderBar::kCustomerBranch},
      {"branch with a dash",
       [](OrderBarTest &t) {
         t.Fill();
         t.view.canTradeAccount = true;
         t.bar.SetFieldText(COrderBar::kCustomerBranch, "A-1");
       },
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", COrderBar::kCustomerBranch},
      {"max-show strategy on a market order",
       [](OrderBarTest &t) {
         t.Fill("BUY", "100", "IBM", "MKT");
         // The refusal goes by the template's class "MaxShow", not by its name. The template must
         // be in the view before the list is filled, and the list filled before the strategy can
         // be selected.
         t.view.templates["SLICE"] = "MaxShow";
         t.bar.FillStrategyList();
         t.bar.SelectRoute("MASTER");
         t.bar.OnSelChangeRoute();
         t.bar.SelectStrategy("SLICE");
       },
       "Max Show strategy not allowed for Market Orders.", COrderBar::kStrategy},
      {"typed A-SELFLOC",
       [](OrderBarTest &t) {
         t.Fill();
         // This is the item the bar writes itself when the Located box is checked, so a trader may
         // not type it.
         t.bar.SetFieldText(COrderBar::kExtraInfo, "A-SELFLOC");
       },
       "Customer Extra cannot contain reserved setting.", COrderBar::kExtraInfo},
      {"markup in the extra text",
       [](OrderBarTest &t) {
         t.Fill();
         t.bar.SetFieldText(COrderBar::kExtraInfo, "X<1>");
       },
       "Invalid Customer Extra is entered.  Customer Extra may only contain letters, numbers, spaces, underscores, "
       "period, and dashes.",
       COrderBar::kExtraInfo},
      {"booth and no route away",
       [](OrderBarTest &t) {
         t.Fill();
         t.bar.SetChecked(COrderBar::kBooth, true);
         t.bar.SetChecked(COrderBar::kNoRouteAway, true);
       },
       "Please select either No Route Away or Booth routing.", COrderBar::kBooth},
      {"booth with an odd lot",
       [](OrderBarTest &t) {
         // 99 shares is one short of a round lot of 100.
         t.Fill("BUY", "99");
         t.view.settings.boothRouting = true;
         t.bar.SelectRoute("NYSE");
         t.bar.SetChecked(COrderBar::kBooth, true);
       },
       "Booth routing not available for Odd Lots.", COrderBar::kBooth},
      {"booth without an id",
       [](OrderBarTest &t) {
         t.Fill();
         // Booth routing is on and the box is checked, but the view's booth id is left empty, so
         // the send gets as far as the booth question and stops at its answer.
         t.view.settings.boothRouting = true;
         t.bar.SelectRoute("NYSE");
         t.bar.SetChecked(COrderBar::kBooth, true);
         t.bar.FocusField(COrderBar::kSymbol);
       },
       "Please specify a BoothID.", COrderBar::kSymbol},
      {"unknown time in force", [](OrderBarTest &t) { t.Fill(), t.bar.m_strTif = "XYZ "; }, "Invalid TIF: XYZ", 0},
      {"options-only customer",
       [](OrderBarTest &t) {
         t.Fill();
         t.view.customer.capacity = '*';
       },
       "This customer account is only authorized\nto send Options orders in the off-floor account.", 0},
      {"no ping id",
       [](OrderBarTest &t) {
         t.Fill();
         t.bar.SelectRoute("Ping-FAST");
       },
       "Could not get Ping ID. Order not sent.", 0},
  };
  // Saved before the loop because the setups change the view's settings in place; every case gets
  // this copy back.
  const OrderEntrySettings settings = view.settings;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeOrderEntryView freshView;
    freshView.settings = settings;
    // The fresh view is copied into the fixture's own, since the setups and the checks below reach
    // it through the fixture.
    view = freshView;
    const OrderEntryRoles roles = RolesOf(view);
    COrderBar fresh{&roles};
    for (const char *route : {"DEFAULT", "NYSE", "CHX", "MASTER", "Ping-FAST"})
      fresh.AddRoute(route);
    fresh.m_strTif = "DAY ";
    // Assigning a whole bar resets the fields, boxes, chosen account and lists in one step. The
    // bar keeps its own copy of the roles, so the local ones may go at the end of the pass.
    bar = fresh;
    prompt.Clear();
    c.setup(*this);
    // Taken after the setup and before the send, so that only what the send itself does can make a
    // difference.
    const auto before = Fields();
    const int focusBefore = bar.FocusedField();
    bar.SendOrder();
    EXPECT_TRUE(view.sent.empty());
    // A refusal must come before the trader is asked to confirm, not after.
    EXPECT_EQ(view.confirmations, 0);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.last().text, c.text);
    EXPECT_EQ(bar.FocusedField(), c.focus ? c.focus : focusBefore);
    // This covers the account as well: the default one the send worked out must not be left in the
    // field when the order is refused.
    EXPECT_EQ(Fields(), before);
  }
}

// The plain path from fields to hand-off: the symbol loses its blanks, the account comes from the
// default customer, DEFAULT resolves to "GSDEF", and one clear is posted.
TEST_F(OrderBarTest, AConfirmedBuyGoesOutWithTheFieldsAndTheBarIsReadyAgain) {
  Fill("BUY", "100", " IBM ", "12.50");
  // Stands for a bar on which a loaded order has locked the side; sending must unlock it again,
  // which is checked further down.
  bar.EnableField(COrderBar::kSideWord, false);
  bar.SendOrder();
  const NewOrderRequest &r = Sent();
  EXPECT_EQ(view.confirmations, 1);
  EXPECT_EQ(r.GetSideText(), "BUY");
  EXPECT_EQ(r.GetQuantity(), 100);
  EXPECT_EQ(r.GetSymbol(), "IBM");
  EXPECT_EQ(r.GetCustomer(), "ACC1");
  EXPECT_EQ(r.GetRoute(), "GSDEF");
  EXPECT_EQ(r.GetTimeInForce(), "DAY");
  EXPECT_EQ(view.sentTo, std::vector<std::string>{"GSDEF"});
  EXPECT_EQ(view.clears, 1);
  EXPECT_EQ(view.history, std::vector<std::string>{"IBM"});
  EXPECT_EQ(bar.GetFieldText(COrderBar::kAccount), "ACC1");
  EXPECT_TRUE(bar.IsFieldEnabled(COrderBar::kSideWord));
  EXPECT_EQ(bar.FocusedField(), COrderBar::kPrice);
  EXPECT_EQ(bar.m_strTif, "DAY");
}

// The QVR answers are two texts: each must reach its own field, with the
// bar's three switches on.
TEST_F(OrderBarTest, TheQvrAnswersAndSwitchesTravelByName) {
  view.qvrSource = "Chat";
  view.qvrTime = "093000";
  Fill("BUY", "100", "IBM", "12.50");
  bar.SendOrder();
  ASSERT_EQ(view.sentArgs.size(), 1u);
  const NewOrderArgs &args = view.sentArgs[0];
  EXPECT_EQ(args.route, "GSDEF");
  EXPECT_EQ(args.infoSource, "Chat");
  EXPECT_EQ(args.infoTime, "093000");
  EXPECT_EQ(args.rateLimitFlag, 1);
  EXPECT_TRUE(args.creditCheck);
  EXPECT_TRUE(args.limitCheck);
}

// Covers a declined confirmation, a second send started during the confirmation, and sending with
// the confirmation turned off.
TEST_F(OrderBarTest, ConfirmationRefusedOrHeldEnterSendsAtMostOne) {
  Fill();
  view.confirm = false;
  const auto before = Fields();
  bar.SendOrder();
  EXPECT_TRUE(view.sent.empty());
  EXPECT_EQ(Fields(), before);
  EXPECT_EQ(bar.FocusedField(), COrderBar::kPrice);

  // Enter repeating while the confirmation is up.
  view.confirm = true;
  // The nested call arrives while the first send still waits for its answer. Without the bar's
  // guard it would ask again, run this hook again and go on without end.
  view.onConfirm = [this] { bar.SendOrder(); };
  bar.SendOrder();
  EXPECT_EQ(view.sent.size(), 1u);
  // One question for the declined send and one for the accepted one; the nested send asked
  // nothing.
  EXPECT_EQ(view.confirmations, 2);

  // With the confirmation off nothing is asked.
  view.onConfirm = nullptr;
  view.settings.confirmOrderTransmit = false;
  bar.SendOrder();
  EXPECT_EQ(view.sent.size(), 2u);
  EXPECT_EQ(view.confirmations, 2);
}

TEST_F(OrderBarTest, TimeInForceAndFlagsFollowTheSendKey) {
  struct Case {
    std::string tif, side;
    std::string expectTif;
    bool notHeld, doNotReduce, doNotIncrease;
  };
  // Only GTC orders get a flag for the side: buys, "BUY MINUS" included, are marked do not reduce,
  // and sales and short sales do not increase. The "NH" in "NH DAY " turns into the not-held flag
  // and is cut off, leaving "DAY".
  const std::vector<Case> cases = {
      {"DAY ", "BUY", "DAY", false, false, false},      {"GTC ", "BUY", "GTC", false, true, false},
      {"GTC ", "SL", "GTC", false, false, true},        {"GTC ", "SSHRT", "GTC", false, false, true},
      {"OPG ", "BUY", "OPG", false, false, false},      {"NH DAY ", "BUY", "DAY", true, false, false},
      {"GTC ", "BUY MINUS", "GTC", false, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tif + c.side);
    view.sent.clear();
    Fill(c.side);
    // Set again for every case, because a send leaves the trimmed text behind.
    bar.m_strTif = c.tif;
    bar.SendOrder();
    const NewOrderRequest &r = Sent();
    EXPECT_EQ(r.GetTimeInForce(), c.expectTif);
    EXPECT_EQ(r.HasFlag(kReqNotHeld), c.notHeld);
    EXPECT_EQ(r.HasFlag(kReqDoNotReduce), c.doNotReduce);
    EXPECT_EQ(r.HasFlag(kReqDoNotIncrease), c.doNotIncrease);
  }
}

TEST_F(OrderBarTest, RequestFieldsFromRouteBoothAndForeignSuffix) {
  // No route away on a floor route sets the primary exchange and routing id.
  Fill();
  bar.SelectRoute("NYSE");
  bar.SetChecked(COrderBar::kNoRouteAway, true);
  bar.SendOrder();
  EXPECT_EQ(Sent().GetNoRouteAway(), 1);
  EXPECT_EQ(Sent().Fields().routingCode, std::string("SOC"));

  // A foreign exchange's suffix joins the symbol, in the field too.
  view.sent.clear();
  view.foreignSuffix["XPAR"] = "PA";
  // The boxes keep their state from one send to the next, so the check left by the first part has
  // to be taken off here.
  bar.SetChecked(COrderBar::kNoRouteAway, false);
  Fill("SL", "100", "XYZ");
  bar.SelectRoute("XPAR");
  bar.SendOrder();
  // XPAR has no entry among the destinations, so it resolves to itself, is found among the foreign
  // suffixes, and "XYZ" becomes "XYZ-PA".
  EXPECT_EQ(Sent().GetSymbol(), "XYZ-PA");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "XYZ-PA");

  // One with its suffix stays.
  view.sent.clear();
  Fill("SL", "100", "XYZ-DE");
  // The route is not picked again, as no clear has reset it: this still goes to XPAR, and "XYZ-DE"
  // must not become "XYZ-DE-PA".
  bar.SendOrder();
  EXPECT_EQ(Sent().GetSymbol(), "XYZ-DE");

  // Booth: id, message and routing id from the booth question.
  view.sent.clear();
  view.settings.boothRouting = true;
  view.boothId = "B7";
  Fill();
  bar.SelectRoute("NYSE");
  bar.SetChecked(COrderBar::kBooth, true);
  bar.SendOrder();
  EXPECT_EQ(Sent().Fields().routingCode, std::string("OVR"));
  EXPECT_EQ(Sent().GetBoothMessage(), "AT THE OPEN");

  // A ping route goes to its ping route with the id.
  view.sent.clear();
  view.pingId = "P1";
  // Looked up by the name without its "Ping-" prefix, while the route box holds the name with it.
  view.pingRoutes.insert("FAST");
  bar.SetChecked(COrderBar::kBooth, false);
  Fill();
  bar.SelectRoute("Ping-FAST");
  bar.SendOrder();
  EXPECT_EQ(Sent().GetPingID(), "P1");
  EXPECT_EQ(view.sentTo.back(), "Ping-FAST");
}

// Each case sends one order and looks for items that must be, or must not be, in the text that
// goes out.
TEST_F(OrderBarTest, ExtraTextEdits) {
  struct Case {
    const char *name;
    std::string extra, remembered, route, side;
    std::string qty;
    bool cover, located;
    int64_t room; // -1: the symbol is not on the easy-to-borrow list
    std::vector<std::string> in, out;
  };
  // Worked numbers: M-500 stays on an order for 600 but goes on one for 500, since showing 500 of
  // 500 hides nothing. A short sale of 300 gets a locate code when 400 shares are left, and none
  // when only 150 are.
  const std::vector<Case> cases = {
      {"bare R- goes", "R-", "", "DEFAULT", "BUY", "100", false, false, -1, {}, {"R-"}},
      {"remembered R comes back", "", "B1-5", "DEFAULT", "BUY", "100", false, false, -1, {"R-B1-5"}, {}},
      {"max show kept on electronic route", "M-500", "", "BATS", "BUY", "600", false, false, -1, {"M-500"}, {}},
      {"max show not above quantity goes", "M-500", "", "BATS", "BUY", "500", false, false, -1, {}, {"M-500"}},
      {"max show on a manual route goes", "M-500", "", "DEFAULT", "BUY", "600", false, false, -1, {}, {"M-500"}},
      {"cover adds 3", "", "", "DEFAULT", "BUY", "100", true, false, -1, {"3"}, {}},
      {"locate code replaces A-", "A-XX", "", "DEFAULT", "SSHRT", "300", false, false, 400, {"A-"}, {"A-XX"}},
      {"no room, no code", "", "", "DEFAULT", "SSHRT", "300", false, false, 150, {}, {"A-"}},
      {"located adds SELFLOC", "", "", "DEFAULT", "SSHRT", "300", false, true, -1, {"A-SELFLOC"}, {}},
      {"no route away", "", "", "ISLAND", "BUY", "100", false, false, -1, {"Z-G"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    view.shortRoom.clear();
    if (c.room >= 0)
      view.shortRoom["IBM"] = c.room;
    Fill(c.side, c.qty);
    bar.m_strSymbol = "IBM";
    bar.m_strRValue = c.remembered;
    bar.SelectRoute(c.route);
    // This must come before the boxes are set, because a route change sets No Route Away by itself
    // and would undo a check made earlier.
    bar.OnSelChangeRoute();
    // The box hangs on the name of the case, so renaming that case would quietly change what it
    // tests.
    bar.SetChecked(COrderBar::kNoRouteAway, std::string(c.name) == "no route away");
    bar.SetChecked(COrderBar::kCover, c.cover);
    if (c.located) {
      view.selfLocating.insert("ACC1");
      view.settings.defaultToLocated = true;
    } else {
      // The located setting stays on for the cases after this one; taking the account off the list
      // of those that locate for themselves is what ends the effect.
      view.selfLocating.clear();
    }
    bar.SetFieldText(COrderBar::kExtraInfo, c.extra);
    bar.SendOrder();
    ASSERT_EQ(view.sent.size(), 1u) << (prompt.shown().empty() ? "" : prompt.last().text);
    NewOrderRequest r = view.sent.back();
    // An item may go out in either of the two texts, so they are joined. The blanks around them
    // let the search for a blank and the item match only where an item begins: "A-" then finds any
    // locate code, but nothing in the middle of a word.
    const std::string text = " " + r.GetCustomerExtra() + " " + r.GetOtherItems() + " ";
    for (const std::string &item : c.in)
      EXPECT_NE(text.find(" " + item), std::string::npos) << item << " in" << text;
    for (const std::string &item : c.out)
      EXPECT_EQ(text.find(" " + item), std::string::npos) << item << " in" << text;
  }
}

TEST_F(OrderBarTest, RouteDependentControls) {
  struct Case {
    std::string route;
    bool boothRouting, defaultToBooth, routeAway;
    bool strategyShown, nraShown, nraChecked, nraEnabled, boothShown, boothChecked;
  };
  // CHX comes up with No Route Away checked and locked even with the setting off. NYSE comes up
  // with it checked when the setting is on, unless booth is the default, which then takes the
  // check. No row has both checked, in keeping with the send, which refuses the pair.
  const std::vector<Case> cases = {
      {"MASTER", false, false, false, true, false, false, true, false, false},
      {"DEFAULT", false, false, true, false, false, false, true, false, false},
      {"ISLAND", false, false, true, false, false, false, true, false, false},
      {"CHX", false, false, false, false, true, true, false, false, false},
      {"NYSE", false, false, true, false, true, true, true, false, false},
      {"NYSE", true, true, true, false, true, false, true, true, true},
      {"NYSE", true, false, false, false, true, false, true, true, false},
  };
  view.destinations["ISLAND"] = "GSISLD";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.route);
    view.settings.boothRouting = c.boothRouting;
    view.settings.defaultToBooth = c.defaultToBooth;
    view.settings.routeAwayByDefault = c.routeAway;
    bar.SelectRoute(c.route);
    // Selecting the entry and reacting to it are two calls. The rows share one bar, so each also
    // shows that what the row before it left behind is overwritten.
    bar.OnSelChangeRoute();
    EXPECT_EQ(bar.IsShown(COrderBar::kStrategy), c.strategyShown);
    EXPECT_EQ(bar.IsShown(COrderBar::kNoRouteAway), c.nraShown);
    EXPECT_EQ(bar.IsChecked(COrderBar::kNoRouteAway), c.nraChecked);
    EXPECT_EQ(bar.IsFieldEnabled(COrderBar::kNoRouteAway), c.nraEnabled);
    EXPECT_EQ(bar.IsShown(COrderBar::kBooth), c.boothShown);
    EXPECT_EQ(bar.IsChecked(COrderBar::kBooth), c.boothChecked);
    if (!c.strategyShown) {
      EXPECT_EQ(bar.GetFieldText(COrderBar::kStrategy), "");
    }
  }
}

TEST_F(OrderBarTest, TypedLettersGiveSideWords) {
  struct Case {
    char letter;
    std::string word;
    bool cover;
  };
  // C and V also buy but check the Cover box, and the M that follows them shows that the check is
  // taken off again. Lower case works as upper case does.
  const std::vector<Case> cases = {{'b', "BUY", false},       {'C', "BUY", true},   {'V', "BUY", true},
                                   {'M', "BUY MINUS", false}, {'S', "SL", false},   {'P', "SL PLUS", false},
                                   {'T', "SSHRT", false},     {'X', "SSHRT", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.letter);
    // Each accepted letter moves the focus on to the quantity, so it is brought back for the next
    // one.
    bar.FocusField(COrderBar::kSideWord);
    bar.TypeChar(COrderBar::kSideWord, c.letter, 0);
    EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), c.word);
    EXPECT_EQ(bar.IsChecked(COrderBar::kCover), c.cover);
    EXPECT_EQ(bar.FocusedField(), COrderBar::kQuantity);
  }
  // Another letter changes nothing.
  bar.TypeChar(COrderBar::kSideWord, 'Q', 0);
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "SSHRT");
}

// What the trader types after the side letter replaces the quantity's "0":
// the focus comes to the field with its text selected, by the letter's own
// advance or by Tab, with or without the bar's window.
TEST_F(OrderBarTest, KeystrokesAfterTheSideLetterGiveTheTypedQuantity) {
  struct Case {
    const char *name;
    bool tabByDefault;
    const char *keys; // after the side letter; '\t' moves to the quantity, '\b' erases
    const char *quantity;
  };
  // In the third case 250 loses two digits and gains two zeros: 250, 25, 2, 20, 200. Were the
  // starting "0" not replaced, the first case would give "0100" or "1000".
  const std::vector<Case> cases = {
      {"side then 100", true, "100", "100"},
      {"side, tab, 100", false, "\t100", "100"},
      {"typed, erased, retyped", true, "250\b\b00", "200"},
      {"erased whole", true, "\b7", "7"},
  };
  for (bool windowed : {false, true}) {
    plat::FakeSurface surface(COrderBar::Template());
    if (windowed)
      bar.Attach(&surface);
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (windowed ? " (window)" : ""));
      bar.ClearOrderEntry();
      ASSERT_EQ(bar.GetFieldText(COrderBar::kQuantity), "0");
      // With the switch off the letter does not move the focus, and the case does so with its tab.
      bar.SetTabByDefault(c.tabByDefault);
      bar.FocusField(COrderBar::kSideWord);
      bar.TypeChar(COrderBar::kSideWord, 'B', 0);
      for (const char *key = c.keys; *key; ++key) {
        if (*key == '\t')
          bar.FocusField(COrderBar::kQuantity);
        else if (windowed)
          surface.TypeChar(COrderBar::kQuantity, static_cast<unsigned char>(*key)); // the window's own typing
        else
          bar.TypeChar(COrderBar::kQuantity, *key, 0);
      }
      EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), c.quantity);
    }
    bar.SetTabByDefault(true);
    if (windowed)
      bar.Attach(nullptr);
  }
  // The other program's characters go at the end once the selection is used.
  bar.ClearOrderEntry();
  bar.FocusField(COrderBar::kSymbol);
  // The first letter replaces the selected text and uses the selection up; the other two are added
  // after it.
  for (char ch : std::string("IBM"))
    bar.TypeChar(COrderBar::kSymbol, ch, 0);
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "IBM");
}

TEST_F(OrderBarTest, UpdateShortSaleCheck) {
  view.selfLocating.insert("SELF1");
  view.settings.defaultToLocated = true;
  // The account has to be one that locates for itself before the side word is set, since the box
  // shows only when both agree.
  bar.OnSelChangeAccount("SELF1");
  bar.SetFieldText(COrderBar::kSideWord, "SSHRT");
  EXPECT_TRUE(bar.IsShown(COrderBar::kLocated));
  EXPECT_TRUE(bar.IsChecked(COrderBar::kLocated));
  // Unchecked by hand, it stays so while typing goes on.
  bar.SetChecked(COrderBar::kLocated, false);
  // A key in another field runs the check again, and that must not bring back a mark the trader
  // took off.
  bar.TypeChar(COrderBar::kSymbol, 'I', 0);
  EXPECT_TRUE(bar.IsShown(COrderBar::kLocated));
  EXPECT_FALSE(bar.IsChecked(COrderBar::kLocated));
  // Another side word hides and clears it; an account that does not locate too.
  bar.SetFieldText(COrderBar::kSideWord, "BUY");
  EXPECT_FALSE(bar.IsShown(COrderBar::kLocated));
  EXPECT_TRUE(bar.IsShown(COrderBar::kCover));
  bar.SetFieldText(COrderBar::kSideWord, "SSHRT");
  // The blanks show that the account is trimmed before it is looked up.
  bar.SetFieldText(COrderBar::kAccount, " OTHER ");
  bar.UpdateShortSaleCheck(false);
  EXPECT_FALSE(bar.IsShown(COrderBar::kLocated));
  EXPECT_FALSE(bar.IsChecked(COrderBar::kLocated));
}

TEST_F(OrderBarTest, ClearAndLoad) {
  view.settings.defaultStockSymbol = "SPY";
  view.settings.defaultMaxShow = "100";
  view.settings.competingMarketMaker = 1;
  // K9 leads to a route that the bar's list does not hold, so it counts as unknown just as a
  // missing key would.
  view.routeKeys = {{"K1", "NYSE"}, {"K9", "NOWHERE"}};
  bar.OnInitDialog();
  EXPECT_TRUE(bar.IsShown(COrderBar::kCompetingMarketMaker));
  bar.OnClickCompetingMarketMaker();
  EXPECT_FALSE(bar.IsChecked(COrderBar::kCompetingMarketMaker));
  // Called directly, because the clear that the set-up posts is only counted by the fake view. It
  // must also bring back the competing market maker mark that the click took off.
  bar.ClearOrderEntry();
  EXPECT_TRUE(bar.IsChecked(COrderBar::kCompetingMarketMaker));
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "SPY");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kExtraInfo), "M-100");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kAccount), "ACC1");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kRoute), "DEFAULT");
  EXPECT_EQ(bar.FocusedField(), COrderBar::kSideWord);

  // Otherwise the load would start from "M-100" in the extra text, and the check that the field is
  // empty would fail.
  view.settings.defaultMaxShow.clear();
  OrderBarLoad order;
  order.side = "SL";
  order.openQuantity = 300;
  order.symbol = "IBM";
  order.priceText = "101.25";
  // The load takes this apart: the three references are remembered without their prefixes, D-K1 is
  // used up as a route key, and nothing is left for the field.
  order.extraItems = "R-B1-5 RO-B2-6 RT-10.5 D-K1";
  order.account = "PRIN";
  ASSERT_TRUE(bar.LoadOrderFields(&order, ""));
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "SL");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "300");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "IBM");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kPrice), "101.25");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kAccount), "PRIN");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kExtraInfo), "");
  EXPECT_EQ(bar.m_strRValue, "B1-5");
  EXPECT_EQ(bar.m_strROValue, "B2-6");
  EXPECT_EQ(bar.m_strRTValue, "10.5");
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kSideWord));
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kQuantity));
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kPrice));
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kSymbol));
  EXPECT_EQ(bar.FocusedField(), COrderBar::kRoute);

  // An unknown route key leaves its item in view; a route key picks its route.
  order.extraItems = "D-K9";
  // Two keys at once: the "K1" passed in picks NYSE, while D-K9 in the order finds no route and
  // stays where the trader can see it.
  ASSERT_TRUE(bar.LoadOrderFields(&order, "K1"));
  EXPECT_EQ(bar.GetFieldText(COrderBar::kExtraInfo), "D-K9");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kRoute), "NYSE");
  EXPECT_FALSE(bar.LoadOrder(nullptr, ""));

  // The send carries the remembered items back and forgets them.
  order.extraItems = "R-B1-5";
  ASSERT_TRUE(bar.LoadOrderFields(&order, ""));
  bar.SendOrder();
  ASSERT_EQ(view.sent.size(), 1u) << (prompt.shown().empty() ? "" : prompt.last().text);
  // The field was empty, so this can only have come from the remembered value.
  EXPECT_NE((" " + Sent().GetCustomerExtra() + " " + Sent().GetOtherItems()).find(" R-B1-5"), std::string::npos);
  EXPECT_TRUE(bar.m_strRValue.empty());
  EXPECT_TRUE(bar.IsFieldEnabled(COrderBar::kSideWord));
}

// Orders of the day over their own records, for loading into the bar.
class BarTestOrders {
public:
  // Each order works on a record held beside it. Both are kept by pointer, so the references and
  // links handed out stay good as more orders are made. The open quantity is what remains of the
  // quantity after executions and cancellations.
  DotOrderImpl &Make(const std::string &branch, int sequence, int quantity, int executed, int cancelled) {
    m_records.push_back(std::make_unique<OrderData>());
    m_orders.push_back(std::make_unique<DotOrderImpl>(m_records.back().get()));
    DotOrderImpl &order = *m_orders.back();
    order.SetBranch(branch.c_str());
    order.SetSequence(sequence);
    order.SetSide("SL");
    order.SetQuantity(quantity);
    order.SetSymbol("IBM");
    order.SetPriceText("101.25");
    order.SetExecutedQuantity(executed);
    order.SetCancelledQuantity(cancelled);
    return order;
  }

private:
  // Declared ahead of the orders so that it is destroyed after them, as each order points into its
  // record.
  std::vector<std::unique_ptr<OrderData>> m_records;
  std::vector<std::unique_ptr<DotOrderImpl>> m_orders;
};

TEST_F(OrderBarTest, LoadingAnOrderOfTheDayRemembersItsReferences) {
  view.settings.principalAccount = "PRIN";
  view.routeKeys = {{"Q12", "NYSE"}};
  struct Case {
    const char *name;
    int kind;           // the desk book's: 1 agency, 2 principal, 3 riskless
    double tradePrice;  // -1: none
    int ownExecuted;    // of 500
    int linked;         // 0 none, 1 open, 2 done
    int secondOfLinked; // the same for the linked order's second link
    int ownSecond;      // the same for the order's own second link
    std::string extra;  // the order's customer extra
    std::string r, ro, rt, account, field;
    bool chosen;
  };
  // A reference reads branch, dash, sequence, as in "L1-2". The linked order's is used while that
  // order has shares open, then the order's own, then none. A riskless order needs a trade price,
  // and 0 counts as one while -1 does not. Its second reference comes from the linked order's
  // second link if open, else from its own, and only with one found is the principal account
  // chosen.
  const std::vector<Case> cases = {
      {"agency: its own reference", 1, -1, 100, 0, 0, 0, "", "B1-1", "", "", "ACC1", "", false},
      {"agency: the open linked order's", 1, -1, 0, 1, 0, 0, "", "L1-2", "", "", "ACC1", "", false},
      {"agency: a done linked order gives way", 1, -1, 0, 2, 0, 0, "", "B1-1", "", "", "ACC1", "", false},
      {"agency: nothing open, no reference", 1, -1, 500, 2, 0, 0, "", "", "", "", "ACC1", "", false},
      {"principal: none", 2, 5, 0, 1, 1, 0, "", "", "", "", "ACC1", "", false},
      {"riskless without a trade price: none", 3, -1, 0, 1, 1, 0, "", "", "", "", "ACC1", "", false},
      {"riskless: linked, its second, the price", 3, 10.5, 0, 1, 1, 1, "", "L1-2", "S1-3", "10.50", "PRIN", "", true},
      {"riskless: the order's own second link", 3, 0, 0, 1, 2, 1, "", "L1-2", "S2-4", "0", "PRIN", "", true},
      {"riskless: no second reference", 3, 7.25, 0, 0, 0, 2, "", "B1-1", "", "7.25", "ACC1", "", false},
      {"only the route key is carried, and a mapped one goes", 2, -1, 0, 0, 0, 0, "X-1 D-Q12", "", "", "", "ACC1", "",
       false},
      {"an unknown route key stays", 2, -1, 0, 0, 0, 0, "D-Q99", "", "", "", "ACC1", "D-Q99", false},
  };
  const auto link = [](BarTestOrders &orders, int state, const std::string &branch, int sequence) -> DotOrder * {
    if (state == 0)
      return nullptr;
    // Done means nothing is left open: 150 executed and 50 cancelled out of 200.
    return &orders.Make(branch, sequence, 200, state == 2 ? 150 : 0, state == 2 ? 50 : 0);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BarTestOrders orders;
    DotOrderImpl &order = orders.Make("B1", 1, 500, c.ownExecuted, 0);
    order.SetCapacity(c.kind);
    order.SetMarkup(c.tradePrice);
    order.SetCustomerExtra(c.extra);
    DotOrder *linked = link(orders, c.linked, "L1", 2);
    order.SetBookLinkedOrder(linked);
    // The second link hangs on the linked order, so there is none to set when the case has no
    // linked order.
    if (linked)
      linked->SetBookLinkingOrder(link(orders, c.secondOfLinked, "S1", 3));
    order.SetBookLinkingOrder(link(orders, c.ownSecond, "S2", 4));

    ASSERT_TRUE(bar.LoadOrder(&order, ""));
    EXPECT_EQ(bar.m_strRValue, c.r);
    EXPECT_EQ(bar.m_strROValue, c.ro);
    EXPECT_EQ(bar.m_strRTValue, c.rt);
    EXPECT_EQ(bar.GetFieldText(COrderBar::kAccount), c.account);
    EXPECT_EQ(bar.m_bAccountChosen, c.chosen);
    EXPECT_EQ(bar.GetFieldText(COrderBar::kExtraInfo), c.field);
    EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "SL");
    // The bar takes what is still open, so 100 executed of 500 loads as 400, and a fully executed
    // order as 0.
    EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), std::to_string(500 - c.ownExecuted));
    EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "IBM");
    EXPECT_EQ(bar.GetFieldText(COrderBar::kPrice), "101.25");
    EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kSideWord));
  }
  // The stock book's route key picks its route; no order leaves the bar
  // emptied.
  BarTestOrders orders;
  ASSERT_TRUE(bar.LoadOrder(&orders.Make("B1", 1, 100, 0, 0), "Q12"));
  EXPECT_EQ(bar.GetFieldText(COrderBar::kRoute), "NYSE");
  EXPECT_FALSE(bar.LoadOrder(nullptr, "Q12"));
  // A load without an order fails, but it still clears and unlocks the bar, so the order before it
  // cannot be sent by mistake.
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "");
  EXPECT_TRUE(bar.IsFieldEnabled(COrderBar::kSideWord));
}

TEST_F(OrderBarTest, StrategyListKeepsTheOwnBranchsTemplatesWhenAsked) {
  view.templates = {{"MINE", "MaxShow"}, {"AWAY", "VWAP"}, {"BARE", "VWAP"}, {"LONGER", "VWAP"}};
  // The branch is the part before the underscore, or the whole text when there is none. BR10 is
  // here to show that the own branch BR1 is compared whole and not as a beginning.
  view.authors = {{"MINE", "BR1_JD"}, {"AWAY", "BR2_JD"}, {"BARE", "BR1"}, {"LONGER", "BR10_JD"}};
  struct Case {
    const char *name;
    bool hide;
    std::vector<std::string> list;
  };
  const std::vector<Case> cases = {
      {"every branch's", false, {"", "AWAY", "BARE", "LONGER", "MINE"}},
      {"own branch only", true, {"", "BARE", "MINE"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.hideAwayBranches = c.hide;
    bar.FillStrategyList();
    EXPECT_EQ(bar.Strategies(), c.list);
  }
  // Without a template manager the list stays as it was.
  view.hasTemplateManager = false;
  // Hiding is turned off so that a refill would bring all four templates back; the short list
  // below therefore proves that nothing was refilled.
  view.hideAwayBranches = false;
  bar.FillStrategyList();
  EXPECT_EQ(bar.Strategies(), (std::vector<std::string>{"", "BARE", "MINE"}));

  // On the window the list holds the same entries, and a selected template
  // that is still listed stays selected.
  plat::FakeSurface surface(COrderBar::Template());
  bar.Attach(&surface);
  view.hasTemplateManager = true;
  ASSERT_TRUE(bar.SelectStrategy("MINE"));
  // The refill drops AWAY and LONGER from around the selected entry, so a selection kept by
  // position alone would end up on the wrong one.
  view.hideAwayBranches = true;
  bar.FillStrategyList();
  std::vector<std::string> shown;
  for (int i = 0; i < surface.GetCount(COrderBar::kStrategy); ++i)
    shown.push_back(surface.GetItemText(COrderBar::kStrategy, i));
  EXPECT_EQ(shown, (std::vector<std::string>{"", "BARE", "MINE"}));
  EXPECT_EQ(surface.GetText(COrderBar::kStrategy), "MINE");
  bar.Attach(nullptr);
}

// Stale spray routes leave the box, in memory and on the window alike; a
// chosen one gives way to "DEFAULT", any other choice stays.
TEST_F(OrderBarTest, RoutesOfAPrefixLeaveTheBoxAndAChosenOneGivesWayToDefault) {
  for (const char *route : {"Spray-FAST", "Spray-SLOW"})
    bar.AddRoute(route);
  // In sorted order, as the bar keeps its routes. "Ping-FAST" stays because only the beginning of
  // the name counts.
  const std::vector<std::string> kept = {"BATS", "CHX", "DEFAULT", "ISLAND", "MASTER", "NYSE", "Ping-FAST", "XPAR"};
  struct Case {
    const char *name;
    bool onWindow;
    std::string chosen;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"in memory, a spray route chosen", false, "Spray-SLOW", "DEFAULT"},
      {"in memory, another route chosen", false, "NYSE", "NYSE"},
      {"on the window, a spray route chosen", true, "Spray-FAST", "DEFAULT"},
      {"on the window, another route chosen", true, "Ping-FAST", "Ping-FAST"},
  };
  // Copied while the bar has no window, so assigning it back gives each case the spray routes
  // again and a bar that is off any surface.
  const COrderBar start = bar;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    bar = start;
    plat::FakeSurface surface(COrderBar::Template());
    if (c.onWindow)
      bar.Attach(&surface);
    ASSERT_TRUE(bar.SelectRoute(c.chosen));
    bar.RemoveRoutesBeginningWith("Spray-");
    EXPECT_EQ(bar.Routes(), kept);
    EXPECT_EQ(bar.GetFieldText(COrderBar::kRoute), c.after);
    if (c.onWindow) {
      std::vector<std::string> shown;
      for (int i = 0; i < surface.GetCount(COrderBar::kRoute); ++i)
        shown.push_back(surface.GetItemText(COrderBar::kRoute, i));
      EXPECT_EQ(shown, kept);
      bar.Attach(nullptr);
    }
  }
}

TEST_F(OrderBarTest, LinkedStrategyTakesTheNextNumberAndIsFiledOnceSent) {
  view.templates = {{"TWAP1", "VWAP"}};
  view.destinations["MASTER"] = "MASTER";
  bar.FillStrategyList();
  struct Case {
    const char *name;
    bool confirm;
    std::string item; // in the request, "" for none
    size_t filed;     // references filed so far
  };
  // The view counts from 7. The declined send uses up 8, so the next order carries 9, and numbers
  // on filed references may have gaps.
  const std::vector<Case> cases = {
      {"first send", true, "Q-7-BR1", 1},
      {"refused confirmation: the number is spent, nothing filed", false, "", 1},
      {"next send", true, "Q-9-BR1", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    view.confirm = c.confirm;
    Fill();
    bar.SelectRoute("MASTER");
    // Run before the strategy is picked, because changing the route sets up the strategy list for
    // that route.
    bar.OnSelChangeRoute();
    ASSERT_TRUE(bar.SelectStrategy("TWAP1"));
    bar.SendOrder();
    ASSERT_EQ(view.sent.size(), c.confirm ? 1u : 0u) << (prompt.shown().empty() ? "" : prompt.last().text);
    if (c.confirm) {
      const std::string items = " " + view.sent.back().GetCustomerExtra() + " " + view.sent.back().GetOtherItems();
      EXPECT_NE(items.find(" " + c.item), std::string::npos) << items;
    }
    // A reference is filed only after the order has gone out, so the count stays at 1 through the
    // declined send.
    EXPECT_EQ(view.linked.size(), c.filed);
  }
  EXPECT_EQ(view.linked, (std::vector<std::string>{"7 TWAP1 BR1 ACC1", "9 TWAP1 BR1 ACC1"}));
}

TEST_F(OrderBarTest, OnItsWindowsControlsTheBarSendsWhatTheControlsHold) {
  plat::FakeSurface surface(COrderBar::Template());
  // The routes were added while the bar had no window, so attaching must carry its lists over to
  // the controls.
  bar.Attach(&surface);
  // The routes added before are in the window's list; the typed letter
  // becomes the side word.
  EXPECT_EQ(surface.GetCount(COrderBar::kRoute), static_cast<int>(bar.Routes().size()));
  surface.SetText(COrderBar::kSideWord, "S");
  bar.OnEditInstruction();
  EXPECT_EQ(surface.GetText(COrderBar::kSideWord), "SL");
  // These texts are put only on the controls, so the request can hold them only if the send reads
  // the window and not the bar's own memory.
  surface.SetText(COrderBar::kQuantity, "200");
  surface.SetText(COrderBar::kSymbol, "IBM");
  surface.SetText(COrderBar::kPrice, "10");
  ASSERT_TRUE(bar.SelectRoute("NYSE"));
  bar.OnSelChangeRoute();
  EXPECT_TRUE(surface.IsVisible(COrderBar::kNoRouteAway));
  bar.SendOrder();
  const NewOrderRequest &r = Sent();
  EXPECT_EQ(r.GetSideText(), "SL");
  EXPECT_EQ(r.GetQuantity(), 200);
  EXPECT_EQ(r.GetRoute(), "NYSE");
  // The account the send worked out is written back to the control as well.
  EXPECT_EQ(surface.GetText(COrderBar::kAccount), "ACC1");
  bar.Attach(nullptr);
}

} // namespace
} // namespace qel

/*
 * Drives the basket order ticket through a fake surface and compares what it shows, asks and hands
 * back. Each run builds a new ticket over a fake station, plays a script of clicks and texts
 * inside the modal loop, and keeps the resulting ticket for the checks that follow. The station
 * holds a real basket collection, so the tests can also follow how many baskets exist and how many
 * references each one has. The station outlives a single run: baskets, settings and quotes carry
 * over to the next run in the same test, and loops over cases have to reset what they change.
 */
#include "app/tools/windows/BasketOrder.h"

#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using T = CBasketOrder;

// The station over a real collection of the day's baskets.
class BasketOrderTicketFakeView final : public BasketTicketView {
public:
  // The folder is the one the collection is told to keep its files in, so each fixture works in
  // its own environment's path. The default customer is what the ticket shows as account until a
  // template or the user brings another.
  explicit BasketOrderTicketFakeView(const std::string &folder) {
    basketSettings.values["FilesDirectory"] = folder;
    baskets.SetSecurities(&securities);
    settings.defaultCustomer = "HOUSE";
  }

  BasketTicketSettings Settings() override { return settings; }
  std::string GetBranch() override { return "ABC"; }
  // An empty account stands for the right to trade all accounts, which a test can take away; a
  // named account can be traded in every test.
  bool CanTradeAccount(const std::string &account) override { return account.empty() ? allAccounts : true; }
  std::vector<std::string> CustomerChoices() override { return {"ACCT1", "HOUSE"}; }
  // An empty account gives no customer. Any other is accepted as it is, and only membership in
  // selfLocating makes a difference, which decides whether Located can show.
  std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &account) override {
    if (account.empty())
      return std::nullopt;
    return BasketOrderCustomer{.capacity = 'A', .selfLocate = selfLocating.count(account) != 0};
  }
  // The explicit optional type gives both arms of the conditional a common type, which nullopt and
  // a string do not have.
  std::optional<std::string> DefaultCustomerOverride(const std::string &symbol) override {
    const auto found = overrides.find(symbol);
    return found == overrides.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  void AddCustomerToLists(const std::string &account) override { added.push_back(account); }
  bool IsAfterMarketClose() override { return afterClose; }
  // True means refused, and the text is kept so a test can see that the refusal came through here
  // and not through a prompt.
  bool RefuseWithoutCreditServer(const std::string &text) override {
    if (creditUp)
      return false;
    refusals.push_back(text);
    return true;
  }
  // Fills both out parameters and returns the booth's id; all three values have to turn up again
  // in the ticket that is sent.
  std::string AskBoothRouting(std::string &floor, std::string &message) override {
    ++boothAsks;
    floor = "AM";
    message = "hello";
    return boothId;
  }
  // With nothing stored the id is AA and the date is empty. Tests write these two keys directly to
  // play a station that has already used ids on some day.
  std::string StoredBasketId() override { return basketSettings.Read("BasketID", "AA"); }
  std::string StoredBasketDate() override { return basketSettings.Read("BasketDate", ""); }

  std::vector<std::shared_ptr<const BasketTemplate>> Templates() override {
    // A vector of shared pointers does not convert to one of shared pointers to const, so the list
    // is built element by element from the iterators.
    return std::vector<std::shared_ptr<const BasketTemplate>>(templates.begin(), templates.end());
  }
  // The pointers are borrowed from the collection and no reference is added here. Any count above
  // the collection's own was therefore taken by the ticket.
  std::vector<Basket *> Baskets() override {
    std::vector<Basket *> out;
    for (const auto &[key, basket] : baskets.Baskets())
      out.push_back(basket.get());
    return out;
  }
  std::shared_ptr<const BasketTemplate> CurrentTemplate() override { return currentTemplate; }
  Basket *CurrentBasket() override { return currentBasket; }
  Basket *CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &basketTemplate, const std::string &branch,
                             double units) override {
    // The station name is fixed to STA1, the same that Working uses, and a search for the new
    // basket by its parts has to name it too.
    return baskets.CreateFromTemplate(basketTemplate, branch, "STA1", units);
  }
  std::vector<std::string> RouteNames() override { return routes; }
  // The answer can depend on the symbol as well as the route: on NYSE, IBM stays on NYSE while
  // ORCL goes to ARCA. A name without a rule resolves to itself, and the kind of use is ignored.
  std::string ResolveDestination(const std::string &route, const std::string &symbol, BasketTicketRouteUse) override {
    if (route == "MASTERQ")
      return "MASTER1";
    if (route == "MLMEX")
      return "MLMEX2";
    if (route == "NYSE")
      return symbol == "ORCL" ? "ARCA" : "NYSE";
    return route == "DEFAULT" ? "BSKT" : route;
  }
  bool IsQuoteFeedConnected() override { return feed; }
  Securities *GetSecurities() override { return &securities; }
  // Rates are keyed by both codes run together, so dollars to euros is USDEUR. A pair without an
  // entry gives 0, and equal codes give 1 without a lookup.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    if (from == to)
      return 1;
    const auto found = rates.find(from + to);
    return found == rates.end() ? 0 : found->second;
  }
  std::string BaseCurrency() override { return baseCurrency; }

  FakeBasketServices services;
  MapBasketSettings basketSettings;
  // Members are initialised in the order they are declared, so the services and settings passed in
  // here have to stay above the collection.
  BasketCollection baskets{services, basketSettings};
  QuotedSecurities securities;
  BasketTicketSettings settings;
  std::vector<std::shared_ptr<BasketTemplate>> templates;
  std::shared_ptr<const BasketTemplate> currentTemplate;
  Basket *currentBasket = nullptr;
  std::set<std::string> selfLocating;
  std::map<std::string, std::string> overrides;
  std::map<std::string, double> rates;
  std::string baseCurrency;
  // The ticket leaves the Ping and Spray names out of its route list. The rows the tests choose by
  // number are therefore 0 DEFAULT, 1 MASTERQ, 2 MLMEX and 3 NYSE.
  std::vector<std::string> routes = {"DEFAULT", "MASTERQ", "MLMEX", "NYSE", "Ping-P1", "Spray-S"};
  std::string boothId = "B7";
  bool allAccounts = true;
  bool afterClose = false;
  bool creditUp = true;
  bool feed = true;
  int boothAsks = 0;
  std::vector<std::string> added;
  std::vector<std::string> refusals;
};

// Holds the two templates, their quotes and the fakes that the tests share. GoogleTest builds a
// new fixture for each test, so nothing leaks from one test to another, only from one run to the
// next inside a test.
class BasketOrderTicketTest : public ::testing::Test {
protected:
  BasketOrderTicketTest() : m_scopedPrompt(m_globalPrompt) {
    // The clock stands at 15:00 UTC on 5 January 2026, which is the same date in American time
    // zones. Stored basket dates are compared with this day, so 01/05/26 is today and 01/04/26 is
    // stale.
    plat::SystemTime now;
    now.wYear = 2026;
    now.wMonth = 1;
    now.wDay = 5;
    now.wHour = 15;
    m_env.clock.SetUtc(now);
    // Written before any ticket opens. The GTC cases choose the last entry of the time in force
    // list and count on it being GTC.
    dov::WriteIniInt("Rir", "EnableGTC", 1);
    // One unit is 100 IBM and 50 MSFT, so the 2 units most tests use make 200 and 100 shares, 300
    // in all. The underlying comes back as U-TECHX in the description of a sent order.
    tech = std::make_shared<BasketTemplate>();
    tech->m_name = "TECH.BSK";
    tech->m_description = "Tech names";
    tech->m_underlying = "TECHX";
    tech->AddItem("IBM", 100);
    tech->AddItem("MSFT", 50);
    auto index = std::make_shared<BasketTemplate>();
    index->m_name = "IDX.BSK";
    index->m_description = "Index";
    // Only this template has a customer of its own, which lets a test see the account change when
    // the template is chosen.
    index->m_customer = "ACCT1";
    index->AddItem("ORCL", 10);
    // The order fixes the rows: Index is row 0 and Tech names is row 1. Working baskets follow
    // from row 2.
    view.templates = {index, tech};
    // Bid, last and ask differ so that the total tells which price was used. For 2 units of
    // TECH.BSK they give 3,970, 4,000 and 4,030.
    Quote("IBM", 10, 9.9, 10.1);
    Quote("MSFT", 20, 19.9, 20.1);
    Quote("ORCL", 5, 4.9, 5.1);
  }

  // Returns the stored security itself, so a later change to it is seen by the ticket.
  QuotedSecurity &Quote(const std::string &symbol, double last, double bid, double ask) {
    QuotedSecurity &security = view.securities.Add(symbol);
    security.last = last;
    security.bid = bid;
    security.ask = ask;
    return security;
  }
  // Runs the ticket modally with the user's script; the result.
  int Run(const std::function<void(plat::FakeSurface &, T &)> &script) {
    // The ticket lives only inside this call. Reference counts read after a run therefore show
    // what it left behind, while counts read in the script include what it still holds.
    T ticket(fakes.services, BasketTicketRoles::Of(view), &windows);
    // The script has to be queued first, because DoModal does not return until the ticket closes.
    // Capturing by reference works since the script is played inside that call.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, ticket);
      // A script that leaves the ticket open is ended with Cancel, as otherwise the modal loop
      // would have no end. Tests of a refusal rely on this and expect kIdCancel as the result.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    const int result = ticket.DoModal();
    // Taken while the ticket still exists, after Cancel as well as after a send.
    sent = ticket.Ticket();
    return result;
  }
  // TECH.BSK, buy 2 at the bid for ACCT1, on the default route.
  static void Fill(plat::FakeSurface &s) {
    // The basket comes first because choosing one can also fill other fields, such as the account
    // from the template's customer. The side, units, price base and account that follow complete
    // an order that passes the checks, so a test needs to change only what it is about.
    s.Choose(T::kBasketList, 1);
    s.Click(T::kBuy);
    s.SetText(T::kUnits, "2");
    s.Click(T::kBid);
    s.SetText(T::kAccount, "ACCT1");
  }
  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }
  // A basket of the collection sent in part: `sent` shares of each line.
  Basket &Working(int64_t sentShares, double units = 2) {
    // The basket belongs to the collection, and the reference returned is good for as long as the
    // collection keeps it.
    Basket *basket = view.baskets.CreateFromTemplate(tech, "ABC", "STA1", units);
    // Without this mark the ticket does not list the basket, whatever is left to send.
    basket->SetOriginatedHere(true);
    basket->SetSideCode('B');
    for (const auto &[symbol, line] : basket->Items())
      line->AddSentQuantity(sentShares);
    basket->SaveBenchFile();
    // Comes after the side and the sent shares are in, so that the basket is worked out from its
    // final lines.
    basket->Recalculate();
    return *basket;
  }
  // Reads the boxes of the window services handed to the ticket, in the order they appeared. Boxes
  // put to m_globalPrompt are not among them.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }

  // The order of these members matters: the view takes its folder from m_env, and m_scopedPrompt
  // is given m_globalPrompt. Each has to be declared after what it uses, which also makes it go
  // first when the fixture is torn down.
  testkit::StationEnv m_env;
  plat::ScriptedPromptService m_globalPrompt;
  plat::ScopedPromptService m_scopedPrompt;
  plat::FakeWindowServices fakes;
  BasketOrderTicketFakeView view{m_env.path()};
  BasketTicketWindows windows;
  std::shared_ptr<BasketTemplate> tech;
  // The outcome of the latest run; each run overwrites it.
  BasketOrderTicket sent;
};

// Five rows could appear besides the away basket, but only four do: both templates, the basket
// sent in part and the one with nothing sent. The fully sent basket and the one not sent from here
// are left out.
TEST_F(BasketOrderTicketTest, OpensOnTemplatesAndTheWorkingBasketsStillToSend) {
  Basket &half = Working(100); // 100 of 200 IBM, 100 of 100 MSFT: 66.67%
  Basket &done = Working(200);
  // Zero units give a target of zero shares. The basket must still be listed, with 0.00% and not
  // the result of a division by zero.
  Basket &empty = *view.baskets.CreateFromTemplate(tech, "ABC", "STA1", 0);
  empty.SetOriginatedHere(true);
  Basket &away = *view.baskets.CreateFromTemplate(tech, "ABC", "STA1", 1); // not sent from here
  (void)done;
  (void)away;
  view.currentBasket = &half;
  // Differs from the station's ABC, so the branch shown can only come from the basket.
  half.SetBranch("XYZ");
  view.basketSettings.values["BasketID"] = "AK";
  view.basketSettings.values["BasketDate"] = "01/05/26";
  Run([&](plat::FakeSurface &s, T &ticket) {
    EXPECT_EQ(
        Items(s, T::kBasketList),
        (std::vector<std::string>{"Index", "Tech names", "Tech names - " + half.GetBasketId() + " (66.67% prev. sent)",
                                  "Tech names - " + empty.GetBasketId() + " (0.00% prev. sent)"}));
    // Listing a basket takes a reference, so that it cannot go away while its row points to it.
    EXPECT_EQ(half.GetRefCount(), 2) << "the collection's and the ticket's";
    EXPECT_EQ(s.GetCurSel(T::kBasketList), 2) << "the document's current basket";
    EXPECT_EQ(ticket.ChosenBasket(), &half);
    EXPECT_EQ(s.GetText(T::kBranch), "XYZ");
    EXPECT_EQ(s.GetText(T::kBasketId), half.GetBasketId());
    // The name is padded to 15 characters, and the doubled percent sign prints a single one.
    EXPECT_EQ(s.GetText(T::kBasketText), fmt::sprintf("%-15s (66.67%% prev. sent)", half.GetName()));
    EXPECT_FALSE(s.IsEnabled(T::kUnits)) << "part of it is sent";
    EXPECT_TRUE(s.IsEnabled(T::kBuy));
    EXPECT_FALSE(s.IsEnabled(T::kSell)) << "a buy basket";
    EXPECT_EQ(Items(s, T::kDestination), (std::vector<std::string>{"DEFAULT", "MASTERQ", "MLMEX", "NYSE"}));
    EXPECT_EQ(s.GetText(T::kDestination), "DEFAULT");
    EXPECT_EQ(s.GetText(T::kAccount), "HOUSE");
    EXPECT_EQ(s.GetText(T::kPercentOfRemainder), "100");
    EXPECT_EQ(s.GetText(T::kTif), "DAY");
    EXPECT_FALSE(s.IsVisible(T::kCompetingMM));

    // Going back to a template undoes what the working basket had fixed: there is no chosen
    // basket, both sides are open again, and the id is the stored AK, valid because its date is
    // today's.
    s.Choose(T::kBasketList, 1); // a template: the stored id of today
    EXPECT_EQ(ticket.ChosenBasket(), nullptr);
    EXPECT_EQ(s.GetText(T::kBasketId), "AK");
    EXPECT_EQ(s.GetText(T::kBasketText), "TECH.BSK");
    EXPECT_TRUE(s.IsEnabled(T::kSell));
    EXPECT_FALSE(s.IsEnabled(T::kBenchmark));
    s.Choose(T::kBasketList, 0);
    EXPECT_EQ(s.GetText(T::kAccount), "ACCT1") << "the template's customer";
  });
  EXPECT_EQ(half.GetRefCount(), 1) << "given back at Cancel";
  EXPECT_EQ(empty.GetRefCount(), 1);
}

TEST_F(BasketOrderTicketTest, SettingsShapeTheTicket) {
  // With -1 even a basket made today is left out. The one made below has nothing sent and would
  // otherwise be listed.
  view.settings.numberOfPreviousDaysToShow = -1;
  view.settings.competingMarketMaker = 1;
  view.settings.showExtraCustomerField = false;
  view.allAccounts = false;
  view.feed = false;
  Working(0);
  view.basketSettings.values["BasketID"] = "AK";
  // The stored AK counts only on its own day, so the ids start again at AA.
  view.basketSettings.values["BasketDate"] = "01/04/26"; // yesterday's
  Run([&](plat::FakeSurface &s, T &) {
    EXPECT_EQ(Items(s, T::kBasketList), (std::vector<std::string>{"Index", "Tech names"}));
    EXPECT_EQ(s.GetText(T::kBasketId), "AA");
    EXPECT_TRUE(s.IsVisible(T::kCompetingMM));
    EXPECT_EQ(s.GetCheck(T::kCompetingMM), plat::kBstChecked);
    EXPECT_FALSE(s.IsVisible(T::kExtra));
    EXPECT_FALSE(s.IsVisible(T::kBranch));
    // Without the quote feed the bases that need a quote are off, and so are the modifiers that
    // would adjust them. Market needs no quote and stays on.
    for (int id : {T::kBid, T::kAsk, T::kLast, T::kMidpoint, T::kPrevClose, T::kUp, T::kCents})
      EXPECT_FALSE(s.IsEnabled(id)) << id;
    EXPECT_TRUE(s.IsEnabled(T::kMarket));
  });
}

// The checks stop at the first failure, in their order, with its text.
TEST_F(BasketOrderTicketTest, ChecksRefuseWithTheirTexts) {
  // The station hook runs before the ticket opens and the change hook runs after Fill, just before
  // Send. A setting the ticket reads at opening therefore belongs in the first.
  struct Case {
    const char *name;
    std::function<void(BasketOrderTicketFakeView &)> station;
    std::function<void(plat::FakeSurface &)> change;
    std::string first; // the first box
  };
  const auto none = [](BasketOrderTicketFakeView &) {};
  // Each case spoils an order that is otherwise complete, so the first box names the check under
  // test. Where two checks could object, the expected text also fixes which of them comes first.
  const std::vector<Case> cases = {
      {"no side", none, [](plat::FakeSurface &s) { s.SetCheck(T::kBuy, 0); }, "Missing Instruction"},
      {"no units", none, [](plat::FakeSurface &s) { s.SetText(T::kUnits, "0"); }, "Missing Quantity"},
      {"units no number", none, [](plat::FakeSurface &s) { s.SetText(T::kUnits, "x"); }, "Missing Quantity"},
      {"MLMEX over 50", none,
       [](plat::FakeSurface &s) {
         // 51 is one over the route's 50. It is also more than the 21 that brings up the question
         // about many baskets, so the route's limit has to be checked before that question.
         s.Choose(T::kDestination, 2);
         s.SetText(T::kUnits, "51");
       },
       "Exceed max quantity 50 of route MLMEX."},
      {"quantity limit",
       [](BasketOrderTicketFakeView &v) {
         // The same 21 units are refused outright here, one above the limit of 20, while the next
         // case, with default settings, only asks.
         v.settings.disallowAboveQuantity = 1;
         v.settings.warnAboveQuantity = 20;
       },
       [](plat::FakeSurface &s) { s.SetText(T::kUnits, "21"); },
       "Your basket order exceeds your '20' quantity limit.  Basket not sent."},
      {"many baskets asked", none, [](plat::FakeSurface &s) { s.SetText(T::kUnits, "21"); },
       "Are you sure that you want to send '21' baskets?"},
      {"percent over 100", none, [](plat::FakeSurface &s) { s.SetText(T::kPercentOfRemainder, "100.5"); },
       "Invalid Percent.\nPercent must be less than or equal to 100.0%"},
      {"negative percent", none, [](plat::FakeSurface &s) { s.SetText(T::kPercentOfRemainder, "-5"); },
       "Invalid Percent.\nPercent must be less than or equal to 100.0%"},
      {"no account", none, [](plat::FakeSurface &s) { s.SetText(T::kAccount, ""); }, "Missing Customer"},
      {"account too long", none, [](plat::FakeSurface &s) { s.SetText(T::kAccount, std::string(21, 'A')); },
       "Maximum Customer length exceeded."},
      {"account with a blank", none, [](plat::FakeSurface &s) { s.SetText(T::kAccount, "AC C1"); },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes."},
      {"GTC after the close", [](BasketOrderTicketFakeView &v) { v.afterClose = true; },
       [](plat::FakeSurface &s) { s.Choose(T::kTif, s.GetCount(T::kTif) - 1); },
       "GTCs may not be entered or modified after market hours."},
      {"GTC without DNR", none, [](plat::FakeSurface &s) { s.Choose(T::kTif, s.GetCount(T::kTif) - 1); },
       "GTC orders require DNR/DNI"},
      {"no price base", none, [](plat::FakeSurface &s) { s.SetCheck(T::kBid, 0); }, "Missing Price"},
      {"seller days no number", none, [](plat::FakeSurface &s) { s.SetText(T::kSellerDays, "x1"); },
       "Invalid Seller Days."},
      {"branch with a blank", none, [](plat::FakeSurface &s) { s.SetText(T::kBranch, "A B"); },
       "Invalid Branch is entered.  Branch may only contain letters and numbers."},
      {"no branch", none, [](plat::FakeSurface &s) { s.SetText(T::kBranch, " "); }, "Missing Branch"},
      {"no basket id", none, [](plat::FakeSurface &s) { s.SetText(T::kBasketId, ""); }, "Invalid Basket ID."},
      {"cents no number", none, [](plat::FakeSurface &s) { s.SetText(T::kCents, "5x"); }, "Invalid Cents."},
      {"down over 100%", none,
       [](plat::FakeSurface &s) {
         s.Click(T::kDown);
         s.SetText(T::kPercent, "101");
       },
       "You cannot adjust the price down more than 100%"},
      {"cents and percent", none,
       [](plat::FakeSurface &s) {
         s.Click(T::kUp);
         s.SetText(T::kCents, "5");
         s.SetText(T::kPercent, "1");
       },
       "You can't change BOTH by cents and percent"},
      {"cents without a direction", none, [](plat::FakeSurface &s) { s.SetText(T::kCents, "5"); },
       "Please select Up or Down."},
      {"cents typed at market", none,
       [](plat::FakeSurface &s) {
         // The modifiers do not go with Market, yet a typed amount without a direction is still
         // reported as such.
         s.Click(T::kMarket);
         s.SetText(T::kCents, "5");
       },
       "Please select Up or Down."},
      {"up at market leaves no base", none,
       [](plat::FakeSurface &s) {
         // Up takes the Market choice away because a market order has no price to adjust. No base
         // is left, and that is what Send reports.
         s.Click(T::kMarket);
         s.Click(T::kUp);
       },
       "Missing Price"},
      {"how much up", none, [](plat::FakeSurface &s) { s.Click(T::kUp); }, "How Much Up?"},
      {"on close at market", none,
       [](plat::FakeSurface &s) {
         s.Click(T::kMarket);
         s.Click(T::kOnClose);
       },
       "You can't check 'On Close' for Market orders.  Select 'Market On Close' instead."},
      {"no route", [](BasketOrderTicketFakeView &v) { v.routes = {"Ping-P1"}; }, [](plat::FakeSurface &) {},
       "No route selected."},
      {"max show on MASTER", none,
       [](plat::FakeSurface &s) {
         // The view resolves MASTERQ to MASTER1, and Max Show is refused there although 100 is a
         // valid number.
         s.Choose(T::kDestination, 1);
         s.SetText(T::kMaxShow, "100");
       },
       "MaxShow not allowed for MASTER orders"},
      {"max show no number", none, [](plat::FakeSurface &s) { s.SetText(T::kMaxShow, "1 A-X"); }, "Invalid MaxShow."},
      {"booth without an eligible line", [](BasketOrderTicketFakeView &v) { v.settings.boothRouting = true; },
       [](plat::FakeSurface &s) {
         s.Choose(T::kDestination, 3); // NYSE
         s.SetText(T::kUnits, "1");    // IBM 100, MSFT 50: only IBM has 100
         // Half of one unit is 50 IBM and 25 MSFT, so no line reaches the 100 shares the booth
         // needs.
         s.SetText(T::kPercentOfRemainder, "50");
         s.Click(T::kBooth);
       },
       "There aren't any orders eligible for Booth routing.  Please deselect Booth routing or submit eligible "
       "orders."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the boxes of the case before, so that front() is this case's first one.
    fakes.prompt.Clear();
    BasketOrderTicketFakeView &station = view;
    // The view is shared by all cases, so whatever a station hook may have changed is put back
    // first. Replacing the settings also loses the default customer, which is why it is set again.
    station.settings = BasketTicketSettings{};
    station.settings.defaultCustomer = "HOUSE";
    station.afterClose = false;
    station.routes = {"DEFAULT", "MASTERQ", "MLMEX", "NYSE", "Ping-P1", "Spray-S"};
    c.station(station);
    fakes.prompt.QueueAnswer(plat::kIdNo); // a question is answered No
    const int result = Run([&](plat::FakeSurface &s, T &) {
      Fill(s);
      c.change(s);
      s.Click(T::kSend);
      // Has to be checked inside the script, since Run cancels an open ticket right afterwards.
      EXPECT_FALSE(s.modal_ended()) << "the ticket stays open";
    });
    EXPECT_EQ(result, plat::kIdCancel);
    // Stops here when no box was shown, because front() on an empty list is undefined.
    ASSERT_FALSE(fakes.prompt.shown().empty());
    EXPECT_EQ(fakes.prompt.shown().front().text, c.first);
    EXPECT_EQ(view.baskets.Count(), 0u) << "nothing made";
  }
}

// Follows one send from the fields to the finished ticket. Several values change on the way: the
// cover side goes out as a plain buy, the blanks around Max Show are dropped, and the extra text
// is rearranged and joined with the underlying.
TEST_F(BasketOrderTicketTest, ATemplateSendsAsANewBasketWithTheTicketsValues) {
  view.settings.boothRouting = true;
  view.settings.confirmEachOrder = true;
  const int result = Run([&](plat::FakeSurface &s, T &ticket) {
    Fill(s);
    s.Choose(T::kDestination, 3); // NYSE: IBM and MSFT go to the floor
    // The booth check box shows only once a route that can use it is chosen, so the route comes
    // first.
    s.Click(T::kBooth);
    s.Click(T::kUp);
    s.SetText(T::kCents, "3");
    s.Click(T::kDoNotReduce);
    // The leading number moves behind the text, and 3 XY goes out as XY 3 U-TECHX.
    s.SetText(T::kExtra, "3 XY");
    s.Click(T::kBuyToCover);
    s.SetText(T::kMaxShow, " 200 ");
    EXPECT_EQ(ticket.SendSide(), 1);
    ASSERT_TRUE(s.IsVisible(T::kBooth));
    // Answers are used in the order they are queued, so they have to follow the order of the
    // questions: booth first, then the confirmation.
    fakes.prompt.QueueAnswer(plat::kIdYes); // the booth symbols
    fakes.prompt.QueueAnswer(plat::kIdYes); // the confirmation
    EXPECT_TRUE(s.PressKey(plat::kVkReturn)) << "Enter sends";
  });
  ASSERT_EQ(result, plat::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "The following symbol(s) will be routed to the Booth:\nIBM, MSFT\n\nDo you wish to continue?",
                         "BUY 2 TECH.BSK @ BID Plus 3 Cents\n\nBasket ID AA\n\nDo you wish to continue?"}));
  // Nothing was stored, so the new basket took AA, under the branch, day and station it was made
  // with.
  Basket *basket = view.baskets.FindByParts("ABC", LocalDateNumber(), "STA1", "AA");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(sent.basket, basket);
  EXPECT_EQ(basket->GetRefCount(), 1) << "the collection's stands for the send's";
  EXPECT_EQ(basket->GetSideCode(), 'B');
  EXPECT_EQ(basket->GetCustomer(), "ACCT1");
  EXPECT_TRUE(basket->IsOriginatedHere());
  EXPECT_TRUE(basket->IsAnalysisOnly()) << "until its first order";
  // 2 units of 100 shares.
  EXPECT_EQ(basket->FindItem("IBM")->GetTargetQuantity(), 200);

  // Members not set here are expected at their defaults, percentOfRemainder among them, since the
  // script leaves that field alone.
  BasketOrderTicket expected;
  expected.result = plat::kIdOk;
  expected.basket = basket;
  expected.account = "ACCT1";
  expected.side = "BUY";
  expected.priceBasis = "BID";
  expected.units = 2;
  expected.up = true;
  expected.cents = 3;
  // The ticket keeps the route as chosen and not what it resolves to for a symbol.
  expected.destination = "NYSE";
  expected.basketId = "AA";
  expected.branch = "ABC";
  expected.description = "XY 3 U-TECHX";
  expected.timeInForce = "DAY";
  expected.doNotReduceIncrease = true;
  expected.maxShow = "200";
  expected.confirmEach = true;
  expected.booth = true;
  expected.boothId = "B7";
  expected.boothExchange = "AM";
  expected.boothMessage = "hello";
  // Turns a ticket into one line of text, so a single comparison covers it and a failure prints
  // both tickets in full. A member added to BasketOrderTicket has to be added here too, or a
  // difference in it goes unnoticed. The basket is compared by address, so an equal copy would not
  // pass.
  const auto fields = [](const BasketOrderTicket &t) {
    return fmt::sprintf(
        "%d %p %s %s %s %.2f %d %d%d %d %.2f %d %s %s %s %s %s %d%d%d%d%d %s %s %d%d%d %d %s %s %s %d %d", t.result,
        static_cast<const void *>(t.basket), t.account, t.side, t.priceBasis, t.percentOfRemainder, t.units, t.up,
        t.down, t.cents, t.percent, t.onClose, t.destination, t.basketId, t.branch, t.description, t.timeInForce,
        t.allOrNone, t.doNotReduceIncrease, t.cash, t.nextDay, t.tryToStop, t.sellerDays, t.maxShow, t.confirmEach,
        t.indexArbitrage, t.competingMarketMaker, t.booth, t.boothId, t.boothExchange, t.boothMessage, t.noRouteAway,
        t.located);
  };
  EXPECT_EQ(fields(sent), fields(expected));
}

// The limit question comes after the basket has been made from the template, so answering No has
// to undo that: the basket leaves the collection, its id is free again and the ticket has nothing
// chosen.
TEST_F(BasketOrderTicketTest, DecliningTheDollarLimitGivesANewBasketBack) {
  view.settings.basketDollarLimit = 1000; // 2 x (100 x 10 + 50 x 20) = 4,000 at the last
  fakes.prompt.QueueAnswer(plat::kIdYes); // confirmation
  fakes.prompt.QueueAnswer(plat::kIdNo);  // the limit question
  Run([&](plat::FakeSurface &s, T &ticket) {
    Fill(s);
    s.Click(T::kSend);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(ticket.ChosenBasket(), nullptr);
    EXPECT_EQ(s.GetText(T::kBasketId), "") << "its id given back";
    EXPECT_EQ(s.GetText(T::kBasketText), "");
    EXPECT_EQ(s.GetCurSel(T::kBasketList), -1);
  });
  // The last box, since the confirmation was shown before it.
  EXPECT_EQ(fakes.prompt.shown().back().text,
            "Your basket order for $4,000.00 exceeds your dollar limit.\nDo you still want to send it?");
  EXPECT_EQ(view.baskets.Count(), 0u);
  EXPECT_EQ(view.basketSettings.values["BasketID"], "AA") << "the next basket takes the id again";
}

TEST_F(BasketOrderTicketTest, ARefusalAtTheDollarLimitKeepsTheBasketForTheNextSendAndCancelGivesItBack) {
  // Taken as 0, the limit is exceeded by any order with a value, here the 4,000.00 of 2 units at
  // the last price.
  view.settings.basketDollarLimit = -5; // counts as 0
  // Turns the question of the test above into a refusal. As the user did not decline, the ticket
  // keeps the basket it has made.
  view.settings.disallowAboveLimit = true;
  Run([&](plat::FakeSurface &s, T &ticket) {
    Fill(s);
    s.Click(T::kSend);
    // The second Send has to find the basket left by the first; making another would use up an id
    // and leave two in the collection.
    s.Click(T::kSend);
    EXPECT_FALSE(s.modal_ended());
    ASSERT_NE(ticket.ChosenBasket(), nullptr);
    // The one reference is from making the basket; a refused send adds none.
    EXPECT_EQ(ticket.ChosenBasket()->GetRefCount(), 1);
    EXPECT_EQ(view.baskets.Count(), 1u) << "the second Send made no other basket";
  });
  EXPECT_EQ(Shown().back(), "Your basket order for $4,000.00 exceeds your dollar limit.  Basket not sent.");
  EXPECT_EQ(view.baskets.Count(), 0u) << "never sent: gone with the ticket";
}

TEST_F(BasketOrderTicketTest, AWorkingBasketSendsAShareOfItsRemainder) {
  // 200 of 300 shares are sent, so the remainder is 100 IBM and the order is for half of it.
  Basket &half = Working(100);
  view.currentBasket = &half;
  const int result = Run([&](plat::FakeSurface &s, T &) {
    s.Click(T::kBuy);
    s.Click(T::kAsk);
    s.SetText(T::kAccount, "ACCT1");
    s.SetText(T::kPercentOfRemainder, "50");
    s.SetText(T::kUnits, "21"); // partly sent: not asked about
    // No answer is queued. The confirmation passes on the fake prompt's own default.
    s.Click(T::kSend);
  });
  ASSERT_EQ(result, plat::kIdOk);
  // A single box proves that the 21 units did not bring up the question about many baskets.
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"BUY 50.00% of Remainder of  21 " +
                                      fmt::sprintf("%-15s (66.67%% prev. sent)", half.GetName()) +
                                      " @ ASK\n\nBasket ID " + half.GetBasketId() + "\n\nDo you wish to continue?"}));
  EXPECT_EQ(sent.basket, &half);
  EXPECT_EQ(sent.percentOfRemainder, 50);
  EXPECT_EQ(half.GetRefCount(), 2) << "the collection's and the send's; the list's given back";
  // The 21 typed above appears in the confirmation but does not resize a basket that is already
  // partly sent.
  EXPECT_EQ(half.GetShares(), 2) << "the units of a basket partly sent stay";
  EXPECT_EQ(view.baskets.Count(), 1u);
}

TEST_F(BasketOrderTicketTest, WithoutTheCreditServerNothingIsChecked) {
  view.creditUp = false;
  Run([&](plat::FakeSurface &s, T &) {
    Fill(s);
    s.Click(T::kSend);
  });
  // The refusal goes through the view, and even the confirmation is not reached although the order
  // is complete.
  EXPECT_EQ(view.refusals, std::vector<std::string>{"Tarv6 connection is down.  Basket NOT SENT."});
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

TEST_F(BasketOrderTicketTest, TheEstimateFollowsSideBaseModifierAndCurrency) {
  // The change is made on top of Fill, which has already chosen buy, 2 units and the bid.
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> change;
    std::string shown;
  };
  // 2 units: IBM 200 at 10.1 ask, MSFT 100 at 20.1 ask = 4,030.00.
  const std::vector<Case> cases = {
      {"buy at the ask", [](plat::FakeSurface &s) { s.Click(T::kAsk); }, "Est Cash: (4,030.00)"},
      {"sell at market takes the bid",
       [](plat::FakeSurface &s) {
         // A sell at market is valued at the bid: 200 x 9.9 + 100 x 19.9 = 3,970. Money coming in
         // is shown plain, and money going out for a buy stands in parentheses.
         s.Click(T::kSell);
         s.Click(T::kMarket);
       },
       "Est Cash: 3,970.00"},
      {"up 5 cents on every share",
       [](plat::FakeSurface &s) {
         // 5 cents on 300 shares add 15.00 to the 4,030.00.
         s.Click(T::kAsk);
         s.Click(T::kUp);
         s.SetText(T::kCents, "5");
       },
       "Est Cash: (4,045.00)"},
      {"half the units", [](plat::FakeSurface &s) { s.SetText(T::kPercentOfRemainder, "50"), s.Click(T::kAsk); },
       "Est Cash: (2,015.00)"},
      {"no side", [](plat::FakeSurface &s) { s.SetCheck(T::kBuy, 0), s.Click(T::kAsk); }, ""},
      {"no base", [](plat::FakeSurface &s) { s.SetCheck(T::kBid, 0); }, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Run([&](plat::FakeSurface &s, T &ticket) {
      Fill(s);
      c.change(s);
      // Asked for directly, so the text is compared once all the edits are in.
      ticket.UpdateEstimatedCash();
      EXPECT_EQ(s.GetText(T::kEstimatedCash), c.shown);
    });
  }

  // A line without a last price leaves the estimate open; a base currency
  // converts the dollars.
  Run([&](plat::FakeSurface &s, T &ticket) {
    Fill(s);
    s.Click(T::kLast);
    // A last price of 0 counts as missing, and one such line is enough to withhold the whole
    // total. Adding a symbol that exists gives back its entry, so the bid and ask stay.
    view.securities.Add("MSFT").last = 0;
    ticket.UpdateEstimatedCash();
    EXPECT_EQ(s.GetText(T::kEstimatedCash), "Est Cash: (Missing Data)");
    view.securities.Add("MSFT").last = 20;
    view.baseCurrency = "EUR";
    // The 4,000 dollars at the last price become 2,000 at this rate.
    view.rates["USDEUR"] = 0.5;
    ticket.UpdateEstimatedCash();
    EXPECT_EQ(s.GetText(T::kEstimatedCash), "Est Cash: (2,000.00)");
  });
}

TEST_F(BasketOrderTicketTest, LocatedBoothAndNoRouteAwayShowWhereTheyApply) {
  // Neither ACCT1 nor HOUSE locates for itself; only SELF does, and only MSFT is mapped to it.
  // That mapping counts under the default customer HOUSE but not under ACCT1, which was entered by
  // hand.
  view.selfLocating = {"SELF"};
  view.overrides = {{"MSFT", "SELF"}};
  view.settings.defaultToLocated = true;
  view.settings.boothRouting = true;
  view.settings.routeAwayByDefault = true;
  Run([&](plat::FakeSurface &s, T &) {
    Fill(s);
    s.Click(T::kSellShort);
    EXPECT_FALSE(s.IsVisible(T::kLocated)) << "ACCT1 does not locate";
    s.Type(T::kAccount, "HOUSE");
    EXPECT_TRUE(s.IsVisible(T::kLocated)) << "MSFT's own account does";
    EXPECT_EQ(s.GetCheck(T::kLocated), plat::kBstChecked);
    s.Click(T::kSell);
    EXPECT_FALSE(s.IsVisible(T::kLocated));

    EXPECT_FALSE(s.IsVisible(T::kBooth));
    s.Choose(T::kDestination, 3); // NYSE
    EXPECT_TRUE(s.IsVisible(T::kBooth));
    EXPECT_TRUE(s.IsVisible(T::kNoRouteAway));
    EXPECT_EQ(s.GetCheck(T::kNoRouteAway), plat::kBstChecked);
    s.Choose(T::kDestination, 0);
    EXPECT_FALSE(s.IsVisible(T::kBooth));
    EXPECT_FALSE(s.IsVisible(T::kNoRouteAway));

    // 24 letters and two blanks are more than the 20 an account may have. The field is cut when it
    // loses focus, and the shortened account is the one added to the customer lists.
    s.Type(T::kAccount, std::string(24, 'Q') + "  ");
    s.LeaveFocus(T::kAccount);
    EXPECT_EQ(s.GetText(T::kAccount), std::string(20, 'Q'));
  });
  EXPECT_EQ(view.added.back(), std::string(20, 'Q'));
}

TEST_F(BasketOrderTicketTest, ReloadStartsOverForTheCurrentBasket) {
  Run([&](plat::FakeSurface &s, T &) {
    Fill(s);
    s.Click(T::kCash);
    s.SetText(T::kExtra, "XY");
    // Made while the ticket is open, so it is not in the list until the reload reads the
    // collection again.
    Basket &half = Working(100);
    view.currentBasket = &half;
    ASSERT_TRUE(windows.ReloadVisible());
    EXPECT_EQ(s.GetCheck(T::kBuy), plat::kBstUnchecked);
    EXPECT_EQ(s.GetCheck(T::kBid), plat::kBstUnchecked);
    EXPECT_EQ(s.GetCheck(T::kCash), plat::kBstUnchecked);
    EXPECT_EQ(s.GetText(T::kExtra), "");
    EXPECT_EQ(s.GetText(T::kAccount), "HOUSE");
    EXPECT_EQ(s.GetCount(T::kBasketList), 3) << "the new working basket joins the list";
    EXPECT_EQ(s.GetCurSel(T::kBasketList), 2);
    // One reference for the collection and one for the ticket, as when the basket is listed at
    // opening.
    EXPECT_EQ(half.GetRefCount(), 2);
    // A second reload has to replace the rows of the first and not add to them.
    ASSERT_TRUE(windows.ReloadVisible());
    EXPECT_EQ(s.GetCount(T::kBasketList), 3) << "listed once";
  });
  // The ticket takes itself out of the windows object when it closes, so a later reload finds
  // nothing to act on and returns false.
  EXPECT_EQ(windows.Open(), nullptr);
  EXPECT_FALSE(windows.ReloadVisible());
}

} // namespace
} // namespace qel

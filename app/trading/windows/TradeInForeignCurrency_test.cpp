/*
 * Drives the foreign-currency stock ticket through a fake dialog surface and checks what it shows,
 * what it asks and which floating orders it registers or reprices. One fake view plays both roles
 * the ticket is given: it serves quotes and orders from maps the tests fill, and it records the
 * ticket's calls for the assertions. The fixture loads that view with stocks and currency pairs,
 * opens the ticket and types entries into it. Prompt answers have to be queued before the click on
 * Send, because the ticket asks its questions within that click.
 */
#include "app/trading/windows/TradeInForeignCurrency.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/trading/windows/TradeInForeignCurrencyViews.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using ForeignTicket = CTradeInForeignCurrencyDisplay;

// Lookups return copies out of public maps, so a test changes an answer by writing the map, and
// the ticket sees the change the next time it asks.
class TradeInForeignCurrencyTestView : public ForeignCurrencyTicketView {
public:
  std::vector<std::string> CurrencyList() override { return {"EUR", "JPY", "GBP"}; }
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "ARCA"}; }
  std::vector<std::string> AccountChoices() override { return {"ACC1"}; }
  std::string DefaultCustomer() override { return "ACC1"; }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "ACC1"; }
  std::string DefaultLimitCurrency() override { return ""; }
  std::string GetBranch() override { return "ABC"; }
  bool CanTradeEmptyAccount() override { return false; }
  // Decides which way round a pair is named: EUR is quoted against the dollar and gives EUR/USD,
  // while JPY is not and gives USD/JPY.
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR" || currency == "GBP"; }
  bool Listen(const std::string &symbol, const std::string &, plat::WindowId) override {
    // The symbol is recorded even when neither map knows it, so the set holds what the ticket
    // asked for and not just what was found.
    listened.insert(symbol);
    return stocks.count(symbol) != 0 || pairs.count(symbol) != 0;
  }
  std::optional<ForeignStockQuote> StockQuote(const std::string &symbol) override {
    const auto found = stocks.find(symbol);
    return found == stocks.end() ? std::nullopt : std::optional<ForeignStockQuote>(found->second);
  }
  std::optional<ForeignPairQuoteState> PairQuote(const std::string &symbol) override {
    const auto found = pairs.find(symbol);
    return found == pairs.end() ? std::nullopt : std::optional<ForeignPairQuoteState>(found->second);
  }
  // Erasing here keeps the set equal to what is being followed now; a symbol or pair the ticket
  // has left must not remain in it.
  void StopListening(const std::string &symbol, plat::WindowId) override { listened.erase(symbol); }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    // DEFAULT resolves to ARCA, so an order entered with the DEFAULT route is expected to carry
    // ARCA.
    return route == "DEFAULT" ? "ARCA" : route;
  }
  bool IsOffFloorOptionsOnly(const std::string &) override { return false; }
  std::string TraderId() override { return "TR1"; }
  std::string StationId() override { return "ST1"; }
  void FillIdentity(NewOrderRequest &request, const std::string &) override {
    request.SetDeliverTo("DOV");
    request.SetCapacity('A');
  }
  bool AutoFxPossible() override { return true; }
  std::string AddFloatingOrder(const NewOrderRequest &stock, double price, const std::string &limitCurrency,
                               const NewOrderRequest &hedge, bool tPlus3, bool autoFx) override {
    // Positional initialisation: the values must stay in the order in which Added declares its
    // fields. The key counts from one, so the first order registered gets "K1".
    added.push_back({stock, price, limitCurrency, hedge, tPlus3, autoFx});
    return "K" + std::to_string(added.size());
  }
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  void EnableOrderBar(bool enable) override { orderBar.push_back(enable); }
  std::optional<ForeignFloatingOrder> FindFloatingOrder(const std::string &key) override {
    const auto found = floating.find(key);
    return found == floating.end() ? std::nullopt : std::optional<ForeignFloatingOrder>(found->second);
  }
  bool ChangeFloatingOrderPrice(const std::string &key, double price) override {
    const auto found = floating.find(key);
    if (found == floating.end())
      return false;
    // Recorded after the lookup has succeeded, so a price change for an order that has gone leaves
    // no trace in the list.
    repriced.emplace_back(key, price);
    found->second.limitPrice = price;
    return true;
  }

  // One registered order as the ticket passed it. The last two fields are both bool, so swapping
  // them, here or where the record is built, would still compile and would mix up the two flags.
  struct Added {
    NewOrderRequest stock;
    double price;
    std::string limitCurrency;
    NewOrderRequest hedge;
    bool tPlus3;
    bool autoFx;
  };
  std::map<std::string, ForeignStockQuote> stocks;
  std::map<std::string, ForeignPairQuoteState> pairs;
  std::set<std::string> listened;
  std::vector<Added> added;
  std::vector<std::string> history;
  std::vector<bool> orderBar;
  std::map<std::string, ForeignFloatingOrder> floating;
  std::vector<std::pair<std::string, double>> repriced;
};

// Holds one station with its clock, loop, fake windows and view. A test may open several tickets
// one after another; window then points to the latest one.
class TradeInForeignCurrencyTest : public ::testing::Test {
protected:
  TradeInForeignCurrencyTest() {
    fakes.services.SetLoop(&loop);
    // The dollar stock. Its prices divide by the 1.2 bid of EUR/USD into the texts the first test
    // expects, for example 30 / 1.2 = 25 for the last price.
    view.stocks["IBM"] = {.tradeCurrency = "USD",
                          .line = "IBM 30 +1 29.9-30.1",
                          .last = 30,
                          .bid = 29.9,
                          .ask = 30.1,
                          .netChange = 1,
                          .tick = 0};
    view.stocks["SONY-T"] = {.tradeCurrency = "JPY",
                             .line = "SONY-T 3000",
                             .last = 3000,
                             .bid = 2990,
                             .ask = 3010,
                             .netChange = -5,
                             .tick = 1};
    // A sterling stock, which together with a euro limit makes an order with no dollar side. Net
    // change and tick keep their defaults of 0 and 255.
    view.stocks["BP-L"] = {.tradeCurrency = "GBP", .line = "BP-L 4", .last = 4, .bid = 3.9, .ask = 4.1};
    // Bid and ask differ in each pair so that a result tells which side was used: 20 EUR becomes
    // 24 USD at the 1.2 bid but 25 USD at the 1.25 ask.
    view.pairs["EUR/USD_Q5"] = {.symbol = "EUR/USD_Q5", .bid = 1.2, .ask = 1.25, .settlementDate = 20260107};
    view.pairs["EUR/GBP_Q5"] = {.symbol = "EUR/GBP_Q5", .bid = 0.85, .ask = 0.86, .settlementDate = 20260107};
    view.pairs["USD/JPY_Q5"] = {.symbol = "USD/JPY_Q5", .bid = 109, .ask = 110, .settlementDate = 20260107};
    // The same prices as the plain yen pair but a value date one day later; the symbol's ending is
    // what tells the two apart.
    view.pairs["USD/JPY_Q5_TT+3"] = {.symbol = "USD/JPY_Q5_TT+3", .bid = 109, .ask = 110, .settlementDate = 20260108};
  }
  plat::FakeSurface &Open(const std::string &changeKey = {}) {
    // The view is passed twice, once for each role: the desk the ticket reads from and the outlet
    // it sends through.
    window = new ForeignTicket(fakes.services, view, view, changeKey);
    // The ticket deletes itself when it closes, so neither window nor the returned surface may be
    // used after a Send or Cancel that closes it.
    window->SetAutoDelete(true);
    EXPECT_TRUE(window->Create());
    return *fakes.dialogs.OpenSurface(ForeignTicket::kIdd);
  }
  // Types the order as a trader does, field by field.
  void Enter(plat::FakeSurface &s, const char *instruction, const char *quantity, const char *symbol, const char *price,
             const char *currency) {
    // The change handlers are called by hand, each right after the field it belongs to has been
    // set. The price goes in last because picking a currency can prefill it.
    s.SelectString(ForeignTicket::kInstruction, instruction);
    s.SetText(ForeignTicket::kQuantity, quantity);
    s.SetText(ForeignTicket::kSymbol, symbol);
    window->OnSymbolChanged();
    s.SelectString(ForeignTicket::kCurrency, currency);
    window->OnCurrencyChanged();
    s.SetText(ForeignTicket::kPrice, price);
  }

  // Members are built in this order: the loop takes its clock from env, so env has to stay above
  // it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  TradeInForeignCurrencyTestView view;
  ForeignTicket *window = nullptr;
};

// A new euro-priced order from entry to close. The limit converts at the pair's bid, 20 x 1.2 = 24
// USD, and the hedge sells 100 x 20 = 2,000 EUR at that same 1.2.
TEST_F(TradeInForeignCurrencyTest, AUsStockPricedInEurosHedgesBySellingEurosAtTheBid) {
  plat::FakeSurface &s = Open();
  EXPECT_EQ(view.orderBar, std::vector<bool>{false});
  Enter(s, "Buy", "100", "IBM", "20", "EUR");
  EXPECT_EQ(window->PairSymbol(), "EUR/USD_Q5");
  EXPECT_EQ(view.listened, (std::set<std::string>{"IBM", "EUR/USD_Q5"}));
  // Refreshes the quote texts directly, without moving the loop's clock. The converted line
  // divides by the bid: change 1 / 1.2 = 0.8333, bid 29.9 / 1.2 = 24.9167, ask 30.1 / 1.2 =
  // 25.0833.
  window->UpdateQuotes();
  EXPECT_EQ(s.GetText(ForeignTicket::kLimitLabel), "24 USD");
  EXPECT_EQ(s.GetText(ForeignTicket::kConvertedLine), "     25 +0.8333  24.9167-25.0833 EUR");
  s.SetCheck(ForeignTicket::kAutoFx, plat::kBstChecked);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(ForeignTicket::kSend);
  ASSERT_EQ(view.added.size(), 1u) << ::testing::PrintToString(fakes.prompt.shown().size());
  EXPECT_EQ(fakes.prompt.last().text,
            "Buy 100 IBM at 24 USD (20 EUR)\r\n(Est.) SL 2,000 EUR at 1.20 (BID)\r\n\r\nDo you wish to continue?");
  auto &added = view.added[0];
  EXPECT_EQ(added.stock.GetSideText(), "BUY");
  EXPECT_DOUBLE_EQ(added.stock.GetLimitPrice(), 24);
  EXPECT_EQ(added.stock.GetRoute(), "ARCA");
  // A stock that trades in dollars carries no "O-" item; the yen test below checks the opposite
  // case.
  EXPECT_EQ(added.stock.FormatCustomerExtra("").find("O-"), std::string::npos) << added.stock.FormatCustomerExtra("");
  // The floating order keeps the limit as typed, in euros, while the stock request holds the
  // converted 24 USD.
  EXPECT_DOUBLE_EQ(added.price, 20);
  EXPECT_EQ(added.limitCurrency, "EUR");
  EXPECT_TRUE(added.autoFx);
  EXPECT_EQ(added.hedge.GetSymbol(), "EUR/USD CURRENCY");
  EXPECT_EQ(added.hedge.GetSideText(), "SL");
  EXPECT_EQ(added.hedge.GetQuantity(), 2000);
  EXPECT_DOUBLE_EQ(added.hedge.GetLimitPrice(), 1.2);
  EXPECT_EQ(added.hedge.GetRoute(), "ABMOFX");
  const std::string items = added.hedge.FormatCustomerExtra("");
  for (const char *item : {"O-EUR", "CN-ACC1", "SD-20260107"})
    EXPECT_NE(items.find(item), std::string::npos) << item << " in " << items;
  EXPECT_EQ(view.history, std::vector<std::string>{"IBM"});
  // Without Keep the ticket closed, and the order bar is back.
  EXPECT_EQ(fakes.dialogs.OpenSurface(ForeignTicket::kIdd), nullptr);
  EXPECT_EQ(view.orderBar, (std::vector<bool>{false, true}));
}

// Here the dollar is the limit currency and the stock trades in yen, so the conversion runs the
// other way and uses the ask: 25 x 110 = 2750. The bid would have given 2725.
TEST_F(TradeInForeignCurrencyTest, AYenStockSoldAtADollarLimitCarriesItsTradeCurrency) {
  plat::FakeSurface &s = Open();
  // Ticked before the entries are typed, so the pair chosen on the currency change is already the
  // T+3 one.
  s.SetCheck(ForeignTicket::kTPlus3, plat::kBstChecked);
  Enter(s, "Sell", "100", "SONY-T", "25", "USD");
  EXPECT_EQ(window->PairSymbol(), "USD/JPY_Q5_TT+3");
  s.SetCheck(ForeignTicket::kKeep, plat::kBstChecked);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(ForeignTicket::kSend);
  ASSERT_EQ(view.added.size(), 1u) << fakes.prompt.last().text;
  auto &added = view.added[0];
  EXPECT_EQ(added.stock.GetSideText(), "SL");
  EXPECT_DOUBLE_EQ(added.stock.GetLimitPrice(), 2750);
  EXPECT_NE(added.stock.FormatCustomerExtra("").find("O-JPY"), std::string::npos)
      << added.stock.FormatCustomerExtra("");
  EXPECT_EQ(added.hedge.GetSymbol(), "USD/JPY CURRENCY");
  EXPECT_EQ(added.hedge.GetSideText(), "SL");
  // The hedge is sized in yen, 100 x 2750 = 275,000, and not as the 2,500 dollars of the limit.
  EXPECT_EQ(added.hedge.GetQuantity(), 275000);
  EXPECT_TRUE(added.tPlus3);
  EXPECT_FALSE(added.autoFx);
  EXPECT_NE(added.hedge.FormatCustomerExtra("").find("Z-W"), std::string::npos) << added.hedge.FormatCustomerExtra("");
  // Keep pressed in: the ticket stays with its entries.
  ASSERT_NE(fakes.dialogs.OpenSurface(ForeignTicket::kIdd), nullptr);
  EXPECT_EQ(s.GetText(ForeignTicket::kSymbol), "SONY-T");
}

// Each case has to end with no order registered, whether the ticket refuses the entry or the
// trader answers No. The record is not cleared between cases, so an order from an earlier case
// would fail the later ones too.
TEST_F(TradeInForeignCurrencyTest, RefusedOrDeclinedOrdersRegisterNothing) {
  struct Case {
    const char *name;
    const char *symbol;
    const char *price;
    const char *currency;
    double pairBid;
    int answer;
    const char *box;
  };
  // In the sterling case the view does hold an EUR/GBP pair with a rate, so the refusal comes from
  // the missing dollar side and not from a missing rate. An empty box text means the prompt's
  // wording is not compared.
  const Case cases[] = {
      {"no rate", "IBM", "20", "EUR", 0, plat::kIdYes, "Cannot convert limit price to currency of stock."},
      {"neither in dollars", "BP-L", "20", "EUR", 1.2, plat::kIdYes,
       "The currency specified or the securitiy's currency of trade must be USD."},
      {"market price", "IBM", "MKT", "EUR", 1.2, plat::kIdYes, "Please enter a limit price."},
      {"no price", "IBM", " ", "EUR", 1.2, plat::kIdYes, "Missing Price."},
      {"declined", "IBM", "20", "EUR", 1.2, plat::kIdNo, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    // A bid of 0 stands for a pair without a rate; the other cases put 1.2 back.
    view.pairs["EUR/USD_Q5"].bid = c.pairBid;
    plat::FakeSurface &s = Open();
    Enter(s, "Buy", "100", c.symbol, c.price, c.currency);
    fakes.prompt.QueueAnswer(c.answer);
    s.Click(ForeignTicket::kSend);
    EXPECT_TRUE(view.added.empty());
    ASSERT_FALSE(fakes.prompt.shown().empty());
    if (*c.box)
      EXPECT_EQ(fakes.prompt.last().text, c.box);
    // A refused or declined ticket is still open, so it is cancelled before the next case opens
    // its own.
    s.Click(plat::kIdCancel);
  }
}

// An automatic currency order needs the pair's value date. Without one the ticket asks first, and
// after a Yes it registers the stock order with autoFx off although the box was ticked.
TEST_F(TradeInForeignCurrencyTest, AutoFxWithoutAValueDateAsksThenSendsWithoutIt) {
  view.pairs["EUR/USD_Q5"].settlementDate = 0;
  plat::FakeSurface &s = Open();
  Enter(s, "Buy", "100", "IBM", "20", "EUR");
  s.SetCheck(ForeignTicket::kAutoFx, plat::kBstChecked);
  // Two answers for two prompts in order: the warning about the currency order, then the order
  // confirmation, which must lack the estimated hedge line.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(ForeignTicket::kSend);
  ASSERT_EQ(view.added.size(), 1u);
  EXPECT_FALSE(view.added[0].autoFx);
  ASSERT_EQ(fakes.prompt.shown().size(), 2u);
  EXPECT_EQ(fakes.prompt.shown()[0].text,
            "Could not generate auto FX order.  FX will NOT be sent.  Do you wish to continue?");
  EXPECT_EQ(fakes.prompt.shown()[1].text.find("(Est.)"), std::string::npos);
}

// No price is typed here: the ticket fills in the stock's last price in the picked currency, 30 /
// 1.2 = 25.
TEST_F(TradeInForeignCurrencyTest, ACurrencyPickedPrefillsTheConvertedLastPrice) {
  plat::FakeSurface &s = Open();
  s.SelectString(ForeignTicket::kInstruction, "Buy");
  s.SetText(ForeignTicket::kSymbol, "IBM");
  window->OnSymbolChanged();
  s.SelectString(ForeignTicket::kCurrency, "EUR");
  window->OnCurrencyChanged();
  // The prefill is checked after one timer period has passed on the manual clock.
  loop.AdvanceMs(ForeignTicket::kTimerMs);
  EXPECT_EQ(s.GetText(ForeignTicket::kPrice), "25");
}

// Opened for a floating order, the ticket shows the order, locks every
// field but the price, and Send gives the order its new limit and closes;
// a price that is no limit is refused with the focus on the price, and an
// order that went meanwhile closes the ticket with nothing changed.
TEST_F(TradeInForeignCurrencyTest, AFloatingOrdersTicketChangesItsLimitOnly) {
  // Account ACC2 and branch XYZ differ from the view's defaults ACC1 and ABC, so seeing them in
  // the fields proves they came from the order.
  view.floating["ST1-7"] = {.key = "ST1-7",
                            .sideText = "BUY",
                            .symbol = "IBM",
                            .quantity = 100,
                            .account = "ACC2",
                            .branch = "XYZ",
                            .route = "ARCA",
                            .limitCurrency = "EUR",
                            .limitPrice = 20,
                            .tPlus3 = false,
                            .autoFx = true};
  plat::FakeSurface &s = Open("ST1-7");
  EXPECT_TRUE(window->ChangesPrice());
  EXPECT_EQ(s.GetTitle(), "Trade in Foreign Currency - Change Price for ST1-7");
  const std::pair<int, const char *> shown[] = {
      {ForeignTicket::kInstruction, "Buy"}, {ForeignTicket::kQuantity, "100"}, {ForeignTicket::kSymbol, "IBM"},
      {ForeignTicket::kCustomer, "ACC2"},   {ForeignTicket::kBranch, "XYZ"},   {ForeignTicket::kRoute, "ARCA"},
      {ForeignTicket::kCurrency, "EUR"},    {ForeignTicket::kPrice, "20"},
  };
  for (const auto &[id, text] : shown) {
    EXPECT_EQ(s.GetText(id), text) << id;
    if (id != ForeignTicket::kPrice)
      EXPECT_FALSE(s.IsEnabled(id)) << id;
  }
  EXPECT_TRUE(s.IsEnabled(ForeignTicket::kPrice));
  EXPECT_EQ(s.GetCheck(ForeignTicket::kAutoFx), plat::kBstChecked);
  EXPECT_FALSE(s.IsEnabled(ForeignTicket::kAutoFx));
  EXPECT_EQ(s.GetCheck(ForeignTicket::kShowDetails), plat::kBstChecked);
  EXPECT_EQ(window->PairSymbol(), "EUR/USD_Q5") << "the order's pair is followed";
  EXPECT_NE(s.GetText(ForeignTicket::kDetails).find("Buy 100 IBM at 24 USD (20 EUR)"), std::string::npos)
      << s.GetText(ForeignTicket::kDetails);

  struct Refused {
    const char *price;
    const char *text;
  } const refused[] = {{" ", "Missing Price."},
                       {"abc", "Invalid Price."},
                       {"MKT", "Please enter a limit price."},
                       {"21 STP", "Invalid Price."}};
  for (const Refused &c : refused) {
    SCOPED_TRACE(c.price);
    s.SetText(ForeignTicket::kPrice, c.price);
    // The focus is moved away first, otherwise the check that a refusal puts it on the price could
    // pass without any move.
    s.SetFocus(ForeignTicket::kQuantity);
    s.Click(ForeignTicket::kSend);
    EXPECT_EQ(fakes.prompt.last().text, c.text);
    EXPECT_EQ(s.GetFocus(), ForeignTicket::kPrice);
    EXPECT_TRUE(view.repriced.empty());
    EXPECT_TRUE(view.added.empty());
  }
  s.SetText(ForeignTicket::kPrice, "21.5");
  s.Click(ForeignTicket::kSend);
  EXPECT_EQ(view.repriced, (std::vector<std::pair<std::string, double>>{{"ST1-7", 21.5}}));
  EXPECT_TRUE(view.added.empty()) << "no new floating order";
  EXPECT_EQ(fakes.dialogs.OpenSurface(ForeignTicket::kIdd), nullptr) << "the ticket closed";

  // The order went while the ticket was open: Send closes it.
  plat::FakeSurface &again = Open("ST1-7");
  view.floating.clear();
  again.SetText(ForeignTicket::kPrice, "22");
  again.Click(ForeignTicket::kSend);
  // Still the single change made by the first ticket; the 22 typed for the vanished order went
  // nowhere.
  EXPECT_EQ(view.repriced.size(), 1u);
  EXPECT_EQ(fakes.dialogs.OpenSurface(ForeignTicket::kIdd), nullptr);

  // A key that names no floating order opens a ticket for a new order.
  plat::FakeSurface &fresh = Open("ST1-8");
  EXPECT_FALSE(window->ChangesPrice());
  EXPECT_EQ(fresh.GetTitle(), "Trade in Foreign Currency");
  EXPECT_TRUE(fresh.IsEnabled(ForeignTicket::kSymbol));
}

} // namespace
} // namespace qel

// The order import and the currency windows over a real document and the
// local test router, through the window areas' own stations: pasted rows
// checked, credit-checked through the document's credit-limit session and sent
// through the document's send path; a booking sent to FXECHO; a currency
// order at two dealers' quotes from the local generation-4 quote server; a
// foreign stock's floating order held, re-priced from its blotter row and
// cancelled from it.
// What the router received is read back with the station's own dialect
// reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/ConditionalRows.h"
#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/BatchCreditChecker.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/windows/BookFxTradeStation.h"
#include "app/trading/windows/BookFxTrade.h"
#include "app/trading/windows/ForeignCurrencyWindowStation.h"
#include "app/trading/windows/FxTrade.h"
#include "app/trading/windows/FxTradeWindowStation.h"
#include "app/trading/windows/ImportOrder.h"
#include "app/trading/windows/ImportOrderWindowStation.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/ScaleOrder.h"
#include "app/trading/windows/ScaleOrderStation.h"
#include "app/trading/windows/TradeInForeignCurrency.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/testing/QuietTicketChecks.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/SpreadStationOverDocument.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/CrossAndCurrencyRolesOf.h"
#include "tests/OptionFeedOnLoopback.h"
#include "tests/StockTicketRolesOf.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The order bar's view as far as the scale ticket reads it, over the
// document: its routes, customers and branch; live prices are the typed ones.
class FxTicketsEntryView : public OrderEntryView, public QuietTicketChecks {
public:
  explicit FxTicketsEntryView(CBarDoc &doc) : m_doc(doc) { m_settings.defaultCustomer = "ACC1"; }
  const OrderEntrySettings &Settings() const override { return m_settings; }
  void SetCurrentSecurity(const std::string &) override {}
  std::string GetDefaultAccountForSymbol(const std::string &) override { return "ACC1"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    return KtwCustomer{.account = account};
  }
  bool IsSelfLocating(const std::string &) override { return false; }
  std::string GetBranch() override { return m_doc.GetBranch(); }
  // The scale ticket's plain order text goes out through the document.
  int SendOrderMessage(const TextOrderArgs &args) override { return m_doc.SendOrderMessage(args); }
  bool CanTradeAccount(const std::string &) override { return false; }
  void AddCustomerToLists(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override {
    return m_doc.ResolveDestination(route, symbol, false, false, false, false, false);
  }
  bool IsForeignExchange(const std::string &) override { return false; }
  std::string GetForeignExchangeSuffix(const std::string &) override { return {}; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return {}; }
  std::string RouteForKey(const std::string &) override { return {}; }
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  std::string SprayRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &) override { return {}; }
  bool AskQvrInformation(NewOrderRequest &, std::string &, std::string &) override { return true; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    return m_doc.SendNewOrder(&request, args);
  }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return false; }
  void PostClear() override {}

private:
  CBarDoc &m_doc;
  OrderEntrySettings m_settings;
};

class FxTicketsTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    // No quotes are served here: the price filter would decline every order
    // for want of one.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);
    dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    m_fakes.services.SetLoop(&m_loop);
    // The branch's stock routes as the router announces them.
    m_doc->Appliers().Destinations().SetBranch("ABC");
    for (const char *line : {"OUTQ_LCL_MSG ABC DEFAULT ARCA", "OUTQ_LCL_MSG ABC ARCA ARCA"})
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(line));
    m_spreads = std::make_unique<SpreadStationViews>(SpreadStationRolesOf(*m_doc));
    // The booking books through the order bar's send path and checks, as
    // the program's window area builds it (no send confirmation dialog).
    m_bookingEntry = std::make_unique<OrderEntryStation>(OrderEntryStation::FindRoles(FindWindowAreaRoles(*m_doc)),
                                                         OrderEntryStation::Links{.bar = &m_bookingBarView});
    const ViewSet areaRoles = FindWindowAreaRoles(*m_doc);
    m_import = std::make_unique<ImportOrderWindowStation>(
        testing_roles::StockTicketRolesOf(areaRoles), RolesOf(*m_bookingEntry),
        ImportOrderWindowStation::Spreads{
            .station = *m_spreads, .engine = *m_spreads, .sends = *m_spreads, .credit = *m_spreads},
        [this](std::string &first, std::string &last) {
          first = "A1";
          last = m_lastCell;
          return true;
        });
    m_booking = std::make_unique<BookFxTradeStation>(
        BookFxTradeStation::Roles{.foundation = *areaRoles.Find<FoundationHost>(),
                                  .quotes = *areaRoles.Find<QuoteSources>(),
                                  .customers = *areaRoles.Find<ApplierRole>(),
                                  .station = *areaRoles.Find<StationRole>(),
                                  .send = *areaRoles.Find<SendRole>(),
                                  .choices = areaRoles.Find<CustomerChoices>(),
                                  .credit = areaRoles.Find<CreditSessionLink>(),
                                  .creditServer = areaRoles.Find<BatchCreditChecker>(),
                                  .accounts = m_bookingEntry.get(),
                                  .entry = m_bookingEntry.get(),
                                  .checks = m_bookingEntry.get()});
    m_entry = std::make_unique<FxTicketsEntryView>(*m_doc);
    m_scale = std::make_unique<ScaleOrderStation>(testing_roles::StockTicketRolesOf(areaRoles), *m_spreads, *m_spreads,
                                                  RolesOf(*m_entry));
  }
  void TearDown() override {
    m_booking.reset();
    m_bookingEntry.reset();
    m_doc.reset();
    m_import.reset();
    m_scale.reset();
    m_entry.reset();
  }
  std::vector<tools::StationMessage> To(const std::string &destination) const {
    std::vector<tools::StationMessage> out;
    for (const auto &m : m_router->Received())
      if (m.destination == destination)
        out.push_back(m);
    return out;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : m_fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  // The import window run: the action, then Send.
  void ImportAndSend(int action) {
    CImportOrder window(m_fakes.services, ImportOrderRoles::Of(*m_import));
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Click(action);
      m_count = s.GetText(CImportOrder::kCount);
      s.Click(CImportOrder::kSend);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    window.DoModal();
    m_loop.RunPending();
  }
  static std::string Field(const tools::StationMessage &message, int tag) {
    dov::CZovevFIX order(dov::CZovevFIX::kOrder);
    if (order.Parse(message.body, false) <= 0)
      return "(unreadable) " + message.body;
    return order.GetFieldText(tag);
  }

  plat::FakeWindowServices m_fakes;
  PassingCheckSteps m_checkSteps;
  std::unique_ptr<SpreadStationViews> m_spreads;
  std::unique_ptr<ImportOrderWindowStation> m_import;
  COrderBar m_bookingBar;
  OrderBarViewOver m_bookingBarView{m_bookingBar};
  std::unique_ptr<OrderEntryStation> m_bookingEntry;
  std::unique_ptr<BookFxTradeStation> m_booking;
  std::unique_ptr<FxTicketsEntryView> m_entry;
  std::unique_ptr<ScaleOrderStation> m_scale;
  std::string m_lastCell = "L9";
  std::string m_count;
};

TEST_F(FxTicketsTest, PastedRowsAreCheckedThenAllSentMarkedAsImported) {
  m_fakes.clipboard.SetText("B;100;IBM;10.5;ACC1;ARCA;D-X1\n"
                            "B;100;IBM;;ACC1\n"
                            "S;200;MSFT;25;ACC2;ARCA;Z-G;GTC\n");
  ImportAndSend(CImportOrder::kPaste);
  EXPECT_EQ(m_count, "2");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Errors occurred on '1' items.\n\nB;100;IBM;;ACC1\n"});
  ASSERT_TRUE(RunUntil([&] { return To("ARCA").size() >= 2; })) << m_router->Received().size();
  const auto orders = To("ARCA");
  EXPECT_EQ(Field(orders[0], dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Field(orders[0], dov::tag::kOrderQty), "100");
  EXPECT_NE(Field(orders[0], dov::tag::kCustomerExtra).find("Z-M"), std::string::npos)
      << Field(orders[0], dov::tag::kCustomerExtra);
  EXPECT_EQ(Field(orders[1], dov::tag::kSymbol), "MSFT");
  EXPECT_NE(Field(orders[1], dov::tag::kCustomerExtra).find("Z-MG"), std::string::npos)
      << Field(orders[1], dov::tag::kCustomerExtra);
}

TEST_F(FxTicketsTest, ACustomerOverItsLimitKeepsTheWholeImportHome) {
  m_credit->code = 0;
  m_credit->verdictText = "over the limit";
  m_fakes.clipboard.SetText("B;100;IBM;10.5;ACC1;ARCA\nB;50;MSFT;20;ACC2;ARCA\n");
  ImportAndSend(CImportOrder::kPaste);
  EXPECT_EQ(m_count, "2");
  ASSERT_TRUE(RunUntil([&] { return To("NOTICE").size() >= 2; }));
  m_loop.RunPending();
  EXPECT_TRUE(To("ARCA").empty());
  EXPECT_NE(To("NOTICE")[0].body.find("IMPORT ORDER Credit Check Error: over the limit."), std::string::npos)
      << To("NOTICE")[0].body;
}

TEST_F(FxTicketsTest, ABookingReachesFxechoWithItsPriceByTerms) {
  CBookFxTrade window(m_fakes.services, *m_booking, *m_booking);
  ASSERT_TRUE(window.Create());
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CBookFxTrade::kIdd);
  s.SelectString(CBookFxTrade::kFirstCurrency, "USD");
  window.OnCurrencyChanged();
  s.SelectString(CBookFxTrade::kSecondCurrency, "JPY");
  window.OnCurrencyChanged();
  s.SetText(CBookFxTrade::kFirstQuantity, "1000000");
  s.SetText(CBookFxTrade::kSecondQuantity, "110500000");
  s.SetText(CBookFxTrade::kRate, "110.5");
  s.SetText(CBookFxTrade::kContra, "ACC1");
  s.SetCheck(CBookFxTrade::kKeep, plat::kBstChecked);
  s.Click(CBookFxTrade::kBook);
  ASSERT_TRUE(RunUntil([&] { return To("FXECHO").size() >= 1; })) << m_router->Received().size();
  const auto booking = To("FXECHO")[0];
  EXPECT_EQ(Field(booking, dov::tag::kSymbol), "USD/JPY CURRENCY");
  EXPECT_EQ(Field(booking, dov::tag::kOrderQty), "110500000");
  EXPECT_DOUBLE_EQ(std::stod(Field(booking, dov::tag::kPrice)), 110.5);
  EXPECT_NE(Field(booking, dov::tag::kCustomerExtra).find("CN-FX_DEALER"), std::string::npos)
      << Field(booking, dov::tag::kCustomerExtra);
  window.DestroyWindow();
}

TEST_F(FxTicketsTest, AScaleSeriesOfFiveOrdersStepsItsPriceAtTheRouter) {
  CScaleOrder ticket(m_fakes.services, m_scale->Entry(), *m_scale);
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CScaleOrder::kBuy);
    s.SetText(CScaleOrder::kQuantity, "100");
    s.SetText(CScaleOrder::kSymbol, "IBM");
    s.SetText(CScaleOrder::kPrice, "10");
    s.SetText(CScaleOrder::kNumber, "5");
    s.SetText(CScaleOrder::kIncrement, "0.25");
    s.SelectString(CScaleOrder::kRoute, "ARCA");
    s.Click(CScaleOrder::kSend);
    if (!s.modal_ended())
      s.Click(plat::kIdCancel);
  });
  ticket.DoModal();
  ASSERT_TRUE(RunUntil([&] { return To("ARCA").size() >= 5; }))
      << m_router->Received().size() << " " << ::testing::PrintToString(Boxes());
  const auto orders = To("ARCA");
  const double prices[] = {10, 9.75, 9.5, 9.25, 9};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Field(orders[i], dov::tag::kSymbol), "IBM");
    EXPECT_EQ(Field(orders[i], dov::tag::kOrderQty), "100");
    EXPECT_DOUBLE_EQ(std::stod(Field(orders[i], dov::tag::kPrice)), prices[i]) << i;
  }
}

// The currency feed of the test: its own securities and the option quote
// processor on the local generation-4 server.
class FxTicketsCurrencySources final : public QuoteSources {
public:
  explicit FxTicketsCurrencySources(testkit::OptionFeedOnLoopback &feed, Securities &securities)
      : m_feed(feed), m_securities(securities) {}
  Securities *GetSecurities() override { return &m_securities; }
  CStockQuoteProcessor *Stock() override { return nullptr; }
  COptionFutureQuoteProcessor *Option() override { return m_feed.processor.get(); }
  CTimeAndSalesProcessor *TimeAndSales() override { return nullptr; }

private:
  testkit::OptionFeedOnLoopback &m_feed;
  Securities &m_securities;
};

class FxTicketsCurrencyTest : public FxTicketsTest {
protected:
  void SetUp() override {
    FxTicketsTest::SetUp();
    if (HasFatalFailure())
      return;
    dov::WriteIniInt("FxTrade", "ConfirmOrder", 0);
    // The windows draw no quotes while the station starts.
    m_doc->EndStartupMode();
    m_entitlements.Set(QuoteService::Currencies);
    m_securities.SetEntitlements(&m_entitlements);
    InstallOptionFeedKinds(m_securities);
    ASSERT_TRUE(m_feed.Start(m_env, m_loop, m_host, m_securities, "EUR/USD|104=1.236|106=1.234\n"));
    m_frame = std::make_unique<FxTradeWindowStation>(
        testing_roles::CurrencyRolesOf(FindWindowAreaRoles(*m_doc)),
        FxTradeWindowStation::Links{.spreads = *m_spreads, .quotes = &m_sources});
  }
  void TearDown() override {
    m_windows.CloseAll();
    m_frame.reset();
    m_feed.Stop();
    FxTicketsTest::TearDown();
  }
  // Publishes the line once the feed asked for the tier symbol, and waits
  // until the window's station reads the dealers' quotes of it.
  void Publish(const std::string &symbol, const std::string &line, size_t dealers) {
    ASSERT_TRUE(RunUntil([&] {
      for (const std::string &line : m_feed.server->SessionSubscriptions())
        if (line.find(": " + symbol + ",") != std::string::npos)
          return true;
      return false;
    })) << ::testing::PrintToString(m_feed.server->SessionSubscriptions());
    ASSERT_TRUE(m_feed.server->Publish(line));
    ASSERT_TRUE(RunUntil([&] { return m_frame->DealerQuotes(symbol).size() == dealers; }))
        << m_frame->DealerQuotes(symbol).size();
  }

  plat::ScopedCryptContainers m_containers;
  FakeQuoteEntitlements m_entitlements;
  Securities m_securities;
  FakeOptionQuoteHost m_host;
  testkit::OptionFeedOnLoopback m_feed;
  FxTicketsCurrencySources m_sources{m_feed, m_securities};
  std::unique_ptr<FxTradeWindowStation> m_frame;
  CFxTradeVector m_windows;
};

TEST_F(FxTicketsCurrencyTest, CurrencyOrdersReachTheRouterAsTheFillOrKillOfTheQuotingDealer) {
  CFxTrade *window = m_windows.OpenWindow(m_fakes.services, *m_frame, "EUR/USD");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->SubscribedSymbol(), "EUR/USD_Q5");
  ASSERT_NO_FATAL_FAILURE(Publish("EUR/USD_Q5",
                                  "EUR/USD_Q5|dealer=NATIXIS;bid=1.2345;offer=1.235;date=20260107;bidtime=93015;"
                                  "offertime=93015123;id=NQ1|dealer=BMO;bid=1.2344;offer=1.2349;date=20260107;"
                                  "bidtime=93016;offertime=93016;id=BQ7",
                                  2));
  window->RefreshQuoteDisplay();
  plat::FakeSurface &s = static_cast<plat::FakeSurface &>(window->Surface());
  EXPECT_EQ(s.GetText(CFxTrade::kSellDealer), "A9:30:15:0");
  EXPECT_EQ(s.GetText(CFxTrade::kBuyDealer), "B9:30:16:0");
  s.SetText(CFxTrade::kAccount, "ACC1");
  s.SetText(CFxTrade::kQuantity, "1000000");
  // Buy at dealer B's lower offer, with its quote id.
  s.Click(CFxTrade::kBuy);
  ASSERT_TRUE(RunUntil([&] { return To("ABMOFX").size() >= 1; }))
      << m_router->Received().size() << " " << ::testing::PrintToString(Boxes());
  const auto buy = To("ABMOFX")[0];
  const struct {
    int tag;
    const char *value;
  } tags[] = {{dov::tag::kOrderQty, "1000000"},
              {dov::tag::kOrdType, "F"},
              {dov::tag::kSecurityType, "FOR"},
              {dov::tag::kHandlInst, "1"},
              {dov::tag::kTimeInForce, "4"},
              {dov::tag::kQuoteID, "BQ7"},
              {dov::tag::kSide, "1"}};
  for (const auto &t : tags)
    EXPECT_EQ(Field(buy, t.tag), t.value) << t.tag << " in " << buy.body;
  EXPECT_DOUBLE_EQ(std::stod(Field(buy, dov::tag::kPrice)), 1.2349);
  const std::string items = Field(buy, dov::tag::kCustomerExtra);
  for (const char *item : {"SD-20260107", "FQ-1000000", "CN-ACC1", "O-EUR"})
    EXPECT_NE(items.find(item), std::string::npos) << item << " in " << items;

  // The bids cross: the sell side now shows dealer B, and a million dollars
  // typed (flipped) sell the euros they are worth at its bid.
  ASSERT_NO_FATAL_FAILURE(Publish("EUR/USD_Q5", "EUR/USD_Q5|dealer=BMO;bid=1.25;bidtime=93100;id=BQ8", 2));
  ASSERT_TRUE(RunUntil([&] {
    for (const DealerQuote &quote : m_frame->DealerQuotes("EUR/USD_Q5"))
      if (quote.name == "BMO" && quote.bid == 1.25)
        return true;
    return false;
  }));
  s.SetCheck(CFxTrade::kFlip, plat::kBstChecked);
  window->OnFlip();
  ASSERT_EQ(window->SubscribedSymbol(), "EUR/USD_Q5");
  window->RefreshQuoteDisplay();
  EXPECT_EQ(s.GetText(CFxTrade::kSellDealer), "B9:31:0:0");
  s.Click(CFxTrade::kSell);
  ASSERT_TRUE(RunUntil([&] { return To("ABMOFX").size() >= 2; }))
      << m_router->Received().size() << " " << ::testing::PrintToString(Boxes());
  const auto sell = To("ABMOFX")[1];
  EXPECT_EQ(Field(sell, dov::tag::kSide), "2");
  EXPECT_EQ(Field(sell, dov::tag::kOrderQty), "800000");
  EXPECT_EQ(Field(sell, dov::tag::kQuoteID), "BQ8");
  EXPECT_DOUBLE_EQ(std::stod(Field(sell, dov::tag::kPrice)), 1.25);
  EXPECT_NE(Field(sell, dov::tag::kCustomerExtra).find("O-USD"), std::string::npos)
      << Field(sell, dov::tag::kCustomerExtra);
  EXPECT_TRUE(To("ANATFX").empty());
}

// The document's own securities fed by a stock feed and the currency feed on
// loopback, so that the conditional-order manager prices its floating
// orders from what the ticket showed.
class FxTicketsForeignTest : public FxTicketsTest {
protected:
  // The router books the branch's orders, so that a fill can be given.
  FxTicketsForeignTest() { m_routerOptions.answer_branch = "ABC"; }
  void SetUp() override {
    FxTicketsTest::SetUp();
    if (HasFatalFailure())
      return;
    // The router's answers to the floating order's sends are applied, and
    // from the start-up's positions step on executions reach the
    // conditional orders.
    m_doc->Side().InstallAppliers();
    m_doc->Modules().RunStep(StartupStep::kPositions);
    m_doc->EndStartupMode();
    // The router's route for the Frankfurt listings: the send path sends a
    // suffixed symbol only to a route announced for its suffix.
    ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC XETRA XETRA S Sfx=D"));
    m_securities = FindWindowAreaRoles(*m_doc).Find<QuoteSources>()->GetSecurities();
    ASSERT_NE(m_securities, nullptr);
    // The router grants foreign stocks and currencies besides level 1: the
    // document's own stock feed asks for the Frankfurt listing.
    m_doc->QuoteDisplay().ApplyQuoteAuthorization("0SGF");
    m_doc->QuoteDisplay().SetShowForeignLevel1(true);
    m_doc->QuoteDisplay().SetShowFXQuotes(true);
    ASSERT_TRUE(m_feed.Start(m_env, m_loop, m_host, *m_securities, "EUR/USD|104=1.25|106=1.2\n"));
    m_sources = std::make_unique<FxTicketsCurrencySources>(m_feed, *m_securities);
    m_ticket = std::make_unique<ForeignCurrencyWindowStation>(
        testing_roles::CurrencyRolesOf(FindWindowAreaRoles(*m_doc)),
        ForeignCurrencyWindowStation::Links{.spreads = *m_spreads, .quotes = m_sources.get()});
  }
  void TearDown() override {
    m_ticket.reset();
    m_feed.Stop();
    FxTicketsTest::TearDown();
  }
  bool Subscribed(const std::vector<std::string> &subscriptions, const std::string &symbol) {
    for (const std::string &line : subscriptions)
      if (line.find(": " + symbol + ",") != std::string::npos)
        return true;
    return false;
  }
  // Runs the loop until done, the document reading what the router sent
  // back (acknowledgements, fills) as it arrives.
  bool UntilApplied(const std::function<bool()> &done) {
    return RunUntil([&] {
      for (; m_applied < m_station->got.size(); ++m_applied)
        m_doc->OnData(m_station->got[m_applied].body, m_station->got[m_applied].header, "");
      return done();
    });
  }
  // The ticket's entries for the stock bought at a dollar limit.
  CTradeInForeignCurrencyDisplay &Ticket(const std::string &symbol) {
    auto *ticket = new CTradeInForeignCurrencyDisplay(m_fakes.services, *m_ticket, *m_ticket);
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create());
    plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd);
    s.SelectString(CTradeInForeignCurrencyDisplay::kInstruction, "Buy");
    s.SetText(CTradeInForeignCurrencyDisplay::kQuantity, "100");
    s.SetText(CTradeInForeignCurrencyDisplay::kSymbol, symbol);
    ticket->OnSymbolChanged();
    s.SelectString(CTradeInForeignCurrencyDisplay::kCurrency, "USD");
    ticket->OnCurrencyChanged();
    s.SetText(CTradeInForeignCurrencyDisplay::kPrice, "100");
    s.Type(CTradeInForeignCurrencyDisplay::kCustomer, "ACC1");
    s.SelectString(CTradeInForeignCurrencyDisplay::kRoute, "XETRA");
    s.SetCheck(CTradeInForeignCurrencyDisplay::kAutoFx, plat::kBstChecked);
    s.SetCheck(CTradeInForeignCurrencyDisplay::kKeep, plat::kBstChecked);
    return *ticket;
  }

  // The stock's first quote: the ticket learns it trades in euros.
  void QuoteTheStock(CTradeInForeignCurrencyDisplay &ticket, const std::string &symbol, const std::string &currency) {
    ASSERT_TRUE(RunUntil([&] { return Subscribed(m_stockQuotes->SessionSubscriptions(), symbol); }))
        << ::testing::PrintToString(m_stockQuotes->SessionSubscriptions());
    ASSERT_TRUE(m_stockQuotes->Publish(symbol + "={vBp=79.9|vAp=80.1|vLp=80|vCC=" + currency + "|}"));
    ASSERT_TRUE(RunUntil([&] {
      const std::optional<ForeignStockQuote> stock = m_ticket->StockQuote(symbol);
      return stock && stock->tradeCurrency == currency;
    }));
    ticket.UpdateQuotes();
  }

  Securities *m_securities = nullptr;
  plat::ScopedCryptContainers m_containers;
  FakeOptionQuoteHost m_host;
  testkit::OptionFeedOnLoopback m_feed;
  std::unique_ptr<FxTicketsCurrencySources> m_sources;
  std::unique_ptr<ForeignCurrencyWindowStation> m_ticket;
  size_t m_applied = 0;
};

TEST_F(FxTicketsForeignTest, AEuroStockAtADollarLimitGoesOutConvertedAndItsFillBuysTheEuros) {
  CTradeInForeignCurrencyDisplay &ticket = Ticket("BMW-D");
  ASSERT_NO_FATAL_FAILURE(QuoteTheStock(ticket, "BMW-D", "EUR"));
  ASSERT_EQ(ticket.PairSymbol(), "EUR/USD_Q5");
  ASSERT_TRUE(RunUntil([&] { return Subscribed(m_feed.server->SessionSubscriptions(), "EUR/USD_Q5"); }));
  ASSERT_TRUE(m_feed.server->Publish("EUR/USD_Q5|104=1.25|106=1.2|127=20260107"));
  ASSERT_TRUE(RunUntil([&] {
    const std::optional<ForeignPairQuoteState> pair = m_ticket->PairQuote("EUR/USD_Q5");
    return pair && pair->ask == 1.25 && pair->settlementDate == 20260107;
  }));
  ticket.UpdateQuotes();
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd);
  // The dollar limit buys euros at the pair's ask: 100 / 1.25.
  EXPECT_EQ(s.GetText(CTradeInForeignCurrencyDisplay::kLimitLabel), "80 EUR");
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(CTradeInForeignCurrencyDisplay::kSend);
  // The conditional-order manager holds the floating order, priced in the
  // dollar limit and converted through the pair, and echoes it.
  const auto held = [&] {
    for (const auto &m : To("ECHO"))
      if (m.body.find("<Conditional") != std::string::npos && m.body.find("Sym=\"BMW-D\"") != std::string::npos)
        return m.body;
    return std::string();
  };
  ASSERT_TRUE(RunUntil([&] { return !held().empty(); })) << m_router->Received().size();
  for (const char *part :
       {"Desc=\"LimitPrice(80 EUR,100 USD)\"", "FxSym=\"EUR/USD\"", "Route=\"XETRA\"", "Sd=\"BUY\"", "Quant=\"100\""})
    EXPECT_NE(held().find(part), std::string::npos) << part << " in " << held();

  // The floating order sends the stock order at the converted limit, in
  // euros, marked with its trade currency.
  ASSERT_TRUE(RunUntil([&] { return !To("XETRA").empty(); })) << m_router->Received().size();
  const tools::StationMessage stock = To("XETRA")[0];
  EXPECT_EQ(Field(stock, dov::tag::kSymbol), "BMW-D");
  EXPECT_EQ(Field(stock, dov::tag::kSide), "1");
  EXPECT_EQ(Field(stock, dov::tag::kOrderQty), "100");
  EXPECT_DOUBLE_EQ(std::stod(Field(stock, dov::tag::kPrice)), 80);
  EXPECT_NE(Field(stock, dov::tag::kCustomerExtra).find("O-EUR"), std::string::npos)
      << Field(stock, dov::tag::kCustomerExtra);
  EXPECT_TRUE(To("ABMOFX").empty());

  // Its fill is paid for: the currency order buys the euros the fill cost,
  // fill-or-kill at the pair's ask.
  int32_t booked = 0;
  ASSERT_TRUE(RunUntil([&] {
    for (const auto &[number, order] : m_router->Orders())
      if (order.fields.find("BMW-D") != std::string::npos)
        booked = number;
    return booked != 0;
  }));
  ASSERT_TRUE(m_router->Fill(booked, 100, 80));
  ASSERT_TRUE(UntilApplied([&] { return !To("ABMOFX").empty(); })) << m_router->Received().size();
  const tools::StationMessage currency = To("ABMOFX")[0];
  EXPECT_EQ(Field(currency, dov::tag::kSymbol), "EUR/USD CURRENCY");
  EXPECT_EQ(Field(currency, dov::tag::kSide), "1");
  EXPECT_EQ(Field(currency, dov::tag::kOrderQty), "8000");
  EXPECT_EQ(Field(currency, dov::tag::kTimeInForce), "4");
  EXPECT_DOUBLE_EQ(std::stod(Field(currency, dov::tag::kPrice)), 1.25);
  for (const char *item : {"O-EUR", "CN-ACC1", "SD-20260107", "FQ-8000"})
    EXPECT_NE(Field(currency, dov::tag::kCustomerExtra).find(item), std::string::npos)
        << item << " in " << Field(currency, dov::tag::kCustomerExtra);
}

// The program's windows as far as the blotter opens them here: the
// foreign-currency ticket by its kind, over the frame's own station.
class FxTicketsWindows final : public FakeDocumentWindows {
public:
  void OpenCall(const WindowCall &call) override {
    if (context && kinds.Find(std::string(call.Kind())))
      return kinds.Open(call, *context);
    FakeDocumentWindows::OpenCall(call);
  }
  WindowKinds kinds;
  WindowContext *context = nullptr;
};

// A floating order reopened from its blotter row: the change of price the
// blotter runs on the row opens the ticket in its change-price mode, and a
// new dollar limit replaces the working stock order at the router at the
// limit converted again through the pair; the row's cancel then reaches
// the same order.
TEST_F(FxTicketsForeignTest, AFloatingOrderReopenedFromItsRowTakesANewLimitAndItsRowCancelsIt) {
  FxTicketsWindows windows;
  WindowContext context{m_fakes.services};
  context.Offer<ForeignCurrencyTicketView>(m_ticket.get());
  RegisterTradeInForeignCurrencyWindow(windows.kinds);
  windows.context = &context;
  m_doc->Side().SetPorts(DocumentPorts{&m_ports.notifier, &m_ports.frame, &windows});
  // The document lets go of the windows before they go, however the test
  // ends.
  struct RestorePorts {
    CBarDoc &doc;
    FakeDocumentPorts &ports;
    ~RestorePorts() { doc.Side().SetPorts(ports.Ports()); }
  } restore{*m_doc, m_ports};

  // The trader may trade the account: its orders may be cancelled.
  dov::RouterMessageHeader header;
  header.queue_name = "QUE1";
  header.number = 1;
  header.type = 'L';
  m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
  CTradeInForeignCurrencyDisplay &entry = Ticket("BMW-D");
  ASSERT_NO_FATAL_FAILURE(QuoteTheStock(entry, "BMW-D", "EUR"));
  ASSERT_TRUE(RunUntil([&] { return Subscribed(m_feed.server->SessionSubscriptions(), "EUR/USD_Q5"); }));
  ASSERT_TRUE(m_feed.server->Publish("EUR/USD_Q5|104=1.25|106=1.2|127=20260107"));
  ASSERT_TRUE(RunUntil([&] {
    const std::optional<ForeignPairQuoteState> pair = m_ticket->PairQuote("EUR/USD_Q5");
    return pair && pair->ask == 1.25;
  }));
  entry.UpdateQuotes();
  plat::FakeSurface *s = m_fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd);
  s->SetCheck(CTradeInForeignCurrencyDisplay::kKeep, plat::kBstUnchecked);
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s->Click(CTradeInForeignCurrencyDisplay::kSend);
  ASSERT_EQ(m_fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd), nullptr);
  // The stock order is out at 100 / 1.25 and the router has booked it.
  ASSERT_TRUE(UntilApplied([&] {
    for (const auto &[number, order] : m_router->Orders())
      if (order.fields.find("BMW-D") != std::string::npos)
        return true;
    return false;
  })) << m_router->Received().size();
  ASSERT_EQ(To("XETRA").size(), 1u);
  EXPECT_DOUBLE_EQ(std::stod(Field(To("XETRA")[0], dov::tag::kPrice)), 80);
  ConditionalOrderManager *manager = m_doc->ConditionalOrders();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Orders().size(), 1u);
  const std::string key = manager->Orders().begin()->first;
  // The router's acknowledgement makes the stock order the floating
  // order's working one.
  ASSERT_TRUE(UntilApplied([&] {
    COFloatingOrder *floating = FindForeignCurrencyFloatingOrder(*manager, key);
    DotOrder *working = floating ? floating->GetCurrentOrder() : nullptr;
    return working && working->GetTimeNumber() != 0 && !floating->IsOrderOut();
  }));
  DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>();
  ASSERT_TRUE(rows && rows->Manager());
  olvItem *row = rows->Manager()->FindGroupItem(kOlvConditionalOrder, key);
  ASSERT_NE(row, nullptr) << key;
  BlotterLogicModule *blotter = m_doc->Modules().Find<BlotterLogicModule>();
  ASSERT_TRUE(blotter && blotter->Logic());
  blotter->Logic()->ChangePrice({row});

  s = m_fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd);
  ASSERT_NE(s, nullptr) << "the row's change of price opens the ticket";
  EXPECT_EQ(s->GetTitle(), "Trade in Foreign Currency - Change Price for " + key);
  EXPECT_EQ(s->GetText(CTradeInForeignCurrencyDisplay::kSymbol), "BMW-D");
  EXPECT_EQ(s->GetText(CTradeInForeignCurrencyDisplay::kPrice), "100");
  EXPECT_EQ(s->GetText(CTradeInForeignCurrencyDisplay::kCurrency), "USD");
  EXPECT_FALSE(s->IsEnabled(CTradeInForeignCurrencyDisplay::kQuantity));
  // "MKT" is no limit: refused, nothing changes.
  const size_t before = m_router->Received().size();
  s->SetText(CTradeInForeignCurrencyDisplay::kPrice, "MKT");
  s->Click(CTradeInForeignCurrencyDisplay::kSend);
  EXPECT_EQ(m_fakes.prompt.last().text, "Please enter a limit price.");
  s->SetText(CTradeInForeignCurrencyDisplay::kPrice, "110");
  s->Click(CTradeInForeignCurrencyDisplay::kSend);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd), nullptr) << "sent: the ticket closed";
  // 110 / 1.25 = 88 euros.
  ASSERT_TRUE(UntilApplied([&] { return To("XETRA").size() == 2; })) << m_router->Received().size() << " " << before;
  EXPECT_DOUBLE_EQ(std::stod(Field(To("XETRA")[1], dov::tag::kPrice)), 88);
  EXPECT_EQ(Field(To("XETRA")[1], dov::tag::kSymbol), "BMW-D");
  EXPECT_EQ(manager->Orders().size(), 1u) << "the same floating order, no new one";

  // The row's cancel reaches the manager's order: once the replacement is
  // acknowledged, its working stock order is cancelled at the router.
  ASSERT_TRUE(UntilApplied([&] {
    COFloatingOrder *floating = FindForeignCurrencyFloatingOrder(*manager, key);
    return floating && !floating->IsOrderOut();
  }));
  const size_t sent = m_router->Received().size();
  blotter->Logic()->CancelOrders({row});
  ASSERT_TRUE(UntilApplied([&] {
    for (size_t i = sent; i < m_router->Received().size(); ++i)
      if (m_router->Received()[i].destination == "XETRA" && Field(m_router->Received()[i], dov::tag::kMsgType) == "F")
        return true;
    return false;
  })) << m_router->Received().size()
      << " sent, " << sent << " before the cancel";
}

TEST_F(FxTicketsForeignTest, AnUnknownRateRefusesTheOrder) {
  // No quote of the pair, and no rate of the yen the station knows.
  CTradeInForeignCurrencyDisplay &ticket = Ticket("SNE-D");
  ASSERT_NO_FATAL_FAILURE(QuoteTheStock(ticket, "SNE-D", "JPY"));
  ASSERT_EQ(ticket.PairSymbol(), "USD/JPY_Q5");
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd);
  s.Click(CTradeInForeignCurrencyDisplay::kSend);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot convert limit price to currency of stock."});
  m_loop.RunPending();
  EXPECT_TRUE(m_router->Orders().empty());
}

} // namespace

// The option chain window over a real document logged on to the local test
// router, its option processor on a generation-4 quote server on loopback:
// an underlying of 200 series (25 strikes, four expiries, calls and puts)
// each quoted on four exchanges. The window opens on the symbol and fills
// from what the server serves, follows a move of the underlying, keeps the
// rows near the page subscribed at the server, and an order picked from a
// bid cell reaches the router through the document's send path.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/CODeltaNeutral.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/options/OptionPositions.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/OrderList.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/windows/OptionChainPositionsStation.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionChainSweepsStation.h"
#include "app/trading/windows/OptionDeltaNeutralStation.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/testing/SpreadStationOverDocument.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/DocumentOptionTicketView.h"
#include "tests/StockPncStations.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tests/testkit/document/DocumentOptionFeed.h"

namespace {

constexpr const char *kOptionChainExpiries[] = {"20MAR26", "17APR26", "15MAY26", "19JUN26"};
constexpr const char *kOptionChainExchanges[] = {"CBOE", "ISE", "AMEX", "PHLX"};

// IBM at 101 with its 200 series: strikes 80 to 128 by 2; a call's bid
// falls with the strike, each exchange a cent apart.
std::string OptionChainUpdates() {
  std::vector<std::string> names;
  std::string lines;
  for (const char *expiry : kOptionChainExpiries)
    for (int strike = 80; strike <= 128; strike += 2)
      for (const char *kind : {"CALL", "PUT"}) {
        const std::string name = fmt::format("IBM_{}_{}_{}", kind, expiry, strike);
        names.push_back(name);
        const bool call = kind[0] == 'C';
        const double bid = std::max(0.05, (call ? 101.0 - strike : strike - 101.0) + 2.0);
        lines += fmt::format("{}|106={:.2f}|104={:.2f}|114=500", name, bid, bid + 0.10);
        for (size_t i = 0; i < std::size(kOptionChainExchanges); ++i)
          lines += fmt::format("|series={};4={:.2f};3={:.2f};8={};7={}", kOptionChainExchanges[i], bid - 0.01 * i,
                               bid + 0.10 + 0.01 * i, 10 + i, 20 + i);
        lines += "\n";
      }
  std::string list;
  for (const std::string &name : names)
    list += (list.empty() ? "" : ",") + name;
  return "IBM|111=101|106=100.95|104=101.05|200=" + list + "\n" + lines;
}

class OptionChainOnRouter : public testkit::DocumentOnRouter {
protected:
  // Friday 13 March 2026, 15:00 in New York, the router's day from the
  // first message on.
  OptionChainOnRouter() { SetUtc(2026, 3, 13, 19); }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Side().InstallAppliers();
    m_doc->Appliers().Destinations().SetBranch("ABC");
    for (const char *line :
         {"OUTQ_LCL_MSG ABC OPTION XCBO O", "OUTQ_LCL_MSG ABC XISEN XISE O", "OUTQ_LCL_MSG ABC CBOE ORS O",
          "OUTQ_LCL_MSG ABC ISE ISP O", "OUTQ_LCL_MSG ABC AMEX AMXOPT O"})
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(line)) << line;
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
    LetTradeOptions("ACC1");
    ASSERT_NO_FATAL_FAILURE(StartOptionQuotes(OptionChainUpdates()));
    dov::WriteIniString("OptionPointNClick", "DefaultRange", "3");
    m_fakes.services.SetLoop(&m_loop);
    m_orders = std::make_unique<testkit::DocumentOptionTicketView>(*m_doc);
    m_chain = std::make_unique<qel::OptionChainStation>(m_doc->Quotes(), nullptr,
                                                        [](const std::string &) { return std::string("ACC1"); });
    m_chain->OpenWindows().SetOrders(m_orders.get());
    m_sweeps = MakeSweeps(nullptr);
    m_chain->OpenWindows().SetSweeps(m_sweeps.get());
    m_follower = std::make_unique<qel::OptionSweepFollower>(m_chain->OpenWindows(), [] { return std::string("STA1"); });
    if (auto *slot = m_doc->Modules().Find<qel::OptionHitBidFollowerSlot>())
      slot->SetOptionHitBidFollower(m_follower.get());
    m_context.Offer<qel::OptionPointNClickView>(m_chain.get());
    m_context.Offer<qel::COptionPointNClickVector>(&m_chain->OpenWindows());
    qel::RegisterOptionPointNClickWindow(m_kinds);
  }
  void TearDown() override {
    if (m_doc)
      if (auto *slot = m_doc->Modules().Find<qel::OptionHitBidFollowerSlot>())
        slot->SetOptionHitBidFollower(nullptr);
    if (m_chain)
      m_chain->OpenWindows().CloseAll();
    m_chain.reset();
    DocumentOnRouter::TearDown();
  }

  // The window on IBM once its rows have their quotes.
  // The 100 call picked from its bid cell.
  qel::COptionPointNClick *PickTheHundredCall() {
    qel::COptionPointNClick *w = OpenOnIbm();
    if (!w)
      return nullptr;
    const_cast<qel::OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(2, 3, false);
    return w->OptionSymbol() == "IBM_CALL_20MAR26_100" ? w : nullptr;
  }
  qel::COptionPointNClick *OpenOnIbm() {
    m_kinds.Open(qel::kOptionPointNClickKind, m_context, qel::OptionChainOpen{.underlying = "IBM", .series = {}});
    if (m_chain->OpenWindows().size() != 1)
      return nullptr;
    qel::COptionPointNClick *w = m_chain->OpenWindows().Windows().front();
    const bool filled = RunUntil([&] {
      const qel::OptionChainRows &rows = w->Model().Rows();
      return rows.size() > 0 && rows.At(0)->callBid > 0;
    });
    if (!filled)
      ADD_FAILURE() << "rows " << w->Model().Rows().size() << ", feed up " << w->Model().Settings().rangeUp << " topic "
                    << (m_chain->FindChainTopic("IBM") ? m_chain->FindChainTopic("IBM")->options.size() : 999)
                    << " served " << ::testing::PrintToString(m_optionQuotes.Server().SessionSubscriptions())
                    << " records " << m_doc->Quotes().Option()->Quotes().Count();
    return filled ? w : nullptr;
  }
  static std::vector<std::string> StrikesOf(const qel::COptionPointNClick &w) {
    std::vector<std::string> out;
    for (size_t i = 0; i < w.Model().Rows().size(); ++i) {
      const std::string &series = w.Model().Rows().At(static_cast<int64_t>(i))->series;
      if (series.starts_with("IBM 20MAR26 "))
        out.push_back(series.substr(12));
    }
    return out;
  }
  // The options the server has the station subscribed to.
  std::vector<std::string> ServedOptions() {
    std::vector<std::string> out;
    for (const std::string &line : m_optionQuotes.Server().SessionSubscriptions()) {
      const size_t colon = line.find(": ");
      const std::string topic = line.substr(colon + 2, line.find(',', colon) - colon - 2);
      if (topic.starts_with("IBM_"))
        out.push_back(topic);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &shown : m_fakes.prompt.shown())
      texts.push_back(shown.text);
    return texts;
  }
  static std::string Tag(dov::CZovevFIX &message, int32_t tag) {
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }

  std::unique_ptr<testkit::DocumentOptionTicketView> m_orders;
  // The sweeps over the document's roles; lists: the day's order lists
  // (none: no high-frequency sweep gets a list id).
  std::unique_ptr<qel::OptionChainSweepsStation> MakeSweeps(qel::ListBooks *lists) {
    qel::DocumentModules &modules = m_doc->Modules();
    qel::TransmissionHost &host = modules.Find<qel::SendRole>()->Host();
    return std::make_unique<qel::OptionChainSweepsStation>(
        qel::OptionChainSweepsStation::Roles{.notices = host,
                                             .creditServer = host,
                                             .appliers = m_doc->Appliers(),
                                             .foundation = m_doc->Foundation(),
                                             .settings = modules.Find<qel::StationRole>()->Settings(),
                                             .ids = modules.Find<qel::HitBidIdSource>(),
                                             .lists = lists});
  }

  std::unique_ptr<qel::OptionChainSweepsStation> m_sweeps;
  std::unique_ptr<qel::OptionChainStation> m_chain;
  std::unique_ptr<qel::OptionSweepFollower> m_follower;
  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
  qel::WindowContext m_context{m_fakes.services};
  qel::WindowKinds m_kinds;
};

TEST_F(OptionChainOnRouter, TheServedChainFillsTheWindowAndFollowsTheUnderlying) {
  qel::COptionPointNClick *w = OpenOnIbm();
  ASSERT_NE(w, nullptr);
  // Three strikes each side of 101, the nearest ones, in every expiry.
  EXPECT_EQ(StrikesOf(*w), (std::vector<std::string>{"96", "98", "100", "102", "104", "106"}));
  EXPECT_EQ(w->Model().Rows().size(), 24u);
  EXPECT_EQ(w->ChainList().CellText(2, 3), "3.00"); // the 100 call's bid

  // Only the rows near the page are subscribed at the server.
  const std::vector<std::string> served = ServedOptions();
  EXPECT_TRUE(std::binary_search(served.begin(), served.end(), "IBM_CALL_20MAR26_100"));
  EXPECT_FALSE(std::binary_search(served.begin(), served.end(), "IBM_CALL_20MAR26_80"));

  // A move under 2 % keeps the strikes; one of 2 % or more moves them.
  ASSERT_TRUE(m_optionQuotes.Server().Publish("IBM|111=102|106=101.95|104=102.05"));
  m_loop.AdvanceMs(1000);
  EXPECT_EQ(StrikesOf(*w).front(), "96");
  ASSERT_TRUE(m_optionQuotes.Server().Publish("IBM|111=109|106=108.95|104=109.05"));
  EXPECT_TRUE(RunUntil([&] { return !StrikesOf(*w).empty() && StrikesOf(*w).front() == "104"; }))
      << ::testing::PrintToString(StrikesOf(*w));
}

// Twelve strikes each side (eleven below 101): 92 rows. Scrolling moves the options held at
// the server to the page in view and one page either side of it; the rows
// left behind are let go.
TEST_F(OptionChainOnRouter, ScrollingMovesTheServersSubscriptionsWithThePage) {
  dov::WriteIniString("OptionPointNClick", "DefaultRange", "12");
  qel::COptionPointNClick *w = OpenOnIbm();
  ASSERT_NE(w, nullptr);
  const qel::OptionChainRows &rows = w->Model().Rows();
  ASSERT_EQ(rows.size(), 92u);
  auto wanted = [&](int64_t first, int64_t last) {
    std::vector<std::string> out;
    for (int64_t i = first; i <= last; ++i)
      for (const std::string *symbol : {&rows.At(i)->callSymbol, &rows.At(i)->putSymbol})
        out.push_back(*symbol);
    std::sort(out.begin(), out.end());
    return out;
  };
  auto held = [&] {
    std::vector<std::string> out;
    for (const std::string &topic : m_optionQuotes.Server().HeldTopics())
      if (topic.starts_with("IBM_"))
        out.push_back(topic);
    return out;
  };
  auto &list = const_cast<qel::OptionChainListSource &>(w->ChainList());
  const struct {
    int top;
    int64_t first, last; // the rows held: a page before the top to a page after the page
  } pages[] = {{0, 0, 19}, {40, 30, 59}, {82, 72, 91}, {10, 0, 29}};
  for (const auto &page : pages) {
    list.OnPageShown(page.top, 10);
    EXPECT_TRUE(RunUntil([&] { return held() == wanted(page.first, page.last); }))
        << page.top << ": " << ::testing::PrintToString(held());
  }
}

TEST_F(OptionChainOnRouter, ABidCellsOrderReachesTheRouterWithItsItemsAndFlags) {
  // The 100 call's bid: a sell of the initial 10 at 3.00.
  ASSERT_NE(PickTheHundredCall(), nullptr);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  s.Click(qel::COptionPointNClick::kCovered);
  s.Type(qel::COptionPointNClick::kDescr, "NOTE");
  s.Click(qel::COptionPointNClick::kSend);
  ASSERT_TRUE(RunUntil([&] { return !Orders().empty(); })) << ::testing::PrintToString(Boxes());
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].destination, "XCBO");
  dov::CZovevFIX order(dov::CZovevFIX::kOrder);
  ASSERT_GT(order.Parse(Orders()[0].body, false), 0) << Orders()[0].body;
  EXPECT_EQ(Tag(order, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(order, dov::tag::kSide), "2");
  EXPECT_EQ(Tag(order, dov::tag::kOrderQty), "10");
  EXPECT_EQ(Tag(order, dov::tag::kPrice), "3.000000");
  EXPECT_EQ(Tag(order, dov::tag::kOpenClose), "O");
  EXPECT_EQ(Tag(order, dov::tag::kMaturityDay), "20");
  EXPECT_EQ(Tag(order, dov::tag::kCoveredOrUncovered), "0");
  const std::string extra = " " + Tag(order, dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" NOTE "), std::string::npos) << extra;
  EXPECT_NE(extra.find(" OD-20 "), std::string::npos) << extra;
}

// ISE's offer of the 100 call picked in the exchange list: the ticket buys
// at 3.11 on the route of ISE's destination, and the order goes there.
TEST_F(OptionChainOnRouter, AnExchangesOfferPickedInTheListGoesToThatExchange) {
  qel::COptionPointNClick *w = PickTheHundredCall();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  auto &exchanges = *const_cast<plat::ListSource *>(s.control(qel::COptionPointNClick::kExchangeList).list);
  int ise = -1;
  for (int row = 0; row < exchanges.RowCount(); ++row)
    if (exchanges.CellText(row, 3) == "ISE")
      ise = row;
  ASSERT_GE(ise, 0);
  exchanges.OnCellPress(ise, 4, true, 0);
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kWorstPrice), "3.11");
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kRoute), "ISE");
  s.Click(qel::COptionPointNClick::kSend);
  ASSERT_TRUE(RunUntil([&] { return !Orders().empty(); })) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(Orders()[0].destination, "ISP");
  dov::CZovevFIX order(dov::CZovevFIX::kOrder);
  ASSERT_GT(order.Parse(Orders()[0].body, false), 0) << Orders()[0].body;
  EXPECT_EQ(Tag(order, dov::tag::kSide), "1");
  EXPECT_EQ(Tag(order, dov::tag::kPrice), "3.110000");
}

// The 100 call is offered at 3.10 (CBOE, 20), 3.11 (ISE, 21), 3.12 (AMEX,
// 22) and 3.13 (PHLX). Taking up to 70 at 3.12 or better with the balance:
// CBOE at the best price for the chosen time in force, the worse ones
// immediate-or-cancel, then the 7 left at 3.12 on CBOE's route.
TEST_F(OptionChainOnRouter, ATakeOfferAcrossThreeExchangesSendsItsChildrenThenTheBalance) {
  ASSERT_NE(PickTheHundredCall(), nullptr);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  // The check box re-arms the panel first: Max Contracts and the worst price
  // are typed after it.
  s.Click(qel::COptionPointNClick::kBidOfferForBalance);
  s.Type(qel::COptionPointNClick::kMaxContracts, "70");
  s.Type(qel::COptionPointNClick::kWorstPrice, "3.12");
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(qel::COptionPointNClick::kTakeOffer);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 4; }))
      << Orders().size() << " " << ::testing::PrintToString(Boxes());
  const struct {
    const char *queue;
    const char *quantity;
    const char *price;
    const char *tif; // tag 59: 0 day, 3 immediate or cancel
  } expected[] = {{"ORS", "20", "3.100000", "0"},
                  {"ISP", "21", "3.110000", "3"},
                  {"AMXOPT", "22", "3.120000", "3"},
                  {"ORS", "7", "3.120000", "3"}};
  ASSERT_EQ(Orders().size(), std::size(expected));
  std::string group;
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Orders()[i].destination, expected[i].queue) << i;
    dov::CZovevFIX order(dov::CZovevFIX::kOrder);
    ASSERT_GT(order.Parse(Orders()[i].body, false), 0) << Orders()[i].body;
    EXPECT_EQ(Tag(order, dov::tag::kSide), "1") << i;
    EXPECT_EQ(Tag(order, dov::tag::kOrderQty), expected[i].quantity) << i;
    EXPECT_EQ(Tag(order, dov::tag::kPrice), expected[i].price) << i;
    EXPECT_EQ(Tag(order, dov::tag::kTimeInForce), expected[i].tif) << i;
    const std::string extra = " " + Tag(order, dov::tag::kCustomerExtra) + " ";
    const size_t at = extra.find(" G-");
    ASSERT_NE(at, std::string::npos) << extra;
    const std::string id = extra.substr(at + 3, extra.find(' ', at + 1) - at - 3);
    EXPECT_EQ(id.size(), 4u) << extra;
    if (i == 0)
      group = id;
    EXPECT_EQ(id, group) << i;
  }
  // The two notices went before the children.
  std::vector<std::string> notices;
  for (const auto &m : m_router->Received())
    if (m.destination == "NOTICE" && m.body.find("HB/TO") != std::string::npos)
      notices.push_back(m.body);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find("HB/TO SENT - You have selected a price *WORSE*"), std::string::npos) << notices[0];
  EXPECT_NE(notices[1].find("HB/TO State-Bal:Y,Upd:N,Px:3.12,Qty:70"), std::string::npos) << notices[1];
}

// A delta-neutral sale of ten 100 calls, the stock (served by the
// generation-3 server) at 100.90 / 101.10: the stock leg is registered with
// the document's conditional orders, and the option goes to the router
// carrying the leg's tag.
TEST_F(OptionChainOnRouter, ADeltaNeutralTradeSendsTheOptionAndRegistersItsStockLeg) {
  ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=100.9|vAp=101.1|vLp=101|}"));
  qel::ConditionalOrderManager *manager = m_doc->ConditionalOrders();
  ASSERT_NE(manager, nullptr);
  // The rate curve the analytics price the call's delta on.
  auto *store = m_doc->Modules().Find<qel::COptionPositions>();
  ASSERT_NE(store, nullptr);
  store->SetInterestRatePoint(30, 4.5);
  store->SetInterestRatePoint(90, 4.6);
  qel::OptionDeltaNeutralStation deltaNeutral(m_doc->Quotes(), store, m_doc->ConditionalOrders());
  m_chain->OpenWindows().SetDeltaNeutral(&deltaNeutral);

  ASSERT_NE(PickTheHundredCall(), nullptr);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  s.Click(qel::COptionPointNClick::kTradeDeltaNeutral);
  s.Click(qel::COptionPointNClick::kSend);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 2; })) << ::testing::PrintToString(Boxes());

  // The stock leg, echoed to the router before the option goes.
  const qel::CODeltaNeutral *leg = nullptr;
  for (const auto &[key, order] : manager->Orders())
    if (order->GetKind() == qel::kCoDeltaNeutral)
      leg = dynamic_cast<const qel::CODeltaNeutral *>(order.get());
  ASSERT_NE(leg, nullptr);
  // Its side is the hedge's at each of the option's fills; the window names
  // the stock, the account and a day order.
  const qel::NewOrderRequest &hedge = leg->GetHedgeRequest();
  EXPECT_EQ(hedge.GetSymbol(), "IBM");
  EXPECT_EQ(hedge.GetCustomer(), "ACC1");
  EXPECT_EQ(hedge.GetSideText(), "");
  EXPECT_EQ(hedge.GetTimeInForce(), "DAY");
  EXPECT_EQ(leg->GetHedgedShares(), 0);

  ASSERT_EQ(Orders().size(), 2u);
  EXPECT_EQ(Orders()[0].destination, "ECHO");
  EXPECT_NE(Orders()[0].body.find(" CO=\"" + leg->GetTag() + "\""), std::string::npos) << Orders()[0].body;
  EXPECT_NE(Orders()[0].body.find(" OptSym=\"IBM_CALL_20MAR26_100\""), std::string::npos) << Orders()[0].body;

  // The option, carrying the leg's tag.
  dov::CZovevFIX order(dov::CZovevFIX::kOrder);
  ASSERT_GT(order.Parse(Orders()[1].body, false), 0) << Orders()[1].body;
  EXPECT_EQ(Tag(order, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(order, dov::tag::kSide), "2");
  EXPECT_EQ(Tag(order, dov::tag::kOrderQty), "10");
  const std::string items = " " + Tag(order, dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(items.find(" CO-" + leg->GetTag() + " "), std::string::npos) << items;
  m_chain->OpenWindows().CloseAll();
  m_chain->OpenWindows().SetDeltaNeutral(nullptr);
}

// High-frequency mode: the router has announced four high-frequency option
// routes. Taking up to 40 at 3.13 or better gives each exchange 10 on its
// high-frequency route, every child in one order list (message type "E",
// the list's id in tag 66), then the list's execution request to the four
// routes.
TEST_F(OptionChainOnRouter, AHighFrequencySweepSendsOneOrderListToTheHighFrequencyRoutes) {
  for (const char *line : {"OUTQ_LCL_MSG ABC CBOEOHF HFCBOE O", "OUTQ_LCL_MSG ABC ISEHF HFISE O",
                           "OUTQ_LCL_MSG ABC AMEXOHF HFAMEX O", "OUTQ_LCL_MSG ABC PHLXOHF HFPHLX O"})
    ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(line)) << line;
  ASSERT_TRUE(m_doc->IsHighFrequencySweep());
  // The start-up step that makes the day's order lists.
  m_doc->Modules().RunStep(qel::StartupStep::kOrderLists);
  qel::ListBooks *lists = m_doc->Modules().Find<qel::ListBooks>();
  ASSERT_NE(lists, nullptr);
  ASSERT_NE(lists->OrderLists(), nullptr);
  m_sweeps = MakeSweeps(lists);
  m_chain->OpenWindows().SetSweeps(m_sweeps.get());
  ASSERT_NE(PickTheHundredCall(), nullptr);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  s.Type(qel::COptionPointNClick::kMaxContracts, "40");
  s.Type(qel::COptionPointNClick::kWorstPrice, "3.13");
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(qel::COptionPointNClick::kTakeOffer);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 5; }))
      << Orders().size() << " " << ::testing::PrintToString(Boxes());
  const struct {
    const char *queue;
    const char *price;
  } expected[] = {{"HFCBOE", "3.100000"}, {"HFISE", "3.110000"}, {"HFAMEX", "3.120000"}, {"HFPHLX", "3.130000"}};
  std::string listId;
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Orders()[i].destination, expected[i].queue) << i;
    dov::CZovevFIX order(dov::CZovevFIX::kOrder);
    ASSERT_GT(order.Parse(Orders()[i].body, false), 0) << Orders()[i].body;
    EXPECT_EQ(Tag(order, dov::tag::kMsgType), "E") << i;
    EXPECT_EQ(Tag(order, dov::tag::kOrderQty), "10") << i;
    EXPECT_EQ(Tag(order, dov::tag::kPrice), expected[i].price) << i;
    if (i == 0)
      listId = Tag(order, dov::tag::kListID);
    EXPECT_EQ(Tag(order, dov::tag::kListID), listId) << i;
  }
  EXPECT_EQ(listId, "ABC-STA1-IAAA");
  // The list is filed with the station's order lists and executed.
  qel::OrderListCollection *collection = lists->OrderLists();
  ASSERT_NE(collection, nullptr);
  qel::OrderList *list = collection->FindByName("ABC_STA1_ABC-STA1-IAAA");
  ASSERT_NE(list, nullptr);
  // The request goes where the children went.
  EXPECT_EQ(list->GetDestinations(), "HFAMEX;HFCBOE;HFISE;HFPHLX");
  ASSERT_NE(list->FindItem("IBM_CALL_20MAR26_100"), nullptr);
  const qel::tools::StationMessage request = Orders()[4];
  dov::CZovevFIX execute(dov::CZovevFIX::kOrder);
  ASSERT_GT(execute.Parse(request.body, false), 0) << request.body;
  EXPECT_EQ(request.destination, "HFAMEX;HFCBOE;HFISE;HFPHLX");
  EXPECT_EQ(request.type, 'X');
  EXPECT_EQ(Tag(execute, dov::tag::kMsgType), "L") << request.body;
  EXPECT_EQ(Tag(execute, dov::tag::kListID), "ABC-STA1-IAAA") << request.body;
}

// The account's position in a series, filed with the document's customer
// positions, reaches the chain's position cells through the document's
// option position store; a position typed into a cell adjusts it there.
TEST_F(OptionChainOnRouter, TheAccountsPositionShowsInItsSeriesRow) {
  // The root's underlying, which the day's root topics teach the processor.
  m_doc->Quotes().Option()->PutUnderlyingSymbol("IBM", "IBM");
  ASSERT_TRUE(m_doc->AdjustCustomerPosition("ACC1", "IBM_CALL_20MAR26_100", "5", ""));
  ASSERT_TRUE(m_doc->AdjustCustomerPosition("ACC1", "IBM_PUT_20MAR26_100", "-3", ""));
  qel::OptionChainPositionsStation positions(m_doc->Modules().Find<qel::StartingPositionsSource>(),
                                             m_doc->Modules().Find<qel::COptionPositions>());
  ASSERT_NE(positions.PositionStore(), nullptr);
  m_chain->OpenWindows().SetPositions(&positions);
  qel::COptionPointNClick *w = OpenOnIbm();
  ASSERT_NE(w, nullptr);
  w->OnColumnGroupCommand(qel::COptionPointNClick::kCmdPosition);
  EXPECT_EQ(w->PositionAccount(), "ACC1");
  const int64_t row = w->Model().Rows().IndexOf("IBM 20MAR26 100");
  ASSERT_GE(row, 0);
  ASSERT_TRUE(RunUntil([&] { return w->ChainList().CellText(static_cast<int>(row), 10) == "5"; }))
      << w->ChainList().CellText(static_cast<int>(row), 10);
  EXPECT_EQ(w->ChainList().CellText(static_cast<int>(row), 23), "-3");
  // A position typed into the call's cell is the document's adjustment.
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  const_cast<qel::OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(static_cast<int>(row), 10, false);
  ASSERT_TRUE(w->Editing());
  s.Type(qel::COptionPointNClick::kInPlaceEdit, "7");
  s.LeaveFocus(qel::COptionPointNClick::kInPlaceEdit);
  EXPECT_TRUE(RunUntil([&] { return w->ChainList().CellText(static_cast<int>(row), 10) == "12"; }))
      << w->ChainList().CellText(static_cast<int>(row), 10);
  m_chain->OpenWindows().CloseAll();
  m_chain->OpenWindows().SetPositions(nullptr);
}

// "Pos" over the document's own option position store: the chain shows
// exactly the series the account holds, each as soon as the store has it.
TEST_F(OptionChainOnRouter, PosShowsOnlyTheSeriesTheAccountHolds) {
  m_doc->Quotes().Option()->PutUnderlyingSymbol("IBM", "IBM");
  ASSERT_TRUE(m_doc->AdjustCustomerPosition("ACC1", "IBM_CALL_20MAR26_100", "5", ""));
  ASSERT_TRUE(m_doc->AdjustCustomerPosition("ACC1", "IBM_PUT_17APR26_104", "-2", ""));
  qel::OptionChainPositionsStation positions(m_doc->Modules().Find<qel::StartingPositionsSource>(),
                                             m_doc->Modules().Find<qel::COptionPositions>());
  m_chain->OpenWindows().SetPositions(&positions);
  qel::COptionPointNClick *w = OpenOnIbm();
  ASSERT_NE(w, nullptr);
  w->OnColumnGroupCommand(qel::COptionPointNClick::kCmdPosition);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  s.Click(qel::COptionPointNClick::kShowPosition);
  const auto rows = [&] {
    std::vector<std::string> out;
    for (size_t i = 0; i < w->Model().Rows().size(); ++i)
      out.push_back(w->Model().Rows().At(static_cast<int64_t>(i))->series);
    return out;
  };
  const std::vector<std::string> held{"IBM 20MAR26 100", "IBM 17APR26 104"};
  EXPECT_TRUE(RunUntil([&] { return rows() == held; })) << ::testing::PrintToString(rows());
  EXPECT_EQ(s.GetTitle(), "IBM - SHOW POSITIONS ");
  // A position booked later joins the chain: the account's windows read
  // its positions again, as after a fill.
  ASSERT_TRUE(m_doc->AdjustCustomerPosition("ACC1", "IBM_CALL_20MAR26_98", "1", ""));
  m_chain->OpenWindows().RefreshWindowsForAccount("ACC1");
  EXPECT_TRUE(RunUntil([&] { return rows().size() == 3; })) << ::testing::PrintToString(rows());
  m_chain->OpenWindows().CloseAll();
  m_chain->OpenWindows().SetPositions(nullptr);
}

// A tracked take-offer: the router's reports of both children reach the
// window through the document's hit-bid slot, and once both are done the
// sweep is complete.
TEST_F(OptionChainOnRouter, ATrackedSweepIsCompleteWhenTheDocumentReportsItsChildrenDone) {
  qel::COptionPointNClick *w = PickTheHundredCall();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  s.Click(qel::COptionPointNClick::kUpdateMaxContracts);
  s.Type(qel::COptionPointNClick::kMaxContracts, "41");
  s.Type(qel::COptionPointNClick::kWorstPrice, "3.11");
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(qel::COptionPointNClick::kTakeOffer);
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 2; })) << ::testing::PrintToString(Boxes());
  ASSERT_FALSE(w->SweepId().empty());
  EXPECT_FALSE(s.IsEnabled(qel::COptionPointNClick::kTakeOffer));
  int32_t sequence = 500;
  for (const int32_t quantity : {20, 21}) {
    auto record = std::make_unique<qel::OrderData>();
    record->branch = "ABC";
    record->sequence = sequence++;
    record->orderYear = 26;
    record->orderMonth = 3;
    record->orderDay = 13;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->instrument = 'C';
    record->quantity = quantity;
    record->executed = quantity;
    record->account = "ACC1";
    record->itemG = w->SweepId();
    record->itemS = "STA1";
    m_doc->NotifyOrderUpdate(m_doc->Desk().MainOrders().AddOrder(std::move(record)), nullptr, nullptr);
  }
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kSweepStatus), "Targ:41  Comm:41  Exec:41  Open:0");
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kMaxContracts), "0");
  EXPECT_TRUE(s.IsEnabled(qel::COptionPointNClick::kTakeOffer));
}

// A parent selling 40 IBM March 100 calls, worked by hand: the openers'
// view links the window to it by the parent's key, and the ticket's Send
// makes a child of the parent that reaches the router.
TEST_F(OptionChainOnRouter, AWindowLinkedToAParentSendsItsChildThroughTheParent) {
  qel::MasterSlaveManager *manager = m_doc->GetMasterSlaveManager();
  ASSERT_NE(manager, nullptr);
  std::unique_ptr<qel::StockPncMasterStation> masters = qel::stockpnc::MakeStockPncMasters(*m_doc);
  m_chain->OpenWindows().SetMasters(masters.get());
  qel::COptionPointNClick *w = PickTheHundredCall();
  ASSERT_NE(w, nullptr);
  qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 30, 260313, "DAY", nullptr);
  order->SetSide("SL");
  order->SetQuantity(40);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetPriceText("3.00");
  order->SetRoute("DESKMASTER");
  order->SetAccount("ACC1");
  order->SetOpenClose('C');
  qel::MasterOrder *parent = manager->GetMasterOrder(*order);
  ASSERT_NE(parent, nullptr);
  order->SetMasterOrder(parent);

  qel::OptionChainWindowsStation windows(m_fakes.services, *m_chain, m_chain->OpenWindows());
  windows.Show(w->GetSafeHwnd(), {.bringToTop = false, .link = qel::StockPointNClickShow::Link::kSet, .master = order});
  EXPECT_EQ(w->LinkedMaster(), parent->GetKey());
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kStatusBar), "Linked to Master " + parent->GetName());
  EXPECT_EQ(s.GetCheck(qel::COptionPointNClick::kSell), 1);
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kAccount), "ACC1");
  EXPECT_EQ(s.GetCheck(qel::COptionPointNClick::kClose), 1);
  s.Type(qel::COptionPointNClick::kQuantity, "15");
  s.Click(qel::COptionPointNClick::kSend);
  ASSERT_TRUE(RunUntil([&] { return !Orders().empty(); })) << ::testing::PrintToString(Boxes());
  ASSERT_EQ(Orders().size(), 1u);
  dov::CZovevFIX child(dov::CZovevFIX::kOrder);
  ASSERT_GT(child.Parse(Orders()[0].body, false), 0) << Orders()[0].body;
  EXPECT_EQ(Tag(child, dov::tag::kSide), "2");
  EXPECT_EQ(Tag(child, dov::tag::kOrderQty), "15");
  const std::string extra = " " + Tag(child, dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" Y-"), std::string::npos) << extra; // the parent's child
  EXPECT_NE(extra.find(" OD-20 "), std::string::npos) << extra;
  EXPECT_EQ(Tag(child, dov::tag::kOpenClose), "C");

  // A new link request without a parent lets go.
  windows.Show(w->GetSafeHwnd(), {.bringToTop = false, .link = qel::StockPointNClickShow::Link::kClear});
  EXPECT_EQ(w->LinkedMaster(), "");
  w->Close();
  m_chain->OpenWindows().SetMasters(nullptr);
}

// A chain locked to its series is out of the openers' reach: a request for
// its underlying opens a second window, on the locked one's place at the
// full height it grows back to; unlocked, the request comes back to it.
TEST_F(OptionChainOnRouter, TheOpenersPassOverAChainLockedToItsSeries) {
  qel::COptionPointNClick *w = PickTheHundredCall();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  const plat::Rect full = s.GetWindowRect();
  qel::OptionChainWindowsStation windows(m_fakes.services, *m_chain, m_chain->OpenWindows());
  EXPECT_FALSE(windows.IsCompact(w->GetSafeHwnd()));
  s.Click(qel::COptionPointNClick::kLockToSeries);
  ASSERT_TRUE(w->Collapsed()) << ::testing::PrintToString(Boxes());
  ASSERT_LT(s.GetWindowRect().Height(), full.Height());
  EXPECT_TRUE(windows.IsCompact(w->GetSafeHwnd()));
  EXPECT_EQ(windows.PlacementOf(w->GetSafeHwnd()).Height(), full.Height());

  qel::FakeDocumentWindows port;
  port.views.Offer<qel::OptionPointNClickWindows>(&windows);
  const qel::DocumentPorts before = m_doc->Ports();
  qel::DocumentPorts ports = before;
  ports.windows = &port;
  m_doc->Side().SetPorts(ports);
  auto *openers = m_doc->Modules().Find<qel::PointNClickOpening>();
  ASSERT_NE(openers, nullptr);
  EXPECT_TRUE(openers->OpenOptionPointNClick({.underlying = "IBM"}));
  ASSERT_EQ(m_chain->OpenWindows().size(), 2u);
  qel::COptionPointNClick *second = m_chain->OpenWindows().Windows().back();
  ASSERT_NE(second, w);
  EXPECT_EQ(second->SubscribedSymbol(), "IBM");
  plat::WindowPlacement placed;
  ASSERT_TRUE(second->Surface().GetPlacement(placed));
  EXPECT_EQ(placed.normal.Height(), full.Height());
  second->Close();

  s.Click(qel::COptionPointNClick::kLockToSeries);
  EXPECT_FALSE(windows.IsCompact(w->GetSafeHwnd()));
  EXPECT_TRUE(openers->OpenOptionPointNClick({.underlying = "IBM"}));
  EXPECT_EQ(m_chain->OpenWindows().size(), 1u);
  m_doc->Side().SetPorts(before);
  w->Close();
}

// The openers hand a window on another underlying the parent with IBM: the
// window goes over to IBM, which clears its ticket, and the link holds.
TEST_F(OptionChainOnRouter, AParentHandedOverWithANewUnderlyingStaysLinked) {
  qel::MasterSlaveManager *manager = m_doc->GetMasterSlaveManager();
  ASSERT_NE(manager, nullptr);
  std::unique_ptr<qel::StockPncMasterStation> masters = qel::stockpnc::MakeStockPncMasters(*m_doc);
  m_chain->OpenWindows().SetMasters(masters.get());
  m_kinds.Open(qel::kOptionPointNClickKind, m_context, qel::OptionChainOpen{.underlying = "MSFT", .series = {}});
  ASSERT_EQ(m_chain->OpenWindows().size(), 1u);
  qel::COptionPointNClick *w = m_chain->OpenWindows().Windows().front();
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(qel::COptionPointNClick::kIdd);
  s.Type(qel::COptionPointNClick::kPrice, "9.99");
  qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 31, 260313, "DAY", nullptr);
  order->SetSide("SL");
  order->SetQuantity(40);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetPriceText("3.00");
  order->SetRoute("DESKMASTER");
  order->SetAccount("ACC1");
  qel::MasterOrder *parent = manager->GetMasterOrder(*order);
  ASSERT_NE(parent, nullptr);
  order->SetMasterOrder(parent);

  qel::OptionChainWindowsStation windows(m_fakes.services, *m_chain, m_chain->OpenWindows());
  windows.Show(
      w->GetSafeHwnd(),
      {.bringToTop = false, .link = qel::StockPointNClickShow::Link::kSet, .master = order, .subscribe = "IBM"});
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  EXPECT_EQ(w->LinkedMaster(), parent->GetKey());
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kStatusBar), "Linked to Master " + parent->GetName());
  EXPECT_EQ(s.GetCheck(qel::COptionPointNClick::kSell), 1);
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kPrice), "3.00");
  EXPECT_EQ(s.GetText(qel::COptionPointNClick::kAccount), "ACC1");
  w->Close();
  m_chain->OpenWindows().SetMasters(nullptr);
}

// A vertical spread of IBM March calls, its two legs filed by the
// document's spread collection: the blotter's copy of a leg reaches the
// window through the openers' view, whose spread ticket (on the program's
// spread roles) takes the whole spread; Make Spread's orders and a multileg
// symbol's legs go there too.
TEST_F(OptionChainOnRouter, ASpreadLegBringsItsSpreadIntoTheChainsSpreadTicket) {
  const qel::FrameDocumentRoles roles = qel::FindFrameDocumentRoles(*m_doc);
  qel::SpreadStationViews spreads(qel::SpreadStationRolesOf(*m_doc));
  m_chain->OpenWindows().SetSpreadTickets(&spreads);
  qel::COptionPointNClick *w = OpenOnIbm();
  ASSERT_NE(w, nullptr);
  qel::COptionSpreadOrder *ticket = w->SpreadTicket();
  ASSERT_NE(ticket, nullptr);
  std::vector<qel::DotOrder *> legs;
  for (const auto &[sequence, side, strike] : {std::tuple{41, "BUY", 100}, std::tuple{42, "SL", 104}}) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", sequence, 260313, "DAY", nullptr);
    order->SetSide(side);
    order->SetQuantity(10);
    order->SetSymbol("IBM");
    order->SetInstrumentLetter('C');
    order->SetStrike(strike);
    order->SetExpiryDay(20);
    order->SetExpiryMonth(3);
    order->SetExpiryYear(26);
    order->SetOptionDescription(fmt::format("CALL 20MAR26 {}", strike));
    order->SetAccount("ACC1");
    order->SetExtraItemS("STA1");
    order->SetExtraItemG("BAAA");
    m_doc->NotifyOrderUpdate(order, nullptr, nullptr);
    m_doc->UpdatePositionWindows(order);
    legs.push_back(order);
  }
  // The legs are filed under IBM with the stock; the ticket's opposite-side
  // check finds each series' working quantity there.
  for (const auto &[series, buy, sell] :
       {std::tuple{"IBM_CALL_20MAR26_100", 10, 0}, std::tuple{"IBM_CALL_20MAR26_104", 0, -10}}) {
    const auto open = spreads.FindOpenQuantities("ACC1", series);
    ASSERT_TRUE(open.has_value()) << series;
    EXPECT_EQ(open->buy, buy) << series;
    EXPECT_EQ(open->sell, sell) << series;
  }
  EXPECT_FALSE(spreads.FindOpenQuantities("ACC1", "IBM_CALL_20MAR26_108").has_value());
  const auto symbols = [](qel::CEmbedCtrlsListCtrl &list) {
    std::vector<std::string> cells;
    for (int row = 0; row < list.GetItemCount(); ++row)
      cells.push_back(list.GetItemText(row, qel::COptionSpreadOrder::kColSymbol));
    return cells;
  };
  qel::OptionChainWindowsStation windows(
      m_fakes.services, *m_chain, m_chain->OpenWindows(),
      {.securities = [&] { return m_doc->Quotes().GetSecurities(); }, .spreads = roles.spreads});
  windows.Show(w->GetSafeHwnd(), {.bringToTop = false, .order = legs[0]});
  EXPECT_EQ(symbols(ticket->Buys()), std::vector<std::string>{"IBM CALL 20MAR26 100"});
  EXPECT_EQ(symbols(ticket->Sells()), std::vector<std::string>{"IBM CALL 20MAR26 104"});
  EXPECT_TRUE(static_cast<plat::FakeSurface &>(ticket->Surface()).IsWindowVisible());
  EXPECT_EQ(w->OptionSymbol(), "") << "the chain's own ticket is left as it was";

  ticket->Clear();
  windows.Show(w->GetSafeHwnd(), {.bringToTop = false, .spreadLegs = {legs[1], legs[0]}});
  EXPECT_EQ(symbols(ticket->Buys()), std::vector<std::string>{"IBM CALL 20MAR26 100"});
  EXPECT_EQ(symbols(ticket->Sells()), std::vector<std::string>{"IBM CALL 20MAR26 104"});

  // A multileg symbol the openers hand over: its legs, from the securities.
  qel::Securities *securities = m_doc->Quotes().GetSecurities();
  ASSERT_NE(securities, nullptr);
  qel::MultilegLegs multilegLegs;
  for (const auto &[side, symbol] : {std::pair{'1', "IBM_CALL_20MAR26_96"}, std::pair{'2', "IBM_CALL_20MAR26_98"}})
    multilegLegs.insert({.side = side, .quantity = 1, .security = securities->FindOrAdd(symbol, "test", 0, false)});
  ASSERT_NE(securities->AdoptMultileg(std::make_unique<qel::MultilegSecurity>("^M7", "call spread", multilegLegs)),
            nullptr);
  windows.Show(w->GetSafeHwnd(), {.bringToTop = false, .multileg = "^M7"});
  EXPECT_EQ(symbols(ticket->Buys()), std::vector<std::string>{"IBM CALL 20MAR26 96"});
  EXPECT_EQ(symbols(ticket->Sells()), std::vector<std::string>{"IBM CALL 20MAR26 98"});
  w->Close();
  m_chain->OpenWindows().SetSpreadTickets(nullptr);
}

} // namespace

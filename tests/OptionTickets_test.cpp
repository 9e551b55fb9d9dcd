// The option order ticket driven through its form with a real document
// logged on to the local test router: the order leaves through the
// document's send path to the option route's queue, and what the router
// received is read back with the station's own dialect reader. The ticket's
// other questions (settings, the confirmation) are fixed here; the frame
// answers them from the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/OptionUtil.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/positions/CustomerPosition.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/ChildOrderTicketStation.h"
#include "app/trading/windows/OptionLadderStation.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/DocumentOptionTicketView.h"
#include "tests/StockPncStations.h"
#include "tests/StockTicketRolesOf.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

using OptionTicketsDocumentView = testkit::DocumentOptionTicketView;

// What the router sent the station, handed to the document once each, as
// the document's own router client does.
class OptionTicketsRouterAnswers {
public:
  void ApplyNew(testkit::StationRouterClient &station, CBarDoc &doc) {
    for (; m_applied < station.got.size(); ++m_applied)
      doc.OnData(station.got[m_applied].body, station.got[m_applied].header, "");
  }

private:
  size_t m_applied = 0;
};

class OptionTicketsOptionOrder : public testkit::DocumentOnRouter {
protected:
  // Friday 13 March 2026, 15:00 in New York, the router's day from the
  // first message on: the March series expires on the 20th.
  OptionTicketsOptionOrder() {
    plat::SystemTime now{};
    now.wYear = 2026;
    now.wMonth = 3;
    now.wDay = 13;
    now.wHour = 19;
    m_env.clock.SetUtc(now);
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    // The option routes the router announces: the default and one named.
    AnnounceRoutes({"OPTION XCBO O", "XISEN XISE O"});
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(QuoteOptions(std::string(kSeries) + "|106=2.45|104=2.55|111=2.50\n"));
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
    LetTradeOptions("ACC1");
    m_view = std::make_unique<OptionTicketsDocumentView>(*m_doc);
    m_fakes.services.SetLoop(&m_loop);
  }

  plat::FakeSurface &Ready() {
    auto *ticket = new COptionOrder(m_fakes.services, RolesOf(*m_view));
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create());
    plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(COptionOrder::kIdd);
    s.Click(COptionOrder::kBuy);
    s.Click(COptionOrder::kCall);
    s.Type(COptionOrder::kQuantity, "10");
    s.Type(COptionOrder::kStrike, "150");
    s.LeaveFocus(COptionOrder::kStrike);
    s.Type(COptionOrder::kPrice, "2.50");
    return s;
  }

  // The orders the router received, parsed.
  std::vector<std::unique_ptr<dov::CZovevFIX>> SentOrders(size_t count) {
    RunUntil([&] { return Orders().size() >= count; });
    std::vector<std::unique_ptr<dov::CZovevFIX>> parsed;
    for (const auto &order : Orders()) {
      auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
      EXPECT_GT(message->Parse(order.body, false), 0) << order.body;
      parsed.push_back(std::move(message));
    }
    if (parsed.size() < count)
      for (const auto &shown : m_fakes.prompt.shown())
        ADD_FAILURE() << "box: " << shown.text;
    return parsed;
  }
  static std::string Tag(dov::CZovevFIX &message, int32_t tag) {
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }

  static constexpr const char *kSeries = "IBM_CALL_20MAR26_150";
  std::unique_ptr<OptionTicketsDocumentView> m_view;
  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
};

TEST_F(OptionTicketsOptionOrder, ACallToOpenReachesTheRouterWithItsOptionDayAndRoute) {
  plat::FakeSurface &s = Ready();
  s.Type(COptionOrder::kExtra, "OD-3 NOTE");
  s.Click(COptionOrder::kSend);
  const auto sent = SentOrders(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Orders()[0].destination, "XCBO");
  dov::CZovevFIX &order = *sent[0];
  EXPECT_EQ(Tag(order, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(order, dov::tag::kSide), "1");
  EXPECT_EQ(Tag(order, dov::tag::kOrderQty), "10");
  EXPECT_EQ(Tag(order, dov::tag::kOpenClose), "O");
  EXPECT_EQ(Tag(order, dov::tag::kMaturityDay), "20");
  const std::string extra = " " + Tag(order, dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" OD-20 "), std::string::npos) << extra;
  EXPECT_EQ(extra.find(" OD-3 "), std::string::npos) << extra;
  EXPECT_NE(extra.find(" NOTE "), std::string::npos) << extra;
  // Sent without keep open: the ticket closed.
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(COptionOrder::kIdd), nullptr);
}

TEST_F(OptionTicketsOptionOrder, AKeptTicketsSecondOrderCarriesExactlyTheBoxesShown) {
  plat::FakeSurface &s = Ready();
  s.Choose(COptionOrder::kRoute, s.SelectString(COptionOrder::kRoute, "XISEN"));
  s.Click(COptionOrder::kCovered);
  s.Click(COptionOrder::kAllOrNone);
  s.Click(COptionOrder::kKeepOpen);
  s.Click(COptionOrder::kSend);
  // The second order: uncovered now, all-or-none still shown.
  s.Click(COptionOrder::kUncovered);
  s.Click(COptionOrder::kSend);
  const auto sent = SentOrders(2);
  ASSERT_EQ(sent.size(), 2u);
  for (const auto &order : Orders())
    EXPECT_EQ(order.destination, "XISE");
  EXPECT_NE(Tag(*sent[0], dov::tag::kCoveredOrUncovered), Tag(*sent[1], dov::tag::kCoveredOrUncovered));
  for (const auto &order : sent)
    EXPECT_NE(Tag(*order, dov::tag::kExecInst).find('G'), std::string::npos) << Tag(*order, dov::tag::kExecInst);
}

// The option chains' view in memory: one IBM series quoted on two
// exchanges; the subscriptions answer nothing.
class OptionTicketsChains final : public OptionPointNClickView {
public:
  OptionTicketsChains() {
    OptionChainQuote &quote = feed.AddSeries("IBM", "IBM", true, 20, 3, 26, 150, "150");
    quote.exchanges = {{.exchange = "CBOE", .bid = 2.45, .bidSize = 10, .ask = 2.55, .askSize = 20},
                       {.exchange = "ISE", .bid = 2.40, .bidSize = 30, .ask = 2.60, .askSize = 5}};
  }
  const OptionChainFeedView &ChainFeed() override { return feed; }
  ExpiryClassification &ExpiryClasses() override { return classes; }
  std::string QuoteLine(const std::string &symbol) override { return symbol; }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  void SubscribeOptions(const std::vector<std::string> &, const std::string &, plat::WindowId, bool) override {}
  std::array<plat::ColorRef, 12> RowColours() override { return {}; }
  std::string DefaultAccount(const std::string &) override { return "ACC1"; }

  FakeOptionChainFeed feed;
  ExpiryClassification classes;
};

// The ladder on the document: the exchanges' quotes from the chains' feed,
// the order through the document's send path.
class OptionTicketsLadder : public OptionTicketsOptionOrder {
protected:
  void SetUp() override {
    OptionTicketsOptionOrder::SetUp();
    if (HasFatalFailure())
      return;
    m_ladderView = std::make_unique<OptionLadderStation>(
        OptionLadderStation::Roles{.chains = m_chains,
                                   .settings = m_doc->Modules().Find<StationRole>()->Settings(),
                                   .orders = m_doc->Desk().MainOrders(),
                                   .appliers = m_doc->Appliers(),
                                   .commands = m_doc->Modules().Find<OrderCommands>(),
                                   .positions = m_doc->Modules().Find<CustomerPositionCollection>(),
                                   .colours = nullptr});
  }
  void TearDown() override {
    m_ladderView.reset();
    OptionTicketsOptionOrder::TearDown();
  }
  OptionTicketsChains m_chains;
  std::unique_ptr<OptionLadderStation> m_ladderView;
};

TEST_F(OptionTicketsLadder, ABuyAtAClickedBidReachesTheRouterWithTheSeriesDay) {
  COptionPointNClickLiteSet &set = m_ladderView->OpenWindows();
  COptionPointNClickLite *ladder = set.Open(m_fakes.services, *m_ladderView, *m_view, {});
  ASSERT_NE(ladder, nullptr);
  ladder->SetSeries("IBM", "IBM", kSeries);
  ladder->SetAccount("ACC1");
  ASSERT_EQ(ladder->BidRows().size(), 2u);
  auto &s = dynamic_cast<plat::FakeSurface &>(ladder->Surface());
  // A click on the best bid takes its price and the initial quantity.
  ladder->BidSource().OnCellPress(0, 2, true, 0);
  EXPECT_EQ(s.GetText(COptionPointNClickLite::kPrice), "2.45");
  s.Choose(COptionPointNClickLite::kOpenClose, s.SelectString(COptionPointNClickLite::kOpenClose, "OPEN"));
  s.Click(COptionPointNClickLite::kBuy);
  const auto sent = SentOrders(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Orders()[0].destination, "XCBO");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kSide), "1");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kOrderQty), "10");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kOpenClose), "O");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kMaturityDay), "20");
  const std::string extra = " " + Tag(*sent[0], dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" OD-20 "), std::string::npos) << extra;

  // Sent without a confirmation: the ladder stays open for the next one.
  EXPECT_EQ(set.size(), 1u);
}

// A parent buying 20 IBM March 150 calls, worked by hand: the blotter's
// ladder of the parent's row is linked to it, and its Buy makes a child of
// the parent that reaches the router.
TEST_F(OptionTicketsLadder, TheLadderOfAParentsRowSendsItsChildThroughTheParent) {
  MasterSlaveManager *manager = m_doc->GetMasterSlaveManager();
  ASSERT_NE(manager, nullptr);
  std::unique_ptr<StockPncMasterStation> masters = stockpnc::MakeStockPncMasters(*m_doc);
  COptionPointNClickLiteSet &set = m_ladderView->OpenWindows();
  set.SetMasters(masters.get());
  // The document's window port opens the ladder's kind as the frame does.
  m_doc->Side().SetPorts(m_ports.Ports());
  WindowKinds kinds;
  RegisterOptionPointNClickLiteWindow(kinds);
  WindowContext context{m_fakes.services};
  context.Offer<OptionLadderView>(m_ladderView.get())
      .Offer<OptionOrderTicketView>(m_view.get())
      .Offer<COptionPointNClickLiteSet>(&set);
  m_ports.windows.callAnswers[kOptionPointNClickLiteKind.text] = [&](const WindowCall &call) {
    kinds.Open(call, context);
  };
  // The document saves its windows as it goes, after this test's kinds.
  const struct Unanswered {
    FakeDocumentWindows &windows;
    ~Unanswered() { windows.callAnswers.erase(kOptionPointNClickLiteKind.text); }
  } unanswered{m_ports.windows};
  DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 30, 260313, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(20);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(150);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetPriceText("2.50");
  order->SetRoute("DESKMASTER");
  order->SetAccount("ACC1");
  order->SetOpenClose('O');
  MasterOrder *parent = manager->GetMasterOrder(*order);
  ASSERT_NE(parent, nullptr);
  order->SetMasterOrder(parent);

  auto *blotter = m_doc->Modules().Find<DocumentBlotterLogic>();
  ASSERT_NE(blotter, nullptr);
  blotter->ShowInOptionPointNClickLite(kSeries, "ACC1", order);
  ASSERT_EQ(set.size(), 1u);
  COptionPointNClickLite &ladder = *set.Windows()[0];
  EXPECT_EQ(ladder.LinkedMaster(), parent->GetKey());
  auto &s = dynamic_cast<plat::FakeSurface &>(ladder.Surface());
  EXPECT_FALSE(s.IsEnabled(COptionPointNClickLite::kSell));
  EXPECT_EQ(s.GetText(COptionPointNClickLite::kQuantity), "10");
  s.SetText(COptionPointNClickLite::kQuantity, "6");
  s.SetText(COptionPointNClickLite::kPrice, "2.45");
  s.Click(COptionPointNClickLite::kBuy);
  const auto sent = SentOrders(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Orders()[0].destination, "XCBO");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kSide), "1");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kOrderQty), "6");
  EXPECT_EQ(Tag(*sent[0], dov::tag::kOpenClose), "O");
  const std::string extra = " " + Tag(*sent[0], dov::tag::kCustomerExtra) + " ";
  ASSERT_EQ(parent->GetSlaves().size(), 1u);
  EXPECT_NE(extra.find(" Y-" + parent->GetSlaves().front()->GetName() + " "), std::string::npos) << extra;
  EXPECT_NE(extra.find(" OD-20 "), std::string::npos) << extra;
  set.CloseAll();
  set.SetMasters(nullptr);
}

// The router books what the ladder sends: its acknowledgement makes the
// order the account's, filed with the positions of the series' underlying.
class OptionTicketsLadderBooked : public OptionTicketsLadder {
protected:
  OptionTicketsLadderBooked() { m_routerOptions.answer_branch = "ABC"; }

  COptionPointNClickLite &Ladder() {
    COptionPointNClickLite *ladder = m_ladderView->OpenWindows().Open(m_fakes.services, *m_ladderView, *m_view, {});
    EXPECT_NE(ladder, nullptr);
    ladder->SetSeries("IBM", "IBM", kSeries);
    ladder->SetAccount("ACC1");
    return *ladder;
  }
  // A buy of the initial quantity at the clicked best bid, to open.
  static void BuyAtTheBestBid(COptionPointNClickLite &ladder) {
    auto &s = dynamic_cast<plat::FakeSurface &>(ladder.Surface());
    ladder.BidSource().OnCellPress(0, 2, true, 0);
    s.Choose(COptionPointNClickLite::kOpenClose, s.SelectString(COptionPointNClickLite::kOpenClose, "OPEN"));
    s.Click(COptionPointNClickLite::kBuy);
  }
  // Hands the router's answers to the document until done holds, building
  // the ladder again each time as the series' next quote change does.
  bool ApplyUntil(COptionPointNClickLite &ladder, const std::function<bool()> &done) {
    return RunUntil([&] {
      m_answers.ApplyNew(*m_station, *m_doc);
      ladder.BuildLadder();
      return done();
    });
  }
  static std::vector<OptionLadderRow> OwnRows(const std::vector<OptionLadderRow> &rows) {
    std::vector<OptionLadderRow> own;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(own),
                 [](const OptionLadderRow &row) { return row.IsOwnOrder(); });
    return own;
  }

  OptionTicketsRouterAnswers m_answers;
};

TEST_F(OptionTicketsLadderBooked, TheAccountsOrderOfTheSeriesShowsOnItsRowAndCxlAllCancelsItAtTheRouter) {
  COptionPointNClickLite &ladder = Ladder();
  BuyAtTheBestBid(ladder);
  ASSERT_EQ(SentOrders(1).size(), 1u);
  ASSERT_TRUE(ApplyUntil(ladder, [&] { return !OwnRows(ladder.BidRows()).empty(); }));
  // The booked order is filed under IBM with the underlying's other orders,
  // and shown on the calls' ladder as the account's own bid.
  const std::vector<OptionLadderRow> own = OwnRows(ladder.BidRows());
  ASSERT_EQ(own.size(), 1u);
  EXPECT_DOUBLE_EQ(own[0].m_dPrice, 2.45);
  EXPECT_EQ(own[0].m_nSize, 10);
  EXPECT_TRUE(OwnRows(ladder.OfferRows()).empty());
  DotOrder *booked = m_doc->Desk().MainOrders().FindOrderByKey(own[0].m_strName.c_str());
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(booked->GetQuoteSymbol(), kSeries);
  EXPECT_EQ(ladder.Status().text, "Flat");

  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  ladder.OnCancelAll();
  EXPECT_EQ(m_fakes.prompt.last().text, "1 order canceled");
  const auto sent = SentOrders(2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Tag(*sent[1], 35), "F");
  EXPECT_EQ(Tag(*sent[1], 41), own[0].m_strName);
  // The router's cancel empties the row.
  ASSERT_TRUE(ApplyUntil(ladder, [&] { return OwnRows(ladder.BidRows()).empty(); }));
  EXPECT_EQ(booked->GetLeavesQuantity(), 0);
}

// Filled at once: the position in the series shows, the filled order no
// longer has a row.
class OptionTicketsLadderFilled : public OptionTicketsLadderBooked {
protected:
  OptionTicketsLadderFilled() { m_routerOptions.fill_all = true; }
};

TEST_F(OptionTicketsLadderFilled, AFilledBuyOfTheSeriesShowsTheAccountLongInIt) {
  COptionPointNClickLite &ladder = Ladder();
  BuyAtTheBestBid(ladder);
  ASSERT_EQ(SentOrders(1).size(), 1u);
  ASSERT_TRUE(ApplyUntil(ladder, [&] { return ladder.Status().text != "Flat"; }));
  EXPECT_EQ(ladder.Status(), LadderPositionStatus(10));
  EXPECT_TRUE(OwnRows(ladder.BidRows()).empty());
}

} // namespace

// A parent order the station works by hand: the frame's own view of the
// document answers the single child ticket with the parent's facts, its
// price test and the announced routes. Run with the router's copy of a
// booked child on the station's queue (false) and on its destination's
// (true).
class OptionTicketsChildOrders : public testkit::DocumentOnRouter, public ::testing::WithParamInterface<bool> {
protected:
  // The router books what the station sends under the branch and answers
  // with its acknowledgement.
  OptionTicketsChildOrders() {
    m_routerOptions.answer_branch = "ABC";
    m_routerOptions.copy_under_destination = GetParam();
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Side().InstallAppliers();
    // The stock routes the router announces: the default and the child's.
    m_doc->Appliers().Destinations().SetBranch("ABC");
    for (const char *line :
         {"OUTQ_LCL_MSG ABC DEFAULT INET S", "OUTQ_LCL_MSG ABC INET INET S", "OUTQ_LCL_MSG ABC TELVORA TELVORA S"})
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(line)) << line;
    // A quote near the parent's limit, so the send path's price filter lets
    // children by.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=19.90|vAp=20.00|vLp=19.95|}"));
    // The trader may trade the parent's account.
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
    m_fakes.services.SetLoop(&m_loop);
    m_view = std::make_unique<ChildOrderTicketStation>(
        testing_roles::StockTicketRolesOf(FindWindowAreaRoles(*m_doc)),
        ChildOrderTicketStation::Links{.services = m_fakes.services,
                                       .parents = m_doc->Modules().Find<ParentOrderManagerSource>()});
  }
  void TearDown() override {
    m_view.reset();
    DocumentOnRouter::TearDown();
  }
  // A parent buying 1,000 IBM at 20 on the desk's parent route.
  MasterOrder *Parent() {
    MasterSlaveManager *manager = m_doc->GetMasterSlaveManager();
    if (!manager)
      return nullptr;
    DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", 20, 260105, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(1000);
    order->SetSymbol("IBM");
    order->SetPriceText("20");
    order->SetRoute("DESKMASTER");
    order->SetAccount("ACC1");
    return manager->GetMasterOrder(*order);
  }
  // Hands what the router sent back to the document until done holds.
  bool ApplyUntil(const std::function<bool()> &done) {
    return RunUntil([&] {
      m_answers.ApplyNew(*m_station, *m_doc);
      return done();
    });
  }

  std::unique_ptr<ChildOrderTicketStation> m_view;
  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
  OptionTicketsRouterAnswers m_answers;
};

TEST_P(OptionTicketsChildOrders, TheFrameAnswersTheTicketFromTheDocumentsParent) {
  MasterOrder *parent = Parent();
  ASSERT_NE(parent, nullptr);
  const std::optional<ChildParentFacts> facts = m_view->FindParent(parent->GetKey());
  ASSERT_TRUE(facts.has_value());
  EXPECT_EQ(facts->name, parent->GetName());
  EXPECT_EQ(facts->symbol, "IBM");
  EXPECT_EQ(facts->side, "BUY");
  EXPECT_EQ(facts->priceText, "20");
  EXPECT_EQ(facts->account, "ACC1");
  EXPECT_EQ(facts->balance, 1000);
  EXPECT_TRUE(facts->hasOrder);
  EXPECT_FALSE(facts->option);
  EXPECT_FALSE(m_view->FindParent("no such parent").has_value());
  // A buy child above the parent's limit is outside it; one below is not.
  EXPECT_TRUE(m_view->IsPriceOutsideParent(parent->GetKey(), "20.10", ""));
  EXPECT_FALSE(m_view->IsPriceOutsideParent(parent->GetKey(), "19.90", ""));

  // The ticket opens over it with the announced routes and no parent route.
  auto *ticket =
      new CSlaveSendSingleOrder(m_fakes.services, ChildOrderTicketRoles::Of(*m_view), parent->GetKey(), false);
  ticket->SetAutoDelete(true);
  ASSERT_TRUE(ticket->Create(0));
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd);
  EXPECT_EQ(s.GetTitle(), parent->GetName() + " - Child Order");
  std::vector<std::string> routes;
  for (int i = 0, n = s.GetCount(CSlaveSendSingleOrder::kRoute); i < n; ++i)
    routes.push_back(s.GetItemText(CSlaveSendSingleOrder::kRoute, i));
  EXPECT_EQ(routes, (std::vector<std::string>{"ARCA", "DATK", "DEFAULT", "EDGX", "INET", "NYSE", "TELVORA"}));
  // A quantity above the parent's balance is refused before anything goes.
  s.Type(CSlaveSendSingleOrder::kQuantity, "1001");
  s.Type(CSlaveSendSingleOrder::kPrice, "19.95");
  s.Click(CSlaveSendSingleOrder::kSend);
  EXPECT_EQ(m_fakes.prompt.last().text, "Quantity exceeds remaining open quantity.");
  EXPECT_TRUE(parent->GetSlaves().empty());
  s.Click(plat::kIdCancel);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd), nullptr);
}

TEST_P(OptionTicketsChildOrders, AChildWithItsInstructionReachesTheRouterAndCountsAgainstTheParentOnceBooked) {
  MasterOrder *parent = Parent();
  ASSERT_NE(parent, nullptr);
  auto *ticket =
      new CSlaveSendSingleOrder(m_fakes.services, ChildOrderTicketRoles::Of(*m_view), parent->GetKey(), false);
  ticket->SetAutoDelete(true);
  ASSERT_TRUE(ticket->Create(0));
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd);
  s.Choose(CSlaveSendSingleOrder::kRoute, s.SelectString(CSlaveSendSingleOrder::kRoute, "TELVORA"));
  s.Type(CSlaveSendSingleOrder::kQuantity, "300");
  s.Type(CSlaveSendSingleOrder::kPrice, "19.95");
  s.Choose(CSlaveSendSingleOrder::kInstruction, s.SelectString(CSlaveSendSingleOrder::kInstruction, "Inmediato"));
  s.Type(CSlaveSendSingleOrder::kInstructionText, "by noon");
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(CSlaveSendSingleOrder::kSend);
  ASSERT_FALSE(m_fakes.prompt.shown().empty());
  EXPECT_EQ(m_fakes.prompt.last().text, "BUY 300 IBM @ 19.95\n\nContinue?");
  ASSERT_EQ(parent->GetSlaves().size(), 1u);
  const SlaveOrder &child = *parent->GetSlaves().front();

  ASSERT_TRUE(Received(1));
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u) << m_router->Received().front().body;
  EXPECT_EQ(orders[0].destination, "TELVORA");
  dov::CZovevFIX sent(dov::CZovevFIX::kOrder);
  ASSERT_GT(sent.Parse(orders[0].body, false), 0) << orders[0].body;
  const auto tag = [&](int32_t id) {
    const char *text = sent.GetFieldText(id);
    return std::string(text ? text : "");
  };
  EXPECT_EQ(tag(dov::tag::kSymbol), "IBM");
  EXPECT_EQ(tag(dov::tag::kSide), "1");
  EXPECT_EQ(tag(dov::tag::kOrderQty), "300");
  const std::string extra = " " + tag(dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" NT-Inmediato/by_noon "), std::string::npos) << extra;
  EXPECT_NE(extra.find(" Y-" + child.GetName() + " "), std::string::npos) << extra;

  // The router's acknowledgement binds the booked order to the child, and
  // the parent has what is left.
  ASSERT_TRUE(ApplyUntil([&] { return child.GetOrder() != nullptr; }));
  EXPECT_EQ(child.GetOrder()->GetQuantity(), 300);
  EXPECT_EQ(parent->GetAvailableQuantity(), 700);
  // Sent: the modeless ticket closed.
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(CSlaveSendSingleOrder::kIdd), nullptr);
}

INSTANTIATE_TEST_SUITE_P(CopyQueues, OptionTicketsChildOrders, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "CopyUnderTheDestination" : "CopyUnderTheStation";
                         });

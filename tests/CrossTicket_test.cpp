// The stock and option cross tickets on a document logged on to the local
// test router, which books the orders it is sent: the cross's "<Cross"
// element and then its two legs reach the router in that order, through the
// crosses module's whole-cross send and the document's send path; the
// inbound element files the cross; a cancel sends the cancel element and
// the legs' cancels; a failed sell leg takes the cross back. The first
// suite fixes the tickets' other questions (settings, routes, quotes); the
// second asks the cross windows' area's own answers, over the local credit server and the
// local quote server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/testing/FakeCrossTicketViews.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/SpreadStationOverDocument.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/CrossAndCurrencyRolesOf.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/quote3/QuoteServer.h"

using namespace qel;

namespace {

class CrossTicket : public testkit::DocumentOnRouter {
protected:
  CrossTicket() { m_routerOptions.answer_branch = "ABC"; }

  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    AnnounceRoutes({"MRDX MRDX S", "ISP ISP S"});
    if (HasFatalFailure())
      return;
    // Quotes around the crosses' prices, so the price filter lets them by.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=10.20|vAp=10.30|vLp=10.25|}"));
    ASSERT_NO_FATAL_FAILURE(QuoteOptions("XYZ_CALL_19JAN18_50|106=1.45|104=1.55|111=1.5\n"));
    m_doc->Side().InstallAppliers();
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.type = 'L';
    for (const char *account : {"BUY1", "SELL1"}) {
      ++header.number;
      m_doc->OnData(std::string("TC_LCL_MSG ABC TRADER1 ") + account, header, "QUE1-" + std::to_string(header.number));
      LetTradeOptions(account);
    }
    m_crosses = m_doc->Modules().Find<CrossView>();
    ASSERT_NE(m_crosses, nullptr);
    m_views.realCrosses = m_crosses;
    m_views.sendHook = [this](NewOrderRequest &request, const CrossLegSend &leg) {
      if (m_failSell && request.GetSideText() == "SL CROSS")
        return false;
      return m_doc->SendNewOrder(&request,
                                 {.route = leg.destination, .infoTime = leg.infoTime, .infoSource = leg.infoSource});
    };
    m_views.branch = "ABC";
    m_views.settings.confirmOrderTransmit = false;
    m_views.stockRoutes = {{"MRDX", "MRDX"}};
    m_views.optionRoutes = {{"ISP", "ISP"}};
    m_views.quotes["IBM"] = {.stock = true, .bid = 10, .ask = 10.5, .midpoint = 10.25, .last = 10.25};
    m_views.quotes["XYZ_CALL_19JAN18_50"] = {.last = 1.5, .expiryDay = 19};
    m_fakes.services.SetLoop(&m_loop);
    RegisterCrossTicketWindows(m_kinds);
    m_context.Offer<CrossTicketView>(&m_views);
    m_context.Offer<CrossTicketWindows>(&m_windows);
  }

  template <class Kind> plat::FakeSurface &Open(const Kind &kind, int templateId) {
    EXPECT_TRUE(m_kinds.Open(kind, m_context, std::string()).opened);
    return *m_fakes.dialogs.OpenSurface(templateId);
  }
  static void ChooseRoute(plat::FakeSurface &s, const std::string &route) {
    for (int i = 0; i < s.GetCount(CCrossTicket::kRoute); ++i)
      if (s.GetItemText(CCrossTicket::kRoute, i) == route)
        return s.Choose(CCrossTicket::kRoute, i);
    ADD_FAILURE() << "no route " << route;
  }
  // A stock cross of 300 IBM at 10.25 from BUY1 to SELL1, sent.
  void SendStockCross() {
    plat::FakeSurface &s = Open(kStockCrossOrderKind, CStockCrossDlg::kIdd);
    s.Click(CStockCrossDlg::kSideCross);
    s.Type(CStockCrossDlg::kQuantity, "300");
    s.Type(CStockCrossDlg::kSymbol, "IBM");
    s.LeaveFocus(CStockCrossDlg::kSymbol);
    ChooseRoute(s, "MRDX");
    s.Type(CStockCrossDlg::kPrice, "10.25");
    s.Type(CStockCrossDlg::kBuyCustomer, "BUY1");
    s.Type(CStockCrossDlg::kSellCustomer, "SELL1");
    s.Click(CStockCrossDlg::kSend);
  }
  // What the router received, without notices, once there are count.
  std::vector<tools::StationMessage> Sent(size_t count) {
    EXPECT_TRUE(RunUntil([&] { return Orders().size() >= count; })) << Orders().size();
    const auto sent = Orders();
    if (sent.size() < count)
      for (const auto &shown : m_fakes.prompt.shown())
        ADD_FAILURE() << "box: " << shown.text;
    return sent;
  }
  static std::string Tag(const tools::StationMessage &message, int32_t tag) {
    dov::CZovevFIX order(dov::CZovevFIX::kOrder);
    EXPECT_GT(order.Parse(message.body, false), 0) << message.body;
    const char *text = order.GetFieldText(tag);
    return text ? text : "";
  }
  // The router's answers (copies and acknowledgements) applied.
  void ApplyAnswers(size_t count) {
    ASSERT_TRUE(RunUntil([&] { return m_station->got.size() >= count; })) << m_station->got.size();
    for (const auto &got : m_station->got)
      m_doc->OnData(got.body, got.header, "");
    m_station->got.clear();
  }

  FakeCrossTicketViews m_views;
  CrossView *m_crosses = nullptr;
  bool m_failSell = false;
  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
  CrossTicketWindows m_windows;
  WindowKinds m_kinds;
  WindowContext m_context{m_fakes.services};
};

TEST_F(CrossTicket, AStockCrossSendsItsElementThenBothLegs) {
  SendStockCross();
  const auto sent = Sent(3);
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].destination, "MRDX");
  EXPECT_EQ(sent[0].type, 'X');
  EXPECT_EQ(sent[0].body, "<Cross MTy=\"N\" Qty=\"300\" Prc=\"10.25\" BrnBuy=\"ABC\" BrnSl=\"ABC\" CusBuy=\"BUY1\" "
                          "CusSl=\"SELL1\" Trd=\"TR1\" Sta=\"ST1\" Grp=\"CAAA\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x");
  EXPECT_EQ(Tag(sent[1], dov::tag::kSide), "H"); // BUY CROSS
  EXPECT_EQ(Tag(sent[1], dov::tag::kOrderQty), "300");
  EXPECT_EQ(Tag(sent[1], dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(sent[2], dov::tag::kSide), "I"); // SL CROSS
  for (const auto &leg : {sent[1], sent[2]}) {
    const std::string extra = " " + Tag(leg, dov::tag::kCustomerExtra) + " ";
    EXPECT_NE(extra.find(" G-CAAA "), std::string::npos) << extra;
    EXPECT_NE(extra.find(" CB-N "), std::string::npos) << extra;
  }
  EXPECT_EQ(sent.size(), 3u);
}

TEST_F(CrossTicket, AnOptionCrossCarriesItsTypeAndLegsOfTheSeries) {
  plat::FakeSurface &s = Open(kOptionCrossOrderKind, COptionCrossDlg::kIdd);
  m_views.optionSymbolAnswer = "XYZ CALL 19JAN18 50";
  s.Click(COptionCrossDlg::kSymbolButton);
  s.Type(COptionCrossDlg::kQuantity, "10");
  s.Type(COptionCrossDlg::kPrice, "1.5");
  s.Type(COptionCrossDlg::kBuyCustomer, "BUY1");
  s.Type(COptionCrossDlg::kSellCustomer, "SELL1");
  s.Click(COptionCrossDlg::kBuyOpen);
  s.Click(COptionCrossDlg::kSellClose);
  ChooseRoute(s, "ISP");
  s.Choose(COptionCrossDlg::kCrossType, 1);
  s.Click(COptionCrossDlg::kSend);
  const auto sent = Sent(3);

  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].body, "<Cross MTy=\"N\" Qty=\"10\" Prc=\"1.5\" BrnBuy=\"ABC\" BrnSl=\"ABC\" CusBuy=\"BUY1\" "
                          "CusSl=\"SELL1\" Trd=\"TR1\" Sta=\"ST1\" Grp=\"CAAA\" Tif=\"DAY\" Cnt=\"2\" "
                          "Sym=\"XYZ_CALL_19JAN18_50\" XTy=\"2\"/>x");
  EXPECT_EQ(Tag(sent[1], dov::tag::kSide), "H"); // BUY CROSS
  EXPECT_EQ(Tag(sent[2], dov::tag::kSide), "I"); // SL CROSS
  const std::string buyExtra = " " + Tag(sent[1], dov::tag::kCustomerExtra) + " ";
  const std::string sellExtra = " " + Tag(sent[2], dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(buyExtra.find(" SC-1A "), std::string::npos) << buyExtra;
  EXPECT_NE(sellExtra.find(" SC-2A "), std::string::npos) << sellExtra;
}

TEST_F(CrossTicket, TheInboundElementFilesTheCrossAndItsCancelTakesTheLegsBack) {
  SendStockCross();
  ASSERT_GE(Sent(3).size(), 3u);
  // The router's copies and acknowledgements of the two legs.
  ApplyAnswers(4);
  dov::RouterMessageHeader header;
  header.queue_name = "QUE1";
  header.number = 50;
  header.type = 'X';
  header.year = 26;
  header.month = 1;
  header.day = 5;
  m_doc->OnData("<Cross MTy=\"N\" Qty=\"300\" Prc=\"10.25\" Sta=\"ST1\" Grp=\"CAAA\" Tif=\"DAY\"/>", header, "QUE1-50");
  const auto filed = m_crosses->FindCross("ST1", "CAAA");
  ASSERT_TRUE(filed.has_value());

  OrderCommands *commands = m_doc->Modules().Find<OrderCommands>();
  ASSERT_NE(commands, nullptr);
  CrossBook *book = commands->Ports().crosses;
  ASSERT_NE(book, nullptr);
  const auto key = book->FindCross("ST1", "CAAA");
  ASSERT_TRUE(key.has_value());
  const size_t before = Orders().size();
  book->CancelCross(*key, false);
  const auto sent = Sent(before + 3);
  ASSERT_GE(sent.size(), before + 1);
  EXPECT_EQ(sent[before].type, 'X');
  EXPECT_EQ(sent[before].body, "<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"CAAA\" /> x");
  EXPECT_EQ(sent.size(), before + 3) << "the cancel element and both legs' cancels";
}

TEST_F(CrossTicket, AFailedSellLegCancelsTheCrossAndTheBuyLeg) {
  m_failSell = true;
  SendStockCross();
  // The element, the buy leg, then the cancel element.
  const auto sent = Sent(3);
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(Tag(sent[1], dov::tag::kSide), "H"); // BUY CROSS
  EXPECT_EQ(sent[2].body, "<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"CAAA\" /> x");
  // The buy leg is cancelled once the router's copy of it arrives.
  ApplyAnswers(2);
  const auto after = Sent(4);
  ASSERT_GE(after.size(), 4u);
  EXPECT_EQ(Tag(after[3], dov::tag::kMsgType), "F") << after[3].body;
  EXPECT_EQ(Tag(after[3], dov::tag::kOrigClOrdID), Tag(sent[1], dov::tag::kClOrdID).substr(0, 4) + "ABC-1")
      << after[3].body;
}

// The credit server's accounts: BUY1 may trade at most 500 shares an order.
constexpr char kCrossTicketCreditData[] = "clock 0.05\n"
                                          "account BUY1 integer 106 1000000000\n"
                                          "account BUY1 integer 108 1000000000\n"
                                          "account BUY1 integer 107 500\n"
                                          "account SELL1 integer 106 1000000000\n"
                                          "account SELL1 integer 108 1000000000\n";

// The stock ticket over the cross windows' area's own answers, as the program wires it:
// the credit-limit gate is the document's session logged on to the local
// credit server, the customers' credit is their group's limit as the router
// publishes it, and the quotes of the NBBO, short-sale and halt checks are
// the document's securities fed by its own stock quote processor from the
// local quote server.
class CrossTicketOnServers : public CrossTicket {
protected:
  void SetUp() override {
    CrossTicket::SetUp();
    if (HasFatalFailure())
      return;
    dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
    StartCredit();
    if (HasFatalFailure())
      return;
    // The router announces the cross venue's out-queue.
    m_doc->Appliers().Destinations().SetBranch("ABC");
    ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC MRDX MRDX S"));
    m_spreads = std::make_unique<SpreadStationViews>(SpreadStationRolesOf(*m_doc));
    m_entry = std::make_unique<OrderEntryStation>(OrderEntryStation::FindRoles(FindWindowAreaRoles(*m_doc)),
                                                  OrderEntryStation::Links{.bar = &m_barView});
    m_stationViews = std::make_unique<CrossTicketWindowStation>(
        m_fakes.services, testing_roles::CrossTicketRolesOf(FindWindowAreaRoles(*m_doc)),
        CrossTicketWindowStation::Links{.spreads = *m_spreads, .entry = RolesOf(*m_entry), .crosses = *m_crosses});
    m_context.Offer<CrossTicketView>(m_stationViews.get());
    // Both customers in one group; the group's gross limit decides.
    GroupLimit("10000000");
  }
  void TearDown() override {
    // The ticket goes before the views it reads and the security it watches.
    for (CCrossTicket *ticket :
         {static_cast<CCrossTicket *>(m_windows.Stock()), static_cast<CCrossTicket *>(m_windows.Option())})
      if (ticket && ticket->HasSurface())
        ticket->DestroyWindow();
    m_doc.reset();
    if (m_creditServer)
      m_creditServer->Stop();
  }

  void StartCredit() {
    const dov::CreditLogonConstants defaults;
    m_creditServer =
        std::make_unique<tools::CreditServer>(tools::CreditServerOptions{defaults, dov::MakeDateKeyWordNow()});
    tools::CreditServerData data;
    std::string error;
    ASSERT_TRUE(tools::ReadCreditServerData(kCrossTicketCreditData, data, error)) << error;
    m_creditServer->SetData(data);
    ASSERT_EQ(m_creditServer->Start(0), 0);
    m_creditServer->AddUser("TRADER1_ABC", "pw1");
    dov::WriteIniInt(kCreditPortSection, kCreditPortKey, m_creditServer->GetPort());
    char keyWord[16];
    std::snprintf(keyWord, sizeof keyWord, "0x%08X", defaults.key_word_a);
    dov::WriteIniString(dov::kSecuritySection, dov::kCreditLogonKeyWordAKey, keyWord);
    CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = "TRADER1";
    setup.branch = "ABC";
    setup.password = [] { return std::string("pw1"); };
    setup.makeClient = MakeStationCreditClient;
    auto processor = std::make_unique<CCreditLimitProcessor>(std::move(setup));
    m_session = processor.get();
    // The fixture's stand-in session goes; the processor takes its place.
    m_credit = nullptr;
    m_doc->Credit().AdoptSession(std::move(processor));
    m_session->ConnectToServer();
    // The accounts' limits reach the session's engine after the logon, on
    // its worker: both are there once an order of each within its limits
    // passes (in another symbol: the engine counts each symbol's orders).
    const auto passes = [this](const char *account) {
      std::string name;
      if (!m_session->FindAccount(account, name))
        return false;
      CreditLimitSession::OrderCheck order{.account = account, .symbol = "QQQ", .quantity = 100, .priceInDollars = 20};
      dov::CreditCheckResult result;
      std::string text;
      return m_session->CheckOrder(order, result, text) == 1;
    };
    ASSERT_TRUE(WaitReal([&] {
      return m_creditServer->LoggedOnCount() == 1 && m_session->IsServerConnected() && passes("BUY1") &&
             passes("SELL1");
    })) << "the credit server's accounts never reached the session";
  }
  // The credit worker runs in real time: the loop's timers run along.
  bool WaitReal(const std::function<bool()> &done) {
    for (int i = 0; i < 2000; ++i) {
      m_loop.AdvanceMs(100);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void GroupLimit(const std::string &gross) {
    ASSERT_EQ(m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"DESK1 BUY1 SELL1\" GL=\"" + gross +
                                                  "\" LL=\"-10000000\"/>"),
              0);
  }
  // The quote server's IBM record, once the ticket's answers read it so.
  void Quote(const std::string &fields, bool restricted, bool paused) {
    ASSERT_TRUE(m_stockQuotes->Publish("IBM={vBp=10|vAp=10.5|" + fields + "}"));
    Security *ibm = m_doc->Quotes().GetSecurities()->Find("IBM", 0);
    ASSERT_NE(ibm, nullptr);
    ASSERT_TRUE(RunUntil([&] {
      const CrossQuote quote = m_stationViews->QuoteOf(*ibm);
      return quote.bid == 10 && quote.ask == 10.5 && quote.shortSaleRestricted == restricted && quote.paused == paused;
    })) << ibm->FormatQuoteLine();
  }
  // A cross of 300 (or the quantity) IBM from BUY1 to SELL1 on the MRDX route ("Inside
  // NBBO"), its symbol subscribed and quoted; not sent yet.
  plat::FakeSurface &EnterStockCross(int side, const std::string &price, const std::string &quoteFields = "",
                                     bool restricted = false, bool paused = false,
                                     const std::string &quantity = "300") {
    plat::FakeSurface *open = m_fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd);
    plat::FakeSurface &s = open ? *open : Open(kStockCrossOrderKind, CStockCrossDlg::kIdd);
    s.Click(side);
    s.Type(CStockCrossDlg::kQuantity, quantity);
    s.Type(CStockCrossDlg::kSymbol, "IBM");
    s.LeaveFocus(CStockCrossDlg::kSymbol);
    EXPECT_TRUE(RunUntil([&] {
      for (const std::string &held : m_stockQuotes->SessionSubscriptions())
        if (held.find(": IBM,") != std::string::npos)
          return true;
      return false;
    })) << "IBM never subscribed";
    Quote(quoteFields, restricted, paused);
    ChooseRoute(s, "MRDX");
    s.Type(CStockCrossDlg::kPrice, price);
    s.Type(CStockCrossDlg::kBuyCustomer, "BUY1");
    s.Type(CStockCrossDlg::kSellCustomer, "SELL1");
    return s;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : m_fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> out;
    for (const auto &m : m_router->Received())
      if (m.destination == "NOTICE")
        out.push_back(m.body);
    return out;
  }
  // Lets whatever the press sent reach the router.
  void Settle() {
    RunUntil([] { return false; }, 500);
  }

  plat::ScopedCryptContainers m_containers;
  std::unique_ptr<tools::CreditServer> m_creditServer;
  CCreditLimitProcessor *m_session = nullptr;
  COrderBar m_bar;
  std::unique_ptr<SpreadStationViews> m_spreads;
  OrderBarViewOver m_barView{m_bar};
  std::unique_ptr<OrderEntryStation> m_entry;
  std::unique_ptr<CrossTicketWindowStation> m_stationViews;
};

TEST_F(CrossTicketOnServers, ACrossWithinTheGroupLimitGoesWhole) {
  plat::FakeSurface &s = EnterStockCross(CStockCrossDlg::kSideCross, "10.25");
  s.Click(CStockCrossDlg::kSend);
  const auto sent = Sent(3);
  ASSERT_GE(sent.size(), 3u) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(sent[0].destination, "MRDX");
  EXPECT_EQ(sent[0].body, "<Cross MTy=\"N\" Qty=\"300\" Prc=\"10.25\" BrnBuy=\"ABC\" BrnSl=\"ABC\" CusBuy=\"BUY1\" "
                          "CusSl=\"SELL1\" Trd=\"TRADER1\" Sta=\"STA1\" Grp=\"CAAA\" Tif=\"DAY\" Cnt=\"2\" "
                          "Sym=\"IBM\"/>x");
  EXPECT_EQ(Tag(sent[1], dov::tag::kSide), "H"); // BUY CROSS
  EXPECT_EQ(Tag(sent[2], dov::tag::kSide), "I"); // SL CROSS
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

// The group's limit refuses the cross; with the credit session down the
// gate refuses it before anything is checked. Nothing goes either way.
TEST_F(CrossTicketOnServers, ACreditRefusalSendsNothing) {
  {
    SCOPED_TRACE("past the group's gross limit");
    GroupLimit("1000");
    plat::FakeSurface &s = EnterStockCross(CStockCrossDlg::kSideCross, "10.25");
    s.Click(CStockCrossDlg::kSend);
    Settle();
    EXPECT_TRUE(Orders().empty()) << Orders().front().body;
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().rfind("You have exceeded your credit limit in one of your entry accounts, or these "
                                   "trades would make you exceed your limit.  Cross not sent.\r\n\r\n",
                                   0),
              0u)
        << Boxes().back();
  }
  {
    SCOPED_TRACE("the credit session down");
    GroupLimit("10000000");
    m_fakes.prompt.Clear();
    m_creditServer->Stop();
    ASSERT_TRUE(WaitReal([&] { return !m_session->IsServerConnected(); }));
    plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd);
    s.Click(CStockCrossDlg::kSend);
    Settle();
    EXPECT_TRUE(Orders().empty()) << Orders().front().body;
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Tarv6 connection is down.  Order not allowed."});
  }
}

// The quote server's short-sale restriction and circuit-breaker flags: the
// short cross is refused with a notice to the router and a box, and nothing
// of the cross is sent.
TEST_F(CrossTicketOnServers, TheQuoteServersRestrictionOrHaltRefusesAShortCross) {
  struct Case {
    const char *name;
    const char *quoteFields; // Qz bits: 2 restricted, 3 paused, 4 short-sale paused
    bool restricted;
    bool paused;
    const char *price;
    const char *text;
  };
  const Case cases[] = {
      {"restricted, at the bid", "Qz=4|", true, false, "10",
       "Stock is on Short Sale restriction.  Order cancelled since it would at or below the Best Bid."},
      {"paused", "Qz=8|", false, true, "10.25", "Stock is Paused due to ciruit breaker.  Order cancelled."},
      {"short-sale paused", "Qz=16|", false, true, "10.25", "Stock is Paused due to ciruit breaker.  Order cancelled."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_fakes.prompt.Clear();
    const size_t notices = Notices().size();
    plat::FakeSurface &s = EnterStockCross(CStockCrossDlg::kSideShort, c.price, c.quoteFields, c.restricted, c.paused);
    s.Click(CStockCrossDlg::kSend);
    ASSERT_TRUE(RunUntil([&] { return Notices().size() > notices; })) << ::testing::PrintToString(Boxes());
    Settle();
    EXPECT_NE(Notices().back().find(c.text), std::string::npos) << Notices().back();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.text});
    EXPECT_TRUE(Orders().empty()) << Orders().front().body;
  }
}

// The credit server checks each leg on its way out: past BUY1's order limit
// the buy leg is refused after the element went, so the cross is taken back
// with its cancel element and no leg reaches the router.
TEST_F(CrossTicketOnServers, TheCreditServersOrderLimitTakesTheCrossBack) {
  plat::FakeSurface &s = EnterStockCross(CStockCrossDlg::kSideCross, "10.25", "", false, false, "600");
  s.Click(CStockCrossDlg::kSend);
  const auto sent = Sent(2);
  Settle();
  ASSERT_EQ(Orders().size(), 2u) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(sent[0].body.rfind("<Cross MTy=\"N\" Qty=\"600\" ", 0), 0u) << sent[0].body;
  EXPECT_EQ(sent[1].body, "<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"STA1\" Grp=\"CAAA\" /> x");
  ASSERT_FALSE(Boxes().empty());
  EXPECT_NE(Boxes().front().find("BUY1"), std::string::npos) << Boxes().front();
  EXPECT_EQ(Boxes().back(), "Error sending Cross Order.  The cross was cancelled, with any leg already sent.");
}

// The cross tickets' station writes "CBSXGiveup" back as it reads it; a value the setting
// refuses stays in the file as the user wrote it.
TEST_F(CrossTicketOnServers, TheGiveUpSettingIsWrittenBackAsRead) {
  const std::pair<const char *, const char *> cases[] = {{"02", "2"}, {"abc", "abc"}};
  for (const auto &[stored, after] : cases) {
    SCOPED_TRACE(stored);
    dov::WriteIniString("CrossStockOrder", "CBSXGiveup", stored);
    m_stationViews->WriteBackCbsxGiveUp();
    EXPECT_EQ(dov::GetIniString("CrossStockOrder", "CBSXGiveup", "?"), after);
  }
}

} // namespace

// The stock and option cross tickets on a document logged on to the local
// test router, which books the orders it is sent: the cross's "<Cross"
// element and then its two legs reach the router in that order, through the
// crosses module's whole-cross send and the document's send path; the
// inbound element files the cross; a cancel sends the cancel element and
// the legs' cancels; a failed sell leg takes the cross back. The tickets'
// other questions (settings, routes, quotes) are fixed here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/testing/FakeCrossTicketViews.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

class CrossTicket : public testkit::DocumentOnRouter {
protected:
  CrossTicket() { m_routerOptions.answer_branch = "ABC"; }

  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->SendState().routeList.push_back("MRDX");
    m_doc->SendState().routeList.push_back("ISP");
    // Quotes around the crosses' prices, so the price filter lets them by.
    for (const auto &[symbol, price] : {std::pair{"IBM", 10.25}, std::pair{"XYZ_CALL_19JAN18_50", 1.5}}) {
      SecurityFacts &facts = m_facts.Add(symbol);
      facts.bid = price - 0.05;
      facts.ask = price + 0.05;
      facts.last = price;
      facts.mark = price;
      facts.roundLot = 100;
    }
    m_doc->Side().InstallAppliers();
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.type = 'L';
    for (const char *account : {"BUY1", "SELL1"}) {
      ++header.number;
      m_doc->OnData(std::string("TC_LCL_MSG ABC TRADER1 ") + account, header, "QUE1-" + std::to_string(header.number));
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

  plat::FakeSurface &Open(const char *kind, int templateId) {
    EXPECT_TRUE(m_kinds.Open(kind, m_context, {}).opened);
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

} // namespace

// Fills and busts of orders worked on the street leave a real document for
// the local test router on loopback: the fill ticket, run over the
// document's prefill as the frame runs it, reports a fill in the text form
// and in the order dialect, each followed by its commission message; the
// report comes back through the router and the order's fills follow it; the
// bust dialog's quantity and price find the fill to take back. What the
// router received is read back with the station's own readers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/commands/StreetFills.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/windows/StreetFillDialogs.h"
#include "app/trading/windows/StreetFillViews.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/ordertext/ZovevText.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/router/TestRouter.h"

using namespace qel;

namespace {

// The station as the ticket reads it, answered from the document; its sends
// go through the document's router link.
class StreetFillsOnDocument : public StreetFillView {
public:
  StreetFillsOnDocument(CBarDoc &doc, OrderRouterLink *link) : m_doc(doc), m_outbox(link) {}
  std::string TraderId() const override { return "TRADER1"; }
  std::string FirmOnHeader() const override { return "KTW"; }
  std::string BranchSetting() const override { return "ABC"; }
  bool ShowExtraCustomerField() const override { return true; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string ContraBrokerList() const override { return "RUZA|"; }
  bool IsTarv6Available() const override { return m_doc.IsTarv6Available(); }
  void ReportTarv6Down(const std::string &text) override { m_doc.ReportTarv6Down(text); }
  bool HasRouterClient() const override { return m_outbox.HasSession(); }
  int SendStreetFill(const RouterStreetFill &fill) override { return m_outbox.StreetFill(fill); }
  int SendStreetCommission(const RouterStreetCommission &commission) override {
    return m_outbox.StreetCommission(commission);
  }

private:
  CBarDoc &m_doc;
  RouterOutbox m_outbox;
};

// The document's bust runs the bust dialog on the test's surfaces.
class StreetBustDialogs : public OrderMessageDialogs {
public:
  explicit StreetBustDialogs(plat::WindowServices &services) : m_services(services) {}
  BustDialogResult RunBustOrderOnTheStreet(const BustDialogInput &input) override {
    return CBustOrderOnTheStreet::Run(m_services, input);
  }
  SpreadChangeResult RunSpreadChangeCust() override { return {}; }
  CrossChangeResult RunCrossChangeCust() override { return {}; }
  BasketChangeResult RunBasketChangeCust() override { return {}; }

private:
  plat::WindowServices &m_services;
};

class StreetBookingsFillsTest : public testkit::DocumentOnRouter {
protected:
  StreetBookingsFillsTest() {
    plat::SystemTime utc;
    utc.wYear = 2026;
    utc.wMonth = 3;
    utc.wDay = 12;
    utc.wHour = 14; // 10:30 in New York
    utc.wMinute = 30;
    m_env.clock.SetUtc(utc);
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_fakes.services.SetLoop(&m_loop);
    m_doc->Messages().Configure({.firmOnHeader = "KTW", .branchCode = "ABC"});
    m_doc->Messages().SetDialogs(&m_bustDialogs);
    m_view = std::make_unique<StreetFillsOnDocument>(*m_doc, m_link.get());
  }
  void TearDown() override {
    m_doc.reset();
    m_view.reset();
  }

  // A working order of today: 1,000 IBM bought at 10.5, 400 of them done.
  DotOrder *AddOrder(int32_t sequence) {
    DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", sequence, 260312, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(1000);
    order->SetExecutedQuantity(400);
    order->SetSymbol("IBM");
    order->SetPriceText("10.5");
    order->SetRoute("NYSE");
    order->SetAccount("ACC1");
    return order;
  }

  // The ticket over the document's prefill of the order: quantity, contra
  // and cents a share typed, then Send.
  void FillOnTheStreet(DotOrder *order, const std::string &quantity) {
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Type(CFillOrderOnTheStreet::kQuantity, quantity);
      s.Type(CFillOrderOnTheStreet::kContra, "GSCO");
      s.Click(CFillOrderOnTheStreet::kPerShare);
      s.Type(CFillOrderOnTheStreet::kCommission, ".02");
      s.Click(CFillOrderOnTheStreet::kSend);
      EXPECT_TRUE(s.modal_ended());
    });
    EXPECT_EQ(RunStreetFillTicket(m_fakes.services, *m_view, StreetFills::Prefill(*order), 0).result, plat::kIdOk);
  }

  // The router hands a text back to the station as it was sent, its stamp
  // line first, and the station applies it.
  void Deliver(char kind, const std::string &text) {
    const size_t before = m_station->got.size();
    m_router->Publish(m_router->MakeMessage("QUE1", "MAN", kind, text));
    ASSERT_TRUE(RunUntil([&] { return m_station->got.size() > before; }));
    const testkit::StationRouterClient::Got &got = m_station->got.back();
    const std::string full = got.body;
    const RouterMessage message{full, std::string_view(full).substr(0, 511), got.header};
    TraceHandle trace;
    m_doc->Appliers().ApplyText(kind, message, trace);
  }

  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  plat::FakeWindowServices m_fakes;
  StreetBustDialogs m_bustDialogs{m_fakes.services};
  std::unique_ptr<StreetFillsOnDocument> m_view;
};

TEST_F(StreetBookingsFillsTest, TextFillAndCommissionComeBackAsTheOrdersFillThenItsBust) {
  DotOrder *order = AddOrder(41);
  FillOnTheStreet(order, "100");
  ASSERT_TRUE(Received(2));
  const auto &got = m_router->Received();
  EXPECT_EQ(got[0].destination, "AWY");
  EXPECT_EQ(got[0].type, 'L');
  EXPECT_EQ(got[0].body.rfind("KTW MAN xxxx R 031226 1030\nABC 41\nBOT\n100 IBM 10.5\nON 10.5 LMT \nLVS 500 DAY\n\n000 "
                              "GSCO0 /0 1030",
                              0),
            0u)
      << got[0].body;
  dov::ZovevReport report;
  ASSERT_EQ(dov::ParseZovevReport(got[0].body, report, true), 0) << got[0].body;
  EXPECT_EQ(report.branch, "ABC");
  EXPECT_EQ(report.sequence, 41);
  EXPECT_EQ(report.leaves, 500);
  EXPECT_EQ(got[1].destination, "AWY");
  EXPECT_EQ(got[1].type, 'L');
  EXPECT_EQ(got[1].body.rfind("KTW ABC xxxx R 031226 1030\n\nCC_LCL_MSG ABC 41 IBM 260312 ACC1 NOEXCUST ", 0), 0u)
      << got[1].body;
  EXPECT_TRUE(got[1].body.ends_with("  PERSHARE .02 TRA ")) << got[1].body;
  EXPECT_EQ(order->GetNumberText(), "2.00");

  const int32_t fillsBefore = order->GetFillCount();
  Deliver('R', got[0].body);
  EXPECT_EQ(order->GetExecutedQuantity(), 500);
  ASSERT_EQ(order->GetFillCount(), fillsBefore + 1);
  EXPECT_EQ(order->GetFillQuantity(fillsBefore), 100);
  EXPECT_DOUBLE_EQ(order->GetFillPrice(fillsBefore), 10.5);

  // The bust takes back exactly that fill; a price a cent off finds none.
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CBustOrderOnTheStreet::kQuantity, "100");
    s.Type(CBustOrderOnTheStreet::kPrice, "10.51");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(m_doc->SendBustOnTheStreet(order), 0);
  EXPECT_EQ(m_prompt.last().text, "No matching report found.  Discarding Bust.");
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CBustOrderOnTheStreet::kQuantity, "100");
    s.Type(CBustOrderOnTheStreet::kPrice, "10.50");
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(m_doc->SendBustOnTheStreet(order), 1);
  ASSERT_TRUE(Received(3));
  const qel::tools::StationMessage &bust = m_router->Received()[2];
  EXPECT_EQ(bust.destination, "AWY");
  EXPECT_EQ(bust.type, 'L');
  dov::ZovevAdmin admin;
  ASSERT_EQ(dov::ParseZovevAdmin(bust.body, admin), 0) << bust.body;
  EXPECT_EQ(std::abs(admin.quantity), 100);
  EXPECT_DOUBLE_EQ(admin.priceType.limit, 10.5);
  EXPECT_EQ(admin.leaves, 600);
}

TEST_F(StreetBookingsFillsTest, DialectOrderFillGoesBackToItsRouteWithTheCommission) {
  DotOrder *order = AddOrder(42);
  order->SetFromOrderMessage(true);
  FillOnTheStreet(order, "300");
  ASSERT_TRUE(Received(2));
  const auto &got = m_router->Received();
  EXPECT_EQ(got[0].destination, "NYSE;ABC;HOME");
  EXPECT_EQ(got[0].type, 'X');
  dov::CReportFIX report;
  ASSERT_GT(report.Parse(got[0].body, false), 0) << got[0].body;
  EXPECT_STREQ(report.GetFieldText(dov::tag::kTargetLocationID), "MAN");
  EXPECT_STREQ(report.GetFieldText(dov::tag::kSymbol), "IBM");
  EXPECT_STREQ(report.GetFieldText(dov::tag::kCommType), "3");
  EXPECT_STREQ(report.GetFieldText(dov::tag::kCommission), "6.000000");
  EXPECT_EQ(got[1].destination, "AWY");
  EXPECT_NE(got[1].body.find("CC_LCL_MSG ABC 42 IBM 260312 ACC1 NOEXCUST "), std::string::npos) << got[1].body;
  EXPECT_EQ(order->GetNumberText(), "6.00");
}

TEST_F(StreetBookingsFillsTest, SeveralOrdersAreEachFilledCompletely) {
  DotOrder *first = AddOrder(43);
  DotOrder *second = AddOrder(44);
  second->SetAccount("ACC2");
  StreetFillTicket ticket;
  ticket.branchSeq = StreetFills::kMultiple;
  ticket.orders = {first, second};
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CFillOrderOnTheStreet::kContra, "GSCO");
    s.Type(CFillOrderOnTheStreet::kCommission, "5");
    s.Click(CFillOrderOnTheStreet::kSend);
  });
  RunStreetFillTicket(m_fakes.services, *m_view, ticket, 0);
  ASSERT_TRUE(Received(4));
  const auto &got = m_router->Received();
  const char *const heads[] = {
      "ABC 43\nBOT\n600 IBM 10.5\nON 10.5 LMT \nFILLS DAY\n", "CC_LCL_MSG ABC 43 IBM 260312 ACC1 NOEXCUST ",
      "ABC 44\nBOT\n600 IBM 10.5\nON 10.5 LMT \nFILLS DAY\n", "CC_LCL_MSG ABC 44 IBM 260312 ACC2 NOEXCUST "};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(got[i].destination, "AWY") << i;
    EXPECT_NE(got[i].body.find(heads[i]), std::string::npos) << got[i].body;
  }
  EXPECT_TRUE(got[3].body.ends_with("  TOTAL 5 TRA ")) << got[3].body;
  EXPECT_EQ(first->GetNumberText(), "5");
  EXPECT_EQ(second->GetNumberText(), "5");
}

} // namespace

// The order import and the currency booking windows over a real document
// and the local test router, through the frame's own stations: pasted rows
// checked, credit-checked through the document's credit-limit session and
// sent through the document's send path; a booking sent to FXECHO. What the
// router received is read back with the station's own dialect reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/trading/windows/BookFxTrade.h"
#include "app/trading/windows/ImportOrder.h"
#include "app/trading/windows/ScaleOrder.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/testing/QuietTicketChecks.h"
#include "app/ui/frame/FrameBookFxTrade.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/FrameImportOrder.h"
#include "app/ui/frame/FrameScaleOrder.h"
#include "app/ui/frame/FrameSpreadViews.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"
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
    m_roles = std::make_unique<FrameDocumentRoles>(FindFrameDocumentRoles(*m_doc));
    m_spreads = std::make_unique<DocSpreadViews>(*m_doc, *m_roles, FindSpreadViewParts(*m_doc));
    m_import = std::make_unique<FrameImportOrder>(
        *m_doc, *m_roles, *m_spreads,
        [this](std::string &first, std::string &last) {
          first = "A1";
          last = m_lastCell;
          return true;
        },
        nullptr);
    m_booking = std::make_unique<FrameBookFxTrade>(*m_doc, *m_roles, *m_spreads, nullptr);
    m_entry = std::make_unique<FxTicketsEntryView>(*m_doc);
    m_scale = std::make_unique<FrameScaleOrder>(*m_doc, *m_roles, *m_spreads, *m_entry, nullptr);
  }
  void TearDown() override {
    m_doc.reset();
    m_import.reset();
    m_booking.reset();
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
    CImportOrder window(m_fakes.services, *m_import);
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
  std::unique_ptr<FrameDocumentRoles> m_roles;
  std::unique_ptr<DocSpreadViews> m_spreads;
  std::unique_ptr<FrameImportOrder> m_import;
  std::unique_ptr<FrameBookFxTrade> m_booking;
  std::unique_ptr<FxTicketsEntryView> m_entry;
  std::unique_ptr<FrameScaleOrder> m_scale;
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
  CBookFxTrade window(m_fakes.services, *m_booking);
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

} // namespace

// An execution the test router sends pops the main frame's taskbar notifier
// up while the main window is minimised: the window flashes once, the pop-up
// shows the fill and slides out, waits and slides back on the station's
// virtual-time loop. The execution reporter is another window's work: here a
// relay on the document's applier hooks plays its alert rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/testing/FakeOrderListViewHost.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFrame.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NumberText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/day/DayStation.h"

namespace {

// A receiver beside the document's hooks: the reporter's alert on each
// report: while the main window is minimised and start-up is over.
class ReportsNotifierRelay final : public qel::NullApplierHooks {
public:
  ReportsNotifierRelay(qel::CMainFrame &frame, const qel::DocumentRouter &router) : m_frame(frame), m_router(router) {}
  int alerts = 0;

  void AddReport(const dov::ZovevReport &report, qel::DotOrder *order, int32_t, std::string_view) override {
    if (!order || !m_frame.IsMainWindowMinimized() || m_router.IsStartupMode())
      return;
    ++alerts;
    m_frame.FlashMainWindow();
    const std::string side = order->GetSideTextWithCover();
    const std::string alert = order->GetBranch() + " " + std::to_string(order->GetSequence()) + "\r\n" + side + " " +
                              std::to_string(report.lastShares) + " " + order->GetDisplaySymbol() + " @ " +
                              dov::FormatPrice4(report.lastPrice, false);
    m_frame.ShowReportNotifier(alert, !side.empty() && side[0] == 'B' ? 0xFF0000 : 0x0000FF);
  }

private:
  qel::CMainFrame &m_frame;
  const qel::DocumentRouter &m_router;
};

class BlotterReportsNotifier : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_station.OpenTraderDay());
    ASSERT_EQ(m_station.StartStation(), "");
    m_fakes.services.SetLoop(&m_station.Loop());
    m_fakes.desktop.area.screen = {0, 0, 1920, 1080};
    m_fakes.desktop.area.work = {0, 0, 1920, 1040};

    qel::CMainFrame::Parts parts;
    parts.document = qel::MainFrameDocument::Of(&m_frameDoc);
    parts.order_bar = &m_bar;
    parts.rebar = &m_rebar;
    parts.chrome = &m_chrome;
    parts.skin = &m_skin;
    parts.blotter = &m_blotter;
    parts.notices = &m_notices;
    m_frame = std::make_unique<qel::CMainFrame>(m_fakes.services, parts);
    m_surface = std::make_unique<plat::FakeSurface>(qel::CMainFrame::Template());
    m_surface->Bind(m_frame.get());
    m_frame->AttachSurface(m_surface.get(), 0);
    ASSERT_TRUE(m_frame->OnCreate());

    qel::CBarDoc &doc = *m_station.Document();
    m_relay = std::make_unique<ReportsNotifierRelay>(*m_frame, doc.Router());
    doc.Side().AddApplierHooks(*m_relay);
  }
  void TearDown() override {
    if (m_relay && m_station.Document())
      m_station.Document()->Side().RemoveApplierHooks(*m_relay);
    if (m_surface && !m_surface->destroyed())
      m_surface->DestroyWindow();
    m_station.EndStation();
  }

  // One of the desk's orders for the station's queue, booked by the router;
  // its number once the station holds it.
  int32_t Book(const std::string &side, int quantity, const std::string &price) {
    dov::CDovFix fields;
    fields.SetField(dov::tag::kClOrdID,
                    dov::EncodeDateLetters(2026, 1, 5) + "-" + m_station.Identity().branch + "-!SEQ!");
    fields.SetField(dov::tag::kMsgType, "D");
    fields.SetField(dov::tag::kSide, side == "BUY" ? "1" : "2");
    fields.SetField(dov::tag::kSymbol, "IBM");
    fields.SetField(dov::tag::kOrderQty, std::to_string(quantity));
    fields.SetField(dov::tag::kOrdType, "2");
    fields.SetField(dov::tag::kPrice, price);
    fields.SetField(dov::tag::kTimeInForce, "0");
    fields.SetField(dov::tag::kOnBehalfOfCompID, m_station.Identity().account);
    fields.SetField(dov::tag::kOnBehalfOfSubID, m_station.Identity().trader);
    fields.SetField(dov::tag::kTargetLocationID, "NYSE");
    std::string order;
    if (fields.Format(order, false) <= 0)
      return 0;
    const int32_t number = m_station.Router(false)->BookOrder(m_station.Identity().queue, order);
    if (number == 0 || !m_station.RunUntil([&] { return m_station.FindOrder(number) != nullptr; }, 10'000))
      return 0;
    return number;
  }
  void Run(int64_t ms) { m_station.AdvanceTo(m_station.NowMs() + ms); }

  day::DayStation m_station{"20260105"};
  plat::FakeWindowServices m_fakes;
  qel::FakeFrameDocument m_frameDoc;
  qel::RecordingOrderBar m_bar;
  qel::MemoryRebar m_rebar;
  qel::RecordingChrome m_chrome;
  qel::RecordingSkin m_skin;
  qel::FakeOrderListViewHost m_blotterHost;
  qel::COrderListView m_blotter{m_blotterHost};
  qel::CNoticesListView m_notices{m_fakes.services, nullptr};
  std::unique_ptr<qel::CMainFrame> m_frame;
  std::unique_ptr<plat::FakeSurface> m_surface;
  std::unique_ptr<ReportsNotifierRelay> m_relay;
};

TEST_F(BlotterReportsNotifier, AFillPopsTheNotifierUpAndItSlidesThroughItsStates) {
  const int32_t order = Book("BUY", 300, "25.50");
  ASSERT_NE(order, 0);
  // Start-up ends once the router has been quiet for a while.
  ASSERT_TRUE(m_station.RunUntil([&] { return !m_station.Document()->Router().IsStartupMode(); }, 60'000));
  qel::CTaskbarNotifier *notifier = m_frame->TaskbarNotifier();
  ASSERT_NE(notifier, nullptr);
  plat::FakeSurface *popUp = m_fakes.dialogs.OpenSurface(qel::CTaskbarNotifier::kIdd);
  ASSERT_NE(popUp, nullptr);

  // While the main window is up, a fill shows nothing.
  ASSERT_TRUE(m_station.Router(false)->Fill(order, 100, 25.5));
  ASSERT_TRUE(m_station.RunUntil([&] { return m_station.FindOrder(order)->GetExecutedQuantity() == 100; }, 10'000));
  EXPECT_EQ(m_relay->alerts, 0);
  EXPECT_FALSE(popUp->IsWindowVisible());

  m_surface->Minimize();
  ASSERT_TRUE(m_station.Router(false)->Fill(order, 200, 25.49));
  ASSERT_TRUE(m_station.RunUntil([&] { return m_relay->alerts == 1; }, 10'000));
  EXPECT_EQ(m_surface->flashes(), 1);
  EXPECT_TRUE(popUp->IsWindowVisible());
  const std::string text = popUp->GetText(qel::CTaskbarNotifier::kText);
  EXPECT_NE(text.find(" 200 IBM @ 25.49"), std::string::npos) << text;
  EXPECT_EQ(popUp->control(qel::CTaskbarNotifier::kText).text_color, 0xFF0000u);

  // Out of the bottom taskbar in a second, ten seconds up, back in a second.
  Run(100);
  EXPECT_EQ(notifier->AnimState(), qel::CTaskbarNotifier::kStateAppearing);
  EXPECT_LT(popUp->window_rect().top, 1040);
  Run(1'400);
  EXPECT_EQ(notifier->AnimState(), qel::CTaskbarNotifier::kStateShown);
  EXPECT_EQ(popUp->window_rect().top, 1040 - 98);
  Run(10'000);
  EXPECT_EQ(notifier->AnimState(), qel::CTaskbarNotifier::kStateDisappearing);
  Run(1'500);
  EXPECT_EQ(notifier->AnimState(), qel::CTaskbarNotifier::kStateHidden);
  EXPECT_FALSE(popUp->IsWindowVisible());
}

} // namespace

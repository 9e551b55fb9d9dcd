// One order's day, message by message, as the router sends it: the new
// order in the dialect, its acknowledgement, two partial fills (one as a
// REPORT text, one as a dialect execution report), a possible-duplicate
// repeat, a bust and the cancel of the rest. A small applier stands in for
// the document's: it finds or makes the order, keeps the fills through the
// duplicate rule and moves the quantities, as the hub does.
#include <gtest/gtest.h>

#include <string>

#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/session/RouterClient.h"
#include "platform/loop/ManualLoop.h"

using namespace qel;

namespace {

class OrderLifeTest : public ::testing::Test {
protected:
  void SetUp() override {
    dov::dialect_testing::ResetProcessTables();
    plat::SetLoop(&m_loop);
    m_window = m_loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam lparam) {
      if (message == kOrderChangeMessage)
        m_changes.push_back(reinterpret_cast<DotOrder *>(lparam));
      return plat::LResult{0};
    });
  }
  void TearDown() override {
    plat::SetLoop(nullptr);
    dov::dialect_testing::ResetProcessTables();
  }

  DotOrder *Find(const std::string &branch, int32_t sequence, int32_t date) {
    return m_orders.FindOrderByDateKey(date, branch.c_str(), sequence);
  }

  // An execution: kept unless it repeats one the order has.
  bool ApplyFill(DotOrder &order, std::unique_ptr<OrderFill> fill) {
    OrderFill &added = *fill;
    order.AddFill(std::move(fill));
    if (order.IsDuplicateFill(added))
      return false;
    Execute(order, added.quantity, added.price);
    return true;
  }

  void Execute(DotOrder &order, int32_t quantity, double price) {
    const double value = order.GetExecutedValue() + quantity * price;
    const int32_t executed = order.GetExecutedQuantity() + quantity;
    order.SetAveragePrice(executed == 0 ? 0 : value / executed);
    order.SetExecutedQuantity(executed);
  }

  void Changed(DotOrder &order) {
    m_orders.NotifyOrderChange(order.GetOrderData());
    m_loop.RunPending();
  }

  // 2026-01-05 14:30 UTC: 9:30 in New York.
  plat::ManualLoop m_loop;
  FakeOrderDocument m_doc;
  DotOrderCollectionImpl m_orders{m_doc};
  DotNoticeCollectionImpl m_notices{m_doc};
  plat::WindowId m_window = 0;
  std::vector<DotOrder *> m_changes;
};

TEST_F(OrderLifeTest, NewOrderAcknowledgementFillsBustAndCancel) {
  // 1. The new order, as the router replays it in the dialect.
  dov::ZovevOrder sent;
  sent.destination = "NYSE";
  sent.branch = "ABC";
  sent.sequence = 12;
  sent.date = 260105;
  sent.time = 93000;
  sent.side = "BUY";
  sent.quantity = 100;
  sent.symbol = "IBM";
  sent.priceType.limit = 25.5;
  sent.priceText = "25.5";
  sent.tif = "DAY";
  sent.capacity = 'A';
  sent.onBehalfOfCompId = "ACC1";
  dov::CZovevFIX outgoing;
  ASSERT_EQ(outgoing.LoadFromZovevOrder(sent), 0);
  std::string wire;
  ASSERT_GT(outgoing.Format(wire, false), 0);

  dov::CZovevFIX incoming;
  ASSERT_GT(incoming.ParseOrder(wire, false), 0);
  dov::ZovevOrder received;
  incoming.ToZovevOrder(received);
  ASSERT_EQ(Find(received.branch, received.sequence, received.date), nullptr);
  dov::CDovFix parsed;
  ASSERT_GT(parsed.Parse(wire, false), 0);
  DotOrder *order = m_orders.AddOrderFromZovevOrder(received, &parsed);
  ASSERT_NE(order, nullptr);
  order->AddListener(m_window, 0);
  EXPECT_EQ(order->GetOrderKey(), "a15-ABC-12");
  EXPECT_EQ(order->GetQuantity(), 100);
  EXPECT_EQ(order->GetLeavesQuantity(), 100);
  EXPECT_EQ(order->GetSide(), "BUY");
  EXPECT_EQ(order->GetAccount(), "ACC1");
  EXPECT_DOUBLE_EQ(order->GetLimitPrice(), 25.5);
  ASSERT_EQ(m_doc.hooks->moves.size(), 1u); // its exposure went to the account

  // 2. The acknowledgement, a status text.
  const std::string ack =
      "NYSE RTR 5 S 010526 0930\nORDER ACK\nNYSE\nABC 12\nNYS\n\nBUY\n100 IBM 25.5\nDAY A\n\nACC1.TR1 T-ACC1\n";
  dov::ZovevOrder acked;
  ASSERT_EQ(dov::ParseZovevAck(ack, acked), 0);
  ASSERT_EQ(Find(acked.branch, acked.sequence, acked.date), order);
  RouterMessageRef ack_ref = MakeRouterMessageRef(5, 'O', ack);
  order->AddAttachedEntry(&ack_ref);
  order->SetFromOrderMessage(true);
  Changed(*order);
  EXPECT_EQ(m_orders.GetOrderCount(), 1);
  EXPECT_EQ(order->GetAttachedEntryCount(), 1);
  ASSERT_EQ(m_changes.size(), 1u);
  EXPECT_EQ(m_changes[0], order);

  // 3. A first fill of 40 at 25.50, as a REPORT text.
  const std::string fill1 =
      "NYSE RTR 6 R 010526 0931\nABC 12\nBOT\n40 IBM 25.5\nLVS 60 DAY\nXCH CNT\n\n1 A40/B 093105\n";
  dov::ZovevReport report1;
  ASSERT_EQ(dov::ParseZovevReport(fill1, report1, true), 0);
  ASSERT_EQ(Find(report1.branch, report1.sequence, report1.date), order);
  EXPECT_TRUE(ApplyFill(*order, OrderFill::FromReportRecord(report1, "E1")));
  Changed(*order);
  EXPECT_EQ(order->GetExecutedQuantity(), 40);
  EXPECT_EQ(order->GetLeavesQuantity(), 60);
  EXPECT_EQ(order->GetFillCount(), 1);
  EXPECT_EQ(order->GetFillStatusText(0), "BOT");
  EXPECT_EQ(order->GetFillTimeText(0), "09:31:05");
  EXPECT_DOUBLE_EQ(order->GetAveragePrice(), 25.5);

  // 4. A second fill of 30 at 25.60, as a dialect execution report.
  dov::ZovevReport sent2;
  sent2.branch = "ABC";
  sent2.sequence = 12;
  sent2.date = 260105;
  sent2.time = 93200;
  sent2.side = "BOT";
  sent2.symbol = "IBM";
  sent2.lastShares = 30;
  sent2.lastPrice = 25.6;
  sent2.leaves = 30;
  sent2.number10041 = 1;
  dov::CReportFIX outgoing2;
  ASSERT_EQ(outgoing2.LoadFromReport(sent2), 0);
  std::string wire2;
  ASSERT_GT(outgoing2.Format(wire2, false), 0);
  dov::CReportFIX report2;
  ASSERT_GT(report2.Parse(wire2, false), 0);
  dov::ZovevReport record2;
  report2.SaveToReport(record2);
  ASSERT_EQ(Find(record2.branch, record2.sequence, record2.date), order);
  EXPECT_TRUE(ApplyFill(*order, OrderFill::FromReportMessage(report2)));
  Changed(*order);
  EXPECT_EQ(order->GetExecutedQuantity(), 70);
  EXPECT_EQ(order->GetLeavesQuantity(), 30);
  EXPECT_EQ(order->GetFillCount(), 2);
  EXPECT_NEAR(order->GetAveragePrice(), (40 * 25.5 + 30 * 25.6) / 70, 1e-9);

  // 5. The router sends the second fill again, marked a possible duplicate.
  const std::string repeat =
      "NYSE RTR 7 R 010526 0932\nABC 12\nPOSS DUPE BOT\n30 IBM 25.6\nLVS 30 DAY\nXCH CNT\n\n1 A30/B 093200\n";
  dov::ZovevReport report3;
  ASSERT_EQ(dov::ParseZovevReport(repeat, report3, true), 0);
  EXPECT_FALSE(ApplyFill(*order, OrderFill::FromReportRecord(report3, "E2")));
  EXPECT_EQ(order->GetExecutedQuantity(), 70);
  EXPECT_EQ(order->GetFillCount(), 3);
  EXPECT_TRUE(order->IsFillPossibleDuplicate(2));
  EXPECT_TRUE(order->IsFillFlagA(2));

  // 6. The first fill is busted, an ADMIN text; the trader gets a notice.
  const std::string bust = "NYSE RTR 8 A 010526 0940\nABC 12\nBUSTED BOT\n40 IBM 25.5\n\n";
  dov::ZovevAdmin busted;
  ASSERT_EQ(dov::ParseZovevAdmin(bust, busted), 0);
  ASSERT_TRUE(busted.flags & dov::kAdmBusted);
  ASSERT_EQ(Find(busted.branch, busted.sequence, busted.date), order);
  dov::CAdminFIX bust_message;
  ASSERT_EQ(bust_message.LoadFromAdmin(busted), 0);
  std::unique_ptr<OrderFill> bust_fill = OrderFill::FromAdminMessage(bust_message);
  bust_fill->quantity = busted.quantity;
  order->AddFill(std::move(bust_fill));
  Execute(*order, busted.quantity, busted.priceType.limit);
  Changed(*order);
  EXPECT_EQ(order->GetExecutedQuantity(), 30);
  EXPECT_EQ(order->GetLeavesQuantity(), 70);
  EXPECT_EQ(order->GetFillCount(), 4);
  EXPECT_EQ(order->GetFillStatusText(3), "X");
  EXPECT_NEAR(order->GetAveragePrice(), 25.6, 1e-9);

  dov::RouterMessageHeader bust_header;
  bust_header.queue_name = "RTR";
  bust_header.number = 8;
  bust_header.type = 'A';
  DotNotice *notice = m_notices.FindOrAddNotice(bust_header, bust, "Busted 40 IBM", nullptr, &busted);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->kind, kNoticeBust);
  EXPECT_EQ(notice->branch, "ABC");
  EXPECT_EQ(m_notices.FindOrAddNotice(bust_header, bust, "Busted 40 IBM", nullptr, &busted), notice);

  // 7. The rest is cancelled: a dialect admin message "UR OUT".
  dov::ZovevAdmin out;
  out.branch = "ABC";
  out.sequence = 12;
  out.date = 260105;
  out.time = 94500;
  out.side = "BUY";
  out.symbol = "IBM";
  out.quantity = 100;
  out.flags = dov::kAdmUrOut;
  out.outQuantity = 70;
  dov::CAdminFIX outgoing3;
  ASSERT_EQ(outgoing3.LoadFromAdmin(out), 0);
  std::string wire3;
  ASSERT_GT(outgoing3.Format(wire3, false), 0);
  dov::CAdminFIX cancel;
  ASSERT_GT(cancel.Parse(wire3, false), 0);
  dov::ZovevAdmin cancelled;
  cancel.SaveToAdmin(cancelled);
  ASSERT_TRUE(cancelled.flags & dov::kAdmUrOut);
  ASSERT_EQ(Find(cancelled.branch, cancelled.sequence, cancelled.date), order);
  order->SetPendingCancelQuantity(70);
  order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
  order->AddFill(OrderFill::FromAdminMessage(cancel));
  Changed(*order);
  EXPECT_EQ(order->GetCancelledQuantity(), 70);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
  EXPECT_EQ(order->GetFillStatusText(4), "UR OUT");
  ASSERT_EQ(m_doc.hooks->cancelledChanges.size(), 1u);
  EXPECT_EQ(m_doc.hooks->cancelledChanges[0].change, 70);

  // One order all day, told to its listener at every change.
  EXPECT_EQ(m_orders.GetOrderCount(), 1);
  EXPECT_EQ(m_changes.size(), 5u);
  order->PurgeAttachedEntries();
  EXPECT_EQ(order->GetAttachedEntryCount(), 0); // an acknowledgement is no history kind
  EXPECT_EQ(order->GetFillCount(), 5);
}

} // namespace

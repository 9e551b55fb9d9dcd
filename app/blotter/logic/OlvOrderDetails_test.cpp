/*
 * Checks which order windows open, and in what sequence, when an order with a cancel/replace chain
 * is shown. The fixture builds linked chains, gives chosen orders a blotter row, and hands
 * olvBusinessLogic a host that answers the links and records each opened window. The tests compare
 * that record and the message boxes with the expected lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr const char *kLimitText = "Maximum of 10 linked windows in Cancel Replace Chain may be displayed.";

// The chain as the replace links give it; each opened window recorded.
class ChainHost : public FakeBlotterLogicHost {
public:
  DotOrder *NextInChain(DotOrder &order) override { return order.GetReplacingOrderAck(); }
  DotOrder *PreviousInChain(DotOrder &order) override { return order.GetReplacedOrderAck(); }
  void OpenOrderDetails(DotOrder &order) override { opened.push_back(order.GetSequence()); }
  std::vector<int> opened;
};

class OrderDetailsActionTest : public ::testing::Test {
protected:
  OrderDetailsActionTest() : m_manager(&m_document, &m_view, m_factory, BlotterSettings{}), m_logic(m_host.Roles()) {}

  // A chain of orders numbered first.. in replace order, linked both ways.
  std::vector<DotOrderImpl *> Chain(int first, int length) {
    std::vector<DotOrderImpl *> chain;
    for (int i = 0; i < length; ++i) {
      chain.push_back(&m_orders.Make({.sequence = first + i}));
      if (i > 0) {
        chain[i]->SetReplacedOrderAck(chain[i - 1]);
        chain[i - 1]->SetReplacingOrderAck(chain[i]);
      }
    }
    return chain;
  }
  // Makes the row and links it to the order. An order not passed through here has no blotter row,
  // which the last test relies on.
  olvItem *Row(DotOrderImpl *order) {
    m_rows.push_back(std::make_unique<TestOrderRow>(m_manager, &m_manager.GetRoot(), order, kOlvStandAloneOrder));
    order->SetBlotterItem(m_rows.back().get());
    return m_rows.back().get();
  }
  std::vector<std::string> Boxes() { return m_host.messages; }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  dov::ScopedBugOut m_log;
  // Declaration order matters: the manager is built from the document, view and factory above it,
  // the logic from the host. The rows come after the manager and the orders they refer to, so they
  // are destroyed first.
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  olvItemManager m_manager;
  ChainHost m_host;
  olvBusinessLogic m_logic;
  TestOrders m_orders;
  std::vector<std::unique_ptr<TestOrderRow>> m_rows;
  std::vector<int> &opened = m_host.opened;
};

// Nine linked windows fit beside the selected order's own, and the message comes only when a tenth
// is wanted. With 12 orders and index 6, order 7 opens first, then 8 to 12 forward (five) and 6 to
// 3 backward (four); order 2 would be the tenth.
TEST_F(OrderDetailsActionTest, ChainWindowsStopAfterTenWithTheLimitMessage) {
  const struct {
    int length;   // orders in the chain
    int selected; // index of the selected order in it
    std::vector<int> opened;
    bool limit;
  } cases[] = {
      {1, 0, {1}, false},
      {3, 1, {2, 3, 1}, false},
      // The selected order's own window does not count: nine more fit.
      {10, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
      {11, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
      // Forward first, then backward, one counter for both.
      {12, 6, {7, 8, 9, 10, 11, 12, 6, 5, 4, 3}, true},
  };
  for (const auto &c : cases) {
    opened.clear();
    m_host.messages.clear();
    const auto chain = Chain(1, c.length);
    m_logic.ShowOrderDetails({Row(chain[static_cast<size_t>(c.selected)])});
    EXPECT_EQ(opened, c.opened) << c.length << " " << c.selected;
    EXPECT_EQ(Boxes(), c.limit ? std::vector<std::string>{kLimitText} : std::vector<std::string>{});
  }
}

// The first chain uses five of the nine, orders 2 to 6, and the second four, 21 to 24. Order 25
// then brings the message, and the row of order 40 is not opened at all. The null row is passed
// over.
TEST_F(OrderDetailsActionTest, CounterSpansTheRowsAndTheLimitStopsTheAction) {
  const auto a = Chain(1, 6);
  const auto b = Chain(20, 6);
  const auto c = Chain(40, 1);
  m_logic.ShowOrderDetails({Row(a[0]), nullptr, Row(b[0]), Row(c[0])});
  EXPECT_EQ(opened, (std::vector<int>{1, 2, 3, 4, 5, 6, 20, 21, 22, 23, 24}));
  EXPECT_EQ(Boxes(), std::vector<std::string>{kLimitText});
}

// Order 2 appears twice: first with its chain, then once more from the final OpenOrderDetails.
// Order 51 has a link back to 50, but without a row the chain is left out.
TEST_F(OrderDetailsActionTest, WithChainOpensTheChainThenBringsTheOrderForward) {
  const auto chain = Chain(1, 3);
  Row(chain[1]);
  m_logic.ShowOrderDetailsWithChain(chain[1]);
  EXPECT_EQ(opened, (std::vector<int>{2, 3, 1, 2}));

  // Outside a chain, or without a row: only the order's own window.
  opened.clear();
  DotOrderImpl &alone = m_orders.Make({.sequence = 30});
  m_logic.ShowOrderDetailsWithChain(&alone);
  const auto rowless = Chain(50, 2);
  m_logic.ShowOrderDetailsWithChain(rowless[1]);
  m_logic.ShowOrderDetailsWithChain(nullptr);
  EXPECT_EQ(opened, (std::vector<int>{30, 51}));
}

} // namespace
} // namespace qel

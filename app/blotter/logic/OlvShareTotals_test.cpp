/*
 * Checks the texts and counts of the share totals and the times at which they are computed anew.
 * The fixture lists orders built from short specs in a host whose file time the tests set by hand,
 * so no test waits for a real clock. The tests mark the totals stale, move the time and call
 * RefreshShareTotals; the texts show what was summed, and ShareTotalsComputations shows whether
 * the cache answered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/logic/testing/ListedOrders.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "libdov/log/testing/ScopedBugOut.h"

namespace qel {
namespace {

constexpr int64_t kSecond = 10000000;

// An order row whose tab, filter and foreign flags the test sets.
class TabRow : public TestOrderRow {
public:
  using olvItem::SetTab;
  using TestOrderRow::TestOrderRow;
};

// The defaults describe an order that counts: 100 unexecuted, with a row on the open tab. A case
// names only what differs.
struct TotalsOrder {
  char letter = 'S';
  int quantity = 100;
  int executed = 0;
  int cancelled = 0;
  double averagePrice = 0;
  bool child = false;
  bool parent = false;
  bool filtered = false;
  bool foreign = false;
  int16_t tab = kTabOpen;
  bool row = true;
};

class ShareTotalsTest : public ::testing::Test {
protected:
  ShareTotalsTest() : m_manager(&m_document, &m_view, m_factory, BlotterSettings{}), m_logic(m_host.Roles()) {
    m_host.send.orders = &m_list;
  }

  // Order numbers follow the length of the list, so they start at 1 again after a case clears it.
  // The symbol for '$' matches the security and rate that TextsByInstrumentClass sets up.
  void Add(const TotalsOrder &spec) {
    DotOrderImpl &order = m_orders.Make({.sequence = static_cast<int>(m_list.orders.size()) + 1,
                                         .quantity = spec.quantity,
                                         .symbol = spec.letter == '$' ? "EUR/USD" : "XYZ",
                                         .executed = spec.executed,
                                         .cancelled = spec.cancelled});
    order.SetInstrumentLetter(spec.letter);
    order.SetAveragePrice(spec.averagePrice);
    if (spec.child) {
      // The order is given a bare pointer, so the fixture keeps the child record alive for the
      // whole test.
      m_children.push_back(std::make_unique<SlaveOrder>(spec.quantity, nullptr, 0));
      order.SetSlaveOrder(m_children.back().get());
    }
    if (spec.parent) {
      m_parents.push_back(std::make_unique<MasterOrder>("P1", "XYZ", "BUY"));
      order.SetMasterOrder(m_parents.back().get());
    }
    if (spec.row) {
      m_rows.push_back(std::make_unique<TabRow>(m_manager, &m_manager.GetRoot(), &order, kOlvStandAloneOrder));
      TabRow &row = *m_rows.back();
      row.SetTab(spec.tab);
      row.SetFilteredOut(spec.filtered);
      row.SetForeign(spec.foreign);
      order.SetBlotterItem(&row);
    }
    m_list.orders.push_back(&order);
  }

  dov::ScopedBugOut m_log;
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  olvItemManager m_manager;
  FakeBlotterLogicHost m_host;
  olvBusinessLogic m_logic;
  ListedOrders m_list;
  TestOrders m_orders;
  std::vector<std::unique_ptr<TabRow>> m_rows;
  std::vector<std::unique_ptr<SlaveOrder>> m_children;
  std::vector<std::unique_ptr<MasterOrder>> m_parents;
};

// Open is quantity less executed and cancelled: 500 - 100 - 100 leaves 300 equities, and 20 + 20
// gives 40 options. In the last case the executed quantities are powers of two, so a sum of 68 in
// place of 64 would point to the filtered order (4) as wrongly counted.
TEST_F(ShareTotalsTest, TextsByInstrumentClass) {
  struct Case {
    const char *name;
    std::vector<TotalsOrder> orders;
    uint32_t counted;
    std::string traded;
    std::string open;
  } const kCases[] = {
      {"nothing", {}, 0, "", ""},
      {"bonds in thousands, starting with two blanks",
       {{.letter = 'B', .quantity = 25000, .executed = 25000}},
       1,
       "  Bonds: 25",
       ""},
      {"equities with separators",
       {{.quantity = 2000000, .executed = 1234567}},
       1,
       "Equities: 1,234,567",
       "Equities: 765,433"},
      {"options and equities, cancelled part not open",
       {{.quantity = 500, .executed = 100, .cancelled = 100},
        {.letter = 'C', .quantity = 30, .executed = 10},
        {.letter = 'P', .quantity = 20}},
       3,
       "Equities: 100  Options: 10",
       "Equities: 300  Options: 40"},
      {"child orders trade but are not open",
       {{.quantity = 300, .executed = 100, .child = true}},
       1,
       "Equities: 100",
       ""},
      {"currency in millions of the base currency, never open",
       {{.letter = '$', .quantity = 5000000, .executed = 2000000, .averagePrice = 1.5}},
       1,
       "  FX: USD 3MM",
       ""},
      {"orders that do not count",
       {{.executed = 1, .parent = true},
        {.letter = 'L', .executed = 2},
        {.executed = 4, .filtered = true},
        {.executed = 8, .foreign = true},
        {.executed = 16, .tab = kTabDone},
        {.executed = 32, .row = false},
        {.executed = 64}},
       1,
       "Equities: 64",
       "Equities: 36"},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_list.orders.clear();
    m_host.send.securities.Add("EUR/USD", SecurityFactsKind::kCurrency).currency = "EUR";
    m_host.send.rates["EUR/USD"] = 1.1;
    for (const TotalsOrder &order : c.orders)
      Add(order);
    // Steps past the longest interval of 30 seconds, so that each case is computed and not
    // answered from the one before.
    m_host.fileTime += 100 * kSecond;
    m_logic.SetShareTotalsStale(true);
    const ShareTotals totals = m_logic.RefreshShareTotals();
    EXPECT_EQ(totals.orders, c.counted);
    EXPECT_EQ(totals.traded, c.traded);
    EXPECT_EQ(totals.open, c.open);
  }
}

// The interval between two computations grows with the day's orders.
TEST_F(ShareTotalsTest, IntervalRule) {
  struct Case {
    const char *name;
    size_t orders;
    bool now;
    bool startingUp;
    int64_t interval;
  } const kCases[] = {
      {"few orders", 500, false, false, 1},          {"just under the threshold", 99999, false, false, 1},
      {"at the threshold", 100000, false, false, 2}, {"a busy day", 400000, false, false, 10},
      {"capped", 1200000, false, false, 30},         {"shown at once", 1200000, true, false, 1},
      {"starting up", 500, false, true, 10},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh object per case has no computation behind it, so its first refresh runs at once and
    // the count begins at 0.
    olvBusinessLogic logic(m_host.Roles());
    // Null entries are enough: the interval rule looks only at the length of the list, and
    // IsOrderOnCurrentTab turns null away before anything is summed.
    m_list.orders.assign(c.orders, nullptr);
    m_host.startingUp = c.startingUp;
    m_host.fileTime = 1000 * kSecond;
    logic.SetShareTotalsStale(c.now);
    logic.RefreshShareTotals();
    ASSERT_EQ(logic.ShareTotalsComputations(), 1u);
    // A change just inside the interval waits...
    m_host.fileTime += c.interval * kSecond - 1;
    // The time is now one file-time unit short of the interval, which still counts as recent
    // because the comparison is a strict less-than.
    logic.SetShareTotalsStale(c.now);
    logic.RefreshShareTotals();
    EXPECT_EQ(logic.ShareTotalsComputations(), 1u);
    // ...and goes at the end of it.
    m_host.fileTime += 1;
    logic.SetShareTotalsStale(c.now);
    logic.RefreshShareTotals();
    EXPECT_EQ(logic.ShareTotalsComputations(), 2u);
  }
  m_host.startingUp = false;
}

TEST_F(ShareTotalsTest, WithoutChangeTheCacheAnswers) {
  Add({.executed = 10});
  m_logic.SetShareTotalsStale(false);
  m_host.fileTime = 50 * kSecond;
  EXPECT_EQ(m_logic.RefreshShareTotals().traded, "Equities: 10");
  // The order trades more, but nobody said the totals changed.
  static_cast<DotOrderImpl *>(m_list.orders[0])->SetExecutedQuantity(20);
  // Each step goes far beyond the one-second interval, so only the missing stale mark keeps the
  // old text.
  for (int i = 0; i < 3; ++i) {
    m_host.fileTime += 60 * kSecond;
    EXPECT_EQ(m_logic.RefreshShareTotals().traded, "Equities: 10");
  }
  EXPECT_EQ(m_logic.ShareTotalsComputations(), 1u);
  // The last computation is 180 seconds back, so the mark alone is enough to bring the new
  // quantity.
  m_logic.SetShareTotalsStale(false);
  EXPECT_EQ(m_logic.RefreshShareTotals().traded, "Equities: 20");
}

// With 500 orders the interval is 1 second. Tick 0 computes at 10.0 s, ticks 1 to 9 are held back,
// tick 10 at 11.0 s is the second computation and tick 20 at 12.0 s the third. Tick 29, at 12.9 s,
// still waits, which makes 3 in all.
TEST_F(ShareTotalsTest, ChangesEvery100MsFollowWithinASecond) {
  for (int i = 0; i < 500; ++i)
    Add({.executed = 1});
  m_host.fileTime = 10 * kSecond;
  int computedAt = -1;
  for (int tick = 0; tick < 30; ++tick) {
    static_cast<DotOrderImpl *>(m_list.orders[0])->SetExecutedQuantity(tick + 1);
    m_logic.SetShareTotalsStale(false);
    m_logic.RefreshShareTotals();
    m_host.fileTime += kSecond / 10;
    if (tick > 0 && computedAt < 0 && m_logic.ShareTotalsComputations() == 2)
      computedAt = tick;
  }
  EXPECT_EQ(computedAt, 10);
  EXPECT_EQ(m_logic.ShareTotalsComputations(), 3u);
}

} // namespace
} // namespace qel

/*
 * Runs the olvBusinessLogic actions that mark and move rows, open windows for them and edit an
 * order's locate code, with no real window behind them. The fixture builds rows from a map of
 * cells, with or without an order, and hands the logic the roles of a WindowHost. That host writes
 * a line of text for a window it is asked to open, so a test compares whole lists of text, and
 * refusals are read from the host's messages. Tables run their cases on one fixture: a case clears
 * the lists it checks, while rows, orders and chain links pile up until the test ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// A row whose cells and derived state the test sets.
class StateRow : public olvParentItem {
public:
  StateRow(olvItemManager &manager, int kind, DotOrder *order, std::map<int, std::string> cells)
      : olvParentItem(manager, nullptr), m_kind(kind), m_cells(std::move(cells)) {
    m_link.order = order;
  }
  std::string GetText(int column) override {
    auto found = m_cells.find(column);
    // A column the test did not set reads as empty text, so a case lists just the cells that
    // matter to it.
    return found == m_cells.end() ? std::string() : found->second;
  }
  int GetKind() const override { return m_kind; }
  // A row built without an order gives a null link, not a link that holds a null order.
  olvOrderLink *GetOrderLink() override { return m_link.order ? &m_link : nullptr; }
  void MarkDone() { SetState(kDone); }

private:
  int m_kind;
  std::map<int, std::string> m_cells;
  olvOrderLink m_link;
};

// Chains of replaced orders by order, and what the actions open.
class WindowHost : public FakeBlotterLogicHost {
public:
  // One step along the chain per call, null at its end; walking the chain and stopping in time is
  // left to the logic under test.
  DotOrder *NextInChain(DotOrder &order) override { return Find(next, order); }
  DotOrder *PreviousInChain(DotOrder &order) override { return Find(previous, order); }
  void OpenOrderDetails(DotOrder &order) override { opened.push_back("details " + order.GetOrderKey()); }
  void OpenOptionSpreadFromOrders(const std::vector<DotOrder *> &orders) override {
    opened.push_back("spread " + std::to_string(orders.size()));
  }
  void OpenStockOrderBarForOrder(DotOrder &order) override { opened.push_back("bar " + order.GetOrderKey()); }
  void OpenStockOrderBar(const std::string &side, const std::string &symbol, int32_t quantity,
                         const std::string &account) override {
    // The side stands in quotes so that an empty one still shows: bar '' IBM 1500 ABC.
    opened.push_back("bar '" + side + "' " + symbol + " " + std::to_string(quantity) + " " + account);
  }
  std::optional<std::string> OptionUnderlyingOf(const std::string &symbol) override {
    if (symbol.rfind("NOSEC", 0) == 0)
      return std::nullopt;
    return symbol.substr(0, symbol.find(' '));
  }
  void OpenStockPointNClick(const std::string &symbol, int32_t quantity, DotOrder *parent, const std::string &account,
                            const std::string &) override {
    // The account comes last and may be empty, which leaves a trailing blank that expected texts
    // must keep, as in "stock IBM 0 parent ".
    opened.push_back("stock " + symbol + " " + std::to_string(quantity) + (parent ? " parent" : "") + " " + account);
  }
  void OpenOptionPointNClick(const std::string &underlying, const std::string &option, DotOrder *parent, bool reuse,
                             const std::string &account) override {
    // Absent parts keep their bars, so a missing option, parent, reuse or account can be told
    // apart. With the underlying IBM alone the text is "option IBM||||".
    opened.push_back("option " + underlying + "|" + option + (parent ? "|parent" : "|") + (reuse ? "|reuse|" : "||") +
                     account);
  }
  void OpenBookFxTrade() override { opened.push_back("book fx"); }
  void OpenPointNClickForSymbol(DotOrder &order, const std::string &route, bool work) override {
    opened.push_back("for " + order.GetOrderKey() + " '" + route + "'" + (work ? " work" : ""));
  }
  // Null unless the test sets firstLeg, which plays a spread whose legs have no order.
  DotOrder *FirstSpreadLegOrder(const GroupKey &) override { return firstLeg; }
  bool OpenFxTradeWindow(const std::string &symbol, DotOrder *order) override {
    opened.push_back("fx " + symbol + (order ? " order" : ""));
    return true;
  }
  std::optional<std::pair<std::string, std::string>> PairLegSymbols(const GroupKey &) override {
    // The second leg has no name, so a pair row is expected to open one window, for AAA, and none
    // for the empty symbol.
    return std::make_pair(std::string("AAA"), std::string());
  }
  static DotOrder *Find(const std::map<DotOrder *, DotOrder *> &links, DotOrder &order) {
    auto found = links.find(&order);
    return found == links.end() ? nullptr : found->second;
  }
  std::map<DotOrder *, DotOrder *> next;
  std::map<DotOrder *, DotOrder *> previous;
  std::vector<std::string> opened;
  DotOrder *firstLeg = nullptr;
};

class WindowActionsTest : public ::testing::Test {
protected:
  WindowActionsTest() : m_manager(&m_document, &m_view, m_factory, BlotterSettings{}) {}

  // The fixture owns the row and the caller borrows it. Rows are held by unique_ptr, so a pointer
  // returned earlier stays good when the vector grows.
  StateRow *Row(std::map<int, std::string> cells = {}, bool withOrder = true, int kind = kOlvStandAloneOrder) {
    // The sequence is raised first, giving 1, 2, 3 and so on, so no two orders of a test share a
    // number. MakeOrder draws from the same counter.
    DotOrder *order = withOrder ? &m_orders.Make({.sequence = ++m_sequence}) : nullptr;
    m_rows.push_back(std::make_unique<StateRow>(m_manager, kind, order, std::move(cells)));
    return m_rows.back().get();
  }
  DotOrder *MakeOrder() { return &m_orders.Make({.sequence = ++m_sequence}); }

  // The order of these members matters. The manager is built from the document, view and factory,
  // and the logic from the host's roles, so those come first. Rows are built on the manager and
  // point at orders, so they are declared after both and destroyed before them.
  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  olvItemManager m_manager;
  TestOrders m_orders;
  int m_sequence = 0;
  std::vector<std::unique_ptr<StateRow>> m_rows;
  WindowHost m_host;
  olvBusinessLogic m_logic{m_host.Roles()};
};

// The mark is flipped row by row, not set for the whole selection: one call marks a and unmarks b.
TEST_F(WindowActionsTest, MarkingTwiceUnmarks) {
  StateRow *a = Row();
  StateRow *b = Row();
  b->SetTicketed(true);
  m_logic.TicketOrders({a, b});
  EXPECT_TRUE(a->IsTicketed());
  EXPECT_FALSE(b->IsTicketed());
  m_logic.TicketOrders({a});
  EXPECT_FALSE(a->IsTicketed());
}

// The tab and the row's derived state decide together. A done order that had been moved to the
// open tab loses that flag and gains the done one; a done order seen on the done tab goes to open.
// With stay, the row is pinned to the tab it is on, even where its state already puts it there. On
// the cancelled tab an open order asked to stay gets neither flag. No case ends with both flags
// set.
TEST_F(WindowActionsTest, MoveSendsARowToTheOtherSideButNeverAnOpenOneOffTheOpenTab) {
  struct Case {
    const char *name;
    int16_t tab;
    bool done; // derived state done, else open
    // The flag as it stands before the call; the two after fields hold what is expected once
    // MoveItem returns.
    bool movedToOpen;
    bool stay;
    bool afterOpen;
    bool afterDone;
  } cases[] = {
      {"filled order moved to the open tab goes back", kTabOpen, true, true, false, false, true},
      {"open order on the open tab stays", kTabOpen, false, false, false, false, false},
      {"open order, stay on the open tab", kTabOpen, false, false, true, true, false},
      {"done order on the done tab goes to open", kTabDone, true, false, false, true, false},
      {"done order, stay on the done tab", kTabDone, true, true, true, false, true},
      {"open order shown on the cancelled tab, stay", kTabCancelled, false, false, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_manager.SetViewFilter(c.tab);
    StateRow *row = Row();
    if (c.done)
      row->MarkDone();
    row->SetMovedToOpen(c.movedToOpen);
    m_logic.MoveItem(row, c.stay);
    EXPECT_EQ(row->IsMovedToOpen(), c.afterOpen);
    EXPECT_EQ(row->IsMovedToDone(), c.afterDone);
  }
}

// A command may open nine linked windows beyond the selected rows' own orders, and the next link
// brings the message instead. One row replaced eleven times opens 1 + 9 = 10. Two rows with five
// links each open 1 + 5 and then 1 + 4, which is 11, with a single message. Three rows with three
// links each open 3 + 9 = 12 and stay within the limit.
TEST_F(WindowActionsTest, ChainWindowsAreLimitedPerCommand) {
  constexpr const char *kLimit = "Maximum of 10 linked windows in Cancel Replace Chain may be displayed.";
  struct Case {
    const char *name;
    int rows;     // selected rows, each with its own chain
    int forward;  // orders that replaced each row's order
    int backward; // orders each row's order replaced
    size_t opened;
    bool limit;
  } cases[] = {
      {"replaced eleven times", 1, 11, 0, 10, true},
      {"nine forward, nothing more", 1, 9, 0, 10, false},
      {"forward and back share the counter", 1, 5, 6, 10, true},
      {"two rows share the counter", 2, 5, 0, 11, true},
      {"rows' own orders do not count", 3, 3, 0, 12, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Only the lists are cleared. Links of earlier cases stay in the maps but do no harm, because
    // this case's chains consist of new orders.
    m_host.opened.clear();
    m_host.messages.clear();
    olvRowList rows;
    for (int r = 0; r < c.rows; ++r) {
      StateRow *row = Row();
      rows.push_back(row);
      DotOrder *at = row->GetOrder();
      // The map is indexed with the old value of at before at moves on, so each new order is filed
      // under the one before it.
      for (int i = 0; i < c.forward; ++i)
        at = m_host.next[at] = MakeOrder();
      // Back to the row's own order, or the backward chain would hang from the last forward one.
      at = row->GetOrder();
      for (int i = 0; i < c.backward; ++i)
        at = m_host.previous[at] = MakeOrder();
    }
    m_logic.ShowOrderDetails(rows);
    EXPECT_EQ(m_host.opened.size(), c.opened);
    EXPECT_EQ(m_host.messages, c.limit ? std::vector<std::string>{kLimit} : std::vector<std::string>{});
  }
}

// The counter is what ends the walk, not a check for orders already seen: the two orders open in
// turn until 1 + 9 windows are up, then one message follows. A walk that remembered its orders
// would open 2.
TEST_F(WindowActionsTest, ChainThatLoopsEndsAtTheLimit) {
  StateRow *row = Row();
  DotOrder *other = MakeOrder();
  m_host.next[row->GetOrder()] = other;
  m_host.next[other] = row->GetOrder();
  m_logic.ShowOrderDetails({row});
  EXPECT_EQ(m_host.opened.size(), 10u);
  EXPECT_EQ(m_host.messages.size(), 1u);
}

// Legs are counted by rows that have an order, so the one-order case is refused although two rows
// are selected. A repeated series is refused by name, with the key's trailing blank kept, and the
// message about too few legs does not follow.
TEST_F(WindowActionsTest, MakeSpreadNeedsTwoDistinctSeries) {
  struct Case {
    const char *name;
    std::vector<std::string> keys;
    std::vector<std::string> opened;
    std::vector<std::string> messages;
  } cases[] = {
      {"two series", {"IBM JAN 100 CALL ", "IBM JAN 100 PUT "}, {"spread 2"}, {}},
      {"same series twice",
       {"IBM JAN 100 CALL ", "IBM JAN 100 CALL "},
       {},
       {"Symbol 'IBM JAN 100 CALL ' selected more than once"}},
      {"one order", {"IBM JAN 100 CALL "}, {}, {"At least 2 legs needed for spread"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.opened.clear();
    m_host.messages.clear();
    olvRowList rows;
    for (const std::string &key : c.keys)
      rows.push_back(Row({{olvColumn::kSecurityKey, key}}));
    rows.push_back(Row({{olvColumn::kSecurityKey, "GRP"}}, false, kOlvBasket)); // no order: not a leg
    m_logic.MakeSpread(rows);
    EXPECT_EQ(m_host.opened, c.opened);
    EXPECT_EQ(m_host.messages, c.messages);
  }
}

// A row without an order has its cells read: the account is cut at a slash that has text after it,
// the comma is dropped from 1,500, and 99999999999 is refused because it does not fit in an
// int32_t. A row with an order takes the other overload, which is handed the order itself.
TEST_F(WindowActionsTest, StockOrderBarAccountsAndSymbols) {
  struct Case {
    const char *name;
    std::string account;
    std::string symbol;
    std::string quantity;
    std::vector<std::string> opened;
  } cases[] = {
      {"account cut at its slash", "ABC/12", "IBM", "1,500", {"bar '' IBM 1500 ABC"}},
      {"trailing slash kept", "ABC/", "IBM", "5", {"bar '' IBM 5 ABC/"}},
      {"option symbol skipped", "ABC", "IBM JAN 100 CALL ", "5", {}},
      {"empty symbol skipped", "ABC", "", "5", {}},
      {"quantity past its type refused", "ABC", "IBM", "99999999999", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.opened.clear();
    // Built without an order on purpose, so that the logic has to go by the cells.
    StateRow *row =
        Row({{olvColumn::kSecurityKey, c.symbol}, {olvColumn::kAcct, c.account}, {olvColumn::kQuan, c.quantity}}, false,
            kOlvBasket);
    m_logic.LaunchStockOrderBar({row});
    EXPECT_EQ(m_host.opened, c.opened);
  }
  m_host.opened.clear();
  StateRow *order = Row({{olvColumn::kSecurityKey, "IBM"}});
  m_logic.LaunchStockOrderBar({order});
  EXPECT_EQ(m_host.opened, std::vector<std::string>{"bar " + order->GetOrder()->GetOrderKey()});
}

// The kind of row and the look of its symbol choose the window. An order row of an option passes
// both underlying and option, while a spread row passes the underlying alone. A currency goes to
// the trade booking when FXECHO occurs within its destination, as in XFXECHO1, and to the FX
// window for FXDESK. In the last case XYZ stands in no cell, so it has to come from the order
// behind the row.
TEST_F(WindowActionsTest, PointAndClickWindowOfEachKindOfRow) {
  const std::string call = "IBM JAN 100 CALL ";
  struct Case {
    const char *name;
    int kind;
    std::map<int, std::string> cells;
    std::vector<std::string> opened;
  } cases[] = {
      {"stock order",
       kOlvStandAloneOrder,
       {{olvColumn::kSecurityKey, "IBM"}, {olvColumn::kAcct, "A1"}},
       {"stock IBM 0 A1"}},
      {"stock parent order", kOlvMasterOrder, {{olvColumn::kSecurityKey, "IBM"}}, {"stock IBM 0 parent "}},
      {"option order",
       kOlvStandAloneOrder,
       {{olvColumn::kSecurityKey, call}, {olvColumn::kAcct, "A1"}},
       {"option IBM|" + call + "||reuse|A1"}},
      {"option without security", kOlvStandAloneOrder, {{olvColumn::kSecurityKey, "NOSEC JAN 1 PUT "}}, {}},
      {"spread row of options", kOlvSpreadOrder, {{olvColumn::kSecurityKey, call}}, {"option IBM||||"}},
      {"currency to FXECHO",
       kOlvStandAloneOrder,
       {{olvColumn::kSecurityKey, "EUR/USD"}, {olvColumn::kSecType, "FX"}, {olvColumn::kDest, "XFXECHO1"}},
       {"book fx"}},
      {"currency elsewhere",
       kOlvStandAloneOrder,
       {{olvColumn::kSecurityKey, "EUR/USD"}, {olvColumn::kSecType, "FX"}, {olvColumn::kDest, "FXDESK"}},
       {"fx EUR/USD order"}},
      {"pair row opens its named legs",
       kOlvPair,
       {{olvColumn::kBranch, "ABC"}, {olvColumn::kID, "P1"}},
       {"stock AAA 0 "}},
      {"stock order without a security key takes its quote symbol",
       kOlvStandAloneOrder,
       {{olvColumn::kAcct, "A1"}},
       {"stock XYZ 0 A1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.opened.clear();
    // Pair and spread rows stand for a group and get no order of their own; the other kinds do.
    m_logic.LaunchPointNClick({Row(c.cells, c.kind != kOlvPair && c.kind != kOlvSpreadOrder, c.kind)});
    EXPECT_EQ(m_host.opened, c.opened);
  }
}

// Copying an order to point-and-click shows it in the window that suits it;
// it never embeds it in a new stock window (that is the fill action's).
TEST_F(WindowActionsTest, CopyToPointAndClickGivesEachOrderItsWindow) {
  StateRow *plain = Row({{olvColumn::kSecurityKey, "IBM"}});
  // Has no order itself, so its first leg's order is the one shown.
  StateRow *spread = Row({{olvColumn::kBranch, "ABC"}, {olvColumn::kID, "S1"}}, false, kOlvSpreadOrder);
  // Neither an order nor a spread: it must be passed over without a window, which is why three
  // rows give two entries.
  StateRow *empty = Row({}, false);
  DotOrder *leg = MakeOrder();
  m_host.firstLeg = leg;
  m_logic.CopyOrderToPointNClick({plain, spread, empty});
  EXPECT_EQ(m_host.opened, (std::vector<std::string>{"for " + plain->GetOrder()->GetOrderKey() + " ''",
                                                     "for " + leg->GetOrderKey() + " ''"}));
  EXPECT_TRUE(m_host.windows.empty());
  // A spread whose legs have no order opens nothing.
  m_host.opened.clear();
  m_host.firstLeg = nullptr;
  m_logic.CopyOrderToPointNClick({spread});
  EXPECT_TRUE(m_host.opened.empty());
}

// The code is the item that starts with A- among the blank-separated items of the customer text.
// The old item is taken out before the new code is checked, and an accepted code goes to the end:
// "S-1 A-OLD1 G-2" becomes "S-1 G-2 A-" and the code. A refused code therefore leaves the text
// without any A- item, while a cancelled dialog changes nothing.
TEST_F(WindowActionsTest, ShortLocateCodeReplacesTheOrdersItemOnlyWhenItMatches) {
  char alphabet[36];
  dov::InitOrderKeyAlphabet(alphabet);
  // The code is cut from a key made for today, so it is computed here and not written as a
  // literal.
  const std::string good = dov::MakeTodayOrderKey(alphabet, "XYZ", "ABC").substr(0, 4);
  struct Case {
    const char *name;
    std::string extra;
    std::optional<ShortLocateCodeResult> answer;
    std::string after;
    bool refused;
  } cases[] = {
      {"matching code replaces the old one", "S-1 A-OLD1 G-2", ShortLocateCodeResult{good, "ABC"}, "S-1 G-2 A-" + good,
       false},
      {"matching code on an empty text", "", ShortLocateCodeResult{good, "ABC"}, "A-" + good, false},
      {"empty code removes the item quietly", "A-OLD1 S-1", ShortLocateCodeResult{"", "ABC"}, "S-1", false},
      {"wrong branch: refused, item stays removed", "A-OLD1", ShortLocateCodeResult{good, "XYZ"}, "", true},
      {"cancelled leaves the order alone", "A-OLD1", std::nullopt, "A-OLD1", false},
  };
  BlotterActionDialogs dialogs;
  std::vector<std::string> prefilled;
  std::optional<ShortLocateCodeResult> answer;
  // Captures by reference, so one callback serves the whole table: the loop sets answer before
  // each call, and nullopt plays a cancelled dialog.
  dialogs.shortLocateCode = [&](const std::string &code) {
    prefilled.push_back(code);
    return answer;
  };
  m_logic.SetActionDialogs(&dialogs);
  m_host.parentOrders = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.messages.clear();
    prefilled.clear();
    answer = c.answer;
    StateRow *row = Row();
    row->GetOrder()->SetCustomerExtra(c.extra);
    m_logic.ApplyShortLocateCode({row});
    EXPECT_EQ(row->GetOrder()->GetCustomerExtra(), c.after);
    EXPECT_EQ(m_host.messages.size(), c.refused ? 1u : 0u);
  }
  // The list is cleared for each case, so this sees the last one alone: the item A-OLD1 is offered
  // in the dialog as OLD1, without its prefix.
  EXPECT_EQ(prefilled, std::vector<std::string>{"OLD1"});
}

} // namespace
} // namespace qel

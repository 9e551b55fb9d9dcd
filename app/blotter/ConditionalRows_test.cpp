/*
 * Checks the rows of the five conditional kinds through their factory, with fakes standing in for
 * the conditional order, the security quotes and the model lookups. The tests share one
 * conditional order per fixture, and a row keeps a reference to it. A change to its request, state
 * or figures therefore shows at the next read of a row already made. Child rows and working orders
 * are stubs with fixed cell texts, which show when a row speaks for itself and when it passes on
 * another row's text. The last tests follow the listener a row places on its security, and the
 * filing of sent orders under a registered row.
 */
#include "app/blotter/ConditionalRows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/blotter/DeskRows.h"
#include "app/blotter/OrderRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/FakeGroupRows.h"
#include "app/blotter/testing/FakeOrderRowHost.h"
#include "app/blotter/testing/TestOrders.h"

namespace qel {
namespace {

// An order of the group, the rest of it the test orders' defaults.
TestOrderSpec CondGroupOrder(int sequence, const char *groupId, int quantity = 100, const char *side = "BUY") {
  TestOrderSpec spec;
  spec.sequence = sequence;
  // The group id decides the parent row: "GAAAD" puts the order under the conditional order of
  // that id, while an id that no conditional order has leaves it under the root. Working orders
  // are made with an empty one.
  spec.groupId = groupId;
  spec.quantity = quantity;
  spec.side = side;
  return spec;
}

using CondCells = std::map<int, std::string>;

// The request a conditional order is to send.
NewOrderRequest MakeCondRequest(const char *symbol, const char *side, int quantity, const char *price) {
  NewOrderRequest request;
  request.SetBranch("ABC");
  request.SetSymbol(symbol);
  request.SetSideText(side);
  request.SetQuantity(quantity);
  request.SetPriceText(price);
  request.SetTimeInForce("DAY");
  request.SetCustomer("C100");
  request.SetTrader("TR1");
  request.SetStation("ST1");
  // Only the floating kinds show this route in column 2; the other three show "TSTOP" there.
  request.SetRoute("NSDQ");
  return request;
}

// Rows made in a test body are locals, so they end before the fixture's members do. A row's
// destructor can still reach the quotes to take its listener off, and the stub children outlive
// the rows they hang under.
class ConditionalRowsTest : public ::testing::Test {
protected:
  ConditionalRowsTest() {
    m_order.request = MakeCondRequest("XYZ", "BUY", 1000, "20.25");
    // Last, ask, bid and mark all differ, so a cell that reads the wrong figure fails. The mark of
    // 20 also gives the money cell its value. Only "XYZ" has figures; another symbol counts as not
    // found.
    m_quotes.figures["XYZ"] = {.last = 20.5, .ask = 20.6, .bid = 20.4, .mark = 20, .currency = "USD"};
  }

  // Sets the kind on the shared order before asking the factory, as the kind selects the row's
  // class. Rows made earlier refer to the same order and see its kind change too.
  std::unique_ptr<olvConditionalOrder> Row(olvConditionalKind kind) {
    m_order.kind = kind;
    std::unique_ptr<olvItem> row = m_groups.MakeConditionalRow(m_manager, m_order);
    // Ownership passes from the base pointer to one of the derived type, so tests can call what
    // only conditional rows have.
    auto *conditional = dynamic_cast<olvConditionalOrder *>(row.release());
    return std::unique_ptr<olvConditionalOrder>(conditional);
  }

  // The fixture owns the stub and the parent is handed a plain pointer. The returned reference
  // stays valid while the vector grows, because the stub itself lives on the heap.
  CellStubRow &Child(olvItem &parent, CondCells cells) {
    m_children.push_back(std::make_unique<CellStubRow>(m_manager, &parent, std::move(cells)));
    parent.AddChild(m_children.back().get());
    return *m_children.back();
  }

  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  olvItemManager m_manager{&m_document, &m_view, m_factory, BlotterSettings{}};
  OrderCellContext m_context;
  FakeGroupRowSource m_source;
  FakeGroupRowQuotes m_quotes;
  // Built on the fixture's own context, so a test can set tags or abbreviation afterwards and the
  // rows still pick them up.
  olvDeskRowFactory m_groups{m_context, m_source, &m_quotes};
  FakeConditionalOrder m_order;
  TestOrders m_orders;
  std::vector<std::unique_ptr<CellStubRow>> m_children;
};

TEST_F(ConditionalRowsTest, CellsOfEachKindFromItsRequest) {
  // Only the trailing stop and the stop order add the open or close word to the symbol; the other
  // kinds show the bare key.
  m_order.request.SetOpenClose('O');
  m_order.request.SetFlag(kReqNotHeld, 1);
  m_order.stopPrice = 19;
  // With a target of -500 and -200 hedged, the sign gives SELL, the quantity is 500, the leaves
  // are 500 - 200 = 300 and the percentage is 200 / 500 = 40.00.
  m_order.target = -500;
  m_order.hedged = -200;
  m_order.request.SetOrderTextField8("100");
  // One tag is set up, so column 48 has a value and column 49 stays empty.
  m_context.extraFieldTags = {"M"};
  struct Case {
    int column;
    std::string trailing;
    std::string stop;
    std::string delta;
    std::string floating;
    std::string autoFx;
  };
  // The floating row has no working order here: its own cells only.
  const std::vector<Case> cases = {
      {2, "TSTOP", "TSTOP", "TSTOP", "NSDQ", "NSDQ"},
      {3, "ABC", "ABC", "ABC", "ABC", "ABC"},
      {6, "BUY", "BUY", "SELL", "BUY", "BUY"},
      {7, "1,000", "1,000", "500", "1000", "1000"},
      {8, "XYZ OPEN", "XYZ OPEN", "XYZ", "XYZ", "XYZ"},
      {9, "18.50", "20.25", "20.25", "20.25", "20.25"},
      {10, "DAY", "DAY", "DAY", "DAY", "DAY"},
      {11, "C100", "C100", "C100", "C100", "C100"},
      {12, "TR1", "TR1", "TR1", "TR1", "TR1"},
      {13, "1000", "1000", "300", "", "1000"},
      {14, "", "", "", "0", ""},
      {15, "", "", "", "", ""},
      {16, "", "", "", "0", ""},
      {17, "18.50", "19", "", "", ""},
      {19, "GAAAD", "GAAAD", "GAAAD", "GAAAD", "GAAAD"},
      {23, "Open", "Open", "Open", "Open", "Open"},
      {25, "USD", "USD", "USD", "USD", "USD"},
      {27, "S", "S", "S", "S", "S"},
      {29, "0", "0", "40.00", "", ""},
      {30, "20.50", "20.50", "20.50", "20.50", "20.50"},
      {33, "20.60", "20.60", "20.60", "", ""},
      {34, "20.40", "20.40", "20.40", "", ""},
      {47, "Y", "Y", "Y", "", ""},
      {olvColumn::kEnteringStation, "ST1", "ST1", "ST1", "ST1", "ST1"},
      {olvColumn::kSecurityKey, "XYZ", "XYZ", "XYZ", "XYZ", "XYZ"},
      {olvColumn::kSide, "BUY", "BUY", "SELL", "BUY", "BUY"},
      {48, "100", "100", "100", "100", "100"},
      {49, "", "", "", "", ""},
      {20, "", "", "", "", ""},
  };
  // The five rows exist side by side over the one order, so their cells come from the same figures
  // and differ by kind alone.
  std::map<olvConditionalKind, std::unique_ptr<olvConditionalOrder>> rows;
  for (olvConditionalKind kind :
       {olvConditionalKind::kTrailingStop, olvConditionalKind::kStopOrder, olvConditionalKind::kDeltaNeutral,
        olvConditionalKind::kFloatingOrder, olvConditionalKind::kFloatingOrderWithAutoFX})
    rows[kind] = Row(kind);
  for (const Case &c : cases) {
    // Making the rows left the order with the last kind. It is set back before each read so that
    // the order's kind matches the row being asked.
    m_order.kind = olvConditionalKind::kTrailingStop;
    EXPECT_EQ(rows[m_order.kind]->GetText(c.column), c.trailing) << "trailing stop column " << c.column;
    m_order.kind = olvConditionalKind::kStopOrder;
    EXPECT_EQ(rows[m_order.kind]->GetText(c.column), c.stop) << "stop order column " << c.column;
    m_order.kind = olvConditionalKind::kDeltaNeutral;
    EXPECT_EQ(rows[m_order.kind]->GetText(c.column), c.delta) << "delta neutral column " << c.column;
    m_order.kind = olvConditionalKind::kFloatingOrder;
    EXPECT_EQ(rows[m_order.kind]->GetText(c.column), c.floating) << "floating column " << c.column;
    m_order.kind = olvConditionalKind::kFloatingOrderWithAutoFX;
    EXPECT_EQ(rows[m_order.kind]->GetText(c.column), c.autoFx) << "floating with AutoFX column " << c.column;
  }
  // The extra field is read from the text the request would send; the
  // request itself is left as it was.
  EXPECT_EQ(m_order.request.GetCustomerExtra(), "");
  // The row has no child yet, so the cell shows its creation time. The clock's reading varies, so
  // only its form is checked.
  EXPECT_TRUE(std::regex_match(rows[olvConditionalKind::kStopOrder]->GetText(olvColumn::kTime),
                               std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
}

TEST_F(ConditionalRowsTest, KindDetails) {
  // A delta-neutral hedge with abbreviated instructions.
  m_context.abbreviateInstruction = true;
  m_order.target = -500;
  m_order.hedged = -200;
  auto delta = Row(olvConditionalKind::kDeltaNeutral);
  EXPECT_EQ(delta->GetText(olvColumn::kInstr), "S");
  // No new row is made: the existing one reads the target again, and the positive sign turns the
  // side to buy.
  m_order.target = 500;
  EXPECT_EQ(delta->GetText(olvColumn::kInstr), "B");
  // No target: no percentage, and no division by zero.
  m_order.target = 0;
  EXPECT_EQ(delta->GetText(olvColumn::kPercentComplete), "");
  // The target is still 0 here, so the 100 comes from the done state and not from a division.
  m_order.state = kCondDone;
  EXPECT_EQ(delta->GetText(olvColumn::kPercentComplete), "100");
  // Rows made further down share this order and are to find it waiting.
  m_order.state = kCondWaiting;

  // An option key: "O"; an index or currency key: nothing.
  auto stop = Row(olvConditionalKind::kStopOrder);
  // The key stays "XYZ"; only what the quotes say it names changes, so the cell must ask them and
  // not judge by the text.
  m_quotes.kinds["XYZ"] = olvSecurityKeyKind::kOption;
  EXPECT_EQ(stop->GetText(olvColumn::kSecType), "O");
  m_quotes.kinds["XYZ"] = olvSecurityKeyKind::kOther;
  EXPECT_EQ(stop->GetText(olvColumn::kSecType), "");

  // Underscores of an option key read as blanks; a close letter.
  m_order.request.SetSymbol("XYZ_C_20");
  m_order.request.SetOpenClose('C');
  EXPECT_EQ(stop->GetText(olvColumn::kSymbol), "XYZ C 20 CLOSE");
  EXPECT_EQ(stop->GetText(olvColumn::kLastPrice), ""); // security not found

  // The floating order with AutoFX shows its currency trade's key.
  m_order.request.SetSymbol("XYZ");
  // Without a currency request the cell is the plain "XYZ" seen in the first test. The close
  // letter set above is still on the request, yet this kind does not show it.
  m_order.hasFx = true;
  m_order.fxRequest.SetSymbol("EUR/USD");
  auto autoFx = Row(olvConditionalKind::kFloatingOrderWithAutoFX);
  EXPECT_EQ(autoFx->GetText(olvColumn::kSymbol), "XYZ (EUR/USD)");

  // Money: mark times leaves plus executed times the average price.
  auto trailing = Row(olvConditionalKind::kTrailingStop);
  // Nothing is executed, so this is 1000 leaves times the mark of 20, plus 0.
  EXPECT_EQ(trailing->GetText(olvColumn::kMoney), "20000");

  // Without a request every cell is empty.
  m_order.hasRequest = false;
  for (int column : {2, 5, 7, 13, 17, 19, 23})
    EXPECT_EQ(trailing->GetText(column), "") << column;
}

TEST_F(ConditionalRowsTest, SentOrdersTakeOverTheCells) {
  m_order.stopPrice = 19;
  auto trailing = Row(olvConditionalKind::kTrailingStop);
  auto stop = Row(olvConditionalKind::kStopOrder);
  // Several texts contradict the row's own: leaves 0 against 1000, "MKT" against a price, "Done"
  // while the conditional order still waits. Matching them proves that the first child is read.
  const CondCells sent = {{5, "09:30:00"}, {7, "1,000"}, {9, "MKT"}, {13, "0"}, {14, "1,000"}, {17, ""}, {23, "Done"}};
  Child(*trailing, sent);
  Child(*stop, sent);
  for (const auto &[column, text] : sent) {
    EXPECT_EQ(trailing->GetText(column), text) << column;
    if (column != olvColumn::kStopPrice) {
      EXPECT_EQ(stop->GetText(column), text) << column;
    }
  }
  // The stub has no text for this column, and the row shows that blank instead of returning to its
  // own "TSTOP".
  EXPECT_EQ(trailing->GetText(olvColumn::kDest), "");
  // The stop order keeps showing its stop price.
  EXPECT_EQ(stop->GetText(olvColumn::kStopPrice), "19");
  // Executed with separators reads whole.
  EXPECT_EQ(trailing->GetInt(olvColumn::kExQuan), 1000);
  // Leaves are 0 and 1,000 are executed, which gives the done class. With leaves remaining it
  // would be the conditional class, whatever was executed.
  EXPECT_EQ(trailing->GetColorClass(), kColorDoneOrder);
}

// The row's state and its status word are checked apart, because they can disagree. A failed order
// sits with the cancelled rows but has no word, and a floating order can be done by its executions
// while its word is "Open" or "Cxl".
TEST_F(ConditionalRowsTest, StatesByKindAndState) {
  struct Case {
    olvConditionalKind kind;
    int state;
    int workingLeaves; // -1: no working order
    int workingExecuted;
    int16_t rowState;
    const char *status;
  };
  const std::vector<Case> cases = {
      {olvConditionalKind::kTrailingStop, kCondWaiting, -1, 0, kTabOpen, "Open"},
      {olvConditionalKind::kTrailingStop, kCondDone, -1, 0, kTabDone, "Done"},
      {olvConditionalKind::kStopOrder, kCondCancelled, -1, 0, kTabCancelled, "Cxl"},
      {olvConditionalKind::kStopOrder, kCondFailed, -1, 0, kTabCancelled, ""},
      {olvConditionalKind::kDeltaNeutral, kCondFailed, -1, 0, kTabCancelled, ""},
      {olvConditionalKind::kFloatingOrder, kCondWaiting, 300, 0, kTabOpen, "Open"},
      {olvConditionalKind::kFloatingOrder, kCondWaiting, -1, 0, kTabOpen, "Open"},
      {olvConditionalKind::kFloatingOrder, kCondCanceling, 300, 0, kTabOpen, ""},
      {olvConditionalKind::kFloatingOrder, kCondDone, 0, 1000, kTabDone, "Done"},
      {olvConditionalKind::kFloatingOrder, kCondCancelled, 0, 0, kTabCancelled, "Cxl"},
      {olvConditionalKind::kFloatingOrderWithAutoFX, kCondCancelled, -1, 0, kTabCancelled, "Cxl"},
      // Its working order finished before the floating order took its state.
      {olvConditionalKind::kFloatingOrder, kCondWaiting, 0, 1000, kTabDone, "Open"},
      // Cancelled after its working order had executed: done, as its
      // executions stand.
      {olvConditionalKind::kFloatingOrder, kCondCancelled, 0, 400, kTabDone, "Cxl"},
  };
  int sequence = 1;
  for (const Case &c : cases) {
    m_order.state = c.state;
    // The order is shared between cases, so a working order left from the previous one would
    // change the state worked out here.
    m_order.workingName.clear();
    if (c.workingLeaves >= 0) {
      // Leaves are what is neither executed nor cancelled.
      int quantity = c.workingLeaves + c.workingExecuted;
      // Leaves 300 with 0 executed makes an order of 300; leaves 0 with 400 executed makes one of
      // 400, fully executed. For 0 and 0 the sum would be an empty order, so 1000 are ordered and
      // 1000 cancelled, which also leaves 0.
      int cancelled = 0;
      if (quantity == 0)
        quantity = cancelled = 1000;
      TestOrderSpec spec = CondGroupOrder(sequence++, "", quantity);
      spec.executed = c.workingExecuted;
      spec.cancelled = cancelled;
      DotOrderImpl &working = m_orders.Make(spec);
      m_order.workingName = working.GetOrderKey();
      // A floating row gets only the name from its conditional order and looks the order up here;
      // both entries are needed for it to be found.
      m_source.orders[m_order.workingName] = &working;
    }
    auto row = Row(c.kind);
    row->UpdateState();
    const std::string what = "kind " + std::to_string(static_cast<int>(c.kind)) + " state " + std::to_string(c.state);
    EXPECT_EQ(row->GetState(), c.rowState) << what;
    EXPECT_EQ(row->GetText(olvColumn::kStatus), c.status) << what;
    EXPECT_EQ(row->IsStruckOut(), c.rowState == kTabCancelled) << what;
    // Open maps to code 1. The other two are compared with the tab constants directly, so those
    // must stay 2 for done and 3 for cancelled.
    EXPECT_EQ(row->GetStateCode(), c.rowState == kTabOpen ? 1 : c.rowState) << what;
  }
}

TEST_F(ConditionalRowsTest, FloatingRowFillsEmptyCellsFromItsWorkingOrder) {
  DotOrderImpl &working = m_orders.Make(CondGroupOrder(7, "", 1000));
  // Leaves and stop price are blank in a floating row, so they are taken from here. The executed
  // "700" must not be: the row's own "0" is a text, not an empty cell.
  CellStubRow workingRow(m_manager, &m_manager.GetRoot(), {{13, "300"}, {17, "19.5"}, {14, "700"}});
  working.SetBlotterItem(&workingRow);
  m_order.workingName = working.GetOrderKey();
  m_source.orders[m_order.workingName] = &working;

  auto floating = Row(olvConditionalKind::kFloatingOrder);
  EXPECT_EQ(floating->GetText(olvColumn::kLvsQuan), "300");
  EXPECT_EQ(floating->GetText(olvColumn::kStopPrice), "19.5");
  // Its own cells stay its own.
  EXPECT_EQ(floating->GetText(olvColumn::kExQuan), "0");
  // The leaves of 300 borrowed from the working order keep the row in the conditional class.
  EXPECT_EQ(floating->GetColorClass(), kColorConditionalOrder);

  // Children's executions and cancels are summed; the average is over them.
  Child(*floating, {{5, "09:00"}, {14, "100"}, {15, "10"}, {16, "50"}});
  Child(*floating, {{5, "09:01"}, {14, "300"}, {15, "12"}});
  EXPECT_EQ(floating->GetText(olvColumn::kExQuan), "400");
  EXPECT_EQ(floating->GetText(olvColumn::kCxlQuan), "50");
  // Weighted by quantity: (100 x 10 + 300 x 12) / 400 = 4600 / 400 = 11.5. A plain mean of the two
  // prices would give 11.
  EXPECT_EQ(floating->GetText(olvColumn::kExPrice), "11.5000");

  // No request: the working order's cells still show.
  m_order.hasRequest = false;
  EXPECT_EQ(floating->GetText(olvColumn::kLvsQuan), "300");
  // The stub row is a local and ends before the fixture's orders, so the order must not keep
  // pointing to it.
  working.SetBlotterItem(nullptr);
}

TEST_F(ConditionalRowsTest, DescriptionsAndLooks) {
  m_order.stopPrice = 19;
  struct Case {
    olvConditionalKind kind;
    int trailType;
    std::string description;
  };
  const std::vector<Case> cases = {
      {olvConditionalKind::kTrailingStop, 1, "Trailing Stop (Dollar Amount): $1.50 Benchmark: 20"},
      {olvConditionalKind::kTrailingStop, 2, "Trailing Stop (Percent): 1.50% Benchmark: 20"},
      {olvConditionalKind::kStopOrder, 0, "Stop Order 19 STP 20.25"},
      {olvConditionalKind::kDeltaNeutral, 0, "Delta Neutral"},
      {olvConditionalKind::kFloatingOrder, 0, "Floating Order"},
      {olvConditionalKind::kFloatingOrderWithAutoFX, 0, "Floating Order with AutoFX"},
  };
  for (const Case &c : cases) {
    // 1 selects the dollar text and 2 the percent text; kinds without a trail take 0 and do not
    // show it.
    m_order.trailType = c.trailType;
    auto row = Row(c.kind);
    EXPECT_EQ(row->GetDescription(), c.description);
    EXPECT_EQ(row->GetSummary(), c.description);
    EXPECT_EQ(row->GetKind(), kOlvConditionalOrder);
    EXPECT_EQ(row->GetImage(), 2);
    EXPECT_EQ(row->GetContextMenu(), 417);
    EXPECT_EQ(row->GetName(), "ST1-GAAAD");
    EXPECT_EQ(row->GetConditionalOrder(), &m_order);
  }
}

TEST_F(ConditionalRowsTest, PageVisibilityAdvisesOnceEachTime) {
  auto row = Row(olvConditionalKind::kStopOrder);
  // The fake files a listener under the security key, a slash and the requester name, together
  // with the row's serial number.
  const std::pair<std::string, uint64_t> listener{"XYZ/OlvConditionalOrder", row->GetSerial()};
  // The second round shows that leaving the page clears the advised mark, so coming back advises
  // again. The repeated call inside a round must add nothing, which makes the count 1 and then 2.
  for (int round = 0; round < 2; ++round) {
    row->OnPageVisibilityChanged(true);
    row->OnPageVisibilityChanged(true);
    EXPECT_EQ(m_quotes.advises, round + 1);
    EXPECT_EQ(m_quotes.listeners.count(listener), 1u);
    // Placed by hand so that there is a quote cell for leaving the page to drop.
    m_manager.SetCachedCell(row.get(), olvColumn::kLastPrice, "20.5");
    row->OnPageVisibilityChanged(false);
    EXPECT_EQ(m_quotes.listeners.count(listener), 0u);
    EXPECT_FALSE(m_manager.HasCachedCells(row.get()));
  }

  // A security that is not found: no listener to take off later.
  m_order.request.SetSymbol("NOPE");
  auto unknown = Row(olvConditionalKind::kStopOrder);
  unknown->OnPageVisibilityChanged(true);
  // A refused advise leaves the mark unset, so neither leaving the page nor the row's end has a
  // listener to remove.
  EXPECT_FALSE(unknown->IsAdvised());

  // The row's end takes it off its security.
  m_order.request.SetSymbol("XYZ");
  // The symbol had to be put back first, since the row takes its security key from the shared
  // request at this moment.
  row->OnPageVisibilityChanged(true);
  ASSERT_TRUE(row->IsAdvised());
  const int before = m_quotes.unadvises;
  // Destroyed while still on the page, with no call for leaving it: the destructor alone must
  // remove the listener, and exactly once.
  row.reset();
  EXPECT_EQ(m_quotes.unadvises, before + 1);
  EXPECT_TRUE(m_quotes.listeners.empty());
}

TEST_F(ConditionalRowsTest, NoDocumentNoListener) {
  olvItemManager headless{nullptr, nullptr, m_factory, BlotterSettings{}};
  m_order.kind = olvConditionalKind::kStopOrder;
  std::unique_ptr<olvItem> row = m_groups.MakeConditionalRow(headless, m_order);
  row->OnPageVisibilityChanged(true);
  // The factory still hands the row its quotes, so the count of 0 is due to the manager having no
  // document.
  EXPECT_EQ(m_quotes.advises, 0);
}

TEST_F(ConditionalRowsTest, RegisteredRowIsFoundByNameAndTakesItsOrders) {
  FakeOrderRowHost host;
  // The order factory is given the group factory too, so one registry can make sent orders and the
  // rows they hang under.
  olvOrderRowFactory rows{OrderCellContext{}, &host, &m_groups};
  olvItemManager registry{&m_document, &m_view, rows, BlotterSettings{}};
  // Filed under the full name, "ST1-GAAAD", by which a sent order's conditional order is looked
  // up.
  m_source.conditionals[m_order.GetName()] = &m_order;

  olvItem *row = m_groups.AddConditionalOrder(registry, m_order);
  ASSERT_NE(row, nullptr);
  // Adding the same order again returns the existing row, so a repeated announcement makes no
  // duplicate.
  EXPECT_EQ(m_groups.AddConditionalOrder(registry, m_order), row);
  EXPECT_EQ(registry.FindGroupItem(kOlvConditionalOrder, "ST1-GAAAD"), row);

  olvItem *sent = registry.AddOrder(m_orders.Make(CondGroupOrder(3, "GAAAD")));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GetParent(), row);
  EXPECT_EQ(row->GetChildCount(), 1);

  // A sent order whose conditional order is not known goes under the root.
  olvItem *stray = registry.AddOrder(m_orders.Make(CondGroupOrder(4, "GZZZZ")));
  ASSERT_NE(stray, nullptr);
  EXPECT_EQ(stray->GetParent(), &registry.GetRoot());

  // The sent order's removal leaves the conditional row without it.
  registry.RemoveOlvItem(sent->GetText(olvColumn::kOrderName));
  EXPECT_EQ(row->GetChildCount(), 0);
}

} // namespace
} // namespace qel

// Street fills and the P/L windows' allocation: the ticket's prefill from
// the order, the credit-server gate, orders with nothing left, the Shift
// rule of the blotter over a selection, and the allocation handed to the
// blotter's logic.
#include "app/document/commands/StreetFills.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/transmission/testing/FakeBlotterOperations.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

class FakeTicketWindows : public FakeDocumentWindows, public StreetFillWindow {
public:
  FakeTicketWindows() { OfferSelf<StreetFillWindow>(this); }
  DialogResult RunFillOrderOnTheStreet(const StreetFillTicket &ticket) override {
    tickets.push_back(ticket);
    return DialogResult{.result = 1};
  }
  std::vector<StreetFillTicket> tickets;
};

struct OrderFacts {
  const char *side = "BUY";
  char instrument = 'S';
  const char *price = "25.10";
  int32_t quantity = 1000;
  int32_t executed = 0;
  int32_t cancelled = 0;
  int32_t basis = 0; // no fills list
  double commission = 0;
};

class StreetFillsTest : public ::testing::Test {
protected:
  StreetFills Fills() {
    return StreetFills(StreetFillReads{.tarv6Available = [this] { return tarv6Up; },
                                       .reportTarv6Down = [this](const std::string &text) { refusals.push_back(text); },
                                       .windows = [this] { return windows; },
                                       .blotter = [this]() -> BlotterOperations * { return blotter; }});
  }

  DotOrder &Order(const OrderFacts &facts) {
    auto &made = m_records.emplace_back(std::make_unique<OrderData>());
    made->branch = "QAB";
    made->sequence = static_cast<int32_t>(m_records.size()) + 40;
    made->account = "ACC1";
    made->sideWord = facts.side;
    made->instrument = facts.instrument;
    made->symbol = "IBM";
    made->optionDescription = "IBM 16JAN27 150";
    made->priceText = facts.price;
    made->quantity = facts.quantity;
    made->executed = facts.executed;
    made->cancelled = facts.cancelled;
    if (facts.basis != 0) {
      made->fills = std::make_unique<OrderFillList>();
      made->fills->commissionBasis = facts.basis;
      made->fills->commissionAmount = facts.commission;
    }
    return *m_orders.emplace_back(std::make_unique<DotOrderImpl>(made.get()));
  }

  dov::ScopedBugOut bugOut;
  bool tarv6Up = true;
  FakeTicketWindows ticketWindows;
  DocumentWindows *windows = &ticketWindows;
  FakeBlotterOperations fakeBlotter;
  BlotterOperations *blotter = &fakeBlotter;
  std::vector<std::string> refusals;
  std::vector<std::unique_ptr<OrderData>> m_records;
  std::vector<std::unique_ptr<DotOrderImpl>> m_orders;
};

// Every field of the ticket for one order, by the kind of order.
TEST_F(StreetFillsTest, PrefillFromTheOrder) {
  struct Case {
    const char *name;
    OrderFacts facts;
    const char *side;
    const char *quantity;
    const char *symbol;
    const char *price;
    const char *commission;
    bool perShare;
    bool total;
  };
  const Case cases[] = {
      {"market stock buy", {.price = "MKT"}, "BOT", "1000", "IBM", "0", "", false, false},
      {"cabinet price", {.price = "CAB"}, "BOT", "1000", "IBM", "0.01", "", false, false},
      {"price words only as a whole",
       {.side = "SL", .price = "MKT CLO"},
       "SLD",
       "1000",
       "IBM",
       "MKT CLO",
       "",
       false,
       false},
      {"open quantity",
       {.side = "SSHRT", .executed = 300, .cancelled = 200},
       "SLD SHRT",
       "500",
       "IBM",
       "25.10",
       "",
       false,
       false},
      {"call",
       {.side = "SL", .instrument = 'C', .price = "2.5"},
       "SLD CALL",
       "1000",
       "IBM IBM 16JAN27 150",
       "2.5",
       "",
       false,
       false},
      {"put", {.instrument = 'P'}, "BOT PUT", "1000", "IBM IBM 16JAN27 150", "25.10", "", false, false},
      {"currency", {.instrument = '$'}, "BOT CURRENCY", "1000", "IBM IBM 16JAN27 150", "25.10", "", false, false},
      {"per-share commission",
       {.basis = kCommissionPerShare, .commission = 0.015},
       "BOT",
       "1000",
       "IBM",
       "25.10",
       "0.015",
       true,
       false},
      {"total commission",
       {.basis = kCommissionTotal, .commission = 25},
       "BOT",
       "1000",
       "IBM",
       "25.10",
       "25",
       false,
       true},
      {"table commission: amount, no kind",
       {.basis = kCommissionTable, .commission = 1.5},
       "BOT",
       "1000",
       "IBM",
       "25.10",
       "1.50",
       false,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DotOrder &order = Order(c.facts);
    const StreetFillTicket ticket = StreetFills::Prefill(order);
    EXPECT_EQ(ticket.branchSeq, "QAB " + std::to_string(order.GetSequence()));
    EXPECT_EQ(ticket.side, c.side);
    EXPECT_EQ(ticket.quantity, c.quantity);
    EXPECT_EQ(ticket.symbol, c.symbol);
    EXPECT_EQ(ticket.price, c.price);
    EXPECT_EQ(ticket.commission, c.commission);
    EXPECT_EQ(ticket.commissionPerShare, c.perShare);
    EXPECT_EQ(ticket.commissionTotal, c.total);
    EXPECT_EQ(ticket.account, "ACC1");
    EXPECT_EQ(ticket.orders, std::vector<DotOrder *>{&order});
  }
}

// One order at a time: refused while the credit server is down, nothing for
// no order, handled without a ticket when nothing is left, else one ticket.
TEST_F(StreetFillsTest, FillOneOrder) {
  struct Case {
    const char *name;
    bool tarv6Up;
    bool hasOrder;
    int32_t executed;
    int32_t cancelled;
    int result;
    size_t tickets;
    size_t refusals;
  };
  const Case cases[] = {
      {"open order", true, true, 100, 0, 1, 1, 0},
      {"credit server down", false, true, 0, 0, 0, 0, 1},
      {"no order", true, false, 0, 0, 0, 0, 0},
      {"fully executed", true, true, 1000, 0, 1, 0, 0},
      {"executed and cancelled", true, true, 400, 600, 1, 0, 0},
      {"over-executed", true, true, 1200, 0, 1, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ticketWindows.tickets.clear();
    refusals.clear();
    tarv6Up = c.tarv6Up;
    DotOrder *order = c.hasOrder ? &Order({.executed = c.executed, .cancelled = c.cancelled}) : nullptr;
    EXPECT_EQ(Fills().FillOneOnTheStreet(order), c.result);
    EXPECT_EQ(ticketWindows.tickets.size(), c.tickets);
    ASSERT_EQ(refusals.size(), c.refusals);
    if (c.refusals)
      EXPECT_EQ(refusals[0], "Tarv6 connection is down.  Fill NOT SENT.");
  }
}

// The set: refused (and dropped) while the credit server is down, nothing
// for an empty set, one prefilled ticket for one order, one "<MULTIPLE>"
// ticket for several.
TEST_F(StreetFillsTest, FillTheSet) {
  StreetFills fills = Fills();
  DotOrder &a = Order({});
  DotOrder &b = Order({.side = "SL"});

  tarv6Up = false;
  EXPECT_EQ(fills.FillOnTheStreet({&a, &b}), 0);
  EXPECT_EQ(refusals, std::vector<std::string>{"Tarv6 connection is down.  Fill NOT SENT."});
  EXPECT_TRUE(ticketWindows.tickets.empty());

  tarv6Up = true;
  EXPECT_EQ(fills.FillOnTheStreet({}), 0);
  EXPECT_EQ(fills.FillOnTheStreet({nullptr}), 0);
  EXPECT_TRUE(ticketWindows.tickets.empty());

  EXPECT_EQ(fills.FillOnTheStreet({&a}), 1);
  ASSERT_EQ(ticketWindows.tickets.size(), 1u);
  EXPECT_EQ(ticketWindows.tickets[0], StreetFills::Prefill(a));

  EXPECT_EQ(fills.FillOnTheStreet({&a, nullptr, &b}), 1);
  ASSERT_EQ(ticketWindows.tickets.size(), 2u);
  StreetFillTicket multiple;
  multiple.branchSeq = "<MULTIPLE>";
  multiple.orders = {&a, &b};
  EXPECT_EQ(ticketWindows.tickets[1], multiple);
  EXPECT_EQ(refusals.size(), 1u);
}

// The blotter's Shift rule over three selected orders, the middle one done:
// with Shift a ticket for each order with something left, in turn; without
// it one ticket for the two with something open.
TEST_F(StreetFillsTest, ShiftRuleOverTheSelection) {
  StreetFills fills = Fills();
  DotOrder &first = Order({});
  DotOrder &done = Order({.executed = 600, .cancelled = 400});
  DotOrder &last = Order({.side = "SL", .instrument = 'P'});
  fakeBlotter.desk = &fills;
  fakeBlotter.selection = {&first, &done, &last};

  fakeBlotter.FillOnTheStreet(true);
  ASSERT_EQ(ticketWindows.tickets.size(), 2u);
  EXPECT_EQ(ticketWindows.tickets[0], StreetFills::Prefill(first));
  EXPECT_EQ(ticketWindows.tickets[1], StreetFills::Prefill(last));

  ticketWindows.tickets.clear();
  fakeBlotter.FillOnTheStreet(false);
  ASSERT_EQ(ticketWindows.tickets.size(), 1u);
  EXPECT_EQ(ticketWindows.tickets[0].branchSeq, "<MULTIPLE>");
  EXPECT_EQ(ticketWindows.tickets[0].orders, (std::vector<DotOrder *>{&first, &last}));
}

// A set keeps only the orders with something open: alone, a done or
// over-executed order shows no ticket; beside an open one, the ticket is the
// open order's own, and no prefilled quantity is ever negative.
TEST_F(StreetFillsTest, SetLeavesOutOrdersWithNothingOpen) {
  StreetFills fills = Fills();
  DotOrder &open = Order({.executed = 100});
  DotOrder &over = Order({.executed = 1200});
  DotOrder &done = Order({.executed = 400, .cancelled = 600});
  DotOrder &overCancelled = Order({.executed = 700, .cancelled = 700});
  struct Case {
    const char *name;
    std::vector<DotOrder *> set;
    int result;
    const char *branchSeq; // nullptr: no ticket
    std::vector<DotOrder *> ticketOrders;
  };
  const Case cases[] = {
      {"over-executed alone", {&over}, 0, nullptr, {}},
      {"every order done", {&over, &done, &overCancelled}, 0, nullptr, {}},
      {"over-executed beside an open one", {&over, &open}, 1, "QAB 41", {&open}},
      {"open among done ones", {&done, &open, &overCancelled}, 1, "QAB 41", {&open}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ticketWindows.tickets.clear();
    EXPECT_EQ(fills.FillOnTheStreet(c.set), c.result);
    if (!c.branchSeq) {
      EXPECT_TRUE(ticketWindows.tickets.empty());
      continue;
    }
    ASSERT_EQ(ticketWindows.tickets.size(), 1u);
    EXPECT_EQ(ticketWindows.tickets[0].branchSeq, c.branchSeq);
    EXPECT_EQ(ticketWindows.tickets[0].quantity, "900");
    EXPECT_EQ(ticketWindows.tickets[0].orders, c.ticketOrders);
  }
  for (DotOrder *order : {&over, &done, &overCancelled})
    EXPECT_EQ(StreetFills::Prefill(*order).quantity, "0");
  EXPECT_TRUE(refusals.empty());
}

// A frame without the fill ticket shows none and greys the fill; a station
// without the blotter's logic greys the allocation and sends nothing.
TEST_F(StreetFillsTest, WithoutTicketOrBlotterNothingIsShown) {
  FakeDocumentWindows plain;
  windows = &plain;
  blotter = nullptr;
  StreetFills fills = Fills();
  DotOrder &order = Order({});
  EXPECT_FALSE(fills.CanFillOnTheStreet());
  EXPECT_FALSE(fills.CanAllocateFromWindow());
  EXPECT_EQ(fills.FillOneOnTheStreet(&order), 0);
  EXPECT_EQ(fills.FillOnTheStreet({&order}), 0);
  fills.AllocateFromWindow("", "BUY", "IBM");
  EXPECT_TRUE(refusals.empty());

  windows = nullptr;
  EXPECT_FALSE(fills.CanFillOnTheStreet());
  windows = &ticketWindows;
  blotter = &fakeBlotter;
  EXPECT_TRUE(fills.CanFillOnTheStreet());
  EXPECT_TRUE(fills.CanAllocateFromWindow());
  EXPECT_TRUE(fakeBlotter.allocations.empty());
}

// The allocation: refused while the credit server is down, else the three
// values pass to the blotter's logic as they came.
TEST_F(StreetFillsTest, AllocateFromWindowGatesThenPassesThrough) {
  StreetFills fills = Fills();
  tarv6Up = false;
  fills.AllocateFromWindow("QAB", "SELL", "IBM");
  EXPECT_EQ(refusals, std::vector<std::string>{"Tarv6 connection is down.  Allocation not allowed."});
  EXPECT_TRUE(fakeBlotter.allocations.empty());

  tarv6Up = true;
  fills.AllocateFromWindow("QAB", "SELL", "IBM");
  fills.AllocateFromWindow("", "Buy", "MSFT");
  using Allocation = FakeBlotterOperations::Allocation;
  EXPECT_EQ(fakeBlotter.allocations, (std::vector<Allocation>{{"QAB", "SELL", "IBM"}, {"", "Buy", "MSFT"}}));
  EXPECT_EQ(refusals.size(), 1u);
}

// The document offers the fills to the blotter and finds the blotter's logic
// when asked, whichever module offers it and whenever: its own blotter logic
// module offers it from the start.
TEST(StreetFillsModuleTest, DocumentOffersTheDeskAndFindsTheBlotterLate) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  EXPECT_NE(doc.Modules().Find<StreetFillDesk>(), nullptr);
  EXPECT_NE(doc.Modules().Find<BlotterOperations>(), nullptr);
  EXPECT_TRUE(doc.CanAllocateFromWindow());
  EXPECT_FALSE(doc.CanFillOnTheStreet());
  FakeBlotterOperations blotter;
  doc.Modules().Replace<BlotterOperations>(blotter);
  EXPECT_TRUE(doc.CanAllocateFromWindow());
}

} // namespace
} // namespace qel

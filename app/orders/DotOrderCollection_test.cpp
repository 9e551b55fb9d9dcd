/*
 * Checks how a DotOrderCollectionImpl files orders under a key made of date, branch and sequence,
 * and finds them again by key, by record, by the fields of a message or by an execution report.
 * The fixture installs a hand-driven loop and holds one collection; tests that compare orders of
 * filing, or need a collection of their own, build local ones on the same host. Orders are filed
 * first and given symbol, side, quantity and price afterwards, so matching has to read what an
 * order's record says at the time of asking. Where several orders share a key, lookup by key gives
 * the first one filed, while FindMatchingOrder settles a price tie for the last one filed.
 */
#include "app/orders/DotOrderCollection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "app/orders/testing/NullOrderHost.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/session/RouterClient.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

namespace {

// The members are built before SetUp and destroyed after TearDown, so the constructor and
// destructor of m_orders both run outside the span in which SetUp has m_loop installed.
class DotOrderCollectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tables belong to the process, not to the fixture, so they are reset on both sides of a
    // test: here against whatever ran earlier, and in TearDown for whatever runs next.
    dov::dialect_testing::ResetProcessTables();
    plat::SetLoop(&m_loop);
  }
  void TearDown() override {
    // The installed loop is a member of this fixture, so it is taken out before the fixture and
    // the loop with it are destroyed.
    plat::SetLoop(nullptr);
    dov::dialect_testing::ResetProcessTables();
  }

  // An order of 15 January 2024 under branch and sequence.
  DotOrder *Add(const char *branch, int32_t sequence, const char *symbol, const char *price, const char *tif = "DAY") {
    // Date, branch and sequence fix the key in this call; the setters below touch none of them, so
    // the order stays findable under the key it was filed with.
    DotOrder *order = m_orders.AddNewOrder(branch, sequence, 240115, tif, nullptr);
    order->SetSymbol(symbol);
    order->SetSide("BUY");
    order->SetQuantity(100);
    order->SetPriceText(price);
    return order;
  }

  // 2026-01-05 14:30 UTC, 9:30 in New York.
  plat::ManualLoop m_loop;
  NullOrderHost m_host;
  // Declared after m_loop and m_host, so it is destroyed before both; the host passed to it here
  // outlives it.
  DotOrderCollectionImpl m_orders{m_host};
};

// The date 240115 appears in the key as Y1F, and 3 February 2024 appears as Y23 in a later test:
// after the Y come the month and the day, with F standing for 15. Branch and sequence follow, each
// after a dash.
TEST_F(DotOrderCollectionTest, FilesAndFindsOrdersByKey) {
  DotOrder *order = Add("ABC", 12, "IBM", "25");
  EXPECT_EQ(m_orders.GetOrderCount(), 1);
  // The trade date is the loop's day, 5 January 2026, and has nothing to do with the 240115 the
  // order was filed under.
  EXPECT_EQ(m_orders.GetTradeDate(), 260105);
  EXPECT_EQ(m_orders.GetSpareNumber(), 0);
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-12"), order);
  EXPECT_EQ(m_orders.FindOrder("Y1F-ABC-12"), order);
  EXPECT_EQ(m_orders.FindOrderByKeyStrict("Y1F-ABC-12"), order);
  EXPECT_EQ(m_orders.FindOrderByDateKey(240115, "ABC", 12), order);
  // The date may be given with two or four digits of the year; 240115 and 20240115 lead to the
  // same key.
  EXPECT_EQ(m_orders.FindOrderByDateKey(20240115, "ABC", 12), order);
  // The sequences 1 and 123 are a beginning and a continuation of 12, so a comparison that stopped
  // at the shorter text would wrongly find the order here.
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-1"), nullptr);
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-123"), nullptr);
  EXPECT_EQ(m_orders.FindOrderByKey(nullptr), nullptr);
  EXPECT_EQ(m_orders.FindOrderByDateKey(240115, nullptr, 12), nullptr);
  EXPECT_EQ(m_orders.GetOrderAt(0), order);
  // One order is held, so index 1 is just past the end and -1 just before the start; both give
  // null instead of reading outside the list.
  EXPECT_EQ(m_orders.GetOrder(1), nullptr);
  EXPECT_EQ(m_orders.GetOrderAt(-1), nullptr);
  EXPECT_EQ(m_orders.FindOrderByData(order->GetOrderData()), order);
  EXPECT_EQ(m_orders.FindOrderByData(nullptr), nullptr);
  // Without a branch no order is made. The next order added is found at index 1 below, which shows
  // that this refused call left no entry behind.
  EXPECT_EQ(m_orders.AddNewOrder(nullptr, 1, 240115, nullptr, nullptr), nullptr);

  // Several orders may share a key; the first added is found.
  DotOrder *second = Add("ABC", 12, "IBM", "26");
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-12"), order);
  EXPECT_EQ(m_orders.GetOrderAt(1), second);
}

// A day's orders grow the key index many times over: every key still finds
// its orders in the order they were filed, and nothing else.
TEST_F(DotOrderCollectionTest, ThousandsOfKeysAreFoundAfterTheIndexGrows) {
  constexpr int kOrders = 3000;
  // One slot more than there are orders, so that a sequence number is its own index; slot 0 stays
  // unused.
  std::vector<DotOrder *> first(kOrders + 1);
  for (int sequence = 1; sequence <= kOrders; ++sequence)
    first[static_cast<size_t>(sequence)] = m_orders.AddNewOrder("ABC", sequence, 240115, "DAY", nullptr);
  // A second order under sequence 17, filed after the other 3000. The loop below still expects the
  // first one for that key, however often the index has grown since it was filed.
  DotOrder *again = m_orders.AddNewOrder("ABC", 17, 240115, "DAY", nullptr);
  for (int sequence = 1; sequence <= kOrders; ++sequence) {
    const std::string key = "Y1F-ABC-" + std::to_string(sequence);
    // An assert, so that a broken index stops at the first wrong key instead of reporting
    // thousands.
    ASSERT_EQ(m_orders.FindOrderByKey(key.c_str()), first[static_cast<size_t>(sequence)]) << key;
  }
  // The absent keys lie right next to present ones: one below the first sequence, one above the
  // last, and a branch that differs from ABC in one letter.
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-0"), nullptr);
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-3001"), nullptr);
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABD-17"), nullptr);
  EXPECT_EQ(m_orders.CountOrdersByKey("ABC", 17, 240115, nullptr), 2);
  // Indexes count from zero in order of filing: the 3000 orders take 0 to 2999, so the repeated
  // one stands at 3000.
  EXPECT_EQ(m_orders.GetOrderAt(kOrders), again);
}

// Sequence 0 counts as no sequence and is written !SEQ! in the key. Finding by date, branch and 0
// has to make the same placeholder, or such an order could not be reached again.
TEST_F(DotOrderCollectionTest, AnOrderWithoutSequenceIsFoundUnderTheKeyItWasFiledUnder) {
  DotOrder *order = Add("ABC", 0, "IBM", "25");
  EXPECT_EQ(order->GetOrderKey(), "Y1F-ABC-!SEQ!");
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-!SEQ!"), order);
  EXPECT_EQ(m_orders.FindOrderByDateKey(240115, "ABC", 0), order);
  // The sequence is left at the query's default, which has to lead to the placeholder key as well.
  OrderMatchQuery query;
  query.branch = "ABC";
  query.date = 240115;
  EXPECT_EQ(m_orders.FindMatchingOrder(query), order);
}

// Texts longer than the record's fields are cut, not refused: the branch keeps seven characters
// and the time in force three. GTCX thus becomes GTC, and the order gets its good-till entry on
// the strength of the cut text.
TEST_F(DotOrderCollectionTest, AddNewOrderTakesTheKeyAndTimeInForce) {
  DotOrder *order = m_orders.AddNewOrder("BRANCHXYZ", 4, 240115, "GTCX", nullptr);
  EXPECT_EQ(order->GetBranch(), "BRANCHX");
  EXPECT_EQ(order->GetTimeInForce(), "GTC");
  EXPECT_EQ(order->GetYear(), 24);
  EXPECT_EQ(order->GetMonth(), 1);
  EXPECT_EQ(order->GetDay(), 15);
  // A letter nobody has set reads as a question mark.
  EXPECT_EQ(order->GetIndicatorLetter(), '?');
  EXPECT_EQ(m_orders.GetGtcEntryCount(), 1);
}

TEST_F(DotOrderCollectionTest, CountsOrdersByTheFirstCharacterOfTheSymbol) {
  Add("ABC", 12, "INTC", "25");
  Add("ABC", 12, "IBM", "25");
  Add("ABC", 12, "MSFT", "25");
  Add("ABC", 13, "IBM", "25");
  // Only the first letter of the symbol counts, so IBM takes in INTC as well and gives 2. MSFT
  // differs in that letter, and the second IBM order lies under sequence 13.
  EXPECT_EQ(m_orders.CountOrdersByKey("ABC", 12, 240115, "IBM"), 2);
  // An empty or null symbol is no filter, so all three orders under sequence 12 count.
  EXPECT_EQ(m_orders.CountOrdersByKey("ABC", 12, 240115, ""), 3);
  EXPECT_EQ(m_orders.CountOrdersByKey("ABC", 12, 240115, nullptr), 3);
  EXPECT_EQ(m_orders.CountOrdersByKey(nullptr, 12, 240115, "IBM"), 0);
  EXPECT_EQ(m_orders.CountOrdersByKey("ABC", 0, 240115, "IBM"), 0);
  EXPECT_EQ(m_orders.CountOrdersByKey("ABC", 12, 0, "IBM"), 0);
}

TEST_F(DotOrderCollectionTest, ChangeNoticesGoToTheListenersInOrder) {
  std::vector<std::pair<plat::WindowId, plat::LParam>> seen;
  // The handler writes to the local list by reference, so pending notices have to be run inside
  // the test body while that list still exists.
  auto record = [&seen](plat::WindowId w, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
    EXPECT_EQ(message, kOrderChangeMessage);
    EXPECT_EQ(wparam, 0u);
    seen.emplace_back(w, lparam);
    return plat::LResult{0};
  };
  plat::WindowId first = m_loop.CreateWindow(record);
  plat::WindowId second = m_loop.CreateWindow(record);
  DotOrder *order = Add("ABC", 12, "IBM", "25");
  // The listeners are added in the opposite order to the creation of their windows, so the check
  // below can tell order of registration from order of window.
  order->AddListener(second, 77);
  // A listener value of 0 is replaced by the order's own address in the notice, while any other
  // value, such as the 77 above, is handed over unchanged.
  order->AddListener(first, 0);
  EXPECT_EQ(m_orders.NotifyOrderChange(order->GetOrderData()), order);
  // The list is read only after the loop has run what is pending.
  m_loop.RunPending();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(second, plat::LParam{77}));
  EXPECT_EQ(seen[1], std::make_pair(first, reinterpret_cast<plat::LParam>(order)));

  // A record whose key fields changed is still the same order's.
  order->SetSequence(99);
  EXPECT_EQ(m_orders.NotifyOrderChange(order->GetOrderData()), order);
  EXPECT_EQ(m_orders.GetOrderCount(), 1);
  m_loop.RunPending();
  // Two listeners and two changes make four notices in all.
  EXPECT_EQ(seen.size(), 4u);

  // A record the collection does not hold is not taken over.
  seen.clear();
  // This record lives on the stack. The collection frees the records it holds, so taking this one
  // over would end in freeing memory that was never allocated for it.
  OrderData stranger;
  EXPECT_EQ(m_orders.NotifyOrderChange(&stranger), nullptr);
  EXPECT_EQ(m_orders.NotifyOrderChange(nullptr), nullptr);
  m_loop.RunPending();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(m_orders.GetOrderCount(), 1);
}

TEST_F(DotOrderCollectionTest, ARecordIsNeverHeldTwice) {
  DotOrder *order = Add("ABC", 12, "IBM", "25", "GTC");
  // For a moment the record has two owners, this pointer and the collection. AddOrder must let go
  // of the pointer without deleting the record when it finds that it holds it already; otherwise
  // the order would be left with freed memory.
  std::unique_ptr<OrderData> again(order->GetOrderData());
  EXPECT_EQ(m_orders.AddOrder(std::move(again)), order);
  EXPECT_EQ(m_orders.GetOrderCount(), 1);
  // The good-till index must not gain a second entry for the record either, so its count is
  // checked apart from the order count.
  EXPECT_EQ(m_orders.GetGtcEntryCount(), 1);
  // The destructor frees each record once (the sanitizer watches).
}

TEST_F(DotOrderCollectionTest, AddsOrdersFromMessagesAndCopies) {
  dov::ZovevOrder text;
  text.branch = "ABC";
  text.sequence = 5;
  text.date = 240115;
  text.side = "BUY";
  text.quantity = 100;
  text.symbol = "IBM";
  text.tif = "GTC";
  // The message's time in force is GTC, so filing it also makes the first good-till entry.
  DotOrder *from_text = m_orders.AddOrderFromZovevOrder(text, nullptr);
  EXPECT_EQ(from_text->GetOrderKey(), "Y1F-ABC-5");
  EXPECT_EQ(m_orders.GetGtcEntryCount(), 1);

  dov::ZovevReport report;
  report.branch = "ABC";
  report.sequence = 6;
  report.date = 240115;
  report.side = "SLD";
  report.symbol = "IBM";
  report.lastShares = 100;
  DotOrder *from_report = m_orders.AddOrderFromReport(report, nullptr);
  EXPECT_TRUE(from_report->IsFromReport());
  EXPECT_EQ(m_orders.FindOrderByKey("Y1F-ABC-6"), from_report);

  // The copy gets a record of its own under the same key, so source and copy can be freed
  // separately. It carries GTC over too, which raises the good-till count from 1 to 2, while the
  // order made from the report adds nothing to it.
  DotOrder *copy = m_orders.AddOrderCopy(*from_text->GetOrderData());
  EXPECT_NE(copy->GetOrderData(), from_text->GetOrderData());
  EXPECT_EQ(copy->GetOrderKey(), "Y1F-ABC-5");
  EXPECT_EQ(m_orders.GetOrderCount(), 3);
  EXPECT_EQ(m_orders.GetGtcEntryCount(), 2);

  dov::CZovevFIX message;
  // Zero means the text order was converted. An assert, because the order below would otherwise be
  // built from a half-filled message.
  ASSERT_EQ(message.LoadFromZovevOrder(text), 0);
  dov::RouterMessageHeader header;
  header.queue_name = "BOOK";
  DotOrder *from_dialect = m_orders.AddOrderFromDovFix(message, &header);
  EXPECT_EQ(from_dialect->GetSymbol(), "IBM");
  EXPECT_EQ(from_dialect->GetQuantity(), 100);
}

// Every way the collection makes an order keeps with it the key its fields
// make, and files and finds it under that key.
TEST_F(DotOrderCollectionTest, EveryBuilderKeepsTheKeyTheOrdersFieldsMake) {
  const auto text_order = [](const char *branch, int32_t sequence, long date) {
    dov::ZovevOrder text;
    text.branch = branch;
    text.sequence = sequence;
    text.date = date;
    text.side = "BUY";
    text.quantity = 100;
    text.symbol = "IBM";
    text.tif = "DAY";
    return text;
  };
  const auto report = [](const char *branch, int32_t sequence) {
    dov::ZovevReport r;
    r.branch = branch;
    r.sequence = sequence;
    r.date = 240115;
    r.side = "SLD";
    r.symbol = "IBM";
    r.lastShares = 100;
    return r;
  };
  // Gives null when the conversion fails, which the assert in the loop reports under the case's
  // name. The header's date, 3 February 2024, differs from the 15 January used elsewhere, so the
  // key shows where its date came from.
  const auto dialect = [this](dov::ZovevOrder text, bool header_date) -> DotOrder * {
    dov::CZovevFIX message;
    if (message.LoadFromZovevOrder(text) != 0)
      return nullptr;
    dov::RouterMessageHeader header;
    header.queue_name = "BOOK";
    header.year = 24;
    header.month = 2;
    header.day = 3;
    return m_orders.AddOrderFromDovFix(message, header_date ? &header : nullptr);
  };
  // The order is made by a function and not up front, so each one is filed when its turn comes and
  // a failure can be tied to its kind.
  struct Case {
    const char *kind;
    std::function<DotOrder *()> make;
    const char *key;
  };
  // The longest case has a ten-letter branch, cut to the seven letters ABCDEFG, and 2147483647,
  // the largest 32-bit sequence; its key runs to 22 characters. The case dated by its header gives
  // date 0 in the text, so Y23 can only come from the header.
  const Case cases[] = {
      {"new order", [&] { return m_orders.AddNewOrder("ABC", 12, 240115, "DAY", nullptr); }, "Y1F-ABC-12"},
      {"new order without a sequence", [&] { return m_orders.AddNewOrder("ABC", 0, 240115, "DAY", nullptr); },
       "Y1F-ABC-!SEQ!"},
      {"new order, a branch past its width and a ten-digit sequence",
       [&] { return m_orders.AddNewOrder("ABCDEFGHIJ", 2147483647, 20240115, "DAY", nullptr); },
       "Y1F-ABCDEFG-2147483647"},
      {"text order",
       [&] {
         dov::ZovevOrder text = text_order("ABC", 5, 240115);
         return m_orders.AddOrderFromZovevOrder(text, nullptr);
       },
       "Y1F-ABC-5"},
      {"text order without a sequence",
       [&] {
         dov::ZovevOrder text = text_order("XY", 0, 240115);
         return m_orders.AddOrderFromZovevOrder(text, nullptr);
       },
       "Y1F-XY-!SEQ!"},
      {"report of an unknown order", [&] { return m_orders.AddOrderFromReport(report("ABC", 6), nullptr); },
       "Y1F-ABC-6"},
      {"dialect order", [&] { return dialect(text_order("ABC", 7, 240115), false); }, "Y1F-ABC-7"},
      {"dialect order dated by its header", [&] { return dialect(text_order("ABC", 8, 0), true); }, "Y23-ABC-8"},
      {"copy",
       [&] { return m_orders.AddOrderCopy(*m_orders.AddNewOrder("CP", 9, 240115, "DAY", nullptr)->GetOrderData()); },
       "Y1F-CP-9"},
  };
  for (const Case &c : cases) {
    DotOrder *order = c.make();
    ASSERT_NE(order, nullptr) << c.kind;
    const OrderData &record = *order->GetOrderData();
    // The kept key is reached through a pointer that is null when the record keeps none, hence the
    // assert before it is read.
    const std::string *kept = record.KeptOrderKey();
    ASSERT_NE(kept, nullptr) << c.kind;
    // Comparing with a freshly formatted key shows that the kept one agrees with the record's
    // fields; the literal key on the next line catches the case where both are wrong in the same
    // way.
    EXPECT_EQ(*kept, FormatOrderKey(record)) << c.kind;
    EXPECT_EQ(*kept, c.key) << c.kind;
    EXPECT_EQ(order->GetOrderKey(), c.key) << c.kind;
    // Only a hit is asked for, not this very order: in the copy case the source lies under the
    // same key and was filed first, so the lookup gives the source.
    EXPECT_NE(m_orders.FindOrderByKey(c.key), nullptr) << c.kind;
  }
}

TEST_F(DotOrderCollectionTest, AnOrderWithAnAccountIsHandedToThePositions) {
  FakeOrderDocument doc;
  // Declared after the document it works with, so it is destroyed first.
  DotOrderCollectionImpl orders(doc);
  dov::ZovevOrder text;
  text.branch = "ABC";
  text.sequence = 5;
  text.date = 240115;
  // This field of the message becomes the order's account.
  text.onBehalfOfCompId = "ACC1";
  DotOrder *order = orders.AddOrderFromZovevOrder(text, nullptr);
  ASSERT_EQ(order->GetAccount(), "ACC1");
  ASSERT_EQ(doc.hooks->moves.size(), 1u);
  EXPECT_EQ(doc.hooks->moves[0].order, order);
  // The move carries an empty account although the order itself already has ACC1 by now.
  EXPECT_EQ(doc.hooks->moves[0].account, "");
  EXPECT_FALSE(doc.hooks->moves[0].replacing);
  // An order without an account is not handed over, so the number of moves stays at one.
  orders.AddNewOrder("ABC", 6, 240115, "DAY", nullptr)->SetSymbol("IBM");
  EXPECT_EQ(doc.hooks->moves.size(), 1u);
}

TEST_F(DotOrderCollectionTest, MatchingPrefersTheNearerPriceWhateverTheArrival) {
  // Both arrival orders are tried because a match that simply kept the first or the last candidate
  // would pass one of them by luck.
  for (bool lower_first : {false, true}) {
    DotOrderCollectionImpl orders(m_host);
    DotOrder *high = nullptr;
    DotOrder *low = nullptr;
    for (int i = 0; i < 2; ++i) {
      // True for the first order when the lower price is to arrive first, and for the second order
      // otherwise; each pass makes one of each.
      bool make_low = (i == 0) == lower_first;
      DotOrder *order = orders.AddNewOrder("ABC", 12, 240115, "DAY", nullptr);
      order->SetSymbol("IBM");
      order->SetSide("BUY");
      order->SetQuantity(100);
      order->SetPriceText(make_low ? "9.80" : "10.40");
      (make_low ? low : high) = order;
    }
    OrderMatchQuery query;
    query.branch = "ABC";
    query.sequence = 12;
    query.date = 240115;
    // 9.80 is 0.20 away and 10.40 is 0.40 away. Both are close enough to match alone, so the
    // choice rests on distance.
    query.priceText = "10.00";
    EXPECT_EQ(orders.FindMatchingOrder(query), low) << lower_first;
    EXPECT_NE(high, nullptr);
  }
}

// Each order's price type is kept between matches: a replace that changes
// its price text changes what matches.
TEST_F(DotOrderCollectionTest, MatchingReadsAnOrdersPriceTextAgainOnceItChanged) {
  DotOrderCollectionImpl orders(m_host);
  DotOrder *first = nullptr;
  DotOrder *second = nullptr;
  for (DotOrder **made : {&first, &second}) {
    *made = orders.AddNewOrder("ABC", 12, 240115, "DAY", nullptr);
    (*made)->SetSymbol("IBM");
    (*made)->SetSide("BUY");
    (*made)->SetQuantity(100);
  }
  first->SetPriceText("9.80");
  second->SetPriceText("10.40");
  OrderMatchQuery query;
  query.branch = "ABC";
  query.sequence = 12;
  query.date = 240115;
  query.priceText = "10.00";
  EXPECT_EQ(orders.FindMatchingOrder(query), first);
  // From 10.00 the first order is now 2.00 away and the second still 0.40, so the answer changes.
  // A price type kept from 9.80 would go on picking the first.
  first->SetPriceText("12.00");
  EXPECT_EQ(orders.FindMatchingOrder(query), second);
  first->SetPriceText("MKT");
  query.priceText = "MKT";
  EXPECT_EQ(orders.FindMatchingOrder(query), first);
  // With its text gone the first order no longer matches MKT, and the second has a price and is no
  // market order, so nothing is found.
  first->SetPriceText("");
  EXPECT_EQ(orders.FindMatchingOrder(query), nullptr);
}

TEST_F(DotOrderCollectionTest, MatchingReadsTheMessagesPriceTextEachTime) {
  DotOrderCollectionImpl orders(m_host);
  DotOrder *low = nullptr;
  DotOrder *high = nullptr;
  DotOrder *market = nullptr;
  for (DotOrder **made : {&low, &high, &market}) {
    *made = orders.AddNewOrder("ABC", 12, 240115, "DAY", nullptr);
    (*made)->SetSymbol("IBM");
    (*made)->SetSide("BUY");
    (*made)->SetQuantity(100);
  }
  low->SetPriceText("9.80");
  high->SetPriceText("10.40");
  market->SetPriceText("MKT");
  OrderMatchQuery query;
  query.branch = "ABC";
  query.sequence = 12;
  query.date = 240115;
  // One buffer written over, as a reader that keeps its text in place does.
  char text[16];
  const struct {
    const char *price;
    // The nearest order is expected: 9.75 lies 0.05 from 9.80, and 10.45 lies 0.05 from 10.40. The
    // price 10.45 is asked twice running to cover an unchanged text, and 20 is out of reach of
    // both.
    DotOrder *expected;
  } cases[] = {{"9.75", low}, {"10.45", high}, {"10.45", high}, {"MKT", market}, {"9.80", low}, {"20", nullptr}};
  for (const auto &c : cases) {
    std::snprintf(text, sizeof text, "%s", c.price);
    query.priceText = text;
    EXPECT_EQ(orders.FindMatchingOrder(query), c.expected) << c.price;
  }
}

// A message that gives an order's own price text takes the order's kept
// price type instead of its own parse of the text. Against the matching that
// parses the message's text every time (the same text with a blank after
// it, which parses alike but is no order's text), it picks the same order:
// over candidates whose price texts differ only in their words, ties, stops
// with a price that is no price, empty texts and prices below zero, in
// either order of filing.
TEST_F(DotOrderCollectionTest, MatchingOnAnOrdersOwnPriceTextPicksAsAParseOfTheText) {
  // Each set puts texts together that are easily confused: same number with other words, plain
  // ties, one number written three ways, stops without a usable price. In the last set the long
  // text has more digits than a double can hold; as a double it equals 25.125.
  const std::vector<std::vector<const char *>> candidateSets = {
      {"10.00", "10.00 CLO", "10.00 WOW", "10.00 OB", "MKT", "MKT CLO", "MKT WOW"},
      {"10.00", "10.00"},
      {"10.00", "10", "10.0 LMT"},
      {"9.80", "10.40", "10.00 STP 10.50", "STP 10.50"},
      {"STP X", "10.00 STP X", "X", "10.00"},
      {"", "MKT", "0"},
      {"-0.05", "0.05", "-0.05 SPREAD", "SPREAD", "BAS", "CAB", "CLO", "EXCZ"},
      {"25.125", "25.1250000000000000000000000000001", "25.13"},
  };
  // Every query is put to every set, also to sets where no order has that text. That makes 29
  // queries against 8 sets in two filing orders, 464 comparisons.
  const char *const queries[] = {"10.00",
                                 "10.00 CLO",
                                 "10.00 WOW",
                                 "10.00 OB",
                                 "MKT",
                                 "MKT CLO",
                                 "MKT WOW",
                                 "10",
                                 "10.0 LMT",
                                 "9.80",
                                 "10.40",
                                 "10.00 STP 10.50",
                                 "STP 10.50",
                                 "STP X",
                                 "10.00 STP X",
                                 "X",
                                 "",
                                 "0",
                                 "-0.05",
                                 "0.05",
                                 "-0.05 SPREAD",
                                 "SPREAD",
                                 "BAS",
                                 "CAB",
                                 "CLO",
                                 "EXCZ",
                                 "25.125",
                                 "25.13",
                                 "25.1250000000000000000000000000001"};
  for (const std::vector<const char *> &candidates : candidateSets) {
    for (bool reversed : {false, true}) {
      DotOrderCollectionImpl orders(m_host);
      std::vector<DotOrder *> made;
      for (size_t i = 0; i < candidates.size(); ++i) {
        DotOrder *order = orders.AddNewOrder("ABC", 12, 240115, "DAY", nullptr);
        order->SetSymbol("IBM");
        order->SetSide("BUY");
        order->SetQuantity(100);
        // Reversed filing takes the candidates from the back: with three of them, the indexes run
        // 2, 1, 0. Ties depend on the order of filing, so both directions are needed.
        order->SetPriceText(candidates[reversed ? candidates.size() - 1 - i : i]);
        made.push_back(order);
      }
      for (const char *price : queries) {
        const std::string parsedEachTime = std::string(price) + " ";
        dov::OrderPriceType own;
        dov::OrderPriceType blank;
        dov::ParseOrderTypeWords(own, price);
        dov::ParseOrderTypeWords(blank, parsedEachTime.c_str());
        // The comparison rests on this: if the trailing blank changed the parse, the two queries
        // would ask different things and a difference in the result would mean nothing.
        ASSERT_EQ(own, blank) << "'" << price << "' with a blank parses alike";
        OrderMatchQuery query;
        query.branch = "ABC";
        query.sequence = 12;
        query.date = 240115;
        query.priceText = parsedEachTime.c_str();
        DotOrder *expected = orders.FindMatchingOrder(query);
        // Only the price text changes between the two asks. The result of the first is the
        // yardstick, and null counts as a result too: where one finds nothing, the other must find
        // nothing.
        query.priceText = price;
        EXPECT_EQ(orders.FindMatchingOrder(query), expected)
            << "'" << price << "' among " << candidates.front() << "... reversed " << reversed;
      }
    }
  }
}

// What the kept price type decides, told plainly: a tie goes to the order
// filed last, order-type words tell orders apart, and an order that lost its
// price text no longer matches a message that gives one.
TEST_F(DotOrderCollectionTest, MatchingOnAnOrdersOwnPriceText) {
  DotOrderCollectionImpl orders(m_host);
  auto add = [&](const char *price) {
    DotOrder *order = orders.AddNewOrder("ABC", 12, 240115, "DAY", nullptr);
    order->SetSymbol("IBM");
    order->SetSide("BUY");
    order->SetQuantity(100);
    order->SetPriceText(price);
    return order;
  };
  DotOrder *first = add("10.00");
  // Same text as the first, so the two tie on every query that either can meet.
  DotOrder *second = add("10.00");
  DotOrder *close = add("10.00 CLO");
  DotOrder *market = add("MKT");
  OrderMatchQuery query;
  query.branch = "ABC";
  query.sequence = 12;
  query.date = 240115;
  // 10.02 is no order's own text; it is 0.02 away from both plain orders, and the tie again goes
  // to the later one. MKT CLO finds nothing, since neither the plain market order nor the priced
  // closing order has both words.
  const struct {
    const char *price;
    DotOrder *expected;
  } cases[] = {{"10.00", second}, {"10.00 CLO", close}, {"MKT", market}, {"MKT CLO", nullptr}, {"10.02", second}};
  for (const auto &c : cases) {
    query.priceText = c.price;
    EXPECT_EQ(orders.FindMatchingOrder(query), c.expected) << c.price;
  }
  // Taking the price text from the winner of the tie leaves the other 10.00 order as the answer;
  // the order with CLO does not step in.
  second->SetPriceText("");
  query.priceText = "10.00";
  EXPECT_EQ(orders.FindMatchingOrder(query), first);
  EXPECT_NE(first, nullptr);
}

TEST_F(DotOrderCollectionTest, MatchingPassesOverTheNearerPriceOfAnotherOrder) {
  // Two orders under one key; the nearer price belongs to the one whose time
  // in force, instrument or match text differs from what the message says.
  struct Case {
    // One function changes the nearer order after filing, the other puts the matching demand in
    // the query. They capture nothing, which is what lets the lambdas below serve as plain
    // function pointers.
    const char *what;
    void (*tell_apart)(DotOrder &nearer);
    void (*ask)(OrderMatchQuery &query);
  };
  const Case cases[] = {
      {"time in force", [](DotOrder &o) { o.SetTimeInForce("GTC"); },
       [](OrderMatchQuery &q) { q.timeInForce = "DAY"; }},
      {"instrument", [](DotOrder &o) { o.SetInstrumentLetter('C'); },
       [](OrderMatchQuery &q) { q.instrumentLetter = 'S'; }},
      {"match text", [](DotOrder &o) { o.SetMatchText("AL2"); }, [](OrderMatchQuery &q) { q.matchText = "AL1"; }},
  };
  for (const Case &c : cases) {
    for (bool nearer_first : {false, true}) {
      DotOrderCollectionImpl orders(m_host);
      DotOrder *nearer = nullptr;
      DotOrder *farther = nullptr;
      for (int i = 0; i < 2; ++i) {
        bool make_nearer = (i == 0) == nearer_first;
        DotOrder *order = orders.AddNewOrder("ABC", 12, 240115, "DAY", nullptr);
        order->SetSymbol("IBM");
        order->SetSide("BUY");
        order->SetQuantity(100);
        // Both orders start with the same instrument, match text and time in force, all meeting
        // what the cases ask for, so that the change made to the nearer one is the only thing
        // besides price that sets them apart.
        order->SetInstrumentLetter('S');
        order->SetMatchText("AL1");
        order->SetPriceText(make_nearer ? "10.10" : "10.40");
        (make_nearer ? nearer : farther) = order;
      }
      c.tell_apart(*nearer);
      OrderMatchQuery query;
      query.branch = "ABC";
      query.sequence = 12;
      query.date = 240115;
      query.priceText = "10.00";
      c.ask(query);
      // At 10.00 the nearer order is 0.10 away and the farther 0.40. Picking the best price first
      // and testing the other fields afterwards would settle on the nearer order and then lose it;
      // it has to drop out before it can win.
      EXPECT_EQ(orders.FindMatchingOrder(query), farther) << c.what << " nearer first " << nearer_first;
    }
  }
}

TEST_F(DotOrderCollectionTest, MatchingFilters) {
  // The only order here, so each case needs to say no more than whether it is found. It has no
  // match text until the loop over the cases is done.
  DotOrder *order = Add("ABC", 12, "IBM", "25 STP 26");
  order->SetRoute("ARCA");
  order->SetInstrumentLetter('S');
  struct Case {
    const char *what;
    OrderMatchQuery query;
    bool found;
  };
  // Returns a fresh query by value, so each case starts from the bare key and adds its filter
  // without disturbing the others.
  auto base = [] {
    OrderMatchQuery q;
    q.branch = "ABC";
    q.sequence = 12;
    q.date = 240115;
    return q;
  };
  std::vector<Case> cases;
  cases.push_back({"key alone", base(), true});
  cases.push_back({"other sequence",
                   [&] {
                     auto q = base();
                     q.sequence = 13;
                     return q;
                   }(),
                   false});
  cases.push_back({"symbol",
                   [&] {
                     auto q = base();
                     q.symbol = "IBM";
                     return q;
                   }(),
                   true});
  cases.push_back({"other symbol",
                   [&] {
                     auto q = base();
                     // A beginning of IBM is not enough: matching compares the whole symbol,
                     // unlike CountOrdersByKey, which looks at its first letter.
                     q.symbol = "IB";
                     return q;
                   }(),
                   false});
  cases.push_back({"side letter",
                   [&] {
                     auto q = base();
                     // BOT and BUY agree in their first letter, and that is enough for the side.
                     q.side = "BOT";
                     return q;
                   }(),
                   true});
  cases.push_back({"other side",
                   [&] {
                     auto q = base();
                     q.side = "SL";
                     return q;
                   }(),
                   false});
  cases.push_back({"quantity",
                   [&] {
                     auto q = base();
                     q.quantity = 200;
                     return q;
                   }(),
                   false});
  cases.push_back({"route",
                   [&] {
                     auto q = base();
                     q.route = "NSDQ";
                     return q;
                   }(),
                   false});
  cases.push_back({"tif",
                   [&] {
                     auto q = base();
                     q.timeInForce = "GTC";
                     return q;
                   }(),
                   false});
  // Empty texts are what a message without the field carries: no filter.
  cases.push_back({"empty symbol",
                   [&] {
                     auto q = base();
                     q.symbol = "";
                     return q;
                   }(),
                   true});
  cases.push_back({"empty tif",
                   [&] {
                     auto q = base();
                     q.timeInForce = "";
                     return q;
                   }(),
                   true});
  cases.push_back({"same tif",
                   [&] {
                     auto q = base();
                     q.timeInForce = "DAY";
                     return q;
                   }(),
                   true});
  cases.push_back({"instrument",
                   [&] {
                     auto q = base();
                     q.instrumentLetter = 'C';
                     return q;
                   }(),
                   false});
  cases.push_back({"stop within 5%",
                   [&] {
                     auto q = base();
                     // The stop is the same and the price before it is 0.50 off 25, which is 2 per
                     // cent.
                     q.priceText = "25.5 STP 26";
                     return q;
                   }(),
                   true});
  cases.push_back({"stop too far",
                   [&] {
                     auto q = base();
                     // Again the same stop, but 30 is 5 away from 25, which is 20 per cent. An
                     // equal stop does not make up for that.
                     q.priceText = "30 STP 26";
                     return q;
                   }(),
                   false});
  cases.push_back({"market type",
                   [&] {
                     auto q = base();
                     q.priceText = "MKT";
                     return q;
                   }(),
                   false});
  // A price within reach does not stand for an order that a later filter
  // tells apart.
  cases.push_back({"price then tif",
                   [&] {
                     auto q = base();
                     q.priceText = "25 STP 26";
                     q.timeInForce = "GTC";
                     return q;
                   }(),
                   false});
  cases.push_back({"price then instrument",
                   [&] {
                     auto q = base();
                     q.priceText = "25 STP 26";
                     q.instrumentLetter = 'C';
                     return q;
                   }(),
                   false});
  cases.push_back({"price then match text",
                   [&] {
                     auto q = base();
                     q.priceText = "25 STP 26";
                     // The price fits exactly; the order has no match text yet, and a text the
                     // message gives must then count as a difference.
                     q.matchText = "AL1";
                     return q;
                   }(),
                   false});
  cases.push_back({"match text",
                   [&] {
                     auto q = base();
                     q.matchText = "AL1";
                     return q;
                   }(),
                   false});
  for (const Case &c : cases)
    EXPECT_EQ(m_orders.FindMatchingOrder(c.query) != nullptr, c.found) << c.what;

  // Set only after the loop, because two of its cases rely on the order having no match text.
  order->SetMatchText("AL1");
  OrderMatchQuery priced = base();
  priced.priceText = "25 STP 26";
  priced.matchText = "AL1";
  EXPECT_EQ(m_orders.FindMatchingOrder(priced), order);
  // The match text alone finds its order too.
  OrderMatchQuery matched = base();
  matched.matchText = "AL1";
  EXPECT_EQ(m_orders.FindMatchingOrder(matched), order);
  // A query without a branch can make no key and finds nothing, although an order is on file.
  OrderMatchQuery no_branch;
  EXPECT_EQ(m_orders.FindMatchingOrder(no_branch), nullptr);
}

// A message's tries ask again under one key: the key made for the last
// match is taken again only for the same date, sequence and whole branch
// text. Every query in turn, through one collection, picks the order it
// picks when its key is made anew (another key asked for before each), and
// the order the case names. All queries read their branch from one buffer,
// so a branch that changes under the same address is among them; orders
// filed between two asks under one key are found.
TEST_F(DotOrderCollectionTest, MatchingTakesTheLastKeyOnlyForTheSameDateBranchAndSequence) {
  const std::string cutBranch(40, 'L');
  // The two long branches agree in their first 39 characters and differ in the last, so only a
  // comparison of the whole text tells them apart.
  const std::string otherCutBranch = std::string(39, 'L') + "M";
  // Files an order and notes it in the list; its place in that list is the number the cases
  // expect.
  auto file = [](DotOrderCollectionImpl &orders, std::vector<DotOrder *> &made, const char *branch, int32_t sequence,
                 int32_t date, const char *symbol, const char *price) {
    DotOrder *order = orders.AddNewOrder(branch, sequence, date, "DAY", nullptr);
    order->SetSymbol(symbol);
    order->SetSide("BUY");
    order->SetQuantity(100);
    order->SetPriceText(price);
    made.push_back(order);
  };
  // Called once for each of the two collections, so that the same index means the same order in
  // both although the pointers differ.
  auto fill = [&](DotOrderCollectionImpl &orders) {
    std::vector<DotOrder *> made;
    auto add = [&](const char *branch, int32_t sequence, int32_t date, const char *symbol, const char *price) {
      file(orders, made, branch, sequence, date, symbol, price);
    };
    add("ABC", 12, 240115, "IBM", "25");         // 0, a tie with 1
    add("ABC", 12, 240115, "IBM", "25");         // 1
    add("ABC", 13, 240115, "IBM", "25.10");      // 2, a replacement under a new key
    add("AB", 12, 240115, "IBM", "25");          // 3, a branch ABC begins with
    add("ABCD", 12, 240115, "IBM", "25");        // 4, one that goes on past ABC
    add("A-B", 1, 240115, "GE", "10");           // 5, a dash in the branch
    add("A", 1, 240115, "GE", "10");             // 6
    add("LST", 7, 240115, "IBM", "25");          // 7, list legs under one key
    add("LST", 7, 240115, "MSFT", "30");         // 8
    add("LST", 7, 240115, "KO", "40");           // 9
    add("ABC", 12, 240116, "IBM", "25");         // 10, the next day
    add(cutBranch.c_str(), 5, 240115, "F", "5"); // 11, its branch cut to the record's width
    add("ABC", 0, 240115, "T", "20");            // 12, no sequence
    return made;
  };
  // A null symbol or price leaves that filter out, as a message's later tries do.
  struct Case {
    std::string branch;
    int32_t sequence;
    int32_t date;
    const char *symbol;
    const char *price;
    int expected;        // index of the order filed; -1 for none
    bool fileIt = false; // an order of the case's key, symbol and price is filed first
  };
  // The sequence of the cases matters, since each is asked with the key of the one before it still
  // remembered. ABC, AB, ABC, ABCD in turn would expose a check that compares only the shorter
  // length. The orders filed along the way follow the 13 already there, so they become 13 and 14;
  // the first of them answers a key that was asked for and missed just before.
  const Case cases[] = {
      {"ABC", 12, 240115, "IBM", "25", 1},            // a tie: the last filed
      {"ABC", 12, 240115, "IBM", nullptr, 1},         // tries with fewer filters
      {"ABC", 12, 240115, nullptr, nullptr, 1},       //
      {"ABC", 13, 240115, "IBM", "25.10", 2},         // the replacement's own key
      {"ABC", 12, 240115, "IBM", "25", 1},            // back to the original's
      {"ABC", 13, 240115, "IBM", nullptr, 2},         //
      {"AB", 12, 240115, "IBM", "25", 3},             // a shorter branch
      {"ABC", 12, 240115, "IBM", "25", 1},            // a longer one
      {"ABCD", 12, 240115, "IBM", "25", 4},           // a longer one again
      {"ABC", 12, 240115, "IBM", "25", 1},            //
      {"A-B", 1, 240115, "GE", "10", 5},              // a dash in the branch
      {"A", 1, 240115, "GE", "10", 6},                // the branch before it
      {"A-B", 1, 240115, "GE", nullptr, 5},           //
      {"ZZZ", 99, 240115, "IBM", "25", -1},           // an unknown order
      {"ZZZ", 99, 240115, nullptr, nullptr, -1},      // and its tries
      {"ZZZ", 99, 240115, "IBM", "25", 13, true},     // filed since it was asked for
      {"ZZZ", 99, 240115, nullptr, nullptr, 13},      //
      {"ABC", 12, 240115, "IBM", "25", 1},            //
      {"LST", 7, 240115, "IBM", "25", 7},             // list legs by symbol
      {"LST", 7, 240115, "MSFT", "30", 8},            //
      {"LST", 7, 240115, "KO", nullptr, 9},           //
      {"LST", 7, 240115, "XOM", nullptr, -1},         // no such leg
      {"LST", 7, 240115, nullptr, nullptr, 9},        // any leg: the last filed
      {"ABC", 12, 240116, "IBM", "25", 10},           // the next day
      {"ABC", 12, 20240116, "IBM", "25", 10},         // the same day in full
      {"ABC", 12, 20240115, "IBM", "25", 1},          //
      {"ABC", 12, 240115, "IBM", "25", 1},            // the same key, another date number
      {cutBranch, 5, 240115, "F", "5", -1},           // branches cut at the key's limit make one
      {otherCutBranch, 5, 240115, "F", "5", -1},      // key, which no record's branch fills
      {cutBranch, 5, 240115, nullptr, nullptr, -1},   //
      {std::string(7, 'L'), 5, 240115, "F", "5", 11}, // the record's cut branch
      {cutBranch, 5, 240115, nullptr, nullptr, -1},   //
      {"ABC", 0, 240115, "T", nullptr, 12},           // no sequence
      {"ABC", -3, 240115, "T", nullptr, 12},          // a negative one: the same key
      {"ABC", 12, 240115, "T", nullptr, -1},          //
      {"", 12, 240115, nullptr, nullptr, -1},         // an empty branch
      {"ABC", 12, 240115, nullptr, nullptr, 1},       //
      {"ABC", 12, 240115, "IBM", "25", 14, true},     // a third filed under a found key
      {"ABC", 12, 240115, nullptr, nullptr, 14},      //
  };
  // This collection is asked the cases back to back and may take its last key again; the other is
  // made to forget its key before every case.
  DotOrderCollectionImpl warm(m_host);
  DotOrderCollectionImpl fresh(m_host);
  std::vector<DotOrder *> warmOrders = fill(warm);
  std::vector<DotOrder *> freshOrders = fill(fresh);
  auto indexOf = [](const std::vector<DotOrder *> &made, DotOrder *order) {
    for (size_t i = 0; i < made.size(); ++i) {
      if (made[i] == order)
        return static_cast<int>(i);
    }
    // An order that is not in the list gives -2, so a stray result cannot pass for the -1 that
    // means none was found.
    return order ? -2 : -1;
  };
  char branch[64] = {};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    // Strictly less leaves room for the terminating zero. The longest branch has 40 characters, so
    // the buffer never cuts one and changes the case unnoticed.
    ASSERT_LT(c.branch.size(), sizeof branch);
    std::snprintf(branch, sizeof branch, "%s", c.branch.c_str());
    // Filed in both collections before either is asked, so they go on holding the same orders at
    // the same indexes.
    if (c.fileIt) {
      file(warm, warmOrders, branch, c.sequence, c.date, c.symbol, c.price);
      file(fresh, freshOrders, branch, c.sequence, c.date, c.symbol, c.price);
    }
    OrderMatchQuery query;
    query.branch = branch;
    query.sequence = c.sequence;
    query.date = c.date;
    query.symbol = c.symbol;
    query.priceText = c.price;
    const int fromWarm = indexOf(warmOrders, warm.FindMatchingOrder(query));
    OrderMatchQuery other;
    // No order is filed under this branch, so the ask finds nothing and only serves to put another
    // key in the place of the last one. It has to come right before the real query.
    other.branch = "COLD";
    other.sequence = 1;
    other.date = 240115;
    EXPECT_EQ(fresh.FindMatchingOrder(other), nullptr);
    const int fromFresh = indexOf(freshOrders, fresh.FindMatchingOrder(query));
    EXPECT_EQ(fromWarm, fromFresh) << "case " << i << " " << c.branch << "-" << c.sequence;
    // Agreement of the two collections would not show a mistake they share, so the result is also
    // held against the order the case names.
    EXPECT_EQ(fromWarm, c.expected) << "case " << i << " " << c.branch << "-" << c.sequence;
  }
}

// A report of 100 IBM bought. It is given no date, and still has to lead to good-till orders filed
// under 240115.
dov::ZovevReport GtcReport(double price) {
  dov::ZovevReport report;
  report.branch = "ABC";
  report.sequence = 12;
  report.side = "BOT";
  report.symbol = "IBM";
  report.lastShares = 100;
  report.lastPrice = price;
  return report;
}

TEST_F(DotOrderCollectionTest, AGoodTillReportFindsItsOrder) {
  DotOrder *limited = Add("ABC", 12, "IBM", "19.50", "GTC");
  dov::ZovevReport report = GtcReport(20);
  // The order buys at 19.50 at most, so a purchase at 20 cannot be its own.
  EXPECT_EQ(m_orders.FindGtcOrderForReport(report, 0), nullptr);

  DotOrder *stop = Add("ABC", 12, "IBM", "19 STP", "GTC");
  // For a stop the comparison runs the other way: a buy stop at 19 may well be executed at 20.
  EXPECT_EQ(m_orders.FindGtcOrderForReport(report, 0), stop);
  DotOrder *better = Add("ABC", 12, "IBM", "20.10", "GTC");
  // A limit of 20.10 allows 20, and this order is preferred to the stop, which would still fit.
  EXPECT_EQ(m_orders.FindGtcOrderForReport(report, 0), better);

  // Nothing left: only the any-state mode takes it, and never for a bust.
  better->SetExecutedQuantity(100);
  stop->SetCancelledQuantity(100);
  EXPECT_EQ(m_orders.FindGtcOrderForReport(report, 0), nullptr);
  EXPECT_EQ(m_orders.FindGtcOrderForReport(report, 1), better);
  report.text10039 = "BUSTED";
  EXPECT_EQ(m_orders.FindGtcOrderForReport(report, 1), nullptr);
  EXPECT_NE(limited, nullptr);

  // Day orders are not in the good-till index.
  DotOrderCollectionImpl day(m_host);
  day.AddNewOrder("ABC", 12, 240115, "DAY", nullptr)->SetSymbol("IBM");
  // Even the mode that accepts orders in any state finds nothing, because the search covers
  // good-till entries only.
  EXPECT_EQ(day.FindGtcOrderForReport(GtcReport(20), 1), nullptr);
}

TEST_F(DotOrderCollectionTest, EachDeskHasItsOwnFreshCollections) {
  auto desk = std::make_unique<OrderDesk>(m_host);
  // This reference points into the first desk and must not be used once that desk is replaced, so
  // the checks after it ask the new desk for its collection.
  DotOrderCollectionImpl &main = desk->MainOrders();
  EXPECT_NE(&main, &desk->DeskBookOrders());
  main.AddNewOrder("ABC", 1, 240115, nullptr, nullptr);
  EXPECT_EQ(desk->MainOrders().GetOrderCount(), 1);
  // The new desk is built before the old one is destroyed, so for a moment both exist; a
  // collection shared between desks would still show the order just added.
  desk = std::make_unique<OrderDesk>(m_host);
  EXPECT_EQ(desk->MainOrders().GetOrderCount(), 0);
  EXPECT_EQ(desk->MainOrders().GetTradeDate(), 260105);
}

// Caught in every build: the trace names the broken rule and the call goes on.
TEST_F(DotOrderCollectionTest, UseFromAnotherThreadIsCaught) {
  // Has to stand before the thread starts, so that the line it causes is caught.
  dov::ScopedTraceLines trace;
  std::thread other([this] { m_orders.FindOrderByKey("Y1F-ABC-1"); });
  // Joining first makes sure that the other thread's call is over before the trace is read.
  other.join();
  EXPECT_TRUE(trace.Has("user-interface thread")) << testing::PrintToString(trace.Lines());
}

} // namespace

} // namespace qel

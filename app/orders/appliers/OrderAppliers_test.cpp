/*
 * Drives the order appliers with messages such as the router sends and checks what they leave in
 * the orders, positions, customer lists, notices and boxes. A test builds an order-dialect element
 * or a plain text, gives it a header dated from a fake clock, and hands both to the appliers,
 * which write into a real order collection and report to recording hooks and ports. Message order
 * matters: an acknowledgement, fill or out acts on the order that an earlier message with the same
 * id made. Other tests apply one sequence in two ways, or set a fast routine beside a plain one,
 * and demand equal results.
 */
#include "app/orders/appliers/OrderAppliers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/appliers/testing/FakeApplierPorts.h"
#include "app/orders/appliers/testing/FixedStationFacts.h"
#include "app/orders/appliers/testing/RecordingApplierHooks.h"
#include "app/orders/appliers/testing/RecordingGroupHooks.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

using Fields = std::initializer_list<std::pair<int, std::string>>;

// The state shared by the tests that apply messages. Its recorders pile up what they are told
// until a test clears them, so a test that loops over cases either clears them at the top of the
// round, compares sizes before and after, or uses a new sequence number for its orders.
class OrderAppliersTest : public ::testing::Test {
protected:
  // Sets the fake clock to 15:00 UTC on 14 December 2026, which is 10:00 in New York in winter
  // time. A header up to ten hours old therefore still falls on the 14th, the day that Id writes
  // into order ids and that the look-ups by date key name as 261214. Moving the hour close to
  // midnight would break those look-ups.
  OrderAppliersTest() {
    plat::SystemTime now{};
    now.wYear = 2026;
    now.wMonth = 12;
    now.wDay = 14;
    now.wHour = 15;
    clock.SetUtc(now);
    appliers.SetPorts(&ports);
    // This is the account that Fix writes into tag 115 by default, so an order built without an
    // account of its own belongs to an account the hooks know.
    hooks.knownAccounts.insert("ACC1");
    // The hooks look at the appliers' own ignore list through this pointer, not at a copy, so a
    // list changed by a later message is seen at once. Both objects are members of the fixture,
    // which keeps the pointer valid for the whole test.
    hooks.ignores = &appliers.MessagesToIgnore();
  }

  // A header sent minutesAgo minutes before the station's New York time.
  dov::RouterMessageHeader Header(int minutesAgo = 0) {
    plat::SystemTime ny{};
    // File times count units of 100 nanoseconds, so a minute is 600,000,000 of them. With
    // minutesAgo at 30 the header reads 09:30:00 against the station's 10:00:00. The 64-bit
    // operand is needed: four minutes already come to 2,400,000,000 units, more than a 32-bit int
    // holds.
    plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime() - int64_t{minutesAgo} * 600'000'000, ny);
    dov::RouterMessageHeader h;
    h.queue_name = "ORDERS";
    // Counting up before use numbers the first message 1 and gives no two headers of a test the
    // same number. Queue name and number together tell one message from another, which the test of
    // the router notices relies on.
    h.number = ++number;
    // The header carries a two-digit year, 26 for 2026.
    h.year = ny.wYear % 100;
    h.month = ny.wMonth;
    h.day = ny.wDay;
    h.hour = ny.wHour;
    h.minute = ny.wMinute;
    h.second = ny.wSecond;
    h.type = 'X';
    return h;
  }

  // Builds the id that tag 11 carries: the letters of the fixture's day, the branch and the
  // sequence. The day and branch are constant, so the sequence alone tells orders apart, and an
  // order made with Id(7) is found again by the date key 261214, branch AB and sequence 7.
  static std::string Id(int sequence) {
    return dov::EncodeDateLetters(2026, 12, 14) + "-AB-" + std::to_string(sequence);
  }

  // An order-dialect element of an order of 200 IBM at 20 (sequence 1)
  // with the fields given added or replaced.
  static std::string Fix(Fields fields) { return Fix(std::vector<std::pair<int, std::string>>(fields)); }
  // Starts from ten default fields and lays the given ones over them. A tag already present has
  // its value replaced in place, a new tag goes to the end, and a tag given twice keeps its last
  // value. For example {{35, "D"}, {44, ""}} yields the default order without a price, with 35
  // written after tag 60. Values are written as they are, without escaping, so a quote in one
  // would end its attribute early.
  static std::string Fix(const std::vector<std::pair<int, std::string>> &fields) {
    std::vector<std::pair<int, std::string>> all = {
        {11, Id(1)}, {54, "1"}, {38, "200"},   {55, "IBM"},  {40, "2"},
        {44, "20"},  {59, "0"}, {115, "ACC1"}, {116, "TR1"}, {60, "20261214-10:00:00"}};
    for (const auto &[tag, value] : fields) {
      bool replaced = false;
      // The search also covers fields added earlier in this same call, which is how the last of
      // two equal tags wins. Fill depends on it to let its extra fields override its own.
      for (auto &field : all) {
        if (field.first == tag) {
          field.second = value;
          replaced = true;
        }
      }
      if (!replaced)
        all.emplace_back(tag, value);
    }
    std::string text = "<DOVFIX";
    for (const auto &[tag, value] : all) {
      // An empty value drops the attribute altogether, so {44, ""} stands for a message that does
      // not carry the tag, not for one that carries it blank.
      if (!value.empty())
        text += " " + std::to_string(tag) + "=\"" + value + "\"";
    }
    return text + "/>";
  }

  // Wraps the fields and a header and applies them as one dialect message. The default age of 30
  // minutes is past the limits that the tests set for recent notices, reports and confirmations,
  // so the pop-ups and actions that depend on a fresh message stay quiet unless a test passes a
  // small age.
  void Apply(Fields fields, int minutesAgo = 30) { appliers.ParseDovFix(Fix(fields), Header(minutesAgo), 0); }

  // Leaves one order under Id(1), 200 shares at 20, first copied and then acknowledged. Tests that
  // read Only() afterwards count on this being the single order in the collection.
  void NewAckedOrder() {
    Apply({{35, "D"}});
    Apply({{35, "8"}, {150, "0"}, {39, "0"}});
  }
  // Sends an execution report for the given shares and price on the default order. The extra
  // fields come last, so they win over the ones set here: {{11, Id(40)}} moves the fill to another
  // order and {{43, "1"}} marks it as a possible duplicate. The status stays 1 even when the
  // shares complete the order, so what is left has to be worked out from the counts.
  void Fill(int shares, const std::string &price, const std::string &execId, Fields more = {}) {
    std::vector<std::pair<int, std::string>> all = {{35, "8"},   {150, "1"},  {39, "1"}, {32, std::to_string(shares)},
                                                    {31, price}, {17, execId}};
    all.insert(all.end(), more.begin(), more.end());
    appliers.ParseDovFix(Fix(all), Header(30), 0);
  }

  // Fetches the order of a test that expects just one. The check does not stop the test, since the
  // fatal form in gtest needs a function that returns void; callers that cannot go on with a null
  // order assert on the result themselves.
  DotOrder *Only() {
    EXPECT_EQ(orders.GetOrderCount(), 1);
    return orders.GetOrderAt(0);
  }

  // Members are built from here downwards and destroyed upwards, so the order of these lines
  // matters. The clock must exist before the scope that takes it, the document before the
  // collection that refers to it, and the collection, hooks and facts before the appliers, which
  // are given all three and are destroyed ahead of them.
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  FakeOrderDocument document;
  RecordingApplierHooks hooks;
  FakeApplierPorts ports; // boxes and sounds, the frame's notices, the feedback window
  DotOrderCollectionImpl orders{document};
  // Station STA1, branch AB and trader TR1 match the branch in Id and the trader in the defaults
  // of Fix. Messages naming other values are how the tests show what belongs to somebody else.
  FixedStationFacts facts{{"STA1", "AB", "TR1"}};
  OrderAppliers appliers{orders, RolesOf(hooks), nullptr, facts, ApplierSettings{}};
  int32_t number = 0;
};

// The copy and both acknowledgements carry the same id, so they must meet in one order. The two
// origin flags show that both sources were merged: one is set by the copy, the other by the
// acknowledgement. The last check covers a side effect, the customer record that comes into being
// with the order's account.
TEST_F(OrderAppliersTest, OrderCopyAndRepeatedAcknowledgementMakeOneConfirmedOrder) {
  NewAckedOrder();
  Apply({{35, "8"}, {150, "0"}, {39, "0"}});
  DotOrder *order = Only();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetBranch(), "AB");
  EXPECT_EQ(order->GetSequence(), 1);
  EXPECT_EQ(order->GetQuantity(), 200);
  EXPECT_EQ(order->GetAccount(), "ACC1");
  EXPECT_TRUE(order->IsFromReport());
  EXPECT_TRUE(order->IsFromOrderMessage());
  EXPECT_NE(appliers.FindKtwCustomer("ACC1"), nullptr);
}

TEST_F(OrderAppliersTest, OrderTakesTheTimeOfItsRouterHeader) {
  // The text and the number are derived separately, which the last row shows. For 123, 7 and 100
  // the text keeps two digits of each part, 23:07:00, while the number is 123 * 10000 + 7 * 100 +
  // 100 = 1230800, with nothing cut off.
  struct Case {
    int hour, minute, second;
    const char *text;
    int32_t number;
  } const cases[] = {
      {9, 30, 5, "09:30:05", 93005},
      {0, 0, 0, "00:00:00", 0},
      {23, 59, 59, "23:59:59", 235959},
      // Each part shows its last two digits.
      {123, 7, 100, "23:07:00", 1230800},
  };
  int sequence = 0;
  for (const Case &c : cases) {
    dov::RouterMessageHeader header = Header();
    header.hour = c.hour;
    header.minute = c.minute;
    header.second = c.second;
    // Advancing the sequence gives each row its own order. With one id, the second row would
    // update the first row's order instead of making a new one.
    appliers.ParseDovFix(Fix({{35, "D"}, {11, Id(++sequence)}}), header, 0);
    DotOrder *order = orders.FindOrderByDateKey(261214, "AB", sequence);
    ASSERT_NE(order, nullptr) << c.text;
    EXPECT_EQ(order->GetTimeText(), c.text) << c.text;
    EXPECT_EQ(order->GetTimeNumber(), c.number) << c.text;
  }
}

// Two of the four fills count: 100 at 10 and 100 at 10.5 give 200 executed, an average of (1000 +
// 1050) / 200 = 10.25 and nothing left of the 200. The repeat is recognised by its execution id
// E1. The one marked with tag 43 has the new id E9, so it is held back by its mark and not by its
// id.
TEST_F(OrderAppliersTest, FillsMoveExecutedAveragePriceAndPositionsOnce) {
  NewAckedOrder();
  Fill(100, "10", "E1");
  Fill(100, "10", "E1");              // the same execution again
  Fill(100, "10", "E9", {{43, "1"}}); // possible duplicate of the first
  Fill(100, "10.5", "E2");
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 200);
  EXPECT_DOUBLE_EQ(order->GetAveragePrice(), 10.25);
  EXPECT_EQ(hooks.PositionShares(), 200);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
  EXPECT_EQ(order->GetFillCount(), 4); // repeats are filed, not counted
}

// The same fill arrives twice for an order nobody has seen. Marked as a possible duplicate it
// makes no order and ends as a notice; unmarked it creates the order and books 100 shares. Reusing
// E1 also shows that the first message leaves nothing behind that would make the second look like
// a repeat.
TEST_F(OrderAppliersTest, UnknownOrderFillMakesRenegadeButPossibleDuplicateOnlyANotice) {
  Fill(100, "10", "E1", {{43, "1"}});
  EXPECT_EQ(orders.GetOrderCount(), 0);
  ASSERT_EQ(ports.notices.size(), 1u);
  EXPECT_NE(ports.notices[0].find("POSS DUPE"), std::string::npos);

  Fill(100, "10", "E1");
  DotOrder *order = Only();
  EXPECT_TRUE(order->IsFromReport());
  EXPECT_EQ(order->GetExecutedQuantity(), 100);
}

// An out cancels the remainder, not the whole order: 200 ordered less 50 executed gives 150
// cancelled, and executed plus cancelled again make up the quantity, so nothing is left open.
TEST_F(OrderAppliersTest, OutCancelsWhatIsLeft) {
  NewAckedOrder();
  Fill(50, "20", "E1");
  Apply({{35, "8"}, {150, "4"}, {39, "4"}, {10043, "1024"}});
  DotOrder *order = Only();
  EXPECT_EQ(order->GetCancelledQuantity(), 150);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
}

// The bust names 150 shares where only 100 were executed. The executed quantity stops at 0 and the
// average price goes back to 0 with it. The position must agree: 100 bought, less 150, plus the 50
// that were never held, comes to 0 and not to a short of 50.
TEST_F(OrderAppliersTest, BustOfMoreThanExecutedLeavesNothingExecuted) {
  NewAckedOrder();
  Fill(100, "20", "E1");
  Apply({{35, "8"}, {150, "H"}, {39, "2"}, {10043, "8192"}, {32, "150"}, {31, "20"}});
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 0);
  EXPECT_DOUBLE_EQ(order->GetAveragePrice(), 0);
  EXPECT_EQ(hooks.PositionShares(), 100 - 150 + 50);
}

// A correction changes the price and leaves the count alone. The order still shows 200 executed,
// and the position's net shares stay at 200, whatever moves were made at the old and the new
// price. The average is compared with a tolerance because 20.10 has no exact binary form.
TEST_F(OrderAppliersTest, TradeCorrectionRepricesTheSharesWithoutCountingThemAgain) {
  NewAckedOrder();
  Fill(200, "20", "E1");
  Apply({{35, "8"}, {150, "G"}, {39, "2"}, {32, "200"}, {31, "20.10"}, {10046, "20.10"}, {10006, "20"}});
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 200);
  EXPECT_NEAR(order->GetAveragePrice(), 20.10, 1e-9);
  EXPECT_EQ(hooks.PositionShares(), 200);
}

// Both messages carry the same symbol and suffix and differ in tag 378 alone, so the reason is
// what decides. With 100 the name stays; with 101 the suffix WI is joined to the symbol after a
// space.
TEST_F(OrderAppliersTest, RestatementRenamesTheSymbolOnlyForReason101) {
  NewAckedOrder();
  Apply({{35, "8"}, {150, "D"}, {39, "0"}, {378, "100"}, {55, "IBM"}, {65, "WI"}});
  EXPECT_EQ(Only()->GetSymbol(), "IBM");
  Apply({{35, "8"}, {150, "D"}, {39, "0"}, {378, "101"}, {55, "IBM"}, {65, "WI"}});
  EXPECT_EQ(Only()->GetSymbol(), "IBM WI");
}

// The attribute's quote is never closed, so no field can be read. The raw text has to appear in
// the notice, because it is the only trace of the message that a trader gets.
TEST_F(OrderAppliersTest, UnreadableDialectMessageIsListedNotLost) {
  appliers.ParseDovFix("<DOVFIX 11=\"broken", Header(), 0);
  ASSERT_EQ(ports.notices.size(), 1u);
  EXPECT_NE(ports.notices[0].find("<DOVFIX 11=\"broken"), std::string::npos);
}

// The reject takes the full 200 shares as cancelled, since nothing was executed. The reason text
// also sets the easyToBorrow mark of the pop-up. The pop-up is recorded although the message is 30
// minutes old, so this hook is told whatever the age is.
TEST_F(OrderAppliersTest, RejectKillsUnacknowledgedOrderAndShowsPopup) {
  Apply({{35, "D"}});
  Apply({{35, "8"}, {150, "8"}, {39, "8"}, {58, "REJ-STOCK NOT EASY TO BORROW"}});
  DotOrder *order = Only();
  EXPECT_TRUE(order->GetFlagC());
  EXPECT_EQ(order->GetCancelledQuantity(), 200);
  ASSERT_EQ(hooks.rejectPopups.size(), 1u);
  EXPECT_TRUE(hooks.rejectPopups[0].easyToBorrow);
}

// A fill or bust count that is signed or past 32 bits is refused with a log
// line and changes neither the order nor the positions.
TEST_F(OrderAppliersTest, SignedOrWideFillAndBustCountsChangeNothing) {
  NewAckedOrder();
  Fill(100, "20", "E1");
  // Each text fails in its own way. 4294967396 is 2^32 + 100 and would pass as 100 if cut to 32
  // bits, 2147483648 is one more than the largest signed value, 99999999999 is far beyond it, and
  // -100 would turn a fill into a bust if its sign were kept.
  for (const char *shares : {"-100", "99999999999", "4294967396", "2147483648"}) {
    // The execution id contains the count, so no fill here can be turned down merely as a repeat
    // of an earlier one. The refusal must come from the count itself.
    Apply({{35, "8"}, {150, "1"}, {39, "1"}, {32, shares}, {31, "20"}, {17, std::string("X") + shares}});
    Apply({{35, "8"}, {150, "H"}, {39, "2"}, {10043, "8192"}, {32, shares}, {31, "20"}});
  }
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 100);
  EXPECT_DOUBLE_EQ(order->GetAveragePrice(), 20);
  EXPECT_EQ(hooks.PositionShares(), 100);
}

// A fill, out or acknowledgement whose price is no price ("12.5.3" is not
// 12.50, "abc" not 0) is refused with a log line: the order keeps its
// executed quantity, average price and price, and the position stands.
TEST_F(OrderAppliersTest, PricesThatAreNoPricesChangeNothing) {
  NewAckedOrder();
  Fill(100, "20", "E1");
  // A lenient number reader would take these as 12.5, 0 and 1000. The four messages below put the
  // text into the last price of a fill, the price of an out, the price of an acknowledgement and
  // the last price of a correction, so each path has to refuse it by itself.
  for (const char *price : {"12.5.3", "abc", "1e3"}) {
    SCOPED_TRACE(price);
    // Collects log lines for this price only, so that the check for a refusal cannot be met by a
    // line left from an earlier round.
    dov::ScopedTraceLines trace;
    Fill(50, price, std::string("X") + price);
    Apply({{35, "8"}, {150, "4"}, {39, "4"}, {44, price}});
    Apply({{35, "8"}, {150, "0"}, {39, "0"}, {44, price}});
    // A correction without a corrected price of its own reprices at its
    // last price: one that is no price books nothing.
    Apply({{35, "8"}, {150, "G"}, {39, "2"}, {32, "100"}, {31, price}});
    EXPECT_TRUE(trace.Has("refused: ")) << "the refusal names the field";
    DotOrder *order = Only();
    EXPECT_EQ(order->GetExecutedQuantity(), 100);
    EXPECT_DOUBLE_EQ(order->GetAveragePrice(), 20);
    EXPECT_EQ(order->GetCancelledQuantity(), 0);
    EXPECT_DOUBLE_EQ(order->GetLimitPrice(), 20);
    EXPECT_EQ(hooks.PositionShares(), 100);
  }
  // A debit spread's price below zero is a price.
  Fill(50, "-0.05", "E2");
  // 100 shares from the start plus these 50 make 150, which shows that the sign alone does not
  // make a price unreadable. None of the refused fills of 50 has been added in the meantime.
  EXPECT_EQ(Only()->GetExecutedQuantity(), 150);
}

// A reject kills its order whatever its quantity says: an unreadable one is
// told in one line and the reject applied without it.
TEST_F(OrderAppliersTest, RejectWithAnUnreadableQuantityIsAppliedAndSaysSo) {
  Apply({{35, "D"}});
  dov::ScopedTraceLines trace;
  Apply({{35, "8"}, {150, "8"}, {39, "8"}, {38, "abc"}, {58, "NO"}});
  DotOrder *order = Only();
  EXPECT_TRUE(order->GetFlagC());
  // The 200 comes from the order itself, made by the earlier copy, because the reject's own
  // quantity could not be read.
  EXPECT_EQ(order->GetCancelledQuantity(), 200);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
  int told = 0;
  for (const std::string &line : trace.Lines()) {
    // The comparison is made before the addition, so a line counts as 1 when it holds the text and
    // as 0 when it does not. The sum must be exactly one, since the message is told once, and no
    // line may speak of a refused order, as the reject did take effect.
    told += line.find("reject applied without its quantity: tag 38") != std::string::npos;
    EXPECT_EQ(line.find("Order refused"), std::string::npos) << line;
  }
  EXPECT_EQ(told, 1);
}

// An order copy or acknowledgement whose order or leaves quantity is signed
// or past 32 bits makes no order and changes none: it is listed, not applied
// as an order of 0 or of a wrapped count.
TEST_F(OrderAppliersTest, SignedOrWideOrderQuantitiesMakeNoOrder) {
  // 4294967496 is 2^32 + 200. Cut to 32 bits it would become 200, the very quantity the other
  // tests use, so a wrapped value would look like a normal order.
  for (const char *quantity : {"-100", "99999999999", "4294967496"}) {
    SCOPED_TRACE(quantity);
    // Starting from an empty list makes the count of three below belong to this quantity: one
    // notice for the copy, one for the acknowledgement and one for the acknowledgement with a bad
    // leaves quantity.
    ports.notices.clear();
    Apply({{35, "D"}, {38, quantity}, {11, Id(7)}});
    Apply({{35, "8"}, {150, "0"}, {39, "0"}, {38, quantity}, {11, Id(7)}});
    // Here tag 38 keeps its default of 200 and only the leaves quantity in tag 151 is bad, which
    // shows that one unreadable count is enough to hold back the whole message.
    Apply({{35, "8"}, {150, "0"}, {39, "0"}, {151, quantity}, {11, Id(7)}});
    EXPECT_EQ(orders.GetOrderCount(), 0);
    EXPECT_EQ(ports.notices.size(), 3u);
  }
  NewAckedOrder();
  // An acknowledged replace with a negative quantity must do two things at once: leave the
  // existing order at 200, and make no order for the new id. Only() covers the second by counting
  // the orders.
  Apply({{35, "8"}, {150, "5"}, {39, "5"}, {41, Id(1)}, {11, Id(2)}, {38, "-300"}});
  EXPECT_EQ(Only()->GetQuantity(), 200);
}

// A peg, discretion or floor past 32 bits (or a negative floor) is not taken
// as 0 or as a wrapped value: the order keeps what it had.
TEST_F(OrderAppliersTest, WidePegDiscretionAndFloorKeepTheOrdersOwn) {
  Apply({{35, "D"}, {211, "5"}, {389, "-3"}, {111, "100"}});
  // 4294967296 is exactly 2^32 and would wrap to 0, a plausible offset, so keeping -3 proves it
  // was refused and not cut down. The earlier -3 also shows that an offset may be negative, while
  // a floor of -100 may not.
  Apply({{35, "8"}, {150, "0"}, {39, "0"}, {211, "99999999999"}, {389, "4294967296"}, {111, "-100"}});
  DotOrder *order = Only();
  EXPECT_EQ(order->GetPegDifference(), 5);
  EXPECT_EQ(order->GetDiscretionOffset(), -3);
  EXPECT_EQ(order->GetMaxFloor(), 100);
  // Good values in the same kind of message do take effect. Without this step the checks above
  // would also pass if acknowledgements never touched these three values.
  Apply({{35, "8"}, {150, "0"}, {39, "0"}, {211, "7"}, {389, "2"}, {111, "300"}});
  EXPECT_EQ(order->GetPegDifference(), 7);
  EXPECT_EQ(order->GetDiscretionOffset(), 2);
  EXPECT_EQ(order->GetMaxFloor(), 300);
}

// What the appliers copy of an order message beyond its record.
struct DialectFacts {
  // Holds copies of the values, not a pointer to the order, so that what two separate orders show
  // can be compared in one step by the defaulted comparison.
  std::string ordType, execInst, listId, cmta, tag5358, capacity, settlement, freeText;
  bool notHeld = false;
  int32_t peg = 0, discretion = 0, floor = 0;
  double markup = 0;
  bool operator==(const DialectFacts &) const = default;
};

// The values are matched to the fields of DialectFacts by position. Several neighbours are plain
// strings, so swapping two of them here or in the struct would still build and would only mislabel
// what is compared; the two lists have to change together.
DialectFacts DialectFactsOf(DotOrder &order) {
  return {order.GetOrdTypeText(), order.GetExecInstText(),  order.GetListId(),           order.GetTag10029(),
          order.GetTag5358(),     order.GetCapacityText(),  order.GetSettlementText(),   order.GetFreeText(),
          order.IsNotHeld(),      order.GetPegDifference(), order.GetDiscretionOffset(), order.GetMaxFloor(),
          order.GetMarkup()};
}

// The order messages' values read by a look-up of each tag, and read from one
// walk over the message: every kind of order message gives the same order.
TEST_F(OrderAppliersTest, OrderMessagesGiveTheSameOrderLookedUpAndWalked) {
  using Message = std::vector<std::pair<int, std::string>>;
  // One value for each tag under test. The cases add this list to different kinds of message, and
  // the expected columns show that not every kind takes every value: an acknowledgement passes on
  // the execution instruction and the capacity but leaves the order's free text empty, and a
  // cancel changes none of the three.
  const Message all = {{18, "1G"},   {211, "5"}, {389, "-3"},   {111, "100"},   {66, "LIST1"}, {10029, "777"},
                       {5358, "X5"}, {528, "A"}, {58, "hello"}, {7502, "1.25"}, {63, "3"}};
  struct Case {
    const char *name;
    std::vector<Message> messages;              // the last one's order is compared
    const char *execInst, *capacity, *freeText; // what the order shows
  };
  // The base is taken by value, so each case gets its own joined list and the shared one stays as
  // it is. Added fields come last and thus win over equal tags when Fix merges them.
  auto with = [](Message base, const Message &more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
  };
  const std::vector<Case> cases = {
      {"a copy with nothing more", {{{35, "D"}}}, "", "", ""},
      {"a copy with every value", {with({{35, "D"}}, all)}, "1G", "Agency", "hello"},
      {"an acknowledgement with every value",
       {{{35, "D"}}, with({{35, "8"}, {150, "0"}, {39, "0"}}, all)},
       "1G",
       "Agency",
       ""},
      {"a firm without a capacity", {{{35, "D"}, {204, "1"}, {40, "1"}, {44, ""}}}, "", "Firm", ""},
      {"a customer without a capacity", {{{35, "D"}, {204, "0"}, {18, "G"}}}, "G", "Customer", ""},
      {"values that do not read",
       {{{35, "D"}, {211, "abc"}, {389, "99999999999"}, {111, "-1"}, {7502, "x"}}},
       "",
       "",
       ""},
      {"a cancel", {{{35, "D"}}, with({{35, "F"}, {41, "ORIG"}}, all)}, "", "", ""},
      {"a pending cancel", {{{35, "D"}}, with({{35, "8"}, {150, "6"}, {39, "6"}}, all)}, "", "", ""},
      {"a stop order", {{{35, "D"}, {40, "3"}, {99, "19.5"}, {44, ""}, {58, "stop"}}}, "", "", "stop"},
  };
  int sequence = 100;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DialectFacts> facts;
    // The first pass reads each tag by look-up and the second reads from one walk. Both apply the
    // same messages, so facts[0] and facts[1] can differ only through the way of reading.
    for (const bool walk : {false, true}) {
      dov::dialect_testing::UseFieldTables(walk);
      // Each pass needs an order of its own. With sequences 101 and 102 for the first case, 103
      // and 104 for the next, the second pass cannot find and update the order of the first, which
      // would hide a value that it failed to read.
      const std::string id = Id(++sequence);
      // The message is copied so that the id can be added without changing the case, which the
      // second pass uses again.
      for (Message message : c.messages) {
        message.emplace_back(11, id);
        appliers.ParseDovFix(Fix(message), Header(30), 0);
      }
      DotOrder *order = orders.FindOrderByDateKey(261214, "AB", sequence);
      ASSERT_NE(order, nullptr);
      facts.push_back(DialectFactsOf(*order));
    }
    // The switch is a free function and not part of the fixture, so it outlives the test. It is
    // left on the walk, whatever the last pass used.
    dov::dialect_testing::UseFieldTables(true);
    EXPECT_EQ(facts[0], facts[1]);
    // Equality of the two passes is not enough, as both could read a tag wrongly in the same way.
    // These checks tie the result to values written out in the case.
    EXPECT_EQ(facts[1].execInst, c.execInst);
    EXPECT_EQ(facts[1].capacity, c.capacity);
    EXPECT_EQ(facts[1].freeText, c.freeText);
  }
}

// The appliers check the records they are handed, whatever reader made them.
TEST_F(OrderAppliersTest, AppliersRefuseNegativeCountsAndAnExecutedQuantityPast32Bits) {
  NewAckedOrder();
  // The order is for 200 shares, yet a fill of 2147483600 is booked in full. That leaves room for
  // just 47 more before the 32-bit limit of 2147483647, which sets up the overflow that the next
  // report would cause.
  Fill(2147483600, "20", "E1");
  DotOrder *order = Only();
  ASSERT_EQ(order->GetExecutedQuantity(), 2147483600);
  TraceHandle trace;
  dov::RouterMessageHeader header = Header(30);
  dov::ZovevReport report;
  report.branch = "AB";
  report.sequence = 1;
  report.date = 261214;
  report.side = "BOT";
  report.symbol = "IBM";
  report.lastPrice = 20;
  report.lastShares = 100; // 2147483700 does not fit
  EXPECT_EQ(appliers.AppendToReports(0, report, trace, &header, "wide fill", {}), nullptr);
  // The record is reused with one field changed, so whatever refuses this call is the sign of the
  // count and nothing else in the report.
  report.lastShares = -100;
  EXPECT_EQ(appliers.AppendToReports(0, report, trace, &header, "negative fill", {}), nullptr);
  dov::ZovevAdmin bust;
  bust.branch = "AB";
  bust.sequence = 1;
  bust.date = 261214;
  bust.side = "BOT";
  bust.symbol = "IBM";
  bust.flags = dov::kAdmBusted;
  bust.priceType.limit = 20;
  // The smallest 32-bit value has no positive counterpart in the same type: negating it would need
  // 2147483648. A bust needs the size of its count, so the record has to be refused before that
  // size is taken.
  bust.quantity = INT32_MIN; // no magnitude to bust
  EXPECT_EQ(appliers.AppendAdmin(bust, "bust without a magnitude", trace, &header, {}), nullptr);
  // The quantity is made valid again before the leaves quantity is spoiled. With both wrong, the
  // call could be refused for the first reason and the second would go untested.
  bust.quantity = 100;
  bust.leaves = -5;
  EXPECT_EQ(appliers.AppendAdmin(bust, "negative leaves", trace, &header, {}), nullptr);
  EXPECT_EQ(order->GetExecutedQuantity(), 2147483600);
  EXPECT_EQ(hooks.PositionShares(), 2147483600);
}

// Text messages as the router intake hands them over.
class TextAppliersTest : public OrderAppliersTest {
protected:
  // Applies a text under the kind the test names, without asking ClassifyRouterText for it, so a
  // wrong classification cannot disturb these tests. The header is made afresh and is 30 minutes
  // old; the numbers and times in the first line of the text are part of the text and do not come
  // from it.
  void Text(char kind, const std::string &text) {
    dov::RouterMessageHeader header = Header(30);
    header.sender_name = "NYSE";
    const RouterMessage message{text, text, header};
    TraceHandle trace;
    appliers.ApplyText(kind, message, trace);
  }
  // Both texts name branch AB, sequence 7 and the date 121426, so they meet in one order, whose
  // key for rejects is 261214-AB-7. The texts in the tests below use the same pair to reach it.
  static constexpr const char *kOrder = "NYSE RTR 12 O 121426 1000\nNYSE\nAB 7\nNY1\n\nBUY\n200 IBM 25.5\nDAY A\n";
  static constexpr const char *kAck = "NYSE RTR 13 S 121426 1000\nORDER ACK\nAB 7\nNY1\n\nBUY\n200 IBM 25.5\nDAY A\n";
};

// Five texts, one order: 200 bought, 100 filled, then an out for the rest, which gives 100
// executed, 100 cancelled and 0 left. The second report repeats the first with a
// possible-duplicate mark and must move neither the order nor the position.
TEST_F(TextAppliersTest, OrderAckReportAndOutMakeOneOrderOut) {
  Text('O', kOrder);
  Text('K', kAck);
  Text('R', "NYSE RTR 15 R 121426 1001\nNYSE\nAB 7\nBOT\n100 IBM 25.5\nDAY\n");
  Text('R', "NYSE RTR 16 R 121426 1001\nNYSE\nAB 7\nPOSS DUPE BOT\n100 IBM 25.5\nDAY\n");
  Text('A', "NYSE RTR 17 A 121426 1002\nAB 7\nBUY 200 IBM 25.5\nUR OUT\nDAY\n");
  DotOrder *order = Only();
  EXPECT_TRUE(order->IsFromReport());
  EXPECT_EQ(order->GetExecutedQuantity(), 100);
  EXPECT_EQ(order->GetCancelledQuantity(), 100);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
  EXPECT_EQ(hooks.PositionShares(), 100);
  // The followers hear of each change with the message record being applied:
  // none for the order and its acknowledgement, the report's for the fill,
  // the admin's for the out.
  std::vector<std::pair<bool, bool>> carried; // admin, report
  for (const auto &records : hooks.updateRecords)
    carried.emplace_back(records.admin != nullptr, records.report != nullptr);
  // There are four entries for five texts, as the marked duplicate changes nothing and so tells
  // nobody. No entry has both records, since a message carries either an admin part or a report.
  EXPECT_EQ(carried,
            (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}, {false, true}, {true, false}}));
}

// The first text lacks the line with side, quantity, symbol and price; the second has a word where
// the share count belongs. Neither may make an order, and the notices keep the order in which the
// texts came.
TEST_F(TextAppliersTest, UnreadableTextsAreListedWithTheirText) {
  Text('A', "NYSE RTR 17 A 121426 1002\nAB 7\nUR OUT\n");
  Text('R', "NYSE RTR 15 R 121426 1001\nNYSE\nAB 7\nBOT\nTEN IBM 25.5\n");
  ASSERT_EQ(ports.notices.size(), 2u);
  EXPECT_NE(ports.notices[0].find("UR OUT"), std::string::npos);
  EXPECT_NE(ports.notices[1].find("TEN IBM"), std::string::npos);
  EXPECT_EQ(orders.GetOrderCount(), 0);
}

TEST_F(TextAppliersTest, SignedOrWideCountsInTextsChangeNothing) {
  Text('O', kOrder);
  Text('K', kAck);
  Text('R', "NYSE RTR 15 R 121426 1001\nNYSE\nAB 7\nBOT\n100 IBM 25.5\nDAY\n");
  // The middle number does not fit even 64 bits, and the last is 2^32 + 100, which would wrap to
  // the same 100 that was really filled. Each is tried as a fill and as a bust, so neither
  // direction may move the executed quantity.
  for (const std::string quantity : {"-100", "99999999999999999999", "4294967396"}) {
    Text('R', "NYSE RTR 15 R 121426 1001\nNYSE\nAB 7\nBOT\n" + quantity + " IBM 25.5\nDAY\n");
    Text('A', "NYSE RTR 17 A 121426 1002\nAB 7\nBUSTED BOT\n" + quantity + " IBM 25.5\n");
  }
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 100);
  EXPECT_EQ(hooks.PositionShares(), 100);
}

// Router notices go to the frame whole: the message's key, its text, what
// the pane shows, the record it concerns and the account, so that the frame
// files the trader's own once.
TEST_F(TextAppliersTest, RouterNoticesCarryTheirMessageRecordAndAccount) {
  Text('O', kOrder);
  Text('K', kAck);
  Text('R', "NYSE RTR 15 R 121426 1001\nNYSE\nAB 7\nBOT\n100 IBM 25.5\nDAY\n");
  Text('A', "NYSE RTR 17 A 121426 1002\nAB 7\nBUSTED BOT\n100 IBM 25.5\nDAY\n");
  Text('J', "AB Good morning from the desk.\n");
  appliers.OnNoticeMessage(Header(30), R"(<QelNotice Cust="ACC9" Notice="Call the desk"/>)");
  Apply({{35, "D"}, {11, Id(2)}});
  Apply({{35, "8"}, {150, "8"}, {39, "8"}, {11, Id(2)}, {58, "REJ-UNKNOWN SYMBOL"}});
  // The size has to be settled first, as the lines below index into the list. The plain notices
  // are printed on failure because they show which message was missing or extra.
  ASSERT_EQ(ports.posted.size(), 4u) << ::testing::PrintToString(ports.notices);
  const FakeApplierPorts::Posted &bust = ports.posted[0];
  EXPECT_EQ(bust.noticeText, "BUSTED");
  EXPECT_TRUE(bust.hasAdmin);
  EXPECT_NE(bust.message.find("BUSTED BOT"), std::string::npos);
  const FakeApplierPorts::Posted &station = ports.posted[1];
  EXPECT_EQ(station.noticeText, "AB Good morning from the desk.\n");
  // A station message names no account, and the field must then be empty. The notice element below
  // carries its own account, and the reject takes the one of its order.
  EXPECT_EQ(station.account, "");
  EXPECT_EQ(ports.posted[2].noticeText, "Call the desk");
  EXPECT_EQ(ports.posted[2].account, "ACC9");
  const FakeApplierPorts::Posted &reject = ports.posted[3];
  // Asking rfind to start at position 0 turns it into a test of the beginning: it gives 0 when the
  // text starts with the words and no position otherwise.
  EXPECT_EQ(reject.noticeText.rfind("Reject of order AB-2:", 0), 0u) << reject.noticeText;
  EXPECT_NE(reject.noticeText.find("REJ-UNKNOWN SYMBOL"), std::string::npos);
  EXPECT_EQ(reject.account, "ACC1");
  // Both messages came through the queue that Header writes, so they share that part of the key
  // and are told apart by their numbers.
  EXPECT_EQ(reject.queue, ports.posted[2].queue);
  EXPECT_NE(reject.number, ports.posted[2].number);
  EXPECT_EQ(appliers.GetNoticeCount(), 4u);
}

TEST_F(TextAppliersTest, RejectBeforeItsOrderLeavesTheOrderBornRejected) {
  // Plays the case of a reject that arrived before its order by filing the key directly. When the
  // order comes, it takes the rejected state with all 200 shares cancelled, and the key is
  // removed, so it works for one order and is not kept.
  appliers.RejectedOrderKeys().insert("261214-AB-7");
  Text('O', kOrder);
  DotOrder *order = Only();
  EXPECT_TRUE(order->GetFlagC());
  EXPECT_EQ(order->GetCancelledQuantity(), 200);
  EXPECT_TRUE(appliers.RejectedOrderKeys().empty());
}

// A change is parked until the order it replaces is out, then sent once. Both rounds expect the
// attempt with 200 shares and an empty list afterwards; they differ only in whether the send
// succeeds, and then in whether a box tells the trader.
TEST_F(OrderAppliersTest, OutReleasesParkedCustomChangeOnceAndTellsAFailedSend) {
  struct Case {
    int sequence;
    bool sendsSucceed;
    const char *box; // the box shown, or none
  };
  for (const Case c : {Case{1, true, nullptr}, Case{2, false, "Custom Change not sent"}}) {
    ports.boxes.clear();
    hooks.customChangeQuantities.clear();
    hooks.sendsSucceed = c.sendsSucceed;
    const std::string id = Id(c.sequence);
    Apply({{35, "D"}, {11, id}});
    Apply({{35, "8"}, {150, "0"}, {39, "0"}, {11, id}});
    DotOrder *order = orders.FindOrderByDateKey(261214, "AB", c.sequence);
    ASSERT_NE(order, nullptr);
    // The change is filed under the order's own key and also holds a pointer to the order, so the
    // order has to exist first. Filing it after the acknowledgement matches the real sequence, in
    // which only the later out may release it.
    appliers.CustomChanges()[order->GetOrderKey()] =
        CustomChangeRecord{order, "ARCA", "", "", "", "20", "DAY", 0, 200, 0};
    Apply({{35, "8"}, {150, "4"}, {39, "4"}, {10043, "1024"}, {11, id}});
    EXPECT_EQ(hooks.customChangeQuantities, std::vector<int32_t>{200});
    // The entry goes even when the send failed. Were it kept, another out for the same order would
    // try to send it a second time.
    EXPECT_TRUE(appliers.CustomChanges().empty());
    if (c.box) {
      ASSERT_EQ(ports.boxes.size(), 1u);
      EXPECT_EQ(ports.boxes[0].text, c.box);
    } else {
      EXPECT_TRUE(ports.boxes.empty());
    }
  }
}

TEST_F(OrderAppliersTest, TooLateToCancelDropsParkedChangeAndIsNoticed) {
  NewAckedOrder();
  DotOrder *order = Only();
  // Stands in for a cancel the station has sent and that is still unanswered. The message below
  // must bring it back to 0, or the order would go on showing 200 shares as being cancelled.
  order->SetPendingCancelQuantity(200);
  appliers.CustomChanges()[order->GetOrderKey()] =
      CustomChangeRecord{order, "ARCA", "", "", "", "20", "DAY", 0, 200, 0};
  // Tag 11 is the id of the cancel itself and tag 41 names the order it was meant for, so the
  // answer has to be applied to Id(1). Id(2) must not be taken for an order; nothing is cancelled,
  // and the parked change is dropped without being sent.
  Apply({{35, "9"}, {434, "1"}, {11, Id(2)}, {41, Id(1)}, {10043, "4096"}, {58, "TOO LATE"}});
  EXPECT_EQ(order->GetPendingCancelQuantity(), 0);
  EXPECT_TRUE(appliers.CustomChanges().empty());
  EXPECT_TRUE(hooks.customChangeQuantities.empty());
  EXPECT_EQ(order->GetCancelledQuantity(), 0);
  ASSERT_FALSE(ports.notices.empty());
  EXPECT_NE(ports.notices.back().find("TOO LATE TO CANCEL"), std::string::npos);
}

// Whoever keeps something for an order's cancel (the blotter's cancel then
// re-send) hears when the router answers that cancel, out or too late, and
// only then.
TEST_F(OrderAppliersTest, CancelAnswersReachTheCancelHookAndFillsDoNot) {
  std::vector<std::string> answered;
  // Takes the hooks already set, changes one of them and puts the whole set back. Setting a new,
  // otherwise empty set would drop whatever the appliers had before.
  OrderGroupHooks groupHooks = appliers.GetOrderGroupHooks();
  groupHooks.cancelAnswered = [&answered](DotOrder &order) { answered.push_back(order.GetOrderKey()); };
  appliers.SetOrderGroupHooks(groupHooks);
  enum class Answer { kOut, kTooLate, kFill };
  const struct {
    const char *what;
    Answer answer;
    bool heard;
  } cases[] = {
      {"out", Answer::kOut, true}, {"too late to cancel", Answer::kTooLate, true}, {"fill", Answer::kFill, false}};
  int sequence = 1;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Steps of ten give 11, 21 and 31. The too-late case uses the next number, 22, as the id of
    // its cancel, and the gap keeps that clear of any order in the other cases.
    sequence += 10;
    answered.clear();
    Apply({{35, "D"}, {11, Id(sequence)}});
    Apply({{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(sequence)}});
    DotOrder *order = orders.FindOrderByDateKey(261214, "AB", sequence);
    ASSERT_NE(order, nullptr);
    order->SetPendingCancelQuantity(200);
    if (c.answer == Answer::kOut)
      Apply({{35, "8"}, {150, "4"}, {39, "4"}, {10043, "1024"}, {11, Id(sequence)}});
    else if (c.answer == Answer::kTooLate)
      Apply({{35, "9"}, {434, "1"}, {11, Id(sequence + 1)}, {41, Id(sequence)}, {10043, "4096"}, {58, "TOO LATE"}});
    else
      Fill(100, "20", "E" + std::to_string(sequence), {{11, Id(sequence)}});
    // Comparing the whole list checks three things at once: that the hook was called, that it was
    // called once, and that it named the right order. For a fill the list must stay empty although
    // a cancel is pending.
    EXPECT_EQ(answered, c.heard ? std::vector<std::string>{order->GetOrderKey()} : std::vector<std::string>{});
  }
}

TEST_F(OrderAppliersTest, WaitingTradeReportIsCompletedSentOnceAndDroppedWhenTheSendFails) {
  struct Case {
    int sequence;
    const char *time;
    bool sendsSucceed;
    bool afterHours;
  };
  // The two rows differ in the time of the fill as well as in the result of the send. At 08:15 the
  // condition in the report grows from 4 to 4 5; at 10:00 it is left alone.
  for (const Case c : {Case{1, "20261214-08:15:00", true, true}, Case{2, "20261214-10:00:00", false, false}}) {
    hooks.sent.clear();
    ports.boxes.clear();
    hooks.sendsSucceed = c.sendsSucceed;
    const std::string link = "LINK" + std::to_string(c.sequence);
    Apply({{35, "D"}, {11, Id(c.sequence)}, {11000, "X-" + link}});
    // The report waits under the link text alone, while the order carries it with X- in front in
    // tag 11000. The fill of the order finds the report by that link.
    appliers.WaitingTradeReports()[link] = "<ActPutOut TrCond=\"4\"/>";
    // Half of the order is enough to complete and send the report. The execution id E1 serves both
    // rounds because they fill different orders.
    Fill(100, "20", "E1", {{60, c.time}, {11, Id(c.sequence)}});
    ASSERT_EQ(hooks.sent.size(), 1u);
    EXPECT_EQ(hooks.sent[0].destination, "ACTPU");
    EXPECT_EQ(hooks.sent[0].text.find("TrCond=\"4 5\"") != std::string::npos, c.afterHours) << hooks.sent[0].text;
    // A report is taken off the list whether or not it could be sent. The second round ends with
    // nothing waiting and a box on the screen, so the trader learns of it and no later fill sends
    // it again.
    EXPECT_TRUE(appliers.WaitingTradeReports().empty());
    EXPECT_EQ(!ports.boxes.empty(), !c.sendsSucceed);
  }
}

TEST_F(OrderAppliersTest, CancelRejectForAReplaceAlsoRejectsTheReplacement) {
  NewAckedOrder();
  // The replace makes a second order at once, before the router has accepted it. That is why a
  // refusal has to reach the new order too: it would otherwise stay among the live ones.
  Apply({{35, "G"}, {11, Id(2)}, {41, Id(1)}, {44, "21"}});
  ASSERT_EQ(orders.GetOrderCount(), 2);
  // In this standard, 2 in tag 434 says that the refused request was a replace. The replacement is
  // marked as rejected and the order it should have replaced stays live.
  Apply({{35, "9"}, {434, "2"}, {11, Id(2)}, {41, Id(1)}, {44, "21"}, {58, "NO"}});
  DotOrder *replacement = orders.FindOrderByDateKey(261214, "AB", 2);
  ASSERT_NE(replacement, nullptr);
  EXPECT_TRUE(replacement->GetFlagC());
  EXPECT_FALSE(orders.FindOrderByDateKey(261214, "AB", 1)->GetFlagC());
}

// A pop-up needs a message that is both recent and addressed here, while the list of notices does
// not depend on age. Ten minutes is too old and one minute is not. The last message is fresh but
// names another trader, so the number of boxes stays at one.
TEST_F(OrderAppliersTest, NoticesPopUpOnlyWhenRecentAndForThisTraderAndStation) {
  const std::string force =
      R"(<QelNotice Tr="TR1" StaID="STA1" Br="AB" Cust="ACC1" Type="FORCE" Notice="Call the desk"/>)";
  appliers.OnNoticeMessage(Header(10), force);
  EXPECT_TRUE(ports.boxes.empty());
  appliers.OnNoticeMessage(Header(1), force);
  ASSERT_EQ(ports.boxes.size(), 1u);
  EXPECT_EQ(ports.boxes[0].text, "Call the desk");
  EXPECT_EQ(ports.notices.size(), 2u); // both are listed
  appliers.OnNoticeMessage(Header(1),
                           R"(<QelNotice Tr="OTHER" StaID="STA1" Br="AB" Cust="ACC1" Type="FORCE" NoticeText="x"/>)");
  EXPECT_EQ(ports.boxes.size(), 1u);
}

TEST_F(OrderAppliersTest, IgnoreListDropsMatchingOrdersAndClearEmptiesIt) {
  // The list keeps entries addressed to branch and trader AB.TR1 and drops those for others, so
  // the second element is not counted although its pattern would match everything.
  appliers.OnIgnoresMessage(R"(<Ignores><I Trader="AB.TR1" Sym="IB*"/><I Trader="ZZ.X" Sym="*"/></Ignores>)");
  ASSERT_EQ(appliers.MessagesToIgnore().size(), 1u);
  Apply({{35, "D"}});
  // A dropped order leaves no trace in the collection. The same element is applied again after the
  // list is cleared and then makes an order, which shows that the ignore list was the cause.
  EXPECT_EQ(orders.GetOrderCount(), 0);
  appliers.OnIgnoresMessage(R"(<Ignores><I Trader="AB.TR1" Clear="Y"/></Ignores>)");
  EXPECT_TRUE(appliers.MessagesToIgnore().empty());
  Apply({{35, "D"}});
  EXPECT_EQ(orders.GetOrderCount(), 1);
  // Patterns are kept trimmed and as sent; a Clear element with patterns
  // starts the new list with them.
  appliers.OnIgnoresMessage(
      R"(<Ignores><I Trader="AB.TR1" Acct=" x1 "/><I Trader="AB.TR1" Clear="Yes" Br="n*"/><I Trader="AB.TR1" Sym=" "/></Ignores>)");
  // Of three elements one entry remains. The first is wiped by the Clear that follows it, the
  // second starts the new list with its own branch pattern, and the third has only a blank
  // pattern, which is empty once trimmed and adds nothing.
  EXPECT_EQ(appliers.MessagesToIgnore().Entries(), (std::vector<IgnoreEntry>{{"n*", "", "", 1}}));
}

TEST_F(OrderAppliersTest, CustomerListsAndLineWordsAreBounded) {
  // The last word of the line decides what happens: a plain account joins the set, ALL turns a
  // flag on, a leading $ files an allocation account without the sign, and a leading ! takes
  // something away. A line for another branch is passed over. The first plain account also becomes
  // the default.
  appliers.OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 ACC1");
  appliers.OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 ALL");
  appliers.OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 $ALLOC1");
  appliers.OnTraderCustomerListMessage("TC_LCL_MSG ZZ TR1 OTHER");
  appliers.OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 !ALL");
  EXPECT_EQ(appliers.CustomerSet(), (std::set<std::string>{"ACC1"}));
  EXPECT_FALSE(appliers.AllCustomers());
  EXPECT_EQ(appliers.AllocationAccounts(), (std::set<std::string>{"ALLOC1"}));
  EXPECT_EQ(appliers.DefaultAccount(), "ACC1");

  NewAckedOrder();
  // An account of 300 letters is far too long to be one, and the order has to keep ACC1. The whole
  // change is refused; cutting the name would have moved the order to an account that does not
  // exist.
  appliers.OnCustomerChangeLine("CC_LCL_MSG AB 1 IBM 261214 " + std::string(300, 'A'), Header());
  EXPECT_EQ(Only()->GetAccount(), "ACC1");
  // After the account come words with a commission and, at the end, whether the trade opens or
  // closes a position. CLOSE is kept as the letter C.
  appliers.OnCustomerChangeLine("CC_LCL_MSG AB 1 IBM 261214 ACC2 x y PERSHARE 0.01 z CLOSE", Header());
  EXPECT_EQ(Only()->GetAccount(), "ACC2");
  EXPECT_EQ(Only()->GetOpenClose(), 'C');
}

// What keeps an answer about an account (a blotter row's) keeps it while the
// version stands: every message that reaches the lists moves it, a message
// for another trader or a cut line does not.
TEST_F(OrderAppliersTest, EveryCustomerListChangeMovesTheListsVersion) {
  const struct {
    const char *line;
    bool moves;
  } cases[] = {
      {"TC_LCL_MSG AB TR1 ACC1", true},   {"TC_LCL_MSG AB TR1 $ALLOC1", true}, {"TC_LCL_MSG AB TR1 ALL", true},
      {"TC_LCL_MSG AB TR1 !ALL", true},   {"TC_LCL_MSG AB TR1 !ACC1", true},   {"TC_LCL_MSG ZZ TR1 OTHER", false},
      {"TC_LCL_MSG AB TR2 OTHER", false}, {"TC_LCL_MSG AB TR1", false},
  };
  for (const auto &c : cases) {
    // Only the fact that the version moved is checked, not by how much. Code that keeps an answer
    // compares for equality, so any new value makes it ask again.
    const uint64_t before = appliers.AccountListsVersion();
    appliers.OnTraderCustomerListMessage(c.line);
    EXPECT_EQ(appliers.AccountListsVersion() != before, c.moves) << c.line;
  }
}

TEST_F(OrderAppliersTest, AccountAttributesResetWhatTheElementDoesNotCarry) {
  appliers.OnLocalCustomersMessage(
      R"(<LCL_Custs><C Acct="ACC1" Firm="XYZ" MM="MA" Rule80a="P" Deliv="D" Options="Y"/></LCL_Custs>)");
  CustomerRecord *record = appliers.FindKtwCustomer("ACC1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->clearingFirm, "XYZ");
  EXPECT_EQ(record->capacity, 'P');
  EXPECT_TRUE(record->options);
  EXPECT_EQ(appliers.MaAccounts().count("ACC1"), 1u);

  // The second element lists the account without Firm and Options. Both fall back to their
  // defaults instead of keeping the values of the first element, so a message is a full statement
  // of the account and not a set of changes.
  appliers.OnLocalCustomersMessage(
      R"(<LCL_Custs><C Acct="ACC1" CashAcct="Y" MM="MN" ReqPos="y" Rule80a="" Deliv=""/></LCL_Custs>)");
  // The pointer fetched before the second message still reads the updated record, so the update is
  // made in place. Code that holds such a pointer across a message depends on this.
  EXPECT_EQ(record->clearingFirm, "DOV");
  // An empty letter is no letter: the record's own, never a NUL in its orders.
  EXPECT_EQ(record->capacity, 'A');
  EXPECT_EQ(record->delivery, 'I');
  EXPECT_FALSE(record->options);
  // ReqPos came as a small y and leaves the flag off, while CashAcct with a capital Y turns its
  // flag on. These flags depend on the case of the letter.
  EXPECT_FALSE(record->reqPos);
  EXPECT_TRUE(record->cashAccount);
  // An account has to leave one set when it joins the other. Being in both would let two
  // contradicting rules apply to it.
  EXPECT_EQ(appliers.MaAccounts().count("ACC1"), 0u);
  EXPECT_EQ(appliers.MnAccounts().count("ACC1"), 1u);
}

TEST_F(OrderAppliersTest, ANewCustomerRecordHasTheHouseDefaults) {
  const CustomerRecord *record = appliers.FindOrAddKtwCustomer("NEW1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->account, "NEW1");
  EXPECT_EQ(record->clearingFirm, "DOV");
  EXPECT_EQ(record->ccCode, "A");
  EXPECT_EQ(record->capacity, 'A');
  EXPECT_EQ(record->delivery, 'I');
  EXPECT_TRUE(record->riskAnalysis); // the attributes-received flag
  // The loop runs over copies of the flags, which is enough to read them. It lists the ones that
  // must be off for a customer about whom no attributes have come yet.
  for (bool flag : {record->reqPos, record->inHouse, record->simBs, record->selfLocate, record->noShorts,
                    record->cashAccount, record->options})
    EXPECT_FALSE(flag);
  EXPECT_TRUE(record->owner.empty());
  EXPECT_TRUE(record->ib.empty());
  // Without a name there is nothing to file the record under, so no record is made and callers
  // must be ready for null.
  EXPECT_EQ(appliers.FindOrAddKtwCustomer(""), nullptr);
}

TEST_F(OrderAppliersTest, EasyToBorrowTotalsEachSourcesLatestQuantity) {
  dov::RouterMessageHeader first = Header(), second = Header();
  first.queue_name = "ETB1";
  second.queue_name = "ETB2";
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM" QTY="500"/>)", first);
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM" QTY="300"/>)", second);
  // Quantities are kept for each source, told apart by the queue in the header, and the total is
  // their sum. 500 and 300 give 800; when the first source then says 100, that replaces its 500
  // and the total is 400, not 900. An element without a quantity leaves the source's last value
  // standing.
  EXPECT_EQ(appliers.EasyToBorrow()["IBM"].total, 800);
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM" QTY="100"/>)", first);
  EXPECT_EQ(appliers.EasyToBorrow()["IBM"].total, 400);
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM"/>)", first);
  EXPECT_EQ(appliers.EasyToBorrow()["IBM"].total, 400);

  // A signed or wider count is refused and the source keeps its last one;
  // the total of large sources is kept whole, never wrapped.
  for (const char *refused : {"-5", "99999999999", "4294967396", "12abc", ""}) {
    appliers.OnEasyToBorrowMessage(std::string(R"(<EASYTOBORROWCTRL SYM="IBM" QTY=")") + refused + "\"/>", first);
    EXPECT_EQ(appliers.EasyToBorrow()["IBM"].total, 400) << refused;
    EXPECT_EQ(appliers.EasyToBorrow()["IBM"].quantities["ETB1"], 100) << refused;
  }
  // Asks with count because the index operator of a map inserts a missing key, and the check
  // itself would then create the entry whose absence is being tested.
  EXPECT_EQ(appliers.EasyToBorrow().count("MSFT"), 0u);
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="MSFT" QTY="-1"/>)", first);
  EXPECT_EQ(appliers.EasyToBorrow().count("MSFT"), 0u) << "a refused count makes no entry";
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM" QTY="2000000000"/>)", first);
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM" QTY="2000000000"/>)", second);
  // Each quantity fits 32 bits but their sum of 4,000,000,000 does not, so the total has to be
  // kept in a wider type than its parts.
  EXPECT_EQ(appliers.EasyToBorrow()["IBM"].total, int64_t{4000000000});
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM" QTY="100"/>)", first);
  appliers.OnEasyToBorrowMessage(R"(<EASYTOBORROWCTRL SYM="IBM" QTY="300"/>)", second);

  // A located short sale of the symbol counts against it once acknowledged.
  Apply({{35, "D"}, {54, "5"}, {11000, "A-LOC1"}});
  Apply({{35, "8"}, {150, "0"}, {39, "0"}, {54, "5"}, {11000, "A-LOC1"}});
  EXPECT_EQ(appliers.EasyToBorrow()["IBM"].QuantitySent(), 200);
}

// Answers the appliers' questions about a parent order from plain fields that a test sets
// beforehand. It counts the orders handed over for cancelling instead of cancelling them, so a
// test can see that the request was made while the orders stay as they are.
class FakeParentFamily : public ParentOrderFamily {
public:
  // Returns the prepared list whatever is asked, and notes the quantity in asked. A test steers
  // the outcome through toCancel; an empty list plays the state in which nothing remains to be
  // cancelled.
  std::vector<DotOrder *> BuildListOfSlavesToCancel(MasterOrder &, int32_t newQuantity, double) override {
    asked.push_back(newQuantity);
    return toCancel;
  }
  void CancelListOfSlaves(MasterOrder &, const std::vector<DotOrder *> &list) override { cancelled += list.size(); }
  int32_t GetPendingCancelQuantity(MasterOrder &) override { return 0; }
  int32_t GetExecutedQuantity(MasterOrder &) override { return executed; }
  int32_t GetOpenQuantity(MasterOrder &) override { return open; }
  std::string GetBaseName(MasterOrder &) override { return "AB"; }
  DotOrder *GetLatestChild(MasterOrder &) override { return latest; }
  bool HasChildren(MasterOrder &) override { return latest != nullptr; }
  bool IsStrategyRunning(MasterOrder &) override { return false; }

  std::vector<DotOrder *> toCancel;
  std::vector<int32_t> asked;
  size_t cancelled = 0;
  int32_t executed = 0;
  // With nothing executed, 300 open shares are the limit that tells a reduction from a raise: a
  // confirmation for 500 lies above it.
  int32_t open = 300;
  DotOrder *latest = nullptr;
};

class ParentRequestsTest : public OrderAppliersTest {
protected:
  // The family is set before any message is applied, and the order has to exist before the master
  // can be linked to it. The parent also serves as the one order to cancel, so a request that goes
  // through adds exactly one to the family's count.
  ParentRequestsTest() {
    appliers.SetParentOrderFamily(&family);
    NewAckedOrder();
    parent = Only();
    parent->SetMasterOrder(&master);
    family.toCancel = {parent};
  }
  // The router's confirmation of a pending cancel (leaves 0), a reduction
  // (leaves n) or a new price of the parent, sentSecondsAgo seconds old.
  void Confirm(bool cancel, int32_t leaves, const std::string &price, int sentSecondsAgo = 0) {
    // Builds the record directly and calls the request method, leaving out the dialect and the
    // text reader. Only the fields this method needs are set, so these tests do not depend on how
    // a message is written.
    dov::ZovevOrder record;
    record.branch = "AB";
    record.sequence = 1;
    if (cancel)
      record.flags |= dov::kOrdCxl;
    else
      record.changeFlags |= dov::kChgCxl;
    record.leaves = leaves;
    record.priceText = price;
    // A text such as MKT gives 0 here, so a market price shows as a limit of 0 beside the text
    // that names it.
    record.priceType.limit = std::atof(price.c_str());
    plat::SystemTime ny{};
    // Ten million units make a second, so 31 seconds back from 10:00:00 is 09:59:29. Only the time
    // of day is put into the header; its date comes from Header and stays the same because the
    // fake clock is hours away from midnight.
    plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime() - int64_t{sentSecondsAgo} * 10'000'000, ny);
    dov::RouterMessageHeader h = Header();
    h.hour = ny.wHour;
    h.minute = ny.wMinute;
    h.second = ny.wSecond;
    appliers.ProcessMasterOrderChangeOrCancelRequest(&h, "text", record, parent);
  }
  MasterOrder master{"AB-1", "IBM", "BUY"};
  FakeParentFamily family;
  DotOrder *parent = nullptr;
};

TEST_F(ParentRequestsTest, LatestChildsStationCancelsAtOnceOthersWaitForTheTimer) {
  family.latest = parent; // sent by this trader and station
  parent->SetExtraItemS("STA1");
  Confirm(true, 0, "20");
  // The latest child came from this station, so the cancel goes out inside the call. The request
  // is still listed afterwards, as it has to be followed until nothing is left to cancel.
  EXPECT_EQ(family.cancelled, 1u);
  ASSERT_EQ(appliers.CancelRequests().size(), 1u);

  appliers.CancelRequests().clear();
  family.cancelled = 0;
  parent->SetExtraItemS("STA9"); // the latest child is another station's: wait 30 to 59 seconds
  Confirm(true, 0, "20");
  EXPECT_EQ(family.cancelled, 0u);
  ASSERT_EQ(appliers.CancelRequests().size(), 1u);
  // 25 seconds is below the shortest wait of 30, so the timer must find the request too early.
  // Another 35 make 60, which is beyond the longest wait of 59, so the result does not depend on
  // which wait was chosen.
  clock.AdvanceMs(25'000);
  appliers.OnMasterOrderRequestTimer();
  EXPECT_EQ(family.cancelled, 0u);
  clock.AdvanceMs(35'000);
  appliers.OnMasterOrderRequestTimer();
  EXPECT_EQ(family.cancelled, 1u);
  // The request ends only when the family has nothing more to cancel. Until then, each timer call
  // keeps it on the list.
  family.toCancel.clear();
  appliers.OnMasterOrderRequestTimer();
  EXPECT_TRUE(appliers.CancelRequests().empty());
}

TEST_F(ParentRequestsTest, RaisesMarketPricesAndStaleConfirmationsCancelNothing) {
  family.latest = parent;
  parent->SetExtraItemS("STA1");
  // Each of the three is turned down for its own reason: 500 is above the 300 open, a market price
  // gives no limit to move the children to, and 31 seconds is too old. None may leave a request
  // behind, since the timer would act on it later.
  Confirm(true, 500, "20"); // a raise above executed plus open
  Confirm(false, 0, "MKT");
  Confirm(true, 0, "20", 31);
  EXPECT_EQ(family.cancelled, 0u);
  EXPECT_TRUE(appliers.CancelRequests().empty());
  EXPECT_TRUE(appliers.ChangeRequests().empty());
  EXPECT_EQ(ports.notices.size(), 3u); // each is noticed
}

// Runs without the fixture, as the classification is a static function that needs only the text
// and the type. The second row holds the words of two kinds and shows which one wins; the last two
// show the type itself coming back when no word changes it.
TEST(ClassifyRouterTextTest, KindsByTextAndType) {
  struct Case {
    const char *text;
    char type;
    char kind;
  };
  const Case cases[] = {
      {"NYSE RTR 1 S 121426 1000\nREJECT-ORDER TIMED OUT", 'S', 'E'},
      {"ORDER ACK ... ADMIN ACK", 'S', 'K'},
      {"OUTQ_LCL_MSG X", 'L', 'u'},
      {"TC_LCL_MSG X", 'L', 't'},
      {"xx CC_LCL_MSG", 'L', 'c'},
      {"xx LCL_MSG_ALOC_CS", 'L', 'a'},
      {"xx ADMIN ACK", 'A', 'A'},
      {"REPORT", 'R', 'R'},
  };
  for (const Case &c : cases)
    EXPECT_EQ(OrderAppliers::ClassifyRouterText(c.text, c.type), c.kind) << c.text;
}

// The classification as it was: a search of the whole text for each word.
char ClassifyByWholeTextSearches(std::string_view text, char type) {
  // This plain version is the measure for the fast one, so it favours being easy to check. The
  // order of its tests is part of the result: the first one that matches decides, and a text with
  // the words of two kinds gets the kind tested earlier.
  auto contains = [&](std::string_view part) { return text.find(part) != std::string_view::npos; };
  char kind = type;
  // Sets only a fallback that is returned at the very end. An S text with both REJECT and ORDER
  // ACK is therefore K and not E, and the reject words mean nothing for any other type.
  if (kind == 'S' && (contains("REJ-") || contains("REJ -") || contains("REJECT")))
    kind = 'E';
  // These three marks count at the beginning of the text only. The same word further inside is no
  // mark of its kind and falls through to the searches below.
  if (text.starts_with("OUTQ_LCL_MSG"))
    return 'u';
  if (text.starts_with("TC_LCL_MSG"))
    return 't';
  if (text.starts_with("PI_LCL_MSG"))
    return 'i';
  if (contains("ORDER ACK") || contains("ORDER SENT"))
    return 'K';
  // The four words tested inside all contain this shorter one, so a single search spares the other
  // four for most texts. A text that has the mark but none of the four goes on to the ADMIN ACK
  // test and may still end as A or as its own type.
  if (contains("LCL_MSG")) {
    if (contains("CC_LCL_MSG"))
      return 'c';
    if (contains("LCL_MSG_ALOC_OL"))
      return 'l';
    if (contains("LCL_MSG_ALOC_CS"))
      return 'a';
    if (contains("LCL_MSG_ALOC_DE"))
      return 'd';
  }
  if (contains("ADMIN ACK"))
    return 'A';
  return kind;
}

// S is the one type whose reject words change the kind. The others are here to show that the same
// text gives another result under them, or that a word overrides them.
constexpr char kRouterTypes[] = {'S', 'O', 'R', 'A', 'X', 'L', 'J'};

// Every kind's word, and its near misses: another case, cut at either end,
// broken inside, the words of two kinds in either order, and a local kind's
// mark not at the text's beginning.
TEST(ClassifyRouterTextTest, TellsTheKindsAsTheWholeTextSearchesDid) {
  const char *words[] = {
      "ORDER ACK", "ORDER SENT", "ADMIN ACK", "REJ-", "REJ -", "REJECT", "CC_LCL_MSG", "LCL_MSG_ALOC_OL",
      "LCL_MSG_ALOC_CS", "LCL_MSG_ALOC_DE", "LCL_MSG", "OUTQ_LCL_MSG", "TC_LCL_MSG", "PI_LCL_MSG",
      // near misses
      "order ack", "Order Ack", "ORDER  ACK", "ORDERACK", "ORDER AC", "RDER ACK", "ORDER SEN", "ORDERS RTR", "ADMIN AC",
      "ADMIN", "DMIN ACK", "REJ", "REJ_", "REJ- ", "rej-", "REJEC", "EJECT", "C_LCL_MSG", "CCLCL_MSG", "CC_LCL_MS",
      "LCL_MSG_ALOC_O", "LCL_MSG_ALOC_C", "LCL_MSG_ALOC_D", "LCL_MSG_ALOC_XX", "LCL_MSG_ALOC", "LCL_MSGALOC_OL",
      "lcl_msg", "CL_MSG", "OUTQ_LCL_MS", "TC_LCL_MS", "PI_LCL_MS", "UTQ_LCL_MSG"};
  // Fillers that put a word at every place of the 16-byte blocks the
  // search reads, and across their seams.
  const std::string fillers[] = {"",
                                 "x",
                                 "NYSE RTR 1 S 121426 1000\n",
                                 std::string(15, ' '),
                                 std::string(16, '='),
                                 std::string(17, 'Q'),
                                 "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\" 55=\"IBM\" 115=\"ACC1\""};
  std::vector<std::string> texts;
  for (const char *word : words)
    for (const std::string &after : fillers) {
      // Filler lengths of 15, 16 and 17 put the word just before, at and just after the edge of a
      // 16-byte block.
      for (const std::string &before : fillers)
        texts.push_back(before + word + after);
      // Shifts from 1 to 32 move the word through every offset of two blocks, so it starts at each
      // place once and crosses the edge in each way that its length allows. The filler is the
      // letter R, with which some of the words begin or continue, to tempt a search that compares
      // only part of a word.
      for (int shift = 1; shift < 33; ++shift)
        texts.push_back(std::string(static_cast<size_t>(shift), 'R') + word + after);
    }
  // Two kinds' words in one text, in either order.
  for (const char *first : words)
    for (const char *second : words) {
      // The pairs include a word with itself and both orders of any two, which tests the priority
      // between kinds. The second form puts the words on lines of their own after a heading, so
      // that a mark which counts only at the beginning is no longer there.
      texts.push_back(std::string(first) + " " + second);
      texts.push_back(std::string("NYSE RTR 1 S 121426 1000\n") + first + "\nAB 12\n" + second + "\n");
    }
  // An empty text must give the type back, and nothing may be read from it.
  texts.push_back("");
  // The loop stops at the first difference. With thousands of combinations, one wrong rule would
  // otherwise print a flood of failures, and the text printed is enough to repeat the case.
  for (const std::string &text : texts)
    for (char type : kRouterTypes)
      ASSERT_EQ(OrderAppliers::ClassifyRouterText(text, type), ClassifyByWholeTextSearches(text, type))
          << "type " << type << " text '" << text << "'";
}

// Texts made of the words' pieces, at random: the two ways agree on each.
TEST(ClassifyRouterTextTest, AgreesWithTheWholeTextSearchesOnMixedPieces) {
  // The pieces can join into whole words, such as ORDER, a space and ACK, or REJ and ECT, and also
  // into broken or overlapping ones that nobody would think of listing by hand.
  const char *pieces[] = {"ORDER", " ",       "ACK",    "SENT", "ADMIN", "REJ", "-",         "ECT",
                          "CC_",   "LCL_MSG", "_ALOC_", "OL",   "CS",    "DE",  "OUTQ_",     "TC_",
                          "PI_",   "A",       "O",      "L",    "R",     "\n",  "55=\"IBM\""};
  // The seed is fixed, so each run builds the same texts and a failure can be repeated. The
  // arithmetic is unsigned, where overflow simply wraps around.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after a few steps. Dropping eight of them keeps
    // the remainders taken below from falling into a short cycle.
    return seed >> 8;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Gives 0 to 11 pieces; with 0 the text is empty, which is a valid case as well.
    const uint32_t count = next() % 12;
    for (uint32_t piece = 0; piece < count; ++piece)
      text += pieces[next() % std::size(pieces)];
    for (char type : kRouterTypes)
      ASSERT_EQ(OrderAppliers::ClassifyRouterText(text, type), ClassifyByWholeTextSearches(text, type))
          << "type " << type << " text '" << text << "'";
  }
}

// The station's clock is measured against the router's once, from the copy
// of an order that came within 4 seconds of the station's last send.
TEST_F(OrderAppliersTest, TheClockSkewIsMeasuredFromTheCopyOfAnOrderJustSent) {
  constexpr int64_t kMinute = 600'000'000;
  plat::FileTime sent = 0;
  // The source reads the local variable each time it is asked, so the test can move the time of
  // the last send simply by assigning to it. Its first value of 0 stands for nothing sent so far,
  // and then no skew may be measured.
  appliers.SetLastSentTimeSource([&] { return sent; });
  Apply({{35, "D"}, {11, Id(1)}}, 2); // nothing sent yet
  EXPECT_EQ(appliers.GetCurrentTimeSkew(), 0);
  // The last send was one second ago, inside the 4 seconds. The copy is stamped two minutes
  // earlier than the station's clock, so the skew is two minutes. The tolerance of 10,000,000
  // units is one second, as a header carries whole seconds.
  sent = dov::GetNewYorkTimeAsFileTime() - 10'000'000;
  Apply({{35, "D"}, {11, Id(2)}}, 2);
  EXPECT_NEAR(static_cast<double>(appliers.GetCurrentTimeSkew()), 2.0 * kMinute, 10'000'000);
  // This copy would qualify by its send time and would give five minutes. The skew still stands at
  // two, which shows that the first measurement is kept.
  sent = dov::GetNewYorkTimeAsFileTime();
  Apply({{35, "D"}, {11, Id(3)}}, 5); // measured already
  EXPECT_NEAR(static_cast<double>(appliers.GetCurrentTimeSkew()), 2.0 * kMinute, 10'000'000);
}

TEST(DescribeTimeSkewTest, Texts) {
  // The skew is in the same units as file times, ten million to the second. 90 seconds split into
  // 1 minute and 30 seconds, parts that are zero are left out, so 7200 seconds are just 2 hours,
  // and a negative value reads as behind. Anything above zero but under a second has a text of its
  // own and is not shown as none.
  constexpr int64_t kSecond = 10'000'000;
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(0), "None");
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(90 * kSecond), "Ahead 1 minutes, 30 seconds");
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(-7200 * kSecond), "Behind 2 hours");
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(kSecond / 2), "Ahead Less than 1 Second");
}

// Writes each call as a short text, with signs for its flag: + or - for a choice added or removed,
// and an exclamation mark for a forced listing. Grants and withdrawals go to lists of their own,
// so the calls show the order among choices, windows, lists and defaults but not where a grant
// fell between them.
class RecordingCustomerLists : public CustomerListHooks {
public:
  void AddCustomerChoice(const std::string &account, bool remove) override {
    calls.push_back((remove ? "-choice " : "+choice ") + account);
  }
  void AddCustomerToLists(const std::string &account, bool forced) override {
    calls.push_back((forced ? "lists! " : "lists ") + account);
  }
  void AddCustomerToWindows(const std::string &account) override { calls.push_back("windows " + account); }
  void OnCustomerListsChanged() override { ++refreshes; }
  void OnAccountGranted(const std::string &account) override { granted.push_back(account); }
  void OnAccountWithdrawn(const std::string &account) override { withdrawn.push_back(account); }
  void OnDefaultAccount(const std::string &account) override { calls.push_back("default " + account); }
  bool IsHouseDeskBranch() override { return houseDesk; }

  std::vector<std::string> calls;
  std::vector<std::string> granted;
  std::vector<std::string> withdrawn;
  int refreshes = 0;
  bool houseDesk = false;
};

TEST_F(OrderAppliersTest, TraderCustomerListTellsChoicesWindowsAndListsOnce) {
  RecordingCustomerLists lists;
  appliers.SetCustomerListHooks(&lists);
  // Small letters in the branch, trader and account are accepted, and the account is kept in
  // capitals. That is why acc1 and ACC1 are one account, and the second line counts as a repeat.
  for (const char *line : {"TC_LCL_MSG AB TR1 acc1", "TC_LCL_MSG AB TR1 ACC1", "TC_LCL_MSG ab tr1 ALL",
                           "TC_LCL_MSG AB TR1 !ALL", "TC_LCL_MSG AB TR1 $ALC", "TC_LCL_MSG AB TR1 !ACC1",
                           "TC_LCL_MSG AB TR1", "TC_LCL_MSG AB TR9 X", "TC_LCL_MSG AB TR1 ACC2"})
    appliers.OnTraderCustomerListMessage(line);
  EXPECT_EQ(lists.calls, (std::vector<std::string>{
                             "+choice ACC1", "windows ACC1", "lists ACC1", "default ACC1", // first listing
                             "lists ACC1",                                                 // repeated: lists only
                             "lists ALL",                                                  // a flag, no choice
                             "lists ALC",                                                  // allocation account
                             "-choice ACC1",                                               // removed
                             "+choice ACC2", "windows ACC2", "lists ACC2",                 // default stays
                         }));
  // Nine lines were sent. The one without an account and the one for trader TR9 do not count,
  // which leaves seven refreshes; the repeated account is among them, though it changes nothing in
  // the set.
  EXPECT_EQ(lists.refreshes, 7);
  // The blotter tests the rows of each account the trader gained, once.
  EXPECT_EQ(lists.granted, (std::vector<std::string>{"ACC1", "ALL", "ALC", "ACC2"}));
  EXPECT_EQ(appliers.CustomerSet(), (std::set<std::string>{"ACC2"}));

  lists.calls.clear();
  // At a house desk an account named in the attributes message is listed with the forced mark,
  // without a trader line before it. The element with an empty account is skipped.
  lists.houseDesk = true;
  appliers.OnLocalCustomersMessage(R"(<LCL_Custs><C Acct="D1"/><C Acct=""/></LCL_Custs>)");
  EXPECT_EQ(lists.calls, std::vector<std::string>{"lists! D1"}) << "house desks list every account named";
}

// A withdrawn account has the blotter test the rows of its orders again, as
// a granted one does: they would otherwise stay shown until their next
// update. The lists' version moves first, so no kept verdict answers.
TEST_F(OrderAppliersTest, AWithdrawnAccountHasTheBlotterTestItsRowsAgain) {
  RecordingCustomerLists lists;
  appliers.SetCustomerListHooks(&lists);
  struct Case {
    const char *line;
    const char *withdrawn; // null: none
    bool versionMoves;
  };
  // Two rows need a second look. !ALC takes an allocation account away without the $ it was added
  // with, and a bare ! names no account, so nothing is withdrawn even though the version moves.
  // The rows build on one another, as a withdrawal needs the grant before it.
  const Case cases[] = {
      {"TC_LCL_MSG AB TR1 ACC1", nullptr, true}, {"TC_LCL_MSG AB TR1 $ALC", nullptr, true},
      {"TC_LCL_MSG AB TR1 !acc1", "ACC1", true}, {"TC_LCL_MSG AB TR1 !ALC", "ALC", true},
      {"TC_LCL_MSG AB TR1 ALL", nullptr, true},  {"TC_LCL_MSG AB TR1 !ALL", "ALL", true},
      {"TC_LCL_MSG AB TR1 !", nullptr, true},    {"TC_LCL_MSG AB TR9 !ACC2", nullptr, false},
  };
  for (const Case &c : cases) {
    const uint64_t before = appliers.AccountListsVersion();
    // Withdrawals are cleared for each line and compared at once, while the grants are left to
    // pile up and are checked as one list after the loop.
    lists.withdrawn.clear();
    appliers.OnTraderCustomerListMessage(c.line);
    EXPECT_EQ(lists.withdrawn, c.withdrawn ? std::vector<std::string>{c.withdrawn} : std::vector<std::string>{})
        << c.line;
    EXPECT_EQ(appliers.AccountListsVersion() != before, c.versionMoves) << c.line;
  }
  EXPECT_EQ(lists.granted, (std::vector<std::string>{"ACC1", "ALC", "ALL"}));
  EXPECT_TRUE(appliers.CustomerSet().empty());
  EXPECT_FALSE(appliers.AllCustomers());
}

// Adds a list of children that a test can fill; the other answers are those of the plain fake.
class FamilyWithChildren : public FakeParentFamily {
public:
  std::vector<DotOrder *> GetChildren(MasterOrder &) override { return children; }
  std::vector<DotOrder *> children;
};

// The group collections, recording what they were asked.
class RecordingGroups : public BasketAccounts,
                        public OrderListAccounts,
                        public SpreadAccounts,
                        public PairAccounts,
                        public CrossAccounts,
                        public SpreadGroup {
public:
  // Plays all the group collections at once and writes each request as a line with its arguments.
  // Both ways of naming a basket, by number and by text, write the same form, so the expected
  // lines show what arrived and not which of the two was called.
  bool SetBasketAccount(const std::string &branch, int32_t date, int32_t basket, const std::string &second,
                        const std::string &account) override {
    calls.push_back("basket " + branch + " " + std::to_string(date) + " " + std::to_string(basket) + " " + second +
                    " " + account);
    return true;
  }
  bool SetBasketAccountById(const std::string &branch, int32_t date, const std::string &basket,
                            const std::string &second, const std::string &account) override {
    calls.push_back("basket " + branch + " " + std::to_string(date) + " " + basket + " " + second + " " + account);
    return true;
  }
  bool SetListAccount(const std::string &branch, int32_t list, const std::string &second,
                      const std::string &account) override {
    calls.push_back("list " + branch + " " + std::to_string(list) + " " + second + " " + account);
    return true;
  }
  // Knows two spreads by name and answers with itself for them, so the change of account that
  // follows lands in the same list of calls. Any other id gives null, the case of a spread the
  // station does not hold.
  SpreadGroup *FindSpread(const std::string &id, const std::string &second) override {
    calls.push_back("find spread " + id + " " + second);
    return id == "B1234" || id == "B-LEG" ? this : nullptr;
  }
  bool SetPairAccount(const std::string &id, const std::string &, const std::string &account) override {
    calls.push_back("pair " + id + " " + account);
    return true;
  }
  bool SetCrossAccount(const std::string &id, const std::string &, const std::string &account) override {
    calls.push_back("cross " + id + " " + account);
    return true;
  }
  bool IsClosed() const override { return closed; }
  // SetAccount files the account here, so after the first change the answer is yes. This lets a
  // test see that a second leg moving to the same account does not move the spread again.
  bool AnyLegHasAccount(const std::string &account) const override { return legAccounts.count(account) != 0; }
  void SetAccount(const std::string &account) override {
    calls.push_back("spread account " + account);
    legAccounts.insert(account);
  }

  // Hands this one object out in five roles through plain pointers, and the redraw function keeps
  // a pointer to it as well. The recorder therefore has to live as long as messages are being
  // applied.
  GroupAccounts All() {
    GroupAccounts groups;
    groups.baskets = this;
    groups.lists = this;
    groups.spreads = this;
    groups.pairs = this;
    groups.crosses = this;
    groups.redraw = [this] { ++redraws; };
    return groups;
  }

  std::vector<std::string> calls;
  bool closed = false;
  std::set<std::string> legAccounts;
  int redraws = 0;
};

// A group name stands in the place where an order's change line has the symbol, and its parts are
// split at the underscores. The date 261214 reaches the collections with a full year as 20261214.
// A closed spread is looked up but not changed, an unknown one stops after the look-up, and a name
// that cannot be read asks nobody.
TEST_F(OrderAppliersTest, GroupCustomerChangesReachTheirCollections) {
  RecordingGroups groups;
  appliers.SetGroupAccounts(groups.All());
  struct Case {
    const char *group;
    bool closed;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Basket_-5_X", false, {"basket AB 20261214 5 X NEW1"}},
      {"Basket_AB_ST1", false, {"basket AB 20261214 AB ST1 NEW1"}},
      {"Basket_MZ_ST1", false, {"basket AB 20261214 MZ ST1 NEW1"}},
      {"Basket_N_ST1", false, {"basket AB 20261214 N ST1 NEW1"}},
      {"List_NB_7", false, {"list AB 2 7 NEW1"}},
      {"List_NA3_7", false, {"list AB 30 7 NEW1"}},
      {"List_12", false, {"list AB 12  NEW1"}},
      {"Spread_B1234_9", false, {"find spread B1234 9", "spread account NEW1"}},
      {"Spread_B1234_9", true, {"find spread B1234 9"}},
      {"Spread_B9999", false, {"find spread B9999 "}},
      {"Pair_A7777_1", false, {"pair A7777 NEW1"}},
      {"Cross_C5555_1", false, {"cross C5555 NEW1"}},
      {"List_??", false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.group);
    groups.calls.clear();
    groups.closed = c.closed;
    appliers.OnCustomerChangeLine(std::string("CC_LCL_MSG AB 1 ") + c.group + " 261214 NEW1", Header());
    EXPECT_EQ(groups.calls, c.calls);
  }
  // Thirteen lines were sent. The closed spread, the unknown spread and the unreadable list cause
  // no redraw, which leaves ten.
  EXPECT_EQ(groups.redraws, 10) << "only found groups redraw";
}

TEST_F(OrderAppliersTest, CustomerChangeOfAParentReachesItsChildrenAndALegItsSpread) {
  FamilyWithChildren family;
  RecordingGroups groups;
  appliers.SetParentOrderFamily(&family);
  appliers.SetGroupAccounts(groups.All());
  NewAckedOrder();
  Apply({{35, "D"}, {11, Id(2)}});
  Apply({{35, "D"}, {11, Id(3)}, {55, "MSFT"}});
  ASSERT_EQ(orders.GetOrderCount(), 3);
  DotOrder *parent = orders.GetOrderAt(0);
  DotOrder *child = orders.GetOrderAt(1);
  DotOrder *leg = orders.GetOrderAt(2);
  MasterOrder master{"AB-1", "IBM", "BUY"};
  // Linking the master is what makes the first order a parent. The family then names the second
  // order as its child, and the change line mentions only the parent.
  parent->SetMasterOrder(&master);
  family.children = {child};
  // Making the orders has already put them on the blotter. Clearing the list lets the count of 2
  // below stand for the parent and its child after the change.
  hooks.blotter.clear();

  appliers.OnCustomerChangeLine("CC_LCL_MSG AB 1 IBM 261214 ACC9 x y TOTAL 5 z OPEN", Header());
  for (DotOrder *order : {parent, child}) {
    EXPECT_EQ(order->GetAccount(), "ACC9");
    EXPECT_EQ(order->GetOpenClose(), 'O');
  }
  EXPECT_EQ(hooks.blotter.size(), 2u);
  EXPECT_NE(appliers.FindKtwCustomer("ACC9"), nullptr);

  // Gives the order a group id that the recorder knows as a spread. The first of the two equal
  // lines moves the leg and the spread; the second finds a leg that already has the account and
  // leaves the spread alone.
  leg->SetExtraItemG("B-LEG");
  appliers.OnCustomerChangeLine("CC_LCL_MSG AB 3 MSFT 261214 ACC7", Header());
  appliers.OnCustomerChangeLine("CC_LCL_MSG AB 3 MSFT 261214 ACC7", Header());
  EXPECT_EQ(leg->GetAccount(), "ACC7");
  EXPECT_EQ(std::count(groups.calls.begin(), groups.calls.end(), "spread account ACC7"), 1)
      << "the spread moves once, with its first leg";

  appliers.OnCustomerChangeLine("CC_LCL_MSG AB 99 IBM 261214 ACC8", Header());
  EXPECT_EQ(parent->GetAccount(), "ACC9") << "an unknown order changes nothing";
}

TEST_F(OrderAppliersTest, SpreadAndCrossMessagesApplyTheirLegsAndNoticeCancelRejects) {
  GroupAccounts groups;
  int ownAnswer = 0;
  // The answer is read when a message comes, so the test can change it between messages. -1 tells
  // the appliers that the spread collection has dealt with the message and they must stop; 0 lets
  // them go on with the legs.
  groups.spreadMessage = [&ownAnswer](std::string_view, const dov::RouterMessageHeader &) { return ownAnswer; };
  appliers.SetGroupAccounts(groups);
  const std::string legs = "<Legs>" + Fix({{35, "D"}}) + Fix({{35, "D"}, {11, Id(2)}}) + "</Legs>";

  ownAnswer = -1;
  appliers.OnSpreadOrCrossMessage(true, R"(<Spread MTy="XR" Cus="ACC1">)" + legs + "</Spread>", Header(30));
  EXPECT_EQ(orders.GetOrderCount(), 0) << "the spread collection ended it";
  EXPECT_TRUE(ports.notices.empty());

  ownAnswer = 0;
  // Applying the legs makes two orders, and the reject files one notice built from the message's
  // own text and group. The last message has neither, so its notice falls back to the words Cancel
  // Reject and the status.
  appliers.OnSpreadOrCrossMessage(true, R"(<Spread MTy="XR" Cus="ACC1" Txt="Too late" Grp="G1">)" + legs + "</Spread>",
                                  Header(30));
  EXPECT_EQ(orders.GetOrderCount(), 2);
  ASSERT_EQ(ports.notices.size(), 1u);
  EXPECT_EQ(ports.notices[0].rfind("SPREAD - Too late G1 : ", 0), 0u) << ports.notices[0];
  EXPECT_TRUE(ports.boxes.empty()) << "an old cancel reject pops nothing up";

  // This one has an age of 0 and pops up a box, which the same kind of message 30 minutes old did
  // not. It has no legs, and the notice is filed all the same.
  appliers.OnSpreadOrCrossMessage(true, R"(<Spread MTy="XR" Cus="ACC1" Sta="OPEN"/>)", Header(0));
  ASSERT_EQ(ports.notices.size(), 2u);
  EXPECT_EQ(ports.notices[1].rfind("SPREAD - Cancel Reject OPEN : ", 0), 0u) << ports.notices[1];
  ASSERT_EQ(ports.boxes.size(), 1u);
  EXPECT_EQ(ports.boxes[0].caption, "Error - Cancel Reject!");

  // A cross passes through the same method with the flag off. Its leg is applied like a spread's,
  // but a reject of a cross leaves the list of notices as it was.
  appliers.OnSpreadOrCrossMessage(
      false, R"(<Cross MTy="XR" Cus="ACC1"><Legs>)" + Fix({{35, "D"}, {11, Id(3)}}) + "</Legs></Cross>", Header(30));
  EXPECT_EQ(orders.GetOrderCount(), 3);
  EXPECT_EQ(ports.notices.size(), 2u) << "a cross files no notice";
}
// The router's copy of a cancel of an order of a ping route or a cross halts
// that group, with its box; a group the station does not follow shows none.
TEST_F(OrderAppliersTest, CancelCopyHaltsTheFollowedPingRouteOrCross) {
  RecordingGroupHooks groups;
  appliers.SetOrderGroupHooks(groups.Hooks());
  // A ping route is followed under its group name alone, a cross under the station and the group
  // joined by an underscore. The S- and G- items of the order supply both parts, so STA9 and CAAAB
  // lead to STA9_CAAAB.
  groups.pingRouteOrders = {"FAAAB"};
  groups.crosses = {"STA9_CAAAB"};
  struct Case {
    int sequence;
    const char *group;
    const char *title; // empty: no box
  } cases[] = {{1, "FAAAB", "PING ROUTE ERROR"}, {2, "CAAAB", "CROSS ERROR"}, {3, "FAAAC", ""}};
  for (const Case &c : cases) {
    const std::string extra = std::string("G-") + c.group + " S-STA9";
    Apply({{35, "D"}, {11, Id(c.sequence)}, {11000, extra}});
    const size_t boxes = ports.boxes.size();
    // The cancel has an id of its own, 50 above the order's, and names the order in tag 41. The
    // box count was taken after the order was made, so only the cancel can add to it.
    Apply({{35, "F"}, {11, Id(c.sequence + 50)}, {41, Id(c.sequence)}, {11000, extra}});
    if (*c.title) {
      ASSERT_EQ(ports.boxes.size(), boxes + 1) << c.group;
      EXPECT_EQ(ports.boxes.back().caption, c.title);
    } else {
      EXPECT_EQ(ports.boxes.size(), boxes) << c.group;
    }
  }
  // Halting also takes the group off the list of those followed. A second cancel of the same group
  // would find nothing to halt.
  EXPECT_TRUE(groups.pingRouteOrders.empty());
  EXPECT_TRUE(groups.crosses.empty());
}

// A confirmed parent order with a pre-assigned strategy starts it live and
// fresh only, once a template is filed; refusals about the strategy data go
// to the router as a notice.
TEST_F(OrderAppliersTest, ConfirmedParentStartsItsPreassignedStrategyOnlyLiveAndFresh) {
  RecordingGroupHooks groups;
  appliers.SetOrderGroupHooks(groups.Hooks());
  hooks.myBranches.insert("AB");
  const std::string extra = "Q-12-AB S-STA1";
  // The order arrives as a plain copy first, and the master is linked before any acknowledgement,
  // because the strategy may start only for an order known to be a parent.
  Apply({{35, "D"}, {11000, extra}}, 0);
  MasterOrder master{"AB-1", "IBM", "BUY"};
  Only()->SetMasterOrder(&master);
  const std::string key = Only()->GetOrderKey();
  auto ack = [&](int minutesAgo) { Apply({{35, "8"}, {150, "0"}, {39, "0"}, {11000, extra}}, minutesAgo); };
  auto notices = [&] {
    return std::count_if(hooks.sent.begin(), hooks.sent.end(),
                         [](const RecordingApplierHooks::Sent &m) { return m.destination == "NOTICE"; });
  };

  facts.startup = true;
  // The template filed here has to last through two acknowledgements that must not start anything,
  // one during start-up and one 30 minutes old. The first live and fresh one takes it, so a start
  // that came too early would show as a missing template later.
  groups.FileTemplate(12, "VWAP");
  ack(0);
  facts.startup = false;
  ack(30); // replayed late: only logged
  EXPECT_TRUE(groups.started.empty());
  EXPECT_EQ(notices(), 0);

  ack(0);
  EXPECT_EQ(groups.started, (std::vector<std::string>{key + " VWAP 2"}));
  // Taking the template removed it, so the same acknowledgement now has nothing to start. This
  // time the refusal goes to the router, as the message is live and fresh; the earlier ones were
  // passed over silently.
  ack(0); // the template was taken: the refusal is told
  EXPECT_EQ(groups.started.size(), 1u);
  ASSERT_EQ(notices(), 1);
  EXPECT_NE(hooks.sent.back().text.find("Pre-assigned strategy template not found '12'"), std::string::npos);

  groups.FileTemplate(12, "VWAP");
  // With a strategy already at work the acknowledgement is ignored even though a template is
  // there: no second start and no further notice.
  groups.running.insert(key); // a strategy already works it
  ack(0);
  EXPECT_EQ(groups.started.size(), 1u);
  EXPECT_EQ(notices(), 1);
}

// Streaming quotes follow every update (a confirmed order twice), the desk
// book acknowledges this station's fresh principal cross, and a new parent
// order for a strategy reaches the strategy manager.
TEST_F(OrderAppliersTest, StreamingQuotesDeskBookAndStrategyManagerFollowNewOrders) {
  RecordingGroupHooks groups;
  appliers.SetOrderGroupHooks(groups.Hooks());
  NewAckedOrder();
  const std::string key = Only()->GetOrderKey();
  // Three entries for two messages: one for the copy and two for the acknowledgement.
  EXPECT_EQ(groups.streamingUpdates, (std::vector<std::string>{key, key, key}));

  struct Case {
    int sequence;
    bool deskBook;
    int minutesAgo;
    const char *capacity;
    bool acknowledged;
  } cases[] = {{2, true, 0, "P", true}, {3, false, 0, "P", false}, {4, true, 5, "P", false}, {5, true, 0, "A", false}};
  for (const Case &c : cases) {
    groups.deskBook = c.deskBook;
    const size_t acks = groups.crossAcks.size();
    // An account of its own: the order takes the capacity of a new customer.
    Apply({{35, "D"},
           {11, Id(c.sequence)},
           {115, "X" + std::to_string(c.sequence)},
           {47, c.capacity},
           {11000, "X-LINK S-STA1"}},
          c.minutesAgo);
    EXPECT_EQ(groups.crossAcks.size(), acks + (c.acknowledged ? 1 : 0)) << c.sequence;
  }

  Apply({{35, "D"}, {11, Id(9)}, {11000, "Z-D"}});
  MasterOrder master{"AB-9", "IBM", "BUY"};
  // Looks the order up by the text of its id. The id stands for the same day, branch and sequence
  // that the order's key is made of.
  DotOrder *parent = orders.FindOrderByKey(Id(9).c_str());
  ASSERT_NE(parent, nullptr);
  parent->SetMasterOrder(&master);
  // The manager hears of the parent only now. The copy alone did not reach it, as the order had no
  // master then.
  Apply({{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(9)}, {11000, "Z-D"}});
  EXPECT_EQ(groups.newParents, (std::vector<std::string>{parent->GetOrderKey()}));
}

// Fills, outs and rejects reach the streaming quotes as new orders do.
TEST_F(OrderAppliersTest, StreamingQuotesFollowFillsOutsAndRejects) {
  RecordingGroupHooks groups;
  appliers.SetOrderGroupHooks(groups.Hooks());
  NewAckedOrder();
  // Sizes are compared from this point on, since the copy and the acknowledgement have added
  // entries of their own. Each later message must add exactly one.
  const size_t afterNew = groups.streamingUpdates.size();
  Fill(50, "20", "E1");
  EXPECT_EQ(groups.streamingUpdates.size(), afterNew + 1) << "the fill";
  Apply({{35, "8"}, {150, "4"}, {39, "4"}, {10043, "1024"}});
  EXPECT_EQ(groups.streamingUpdates.size(), afterNew + 2) << "the out";
  Apply({{35, "D"}, {11, Id(2)}});
  const size_t afterSecond = groups.streamingUpdates.size();
  Apply({{35, "8"}, {150, "8"}, {39, "8"}, {11, Id(2)}, {58, "REJ-NO"}});
  EXPECT_EQ(groups.streamingUpdates.size(), afterSecond + 1) << "the reject";
  EXPECT_EQ(groups.streamingUpdates.back(), orders.FindOrderByKey(Id(2).c_str())->GetOrderKey());
}

// The feedback window takes the router's title, message and link; without a
// window the text and link still show, in a box.
TEST_F(OrderAppliersTest, FeedbackOpensItsWindowElseABox) {
  // The same text is shown twice, so the difference lies in the window alone. With a window all
  // five parts are passed on; the box has room for the title, the message and the link, the last
  // two joined by a line break, and the tool tip and button text are left out.
  ports.feedbackWindow = true;
  const std::string text = "<FEEDBACK Tr=\"TR1\" Br=\"AB\"><Title>Survey</Title><Message>Tell us</Message>"
                           "<URL ToolTip=\"Opens the survey\" BttnText=\"Go\">http://survey</URL></FEEDBACK>";
  appliers.OnFeedbackMessage(text);
  ASSERT_EQ(ports.feedbacks.size(), 1u);
  const FeedbackWindowText &shown = ports.feedbacks[0];
  EXPECT_EQ(shown.title, "Survey");
  EXPECT_EQ(shown.message, "Tell us");
  EXPECT_EQ(shown.url, "http://survey");
  EXPECT_EQ(shown.toolTip, "Opens the survey");
  EXPECT_EQ(shown.buttonText, "Go");
  EXPECT_TRUE(ports.boxes.empty());

  ports.feedbackWindow = false;
  appliers.OnFeedbackMessage(text);
  ASSERT_EQ(ports.boxes.size(), 1u);
  EXPECT_EQ(ports.boxes[0].caption, "Survey");
  EXPECT_EQ(ports.boxes[0].text, "Tell us\nhttp://survey");
}

// A bust's pop-up tells when the order belonged to a ping route or cross the
// station still works.
TEST_F(OrderAppliersTest, BustPopUpTellsOfAHaltedPingRouteOrCross) {
  RecordingGroupHooks groups;
  appliers.SetOrderGroupHooks(groups.Hooks());
  groups.pingRouteOrders = {"FAAAB"};
  groups.crosses = {"STA9_CAAAB"};
  struct Case {
    int sequence;
    const char *group;
    const char *ending;
  } cases[] = {
      {1, "FAAAB", "\n\nPing Route Order halted."}, {2, "CAAAB", "\n\nCross Order halted."}, {3, "FAAAC", "IBM"}};
  for (const Case &c : cases) {
    ports.openTitles.clear(); // the last box was closed
    const std::string extra = std::string("G-") + c.group + " S-STA9";
    Apply({{35, "D"}, {11, Id(c.sequence)}, {11000, extra}});
    Apply({{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(c.sequence)}, {11000, extra}});
    Fill(100, "20", "E" + std::to_string(c.sequence), {{11, Id(c.sequence)}});
    // The bust is sent with an age of 0 because the pop-up depends on a fresh message, while the
    // fill before it can be old.
    Apply({{35, "8"}, {150, "H"}, {39, "2"}, {10043, "8192"}, {32, "100"}, {31, "20"}, {11, Id(c.sequence)}}, 0);
    ASSERT_FALSE(ports.boxes.empty()) << c.group;
    EXPECT_EQ(ports.boxes.back().caption, "BUSTED TRADE");
    EXPECT_TRUE(ports.boxes.back().text.ends_with(c.ending)) << ports.boxes.back().text;
  }
}

// A recent report that leaves a child with nothing open tells the trader
// when its parent is done too, under "ShowMasterExecutedPopup" only.
TEST_F(OrderAppliersTest, TheLastChildsFillShowsTheParentFullyExecuted) {
  const struct Case {
    bool masterPopup;
    int minutesAgo;
    std::vector<std::string> captions;
  } cases[] = {
      {true, 1, {"Master Order Fully Executed"}}, {false, 1, {}}, {true, 6, {}}, // no longer recent
  };
  int base = 0;
  for (const Case &c : cases) {
    // Each round uses three sequences from its own block of ten: 10, 11 and 12, then 20 to 22 and
    // 30 to 32. Earlier rounds leave their orders in the collection, which is why the new ones are
    // reached from the count taken before they were made.
    base += 10;
    ApplierSettings settings;
    settings.showMasterExecutedPopup = c.masterPopup;
    appliers.SetSettings(settings);
    // A parent of 200 worked as children of 120 and 80.
    const int first = orders.GetOrderCount();
    for (const auto &[sequence, quantity] : {std::pair{base, "200"}, {base + 1, "120"}, {base + 2, "80"}}) {
      Apply({{35, "D"}, {11, Id(sequence)}, {38, quantity}});
      Apply({{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(sequence)}, {38, quantity}});
    }
    ASSERT_EQ(orders.GetOrderCount(), first + 3);
    DotOrder *parentOrder = orders.GetOrderAt(first);
    MasterOrder master(*parentOrder, nullptr);
    parentOrder->SetMasterOrder(&master);
    DotOrder *children[] = {orders.GetOrderAt(first + 1), orders.GetOrderAt(first + 2)};
    // Each child order is tied to a slave of the master. Through that link a fill of the child is
    // counted for the parent, which gets no fills of its own here.
    for (DotOrder *child : children)
      child->SetSlaveOrder(master.FindOrAddSlave(*child));
    auto fill = [&](int sequence, int shares, double price) {
      TraceHandle trace;
      dov::RouterMessageHeader header = Header(c.minutesAgo);
      dov::ZovevReport report;
      report.branch = "AB";
      report.sequence = sequence;
      report.date = 261214;
      report.side = "BOT";
      report.symbol = "IBM";
      report.lastPrice = price;
      report.lastShares = shares;
      EXPECT_NE(appliers.AppendToReports(0, report, trace, &header, "fill", {}), nullptr);
    };
    ports.boxes.clear();
    // The first child done leaves the parent 80 to work: no box for it.
    fill(base + 1, 120, 20);
    EXPECT_TRUE(ports.boxes.empty());
    fill(base + 2, 80, 20.5);
    std::vector<std::string> captions;
    for (const auto &box : ports.boxes)
      captions.push_back(box.caption);
    EXPECT_EQ(captions, c.captions) << c.masterPopup << " " << c.minutesAgo;
    if (!ports.boxes.empty())
      EXPECT_EQ(ports.boxes[0].text.rfind("AB " + std::to_string(base) + "\r\nBUY ", 0), 0u) << ports.boxes[0].text;
    // The master lives only for this round while the orders stay in the collection, so the links
    // have to be taken back before it is destroyed. Otherwise the orders would point at a master
    // that no longer exists.
    for (DotOrder *child : children)
      child->SetSlaveOrder(nullptr);
    parentOrder->SetMasterOrder(nullptr);
  }
}

// Every kind of order the appliers make or change keeps with it the key its
// fields make, after every message: the collection files and finds orders
// under that key, and the blotter names their rows with it.
TEST_F(TextAppliersTest, TheKeptOrderKeyIsTheKeyOfTheOrdersFieldsAfterEveryMessage) {
  GroupAccounts groups;
  // Answers 0, so that the appliers go on and apply the legs of the spread themselves.
  groups.spreadMessage = [](std::string_view, const dov::RouterMessageHeader &) { return 0; };
  appliers.SetGroupAccounts(groups);
  const std::string spread =
      R"(<Spread MTy="XR" Cus="ACC1">)" +
      ("<Legs>" + Fix({{35, "D"}, {11, Id(20)}}) + Fix({{35, "D"}, {11, Id(21)}, {54, "2"}}) + "</Legs>") + "</Spread>";
  const std::string cross =
      R"(<Cross MTy="XR" Cus="ACC1">)" +
      ("<Legs>" + Fix({{35, "D"}, {11, Id(30)}}) + Fix({{35, "D"}, {11, Id(31)}, {54, "2"}}) + "</Legs>") + "</Cross>";
  // The steps run on one collection and build on each other: the acknowledged replace needs the
  // replace before it. The names are printed with a failure, so the step that spoiled a key can be
  // seen at once.
  const std::pair<const char *, std::function<void()>> steps[] = {
      {"new order",
       [&] {
         Apply({{35, "D"}});
       }},
      {"acknowledgement",
       [&] {
         Apply({{35, "8"}, {150, "0"}, {39, "0"}});
       }},
      {"fill", [&] { Fill(100, "20", "E1"); }},
      {"replace under a new key",
       [&] {
         Apply({{35, "G"}, {11, Id(2)}, {41, Id(1)}, {44, "21"}});
       }},
      {"replace acknowledged",
       [&] {
         Apply({{35, "8"}, {150, "5"}, {39, "5"}, {11, Id(2)}, {41, Id(1)}});
       }},
      {"list leg",
       [&] {
         Apply({{35, "D"}, {11, Id(3)}, {66, "LIST1"}});
       }},
      {"basket leg",
       [&] {
         Apply({{35, "D"}, {11, Id(4)}, {115, "ACC1.X.BK1"}});
       }},
      {"spread legs", [&] { appliers.OnSpreadOrCrossMessage(true, spread, Header(30)); }},
      {"cross legs", [&] { appliers.OnSpreadOrCrossMessage(false, cross, Header(30)); }},
      {"order without ClOrdID",
       [&] {
         Apply({{35, "D"}, {11, ""}});
       }},
      {"fill of an order the station does not hold",
       [&] {
         Fill(100, "10", "E9", {{11, Id(40)}});
       }},
      {"a ten-digit sequence",
       [&] {
         Apply({{35, "D"}, {11, Id(2147483647)}});
       }},
      {"text order", [&] { Text('O', kOrder); }},
      {"text acknowledgement", [&] { Text('K', kAck); }},
      {"text out of an order the station does not hold",
       [&] { Text('A', "NYSE RTR 17 A 121426 1002\nAB 9\nBUY 200 IBM 25.5\nUR OUT\nDAY\n"); }},
  };
  for (const auto &[step, apply] : steps) {
    apply();
    // Goes over all orders after each step and not just the one the step was about, because a
    // message may also change an order it only refers to, such as the one being replaced.
    for (int32_t i = 0; i < orders.GetOrderCount(); ++i) {
      DotOrder *order = orders.GetOrderAt(i);
      const OrderData &record = *order->GetOrderData();
      const std::string *kept = record.KeptOrderKey();
      ASSERT_NE(kept, nullptr) << step << ": order " << i;
      // The kept key must equal a key made afresh from the fields. A field changed without the key
      // would leave the order filed under its old name, and the look-up two lines below would miss
      // it.
      EXPECT_EQ(*kept, FormatOrderKey(record)) << step << ": order " << i;
      EXPECT_EQ(order->GetOrderKey(), *kept) << step << ": order " << i;
      EXPECT_NE(orders.FindOrderByKey(kept->c_str()), nullptr) << step << ": order " << i;
    }
  }
  // Guards against steps that silently make no order: the loop above would then pass simply
  // because it had little to look at.
  EXPECT_GE(orders.GetOrderCount(), 12);
  DotOrder *wide = orders.FindOrderByDateKey(261214, "AB", 2147483647);
  ASSERT_NE(wide, nullptr);
  // Three date letters, the branch with its two dashes and ten digits make 3 + 4 + 10 = 17
  // characters.
  EXPECT_EQ(wide->GetOrderKey().size(), 17u) << "past a short string's room";
}

// The dialect's order messages of every kind of a day, a parent order's
// pending cancel, reduction and new price among them, applied one by one:
// after each, what the frame, the router and the orders hold is the same as
// the tree that wrote every order copy and acknowledgement as the station's
// text before applying it wrote (DialectDayKeptState.inc).
TEST_F(OrderAppliersTest, DialectDayLeavesWhatItLeftWhenEveryOrderWasWrittenAsText) {
  FakeParentFamily family;
  // The family reports nothing open and nothing executed, so what happens to the parent's requests
  // is decided by that and by each message, and not by the default of 300.
  family.open = 0;
  appliers.SetParentOrderFamily(&family);
  MasterOrder master{"AB-1", "IBM", "BUY"};
  const std::vector<std::vector<std::pair<int, std::string>>> day = {
      {{35, "D"}},
      {{35, "8"}, {150, "0"}, {39, "0"}},
      {{35, "F"}, {11, Id(50)}, {41, Id(1)}},
      {{35, "8"}, {150, "6"}, {39, "6"}, {11, Id(50)}, {41, Id(1)}, {151, "0"}, {11000, "Z-P"}},
      {{35, "8"}, {150, "6"}, {39, "6"}, {11, Id(51)}, {41, Id(1)}, {151, "100"}, {11000, "Z-P"}},
      {{35, "G"}, {11, Id(52)}, {41, Id(1)}, {44, "21"}},
      {{35, "8"}, {150, "E"}, {39, "E"}, {11, Id(52)}, {41, Id(1)}, {44, "21"}, {11000, "Z-P"}},
      {{35, "8"}, {150, "E"}, {39, "E"}, {11, Id(53)}, {41, Id(1)}, {40, "1"}, {44, ""}, {11000, "Z-P"}},
      {{35, "D"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {40, "3"}, {99, "19.5"}, {44, ""}},
      {{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {40, "3"}, {99, "19.5"}, {44, ""}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {32, "50"}, {31, "19.4"}, {17, "X1"}},
      {{35, "8"}, {150, "2"}, {39, "2"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {32, "150"}, {31, "19.45"}, {17, "X2"}},
      {{35, "8"}, {150, "H"}, {39, "2"}, {11, Id(2)}, {55, "MSFT"}, {32, "50"}, {31, "19.4"}, {10043, "8192"}},
      {{35, "8"}, {150, "G"}, {39, "2"}, {11, Id(2)}, {55, "MSFT"}, {32, "150"}, {31, "19.5"}, {10046, "19.5"}},
      {{35, "D"}, {11, Id(3)}, {11000, "A-LOC1 S-STA1"}, {54, "5"}},
      {{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(3)}, {11000, "A-LOC1 S-STA1"}, {54, "5"}},
      {{35, "8"}, {150, "6"}, {39, "6"}, {11, Id(60)}, {41, Id(3)}, {54, "5"}},
      {{35, "8"}, {150, "4"}, {39, "4"}, {11, Id(3)}, {54, "5"}, {10043, "1024"}},
      {{35, "G"}, {11, Id(4)}, {41, Id(3)}, {44, "22"}, {54, "5"}},
      {{35, "8"}, {150, "5"}, {39, "5"}, {11, Id(4)}, {41, Id(3)}, {54, "5"}},
      {{35, "8"}, {150, "E"}, {39, "E"}, {11, Id(4)}, {41, Id(3)}, {44, "22"}, {54, "5"}},
      {{35, "D"}, {11, Id(5)}, {59, "1"}},
      {{35, "8"}, {150, "8"}, {39, "8"}, {11, Id(5)}, {58, "REJ-NO"}},
      {{35, "9"}, {434, "1"}, {11, Id(6)}, {41, Id(1)}, {10043, "4096"}, {58, "TOO LATE"}},
      {{35, "8"}, {150, "D"}, {39, "0"}, {11, Id(2)}, {378, "101"}, {55, "MSFT"}, {65, "WI"}},
      {{35, "D"}, {11, Id(7)}, {38, "-5"}},
      // Rejects whose order does not read whole, and refused replaces of a
      // known original and replacement.
      {{35, "D"}, {11, Id(9)}, {55, "GE"}},
      {{35, "8"}, {150, "8"}, {39, "8"}, {11, Id(9)}, {55, "GE"}, {44, "abc"}, {58, "REJ-PRICE"}},
      {{35, "8"}, {150, "8"}, {39, "8"}, {11, Id(10)}, {55, "GE"}, {38, "-7"}, {58, "REJ-QTY"}},
      {{35, "8"}, {150, "8"}, {39, "8"}, {11, Id(11)}, {55, "GE"}, {40, "4"}, {99, "19"}, {44, "19.25"}},
      {{35, "G"}, {11, Id(12)}, {41, Id(2)}, {55, "MSFT"}, {54, "2"}, {44, "19.75"}},
      {{35, "9"}, {434, "2"}, {11, Id(12)}, {41, Id(2)}, {55, "MSFT"}, {54, "2"}, {58, "TOO LATE"}},
      {{35, "9"}, {434, "2"}, {11, Id(13)}, {41, Id(1)}, {44, "x1"}, {58, "NO"}},
      {{35, "9"}, {434, "2"}, {11, Id(14)}, {41, Id(99)}, {38, "-1"}},
      {{35, "9"}, {434, "2"}, {11, Id(15)}, {41, Id(9)}, {55, "GE"}, {40, "1"}, {44, ""}, {10043, "4096"}},
      {{35, "9"}, {434, "2"}, {11, Id(16)}, {44, "x1"}, {58, "NO PRICE"}},
      {{35, "9"}, {434, "2"}, {11, Id(17)}, {38, "-3"}, {40, "3"}, {99, "18"}, {44, ""}},
      {{35, "9"}, {434, "2"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {58, "NO ORIGINAL"}},
      {{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(8)}, {55, "IBM"}, {167, "OPT"}, {201, "1"}, {202, "100"}},
  };
  std::string state;
  size_t notices = 0, boxes = 0, sent = 0;
  for (size_t i = 0; i < day.size(); ++i) {
    // The headers have an age of 0, so pop-ups and requests that need a fresh message take part as
    // well. The fake clock does not move, which keeps the times in the notices the same on each
    // run and lets them be compared with a stored text.
    appliers.ParseDovFix(Fix(day[i]), Header(0), 0);
    // From the acknowledgement on, the first order is a parent. The pending cancel, the reduction
    // and the new price that follow depend on this link.
    if (i == 1)
      Only()->SetMasterOrder(&master);
    state += "message " + std::to_string(i) + "\n";
    // The three counters are kept across messages, so each message lists only the notices, boxes
    // and sent texts it added. The orders are written out in full each time, as any of them may
    // have changed.
    for (; notices < ports.notices.size(); ++notices)
      state += " notice " + ports.notices[notices] + "\n";
    for (; boxes < ports.boxes.size(); ++boxes)
      state += " box " + ports.boxes[boxes].caption + ": " + ports.boxes[boxes].text + "\n";
    for (; sent < hooks.sent.size(); ++sent)
      state +=
          " sent " + hooks.sent[sent].destination + " " + hooks.sent[sent].type + " " + hooks.sent[sent].text + "\n";
    for (int n = 0; n < orders.GetOrderCount(); ++n) {
      DotOrder *o = orders.GetOrderAt(n);
      state += " order " + o->GetOrderKey() + " " + o->GetSide() + " " + o->GetSymbol() + " " +
               std::to_string(o->GetQuantity()) + " " + o->GetPriceText() + " leaves " +
               std::to_string(o->GetLeavesQuantity()) + " executed " + std::to_string(o->GetExecutedQuantity()) +
               " cancelled " + std::to_string(o->GetCancelledQuantity()) + " pending " +
               std::to_string(o->GetPendingCancelQuantity()) + " " + o->GetAccount() + "\n";
    }
  }
  // A carriage return is kept as a backslash and an r, so that the kept text is plain lines.
  std::string shown;
  for (const char c : state)
    shown += c == '\r' ? std::string("\\r") : std::string(1, c);
  // The included file must consist of string literals, which are joined into one text here. A
  // deliberate change in the wording of a notice or in an order's figures needs that file renewed
  // along with it.
  const std::string kept =
#include "app/orders/appliers/DialectDayKeptState.inc"
      ;
  EXPECT_EQ(shown, kept);
}

// Customers are found by a hash of their account beside the ordered map the
// settings page walks: each account added is found as the map finds it,
// texts near one (a prefix, one longer, another case, a NUL inside) find
// what the map finds, and after the records are cleared none is found and
// one added again is found.
TEST_F(OrderAppliersTest, CustomersAreFoundByTheirAccountAsTheOrderedMapFindsThem) {
  // The length is given because the text has a zero character inside. Without it the string would
  // end after NUL, and that shorter name is one of those asked for below, where it must not be
  // found.
  const std::string withNul("NUL\0INSIDE", 10);
  const std::string added[] = {"ACC1", "ACC10", "B", std::string(40, 'L'), withNul, "acc1"};
  for (const std::string &account : added)
    ASSERT_NE(appliers.FindOrAddKtwCustomer(account), nullptr) << account;
  EXPECT_EQ(appliers.FindOrAddKtwCustomer(""), nullptr);
  const std::string asked[] = {"ACC1", "ACC10", "B",   std::string(40, 'L'), withNul, "acc1", "ACC",
                               "ACC2", "BB",    "NUL", std::string(39, 'L'), "",      "Acc1"};
  for (const std::string &account : asked) {
    const auto inMap = appliers.Customers().find(account);
    const CustomerRecord *expected = inMap == appliers.Customers().end() ? nullptr : &inMap->second;
    // Compares addresses, so both ways must lead to the same record and not merely to an equal
    // one. For names that were never added both sides are null.
    EXPECT_EQ(appliers.FindKtwCustomer(account), expected) << "'" << account << "'";
  }
  EXPECT_EQ(appliers.FindOrAddKtwCustomer("ACC1"), appliers.FindKtwCustomer("ACC1"));
  // The size equals the number of accounts added: neither the empty name nor asking again for ACC1
  // has made another record.
  EXPECT_EQ(appliers.Customers().size(), std::size(added));
  // Records fetched before this point are gone. The look-up by hash has to forget them together
  // with the map, or it would give out pointers to destroyed records.
  appliers.ClearCustomers();
  for (const std::string &account : added)
    EXPECT_EQ(appliers.FindKtwCustomer(account), nullptr) << account;
  CustomerRecord *again = appliers.FindOrAddKtwCustomer("ACC1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(appliers.FindKtwCustomer("ACC1"), again);
  EXPECT_EQ(again->account, "ACC1");
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// A document that keeps only what moves an order's open exposure, as the
// open-order positions take it: a quantity change of some shares, and an
// exposure filed under or moved to an account other than the order's own.
class ExposureDocument : public FakeOrderDocument {
public:
  // A change of 0 is not written down, so an order whose quantity is set again to the same value
  // looks the same as one left alone.
  void OnOrderQuantityChange(DotOrder *order, int32_t change) override {
    if (order && change != 0)
      told.push_back("quantity " + order->GetOrderKey() + " " + std::to_string(change));
  }
  // Moves that name the order's own account are left out for the same reason: they shift nothing.
  // The words to and from tell whether the account named is the one being moved to or the one
  // where the exposure had been filed.
  void MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) override {
    if (order && account != order->GetAccount())
      told.push_back("exposure " + order->GetOrderKey() + " " + order->GetAccount() + (replacing ? " to " : " from ") +
                     account);
  }
  std::vector<std::string> told;
};

// Follower hooks that keep the whole order record as each follower is told
// of it.
class SnapshotHooks : public RecordingApplierHooks {
public:
  // The record is turned into text before the call is passed on. Keeping the pointer would not do,
  // since later steps go on changing the order and all entries would end up showing its final
  // state.
  void NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override {
    Keep("update", order);
    RecordingApplierHooks::NotifyOrderUpdate(order, admin, report);
  }
  void AddOrderToBlotter(DotOrder &order) override {
    Keep("blotter", order);
    RecordingApplierHooks::AddOrderToBlotter(order);
  }
  void UpdatePositionWindows(DotOrder &order) override {
    Keep("positions", order);
    RecordingApplierHooks::UpdatePositionWindows(order);
  }
  void OnConditionalOrderUpdate(DotOrder &order) override {
    Keep("conditional", order);
    RecordingApplierHooks::OnConditionalOrderUpdate(order);
  }
  void ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) override {
    Keep("execution " + std::to_string(quantity) + " " + std::to_string(price), order);
    RecordingApplierHooks::ApplyExecutionToPositions(order, quantity, price);
  }
  void Keep(const std::string &what, DotOrder &order) {
    told.push_back(what + " " + ::testing::PrintToString(*order.GetOrderData()));
  }
  std::vector<std::string> told;
};

// The appliers over their own orders, clock and followers; every copied
// field set again on a new order, or only those that change.
struct CopyWorld {
  // Builds a separate set of orders, hooks and appliers for one run, so that two runs cannot
  // influence each other. Clock, message numbers and account are the same in each, and the two
  // switches are set before any message is applied; whatever differs in the end is due to them.
  explicit CopyWorld(bool everyField, bool orderMessageForEveryKind = false) {
    plat::SystemTime now{};
    now.wYear = 2026;
    now.wMonth = 12;
    now.wDay = 14;
    now.wHour = 15;
    clock.SetUtc(now);
    appliers.SetPorts(&ports);
    appliers.SetEveryCopiedField(everyField);
    appliers.SetOrderMessageForEveryKind(orderMessageForEveryKind);
    hooks.knownAccounts.insert("ACC1");
    hooks.ignores = &appliers.MessagesToIgnore();
  }

  // Headers are always 30 minutes old and numbered from 1, so the nth message has the same header
  // in both runs.
  dov::RouterMessageHeader Header() {
    plat::SystemTime ny{};
    plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime() - 30 * int64_t{600'000'000}, ny);
    dov::RouterMessageHeader h;
    h.queue_name = "ORDERS";
    h.sender_name = "NYSE";
    h.number = ++number;
    h.year = ny.wYear % 100;
    h.month = ny.wMonth;
    h.day = ny.wDay;
    h.hour = ny.wHour;
    h.minute = ny.wMinute;
    h.second = ny.wSecond;
    h.type = 'X';
    return h;
  }

  // What the orders, their indexes, the customers and everyone told hold.
  std::string State() {
    // Writes the state as text, which makes a difference readable in a failure. The two look-ups
    // appear as 1 or 0, depending on whether the key and the date key lead back to this very
    // order. What the recorders hold is not cleared in between, so a later state contains the
    // earlier calls too.
    std::string state;
    for (int n = 0; n < orders.GetOrderCount(); ++n) {
      DotOrder *o = orders.GetOrderAt(n);
      state += "order " + o->GetOrderKey() + " " + ::testing::PrintToString(*o->GetOrderData()) + " limit " +
               std::to_string(o->GetLimitPrice()) + " by key " +
               std::to_string(orders.FindOrderByKey(o->GetOrderKey().c_str()) == o) + " by date key " +
               std::to_string(orders.FindOrderByDateKey(o->GetOrderData()->orderYear * 10000 +
                                                            o->GetOrderData()->orderMonth * 100 +
                                                            o->GetOrderData()->orderDay,
                                                        o->GetBranch().c_str(), o->GetSequence()) == o) +
               " replaced " + (o->GetReplacedOrder() ? o->GetReplacedOrder()->GetOrderKey() : "-") + "\n";
      if (const CustomerRecord *customer = appliers.FindKtwCustomer(o->GetAccount()))
        state += " customer " + customer->account + " " + std::string(1, customer->capacity) + "\n";
    }
    for (const std::string &line : document.told)
      state += " document " + line + "\n";
    for (const std::string &line : hooks.told)
      state += " follower " + line + "\n";
    state += " pl";
    for (const std::string &account : hooks.plRefreshes)
      state += " " + account;
    state += " notices " + std::to_string(ports.notices.size()) + " boxes " + std::to_string(ports.boxes.size()) +
             " sent " + std::to_string(hooks.sent.size()) + "\n";
    return state;
  }

  // State, with every entry of each order's fills, the notices, boxes and
  // reject pop-ups word for word, and what the conditional orders were told.
  std::string FullState() {
    std::string state = State();
    for (int n = 0; n < orders.GetOrderCount(); ++n) {
      DotOrder *o = orders.GetOrderAt(n);
      for (int32_t i = 0; i < o->GetFillCount(); ++i) {
        const OrderFill *f = o->GetFill(i);
        state += " fill " + o->GetOrderKey() + " " + std::to_string(f->time) + " " + std::to_string(f->quantity) + " " +
                 std::to_string(f->leaves) + " " + std::to_string(f->reportNumber) + " " + std::to_string(f->price) +
                 " " + std::to_string(f->correctedPrice) + " " + std::to_string(f->reportNumber2) + " flags " +
                 std::to_string(f->flags) + " " + std::to_string(f->duplicate) + std::to_string(f->matched) +
                 std::to_string(f->fromAdmin) + std::to_string(f->spare) + " side " +
                 std::string(1, f->sideLetter ? f->sideLetter : '-') + " exec " + f->execId + "\n";
      }
      state += " executed " + std::to_string(o->GetExecutedQuantity()) + " cancelled " +
               std::to_string(o->GetCancelledQuantity()) + " average " + std::to_string(o->GetAveragePrice()) +
               " from message " + std::to_string(o->IsFromOrderMessage()) + "\n";
    }
    for (const std::string &notice : ports.notices)
      state += " notice " + notice + "\n";
    for (const auto &box : ports.boxes)
      state += " box " + box.caption + ": " + box.text + "\n";
    for (const auto &popup : hooks.rejectPopups)
      state += " reject pop-up " + popup.text + " " + popup.account + "\n";
    state += " conditional " + std::to_string(hooks.conditionalUpdates) + " " +
             std::to_string(hooks.conditionalAdmins) + " " + std::to_string(hooks.conditionalRejects) + " records";
    // Each update is noted by two signs: a for an admin record, r for a report, and a dash where
    // there is none. A fill thus shows as -r and an out as a-.
    for (const auto &records : hooks.updateRecords)
      state += std::string(" ") + (records.admin ? "a" : "-") + (records.report ? "r" : "-");
    return state + "\n";
  }

  // As in the fixture above, these are built in the order written here: the clock before its
  // scope, the document before the orders, and the appliers last.
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  ExposureDocument document;
  SnapshotHooks hooks;
  FakeApplierPorts ports;
  DotOrderCollectionImpl orders{document};
  FixedStationFacts facts{{"STA1", "AB", "TR1"}};
  OrderAppliers appliers{orders, RolesOf(hooks), nullptr, facts, ApplierSettings{}};
  int32_t number = 0;
};

// One message of a case: an order-dialect element, or a text message of the
// kind given.
struct CopyStep {
  // Zero marks an order-dialect element; any other letter is the kind under which the text is
  // applied. Run chooses between the two methods by this value.
  char textKind;
  std::string text;
};

class NewOrderCopyTest : public OrderAppliersTest {
protected:
  static CopyStep Dialect(Fields fields) { return {0, Fix(fields)}; }
  // Makes a new world for each run and joins the states after every step. A difference that a
  // later message would cover up again therefore still shows.
  static std::string Run(const std::vector<CopyStep> &steps, bool everyField) {
    CopyWorld world(everyField);
    std::string state;
    for (const CopyStep &step : steps) {
      const dov::RouterMessageHeader header = world.Header();
      if (step.textKind) {
        const RouterMessage message{step.text, step.text, header};
        TraceHandle trace;
        world.appliers.ApplyText(step.textKind, message, trace);
      } else {
        world.appliers.ParseDovFix(step.text, header, 0);
      }
      state += world.State() + "--\n";
    }
    return state;
  }
};

// Every message that makes an order the station did not know, applied with
// every copied field set again and with only those the new order does not
// hold yet: after each message the orders' every field, their keys and
// indexes, the customers, the exposure moved and what each follower was
// shown of the order are the same both ways.
TEST_F(NewOrderCopyTest, ANewOrderLeftWithTheFieldsItHoldsIsTheOrderEverySetterMade) {
  // This account has 25 characters, five more than the width of 20 that the case after next fills
  // exactly. Together they cover a name that must be cut and one that just fits.
  const std::string longAccount = "ACCOUNT-OF-TWENTY-FIVE-CH";
  const std::string items = "T-SUB1 C-CLIENT7 R-REL9 U-U1 G-GROUPLONG S-STA1 Z-Z A-LOC1";
  const struct {
    const char *name;
    std::vector<CopyStep> steps;
  } cases[] = {
      {"copy", {Dialect({{35, "D"}})}},
      {"copy with every item, identity and route",
       {Dialect({{35, "D"},
                 {11000, items},
                 {217, "ROUTE12345"},
                 {7468, "LOCATION"},
                 {9307, "MMID99"},
                 {143, "ARCA"},
                 {128, "DLVR5"},
                 {59, "1"}})}},
      {"copy of an account past its width", {Dialect({{35, "D"}, {115, longAccount}})}},
      {"copy of an account of its width", {Dialect({{35, "D"}, {115, std::string(20, 'W')}})}},
      {"copy without an account or trader", {Dialect({{35, "D"}, {115, ""}, {116, ""}})}},
      {"copy at the market", {Dialect({{35, "D"}, {40, "1"}, {44, ""}})}},
      {"copy of a stop", {Dialect({{35, "D"}, {40, "3"}, {99, "19.5"}, {44, ""}})}},
      {"copy of a peg", {Dialect({{35, "D"}, {40, "P"}, {44, ""}, {11000, "P-1"}})}},
      {"copy of a short sale", {Dialect({{35, "D"}, {54, "5"}, {11000, "A-LOC1 S-STA1"}})}},
      {"copy and its acknowledgement", {Dialect({{35, "D"}}), Dialect({{35, "8"}, {150, "0"}, {39, "0"}})}},
      {"acknowledgement of an unknown order", {Dialect({{35, "8"}, {150, "0"}, {39, "0"}, {11000, items}})}},
      {"acknowledgement of an unknown option",
       {Dialect({{35, "8"}, {150, "0"}, {39, "0"}, {167, "OPT"}, {201, "1"}, {202, "100"}, {11000, items}})}},
      {"fill of an unknown order",
       {Dialect({{35, "8"}, {150, "1"}, {39, "1"}, {32, "50"}, {31, "20"}, {17, "X1"}, {11000, items}})}},
      {"reject of an unknown order", {Dialect({{35, "8"}, {150, "8"}, {39, "8"}, {58, "REJ-NO"}, {11000, items}})}},
      {"reject before its copy",
       {Dialect({{35, "8"}, {150, "8"}, {39, "8"}, {58, "REJ-NO"}}), Dialect({{35, "D"}, {115, longAccount}})}},
      {"replace's new leg and its acknowledgement",
       {Dialect({{35, "D"}}), Dialect({{35, "8"}, {150, "0"}, {39, "0"}}),
        Dialect({{35, "G"}, {11, Id(2)}, {41, Id(1)}, {44, "21"}, {115, longAccount}}),
        Dialect({{35, "8"}, {150, "5"}, {39, "5"}, {11, Id(2)}, {41, Id(1)}, {44, "21"}})}},
      {"acknowledged replace of an unknown leg",
       {Dialect({{35, "D"}}), Dialect({{35, "8"}, {150, "5"}, {39, "5"}, {11, Id(3)}, {41, Id(1)}, {38, "300"}})}},
      {"text order and acknowledgement",
       {{'O', "NYSE RTR 12 O 121426 1000\nNYSE\nAB 7\nNY1\n\nBUY\n200 IBM 25.5\nDAY A\n"},
        {'K', "NYSE RTR 13 S 121426 1000\nORDER ACK\nAB 7\nNY1\n\nBUY\n200 IBM 25.5\nDAY A\n"}}},
      {"text acknowledgement of an unknown order",
       {{'K', "NYSE RTR 13 S 121426 1000\nORDER ACK\nAB 7\nNY1\n\nBUY\n200 IBM 25.5\nDAY A\n"}}},
  };
  for (const auto &c : cases) {
    // The run with every field set again is the measure. The other must match it word for word,
    // including what the followers were shown while the order was still being filled in.
    const std::string every = Run(c.steps, true);
    const std::string changed = Run(c.steps, false);
    // Two empty results would be equal too, so this makes sure that the messages did create an
    // order.
    EXPECT_NE(every.find("order "), std::string::npos) << c.name << ": no order was made";
    EXPECT_EQ(changed, every) << c.name;
  }
}

// Fills, outs and busts read their report or admin part from the parse of
// their text and make no order message: a day of every kind of dialect
// message, with repeats, possible duplicates, unknown orders and parts that
// do not read, leaves after each message the same orders, fills, notices and
// followers' views as the appliers that made the order message for every
// message.
TEST_F(OrderAppliersTest, FillsOutsAndBustsReadFromTheParseAloneLeaveWhatTheOrderMessageLeft) {
  // Many rows differ from a neighbour in one point: the same fill with and without tag 43, the
  // same out sent twice, a bust of 50 and then one of 5000. The rows near the end carry a single
  // unreadable value each, among them 4294967296, which would wrap to 0.
  const std::vector<std::vector<std::pair<int, std::string>>> day = {
      {{35, "D"}},
      {{35, "8"}, {150, "0"}, {39, "0"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {32, "50"}, {31, "19.95"}, {17, "X1"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {32, "50"}, {31, "19.95"}, {17, "X1"}, {43, "Y"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {32, "25"}, {31, "20"}, {43, "Y"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {32, "25"}, {31, "20"}},
      {{35, "8"}, {150, "2"}, {39, "2"}, {32, "100"}, {31, "20.05"}, {17, "X2"}, {44, ""}, {40, "1"}},
      {{35, "8"}, {150, "H"}, {39, "2"}, {32, "50"}, {31, "19.95"}, {10043, "8192"}},
      {{35, "8"}, {150, "H"}, {39, "2"}, {32, "5000"}, {31, "19.95"}, {10043, "8192"}},
      {{35, "8"}, {150, "G"}, {39, "2"}, {32, "100"}, {31, "20.05"}, {10046, "20.1"}},
      {{35, "D"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {40, "3"}, {99, "19.5"}, {44, ""}},
      {{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {40, "3"}, {99, "19.5"}, {44, ""}},
      {{35, "8"},
       {150, "1"},
       {39, "1"},
       {11, Id(2)},
       {55, "MSFT"},
       {54, "2"},
       {40, "3"},
       {99, "19.5"},
       {44, ""},
       {32, "100"},
       {31, "19.4"},
       {17, "M1"}},
      {{35, "8"},
       {150, "4"},
       {39, "4"},
       {11, Id(2)},
       {55, "MSFT"},
       {54, "2"},
       {40, "3"},
       {99, "19.5"},
       {44, ""},
       {10043, "1024"}},
      {{35, "8"}, {150, "4"}, {39, "4"}, {11, Id(2)}, {55, "MSFT"}, {54, "2"}, {10043, "1024"}},
      {{35, "D"}, {11, Id(3)}, {54, "5"}, {11000, "A-LOC1 S-STA1"}},
      {{35, "8"}, {150, "0"}, {39, "0"}, {11, Id(3)}, {54, "5"}, {11000, "A-LOC1 S-STA1"}},
      {{35, "8"}, {150, "6"}, {39, "6"}, {11, Id(60)}, {41, Id(3)}, {54, "5"}},
      {{35, "8"}, {150, "4"}, {39, "4"}, {11, Id(3)}, {54, "5"}, {151, "0"}, {10043, "1024"}},
      {{35, "G"}, {11, Id(4)}, {41, Id(1)}, {44, "21"}},
      {{35, "8"}, {150, "5"}, {39, "5"}, {11, Id(4)}, {41, Id(1)}, {44, "21"}},
      {{35, "8"}, {150, "E"}, {39, "E"}, {11, Id(4)}, {41, Id(1)}, {44, "21"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {11, Id(4)}, {44, "21"}, {32, "10"}, {31, "21"}, {17, "R1"}},
      {{35, "8"}, {150, "8"}, {39, "8"}, {11, Id(5)}, {58, "REJ-NO"}},
      {{35, "9"}, {434, "1"}, {11, Id(6)}, {41, Id(1)}, {10043, "4096"}, {58, "TOO LATE"}},
      {{35, "8"}, {150, "D"}, {39, "0"}, {11, Id(2)}, {378, "101"}, {55, "MSFT"}, {65, "WI"}},
      // Fills, outs and busts of orders the station does not know, or whose
      // parts do not read.
      {{35, "8"}, {150, "1"}, {39, "1"}, {11, Id(7)}, {32, "30"}, {31, "20"}, {17, "U1"}},
      {{35, "8"}, {150, "2"}, {39, "2"}, {11, Id(8)}, {32, "30"}, {31, "20"}, {17, "U2"}, {43, "Y"}},
      {{35, "8"}, {150, "4"}, {39, "4"}, {11, Id(9)}, {10043, "1024"}},
      {{35, "8"}, {150, "H"}, {39, "2"}, {11, Id(9)}, {32, "10"}, {31, "20"}, {10043, "8192"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {32, "-5"}, {31, "20"}, {17, "N1"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {32, "5"}, {31, "abc"}, {17, "N2"}},
      {{35, "8"}, {150, "1"}, {39, "1"}, {32, "5"}, {31, "20"}, {44, "x1"}, {17, "N3"}},
      {{35, "8"}, {150, "4"}, {39, "4"}, {38, "-1"}, {10043, "1024"}},
      {{35, "8"}, {150, "H"}, {39, "2"}, {32, "4294967296"}, {31, "20"}, {10043, "8192"}},
      // Status only, without an exec type.
      {{35, "8"}, {39, "1"}, {11, Id(1)}, {32, "5"}, {31, "20"}, {17, "S1"}},
      {{35, "8"}, {39, "4"}, {11, Id(1)}, {10043, "1024"}},
  };
  // The texts are made once, so both runs read exactly the same messages.
  std::vector<CopyStep> steps;
  for (const auto &fields : day)
    steps.push_back({0, Fix(fields)});
  const auto run = [&](bool orderMessageForEveryKind) {
    // The first switch is off in both runs; only the one for the order message changes. FullState
    // is taken after each message, because it also has the fills, the wording of the notices and
    // the records each update carried.
    CopyWorld world(false, orderMessageForEveryKind);
    std::vector<std::string> states;
    for (const CopyStep &step : steps) {
      world.appliers.ParseDovFix(step.text, world.Header(), 0);
      states.push_back(world.FullState());
    }
    return states;
  };
  const std::vector<std::string> before = run(true);
  const std::vector<std::string> after = run(false);
  // The lists are walked by one index, so their lengths have to agree before the loop.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(after[i], before[i]) << "after message " << i << ": " << steps[i].text;
  // The day reached what it is for: fills counted and repeated, outs,
  // busts, and messages refused.
  for (const char *seen : {"exec X1", "exec X2", "exec M1", "exec R1", "exec U1", "notice", "a-", "-r"})
    EXPECT_NE(before.back().find(seen), std::string::npos) << seen;
}

} // namespace
} // namespace qel

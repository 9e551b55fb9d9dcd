/*
 * Compares whole description lines, blanks included, for finished orders, working orders and rows
 * without an order. Most tests fill a CellTestOrder and go through Describe, which feeds
 * DescribeRow from a real order link; the row without an order uses a map of cells instead. The
 * spacing is part of what is checked, so a changed blank in a prefix or detail breaks these tests.
 */
#include "app/blotter/cells/RowDescription.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/cells/olvOrderLink.h"
#include "app/blotter/cells/testing/CellTestOrder.h"
#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {
namespace {

using testing::CellTestOrder;

// The cells and the details come from the same order, as the link and the last argument both point
// at it.
std::string Describe(CellTestOrder &o, bool expanded = false) {
  olvOrderLink link{&o.order, -1};
  OrderCellContext context;
  context.today = 260105;
  return DescribeRow(
      expanded, [&](int column) { return link.GetText(column, context); }, &o.order);
}

TEST(RowDescription, FinishedSellOrder) {
  CellTestOrder o;
  o.record->sideWord = "SL";
  o.record->quantity = 500;
  o.record->executed = 500;
  o.record->averagePrice = 120.5;
  EXPECT_EQ(Describe(o), "[-]  SLD 500 XYZ @ 120.50 for A100");
  EXPECT_EQ(Describe(o, true), "[+]  SLD 500 XYZ @ 120.50 for A100");
}

TEST(RowDescription, FinishedOrderKeepsOnlyInfoAndLocate) {
  CellTestOrder o;
  o.record->quantity = 100;
  o.record->cancelled = 100;
  // The extra lists "M" first and "I" last; both must vanish, and the details follow the code's
  // own order.
  o.record->customerExtra = "M-50 CX-hello AX-LOC1 I-5";
  o.record->itemG = "A1";
  // The details end in a blank and " for " starts with one, hence the two blanks after the
  // bracket.
  EXPECT_EQ(Describe(o), "[-]  BOT 0 XYZ @ 0 ( Info:hello Locate:LOC1 )  for A100 A1");
}

TEST(RowDescription, WorkingOrderDetails) {
  const struct {
    const char *extra;
    const char *route;
    std::string details;
  } kCases[] = {
      {"I-5Q200", "NYSE", "Disc:5 Cents 200 Qty "},
      {"I-50Q7", "NYSE", "Disc:50 Cents 7 Qty "},
      {"I-3", "NYSE", "Disc:3 "},
      {"M-100", "NYSE", "Max:100 "},
      {"P-B-2", "NYSE", "Peg:Bid Down 2 Cents "},
      {"P-A", "NYSE", "Peg:Ask "},
      {"P-M3", "NYSE", "Peg:Mid Up 3 Cents "},
      {"P-X", "NYSE", "Peg:"},
      {"E-93000", "NYSE", "Good Till: 09:30:00"},
      {"FC-AD", "LIQUID", "Algo:Adaptive "},
      {"FC-4A", "DARK1", "Algo:Crossfinder "},
      {"FC-2", "NYSE", "Algo:% Volume "},
      {"FC-AD", "NYSE", ""},
      {"FC-1", "LIQUIDX", "Algo:VWAP "},
      {"ES-5", "LIQUID", "Agro:Medium "},
      {"ES-15", "NYSE", "Agro:Highly Aggressive "},
      {"ES-15", "LIQUID", ""},
      {"M-100 I-5Q200 P-B-2 E-153000 CX-x", "NYSE",
       "Max:100 Disc:5 Cents 200 Qty Peg:Bid Down 2 Cents Good Till: 15:30:00Info:x "},
  };
  for (const auto &c : kCases) {
    CellTestOrder o;
    o.record->customerExtra = c.extra;
    o.record->targetLocation = c.route;
    const std::string head = "[-]  BUY 1,000 XYZ @ 10.5";
    const std::string tail = " for A100";
    // A code without a name, such as "ES-15" for LIQUID, yields no details, and then the brackets
    // must be missing too.
    const std::string expected = c.details.empty() ? head + tail : head + " ( " + c.details + ") " + tail;
    EXPECT_EQ(Describe(o), expected) << c.extra << " " << c.route;
  }
}

TEST(RowDescription, GoodTillThatIsNoTimeIsLeftOutAndLogged) {
  dov::ScopedTraceLines lines;
  // One value that is no number, one above 235959 and one below 0. The log is checked once, after
  // all three.
  for (const char *bad : {"E-9AM", "E-999999", "E--5"}) {
    CellTestOrder o;
    o.record->customerExtra = bad;
    EXPECT_EQ(Describe(o), "[-]  BUY 1,000 XYZ @ 10.5 for A100") << bad;
  }
  EXPECT_TRUE(lines.Has("good-till time"));
}

TEST(RowDescription, RowWithoutOrderUsesItsCells) {
  std::map<int, std::string> cells = {{6, "BUY"}, {-4, "BUY"}, {7, "300"}, {8, "XYZ"}, {11, "ACC"}};
  auto cell = [&](int column) { return cells.count(column) ? cells[column] : std::string(); };
  EXPECT_EQ(DescribeRow(true, cell, nullptr), "[+]  BUY 300 XYZ for ACC");
  // Cell -4 still holds "BUY", but without cell 6 the side is not shown. The reader captures the
  // map by reference, so the erase takes effect.
  cells.erase(6);
  EXPECT_EQ(DescribeRow(false, cell, nullptr), "[-]  300 XYZ for ACC");
  cells.clear();
  EXPECT_EQ(DescribeRow(false, cell, nullptr), "[-] ");
}

TEST(RowDescription, CutAt127) {
  CellTestOrder o;
  // Max, info and locate alone take 35 + 36 + 38 = 109 characters. With the 25 of the head and the
  // 3 of the opening bracket that makes 137, already past the limit.
  o.record->customerExtra =
      "CX-" + std::string(30, 'a') + " AX-" + std::string(30, 'b') + " M-" + std::string(30, '1') + " FC-7 ES-15";
  o.record->account = std::string(20, 'c');
  const std::string line = Describe(o);
  EXPECT_EQ(line.size(), kDescriptionWidth);
  // The cut falls at the end, so the start of the line stays whole.
  EXPECT_EQ(line.substr(0, 26), "[-]  BUY 1,000 XYZ @ 10.5 ");
}

} // namespace
} // namespace qel

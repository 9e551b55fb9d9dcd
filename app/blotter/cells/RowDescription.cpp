/*
 * Builds the one-line text of a blotter row from a cell reader and, where there is one, the row's
 * order. DescribeRow writes a finished order from its working figures and any other row from its
 * cells, then adds the details, the account part and the final cut. DescribeOrderDetails looks up
 * one customer-extra item after another and hands the values to small formatters. Algorithm and
 * aggression codes are translated by tables picked by destination. A good-till value that cannot
 * be read is logged and left out, and the rest of the line is still built.
 */
#include "app/blotter/cells/RowDescription.h"

#include <fmt/printf.h>

#include <string_view>

#include "app/orders/DotOrder.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// Both views point at string literals, so a name may be returned and used after the lookup. The
// names carry their own trailing blank.
struct CodeName {
  std::string_view code;
  std::string_view name;
};

// clang-format off
constexpr CodeName kLiquidAlgorithms[] = {
    {"AD", "Algo:Adaptive "}, {"AG", "Algo:Aggressive "}, {"H2", "Algo:H2O "},
    {"AS", "Algo:Adaptive IS "}, {"1", "Algo:VWAP "}, {"IL", "Algo:Illiquid "}};
constexpr CodeName kDarkAlgorithms[] = {
    {"9", "Algo:Pathfinder "}, {"4A", "Algo:Crossfinder "}, {"C", "Algo:Strike "}, {"B", "Algo:Guerilla "},
    {"D", "Algo:WorkIt IW "}, {"4", "Algo:WorkIt "}, {"1", "Algo:VWAP "}, {"3", "Algo:TWAP "},
    {"7", "Algo:Float "}, {"6", "Algo:Reserve "}, {"5A", "Algo:Top Of Book "}, {"2A", "Algo:10b-18 "},
    {"6A", "Algo:Pre-PO "}};
// The same code can differ by table: "6" is Reserve for DARK1 but TWAP here.
constexpr CodeName kOtherAlgorithms[] = {
    {"1", "Algo:VWAP "}, {"2", "Algo:% Volume "}, {"3", "Algo:Iceberg "}, {"4", "Algo:HUNT "},
    {"5", "Algo:STOP "}, {"6", "Algo:TWAP "}, {"7", "Algo:Sliding Volume Participation "},
    {"8", "Algo:Summit Runner "}, {"9", "Algo:Time Trigger "}, {"10", "Algo:Shadow "},
    {"11", "Algo:Implementation Short Fall "}, {"12", "Algo:In Line "}, {"13", "Algo:Strict Volume Percent "},
    {"14", "Algo:Help "}, {"15", "Algo:Target Close "}, {"16", "Algo:Market On Close "}};
constexpr CodeName kLiquidAggression[] = {{"0", "Agro:Low "}, {"5", "Agro:Medium "}, {"10", "Agro:High "}};
constexpr CodeName kOtherAggression[] = {
    {"0", "Agro:Patient "}, {"5", "Agro:Normal "}, {"10", "Agro:Aggressive "}, {"15", "Agro:Highly Aggressive "}};
// clang-format on

template <size_t N> std::string_view NameOf(const CodeName (&table)[N], const std::string &code) {
  for (const CodeName &row : table)
    if (row.code == code)
      return row.name;
  // An unknown code gives an empty view, so appending it adds nothing to the details.
  return {};
}

std::string_view AlgorithmName(const std::string &destination, const std::string &code) {
  // Matched exactly: a destination such as "LIQUIDX" uses the general table.
  if (destination == "LIQUID")
    return NameOf(kLiquidAlgorithms, code);
  if (destination == "DARK1")
    return NameOf(kDarkAlgorithms, code);
  return NameOf(kOtherAlgorithms, code);
}

std::string_view AggressionName(const std::string &destination, const std::string &code) {
  return destination == "LIQUID" ? NameOf(kLiquidAggression, code) : NameOf(kOtherAggression, code);
}

// "5Q200" splits at the Q into "Disc:5 Cents 200 Qty "; without a Q the value is shown as it is.
std::string DiscretionDetail(const std::string &value) {
  const size_t q = value.find('Q');
  if (q == std::string::npos)
    return "Disc:" + value + " ";
  return "Disc:" + value.substr(0, q) + " Cents " + value.substr(q + 1) + " Qty ";
}

// Reads value[0] for the price pegged to, so the value must not be empty; the caller checks that.
// "B-2" gives "Peg:Bid Down 2 Cents " and "M3" gives "Peg:Mid Up 3 Cents ". An unknown letter adds
// no word.
std::string PegDetail(const std::string &value) {
  std::string text = "Peg:";
  switch (value[0]) {
  case 'A':
    text += "Ask ";
    break;
  case 'B':
    text += "Bid ";
    break;
  case 'M':
    text += "Mid ";
    break;
  default:
    break;
  }
  if (value.size() > 1) {
    const bool down = value[1] == '-';
    text += down ? "Down " : "Up ";
    // Skips the letter and, for a move down, the minus sign as well.
    text += value.substr(down ? 2 : 1);
    text += " Cents ";
  }
  return text;
}

// "E" is the good-till time of day, hhmmss.
std::string GoodTillDetail(DotOrder &order, const std::string &value) {
  auto read = dov::ReadInt32InRange(value, "good-till time", 0, 235959);
  if (!read) {
    BugOutLog(3, __FILE__, __LINE__, "DescribeRow[%s] %s", order.GetOrderKey().c_str(),
              read.error().Describe().c_str());
    return {};
  }
  const int32_t hhmmss = *read;
  // The number has lost any leading zero, so the fields are cut out by division: 93000 gives 9,
  // 930 % 100 = 30 and 0, shown as 09:30:00.
  return fmt::sprintf("Good Till: %02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

} // namespace

std::string DescribeOrderDetails(DotOrder &order, bool finished) {
  const std::string &extra = order.GetCustomerExtra();
  // An item with an empty value is skipped. The order of the lookups below fixes the order of the
  // details, whatever the order in the customer extra.
  auto item = [&](const char *name) { return dov::dialect::FindTokenValue(name, extra.c_str()); };
  std::string details;
  if (!finished) {
    const std::string destination = order.GetRoute();
    if (std::string v = item("M"); !v.empty())
      details += "Max:" + v + " ";
    if (std::string v = item("I"); !v.empty())
      details += DiscretionDetail(v);
    if (std::string v = item("P"); !v.empty())
      details += PegDetail(v);
    if (std::string v = item("E"); !v.empty())
      details += GoodTillDetail(order, v);
    if (std::string v = item("FC"); !v.empty())
      details += AlgorithmName(destination, v);
    if (std::string v = item("ES"); !v.empty())
      details += AggressionName(destination, v);
  }
  if (std::string v = item("CX"); !v.empty())
    details += "Info:" + v + " ";
  if (std::string v = item("AX"); !v.empty())
    details += "Locate:" + v + " ";
  return details;
}

std::string DescribeRow(bool expanded, const RowCellText &cell, DotOrder *order) {
  std::string line = expanded ? "[+] " : "[-] ";
  // Writes the prefix only together with a text, so an empty cell leaves no stray " @ " or " for
  // ".
  auto add = [&line](const char *prefix, const std::string &text) {
    if (!text.empty())
      line += prefix + text;
  };
  // A row without an order is never finished and is described from its cells. A fully cancelled
  // order is finished too and reads "BOT 0 XYZ @ 0".
  const bool finished = order && order->GetWorkingOpenQuantity() <= 0;
  if (finished) {
    const std::string side = order->GetSide();
    // The side text goes through its FIX code to reach the past form: "SL" becomes "SLD" and "BUY"
    // becomes "BOT".
    line += " " + dov::dialect::GetSideWord(dov::dialect::GetFixSideCode(side.c_str()), 2);
    line += " " + std::to_string(order->GetWorkingExecutedQuantity());
    add(" ", cell(8));
    line += " @ " + dov::FormatPriceText(order->GetWorkingAveragePrice());
  } else {
    // Cell 6 decides whether a side appears at all, while cell -4 supplies its text.
    if (!cell(6).empty())
      add(" ", cell(-4));
    add(" ", cell(7));
    add(" ", cell(8));
    add(" @ ", cell(9));
  }
  if (order) {
    const std::string details = DescribeOrderDetails(*order, finished);
    if (!details.empty())
      line += " ( " + details + ") ";
  }
  add(" for ", cell(11));
  add(" ", cell(19));
  // Tested first because resize would pad a shorter line with null characters.
  if (line.size() > kDescriptionWidth)
    line.resize(kDescriptionWidth);
  return line;
}

} // namespace qel

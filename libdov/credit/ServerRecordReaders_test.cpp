/*
 * Checks that account values sent by the server land in the right field of a CTarv6Account and
 * come back through the right reader. One table ties a value code to how it is coded, the change
 * bit it sets and the reader that returns it. For a row, Payload builds the server's text, ApplyTo
 * feeds it to a record, and the reader's result is compared as text with what Expected derives
 * from the same code. The table is run twice over: once with its codes together in one record,
 * once with a fresh record per row. A separate test keeps the start value apart from the equity
 * adjustment.
 */
#include "libdov/credit/ServerRecordReaders.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "libdov/credit/testing/FakeCreditServices.h"

namespace dov {
namespace {

using testing::AccountValues;
using testing::ApplyTo;
using testing::Int64Value;
using testing::NumberValue;
using testing::RawWordValue;
using testing::SignedWordValue;
using testing::TextValue;
using testing::WordValue;
namespace read = tarv6read;

// How the server codes a value: the record must read each code in its own kind.
enum class Kind { Number, Integer, Text, Word, Int32, Raw32 };

// A value that tells the codes apart, so that a reader on the wrong code
// shows up as the neighbour's value.
std::string Payload(Kind kind, int code) {
  // The value is computed from the code, so two codes of one kind never share a value: 106 carries
  // 106000 and 107 carries 107000. The quarter in a Number is exact in binary, so it prints
  // cleanly, and a reader that drops the fraction fails. Int32 values are negative on purpose of
  // the check: 141 carries -141, which would print as 4294967155 if it were read as unsigned.
  switch (kind) {
  case Kind::Number:
    return NumberValue(code, code + 0.25);
  case Kind::Integer:
    return Int64Value(code, int64_t{code} * 1000);
  case Kind::Text:
    return TextValue(code, fmt::format("T{}", code));
  case Kind::Word:
    return WordValue(code, static_cast<uint32_t>(code) * 3);
  case Kind::Int32:
    return SignedWordValue(code, -code);
  case Kind::Raw32:
    return RawWordValue(code, code * 7);
  }
  return {};
}

// Mirrors Payload as text and must change together with it: the same code and kind have to give
// the same number in both. For code 119, a Word, Payload sends 357 and this returns "357"; for
// code 131, a Raw32, both use 917.
std::string Expected(Kind kind, int code) {
  switch (kind) {
  case Kind::Number:
    return fmt::format("{}", code + 0.25);
  case Kind::Integer:
    return fmt::format("{}", int64_t{code} * 1000);
  case Kind::Text:
    return fmt::format("T{}", code);
  case Kind::Word:
    return fmt::format("{}", code * 3);
  case Kind::Int32:
    return fmt::format("{}", -code);
  case Kind::Raw32:
    return fmt::format("{}", code * 7);
  }
  return {};
}

// Turns a reader's result into text, so that readers returning doubles, integers and words fit the
// one function type in Row and one comparison serves them.
template <typename T> std::string Text(T v) { return fmt::format("{}", v); }

// One expectation about one code. A code may have more than one row when more than one reader
// returns it, as 130 does; such rows must stand next to each other, because the combined payload
// skips only a repeat that directly follows.
struct Row {
  int code;
  Kind kind;
  uint32_t bit; // what a change sets in the change-flags word
  const char *meaning;
  std::function<std::string(const CTarv6Account &)> read;
};

// The account record's value codes, one row per code the record holds (124,
// the scenario map, has its own tests). Where the credit rules read a value
// the row reads it through their reader, so a reader on the wrong code fails
// here; the other rows read the record's own accessor.
const std::vector<Row> &AccountRows() {
  using A = const CTarv6Account &;
  // Built on the first call and shared by both loops of the test. Many rows expect bit 0x1, so the
  // bit alone does not identify a code; the value check does that, and the bit check shows which
  // group of changes is reported.
  static const std::vector<Row> rows = {
      {102, Kind::Number, 0x8, "margin requirement incl open",
       [](A a) { return Text(read::GetMarginRequirementInclOpen(a)); }},
      {103, Kind::Number, 0x10, "margin requirement excl open",
       [](A a) { return Text(read::GetMarginRequirementExclOpen(a)); }},
      {104, Kind::Number, 0x80, "today's profit and loss", [](A a) { return Text(read::GetTodayProfitLoss(a)); }},
      {105, Kind::Number, 0x1, "start value (the window's)", [](A a) { return Text(a.StartValue()); }},
      {106, Kind::Integer, 0x1, "margin limit incl open", [](A a) { return Text(read::GetMarginLimitInclOpen(a)); }},
      {107, Kind::Integer, 0x1, "max order quantity", [](A a) { return Text(read::GetMaxOrderQuantity(a)); }},
      {108, Kind::Integer, 0x1, "margin limit excl open", [](A a) { return Text(read::GetMarginLimitExclOpen(a)); }},
      {109, Kind::Integer, 0x1, "max order money", [](A a) { return Text(read::GetMaxOrderMoney(a)); }},
      {110, Kind::Integer, 0x1, "symbol limit incl open", [](A a) { return Text(read::GetSymbolLimitInclOpen(a)); }},
      {111, Kind::Integer, 0x1, "gross limit by symbol", [](A a) { return Text(read::GetSymbolLimitExclOpen(a)); }},
      {112, Kind::Integer, 0x1, "loss limit", [](A a) { return Text(read::GetDailyLossLimit(a)); }},
      {113, Kind::Text, 0x1, "parent account", [](A a) { return read::GetGroupName(a); }},
      {114, Kind::Integer, 0x100, "shares traded", [](A a) { return Text(a.SharesTraded()); }},
      {115, Kind::Integer, 0x1, "interval money limit", [](A a) { return Text(read::GetIntervalMoneyLimit(a)); }},
      {116, Kind::Integer, 0x1, "same side/symbol/exchange per second",
       [](A a) { return Text(read::GetIntervalCountLimit(a)); }},
      {117, Kind::Number, 0x20, "amount 117", [](A a) { return Text(a.Amount117()); }},
      {118, Kind::Number, 0x40, "amount 118", [](A a) { return Text(a.Amount118()); }},
      {119, Kind::Word, 0x800, "account attributes", [](A a) { return Text(read::GetFlags(a)); }},
      {120, Kind::Integer, 0x1, "equity base", [](A a) { return Text(read::GetEquityPart(a)); }},
      {121, Kind::Integer, 0x1, "amount 121", [](A a) { return Text(a.Amount121()); }},
      {122, Kind::Word, 0x400, "value 122", [](A a) { return Text(a.Value122()); }},
      {123, Kind::Number, 0x2, "concentration base", [](A a) { return Text(read::GetConcentrationBase(a)); }},
      {125, Kind::Word, 0x200, "value 125", [](A a) { return Text(a.Value125()); }},
      {126, Kind::Number, 0x8000, "amount 126", [](A a) { return Text(a.Amount126()); }},
      {127, Kind::Number, 0x10000, "amount 127", [](A a) { return Text(a.Amount127()); }},
      {128, Kind::Text, 0x20000, "concentration text", [](A a) { return read::GetConcentrationText(a); }},
      {129, Kind::Integer, 0x1, "net exposure equity", [](A a) { return Text(read::GetAlternativeEquity(a)); }},
      // The equity adjustment the margin figures add: a whole number used as a double.
      {130, Kind::Integer, 0x1, "equity adjustment",
       [](A a) { return Text(static_cast<int64_t>(read::GetEquityAdjustment(a))); }},
      {130, Kind::Integer, 0x1, "equity adjustment (equity part)", [](A a) { return Text(read::GetEquityPart2(a)); }},
      {131, Kind::Raw32, 0x40000, "value limit 0 value", [](A a) { return Text(read::GetValueLimitCurrent(a, 0)); }},
      {132, Kind::Raw32, 0x1, "value limit 0 limit", [](A a) { return Text(read::GetValueLimit(a, 0)); }},
      {133, Kind::Raw32, 0x80000, "value limit 1 value", [](A a) { return Text(read::GetValueLimitCurrent(a, 1)); }},
      {134, Kind::Raw32, 0x1, "value limit 1 limit", [](A a) { return Text(read::GetValueLimit(a, 1)); }},
      {135, Kind::Raw32, 0x100000, "value limit 2 value", [](A a) { return Text(read::GetValueLimitCurrent(a, 2)); }},
      {136, Kind::Raw32, 0x1, "value limit 2 limit", [](A a) { return Text(read::GetValueLimit(a, 2)); }},
      {137, Kind::Raw32, 0x200000, "value limit 3 value", [](A a) { return Text(read::GetValueLimitCurrent(a, 3)); }},
      {138, Kind::Raw32, 0x1, "value limit 3 limit", [](A a) { return Text(read::GetValueLimit(a, 3)); }},
      {139, Kind::Raw32, 0x1, "max market order money", [](A a) { return Text(read::GetMaxMarketOrderMoney(a)); }},
      {141, Kind::Int32, 0x1, "layering imbalance", [](A a) { return Text(read::GetMaxLayeringImbalance(a)); }},
      {142, Kind::Int32, 0x1, "layering imbalance per exchange",
       [](A a) { return Text(read::GetMaxLayeringImbalancePerExchange(a)); }},
      {143, Kind::Int32, 0x1, "orders per side and symbol",
       [](A a) { return Text(read::GetMaxOrdersPerSidePerSymbol(a)); }},
      {144, Kind::Raw32, 0x1, "orders per side, symbol and exchange",
       [](A a) { return Text(read::GetMaxOrdersPerSidePerSymbolPerExchange(a)); }},
      {145, Kind::Raw32, 0x1, "OTC max money", [](A a) { return Text(read::GetOtcMaxMoney(a)); }},
      {146, Kind::Int32, 0x1, "pre-market max money", [](A a) { return Text(read::GetPreMarketMaxMoney(a)); }},
  };
  // The reference stays valid after the return because the table is static.
  return rows;
}

// Runs the table in two passes that catch different mistakes. With the codes together, a reader on
// the wrong code returns another row's value; with one code alone, the change flags can be pinned
// to a single value.
TEST(ServerRecordReadersTest, EveryAccountCodeReadsInItsKindAndSetsItsBit) {
  // All codes in one payload: each reader must find its own code's value.
  Tarv6UpdateCounter counter;
  CTarv6Account all("ACC1", counter);
  std::string values;
  // Starts at 0, which is no code in the table, so the first row is always added.
  int last = 0;
  for (const Row &row : AccountRows()) {
    // Code 130 has two rows but must be sent once, so a row that repeats the code before it adds
    // nothing to the payload.
    if (row.code != last)
      values += Payload(row.kind, row.code);
    last = row.code;
  }
  // Applied in one go, before the first read, so the readers below see a record that already holds
  // the neighbouring codes too.
  ApplyTo(all, AccountValues(values));

  for (const Row &row : AccountRows()) {
    // Names the row in a failure message; without it a mismatch inside the loop would not tell
    // which code broke.
    SCOPED_TRACE(fmt::format("code {} ({})", row.code, row.meaning));
    EXPECT_EQ(Expected(row.kind, row.code), row.read(all));
    // Alone on a fresh record, the value sets its own change bit and no other.
    CTarv6Account one("ACC2", counter);
    // The record is new for each row, since flags left by an earlier row would mix with this
    // one's.
    ApplyTo(one, AccountValues(Payload(row.kind, row.code)));
    EXPECT_EQ(Expected(row.kind, row.code), row.read(one));
    // Compares the whole flags word, so an extra bit fails as surely as a missing one. Both sides
    // are formatted in hex to make a failure readable against the table.
    EXPECT_EQ(fmt::format("{:#x}", row.bit), fmt::format("{:#x}", one.GetChangeFlags()));
  }
}

// Codes 105 and 130 are both account-level amounts but must not feed each other. A start value of
// 5000 leaves the adjustment at 0, and the later adjustment of -2500 leaves the start value at
// 5000.
TEST(ServerRecordReadersTest, TheStartValueIsNoEquityAdjustment) {
  Tarv6UpdateCounter counter;
  CTarv6Account a("ACC1", counter);
  ApplyTo(a, AccountValues(NumberValue(105, 5000)));
  EXPECT_EQ(0, read::GetEquityAdjustment(a));
  // Applied to the same record as the start value, so the checks below also show that a second
  // payload keeps what the first one set and that a negative adjustment keeps its sign.
  ApplyTo(a, AccountValues(Int64Value(130, -2500)));
  EXPECT_EQ(-2500, read::GetEquityAdjustment(a));
  EXPECT_EQ(5000, a.StartValue());
}

} // namespace
} // namespace dov

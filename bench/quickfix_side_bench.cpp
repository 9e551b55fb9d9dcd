// The station's dialect parse beside a full FIX engine's, on the same
// 21-field execution report in one run, so that the ratio is measured rather
// than remembered. The engine reads the report's standard FIX form; the
// station reads its raw form (the same tag=value fields without the session
// envelope).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/quickfix_side_parse.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

// The message type must stay first: Fix puts tags 8 and 9 directly in front of this list, and the
// standard wants tag 35 third.
Fields Report() {
  // The prefix is joined directly to a time of day, and its first eight characters serve alone in
  // the execution id: 20260105- would give EX20260105-123.
  const std::string today = dov::CDovFix::StartDatePrefix();
  return {{dov::tag::kMsgType, "8"},
          {dov::tag::kSenderCompID, "ROUTER01"},
          {dov::tag::kTargetCompID, "STATION1"},
          {dov::tag::kSendingTime, today + "14:30:05.123"},
          {dov::tag::kClOrdID, "a15-ABC-1234"},
          {dov::tag::kExecType, "1"},
          {dov::tag::kOrdStatus, "1"},
          {dov::tag::kExecID, "EX" + today.substr(0, 8) + "-123"},
          {dov::tag::kTransactTime, today + "14:30:05"},
          {dov::tag::kSide, "1"},
          {dov::tag::kOrderQty, "1000"},
          {dov::tag::kSymbol, "IBM"},
          {dov::tag::kOrdType, "2"},
          {dov::tag::kPrice, "25.500000"},
          {dov::tag::kLastShares, "300"},
          {dov::tag::kLastPx, "25.490000"},
          {dov::tag::kLeavesQty, "700"},
          {dov::tag::kTimeInForce, "0"},
          {dov::tag::kDeliverToCompID, "NYSE"},
          {dov::tag::kStatusBits, "0"},
          {dov::tag::kText, "Partial fill at the bid"}};
}

// The separator closes every field, the last one too, so the length and checksum taken in Fix
// count it.
std::string Raw(const Fields &fields) {
  std::string text;
  for (const auto &[tag, value] : fields)
    text += std::to_string(tag) + "=" + value + "\x01";
  return text;
}

// BeginString, BodyLength and CheckSum around the fields.
std::string Fix(const Fields &fields) {
  const std::string body = Raw(fields);
  // The literal is split after the separator because a hex escape takes in every hex digit that
  // follows it: written together, the 9 would become part of the escape.
  std::string text = "8=FIX.4.2\x01"
                     "9=" +
                     std::to_string(body.size()) + "\x01" + body;
  unsigned sum = 0;
  // The sum covers every byte before the checksum field, separators included. Reading them as
  // unsigned keeps bytes above 127 from being subtracted. A remainder of 7 is written as 10=007.
  for (unsigned char c : text)
    sum += c;
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "10=%03u\x01", sum % 256);
  return text + checksum;
}

void SetRate(benchmark::State &state) {
  state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DovFixParse(benchmark::State &state) {
  const std::string text = Raw(Report());
  for (auto _ : state) {
    dov::CDovFix msg;
    const int count = msg.Parse(text, true);
    // The expected count is tied to the list in Report, so a change to its fields may need a
    // change here. The break is needed because SkipWithError does not leave the loop itself.
    if (count != 20) {
      state.SkipWithError("Parse did not read every field");
      break;
    }
    benchmark::DoNotOptimize(count);
  }
  SetRate(state);
}

void BM_QuickfixParse(benchmark::State &state) {
  const std::string text = Fix(Report());
  for (auto _ : state) {
    const int count = QuickfixParseFieldCount(text);
    // Only body fields are counted on this side, so the test is for a positive count and not for
    // the station's number.
    if (count <= 0) {
      state.SkipWithError("the engine did not read the message");
      break;
    }
    benchmark::DoNotOptimize(count);
  }
  SetRate(state);
}

void BM_DovFixParseAndFormat(benchmark::State &state) {
  const std::string text = Raw(Report());
  // One output string serves all iterations, whereas the engine's side makes a new string for each
  // message; keep this in mind when comparing the two.
  std::string out;
  for (auto _ : state) {
    dov::CDovFix msg;
    msg.Parse(text, true);
    benchmark::DoNotOptimize(msg.Format(out, true));
  }
  SetRate(state);
}

void BM_QuickfixParseAndFormat(benchmark::State &state) {
  const std::string text = Fix(Report());
  for (auto _ : state)
    benchmark::DoNotOptimize(QuickfixFormatLength(text));
  SetRate(state);
}

} // namespace

BENCHMARK(BM_DovFixParse);
BENCHMARK(BM_QuickfixParse);
BENCHMARK(BM_DovFixParseAndFormat);
BENCHMARK(BM_QuickfixParseAndFormat);

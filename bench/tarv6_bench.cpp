// The credit-limit server's account records and the stress arithmetic the
// credit check runs before each order.
#include <benchmark/benchmark.h>

#include <string>

#include "app/marketdata/exposure/PositionExposure.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

namespace {

// Builds binary account payloads in memory, then times applying them to an account record, reading
// its changes back and running one order's arithmetic over its positions. The payload helpers run
// before the timed loops, so encoding is not measured. Every Apply takes a new number from the
// counter that the account was constructed with. The two Apply benchmarks alternate two payloads,
// while the other two load the account once and work on what it holds.
constexpr int kPositions = 1000;

// Gives one code byte followed by the length-prefixed content.
std::string Section(uint8_t code, const std::string &content) {
  std::string s(1, static_cast<char>(code));
  return dov::AppendLengthPrefixed(s, content);
}

// A thousand positions with quantities, money, prices and a price step.
std::string ThousandPositions(int salt) {
  std::string entries;
  for (int i = 0; i < kPositions; ++i) {
    // Entries have no separator: each begins with code 1 and its symbol, and the coded values
    // after it run on until the next code 1.
    entries.push_back(1);
    dov::AppendLengthPrefixed(entries, "SYM" + std::to_string(i));
    for (int code : {2, 3, 4, 5}) {
      entries.push_back(static_cast<char>(code));
      // For i = 8, code 3 and salt 1 this is 100 * 1 + 3 + 1 = 104. The salt shifts every number,
      // so two salts give payloads that differ in each value.
      dov::AppendInt64Value(entries, 100 * (i % 7) + code + salt);
    }
    for (int code : {11, 12, 13, 14, 17, 23}) {
      entries.push_back(static_cast<char>(code));
      // For i = 14, code 11 and salt 0 this is 12.5 * 1 + 11 = 23.5.
      dov::AppendNumberValue(entries, 12.5 * (i % 13) + code + salt);
    }
  }
  return Section(dov::kTarv6PositionsSection, entries);
}

void BM_ApplyThousandPositions(benchmark::State &state) {
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account("ACC1", counter);
  // Alternating the two makes every pass change the numbers of all positions; one payload applied
  // again and again would bring no new values after the first pass.
  const std::string payloads[2] = {ThousandPositions(0), ThousandPositions(1)};
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(account.Apply(payloads[n++ % 2], counter.Next()));
  // An item is one whole payload, not one position.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyThousandPositions);

void BM_ApplySingleValueChange(benchmark::State &state) {
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account("ACC1", counter);
  // Loaded outside the timing, so the single value lands in an account that already holds a
  // thousand positions.
  account.Apply(ThousandPositions(0), counter.Next());
  std::string payloads[2];
  for (int k = 0; k < 2; ++k) {
    std::string value(1, static_cast<char>(102));
    // The two payloads carry 1000.25 and 1001.25, so the value differs from the stored one on each
    // pass.
    dov::AppendNumberValue(value, 1000.25 + k);
    payloads[k] = Section(dov::kTarv6ValuesSection, value);
  }
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(account.Apply(payloads[n++ % 2], counter.Next()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplySingleValueChange);

void BM_GetChangesThousandPositions(benchmark::State &state) {
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account("ACC1", counter);
  account.Apply(ThousandPositions(0), counter.Next());
  // Declared outside the loop, so constructing the strings is not timed.
  std::string out, image;
  for (auto _ : state)
    benchmark::DoNotOptimize(account.GetChanges(out, 0, 0x7, &image));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetChangesThousandPositions);

// One table: every position of the account through the exposure, stress
// and scenario arithmetic of one order.
void BM_ExposureAndStressTable(benchmark::State &state) {
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account("ACC1", counter);
  account.Apply(ThousandPositions(0), counter.Next());
  for (auto _ : state) {
    double sum = 0;
    // Relies on the loaded positions having the ids 0 to 999: the result of GetById is
    // dereferenced without a test.
    for (uint32_t id = 0; id < kPositions; ++id) {
      dov::CTarv6PositionData &p = *account.Positions().GetById(id);
      sum += qel::ExposureWithBuy(p, 100, 1000) + qel::ExposureWithSell(p, 100, -1000);
      sum += qel::IsOrderExposedToMove(p, 1, 'B', 100) ? 1 : 0;
      // Both ends are included, which makes 21 stress steps a position and 21,000 a pass.
      for (int steps = -10; steps <= 10; ++steps)
        sum += qel::StressedOrderValue(p, steps, 'B', 100, 10, 1, 0, false);
      // The id != 0 argument is false for the first position alone, which marks where a new pass
      // over the table begins.
      qel::AddScenarioTotals(account, &p, 'B', 100, 10, id != 0, 1, 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExposureAndStressTable);

} // namespace

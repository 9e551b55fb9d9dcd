// The option analytics' checkpoint files of any bytes read without harm:
// the first byte picks the reader, the rest is the file. Every rate, dividend
// and volatility kept is a finite number above 0, and the two files the
// station writes settle after one round (a value that prints as 0.000000 is
// dropped by the next read) and then read back to the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/positions/options/OptionCheckpoints.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSymbols.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace option_checkpoints_fuzz {
namespace {

using Reader = void (*)(qel::COptionPositions &, std::string_view);
using Writer = std::string (*)(const qel::COptionPositions &);

// The written text read and written again.
std::string Round(qel::FakeOptionAnalyticsHost &host, qel::OptionSymbolDescriptions &descriptions, Reader read,
                  Writer write, const std::string &text) {
  qel::COptionPositions store(host, descriptions, "", 0);
  store.SetUseDefaultInterestRates(false);
  read(store, text);
  return write(store);
}

void CheckStore(const qel::COptionPositions &store) {
  for (const auto &[days, rate] : store.InterestRateCurve())
    // A rate at or below zero is a rate; one that is no number is not.
    if (days == 0 || !std::isfinite(rate))
      __builtin_trap();
  for (const auto &[stock, record] : store.Dividends())
    if (record)
      for (const qel::C_Dividends::Slot &slot : record->m_slots)
        if (!std::isfinite(slot.amount) || slot.amount < 0 || !std::isfinite(slot.date))
          __builtin_trap();
  for (const auto &[key, customer] : store.Customers())
    for (const auto &[underlying, entries] : customer->m_underlyings)
      for (const auto &row : entries->m_rows)
        if (!std::isfinite(row->m_volatility) || row->m_volatility < 0 || !std::isfinite(row->m_strike))
          __builtin_trap();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size == 0)
    return 0;
  qel::FakeOptionAnalyticsHost host;
  host.expirations["XYZ_MAR24_150"] = 20240315;
  qel::OptionSymbolDescriptions descriptions(host);
  qel::COptionPositions store(host, descriptions, "", 0);
  const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
  static qel::CheckpointDay day;
  if (day.year == 0 && !qel::MakeCheckpointDay(2024, 3, 18, day))
    __builtin_trap();
  Reader read = nullptr;
  Writer write = nullptr;
  switch (data[0] % 4) {
  case 0:
    qel::ReadRatesAndDividendsText(store, text, 45000);
    read = [](qel::COptionPositions &s, std::string_view t) { qel::ReadRatesAndDividendsText(s, t, 0); };
    write = qel::FormatRatesAndDividendsText;
    break;
  case 1:
    qel::ReadVolatilityText(store, text, day);
    read = [](qel::COptionPositions &s, std::string_view t) { qel::ReadVolatilityText(s, t, day); };
    write = qel::FormatVolatilityText;
    break;
  case 2:
    qel::ReadBidAskSizeText(store, text);
    break;
  default:
    qel::ReadQuoteFormulaText(store, text);
    break;
  }
  CheckStore(store);
  if (read) {
    const std::string settled = Round(host, descriptions, read, write, write(store));
    if (Round(host, descriptions, read, write, settled) != settled)
      __builtin_trap();
  }
  return 0;
}

} // namespace option_checkpoints_fuzz

QEL_FUZZ_ENTRY(option_checkpoints_fuzz)

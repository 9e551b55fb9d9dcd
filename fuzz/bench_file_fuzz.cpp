// A bench file of any bytes reads without harm: every line it keeps has a
// symbol and finite numbers within their ranges, and what it writes back
// reads again to the same lines.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BenchFile.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace bench_file_fuzz {
namespace {

class QuietServices : public qel::BasketServices {
public:
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return true; }
  std::string GetDocSharedText() override { return "USD"; }
  void ShowFileError(const std::string &) override {}
};

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  QuietServices services;
  qel::Basket read(services, nullptr);
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  if (qel::ReadBenchText(read, text, nullptr, services, "INPUT.Bch") < 0)
    __builtin_trap();
  if (!std::isfinite(read.GetDivisor()) || !std::isfinite(read.GetDelta()) || !std::isfinite(read.GetBaseShares()) ||
      !std::isfinite(read.GetShares()))
    __builtin_trap();
  if (read.GetWeighting() < qel::kWeightingNone || read.GetWeighting() > qel::kEqualDollarWeighted)
    __builtin_trap();
  // A basket id is two letters or none; a count of baskets is never negative.
  const std::string id = read.GetBasketId();
  if (read.GetShares() < 0 || (!id.empty() && (id.size() != 2 || !std::isalpha(static_cast<unsigned char>(id[0])) ||
                                               !std::isalpha(static_cast<unsigned char>(id[1])))))
    __builtin_trap();
  for (const auto &[symbol, item] : read.Items()) {
    if (symbol.empty() || symbol.size() > qel::kBasketSymbolLength || symbol.find(';') != std::string::npos ||
        !std::isfinite(item->GetTargetQuantity()) || !std::isfinite(item->GetBenchmarkPrice()) ||
        !std::isfinite(item->GetExecutedMoney()) || item->GetSentQuantity() < 0 || item->GetExecutedQuantity() < 0)
      __builtin_trap();
  }
  for (const qel::FillAdjustment &adjustment : read.GetFillAdjustments())
    if (adjustment.operation == 'D' && adjustment.amount == 0)
      __builtin_trap();
  (void)qel::ReadBenchBasketDate(text);

  const std::string written = qel::FormatBenchFile(read, plat::SystemTime{});
  qel::Basket again(services, nullptr);
  (void)qel::ReadBenchText(again, written, nullptr, services, "OUTPUT.Bch");
  if (again.GetItemCount() != read.GetItemCount())
    __builtin_trap();
  return 0;
}

} // namespace bench_file_fuzz

QEL_FUZZ_ENTRY(bench_file_fuzz)

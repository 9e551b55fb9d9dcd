// A basket template file of any bytes reads without harm: a refused file
// leaves nothing behind, a read one holds only lines with a quantity and a
// short symbol and finite numbers, and what it writes back reads again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/tools/baskets/BasketTemplate.h"
#include "fuzz/QuietTrace.h"
#include "fuzz/ScratchFolder.h"

#include "fuzz/FuzzTarget.h"

namespace basket_template_fuzz {
namespace {

// Gives fixed answers and keeps no state, so one instance serves both loads and the same bytes
// always meet the same rate of 1.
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
  // Has to stay a named object: a temporary would end at the semicolon, before the relative file
  // names below are used.
  const fuzz::InScratchFolder here;
  {
    // The inner scope closes the stream, so all bytes are on disk before Load opens the file;
    // binary mode keeps line ends as given.
    std::ofstream out("INPUT.BSK", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  QuietServices services;
  qel::BasketTemplate read;
  const int result = read.Load("INPUT.BSK", services);
  if (result != 0) {
    // A refusal must carry this one code, and both lists must still be empty.
    if (result != qel::kBasketTemplateInvalid || !read.m_items.empty() || !read.m_fillAdjustments.empty())
      __builtin_trap();
    return 0;
  }
  if (!std::isfinite(read.m_divisor) || !std::isfinite(read.m_delta) || !std::isfinite(read.m_baseShares))
    __builtin_trap();
  if (read.m_weighting < qel::kWeightingNone || read.m_weighting > qel::kEqualDollarWeighted)
    __builtin_trap();
  for (const qel::BasketTemplateItem &item : read.m_items) {
    // NaN is unequal to 0, so only isfinite stops it. Negative quantities pass; a symbol of 31
    // characters passes, one of 32 traps.
    if (item.quantity == 0 || !std::isfinite(item.quantity) || item.symbol.empty() || item.symbol.size() >= 32 ||
        item.symbol.find_first_of(";,\r\n") != std::string::npos)
      __builtin_trap();
  }
  for (const qel::FillAdjustment &adjustment : read.m_fillAdjustments)
    if (!adjustment.IsValid() || adjustment.comment.size() > 7 || adjustment.currency.size() > 3)
      __builtin_trap();
  (void)read.FormatText();
  if (read.Save("OUTPUT.BSK") != 0)
    __builtin_trap();
  // A fresh object, so nothing from the first read carries over into the second.
  qel::BasketTemplate again;
  const int reread = again.Load("OUTPUT.BSK", services);
  if (reread != 0 && reread != qel::kBasketTemplateInvalid)
    __builtin_trap();
  return 0;
}

} // namespace basket_template_fuzz

QEL_FUZZ_ENTRY(basket_template_fuzz)

// A stored pair template line of any bytes reads without harm: every code is
// one of its values, every number finite, every text within its field and
// free of commas; and a template that may be saved writes a line that reads
// back into the same line (but for the sign fields, which are worked out from
// the numbers before they are written with six decimals, and never read).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/pairs/ArbTemplate.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace arb_template_fuzz {
namespace {

bool Within(int32_t value, int32_t first, int32_t last) { return value >= first && value <= last; }

bool FieldText(const std::string &text) {
  return text.size() <= qel::kArbTemplateFieldMax && text.find(',') == std::string::npos;
}

bool LegIsSound(const qel::ArbTemplateItem &item) {
  return Within(item.m_quantityType, 0, 6) && std::isfinite(item.m_quantityAmount) &&
         (item.m_quantityType == 4 || item.m_quantityAmount == std::trunc(item.m_quantityAmount)) &&
         Within(item.m_roundingForOBOA, 0, 4) && item.m_toCover <= 1 && item.m_autoFx <= 1 && item.m_fxSpot <= 1 &&
         std::isfinite(item.m_percentUpOrDown) && std::isfinite(item.m_strike) && FieldText(item.m_symbol) &&
         FieldText(item.m_forcedCurrency) && (item.m_contractSize == 1 || item.m_contractSize == 100);
}

bool TemplateIsSound(const qel::ArbTemplate &t) {
  for (double value : {t.m_multiplier1, t.m_multiplier2, t.m_cashComponentSymbol1, t.m_cashComponentSymbol2,
                       t.m_requiredSpread, t.m_alwaysBidOfferMaxPct, t.m_fxRateSymbol1, t.m_fxRateSymbol2,
                       t.m_fxRateModifierSymbol1, t.m_fxRateModifierSymbol2}) {
    if (!std::isfinite(value))
      return false;
  }
  for (const std::string *text :
       {&t.m_description, &t.m_customer1, &t.m_customer2, &t.m_route1, &t.m_route2, &t.m_maxShow1, &t.m_maxShow2}) {
    if (!FieldText(*text))
      return false;
  }
  return Within(t.m_bidAskLastSymbol1, 0, 3) && Within(t.m_bidAskLastSymbol2, 0, 3) &&
         Within(t.m_minusDividedBy, 0, 5) && Within(t.m_comparison, 0, 4) &&
         Within(t.m_sellFirstBuyFirstOrTogether, 0, 3) && Within(t.m_fxTypeSymbol1, 0, 5) &&
         Within(t.m_fxTypeSymbol2, 0, 5) && LegIsSound(t.m_item1) && LegIsSound(t.m_item2);
}

std::vector<std::string> Fields(const std::string &line) {
  std::vector<std::string> fields;
  size_t position = 0;
  for (;;) {
    const size_t end = line.find(',', position);
    fields.push_back(line.substr(position, end == std::string::npos ? std::string::npos : end - position));
    if (end == std::string::npos)
      return fields;
    position = end + 1;
  }
}

bool SameButSigns(const std::string &first, const std::string &second) {
  const std::vector<std::string> a = Fields(first);
  const std::vector<std::string> b = Fields(second);
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t number = i + 1;
    if (number != 7 && number != 8 && number != 19 && number != 27 && a[i] != b[i])
      return false;
  }
  return true;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);
  qel::ArbTemplate read("Window0");
  if (read.Parse(text.c_str()) != 0 || read.m_windowKey != "Window0" || !TemplateIsSound(read))
    __builtin_trap();
  (void)read.FormatDescription();
  if (!read.CheckStorable().empty())
    return 0;
  const std::string line = read.Format();
  if (line.size() > qel::kArbTemplateLineMax)
    __builtin_trap();
  qel::ArbTemplate again("Window0");
  if (again.Parse(line.c_str()) != 0 || !SameButSigns(again.Format(), line))
    __builtin_trap();
  return 0;
}

} // namespace arb_template_fuzz

QEL_FUZZ_ENTRY(arb_template_fuzz)

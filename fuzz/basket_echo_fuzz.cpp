// A "<BASKET " message of any bytes is applied without harm: a position it
// makes has finite figures under trimmed capital keys, and a basket it
// completes keeps a known weighting.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/tools/baskets/BasketCollection.h"
#include "fuzz/QuietTrace.h"
#include "fuzz/ScratchFolder.h"

#include "fuzz/FuzzTarget.h"

namespace basket_echo_fuzz {
namespace {

class QuietServices : public qel::BasketServices {
public:
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return true; }
  std::string GetDocSharedText() override { return "USD"; }
  void ShowFileError(const std::string &) override {}
};

// An unknown key gives the caller's default. The map lives for one input, so no setting carries
// over to the next.
class MapSettings : public qel::BasketSettingsPort {
public:
  std::string Read(const std::string &key, const std::string &defaultValue) override {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
  }
  void Write(const std::string &key, const std::string &value) override { values[key] = value; }
  std::map<std::string, std::string> values;
};

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  // Declared before the collection, so the working folder is switched back only after the
  // collection is destroyed.
  const fuzz::InScratchFolder here;
  QuietServices services;
  MapSettings settings;
  qel::BasketCollection baskets(services, settings);
  std::unique_ptr<qel::Basket> held = baskets.MakeBasket();
  held->SetBranch("NY");
  held->SetStationId("ST1");
  held->SetBasketDate(20260105);
  held->SetBasketId("AB");
  held->SetUnderlying("NDX");
  held->SetCustomer("ACC1");
  held->AddItem("IBM", 100);
  // Ownership moves to the collection; the plain pointer kept here is good only while the
  // collection holds the basket.
  qel::Basket *basket = baskets.Add(std::move(held));
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  baskets.OnBasketEchoMessage(text, "NYQ");
  // The second delivery meets the state the first one left.
  baskets.OnBasketEchoMessage(text, "NYQ");
  if (!basket || !std::isfinite(basket->GetShares()) || !std::isfinite(basket->GetDelta()) ||
      !std::isfinite(basket->GetDivisor()) || basket->GetWeighting() < qel::kWeightingNone ||
      basket->GetWeighting() > qel::kEqualDollarWeighted)
    __builtin_trap();
  (void)qel::BuildBasketTypeXMessage(basket);
  // Looked up by the seeded basket's underlying and customer; finding no position is a valid
  // outcome.
  if (const qel::BasketPosition *position = baskets.FindPosition("NDX", "ACC1")) {
    if (std::isnan(position->net) || position->underlying != "NDX" || position->account != "ACC1")
      __builtin_trap();
  }
  return 0;
}

} // namespace basket_echo_fuzz

QEL_FUZZ_ENTRY(basket_echo_fuzz)

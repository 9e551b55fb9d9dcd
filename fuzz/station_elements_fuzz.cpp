// The station's own router elements (starting positions, the trader's
// rights, credit switches, listing exchanges, station identity, spread and
// cross legs) take any text without harm. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/testing/FixedStationFacts.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/StationMessages.h"
#include "fuzz/QuietTrace.h"
#include "libdov/dialect/Notice.h"

#include "fuzz/FuzzTarget.h"

namespace station_elements_fuzz {
namespace {

// Answers the positions code with fixed values and drops what it is told, so a run depends on the
// input bytes alone.
class QuietPositionHost : public qel::PositionHost {
public:
  bool AreNotificationsOn() const override { return false; }
  bool AreAllocationsShown() const override { return false; }
  bool IsCostOfPositionEnabled() const override { return false; }
  double GetWarningShare() const override { return 0.8; }
  std::string GetTraderId() const override { return "TR1"; }
  std::string GetUserBranch() const override { return "AB"; }
  bool IsHouseDeskBranch() const override { return false; }
  bool IsRiskCustomer(const std::string &) override { return false; }
  void AddCustomerToLists(const std::string &, bool) override {}
  // A rate of 1 leaves an amount unchanged, whatever the currency pair.
  double GetCurrencyConversionRate(const std::string &, const std::string &) const override { return 1; }
  std::string GetProfitLossCurrency() const override { return {}; }
  // Code that asks for this source, or for the price cache below, has to cope with null.
  qel::SecurityFactsSource *GetSecurityFacts() override { return nullptr; }
  qel::RiskPriceCache *GetRiskPriceCache() override { return nullptr; }
  void SendNotice(dov::NoticeMessage &) override {}
  void RefreshProfitLossWindows(const std::string &, int) override {}
};

} // namespace

// Nothing here compares results, so an input counts as bad only when a reader crashes or trips a
// checker built into the run. The objects are built anew for each input, which keeps one input's
// state out of the next.
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  // Must come before the selector is read; with no bytes, size - 1 would also wrap to a huge
  // length.
  if (size == 0)
    return 0;
  // The explicit length keeps zero bytes inside the text. A one-byte input gives an empty text.
  const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  const qel::StationIdentity station{"STA1", "AB", "TR1"};
  // The remainder picks the reader and the quotient's parity sets a flag in cases 0 and 5: byte 5
  // gives case 5 with false, byte 11 gives case 5 with true.
  switch (data[0] % 6) {
  case 0: {
    QuietPositionHost host;
    qel::CustomerPositionCollection positions(host);
    qel::AccountSymbolIndex index;
    qel::Securities securities;
    qel::StartingPositions starting(positions, index);
    starting.SetSecurities(&securities);
    starting.SetShowTradesInCommGroup((data[0] / 6) % 2 != 0);
    starting.ParseStartingPosition(text);
    // substr throws when its start is past the end, hence the length test: 20 characters give a
    // last argument of 8, while 5 give an empty one.
    starting.AdjustCustomerPosition("A", text.substr(0, 80), text.substr(0, 12),
                                    (text.size() > 12 ? text.substr(12, 12) : std::string()));
    break;
  }
  case 1: {
    qel::TraderRights rights;
    qel::ApplyTraderChange(
        text, station,
        [](const std::string &cipher, std::string &plain) {
          // Passes the text through unchanged and reports success, so input bytes go on without
          // having to be valid cipher text.
          plain = cipher;
          return true;
        },
        rights);
    // Asked after the change, so the lookup runs on whatever rights the text left behind.
    rights.CanTradeAccount(text.substr(0, 8));
    break;
  }
  case 2:
    qel::ApplyCreditLimitControlOverride(text, nullptr);
    break;
  case 3: {
    qel::Securities securities;
    qel::ApplyStockExchanges(text, &securities);
    break;
  }
  case 4: {
    bool upload = false;
    qel::ApplyStationIdMessage(text, station, upload);
    break;
  }
  default: {
    qel::NullOrderHost host;
    qel::DotOrderCollectionImpl orders(host);
    qel::NullApplierHooks hooks;
    const qel::FixedStationFacts facts;
    // Declared after the objects it is given, so it is destroyed before them.
    qel::OrderAppliers appliers(orders, qel::RolesOf(hooks), nullptr, facts, qel::ApplierSettings{});
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    appliers.OnSpreadOrCrossMessage((data[0] / 6) % 2 != 0, text, header);
    break;
  }
  }
  return 0;
}

} // namespace station_elements_fuzz

QEL_FUZZ_ENTRY(station_elements_fuzz)

#pragma once
// The document's roles the basket desks read (the basket manager, the
// basket order ticket and its dialogs, the quick basket order window), found
// by the baskets' window area at connect; and the settings rows they read.
#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"

namespace qel {

class AccountChecks;
class BaseCurrencyListeners;
class BasketDeskDocument;
class BasketEngineSource;
class BasketOrderCommand;
class BranchOwnership;
class CreditServerState;
class CustomerChoices;
class FoundationHost;
class MainOrderBook;
class OrderAppliers;
class OrderTransmission;
class QuoteSources;
class RouterRole;
class StationListsRole;
struct DocumentSettings;

struct BasketDeskRoles {
  QuoteSources &quotes;
  FoundationHost &foundation;
  StationListsRole &station;
  DocumentSettings &settings;
  BranchOwnership &branches;
  CreditServerState &credit;
  OrderAppliers &appliers;
  AccountChecks &accounts;
  CustomerChoices &customers;
  OrderTransmission &transmission;
  MainOrderBook &orders;
  RouterRole &router;
  BasketDeskDocument &document;
  BaseCurrencyListeners &currencyListeners;
  // Null: the document has no baskets.
  BasketEngineSource *baskets = nullptr;
  BasketOrderCommand *basketOrder = nullptr;
};

namespace basket_desk_settings {
inline constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
} // namespace basket_desk_settings

inline constexpr NumberSettingRow kBasketDeskDefaultToLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", basket_desk_settings::kMin, basket_desk_settings::kMax);
inline constexpr NumberSettingRow kBasketDeskConfirmTransmitRow =
    NumberRow("Rir", "ConfirmOrderTransmit", "1", basket_desk_settings::kMin, basket_desk_settings::kMax);
// The quick basket order window: adjusted index columns (written when the box
// changes) and the decimals of its amounts.
inline constexpr NumberSettingRow kBasketDeskQuickShowAdjustedRow = FlagRow("QuickBasket", "ShowAdjusted", "1");
inline constexpr NumberSettingRow kBasketDeskDecimalPlacesRow = NumberRow("Basket", "DecimalPlaces", "2", 0, 10);
inline constexpr NumberSettingRow kBasketDeskCompetingMarketMakerRow =
    NumberRow("Rir", "CompetingMarketMaker", "0", basket_desk_settings::kMin, basket_desk_settings::kMax);
inline constexpr NumberSettingRow kBasketDeskExtraCustomerFieldRow =
    NumberRow("Input", "ShowExtraCustomerField", "1", basket_desk_settings::kMin, basket_desk_settings::kMax);
// Each order of a basket is confirmed before it goes.
inline constexpr NumberSettingRow kBasketDeskConfirmEachOrderRow =
    NumberRow("Basket", "ConfirmOrderTransmit", "0", basket_desk_settings::kMin, basket_desk_settings::kMax);

} // namespace qel

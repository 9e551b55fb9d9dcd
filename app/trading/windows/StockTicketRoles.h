#pragma once
// The document's roles the stock tickets' stations read, found by the stock
// tickets' window area at connect: the quotes, the appliers' routes and
// customer records, the station's facts and settings, the send path, and the
// ones a smaller build may lack (null: none).
#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"

namespace qel {

class AccountChecks;
class ApplierRole;
class CustomerChoices;
class HotKeyOrders;
class QuoteSources;
class SendRole;
class StationFactsRole;
class StockWindowDefaults;

struct StockTicketRoles {
  QuoteSources &quotes;
  // The routes (its appliers' destinations) and the customer records.
  ApplierRole &appliers;
  StationFactsRole &station;
  SendRole &send;
  // The share and dollar limits; null: no scale series goes.
  AccountChecks *checks = nullptr;
  // The hot keys' kinds and the first customer-extra entry.
  StockWindowDefaults *defaults = nullptr;
  CustomerChoices *choices = nullptr;
  HotKeyOrders *hotKeys = nullptr;
};

// The settings rows the stock tickets read when they open.
namespace stock_ticket_settings {
inline constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
} // namespace stock_ticket_settings

inline constexpr NumberSettingRow kStockTicketTabByDefaultRow =
    NumberRow("Rir", "TabByDefault", "1", stock_ticket_settings::kMin, stock_ticket_settings::kMax);
inline constexpr NumberSettingRow kStockTicketShowExtraFieldRow =
    NumberRow("Input", "ShowExtraCustomerField", "1", stock_ticket_settings::kMin, stock_ticket_settings::kMax);
inline constexpr TextSettingRow kStockTicketExtraLabelRow = TextRow("Input", "5LetterExtraCustDescription", "Extra");
inline constexpr NumberSettingRow kStockTicketCompetingMarketMakerRow =
    NumberRow("Rir", "CompetingMarketMaker", "0", stock_ticket_settings::kMin, stock_ticket_settings::kMax);
inline constexpr NumberSettingRow kStockTicketDefaultToLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", stock_ticket_settings::kMin, stock_ticket_settings::kMax);
inline constexpr NumberSettingRow kStockTicketConfirmTransmitRow =
    NumberRow("Rir", "ConfirmOrderTransmit", "1", stock_ticket_settings::kMin, stock_ticket_settings::kMax);
inline constexpr NumberSettingRow kStockTicketBasketConfirmRow =
    NumberRow("Basket", "ConfirmOrderTransmit", "0", stock_ticket_settings::kMin, stock_ticket_settings::kMax);

} // namespace qel

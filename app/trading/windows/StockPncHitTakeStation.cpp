/*
 * Reads the join, improve and sweep panels' settings from their rows, draws sweep ids and passes
 * the sweep's notice to the desk. Nothing is cached, and the id source and the notice sender may
 * each be null.
 */
#include "app/trading/windows/StockPncHitTakeStation.h"

#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/trading/pnc/StockPncWindowSet.h"

namespace qel {

namespace {

constexpr const char *kStockPncHitTakeSection = "PointNClick";
// Keeps both quantities within int32_t, the type of the settings fields they are read into.
constexpr int64_t kStockPncHitTakeMax = std::numeric_limits<int32_t>::max();
// The key text finds the stored value, so respelling it would drop a trader's saved choice back to
// the default.
constexpr NumberSettingRow kStockPncConfirmImprovedRow = FlagRow(kStockPncHitTakeSection, "ConfirmImprovedmarket", "1");
constexpr NumberSettingRow kStockPncConfirmHitRow = FlagRow(kStockPncHitTakeSection, "ConfirmHitBidTakeOffer", "1");
constexpr NumberSettingRow kStockPncSuppressAllRow = FlagRow(kStockPncHitTakeSection, "HBTOSuppressAllWarning", "0");
constexpr NumberSettingRow kStockPncOrBetterRow = FlagRow(kStockPncHitTakeSection, "DefaultToOrBetter", "0");
constexpr NumberSettingRow kStockPncPanelInitialRow =
    NumberRow(kStockPncHitTakeSection, "InitialQuantity", "500", 0, kStockPncHitTakeMax);
constexpr NumberSettingRow kStockPncHitMaxRow =
    NumberRow(kStockPncHitTakeSection, "HidBidTakeOfferMaxQty", "5000", 0, kStockPncHitTakeMax);

} // namespace

StockPncHitTakeSettings StockPncHitTakeStation::HitTakeSettings() {
  return {.confirmImprovedMarket = ReadSetting(kStockPncConfirmImprovedRow) != 0,
          .confirmHitBidTakeOffer = ReadSetting(kStockPncConfirmHitRow) != 0,
          .suppressAllWarning = ReadSetting(kStockPncSuppressAllRow) != 0,
          .defaultToOrBetter = ReadSetting(kStockPncOrBetterRow) != 0,
          .initialQuantity = ReadSetting(kStockPncPanelInitialRow),
          .maxQuantity = ReadSetting(kStockPncHitMaxRow)};
}

std::string StockPncHitTakeStation::MakeHitBidTakeOfferID() {
  // Empty stands for a missing source as well as for used-up ids, so the window stops the sweep
  // the same way for both.
  return m_ids ? m_ids->MakeHitBidTakeOfferID() : std::string();
}

void StockPncHitTakeStation::SendSweepNotice(const std::string &text, const std::string &symbol,
                                             const std::string &branch) {
  // Without a sender the notice is dropped silently and the sweep goes on.
  if (m_notices)
    m_notices->SendDeskNotice(NoticeArgs{.text = text, .errorLevel = 1, .branch = branch, .symbol = symbol});
}

} // namespace qel

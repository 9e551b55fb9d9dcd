/*
 * Supplies the join, improve and sweep panels with their settings, a new sweep id and a way to
 * notify the desk. The settings are gathered into one value per call, so a panel works on a
 * consistent set until it asks again.
 */
#include "app/ui/frame/FrameStockPncHitTake.h"

#include "app/document/BarDoc.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

namespace {

constexpr const char *kFrameStockPncHitTakeSection = "PointNClick";
constexpr NumberSettingRow kFrameStockPncConfirmImprovedRow =
    FlagRow(kFrameStockPncHitTakeSection, "ConfirmImprovedmarket", "1");
constexpr NumberSettingRow kFrameStockPncConfirmHitRow =
    FlagRow(kFrameStockPncHitTakeSection, "ConfirmHitBidTakeOffer", "1");
constexpr NumberSettingRow kFrameStockPncSuppressAllRow =
    FlagRow(kFrameStockPncHitTakeSection, "HBTOSuppressAllWarning", "0");
constexpr NumberSettingRow kFrameStockPncOrBetterRow = FlagRow(kFrameStockPncHitTakeSection, "DefaultToOrBetter", "0");
// The one-click code declares a row with this same section, key, default and bounds, so both read
// one stored value; change the two together.
constexpr NumberSettingRow kFrameStockPncPanelInitialRow =
    NumberRow(kFrameStockPncHitTakeSection, "InitialQuantity", "500", 0, frame_settings::kMax);
// The key text is what a saved limit is found under, so altering it would leave existing values
// unread.
constexpr NumberSettingRow kFrameStockPncHitMaxRow =
    NumberRow(kFrameStockPncHitTakeSection, "HidBidTakeOfferMaxQty", "5000", 0, frame_settings::kMax);

} // namespace

StockPncHitTakeSettings FrameStockPncHitTake::HitTakeSettings() {
  return {.confirmImprovedMarket = ReadSetting(kFrameStockPncConfirmImprovedRow) != 0,
          .confirmHitBidTakeOffer = ReadSetting(kFrameStockPncConfirmHitRow) != 0,
          .suppressAllWarning = ReadSetting(kFrameStockPncSuppressAllRow) != 0,
          .defaultToOrBetter = ReadSetting(kFrameStockPncOrBetterRow) != 0,
          .initialQuantity = ReadSetting(kFrameStockPncPanelInitialRow),
          .maxQuantity = ReadSetting(kFrameStockPncHitMaxRow)};
}

// An empty string means there is no id source, and callers must take it as no id.
std::string FrameStockPncHitTake::MakeHitBidTakeOfferID() {
  return m_ids ? m_ids->MakeHitBidTakeOfferID() : std::string();
}

void FrameStockPncHitTake::SendSweepNotice(const std::string &text, const std::string &symbol,
                                           const std::string &branch) {
  // The branch is the caller's, not the document's own, and the station is left unset, unlike the
  // cross ticket's notice.
  NoticeArgs notice;
  notice.text = text;
  notice.errorLevel = 1;
  notice.branch = branch;
  notice.symbol = symbol;
  m_doc.SendNotice(notice);
}

} // namespace qel

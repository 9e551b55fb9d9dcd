/*
 * Answers the stock ticket's cross trades from the document: ids, settings, security facts,
 * notices, and the router's outbox. The object keeps no trading state of its own, so the ticket
 * gets whatever the document's roles say at the moment of the call. The crosses, the send path and
 * the parent-order manager may each be null; they are tested at the point of use and turn into an
 * empty id, a failed send or a pending cross without a master. A cross is sent and filed by
 * separate calls, and neither checks that the other took place.
 */
#include "app/ui/frame/FrameStockPncCross.h"

#include <memory>

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/tools/PendingCross.h"
#include "app/tools/crosses/CrossView.h"
#include "app/ui/frame/FrameSettings.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// The limit is stored and handed back as text, so parsing it is left to the ticket; the timeout
// below is a bounded number.
constexpr TextSettingRow kStockPncRiskPercentLimitRow = TextRow("PointNClick", "RiskPercentLimit", "10.00");
constexpr NumberSettingRow kStockPncCrossConfirmTimeoutRow =
    NumberRow("PointNClick", "CrossConfirmTimeout", "5", 0, frame_settings::kMax);
constexpr TextSettingRow kStockPncActSweepAccountRow = TextRow("Input", "ActSweepAccount");
constexpr NumberSettingRow kStockPncConfirmTransmitRow = FlagRow("Rir", "ConfirmOrderTransmit", "1");
constexpr NumberSettingRow kStockPncConfirmSweepAndCrossRow = FlagRow("Rir", "ConfirmSweepAndCrossOrder", "1");

} // namespace

// The qel:: prefix is required: inside the class this method's own name hides the free function
// that takes a branch.
bool FrameStockPncCross::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_doc.GetBranch()); }

std::string FrameStockPncCross::MakeCrossID() { return m_roles.crosses ? m_roles.crosses->MakeCrossID() : ""; }

StockPncCrossSettings FrameStockPncCross::CrossSettings() {
  return {.riskPercentLimit = ReadSetting(kStockPncRiskPercentLimitRow),
          .confirmTimeout = ReadSetting(kStockPncCrossConfirmTimeoutRow),
          .actSweepAccount = ReadSetting(kStockPncActSweepAccountRow),
          .confirmOrderTransmit = ReadSetting(kStockPncConfirmTransmitRow) != 0,
          .confirmSweepAndCross = ReadSetting(kStockPncConfirmSweepAndCrossRow) != 0};
}

void FrameStockPncCross::SaveRiskPercentLimit(const std::string &text) {
  WriteSetting(kStockPncRiskPercentLimitRow, text);
}

void FrameStockPncCross::SaveCrossConfirmTimeout(int32_t seconds) {
  WriteSetting(kStockPncCrossConfirmTimeoutRow, seconds);
}

// Looks the symbol up as a stock and copies its quote and flags into a plain value, so the caller
// holds no pointer into the securities.
StockPncCrossSecurity FrameStockPncCross::CrossSecurity(const std::string &symbol) {
  StockPncCrossSecurity out;
  // Judged from the symbol alone and before the lookup, so the size unit is right even when the
  // result comes back with known unset.
  out.sizesInShares = IsCanadianSymbol(symbol) || HasMarketSuffixM(symbol) || m_doc.IsOtcSymbol(symbol);
  Securities *securities = m_roles.quotes.GetSecurities();
  // An empty symbol never reaches FindOrAdd, which could otherwise create an entry for it.
  Security *security =
      securities && !symbol.empty() ? securities->FindOrAdd(symbol, "StockPncCross", kKindStock, false) : nullptr;
  if (!security)
    return out;
  out.known = true;
  const SecurityFacts facts = QuoteFactsOf(*security);
  out.bid = facts.bid;
  out.ask = facts.ask;
  out.shortSaleRestricted = security->IsShortSaleUptickRequired();
  // The pause flags belong to StockSecurity; for another type the cast gives null and
  // tradingPaused keeps its initial value. Either kind of pause is enough to set it.
  if (const auto *stock = dynamic_cast<const StockSecurity *>(security))
    out.tradingPaused = stock->IsVolatilityPause() || stock->IsShortSalePause();
  return out;
}

bool FrameStockPncCross::RoutesKnown() { return !m_roles.appliers.Destinations().StockRoutes().empty(); }

std::string FrameStockPncCross::StationId() { return m_roles.foundation.GetStationId(); }

bool FrameStockPncCross::SendCrossElement(const std::string &destination, const std::string &text) {
  // Any outbox answer other than kSent counts as a failure, as does having no send path.
  return m_send &&
         m_send->Host().Outbox().Element({.destination = destination, .element = text}) == RouterOutbox::kSent;
}

void FrameStockPncCross::SendNotice(const std::string &text) {
  m_doc.SendNotice(NoticeArgs{
      .text = text, .errorLevel = 4, .branch = m_doc.GetBranch(), .station = m_roles.foundation.GetStationId()});
}

void FrameStockPncCross::AddPendingCross(const std::string &key, const StockPncCrossRecord &cross) {
  auto pending = std::make_unique<PendingCross>();
  pending->buyCustomer = cross.buyCustomer;
  pending->sellCustomer = cross.sellCustomer;
  pending->buyBranch = cross.buyBranch;
  pending->sellBranch = cross.sellBranch;
  pending->priceText = cross.priceText;
  pending->route = cross.route;
  pending->locateCode = cross.locateCode;
  pending->isShort = cross.shortSale;
  pending->quantity = cross.quantity;
  MasterSlaveManager *manager = m_parents ? m_parents->Manager() : nullptr;
  // The record names its master by key, while the pending cross holds a pointer, so the key is
  // resolved once, at filing time.
  pending->masterOrder = manager && !cross.masterKey.empty() ? manager->FindMasterOrderByKey(cross.masterKey) : nullptr;
  BugOutLog(4, "FrameStockPncCross", __LINE__, "Pending cross %s filed", key.c_str());
  // Ownership moves to the book here; pending is null afterwards and must not be used.
  m_pending.Add(key, std::move(pending));
}

// Whole seconds of a tick count, not a time of day, so compare readings only with each other. The
// division truncates: 5999 ms gives 5 and 6000 ms gives 6, so two readings 1 ms apart can differ
// by a second.
int64_t FrameStockPncCross::NowSeconds() { return static_cast<int64_t>(plat::GetTickCount64() / 1000); }

} // namespace qel

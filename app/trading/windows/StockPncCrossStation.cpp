/*
 * Serves the point-and-click ticket's crosses from the document's roles: it supplies settings,
 * quotes and ids, sends the cross and its snapshot, and files a pending cross for later. The
 * pointer roles may be null, and each use tests for that first, giving an empty id, false, or no
 * action. The station caches nothing, so settings and quotes are read at the moment of the call. A
 * pending cross is copied field by field and then handed over to the document's book, which owns
 * it from there on.
 */
#include "app/trading/windows/StockPncCrossStation.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OtcSymbols.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/MasterOrderLookup.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/tools/CrossIds.h"
#include "app/tools/PendingCross.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr TextSettingRow kStockPncRiskPercentLimitRow = TextRow("PointNClick", "RiskPercentLimit", "10.00");
// The upper bound is the largest int32_t, the type in which SaveCrossConfirmTimeout takes the
// seconds.
constexpr NumberSettingRow kStockPncCrossConfirmTimeoutRow =
    NumberRow("PointNClick", "CrossConfirmTimeout", "5", 0, std::numeric_limits<int32_t>::max());
constexpr TextSettingRow kStockPncActSweepAccountRow = TextRow("Input", "ActSweepAccount");
constexpr NumberSettingRow kStockPncConfirmTransmitRow = FlagRow("Rir", "ConfirmOrderTransmit", "1");
constexpr NumberSettingRow kStockPncConfirmSweepAndCrossRow = FlagRow("Rir", "ConfirmSweepAndCrossOrder", "1");

} // namespace

// The qel:: prefix reaches the free function; without it the name would find this method, which
// takes no argument.
bool StockPncCrossStation::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_roles.foundation.GetBranch()); }

// An empty id tells the caller that there is no id source.
std::string StockPncCrossStation::MakeCrossID() { return m_roles.ids ? m_roles.ids->MakeCrossID() : ""; }

StockPncCrossSettings StockPncCrossStation::CrossSettings() {
  return {.riskPercentLimit = ReadSetting(kStockPncRiskPercentLimitRow),
          .confirmTimeout = ReadSetting(kStockPncCrossConfirmTimeoutRow),
          .actSweepAccount = ReadSetting(kStockPncActSweepAccountRow),
          .confirmOrderTransmit = ReadSetting(kStockPncConfirmTransmitRow) != 0,
          .confirmSweepAndCross = ReadSetting(kStockPncConfirmSweepAndCrossRow) != 0};
}

void StockPncCrossStation::SaveRiskPercentLimit(const std::string &text) {
  WriteSetting(kStockPncRiskPercentLimitRow, text);
}

void StockPncCrossStation::SaveCrossConfirmTimeout(int32_t seconds) {
  WriteSetting(kStockPncCrossConfirmTimeoutRow, seconds);
}

StockPncCrossSecurity StockPncCrossStation::CrossSecurity(const std::string &symbol) {
  StockPncCrossSecurity out;
  // Set before the security is looked up, so the answer holds even for a symbol that has no
  // security. Any one of the three tests is enough.
  out.sizesInShares =
      IsCanadianSymbol(symbol) || HasMarketSuffixM(symbol) || (m_roles.otc && m_roles.otc->IsOtcSymbol(symbol));
  Securities *securities = m_roles.quotes.GetSecurities();
  // An empty symbol is kept away from FindOrAdd, which could otherwise add a nameless security.
  Security *security =
      securities && !symbol.empty() ? securities->FindOrAdd(symbol, "StockPncCross", kKindStock, false) : nullptr;
  if (!security)
    return out;
  // Until this point known keeps its initial value, so a caller can tell a missing security from
  // one whose prices are zero.
  out.known = true;
  const SecurityFacts facts = QuoteFactsOf(*security);
  out.bid = facts.bid;
  out.ask = facts.ask;
  out.shortSaleRestricted = security->IsShortSaleUptickRequired();
  // The pause flags exist on stock securities; for another kind the cast gives null and
  // tradingPaused keeps its initial value. Either kind of pause sets it.
  if (const auto *stock = dynamic_cast<const StockSecurity *>(security))
    out.tradingPaused = stock->IsVolatilityPause() || stock->IsShortSalePause();
  return out;
}

bool StockPncCrossStation::RoutesKnown() { return !m_roles.appliers.Destinations().StockRoutes().empty(); }

std::string StockPncCrossStation::StationId() { return m_roles.foundation.GetStationId(); }

bool StockPncCrossStation::SendCross(const RouterStockCross &cross) {
  // Any outbox result other than kSent counts as not sent, as does a missing send role.
  return m_roles.send && m_roles.send->Host().Outbox().StockCross(cross) == RouterOutbox::kSent;
}

bool StockPncCrossStation::SendCrossSnapshot(const RouterStockCrossSnapshot &snapshot) {
  return m_roles.send && m_roles.send->Host().Outbox().StockCrossSnapshot(snapshot) == RouterOutbox::kSent;
}

void StockPncCrossStation::SendNotice(const std::string &text) {
  if (m_roles.notices)
    m_roles.notices->SendDeskNotice(NoticeArgs{.text = text,
                                               .errorLevel = 4,
                                               .branch = m_roles.foundation.GetBranch(),
                                               .station = m_roles.foundation.GetStationId()});
}

void StockPncCrossStation::AddPendingCross(const std::string &key, const StockPncCrossRecord &cross) {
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
  // The master is looked up only when a lookup role and a key are both present. Otherwise the
  // pending cross is still filed, with a null master.
  pending->masterOrder =
      m_roles.parents && !cross.masterKey.empty() ? m_roles.parents->FindMasterOrder(cross.masterKey) : nullptr;
  BugOutLog(4, "StockPncCrossStation", __LINE__, "Pending cross %s filed", key.c_str());
  // The move gives up ownership, so pending is null after this call and must not be used again.
  m_roles.pending.Add(key, std::move(pending));
}

// Milliseconds are cut to whole seconds, so 5999 gives 5. This is a tick count and not the time of
// day, so it serves for measuring spans.
int64_t StockPncCrossStation::NowSeconds() { return static_cast<int64_t>(plat::GetTickCount64() / 1000); }

} // namespace qel

/*
 * Answers what the VWAP template editor and the VWAP adjust window ask about the document.
 * Strategy facts are looked up through the strategy manager on each call, with a fallback for a
 * document that has no manager, so no answer is held over from an earlier call. The editor view
 * reads routes, session and settings itself, while the adjust view passes its route questions on
 * to the VwapRouteView it was given. Clock answers are in seconds past midnight.
 */
#include "app/ui/frame/FrameVwapEditorViews.h"

#include <limits>
#include <optional>

#include "app/document/BarDoc.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

// Just references are kept, so the document, session, settings and destination table must outlive
// this view.
FrameVwapEditorViews::FrameVwapEditorViews(CBarDoc &doc, const FrameDocumentRoles &roles)
    : m_doc(doc), m_session(roles.session), m_settings(roles.settings), m_destinations(roles.appliers.Destinations()) {}

StrategyTemplateManager *FrameVwapEditorViews::TemplateManager() { return m_doc.GetStrategyTemplateManager(); }

std::string FrameVwapEditorViews::BranchCode() { return m_session.GetBranch(); }

std::string FrameVwapEditorViews::TraderId() { return m_session.GetTraderName(); }

int64_t FrameVwapEditorViews::SingleOrderLimit() {
  // The strategies' own view of the limit, which their child orders meet.
  StrategyManager *manager = m_doc.GetStrategyManager();
  // No manager and no limit set both end as nullopt, which becomes the largest int64_t, so a
  // comparison against the limit lets every quantity through.
  const std::optional<int64_t> limit = manager ? manager->Roles().limits.GetSingleOrderShareLimit() : std::nullopt;
  return limit.value_or(std::numeric_limits<int64_t>::max());
}

VwapCheckClock FrameVwapEditorViews::CheckClock() {
  // The strategies' clock: New York with the skew correction the strategies
  // learned (their consensus first, else the document's).
  int32_t correction = 0;
  if (const StrategyManager *manager = m_doc.GetStrategyManager()) {
    // The test is against kUnknownSeconds, not zero: a consensus of 0 is a known correction and
    // still wins over the document's own.
    if (manager->m_AdjustmentForClockSkew_fromMySlaves_Consensus != kUnknownSeconds)
      correction = manager->m_AdjustmentForClockSkew_fromMySlaves_Consensus;
    else if (manager->m_AdjustmentForClockSkew_secondsPastMidnight != kUnknownSeconds)
      correction = manager->m_AdjustmentForClockSkew_secondsPastMidnight;
  }
  // File time counted in whole seconds, modulo 86400, is the second of the day: 9:30:00 gives
  // 34200, and a correction of -3 makes it 34197.
  const int32_t newYork =
      static_cast<int32_t>((dov::GetLocalNewYorkFileTime() / plat::kFileTimePerSecond) % 86400) + correction;
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return {.localSeconds = local.wHour * 3600 + local.wMinute * 60 + local.wSecond, .newYorkSeconds = newYork};
}

// The plain New York date and time, without the skew correction that CheckClock adds.
plat::SystemTime FrameVwapEditorViews::NewYorkToday() {
  plat::SystemTime today{};
  plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), today);
  return today;
}

std::vector<std::string> FrameVwapEditorViews::StockRouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_destinations.StockRoutes())
    names.push_back(entry.first);
  return names;
}

std::string FrameVwapEditorViews::ResolveDestination(const std::string &route, bool thirdFlag) {
  // The flag is the third of five booleans in a row, so a swapped position would still compile.
  return m_doc.ResolveDestination(route, "", false, false, thirdFlag, false, false);
}

// The qel:: prefix is needed: the bare name would find this member and call itself without end.
bool FrameVwapEditorViews::IsExchangeRoute(const std::string &destination) { return qel::IsExchangeRoute(destination); }

bool FrameVwapEditorViews::RouteAwayByDefault() { return m_settings.routeAwayByDefault != 0; }

Strategy_VWAP *FrameVwapAdjustView::FindVwapStrategy(int32_t id) {
  StrategyManager *manager = m_doc.GetStrategyManager();
  // An unknown id, a strategy of another kind and a document without a manager all answer null.
  return manager ? dynamic_cast<Strategy_VWAP *>(manager->FindStrategyById(id)) : nullptr;
}

std::vector<VwapTrackedEntry> FrameVwapAdjustView::TrackedEntries() {
  std::vector<VwapTrackedEntry> entries;
  // The text comes from the same function TrackedEntryTextOf uses, so an entry reads alike in
  // both.
  for (const StrategyTrackable &entry : m_trackables.Entries(m_trackables.DriverNames()))
    if (m_trackables.Offered(entry))
      entries.push_back({.text = StrategyTrackableText(entry), .liztId = m_trackables.TrackedId(entry)});
  return entries;
}

std::string FrameVwapAdjustView::TrackedEntryTextOf(const std::string &liztId) {
  const std::optional<StrategyTrackable> entry = m_trackables.EntryOf(liztId);
  return entry ? StrategyTrackableText(*entry) : std::string();
}

int32_t FrameVwapAdjustView::LocalSecondsNow() {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return local.wHour * 3600 + local.wMinute * 60 + local.wSecond;
}

} // namespace qel

/*
 * Answers the questions of the VWAP template editor and adjust window from the application's own
 * objects, so the windows don't depend on them directly. Strategy and template managers are
 * fetched through their sources on each call and may be absent, in which case the answers fall
 * back to null, no limit or no clock correction. Route questions go to the order appliers'
 * destination table; the adjust view forwards its own route questions to a route view such as the
 * editor's.
 */
#include "app/tools/windows/VwapEditorViews.h"

#include <limits>
#include <optional>

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

// Null both when the station has no strategy source and when the source has no manager at the
// moment, so callers test a single pointer.
StrategyManager *VwapEditorViews::Manager() const {
  return m_roles.strategies ? m_roles.strategies->Manager() : nullptr;
}

StrategyTemplateManager *VwapEditorViews::TemplateManager() {
  return m_roles.templates ? m_roles.templates->Templates() : nullptr;
}

// The logged-on session's branch and trader, as the router knows the station.
std::string VwapEditorViews::BranchCode() { return m_roles.appliers.Facts().Branch(); }

std::string VwapEditorViews::TraderId() { return m_roles.appliers.Facts().Trader(); }

int64_t VwapEditorViews::SingleOrderLimit() {
  // The strategies' own view of the limit, which their child orders meet.
  StrategyManager *manager = Manager();
  const std::optional<int64_t> limit = manager ? manager->Roles().limits.GetSingleOrderShareLimit() : std::nullopt;
  // Without a manager or a limit the largest int64 stands for "no limit", which lets
  // CheckVwapSizes compare without a special case.
  return limit.value_or(std::numeric_limits<int64_t>::max());
}

VwapCheckClock VwapEditorViews::CheckClock() {
  // The strategies' clock: New York with the skew correction the strategies
  // learned (their consensus first, else the document's).
  int32_t correction = 0;
  if (const StrategyManager *manager = Manager()) {
    if (manager->m_AdjustmentForClockSkew_fromMySlaves_Consensus != kUnknownSeconds)
      correction = manager->m_AdjustmentForClockSkew_fromMySlaves_Consensus;
    else if (manager->m_AdjustmentForClockSkew_secondsPastMidnight != kUnknownSeconds)
      correction = manager->m_AdjustmentForClockSkew_secondsPastMidnight;
  }
  // The correction is added after the day's remainder is taken, so the sum can leave 0..86399:
  // 86399 with a correction of 2 gives 86401. VwapLocalToNewYorkOffset folds the difference by a
  // day where needed.
  const int32_t newYork =
      static_cast<int32_t>((dov::GetLocalNewYorkFileTime() / plat::kFileTimePerSecond) % 86400) + correction;
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return {.localSeconds = local.wHour * 3600 + local.wMinute * 60 + local.wSecond, .newYorkSeconds = newYork};
}

// The date in New York, which can differ from the computer's own date around midnight.
plat::SystemTime VwapEditorViews::NewYorkToday() {
  plat::SystemTime today{};
  plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), today);
  return today;
}

std::vector<std::string> VwapEditorViews::StockRouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_roles.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  return names;
}

std::string VwapEditorViews::ResolveDestination(const std::string &route, bool thirdFlag) {
  return m_roles.appliers.Destinations().ResolveDestination(route, "", {.child = thirdFlag});
}

// The qel:: is needed: the bare name would find this member and call itself without end.
bool VwapEditorViews::IsExchangeRoute(const std::string &destination) { return qel::IsExchangeRoute(destination); }

bool VwapEditorViews::RouteAwayByDefault() { return m_roles.settings.routeAwayByDefault != 0; }

Strategy_VWAP *VwapAdjustViews::FindVwapStrategy(int32_t id) {
  StrategyManager *manager = m_strategies ? m_strategies->Manager() : nullptr;
  // The cast also turns a strategy of another kind into null, so an id of a non-VWAP strategy
  // counts as not found.
  return manager ? dynamic_cast<Strategy_VWAP *>(manager->FindStrategyById(id)) : nullptr;
}

std::vector<VwapTrackedEntry> VwapAdjustViews::TrackedEntries() {
  std::vector<VwapTrackedEntry> entries;
  // Entries that are not offered are left out, so positions in the result are not positions in the
  // full list.
  for (const StrategyTrackable &entry : m_trackables.Entries(m_trackables.DriverNames()))
    if (m_trackables.Offered(entry))
      entries.push_back({.text = StrategyTrackableText(entry), .liztId = m_trackables.TrackedId(entry)});
  return entries;
}

std::string VwapAdjustViews::TrackedEntryTextOf(const std::string &liztId) {
  const std::optional<StrategyTrackable> entry = m_trackables.EntryOf(liztId);
  return entry ? StrategyTrackableText(*entry) : std::string();
}

int32_t VwapAdjustViews::LocalSecondsNow() {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return local.wHour * 3600 + local.wMinute * 60 + local.wSecond;
}

} // namespace qel

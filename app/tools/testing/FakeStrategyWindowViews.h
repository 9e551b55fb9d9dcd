/*
 * One object serves the four views the template windows and alert box look up, and OfferTo
 * registers it under each of them in a window context. Route, tracking and dialog questions are
 * answered from fields the test fills, while templates come from the manager handed to the
 * constructor. Opening an editor is logged and then passed to the given window kinds, which need a
 * context as well.
 */
#pragma once
// Tests: the station as the strategy template windows and the alert box
// read it, over a real template manager. The editors the list opens by kind
// run through the kinds and context the test gives.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {

class FakeStrategyTemplateDesk : public StrategyTemplateDesk,
                                 public StrategyRouteChoices,
                                 public StrategyApplySources,
                                 public StrategyOpenDialogs {
public:
  explicit FakeStrategyTemplateDesk(StrategyTemplateManager *manager) : templates(manager) {}

  // Offers every view to the context.
  void OfferTo(WindowContext &to) {
    to.Offer<StrategyTemplateDesk>(this);
    to.Offer<StrategyRouteChoices>(this);
    to.Offer<StrategyApplySources>(this);
    to.Offer<StrategyOpenDialogs>(this);
  }

  StrategyTemplateManager *TemplateManager() override { return templates; }
  std::string BranchCode() override { return branch; }
  std::string TraderId() override { return trader; }
  bool CanTradeAnyAccount() override { return anyAccount; }
  bool IsMyBranch(const std::string &b) override { return b == branch; }
  WindowAnswer<std::string> OpenEditor(const StrategyEditorKind &kind, const StrategyEditorRequest &request) override {
    // Logged before the check below, so a test without kinds can still see which editor was asked
    // for.
    openedKinds.emplace_back(kind.text, request.name);
    // Kinds and context are both needed to open a window; with either missing the answer is a
    // default one.
    if (!kinds || !context)
      return {};
    return kinds->Open(kind, *context, request);
  }

  std::vector<std::string> StockRouteNames() override { return routes; }
  StrategyRouteFacts ResolveRoute(const std::string &route, bool child) override {
    StrategyRouteFacts facts;
    const auto found = destinations.find(route);
    facts.destination = found == destinations.end() ? route : found->second;
    // Looked up by the route asked for, not by the destination it resolved to.
    facts.exchange = exchanges.count(route) != 0;
    // Holds the flag of the latest "DEFAULT" question; other routes leave it untouched.
    if (route == "DEFAULT")
      defaultAskedAsChild = child;
    return facts;
  }
  bool RouteAwayByDefault() override { return routeAway; }

  bool SelectionHasMarketOrder() override { return marketSelected; }
  std::vector<StrategyTrackable> Trackables(const std::vector<std::string> &drivers) override {
    // Replaces the previous list, so only the drivers of the last call remain.
    askedDrivers = drivers;
    return trackables;
  }
  std::optional<std::string> TrackedId(const StrategyTrackable &entry) override {
    // A key can be gone while its entry is still in trackables, which is how a test lets an entry
    // vanish after it was listed.
    if (gone.count(entry.key))
      return std::nullopt;
    // A parent is tracked by its key and other kinds by a prefixed one: key "L1" gives "L1" for a
    // parent and "ID_L1" otherwise.
    return entry.kind == StrategyTrackable::Kind::kParent ? entry.key : "ID_" + entry.key;
  }

  bool SetOpenDialog(int32_t strategyId, uint64_t window) override {
    // Only ids the test put in the map are live; checking first keeps the indexing below from
    // adding an unknown one. A dialog already noted is overwritten.
    if (!strategies.count(strategyId))
      return false;
    strategies[strategyId] = window;
    return true;
  }
  void ClearOpenDialog(int32_t strategyId, uint64_t window) override {
    auto found = strategies.find(strategyId);
    // Clears only the window's own entry: if window 8 has replaced window 7, a late close of 7
    // leaves 8 in place.
    if (found != strategies.end() && found->second == window)
      found->second = 0;
  }

  StrategyTemplateManager *templates;
  std::string branch = "BRA";
  std::string trader = "TRD";
  bool anyAccount = true;
  const WindowKinds *kinds = nullptr;
  WindowContext *context = nullptr;
  std::vector<std::pair<std::string, std::string>> openedKinds;

  std::vector<std::string> routes;
  std::map<std::string, std::string> destinations;
  std::set<std::string> exchanges;
  bool routeAway = false;
  bool defaultAskedAsChild = false;

  bool marketSelected = false;
  std::vector<StrategyTrackable> trackables;
  std::vector<std::string> askedDrivers;
  std::set<std::string> gone; // keys whose entries went away

  // The live strategies by id, with their open dialog (0: none).
  std::map<int32_t, uint64_t> strategies;
};

} // namespace qel

/*
 * Opens the VWAP template editor twice: once on a stored template and once with none, as for a new
 * one. A single static station serves both pages, as the template view and as the route view, and
 * owns the template manager. Its constructor fills in one template and hands it to the manager,
 * and the first page looks it up there by name. A template added to the manager in one page is
 * thus also there for the other.
 */
#include "tools/window-gallery/VwapEditorPages.h"

#include <memory>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/VwapTemplateEditor.h"

namespace qel::gallery {

namespace {

// A trader's station with one stored VWAP template, a route table (with the
// routes the editor leaves out) and New York's clock at ten.
class StandInVwapEditorStation final : public VwapTemplateEditorView, public VwapRouteView {
public:
  // The manager is built before the body runs, so the template can be given its address.
  StandInVwapEditorStation() : m_manager(nullptr, "StrategyTemplates") {
    auto made = std::make_unique<StrategyTemplate_VWAP>(&m_manager);
    // The setters are called through the base class reference.
    StrategyTemplate &t = *made;
    t.SetName("GO ALONG 10");
    t.SetDescription("Ten percent of volume, midpoint");
    t.SetAuthoredBy("NYC_DEMO");
    t.SetDoubleProperty("PercentMarketOnOpen", 5);
    t.SetDoubleProperty("PercentGoAlong", 10);
    t.SetIntProperty("MinDurationMinutes", 30);
    t.SetDoubleProperty("IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", 50);
    t.SetDoubleProperty("IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent", 1.5);
    // HHMMSS as a plain number loses its leading zero: 94500 is 9:45:00.
    t.SetIntProperty("StartTimeMinimum_HHMMSS", 94500);
    t.SetIntProperty("Price_Mkt_Based_or_Pegged", 1);
    t.SetIntProperty("Price_BidAskLastMid", 3);
    t.SetYesNoProperty("DynamicAggressivenessAdjustment", true);
    t.SetIntProperty("DynamicAggressivenessWeight", 4);
    t.SetDoubleProperty("AggressivenessAdjustment_PriceIncrement", 1);
    t.SetIntProperty("RandomizePriceCentsBelow", 2);
    t.SetIntProperty("ReloadAfterDelay_Low", 5);
    t.SetIntProperty("ReloadAfterDelay_High", 20);
    // Each destination ends with a semicolon, the last one included.
    t.SetDestination("ARCA;NSDQ*;");
    t.SetIntProperty("SharesMaxShow", 500);
    // Ownership passes to the manager here and made is left empty, so further settings belong
    // above this line.
    m_manager.AddTemplate(std::move(made));
  }

  // Points into the station, which keeps ownership; callers must not delete it.
  StrategyTemplateManager *TemplateManager() override { return &m_manager; }
  std::string BranchCode() override { return "NYC"; }
  std::string TraderId() override { return "DEMO"; }
  int64_t SingleOrderLimit() override { return 25000; }
  // Both clocks stand at 36000 seconds, which is 10:00:00.
  VwapCheckClock CheckClock() override { return {36000, 36000}; }
  // The third value is the weekday and the fourth the day of the month, so they must be changed
  // together. The hour, 10, agrees with CheckClock.
  plat::SystemTime NewYorkToday() override { return {2026, 12, 4, 17, 10, 0, 0, 0}; }

  std::vector<std::string> StockRouteNames() override {
    return {"DEFAULT", "ARCA", "NSDQ", "Ping-FAST", "Spray-ALL", "SMARTMASTER"};
  }
  // Only "DEFAULT" is translated, to "ARCA"; any other route, an empty one too, comes back
  // unchanged.
  std::string ResolveDestination(const std::string &route, bool) override {
    return route == "DEFAULT" ? "ARCA" : route;
  }
  bool IsExchangeRoute(const std::string &destination) override { return destination == "NSDQ"; }
  bool RouteAwayByDefault() override { return true; }

  // The name must match the one given to SetName in the constructor, or the lookup will not find
  // that template.
  StrategyTemplate *Stored() { return m_manager.FindTemplate("GO ALONG 10"); }

private:
  StrategyTemplateManager m_manager;
};

StandInVwapEditorStation &VwapEditorStation() {
  static StandInVwapEditorStation station;
  return station;
}

} // namespace

std::vector<Entry> VwapEditorEntries() {
  return {
      {"vwap-template-editor", CStrategyVwap::kIdd, "CStrategyVwap",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInVwapEditorStation &station = VwapEditorStation();
         // The same object is passed twice, by reference as the editor's view and by pointer as
         // its route view.
         return new CStrategyVwap(s, station, &station, station.Stored());
       }},
      {"vwap-template-editor-new", CStrategyVwap::kIdd, "CStrategyVwap",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInVwapEditorStation &station = VwapEditorStation();
         // A null template is the only difference from the page above; the manager still holds the
         // stored one.
         return new CStrategyVwap(s, station, &station, nullptr);
       }},
  };
}

} // namespace qel::gallery

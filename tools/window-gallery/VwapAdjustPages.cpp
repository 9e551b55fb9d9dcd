/*
 * Opens the adjust window on one strategy that is built from a template and belongs to no manager
 * or parent order. The station's constructor writes the settings into a template, makes the
 * strategy from it and names it. The window is then given the strategy's id and gets the strategy
 * itself back through FindVwapStrategy. Station and strategy are static, so a change made to the
 * strategy in one opening is still there in the next.
 */
#include "tools/window-gallery/VwapAdjustPages.h"

#include <map>
#include <memory>
#include <string>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/windows/VwapAdjust.h"

namespace qel::gallery {

namespace {

// One running strategy of its own (no manager: nothing is sent), a few
// routes and one order list to track.
class StandInAdjustStation final : public VwapAdjustView {
public:
  StandInAdjustStation() {
    StrategyTemplate_VWAP source(nullptr);
    // Each value is text, whatever it means: numbers, Y flags and the HHMMSS finish time, where
    // "153000" is 15:30:00.
    const std::map<std::string, std::string> settings{
        {"$$Name", "ALONG10"},
        {"PercentGoAlong", "10"},
        {"MinDurationMinutes", "30"},
        {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50"},
        {"IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent", "0.5"},
        {"QuantityMinimum", "200"},
        {"QuantityMaximum", "500"},
        {"FinishTimeMaximum_HHMMSS", "153000"},
        {"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "0"},
        {"Price_MoreOrLessAgressive", "M"},
        {"Price_MoreOrLessAgressive_Cents", "1"},
        {"DynamicAggressivenessAdjustment", "Y"},
        {"DynamicAggressivenessWeight", "5"},
        {"AggressivenessAdjustment_PriceIncrement", "1"},
        {"RandomizePriceCentsBelow", "2"},
        {"StayWithinBidAsk", "Y"},
        {"Destination", "ARCA;NSDQ*;"},
        {"ReloadAfterDelay_Low", "5"},
        {"ReloadAfterDelay_High", "20"},
        {"PercentMaxShow", "20"},
    };
    // The settings must be in place before the strategy is made from this template below.
    for (const auto &[key, value] : settings)
      source.m_Properties.GetProperty(key).Value = value;
    m_strategy = std::make_unique<Strategy_VWAP>(source);
    // No parent order is bound here, so the name the binding would give it
    // (the parent's name and the template's) is set as that binding sets it.
    m_strategy->m_Name = "QX-7_using_" + m_strategy->m_TemplateName;
  }

  // The window gets a bare pointer; the station keeps ownership. Any id but this strategy's own
  // gives null.
  Strategy_VWAP *FindVwapStrategy(int32_t id) override {
    return id == m_strategy->GetKey() ? m_strategy.get() : nullptr;
  }
  // The one tracked entry pairs its display text with the id "AB". TrackedEntryTextOf repeats both
  // strings, so change them together; any other id gives empty text there.
  std::vector<VwapTrackedEntry> TrackedEntries() override { return {{"NYC  DEMO AB", std::string("AB")}}; }
  std::string TrackedEntryTextOf(const std::string &liztId) override { return liztId == "AB" ? "NYC  DEMO AB" : ""; }
  // This is ten in the morning as seconds since midnight, 10 times 3600, unlike the HHMMSS digits
  // used in the settings.
  int32_t LocalSecondsNow() override { return 36000; }
  std::vector<std::string> StockRouteNames() override { return {"DEFAULT", "ARCA", "NSDQ", "Ping-FAST", "Spray-ALL"}; }
  std::string ResolveDestination(const std::string &route, bool) override { return route; }
  // The whole name must match, so "NSDQ" is an exchange route but "NSDQ*", as written in the
  // Destination setting, is not.
  bool IsExchangeRoute(const std::string &destination) override { return destination == "NSDQ"; }
  bool RouteAwayByDefault() override { return true; }

  // The page asks for the key because it is the strategy's own and is not chosen here.
  int32_t Id() const { return m_strategy->GetKey(); }

private:
  std::unique_ptr<Strategy_VWAP> m_strategy;
};

StandInAdjustStation &AdjustStation() {
  static StandInAdjustStation station;
  return station;
}

} // namespace

std::vector<Entry> VwapAdjustEntries() {
  return {
      {"vwap-adjust", CStrategyVwapAdjust::kIdd, "CStrategyVwapAdjust",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The braces make a list of ids with a single strategy in it.
         return new CStrategyVwapAdjust(s, AdjustStation(), {AdjustStation().Id()}, true);
       }},
  };
}

} // namespace qel::gallery

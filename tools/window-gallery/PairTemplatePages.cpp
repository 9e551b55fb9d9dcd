/*
 * Opens the pairs template window on a new, empty request. The view supplies customers and routes
 * for the choices and returns null for the pairs, templates and securities. It is a static, so it
 * stays alive for as long as a window refers to it.
 */
#include "tools/window-gallery/PairTemplatePages.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/ArbitrageTemplate.h"

namespace qel::gallery {

namespace {

// The gallery has no pairs engine: the window shows its controls with the
// defaults of a new template and no live figures.
class StandInPairTemplateView final : public PairTemplateView {
public:
  ArbCollection *Pairs() override { return nullptr; }
  ArbTemplateCollection *Templates() override { return nullptr; }
  Securities *GetSecurities() override { return nullptr; }
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2"}; }
  // Has to be one of the customers listed above.
  std::string DefaultCustomer() override { return "ACC1"; }
  bool IsMyCustomer(const std::string &) override { return true; }
  // A map is ordered by key, so ARCA comes before DEFAULT however the entries are written.
  std::map<std::string, std::string> StockRoutes() override { return {{"DEFAULT", "NSDQ"}, {"ARCA", "ARCA"}}; }
  std::map<std::string, std::string> OptionRoutes() override { return {{"DEFAULT", "CBOE"}}; }
  // No value stands for a prompt that gave no symbol.
  std::optional<std::string> EnterOptionSymbol(plat::WindowId) override { return std::nullopt; }
};

StandInPairTemplateView &StandInTemplateView() {
  static StandInPairTemplateView view;
  return view;
}

} // namespace

std::vector<Entry> PairTemplateEntries() {
  return {
      {"pair-template-new", CArbitrageTemplate::kIdd, "CArbitrageTemplate",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         PairTemplateRequest request;
         // The other fields of the request keep their defaults.
         request.isNew = true;
         return new CArbitrageTemplate(s, StandInTemplateView(), "Window0", request);
       }},
  };
}

} // namespace qel::gallery

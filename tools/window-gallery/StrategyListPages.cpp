/*
 * Makes the gallery entries for the template list, the apply dialog, the strategy message box and
 * the Max Show editor. One desk object implements the four interfaces these dialogs need and owns
 * a template manager that its constructor fills. All pages share that desk, so a change made to
 * the manager on one page is there for the others. Names tie the parts together: the editor page
 * opens a template by the name it was added under, and the apply page tracks an order by its key.
 */
#include "tools/window-gallery/StrategyListPages.h"

#include <map>
#include <memory>
#include <string>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/MaxShowTemplateEditor.h"
#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/StrategyTemplateList.h"

namespace qel::gallery {

namespace {

// A trader of branch NYC with two Max Show and two VWAP templates (one of
// them tracking), the usual stock routes and one driver order.
class StandInStrategyDesk final : public StrategyTemplateDesk,
                                  public StrategyRouteChoices,
                                  public StrategyApplySources,
                                  public StrategyOpenDialogs {
public:
  // The template manager gets a null first argument, as no strategy manager stands behind these
  // templates. It is ready before the body runs, which the templates need because each is built
  // with its address.
  StandInStrategyDesk() : m_templates(nullptr, "StrategyTemplates/") {
    // The editor page at the end asks for this template by name, so renaming it here means
    // renaming it there.
    Add(std::make_unique<StrategyTemplate_MaxShow>(&m_templates), "SHOW 500", "Shows 500 shares at a time",
        {{"FixedQuantityToShow", "500"},
         {"DiscretionCents__0", "2"},
         {"DiscretionMinimumQuantity__0", "1000"},
         {"Destination", "ARCA;NSDQ*;"}});
    Add(std::make_unique<StrategyTemplate_MaxShow>(&m_templates), "RANDOM SHOW", "Random 300 to 900",
        {{"RandomQuantityToShow_Low", "300"}, {"RandomQuantityToShow_High", "900"}});
    // With an empty map the template keeps the property values it was constructed with.
    Add(std::make_unique<StrategyTemplate_VWAP>(&m_templates), "GO ALONG 10", "Ten percent of the volume", {});
    Add(std::make_unique<StrategyTemplate_VWAP>(&m_templates), "FOLLOW DRIVER", "Follows a driver order",
        {{"TrackLizt", "Y"}});
  }

  StrategyTemplateManager *TemplateManager() override { return &m_templates; }
  std::string BranchCode() override { return "NYC"; }
  std::string TraderId() override { return "TRADER1"; }
  bool CanTradeAnyAccount() override { return true; }
  bool IsMyBranch(const std::string &branch) override { return branch == "NYC"; }
  // Returns an empty answer without opening anything, so the template list cannot lead to an
  // editor; that dialog has its own page.
  WindowAnswer<std::string> OpenEditor(const StrategyEditorKind &, const StrategyEditorRequest &) override {
    return {};
  }

  std::vector<std::string> StockRouteNames() override {
    return {"DEFAULT", "ARCA", "NSDQ", "NYSE", "Ping-FAST", "Spray-ALL", "NYMASTER"};
  }
  StrategyRouteFacts ResolveRoute(const std::string &route, bool) override {
    // Only DEFAULT is translated, to NYSE; every other route is its own destination.
    return {.destination = route == "DEFAULT" ? "NYSE" : route, .exchange = route == "NYSE"};
  }
  bool RouteAwayByDefault() override { return false; }

  bool SelectionHasMarketOrder() override { return false; }
  std::vector<StrategyTrackable> Trackables(const std::vector<std::string> &) override {
    // The same single order is offered whatever accounts are passed. Code and key are equal, and
    // the key is also what TrackedId returns.
    return {{.kind = StrategyTrackable::Kind::kParent,
             .branch = "NYC",
             .station = "ST01",
             .code = "NYC_PARENT_7",
             .side = "Buy",
             .totalQuantity = 25000,
             .symbol = "IBM",
             .priceText = "141.5",
             .key = "NYC_PARENT_7"}};
  }
  std::optional<std::string> TrackedId(const StrategyTrackable &entry) override { return entry.key; }

  // No open dialog is recorded, so ClearOpenDialog has nothing to undo.
  bool SetOpenDialog(int32_t, uint64_t) override { return false; }
  void ClearOpenDialog(int32_t, uint64_t) override {}

private:
  void Add(std::unique_ptr<StrategyTemplate> made, const std::string &name, const std::string &description,
           const std::map<std::string, std::string> &values) {
    // The template is completed while it is still held here. The author is the branch and trader
    // that this desk reports, joined by an underscore.
    made->SetName(name);
    made->SetDescription(description);
    made->SetAuthoredBy("NYC_TRADER1");
    // The map hands out the properties sorted by key, not in the order written above, so no
    // property may depend on another being set first.
    for (const auto &[key, value] : values)
      made->m_Properties.SetProperty(key, value);
    // Ownership passes to the manager, and the local pointer is empty afterwards; nothing may
    // touch the template through it below this call.
    m_templates.AddTemplate(std::move(made));
  }

  StrategyTemplateManager m_templates;
};

StandInStrategyDesk &StrategyDesk() {
  static StandInStrategyDesk desk;
  return desk;
}

} // namespace

std::vector<Entry> StrategyListEntries() {
  return {
      {"strategy-manager", CStrategyManager::kIdd, "CStrategyManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CStrategyManager(s, StrategyDesk()); }},
      {"strategy-template-apply", CStrategyTemplateApply::kIdd, "CStrategyTemplateApply",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Static because the dialog receives its address; a plain local would be gone once the
         // factory returned. The key must equal that of the order in Trackables.
         static const std::vector<std::string> drivers{"NYC_PARENT_7"};
         // The desk is passed twice because the dialog takes separate interfaces, both of which
         // this one object implements.
         return new CStrategyTemplateApply(s, StrategyDesk(), StrategyDesk(), &drivers);
       }},
      {"strategy-message-box", CStrategyMessageBox::kIdd, "CStrategyMessageBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CStrategyMessageBox(
             s, StrategyDesk(), {.text = "Price must be different than order price.", .caption = "Price Change Error"});
       }},
      {"max-show-template-editor", CStrategyMaxShow::kIdd, "CStrategyMaxShow",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CStrategyMaxShow(s, StrategyDesk(), StrategyDesk(), "SHOW 500");
       }},
  };
}

} // namespace qel::gallery

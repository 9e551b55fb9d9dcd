/*
 * Supplies two gallery entries that open the same dialog class by different constructor arguments:
 * one gets a finished template, the other a grid of imported cells. Both use one shared view that
 * finds no template and makes no basket. The template and the grid are built once and handed out
 * as const, so no page can change them for the next.
 */
#include "tools/window-gallery/BasketEditorPages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/BasketCreateModify.h"

namespace qel::gallery {

namespace {

// The gallery keeps no basket files: a save fails and nothing is made.
class StandInBasketEditorView final : public BasketTemplateEditorView {
public:
  std::string BasketFilesFolder() const override { return "/nonexistent/gallery-baskets"; }
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &) const override { return nullptr; }
  bool EditFillAdjustments(std::vector<FillAdjustment> &) override { return false; }
  std::optional<BenchmarkedBasket> MakeBenchmarkedBasket(std::shared_ptr<const BasketTemplate>,
                                                         const std::vector<BasketBenchmarkRow> &) override {
    return std::nullopt;
  }
};

// Static, so the view outlives each dialog that was given a reference to it.
StandInBasketEditorView &EditorView() {
  static StandInBasketEditorView view;
  return view;
}

const BasketTemplate &DemoTemplate() {
  static const BasketTemplate demo = [] {
    BasketTemplate t;
    t.m_name = "TECH.BSK";
    t.m_description = "Technology leaders";
    t.m_underlying = "XTK";
    t.m_currency = "USD";
    t.m_weighting = kCapWeighted;
    t.m_delta = 0.5;
    t.AddItem("IBM", 100);
    t.AddItem("MSFT", 250);
    t.AddItem("ORCL", 300);
    return t;
  }();
  return demo;
}

// Row 0 and column 0 are empty cells, so the data begin at index 1: quantity, symbol and
// benchmark. Quantities are written as doubles, and the symbol is wrapped in std::string so that
// the cell takes text. The last line covers a symbol with a slash and a benchmark of zero.
const BasketImportArray &DemoCells() {
  using V = BasketImportValue;
  static const BasketImportArray cells = {
      {V{}, V{}, V{}, V{}},
      {V{}, V{100.0}, V{std::string("IBM")}, V{120.5}},
      {V{}, V{250.0}, V{std::string("MSFT")}, V{31.25}},
      {V{}, V{400.0}, V{std::string("BRK/B")}, V{0.0}},
  };
  return cells;
}

} // namespace

std::vector<Entry> BasketEditorEntries() {
  return {
      {"basket-create-modify", CBasketCreateModify::kIdd, "CBasketCreateModify",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CBasketCreateModify(s, EditorView(), DemoTemplate());
       }},
      {"basket-create-import", CBasketCreateModify::kIdd, "CBasketCreateModify",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Passing the address of the grid instead of a template selects the import form of the
         // dialog. The grid is static, so the pointer stays good.
         return new CBasketCreateModify(s, EditorView(), &DemoCells());
       }},
  };
}

} // namespace qel::gallery

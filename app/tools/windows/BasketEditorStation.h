#pragma once
// The basket template editor's station over the document's roles: the
// basket files folder as set, the stored templates, and the benchmarked
// basket an import's save makes in the day's collection.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/windows/BasketCreateModify.h"

namespace qel {

class BasketEngineSource;
class FoundationHost;
struct DocumentSettings;

class BasketEditorStation final : public BasketTemplateEditorView {
public:
  // The baskets' engine may be null (no templates, no day's baskets).
  struct Roles {
    FoundationHost &foundation;
    const DocumentSettings &settings;
    BasketEngineSource *baskets = nullptr;
  };
  // `runModifiers` runs the P&L modifiers dialog over a template's list;
  // true when the user saved it.
  using RunModifiers = std::function<bool(std::vector<FillAdjustment> &)>;
  explicit BasketEditorStation(Roles roles, RunModifiers runModifiers = {})
      : m_roles(roles), m_runModifiers(std::move(runModifiers)) {}

  std::string BasketFilesFolder() const override;
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const override;
  bool EditFillAdjustments(std::vector<FillAdjustment> &adjustments) override;
  std::optional<BenchmarkedBasket> MakeBenchmarkedBasket(std::shared_ptr<const BasketTemplate> saved,
                                                         const std::vector<BasketBenchmarkRow> &rows) override;

private:
  Roles m_roles;
  RunModifiers m_runModifiers;
};

} // namespace qel

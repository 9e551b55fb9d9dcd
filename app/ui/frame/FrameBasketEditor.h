#pragma once
// The basket template editor's station answered by the document: the basket
// files folder as set, the stored templates, and the benchmarked basket an
// import's save makes in the day's collection.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/windows/BasketCreateModify.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;

class FrameBasketEditor final : public BasketTemplateEditorView {
public:
  // `runModifiers` runs the P&L modifiers dialog over a template's list;
  // true when the user saved it.
  using RunModifiers = std::function<bool(std::vector<FillAdjustment> &)>;
  FrameBasketEditor(CBarDoc &doc, const FrameDocumentRoles &roles, RunModifiers runModifiers = {})
      : m_doc(doc), m_roles(roles), m_runModifiers(std::move(runModifiers)) {}

  std::string BasketFilesFolder() const override;
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const override;
  bool EditFillAdjustments(std::vector<FillAdjustment> &adjustments) override;
  std::optional<BenchmarkedBasket> MakeBenchmarkedBasket(std::shared_ptr<const BasketTemplate> saved,
                                                         const std::vector<BasketBenchmarkRow> &rows) override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  RunModifiers m_runModifiers;
};

} // namespace qel

/*
 * Gives the basket template editor its files folder and stored templates, and turns a saved
 * template plus benchmark rows into a basket in the day's collection. The basket engine is looked
 * up on each call and may be absent, in which case no template is found and no basket is made.
 */
#include "app/ui/frame/FrameBasketEditor.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/foundation/FoundationHost.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kFrameBasketEditorSource = "FrameBasketEditor.cpp";
} // namespace

std::string FrameBasketEditor::BasketFilesFolder() const { return m_roles.settings.filesDirectory; }

std::shared_ptr<const BasketTemplate> FrameBasketEditor::FindTemplate(const std::string &name) const {
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  return store ? store->Find(name) : nullptr;
}

// With no dialog installed the adjustments stay untouched and the result is false, as when the
// user does not save.
bool FrameBasketEditor::EditFillAdjustments(std::vector<FillAdjustment> &adjustments) {
  if (m_runModifiers)
    return m_runModifiers(adjustments);
  BugOutLog(2, kFrameBasketEditorSource, __LINE__, "CBasketCreateModify: no Basket P&L Modifiers dialog");
  return false;
}

std::optional<BenchmarkedBasket> FrameBasketEditor::MakeBenchmarkedBasket(std::shared_ptr<const BasketTemplate> saved,
                                                                          const std::vector<BasketBenchmarkRow> &rows) {
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  if (!collection)
    return std::nullopt;
  // The saved template must not be null, and it is passed as a copy of the shared pointer because
  // the failure message below still reads its name.
  Basket *basket = collection->CreateFromTemplate(saved, m_doc.GetBranch(), m_roles.foundation.GetStationId(), 1);
  if (!basket) {
    BugOutLog(1, kFrameBasketEditorSource, __LINE__, "CBasketCreateModify::OnSave() no basket id left for '%s'",
              saved->m_name.c_str());
    return std::nullopt;
  }
  // Rows whose symbol is not in the basket are skipped, and items without a row keep what the
  // template gave them. If a symbol occurs twice, the later row wins.
  for (const BasketBenchmarkRow &row : rows)
    if (BasketItem *item = basket->FindItem(row.symbol)) {
      item->SetTargetQuantity(row.quantity);
      item->SetBenchmarkPrice(row.benchmark);
    }
  basket->SetOriginatedHere(true);
  // A failed write is logged but does not undo the basket: it still becomes current and is
  // returned to the caller.
  if (basket->SaveBenchFile() != 0)
    BugOutLog(1, kFrameBasketEditorSource, __LINE__, "CBasketCreateModify::OnSave() bench file of %s not written",
              basket->GetBasketId().c_str());
  // The current basket holds its reference; the template is no longer the
  // one to send.
  engine->Book().ClearCurrent();
  engine->Book().SetCurrentBasket(basket);
  return BenchmarkedBasket{
      .name = basket->GetName(), .description = basket->GetDescription(), .basketId = basket->GetBasketId()};
}

} // namespace qel

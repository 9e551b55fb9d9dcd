/*
 * Answers the template editor's requests from the document's roles, with the modifiers dialog
 * handed to a callback. The engine is looked up again on each call that needs it and never kept,
 * so a request made before the baskets exist gets an empty answer and a later one can succeed.
 * MakeBenchmarkedBasket changes the day's state: it creates a basket, fills it, writes its bench
 * file and makes it current, in that order.
 */
#include "app/tools/windows/BasketEditorStation.h"

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kBasketEditorStationSource = "BasketEditorStation.cpp";
} // namespace

std::string BasketEditorStation::BasketFilesFolder() const { return m_roles.settings.filesDirectory; }

// A missing source, engine or store reads the same as an unknown name: null.
std::shared_ptr<const BasketTemplate> BasketEditorStation::FindTemplate(const std::string &name) const {
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  return store ? store->Find(name) : nullptr;
}

bool BasketEditorStation::EditFillAdjustments(std::vector<FillAdjustment> &adjustments) {
  if (m_runModifiers)
    return m_runModifiers(adjustments);
  BugOutLog(2, kBasketEditorStationSource, __LINE__, "CBasketCreateModify: no Basket P&L Modifiers dialog");
  return false;
}

std::optional<BenchmarkedBasket>
BasketEditorStation::MakeBenchmarkedBasket(std::shared_ptr<const BasketTemplate> saved,
                                           const std::vector<BasketBenchmarkRow> &rows) {
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  if (!collection)
    return std::nullopt;
  Basket *basket =
      collection->CreateFromTemplate(saved, m_roles.foundation.GetBranch(), m_roles.foundation.GetStationId(), 1);
  // The log line reads the template's name, so saved must not be null.
  if (!basket) {
    BugOutLog(1, kBasketEditorStationSource, __LINE__, "CBasketCreateModify::OnSave() no basket id left for '%s'",
              saved->m_name.c_str());
    return std::nullopt;
  }
  // A row whose symbol the basket does not hold is skipped silently: with rows for A and B and a
  // basket holding A alone, B's quantity and benchmark are dropped.
  for (const BasketBenchmarkRow &row : rows)
    if (BasketItem *item = basket->FindItem(row.symbol)) {
      item->SetTargetQuantity(row.quantity);
      item->SetBenchmarkPrice(row.benchmark);
    }
  basket->SetOriginatedHere(true);
  // Written after the loop, once the quantities and benchmarks are set. A failed write is only
  // logged; the basket still becomes current and is returned.
  if (basket->SaveBenchFile() != 0)
    BugOutLog(1, kBasketEditorStationSource, __LINE__, "CBasketCreateModify::OnSave() bench file of %s not written",
              basket->GetBasketId().c_str());
  // The current basket holds its reference; the template is no longer the
  // one to send.
  engine->Book().ClearCurrent();
  engine->Book().SetCurrentBasket(basket);
  return BenchmarkedBasket{
      .name = basket->GetName(), .description = basket->GetDescription(), .basketId = basket->GetBasketId()};
}

} // namespace qel

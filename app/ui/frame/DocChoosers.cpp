/*
 * Copies the live baskets, lists, spreads and crosses into plain listing rows for the choosers,
 * and runs the dialog that changes a list's customer. The collections are looked up again on each
 * call, and a missing source or collection gives an empty list or a null result. Basket and spread
 * rows carry their collection key, through which later calls find the live object again. Branch
 * and account questions go to the classification and rights objects.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/document/OrderClassification.h"
#include "app/orders/DotOrder.h"
#include "app/positions/StationMessages.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/trading/spreads/Spread.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/LiztChangeCust.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/OrderEntryPorts.h"

namespace qel {

// Follows the chain from source to engine to collection, giving null as soon as a link is missing.
BasketCollection *DocBasketChooser::Collection() {
  DocumentBaskets *engine = m_engines ? m_engines->Engine() : nullptr;
  return engine ? engine->Collection() : nullptr;
}

std::vector<BasketListing> DocBasketChooser::ListBaskets() {
  std::vector<BasketListing> listed;
  DocumentBaskets *engine = m_engines ? m_engines->Engine() : nullptr;
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  if (!collection)
    return listed;
  // The engine needs no test of its own here, since a non-null collection can only have come from
  // it.
  const Basket *current = engine->Book().GetCurrentBasket();
  for (const auto &[key, basket] : collection->Baskets()) {
    if (!basket)
      continue;
    const BasketTotals &totals = basket->Totals();
    // The number field carries the basket's date, not a count. A target of 500 with 200 executed
    // gives total 500 and done 200. The current flag compares object identity, so no row is
    // flagged when the book has no current basket.
    listed.push_back(BasketListing{.branch = basket->GetBranch(),
                                   .station = basket->GetStationId(),
                                   .basketId = basket->GetBasketId(),
                                   .number = basket->GetBasketDate(),
                                   .total = totals.targetQuantity,
                                   .done = static_cast<double>(totals.executed),
                                   .current = basket.get() == current,
                                   .key = key});
  }
  return listed;
}

bool DocBasketChooser::IsMyBranch(const std::string &branch) { return m_classification.IsMyBranch(branch); }
bool DocBasketChooser::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

// The row has no pointer to its basket, so the basket is found again by key. If the key has left
// the collection, no reference is taken.
void DocBasketChooser::HoldBasket(const BasketListing &listing) {
  BasketCollection *collection = Collection();
  if (Basket *basket = collection ? collection->Find(listing.key) : nullptr)
    basket->AddRef();
}

// Gives back one reference taken by HoldBasket, so the calls have to be paired for each row. An
// extra release would drop a reference that belongs to another holder.
void DocBasketChooser::ReleaseBasket(const BasketListing &listing) {
  BasketCollection *collection = Collection();
  if (Basket *basket = collection ? collection->Find(listing.key) : nullptr)
    basket->Release();
}

std::vector<LiztListing> DocLiztChooser::ListLizts() {
  std::vector<LiztListing> listed;
  LiztCollection *lizts = m_books ? m_books->Lizts() : nullptr;
  if (!lizts)
    return listed;
  // The map key is not passed on: a list row is identified by its branch, station and list id.
  // Entries are dereferenced directly, so the collection must not hold null lists.
  for (const auto &[key, list] : lizts->Lists())
    listed.push_back(LiztListing{.branch = list->m_Branch,
                                 .station = list->m_StationID,
                                 .listId = list->m_ListID,
                                 .listDate = list->m_ListDate});
  return listed;
}

bool DocLiztChooser::IsMyBranch(const std::string &branch) { return m_classification.IsMyBranch(branch); }
bool DocLiztChooser::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

std::vector<SpreadListing> DocSpreadSource::ListSpreads() {
  std::vector<SpreadListing> listed;
  SpreadCollection *collection = m_spreads ? m_spreads->Spreads() : nullptr;
  if (!collection)
    return listed;
  for (const auto &[key, spread] : collection->Spreads()) {
    SpreadListing listing{.key = key,
                          .branch = spread->GetBranch(),
                          .station = spread->Station(),
                          .groupId = spread->Group(),
                          .customer = spread->Customer(),
                          .legs = {}};
    // Empty leg slots are skipped, so legs can be shorter than the spread's own leg list and its
    // positions need not match.
    for (DotOrder *leg : spread->Legs()) {
      if (!leg)
        continue;
      // A negative leaves quantity counts as zero, so it cannot hide open shares on another leg:
      // 300, -100 and 200 add up to 500, not 400.
      listing.leaves += std::max<int64_t>(0, int64_t{leg->GetLeavesQuantity()});
      // The letters C and P mark the leg as an option; any other letter leaves the flag false.
      const char instrument = leg->GetInstrumentLetter();
      listing.legs.push_back({.symbol = leg->GetDisplaySymbol(),
                              .openClose = leg->GetOpenClose(),
                              .option = instrument == 'C' || instrument == 'P'});
    }
    listed.push_back(std::move(listing));
  }
  return listed;
}

bool DocSpreadSource::IsMyBranch(const std::string &branch) { return m_classification.IsMyBranch(branch); }
bool DocSpreadSource::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

// Hands out the address of the object the spread refers to, not a copy, so changes made through it
// reach live state. Callers should look it up again by key instead of keeping the pointer.
AccountChangeSpread *DocSpreadSource::FindAccountChange(const std::string &key) {
  SpreadCollection *collection = m_spreads ? m_spreads->Spreads() : nullptr;
  Spread *spread = collection ? collection->FindByKey(key) : nullptr;
  return spread ? &spread->AccountChange() : nullptr;
}

std::vector<CrossListing> DocCrossSource::ListCrosses() {
  return m_crosses ? m_crosses->ListCrosses() : std::vector<CrossListing>{};
}

// The blotter's own selection comes first. The second source is asked when there is no blotter
// logic or its key is empty, and an empty result means that neither has a cross selected.
std::string DocCrossSource::SelectedCrossKey() {
  if (olvBusinessLogic *logic = m_blotter ? m_blotter->Logic() : nullptr)
    if (std::string key = logic->GetSelectedCrossKey(); !key.empty())
      return key;
  return m_selection ? m_selection->SelectedCrossKey() : std::string();
}

bool DocCrossSource::IsMyBranch(const std::string &branch) { return m_classification.IsMyBranch(branch); }

bool DocCrossSource::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

// "Change Customer for List": the list chooser over the day's lists, the
// current list preselected; modal over the main window, cancelled until the
// order dialogs are set.
ListCustomerChoice FrameOrderDialogs::RunLiztChangeCust(const std::optional<ListKey> &current) {
  std::optional<LiztListing> chosen;
  // The preselection is built from the three key parts with a date of 0, so it can differ in
  // listDate from the row ListLizts gives for the same list. Without a current list, nothing is
  // preselected.
  if (current)
    chosen =
        LiztListing{.branch = current->branch, .station = current->station, .listId = current->listId, .listDate = 0};
  CLiztChangeCust dialog(m_services, m_lists, m_actionViews, chosen);
  // OK alone is not enough: the dialog can close with no list picked, and m_pLizt is dereferenced
  // below. The result is built while the dialog, which holds the picked row and the customer text,
  // is still alive.
  if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk || !dialog.m_pLizt)
    return {};
  return ListCustomerChoice{.ok = true,
                            .branch = dialog.m_pLizt->branch,
                            .station = dialog.m_pLizt->station,
                            .listId = dialog.m_pLizt->listId,
                            .customer = dialog.m_strCustomer};
}

ListCustomerChoice FramePorts::RunLiztChangeCust(const std::optional<ListKey> &current) {
  return m_orderDialogs ? m_orderDialogs->RunLiztChangeCust(current) : ListCustomerChoice{};
}

} // namespace qel

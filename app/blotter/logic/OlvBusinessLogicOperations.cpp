// The blotter operations the document's commands ask for, over the view's
// action selection: street fills, the allocation dialogs, pair actions and
// the cross a change of customer opens on.
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/orders/CrossKey.h"

namespace qel {

// With no selection attached this does nothing. Otherwise the rows are read at the moment of the
// call, so the fill works on what is selected now.
void olvBusinessLogic::FillOnTheStreet(bool shiftDown) {
  if (m_selection)
    FillOrdersOnTheStreet(m_selection->GetActionSelection(), shiftDown);
}

void olvBusinessLogic::SendAllocation(const std::string &branch, const std::string &side, const std::string &symbol) {
  // An empty branch goes on as a null pointer, which keeps "no branch given" apart from a branch
  // text. Side and symbol go as addresses even when they are empty.
  OnAllocate(branch.empty() ? nullptr : &branch, &side, &symbol);
}

void olvBusinessLogic::PairAction(PairActionKind action) {
  if (m_selection)
    PairsCommand(m_selection->GetActionSelection(), static_cast<int>(action));
}

void olvBusinessLogic::PairsCommand(const olvRowList &rows, int what) {
  // Rows of other kinds, and pair rows that yield no key, are passed over, so a mixed selection
  // still has its pairs handled.
  for (olvItem *row : rows)
    if (std::optional<GroupKey> key = GroupKeyOf(*row); key && key->kind == kOlvPair)
      m_groups.PairCommand(*key, what);
}

PairSelection olvBusinessLogic::GetPairSelection() {
  PairSelection selection;
  if (!m_selection)
    return selection;
  const olvRowList rows = m_selection->GetActionSelection();
  selection.hasSelection = !rows.empty();
  selection.allPairRows = AnyKnownPair(rows);
  selection.oneActivated = AnyActivePair(rows);
  return selection;
}

std::string olvBusinessLogic::GetSelectedCrossKey() {
  if (!m_selection)
    return {};
  // The first row that is a cross, or whose parent is one, decides the key; later rows are not
  // looked at. An order under a cross thus gives the same key as the cross row itself.
  for (olvItem *row : m_selection->GetActionSelection()) {
    if (!row)
      continue;
    olvItem *parent = row->GetParent();
    olvItem *cross = row->GetKind() == kOlvCrossOrder                ? row
                     : parent && parent->GetKind() == kOlvCrossOrder ? parent
                                                                     : nullptr;
    if (cross)
      return MakeCrossKey(cross->GetText(olvColumn::kStation), cross->GetText(olvColumn::kID));
  }
  return {};
}

} // namespace qel

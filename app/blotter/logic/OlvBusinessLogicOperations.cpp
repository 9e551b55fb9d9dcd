// The blotter operations the document's commands ask for: street fills
// and pair actions over the view's selection.
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "libdov/log/BugOut.h"

namespace qel {

void olvBusinessLogic::FillOnTheStreet(bool shiftDown) {
  if (m_selection)
    FillOrdersOnTheStreet(m_selection->GetActionSelection(), shiftDown);
}

void olvBusinessLogic::FillOrdersOnTheStreet(const olvRowList &rows, bool shiftDown) {
  StreetFillDesk *desk = m_selection ? m_selection->GetStreetFillDesk() : nullptr;
  if (!desk)
    return;
  std::vector<DotOrder *> orders;
  for (olvItem *row : rows)
    if (DotOrder *order = row->GetOrder())
      orders.push_back(order);
  if (!orders.empty())
    FillSelectionOnTheStreet(std::move(orders), shiftDown, *desk);
}

void olvBusinessLogic::SendAllocation(const std::string &, const std::string &, const std::string &) {
  BugOutLog(2, "olvBusinessLogic", __LINE__, "olvBusinessLogic::SendAllocation: no allocation dialogs yet");
}

void olvBusinessLogic::PairAction(PairActionKind action) {
  if (m_selection)
    PairsCommand(m_selection->GetActionSelection(), static_cast<int>(action));
}

void olvBusinessLogic::PairsCommand(const olvRowList &rows, int what) {
  for (olvItem *row : rows)
    if (std::optional<GroupKey> key = GroupKeyOf(*row); key && key->kind == kOlvPair)
      m_host.PairCommand(*key, what);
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

} // namespace qel

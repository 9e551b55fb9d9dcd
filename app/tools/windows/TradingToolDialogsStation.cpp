/*
 * Answers the trading dialogs' questions by running modal dialogs over the main window. Allocation
 * questions go straight to the allocation dialogs, while the cross change runs its dialog over a
 * cross source that joins the crosses module, the blotter's selection and the trader's rights.
 * Absent optional roles lead to empty answers, not errors.
 */
#include "app/tools/windows/TradingToolDialogsStation.h"

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/TraderRights.h"
#include "app/tools/crosses/CrossAccountChange.h"

namespace qel {

std::vector<CrossListing> StationCrossSource::ListCrosses() {
  return m_crosses ? m_crosses->ListCrosses() : std::vector<CrossListing>{};
}

std::string StationCrossSource::SelectedCrossKey() {
  // The logic is asked for at each call. An empty key from the blotter counts as no selection and
  // falls through to the document's selected cross.
  if (olvBusinessLogic *logic = m_blotter ? m_blotter->Logic() : nullptr)
    if (std::string key = logic->GetSelectedCrossKey(); !key.empty())
      return key;
  return m_selection ? m_selection->SelectedCrossKey() : std::string();
}

bool StationCrossSource::IsMyBranch(const std::string &branch) { return m_branches.IsMyBranch(branch); }

bool StationCrossSource::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

// The branches, rights, services and customers are held by reference, so they must outlive the
// station.
TradingToolDialogsStation::TradingToolDialogsStation(plat::WindowServices &services, const Roles &roles,
                                                     plat::WindowId owner, CustomerDialogView &customers)
    : m_services(services), m_owner(owner), m_customers(customers), m_crossChanges(roles.crossChanges),
      m_allocations(services, roles.allocations, owner, customers),
      m_crosses(roles.crosses, roles.crossSelection, roles.blotterLogic, roles.allocations.branches, roles.rights) {}

std::optional<ChooseAllocateResult> TradingToolDialogsStation::RunChooseAllocate(const ChooseAllocateRequest &request) {
  return m_allocations.RunChooseAllocate(request);
}

std::optional<AllocateOrdersResult> TradingToolDialogsStation::RunAllocateOrders(const ChooseAllocateResult &choice) {
  return m_allocations.RunAllocateOrders(choice);
}

CrossChangeResult TradingToolDialogsStation::RunCrossChangeCust() {
  if (!m_crossChanges)
    return {};
  CCrossChangeCust dialog(m_services, m_crosses, m_customers);
  CrossChangeResult result;
  result.result = dialog.DoModal(m_owner);
  // An accepted dialog can still have no cross chosen, and the key is read through this pointer
  // below.
  if (!result.Ok() || !dialog.m_pCross)
    return {};
  // The cross is looked up again: it is the collection's, not the dialog's.
  result.cross = m_crossChanges->FindCrossForChange(dialog.m_pCross->key);
  // The cross can no longer be found under its key: the answer is empty, just as for a cancelled
  // dialog.
  if (!result.cross)
    return {};
  result.account = dialog.GetCustomer();
  return result;
}

} // namespace qel

#pragma once
// The trading dialogs' questions whose windows are the tools': the blotter's
// allocation chooser and allocate-orders dialog, and "Change Customer for
// Cross" over the day's crosses. Built by the tool dialogs' window area from
// the document's roles and the trading dialogs' view of the trader's
// customers.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/AllocateOrdersDialogs.h"
#include "app/tools/windows/CrossChangeCust.h"
#include "app/trading/windows/TradingDialogs.h"

namespace qel {

class CrossAccountChangeSource;
class CrossSelection;

// The day's crosses of the document's cross collection, in key order, with
// the cross of the blotter's selection (else the document's selected cross)
// chosen.
class StationCrossSource : public CrossChooserView {
public:
  // crosses, selection: the crosses module's roles (null: no crosses).
  // blotter: the cross of the blotter's selection comes first (null: none).
  StationCrossSource(CrossView *crosses, CrossSelection *selection, BlotterLogicSource *blotter,
                     const BranchOwnership &branches, const TraderRights &rights)
      : m_crosses(crosses), m_selection(selection), m_blotter(blotter), m_branches(branches), m_rights(rights) {}
  std::vector<CrossListing> ListCrosses() override;
  std::string SelectedCrossKey() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;

private:
  CrossView *m_crosses;
  CrossSelection *m_selection;
  BlotterLogicSource *m_blotter;
  const BranchOwnership &m_branches;
  const TraderRights &m_rights;
};

class TradingToolDialogsStation final : public TradingToolDialogs {
public:
  struct Roles {
    AllocateOrdersRoles allocations;
    const TraderRights &rights;
    CrossView *crosses = nullptr;
    CrossSelection *crossSelection = nullptr;
    // The crosses' account change; null: the cross change is cancelled.
    CrossAccountChangeSource *crossChanges = nullptr;
    BlotterLogicSource *blotterLogic = nullptr;
  };
  // customers: the change-customer dialogs' view of the station (not owned);
  // owner: the main window the dialogs are modal over.
  TradingToolDialogsStation(plat::WindowServices &services, const Roles &roles, plat::WindowId owner,
                            CustomerDialogView &customers);

  std::optional<ChooseAllocateResult> RunChooseAllocate(const ChooseAllocateRequest &request) override;
  std::optional<AllocateOrdersResult> RunAllocateOrders(const ChooseAllocateResult &choice) override;
  CrossChangeResult RunCrossChangeCust() override;

private:
  plat::WindowServices &m_services;
  const plat::WindowId m_owner;
  CustomerDialogView &m_customers;
  CrossAccountChangeSource *m_crossChanges;
  AllocateOrdersDialogs m_allocations;
  StationCrossSource m_crosses;
};

} // namespace qel

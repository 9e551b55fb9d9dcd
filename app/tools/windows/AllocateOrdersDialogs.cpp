/*
 * Runs the two allocation dialogs modally and answers their questions from the document's roles.
 * Fill installs both as callbacks that hold a pointer to this object, so it has to outlive any use
 * of those slots. The chooser's branch, side and symbol become the input of the allocate dialog.
 * That dialog sees orders as fact records with a key instead of pointers, and the keys it returns
 * become order pointers again only after it has closed. Missing data, such as no store, no record
 * or an unknown key, comes back as an empty list, false or nullopt.
 */
#include "app/tools/windows/AllocateOrdersDialogs.h"

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/allocations/Allocations.h"
#include "app/tools/windows/AllocateOrders.h"
#include "app/tools/windows/ChooseAllocate.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kAllocateDialogsSource = "AllocationManager";
// Used both by Settings to read and by WriteAllowAcrossStreet to write, so the two cannot drift to
// different keys.
constexpr NumberSettingRow kAllocateDialogsAcrossStreetRow =
    NumberRow("Input", "AllowAllocAcrossOrdersOnTheStreet", "1", frame_settings::kMin, frame_settings::kMax);
constexpr NumberSettingRow kAllocateDialogsSupervisorRow =
    NumberRow("Admin", "Supervisor", "0", frame_settings::kMin, frame_settings::kMax);
constexpr NumberSettingRow kAllocateDialogsAverageDecimalsRow = NumberRow("PLWindow", "RoundAvgPriceTo", "4", 0, 10);

} // namespace

void AllocateOrdersDialogs::Fill(BlotterActionDialogs &dialogs) {
  dialogs.chooseAllocate = [this](const ChooseAllocateRequest &request) { return RunChooseAllocate(request); };
  dialogs.allocateOrders = [this](const ChooseAllocateResult &choice) { return RunAllocateOrders(choice); };
}

std::optional<ChooseAllocateResult> AllocateOrdersDialogs::RunChooseAllocate(const ChooseAllocateRequest &request) {
  CChooseAllocate dialog(m_services, *this, request.branch, request.side, request.symbol);
  // Any ending other than OK gives nullopt, which lets the caller tell a cancelled dialog from a
  // choice with empty fields.
  if (dialog.DoModal(m_owner) != plat::kIdOk)
    return std::nullopt;
  return ChooseAllocateResult{.branch = dialog.m_strBranch, .side = dialog.m_chSide, .symbol = dialog.m_strSymbol};
}

std::optional<AllocateOrdersResult> AllocateOrdersDialogs::RunAllocateOrders(const ChooseAllocateResult &choice) {
  CAllocateOrders dialog(m_services, *this);
  // These have to be set before DoModal, which returns only once the user has finished with the
  // dialog.
  dialog.m_strBranch = choice.branch;
  dialog.m_strSymbol = choice.symbol;
  dialog.m_chSide = choice.side;
  if (dialog.DoModal(m_owner) != plat::kIdOk)
    return std::nullopt;
  // The total is in the unit that percentage names: a full percent allocation gives 1 and 100,
  // while one over 300 selected shares gives 0 and 300.
  AllocateOrdersResult result{.orders = {},
                              .shareLines = dialog.m_customerLines,
                              .percentage = dialog.m_bPercent ? 1 : 0,
                              .totalQuantity = dialog.AllocatedTotal()};
  // An order may have left the collection while the dialog was open, so each key is looked up
  // again. A miss is logged and left out, which keeps null pointers out of the result.
  for (const std::string &key : dialog.m_orderKeys) {
    if (DotOrder *order = m_roles.mainOrders.FindOrderByKey(key.c_str()))
      result.orders.push_back(order);
    else
      BugOutLog(1, kAllocateDialogsSource, __LINE__, "AllocateOrdersDialogs::RunAllocateOrders() order %s is gone",
                key.c_str());
  }
  return result;
}

bool AllocateOrdersDialogs::IsMyBranch(const std::string &branch) { return m_roles.branches.IsMyBranch(branch); }

// The qel:: prefix is needed: without it the name would find this member, which takes no argument,
// and not the free function that tests a branch.
bool AllocateOrdersDialogs::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_roles.station.Branch()); }

std::optional<std::string> AllocateOrdersDialogs::CustomerCompany(const std::string &account) {
  // The empty test comes first because the lookup adds a record when it finds none. A record with
  // a blank company still yields a value, an empty string, which differs from nullopt.
  const CustomerRecord *record = account.empty() ? nullptr : m_roles.appliers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  return record->ccCode;
}

// Returned by value, so a dialog that keeps the struct does not see a later WriteAllowAcrossStreet
// until it asks again.
AllocateOrdersSettings AllocateOrdersDialogs::Settings() {
  return AllocateOrdersSettings{.allowAcrossStreet = ReadSetting(kAllocateDialogsAcrossStreetRow),
                                .showExtraField = m_customers.ShowExtraCustomerField(),
                                .extraLabel = m_customers.ExtraCustomerLabel(),
                                .supervisor = ReadSetting(kAllocateDialogsSupervisorRow),
                                .averageDecimals = ReadSetting(kAllocateDialogsAverageDecimalsRow)};
}

void AllocateOrdersDialogs::WriteAllowAcrossStreet(bool on) {
  WriteSetting(kAllocateDialogsAcrossStreetRow, on ? 1 : 0);
}

// Lists the whole collection without filtering by symbol, side or allocation; the facts carry
// those fields so that the caller can choose.
std::vector<AllocationOrderFacts> AllocateOrdersDialogs::DayOrders() {
  std::vector<AllocationOrderFacts> facts;
  DotOrderCollection &orders = m_roles.mainOrders;
  for (int32_t i = 0; i < orders.GetOrderCount(); ++i) {
    DotOrder *order = orders.GetOrderAt(i);
    if (!order)
      continue;
    // The record may be null; only the market maker id depends on it and is then left empty, as
    // the other facts come from the order itself.
    const OrderData *record = order->GetOrderData();
    facts.push_back(AllocationOrderFacts{.key = order->GetOrderKey(),
                                         .destination = order->GetRoute(),
                                         .branch = order->GetBranch(),
                                         .sequence = order->GetSequence(),
                                         .symbol = order->GetSymbol(),
                                         .displaySymbol = order->GetDisplaySymbol(),
                                         .totalQuantity = order->GetQuantity(),
                                         .doneQuantity = order->GetExecutedQuantity(),
                                         .openQuantity = static_cast<int32_t>(order->GetLeavesQuantity()),
                                         .doneValue = order->GetExecutedValue(),
                                         .averagePrice = order->GetAveragePrice(),
                                         .account = order->GetAccount(),
                                         .marketMakerId = record ? record->marketMakerId.str() : std::string(),
                                         .sideText = order->GetSide(),
                                         .childOfParent = order->HasMasterLink(),
                                         .allocationId = order->GetAllocationId(),
                                         .typeXAllocationId = order->GetTypeXAllocationId()});
  }
  return facts;
}

// Nullopt means the key is unknown or its order is no parent; an empty list means a parent without
// executed children. Children with 200, 0 and 100 shares done give two keys, those of the first
// and third.
std::optional<std::vector<std::string>> AllocateOrdersDialogs::ExecutedChildKeys(const std::string &key) {
  DotOrder *order = m_roles.mainOrders.FindOrderByKey(key.c_str());
  MasterOrder *parent = order ? order->GetMasterOrder() : nullptr;
  if (!parent)
    return std::nullopt;
  std::vector<std::string> keys;
  // Both the link and the order behind it can be null, so each is tested before the executed
  // quantity is read.
  for (const auto &child : parent->GetSlaves())
    if (DotOrder *childOrder = child ? child->GetOrder() : nullptr; childOrder && childOrder->GetExecutedQuantity() > 0)
      keys.push_back(childOrder->GetOrderKey());
  return keys;
}

// Asked anew on each use and never cached, because the store may be made after this object.
// Callers have to test for null.
CAllocations *AllocateOrdersDialogs::Store() { return m_roles.allocations ? m_roles.allocations->Store() : nullptr; }

bool AllocateOrdersDialogs::IsMasterAccount(const std::string &account) {
  CAllocations *store = Store();
  // Without a store no account counts as a master account.
  return store && store->IsMasterAccount(account);
}

std::vector<std::string> AllocateOrdersDialogs::SubAccounts(const std::string &group) {
  std::vector<std::string> accounts;
  CAllocations *store = Store();
  if (!store)
    return accounts;
  const int count = store->GetSubAccountCount(group);
  for (int i = 0; i < count; ++i)
    accounts.push_back(store->GetSubAccount(group, i));
  return accounts;
}

bool AllocateOrdersDialogs::CanTradeAccount(const std::string &account) {
  return m_roles.trading.CanTradeAccount(account);
}

std::optional<std::string> AllocateOrdersDialogs::RunOptionSymbolEntry(plat::WindowId parent) {
  // Modal over the window the caller passes, not over m_owner, so the entry can sit on top of a
  // dialog that is itself open.
  COptionSymbolEntry entry(m_services, nullptr, true);
  if (entry.DoModal(parent) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

} // namespace qel

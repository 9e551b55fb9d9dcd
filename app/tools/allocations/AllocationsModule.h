#pragma once
// Allocations: the document's allocation store, made at the start-up step
// "Allocations" (after the settings are read) and let go at
// "Allocations.Close". The module takes the "<Allocation" and
// "<AllocAcctGrp" elements and the allocation line messages (kinds 'l', 'a'
// and 'd') of the order router and lends the store the station
// (DocumentAllocationHost).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/allocations/CustomerPLRefresh.h"

namespace qel {

class AllocationBlotterRows;
class ApplierRole;
class BranchOwnership;
class CAllocations;
class CustomerPositionCollection;
class FoundationHost;
class MainOrderBook;
class OrderRouterSession;
class StationFactsRole;
class StationListsRole;

// The station as the allocation store sees it, over the modules connected
// before the allocations.
class DocumentAllocationHost final : public AllocationHost {
public:
  struct Parts {
    FoundationHost *foundation = nullptr;
    StationFactsRole *station = nullptr;
    StationListsRole *stationLists = nullptr;
    ApplierRole *appliers = nullptr;
    MainOrderBook *desk = nullptr;
    BranchOwnership *branches = nullptr;
    OrderRouterSession *router = nullptr;
    CustomerPositionCollection *positions = nullptr;
    std::function<std::string()> machineName;
  };
  static Parts FindParts(ModuleContext &context);
  explicit DocumentAllocationHost(Parts parts) : m_parts(std::move(parts)) {}
  // The blotter's rows, once the modules are all connected (null: none).
  void SetBlotterRows(AllocationBlotterRows *rows) { m_blotterRows = rows; }

  std::string GetMachineName() const override;
  std::string GetLogonBranch() const override;
  std::string GetStationId() const override;
  std::string GetTraderId() const override;
  std::string GetFirmOnHeader() const override;
  bool IsMyBranch(const std::string &branch) const override;
  std::string ReadAllocationSetting(const std::string &key) override;
  void WriteAllocationSetting(const std::string &key, const std::string &value) override;
  bool SuppressSubAccounts() const override;
  void RemoveCustomerChoice(const std::string &account) override;
  DotOrderCollection *GetOrders() override;
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                     const dov::RouterMessageHeader &header) override;
  void AddOrderToBlotter(DotOrder &order) override;
  BlotterRow GetBlotterRow(DotOrder &order) override;
  void OnOrderAccountChanged(DotOrder &order, const std::string &previousAccount) override;
  CustomerPositionCollection *GetPositions() override { return m_parts.positions; }
  bool HasRouterClient() const override;
  int SendAllocationDelete(const RouterAllocationDelete &remove) override;
  void ShowErrorBox(const std::string &text) override;

private:
  Parts m_parts;
  AllocationBlotterRows *m_blotterRows = nullptr;
};

class AllocationsModule final : public DocumentModule, public AllocationStoreSource, public CustomerPLRefreshSlot {
public:
  // machineName: the station's machine name as initialisation settled it.
  explicit AllocationsModule(std::function<std::string()> machineName);
  ~AllocationsModule() override;
  AllocationsModule(const AllocationsModule &) = delete;
  AllocationsModule &operator=(const AllocationsModule &) = delete;
  const char *Name() const override { return "Allocations"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // Null before the "Allocations" step and after its close.
  CAllocations *Store() override { return m_store.get(); }
  // What the store reads and tells of the document; null before Connect.
  AllocationHost *Host() { return m_host.get(); }
  // An account announced as a sub-account of a master.
  bool IsSubAccount(const std::string &account) const;
  // The open customer P/L windows (not owned; null: none).
  void SetPLRefresh(CustomerPLRefresh *refresh) override;
  bool HasPLRefresh() const override { return m_plRefresh != nullptr; }

private:
  void Apply(std::string_view text, const dov::RouterMessageHeader &header);

  std::function<std::string()> m_machineName;
  std::unique_ptr<DocumentAllocationHost> m_host;
  std::unique_ptr<CAllocations> m_store;
  CustomerPLRefresh *m_plRefresh = nullptr;
};

} // namespace qel

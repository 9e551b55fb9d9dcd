/*
 * Supplies the gallery entries for the allocation import, manager and details windows. The first
 * two share one station object that answers with fixed identities and empty results. The details
 * window does not use the station: it shows a two-account allocation that is built once, on the
 * first request, and then only read.
 */
#include "tools/window-gallery/AllocationPages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/allocations/AllocationModel.h"
#include "app/tools/windows/AllocationDetails.h"
#include "app/tools/windows/AllocationImportDialog.h"
#include "app/tools/windows/AllocationManager.h"

namespace qel::gallery {

namespace {

class StandInAllocationStation final : public AllocationImportStation, public AllocationManagerView {
public:
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  bool IsMyCustomer(const std::string &) override { return true; }
  // Null means there is no order collection here, and Store gives null in the same way, so code
  // reached from these pages has to test both pointers before use.
  DotOrderCollection *Orders() override { return nullptr; }
  std::string GetTraderId() override { return "DEMO"; }
  std::string GetFirmOnHeader() override { return "DOV"; }
  bool IsHouseDeskBranch() override { return false; }
  std::optional<std::string> AskOpenFile(const std::string &) override { return std::nullopt; }
  bool HasRouterClient() override { return false; }
  bool HasBusinessLogic() override { return false; }
  void SendNotice(const std::string &, const std::string &) override {}
  // Answers false for whatever items are passed and does not write to the string reference, so the
  // caller's text stays as it was.
  bool CheckGroupOrders(const std::vector<AllocationImportCheckItem> &, std::string &) override { return false; }
  std::string NextAllocationId(bool) override { return {}; }
  bool CreditCheckAllocation(int32_t, const std::vector<DotOrder *> &, const std::vector<std::string> &,
                             const std::string &) override {
    return false;
  }
  int SendAllocationRecords(const RouterAllocationRecords &) override { return 2; }
  CAllocations *Store() override { return nullptr; }
  AllocationDetailsSettings DetailsSettings() override { return {}; }
};

// One station for the whole run, made on the first call, so the import and the manager page can
// both keep a reference to it.
StandInAllocationStation &AllocationStandIn() {
  static StandInAllocationStation station;
  return station;
}

// Two accounts of a percentage allocation, as the router echoes them.
const TypeXAllocation &AllocationDetailsStandIn() {
  // The lambda runs once and the static pointer then owns the allocation until the program ends.
  // The details window is given a plain address, so the object has to outlast every window made
  // from it.
  static const std::unique_ptr<TypeXAllocation> allocation = [] {
    auto made = std::make_unique<TypeXAllocation>();
    made->AllocID = "NYC-ST01-7";
    made->AllocType = "P";
    made->Symbol = "IBM";
    // The first element spells out its pair type so that the list has a type to deduce; the
    // second, a bare braced pair, is converted to it. The quantities 600 and 400 are 60 and 40
    // percent of 1000.
    for (const auto &[account, quantity] : {std::pair<const char *, int32_t>{"DEMO1", 600}, {"DEMO2", 400}}) {
      auto entry = std::make_unique<TypeXAllocationAccount>();
      entry->Acct = account;
      entry->Qty = quantity;
      entry->CommType = "CPS";
      entry->Comm = 0.02;
      entry->Rep = "R1";
      // The allocation takes over the account here, and entry is null afterwards, so every field
      // has to be set before this step.
      made->m_accounts.push_back(std::move(entry));
    }
    return made;
  }();
  return *allocation;
}

} // namespace

std::vector<Entry> AllocationEntries() {
  return {
      {"allocation-import", CAllocationImportDialog::kIdd, "CAllocationImportDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CAllocationImportDialog(s, AllocationStandIn());
       }},
      {"allocation-manager", CAllocationManager::kIdd, "CAllocationManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CAllocationManager(s, AllocationStandIn()); }},
      {"allocation-details", CAllocationDetails::kIdd, "CAllocationDetails",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Default-made settings, the same value that DetailsSettings of the station returns.
         return new CAllocationDetails(s, &AllocationDetailsStandIn(), AllocationDetailsSettings{});
       }},
  };
}

} // namespace qel::gallery

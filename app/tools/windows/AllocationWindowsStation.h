#pragma once
// The allocation windows' station on the document's roles: the batch
// import's user, orders, credit check and sends, and the manager's store.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/AllocationWindowViews.h"

namespace qel {

class AllocationStoreSource;
class BlotterLogicSource;
class CreditSessionLink;
class CustomerTradingRights;
class DeskNoticeSender;
class FoundationHost;
class MainOrderBook;
class QuoteSources;
class SendRole;
class SpreadTicketWindowView;
class StationFactsRole;

class AllocationWindowsStation final : public AllocationImportStation, public AllocationManagerView {
public:
  struct Roles {
    // The branch, the settings and the station's questions (a file to load).
    StationFactsRole &station;
    CustomerTradingRights &rights;
    MainOrderBook &orders;
    QuoteSources &quotes;
    FoundationHost &foundation;
    // The order router link's door.
    SendRole &send;
    DeskNoticeSender &notices;
    // The credit-limit session of the moment.
    CreditSessionLink &credit;
    // The option spreads' views: the trader, the station and the currency
    // rates.
    SpreadTicketWindowView &spreads;
    // Null: the document has no blotter logic, or no allocation store.
    BlotterLogicSource *blotterLogic = nullptr;
    AllocationStoreSource *store = nullptr;
  };
  explicit AllocationWindowsStation(Roles roles) : m_roles(roles) {}

  // AllocationImportFacts
  std::string GetBranch() override;
  bool CanTradeAccount(const std::string &account) override;
  bool IsMyCustomer(const std::string &account) override;
  DotOrderCollection *Orders() override;
  std::string GetTraderId() override;
  std::string GetFirmOnHeader() override;
  bool IsHouseDeskBranch() override;
  std::optional<std::string> AskOpenFile(const std::string &filter) override;
  // AllocationImportSends
  bool HasRouterClient() override;
  bool HasBusinessLogic() override;
  void SendNotice(const std::string &text, const std::string &branch) override;
  bool CheckGroupOrders(const std::vector<AllocationImportCheckItem> &items, std::string &error) override;
  std::string NextAllocationId(bool dialect) override;
  bool CreditCheckAllocation(int32_t total, const std::vector<DotOrder *> &orders,
                             const std::vector<std::string> &customerLines, const std::string &allocationId) override;
  int SendAllocationRecords(const RouterAllocationRecords &records) override;
  // AllocationManagerView
  CAllocations *Store() override;
  AllocationDetailsSettings DetailsSettings() override;

private:
  const Roles m_roles;
};

} // namespace qel

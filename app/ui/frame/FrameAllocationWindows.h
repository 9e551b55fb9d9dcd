#pragma once
// The allocation windows' station answered by the document: the batch
// import's user, orders, credit check and sends, and the manager's store.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/AllocationWindowViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class AllocationStoreSource;
class CBarDoc;
class CreditLimitSession;
class SpreadTicketWindowView;
class UserNotifier;

class FrameAllocationWindows final : public AllocationImportStation, public AllocationManagerView {
public:
  // What it reads beyond the frame's roles, found at start-up.
  struct Parts {
    SpreadTicketWindowView &spreads;
    // Null: the document has no allocation store.
    AllocationStoreSource *store = nullptr;
    // The credit-limit session of the moment (null while there is none).
    std::function<CreditLimitSession *()> creditSession{};
    // The frame's questions (null: no file is chosen).
    UserNotifier *notifier = nullptr;
  };
  FrameAllocationWindows(CBarDoc &doc, const FrameDocumentRoles &roles, Parts parts);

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
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Parts m_parts;
  SpreadTicketWindowView &m_spreads;
};

} // namespace qel

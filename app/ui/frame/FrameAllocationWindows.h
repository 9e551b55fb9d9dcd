#pragma once
// The allocation windows' station answered by the document: the batch
// import's user, orders, credit check and sends, and the manager's store.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/AllocationWindowViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class DocSpreadViews;
class UserNotifier;

class FrameAllocationWindows final : public AllocationImportStation, public AllocationManagerView {
public:
  // notifier: the frame's questions (null: no file is chosen).
  FrameAllocationWindows(CBarDoc &doc, const FrameDocumentRoles &roles, DocSpreadViews &spreads,
                         UserNotifier *notifier);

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
  int SendAllocationRecord(const std::string &text) override;
  // AllocationManagerView
  CAllocations *Store() override;
  AllocationDetailsSettings DetailsSettings() override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  DocSpreadViews &m_spreads;
  UserNotifier *m_notifier;
};

} // namespace qel

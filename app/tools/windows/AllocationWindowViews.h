#pragma once
// What the allocation windows read of the station: the batch import's facts
// and sends, and the allocation manager's store and display settings. The
// allocation windows' area answers them from the document's roles
// (AllocationWindowsStation).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/RouterRecords.h"

namespace qel {

class CAllocations;
class DotOrder;
class DotOrderCollection;

// One line of the import's credit pre-check: the order offered again for a
// row's account and quantity.
struct AllocationImportCheckItem {
  DotOrder *order = nullptr;
  std::string account{};
  int32_t quantity = 0;
  bool operator==(const AllocationImportCheckItem &) const = default;
};

// What the import reads: the user, the day's orders, the file to load.
class AllocationImportFacts {
public:
  virtual ~AllocationImportFacts() = default;
  // The document's branch.
  virtual std::string GetBranch() = 0;
  // An empty account asks whether the trader may trade accounts at all.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  // Null while the document has none.
  virtual DotOrderCollection *Orders() = 0;
  virtual std::string GetTraderId() = 0;
  // "FirmOnHeader", the first word of a record's ticket stamp.
  virtual std::string GetFirmOnHeader() = 0;
  virtual bool IsHouseDeskBranch() = 0;
  // The workbook to load; none when the user cancelled.
  virtual std::optional<std::string> AskOpenFile(const std::string &filter) = 0;
};

// What the import sends through.
class AllocationImportSends {
public:
  virtual ~AllocationImportSends() = default;
  virtual bool HasRouterClient() = 0;
  // The blotter's business logic, which sends the dialect allocation.
  virtual bool HasBusinessLogic() = 0;
  // A notice of error level 4 under the branch text, with the station id.
  virtual void SendNotice(const std::string &text, const std::string &branch) = 0;
  // The credit-limit server's check of the items as one group replacing
  // orders already out; false with the server's text, or with an empty text
  // when there is no credit-limit session.
  virtual bool CheckGroupOrders(const std::vector<AllocationImportCheckItem> &items, std::string &error) = 0;
  // The store's next id of the dialect or the text form.
  virtual std::string NextAllocationId(bool dialect) = 0;
  // The dialect allocation of the orders by shares, sent without the
  // per-account check; false when it was refused or not sent.
  virtual bool CreditCheckAllocation(int32_t total, const std::vector<DotOrder *> &orders,
                                     const std::vector<std::string> &customerLines,
                                     const std::string &allocationId) = 0;
  // The allocation's order and share records; 0 when the router link took
  // every message (the first refused stops the rest).
  virtual int SendAllocationRecords(const RouterAllocationRecords &records) = 0;
};

class AllocationImportStation : public AllocationImportFacts, public AllocationImportSends {};

// How the details window shows the extra customer field ("Input").
struct AllocationDetailsSettings {
  bool showExtraCustomerField = true;
  std::string extraCustomerTitle = "Extra";
  bool operator==(const AllocationDetailsSettings &) const = default;
};

// What the allocation manager reads: the one store (null before it is
// made) and the details window's settings.
class AllocationManagerView {
public:
  virtual ~AllocationManagerView() = default;
  virtual CAllocations *Store() = 0;
  virtual AllocationDetailsSettings DetailsSettings() = 0;
};

} // namespace qel

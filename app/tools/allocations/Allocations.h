#pragma once
// The one allocation store of the running program. Inbound allocation
// messages (the router's echo of what any station of the branch sent) are
// the only thing that changes it: text records "LCL_MSG_ALOC_OL/CS/DEL",
// "Allocation" elements (parts joined by Append, deletes, changes of
// customer) and "AllocAcctGrp" account groups. It hands out the day's
// allocation ids from two counters in section "Allocation", pulled forward
// from every received allocation, splits the executions of complete dialect
// allocations over their accounts and books the parts into the positions.
//
// User-interface thread only; no lock.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/transmission/RouterRecords.h"
#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/AllocationModel.h"

namespace dov {
class XmlElement;
struct RouterMessageHeader;
} // namespace dov

namespace qel {

class CustomerPLRefresh;

class CAllocations {
public:
  using TextMap = std::multimap<std::string, std::unique_ptr<CAllocation>>;
  using TypeXMap = std::multimap<std::string, std::unique_ptr<TypeXAllocation>>;

  static constexpr const char *kSequenceKey = "AllocSequence";
  static constexpr const char *kSequenceTypeXKey = "AllocSequenceTypeX";
  // A split element comes in at most so many parts.
  static constexpr int kMaxParts = 1000;
  static constexpr size_t kMaxIdWord = 15;
  static constexpr size_t kMaxSubAccount = 15;

  // Reads both counters; the prefix is the first five characters of the
  // machine name, blanks trimmed.
  explicit CAllocations(AllocationHostRoles host);
  ~CAllocations();
  CAllocations(const CAllocations &) = delete;
  CAllocations &operator=(const CAllocations &) = delete;

  // Not owned; null: no window is told.
  void SetPLRefresh(CustomerPLRefresh *refresh) { m_plRefresh = refresh; }

  // The next id of the text form ("PREFX,17") or of the dialect form
  // ("BR1-WS01-17"); the counter is written at once.
  std::string NextSequence(bool dialect);
  // Both directions; a key already linked keeps its first link.
  void LinkIds(const std::string &textId, const std::string &dialectId);

  // Every inbound allocation message, with its router header. Never throws.
  void AllocationMessage(std::string_view text, const dov::RouterMessageHeader &key);

  // The deletes; the store changes only when the router echoes them.
  bool SendDelete(const CAllocation *allocation);
  bool SendTypeXDelete(const TypeXAllocation *allocation);
  // The records they send, and their texts as the outbox writes them.
  RouterAllocationDelete DeleteRecord(const CAllocation &allocation) const;
  RouterAllocationDelete DeleteRecord(const TypeXAllocation &allocation) const;
  std::string FormatDeleteRecord(const CAllocation &allocation) const;
  std::string FormatTypeXDelete(const TypeXAllocation &allocation) const;

  // --- account groups
  bool Contains(const std::string &account) const { return m_subAccounts.count(account) != 0; }
  bool IsMasterAccount(const std::string &account) const { return m_groups.count(account) != 0; }
  int GetSubAccountCount(const std::string &master) const;
  // At most 15 characters; empty for an unknown master or index.
  std::string GetSubAccount(const std::string &master, int index) const;

  // --- readers (AllocationMessage picks one)
  bool ParseOrderLines(std::string_view text, const dov::RouterMessageHeader &key);
  bool ParseCustomerShares(std::string_view text, const dov::RouterMessageHeader &key);
  bool ParseAllocationDelete(std::string_view text, const dov::RouterMessageHeader &key);
  bool ParseAccountGroup(std::string_view text);
  // The element parsed from text; true when the P/L windows must rebuild.
  bool ParseTypeXAllocation(const dov::XmlElement &element, std::string_view text, const dov::RouterMessageHeader &key);
  bool RemoveAllocation(const dov::XmlElement &element, std::string_view text, const dov::RouterMessageHeader &key);
  bool ParseChangeCustomer(const dov::XmlElement &element, std::string_view text, const dov::RouterMessageHeader &key);

  // Whether the id is that of a customer-change allocation (those leave an
  // order's executions free to be busted).
  bool IsChangeCustomerAllocation(const std::string &allocId) const { return m_changeCustomerIds.count(allocId) != 0; }

  // --- read access for the windows
  const TextMap &TextAllocations() const { return m_allocations; }
  const TypeXMap &TypeXAllocations() const { return m_typeXAllocations; }
  const std::map<std::string, std::string> &TextToTypeX() const { return m_textToTypeX; }
  const std::map<std::string, std::string> &TypeXToText() const { return m_typeXToText; }
  const std::map<std::string, std::vector<std::string>> &AccountGroups() const { return m_groups; }
  int32_t GetAllocSequence() const { return m_allocSequence; }
  int32_t GetAllocSequenceTypeX() const { return m_allocSequenceTypeX; }
  const std::string &GetPrefix() const { return m_prefix; }

private:
  // The head of an order-line or share record (the id and the sender's
  // line) with the counters pulled forward and the allocation found or made;
  // null when the record is dropped. rest: the lines after the head, in copy.
  CAllocation *ReadTextHead(std::string_view text, std::string &copy, std::string_view &rest);
  void PullTextCounter(const std::string &id, const std::string &branch);
  void PullTypeXCounter(const std::string &allocId);
  void WriteCounter(const char *key, int32_t value);
  void ApplyOrderLine(CAllocation &allocation, std::string_view line, std::string &side, std::string_view text,
                      const dov::RouterMessageHeader &key);
  void AttachTextOrder(CAllocation &allocation, DotOrder &order, std::string_view text,
                       const dov::RouterMessageHeader &key);
  void AttachTypeXOrder(TypeXAllocation &allocation, DotOrder &order, std::string_view text,
                        const dov::RouterMessageHeader &key);
  void AddRef(DotOrder &order, std::string_view text, char type, const dov::RouterMessageHeader &key);
  void ComputeFills(TypeXAllocation &allocation, std::string_view text);
  void BookFill(TypeXAllocation &allocation, TypeXAllocationAccount &account, DotOrder &order, int64_t amount,
                double ratio, std::set<std::string> &touched, std::string_view text);
  void RefreshTouched(const TypeXAllocation &allocation, const std::set<std::string> &touched);
  DotOrder *ParentOrder(DotOrder &order) const;

  AllocationHostRoles m_host;
  CustomerPLRefresh *m_plRefresh = nullptr;
  TextMap m_allocations;
  TypeXMap m_typeXAllocations;
  std::set<std::string> m_changeCustomerIds;
  std::map<std::string, std::string> m_textToTypeX;
  std::map<std::string, std::string> m_typeXToText;
  int32_t m_allocSequence = 0;
  int32_t m_allocSequenceTypeX = 0;
  std::string m_prefix;
  std::map<std::string, std::vector<std::string>> m_groups;
  std::set<std::string> m_subAccounts;
};

} // namespace qel

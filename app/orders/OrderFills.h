#pragma once
// The three lists an order-data record owns and grows while the order lives:
// its fills (with the rule that keeps a repeated execution report from being
// applied twice), its references into the day's router-message store, and the
// accounts among which its executions are allocated.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dov {
struct ZovevReport;
class CReportFIX;
class CAdminFIX;
} // namespace dov

namespace qel {

class AllocationLink;
class CCustomerShare;

// OrderFill::flags
enum OrderFillFlags : uint8_t {
  kFillOut = 1u << 0,      // the admin message reports the order out
  kFillStopped = 1u << 1,  // the admin message carries a stopped price
  kFillNextDay = 1u << 2,  // the admin record's next-day flag
  kFillPossDupe = 1u << 3, // the router marked the message a possible duplicate
  kFillBusted = 1u << 4,
};

// OrderFill::DuplicateKey as numbers, equal exactly when the key texts are
// equal: the price in millionths as "%f" rounds it (a negative price that
// rounds to zero keeps its sign, as the text does), or the price's own bits
// where "%f" tells every double apart anyway (very large prices, infinities);
// every NaN of one sign is one key, as its text is.
struct FillDuplicateKey {
  enum PriceForm : uint8_t { kMillionths, kNegativeZero, kBits, kNaN };
  int32_t quantity = 0;
  int32_t reportNumber2 = 0;
  int64_t price = 0;
  PriceForm form = kMillionths;

  auto operator<=>(const FillDuplicateKey &) const = default;
};

// One execution, bust, correction or out applied to an order.
struct OrderFill {
  int32_t time = 0;         // HHMMSS
  int32_t quantity = 0;     // LastShares; for an admin out, the quantity out
  int32_t leaves = 0;       // an admin message's leaves; 0 for executions
  int32_t reportNumber = 0; // tag 9730
  double price = 0;
  double correctedPrice = 0; // tag 10046
  int32_t reportNumber2 = 0; // tag 10041; 0 for admin messages
  uint8_t flags = 0;         // OrderFillFlags
  bool duplicate = false;    // set by OrderFillList::IsDuplicate
  bool matched = false;      // used up by the duplicate rule
  bool fromAdmin = false;
  bool spare = false;
  char sideLetter = 0;
  std::string execId; // ExecID 17

  static std::unique_ptr<OrderFill> FromReportRecord(const dov::ZovevReport &report, const std::string &execId);
  static std::unique_ptr<OrderFill> FromReportMessage(dov::CReportFIX &message);
  static std::unique_ptr<OrderFill> FromAdminMessage(dov::CAdminFIX &message);

  // "%ld-%f-%ld" of quantity, price and report number 2: executions that
  // agree on these are candidates for the same execution.
  std::string DuplicateKey() const;
  // The same key without making the text.
  FillDuplicateKey DuplicateKeyValue() const;
  bool IsPossibleDuplicate() const { return (flags & kFillPossDupe) != 0; }
};

// Commission bases of OrderFillList.
inline constexpr int32_t kCommissionTotal = '0';
inline constexpr int32_t kCommissionPerShare = '1';
inline constexpr int32_t kCommissionTable = '2';

class OrderFillList {
public:
  OrderFillList() = default;
  // Deep copy: the same commission, every entry copied and filed again.
  OrderFillList(const OrderFillList &other);
  OrderFillList &operator=(const OrderFillList &) = delete;

  // Takes the entry; returns its index (count - 1).
  int Add(std::unique_ptr<OrderFill> entry);
  // Whether the entry, already added, repeats an earlier one; records the
  // answer in the entry's duplicate and matched flags. A fill judged a
  // duplicate must not be applied to the order's quantities.
  bool IsDuplicate(OrderFill &entry);

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Null outside 0 to count - 1.
  OrderFill *Get(int index) const;

  double commissionAmount = 0;
  int32_t commissionBasis = 0; // kCommissionTotal, kCommissionPerShare, kCommissionTable

private:
  // Entries up to this many are matched by a scan of their keys, which
  // needs no allocation; a longer list is matched through an ordered index.
  static constexpr size_t kScannedEntries = 32;

  // Room for this many entries is made at the first: most orders fill in
  // a few executions, and one block holds them.
  static constexpr size_t kFirstCapacity = 4;

  struct Entry {
    FillDuplicateKey key; // as the entry was added
    std::unique_ptr<OrderFill> fill;
  };
  std::vector<Entry> m_entries;
  // Several entries may share a key; a multimap keeps them in add order.
  std::unique_ptr<std::multimap<FillDuplicateKey, OrderFill *>> m_index;
};

// One router message that concerned an order: where it sits in the day's
// router-message store, so the order's history can be shown later. Copied as
// plain data.
struct RouterMessageRef {
  int32_t number = -1; // record number in the store; -1 while unset
  char type = 0;       // type letter of the router message
  uint8_t gtc = 0;     // 1 when the message text names the order GTC
  uint8_t spare[2] = {0, 0};

  bool operator==(const RouterMessageRef &) const = default;
};
static_assert(sizeof(RouterMessageRef) == 8, "router-message references are 8-byte plain records");

using RouterMessageRefList = std::vector<RouterMessageRef>;

// 1 when the first "GTC" in the text is followed by a blank, a carriage
// return or a line feed.
uint8_t IsGtcMessageText(std::string_view text);
RouterMessageRef MakeRouterMessageRef(int32_t number, char type, std::string_view messageText);

RouterMessageRefList CopyRouterMessageRefs(const RouterMessageRefList &list);
// Frees every item and the list's storage.
void ClearRouterMessageRefs(RouterMessageRefList &list);
// Keeps, in their order, only the references to the message kinds an order's
// history shows after the day: 'A', 'E', 'K', 'R' and 'X'.
void PruneRouterMessageRefs(RouterMessageRefList &list);

struct OrderAllocationEntry {
  std::string account;
  std::string text1; // three texts supplied by the allocation
  std::string text2;
  std::string text3;
  int32_t quantity = 0;
  double amount = 0;
  double ratio = 0; // the account's fraction of the executions
  // The allocation's share behind the entry; owned by the allocation.
  const CCustomerShare *reference = nullptr;
};

class OrderAllocationList {
public:
  // Takes the allocation's id text; none gives an empty id.
  explicit OrderAllocationList(const AllocationLink *allocation);
  OrderAllocationList(const OrderAllocationList &) = delete;
  OrderAllocationList &operator=(const OrderAllocationList &) = delete;

  // Takes the entry; returns its index. Accounts may repeat.
  int Add(std::unique_ptr<OrderAllocationEntry> entry);

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Null outside 0 to count - 1.
  OrderAllocationEntry *Get(int index) const;
  // The entries of an account, in add order.
  std::vector<OrderAllocationEntry *> FindByAccount(const std::string &account) const;

  const AllocationLink *GetAllocation() const { return m_allocation; }
  const std::string &GetAllocationId() const { return m_allocationId; }
  int GetPartCount() const { return m_partCount; }
  bool IsChangeOfCustomer() const { return m_changeOfCustomer; }

private:
  std::vector<std::unique_ptr<OrderAllocationEntry>> m_entries;
  std::multimap<std::string, OrderAllocationEntry *> m_byAccount;
  const AllocationLink *m_allocation; // owned by the allocation store
  std::string m_allocationId;
  int m_partCount = 1;
  bool m_changeOfCustomer = false;
};

} // namespace qel

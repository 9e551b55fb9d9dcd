/*
 * Turns router reports and admin messages into fills, keeps them in the order added, and decides
 * which fills repeat an execution already listed. The comparison rests on a key of quantity,
 * reportNumber2 and the price at six decimals, computed once when a fill is added, so those fields
 * must not change afterwards. Beside the fills stand references to router messages, pruned by
 * type, and allocation entries looked up by account. The fill and allocation lists own their
 * entries and hand out plain pointers.
 */
#include "app/orders/OrderFills.h"

#include <fmt/printf.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "app/orders/AllocationLink.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {

// --- Fills

std::unique_ptr<OrderFill> OrderFill::FromReportRecord(const dov::ZovevReport &report, const std::string &execId) {
  auto fill = std::make_unique<OrderFill>();
  fill->time = report.time;
  fill->quantity = report.lastShares;
  fill->reportNumber = report.number9730;
  fill->price = report.lastPrice;
  fill->correctedPrice = report.price10046;
  fill->reportNumber2 = report.number10041;
  if (report.flags & dov::kRptPossDupe)
    fill->flags |= kFillPossDupe;
  fill->execId = execId;
  return fill;
}

// Fills in what the record route leaves out: the execution id comes from the message itself, and
// the side is cut to its first letter, or 0 when empty.
std::unique_ptr<OrderFill> OrderFill::FromReportMessage(dov::CReportFIX &message) {
  dov::ZovevReport report;
  message.SaveToReport(report);
  auto fill = FromReportRecord(report, message.GetExecID());
  fill->sideLetter = report.side.empty() ? 0 : report.side[0];
  return fill;
}

std::unique_ptr<OrderFill> OrderFill::FromAdminMessage(dov::CAdminFIX &message) {
  dov::ZovevAdmin admin;
  message.SaveToAdmin(admin);
  auto fill = std::make_unique<OrderFill>();
  fill->fromAdmin = true;
  fill->time = admin.time;
  fill->leaves = admin.leaves;
  fill->correctedPrice = admin.correctedPrice;
  fill->sideLetter = admin.side.empty() ? 0 : admin.side[0];
  const bool out = (admin.flags & dov::kAdmUrOut) != 0;
  if (out)
    fill->flags |= kFillOut;
  if (admin.flags & dov::kAdmNd)
    fill->flags |= kFillNextDay;
  if (admin.flags & dov::kAdmPossDupe)
    fill->flags |= kFillPossDupe;
  if (admin.flags & dov::kAdmBusted) {
    fill->flags |= kFillBusted;
    // A busted stop order names its stop price, which wins over the limit.
    if (admin.priceType.limit > 0)
      fill->price = admin.priceType.limit;
    if (admin.priceType.stop > 0)
      fill->price = admin.priceType.stop;
  }
  // Comes after the busted case so that a nonzero stopped price wins: limit 10, stop 9.5 and
  // stopped 9.7 leave 9.7.
  if (admin.stoppedPrice != 0) {
    fill->flags |= kFillStopped;
    fill->price = admin.stoppedPrice;
  }
  if (out)
    fill->quantity = admin.outQuantity;
  return fill;
}

// Quantity 100, price 25.5 and reportNumber2 7 give "100-25.500000-7". DuplicateKeyValue draws the
// same distinctions without building text.
std::string OrderFill::DuplicateKey() const {
  return fmt::sprintf("%ld-%f-%ld", static_cast<long>(quantity), price, static_cast<long>(reportNumber2));
}

namespace {

// The price in millionths as "%f" writes it, read back from the text: the
// way for prices where a product with 1e6 could round differently.
FillDuplicateKey::PriceForm MillionthsFromText(double price, int64_t &millionths) {
  // The caller passes only prices below 2^43, so at most 13 whole digits, a sign, the point and
  // six decimals are written, and the digits read as one integer still fit 64 bits.
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, price, std::chars_format::fixed, 6);
  millionths = 0;
  const bool negative = error == std::errc() && text[0] == '-';
  for (const char *p = text; error == std::errc() && p != end; ++p) {
    if (*p >= '0' && *p <= '9')
      millionths = millionths * 10 + (*p - '0');
  }
  if (negative)
    millionths = -millionths;
  // "%f" writes a tiny negative price as "-0.000000", which differs from "0.000000", so the lost
  // sign is kept in the form.
  return negative && millionths == 0 ? FillDuplicateKey::kNegativeZero : FillDuplicateKey::kMillionths;
}

} // namespace

FillDuplicateKey OrderFill::DuplicateKeyValue() const {
  FillDuplicateKey key;
  key.quantity = quantity;
  key.reportNumber2 = reportNumber2;
  // NaN never equals itself, so the key stores only its sign, which is all that its text can show.
  if (std::isnan(price)) {
    key.form = FillDuplicateKey::kNaN;
    key.price = std::signbit(price) ? 1 : 0;
    return key;
  }
  // From 2^43 on (past what millionths hold) neighbouring doubles lie more
  // than a millionth apart, so their "%f" texts differ exactly when the
  // doubles do.
  if (!(std::fabs(price) < 0x1p43)) {
    key.form = FillDuplicateKey::kBits;
    key.price = std::bit_cast<int64_t>(price);
    return key;
  }
  // Below 2^40 millionths the product with 1e6 is off by less than 2^-13, so
  // away from a half it rounds as the exact value does; near a half the text
  // decides (it rounds exact ties to even).
  const double scaled = price * 1e6;
  // Floor keeps the fraction between 0 and 1 for negative prices too: -0.0000012 scales to -1.2,
  // giving whole -2 and fraction 0.8, which rounds up to -1.
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(scaled) < 0x1p40 && std::fabs(fraction - 0.5) > 0x1p-10) {
    key.price = static_cast<int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (key.price == 0 && std::signbit(price))
      key.form = FillDuplicateKey::kNegativeZero;
    return key;
  }
  key.form = MillionthsFromText(price, key.price);
  return key;
}

// Clones each fill through Add, so the copy builds its own index; the other list's index points at
// fills this list does not own.
OrderFillList::OrderFillList(const OrderFillList &other)
    : commissionAmount(other.commissionAmount), commissionBasis(other.commissionBasis) {
  m_entries.reserve(other.m_entries.size());
  for (const Entry &entry : other.m_entries)
    Add(std::make_unique<OrderFill>(*entry.fill));
}

// Returns the new fill's position, or -1 for null. Short lists are scanned; once the count passes
// kScannedEntries an index is built from all entries and then kept up to date.
int OrderFillList::Add(std::unique_ptr<OrderFill> entry) {
  if (!entry)
    return -1;
  const FillDuplicateKey key = entry->DuplicateKeyValue();
  if (m_entries.empty())
    m_entries.reserve(kFirstCapacity);
  m_entries.push_back(Entry{key, std::move(entry)});
  if (m_index) {
    m_index->emplace(key, m_entries.back().fill.get());
  } else if (m_entries.size() > kScannedEntries) {
    m_index = std::make_unique<std::multimap<FillDuplicateKey, OrderFill *>>();
    // A multimap keeps equal keys in insertion order, so IsDuplicate visits them in the same order
    // as its scan would.
    for (const Entry &added : m_entries)
      m_index->emplace(added.key, added.fill.get());
  }
  return GetCount() - 1;
}

// Also records the answer in the fills. The search skips the entry itself but does not stop there,
// so call it while the entry is the newest one. With one possible-duplicate copy listed, the first
// real report counts as a duplicate and uses up that copy; a second real report with the same key
// does not.
bool OrderFillList::IsDuplicate(OrderFill &entry) {
  bool result = false;
  // Earlier entries of the same key, in add order, until one decides.
  auto visit = [&](OrderFill *earlier) {
    if (earlier == &entry)
      return;
    if (entry.IsPossibleDuplicate()) {
      result = true;
    } else if (earlier->IsPossibleDuplicate() && !earlier->matched) {
      // The first real report of an execution consumes one earlier
      // possible-duplicate copy of itself, and only one.
      earlier->matched = true;
      result = true;
    }
  };
  const FillDuplicateKey key = entry.DuplicateKeyValue();
  if (m_index) {
    auto [first, last] = m_index->equal_range(key);
    for (auto it = first; it != last && !result; ++it)
      visit(it->second);
  } else {
    for (size_t i = 0; i < m_entries.size() && !result; ++i) {
      if (m_entries[i].key == key)
        visit(m_entries[i].fill.get());
    }
  }
  entry.duplicate = result;
  // A possible duplicate that repeats an earlier fill is marked as used, so it cannot later absorb
  // a real report.
  entry.matched = result;
  return result;
}

OrderFill *OrderFillList::Get(int index) const {
  if (index < 0 || index >= GetCount())
    return nullptr;
  return m_entries[static_cast<size_t>(index)].fill.get();
}

// --- Router-message references

uint8_t IsGtcMessageText(std::string_view text) {
  // Only the first "GTC" is examined, and it must be followed by a space or line break: "GTC "
  // gives 1, while "GTCX" or a text ending in "GTC" gives 0.
  size_t at = text.find("GTC");
  if (at == std::string_view::npos || at + 3 >= text.size())
    return 0;
  char next = text[at + 3];
  return next == ' ' || next == '\r' || next == '\n' ? 1 : 0;
}

RouterMessageRef MakeRouterMessageRef(int32_t number, char type, std::string_view messageText) {
  RouterMessageRef ref;
  ref.number = number;
  ref.type = type;
  ref.gtc = IsGtcMessageText(messageText);
  return ref;
}

RouterMessageRefList CopyRouterMessageRefs(const RouterMessageRefList &list) { return list; }

// Swapping with an empty temporary also releases the storage, which clear() may keep.
void ClearRouterMessageRefs(RouterMessageRefList &list) { RouterMessageRefList().swap(list); }

void PruneRouterMessageRefs(RouterMessageRefList &list) {
  auto dropped = [](const RouterMessageRef &ref) {
    switch (ref.type) {
    case 'A':
    case 'E':
    case 'K':
    case 'R':
    case 'X':
      return false;
    default:
      return true;
    }
  };
  // The kept references stay in their original order.
  list.erase(std::remove_if(list.begin(), list.end(), dropped), list.end());
}

// --- Allocation entries

OrderAllocationList::OrderAllocationList(const AllocationLink *allocation)
    : m_allocation(allocation), m_allocationId(allocation ? allocation->GetId() : std::string()),
      m_partCount(allocation ? allocation->GetPartCount() : 1),
      m_changeOfCustomer(allocation && allocation->IsChangeOfCustomer()) {}

int OrderAllocationList::Add(std::unique_ptr<OrderAllocationEntry> entry) {
  if (!entry)
    return -1;
  // Must come before the move, which leaves entry null. The pointer stays valid as the vector
  // grows, because the entry itself does not move.
  m_byAccount.emplace(entry->account, entry.get());
  m_entries.push_back(std::move(entry));
  return GetCount() - 1;
}

OrderAllocationEntry *OrderAllocationList::Get(int index) const {
  if (index < 0 || index >= GetCount())
    return nullptr;
  return m_entries[static_cast<size_t>(index)].get();
}

// Several entries may share an account; an unknown account gives an empty vector. The list still
// owns what the pointers refer to.
std::vector<OrderAllocationEntry *> OrderAllocationList::FindByAccount(const std::string &account) const {
  std::vector<OrderAllocationEntry *> found;
  auto [first, last] = m_byAccount.equal_range(account);
  for (auto it = first; it != last; ++it)
    found.push_back(it->second);
  return found;
}

} // namespace qel

#include "app/orders/OrderFills.h"

#include <fmt/printf.h>

#include <algorithm>
#include <utility>

#include "app/orders/AllocationLink.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/ZovevOrder.h"

// --- Fills

std::unique_ptr<OrderFill> OrderFill::FromReportRecord(const dov::ZovevReport& report, const std::string& execId) {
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

std::unique_ptr<OrderFill> OrderFill::FromReportMessage(dov::CReportFIX& message) {
  dov::ZovevReport report;
  message.SaveToReport(report);
  auto fill = FromReportRecord(report, message.GetExecID());
  fill->sideLetter = report.side.empty() ? 0 : report.side[0];
  return fill;
}

std::unique_ptr<OrderFill> OrderFill::FromAdminMessage(dov::CAdminFIX& message) {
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
  if (admin.stoppedPrice != 0) {
    fill->flags |= kFillStopped;
    fill->price = admin.stoppedPrice;
  }
  if (out)
    fill->quantity = admin.outQuantity;
  return fill;
}

std::string OrderFill::DuplicateKey() const {
  return fmt::sprintf("%ld-%f-%ld", static_cast<long>(quantity), price, static_cast<long>(reportNumber2));
}

OrderFillList::OrderFillList(const OrderFillList& other)
    : commissionAmount(other.commissionAmount), commissionBasis(other.commissionBasis) {
  for (const auto& entry : other.entries_)
    Add(std::make_unique<OrderFill>(*entry));
}

int OrderFillList::Add(std::unique_ptr<OrderFill> entry) {
  if (!entry)
    return -1;
  index_.emplace(entry->DuplicateKey(), entry.get());
  entries_.push_back(std::move(entry));
  return GetCount() - 1;
}

bool OrderFillList::IsDuplicate(OrderFill& entry) {
  bool result = false;
  auto [first, last] = index_.equal_range(entry.DuplicateKey());
  for (auto it = first; it != last && !result; ++it) {
    OrderFill* earlier = it->second;
    if (earlier == &entry)
      continue;
    if (entry.IsPossibleDuplicate()) {
      result = true;
    } else if (earlier->IsPossibleDuplicate() && !earlier->matched) {
      // The first real report of an execution consumes one earlier
      // possible-duplicate copy of itself, and only one.
      earlier->matched = true;
      result = true;
    }
  }
  entry.duplicate = result;
  entry.matched = result;
  return result;
}

OrderFill* OrderFillList::Get(int index) const {
  if (index < 0 || index >= GetCount())
    return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

// --- Router-message references

uint8_t IsGtcMessageText(std::string_view text) {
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

RouterMessageRefList CopyRouterMessageRefs(const RouterMessageRefList& list) { return list; }

void ClearRouterMessageRefs(RouterMessageRefList& list) { RouterMessageRefList().swap(list); }

void PruneRouterMessageRefs(RouterMessageRefList& list) {
  auto dropped = [](const RouterMessageRef& ref) {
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
  list.erase(std::remove_if(list.begin(), list.end(), dropped), list.end());
}

// --- Allocation entries

OrderAllocationList::OrderAllocationList(const AllocationLink* allocation)
    : allocation_(allocation), allocationId_(allocation ? allocation->GetId() : std::string()) {}

int OrderAllocationList::Add(std::unique_ptr<OrderAllocationEntry> entry) {
  if (!entry)
    return -1;
  byAccount_.emplace(entry->account, entry.get());
  entries_.push_back(std::move(entry));
  return GetCount() - 1;
}

OrderAllocationEntry* OrderAllocationList::Get(int index) const {
  if (index < 0 || index >= GetCount())
    return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

std::vector<OrderAllocationEntry*> OrderAllocationList::FindByAccount(const std::string& account) const {
  std::vector<OrderAllocationEntry*> found;
  auto [first, last] = byAccount_.equal_range(account);
  for (auto it = first; it != last; ++it)
    found.push_back(it->second);
  return found;
}

/*
 * Keeps one cross: its legs, the customer text drawn from their accounts, its filled and open
 * figures, and the cancel of the whole. AddLeg collects pointers to orders owned elsewhere, and
 * the done and open figures are worked out from those legs when asked for, while the executed
 * total is refreshed by AddLeg. The owning CrossCollection gives access to the host; without one,
 * legs are not taken and cancels do nothing. CancelCross first sends the cancel of the cross and
 * goes on to the legs once that was sent.
 */
#include "app/tools/crosses/CrossDuo.h"

#include <algorithm>
#include <utility>

#include "app/orders/CrossKey.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/PendingCross.h"
#include "app/tools/crosses/CrossCollection.h"
#include "app/tools/crosses/CrossServices.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kCrossDuoSource = "CrossDuo";

// A leg's account; a leg allocated whole to one named account counts that
// account.
std::string LegAccount(DotOrder &leg) {
  // Two or more allocation entries, or one without an account, fall back to the order's own
  // account.
  if (leg.GetAllocationEntryCount() == 1) {
    if (const OrderAllocationEntry *entry = leg.GetAllocationEntry(0); entry && !entry->account.empty())
      return entry->account;
  }
  return leg.GetAccount();
}

bool KeptAfterTheDay(char type) { return type == 'A' || type == 'E' || type == 'K' || type == 'R' || type == 'X'; }

} // namespace

CrossDuo::CrossDuo(CrossCollection *owner, std::string key) : m_owner(owner), m_key(std::move(key)) {}

CrossDuo::~CrossDuo() = default;

std::string CrossDuo::GetKey() {
  if (m_key.empty())
    m_key = MakeCrossKey(m_station, m_group);
  return m_key;
}

void CrossDuo::AddLeg(DotOrder &order) {
  if (!m_owner || !m_owner->Host())
    return;
  if (m_crossTime == 0) {
    const int32_t time = order.GetTimeNumber();
    plat::SystemTime when;
    when.wYear = static_cast<uint16_t>(order.GetFullYear());
    when.wMonth = static_cast<uint16_t>(order.GetMonth());
    when.wDay = static_cast<uint16_t>(order.GetDay());
    // The time number reads as hours, minutes and seconds: 93015 gives hour 9 and minute 30, and
    // the 15 seconds are left out.
    when.wHour = static_cast<uint16_t>(time / 10000);
    when.wMinute = static_cast<uint16_t>((time % 10000) / 100);
    plat::FileTime fileTime = 0;
    if (plat::SystemTimeToFileTime(when, fileTime))
      m_crossTime = fileTime;
  }
  if (order.GetSide().find("CROSS") != std::string::npos &&
      std::find(m_legs.begin(), m_legs.end(), &order) == m_legs.end())
    m_legs.push_back(&order);
  // Run even when no leg was added, because an update of a leg already filed may bring a new
  // executed quantity.
  RecomputeTotals();
}

void CrossDuo::RecomputeTotals() {
  int64_t total = 0;
  for (DotOrder *leg : m_legs)
    total += leg->GetWorkingExecutedQuantity();
  m_executedTotal = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void CrossDuo::UpdateCustomerText(const std::string &account, const std::string &side) {
  if (m_customerText.empty()) {
    m_customerText = account;
    return;
  }
  if (m_legs.size() == 1) {
    const std::string legAccount = m_legs.front()->GetAccount();
    // The blotter refreshes with the text it shows: a text that already
    // leads with the leg's account is kept, so no refresh adds it again.
    const bool joined = account.size() > legAccount.size() && account.starts_with(legAccount + "/");
    // With the leg A100, "B200" becomes "A100/B200", while "A100" and "A100/B200" stay as given.
    m_customerText = legAccount == account || joined ? account : legAccount + "/" + account;
    return;
  }
  if (m_legs.size() >= 2) {
    // Only the two latest legs count. A side matching neither, such as "CROSS", leaves account
    // unused, and the text is rebuilt from the legs' accounts.
    DotOrder &first = *m_legs[m_legs.size() - 2];
    DotOrder &second = *m_legs.back();
    std::string a = LegAccount(first);
    std::string b = LegAccount(second);
    if (side == first.GetSide())
      a = account;
    else if (side == second.GetSide())
      b = account;
    m_customerText = a == b ? a : a + "/" + b;
  }
}

int32_t CrossDuo::GetCrossQuanDone() {
  // Starts at the whole, so without legs the answer is the cross's full quantity. Legs of 1000
  // with 400 and 600 executed give 0.4, and a cross of 1000 is 400 done.
  double least = 1.0;
  for (DotOrder *leg : m_legs) {
    const int32_t quantity = leg->GetQuantity();
    if (quantity == 0) {
      BugOutLog(1, kCrossDuoSource, __LINE__, "CrossDuo::GetCrossQuanDone Order %s has quantity of zero.",
                leg->GetOrderKey().c_str());
      continue;
    }
    least = std::min(least, static_cast<double>(leg->GetExecutedQuantity()) / quantity);
  }
  return static_cast<int32_t>(m_quantity * least + 0.5);
}

// The smallest open share counts here, so done and open need not add up to the quantity: legs of
// 1000 with 600 and 400 open make 400 open beside 400 done.
int32_t CrossDuo::GetCrossQuanOpen() {
  double least = 1.0;
  for (DotOrder *leg : m_legs) {
    const int32_t quantity = leg->GetQuantity();
    if (quantity == 0)
      continue;
    least = std::min(least, static_cast<double>(leg->GetLeavesQuantity()) / quantity);
  }
  return static_cast<int32_t>(m_quantity * least + 0.5);
}

void CrossDuo::CancelCross(bool confirm) {
  CrossHost *host = m_owner ? m_owner->Host() : nullptr;
  if (confirm && host && !host->AskYesNo("Cancel cross order?"))
    return;
  if (!host || !host->HasRouterLink())
    return;
  const int64_t now = host->NowFileTime();
  // Zero stands for no cancel so far. The time is noted before sending, so a cancel that fails to
  // go out holds back the next one too.
  if (m_lastCancelTime != 0 && now - m_lastCancelTime < kCrossCancelInterval)
    return;
  m_lastCancelTime = now;
  const int code =
      host->SendCrossCancel({.destination = m_destination, .branch = m_branch, .station = m_station, .group = m_group});
  if (code == RouterOutbox::kRefused) {
    host->ShowError("Error sending Cancel for Cross Order.");
    return;
  }
  if (code != RouterOutbox::kSent) {
    host->ShowError("You are not hooked up to the server.  Error sending Cancel for Cross Order.");
    return;
  }
  BugOutLog(4, kCrossDuoSource, __LINE__, "CrossDuo::CancelCross() %s %s %s", m_branch.c_str(), m_station.c_str(),
            m_group.c_str());
  CancelLegs();
}

void CrossDuo::CancelLegs() {
  CrossHost *host = m_owner ? m_owner->Host() : nullptr;
  if (!host)
    return;
  for (DotOrder *leg : m_legs) {
    // A leg that is done or has a cancel pending is passed over, which lets a repeated CancelCross
    // reach just the legs still open.
    if (leg->GetLeavesQuantity() > 0 && leg->GetPendingCancelQuantity() <= 0)
      host->CancelOrder(*leg);
  }
  if (PendingCrossBook *tracked = host->TrackedCrosses(); tracked && tracked->Find(GetKey()))
    tracked->Remove(GetKey());
}

int32_t CrossDuo::GetDateYyyymmdd() { return GetFullYear() * 10000 + m_month * 100 + m_day; }

// Uses the year as it was set: 26 gives 260106 for 6 January, where GetDateYyyymmdd gives
// 20260106.
int32_t CrossDuo::GetDateNumber() { return m_year * 10000 + m_month * 100 + m_day; }

int32_t CrossDuo::GetFullYear() { return m_year < 2000 ? m_year + 2000 : m_year; }

int32_t CrossDuo::GetAttachedEntryCount() { return static_cast<int32_t>(m_attached.size()); }

const RouterMessageRef *CrossDuo::GetAttachedEntry(int32_t index) {
  if (index < 0 || index >= GetAttachedEntryCount())
    return nullptr;
  // The pointer reaches into the list itself and must not be held across PurgeAttachedEntries.
  return &m_attached[static_cast<size_t>(index)];
}

void CrossDuo::AddAttachedEntry(const RouterMessageRef *entry) {
  if (entry)
    m_attached.push_back(*entry);
}

void CrossDuo::PurgeAttachedEntries() {
  std::erase_if(m_attached, [](const RouterMessageRef &entry) { return !KeptAfterTheDay(entry.type); });
}

} // namespace qel

/*
 * Files crosses under a key made of station and group, and hands out the station's daily group
 * ids. Orders come in through FindOrAddCross and inbound elements through OnCrossMessage;
 * whichever comes first creates the cross, and the other finds it by the same key. Both create it
 * through AddCross, which also notes the groups of this station so that MakeCrossID passes them
 * over. AbandonCross remembers a key, and FindOrAddCross looks it up after adding a leg, so that
 * late legs are cancelled as well. The host supplies the stored counter, the book of tracked
 * crosses and the sending of cancels.
 */
#include "app/tools/crosses/CrossCollection.h"

#include <algorithm>
#include <utility>

#include "app/foundation/LetterCodes.h"
#include "app/orders/CrossKey.h"
#include "app/orders/DotOrder.h"
#include "app/tools/PendingCross.h"
#include "app/tools/crosses/CrossElement.h"
#include "app/tools/crosses/CrossServices.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"

namespace qel {

namespace {

constexpr const char *kCrossCollectionSource = "CrossCollection";
// One prefix letter and three counted letters.
constexpr int kCrossIdsPerDay = 26 * 26 * 26;

// An id the counter can go on from: 'C' and three capitals.
bool IsCrossIdForm(const std::string &id) {
  if (id.size() != 4 || id[0] != 'C')
    return false;
  for (size_t i = 1; i < id.size(); ++i) {
    if (id[i] < 'A' || id[i] > 'Z')
      return false;
  }
  return true;
}

// Looser than IsCrossIdForm: an order's group such as "C1" still files a cross, though the counter
// could not go on from it.
bool IsCrossGroup(const std::string &group) { return !group.empty() && group[0] == 'C'; }

} // namespace

CrossCollection::CrossCollection(CrossHost *host) : m_host(host) {}

CrossCollection::~CrossCollection() = default;

std::string CrossCollection::MakeCrossID() {
  if (!m_host)
    return {};
  const std::string today = m_host->TodayText();
  const std::string storedDate = m_host->ReadGroupIdDate();
  std::string id = m_host->ReadGroupId();
  if (storedDate != today || !IsCrossIdForm(id)) {
    // A date other than today's is the ordinary first call of a day, so the restart is logged only
    // when today's own id is malformed.
    if (storedDate == today)
      BugOutLog(1, kCrossCollectionSource, __LINE__, "CrossCollection::MakeCrossID() stored ID '%s' is malformed",
                id.c_str());
    id = kFirstCrossId;
  }
  // next stays one step ahead of id through the loop below, because the id after the assigned one
  // is what gets stored.
  std::string next = NextLetterCode(id);
  // The ids wrap after "CZZZ"; once every id of the day was passed over
  // none is free, and handing one out again would file two crosses under
  // one key.
  int passed = 0;
  // With CAAA and CAAB taken, the loop leaves id at CAAC and next at CAAD.
  while (m_ownGroups.count(id) != 0) {
    if (++passed >= kCrossIdsPerDay) {
      BugOutLog(1, kCrossCollectionSource, __LINE__, "CrossCollection::MakeCrossID() no cross ID is free today");
      return {};
    }
    id = next;
    next = NextLetterCode(next);
  }
  BugOutLog(4, kCrossCollectionSource, __LINE__,
            "CrossCollection::MakeCrossID() assigned '%s', next available ID is '%s'", id.c_str(), next.c_str());
  // What is stored is the next id to try, together with its day; a later call on another day
  // restarts at kFirstCrossId.
  m_host->WriteGroupId(next, today);
  m_ownGroups.insert(id);
  return id;
}

CrossDuo *CrossCollection::FindCross(const std::string &station, const std::string &group) {
  if (station.empty() || group.empty())
    return nullptr;
  return FindCrossByKey(MakeCrossKey(station, group));
}

CrossDuo *CrossCollection::FindCrossByKey(const std::string &key) {
  const auto found = m_crosses.find(key);
  return found == m_crosses.end() ? nullptr : found->second.get();
}

CrossDuo *CrossCollection::FindOrAddCross(DotOrder *order) {
  if (!order || !IsCrossGroup(order->GetExtraItemG()))
    return nullptr;
  const std::string station = order->GetStationID();
  const std::string group = order->GetExtraItemG();
  const std::string key = MakeCrossKey(station, group);
  CrossDuo *cross = FindCrossByKey(key);
  if (!cross)
    cross = AddCross(std::make_unique<CrossDuo>(this, key));
  // This must run before AddLeg: UpdateCustomerText joins the account to the legs already filed.
  // For a second order B200 beside the one leg A100 it gives "A100/B200".
  cross->UpdateCustomerText(order->GetAccount(), order->GetSide());
  // An empty branch means no order has given its facts yet. A cross made from an inbound element
  // has station and group but no branch, so its first order still gets in here.
  if (cross->GetBranch().empty()) {
    cross->SetBranch(order->GetBranch());
    cross->SetGroup(group);
    cross->SetStation(station);
    cross->SetTimeInForceText(order->GetTimeInForce());
  }
  cross->SetDestination(order->GetRoute());
  if (cross->GetSymbol().empty())
    cross->SetSymbolText(order->IsOption() ? order->GetQuoteSymbol() : order->GetSymbol());
  cross->AddLeg(*order);
  // A leg of a cross taken back arrives after the cross was cancelled: it
  // is cancelled too, so no half of the cross works.
  const std::vector<DotOrder *> &legs = cross->GetLegs();
  // AddLeg leaves out an order whose side lacks "CROSS", so the legs are searched before the order
  // is cancelled.
  if (m_host && IsAbandoned(key) && std::find(legs.begin(), legs.end(), order) != legs.end())
    CancelAbandonedLegs({order});
  return cross;
}

CrossDuo *CrossCollection::AddCross(std::unique_ptr<CrossDuo> cross) {
  if (!cross)
    return nullptr;
  // Copied now, because cross is moved into the map below.
  const std::string key = cross->GetKey();
  if (cross->GetStation().empty() || cross->GetGroup().empty()) {
    const size_t cut = key.find('_');
    // The key is split only at a single underscore: "ST1_CAAE" gives ST1 and CAAE, while
    // "ST_1_CAAF" could be cut in two places and leaves both texts as they are.
    if (cut != std::string::npos && key.find('_', cut + 1) == std::string::npos) {
      if (cross->GetStation().empty())
        cross->SetStation(key.substr(0, cut));
      if (cross->GetGroup().empty())
        cross->SetGroup(key.substr(cut + 1));
    }
  }
  if (m_host && !cross->GetGroup().empty() && cross->GetStation() == m_host->GetStationId())
    m_ownGroups.insert(cross->GetGroup());
  const auto [filed, added] = m_crosses.emplace(key, std::move(cross));
  return filed->second.get();
}

int CrossCollection::OnCrossMessage(std::string_view text, const dov::RouterMessageHeader *header) {
  if (!header)
    return -1;
  const std::optional<InboundCross> element = ReadCrossElement(text);
  if (!element)
    return -1;
  const std::string key = MakeCrossKey(element->station, element->group);
  CrossDuo *cross = FindCrossByKey(key);
  if (!cross)
    cross = AddCross(std::make_unique<CrossDuo>(this, key));
  cross->SetGroup(element->group);
  cross->SetStation(element->station);
  // Figures missing from the element keep the values the cross already has.
  if (element->priceText)
    cross->SetPriceTextValue(*element->priceText);
  if (element->quantity)
    cross->SetQuantityValue(*element->quantity);
  if (element->timeInForce)
    cross->SetTimeInForceText(*element->timeInForce);
  cross->SetDay(header->day);
  cross->SetMonth(header->month);
  // A year of 26 and one of 2026 both become 2026.
  cross->SetYear(2000 + header->year % 100);
  if (m_host) {
    if (const std::optional<RouterMessageRef> traced = m_host->TraceRouterMessage(text, 'X', *header))
      cross->AddAttachedEntry(&*traced);
  }
  return 0;
}

bool CrossCollection::IsCrossTracked(const std::string &key) {
  PendingCrossBook *tracked = m_host ? m_host->TrackedCrosses() : nullptr;
  return tracked && tracked->Find(key) != nullptr;
}

bool CrossCollection::HaltCross(const std::string &key) {
  PendingCrossBook *tracked = m_host ? m_host->TrackedCrosses() : nullptr;
  if (!tracked || !tracked->Find(key))
    return false;
  tracked->Remove(key);
  return true;
}

void CrossCollection::AbandonCross(const std::string &station, const std::string &group) {
  const std::string key = MakeCrossKey(station, group);
  // Remembered even when no cross has the key yet, since its legs may still be on their way.
  m_abandoned.insert(key);
  HaltCross(key);
  if (CrossDuo *cross = FindCrossByKey(key))
    CancelAbandonedLegs(cross->GetLegs());
}

void CrossCollection::CancelAbandonedLegs(const std::vector<DotOrder *> &legs) {
  if (!m_host)
    return;
  for (DotOrder *leg : legs) {
    // Each leg is asked once: its next updates (the router's copy, then its
    // acknowledgement) come before the cancel shows as pending.
    if (leg->GetLeavesQuantity() > 0 && leg->GetPendingCancelQuantity() <= 0 &&
        m_abandonedLegsCancelled.insert(leg).second)
      m_host->CancelOrder(*leg);
  }
}

std::vector<CrossDuo *> CrossCollection::GetCrosses() const {
  std::vector<CrossDuo *> crosses;
  crosses.reserve(m_crosses.size());
  for (const auto &[key, cross] : m_crosses)
    crosses.push_back(cross.get());
  return crosses;
}

} // namespace qel

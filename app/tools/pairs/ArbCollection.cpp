// The pairs collection: filing and look-ups, the order routing, the bulk
// commands, the window with its timer and quote notices, the quote
// registrations of the legs and the one-at-a-time completion.
#include "app/tools/pairs/ArbCollection.h"

#include <algorithm>
#include <utility>

#include "app/foundation/GroupKey.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// Owns every pair in one map by key and keeps plain pointers to the pairs this station works in a
// second map, which the bulk commands and most searches walk. Order updates reach a pair through
// its key and file a new pair when none is found. Timer and quote messages arrive at the
// collection's window; a quote names its pair by a number that leads back to the key. Walks that
// call into pairs run over a copied list, because those calls can file more pairs. Completions
// pass through a flag and a queue, one after another.
constexpr const char *kArbCollectionSource = "Arb.cpp";
// The periodic check runs when at least this much time passed since it last
// ran, so ticks that bunch up after a long box do not run it twice.
constexpr plat::FileTime kArbCheckInterval = 3 * plat::kFileTimePerSecond;

// The window's name holds the collection's address in base 32 (digits 0-9
// and a-v), as the logs of earlier sessions show it.
std::string CollectionWindowName(const void *collection) {
  // The cast keeps the low 32 bits of the address, so the name ends in at most seven digits.
  auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(collection));
  std::string digits;
  do {
    // Digits come out lowest first, so each goes in front: 70 gives '6', then 70 / 32 = 2 gives
    // '2', and the text is "26". The test at the bottom of the loop makes a value of 0 still yield
    // "0".
    digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuv"[value % 32]);
    value /= 32;
  } while (value != 0);
  return "ArbCollection_WindowName-" + digits;
}

// The empty test comes first so that groupId[0] is read only when there is a character. The match
// is case-sensitive: "A12" passes, "a12" does not.
bool IsPairGroupId(const std::string &groupId) { return !groupId.empty() && groupId[0] == 'A'; }

} // namespace

// The switches and the window handle start from the initializers in the class, so a failed read or
// a refused window leaves usable defaults: both switches on, window 0.
ArbCollection::ArbCollection(const PairRoles &host, plat::MessageLoop *loop) : m_host(host), m_loop(loop) {
  ReadSwitches();
  CreateMyWindow();
}

ArbCollection::~ArbCollection() {
  // The window goes first: its procedure holds this object's address, and no timer or quote
  // message may reach the pairs while they are being deleted.
  if (m_loop && m_window != 0)
    m_loop->DestroyWindow(m_window);
  // These pointers do not own their pairs, so they are dropped before the owning map deletes what
  // they point to.
  m_myPairs.clear();
  m_allPairs.clear();
}

void ArbCollection::ReadSwitches() {
  struct Switch {
    const char *key;
    bool *flag;
  };
  const Switch switches[] = {{"NoOrdersOnCrossedQuote", &m_noOrdersOnCrossedQuote},
                             {"NoOrdersOutsideOfMarketHours", &m_noOrdersOutsideOfMarketHours}};
  PairSettingsStore &settings = m_host.station.GetSettings();
  for (const Switch &each : switches) {
    // A missing setting reads as "1", which keeps the switch on. A readable number above 0 means
    // on, so "0" and "-1" both turn it off.
    const std::string text = settings.GetString(kArbOrderSection, each.key, "1");
    const dov::NumberOr<int32_t> value = dov::ReadInt32(text, each.key);
    if (!value) {
      BugOutLog(1, kArbCollectionSource, __LINE__, "ArbCollection::ArbCollection() %s: kept on",
                value.error().Describe().c_str());
      continue;
    }
    *each.flag = *value > 0;
  }
}

void ArbCollection::CreateMyWindow() {
  if (!m_loop) {
    BugOutLog(1, kArbCollectionSource, __LINE__, "ArbCollection::CreateMyWindow() CreateWindow error='%s'",
              "no message loop");
    return;
  }
  // The procedure captures this object by address, so the collection must stay where it is for as
  // long as the window lives; copying is deleted in the class.
  m_window = m_loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                         plat::LParam lparam) { return WndProc(message, wparam, lparam); },
                                  CollectionWindowName(this));
  if (m_window == 0) {
    BugOutLog(1, kArbCollectionSource, __LINE__, "ArbCollection::CreateMyWindow() CreateWindow error='%s'",
              "the loop made no window");
    return;
  }
  StartTimer();
}

void ArbCollection::StartTimer() {
  // A second call while the timer runs does nothing. The running flag is set only after SetTimer
  // succeeds, so a call after a failure would try again.
  if (m_timerRunning || !m_loop || m_window == 0)
    return;
  if (!m_loop->SetTimer(m_window, kArbTimerId, kArbTimerPeriodMs)) {
    BugOutLog(1, kArbCollectionSource, __LINE__, "ArbCollection::StartTimer() SetTimer(%lu) failed",
              static_cast<unsigned long>(kArbTimerId));
    return;
  }
  m_timerRunning = true;
}

plat::LResult ArbCollection::WndProc(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  if (message == plat::kWmTimer) {
    if (wparam == kArbTimerId)
      OnTimer();
    return 0;
  }
  // For this message lparam carries the pair number given to Advise, not an address.
  if (message == kMsgSecurityChanged)
    OnQuoteChange(static_cast<int64_t>(lparam));
  return 0;
}

// ---------------------------------------------------------------- look-ups

Arb *ArbCollection::FindByKey(const std::string &key) const {
  const auto found = m_allPairs.find(key);
  return found == m_allPairs.end() ? nullptr : found->second.get();
}

Arb *ArbCollection::Find(const std::string &branch, const std::string &station, const std::string &arbId) const {
  // An empty key means the three parts could not form one, and it is answered as not found without
  // a search.
  const std::string key = FormatGroupKey(branch, station, arbId);
  return key.empty() ? nullptr : FindByKey(key);
}

bool ArbCollection::Contains(Arb &pair) const {
  const std::string key = pair.GetArbID();
  return !key.empty() && m_myPairs.count(key) != 0;
}

// The station id must match exactly in every case. After that either condition is enough: the
// branch is one of the station's own, or the account check passes.
bool ArbCollection::IsWorkedHere(const Arb &pair) const {
  if (pair.m_stationID != m_host.station.GetStationId())
    return false;
  return m_host.station.IsMyBranch(pair.m_branch) || m_host.station.CanTradeAccount("");
}

Arb *ArbCollection::Add(std::unique_ptr<Arb> &pair) {
  if (!pair)
    return nullptr;
  const std::string key = pair->GetArbID();
  if (key.empty()) {
    BugOutLog(1, kArbCollectionSource, __LINE__, "ArbCollection::Add() pair '%s' has no key: not filed",
              pair->m_description.c_str());
    return nullptr;
  }
  Arb *filed = FindByKey(key);
  if (!filed) {
    // The address is taken before the move, because afterwards the caller's pointer is null.
    filed = pair.get();
    m_allPairs.emplace(key, std::move(pair));
  }
  // Decided for the pair that is filed: a pair handed back to the caller is
  // never among this station's pairs.
  if (IsWorkedHere(*filed))
    m_myPairs.emplace(key, filed);
  return filed;
}

Arb *ArbCollection::CreateFromTemplate(const ArbTemplate &arbTemplate, const std::string &branch,
                                       const std::string &station) {
  auto made = std::make_unique<Arb>(this, &arbTemplate);
  made->m_branch = branch;
  made->m_stationID = station;
  // From here on only the returned pointer is used. Add either emptied made, or left it holding a
  // pair whose key was already filed; that spare pair is deleted on return, and the legs of the
  // filed one are refreshed.
  Arb *filed = Add(made);
  if (filed)
    filed->RefreshLegSecurities();
  return filed;
}

int ArbCollection::CountForTemplate(const ArbTemplate *arbTemplate, std::string &ids) const {
  ids.clear();
  int count = 0;
  for (const auto &[key, pair] : m_myPairs) {
    if (pair->m_template != arbTemplate)
      continue;
    ++count;
    // Two matches with ids "A1" and "A2" give "A1,A2," and a count of 2; the trailing comma stays.
    // No match leaves ids empty, since it is cleared at the start.
    ids += pair->m_arbID + ",";
  }
  return count;
}

Arb *ArbCollection::FindForTemplate(const ArbTemplate *arbTemplate, const std::optional<std::string> &branch) const {
  for (const auto &[key, pair] : m_myPairs) {
    if (pair->m_template == arbTemplate && (!branch || pair->m_branch == *branch))
      return pair;
  }
  return nullptr;
}

std::map<const ArbTemplate *, Arb *> ArbCollection::FirstPairsOfTemplates() const {
  // The walk goes in key order and emplace leaves an existing entry alone, so the lowest key wins
  // for each template, as in FindForTemplate.
  std::map<const ArbTemplate *, Arb *> first;
  for (const auto &[key, pair] : m_myPairs)
    if (pair->m_template)
      first.emplace(pair->m_template, pair);
  return first;
}

int ArbCollection::CountActive() const {
  return static_cast<int>(
      std::count_if(m_myPairs.begin(), m_myPairs.end(), [](const auto &entry) { return entry.second->m_active != 0; }));
}

bool ArbCollection::IsPairIdInUse(const std::string &arbId) const {
  return std::any_of(m_myPairs.begin(), m_myPairs.end(),
                     [&arbId](const auto &entry) { return entry.second->m_arbID == arbId; });
}

// Copies the pointers, not the pairs. The copy stays valid while pairs are filed during a walk,
// since the collection erases none before its destructor; pairs filed meanwhile are not visited in
// that walk.
std::vector<Arb *> ArbCollection::Snapshot(const PairMap &pairs) const {
  std::vector<Arb *> out;
  out.reserve(pairs.size());
  for (const auto &entry : pairs)
    out.push_back(entry.second);
  return out;
}

std::vector<Arb *> ArbCollection::Snapshot(const OwnedPairs &pairs) const {
  std::vector<Arb *> out;
  out.reserve(pairs.size());
  for (const auto &entry : pairs)
    out.push_back(entry.second.get());
  return out;
}

// ---------------------------------------------------------------- notifications

void ArbCollection::OnOrderUpdate(PairOrderView *order, const dov::ZovevReport *report, const dov::ZovevAdmin *admin) {
  if (!order)
    return;
  const std::string groupId = order->GetGroupID();
  if (!IsPairGroupId(groupId))
    return;
  const std::string key = FormatGroupKey(order->GetBranch(), order->GetStationID(), groupId);
  if (key.empty())
    return; // too long to name a pair; FormatGroupKey logged it
  Arb *pair = FindByKey(key);
  if (!pair) {
    auto made = std::make_unique<Arb>(this);
    made->m_branch = order->GetBranch();
    made->m_arbID = groupId;
    made->m_stationID = order->GetStationID();
    // The key is already worked out from the order's own parts, so the new pair is given it
    // together with the id and is filed where the next update of the group will look.
    made->m_key = key;
    pair = Add(made);
    if (!pair)
      return;
  }
  // UpdateArb takes the admin before the report, the reverse of this method's parameters.
  pair->UpdateArb(order, admin, report);
}

void ArbCollection::RefreshTotals() {
  for (Arb *pair : Snapshot(m_myPairs)) {
    // Both legs are recounted into named results first. Joining the calls directly with || would
    // skip the second leg whenever the first had changed.
    const bool first = pair->m_item1.RecalculateFromOrders();
    const bool second = pair->m_item2.RecalculateFromOrders();
    if (first || second)
      pair->OnChange();
  }
}

Arb *ArbCollection::ManualChangePrice(PairOrderView *order, int32_t quantity) {
  if (!order || !IsPairGroupId(order->GetGroupID()))
    return nullptr;
  // Unlike OnOrderUpdate, an unknown pair is not created here; the caller gets null.
  Arb *pair = Find(order->GetBranch(), order->GetStationID(), order->GetGroupID());
  if (pair)
    pair->ManualChangePrice(order, quantity);
  return pair;
}

void ArbCollection::CancelLegOrder(PairOrderView &order) {
  if (order.IsCurrency())
    return;
  m_host.router.CancelOrder(order);
}

// ---------------------------------------------------------------- bulk commands

void ArbCollection::PauseAll() {
  // Pairs that are idle or not started are passed over, here and in UnpauseAll, whereas StopAll
  // calls every pair of this station.
  for (Arb *pair : Snapshot(m_myPairs)) {
    if (!pair->m_idle && pair->m_started)
      pair->PauseArb(true);
  }
}

void ArbCollection::UnpauseAll() {
  for (Arb *pair : Snapshot(m_myPairs)) {
    if (!pair->m_idle && pair->m_started)
      pair->PauseArb(false);
  }
}

void ArbCollection::StopAll() {
  for (Arb *pair : Snapshot(m_myPairs))
    pair->StopArb("Stop all");
}

// ---------------------------------------------------------------- the window's work

void ArbCollection::OnTimer() {
  if (!m_closingPauseDone && m_host.clock.IsAfterMarketClose()) {
    // Set before the pairs are paused, so that a tick delivered while PauseAll is still running
    // does not start it again.
    m_closingPauseDone = true;
    BugOutLog(2, kArbCollectionSource, __LINE__, "ArbCollection::OnTimer() after the close: pausing all pairs");
    PauseAll();
  }
  const plat::FileTime now = m_host.clock.GetUtcFileTime();
  // A clock set back counts as time passed: the checks must not stop until
  // it catches up.
  if (m_lastCheck != 0 && now >= m_lastCheck && now - m_lastCheck < kArbCheckInterval)
    return;
  // Stored before the walk for the same reason: with a check at 10 s, a nested tick at 12 s
  // returns early, and one at 13 s runs. The walk covers all filed pairs, not just this station's.
  m_lastCheck = now;
  for (Arb *pair : Snapshot(m_allPairs))
    pair->CheckLegUp();
}

void ArbCollection::OnQuoteChange(int64_t pairNumber) {
  if (pairNumber == 0)
    return;
  const auto key = m_keyByNumber.find(pairNumber);
  if (key == m_keyByNumber.end())
    return;
  Arb *pair = FindByKey(key->second);
  if (!pair)
    return;
  // The spread is recalculated before the in-the-money check, so that the check follows the new
  // quote. The leg check then runs at once only for pairs in a completed wave or with one of the
  // price-changing settings on; the others wait for the timer.
  pair->CalculateSpread();
  pair->CheckInTheMoney(false);
  if (pair->m_status == kArbWaveComplete || pair->m_secondsToWaitToChangePriceIfRequiredSpreadPermits > 0 ||
      pair->m_alwaysBidOfferMaxPct >= 0.01 || pair->m_improvePriceIfSpreadPermits > 0)
    pair->CheckLegUp();
}

int64_t ArbCollection::GetPairNumber(const std::string &key) const {
  const auto found = m_numberByKey.find(key);
  return found == m_numberByKey.end() ? 0 : found->second;
}

int64_t ArbCollection::NumberFor(const std::string &key) {
  const auto found = m_numberByKey.find(key);
  if (found != m_numberByKey.end())
    return found->second;
  // Numbers start at 1 because 0 means no pair. Entries are not erased from this map, so the size
  // plus one is always unused: with two keys filed, the third gets 3. A pair keeps its number when
  // its legs are advised again.
  const int64_t number = static_cast<int64_t>(m_numberByKey.size()) + 1;
  m_numberByKey.emplace(key, number);
  m_keyByNumber.emplace(number, key);
  return number;
}

void ArbCollection::AdviseLegs(Arb &pair) {
  const std::string key = pair.GetArbID();
  if (key.empty() || m_window == 0)
    return;
  const int64_t number = NumberFor(key);
  // The reference stays good through the loop even if other keys are added, as a std::map does not
  // move its entries.
  std::vector<Security *> &advised = m_advised[key];
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    if (!leg->m_security)
      continue;
    leg->m_security->Advise(m_window, number);
    // Both legs may share one security; it is recorded once, so that UnadviseLegs releases it
    // once.
    if (std::find(advised.begin(), advised.end(), leg->m_security) == advised.end())
      advised.push_back(leg->m_security);
  }
}

void ArbCollection::UnadviseLegs(Arb &pair) {
  const std::string key = pair.GetArbID();
  const int64_t number = GetPairNumber(key);
  // A number of 0 means that no leg was ever advised under this key, so there is nothing to
  // release.
  if (number == 0 || m_window == 0)
    return;
  // Also the securities the legs were bound to when they were advised, should
  // the legs have been bound afresh since.
  std::vector<Security *> securities = m_advised[key];
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    if (leg->m_security && std::find(securities.begin(), securities.end(), leg->m_security) == securities.end())
      securities.push_back(leg->m_security);
  }
  for (Security *security : securities)
    security->Unadvise(m_window, number);
  // Only the list of securities goes; the pair's number stays registered.
  m_advised.erase(key);
}

// ---------------------------------------------------------------- completion

bool ArbCollection::BeginCompletion(const std::string &key) {
  // False tells the caller not to go on: its key is queued and EndCompletion will call the pair's
  // CompleteArb later. After true the caller must call EndCompletion, or every later completion
  // stays queued.
  if (m_completing) {
    m_queuedCompletions.push_back(key);
    return false;
  }
  m_completing = true;
  return true;
}

void ArbCollection::EndCompletion() {
  m_completing = false;
  // The completion that drains the queue also completes what is queued while
  // it drains; a nested end only frees the flag.
  if (m_drainingCompletions)
    return;
  m_drainingCompletions = true;
  // With B and C queued behind A, the end of A runs B here. If B's own end comes inside that call,
  // it frees the flag and returns, and this loop goes on to C, so calls do not nest deeper with
  // each pair. If B's completion is still open, the loop stops and B's later end resumes the
  // queue.
  while (!m_completing && !m_queuedCompletions.empty()) {
    // The key is copied because pop_front destroys the element, and it is removed before the call
    // so that a pair queueing itself again is kept as a new entry.
    const std::string key = m_queuedCompletions.front();
    m_queuedCompletions.pop_front();
    if (Arb *pair = FindByKey(key))
      pair->CompleteArb();
  }
  m_drainingCompletions = false;
}

} // namespace qel

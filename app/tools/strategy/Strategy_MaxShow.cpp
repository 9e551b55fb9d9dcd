/*
 * Works a parent order in two ways: it keeps a limited quantity displayed in child orders, and it
 * sends priced children at quotes up to a few cents past the limit. Timer ticks, price changes and
 * child updates test for the end of the strategy and then run one or both ways. The display path
 * takes a size from GetQuantityToShow and a route from GetRoute; discretion goes through
 * TryDiscretionLevel to a priced order or to cancels. Both draw on the parent's available quantity
 * and pace themselves with stored times, so the order of steps inside a tick matters.
 */
#include "app/tools/strategy/Strategy_MaxShow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/DotOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kMaxShowSource = "Strategy_MaxShow";
// File times count 100 ns steps, so a setting in seconds is multiplied by this before it is added
// to or compared with MaxShowNow().
constexpr int64_t kMaxShowSecond = plat::kFileTimePerSecond;
// 16:00:00 New York: no displayed child goes out after the close.
constexpr int32_t kMaxShowMarketClose = 57600;
// Book prices are compared with the limit plus cents in doubles: 10.00 + 2
// cents must still reach an offer at 10.02.
constexpr double kMaxShowPriceTolerance = 1e-7;
// Quote subscription masks: the book lists this kind reads, in and out of
// market hours.
constexpr uint32_t kMaxShowMaskNasdaq = 30;
constexpr uint32_t kMaxShowMaskListed = 4226;
constexpr uint32_t kMaxShowMaskNasdaqOutsideHours = 299038;
constexpr uint32_t kMaxShowMaskListedOutsideHours = 299138;
// Long routes are cut as the send path keeps them.
constexpr size_t kMaxShowRouteWidth = 31;
constexpr size_t kMaxShowDestinationWidth = 511;

int64_t MaxShowNow() { return plat::GetSystemTimeAsFileTime(); }

// A price of 0 means no quote; without that test an ask of 0 would pass as the cheapest offer for
// a buy. The tolerance is far below a cent, so it absorbs double rounding but does not admit the
// next cent.
bool MaxShowReachesAsk(double ask, double price) { return ask > 0 && ask <= price + kMaxShowPriceTolerance; }
bool MaxShowReachesBid(double bid, double price) { return bid > 0 && bid >= price - kMaxShowPriceTolerance; }

} // namespace

// The child fills the gap between the display size and what already works, capped by what the
// parent has left. With show 500, open 300 and available 950 the gap is 200; the odd 50 is added,
// so 250 goes out and 700 remain.
int32_t MaxShowQuantity(int32_t show, int32_t lot, int32_t open, int32_t available) {
  if (lot < 1)
    lot = 1;
  // Widened first, because show minus a very negative open does not fit in 32 bits.
  int64_t q = std::min<int64_t>(int64_t{show} - open, available);
  if (q <= 0)
    return 0;
  // A gap below one lot waits while a full lot is left: 450 open of 500 with 1000 available gives
  // 0. With 60 available no full lot can follow, so the gap of 50 is sent.
  if (q < lot)
    return available >= lot ? 0 : static_cast<int32_t>(q);
  // With lot 1 the remainder is 0, so a display counted in single shares does not grow here.
  if (available % lot != 0)
    q += available % lot;
  // The added remainder can pass what is left: show 520 with 550 available gives 520 + 50 = 570,
  // cut to 550.
  return static_cast<int32_t>(std::min<int64_t>(q, available));
}

// Sizes are summed in 64 bits. Entries are appended to collected without clearing it, and they
// stay pointers into the book, so they are for use at once and not for keeping.
int64_t SumBookAtPrice(const dov::MktMakerList &book, bool buy, double price,
                       std::vector<const dov::Tarv3MktMaker *> *collected) {
  int64_t sum = 0;
  for (const dov::Tarv3MktMaker *entry : book.Items()) {
    // An entry that left the book is no quote.
    if (!entry || entry->IsDeleted())
      continue;
    const bool takes = buy ? MaxShowReachesAsk(entry->Ask(), price) && entry->AskSize() > 0
                           : MaxShowReachesBid(entry->Bid(), price) && entry->BidSize() > 0;
    if (!takes)
      continue;
    sum += int64_t{buy ? entry->AskSize() : entry->BidSize()} * 100;
    if (collected)
      collected->push_back(entry);
  }
  return sum;
}

// std::sort needs a strict weak ordering, so equal entries give false. Prices are compared exactly
// and without the tolerance, because a tolerant equality is not transitive.
bool CompareAskEntries(const dov::Tarv3MktMaker *left, const dov::Tarv3MktMaker *right) {
  if (left->Ask() != right->Ask())
    return left->Ask() < right->Ask();
  if (left->GetValues().Ari != right->GetValues().Ari)
    return left->GetValues().Ari < right->GetValues().Ari;
  return std::strcmp(left->GetValues().MMid, right->GetValues().MMid) < 0;
}

// Mirrors CompareAskEntries with the price test turned round, while Bri and the code still sort
// upwards.
bool CompareBidEntries(const dov::Tarv3MktMaker *left, const dov::Tarv3MktMaker *right) {
  if (left->Bid() != right->Bid())
    return left->Bid() > right->Bid();
  if (left->GetValues().Bri != right->GetValues().Bri)
    return left->GetValues().Bri < right->GetValues().Bri;
  return std::strcmp(left->GetValues().MMid, right->GetValues().MMid) < 0;
}

// --- construction

Strategy_MaxShow::Strategy_MaxShow(StrategyTemplate &source) : Strategy(source) {
  ReadSettings(source.m_Properties);
  // Level 0 also acts as the switch for all levels: CheckDiscretion does nothing while its cents
  // are 0.
  for (int level = 0; level < kDiscretionLevels; ++level) {
    m_DiscretionCents[level] = source.GetDiscretionCents(level);
    m_DiscretionMinimumQuantity[level] = source.GetDiscretionMinimumQuantity(level);
  }
}

// A setting must be listed here to reach the copy. Members left out take their initial values from
// the class, so the new parent does not wait out pauses that belong to the old one.
Strategy_MaxShow::Strategy_MaxShow(const Strategy_MaxShow &other)
    : Strategy(other), m_FixedQuantityToShow(other.m_FixedQuantityToShow),
      m_RandomQuantityToShow_Low(other.m_RandomQuantityToShow_Low),
      m_RandomQuantityToShow_High(other.m_RandomQuantityToShow_High), m_DontShowAnyBid(other.m_DontShowAnyBid),
      m_ReloadAfterEveryExecution(other.m_ReloadAfterEveryExecution),
      m_ReloadAfterSlaveIsCompleted(other.m_ReloadAfterSlaveIsCompleted),
      m_StartBeforeMarketOpen(other.m_StartBeforeMarketOpen), m_ReloadAfterDelay_Low(other.m_ReloadAfterDelay_Low),
      m_ReloadAfterDelay_High(other.m_ReloadAfterDelay_High), m_DiscretionCents(other.m_DiscretionCents),
      m_DiscretionMinimumQuantity(other.m_DiscretionMinimumQuantity) {}

Strategy_MaxShow::~Strategy_MaxShow() = default;

void Strategy_MaxShow::ReadSettings(StrategyPropertyMap &properties) {
  m_FixedQuantityToShow = properties.GetProperty("FixedQuantityToShow").GetInt();
  m_RandomQuantityToShow_Low = properties.GetProperty("RandomQuantityToShow_Low").GetInt();
  m_RandomQuantityToShow_High = properties.GetProperty("RandomQuantityToShow_High").GetInt();
  m_DontShowAnyBid = IsYes(properties.GetProperty("DontShowAnyBid"));
  m_ReloadAfterEveryExecution = IsYes(properties.GetProperty("ReloadAfterEveryExecution"));
  m_ReloadAfterSlaveIsCompleted = IsYes(properties.GetProperty("ReloadAfterSlaveIsCompleted"));
  m_StartBeforeMarketOpen = properties.GetProperty("StartBeforeMarketOpen").Value == "Y";
  m_ReloadAfterDelay_Low = properties.GetProperty("ReloadAfterDelay_Low").GetInt();
  m_ReloadAfterDelay_High = properties.GetProperty("ReloadAfterDelay_High").GetInt();
}

// --- helpers

bool Strategy_MaxShow::IsBuy() const {
  // A side that starts with B is a buy; any other side is worked against the bids. A missing
  // parent also gives false, so callers test for the parent first.
  return m_pMasterOrder && !m_pMasterOrder->GetSide().empty() && m_pMasterOrder->GetSide()[0] == 'B';
}

bool Strategy_MaxShow::IsNasdaq() {
  return m_pMasterOrder && Roles().station.IsNasdaqSymbol(m_pMasterOrder->GetSymbol());
}

// Scales a 15-bit draw to the number of values in the range. For 2..5 one value spans 32767 / 4 =
// 8191.75 draws: r = 8191 gives 2 + 0 = 2 and r = 8192 gives 2 + 1 = 3.
int32_t Strategy_MaxShow::RandomBetween(int32_t lo, int32_t hi) {
  // Returns before drawing, so a delay with equal ends takes nothing from the random source.
  if (lo == hi)
    return lo;
  const int r = Roles().machine.Random15() & 0x7FFF;
  // Every value of lo..hi equally often; r = 32767 gives hi.
  const double span = static_cast<double>(int64_t{hi} - lo + 1);
  const double step = 32767000000.0 / span;
  const int64_t drawn = int64_t{lo} + static_cast<int64_t>(std::trunc(r * 1000000.0 / step));
  // The highest draw lands one past the end, 2 + 4 = 6 for 2..5, and the cap brings it back to hi.
  return static_cast<int32_t>(std::min<int64_t>(drawn, hi));
}

// --- the kind's operations

void Strategy_MaxShow::Start() {
  if (!m_pMasterOrder)
    return;
  const std::string &symbol = m_pMasterOrder->GetSymbol();
  const bool nasdaq = IsNasdaq();
  uint32_t mask = nasdaq ? kMaxShowMaskNasdaq : kMaxShowMaskListed;
  // The mask is chosen once, by the hour at which the strategy starts.
  if (!dov::IsDuringMarketHours())
    mask = nasdaq ? kMaxShowMaskNasdaqOutsideHours : kMaxShowMaskListedOutsideHours;
  // Subscribed before the first attempt, since with m_DontShowAnyBid the size comes from the quote
  // record. The attempt sends nothing unless the state is already kRunning.
  Roles().marketData.SubscribeQuotes(symbol, mask);
  DoSendIfNeeded();
}

void Strategy_MaxShow::OnTimer() {
  if (m_State == kDoneState || !m_pMasterOrder)
    return;
  const double limit = m_pMasterOrder->GetLimitPrice();
  // 0 stands for a limit not learned yet: the first tick stores the price and cancels nothing.
  if (m_LastLimitPrice == 0)
    m_LastLimitPrice = limit;
  if (limit != m_LastLimitPrice) {
    // The working children are at the old price; the reload sends new ones.
    m_LastLimitPrice = limit;
    m_pMasterOrder->CancelAllSlaves();
  }
  // Attempts made from child updates renew m_LastSendCheckTime too, so a tick soon after one stops
  // here. The limit test stands above this gate and is not slowed by it.
  if (MaxShowNow() - m_LastSendCheckTime < kMaxShowSecond || IsFinished())
    return;
  // Discretion goes first, so the shares it sends are already gone from what the display may use.
  CheckDiscretion();
  if (DoSendIfNeeded())
    BugOutLog(1, kMaxShowSource, __LINE__, "Strategy_MaxShow::OnTimer()[%s] DoSendIfNeeded() call OK. ..?..?..?.",
              m_TemplateName.c_str());
}

// A price change drives discretion alone; the display is topped up by ticks and child updates.
// IsFinished also lets a quote after the close end the strategy.
void Strategy_MaxShow::OnSecurityPriceChange() {
  if (m_State == kDoneState || IsFinished())
    return;
  CheckDiscretion();
}

void Strategy_MaxShow::OnOrderDataChange(SlaveOrder &, int32_t) {
  if (IsFinished())
    return;
  // A fill changes the open quantity, so a top-up is tried at once, under the delay an earlier
  // change left. The new delay starts after the attempt, and each further change replaces it: a
  // draw of 7 holds sends until now + 7 seconds.
  DoSendIfNeeded();
  if (m_ReloadAfterDelay_High > 0)
    m_ReloadNotBefore =
        MaxShowNow() + int64_t{RandomBetween(m_ReloadAfterDelay_Low, m_ReloadAfterDelay_High)} * kMaxShowSecond;
}

Strategy *Strategy_MaxShow::MoveToMasterOrder(MasterOrder &parent) {
  if (m_pMasterOrder)
    m_pMasterOrder->CancelAllSlaves();
  // The copy registered itself with the manager; the manager keeps it.
  auto copy = std::make_unique<Strategy_MaxShow>(*this);
  copy->AssignMasterOrder(parent);
  // Without a manager nobody takes the copy: it is destroyed on return and the result is null,
  // while this strategy still becomes Done.
  Strategy *moved = m_pManager ? m_pManager->Adopt(std::move(copy)) : nullptr;
  ChangeState(kDoneState);
  return moved;
}

std::string Strategy_MaxShow::GetDescription() {
  std::string text = "MaxShow::" + m_Properties.GetProperty("$$Name").Value + "  ";
  // Even two integers of 11 characters make a piece of about 50, well inside this buffer.
  char part[96];
  if (m_FixedQuantityToShow > 0) {
    std::snprintf(part, sizeof part, "show %d  ", m_FixedQuantityToShow);
    text += part;
  } else if (m_RandomQuantityToShow_Low > 0) {
    std::snprintf(part, sizeof part, "show between %d and %d  ", m_RandomQuantityToShow_Low,
                  m_RandomQuantityToShow_High);
    text += part;
  }
  if (m_ReloadAfterEveryExecution)
    text += "reload continuously  ";
  if (m_ReloadAfterSlaveIsCompleted)
    text += "reload when empty  ";
  if (m_ReloadAfterDelay_High > 0) {
    std::snprintf(part, sizeof part, "after a delay of %d to %d sec.  ", m_ReloadAfterDelay_Low,
                  m_ReloadAfterDelay_High);
    text += part;
  }
  if (text.size() > 127)
    text.resize(127);
  return text;
}

// --- routes

std::string Strategy_MaxShow::GetRoute(bool &hidden) {
  // The steps run in a fixed order: the rotation picks an entry, its closing star is stripped and
  // sets hidden, and the bare name is then tested for BEST. A starred BEST thus becomes a hidden
  // order at the best exchange.
  hidden = false;
  if (m_Destination.empty())
    return {};
  std::string route = m_Destination;
  const bool verbose = m_pManager && m_pManager->GetStrategyDebugLevel() > 7;
  if (m_Destination.find(';') != std::string::npos) {
    if (m_DestinationRotation.empty()) {
      // The list is split at the first call and kept for later ones. Text past the width is
      // dropped, which may shorten the last entry.
      const std::string list = m_Destination.substr(0, kMaxShowDestinationWidth);
      size_t from = 0;
      while (from <= list.size()) {
        // After a closing semicolon from equals the size, find gives npos and the empty tail is
        // skipped: "ARCA;INET;" makes two entries. A list of semicolons alone makes none, and
        // route then stays the whole text.
        size_t end = list.find(';', from);
        if (end == std::string::npos)
          end = list.size();
        if (end > from)
          m_DestinationRotation.push_back(list.substr(from, end - from));
        from = end + 1;
      }
      m_RotationIndex = 0;
    }
    if (!m_DestinationRotation.empty()) {
      // Wrapped before use and not after the increment, so the index may stand one past the end
      // between calls.
      if (m_RotationIndex >= m_DestinationRotation.size())
        m_RotationIndex = 0;
      route = m_DestinationRotation[m_RotationIndex];
      if (verbose)
        BugOutLog(4, kMaxShowSource, __LINE__, "Strategy_MaxShow[%s]::GetRoute() DestinationRotation[%d] = %s",
                  m_Name.c_str(), static_cast<int>(m_RotationIndex), route.c_str());
      ++m_RotationIndex;
    }
  }
  if (!route.empty() && route.back() == '*') {
    route.pop_back();
    if (route.size() > kMaxShowRouteWidth)
      route.resize(kMaxShowRouteWidth);
    hidden = true;
  }
  if (strcasecmp(route.c_str(), "BEST") == 0) {
    route = m_pMasterOrder ? Roles().routes.GetBestExchangeRoute(m_pMasterOrder->GetSide(), m_pMasterOrder->GetSymbol())
                           : std::string();
    if (route.size() > kMaxShowRouteWidth)
      route.resize(kMaxShowRouteWidth);
    if (verbose)
      BugOutLog(4, kMaxShowSource, __LINE__, "Strategy_MaxShow[%s]::GetRoute() Destination of BEST = %s",
                m_Name.c_str(), route.c_str());
  }
  return route;
}

// --- displayed children

bool Strategy_MaxShow::IsFinished() {
  // More than a query: the call that first finds the end also changes the state.
  if (m_State == kDoneState)
    return true;
  // Both quantities must be gone, since shares still working can fill or come back. 57600 seconds
  // is exactly 16:00:00 and does not end the strategy; 57601 does.
  bool finished = false;
  if (m_pMasterOrder && m_pMasterOrder->GetAvailableQuantity() <= 0 && m_pMasterOrder->GetOpenQuantityIntraday() <= 0)
    finished = true;
  else if (GetSecondsPastMidnight_Now(kUnknownSeconds) > kMaxShowMarketClose)
    finished = true;
  if (finished)
    ChangeState(kDoneState);
  return finished;
}

int32_t Strategy_MaxShow::GetQuantityToShow() {
  if (IsFinished() || !m_pMasterOrder)
    return 0;
  MasterOrder &parent = *m_pMasterOrder;
  const int32_t available = parent.GetAvailableQuantity();
  const int32_t open = parent.GetOpenQuantityIntraday();
  // Here the book sets the size: 300 offered at the limit against 1250 available gives 300, and
  // the configured display size is not used.
  if (m_DontShowAnyBid) {
    if (open > 0)
      return 0;
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(GetDiscretionQuantity(), available)));
  }
  // Without this setting a partly filled child is topped up while it still works.
  if (m_ReloadAfterSlaveIsCompleted && open > 0)
    return 0;
  int32_t show = m_FixedQuantityToShow;
  // A fixed size of 1 to 99 counts in single shares; with a lot of 100 MaxShowQuantity would hold
  // a gap of 50 back.
  const int32_t lot = m_FixedQuantityToShow >= 1 && m_FixedQuantityToShow <= 99 ? 1 : 100;
  // A true range overrides the fixed size. Drawing in hundreds keeps sizes round: 200 to 500 draws
  // 2..5, and an end of 250 counts as 200.
  if (m_RandomQuantityToShow_High != 0 && m_RandomQuantityToShow_Low < m_RandomQuantityToShow_High)
    show = RandomBetween(m_RandomQuantityToShow_Low / 100, m_RandomQuantityToShow_High / 100) * 100;
  return MaxShowQuantity(show, lot, open, available);
}

bool Strategy_MaxShow::DoSendIfNeeded() {
  const int64_t now = MaxShowNow();
  m_LastSendCheckTime = now;
  if (m_State != kRunning || !m_pMasterOrder || now - m_LastSendTime < kMaxShowSecond)
    return false;
  // Worked out before the delay is tested, so a held attempt may still draw a random size or turn
  // the strategy Done.
  const int32_t quantity = GetQuantityToShow();
  if (quantity <= 0)
    return false;
  if (m_ReloadAfterDelay_High > 0 && now < m_ReloadNotBefore)
    return false;
  bool hidden = false;
  // Asked last because GetRoute moves the rotation on; a held attempt must not use up a route.
  const std::string route = GetRoute(hidden);
  // Stamped before the result is known, so a refused child is tried again a second later and not
  // at every event.
  m_LastSendTime = now;
  SlaveOrder *child = SendNewOrder(*m_pMasterOrder, quantity, nullptr, route.empty() ? nullptr : route.c_str(),
                                   m_DontShowAnyBid ? "OC" : nullptr, nullptr, hidden, nullptr);
  if (!child) {
    BugOutLog(1, kMaxShowSource, __LINE__,
              "Strategy_MaxShow::DoSendIfNeeded()[%s] SendNewOrder() call failed, Quantity = %d   Route = %s",
              m_TemplateName.c_str(), quantity, route.c_str());
    return false;
  }
  return true;
}

// --- discretion

void Strategy_MaxShow::CheckDiscretion() {
  if (m_DiscretionCents[0] == 0 || !m_pMasterOrder)
    return;
  const int64_t now = MaxShowNow();
  if (now < m_NextDiscretionCheck)
    return;
  // Set before the levels run, because SendDiscretionOrder moves it further out; set afterwards,
  // it would cut that pause to one second.
  m_NextDiscretionCheck = now + kMaxShowSecond;
  const int64_t total = int64_t{m_pMasterOrder->GetAvailableQuantity()} + m_pMasterOrder->GetOpenQuantityIntraday();
  const bool buy = IsBuy();
  for (int level = 0; level < kDiscretionLevels; ++level) {
    // A level whose minimum exceeds all the shares the parent has left is passed over, whatever
    // the book shows.
    if (m_DiscretionMinimumQuantity[level] > total)
      continue;
    const double limit = m_pMasterOrder->GetLimitPrice();
    const double offset = m_DiscretionCents[level] / 100;
    // With a limit of 10.00 and 2 cents a buy reaches up to 10.02 and a sell down to 9.98. Each
    // level sees the available quantity that the one before it left.
    TryDiscretionLevel(m_DiscretionMinimumQuantity[level], buy ? limit + offset : limit - offset);
  }
}

int32_t Strategy_MaxShow::TryDiscretionLevel(int32_t minimum, double price) {
  const dov::Tarv3Security *record = GetQuoteRecord();
  if (!record || !m_pMasterOrder)
    return 0;
  const bool buy = IsBuy();
  const bool nasdaq = IsNasdaq();
  std::vector<const dov::Tarv3MktMaker *> entries;
  int64_t sum = 0;
  double bestPrice = 0;
  int bestExchange = 255;
  // Nasdaq symbols add up the participants' quotes; others use the record's best quote and keep
  // its price and exchange for the order. When that quote is out of reach sum stays 0, so the
  // starting value 255 is not looked up.
  if (nasdaq) {
    sum = SumBookAtPrice(record->Makers(dov::Tarv3Security::kMmS), buy, price, &entries);
  } else {
    const dov::SecurityValues &values = record->GetValues();
    if (buy && MaxShowReachesAsk(values.vAp, price)) {
      sum = int64_t{std::max(values.vAz, 0)} * 100;
      bestPrice = values.vAp;
      bestExchange = values.vbA;
    } else if (!buy && MaxShowReachesBid(values.vBp, price)) {
      sum = int64_t{std::max(values.vBz, 0)} * 100;
      bestPrice = values.vBp;
      bestExchange = values.vbB;
    }
  }
  // No liquidity at the price is no opportunity, whatever the minimum.
  if (sum <= 0 || sum < minimum)
    return 0;
  const int32_t available = m_pMasterOrder->GetAvailableQuantity();
  const int32_t open = m_pMasterOrder->GetOpenQuantityIntraday();
  if (available <= 0 && open > 0) {
    // Everything is working in children: free some and hold the reload.
    m_ReloadNotBefore = MaxShowNow() + 10 * kMaxShowSecond;
    // The target is the smaller of what works and what is quoted: 1250 open against 900 quoted
    // asks for 900. No order goes out in this call; a later pass can send once shares are
    // available again.
    CancelToMakeRoom(static_cast<int32_t>(std::min<int64_t>(open, sum)));
    return 0;
  }
  if (!nasdaq) {
    const int32_t quantity = static_cast<int32_t>(std::min<int64_t>(sum, available));
    SendDiscretionOrder(quantity, bestPrice, StockExchangeName(bestExchange));
    return std::max(quantity, 0);
  }
  std::sort(entries.begin(), entries.end(), buy ? CompareAskEntries : CompareBidEntries);
  int64_t remaining = available;
  int64_t sent = 0;
  // With 1250 available, offers of 1000 at 10.01 and 700 at 10.02 become orders for 1000 and 250.
  for (const dov::Tarv3MktMaker *entry : entries) {
    if (remaining < 1)
      break;
    const int64_t size = int64_t{buy ? entry->AskSize() : entry->BidSize()} * 100;
    const int32_t n = static_cast<int32_t>(std::min(remaining, size));
    if (SendDiscretionOrder(n, buy ? entry->Ask() : entry->Bid(), entry->GetValues().MMid))
      sent += n;
    // Reduced even when the send failed, so a refused piece is not moved to a worse price in this
    // pass.
    remaining -= n;
  }
  return static_cast<int32_t>(sent);
}

int64_t Strategy_MaxShow::GetDiscretionQuantity() {
  const dov::Tarv3Security *record = GetQuoteRecord();
  if (!record || !m_pMasterOrder)
    return 0;
  const double price = m_pMasterOrder->GetLimitPrice();
  const dov::SecurityValues &values = record->GetValues();
  // Scales the session quote alone: a size of 3 with BBu 10 is 30 shares. SumBookAtPrice counts in
  // hundreds.
  const int64_t lot = values.BBu > 0 ? values.BBu : 100;
  const bool buy = IsBuy();
  if (IsNasdaq())
    return SumBookAtPrice(record->Makers(dov::Tarv3Security::kMmS), buy, price, nullptr);
  if (dov::IsBeforeMarketOpen()) {
    int64_t sum = 0;
    for (auto list : {dov::Tarv3Security::kMcS, dov::Tarv3Security::kArB, dov::Tarv3Security::kIsB})
      sum += SumBookAtPrice(record->Makers(list), buy, price, nullptr);
    return sum;
  }
  if (buy)
    return MaxShowReachesAsk(values.vAp, price) ? int64_t{std::max(values.vAz, 0)} * lot : 0;
  return MaxShowReachesBid(values.vBp, price) ? int64_t{std::max(values.vBz, 0)} * lot : 0;
}

void Strategy_MaxShow::CancelToMakeRoom(int32_t quantity) {
  const int64_t now = MaxShowNow();
  if (now < m_NextMakeRoom)
    return;
  // Started before anything is picked, so a round that finds no child or is refused waits 7
  // seconds too.
  m_NextMakeRoom = now + 7 * kMaxShowSecond;
  if (quantity <= 0 || !m_pMasterOrder)
    return;
  // Children's stamps are New York times.
  const int64_t notAfter = dov::GetNewYorkTimeAsFileTime() + 10 * kMaxShowSecond;
  std::vector<SlaveOrder *> picked;
  int64_t freed = 0;
  int refused = 0;
  std::string firstRefused;
  // Each round picks one new child or stops, so the loop ends. Whole children are cancelled: to
  // free 900, one of 500 and then one of 550 go, 1050 in all.
  while (freed < quantity) {
    SlaveOrder *oldest = nullptr;
    // Starting 10 seconds ahead of the clock leaves room for stamps slightly in the future; later
    // ones are passed over.
    int64_t oldestStamp = notAfter;
    for (const std::unique_ptr<SlaveOrder> &child : m_pMasterOrder->GetSlaves()) {
      if (!child->GetOrder() || child->GetLeavesQuantity() <= 0 ||
          std::find(picked.begin(), picked.end(), child.get()) != picked.end())
        continue;
      const int64_t stamp = child->GetOrder()->GetEntryFileTime();
      if (stamp < oldestStamp) {
        oldest = child.get();
        oldestStamp = stamp;
      }
    }
    if (!oldest)
      break;
    picked.push_back(oldest);
    const int32_t leaves = oldest->GetLeavesQuantity();
    if (!m_pMasterOrder->CancelOrder(*oldest)) {
      ++refused;
      if (firstRefused.empty())
        firstRefused = oldest->GetName();
    }
    // Counted after a refusal as well, so younger children are not cancelled in place of the
    // refused one.
    freed += leaves;
  }
  // A child whose cancel is still on its way is picked again at the next
  // wait; its refusal is told once a wait, not once a child.
  if (refused > 0)
    BugOutLog(1, kMaxShowSource, __LINE__,
              "Strategy_MaxShow[%s]::CancelToMakeRoom() %d cancel(s) refused, the first for %s", m_Name.c_str(),
              refused, firstRefused.c_str());
}

bool Strategy_MaxShow::SendDiscretionOrder(int32_t quantity, double price, const std::string &participant) {
  if (quantity <= 0 || !m_pMasterOrder)
    return false;
  const std::string route = MapParticipantToRoute(participant);
  char priceText[48];
  // Two decimals padded to six characters, so 10.02 is sent with a leading blank.
  std::snprintf(priceText, sizeof priceText, "%6.2f", price);
  SlaveOrder *child =
      SendNewOrder(*m_pMasterOrder, quantity, priceText, route.c_str(), nullptr, nullptr, false, nullptr);
  if (!child)
    BugOutLog(1, kMaxShowSource, __LINE__, "Strategy_MaxShow[%s]::SendDiscretionOrder(%d, %6.2f, '%s')  Failure!!",
              m_Name.c_str(), quantity, price, participant.c_str());
  // Applies after success and failure alike. The levels of the running pass go on, since
  // CheckDiscretion tests this time on entry.
  m_NextDiscretionCheck = MaxShowNow() + 6 * kMaxShowSecond;
  return child != nullptr;
}

} // namespace qel

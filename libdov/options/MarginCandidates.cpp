#include "libdov/options/MarginCandidates.h"

#include <algorithm>
#include <cstdlib>

#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace dov {

namespace {

constexpr const char *kCandidatesSource = "Shared/DovCPlusPlus/MinimumMarginAnalysis";

bool IsLongLeg(const OptionStrategyLeg *leg) { return leg->m_nQuantity > 0; }
bool IsShortLeg(const OptionStrategyLeg *leg) { return leg->m_nQuantity < 0; }
bool IsPutLeg(const OptionStrategyLeg *leg) { return leg->m_nPutCall == OptionStrategyLeg::kPut; }
bool IsCallLeg(const OptionStrategyLeg *leg) { return leg->m_nPutCall == OptionStrategyLeg::kCall; }
float StrikeOf(const OptionStrategyLeg *leg) { return leg->GetAdjustedStrike(); }
int32_t ExpiryOf(const OptionStrategyLeg *leg) { return leg->GetExpirationKey(); }
// Shares per lot of the stock kinds: the position's multiplier (0 is 100).
double LotSharesOf(const OptionStrategyLeg *leg) {
  return leg->m_fMultiplier == 0.0f ? 100.0 : static_cast<double>(leg->m_fMultiplier);
}
int64_t AbsLots(const OptionStrategyLeg *leg) { return std::abs(int64_t{leg->GetStandardLots()}); }

// A put and a call, in either order.
bool PutAndCall(const OptionStrategyLeg *a, const OptionStrategyLeg *b) {
  return (IsPutLeg(a) && IsCallLeg(b)) || (IsCallLeg(a) && IsPutLeg(b));
}

// The far leg of a calendar four-leg strategy: not earlier than the first
// leg when the first two legs share an expiry, else at the first leg's.
bool FarLegExpiryFits(const OptionStrategyLeg *q, const OptionStrategyLeg *r, const OptionStrategyLeg *p) {
  return ExpiryOf(q) == ExpiryOf(r) ? ExpiryOf(p) >= ExpiryOf(q) : ExpiryOf(p) == ExpiryOf(q);
}

bool HoldsPair(const MarginCandidates::List &list, const OptionStrategyLeg *a, const OptionStrategyLeg *b,
               bool eitherOrder) {
  for (const auto &c : list) {
    if (c->m_pLeg[0] == a && c->m_pLeg[1] == b)
      return true;
    if (eitherOrder && c->m_pLeg[0] == b && c->m_pLeg[1] == a)
      return true;
  }
  return false;
}

void NumberFromOne(MarginCandidates::List &list) {
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->m_nNumber = static_cast<int32_t>(i + 1);
}

} // namespace

MarginCandidates::MarginCandidates(int32_t stockQty, const std::vector<OptionStrategyLeg *> &sorted,
                                   StockAndOptionPositions *positions)
    : m_nStockQty(stockQty), m_pPositions(positions) {
  for (OptionStrategyLeg *leg : sorted) {
    if (!leg)
      break;
    m_pSorted.push_back(leg);
  }
}

bool MarginCandidates::LegContracts(uint32_t kind, int64_t lots, const Pick *legs, int count,
                                    int32_t *contracts) const {
  for (int i = 0; i < count; ++i) {
    const OptionStrategyLeg *leg = legs[i].leg;
    const int32_t c = leg->ContractsForLots(static_cast<int32_t>(lots)) * legs[i].body;
    if (c == 0) {
      // An adjusted deliverable can make a whole number of lots less than
      // one contract of this leg: the candidate would divide by it.
      BugOutLog(3, kCandidatesSource, __LINE__, "MarginCandidates %s #%zu: %s gives 0 contracts for %lld lots, skipped",
                MarginStrategyName(kind).c_str(), static_cast<size_t>(i + 1), leg->GetDescription().c_str(),
                static_cast<long long>(lots));
      return false;
    }
    contracts[i] = IsShortLeg(leg) ? -c : c;
  }
  return true;
}

void MarginCandidates::AddOptionCandidate(List &list, uint32_t kind, int64_t lots, const Pick *legs, int count) const {
  if (lots == 0)
    return;
  int32_t q[4] = {};
  if (!LegContracts(kind, lots, legs, count, q))
    return;
  OptionStrategyLeg *l[4] = {};
  for (int i = 0; i < count; ++i)
    l[i] = legs[i].leg;
  list.push_back(
      std::make_unique<MarginStrategy>(kind, m_pPositions, 0, l[0], q[0], l[1], q[1], l[2], q[2], l[3], q[3]));
}

void MarginCandidates::AddStockCandidate(List &list, uint32_t kind, int32_t stockSign, double sharesPerLot,
                                         int64_t lots, const Pick *legs, int count) const {
  QEL_ASSERT(sharesPerLot > 0, return );
  if (lots == 0)
    return;
  const int64_t held = std::abs(int64_t{m_nStockQty});
  int64_t shares = static_cast<int64_t>(sharesPerLot * static_cast<double>(lots));
  if (held < shares) {
    lots = static_cast<int64_t>(static_cast<double>(held) / sharesPerLot);
    shares = static_cast<int64_t>(sharesPerLot * static_cast<double>(lots));
    if (lots == 0)
      return;
  }
  int32_t q[4] = {};
  if (!LegContracts(kind, lots, legs, count, q))
    return;
  int64_t fewest = std::abs(int64_t{q[0]});
  for (int i = 1; i < count; ++i)
    fewest = std::min(fewest, std::abs(int64_t{q[i]}));
  shares -= shares % fewest;
  if (shares == 0) {
    // Stock strategies without stock would cover their options for nothing.
    BugOutLog(3, kCandidatesSource, __LINE__, "MarginCandidates %s: %s leaves no stock for %lld lots, skipped",
              MarginStrategyName(kind).c_str(), legs[0].leg->GetDescription().c_str(), static_cast<long long>(lots));
    return;
  }
  OptionStrategyLeg *l[2] = {legs[0].leg, count > 1 ? legs[1].leg : nullptr};
  list.push_back(std::make_unique<MarginStrategy>(kind, m_pPositions, static_cast<int32_t>(stockSign * shares), l[0],
                                                  q[0], l[1], q[1]));
}

MarginCandidates::List MarginCandidates::BuildSingle() const {
  List list;
  if (m_nStockQty != 0)
    list.push_back(std::make_unique<MarginStrategy>(kSingle, m_pPositions, m_nStockQty));
  for (OptionStrategyLeg *leg : m_pSorted)
    if (leg->m_nQuantity != 0)
      list.push_back(std::make_unique<MarginStrategy>(kSingle, m_pPositions, 0, leg, leg->m_nQuantity));
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildCoveredOrOffset(uint32_t kind) const {
  List list;
  if (m_pSorted.empty())
    return list;
  // Covered puts need a short stock of at least one lot of the first
  // position; the others only the right side of stock.
  const double firstLotShares = LotSharesOf(m_pSorted.front());
  const bool stockFits = kind == kCoveredCall || kind == kOffsetPut ? m_nStockQty > 0
                         : kind == kCoveredPut                      ? m_nStockQty <= -firstLotShares
                                                                    : m_nStockQty < 0;
  if (!stockFits)
    return list;
  for (OptionStrategyLeg *q : m_pSorted) {
    bool fits = false;
    if (kind == kCoveredCall)
      fits = IsShortLeg(q) && IsCallLeg(q);
    else if (kind == kCoveredPut)
      fits = IsShortLeg(q) && IsPutLeg(q);
    else if (kind == kOffsetPut)
      fits = IsLongLeg(q) && IsPutLeg(q);
    else
      fits = IsLongLeg(q) && IsCallLeg(q);
    if (!fits)
      continue;
    const Pick legs[] = {{q}};
    const int32_t stockSign = m_nStockQty > 0 ? 1 : -1;
    AddStockCandidate(list, kind, stockSign, kind == kCoveredPut ? firstLotShares : LotSharesOf(q), AbsLots(q), legs,
                      1);
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildCoveredCall() const { return BuildCoveredOrOffset(kCoveredCall); }
MarginCandidates::List MarginCandidates::BuildCoveredPut() const { return BuildCoveredOrOffset(kCoveredPut); }
MarginCandidates::List MarginCandidates::BuildOffsetPut() const { return BuildCoveredOrOffset(kOffsetPut); }
MarginCandidates::List MarginCandidates::BuildOffsetCall() const { return BuildCoveredOrOffset(kOffsetCall); }

MarginCandidates::List MarginCandidates::BuildSpreads(uint32_t kind) const {
  List list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    for (size_t j = i + 1; j < n; ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (r->m_nPutCall != q->m_nPutCall || (IsLongLeg(q) && IsLongLeg(r)) || (IsShortLeg(q) && IsShortLeg(r)))
        continue;
      OptionStrategyLeg *shortLeg = IsShortLeg(q) ? q : r;
      OptionStrategyLeg *longLeg = shortLeg == q ? r : q;
      if (ExpiryOf(longLeg) < ExpiryOf(shortLeg))
        continue;
      const float shortStrike = StrikeOf(shortLeg);
      const float longStrike = StrikeOf(longLeg);
      bool fits = false;
      if (kind == kLongSpread)
        fits = IsCallLeg(q) ? longStrike <= shortStrike : IsPutLeg(q) && longStrike >= shortStrike;
      else
        fits = IsCallLeg(q) ? shortStrike < longStrike : IsPutLeg(q) && shortStrike > longStrike;
      if (!fits || HoldsPair(list, shortLeg, longLeg, true))
        continue;
      const Pick legs[] = {{shortLeg}, {longLeg}};
      AddOptionCandidate(list, kind, std::min(AbsLots(shortLeg), AbsLots(longLeg)), legs, 2);
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildLongSpread() const { return BuildSpreads(kLongSpread); }
MarginCandidates::List MarginCandidates::BuildShortSpread() const { return BuildSpreads(kShortSpread); }

MarginCandidates::List MarginCandidates::BuildShortStraddle() const {
  List list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (!IsShortLeg(q))
      continue;
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) == ExpiryOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (!IsShortLeg(r) || StrikeOf(r) != StrikeOf(q) || !PutAndCall(q, r))
        continue;
      OptionStrategyLeg *put = IsPutLeg(q) ? q : r;
      OptionStrategyLeg *call = put == q ? r : q;
      if (HoldsPair(list, put, call, false))
        continue;
      const Pick legs[] = {{put}, {call}};
      AddOptionCandidate(list, kShortStraddle, std::min(AbsLots(put), AbsLots(call)), legs, 2);
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildStrangle() const {
  List list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (!IsShortLeg(q) || !IsPutLeg(q))
      continue;
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) == ExpiryOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (!IsShortLeg(r) || !IsCallLeg(r) || !(StrikeOf(r) > StrikeOf(q)) || HoldsPair(list, q, r, false))
        continue;
      const Pick legs[] = {{q}, {r}};
      AddOptionCandidate(list, kStrangle, std::min(AbsLots(q), AbsLots(r)), legs, 2);
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildConversions(uint32_t kind) const {
  List list;
  const bool reverse = kind == kReverseConversion;
  if (reverse ? m_nStockQty >= 0 : m_nStockQty <= 0)
    return list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) == ExpiryOf(q) && StrikeOf(m_pSorted[j]) == StrikeOf(q);
         ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (!PutAndCall(q, r))
        continue;
      const OptionStrategyLeg *put = IsPutLeg(q) ? q : r;
      const OptionStrategyLeg *call = put == q ? r : q;
      const bool fits = reverse ? IsShortLeg(put) && IsLongLeg(call) : IsLongLeg(put) && IsShortLeg(call);
      if (!fits)
        continue;
      const Pick legs[] = {{q}, {r}};
      AddStockCandidate(list, kind, reverse ? -1 : 1, LotSharesOf(q), std::min(AbsLots(q), AbsLots(r)), legs, 2);
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildConversion() const { return BuildConversions(kConversion); }
MarginCandidates::List MarginCandidates::BuildReverseConversion() const { return BuildConversions(kReverseConversion); }

MarginCandidates::List MarginCandidates::BuildCollar() const {
  List list;
  if (m_nStockQty <= 0)
    return list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) == ExpiryOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      const bool callFirst = IsShortLeg(q) && IsCallLeg(q) && IsLongLeg(r) && IsPutLeg(r) && StrikeOf(r) < StrikeOf(q);
      const bool putFirst = IsLongLeg(q) && IsPutLeg(q) && IsShortLeg(r) && IsCallLeg(r) && StrikeOf(r) > StrikeOf(q);
      if (!callFirst && !putFirst)
        continue;
      const Pick legs[] = {{callFirst ? q : r}, {callFirst ? r : q}};
      AddStockCandidate(list, kCollar, 1, LotSharesOf(q), std::min(AbsLots(q), AbsLots(r)), legs, 2);
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildButterfly(uint32_t kind) const {
  List list;
  const bool shortWings = kind == kShortButterfly;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (shortWings ? !IsShortLeg(q) : !IsLongLeg(q))
      continue;
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) == ExpiryOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (r->m_nPutCall != q->m_nPutCall || (shortWings ? r->m_nQuantity <= 1 : r->m_nQuantity > 0))
        continue;
      const float farStrike = StrikeOf(r) - StrikeOf(q) + StrikeOf(r);
      for (size_t k = j + 1; k < n && ExpiryOf(m_pSorted[k]) == ExpiryOf(q); ++k) {
        OptionStrategyLeg *s = m_pSorted[k];
        if (s->m_nPutCall != q->m_nPutCall || (shortWings ? !IsShortLeg(s) : !IsLongLeg(s)) || StrikeOf(s) != farStrike)
          continue;
        const Pick legs[] = {{q}, {r, 2}, {s}};
        AddOptionCandidate(list, kind, std::min({AbsLots(q), AbsLots(r) / 2, AbsLots(s)}), legs, 3);
      }
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortButterfly() const { return BuildButterfly(kShortButterfly); }
MarginCandidates::List MarginCandidates::BuildLongButterfly() const { return BuildButterfly(kLongButterfly); }

MarginCandidates::List MarginCandidates::BuildIronButterfly() const {
  List list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (!IsLongLeg(q) || !IsPutLeg(q))
      continue;
    const int32_t expiry = ExpiryOf(q);
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) == expiry; ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (!IsShortLeg(r) || !IsPutLeg(r))
        continue;
      const float farStrike = StrikeOf(r) - StrikeOf(q) + StrikeOf(r);
      for (size_t k = j + 1; k < n && ExpiryOf(m_pSorted[k]) == expiry; ++k) {
        OptionStrategyLeg *s = m_pSorted[k];
        if (!IsShortLeg(s) || !IsCallLeg(s) || StrikeOf(s) != StrikeOf(r))
          continue;
        for (size_t m = k + 1; m < n && ExpiryOf(m_pSorted[m]) == expiry; ++m) {
          OptionStrategyLeg *p = m_pSorted[m];
          if (!IsLongLeg(p) || !IsCallLeg(p) || StrikeOf(p) != farStrike)
            continue;
          const Pick legs[] = {{q}, {r}, {s}, {p}};
          AddOptionCandidate(list, kIronButterfly, std::min({AbsLots(q), AbsLots(r), AbsLots(s), AbsLots(p)}), legs, 4);
        }
      }
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortIronButterfly() const {
  List list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (!IsLongLeg(q) || !IsPutLeg(q))
      continue;
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) <= ExpiryOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (!IsShortLeg(r))
        continue;
      const float farStrike = StrikeOf(r) - StrikeOf(q) + StrikeOf(r);
      for (size_t k = j + 1; k < n && ExpiryOf(m_pSorted[k]) == ExpiryOf(r); ++k) {
        OptionStrategyLeg *s = m_pSorted[k];
        if (!IsShortLeg(s) || !PutAndCall(r, s) || StrikeOf(s) != StrikeOf(r))
          continue;
        for (size_t m = k + 1; m < n; ++m) {
          OptionStrategyLeg *p = m_pSorted[m];
          if (!IsLongLeg(p) || !IsCallLeg(p) || StrikeOf(p) != farStrike || !FarLegExpiryFits(q, r, p))
            continue;
          const Pick legs[] = {{q}, {r}, {s}, {p}};
          AddOptionCandidate(list, ExpiryOf(q) == ExpiryOf(r) ? kShortIronButterfly : kShortIronButterflyCalendar,
                             std::min({AbsLots(q), AbsLots(r), AbsLots(s), AbsLots(p)}), legs, 4);
        }
      }
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortIronCondor() const {
  List list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (!IsLongLeg(q) || !IsPutLeg(q))
      continue;
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) <= ExpiryOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (!IsShortLeg(r) || !IsPutLeg(r) || !(StrikeOf(r) > StrikeOf(q)))
        continue;
      for (size_t k = j + 1; k < n && ExpiryOf(m_pSorted[k]) == ExpiryOf(r); ++k) {
        OptionStrategyLeg *s = m_pSorted[k];
        if (!IsShortLeg(s) || !IsCallLeg(s) || !(StrikeOf(s) > StrikeOf(r)))
          continue;
        for (size_t m = k + 1; m < n; ++m) {
          OptionStrategyLeg *p = m_pSorted[m];
          if (!IsLongLeg(p) || !IsCallLeg(p) || !(StrikeOf(p) > StrikeOf(s)) || !FarLegExpiryFits(q, r, p))
            continue;
          const Pick legs[] = {{q}, {r}, {s}, {p}};
          AddOptionCandidate(list, ExpiryOf(q) == ExpiryOf(r) ? kShortIronCondor : kShortIronCondorCalendar,
                             std::min({AbsLots(q), AbsLots(r), AbsLots(s), AbsLots(p)}), legs, 4);
        }
      }
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildCondor() const {
  List list;
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (!IsLongLeg(q))
      continue;
    const int32_t type = q->m_nPutCall;
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) <= ExpiryOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (r->m_nPutCall != type || !IsShortLeg(r))
        continue;
      const float width = StrikeOf(r) - StrikeOf(q);
      const float thirdStrike = StrikeOf(r) - StrikeOf(q) + StrikeOf(r);
      for (size_t k = j + 1; k < n && ExpiryOf(m_pSorted[k]) == ExpiryOf(r); ++k) {
        OptionStrategyLeg *s = m_pSorted[k];
        if (s->m_nPutCall != type || !IsShortLeg(s) || StrikeOf(s) != thirdStrike)
          continue;
        const float farStrike = width + StrikeOf(s);
        for (size_t m = k + 1; m < n; ++m) {
          OptionStrategyLeg *p = m_pSorted[m];
          if (p->m_nPutCall != type || !IsLongLeg(p) || StrikeOf(p) != farStrike || !FarLegExpiryFits(q, r, p))
            continue;
          const Pick legs[] = {{q}, {r}, {s}, {p}};
          AddOptionCandidate(list, ExpiryOf(q) == ExpiryOf(r) ? kCondor : kLongCondorCalendar,
                             std::min({AbsLots(q), AbsLots(r), AbsLots(s), AbsLots(p)}), legs, 4);
        }
      }
    }
  }
  NumberFromOne(list);
  return list;
}

// A box is a synthetic position at one strike against the opposite one at a
// higher strike. Short box: synthetic short (long put, short call) at the
// lower strike; long box: synthetic long (long call, short put) there.
MarginCandidates::List MarginCandidates::BuildBox(uint32_t kind) const {
  List list;
  const bool shortBox = kind == kShortBox;
  // The near half's long leg is a put in a short box, a call in a long one.
  const auto nearLongType = shortBox ? IsPutLeg : IsCallLeg;
  const auto nearShortType = shortBox ? IsCallLeg : IsPutLeg;
  const auto isNearHalf = [&](const OptionStrategyLeg *leg) {
    return (IsLongLeg(leg) && nearLongType(leg)) || (IsShortLeg(leg) && nearShortType(leg));
  };
  const auto isFarHalf = [&](const OptionStrategyLeg *leg) {
    return (IsShortLeg(leg) && nearLongType(leg)) || (IsLongLeg(leg) && nearShortType(leg));
  };
  // The other half of a synthetic: the other type on the other side.
  const auto completes = [](const OptionStrategyLeg *a, const OptionStrategyLeg *b) {
    return PutAndCall(a, b) && ((IsLongLeg(a) && IsShortLeg(b)) || (IsShortLeg(a) && IsLongLeg(b)));
  };
  const size_t n = m_pSorted.size();
  for (size_t i = 0; i < n; ++i) {
    OptionStrategyLeg *q = m_pSorted[i];
    if (!isNearHalf(q))
      continue;
    const int32_t expiry = ExpiryOf(q);
    for (size_t j = i + 1; j < n && ExpiryOf(m_pSorted[j]) == expiry && StrikeOf(m_pSorted[j]) == StrikeOf(q); ++j) {
      OptionStrategyLeg *r = m_pSorted[j];
      if (!isNearHalf(r) || !completes(q, r))
        continue;
      for (size_t k = j + 1; k < n && ExpiryOf(m_pSorted[k]) == expiry; ++k) {
        OptionStrategyLeg *t = m_pSorted[k];
        if (!isFarHalf(t) || !(StrikeOf(t) > StrikeOf(q)))
          continue;
        for (size_t m = k + 1; m < n && ExpiryOf(m_pSorted[m]) == expiry && StrikeOf(m_pSorted[m]) == StrikeOf(t);
             ++m) {
          OptionStrategyLeg *g = m_pSorted[m];
          if (!isFarHalf(g) || !completes(t, g))
            continue;
          OptionStrategyLeg *nearLong = IsLongLeg(q) ? q : r;
          OptionStrategyLeg *nearShort = nearLong == q ? r : q;
          OptionStrategyLeg *farLong = IsLongLeg(t) ? t : g;
          OptionStrategyLeg *farShort = farLong == t ? g : t;
          const Pick legs[] = {{nearLong}, {nearShort}, {farLong}, {farShort}};
          AddOptionCandidate(list, kind, std::min({AbsLots(q), AbsLots(r), AbsLots(t), AbsLots(g)}), legs, 4);
        }
      }
    }
  }
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortBox() const { return BuildBox(kShortBox); }
MarginCandidates::List MarginCandidates::BuildLongBox() const { return BuildBox(kLongBox); }

} // namespace dov

/*
 * Lists the strategies that a stock quantity and a sorted set of option legs could form, as
 * candidates for a margin calculation. Each multi-leg builder describes its legs as rules for
 * ForEachCombination, whose callback passes every match to AddOptionCandidate or
 * AddStockCandidate; these work out the size and drop what comes to nothing. NumberFromOne then
 * numbers the finished list. Candidates do not use up the position: each is sized against the full
 * holdings, so one leg may appear in many. The scans stop early, so the sort must keep legs of one
 * expiry together and, within it, legs of one strike.
 */
#include "libdov/options/MarginCandidates.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace dov {

namespace {

constexpr const char *kCandidatesSource = "Shared/DovCPlusPlus/MinimumMarginAnalysis";

// A leg with quantity 0 is neither long nor short.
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
// Widened before taking the absolute value, because the lowest 32-bit number has no positive
// counterpart in 32 bits.
int64_t AbsLots(const OptionStrategyLeg *leg) { return std::abs(int64_t{leg->GetStandardLots()}); }

// A put and a call, in either order.
bool PutAndCall(const OptionStrategyLeg *a, const OptionStrategyLeg *b) {
  // False as well when both are of the same type or when either is neither put nor call.
  return (IsPutLeg(a) && IsCallLeg(b)) || (IsCallLeg(a) && IsPutLeg(b));
}

// The far leg of a calendar four-leg strategy: not earlier than the first
// leg when the first two legs share an expiry, else at the first leg's.
bool FarLegExpiryFits(const OptionStrategyLeg *q, const OptionStrategyLeg *r, const OptionStrategyLeg *p) {
  // With expiry keys 100 and 100, a far leg at 100 or 120 fits. With 120 and 100, only one at 120
  // does.
  return ExpiryOf(q) == ExpiryOf(r) ? ExpiryOf(p) >= ExpiryOf(q) : ExpiryOf(p) == ExpiryOf(q);
}

bool HoldsPair(const MarginCandidates::List &list, const OptionStrategyLeg *a, const OptionStrategyLeg *b,
               bool eitherOrder) {
  // Legs are compared by address, so two separate legs with equal terms count as different pairs.
  for (const auto &c : list) {
    if (c->m_pLeg[0] == a && c->m_pLeg[1] == b)
      return true;
    if (eitherOrder && c->m_pLeg[0] == b && c->m_pLeg[1] == a)
      return true;
  }
  return false;
}

// The legs a search has taken so far, in the order it took them.
using Chosen = std::array<OptionStrategyLeg *, 4>;
using LegTest = std::function<bool(const Chosen &, const OptionStrategyLeg *)>;

// How the search takes one leg of a candidate. It scans the sorted legs
// after the one taken before; the first leg `within` refuses ends the scan
// (none: to the end), and a leg `fits` refuses is passed over. Both see the
// legs taken before.
struct LegRule {
  LegTest within = {};
  LegTest fits = {};
};

// Fills chosen[depth] and recurses for the next rule from the leg after it, so a list position is
// used at most once and each set comes up in one order only: legs A, B, C under two open rules
// give AB, AC and BC. `chosen` is shared by all levels, and entries from the current depth on may
// be left over from an earlier branch, so a rule may look only at positions before its own.
void TakeLeg(const std::vector<OptionStrategyLeg *> &sorted, const LegRule *rules, size_t count, size_t from,
             Chosen &chosen, size_t depth, const std::function<void(const Chosen &)> &found) {
  const LegRule &rule = rules[depth];
  for (size_t i = from; i < sorted.size(); ++i) {
    OptionStrategyLeg *leg = sorted[i];
    // A missing test accepts every leg. Refusal here ends the scan for good, which is right only
    // for conditions that the sort order keeps from coming true again further on; other conditions
    // belong in `fits`.
    if (rule.within && !rule.within(chosen, leg))
      break;
    if (rule.fits && !rule.fits(chosen, leg))
      continue;
    chosen[depth] = leg;
    if (depth + 1 == count)
      found(chosen);
    else
      TakeLeg(sorted, rules, count, i + 1, chosen, depth + 1, found);
  }
}

// Every choice of legs, one for each rule and in sorted order, that the
// rules admit; `found` sees each as it is taken, so it may look at what it
// added before.
void ForEachCombination(const std::vector<OptionStrategyLeg *> &sorted, std::initializer_list<LegRule> rules,
                        const std::function<void(const Chosen &)> &found) {
  // TakeLeg reads the first rule and writes one slot of `chosen` per rule without checking, so
  // there must be at least one rule and no more than the array's four.
  QEL_ASSERT(rules.size() >= 1 && rules.size() <= Chosen().size(), return );
  Chosen chosen = {};
  TakeLeg(sorted, rules.begin(), rules.size(), 0, chosen, 0, found);
}

bool ShortLeg(const Chosen &, const OptionStrategyLeg *leg) { return IsShortLeg(leg); }
bool LongLeg(const Chosen &, const OptionStrategyLeg *leg) { return IsLongLeg(leg); }
bool ShortPut(const Chosen &, const OptionStrategyLeg *leg) { return IsShortLeg(leg) && IsPutLeg(leg); }
bool LongPut(const Chosen &, const OptionStrategyLeg *leg) { return IsLongLeg(leg) && IsPutLeg(leg); }

LegTest SameExpiryAs(size_t pos) {
  // `pos` must name a leg taken by an earlier rule; the slot is read when the test runs, not when
  // it is made.
  return [pos](const Chosen &c, const OptionStrategyLeg *leg) { return ExpiryOf(leg) == ExpiryOf(c[pos]); };
}
LegTest NotLaterThan(size_t pos) {
  return [pos](const Chosen &c, const OptionStrategyLeg *leg) { return ExpiryOf(leg) <= ExpiryOf(c[pos]); };
}
// The same expiry and strike.
LegTest SameSeriesAs(size_t pos) {
  return [pos](const Chosen &c, const OptionStrategyLeg *leg) {
    return ExpiryOf(leg) == ExpiryOf(c[pos]) && StrikeOf(leg) == StrikeOf(c[pos]);
  };
}

// The strike as far beyond `r`'s as `q`'s is below it.
float MirrorStrike(const OptionStrategyLeg *q, const OptionStrategyLeg *r) {
  // Strikes of 95 and 100 give 105. Callers compare the result with ==, so a wing has to match it
  // exactly.
  return StrikeOf(r) - StrikeOf(q) + StrikeOf(r);
}

// A four-leg strategy whose first two legs expire apart.
bool IsCalendar(const Chosen &c) { return ExpiryOf(c[0]) != ExpiryOf(c[1]); }

// Called last in each builder, so the numbers follow the order of the list and have no gaps.
void NumberFromOne(MarginCandidates::List &list) {
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->m_nNumber = static_cast<int32_t>(i + 1);
}

} // namespace

MarginCandidates::MarginCandidates(int32_t stockQty, const std::vector<OptionStrategyLeg *> &sorted,
                                   StockAndOptionPositions *positions)
    : m_nStockQty(stockQty), m_pPositions(positions) {
  // The first null ends the list, and legs after it are ignored. Only the pointers are kept, so
  // the legs must outlive this object.
  for (OptionStrategyLeg *leg : sorted) {
    if (!leg)
      break;
    m_pSorted.push_back(leg);
  }
}

// Converts a number of lots into signed contracts for each leg, negative for short ones. On false
// the array may be partly filled and must not be used. It needs room for as many entries as there
// are legs.
bool MarginCandidates::LegContracts(uint32_t kind, int64_t lots, std::initializer_list<Pick> legs,
                                    int32_t *contracts) const {
  int i = 0;
  for (const Pick &pick : legs) {
    const OptionStrategyLeg *leg = pick.leg;
    // `body` is how many times the leg counts in one unit of the strategy: where a lot is one
    // contract, 3 lots of a butterfly give 3 contracts for each wing and 6 for the body.
    const int32_t c = leg->ContractsForLots(static_cast<int32_t>(lots)) * pick.body;
    if (c == 0) {
      // An adjusted deliverable can make a whole number of lots less than
      // one contract of this leg: the candidate would divide by it.
      BugOutLog(3, kCandidatesSource, __LINE__, "MarginCandidates %s #%zu: %s gives 0 contracts for %lld lots, skipped",
                MarginStrategyName(kind).c_str(), static_cast<size_t>(i + 1), leg->GetDescription().c_str(),
                static_cast<long long>(lots));
      return false;
    }
    contracts[i++] = IsShortLeg(leg) ? -c : c;
  }
  return true;
}

// The number of whole units that the scarcest leg allows. Wings of 3 and 4 lots around a body of 5
// that counts double give 3, 4 and 5 / 2 = 2, so the answer is 2. The list must not be empty, as
// its first entry is read at once.
int64_t MarginCandidates::FewestLots(std::initializer_list<Pick> legs) {
  int64_t fewest = AbsLots(legs.begin()->leg) / legs.begin()->body;
  for (const Pick &pick : legs)
    fewest = std::min(fewest, AbsLots(pick.leg) / pick.body);
  return fewest;
}

void MarginCandidates::AddOptionCandidate(List &list, uint32_t kind, std::initializer_list<Pick> legs) const {
  const int64_t lots = FewestLots(legs);
  // Some leg has less than one unit to give, so there is no strategy to add.
  if (lots == 0)
    return;
  int32_t q[4] = {};
  if (!LegContracts(kind, lots, legs, q))
    return;
  // Slots without a leg stay null with quantity 0, so strategies of two, three and four legs can
  // share one constructor call.
  OptionStrategyLeg *l[4] = {};
  std::transform(legs.begin(), legs.end(), l, [](const Pick &pick) { return pick.leg; });
  list.push_back(
      std::make_unique<MarginStrategy>(kind, m_pPositions, 0, l[0], q[0], l[1], q[1], l[2], q[2], l[3], q[3]));
}

// Sizes a strategy of stock with one or two options by whichever is scarcer. With 3 calls at 100
// shares a lot and 250 shares held, 300 would be needed, so it falls to 2 lots and 200 shares.
// `stockSign` only gives the result its side; the amount comes from the absolute holding.
void MarginCandidates::AddStockCandidate(List &list, uint32_t kind, int32_t stockSign, double sharesPerLot,
                                         std::initializer_list<Pick> legs) const {
  // The share count is divided by this below, so zero must not get through.
  QEL_ASSERT(sharesPerLot > 0, return );
  int64_t lots = FewestLots(legs);
  if (lots == 0)
    return;
  const int64_t held = std::abs(int64_t{m_nStockQty});
  int64_t shares = static_cast<int64_t>(sharesPerLot * static_cast<double>(lots));
  if (held < shares) {
    // Truncation gives the whole lots that the stock can cover, and the shares are then computed
    // again from them, so any odd remainder of the holding stays out.
    lots = static_cast<int64_t>(static_cast<double>(held) / sharesPerLot);
    shares = static_cast<int64_t>(sharesPerLot * static_cast<double>(lots));
    if (lots == 0)
      return;
  }
  int32_t q[4] = {};
  if (!LegContracts(kind, lots, legs, q))
    return;
  // LegContracts has refused any leg with 0 contracts, so the remainder below never divides by
  // zero. That is why this must follow it.
  int64_t fewest = std::abs(int64_t{q[0]});
  for (size_t i = 1; i < legs.size(); ++i)
    fewest = std::min(fewest, std::abs(int64_t{q[i]}));
  // Makes the shares divide evenly by the smallest contract count. At 12.5 shares a lot, 3 lots
  // give 37 shares after truncation, and with 3 contracts that becomes 36. Fewer shares than
  // contracts end at 0, which is caught next.
  shares -= shares % fewest;
  const Pick *first = legs.begin();
  if (shares == 0) {
    // Stock strategies without stock would cover their options for nothing.
    BugOutLog(3, kCandidatesSource, __LINE__, "MarginCandidates %s: %s leaves no stock for %lld lots, skipped",
              MarginStrategyName(kind).c_str(), first->leg->GetDescription().c_str(), static_cast<long long>(lots));
    return;
  }
  // A one-leg strategy passes null here, with the 0 that q[1] started with.
  OptionStrategyLeg *second = legs.size() > 1 ? first[1].leg : nullptr;
  list.push_back(std::make_unique<MarginStrategy>(kind, m_pPositions, static_cast<int32_t>(stockSign * shares),
                                                  first->leg, q[0], second, q[1]));
}

// Each holding by itself and at its full quantity, with no conversion to lots. Stock, if there is
// any, comes first and so gets number 1.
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
  // At 100 shares a lot, a short stock of 99 rules out covered puts altogether. Long stock of 50
  // passes for covered calls, but AddStockCandidate then finds no whole lot and adds nothing.
  const bool stockFits = kind == kCoveredCall || kind == kOffsetPut ? m_nStockQty > 0
                         : kind == kCoveredPut                      ? m_nStockQty <= -firstLotShares
                                                                    : m_nStockQty < 0;
  if (!stockFits)
    return list;
  for (OptionStrategyLeg *q : m_pSorted) {
    // Covered kinds want a short option beside the stock, offset kinds a long one; the type comes
    // from the kind.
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
    const int32_t stockSign = m_nStockQty > 0 ? 1 : -1;
    // Covered puts take the first position's shares per lot for each leg, the same figure that the
    // test of the stock used. The other kinds use the leg's own.
    AddStockCandidate(list, kind, stockSign, kind == kCoveredPut ? firstLotShares : LotSharesOf(q), {{q}});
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
  // Refuses only pairs that are both long or both short. Which leg is which is settled in the
  // callback, since either may come first in the sort.
  const auto sameTypeOtherSide = [](const Chosen &c, const OptionStrategyLeg *r) {
    const OptionStrategyLeg *q = c[0];
    return r->m_nPutCall == q->m_nPutCall && !(IsLongLeg(q) && IsLongLeg(r)) && !(IsShortLeg(q) && IsShortLeg(r));
  };
  // Neither rule has a `within`, so pairs across different expiries are tried as well.
  ForEachCombination(m_pSorted, {{}, {.fits = sameTypeOtherSide}}, [&](const Chosen &c) {
    OptionStrategyLeg *q = c[0];
    OptionStrategyLeg *shortLeg = IsShortLeg(q) ? q : c[1];
    OptionStrategyLeg *longLeg = shortLeg == q ? c[1] : q;
    // The long leg has to last at least as long as the short one it covers.
    if (ExpiryOf(longLeg) < ExpiryOf(shortLeg))
      return;
    const float shortStrike = StrikeOf(shortLeg);
    const float longStrike = StrikeOf(longLeg);
    bool fits = false;
    // Equal strikes count as a long spread, so a pair can't be in both lists. For calls, long 100
    // with short 105 is a long spread and long 105 with short 100 a short one; for puts it is the
    // other way round.
    if (kind == kLongSpread)
      fits = IsCallLeg(q) ? longStrike <= shortStrike : IsPutLeg(q) && longStrike >= shortStrike;
    else
      fits = IsCallLeg(q) ? shortStrike < longStrike : IsPutLeg(q) && shortStrike > longStrike;
    if (!fits || HoldsPair(list, shortLeg, longLeg, true))
      return;
    AddOptionCandidate(list, kind, {{shortLeg}, {longLeg}});
  });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildLongSpread() const { return BuildSpreads(kLongSpread); }
MarginCandidates::List MarginCandidates::BuildShortSpread() const { return BuildSpreads(kShortSpread); }

MarginCandidates::List MarginCandidates::BuildShortStraddle() const {
  List list;
  const auto otherTypeSameStrike = [](const Chosen &c, const OptionStrategyLeg *r) {
    return IsShortLeg(r) && StrikeOf(r) == StrikeOf(c[0]) && PutAndCall(c[0], r);
  };
  ForEachCombination(m_pSorted, {{.fits = ShortLeg}, {.within = SameExpiryAs(0), .fits = otherTypeSameStrike}},
                     [&](const Chosen &c) {
                       // The sort may bring either leg first; the candidate lists the put first
                       // whichever it was.
                       OptionStrategyLeg *put = IsPutLeg(c[0]) ? c[0] : c[1];
                       OptionStrategyLeg *call = put == c[0] ? c[1] : c[0];
                       if (!HoldsPair(list, put, call, false))
                         AddOptionCandidate(list, kShortStraddle, {{put}, {call}});
                     });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildStrangle() const {
  List list;
  // The put is taken first, so a call that stands before it in the sort is not found. A call at
  // the put's own strike is left to the straddle.
  const auto shortCallAbove = [](const Chosen &c, const OptionStrategyLeg *r) {
    return IsShortLeg(r) && IsCallLeg(r) && StrikeOf(r) > StrikeOf(c[0]);
  };
  ForEachCombination(m_pSorted, {{.fits = ShortPut}, {.within = SameExpiryAs(0), .fits = shortCallAbove}},
                     [&](const Chosen &c) {
                       if (!HoldsPair(list, c[0], c[1], false))
                         AddOptionCandidate(list, kStrangle, {{c[0]}, {c[1]}});
                     });
  NumberFromOne(list);
  return list;
}

// A conversion is long stock with a long put and a short call of one series; the reverse turns all
// three sides round. The stock must be on the right side before any legs are looked at.
MarginCandidates::List MarginCandidates::BuildConversions(uint32_t kind) const {
  List list;
  const bool reverse = kind == kReverseConversion;
  if (reverse ? m_nStockQty >= 0 : m_nStockQty <= 0)
    return list;
  const auto otherType = [](const Chosen &c, const OptionStrategyLeg *r) { return PutAndCall(c[0], r); };
  ForEachCombination(m_pSorted, {{}, {.within = SameSeriesAs(0), .fits = otherType}}, [&](const Chosen &c) {
    const OptionStrategyLeg *put = IsPutLeg(c[0]) ? c[0] : c[1];
    const OptionStrategyLeg *call = put == c[0] ? c[1] : c[0];
    const bool fits = reverse ? IsShortLeg(put) && IsLongLeg(call) : IsLongLeg(put) && IsShortLeg(call);
    // The legs keep their sorted order here, put first or call first, and the shares per lot are
    // those of the first.
    if (fits)
      AddStockCandidate(list, kind, reverse ? -1 : 1, LotSharesOf(c[0]), {{c[0]}, {c[1]}});
  });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildConversion() const { return BuildConversions(kConversion); }
MarginCandidates::List MarginCandidates::BuildReverseConversion() const { return BuildConversions(kReverseConversion); }

// Long stock with a long put below a short call in the same expiry. Strikes must differ: at equal
// strikes the same holdings form a conversion.
MarginCandidates::List MarginCandidates::BuildCollar() const {
  List list;
  if (m_nStockQty <= 0)
    return list;
  ForEachCombination(m_pSorted, {{}, {.within = SameExpiryAs(0)}}, [&](const Chosen &c) {
    OptionStrategyLeg *q = c[0];
    OptionStrategyLeg *r = c[1];
    const bool callFirst = IsShortLeg(q) && IsCallLeg(q) && IsLongLeg(r) && IsPutLeg(r) && StrikeOf(r) < StrikeOf(q);
    const bool putFirst = IsLongLeg(q) && IsPutLeg(q) && IsShortLeg(r) && IsCallLeg(r) && StrikeOf(r) > StrikeOf(q);
    // The call goes in first in either case, while the shares per lot come from whichever leg the
    // sort put first.
    if (callFirst || putFirst)
      AddStockCandidate(list, kCollar, 1, LotSharesOf(q), {{callFirst ? q : r}, {callFirst ? r : q}});
  });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildButterfly(uint32_t kind) const {
  List list;
  const bool shortWings = kind == kShortButterfly;
  const LegTest wing = shortWings ? ShortLeg : LongLeg;
  const auto body = [&](const Chosen &c, const OptionStrategyLeg *r) {
    // A long body needs a quantity of at least 2, while for long wings the test only keeps out
    // long legs. Sizing settles the rest, since FewestLots halves the body's lots and yields 0 for
    // fewer than two.
    return r->m_nPutCall == c[0]->m_nPutCall && !(shortWings ? r->m_nQuantity <= 1 : r->m_nQuantity > 0);
  };
  const auto farWing = [&](const Chosen &c, const OptionStrategyLeg *s) {
    // With a wing at 95 and the body at 100, the far wing must be at 105.
    return s->m_nPutCall == c[0]->m_nPutCall && wing(c, s) && StrikeOf(s) == MirrorStrike(c[0], c[1]);
  };
  ForEachCombination(
      m_pSorted,
      {{.fits = wing}, {.within = SameExpiryAs(0), .fits = body}, {.within = SameExpiryAs(0), .fits = farWing}},
      [&](const Chosen &c) {
        // The body counts double, so one unit is one contract of each wing against two of the body
        // where a lot is one contract.
        AddOptionCandidate(list, kind, {{c[0]}, {c[1], 2}, {c[2]}});
      });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortButterfly() const { return BuildButterfly(kShortButterfly); }
MarginCandidates::List MarginCandidates::BuildLongButterfly() const { return BuildButterfly(kLongButterfly); }

MarginCandidates::List MarginCandidates::BuildIronButterfly() const {
  List list;
  const auto shortCallAtBody = [](const Chosen &c, const OptionStrategyLeg *s) {
    return IsShortLeg(s) && IsCallLeg(s) && StrikeOf(s) == StrikeOf(c[1]);
  };
  const auto longCallMirrored = [](const Chosen &c, const OptionStrategyLeg *p) {
    return IsLongLeg(p) && IsCallLeg(p) && StrikeOf(p) == MirrorStrike(c[0], c[1]);
  };
  // All four legs share one expiry, and the short put has to come before the short call in the
  // sort. Strikes such as 95, 100, 100 and 105 fit.
  ForEachCombination(m_pSorted,
                     {{.fits = LongPut},
                      {.within = SameExpiryAs(0), .fits = ShortPut},
                      {.within = SameExpiryAs(0), .fits = shortCallAtBody},
                      {.within = SameExpiryAs(0), .fits = longCallMirrored}},
                     [&](const Chosen &c) {
                       AddOptionCandidate(list, kIronButterfly, {{c[0]}, {c[1]}, {c[2]}, {c[3]}});
                     });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortIronButterfly() const {
  List list;
  // The body's first leg may be either type, and this asks for the other one at the same strike,
  // so the sort order of put and call does not matter here.
  const auto shortOtherTypeAtBody = [](const Chosen &c, const OptionStrategyLeg *s) {
    return IsShortLeg(s) && PutAndCall(c[1], s) && StrikeOf(s) == StrikeOf(c[1]);
  };
  const auto longCallMirrored = [](const Chosen &c, const OptionStrategyLeg *p) {
    return IsLongLeg(p) && IsCallLeg(p) && StrikeOf(p) == MirrorStrike(c[0], c[1]) && FarLegExpiryFits(c[0], c[1], p);
  };
  // The last rule has no `within`, because the long call may lie in another expiry than the legs
  // before it; FarLegExpiryFits decides which. The kind then depends on whether the first two legs
  // expire apart.
  ForEachCombination(m_pSorted,
                     {{.fits = LongPut},
                      {.within = NotLaterThan(0), .fits = ShortLeg},
                      {.within = SameExpiryAs(1), .fits = shortOtherTypeAtBody},
                      {.fits = longCallMirrored}},
                     [&](const Chosen &c) {
                       AddOptionCandidate(list, IsCalendar(c) ? kShortIronButterflyCalendar : kShortIronButterfly,
                                          {{c[0]}, {c[1]}, {c[2]}, {c[3]}});
                     });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortIronCondor() const {
  List list;
  // The strikes must rise strictly from leg to leg, for instance 90, 95, 105 and 110. The two
  // widths need not be equal, so nothing is mirrored here.
  const auto shortPutAbove = [](const Chosen &c, const OptionStrategyLeg *r) {
    return IsShortLeg(r) && IsPutLeg(r) && StrikeOf(r) > StrikeOf(c[0]);
  };
  const auto shortCallAbove = [](const Chosen &c, const OptionStrategyLeg *s) {
    return IsShortLeg(s) && IsCallLeg(s) && StrikeOf(s) > StrikeOf(c[1]);
  };
  const auto longCallAbove = [](const Chosen &c, const OptionStrategyLeg *p) {
    return IsLongLeg(p) && IsCallLeg(p) && StrikeOf(p) > StrikeOf(c[2]) && FarLegExpiryFits(c[0], c[1], p);
  };
  ForEachCombination(m_pSorted,
                     {{.fits = LongPut},
                      {.within = NotLaterThan(0), .fits = shortPutAbove},
                      {.within = SameExpiryAs(1), .fits = shortCallAbove},
                      {.fits = longCallAbove}},
                     [&](const Chosen &c) {
                       AddOptionCandidate(list, IsCalendar(c) ? kShortIronCondorCalendar : kShortIronCondor,
                                          {{c[0]}, {c[1]}, {c[2]}, {c[3]}});
                     });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildCondor() const {
  List list;
  // All four legs are of the first one's type, the strikes evenly spaced.
  const auto shortSameType = [](const Chosen &c, const OptionStrategyLeg *r) {
    return r->m_nPutCall == c[0]->m_nPutCall && IsShortLeg(r);
  };
  const auto shortMirrored = [](const Chosen &c, const OptionStrategyLeg *s) {
    return s->m_nPutCall == c[0]->m_nPutCall && IsShortLeg(s) && StrikeOf(s) == MirrorStrike(c[0], c[1]);
  };
  const auto longOneWidthAbove = [](const Chosen &c, const OptionStrategyLeg *p) {
    // With 90 and 95 taken, the third leg has to be at 100, and a width of 5 beyond it puts the
    // last at 105.
    const float width = StrikeOf(c[1]) - StrikeOf(c[0]);
    const float farStrike = width + StrikeOf(c[2]);
    return p->m_nPutCall == c[0]->m_nPutCall && IsLongLeg(p) && StrikeOf(p) == farStrike &&
           FarLegExpiryFits(c[0], c[1], p);
  };
  ForEachCombination(
      m_pSorted,
      {{.fits = LongLeg},
       {.within = NotLaterThan(0), .fits = shortSameType},
       {.within = SameExpiryAs(1), .fits = shortMirrored},
       {.fits = longOneWidthAbove}},
      [&](const Chosen &c) {
        AddOptionCandidate(list, IsCalendar(c) ? kLongCondorCalendar : kCondor, {{c[0]}, {c[1]}, {c[2]}, {c[3]}});
      });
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
  // Accepts either leg of the synthetic at the lower strike. In a short box that is a long put or
  // a short call.
  const auto isNearHalf = [&](const OptionStrategyLeg *leg) {
    return (IsLongLeg(leg) && nearLongType(leg)) || (IsShortLeg(leg) && nearShortType(leg));
  };
  // The same two types with their sides exchanged: in a short box, a short put or a long call.
  const auto isFarHalf = [&](const OptionStrategyLeg *leg) {
    return (IsShortLeg(leg) && nearLongType(leg)) || (IsLongLeg(leg) && nearShortType(leg));
  };
  // The other half of a synthetic: the other type on the other side.
  const auto completes = [](const OptionStrategyLeg *a, const OptionStrategyLeg *b) {
    return PutAndCall(a, b) && ((IsLongLeg(a) && IsShortLeg(b)) || (IsShortLeg(a) && IsLongLeg(b)));
  };
  const auto nearHalf = [&](const Chosen &, const OptionStrategyLeg *q) { return isNearHalf(q); };
  // Being a near leg is not enough, since two long puts of one series would both pass; `completes`
  // also demands the other type on the other side.
  const auto nearHalfCompleted = [&](const Chosen &c, const OptionStrategyLeg *r) {
    return isNearHalf(r) && completes(c[0], r);
  };
  const auto farHalfAbove = [&](const Chosen &c, const OptionStrategyLeg *t) {
    return isFarHalf(t) && StrikeOf(t) > StrikeOf(c[0]);
  };
  const auto farHalfCompleted = [&](const Chosen &c, const OptionStrategyLeg *g) {
    return isFarHalf(g) && completes(c[2], g);
  };
  // The first two legs share one series and the last two another, in the same expiry at a higher
  // strike. A short box could be a long put and short call at 100 with a short put and long call
  // at 110.
  ForEachCombination(m_pSorted,
                     {{.fits = nearHalf},
                      {.within = SameSeriesAs(0), .fits = nearHalfCompleted},
                      {.within = SameExpiryAs(0), .fits = farHalfAbove},
                      {.within = SameSeriesAs(2), .fits = farHalfCompleted}},
                     [&](const Chosen &c) {
                       // Each half may arrive in either order, so the legs are put long before
                       // short, lower strike before higher, before they go into the candidate.
                       OptionStrategyLeg *nearLong = IsLongLeg(c[0]) ? c[0] : c[1];
                       OptionStrategyLeg *nearShort = nearLong == c[0] ? c[1] : c[0];
                       OptionStrategyLeg *farLong = IsLongLeg(c[2]) ? c[2] : c[3];
                       OptionStrategyLeg *farShort = farLong == c[2] ? c[3] : c[2];
                       AddOptionCandidate(list, kind, {{nearLong}, {nearShort}, {farLong}, {farShort}});
                     });
  NumberFromOne(list);
  return list;
}

MarginCandidates::List MarginCandidates::BuildShortBox() const { return BuildBox(kShortBox); }
MarginCandidates::List MarginCandidates::BuildLongBox() const { return BuildBox(kLongBox); }

} // namespace dov

/*
 * Gives the credit rules named access to the server's account and position records. Most readers
 * pass straight through to one getter of the record; for accounts many of them choose the value by
 * a code from the enum below. A few do more: they check an index, hold a sum within range, take a
 * difference or work out a price code. Nothing is cached here, so each call sees the record as it
 * is at that moment.
 */
#include "libdov/credit/ServerRecordReaders.h"

#include <cmath>

namespace dov::tarv6read {

// The record's value codes, in one place.
namespace {
// A wrong number here still compiles and quietly reads another value of the record. The enum is
// unscoped so that its names convert to the int codes without a cast.
enum AccountCode : int {
  kGrossInclOpen = 102,
  kGrossExclOpen = 103,
  kProfitLoss = 104,
  kLimitInclOpen = 106,
  kMaxQuantity = 107,
  kLimitExclOpen = 108,
  kMaxMoney = 109,
  kSymbolLimitInclOpen = 110,
  kSymbolLimitExclOpen = 111,
  kLossLimit = 112,
  kIntervalMoney = 115,
  kIntervalCount = 116,
  kEquityBase = 120,
  kConcentrationBase = 123,
  kNetExposureEquity = 129,
  kEquityAdjustment = 130,
  kMaxMarketMoney = 139,
  kLayering = 141,
  kLayeringPerExchange = 142,
  kOrdersPerSide = 143,
  kOrdersPerSidePerExchange = 144,
  kOtcMaxMoney = 145,
  kPreMarketMaxMoney = 146,
};
} // namespace

// The same name exists for positions further down; the type of the argument decides whether the
// account's or the symbol's requirement is read.
double GetMarginRequirementInclOpen(const CTarv6Account &a) { return a.GetNumber(kGrossInclOpen); }
double GetMarginRequirementExclOpen(const CTarv6Account &a) { return a.GetNumber(kGrossExclOpen); }
double GetTodayProfitLoss(const CTarv6Account &a) { return a.GetNumber(kProfitLoss); }
// The server sends the adjustment as a whole number; the margin arithmetic
// works in doubles. Value 105 (the start value) is not part of it: only the
// account window adds that to the gross limits it shows.
double GetEquityAdjustment(const CTarv6Account &a) { return static_cast<double>(a.GetInteger(kEquityAdjustment)); }
int64_t GetMarginLimitInclOpen(const CTarv6Account &a) { return a.GetInteger(kLimitInclOpen); }
int64_t GetMarginLimitExclOpen(const CTarv6Account &a) { return a.GetInteger(kLimitExclOpen); }
int64_t GetWarningBaseInclOpen(const CTarv6Account &a) { return a.GrossWarningInclOpen(); }
int64_t GetWarningBaseExclOpen(const CTarv6Account &a) { return a.GrossWarningExclOpen(); }
int64_t GetSymbolLimitInclOpen(const CTarv6Account &a) { return a.GetInteger(kSymbolLimitInclOpen); }
int64_t GetSymbolLimitExclOpen(const CTarv6Account &a) { return a.GetInteger(kSymbolLimitExclOpen); }
int64_t GetDailyLossLimit(const CTarv6Account &a) { return a.GetInteger(kLossLimit); }
int64_t GetIntervalMoneyLimit(const CTarv6Account &a) { return a.GetInteger(kIntervalMoney); }
int64_t GetIntervalCountLimit(const CTarv6Account &a) { return a.GetInteger(kIntervalCount); }
int64_t GetMaxOrderQuantity(const CTarv6Account &a) { return a.GetInteger(kMaxQuantity); }
int64_t GetMaxOrderMoney(const CTarv6Account &a) { return a.GetInteger(kMaxMoney); }
// The codes from 139 up are read with Limit, the lower ones with GetInteger or GetNumber. Keep
// each code with its own getter when adding a reader.
int64_t GetMaxMarketOrderMoney(const CTarv6Account &a) { return a.Limit(kMaxMarketMoney); }
int64_t GetMaxLayeringImbalance(const CTarv6Account &a) { return a.Limit(kLayering); }
int64_t GetMaxLayeringImbalancePerExchange(const CTarv6Account &a) { return a.Limit(kLayeringPerExchange); }
int64_t GetMaxOrdersPerSidePerSymbol(const CTarv6Account &a) { return a.Limit(kOrdersPerSide); }
int64_t GetMaxOrdersPerSidePerSymbolPerExchange(const CTarv6Account &a) { return a.Limit(kOrdersPerSidePerExchange); }
int64_t GetOtcMaxMoney(const CTarv6Account &a) { return a.Limit(kOtcMaxMoney); }
int64_t GetPreMarketMaxMoney(const CTarv6Account &a) { return a.Limit(kPreMarketMaxMoney); }
int64_t GetEquityPart(const CTarv6Account &a) { return a.GetInteger(kEquityBase); }
// The same value as GetEquityAdjustment, left as a whole number.
int64_t GetEquityPart2(const CTarv6Account &a) { return a.GetInteger(kEquityAdjustment); }
int64_t GetAlternativeEquity(const CTarv6Account &a) { return a.GetInteger(kNetExposureEquity); }
double GetConcentrationBase(const CTarv6Account &a) { return a.GetNumber(kConcentrationBase); }

// The index is checked before the record is asked: 3 is the last valid one, and 4 or -1 gives -1.
// For the limit below, that looks the same as a limit that is not set.
int64_t GetValueLimitCurrent(const CTarv6Account &a, int i) { return (i < 0 || i > 3) ? -1 : a.ValueLimitValue(i); }
int64_t GetValueLimit(const CTarv6Account &a, int i) { return (i < 0 || i > 3) ? -1 : a.ValueLimitLimit(i); }

std::string GetGroupName(const CTarv6Account &a) { return a.ParentAccount(); }
std::string GetConcentrationText(const CTarv6Account &a) { return a.ConcentrationText(); }
uint32_t GetFlags(const CTarv6Account &a) { return a.AccountAttributes(); }
uint32_t GetUpdateStamp(const CTarv6Account &a) { return a.GetHighestUpdate(); }

// Any one of the three marks is enough, so a record whose update stamp is still 0 counts as soon
// as a change flag or an applied section is present.
bool HasServerData(const CTarv6Account &a) {
  return a.GetHighestUpdate() != 0 || a.GetChangeFlags() != 0 || a.GetAppliedSections() != 0;
}

// A negative k turns into a very large bucket number, -1 into 4294967295, instead of being
// refused.
double GetScenarioValue(const CTarv6Account &a, int k) { return a.ScenarioValue(static_cast<uint32_t>(k)); }

double GetScenarioChange(const CTarv6Account &a, int k) {
  // One copy of all the buckets, so both figures of the difference come from the same reading. Two
  // separate calls could mix two updates.
  const auto values = a.ScenarioValues();
  const auto it = values.find(static_cast<uint32_t>(k));
  // A missing bucket means no change. Subtracting anyway would turn a bucket 0 of 500 into a false
  // change of -500.
  if (it == values.end())
    return 0;
  // A missing bucket 0 counts as 0. With 1200 in bucket k and 500 in bucket 0 the change is 700;
  // for k = 0 it is always 0.
  const auto zero = values.find(0);
  return it->second - (zero == values.end() ? 0 : zero->second);
}

bool HasFlag0x2000(const CTarv6Account &a) { return (a.AccountAttributes() & kAccountIgnoreCostOnly) != 0; }

int64_t GetStartPosition(const CTarv6PositionData &p) { return p.StartQuantity(); }
int64_t GetTodayChange(const CTarv6PositionData &p) { return p.TradedQuantity(); }
int64_t GetCurrentPosition(const CTarv6PositionData &p) {
  int64_t sum = 0;
  // Plain signed addition must not overflow in C++, so the sum is checked and held at the nearest
  // end of the range. Overflow needs two numbers of the same sign, so the start quantity's sign
  // tells which end: INT64_MAX plus 1 stays INT64_MAX.
  if (__builtin_add_overflow(p.StartQuantity(), p.TradedQuantity(), &sum))
    return p.StartQuantity() < 0 ? INT64_MIN : INT64_MAX;
  return sum;
}
int64_t GetOpenBuyQuantity(const CTarv6PositionData &p) { return p.OpenBuyQuantity(); }
int64_t GetOpenSellQuantity(const CTarv6PositionData &p) { return p.OpenSellQuantity(); }
int64_t GetSecondOpenSellFigure(const CTarv6PositionData &p) { return p.Quantity7(); }
double GetMarginRequirementInclOpen(const CTarv6PositionData &p) { return p.SymbolGrossInclOpen(); }
double GetMarginRequirementExclOpen(const CTarv6PositionData &p) { return p.SymbolGrossExclOpen(); }
double GetMoneyFigure(const CTarv6PositionData &p) { return p.Amount10(); }
// This and the next are the signed parts that GetOtcMoneyTotal adds up.
double GetOtcMoney1(const CTarv6PositionData &p) { return p.StartMoney(); }
double GetOtcMoney2(const CTarv6PositionData &p) { return p.TradedMoney(); }
// The sign is dropped after adding, so opposite parts cancel: 500 and -800 give 300, not 1300.
double GetOtcMoneyTotal(const CTarv6PositionData &p) { return std::fabs(p.StartMoney() + p.TradedMoney()); }
// The pre-market figures are the position's money in open orders, buy here and sell below.
double GetPreMarketBuyMoney(const CTarv6PositionData &p) { return p.OpenBuyMoney(); }
double GetPreMarketSellMoney(const CTarv6PositionData &p) { return p.OpenSellMoney(); }
double GetMultiplier(const CTarv6PositionData &p) { return p.Multiplier(); }
double GetDeliverableRatio(const CTarv6PositionData &p) { return p.DeliverableRatio(); }
double GetLastPrice(const CTarv6PositionData &p) { return p.Price(); }
double GetUnderlyingPrice(const CTarv6PositionData &p) { return p.UnderlyingPrice(); }
double GetPriceBandUnit(const CTarv6PositionData &p) { return p.Amount21(); }
uint32_t GetFlagByte(const CTarv6PositionData &p) { return p.PositionAttributes(); }
int64_t GetMaxSellQuantity(const CTarv6PositionData &p) { return p.Value29(); }
// Left in thousands; a caller must scale it before comparing it with the account's symbol limits,
// which are in whole dollars.
int64_t GetSpecificSymbolLimitThousands(const CTarv6PositionData &p) { return p.SymbolGrossLimitThousands(); }
int64_t GetOpenBuyOrderCount(const CTarv6PositionData &p) { return p.Value34(); }
int64_t GetOpenSellOrderCount(const CTarv6PositionData &p) { return p.Value35(); }
bool IsStock(const CTarv6PositionData &p) { return p.IsPlainSecurity(); }

// Pairs 39/40, 41/42, 43/44, 45/46: the odd code holds the sell side (the
// lowest ask), the even code the buy side (the highest bid).
int64_t GetLowestAsk(const CTarv6PositionData &p, PriceSet set) {
  // Regular reads code 39 and Primary 39 + 2 * 3 = 45, so the order of PriceSet's values matters.
  // Going through uint32_t before widening keeps the result between 0 and 4294967295, so a large
  // price cannot come out negative.
  return static_cast<uint32_t>(p.PriceLimit(39 + 2 * static_cast<int>(set)));
}
int64_t GetHighestBid(const CTarv6PositionData &p, PriceSet set) {
  // Always one code above the ask of the same set: Opening reads 42 here and 41 there.
  return static_cast<uint32_t>(p.PriceLimit(40 + 2 * static_cast<int>(set)));
}

} // namespace dov::tarv6read

#pragma once
// One candidate option strategy of an account's positions in one underlying
// (covered calls, spreads, straddles, butterflies, boxes...): its legs, the
// contracts of each leg and the shares of stock in one unit, the margin of
// that unit in five parts, and what the linear program's solution commits.
#include <cstdint>
#include <string>

#include "libdov/credit/StockAndOptionPositions.h"

namespace dov {

using OptionStrategyLeg = OptionPositionRecord;

// Strategy kinds: one bit each.
enum MarginStrategyKind : uint32_t {
  kCoveredPut = 0x1,
  kCoveredCall = 0x2,
  kShortStraddle = 0x4,
  kLongSpread = 0x8,
  kShortSpread = 0x10,
  kConversion = 0x20,
  kReverseConversion = 0x40,
  kCollar = 0x80,
  kShortButterfly = 0x100,
  kLongButterfly = 0x200,
  kLongButterflyCalendar = 0x400,
  kShortBox = 0x800,
  kLongBox = 0x1000,
  kOffsetPut = 0x2000,
  kOffsetCall = 0x4000,
  kStrangle = 0x8000,
  kSingle = 0x10000,
  kIronButterfly = 0x20000,
  kShortIronButterfly = 0x40000,
  kShortIronButterflyCalendar = 0x80000,
  kCondor = 0x100000,
  kLongCondorCalendar = 0x200000,
  kShortIronCondor = 0x400000,
  kShortIronCondorCalendar = 0x800000,
};

// The kind's text ("??" for a value without one); the same object on
// every call, so that callers may compare by identity.
const std::string &MarginStrategyName(uint32_t kind);

class MarginStrategy final : public MarginStrategyEntry {
public:
  MarginStrategy(uint32_t kind, StockAndOptionPositions *positions, int32_t stockAlloc,
                 OptionStrategyLeg *leg1 = nullptr, int32_t qty1 = 0, OptionStrategyLeg *leg2 = nullptr,
                 int32_t qty2 = 0, OptionStrategyLeg *leg3 = nullptr, int32_t qty3 = 0,
                 OptionStrategyLeg *leg4 = nullptr, int32_t qty4 = 0);
  // The kind of a by-name text (any case; 0 when none matches), no stock.
  MarginStrategy(const std::string &kindName, StockAndOptionPositions *positions);

  void Reset();
  void ComputeMarginCost();
  void AttachToLegs();
  std::string Dump() const;

  // MarginStrategyEntry
  int32_t GetKind() const override { return static_cast<int32_t>(m_nKind); }
  int32_t GetStockQuantity() const override { return m_nStockAlloc; }
  double GetRate() const override { return m_fCommitted; }
  double GetValue() const override { return m_fMarginCost; }
  std::string GetDescription() const override { return Dump(); }

  uint32_t m_nKind = 0;
  int32_t m_nStockAlloc = 0;
  float m_fMarginCost = 0;
  OptionStrategyLeg *m_pLeg[4] = {nullptr, nullptr, nullptr, nullptr};
  int32_t m_nAllocQty[4] = {0, 0, 0, 0};
  int32_t m_nCommittedQty[4] = {0, 0, 0, 0};
  float m_fCommitted = 0;
  int32_t m_nCommittedStock = 0;
  int32_t m_nNumber = -1;
  StockAndOptionPositions *m_pPositions = nullptr;
  float m_fStk = 0;
  float m_fLongMkt = 0;
  float m_fShortMkt = 0;
  float m_fPremium = 0;
  float m_fBias = 0;
  std::string m_strNote;

private:
  void ComputeSingleOptionPremium(double stockPrice, double contracts, double multiplier, double deliverable,
                                  double strike, double price);
};

} // namespace dov

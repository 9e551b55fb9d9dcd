#pragma once
// The candidate strategies that an account's stock and sorted option
// positions in one underlying could form, one builder per kind. Candidates
// overlap freely (a position is a leg of many); the linear program decides
// how much of each is used.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "libdov/options/MarginStrategy.h"

namespace dov {

class MarginCandidates {
public:
  // Each builder's list, in the order the candidates were found, numbered
  // from 1; the caller owns it.
  using List = std::vector<std::unique_ptr<MarginStrategy>>;

  // `sorted`: the positions by expiry, strike, puts first, quantity
  // descending; a null entry ends it.
  MarginCandidates(int32_t stockQty, const std::vector<OptionStrategyLeg *> &sorted,
                   StockAndOptionPositions *positions);

  List BuildSingle() const;
  List BuildCoveredCall() const;
  List BuildCoveredPut() const;
  List BuildOffsetPut() const;
  List BuildOffsetCall() const;
  List BuildLongSpread() const;
  List BuildShortSpread() const;
  List BuildShortStraddle() const;
  List BuildStrangle() const;
  List BuildConversion() const;
  List BuildReverseConversion() const;
  List BuildCollar() const;
  List BuildShortButterfly() const;
  List BuildLongButterfly() const;
  List BuildIronButterfly() const;
  List BuildShortIronButterfly() const;
  List BuildShortIronCondor() const;
  List BuildCondor() const;
  List BuildShortBox() const;
  List BuildLongBox() const;

  int32_t m_nStockQty = 0;
  std::vector<OptionStrategyLeg *> m_pSorted;
  StockAndOptionPositions *m_pPositions = nullptr;

private:
  struct Pick {
    OptionStrategyLeg *leg = nullptr;
    int32_t body = 1; // a butterfly's body takes twice its contracts
  };

  // The fewest lots that every leg holds.
  static int64_t FewestLots(std::initializer_list<Pick> legs);
  // The signed contracts of each leg for `lots`; false (logged) when a leg's
  // come to 0.
  bool LegContracts(uint32_t kind, int64_t lots, std::initializer_list<Pick> legs, int32_t *contracts) const;
  // An option-only candidate of as many lots as every leg holds.
  void AddOptionCandidate(List &list, uint32_t kind, std::initializer_list<Pick> legs) const;
  // A candidate with stock of as many lots as every leg holds, cut to the
  // stock held at `sharesPerLot`, the stock allocation rounded to the legs'
  // contracts.
  void AddStockCandidate(List &list, uint32_t kind, int32_t stockSign, double sharesPerLot,
                         std::initializer_list<Pick> legs) const;
  List BuildSpreads(uint32_t kind) const;
  List BuildCoveredOrOffset(uint32_t kind) const;
  List BuildButterfly(uint32_t kind) const;
  List BuildConversions(uint32_t kind) const;
  List BuildBox(uint32_t kind) const;
};

} // namespace dov

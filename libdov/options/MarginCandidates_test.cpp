/*
 * Builds small accounts from short position strings, runs the candidate builders on them and
 * compares the results, rendered as text, with the expected lines. An account turns its strings
 * into legs and hands them over as a null-ended array; a builder returns a list of candidates, and
 * that list is flattened into one string per candidate. Whole vectors of strings are compared, so
 * an extra, missing, renumbered or reordered candidate fails a test just as a wrong quantity does.
 * Some tests run one builder per case, others run the whole builder table to show that nothing
 * else is formed.
 */
#include "libdov/options/MarginCandidates.h"

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"

namespace dov {
namespace {

using Leg = OptionStrategyLeg;
using Builder = MarginCandidates::List (MarginCandidates::*)() const;

// One position: "P45" or "C50", optionally in another month ("C60 FEB").
struct Held {
  // The first character picks the type, the number after it is the strike, and FEB anywhere in the
  // text picks the later month.
  const char *what;
  // Positive is long, negative is short, and 0 is a flat position that is still handed to the
  // builders.
  int32_t quantity;
  // Scales a contract against a lot: at 0.5 it takes two contracts to make one lot, at 1.5 one lot
  // is only two thirds of a contract.
  float deliverable = 1;
  float multiplier = 100;
};

// Owns the legs of one test account. The candidates get raw pointers into it, so an Account has to
// outlive the candidates built from it and stay where it was constructed.
class Account {
public:
  // Nothing is sorted here: the legs keep the order in which the case lists them, so a case must
  // write them in the order the builders are meant to see.
  Account(int32_t stock, std::initializer_list<Held> held) {
    m_positions.m_nStockQty = stock;
    m_positions.m_dStockPrice = 50;
    for (const Held &h : held) {
      const std::string text = h.what;
      // Only a leading P makes a put; any other letter gives a call.
      const int32_t putCall = text[0] == 'P' ? Leg::kPut : Leg::kCall;
      // stof stops at the first character that cannot belong to a number, so "C60 FEB" yields 60
      // and the month needs no stripping.
      const float strike = std::stof(text.substr(1));
      // Describe recognises the February date by its year and month, 2502, so a change to these
      // dates has to be matched there.
      const int32_t expiry = text.find("FEB") != std::string::npos ? 250221 : 250117;
      m_positions.m_Options.push_back(std::make_unique<Leg>("IBM", strike, expiry, putCall, h.quantity, 1.0f,
                                                            h.deliverable, h.multiplier, &m_positions));
      // The leg itself lives on the heap, so this pointer stays good when m_Options grows and
      // moves its unique_ptrs.
      m_sorted.push_back(m_positions.m_Options.back().get());
    }
    m_sorted.push_back(nullptr); // the array's end, as the optimiser hands it over
  }
  MarginCandidates Candidates() { return MarginCandidates(m_positions.m_nStockQty, m_sorted, &m_positions); }

private:
  // Owner of the legs that m_sorted points to.
  StockAndOptionPositions m_positions;
  std::vector<Leg *> m_sorted;
};

// "CoveredCall #1 stock 300: -3 C50": kind, number, stock and legs by
// signed contracts, type, strike and (when not January) month.
std::vector<std::string> Describe(const MarginCandidates::List &list) {
  std::vector<std::string> out;
  for (const auto &c : list) {
    std::string text = fmt::sprintf("%s #%d", MarginStrategyName(c->m_nKind), c->m_nNumber);
    // Option-only candidates show no stock part, so a stock allocation that appears where none is
    // expected changes the text.
    if (c->m_nStockAlloc != 0)
      text += fmt::sprintf(" stock %d", c->m_nStockAlloc);
    text += ":";
    // Legs are printed by slot, not by strike, so the expected texts also fix which slot a leg
    // takes: the collar shows its call before its put although the put comes first in the account.
    // Empty slots are skipped.
    for (int i = 0; i < 4; ++i) {
      const Leg *leg = c->m_pLeg[i];
      if (!leg)
        continue;
      // %g drops trailing zeros, so a strike of 45 reads P45.
      text += fmt::sprintf(" %d %c%g%s", c->m_nAllocQty[i], leg->m_nPutCall == Leg::kPut ? 'P' : 'C',
                           static_cast<double>(leg->m_fStrike), leg->m_nExpYYMM == 2502 ? " FEB" : "");
    }
    out.push_back(text);
  }
  return out;
}

// The order here is the order of the lines that DescribeAll returns, and the expected lists depend
// on it. A builder left out of the table escapes the tests that check that nothing else is formed.
const std::pair<const char *, Builder> kBuilders[] = {
    {"Single", &MarginCandidates::BuildSingle},
    {"CoveredCall", &MarginCandidates::BuildCoveredCall},
    {"CoveredPut", &MarginCandidates::BuildCoveredPut},
    {"OffsetPut", &MarginCandidates::BuildOffsetPut},
    {"OffsetCall", &MarginCandidates::BuildOffsetCall},
    {"LongSpread", &MarginCandidates::BuildLongSpread},
    {"ShortSpread", &MarginCandidates::BuildShortSpread},
    {"ShortStraddle", &MarginCandidates::BuildShortStraddle},
    {"Strangle", &MarginCandidates::BuildStrangle},
    {"Conversion", &MarginCandidates::BuildConversion},
    {"ReverseConversion", &MarginCandidates::BuildReverseConversion},
    {"Collar", &MarginCandidates::BuildCollar},
    {"ShortButterfly", &MarginCandidates::BuildShortButterfly},
    {"LongButterfly", &MarginCandidates::BuildLongButterfly},
    {"IronButterfly", &MarginCandidates::BuildIronButterfly},
    {"ShortIronButterfly", &MarginCandidates::BuildShortIronButterfly},
    {"ShortIronCondor", &MarginCandidates::BuildShortIronCondor},
    {"Condor", &MarginCandidates::BuildCondor},
    {"ShortBox", &MarginCandidates::BuildShortBox},
    {"LongBox", &MarginCandidates::BuildLongBox},
};

// Every builder's candidates, in the builders' order.
std::vector<std::string> DescribeAll(const MarginCandidates &candidates) {
  std::vector<std::string> out;
  // The candidate list is a temporary that is gone once Describe returns; the loop runs over
  // strings, which hold no pointers into it.
  for (const auto &[name, builder] : kBuilders)
    for (const std::string &text : Describe((candidates.*builder)()))
      out.push_back(text);
  return out;
}

using Texts = std::vector<std::string>;

// Each case runs a single builder, so numbering starts at 1 in every expected list, and an empty
// list means the builder must find nothing at all.
TEST(MarginCandidatesTest, WhatEachBuilderFinds) {
  struct Case {
    const char *name;
    int32_t stock;
    std::initializer_list<Held> held;
    Builder builder;
    Texts expected;
  };
  // Quantities follow the scarcest leg or the stock. 250 shares cover two of three short calls,
  // and -99 shares make no lot. In the short butterfly the body of 4 gives 4 / 2 = 2 lots against
  // wings of 3 and 5, hence -2, 4, -2. With a deliverable of 0.5, three calls are 1.5 lots, cut to
  // one: 100 shares against 2 contracts. The pairs of mirrored cases check that a long and a short
  // spread never claim the same two legs.
  const Case cases[] = {
      {"covered calls", 500, {{"C50", -3}}, &MarginCandidates::BuildCoveredCall, {"CoveredCall #1 stock 300: -3 C50"}},
      {"covered calls cut to the stock",
       250,
       {{"C50", -3}},
       &MarginCandidates::BuildCoveredCall,
       {"CoveredCall #1 stock 200: -2 C50"}},
      {"covered calls numbered",
       500,
       {{"C50", -1}, {"C55", -2}},
       &MarginCandidates::BuildCoveredCall,
       {"CoveredCall #1 stock 100: -1 C50", "CoveredCall #2 stock 200: -2 C55"}},
      {"covered put", -150, {{"P50", -3}}, &MarginCandidates::BuildCoveredPut, {"CoveredPut #1 stock -100: -1 P50"}},
      {"covered put without a lot of stock", -99, {{"P50", -3}}, &MarginCandidates::BuildCoveredPut, {}},
      {"offset put", 100, {{"P45", 2}}, &MarginCandidates::BuildOffsetPut, {"OffsetPut #1 stock 100: 1 P45"}},
      {"offset call", -300, {{"C55", 2}}, &MarginCandidates::BuildOffsetCall, {"OffsetCall #1 stock -200: 2 C55"}},
      {"long put spread over two months",
       0,
       {{"P50", -1}, {"P55 FEB", 1}},
       &MarginCandidates::BuildLongSpread,
       {"LongSpread #1: -1 P50 1 P55 FEB"}},
      {"long leg expiring first", 0, {{"P55", 1}, {"P50 FEB", -1}}, &MarginCandidates::BuildLongSpread, {}},
      {"long call below the short",
       0,
       {{"C50", 1}, {"C55", -1}},
       &MarginCandidates::BuildLongSpread,
       {"LongSpread #1: -1 C55 1 C50"}},
      {"long call below the short: no short spread",
       0,
       {{"C50", 1}, {"C55", -1}},
       &MarginCandidates::BuildShortSpread,
       {}},
      {"short call below the long",
       0,
       {{"C50", -1}, {"C55", 1}},
       &MarginCandidates::BuildShortSpread,
       {"ShortSpread #1: -1 C50 1 C55"}},
      {"short call below the long: no long spread",
       0,
       {{"C50", -1}, {"C55", 1}},
       &MarginCandidates::BuildLongSpread,
       {}},
      {"long and short call of one strike",
       0,
       {{"C50", 2}, {"C50", -1}},
       &MarginCandidates::BuildLongSpread,
       {"LongSpread #1: -1 C50 1 C50"}},
      {"straddle",
       0,
       {{"P50", -2}, {"C50", -3}},
       &MarginCandidates::BuildShortStraddle,
       {"ShortStraddle #1: -2 P50 -2 C50"}},
      {"straddle across months", 0, {{"P50", -2}, {"C50 FEB", -3}}, &MarginCandidates::BuildShortStraddle, {}},
      {"strangle", 0, {{"P45", -1}, {"C55", -1}}, &MarginCandidates::BuildStrangle, {"Strangle #1: -1 P45 -1 C55"}},
      {"conversion",
       300,
       {{"P50", 2}, {"C50", -2}},
       &MarginCandidates::BuildConversion,
       {"Conversion #1 stock 200: 2 P50 -2 C50"}},
      {"conversion needs long stock", -300, {{"P50", 2}, {"C50", -2}}, &MarginCandidates::BuildConversion, {}},
      {"reverse conversion",
       -300,
       {{"P50", -2}, {"C50", 2}},
       &MarginCandidates::BuildReverseConversion,
       {"ReverseConversion #1 stock -200: -2 P50 2 C50"}},
      {"collar", 100, {{"P45", 1}, {"C55", -1}}, &MarginCandidates::BuildCollar, {"Collar #1 stock 100: -1 C55 1 P45"}},
      {"long butterfly",
       0,
       {{"C45", 1}, {"C50", -2}, {"C55", 1}},
       &MarginCandidates::BuildLongButterfly,
       {"LongButterfly #1: 1 C45 -2 C50 1 C55"}},
      {"long butterfly off centre",
       0,
       {{"C45", 1}, {"C50", -2}, {"C56", 1}},
       &MarginCandidates::BuildLongButterfly,
       {}},
      {"short butterfly",
       0,
       {{"P45", -3}, {"P50", 4}, {"P55", -5}},
       &MarginCandidates::BuildShortButterfly,
       {"ShortButterfly #1: -2 P45 4 P50 -2 P55"}},
      {"iron butterfly",
       0,
       {{"P45", 1}, {"P50", -1}, {"C50", -1}, {"C55", 1}},
       &MarginCandidates::BuildIronButterfly,
       {"IronButterfly #1: 1 P45 -1 P50 -1 C50 1 C55"}},
      {"short iron butterfly",
       0,
       {{"P45", 1}, {"P50", -1}, {"C50", -1}, {"C55 FEB", 1}},
       &MarginCandidates::BuildShortIronButterfly,
       {"ShortIronButterfly #1: 1 P45 -1 P50 -1 C50 1 C55 FEB"}},
      {"short iron condor",
       0,
       {{"P40", 1}, {"P45", -1}, {"C55", -1}, {"C60 FEB", 1}},
       &MarginCandidates::BuildShortIronCondor,
       {"ShortIronCondor #1: 1 P40 -1 P45 -1 C55 1 C60 FEB"}},
      {"condor",
       0,
       {{"C40", 2}, {"C45", -1}, {"C50", -1}, {"C55", 1}},
       &MarginCandidates::BuildCondor,
       {"Condor #1: 1 C40 -1 C45 -1 C50 1 C55"}},
      {"short box",
       0,
       {{"P45", 1}, {"C45", -1}, {"P55", -1}, {"C55", 1}},
       &MarginCandidates::BuildShortBox,
       {"ShortBox #1: 1 P45 -1 C45 1 C55 -1 P55"}},
      {"long box",
       0,
       {{"P45", -1}, {"C45", 1}, {"P55", 1}, {"C55", -1}},
       &MarginCandidates::BuildLongBox,
       {"LongBox #1: 1 C45 -1 P45 1 P55 -1 C55"}},
      {"halved deliverable: two contracts a lot",
       500,
       {{"C50", -3, 0.5f}},
       &MarginCandidates::BuildCoveredCall,
       {"CoveredCall #1 stock 100: -2 C50"}},
  };
  for (const Case &c : cases) {
    // A fresh account for each case, declared before the builder runs so that the legs are still
    // alive while Describe reads them.
    Account account(c.stock, c.held);
    EXPECT_EQ(c.expected, Describe((account.Candidates().*c.builder)())) << c.name;
  }
}

TEST(MarginCandidatesTest, SinglesAndWhatPositionsOfNoQuantityForm) {
  // Flat positions form nothing of any kind, not even a Single.
  Account flat(500, {{"P45", 0}, {"C45", 0}, {"P50", 0}, {"C50", 0}, {"C55", 0}});
  // The strikes would suit spreads, straddles, butterflies and conversions, so only the zero
  // quantities keep those away. The stock still forms its own Single.
  EXPECT_EQ((Texts{"Single #1 stock 500:"}), DescribeAll(flat.Candidates()));

  // The flat P45 is passed over without using up a number: the stock is 1, P50 is 2 and C50 is 3.
  Account held(-100, {{"P45", 0}, {"P50", 2}, {"C50", -1}});
  EXPECT_EQ((Texts{"Single #1 stock -100:", "Single #2: 2 P50", "Single #3: -1 C50"}),
            Describe(held.Candidates().BuildSingle()));
}

// Runs every builder on one account without stock. The same legs serve several kinds, each counted
// as if the others did not exist: the two short P50 are used whole in the straddle, but only one
// goes into the spread, where the single long P45 is the limit. Numbering restarts with each kind.
TEST(MarginCandidatesTest, WithoutStockOnlyOptionKinds) {
  Account account(0, {{"P45", 1}, {"P50", -2}, {"C50", -2}, {"C55", 1}});
  EXPECT_EQ((Texts{
                "Single #1: 1 P45",
                "Single #2: -2 P50",
                "Single #3: -2 C50",
                "Single #4: 1 C55",
                "ShortSpread #1: -1 P50 1 P45",
                "ShortSpread #2: -1 C50 1 C55",
                "ShortStraddle #1: -2 P50 -2 C50",
                "IronButterfly #1: 1 P45 -1 P50 -1 C50 1 C55",
                "ShortIronButterfly #1: 1 P45 -1 P50 -1 C50 1 C55",
            }),
            DescribeAll(account.Candidates()));
}

TEST(MarginCandidatesTest, LegsOfNoContractsForTheUnitAreSkipped) {
  // Must exist before the builders run, and spans all the cases below.
  ScopedTraceLines trace;
  struct Case {
    const char *name;
    int32_t stock;
    std::initializer_list<Held> held;
    Builder builder;
  };
  // A deliverable also scales the strike: the short C50 at 1.5 counts as 50 / 1.5 = 33.3, below
  // the long C45, which is why that pair goes to the short spread builder. In the butterfly, 75 /
  // 1.5 = 50 lies midway between 45 and 55, so the shape fits and only the contract count rules it
  // out.
  const Case cases[] = {
      // One lot of a 1.5 deliverable is two thirds of a contract.
      {"covered call", 500, {{"C50", -1, 1.5f}}, &MarginCandidates::BuildCoveredCall},
      {"spread", 0, {{"C45", 1}, {"C50", -1, 1.5f}}, &MarginCandidates::BuildShortSpread},
      // The body's adjusted strike is 50: three lots, halved to one.
      {"butterfly", 0, {{"C45", 1}, {"C75", -2, 1.5f}, {"C55", 1}}, &MarginCandidates::BuildLongButterfly},
      // One share a contract: three lots are 300 contracts and 3 shares,
      // which round down to no stock.
      {"covered call without stock", 500, {{"C50", -300, 1, 1}}, &MarginCandidates::BuildCoveredCall},
  };
  for (const Case &c : cases) {
    Account account(c.stock, c.held);
    EXPECT_EQ(Texts{}, Describe((account.Candidates().*c.builder)())) << c.name;
  }
  // One matching line from any case is enough here; that each case yields no candidate is checked
  // in the loop.
  EXPECT_TRUE(trace.Has("gives 0 contracts for 1 lots, skipped"));
  // Only the case with one share a contract reaches three lots, so this line has to come from it.
  EXPECT_TRUE(trace.Has("leaves no stock for 3 lots, skipped"));
}

} // namespace
} // namespace dov

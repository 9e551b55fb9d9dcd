// The windows read a security through the send path's snapshot: the same
// last, mark, midpoint and tick rounding as an order sent from them.
#include "app/positions/SecurityQuoteFacts.h"

#include <gtest/gtest.h>

#include "app/marketdata/securities/TickTable.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/SecuritiesFacts.h"

namespace qel {
namespace {

// An option series with its own mark and the penny increments of its record.
class PennyOption final : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;
  bool IsOption() const override { return true; }
  double GetMarkPrice() const override { return mark; }
  TickTable GetTickTable() const override { return TickTable::ForOption(flags); }
  double RoundPriceForSide(double price, char side) const override { return GetTickTable().Round(price, side); }
  double mark = 0;
  uint32_t flags = 0;
};

TEST(SecurityQuoteFactsTest, AWindowReadsWhatTheSendPathReads) {
  FakeSecuritiesOf<PennyOption> securities;
  PennyOption &series = securities.Add("IBM_CALL_JAN26_25");
  series.kind = kKindOption;
  series.bid = 1.02;
  series.ask = 1.37;
  series.last = 1.10;
  series.mark = 1.20;
  SecuritiesFacts sendPath(&securities);
  const std::optional<SecurityFacts> sent = sendPath.Find("IBM_CALL_JAN26_25");
  ASSERT_TRUE(sent);
  const SecurityFacts shown = QuoteFactsOf(series);
  EXPECT_EQ(shown.last, sent->last);
  EXPECT_EQ(shown.mark, sent->mark);
  EXPECT_EQ(shown.mark, 1.20) << "the mark, not the last";
  EXPECT_EQ(shown.mid, sent->mid);
  EXPECT_TRUE(shown.tickTable == sent->tickTable);
  // Nickel ticks from three: the midpoint 1.195 rounds down to buy and up
  // to sell, as the security itself rounds it.
  for (char side : {'B', 'S'}) {
    EXPECT_DOUBLE_EQ(RoundedMidOf(shown, side), series.GetRoundedMid(side)) << side;
    EXPECT_DOUBLE_EQ(RoundedMidOf(shown, side), sent->RoundToTick(sent->mid, side)) << side;
  }
  EXPECT_DOUBLE_EQ(RoundedMidOf(shown, 'B'), 1.15);
  EXPECT_DOUBLE_EQ(RoundedMidOf(shown, 'S'), 1.20);
  EXPECT_TRUE(HasAnyPrice(shown));
}

TEST(SecurityQuoteFactsTest, NoMidpointWithoutBothSidesAndNoPriceWithoutAQuote) {
  PennyOption series("IBM_PUT_JAN26_25");
  EXPECT_FALSE(QuoteFactsOf(nullptr));
  EXPECT_FALSE(HasAnyPrice(QuoteFactsOf(series)));
  series.ask = 0.40;
  EXPECT_EQ(RoundedMidOf(QuoteFactsOf(series), 'B'), 0) << "one side only";
  EXPECT_TRUE(HasAnyPrice(QuoteFactsOf(series)));
}

} // namespace
} // namespace qel

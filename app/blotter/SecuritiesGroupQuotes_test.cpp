/*
 * Runs the group row quotes over fake securities, so listeners, requester names and lookups can be
 * inspected directly. The first test follows one key through advise, unadvise and figures, then
 * tries the refusals; the second checks how keys are classified.
 */
#include "app/blotter/SecuritiesGroupQuotes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"

namespace qel {
namespace {

constexpr plat::WindowId kViewWindow = 77;

TEST(SecuritiesGroupQuotes, ListensByRowKeyAndReadsFigures) {
  FakeSecurities securities;
  SecuritiesGroupQuotes quotes(securities, kViewWindow);

  ASSERT_TRUE(quotes.Advise("XYZ", "OlvConditionalOrder", 42));
  EXPECT_EQ(securities.clients.back(), "OlvConditionalOrder");
  // The next check expects Advise's listener here, so Add has to hand back the security already
  // made for this key.
  FakeSecurity &xyz = securities.Add("XYZ");
  EXPECT_EQ(xyz.Listeners(), (std::vector<Security::Listener>{{kViewWindow, 42}}));
  quotes.Unadvise("XYZ", "OlvConditionalOrder", 42);
  EXPECT_TRUE(xyz.Listeners().empty());

  xyz.last = 20.5;
  xyz.ask = 20.6;
  xyz.bid = 20.4;
  xyz.currencyCode = "CAD";
  const auto figures = quotes.GetFigures("XYZ");
  ASSERT_TRUE(figures.has_value());
  EXPECT_EQ(figures->last, 20.5);
  EXPECT_EQ(figures->ask, 20.6);
  EXPECT_EQ(figures->bid, 20.4);
  // No mark is set above; the expected 20.5 is both the last price and the midpoint of 20.4 and
  // 20.6.
  EXPECT_EQ(figures->mark, 20.5);
  EXPECT_EQ(figures->currency, "CAD");

  // Not found: no listener, no figures; an empty key asks nothing.
  securities.refused.insert("NOPE");
  EXPECT_FALSE(quotes.Advise("NOPE", "OlvConditionalOrder", 43));
  EXPECT_FALSE(quotes.GetFigures("NOPE").has_value());
  // Counted after the NOPE calls, so the comparison covers the empty key alone.
  const size_t asked = securities.asked.size();
  EXPECT_FALSE(quotes.Advise("", "OlvConditionalOrder", 44));
  EXPECT_EQ(securities.asked.size(), asked);
  // A row key past a listener parameter is refused, not wrapped.
  EXPECT_FALSE(quotes.Advise("XYZ", "OlvConditionalOrder", ~uint64_t{0}));
  // The refused key is 18446744073709551615, which a bare cast would turn into a listener
  // parameter of -1.
  EXPECT_TRUE(xyz.Listeners().empty());
}

TEST(SecuritiesGroupQuotes, KindsOfKeys) {
  FakeSecurities securities;
  SecuritiesGroupQuotes quotes(securities, kViewWindow);
  const std::vector<std::pair<std::string, olvSecurityKeyKind>> cases = {
      {"IBM", olvSecurityKeyKind::kStock},      {"IBM 230120 CALL 150", olvSecurityKeyKind::kOption},
      {"VIX", olvSecurityKeyKind::kOther},      {"EUR/USD", olvSecurityKeyKind::kOther},
      {"^MSPREAD", olvSecurityKeyKind::kOther},
  };
  for (const auto &[key, kind] : cases)
    EXPECT_EQ(quotes.GetKeyKind(key), kind) << key;
}

} // namespace
} // namespace qel

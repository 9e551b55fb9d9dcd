/*
 * Checks how a Security files its listeners and posts changes to them, how it derives prices and
 * quote texts, and how symbols are recognised as indexes. The notice tests run on a manual loop
 * whose windows log what they receive, so posts can be inspected after RunPending has delivered
 * them. Those tests share the loop and the log of their fixture, while the price and text tests
 * need nothing but a fake security with its fields set directly. The index tests compare the
 * lookup functions with a plain search of the name tables.
 */
#include "app/marketdata/securities/Security.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/foundation/IndexNames.h"

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

class QuotedSecurity : public FakeQuotedSecurity {
public:
  QuotedSecurity() : FakeQuotedSecurity("ABC") { isStock = true; }
};

struct Post {
  plat::WindowId window;
  uint32_t message;
  plat::WParam wparam;
  plat::LParam lparam;
};

class SecurityNotices : public ::testing::Test {
protected:
  // The loop has to be installed before a test advises or posts; as a member it is already
  // constructed when this body runs.
  SecurityNotices() { plat::SetLoop(&m_loop); }
  // Windows made here append to the same log, so m_posts holds the messages in order of delivery
  // whichever window got them; the window field tells them apart.
  plat::WindowId Window() {
    return m_loop.CreateWindow([this](plat::WindowId w, uint32_t m, plat::WParam wp, plat::LParam lp) {
      m_posts.push_back({w, m, wp, lp});
      return plat::LResult{0};
    });
  }
  plat::ManualLoop m_loop;
  std::vector<Post> m_posts;
};

// An entry is the pair of window and parameter: the repeated (7, 1) is not added again, but (7, 2)
// counts as a second entry. Window 7 need not exist, because nothing is posted here.
TEST_F(SecurityNotices, AdvisingTwiceKeepsOneEntryPerPair) {
  QuotedSecurity security;
  security.Advise(7, 1);
  security.Advise(7, 1);
  security.Advise(7, 2);
  EXPECT_EQ(security.Listeners().size(), 2u);
  // Removing (7, 1) must leave the same window's other entry in place.
  security.Unadvise(7, 1);
  EXPECT_EQ(security.Listeners(), (std::vector<Security::Listener>{{7, 2}}));
}

TEST_F(SecurityNotices, ChangesArePostedWithTheIndexAndParameter) {
  QuotedSecurity security;
  plat::WindowId window = Window();
  security.Advise(window, 42);
  security.AdvisePNC(window, 43);
  security.OnChange();
  security.pncIndex = 3;
  security.OnChangePNC();
  m_loop.RunPending();
  ASSERT_EQ(m_posts.size(), 2u);
  EXPECT_EQ(m_posts[0].message, kMsgSecurityChanged);
  // The cast reads the index as a signed number, so that the -1 of a security without an index can
  // be compared.
  EXPECT_EQ(static_cast<intptr_t>(m_posts[0].wparam), -1) << "not filed yet";
  EXPECT_EQ(m_posts[0].lparam, 42);
  EXPECT_EQ(m_posts[1].message, kMsgSecurityChangedPnc);
  EXPECT_EQ(m_posts[1].wparam, 3u);
  EXPECT_NE(security.GetChangeTime(), 0);
}

TEST_F(SecurityNotices, AGoneWindowIsDroppedOnePairPerNotice) {
  QuotedSecurity security;
  plat::WindowId alive = Window();
  plat::WindowId goneFirst = Window();
  plat::WindowId goneSecond = Window();
  security.Advise(goneFirst, 1);
  security.Advise(alive, 2);
  security.Advise(goneSecond, 3);
  m_loop.DestroyWindow(goneFirst);
  m_loop.DestroyWindow(goneSecond);
  // Both first and third entries are gone, yet one notice removes one of them, the later in the
  // list; the second notice removes the other. The live window is told both times, which makes the
  // two posts counted at the end.
  security.OnChange();
  EXPECT_EQ(security.Listeners(), (std::vector<Security::Listener>{{goneFirst, 1}, {alive, 2}}));
  security.OnChange();
  EXPECT_EQ(security.Listeners(), (std::vector<Security::Listener>{{alive, 2}}));
  m_loop.RunPending();
  EXPECT_EQ(m_posts.size(), 2u);
}

TEST_F(SecurityNotices, AContainingMultilegHearsOfItsLegsChanges) {
  QuotedSecurity leg;
  QuotedSecurity multileg;
  plat::WindowId window = Window();
  multileg.Advise(window, 9);
  leg.AddDependent(&multileg);
  // The leg has no listener of its own, so the single post with parameter 9 can only have come
  // through the dependent's list.
  leg.OnChange();
  m_loop.RunPending();
  ASSERT_EQ(m_posts.size(), 1u);
  EXPECT_EQ(m_posts[0].lparam, 9);
}

// In order: a last above the ask is pulled down to 10.10, one below the bid is raised to 10.00, a
// missing ask leaves the last alone, and a missing last gives the middle, (10.00 + 10.20) / 2 =
// 10.10.
TEST(SecurityPrices, LastWithinSpread) {
  struct Case {
    double bid, ask, last, expected;
  } cases[] = {
      {10.00, 10.10, 10.50, 10.10},
      {10.00, 10.10, 9.50, 10.00},
      {10.00, 0, 10.50, 10.50},
      {10.00, 10.20, 0, 10.10},
  };
  for (const auto &c : cases) {
    QuotedSecurity security;
    security.bid = c.bid;
    security.ask = c.ask;
    security.last = c.last;
    EXPECT_DOUBLE_EQ(security.GetLastWithinSpread(), c.expected) << c.bid << " " << c.ask << " " << c.last;
  }
}

// A buyer's price is the ask and a seller's the bid. With the ask at 0 the buyer gets the last, 9,
// and there is no middle until the ask is set to 10.2.
TEST(SecurityPrices, RoundedMidAndPriceForSide) {
  QuotedSecurity security;
  security.bid = 10;
  security.last = 9;
  EXPECT_EQ(security.GetRoundedMid('B'), 0) << "no ask";
  EXPECT_EQ(security.GetPriceForSide('B'), 9) << "no ask: the last";
  EXPECT_EQ(security.GetPriceForSide('S'), 10);
  security.ask = 10.2;
  EXPECT_DOUBLE_EQ(security.GetRoundedMid('B'), 10.1);
}

TEST(SecurityTexts, QuoteLinesAndTheSameCurrencyInAnyCase) {
  QuotedSecurity security;
  security.bid = 10;
  security.ask = 10.5;
  security.last = 10.25;
  EXPECT_EQ(security.FormatQuoteShort(), "10.25  10-10.50");
  EXPECT_EQ(security.FormatQuoteLine(), "ABC  10.25  0  10-10.50  0x0");
  // No currency host is passed, so these two lines show that the same currency in lower case, or
  // no target at all, gives the plain line without needing a rate.
  EXPECT_EQ(security.FormatQuoteLineConverted("usd", nullptr), "ABC  10.25  0  10-10.50  0x0");
  EXPECT_EQ(security.FormatQuoteLineConverted(nullptr, nullptr), "ABC  10.25  0  10-10.50  0x0");
}

TEST(SecurityKinds, IndexSymbolsAreKnownAtConstruction) {
  EXPECT_TRUE(IsNasdaqIndexSymbol("NDX"));
  EXPECT_TRUE(IsOtherIndexSymbol("VIX"));
  EXPECT_TRUE(IsOtherIndexSymbol("DOWJONES"));
  EXPECT_FALSE(IsIndexSymbol("IBM"));
}

// The three tests against the tables searched one by one, as they were
// written before one search answered for all tables.
TEST(SecurityKinds, IndexTestsAnswerAsTheTablesSearchedOneByOne) {
  // Compares whole names and respects case, which is the behaviour the lookup functions are held
  // to.
  auto in = [](std::span<const IndexName> table, const std::string &symbol) {
    return std::any_of(table.begin(), table.end(), [&](const IndexName &row) { return row.symbol == symbol; });
  };
  // Near misses matter as much as hits: the empty symbol, lower case and a trailing blank must all
  // get the answer of the exact search.
  std::vector<std::string> symbols = {"", "IBM", "DOWJONES", "DOWDTX", "dowjones", "DOWDTX ", "DJX", "vix", "VIX "};
  for (std::span<const IndexName> table :
       {std::span<const IndexName>(NasdaqIndexNames), std::span<const IndexName>(IseIndexNames),
        std::span<const IndexName>(CboeIndexNames)})
    for (const IndexName &row : table) {
      symbols.emplace_back(row.symbol);
      // One character too many and one too few catch a search that matches by prefix. A shortened
      // name may happen to be another row, so the expected answer is computed from the tables
      // below and not assumed to be false.
      symbols.push_back(std::string(row.symbol) + "X");
      symbols.push_back(std::string(row.symbol.substr(0, row.symbol.size() - 1)));
    }
  for (const std::string &symbol : symbols) {
    const bool nasdaq = in(NasdaqIndexNames, symbol);
    const bool other =
        symbol == "DOWJONES" || symbol == "DOWDTX" || in(CboeIndexNames, symbol) || in(IseIndexNames, symbol);
    EXPECT_EQ(IsNasdaqIndexSymbol(symbol), nasdaq) << symbol;
    EXPECT_EQ(IsOtherIndexSymbol(symbol), other) << symbol;
    EXPECT_EQ(IsIndexSymbol(symbol), nasdaq || other) << symbol;
  }
}

} // namespace
} // namespace qel

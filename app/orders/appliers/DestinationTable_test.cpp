/*
 * Checks how the destination table reads router lines and answers from them, mostly through tables
 * of cases. Each test gets a fresh table set to branch AB and a fake host, feeds it lines, then
 * compares the queues, routes or letters it returns. Lines write queue names in lower case and the
 * expectations are in upper case, so the case conversion is tested along the way. Lines for branch
 * ZZ are there to be refused.
 */
#include "app/orders/appliers/DestinationTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace qel {
namespace {

// PINKY is both pink and NASDAQ, so it shows which of the two classes wins. Every symbol outside
// the NASDAQ set counts as exchange-listed, including made-up ones such as OWN.
class FakeDestinationHost : public DestinationHost {
public:
  bool IsBulletinBoardOrPink(const std::string &symbol) override { return pink.count(symbol) != 0; }
  bool IsNasdaqSymbol(const std::string &symbol) override { return nasdaq.count(symbol) != 0; }
  bool IsExchangeListedSymbol(const std::string &symbol) override { return nasdaq.count(symbol) == 0; }
  std::string GetSymbolRoute(const std::string &symbol) override { return symbol == "OWN" ? "ARCA" : ""; }
  // Looking up an unknown symbol inserts it with letter 0, which the table takes as not known.
  char GetListingLetter(const std::string &symbol) override { return listing[symbol]; }
  void SetListingLetter(const std::string &symbol, char letter) override { listing[symbol] = letter; }
  std::map<std::string, char> listing{{"IBM", 'N'}};
  std::set<std::string> pink{"PINKY"};
  std::set<std::string> nasdaq{"MSFT", "PINKY"};
};

class DestinationTableTest : public ::testing::Test {
protected:
  DestinationTableTest() {
    table.SetBranch("AB");
    table.SetHost(&host);
  }
  // Results are ignored, so a refused line passes silently here; tests that care about acceptance
  // call UpdateOutQueues themselves.
  void Lines(std::initializer_list<const char *> lines) {
    for (const char *line : lines)
      table.UpdateOutQueues(line);
  }
  // Declared before the table that holds a pointer to it, so it is destroyed after the table.
  FakeDestinationHost host;
  DestinationTable table;
};

TEST_F(DestinationTableTest, SourcesApplyInTheirOverwriteOrder) {
  Lines({"OUTQ_LCL_MSG AB DEFAULT dq1", "OUTQ_LCL_MSG AB OPTION oq1", "OUTQ_LCL_MSG AB OTC otcq",
         "OUTQ_LCL_MSG AB BBPINK pinkq", "OUTQ_LCL_MSG AB FOREIGN forq", "OUTQ_LCL_MSG AB BASKETOTC botc",
         "OUTQ_LCL_MSG AB SLAVELISTED slist", "OUTQ_LCL_MSG AB PAIROTC potc", "OUTQ_LCL_MSG AB ARCA arcaq S",
         "OUTQ_LCL_MSG AB NITE niteq O", "OUTQ_LCL_MSG AB DEFAULT-TO toq"});
  struct Case {
    const char *route;
    const char *symbol;
    DestinationFlags flags;
    const char *queue;
  };
  // Each row ends at the last source that applies. MSFT with the basket flag goes from DQ1 to OTCQ
  // to BOTC; the IBM spread gets the built-in "ISP" because no SPREAD line was given; OWN ends at
  // ARCAQ through the route the fake host gives it.
  const Case cases[] = {
      {"DEFAULT", "IBM", {}, "DQ1"},
      {"DEFAULT", "IBM", {.option = true}, "OQ1"},
      {"DEFAULT", "MSFT", {}, "OTCQ"},
      {"DEFAULT", "PINKY", {}, "PINKQ"},
      {"DEFAULT", "RY-TO", {}, "FORQ"},
      {"DEFAULT", "RY-TO", {.child = true}, "SLIST"}, // suffix route, then the child queue
      {"DEFAULT", "MSFT", {.basket = true}, "BOTC"},
      {"DEFAULT", "IBM", {.child = true}, "SLIST"},
      {"DEFAULT", "MSFT", {.pair = true}, "POTC"},
      {"DEFAULT", "IBM", {.spread = true}, "ISP"},
      {"DEFAULT", "OWN", {}, "ARCAQ"},
      {"ARCA", "IBM", {}, "ARCAQ"},
      {"ARCA", "IBM", {.option = true}, ""},
      {"NITE", "IBM", {.option = true}, "NITEQ"},
      {"UNKNOWN", "IBM", {}, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(table.ResolveDestination(c.route, c.symbol, c.flags), c.queue) << c.route << " " << c.symbol;
}

TEST_F(DestinationTableTest, ForeignSuffixRouteWithoutForeignQueue) {
  // The same symbol gives FORQ in the test above; leaving out the FOREIGN line is what lets the
  // suffix queue through.
  Lines({"OUTQ_LCL_MSG AB DEFAULT dq1", "OUTQ_LCL_MSG AB DEFAULT-TO toq"});
  EXPECT_EQ(table.ResolveDestination("DEFAULT", "RY-TO", {}), "TOQ");
}

TEST_F(DestinationTableTest, RefusesOtherBranchesShortLinesAndOverlongWords) {
  EXPECT_FALSE(table.UpdateOutQueues("OUTQ_LCL_MSG ZZ DEFAULT dq1"));
  EXPECT_FALSE(table.UpdateOutQueues("OUTQ_LCL_MSG AB DEFAULT"));
  // The queue word of 500 characters is over the limit of 63, so the whole line is refused, not
  // cut short.
  EXPECT_FALSE(table.UpdateOutQueues("OUTQ_LCL_MSG AB DEFAULT " + std::string(500, 'Q')));
  // Still empty, which shows that none of the three refused lines left a default behind.
  EXPECT_EQ(table.StockDefault(), "");
  EXPECT_TRUE(table.UpdateOutQueues("OUTQ_LCL_MSG AB SPREAD sq"));
  EXPECT_EQ(table.ResolveDestination("DEFAULT", "IBM", {.spread = true}), "SQ");
  EXPECT_TRUE(table.UpdateOutQueues("OUTQ_LCL_MSG AB FXTRADE FXTRADE"));
  EXPECT_TRUE(table.IsFxTradingAllowed());
}

// A route that stock orders can now take is named to the caller, and one
// that option orders can (the open windows' route boxes list them).
TEST_F(DestinationTableTest, NamesTheStockRouteALineFiles) {
  // The first row has no flags and is therefore offered for both kinds, with its underscore turned
  // into a space. The OPTION row is offered under the name "DEFAULT", because that is the route it
  // is filed as.
  const struct {
    const char *line;
    const char *named;
    const char *option;
  } cases[] = {
      {"OUTQ_LCL_MSG AB Big_Board bbq", "Big Board", "Big Board"},
      {"OUTQ_LCL_MSG AB ARCA arcaq S Sfx=PA", "ARCA", ""},
      {"OUTQ_LCL_MSG AB CBOE cboeq O", "", "CBOE"}, // options only
      {"OUTQ_LCL_MSG AB OPTION optq O", "", "DEFAULT"},
      {"OUTQ_LCL_MSG AB XXDARK xxq", "", ""},      // held back from the boxes
      {"OUTQ_LCL_MSG AB DEFAULT-TO toq", "", ""},  // a suffix's queue
      {"OUTQ_LCL_MSG AB FXTRADE FXTRADE", "", ""}, // the currency switch
      {"OUTQ_LCL_MSG ZZ NYSE nyq", "", ""},        // another branch
  };
  for (const auto &c : cases) {
    OfferedRoutes offered;
    table.UpdateOutQueues(c.line, &offered);
    EXPECT_EQ(offered.stock, c.named) << c.line;
    EXPECT_EQ(offered.option, c.option) << c.line;
  }
}

// BEST's aliases: an "XX" key answers from the "XX" routes only (a stock
// "XX" route, not an option one), any other key from the stock routes.
TEST_F(DestinationTableTest, StockRouteAliasesComeFromTheirOwnMaps) {
  for (const char *line : {"OUTQ_LCL_MSG AB XXNYSE nyq S", "OUTQ_LCL_MSG AB XXCBOE cbq O", "OUTQ_LCL_MSG AB ARCA arq S",
                           "OUTQ_LCL_MSG AB LIQADD addq"})
    ASSERT_TRUE(table.UpdateOutQueues(line)) << line;
  // "XXARCA" stays empty although ARCA is filed, since the prefix is not stripped to try the plain
  // name. LIQADD is a class word, so its queue shows up only in ClassQueue below.
  const struct {
    const char *key;
    const char *queue;
  } cases[] = {{"XXNYSE", "NYQ"}, {"XXCBOE", ""}, {"XXARCA", ""}, {"ARCA", "ARQ"}, {"NYSE", ""}, {"LIQADD", ""}};
  for (const auto &c : cases)
    EXPECT_EQ(table.StockRouteAlias(c.key), c.queue) << c.key;
  EXPECT_EQ(table.ClassQueue("LIQADD"), "ADDQ");
}

TEST_F(DestinationTableTest, PrimaryExchangeFromRouteListingOrTheUsersAnswer) {
  int asked = 0;
  auto ask = [&](const std::string &, std::string &answer) {
    ++asked;
    // Lower case on purpose: the expected 'Q' shows that the answer is converted before it is
    // returned and stored.
    answer = "q";
    return true;
  };
  // The route's prefix decides before the symbol is looked at, so MSFT needs no listing letter
  // here. IBM's 'N' below comes from the fake host's preset, which leaves the question unasked.
  EXPECT_EQ(table.GetPrimaryExchange("NYSE-X", "MSFT", ask), 'N');
  EXPECT_EQ(table.GetPrimaryExchange("AMEXB", "MSFT", ask), 'A');
  EXPECT_EQ(table.GetPrimaryExchange("ARCA", "IBM", ask), 'N');
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(table.GetPrimaryExchange("ARCA", "NEW", ask), 'Q');
  EXPECT_EQ(table.GetPrimaryExchange("ARCA", "NEW", ask), 'Q'); // stored, not asked again
  EXPECT_EQ(asked, 1);
  // With an empty function there is nobody to ask, and an unlisted symbol gives 0.
  EXPECT_EQ(table.GetPrimaryExchange("ARCA", "OTHER", {}), 0);
}

// The unacknowledged-order warning names the route the trader knows, with
// the queue the order went to; an order's route key (its queue) finds the
// route the same way.
TEST_F(DestinationTableTest, RoutesAreDescribedByTheirRouteName) {
  // DQ1 is first filed for DEFAULT and then taken over by ARCA, hence "ARCA (DQ1)". NSDQ has the
  // same route and queue name, so it is shown without brackets.
  Lines({"OUTQ_LCL_MSG AB DEFAULT dq1", "OUTQ_LCL_MSG AB ARCA dq1 S", "OUTQ_LCL_MSG AB NSDQ nsdq S"});
  struct Case {
    const char *route;
    const char *description;
    const char *routeOfQueue;
  } cases[] = {{"DQ1", "ARCA (DQ1)", "ARCA"}, {"NSDQ", "NSDQ", "NSDQ"}, {"UNKNOWN", "UNKNOWN", ""}, {"", "", ""}};
  for (const Case &c : cases) {
    EXPECT_EQ(table.DescribeRoute(c.route), c.description) << c.route;
    EXPECT_EQ(table.RouteForQueue(c.route), c.routeOfQueue) << c.route;
  }
}

// A route carries a market suffix once a line names the suffix for it; the
// first queue named for a suffix stays its out-queue.
TEST_F(DestinationTableTest, SuffixRoutesComeFromTheOutQueueLines) {
  // Before any line is read ARCA carries no suffix, while DESKMASTER and DESKBOOK are accepted
  // without being named for one.
  EXPECT_FALSE(table.RouteHandlesSuffix("PA", "ARCA"));
  EXPECT_TRUE(table.RouteHandlesSuffix("PA", "DESKMASTER"));
  EXPECT_TRUE(table.RouteHandlesSuffix("PA", "DESKBOOK"));
  // ARCA names L before LSE does, so VOD-L keeps ARCAQ even though both routes may carry L. The ZZ
  // line is refused, and NITE therefore never gets PA.
  Lines({"OUTQ_LCL_MSG AB ARCA arcaq S Sfx=PA-L;MI", "OUTQ_LCL_MSG AB LSE lseq S Sfx=L",
         "OUTQ_LCL_MSG ZZ NITE niteq S Sfx=PA"});
  const struct {
    const char *suffix, *route;
    bool handles;
  } cases[] = {{"PA", "ARCA", true}, {"MI", "ARCA", true},  {"L", "LSE", true},
               {"PA", "LSE", false}, {"PA", "NITE", false}, {"pa", "ARCA", false}};
  for (const auto &c : cases)
    EXPECT_EQ(table.RouteHandlesSuffix(c.suffix, c.route), c.handles) << c.suffix << " " << c.route;

  // The suffix is what follows the last dash, so X-Y-MI is looked up as MI. A symbol without a
  // dash, or with nothing after it, has no suffix, and ST has no queue yet.
  const std::pair<const char *, const char *> queues[] = {
      {"VOD-L", "ARCAQ"}, {"X-Y-MI", "ARCAQ"}, {"AIR-PA", "ARCAQ"}, {"IBM", ""}, {"IBM-", ""}, {"", ""}, {"A-ST", ""}};
  for (const auto &[symbol, queue] : queues)
    EXPECT_EQ(table.GetSuffixOutQueue(symbol), queue) << symbol;

  // A queue set directly is stored as given; only queues read from lines are put in upper case, so
  // "stq2" comes back unchanged.
  EXPECT_EQ(table.SetSuffixOutQueue("ST", "stq"), "");
  EXPECT_EQ(table.SetSuffixOutQueue("ST", "stq2"), "stq");
  EXPECT_EQ(table.GetSuffixOutQueue("A-ST"), "stq2");
}

} // namespace
} // namespace qel

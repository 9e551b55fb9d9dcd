/*
 * Checks the classification against a real session, start-up tables, destination table and ignore
 * list, with only the securities replaced by a fake. The fixture lends all of them before each
 * test; a test then fills the tables or takes a source away and asks again. Most tests run a table
 * of cases and print the failing input.
 */
#include "app/document/OrderClassification.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/IgnoreList.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {
namespace {

// Securities as the symbol tests see them; a symbol not entered has none.
class FakeListings : public ListingSource {
public:
  // Each question is recorded, also when no listing is found, so a test can check which symbols
  // reached the source at all.
  std::optional<SymbolListing> FindOrAddListing(const std::string &symbol) override {
    asked.push_back(symbol);
    const auto found = listings.find(symbol);
    return found == listings.end() ? std::nullopt : std::optional<SymbolListing>(found->second);
  }
  std::map<std::string, SymbolListing> listings;
  std::vector<std::string> asked;
};

class OrderClassificationTest : public ::testing::Test {
protected:
  OrderClassificationTest() {
    // Session and destination table get the same branch, the one named in the out-queue lines of
    // the route test.
    session.SetBranch("NY1");
    destinations.SetBranch("NY1");
    classification.SetListings(&listings);
    classification.SetDestinations(&destinations);
    classification.SetIgnoreList(&ignores);
  }
  UserSession session;
  StartupTables tables;
  DestinationTable destinations;
  IgnoreList ignores;
  FakeListings listings;
  // Declared last because it is built from the session and the tables and keeps references to
  // them; it is also destroyed first.
  OrderClassification classification{session, tables};
};

// The newest branch is the station's; every branch worked since logon stays
// its own, compared exactly.
TEST_F(OrderClassificationTest, BranchListAfterABranchChange) {
  EXPECT_EQ(classification.GetBranch(), "NY1"); // before logon: the setting
  classification.ResetBranches("NY1");
  classification.AppendBranch("LN2");
  EXPECT_EQ(classification.GetBranch(), "LN2");
  // The lower-case "ny1" and the empty name are not in the list, and the comparison does not fold
  // case.
  const std::pair<const char *, bool> cases[] = {
      {"NY1", true}, {"LN2", true}, {"ny1", false}, {"", false}, {"ZZ", false}};
  for (const auto &[branch, mine] : cases)
    EXPECT_EQ(classification.IsMyBranch(branch), mine) << branch;
  // A new logon starts the list again, so the branch appended before is no longer owned.
  classification.ResetBranches("TK3");
  EXPECT_FALSE(classification.IsMyBranch("LN2"));
}

TEST_F(OrderClassificationTest, SymbolKindsFromTheListingThenTheRoot) {
  // The entries cover each way to an answer: GOOGL has a long root but the letter 'N', XYZ a short
  // root but 'Q', and ABCDE the letter 'F', which decides nothing and leaves the five-letter root
  // to make it NASDAQ.
  listings.listings = {{"IBM", {'N', false}},   {"GOOGL", {'N', false}}, {"SIRI", {'A', false}},
                       {"XYZ", {'Q', false}},   {"ABC B", {'Q', false}}, {"XYZ B", {' ', false}},
                       {"ABCDE", {'F', false}}, {"PNKY", {' ', true}}};
  // The empty symbol counts as listed and those with a hyphen as none of the three kinds. PNKY is
  // NASDAQ by its four-letter root and OTC by its listing at once.
  const struct {
    const char *symbol;
    bool nasdaq, listed, otc;
  } cases[] = {
      {"", false, true, false},      {"ABCD", true, false, false}, // no security: the root decides
      {"AB", false, true, false},    {"IBM", false, true, false},     {"GOOGL", false, true, false},
      {"SIRI", false, true, false},  {"XYZ", true, false, false},     {"ABC B", true, false, false},
      {"XYZ B", false, true, false}, {"ABCDE", true, false, false},   {"PNKY", true, false, true},
      {"RY-T", false, false, false}, {"AMXL-M", false, false, false}, {"-T", false, false, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(classification.IsNasdaqSymbol(c.symbol), c.nasdaq) << c.symbol;
    EXPECT_EQ(classification.IsExchangeListedSymbol(c.symbol), c.listed) << c.symbol;
    EXPECT_EQ(classification.IsOtcSymbol(c.symbol), c.otc) << c.symbol;
  }
  // Asking subscribes what was asked about; suffixed and empty symbols are
  // answered from their text alone.
  for (const std::string &asked : listings.asked)
    EXPECT_TRUE(!asked.empty() && asked.find('-') == std::string::npos) << asked;
  // Shows that a symbol without a security did reach the source, so the loop above had something
  // to check.
  EXPECT_NE(std::find(listings.asked.begin(), listings.asked.end(), "ABCD"), listings.asked.end());

  // Without securities only the text is read, and nothing is OTC.
  classification.SetListings(nullptr);
  // The four-letter root still gives NASDAQ, while PNKY, OTC a moment ago, no longer is.
  EXPECT_TRUE(classification.IsNasdaqSymbol("ABCD"));
  EXPECT_FALSE(classification.IsOtcSymbol("PNKY"));
}

TEST_F(OrderClassificationTest, ForeignExchangesByExactName) {
  // The tables are filled after the classification was built, which works because it reads them
  // through its reference.
  tables.BuildForeignExchangeSuffixes();
  const struct {
    const char *exchange, *suffix;
    bool foreign;
  } cases[] = {{"PARIS", "PA", true}, {"SETS", "L", true}, {"ZURICH", "Z", true},
               {"paris", "", false},  {"NYSE", "", false}, {"", "", false}};
  for (const auto &c : cases) {
    EXPECT_EQ(classification.IsForeignExchange(c.exchange), c.foreign) << c.exchange;
    EXPECT_EQ(classification.GetForeignExchangeSuffix(c.exchange), c.suffix) << c.exchange;
  }
}

// The send path and the document share the destination table's answer.
TEST_F(OrderClassificationTest, RouteHandlesSuffixOnceAnOutQueueLineNamesIt) {
  // Before any out-queue line ARCA does not carry the suffix, while NYMASTER and DESKBOOK need no
  // line to do so.
  EXPECT_FALSE(classification.RouteHandlesSuffix("PA", "ARCA"));
  EXPECT_TRUE(classification.RouteHandlesSuffix("PA", "NYMASTER"));
  EXPECT_TRUE(classification.RouteHandlesSuffix("PA", "DESKBOOK"));
  // Two lines name the same suffix: both routes then carry it, but the queue stays that of the
  // first line, "arcaq", given back in capitals.
  destinations.UpdateOutQueues("OUTQ_LCL_MSG NY1 ARCA arcaq S Sfx=PA");
  destinations.UpdateOutQueues("OUTQ_LCL_MSG NY1 EDGX edgxq S Sfx=PA");
  EXPECT_TRUE(classification.RouteHandlesSuffix("PA", "ARCA"));
  EXPECT_TRUE(classification.RouteHandlesSuffix("PA", "EDGX"));
  EXPECT_FALSE(classification.RouteHandlesSuffix("MI", "ARCA"));
  EXPECT_EQ(classification.GetSuffixOutQueue("AIR-PA"), "ARCAQ");
  // The return value is the queue that was in place, not the new one.
  EXPECT_EQ(classification.SetSuffixOutQueue("PA", "parisq"), "ARCAQ");
  // A route can also be added directly, without an out-queue line.
  classification.AddSuffixRoute("MI", "ARCA");
  EXPECT_TRUE(classification.RouteHandlesSuffix("MI", "ARCA"));

  // With the table gone, ARCA loses the suffix it had just gained, and AWY is accepted by its name
  // alone.
  classification.SetDestinations(nullptr);
  EXPECT_FALSE(classification.RouteHandlesSuffix("PA", "ARCA"));
  EXPECT_TRUE(classification.RouteHandlesSuffix("PA", "AWY"));
  EXPECT_EQ(classification.GetSuffixOutQueue("AIR-PA"), "");
}

// Execution-only branches keep their executions and nothing else, before the
// ignore list is read; the shown-branch patterns come last.
TEST_F(OrderClassificationTest, WhichOrderMessagesAreSkipped) {
  // "EX?" takes exactly one character after EX. EX12 is therefore no execution-only branch, and as
  // it does not match "A*" either, even its execution is skipped.
  tables.shownBranches = {"A*"};
  tables.executionsOnly = {"EX?"};
  // An empty field does not restrict the entry: BAD is ignored for whatever symbol the cases use,
  // ACC2 only together with IBM.
  ignores.Add("", "BAD", "");
  ignores.Add("", "ACC2", "IBM");
  // The "a12" row is kept, so patterns match without regard to case, unlike the exact comparison
  // in IsMyBranch.
  const struct {
    const char *branch, *account, *symbol;
    bool execution, skipped;
  } cases[] = {
      {"B12", "X", "IBM", false, true},      {"A12", "X", "IBM", false, false},  {"a12", "X", "IBM", false, false},
      {"EX1", "X", "IBM", false, true},      {"EX1", "X", "IBM", true, false},   {"EX1", "BAD", "IBM", true, false},
      {"EX12", "X", "IBM", true, true},      {"A12", "BAD", "MSFT", true, true}, {"A12", "ACC2", "IBM", false, true},
      {"A12", "ACC2", "MSFT", false, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(classification.ShouldSkipOrderMessage(c.branch, c.account, c.symbol, c.execution), c.skipped)
        << c.branch << "/" << c.account << "/" << c.symbol << "/" << c.execution;

  const std::pair<const char *, bool> executionOnly[] = {{"EX1", true}, {"ex1", true}, {"EX12", false}, {"", false}};
  for (const auto &[branch, only] : executionOnly)
    EXPECT_EQ(classification.IsExecutionOnlyBranch(branch), only) << branch;

  // B12 was skipped in the first case only for want of a matching shown pattern; with the set
  // empty the same message is kept.
  tables.shownBranches.clear();
  EXPECT_FALSE(classification.ShouldSkipOrderMessage("B12", "X", "IBM", false));
  EXPECT_TRUE(classification.IsMessageToIgnore("B12", "BAD", ""));
}

TEST_F(OrderClassificationTest, HeldItemsKeepOnlyRecords) {
  classification.HoldUnmatchedItem(nullptr);
  auto admin = std::make_unique<dov::ZovevAdmin>();
  // The address is taken before the move, so the last check proves that the very same record is
  // held.
  dov::ZovevAdmin *held = admin.get();
  classification.HoldUnmatchedItem(std::move(admin));
  ASSERT_EQ(classification.HeldItems().size(), 1u);
  EXPECT_EQ(classification.HeldItems()[0].get(), held);
}

} // namespace
} // namespace qel

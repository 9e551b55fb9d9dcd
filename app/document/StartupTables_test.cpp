/*
 * Runs the start-up builders against values written with dov::WriteIniString and compares the
 * resulting tables, the calls made to the host and, where a builder writes back, the stored text.
 * Tests share a fixture that gives each of them fresh tables and a recording host. Within a test
 * the settings must be written before the builder that reads them is called. Several inputs mix
 * good and bad records, so that skipping one is seen not to disturb its neighbours.
 */
#include "app/document/StartupTables.h"

#include <gtest/gtest.h>

#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

// Stands in for the document and keeps the arguments in order of call, so tests can check sequence
// and count as well as content.
class RecordingHost : public StartupTableHost {
public:
  void FindOrAddSecurity(const std::string &symbol) override { securities.push_back(symbol); }
  void UpdateOutQueues(const std::string &line) override { outQueueLines.push_back(line); }
  void ShowBox(const std::string &text, const std::string &title) override { boxes.emplace_back(text, title); }
  std::vector<std::string> securities;
  std::vector<std::string> outQueueLines;
  std::vector<std::pair<std::string, std::string>> boxes;
};

class StartupTablesTest : public ::testing::Test {
protected:
  // Declared first, so the directory exists before the host and the tables are built and goes away
  // after them.
  testkit::TempDir m_dir{true};
  RecordingHost m_host;
  StartupTables m_tables;
};

TEST_F(StartupTablesTest, ListsAndMapsFromPipedValues) {
  dov::WriteIniString("Input", "Stocks", "IBM|MSFT|");
  dov::WriteIniString("Input", "Customers", "ACC1|!ACC2|ACC3");
  // The second IBM record must lose to the first, and MSFT without a comma must still get an
  // entry, with an empty value.
  dov::WriteIniString("Input", "DefaultRouteOverrides", "IBM,NYSE|IBM,ARCA|MSFT");
  dov::WriteIniString("OptionPointNClick", "LinkageEntries", "K1,V1,V2");
  m_tables.LoadRecentSymbols(m_host, 10);
  m_tables.LoadCustomerChoices();
  m_tables.LoadOverrideMaps();
  m_tables.LoadLinkageEntries();
  EXPECT_EQ(m_tables.recentSymbols, (std::deque<std::string>{"IBM", "MSFT"}));
  // The securities are asked for from the oldest to the newest, the reverse of the list as stored.
  EXPECT_EQ(m_host.securities, (std::vector<std::string>{"MSFT", "IBM"}));
  EXPECT_EQ(m_tables.customerChoices, (std::vector<std::string>{"ACC1", "ACC3"}));
  EXPECT_EQ(m_tables.routeOverrides.at("IBM"), "NYSE");
  EXPECT_EQ(m_tables.routeOverrides.at("MSFT"), "");
  EXPECT_EQ(m_tables.linkageEntries.at("K1"), "V1,V2");

  // The limit of 2 pushes out MSFT, the oldest of the three.
  m_tables.AddToSymbolHistory("A", false, 2);
  EXPECT_EQ(m_tables.recentSymbols, (std::deque<std::string>{"A", "IBM"}));
  // IBM is already listed, so only the forced flag moves it to the front; nothing is dropped, as
  // the list still has two entries.
  m_tables.AddToSymbolHistory("IBM", true, 2);
  EXPECT_EQ(m_tables.recentSymbols, (std::deque<std::string>{"IBM", "A"}));
}

TEST_F(StartupTablesTest, BoothEntriesWarnOnceAndLaterEntriesUpdate) {
  // BOOTHA comes twice with different ids, BOOTHB has an empty exchange, and BOOTHC has none at
  // all and blanks to be trimmed.
  dov::WriteIniString("Route", "BoothEntries", "BOOTHA,B1,N|BOOTHB,B2,|BOOTHA,B9,A|BOOTHC , B3");
  m_tables.LoadBoothEntries(m_host);
  EXPECT_EQ(m_tables.boothMap.at("BOOTHA"), (StringTriple{"B9", "BOOTHA", "A"}));
  EXPECT_EQ(m_tables.boothMap.at("BOOTHC"), (StringTriple{"B3", "BOOTHC", ""}));
  // Both ids of BOOTHA stay known, although boothMap holds only the later record.
  EXPECT_EQ(m_tables.boothIdMap.at("B1"), "BOOTHA");
  EXPECT_EQ(m_tables.boothIdMap.at("B9"), "BOOTHA");
  // Two booths lack an exchange, yet one box is shown.
  ASSERT_EQ(m_host.boxes.size(), 1u);
  EXPECT_EQ(m_host.boxes[0].second, "Booth Definition");
}

TEST_F(StartupTablesTest, CustomerExtraEntriesAndMru) {
  // Nothing has been written for this key yet, so the row's default is read, entered and written
  // back.
  m_tables.LoadCustomerExtraEntries();
  EXPECT_EQ(dov::GetIniString("Input", "CustomerExtraEntries", ""), "M,MaxShow,N|");
  EXPECT_EQ(m_tables.customerExtraEntries.at("MaxShow"), (StringPair{"M", "N"}));

  StartupTables other;
  // "X,,Y" has an empty name and is dropped, which leaves the one entry for MaxShow. The fresh
  // object keeps the earlier load from hiding that.
  dov::WriteIniString("Input", "CustomerExtraEntries", "X,,Y|M,MaxShow,N");
  other.LoadCustomerExtraEntries();
  EXPECT_EQ(other.customerExtraEntries.size(), 1u);

  // Words are sorted within an entry, but the entries keep their order, so "X Y Z" stays ahead of
  // "A B"; the empty piece between the bars goes.
  dov::WriteIniString("CustomerPL", "MRU", "Z Y X||B A");
  m_tables.LoadCustomerPlMru();
  EXPECT_EQ(dov::GetIniString("CustomerPL", "MRU", ""), "X Y Z|A B");
  EXPECT_EQ(m_tables.customerPlMru, (std::vector<std::string>{"X Y Z", "A B"}));
}

TEST_F(StartupTablesTest, FiltersSkipListsAndCheckedLists) {
  dov::WriteIniString("Router", "OnlyShowTheseBranches", "NY1,  LN2 ,,");
  dov::WriteIniString("Router", "SkipMessage", "Q-1| Q-2 ||");
  // The piece of two blanks is not empty when split; it falls out after the trim. "AB*" and "X Y"
  // pass the symbol check used for this list.
  dov::WriteIniString("Input", "ProhibitedSymbols", "IBM|AB*|  |X Y");
  dov::WriteIniString("Input", "PropAccounts", "ACC_1|ACC.2");
  dov::WriteIniString("Input", "ActPrincipalAccount", "ACC_1");
  dov::WriteIniString("Display", "NoticeTypes", "A||B");
  m_tables.LoadBranchFilters();
  m_tables.LoadSkipLists();
  m_tables.LoadProhibitedSymbols();
  m_tables.LoadPropAccounts();
  m_tables.LoadNoticeTypes();
  EXPECT_EQ(m_tables.shownBranches, (std::set<std::string>{"NY1", "LN2"}));
  EXPECT_EQ(m_tables.skipMessages, (std::set<std::string>{"Q-1", "Q-2"}));
  EXPECT_EQ(m_tables.prohibitedSymbols, (std::vector<std::string>{"IBM", "AB*", "X Y"}));
  // ACC.2 fails the customer check, and ACC_1 appears once although the principal account names it
  // again.
  EXPECT_EQ(m_tables.propAccounts, (std::vector<std::string>{"ACC_1"}));
  EXPECT_EQ(m_tables.noticeTypes, (std::set<std::string>{"A", "B"}));
}

TEST_F(StartupTablesTest, OutQueueOverridesOnlyForTheNamedTrader) {
  dov::WriteIniString("Output", "OutQueues", "Q1||Q2");
  // KTW2 begins with KTW but is not equal to it, so no line may go out.
  m_tables.LoadOutQueueOverrides(m_host, "KTW2", "KTW", "NY1");
  EXPECT_TRUE(m_host.outQueueLines.empty());
  m_tables.LoadOutQueueOverrides(m_host, "KTW", "KTW", "NY1");
  EXPECT_EQ(m_host.outQueueLines, (std::vector<std::string>{"OUTQ_LCL_MSG NY1 Q1 Q1\n", "OUTQ_LCL_MSG NY1 Q2 Q2\n"}));
}

TEST_F(StartupTablesTest, BuiltInTables) {
  m_tables.BuildForeignExchangeSuffixes();
  m_tables.BuildCurrencySets();
  // All 15 rows arrive, which also shows that no suffix is repeated.
  EXPECT_EQ(m_tables.foreignSuffixToExchange.size(), 15u);
  EXPECT_EQ(m_tables.foreignExchangeToSuffix.at("ZURICH"), "Z");
  // The dollar-second currencies are the foundation's one set.
  EXPECT_EQ(BuildUsdBaseCurrencySet(), (std::set<std::string>{"AUD", "EUR", "GBP", "GBX", "NZD"}));
  EXPECT_TRUE(m_tables.currencySymbols.count("JPY CURRENCY"));
  // The dollar is on one side of many pairs, but the other currency is the one entered.
  EXPECT_FALSE(m_tables.currencySymbols.count("USD"));
  EXPECT_EQ(m_tables.currencyPairs.size(), 41u);
}

TEST_F(StartupTablesTest, StockRatesSkipPiecesWithoutColonOrNumber) {
  FakeOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, "", 0};
  m_tables.LoadStockRates("IBM:1.5|BAD|MSFT:2|AAPL:x", store);
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("IBM"), 1.5);
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("MSFT"), 2);
  // BAD and AAPL were not stored, and -1e12 is what the store returns for a symbol without a rate.
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("BAD"), -1e12);
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("AAPL"), -1e12);
  // The version counts the two rates accepted; the skipped pieces do not raise it.
  EXPECT_EQ(store.GetRatesVersion(), 2u);
}

TEST_F(StartupTablesTest, HotKeysReadOnlyTheirNamesWithAValidChecksum) {
  NewOrderRequest request;
  request.SetSymbol("IBM");
  request.SetQuantity(100);
  const NewOrderRequest::Image image = request.ToImage();
  const std::string stored = EncodeProfileStruct(image.data(), image.size());
  dov::WriteIniString("HotKey", "CTRLA", stored);
  dov::WriteIniString("HotKey", "F11", stored);
  // The record itself is good, but F13 is not in the reading order, so it must not be loaded.
  dov::WriteIniString("HotKey", "F13", stored);
  std::string corrupted = stored;
  // The choice between '0' and '1' makes sure that the character really changes, whatever it was.
  corrupted[10] = corrupted[10] == '0' ? '1' : '0';
  dov::WriteIniString("HotKey", "ALT1", corrupted);
  // Without its first two characters the record no longer decodes, so ALT2 is left out like ALT1.
  dov::WriteIniString("HotKey", "ALT2", stored.substr(2));
  dov::WriteIniString("HotKeyType", "F11", "is_Option");
  dov::WriteIniString("HotKeyStrategy", "F11", "VWAP");
  EXPECT_TRUE(m_tables.LoadHotKeys());
  // Of the five records only CTRLA and F11 load, and the rejected ones do not make LoadHotKeys
  // return false.
  ASSERT_EQ(m_tables.hotKeys.size(), 2u);
  EXPECT_EQ(m_tables.hotKeys.at("CTRLA").request->GetSymbol(), "IBM");
  // CTRLA has no HotKeyType entry, which gives 0 and not an error.
  EXPECT_EQ(m_tables.hotKeys.at("CTRLA").securityType, 0);
  EXPECT_EQ(m_tables.hotKeys.at("F11").securityType, 2);
  EXPECT_EQ(m_tables.hotKeys.at("F11").strategy, "VWAP");
  EXPECT_EQ(HotKeyReadingOrder().size(), 111u);
}

} // namespace

} // namespace qel

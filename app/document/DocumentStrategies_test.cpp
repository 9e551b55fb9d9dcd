// Tests of what the document lends the strategy engine without its modules:
// the machine probe over /proc-style files, the clock skew the engine is
// told, the random source, and a port whose parts are missing.
#include "app/document/DocumentStrategies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/UserSession.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// A folder in the temp directory standing in for /proc, named after the running test so that
// different tests do not share files. Two live instances within one test do share a path:
// constructing the second empties the folder of the first, and destroying either removes it for
// both.
class ProcFolder {
public:
  ProcFolder()
      : m_path(std::filesystem::temp_directory_path() /
               ("strategy-probe-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    // Leftovers of an earlier run that never reached the destructor go first; a stale meminfo or
    // stat would otherwise be read as this test's data.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~ProcFolder() { std::filesystem::remove_all(m_path); }
  // Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
  // the statement and a probe reading next sees the full text.
  void Write(const std::string &name, const std::string &text) const { std::ofstream(m_path / name) << text; }
  // Ends in a slash, in the same form as the probe's default folder "/proc/".
  std::string Folder() const { return m_path.string() + "/"; }

private:
  std::filesystem::path m_path;
};

// The load comes from MemAvailable, not MemFree: 250 of 1000 available gives 75, where the 100
// free would have given 90. More available than the total gives 0, not a negative load.
TEST(ProcStrategyProbeTest, MemoryLoadIsTheShareNotAvailable) {
  struct Case {
    const char *meminfo;
    int load;
  } cases[] = {
      {"MemTotal:       1000 kB\nMemFree:         100 kB\nMemAvailable:    250 kB\n", 75},
      {"MemAvailable:    1000 kB\nMemTotal:       1000 kB\n", 0}, // order of lines does not matter
      {"MemTotal:       1000 kB\nMemAvailable:      0 kB\n", 100},
      // Unreadable facts read as no load: a probe never holds strategies back.
      {"MemTotal:       1000 kB\nMemFree:         100 kB\n", 0},
      {"MemTotal:          0 kB\nMemAvailable:      0 kB\n", 0},
      {"MemTotal:       1000 kB\nMemAvailable:   2000 kB\n", 0},
      {"MemTotal: lots\nMemAvailable: some\n", 0},
      {"", 0},
  };
  for (const Case &c : cases) {
    ProcFolder proc;
    proc.Write("meminfo", c.meminfo);
    // A new probe for each case: one kept across cases would answer from its stored reading until
    // the refresh time had passed.
    ProcStrategyProbe probe(proc.Folder());
    EXPECT_EQ(probe.GetMemoryLoadPercent(), c.load) << c.meminfo;
  }
  // A folder that does not exist counts as unreadable facts too, so the load is 0.
  ProcStrategyProbe missing("/nonexistent-proc-folder/");
  EXPECT_EQ(missing.GetMemoryLoadPercent(), 0);
}

TEST(ProcStrategyProbeTest, MachineProcessorPercentIsOverTheTimeSinceTheLastRead) {
  ProcFolder proc;
  // user nice system idle iowait irq softirq steal
  proc.Write("stat", "cpu  100 0 100 700 100 0 0 0\ncpu0 1 2 3 4\n");
  // A refresh time of zero makes every call read the file again; with the default second the later
  // calls would repeat the first answer.
  ProcStrategyProbe probe(proc.Folder(), std::chrono::milliseconds(0));
  // The first read: the average since start (200 busy of 1000).
  ASSERT_EQ(probe.GetMachineProcessorPercent(), 20.0);
  // 300 busy and 100 idle since.
  proc.Write("stat", "cpu  300 0 200 800 100 0 0 0\n");
  // The total went from 1000 to 1400 and busy from 200 to 500, so 300 of 400 is 75 percent.
  EXPECT_EQ(probe.GetMachineProcessorPercent(), 75.0);
  // No time passed: nothing to tell.
  EXPECT_EQ(probe.GetMachineProcessorPercent(), std::nullopt);
  // Counters that went back (a restarted counter source) start again from
  // the totals.
  proc.Write("stat", "cpu  10 0 10 80 0 0 0 0\n");
  // The total fell from 1400 to 100, so no difference can be taken; the answer is the average of
  // the new totals, 20 busy of 100.
  EXPECT_EQ(probe.GetMachineProcessorPercent(), 20.0);

  // An empty file, one without the cpu line, one with too few counters and one with text for
  // numbers all give no value, as opposed to a load of 0.
  for (const char *bad : {"", "intr 1 2 3\n", "cpu  1 2\n", "cpu  x y z w\n"}) {
    // This has the same path as the outer folder and wipes its stat file, which is harmless here
    // because the outer probe is not read again.
    ProcFolder other;
    other.Write("stat", bad);
    ProcStrategyProbe fresh(other.Folder());
    EXPECT_EQ(fresh.GetMachineProcessorPercent(), std::nullopt) << bad;
  }
}

TEST(ProcStrategyProbeTest, ReadingsAreKeptForTheRefreshTime) {
  ProcFolder proc;
  proc.Write("meminfo", "MemTotal: 1000 kB\nMemAvailable: 250 kB\n");
  proc.Write("stat", "cpu  100 0 100 700 100 0 0 0\n");
  // With an hour's refresh the second round of calls must come from the stored readings. Read
  // afresh, the rewritten files would give 10 and 75 instead of 75 and 20.
  ProcStrategyProbe probe(proc.Folder(), std::chrono::hours(1));
  ASSERT_EQ(probe.GetMemoryLoadPercent(), 75);
  ASSERT_EQ(probe.GetMachineProcessorPercent(), 20.0);
  proc.Write("meminfo", "MemTotal: 1000 kB\nMemAvailable: 900 kB\n");
  proc.Write("stat", "cpu  300 0 200 800 100 0 0 0\n");
  EXPECT_EQ(probe.GetMemoryLoadPercent(), 75);
  EXPECT_EQ(probe.GetMachineProcessorPercent(), 20.0);
}

TEST(ProcStrategyProbeTest, ProcessTimesAndFreeDiskOfTheRealMachine) {
  ProcStrategyProbe probe;
  // Starting from -1 shows that the call really filled both values, since a process time is never
  // negative.
  int64_t kernel = -1;
  int64_t user = -1;
  ASSERT_TRUE(probe.GetProcessTimes(kernel, user));
  EXPECT_GE(kernel, 0);
  EXPECT_GE(user, 0);
  const std::optional<uint64_t> free = probe.GetFreeDiskBytes(std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
  EXPECT_EQ(probe.GetFreeDiskBytes("/nonexistent-folder/for/logs"), std::nullopt);
}

// Only -1 stands for unknown, in both settings. Other negative values are real skews, as the last
// case shows, so a test for "below zero" would lose them.
TEST(DocumentStrategiesTest, ClockSkewIsTheMeasuredOneElseTheConfiguredOneElseUnknown) {
  struct Case {
    int64_t measured;
    int64_t configured;
    std::optional<int64_t> told;
  } cases[] = {
      {-1, -1, std::nullopt},
      {-1, 5000, 5000},
      {3000, 5000, 3000},
      // A measured skew of nothing is a measurement, not an unknown.
      {0, 5000, 0},
      {-20000000, -1, -20000000},
  };
  for (const Case &c : cases) {
    UserSession session;
    session.SetMeasuredSkew(c.measured);
    session.SetConfiguredSkew(c.configured);
    DocumentStrategies strategies(session);
    EXPECT_EQ(strategies.GetClockSkew(), c.told) << c.measured << " " << c.configured;
  }
}

TEST(DocumentStrategiesTest, WithoutTheDocumentsPartsNothingIsSentOrFound) {
  dov::ScopedBugOut log;
  UserSession session;
  session.SetBranch("ABC");
  session.SetTraderName("TRADER1");
  session.SetStationId("STA1");
  // Connect is never called, so the pointers to the document's parts keep their initial null and
  // every call below has to cope with that. Only the session is there to answer.
  DocumentStrategies strategies(session);
  EXPECT_EQ(strategies.GetBranch(), "ABC");
  EXPECT_EQ(strategies.GetTrader(), "TRADER1");
  EXPECT_EQ(strategies.GetStationId(), "STA1");
  EXPECT_EQ(strategies.SendStrategyMessage({.queue = "MASTER", .text = "<MasterRpt/>"}),
            dov::RouterClient::kNotConnected);
  dov::NoticeMessage routerNotice;
  EXPECT_EQ(strategies.SendRouterNotice(routerNotice), dov::RouterClient::kNotConnected);
  EXPECT_FALSE(strategies.HasRouterClient());
  EXPECT_EQ(strategies.GetRouterOutgoingCount(), 0u);
  EXPECT_EQ(strategies.FindOrAddSecurity("IBM"), nullptr);
  EXPECT_EQ(strategies.FindQuoteRecord("IBM"), nullptr);
  EXPECT_FALSE(strategies.IsStockQuoteConnected());
  EXPECT_EQ(strategies.MakeTimeAndSalesProcessor(), nullptr);
  EXPECT_EQ(strategies.FindMasterOrder("a15-ABC-1", "IBM", "B"), nullptr);
  EXPECT_FALSE(strategies.CheckShareLimit(100, "ACC1", "", "IBM")) << "no limits known: refused";
  EXPECT_FALSE(strategies.IsMyCustomer("ACC1"));
  EXPECT_EQ(strategies.GetStrategyKeyFloor(), 0);
  StrategyNotice notice;
  notice.text = "nowhere";
  notice.quantity = "12x"; // refused, not read in part
  // Nothing to compare for these last two calls: they pass by returning normally with no part to
  // hand the work to.
  strategies.SendNotice(notice);
  strategies.OnTemplateSetChanged();
}

TEST(DocumentStrategiesTest, RandomDrawsStayWithinFifteenBitsAndVary) {
  UserSession session;
  DocumentStrategies strategies(session);
  std::set<int> seen;
  for (int n = 0; n < 2000; ++n) {
    const int r = strategies.Random15();
    ASSERT_GE(r, 0);
    // 32767 is the largest 15-bit value, and both ends of the range are allowed.
    ASSERT_LE(r, 32767);
    seen.insert(r);
  }
  // Even draws would give about 1,940 different values in 2,000 out of 32,768, so the bound of
  // 1,000 leaves ample room for chance while still catching a source that is stuck or has a short
  // cycle.
  EXPECT_GT(seen.size(), 1000u);
}

// A strategy follows an order list or a basket by its key. The document
// answers with the list's or basket's money worked out afresh (no window
// shows them here, which is when their own figures stop moving), the list
// before a basket, and nothing for a key of neither.
class DocumentStrategiesTrackedTest : public testkit::DocumentFixture {
protected:
  // Missing parts leave the pointers null instead of failing here, because gtest's ASSERT macros
  // cannot be used in a constructor. Each test has to check them before use.
  DocumentStrategiesTrackedTest() {
    MakeDocument({.branch = "AB", .station = "ST1", .ports = false});
    m_doc->Modules().RunStep(FilesStep::kLizts, m_env.path());
    dov::WriteIniString("Basket", "FilesDirectory", m_env.path());
    auto *baskets = m_doc->Modules().Find<BasketEngineSource>();
    if (baskets && baskets->Engine()) {
      baskets->Engine()->LoadTemplates(m_env.path());
      baskets->Engine()->MakeCollection(m_env.path());
      m_baskets = baskets->Engine()->Collection();
    }
    m_lists = m_doc->Modules().Find<ListBooks>();
    m_doc->Modules().RunStep(StartupStep::kStrategyManager);
    auto *strategies = m_doc->Modules().Find<StrategyManagerSource>();
    // Lookups go through the role the manager holds, the way the engine reaches them, and not
    // straight to the document's class.
    m_parents = strategies && strategies->Manager() ? &strategies->Manager()->Roles().parents : nullptr;
  }

  // Needs m_lists and its collection to be non-null. The identifying fields are filled in before
  // Add; afterwards use the returned pointer, which callers check for null, and not the local one.
  Lizt *AddList(const std::string &id) {
    auto list = std::make_unique<Lizt>(m_lists->Lizts(), &m_lists->Lizts()->Station());
    list->m_Branch = "AB";
    list->m_StationID = "ST1";
    list->m_ListID = id;
    return m_lists->Lizts()->Add(list);
  }

  ListBooks *m_lists = nullptr;
  BasketCollection *m_baskets = nullptr;
  StrategyParentOrders *m_parents = nullptr;
};

TEST_F(DocumentStrategiesTrackedTest, AListOrBasketIsFoundByItsKeyWithItsMoneyAsItStandsNow) {
  ASSERT_TRUE(m_lists && m_lists->Lizts() && m_baskets && m_parents);
  FakeSecurity ibm("IBM");
  // Ask and last differ on purpose: at the last price the list's total would be 1,004 instead of
  // the expected 1,044.
  ibm.ask = 10.5;
  ibm.last = 10;
  Lizt *list = AddList("NB");
  ASSERT_NE(list, nullptr);
  LiztItem *item = list->AddItem("IBM", 100);
  item->m_security = &ibm;
  item->m_side = 'B';
  item->m_netOrderedQuan = 60;
  item->m_todayQuanSent = 60;
  item->m_todayQuanExec = 20;
  item->m_todayValueExec = 204;

  auto basketTemplate = std::make_shared<BasketTemplate>();
  basketTemplate->m_name = "DAY.BSK";
  basketTemplate->AddItem("MSFT", 100);
  Basket *basket = m_baskets->CreateFromTemplate(basketTemplate, "AB", "ST1", 1);
  ASSERT_NE(basket, nullptr);
  BasketItem *line = basket->FindItem("MSFT");
  ASSERT_NE(line, nullptr);
  FakeSecurity msft("MSFT");
  // One price for all three, so the basket's expected total of 3,200 does not depend on which of
  // them is used.
  msft.bid = msft.ask = msft.last = 20;
  line->SetSecurity(&msft);
  // 60 of 100 sent, 40 of them done for 2,000 dollars.
  line->SetFileFigures(100, 60, 0, 0, 40, 2000);

  struct Case {
    const char *name;
    std::string key;
    std::string symbol;
    std::optional<StrategyTrackedTotals> expected;
  } cases[] = {
      // The target cost: the list's 204 done, and both the 40 working and the
      // 40 not yet sent valued at the ask.
      {"a list holding the symbol", list->m_key, "IBM", StrategyTrackedTotals{204, 204 + 80 * 10.5, true}},
      {"a list not holding it", list->m_key, "MSFT", StrategyTrackedTotals{204, 204 + 80 * 10.5, false}},
      {"the key's text before its first dot", list->m_key + ".LST", "IBM",
       StrategyTrackedTotals{204, 204 + 80 * 10.5, true}},
      // The basket's 2,000 done, the 20 working and the 40 not sent at 20.
      {"a basket holding the symbol", basket->GetKey(), "MSFT", StrategyTrackedTotals{2000, 2000 + 60 * 20, true}},
      {"a basket not holding it", basket->GetKey(), "IBM", StrategyTrackedTotals{2000, 2000 + 60 * 20, false}},
      {"neither", "AB_ST1_ZZ", "IBM", std::nullopt},
      {"no key", "", "IBM", std::nullopt},
  };
  // The symbol decides only holdsSymbol: asking about a symbol that is not held still returns the
  // same money.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<StrategyTrackedTotals> found = m_parents->FindTrackedListOrBasket(c.key, c.symbol);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found)
      continue;
    EXPECT_DOUBLE_EQ(found->executedMoney, c.expected->executedMoney);
    EXPECT_DOUBLE_EQ(found->totalMoney, c.expected->totalMoney);
    EXPECT_EQ(found->holdsSymbol, c.expected->holdsSymbol);
  }

  // A fill with no window open reaches the next answer.
  item->m_todayQuanExec = 60;
  // All 60 sent are now done, so only the 40 unsent remain at the ask: 612 + 420 = 1,032. The 40
  // new fills cost 408, or 10.20 each, which is why the total drops by 12 from 1,044.
  item->m_todayValueExec = 612;
  const std::optional<StrategyTrackedTotals> filled = m_parents->FindTrackedListOrBasket(list->m_key, "IBM");
  ASSERT_TRUE(filled);
  EXPECT_DOUBLE_EQ(filled->executedMoney, 612);
  EXPECT_DOUBLE_EQ(filled->totalMoney, 612 + 40 * 10.5);
  // The fake securities live on this function's stack, while the list and basket lines outlast it
  // in the document. Both are detached so that no line is left pointing at a destroyed security.
  item->m_security = nullptr;
  line->SetSecurity(nullptr);
}

} // namespace
} // namespace qel

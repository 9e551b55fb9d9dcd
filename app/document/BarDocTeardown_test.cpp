/*
 * Runs the document's teardown by resetting m_doc, then checks what it left behind: the settings
 * file, the files in the working folder, the fake windows' records and the order in which parts
 * were closed. Settings and window titles are put in place before Make(), and results are read
 * after the reset, because the saving happens during destruction. GoingModule is handed in as an
 * area's module and reports the closings into m_gone, which the fixture owns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentModule.h"
#include "app/positions/options/OptionPositions.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Profile.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// An area's module that notes which of the parts it made go at the
// document's teardown steps, and whether the document was closing.
class GoingModule : public DocumentModule {
public:
  explicit GoingModule(std::vector<std::string> &gone) : m_gone(gone) {}
  const char *Name() const override { return "Going"; }
  void Connect(ModuleContext &) override {}
  void OnStartupStep(StartupStep step) override {
    const std::string_view name = StepName(step);
    // Step names with a dot are not counted as made, so a later close of such a name leaves no
    // entry.
    if (name.find('.') == std::string_view::npos)
      m_made.emplace(name);
  }
  void OnFilesStep(FilesStep step, const std::string &) override { m_made.emplace(StepName(step)); }
  void OnClose(ClosingPart part) override {
    // Erasing the name reports a part once, and only if a start-up or files step made it. The
    // suffix appears when m_doc is unset or the document is not yet closing, so a part closed too
    // early no longer matches its plain name.
    const std::string name = StepName(part);
    if (m_made.erase(name) != 0)
      m_gone.push_back(name + (m_doc && m_doc->Side().IsClosing() ? "" : " (not closing)"));
  }
  // Null while the document is being constructed; Make() fills it in afterwards.
  CBarDoc *m_doc = nullptr;

private:
  std::vector<std::string> &m_gone;
  std::set<std::string> m_made;
};

class BarDocTeardownTest : public testkit::DocumentFixture {
protected:
  BarDocTeardownTest() { PrepareInit(); }
  // The document must go here: m_gone is a member of this class and is destroyed before the base
  // fixture's members, so a document left to the base would report into a dead vector.
  ~BarDocTeardownTest() override { m_doc.reset(); }
  void Make() {
    auto going = std::make_unique<GoingModule>(m_gone);
    // The raw pointer is taken before ownership moves to the document; it stays valid until m_doc
    // is reset.
    GoingModule *module = going.get();
    std::vector<std::unique_ptr<DocumentModule>> areas;
    areas.push_back(std::move(going));
    MakeDocument({.trader = "JSMITH", .areas = std::move(areas)});
    module->m_doc = m_doc.get();
  }
  // Read whole: the settings store's own reader stops at 3071 characters.
  std::string Input(const std::string &key) {
    std::string value;
    plat::GetPrivateProfileString("Input", key.c_str(), "<none>", value, 8192, dov::GetIniPath());
    return value;
  }

  // Outlives the document: the components report to it as they go.
  std::vector<std::string> m_gone;
};

TEST_F(BarDocTeardownTest, InitialisedDocumentSavesListsAndFreesItsObjectsInOrderWhileClosing) {
  dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
  dov::WriteIniInt("QelChart", "UseIntegratedCharting", 0);
  Make();
  ASSERT_TRUE(m_doc->Init());
  // 400 accounts of 20 characters: the value stays below 4095 characters.
  std::vector<std::string> &choices = m_doc->Tables().customerChoices;
  choices.clear();
  for (int i = 0; i < 400; ++i) {
    char account[32];
    std::snprintf(account, sizeof account, "ACCOUNT%013d", i);
    choices.push_back(account);
  }
  m_doc->Tables().recentSymbols = {"IBM", "MSFT"};
  // Written only so that its absence afterwards shows that teardown erased it.
  dov::WriteIniString("Input", "Options", "SPX");
  m_doc.reset();

  const std::string customers = Input("Customers");
  // Each account takes 20 characters plus its '|', 21 in all. 194 of them make 4074; one more
  // would make 4095, which is no longer below the limit, so the other 206 are dropped whole.
  EXPECT_EQ(customers.size(), 194u * 21u);
  EXPECT_EQ(std::count(customers.begin(), customers.end(), '|'), 194);
  EXPECT_EQ(Input("Stocks"), "IBM|MSFT|");
  EXPECT_EQ(Input("Options"), "<none>");
  EXPECT_EQ(dov::GetIniString("SecurityStatusAlerts", "ShowOnStartup", ""), "0");
  EXPECT_EQ(dov::GetIniString("PLWindow", "Hide", ""), "1");

  // Windows' models go after the windows; the processors and the spray
  // manager last; all while the document says it is closing.
  const std::vector<std::string> want = {"Allocations",
                                         "StockAlerts",
                                         "Lizts",
                                         "OrderLists",
                                         "BasketTemplates",
                                         "Baskets",
                                         "StreamingQuoteTemplates",
                                         "StreamingQuotes",
                                         "ArbTemplates",
                                         "Arbs",
                                         "OptionPositions",
                                         "StrategyTemplates",
                                         "StrategyManager",
                                         "MasterSlaveManager",
                                         "RtdManager",
                                         "SprayManager"};
  std::vector<std::string> gone = m_gone;
  // Made but not named in the order (freed with the members).
  gone.erase(std::remove_if(gone.begin(), gone.end(), [](const std::string &n) { return n == "PMACacheDlg"; }),
             gone.end());
  // Compares the whole sequence, so a missing part, an extra one, a swapped pair or a "(not
  // closing)" suffix fails.
  EXPECT_EQ(gone, want);
}

TEST_F(BarDocTeardownTest, OptionPositionsTakeTheStockRatesAndWriteTheirFilesInTheWorkingFolder) {
  dov::WriteIniString("OptionPointNClick", "StockRates", "IBM:1.5|MSFT:x");
  Make();
  ASSERT_TRUE(m_doc->Init());
  COptionPositions *store = m_doc->Side().Rates();
  ASSERT_NE(store, nullptr);
  EXPECT_DOUBLE_EQ(store->GetShortSaleStockRate("IBM"), 1.5);
  // The text "x" is no number; the store answers -1e12 for it rather than 0, which could pass for
  // a real rate.
  EXPECT_DOUBLE_EQ(store->GetShortSaleStockRate("MSFT"), -1e12);
  store->EnsureLoaded();
  store->SetInterestRatePoint(30, 4.5);
  // The store goes with the document, so the pointer is dead from here on and only its files can
  // be checked.
  m_doc.reset();
  EXPECT_EQ(testkit::ReadAll(m_env.File(COptionPositions::kRatesFile)), "30 4.500000|USE_DEFAULT_INTEREST_RATES\r\n");
  EXPECT_EQ(testkit::ReadAll(m_env.File(COptionPositions::kVolatilityFile)), "");
}

TEST_F(BarDocTeardownTest, DocumentThatNeverLoggedOnKeepsTheSavedListsAndClosesTheSameWay) {
  dov::WriteIniString("Input", "Stocks", "IBM|GE|");
  dov::WriteIniString("Input", "Customers", "ACC1|ACC2|");
  dov::WriteIniString("Input", "Options", "SPX");
  Make();
  m_doc.reset();
  EXPECT_EQ(Input("Stocks"), "IBM|GE|");
  EXPECT_EQ(Input("Customers"), "ACC1|ACC2|");
  EXPECT_EQ(Input("Options"), "<none>");
  EXPECT_EQ(dov::GetIniString("QELBOOK", "Hide", ""), "1");
  for (const std::string &name : m_gone)
    EXPECT_EQ(name.find("not closing"), std::string::npos) << name;
}

TEST_F(BarDocTeardownTest, SingleWindowsKeepTheirPlacementAsTheyClose) {
  // Gives the second integrated watch the title "Quote Watch - Tech", with IQW2 as its section.
  dov::WriteIniString("IQW2", "DisplayName", "Tech");
  m_ports.windows.titles = {"Security Status Alerts", "Option Quote Watch", "Quote Watch - Tech",
                            "Quick Basket Order",     "Hot Keys",           "Book Orders"};
  // Both windows exist but are not visible, which separates two rules: an integrated watch is
  // saved and destroyed whenever it is found, while the quick basket is touched only when visible.
  m_ports.windows.hidden = {"Quote Watch - Tech", "Quick Basket Order"};
  Make();
  m_doc.reset();
  EXPECT_EQ(dov::GetIniString("SecurityStatusAlerts", "ShowOnStartup", ""), "1");
  // Listed in teardown order: TearDownWindows saves the integrated watches before the option
  // watch, and TearDown saves Book Orders and Hot Keys later. The alerts window is missing because
  // only its ShowOnStartup flag is kept.
  const std::vector<std::pair<std::string, std::string>> want = {{"Quote Watch - Tech", "IQW2"},
                                                                 {"Option Quote Watch", "OptionQuoteWatch"},
                                                                 {"Book Orders", "BookOrders"},
                                                                 {"Hot Keys", "HotKey"}};
  EXPECT_EQ(m_ports.windows.placements, want);
  // The hidden quick basket is left alone; the others are gone.
  EXPECT_EQ(m_ports.windows.titles, std::set<std::string>{"Quick Basket Order"});
}

} // namespace
} // namespace qel

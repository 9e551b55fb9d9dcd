#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// Components that note when they go and whether the document was closing.
class GoingFactory : public DocumentFactory {
public:
  explicit GoingFactory(std::vector<std::string> &gone) : gone_(gone) {}
  class Component : public DocumentComponent {
  public:
    Component(std::vector<std::string> &gone, std::string name, CBarDoc &doc)
        : gone_(gone), name_(std::move(name)), doc_(doc) {}
    ~Component() override { gone_.push_back(name_ + (doc_.IsClosing() ? "" : " (not closing)")); }

  private:
    std::vector<std::string> &gone_;
    std::string name_;
    CBarDoc &doc_;
  };
  std::unique_ptr<DocumentComponent> Create(DocumentComponentKind kind, CBarDoc &doc) override {
    return std::make_unique<Component>(gone_, DocumentComponentName(kind), doc);
  }

private:
  std::vector<std::string> &gone_;
};

class BarDocTeardownTest : public ::testing::Test {
protected:
  BarDocTeardownTest() {
    plat::SystemTime now;
    now.wYear = 2026;
    now.wMonth = 1;
    now.wDay = 26;
    now.wHour = 14;
    clock_.SetUtc(now);
    dov::WriteIniString("Router", "RTR_MACHINE", "R1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "R2");
    dov::WriteIniString("Rir", "Branch", "NY1");
  }
  void Make() {
    doc_ = std::make_unique<CBarDoc>(std::make_unique<GoingFactory>(gone_));
    doc_->SetPorts(ports_.Ports());
    doc_->Session().SetTraderName("JSMITH");
  }
  // Read whole: the settings store's own reader stops at 3071 characters.
  std::string Input(const std::string &key) {
    std::string value;
    plat::GetPrivateProfileString("Input", key.c_str(), "<none>", value, 8192, dov::GetIniPath());
    return value;
  }

  testkit::TempDir dir_{true};
  plat::ScopedProcessFacts facts_{plat::ProcessFactsOverride{"/opt/qel/qel", "tradingdeskpc01.example.com", "trader", 0,
                                                             dir_.File("machine.hive"), dir_.File("user.hive")}};
  plat::FakeClock clock_;
  plat::ScopedClock scopedClock_{clock_};
  FakeDocumentPorts ports_;
  // Outlives the document: the components report to it as they go.
  std::vector<std::string> gone_;
  std::unique_ptr<CBarDoc> doc_;
};

TEST_F(BarDocTeardownTest, InitialisedDocumentSavesListsAndFreesItsObjectsInOrderWhileClosing) {
  dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
  dov::WriteIniInt("QelChart", "UseIntegratedCharting", 0);
  Make();
  ASSERT_TRUE(doc_->Init());
  // 400 accounts of 20 characters: the value stays below 4095 characters.
  std::vector<std::string> &choices = doc_->Tables().customerChoices;
  choices.clear();
  for (int i = 0; i < 400; ++i) {
    char account[32];
    std::snprintf(account, sizeof account, "ACCOUNT%013d", i);
    choices.push_back(account);
  }
  doc_->Tables().recentSymbols = {"IBM", "MSFT"};
  dov::WriteIniString("Input", "Options", "SPX");
  doc_.reset();

  const std::string customers = Input("Customers");
  EXPECT_EQ(customers.size(), 194u * 21u);
  EXPECT_EQ(std::count(customers.begin(), customers.end(), '|'), 194);
  EXPECT_EQ(Input("Stocks"), "IBM|MSFT|");
  EXPECT_EQ(Input("Options"), "<none>");
  EXPECT_EQ(dov::GetIniString("SecurityStatusAlerts", "ShowOnStartup", ""), "0");
  EXPECT_EQ(dov::GetIniString("PLWindow", "Hide", ""), "1");

  // Windows' models go after the windows; the processors and the spray
  // manager last; all while the document says it is closing.
  const std::vector<std::string> want = {"Allocations",
                                         "StockLocates",
                                         "StockAlerts",
                                         "Spreads",
                                         "Crosses",
                                         "Lizts",
                                         "OrderLists",
                                         "BasketTemplates",
                                         "Baskets",
                                         "StreamingQuoteTemplates",
                                         "StreamingQuotes",
                                         "ArbTemplates",
                                         "Arbs",
                                         "OptionPositions",
                                         "Positions",
                                         "StrategyTemplates",
                                         "StrategyManager",
                                         "MasterSlaveManager",
                                         "TimeAndSalesProcessor",
                                         "ChartLink",
                                         "RtdManager",
                                         "CreditSessionHelper",
                                         "SprayManager"};
  std::vector<std::string> gone = gone_;
  // Made but not named in the order (freed with the members).
  gone.erase(std::remove_if(gone.begin(), gone.end(),
                            [](const std::string &n) { return n == "ChartWindowList" || n == "PMACacheDlg"; }),
             gone.end());
  EXPECT_EQ(gone, want);
}

TEST_F(BarDocTeardownTest, DocumentThatNeverLoggedOnKeepsTheSavedListsAndClosesTheSameWay) {
  dov::WriteIniString("Input", "Stocks", "IBM|GE|");
  dov::WriteIniString("Input", "Customers", "ACC1|ACC2|");
  dov::WriteIniString("Input", "Options", "SPX");
  Make();
  doc_.reset();
  EXPECT_EQ(Input("Stocks"), "IBM|GE|");
  EXPECT_EQ(Input("Customers"), "ACC1|ACC2|");
  EXPECT_EQ(Input("Options"), "<none>");
  EXPECT_EQ(dov::GetIniString("QELBOOK", "Hide", ""), "1");
  for (const std::string &name : gone_)
    EXPECT_EQ(name.find("not closing"), std::string::npos) << name;
}

TEST_F(BarDocTeardownTest, SingleWindowsKeepTheirPlacementAsTheyClose) {
  dov::WriteIniString("IQW2", "DisplayName", "Tech");
  ports_.windows.titles = {"Security Status Alerts", "Option Quote Watch", "Quote Watch - Tech",
                           "Quick Basket Order",     "Hot Keys",           "Book Orders"};
  ports_.windows.hidden = {"Quote Watch - Tech", "Quick Basket Order"};
  Make();
  doc_.reset();
  EXPECT_EQ(dov::GetIniString("SecurityStatusAlerts", "ShowOnStartup", ""), "1");
  const std::vector<std::pair<std::string, std::string>> want = {{"Quote Watch - Tech", "IQW2"},
                                                                 {"Option Quote Watch", "OptionQuoteWatch"},
                                                                 {"Book Orders", "BookOrders"},
                                                                 {"Hot Keys", "HotKey"}};
  EXPECT_EQ(ports_.windows.placements, want);
  // The hidden quick basket is left alone; the others are gone.
  EXPECT_EQ(ports_.windows.titles, std::set<std::string>{"Quick Basket Order"});
}

} // namespace
} // namespace qel

// The day's executions saved for the back office from a document that logged
// on to the local test router and rebuilt its orders from the router's
// replay of the day: both layouts, byte for byte, against files written here
// from the export's rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/ExecutionExport.h"
#include "app/document/commands/ExecutionExportModule.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"
#include "tools/replay/DayReplay.h"

namespace {

// The blotter's current tab shows every order of the day.
class WholeDayTab : public qel::BlotterTabView {
public:
  bool IsOrderOnCurrentTab(qel::DotOrder *order) override { return order && hidden.count(order) == 0; }
  std::set<qel::DotOrder *> hidden;
};

// One order as the export must write it; the fields are what the day's
// messages said of it.
struct Expected {
  int sequence;
  std::string side;
  int quantity;
  std::string symbol;
  std::string account;
  int executed;
  std::string average;
};

class ExecutionExportDay : public testkit::RouterDayTest {
protected:
  ~ExecutionExportDay() override {
    m_doc.reset();
    qel::SetActiveDocumentSource({});
  }
  void SetUp() override {
    dov::SetBugOutTraceLevel(1);
    RouterDayTest::SetUp();
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
    ASSERT_EQ(m_router->Start(0), 0);
  }

  std::string Id(int sequence) const { return m_letters + "-AB-" + std::to_string(sequence); }
  std::string Fix(const std::string &fields) const {
    return "<DOVFIX 40=\"2\" 116=\"TR1\" 128=\"DOV\" 60=\"" + std::to_string(m_date) + "-10:00:00\" " + fields + "/>";
  }
  void Publish(const std::string &body) { m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'X', body)); }
  // A new order, its acknowledgement and its fills ("quantity@price").
  void Order(int sequence, const std::string &side, int quantity, const std::string &symbol, const std::string &account,
             const std::string &tif, const std::vector<std::pair<int, std::string>> &fills) {
    const std::string order = "54=\"" + side + "\" 55=\"" + symbol + "\" 59=\"" + tif + "\" 115=\"" + account +
                              "\" 11=\"" + Id(sequence) + "\" 38=\"" + std::to_string(quantity) + "\" 44=\"20\" ";
    Publish(Fix(order + "35=\"D\""));
    Publish(Fix(order + "35=\"8\" 150=\"0\" 39=\"0\""));
    int execution = 0;
    for (const auto &[shares, price] : fills)
      Publish(Fix(order + "35=\"8\" 150=\"1\" 39=\"1\" 32=\"" + std::to_string(shares) + "\" 31=\"" + price +
                  "\" 17=\"E" + std::to_string(sequence) + "_" + std::to_string(++execution) + "\""));
  }

  qel::DotOrder *Find(int sequence) {
    return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date % 1000000, "AB", sequence);
  }
  // The document logs on and the router replays the day into it.
  void StartAndReplay(int lastSequence, int lastExecuted) {
    m_doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                                 [this] { return m_doc.get(); });
    LogOnToRouter("STA1");
    ASSERT_TRUE(m_loop.RunUntil(
        [&] { return Find(lastSequence) && Find(lastSequence)->GetExecutedQuantity() == lastExecuted; }, 60'000, 10))
        << qel::DescribeOrders(m_doc->Desk().MainOrders());
  }
  std::string FileName() const {
    plat::SystemTime now;
    plat::GetLocalTime(now);
    return qel::ExpandExecutionFileName(qel::kDefaultExecutionFilePattern, now);
  }
  static std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  WholeDayTab m_tab;
};

TEST_F(ExecutionExportDay, BothLayoutsOfAReplayedDayByteForByte) {
  Order(1, "1", 300, "IBM", "ACC1", "0", {{100, "20"}, {100, "21"}});
  Order(2, "2", 200, "MSFT", "ACC1", "1", {{200, "30.25"}}); // good till cancelled
  Order(3, "1", 100, "AAPL", "ACC1", "0", {});               // nothing done: not written
  Order(4, "1", 50, "IBM", "AC,2", "0", {{50, "19.5"}});     // an account that needs quotes
  Order(5, "1", 100, "IBM", "ACC1", "0", {{100, "22"}});
  // The router stamps its messages with New York time; the orders keep it.
  plat::SystemTime stamped;
  dov::GetNewYorkSystemTime(stamped);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", stamped.wHour, stamped.wMinute, stamped.wSecond);
  StartAndReplay(5, 100);
  ASSERT_TRUE(m_loop.RunUntil([&] { return Find(1) && Find(1)->GetExecutedQuantity() == 200; }, 30'000, 10));

  // Greyed until the blotter hands its view in.
  qel::DocumentModules &modules = m_doc->Modules();
  EXPECT_FALSE(modules.IsCommandEnabled(qel::ExecutionExportModule::kCmdSaveExecutions));
  m_doc->SaveExecutions();
  EXPECT_FALSE(std::filesystem::exists(FileName()));
  modules.Find<qel::ExecutionExportModule>()->SetBlotter(&m_tab);
  EXPECT_TRUE(modules.IsCommandEnabled(qel::ExecutionExportModule::kCmdSaveExecutions));

  // The standard layout, in the columns a user chose.
  dov::WriteIniString("COrderListView", "SaveExecSelectedCols",
                      "OrderName|OrderID|Branch|Seq|Time|Instr|Quan|Symbol|TIF|Acct|Trader|LvsQuan|ExQuan|ExPrice|"
                      "CxlQuan|PutCall|OpenClose|ExpMonth|StrikePrice|ExecutingBroker|Commission|AwayFlag|");
  m_ports.frame.steps.clear();
  ASSERT_TRUE(modules.OnCommand(qel::ExecutionExportModule::kCmdSaveExecutions));
  EXPECT_EQ(m_ports.frame.steps, std::vector<std::string>{"BeginWaitCursor"});
  const std::vector<Expected> orders = {
      {1, "BUY", 300, "IBM", "ACC1", 200, "20.50"},
      {2, "SL", 200, "MSFT", "ACC1", 200, "30.25"},
      {4, "BUY", 50, "IBM", "\"AC,2\"", 50, "19.50"},
      {5, "BUY", 100, "IBM", "ACC1", 100, "22"},
  };
  std::string want = "OrderName,OrderID,Branch,Seq,Time,Instr,Quan,Symbol,TIF,Acct,Trader,LvsQuan,ExQuan,ExPrice,"
                     "CxlQuan,PutCall,OpenClose,ExpMonth,StrikePrice,ExecutingBroker,Commission,AwayFlag\r\n";
  const std::string day = std::to_string(m_date / 100 % 100) + "/" + std::to_string(m_date % 100) + "/" +
                          std::to_string(m_date / 10000 % 100);
  for (const Expected &e : orders) {
    // Branch AB has no third letter: its numeric id is the sequence.
    const std::string tif = e.sequence == 2 ? "GTC" : "DAY";
    want += Id(e.sequence) + "," + std::to_string(e.sequence) + ",AB," + std::to_string(e.sequence) + "," +
            (e.sequence == 2 ? day : std::string(time)) + "," + e.side + "," + std::to_string(e.quantity) + "," +
            e.symbol + "," + tif + "," + e.account + ",TR1," + std::to_string(e.quantity - e.executed) + "," +
            std::to_string(e.executed) + "," + e.average + ",0,,,,0,DOV,0,0\r\n";
  }
  EXPECT_EQ(Read(FileName()), want);
  const std::string full = std::filesystem::absolute(FileName()).string();
  EXPECT_EQ(dov::GetIniString("Rir", "RecentlySavedFile", ""), full);
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Executions have been saved to '" + full + "'");
  EXPECT_EQ(m_ports.notifier.boxes.back().caption, "QEL");

  // The summed layout of the same day: ACC1's IBM buys are one line.
  dov::WriteIniString("Rir", "PrivateLabel", "ORV");
  m_doc->SaveExecutions();
  char today[16];
  plat::SystemTime now;
  plat::GetLocalTime(now);
  std::snprintf(today, sizeof today, "%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
  const std::string date = today;
  EXPECT_EQ(Read(FileName()), std::string(qel::kSummedExecutionHeader) +
                                  // "AC,2_BUY_IBM_..." sorts before "ACC1_...": ',' is below 'C'.
                                  "4," + date + ",BUY,IBM,\"AC,2\",50,19.50,,,,0,RUZA,,0,AB,DOV,\r\n" + "1," + date +
                                  ",BUY,IBM,ACC1,300,21,,,,0,RUZA,,0,AB,DOV,\r\n" + "2," + date +
                                  ",SL,MSFT,ACC1,200,30.25,,,,0,RUZA,,0,AB,DOV,\r\n");
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Trades are now ready to be merged into ClearDeck - Trade Entry.");

  // A hidden row is not exported.
  m_tab.hidden.insert(Find(4));
  dov::WriteIniString("Rir", "PrivateLabel", "");
  dov::WriteIniString("COrderListView", "SaveExecSelectedCols", "Seq");
  m_doc->SaveExecutions();
  EXPECT_EQ(Read(FileName()), "Seq\r\n1\r\n2\r\n5\r\n");
}

} // namespace

/*
 * Checks the execution export from single cells up to whole files on disk. The fixture builds
 * orders in a real collection over a fake host, marks which of them the fake tab shows, and
 * replaces settings and message boxes with a map and a list the tests can inspect. A fixed clock
 * makes file names and export dates predictable. The formatting tests call the free functions
 * directly, while the save tests go through MakeExport and compare file bytes, stored settings and
 * boxes, including what must stay unchanged after a failure.
 */
#include "app/document/commands/ExecutionExport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Accepts the orders the test put on the tab.
class FakeBlotterTab : public BlotterTabView {
public:
  // A null order is refused, and membership goes by pointer, so two orders with equal data stay
  // distinct.
  bool IsOrderOnCurrentTab(DotOrder *order) override { return order && shown.count(order) != 0; }
  std::set<DotOrder *> shown;
};

// Each test gets a fresh fixture, so orders, settings and boxes never carry over from one test to
// the next.
class ExecutionExportTest : public ::testing::Test {
protected:
  ExecutionExportTest() {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which the destructor removes whole.
    dir = fs::path(::testing::TempDir()) / ("qelexec_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The date here must agree with the expected "20180126" file name and the "01/26/18" cells;
    // change them together.
    clock.SetUtc(plat::SystemTime{.wYear = 2018, .wMonth = 1, .wDay = 26, .wHour = 16, .wMinute = 5});
  }
  ~ExecutionExportTest() override { fs::remove_all(dir); }

  // A filled stock order of branch ABC on the blotter's tab; change adjusts
  // the record before the order is made.
  DotOrder *Add(int32_t sequence, const std::function<void(OrderData &)> &change = {}, bool shown = true) {
    // The defaults give 300 ordered and 100 executed at 25.5, so an unchanged order leaves 200 and
    // is eligible for export. Expected lines in the tests rest on these values, so a test that
    // needs another value sets it through change.
    auto record = std::make_unique<OrderData>();
    record->branch = "ABC";
    record->sequence = sequence;
    record->orderYear = 18;
    record->orderMonth = 1;
    record->orderDay = 26;
    record->timeText = "09:31:05";
    record->sideWord = "BUY";
    record->quantity = 300;
    record->symbol = "IBM";
    record->priceText = "25.5";
    record->timeInForce = "DAY";
    record->account = "ACC1";
    record->trader = "TR1";
    record->targetLocation = "NYSE";
    record->destinationFirm = "DOV";
    record->executed = 100;
    record->averagePrice = 25.5;
    if (change)
      change(*record);
    // The collection takes the record over; the returned pointer is not owned and serves the tests
    // for as long as the fixture lives.
    DotOrder *order = orders.AddOrder(std::move(record));
    if (shown)
      tab.shown.insert(order);
    return order;
  }
  // Turns the stock record into an option. The description is the same text whatever the arguments
  // are, so an expected month or strike has to come from the separate fields: with month 0 the
  // month cell is empty although the description says JAN.
  static void Option(OrderData &r, char putCall, int month, double strike) {
    r.instrument = putCall;
    r.symbol = "IBM";
    r.maturityDay = 16;
    r.maturityMonth = static_cast<int16_t>(month);
    r.maturityYear = 18;
    r.strike = strike;
    r.openClose = 'O';
    r.optionDescription = "C JAN18 120";
  }
  // Sets the commission as a total, not a rate: 12.5 on an order with 3 executed shares is
  // expected as "12.50", without multiplying by the shares.
  static void Commission(OrderData &r, double amount) {
    r.fills = std::make_unique<OrderFillList>();
    r.fills->commissionBasis = kCommissionTotal;
    r.fills->commissionAmount = amount;
  }

  // The callbacks hold this, so the exporter must not outlive the fixture. beginWait is left
  // empty, which means a save must also work without a wait cursor, since calling an empty
  // std::function throws.
  ExecutionExport MakeExport() {
    return ExecutionExport(
        orders,
        ExecutionExport::Services{
            .readSetting = [this](const char *section, const char *key, const std::string &fallback) -> std::string {
              // Section and key are joined by a slash, the form the tests use when they fill or
              // inspect the map. Writes go into the same map, so a second save reads back what the
              // first one stored.
              const auto at = settings.find(std::string(section) + "/" + key);
              return at == settings.end() ? fallback : at->second;
            },
            .writeSetting = [this](const char *section, const char *key,
                                   const std::string &text) { settings[std::string(section) + "/" + key] = text; },
            .box =
                [this](const std::string &text, uint32_t kind) {
                  boxes.push_back({text, kind});
                },
        });
  }
  // Binary mode keeps the CR LF pairs as they are in the file, so the line ends are compared too.
  static std::string Read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The member order matters: the clock is declared before the scope that refers to it, and the
  // host and the parent before the collection, so that each is destroyed after what uses it.
  plat::FakeClock clock;
  plat::ScopedClock scoped{clock};
  FakeOrderHost host;
  MasterOrder parent{"P1", "IBM", "BUY"};
  DotOrderCollectionImpl orders{host};
  FakeBlotterTab tab;
  std::map<std::string, std::string> settings;
  std::vector<std::pair<std::string, uint32_t>> boxes;
  fs::path dir;
};

// One order for each situation a cell depends on: a good-till stock, options with and without a
// month, a manual-desk order, and a record without an open/close letter. The table then pairs an
// order with a column, so a new rule needs one more row.
TEST_F(ExecutionExportTest, EachColumnOfTheStandardLayout) {
  DotOrder *stock = Add(7, [](OrderData &r) { r.timeInForce = "GTC"; });
  stock->SetToCover(true);
  DotOrder *call = Add(8, [](OrderData &r) { Option(r, 'C', 1, 120.5); });
  DotOrder *monthless = Add(9, [](OrderData &r) { Option(r, 'P', 0, 95); });
  DotOrder *away = Add(10, [](OrderData &r) {
    r.targetLocation = "man";
    r.marketMakerId = "GSCO";
    r.executed = 3;
    // An average that does not end after two decimals: 10 / 3 must appear as "3.333333", while
    // 25.5 is padded to "25.50".
    r.averagePrice = 10.0 / 3;
    Commission(r, 12.5);
  });
  DotOrder *currency = Add(11, [](OrderData &r) { r.instrument = '$'; });
  struct Case {
    DotOrder *order;
    const char *column;
    std::string cell;
  };
  const Case cases[] = {
      {stock, "OrderID", "3900007"},
      {stock, "Seq", "7"},
      {stock, "Time", "1/26/18"}, // a good-till order: its date as the record holds it
      {call, "Time", "09:31:05"},
      {stock, "Instr", "BUY TO COVER"},
      {stock, "LvsQuan", "200"},
      {stock, "ExPrice", "25.50"},
      {away, "ExPrice", "3.333333"},
      {stock, "StopPrice", "0"},
      {stock, "Firm", "DOV"},
      {stock, "PutCall", ""},
      {stock, "OpenClose", ""},
      {stock, "ExpMonth", ""},
      {stock, "ExpYear", ""},
      {stock, "StrikePrice", "0"},
      {call, "PutCall", "C"},
      {call, "OpenClose", "O"},
      {call, "ExpMonth", "JAN"},
      {call, "ExpYear", "18"},
      {call, "StrikePrice", "120.50"},
      {monthless, "ExpMonth", ""},
      {currency, "OpenClose", ""}, // no letter: nothing, never a NUL byte
      {stock, "ExecutingBroker", "DOV"},
      {stock, "Commission", "0"},
      {stock, "AwayFlag", "0"},
      {away, "ExecutingBroker", "GSCO"},
      {away, "Commission", "12.50"},
      {away, "AwayFlag", "1"},
      {stock, "orderid", ""}, // names compare exactly
      {stock, "Nonsense", ""},
  };
  // The failure message carries the column and the sequence number, since all rows share this one
  // line.
  for (const Case &c : cases)
    EXPECT_EQ(FormatExecutionColumn(*c.order, c.column), c.cell) << c.column << " of " << c.order->GetSequence();
}

// Quoting must not shift cells. The second order's account holds a comma and its extra text holds
// quotes, so both are wrapped and the inner quotes doubled. The first order has no extra text, so
// its line ends with a bare comma for the empty last cell.
TEST_F(ExecutionExportTest, StandardLayoutKeepsEveryLineUnderItsHeaderAndQuotesOnlyWhatWouldBreakIt) {
  std::vector<DotOrder *> chosen = {
      Add(1),
      Add(2,
          [](OrderData &r) {
            r.account = "ACC,2";
            r.customerExtra = "X-\"q\" S-ST1";
          }),
  };
  EXPECT_EQ(FormatStandardExecutions("OrderID|Acct|CustExtra", chosen),
            "OrderID,Acct,CustExtra\r\n3900001,ACC1,\r\n3900002,\"ACC,2\",\"X-\"\"q\"\" S-ST1\"\r\n");
  // An empty or unknown name keeps an empty cell under its header cell; a
  // header name with a comma is one cell.
  EXPECT_EQ(FormatStandardExecutions("|Seq||Bad,Name|Symbol", {chosen[0]}),
            ",Seq,,\"Bad,Name\",Symbol\r\n,1,,,IBM\r\n");
}

// In the second column choice a tab follows the two bars, so white space has to be trimmed before
// the trailing bar is looked for; one bar goes and the other stays as an empty last name. The file
// name cases cover both sides of the length limit, where 127 characters pass and 128 give an empty
// name.
TEST_F(ExecutionExportTest, ColumnChoiceAndFileNamePatterns) {
  const struct {
    const char *stored;
    const char *cleaned;
  } columns[] = {
      {"OrderID | Symbol|", "OrderID|Symbol"},
      {" \tOrderID|Symbol||\t", "OrderID|Symbol|"},
      {"", ""},
  };
  for (const auto &c : columns)
    EXPECT_EQ(CleanExecutionColumns(c.stored), c.cleaned) << c.stored;

  const plat::SystemTime day{.wYear = 2018, .wMonth = 1, .wDay = 26, .wHour = 9, .wMinute = 5, .wSecond = 7};
  EXPECT_EQ(ExpandExecutionFileName(kDefaultExecutionFilePattern, day), "qelexec_20180126.csv");
  EXPECT_EQ(ExpandExecutionFileName("exec_%y-%m-%d_%H%M%S.txt", day), "exec_18-01-26_090507.txt");
  EXPECT_EQ(ExpandExecutionFileName(std::string(128, 'x'), day), "") << "past 127 characters";
  EXPECT_EQ(ExpandExecutionFileName(std::string(127, 'x'), day), std::string(127, 'x'));
}

// Orders 1 and 2 merge into 400 shares at (100 * 25 + 300 * 26) / 400 = 25.75 under the first
// order's ID. Order 3 matches them but for its commission and keeps its own line. The expected
// order of lines is that of the group texts, not of the input, so order 4 comes first. Each line
// ends with a comma after its sixteenth value, which the header does not have.
TEST_F(ExecutionExportTest, SummedLayoutGroupsLikeExecutionsInByteOrder) {
  const std::vector<DotOrder *> chosen = {
      // Two fills of one account, side and symbol through one broker: one
      // line, quantity-weighted price.
      Add(1, [](OrderData &r) { r.averagePrice = 25; }),
      Add(2,
          [](OrderData &r) {
            r.executed = 300;
            r.averagePrice = 26;
          }),
      // With a commission: a line of its own.
      Add(3, [](OrderData &r) { Commission(r, 7.25); }),
      // Away through the manual desk: the house's own firm is not away,
      // another firm is.
      Add(4,
          [](OrderData &r) {
            // The away flag differs between the layouts: here the house's own firm through the
            // manual desk gives 0, while the standard layout's test expects 1 for an order of the
            // same firm.
            r.targetLocation = "MAN";
            r.marketMakerId = "GSCO";
            r.account = "ACC0";
          }),
      Add(5,
          [](OrderData &r) {
            r.targetLocation = "MAN";
            r.marketMakerId = "GSCO";
            r.destinationFirm = "XYZ";
            r.account = "ACC0";
          }),
      Add(6,
          [](OrderData &r) {
            Option(r, 'C', 1, 120);
            r.account = "ACC9";
            r.sideWord = "SL";
            r.executed = 5;
            r.averagePrice = 1.25;
          }),
  };
  EXPECT_EQ(FormatSummedExecutions(chosen, plat::SystemTime{.wYear = 2018, .wMonth = 1, .wDay = 26}),
            std::string(kSummedExecutionHeader) +
                "3900004,01/26/18,BUY,IBM,ACC0,100,25.50,,,,0,GSCO,,0,ABC,DOV,\r\n"
                "3900005,01/26/18,BUY,IBM,ACC0,100,25.50,,,,0,GSCO,,1,ABC,XYZ,\r\n"
                "3900001,01/26/18,BUY,IBM,ACC1,400,25.75,,,,0,RUZA,,0,ABC,DOV,\r\n"
                "3900003,01/26/18,BUY,IBM,ACC1,100,25.50,,,,0,RUZA,7.25,0,ABC,DOV,\r\n"
                "3900006,01/26/18,SL,IBM,ACC9,5,1.25,C,O,JAN,120,RUZA,,0,ABC,DOV,\r\n");
}

// Of five orders only 1 and 3 may reach the file; each of the others breaks exactly one condition
// of the choice.
TEST_F(ExecutionExportTest, SaveWritesTheShownExecutedOrdersAndRemembersTheFile) {
  Add(1);
  Add(2, [](OrderData &r) { r.executed = 0; }); // cancelled without fills
  Add(3, [](OrderData &r) { r.executed = 1; }); // one share is enough
  Add(4, {}, false);                            // not on the tab
  Add(5)->SetMasterOrder(&parent);              // a parent's executions are its children's
  // The trailing blank and tab must be gone both from the name that is opened and from the pattern
  // that is stored back. What is stored is still the pattern, with its date codes, so the next day
  // gets a new name; only "RecentlySavedFile" holds the expanded one.
  settings["Rir/ExecutionOutputFile"] = (dir / "qelexec_%Y%m%d.csv").string() + " \t";
  settings["COrderListView/SaveExecSelectedCols"] = "OrderID | Symbol|";
  ExecutionExport exporter = MakeExport();
  ASSERT_TRUE(exporter.SaveExecutions(&tab));

  const fs::path file = dir / "qelexec_20180126.csv";
  EXPECT_EQ(Read(file), "OrderID,Symbol\r\n3900001,IBM\r\n3900003,IBM\r\n");
  EXPECT_EQ(settings["Rir/ExecutionOutputFile"], (dir / "qelexec_%Y%m%d.csv").string());
  EXPECT_EQ(settings["COrderListView/SaveExecSelectedCols"], "OrderID|Symbol");
  EXPECT_EQ(settings["Rir/RecentlySavedFile"], file.string());
  // ASSERT, not EXPECT, because the next lines index the list and would read past its end if no
  // box had come.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Executions have been saved to '" + file.string() + "'");
  EXPECT_EQ(boxes[0].second, plat::kMbOk | plat::kMbIconInformation | plat::kMbSystemModal);

  // Nothing executed on the tab: the header alone, and the same box.
  tab.shown.clear();
  boxes.clear();
  settings["Rir/PrivateLabel"] = "orv"; // the label compares exactly
  ASSERT_TRUE(exporter.SaveExecutions(&tab));
  EXPECT_EQ(Read(file), "OrderID,Symbol\r\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Executions have been saved to '" + file.string() + "'");

  // Without a blotter there is nothing to choose from.
  boxes.clear();
  EXPECT_FALSE(exporter.SaveExecutions(nullptr));
  EXPECT_TRUE(boxes.empty());
}

// The label switches both the layout and the success text. A pattern without date codes is used as
// the plain file name.
TEST_F(ExecutionExportTest, SummedLabelWritesItsLayoutAndItsOwnBox) {
  Add(1);
  settings["Rir/PrivateLabel"] = "ORV";
  settings["Rir/ExecutionOutputFile"] = (dir / "orv.csv").string();
  ExecutionExport exporter = MakeExport();
  ASSERT_TRUE(exporter.SaveExecutions(&tab));
  EXPECT_EQ(Read(dir / "orv.csv"),
            std::string(kSummedExecutionHeader) + "3900001,01/26/18,BUY,IBM,ACC1,100,25.50,,,,0,RUZA,,0,ABC,DOV,\r\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Trades are now ready to be merged into ClearDeck - Trade Entry.");
  // count is used here because the map's operator[] would create the very entry whose absence is
  // checked.
  EXPECT_EQ(settings.count("COrderListView/SaveExecSelectedCols"), 0u) << "the summed layout has fixed columns";
  EXPECT_EQ(settings["Rir/RecentlySavedFile"], (dir / "orv.csv").string());
}

// The first part takes names that cannot be opened, the second a file that fails while it is being
// written. Both must leave "earlier.csv" as the remembered file and show exactly one error box.
TEST_F(ExecutionExportTest, FailuresTellTheSystemsReasonAndChangeNoRememberedFile) {
  Add(1);
  settings["Rir/RecentlySavedFile"] = "earlier.csv";
  const std::string missing = (dir / "no_such_folder" / "x.csv").string();
  const struct {
    std::string pattern;
    std::string box;
    bool opened;
  } cases[] = {
      {missing, missing + ": No such file or directory", false},
      {dir.string(), dir.string() + ": Is a directory", false},
      // A device is no file: refused before anything is written.
      {"/dev/full", "/dev/full: Invalid argument", false},
      {std::string(110, 'x') + "%Y%m%d%Y%m%d%Y%m%d", std::string(110, 'x') + "%Y%m%d%Y%m%d%Y%m%d: File name too long",
       false},
  };
  ExecutionExport exporter = MakeExport();
  for (const auto &c : cases) {
    boxes.clear();
    // Removed before each case, so a column setting found afterwards can only come from that
    // case's save.
    settings.erase("COrderListView/SaveExecSelectedCols");
    settings["Rir/ExecutionOutputFile"] = c.pattern;
    EXPECT_FALSE(exporter.SaveExecutions(&tab)) << c.pattern;
    ASSERT_EQ(boxes.size(), 1u) << c.pattern;
    EXPECT_EQ(boxes[0].first, c.box);
    EXPECT_EQ(boxes[0].second, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    EXPECT_EQ(settings["Rir/RecentlySavedFile"], "earlier.csv");
    // A file that never opened writes no setting beyond the pattern.
    EXPECT_EQ(settings.count("COrderListView/SaveExecSelectedCols"), c.opened ? 1u : 0u) << c.pattern;
  }
  EXPECT_TRUE(fs::exists("/dev/full")) << "a device the pattern names is never removed";

  // A file that cannot take the whole day: the half-written file goes.
  boxes.clear();
  const fs::path file = dir / "half.csv";
  settings["Rir/ExecutionOutputFile"] = file.string();
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  // Only the soft limit is lowered, to 16 bytes, which is less than the default header alone
  // needs. The hard limit stays, so the old value can be set again without privileges.
  small.rlim_cur = 16;
  // By default this signal ends the process; ignored, it lets the write fail with an error the
  // export can report.
  const auto handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after limit and handler are restored, so that the test's
  // own output is not held to 16 bytes.
  const bool saved = exporter.SaveExecutions(&tab);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, handler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, file.string() + ": File too large");
  EXPECT_EQ(settings["Rir/RecentlySavedFile"], "earlier.csv");
}

} // namespace
} // namespace qel

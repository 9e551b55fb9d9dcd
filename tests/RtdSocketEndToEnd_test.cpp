// Spreadsheets and scripts reach a running station through its local socket:
// a headless station logged on to the local test router, the generation-3
// quote server and the credit-limit server serves its socket in a scratch
// runtime folder, and the Python client's end-to-end script runs against it
// as a child process (its exit code is its verdict) while the test runs the
// station's loop. Once the script watches IBM, the router books its order 1
// (on the first run, before the station has any order) and IBM trades: the
// script's order and symbol topics follow. With the script API off nothing
// reaches the router; with it on, the script's three orders reach it
// together, after one group check of the credit session's batch, carrying
// the script's free texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/automation/bridge/RtdSocketModule.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdModule.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/FromServer.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/positions/CreditSessionModule.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/day/DayScript.h"
#include "tests/day/DayStation.h"
#include "tests/day/TradingDay.h"
#include "tests/testkit/TempDir.h"

namespace {

// The morning before the script runs: the trader's account (in the
// customer lists, so the credit-limit server sends its limits) and route,
// the quote grant, the quotes the send path prices the orders with, the
// station up and its credit-limit server live.
constexpr const char *kMorning = R"(09:00:00 router start
09:00:00 router line "TC_LCL_MSG ABC TRADER1 ACC1"
09:00:00 router line "OUTQ_LCL_MSG ABC NYSE NYSE"
09:00:00 router line type=X "<LCL_Custs><C Acct=\"ACC1\" Options=\"Y\"/></LCL_Custs>"
09:00:00 router grant
09:15:00 station quote IBM bid=25.40 ask=25.50
09:15:00 station quote MSFT bid=410.00 ask=410.50
09:15:00 station quote GE bid=12.70 ask=12.80
09:15:00 station start
09:16:00 quote stock IBM bid=25.40 ask=25.50 last=25.45 size=100
09:16:00 station customer ACC1
09:16:00 credit tick
09:16:00 credit wait server live
09:16:00 credit wait account ACC1 maxqty=5000
)";

// What the router and the quote server do once the script watches IBM:
// the desk's order 1 (booked on the first run only), and a trade at the
// last price the script is told to wait for (each run its own).
constexpr const char *kBookOrder = "10:20:00 router morning symbol=IBM qty=100 price=25.50 order=1";
struct Trade {
  const char *event;
  const char *last;
};
constexpr Trade kTradeOff = {"10:20:00 quote stock IBM bid=25.60 ask=25.70 last=25.65 size=100", "25.65"};
constexpr Trade kTradeOn = {"10:20:00 quote stock IBM bid=25.80 ask=25.90 last=25.85 size=100", "25.85"};
// The root rebuilds its order slots every five seconds.
constexpr uint64_t kPastOrderRebuildMs = 6'000;

// The station ends and starts again, with its account's limits.
constexpr const char *kRestart = R"(10:00:00 station end
10:01:00 station start
10:10:00 station customer ACC1
10:10:00 credit wait server live
10:10:00 credit wait account ACC1 maxqty=5000
)";

// XDG_RUNTIME_DIR for the test's life: a private scratch folder.
class ScopedRuntimeDir {
public:
  ScopedRuntimeDir() {
    if (const char *old = std::getenv("XDG_RUNTIME_DIR"))
      m_old = old;
    chmod(m_dir.path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_dir.path().c_str(), 1);
  }
  ~ScopedRuntimeDir() {
    if (m_old)
      setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  const std::string &path() const { return m_dir.path(); }
  std::string File(const std::string &name) const { return m_dir.File(name); }

private:
  testkit::TempDir m_dir;
  std::optional<std::string> m_old;
};

class RtdSocketEndToEnd : public ::testing::Test {
protected:
  void SetUp() override { RunDay(kMorning); }

  void RunDay(const char *text) {
    day::DayScript script;
    std::string error;
    ASSERT_TRUE(day::ParseDayScript(text, script, error)) << error;
    const std::vector<std::string> faults = m_day.Run(script);
    ASSERT_TRUE(faults.empty()) << faults.front();
  }

  day::DayStation &Station() { return m_day.Station(); }
  qel::CBarDoc &Doc() { return *Station().Document(); }

  // The station serves its socket where the user's programs look for it.
  std::string Serve() {
    qel::RtdSocketModule *socket = Doc().Modules().Find<qel::RtdSocketModule>();
    if (!socket || !socket->Listen())
      return {};
    return socket->Path();
  }

  // One event of the day, now.
  void RunNow(const char *line) {
    day::DayScript script;
    std::string error;
    ASSERT_TRUE(day::ParseDayScript(line, script, error)) << error;
    ASSERT_EQ(script.events.size(), 1u);
    const std::string fault = m_day.RunNow(script.events.front());
    ASSERT_TRUE(fault.empty()) << fault;
  }

  bool Watched(const std::string &symbol) {
    qel::RtdModule *rtd = Doc().Modules().Find<qel::RtdModule>();
    return rtd && rtd->Manager() && rtd->Manager()->IsSymbolWatched(symbol);
  }

  // The peers' side of the script's topic checks, run after every round:
  // once the script's symbol topic watches IBM (its order topic is connected
  // by then), the router books order 1 when bookOrder says so, and IBM
  // trades. The order reaches the station and the virtual clock moves on
  // past the root's five-second rebuild of its order slots; the script then
  // sees both topics change after a notice and a refresh.
  std::function<void()> PeersWhenWatched(const Trade &trade, bool bookOrder) {
    return [this, trade, bookOrder, done = false]() mutable {
      if (done || !Watched("IBM"))
        return;
      done = true;
      if (bookOrder) {
        EXPECT_EQ(Station().FindOrder(1), nullptr) << "the script's order slot was empty when it connected";
        RunNow(kBookOrder);
        EXPECT_TRUE(Station().RunUntil([&] { return Station().FindOrder(1) != nullptr; }, 10'000))
            << "the router's order 1 never reached the station";
      }
      RunNow(trade.event);
      if (bookOrder)
        Station().RunUntil([] { return false; }, kPastOrderRebuildMs);
    };
  }

  // Runs the end-to-end script against the socket while the station's loop
  // runs, its virtual time following the real time the script takes at half
  // its pace: the batch waits half a second of it after the script's last
  // order, and a script slowed by a busy machine still gets its three orders
  // into one batch. trade: the trade that each has the quote server
  // publish, whose last price the script waits for. each runs after every
  // round. The script's exit code, or -1 when it did not end.
  int RunScript(const std::string &socket, const std::string &scriptApi, const Trade &trade,
                const std::function<void()> &each) {
    const std::string output = m_runtime.File("e2e-" + scriptApi + ".txt");
    std::vector<std::string> args = {QEL_PYTHON3,    QEL_E2E_SCRIPT, "--socket", socket,
                                     "--script-api", scriptApi,      "--trade",  trade.last};
    std::vector<char *> argv;
    for (std::string &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"PYTHONDONTWRITEBYTECODE=1", "XDG_RUNTIME_DIR=" + m_runtime.path(),
                                    "PATH=/usr/bin:/bin"};
    std::vector<char *> envp;
    for (std::string &entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, QEL_PYTHON3, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot run " << QEL_PYTHON3;
      return -1;
    }
    plat::ManualLoop &loop = Station().Loop();
    int status = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto last = std::chrono::steady_clock::now();
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the script did not finish:\n" << testkit::ReadAll(output);
        return -1;
      }
      loop.RunPending();
      loop.PollSockets(2);
      each();
      const auto now = std::chrono::steady_clock::now();
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
      if (ms >= 2) {
        loop.AdvanceMs(static_cast<uint64_t>(ms / 2));
        last = now;
      }
    }
    m_output = testkit::ReadAll(output);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The new orders the router (or its backup) received from the station.
  std::vector<std::unique_ptr<dov::CZovevFIX>> NewOrders(bool backup = false) {
    std::vector<std::unique_ptr<dov::CZovevFIX>> orders;
    for (const qel::tools::StationMessage &message : Station().ReceivedBy(backup)) {
      if (message.destination == "NOTICE" || message.destination == "QelID" || message.destination == "Problem")
        continue;
      auto order = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
      if (order->Parse(message.body, false) > 0 && std::string(order->GetFieldText(dov::tag::kMsgType)) == "D") {
        orders.push_back(std::move(order));
        m_bodies += message.body + "\n";
      }
    }
    return orders;
  }

  // Where the script's orders stand, for a failure's message: the batch,
  // the router the station is logged on to and what the backup took.
  std::string Whereabouts() {
    std::string text = "batch: " + std::to_string(Doc().Credit().Batch().size()) + " orders waiting\n";
    if (qel::CFromServer *client = Doc().Router().FromServer())
      text += "logged on to " + client->GetHost() + "\n";
    return text + "new orders the backup router took: " + std::to_string(NewOrders(true).size()) + "\n";
  }

  // The station's notices, for a failure's message.
  std::string Notices() {
    std::string text;
    for (const std::string &notice : Station().Ports().frame.notices)
      text += "notice: " + notice + "\n";
    for (const qel::tools::StationMessage &message : Station().ReceivedBy(false))
      if (message.destination == "NOTICE")
        text += "router notice: " + message.body + "\n";
    return text;
  }

  ScopedRuntimeDir m_runtime; // before the day: its station serves here
  day::TradingDay m_day;
  std::string m_output; // what the last script printed
  std::string m_bodies;
};

TEST_F(RtdSocketEndToEnd, ScriptsAndSpreadsheetsThroughTheSocket) {
  // The script API is off unless the trader sets it: every script call is
  // refused and nothing is sent.
  const std::string socket = Serve();
  ASSERT_EQ(socket, m_runtime.File("qel/rtd.sock"));
  const size_t before = NewOrders().size();
  ASSERT_EQ(RunScript(socket, "off", kTradeOff, PeersWhenWatched(kTradeOff, true)), 0) << m_output;
  Station().RunUntil([] { return false; }, 2'000); // a batch would have gone by now
  EXPECT_EQ(NewOrders().size(), before) << "nothing is sent while the script API is off";
  EXPECT_EQ(Doc().Credit().Batch().size(), 0u);

  // The trader switches it on ("ScriptAPI"/"Enable" in the settings file)
  // and starts the station again.
  ASSERT_TRUE(dov::WriteIniInt("ScriptAPI", "Enable", 1));
  RunDay(kRestart);
  ASSERT_EQ(Serve(), socket);

  // The three orders wait in the credit session's batch until the script
  // has queued the last: none reaches the router on its own.
  size_t mostWaiting = 0;
  size_t sentWhileWaiting = 0;
  std::function<void()> peers = PeersWhenWatched(kTradeOn, false);
  ASSERT_EQ(RunScript(socket, "on", kTradeOn,
                      [&] {
                        peers();
                        const size_t waiting = Doc().Credit().Batch().size();
                        if (waiting > 0)
                          sentWhileWaiting = std::max(sentWhileWaiting, NewOrders().size() - before);
                        mostWaiting = std::max(mostWaiting, waiting);
                      }),
            0)
      << m_output;
  ASSERT_TRUE(Station().RunUntil([&] { return NewOrders().size() >= before + 3; }, 10'000))
      << m_output << Notices() << Whereabouts();
  EXPECT_EQ(mostWaiting, 3u) << "one batch, one group check";
  EXPECT_EQ(sentWhileWaiting, 0u);
  Station().RunUntil([] { return false; }, 1'000);
  const std::vector<std::unique_ptr<dov::CZovevFIX>> orders = NewOrders();
  ASSERT_EQ(orders.size(), before + 3);
  struct Expected {
    const char *symbol;
    const char *quantity;
    const char *side;
    const char *extra;
  };
  const Expected expected[] = {
      {"IBM", "100", "1", "CX-E2E1 ZA-A"}, {"MSFT", "200", "1", "ZA-A"}, {"GE", "300", "1", "CX-E2E3 ZA-A"}};
  for (size_t n = 0; n < 3; ++n) {
    const dov::CZovevFIX &order = *orders[before + n];
    SCOPED_TRACE(expected[n].symbol);
    EXPECT_STREQ(order.GetFieldText(dov::tag::kSymbol), expected[n].symbol);
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOrderQty), expected[n].quantity);
    EXPECT_STREQ(order.GetFieldText(dov::tag::kSide), expected[n].side);
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOnBehalfOfCompID), "ACC1") << m_bodies;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOnBehalfOfSubID), "TRADER1");
    EXPECT_STREQ(order.GetFieldText(dov::tag::kTimeInForce), "0") << "a day order";
    EXPECT_NE(order.GetCustomerExtraCopy().find(expected[n].extra), std::string::npos) << order.GetCustomerExtraCopy();
  }
}

} // namespace

// The station's router client against the local test router on loopback:
// logon, encrypted exchange, send window, acknowledgements, resume after a
// lost connection, switch to a backup server, a new New York day and journal
// replay after a restart. Virtual time drives every timer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/router/TestRouter.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr uint32_t kTimerId = 109;

// The station side: a router client whose owner records every message.
class Station : public dov::RouterClient {
public:
  struct Got {
    int32_t number;
    std::string body;
    dov::RouterMessageHeader header;
  };
  Station(plat::ManualLoop &loop, dov::SessionRegistry &registry) : RouterClient(registry), m_loop(loop) {
    m_window = loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) {
      if (message == kSocketMessage)
        return static_cast<plat::LResult>(OnSocketEvent(w, l));
      if (message == kHostLookupMessage)
        return static_cast<plat::LResult>(OnHostLookup(w, l));
      if (message == plat::kWmTimer)
        OnTimer();
      if (message == kServerSwitchedMessage)
        ++switches;
      return plat::LResult{0};
    });
    Initialize(m_window);
    SetNotifyOnSwitch(true);
    loop.SetTimer(m_window, kTimerId, 250);
  }
  ~Station() override {
    Shutdown();
    m_loop.DestroyWindow(m_window);
  }
  bool Connected() const { return GetState() == kConnected && GetSessionState() == kOpen && GetSocket() != 0; }
  std::vector<int32_t> Numbers() const {
    std::vector<int32_t> out;
    for (const Got &g : got)
      out.push_back(g.number);
    return out;
  }

  std::vector<Got> got;
  int switches = 0;
  // Told of each message once it is recorded.
  std::function<void(int32_t)> onMessage;

protected:
  int OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t number) override {
    got.push_back({number, std::string(body, static_cast<size_t>(length)), header});
    if (onMessage)
      onMessage(number);
    return 0;
  }

private:
  plat::ManualLoop &m_loop;
  plat::WindowId m_window = 0;
};

class RouterSessionTest : public ::testing::Test {
protected:
  RouterSessionTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  ~RouterSessionTest() override {
    m_station.reset();
    m_backup.reset();
    m_router.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }
  void SetUp() override {
    dov::SetBugOutTraceLevel(4);
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
  }

  void StartRouter(qel::tools::TestRouterOptions options = {}) {
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(m_router->Start(0), 0);
  }
  void Connect(bool old_protocol = false, const char *backup = nullptr) {
    m_station = std::make_unique<Station>(m_loop, m_registry);
    if (backup)
      m_station->SetBackUpServer(backup);
    m_station->open("127.0.0.1", m_router->GetPortOffset(), "QUE1", "TRADER1", "pw1", old_protocol);
    ASSERT_TRUE(RunUntil([&] { return m_station->Connected() && SyncedSessions(*m_router) == 1; }));
  }
  static size_t SyncedSessions(qel::tools::TestRouter &router) {
    size_t synced = 0;
    for (size_t i = 0; i < router.SessionCount(); ++i)
      synced += router.Session(i)->IsSynced() ? 1 : 0;
    return synced;
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 5'000) {
    return m_loop.RunUntil(done, virtual_ms, 10);
  }
  void Publish(int count, qel::tools::TestRouter *router = nullptr) {
    router = router ? router : m_router.get();
    for (int i = 0; i < count; ++i) {
      router->Publish(
          router->MakeMessage("QUE1", "BRANCH1", 'A', "fill " + std::to_string(router->TodaysBook().size() + 1)));
    }
  }
  bool Received(size_t count) {
    return RunUntil([&] { return m_station->got.size() >= count; });
  }
  std::string Log() { return testkit::ReadAll(dov::GetBugFilePath()); }

  testkit::StationEnv m_env;
  dov::SessionRegistry m_registry{[] { return std::optional<uint64_t>(10'000); }};
  plat::ManualLoop m_loop;
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<qel::tools::TestRouter> m_backup;
  std::unique_ptr<Station> m_station;
};

TEST_F(RouterSessionTest, LogonAndEncryptedExchangeBothWays) {
  StartRouter();
  Connect();
  EXPECT_TRUE(m_station->IsLinkEncrypted());
  EXPECT_TRUE(m_router->Session(0)->IsLinkEncrypted());
  EXPECT_EQ(m_station->GetRemoteUserID(), "QELRTR");
  EXPECT_EQ(m_router->Session(0)->GetStationUser(), "TRADER1");
  EXPECT_EQ(m_router->Session(0)->GetQueueName(), "QUE1");

  Publish(3);
  ASSERT_TRUE(Received(3));
  EXPECT_THAT(m_station->Numbers(), ElementsAre(1, 2, 3));
  EXPECT_EQ(m_station->got[1].body, "fill 2");
  EXPECT_EQ(m_station->got[1].header.queue_name, "QUE1");
  EXPECT_EQ(m_station->got[1].header.sender_name, "BRANCH1");
  EXPECT_EQ(m_station->got[1].header.number, 2);
  EXPECT_EQ(m_station->got[1].header.type, 'A');
  ASSERT_TRUE(RunUntil([&] { return m_router->Session(0)->GetAcknowledged() == 3; }));

  EXPECT_EQ(m_station->SendMsg("ORDERS", 'O', "<DOVFIX 35=\"D\"/>"), dov::RouterClient::kSent);
  ASSERT_TRUE(RunUntil([&] { return m_router->Received().size() == 1; }));
  EXPECT_EQ(m_router->Received()[0].destination, "ORDERS");
  EXPECT_EQ(m_router->Received()[0].type, 'O');
  EXPECT_EQ(m_router->Received()[0].body, "<DOVFIX 35=\"D\"/>");
  ASSERT_TRUE(RunUntil([&] { return m_station->GetUnackedCount() == 0; }));

  // The journal holds the day so far; the password never reached the trace.
  EXPECT_EQ(m_station->GetJournal().GetRecordCount(), 3);
  EXPECT_THAT(Log(), Not(HasSubstr("pw1")));
}

TEST_F(RouterSessionTest, ABurstIsOfferedWhenItEndsAndMessagesTakenAreNotKept) {
  StartRouter();
  Connect();
  {
    qel::tools::TestRouter::Burst burst(*m_router);
    Publish(3);
    EXPECT_EQ(m_router->TodaysBook().size(), 3u);
    EXPECT_EQ(m_router->Session(0)->GetNextToSend(), 1);
  }
  EXPECT_GT(m_router->Session(0)->GetNextToSend(), 1); // what the window takes, at once
  ASSERT_TRUE(Received(3));
  EXPECT_THAT(m_station->Numbers(), ElementsAre(1, 2, 3));

  for (const char *body : {"a", "b"})
    EXPECT_EQ(m_station->SendMsg("ORDERS", 'X', body), dov::RouterClient::kSent);
  ASSERT_TRUE(RunUntil([&] { return m_router->Received().size() == 2; }));
  const std::vector<qel::tools::StationMessage> taken = m_router->TakeReceived();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[1].body, "b");
  EXPECT_TRUE(m_router->Received().empty());
  EXPECT_EQ(m_station->SendMsg("ORDERS", 'X', "c"), dov::RouterClient::kSent);
  ASSERT_TRUE(RunUntil([&] { return m_router->Received().size() == 1; }));
  EXPECT_EQ(m_router->Received()[0].body, "c");
}

TEST_F(RouterSessionTest, EchoDestinationGoesBackToEveryStation) {
  qel::tools::TestRouterOptions options;
  options.echo = {"BOOKQ"};
  StartRouter(options);
  Connect();
  Station desk(m_loop, m_registry);
  desk.open("127.0.0.1", m_router->GetPortOffset(), "QUE2", "TRADER2", "pw2", false);
  ASSERT_TRUE(RunUntil([&] { return desk.Connected() && SyncedSessions(*m_router) == 2; }));

  const std::string update = "<BookUpdate>\r\n<DOVFIX 11=\"a1-ABC-1\" 35=\"8\"/>\r\n</BookUpdate>";
  EXPECT_EQ(m_station->SendMsg("ORDERS", 'X', "<DOVFIX 35=\"D\"/>"), dov::RouterClient::kSent);
  EXPECT_EQ(m_station->SendMsg("BOOKQ", 'X', update.c_str()), dov::RouterClient::kSent);
  ASSERT_TRUE(RunUntil([&] { return m_station->got.size() == 1 && desk.got.size() == 1; }));
  for (const Station *station : {m_station.get(), &desk}) {
    EXPECT_EQ(station->got[0].body, update);
    EXPECT_EQ(station->got[0].header.queue_name, "BOOKQ");
    EXPECT_EQ(station->got[0].header.sender_name, "QUE1");
    EXPECT_EQ(station->got[0].header.type, 'X');
  }
  // Only the echo destination comes back; the router still records both.
  EXPECT_EQ(m_router->TodaysBook().size(), 1u);
  EXPECT_EQ(m_router->Received().size(), 2u);
}

TEST_F(RouterSessionTest, VersionSixAndOldProtocolStayPlain) {
  qel::tools::TestRouterOptions options;
  options.version = 6;
  StartRouter(options);
  Connect();
  EXPECT_FALSE(m_station->IsLinkEncrypted());
  EXPECT_EQ(m_station->GetVersion(), 6);
  Publish(1);
  ASSERT_TRUE(Received(1));

  m_station.reset();
  m_router.reset();
  StartRouter();
  Connect(/*old_protocol=*/true);
  EXPECT_EQ(m_station->GetVersion(), 1);
  EXPECT_FALSE(m_station->IsLinkEncrypted());
  EXPECT_FALSE(m_router->Session(0)->IsLinkEncrypted());
}

TEST_F(RouterSessionTest, SendWindowHoldsTheSecondMessageUntilTheRouterAcknowledges) {
  StartRouter();
  Connect();
  const std::string long_destination(273, 'd');
  struct Case {
    const char *destination;
    const char *body;
    int result;
  } refusals[] = {
      {"", "x", dov::RouterClient::kMissing},
      {long_destination.c_str(), "x", dov::RouterClient::kDestinationTooLong},
      {"ORDERS", "", dov::RouterClient::kTooLong},
  };
  for (const Case &c : refusals)
    EXPECT_EQ(m_station->SendMsg(c.destination, 'O', c.body), c.result);
  // Fits the plain limit but not an enciphered frame: refused, never queued.
  const std::string too_long(9871, 'b');
  EXPECT_EQ(m_station->SendMsg(std::string(120, 'd').c_str(), 'O', too_long.c_str()), dov::RouterClient::kTooLong);
  EXPECT_EQ(m_station->GetPendingCount(), 0u);

  EXPECT_EQ(m_station->SendMsg("ORDERS", 'O', "first"), 0);
  EXPECT_EQ(m_station->SendMsg("ORDERS", 'O', "second"), 0);
  EXPECT_EQ(m_station->GetPendingCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return m_router->Received().size() == 2; }));
  EXPECT_EQ(m_router->Received()[0].body, "first");
  EXPECT_EQ(m_router->Received()[1].body, "second");
  EXPECT_EQ(m_station->GetPendingCount(), 0u);
}

TEST_F(RouterSessionTest, ResumesAfterALostConnectionWithoutRepeats) {
  StartRouter();
  Connect();
  Publish(3);
  ASSERT_TRUE(Received(3));
  ASSERT_TRUE(RunUntil([&] { return m_router->Session(0)->GetAcknowledged() == 3; }));
  m_router->DropConnections();
  ASSERT_TRUE(RunUntil([&] { return m_station->GetState() == dov::SockFlop::kResetPending; }));
  EXPECT_EQ(m_station->GetResumeNumber(), 4);
  EXPECT_EQ(m_station->SendMsg("ORDERS", 'O', "while down"), dov::RouterClient::kNotConnected);
  Publish(2);
  // The timer reconnects 30 seconds after the loss and asks for message 4.
  ASSERT_TRUE(RunUntil([&] { return m_station->Connected() && SyncedSessions(*m_router) == 1; }, 40'000));
  ASSERT_TRUE(Received(5));
  EXPECT_THAT(m_station->Numbers(), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_EQ(m_station->GetJournal().GetRecordCount(), 5);
}

TEST_F(RouterSessionTest, SilentPrimarySwitchesToTheBackup) {
  StartRouter();
  // The backup listens on another loopback address with the same port.
  m_backup = std::make_unique<qel::tools::TestRouter>();
  ASSERT_EQ(m_backup->Start(m_router->GetPort(), 0x7F000002), 0);
  Connect(false, "127.0.0.2");
  Publish(3);
  Publish(5, m_backup.get());
  ASSERT_TRUE(Received(3));
  m_router->SetSilent(true);
  // Two minutes of silence bring a PING, one more without an answer the reset.
  m_loop.AdvanceMs(125'000);
  EXPECT_TRUE(m_station->IsPingOutstanding());
  m_loop.AdvanceMs(65'000);
  ASSERT_TRUE(RunUntil([&] { return m_station->GetHost() == "127.0.0.2" && m_station->Connected(); }, 60'000));
  EXPECT_EQ(m_station->switches, 1);
  EXPECT_EQ(m_station->GetBackUpServer(), "127.0.0.1");
  ASSERT_TRUE(Received(8));
  // The switch rewinds; the journal covers what was already here, so the
  // backup is asked only for what is new.
  EXPECT_THAT(m_station->Numbers(), ElementsAre(1, 2, 3, 1, 2, 3, 4, 5));
  EXPECT_TRUE(RunUntil([&] { return m_backup->Session(0)->GetAcknowledged() == 5; }));
}

TEST_F(RouterSessionTest, NewYorkDayRestartsTheNumbering) {
  // 23:59:00 in New York on 12 March 2026 (daylight time).
  m_env.clock.SetUtc(plat::SystemTime{2026, 3, 0, 13, 3, 59, 0, 0});
  StartRouter();
  Connect();
  Publish(2);
  ASSERT_TRUE(Received(2));
  ASSERT_TRUE(RunUntil([&] { return m_router->Session(0)->GetAcknowledged() == 2; }));
  m_loop.AdvanceMs(61'000);
  EXPECT_EQ(m_station->GetLastAcceptedNumber(), 0);
  Publish(1);
  ASSERT_TRUE(Received(3));
  EXPECT_EQ(m_station->got[2].number, 1);
  EXPECT_EQ(m_station->got[2].header.day, 13);
  // The session's journal stays yesterday's: today's message is not in it.
  EXPECT_EQ(m_station->GetJournal().GetRecordCount(), 2);
}

TEST_F(RouterSessionTest, RestartReplaysTheJournalAndAsksOnlyForTheRest) {
  StartRouter();
  Connect();
  Publish(3);
  ASSERT_TRUE(Received(3));
  ASSERT_TRUE(RunUntil([&] { return m_router->Session(0)->GetAcknowledged() == 3; }));
  const std::string journal = m_station->GetJournalPath();
  m_station->Close();
  m_station.reset();
  EXPECT_TRUE(plat::FileExists(journal));
  Publish(1);

  Connect();                                             // a new run of the station
  EXPECT_EQ(m_router->Session(0)->GetAcknowledged(), 3); // its SYNC asked for 4
  ASSERT_TRUE(Received(4));
  EXPECT_THAT(m_station->Numbers(), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(m_station->got[0].body, "fill 1");
  EXPECT_EQ(m_station->GetJournal().GetRecordCount(), 4);
}

TEST_F(RouterSessionTest, AStationKilledInAHandlerTakesThatMessageFromItsJournal) {
  StartRouter();
  Connect();
  Publish(6);
  ASSERT_TRUE(Received(6));
  ASSERT_TRUE(RunUntil([&] { return m_router->Session(0)->GetAcknowledged() == 6; }));
  // The station dies inside the handler of message 7: its disk stays as it
  // is at that moment, and the router never hears of 7 again.
  const std::string journal = m_station->GetJournalPath();
  const std::string at_death = journal + ".at-death";
  m_station->onMessage = [&](int32_t n) {
    if (n != 7)
      return;
    std::filesystem::copy_file(journal, at_death);
    m_router->DropConnections();
    throw std::runtime_error("killed in the handler");
  };
  Publish(1);
  ASSERT_TRUE(Received(7));
  m_station.reset();
  std::filesystem::copy_file(at_death, journal, std::filesystem::copy_options::overwrite_existing);
  Publish(1);

  Connect(); // the station's next run
  // Its SYNC asked for 8: 7 came from the journal.
  EXPECT_EQ(m_router->Session(0)->GetAcknowledged(), 7);
  ASSERT_TRUE(Received(8));
  EXPECT_THAT(m_station->Numbers(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_EQ(m_station->got[6].body, "fill 7");
  EXPECT_EQ(m_station->got[7].body, "fill 8");
  EXPECT_TRUE(RunUntil([&] { return m_router->Session(0)->GetAcknowledged() == 8; }));
  EXPECT_EQ(m_router->Session(0)->GetNextToSend(), 9);
}

TEST_F(RouterSessionTest, ALostMessageDrawsABoundedNumberOfSyncs) {
  // The router restarts its whole window at every SYNC; without a bound, each
  // message in flight behind the gap would draw another one.
  qel::tools::TestRouterOptions options;
  options.window = 5;
  options.drop = 3;
  StartRouter(options);
  m_registry.SetMaxWindowSize(5); // the station's setting for internet users
  Connect();
  ASSERT_EQ(m_router->Session(0)->GetWindowSize(), 5);
  Publish(60);
  ASSERT_TRUE(Received(60)) << testing::PrintToString(m_station->Numbers()) << " syncs " << m_router->SyncCount();
  std::vector<int32_t> expected;
  for (int32_t n = 1; n <= 60; ++n)
    expected.push_back(n);
  EXPECT_THAT(m_station->Numbers(), ElementsAreArray(expected));
  // The opening SYNC and the one for message 3.
  EXPECT_EQ(m_router->SyncCount(), 2u);
  std::cout << "SYNCs for a 60-message day with message 3 lost once: " << m_router->SyncCount() << "\n";
}

// A router that sends what it likes, one scripted case per connection: it
// signs on (plain, version 6), waits for the station's SYNC, sends the
// message asked for and then the case's bytes, and closes.
class HostileRouter {
public:
  explicit HostileRouter(std::vector<std::string> cases) : m_cases(std::move(cases)) {
    m_thread = std::thread([this] { Run(); });
  }
  ~HostileRouter() {
    m_stop = true;
    m_thread.join();
  }
  uint16_t port() const { return m_listener.port(); }
  size_t Served() const { return m_served.load(); }
  // SYNC numbers the station asked for, one per connection.
  std::vector<long> Asked() {
    std::lock_guard lock(m_mutex);
    return m_asked;
  }

  static std::string Frame(const std::string &payload, const char *marker = "#$FF") {
    char header[16];
    snprintf(header, sizeof header, "%s%04d", marker, static_cast<int>(payload.size() + 8));
    return header + payload;
  }
  static std::string Message(long n) {
    return std::to_string(n) + "\nQUE1 HOSTILE " + std::to_string(n) + " A 031226 093000\nbody " + std::to_string(n);
  }

private:
  void Run() {
    for (const std::string &bytes : m_cases) {
      int fd = -1;
      while (fd < 0 && !m_stop)
        fd = m_listener.AcceptOne();
      if (fd < 0)
        return;
      Serve(fd, bytes);
      close(fd);
      ++m_served;
    }
  }
  void Serve(int fd, const std::string &bytes) {
    std::string in;
    bool signed_on = false, versioned = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) != 1)
        continue;
      char buffer[4096];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0)
        return;
      in.append(buffer, static_cast<size_t>(n));
      while (in.size() >= 8) {
        const size_t length = static_cast<size_t>(atoi(in.substr(4, 4).c_str()));
        if (length < 8 || in.size() < length)
          break;
        const std::string payload = in.substr(8, length - 8);
        in.erase(0, length);
        if (!signed_on && payload.rfind("SIGNON ", 0) == 0) {
          signed_on = true;
          Send(fd, Frame("SIGNON HOSTILE"));
        } else if (!versioned && payload.rfind("VERSION ", 0) == 0) {
          versioned = true;
          Send(fd, Frame("VERSION 6"));
        } else if (payload.rfind("SYNC ", 0) == 0) {
          const long asked = atol(payload.c_str() + 5);
          {
            std::lock_guard lock(m_mutex);
            m_asked.push_back(asked);
          }
          Send(fd, Frame(Message(asked)) + bytes);
          // Time for the station to read it all before the close.
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return;
        }
      }
    }
  }
  static void Send(int fd, const std::string &bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
        return; // the station dropped the connection: that is its right
      sent += static_cast<size_t>(n);
    }
  }

  testkit::RawListener m_listener;
  std::vector<std::string> m_cases;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<size_t> m_served{0};
  std::mutex m_mutex;
  std::vector<long> m_asked;
};

TEST_F(RouterSessionTest, AHostileRouterNeverStopsTheStation) {
  using F = HostileRouter;
  std::string garbage;
  uint32_t x = 12345;
  for (int i = 0; i < 20'000; ++i)
    garbage += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  std::string flood;
  for (int i = 0; i < 2'000; ++i)
    flood += F::Frame("999999\nflood");
  std::string numbers;
  for (const char *text : {"SYNC 2147483648", "SYNC -1", "SYNC 99999999999999999999", "OK 2147483648", "OK -2147483649",
                           "VERSION 2147483648 2147483648", "VERSION 7 -5", "PING", "2147483648\nbeyond",
                           "4294967297\nwraps to 1", "-1\nnegative"}) {
    numbers += F::Frame(text);
  }
  const std::vector<std::string> cases = {
      "#$FFabcdmore",                     // length field not a number
      "#$FF9999" + std::string(100, 'x'), // huge length, cut short by the close
      "#$XX0012PING",                     // unknown marker
      F::Frame("PING", "#$FE"),           // enciphered frame on a plain link
      std::string("#$FF0012PI\0G", 12),   // a NUL inside
      garbage,                            // 20,000 bytes of noise
      F::Frame("OK 0").substr(0, 6),      // a cut frame
      numbers,                            // numbers at and beyond 32 bits
      F::Frame("999999\nfar ahead") + F::Frame("1\nrepeated"),
      flood,                                         // out-of-order flood
      F::Frame("SIGNON " + std::string(5'000, 'x')), // a huge SIGNON id
      F::Frame("CLOSE 9999999999 going away"),       // a close with a number beyond 32 bits
  };
  HostileRouter router(cases);
  m_station = std::make_unique<Station>(m_loop, m_registry);
  m_station->open("127.0.0.1", router.port() - 2090, "QUE1", "TRADER1", "pw1", false);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() >= cases.size() && router.Served() == cases.size(); },
                              cases.size() * 60'000, 100))
      << m_station->got.size() << " messages after " << router.Served() << " connections";
  // Every message once, in order, each connection resuming where the last
  // left off.
  std::vector<int32_t> expected;
  for (int32_t n = 1; n <= static_cast<int32_t>(cases.size()); ++n)
    expected.push_back(n);
  EXPECT_THAT(m_station->Numbers(), ElementsAreArray(expected));
  std::vector<long> asked(expected.begin(), expected.end());
  EXPECT_THAT(router.Asked(), ElementsAreArray(asked));
  EXPECT_EQ(m_station->got.back().body, "body " + std::to_string(cases.size()));
}

// What a router on a plain socket has been sent and not read yet; with
// at_least, waits up to a second of real time for that many bytes (a busy
// machine may hand loopback bytes on a little later).
std::string Waiting(int fd, size_t at_least = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
    std::string waiting = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    if (waiting.size() >= at_least || std::chrono::steady_clock::now() >= deadline)
      return waiting;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The payload of the next frame a router on a plain socket reads.
std::string NextPayload(int fd) {
  const std::string header = testkit::ReadExactly(fd, 8);
  if (header.size() != 8)
    return "<none>";
  return testkit::ReadExactly(fd, static_cast<size_t>(atoi(header.substr(4).c_str())) - 8);
}

TEST_F(RouterSessionTest, TheAcknowledgementsOfOneReadLeaveTogetherAfterItsJournal) {
  using F = HostileRouter;
  testkit::RawListener listener;
  m_station = std::make_unique<Station>(m_loop, m_registry);
  m_station->open("127.0.0.1", listener.port() - 2090, "QUE1", "TRADER1", "pw1", false);
  ASSERT_TRUE(RunUntil([&] { return m_station->GetState() >= dov::SockFlop::kConnecting; }));
  const int fd = listener.AcceptOne();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(RunUntil([&] { return !Waiting(fd).empty(); }));
  EXPECT_EQ(NextPayload(fd).rfind("SIGNON ", 0), 0u);
  testkit::SendAll(fd, F::Frame("SIGNON RAWRTR"));
  ASSERT_TRUE(RunUntil([&] { return !Waiting(fd).empty(); }));
  EXPECT_EQ(NextPayload(fd).rfind("VERSION ", 0), 0u);
  testkit::SendAll(fd, F::Frame("VERSION 6"));
  ASSERT_TRUE(RunUntil([&] { return Waiting(fd).find("SYNC 1") != std::string::npos; }));
  for (std::string payload; payload != "SYNC 1";)
    payload = NextPayload(fd);

  const std::string journal = m_station->GetJournalPath();
  const auto on_disk = [&] { return static_cast<int64_t>(std::filesystem::file_size(journal)); };
  const int64_t header = on_disk();
  const std::string day = qel::tools::TestRouter::NewYorkDay();
  const std::string mmddyy = day.substr(4, 2) + day.substr(6, 2) + day.substr(2, 2);
  std::string burst;
  for (int n = 1; n <= 5; ++n)
    burst += F::Frame(std::to_string(n) + "\nQUE1 RAWRTR " + std::to_string(n) + " A " + mmddyy + " 093000\nbody " +
                      std::to_string(n));
  std::string oks;
  for (int n = 1; n <= 5; ++n)
    oks += F::Frame("OK " + std::to_string(n));
  const std::string hello = F::Frame("0\nDEST X\nhello");
  std::vector<std::string> seen; // what the router could read as each message was handled
  std::vector<int64_t> written;  // the journal on disk meanwhile
  m_station->onMessage = [&](int32_t n) {
    seen.push_back(Waiting(fd, n == 5 ? oks.size() + hello.size() : 0));
    written.push_back(on_disk());
    if (n == 2) {
      // A timer tick inside the read (a message box's loop) sends what the
      // read holds.
      m_station->OnTimer();
      seen.push_back(Waiting(fd, oks.size()));
      written.push_back(on_disk());
    }
    if (n == 4)
      EXPECT_EQ(m_station->SendMsg("DEST", 'X', "hello"), dov::RouterClient::kSent);
  };
  testkit::SendAll(fd, burst);
  ASSERT_TRUE(Received(5));
  ASSERT_TRUE(RunUntil([&] { return Waiting(fd).find("hello") != std::string::npos; }));

  // All five on file before the first is handed on; nothing leaves while
  // the read is handled but what the tick and the data message sent, in
  // order.
  EXPECT_THAT(seen, ElementsAre("", "", oks, oks, oks, oks + hello));
  ASSERT_EQ(written.size(), 6u);
  EXPECT_GT(written[0], header);
  EXPECT_EQ(written[0], m_station->GetJournal().GetFileSize());
  EXPECT_THAT(written, Each(written[0]));
  for (const char *payload : {"OK 1", "OK 2", "OK 3", "OK 4", "OK 5", "0\nDEST X\nhello"})
    EXPECT_EQ(NextPayload(fd), payload);
  EXPECT_EQ(m_station->GetJournal().GetRecordCount(), 5);
  EXPECT_EQ(on_disk(), m_station->GetJournal().GetFileSize());
  close(fd);
}

// A raw router on loopback that the station signed on to in the clear, past
// the station's first SYNC.
class RawRouterSessionTest : public RouterSessionTest {
protected:
  // The accepted socket of a fresh station's connection, signed on.
  int SignOnRaw(testkit::RawListener &listener) {
    using F = HostileRouter;
    if (!m_station) {
      m_station = std::make_unique<Station>(m_loop, m_registry);
      m_station->open("127.0.0.1", listener.port() - 2090, "QUE1", "TRADER1", "pw1", false);
    }
    // A station that lost its connection tries again on its timer.
    EXPECT_TRUE(RunUntil(
        [&] {
          return m_station->GetState() == dov::SockFlop::kConnecting ||
                 m_station->GetState() == dov::SockFlop::kConnected;
        },
        120'000));
    const int fd = listener.AcceptOne();
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(RunUntil([&] { return !Waiting(fd).empty(); }, 60'000));
    EXPECT_EQ(NextPayload(fd).rfind("SIGNON ", 0), 0u);
    testkit::SendAll(fd, F::Frame("SIGNON RAWRTR"));
    EXPECT_TRUE(RunUntil([&] { return !Waiting(fd).empty(); }));
    EXPECT_EQ(NextPayload(fd).rfind("VERSION ", 0), 0u);
    testkit::SendAll(fd, F::Frame("VERSION 6"));
    EXPECT_TRUE(RunUntil([&] { return Waiting(fd).find("SYNC ") != std::string::npos; }));
    for (std::string payload; payload.rfind("SYNC ", 0) != 0;)
      payload = NextPayload(fd);
    return fd;
  }
};

// Many messages let out by one read, more than the socket takes at once:
// what the socket took in part goes on as it drains (a rest never waits for
// a frame that may not come), every message once and in order; when the
// router closes mid-way, the messages it never had whole go on the next
// connection, after the last one it had.
TEST_F(RawRouterSessionTest, ManyMessagesOfOneReadGoInOrderThroughAFullSocket) {
  using F = HostileRouter;
  constexpr int kMessages = 120;
  const auto body = [](int i) {
    return "m" + std::to_string(i) + " " + std::string(9'000, static_cast<char>('a' + i % 26));
  };
  // The payload of the router's next frame, read as the station's loop runs
  // (the station sends the rest of a lot as its socket drains).
  std::string stream;
  const auto next_payload = [&](int fd) -> std::string {
    for (;;) {
      if (stream.size() >= 8) {
        const size_t length = static_cast<size_t>(atoi(stream.substr(4, 4).c_str()));
        if (length >= 8 && stream.size() >= length) {
          std::string payload = stream.substr(8, length - 8);
          stream.erase(0, length);
          return payload;
        }
      }
      if (!RunUntil([&] { return !Waiting(fd).empty(); }))
        return "<none>";
      char buffer[65536];
      const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0)
        stream.append(buffer, static_cast<size_t>(n));
    }
  };
  const auto message = [&](int i) { return "0\nDEST X\n" + body(i); };
  for (const bool close_mid_way : {false, true}) {
    SCOPED_TRACE(close_mid_way);
    testkit::RawListener listener;
    m_station.reset();
    int fd = SignOnRaw(listener);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < kMessages; ++i)
      ASSERT_EQ(m_station->SendMsg("DEST", 'X', body(i).c_str()), dov::RouterClient::kSent);
    // The first went at once; each OK 0 of the router's one write sends the next.
    EXPECT_TRUE(next_payload(fd) == message(0));
    std::string oks;
    for (int i = 1; i < kMessages; ++i)
      oks += F::Frame("OK 0");
    testkit::SendAll(fd, oks);
    int next = 1;
    if (close_mid_way) {
      // Much of the lot still waits in the station when the router goes.
      for (; next < 4; ++next)
        ASSERT_TRUE(next_payload(fd) == message(next)) << next;
      close(fd);
      stream.clear();
      ASSERT_TRUE(RunUntil([&] { return m_station->GetState() != dov::SockFlop::kConnected; }, 60'000));
      ASSERT_GT(m_station->GetPendingCount(), 0u);
      fd = SignOnRaw(listener);
      ASSERT_GE(fd, 0);
      // The router had the first four whole (the fourth it read itself):
      // what follows starts at the first it may not have had whole.
      const std::string first = next_payload(fd);
      const size_t at = first.find("\nm");
      ASSERT_NE(at, std::string::npos) << first.substr(0, 40);
      next = std::stoi(first.substr(at + 2));
      ASSERT_GE(next, 4);
      ASSERT_LE(next, kMessages - 1);
      ASSERT_TRUE(first == message(next)) << next;
      ++next;
      // The window of one sends the rest an OK at a time.
      for (; next < kMessages; ++next) {
        testkit::SendAll(fd, F::Frame("OK 0"));
        ASSERT_TRUE(next_payload(fd) == message(next)) << next;
      }
    } else {
      for (; next < kMessages; ++next)
        ASSERT_TRUE(next_payload(fd) == message(next)) << next;
    }
    EXPECT_EQ(m_station->GetPendingCount(), 0u);
    m_loop.AdvanceMs(100);
    m_loop.PollSockets(20);
    m_loop.RunPending();
    EXPECT_EQ(Waiting(fd), "");
    EXPECT_TRUE(stream.empty());
    close(fd);
  }
}

TEST_F(RouterSessionTest, AStationsNumbersNeverStopTheRouter) {
  StartRouter();
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(m_router->GetPort());
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&sin), sizeof sin), 0);
  using F = HostileRouter;
  testkit::SendAll(fd, F::Frame("SIGNON RAW pw QUE1") + F::Frame("VERSION 6") + F::Frame("SYNC 1"));
  ASSERT_TRUE(RunUntil([&] { return SyncedSessions(*m_router) == 1; }));
  Publish(2); // message 1 goes out and fills the window
  testkit::SendAll(fd, F::Frame("OK 2147483648") + F::Frame("SYNC 99999999999") + F::Frame("OK -1") +
                           F::Frame("OK 4294967295") + F::Frame("CLOSE 2147483648"));
  m_loop.AdvanceMs(100);
  m_loop.PollSockets(50);
  m_loop.RunPending();
  ASSERT_EQ(m_router->SessionCount(), 1u);
  EXPECT_EQ(m_router->Session(0)->GetAcknowledged(), 0);
  EXPECT_EQ(m_router->Session(0)->GetNextToSend(), 2);
  close(fd);
  ASSERT_TRUE(RunUntil([&] { return m_router->SessionCount() == 0; }));
  // The next station is served as ever.
  Connect();
  ASSERT_TRUE(Received(2));
  EXPECT_THAT(m_station->Numbers(), ElementsAre(1, 2));
}

TEST_F(RouterSessionTest, AnEncipheredUserIdReachesSignonByteForByte) {
  // The cipher's alphabet ends "+-": an enciphered id may begin or end with
  // either, and must not be trimmed like a typed one.
  StartRouter();
  m_station = std::make_unique<Station>(m_loop, m_registry);
  m_station->SetEncipheredUserId(true);
  m_station->open("127.0.0.1", m_router->GetPortOffset(), "QUE1", "-Ab9+x+", "pw1", false);
  ASSERT_TRUE(RunUntil([&] { return m_station->Connected() && SyncedSessions(*m_router) == 1; }));
  EXPECT_EQ(m_router->Session(0)->GetStationUser(), "-Ab9+x+");
  // The station's own lines mask it (the router's line naming its peer is
  // the router's).
  EXPECT_THAT(Log(), HasSubstr("Session ID '****'"));
}

TEST_F(RouterSessionTest, RefusedLogonEndsTheSessionWithTheRoutersReason) {
  qel::tools::TestRouterOptions options;
  options.password = "right";
  StartRouter(options);
  m_station = std::make_unique<Station>(m_loop, m_registry);
  m_station->open("127.0.0.1", m_router->GetPortOffset(), "QUE1", "TRADER1", "wrong", false);
  ASSERT_TRUE(RunUntil([&] { return m_station->GetSessionState() == dov::FlipFlop::kClosed; }));
  EXPECT_THAT(m_station->GetCloseText(), HasSubstr("INCORPSWD"));
  EXPECT_THAT(Log(), Not(HasSubstr("wrong")));
}

// A logon text as the station's document enciphers it for SIGNON.
std::string EncipherLogonText(const std::string &plain) {
  dov::CQelEncryptionAlgorithms cipher;
  const dov::KeyWords key =
      dov::ReadKeyWords(dov::kLogonKeyWordAKey, dov::kLogonKeyWordBKey, dov::kDefaultLogonKeyWords);
  std::string out;
  EXPECT_TRUE(cipher.SetAlgorithm(1, key.a, key.b) && cipher.Encrypt_Id_1(plain, out));
  return out;
}

TEST_F(RouterSessionTest, DataInjectedInTheClearOnAnEncipheredLinkNeverReachesTheStation) {
  StartRouter();
  Connect();
  ASSERT_TRUE(m_station->IsLinkEncrypted());
  // Someone on the path writes the router's next message in the clear.
  const std::string forged = m_router->MakeMessage("QUE1", "BRANCH1", 'A', "forged fill");
  m_router->InjectInTheClear("1\n" + forged);
  m_router->InjectInTheClear("PING"); // the link's own control frames still pass
  Publish(1);
  ASSERT_TRUE(Received(1));
  m_loop.AdvanceMs(100);
  m_loop.PollSockets(50);
  m_loop.RunPending();
  ASSERT_EQ(m_station->got.size(), 1u);
  EXPECT_EQ(m_station->got[0].body, "fill 1");
  EXPECT_EQ(m_station->GetRefusedPlainDataCount(), 1u);
  EXPECT_TRUE(m_station->Connected());
  EXPECT_THAT(Log(), HasSubstr("plain data frame on an enciphered link refused"));
}

TEST_F(RouterSessionTest, EncipheredPasswordLongerThanItsFieldIsRefusedBeforeLogon) {
  // The longest password whose enciphered text fits the SIGNON field.
  size_t longest = dov::FlipFlop::kIdLength;
  while (longest > 0 && !dov::FlipFlop::FitsLogonField(EncipherLogonText(std::string(longest, 'p'))))
    --longest;
  ASSERT_GT(longest, 8u);
  const std::string fits(longest, 'p');
  const std::string too_long(longest + 1, 'p');

  qel::tools::TestRouterOptions options;
  options.enciphered_logon = true; // as test-router --enciphered
  options.user = "TRADER1_BR1";
  options.password = too_long;
  StartRouter(options);
  m_station = std::make_unique<Station>(m_loop, m_registry);
  m_station->SetEncipheredUserId(true);
  // Cut to 63 characters it could never match: no connection is made.
  EXPECT_FALSE(m_station->open("127.0.0.1", m_router->GetPortOffset(), "QUE1", EncipherLogonText("TRADER1_BR1").c_str(),
                               EncipherLogonText(too_long).c_str(), false));
  m_loop.AdvanceMs(60'000);
  m_loop.PollSockets(50);
  m_loop.RunPending();
  EXPECT_EQ(m_router->SignonCount(), 0u);
  EXPECT_THAT(Log(), HasSubstr("does not fit the logon field of 63 characters"));

  // The longest that fits reaches the router whole and logs on.
  m_station.reset();
  m_router.reset();
  options.password = fits;
  StartRouter(options);
  m_station = std::make_unique<Station>(m_loop, m_registry);
  m_station->SetEncipheredUserId(true);
  EXPECT_TRUE(m_station->open("127.0.0.1", m_router->GetPortOffset(), "QUE1", EncipherLogonText("TRADER1_BR1").c_str(),
                              EncipherLogonText(fits).c_str(), false));
  ASSERT_TRUE(RunUntil([&] { return m_station->Connected() && SyncedSessions(*m_router) == 1; }));
  EXPECT_EQ(m_router->Session(0)->GetStationPassword(), fits);
}

TEST_F(RouterSessionTest, RouterComingBackOnVersionSixAfterAnEncipheredLinkIsLogged) {
  StartRouter();
  Connect();
  ASSERT_TRUE(m_station->IsLinkEncrypted());
  EXPECT_THAT(Log(), Not(HasSubstr("an earlier connection settled")));
  // The same address now answers with version 6.
  const uint16_t port = m_router->GetPort();
  m_router.reset();
  qel::tools::TestRouterOptions options;
  options.version = 6;
  m_router = std::make_unique<qel::tools::TestRouter>(options);
  ASSERT_EQ(m_router->Start(port), 0);
  ASSERT_TRUE(RunUntil([&] { return m_station->Connected() && SyncedSessions(*m_router) == 1; }, 120'000));
  EXPECT_FALSE(m_station->IsLinkEncrypted());
  EXPECT_THAT(Log(), HasSubstr("RemoteUserID 'QELRTR' settled version 6, an earlier connection settled 7"));
  Publish(1);
  ASSERT_TRUE(Received(1));
}

} // namespace

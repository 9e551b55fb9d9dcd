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
#include <iostream>
#include <memory>
#include <mutex>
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
#include "tools/TestRouter.h"

namespace {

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
  Station(plat::ManualLoop &loop, dov::SessionRegistry &registry) : RouterClient(registry), loop_(loop) {
    window_ = loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) {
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
    Initialize(window_);
    SetNotifyOnSwitch(true);
    loop.SetTimer(window_, kTimerId, 250);
  }
  ~Station() override {
    Shutdown();
    loop_.DestroyWindow(window_);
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

protected:
  int OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t number) override {
    got.push_back({number, std::string(body, static_cast<size_t>(length)), header});
    return 0;
  }

private:
  plat::ManualLoop &loop_;
  plat::WindowId window_ = 0;
};

class RouterSessionTest : public ::testing::Test {
protected:
  RouterSessionTest() : loop_(env_.clock) { plat::SetLoop(&loop_); }
  ~RouterSessionTest() override {
    station_.reset();
    backup_.reset();
    router_.reset();
    loop_.RunPending();
    plat::SetLoop(nullptr);
  }
  void SetUp() override {
    dov::SetBugOutTraceLevel(4);
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
  }

  void StartRouter(qel::tools::TestRouterOptions options = {}) {
    router_ = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(router_->Start(0), 0);
  }
  void Connect(bool old_protocol = false, const char *backup = nullptr) {
    station_ = std::make_unique<Station>(loop_, registry_);
    if (backup)
      station_->SetBackUpServer(backup);
    station_->open("127.0.0.1", router_->GetPortOffset(), "QUE1", "TRADER1", "pw1", old_protocol);
    ASSERT_TRUE(RunUntil([&] { return station_->Connected() && SyncedSessions(*router_) == 1; }));
  }
  static size_t SyncedSessions(qel::tools::TestRouter &router) {
    size_t synced = 0;
    for (size_t i = 0; i < router.SessionCount(); ++i)
      synced += router.Session(i)->IsSynced() ? 1 : 0;
    return synced;
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 5'000) {
    return loop_.RunUntil(done, virtual_ms, 10);
  }
  void Publish(int count, qel::tools::TestRouter *router = nullptr) {
    router = router ? router : router_.get();
    for (int i = 0; i < count; ++i) {
      router->Publish(
          router->MakeMessage("QUE1", "BRANCH1", 'A', "fill " + std::to_string(router->TodaysBook().size() + 1)));
    }
  }
  bool Received(size_t count) {
    return RunUntil([&] { return station_->got.size() >= count; });
  }
  std::string Log() { return testkit::ReadAll(dov::GetBugFilePath()); }

  testkit::StationEnv env_;
  dov::SessionRegistry registry_{[] { return std::optional<uint64_t>(10'000); }};
  plat::ManualLoop loop_;
  std::unique_ptr<qel::tools::TestRouter> router_;
  std::unique_ptr<qel::tools::TestRouter> backup_;
  std::unique_ptr<Station> station_;
};

TEST_F(RouterSessionTest, LogonAndEncryptedExchangeBothWays) {
  StartRouter();
  Connect();
  EXPECT_TRUE(station_->IsLinkEncrypted());
  EXPECT_TRUE(router_->Session(0)->IsLinkEncrypted());
  EXPECT_EQ(station_->GetRemoteUserID(), "QELRTR");
  EXPECT_EQ(router_->Session(0)->GetStationUser(), "TRADER1");
  EXPECT_EQ(router_->Session(0)->GetQueueName(), "QUE1");

  Publish(3);
  ASSERT_TRUE(Received(3));
  EXPECT_THAT(station_->Numbers(), ElementsAre(1, 2, 3));
  EXPECT_EQ(station_->got[1].body, "fill 2");
  EXPECT_EQ(station_->got[1].header.queue_name, "QUE1");
  EXPECT_EQ(station_->got[1].header.sender_name, "BRANCH1");
  EXPECT_EQ(station_->got[1].header.number, 2);
  EXPECT_EQ(station_->got[1].header.type, 'A');
  ASSERT_TRUE(RunUntil([&] { return router_->Session(0)->GetAcknowledged() == 3; }));

  EXPECT_EQ(station_->SendMsg("ORDERS", 'O', "<DOVFIX 35=\"D\"/>"), dov::RouterClient::kSent);
  ASSERT_TRUE(RunUntil([&] { return router_->Received().size() == 1; }));
  EXPECT_EQ(router_->Received()[0].destination, "ORDERS");
  EXPECT_EQ(router_->Received()[0].type, 'O');
  EXPECT_EQ(router_->Received()[0].body, "<DOVFIX 35=\"D\"/>");
  ASSERT_TRUE(RunUntil([&] { return station_->GetUnackedCount() == 0; }));

  // The journal holds the day so far; the password never reached the trace.
  EXPECT_EQ(station_->GetJournal().GetRecordCount(), 3);
  EXPECT_THAT(Log(), Not(HasSubstr("pw1")));
}

TEST_F(RouterSessionTest, VersionSixAndOldProtocolStayPlain) {
  qel::tools::TestRouterOptions options;
  options.version = 6;
  StartRouter(options);
  Connect();
  EXPECT_FALSE(station_->IsLinkEncrypted());
  EXPECT_EQ(station_->GetVersion(), 6);
  Publish(1);
  ASSERT_TRUE(Received(1));

  station_.reset();
  router_.reset();
  StartRouter();
  Connect(/*old_protocol=*/true);
  EXPECT_EQ(station_->GetVersion(), 1);
  EXPECT_FALSE(station_->IsLinkEncrypted());
  EXPECT_FALSE(router_->Session(0)->IsLinkEncrypted());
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
    EXPECT_EQ(station_->SendMsg(c.destination, 'O', c.body), c.result);
  // Fits the plain limit but not an enciphered frame: refused, never queued.
  const std::string too_long(9871, 'b');
  EXPECT_EQ(station_->SendMsg(std::string(120, 'd').c_str(), 'O', too_long.c_str()), dov::RouterClient::kTooLong);
  EXPECT_EQ(station_->GetPendingCount(), 0u);

  EXPECT_EQ(station_->SendMsg("ORDERS", 'O', "first"), 0);
  EXPECT_EQ(station_->SendMsg("ORDERS", 'O', "second"), 0);
  EXPECT_EQ(station_->GetPendingCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return router_->Received().size() == 2; }));
  EXPECT_EQ(router_->Received()[0].body, "first");
  EXPECT_EQ(router_->Received()[1].body, "second");
  EXPECT_EQ(station_->GetPendingCount(), 0u);
}

TEST_F(RouterSessionTest, ResumesAfterALostConnectionWithoutRepeats) {
  StartRouter();
  Connect();
  Publish(3);
  ASSERT_TRUE(Received(3));
  ASSERT_TRUE(RunUntil([&] { return router_->Session(0)->GetAcknowledged() == 3; }));
  router_->DropConnections();
  ASSERT_TRUE(RunUntil([&] { return station_->GetState() == dov::SockFlop::kResetPending; }));
  EXPECT_EQ(station_->GetResumeNumber(), 4);
  EXPECT_EQ(station_->SendMsg("ORDERS", 'O', "while down"), dov::RouterClient::kNotConnected);
  Publish(2);
  // The timer reconnects 30 seconds after the loss and asks for message 4.
  ASSERT_TRUE(RunUntil([&] { return station_->Connected() && SyncedSessions(*router_) == 1; }, 40'000));
  ASSERT_TRUE(Received(5));
  EXPECT_THAT(station_->Numbers(), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_EQ(station_->GetJournal().GetRecordCount(), 5);
}

TEST_F(RouterSessionTest, SilentPrimarySwitchesToTheBackup) {
  StartRouter();
  // The backup listens on another loopback address with the same port.
  backup_ = std::make_unique<qel::tools::TestRouter>();
  ASSERT_EQ(backup_->Start(router_->GetPort(), 0x7F000002), 0);
  Connect(false, "127.0.0.2");
  Publish(3);
  Publish(5, backup_.get());
  ASSERT_TRUE(Received(3));
  router_->SetSilent(true);
  // Two minutes of silence bring a PING, one more without an answer the reset.
  loop_.AdvanceMs(125'000);
  EXPECT_TRUE(station_->IsPingOutstanding());
  loop_.AdvanceMs(65'000);
  ASSERT_TRUE(RunUntil([&] { return station_->GetHost() == "127.0.0.2" && station_->Connected(); }, 60'000));
  EXPECT_EQ(station_->switches, 1);
  EXPECT_EQ(station_->GetBackUpServer(), "127.0.0.1");
  ASSERT_TRUE(Received(8));
  // The switch rewinds; the journal covers what was already here, so the
  // backup is asked only for what is new.
  EXPECT_THAT(station_->Numbers(), ElementsAre(1, 2, 3, 1, 2, 3, 4, 5));
  EXPECT_TRUE(RunUntil([&] { return backup_->Session(0)->GetAcknowledged() == 5; }));
}

TEST_F(RouterSessionTest, NewYorkDayRestartsTheNumbering) {
  // 23:59:00 in New York on 12 March 2026 (daylight time).
  env_.clock.SetUtc(plat::SystemTime{2026, 3, 0, 13, 3, 59, 0, 0});
  StartRouter();
  Connect();
  Publish(2);
  ASSERT_TRUE(Received(2));
  ASSERT_TRUE(RunUntil([&] { return router_->Session(0)->GetAcknowledged() == 2; }));
  loop_.AdvanceMs(61'000);
  EXPECT_EQ(station_->GetLastAcceptedNumber(), 0);
  Publish(1);
  ASSERT_TRUE(Received(3));
  EXPECT_EQ(station_->got[2].number, 1);
  EXPECT_EQ(station_->got[2].header.day, 13);
  // The session's journal stays yesterday's: today's message is not in it.
  EXPECT_EQ(station_->GetJournal().GetRecordCount(), 2);
}

TEST_F(RouterSessionTest, RestartReplaysTheJournalAndAsksOnlyForTheRest) {
  StartRouter();
  Connect();
  Publish(3);
  ASSERT_TRUE(Received(3));
  ASSERT_TRUE(RunUntil([&] { return router_->Session(0)->GetAcknowledged() == 3; }));
  const std::string journal = station_->GetJournalPath();
  station_->Close();
  station_.reset();
  EXPECT_TRUE(plat::FileExists(journal));
  Publish(1);

  Connect();                                            // a new run of the station
  EXPECT_EQ(router_->Session(0)->GetAcknowledged(), 3); // its SYNC asked for 4
  ASSERT_TRUE(Received(4));
  EXPECT_THAT(station_->Numbers(), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(station_->got[0].body, "fill 1");
  EXPECT_EQ(station_->GetJournal().GetRecordCount(), 4);
}

TEST_F(RouterSessionTest, ALostMessageDrawsABoundedNumberOfSyncs) {
  // The router restarts its whole window at every SYNC; without a bound, each
  // message in flight behind the gap would draw another one.
  qel::tools::TestRouterOptions options;
  options.window = 5;
  options.drop = 3;
  StartRouter(options);
  registry_.SetMaxWindowSize(5); // the station's setting for internet users
  Connect();
  ASSERT_EQ(router_->Session(0)->GetWindowSize(), 5);
  Publish(60);
  ASSERT_TRUE(Received(60)) << testing::PrintToString(station_->Numbers()) << " syncs " << router_->SyncCount();
  std::vector<int32_t> expected;
  for (int32_t n = 1; n <= 60; ++n)
    expected.push_back(n);
  EXPECT_THAT(station_->Numbers(), ElementsAreArray(expected));
  // The opening SYNC and the one for message 3.
  EXPECT_EQ(router_->SyncCount(), 2u);
  std::cout << "SYNCs for a 60-message day with message 3 lost once: " << router_->SyncCount() << "\n";
}

// A router that sends what it likes, one scripted case per connection: it
// signs on (plain, version 6), waits for the station's SYNC, sends the
// message asked for and then the case's bytes, and closes.
class HostileRouter {
public:
  explicit HostileRouter(std::vector<std::string> cases) : cases_(std::move(cases)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~HostileRouter() {
    stop_ = true;
    thread_.join();
  }
  uint16_t port() const { return listener_.port(); }
  size_t Served() const { return served_.load(); }
  // SYNC numbers the station asked for, one per connection.
  std::vector<long> Asked() {
    std::lock_guard lock(mutex_);
    return asked_;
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
    for (const std::string &bytes : cases_) {
      int fd = -1;
      while (fd < 0 && !stop_)
        fd = listener_.AcceptOne();
      if (fd < 0)
        return;
      Serve(fd, bytes);
      close(fd);
      ++served_;
    }
  }
  void Serve(int fd, const std::string &bytes) {
    std::string in;
    bool signed_on = false, versioned = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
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
            std::lock_guard lock(mutex_);
            asked_.push_back(asked);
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

  testkit::RawListener listener_;
  std::vector<std::string> cases_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> served_{0};
  std::mutex mutex_;
  std::vector<long> asked_;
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
  station_ = std::make_unique<Station>(loop_, registry_);
  station_->open("127.0.0.1", router.port() - 2090, "QUE1", "TRADER1", "pw1", false);
  ASSERT_TRUE(loop_.RunUntil([&] { return station_->got.size() >= cases.size() && router.Served() == cases.size(); },
                             cases.size() * 60'000, 100))
      << station_->got.size() << " messages after " << router.Served() << " connections";
  // Every message once, in order, each connection resuming where the last
  // left off.
  std::vector<int32_t> expected;
  for (int32_t n = 1; n <= static_cast<int32_t>(cases.size()); ++n)
    expected.push_back(n);
  EXPECT_THAT(station_->Numbers(), ElementsAreArray(expected));
  std::vector<long> asked(expected.begin(), expected.end());
  EXPECT_THAT(router.Asked(), ElementsAreArray(asked));
  EXPECT_EQ(station_->got.back().body, "body " + std::to_string(cases.size()));
}

TEST_F(RouterSessionTest, AStationsNumbersNeverStopTheRouter) {
  StartRouter();
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(router_->GetPort());
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&sin), sizeof sin), 0);
  using F = HostileRouter;
  testkit::SendAll(fd, F::Frame("SIGNON RAW pw QUE1") + F::Frame("VERSION 6") + F::Frame("SYNC 1"));
  ASSERT_TRUE(RunUntil([&] { return SyncedSessions(*router_) == 1; }));
  Publish(2); // message 1 goes out and fills the window
  testkit::SendAll(fd, F::Frame("OK 2147483648") + F::Frame("SYNC 99999999999") + F::Frame("OK -1") +
                           F::Frame("OK 4294967295") + F::Frame("CLOSE 2147483648"));
  loop_.AdvanceMs(100);
  loop_.PollSockets(50);
  loop_.RunPending();
  ASSERT_EQ(router_->SessionCount(), 1u);
  EXPECT_EQ(router_->Session(0)->GetAcknowledged(), 0);
  EXPECT_EQ(router_->Session(0)->GetNextToSend(), 2);
  close(fd);
  ASSERT_TRUE(RunUntil([&] { return router_->SessionCount() == 0; }));
  // The next station is served as ever.
  Connect();
  ASSERT_TRUE(Received(2));
  EXPECT_THAT(station_->Numbers(), ElementsAre(1, 2));
}

TEST_F(RouterSessionTest, AnEncipheredUserIdReachesSignonByteForByte) {
  // The cipher's alphabet ends "+-": an enciphered id may begin or end with
  // either, and must not be trimmed like a typed one.
  StartRouter();
  station_ = std::make_unique<Station>(loop_, registry_);
  station_->SetEncipheredUserId(true);
  station_->open("127.0.0.1", router_->GetPortOffset(), "QUE1", "-Ab9+x+", "pw1", false);
  ASSERT_TRUE(RunUntil([&] { return station_->Connected() && SyncedSessions(*router_) == 1; }));
  EXPECT_EQ(router_->Session(0)->GetStationUser(), "-Ab9+x+");
  // The station's own lines mask it (the router's line naming its peer is
  // the router's).
  EXPECT_THAT(Log(), HasSubstr("Session ID '****'"));
}

TEST_F(RouterSessionTest, RefusedLogonEndsTheSessionWithTheRoutersReason) {
  qel::tools::TestRouterOptions options;
  options.password = "right";
  StartRouter(options);
  station_ = std::make_unique<Station>(loop_, registry_);
  station_->open("127.0.0.1", router_->GetPortOffset(), "QUE1", "TRADER1", "wrong", false);
  ASSERT_TRUE(RunUntil([&] { return station_->GetSessionState() == dov::FlipFlop::kClosed; }));
  EXPECT_THAT(station_->GetCloseText(), HasSubstr("INCORPSWD"));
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
  ASSERT_TRUE(station_->IsLinkEncrypted());
  // Someone on the path writes the router's next message in the clear.
  const std::string forged = router_->MakeMessage("QUE1", "BRANCH1", 'A', "forged fill");
  router_->InjectInTheClear("1\n" + forged);
  router_->InjectInTheClear("PING"); // the link's own control frames still pass
  Publish(1);
  ASSERT_TRUE(Received(1));
  loop_.AdvanceMs(100);
  loop_.PollSockets(50);
  loop_.RunPending();
  ASSERT_EQ(station_->got.size(), 1u);
  EXPECT_EQ(station_->got[0].body, "fill 1");
  EXPECT_EQ(station_->GetRefusedPlainDataCount(), 1u);
  EXPECT_TRUE(station_->Connected());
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
  station_ = std::make_unique<Station>(loop_, registry_);
  station_->SetEncipheredUserId(true);
  // Cut to 63 characters it could never match: no connection is made.
  EXPECT_FALSE(station_->open("127.0.0.1", router_->GetPortOffset(), "QUE1", EncipherLogonText("TRADER1_BR1").c_str(),
                              EncipherLogonText(too_long).c_str(), false));
  loop_.AdvanceMs(60'000);
  loop_.PollSockets(50);
  loop_.RunPending();
  EXPECT_EQ(router_->SignonCount(), 0u);
  EXPECT_THAT(Log(), HasSubstr("does not fit the logon field of 63 characters"));

  // The longest that fits reaches the router whole and logs on.
  station_.reset();
  router_.reset();
  options.password = fits;
  StartRouter(options);
  station_ = std::make_unique<Station>(loop_, registry_);
  station_->SetEncipheredUserId(true);
  EXPECT_TRUE(station_->open("127.0.0.1", router_->GetPortOffset(), "QUE1", EncipherLogonText("TRADER1_BR1").c_str(),
                             EncipherLogonText(fits).c_str(), false));
  ASSERT_TRUE(RunUntil([&] { return station_->Connected() && SyncedSessions(*router_) == 1; }));
  EXPECT_EQ(router_->Session(0)->GetStationPassword(), fits);
}

TEST_F(RouterSessionTest, RouterComingBackOnVersionSixAfterAnEncipheredLinkIsLogged) {
  StartRouter();
  Connect();
  ASSERT_TRUE(station_->IsLinkEncrypted());
  EXPECT_THAT(Log(), Not(HasSubstr("an earlier connection settled")));
  // The same address now answers with version 6.
  const uint16_t port = router_->GetPort();
  router_.reset();
  qel::tools::TestRouterOptions options;
  options.version = 6;
  router_ = std::make_unique<qel::tools::TestRouter>(options);
  ASSERT_EQ(router_->Start(port), 0);
  ASSERT_TRUE(RunUntil([&] { return station_->Connected() && SyncedSessions(*router_) == 1; }, 120'000));
  EXPECT_FALSE(station_->IsLinkEncrypted());
  EXPECT_THAT(Log(), HasSubstr("RemoteUserID 'QELRTR' settled version 6, an earlier connection settled 7"));
  Publish(1);
  ASSERT_TRUE(Received(1));
}

} // namespace

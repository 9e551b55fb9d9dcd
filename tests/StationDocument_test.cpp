// A headless station document against two local test routers on loopback:
// the encrypted logon, the day's replay, a dropped connection, a switch to
// the backup router and a restart that replays the journal. Every message
// must reach the appliers once and in order. Virtual time drives every timer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/appliers/testing/RecordingAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr uint32_t kBackupAddress = 0x7F000002; // 127.0.0.2

// The trace without the test routers' lines about their peer.
std::string StationLines(const std::string &log) {
  std::string out;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    end = end == std::string::npos ? log.size() : end + 1;
    const std::string line = log.substr(start, end - start);
    if (line.find("EncryptLink() RemoteUserID") == std::string::npos)
      out += line;
    start = end;
  }
  return out;
}

class StationDocumentTest : public testkit::DocumentFixture {
protected:
  ~StationDocumentTest() override {
    m_doc.reset();
    m_backup.reset();
    m_router.reset();
    m_loop.RunPending();
  }
  void SetUp() override {
    dov::SetBugOutTraceLevel(3);
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
  }

  qel::tools::TestRouterOptions RouterOptions() {
    return testkit::EncipheredRouterOptions(m_trader + "_BR7", m_password);
  }
  void StartRouters() {
    m_router = std::make_unique<qel::tools::TestRouter>(RouterOptions());
    ASSERT_EQ(m_router->Start(0), 0);
    m_backup = std::make_unique<qel::tools::TestRouter>(RouterOptions());
    ASSERT_EQ(m_backup->Start(m_router->GetPort(), kBackupAddress), 0);
  }
  // The router's header line for message n of today.
  static std::string Message(int n) {
    plat::SystemTime now;
    dov::GetNewYorkSystemTime(now);
    char head[96];
    const char type = n % 3 == 0 ? 'R' : 'X';
    snprintf(head, sizeof head, "QUE1 SRC %d %c %02u%02u%02u %02u%02u%02u\n", n, type, now.wMonth, now.wDay,
             now.wYear % 100, now.wHour, now.wMinute, now.wSecond);
    return head + (type == 'X' ? "<DovFix 11=\"" + std::to_string(n) + "\"/>" : "REPORT " + std::to_string(n));
  }
  // Today's first count messages as a day file, loaded by both routers.
  void LoadDayFile(int count) {
    const std::string path = m_env.File("day.txt");
    {
      std::ofstream out(path);
      out << "# the day so far\n";
      for (int n = 1; n <= count; ++n)
        out << qel::tools::EscapeDayLine(Message(n)) << "\n";
    }
    ASSERT_EQ(m_router->LoadDayFile(path), count);
    ASSERT_EQ(m_backup->LoadDayFile(path), count);
  }
  void PublishBoth(int count) {
    for (int i = 0; i < count; ++i) {
      const int n = static_cast<int>(m_router->TodaysBook().size()) + 1;
      m_router->Publish(Message(n));
      m_backup->Publish(Message(n));
    }
  }
  // A new run of the station: the document is built and initialised from
  // its settings file, as the program does, and logs on.
  void StartDocument() {
    dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.2");
    dov::WriteIniInt("Router", "OrderRtrPortNumber", m_router->GetPort());
    dov::WriteIniString("Rir", "Branch", "BR7");
    dov::WriteIniString("Rir", "QueToView", "QUE1");
    m_appliers = std::make_unique<qel::RecordingAppliers>();
    m_doc = std::make_unique<qel::CBarDoc>();
    m_doc->Side().SetPorts(m_ports.Ports());
    m_doc->Side().SetRouterAppliers(m_appliers.get());
    m_doc->Session().SetTraderName(m_trader);
    m_doc->Router().SetPassword(m_password);
    ASSERT_TRUE(m_doc->Init());
    m_doc->Router().StartTimers();
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 60'000) {
    return m_loop.RunUntil(done, virtual_ms, 10);
  }
  bool Applied(size_t count, uint64_t virtual_ms = 60'000) {
    return RunUntil([&] { return m_appliers->calls.size() >= count; }, virtual_ms);
  }
  static std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int n = 1; n <= count; ++n)
      keys.push_back("QUE1-" + std::to_string(n));
    return keys;
  }
  qel::CFromServer &Client() { return *m_doc->Router().FromServer(); }

  std::string m_trader = "TRADER7";
  // Long enough that its enciphered text runs past 32 characters.
  std::string m_password = "correct-horse-battery-staple";
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<qel::tools::TestRouter> m_backup;
  std::unique_ptr<qel::RecordingAppliers> m_appliers;
};

TEST_F(StationDocumentTest, EveryMessageOnceInOrderThroughDropSwitchAndRestart) {
  StartRouters();
  LoadDayFile(1200);
  StartDocument();

  // Logon over the enciphered link; the router deciphered user and password.
  ASSERT_TRUE(Applied(1200, 120'000)) << m_appliers->calls.size();
  EXPECT_EQ(Client().GetVersion(), 7);
  EXPECT_TRUE(Client().IsLinkEncrypted());
  EXPECT_EQ(m_router->Session(0)->GetStationUser(), m_trader + "_BR7");
  EXPECT_EQ(m_router->Session(0)->GetStationPassword(), m_password);
  EXPECT_GT(m_doc->Router().GetEncryptedPassword().size(), 32u);
  EXPECT_EQ(Client().GetLocalUserID(), m_doc->Router().GetEncryptedUser());
  EXPECT_THAT(m_appliers->Keys(), ElementsAreArray(Keys(1200)));
  // Neither the password nor the enciphered texts reach the trace (the
  // routers share this process and its trace: their lines naming the
  // station, their peer, are left out).
  const std::string log = StationLines(testkit::ReadAll(dov::GetBugFilePath()));
  EXPECT_THAT(log, Not(HasSubstr(m_password)));
  EXPECT_THAT(log, Not(HasSubstr(m_doc->Router().GetEncryptedUser())));
  EXPECT_THAT(log, Not(HasSubstr(m_doc->Router().GetEncryptedPassword())));
  // The station told the router who it is, once.
  ASSERT_TRUE(RunUntil([&] { return !m_router->Received().empty(); }));
  EXPECT_EQ(m_router->Received()[0].destination, "QelID");
  // Five quiet seconds after the replay end start-up mode.
  EXPECT_TRUE(m_doc->Router().IsStartupMode());
  ASSERT_TRUE(RunUntil([&] { return !m_doc->Router().IsStartupMode(); }, 10'000));

  // The primary drops the connection. The session waits, then goes to the
  // backup, whose rewind of the day is dropped by queue and number.
  const uint64_t repeatsBefore = m_doc->Router().Intake().GetRepeatCount();
  m_router->DropConnections();
  PublishBoth(10);
  ASSERT_TRUE(Applied(1210, 60'000)) << m_appliers->calls.size();
  EXPECT_EQ(Client().GetHost(), "127.0.0.2");
  EXPECT_THAT(m_appliers->Keys(), ElementsAreArray(Keys(1210)));
  EXPECT_GE(m_doc->Router().Intake().GetRepeatCount() - repeatsBefore, 1000u);
  // The switch was reported to the router with the next message.
  ASSERT_TRUE(RunUntil([&] {
    for (const auto &m : m_backup->Received())
      if (m.destination == "Problem" && m.body.find("RTR CHANGE TO 127.0.0.2") != std::string::npos)
        return true;
    return false;
  }));

  // The backup drops too: back to the primary, again without a repeat.
  m_backup->DropConnections();
  PublishBoth(5);
  ASSERT_TRUE(Applied(1215, 60'000)) << m_appliers->calls.size();
  EXPECT_EQ(Client().GetHost(), "127.0.0.1");
  EXPECT_THAT(m_appliers->Keys(), ElementsAreArray(Keys(1215)));

  // A restart: the new run replays its journal and gets the rest from the
  // router; its appliers see the whole day once.
  m_doc.reset();
  PublishBoth(3);
  StartDocument();
  ASSERT_TRUE(Applied(1218, 120'000)) << m_appliers->calls.size();
  EXPECT_THAT(m_appliers->Keys(), ElementsAreArray(Keys(1218)));
  EXPECT_THAT(m_ports.frame.notices, Not(Contains(HasSubstr("skipped"))));
}

TEST_F(StationDocumentTest, TheRoutersCloseReasonReachesTheUser) {
  StartRouters();
  LoadDayFile(2);
  StartDocument();
  ASSERT_TRUE(Applied(2));
  m_router->CloseSessions("INCORPSWD password expired");
  ASSERT_TRUE(RunUntil([&] { return Client().IsInvalidPassword(); }));
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.notifier.boxes.back().caption, "QEL Log Off");
  EXPECT_EQ(m_ports.notifier.boxes.back().text,
            "The RTR has closed your QEL session.\r\n\r\nMessage:\r\nInvalid password.\r\n\r\n");
  EXPECT_NE(m_doc->Router().GetLogOffTime(), 0);
}

TEST_F(StationDocumentTest, AWrongPasswordIsRefusedWithItsReason) {
  StartRouters();
  m_password = "not-the-routers";
  StartDocument();
  ASSERT_TRUE(RunUntil([&] { return Client().IsInvalidPassword(); }));
  EXPECT_THAT(m_ports.notifier.boxes.back().text, HasSubstr("Invalid password."));
  EXPECT_TRUE(m_appliers->calls.empty());
}

} // namespace

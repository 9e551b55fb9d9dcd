// Crash reports with the hooks the session part installs into the log: the
// station identity and branch in the report, its upload at the next start.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "libdov/log/BugOut.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "tests/testkit/HttpServer.h"
#include "tests/testkit/StationEnv.h"

namespace {

using ::testing::HasSubstr;
using testkit::ReadAll;

// A loopback port that listens with no thread behind it: whether anyone
// called is read off the queue of connections waiting to be taken.
struct ListeningPort {
  ListeningPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      return;
    port = ntohs(address.sin_port);
  }
  ~ListeningPort() {
    if (fd >= 0)
      ::close(fd);
  }
  ListeningPort(const ListeningPort &) = delete;
  ListeningPort &operator=(const ListeningPort &) = delete;
  bool HasCaller() const {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
  }
  int fd = -1;
  int port = 0;
};

class CrashDumpTest : public ::testing::Test {
protected:
  void SetUp() override {
    dov::CreateBugFileIfMissing();
    dov::SetBugOutTraceLevel(3);
    plat::SystemTime st;
    st.wYear = 2026;
    st.wMonth = 3;
    st.wDay = 2;
    st.wHour = 9;
    st.wMinute = 5;
    st.wSecond = 7;
    st.wMilliseconds = 42;
    m_env.clock.SetUtc(st);
  }
  testkit::StationEnv m_env;
};

TEST_F(CrashDumpTest, WritesAReportBesideTheProgramAndLogsItsBanners) {
  plat::VersionInfo v;
  v.file_version = "4, 2";
  plat::SetVersionInfo(v);
  dov::WriteIniString("Rir", "Branch", "BR7");

  EXPECT_EQ(WriteMiniDump("CTest::OnTimer()", "strategy note", 0xC0000005, nullptr), 1);

  auto found = plat::FindFiles(m_env.File("qel_4.2_MiniDump_TESTPC_2026-03-02_09-05-07.dmp"));
  ASSERT_EQ(found.size(), 1u);
  const std::string report = ReadAll(m_env.File(found[0].name));
  EXPECT_THAT(report, HasSubstr("module:qel ver-4, 2   stationID:"));
  EXPECT_THAT(report, HasSubstr("logon_user:trader branch:BR7 "));
  EXPECT_THAT(report, HasSubstr("CTest::OnTimer()"));
  EXPECT_THAT(report, HasSubstr("strategy note"));
  EXPECT_THAT(report, HasSubstr("ACCESS_VIOLATION"));
  const std::string log = ReadAll(dov::GetBugFilePath());
  EXPECT_THAT(log, HasSubstr("*********** MiniDump for CTest::OnTimer() starting.. exception = 0xC0000005"));
  EXPECT_THAT(log, HasSubstr("################# Mini-Dump written to "));
  EXPECT_THAT(log, HasSubstr("*********** MiniDump for CTest::OnTimer() finished.. exception = 0xC0000005"));
  EXPECT_EQ(dov::GetLastExceptionCode(), 0xC0000005u);
  EXPECT_EQ(dov::GetLastExceptionName(), "ACCESS_VIOLATION");
  EXPECT_EQ(m_env.beeps.size(), 18u);
  plat::SetVersionInfo({});
}

TEST_F(CrashDumpTest, ASecondFaultWithinAMinuteOnlyBeeps) {
  WriteMiniDump("A()", nullptr, 0xC0000005, nullptr);
  m_env.clock.AdvanceMs(30'000);
  m_env.beeps.clear();
  WriteMiniDump("B()", nullptr, 0xC0000094, nullptr);
  EXPECT_EQ(plat::FindFiles(m_env.File("*.dmp")).size(), 1u);
  EXPECT_EQ(m_env.beeps, std::vector<uint32_t>{plat::kBeepWarning});
  EXPECT_EQ(dov::GetLastExceptionCode(), 0xC0000005u);

  m_env.clock.AdvanceMs(31'000);
  WriteMiniDump("C()", nullptr, 0xC0000094, nullptr);
  EXPECT_EQ(plat::FindFiles(m_env.File("*.dmp")).size(), 2u);
}

TEST_F(CrashDumpTest, AFatalSignalWritesAReportAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        dov::InstallCrashHandlers();
        raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  dov::SendCrashReportOfLastRun(); // the next start
  auto found = plat::FindFiles(m_env.File("*_MiniDump_*.dmp"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_THAT(ReadAll(m_env.File(found[0].name)), HasSubstr("CrashHandler()"));
  EXPECT_THAT(ReadAll(dov::GetBugFilePath()), HasSubstr("MiniDump for CrashHandler() finished"));
}

// A crash inside the log (here while it writes the debugger copy, under its
// lock) must neither wait for that lock nor lose the report.
TEST_F(CrashDumpTest, ACrashUnderTheLogLockLeavesAReportThatTheNextStartSends) {
  // The crashing run sees an upload host that only listens: the "fast"
  // death test forks, and a forked child of a process with a live server
  // thread can hang for good in the allocator that thread held.
  ListeningPort crashTime;
  ASSERT_GT(crashTime.port, 0);
  dov::WriteIniString("Upload", "Host", "http://127.0.0.1:" + std::to_string(crashTime.port));
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        dov::InstallCrashHandlers();
        BugOutLog(3, "SRC", 1, "log open");
        plat::SetDebugOutputSink([](std::string_view) { raise(SIGSEGV); });
        BugOutLog(3, "SRC", 2, "the last line");
      },
      testing::KilledBySignal(SIGSEGV), "");
  EXPECT_FALSE(crashTime.HasCaller()) << "the crashing run uploaded";

  testkit::HttpServer server;
  dov::WriteIniString("Upload", "Host", "http://" + server.HostPort());
  dov::SendCrashReportOfLastRun(); // the next start

  std::string guid;
  ASSERT_TRUE(dov::GetStationId(guid));
  const std::string report_name = "qel__MiniDump_TESTPC_2026-03-02_09-05-07.dmp";
  ASSERT_TRUE(server.WaitForRequests(1));
  const auto request = server.Requests()[0];
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.path, "/Upload/qel_20260302_090507_" + guid + "__" + report_name);
  EXPECT_THAT(request.body, HasSubstr("module:qel ver-   stationID:" + guid + " logon_user:trader branch: \n"));
  EXPECT_THAT(request.body, HasSubstr("\nCrashHandler()\nQEL station crash report - confidential.\n"));
  EXPECT_THAT(request.body, HasSubstr("exception = 0xC0000005 ACCESS_VIOLATION\nsignal 11 "));
  EXPECT_THAT(request.body, HasSubstr("backtrace:\n"));
  EXPECT_EQ(ReadAll(m_env.File(report_name)), request.body);
  const std::string log = ReadAll(dov::GetBugFilePath());
  EXPECT_THAT(log, HasSubstr("*********** MiniDump for CrashHandler() starting.. exception = 0xC0000005"));
  EXPECT_THAT(log, HasSubstr("################# Mini-Dump written to " + m_env.File(report_name)));

  // Sent once: the start after this one finds nothing.
  dov::SendCrashReportOfLastRun();
  EXPECT_TRUE(m_env.uploads.WaitForUploads(5000));
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A report of the last run whose time or code is past its range (a cut or
// damaged file) is still sent, named by this start's clock, not by a time
// that wraps.
TEST_F(CrashDumpTest, AReportWithNumbersPastTheirRangeIsNamedByTheClock) {
  for (const char *numbers : {"exception = 0x1FFFFFFFF\ntime (UTC file time) 99999999999999999999\n",
                              "exception = 0x-5\ntime (UTC file time) -134000000000000000\n",
                              "exception = 0xC0000005\ntime (UTC file time) 9223372036854775807\n"}) {
    SCOPED_TRACE(numbers);
    {
      std::ofstream out(m_env.File("qel.CrashReport"), std::ios::binary);
      out << "CrashHandler()\n" << numbers << "backtrace:\n";
    }
    dov::SendCrashReportOfLastRun();
    const std::string name = "qel__MiniDump_TESTPC_2026-03-02_09-05-07.dmp";
    EXPECT_THAT(ReadAll(m_env.File(name)), HasSubstr("CrashHandler()"));
    EXPECT_THAT(ReadAll(dov::GetBugFilePath()), HasSubstr("out of range: not read"));
    plat::DeleteFile(m_env.File(name));
  }
}

} // namespace

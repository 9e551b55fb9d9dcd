#include "libdov/session/HomeOffice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "tests/testkit/HttpServer.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class HomeOfficeTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetBugOutTraceLevel(3);
    CreateBugFileIfMissing();
    WriteIniString("Upload", "Host", "http://" + m_server.HostPort());
    WriteIniString("Upload", "User", "support");
    WriteIniString("Upload", "Password", "secret-pw");
    plat::SystemTime st;
    st.wYear = 2026;
    st.wMonth = 12;
    st.wDay = 14;
    st.wHour = 8;
    st.wMinute = 1;
    st.wSecond = 2;
    m_env.clock.SetUtc(st);
  }
  void TearDown() override { m_env.uploads.WaitForUploads(5000); }
  testkit::StationEnv m_env;
  testkit::HttpServer m_server;
};

TEST(HomeOfficeAddress, ABareHostIsHttpsAndAWrittenSchemeIsKept) {
  const std::pair<const char *, const char *> cases[] = {
      {"support.example", "https://support.example"},
      {"support.example:8443", "https://support.example:8443"},
      {"http://x", "http://x"},
      {"HTTP://x", "HTTP://x"},
      {"https://y/base", "https://y/base"},
  };
  for (const auto &[host, address] : cases)
    EXPECT_EQ(UploadBase(host), address) << host;
}

TEST_F(HomeOfficeTest, UploadsAFileUnderTheStationsRemoteName) {
  testkit::WriteAll(m_env.File("report.txt"), "payload bytes");
  std::string guid;
  ASSERT_TRUE(GetStationId(guid));

  ASSERT_EQ(m_env.uploads.SendFileToHomeOffice(m_env.File("report.txt"), "C:\\logs\\report.txt", nullptr), kUploadOk);
  ASSERT_TRUE(m_server.WaitForRequests(1));
  const auto req = m_server.Requests()[0];
  EXPECT_EQ(req.method, "PUT");
  EXPECT_EQ(req.path, "/Upload/qel_20261214_080102_" + guid + "__report.txt");
  EXPECT_EQ(req.body, "payload bytes");
  // The account goes only over HTTPS.
  EXPECT_EQ(req.headers.count("authorization"), 0u);
  EXPECT_EQ(m_env.uploads.GetLastUploadError(), "");
  const std::string log = testkit::ReadAll(GetBugFilePath());
  EXPECT_THAT(log, HasSubstr("Queued \""));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("secret-pw")));
}

TEST_F(HomeOfficeTest, ServerAssignedStationIdNamesTheUpload) {
  std::string guid;
  ASSERT_TRUE(GetStationId(guid));
  ASSERT_TRUE(StoreStationId("ST77"));
  testkit::WriteAll(m_env.File("a.log"), "a");
  ASSERT_EQ(m_env.uploads.SendFileToHomeOffice(m_env.File("a.log"), "a.log", nullptr), kUploadOk);
  ASSERT_TRUE(m_server.WaitForRequests(1));
  EXPECT_EQ(m_server.Requests()[0].path, "/Upload/qel_20261214_080102_ST77__a.log");
}

TEST_F(HomeOfficeTest, NamesThatCouldChangeTheUrlAreEncoded) {
  testkit::WriteAll(m_env.File("x"), "x");
  ASSERT_EQ(m_env.uploads.SendFileToHomeOffice(m_env.File("x"), "odd name?&#.txt", nullptr), kUploadOk);
  ASSERT_TRUE(m_server.WaitForRequests(1));
  EXPECT_THAT(m_server.Requests()[0].path, ::testing::EndsWith("__odd%20name%3F%26%23.txt"));
}

TEST_F(HomeOfficeTest, MissingFileFailsWithAnAddFileError) {
  EXPECT_EQ(m_env.uploads.SendFileToHomeOffice(m_env.File("absent.txt"), "absent.txt", nullptr), kUploadInvalidArg);
  EXPECT_THAT(m_env.uploads.GetLastUploadError(), StartsWith("AddFile(\""));
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), HasSubstr("SendFileToHomeOffice(...)  AddFile("));
}

TEST_F(HomeOfficeTest, NothingUploadsWithoutAConfiguredHost) {
  WriteIniString("Upload", "Host", "");
  testkit::WriteAll(m_env.File("a.log"), "a");
  EXPECT_EQ(m_env.uploads.SendFileToHomeOffice(m_env.File("a.log"), "a.log", nullptr), kUploadNotConfigured);
  EXPECT_LT(m_env.uploads.GetTransferServiceResult(), 0);
  EXPECT_FALSE(m_env.uploads.GetLastUploadError().empty());
  // The automatic uploads stop for the rest of the run.
  EXPECT_EQ(m_env.uploads.SendFilesToHomeOffice(m_env.File("*.log"), nullptr), 0);
  EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(HomeOfficeTest, PatternQueuesEveryMatchingFile) {
  for (const char *name : {"s1.txt", "s2.txt", "s3.txt", "other.dat"})
    testkit::WriteAll(m_env.File(name), name);
  EXPECT_EQ(m_env.uploads.SendFilesToHomeOffice(m_env.File("s*.TXT"), nullptr), 3);
  ASSERT_TRUE(m_server.WaitForRequests(3));
  EXPECT_EQ(m_server.Requests().size(), 3u);

  EXPECT_EQ(m_env.uploads.SendFilesToHomeOffice(m_env.File("none*.txt"), nullptr), 0);
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), HasSubstr("BUGOUT::SendFilesToHomeOffice() File not found [["));
}

TEST_F(HomeOfficeTest, PatternsOutsideTheProgramsFolderAreRefused) {
  std::filesystem::create_directory(m_env.File("sub"));
  testkit::WriteAll(m_env.File("sub/in.txt"), "in");
  EXPECT_EQ(m_env.uploads.SendFilesToHomeOffice("sub/in.txt", nullptr), 1);
  EXPECT_EQ(m_env.uploads.SendFilesToHomeOffice("/etc/host*", nullptr), 0);
  EXPECT_EQ(m_env.uploads.SendFilesToHomeOffice("sub/../../*", nullptr), 0);
  ASSERT_TRUE(m_server.WaitForRequests(1));
  EXPECT_TRUE(m_env.uploads.WaitForUploads(5000));
  EXPECT_EQ(m_server.Requests().size(), 1u);
}

TEST_F(HomeOfficeTest, TraceLogUploadRotatesAndSendsTheClosedLog) {
  BugOutLog(2, "SRC", 1, "line before the upload");
  m_env.uploads.SetUploadAtExit(true);
  EXPECT_EQ(m_env.uploads.SendFilesToHomeOffice("qel.bug", nullptr), 1);
  EXPECT_FALSE(m_env.uploads.GetUploadAtExit());
  ASSERT_TRUE(m_server.WaitForRequests(1));
  const auto req = m_server.Requests()[0];
  EXPECT_THAT(req.body, HasSubstr("line before the upload"));
  EXPECT_THAT(req.path, HasSubstr("_BUG_TESTPC_2026-12-14_08-01-02.Bug"));
  // The running log starts afresh.
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), ::testing::Not(HasSubstr("line before the upload")));
}

TEST_F(HomeOfficeTest, SecondInstanceDoesNotUploadItsNumberedLog) {
  plat::FileHandle held = plat::CreateFile(GetBugFilePath(), plat::kGenericRead | plat::kGenericWrite, plat::kShareRead,
                                           plat::kOpenExisting);
  BugOutLog(2, "SRC", 1, "second instance");
  m_env.uploads.SendBugFileToHomeOffice();
  EXPECT_TRUE(m_env.uploads.WaitForUploads(5000));
  EXPECT_TRUE(m_server.Requests().empty());
}

} // namespace
} // namespace dov

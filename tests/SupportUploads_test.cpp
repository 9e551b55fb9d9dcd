// The support commands of a headless document against a local HTTP server:
// what reaches the server under which name, that no secret leaves with the
// settings file, the restore of the day's settings file, a server that never
// answers, and the settings upload as the program closes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/commands/SupportCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/HttpServer.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace {

// Binary mode keeps the \r\n pairs, so two readings of a file can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadSupportFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The stream is a temporary that ends with the statement, so the text is flushed and the file
// closed before the next line runs.
void WriteFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Records what the document hands to the desktop. OpenLink returns openResult: 42 brings no box in
// these tests, 2 brings the file-not-found box.
class RecordingDesktop : public qel::SupportDesktop {
public:
  int OpenLink(const std::string &link) override {
    links.push_back(link);
    return openResult;
  }
  bool PutClipboardText(const std::string &text) override {
    clipboard = text;
    return true;
  }
  void ApplyDisplaySettings(bool alwaysOnTop, bool showGridlines) override {
    applied.emplace_back(alwaysOnTop, showGridlines);
  }
  int openResult = 42;
  std::vector<std::string> links;
  std::string clipboard;
  std::vector<std::pair<bool, bool>> applied;
};

// An ordinary section beside two that hold secrets: the link key under Security and the password
// under Upload. HOST is a placeholder that the fixture fills in.
constexpr char kSettings[] = "[Rir]\r\nBranch=BR1\r\nAlwaysOnTop=1\r\n"
                             "[Security]\r\nLinkKeyWordA=0x11111111\r\n"
                             "[Upload]\r\nHost=HOST\r\nUser=qel\r\nPassword=upload-secret\r\n";

// A test calls a command on the document, turns the loop with Settle, then checks the requests the
// server got, the boxes the notifier recorded and the files on disk. The document, loop and ports
// come from the base fixture; the server and the desktop live here.
class SupportUploadsTest : public testkit::DocumentFixture {
protected:
  SupportUploadsTest() {
    dov::CreateBugFileIfMissing(); // the failures are traced
    // The fixed time makes the uploaded names predictable: 20180126 for the settings file,
    // 20180126-140509 for a log.
    SetUtc(2018, 1, 26, 14, 5, 9);
    std::string settings = kSettings;
    // The server's port is known only at run time. The search is case-sensitive, so it passes over
    // the key Host and finds the value HOST.
    settings.replace(settings.find("HOST"), 4, "http://" + m_server.HostPort());
    WriteFile(dov::GetIniPath(), settings);
    MakeDocument({.branch = "BR1", .trader = "TR1", .station = "ST1"});
    m_doc->Support().SetDesktop(&m_desktop);
  }
  ~SupportUploadsTest() override {
    // Members of this class are destroyed before those of the base, so a document left to the base
    // would outlive m_desktop, to which it was given a pointer, and m_server. It goes first, and
    // the loop then runs what is still queued.
    m_doc.reset();
    m_loop.RunPending();
  }

  // Runs the loop until the running transfer has handed its end back.
  void Settle() {
    // The limit of 600,000 ms is ten minutes of loop time, room for the transfers' own timeouts. A
    // failed assertion leaves only this helper; the test's body goes on.
    ASSERT_TRUE(m_loop.RunUntil([this] { return !m_doc->Support().IsBusy(); }, 600'000));
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : m_ports.notifier.boxes)
      texts.push_back(box.caption + ": " + box.text);
    return texts;
  }

  testkit::HttpServer m_server;
  RecordingDesktop m_desktop;
};

TEST_F(SupportUploadsTest, SettingsFileGoesUpUnderItsDayNameWithoutSecrets) {
  m_server.KeepFiles(true);
  // An upload asked for by the user must go out despite this flag and set it back to 0, checked
  // below with -1 as the value for a missing key.
  dov::WriteIniInt("FTP", "SuppressAutoUpload", 1);
  m_doc->OnUploadIniFile();
  EXPECT_TRUE(m_doc->Support().IsBusy()); // greyed while it runs
  // The restore is greyed by a running upload: the support commands share one busy state.
  EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(qel::SupportCommands::kCmdRestoreIniFile));
  Settle();

  const auto requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  // The name is branch, trader and day without a time, so the restore can work it out again on the
  // same day.
  EXPECT_EQ(requests[0].path, "/INI/BR1_TR1_qel.INI.20180126");
  EXPECT_NE(requests[0].body.find("Branch=BR1"), std::string::npos);
  // The section's name must be gone too, not just the values in it.
  for (const char *secret : {"Security", "LinkKeyWordA", "upload-secret"})
    EXPECT_EQ(requests[0].body.find(secret), std::string::npos) << secret;
  // The account goes only over HTTPS.
  EXPECT_EQ(requests[0].headers.count("authorization"), 0u);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"QEL: INI file uploaded to http://" + m_server.HostPort() + "."});
  EXPECT_EQ(dov::GetIniInt("FTP", "SuppressAutoUpload", -1), 0);
  // The copy that was sent is gone; the settings file keeps its secrets.
  EXPECT_FALSE(plat::FileExists(m_env.File("BR1_TR1_qel.INI.20180126")));
  EXPECT_NE(ReadSupportFile(dov::GetIniPath()).find("upload-secret"), std::string::npos);
}

TEST_F(SupportUploadsTest, LogsGoUpAsCopiesAndMissingOldLogsAreLogged) {
  m_server.KeepFiles(true);
  for (int n : {1, 2, 3})
    WriteFile(dov::GetPriorBugFilePath(n), "old log " + std::to_string(n));
  m_doc->OnUploadPriorBugFiles();
  Settle();
  m_doc->OnUploadDiagnosticsFile(); // no report: a failed transfer, logged
  Settle();

  const auto requests = m_server.Requests();
  // Three requests for two commands: the missing diagnostics file never reached the server.
  ASSERT_EQ(requests.size(), 3u);
  for (int n : {1, 2, 3}) {
    // The old logs go up one after another, number 1 first. Their names carry the time as well as
    // the day.
    EXPECT_EQ(requests[n - 1].path, "/BUG/BR1_TR1_qel.BU" + std::to_string(n) + ".20180126-140509");
    EXPECT_EQ(requests[n - 1].body, "old log " + std::to_string(n));
    EXPECT_FALSE(plat::FileExists(m_env.File("BR1_TR1_qel.BU" + std::to_string(n) + ".20180126-140509")));
  }
  EXPECT_TRUE(Boxes().empty());
  const std::string trace = ReadSupportFile(dov::GetBugFilePath());
  size_t failures = 0;
  for (size_t at = trace.find("UploadPriorBugFiles rc="); at != std::string::npos;
       at = trace.find("UploadPriorBugFiles rc=", at + 1))
    ++failures;
  // Six traced failures beside three uploads account for nine old logs tried, of which only 1 to 3
  // exist.
  EXPECT_EQ(failures, 6u);
  EXPECT_NE(trace.find("UploadDiagnosticFile rc="), std::string::npos);
}

TEST_F(SupportUploadsTest, RestoreFetchesTodaysFileKeepsLocalSecretsAndABackup) {
  m_server.KeepFiles(true);
  // The bytes to compare with after each refused restore, and with the backup after the one that
  // succeeds.
  const std::string before = ReadSupportFile(dov::GetIniPath());
  // Not uploaded today: the find fails and nothing changes.
  m_doc->OnRestoreIniFile();
  Settle();
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  // rfind with position 0 looks only at the start of the text, so this is a prefix test; what
  // follows the error number is left open.
  EXPECT_EQ(m_ports.notifier.boxes[0].text.rfind("INI file find of uploaded file INI\\BR1_TR1_qel.INI.20180126 "
                                                 "failed with error 404",
                                                 0),
            0u)
      << m_ports.notifier.boxes[0].text;
  EXPECT_EQ(ReadSupportFile(dov::GetIniPath()), before);

  // A file that is no settings file is refused; the settings stay.
  m_server.SetFile("/INI/BR1_TR1_qel.INI.20180126", "<html>oops</html>\r\n");
  m_doc->OnRestoreIniFile();
  Settle();
  ASSERT_EQ(m_ports.notifier.boxes.size(), 2u);
  EXPECT_NE(m_ports.notifier.boxes[1].text.find("INI *not* restored."), std::string::npos);
  EXPECT_EQ(ReadSupportFile(dov::GetIniPath()), before);

  // The server's copy differs in Branch, brings a foreign link key and has no Upload section.
  // Afterwards Branch must come from the server, while the key and the password are still the
  // local ones.
  m_server.SetFile("/INI/BR1_TR1_qel.INI.20180126", "[Rir]\r\nBranch=BR2\r\nAlwaysOnTop=1\r\n"
                                                    "[Security]\r\nLinkKeyWordA=0x66666666\r\n");
  m_doc->OnRestoreIniFile();
  Settle();
  ASSERT_EQ(m_ports.notifier.boxes.size(), 3u);
  EXPECT_EQ(m_ports.notifier.boxes[2].text, "INI file restored from http://" + m_server.HostPort() +
                                                " as INI\\BR1_TR1_qel.INI.20180126.\r\n\r\nPlease stop and restart "
                                                "QEL to restore settings.");
  EXPECT_EQ(dov::GetIniString("Rir", "Branch", ""), "BR2");
  EXPECT_EQ(dov::GetIniString("Security", "LinkKeyWordA", ""), "0x11111111");
  EXPECT_EQ(dov::GetIniString("Upload", "Password", ""), "upload-secret");
  EXPECT_EQ(ReadSupportFile(dov::GetIniPath() + ".bak"), before);
  EXPECT_FALSE(plat::FileExists(m_env.File("TempQEL.INI")));
  // Exactly one call in three attempts: the two failed restores applied nothing. True comes from
  // AlwaysOnTop=1; the file has no gridlines entry.
  EXPECT_EQ(m_desktop.applied, (std::vector<std::pair<bool, bool>>{{true, false}}));
  for (const auto &request : m_server.Requests())
    EXPECT_EQ(request.headers.count("cache-control"), 1u) << request.method;
}

TEST_F(SupportUploadsTest, NoServerMeansNoConnectionInEveryCommand) {
  std::string host;
  {
    // A server that lives only for this block yields an address with a port that nobody listens on
    // afterwards.
    testkit::HttpServer gone;
    host = "http://" + gone.HostPort();
  }
  dov::WriteIniString("Upload", "Host", host);
  m_doc->OnUploadIniFile();
  Settle();
  m_doc->OnUploadCurrentBugFile();
  Settle();
  m_doc->OnRestoreIniFile();
  Settle();
  dov::WriteIniString("Upload", "Host", "");
  m_doc->OnUploadDiagnosticsFile(); // no server configured
  Settle();
  // The text for the settings upload names no host, the others do; with an empty Host nothing
  // stands between "with" and the full stop.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "QEL: Cannot establish FTP connection.  INI *not* uploaded.",
                         "QEL: Cannot establish FTP connection with " + host + ".  BUG file *not* uploaded.",
                         "QEL: Cannot establish FTP connection with " + host + ".  INI *not* restored.",
                         "QEL: Cannot establish FTP connection with .  Diagnostics file *not* uploaded.",
                     }));
}

TEST_F(SupportUploadsTest, ServerThatNeverAnswersTimesOut) {
  m_server.SetSilent(true);
  WriteFile(dov::GetPriorBugFilePath(1), "old log");
  m_doc->OnUploadPriorBugFiles();
  Settle();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Qel: FTP Connection timed out."});
  // The timeout must also end the busy state, or the command would stay greyed.
  EXPECT_TRUE(m_doc->Modules().IsCommandEnabled(qel::SupportCommands::kCmdUploadPriorBugFiles));
  // The restore gives up without a word.
  m_doc->OnRestoreIniFile();
  Settle();
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SupportUploadsTest, UploadAtCloseIsUnattendedOrSuppressed) {
  m_server.KeepFiles(true);
  // From here on the same command behaves differently: it obeys the suppress flag, shows no boxes
  // and is finished on return, which is why this test never calls Settle.
  m_doc->Side().BeginClosing();
  dov::WriteIniInt("FTP", "SuppressAutoUpload", 1);
  m_doc->OnUploadIniFile();
  EXPECT_FALSE(m_doc->Support().IsBusy());
  EXPECT_TRUE(m_server.Requests().empty());
  EXPECT_NE(ReadSupportFile(dov::GetBugFilePath()).find("Auto-upload of INI is disabled"), std::string::npos);

  dov::WriteIniInt("FTP", "SuppressAutoUpload", 0);
  m_doc->OnUploadIniFile(); // waits for the task itself
  EXPECT_FALSE(m_doc->Support().IsBusy());
  ASSERT_EQ(m_server.Requests().size(), 1u);
  EXPECT_EQ(m_server.Requests()[0].path, "/INI/BR1_TR1_qel.INI.20180126");
  EXPECT_TRUE(m_ports.notifier.boxes.empty());

  m_server.SetSilent(true);
  m_doc->OnUploadIniFile(); // gives up after its second
  EXPECT_FALSE(m_doc->Support().IsBusy());
  EXPECT_TRUE(m_ports.notifier.boxes.empty());
}

TEST_F(SupportUploadsTest, MailsOpenThroughTheShellWithoutSecretsOnTheClipboard) {
  // The ? and = of the setting must arrive as %3F and %3D, so that a mailbox value cannot add
  // fields to the link. The ? and & before subject and body are the link's own and stay plain.
  dov::WriteIniString("Upload", "SupportMailbox", "help@qel.example?cc=x");
  m_doc->OnSendEmail();
  m_doc->OnSendEmailWithIniFile();
  EXPECT_EQ(m_desktop.links,
            (std::vector<std::string>{
                "mailto:help@qel.example%3Fcc%3Dx",
                "mailto:help@qel.example%3Fcc%3Dx?subject=INI%20file&body=Hit%20Paste%20to%20insert%20INI%20file."}));
  // The settings travel by clipboard, not in the link, and lose the same secrets as an uploaded
  // copy.
  EXPECT_NE(m_desktop.clipboard.find("Branch=BR1"), std::string::npos);
  EXPECT_EQ(m_desktop.clipboard.find("upload-secret"), std::string::npos);
  EXPECT_EQ(m_desktop.clipboard.find("LinkKeyWordA"), std::string::npos);

  m_desktop.openResult = 2;
  m_doc->OnSendEmail();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"QEL: The specified file was not found."});
}

} // namespace

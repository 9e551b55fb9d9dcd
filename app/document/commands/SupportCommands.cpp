/*
 * Puts the settings file, logs and diagnostics report on the support server, fetches the settings
 * file back, and opens e-mails to support. A transfer first copies what it needs into
 * SupportTaskArgs and a shared result preset to "timed out". It then gives the one runner a work
 * function that fills the result, and a finish function that reads it and shows a box. Connect has
 * to come first, because it finds the roles behind the station's identity, its ports and the
 * notices. TearDown has to come before destruction, because the finish functions hold a pointer to
 * this object.
 */
#include "app/document/commands/SupportCommands.h"

#include <fmt/printf.h>

#include <memory>
#include <sstream>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/support/SupportTaskRunner.h"
#include "app/foundation/support/SupportTasks.h"
#include "app/positions/StationMessages.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/UserFile.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {
namespace {

constexpr const char *kSupportSource = "CBarDoc";
constexpr uint32_t kSystemErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr uint32_t kOkCancelBox = plat::kMbOkCancel;
constexpr const char *kTimedOut = "FTP Connection timed out.";
// Data that is not what it should be (the system's ERROR_INVALID_DATA).
constexpr long kErrorInvalidData = 13;

// The desktop without a frame: the window services' own fallbacks.
class ServicesDesktop final : public SupportDesktop {
public:
  // Keeps a reference, so the services have to outlive this desktop; Desktop() creates them first
  // and holds both as members.
  explicit ServicesDesktop(plat::WindowServices &services) : m_services(services) {}
  int OpenLink(const std::string &link) override { return m_services.shell().Open(link, 0); }
  bool PutClipboardText(const std::string &text) override { return m_services.clipboard().SetText(text); }
  void ApplyDisplaySettings(bool alwaysOnTop, bool showGridlines) override {
    // There is no window to change here, so the two switches are only logged.
    BugOutLog(3, kSupportSource, __LINE__,
              "ApplyRestoredDisplaySettings() no main window (AlwaysOnTop %d, ShowGridlines %d)", alwaysOnTop ? 1 : 0,
              showGridlines ? 1 : 0);
  }

private:
  plat::WindowServices &m_services;
};

// The switches are whole numbers: "1x" is refused, as no number is.
constexpr int64_t kMinSwitch = std::numeric_limits<int32_t>::min();
// The bounds are those of a 32-bit integer, although the rows hold 64-bit limits. Readers compare
// with 0, so 1, 2 and -1 all count as on.
constexpr int64_t kMaxSwitch = std::numeric_limits<int32_t>::max();
// Whether the settings file goes up when the program closes; written back
// as 0 or 1, and cleared once an upload went through.
constexpr NumberSettingRow kSuppressAutoUploadRow =
    NumberRow("FTP", "SuppressAutoUpload", "0", kMinSwitch, kMaxSwitch, WriteBack::kFlag);
constexpr TextSettingRow kSupportMailboxRow = TextRow("Upload", "SupportMailbox");
// The display switches a restored settings file brings, applied at once.
constexpr NumberSettingRow kAlwaysOnTopRow = NumberRow("Rir", "AlwaysOnTop", "0", kMinSwitch, kMaxSwitch);
constexpr NumberSettingRow kShowGridlinesRow = NumberRow("OrderListView", "ShowGridlines", "0", kMinSwitch, kMaxSwitch);

// The support mailbox ("Upload" "SupportMailbox") as a mailto address: only
// the characters of an address go in as they are, so the setting cannot add
// a subject, a body or other headers to the mail.
std::string MailboxForLink() {
  // Characters outside the accepted set are percent-encoded byte by byte: "a b?c" becomes
  // "a%20b%3Fc", so the question mark cannot start a header list. An empty setting gives an empty
  // string, and the link is then just "mailto:" plus the query.
  const std::string address = ReadSetting(kSupportMailboxRow);
  std::string out;
  // The bytes are taken as unsigned because std::isalnum is undefined for negative values, which a
  // plain char above 127 could give. It also keeps %02X at two digits.
  for (unsigned char c : address) {
    if (std::isalnum(c) || c == '@' || c == '.' || c == '-' || c == '_' || c == '+')
      out += static_cast<char>(c);
    else
      out += fmt::sprintf("%%%02X", c);
  }
  return out;
}

// Reads at most 16 MiB (16 << 20 bytes). On refusal it logs the reason, returns false and leaves
// text as it was, so the caller has to check the result before using it.
bool ReadWholeFile(const std::string &path, std::string &text) {
  // The settings file: a few hundred sections at most.
  static constexpr plat::UserFileBounds kSettingsFile{
      .kind = "settings file", .maxBytes = 16 << 20, .maxItems = 500'000};
  plat::UserFileText file = plat::ReadUserFile(path, kSettingsFile);
  if (!file) {
    BugOutLog(1, "SupportCommands", __LINE__, "SupportCommands::OnSendEmailWithIniFile() %s", file.refusal.c_str());
    return false;
  }
  text = std::move(*file.text);
  return true;
}

} // namespace

SupportCommands::SupportCommands(std::function<bool()> isClosing, SupportLimits limits)
    : m_isClosing(std::move(isClosing)), m_limits(limits) {}

// Defined here rather than in the header, where the runner and the window services are only
// forward declared: unique_ptr needs the complete types to delete them.
SupportCommands::~SupportCommands() = default;

ModuleDeclaration SupportCommands::Declare() const {
  // Both roles are declared as needed, yet the methods below still test the pointers, so they also
  // work on an object that was never connected.
  return {.needs = Interfaces<StationRole, SendRole>(), .optional = {}, .offers = {}};
}

void SupportCommands::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_send = context.Find<SendRole>();
  // One condition serves the five transfer commands, so a running transfer disables them together.
  // The two e-mail commands get no condition, since they do not use the runner.
  auto idle = [this] { return !IsBusy(); };
  context.AddCommand(
      kCmdUploadIniFile, [this] { OnUploadIniFile(); }, idle);
  context.AddCommand(
      kCmdUploadCurrentBugFile, [this] { OnUploadCurrentBugFile(); }, idle);
  context.AddCommand(
      kCmdUploadPriorBugFiles, [this] { OnUploadPriorBugFiles(); }, idle);
  context.AddCommand(
      kCmdUploadDiagnosticsFile, [this] { OnUploadDiagnosticsFile(); }, idle);
  context.AddCommand(
      kCmdRestoreIniFile, [this] { OnRestoreIniFile(); }, idle);
  context.AddCommand(
      kCmdSendEmail, [this] { OnSendEmail(); }, nullptr);
  context.AddCommand(
      kCmdSendEmailWithIniFile, [this] { OnSendEmailWithIniFile(); }, nullptr);
}

void SupportCommands::TearDown() {
  // The runner is null when no transfer was ever started, and then there is nothing to join.
  if (m_runner)
    m_runner->CancelAndJoin();
}

// Asks without creating the runner, so checking whether a command is enabled does not fetch the
// loop too early.
bool SupportCommands::IsBusy() const { return m_runner && m_runner->Busy(); }

// Made at the first transfer: the document may be built before the program
// installs its loop, and the tasks hand their ends back through it.
SupportTaskRunner &SupportCommands::Runner() {
  if (!m_runner)
    m_runner = std::make_unique<SupportTaskRunner>(plat::GetLoop());
  return *m_runner;
}

// Gathers on the calling side what a task needs, so that the task works on its own copy and does
// not touch this object. Without a station the branch, trader and station id keep their defaults;
// the rest is filled in either way.
SupportTaskArgs SupportCommands::TaskArgs() const {
  SupportTaskArgs args;
  if (m_station) {
    const StationIdentity who = m_station->Identity();
    args.branch = who.branch;
    args.trader = who.trader;
    args.stationId = who.stationId;
  }
  args.baseName = dov::GetExeBaseName();
  args.workingFolder = plat::PathFolder(dov::GetIniPath());
  // The time is fixed when the command starts, not when the task gets round to sending.
  plat::GetLocalTime(args.localTime);
  args.server = ReadSupportServer();
  return args;
}

// Picks a desktop in order: the one set by SetDesktop, then the frame's, then a fallback made once
// and kept. The choice is made anew at each call, so a frame that appears later takes over from
// the fallback.
SupportDesktop &SupportCommands::Desktop() {
  if (m_desktop)
    return *m_desktop;
  if (m_station)
    if (SupportDesktop *desktop = FindWindowView<SupportDesktop>(m_station->Ports().windows))
      return *desktop;
  if (!m_fallbackDesktop) {
    m_fallbackServices = std::make_unique<plat::WindowServices>();
    m_fallbackDesktop = std::make_unique<ServicesDesktop>(*m_fallbackServices);
  }
  return *m_fallbackDesktop;
}

// Without a notifier the text goes to the log instead, so the outcome of a command still leaves a
// trace.
void SupportCommands::Box(const std::string &text, const std::string &title, uint32_t kind) {
  if (m_station && m_station->Ports().notifier)
    m_station->Ports().notifier->MessageBox(text, title, kind);
  else
    BugOutLog(2, kSupportSource, __LINE__, "%s: %s", title.c_str(), text.c_str());
}

// --- the settings file upload

void SupportCommands::OnUploadIniFile() {
  // An empty isClosing function counts as not closing. The suppress switch matters only at close;
  // an upload from the menu goes ahead whatever its value.
  const bool closing = m_isClosing && m_isClosing();
  const bool suppress = ReadSetting(kSuppressAutoUploadRow) != 0;
  if (closing && suppress) {
    if (m_send)
      m_send->SendNotice("Auto-upload of INI is disabled", 1);
    return;
  }
  // Runner() creates m_runner when needed, and the direct uses of m_runner further down rely on
  // this call having come first.
  if (Runner().Busy()) {
    if (!closing)
      return; // greyed while a transfer runs
    // The program ends: what runs is not reported any more.
    m_runner->CancelAndJoin();
  }
  const SupportTaskArgs args = TaskArgs();
  const std::string iniPath = dov::GetIniPath();
  // Shared by the work and finish functions, so it lives as long as either needs it. If the task
  // never writes a result, finish reads the preset value and reports a timeout.
  auto result = std::make_shared<int>(kIniTimedOut);
  auto finish = [this, result, closing, host = args.server.host] {
    // Done before the closing check, so an unattended upload that succeeds clears the switch too;
    // only the boxes are skipped.
    if (*result == kIniUploaded)
      WriteSetting(kSuppressAutoUploadRow, 0);
    if (closing)
      return;
    switch (*result) {
    case kIniUploaded:
      Box("INI file uploaded to " + host + ".", kProgramTitle, kSystemErrorBox);
      break;
    case kIniNoConnection:
      Box("Cannot establish FTP connection.  INI *not* uploaded.", kProgramTitle, kSystemErrorBox);
      break;
    case kIniTransferFailed:
      Box("FTP upload failed.  INI *not* uploaded.", kProgramTitle, kSystemErrorBox);
      break;
    case kIniException:
      Box("FTP connection generated exception.  INI *not* uploaded.", kProgramTitle, kSystemErrorBox);
      break;
    default:
      Box(kTimedOut, kProgramTitle, kSystemErrorBox);
      break;
    }
  };
  // By default 1 second at close and 10 seconds from the menu, so a slow server holds up the exit
  // only briefly.
  const auto limit = closing ? m_limits.closing : m_limits.iniFromMenu;
  m_runner->Start(
      limit, [args, iniPath, result](const TaskControl &control) { *result = UploadIniFile(args, iniPath, control); },
      std::move(finish));
  if (closing) {
    // The task ends by itself at its limit; the margin covers its last step.
    if (!m_runner->WaitAndFinish(limit + std::chrono::milliseconds(500)))
      BugOutLog(2, kSupportSource, __LINE__, "CBarDoc::OnUploadIniFile() the upload at close did not end in time");
  }
}

// --- the logs and the diagnostics report

void SupportCommands::StartLogUpload(int which) {
  // Like the other transfers, this one is dropped rather than queued when one is already running.
  // The call also makes sure m_runner exists for the Start below.
  if (Runner().Busy())
    return;
  const SupportTaskArgs args = TaskArgs();
  auto outcome = std::make_shared<LogUploadOutcome>();
  outcome->timedOut = true; // until the task says otherwise
  std::function<void(const TaskControl &)> work;
  // Each case binds its paths now, by value, so the task does not look them up later. Any other
  // command number falls to the diagnostics report.
  switch (which) {
  case kCmdUploadCurrentBugFile:
    work = [args, outcome, path = dov::GetBugFilePath()](const TaskControl &control) {
      *outcome = UploadBugFile(args, path, control);
    };
    break;
  case kCmdUploadPriorBugFiles: {
    // The nine prior logs, numbered 1 to 9, go to a single task as one list, so they share one
    // time limit and one outcome box.
    std::vector<std::string> paths;
    for (int n = 1; n <= 9; ++n)
      paths.push_back(dov::GetPriorBugFilePath(n));
    work = [args, outcome, paths](const TaskControl &control) { *outcome = UploadPriorBugFiles(args, paths, control); };
    break;
  }
  default:
    work = [args, outcome, path = dov::GetDiagnosticsFilePath()](const TaskControl &control) {
      *outcome = UploadDiagnosticFile(args, path, control);
    };
    break;
  }
  // There are three endings: a timeout shows the fixed text, a non-empty box text from the task is
  // shown as it is, and an empty one shows nothing.
  m_runner->Start(m_limits.others, std::move(work), [this, outcome] {
    if (outcome->timedOut)
      Box(kTimedOut, "Qel", kSystemErrorBox);
    else if (!outcome->box.empty())
      Box(outcome->box, kProgramTitle, kSystemErrorBox);
  });
}

void SupportCommands::OnUploadCurrentBugFile() { StartLogUpload(kCmdUploadCurrentBugFile); }
void SupportCommands::OnUploadPriorBugFiles() { StartLogUpload(kCmdUploadPriorBugFiles); }
void SupportCommands::OnUploadDiagnosticsFile() { StartLogUpload(kCmdUploadDiagnosticsFile); }

// --- the restore

void SupportCommands::OnRestoreIniFile() {
  if (Runner().Busy())
    return;
  const SupportTaskArgs args = TaskArgs();
  auto outcome = std::make_shared<RestoreOutcome>();
  outcome->kind = RestoreOutcome::kTimedOut;
  auto work = [args, outcome](const TaskControl &control) {
    // An exception must not leave the task, so it is turned into an outcome. The assignment has
    // not happened by then, so the remote name and the code keep their initial values and only the
    // kind and the text are set.
    try {
      *outcome = RestoreINIFile(args, control);
    } catch (const std::exception &e) {
      outcome->kind = RestoreOutcome::kError;
      outcome->text = e.what();
    }
  };
  auto finish = [this, outcome, host = args.server.host] {
    const RestoreOutcome &o = *outcome;
    // Points into the shared outcome, which this function's own capture keeps alive while the
    // messages are built.
    const char *remote = o.remoteName.c_str();
    switch (o.kind) {
    case RestoreOutcome::kTimedOut:
      return; // the wait gave up: nothing is shown
    case RestoreOutcome::kNoConnection:
      Box("Cannot establish FTP connection with " + host + ".  INI *not* restored.", kProgramTitle, kSystemErrorBox);
      return;
    case RestoreOutcome::kNotFound:
      BugOutLog(1, kSupportSource, __LINE__, "RestoreINIFile rc=%ld error='%s'", o.code, o.text.c_str());
      Box(fmt::sprintf("INI file find of uploaded file %s failed with error %ld\r\n\r\n%s\r\nINI *not* restored.",
                       remote, o.code, o.text),
          kProgramTitle, kSystemErrorBox);
      return;
    case RestoreOutcome::kFetchFailed:
      BugOutLog(1, kSupportSource, __LINE__, "RestoreINIFile rc=%ld error='%s'", o.code, o.text.c_str());
      Box(fmt::sprintf("INI file restore of %s failed with error %ld\r\n\r\n%s\r\n\r\nINI *not* restored.", remote,
                       o.code, o.text),
          kProgramTitle, kSystemErrorBox);
      return;
    case RestoreOutcome::kError:
      BugOutLog(1, kSupportSource, __LINE__, "RestoreINIFileCatch!!! rc=%ld error='%s'", o.code, o.text.c_str());
      if (m_send)
        m_send->SendNotice("Restore of INI failed", 3);
      Box(fmt::sprintf("INI file restore of %s failed with error %ld\r\n\r\n%s", dov::GetIniFileName(), o.code, o.text),
          kProgramTitle, kSystemErrorBox);
      return;
    case RestoreOutcome::kFetched:
      break;
    }
    const std::string iniPath = dov::GetIniPath();
    std::string why;
    // The fetched file is still a temporary one at this point. The replacement reports one of
    // three results, and the current settings are read again only after it succeeded.
    switch (ReplaceIniWithRestored(o.tempPath, iniPath, why)) {
    case RestoreReplace::kInvalid:
      // A file that does not read as settings never replaces them.
      BugOutLog(1, kSupportSource, __LINE__, "RestoreINIFile rc=%ld error='%s'", kErrorInvalidData, why.c_str());
      Box(fmt::sprintf("INI file restore of %s failed with error %ld\r\n\r\n%s\r\n\r\nINI *not* restored.", remote,
                       kErrorInvalidData, why),
          kProgramTitle, kSystemErrorBox);
      return;
    case RestoreReplace::kWriteFailed:
      BugOutLog(1, kSupportSource, __LINE__, "RestoreINIFile %s", why.c_str());
      Box(fmt::sprintf("INI file restored from %s as %s.", host, remote) + "  Could not rename INI file from " +
              kRestoredIniName + " to " + iniPath,
          kProgramTitle, kSystemErrorBox);
      return;
    case RestoreReplace::kReplaced:
      // Read after the replacement, so the switches come from the restored file. They are applied
      // at once, while the box below asks for a restart for the rest.
      Desktop().ApplyDisplaySettings(ReadSetting(kAlwaysOnTopRow) != 0, ReadSetting(kShowGridlinesRow) != 0);
      Box(fmt::sprintf("INI file restored from %s as %s.", host, remote) +
              "\r\n\r\nPlease stop and restart QEL to restore settings.",
          kProgramTitle, kSystemErrorBox);
      return;
    }
  };
  m_runner->Start(m_limits.others, std::move(work), std::move(finish));
}

// --- e-mail

void SupportCommands::OpenMail(const std::string &query) {
  // The query is appended as given, so callers have to pass it already percent-encoded, with its
  // leading question mark, or empty for a plain mail.
  const int rc = Desktop().OpenLink("mailto:" + MailboxForLink() + query);
  if (rc < 32)
    Box(GetShellExecuteErrorText(rc), kProgramTitle, kOkCancelBox);
}

void SupportCommands::OnSendEmail() { OpenMail(""); }

// A settings file that cannot be read ends the command, but a failed clipboard copy does not:
// after its box the mail still opens. A mailto link carries no attachment, hence the body asking
// the user to paste.
void SupportCommands::OnSendEmailWithIniFile() {
  std::string text;
  if (!ReadWholeFile(dov::GetIniPath(), text)) {
    Box("Open of INI file.", kProgramTitle, kOkCancelBox);
    return;
  }
  // The clipboard is as public as the mail: the secrets stay behind.
  if (!Desktop().PutClipboardText(StripSecretSettings(text)))
    Box("Copy of INI file to Clipboard failed.", kProgramTitle, kOkCancelBox);
  OpenMail("?subject=INI%20file&body=Hit%20Paste%20to%20insert%20INI%20file.");
}

} // namespace qel

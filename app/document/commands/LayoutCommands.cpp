/*
 * Carries out the document's layout, clipboard, file and help commands by number and says which of
 * them are greyed. The module's Connect builds one LayoutCommands from a set of callbacks, then
 * registers every row of the table with Run and IsEnabled. The callbacks are asked again at each
 * use, so a window that comes or goes between two commands is noticed and a null answer is handled
 * on the spot. Commands that depend on the view in front try the blotter first, then the messages
 * list. File paths and web hosts are checked before they reach the window port.
 */
#include "app/document/commands/LayoutCommands.h"

#include <cctype>
#include <filesystem>
#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/UserFile.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// Read at each use: the export writes the file it saved while the program
// runs, and the help hosts may change with it.
constexpr TextSettingRow kRecentlySavedFileRow = TextRow("Rir", "RecentlySavedFile");
constexpr TextSettingRow kReportsHostRow = TextRow("Help", "ReportsHost");
constexpr TextSettingRow kTermsHostRow = TextRow("Help", "TermsHost");
// The blotter's filter the trader saved.
constexpr TextSettingRow kSavedFilterRow = TextRow(LayoutCommands::kFilterSection, LayoutCommands::kFilterKey);

constexpr const char *kLayoutCommandsSource = "BarDoc.cpp";

// A file the editor can be given: the path made absolute, so that the
// desktop takes it for a local file and never for an address, and only
// when it names a file that can be read.
std::optional<std::string> ReadableFile(const std::string &path) {
  if (path.empty())
    return std::nullopt;
  // The error_code overloads report failures here instead of throwing, so a malformed or
  // unreachable path ends as nullopt.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // The error is tested on both sides of the call, because is_regular_file writes its own result
  // into the same variable. A directory is turned down here even though it exists.
  if (error || !std::filesystem::is_regular_file(absolute, error) || error)
    return std::nullopt;
  int failed = 0;
  std::string refusal;
  // Only a trial opening shows that the file can be read. The result speaks for this moment only:
  // the file can still vanish before the editor gets it. The failure code and text are required by
  // the call but not used.
  if (!plat::OpenUserFile(absolute.string(), plat::UserFileMode::kRead, failed, refusal).Valid())
    return std::nullopt;
  return absolute.string();
}

// Takes unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 127 can have.
bool IsHostCharacter(unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; }

} // namespace

// Built once, on the first call. Connect registers exactly these rows, so a new command needs a
// row here as well as a case in Run. In a label '&' marks the shortcut letter and '&&' shows a
// single ampersand.
const std::vector<LayoutCommands::Command> &LayoutCommands::Table() {
  static const std::vector<Command> table = {
      {kCmdCloseAllWindows, "Close &All Windows"},
      {kCmdMinimizeAllWindows, "Mi&nimize All Windows"},
      {kCmdRestoreAllWindows, "&Restore All Windows"},
      {kCmdRestoreLayout, "Restore La&yout"},
      {kCmdClearAllFilters, "Clear All Filters"},
      {kCmdSaveCurrentFilter, "Save Current Filter"},
      {kCmdRestoreSavedFilter, "Restore Saved Filter"},
      {kCmdSortOrders, "&Sort Orders..."},
      {kCmdCopySelectedItems, "Selected &Item(s)"},
      {kCmdCopyOrdersShown, "&Orders Shown"},
      {kCmdReporterCopy, "Reporter &Copy to Clipboard"},
      {kCmdPrintReports, "&Print Reports..."},
      {kCmdOpenIniFile, "Open &INI File"},
      {kCmdOpenRecentlySavedFile, "Open Recently Saved &File"},
      {kCmdReportsWebPage, "Clearance, Execution && Settlement &Reports"},
      {kCmdTermsWebPage, "Ter&ms && Conditions"},
      {kCmdCheckForUpdates, "Check for QEL &Updates "},
  };
  return table;
}

std::optional<std::string> LayoutCommands::WebAddress(const std::string &host, const char *path) {
  if (host.empty())
    return std::nullopt;
  // A host name and an optional port: nothing that could add a user, a
  // path or another scheme to the address.
  const size_t colon = host.find(':');
  // Without a colon the position is npos, and substr then takes the whole host as the name.
  const std::string name = host.substr(0, colon);
  if (name.empty())
    return std::nullopt;
  for (const unsigned char c : name)
    if (!IsHostCharacter(c))
      return std::nullopt;
  if (colon != std::string::npos) {
    const std::string port = host.substr(colon + 1);
    // Five digits are enough for the highest port, 65535. "host:" is refused for its empty port,
    // and "host:1:2" by the digit test below, since the port text is then "1:2".
    if (port.empty() || port.size() > 5)
      return std::nullopt;
    for (const unsigned char c : port)
      if (!std::isdigit(c))
        return std::nullopt;
  }
  return "https://" + host + path;
}

// An unset callback counts as no blotter; calling an empty std::function would throw.
OrderBlotter *LayoutCommands::Blotter() const { return m_reads.blotter ? m_reads.blotter() : nullptr; }

DocumentWindows *LayoutCommands::Windows() const { return m_reads.windows ? m_reads.windows() : nullptr; }

// True also guarantees that Blotter() is not null, which lets callers use the pointer straight
// after this test.
bool LayoutCommands::BlotterActive() const {
  OrderBlotter *blotter = Blotter();
  return blotter && blotter->GetSelection().isActiveView;
}

// True guarantees that both the window port and the messages list exist. Callers rely on this when
// they chain Windows()->Find without testing again.
bool LayoutCommands::NoticesActive() const {
  DocumentWindows *windows = Windows();
  NoticesListPort *notices = windows ? windows->Find<NoticesListPort>() : nullptr;
  return notices && notices->IsActiveView();
}

// Ids without a case of their own are enabled, including ones that will find nothing to do when
// run.
bool LayoutCommands::IsEnabled(int id) {
  switch (id) {
  case kCmdCopySelectedItems: {
    OrderBlotter *blotter = Blotter();
    // The active test has to come first: it is what shows the blotter pointer to be usable.
    if (BlotterActive() && blotter->GetSelection().selectedRows > 0)
      return true;
    return NoticesActive() && Windows()->Find<NoticesListPort>()->HasSelection();
  }
  case kCmdCopyOrdersShown: {
    if (BlotterActive() && Blotter()->GetItemCount() > 0)
      return true;
    return NoticesActive() && Windows()->Find<NoticesListPort>()->GetRowCount() > 0;
  }
  case kCmdPrintReports: {
    DocumentWindows *windows = Windows();
    ReporterListPort *reporter = windows ? windows->Find<ReporterListPort>() : nullptr;
    // Printing needs a main window besides the rows, although Run asks only for the reporter.
    const bool mainWindow = m_reads.frame && m_reads.frame();
    return mainWindow && reporter && reporter->GetRowCount() > 0;
  }
  case kCmdOpenRecentlySavedFile:
    // Greyed once the file is gone or cannot be read.
    return ReadableFile(ReadSetting(kRecentlySavedFileRow)).has_value();
  default:
    return true;
  }
}

// Does not consult IsEnabled, so each branch copes by itself with a missing window, view or
// callback. Unknown ids are ignored.
void LayoutCommands::Run(int id) {
  switch (id) {
  case kCmdCloseAllWindows:
    Sweep(static_cast<int>(WindowSweepMode::kClose));
    return;
  case kCmdMinimizeAllWindows:
    Sweep(static_cast<int>(WindowSweepMode::kMinimize));
    return;
  case kCmdRestoreAllWindows:
    Sweep(static_cast<int>(WindowSweepMode::kRestore));
    return;
  case kCmdRestoreLayout:
    // No Sweep comes first, so the count of the last sweep stays as it was unless the callback
    // runs one itself.
    if (m_reads.restoreLayout)
      m_reads.restoreLayout();
    return;
  case kCmdClearAllFilters:
    ClearAllFilters();
    return;
  case kCmdSaveCurrentFilter:
    SaveCurrentFilter();
    return;
  case kCmdRestoreSavedFilter:
    RestoreSavedFilter();
    return;
  case kCmdSortOrders:
    SortOrders();
    return;
  case kCmdCopySelectedItems:
    Copy(true);
    return;
  case kCmdCopyOrdersShown:
    Copy(false);
    return;
  case kCmdReporterCopy:
  case kCmdPrintReports: {
    DocumentWindows *windows = Windows();
    ReporterListPort *reporter = windows ? windows->Find<ReporterListPort>() : nullptr;
    if (!reporter)
      return;
    if (id == kCmdReporterCopy)
      reporter->CopyToClipboard();
    else
      reporter->PrintReports();
    return;
  }
  case kCmdOpenIniFile:
    // Without the callback the path is empty; ReadableFile refuses it and the user gets the error
    // box.
    OpenInEditor(m_reads.iniPath ? m_reads.iniPath() : std::string{}, kIniError);
    return;
  case kCmdOpenRecentlySavedFile:
    OpenInEditor(ReadSetting(kRecentlySavedFileRow), kRecentFileError);
    return;
  case kCmdReportsWebPage:
    OpenWebPage(m_reads.reportsHost ? m_reads.reportsHost() : std::string{}, kReportsPath);
    return;
  case kCmdTermsWebPage:
    OpenWebPage(m_reads.termsHost ? m_reads.termsHost() : std::string{}, kTermsPath);
    return;
  case kCmdCheckForUpdates:
    // The station has no updater component to ask on this platform.
    BugOutLog(2, kLayoutCommandsSource, __LINE__, "CBarDoc::OnCheckForUpdates() no updater on this platform");
    return;
  default:
    return;
  }
}

void LayoutCommands::Sweep(int mode) {
  // Cleared first, so that a sweep without a window port reports 0 and not the count of an earlier
  // sweep.
  m_sweepCount = 0;
  if (DocumentWindows *windows = Windows())
    m_sweepCount = windows->SweepWindows(static_cast<WindowSweepMode>(mode));
}

void LayoutCommands::ClearAllFilters() {
  if (BlotterActive())
    Blotter()->ClearFilters();
  else if (NoticesActive())
    Windows()->Find<NoticesListPort>()->ClearFilters();
  // Posted whichever view was in front, even when no filter was cleared.
  if (m_reads.postOrderBarReset)
    m_reads.postOrderBarReset();
}

// Takes the blotter's filter whether or not the blotter is in front, unlike clearing and sorting.
// It goes to the row that RestoreSavedFilter reads.
void LayoutCommands::SaveCurrentFilter() {
  OrderBlotter *blotter = Blotter();
  if (!blotter)
    return;
  WriteSetting(kSavedFilterRow, blotter->GetFilterText());
}

void LayoutCommands::RestoreSavedFilter() {
  OrderBlotter *blotter = Blotter();
  if (!blotter)
    return;
  // An empty text clears every filter and sets none.
  blotter->RestoreFilterText(ReadSetting(kSavedFilterRow));
}

void LayoutCommands::SortOrders() {
  if (BlotterActive())
    Blotter()->OnSortOrders();
  else if (NoticesActive())
    Windows()->Find<NoticesListPort>()->OnSortOrders();
}

// Collects the text from the view in front and puts it on the clipboard in one step at the end.
// Without a main window it returns silently, before the no-data box could appear.
void LayoutCommands::Copy(bool selectedOnly) {
  if (!(m_reads.frame && m_reads.frame()))
    return;
  std::string text;
  OrderBlotter *blotter = Blotter();
  // May be null, but it is used below only after NoticesActive() has found the same list.
  NoticesListPort *notices = Windows() ? Windows()->Find<NoticesListPort>() : nullptr;
  if (selectedOnly) {
    if (BlotterActive() && blotter->GetSelection().selectedRows > 0)
      text = blotter->GetSelectedItemsText();
    else if (NoticesActive() && notices->HasSelection())
      text = notices->CopySelectedText();
  } else {
    if (BlotterActive())
      text = blotter->GetShownOrdersText();
    else if (NoticesActive())
      text = kNoticesHeader + notices->CopyShownText();
  }
  if (text.empty()) {
    Box(kNoData, plat::kMbOk | plat::kMbIconError);
    return;
  }
  // A clipboard that refuses the text is only logged; the user sees no box.
  if (!Windows() || !Windows()->SetClipboardText(text))
    BugOutLog(1, kLayoutCommandsSource, __LINE__, "CBarDoc copy: the clipboard did not take %zu characters",
              text.size());
}

void LayoutCommands::OpenInEditor(const std::string &path, const char *error) {
  const std::optional<std::string> file = ReadableFile(path);
  DocumentWindows *windows = Windows();
  // The editor's answer counts as opened only above 31.
  const int result = file && windows ? windows->OpenFileInEditor(*file) : 0;
  if (result > 31)
    return;
  BugOutLog(1, kLayoutCommandsSource, __LINE__, "CBarDoc open '%s' in the editor failed (%d)", path.c_str(), result);
  Box(error, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// A missing or refused host is only logged, at different levels. A box appears only for a failed
// opening.
void LayoutCommands::OpenWebPage(const std::string &host, const char *path) {
  if (host.empty()) {
    BugOutLog(2, kLayoutCommandsSource, __LINE__, "CBarDoc web page %s: no host configured", path);
    return;
  }
  const std::optional<std::string> address = WebAddress(host, path);
  if (!address) {
    BugOutLog(1, kLayoutCommandsSource, __LINE__, "CBarDoc web page %s: host '%s' refused", path, host.c_str());
    return;
  }
  DocumentWindows *windows = Windows();
  // Without a window port the answer is set to 2, which is below 32 and so leads to the box with
  // the text for that code.
  const int result = windows ? windows->OpenWebPage(*address) : 2;
  if (result < 32)
    Box(GetShellExecuteErrorText(result), plat::kMbOkCancel);
}

void LayoutCommands::Box(const std::string &text, uint32_t kind) {
  // Without a notifier the message is dropped.
  if (UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr)
    notifier->MessageBox(text, kProgramTitle, kind);
}

ModuleDeclaration LayoutCommandsModule::Declare() const {
  return {.needs = Interfaces<StationRole, OrderCommands, DocumentCommandState>(),
          .optional = {},
          .offers = Interfaces<LayoutCommandsModule>()};
}

void LayoutCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  OrderCommands *commands = context.Find<OrderCommands>();
  DocumentCommandState *services = context.Find<DocumentCommandState>();
  // Returning here leaves m_commands empty and registers nothing, so Commands() stays null and no
  // handler can reach an object that was never built.
  if (!station || !commands || !services) {
    BugOutLog(1, kLayoutCommandsSource, __LINE__, "LayoutCommandsModule::Connect() a module it needs is missing");
    return;
  }
  OrderCommands &orders = *commands;
  // The lambdas hold the role objects themselves and ask for their ports at every call, so a port
  // replaced later is picked up. The roles must outlive this module's commands.
  m_commands.emplace(LayoutCommandReads{.blotter = [&orders] { return orders.Ports().blotter; },
                                        .windows = [station] { return station->Ports().windows; },
                                        .notifier = [station] { return station->Ports().notifier; },
                                        .frame = [station] { return station->Ports().frame; },
                                        .restoreLayout = m_restoreLayout,
                                        .postOrderBarReset = [services] { services->PostOrderBarReset(); },
                                        .iniPath = [] { return dov::GetIniPath(); },
                                        .reportsHost = [] { return ReadSetting(kReportsHostRow); },
                                        .termsHost = [] { return ReadSetting(kTermsHostRow); }});
  for (const LayoutCommands::Command &command : LayoutCommands::Table()) {
    const int id = command.id;
    // The handlers keep this module's address and dereference m_commands unchecked. That holds
    // because m_commands is filled before the loop, and the module must not move or die while the
    // commands are registered.
    context.AddCommand(
        id, [this, id] { m_commands->Run(id); }, [this, id] { return m_commands->IsEnabled(id); });
  }
  context.Provide<LayoutCommandsModule>(*this);
}

} // namespace qel

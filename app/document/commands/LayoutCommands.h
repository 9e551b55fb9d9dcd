#pragma once
// The document's layout, clipboard, file and help commands: the window
// sweeps (close, minimize, restore all) and the saved layout, the blotter's
// filters and sorting, copies of what the blotter and the messages list
// show, the reporter's copy and print, the settings file and the last saved
// export in the desktop's text editor, and the broker's web pages. None of
// them needs the credit server. Windows, views, clipboard and shell are
// reached through the frame's window port.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"

namespace qel {

class DocumentWindows;
class MainFrameSink;
class OrderBlotter;
class UserNotifier;

enum : int {
  kCmdCloseAllWindows = 20467,
  kCmdMinimizeAllWindows = 20076,
  kCmdRestoreAllWindows = 20261,
  kCmdRestoreLayout = 20466,
  kCmdClearAllFilters = 20145,
  kCmdSaveCurrentFilter = 21071,
  kCmdRestoreSavedFilter = 21072,
  kCmdSortOrders = 20154,
  kCmdCopySelectedItems = 20119,
  kCmdCopyOrdersShown = 20120,
  kCmdReporterCopy = 20226,
  kCmdPrintReports = 20227,
  kCmdOpenIniFile = 20086,
  kCmdOpenRecentlySavedFile = 21135,
  kCmdReportsWebPage = 20361,
  kCmdTermsWebPage = 20360,
  kCmdCheckForUpdates = 21220,
};

// What the commands read and call, each asked afresh.
struct LayoutCommandReads {
  std::function<OrderBlotter *()> blotter;
  std::function<DocumentWindows *()> windows;
  std::function<UserNotifier *()> notifier;
  // Null without a main window.
  std::function<MainFrameSink *()> frame;
  // The saved layout, reopened after the close sweep (CBarDoc::RestoreWindows
  // with both flags off).
  std::function<void()> restoreLayout;
  // Posts 0x81F4 with 1 to the main window, when there is one.
  std::function<void()> postOrderBarReset;
  // The settings file's full path.
  std::function<std::string()> iniPath;
  // The host names of the two web pages ("Help" "ReportsHost" and
  // "TermsHost"); empty: the page is not configured.
  std::function<std::string()> reportsHost;
  std::function<std::string()> termsHost;
};

class LayoutCommands {
public:
  static constexpr const char *kFilterSection = "COrderListView";
  static constexpr const char *kFilterKey = "SavedFilter0";
  static constexpr const char *kNoData = "There is no data to copy.";
  static constexpr const char *kNoticesHeader = "Reason\tBranch\tSeq\tTime\tSymbol\tAcct\tCount\n\n";
  static constexpr const char *kIniError = "Error opening the INI file.";
  static constexpr const char *kRecentFileError = "Error opening the recently saved file.";
  static constexpr const char *kReportsPath = "/CustomerAccounts/reportinghome.aspx";
  static constexpr const char *kTermsPath = "/Qel%20Terms%20and%20Conditions.pdf";

  struct Command {
    int id;
    const char *label;
  };
  static const std::vector<Command> &Table();

  explicit LayoutCommands(LayoutCommandReads reads) : m_reads(std::move(reads)) {}

  void Run(int id);
  bool IsEnabled(int id);

  // How many windows the last sweep counted (the layout restore reads it).
  int SweepCount() const { return m_sweepCount; }
  // The address of a web page on a configured host; nullopt when the host
  // is empty or is not a plain host name (letters, digits, '.', '-', and a
  // ":port").
  static std::optional<std::string> WebAddress(const std::string &host, const char *path);

private:
  OrderBlotter *Blotter() const;
  DocumentWindows *Windows() const;
  bool BlotterActive() const;
  bool NoticesActive() const;
  void Sweep(int mode);
  void ClearAllFilters();
  void SaveCurrentFilter();
  void RestoreSavedFilter();
  void SortOrders();
  void Copy(bool selectedOnly);
  void OpenInEditor(const std::string &path, const char *error);
  void OpenWebPage(const std::string &host, const char *path);
  void Box(const std::string &text, uint32_t kind);

  LayoutCommandReads m_reads;
  int m_sweepCount = 0;
};

class LayoutCommandsModule final : public DocumentModule {
public:
  // restoreLayout: the document's saved-layout restore.
  explicit LayoutCommandsModule(std::function<void()> restoreLayout) : m_restoreLayout(std::move(restoreLayout)) {}
  const char *Name() const override { return "Layout commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  LayoutCommands *Commands() { return m_commands ? &*m_commands : nullptr; }

private:
  std::function<void()> m_restoreLayout;
  std::optional<LayoutCommands> m_commands;
};

} // namespace qel

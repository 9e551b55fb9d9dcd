#pragma once
// The settings sheet and the server switches, commands that act on the whole
// session. "Settin&gs" (command 20096) opens the settings sheet with its
// pages through the window port; when the sheet closes the blotter is
// repainted and re-filtered and the main order bar is reset. The three
// "S&witch to Alternate Servers" commands ("A&ll" 20033, "&Orders" 20218,
// "&Quotes" 20219) move the router sessions and the quote feeds to their
// next configured servers once the user says Yes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/DocumentServices.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

class DocumentWindows;
class OrderBlotter;
class UserNotifier;

enum : int {
  kCmdSettings = 20096,
  kCmdSwitchAllServers = 20033,
  kCmdSwitchOrderServers = 20218,
  kCmdSwitchQuoteServers = 20219,
};

// What the commands read and call, each asked afresh. A switch answers false
// when the document has no such session or processor (it is then skipped).
struct SettingsSheetCommandReads {
  std::function<DocumentEnableState()> enableState;
  std::function<DocumentWindows *()> windows;
  std::function<UserNotifier *()> notifier;
  std::function<OrderBlotter *()> blotter;
  std::function<bool()> startupMode;
  std::function<void()> postOrderBarReset;
  std::function<bool()> firstMessageArrived;
  // The router sessions move to their next machine, rewound (the order
  // router's, then the book router's).
  std::function<bool()> changeOrderServers;
  std::function<bool()> changeBookServers;
  // The stock feed's next quote machine; the option and time-and-sales
  // processors closed, marked and connected again.
  std::function<bool()> switchStockQuotes;
  std::function<bool()> reconnectOptions;
  std::function<bool()> restartTimeAndSales;
};

class SettingsSheetCommands {
public:
  static constexpr const char *kSwitchingText = "Please wait.  Switching servers.";

  explicit SettingsSheetCommands(SettingsSheetCommandReads reads) : m_reads(std::move(reads)) {}

  // The sheet's pages in its order, the conditional ones left out.
  static std::vector<std::string> SheetPages(const DocumentEnableState &state);
  // The question a switch command asks; none for another command.
  static const char *QuestionOf(int command);

  void Run(int command);
  bool IsEnabled(int command) const;
  // What the sheet's closing runs: the blotter's repaint and filter, the
  // order bar's reset.
  void AfterSheet();

private:
  void OpenSettings();
  void Switch(int command);
  DocumentEnableState State() const { return m_reads.enableState ? m_reads.enableState() : DocumentEnableState{}; }
  static bool Call(const std::function<bool()> &step) { return step && step(); }

  SettingsSheetCommandReads m_reads;
  // Lives as long as the commands: a sheet that closes after them (at
  // teardown) finds it gone and runs nothing.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

class SettingsSheetCommandsModule final : public DocumentModule {
public:
  const char *Name() const override { return "Settings sheet commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

private:
  std::optional<SettingsSheetCommands> m_commands;
};

} // namespace qel

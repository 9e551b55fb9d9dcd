#pragma once
// The strategy commands of the main menu and of the blotter's pop-up menus
// (parent-order rows and order-list rows): apply a strategy template to
// parent orders (at once or paused, for a part of the quantity or a
// percent), run, pause, reset and remove strategies, send manual child
// orders, and keep the document's driver orders. The verbs are the
// blotter's; these commands choose the verb and its arguments, decide when
// a command is enabled, gate the order actions on the credit server and ask
// the prompts. The dialogs are slots of the frame's window port: an empty
// slot greys its command.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/tools/strategy/StrategyManagerSource.h"

namespace qel {

class DocumentWindows;
class MasterOrder;
class OrderBlotter;
class OrderEntryDialogs;
class StrategiesModule;
class BlotterDriverOrders;
class UserNotifier;
enum class DocumentDialog : int;
struct StrategyApplyChoice;

enum : int {
  kCmdStrategyManager = 20228,
  kCmdPauseAllStrategies = 20379,
  kCmdStrategyCommentary = 20243,
  kCmdStrategyAnalysis = 20221,
  kCmdApplyExecuteStrategy = 20232,
  kCmdApplyPauseStrategy = 20216,
  kCmdApplyExecutePartialQuantity = 20430,
  kCmdApplyPausePartialQuantity = 20428,
  kCmdApplyExecutePartialPercent = 21099,
  kCmdApplyPausePartialPercent = 21100,
  kCmdExecuteStrategy = 20231,
  kCmdPauseStrategy = 20217,
  kCmdCancelOpenOrders = 20244,
  kCmdCancelAndRemoveStrategy = 20229,
  kCmdCancelAndMarkComplete = 20262,
  kCmdCancelAndPauseStrategy = 20326,
  kCmdAdjustStrategy = 20241,
  kCmdRemoveStrategy = 20230,
  kCmdSendManualChild = 20240,
  kCmdSendManualChildOnStreet = 20249,
  kCmdAssignAsDriver = 21069,
  kCmdRemoveAsDriver = 21074,
  kCmdListApplyExecuteStrategy = 20366,
  kCmdListApplyPauseStrategy = 20367,
  kCmdListExecuteStrategy = 20368,
  kCmdListPauseStrategy = 20369,
  kCmdListCancelOpenOrders = 20370,
  kCmdListCancelAndRemoveStrategy = 20371,
  kCmdListCancelAndMarkComplete = 20372,
  kCmdListCancelAndPauseStrategy = 20307,
  kCmdListRemoveStrategy = 20374,
  kCmdListSendManualChild = 20375,
  kCmdListSendManualChildOnStreet = 20376,
};

// The document's driver orders: parent orders, by their name (exact, case
// counts), whose executions other strategies may follow. The apply dialog
// offers them as drivers. The parents belong to the parent-order manager,
// which outlives the commands.
class DriverOrderMap final : public DriverOrderNames {
public:
  // False when the name is there already (the first entry stays).
  bool Assign(const std::string &name, MasterOrder *parent);
  // False when the name was not there.
  bool Remove(const std::string &name);
  MasterOrder *Find(const std::string &name) const;
  bool Contains(const std::string &name) const { return m_orders.count(name) != 0; }
  std::vector<std::string> Names() const override;
  size_t Size() const { return m_orders.size(); }

private:
  std::map<std::string, MasterOrder *> m_orders;
};

// A selected row's parent order as the commands read it.
struct SelectedParent {
  std::string name;
  MasterOrder *parent = nullptr;
  int32_t available = 0; // quantity still free to send
  int32_t lotSize = 0;   // of its security; 0: the security has none
};

// What the commands read and call, each asked afresh.
struct StrategyCommandReads {
  std::function<bool()> tarv6Available;
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<OrderBlotter *()> blotter;
  std::function<DocumentWindows *()> windows;
  // The one-number prompt's port.
  std::function<OrderEntryDialogs *()> dialogs;
  std::function<UserNotifier *()> notifier;
  // The parent orders of the selected rows that carry one, in row order.
  std::function<std::vector<SelectedParent>()> selectedParents;
  // Pauses every running strategy; false when the document has no strategy
  // manager.
  std::function<bool()> pauseAllRunningStrategies;
};

class StrategyCommands {
public:
  static constexpr const char *kStrategyRefused = "Tarv6 connection is down.  Strategy not allowed.";
  static constexpr const char *kOrderRefused = "Tarv6 connection is down.  Order not allowed.";
  static constexpr const char *kPercentRefused = "Enter a percent between 1 and 100.";
  static constexpr const char *kPromptTitle = "Strategy";
  static constexpr const char *kQuantityPrompt = "Enter Partial Quantity, Hit ESC to cancel update.";
  static constexpr const char *kPercentPrompt = "Enter Partial Percent, Hit ESC to cancel update.";

  // Where a command shows and when it is enabled.
  enum class Menu { kMain, kParentRows, kListRows };
  enum class Enable {
    kAlways,
    kParentRows,             // a selection of parent orders only
    kParentRowsReady,        // ... every one ready for a strategy
    kParentRowsWithStrategy, // ... every one with a strategy
    kParentRowsNotAllRunning // ... not every strategy running
  };
  enum class Verb {
    kManagerDialog,
    kPauseAll,
    kCommentary,
    kAnalysis,
    kApply,
    kApplyPartialQuantity,
    kApplyPartialPercent,
    kSetState,       // arg: 1 execute, 0 pause
    kReset,          // arg: mark complete
    kRemove,         // arg: cancel open orders
    kPauseThenReset, // pause, then reset without marking complete
    kAdjust,
    kManualChild, // arg: 1 on the street
    kAssignDriver,
    kRemoveDriver,
  };
  struct Command {
    int id;
    const char *label;
    Menu menu;
    Enable enable;
    const char *refusal; // the gate's text; null: not gated
    Verb verb;
    int arg;
  };
  static const std::vector<Command> &Table();
  static const Command *Find(int id);

  explicit StrategyCommands(StrategyCommandReads reads) : m_reads(std::move(reads)) {}

  // The command's handler; a command whose enable test fails does nothing
  // (also when reached by its accelerator).
  void Run(int id);
  bool IsEnabled(int id);

  DriverOrderMap &Drivers() { return m_drivers; }
  const DriverOrderMap &Drivers() const { return m_drivers; }

private:
  bool Gate(const Command &command);
  bool ParentRows(OrderBlotter &blotter);
  bool HasDialog(DocumentDialog dialog) const;
  // The apply dialog's choice when it closed with OK and a template.
  std::optional<StrategyApplyChoice> ChooseTemplate();
  // The number typed into the prompt; nullopt when cancelled.
  std::optional<std::string> AskNumber(const char *prompt, double maximum, int step);
  void RunOnSelection(const Command &command, OrderBlotter &blotter);
  void RunOnListOrders(const Command &command, OrderBlotter &blotter);
  void ApplyPartialQuantity(const Command &command, OrderBlotter &blotter);
  void ApplyPartialPercent(const Command &command, OrderBlotter &blotter);
  void ErrorBox(const std::string &text);

  StrategyCommandReads m_reads;
  DriverOrderMap m_drivers;
};

class StrategyCommandsModule final : public DocumentModule {
public:
  // strategies: the document's strategy engine (its manager is made at a
  // start-up step, so it is asked at each use).
  explicit StrategyCommandsModule(std::function<StrategiesModule *()> strategies)
      : m_strategies(std::move(strategies)) {}
  const char *Name() const override { return "Strategy commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // Takes the driver lookups back from the strategy engine and the blotter.
  void TearDown() override;
  StrategyCommands *Commands() { return m_commands ? &*m_commands : nullptr; }

private:
  std::function<StrategiesModule *()> m_strategies;
  BlotterDriverOrders *m_blotterLogic = nullptr;
  std::optional<StrategyCommands> m_commands;
};

} // namespace qel

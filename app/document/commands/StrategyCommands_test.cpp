// The strategy commands: when each is enabled, which blotter verb each
// calls with which arguments, the credit-server gate, the partial quantity
// and percent prompts, the apply dialog's slot and the driver orders.
#include "app/document/commands/StrategyCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/BlotterSelectionCommands.h"
#include "app/document/commands/LayoutCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// The one-number prompt, answering typed texts in turn (nullopt: Escape).
class StrategyPromptDialogs : public ScriptedOrderEntryDialogs {
public:
  // One record for each prompt shown, pushed before the answer is chosen, so an escaped prompt
  // counts too. The tests read the last record to check the limits the command worked out.
  struct Asked {
    std::string title;
    std::string prompt;
    double maximum = 0;
    int step = 0;
  };
  // Answers from the front of the queue. With typed = {nullopt, "5"} the first call returns a
  // default result, which stands for Escape, and the second returns result 1 with the text "5". An
  // empty queue also answers Escape, so a test that expects no prompt needs no script.
  UserNumberResult RunUserNumberInput(const std::string &title, const std::string &prompt, const std::string &,
                                      double maximum, int step) override {
    asked.push_back({title, prompt, maximum, step});
    UserNumberResult result;
    // The empty test has to come first, because front() on an empty deque is undefined. A nullopt
    // entry is still popped, so it uses up exactly one prompt.
    if (typed.empty() || !typed.front()) {
      if (!typed.empty())
        typed.pop_front();
      return result;
    }
    result.result = 1;
    // The text is copied out before pop_front() destroys the entry it lives in.
    result.text = *typed.front();
    typed.pop_front();
    return result;
  }
  std::deque<std::optional<std::string>> typed;
  std::vector<Asked> asked;
};

// Holds the fakes and one StrategyCommands wired to them. A test sets the fakes' fields, runs a
// command by its id and then reads what the blotter, the windows, the prompt and the notifier
// recorded.
class StrategyCommandsTest : public ::testing::Test {
protected:
  // By default both dialog slots are filled and the apply dialog closes with OK, a template and no
  // driver. An empty driver name is accepted although no driver orders exist, so only the tests
  // about slots, choices or drivers need to change this.
  StrategyCommandsTest() {
    windows.dialogs = {DocumentDialog::kStrategyManager, DocumentDialog::kStrategyTemplateApply};
    windows.applyChoice = StrategyApplyChoice{.ok = true, .strategyTemplate = &strategyTemplate, .driver = {}};
  }

  // Builds the commands on first use and then keeps the same object, so drivers assigned by one
  // Run are still there for the next. The callbacks capture the fixture and read its members when
  // called. A test can therefore change tarv6Up, parents or hasManager between two commands and
  // the change takes effect.
  StrategyCommands &Commands() {
    if (!m_commands)
      m_commands.emplace(
          StrategyCommandReads{.tarv6Available = [this] { return tarv6Up; },
                               .reportTarv6Down = [this](const std::string &text) { refusals.push_back(text); },
                               .blotter = [this]() -> OrderBlotter * { return &blotter; },
                               .windows = [this]() -> DocumentWindows * { return &windows; },
                               .dialogs = [this]() -> OrderEntryDialogs * { return &prompts; },
                               .notifier = [this]() -> UserNotifier * { return &notifier; },
                               .selectedParents = [this] { return parents; },
                               .pauseAllRunningStrategies =
                                   [this] {
                                     // Counts only the calls that found a manager, so a document
                                     // without one returns false and leaves the count as it was.
                                     pausedAll += hasManager ? 1 : 0;
                                     return hasManager;
                                   }});
    return *m_commands;
  }

  // A selection of parent orders that may take any verb.
  void SelectParents() {
    // Sets the flags for both the apply commands (ready) and the state commands (have a strategy),
    // so one selection serves them all. It leaves strategiesRunning alone, since setting that
    // would disable the cancel commands, and it does not fill parents, which the partial-quantity
    // and driver tests supply themselves.
    blotter.selection.selectedRows = 2;
    blotter.flags.allParent = true;
    blotter.flags.strategyReady = true;
    blotter.flags.haveStrategy = true;
  }

  dov::ScopedBugOut bugOut;
  bool tarv6Up = true;
  bool hasManager = true;
  int pausedAll = 0;
  FakeOrderBlotter blotter;
  FakeDocumentWindows windows;
  StrategyPromptDialogs prompts;
  FakeUserNotifier notifier;
  // The tests compare this template by its address only, to see that the dialog's choice reaches
  // the blotter unchanged.
  StrategyTemplate strategyTemplate{nullptr};
  // The records are declared before the orders that take their addresses, so they are built first
  // and destroyed last.
  OrderData listRecordA;
  OrderData listRecordB;
  DotOrderImpl listOrderA{&listRecordA};
  DotOrderImpl listOrderB{&listRecordB};
  MasterOrder parentA{"PARENT-A", "IBM", "B"};
  MasterOrder parentB{"PARENT-B", "MSFT", "S"};
  // What the selectedParents callback returns, by copy. It is independent of
  // blotter.selection.selectedRows: the enable tests look at the row count and flags, while the
  // partial-quantity and driver commands work from this list.
  std::vector<SelectedParent> parents;
  std::vector<std::string> refusals;

private:
  // Declared last so that it is destroyed first: its callbacks and its driver map point at the
  // members above.
  std::optional<StrategyCommands> m_commands;
};

// Runs the commands that need no number prompt and compares the blotter's whole call log, so an
// extra, missing or reordered call fails. The partial, driver, manager and pause-all commands have
// tests of their own.
TEST_F(StrategyCommandsTest, EachCommandCallsItsVerbWithItsArguments) {
  struct Case {
    int id;
    std::vector<std::string> calls;
  };
  // Each list command makes the same call as its parent-row twin, but on the set of list orders;
  // "set 2" is the two orders given below. The cancel-and-pause commands make two calls, and the
  // order matters: the strategy is paused before its open orders are reset.
  const std::vector<Case> cases = {
      {kCmdStrategyCommentary, {"commentary"}},
      {kCmdStrategyAnalysis, {"analysis"}},
      {kCmdApplyExecuteStrategy, {"apply 1"}},
      {kCmdApplyPauseStrategy, {"apply 0"}},
      {kCmdExecuteStrategy, {"state 1"}},
      {kCmdPauseStrategy, {"state 0"}},
      {kCmdCancelOpenOrders, {"reset open"}},
      {kCmdCancelAndRemoveStrategy, {"remove cancel"}},
      {kCmdCancelAndMarkComplete, {"reset done"}},
      {kCmdCancelAndPauseStrategy, {"state 0", "reset open"}},
      {kCmdAdjustStrategy, {"adjust"}},
      {kCmdRemoveStrategy, {"remove keep"}},
      {kCmdSendManualChild, {"manual child 0"}},
      {kCmdSendManualChildOnStreet, {"manual child 1"}},
      {kCmdListApplyExecuteStrategy, {"apply 1 set 2"}},
      {kCmdListApplyPauseStrategy, {"apply 0 set 2"}},
      {kCmdListExecuteStrategy, {"state 1 set 2"}},
      {kCmdListPauseStrategy, {"state 0 set 2"}},
      {kCmdListCancelOpenOrders, {"reset open set 2"}},
      {kCmdListCancelAndRemoveStrategy, {"remove cancel set 2"}},
      {kCmdListCancelAndMarkComplete, {"reset done set 2"}},
      {kCmdListCancelAndPauseStrategy, {"state 0 set 2", "reset open set 2"}},
      {kCmdListRemoveStrategy, {"remove keep set 2"}},
      {kCmdListSendManualChild, {"manual child 0 set 2"}},
      {kCmdListSendManualChildOnStreet, {"manual child 1 set 2"}},
  };
  SelectParents();
  blotter.listOrders = {&listOrderA, &listOrderB};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    blotter.calls.clear();
    blotter.applied.clear();
    Commands().Run(c.id);
    EXPECT_EQ(blotter.calls, c.calls);
    // Commands that apply nothing leave this loop empty. For the apply commands, -1 in both fields
    // means that no partial amount was asked for, so the template goes to the full order.
    for (const FakeOrderBlotter::Applied &applied : blotter.applied) {
      EXPECT_EQ(applied.strategyTemplate, &strategyTemplate);
      EXPECT_EQ(applied.partialQuantity, -1);
      EXPECT_EQ(applied.partialPercent, -1);
    }
  }
  EXPECT_TRUE(refusals.empty());
}

// Asks IsEnabled for one combination of selection, flags and dialog slots at a time. Neighbouring
// rows often differ in a single input: with two parents that have strategies, cancel open is
// disabled while running is true and enabled once it is false.
TEST_F(StrategyCommandsTest, EnableTestsFollowTheSelectionFlagsAndTheSlots) {
  struct Case {
    const char *name;
    int id;
    int selected;
    // The rows below are positional, in this order. For example "2, true, true, false, false,
    // true, true" is two rows selected, all parents, ready, no strategy, not running, slots
    // filled, and the command enabled.
    bool allParent, ready, haveStrategy, running, slots;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {"apply: ready parents", kCmdApplyExecuteStrategy, 2, true, true, false, false, true, true},
      {"apply: not ready", kCmdApplyExecuteStrategy, 2, true, false, false, false, true, false},
      {"apply: a plain order among them", kCmdApplyPausePartialPercent, 2, false, true, false, false, true, false},
      {"apply: no apply dialog", kCmdApplyExecuteStrategy, 2, true, true, false, false, false, false},
      {"apply: nothing selected", kCmdApplyPausePartialQuantity, 0, true, true, false, false, true, false},
      {"execute: with strategies", kCmdExecuteStrategy, 1, true, false, true, false, true, true},
      {"execute: one without", kCmdExecuteStrategy, 1, true, false, false, false, true, false},
      {"cancel open: every strategy running", kCmdCancelOpenOrders, 2, true, false, true, true, true, false},
      {"cancel open: one paused", kCmdCancelOpenOrders, 2, true, false, true, false, true, true},
      {"manual child: parents", kCmdSendManualChild, 1, true, false, false, false, true, true},
      {"driver: a plain order", kCmdAssignAsDriver, 1, false, false, false, false, true, false},
      {"list rows: always", kCmdListSendManualChild, 0, false, false, false, false, true, true},
      {"list apply: no apply dialog", kCmdListApplyExecuteStrategy, 0, false, false, false, false, false, false},
      {"manager: its dialog", kCmdStrategyManager, 0, false, false, false, false, true, true},
      {"manager: no dialog", kCmdStrategyManager, 0, false, false, false, false, false, false},
      {"pause all: always", kCmdPauseAllStrategies, 0, false, false, false, false, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Every input is written on each round, because the fakes are shared and a row would otherwise
    // inherit the values of the one before.
    blotter.selection.selectedRows = c.selected;
    blotter.flags.allParent = c.allParent;
    blotter.flags.strategyReady = c.ready;
    blotter.flags.haveStrategy = c.haveStrategy;
    blotter.flags.strategiesRunning = c.running;
    // Both slots are filled or both are empty. Emptying them greys the manager and the apply
    // commands, including the list apply that ignores the selection, but not pause all, which
    // shows no dialog.
    if (c.slots)
      windows.dialogs = {DocumentDialog::kStrategyManager, DocumentDialog::kStrategyTemplateApply};
    else
      windows.dialogs.clear();
    EXPECT_EQ(Commands().IsEnabled(c.id), c.enabled);
  }
}

// An accelerator reaches Run without the menu's greying, so Run has to make the enable test itself
// before it touches the blotter, a dialog or the driver map.
TEST_F(StrategyCommandsTest, ADisabledCommandDoesNothingByItsAccelerator) {
  blotter.flags.haveStrategy = true; // nothing selected
  for (int id : {kCmdExecuteStrategy, kCmdApplyExecuteStrategy, kCmdAssignAsDriver, kCmdSendManualChild})
    Commands().Run(id);
  EXPECT_TRUE(blotter.calls.empty());
  EXPECT_TRUE(windows.dialogRuns.empty());
  EXPECT_EQ(Commands().Drivers().Size(), 0u);
}

// With the connection down, a gated command must report its refusal once and stop before any
// prompt, dialog or blotter call, so the user is not asked for input that would then be thrown
// away.
TEST_F(StrategyCommandsTest, TheGateRefusesOrderActionsWithTheirTexts) {
  struct Case {
    int id;
    const char *refusal; // null: not gated
  };
  const std::vector<Case> cases = {
      {kCmdApplyExecuteStrategy, StrategyCommands::kStrategyRefused},
      {kCmdApplyPausePartialQuantity, StrategyCommands::kStrategyRefused},
      {kCmdApplyExecutePartialPercent, StrategyCommands::kStrategyRefused},
      {kCmdListApplyPauseStrategy, StrategyCommands::kStrategyRefused},
      {kCmdSendManualChild, StrategyCommands::kOrderRefused},
      {kCmdSendManualChildOnStreet, StrategyCommands::kOrderRefused},
      // The list rows' child orders and the state changes go without it.
      {kCmdListSendManualChild, nullptr},
      {kCmdExecuteStrategy, nullptr},
  };
  SelectParents();
  // The ungated list command needs at least one list order to act on; with an empty list it would
  // make no call and the count of one below would fail.
  blotter.listOrders = {&listOrderA};
  tarv6Up = false;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    refusals.clear();
    blotter.calls.clear();
    windows.dialogRuns.clear();
    prompts.asked.clear();
    Commands().Run(c.id);
    if (c.refusal) {
      EXPECT_EQ(refusals, std::vector<std::string>{c.refusal});
      EXPECT_TRUE(blotter.calls.empty());
      EXPECT_TRUE(windows.dialogRuns.empty());
      EXPECT_TRUE(prompts.asked.empty());
    } else {
      EXPECT_TRUE(refusals.empty());
      EXPECT_EQ(blotter.calls.size(), 1u);
    }
  }
}

// The prompt's limits come from the whole selection: the maximum is the smallest free quantity,
// min(300, 500) = 300, and the step is the smallest lot, min(100, 10) = 10. The typed 250 lies
// within 300, so it is passed on.
TEST_F(StrategyCommandsTest, PartialQuantityPromptsWithinTheSmallestFreeQuantityAndLot) {
  SelectParents();
  parents = {{.name = "PARENT-A", .parent = &parentA, .available = 300, .lotSize = 100},
             {.name = "PARENT-B", .parent = &parentB, .available = 500, .lotSize = 10}};
  prompts.typed = {std::string("250")};
  Commands().Run(kCmdApplyExecutePartialQuantity);
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].title, "Strategy");
  EXPECT_EQ(prompts.asked[0].prompt, "Enter Partial Quantity, Hit ESC to cancel update.");
  EXPECT_EQ(prompts.asked[0].maximum, 300);
  EXPECT_EQ(prompts.asked[0].step, 10);
  // The verb is called once for the selection, not once for each parent.
  ASSERT_EQ(blotter.applied.size(), 1u);
  EXPECT_TRUE(blotter.applied[0].run);
  EXPECT_EQ(blotter.applied[0].partialQuantity, 250);
  EXPECT_EQ(blotter.applied[0].partialPercent, -1);
}

// The fake prompt does not enforce the maximum it is given, so these texts reach the command,
// which has to check the number itself before it opens the apply dialog.
TEST_F(StrategyCommandsTest, APartialQuantityOutsideWhatIsFreeOrCancelledAppliesNothing) {
  SelectParents();
  // A security without a round lot steps by 100.
  parents = {{.name = "PARENT-A", .parent = &parentA, .available = 300, .lotSize = 0}};
  // With 300 free, "0" and "-5" are too low and "301" is one too many. "12x" is refused as a whole
  // rather than read as 12.
  const std::vector<std::optional<std::string>> typed = {std::nullopt, std::string("0"), std::string("301"),
                                                         std::string("-5"), std::string("12x")};
  for (const std::optional<std::string> &text : typed) {
    SCOPED_TRACE(text.value_or("<escape>"));
    prompts.typed = {text};
    Commands().Run(kCmdApplyPausePartialQuantity);
    EXPECT_EQ(prompts.asked.back().step, 100);
    // The logs are not cleared between rounds, so these checks also cover all the texts tried
    // before.
    EXPECT_TRUE(blotter.applied.empty());
    EXPECT_TRUE(windows.dialogRuns.empty()) << "no apply dialog after a refused quantity";
  }
}

// A number outside the range, or text that is no number, brings up the error box, while Escape
// ends the command silently. Neither applies anything. Both ends of the range, 1 and 100, are
// accepted.
TEST_F(StrategyCommandsTest, PartialPercentAcceptsOneToHundredOnly) {
  struct Case {
    std::optional<std::string> typed;
    bool refused; // the box
    int applied;  // the percent passed; 0: nothing applied
  };
  const std::vector<Case> cases = {
      {std::string("0"), true, 0},      {std::string("101"), true, 0}, {std::string("abc"), true, 0},
      {std::string("100"), false, 100}, {std::string("1"), false, 1},  {std::nullopt, false, 0},
  };
  SelectParents();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.value_or("<escape>"));
    notifier.boxes.clear();
    blotter.applied.clear();
    windows.dialogRuns.clear();
    prompts.typed = {c.typed};
    Commands().Run(kCmdApplyPausePartialPercent);
    EXPECT_EQ(prompts.asked.back().prompt, "Enter Partial Percent, Hit ESC to cancel update.");
    EXPECT_EQ(prompts.asked.back().maximum, 100);
    EXPECT_EQ(prompts.asked.back().step, 1);
    if (c.refused) {
      ASSERT_EQ(notifier.boxes.size(), 1u);
      EXPECT_EQ(notifier.boxes[0].text, "Enter a percent between 1 and 100.");
      // The percent is checked before the template is chosen, so a refused one never opens the
      // apply dialog.
      EXPECT_TRUE(windows.dialogRuns.empty());
    } else {
      EXPECT_TRUE(notifier.boxes.empty());
    }
    // Refused and escaped rows end here, since they have no applied entry for the checks below to
    // read.
    if (c.applied == 0) {
      EXPECT_TRUE(blotter.applied.empty());
      continue;
    }
    ASSERT_EQ(blotter.applied.size(), 1u);
    EXPECT_FALSE(blotter.applied[0].run);
    // A percent leaves the quantity at -1, just as a partial quantity leaves the percent at -1;
    // the blotter gets one or the other.
    EXPECT_EQ(blotter.applied[0].partialQuantity, -1);
    EXPECT_EQ(blotter.applied[0].partialPercent, c.applied);
  }
}

// Applying needs OK, a template and, when a driver is named, a name that is in the driver map.
// PARENT-B was never assigned, so that choice applies nothing even though the dialog closed with
// OK and a template.
TEST_F(StrategyCommandsTest, TheApplyDialogMustCloseWithATemplateAndAnOfferedDriver) {
  SelectParents();
  struct Case {
    const char *name;
    StrategyApplyChoice choice;
    bool applied;
  };
  const std::vector<Case> cases = {
      {"cancelled", {.ok = false, .strategyTemplate = &strategyTemplate, .driver = {}}, false},
      {"no template", {.ok = true, .strategyTemplate = nullptr, .driver = {}}, false},
      {"a driver order", {.ok = true, .strategyTemplate = &strategyTemplate, .driver = "PARENT-A"}, true},
      {"not a driver order", {.ok = true, .strategyTemplate = &strategyTemplate, .driver = "PARENT-B"}, false},
  };
  // Assigned once for all rows, as the fixture keeps the same commands object and its map.
  Commands().Drivers().Assign("PARENT-A", &parentA);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    blotter.applied.clear();
    windows.applyChoice = c.choice;
    Commands().Run(kCmdApplyExecuteStrategy);
    // Holds for the cancelled rows too: the driver names are handed to the dialog when it opens,
    // before any choice is made.
    EXPECT_EQ(windows.offeredDrivers, std::vector<std::string>{"PARENT-A"});
    ASSERT_EQ(blotter.applied.size(), c.applied ? 1u : 0u);
    if (c.applied) {
      EXPECT_EQ(blotter.applied[0].driver, "PARENT-A");
    }
  }
}

TEST_F(StrategyCommandsTest, DriverCommandsKeepOneEntryPerParentName) {
  SelectParents();
  // The map is keyed by the row's name, not by the order's own. The second PARENT-A is a duplicate
  // and is dropped, while parent-a differs in case and gets its own entry, so three rows make two
  // drivers. The zero quantities do not matter to the driver commands.
  parents = {{.name = "PARENT-A", .parent = &parentA, .available = 0, .lotSize = 0},
             {.name = "PARENT-A", .parent = &parentA, .available = 0, .lotSize = 0},
             {.name = "parent-a", .parent = &parentB, .available = 0, .lotSize = 0}};
  Commands().Run(kCmdAssignAsDriver);
  Commands().Run(kCmdAssignAsDriver);
  // Running the command twice adds nothing new. The names come in the map's order, where capitals
  // sort before small letters.
  EXPECT_EQ(Commands().Drivers().Names(), (std::vector<std::string>{"PARENT-A", "parent-a"}));
  EXPECT_EQ(Commands().Drivers().Find("PARENT-A"), &parentA);
  // Removal follows the current selection, so only parent-a goes. The second run finds nothing to
  // remove and must leave PARENT-A in place.
  parents = {{.name = "parent-a", .parent = &parentB, .available = 0, .lotSize = 0}};
  Commands().Run(kCmdRemoveAsDriver);
  Commands().Run(kCmdRemoveAsDriver);
  EXPECT_EQ(Commands().Drivers().Names(), std::vector<std::string>{"PARENT-A"});
  EXPECT_TRUE(windows.dialogRuns.empty()) << "neither driver command shows a dialog";
}

// List commands do not depend on selected rows, so they can be enabled while there are no list
// orders. The empty list therefore has to be caught when the command runs, and before the apply
// dialog is shown.
TEST_F(StrategyCommandsTest, ListCommandsWithoutListOrdersDoNothing) {
  for (int id : {kCmdListApplyExecuteStrategy, kCmdListExecuteStrategy, kCmdListSendManualChild})
    Commands().Run(id);
  EXPECT_TRUE(blotter.calls.empty());
  EXPECT_TRUE(windows.dialogRuns.empty()) << "the apply dialog shows only for a list with orders";
}

// The blotter is repainted whether or not there was a manager to pause anything: the second run
// leaves the count at 1 but still logs the repaint.
TEST_F(StrategyCommandsTest, PauseAllPausesThroughTheManagerAndRepaintsTheBlotter) {
  Commands().Run(kCmdPauseAllStrategies);
  EXPECT_EQ(pausedAll, 1);
  EXPECT_EQ(blotter.calls, std::vector<std::string>{"invalidate erase"});
  hasManager = false;
  blotter.calls.clear();
  Commands().Run(kCmdPauseAllStrategies);
  EXPECT_EQ(pausedAll, 1);
  EXPECT_EQ(blotter.calls, std::vector<std::string>{"invalidate erase"});
  Commands().Run(kCmdStrategyManager);
  EXPECT_EQ(windows.dialogRuns, std::vector<std::string>{"strategy manager"});
}

// The document routes the three command tables to its blotter and window
// ports.
TEST(DocumentMenuCommandsTest, TheDocumentAnswersTheCommandsThroughItsPorts) {
  testkit::TempDir dir(true);
  dov::ScopedBugOut bugOut;
  // The ports outlive the document, which saves its windows as it goes.
  FakeDocumentPorts ports;
  // Declared before the document, like the ports, because the document keeps a pointer to it
  // through the command ports.
  FakeOrderBlotter blotter;
  CBarDoc doc;
  doc.Side().SetPorts(ports.Ports());
  OrderCommandPorts commandPorts;
  commandPorts.blotter = &blotter;
  doc.Side().SetOrderCommandPorts(commandPorts);
  DocumentModules &modules = doc.Modules();

  EXPECT_TRUE(modules.OnCommand(kCmdStrategyCommentary));
  EXPECT_FALSE(modules.IsCommandEnabled(kCmdStrategyManager)) << "no strategy manager window: greyed";
  EXPECT_FALSE(modules.IsCommandEnabled(kCmdOrderDetails)) << "nothing selected";
  blotter.selection.isActiveView = true;
  blotter.selection.selectedRows = 1;
  EXPECT_TRUE(modules.IsCommandEnabled(kCmdOrderDetails));
  EXPECT_TRUE(modules.OnCommand(kCmdOrderDetails));
  EXPECT_TRUE(modules.OnCommand(kCmdClearAllFilters));
  // One log for three commands sent through the same OnCommand, which shows that each was routed
  // to this blotter and in the order sent.
  EXPECT_EQ(blotter.calls, (std::vector<std::string>{"commentary", "details window", "clear filters"}));
  // Asserted rather than expected, because back() on an empty list of posts would be undefined.
  ASSERT_EQ(ports.frame.CountPosts(0x81F4), 1u);
  EXPECT_EQ(ports.frame.posts.back().wparam, 1u);
  ports.windows.sweepCount = 3;
  EXPECT_TRUE(modules.OnCommand(kCmdMinimizeAllWindows));
  EXPECT_EQ(ports.windows.sweeps, std::vector<WindowSweepMode>{WindowSweepMode::kMinimize});

  // A driver the user assigned is one for the blotter's strategy menus too,
  // and stops being one when the commands tear down.
  StrategyCommandsModule *strategyCommands = modules.Find<StrategyCommandsModule>();
  DocumentBlotterLogic *logic = modules.Find<DocumentBlotterLogic>();
  // Commands() returns null while the module holds no commands object, so all three are checked
  // before they are used.
  ASSERT_TRUE(strategyCommands && strategyCommands->Commands() && logic);
  MasterOrder driver{"DRIVER-1", "IBM", "B"};
  EXPECT_FALSE(logic->IsDriverOrder("DRIVER-1"));
  // Assigned straight into the map, without a menu command. The blotter logic sees the new name at
  // once, with no further call to tell it.
  strategyCommands->Commands()->Drivers().Assign("DRIVER-1", &driver);
  EXPECT_TRUE(logic->IsDriverOrder("DRIVER-1"));
  EXPECT_FALSE(logic->IsDriverOrder("driver-1")) << "names compare exactly";
  // TearDown takes the lookup back from the blotter logic, so the name stops being a driver there
  // without having been removed from the map first.
  strategyCommands->TearDown();
  EXPECT_FALSE(logic->IsDriverOrder("DRIVER-1"));
}

} // namespace
} // namespace qel

// The commands on the blotter's selection: the verb or dialog each runs,
// the enable table over the selection flags, the slots and the settings, the
// credit-server gate, and what happens without a selection.
#include "app/document/commands/BlotterSelectionCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// The fakes and switches are public because the table-driven cases change them from lambdas
// through a reference to this class, which protected members would not allow.
class BlotterSelectionCommandsTest : public ::testing::Test {
public:
  BlotterSelectionCommandsTest() {
    // All four dialog slots start filled, so a dialog command greys only when a test empties them.
    windows.dialogs = {DocumentDialog::kAllocationManager, DocumentDialog::kAllocationImport,
                       DocumentDialog::kImportOrder, DocumentDialog::kImportCross};
  }

  // Built on first use and kept for the test. The closures capture this and read the members when
  // called, so a test can change tarv6Up or the selection afterwards and the same object sees it.
  BlotterSelectionCommands &Commands() {
    if (!m_commands)
      m_commands.emplace(
          BlotterSelectionReads{.tarv6Available = [this] { return tarv6Up; },
                                .reportTarv6Down = [this](const std::string &text) { refusals.push_back(text); },
                                .blotter = [this]() -> OrderBlotter * { return &blotter; },
                                .windows = [this]() -> DocumentWindows * { return &windows; },
                                .optionsOnly = [this] { return optionsOnly; },
                                .anyAllocation = [this] { return anyAllocation; },
                                .allowChangeCustomer = [this] { return allowChangeCustomer; }});
    return *m_commands;
  }

  // The blotter active with a selection that every command accepts.
  void SelectEverything() {
    blotter.selection.isActiveView = true;
    blotter.selection.selectedRows = 3;
    // Starts from fresh flags so that a change made by an earlier case in the same test does not
    // carry over.
    blotter.flags = FakeOrderBlotter::Flags{};
    // Open and executed are set together so that both the street fill and the street bust are
    // enabled by one selection.
    blotter.flags.allOpen = true;
    blotter.flags.allExecuted = true;
    blotter.flags.allParent = true;
    blotter.flags.allManual = true;
    blotter.flags.allShortSale = true;
    blotter.flags.allInChain = true;
  }

  // What the command did: the blotter's verbs, then the dialogs run.
  std::vector<std::string> Effects() {
    // Hands over the recorded calls and clears both lists, so each call reports only what happened
    // since the last one. Skipping it after a Run would leak that effect into the next check.
    std::vector<std::string> effects = blotter.calls;
    effects.insert(effects.end(), windows.dialogRuns.begin(), windows.dialogRuns.end());
    blotter.calls.clear();
    windows.dialogRuns.clear();
    return effects;
  }

  dov::ScopedBugOut bugOut;
  bool tarv6Up = true;
  bool optionsOnly = false;
  bool anyAllocation = true;
  // An empty optional stands for a setting that is no number.
  std::optional<int> allowChangeCustomer = 1;
  FakeOrderBlotter blotter;
  FakeDocumentWindows windows;
  // The texts passed to reportTarv6Down, in order; Effects() does not clear them.
  std::vector<std::string> refusals;

private:
  std::optional<BlotterSelectionCommands> m_commands;
};

TEST_F(BlotterSelectionCommandsTest, EachCommandRunsItsVerbOrDialog) {
  struct Case {
    int id;
    const char *effect;
  };
  const std::vector<Case> cases = {
      {kCmdAllocateOrders, "allocate"},
      {kCmdAllocationManager, "allocation manager"},
      {kCmdImportBatchAllocation, "allocation import"},
      {kCmdChangeAccount, "change customer"},
      {kCmdFillOrderOnTheStreet, "street fill"},
      {kCmdBustOrderOnTheStreet, "street bust"},
      {kCmdOrderDetails, "details window"},
      {kCmdCancelReplaceChain, "chain"},
      {kCmdApplyShortLocateCode, "locate"},
      {kCmdMarkOrder, "mark"},
      {kCmdMoveOrder, "move"},
      {kCmdLaunchPointNClick, "pnc"},
      {kCmdLaunchOptionPointNClickLite, "option pnc lite"},
      {kCmdLaunchStockOrderBar, "order bar"},
      {kCmdMakeSpread, "spread"},
      {kCmdImportOrders, "import orders"},
      {kCmdImportCrossOrders, "import crosses"},
  };
  // Stops the test when a row is added to the table without a case here. It compares counts only;
  // the ids are checked by the loop.
  ASSERT_EQ(cases.size(), BlotterSelectionCommands::Table().size()) << "a command without its case";
  SelectEverything();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(Commands().IsEnabled(c.id));
    Commands().Run(c.id);
    // Comparing with a one-element list also proves that the command did nothing besides its own
    // effect.
    EXPECT_EQ(Effects(), std::vector<std::string>{c.effect});
  }
  // With the server up, no gated command may report a refusal in the whole loop.
  EXPECT_TRUE(refusals.empty());
}

TEST_F(BlotterSelectionCommandsTest, EnableTestsFollowTheSelectionTheSlotsAndTheSettings) {
  struct Case {
    const char *name;
    int id;
    // Applied after the reset to an all-enabled state, so each case shows the effect of a single
    // change.
    std::function<void(BlotterSelectionCommandsTest &)> change;
    bool enabled;
  };
  using T = BlotterSelectionCommandsTest;
  // The rows in pairs show where rules differ: with the messages tab in view, order details stay
  // enabled because they need only a selection, while moving an order greys because it needs the
  // active view too. Marking stays enabled with nothing selected, since its rule is kAlways; it is
  // Run that then does nothing.
  const std::vector<Case> cases = {
      {"fill: one route not MAN", kCmdFillOrderOnTheStreet, [](T &t) { t.blotter.flags.allManual = false; }, false},
      {"fill: nothing left", kCmdFillOrderOnTheStreet, [](T &t) { t.blotter.flags.allOpen = false; }, false},
      {"fill: messages tab in view", kCmdFillOrderOnTheStreet, [](T &t) { t.blotter.selection.isActiveView = false; },
       false},
      {"bust: nothing executed", kCmdBustOrderOnTheStreet, [](T &t) { t.blotter.flags.allExecuted = false; }, false},
      {"account: setting 0", kCmdChangeAccount, [](T &t) { t.allowChangeCustomer = 0; }, false},
      {"account: setting unreadable", kCmdChangeAccount, [](T &t) { t.allowChangeCustomer.reset(); }, false},
      {"chain: one order not in a chain", kCmdCancelReplaceChain, [](T &t) { t.blotter.flags.allInChain = false; },
       false},
      {"locate: a buy among them", kCmdApplyShortLocateCode, [](T &t) { t.blotter.flags.allShortSale = false; }, false},
      {"locate: a plain order among them", kCmdApplyShortLocateCode, [](T &t) { t.blotter.flags.allParent = false; },
       false},
      {"details: nothing selected", kCmdOrderDetails, [](T &t) { t.blotter.selection.selectedRows = 0; }, false},
      {"details: messages tab in view", kCmdOrderDetails, [](T &t) { t.blotter.selection.isActiveView = false; }, true},
      {"move: messages tab in view", kCmdMoveOrder, [](T &t) { t.blotter.selection.isActiveView = false; }, false},
      {"allocation manager: empty store", kCmdAllocationManager, [](T &t) { t.anyAllocation = false; }, false},
      {"allocation manager: no window", kCmdAllocationManager, [](T &t) { t.windows.dialogs.clear(); }, false},
      {"import orders: options only", kCmdImportOrders, [](T &t) { t.optionsOnly = true; }, false},
      {"import crosses: no window", kCmdImportCrossOrders, [](T &t) { t.windows.dialogs.clear(); }, false},
      {"mark: nothing selected", kCmdMarkOrder, [](T &t) { t.blotter.selection.selectedRows = 0; }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Resets only the blotter. The other switches and the dialog slots are restored by hand below,
    // because one fixture serves all cases and a case may have cleared them.
    SelectEverything();
    anyAllocation = true;
    optionsOnly = false;
    allowChangeCustomer = 1;
    windows.dialogs = {DocumentDialog::kAllocationManager, DocumentDialog::kImportOrder, DocumentDialog::kImportCross};
    // Must follow the resets, which would otherwise undo it.
    c.change(*this);
    EXPECT_EQ(Commands().IsEnabled(c.id), c.enabled);
  }
}

TEST_F(BlotterSelectionCommandsTest, TheGateRefusesWithEachCommandsText) {
  struct Case {
    int id;
    const char *refusal; // null: goes ahead
  };
  const std::vector<Case> cases = {
      {kCmdAllocateOrders, BlotterSelectionCommands::kAllocationRefused},
      {kCmdImportBatchAllocation, BlotterSelectionCommands::kAllocationRefused},
      {kCmdChangeAccount, BlotterSelectionCommands::kChangeAccountRefused},
      {kCmdLaunchPointNClick, BlotterSelectionCommands::kOrderRefused},
      {kCmdLaunchOptionPointNClickLite, BlotterSelectionCommands::kOrderRefused},
      {kCmdLaunchStockOrderBar, BlotterSelectionCommands::kOrderRefused},
      {kCmdImportOrders, BlotterSelectionCommands::kImportRefused},
      {kCmdImportCrossOrders, BlotterSelectionCommands::kImportRefused},
      // The fill gates in the ticket; the others need no credit server.
      {kCmdFillOrderOnTheStreet, nullptr},
      {kCmdMakeSpread, nullptr},
      {kCmdAllocationManager, nullptr},
  };
  // Everything is enabled and selected, so with the server down the gate is the only thing that
  // can stop a command.
  SelectEverything();
  tarv6Up = false;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    // Cleared for each case, so the comparison below sees the refusal of this command alone.
    refusals.clear();
    Commands().Run(c.id);
    // Taken before the branch so that the recorded calls are drained whichever way the case goes.
    const std::vector<std::string> effects = Effects();
    if (c.refusal) {
      // Exactly one report with the command's own text: a second report or a text from another row
      // would fail.
      EXPECT_EQ(refusals, std::vector<std::string>{c.refusal});
      EXPECT_TRUE(effects.empty());
    } else {
      EXPECT_TRUE(refusals.empty());
      // The count is enough here; which effect belongs to which id is checked in
      // EachCommandRunsItsVerbOrDialog.
      EXPECT_EQ(effects.size(), 1u);
    }
  }
}

TEST_F(BlotterSelectionCommandsTest, WithoutASelectionOnlyAllocateOrdersActs) {
  SelectEverything();
  // Only the row count changes; the view stays active and the flags stay set, so the missing
  // selection is the sole reason for a command to stop.
  blotter.selection.selectedRows = 0;
  tarv6Up = false; // a gated command without a selection refuses nothing either
  for (const BlotterSelectionCommands::Command &command : BlotterSelectionCommands::Table()) {
    // Leaves out the allocation and import commands that may run without a selection.
    if (!command.needsSelection)
      continue;
    SCOPED_TRACE(command.id);
    Commands().Run(command.id);
    // Two different checks lead here. Change account already fails its enable rule, while the
    // launch commands are kAlways, pass IsEnabled and are stopped by needsSelection in Run.
    EXPECT_TRUE(Effects().empty());
  }
  // Holds only while Run tests the selection before the gate: the launch commands carry refusal
  // text, so the other order would report one for each of them.
  EXPECT_TRUE(refusals.empty());
  // Allocating orders is gated as well, so the server must be up again before it can act.
  tarv6Up = true;
  Commands().Run(kCmdAllocateOrders);
  EXPECT_EQ(Effects(), std::vector<std::string>{"allocate"}) << "the allocation starts without presets";
}

TEST(BlotterSelectionSettingsTest, AllowChangeCustomerIsWrittenBackAsRead) {
  // Uses the real settings file functions instead of the fixture's switch, so it works in a
  // directory of its own.
  testkit::TempDir dir(true);
  dov::ScopedBugOut bugOut;
  // The key is not in the file yet, so the read gives the row's default 1, and the next line
  // checks that this 1 was written.
  EXPECT_EQ(BlotterSelectionCommands::ReadAllowChangeCustomer(), 1);
  EXPECT_EQ(dov::GetIniString("Input", "AllowChangeCustomer", ""), "1") << "the default stands in the file";
  // A value other than the default shows that the read takes what the file holds and does not
  // overwrite it with 1.
  dov::WriteIniString("Input", "AllowChangeCustomer", "0");
  EXPECT_EQ(BlotterSelectionCommands::ReadAllowChangeCustomer(), 0);
  EXPECT_EQ(dov::GetIniString("Input", "AllowChangeCustomer", ""), "0");
  dov::WriteIniString("Input", "AllowChangeCustomer", "yes");
  // The refused value gives nullopt instead of falling back to the default 1, which is what keeps
  // the change account item grey.
  EXPECT_EQ(BlotterSelectionCommands::ReadAllowChangeCustomer(), std::nullopt);
  EXPECT_EQ(dov::GetIniString("Input", "AllowChangeCustomer", ""), "yes") << "a value that is no number stays";
}

} // namespace
} // namespace qel

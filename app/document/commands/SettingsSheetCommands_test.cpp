// The settings sheet's page set and closing steps, and the server switches:
// the question, the parts each command takes and the closing box.
#include "app/document/commands/SettingsSheetCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/ui/context/WindowRequest.h"

namespace qel {
namespace {

// Keeps a copy of each settings request so that a test can fire its closed callback later, as a
// closing sheet would. Requests of other kinds go to the base fake.
class SettingsSheetCommandsWindows : public FakeDocumentWindows {
public:
  void OpenCall(const WindowCall &call) override {
    const SettingsSheetRequest *sheet = call.RequestOf(kSettingsSheetKind);
    if (!sheet)
      return FakeDocumentWindows::OpenCall(call);
    sheets.push_back(*sheet);
    call.Mark(true);
  }
  std::vector<SettingsSheetRequest> sheets;
};

// Counts pane updates, which shows whether Switch got past the question.
class SettingsSheetCommandsStatus : public MainWindowView {
public:
  void UpdateStatusPanes() override { ++updates; }
  int updates = 0;
};

// Records the startup flag of each refresh, so one vector checks both how often the blotter was
// refreshed and with what value.
class SettingsSheetCommandsBlotter : public FakeOrderBlotter {
public:
  void RefreshAfterSettings(bool startupMode) override { refreshes.push_back(startupMode); }
  std::vector<bool> refreshes;
};

// Supplies the commands with fakes and logs every step by name in one list, so the order across
// routers and feeds can be compared directly. The callbacks point into the rig, which therefore
// has to outlive the commands made from it.
struct SettingsSheetCommandsRig {
  // The status view must be offered to the fake windows, or Switch would find no main window view
  // and updates would stay at 0.
  SettingsSheetCommandsRig() { windows.views.Offer<MainWindowView>(&status); }
  SettingsSheetCommands Make() {
    // Builds a callback that logs its name and answers with a fixed value. The answer is copied
    // when Make runs, so hasBook has to be set before Make, while state, startup and firstMessage
    // can change afterwards.
    auto step = [this](const char *name, bool there) {
      return [this, name, there] {
        steps.push_back(name);
        return there;
      };
    };
    return SettingsSheetCommands(SettingsSheetCommandReads{
        .enableState = [this] { return state; },
        .windows = [this]() -> DocumentWindows * { return &windows; },
        .notifier = [this]() -> UserNotifier * { return &notifier; },
        .blotter = [this]() -> OrderBlotter * { return &blotter; },
        .startupMode = [this] { return startup; },
        .postOrderBarReset = [this] { steps.push_back("order bar reset"); },
        .firstMessageArrived = [this] { return firstMessage; },
        .changeOrderServers = step("order router", true),
        .changeBookServers = step("book router", hasBook),
        .switchStockQuotes = step("stock quotes", true),
        .reconnectOptions = step("option quotes", true),
        .restartTimeAndSales = step("time and sales", true),
    });
  }

  DocumentEnableState state;
  bool startup = false;
  bool firstMessage = true;
  bool hasBook = true;
  SettingsSheetCommandsWindows windows;
  SettingsSheetCommandsStatus status;
  FakeUserNotifier notifier;
  SettingsSheetCommandsBlotter blotter;
  std::vector<std::string> steps;
};

// Crosses the two flags that govern pages, giving four cases, and compares whole lists so that a
// page in the wrong place fails as well as a missing one.
TEST(SettingsSheetCommandsTest, TheSheetHoldsItsPagesInOrderWithoutTheConditionalOnes) {
  const std::vector<std::string> all = {"CPageDisplay",       "CPageInput",
                                        "CPageNotifications", "CPageOutputRouter",
                                        "CPageSymbol",        "CPageCustomer",
                                        "CPageMisc",          "CPageManualOrder",
                                        "CPagePointNClick",   "CPageOptionPointNClick",
                                        "CPageRoutes",        "CPageHotKeyButtonSettings"};
  // Filters the full list while keeping its order, so each expected list differs from the full one
  // only by the pages named.
  auto without = [&](std::vector<std::string> gone) {
    std::vector<std::string> pages;
    for (const std::string &page : all)
      if (std::find(gone.begin(), gone.end(), page) == gone.end())
        pages.push_back(page);
    return pages;
  };
  struct Case {
    const char *name;
    bool optionsOnly;
    bool optionQuotes;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {"everything", false, true, all},
      {"no option quotes", false, false, without({"CPageOptionPointNClick"})},
      {"options only", true, true, without({"CPageMisc", "CPagePointNClick"})},
      {"options only without option quotes", true, false,
       without({"CPageMisc", "CPagePointNClick", "CPageOptionPointNClick"})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DocumentEnableState state;
    state.optionsOnly = c.optionsOnly;
    state.optionQuotesShown = c.optionQuotes;
    EXPECT_EQ(SettingsSheetCommands::SheetPages(state), c.pages);
  }
}

// Follows one sheet from greyed command to closing, and checks that the follow-up work belongs to
// the close and not to the open.
TEST(SettingsSheetCommandsTest, TheSheetOpensByKindAndItsClosingRefreshesTheBlotterAndResetsTheOrderBar) {
  SettingsSheetCommandsRig rig;
  SettingsSheetCommands commands = rig.Make();
  EXPECT_FALSE(commands.IsEnabled(kCmdSettings)); // no sheet in this frame
  rig.windows.kinds.insert(kSettingsSheetKind.text);
  EXPECT_TRUE(commands.IsEnabled(kCmdSettings));

  // Option quotes stay at the rig's default, so three of the twelve pages drop out and nine are
  // left.
  rig.state.optionsOnly = true;
  commands.Run(kCmdSettings);
  ASSERT_EQ(rig.windows.sheets.size(), 1u);
  EXPECT_EQ(rig.windows.sheets[0].pages.size(), 9u); // no Misc, Stock PNC or Option PNC
  EXPECT_TRUE(rig.blotter.refreshes.empty());        // nothing until the sheet closes
  EXPECT_TRUE(rig.steps.empty());

  // The same callback is fired twice with the startup flag changed in between. The recorded false
  // then true shows that the flag is read at closing time and not captured when the sheet opened.
  rig.windows.sheets[0].closed();
  rig.startup = true;
  rig.windows.sheets[0].closed();
  EXPECT_EQ(rig.blotter.refreshes, (std::vector<bool>{false, true}));
  EXPECT_EQ(rig.steps, (std::vector<std::string>{"order bar reset", "order bar reset"}));
  EXPECT_TRUE(rig.notifier.boxes.empty());

  // A sheet that closes after the commands are gone runs nothing.
  std::function<void()> late;
  {
    SettingsSheetCommands gone = rig.Make();
    gone.Run(kCmdSettings);
    // The callback is copied out so that it outlives the commands object, whose alive token is
    // released at the end of this block.
    late = rig.windows.sheets.back().closed;
  }
  late();
  // The count is still the two refreshes from the first sheet, so the late close did not reach the
  // blotter.
  EXPECT_EQ(rig.blotter.refreshes.size(), 2u);
}

// Runs each command through its question and checks three results together: which steps ran and in
// what order, whether the panes were updated, and whether the closing box appeared.
TEST(SettingsSheetCommandsTest, EachSwitchAsksThenMovesItsSessions) {
  const std::vector<std::string> routers = {"order router", "book router"};
  const std::vector<std::string> quotes = {"stock quotes", "option quotes", "time and sales"};
  std::vector<std::string> both = routers;
  both.insert(both.end(), quotes.begin(), quotes.end());
  struct Case {
    const char *name;
    int command;
    int answer;
    bool firstMessage;
    bool optionFeed;
    std::vector<std::string> steps;
    bool closingBox;
  };
  // The stock feed is set in every row. Without the first router message only the stock step is
  // left of the three quote steps; without an option feed only the option step drops out. The
  // closing box is expected only where the routers moved.
  const Case cases[] = {
      {"all", kCmdSwitchAllServers, plat::kIdYes, true, true, both, true},
      {"orders", kCmdSwitchOrderServers, plat::kIdYes, true, true, routers, true},
      {"quotes", kCmdSwitchQuoteServers, plat::kIdYes, true, true, quotes, false},
      {"quotes before the first router message",
       kCmdSwitchQuoteServers,
       plat::kIdYes,
       false,
       true,
       {"stock quotes"},
       false},
      {"quotes without an option feed",
       kCmdSwitchQuoteServers,
       plat::kIdYes,
       true,
       false,
       {"stock quotes", "time and sales"},
       false},
      {"all answered No", kCmdSwitchAllServers, plat::kIdNo, true, true, {}, false},
      {"orders answered No", kCmdSwitchOrderServers, plat::kIdNo, true, true, {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SettingsSheetCommandsRig rig;
    rig.state.stockFeedSet = true;
    rig.state.optionFeedSet = c.optionFeed;
    rig.firstMessage = c.firstMessage;
    // One answer is enough, because Switch ignores the result of the closing box.
    rig.notifier.answers = {c.answer};
    SettingsSheetCommands commands = rig.Make();
    commands.Run(c.command);
    EXPECT_EQ(rig.steps, c.steps);
    // A fatal check, since the next line takes a reference to the first box and an empty list
    // would make that invalid.
    ASSERT_FALSE(rig.notifier.boxes.empty());
    const FakeUserNotifier::Box &question = rig.notifier.boxes[0];
    EXPECT_EQ(question.text, SettingsSheetCommands::QuestionOf(c.command));
    EXPECT_EQ(question.kind, plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2);
    const bool yes = c.answer == plat::kIdYes;
    // The panes are updated once for a Yes, however many steps ran, and not at all for a No.
    EXPECT_EQ(rig.status.updates, yes ? 1 : 0);
    ASSERT_EQ(rig.notifier.boxes.size(), c.closingBox ? 2u : 1u);
    if (c.closingBox) {
      EXPECT_EQ(rig.notifier.boxes[1].text, "Please wait.  Switching servers.");
      EXPECT_EQ(rig.notifier.boxes[1].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    }
  }
  // The default button is No: a box closed without an answer switches
  // nothing.
  SettingsSheetCommandsRig rig;
  rig.state.stockFeedSet = true;
  // No answer is queued in this rig, which stands for a box the user dismissed; the stock feed is
  // set so that a wrongly accepted switch would leave a step behind.
  SettingsSheetCommands commands = rig.Make();
  commands.Run(kCmdSwitchAllServers);
  EXPECT_TRUE(rig.steps.empty());
  EXPECT_EQ(SettingsSheetCommands::QuestionOf(kCmdSettings), nullptr);
}

// Goes through all four combinations of the two backup flags. The second row is the telling one:
// order backups alone enable the orders command but not the "all" command, which follows the quote
// flag.
TEST(SettingsSheetCommandsTest, TheSwitchesAreEnabledByTheirBackupServers) {
  struct Case {
    bool backupOrders, backupQuotes;
    bool all, orders, quotes;
  };
  const Case cases[] = {
      {false, false, false, false, false},
      {true, false, false, true, false},
      {false, true, true, false, true},
      {true, true, true, true, true},
  };
  for (const Case &c : cases) {
    SettingsSheetCommandsRig rig;
    rig.state.backupOrderServers = c.backupOrders;
    rig.state.backupQuoteServers = c.backupQuotes;
    SettingsSheetCommands commands = rig.Make();
    EXPECT_EQ(commands.IsEnabled(kCmdSwitchAllServers), c.all) << c.backupOrders << c.backupQuotes;
    EXPECT_EQ(commands.IsEnabled(kCmdSwitchOrderServers), c.orders) << c.backupOrders << c.backupQuotes;
    EXPECT_EQ(commands.IsEnabled(kCmdSwitchQuoteServers), c.quotes) << c.backupOrders << c.backupQuotes;
  }
}

} // namespace
} // namespace qel

// The layout, clipboard, file and help commands over a fake window port:
// the sweeps, the filters and sorting of the view in front, the copies and
// their boxes, the reporter, the settings file and the last export in the
// editor, and the web pages on configured hosts.
#include "app/document/commands/LayoutCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/MessageBoxes.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// Holds the fakes and settings as plain members that a test changes between commands. The commands
// see each change at once, because their callbacks read the members when called.
class LayoutCommandsTest : public ::testing::Test {
public:
  // Both optional views exist by default; a test that needs one absent switches it off.
  LayoutCommandsTest() {
    windows.hasNotices = true;
    windows.hasReporter = true;
  }

  // Builds the commands on first use and keeps them, so that state such as the sweep count lasts
  // through a test. The callbacks capture the fixture, not values: setting hasMainWindow or a host
  // after the first call still takes effect.
  LayoutCommands &Commands() {
    if (!m_commands)
      m_commands.emplace(
          LayoutCommandReads{.blotter = [this]() -> OrderBlotter * { return &blotter; },
                             .windows = [this]() -> DocumentWindows * { return &windows; },
                             .notifier = [this]() -> UserNotifier * { return &notifier; },
                             .frame = [this]() -> MainFrameSink * { return hasMainWindow ? &frame : nullptr; },
                             .restoreLayout = [this] { ++layoutRestores; },
                             .postOrderBarReset = [this] { ++orderBarResets; },
                             .iniPath = [this] { return iniPath; },
                             .reportsHost = [this] { return reportsHost; },
                             .termsHost = [this] { return termsHost; }});
    return *m_commands;
  }

  // The box texts shown so far, emptied.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const FakeUserNotifier::Box &box : notifier.boxes)
      texts.push_back(box.text);
    // Emptied so that the next case in a loop sees only its own boxes. A test that also checks a
    // box's kind must do so before calling Boxes().
    notifier.boxes.clear();
    return texts;
  }

  testkit::TempDir dir{true};
  dov::ScopedBugOut bugOut;
  FakeOrderBlotter blotter;
  FakeDocumentWindows windows;
  FakeUserNotifier notifier;
  FakeMainFrameSink frame;
  bool hasMainWindow = true;
  int layoutRestores = 0;
  int orderBarResets = 0;
  std::string iniPath;
  std::string reportsHost;
  std::string termsHost;

private:
  // Declared after the fakes, so it is destroyed before them and its callbacks never outlive what
  // they point to.
  std::optional<LayoutCommands> m_commands;
};

// Each sweep command must pass exactly one mode to the window port and keep the port's answer as
// the count.
TEST_F(LayoutCommandsTest, SweepsGoThroughTheWindowPortAndTheLayoutIsTheDocuments) {
  struct Case {
    int id;
    WindowSweepMode mode;
  };
  const std::vector<Case> cases = {{kCmdCloseAllWindows, WindowSweepMode::kClose},
                                   {kCmdMinimizeAllWindows, WindowSweepMode::kMinimize},
                                   {kCmdRestoreAllWindows, WindowSweepMode::kRestore}};
  // An arbitrary count other than the initial 0, so that the check below fails if the port's
  // answer is not stored.
  windows.sweepCount = 4;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    windows.sweeps.clear();
    Commands().Run(c.id);
    EXPECT_EQ(windows.sweeps, std::vector<WindowSweepMode>{c.mode});
    EXPECT_EQ(Commands().SweepCount(), 4);
  }
  // Emptied so that the check after the layout restore would catch a sweep started by the command
  // itself.
  windows.sweeps.clear();
  Commands().Run(kCmdRestoreLayout);
  EXPECT_EQ(layoutRestores, 1);
  EXPECT_TRUE(windows.sweeps.empty()) << "the layout restore runs its own close sweep";
}

// Runs clear and sort with the blotter in front, the messages list in front, and neither. The call
// lists show that only the view in front is touched, and in which order.
TEST_F(LayoutCommandsTest, FiltersAndSortingActOnTheViewInFront) {
  struct Case {
    const char *name;
    bool blotterActive;
    bool noticesActive;
    std::vector<std::string> blotterCalls;
    std::vector<std::string> noticesCalls;
  };
  const std::vector<Case> cases = {
      {"blotter", true, false, {"clear filters", "sort"}, {}},
      {"messages", false, true, {}, {"clear filters", "sort"}},
      {"neither", false, false, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    blotter.calls.clear();
    windows.notices.calls.clear();
    orderBarResets = 0;
    blotter.selection.isActiveView = c.blotterActive;
    windows.notices.active = c.noticesActive;
    Commands().Run(kCmdClearAllFilters);
    Commands().Run(kCmdSortOrders);
    EXPECT_EQ(blotter.calls, c.blotterCalls);
    EXPECT_EQ(windows.notices.calls, c.noticesCalls);
    // Exactly one reset per case: clearing posts it even with no view in front, and sorting posts
    // none.
    EXPECT_EQ(orderBarResets, 1) << "the order bar is reset whatever view is in front";
  }
}

// Restores with nothing saved, then saves a filter and restores it. The setting is also read
// directly, which pins the section and key that it is stored under.
TEST_F(LayoutCommandsTest, TheSavedFilterRoundTripsAndAnEmptyOneClearsEveryFilter) {
  Commands().Run(kCmdRestoreSavedFilter);
  // The blotter is called even with nothing saved; the empty text is what clears its filters.
  EXPECT_EQ(blotter.calls, std::vector<std::string>{"restore filter ''"});
  blotter.filterText = "Symbol=IBM|Quan=<100";
  windows.notices.active = true; // the blotter's filter whatever view is in front
  Commands().Run(kCmdSaveCurrentFilter);
  EXPECT_EQ(dov::GetIniString("COrderListView", "SavedFilter0", ""), "Symbol=IBM|Quan=<100");
  blotter.calls.clear();
  Commands().Run(kCmdRestoreSavedFilter);
  EXPECT_EQ(blotter.calls, std::vector<std::string>{"restore filter 'Symbol=IBM|Quan=<100'"});
}

// Each case sets both views, runs one copy and expects either one clipboard text and no box, or no
// text and the no-data box.
TEST_F(LayoutCommandsTest, CopiesTakeTheViewInFrontOrSayThereIsNoData) {
  struct Case {
    const char *name;
    int id;
    bool blotterActive;
    int blotterSelected;
    bool noticesActive;
    bool noticesSelected;
    const char *clipboard; // null: the no-data box
  };
  // "messages without selection" leaves two rows selected in the blotter behind it, so it fails if
  // a view that is not in front is copied. "messages shown" expects the column heading followed by
  // the fake's two rows.
  const std::vector<Case> cases = {
      {"blotter selection", kCmdCopySelectedItems, true, 2, false, false, "B1\t\nB2\t\n"},
      {"blotter without selection", kCmdCopySelectedItems, true, 0, false, false, nullptr},
      {"messages selection", kCmdCopySelectedItems, false, 0, true, true, "N1\r\n"},
      {"messages without selection", kCmdCopySelectedItems, false, 2, true, false, nullptr},
      {"blotter shown", kCmdCopyOrdersShown, true, 0, false, false, "Head\t\nB1\t\n"},
      {"messages shown", kCmdCopyOrdersShown, false, 0, true, false,
       "Reason\tBranch\tSeq\tTime\tSymbol\tAcct\tCount\n\nN1\nN2\n"},
      {"neither shown", kCmdCopyOrdersShown, false, 0, false, false, nullptr},
  };
  blotter.selectedText = "B1\t\nB2\t\n";
  blotter.shownText = "Head\t\nB1\t\n";
  windows.notices.selectedText = "N1\r\n";
  windows.notices.shownText = "N1\nN2\n";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    windows.clipboard.clear();
    blotter.selection.isActiveView = c.blotterActive;
    blotter.selection.selectedRows = c.blotterSelected;
    windows.notices.active = c.noticesActive;
    windows.notices.selected = c.noticesSelected;
    Commands().Run(c.id);
    if (c.clipboard) {
      EXPECT_EQ(windows.clipboard, std::vector<std::string>{c.clipboard});
      EXPECT_TRUE(Boxes().empty());
    } else {
      EXPECT_TRUE(windows.clipboard.empty());
      EXPECT_EQ(Boxes(), std::vector<std::string>{"There is no data to copy."});
    }
  }
  // The blotter is in front with two rows selected, so the missing main window is the only thing
  // left that can stop the copy.
  hasMainWindow = false;
  blotter.selection.isActiveView = true;
  blotter.selection.selectedRows = 2;
  Commands().Run(kCmdCopySelectedItems);
  EXPECT_TRUE(windows.clipboard.empty());
  EXPECT_TRUE(Boxes().empty()) << "without a main window nothing happens";
}

// A copy command is enabled only by rows of the view in front, and printing needs both reporter
// rows and a main window.
TEST_F(LayoutCommandsTest, CopyAndPrintEnableTests) {
  struct Case {
    const char *name;
    int id;
    bool blotterActive;
    int blotterSelected;
    int blotterRows;
    bool noticesActive;
    bool noticesSelected;
    int noticesRows;
    bool enabled;
  };
  // "selected: blotter behind" has four selected blotter rows and "shown: empty messages" has five
  // blotter rows, yet both expect false, because the blotter is not in front.
  const std::vector<Case> cases = {
      {"selected: blotter rows", kCmdCopySelectedItems, true, 1, 5, false, false, 0, true},
      {"selected: blotter without", kCmdCopySelectedItems, true, 0, 5, false, false, 0, false},
      {"selected: messages row", kCmdCopySelectedItems, false, 0, 0, true, true, 3, true},
      {"selected: blotter behind", kCmdCopySelectedItems, false, 4, 5, true, false, 3, false},
      {"shown: blotter rows", kCmdCopyOrdersShown, true, 0, 5, false, false, 0, true},
      {"shown: empty blotter", kCmdCopyOrdersShown, true, 0, 0, false, false, 0, false},
      {"shown: messages", kCmdCopyOrdersShown, false, 0, 0, true, false, 1, true},
      {"shown: empty messages", kCmdCopyOrdersShown, false, 0, 5, true, false, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    blotter.selection.isActiveView = c.blotterActive;
    blotter.selection.selectedRows = c.blotterSelected;
    blotter.itemCount = c.blotterRows;
    windows.notices.active = c.noticesActive;
    windows.notices.selected = c.noticesSelected;
    windows.notices.rows = c.noticesRows;
    EXPECT_EQ(Commands().IsEnabled(c.id), c.enabled);
  }
  windows.reporter.rows = 0;
  EXPECT_FALSE(Commands().IsEnabled(kCmdPrintReports));
  windows.reporter.rows = 1;
  EXPECT_TRUE(Commands().IsEnabled(kCmdPrintReports));
  // The reporter still has its one row here, so the main window alone decides the result.
  hasMainWindow = false;
  EXPECT_FALSE(Commands().IsEnabled(kCmdPrintReports));
}

// Runs both commands with a reporter and again without one. The call count staying at 2 shows that
// the second round did nothing.
TEST_F(LayoutCommandsTest, TheReporterCopiesAndPrintsWhenThereIsOne) {
  Commands().Run(kCmdReporterCopy);
  Commands().Run(kCmdPrintReports);
  EXPECT_EQ(windows.reporter.calls, (std::vector<std::string>{"copy", "print"}));
  windows.hasReporter = false;
  Commands().Run(kCmdReporterCopy);
  Commands().Run(kCmdPrintReports);
  // Still the two calls of the first round.
  EXPECT_EQ(windows.reporter.calls.size(), 2u);
}

// Checks which path reaches the editor and how its answer is judged. A file that cannot be read
// must never reach the editor, whatever the shell would answer.
TEST_F(LayoutCommandsTest, FilesOpenInTheEditorAsAbsolutePathsOrSayTheyCouldNot) {
  testkit::WriteAll(dir.File("QEL.INI"), "[Rir]\n");
  struct Case {
    const char *name;
    int id;
    std::string path;
    int shell;
    bool opened;
    const char *error;
  };
  // Answer 31 still passes the file on but counts as failed, so that case expects both an edited
  // file and a box. The relative "QEL.INI" must arrive as the full path in the temp directory,
  // which works only while that is the current directory.
  const std::vector<Case> cases = {
      {"settings file", kCmdOpenIniFile, dir.File("QEL.INI"), 42, true, nullptr},
      {"settings file, no editor", kCmdOpenIniFile, dir.File("QEL.INI"), 31, true, "Error opening the INI file."},
      {"settings file missing", kCmdOpenIniFile, dir.File("GONE.INI"), 42, false, "Error opening the INI file."},
      {"export by a relative name", kCmdOpenRecentlySavedFile, "QEL.INI", 42, true, nullptr},
      {"export gone", kCmdOpenRecentlySavedFile, dir.File("qelexec.csv"), 42, false,
       "Error opening the recently saved file."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    windows.editedFiles.clear();
    windows.shellAnswer = c.shell;
    iniPath = c.path;
    // Both sources get the path, so a single loop serves the settings file and the export; the
    // command id decides which one is read.
    dov::WriteIniString("Rir", "RecentlySavedFile", c.path);
    Commands().Run(c.id);
    if (c.opened)
      EXPECT_EQ(windows.editedFiles, std::vector<std::string>{dir.File("QEL.INI")});
    else
      EXPECT_TRUE(windows.editedFiles.empty());
    if (c.error) {
      // The kind is checked first, because Boxes() empties the list.
      ASSERT_EQ(notifier.boxes.size(), 1u);
      EXPECT_EQ(notifier.boxes[0].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      EXPECT_EQ(Boxes(), std::vector<std::string>{c.error});
    } else {
      EXPECT_TRUE(Boxes().empty());
    }
  }
}

// The same commands object answers each time, so the changing results show that the setting and
// the file are looked at afresh on every call.
TEST_F(LayoutCommandsTest, TheRecentlySavedFileIsGreyedOnceItIsGone) {
  EXPECT_FALSE(Commands().IsEnabled(kCmdOpenRecentlySavedFile)) << "no file saved yet";
  testkit::WriteAll(dir.File("qelexec_20261216.csv"), "x\n");
  dov::WriteIniString("Rir", "RecentlySavedFile", dir.File("qelexec_20261216.csv"));
  EXPECT_TRUE(Commands().IsEnabled(kCmdOpenRecentlySavedFile));
  // Names a file that was never written, while the earlier export still exists: only the recorded
  // path counts.
  dov::WriteIniString("Rir", "RecentlySavedFile", dir.File("qelexec_20261215.csv"));
  EXPECT_FALSE(Commands().IsEnabled(kCmdOpenRecentlySavedFile));
}

// Good hosts must give the exact address, and refused ones must open nothing and show no box.
TEST_F(LayoutCommandsTest, WebPagesOpenOnlyOnAConfiguredPlainHost) {
  struct Case {
    const char *name;
    int id;
    std::string host;
    const char *address; // null: nothing opens
  };
  // The refused hosts each break one rule: a slash and question mark in the name, an '@' in the
  // name, and letters in the port.
  const std::vector<Case> cases = {
      {"reports", kCmdReportsWebPage, "accounts.example.com",
       "https://accounts.example.com/CustomerAccounts/reportinghome.aspx"},
      {"terms with a port", kCmdTermsWebPage, "www.example.com:8443",
       "https://www.example.com:8443/Qel%20Terms%20and%20Conditions.pdf"},
      {"not configured", kCmdReportsWebPage, "", nullptr},
      {"a path in the host", kCmdTermsWebPage, "evil.example/x?", nullptr},
      {"a user in the host", kCmdReportsWebPage, "me@evil.example", nullptr},
      {"a bad port", kCmdTermsWebPage, "www.example.com:http", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    windows.webPages.clear();
    // Both hosts get the same value, so a case needs to name only the command it runs.
    reportsHost = termsHost = c.host;
    Commands().Run(c.id);
    if (c.address)
      EXPECT_EQ(windows.webPages, std::vector<std::string>{c.address});
    else
      EXPECT_TRUE(windows.webPages.empty());
    EXPECT_TRUE(Boxes().empty());
  }
  // A plain host passes the address check, so the box can come only from the shell's answer, 2,
  // which is below 32.
  windows.shellAnswer = 2;
  reportsHost = "accounts.example.com";
  Commands().Run(kCmdReportsWebPage);
  ASSERT_EQ(notifier.boxes.size(), 1u);
  EXPECT_EQ(notifier.boxes[0].kind, plat::kMbOkCancel);
  EXPECT_EQ(Boxes(), std::vector<std::string>{GetShellExecuteErrorText(2)});
}

// The command only writes a log line: no box, web page or editor may follow.
TEST_F(LayoutCommandsTest, TheUpdateCheckDoesNothingHere) {
  Commands().Run(kCmdCheckForUpdates);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(windows.webPages.empty());
  EXPECT_TRUE(windows.editedFiles.empty());
}

} // namespace
} // namespace qel

// The customer P/L opener on a headless document: the accounts written one
// way, the recent list and its menu lines, the display type each opening
// asks for, and the refresh requests that reach the open windows.
#include "app/document/commands/CustomerPLCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// Keeps whole customer P/L requests so that tests can compare their fields; calls for other window
// kinds go on to the base fake.
class CustomerPLCommandsTestWindows : public FakeDocumentWindows {
public:
  void OpenCall(const WindowCall &call) override {
    const auto *request = call.RequestOf(kCustomerPLKind);
    if (!request) {
      FakeDocumentWindows::OpenCall(call);
      return;
    }
    requests.push_back(std::get<CustomerPLOpenRequest>(*request));
    call.Mark(true);
  }
  std::vector<CustomerPLOpenRequest> requests;
};

// One object stands in for both the menu and the refresh receiver. It keeps the last lines it was
// given, and fills counts how often they were sent, which shows when a step left the menu alone.
class CustomerPLCommandsTestMenu : public CustomerPLMenu, public CustomerPLRefresh {
public:
  void SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) override {
    lines = entries;
    ++fills;
  }
  void SetRefreshFlag(const std::string &account, bool full) override { marks.emplace_back(account, full); }
  void OnAllocationsChanged() override {}
  std::vector<PLMenuEntry> lines;
  int fills = 0;
  std::vector<std::pair<std::string, bool>> marks;
};

class CustomerPLCommandsTest : public testkit::DocumentFixture {
protected:
  CustomerPLCommandsTest() {
    MakeDocument();
    // The fake windows must be in place before the first open, since OpenCustomerPL takes the
    // window port from the document at each call.
    m_doc->Side().SetPorts(DocumentPorts{&m_ports.notifier, &m_ports.frame, &windows});
    pl = m_doc->Modules().Find<CustomerPLCommands>();
    pl->SetPLMenu(&menu);
    pl->SetPLRefresh(&menu);
  }
  // The document tears down through the windows and the menu here.
  ~CustomerPLCommandsTest() override { m_doc.reset(); }
  // Opens as a user would, not as a restore, so the type 1 and false given here are ignored in
  // favour of the setting.
  void Open(const std::string &accounts) { pl->OpenCustomerPL(accounts, {}, 1, false, 0, false); }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const PLMenuEntry &line : menu.lines)
      labels.push_back(std::to_string(line.command) + " " + line.label);
    return labels;
  }

  // As members of the derived class these are destroyed before the fixture's own members, which is
  // why the destructor above resets the document first.
  CustomerPLCommandsTestWindows windows;
  CustomerPLCommandsTestMenu menu;
  CustomerPLCommands *pl = nullptr;
};

TEST_F(CustomerPLCommandsTest, AccountsAreWrittenOneWayAndListedNewestFirst) {
  // The group must exist before the opens below, or the lone "DESK" would be taken for an account
  // and get no prefix.
  CustomerGroup *desk = m_doc->Positions().GetOrAddGroup("DESK");
  ASSERT_NE(desk, nullptr);
  Open("  ZED ACC1 ");
  Open("ACC1  ZED");
  Open("DESK");
  Open("DESK ACC1");
  ASSERT_EQ(windows.requests.size(), 4u);
  EXPECT_EQ(windows.requests[0].accounts, "ACC1 ZED");
  EXPECT_EQ(windows.requests[1].accounts, "ACC1 ZED");
  EXPECT_EQ(windows.requests[2].accounts, "GROUP-DESK");
  // With two words the group lookup is skipped, so DESK keeps its plain name and is sorted after
  // ACC1.
  EXPECT_EQ(windows.requests[3].accounts, "ACC1 DESK");
  // Four opens leave three entries: the second normalises to the same text as the first, which is
  // already the newest, and adds nothing.
  EXPECT_EQ(pl->Mru(), (std::vector<std::string>{"ACC1 ZED", "GROUP-DESK", "ACC1 DESK"}));
  EXPECT_EQ(dov::GetIniString("CustomerPL", "MRU", ""), "ACC1 ZED|GROUP-DESK|ACC1 DESK");
  // The command is the list index plus 20445, so the newest of three entries has 20447 and the
  // numbers fall down the menu. The first line is the one with command 0 and no label.
  EXPECT_EQ(Labels(),
            (std::vector<std::string>{"0 ", "20447 ACC1 DESK...", "20446 GROUP-DESK...", "20445 ACC1 ZED..."}));

  // A long entry is cut to 30 characters in the menu.
  Open("ABCDEFGHIJ KLMNOPQRST UVWXYZ0123 456789");
  // Digits sort before letters, so "456789" moves to the front. Thirty characters then reach one
  // letter into the last word: 6, 10 and 10 letters, three blanks and the "U".
  EXPECT_EQ(menu.lines[1].label, "456789 ABCDEFGHIJ KLMNOPQRST U...");

  // The newest entry again writes nothing.
  dov::WriteIniString("CustomerPL", "MRU", "untouched");
  // The open below names the same words in another order. They normalise to the newest entry, so
  // neither the setting nor the fill count may change.
  const int fills = menu.fills;
  Open("456789 ABCDEFGHIJ KLMNOPQRST UVWXYZ0123");
  EXPECT_EQ(dov::GetIniString("CustomerPL", "MRU", ""), "untouched");
  EXPECT_EQ(menu.fills, fills);

  // A menu entry reopens its accounts; an empty text opens nothing.
  pl->OnPLMenuEntry(CustomerPLCommands::kFirstEntryCommand + 1);
  // Index 1 is the second oldest entry. Its text already carries the prefix and comes back
  // unchanged.
  EXPECT_EQ(windows.requests.back().accounts, "GROUP-DESK");
  const size_t opened = windows.requests.size();
  Open("   ");
  EXPECT_EQ(windows.requests.size(), opened);
}

TEST_F(CustomerPLCommandsTest, TheListKeepsItsSizeAndTheMenuItsCommandRange) {
  for (int i = 0; i < 11; ++i)
    Open("ACC" + std::to_string(i));
  // Eleven opens against a limit of ten: ACC0, the oldest, is dropped and ACC1 becomes the front.
  ASSERT_EQ(pl->Mru().size(), 10u);
  EXPECT_EQ(pl->Mru().front(), "ACC1");
  EXPECT_EQ(pl->Mru().back(), "ACC10");
  // Opening an older entry moves it to the newest end.
  Open("ACC3");
  EXPECT_EQ(pl->Mru().back(), "ACC3");
  // The old place of ACC3 is erased before it is appended, so the size stays at ten and nothing
  // else is lost.
  EXPECT_EQ(pl->Mru().size(), 10u);
}

TEST_F(CustomerPLCommandsTest, EntriesPastTheTwentyCommandsAreListedButDoNothing) {
  // Filled before anything has asked for the list, because the module copies this table at its
  // first use. Entries loaded this way are not cut to the size limit, as that happens when one is
  // added.
  std::vector<std::string> &saved = m_doc->Tables().customerPlMru;
  for (int i = 0; i < 22; ++i)
    saved.push_back("A" + std::to_string(i));
  pl->FillPLMenu();
  // 22 entries and the leading command 0 line.
  ASSERT_EQ(menu.lines.size(), 23u);
  // Index 21 gives 20445 + 21 = 20466, two past the last command, so the entry is listed but the
  // handler refuses its number.
  EXPECT_EQ(menu.lines[1], (PLMenuEntry{20466, "A21..."}));
  EXPECT_EQ(menu.lines[22], (PLMenuEntry{20445, "A0..."}));
  pl->OnPLMenuEntry(20466);
  EXPECT_TRUE(windows.requests.empty());
  pl->OnPLMenuEntry(CustomerPLCommands::kLastEntryCommand);
  ASSERT_EQ(windows.requests.size(), 1u);
  // The last command, 20464, stands for index 19, the twentieth entry.
  EXPECT_EQ(windows.requests[0].accounts, "A19");
  // A menu entry is no restore: the default display type applies.
  EXPECT_EQ(windows.requests[0].displayType, 3);
}

TEST_F(CustomerPLCommandsTest, TheDisplayTypeComesFromTheSettingOrTheSavedWindow) {
  struct Case {
    const char *setting;
    int type;
    int breakdown;
  };
  // The blank setting is trimmed to nothing and falls back to the text with breakdown. The unknown
  // one reaches the same values by another way: it matches none of the compared texts.
  const Case cases[] = {{"Intraday Pos", 1, 0},
                        {"Starting Pos", 2, 0},
                        {"Total Pos without Break Down", 3, 0},
                        {"Total Pos with Break Down", 3, 1},
                        {"  ", 3, 1},
                        {"something else", 3, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.setting);
    dov::WriteIniString("PLWindow", "DefaultDisplayType", c.setting);
    // The type 2 and true passed here must not show in the request, as this is no restore; the
    // view 3 is taken from the caller in both modes.
    pl->OpenCustomerPL("ACC1", {}, 2, true, 3, false);
    const CustomerPLOpenRequest &r = windows.requests.back();
    EXPECT_TRUE(r.applyValues);
    EXPECT_EQ(r.displayType, c.type);
    EXPECT_EQ(r.breakdown, c.breakdown);
    EXPECT_EQ(r.view, 3);
  }
  // Restoring: the saved values with the saved place; without a place no
  // display type is set.
  pl->OpenCustomerPL("ACC1", {10, 20, 300, 400}, 2, false, 1, true);
  EXPECT_EQ(windows.requests.back(), (CustomerPLOpenRequest{.accounts = "ACC1",
                                                            .placement = {10, 20, 300, 400},
                                                            .applyValues = true,
                                                            .displayType = 2,
                                                            .breakdown = 0,
                                                            .view = 1}));
  pl->OpenCustomerPL("ACC1", {}, 2, false, 1, true);
  EXPECT_FALSE(windows.requests.back().applyValues);

  // The settings page's default is written only when it changes.
  dov::WriteIniString("PLWindow", "DefaultDisplayType", "Starting Pos");
  // This first call reads the setting, finds it equal and keeps it in memory. The second call
  // compares with that memory, not with the file, so the edited text survives; the third brings a
  // new text and is written.
  pl->SetDefaultPLDisplayType("Starting Pos");
  dov::WriteIniString("PLWindow", "DefaultDisplayType", "edited by hand");
  pl->SetDefaultPLDisplayType("Starting Pos");
  EXPECT_EQ(dov::GetIniString("PLWindow", "DefaultDisplayType", ""), "edited by hand");
  pl->SetDefaultPLDisplayType("Intraday Pos");
  EXPECT_EQ(dov::GetIniString("PLWindow", "DefaultDisplayType", ""), "Intraday Pos");
}

TEST_F(CustomerPLCommandsTest, RefreshRequestsReachTheWindowsOfTheirAccount) {
  pl->RefreshCustomerPL("", true);
  pl->RefreshCustomerPL("ACC1", true);
  pl->RefreshCustomerPL("ACC2", false);
  // Three calls give two marks: the empty account is dropped, and the others arrive in call order
  // with their full flag unchanged.
  EXPECT_EQ(menu.marks, (std::vector<std::pair<std::string, bool>>{{"ACC1", true}, {"ACC2", false}}));
}

} // namespace
} // namespace qel

#include "app/trading/QuickPegEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

struct QuickPegEntriesRoundTrip {
  QuickPegItems items;
  std::string entry;
  QuickPegItems applied; // what the entry gives back
};

// A ticket whose menu answers the queued commands and records what it
// showed; its dialog answers the queued items.
class QuickPegEntriesTicket : public QuickPegTicket {
public:
  std::vector<int> choices;
  std::vector<QuickPegItems> dialogAnswers;
  std::vector<std::vector<QuickPegMenuItem>> shown;
  int ShowMenu(const std::vector<QuickPegMenuItem> &items, bool) override {
    shown.push_back(items);
    const int chosen = choices.front();
    choices.erase(choices.begin());
    return chosen;
  }
  QuickPegItems RunPegDiscretionDialog() override {
    const QuickPegItems items = dialogAnswers.front();
    dialogAnswers.erase(dialogAnswers.begin());
    return items;
  }
};

class QuickPegEntriesTest : public ::testing::Test {
protected:
  static std::string Stored(const std::string &key) { return dov::GetIniString("QuickPegDisc", key, "?"); }
  testkit::TempDir m_dir{true};
};

} // namespace

TEST(QuickPegEntries, ItemsMakeEntriesThatApplyBack) {
  const std::vector<QuickPegEntriesRoundTrip> cases = {
      {{"P-B5", "I-0.05Q100"}, "P:B+5 D:0.05/100", {"P-B5", "I-0.05Q100"}},
      {{"P-M-2", ""}, "P:M-2", {"P-M-2", ""}},
      {{"P-A", ""}, "P:A", {"P-A", ""}},
      {{"P-A0", ""}, "P:A", {"P-A", ""}},
      // A discretion item alone: no leading blank.
      {{"", "I-0.1Q0"}, "D:0.1/0", {"", "I-0.1Q0"}},
      // A discretion item without "Q" keeps its text; it applies back with
      // the quantity mark in front.
      {{"", "I-0.25"}, "D:0.25", {"", "I-Q0.25"}},
      {{"", ""}, "", {"", ""}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(BuildQuickPegEntry(c.items), c.entry);
    EXPECT_EQ(ApplyQuickPegEntry(c.entry), c.applied);
    EXPECT_EQ(ApplyQuickPegEntry(c.entry)->Any(), !c.entry.empty());
  }
}

TEST(QuickPegEntries, EntriesWithoutAPartClearThatItemAndHugeOffsetsAreRefused) {
  EXPECT_EQ(ApplyQuickPegEntry("D:0.05/100"), (QuickPegItems{"", "I-0.05Q100"}));
  EXPECT_EQ(ApplyQuickPegEntry("P:B+7"), (QuickPegItems{"P-B7", ""}));
  EXPECT_EQ(ApplyQuickPegEntry("hand written"), QuickPegItems{});
  // A hand-edited offset past an int is refused, never wrapped or cut.
  EXPECT_EQ(ApplyQuickPegEntry("P:B+99999999999"), std::nullopt);
  EXPECT_EQ(BuildQuickPegEntry({"P-B99999999999", ""}), std::nullopt);
  // No number after the letter counts as none.
  EXPECT_EQ(ApplyQuickPegEntry("P:Bx"), (QuickPegItems{"P-B", ""}));
}

TEST_F(QuickPegEntriesTest, ListIsSortedDropsEmptiesAndIgnoresKeysPastTheCount) {
  dov::WriteIniString("QuickPegDisc", "Count", "3");
  dov::WriteIniString("QuickPegDisc", "Entry0", "P:M-2");
  dov::WriteIniString("QuickPegDisc", "Entry1", "");
  dov::WriteIniString("QuickPegDisc", "Entry2", "D:0.05/100");
  dov::WriteIniString("QuickPegDisc", "Entry3", "P:A");
  EXPECT_EQ(LoadQuickPegEntries(), (std::vector<std::string>{"D:0.05/100", "P:M-2"}));

  // Two equal entries are both kept; the write-back is sorted.
  SaveQuickPegEntries({"P:B+5", "D:0.05/100", "P:B+5"});
  EXPECT_EQ(Stored("Count"), "3");
  EXPECT_EQ(LoadQuickPegEntries(), (std::vector<std::string>{"D:0.05/100", "P:B+5", "P:B+5"}));

  // Deleting the last entry writes a count of 0; the old key stays, unread.
  SaveQuickPegEntries({});
  EXPECT_EQ(Stored("Count"), "0");
  EXPECT_EQ(Stored("Entry0"), "D:0.05/100");
  EXPECT_EQ(LoadQuickPegEntries(), std::vector<std::string>{});
}

TEST_F(QuickPegEntriesTest, ACountNoListCanHoldIsRefused) {
  for (const char *count : {"-1", "2x", "99999999999", "10001"}) {
    SCOPED_TRACE(count);
    dov::WriteIniString("QuickPegDisc", "Count", count);
    EXPECT_EQ(LoadQuickPegEntries(), std::nullopt);
  }
}

TEST_F(QuickPegEntriesTest, MenusMakeApplyAndDeleteEntries) {
  QuickPegEntriesTicket ticket;
  const QuickPegItems start{"P-A", ""};
  // "New..." keeps what the dialog gave and stores it; Cancel clears the
  // ticket's items and stores nothing.
  ticket.choices = {-1, -1, -1};
  ticket.dialogAnswers = {{"P-B5", "I-0.05Q100"}, {"P-B5", "I-0.05Q100"}, {"", ""}};
  EXPECT_EQ(RunQuickPegSelectMenu(ticket, start), (QuickPegItems{"P-B5", "I-0.05Q100"}));
  EXPECT_EQ(RunQuickPegSelectMenu(ticket, start), (QuickPegItems{"P-B5", "I-0.05Q100"}));
  EXPECT_EQ(RunQuickPegSelectMenu(ticket, start), QuickPegItems{});
  EXPECT_EQ(LoadQuickPegEntries(), (std::vector<std::string>{"P:B+5 D:0.05/100", "P:B+5 D:0.05/100"}));
  EXPECT_EQ(ticket.shown.back(),
            (std::vector<QuickPegMenuItem>{{1, "P:B+5 D:0.05/100"}, {2, "P:B+5 D:0.05/100"}, {0, ""}, {-1, "New..."}}));

  // Choosing an entry applies it; nothing chosen keeps the ticket.
  SaveQuickPegEntries({"P:M-2", "D:0.1/0"});
  ticket.choices = {2, 0};
  EXPECT_EQ(RunQuickPegSelectMenu(ticket, start), (QuickPegItems{"P-M-2", ""}));
  EXPECT_EQ(RunQuickPegSelectMenu(ticket, start), start);

  // The delete menu names itself first; a choice removes that entry.
  ticket.choices = {1, 0};
  RunQuickPegDeleteMenu(ticket);
  EXPECT_EQ(ticket.shown.back()[0], (QuickPegMenuItem{0, "Select entry to delete"}));
  EXPECT_EQ(LoadQuickPegEntries(), std::vector<std::string>{"P:M-2"});
  RunQuickPegDeleteMenu(ticket);
  EXPECT_EQ(LoadQuickPegEntries(), std::vector<std::string>{"P:M-2"});

  // A list that cannot be read shows no menu and is left as it is.
  dov::WriteIniString("QuickPegDisc", "Count", "x");
  const size_t menus = ticket.shown.size();
  EXPECT_EQ(RunQuickPegSelectMenu(ticket, start), start);
  RunQuickPegDeleteMenu(ticket);
  EXPECT_EQ(ticket.shown.size(), menus);
  EXPECT_EQ(Stored("Count"), "x");
}

} // namespace qel

/*
 * Checks the account chooser by running it as a modal dialog whose user is a script. Run queues
 * the script, DoModal plays it against a fake surface, and the result is the selection text on OK
 * or an empty text otherwise. The fixture supplies accounts, groups and a default customer, while
 * the test station decides which accounts are the user's own. Expectations inside a script see the
 * dialog while it is open; those after Run see what it left behind, such as the returned text or
 * written settings.
 */
#include "app/positions/windows/CustPandLSelectEx.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/positions/testing/PositionsFixture.h"
#include "app/positions/windows/CustomerPL2.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Sel = CCustPandLSelectEx;

// An account is the user's own unless others holds it, so THEIRS, though present in the positions,
// must stay out of the account list.
class CustPandLSelectTestStation : public CustomerPLStation {
public:
  CustomerPositionCollection *PLPositions() override { return positions; }
  Securities *PLSecurities() override { return nullptr; }
  bool IsMyCustomer(const std::string &account) override { return !others.count(account); }
  bool IsMyAllocationAccount(const std::string &) override { return false; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return "USD"; }
  double CurrencyRate(const std::string &, const std::string &) override { return 1; }
  std::string FormatRate(const std::string &, const std::string &) override { return {}; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }

  CustomerPositionCollection *positions = nullptr;
  std::set<std::string> others{"THEIRS"};
};

class CustPandLSelectTest : public ::testing::Test, protected PositionsFixture {
protected:
  CustPandLSelectTest() {
    fakes.services.SetLoop(&loop);
    station.positions = &positions;
    for (const char *account : {"AAB", "AB", "ABC", "THEIRS"})
      Account(account);
    Account("G1");
    // G1 is an account and a group at once, which lets the first test see that the chooser drops a
    // group's name from the accounts. G2 is a group alone.
    positions.GetOrAddGroup("G1");
    positions.GetOrAddGroup("G2");
    dov::WriteIniString("Input", "DefaultCustomer", "DEF");
  }
  std::vector<std::string> Items(plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < s.GetCount(id); ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }
  // Runs the dialog with the script; the selection it ended with (empty on
  // Cancel).
  std::string Run(Sel &dialog, plat::ScriptedDialogRunner::Script script) {
    fakes.dialogs.QueueScript(std::move(script));
    return dialog.DoModal() == plat::kIdOk ? dialog.GetSelection() : std::string();
  }

  testkit::StationEnv env;
  // The loop takes the environment's clock, so env has to be declared, and thereby built, before
  // it.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CustPandLSelectTestStation station;
};

TEST_F(CustPandLSelectTest, AccountsAndGroupsMoveAndTheSelectionTextFollows) {
  Sel dialog(fakes.services, station, nullptr);
  const std::string chosen = Run(dialog, [this](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Customer P&L Customer Selection");
    // The defaults join the accounts; a group's name is in the group list only.
    EXPECT_EQ(Items(s, Sel::kAccounts), (std::vector<std::string>{"AAB", "AB", "ABC", "DEF"}));
    EXPECT_EQ(Items(s, Sel::kGroups), (std::vector<std::string>{"G1", "G2"}));
    EXPECT_EQ(Items(s, Sel::kTab), (std::vector<std::string>{"Individual", "Group"}));

    s.Click(plat::kIdOk);
    EXPECT_FALSE(s.modal_ended()) << "OK with nothing chosen";
    s.Click(Sel::kAdd);
    EXPECT_EQ(fakes.prompt.last().text, "Please Make a Selection from the List");

    // Entry 2 of AAB, AB, ABC, DEF is ABC. It is added before the group, so the text must begin
    // with it: "ABC GROUP-G1 ".
    s.ChooseMany(Sel::kAccounts, {2});
    s.Click(Sel::kAdd);
    s.Choose(Sel::kTab, 1);
    EXPECT_TRUE(s.IsVisible(Sel::kGroups));
    EXPECT_FALSE(s.IsVisible(Sel::kAccounts));
    s.ChooseMany(Sel::kGroups, {0});
    s.DoubleClick(Sel::kGroups);
    auto &self = static_cast<Sel &>(*s.model());
    EXPECT_EQ(self.GetSelection(), "ABC GROUP-G1 ");
    EXPECT_EQ(Items(s, Sel::kGroups), std::vector<std::string>{"G2"});

    s.ChooseMany(Sel::kSelected, {0}); // "ABC", sorted first
    s.Click(Sel::kRemove);
    EXPECT_EQ(self.GetSelection(), "GROUP-G1 ");
    // The removed account returns to its sorted place between AB and DEF, not to the end of the
    // list.
    EXPECT_EQ(Items(s, Sel::kAccounts), (std::vector<std::string>{"AAB", "AB", "ABC", "DEF"}));
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(chosen, "GROUP-G1 ");
}

TEST_F(CustPandLSelectTest, RemovingAWordLeavesTheWordItEnds) {
  Sel dialog(fakes.services, station, nullptr);
  const std::string chosen = Run(dialog, [](plat::FakeSurface &s, plat::CDialogModel &model) {
    auto &self = static_cast<Sel &>(model);
    EXPECT_TRUE(self.AddSelection("AAB"));
    EXPECT_TRUE(self.AddSelection("AB"));
    EXPECT_FALSE(self.AddSelection("AB"));
    self.RemoveSelection("AB");
    EXPECT_EQ(self.GetSelection(), "AAB ");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(chosen, "AAB ");
  // In "AAB AB " the letters AB also stand at 1, but an A precedes them there, so the answer is 4.
  // "AAB " holds AB at its end only and gives -1.
  const struct {
    const char *word, *text;
    int at;
  } cases[] = {{"AB", "AAB AB ", 4}, {"AB", "AB AAB ", 0}, {"AB", "AAB ", -1}, {"AB", "", -1}};
  for (const auto &c : cases)
    EXPECT_EQ(Sel::FindWord(c.word, c.text), c.at) << c.text;
}

TEST_F(CustPandLSelectTest, AllGroupsTheFilterAndTheKeys) {
  Sel dialog(fakes.services, station, nullptr);
  const std::string chosen = Run(dialog, [this](plat::FakeSurface &s, plat::CDialogModel &model) {
    auto &self = static_cast<Sel &>(model);
    s.Choose(Sel::kTab, 1);
    s.Click(Sel::kAddAll);
    // Add All takes the groups from the bottom of the list up: G2 stands before G1 in the text,
    // although the list shows G1 first.
    EXPECT_EQ(self.GetSelection(), "GROUP-G2 GROUP-G1 ");
    EXPECT_TRUE(Items(s, Sel::kGroups).empty());
    s.Click(Sel::kRemoveAll);
    EXPECT_EQ(self.GetSelection(), "");
    EXPECT_EQ(Items(s, Sel::kGroups), (std::vector<std::string>{"G1", "G2"}));

    s.Choose(Sel::kTab, 0);
    s.Type(Sel::kFilter, "ab");
    // Lower case "ab" finds AB at index 1, since the match ignores case and AAB begins with AA.
    // The third letter then moves the highlight to ABC at 2.
    EXPECT_EQ(s.GetCurSel(Sel::kAccounts), 1) << "the first entry that begins with the text";
    s.Type(Sel::kFilter, "abc");
    EXPECT_EQ(s.GetSelItems(Sel::kAccounts), std::vector<int>{2});
    // Enter in the filter edit adds the highlighted entry.
    s.SetFocus(Sel::kFilter);
    EXPECT_TRUE(s.PressKey(plat::kVkReturn));
    EXPECT_EQ(self.GetSelection(), "ABC ");
    EXPECT_FALSE(s.modal_ended());
    s.PressKey(plat::kVkReturn);
  });
  EXPECT_EQ(chosen, "ABC ") << "Enter elsewhere is OK";
}

TEST_F(CustPandLSelectTest, ThePinWritesItsModesSectionAndRaisesThePLWindows) {
  CCustomerPL2Vector windows;
  Sel dialog(fakes.services, station, &windows, Sel::Mode::kIndexPositionSummary);
  Run(dialog, [this](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Index Position / P&L Summary Customer Selection");
    EXPECT_EQ(s.GetCheck(Sel::kPin), plat::kBstUnchecked);
    s.Click(Sel::kPin);
    // The loop's pending work is run before Cancel, so that whatever the pin's click left to it is
    // done while the dialog is still open.
    loop.RunPending();
    s.Click(plat::kIdCancel);
  });
  // The default of -1 tells a missing key from a written 0: this mode writes both of its keys and
  // leaves the PLWindow section untouched.
  EXPECT_EQ(dov::GetIniInt("BasketDeltas", "AlwaysOnTop", -1), 1);
  EXPECT_EQ(dov::GetIniInt("BasketDeltas", "EnableExercise", -1), 0);
  EXPECT_EQ(dov::GetIniInt("PLWindow", "AlwaysOnTop", -1), -1);

  // Over the flexible P/L window there is no pin.
  Sel flex(fakes.services, station, nullptr, Sel::Mode::kCustomerPL, true);
  Run(flex, [](plat::FakeSurface &s, plat::CDialogModel &) { EXPECT_FALSE(s.IsVisible(Sel::kPin)); });
}

} // namespace
} // namespace qel

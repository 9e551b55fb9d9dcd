// The risk analysis's customer chooser: its two forms, names moving between
// the lists, the filter, Enter, and the one-name rule of the credit-server
// form.
#include "app/positions/windows/RACustSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/positions/windows/RiskReportDlg.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A view with fixed candidates that counts the calls to forget the saved list. The accounts are
// near misses of each other: AAB contains AB without beginning with it, and AB begins ABC.
class RACustSelectTestView : public RiskAnalysisView {
public:
  PMAReportServices *RiskServices() override { return nullptr; }
  CustomerPositionCollection *RiskPositions() override { return nullptr; }
  bool ShowGridlines() override { return true; }
  int RefreshIntervalSeconds() override { return 5; }
  RiskAnalyticsLaunch LaunchOptionAnalytics(const std::string &, const std::string &) override {
    return RiskAnalyticsLaunch::kNoList;
  }
  std::vector<std::string> RiskCandidateAccounts() override { return {"AAB", "AB", "ABC"}; }
  std::vector<std::string> RiskCandidateGroups() override { return {"GROUP-ABC", "GROUP-XYZ"}; }
  void ForgetRiskCustomerList() override { ++forgotten; }
  int forgotten = 0;
};

class RACustSelectTest : public ::testing::Test {
protected:
  RACustSelectTest() { fakes.services.SetLoop(&loop); }

  std::vector<std::string> Items(plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < s.GetCount(id); ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }
  // Runs the chooser with the script; the selection it ended with (empty
  // on Cancel).
  std::string Run(bool tarv6, plat::ScriptedDialogRunner::Script script) {
    // The script is queued before DoModal because it plays the user while the dialog runs. A fresh
    // dialog for each run means no selection carries over, while the view and its counter last for
    // the whole test.
    CRACustSelect dialog(fakes.services, view, tarv6);
    fakes.dialogs.QueueScript(std::move(script));
    return dialog.DoModal() == plat::kIdOk ? dialog.GetSelection() : std::string();
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  RACustSelectTestView view;
};

using RASel = CRACustSelect;

TEST_F(RACustSelectTest, NamesMoveBetweenTheListsAndBack) {
  const std::string chosen = Run(false, [this](plat::FakeSurface &s, plat::CDialogModel &model) {
    auto &self = static_cast<RASel &>(model);
    EXPECT_EQ("QEL Risk Analysis Customer Selection", s.GetTitle());
    EXPECT_EQ(1, view.forgotten) << "nothing saved: the old key goes";
    EXPECT_FALSE(s.IsVisible(RASel::kPin));
    EXPECT_TRUE(s.IsVisible(RASel::kAccounts));
    EXPECT_FALSE(s.IsVisible(RASel::kGroups));
    EXPECT_EQ((std::vector<std::string>{"Individual", "Group"}), Items(s, RASel::kTab));

    // m_selection is still empty, so OnOK returns before it shows a box or ends the dialog.
    s.Click(plat::kIdOk);
    EXPECT_FALSE(s.modal_ended()) << "OK with nothing chosen does nothing";
    s.Click(RASel::kAdd);
    EXPECT_EQ("Please Make a Selection from the List", fakes.prompt.last().text);

    // The group entry moves to the selected list and back.
    s.Choose(RASel::kTab, 1);
    EXPECT_TRUE(s.IsVisible(RASel::kGroups));
    // Row 0 is GROUP-ABC, as the set sorts it ahead of GROUP-XYZ. The double click then takes the
    // same path as the add button.
    s.ChooseMany(RASel::kGroups, {0});
    s.DoubleClick(RASel::kGroups);
    EXPECT_EQ((std::vector<std::string>{"GROUP-XYZ"}), Items(s, RASel::kGroups));
    EXPECT_EQ("GROUP-ABC ", self.GetSelection());
    // Rows must be marked again, since the add rebuilt the selected list.
    s.ChooseMany(RASel::kSelected, {0});
    s.Click(RASel::kRemove);
    EXPECT_EQ((std::vector<std::string>{"GROUP-ABC", "GROUP-XYZ"}), Items(s, RASel::kGroups));
    EXPECT_EQ("", self.GetSelection());

    // ">>" from the last entry up, stopping at a name chosen already (any
    // case): the names after it stay.
    s.Choose(RASel::kTab, 0);
    // A name typed in another case stands beside the list's own.
    EXPECT_TRUE(self.AddToSelection("ab"));
    EXPECT_FALSE(self.AddToSelection("AB")) << "compared without regard to case";
    // ABC is taken first; AB then equals the chosen "ab" once both are in upper case, so the walk
    // ends with AAB never tried.
    s.Click(RASel::kAddAll);
    EXPECT_EQ("ab ABC ", self.GetSelection());
    EXPECT_EQ((std::vector<std::string>{"AAB", "AB"}), Items(s, RASel::kAccounts));
    // Puts "ab" into the available accounts beside AAB and AB. Lower case sorts after upper case,
    // so it becomes the last entry and the next walk begins with it.
    self.RemoveFromSelection("ab");
    s.Click(RASel::kAddAll);
    EXPECT_EQ("ABC ab ", self.GetSelection()) << "ab then AB: the walk stops at AB, AAB stays";
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ("ABC ab", chosen) << "trimmed on OK";
}

TEST_F(RACustSelectTest, TheFilterFindsTheFirstNameAndEnterAddsIt) {
  const std::string chosen = Run(false, [](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(RASel::kFilter, "ab");
    // The typed text is compared in upper case from the start of each name: row 0, AAB, fails and
    // row 1, AB, is the first match, ahead of ABC.
    EXPECT_EQ(1, s.GetCurSel(RASel::kAccounts)) << "AAB does not begin with AB";
    s.SetFocus(RASel::kFilter);
    // The focus is on the filter and its text is not empty, so Enter runs OnAdd on the row the
    // filter marked.
    EXPECT_TRUE(s.PressKey(plat::kVkReturn));
    // AB now stands in the selected list, but the rebuild leaves no row marked there.
    EXPECT_EQ((std::vector<int>{}), s.GetSelItems(RASel::kSelected));
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ("AB", chosen);
  // Cancel makes DoModal return something other than OK, which Run turns into an empty text.
  EXPECT_EQ("", Run(false, [](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); }));
}

TEST_F(RACustSelectTest, TheCreditServerFormTakesOneNameOnly) {
  const std::string chosen = Run(true, [this](plat::FakeSurface &s, plat::CDialogModel &model) {
    auto &self = static_cast<RASel &>(model);
    EXPECT_EQ("Tarv6 Risk Analysis Customer Selection", s.GetTitle());
    // Called directly, the two adds change the members without redrawing the lists; OK reads just
    // the text, here "AB GROUP-XYZ ".
    self.AddToSelection("AB");
    self.AddToSelection("GROUP-XYZ");
    s.Click(plat::kIdOk);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ("You can only select one customer", fakes.prompt.last().text);
    // The refused text stays as chosen: the next name is not glued on.
    self.RemoveFromSelection("AB");
    // The blank after the name is still there, which shows that the refused OK did not store its
    // trimmed copy.
    EXPECT_EQ("GROUP-XYZ ", self.GetSelection());
    s.Click(plat::kIdOk);
  });
  // The chooser returns the group with its prefix; it is the window kind's opener that cuts it
  // off.
  EXPECT_EQ("GROUP-XYZ", chosen);
}

} // namespace
} // namespace qel

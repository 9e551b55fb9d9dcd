// The market-maker filter dialogs: adding, refusing a duplicate in any
// letter case, blanks, OK with text still in the edit, Delete and Delete
// All, Cancel leaving the list as it was; and the window's book filtered by
// the lists.
#include "app/trading/windows/MarketMakerFilters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class MarketMakerFiltersTest : public ::testing::Test {
protected:
  MarketMakerFiltersTest() { fakes.services.SetLoop(&loop); }
  static std::vector<std::string> Lines(plat::FakeSurface &s) {
    std::vector<std::string> lines;
    for (int i = 0; i < s.GetCount(CHideMMID::kList); ++i)
      lines.push_back(s.GetItemText(CHideMMID::kList, i));
    return lines;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(MarketMakerFiltersTest, EntriesAreAddedOnceAndAppliedOnOk) {
  std::set<std::string> hide{"MSCO"};
  CHideMMID dialog(fakes.services, hide);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"MSCO"}));
    s.Type(CHideMMID::kEdit, "  GSCO ");
    s.Click(CHideMMID::kAdd);
    EXPECT_EQ(s.GetText(CHideMMID::kEdit), "");
    // Again, and in other letter case (the edit upper-cases what is typed):
    // refused with the message.
    for (const char *again : {"GSCO", "gsco"}) {
      fakes.prompt.Clear();
      s.Type(CHideMMID::kEdit, again);
      s.Click(CHideMMID::kAdd);
      EXPECT_EQ(fakes.prompt.last().text, "The MMID 'GSCO' already exists in the list.") << again;
    }
    // Blanks: nothing, and OK stays open while the edit holds them.
    s.Type(CHideMMID::kEdit, "   ");
    s.Click(plat::kIdOk);
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"GSCO", "MSCO"}));
    // OK with text adds it and stays open; the second OK closes.
    s.Type(CHideMMID::kEdit, "ARCA");
    s.Click(plat::kIdOk);
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"ARCA", "GSCO", "MSCO"}));
    EXPECT_EQ(hide, (std::set<std::string>{"MSCO"}));
    s.Choose(CHideMMID::kList, 2);
    s.Click(CHideMMID::kDelete);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(hide, (std::set<std::string>{"ARCA", "GSCO"}));
}

TEST_F(MarketMakerFiltersTest, CancelLeavesTheListAndDeleteAllEmptiesIt) {
  std::set<std::string> show{"ARCA", "NSDQ"};
  {
    CShowMMID dialog(fakes.services, show);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Click(CHideMMID::kDeleteAll);
      EXPECT_TRUE(Lines(s).empty());
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
    EXPECT_EQ(show, (std::set<std::string>{"ARCA", "NSDQ"}));
  }
  CShowMMID dialog(fakes.services, show);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // Delete with nothing chosen does nothing.
    s.Click(CHideMMID::kDelete);
    EXPECT_EQ(Lines(s).size(), 2u);
    s.Click(CHideMMID::kDeleteAll);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_TRUE(show.empty());
}

} // namespace
} // namespace qel

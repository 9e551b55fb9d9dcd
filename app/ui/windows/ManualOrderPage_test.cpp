/*
 * Drives the page through a fake dialog surface: tests type, choose and click by control id, then
 * look at the model, the last message box, the stored settings and the calls the fake station
 * received. The fixture holds the environment, loop, window services and station, and Open()
 * builds the page and fetches its surface. Settings a test wants the page to load must be written
 * before Open(), since the page reads them as it opens. The list parsing and booth text are tested
 * directly, without a window.
 */
#include "app/ui/windows/ManualOrderPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using ManualOrderPageWindow = CPageManualOrder;

// Keeps what the page hands over and logs the order of the calls, so a test can tell both that
// Apply reached the station and in which sequence.
class ManualOrderFakeStation : public ManualOrderPageView {
public:
  std::vector<ManualOrderBooth> Booths() override { return booths; }
  void ReplaceBooths(const std::vector<ManualOrderBooth> &given) override {
    booths = given;
    calls.push_back("booths");
  }
  void SetSwitches(const ManualOrderSwitches &given) override {
    switches = given;
    calls.push_back("switches");
  }
  // One booth is there from the start, so booth counts in the tests begin at 1.
  std::vector<ManualOrderBooth> booths = {{"FLOOR1", "F1", "N"}};
  ManualOrderSwitches switches;
  std::vector<std::string> calls;
};

class ManualOrderPageTest : public ::testing::Test {
protected:
  ManualOrderPageTest() { fakes.services.SetLoop(&loop); }
  // Returns void because ASSERT_NE leaves the enclosing function with a plain return. Each test
  // calls it before using `surface` or Window(), which are null until then.
  void Open() {
    page = MakeSettingsPage<ManualOrderPageWindow>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(ManualOrderPageWindow::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  ManualOrderPageWindow &Window() const { return *page; }
  // `exchange` is the index in the page's drop list: 0 blank, 1 AMEX, 2 NYSE.
  void AddBooth(const std::string &name, const std::string &id, int exchange) {
    surface->Type(ManualOrderPageWindow::kBoothName, name);
    surface->Type(ManualOrderPageWindow::kBoothId, id);
    surface->Choose(ManualOrderPageWindow::kExchange, exchange);
    surface->Click(ManualOrderPageWindow::kAddBooth);
  }
  // Reads the list box itself, not the model, so it also proves that the page redrew the list.
  std::vector<std::string> Lines(int list) const {
    std::vector<std::string> lines;
    for (int i = 0; i < surface->GetCount(list); ++i)
      lines.push_back(surface->GetItemText(list, i));
    return lines;
  }

  // The order of these members matters: the loop takes the environment's clock, the prompt service
  // takes the prompt in `fakes`, and the context takes both the services and the station.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  ManualOrderFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<ManualOrderPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  ManualOrderPageWindow *page = nullptr;
};

TEST(ManualOrderPageLists, StoredBrokerListsAndBoothText) {
  struct Case {
    const char *stored;
    std::vector<std::string> lines;
  };
  // Covers sorting, trimming, a last piece without a bar, an empty piece between two bars, and
  // texts that hold no bar at all.
  const Case cases[] = {
      {"RUZA|", {"RUZA"}},       {" B|A| ", {"A", "B"}}, {"A|LOST", {"A"}},
      {"A||B|", {"", "A", "B"}}, {"NOBAR", {}},          {"", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ManualOrderPageModel::ParseBrokerList(c.stored), c.lines) << c.stored;
  // Forty characters go in and 31 come out, which is the cut made for each piece.
  EXPECT_EQ(ManualOrderPageModel::ParseBrokerList(std::string(40, 'X') + "|")[0].size(), 31u);
  EXPECT_EQ(ManualOrderPageModel::BoothText({{"FLOOR1", "F1", "N"}, {"POST9", "P9", "A"}}), "FLOOR1,F1,N|POST9,P9,A|");
  EXPECT_EQ(ManualOrderPageModel::BoothText({}), "");
}

TEST_F(ManualOrderPageTest, OpensWithTheStationsBoothsAndTheStoredLists) {
  // These go in before Open(), because the page loads its settings while it opens.
  dov::WriteIniString("Route", "BoothRouting", "1");
  dov::WriteIniString("OrderOnTheStreet", "ClearingBrokerList", "GS|DOV|");
  Open();
  EXPECT_EQ(surface->GetTitle(), "Manual Order");
  EXPECT_EQ(surface->GetCheck(ManualOrderPageWindow::kBoothRouting), plat::kBstChecked);
  // Nothing was stored for this switch, so the check comes from the row's default of "1".
  EXPECT_EQ(surface->GetCheck(ManualOrderPageWindow::kMessageToBooth), plat::kBstChecked);
  EXPECT_EQ(surface->GetCheck(ManualOrderPageWindow::kDefaultToBooth), plat::kBstUnchecked);
  EXPECT_EQ(Window().booths().CellText(0, 0), "FLOOR1");
  EXPECT_EQ(Window().booths().CellText(0, 2), "N");
  EXPECT_EQ(Lines(ManualOrderPageWindow::kContraList), (std::vector<std::string>{"RUZA"}));
  // Stored in the other order; the page shows the brokers sorted.
  EXPECT_EQ(Lines(ManualOrderPageWindow::kClearingList), (std::vector<std::string>{"DOV", "GS"}));
}

TEST_F(ManualOrderPageTest, BoothsAreAddedUpdatedAndRefused) {
  Open();
  // The lower-case name matches "FLOOR1", so this updates that booth: the count stays 1, the name
  // keeps its capitals, and index 1 becomes "A".
  AddBooth("floor1", "F2", 1);
  ASSERT_EQ(Window().model().booths.size(), 1u);
  EXPECT_EQ(Window().model().booths[0], (ManualOrderBooth{"FLOOR1", "F2", "A"}));
  // A successful add clears the fields for the next booth.
  EXPECT_EQ(surface->GetText(ManualOrderPageWindow::kBoothName), "");
  EXPECT_TRUE(Window().IsModified());
  AddBooth("POST9", "P9", 2);
  EXPECT_EQ(Window().model().booths.back(), (ManualOrderBooth{"POST9", "P9", "N"}));

  struct Case {
    std::string name, id;
    int exchange;
    std::string box;
  };
  // The third case picks the blank exchange item, which counts as a missing field. The last two
  // put a separator in the name and then in the id.
  const Case refused[] = {
      {"", "X1", 1, "Please add a booth name, id, and exchange before selecting 'Add'."},
      {"NEW", "", 1, "Please add a booth name, id, and exchange before selecting 'Add'."},
      {"NEW", "X1", 0, "Please add a booth name, id, and exchange before selecting 'Add'."},
      {"A,B", "X1", 1, "A booth name or id may not hold ',' or '|'."},
      {"AB", "X|", 1, "A booth name or id may not hold ',' or '|'."},
  };
  for (const Case &c : refused) {
    AddBooth(c.name, c.id, c.exchange);
    EXPECT_EQ(fakes.prompt.last().text, c.box) << c.name << "/" << c.id;
    // The two booths from above must survive every refusal unchanged in number.
    EXPECT_EQ(Window().model().booths.size(), 2u);
  }
  // A double click copies the row back into the fields.
  Window().booths().OnRowDoubleClick(1, 0, false);
  EXPECT_EQ(surface->GetText(ManualOrderPageWindow::kBoothName), "POST9");
  // The booth was stored with "N", which maps back to index 2.
  EXPECT_EQ(surface->GetCurSel(ManualOrderPageWindow::kExchange), 2);
}

TEST_F(ManualOrderPageTest, DeletesAskAndMarkThePage) {
  Open();
  // No row is selected yet, so this only brings up the message, but the page is still marked as
  // modified.
  surface->Click(ManualOrderPageWindow::kDeleteBooth);
  EXPECT_EQ(fakes.prompt.last().text, "Please select a booth entry from the list before selecting 'Delete'.");
  EXPECT_TRUE(Window().IsModified());
  EXPECT_EQ(Window().model().booths.size(), 1u);
  // The answer must be queued first, since the click below asks its question before it returns.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  surface->Click(ManualOrderPageWindow::kDeleteAllBooths);
  EXPECT_EQ(fakes.prompt.last().text, "Are you sure you want to delete all of the booth entries?");
  EXPECT_EQ(Window().model().booths.size(), 1u);
  // The press selects the row; the delete that follows then removes it without a question.
  Window().booths().OnRowPress(0, true, 0);
  surface->Click(ManualOrderPageWindow::kDeleteBooth);
  EXPECT_TRUE(Window().model().booths.empty());
}

TEST_F(ManualOrderPageTest, BrokerListsTakeTheirRules) {
  Open();
  // Differs from the listed broker only in case, so the list stays as it was while the page
  // becomes modified.
  surface->Type(ManualOrderPageWindow::kContraEdit, "ruza");
  surface->Click(ManualOrderPageWindow::kAddContra);
  EXPECT_EQ(Lines(ManualOrderPageWindow::kContraList), (std::vector<std::string>{"RUZA"}));
  EXPECT_TRUE(Window().IsModified());
  surface->Type(ManualOrderPageWindow::kContraEdit, "AB|C");
  surface->Click(ManualOrderPageWindow::kAddContra);
  EXPECT_EQ(fakes.prompt.last().text, "A broker may not hold ',' or '|'.");
  // One default clearing broker plus these four reaches the limit of 5, so the next add is
  // refused.
  for (const char *broker : {"C1", "C2", "C3", "C4"}) {
    surface->Type(ManualOrderPageWindow::kClearingEdit, broker);
    surface->Click(ManualOrderPageWindow::kAddClearing);
  }
  EXPECT_EQ(Lines(ManualOrderPageWindow::kClearingList).size(), 5u);
  surface->Type(ManualOrderPageWindow::kClearingEdit, "C5");
  surface->Click(ManualOrderPageWindow::kAddClearing);
  EXPECT_EQ(fakes.prompt.last().text,
            "Maximum number of Clearing Brokers in list.  Please delete an existing entry before selecting 'Add'.");
  EXPECT_EQ(Lines(ManualOrderPageWindow::kClearingList).size(), 5u);
  // Seven contra brokers are fine.
  for (const char *broker : {"K1", "K2", "K3", "K4", "K5", "K6"}) {
    surface->Type(ManualOrderPageWindow::kContraEdit, broker);
    surface->Click(ManualOrderPageWindow::kAddContra);
  }
  // One default plus the six just added; the text with the bar was refused and does not count.
  EXPECT_EQ(Lines(ManualOrderPageWindow::kContraList).size(), 7u);
  // Deleting the first row takes the list from 5 to 4.
  surface->Choose(ManualOrderPageWindow::kClearingList, 0);
  surface->Click(ManualOrderPageWindow::kDeleteClearing);
  EXPECT_EQ(Lines(ManualOrderPageWindow::kClearingList).size(), 4u);
}

TEST_F(ManualOrderPageTest, ApplyWritesInOrderAndHandsTheStationItsBooths) {
  Open();
  // The switch starts unchecked by default, so one click turns it on.
  surface->Click(ManualOrderPageWindow::kDefaultToBooth);
  AddBooth("POST9", "P9", 2);
  // Takes the id "F1" that the first booth already has; the page accepts it, and the stored text
  // below shows both.
  AddBooth("POST10", "F1", 1);
  surface->Click(ManualOrderPageWindow::kApply);
  // Apply disables its own button again until the next edit.
  EXPECT_FALSE(surface->IsEnabled(ManualOrderPageWindow::kApply));
  EXPECT_EQ(Window().KeysWritten(),
            (std::vector<std::string>{"Route/BoothRouting", "Route/MessageToBooth", "Route/DefaultToBooth",
                                      "Route/BoothEntries", "OrderOnTheStreet/ContraBrokerList",
                                      "OrderOnTheStreet/ClearingBrokerList"}));
  // The station gets its switches before its booths.
  EXPECT_EQ(station.calls, (std::vector<std::string>{"switches", "booths"}));
  EXPECT_TRUE(station.switches.defaultToBooth);
  EXPECT_EQ(station.booths.size(), 3u);
  // The booths are stored in the order they were added, not by name, and each ends in a bar.
  EXPECT_EQ(dov::GetIniString("Route", "BoothEntries", ""), "FLOOR1,F1,N|POST9,P9,N|POST10,F1,A|");
  EXPECT_EQ(dov::GetIniString("Route", "DefaultToBooth", ""), "1");
  // The lists were never edited, yet Apply stores them, so the default becomes a stored value.
  EXPECT_EQ(dov::GetIniString("OrderOnTheStreet", "ContraBrokerList", ""), "RUZA|");
  EXPECT_EQ(dov::GetIniString("OrderOnTheStreet", "ClearingBrokerList", ""), "DOV|");
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
}

TEST_F(ManualOrderPageTest, CancelLeavesTheFileAndTheStation) {
  Open();
  // The edit changes only the page's model, so cancelling has something to discard.
  AddBooth("POST9", "P9", 2);
  surface->Click(plat::kIdCancel);
  EXPECT_TRUE(station.calls.empty());
  // The fallback "none" comes back only if the key was never written; an empty fallback could not
  // be told from a stored empty list.
  EXPECT_EQ(dov::GetIniString("Route", "BoothEntries", "none"), "none");
}

} // namespace
} // namespace qel

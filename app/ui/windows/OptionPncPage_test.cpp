/*
 * Exercises the Option PNC settings page at two levels: OptionPncPageModel called directly for its
 * text rules and its order of writing, and the CPageOptionPointNClick window driven through a fake
 * surface. A fake station records what the page tells it, and the stored settings are read back
 * with dov::GetIniString. A test that needs stored values writes them before Open(), because the
 * window reads them while it opens. Several expectations pin the order of the writes, so moving a
 * step inside Apply shows up here.
 */
#include "app/ui/windows/OptionPncPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/SettingsPageOpen.h"
#include "app/ui/windows/SymbolOverrideList.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Logs each setter and reload as a short word in calls, so a test can compare the whole sequence
// at once. The two list getters leave no trace there, and AskInitials logs its title in asked
// instead.
class OptionPncFakeStation final : public OptionPncPageView {
public:
  std::map<std::string, std::string> LinkageEntries() override { return linkage; }
  void SetLinkageEntries(const std::map<std::string, std::string> &entries) override {
    linkage = entries;
    calls.push_back("linkage");
  }
  void SetAbbreviateSeriesName(int abbreviate) override { calls.push_back("series " + std::to_string(abbreviate)); }
  void SetHighFrequencySweep(bool on) override { calls.push_back(on ? "hf+" : "hf-"); }
  std::vector<std::string> HighFrequencyRoutes() override { return {"HF1", "HF2"}; }
  void ReloadColorScheme() override { calls.push_back("scheme"); }
  void ReloadOptionPointNClicks(bool alwaysOnTop) override { calls.push_back(alwaysOnTop ? "reload+" : "reload-"); }
  // Answers with initials as it stands. Its empty start value plays the part of a cancelled dialog
  // until a test sets something.
  std::string AskInitials(const std::string &title, plat::WindowId) override {
    asked.push_back(title);
    return initials;
  }

  // Given out of alphabetical order on purpose of no test: std::map sorts by symbol, so the stored
  // text starts with AAPL.
  std::map<std::string, std::string> linkage = {{"IBM", "CI"}, {"AAPL", "X"}};
  std::string initials;
  std::vector<std::string> asked;
  std::vector<std::string> calls;
};

// The members depend on their order of declaration: loop takes env's clock, prompts takes the
// prompt inside fakes, and context takes the address of station. Moving one above what it refers
// to would use an object that is not built yet.
class OptionPncPageTest : public ::testing::Test {
protected:
  OptionPncPageTest() { fakes.services.SetLoop(&loop); }
  // Returns void because the ASSERT macros need it. A failed assertion leaves this function but
  // not the calling test, which would go on with a null surface or page.
  void Open() {
    page = MakeSettingsPage<CPageOptionPointNClick>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(CPageOptionPointNClick::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  // Gives a list position by text, since Choose takes an index; -1 when the list lacks the text.
  int IndexOf(int id, const std::string &text) const {
    const std::vector<std::string> items = ListBoxItems(*surface, id);
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  OptionPncFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<OptionPncPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  CPageOptionPointNClick *page = nullptr;
};

TEST(OptionPncPageRules, RangesLinkageAndMovingPriorityLines) {
  // 7 and 0 are not among the offered ranges and fall back to "2", while -1 is the stored form of
  // "All".
  const std::pair<int, const char *> shown[] = {{2, "2"}, {7, "2"}, {-1, "All"}, {10, "10"}, {0, "2"}, {20, "20"}};
  for (const auto &[stored, entry] : shown)
    EXPECT_EQ(OptionPncPageModel::RangeShown(stored), entry) << stored;
  // The result is an optional, so these comparisons also fail when it holds no value. The two
  // spellings of "All" show that case does not matter.
  EXPECT_EQ(OptionPncPageModel::RangeStored("All"), -1);
  EXPECT_EQ(OptionPncPageModel::RangeStored("all"), -1);
  EXPECT_EQ(OptionPncPageModel::RangeStored(""), 2);
  EXPECT_EQ(OptionPncPageModel::RangeStored("15"), 15);

  EXPECT_EQ(OptionPncPageModel::LinkageText({}), "");
  EXPECT_EQ(OptionPncPageModel::LinkageText({{"IBM", "CI"}, {"AAPL", "X"}}), "AAPL,X|IBM,CI|");

  struct Case {
    std::vector<int> selected;
    bool up;
    const char *after; // the lines a..f after the move; empty: nothing moved
    std::vector<int> chosen;
  };
  // Worked through: moving {2, 3} up lifts c and d together over b, giving acdbef with the
  // selection at {1, 2}. {0, 2} is two separate runs, so a passes b and c passes d, giving badcef
  // with {1, 3}. Lines already at the end they move towards give no result.
  const Case cases[] = {
      {{2, 3}, true, "acdbef", {1, 2}},
      {{0}, true, "", {}},
      {{5}, false, "", {}},
      {{0, 1}, false, "cabdef", {1, 2}},
      {{0, 2}, false, "badcef", {1, 3}},
      {{1, 4}, true, "bacedf", {0, 3}},
      {{4, 5}, true, "abcefd", {3, 4}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> lines = {"a", "b", "c", "d", "e", "f"};
    const auto moved = OptionPncPageModel::MoveLines(lines, c.selected, c.up);
    std::string joined;
    for (const std::string &line : lines)
      joined += line;
    if (std::string(c.after).empty()) {
      EXPECT_FALSE(moved) << c.selected.front();
      EXPECT_EQ(joined, "abcdef");
    } else {
      ASSERT_TRUE(moved) << c.after;
      EXPECT_EQ(joined, c.after);
      EXPECT_EQ(*moved, c.chosen) << c.after;
    }
  }
}

TEST_F(OptionPncPageTest, ApplyStopsAtEachCheckWithWhatWasWrittenBeforeIt) {
  // A copy of its own, because Apply hands a map to the station and the fake then replaces the one
  // it holds.
  const std::map<std::string, std::string> linkage = station.linkage;
  OptionPncFields f = OptionPncPageModel::Load();
  // Load alone has stored this key; no Apply has run yet.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HighFrequencySweep", ""), "1");
  EXPECT_EQ(f.initialQuantity, "10");
  EXPECT_EQ(f.defaultRange, "2");
  EXPECT_EQ(f.defaultDisplay, "Best");
  EXPECT_EQ(f.priority, OptionPncPageModel::DefaultPriority());
  EXPECT_EQ(f.routes.size(), 8u);

  // Confirm Hit Bid is still on from Load, and the two settings together are refused.
  f.suppressAllWarnings = true;
  OptionPncPageModel::ApplyResult result = OptionPncPageModel::Apply(f, linkage, station);
  ASSERT_TRUE(result.refusal);
  EXPECT_EQ(result.refusal->text, OptionPncPageModel::kSuppressingRefused);
  EXPECT_EQ(result.refusal->focus, CPageOptionPointNClick::kConfirmHitBid);
  EXPECT_FALSE(result.refusal->error);
  // The suppress key is the last one written, so it is stored before the check that refuses it,
  // and nothing after it is.
  EXPECT_EQ(result.keysWritten.back(), "OptionPointNClick/HBTOSuppressAllWarning");

  f.suppressAllWarnings = false;
  f.maxShowQuantity = "-5";
  f.routes[0].second = "XAMEX";
  result = OptionPncPageModel::Apply(f, {}, station);
  ASSERT_TRUE(result.refusal);
  EXPECT_EQ(result.refusal->text, "Please enter a Maxshow Quantity greater than or equal to 0.");
  EXPECT_TRUE(result.refusal->error);
  // The route keys come before the maximum-show check. That is why XAMEX is already stored
  // although this Apply is refused.
  EXPECT_EQ(result.keysWritten.back(), "OptionPointNClick/DefaultPHLXDir");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "DefaultAMEXDir", ""), "XAMEX");
  // The "?" default tells a key stored as empty text from a key that was never written.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "LinkageEntries", "?"), "");

  // The refusal is for negative numbers: empty text and 0 pass, blanks around 300 are trimmed
  // away, and abc is stored as typed.
  const std::pair<const char *, const char *> maxShows[] = {{"", ""}, {"0", "0"}, {" 300 ", "300"}, {"abc", "abc"}};
  for (const auto &[typed, stored] : maxShows) {
    f.maxShowQuantity = typed;
    EXPECT_FALSE(OptionPncPageModel::Apply(f, linkage, station).refusal) << typed;
    EXPECT_EQ(dov::GetIniString("OptionPointNClick", "MaxShowQuantity", "?"), stored) << typed;
  }

  // Drops what the earlier Applies logged, so the sequence compared below belongs to one call.
  station.calls.clear();
  f.embedNewOrder = false;
  f.defaultRange = "All";
  f.initialQuantity = "12.5";
  f.abbreviateSeriesName = true;
  f.highFrequencySweep = false;
  f.tif = "IOC";
  f.cancelMinutes = "";
  std::swap(f.priority[0], f.priority[1]);
  result = OptionPncPageModel::Apply(f, linkage, station);
  ASSERT_FALSE(result.refusal);
  // The windows reload last, after the settings they read again have been written.
  EXPECT_EQ(station.calls, (std::vector<std::string>{"scheme", "series 1", "linkage", "hf-", "reload-"}));
  // Stored as 0 because embedNewOrder is off; the test never touched f.position.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "Position", ""), "0");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "DefaultRange", ""), "-1");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "InitialQuantity", ""), "12.50");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HitBidTakeOfferDest1", ""), "CBOE");
  // The destination keys count from 1, so the entry at index 10 of the priority list lands in
  // Dest11.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HitBidTakeOfferDest11", ""), "MIAMI");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HitBidTakeOfferTifCxlMin", "?"), "");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "LinkageEntries", ""), "AAPL,X|IBM,CI|");
  EXPECT_EQ(result.keysWritten.back(), "OptionPointNClick/HBTOCountWarning");
}

TEST_F(OptionPncPageTest, TheWarningSwitchesAskForInitialsAndKeepEachOtherConsistent) {
  Open();
  EXPECT_EQ(surface->GetCheck(CPageOptionPointNClick::kConfirmHitBid), plat::kBstChecked);
  EXPECT_FALSE(surface->IsEnabled(CPageOptionPointNClick::kSuppressAll));
  // Confirm starts on and keeps the suppress box disabled; turning it off is what makes the box
  // available.
  surface->Click(CPageOptionPointNClick::kConfirmHitBid);
  EXPECT_TRUE(surface->IsEnabled(CPageOptionPointNClick::kSuppressAll));

  // No initials: the box clears again and the stored initials are empty.
  surface->Click(CPageOptionPointNClick::kSuppressAll);
  EXPECT_EQ(station.asked, (std::vector<std::string>{"Hit Bid / Take Offer"}));
  EXPECT_EQ(surface->GetCheck(CPageOptionPointNClick::kSuppressAll), plat::kBstUnchecked);
  // The initials key is written even when the answer is empty, hence "" and not the "?" default.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HBTOSuppressAllWarningID", "?"), "");

  station.initials = "JD";
  surface->Click(CPageOptionPointNClick::kSuppressAll);
  EXPECT_EQ(surface->GetCheck(CPageOptionPointNClick::kSuppressAll), plat::kBstChecked);
  // The lock works both ways: while all warnings are suppressed, Confirm cannot be turned back on.
  EXPECT_FALSE(surface->IsEnabled(CPageOptionPointNClick::kConfirmHitBid));
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HBTOSuppressAllWarningID", ""), "JD");
  surface->Click(CPageOptionPointNClick::kSuppressSpread);
  EXPECT_EQ(station.asked.back(), "Option Spread");
  EXPECT_EQ(dov::GetIniString("SpreadOrder", "SuppressPriceWarningID", ""), "JD");
  // The initials stay written when the page is cancelled.
  surface->Click(plat::kIdCancel);
  // The switch itself waits for Apply, which cancelling skips, so its key was never created.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HBTOSuppressAllWarning", "?"), "?");
  EXPECT_EQ(dov::GetIniString("SpreadOrder", "SuppressPriceWarningID", ""), "JD");
}

TEST_F(OptionPncPageTest, TheWindowKeepsDependentBoxesDestinationsAndPriorityInStep) {
  // Stored before Open() so that the window meets a range missing from its list and a time in
  // force that has a cancel time.
  dov::WriteIniString("OptionPointNClick", "DefaultRange", "7");
  dov::WriteIniString("OptionPointNClick", "HitBidTakeOfferTif", "GFT");
  dov::WriteIniString("OptionPointNClick", "HitBidTakeOfferTifCxlMin", "4");
  Open();
  EXPECT_EQ(surface->GetText(CPageOptionPointNClick::kDefaultRange), "2");
  EXPECT_TRUE(surface->IsVisible(CPageOptionPointNClick::kCancelMinutes));
  EXPECT_EQ(surface->GetText(CPageOptionPointNClick::kCancelMinutes), "4");
  // No seconds were stored, so the box shows 0 beside the stored 4 minutes.
  EXPECT_EQ(surface->GetText(CPageOptionPointNClick::kCancelSeconds), "0");
  // Leaving GFT hides the cancel time and also empties it, so a hidden 4 is not kept.
  surface->Choose(CPageOptionPointNClick::kTif, IndexOf(CPageOptionPointNClick::kTif, "DAY"));
  EXPECT_FALSE(surface->IsVisible(CPageOptionPointNClick::kCancelMinutes));
  EXPECT_EQ(surface->GetText(CPageOptionPointNClick::kCancelMinutes), "");

  // The box starts checked, so this click turns it off, which clears and disables the boxes that
  // depend on it.
  surface->Click(CPageOptionPointNClick::kEmbedNewOrder);
  EXPECT_FALSE(surface->IsEnabled(CPageOptionPointNClick::kPosition));
  EXPECT_EQ(surface->GetCheck(CPageOptionPointNClick::kPosition), plat::kBstUnchecked);
  EXPECT_FALSE(surface->IsEnabled(CPageOptionPointNClick::kConversionSize));
  surface->Click(CPageOptionPointNClick::kConversionPrice);
  EXPECT_TRUE(surface->IsEnabled(CPageOptionPointNClick::kConversionSize));

  // A destination typed in lower case is kept in capitals.
  page->routes().OnCellEditEnd(4, 1, "ise2", false);
  EXPECT_EQ(page->routes().CellText(4, 1), "ISE2");

  surface->ChooseMany(CPageOptionPointNClick::kPriority, {2, 3});
  surface->Click(CPageOptionPointNClick::kUp);
  EXPECT_EQ(ListBoxItems(*surface, CPageOptionPointNClick::kPriority)[1], "AMEX");
  EXPECT_EQ(ListBoxItems(*surface, CPageOptionPointNClick::kPriority)[3], "CBOE");
  surface->Choose(CPageOptionPointNClick::kDefaultRange, IndexOf(CPageOptionPointNClick::kDefaultRange, "All"));
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "DefaultISEDir", ""), "ISE2");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HitBidTakeOfferDest2", ""), "AMEX");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "DefaultRange", ""), "-1");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "HitBidTakeOfferTif", ""), "DAY");
  // Enabling the size box did not check it, so 0 is stored.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "ConversionReverseSize", ""), "0");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "Position", ""), "0");
}

} // namespace
} // namespace qel

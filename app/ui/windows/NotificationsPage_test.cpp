/*
 * Checks the Notifications page at two levels: NotificationsPageModel is called directly with
 * plain field values, and CPageNotifications is driven through a fake surface by clicks, choices
 * and typed text. Both levels meet in the settings, which the tests fill and read with
 * dov::WriteIniString and dov::GetIniString, and in NotificationsFakeStation, which records what
 * it is told. Several tests build on state left by their own earlier steps, such as stored keys,
 * accumulated filter rows or the current selection, so their statements can't be freely reordered.
 * Expected key lists and station calls are compared in sequence, so a change in the write order
 * fails here even when the stored values stay the same.
 */
#include "app/ui/windows/NotificationsPage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using NotificationsPageWindow = CPageNotifications;

// Stands in for the station in both directions: the public fields set what the page reads, and
// calls, switches, creditPercent and played hold what the page sends. All notifications share the
// one calls list, which lets a test check their order across different methods.
class NotificationsFakeStation : public NotificationsPageView {
public:
  bool CustomerBranchSounds() override { return customerBranch; }
  bool StrategyDoneNotice() override { return strategyDone; }
  // Also changes the answer of StrategyDoneNotice, so a page opened later sees what an earlier
  // apply set.
  void SetStrategyDoneNotice(bool on) override {
    strategyDone = on;
    calls.push_back(on ? "stratdone+" : "stratdone-");
  }
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2"}; }
  std::string DefaultCustomer() override { return "ACC2"; }
  // The box's number goes into the log, for example "switch0" for kConfirmOrder. The "switch"
  // prefix is what NotificationsStationCalls filters on, so the two must change together.
  void SetSwitch(NotificationBox box, bool on) override {
    switches[static_cast<size_t>(box)] = on;
    calls.push_back("switch" + std::to_string(static_cast<int>(box)));
  }
  void ReloadSounds() override { calls.push_back("sounds"); }
  void SetCreditWarningPercent(int percent) override {
    creditPercent = percent;
    calls.push_back("credit");
  }
  void RefreshBlotter() override { calls.push_back("blotter"); }
  // Left unset, chosenFile acts as a cancelled file choice; a test sets it before clicking a find
  // button.
  std::optional<std::string> ChooseWaveFile(plat::WindowId) override { return chosenFile; }
  void PlaySound(bool wave, const std::string &sound) override { played.push_back((wave ? "wave:" : "beep:") + sound); }

  bool customerBranch = false;
  bool strategyDone = false;
  std::optional<std::string> chosenFile;
  std::array<bool, kNotificationBoxCount> switches{};
  int creditPercent = 0;
  std::vector<std::string> calls;
  std::vector<std::string> played;
};

// Drops the per-box switch entries and keeps the rest in order, so a test can compare the few
// station-wide calls without listing the boxes.
std::vector<std::string> NotificationsStationCalls(const std::vector<std::string> &calls) {
  std::vector<std::string> kept;
  for (const std::string &call : calls)
    if (call.rfind("switch", 0) != 0)
      kept.push_back(call);
  return kept;
}

// Open is left to the tests because those of the model alone need no window, and because the page
// reads settings and station while opening: whatever it should show must be set up first.
class NotificationsPageTest : public ::testing::Test {
protected:
  NotificationsPageTest() { fakes.services.SetLoop(&loop); }
  // Stores its results in members rather than returning them, since the ASSERT macros need a
  // function returning void. Calling it again points page and surface at the newly opened window.
  void Open() {
    page = MakeSettingsPage<NotificationsPageWindow>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(NotificationsPageWindow::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  std::vector<std::string> Items(int list) const {
    std::vector<std::string> items;
    for (int i = 0; i < surface->GetCount(list); ++i)
      items.push_back(surface->GetItemText(list, i));
    return items;
  }
  std::string Chosen(int list) const {
    const int item = surface->GetCurSel(list);
    return item >= 0 ? surface->GetItemText(list, item) : std::string("<none>");
  }
  // A negative beep leaves the beep list as it is, which gives a row without a sound while nothing
  // is chosen there. The kind goes first because choosing the wave kind empties the beep choice.
  void AddFilter(const std::string &branch, const std::string &account, int kind, int beep) {
    surface->Type(NotificationsPageWindow::kFilterBranch, branch);
    surface->Type(NotificationsPageWindow::kFilterAccount, account);
    surface->Choose(NotificationsPageWindow::kFilterKind, kind);
    if (beep >= 0)
      surface->Choose(NotificationsPageWindow::kFilterBeep, beep);
    surface->Click(NotificationsPageWindow::kFilterAdd);
  }

  // Members are built in this order and destroyed in reverse: loop needs env.clock, prompts needs
  // fakes.prompt, and context refers to fakes.services and station. Moving a user above what it
  // uses would hand it an object not yet built.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  NotificationsFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<NotificationsPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  NotificationsPageWindow *page = nullptr;
};

TEST_F(NotificationsPageTest, LoadsTheDefaultsOfAnEmptySettingsFile) {
  const NotificationsFields fields = NotificationsPageModel::Load(station);
  // Indexed by NotificationBox. The true entries are 0 to 4 (the four confirmations and the report
  // beep), 7 to 9 (the reject, duplicate and busted pop-ups), 14 and 15 (report alert and flash)
  // and 19 (the remembered position).
  const std::array<bool, kNotificationBoxCount> expected = {true, true, true,  true,  true,  false, false,
                                                            true, true, true,  false, false, false, false,
                                                            true, true, false, false, false, true};
  EXPECT_EQ(fields.ticked, expected);
  EXPECT_FALSE(fields.waveKind);
  // The last two entries are the customer-branch sounds; with no key stored they equal the buy and
  // sell defaults.
  EXPECT_EQ(fields.sounds,
            (std::array<std::string, 4>{"SystemDefault", "SystemAsterisk", "SystemDefault", "SystemAsterisk"}));
  EXPECT_EQ(fields.creditPercent, "80");
  EXPECT_TRUE(fields.filters.empty());
}

TEST_F(NotificationsPageTest, LoadReadsStoredValuesAndTheirFallbacks) {
  // One stored key and the check of the fields loaded from it. The check is a function because a
  // single key can affect several fields.
  struct Case {
    const char *section, *key, *value;
    std::function<void(const NotificationsFields &)> check;
  };
  // The buy sound also fills entry 2, the customer-branch buy, which has no key of its own here.
  // Beep names match without regard to case and come back in the list's spelling. A stored percent
  // is matched by how an item begins: "9" gives "90", "1" gives "100", and "60" fits no item, so
  // the choice stays empty.
  const Case cases[] = {
      // The tool-bar confirmation follows the confirm-order key when it has none of its own.
      {"Rir", "ConfirmOrderTransmit", "0",
       [](const NotificationsFields &f) {
         EXPECT_FALSE(f.ticked[0]);
         EXPECT_FALSE(f.ticked[1]);
       }},
      {"Input", "BuySound", "C:\\\\MEDIA\\\\DING.WAV",
       [](const NotificationsFields &f) {
         EXPECT_TRUE(f.waveKind);
         EXPECT_EQ(f.sounds[0], "C:\\\\MEDIA\\\\DING.WAV");
         EXPECT_EQ(f.sounds[2], "C:\\\\MEDIA\\\\DING.WAV");
         EXPECT_EQ(f.sounds[1], "SystemAsterisk");
       }},
      // A lower-case path is no wave file: the beep lists find no item.
      {"Input", "BuySound", "c:\\media\\ding.wav",
       [](const NotificationsFields &f) {
         EXPECT_FALSE(f.waveKind);
         EXPECT_EQ(f.sounds[0], "");
         EXPECT_EQ(f.sounds[2], "");
       }},
      {"Input", "SellSound", "systemhand", [](const NotificationsFields &f) { EXPECT_EQ(f.sounds[1], "SystemHand"); }},
      {"Input", "CreditLimitPercent", "9", [](const NotificationsFields &f) { EXPECT_EQ(f.creditPercent, "90"); }},
      {"Input", "CreditLimitPercent", "1", [](const NotificationsFields &f) { EXPECT_EQ(f.creditPercent, "100"); }},
      {"Input", "CreditLimitPercent", "60", [](const NotificationsFields &f) { EXPECT_EQ(f.creditPercent, ""); }},
  };
  for (const Case &c : cases) {
    // Starts the case from an absent file. Without this, a key of an earlier case would remain,
    // and the SellSound case would still load the wave BuySound stored before it.
    std::remove(dov::GetIniPath().c_str());
    dov::WriteIniString(c.section, c.key, c.value);
    // Names the stored key in a failure message, since the failing line inside a check does not
    // tell which value was loaded.
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    c.check(NotificationsPageModel::Load(station));
  }
}

TEST_F(NotificationsPageTest, StoredFiltersWithoutFourPiecesAreSkippedAndAnEmptyKeyEndsTheList) {
  // The space after B1 is trimmed, and the empty second piece still counts as a piece: the entry
  // has four and its account reads as "(All)".
  dov::WriteIniString("MasterSounds", "Filter1", "B1 ||Beep|SystemHand");
  dov::WriteIniString("MasterSounds", "Filter2", "B2|A|Beep");
  dov::WriteIniString("MasterSounds", "Filter3", "B3|A|Beep|SystemHand|X");
  dov::WriteIniString("MasterSounds", "Filter4", "|ACC|Wave File|C:\\\\A.WAV");
  // Filter5 is deliberately not stored. Reading ends there, so this well-formed entry must not
  // appear in the result.
  dov::WriteIniString("MasterSounds", "Filter6", "B6|A|Beep|SystemHand");
  EXPECT_EQ(NotificationsPageModel::ReadFilters(),
            (std::vector<NotificationSoundFilter>{{"B1", "(All)", "Beep", "SystemHand"},
                                                  {"(All)", "ACC", "Wave File", "C:\\\\A.WAV"}}));
}

TEST_F(NotificationsPageTest, ApplyWritesInOrderAndARefusedSoundKeepsTheConfirmations) {
  NotificationsFields fields = NotificationsPageModel::Load(station);
  fields.ticked[static_cast<size_t>(NotificationBox::kConfirmOrder)] = false;
  // Entry 1 is the sell sound. Buy still has one, which shows that a single missing side is enough
  // for a refusal.
  fields.sounds[1] = "";
  NotificationsPageModel::ApplyResult refused = NotificationsPageModel::Apply(fields, station);
  EXPECT_EQ(refused.refusal, "Please select a Beep Type for both Buys & Sells.");
  EXPECT_EQ(refused.keysWritten,
            (std::vector<std::string>{"Rir/ConfirmOrderTransmit", "Rir/ConfirmOrderChangeTB",
                                      "Rir/ConfirmSweepAndCrossOrder", "Input/ConfirmCancel", "Input/BeepOnReport",
                                      "Input/BeepOnMasterAck", "MasterOrder/BeepOnCancelOrChange"}));
  EXPECT_EQ(dov::GetIniString("Rir", "ConfirmOrderTransmit", ""), "0");
  // The refused apply had already passed on the switches of the boxes it wrote, so the raw list is
  // not empty; what must be absent are the later calls, such as the sound reload.
  EXPECT_TRUE(NotificationsStationCalls(station.calls).empty());
  // The sell sound is still empty, so the same gap is refused again, now with the text for the
  // wave kind.
  fields.waveKind = true;
  EXPECT_EQ(NotificationsPageModel::Apply(fields, station).refusal, "Please select a Wave File for both Buys & Sells.");

  // Removes the switch entries of the two refused applies, which would otherwise spoil the exact
  // call count further down.
  station.calls.clear();
  fields = NotificationsPageModel::Load(station);
  // Entry 2 is the customer-branch buy sound. Unlike buy and sell it may be empty, and it is then
  // stored as an empty value.
  fields.sounds[2] = "";
  fields.strategyDone = true;
  fields.creditPercent = "70";
  fields.filters = {{"(All)", "(All)", "Beep", "SystemAsterisk"}, {"B1", "ACC", "Wave File", "C:\\\\A.WAV"}};
  // A leftover from a longer list. Apply writes the two rows and then an empty Filter3; it does
  // not touch Filter4, but reading stops at the empty key, so the OLD entry does not come back.
  dov::WriteIniString("MasterSounds", "Filter4", "OLD|A|Beep|SystemHand");
  const NotificationsPageModel::ApplyResult applied = NotificationsPageModel::Apply(fields, station);
  EXPECT_FALSE(applied.refusal);
  // Skips the seven confirmation and beep keys already checked in the refused case. The strategy
  // choice is missing from the list because it has no key and goes to the station alone.
  const std::vector<std::string> tail(applied.keysWritten.begin() + 7, applied.keysWritten.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Input/BuySound",          "Input/SellSound",
                                            "Input/BuyForeignSound",   "Input/SellForeignSound",
                                            "MasterSounds/Filter1",    "MasterSounds/Filter2",
                                            "MasterSounds/Filter3",    "Input/ShowRejPopUp",
                                            "Input/ShowDupPopUp",      "Input/ShowBustedPopUp",
                                            "Rir/PopUpOrdersAway",     "Rir/ShowMasterOrderPopup",
                                            "Input/ShowExecutedPopup", "Input/ShowMasterExecutedPopup",
                                            "Input/ShowReportAlert",   "Input/ReportFlash",
                                            "Rir/ShareEnvironment",    "Input/AutoMoveToDone",
                                            "Input/AutoMoveToCancel",  "Input/RememberConfirmOrderPos",
                                            "Input/CreditLimitPercent"}));
  EXPECT_EQ(NotificationsStationCalls(station.calls),
            (std::vector<std::string>{"sounds", "stratdone+", "credit", "blotter"}));
  // Every box with a switch was told; the remembered position has none.
  EXPECT_EQ(station.calls.size(), 4u + kNotificationBoxCount - 1);
  // The default "x" tells a key stored as empty from one that does not exist, which would return
  // the default.
  EXPECT_EQ(dov::GetIniString("Input", "BuyForeignSound", "x"), "");
  // "(All)" is display text: it is stored as an empty piece and turned back into "(All)" on
  // reading, which is why the round trip below compares equal.
  EXPECT_EQ(dov::GetIniString("MasterSounds", "Filter1", ""), "||Beep|SystemAsterisk");
  EXPECT_EQ(dov::GetIniString("MasterSounds", "Filter2", ""), "B1|ACC|Wave File|C:\\\\A.WAV");
  EXPECT_EQ(dov::GetIniString("MasterSounds", "Filter3", "x"), "");
  EXPECT_EQ(NotificationsPageModel::ReadFilters(), fields.filters);
  // The file keeps the chosen text; the check uses 80.
  EXPECT_EQ(dov::GetIniString("Input", "CreditLimitPercent", ""), "70");
  EXPECT_EQ(station.creditPercent, 80);
}

TEST(NotificationsPageRules, FilterEntriesWaveTextsAndCreditPercents) {
  // The input of one AddFilter call, the expected refusal (none when the row is accepted) and
  // whether the call must report that branch and account were both empty.
  struct FilterCase {
    std::string branch, account, kind, sound;
    std::optional<std::string> refusal;
    bool tickAll;
  };
  // The cases share one growing list, so their order matters. The fourth adds the all-branches row
  // that the fifth then repeats, and the sixth repeats the first. A repeated all-branches row does
  // not set tickAll, while one refused for its missing sound does. Limits are tried from both
  // sides for the account: 21 characters are refused and 20 accepted. A "|" inside a sound is
  // refused because it separates the pieces of a stored entry.
  const FilterCase filters[] = {
      {"B1", "ACC", "Beep", "SystemHand", std::nullopt, false},
      {" B2 ", "", "Beep", "SystemHand", std::nullopt, false},
      {"", "", "Beep", "", "No sound selected", true},
      {"", "", "Beep", "SystemHand", std::nullopt, true},
      {"", "", "Beep", "SystemHand", "The setting with same Branch and Account exists already", false},
      {"B1", "ACC", "Beep", "SystemHand", "The setting with same Branch and Account exists already", false},
      {"ABCDE", "", "Beep", "SystemHand", "Maximum Branch length exceeded.", false},
      {"A-1", "", "Beep", "SystemHand", "Invalid Branch is entered.  Branch may only contain letters and numbers.",
       false},
      {"", std::string(21, 'A'), "Beep", "SystemHand", "Maximum Customer length exceeded.", false},
      {"", "AC.1", "Beep", "SystemHand",
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.", false},
      {"", "AC_1-2", "Wave File", "C:\\\\X|Y.WAV", "A sound may not hold ',' or '|'.", false},
      {"", std::string(20, 'A'), "Wave File", "C:\\\\A.WAV", std::nullopt, false},
  };
  std::vector<NotificationSoundFilter> rows = {{"B0", "ACC", "Beep", "SystemAsterisk"}};
  for (const FilterCase &c : filters) {
    bool tickAll = false;
    const size_t before = rows.size();
    EXPECT_EQ(NotificationsPageModel::AddFilter(rows, c.branch, c.account, c.kind, c.sound, tickAll), c.refusal)
        << c.branch << "/" << c.account;
    EXPECT_EQ(tickAll, c.tickAll) << c.branch << "/" << c.account;
    // A refusal must leave the list as it was; an accepted entry adds exactly one row.
    EXPECT_EQ(rows.size(), before + (c.refusal ? 0 : 1)) << c.branch << "/" << c.account;
  }
  // Index 2 is the second case, since B0 was there from the start and the first case became index
  // 1. Its branch " B2 " was trimmed before being kept.
  EXPECT_EQ(rows[2], (NotificationSoundFilter{"B2", "(All)", "Beep", "SystemHand"}));

  // In these literals a backslash is itself written twice, so the result really holds two per
  // separator. Forward slashes are not doubled, and ".WAV" counts only at the end of the file
  // name, not in a folder such as WAV.DIR.
  EXPECT_EQ(NotificationsPageModel::WaveText("C:\\Media\\Ding.wav"), "C:\\\\MEDIA\\\\DING.WAV");
  EXPECT_EQ(NotificationsPageModel::WaveText("/usr/share/sounds/bell.wav"), "/USR/SHARE/SOUNDS/BELL.WAV");
  EXPECT_EQ(NotificationsPageModel::WaveText("C:\\WAV.DIR\\readme.txt"), std::nullopt);
  EXPECT_EQ(NotificationsPageModel::PlayablePath("C:\\\\MEDIA\\\\DING.WAV"), "C:\\MEDIA\\DING.WAV");
  EXPECT_EQ(NotificationsPageModel::PlayablePath("DING.WAV"), "DING.WAV");

  // Values from 80 to 100 pass through, and anything outside, including empty text, becomes 80.
  // Digits are read up to the first other character, so "95%" gives 95.
  const std::pair<const char *, int> percents[] = {{"70", 80},   {"75", 80},  {"80", 80}, {"85", 85},
                                                   {"100", 100}, {"101", 80}, {"", 80},   {"95%", 95}};
  for (const auto &[text, percent] : percents)
    EXPECT_EQ(NotificationsPageModel::CreditPercent(text), percent) << text;
}

TEST_F(NotificationsPageTest, TheSelectorShowsTheSoundOfTheChosenSideAndKind) {
  Open();
  EXPECT_EQ(surface->GetTitle(), "Notifications");
  EXPECT_EQ(Items(NotificationsPageWindow::kSide), (std::vector<std::string>{"Buy", "Sell"}));
  EXPECT_EQ(Chosen(NotificationsPageWindow::kBuyBeep), "SystemDefault");
  // The account field starts with the station's DefaultCustomer, not with the first of its
  // choices.
  EXPECT_EQ(Chosen(NotificationsPageWindow::kFilterAccount), "ACC2");
  // Filling the controls while opening must not count as a change by the user.
  EXPECT_FALSE(page->IsModified());
  // The beep box state, the items to choose in the side and kind lists, and the id of the sound
  // control that should then be visible. The 0 in the last case matches no control, so with the
  // box off all eight must be hidden.
  struct Case {
    bool beep;
    int side, kind;
    int shown;
  };
  const Case cases[] = {
      {true, 0, 0, NotificationsPageWindow::kBuyBeep},
      {true, 1, 0, NotificationsPageWindow::kSellBeep},
      {true, 1, 1, NotificationsPageWindow::kSellWave},
      {true, 0, 1, NotificationsPageWindow::kBuyWave},
      {false, 0, 1, 0},
  };
  for (const Case &c : cases) {
    // A click toggles the box, so it is sent only when the present state differs from the wanted
    // one.
    if ((surface->GetCheck(NotificationsPageWindow::kBeep) == plat::kBstChecked) != c.beep)
      surface->Click(NotificationsPageWindow::kBeep);
    surface->Choose(NotificationsPageWindow::kSide, c.side);
    surface->Choose(NotificationsPageWindow::kKind, c.kind);
    for (int id : {NotificationsPageWindow::kSide, NotificationsPageWindow::kKind, NotificationsPageWindow::kPlay})
      EXPECT_EQ(surface->IsVisible(id), c.beep) << c.side << c.kind;
    EXPECT_EQ(surface->IsVisible(NotificationsPageWindow::kFind), c.beep && c.kind == 1);
    // Goes through all four beep lists and all four wave edits, so a control left visible from the
    // previous case is caught as well as a missing one.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(surface->IsVisible(NotificationsPageWindow::kBeepIds[static_cast<size_t>(i)]),
                NotificationsPageWindow::kBeepIds[static_cast<size_t>(i)] == c.shown);
      EXPECT_EQ(surface->IsVisible(NotificationsPageWindow::kWaveIds[static_cast<size_t>(i)]),
                NotificationsPageWindow::kWaveIds[static_cast<size_t>(i)] == c.shown);
    }
  }
  EXPECT_TRUE(page->IsModified());
}

TEST_F(NotificationsPageTest, CustomerBranchSidesFindPlayAndTheWaveKindApply) {
  station.customerBranch = true;
  Open();
  // The list order differs from NotificationSide: item 1 is the customer-branch buy, whose value
  // is 2. An item index therefore can't be used directly as a side, and the list grows from two to
  // four items with customerBranch.
  EXPECT_EQ(Items(NotificationsPageWindow::kSide),
            (std::vector<std::string>{"Buy", "Buy-Customer Branch", "Sell", "Sell-Customer Branch"}));
  surface->Choose(NotificationsPageWindow::kKind, 1);
  surface->Choose(NotificationsPageWindow::kSide, 1);
  // The chosen file is no ".WAV", so the find button ends in a prompt.
  station.chosenFile = "C:\\Media\\notes.txt";
  surface->Click(NotificationsPageWindow::kFind);
  EXPECT_EQ(fakes.prompt.last().text, "Please select a Wave File.");
  station.chosenFile = "C:\\Media\\Ding.wav";
  surface->Click(NotificationsPageWindow::kFind);
  EXPECT_EQ(surface->GetText(NotificationsPageWindow::kBuyCustomerWave), "C:\\\\MEDIA\\\\DING.WAV");
  surface->Click(NotificationsPageWindow::kPlay);
  EXPECT_EQ(station.played, (std::vector<std::string>{"wave:C:\\MEDIA\\DING.WAV"}));

  // Buys and sells need a file of the wave kind; the customer-branch ones may stay empty.
  EXPECT_FALSE(page->Apply());
  EXPECT_EQ(fakes.prompt.last().text, "Please select a Wave File for both Buys & Sells.");
  surface->Type(NotificationsPageWindow::kBuyWave, "C:\\\\B.WAV");
  surface->Type(NotificationsPageWindow::kSellWave, "C:\\\\S.WAV");
  EXPECT_TRUE(page->Apply());
  EXPECT_EQ(dov::GetIniString("Input", "BuySound", ""), "C:\\\\B.WAV");
  EXPECT_EQ(dov::GetIniString("Input", "BuyForeignSound", ""), "C:\\\\MEDIA\\\\DING.WAV");
  // The customer-branch sell edit was never filled; the default "x" shows that its key was written
  // as empty.
  EXPECT_EQ(dov::GetIniString("Input", "SellForeignSound", "x"), "");
  EXPECT_TRUE(NotificationsPageModel::Load(station).waveKind);
}

TEST_F(NotificationsPageTest, TheFilterListAddsMovesDeletesAndFollowsTheAllBranchesBox) {
  Open();
  // The branch and account are empty and no beep is chosen, the combination AddFilter of the model
  // refuses while still setting tickAll.
  AddFilter("", "", 0, -1);
  // The all-branches box is ticked although the row is refused for its sound.
  EXPECT_EQ(fakes.prompt.last().text, "No sound selected");
  EXPECT_EQ(surface->GetCheck(NotificationsPageWindow::kBeepOnMasterAck), plat::kBstChecked);
  EXPECT_TRUE(page->FilterRows().empty());

  AddFilter("B1", "ACC1", 0, 3);
  AddFilter("B2", "", 0, 0);
  // Trace of the four clicks: the list holds B1 and B2, so off leaves two rows, on makes three,
  // off goes back to two and on makes three again. The all-branches row thus ends at index 2, with
  // "SystemAsterisk" as its sound.
  surface->Click(NotificationsPageWindow::kBeepOnMasterAck); // off: no all-branches row to remove
  surface->Click(NotificationsPageWindow::kBeepOnMasterAck); // on: one row added
  surface->Click(NotificationsPageWindow::kBeepOnMasterAck); // off
  surface->Click(NotificationsPageWindow::kBeepOnMasterAck); // on
  ASSERT_EQ(page->FilterRows().size(), 3u);
  EXPECT_EQ(page->FilterRows()[2], (NotificationSoundFilter{"(All)", "(All)", "Beep", "SystemAsterisk"}));

  // Selects the all-branches row by a left press. The call goes through filters() because the page
  // inherits ListSource privately.
  page->filters().OnRowPress(2, true, 0);
  // The selection moves along with the row, from 2 to 1 to 0, so repeated clicks carry the same
  // row upward and the last click changes nothing.
  surface->Click(NotificationsPageWindow::kFilterUp);
  surface->Click(NotificationsPageWindow::kFilterUp);
  surface->Click(NotificationsPageWindow::kFilterUp); // already first
  EXPECT_EQ(page->FilterRows()[0].branch, "(All)");
  EXPECT_EQ(page->FilterRows()[1], (NotificationSoundFilter{"B1", "ACC1", "Beep", "SystemHand"}));
  // The moved row is still selected, so this deletes the all-branches row and leaves B1 and B2.
  // Box and row are kept in step both ways: removing the row also clears the box.
  surface->Click(NotificationsPageWindow::kFilterDelete);
  EXPECT_EQ(surface->GetCheck(NotificationsPageWindow::kBeepOnMasterAck), plat::kBstUnchecked);

  // A wave row: the kind shows the edit and empties the beep choice.
  surface->Choose(NotificationsPageWindow::kFilterKind, 1);
  EXPECT_TRUE(surface->IsVisible(NotificationsPageWindow::kFilterWave));
  EXPECT_FALSE(surface->IsVisible(NotificationsPageWindow::kFilterBeep));
  station.chosenFile = "C:\\x\\Bell.WAV";
  surface->Click(NotificationsPageWindow::kFilterFind);
  surface->Type(NotificationsPageWindow::kFilterBranch, "B3");
  surface->Click(NotificationsPageWindow::kFilterAdd);
  ASSERT_EQ(page->FilterRows().size(), 3u);
  EXPECT_EQ(page->FilterRows()[2], (NotificationSoundFilter{"B3", "(All)", "Wave File", "C:\\\\X\\\\BELL.WAV"}));
  // Adding the row left the wave edit filled, so its file can still be played. The station
  // receives the path with single backslashes, although the edit and the row hold them doubled.
  surface->Click(NotificationsPageWindow::kFilterPlay);
  EXPECT_EQ(station.played.back(), "wave:C:\\X\\BELL.WAV");

  ASSERT_TRUE(page->Apply());
  EXPECT_EQ(NotificationsPageModel::ReadFilters(), page->FilterRows());
  // The box was cleared by deleting the row, not by a click, and apply stores that state.
  EXPECT_EQ(dov::GetIniString("Input", "BeepOnMasterAck", ""), "0");
}

TEST_F(NotificationsPageTest, ReopeningShowsWhatApplyStoredAndTheStrategyChoiceReachesTheStation) {
  dov::WriteIniString("MasterSounds", "Filter1", "B2|A|Beep");
  Open();
  EXPECT_TRUE(page->FilterRows().empty());
  // A click inverts the loaded value: executed, strategy and move-to-done go from off to on, and
  // reject goes from on to off. Testing both directions shows that apply stores the box rather
  // than a fixed value.
  for (int box : {NotificationsPageWindow::kShowExecuted, NotificationsPageWindow::kShowReject,
                  NotificationsPageWindow::kShowStrategyDone, NotificationsPageWindow::kAutoMoveToDone})
    surface->Click(box);
  // Item 5 is "95", counted from 0. It lies within 80 to 100, so the station gets the same number
  // that is stored.
  surface->Choose(NotificationsPageWindow::kCreditPercent, 5);
  // OK applies the page and then closes it. The checks that follow use surface and station, and
  // page is not used again.
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  EXPECT_TRUE(station.strategyDone);
  EXPECT_TRUE(station.switches[static_cast<size_t>(NotificationBox::kShowExecutedPopup)]);
  EXPECT_FALSE(station.switches[static_cast<size_t>(NotificationBox::kShowRejPopUp)]);
  EXPECT_EQ(station.creditPercent, 95);
  // The stored three-piece filter is no longer written.
  EXPECT_EQ(dov::GetIniString("MasterSounds", "Filter1", "x"), "");

  Open();
  EXPECT_EQ(surface->GetCheck(NotificationsPageWindow::kShowExecuted), plat::kBstChecked);
  EXPECT_EQ(surface->GetCheck(NotificationsPageWindow::kShowReject), plat::kBstUnchecked);
  EXPECT_EQ(surface->GetCheck(NotificationsPageWindow::kAutoMoveToDone), plat::kBstChecked);
  // This tick comes back from the station's own state, which the first apply changed, while the
  // boxes above are read from their stored keys.
  EXPECT_EQ(surface->GetCheck(NotificationsPageWindow::kShowStrategyDone), plat::kBstChecked);
  EXPECT_EQ(Chosen(NotificationsPageWindow::kCreditPercent), "95");
  // The context offers a NotificationsPageView, which opening needs; without one the function
  // returns false.
  EXPECT_TRUE(OpenNotificationsPage(context));
}

} // namespace
} // namespace qel

/*
 * Runs the new-user settings dialog against fake window services and checks what it shows, what it
 * refuses and what it writes to the settings. A dialog test queues a script, DoModal plays it on a
 * fake surface, and the checks after it read the settings entries and the flags handed to the
 * recording sink. The fixture supplies the host lists that fill the router list and decide the
 * site label. The last two tests do without the fixture: one calls the static site lookup
 * directly, the other drives the upgrade notice.
 */
#include "app/foundation/windows/NewUserSettings.h"

#include <gtest/gtest.h>

#include <map>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using S = CNewUserSettings;

class RecordingFlags : public QuoteDisplayFlagsSink {
public:
  // A repeated key overwrites its entry in flags but adds another to order, so the length of order
  // counts calls and not distinct flags.
  void SetShowFlag(const std::string &section, const std::string &key, bool on) override {
    flags[section + "/" + key] = on;
    order.push_back(key);
  }
  std::map<std::string, bool> flags;
  std::vector<std::string> order;
};

class NewUserSettingsTest : public ::testing::Test {
protected:
  // This body runs after the members, dialog included, have been constructed, so the host lists
  // reach the dialog only because it reads them when it runs.
  NewUserSettingsTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Deployment", "RouterHosts", "NYRTR1|NYRTR2|CHIRTR1");
    // Labels are matched as substrings: NYRTR1 and NYRTR2 both contain NYRTR and so count as New
    // York.
    dov::WriteIniString("Deployment", "NewYorkHosts", "NYRTR|127.0.0.1");
    dov::WriteIniString("Deployment", "ChicagoHosts", "CHIRTR");
  }
  // Runs the dialog with the script; returns its result.
  int Run(plat::ScriptedDialogRunner::Script script) {
    // The script has to be queued first, because DoModal plays it and returns only when the dialog
    // is over.
    fakes.dialogs.QueueScript(std::move(script));
    return dialog.DoModal();
  }

  // Members are built in this order and destroyed in reverse: loop takes its clock from env, and
  // dialog holds on to fakes.services and flags, so dialog must stay last.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  RecordingFlags flags;
  CNewUserSettings dialog{fakes.services, &flags};
};

// One run goes through two refusals and then a save. A refused OK leaves the dialog open with the
// focus on the field at fault, so the script can carry on from there.
TEST_F(NewUserSettingsTest, FirstRunOpensEmptyAndRefusesUntilBranchAndPrimary) {
  EXPECT_EQ(Run([&](plat::FakeSurface &s, plat::CDialogModel &) {
              EXPECT_EQ(s.GetCount(S::kPrimary), 3);
              EXPECT_EQ(s.GetText(S::kPrimary), "");
              EXPECT_EQ(s.GetText(S::kPrimarySite), "");
              EXPECT_EQ(s.GetCheck(S::kLevel1Us), plat::kBstUnchecked);
              EXPECT_TRUE(s.top_most());
              s.Click(plat::kIdOk);
              EXPECT_EQ(fakes.prompt.last().text, "You must specify a branch.");
              EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
              EXPECT_EQ(s.GetFocus(), S::kBranch);
              s.Type(S::kBranch, " ny1 ");
              s.Click(plat::kIdOk);
              EXPECT_EQ(fakes.prompt.last().text, "You must specify a primary router machine.");
              EXPECT_EQ(s.GetFocus(), S::kPrimary);
              // The refused OK has already trimmed the typed branch and put it in upper case in
              // the field itself: " ny1 " became "NY1".
              EXPECT_EQ(s.GetText(S::kBranch), "NY1");
              s.Choose(S::kPrimary, 0);
              EXPECT_EQ(s.GetText(S::kPrimarySite), "New York");
              s.Click(plat::kIdOk);
            }),
            plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("Rir", "Branch", ""), "NY1");
  // With no queue or quote machine stored beforehand, the queue takes the branch and the quote
  // machine takes the primary router.
  EXPECT_EQ(dov::GetIniString("Rir", "QueToView", ""), "NY1");
  EXPECT_EQ(dov::GetIniString("Router", "RTR_MACHINE", ""), "NYRTR1");
  EXPECT_EQ(dov::GetIniString("Router", "QUOTE_MACHINE", ""), "NYRTR1");
  // The fallback "x" tells the two cases apart: an empty answer means the entry was written empty,
  // while a missing entry would give "x".
  EXPECT_EQ(dov::GetIniString("Router", "BACKUP_RTR_MACHINE", "x"), "");
  // Has to be an ASSERT, since front() and back() below are undefined on an empty vector.
  ASSERT_EQ(flags.order.size(), 14u);
  EXPECT_EQ(flags.order.front(), "ShowQuotes");
  EXPECT_EQ(flags.order.back(), "ShowNasdaqIndexQuotes");
  EXPECT_FALSE(flags.flags["PointNClick/TorontoBook"]);
}

TEST_F(NewUserSettingsTest, ValidationTexts) {
  struct Case {
    std::string branch, primary, backup, message;
  };
  // Each row breaks one rule. Four-character AB-1 fails on its hyphen, five-character ABCDE on its
  // length, and " P " equals the backup "P" only once its blanks are trimmed.
  const Case cases[] = {
      {"ABCDE", "P", "", "Maximum Branch length exceeded."},
      {"AB-1", "P", "", "Invalid Branch is entered.  Branch may only contain letters and numbers."},
      {"AB", " P ", "P", "Backup Router Machine must be different than the Primary Router Machine."},
  };
  for (const Case &c : cases) {
    // Without this, last() could return the message of the previous row when the present one
    // prompts for nothing.
    fakes.prompt.Clear();
    Run([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Type(S::kBranch, c.branch);
      s.Type(S::kPrimary, c.primary);
      s.Type(S::kBackup, c.backup);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(fakes.prompt.last().text, c.message) << c.branch;
  }
  // The last row's message is a plain OK box, unlike the missing-field messages, which add the
  // error icon and system-modal style.
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk);
  // Three refused runs have stored no branch, so the fallback comes back.
  EXPECT_EQ(dov::GetIniString("Rir", "Branch", "none"), "none");
}

// The counterpart of the first run: a queue and quote machine already stored survive a save that
// changes the branch and the primary router.
TEST_F(NewUserSettingsTest, StoredMachinesAndQueueAreKept) {
  dov::WriteIniString("Router", "RTR_MACHINE", "CHIRTR1");
  dov::WriteIniString("Router", "QUOTE_MACHINE", "QHOST");
  dov::WriteIniString("Rir", "QueToView", "ALL");
  Run([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(S::kPrimarySite), "Chicago");
    s.Type(S::kBranch, "B1");
    s.Type(S::kPrimary, "nyrtr9");             // upper case as typed
    EXPECT_EQ(s.GetText(S::kPrimarySite), ""); // typed text selects no list entry
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dov::GetIniString("Router", "RTR_MACHINE", ""), "NYRTR9");
  EXPECT_EQ(dov::GetIniString("Router", "QUOTE_MACHINE", ""), "QHOST");
  EXPECT_EQ(dov::GetIniString("Rir", "QueToView", ""), "ALL");
}

// Two prompts are expected in all, one declined and one accepted. After the acceptance, the FX and
// level two clicks must leave the count at 2.
TEST_F(NewUserSettingsTest, AgreementIsAskedOnceAndDeclineClearsTheBox) {
  Run([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // Answers are queued ahead of the click because the prompt is answered while the click is
    // being handled.
    fakes.prompt.QueueAnswer(plat::kIdCancel);
    s.Click(S::kLevel1Us);
    EXPECT_EQ(s.GetCheck(S::kLevel1Us), plat::kBstUnchecked);
    EXPECT_EQ(fakes.prompt.shown().size(), 1u);
    fakes.prompt.QueueAnswer(plat::kIdOk);
    s.Click(S::kOptionQuotes);
    EXPECT_EQ(s.GetCheck(S::kOptionQuotes), plat::kBstChecked);
    s.Click(S::kFxQuotes);
    s.Click(S::kLevel2);
    EXPECT_EQ(fakes.prompt.shown().size(), 2u);
  });
}

TEST_F(NewUserSettingsTest, BooksNeedTheirLevelOneQuotes) {
  Run([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // Queued answers are used in order, so the agreement's must come before that of the level one
    // question.
    fakes.prompt.QueueAnswer(plat::kIdOk);  // the agreement
    fakes.prompt.QueueAnswer(plat::kIdYes); // enable OTC level 1
    s.Click(S::kOtcBook);
    EXPECT_EQ(fakes.prompt.last().text,
              "OTC Markets Book requires OTC Markets Level 1 quotes.\nDo you wish to enable it?");
    EXPECT_EQ(s.GetCheck(S::kOtcBook), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(S::kLevel1Otc), plat::kBstChecked);
    s.Click(S::kLevel1Otc); // clearing level 1 clears the book
    EXPECT_EQ(s.GetCheck(S::kOtcBook), plat::kBstUnchecked);
    // Only the level one question is expected here, the agreement having been accepted above.
    // Answering No must leave both the book and its level one box clear.
    fakes.prompt.QueueAnswer(plat::kIdNo);
    s.Click(S::kTorontoBook);
    EXPECT_EQ(s.GetCheck(S::kTorontoBook), plat::kBstUnchecked);
    EXPECT_EQ(s.GetCheck(S::kLevel1Canada), plat::kBstUnchecked);
  });
}

// The first run shows a stored 1 as unchecked because level two is off. It ends without an OK, so
// the stored values are still there for the second run, which finds level two on.
TEST_F(NewUserSettingsTest, BooksLoadOnlyWithLevelTwo) {
  dov::WriteIniInt("PointNClick", "TorontoBook", 1);
  dov::WriteIniInt("PointNClick", "ArcaBook", 1);
  Run([&](plat::FakeSurface &s, plat::CDialogModel &) { EXPECT_EQ(s.GetCheck(S::kTorontoBook), plat::kBstUnchecked); });
  dov::WriteIniInt("Rir", "ShowPointNClick", 1);
  Run([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCheck(S::kTorontoBook), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(S::kArcaBook), plat::kBstChecked);
    EXPECT_TRUE(s.IsEnabled(S::kArcaBook));
    EXPECT_FALSE(s.IsVisible(S::kArcaBook)); // enabling shows nothing hidden
  });
}

// The label may stand anywhere in the name: CHIRTR is found inside XCHIRTR2 but not in its
// lower-case form.
TEST(RouterSiteName, LabelsAreCaseSensitiveSubstrings) {
  testkit::StationEnv env;
  dov::WriteIniString("Deployment", "ChicagoHosts", "CHIRTR");
  EXPECT_EQ(CNewUserSettings::GetRouterSiteName("XCHIRTR2"), "Chicago");
  EXPECT_EQ(CNewUserSettings::GetRouterSiteName("xchirtr2"), "");
  // This test writes no NewYorkHosts entry, yet the loopback address still gives New York.
  EXPECT_EQ(CNewUserSettings::GetRouterSiteName("127.0.0.1"), "New York");
  EXPECT_EQ(CNewUserSettings::GetRouterSiteName(""), "");
}

TEST(QelUpgradeRequired, ShowsTheVersionAndOnlyTheButtonCloses) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  dov::WriteIniString("Deployment", "UpgradeAddress", "https://example.invalid/qel");
  CQelUpgradeRequired box(fakes.services, "10.7.3.0");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &d) {
    EXPECT_EQ(s.GetText(CQelUpgradeRequired::kVersion), "10.7.3.0");
    // Both keys are reported as handled but must not end the dialog, which is why Ended() is
    // checked before the OK click.
    EXPECT_TRUE(s.PressKey(plat::kVkEscape));
    EXPECT_TRUE(s.PressKey(plat::kVkReturn));
    EXPECT_FALSE(d.Ended());
    s.Click(CQelUpgradeRequired::kLink);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(box.DoModal(), plat::kIdOk);
  // Exactly one address was opened, by the link; the OK click opened nothing.
  EXPECT_EQ(fakes.shell.opened, std::vector<std::string>{"https://example.invalid/qel"});
}

} // namespace
} // namespace qel

/*
 * Drives the logon dialog through scripted fake window services and checks what it shows, what it
 * refuses and what it leaves in the settings. The fixture builds one dialog with fakes for the
 * document and the settings sheet; a test queues a script that acts on the dialog's surface, and
 * DoModal then runs it. The ini settings are shared state: tests write them before a dialog opens
 * and read them back after it closes.
 */
#include "app/ui/windows/QELLogon.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using L = CQELLogon;

class FakeLogonHost : public LogonHost {
public:
  bool IsOptionsOnly() const override { return options_only; }
  bool PointNClickEnabled() const override { return point_n_click; }
  bool OptionQuotesEnabled() const override { return option_quotes; }
  bool options_only = false;
  bool point_n_click = true;
  bool option_quotes = false;
};

// Records each call and writes branch_written before it returns, so the branch changes under the
// open logon; when the text is empty the setting is left alone.
class FakeSheets : public SettingsSheetRunner {
public:
  int RunSettingsSheet(const std::string &title, const std::vector<std::string> &pages, plat::WindowId) override {
    titles.push_back(title);
    last_pages = pages;
    if (!branch_written.empty())
      dov::WriteIniString("Rir", "Branch", branch_written);
    return answer;
  }
  int answer = plat::kIdOk;
  std::string branch_written;
  std::vector<std::string> titles;
  std::vector<std::string> last_pages;
};

// Members are built in the order declared and the dialog keeps pointers to host and sheets, so
// logon stays after them.
class LogonTest : public ::testing::Test {
protected:
  LogonTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Rir", "Branch", "NYC");
  }
  // One logon attempt: the user types trader and password, ticks or clears
  // "Remember me" as asked and presses OK; returns the last box's text.
  std::string Attempt(const std::string &trader, const std::string &password, bool remember = true) {
    // A box from an earlier attempt would otherwise be returned as this one's text.
    fakes.prompt.Clear();
    // Queued before DoModal, which runs it; the captures by reference hold because the script runs
    // inside this call.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Type(L::kTrader, trader);
      s.Type(L::kPassword, password);
      if ((s.GetCheck(L::kRememberMe) == plat::kBstChecked) != remember)
        s.Click(L::kRememberMe);
      s.Click(plat::kIdOk);
    });
    result = logon.DoModal();
    return fakes.prompt.shown().empty() ? "" : fakes.prompt.last().text;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeLogonHost host;
  FakeSheets sheets;
  CQELLogon logon{fakes.services, &host, &sheets};
  int result = 0;
};

// " ab.cd " is trimmed, cut to what follows the dot and put in upper case, giving CD; the password
// is trimmed too but keeps its case.
TEST_F(LogonTest, TraderSignsOnUpperCaseWithoutItsGroup) {
  EXPECT_EQ(Attempt(" ab.cd ", "secret"), "");
  EXPECT_EQ(result, plat::kIdOk);
  EXPECT_EQ(logon.trader(), "CD");
  EXPECT_EQ(logon.password(), "secret");
  EXPECT_EQ(dov::GetIniString("Debug", "Trader", ""), "CD");
  logon.SetTrader("");
  Attempt("abc", " pw ");
  EXPECT_EQ(logon.trader(), "ABC");
  EXPECT_EQ(logon.password(), "pw");
  // The password is never written to the settings.
  EXPECT_EQ(dov::GetIniString("Debug", "Password", "none"), "none");
}

// The rows sit on the limits: 4 branch characters pass and 5 fail, 12 password characters pass and
// 13 fail, and three blanks count as a missing password. One dialog object serves all rows, so
// each opening has to take the branch from the settings anew.
TEST_F(LogonTest, BranchAndPasswordChecks) {
  struct Case {
    std::string branch, password, message;
  };
  const Case cases[] = {
      {"ABCD", "123456789012", ""},
      {"ABCDE", "pw", "Maximum Branch length exceeded."},
      {"AB-1", "pw", "Invalid Branch is entered.  Branch may only contain letters and numbers."},
      {"", "pw", "Missing Branch"},
      {"NYC", "1234567890123", "Invalid password length."},
      {"NYC", "   ", "Missing Password"},
  };
  for (const Case &c : cases) {
    dov::WriteIniString("Rir", "Branch", c.branch);
    logon.SetTrader("");
    EXPECT_EQ(Attempt("joe", c.password), c.message) << c.branch << "/" << c.password;
    EXPECT_EQ(result, c.message.empty() ? plat::kIdOk : plat::kIdCancel);
    if (!c.message.empty()) {
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    }
  }
  // A refused password leaves the branch written and the queue set once.
  EXPECT_EQ(dov::GetIniString("Rir", "QueToView", ""), "ABCD");
}

TEST_F(LogonTest, RememberMeDecidesTheNextStart) {
  Attempt("joe", "pw", false);
  // The default x tells an entry written as empty from one that is absent.
  EXPECT_EQ(dov::GetIniString("Debug", "Trader", "x"), "");
  CQELLogon next(fakes.services, &host);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(L::kTrader), "");
    EXPECT_EQ(s.GetCheck(L::kRememberMe), plat::kBstUnchecked);
    EXPECT_EQ(s.GetFocus(), L::kTrader);
  });
  next.DoModal();

  dov::WriteIniString("Debug", "Trader", " MARY ");
  CQELLogon remembered(fakes.services, &host);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(L::kTrader), "MARY");
    EXPECT_EQ(s.GetCheck(L::kRememberMe), plat::kBstChecked);
    EXPECT_EQ(s.GetFocus(), L::kPassword);
    EXPECT_EQ(s.GetText(L::kBranch), "NYC");
    EXPECT_TRUE(s.top_most());
    EXPECT_EQ(s.GetTitle().rfind("QEL Logon (x64) v", 0), 0u);
    EXPECT_EQ(s.GetText(L::kDateLine).back(), '\n');
  });
  remembered.DoModal();
}

// The key state is changed before the key press, since the warning is expected to match the state
// at the moment the key message arrives.
TEST_F(LogonTest, CapsLockWarningFollowsTheKey) {
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_FALSE(s.IsVisible(L::kCapsText));
    fakes.keyboard.caps_lock = true;
    s.PressKey(plat::kVkCapital);
    EXPECT_TRUE(s.IsVisible(L::kCapsText));
    EXPECT_TRUE(s.IsVisible(L::kCapsIcon));
    fakes.keyboard.caps_lock = false;
    s.PressKey(plat::kVkCapital);
    EXPECT_FALSE(s.IsVisible(L::kCapsText));
  });
  logon.DoModal();
}

// The same dialog object is opened twice, so the logo must be chosen at each opening; with the
// first setting alone the standard logo stays.
TEST_F(LogonTest, PrivateLabelLogoNeedsBothSettings) {
  dov::WriteIniString("Rir", "ShowCustomerPopup", "4K,7P#W6");
  dov::WriteIniString("Rir", "PrivateLabel", "OTHER");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_TRUE(s.IsVisible(L::kLogo));
    EXPECT_FALSE(s.IsVisible(L::kPrivateLogo));
  });
  logon.DoModal();
  dov::WriteIniString("Rir", "PrivateLabel", "MORDALEX");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_FALSE(s.IsVisible(L::kLogo));
    EXPECT_TRUE(s.IsVisible(L::kPrivateLogo));
  });
  logon.DoModal();
}

TEST_F(LogonTest, ProgramOptionsOpenTheSheetAndRefreshTheBranch) {
  sheets.branch_written = "LDN";
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(L::kLaunchOptions);
    EXPECT_EQ(s.GetText(L::kBranch), "LDN");
  });
  logon.DoModal();
  ASSERT_EQ(sheets.titles, std::vector<std::string>{"Settings"});
  EXPECT_EQ(sheets.last_pages,
            (std::vector<std::string>{"CPageDisplay", "CPageInput", "CPageNotifications", "CPageOutputRouter",
                                      "CPageSymbol", "CPageCustomer", "CPageMisc", "CPageManualOrder",
                                      "CPagePointNClick", "CPageRoutes", "CPageHotKeyButtonSettings"}));
  // point_n_click stays true here, yet CPageMisc and CPagePointNClick drop out and
  // CPageOptionPointNClick comes in, so 11 pages become 10.
  host.options_only = true;
  host.option_quotes = true;
  EXPECT_EQ(logon.SettingsPages(),
            (std::vector<std::string>{"CPageDisplay", "CPageInput", "CPageNotifications", "CPageOutputRouter",
                                      "CPageSymbol", "CPageCustomer", "CPageManualOrder", "CPageOptionPointNClick",
                                      "CPageRoutes", "CPageHotKeyButtonSettings"}));
  // A null document is allowed and gives 9 pages, two fewer than the default host.
  CQELLogon without_doc(fakes.services, nullptr);
  EXPECT_EQ(without_doc.SettingsPages().size(), 9u);
}

} // namespace
} // namespace qel

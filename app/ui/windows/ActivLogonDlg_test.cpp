#include "app/ui/windows/ActivLogonDlg.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using D = CActivLogonDlg;

class ActivLogonTest : public ::testing::Test {
protected:
  ActivLogonTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(ActivLogonTest, GatewayOffAsksNothing) {
  const ActivLogon logon = AskActivLogon(fakes.services);
  EXPECT_FALSE(logon.used);
  EXPECT_TRUE(fakes.dialogs.runs().empty());
}

TEST_F(ActivLogonTest, TheDialogIsShownOnlyWhenASettingIsMissingAndItsTextsAreTaken) {
  struct Case {
    std::string user, password; // settings
    bool ok;                    // the user presses OK (else closes the window)
    std::string typedUser, typedPassword;
    bool shown;
    std::string wantUser, wantPassword;
  };
  const Case cases[] = {
      {"jdoe", "pw", true, "", "", false, "jdoe", "pw"},
      {"jdoe", "", true, " mary ", " s3 ", true, "mary", "s3"},
      {"", "pw", true, "", "", true, "", "pw"},
      // Closed without OK: what the dialog held, which is what it was given.
      {"jdoe", "", false, "x", "y", true, "jdoe", ""},
  };
  for (const Case &c : cases) {
    dov::WriteIniString("Router", "UseActiv", "1");
    dov::WriteIniString("Router", "ActivUsername", c.user);
    dov::WriteIniString("Router", "ActivPassword", c.password);
    const size_t runs = fakes.dialogs.runs().size();
    if (c.shown)
      fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
        EXPECT_EQ(s.GetTitle(), "Activ Financial Logon");
        EXPECT_EQ(s.GetText(D::kUserName), c.user);
        EXPECT_FALSE(s.IsVisible(plat::kIdCancel));
        EXPECT_FALSE(s.IsVisible(D::kConnect));
        EXPECT_FALSE(s.IsVisible(D::kDisconnect));
        if (!c.typedUser.empty())
          s.Type(D::kUserName, c.typedUser);
        if (!c.typedPassword.empty())
          s.Type(D::kPassword, c.typedPassword);
        if (c.ok)
          s.Click(plat::kIdOk);
      });
    const ActivLogon logon = AskActivLogon(fakes.services);
    const std::string label = c.user + "/" + c.password;
    EXPECT_TRUE(logon.used);
    EXPECT_EQ(fakes.dialogs.runs().size() - runs, c.shown ? 1u : 0u) << label;
    EXPECT_EQ(logon.userName, c.wantUser) << label;
    EXPECT_EQ(logon.password, c.wantPassword) << label;
    // Nothing the dialog took is written back.
    EXPECT_EQ(dov::GetIniString("Router", "ActivUsername", "?"), c.user) << label;
    EXPECT_EQ(dov::GetIniString("Router", "ActivPassword", "?"), c.password) << label;
  }
}

} // namespace
} // namespace qel

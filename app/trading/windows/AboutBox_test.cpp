/*
 * Runs the About dialog against fake window services and checks what reaches the surface and the
 * shell. Each test queues a script first and then calls DoModal, which runs the script while the
 * dialog is open. One test goes through the choice of look by settings, the other through the
 * texts and the buttons.
 */
#include "app/trading/windows/AboutBox.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The member order matters: loop is built on env's clock, so env has to be declared first.
class AboutBoxTest : public ::testing::Test {
protected:
  AboutBoxTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(AboutBoxTest, TheGateCodeAloneLetsAKnownEditionChooseThePrivateLook) {
  const AboutLook standard{plat::Rgb(90, 116, 173), plat::Rgb(255, 255, 255), 152, 20108, 20065};
  // The text colour 0 is the same value as Rgb(0, 0, 0), black.
  auto grey = [](int picture) { return AboutLook{plat::Rgb(224, 224, 224), 0, picture, 20365, 20364}; };
  struct Case {
    const char *name;
    std::string gate;
    std::string edition;
    AboutLook look;
  };
  // The refused cases each miss one condition: an empty gate, a gate one character short, an
  // unlisted edition, and a listed one in the wrong case. The accepted ones include the first and
  // the last entry of the edition table, so a search that stops early would show.
  const Case cases[] = {
      {"no gate", "", "TELVORA", standard},
      {"another gate", "4K,7P#W", "TELVORA", standard},
      {"gate and edition", "4K,7P#W6", "TELVORA", grey(20414)},
      {"gate and the generic edition", "4K,7P#W6", "GENERICLBL", grey(20521)},
      {"gate and the last edition", "4K,7P#W6", "MORDALEX", grey(21249)},
      {"gate and an unknown edition", "4K,7P#W6", "ACME", standard},
      {"edition in lower case", "4K,7P#W6", "telvora", standard},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are written in every round, so no case inherits a value from the one before.
    // They must be in place before DoModal, since the look is read when the dialog opens.
    dov::WriteIniString("Rir", "ShowCustomerPopup", c.gate);
    dov::WriteIniString("Rir", "PrivateLabel", c.edition);
    CAboutDlg dialog(fakes.services);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.back_color(), c.look.background);
      EXPECT_EQ(s.control(CAboutDlg::kPictureFrame).image, c.look.mainPicture);
      EXPECT_EQ(s.control(CAboutDlg::kDownload).image, c.look.downloadPicture);
      EXPECT_EQ(s.control(plat::kIdOk).image, c.look.okPicture);
      // The licence pictures are expected to be the same in both looks.
      EXPECT_EQ(s.control(CAboutDlg::kLpsolve).image, CAboutDlg::kLicencePicture);
      EXPECT_EQ(s.control(CAboutDlg::kCodejock).image, CAboutDlg::kLicencePicture);
      for (int id : {static_cast<int>(CAboutDlg::kVersion), static_cast<int>(CAboutDlg::kSupport),
                     static_cast<int>(CAboutDlg::kLpsolveText)}) {
        EXPECT_EQ(s.control(id).text_color, c.look.text) << id;
        EXPECT_EQ(s.control(id).back_color, c.look.background) << id;
      }
    });
    dialog.DoModal();
    // The chosen look can still be read after the dialog has closed.
    EXPECT_EQ(dialog.Look(), c.look);
  }
}

TEST_F(AboutBoxTest, ShowsVersionBuildAndFileAndItsButtonsOpenTheirPages) {
  CAboutDlg dialog(fakes.services);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "About QEL (x64)");
    const std::string file = s.GetText(CAboutDlg::kFileName);
    // Must hold before the next line: with fewer than 6 characters the subtraction would wrap
    // round and substr would throw.
    ASSERT_GT(file.size(), 6u);
    EXPECT_EQ(file.substr(file.size() - 6), " (x64)");
    EXPECT_FALSE(s.GetText(CAboutDlg::kVersion).empty());
    // "Dec 16 2026" and "20:05:09", as the compiler writes them.
    EXPECT_EQ(s.GetText(CAboutDlg::kBuildDate).size(), 11u);
    // Both lengths are fixed by the language, which pads a day below 10 with a space, so the
    // checks hold on any build date.
    EXPECT_EQ(s.GetText(CAboutDlg::kBuildTime).size(), 8u);
    EXPECT_EQ(s.GetText(CAboutDlg::kLpsolveText), "lpsolve v5.5.2.3 Dated 5/8/16. Used under GNU LGPL license.");
    EXPECT_EQ(s.GetText(CAboutDlg::kCodejockText), "Codeproject. Used under CPOL License 1.02.");
    // No customer page set: the download button opens nothing.
    s.Click(CAboutDlg::kDownload);
    EXPECT_TRUE(fakes.shell.opened.empty());
    s.Click(CAboutDlg::kLpsolve);
    s.Click(CAboutDlg::kCodejock);
    // Stops the script here if a page is missing, as the next lines index both entries. The count
    // of two also shows that the earlier download click added nothing.
    ASSERT_EQ(fakes.shell.opened.size(), 2u);
    EXPECT_NE(fakes.shell.opened[0].find("lpsolve"), std::string::npos);
    EXPECT_NE(fakes.shell.opened[1].find("cpol"), std::string::npos);
    // A shell failure of the download tells the shell's error.
    dov::WriteIniString("Rir", "CustomerWebPage", "https://customers.example/qel");
    // 2 lies in the error range of up to 32. The fake shell still records the address, so the test
    // can check both the page asked for and the one message shown.
    fakes.shell.result = 2;
    s.Click(CAboutDlg::kDownload);
    EXPECT_EQ(fakes.shell.opened.back(), "https://customers.example/qel");
    EXPECT_EQ(fakes.prompt.shown().size(), 1u);
    // Closes the dialog, which lets DoModal return with this id.
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
}

} // namespace
} // namespace qel

/*
 * Lays out and fills the About dialog. The layout is one template shared by all instances; what
 * differs from one opening to the next, such as the colours, pictures and version texts, is put on
 * the surface by OnInitDialog. ChooseAboutLook picks the colours and pictures from two settings,
 * and the constructor ties the three page buttons to handlers that open their pages with the
 * dialog as owner.
 */
#include "app/trading/windows/AboutBox.h"

#include "app/foundation/windows/ColorSettings.h"

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/ProgramUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Process.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// Only this value of "ShowCustomerPopup" lets "PrivateLabel" choose a look.
constexpr const char *kAboutGateCode = "4K,7P#W6";
constexpr const char *kAboutLpsolvePage = "https://lpsolve.sourceforge.net/5.5/lp_solve.htm";
constexpr const char *kAboutCpolPage = "https://www.codeproject.com/info/cpol10.aspx";

// The name must match exactly, case included: "TELVORA" gives 20414 and "telvora" gives 0. 0
// stands for an unknown edition, so no entry may use it as its picture.
int AboutEditionPicture(const std::string &edition) {
  struct Edition {
    const char *name;
    int picture;
  };
  static constexpr Edition kEditions[] = {
      {"GENERICLBL", 20521}, {"TELVORA", 20414}, {"DUV", 20320}, {"PEQ", 21022}, {"MORDALEX", 21249},
  };
  for (const Edition &e : kEditions)
    if (edition == e.name)
      return e.picture;
  return 0;
}

void AboutOpen(plat::WindowServices &services, const std::string &address, plat::WindowId owner) {
  const int result = services.shell().Open(address, owner);
  // As with the Windows ShellExecute call, values up to 32 are errors. The failure is only logged;
  // the user sees no message.
  if (result <= 32)
    BugOutLog(2, "QEL", __LINE__, "CAboutDlg could not open %s (%d)", address.c_str(), result);
}

} // namespace

// Both settings default to an empty string, so a station without them gets the standard look. The
// label is not even read unless the gate setting matches.
AboutLook ChooseAboutLook() {
  const AboutLook standard{plat::Rgb(90, 116, 173), plat::Rgb(255, 255, 255), 152, 20108, 20065};
  if (dov::GetIniString("Rir", "ShowCustomerPopup", "") != kAboutGateCode)
    return standard;
  const int picture = AboutEditionPicture(dov::GetIniString("Rir", "PrivateLabel", ""));
  if (picture == 0)
    return standard;
  // Of the private look only the main picture depends on the edition; the colours and the two
  // button pictures are the same for all of them.
  return {plat::Rgb(224, 224, 224), plat::Rgb(0, 0, 0), picture, 20365, 20364};
}

// Built at the first call and then kept for the life of the program. Nothing that depends on the
// settings belongs in here, as it would stay fixed from then on.
const plat::DialogTemplate &CAboutDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "About QEL";
    t.cx = 330;
    t.cy = 240;
    // After the text come x, y, width and height. The boxes and the OK button end at x 323 (113 +
    // 210, 7 + 316, 273 + 50), which leaves the left margin of 7 on the right of the 330 width
    // too. The pictures given here are those of the standard look.
    t.controls = {
        Ctl(kPictureFrame, ControlKind::kPicture, "", 7, 7, 100, 100, 0, 0, 152),
        Ctl(2574, ControlKind::kGroup, "", 113, 3, 210, 40),
        Ctl(kMaker, ControlKind::kStatic, "QEL Systems", 119, 12, 198, 10),
        Ctl(kLegal, ControlKind::kStatic, "Copyright (C) QEL Systems. All rights reserved.", 119, 24, 198, 16),
        Ctl(2578, ControlKind::kGroup, "", 113, 45, 210, 62),
        Ctl(2575, ControlKind::kStatic, "Version :", 119, 55, 70, 8, plat::kCsRight),
        Ctl(kVersion, ControlKind::kStatic, "", 195, 55, 120, 8),
        Ctl(2576, ControlKind::kStatic, "Creation Date :", 119, 67, 70, 8, plat::kCsRight),
        Ctl(kBuildDate, ControlKind::kStatic, "", 195, 67, 120, 8),
        Ctl(2577, ControlKind::kStatic, "Creation Time :", 119, 79, 70, 8, plat::kCsRight),
        Ctl(kBuildTime, ControlKind::kStatic, "", 195, 79, 120, 8),
        Ctl(2580, ControlKind::kStatic, "File Name :", 119, 91, 70, 8, plat::kCsRight),
        Ctl(kFileName, ControlKind::kEdit, "", 195, 89, 124, 12, plat::kCsReadOnly | plat::kCsAutoScroll),
        Ctl(2582, ControlKind::kGroup, "", 7, 109, 316, 58),
        Ctl(kDownloadLine, ControlKind::kStatic,
            "The latest version of QEL can be had from the download page of QEL Systems.  -or- Click here:", 13, 118,
            230, 18),
        Ctl(kDownload, ControlKind::kButton, " &Download", 251, 118, 66, 16, 0, 0, 20108),
        Ctl(kSupport, ControlKind::kStatic, "Trade Support:  (212) 555-0100\nTechnical Support:  (212) 555-0199", 13,
            140, 230, 20),
        Ctl(3689, ControlKind::kStatic, " ", 251, 140, 66, 8),
        Ctl(1763, ControlKind::kGroup, "", 7, 169, 316, 46),
        Ctl(kLicensesLabel, ControlKind::kStatic, "Licenses", 13, 175, 60, 8),
        Ctl(kLpsolve, ControlKind::kButton, "lpsolve", 13, 186, 50, 12, 0, 0, kLicencePicture),
        Ctl(kLpsolveText, ControlKind::kStatic, "lpsolve v5.5.2.3 Dated 5/8/16. Used under GNU LGPL license.", 69, 188,
            250, 8),
        Ctl(kCodejock, ControlKind::kButton, "Codejock", 13, 200, 50, 12, 0, 0, kLicencePicture),
        Ctl(kCodejockText, ControlKind::kStatic, "Codeproject. Used under CPOL License 1.02.", 69, 202, 250, 8),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 273, 220, 50, 16, plat::kCsDefault, 0, 20065),
    };
    return t;
  }();
  return tmpl;
}

// The handlers capture this dialog and are tied to control ids, so an id changed in the template
// must stay the one used here.
CAboutDlg::CAboutDlg(plat::WindowServices &services) : CDialogModel(services, Template()) {
  OnCommand(kDownload, [this] { OnDownload(); });
  OnCommand(kLpsolve, [this] { OnButtonLpsolve(); });
  OnCommand(kCodejock, [this] { OnButtonCodejock(); });
}

bool CAboutDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetText(kVersion, GetFileVersionText());
  // The compiler fills in date and time when it compiles this source file. A build that does not
  // recompile it goes on showing the earlier values.
  s.SetText(kBuildDate, __DATE__);
  s.SetText(kBuildTime, __TIME__);
  s.SetTitle("About QEL (x64)");
  s.SetText(kFileName, plat::GetModuleFileName() + " (x64)");

  // Read at each opening, so changed settings show the next time the box is opened. Everything
  // below uses m_look, so this has to come first.
  m_look = ChooseAboutLook();
  s.SetImage(plat::kIdOk, m_look.okPicture);
  s.SetImage(kDownload, m_look.downloadPicture);
  s.SetImage(kLpsolve, kLicencePicture);
  s.SetImage(kCodejock, kLicencePicture);
  s.SetImage(kPictureFrame, m_look.mainPicture);
  // Texts in the look's colour on its background; the buttons keep their
  // pictures.
  s.SetBackColor(m_look.background);
  // Walks the template rather than a list of ids, so a static or group added there is coloured
  // without a change here. Controls with id -1 cannot be addressed one by one and are skipped.
  for (const plat::ControlTemplate &c : Template().controls) {
    if (c.id == -1 || (c.kind != ControlKind::kStatic && c.kind != ControlKind::kGroup))
      continue;
    s.SetControlBackColor(c.id, m_look.background);
    // Groups take only the background; the text colour is for statics.
    if (c.kind == ControlKind::kStatic)
      s.SetTextColor(c.id, m_look.text);
  }
  return true;
}

// Unlike the licence pages, this address comes from the settings, through OpenCustomerWebPage.
void CAboutDlg::OnDownload() { OpenCustomerWebPage(Services(), GetSafeHwnd()); }

void CAboutDlg::OnButtonLpsolve() { AboutOpen(Services(), kAboutLpsolvePage, GetSafeHwnd()); }

void CAboutDlg::OnButtonCodejock() { AboutOpen(Services(), kAboutCpolPage, GetSafeHwnd()); }

} // namespace qel

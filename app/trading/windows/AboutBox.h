#pragma once
// The About box: the version, build date and time and program file, the
// support numbers, the licences of the two outside components and the
// download button. Private-label editions get their own look.
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The colours and pictures of one look.
struct AboutLook {
  plat::ColorRef background = 0;
  plat::ColorRef text = 0;
  int mainPicture = 0;
  int downloadPicture = 0;
  int okPicture = 0;
  bool operator==(const AboutLook &) const = default;
};

// The look the settings choose: the private label's only behind the gate
// code in "Rir" / "ShowCustomerPopup", for an edition it knows.
AboutLook ChooseAboutLook();

class CAboutDlg : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 100,
    kMaker = 1900,
    kLegal = 2579,
    kVersion = 1845,
    kBuildDate = 1358,
    kBuildTime = 1360,
    kFileName = 2581,
    kDownloadLine = 1099,
    kDownload = 2204,
    kSupport = 3367,
    kPictureFrame = 2584,
    kLpsolve = 3933,
    kCodejock = 3934,
    kLicencePicture = 21255,
    // The licence lines, addressed only to colour them.
    kLicensesLabel = 3940,
    kLpsolveText = 3941,
    kCodejockText = 3942,
  };

  explicit CAboutDlg(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();
  const AboutLook &Look() const { return m_look; }

protected:
  bool OnInitDialog() override;

private:
  void OnDownload();
  void OnButtonLpsolve();
  void OnButtonCodejock();

  AboutLook m_look;
};

} // namespace qel

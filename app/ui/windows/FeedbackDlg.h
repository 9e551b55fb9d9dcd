#pragma once
// The feedback window the router's feedback message opens: modeless, sized
// to its message, with one button whose label may name a web page. Its
// caption flashes until it is closed, and it has no Close item. The button
// only closes the window: it opens no address.
#include <string>

#include "app/foundation/windows/WarningBoxTemplate.h"
#include "app/ui/context/WindowRequest.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CFeedbackDlg : public plat::CDialogModel {
public:
  // The program message box's template and ids.
  enum : int {
    kIdd = WarningBoxIds::kIdd,
    kText = WarningBoxIds::kText,
    kHeading = WarningBoxIds::kHeading,
    kDontShow = WarningBoxIds::kDontShow,
    kFlashTimer = 558
  };

  CFeedbackDlg(plat::WindowServices &services, FeedbackText feedback);
  static const plat::DialogTemplate &Template();
  // The button's label: its own, else "Go to webpage" with an address, else
  // "OK".
  std::string ButtonLabel() const;

  std::string m_strURL;
  std::string m_strToolTip;
  std::string m_strButtonText;

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t timer_id) override;
  void OnCancel() override;
  // Without a Close item the close box does nothing.
  void OnClose() override {}
  void OnDestroy() override { KillTimer(kFlashTimer); }

private:
  std::string m_title;
  std::string m_message;
};

} // namespace qel

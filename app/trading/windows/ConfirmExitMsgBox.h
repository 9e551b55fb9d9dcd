#pragma once
// The application's warning dialog: a Yes/No question with "Do not show this
// warning again."; the price-alert exit warning is this dialog with its own
// text, and the exit warnings of ping-route and cross orders put theirs in.
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CStockAlertMessageBox : public plat::CDialogModel {
public:
  enum : int { kIdd = 299, kDontShow = 2457, kText = 1563, kIcon = 252 };
  static constexpr const char *kAlertText =
      "WARNING!\r\n\r\nYou have alerts outstanding that will not sound if you exit "
      "QEL.  Are you sure you want to exit?";

  explicit CStockAlertMessageBox(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  // Whether the box was ticked when the dialog closed.
  bool DontShowAgain() const { return m_dontShowAgain; }

protected:
  bool OnInitDialog() override;
  void OnYes();
  void OnNo();
  // Escape and the close box answer No.
  void OnCancel() override { OnNo(); }
  void OnOK() override { OnYes(); }

private:
  void Finish(int result);
  bool m_dontShowAgain = false;
};

class CConfirmExitMsgBox : public CStockAlertMessageBox {
public:
  CConfirmExitMsgBox(plat::WindowServices &services, std::string text);

protected:
  bool OnInitDialog() override;

private:
  std::string m_text;
};

} // namespace qel

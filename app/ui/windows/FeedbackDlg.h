#pragma once
// The feedback window the document's router messages open through the
// frame's ports: modeless, a message from the desk with a link. It needs
// only the window services.
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the feedback window shows: the router's title and message, and a
// link with its tool tip and button text.
struct FeedbackText {
  std::string title;
  std::string message;
  std::string url;
  std::string toolTip;
  std::string buttonText;
};

class CFeedbackDlg : public plat::CDialogModel {
public:
  // The program message box's template.
  enum : int { kIdd = 251, kMessage = 3401, kLink = 3402 };

  CFeedbackDlg(plat::WindowServices &services, FeedbackText feedback);
  static const plat::DialogTemplate &Template();
  const FeedbackText &Feedback() const { return m_feedback; }

protected:
  bool OnInitDialog() override;

private:
  void OnLink();
  FeedbackText m_feedback;
};

} // namespace qel

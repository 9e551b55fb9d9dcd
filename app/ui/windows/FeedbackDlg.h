#pragma once
// The two windows the document's router messages open through the frame's
// ports: the feedback window (modeless, a message from the desk with a link)
// and the primary-exchange dialog (modal, the listing exchange of a stock).
// Both need only the window services.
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
  enum : int { kIdd = 338, kMessage = 3401, kLink = 3402 };

  CFeedbackDlg(plat::WindowServices &services, FeedbackText feedback);
  static const plat::DialogTemplate &Template();
  const FeedbackText &Feedback() const { return m_feedback; }

protected:
  bool OnInitDialog() override;

private:
  void OnLink();
  FeedbackText m_feedback;
};

class CPrimaryExchangeDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 339, kSymbol = 3411, kExchange = 3412 };

  explicit CPrimaryExchangeDlg(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  // In: the symbol asked about. Out, on OK: the letter chosen ('A', 'B',
  // 'N', 'Q' or 'R'), 0 when none was.
  std::string m_symbol;
  char m_letter = 0;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

} // namespace qel

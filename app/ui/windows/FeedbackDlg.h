#pragma once
// The two windows the document's router messages open through the frame's
// ports: the feedback window (modeless, a message from the desk with a link)
// and the primary-exchange dialog (modal, the listing exchange of a stock).
#include <string>

#include "app/document/DocumentPorts.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CFeedbackDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 338, kMessage = 3401, kLink = 3402 };

  CFeedbackDlg(plat::WindowServices &services, FeedbackWindowText feedback);
  static const plat::DialogTemplate &Template();
  const FeedbackWindowText &Feedback() const { return m_feedback; }

protected:
  bool OnInitDialog() override;

private:
  void OnLink();
  FeedbackWindowText m_feedback;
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

#include "app/ui/windows/AskLineDialog.h"

#include <utility>

#include "app/foundation/TextUtil.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CAskLineDialog::Template(bool secret) {
  static const auto make = [](bool hidden_text) {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "QEL";
    t.cx = 220;
    t.cy = 62;
    t.controls = {
        Ctl(kPrompt, ControlKind::kStatic, "", 8, 6, 204, 20),
        Ctl(kAnswer, ControlKind::kEdit, "", 8, 26, 204, 12,
            plat::kCsAutoScroll | (hidden_text ? plat::kCsPassword : 0u)),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 104, 44, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 162, 44, 50, 14),
    };
    return t;
  };
  static const plat::DialogTemplate plain = make(false);
  static const plat::DialogTemplate hidden = make(true);
  return secret ? hidden : plain;
}

CAskLineDialog::CAskLineDialog(plat::WindowServices &services, std::string caption, std::string prompt,
                               std::string answer)
    : CDialogModel(services, Template(IsSecretPrompt(prompt))), m_caption(std::move(caption)),
      m_prompt(std::move(prompt)), m_answer(std::move(answer)) {}

bool CAskLineDialog::OnInitDialog() {
  CDialogModel::OnInitDialog();
  if (!m_caption.empty())
    Surface().SetTitle(m_caption);
  Surface().SetText(kPrompt, m_prompt);
  Surface().SetText(kAnswer, m_answer);
  Surface().SetFocus(kAnswer);
  return false;
}

void CAskLineDialog::OnOK() {
  m_answer = Surface().GetText(kAnswer);
  CDialogModel::OnOK();
}

std::optional<std::string> AskPathLine(plat::WindowServices &services, const std::string &caption,
                                       const std::string &prompt, const std::string &initial, plat::WindowId owner) {
  CAskLineDialog dialog(services, caption, prompt, initial);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  std::string path = TrimmedCopy(dialog.answer());
  if (path.empty())
    return std::nullopt;
  return path;
}

} // namespace qel

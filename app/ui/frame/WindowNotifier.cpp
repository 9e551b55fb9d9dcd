#include "app/ui/frame/WindowNotifier.h"

#include "app/trading/windows/MessageBox.h"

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
    : CDialogModel(services, Template(IsSecretPrompt(prompt))), caption_(std::move(caption)),
      prompt_(std::move(prompt)), answer_(std::move(answer)) {}

bool CAskLineDialog::OnInitDialog() {
  CDialogModel::OnInitDialog();
  if (!caption_.empty())
    Surface().SetTitle(caption_);
  Surface().SetText(kPrompt, prompt_);
  Surface().SetText(kAnswer, answer_);
  Surface().SetFocus(kAnswer);
  return false;
}

void CAskLineDialog::OnOK() {
  answer_ = Surface().GetText(kAnswer);
  CDialogModel::OnOK();
}

int WindowNotifier::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  return services_.prompt().MessageBox(owner_, text, caption, kind);
}

bool WindowNotifier::ShowModelessBox(const std::string &text, const std::string &title, uint32_t) {
  if (IsTitleOpen(title))
    return false;
  auto *box = new CMessageBox(services_, text, title, {});
  box->SetAutoDelete(true);
  if (!box->Create(owner_))
    return false;
  box->ShowWindow(plat::kSwShow);
  return true;
}

bool WindowNotifier::IsTitleOpen(const std::string &title) const { return services_.windows().FindByTitle(title) != 0; }

bool WindowNotifier::AskLine(const std::string &caption, const std::string &prompt, std::string &answer) {
  CAskLineDialog dialog(services_, caption, prompt, answer);
  if (dialog.DoModal(owner_) != plat::kIdOk)
    return false;
  answer = dialog.answer();
  return true;
}

void WindowNotifier::PlaySound(const std::string &name) {
  if (name.find(".WAV") != std::string::npos || name.find(".wav") != std::string::npos)
    sounds_.PlayWave(name);
  else
    services_.sound().MessageBeep(static_cast<uint32_t>(SoundNameToBeepType(name)));
}

} // namespace qel

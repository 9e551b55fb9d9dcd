#include "app/ui/frame/WindowNotifier.h"

#include "app/trading/windows/MessageBox.h"
#include "app/ui/windows/AskLineDialog.h"

namespace qel {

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

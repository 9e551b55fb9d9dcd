#include "app/ui/frame/WindowNotifier.h"

#include "app/trading/windows/MessageBox.h"
#include "app/ui/windows/AskLineDialog.h"

namespace qel {

int WindowNotifier::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  return m_services.prompt().MessageBox(m_owner, text, caption, kind);
}

bool WindowNotifier::ShowModelessBox(const std::string &text, const std::string &title, uint32_t) {
  if (IsTitleOpen(title))
    return false;
  auto *box = new CMessageBox(m_services, text, title, {});
  box->SetAutoDelete(true);
  if (!box->Create(m_owner))
    return false;
  box->ShowWindow(plat::kSwShow);
  return true;
}

bool WindowNotifier::IsTitleOpen(const std::string &title) const {
  return m_services.windows().FindByTitle(title) != 0;
}

bool WindowNotifier::AskLine(const std::string &caption, const std::string &prompt, std::string &answer) {
  CAskLineDialog dialog(m_services, caption, prompt, answer);
  if (dialog.DoModal(m_owner) != plat::kIdOk)
    return false;
  answer = dialog.answer();
  return true;
}

std::optional<std::string> WindowNotifier::AskOpenFile(const std::string &defaultExtension, const std::string &filter) {
  return m_services.files().AskOpenFile(
      {.title = "Open", .default_extension = defaultExtension, .filter = filter, .initial_folder = {}}, m_owner);
}

void WindowNotifier::PlaySound(const std::string &name) {
  if (name.find(".WAV") != std::string::npos || name.find(".wav") != std::string::npos)
    m_sounds.PlayWave(name);
  else
    m_services.sound().MessageBeep(static_cast<uint32_t>(SoundNameToBeepType(name)));
}

} // namespace qel

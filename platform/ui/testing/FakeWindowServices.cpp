#include "platform/ui/testing/FakeWindowServices.h"

namespace plat {

ScriptedDialogRunner::~ScriptedDialogRunner() {
  // Close what is still open so self-deleting models are freed.
  for (Modeless &m : m_modeless)
    if (!m.surface->destroyed())
      m.surface->DestroyWindow();
}

int ScriptedDialogRunner::RunModal(CDialogModel &dialog, WindowId parent) {
  FakeSurface surface(dialog.Template());
  surface.Bind(&dialog);
  dialog.SetModal(true);
  dialog.AttachSurface(&surface, parent);
  surface.ShowWindow(kSwShowNormal);
  dialog.RunInitDialog();
  if (!m_scripts.empty() && !surface.modal_ended()) {
    Script script = std::move(m_scripts.front());
    m_scripts.pop_front();
    script(surface, dialog);
  }
  if (!surface.modal_ended())
    dialog.EndDialog(kIdCancel);
  const int result = surface.modal_ended() ? surface.modal_result() : kIdCancel;
  m_runs.push_back({dialog.Template().id, surface.GetTitle(), result});
  surface.DestroyWindow();
  return result;
}

bool ScriptedDialogRunner::CreateModeless(CDialogModel &dialog, WindowId parent) {
  if (m_failNextCreate) {
    m_failNextCreate = false;
    if (dialog.AutoDelete())
      delete &dialog;
    return false;
  }
  const int template_id = dialog.Template().id;
  m_modeless.push_back({template_id, std::make_unique<FakeSurface>(dialog.Template())});
  FakeSurface &surface = *m_modeless.back().surface;
  surface.Bind(&dialog);
  dialog.SetModal(false);
  dialog.AttachSurface(&surface, parent);
  dialog.RunInitDialog();
  return true;
}

FakeSurface *ScriptedDialogRunner::OpenSurface(int template_id) const {
  for (auto it = m_modeless.rbegin(); it != m_modeless.rend(); ++it)
    if (it->template_id == template_id && !it->surface->destroyed())
      return it->surface.get();
  return nullptr;
}

size_t ScriptedDialogRunner::OpenCount() const {
  size_t open = 0;
  for (const Modeless &m : m_modeless)
    open += m.surface->destroyed() ? 0 : 1;
  return open;
}

FakeWindowServices::FakeWindowServices() {
  services.SetPrompt(&prompt);
  services.SetClipboard(&clipboard);
  services.SetDialogs(&dialogs);
  services.SetWindows(&windows);
  services.SetSound(&sound);
  services.SetShell(&shell);
  services.SetPrint(&printer);
  services.SetKeyboard(&keyboard);
  services.SetLocale(&locale);
  services.SetErrorReporter([this](const std::string &text) { errors.push_back(text); });
}

} // namespace plat

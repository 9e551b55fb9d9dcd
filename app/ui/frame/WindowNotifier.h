#pragma once
// The document's user notifier over the window kernel: boxes through the
// prompt service, modeless boxes as the program's own message box, one-line
// questions in a small dialog, the open-file dialog through the file
// choosers and sounds through the sound service.
#include <optional>
#include <string>
#include <vector>

#include "app/document/DocumentPorts.h"
#include "app/ui/windows/AskLineDialog.h"
#include "app/ui/windows/ExecutionSounds.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class WindowNotifier : public UserNotifier {
public:
  explicit WindowNotifier(plat::WindowServices &services) : m_services(services), m_sounds(services.sound()) {}
  void SetOwner(plat::WindowId owner) { m_owner = owner; }

  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override;
  bool ShowModelessBox(const std::string &text, const std::string &title, uint32_t kind) override;
  bool IsTitleOpen(const std::string &title) const override;
  bool AskLine(const std::string &caption, const std::string &prompt, std::string &answer) override;
  void PlaySound(const std::string &name) override;
  std::optional<std::string> AskOpenFile(const std::string &defaultExtension, const std::string &filter) override;

private:
  plat::WindowServices &m_services;
  ExecutionSounds m_sounds;
  plat::WindowId m_owner = 0;
};

} // namespace qel

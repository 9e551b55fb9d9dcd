#pragma once
// The one-line question the document asks through its notifier (a name, a
// password); it needs only the window services.
#include <optional>
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// One line of text asked of the user.
class CAskLineDialog : public plat::CDialogModel {
public:
  enum : int { kIdd = 9001, kPrompt = 1001, kAnswer = 1002 };
  // A prompt of "Password" asks with a password field.
  CAskLineDialog(plat::WindowServices &services, std::string caption, std::string prompt, std::string answer);
  static const plat::DialogTemplate &Template(bool secret);
  static bool IsSecretPrompt(const std::string &prompt) { return prompt == "Password"; }
  const std::string &answer() const { return m_answer; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  std::string m_caption;
  std::string m_prompt;
  std::string m_answer;
};

// A file's path asked as one line (the platform has no file dialog), the
// initial text offered: the trimmed answer after OK; none when cancelled or
// left empty.
std::optional<std::string> AskPathLine(plat::WindowServices &services, const std::string &caption,
                                       const std::string &prompt, const std::string &initial, plat::WindowId owner);

} // namespace qel

/*
 * Records each box it is asked to show, then answers it from the front of the scripted queue, or
 * with the default for its kind.
 */
#include "platform/ui/testing/ScriptedPrompt.h"

namespace plat {

int ScriptedPromptService::MessageBox(WindowId owner, const std::string &text, const std::string &caption,
                                      uint32_t kind) {
  return MessageBoxWithCaptions(owner, text, caption, kind, {});
}

int ScriptedPromptService::MessageBoxWithCaptions(WindowId owner, const std::string &text, const std::string &caption,
                                                  uint32_t kind, const ButtonCaptions &captions) {
  m_shown.push_back({owner, text, caption, kind, captions});
  if (m_answers.empty())
    return DefaultAnswer(kind);
  const Answer answer = m_answers.front();
  m_answers.pop_front();
  // An empty caption marks an answer queued by id, returned without checking that the box has such
  // a button.
  if (answer.button.empty())
    return answer.id;
  for (const int button : ButtonsOfKind(kind)) {
    const auto renamed = captions.find(button);
    // A caller's caption hides the standard one, so a renamed button matches by its new text only.
    if ((renamed != captions.end() ? renamed->second : StandardButtonText(button)) == answer.button)
      return button;
  }
  m_unmatched.push_back(answer.button);
  return DefaultAnswer(kind);
}

} // namespace plat

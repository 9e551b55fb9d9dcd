#include "platform/ui/testing/ScriptedPrompt.h"

namespace plat {

int ScriptedPromptService::MessageBox(WindowId owner, const std::string &text, const std::string &caption,
                                      uint32_t kind) {
  m_shown.push_back({owner, text, caption, kind});
  if (m_answers.empty())
    return DefaultAnswer(kind);
  const int answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

} // namespace plat

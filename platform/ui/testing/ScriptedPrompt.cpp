#include "platform/ui/testing/ScriptedPrompt.h"

namespace plat {

int ScriptedPromptService::MessageBox(WindowId owner, const std::string &text, const std::string &caption,
                                      uint32_t kind) {
  shown_.push_back({owner, text, caption, kind});
  if (answers_.empty())
    return DefaultAnswer(kind);
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

} // namespace plat

#pragma once
// Tests: a prompt service that answers from a script and keeps every box it
// was asked to show, and the scope that installs it.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/ui/kernel/Prompt.h"

namespace plat {

// A box as a scripted service saw it.
struct ShownPrompt {
  WindowId owner = 0;
  std::string text;
  std::string caption;
  uint32_t kind = 0;
  ButtonCaptions buttons; // the captions the caller gave its buttons
};

// Answers from a queue (the default button once it is empty) and keeps
// every box it was asked to show.
class ScriptedPromptService : public PromptService {
public:
  int MessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind) override;
  int MessageBoxWithCaptions(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind,
                             const ButtonCaptions &captions) override;

  void QueueAnswer(int answer) { m_answers.push_back({answer, {}}); }
  // Presses the box's button that shows this caption (its own or the
  // standard one); a box without such a button answers its default and the
  // caption is kept in unmatched().
  void QueueButton(const std::string &caption) { m_answers.push_back({0, caption}); }
  const std::vector<std::string> &unmatched() const { return m_unmatched; }
  const std::vector<ShownPrompt> &shown() const { return m_shown; }
  // The last box shown; an empty record when none was.
  ShownPrompt last() const { return m_shown.empty() ? ShownPrompt{} : m_shown.back(); }
  size_t PendingAnswers() const { return m_answers.size(); }
  void Clear() {
    m_shown.clear();
    m_answers.clear();
    m_unmatched.clear();
  }

private:
  struct Answer {
    int id;
    std::string button; // set: press the button with this caption
  };
  std::deque<Answer> m_answers;
  std::vector<ShownPrompt> m_shown;
  std::vector<std::string> m_unmatched;
};

// Installs a service for the life of a scope.
class ScopedPromptService {
public:
  explicit ScopedPromptService(PromptService &service) : m_previous(SetPromptService(&service)) {}
  ~ScopedPromptService() { SetPromptService(m_previous); }
  ScopedPromptService(const ScopedPromptService &) = delete;
  ScopedPromptService &operator=(const ScopedPromptService &) = delete;

private:
  PromptService *m_previous;
};

} // namespace plat

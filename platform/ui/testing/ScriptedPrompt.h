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
};

// Answers from a queue (the default button once it is empty) and keeps
// every box it was asked to show.
class ScriptedPromptService : public PromptService {
public:
  int MessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind) override;

  void QueueAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<ShownPrompt> &shown() const { return shown_; }
  // The last box shown; an empty record when none was.
  ShownPrompt last() const { return shown_.empty() ? ShownPrompt{} : shown_.back(); }
  size_t PendingAnswers() const { return answers_.size(); }
  void Clear() {
    shown_.clear();
    answers_.clear();
  }

private:
  std::deque<int> answers_;
  std::vector<ShownPrompt> shown_;
};

// Installs a service for the life of a scope.
class ScopedPromptService {
public:
  explicit ScopedPromptService(PromptService &service) : previous_(SetPromptService(&service)) {}
  ~ScopedPromptService() { SetPromptService(previous_); }
  ScopedPromptService(const ScopedPromptService &) = delete;
  ScopedPromptService &operator=(const ScopedPromptService &) = delete;

private:
  PromptService *previous_;
};

} // namespace plat

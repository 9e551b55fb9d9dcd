#include "platform/core/testing/ScopedProcessFacts.h"

namespace plat {

ScopedProcessFacts::ScopedProcessFacts(const ProcessFactsOverride& facts) : previous_(GetProcessFactsOverride()) {
  SetProcessFactsOverride(facts);
}

ScopedProcessFacts::~ScopedProcessFacts() { SetProcessFactsOverride(previous_); }

ProcessFactsOverride ScopedModuleFileName::With(const std::string& path) {
  ProcessFactsOverride facts = GetProcessFactsOverride();
  facts.module_file_name = path;
  return facts;
}

ScopedModuleFileName::ScopedModuleFileName(const std::string& path) : facts_(With(path)) {}

ProcessFactsOverride ScopedRemoteSession::With(int answer) {
  ProcessFactsOverride facts = GetProcessFactsOverride();
  facts.remote_session = answer < 0 ? -1 : (answer ? 1 : 0);
  return facts;
}

ScopedRemoteSession::ScopedRemoteSession(int answer) : facts_(With(answer)) {}

}  // namespace plat

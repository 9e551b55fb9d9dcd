/*
 * Overrides process-wide facts for a scope by saving the override in force, setting a changed copy
 * and putting the saved values back at the end. Scopes therefore have to end in the reverse order
 * of their start, or an older saved state overwrites a newer one.
 */
#include "platform/core/testing/ScopedProcessFacts.h"

namespace plat {

ScopedProcessFacts::ScopedProcessFacts(const ProcessFactsOverride &facts) : m_previous(GetProcessFactsOverride()) {
  SetProcessFactsOverride(facts);
}

ScopedProcessFacts::~ScopedProcessFacts() { SetProcessFactsOverride(m_previous); }

// Starts from the override in force and changes one field, so facts set by an outer scope stay.
ProcessFactsOverride ScopedModuleFileName::With(const std::string &path) {
  ProcessFactsOverride facts = GetProcessFactsOverride();
  facts.module_file_name = path;
  return facts;
}

ScopedModuleFileName::ScopedModuleFileName(const std::string &path) : m_facts(With(path)) {}

ProcessFactsOverride ScopedRemoteSession::With(int answer) {
  ProcessFactsOverride facts = GetProcessFactsOverride();
  facts.remote_session = answer < 0 ? -1 : (answer ? 1 : 0);
  return facts;
}

ScopedRemoteSession::ScopedRemoteSession(int answer) : m_facts(With(answer)) {}

ScopedHivePaths::ScopedHivePaths() : m_previous(GetProcessFactsOverride()) {}

ScopedHivePaths::ScopedHivePaths(const std::string &machine, const std::string &user) : ScopedHivePaths() {
  Set(Hive::LocalMachine, machine);
  Set(Hive::CurrentUser, user);
}

ScopedHivePaths::~ScopedHivePaths() {
  // Only the two hive paths go back; other facts changed since the constructor keep their present
  // values.
  ProcessFactsOverride facts = GetProcessFactsOverride();
  facts.machine_hive = m_previous.machine_hive;
  facts.user_hive = m_previous.user_hive;
  SetProcessFactsOverride(facts);
}

void ScopedHivePaths::Set(Hive hive, const std::string &path) {
  ProcessFactsOverride facts = GetProcessFactsOverride();
  (hive == Hive::LocalMachine ? facts.machine_hive : facts.user_hive) = path;
  SetProcessFactsOverride(facts);
}

} // namespace plat

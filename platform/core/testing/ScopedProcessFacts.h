#pragma once
// Tests: the program's facts about itself (its file, the computer, the user,
// whether the session is remote) for the life of a scope. Scopes nest; each
// puts back what was in force before it.
#include <string>

#include "platform/core/ProcessFactsOverride.h"
#include "platform/core/Registry.h"

namespace plat {

class ScopedProcessFacts {
public:
  explicit ScopedProcessFacts(const ProcessFactsOverride &facts);
  ~ScopedProcessFacts();
  ScopedProcessFacts(const ScopedProcessFacts &) = delete;
  ScopedProcessFacts &operator=(const ScopedProcessFacts &) = delete;

private:
  ProcessFactsOverride m_previous;
};

// Only the program file changes; the other facts stay as they are.
class ScopedModuleFileName {
public:
  explicit ScopedModuleFileName(const std::string &path);

private:
  static ProcessFactsOverride With(const std::string &path);
  ScopedProcessFacts m_facts;
};

// Only the remote-session answer changes (-1: the system's answer, 0 no, 1 yes).
class ScopedRemoteSession {
public:
  explicit ScopedRemoteSession(int answer);

private:
  static ProcessFactsOverride With(int answer);
  ScopedProcessFacts m_facts;
};

// Where the registry's hives are ("" : the default place), until the scope ends.
class ScopedHivePaths {
public:
  // Leaves them where they are until Set moves one.
  ScopedHivePaths();
  ScopedHivePaths(const std::string &machine, const std::string &user);
  ~ScopedHivePaths();
  ScopedHivePaths(const ScopedHivePaths &) = delete;
  ScopedHivePaths &operator=(const ScopedHivePaths &) = delete;

  void Set(Hive hive, const std::string &path);

private:
  ProcessFactsOverride m_previous;
};

} // namespace plat

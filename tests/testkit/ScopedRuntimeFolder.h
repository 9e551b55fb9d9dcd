#pragma once
// Points the runtime folder (XDG_RUNTIME_DIR, where the station's socket
// lives) at a fresh private folder for the scope's life, so that tests
// running at once, or a station the user runs, never find one another. The
// folder goes and the old setting comes back at the end. Header only.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testkit {

class ScopedRuntimeFolder {
public:
  ScopedRuntimeFolder() {
    char pattern[] = "/tmp/qel-runtime-XXXXXX";
    if (const char *made = mkdtemp(pattern))
      m_folder = made;
    if (const char *old = std::getenv("XDG_RUNTIME_DIR"))
      m_old = old;
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
  }
  ~ScopedRuntimeFolder() {
    if (m_old)
      setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    if (!m_folder.empty())
      std::filesystem::remove_all(m_folder);
  }
  ScopedRuntimeFolder(const ScopedRuntimeFolder &) = delete;
  ScopedRuntimeFolder &operator=(const ScopedRuntimeFolder &) = delete;

  const std::string &path() const { return m_folder; }

private:
  std::string m_folder;
  std::optional<std::string> m_old;
};

} // namespace testkit

#pragma once
// A fresh temp folder for a fuzz target's whole run, with the registry hives
// inside it, and a guard that makes it the working folder while one input
// runs (the station keeps its settings, trace log and journals in the working
// folder; libFuzzer reads and writes its own files relative to the folder it
// was started in). Whatever a target writes lands where it can see it, and
// nowhere else; the folder goes at exit.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::string &ScratchFolder() {
  static const std::string *const path = [] {
    std::string pattern = "/tmp/qel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
      abort();
    setenv("QEL_MACHINE_HIVE", (pattern + "/machine.reg").c_str(), 1);
    setenv("QEL_USER_HIVE", (pattern + "/user.reg").c_str(), 1);
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*path, ignored);
    });
    return new std::string(pattern);
  }();
  return *path;
}

class InScratchFolder {
public:
  InScratchFolder() : m_previous(open(".", O_RDONLY | O_DIRECTORY)) {
    if (m_previous < 0 || chdir(ScratchFolder().c_str()) != 0)
      abort();
  }
  ~InScratchFolder() {
    if (fchdir(m_previous) != 0)
      abort();
    close(m_previous);
  }
  InScratchFolder(const InScratchFolder &) = delete;
  InScratchFolder &operator=(const InScratchFolder &) = delete;

private:
  int m_previous;
};

// The names in the folder other than "." and "..".
inline int CountEntries(const std::string &folder) {
  DIR *dir = opendir(folder.c_str());
  if (!dir)
    abort();
  int count = 0;
  while (const dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      ++count;
  }
  closedir(dir);
  return count;
}

} // namespace fuzz

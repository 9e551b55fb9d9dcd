#pragma once
// A benchmark run's own working folder: made under the system's temp folder
// with a name no other run can be given (mkdtemp), entered for the run, then
// left and removed. Two copies of a program running at once (or two programs)
// never share a settings file, a log, a journal or a message store, and a run
// never finds what an earlier one left behind.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qel {

class RunFolder {
public:
  // `name` starts the folder's name, so a leftover of a crashed run says
  // which program made it.
  explicit RunFolder(const std::string &name) : m_before(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
      throw std::filesystem::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
    m_folder = pattern;
    std::filesystem::current_path(m_folder);
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_before, ignored);
    std::filesystem::remove_all(m_folder, ignored);
  }
  RunFolder(const RunFolder &) = delete;
  RunFolder &operator=(const RunFolder &) = delete;

  const std::filesystem::path &Path() const { return m_folder; }

private:
  std::filesystem::path m_before;
  std::filesystem::path m_folder;
};

} // namespace qel

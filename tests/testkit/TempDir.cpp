/*
 * A uniquely named folder is made on construction and deleted on destruction, with an optional
 * move of the process's working folder into it and back. Two helpers read and write whole files
 * byte for byte.
 */
#include "tests/testkit/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testkit {

TempDir::TempDir(bool enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qeltest-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
  if (enter) {
    m_previousCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Leave the folder before deleting it; the error codes keep the destructor from throwing.
  if (!m_previousCwd.empty())
    std::filesystem::current_path(m_previousCwd, ec);
  std::filesystem::remove_all(m_path, ec);
}

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const std::string &path, const std::string &content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

} // namespace testkit

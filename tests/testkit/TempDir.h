#pragma once
// A scratch folder for one test, removed with everything in it at the end.
// With enter = true the working folder moves into it for the test's life.
#include <string>

namespace testkit {

class TempDir {
public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::string &path() const { return m_path; }
  std::string File(const std::string &name) const { return m_path + "/" + name; }

private:
  std::string m_path;
  std::string m_previousCwd;
};

// Whole content of a file; "" when it cannot be read.
std::string ReadAll(const std::string &path);
void WriteAll(const std::string &path, const std::string &content);

} // namespace testkit

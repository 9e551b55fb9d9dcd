#pragma once
// A small file mapped into memory and shared with the file: what is written
// to the memory is the file's content, kept by the system when the process
// ends in any way (a crash included) without a write call per change. For
// the few bytes that must outlive a crash and change on every message.
#include <cstddef>
#include <string>

namespace plat {

class MappedFile {
public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;

  // Opens or creates the file (owner-only), makes it size bytes long when it
  // is shorter and maps its first size bytes. False on failure
  // (GetLastError() says why); an open mapping is closed first.
  bool Open(const std::string &path, size_t size);
  void Close();
  bool IsOpen() const { return m_data != nullptr; }
  char *Data() { return static_cast<char *>(m_data); }
  size_t Size() const { return m_size; }

private:
  void *m_data = nullptr;
  size_t m_size = 0;
};

} // namespace plat

/*
 * Maps a file into memory as a shared view. Open first drops the mapping the object holds, then
 * opens, grows and maps the file, and fills in the members only once mmap has succeeded, so a
 * failed Open leaves the object closed.
 */
#include "platform/core/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/Types.h"

namespace plat {

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const std::string &path, size_t size) {
  Close();
  if (path.empty() || size == 0) {
    SetLastError(ErrorFromErrno(EINVAL));
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  struct stat st {};
  // Only a shorter file is resized, so a longer one keeps its tail; the bytes added read as zero.
  if (::fstat(fd, &st) != 0 ||
      (static_cast<size_t>(st.st_size) < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0)) {
    SetLastError(ErrorFromErrno(errno));
    ::close(fd);
    return false;
  }
  void *data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // Saved before close(), which may change errno.
  const int error = errno;
  ::close(fd); // the mapping keeps the file
  if (data == MAP_FAILED) {
    SetLastError(ErrorFromErrno(error));
    return false;
  }
  m_data = data;
  m_size = size;
  return true;
}

void MappedFile::Close() {
  if (m_data != nullptr)
    ::munmap(m_data, m_size);
  m_data = nullptr;
  m_size = 0;
}

} // namespace plat

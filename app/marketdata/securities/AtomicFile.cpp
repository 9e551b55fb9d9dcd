#include "app/marketdata/securities/AtomicFile.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qel {

bool WriteFileAtomically(const std::string &path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok)
    ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok)
    std::remove(temporary.c_str());
  return ok;
}

} // namespace qel

#include "app/marketdata/securities/AtomicFile.h"

#include <unistd.h>

#include <cstdio>

#include "platform/core/UserFile.h"

namespace qel {

bool WriteFileAtomically(const std::string &path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  // Through the user-file opener: something other than a file under the
  // temporary name (a FIFO left there) is refused instead of waited on.
  int error = 0;
  std::string refusal;
  plat::FileHandle file = plat::OpenUserFile(temporary, plat::UserFileMode::kReplace, error, refusal);
  if (!file.Valid())
    return false;
  const int fd = file.Release();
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

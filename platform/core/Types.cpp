/*
 * Keeps one last-error code per thread and translates errno values to the platform's codes; the
 * translation only returns its result and leaves the stored code alone.
 */
#include "platform/core/Types.h"

#include <cerrno>

namespace plat {

namespace {
thread_local uint32_t t_last_error = 0;
}

uint32_t GetLastError() { return t_last_error; }
void SetLastError(uint32_t code) { t_last_error = code; }

uint32_t ErrorFromErrno(int err) {
  switch (err) {
  case 0:
    return kErrorSuccess;
  case ENOENT:
    return kErrorFileNotFound;
  case ENOTDIR:
    return kErrorPathNotFound;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
    return kErrorAccessDenied;
  case EBADF:
    return kErrorInvalidHandle;
  case ENOMEM:
    return kErrorNotEnoughMemory;
  case EEXIST:
    return kErrorFileExists;
  case EWOULDBLOCK:
    return kErrorSharingViolation;
  case EINVAL:
    return kErrorInvalidParameter;
  case ENOSPC:
  case EIO:
    return kErrorWriteFault;
  // An errno without a case of its own still comes back as a failure, never as success.
  default:
    return kErrorAccessDenied;
  }
}

} // namespace plat

/*
 * Carries out Windows-style file calls on top of Linux system calls. CreateFile opens a
 * descriptor, takes its share lock and only then empties the file, and the FileHandle it returns
 * owns that descriptor until it is closed or moved from. Reads, writes, seeks and flushes first
 * check the handle, then turn a failing errno into the thread's Windows-like last error through
 * Fail. CreateFile and FindFiles set the last error on success too, while the other calls leave it
 * as it was. The path helpers at the end work on text alone, and FindFiles uses them to split its
 * pattern and rebuild full names.
 */
#include "platform/core/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

namespace plat {

namespace {

// Returning false lets a caller write "return Fail(errno)". The errno has to be passed before
// another library call can overwrite it.
bool Fail(int err) {
  SetLastError(ErrorFromErrno(err));
  return false;
}

bool CheckHandle(const FileHandle &file) {
  if (file.Valid())
    return true;
  SetLastError(kErrorInvalidHandle);
  return false;
}

// With neither access bit set the file is opened read-only. O_CLOEXEC keeps the descriptor out of
// programs started by exec, and O_NOCTTY keeps a terminal opened by path from becoming the
// controlling one.
int OpenFlags(uint32_t access) {
  bool read = access & kGenericRead;
  bool write = access & kGenericWrite;
  int flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
  return flags | O_CLOEXEC | O_NOCTTY;
}

// Opens by disposition without emptying anything: emptying waits until the
// share check has passed. created tells whether this call made the file.
int OpenByDisposition(const std::string &path, int flags, mode_t mode, uint32_t disposition, bool *created) {
  *created = false;
  switch (disposition) {
  case kCreateNew: {
    int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
    *created = fd >= 0;
    return fd;
  }
  case kOpenExisting:
  case kTruncateExisting:
    return open(path.c_str(), flags);
  case kCreateAlways:
  case kOpenAlways:
    // Create-exclusive first so that we know whether the file was there;
    // retry when another process removes or creates it in between.
    for (int attempt = 0; attempt < 8; ++attempt) {
      int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
      if (fd >= 0) {
        *created = true;
        return fd;
      }
      if (errno != EEXIST)
        return -1;
      fd = open(path.c_str(), flags);
      if (fd >= 0 || errno != ENOENT)
        return fd;
    }
    // After eight lost races errno is still ENOENT from the last plain open, and the caller
    // reports that.
    return -1;
  default:
    errno = EINVAL;
    return -1;
  }
}

// Windows share modes mapped onto one flock per open file description.
bool TakeShareLock(int fd, uint32_t access, uint32_t share) {
  // The lock is exclusive when the opener does not share writing, or when it writes and does not
  // share reading. Read and write access with only kShareRead gives LOCK_EX; the same access with
  // both share bits gives LOCK_SH, which can coexist with other shared locks.
  bool exclusive = !(share & kShareWrite) || ((access & kGenericWrite) && !(share & kShareRead));
  // LOCK_NB makes a conflicting lock fail at once instead of blocking the open.
  int op = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int rc;
  do {
    rc = flock(fd, op);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool Truncate(int fd, const std::string &path, uint32_t access) {
  if (access & kGenericWrite)
    return ftruncate(fd, 0) == 0;
  // Emptying is part of the disposition even for a reader; a second
  // description does it without touching the lock of the first.
  int wfd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (wfd < 0)
    return false;
  bool ok = ftruncate(wfd, 0) == 0;
  // close may change errno, and the caller still needs the reason ftruncate failed.
  int err = errno;
  close(wfd);
  errno = err;
  return ok;
}

// The pattern must already have gone through ToFnmatchPattern. For "*.*" and the name "README" the
// first match fails for want of a dot, then the shortened pattern "*" matches.
bool MatchesPattern(const std::string &pattern, const char *name) {
  if (fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0)
    return true;
  // As on Windows, a trailing ".*" also matches a name without extension.
  return pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
         fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name, FNM_CASEFOLD) == 0;
}

// Windows patterns know only '*' and '?': brackets and backslashes are
// ordinary characters.
std::string ToFnmatchPattern(const std::string &pattern) {
  std::string out;
  for (char c : pattern) {
    if (c == '[' || c == ']' || c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}

} // namespace

FileHandle::~FileHandle() { Close(); }

// The source is set to -1 so that only one handle closes the descriptor.
FileHandle::FileHandle(FileHandle &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed first, or it would leak; the self-assignment test above
    // keeps this from closing the one being moved.
    Close();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

void FileHandle::Close() {
  if (m_fd < 0)
    return;
  // Not retried on EINTR: Linux releases the descriptor either way.
  close(m_fd);
  m_fd = -1;
}

// A valid handle can come with kErrorAlreadyExists as last error, when kCreateAlways or
// kOpenAlways found the file there. Callers should therefore judge success by the handle and use
// the last error only for the detail. On the failure paths Fail reads errno before the local
// handle's destructor closes the descriptor.
FileHandle CreateFile(const std::string &path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) {
  mode_t mode = (flags & kFlagOwnerOnly) ? 0600 : 0644;
  bool created = false;
  FileHandle file(OpenByDisposition(path, OpenFlags(access), mode, disposition, &created));
  if (!file.Valid()) {
    Fail(errno);
    return file;
  }
  struct stat st {};
  if (fstat(file.Fd(), &st) != 0) {
    Fail(errno);
    return FileHandle();
  }
  // A read-only open of a directory succeeds on Linux, so directories are turned away here.
  if (S_ISDIR(st.st_mode)) {
    SetLastError(kErrorAccessDenied);
    return FileHandle();
  }
  if (!TakeShareLock(file.Fd(), access, share)) {
    Fail(errno);
    return FileHandle();
  }
  // A file this call made is already empty, so only one that was there before is cut, and only
  // once the lock is held.
  bool empty_it = !created && (disposition == kCreateAlways || disposition == kTruncateExisting);
  if (empty_it && !Truncate(file.Fd(), path, access)) {
    Fail(errno);
    return FileHandle();
  }
  if (flags & kFlagRandomAccess)
    posix_fadvise(file.Fd(), 0, 0, POSIX_FADV_RANDOM);
  bool reports_existing = !created && (disposition == kCreateAlways || disposition == kOpenAlways);
  SetLastError(reports_existing ? kErrorAlreadyExists : kErrorSuccess);
  return file;
}

// write may take fewer bytes than asked, so the loop goes on from done. If 4 of 10 bytes go out
// and the next write fails, the result is false with *written at 4.
bool WriteFile(FileHandle &file, const void *data, uint32_t count, uint32_t *written) {
  if (written)
    *written = 0;
  if (!CheckHandle(file))
    return false;
  const char *p = static_cast<const char *>(data);
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = write(file.Fd(), p + done, count - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (written)
        *written = done;
      return Fail(errno);
    }
    done += static_cast<uint32_t>(n);
  }
  if (written)
    *written = done;
  return true;
}

// Reaching the end of the file is not a failure: asking for 10 bytes with 6 left gives true and 6,
// and the next call gives true and 0. Callers detect the end by the count.
bool ReadFile(FileHandle &file, void *buffer, uint32_t count, uint32_t *read_count) {
  if (read_count)
    *read_count = 0;
  if (!CheckHandle(file))
    return false;
  char *p = static_cast<char *>(buffer);
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = read(file.Fd(), p + done, count - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (read_count)
        *read_count = done;
      return Fail(errno);
    }
    if (n == 0)
      break; // end of file: success with what was read
    done += static_cast<uint32_t>(n);
  }
  if (read_count)
    *read_count = done;
  return true;
}

bool SetFilePointer(FileHandle &file, int64_t offset, SeekOrigin origin, int64_t *new_position) {
  if (!CheckHandle(file))
    return false;
  int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
  off_t pos = lseek(file.Fd(), static_cast<off_t>(offset), whence);
  if (pos < 0)
    return Fail(errno);
  if (new_position)
    *new_position = pos;
  return true;
}

// The current position becomes the size: a longer file is cut, a shorter one grows with zero
// bytes. The position itself does not move.
bool SetEndOfFile(FileHandle &file) {
  if (!CheckHandle(file))
    return false;
  off_t pos = lseek(file.Fd(), 0, SEEK_CUR);
  if (pos < 0 || ftruncate(file.Fd(), pos) != 0)
    return Fail(errno);
  return true;
}

bool FlushFileBuffers(FileHandle &file) {
  if (!CheckHandle(file))
    return false;
  // fdatasync writes the data and the metadata needed to read it back, such as a new size, but may
  // leave out timestamps.
  if (fdatasync(file.Fd()) != 0)
    return Fail(errno);
  return true;
}

int64_t GetFileSize(const FileHandle &file) {
  if (!CheckHandle(file))
    return -1;
  struct stat st {};
  if (fstat(file.Fd(), &st) != 0) {
    Fail(errno);
    return -1;
  }
  return st.st_size;
}

bool DeleteFile(const std::string &path) {
  if (unlink(path.c_str()) != 0)
    return Fail(errno);
  return true;
}

bool MoveFile(const std::string &from, const std::string &to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST) {
    SetLastError(kErrorAlreadyExists);
    return false;
  }
  if (errno != EINVAL && errno != ENOSYS)
    return Fail(errno);
  // A file system without no-replace renames: check, then rename.
  struct stat st {};
  // lstat does not follow links, so even a link to nothing counts as an existing target.
  if (lstat(to.c_str(), &st) == 0) {
    SetLastError(kErrorAlreadyExists);
    return false;
  }
  if (rename(from.c_str(), to.c_str()) != 0)
    return Fail(errno);
  return true;
}

// Directories count as existing, a link to nothing does not, and the last error is not touched.
bool FileExists(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// A directory that is already there counts as success; a file of that name gives
// kErrorAlreadyExists.
bool CreateDirectory(const std::string &path) {
  if (mkdir(path.c_str(), 0755) == 0)
    return true;
  int err = errno;
  struct stat st {};
  if (err == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return true;
  if (err == EEXIST) {
    SetLastError(kErrorAlreadyExists);
    return false;
  }
  return Fail(err);
}

// Wildcards work only in the last path component, and the names returned carry no folder. An empty
// result is explained by the last error: kErrorPathNotFound for a missing folder,
// kErrorFileNotFound when nothing matched.
std::vector<FindData> FindFiles(const std::string &pattern) {
  std::vector<FindData> found;
  std::string folder = PathFolder(pattern);
  std::string name_pattern = ToFnmatchPattern(PathFileName(pattern));
  DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    SetLastError(errno == ENOENT ? kErrorPathNotFound : ErrorFromErrno(errno));
    return found;
  }
  while (dirent *entry = readdir(dir)) {
    const char *name = entry->d_name;
    if (std::string_view(name) == "." || std::string_view(name) == "..")
      continue;
    if (name_pattern.empty() || !MatchesPattern(name_pattern, name))
      continue;
    FindData data;
    data.name = name;
    struct stat st {};
    std::string full = JoinPath(folder, name);
    // A link is described by its target, or by itself when the target is missing. If both calls
    // fail, the entry is still listed with FindData's initial values.
    if (stat(full.c_str(), &st) == 0 || lstat(full.c_str(), &st) == 0) {
      data.is_directory = S_ISDIR(st.st_mode);
      data.size = data.is_directory ? 0 : static_cast<uint64_t>(st.st_size);
    }
    found.push_back(std::move(data));
  }
  closedir(dir);
  // Directory order is arbitrary here; NTFS lists names in order.
  std::sort(found.begin(), found.end(),
            [](const FindData &a, const FindData &b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; });
  SetLastError(found.empty() ? kErrorFileNotFound : kErrorSuccess);
  return found;
}

bool GetDiskFreeSpace(const std::string &path, uint64_t *free_bytes) {
  struct statvfs vfs {};
  if (statvfs(path.c_str(), &vfs) != 0)
    return Fail(errno);
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
  // 4096 bytes give 4,096,000.
  if (free_bytes)
    *free_bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return true;
}

std::string GetCurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) {
      buffer.resize(buffer.find('\0'));
      return buffer;
    }
    if (errno != ERANGE) {
      Fail(errno);
      return {};
    }
    // ERANGE means the path did not fit, so the buffer doubles from 256 to 512 and so on until it
    // does.
    buffer.resize(buffer.size() * 2);
  }
}

// The working directory belongs to the whole process, so this changes how relative paths resolve
// on every thread.
bool SetCurrentDirectory(const std::string &path) {
  if (chdir(path.c_str()) != 0)
    return Fail(errno);
  return true;
}

// Standard error then shares the file's open description, with its position and share lock, so
// both outlive the closing of the handle.
bool SetStdErrorHandle(const FileHandle &file) {
  if (!CheckHandle(file))
    return false;
  int rc;
  do {
    rc = dup2(file.Fd(), STDERR_FILENO);
  } while (rc < 0 && (errno == EINTR || errno == EBUSY));
  if (rc < 0)
    return Fail(errno);
  return true;
}

std::string PathFolder(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return {};
  // The root keeps its '/': "/x" lies in "/", not in the working folder.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A path ending in '/' gives an empty name, for which FindFiles finds nothing.
std::string PathFileName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty folder adds no '/', since "/name" would point to the root instead of the working
// folder.
std::string JoinPath(const std::string &folder, const std::string &name) {
  if (folder.empty())
    return name;
  if (folder.back() == '/')
    return folder + name;
  return folder + "/" + name;
}

} // namespace plat

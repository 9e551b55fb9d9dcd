/*
 * Opens, reads and writes regular files and puts failures into sentences that name the file. File
 * opens go through OpenUserFile, which opens without waiting, checks the descriptor it got rather
 * than the path, and empties a file only after that check; ReadUserFile, WriteUserFile and
 * OpenUserFileStream build on it. ResolveInFolder stands apart: it opens nothing and yields a path
 * for the caller to use.
 */
#include "platform/core/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace plat {

namespace {

std::string Quoted(const std::string &path) { return "'" + path + "'"; }

int ModeFlags(UserFileMode mode) {
  switch (mode) {
  case UserFileMode::kRead:
    return O_RDONLY;
  case UserFileMode::kReplace:
    // No O_TRUNC here: OpenUserFile truncates later, once fstat has shown a regular file.
    return O_WRONLY | O_CREAT;
  case UserFileMode::kAppend:
    return O_WRONLY | O_CREAT | O_APPEND;
  case UserFileMode::kNewOnly:
    return O_WRONLY | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

// fdopen does not truncate for "wb", so kReplace relies on the ftruncate in OpenUserFile. The mode
// must fit the flags from ModeFlags, or fdopen may refuse it.
const char *StreamMode(UserFileMode mode) {
  switch (mode) {
  case UserFileMode::kRead:
    return "rb";
  case UserFileMode::kAppend:
    return "ab";
  case UserFileMode::kReplace:
  case UserFileMode::kNewOnly:
    return "wb";
  }
  return "rb";
}

} // namespace

FileHandle OpenUserFile(const std::string &path, UserFileMode mode, int &error, std::string &refusal, bool noFollow) {
  error = 0;
  refusal.clear();
  if (path.empty()) {
    error = ENOENT;
    refusal = "The file name is empty.";
    return FileHandle();
  }
  // O_NONBLOCK: opening a FIFO waits for its other end otherwise; a regular
  // file ignores the flag, and nothing but a regular file is kept.
  const int flags = ModeFlags(mode) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (noFollow ? O_NOFOLLOW : 0);
  FileHandle file(::open(path.c_str(), flags, 0666));
  if (!file.Valid()) {
    // errno is saved first, because building the sentence may change it. With O_NONBLOCK, opening
    // a FIFO for writing while nobody reads it fails with ENXIO, so that code gets the same
    // wording as the type check below.
    error = errno;
    if (error == ELOOP && noFollow)
      refusal = Quoted(path) + " is a link; give the file's own name.";
    else if (error == ENXIO)
      refusal = Quoted(path) + " is not a regular file.";
    else
      refusal = Quoted(path) + " cannot be opened: " + std::strerror(error) + ".";
    return FileHandle();
  }
  // Starts zeroed, so a failed fstat reads as neither regular file nor folder and gives EINVAL.
  struct stat facts {};
  if (::fstat(file.Fd(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
    error = S_ISDIR(facts.st_mode) ? EISDIR : EINVAL;
    refusal = Quoted(path) + (S_ISDIR(facts.st_mode) ? " is a folder, not a file." : " is not a regular file.");
    return FileHandle();
  }
  // Back to blocking reads and writes: a regular file never waits long, and
  // stdio over the descriptor expects them.
  const int status = ::fcntl(file.Fd(), F_GETFL);
  if (status >= 0)
    (void)::fcntl(file.Fd(), F_SETFL, status & ~O_NONBLOCK);
  if (mode == UserFileMode::kReplace && ::ftruncate(file.Fd(), 0) != 0) {
    error = errno;
    refusal = Quoted(path) + " cannot be emptied: " + std::strerror(error) + ".";
    return FileHandle();
  }
  return file;
}

UserFileText ReadUserFile(const std::string &path, const UserFileBounds &bounds) {
  UserFileText out;
  FileHandle file = OpenUserFile(path, UserFileMode::kRead, out.error, out.refusal);
  if (!file.Valid())
    return out;
  const std::string tooLarge = Quoted(path) + " is larger than " + std::to_string(bounds.maxBytes) +
                               " bytes (the bound of a " + bounds.kind + ").";
  struct stat facts {};
  // Refuses a file that is already too large before reading any of it; a file of exactly maxBytes
  // passes.
  if (::fstat(file.Fd(), &facts) == 0 && static_cast<uint64_t>(facts.st_size) > bounds.maxBytes) {
    out.error = EFBIG;
    out.refusal = tooLarge;
    return out;
  }
  // The size is read again as the bytes come: a file that grows while it is
  // read is refused at the bound as well.
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.Fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      out.error = errno;
      out.refusal = Quoted(path) + " cannot be read: " + std::strerror(out.error) + ".";
      return out;
    }
    if (n == 0)
      break;
    // Checked before appending, so `text` never exceeds the bound: with maxBytes 100 and 90 bytes
    // held, a read of 10 is kept and one of 11 refuses the file.
    if (text.size() + static_cast<size_t>(n) > bounds.maxBytes) {
      out.error = EFBIG;
      out.refusal = tooLarge;
      return out;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  out.text = std::move(text);
  return out;
}

size_t LineCount(std::string_view text) {
  const size_t feeds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  // "a\nb" has one feed and an unended last line, so 2; "a\nb\n" has two feeds and nothing after
  // them, also 2; an empty text has 0.
  return feeds + (text.empty() || text.back() == '\n' ? 0 : 1);
}

std::string ItemBoundRefusal(const std::string &path, const UserFileBounds &bounds) {
  return Quoted(path) + " holds more than " + std::to_string(bounds.maxItems) + " items (the bound of a " +
         bounds.kind + ").";
}

std::string WriteUserFile(const std::string &path, std::string_view text) {
  int error = 0;
  std::string refusal;
  FileHandle file = OpenUserFile(path, UserFileMode::kReplace, error, refusal);
  if (!file.Valid())
    return refusal;
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(file.Fd(), text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    // A write of 0 bytes sets no errno, so it is reported as EIO rather than tried again without
    // end.
    return Quoted(path) + " cannot be written: " + std::strerror(n < 0 ? errno : EIO) + ".";
  }
  // A failed close can lose the last bytes written: it is a failed write.
  if (::close(file.Release()) != 0)
    return Quoted(path) + " cannot be written: " + std::strerror(errno) + ".";
  return std::string();
}

UserFileStream OpenUserFileStream(const std::string &path, UserFileMode mode, std::string &refusal, bool noFollow,
                                  int *error) {
  int failed = 0;
  FileHandle file = OpenUserFile(path, mode, failed, refusal, noFollow);
  if (error)
    *error = failed;
  if (!file.Valid())
    return UserFileStream(nullptr, &std::fclose);
  std::FILE *stream = ::fdopen(file.Fd(), StreamMode(mode));
  if (!stream) {
    refusal = Quoted(path) + " cannot be opened: " + std::strerror(errno) + ".";
    return UserFileStream(nullptr, &std::fclose);
  }
  (void)file.Release(); // the stream owns the descriptor now
  return UserFileStream(stream, &std::fclose);
}

std::optional<std::string> ResolveInFolder(const std::string &folder, const std::string &name, std::string &refusal) {
  namespace fs = std::filesystem;
  refusal.clear();
  const fs::path base = fs::path(folder).lexically_normal();
  // An absolute `name` replaces `base` here, so it is accepted only when it lies under the folder.
  // For folder "/d", "sub/../a" gives "/d/a" and `inside` "a"; "../a" gives "/a" and `inside`
  // "../a", refused by its first part; "." leaves `inside` as ".", the folder itself.
  const fs::path full = (base / fs::path(name)).lexically_normal();
  const fs::path inside = full.lexically_relative(base);
  if (name.empty() || inside.empty() || *inside.begin() == ".." || *inside.begin() == "." || !base.is_absolute()) {
    refusal = Quoted(name) + " is not a file name inside " + Quoted(folder) + ".";
    return std::nullopt;
  }
  fs::path walked = base;
  // Checks each step below the folder: for "sub/a" first "/d/sub", then "/d/sub/a". symlink_status
  // does not follow links, and a part that does not exist passes, so a file yet to be created can
  // be named.
  for (const fs::path &part : inside) {
    walked /= part;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(walked, error);
    if (!error && fs::is_symlink(status)) {
      refusal = Quoted(name) + " passes through the link " + Quoted(walked.string()) + "; give the file's own name.";
      return std::nullopt;
    }
  }
  return full.string();
}

} // namespace plat

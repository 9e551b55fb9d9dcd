#pragma once
// The one way the station opens a file a trader names or that it finds in one
// of its folders (imports, exports, templates, bench files, logs beside them).
//
// Only a regular file is taken, after following links; a FIFO, a device or a
// folder in its place is refused at once instead of holding the station (the
// open never waits: O_NONBLOCK, then fstat). A read is bounded: every kind of
// file names its own size and item bounds, and a file past them is refused
// whole, so nothing is half-loaded. Refusals come back as one sentence naming
// the file; the caller shows it and writes it to the trace (this layer sits
// below the trace log).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/File.h"

namespace plat {

// What one kind of file may hold. `kind` names it in refusals ("basket
// template"); `maxItems` is the lines, rows or entries its reader takes.
struct UserFileBounds {
  const char *kind = "file";
  uint64_t maxBytes = 0;
  size_t maxItems = 0;
};

// A whole file's bytes, or why there are none: `error` is the system's errno
// (ENOENT for a missing file, EINVAL for a file that is no regular file,
// EFBIG past the size bound) and `refusal` the sentence for the trader.
struct UserFileText {
  std::optional<std::string> text;
  int error = 0;
  std::string refusal;
  explicit operator bool() const { return text.has_value(); }
};

UserFileText ReadUserFile(const std::string &path, const UserFileBounds &bounds);

// Lines of a text, the last one counted whether or not a line feed ends it.
size_t LineCount(std::string_view text);

// "'x.bsk' holds more than 20000 items (the bound of a basket template)."
std::string ItemBoundRefusal(const std::string &path, const UserFileBounds &bounds);

enum class UserFileMode {
  kRead,    // an existing file
  kReplace, // created or emptied (emptied only once it is known to be a regular file)
  kAppend,  // created or added to
  kNewOnly, // created; refused when the name exists (a link among them)
};

// Opens a user file; an invalid handle with `error` (errno) and `refusal`
// otherwise. `noFollow` refuses a link in the last part of the name.
FileHandle OpenUserFile(const std::string &path, UserFileMode mode, int &error, std::string &refusal,
                        bool noFollow = false);

// Replaces the file's contents with `text`; empty when all of it was written,
// the refusal or the system's text of the failure otherwise.
std::string WriteUserFile(const std::string &path, std::string_view text);

// A stdio stream over an opened user file, for writers that write as they go.
using UserFileStream = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;
// `error`, when given, gets the errno of a failed open (as OpenUserFile).
UserFileStream OpenUserFileStream(const std::string &path, UserFileMode mode, std::string &refusal,
                                  bool noFollow = false, int *error = nullptr);

// The file `name` names inside `folder` (a relative name is taken from the
// folder), or nullopt with the refusal: a name that leaves the folder (".."
// past it, an absolute name elsewhere) or that passes through or names a
// link. The name is resolved by its text, so a link is refused even where it
// would lead back inside.
std::optional<std::string> ResolveInFolder(const std::string &folder, const std::string &name, std::string &refusal);

} // namespace plat

#pragma once
// Files with the Windows behaviour the station relies on: share modes (a file
// held by another opener that does not share it gives a sharing violation),
// create dispositions, and the find-by-pattern and rename rules.
// Paths use '/'; a relative path is taken from the working folder.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace plat {

enum FileAccess : uint32_t { kGenericRead = 1, kGenericWrite = 2 };
enum FileShare : uint32_t { kShareNone = 0, kShareRead = 1, kShareWrite = 2, kShareDelete = 4 };
enum FileDisposition : uint32_t {
  kCreateNew = 1,       // fails with kErrorFileExists when the file exists
  kCreateAlways = 2,    // creates or empties
  kOpenExisting = 3,    // fails with kErrorFileNotFound when absent
  kOpenAlways = 4,      // opens or creates
  kTruncateExisting = 5 // opens an existing file and empties it
};
enum FileFlags : uint32_t {
  kFlagRandomAccess = 1,
  kFlagTemporary = 2,
  kFlagNotContentIndexed = 4,
  kFlagOwnerOnly = 8 // a created file gets owner-only permissions
};
enum SeekOrigin : uint32_t { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// An open file; closes itself. Move-only.
class FileHandle {
public:
  FileHandle() = default;
  explicit FileHandle(int fd) : m_fd(fd) {}
  ~FileHandle();
  FileHandle(FileHandle &&other) noexcept;
  FileHandle &operator=(FileHandle &&other) noexcept;
  FileHandle(const FileHandle &) = delete;
  FileHandle &operator=(const FileHandle &) = delete;

  bool Valid() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }
  void Close();
  // Gives the descriptor up to a new owner (a stdio stream); the handle is
  // invalid after.
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

private:
  int m_fd = -1;
};

// Opens or creates a file. An opener that shares neither reads nor writes
// holds the file exclusively; any share mode without kShareWrite, or any
// write access without kShareRead, also excludes every other opener. On
// failure the handle is invalid and GetLastError() says why
// (kErrorSharingViolation when another opener holds the file).
FileHandle CreateFile(const std::string &path, uint32_t access, uint32_t share, uint32_t disposition,
                      uint32_t flags = 0);

bool WriteFile(FileHandle &file, const void *data, uint32_t count, uint32_t *written);
bool ReadFile(FileHandle &file, void *buffer, uint32_t count, uint32_t *read);
bool SetFilePointer(FileHandle &file, int64_t offset, SeekOrigin origin, int64_t *new_position = nullptr);
bool SetEndOfFile(FileHandle &file);
bool FlushFileBuffers(FileHandle &file);
int64_t GetFileSize(const FileHandle &file); // -1 on error

bool DeleteFile(const std::string &path);
// Fails when the destination exists, as on Windows.
bool MoveFile(const std::string &from, const std::string &to);
bool FileExists(const std::string &path);
bool CreateDirectory(const std::string &path); // one level; true when it exists

struct FindData {
  std::string name; // without folder
  uint64_t size = 0;
  bool is_directory = false;
};
// Files of the folder part of the pattern whose names match its last part
// ('*' and '?', compared without case); "." and ".." are never returned.
// Sets kErrorFileNotFound when nothing matches.
std::vector<FindData> FindFiles(const std::string &pattern);

// Free bytes available to the caller on the volume of the path.
bool GetDiskFreeSpace(const std::string &path, uint64_t *free_bytes);

std::string GetCurrentDirectory();
bool SetCurrentDirectory(const std::string &path);

// Makes the file the process's standard-error output.
bool SetStdErrorHandle(const FileHandle &file);

// Folder part of a path (up to, not including, the last '/'); "" when none.
std::string PathFolder(const std::string &path);
// Name part of a path (after the last '/').
std::string PathFileName(const std::string &path);
std::string JoinPath(const std::string &folder, const std::string &name);

} // namespace plat

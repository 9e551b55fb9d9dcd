#pragma once
// Basic types of the platform layer: the Windows-style time forms, error
// codes and the thread-local "last error" that the platform calls set.
#include <cstdint>

namespace plat {

// 100-nanosecond units since 1 January 1601 (UTC unless a name says local).
using FileTime = int64_t;

constexpr FileTime kFileTimePerMs = 10'000;
constexpr FileTime kFileTimePerSecond = 10'000'000;
constexpr FileTime kFileTimePerHour = 36'000'000'000LL;
// 1 January 1970 in file-time units.
constexpr FileTime kUnixEpochFileTime = 116'444'736'000'000'000LL;

// Broken-down calendar record; day of week counts from Sunday = 0.
struct SystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// Error codes with the values the station's code compares against.
enum : uint32_t {
  kErrorSuccess = 0,
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 8,
  kErrorNoMoreFiles = 18,
  kErrorWriteFault = 29,
  kErrorReadFault = 30,
  kErrorSharingViolation = 32,
  kErrorHandleEof = 38,
  kErrorFileExists = 80,
  kErrorInvalidParameter = 87,
  kErrorInsufficientBuffer = 122,
  kErrorAlreadyExists = 183,
  kErrorMoreData = 234,
  kErrorNoMoreItems = 259,
};

uint32_t GetLastError();
void SetLastError(uint32_t code);
// Maps an errno value onto the codes above (kErrorAccessDenied for EACCES...).
uint32_t ErrorFromErrno(int err);

} // namespace plat

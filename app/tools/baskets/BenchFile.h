#pragma once
// Bench files: the text file ".Bch" that carries a sent (or benchmarked)
// basket across restarts of the program. It holds the basket's header, its
// fill adjustments and one row per line with target, sent, cancelled and
// executed quantities, benchmark price and executed money; a basket's
// currency and computed figures are worked out again after a read.
//
// Files are written with CR LF line ends, whole or not at all (a crash in
// the middle of a write leaves the previous file), and read with either
// ending. A line over 255 characters is one error and none of it is read.
// A bench key (the file's stem) holds only letters, digits, '_' and '-':
// a basket with any other key gets no file. User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

namespace qel {

class Basket;
class BasketServices;
class BasketTemplateStore;

inline constexpr size_t kBenchLineLength = 255;
// What WriteBenchFile answers for a basket whose key cannot name a file.
inline constexpr int kBenchKeyRefused = 22; // EINVAL

// True for a non-empty text of letters, digits, '_' and '-'.
bool IsBenchKey(std::string_view key);

// The basket key of the parts followed by ".Bch".
std::string FormatBenchFileName(const std::string &branch, int32_t date, const std::string &station,
                                const std::string &basketId);

// The folder of the setting "FilesDirectory": a stored file pattern (a '*'
// after the first character) is cut at its last separator; '\\' and '/'
// both separate, and the result ends with '/'. Empty stays empty (the
// working folder).
std::string BenchFolderFromSetting(std::string value);

// "%A, %B %d, %Y %H:%M:%S" of a local time, in English.
std::string FormatBenchSavedTime(const plat::SystemTime &local);

// The whole file text for the basket as it stands, with CR LF line ends.
std::string FormatBenchFile(const Basket &basket, const plat::SystemTime &savedLocal);

// Writes the basket's bench file into the folder (the basket must have an id
// by now): updates its side and figures first, records the path, and stamps
// its save time. 0, kBenchKeyRefused (logged, no file), or the system error
// number (logged and shown as a file error).
int WriteBenchFile(Basket &basket, const std::string &folder, BasketServices &services);

// One row "symbol;target;sent;cancelled;benchmark;executed;money;".
struct BenchRow {
  std::string symbol;
  double target = 0;
  int64_t sent = 0;
  int64_t cancelled = 0;
  double benchmark = 0;
  int64_t executed = 0;
  double money = 0;
  bool operator==(const BenchRow &) const = default;
};
// Null (logged, or given `refusal`, said there) unless all seven fields are
// present and each number takes its whole field within its range; the
// symbol is kept to 64 characters.
std::optional<BenchRow> ParseBenchRow(std::string_view row, std::string *refusal = nullptr);

// Reads the text of a bench file into an empty basket; `templates` may be
// null. Returns the number of lines that could not be read (logged once with
// `fileName`); what could be read is kept.
int ReadBenchText(Basket &basket, std::string_view text, const BasketTemplateStore *templates, BasketServices &services,
                  const std::string &fileName);

// Reads folder + fileName into an empty basket: 0, or the system error number
// (a missing file, 2, is not logged).
int LoadBenchFile(Basket &basket, const std::string &folder, const std::string &fileName,
                  const BasketTemplateStore *templates, BasketServices &services);

// The "BasketDate=" of a bench file's text; 0 when it has none that reads.
int32_t ReadBenchBasketDate(std::string_view text);

// What the start-up scan does with one bench file.
enum class BenchFileFate { kLoad, kLeave, kDelete };
// `days` of history are loaded (none when negative); a file is deleted only
// when both its write time and its basket date lie more than three days past
// that window, counted from the last UTC midnight before `now`. A basket date
// that does not read (0) keeps the file.
BenchFileFate DecideBenchFile(plat::FileTime written, int32_t basketDate, plat::FileTime now, int32_t days);

} // namespace qel

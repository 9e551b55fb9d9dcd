#pragma once
// The stock quote watch's stored forms: the watch record of section
// "QuoteWatch" (rectangle, name, stored list, visibility) and the stored list
// inside it (each row's text followed by "|", " " for a separator).
//
// "," separates the record's fields and "|" the list's entries, without
// escaping, so neither may stand in a name or a symbol: the windows refuse
// them at entry (HoldsRecordSeparator) and the writers here refuse to store
// a record that holds one, leaving the stored record as it was.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

inline constexpr int kMaxStockWatches = 15;
// The record is cut here before its visibility field is appended.
inline constexpr size_t kStockWatchRecordCut = 5092;
inline constexpr size_t kStockWatchNameLimit = 31;
// Entries this long or longer are no symbol of a stock watch.
inline constexpr size_t kStockWatchEntryLimit = 12;
inline constexpr char kStockWatchSection[] = "QuoteWatch";
inline constexpr char kStockWatchSeparatorRow[] = " ";

bool HoldsRecordSeparator(std::string_view text);

// "Window0" to "Window14".
std::string StockWatchKey(long n);
// "QuoteWatch " and the key: the name of a watch the trader did not name.
std::string DefaultStockWatchName(const std::string &key);

struct StockWatchRecord {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  std::string name;
  std::string storedList;
  bool visible = true;
  bool operator==(const StockWatchRecord &) const = default;
};
void PrintTo(const StockWatchRecord &record, std::ostream *os);

// The rows' texts in order, each followed by "|"; none (logged) when a row
// holds "," or "|".
std::optional<std::string> BuildStockWatchList(const std::vector<std::string> &rows);
// The rows a stored list gives: only entries followed by "|" count; " " is a
// separator row; an entry of 12 characters or more, one that repeats a row
// (ignoring case) and one holding "," (logged) are skipped.
std::vector<std::string> ParseStockWatchList(std::string_view storedList);

// The record as stored: "%ld,%ld,%ld,%ld,%s," with the list, cut at 5092
// characters (the entries lost are logged), then ",1," or ",0,". None
// (logged) when the name or the list holds ",", or the name "|".
std::optional<std::string> FormatStockWatchRecord(const StockWatchRecord &record);
// A stored value read back: four decimal numbers, the name (cut to 31), the
// list and the visibility (1 when absent). None when a number is missing or
// no number, or the name or the list is empty.
std::optional<StockWatchRecord> ParseStockWatchRecord(std::string_view value);

// The settings store under section "QuoteWatch".
bool SaveStockWatchRecord(const std::string &key, const StockWatchRecord &record);
// Read whole, however long the list. A usable record comes back; any other
// gives none and its key is emptied, except one that still holds a name and
// a list (a rectangle that is no number): that one is logged and kept.
std::optional<StockWatchRecord> RestoreStockWatchRecord(const std::string &key);
// The "&Delete" of the manager: the key stays, with an empty value.
bool EmptyStockWatchRecord(const std::string &key);
// The list an only watch opened empty starts from: "Input"/"QuoteWatchList",
// else "Input"/"Stocks", trimmed.
std::string StartingStockWatchList();

} // namespace qel

#include "app/marketdata/quotewatch/StockWatchRecord.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <ostream>

#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr char kStockWatchLog[] = "StockQuoteWatch";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<int32_t> ReadRectangleField(std::string_view text, const char *field) {
  const auto number = dov::ReadInt32(text, field);
  if (!number) {
    BugOutLog(1, kStockWatchLog, __LINE__, "CStockQuoteWatch::RestoreWatch() %s", number.error().Describe().c_str());
    return std::nullopt;
  }
  return *number;
}

} // namespace

bool HoldsRecordSeparator(std::string_view text) { return text.find_first_of(",|") != std::string_view::npos; }

std::string StockWatchKey(long n) { return fmt::sprintf("Window%ld", n); }

std::string DefaultStockWatchName(const std::string &key) { return "QuoteWatch " + key; }

void PrintTo(const StockWatchRecord &record, std::ostream *os) {
  *os << "{" << record.left << "," << record.top << "," << record.right << "," << record.bottom << " '" << record.name
      << "' '" << record.storedList << "' " << (record.visible ? "visible" : "hidden") << "}";
}

std::optional<std::string> BuildStockWatchList(const std::vector<std::string> &rows) {
  std::string list;
  for (const std::string &row : rows) {
    if (HoldsRecordSeparator(row)) {
      BugOutLog(1, kStockWatchLog, __LINE__, "CStockQuoteWatch::RebuildSymbolList() refused '%s': it holds ',' or '|'",
                row.c_str());
      return std::nullopt;
    }
    list += row;
    list += '|';
  }
  return list;
}

std::vector<std::string> ParseStockWatchList(std::string_view storedList) {
  std::vector<std::string> rows;
  std::vector<std::string_view> entries = SplitAt(storedList, '|');
  entries.pop_back(); // what follows the last "|" was cut off
  for (std::string_view entry : entries) {
    if (entry == kStockWatchSeparatorRow) {
      rows.emplace_back(entry);
      continue;
    }
    if (entry.size() >= kStockWatchEntryLimit)
      continue;
    if (entry.find(',') != std::string_view::npos) {
      BugOutLog(1, kStockWatchLog, __LINE__, "CStockQuoteWatch::LoadSymbolList() skipped '%.*s': it holds ','",
                static_cast<int>(entry.size()), entry.data());
      continue;
    }
    const bool listed =
        std::any_of(rows.begin(), rows.end(), [&](const std::string &row) { return SameIgnoringCase(row, entry); });
    if (!listed)
      rows.emplace_back(entry);
  }
  return rows;
}

std::optional<std::string> FormatStockWatchRecord(const StockWatchRecord &record) {
  if (HoldsRecordSeparator(record.name) || record.storedList.find(',') != std::string::npos) {
    BugOutLog(1, kStockWatchLog, __LINE__, "CStockQuoteWatch::SaveWatch() refused the record of '%s': ',' or '|' in it",
              record.name.c_str());
    return std::nullopt;
  }
  std::string value = fmt::sprintf("%ld,%ld,%ld,%ld,%s,", static_cast<long>(record.left), static_cast<long>(record.top),
                                   static_cast<long>(record.right), static_cast<long>(record.bottom), record.name) +
                      record.storedList;
  if (value.size() > kStockWatchRecordCut) {
    // The reader drops an entry whose "|" was cut off; say how many go.
    const size_t kept = static_cast<size_t>(std::count(value.begin(), value.begin() + kStockWatchRecordCut, '|'));
    const size_t all = static_cast<size_t>(std::count(value.begin(), value.end(), '|'));
    BugOutLog(1, kStockWatchLog, __LINE__,
              "CStockQuoteWatch::SaveWatch() the record of '%s' is cut at %zu characters: %zu of %zu entries dropped",
              record.name.c_str(), kStockWatchRecordCut, all - kept, all);
    value.resize(kStockWatchRecordCut);
  }
  value += record.visible ? ",1," : ",0,";
  return value;
}

std::optional<StockWatchRecord> ParseStockWatchRecord(std::string_view value) {
  const std::vector<std::string_view> fields = SplitAt(value, ',');
  if (fields.size() < 6)
    return std::nullopt;
  StockWatchRecord record;
  const char *names[] = {"left", "top", "right", "bottom"};
  int32_t *targets[] = {&record.left, &record.top, &record.right, &record.bottom};
  for (size_t i = 0; i < 4; ++i) {
    const std::optional<int32_t> number = ReadRectangleField(fields[i], names[i]);
    if (!number)
      return std::nullopt;
    *targets[i] = *number;
  }
  record.name = std::string(fields[4].substr(0, kStockWatchNameLimit));
  record.storedList = std::string(fields[5]);
  if (record.name.empty() || record.storedList.empty())
    return std::nullopt;
  if (fields.size() > 6 && !fields[6].empty()) {
    const auto shown = dov::ReadInt32(fields[6], "visibility");
    if (shown)
      record.visible = *shown != 0;
    else
      BugOutLog(1, kStockWatchLog, __LINE__, "CStockQuoteWatch::RestoreWatch() %s; shown",
                shown.error().Describe().c_str());
  }
  return record;
}

bool SaveStockWatchRecord(const std::string &key, const StockWatchRecord &record) {
  const std::optional<std::string> value = FormatStockWatchRecord(record);
  return value && dov::WriteIniString(kStockWatchSection, key, *value);
}

std::optional<StockWatchRecord> RestoreStockWatchRecord(const std::string &key) {
  const std::string value = dov::GetIniStringWhole(kStockWatchSection, key, "");
  std::optional<StockWatchRecord> record = ParseStockWatchRecord(value);
  if (record)
    return record;
  // A record without a name or a list holds nothing to keep: the key is
  // emptied. One whose rectangle cannot be read still holds the trader's
  // list, so it stays for a later version or a hand to mend.
  const std::vector<std::string_view> fields = SplitAt(value, ',');
  if (fields.size() >= 6 && !fields[4].empty() && !fields[5].empty())
    BugOutLog(1, kStockWatchLog, __LINE__, "CStockQuoteWatch::RestoreWatch() %s of \"%s\" is no usable record; kept",
              key.c_str(), kStockWatchSection);
  else
    dov::WriteIniString(kStockWatchSection, key, "");
  return std::nullopt;
}

bool EmptyStockWatchRecord(const std::string &key) { return dov::WriteIniString(kStockWatchSection, key, ""); }

std::string StartingStockWatchList() {
  std::string list = TrimmedCopy(dov::GetIniString("Input", "QuoteWatchList", ""));
  if (list.empty())
    list = TrimmedCopy(dov::GetIniString("Input", "Stocks", ""));
  return list;
}

} // namespace qel

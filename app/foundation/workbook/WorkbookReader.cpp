/*
 * Turns a workbook or separated text file into a grid of typed cells, and turns typed references
 * such as "B2" into the range to keep. ReadFile picks the format from the path, loads the bytes
 * within the size limit and passes them to ReadBytes, which chooses the reader; an .xls goes
 * straight to ReadXlsFile, whose library wants a file name. Separated text is stored cell by cell
 * through Put. Crop comes last, so a range is cut only from a sheet that was read without failure;
 * otherwise the sheet is cleared.
 */
#include "app/foundation/workbook/WorkbookReader.h"
#include "platform/core/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qel {

namespace {

// Both limits are zero-based indexes, not counts: checks use ">" and a message that states a count
// adds one.
constexpr int32_t kWorkbookLastColumn = 16383; // XFD
constexpr int32_t kWorkbookLastRow = 1048575;

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The result is a view into the caller's text and lives no longer than that text. Line ends are
// not trimmed.
std::string_view TrimmedSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

} // namespace

// --- references

std::optional<std::pair<int32_t, int32_t>> ParseCellReference(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && text[at] == '$')
    ++at;
  int64_t column = 0;
  size_t letters = 0;
  while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
    // Three letters and seven digits are enough for the last cell, XFD1048576, and stopping there
    // keeps a long input from overflowing the sums. Leading zeros count as digits, so "A00000001"
    // is refused.
    if (++letters > 3)
      return std::nullopt;
    // Letters count from 1 to 26 with no zero: "AA" is 1 * 26 + 1 = 27, index 26, and "XFD" is 24
    // * 676 + 6 * 26 + 4 = 16384, index 16383.
    column = column * 26 + (std::toupper(static_cast<unsigned char>(text[at])) - 'A' + 1);
    ++at;
  }
  if (letters == 0)
    return std::nullopt;
  if (at < text.size() && text[at] == '$')
    ++at;
  int64_t row = 0;
  size_t digits = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    if (++digits > 7)
      return std::nullopt;
    row = row * 10 + (text[at] - '0');
    ++at;
  }
  // The whole text must be used up, so a trailing blank or a second reference is refused here.
  if (digits == 0 || at != text.size() || row < 1 || row - 1 > kWorkbookLastRow || column - 1 > kWorkbookLastColumn)
    return std::nullopt;
  return std::pair{static_cast<int32_t>(row - 1), static_cast<int32_t>(column - 1)};
}

std::optional<CellRange> ParseCellRange(std::string_view first, std::string_view last) {
  const auto a = ParseCellReference(TrimmedSpaces(first));
  const auto b = ParseCellReference(TrimmedSpaces(last));
  if (!a || !b)
    return std::nullopt;
  // Rows and columns are ordered separately, so "D2" and "A9" also give A2 to D9. The ends are
  // real indexes, never the open -1.
  return CellRange{.firstRow = std::min(a->first, b->first),
                   .firstColumn = std::min(a->second, b->second),
                   .lastRow = std::max(a->first, b->first),
                   .lastColumn = std::max(a->second, b->second)};
}

// --- the sheet

int32_t WorkbookSheet::ColumnCount() const {
  size_t widest = 0;
  for (const auto &row : m_rows)
    widest = std::max(widest, row.size());
  return static_cast<int32_t>(widest);
}

const WorkbookCell &WorkbookSheet::At(int32_t row, int32_t column) const {
  // One shared empty cell lets At return a reference for places outside the sheet too. The column
  // is checked against its own row, since rows differ in length.
  static const WorkbookCell kEmpty;
  if (row < 0 || column < 0 || row >= RowCount() || static_cast<size_t>(column) >= m_rows[row].size())
    return kEmpty;
  return m_rows[row][column];
}

CellRange WorkbookSheet::Reach(const CellRange &range) const {
  // With ten rows, an end of -1 or 1048575 becomes 9 and an end of 4 stays 4. An empty sheet gives
  // -1, so a loop from first to last does not run.
  const auto cut = [](int32_t last, int32_t count) { return last < 0 ? count - 1 : std::min(last, count - 1); };
  return {.firstRow = range.firstRow,
          .firstColumn = range.firstColumn,
          .lastRow = cut(range.lastRow, RowCount()),
          .lastColumn = cut(range.lastColumn, ColumnCount())};
}

// Expects a range already cut by Reach: an end of -1 would give no cells here, and a far one would
// add an empty cell for each column up to it.
std::vector<WorkbookCell> WorkbookSheet::RangeCells(int32_t row, const CellRange &range) const {
  std::vector<WorkbookCell> cells;
  for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column)
    cells.push_back(At(row, column));
  return cells;
}

const std::vector<WorkbookCell> &WorkbookSheet::Row(int32_t row) const {
  static const std::vector<WorkbookCell> kNone;
  return row < 0 || row >= RowCount() ? kNone : m_rows[row];
}

// Row and column must not be negative. Growing can move the cells, so a reference from one Put
// must not be used after the next.
WorkbookCell &WorkbookSheet::Put(int32_t row, int32_t column) {
  if (m_rows.size() <= static_cast<size_t>(row))
    m_rows.resize(static_cast<size_t>(row) + 1);
  std::vector<WorkbookCell> &cells = m_rows[row];
  if (cells.size() <= static_cast<size_t>(column))
    cells.resize(static_cast<size_t>(column) + 1);
  return cells[column];
}

// Columns are cut at each row's own length, not at the widest row as in Reach, so short rows stay
// short. A row without cells in the range is kept empty, which holds the later rows in place.
void WorkbookSheet::Crop(const CellRange &range) {
  const int32_t lastRow = range.lastRow < 0 ? RowCount() - 1 : std::min(range.lastRow, RowCount() - 1);
  std::vector<std::vector<WorkbookCell>> kept;
  for (int32_t r = range.firstRow; r <= lastRow; ++r) {
    std::vector<WorkbookCell> &cells = m_rows[r];
    std::vector<WorkbookCell> row;
    const int32_t end = static_cast<int32_t>(cells.size());
    const int32_t lastColumn = range.lastColumn < 0 ? end - 1 : std::min(range.lastColumn, end - 1);
    for (int32_t c = range.firstColumn; c <= lastColumn; ++c)
      row.push_back(std::move(cells[c]));
    kept.push_back(std::move(row));
  }
  m_rows = std::move(kept);
}

// --- typing of separated text

WorkbookCell TypedTextCell(std::string_view text) {
  WorkbookCell cell;
  const std::string_view value = TrimmedSpaces(text);
  if (value.empty()) {
    // Blanks alone stay text, blanks included; only a field of no characters gives an empty cell.
    if (!text.empty()) {
      cell.kind = CellKind::kText;
      cell.text = std::string(text);
    }
    return cell;
  }
  int64_t whole = 0;
  const char *end = value.data() + value.size();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over. A lone "+" then
  // leaves nothing to parse and ends as text.
  const char *begin = value.data() + (value.front() == '+' ? 1 : 0);
  // Requiring at == end refuses a number with a tail: "1e3" stops at the "e" here and is read
  // below as 1000. A value past 64 bits fails with a range error and also goes on to the float.
  if (auto [at, failure] = std::from_chars(begin, end, whole); failure == std::errc() && at == end) {
    cell.kind = CellKind::kInt;
    cell.whole = whole;
    cell.number = static_cast<double>(whole);
    return cell;
  }
  double number = 0;
  // from_chars accepts "nan" and "inf" as well; isfinite sends them on to text.
  if (auto [at, failure] = std::from_chars(begin, end, number);
      failure == std::errc() && at == end && std::isfinite(number)) {
    cell.kind = CellKind::kFloat;
    cell.number = number;
    return cell;
  }
  cell.kind = CellKind::kText;
  // Text keeps the blanks around it; the trimmed value served only the number tests.
  cell.text = std::string(text);
  return cell;
}

// --- reading

WorkbookFormat WorkbookReader::FormatOfPath(const std::string &path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: in "dir.xls/file" the dot is at 3 and the
  // slash at 7, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return WorkbookFormat::kUnknown;
  const std::string extension = LowerCase(path.substr(dot + 1));
  if (extension == "xlsx")
    return WorkbookFormat::kXlsx;
  if (extension == "xls")
    return WorkbookFormat::kXls;
  if (extension == "csv")
    return WorkbookFormat::kCsv;
  if (extension == "txt")
    return WorkbookFormat::kTabText;
  return WorkbookFormat::kUnknown;
}

bool WorkbookReader::ReadFile(const std::string &path, WorkbookSheet &out, std::string &error,
                              const std::optional<CellRange> &range, int sheetIndex) const {
  out.Clear();
  const WorkbookFormat format = FormatOfPath(path);
  if (format == WorkbookFormat::kUnknown) {
    error = "'" + path + "' is not a workbook, .csv or .txt file";
    return false;
  }
  const plat::UserFileBounds bounds{.kind = "workbook", .maxBytes = m_limits.maxPartBytes, .maxItems = 0};
  if (format == WorkbookFormat::kXls) {
    // The reading library opens the name itself: it is checked through the
    // user-file opener first (a regular file within the bound).
    int failed = 0;
    std::string refusal;
    const plat::FileHandle file = plat::OpenUserFile(path, plat::UserFileMode::kRead, failed, refusal);
    struct stat facts {};
    if (!file.Valid() || ::fstat(file.Fd(), &facts) != 0) {
      error = file.Valid() ? "'" + path + "' cannot be opened" : refusal;
      return false;
    }
    if (static_cast<uint64_t>(facts.st_size) > m_limits.maxPartBytes) {
      error = "'" + path + "' is larger than " + std::to_string(m_limits.maxPartBytes) + " bytes";
      return false;
    }
    // This route does not pass through ReadBytes, so it must clear partly read cells and cut the
    // range itself.
    if (!ReadXlsFile(path, sheetIndex, out, error)) {
      out.Clear();
      return false;
    }
    if (range)
      out.Crop(*range);
    return true;
  }
  const plat::UserFileText file = plat::ReadUserFile(path, bounds);
  if (!file) {
    // Only the size failure is worded here, to name the limit in bytes; other failures pass on the
    // opener's text.
    error = file.error == EFBIG ? "'" + path + "' is larger than " + std::to_string(m_limits.maxPartBytes) + " bytes"
                                : file.refusal;
    return false;
  }
  return ReadBytes(*file.text, format, out, error, range, sheetIndex);
}

bool WorkbookReader::ReadBytes(std::string_view bytes, WorkbookFormat format, WorkbookSheet &out, std::string &error,
                               const std::optional<CellRange> &range, int sheetIndex) const {
  out.Clear();
  // Callers can hand in bytes without ReadFile, so the limit is tested here too.
  if (bytes.size() > m_limits.maxPartBytes) {
    error = "the file is larger than " + std::to_string(m_limits.maxPartBytes) + " bytes";
    return false;
  }
  if (sheetIndex < 0) {
    error = "no sheet " + std::to_string(sheetIndex);
    return false;
  }
  bool read = false;
  switch (format) {
  case WorkbookFormat::kXlsx:
    read = ReadXlsx(bytes, sheetIndex, out, error);
    break;
  case WorkbookFormat::kXls: {
    // The .xls library reads files only: the bytes go to a private scratch
    // file that is removed again at once.
    char scratch[] = "/tmp/qel-workbook-XXXXXX";
    // mkstemp writes the real name over the X's, so the array must be writable; ReadXlsFile and
    // unlink then use that name.
    const int descriptor = ::mkstemp(scratch);
    if (descriptor < 0) {
      error = "no scratch file for the workbook";
      return false;
    }
    size_t written = 0;
    // write may take fewer bytes than asked, so each turn goes on where the last stopped. An error
    // leaves written short, which the test below notices.
    while (written < bytes.size()) {
      const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
      if (n <= 0)
        break;
      written += static_cast<size_t>(n);
    }
    ::close(descriptor);
    // An incomplete copy is not handed to the library, and both outcomes go on to the unlink.
    read = written == bytes.size() && ReadXlsFile(scratch, sheetIndex, out, error);
    if (written != bytes.size())
      error = "the workbook could not be staged for reading";
    ::unlink(scratch);
    break;
  }
  case WorkbookFormat::kCsv:
  case WorkbookFormat::kTabText:
    if (sheetIndex != 0) {
      error = "a text file has one sheet only";
      return false;
    }
    read = ReadSeparated(bytes, format == WorkbookFormat::kCsv ? ',' : '\t', out, error);
    break;
  case WorkbookFormat::kUnknown:
    error = "not a workbook, .csv or .txt file";
    return false;
  }
  if (!read) {
    out.Clear();
    return false;
  }
  if (range)
    out.Crop(*range);
  return true;
}

bool WorkbookReader::ReadSeparated(std::string_view bytes, char separator, WorkbookSheet &out,
                                   std::string &error) const {
  // A byte-order mark of UTF-8 is not part of the first cell.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    bytes.remove_prefix(3);
  int32_t row = 0;
  int32_t column = 0;
  std::string field;
  bool quoted = false;    // inside quotes
  bool wasQuoted = false; // the field began with a quote
  bool lineHasData = false;
  auto finishField = [&]() -> bool {
    // This test must come first: the main loop returns finishField() for a field that is too long
    // and relies on it to set the error and give false.
    if (field.size() > m_limits.maxCellBytes) {
      error = "row " + std::to_string(row + 1) + " holds a cell longer than " + std::to_string(m_limits.maxCellBytes) +
              " bytes";
      return false;
    }
    if (column > kWorkbookLastColumn) {
      error = "row " + std::to_string(row + 1) + " has more than " + std::to_string(kWorkbookLastColumn + 1) + " cells";
      return false;
    }
    WorkbookCell cell = TypedTextCell(field);
    // A quoted value is text even when it looks like a number.
    if (wasQuoted && cell.kind != CellKind::kText && !field.empty()) {
      // A fresh cell drops the parsed number, and the text comes from field, so a quoted "00123"
      // keeps its zeros.
      cell = WorkbookCell{};
      cell.kind = CellKind::kText;
      cell.text = field;
    }
    // An empty cell is not stored but still moves the column on: in "X,,y" the y goes to column 2
    // and Put fills column 1. Trailing separators add no cells.
    if (cell.kind != CellKind::kEmpty)
      out.Put(row, column) = std::move(cell);
    field.clear();
    wasQuoted = false;
    ++column;
    return true;
  };
  auto finishLine = [&]() -> bool {
    if (!finishField())
      return false;
    ++row;
    column = 0;
    lineHasData = false;
    // Blank lines count too. With a limit of 3, ending the fourth line makes row 4 and fails; the
    // rows already stored are cleared by ReadBytes.
    if (row > m_limits.maxRows) {
      error = "the file has more than " + std::to_string(m_limits.maxRows) + " rows";
      return false;
    }
    return true;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes a doubled quote stands for one; skipping the second keeps it from closing
        // the field.
        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      // Tested at each byte, so a quote that never closes cannot gather the rest of the file.
      if (field.size() > m_limits.maxCellBytes)
        return finishField();
      continue;
    }
    // A quote opens a quoted field only at its start; later in a plain field it is an ordinary
    // character.
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = true;
      wasQuoted = true;
      lineHasData = true;
    } else if (c == separator) {
      lineHasData = true;
      if (!finishField())
        return false;
    } else if (c == '\r' || c == '\n') {
      // CR LF is one line end; without the skip the LF would end a second, empty line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
      if (!finishLine())
        return false;
    } else {
      field += c;
      lineHasData = true;
      if (field.size() > m_limits.maxCellBytes)
        return finishField();
    }
  }
  if (quoted) {
    error = "row " + std::to_string(row + 1) + " ends inside quotes";
    return false;
  }
  // A last line without its line end still counts.
  if (lineHasData || !field.empty())
    return finishLine();
  return true;
}

} // namespace qel

#pragma once
// Spreadsheets read without a spreadsheet program: the first (or a chosen)
// sheet of an .xlsx workbook, an .xls workbook, a comma-separated .csv file
// or a tab-separated .txt file, as typed cells. Every import of the station
// reads its files through here.
//
// Reading is all or nothing: a broken file, a file of another format or one
// past a limit gives an error text and no cells.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

enum class CellKind : uint8_t {
  kEmpty,
  kInt,   // whole, and number holds the same value
  kFloat, // number
  kText,  // text
  kError, // text holds the error's code ("#N/A", "#DIV/0!")
  kOther, // dates, times and yes/no values: text holds the value as the file
          // gives it ("TRUE", "2026-01-05", or a date's serial number)
};

struct WorkbookCell {
  CellKind kind = CellKind::kEmpty;
  int64_t whole = 0;
  double number = 0;
  std::string text;
};

enum class WorkbookFormat : uint8_t { kUnknown, kXlsx, kXls, kCsv, kTabText };

// Zero-based, inclusive. A last row or column of -1 runs to the sheet's end.
struct CellRange {
  int32_t firstRow = 0;
  int32_t firstColumn = 0;
  int32_t lastRow = -1;
  int32_t lastColumn = -1;
};

// "B12" as (row 11, column 1); nullopt for anything that is not a cell of a
// sheet (columns A..XFD, rows 1..1048576; letters in either case; "$"
// anchors allowed).
std::optional<std::pair<int32_t, int32_t>> ParseCellReference(std::string_view text);
// The range between two cell references as the trader types them ("A2",
// "F40"); the corners may come in either order.
std::optional<CellRange> ParseCellRange(std::string_view first, std::string_view last);

struct WorkbookLimits {
  size_t maxPartBytes = size_t{32} << 20; // a file, or one unpacked part of an .xlsx
  int32_t maxRows = 65536;
  size_t maxCellBytes = size_t{32} << 10;
};

class WorkbookSheet {
public:
  int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
  // The widest row's cell count.
  int32_t ColumnCount() const;
  // An empty cell outside the rows read.
  const WorkbookCell &At(int32_t row, int32_t column) const;
  const std::vector<WorkbookCell> &Row(int32_t row) const;
  // A range as far as the sheet goes: its last row and column cut to the
  // sheet's (an end of -1 runs to the sheet's last). A range typed to a far
  // corner is then read row by row, not cell by empty cell.
  CellRange Reach(const CellRange &range) const;
  // One row's cells across a range's columns (empty past a short row).
  std::vector<WorkbookCell> RangeCells(int32_t row, const CellRange &range) const;

  // For the readers: the cell at (row, column), made with the rows and
  // columns before it when missing.
  WorkbookCell &Put(int32_t row, int32_t column);
  void Clear() { m_rows.clear(); }
  // Keeps only the range, moved to (0, 0).
  void Crop(const CellRange &range);

private:
  std::vector<std::vector<WorkbookCell>> m_rows;
};

class WorkbookReader {
public:
  explicit WorkbookReader(WorkbookLimits limits = {}) : m_limits(limits) {}

  // By the path's extension, in any case: .xlsx, .xls, .csv, .txt.
  static WorkbookFormat FormatOfPath(const std::string &path);

  // The sheet (0: the first) of the file, cut to the range when one is
  // given. False with the error text when it cannot be read; out is then
  // empty.
  bool ReadFile(const std::string &path, WorkbookSheet &out, std::string &error,
                const std::optional<CellRange> &range = std::nullopt, int sheetIndex = 0) const;
  bool ReadBytes(std::string_view bytes, WorkbookFormat format, WorkbookSheet &out, std::string &error,
                 const std::optional<CellRange> &range = std::nullopt, int sheetIndex = 0) const;

  const WorkbookLimits &Limits() const { return m_limits; }

private:
  bool ReadXlsx(std::string_view bytes, int sheetIndex, WorkbookSheet &out, std::string &error) const;
  bool ReadXlsFile(const std::string &path, int sheetIndex, WorkbookSheet &out, std::string &error) const;
  bool ReadSeparated(std::string_view bytes, char separator, WorkbookSheet &out, std::string &error) const;

  WorkbookLimits m_limits;
};

// How a text cell of a separated file reads: empty, a whole number, a
// number, else text.
WorkbookCell TypedTextCell(std::string_view text);

} // namespace qel

/*
 * Builds a new stock watch from a text file, a workbook range or the clipboard. Each source is
 * reduced to one list in which every entry ends with '|', and the host makes the watch from it.
 * Files and pasted text go through StockListFromText, workbook cells through StockListFromCells.
 * The limit on open watches is checked first, and the size check comes before the watch is made.
 * Problems with single entries are logged and the entry skipped, while a refused import returns
 * false.
 */
#include "app/marketdata/quotewatch/StockWatchImport.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "libdov/log/BugOut.h"
#include "platform/core/File.h"
#include "platform/core/Types.h"

namespace qel {

namespace {

constexpr char kImportLog[] = "StockQuoteWatchManager";
// A blank is not a cut, so "BRK B" stays one entry. Neither is '|', which is why a token can still
// hold one and has to be refused later.
constexpr char kTokenCuts[] = ";\n\r\t,";

// Without a zero byte find gives npos, and substr then returns the whole text.
std::string_view UpToZeroByte(std::string_view text) { return text.substr(0, text.find('\0')); }

// Windows' own texts for the failures an open of a chosen file meets.
std::string FileErrorText(uint32_t code) {
  switch (code) {
  case plat::kErrorFileNotFound:
    return "The system cannot find the file specified.";
  case plat::kErrorPathNotFound:
    return "The system cannot find the path specified.";
  case plat::kErrorAccessDenied:
    return "Access is denied.";
  case plat::kErrorSharingViolation:
    return "The process cannot access the file because it is being used by another process.";
  default:
    return fmt::sprintf("The file could not be opened (error %u).", code);
  }
}

// Dots and slashes become blanks before trimming, so "brk.b" gives "BRK B", "ibm." gives "IBM",
// and a lone "." gives an empty token.
std::string ImportedToken(std::string_view raw) {
  std::string token(raw);
  std::replace_if(
      token.begin(), token.end(), [](char c) { return c == '/' || c == '.'; }, ' ');
  token = TrimmedCopy(token);
  // toupper is undefined for negative values, so each char goes through unsigned char first.
  std::transform(token.begin(), token.end(), token.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  return token;
}

} // namespace

// For "ibm,,brk.b;msft" the result is "IBM|BRK B|MSFT|": a run of cuts counts as one, so doubled
// commas add no row. A token that is empty after cleaning, such as a lone ".", becomes a separator
// row.
std::string StockListFromText(std::string_view text) {
  text = UpToZeroByte(text);
  std::string list;
  size_t position = 0;
  while (position < text.size()) {
    const size_t start = text.find_first_not_of(kTokenCuts, position);
    if (start == std::string_view::npos)
      break;
    // The last token has no cut behind it; min turns the npos into the end of the text.
    const size_t end = std::min(text.find_first_of(kTokenCuts, start), text.size());
    const std::string_view raw = text.substr(start, end - start);
    // Moved on before the checks below, since their continue would otherwise meet the same token
    // for ever.
    position = end;
    const std::string token = ImportedToken(raw);
    if (token.size() >= kStockWatchEntryLimit) {
      // The raw token is a view without an end mark, so its length is passed along with it.
      BugOutLog(1, kImportLog, __LINE__, "CStockQuoteWatchManager::StockWatchFromStockList() Parse Failed for '%.*s'",
                static_cast<int>(raw.size()), raw.data());
      continue;
    }
    // A '|' inside an entry would split it in two in the finished list.
    if (token.find('|') != std::string::npos) {
      BugOutLog(1, kImportLog, __LINE__,
                "CStockQuoteWatchManager::StockWatchFromStockList() refused '%.*s': it holds '|'",
                static_cast<int>(raw.size()), raw.data());
      continue;
    }
    list += token.empty() ? kStockWatchSeparatorRow : token;
    list += '|';
  }
  return list;
}

// Goes row by row, left to right within a row. Empty cells keep their place as a blank entry,
// while cells that are not text, or that hold a separator, are logged and leave no entry.
std::string StockListFromCells(const WorkbookSheet &sheet, const CellRange &range, const std::string &startCell) {
  std::string list;
  for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
    for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
      // Ends the work on a huge range early. The list returned is already over the limit, so
      // AcceptSize still refuses it.
      if (list.size() > kImportRefusedAbove)
        return list;
      const WorkbookCell &cell = sheet.At(row, column);
      // Offsets in the log count from 1, so the start cell itself is (1,1).
      const int offsetRow = row - range.firstRow + 1;
      const int offsetColumn = column - range.firstColumn + 1;
      if (cell.kind == CellKind::kEmpty) {
        list += " |";
        continue;
      }
      if (cell.kind != CellKind::kText) {
        BugOutLog(1, kImportLog, __LINE__,
                  "CStockQuoteWatchManager::OnButtonImport(): Could not convert cell to BSTR.  Start:%s Offset:(%i,%i)",
                  startCell.c_str(), offsetRow, offsetColumn);
        continue;
      }
      if (HoldsRecordSeparator(cell.text)) {
        BugOutLog(1, kImportLog, __LINE__,
                  "CStockQuoteWatchManager::OnButtonImport(): cell holds ',' or '|', skipped.  Start:%s Offset:(%i,%i)",
                  startCell.c_str(), offsetRow, offsetColumn);
        continue;
      }
      // Cell text is only trimmed; unlike tokens from a text file it keeps its case, dots and
      // slashes.
      const std::string text = TrimmedCopy(cell.text);
      list += text.empty() ? kStockWatchSeparatorRow : text;
      list += '|';
    }
  }
  return list;
}

// Both limits are exclusive: a size equal to one falls into the milder class.
ImportSize ClassifyImportSize(size_t bytes) {
  if (bytes > kImportRefusedAbove)
    return ImportSize::kTooMuch;
  if (bytes > kImportAskedAbove)
    return ImportSize::kAsk;
  return ImportSize::kAccepted;
}

// Gives false after telling the trader that the import is too big, or when the trader answers no
// to the question. Callers can just stop on false.
bool StockWatchImport::AcceptSize(size_t bytes) {
  switch (ClassifyImportSize(bytes)) {
  case ImportSize::kTooMuch:
    m_host.ShowMessage(kTooMuchImportText);
    return false;
  case ImportSize::kAsk:
    return m_host.AskYesNo(kImportQuestionText);
  case ImportSize::kAccepted:
    break;
  }
  return true;
}

bool StockWatchImport::StockWatchFromStockList(std::string_view text) {
  const std::string list = StockListFromText(text);
  // An empty list ends here, so the host is not asked for a watch without entries.
  return !list.empty() && m_host.MakeVisibleWatch(list);
}

bool StockWatchImport::OnButtonImport(const std::string &path) {
  if (m_host.OpenStockWatchCount() >= static_cast<size_t>(kMaxStockWatches)) {
    m_host.ShowMessage(kMaxStockWatchesText);
    return false;
  }
  if (path.empty()) // the file dialog was cancelled
    return false;
  // The mark may stand anywhere in the file name, in any case, so "list.xlsx" and "list.xls.txt"
  // both go to the workbook reader. Folder names are left out of the test.
  if (UpperCopy(plat::PathFileName(path)).find(".XLS") != std::string::npos)
    return ImportWorkbook(path);
  return ImportTextFile(path);
}

bool StockWatchImport::ImportWorkbook(const std::string &path) {
  WorkbookSheet sheet;
  std::string error;
  // The workbook is read before the range is asked for, so an unreadable file costs the trader no
  // typing.
  if (!m_reader.ReadFile(path, sheet, error)) {
    BugOutLog(1, kImportLog, __LINE__, "CStockQuoteWatchManager::OnButtonImport(): %s: %s",
              plat::PathFileName(path).c_str(), error.c_str());
    m_host.ShowMessage(fmt::sprintf("Cannot read %s: %s.  Import failed.", plat::PathFileName(path), error));
    return false;
  }
  std::string startCell;
  std::string endCell;
  if (!m_rangePrompt.AskRange(startCell, endCell))
    return false;
  startCell = UpperCopy(startCell);
  endCell = UpperCopy(endCell);
  // A start equal to the end counts as invalid, so A1 to A1 is refused. The comparison follows the
  // upper-casing, so "a1" and "A1" are equal too.
  const std::optional<CellRange> range =
      startCell.empty() || endCell.empty() || startCell == endCell ? std::nullopt : ParseCellRange(startCell, endCell);
  if (!range) {
    m_host.ShowMessage(kInvalidRangeText);
    return false;
  }
  const std::string list = StockListFromCells(sheet, *range, startCell);
  // What is measured is the list built from the cells, not the size of the workbook file.
  return AcceptSize(list.size()) && m_host.MakeVisibleWatch(list);
}

bool StockWatchImport::ImportTextFile(const std::string &path) {
  plat::FileHandle file = plat::CreateFile(path, plat::kGenericRead, plat::kShareRead, plat::kOpenExisting);
  if (!file.Valid()) {
    // The error code is read straight after the failed open, before another call can replace it.
    m_host.ShowMessage(FileErrorText(plat::GetLastError()));
    return false;
  }
  const int64_t length = plat::GetFileSize(file);
  // Tested while still signed; cast to size_t, a negative length would become a huge one.
  if (length < 0) {
    BugOutLog(1, kImportLog, __LINE__, "CStockQuoteWatchManager::OnButtonImport(): Could not read file.");
    return false;
  }
  // Asked before the buffer is allocated, so a refused file is never read into memory.
  if (!AcceptSize(static_cast<size_t>(length)))
    return false;
  std::string text(static_cast<size_t>(length), '\0');
  uint32_t read = 0;
  // A read that ends short counts as a failure, so no watch is made from part of a file.
  if (!plat::ReadFile(file, text.data(), static_cast<uint32_t>(text.size()), &read) || read < text.size()) {
    BugOutLog(1, kImportLog, __LINE__, "CStockQuoteWatchManager::OnButtonImport(): Could not read file.");
    return false;
  }
  return StockWatchFromStockList(text);
}

bool StockWatchImport::OnButtonPaste(const std::optional<std::string> &clipboardText) {
  if (m_host.OpenStockWatchCount() >= static_cast<size_t>(kMaxStockWatches)) {
    m_host.ShowMessage(kMaxStockWatchesText);
    return false;
  }
  // Text that starts with a zero byte is treated like an empty clipboard.
  if (!clipboardText || UpToZeroByte(*clipboardText).empty()) {
    m_host.ShowMessage(kEmptyClipboardText);
    return false;
  }
  // The clipboard's text block holds the text and its end mark.
  const size_t blockSize = UpToZeroByte(*clipboardText).size() + 1;
  // The end mark counts, so "IBM" measures 4. Pasted text exactly as long as a limit is therefore
  // over it, while a file of that length is not.
  if (!AcceptSize(blockSize))
    return false;
  return StockWatchFromStockList(*clipboardText);
}

} // namespace qel

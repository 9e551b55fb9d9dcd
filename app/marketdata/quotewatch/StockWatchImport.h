#pragma once
// A stock quote watch made from a list of symbols: typed or pasted text, a
// text file, or the cells of a spreadsheet range. The manager window hands
// in what the trader chose (the file, the clipboard's text); what it does
// with the result, its boxes and the range dialog are ports, scripted in
// tests.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation/workbook/WorkbookReader.h"

namespace qel {

inline constexpr char kMaxStockWatchesText[] = "Maximum number of Stock Quote Watches are currently displayed.";
inline constexpr char kTooMuchImportText[] =
    "You are importing too much data.  Please limit yourself to 10240 bytes (about 2500 symbols).  However, only "
    "about 250 symbols will be saved.";
inline constexpr char kImportQuestionText[] = "You are importing more symbols than are supported.  QEL will save "
                                              "about the first 250 symbols.  Do you want to continue?";
inline constexpr char kEmptyClipboardText[] = "The clipboard is empty.  Please copy a list of stocks and try again.";
inline constexpr char kInvalidRangeText[] = "The specified range is empty or invalid";

inline constexpr size_t kImportRefusedAbove = 10240;
inline constexpr size_t kImportAskedAbove = 1024;

// What the import needs of the manager and the document's stock watches.
class StockWatchImportHost {
public:
  virtual ~StockWatchImportHost() = default;
  virtual size_t OpenStockWatchCount() const = 0;
  // A new visible watch with that stored list and no name (it asks for one
  // as it opens); false when no key is free, and nothing was made.
  virtual bool MakeVisibleWatch(const std::string &storedList) = 0;
  virtual void ShowMessage(const std::string &text) = 0;
  virtual bool AskYesNo(const std::string &text) = 0;
};

// The range dialog: a start and an end cell, false when cancelled.
class CellRangePrompt {
public:
  virtual ~CellRangePrompt() = default;
  virtual bool AskRange(std::string &startCell, std::string &endCell) = 0;
};

// The stored list a text of symbols gives: cut at ";", line ends, tabs and
// "," (runs of them one cut; a blank does not cut), "/" and "." made blanks,
// trimmed, upper case; an emptied token a separator. A token of 12
// characters or more, or one holding "|", is logged and left out. Empty when
// nothing was kept. The text ends at a zero byte, as a C string would.
std::string StockListFromText(std::string_view text);

// The stored list of the range's cells, row by row: an empty cell a
// separator, a text cell trimmed (a separator when that leaves nothing); a
// cell of another kind, or a text holding "," or "|", is logged with its
// place and left out. Building stops once the text is past the import limit,
// which refuses it anyway.
std::string StockListFromCells(const WorkbookSheet &sheet, const CellRange &range, const std::string &startCell);

enum class ImportSize { kAccepted, kAsk, kTooMuch };
ImportSize ClassifyImportSize(size_t bytes);

class StockWatchImport {
public:
  StockWatchImport(StockWatchImportHost &host, CellRangePrompt &rangePrompt, const WorkbookReader &reader)
      : m_host(host), m_rangePrompt(rangePrompt), m_reader(reader) {}

  // A new visible watch from the text's stored list; false when nothing was
  // kept or no key is free.
  bool StockWatchFromStockList(std::string_view text);
  // The file the open dialog gave: a name holding ".XLS" (in any case) is a
  // spreadsheet, any other a text of symbols.
  bool OnButtonImport(const std::string &path);
  // The clipboard's plain text; none when it held none or could not be
  // opened.
  bool OnButtonPaste(const std::optional<std::string> &clipboardText);

private:
  bool ImportWorkbook(const std::string &path);
  bool ImportTextFile(const std::string &path);
  // The box or question the size calls for; true to go on.
  bool AcceptSize(size_t bytes);

  StockWatchImportHost &m_host;
  CellRangePrompt &m_rangePrompt;
  const WorkbookReader &m_reader;
};

} // namespace qel

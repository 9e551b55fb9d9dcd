#pragma once
// Basket import: a new basket template made from lines the trader already
// keeps elsewhere - a text or comma-separated file, a spreadsheet, or the
// clipboard (plain text or cells copied from a spreadsheet). Each source is
// read into import lines (quantity, symbol, benchmark price); every line that
// cannot be used is counted and listed, never the end of the import; the
// good lines open the template editor, where the trader names and saves the
// template, which then joins the template store.
//
// A line is at most 255 characters; a longer one is one refused line and
// none of its rest is read as further lines. The last line of a file or of
// the clipboard is read whether or not a line end follows it.
// User-interface thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qel {

class BasketTemplate;
class BasketTemplateStore;
class WorkbookSheet;

inline constexpr const char *kBasketImportHint = "Import Format: Quantity*, Symbol*, Benchmark Price (* = required)";
inline constexpr const char *kBasketImportNoSpreadsheet = "Cannot initiate communication with Excel.  Import failed.";
inline constexpr const char *kBasketImportBadRange = "The specified range is empty or invalid";
inline constexpr const char *kBasketImportNoItems = "No items to show.";
inline constexpr size_t kBasketImportLineLength = 255;

struct BasketImportLine {
  double quantity = 0;
  double benchmarkPrice = 0; // 0 when none
  std::string symbol;
  bool operator==(const BasketImportLine &) const = default;
};

// What one source gave: the lines taken in reading order, and the refused
// ones counted, the first 19 listed one a line and then "...".
struct BasketImportResult {
  int32_t errorCount = 0;
  std::string errorText;
  std::vector<BasketImportLine> lines;

  void Refuse(std::string_view shown, bool duplicate);
  // A line already taken holds the symbol.
  bool Holds(std::string_view symbol) const;
  bool operator==(const BasketImportResult &) const = default;
};

// Lines skipped by the file and clipboard imports: two characters or fewer,
// or the start of a bench-file or template key.
bool IsBasketHeaderLine(std::string_view line);

// Trimmed, upper-cased, and unless the symbol is Canadian ("-T", "-V") every
// '/' and '.' made a blank ("ABC/B" -> "ABC B").
std::string NormaliseImportSymbol(std::string_view text);
// 1 to 19 characters of letters, digits and white space; with a '-' in it
// also '&', '*', '-', '.' and '/'.
bool IsImportSymbolValid(std::string_view symbol);

// The lines of a text or .csv file: quantity, then symbol and benchmark price.
BasketImportResult ParseBasketImportFile(std::string_view text);
// The clipboard's text; from a spreadsheet the comma is no separator and is
// dropped from the numbers (thousands separators).
BasketImportResult ParseBasketClipboard(std::string_view text, bool fromExcel);
// The cells of a spreadsheet range, row by row.
BasketImportResult ParseBasketCells(const WorkbookSheet &cells);

// What the template editor starts with: row i (1..n) holds line i as
// quantity, symbol and benchmark price in columns 1 to 3; row 0 and column 0
// stay empty, as the editor counts from 1.
using BasketImportValue = std::variant<std::monostate, double, std::string>;
using BasketImportArray = std::vector<std::vector<BasketImportValue>>;
// False, and no array, when there are no lines.
bool BuildImportArray(const std::vector<BasketImportLine> &lines, BasketImportArray &out);

// What the import needs of the basket manager's window.
class BasketImportPrompts {
public:
  virtual ~BasketImportPrompts() = default;
  // The range dialog: the start and end cell texts; false when cancelled.
  virtual bool AskExcelRange(std::string &startCell, std::string &endCell) = 0;
  virtual void ShowMessage(const std::string &text) = 0;  // a plain box
  virtual void ShowErrorBox(const std::string &text) = 0; // system-modal, error icon
  // The template editor opened for a new template with an empty name and the
  // lines; the template the trader named and saved, or null when cancelled.
  virtual std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &lines) = 0;
  virtual void RefreshList() = 0;
};

class BasketImport {
public:
  BasketImport(BasketImportPrompts &prompts, BasketTemplateStore &store) : m_prompts(prompts), m_store(store) {}

  // The chosen file: a name holding ".XLS" (any case) is a spreadsheet,
  // anything else a text file.
  void OnImport(const std::string &path);
  // A text or .csv file; one that cannot be opened ends the import silently
  // (logged unless it does not exist).
  void ImportFile(const std::string &path);
  // The first sheet of a workbook, for a range the trader gives.
  void ImportWorkbook(const std::string &path);
  // The clipboard's text; nullopt when it could not be copied out (the
  // import ends silently).
  void DoPaste(const std::optional<std::string> &clipboardText, bool fromExcel);
  // The common end: the refused lines shown, the editor opened with the
  // good ones, the saved template stored.
  void ShowImportResult(const BasketImportResult &result);

private:
  BasketImportPrompts &m_prompts;
  BasketTemplateStore &m_store;
};

} // namespace qel

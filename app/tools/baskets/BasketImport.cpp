/*
 * Turns basket lines from a text file, the clipboard or a spreadsheet into a BasketImportResult,
 * and that into a stored template. The two text sources share one loop, ParseImportLines, and
 * differ just in the line parser handed to it; spreadsheet cells go through ParseBasketCells
 * instead. These parsers reach neither the prompts nor the store, only the log. The BasketImport
 * methods fetch the input and, unless reading fails or the trader cancels, end in
 * ShowImportResult. There the refused lines are shown first, the good ones go to the editor, and
 * the template that comes back is upper-cased, name-checked and stored.
 */
#include "app/tools/baskets/BasketImport.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/UserFile.h"

namespace qel {

namespace {

constexpr const char *kBasketImportSource = "BasketImport.cpp";
// The 20th refused line adds "..." to the list; later ones raise the count alone.
constexpr int32_t kListedErrors = 19;
constexpr size_t kImportSymbolLength = 19;
// File and clipboard symbols are checked against the 19 above first and cut to this length
// afterwards, so one of 17 characters is taken and shortened, not refused.
constexpr size_t kKeptSymbolLength = 15;
// Cuts a price only in the row text shown for a refused row; the number imported keeps its full
// precision.
constexpr size_t kCellPriceLength = 14;
// Text files are read whole; past the bounds the file is refused, not cut.
// A customer's basket is a few thousand lines; a whole index fund's holdings
// stay well inside.
constexpr plat::UserFileBounds kImportFile{.kind = "basket import file", .maxBytes = 32 << 20, .maxItems = 100'000};

bool IsImportBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so that text must outlive it.
std::string_view TrimmedImportText(std::string_view text) {
  while (!text.empty() && IsImportBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsImportBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// above 0x7F can hold.
std::string UpperImportText(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view key) {
  if (text.size() < key.size())
    return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(key[i])))
      return false;
  return true;
}

// Trailing blanks and line ends go; trailing tabs too, but a tab in the first
// place stays (it stands for an empty quantity column).
std::string_view WithoutTrailingBlanks(std::string_view line) {
  while (!line.empty()) {
    const char c = line.back();
    if (c == ' ' || c == '\n' || c == '\r' || (c == '\t' && line.size() > 1))
      line.remove_suffix(1);
    else
      break;
  }
  return line;
}

// Tokens as the old line readers took them: separators before a token are
// passed over, one separator ends it.
class ImportTokens {
public:
  explicit ImportTokens(std::string_view text) : m_rest(text) {}

  // Because leading separators are passed over, empty columns collapse: "100,,5" gives "100" and
  // then "5", not an empty token between. Each call may name other separators, which lets a caller
  // split the first column differently from the rest. Tokens are views into the text given to the
  // constructor.
  std::optional<std::string_view> Next(std::string_view separators) {
    const size_t begin = m_rest.find_first_not_of(separators);
    if (begin == std::string_view::npos) {
      m_rest = {};
      return std::nullopt;
    }
    m_rest.remove_prefix(begin);
    const size_t end = m_rest.find_first_of(separators);
    const std::string_view token = m_rest.substr(0, end);
    // Just the one separator that ended the token is dropped here. When it was the last character,
    // substr(end + 1) starts at the end of the text and is empty, which is valid.
    m_rest = end == std::string_view::npos ? std::string_view{} : m_rest.substr(end + 1);
    return token;
  }

private:
  std::string_view m_rest;
};

// Each line of the text, split at line feeds, without its line end; the last
// one also without a line feed after it.
template <typename Take> void ForEachImportLine(std::string_view text, Take &&take) {
  // Empty text gives no call at all, and a final line feed gives no extra empty line: "a\n\nb\n"
  // is taken as "a", "" and "b".
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    take(line);
  }
}

// A line past the limit is refused as one line: its rest is never read as
// lines of its own.
bool RefusedAsTooLong(std::string_view line, BasketImportResult &result, const char *method) {
  // Measured before trailing blanks are trimmed, so padding counts towards the limit, though the
  // line end does not.
  if (line.size() <= kBasketImportLineLength)
    return false;
  const std::string shown(line.substr(0, kBasketImportLineLength));
  BugOutLog(1, kBasketImportSource, __LINE__, "%s Parse Failed for line: '%s' (longer than %d characters)", method,
            shown.c_str(), static_cast<int>(kBasketImportLineLength));
  result.Refuse(shown, false);
  return true;
}

// A failed read is logged here and returned as nullopt; whether that refuses the whole line is
// left to the caller.
std::optional<double> ReadImportNumber(std::string_view text, const char *field) {
  const dov::NumberOr<double> read = dov::ReadPrice(text, field);
  if (!read) {
    BugOutLog(1, kBasketImportSource, __LINE__, "Basket import: %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return read.value();
}

std::string WithoutCommas(std::string_view text) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ','), out.end());
  return out;
}

// The line parsers return just the first two; kDuplicate is set by ParseImportLines, which alone
// knows the lines already taken.
enum class LineVerdict { kTaken, kRefused, kDuplicate };

// Writes out only when the line is taken. The quantity may end at a blank, but the symbol runs to
// the next comma or semicolon, so "100 ABC B,12.5" gives 100, "ABC B" and 12.5.
LineVerdict ParseFileLine(std::string_view line, BasketImportLine &out) {
  ImportTokens tokens(line);
  const auto quantityText = tokens.Next(" \t;,");
  if (!quantityText)
    return LineVerdict::kRefused;
  const std::optional<double> quantity = ReadImportNumber(*quantityText, "quantity");
  // Written as a negated test so that NaN is refused along with zero and negative quantities.
  if (!quantity || !(*quantity > 0))
    return LineVerdict::kRefused;
  const auto symbolText = tokens.Next(",;\n\r");
  if (!symbolText)
    return LineVerdict::kRefused;
  const std::string symbol = NormaliseImportSymbol(*symbolText);
  // The validity check comes first because it refuses an empty symbol, on which front() would be
  // undefined. The '0' test stops a line such as "1,000,ABC", which splits into quantity 1 and
  // symbol "000".
  if (!IsImportSymbolValid(symbol) || symbol.front() == '0')
    return LineVerdict::kRefused;
  double benchmark = 0;
  if (const auto benchmarkText = tokens.Next(",;\n\r"); benchmarkText && !TrimmedImportText(*benchmarkText).empty()) {
    // Taken as written, below zero too; text that is no number refuses the
    // line rather than passing for no price.
    const std::optional<double> price = ReadImportNumber(*benchmarkText, "benchmark price");
    if (!price)
      return LineVerdict::kRefused;
    benchmark = *price;
  }
  out = {.quantity = *quantity, .benchmarkPrice = benchmark, .symbol = symbol.substr(0, kKeptSymbolLength)};
  return LineVerdict::kTaken;
}

// A blank is no separator here, unlike in the file reader, so "100 ABC" has no symbol column and
// is refused. From a spreadsheet, "1,000\tABC\t12.50" gives 1000, "ABC" and 12.5.
LineVerdict ParseClipboardLine(std::string_view line, bool fromExcel, BasketImportLine &out) {
  const std::string_view separators = fromExcel ? std::string_view(";\n\r\t") : std::string_view(";\n\r\t,");
  ImportTokens tokens(line);
  const auto quantityText = tokens.Next(separators);
  if (!quantityText)
    return LineVerdict::kRefused;
  // Both branches make a temporary string, which lives until the call returns; the reader's view
  // of it is valid for that long and no longer.
  const std::optional<double> quantity =
      ReadImportNumber(fromExcel ? WithoutCommas(*quantityText) : std::string(*quantityText), "quantity");
  if (!quantity || !(*quantity > 0))
    return LineVerdict::kRefused;
  const auto symbolText = tokens.Next(separators);
  if (!symbolText)
    return LineVerdict::kRefused;
  const std::string symbol = NormaliseImportSymbol(*symbolText);
  if (!IsImportSymbolValid(symbol))
    return LineVerdict::kRefused;
  double benchmark = 0;
  if (const auto benchmarkText = tokens.Next(separators)) {
    // A third column that holds no price above zero is no benchmark price.
    const std::string text = fromExcel ? WithoutCommas(*benchmarkText) : std::string(*benchmarkText);
    if (!TrimmedImportText(text).empty()) {
      // Text that is no number is logged but leaves the benchmark at 0 and the line taken, where
      // the file reader would refuse the line.
      const std::optional<double> price = ReadImportNumber(text, "benchmark price");
      if (price && *price > 0)
        benchmark = *price;
    }
  }
  out = {.quantity = *quantity, .benchmarkPrice = benchmark, .symbol = symbol.substr(0, kKeptSymbolLength)};
  return LineVerdict::kTaken;
}

// The file and clipboard readers share everything but the line's tokens.
template <typename ParseLine>
BasketImportResult ParseImportLines(std::string_view text, const char *method, ParseLine &&parseLine) {
  BasketImportResult result;
  ForEachImportLine(text, [&](std::string_view raw) {
    if (RefusedAsTooLong(raw, result, method))
      return;
    const std::string_view line = WithoutTrailingBlanks(raw);
    // Tested before parsing so that blank lines and key lines are skipped without being counted as
    // errors.
    if (IsBasketHeaderLine(line))
      return;
    BasketImportLine taken;
    LineVerdict verdict = parseLine(line, taken);
    // Compared as kept, so two long symbols that share their first 15
    // characters never become two lines of one symbol.
    if (verdict == LineVerdict::kTaken && result.Holds(taken.symbol))
      verdict = LineVerdict::kDuplicate;
    if (verdict == LineVerdict::kTaken) {
      result.lines.push_back(std::move(taken));
      return;
    }
    // The view has no terminating null, which the "%s" below needs, hence the copy.
    const std::string shown(line);
    BugOutLog(1, kBasketImportSource, __LINE__, "%s Parse Failed for line: '%s'", method, shown.c_str());
    result.Refuse(shown, verdict == LineVerdict::kDuplicate);
  });
  return result;
}

} // namespace

void BasketImportResult::Refuse(std::string_view shown, bool duplicate) {
  ++errorCount;
  if (errorCount <= kListedErrors) {
    if (duplicate)
      errorText += "Duplicate: ";
    errorText += shown;
    errorText += '\n';
  } else if (errorCount == kListedErrors + 1) {
    errorText += "...";
  }
}

// An exact comparison, so the caller must pass the symbol in the form in which it was stored:
// normalised, and already shortened where the source shortens it.
bool BasketImportResult::Holds(std::string_view symbol) const {
  return std::any_of(lines.begin(), lines.end(), [&](const BasketImportLine &line) { return line.symbol == symbol; });
}

bool IsBasketHeaderLine(std::string_view line) {
  static constexpr std::string_view kKeys[] = {
      "BasketName=", "Description", "Branch=",     "StationID=", "Trader=",
      "BasketID=",   "BasketDate=", "BasketType=", "Side=",      "Customer=",
      "Divisor=",    "Delta=",      "Shares=",     "IndexArb=",  "IOriginatedThisBasket=",
      "Copyright=",  "Template=",   "Saved=",      "FillAdj",    "Symbol;",
      "Underlying=", "Baseshares="};
  // Covers empty lines and the lone tab that WithoutTrailingBlanks leaves in place.
  if (line.size() <= 2)
    return true;
  return std::any_of(std::begin(kKeys), std::end(kKeys),
                     [&](std::string_view key) { return StartsWithNoCase(line, key); });
}

std::string NormaliseImportSymbol(std::string_view text) {
  std::string symbol = UpperImportText(TrimmedImportText(text));
  // Tested after upper-casing, so "-t" counts as well. "abc.b-t" keeps its dot and becomes
  // "ABC.B-T", while "abc.b" becomes "ABC B". The size check keeps the index from wrapping below
  // zero.
  const bool canadian =
      symbol.size() >= 2 && symbol[symbol.size() - 2] == '-' && (symbol.back() == 'T' || symbol.back() == 'V');
  if (!canadian)
    std::replace_if(
        symbol.begin(), symbol.end(), [](char c) { return c == '/' || c == '.'; }, ' ');
  return symbol;
}

bool IsImportSymbolValid(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > kImportSymbolLength)
    return false;
  // A dash anywhere admits the extra punctuation for the whole symbol: "ABC.B-T" passes, "ABC&B"
  // does not.
  const bool dashed = symbol.find('-') != std::string_view::npos;
  return std::all_of(symbol.begin(), symbol.end(), [dashed](char c) {
    const auto u = static_cast<unsigned char>(c);
    // The bound refuses characters outside ASCII whatever the locale says of them.
    if (u < 0x80 && (std::isalnum(u) || std::isspace(u)))
      return true;
    // strchr also finds the terminating null of its list, so a null character in the symbol has to
    // be excluded separately.
    return dashed && std::strchr("&*-./", c) != nullptr && c != '\0';
  });
}

BasketImportResult ParseBasketImportFile(std::string_view text) {
  return ParseImportLines(text, "CBasketManager::ImportFile()",
                          [](std::string_view line, BasketImportLine &out) { return ParseFileLine(line, out); });
}

BasketImportResult ParseBasketClipboard(std::string_view text, bool fromExcel) {
  return ParseImportLines(text, "CBasketManager::DoPaste()", [fromExcel](std::string_view line, BasketImportLine &out) {
    return ParseClipboardLine(line, fromExcel, out);
  });
}

// Columns are told apart by cell kind, not position, so the symbol may stand before or after the
// numbers; with several text cells the last one gives it. Header keys are not looked for here: a
// row of titles alone has quantity 0 and is counted as refused.
BasketImportResult ParseBasketCells(const WorkbookSheet &cells) {
  BasketImportResult result;
  for (int32_t r = 0; r < cells.RowCount(); ++r) {
    std::string rowText;
    double quantity = 0;
    double benchmark = 0;
    std::string symbol;
    // The quantity is the row's first number other than 0, the benchmark
    // price its last number after that. An empty cell adds nothing, so a
    // range running past the data reads the same as one that ends with it.
    const auto number = [&](double value) {
      // A row of 0, 200, 5 and 7 gives quantity 200 and benchmark 7: 200 replaces the 0, then 7
      // replaces the 5.
      if (quantity == 0)
        quantity = value;
      else
        benchmark = value;
    };
    for (const WorkbookCell &cell : cells.Row(r)) {
      switch (cell.kind) {
      case CellKind::kInt:
        number(cell.number);
        rowText += std::to_string(cell.whole) + ",";
        break;
      case CellKind::kFloat:
        number(cell.number);
        rowText += dov::FormatPriceText(cell.number).substr(0, kCellPriceLength) + ",";
        break;
      case CellKind::kText:
        symbol = NormaliseImportSymbol(cell.text);
        rowText += symbol + ",";
        break;
      case CellKind::kEmpty:
      case CellKind::kError:
      case CellKind::kOther:
        break;
      }
    }
    const std::string shown = UpperImportText(TrimmedImportText(rowText));
    // A row with nothing but empty, error or other cells has no text and is passed over without
    // being counted.
    if (shown.empty())
      continue;
    const bool duplicate = !symbol.empty() && result.Holds(symbol);
    // Cell numbers do not pass through ReadImportNumber, so infinities and NaN are kept out here.
    // The benchmark has no lower bound and may be negative.
    if (!duplicate && quantity > 0 && std::isfinite(quantity) && std::isfinite(benchmark) &&
        IsImportSymbolValid(symbol)) {
      result.lines.push_back({.quantity = quantity, .benchmarkPrice = benchmark, .symbol = symbol});
      continue;
    }
    BugOutLog(1, kBasketImportSource, __LINE__, "CBasketManager::ValidateSafeArray() Parse Failed for line: '%s'",
              shown.c_str());
    result.Refuse(shown, duplicate);
  }
  return result;
}

// Clears out first, so a false return leaves it empty. Two lines give three rows of four values,
// with the second symbol at [2][2]; the unused places hold monostate.
bool BuildImportArray(const std::vector<BasketImportLine> &lines, BasketImportArray &out) {
  out.clear();
  if (lines.empty())
    return false;
  out.assign(lines.size() + 1, std::vector<BasketImportValue>(4));
  for (size_t i = 0; i < lines.size(); ++i) {
    out[i + 1][1] = lines[i].quantity;
    out[i + 1][2] = lines[i].symbol;
    out[i + 1][3] = lines[i].benchmarkPrice;
  }
  return true;
}

void BasketImport::OnImport(const std::string &path) {
  // Only the last part of the path is searched, so a folder with ".xls" in its name does not make
  // a text file a spreadsheet. The match may stand anywhere in the name, which takes in ".xlsx"
  // too.
  const size_t slash = path.find_last_of("/\\");
  const std::string name = UpperImportText(slash == std::string::npos ? path : path.substr(slash + 1));
  if (name.find(".XLS") != std::string::npos)
    ImportWorkbook(path);
  else
    ImportFile(path);
}

void BasketImport::ImportFile(const std::string &path) {
  const plat::UserFileText file = plat::ReadUserFile(path, kImportFile);
  // A file that does not exist ends the import with neither a log entry nor a box; other read
  // failures get both below.
  if (!file && file.error == ENOENT)
    return;
  // The test of file guards the dereference of its text, which is there to count only after a
  // successful read.
  const bool overBound = file && plat::LineCount(*file.text) > kImportFile.maxItems;
  if (!file || overBound) {
    // Half a file would import half a basket without a word; refuse it all.
    const std::string refusal = overBound ? plat::ItemBoundRefusal(path, kImportFile) : file.refusal;
    BugOutLog(1, kBasketImportSource, __LINE__, "CBasketManager::ImportFile('%s') Error: %s", path.c_str(),
              refusal.c_str());
    m_prompts.ShowErrorBox(refusal + "  Import failed.");
    return;
  }
  ShowImportResult(ParseBasketImportFile(*file.text));
}

void BasketImport::ImportWorkbook(const std::string &path) {
  const WorkbookReader reader;
  WorkbookSheet sheet;
  std::string error;
  // Read before the range is asked for, so the trader is not asked about a workbook that cannot be
  // opened.
  if (!reader.ReadFile(path, sheet, error)) {
    BugOutLog(1, kBasketImportSource, __LINE__, "CBasketManager::OnImport('%s') %s", path.c_str(), error.c_str());
    m_prompts.ShowMessage(kBasketImportNoSpreadsheet);
    return;
  }
  std::string startCell;
  std::string endCell;
  if (!m_prompts.AskExcelRange(startCell, endCell))
    return;
  startCell = UpperImportText(startCell);
  std::optional<CellRange> range;
  // Empty or identical texts are not parsed; range then stays unset and gets the same message as
  // one that fails to parse.
  if (!startCell.empty() && !endCell.empty() && startCell != endCell)
    range = ParseCellRange(startCell, endCell);
  // One cell is no list of lines either, however it is written ("A1", "$A$1").
  if (!range || (range->firstRow == range->lastRow && range->firstColumn == range->lastColumn)) {
    m_prompts.ShowMessage(kBasketImportBadRange);
    return;
  }
  // Must come before parsing, because ParseBasketCells reads all rows the sheet holds.
  sheet.Crop(*range);
  ShowImportResult(ParseBasketCells(sheet));
}

void BasketImport::DoPaste(const std::optional<std::string> &clipboardText, bool fromExcel) {
  // Differs from an empty text, which goes on and ends with the box saying there are no items.
  if (!clipboardText)
    return;
  ShowImportResult(ParseBasketClipboard(*clipboardText, fromExcel));
}

void BasketImport::ShowImportResult(const BasketImportResult &result) {
  // Refused lines do not stop the import: after this box the good ones still go to the editor.
  if (result.errorCount > 0)
    m_prompts.ShowErrorBox(
        fmt::sprintf("Errors occurred on '%ld' items.\n\n%s", static_cast<long>(result.errorCount), result.errorText));
  BasketImportArray array;
  if (!BuildImportArray(result.lines, array)) {
    m_prompts.ShowErrorBox(kBasketImportNoItems);
    return;
  }
  std::shared_ptr<BasketTemplate> saved = m_prompts.EditNewTemplate(array);
  if (!saved)
    return;
  // Done before the check and the store so that both see the upper-case name. The change is made
  // in the shared template itself, not in a copy.
  saved->m_name = UpperImportText(saved->m_name);
  if (!IsBasketTemplateName(saved->m_name)) {
    BugOutLog(1, kBasketImportSource, __LINE__,
              "CBasketManager::ShowImportResult() '%s' not stored: a template name holds only letters, digits, '_' "
              "and '-'",
              saved->m_name.c_str());
    return;
  }
  // The editor asked before saving over a template of the same name.
  m_store.Replace(std::move(saved));
  m_prompts.RefreshList();
}

} // namespace qel

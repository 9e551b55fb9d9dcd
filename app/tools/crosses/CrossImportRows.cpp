/*
 * Turns rows of a workbook sheet or of pasted text into checked cross orders. ReadCrossSheetRow
 * and ReadCrossClipboardLine each give a raw row with an error flag; ValidateCrossImportRow takes
 * that row and flag, fills in defaults, runs its checks and either appends the row to the accepted
 * list or counts it as refused. The messages gather in one CrossImportErrors shared by the rows of
 * an import, and CrossImportResultText words them at the end. Pasted text has to pass
 * CrossClipboardTextToUtf8 before SplitCrossClipboardText, which counts characters as UTF-8.
 */
#include "app/tools/crosses/CrossImportRows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/orders/transmission/PriceText.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kCrossRowsSource = "ImportCrossDlg.cpp";

std::string CrossTrim(std::string_view text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  size_t first = 0;
  size_t last = text.size();
  while (first < last && blank(static_cast<unsigned char>(text[first])))
    ++first;
  while (last > first && blank(static_cast<unsigned char>(text[last - 1])))
    --last;
  return std::string(text.substr(first, last - first));
}

std::string CrossUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool ImportSameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool ImportEndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool ImportEndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && ImportSameNoCase(text.substr(text.size() - end.size()), end);
}

// The route families that decide the types and capacities a cross may
// carry; the endings are compared with their case.
enum class RouteFamily { kCbsx, kTal, kMrdx, kMlmex, kOther };

// The result steers the type and capacity checks. A destination such as "MRDLX" matches none of
// the endings and is kOther, so it may carry neither a type nor a capacity, although
// IsCrossRouteDestination accepts it as a route.
RouteFamily ImportRouteFamily(std::string_view destination) {
  if (ImportEndsWith(destination, "CBSX"))
    return RouteFamily::kCbsx;
  if (ImportEndsWith(destination, "TAL"))
    return RouteFamily::kTal;
  if (ImportEndsWith(destination, "MRDX"))
    return RouteFamily::kMrdx;
  if (ImportEndsWith(destination, "MLMEX"))
    return RouteFamily::kMlmex;
  return RouteFamily::kOther;
}

bool FamilyAllowsCapacity(RouteFamily family) {
  return family == RouteFamily::kCbsx || family == RouteFamily::kMrdx || family == RouteFamily::kMlmex;
}

// Gives the cell as text for the raw row only; the typed fields are read separately. A float takes
// its shortest exact form, so 10.25 stays "10.25".
std::string ImportCellText(const WorkbookCell &cell) {
  switch (cell.kind) {
  case CellKind::kEmpty:
    return {};
  case CellKind::kInt:
    return std::to_string(cell.whole);
  case CellKind::kFloat:
    return fmt::format("{}", cell.number);
  default:
    return cell.text;
  }
}

// A quantity typed as text: the whole text must be the number, so that
// "1,000" is refused rather than read as 1.
bool ReadQuantityText(std::string_view text, int32_t &quantity) {
  const dov::NumberOr<int32_t> read = dov::ReadInt32(CrossTrim(text), "cross import quantity");
  if (!read) {
    BugOutLog(2, kCrossRowsSource, __LINE__, "CImportCrossDlg: %s", read.error().Describe().c_str());
    return false;
  }
  quantity = *read;
  return true;
}

// Leaves quantity untouched when it returns false, and the caller then marks the row as an error.
// Empty cells end in the default case and are refused too.
bool ReadQuantityCell(const WorkbookCell &cell, int32_t &quantity) {
  switch (cell.kind) {
  case CellKind::kInt:
    // The range is checked before the cast, since narrowing a larger value would quietly give a
    // different quantity.
    if (cell.whole < std::numeric_limits<int32_t>::min() || cell.whole > std::numeric_limits<int32_t>::max()) {
      BugOutLog(2, kCrossRowsSource, __LINE__, "CImportCrossDlg: quantity %lld refused: out of range",
                static_cast<long long>(cell.whole));
      return false;
    }
    quantity = static_cast<int32_t>(cell.whole);
    return true;
  case CellKind::kFloat: {
    // The fraction is cut toward zero before the range check: 100.9 becomes 100, and 0.5 becomes
    // 0, which ValidateCrossImportRow later refuses as below 1. The isfinite test is needed
    // because a NaN compares false against both limits and would reach the cast.
    const double whole = std::trunc(cell.number);
    if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max()) {
      BugOutLog(2, kCrossRowsSource, __LINE__, "CImportCrossDlg: quantity %g refused: out of range", cell.number);
      return false;
    }
    quantity = static_cast<int32_t>(whole);
    return true;
  }
  case CellKind::kText:
    return ReadQuantityText(cell.text, quantity);
  default:
    return false;
  }
}

// A price, or a customer, from a cell: text as it is, numbers as text.
std::optional<std::string> PriceLikeCell(const WorkbookCell &cell) {
  switch (cell.kind) {
  case CellKind::kText:
    return cell.text;
  case CellKind::kInt:
    return std::to_string(cell.whole);
  case CellKind::kFloat:
    return dov::FormatPriceText(cell.number);
  default:
    return std::nullopt;
  }
}

// The text field of a column; null for the quantity and past the columns.
template <class Row> auto *ImportTextField(Row &row, int column) {
  using Field = decltype(&row.instruction);
  // Being a template, this serves both the const row of ColumnText and the writable rows of the
  // readers. A caller that writes through the result without a test must have dealt with the
  // quantity column first and kept the column within the table.
  switch (column) {
  case kCrossColInstr:
    return &row.instruction;
  case kCrossColSymbol:
    return &row.symbol;
  case kCrossColPrice:
    return &row.price;
  case kCrossColBuyCust:
    return &row.buyCustomer;
  case kCrossColSellCust:
    return &row.sellCustomer;
  case kCrossColRoute:
    return &row.route;
  case kCrossColType:
    return &row.type;
  case kCrossColBuyBranch:
    return &row.buyBranch;
  case kCrossColSellBranch:
    return &row.sellBranch;
  case kCrossColSettlement:
    return &row.settlement;
  case kCrossColOurCap:
    return &row.ourCapacity;
  case kCrossColContraCap:
    return &row.contraCapacity;
  case kCrossColInfoSourceBuy:
    return &row.infoSourceBuy;
  case kCrossColInfoTimeBuy:
    return &row.infoTimeBuy;
  case kCrossColInfoSourceSell:
    return &row.infoSourceSell;
  case kCrossColInfoTimeSell:
    return &row.infoTimeSell;
  default:
    // The cast gives the null the same pointer type as the other returns, which a deduced return
    // type requires.
    return static_cast<Field>(nullptr);
  }
}

// Accepts 1 to 20 letters, digits, underscores or dashes. An empty customer fails, so defaults
// have to be filled in before this is asked.
bool IsCustomerText(const std::string &customer) {
  if (customer.empty() || customer.size() > 20)
    return false;
  return std::all_of(customer.begin(), customer.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; });
}

bool IsImportSymbol(const std::string &symbol) {
  if (symbol.empty() || symbol.size() > 19)
    return false;
  // The punctuation marks are allowed only in a symbol that also holds a dash: "ABC-B" and "A.B-C"
  // pass, while "A.B" is refused. Letters, digits and inner spaces pass either way.
  const bool dashed = symbol.find('-') != std::string::npos;
  return std::all_of(symbol.begin(), symbol.end(), [dashed](unsigned char c) {
    if (std::isalnum(c) != 0 || std::isspace(c) != 0)
      return true;
    return dashed && (c == '&' || c == '*' || c == '-' || c == '.' || c == '/');
  });
}

// Maps the instruction typed by the user to the side texts of the two legs. The buy side is the
// same for all three; only the sell side tells a plain, a short and a short exempt cross apart.
struct InstructionSides {
  const char *instruction;
  const char *buy;
  const char *sell;
};
constexpr std::array<InstructionSides, 3> kInstructions = {{
    {"CROSS", "BUY CROSS", "SL CROSS"},
    {"SHORT", "BUY CROSS", "SSHRT CROSS"},
    {"SHORT EXEMPT", "BUY CROSS", "SSHRT EXEMPT CROSS"},
}};

constexpr std::array<const char *, 8> kRouteCodes = {"CBSX", "RUZA",  "TEST1",   "MLMEX",
                                                     "MRDX", "MRDLX", "MXMORDL", "AUTOEX"};

// Gives the type number that GetCrossTypeCode later turns into a code, or 0 for no type. Whether 0
// is an error depends on the route: an empty type passes on MRDX and MLMEX but is refused on CBSX
// and TAL, which need one. "Sweep" gives 2 on CBSX, yet on MLMEX it falls through to the refusal
// at the end.
int32_t TypeNumberOf(const std::string &type, RouteFamily family, const std::string &route, CrossImportErrors &errors,
                     bool &error) {
  const bool crossFamily = family != RouteFamily::kOther;
  if (crossFamily && ImportSameNoCase(type, "Inside NBBO"))
    return 1;
  if (crossFamily && ImportSameNoCase(type, "Qualified"))
    return 4;
  if (family == RouteFamily::kMlmex && ImportSameNoCase(type, "VWAP Exception"))
    return 5;
  if (family == RouteFamily::kMlmex && ImportSameNoCase(type, "TWAP Exception"))
    return 6;
  if (family == RouteFamily::kMrdx && ImportSameNoCase(type, "Average Price Trade"))
    return 7;
  // This branch always returns, so the message about routes that take no type is never given for
  // these two families.
  if (family == RouteFamily::kCbsx || family == RouteFamily::kTal) {
    if (ImportSameNoCase(type, "Sweep"))
      return 2;
    if (ImportSameNoCase(type, "Midpoint"))
      return 3;
    error = true;
    errors.Add("Sweep", fmt::sprintf("Invalid Type. Choose \"Inside NBBO\", \"Qualified\", \"Sweep\" or "
                                     "\"Midpoint\" for route \"%s\".\n",
                                     route));
    return 0;
  }
  if (!type.empty()) {
    error = true;
    errors.Add("specify type", fmt::sprintf("Cannot specify type with route \"%s\".\n", route));
  }
  return 0;
}

// An empty branch takes the one from facts, which is not checked here. A typed one must be 1 to 4
// letters or digits. The key holds the branch itself, so each different bad branch gets its own
// message.
void CheckBranch(std::string &branch, CrossImportFacts &facts, CrossImportErrors &errors, bool &error) {
  if (branch.empty()) {
    branch = facts.GetBranch();
    return;
  }
  const bool good = branch.size() <= 4 &&
                    std::all_of(branch.begin(), branch.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  if (!good) {
    error = true;
    errors.Add("branch:" + branch, fmt::sprintf("Invaild branch \"%s\".\n", branch));
  }
}

// The two tests are independent: a capacity of "B" on a route that takes none adds both messages.
// An empty capacity is fine on any route.
void CheckCapacity(const std::string &capacity, RouteFamily family, const std::string &route, CrossImportErrors &errors,
                   bool &error) {
  if (capacity.empty())
    return;
  if (!FamilyAllowsCapacity(family)) {
    error = true;
    errors.Add("specify capacity", fmt::sprintf("Cannot specify capacity with route \"%s\".\n", route));
  }
  if (!ImportSameNoCase(capacity, "A") && !ImportSameNoCase(capacity, "P")) {
    error = true;
    errors.Add("Invalid capacity", fmt::sprintf("Invalid capacity \"%s\". It must be 'A' or 'P'\n", capacity));
  }
}

// The time is checked even when the source is unknown, so both faults show in one pass. A
// "Discretionary" source needs no time, and one that was typed is cleared rather than checked.
void CheckQvrSide(const std::string &source, std::string &time, CrossImportErrors &errors, bool &error) {
  static constexpr std::array<const char *, 4> kSources = {"Chat", "Email", "Phone", "Discretionary"};
  const bool known =
      std::any_of(kSources.begin(), kSources.end(), [&](const char *name) { return ImportSameNoCase(source, name); });
  if (!known) {
    error = true;
    errors.Add("QVR Error",
               fmt::sprintf("QVR Error Value: (%s) Please select an appropriate icon from the dropdown.\n", source));
  }
  if (ImportSameNoCase(source, "Discretionary"))
    time.clear();
  else if (!ValidateQvrTime(time, errors))
    error = true;
}

// Counts the bytes that do not continue a character, which is the number of code points in valid
// UTF-8: the two bytes C3 A9 count as one.
size_t ImportCharacterCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool ImportIsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      point = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      point = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      point = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused here, before the loop reads its
    // following bytes.
    if (i + extra >= text.size())
      return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points past the last plane are no UTF-8.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the number of following bytes. C0 80 decodes to 0, below the 0x80 a
    // two-byte form must reach, and is refused as overlong.
    if (point < kLeast[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

} // namespace

const std::vector<CrossImportColumnInfo> &CrossImportColumnTable() {
  static const std::vector<CrossImportColumnInfo> table = {
      {"Instr", 50},           {"Qty", 55},           {"Symbol", 125},    {"Price", 63},          {"BuyCust", 75},
      {"SellCust", 75},        {"Route", 75},         {"Type", 75},       {"BuyBranch", 55},      {"SellBranch", 55},
      {"Settlement", 75},      {"OurCap.", 20},       {"ContraCap.", 20}, {"InfoSourceBuy", 120}, {"InfoTimeBuy", 120},
      {"InfoSourceSell", 120}, {"InfoTimeSell", 120},
  };
  return table;
}

// Has to run before the emptiness tests, so that a customer of blanks counts as empty and gets the
// default. Type and information sources are only trimmed, as their checks ignore case.
void CrossImportRow::Normalize() {
  for (std::string *text : {&instruction, &buySide, &sellSide, &symbol, &buyCustomer, &sellCustomer, &price, &route,
                            &buyBranch, &sellBranch, &type, &settlement, &ourCapacity, &contraCapacity, &infoSourceBuy,
                            &infoTimeBuy, &infoSourceSell, &infoTimeSell})
    *text = CrossTrim(*text);
  for (std::string *text : {&instruction, &symbol, &buyCustomer, &sellCustomer, &price, &route, &buyBranch, &sellBranch,
                            &settlement, &ourCapacity, &contraCapacity, &infoTimeBuy, &infoTimeSell})
    *text = CrossUpper(std::move(*text));
}

std::string CrossImportRow::ColumnText(int column) const {
  if (column == kCrossColQty)
    return std::to_string(quantity);
  const std::string *text = ImportTextField(*this, column);
  return text ? *text : std::string();
}

// Reads one sheet row by column position. A row shorter than the table is no error here: fields
// without a cell keep their initial values, and ValidateCrossImportRow refuses the row if a
// required text is empty.
CrossImportRawRow ReadCrossSheetRow(const std::vector<WorkbookCell> &cells, bool qvr) {
  CrossImportRawRow out;
  const int columns = CrossImportColumnCount(qvr);
  for (size_t i = 0; i < cells.size(); ++i) {
    const WorkbookCell &cell = cells[i];
    if (cell.kind == CellKind::kError) {
      out.error = true;
      continue;
    }
    // Done before the column limit, so the raw text also holds cells beyond the columns that are
    // read.
    out.rawText += ImportCellText(cell) + " ";
    const int column = static_cast<int>(i);
    if (column >= columns)
      continue;
    switch (column) {
    case kCrossColQty:
      if (!ReadQuantityCell(cell, out.row.quantity))
        out.error = true;
      break;
    case kCrossColPrice:
      if (const auto price = PriceLikeCell(cell))
        out.row.price = *price;
      else
        out.error = true;
      break;
    case kCrossColBuyCust:
    case kCrossColSellCust:
      // An empty customer cell is no error, unlike an empty price: the default customer is filled
      // in later.
      if (const auto customer = PriceLikeCell(cell))
        *ImportTextField(out.row, column) = *customer;
      break;
    case kCrossColInfoTimeBuy:
    case kCrossColInfoTimeSell:
      // A sheet may hold a time as a number, the fraction of a day, which is converted to text;
      // typed text is kept and checked later.
      if (cell.kind == CellKind::kInt || cell.kind == CellKind::kFloat)
        *ImportTextField(out.row, column) =
            ExcelDayFractionToTime(cell.kind == CellKind::kInt ? static_cast<double>(cell.whole) : cell.number);
      else if (cell.kind == CellKind::kText)
        *ImportTextField(out.row, column) = cell.text;
      break;
    default:
      // Only text is taken for the remaining columns. A number in the symbol column leaves the
      // symbol empty, and the row is refused for that later.
      if (cell.kind == CellKind::kText)
        *ImportTextField(out.row, column) = cell.text;
      break;
    }
  }
  out.rawText = CrossTrim(out.rawText);
  return out;
}

// Reads one pasted line whose fields are parted by semicolons or tabs. Columns missing at the end
// are treated as empty ones, which matters because SplitCrossClipboardText strips trailing tabs.
CrossImportRawRow ReadCrossClipboardLine(std::string_view line, bool qvr) {
  CrossImportRawRow out;
  out.rawText = CrossTrim(std::string(line) + " ");
  const std::vector<std::string> fields = SplitText(std::string(line), ";\n\r\t", false);
  const int columns = CrossImportColumnCount(qvr);
  for (int column = 0; column < columns; ++column) {
    const bool present = static_cast<size_t>(column) < fields.size();
    const std::string field = present ? fields[static_cast<size_t>(column)] : std::string();
    // The columns up to the price are required. A field of blanks gets past this test, but is
    // trimmed and refused in ValidateCrossImportRow.
    if (column <= kCrossColPrice && field.empty()) {
      out.error = true;
      continue;
    }
    if (column == kCrossColQty) {
      if (!ReadQuantityText(field, out.row.quantity))
        out.error = true;
      continue;
    }
    if (column == kCrossColBuyCust || column == kCrossColSellCust || !field.empty())
      *ImportTextField(out.row, column) = field;
  }
  return out;
}

std::vector<CrossClipboardLine> SplitCrossClipboardText(std::string_view text) {
  std::vector<CrossClipboardLine> lines;
  size_t start = 0;
  // The test allows start to equal the size, so text ending in a line break takes one more pass,
  // with an empty line that is then not added. "a\nb" and "a\nb\n" both give two lines, while an
  // empty line in the middle is kept.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\t' || line.back() == ' ' || line.back() == '\r'))
      line.remove_suffix(1);
    // Measured after the trailing blanks are gone. A line over the limit is kept and flagged,
    // leaving the caller to decide.
    const bool tooLong = ImportCharacterCount(line) > kCrossImportLineLimit;
    if (!line.empty() || end < text.size())
      lines.push_back({std::string(line), tooLong});
    if (end >= text.size())
      break;
    start = end + 1;
  }
  return lines;
}

// Text that is not valid UTF-8 as a whole is read as Latin-1, one character for each byte: E9
// becomes C3 A9. The choice is made once for the whole text, so a single bad byte sends all of it
// down this path.
std::string CrossClipboardTextToUtf8(std::string_view text) {
  if (ImportIsUtf8(text))
    return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Only the first message for a key is kept. Two rows with quantities -3 and 0 share the key
// "Quantity", so the text shows -3 alone, while both rows still count through AddRow.
void CrossImportErrors::Add(const std::string &key, const std::string &message) {
  if (m_keys.insert(key).second)
    m_text += message;
}

// The error flag comes in from the reader, and a row already marked still goes through the checks,
// so that the user sees its other faults at once. The row is a copy, changed freely here and moved
// into accepted only when nothing failed.
void ValidateCrossImportRow(CrossImportRow row, bool error, bool qvr, CrossImportFacts &facts,
                            CrossImportErrors &errors, std::vector<CrossImportRow> &accepted) {
  row.Normalize();
  row.price = NormalizePriceText(row.price, false, true);

  if (row.instruction.empty() || row.symbol.empty() || row.price.empty()) {
    error = true;
    errors.Add("empty", "A required field is empty. The first four fields must not be empty.\n");
  }
  if (row.quantity < 1) {
    error = true;
    errors.Add("Quantity", fmt::sprintf("Invalid Quantity %d.\n", row.quantity));
  }
  // The sides are set only for a known instruction; an unknown one leaves them as they came, and
  // the row is refused anyway.
  const auto sides = std::find_if(kInstructions.begin(), kInstructions.end(), [&](const InstructionSides &s) {
    return ImportSameNoCase(row.instruction, s.instruction);
  });
  if (sides == kInstructions.end()) {
    error = true;
    errors.Add(
        "instruction",
        fmt::sprintf("Invalid instruction \"%s\". Use \"Cross\", \"Short\" or \"Short Exempt\".\n", row.instruction));
  } else {
    row.buySide = sides->buy;
    row.sellSide = sides->sell;
  }
  if (IsOptionCurrencyOrMultileg(row.symbol.c_str())) {
    error = true;
    errors.Add("stock", fmt::sprintf("Invalid symbol \"%s\". Only stock symbols are supported.\n", row.symbol));
  } else if (!IsImportSymbol(row.symbol)) {
    error = true;
    errors.Add("Invalid Symbol", fmt::sprintf("Invalid Symbol \"%s\".\n", row.symbol));
  }

  if (row.buyCustomer.empty())
    row.buyCustomer = facts.DefaultCustomer();
  if (row.sellCustomer.empty())
    row.sellCustomer = facts.DefaultCustomer();
  const bool buyGood = IsCustomerText(row.buyCustomer);
  if (!buyGood) {
    error = true;
    errors.Add("Invalid Buy Customer", fmt::sprintf("Invalid Buy Customer \"%s\".\n", row.buyCustomer));
  }
  for (const std::string *account : {&row.buyCustomer, &row.sellCustomer}) {
    if (facts.IsAccountStopped(*account)) {
      error = true;
      errors.Add("stopped:" + *account, fmt::sprintf("Account stopped \"%s\".\n", *account));
    }
  }
  // A customer record is made only for an account of a proper form: a row
  // refused for its account leaves no record behind.
  if (buyGood) {
    if (const auto account = facts.FindOrAddCustomerAccount(row.buyCustomer))
      row.buyCustomer = *account;
    else
      error = true;
  }
  if (!IsCustomerText(row.sellCustomer)) {
    error = true;
  } else if (const auto account = facts.FindOrAddCustomerAccount(row.sellCustomer)) {
    row.sellCustomer = *account;
  } else {
    error = true;
  }

  if (row.route.empty())
    row.route = "DEFAULT";
  // Type, capacity and route rules follow the resolved destination, while the messages quote the
  // route as entered, so row.route is replaced only after the checks are done.
  const std::string destination = facts.ResolveDestination(row.route, row.symbol);
  if (destination.empty())
    error = true;
  if (!IsCrossRouteDestination(destination)) {
    error = true;
    errors.Add("route:" + row.route, fmt::sprintf("Bad Route: \"%s\".\n", row.route));
  }
  const RouteFamily family = ImportRouteFamily(destination);
  row.typeNumber = TypeNumberOf(row.type, family, row.route, errors, error);
  // The price rule depends on the type: 3 (Midpoint) takes only MKT, any other type needs a price
  // that parses to something other than 0, and type 0 adds no rule.
  if (row.typeNumber == 3) {
    if (!ImportSameNoCase(row.price, "MKT")) {
      error = true;
      errors.Add("Type Midpoint", "Type Midpoint requires price to be MKT.\n");
    }
  } else if (row.typeNumber > 0) {
    int used = 0;
    const double price = dov::ParsePriceText(row.price.c_str(), &used);
    if (price == 0 || used < 1) {
      error = true;
      errors.Add("numeric", "Price must be numeric when type other than \"Midpoint\" is specified.\n");
    }
  }
  CheckBranch(row.buyBranch, facts, errors, error);
  CheckBranch(row.sellBranch, facts, errors, error);
  CheckCapacity(row.ourCapacity, family, row.route, errors, error);
  CheckCapacity(row.contraCapacity, family, row.route, errors, error);
  if (qvr) {
    CheckQvrSide(row.infoSourceBuy, row.infoTimeBuy, errors, error);
    CheckQvrSide(row.infoSourceSell, row.infoTimeSell, errors, error);
  }

  if (error) {
    errors.AddRow();
    return;
  }
  // Reached only by accepted rows, so a refused row adds no security.
  facts.FindOrAddSecurity(row.symbol);
  row.route = destination;
  accepted.push_back(std::move(row));
}

// The number counts refused rows, not messages: three rows with a bad quantity give 3 items and
// one line of text.
std::string CrossImportResultText(const CrossImportErrors &errors) {
  if (errors.Count() < 1)
    return {};
  return fmt::sprintf("Errors occurred on '%ld' items.\n\n%s", errors.Count(), errors.Text());
}

// Type numbers start at 1 and the table at 0, so 4 reads the fourth entry, "CB-Q". Types 2 and 6
// share a code, as do 3 and 5, so a code cannot be turned back into its number. Other numbers and
// other destinations give an empty text.
std::string GetCrossTypeCode(std::string_view destination, int32_t typeNumber) {
  static constexpr std::array<const char *, 7> kCodes = {"CB-N", "CB-S", "CB-M", "CB-Q", "CB-M", "CB-S", "CB-A"};
  if (typeNumber < 1 || typeNumber > 7)
    return {};
  if (!ImportEndsWith(destination, "CBSX") && !ImportEndsWith(destination, "MRDX") &&
      !ImportEndsWith(destination, "TAL") && !ImportEndsWith(destination, "MLMEX"))
    return {};
  return kCodes[static_cast<size_t>(typeNumber - 1)];
}

// Splits a day fraction step by step: 0.40625 times 24 is 9.75, so 9 hours; 0.75 times 60 is 45
// minutes; nothing remains, giving "09:45:00".
std::string ExcelDayFractionToTime(double value) {
  // A cell far outside a day (or no number at all) has no time to give; the
  // empty text is then refused by the time check.
  if (!std::isfinite(value) || value < 0 || value > 1e6)
    return {};
  const double hours = value * 24;
  const int h = static_cast<int>(hours);
  const double minutes = (hours - h) * 60;
  const int m = static_cast<int>(minutes);
  // The small addition keeps a second that floating point left just under a whole number from
  // being cut to the one before.
  const int s = static_cast<int>((minutes - m) * 60 + 0.00001);
  return fmt::format("{:02d}:{:02d}:{:02d}", h, m, s);
}

bool ValidateQvrTime(const std::string &time, CrossImportErrors &errors) {
  const auto digits = [&](size_t at) {
    return std::isdigit(static_cast<unsigned char>(time[at])) != 0 &&
           std::isdigit(static_cast<unsigned char>(time[at + 1])) != 0;
  };
  const auto number = [&](size_t at) { return (time[at] - '0') * 10 + (time[at + 1] - '0'); };
  // The order matters: the length test guards every index that follows, and the digit tests must
  // hold before number can give a meaningful value. "9:30:00" fails on length, "24:00:00" on the
  // hour.
  const bool good = time.size() == 8 && time[2] == ':' && time[5] == ':' && digits(0) && digits(3) && digits(6) &&
                    number(0) <= 23 && number(3) <= 59 && number(6) <= 59;
  if (!good)
    errors.Add("QVR Time Error", fmt::sprintf("QVR Time Error Value: (%s) Please format time as HH:MM:SS \n", time));
  return good;
}

bool CompareQvrBranch(std::string_view branch) { return branch == "QVR"; }

// Matches by ending and ignores case, so a destination may carry a prefix before the code.
bool IsCrossRouteDestination(std::string_view destination) {
  return std::any_of(kRouteCodes.begin(), kRouteCodes.end(),
                     [&](const char *code) { return ImportEndsWithNoCase(destination, code); });
}

} // namespace qel

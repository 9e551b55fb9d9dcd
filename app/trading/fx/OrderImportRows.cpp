/*
 * Turns clipboard text or workbook cells into order rows, checks and completes each row, and makes
 * one credit decision for the whole import. Both ways of reading fill the same row type and mark
 * an unreadable row bad instead of stopping. The check starts from that mark, normalises the
 * fields and derives the symbols, customer and route. Rows have to pass the check before
 * DecideImportCredit gets them, because it groups by the resolved customer and uses the check
 * symbol set there. Everything asked of the station goes through port objects, and nothing is
 * remembered between calls.
 */
#include "app/trading/fx/OrderImportRows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <fmt/printf.h>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kImportRowsSource = "ImportOrder";

bool ImportEndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool ImportContains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// The search resumes behind the inserted text, so replacing "Z-" by "Z-Z" ends although the new
// text contains the old. The from text must not be empty: it would match at every position and the
// loop would not finish.
void ImportReplaceAll(std::string &text, const std::string &from, const std::string &to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The quantity of a text cell: its whole part and its value; false when the
// text is no quantity.
bool ImportReadQuantity(ImportOrderRow &row, const std::string &text) {
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(text, "import quantity");
  // The limit is tested on the whole part, so 2147483647.5 passes and 2147483648 does not;
  // converting a larger value to int32_t would be undefined. A text of 100.75 gives quantity 100
  // and quantityValue 100.75.
  if (!value || std::trunc(*value) > 2147483647.0) {
    BugOutLog(4, kImportRowsSource, __LINE__, "%s",
              value ? ("import quantity \"" + text + "\" refused: out of range").c_str()
                    : value.error().Describe().c_str());
    return false;
  }
  row.quantityValue = *value;
  row.quantity = static_cast<int32_t>(std::trunc(*value));
  return true;
}

bool ImportReadSettlement(ImportOrderRow &row, const std::string &text) {
  // Zero is the lowest settlement accepted, which keeps the row's initial -1 free to mean that
  // none was given.
  const dov::NumberOr<int32_t> value = dov::ReadInt32InRange(text, "import settlement", 0, 2147483647);
  if (!value) {
    BugOutLog(4, kImportRowsSource, __LINE__, "%s", value.error().Describe().c_str());
    return false;
  }
  row.settlement = *value;
  return true;
}

// The answer depends on row.symbol, so column 2 has to be in the row before columns 10 and 11 are
// applied. ReadImportClipboard ensures this by going from left to right.
bool ImportReadsQvrColumns(const ImportOrderRow &row, bool qvr) {
  return qvr && !IsOptionCurrencyOrMultileg(row.symbol.c_str());
}

// A text field of the clipboard by its position (0-based).
void ImportApplyTextField(ImportOrderRow &row, int32_t column, const std::string &field, bool qvr) {
  switch (column) {
  case 0:
    row.instruction = field;
    break;
  case 1:
    if (!ImportReadQuantity(row, field))
      row.bad = true;
    break;
  case 2:
    row.symbol = field;
    break;
  case 3:
    row.priceText = field;
    break;
  case 4:
    row.customer = field;
    break;
  case 5:
    row.route = field;
    break;
  case 6:
    row.customerExtra = field;
    break;
  case 7:
    row.tif = field;
    break;
  case 8:
    row.branch = field;
    break;
  case 9:
    if (!ImportReadSettlement(row, field))
      row.bad = true;
    break;
  case 10:
    if (ImportReadsQvrColumns(row, qvr))
      row.infoSource = field;
    break;
  case 11:
    if (ImportReadsQvrColumns(row, qvr))
      row.infoTime = field;
    break;
  default:
    break;
  }
}

// The five parts of an option symbol: root, type word, expiration, strike,
// open or close.
bool ImportCheckOptionSymbol(ImportOrderRow &row) {
  // Traced example: "ABC_CALL_18JAN25_50_OPEN" has five parts and gives root ABC, day 18, month
  // text JAN, year 25, strike 50 and 'O'. Only the first 31 characters are looked at, so a longer
  // symbol whose last word is clipped fails the OPEN or CLOSE test. A failure can leave some of
  // the row's option fields already set; the caller marks such a row bad.
  const std::vector<std::string> parts = SplitText(row.lookupSymbol.substr(0, 31), "_ ", true);
  if (parts.size() != 5)
    return false;
  row.orderSymbol = parts[0];
  const std::string &expiration = parts[2];
  if (expiration.size() != 7)
    return false;
  const dov::NumberOr<int32_t> day = dov::ReadInt32InRange(expiration.substr(0, 2), "option day", 1, 31);
  int month = 0;
  const bool monthKnown = MonthCodeToIndex(expiration.substr(2, 3).c_str(), month) && month >= 1 && month <= 12;
  const dov::NumberOr<int32_t> year = dov::ReadInt32InRange(expiration.substr(5, 2), "option year", 1, 99);
  // The first character of the year must itself be a digit, so a year written as "+5" fails
  // whatever the number reader makes of the sign.
  if (!day || !monthKnown || !year || !std::isdigit(static_cast<unsigned char>(expiration[5])))
    return false;
  row.expirationDay = *day;
  row.expirationMonth = month;
  row.expirationYear = *year;
  const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(parts[3], "option strike");
  if (!strike)
    return false;
  row.strike = *strike;
  if (parts[4] == "OPEN")
    row.openClose = 'O';
  else if (parts[4] == "CLOSE")
    row.openClose = 'C';
  else
    return false;
  return true;
}

// The length is tested first, which makes the fixed positions below valid to read. "09:30:00"
// passes, "9:30:00" fails on its length and "24:00:00" on the hour limit of 23. Both characters of
// each part must be digits, so signs and blanks are refused.
bool ImportValidInfoTime(const std::string &time) {
  if (time.size() != 8 || time[2] != ':' || time[5] != ':')
    return false;
  const auto part = [&](size_t at, int32_t max) {
    const std::string digits = time.substr(at, 2);
    if (!std::isdigit(static_cast<unsigned char>(digits[0])) || !std::isdigit(static_cast<unsigned char>(digits[1])))
      return false;
    return static_cast<bool>(dov::ReadInt32InRange(digits, "information time", 0, max));
  };
  return part(0, 23) && part(3, 59) && part(6, 59);
}

} // namespace

std::string ImportInstructionToSide(const std::string &instruction) {
  if (instruction == "B" || instruction == "C" || instruction == "BUY")
    return "BUY";
  if (instruction == "S" || instruction == "SL")
    return "SL";
  if (instruction == "T" || instruction == "SS" || instruction == "H" || instruction == "X" || instruction == "SSHRT")
    return "SSHRT";
  if (instruction == "P")
    return "SL PLUS";
  if (instruction == "M")
    return "BUY MINUS";
  return {};
}

// Currency and multileg rows keep the initial type 'S' too, so the type alone does not tell a
// stock; the symbol has to be asked as well.
bool ImportOrderRow::IsStockRow() const { return type == 'S' && !IsOptionCurrencyOrMultileg(symbol.c_str()); }

ImportReading ReadImportClipboard(const std::string &text, bool qvr) {
  ImportReading reading;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      // Text after the last line feed is no line: a copy cut in the middle
      // of its last row must not send half a row.
      BugOutLog(4, kImportRowsSource, __LINE__, "import text after the last line feed not read: \"%s\"",
                text.substr(start, 40).c_str());
      break;
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Blank lines add no row and so do not use up the limit. However many rows are left behind,
    // they make one refused line, which CheckImportReading counts as one error.
    if (static_cast<int32_t>(reading.rows.size()) >= kImportMaxRows) {
      reading.refusedLines.push_back(fmt::sprintf("Rows past %d were not read.", kImportMaxRows));
      break;
    }
    ImportOrderRow row;
    // The length is measured before trailing blanks are removed: 250 characters followed by 10
    // tabs are 260 and make a bad row.
    if (line.size() > kImportMaxLine) {
      // One bad row; the rest of the line is never read as a row of its own.
      row.bad = true;
      row.text = line.substr(0, kImportMaxLine) + "...";
      reading.rows.push_back(std::move(row));
      continue;
    }
    // A carriage return left from a Windows line end and the tabs of empty last cells go before
    // the split, so they do not turn into fields.
    while (!line.empty() && (line.back() == '\t' || line.back() == '\n' || line.back() == ' ' || line.back() == '\r'))
      line.pop_back();
    if (TrimmedCopy(line).empty())
      continue;
    row.text = line + " ";
    std::vector<std::string> fields = SplitText(line, ";\t\r\n", false);
    if (fields.size() > static_cast<size_t>(kImportMaxColumns))
      fields.resize(kImportMaxColumns);
    // Instruction, quantity, symbol and price are required. The row is only marked, not dropped,
    // so that its text still reaches the error report; "B", "100" and "XYZ" without a price make
    // such a row.
    for (size_t i = 0; i < 4; ++i) {
      if (i >= fields.size() || fields[i].empty())
        row.bad = true;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      // An empty field leaves the row's initial value in place, for example settlement -1, instead
      // of being read as a number.
      if (fields[i].empty())
        continue;
      ImportApplyTextField(row, static_cast<int32_t>(i), fields[i], qvr);
    }
    reading.rows.push_back(std::move(row));
  }
  return reading;
}

// The bad mark is only ever set here, not cleared, so one unreadable cell condemns the row
// whatever follows. A required cell that is never passed in goes unnoticed at this point;
// CheckImportRow catches it by its empty text or zero quantity. As with clipboard text, column 2
// has to come before columns 10 and 11.
void ApplyImportCell(ImportOrderRow &row, int32_t column, const WorkbookCell &cell, bool qvr) {
  if (column < 0 || column >= kImportMaxColumns)
    return;
  if (cell.kind == CellKind::kError) {
    row.bad = true;
    return;
  }
  const bool text = cell.kind == CellKind::kText;
  const bool whole = cell.kind == CellKind::kInt;
  const bool real = cell.kind == CellKind::kFloat;
  const bool number = whole || real;
  const std::string digits = whole ? std::to_string(cell.whole) : std::string();
  switch (column) {
  case 0:
    if (text)
      row.instruction = cell.text;
    else
      row.bad = true;
    break;
  case 1:
    if (text) {
      if (!ImportReadQuantity(row, cell.text))
        row.bad = true;
    } else if (number) {
      const double value = whole ? static_cast<double>(cell.whole) : cell.number;
      // Written as a negated comparison so that NaN is refused too; a plain "value < 0" would let
      // it through to the integer conversion below.
      if (!(value >= 0) || std::trunc(value) > 2147483647.0) {
        BugOutLog(4, kImportRowsSource, __LINE__, "import quantity %f refused: out of range", value);
        row.bad = true;
      } else {
        row.quantityValue = value;
        row.quantity = static_cast<int32_t>(std::trunc(value));
      }
    } else {
      row.bad = true;
    }
    break;
  case 2:
    if (text)
      row.symbol = cell.text;
    break;
  case 3:
    if (text)
      row.priceText = cell.text;
    else if (whole)
      row.priceText = digits;
    else if (real)
      row.priceText = dov::FormatPriceText(cell.number);
    else
      row.bad = true;
    break;
  case 4:
    if (text)
      row.customer = cell.text;
    else if (whole)
      row.customer = digits;
    else if (real)
      row.customer = dov::FormatPriceText(cell.number);
    break;
  case 5:
    if (text)
      row.route = cell.text;
    break;
  case 6:
    // A number is written without its fraction, 12345.9 becoming "12345". The bound of 1e15 keeps
    // the conversion to int64_t in range; a larger or non-finite number leaves the field as it
    // was.
    if (text)
      row.customerExtra = cell.text;
    else if (whole)
      row.customerExtra = digits;
    else if (real && std::isfinite(cell.number) && std::fabs(cell.number) < 1e15)
      row.customerExtra = std::to_string(static_cast<int64_t>(std::trunc(cell.number)));
    break;
  case 7:
    if (text)
      row.tif = cell.text;
    break;
  case 8:
    if (text)
      row.branch = cell.text;
    break;
  case 9:
    if (text) {
      if (!ImportReadSettlement(row, TrimmedCopy(cell.text)))
        row.bad = true;
    } else if (number) {
      // The fraction is cut before the range test, so 2.9 becomes 2. NaN fails both comparisons
      // and makes the row bad, while a cell that is neither text nor number leaves the settlement
      // at -1.
      const double value = whole ? static_cast<double>(cell.whole) : std::trunc(cell.number);
      if (value >= 0 && value <= 2147483647.0)
        row.settlement = static_cast<int32_t>(value);
      else
        row.bad = true;
    }
    break;
  case 10:
    if (text && ImportReadsQvrColumns(row, qvr))
      row.infoSource = cell.text;
    break;
  case 11:
    if (!ImportReadsQvrColumns(row, qvr))
      break;
    if (text) {
      row.infoTime = cell.text;
    } else if (real && cell.number >= 0 && cell.number < 1) {
      // Workbooks keep a time of day as a fraction of a day: 0.40625 is 9.75 hours, so 9 hours and
      // 45 minutes, giving "09:45:00". The small amount added to the seconds makes up for binary
      // rounding, since 29.999999 would otherwise be cut to 29.
      const double hours = cell.number * 24;
      const double minutes = (hours - std::trunc(hours)) * 60;
      const double seconds = (minutes - std::trunc(minutes)) * 60 + 0.00001;
      row.infoTime =
          fmt::sprintf("%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds));
    }
    break;
  default:
    break;
  }
}

// A failed test only clears the verdict and the later steps still run, so missingCustomer and
// masterRoute can be set by bad rows as well. The order matters: comparisons need the upper-cased
// fields, the destination needs the lookup symbol, and the open or close question needs the
// resolved customer. Run it once per row, because the FXECHO step appends to the customer extra
// each time.
bool CheckImportRow(ImportOrderRow &row, ImportRowPorts &ports, bool qvr, ImportCheckFlags &flags) {
  bool good = !row.bad;
  // Normalise: every text trimmed, the order's words upper-cased.
  for (std::string *field :
       {&row.instruction, &row.symbol, &row.priceText, &row.customer, &row.route, &row.customerExtra, &row.branch}) {
    *field = UpperCopy(TrimmedCopy(*field));
  }
  // These three are trimmed but keep their case; the TIF lookup further down gets the text as it
  // was typed.
  row.tif = TrimmedCopy(row.tif);
  row.infoSource = TrimmedCopy(row.infoSource);
  row.infoTime = TrimmedCopy(row.infoTime);
  if (row.instruction.empty() || row.symbol.empty() || row.priceText.empty() || row.quantity < 1)
    good = false;
  // A control character (a NUL of a binary paste) makes no code: "B\0" is
  // not "B", though every text the row is sent with would end at the NUL.
  for (const std::string *field : {&row.instruction, &row.symbol, &row.priceText, &row.customer, &row.route,
                                   &row.customerExtra, &row.branch, &row.tif, &row.infoSource, &row.infoTime}) {
    if (std::any_of(field->begin(), field->end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
      BugOutLog(4, kImportRowsSource, __LINE__, "import row \"%s\" refused: a field holds a control character",
                TrimmedCopy(row.text).c_str());
      good = false;
      break;
    }
  }
  // A price the price rules refuse would leave without a limit.
  if (!row.priceText.empty() && row.route != "FXECHO" && NormalizePriceText(row.priceText, false, false).empty())
    good = false;
  // On this route the price is a plain rate instead of an order price. The reader accepts zero, so
  // zero is refused separately.
  if (row.route == "FXECHO") {
    const dov::NumberOr<double> rate = dov::ReadNonNegativePrice(row.priceText, "import booking price");
    if (!rate || !(*rate > 0))
      good = false;
  }
  // All four start equal and part ways below. For "ABC CALL 18JAN25 50 OPEN" the lookup symbol
  // becomes "ABC_CALL_18JAN25_50_OPEN", the check symbol "ABC_CALL_18JAN25_50" and the order
  // symbol "ABC", while the display symbol stays as typed.
  row.lookupSymbol = row.symbol;
  row.orderSymbol = row.symbol;
  row.displaySymbol = row.symbol;
  row.checkSymbol = row.symbol;
  const bool option = IsOptionSymbol(row.symbol.c_str());
  if (option) {
    if (row.customer.empty())
      row.customer = UpperCopy(TrimmedCopy(ports.DefaultOptionCustomer()));
    row.type = ImportContains(row.symbol, " CALL ") || ImportContains(row.symbol, "_CALL_") ? 'C' : 'P';
    std::replace(row.lookupSymbol.begin(), row.lookupSymbol.end(), ' ', '_');
    row.checkSymbol = row.lookupSymbol;
    ImportReplaceAll(row.checkSymbol, "_OPEN", "");
    ImportReplaceAll(row.checkSymbol, "_CLOSE", "");
    if (!ImportCheckOptionSymbol(row))
      good = false;
  } else if (!IsOptionCurrencyOrMultileg(row.symbol.c_str())) {
    if (SymbolRefusal(row.symbol, false))
      good = false;
    if (row.customer.empty())
      row.customer = UpperCopy(TrimmedCopy(ports.DefaultCustomer()));
  }
  if (row.instruction.size() == 1 && ImportInstructionToSide(row.instruction).empty())
    good = false;
  std::optional<ImportCustomer> record;
  // Options and stocks had their default customer filled in above. Currency and multileg rows get
  // none and have to name their customer.
  if (row.customer.empty()) {
    good = false;
    flags.missingCustomer = true;
  } else if (CustomerRefusal(row.customer, false)) {
    good = false;
  } else if ((record = ports.FindCustomer(row.customer))) {
    // From here on the row carries the account of the record found, not the name typed;
    // DecideImportCredit later groups the orders by it.
    row.customer = record->account;
  } else {
    good = false;
  }
  if (row.route.empty())
    row.route = "DEFAULT";
  std::string destination;
  // MAN and FXECHO have no destination to look up, so an empty one is an error only for the other
  // routes.
  if (row.route != "MAN" && row.route != "FXECHO") {
    destination = TrimmedCopy(ports.ResolveDestination(row.route, row.lookupSymbol, option));
    if (destination.empty())
      good = false;
  }
  if (row.route == "MAN" && row.customerExtra.empty())
    row.customerExtra = "RUZA";
  // Both are tested because a route whose own name does not end in MASTER may still resolve to a
  // destination that does.
  if (ImportEndsWith(row.route, "MASTER") || ImportEndsWith(destination, "MASTER"))
    flags.masterRoute = true;
  if (option) {
    if (!ports.MayTradeOptions() || !HasAtMostTwoDecimals(row.priceText))
      good = false;
    // An answer other than 'O' or 'C' keeps the value already taken from the symbol's last word.
    const char openClose = ports.GetOpenCloseIndicator(row.customer, row.instruction, row.quantity, row.lookupSymbol);
    if (openClose == 'O' || openClose == 'C')
      row.openClose = openClose;
  }
  if (!row.customerExtra.empty() && !ValidateCustomerExtra(row.customerExtra, false, 0))
    good = false;
  if (row.route == "FXECHO") {
    if (!ImportContains(row.customerExtra, "SD-"))
      good = false;
    // Appended after the validation above, which therefore sees only what the row brought. The
    // full amount travels in the FQ- item because row.quantity holds just the whole part: 1000.5
    // would be 1000 there.
    row.customerExtra += " CN-FX_DEALER";
    if (row.quantityValue > 0)
      row.customerExtra += " FQ-" + dov::FormatPriceText(row.quantityValue);
    else
      good = false;
    // The currency code becomes a pair with the dollar on the side the station names: EUR gives
    // "EUR/USD CURRENCY" when it is quoted in dollars, and JPY gives "USD/JPY CURRENCY" when it is
    // not.
    row.lookupSymbol = ports.IsUsdQuoted(row.symbol) ? row.symbol + "/USD CURRENCY" : "USD/" + row.symbol + " CURRENCY";
  }
  if (!row.tif.empty() && GetTifEntryName(row.tif.c_str()).empty())
    good = false;
  if (!row.branch.empty() && BranchRefusal(row.branch, false))
    good = false;
  if (qvr && row.IsStockRow()) {
    // The word is matched without regard to case and then stored in its listed spelling, "EMAIL"
    // becoming "Email". The test below compares with that spelling. Discretionary is the one
    // source that needs no time.
    std::string source = UpperCopy(row.infoSource);
    const std::pair<const char *, const char *> known[] = {
        {"CHAT", "Chat"}, {"EMAIL", "Email"}, {"PHONE", "Phone"}, {"DISCRETIONARY", "Discretionary"}};
    const auto found =
        std::find_if(std::begin(known), std::end(known), [&](const auto &k) { return source == k.first; });
    if (found == std::end(known)) {
      good = false;
    } else {
      row.infoSource = found->second;
      if (row.infoSource != "Discretionary" && !ImportValidInfoTime(row.infoTime))
        good = false;
    }
  }
  // Stands after all the tests because it needs the final verdict: a refused short sale must not
  // raise the flag.
  if (good && row.IsStockRow() && ImportContains(ImportInstructionToSide(row.instruction), "SHRT") && record &&
      record->selfLocate)
    flags.shortSelfLocated = true;
  // Written for both outcomes, so the row's mark agrees with the returned value.
  row.bad = !good;
  return good;
}

ImportChecked CheckImportReading(ImportReading reading, ImportRowPorts &ports, bool qvr) {
  ImportChecked checked;
  for (ImportOrderRow &row : reading.rows) {
    // Good rows are moved out in their reading order. Of a bad row only its text is kept, for the
    // report.
    if (CheckImportRow(row, ports, qvr, checked.flags)) {
      checked.good.push_back(std::move(row));
    } else {
      ++checked.errors;
      checked.errorText += TrimmedCopy(row.text) + "\n";
    }
  }
  for (const std::string &line : reading.refusedLines) {
    ++checked.errors;
    checked.errorText += line + "\n";
  }
  return checked;
}

std::vector<std::string> ImportReadingReport(const ImportChecked &checked) {
  std::vector<std::string> boxes;
  if (checked.errors > 0) {
    boxes.push_back(
        fmt::sprintf("Errors occurred on '%ld' items.\n\n%s", static_cast<long>(checked.errors), checked.errorText));
    // Nesting this under the error count loses nothing, since a row that lacks its customer is
    // itself counted as an error.
    if (checked.flags.missingCustomer)
      boxes.emplace_back("You must have a Default Customer defined to Import without specifying Customer.");
  }
  return boxes;
}

std::string ImportListSide(const ImportOrderRow &row) {
  std::string side = ImportInstructionToSide(row.instruction);
  if (row.instruction == "C")
    side += " TO COVER";
  return side;
}

// The driver letter goes in first and the M is then put before it: "Z-12" becomes "Z-Z12" and then
// "Z-MZ12". Without a driver "Z-12" becomes "Z-M12", and "AB", having no such item, becomes "AB
// Z-M".
std::string ImportCustomerExtraWithMarker(const std::string &extra, bool driverOnMaster) {
  std::string text = extra;
  if (driverOnMaster) {
    if (ImportContains(text, "Z-"))
      ImportReplaceAll(text, "Z-", "Z-Z");
    else
      text += " Z-Z";
  }
  // An item at the very start has no blank before it and needs its own case. Elsewhere the blank
  // is part of the search, so a "Z-" inside a longer word does not get the M.
  if (text.rfind("Z-", 0) == 0)
    text = "Z-M" + text.substr(2);
  else if (ImportContains(text, " Z-"))
    ImportReplaceAll(text, " Z-", " Z-M");
  else
    text += " Z-M";
  text = TrimmedCopy(text);
  if (text.size() > 95)
    text.resize(95);
  return text;
}

// The first loop must finish before the second starts, because each customer is checked against
// the batch of all rows. A connected server decides for a customer; otherwise the local check
// does. Only the local check can fill heldBack.
OrderImportCreditDecision DecideImportCredit(const std::vector<ImportOrderRow> &rows, const std::string &branch,
                                             const std::string &station, const OrderImportCreditPorts &ports) {
  OrderImportCreditDecision decision;
  dov::CreditCheckBatch batch;
  std::vector<std::string> customers;
  std::vector<std::string> marketAway;
  size_t notMaster = 0;
  for (const ImportOrderRow &row : rows) {
    const double price = ports.prices.DollarPrice(row);
    const std::string destination = TrimmedCopy(ports.prices.ResolveRowDestination(row));
    // Collects, once each, the customers with a market order bound for something other than a desk
    // route; they get the 0x40 flag in their server check.
    if (row.priceText == "MKT" && !IsDeskRoute(destination, 0) &&
        std::find(marketAway.begin(), marketAway.end(), row.customer) == marketAway.end())
      marketAway.push_back(row.customer);
    batch.AddOrder(row.instruction, row.quantity, row.checkSymbol, price, row.customer);
    if (std::find(customers.begin(), customers.end(), row.customer) == customers.end())
      customers.push_back(row.customer);
    if (!ImportEndsWith(destination, "MASTER"))
      ++notMaster;
  }
  // One row with a MASTER destination makes this false for every customer in the import, not only
  // for that row's own.
  const bool noMaster = notMaster == rows.size();
  std::string title;
  for (const std::string &customer : customers) {
    if (ports.server != nullptr && ports.server->IsServerConnected()) {
      BatchCreditChecker &server = *ports.server;
      // The account's own flags win over the server's defaults. The bits added below are for this
      // one check and are not stored.
      uint32_t flags = server.GetAccountCheckFlags(customer).value_or(server.GetDefaultCheckFlags());
      if (noMaster)
        flags |= 4;
      if (std::find(marketAway.begin(), marketAway.end(), customer) != marketAway.end())
        flags |= 0x40;
      dov::CreditCheckResult result;
      std::string text = customer;
      int code = 0;
      try {
        code = server.CheckOrders(batch, result, text, flags);
      } catch (const std::exception &e) {
        BugOutLog(1, kImportRowsSource, __LINE__, "import credit check failed: %s", e.what());
        // Code 0 is outside the accepted codes, so a check that throws counts as a failure and
        // holds the import back.
        code = 0;
        text = "no answer from the credit-limit server";
      }
      // Code 1 passes silently, -1 and -2 pass but send a notice, and every other code is a
      // failure.
      const bool error = code != 1 && code != -1 && code != -2;
      const std::string notice =
          fmt::sprintf("Tarv6 (QEL) IMPORT ORDER Credit Check%s: %s.", error ? " Error" : "", text);
      if (code != 1)
        ports.notices.SendNotice(
            {.text = notice, .errorLevel = 1, .branch = branch, .station = station, .customer = customer});
      if (error) {
        // The box appears for the first failing customer only, so a long import does not raise one
        // box after another; the notice above still goes out for each.
        if (decision.failed.empty()) {
          title = "Tarv6 (QEL) IMPORT ORDER Credit Check";
          ports.notices.MessageBox(notice, "QEL", plat::kMbOk);
        }
        decision.failed.push_back(customer);
      }
      continue;
    }
    std::string name;
    std::string detail;
    const int code = ports.local.CheckCreditLimit(customer, batch, name, detail);
    // Only 3 and 4 can stop the import here: 3 puts the customer among the failed, 4 among those
    // held back.
    if (code != 3 && code != 4)
      continue;
    title = "QEL IMPORT ORDER Credit Check";
    const std::string &account = name.empty() ? customer : name;
    // Being over the limit is not enough to stop the import. At least one order in the batch must
    // be an establishing trade for the account, otherwise the customer passes.
    const bool establishing = std::any_of(batch.BySymbol().begin(), batch.BySymbol().end(), [&](const auto &entry) {
      const dov::CreditCheckOrder &order = entry.second;
      return ports.local.IsEstablishingTrade(account, order.GetSide(), order.m_quantity, order.GetSymbol());
    });
    if (!establishing)
      continue;
    (code == 3 ? decision.failed : decision.heldBack).push_back(customer);
  }
  // A single name in either list keeps all rows from being sent. An import without rows has no
  // customer to fail and comes out as send.
  decision.send = decision.failed.empty() && decision.heldBack.empty();
  if (!decision.send) {
    std::string text = title;
    if (!title.empty())
      text += "\n\n";
    text += "The following customer(s) exceeded or will exceed their credit limit, or are approaching their limit "
            "and have at least one order for which we could not get a quote.\n";
    for (const std::string &customer : decision.failed)
      text += customer + "\n";
    for (const std::string &customer : decision.heldBack)
      text += customer + "\n";
    text += "\nNo orders in this import will be sent";
    decision.summary = text;
  }
  return decision;
}

} // namespace qel

/*
 * Reads option spreads from workbook rows and checks them as orders. ReadSpreadRow walks the cells
 * by position, collects each leg over three columns, hands the leg's key to SpreadLegData::Parse
 * and ends with SpreadData::Normalize. SpreadData::IsValid is a separate step that ReadSpreadRow
 * does not call; it returns the first failure as a code that GetErrorText puts into words, and it
 * also fills in an empty route or customer, so it changes the spread it checks. Both steps use
 * IsSpreadPriceText, which keeps them agreed on what a price is.
 */
#include "app/trading/spreads/ImportedSpread.h"

#include <fmt/printf.h>
#include <numeric>
#include <optional>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/orders/transmission/PriceText.h"
#include "app/trading/spreads/SpreadDestinations.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kSpreadDataSource = "SpreadData.cpp";
constexpr const char *kImportSource = "ImportOptionSpreads.cpp";
constexpr size_t kMaxCustomer = 20;

void LogInvalid(const char *what) { BugOutLog(1, kSpreadDataSource, __LINE__, "SpreadData::IsValid: %s", what); }

// The comparisons of sides and words in this file are exact and in upper case, so typed text has
// to pass through here before them.
std::string Clean(const std::string &text) { return UpperCopy(TrimmedCopy(text)); }

// Plain ASCII ranges, so the answer does not depend on the locale and accented letters are
// refused.
bool IsCustomerCharacter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
}

bool IsStockSide(const std::string &side) {
  return side == "BUY" || side == "SL" || side == "SSHRT" || side == "SSHRT EXEMPT";
}

// Looks only at the length and the first two characters, which must be digits other than "00":
// "17JAN26" passes, "00JAN26" and "7JAN26" do not.
bool IsExpiration(const std::string &text) {
  return text.size() == 7 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9' &&
         text.compare(0, 2, "00") != 0;
}

} // namespace

bool IsSpreadPriceText(const std::string &price) {
  const auto value = dov::ReadPrice(price, "spread price");
  if (value)
    return *value == 0 || !NormalizePriceText(price, true, false).empty();
  // Not a number: only an order-type word ("MKT", a debit "-MKT") may stand
  // as a spread's price. The normaliser reads any other word as 0, which the
  // router would get as the price.
  const std::string word = price.starts_with('-') ? price.substr(1) : price;
  // The word is judged without its leading minus, so "-MKT" and "MKT" get the same answer.
  const std::string normalized = NormalizePriceText(word, false, false);
  if (normalized.empty() || (normalized[0] >= '0' && normalized[0] <= '9')) {
    BugOutLog(1, kSpreadDataSource, __LINE__, "SpreadData::IsValid: %s", value.error().Describe().c_str());
    return false;
  }
  return true;
}

// Splits a key at its underscores. "xyz_call_17jan26_150_open" gives symbol "XYZ", putCall 0,
// expiration "17JAN26", strike "150" and openClose 0. A key that stops early keeps what was
// closed: "XYZ_CALL_17JAN26" sets putCall but leaves the expiration empty, because no underscore
// follows it. Side and quantity are not touched.
void SpreadLegData::Parse(const std::string &text) {
  key = Clean(text);
  symbol.clear();
  expiration.clear();
  strike.clear();
  // 2 means neither of the two words was found, here and in openClose. Check refuses an option leg
  // that still has it.
  putCall = 2;
  openClose = 2;
  size_t at = key.find('_');
  if (at == std::string::npos) {
    symbol = key;
    return;
  }
  symbol = key.substr(0, at);
  // Each field counts only when a '_' closes it; what follows the fourth '_'
  // can only be the open/close word.
  for (int field = 0; field < 3; ++field) {
    const size_t start = at + 1;
    const size_t end = key.find('_', start);
    if (end == std::string::npos)
      return;
    const std::string value = key.substr(start, end - start);
    if (field == 0)
      putCall = value == "CALL" ? 0 : value == "PUT" ? 1 : 2;
    else if (field == 1)
      expiration = value;
    else
      strike = value;
    at = end;
  }
  const std::string word = key.substr(at + 1);
  // Takes everything after the fourth underscore, so a key with a further part, such as "OPEN_X",
  // matches neither word and gives 2.
  openClose = word == "OPEN" ? 0 : word == "CLOSE" ? 1 : 2;
}

// Returns 0 for a good leg, else the code of the first test that fails. These numbers are the
// leg's own and do not match the codes of SpreadData::IsValid, which turns any of them into 11.
int SpreadLegData::Check() const {
  if (symbol.empty())
    return 7;
  if (quantity <= 0)
    return 1;
  // Stock legs leave here because the tests below concern option fields. They may also be sold
  // short, which the narrower side test for options does not allow.
  if (IsStockLeg())
    return IsStockSide(side) ? 0 : 2;
  if (openClose == 2)
    return 6;
  if (side != "BUY" && side != "SL")
    return 2;
  if (putCall == 2)
    return 5;
  if (!IsExpiration(expiration))
    return 3;
  if (strike.empty())
    return 4;
  return 0;
}

// Takes the last underscore as the start of the open/close word and cuts there:
// "XYZ_CALL_17JAN26_150_OPEN" becomes "XYZ_CALL_17JAN26_150".
std::string SpreadLegData::GetOptionKey() const {
  if (IsStockLeg())
    return key;
  return key.substr(0, key.rfind('_'));
}

// A stock leg is its own underlying and needs no lookup. An option leg without a lookup gives an
// empty text, which the spread's version of this method skips.
std::string SpreadLegData::GetUnderlyingSymbol(SpreadUnderlyingLookup *lookup) const {
  if (IsStockLeg()) {
    const size_t end = key.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : key.substr(0, end + 1);
  }
  return lookup ? lookup->GetUnderlyingSymbol(GetOptionKey()) : std::string();
}

std::string SpreadLegData::Describe() const { return key + " " + side + " " + std::to_string(quantity); }

// Cleans the texts in place but does not parse the keys again, so putCall and openClose stay as
// Parse left them.
void SpreadData::Normalize() {
  for (std::string *text : {&price, &customer, &route, &branch, &timeInForce, &customerExtra})
    *text = Clean(*text);
  for (SpreadLegData &leg : legs) {
    for (std::string *text : {&leg.key, &leg.symbol, &leg.expiration, &leg.strike, &leg.side})
      *text = Clean(*text);
  }
}

// Legs with no answer are skipped, but two different answers give an empty result. "XYZ", "" and
// "XYZ" give "XYZ"; "XYZ" and "ABC" give "".
std::string SpreadData::GetUnderlyingSymbol(SpreadUnderlyingLookup *lookup) const {
  std::string found;
  for (const SpreadLegData &leg : legs) {
    const std::string underlying = leg.GetUnderlyingSymbol(lookup);
    if (underlying.empty())
      continue;
    if (found.empty())
      found = underlying;
    else if (found != underlying)
      return {};
  }
  return found;
}

// The order of the tests decides which code is reported when several things are wrong. Without a
// view, the limit test and the defaults for route and customer are skipped, and the destination is
// judged as an empty text.
int SpreadData::IsValid(bool overrideLimit, SpreadImportView *view, SpreadUnderlyingLookup *lookup) {
  if (multiplier < 1) {
    LogInvalid("Multiplier is invalid.");
    return 1;
  }
  // An empty result is not refused until the last test, so the limit, destination and default
  // customer steps in between may run with an empty underlying.
  const std::string underlying = GetUnderlyingSymbol(lookup);
  if (!overrideLimit && view && !IsCurrencySymbol(underlying.c_str())) {
    int64_t limit = view->GetSingleOrderLimit();
    if (IsOptionSymbol(underlying.c_str()))
      limit /= 100;
    // Widened to 64 bits because a large multiplier times 100 does not fit in 32. With a limit of
    // 5000, a multiplier of 50 passes and 51 is refused.
    if (limit < int64_t{multiplier} * 100) {
      LogInvalid("Multiplier exceeds quantity limit.");
      return 2;
    }
  }
  if (price.empty()) {
    LogInvalid("Price is empty.");
    return 3;
  }
  if (!IsSpreadPriceText(price)) {
    LogInvalid("Price is invalid.");
    return 4;
  }
  if (!HasAtMostTwoDecimals(price)) {
    LogInvalid("Price is invalid: Too many decimal places.");
    return 4;
  }
  if (!ValidateCustomerExtra(customerExtra, false, 0)) {
    LogInvalid("Invalid customer extra.");
    return 7;
  }
  // Has to come before the destination is resolved, which works from the route.
  if (route.empty() && view && view->HasSpreadOutQueue())
    route = "ISP";
  const std::string destination = view ? view->ResolveDestination(route, underlying) : std::string();
  if (!IsOptionSpreadDestination(destination))
    return 8;
  // Filled in before the tests below, so a default customer must meet the same length and
  // character rules as a typed one.
  if (customer.empty() && view)
    customer = view->GetDefaultCustomer(underlying);
  if (customer.empty()) {
    LogInvalid("Empty customer and no default customer.");
    return 9;
  }
  // Stricter than the import, which lets a cell hold 32 characters: a customer of 25 is read from
  // the sheet and refused here. Unlike the other failures, the two on length and characters also
  // show a message box.
  if (customer.size() > kMaxCustomer) {
    ShowSystemErrorBox("Maximum Customer length exceeded.");
    LogInvalid("Invalid customer.");
    return 10;
  }
  for (const char ch : customer) {
    if (!IsCustomerCharacter(ch)) {
      ShowSystemErrorBox(
          "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.");
      LogInvalid("Invalid customer.");
      return 10;
    }
  }
  if (branch.empty()) {
    LogInvalid("Branch is empty.");
    return 12;
  }
  if (timeInForce.empty()) {
    LogInvalid("TIF is empty.");
    return 13;
  }
  // ReadSpreadRow tests the same bounds; change both together.
  if (legs.size() < 2 || legs.size() > 4)
    return 11;
  int optionLegs = 0;
  int stockLegs = 0;
  // Starts at 0 because gcd(0, n) is n, so the first option leg sets the divisor. Quantities of 2
  // and 4 end at 2 and are refused, 1 and 2 end at 1 and pass.
  int32_t divisor = 0;
  for (const SpreadLegData &leg : legs) {
    if (leg.Check() != 0)
      return 11;
    if (leg.IsStockLeg()) {
      ++stockLegs;
    } else {
      ++optionLegs;
      divisor = std::gcd(divisor, leg.quantity);
    }
  }
  // A lone option leg has its own quantity as divisor, so the ratio is judged only from two option
  // legs up. Stock quantities never enter it.
  if (optionLegs >= 2 && divisor >= 2) {
    LogInvalid("Leg ratios not in lowest terms.");
    return 14;
  }
  // With at least two legs required above, this also ensures that one of them is an option.
  if (stockLegs > 1) {
    LogInvalid("More than one stock leg.");
    return 6;
  }
  // Covers both cases that leave it empty: no leg had an answer, or the legs disagreed.
  if (underlying.empty()) {
    LogInvalid("Could not get underlying symbol.");
    return 5;
  }
  return 0;
}

// Words for the codes of IsValid, not for those of SpreadLegData::Check, where the same numbers
// mean other things. A new code in IsValid needs a case here, or it reads as "Unknown error".
std::string SpreadData::GetErrorText(int code) {
  switch (code) {
  case 0:
    return "No error";
  case 1:
    return "Invalid multiplier";
  case 2:
    return "Multiplier over limit";
  case 3:
    return "Price empty";
  case 4:
    return "Price invalid";
  case 5:
    return "Could not get underlying symbol";
  case 6:
    return "More than one stock leg";
  case 7:
    return "Invalid customer extra";
  case 8:
    return "Invalid route";
  case 9:
    return "Customer is empty, but no default customer selected";
  case 10:
    return "Invalid customer";
  case 11:
    return "Invalid leg";
  case 12:
    return "Branch empty";
  case 13:
    return "TIF empty";
  case 14:
    return "Leg ratios not in lowest terms";
  default:
    return "Unknown error";
  }
}

std::string SpreadData::Describe() const {
  std::string text = std::to_string(multiplier) + " " + price + " " + std::to_string(legs.size());
  for (const SpreadLegData &leg : legs)
    text += " " + leg.Describe();
  text += " " + customer + " " + route + " " + (allOrNone ? "Y" : "N") + " " + customerExtra;
  return text;
}

// Expects cleaned text, since a lower-case "b" matches nothing. An unknown instruction gives an
// empty side; the import still takes the leg, and Check refuses it later.
std::string MapImportInstruction(const std::string &text) {
  if (text == "B")
    return "BUY";
  if (text == "S")
    return "SL";
  if (text == "T")
    return "SSHRT";
  if (text == "X")
    return "SSHRT EXEMPT";
  return {};
}

namespace {

// Longest text each column may hold; past it the row is refused rather than
// a field cut short.
constexpr size_t kMaxPriceCell = 31;
constexpr size_t kMaxInstructionCell = 15;
constexpr size_t kMaxSymbolCell = 63;
constexpr size_t kMaxCustomerCell = 32;
constexpr size_t kMaxRouteCell = 15;
constexpr size_t kMaxAllOrNoneCell = 15;
constexpr size_t kMaxCustomerExtraCell = 255;

// Fractional numbers go through the price formatter whatever their column, so 20.1 reads as
// "20.10" and 20.0 as "20".
std::string CellText(const WorkbookCell &cell) {
  switch (cell.kind) {
  case CellKind::kEmpty:
    return {};
  case CellKind::kInt:
    return std::to_string(cell.whole);
  case CellKind::kFloat:
    return dov::FormatPriceText(cell.number);
  case CellKind::kText:
  case CellKind::kError:
  case CellKind::kOther:
    return cell.text;
  }
  return {};
}

// A whole number in [min, INT32_MAX]; none (after a log line) otherwise.
std::optional<int32_t> WholeCell(const WorkbookCell &cell, const char *field, int32_t min) {
  switch (cell.kind) {
  // Gives 0 even where min is 1, which is why the multiplier is compared with 1 again after the
  // call. For a leg quantity, 0 is part of what marks the leg as blank.
  case CellKind::kEmpty:
    return 0;
  case CellKind::kInt:
  case CellKind::kFloat:
  case CellKind::kText: {
    // Seventeen digits keep a double exact, so 2.5 cannot be rounded into a whole number before
    // the range reader sees it, while 3.0 prints as "3".
    const std::string text = cell.kind == CellKind::kText  ? cell.text
                             : cell.kind == CellKind::kInt ? std::to_string(cell.whole)
                                                           : fmt::sprintf("%.17g", cell.number);
    const auto value = dov::ReadInt32InRange(text, field, min, INT32_MAX);
    if (value)
      return *value;
    BugOutLog(1, kImportSource, __LINE__, "CImportOptionSpreads::OnImport: %s", value.error().Describe().c_str());
    return std::nullopt;
  }
  case CellKind::kError:
  case CellKind::kOther:
    break;
  }
  BugOutLog(1, kImportSource, __LINE__, "CImportOptionSpreads::OnImport: %s is no number", field);
  return std::nullopt;
}

// Holds a leg's instruction and quantity until the symbol column completes it. An error waits here
// too and fails the row only at that column. instructionEmpty is kept apart from side because a
// blank and an unknown instruction both leave side empty.
struct LegInProgress {
  std::string side;
  bool instructionEmpty = true;
  int32_t quantity = 0;
  std::string error;
};

} // namespace

// Reads one row, with the meaning of each cell set by its place in the vector. The first failure
// is the one reported; the cells after it are only added to rowText, so a refused row can still be
// shown with its later text.
SpreadRowRead ReadSpreadRow(const std::vector<WorkbookCell> &cells, int32_t row, int32_t firstColumn) {
  SpreadRowRead read;
  LegInProgress leg;
  bool broken = false;
  const auto fail = [&](std::string text) {
    if (read.error.empty())
      read.error = std::move(text);
    broken = true;
  };
  for (size_t i = 0; i < cells.size(); ++i) {
    const WorkbookCell &cell = cells[i];
    const int column = static_cast<int>(i) + 1; // the meaning's column
    // Used for messages only. With firstColumn 3, the multiplier has meaning column 1 but is
    // reported as column 3.
    const int32_t sheetColumn = firstColumn + static_cast<int32_t>(i);
    if (cell.kind == CellKind::kError) {
      if (read.error.empty())
        BugOutLog(1, kImportSource, __LINE__, "CImportOptionSpreads::OnImport: Could not read cell row %d, column %d.",
                  row, sheetColumn);
      fail(fmt::sprintf("Error reading cell (row %i,col %i)", row, sheetColumn));
      continue;
    }
    const std::string text = CellText(cell);
    // Must stay ahead of the test for a broken row, or the text would end at the first failure.
    read.rowText += text + " ";
    if (broken)
      continue;
    // Writes a log line when the text is over the limit, so call it once per cell.
    const auto tooLong = [&](size_t limit) {
      if (text.size() <= limit)
        return false;
      BugOutLog(1, kImportSource, __LINE__, "CImportOptionSpreads::OnImport: Cell too long in row %d, column %d.", row,
                sheetColumn);
      return true;
    };
    const std::string tooLongText = fmt::sprintf("Cell too long (row %d, col %d)", row, sheetColumn);
    switch (column) {
    case 1:
      // A spread is bought or sold a whole number of times, at least once:
      // 0 or below is refused with the row, not listed to fail at the send.
      if (const auto value = WholeCell(cell, "multiplier", 1); value && *value >= 1) {
        read.spread.multiplier = *value;
      } else {
        BugOutLog(1, kImportSource, __LINE__,
                  "CImportOptionSpreads::OnImport: Could not get Multiplier from row %d, column %d.", row, sheetColumn);
        fail(fmt::sprintf("Error reading Multiplier (row %d, col%d)", row, sheetColumn));
      }
      break;
    case 2:
      if (tooLong(kMaxPriceCell)) {
        BugOutLog(1, kImportSource, __LINE__,
                  "CImportOptionSpreads::OnImport: Could not get Price from row %d, column %d.", row, sheetColumn);
        fail(fmt::sprintf("Error reading Price (row %d, col %d)", row, sheetColumn));
      } else if (!TrimmedCopy(text).empty() && !IsSpreadPriceText(TrimmedCopy(text))) {
        // "NAN", "inf" and words that are no order type are no price.
        BugOutLog(1, kImportSource, __LINE__,
                  "CImportOptionSpreads::OnImport: Price \"%s\" of row %d, column %d is no price.", text.c_str(), row,
                  sheetColumn);
        fail(fmt::sprintf("Error reading Price (row %d, col %d)", row, sheetColumn));
      } else {
        // A blank price is let through here and refused by IsValid with code 3. The text is stored
        // untrimmed; Normalize cleans it at the end.
        read.spread.price = text;
      }
      break;
    case 3:
    case 6:
    case 9:
    case 12:
      // Starts the leg afresh, so nothing of the previous one carries over. This relies on the
      // instruction column coming before the quantity and symbol columns.
      leg = {};
      if (tooLong(kMaxInstructionCell)) {
        leg.error = fmt::sprintf("Could not get Instruction (row %d, col %d)", row, sheetColumn);
      } else {
        leg.instructionEmpty = TrimmedCopy(text).empty();
        leg.side = MapImportInstruction(Clean(text));
      }
      break;
    case 4:
    case 7:
    case 10:
    case 13:
      if (const auto value = WholeCell(cell, "leg quantity", 0))
        leg.quantity = *value;
      else if (leg.error.empty())
        leg.error = fmt::sprintf("Could not get Quantity (row %d, col %d)", row, sheetColumn);
      break;
    case 5:
    case 8:
    case 11:
    case 14: {
      if (tooLong(kMaxSymbolCell) && leg.error.empty())
        leg.error = fmt::sprintf("Could not get symbol for leg (row %d, col %d)", row, sheetColumn);
      // Blank leg columns are allowed: a spread of two legs leaves the rest empty.
      if (leg.error.empty() && TrimmedCopy(text).empty() && leg.quantity == 0 && leg.instructionEmpty)
        break;
      // An error from the instruction or quantity column fails the row even when the symbol is
      // blank.
      if (!leg.error.empty()) {
        fail(leg.error);
        break;
      }
      // A half-filled leg gets this far: a quantity of 1 with a blank symbol is still added, and
      // Check then refuses it with 7.
      SpreadLegData parsed;
      parsed.Parse(text);
      parsed.side = leg.side;
      parsed.quantity = leg.quantity;
      // "SHRT" is found in both "SSHRT" and "SSHRT EXEMPT".
      if (parsed.IsStockLeg() && parsed.side.find("SHRT") != std::string::npos)
        read.shortStockLeg = true;
      read.spread.legs.push_back(std::move(parsed));
      break;
    }
    case 15:
      if (tooLong(kMaxCustomerCell)) {
        fail(tooLongText);
        break;
      }
      read.spread.customer = TrimmedCopy(text);
      // The customer stays empty and is only flagged; IsValid asks the view for the actual
      // default.
      if (read.spread.customer.empty()) {
        BugOutLog(1, kImportSource, __LINE__, "CImportOptionSpreads::OnImport: Using default customer.");
        read.defaultCustomer = true;
      }
      break;
    case 16:
      if (tooLong(kMaxRouteCell))
        fail(tooLongText);
      else
        read.spread.route = text;
      break;
    case 17: {
      // A blank cell counts as no, but any other word refuses the row instead of being taken as
      // no.
      const std::string word = Clean(text);
      if (!tooLong(kMaxAllOrNoneCell) && (word == "Y" || word == "YES")) {
        read.spread.allOrNone = true;
      } else if (word == "N" || word == "NO" || word.empty()) {
        read.spread.allOrNone = false;
      } else {
        BugOutLog(1, kImportSource, __LINE__,
                  "CImportOptionSpreads::OnImport: Could not get AllOrNone from row %d, column %d.", row, sheetColumn);
        fail(fmt::sprintf("Could not get AllOrNone from row %d, column %d.", row, sheetColumn));
      }
      break;
    }
    case 18:
      if (tooLong(kMaxCustomerExtraCell))
        fail(tooLongText);
      else
        read.spread.customerExtra = text;
      break;
    // Cells past column 18 set no field, though their text is already in rowText.
    default:
      break;
    }
  }
  read.rowText = TrimmedCopy(read.rowText);
  // A blank row leaves here with the error of its empty multiplier cell still set, so blank rows
  // are recognised by rowText, not by error.
  if (read.rowText.empty())
    return read;
  read.spread.Normalize();
  // Reported only when nothing failed earlier, because a broken row stops collecting legs and its
  // count would hide the real cause.
  if (read.error.empty() && (read.spread.legs.size() < 2 || read.spread.legs.size() > 4))
    read.error = "Invalid number of legs";
  return read;
}

} // namespace qel

/*
 * Moves pair templates between memory and 50-column text lines. Export joins the columns with
 * tabs. Import takes one comma-separated line, upper-cases it, checks it field by field into a new
 * template, and saves that template before handing it to the collection. The checks share the
 * half-filled template: later steps read the operand, symbols, quantity types and entry type that
 * earlier ones stored, so their order matters. Refusals add up as message text, and an empty text
 * is what lets the template be saved. Both directions use the same code tables, so a code written
 * by export is understood by import.
 */
#include "app/tools/pairs/ArbImportExport.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/Validators.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/PairServices.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

// The order is the line format. The import checks address columns by fixed numbers counted from 1
// and the export lists its values in the same order, so inserting a name in the middle means
// changing both. The first name also serves to recognise a header line on import.
const std::array<const char *, kArbLineColumnCount> kArbLineColumns = {
    "Multiplier1",
    "BidAskLastSymbol1",
    "Symbol1",
    "CashComponentSymbol1",
    "MinusDividedBy",
    "Multiplier2",
    "BidAskLastSymbol2",
    "Symbol2",
    "CashComponentSymbol2",
    "Comparison",
    "RequiredSpread",
    "Side1",
    "QuantityType1",
    "QuantityAmount1",
    "Price1",
    "CentsUpOrDown1",
    "PercentUpOrDown1",
    "Route1",
    "Side2",
    "QuantityType2",
    "QuantityAmount2",
    "Price2",
    "CentsUpOrDown2",
    "PercentUpOrDown2",
    "Route2",
    "Description",
    "Customer1",
    "SellFirstBuyFirstOrTogether",
    "TotalSharesSymbol1",
    "Confirm",
    "QuantityMaxForOB/OA1",
    "RoundingForOB/OA1",
    "QuantityMaxForOB/OA2",
    "RoundingForOB/OA2",
    "ImprovePriceIfSpreadPermits",
    "SecondsToWaitToChangePriceIfRequiredSpreadPermits",
    "FXTypeSymbol1",
    "FXRateSymbol1",
    "FXRateModifierSymbol1",
    "FXTypeSymbol2",
    "FXRateSymbol2",
    "FXRateModifierSymbol2",
    "Customer2",
    "AutoFx1",
    "AutoFx2",
    "AlwaysBidOfferMaxPct",
    "ForcedCurrency1",
    "ForcedCurrency2",
    "MaxShow1",
    "MaxShow2",
};

namespace {

constexpr const char *kArbImportSource = "ArbOrder2";

// One row ties the text in a line to the number kept in the template. Lookups run both ways, so
// texts and values must each be unique within a table.
struct ArbImportCode {
  const char *text;
  int32_t value;
};
using ArbImportCodes = std::span<const ArbImportCode>;

constexpr ArbImportCode kArbBidAskLastCodes[] = {{"B", 1}, {"A", 2}, {"L", 3}};
// IndexOperand tests for value 5, the "I" row, so that number must stay in step with this table.
constexpr ArbImportCode kArbOperandCodes[] = {{"M", 1}, {"D", 2}, {"P", 3}, {"U", 4}, {"I", 5}};
constexpr ArbImportCode kArbComparisonCodes[] = {{"L", 1}, {"LE", 2}, {"G", 3}, {"GE", 4}};
// "C" is a buy to cover: side '1' with ToCover; the export writes it for
// such a leg in place of "B".
constexpr ArbImportCode kArbSideCodes[] = {{"B", '1'}, {"S", '2'}, {"M", '3'}, {"P", '4'}, {"T", '5'}, {"X", '6'}};
// Values 4, 5 and 6 are also tested directly by kArbPercentType and ArbImportMaxType; renumbering
// a row here means changing those too.
constexpr ArbImportCode kArbQuantityTypeCodes[] = {{"B", 1}, {"A", 2}, {"S", 3}, {"P", 4}, {"OB", 5}, {"OA", 6}};
constexpr ArbImportCode kArbPriceTypeCodes[] = {{"M", 1}, {"MC", 2}, {"L", 3}, {"B", 4}, {"A", 5}, {"I", 6}};
// "T" sends both legs together. Under "B" and "S" one leg goes first, which is when
// CheckPercentages looks at the driver symbol.
constexpr ArbImportCode kArbEnterTypeCodes[] = {{"T", 1}, {"B", 2}, {"S", 3}};
constexpr ArbImportCode kArbRoundingCodes[] = {{"NR", 1}, {"U", 2}, {"D", 3}, {"UD", 4}};

constexpr int32_t kArbPercentType = 4;
// Types 5 and 6 are "OB" and "OA", the two quantity types that carry a maximum and a rounding
// code.
bool ArbImportMaxType(int32_t type) { return type == 5 || type == 6; }

// The match is exact, and lower-case input works because the whole line is upper-cased beforehand:
// "le" arrives as "LE" and gives 4 - 2 = 2 in the comparison table's second row. An empty field
// matches no row and gives nullopt.
std::optional<int32_t> ArbCodeOf(ArbImportCodes codes, const std::string &text) {
  for (const ArbImportCode &code : codes)
    if (text == code.text)
      return code.value;
  return std::nullopt;
}

// A value without a row gives an empty text, so an unset member is exported as a blank column and
// the columns after it keep their places.
std::string ArbTextOf(ArbImportCodes codes, int32_t value) {
  for (const ArbImportCode &code : codes)
    if (value == code.value)
      return code.text;
  return {};
}

bool ArbImportBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's characters and must not outlive them. Text made up of
// blanks alone comes back empty.
std::string_view ArbImportTrim(std::string_view text) {
  while (!text.empty() && ArbImportBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && ArbImportBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// The cast matters: toupper is undefined for negative values, which a plain char above 127 can
// hold.
std::string ArbImportUpper(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Comparing the sizes first keeps b[i] within range in the loop.
bool ArbSameNoCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string ArbExportNumber(double value) { return dov::FormatPriceText(value); }
std::string ArbExportWhole(int64_t value) { return std::to_string(value); }

// The cover flag counts only together with side '1'. A leg with side '2' is written as "S" even if
// the flag is set.
std::string ArbExportSide(const ArbTemplateItem &leg) {
  if (leg.m_side == '1' && leg.m_toCover)
    return "C";
  return ArbTextOf(kArbSideCodes, leg.m_side);
}

// Checks the fields of one import line into a template, in the order of the
// columns, collecting each refused field's message.
class ArbImportLineCheck {
public:
  ArbImportLineCheck(ArbTemplateCollection &templates, ArbTemplate &made, std::string_view line)
      : m_templates(templates), m_host(templates.GetHost()), m_t(made) {
    // Splits at every comma, with no quoting. In "A,B" the second field ends at 3 and position
    // becomes 4, past the size, so the loop stops and the other fields stay empty. In "A,"
    // position 2 equals the size, which substr still accepts, and the second field is empty.
    // Columns beyond the last are ignored.
    size_t position = 0;
    for (std::string &field : m_fields) {
      if (position > line.size())
        break;
      size_t end = line.find(',', position);
      if (end == std::string_view::npos)
        end = line.size();
      // An overlong field is cut to kArbImportFieldMax before trimming, but the next field still
      // starts after the real comma, so the cut does not shift later columns.
      field = std::string(ArbImportTrim(line.substr(position, std::min(end - position, kArbImportFieldMax))));
      position = end + 1;
    }
  }

  // The messages of every refused field, in the order of the checks.
  std::string Run() {
    // The formula goes first because it stores the operand that relaxes leg 2's checks and the
    // symbols that route lookup needs. ReadEntry must precede ReadCurrencies and CheckPercentages,
    // which read the entry type. A refusal does not stop the run, so the user sees the problems of
    // a line together.
    ReadFormula();
    ReadLeg(m_t.m_item1, 1);
    ReadLeg(m_t.m_item2, 2);
    ReadDescriptionAndCustomer();
    ReadEntry();
    ReadCurrencies();
    ReadCustomer(43, 2, "Invalid Customer2.  ");
    CheckPercentages();
    if (m_messages.empty()) {
      // The stored line reads back whole, or the template is not made.
      const std::string refusal = m_t.CheckStorable();
      if (!refusal.empty())
        Fail(refusal + "  ");
    }
    return m_messages;
  }

private:
  // Columns count from 1, as in kArbLineColumns: Field(27) is m_fields[26]. There is no range
  // check, so column 0 would wrap to a huge index.
  const std::string &Field(int column) const { return m_fields[static_cast<size_t>(column - 1)]; }
  const char *Name(int column) const { return kArbLineColumns[static_cast<size_t>(column - 1)]; }
  // No separator is added; spacing between messages comes from the message text itself.
  void Fail(const std::string &message) { m_messages += message; }

  // A number: digits and points, a minus sign only in front; empty reads 0.
  // nullopt for anything else (a text the reader refuses is logged).
  std::optional<double> Number(int column) const {
    const std::string &text = Field(column);
    if (text.empty())
      return 0.0;
    // This filter refuses exponents, a plus sign and letters without logging. Texts such as
    // "1.2.3" or a lone "-" pass it and are left to ReadPrice to judge.
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && !(c == '-' && i == 0))
        return std::nullopt;
    }
    const dov::NumberOr<double> read = dov::ReadPrice(text, Name(column));
    if (!read) {
      BugOutLog(1, kArbImportSource, __LINE__, "CArbitrageManager::ValidateImportLine() %s",
                read.error().Describe().c_str());
      return std::nullopt;
    }
    return read.value();
  }

  // A whole number by its leading digits: empty (or no digits) reads 0; a
  // number past 32 bits is refused with a log line (nullopt).
  std::optional<int32_t> Whole(int column) const {
    const std::string &text = Field(column);
    // A first digit anywhere but at the start, or right after one sign, means there is no leading
    // number. "-5" has its digit at 1 and start 1, so it is read; "ABC12" has its digit at 3 and
    // start 0, so it gives 0.
    const size_t digit = text.find_first_of("0123456789");
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.empty() || digit != start)
      return 0;
    const dov::NumberOr<int32_t> read = dov::ReadInt32(text, Name(column), dov::ReadMode::kPrefix);
    if (!read) {
      BugOutLog(1, kArbImportSource, __LINE__, "CArbitrageManager::ValidateImportLine() %s",
                read.error().Describe().c_str());
      return std::nullopt;
    }
    return read.value();
  }

  // An empty field stores 0, while a refused one leaves the member at its earlier value and adds
  // the message.
  void TakeNumber(int column, double &member, const char *message) {
    if (const auto value = Number(column))
      member = *value;
    else
      Fail(message);
  }

  // A multiplier scales a leg's price into the spread: a negative one turns
  // the pair around, so it is refused (an empty one reads 0, as the pricing
  // knows).
  void TakeMultiplier(int column, double &member, const char *message) {
    const std::optional<double> value = Number(column);
    if (value && *value >= 0) {
      member = *value;
      return;
    }
    // Only a negative number is logged here. When Number returned nothing, the text was already
    // turned down there.
    if (value)
      BugOutLog(1, kArbImportSource, __LINE__, "CArbitrageManager::ValidateImportLine() %s \"%s\" refused: below 0",
                Name(column), Field(column).c_str());
    Fail(message);
  }

  void TakeCode(int column, ArbImportCodes codes, int32_t &member, const std::string &message) {
    if (const auto code = ArbCodeOf(codes, Field(column)))
      member = *code;
    else
      Fail(message);
  }

  // Meaningful only after ReadFormula has taken column 5.
  bool IndexOperand() const { return m_t.m_minusDividedBy == 5; }

  void TakeSymbol(int column, ArbTemplateItem &leg, const char *message) {
    const std::string &text = Field(column);
    if (!text.empty())
      leg.SetSymbol(text);
    // An option symbol that cannot be taken apart leaves the leg without a
    // symbol; any other symbol keeps to the symbol characters.
    const bool valid =
        !text.empty() && !leg.m_symbol.empty() && (leg.m_isOption != 0 || ValidateSymbol(text, false, 0, false));
    if (!valid)
      Fail(message);
  }

  // The leg's root and option flag take part in the lookup, so its symbol must be read first. A
  // destination that begins with "MASTER" is refused, as is an empty one. The member keeps the
  // typed route either way.
  void TakeRoute(int column, const ArbTemplateItem &leg, std::string &member, const std::string &message) {
    member = Field(column);
    const std::string destination = m_host.router.ResolveDestination(member, leg.m_root, leg.m_isOption != 0, true);
    if (destination.empty() || destination.compare(0, 6, "MASTER") == 0)
      Fail(message);
  }

  void ReadFormula() {
    TakeMultiplier(1, m_t.m_multiplier1, "Invalid Multiplier for Symbol 1.  ");
    TakeCode(2, kArbBidAskLastCodes, m_t.m_bidAskLastSymbol1, "Invalid Bid/Ask/Last for Symbol 1.  ");
    TakeSymbol(3, m_t.m_item1, "Invalid Symbol 1.  ");
    TakeNumber(4, m_t.m_cashComponentSymbol1, "Invalid Cash for Symbol 1.  ");
    TakeCode(5, kArbOperandCodes, m_t.m_minusDividedBy, "Invalid Operand.  ");
    TakeMultiplier(6, m_t.m_multiplier2, "Invalid Multiplier for Symbol 2.  ");
    // An index formula takes the second symbol as it is.
    if (const auto code = ArbCodeOf(kArbBidAskLastCodes, Field(7)))
      m_t.m_bidAskLastSymbol2 = *code;
    else if (!IndexOperand())
      Fail("Invalid Bid/Ask/Last for Symbol 2.  ");
    // The index operand relaxes the bid/ask/last code above and leg 2's price type, but not this:
    // a blank or invalid second symbol is still refused.
    TakeSymbol(8, m_t.m_item2, "Invalid Symbol 2.  ");
    TakeNumber(9, m_t.m_cashComponentSymbol2, "Invalid Cash for Symbol 2.  ");
    TakeCode(10, kArbComparisonCodes, m_t.m_comparison, "Invalid Comparison.  ");
    TakeNumber(11, m_t.m_requiredSpread, "Invalid Required Spread.  ");
  }

  // Columns 12 to 18 (leg 1) or 19 to 25 (leg 2), with the leg's maximum
  // and rounding (31 and 32, or 33 and 34) right after its quantity type.
  void ReadLeg(ArbTemplateItem &leg, int number) {
    // The legs have the same layout at different offsets. For leg 2, first is 19, so the quantity
    // type is column 20, the amount 21, the price type 22, cents 23, percent 24 and the route 25.
    const int first = number == 1 ? 12 : 19;
    const std::string symbolText = fmt::sprintf("Symbol %d", number);
    // "C" is tested apart because the side table has no row for it. The other sides clear the
    // cover flag, so the flag and the side are set together.
    const std::string &side = Field(first);
    if (side == "C") {
      leg.m_side = '1';
      leg.m_toCover = 1;
    } else if (const auto code = ArbCodeOf(kArbSideCodes, side)) {
      leg.m_side = *code;
      leg.m_toCover = 0;
    } else {
      Fail("Invalid Side for " + symbolText + ".  ");
    }
    // The type must be stored before the next two calls: it decides whether a maximum is expected
    // and whether the amount may have decimals.
    TakeCode(first + 1, kArbQuantityTypeCodes, leg.m_quantityType, "Invalid Quantity Type for " + symbolText + ".  ");
    ReadMaxAndRounding(leg, number == 1 ? 31 : 33, symbolText);
    ReadQuantityAmount(leg, first + 2, symbolText);
    if (const auto code = ArbCodeOf(kArbPriceTypeCodes, Field(first + 3)))
      leg.m_priceType = *code;
    else if (number == 1 || !IndexOperand())
      Fail("Invalid Price Type for " + symbolText + ".  ");
    if (const auto cents = Whole(first + 4))
      leg.m_centsUpOrDown = *cents;
    // Cents and percent exclude each other: 5 cents with 0.5 percent is refused, while 5 cents
    // with an empty percent, read as 0, passes. Both at 0 is also accepted. A percent that is no
    // number gets the same message.
    const std::optional<double> percent = Number(first + 5);
    if (percent)
      leg.m_percentUpOrDown = *percent;
    if (!percent || (leg.m_centsUpOrDown != 0 && leg.m_percentUpOrDown != 0))
      Fail("Please select either cents or percent for " + symbolText + ".  ");
    TakeRoute(first + 6, leg, number == 1 ? m_t.m_route1 : m_t.m_route2, "Invalid Route for " + symbolText + ".  ");
  }

  void ReadMaxAndRounding(ArbTemplateItem &leg, int column, const std::string &symbolText) {
    const std::string &maximum = Field(column);
    const std::string &rounding = Field(column + 1);
    // The test is on the text, not the value, so even a "0" is refused for other quantity types.
    // The export leaves both columns blank for them to match.
    if (!ArbImportMaxType(leg.m_quantityType)) {
      if (!maximum.empty() || !rounding.empty())
        Fail("Quantity Type for " + symbolText + " does not support Max & Rounding Type.  ");
      return;
    }
    // An empty maximum reads 0 and is therefore reported as missing, like a zero or negative one.
    const std::optional<int32_t> shares = Whole(column);
    if (shares && *shares > 0)
      leg.m_quantityMaxForOBOA = *shares;
    else
      Fail("Missing maximum number of shares of other side for " + symbolText + ".  ");
    if (const auto code = ArbCodeOf(kArbRoundingCodes, rounding))
      leg.m_roundingForOBOA = *code;
    else
      Fail("Invalid Rounding type for " + symbolText + ".  ");
  }

  // A percentage may have decimals; shares and sizes are whole numbers of
  // 32 bits, as the stored line reads them back.
  void ReadQuantityAmount(ArbTemplateItem &leg, int column, const std::string &symbolText) {
    // A quantity below 0 would send the leg's opposite side: refused.
    const std::optional<double> amount = Number(column);
    // 100.5 fails the trunc test and 3000000000 exceeds 2147483647, so neither is a share count;
    // with a percentage type 33.5 is accepted. An amount of 0 passes for each type.
    const bool whole =
        amount && *amount == std::trunc(*amount) && *amount <= static_cast<double>(std::numeric_limits<int32_t>::max());
    if (amount && *amount >= 0 && (leg.m_quantityType == kArbPercentType || whole)) {
      leg.m_quantityAmount = *amount;
      return;
    }
    if (amount)
      BugOutLog(1, kArbImportSource, __LINE__, "CArbitrageManager::ValidateImportLine() %s \"%s\" refused: %s",
                Name(column), Field(column).c_str(), *amount < 0 ? "below 0" : "no whole number of 32 bits");
    Fail("Invalid Quantity for " + symbolText + ".  ");
  }

  void ReadCustomer(int column, int number, const char *message) {
    // A blank second customer takes the text of column 27, so one account can serve both legs. If
    // that account is refused, its problem is reported once per leg.
    std::string account = Field(column);
    if (number == 2 && account.empty())
      account = Field(27);
    (number == 1 ? m_t.m_customer1 : m_t.m_customer2) = account;
    // Text that fails ValidateCustomer never reaches the customer lookup, which may add an entry.
    const std::optional<PairCustomer> customer = ValidateCustomer(account, false, 0, false)
                                                     ? m_host.customers.FindOrAddKtwCustomer(account)
                                                     : std::optional<PairCustomer>();
    if (!customer) {
      Fail(message);
      return;
    }
    (number == 1 ? m_t.m_accountIdCode1 : m_t.m_accountIdCode2) = static_cast<uint8_t>(customer->accountIdCode);
    (number == 1 ? m_t.m_firm1 : m_t.m_firm2) = customer->firm;
    if (customer->accountIdCode == 0)
      Fail("No Account Identification Code defined for this Customer.  ");
    if (customer->firm.empty())
      Fail("No Firm defined for this Customer.  ");
  }

  void ReadDescriptionAndCustomer() {
    m_t.m_description = Field(26);
    if (m_t.m_description.find(',') != std::string::npos)
      Fail("Commas are not allowed in the Description.  ");
    // The new template is not in the collection yet, so it cannot clash with itself. Case is
    // ignored because imported descriptions are upper-cased while stored ones may not be: "Gold
    // Pair" and "GOLD PAIR" count as the same. One clash is enough, hence the break.
    for (const auto &[key, other] : m_templates.Templates())
      if (other && ArbSameNoCase(other->m_description, m_t.m_description)) {
        Fail("Arb Template Descriptions must be unique.");
        break;
      }
    ReadCustomer(27, 1, "Invalid Customer1.  ");
  }

  void ReadEntry() {
    TakeCode(28, kArbEnterTypeCodes, m_t.m_sellFirstBuyFirstOrTogether, "Invalid Enter Type.  ");
    // Blank, zero or negative totals leave the template's own value in place without a message.
    if (const auto total = Whole(29); total && *total > 0)
      m_t.m_totalSharesSymbol1 = *total;
    if (Field(30) == "1" || Field(30) == "0")
      m_t.m_confirm = Field(30) == "1" ? 1 : 0;
    else
      Fail("Invalid Enter Type.  ");
    // The two options below belong to opposite entry types: improving the price needs one leg sent
    // first, while waiting to change the price needs both sent together.
    const bool together = m_t.m_sellFirstBuyFirstOrTogether == 1;
    // Only 0, 1 and 2 are stored; with other values the member stays as it was.
    if (const auto improve = Whole(35); improve && *improve >= 0 && *improve <= 2)
      m_t.m_improvePriceIfSpreadPermits = *improve;
    if (together && m_t.m_improvePriceIfSpreadPermits > 0)
      Fail("Both Orders Simultaneously does not support Improve Price.  ");
    if (const auto seconds = Whole(36))
      m_t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits = *seconds;
    if (!together && m_t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits > 0)
      Fail("Bid/Offer First does not support Change Price.  ");
  }

  void ReadCurrencies() {
    // A blank currency type means 0. The export writes this column through GetPriceTypeName, the
    // counterpart of this lookup.
    m_t.m_fxTypeSymbol1 = Field(37).empty() ? 0 : GetPriceTypeCode(Field(37));
    if (const auto rate = Number(38))
      m_t.m_fxRateSymbol1 = *rate;
    if (const auto modifier = Number(39))
      m_t.m_fxRateModifierSymbol1 = *modifier;
    m_t.m_fxTypeSymbol2 = Field(40).empty() ? 0 : GetPriceTypeCode(Field(40));
    if (const auto rate = Number(41))
      m_t.m_fxRateSymbol2 = *rate;
    if (const auto modifier = Number(42))
      m_t.m_fxRateModifierSymbol2 = *modifier;
    // Column 43 (the second customer) is checked after the last column.
    for (const auto &[column, leg] : {std::pair{44, &m_t.m_item1}, std::pair{45, &m_t.m_item2}}) {
      // Any nonzero number switches the flag on, so "2" stores 1. "Y" has no leading digits, reads
      // 0 and stores 0. A number past 32 bits leaves the flag unchanged.
      const std::optional<int32_t> flag = Whole(column);
      if (Field(column).empty())
        leg->m_autoFx = 0;
      else if (flag)
        leg->m_autoFx = *flag != 0 ? 1 : 0;
    }
    // 0.01 itself does not count as set. The export uses the same threshold and leaves the column
    // blank at or below it.
    if (const auto percent = Number(46); percent && *percent > 0.01 && *percent <= 100)
      m_t.m_alwaysBidOfferMaxPct = *percent;
    if (m_t.m_sellFirstBuyFirstOrTogether == 1 && m_t.m_alwaysBidOfferMaxPct > 0.01)
      Fail("Both Orders Simultaneously does not support Always Bid or Offer.  ");
    // These four are kept as text with no check of their own; CheckStorable sees the template
    // afterwards.
    m_t.m_item1.m_forcedCurrency = Field(47);
    m_t.m_item2.m_forcedCurrency = Field(48);
    m_t.m_maxShow1 = Field(49);
    m_t.m_maxShow2 = Field(50);
  }

  void CheckPercentages() {
    const ArbTemplateItem &a = m_t.m_item1;
    const ArbTemplateItem &b = m_t.m_item2;
    const bool percent1 = a.m_quantityType == kArbPercentType;
    const bool percent2 = b.m_quantityType == kArbPercentType;
    // Together with the next test this demands exactly one percentage leg.
    if (percent1 && percent2)
      Fail("Cannot select a percentage for both Symbol 1 and Symbol 2.  ");
    if (!percent1 && !percent2)
      Fail("Must select a percentage for either Symbol 1 or Symbol 2.  ");
    const int32_t entry = m_t.m_sellFirstBuyFirstOrTogether;
    if (entry != 2 && entry != 3)
      return;
    // The leg sent first needs a fixed quantity, and the second is sized as a percentage. With leg
    // 1 as driver, "S" on leg 1 and "P" on leg 2 passes. Swapped, leg 1 breaks both rules and two
    // messages are added.
    const std::string driver = m_t.GetDriverSymbol();
    for (const ArbTemplateItem *leg : {&a, &b})
      if (leg->m_symbol == driver && leg->m_quantityType == kArbPercentType)
        Fail("Cannot select a percentage for the side which will be sent first.  ");
    if ((driver == a.m_symbol && !percent2) || (driver == b.m_symbol && !percent1))
      Fail("Must select a percentage for the side which will be sent second.  ");
  }

  // The references point at the caller's collection and template, which must outlive this object.
  ArbTemplateCollection &m_templates;
  PairRoles m_host;
  ArbTemplate &m_t;
  std::array<std::string, kArbLineColumnCount> m_fields;
  // Doubles as the result: still empty at the end means the line was accepted.
  std::string m_messages;
};

} // namespace

std::string FormatArbExportHeader() {
  std::string line;
  // The tab goes before each name except the first, so the header has no trailing tab, unlike the
  // data lines.
  for (const char *name : kArbLineColumns) {
    if (!line.empty())
      line += '\t';
    line += name;
  }
  return line + "\n";
}

// The total share count comes from the caller, not from the template's own m_totalSharesSymbol1.
std::string FormatArbExportLine(const ArbTemplate &t, int32_t totalSharesSymbol1) {
  const ArbTemplateItem &a = t.m_item1;
  const ArbTemplateItem &b = t.m_item2;
  const auto maximum = [](const ArbTemplateItem &leg) {
    return ArbImportMaxType(leg.m_quantityType) ? ArbExportWhole(leg.m_quantityMaxForOBOA) : std::string();
  };
  const auto rounding = [](const ArbTemplateItem &leg) {
    return ArbImportMaxType(leg.m_quantityType) ? ArbTextOf(kArbRoundingCodes, leg.m_roundingForOBOA) : std::string();
  };
  // The compiler rejects too many values here but not too few: missing ones become empty strings
  // at the end, and a swapped pair goes unnoticed. Check a change against kArbLineColumns by
  // position.
  const std::array<std::string, kArbLineColumnCount> values = {
      ArbExportNumber(t.m_multiplier1),
      ArbTextOf(kArbBidAskLastCodes, t.m_bidAskLastSymbol1),
      a.m_symbol,
      ArbExportNumber(t.m_cashComponentSymbol1),
      ArbTextOf(kArbOperandCodes, t.m_minusDividedBy),
      ArbExportNumber(t.m_multiplier2),
      ArbTextOf(kArbBidAskLastCodes, t.m_bidAskLastSymbol2),
      b.m_symbol,
      ArbExportNumber(t.m_cashComponentSymbol2),
      ArbTextOf(kArbComparisonCodes, t.m_comparison),
      ArbExportNumber(t.m_requiredSpread),
      ArbExportSide(a),
      ArbTextOf(kArbQuantityTypeCodes, a.m_quantityType),
      ArbExportNumber(a.m_quantityAmount),
      ArbTextOf(kArbPriceTypeCodes, a.m_priceType),
      ArbExportWhole(a.m_centsUpOrDown),
      ArbExportNumber(a.m_percentUpOrDown),
      t.m_route1,
      ArbExportSide(b),
      ArbTextOf(kArbQuantityTypeCodes, b.m_quantityType),
      ArbExportNumber(b.m_quantityAmount),
      ArbTextOf(kArbPriceTypeCodes, b.m_priceType),
      ArbExportWhole(b.m_centsUpOrDown),
      ArbExportNumber(b.m_percentUpOrDown),
      t.m_route2,
      t.m_description,
      t.m_customer1,
      ArbTextOf(kArbEnterTypeCodes, t.m_sellFirstBuyFirstOrTogether),
      ArbExportWhole(totalSharesSymbol1),
      t.m_confirm ? "1" : "0",
      maximum(a),
      rounding(a),
      maximum(b),
      rounding(b),
      ArbExportWhole(t.m_improvePriceIfSpreadPermits),
      ArbExportWhole(t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits),
      GetPriceTypeName(t.m_fxTypeSymbol1),
      ArbExportNumber(t.m_fxRateSymbol1),
      ArbExportNumber(t.m_fxRateModifierSymbol1),
      GetPriceTypeName(t.m_fxTypeSymbol2),
      ArbExportNumber(t.m_fxRateSymbol2),
      ArbExportNumber(t.m_fxRateModifierSymbol2),
      t.m_customer2,
      a.m_autoFx ? "1" : "",
      b.m_autoFx ? "1" : "",
      t.m_alwaysBidOfferMaxPct > 0.01 ? ArbExportNumber(t.m_alwaysBidOfferMaxPct) : std::string(),
      a.m_forcedCurrency,
      b.m_forcedCurrency,
      t.m_maxShow1,
      t.m_maxShow2,
  };
  std::string line;
  // Blank values still get their tab, which keeps later columns aligned.
  for (const std::string &value : values) {
    line += value;
    line += '\t';
  }
  return line + "\n";
}

// Returns the stored template, owned by the collection, or null. A null with skip set means the
// line held no template and no message was added; otherwise a null comes with details, except when
// Add itself returns null. Messages are appended, so one text can gather the results of many
// lines.
ArbTemplate *ValidateImportLine(ArbTemplateCollection &templates, const std::string &text, std::string &errorDetails,
                                bool &skip) {
  skip = false;
  // Upper-casing affects stored text too, such as descriptions and routes, not just the codes.
  const std::string line = ArbImportUpper(std::string_view(text).substr(0, kArbImportLineMax));
  const size_t comma = line.find(',');
  const std::string_view first = ArbImportTrim(std::string_view(line).substr(0, std::min(comma, kArbImportFieldMax)));
  // A line with a blank first field is skipped rather than refused, so the rule that an empty
  // multiplier reads 0 matters in practice for the second multiplier only. The header test ignores
  // case because the line is already upper-cased and the column name is not.
  if (comma == std::string::npos || first.empty() || ArbSameNoCase(std::string(first), kArbLineColumns[0])) {
    skip = true;
    return nullptr;
  }
  const std::string key = templates.NextFreeWindowKey();
  if (key.empty()) {
    BugOutLog(1, kArbImportSource, __LINE__, "CArbitrageManager::ValidateImportLine() no free template key");
    errorDetails += "Maximum number of Pairs Trading windows are currently displayed.\r\n";
    return nullptr;
  }
  // Until Add takes it over, the template belongs to this function, so the early returns below
  // discard it.
  auto made = std::make_unique<ArbTemplate>(key);
  const std::string messages = ArbImportLineCheck(templates, *made, line).Run();
  if (!messages.empty()) {
    errorDetails += made->m_description + " - " + messages + "\r\n";
    return nullptr;
  }
  // Saving comes before adding, so a failed save leaves the collection as it was.
  const PairRoles &host = templates.GetHost();
  // Save tells the user itself why the line could not be written.
  if (!made->Save(host)) {
    errorDetails += made->m_description + " - Arb Template not saved.  \r\n";
    return nullptr;
  }
  // Ownership moves here and made is null from now on; the symbols are therefore read through
  // stored.
  ArbTemplate *stored = templates.Add(std::move(made));
  if (stored) {
    templates.AddSymbol(stored->m_item1.GetUnderscoreSymbol());
    templates.AddSymbol(stored->m_item2.GetUnderscoreSymbol());
  }
  return stored;
}

} // namespace qel

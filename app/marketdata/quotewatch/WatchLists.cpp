/*
 * Converts the rows of four quote watches to and from "|"-separated text, and formats the
 * currency, percent and bid/ask columns. Each writer first passes its rows to RefuseSeparators, so
 * one bad row stops the whole list before any text is built. The option, index and currency lists
 * share BuildTerminatedList for writing and Entries for reading, differing in the cut length, the
 * trimming and whether an unterminated last entry counts. The integrated list goes its own way: it
 * keeps empty rows and converts option spellings. Nothing here holds state; only the integrated
 * functions touch the settings store.
 */
#include "app/marketdata/quotewatch/WatchLists.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr char kWatchListsLog[] = "QuoteWatch";
// Kept below kReadSymbolLimit, so a symbol written here is never shortened again when it is read
// back.
constexpr size_t kWrittenSymbolLimit = 62;
constexpr size_t kReadSymbolLimit = 63;
constexpr size_t kCurrencyTextLimit = 32;

// True means the caller must give up the whole list. Only the first offending row is logged, since
// the search stops there.
bool RefuseSeparators(const std::vector<std::string> &rows, const char *writer) {
  for (const std::string &row : rows) {
    if (HoldsRecordSeparator(row)) {
      BugOutLog(1, kWatchListsLog, __LINE__, "%s refused '%s': it holds ',' or '|'", writer, row.c_str());
      return true;
    }
  }
  return false;
}

// A limit of std::string::npos appends each row whole. An empty vector gives an empty string,
// which is a valid list and differs from the nullopt of a refusal.
std::optional<std::string> BuildTerminatedList(const std::vector<std::string> &rows, size_t limit, const char *writer) {
  if (RefuseSeparators(rows, writer))
    return std::nullopt;
  std::string list;
  for (const std::string &row : rows) {
    list.append(row, 0, limit);
    list += '|';
  }
  return list;
}

// The "|"-separated entries of the text; with `lastCounts` false an entry
// with no "|" after it is left out.
std::vector<std::string> Entries(std::string_view text, bool lastCounts) {
  // For "A|B|" the result is "A", "B" when lastCounts is false, and "A", "B", "" when it is true.
  // Empty text with lastCounts true still gives one empty entry, so callers that want none must
  // skip empties themselves.
  std::vector<std::string> entries;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('|', start);
    if (end == std::string_view::npos) {
      if (lastCounts)
        entries.emplace_back(text.substr(start));
      return entries;
    }
    entries.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit)
    text.resize(limit);
  return text;
}

// The sign moves into the suffix: -1.4 becomes "1.40 Cr" and 0.05 becomes "0.05 Db". Zero gets no
// suffix.
std::string CreditDebitText(double value) {
  std::string text = dov::FormatPriceText(std::fabs(value));
  if (value < 0)
    text += " Cr";
  else if (value > 0)
    text += " Db";
  return text;
}

} // namespace

const char kDefaultCurrencyList[] =
    "EUR/USD|USD/CAD|USD/JPY|AUD/USD|GBP/USD|EUR/GBP|EUR/JPY|GBP/AUD|AUD/JPY|AUD/CAD|AUD/CHF|AUD/NZD|CAD/JPY|"
    "CHF/JPY|EUR/AUD|EUR/CAD|EUR/CHF|EUR/DKK|EUR/NOK|EUR/NZD|EUR/PLN|EUR/SEK|GBP/CAD|GBP/CHF|GBP/DKK|GBP/JPY|"
    "GBP/NZD|GBP/SEK|NOK/SEK|NZD/JPY|NZD/USD|USD/CHF|USD/DKK|USD/HKD|USD/MXN|USD/NOK|USD/PLN|USD/SEK|USD/SGD|"
    "USD/TRY|USD/ZAR";

std::optional<std::string> BuildOptionWatchList(const std::vector<std::string> &rows) {
  return BuildTerminatedList(rows, kWrittenSymbolLimit, "COptionQuoteWatch::SaveList()");
}

std::vector<std::string> ParseOptionWatchList(std::string_view stored) {
  std::vector<std::string> symbols;
  // Trimming covers the stored text as a whole, not each entry, so blanks next to an inner "|"
  // stay part of the symbol. Entries copies its pieces, so the trimmed temporary need only last
  // for the call.
  for (std::string &entry : Entries(TrimmedCopy(std::string(stored)), false))
    if (!entry.empty())
      symbols.push_back(Cut(std::move(entry), kReadSymbolLimit));
  return symbols;
}

std::optional<std::string> BuildIndexWatchList(const std::vector<std::string> &rows) {
  return BuildTerminatedList(rows, kWrittenSymbolLimit, "CIndexQuoteWatch::SaveList()");
}

std::vector<std::string> ParseIndexWatchList(std::string_view stored) {
  std::vector<std::string> symbols;
  for (std::string &entry : Entries(TrimmedCopy(std::string(stored)), true))
    if (!entry.empty())
      symbols.push_back(Cut(std::move(entry), kReadSymbolLimit));
  return symbols;
}

std::optional<std::string> BuildCurrencyWatchList(const std::vector<std::string> &rows) {
  return BuildTerminatedList(rows, std::string::npos, "CCurrencyQuoteWatchEx::SaveList()");
}

std::vector<std::string> ParseCurrencyWatchList(std::string_view stored) {
  std::vector<std::string> pairs;
  for (const std::string &entry : Entries(stored, true)) {
    // Trimming after the split also removes blanks around an inner "|", and an entry of blanks
    // alone becomes empty and is skipped.
    std::string pair = TrimmedCopy(entry);
    if (!pair.empty())
      pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::string InverseCurrencyPair(std::string_view pair) {
  // The size test keeps size() - 3 from wrapping round on a short pair. "AB" is used whole on both
  // sides and gives "AB/AB".
  const std::string_view last = pair.size() > 3 ? pair.substr(pair.size() - 3) : pair;
  return std::string(last) + "/" + std::string(pair.substr(0, 3));
}

void PrintTo(const CurrencyRowTexts &texts, std::ostream *os) {
  *os << "{" << texts.midpoint << " " << texts.bid << " " << texts.ask << " " << texts.high << " " << texts.low << "}";
}

void PrintTo(const BidAskTexts &texts, std::ostream *os) { *os << "{'" << texts.bid << "' '" << texts.ask << "'}"; }

CurrencyRowTexts FormatCurrencyRow(const CurrencyQuote &direct, const CurrencyQuote &inverse) {
  const auto text = [](double value) { return Cut(dov::FormatPriceText(value), kCurrencyTextLimit); };
  // Testing for 0 first avoids showing an infinite quotient. A very small price still has a huge
  // reciprocal, which the cut in text keeps to 32 characters.
  const auto reciprocal = [&](double value) { return value != 0 ? text(1 / value) : std::string("0"); };
  // The direct quote wins even when the inverse is quoted too.
  if (direct.quoted)
    return {text(direct.midpoint), text(direct.bid), text(direct.ask), text(direct.high), text(direct.low)};
  if (!inverse.quoted)
    return {"0", "0", "0", "0", "0"};
  return {reciprocal(inverse.midpoint), reciprocal(inverse.bid), reciprocal(inverse.ask), reciprocal(inverse.high),
          reciprocal(inverse.low)};
}

std::string IntegratedWatchSection(int watchNumber) { return fmt::sprintf("IQW%i", watchNumber); }

std::string DefaultIntegratedDisplayName(const std::string &section) {
  // substr(3) throws on a name shorter than three characters, hence the size test; such a name
  // gives "Window " with nothing after it.
  return "Window " + (section.size() > 3 ? section.substr(3) : std::string());
}

// The match is case-sensitive and needs a blank on both sides of the word, so a spelling already
// stored with "_" does not match and passes through StoredSymbolSpelling unchanged.
bool IsOptionDisplaySymbol(std::string_view text) {
  return text.find(" CALL ") != std::string_view::npos || text.find(" PUT ") != std::string_view::npos;
}

std::string StoredSymbolSpelling(std::string_view symbol) {
  std::string stored(symbol);
  if (IsOptionDisplaySymbol(stored))
    std::replace(stored.begin(), stored.end(), ' ', '_');
  return stored;
}

std::string ShownSymbolSpelling(std::string_view symbol) {
  std::string shown(symbol);
  std::replace(shown.begin(), shown.end(), '_', ' ');
  return shown;
}

std::optional<std::string> BuildIntegratedSymbols(const std::vector<std::string> &rows) {
  if (RefuseSeparators(rows, "CIntegratedQuoteWatch::SaveSymbols()"))
    return std::nullopt;
  std::vector<std::string> entries;
  entries.reserve(rows.size());
  // Rows are trimmed before respelling; otherwise the outer blanks of an option row would turn
  // into "_" and stay in the stored symbol.
  for (const std::string &row : rows)
    entries.push_back(StoredSymbolSpelling(TrimmedCopy(row)));
  return JoinTrimmedStrings(entries, "|", false);
}

std::vector<std::string> ParseIntegratedSymbols(std::string_view stored) {
  return SplitText(std::string(stored), "|", false);
}

std::vector<std::string> ReadIntegratedSymbols(const std::string &section) {
  return ParseIntegratedSymbols(dov::GetIniStringWhole(section, "Symbols", ""));
}

bool SaveIntegratedSymbols(const std::string &section, const std::vector<std::string> &rows) {
  const std::optional<std::string> value = BuildIntegratedSymbols(rows);
  // A refused list stops at the first operand, so the stored value is left as it was.
  return value && dov::WriteIniString(section, "Symbols", *value);
}

double NetChangePercent(double netChange, double prevClose) { return prevClose != 0 ? netChange * 100 / prevClose : 0; }

std::string FormatStockWatchPercent(double percent) { return dov::FormatMoney2(percent, true); }

std::string FormatIndexWatchPercent(double percent) {
  // Only an exact zero shows "_"; 0.004 goes on and shows "0.00".
  if (percent == 0)
    return "_";
  // Moving half a hundredth away from zero makes the later cut act as rounding: -1.236 becomes
  // -1.241, is cut to -1.24 and shown as "(1.24)".
  std::string text = dov::FormatPriceText(percent + (percent < 0 ? -0.005 : 0.005));
  const size_t point = text.find('.');
  if (point != std::string::npos && text.size() > point + 3)
    text.resize(point + 3);
  // The sign comes off before the separators go in, so they are placed on digits alone and the
  // parentheses can wrap the result.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative)
    text.erase(0, 1);
  dov::InsertThousandsSeparators(text);
  return negative ? "(" + text + ")" : text;
}

std::string FormatIntegratedPercent(double percent) { return dov::FormatDecimal(percent, 2, true, false); }

BidAskTexts FormatIntegratedBidAsk(double bid, double ask) {
  if (bid >= 0 && ask >= 0)
    return {dov::FormatPriceText(bid), dov::FormatPriceText(ask)};
  // Both comparisons are strict, so on a tie neither holds and both columns take the ask: -0.10
  // and 0.10 show "0.10 Db" twice. With -0.10 and 0.05 the bid column shows "0.05 Db" and the ask
  // column "0.10 Cr".
  const bool bidNearer = std::fabs(bid) < std::fabs(ask);
  const bool bidFarther = std::fabs(bid) > std::fabs(ask);
  return {CreditDebitText(bidNearer ? bid : ask), CreditDebitText(bidFarther ? bid : ask)};
}

} // namespace qel

#pragma once
// The stored symbol lists of the option, index, currency and integrated
// quote watches, and the texts their columns show beyond the plain price
// texts. Every writer refuses (logs, returns none) a row holding "," or "|",
// which the stored forms use as separators; clean rows are stored byte for
// byte.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Option quote watch, "Input"/"OptionQuoteWatchList": each row cut to 62
// characters and followed by "|". Read back trimmed: only entries followed by
// "|" count, each cut to 63 characters; empty entries name nothing.
std::optional<std::string> BuildOptionWatchList(const std::vector<std::string> &rows);
std::vector<std::string> ParseOptionWatchList(std::string_view stored);

// Index quote watch, "Input"/"IndexQuoteWatchList": written as the option
// list is; read back trimmed, split at "|" with the last entry counting too,
// empty entries skipped, each cut to 63 characters.
inline constexpr char kDefaultIndexWatchList[] = "DOWJONES|NCMP|NDX|RUT|SPX|TYX";
std::optional<std::string> BuildIndexWatchList(const std::vector<std::string> &rows);
std::vector<std::string> ParseIndexWatchList(std::string_view stored);

// Currency quote watch, "CurrencyQuoteWatchEx"/"CurrencyList": every row
// followed by "|" (an empty row gives an empty entry); read back as trimmed
// entries between "|", empty ones skipped, the last needing no "|".
extern const char kDefaultCurrencyList[];
std::optional<std::string> BuildCurrencyWatchList(const std::vector<std::string> &rows);
std::vector<std::string> ParseCurrencyWatchList(std::string_view stored);
// USD/EUR for EUR/USD: the last three characters, "/", the first three.
std::string InverseCurrencyPair(std::string_view pair);

// One currency row's five prices. A pair without a quote source is shown
// through its inverse pair, every price its reciprocal; a price of 0 has no
// reciprocal and shows "0", as does every column when neither pair is quoted.
struct CurrencyQuote {
  bool quoted = false; // the security has a quote source
  double midpoint = 0;
  double bid = 0;
  double ask = 0;
  double high = 0;
  double low = 0;
};
struct CurrencyRowTexts {
  std::string midpoint;
  std::string bid;
  std::string ask;
  std::string high;
  std::string low;
  bool operator==(const CurrencyRowTexts &) const = default;
};
void PrintTo(const CurrencyRowTexts &texts, std::ostream *os);
CurrencyRowTexts FormatCurrencyRow(const CurrencyQuote &direct, const CurrencyQuote &inverse);

// Integrated quote watch, "IQW%i"/"Symbols": the rows trimmed and joined by
// "|", a separator an empty entry, an option in its shown spelling stored
// with "_" for its blanks; one "|" at the very end dropped. Read back split
// at every "|", empty entries kept, each trimmed.
inline constexpr char kFirstIntegratedWatchSymbols[] = "DOWJONES|NDX.|SPX||IBM|T|WMT|XOM";
std::string IntegratedWatchSection(int watchNumber);
// "Window " and the watch number taken from the section's name.
std::string DefaultIntegratedDisplayName(const std::string &section);
bool IsOptionDisplaySymbol(std::string_view text);
// The spelling the securities know (a shown option's blanks as "_") and the
// one the list shows (every "_" as a blank).
std::string StoredSymbolSpelling(std::string_view symbol);
std::string ShownSymbolSpelling(std::string_view symbol);
std::optional<std::string> BuildIntegratedSymbols(const std::vector<std::string> &rows);
std::vector<std::string> ParseIntegratedSymbols(std::string_view stored);
// The settings store: "Symbols" of the section, read whole.
std::vector<std::string> ReadIntegratedSymbols(const std::string &section);
bool SaveIntegratedSymbols(const std::string &section, const std::vector<std::string> &rows);

// Net change over the previous close in percent; 0 without a previous close.
double NetChangePercent(double netChange, double prevClose);
// Stock watch "Net Chg %": two decimals, negative in parentheses, "_" for 0.
std::string FormatStockWatchPercent(double percent);
// Index watch "Net Chg %": the price text of the percent moved 0.005 away
// from zero, cut two digits after the point, with thousands separators, a
// negative value in parentheses; "_" for 0.
std::string FormatIndexWatchPercent(double percent);
// Integrated watch "Net Chg %": FormatDecimal with two decimals.
std::string FormatIntegratedPercent(double percent);

// Integrated watch "Bid" and "Ask". Quoted at a credit (either side below
// 0), each column shows an absolute value followed by " Cr" for a negative
// value or " Db" for a positive one: Bid the side nearer zero, Ask the
// farther, the ask winning ties.
struct BidAskTexts {
  std::string bid;
  std::string ask;
  bool operator==(const BidAskTexts &) const = default;
};
void PrintTo(const BidAskTexts &texts, std::ostream *os);
BidAskTexts FormatIntegratedBidAsk(double bid, double ask);

} // namespace qel

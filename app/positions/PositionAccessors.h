#pragma once
// Small reads that windows, the send path and the bridges make of positions
// and of the credit-limit server's account records, and the initialisers of
// the fixed-size records they exchange.
//
// The account figures run on the user-interface thread while the credit
// worker writes the record: each value is read under its own lock, one lock
// at a time, so the values of one figure may come from different updates.
#include <cstdint>
#include <string>
#include <string_view>

namespace dov {
class CTarv6Account;
}

namespace qel {

// ---- the credit-limit server's account figures --------------------------------
// Limit + equity adjustment - requirement, including or excluding open orders.
double GetMarginRemainingInclOpen(const dov::CTarv6Account &account);
double GetMarginRemainingExclOpen(const dov::CTarv6Account &account);
// Requirement x 100 / (limit + equity adjustment); 0 when that sum is not
// above 0.
double GetMarginUsedPercentInclOpen(const dov::CTarv6Account &account);
double GetMarginUsedPercentExclOpen(const dov::CTarv6Account &account);
// The worst change of the account's value over the scenario buckets -10 to
// 10 against bucket 0 (0 when it has none); never above 0.
double GetWorstScenarioChange(const dov::CTarv6Account &account);

// ---- securities -----------------------------------------------------------------
// A security-information record: its symbol text and stock value text.
struct SecurityInfo {
  std::string symbol;
  std::string stockValue;

  // The stock value as a number: 0 for an option-style symbol (one with "_"),
  // for an empty text and for a text that is no number.
  double GetStockValue() const;
  static double GetStockValue(const SecurityInfo *info) { return info ? info->GetStockValue() : 0; }
};

// ---- New York time (with the server clock offset) ----------------------------------
// The New York time of day is 16:45 or later.
bool IsAfterExerciseCutoff();
// The text's leading eight digits (year, month, day) name a day before today in
// New York. A text that does not start with a digit or whose number is out of
// range is not a date: false.
bool IsDateBeforeToday(std::string_view dateText);

// ---- record initialisers ---------------------------------------------------------------
// A 32-character field with its terminator: all 33 bytes zeroed, then at most
// 32 characters of source (none for null).
void InitFixedText(char (&text)[33], const char *source);

// A named entry of the basket symbol lists.
struct NamedEntry64 {
  char name[65];
  NamedEntry64 *link;
};
void InitNamedEntry(NamedEntry64 &entry, const char *name);

// The seed of a profit-and-loss row: symbol and second text (at most 64
// characters each), the rest empty or zero, factor 1 and price -1 (none yet).
struct ProfitLossRowSeed {
  char symbol[65];
  char secondText[65];
  char account[65];
  char description[65];
  double quantity;
  double money;
  double profitLoss;
  char code[17];
  double factor;
  double price;
};
void InitProfitLossRow(ProfitLossRowSeed &row, const char *symbol, const char *secondText);

} // namespace qel

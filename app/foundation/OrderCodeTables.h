#pragma once
// The two vocabularies of an order: the words that users and text messages
// use ("SSHRT", "GTC", "MKT CLO") and the one-character codes of the
// tag=value dialect (Side 54, TimeInForce 59, Rule80A 47). The tables are
// constant data; the lookups never fail, unknown input gives 0, "?", "??" or
// an empty text as each function says.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Side buttons of the trading windows.
enum OrderSideIndex : int { kSideIndexBuy = 0, kSideIndexSell = 1, kSideIndexSellShort = 2 };
// What the stock order bar shows and what the stock point-and-click window sends.
inline constexpr std::array<const char *, 3> SideWordsByIndex = {"BUY", "SL", "SSHRT"};
inline constexpr std::array<char, 3> SideCodesByIndex = {'1', '2', '5'};

// Side word to dialect code, case ignored; 0 for a null or unknown word.
char GetFixSideCode(const char *word);
// Only the six basic order-form words: '1' to '6', else 0.
char GetFixSideCodeBasic(const char *word);
// form 1 gives the order form ("SSHRT"), any other the execution form
// ("SLD SHRT"); "?" for code 0 and "??" for an unknown code.
std::string GetSideWord(int code, int form);
// Order form for '1' to '6', 'H', 'I', 'J'; empty otherwise.
std::string GetOrderSideWord(int code);
// Order form for '1' to '6'; empty otherwise.
std::string GetSideWordString(int code);

// A time-in-force name as users see it, the word an order carries for it and
// its description.
struct TifEntry {
  std::string_view name;
  std::string_view orderWord;
  std::string_view description;
};
inline constexpr std::array<TifEntry, 11> TifTable = {{
    {"DAY", "DAY", "Good for today"},
    // Good-till-time and good-for-time orders travel as day orders.
    {"GTT", "DAY", "Good till time"},
    {"GFT", "DAY", "Good for time"},
    {"FOK", "FOK", "Fill or kill"},
    {"IOC", "OC", "Immediate or cancel"},
    {"OPG", "OPG", "Opening only"},
    {"GTN", "GTN", "Good till night"},
    {"DAA", "DAA", "Good For morning session"},
    {"GTC", "GTC", "Good till Cancel"},
    {"NTE", "NTE", "Night"},
    {"XPR", "XPR", "Xpress Order"},
}};

// Order word to dialect code, case ignored; 0 when unknown.
char GetTifCode(const char *word);
// Dialect code to order word; "?" when unknown ('6', GTD, has no word).
std::string GetTifNameFromCode(char code);
// The order word and the description of a name; empty when unknown or null.
std::string GetTifEntryName(const char *name);
std::string GetTifEntryDescription(const char *name);
// The name of an order word ("OC" gives "IOC"); the word itself when no row
// has it; empty for null.
std::string GetTifName(const char *word);
// The names the time-in-force combo offers in a mode, with "GTC" appended
// when the flag is non-zero; empty (and no "GTC") for an unknown mode.
std::vector<std::string> GetTifList(uint8_t gtcFlag, int mode);

// The capacity letter (Rule80A) adjusted for a short-exempt side, a
// market-maker account and program trading.
char AdjustCapacityForShortExempt(char capacity, const char *sideWord, uint8_t marketMaker, const char *programTrading);
// Whether the letter is an order capacity the router books (the Rule80A
// letters); false for 0.
bool IsOrderCapacityLetter(char capacity);

// Which price a pairs leg works from.
enum PriceKind : int {
  kPriceKindNone = 0,
  kPriceKindBid = 1,
  kPriceKindAsk = 2,
  kPriceKindLast = 3,
  kPriceKindMidpoint = 4,
  kPriceKindFixed = 5,
};
std::string GetPriceTypeName(int kind);
// Upper-cased and trimmed first; 0 for anything unknown.
int GetPriceTypeCode(const std::string &text);

// Month m (1 to 12) stands at offset 3m; "..." at offset 0 is no month.
inline constexpr char MonthCodeTable[] = "...JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
inline constexpr int kMonthCodeTableLength = 39;
// Copies the three characters at the offset (zero bytes past the table's
// end), without a terminator; false and the buffer untouched for an offset
// outside the table.
bool GetMonthCode(char *buffer, int offset);
// The month of a three-character text found in MonthCodeTable ("JAN" 1,
// "DEC" 12, "..." 0; "ANF" gives 1, the month whose code it begins in).
bool MonthCodeToIndex(const char *text, int &month);

// The value of the first "name-value" token of a blank-separated customer
// extra (name cut to 14, text to 255, value to 31 characters); empty when none.
std::string FindTokenValue(const char *name, const char *text);
// The same with no length limits; empty for a name holding a blank.
std::string FindTokenValueString(const std::string &name, const std::string &list);

} // namespace qel

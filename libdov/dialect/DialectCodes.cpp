/*
 * Translates order codes and words, and customer-extra keys and tags, by walking small constant
 * tables from the top; the first matching row decides. Sides use two tables, one for writing a
 * word and one for reading the several spellings accepted, so a side added to one of them is still
 * unknown in the other direction. Words are compared without regard to case, keys exactly. Token
 * look-ups are passed on to customer_extra::FindValue.
 */
#include "libdov/dialect/DialectCodes.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "libdov/dialect/CustomerExtra.h"
#include "libdov/dialect/Tags.h"

namespace dov::dialect {
namespace {

struct SideRow {
  char code;
  const char *order_word;
  const char *execution_word;
};

constexpr SideRow kSides[] = {
    {'1', "BUY", "BOT"},
    {'2', "SL", "SLD"},
    {'3', "BUY MINUS", "BOT MINUS"},
    {'4', "SL PLUS", "SLD PLUS"},
    {'5', "SSHRT", "SLD SHRT"},
    {'6', "SSHRT EXEMPT", "SLD SHRT EXEMPT"},
    {'7', "UNDISCLOSED", "UNDISCLOSED"},
    {'8', "CROSS", "CROSS"},
    {'9', "CRSHRT", "CRSHRT"},
    {'H', "BUY CROSS", "BOT CROSS"},
    {'I', "SL CROSS", "SLD CROSS"},
    {'J', "SSHRT CROSS", "SLD SHRT CROSS"},
    {'K', "SSHRT EXEMPT CROSS", "SLD SHRT EXEMPT CROSS"},
};

struct SideWords {
  char code;
  const char *words[4];
};

// Unused places are null, so a walk has to test each pointer before reading it.
constexpr SideWords kSideWords[] = {
    {'1', {"BUY", "BUY CALL", "BUY PUT", "BOT"}},
    {'2', {"SL", "SL CALL", "SL PUT", "SLD"}},
    {'5', {"SSHRT", "SLD SHRT", nullptr, nullptr}},
    {'3', {"BUY MINUS", "BOT MINUS", nullptr, nullptr}},
    {'4', {"SL PLUS", "SLD PLUS", nullptr, nullptr}},
    {'6', {"SSHRT EXEMPT", "SSHRT*EXEMPT", "SLD SHRT EXEMPT", "SSTEX"}},
    {'8', {"CROSS", nullptr, nullptr, nullptr}},
    {'9', {"CRSHRT", nullptr, nullptr, nullptr}},
    {'H', {"BUY CROSS", "BOT CROSS", nullptr, nullptr}},
    {'I', {"SL CROSS", "SLD CROSS", nullptr, nullptr}},
    {'J', {"SSHRT CROSS", "SLD SHRT CROSS", nullptr, nullptr}},
    {'K', {"SSHRT EXEMPT CROSS", "SLD SHRT EXEMPT CROSS", nullptr, nullptr}},
};

struct TifRow {
  const char *word;
  char code;
};

// No word is longer than three letters, so CDovFixExt::GetRecordTif, which cuts at three, returns
// them whole.
constexpr TifRow kTifCodes[] = {
    {"DAY", '0'}, {"GTC", '1'}, {"OPG", '2'}, {"OC", '3'},  {"FOK", '4'}, {"GTX", '5'},
    {"GTD", '6'}, {"CLO", '7'}, {"NTE", 'A'}, {"GTN", 'B'}, {"XPR", 'C'}, {"DAA", 'D'},
};

struct KeyRow {
  std::string_view key;
  int tag;
};

// SetCustomerExtra and SetCustomerExtraItem store an item's value in the tag found here as well;
// an item whose key has no row stays in the customer-extra text only.
constexpr KeyRow kCustomerExtraKeys[] = {
    {"AI", tag::kAccruedInterestAmt},
    {"HI", tag::kHandlInst},
    {"M", tag::kMaxFloor},
    {"MQ", tag::kMinQty},
    {"O", tag::kCurrency},
    {"SD", tag::kFutSettDate},
    {"T", tag::kAllocAccount},
    {"TA", tag::kSenderSubID},
    {"TD", tag::kTradeDate},
    {"V", tag::kExtraItemV},
    {"XD", tag::kExpireDate},
    {"XT", tag::kExpireTime},
    {"F", tag::kEffectiveTime},
    {"MP", tag::kExtraItemMP},
    {"MO", tag::kExtraItemMO},
    {"OD", tag::kMaturityDay},
    {"MS", tag::kExtraItemMS},
    {"MT", tag::kExtraItemMT},
};

} // namespace

std::string GetSideWord(int code, int form) {
  if (code == 0)
    return "?";
  for (const SideRow &row : kSides)
    if (row.code == code)
      return form == 1 ? row.order_word : row.execution_word;
  return "??";
}

namespace {

// Every word of the tables above is upper case and none is empty: a word
// whose first letter differs cannot match, and is passed over before the
// whole compare.
bool SameWord(const char *upper, const char *word) {
  // std::toupper is defined for unsigned char values and EOF only; a plain char above 0x7F could
  // be negative.
  const unsigned char first = static_cast<unsigned char>(word[0]);
  return (first == static_cast<unsigned char>(upper[0]) || std::toupper(first) == upper[0]) &&
         strcasecmp(upper, word) == 0;
}

} // namespace

char GetFixSideCode(const char *word) {
  if (!word || !*word)
    return 0;
  // A word mostly comes as the tables write it: an exact compare finds it.
  // No two words of the tables are alike but for case, so the word found so
  // is the one the caseless walk below finds first.
  for (const SideWords &row : kSideWords)
    for (const char *w : row.words)
      if (w && w[0] == word[0] && strcmp(w, word) == 0)
        return row.code;
  // Reached by words in another case: "Bot" passes the first-letter test on every word of the
  // first row, fails the whole compare with the three BUY words and matches "BOT", giving '1'.
  for (const SideWords &row : kSideWords)
    for (const char *w : row.words)
      if (w && SameWord(w, word))
        return row.code;
  return 0;
}

char GetTifCode(const char *word) {
  if (!word || !*word)
    return 0;
  for (const TifRow &row : kTifCodes)
    if (SameWord(row.word, word))
      return row.code;
  return 0;
}

std::string GetTifNameFromCode(char code) {
  // The table does hold "GTD" for '6', so this test must come before the walk. The translation is
  // one-way: GetTifCode("GTD") gives '6', but '6' reads back as "?".
  if (code == '6')
    return "?";
  for (const TifRow &row : kTifCodes)
    if (row.code == code)
      return row.word;
  return "?";
}

// Letter case counts here, unlike in the word look-ups: "T" is found and "t" gives 0.
int CustomerExtraKeyTag(std::string_view key) {
  for (const KeyRow &row : kCustomerExtraKeys)
    if (row.key == key)
      return row.tag;
  return 0;
}

// The view returned points at a string literal of the table, so it stays valid for the whole run.
std::string_view CustomerExtraKeyOfTag(int tag) {
  for (const KeyRow &row : kCustomerExtraKeys)
    if (row.tag == tag)
      return row.key;
  return {};
}

// A null name or text gives an empty string, the same as a token that is not there.
std::string FindTokenValue(const char *name, const char *text) {
  if (!name || !text)
    return {};
  // FindValue returns a view into text; the copy lets the result outlive the caller's buffer.
  return std::string(customer_extra::FindValue(text, name, customer_extra::kTokenRead));
}

} // namespace dov::dialect

#include "libdov/dialect/DialectCodes.h"

#include <strings.h>

#include <cstring>

namespace dov::dialect {
namespace {

struct SideRow {
  char code;
  const char* order_word;
  const char* execution_word;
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
  const char* words[4];
};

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
  const char* word;
  char code;
};

constexpr TifRow kTifCodes[] = {
    {"DAY", '0'}, {"GTC", '1'}, {"OPG", '2'}, {"OC", '3'},  {"FOK", '4'}, {"GTX", '5'},
    {"GTD", '6'}, {"CLO", '7'}, {"NTE", 'A'}, {"GTN", 'B'}, {"XPR", 'C'}, {"DAA", 'D'},
};

struct KeyRow {
  std::string_view key;
  int tag;
};

constexpr KeyRow kCustomerExtraKeys[] = {
    {"AI", 159}, {"HI", 21},  {"M", 111},   {"MQ", 110},  {"O", 15},    {"SD", 64},
    {"T", 79},   {"TA", 50},  {"TD", 75},   {"V", 6048},  {"XD", 432},  {"XT", 126},
    {"F", 168},  {"MP", 1102}, {"MO", 5907}, {"OD", 205}, {"MS", 10078}, {"MT", 10077},
};

}  // namespace

std::string GetSideWord(int code, int form) {
  if (code == 0)
    return "?";
  for (const SideRow& row : kSides)
    if (row.code == code)
      return form == 1 ? row.order_word : row.execution_word;
  return "??";
}

char GetFixSideCode(const char* word) {
  if (!word)
    return 0;
  for (const SideWords& row : kSideWords)
    for (const char* w : row.words)
      if (w && strcasecmp(w, word) == 0)
        return row.code;
  return 0;
}

char GetTifCode(const char* word) {
  if (!word)
    return 0;
  for (const TifRow& row : kTifCodes)
    if (strcasecmp(row.word, word) == 0)
      return row.code;
  return 0;
}

std::string GetTifNameFromCode(char code) {
  if (code == '6')
    return "?";
  for (const TifRow& row : kTifCodes)
    if (row.code == code)
      return row.word;
  return "?";
}

int CustomerExtraKeyTag(std::string_view key) {
  for (const KeyRow& row : kCustomerExtraKeys)
    if (row.key == key)
      return row.tag;
  return 0;
}

std::string_view CustomerExtraKeyOfTag(int tag) {
  for (const KeyRow& row : kCustomerExtraKeys)
    if (row.tag == tag)
      return row.key;
  return {};
}

std::string FindTokenValue(const char* name, const char* text) {
  if (!name || !text)
    return {};
  std::string prefix = std::string(name, strnlen(name, 14)) + "-";
  std::string_view rest(text, strnlen(text, 255));
  while (!rest.empty()) {
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos)
      break;
    rest.remove_prefix(start);
    size_t end = rest.find(' ');
    std::string_view word = rest.substr(0, end);
    if (word.substr(0, prefix.size()) == prefix)
      return std::string(word.substr(prefix.size(), 31));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  return {};
}

}  // namespace dov::dialect

#include "app/foundation/OrderCodeTables.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

struct SideRow {
  char code;
  const char* orderForm;
  const char* executionForm;
};

// '1' to '9' are the FIX Side values; 'H' to 'K' the dialect's own cross sides.
constexpr SideRow kSideRows[] = {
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

const SideRow* FindSideRow(int code) {
  for (const SideRow& row : kSideRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

struct SideWords {
  char code;
  std::array<const char*, 4> words;  // null-padded
};

// Every spelling that users, imports and the router's texts use for a side.
constexpr SideWords kSideWordRows[] = {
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

constexpr const char* kBasicSideWords[] = {"BUY", "SL", "BUY MINUS", "SL PLUS", "SSHRT", "SSHRT EXEMPT"};

bool EqualsIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

struct TifCode {
  const char* word;
  char code;
};

constexpr TifCode kTifCodes[] = {
    {"DAY", '0'}, {"GTC", '1'}, {"OPG", '2'}, {"OC", '3'}, {"FOK", '4'}, {"GTX", '5'},
    {"GTD", '6'}, {"CLO", '7'}, {"NTE", 'A'}, {"GTN", 'B'}, {"XPR", 'C'}, {"DAA", 'D'},
};

const TifEntry* FindTifEntry(const char* name) {
  if (!name) return nullptr;
  for (const TifEntry& entry : TifTable) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const std::vector<std::vector<std::string>>& TifListsByMode() {
  static const std::vector<std::vector<std::string>> lists = {
      {"DAY", "FOK", "GTN", "IOC", "OPG"},                // 0 basket tickets
      {"DAY", "FOK", "GTN", "IOC", "OPG"},                // 1 stops, change details, child orders
      {"DAY", "FOK", "GFT", "GTT", "GTN", "IOC", "OPG"},  // 2 free-form cancel, hot keys of no kind
      {"DAY", "FOK", "IOC", "OPG"},                       // 3
      {"DAY", "FOK", "GFT", "GTT", "IOC", "OPG"},         // 4 option tickets and pages
      {"DAY", "FOK", "IOC", "OPG"},                       // 5 option lite, spread import, option hot keys
      {"DAY", "FOK", "IOC", "OPG"},                       // 6 option street booking
      {"DAY", "FOK", "GTN", "IOC", "OPG"},                // 7 stock windows
  };
  return lists;
}

char ShortExemptCapacity(char c) {
  switch (c) {
    case 'P': return 'E';
    case 'W': return 'F';
    case 'I': return 'H';
    case 'A': return 'B';
    default: return c;
  }
}

// 0 when the letter has no market-maker form.
char MarketMakerCapacity(char c) {
  switch (c) {
    case 'P': return 'O';
    case 'E': return 'L';
    case 'W': return 'T';
    case 'F': return 'X';
    case 'A': return 'R';
    case 'B': return 'Z';
    default: return 0;
  }
}

char ProgramTradingCapacity(char c) {
  switch (c) {
    case 'A': case 'B': case 'R': case 'Z': return 'Y';
    case 'E': case 'L': case 'O': case 'P': return 'C';
    case 'F': case 'T': case 'W': case 'X': return 'N';
    case 'I': return 'K';
    default: return c;
  }
}

}  // namespace

char GetFixSideCode(const char* word) {
  if (!word) return 0;
  for (const SideWords& row : kSideWordRows) {
    for (const char* accepted : row.words) {
      if (accepted && EqualsIgnoringCase(word, accepted)) return row.code;
    }
  }
  return 0;
}

char GetFixSideCodeBasic(const char* word) {
  if (!word) return 0;
  for (size_t i = 0; i < std::size(kBasicSideWords); ++i) {
    if (EqualsIgnoringCase(word, kBasicSideWords[i])) return static_cast<char>('1' + i);
  }
  return 0;
}

std::string GetSideWord(int code, int form) {
  if (code == 0) return "?";
  const SideRow* row = FindSideRow(code);
  if (!row) return "??";
  return form == 1 ? row->orderForm : row->executionForm;
}

std::string GetOrderSideWord(int code) {
  const bool basic = code >= '1' && code <= '6';
  const bool cross = code == 'H' || code == 'I' || code == 'J';
  if (!basic && !cross) return {};
  return FindSideRow(code)->orderForm;
}

std::string GetSideWordString(int code) {
  if (code < '1' || code > '6') return {};
  return FindSideRow(code)->orderForm;
}

char GetTifCode(const char* word) {
  if (!word) return 0;
  for (const TifCode& row : kTifCodes) {
    if (EqualsIgnoringCase(word, row.word)) return row.code;
  }
  return 0;
}

std::string GetTifNameFromCode(char code) {
  if (code == '6') return "?";  // GTD is understood but never written back
  for (const TifCode& row : kTifCodes) {
    if (row.code == code) return row.word;
  }
  return "?";
}

std::string GetTifEntryName(const char* name) {
  const TifEntry* entry = FindTifEntry(name);
  return entry ? std::string(entry->orderWord) : std::string();
}

std::string GetTifEntryDescription(const char* name) {
  const TifEntry* entry = FindTifEntry(name);
  return entry ? std::string(entry->description) : std::string();
}

std::string GetTifName(const char* word) {
  if (!word) return {};
  // GTT and GFT share the word "DAY"; a day order is shown as DAY.
  if (std::strcmp(word, "DAY") == 0) return "DAY";
  for (const TifEntry& entry : TifTable) {
    if (entry.orderWord == word) return std::string(entry.name);
  }
  return word;
}

std::vector<std::string> GetTifList(uint8_t gtcFlag, int mode) {
  const auto& lists = TifListsByMode();
  if (mode < 0 || mode >= static_cast<int>(lists.size())) return {};
  std::vector<std::string> names = lists[mode];
  if (gtcFlag != 0) names.push_back("GTC");
  return names;
}

char AdjustCapacityForShortExempt(char capacity, const char* sideWord, uint8_t marketMaker,
                                  const char* programTrading) {
  // Each step reads the capacity as given, not the previous step's result.
  char result = capacity;
  if (sideWord && EqualsIgnoringCase(sideWord, "SSHRT EXEMPT")) result = ShortExemptCapacity(capacity);
  if (marketMaker == 1) {
    char mm = MarketMakerCapacity(capacity);
    if (mm) result = mm;
  }
  if (programTrading && *programTrading) result = ProgramTradingCapacity(capacity);
  return result;
}

std::string GetPriceTypeName(int kind) {
  switch (kind) {
    case kPriceKindBid: return "Bid";
    case kPriceKindAsk: return "Ask";
    case kPriceKindLast: return "Last";
    case kPriceKindMidpoint: return "Midpoint";
    case kPriceKindFixed: return "Fixed";
    default: return "None";
  }
}

int GetPriceTypeCode(const std::string& text) {
  auto isSpace = [](unsigned char ch) { return std::isspace(ch) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  std::string word = first < last ? std::string(first, last) : std::string();
  for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (word == "BID") return kPriceKindBid;
  if (word == "ASK") return kPriceKindAsk;
  if (word == "MIDPOINT") return kPriceKindMidpoint;
  if (word == "LAST") return kPriceKindLast;
  if (word == "FIXED") return kPriceKindFixed;
  return kPriceKindNone;
}

bool GetMonthCode(char* buffer, int offset) {
  if (!buffer || offset < 0 || offset >= kMonthCodeTableLength) return false;
  for (int i = 0; i < 3; ++i) {
    int at = offset + i;
    buffer[i] = at < kMonthCodeTableLength ? MonthCodeTable[at] : '\0';
  }
  return true;
}

bool MonthCodeToIndex(const char* text, int& month) {
  month = 0;
  if (!text || std::strlen(text) != 3) return false;
  const char* found = std::strstr(MonthCodeTable, text);
  if (!found) return false;
  month = static_cast<int>(found - MonthCodeTable) / 3;
  return true;
}

std::string FindTokenValue(const char* name, const char* text) {
  if (!name || !text) return {};
  std::string prefix(name, strnlen(name, 14));
  prefix += '-';
  std::string_view rest(text, strnlen(text, 255));
  while (!rest.empty()) {
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    size_t end = rest.find(' ');
    std::string_view word = rest.substr(0, end);
    if (word.substr(0, prefix.size()) == prefix) {
      return std::string(word.substr(prefix.size(), 31));
    }
    rest.remove_prefix(word.size());
  }
  return {};
}

std::string FindTokenValueString(const std::string& name, const std::string& list) {
  if (name.empty() || list.empty() || name.find(' ') != std::string::npos) return {};
  const std::string padded = " " + list;
  const size_t at = padded.find(" " + name + "-");
  if (at == std::string::npos) return {};
  const size_t valueStart = at + 1 + name.size() + 1;
  const size_t valueEnd = padded.find(' ', valueStart);
  return padded.substr(valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
}

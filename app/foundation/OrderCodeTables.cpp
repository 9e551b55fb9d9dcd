/*
 * Lookups between the words an order shows to users and the one-character codes that go into
 * messages. Side and time-in-force codes pass straight to dov::dialect, while combo lists,
 * capacity letters, price kinds and month codes come from constant tables and switches here.
 * Nothing changes between calls, so no call order is needed. Two of the side lookups filter the
 * code first, so that a caller gets an empty text instead of a placeholder.
 */
#include "app/foundation/OrderCodeTables.h"

#include "libdov/dialect/DialectCodes.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qel {

namespace {

// The position is the code: entry i answers '1' + i, so BUY is '1' and SSHRT EXEMPT, at index 5,
// is '6'. Reordering the words changes the codes.
constexpr const char *kBasicSideWords[] = {"BUY", "SL", "BUY MINUS", "SL PLUS", "SSHRT", "SSHRT EXEMPT"};

bool EqualsIgnoringCase(const char *a, const char *b) { return strcasecmp(a, b) == 0; }

// Matches in exact case, so "ioc" finds nothing. The pointer leads into the constant TifTable and
// stays valid for the whole run.
const TifEntry *FindTifEntry(const char *name) {
  if (!name)
    return nullptr;
  for (const TifEntry &entry : TifTable) {
    if (entry.name == name)
      return &entry;
  }
  return nullptr;
}

const std::vector<std::vector<std::string>> &TifListsByMode() {
  static const std::vector<std::vector<std::string>> lists = {
      {"DAY", "FOK", "GTN", "IOC", "OPG"},               // 0 basket tickets
      {"DAY", "FOK", "GTN", "IOC", "OPG"},               // 1 stops, change details, child orders
      {"DAY", "FOK", "GFT", "GTT", "GTN", "IOC", "OPG"}, // 2 free-form cancel, hot keys of no kind
      {"DAY", "FOK", "IOC", "OPG"},                      // 3
      {"DAY", "FOK", "GFT", "GTT", "IOC", "OPG"},        // 4 option tickets and pages
      {"DAY", "FOK", "IOC", "OPG"},                      // 5 option lite, spread import, option hot keys
      {"DAY", "FOK", "IOC", "OPG"},                      // 6 option street booking
      {"DAY", "FOK", "GTN", "IOC", "OPG"},               // 7 stock windows
  };
  return lists;
}

char ShortExemptCapacity(char c) {
  switch (c) {
  case 'P':
    return 'E';
  case 'W':
    return 'F';
  case 'I':
    return 'H';
  case 'A':
    return 'B';
  default:
    return c;
  }
}

// 0 when the letter has no market-maker form.
char MarketMakerCapacity(char c) {
  switch (c) {
  case 'P':
    return 'O';
  case 'E':
    return 'L';
  case 'W':
    return 'T';
  case 'F':
    return 'X';
  case 'A':
    return 'R';
  case 'B':
    return 'Z';
  default:
    return 0;
  }
}

char ProgramTradingCapacity(char c) {
  switch (c) {
  case 'A':
  case 'B':
  case 'R':
  case 'Z':
    return 'Y';
  case 'E':
  case 'L':
  case 'O':
  case 'P':
    return 'C';
  case 'F':
  case 'T':
  case 'W':
  case 'X':
    return 'N';
  case 'I':
    return 'K';
  default:
    return c;
  }
}

} // namespace

char GetFixSideCode(const char *word) { return dov::dialect::GetFixSideCode(word); }

char GetFixSideCodeBasic(const char *word) {
  if (!word)
    return 0;
  for (size_t i = 0; i < std::size(kBasicSideWords); ++i) {
    if (EqualsIgnoringCase(word, kBasicSideWords[i]))
      return static_cast<char>('1' + i);
  }
  return 0;
}

std::string GetSideWord(int code, int form) { return dov::dialect::GetSideWord(code, form); }

std::string GetOrderSideWord(int code) {
  const bool basic = code >= '1' && code <= '6';
  const bool cross = code == 'H' || code == 'I' || code == 'J';
  if (!basic && !cross)
    return {};
  return dov::dialect::GetSideWord(code, 1);
}

std::string GetSideWordString(int code) {
  if (code < '1' || code > '6')
    return {};
  return dov::dialect::GetSideWord(code, 1);
}

char GetTifCode(const char *word) { return dov::dialect::GetTifCode(word); }

std::string GetTifNameFromCode(char code) { return dov::dialect::GetTifNameFromCode(code); }

std::string GetTifEntryName(const char *name) {
  const TifEntry *entry = FindTifEntry(name);
  return entry ? std::string(entry->orderWord) : std::string();
}

std::string GetTifEntryDescription(const char *name) {
  const TifEntry *entry = FindTifEntry(name);
  return entry ? std::string(entry->description) : std::string();
}

std::string GetTifName(const char *word) {
  if (!word)
    return {};
  // GTT and GFT share the word "DAY"; a day order is shown as DAY.
  if (std::strcmp(word, "DAY") == 0)
    return "DAY";
  // The first row that carries the word decides. GTT and GFT both carry DAY, so those two names
  // never come back from here.
  for (const TifEntry &entry : TifTable) {
    if (entry.orderWord == word)
      return std::string(entry.name);
  }
  return word;
}

std::vector<std::string> GetTifList(uint8_t gtcFlag, int mode) {
  const auto &lists = TifListsByMode();
  if (mode < 0 || mode >= static_cast<int>(lists.size()))
    return {};
  // Copied so that appending GTC leaves the shared lists as they are for the next call.
  std::vector<std::string> names = lists[mode];
  if (gtcFlag != 0)
    names.push_back("GTC");
  return names;
}

bool IsOrderCapacityLetter(char capacity) {
  // strchr also finds the terminating zero, so 0 has to be ruled out first.
  return capacity != 0 && std::strchr("ABCDEFHIJKLMNOPRSTUWXYZ", capacity) != nullptr;
}

char AdjustCapacityForShortExempt(char capacity, const char *sideWord, uint8_t marketMaker,
                                  const char *programTrading) {
  // Each step reads the capacity as given, not the previous step's result.
  char result = capacity;
  // For 'I' with a short-exempt side and program trading this gives 'H', but the last step reads
  // 'I' again and gives 'K'; fed with 'H' it would return 'H'.
  if (sideWord && EqualsIgnoringCase(sideWord, "SSHRT EXEMPT"))
    result = ShortExemptCapacity(capacity);
  if (marketMaker == 1) {
    // 0 means no market-maker form, and then the short-exempt result stands: 'I' on a short-exempt
    // side remains 'H'.
    char mm = MarketMakerCapacity(capacity);
    if (mm)
      result = mm;
  }
  if (programTrading && *programTrading)
    result = ProgramTradingCapacity(capacity);
  return result;
}

std::string GetPriceTypeName(int kind) {
  switch (kind) {
  case kPriceKindBid:
    return "Bid";
  case kPriceKindAsk:
    return "Ask";
  case kPriceKindLast:
    return "Last";
  case kPriceKindMidpoint:
    return "Midpoint";
  case kPriceKindFixed:
    return "Fixed";
  default:
    return "None";
  }
}

int GetPriceTypeCode(const std::string &text) {
  auto isSpace = [](unsigned char ch) { return std::isspace(ch) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  // base() ends one past the last non-blank character. In an all-blank text first lies behind
  // last, and the test below then yields an empty word.
  auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  std::string word = first < last ? std::string(first, last) : std::string();
  for (char &ch : word)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (word == "BID")
    return kPriceKindBid;
  if (word == "ASK")
    return kPriceKindAsk;
  if (word == "MIDPOINT")
    return kPriceKindMidpoint;
  if (word == "LAST")
    return kPriceKindLast;
  if (word == "FIXED")
    return kPriceKindFixed;
  return kPriceKindNone;
}

bool GetMonthCode(char *buffer, int offset) {
  if (!buffer || offset < 0 || offset >= kMonthCodeTableLength)
    return false;
  for (int i = 0; i < 3; ++i) {
    int at = offset + i;
    buffer[i] = at < kMonthCodeTableLength ? MonthCodeTable[at] : '\0';
  }
  return true;
}

bool MonthCodeToIndex(const char *text, int &month) {
  // Cleared first, so a failure leaves 0. "..." gives 0 as well, so only the return value tells
  // the two apart.
  month = 0;
  if (!text || std::strlen(text) != 3)
    return false;
  const char *found = std::strstr(MonthCodeTable, text);
  if (!found)
    return false;
  month = static_cast<int>(found - MonthCodeTable) / 3;
  return true;
}

std::string FindTokenValue(const char *name, const char *text) { return dov::dialect::FindTokenValue(name, text); }

std::string FindTokenValueString(const std::string &name, const std::string &list) {
  if (name.empty() || list.empty() || name.find(' ') != std::string::npos)
    return {};
  // The blank in front lets the first word match like the others and keeps "Y" from matching
  // inside "XY-1".
  const std::string padded = " " + list;
  const size_t at = padded.find(" " + name + "-");
  if (at == std::string::npos)
    return {};
  // Steps over the blank, the name and the dash. For "Y" in "A-1 Y-PAR.2 B-3", at is 4 and the
  // value runs from 7 up to the blank at 12, giving "PAR.2".
  const size_t valueStart = at + 1 + name.size() + 1;
  const size_t valueEnd = padded.find(' ', valueStart);
  return padded.substr(valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
}

} // namespace qel

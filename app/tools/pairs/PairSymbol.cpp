/*
 * Splits an option symbol into words and turns them into codes, numbers and two normalised names,
 * giving the complete set of parts or nothing. IsPairOptionSymbol only looks for the marker word;
 * ReadPairOptionSymbol does the full read through the splitter and the expiry reader. A number
 * that does not read is logged here before the refusal.
 */
#include "app/tools/pairs/PairSymbol.h"

#include <string_view>
#include <vector>

#include "app/foundation/OrderCodeTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kPairSymbolSource = "Arb";

std::vector<std::string> SplitSymbolTokens(const std::string &text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    // Empty words are dropped, so "IBM__CALL" splits like "IBM_CALL".
    if (c == '_' || c == ' ') {
      if (!token.empty())
        tokens.push_back(std::move(token));
      // A moved-from string has an unspecified value, so it is emptied before the next word.
      token.clear();
    } else {
      token.push_back(c);
    }
  }
  if (!token.empty())
    tokens.push_back(std::move(token));
  return tokens;
}

void LogRefusedNumber(const dov::NumberError &error) {
  BugOutLog(1, kPairSymbolSource, __LINE__, "ReadPairOptionSymbol() %s", error.Describe().c_str());
}

// "19JAN18" (day, month code, year) or "JAN18" (no day).
bool ReadExpiry(const std::string &date, PairOptionSymbol &parts) {
  size_t monthAt = 0;
  // "19JAN18" gives day 19, then "JAN" from offset 2 and year 18 from offset 5; no century is
  // added. "JAN18" leaves the day 0.
  if (date.size() == 7) {
    const auto day = dov::ReadInt32InRange(std::string_view(date).substr(0, 2), "expiry day", 1, 31);
    if (!day) {
      LogRefusedNumber(day.error());
      return false;
    }
    parts.expiryDay = *day;
    monthAt = 2;
  }
  if (date.size() < monthAt + 3)
    return false;
  const std::string code = date.substr(monthAt, 3);
  int month = 0;
  if (!MonthCodeToIndex(code.c_str(), month) || month < 1 || month > 12)
    return false;
  parts.expiryMonth = month;
  const auto year = dov::ReadInt32InRange(std::string_view(date).substr(monthAt + 3), "expiry year", 0, 9999);
  if (!year) {
    LogRefusedNumber(year.error());
    return false;
  }
  parts.expiryYear = *year;
  return true;
}

} // namespace

bool IsPairOptionSymbol(const std::string &text) {
  // The search starts at 1, so "_CALL_X" with nothing before the marker is not an option.
  const size_t call = text.find("_CALL_", 1);
  const size_t put = text.find("_PUT_", 1);
  return call != std::string::npos || put != std::string::npos;
}

std::optional<PairOptionSymbol> ReadPairOptionSymbol(const std::string &text) {
  // The whole text is split, so a long root or strike is never cut short.
  const std::vector<std::string> tokens = SplitSymbolTokens(text);
  if (tokens.size() < 4)
    return std::nullopt;
  PairOptionSymbol parts;
  parts.root = tokens[0];
  const std::string &word = tokens[1];
  parts.putCall = word == "CALL" ? 'C' : word == "PUT" ? 'P' : 0;
  if (!ReadExpiry(tokens[2], parts))
    return std::nullopt;
  const auto strike = dov::ReadNonNegativePrice(tokens[3], "strike");
  if (!strike) {
    LogRefusedNumber(strike.error());
    return std::nullopt;
  }
  parts.strike = *strike;
  if (tokens.size() > 4) {
    parts.hasFifthToken = true;
    parts.openClose = tokens[4] == "OPEN" ? 'O' : tokens[4] == "CLOSE" ? 'C' : 0;
  }
  // Both names leave out the open/close word: "IBM_CALL_19JAN18_150_OPEN" gives
  // "IBM_CALL_19JAN18_150" and "IBM CALL 19JAN18 150".
  parts.underscoreSymbol = tokens[0] + "_" + word + "_" + tokens[2] + "_" + tokens[3];
  parts.displaySymbol = tokens[0] + " " + word + " " + tokens[2] + " " + tokens[3];
  return parts;
}

} // namespace qel

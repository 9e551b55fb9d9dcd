/*
 * Turns dates, branches and sequences into short text keys, and hashes a date and two texts into a
 * four-character code. The in-place FormatOrderKey does the work for its string overload; it and
 * FormatDateCode both widen the year with FullYear and take their characters from CodeAt. They
 * part ways on years out of range: the key gives '0', the date code the nearest end. The locate
 * code needs an alphabet that InitOrderKeyAlphabet has filled first. No state is kept between
 * calls.
 */
#include "libdov/dialect/OrderKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

constexpr int kAlphabetSize = sizeof(kOrderKeyDateAlphabet) - 1;
constexpr size_t kKeyLimit = 35;
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Positions outside the alphabet, negative ones included, give '0', so a month of 99 cannot read
// past the array.
char CodeAt(long position) { return position >= 0 && position < kAlphabetSize ? kOrderKeyDateAlphabet[position] : '0'; }

long FullYear(long date) {
  long year = date / 10000;
  // This step already lifts 24 to 2024, so of the two-digit years the next one changes only 50 to
  // 99: 99 becomes 1999.
  if (year < 50)
    year += 2000;
  if (year < 100)
    year += 1900;
  return year;
}

std::string DateCode(long date, long year_position) {
  long month = date % 10000 / 100;
  long day = date % 100;
  return {CodeAt(year_position), CodeAt(month), CodeAt(day)};
}

} // namespace

std::string_view FormatOrderKey(long date, const char *branch, long sequence, OrderKeyBuffer &buffer) {
  static_assert(std::tuple_size_v<OrderKeyBuffer> == kKeyLimit);
  long position = FullYear(date) - 1990;
  // The alphabet has 63 characters, so 61 and 62 would still give 'z' and '_'; -1 makes CodeAt
  // answer '0' for them too.
  if (position < 0 || position > 60)
    position = -1;
  // Written in place: what passes the limit is cut.
  char *key = buffer.data();
  key[0] = CodeAt(position);
  key[1] = CodeAt(date % 10000 / 100);
  key[2] = CodeAt(date % 100);
  key[3] = '-';
  size_t n = 4;
  if (branch) {
    while (n < kKeyLimit && *branch != '\0')
      key[n++] = *branch++;
  }
  // A branch of 31 or more characters fills the key and leaves no room for the dash; one of 30
  // leaves room for just that.
  if (n == kKeyLimit)
    return {key, n};
  key[n++] = '-';
  char digits[24];
  const char *tail = "!SEQ!";
  size_t tail_length = 5;
  if (sequence >= 1) {
    // Two digits a division, from the last.
    char *first = digits + sizeof digits;
    auto rest = static_cast<unsigned long>(sequence);
    // 12345 is stored as 45, then 23, and the 1 left over goes in front as a single digit, so no
    // leading zero appears.
    for (; rest >= 100; rest /= 100) {
      first -= 2;
      first[0] = kDigitPairs[rest % 100 * 2];
      first[1] = kDigitPairs[rest % 100 * 2 + 1];
    }
    if (rest >= 10) {
      first -= 2;
      first[0] = kDigitPairs[rest * 2];
      first[1] = kDigitPairs[rest * 2 + 1];
    } else {
      *--first = static_cast<char>('0' + rest);
    }
    tail = first;
    tail_length = static_cast<size_t>(digits + sizeof digits - first);
  }
  tail_length = std::min(tail_length, kKeyLimit - n);
  for (size_t i = 0; i < tail_length; ++i)
    key[n + i] = tail[i];
  return {key, n + tail_length};
}

std::string FormatOrderKey(long date, const char *branch, long sequence) {
  OrderKeyBuffer buffer;
  return std::string(FormatOrderKey(date, branch, sequence, buffer));
}

std::string FormatDateCode(long date) {
  long year = FullYear(date);
  if (year > 2050)
    year = 2050;
  if (year < 1990)
    year = 1990;
  return DateCode(date, year - 1990);
}

std::string FormatTimeOfDay(long time) {
  char text[48];
  if (time <= 239999)
    snprintf(text, sizeof text, "%02ld:%02ld:%02ld", time / 10000, time / 100 % 100, time % 100);
  else
    snprintf(text, sizeof text, "%02ld:%02ld:%02ld.%03ld", time / 10000000, time / 100000 % 100, time / 1000 % 100,
             time % 1000);
  return text;
}

// Unlike the order key, a sequence below 1 is written as its number: ABC and 0 give ABC-0.
std::string FormatBranchSequenceKey(const std::string &branch, long sequence) {
  std::string key = branch + "-" + std::to_string(sequence);
  if (key.size() > kKeyLimit)
    key.resize(kKeyLimit);
  return key;
}

std::string FormatReportBranchSequenceKey(const ZovevReport &report) {
  return FormatBranchSequenceKey(report.branch, report.sequence);
}

char *InitOrderKeyAlphabet(char alphabet[36]) {
  for (int i = 0; i < 26; ++i)
    alphabet[i] = static_cast<char>('A' + i);
  for (int i = 0; i < 10; ++i)
    alphabet[26 + i] = static_cast<char>('0' + i);
  return alphabet;
}

std::string MakeOrderKeyCode(const char alphabet[36], long date, const std::string &text_a, const std::string &text_b) {
  std::string text = text_a + text_b;
  if (text.empty())
    return {};
  uint32_t state = static_cast<uint32_t>(date) * 2654435761u;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = static_cast<unsigned char>(toupper(static_cast<unsigned char>(text[i])));
    switch (i % 4) {
    case 0:
      state = (state ^ c) * 16777619u;
      break;
    case 1:
      state = (state + c) * 2246822519u;
      break;
    case 2:
      state = (state ^ (c << 8)) * 3266489917u;
      break;
    default:
      state = (state + (c << 16)) * 668265263u;
      break;
    }
  }
  std::string code(4, ' ');
  // Each character comes from one byte of the state, lowest first: a byte of 255 leaves 3 after
  // division by 36, which is 'D'.
  for (int i = 0; i < 4; ++i)
    code[static_cast<size_t>(i)] = alphabet[(state >> (8 * i)) % 256 % 36];
  return code;
}

std::string MakeTodayOrderKey(const char alphabet[36], const std::string &text_a, const std::string &text_b) {
  plat::SystemTime now;
  long date = 0;
  // 2026-01-05 becomes 260105. If the conversion fails the date stays 0 and a code is still made.
  if (plat::FileTimeToSystemTime(GetNewYorkTimeAsFileTime(), now))
    date = (now.wYear % 100) * 10000L + now.wMonth * 100L + now.wDay;
  return MakeOrderKeyCode(alphabet, date, text_a, text_b);
}

} // namespace dov

#include "libdov/dialect/OrderKeys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

constexpr int kAlphabetSize = sizeof(kOrderKeyDateAlphabet) - 1;
constexpr size_t kKeyLimit = 35;

char CodeAt(long position) { return position >= 0 && position < kAlphabetSize ? kOrderKeyDateAlphabet[position] : '0'; }

long FullYear(long date) {
  long year = date / 10000;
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
  if (position < 0 || position > 60)
    position = -1;
  char key[3 + 1 + kKeyLimit + 1 + 24];
  size_t n = 0;
  key[n++] = CodeAt(position);
  key[n++] = CodeAt(date % 10000 / 100);
  key[n++] = CodeAt(date % 100);
  key[n++] = '-';
  // Only the first characters of a long branch can reach the key.
  const size_t branch_length = branch ? strnlen(branch, kKeyLimit) : 0;
  if (branch_length > 0)
    std::memcpy(key + n, branch, branch_length);
  n += branch_length;
  key[n++] = '-';
  if (sequence >= 1) {
    n = static_cast<size_t>(std::to_chars(key + n, key + sizeof key, sequence).ptr - key);
  } else {
    std::memcpy(key + n, "!SEQ!", 5);
    n += 5;
  }
  n = std::min(n, kKeyLimit);
  std::memcpy(buffer.data(), key, n);
  return {buffer.data(), n};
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
  for (int i = 0; i < 4; ++i)
    code[static_cast<size_t>(i)] = alphabet[(state >> (8 * i)) % 256 % 36];
  return code;
}

std::string MakeTodayOrderKey(const char alphabet[36], const std::string &text_a, const std::string &text_b) {
  plat::SystemTime now;
  long date = 0;
  if (plat::FileTimeToSystemTime(GetNewYorkTimeAsFileTime(), now))
    date = (now.wYear % 100) * 10000L + now.wMonth * 100L + now.wDay;
  return MakeOrderKeyCode(alphabet, date, text_a, text_b);
}

} // namespace dov

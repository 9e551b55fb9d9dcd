/*
 * Turns a block of bytes into letters with a key stream grown from a start word and a date text,
 * and hands comparing and wiping of secrets to the version-2 logon code. Each output word adds the
 * one before it, so the salt word at the front alters all that follow.
 */
#include "libdov/pubsub/ps3/Ps3Access.h"

#include <cstdio>
#include <vector>

#include "libdov/pubsub/common/Version2Logon.h"

namespace dov::ps3access {

namespace {

uint32_t RotateLeft(uint32_t v, uint32_t n) {
  // A count of 0 would shift right by 32, which is undefined for a 32-bit value.
  n &= 31;
  return n == 0 ? v : (v << n) | (v >> (32 - n));
}

uint32_t Word(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t k = at + i;
    // Bytes past the end count as 0, so a short date text still gives two words.
    const uint32_t b = k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
    v |= b << (8 * i);
  }
  return v;
}

} // namespace

bool EncodeAccessData(std::string_view bytes, size_t out_length, uint32_t start_word, std::string_view date_text,
                      uint32_t salt_a, uint32_t salt_b, std::string &out) {
  const size_t L = bytes.size();
  if (L % 4 != 0 || out_length != 2 * L + 8)
    return false;
  const size_t words = L / 4;
  std::vector<uint32_t> W(words + 1);
  for (size_t i = 0; i < words; ++i)
    W[i + 1] = Word(bytes, 4 * i);
  uint32_t f = Word(date_text, 0);
  uint32_t g = Word(date_text, 4);
  // Two key words for each output word: L = 32 gives 9 output words and 18 key words.
  std::vector<uint32_t> K(L / 2 + 2);
  uint32_t h = start_word;
  for (auto &k : K) {
    h = h + f * g;
    k = h;
    f = RotateLeft(f + g, g % 32);
    g = RotateLeft(g + f, f % 32);
  }
  W[0] = RotateLeft((salt_a * salt_b) ^ K[0], K[1] % 32);
  for (size_t i = 1; i <= words; ++i)
    W[i] = RotateLeft(W[i] ^ K[2 * i], K[2 * i + 1] % 32) + W[i - 1];
  std::string letters(out_length, 'A');
  // Eight letters a word, lowest four bits first: 0x1F begins with 'P', then 'B'.
  for (size_t i = 0; i < out_length; ++i)
    letters[i] = static_cast<char>('A' + ((W[i / 8] >> (4 * (i % 8))) & 15));
  out = std::move(letters);
  return true;
}

std::string ScramblerDateText(int day_of_week, int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%1u%04u%02u%1u", static_cast<unsigned>(day_of_week), static_cast<unsigned>(year),
                static_cast<unsigned>(month), static_cast<unsigned>(day));
  return text;
}

bool SecretsEqual(std::string_view a, std::string_view b) { return v2logon::SecretsEqual(a, b); }

void Wipe(std::string &secret) { v2logon::Wipe(secret); }

} // namespace dov::ps3access

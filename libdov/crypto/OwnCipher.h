#pragma once
// The cipher toolbox's own construction (that of CQelEncryptionAlgorithms
// ids 3 and 5) for callers that bring their own constants, such as the
// credit server's logon cipher: a 4-byte prefix, the text and a check byte
// (the sum of the bytes before it), through the keyed substitution chain and
// the keyed byte swaps, as raw bytes 5 longer than the text. The key words
// are secrets: nothing here logs them, and the key stream is wiped after use.
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/settings/SessionKeys.h"

namespace dov {

struct OwnCipherKey {
  uint32_t key_word_a = 0;
  uint32_t key_word_b = 0;
  uint32_t start = 0;       // the key schedule's start value
  RotationBytes rotation{}; // which key byte gives each step's rotation
};

// False for an empty text or when memory runs out.
bool EncryptOwnCipher(const OwnCipherKey &key, uint32_t prefix, std::string_view plain, std::string &out);
// False for 5 bytes or fewer and for a wrong check byte; out keeps its
// content then.
bool DecryptOwnCipher(const OwnCipherKey &key, std::string_view enciphered, std::string &out);

} // namespace dov

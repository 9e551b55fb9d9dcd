#pragma once
// The small cipher with which the credit-limit server link protects its
// logon: the logon block is enciphered behind a random 4-byte prefix, and the
// password digest is the 8-byte fold of an encipherment behind a fixed
// prefix, so that both ends compute the same digest from the same text. The
// construction is the cipher toolbox's own (CQelEncryptionAlgorithms) with
// the credit server's constants (SessionKeys.h); key word A and the other two
// constants are settings, key word B comes from the New York date.
//
// The key words, texts and results are secrets of the logon: nothing here
// logs them, and the object wipes its key words when it goes.
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/settings/SessionKeys.h"
#include "platform/core/Types.h"

namespace dov {

class ps6LogonCipher {
public:
  // Key word B starts at 0; the owner sets it (SetKeyWords) before use.
  explicit ps6LogonCipher(const CreditLogonConstants &constants = GetCreditLogonConstants());
  ps6LogonCipher(const CreditLogonConstants &constants, uint32_t key_word_b);
  ~ps6LogonCipher();
  ps6LogonCipher(const ps6LogonCipher &) = delete;
  ps6LogonCipher &operator=(const ps6LogonCipher &) = delete;

  void SetKeyWords(uint32_t key_word_a, uint32_t key_word_b);

  // Behind a random prefix from the platform's generator; false for an empty
  // text or when no random bytes can be had.
  bool Encrypt(std::string_view text, std::string &out) const;
  // Behind the fixed prefix: equal texts give equal results.
  bool EncryptFixed(std::string_view text, std::string &out) const;
  // False for 5 bytes or fewer and for a wrong check byte.
  bool Decrypt(std::string_view enciphered, std::string &out) const;

private:
  uint32_t m_start;
  uint32_t m_fixedPrefix;
  uint32_t m_keyWordA;
  uint32_t m_keyWordB = 0;
};

// The password digest: the fixed-prefix encipherment of text folded into 8
// bytes (byte i is the sum of the enciphered bytes i, i + 8, i + 16 ...),
// read little-endian; 0 for an empty text or a failed encipherment.
uint64_t MakeLogonDigest(const ps6LogonCipher &cipher, std::string_view text);

// Key word B of a New York date: year * 100000 + month * 1000 + day * 10 +
// day of the week (0 = Sunday).
uint32_t MakeDateKeyWord(const plat::SystemTime &new_york_date);
// The same for today's New York date.
uint32_t MakeDateKeyWordNow();

// The logon block inside the enciphered logon message: counted user id, the
// 8 digest bytes (little-endian), counted identification text.
std::string BuildLogonBlock(std::string_view user, uint64_t digest, std::string_view id_text);
// False when a part is missing, or when anything follows the identification
// text.
bool ParseLogonBlock(std::string_view block, std::string &user, uint64_t &digest, std::string &id_text);

} // namespace dov

/*
 * Turns the text of the "Security" settings into the 32-bit words used by the ciphers. Each getter
 * names its keys and defaults, ReadKeyWord fetches the text, and ParseKeyWord picks the number
 * base and leaves the digits to ParseDigits. Nothing is kept between calls, so a changed setting
 * takes effect at the next call.
 */
#include "libdov/settings/SessionKeys.h"

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\QelEncryptionAlgorithms";

// Leaves out untouched on failure.
bool ParseDigits(const std::string &text, size_t from, unsigned base, uint32_t &out) {
  if (from >= text.size())
    return false;
  uint64_t value = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    if (digit >= base)
      return false;
    value = value * base + digit;
    // Checked after every digit, so the 64-bit value cannot overflow however long the text is:
    // 4294967296 fails at its last digit.
    if (value > 0xFFFFFFFFull)
      return false;
  }
  out = static_cast<uint32_t>(value);
  return true;
}

uint32_t ReadKeyWord(const char *key, uint32_t default_value) {
  const std::string text = GetIniString(kSecuritySection, key, "");
  // A missing or empty setting takes the default silently; text that does not parse is logged
  // first.
  if (text.empty())
    return default_value;
  uint32_t value = 0;
  if (ParseKeyWord(text, value))
    return value;
  // Name only: the text may be most of a key.
  BugOutLog(1, kSource, __LINE__, "ReadKeyWords() setting [%s] %s is not a 32-bit number, default used",
            kSecuritySection, key);
  return default_value;
}

} // namespace

bool ParseKeyWord(const std::string &text, uint32_t &out) {
  // A bare "0x" is too short for this branch and fails as decimal at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseDigits(text, 2, 16, out);
  }
  return ParseDigits(text, 0, 10, out);
}

KeyWords ReadKeyWords(const char *key_a, const char *key_b, KeyWords defaults) {
  return KeyWords{ReadKeyWord(key_a, defaults.a), ReadKeyWord(key_b, defaults.b)};
}

KeyWords GetLinkKeyWords() { return ReadKeyWords(kLinkKeyWordAKey, kLinkKeyWordBKey, kDefaultLinkKeyWords); }

KeyWords GetTraderChangeKeyWords() {
  return ReadKeyWords(kTraderChangeKeyWordAKey, kTraderChangeKeyWordBKey, kDefaultTraderChangeKeyWords);
}

uint32_t GetAccessScramblerStart() { return ReadKeyWord(kAccessScramblerStartKey, kDefaultAccessScramblerStart); }

uint32_t GetTarv4ScramblerStart() { return ReadKeyWord(kTarv4ScramblerStartKey, kDefaultTarv4ScramblerStart); }

// Any nonzero number turns this on.
bool AllowRC2_40BitKeys() { return GetIniInt(kSecuritySection, kAllowRC2_40BitKeysKey, 0) != 0; }

CreditLogonConstants GetCreditLogonConstants() {
  // The defaults are the struct's own member initializers. The values below are matched by
  // position, so they must follow the member order.
  const CreditLogonConstants defaults;
  return CreditLogonConstants{ReadKeyWord(kCreditLogonStartKey, defaults.start),
                              ReadKeyWord(kCreditLogonFixedPrefixKey, defaults.fixed_prefix),
                              ReadKeyWord(kCreditLogonKeyWordAKey, defaults.key_word_a)};
}

} // namespace dov

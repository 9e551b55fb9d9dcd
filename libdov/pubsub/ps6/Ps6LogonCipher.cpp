#include "libdov/pubsub/ps6/Ps6LogonCipher.h"

#include "libdov/crypto/OwnCipher.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/crypto/Crypt.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub6Client";

// Wipes the copy of the key words on every way out.
struct WipedKey {
  OwnCipherKey own;
  ~WipedKey() { plat::CryptWipe(&own, sizeof own); }
};

} // namespace

ps6LogonCipher::ps6LogonCipher(const CreditLogonConstants &constants)
    : m_start(constants.start), m_fixedPrefix(constants.fixed_prefix), m_keyWordA(constants.key_word_a) {}

ps6LogonCipher::ps6LogonCipher(const CreditLogonConstants &constants, uint32_t key_word_b) : ps6LogonCipher(constants) {
  m_keyWordB = key_word_b;
}

ps6LogonCipher::~ps6LogonCipher() {
  plat::CryptWipe(&m_keyWordA, sizeof m_keyWordA);
  plat::CryptWipe(&m_keyWordB, sizeof m_keyWordB);
  plat::CryptWipe(&m_fixedPrefix, sizeof m_fixedPrefix);
}

void ps6LogonCipher::SetKeyWords(uint32_t key_word_a, uint32_t key_word_b) {
  m_keyWordA = key_word_a;
  m_keyWordB = key_word_b;
}

bool ps6LogonCipher::Encrypt(std::string_view text, std::string &out) const {
  if (text.empty())
    return false;
  uint32_t prefix = 0;
  if (plat::CryptRandomBytes(&prefix, sizeof prefix) != 0) {
    BugOutLog(1, kSource, __LINE__, "ps6LogonCipher::Encrypt() no random bytes");
    return false;
  }
  WipedKey c{{m_keyWordA, m_keyWordB, m_start, kCreditLogonRotationBytes}};
  return EncryptOwnCipher(c.own, prefix, text, out);
}

bool ps6LogonCipher::EncryptFixed(std::string_view text, std::string &out) const {
  WipedKey c{{m_keyWordA, m_keyWordB, m_start, kCreditLogonRotationBytes}};
  return EncryptOwnCipher(c.own, m_fixedPrefix, text, out);
}

bool ps6LogonCipher::Decrypt(std::string_view enciphered, std::string &out) const {
  WipedKey c{{m_keyWordA, m_keyWordB, m_start, kCreditLogonRotationBytes}};
  return DecryptOwnCipher(c.own, enciphered, out);
}

uint64_t MakeLogonDigest(const ps6LogonCipher &cipher, std::string_view text) {
  std::string enciphered;
  if (text.empty() || !cipher.EncryptFixed(text, enciphered))
    return 0;
  uint8_t fold[8] = {};
  for (size_t i = 0; i < enciphered.size(); ++i)
    fold[i % 8] = static_cast<uint8_t>(fold[i % 8] + static_cast<uint8_t>(enciphered[i]));
  uint64_t digest = 0;
  for (int i = 7; i >= 0; --i)
    digest = (digest << 8) | fold[i];
  plat::CryptWipe(enciphered.data(), enciphered.size());
  plat::CryptWipe(fold, sizeof fold);
  return digest;
}

uint32_t MakeDateKeyWord(const plat::SystemTime &d) {
  return static_cast<uint32_t>(d.wYear) * 100000u + static_cast<uint32_t>(d.wMonth) * 1000u +
         static_cast<uint32_t>(d.wDay) * 10u + static_cast<uint32_t>(d.wDayOfWeek);
}

uint32_t MakeDateKeyWordNow() {
  plat::SystemTime now;
  GetNewYorkSystemTime(now);
  return MakeDateKeyWord(now);
}

std::string BuildLogonBlock(std::string_view user, uint64_t digest, std::string_view id_text) {
  std::string block;
  AppendLengthPrefixed(block, user);
  AppendInt32(block, static_cast<uint32_t>(digest));
  AppendInt32(block, static_cast<uint32_t>(digest >> 32));
  AppendLengthPrefixed(block, id_text);
  return block;
}

bool ParseLogonBlock(std::string_view block, std::string &user, uint64_t &digest, std::string &id_text) {
  BinaryMessageReader reader(block);
  uint32_t low = 0, high = 0;
  if (!reader.ReadString(user) || !reader.ReadInt32(low) || !reader.ReadInt32(high) || !reader.ReadString(id_text) ||
      reader.Remaining() != 0)
    return false;
  digest = (static_cast<uint64_t>(high) << 32) | low;
  return true;
}

} // namespace dov

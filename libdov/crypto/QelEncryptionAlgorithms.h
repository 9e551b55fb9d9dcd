#pragma once
// The station's one cipher class. Everything that enciphers, deciphers,
// hashes or exchanges keys is or owns an instance. Five numbered algorithms
// sit behind Encrypt and Decrypt:
//   1  our own cipher, generator started from the New York date; dash text
//   2  our own cipher, generator started from a fixed value; dash text
//   3  our own cipher, random salt, key table built once per key; raw bytes
//   4  RC2 through the platform service, session key exchanged under RSA
//   5  as 3 with a 3-byte salt and no check byte; dot text
// Ids 1, 2, 3 and 5 take two 32-bit key words (SetAlgorithm); id 4 is
// selected by Init. The constants that peers must share are in SessionKeys.h.
//
// Texts and byte strings are 8-bit strings that may hold any byte. No
// operation throws; each says whether it worked. An instance belongs to one
// thread at a time; instances on different threads share only the provider.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace plat {
class CryptKey;
class CryptProvider;
} // namespace plat

namespace dov {

class CQelEncryptionAlgorithms {
public:
  static constexpr uint32_t kHighestId = 5;
  static constexpr const char *kKeyContainerName = "QelEncryptionAlgorithms";

  CQelEncryptionAlgorithms();
  virtual ~CQelEncryptionAlgorithms();
  CQelEncryptionAlgorithms(const CQelEncryptionAlgorithms &) = delete;
  CQelEncryptionAlgorithms &operator=(const CQelEncryptionAlgorithms &) = delete;

  // Selects id 1, 2, 3 or 5 with its two key words; false for any other id
  // (the instance is then not ready until the next successful call).
  bool SetAlgorithm(uint32_t id, uint32_t key_word_a, uint32_t key_word_b);
  // Selects id 4. With key_exchange, prepares the RSA pair and its public
  // key blob (the server side); without, makes a fresh RC2 session key.
  bool Init(bool key_exchange);

  // Dispatch on the selected id; false for none, an empty input, or an
  // instance that is not ready.
  bool Encrypt(std::string_view plain, std::string &out);
  bool Decrypt(std::string_view cipher, std::string &out);
  // Id 3 with the fixed salt word, for ciphertexts that must repeat.
  bool Encrypt_Id_3_FixedSalt(std::string_view plain, std::string &out);
  // Encrypt of each text into the out of the same place, in order (each
  // its own salt, drawn in turn). Under the key table of ids 3 and 5 the
  // texts' substitutions run side by side: one text's bytes are a chain,
  // each waiting for the one before. False when the sizes differ, a text
  // is empty or one fails; the outs are then of no use.
  bool EncryptEach(std::span<const std::string_view> plains, std::span<std::string> outs);
  // Encrypt_Id_3_FixedSalt of each text, as EncryptEach.
  bool Encrypt_Id_3_FixedSaltEach(std::span<const std::string_view> plains, std::span<std::string> outs);

  bool Encrypt_Id_1(std::string_view plain, std::string &out);
  bool Decrypt_Id_1(std::string_view cipher, std::string &out);
  bool Encrypt_Id_2(std::string_view plain, std::string &out);
  bool Decrypt_Id_2(std::string_view cipher, std::string &out);
  bool Encrypt_Id_3(std::string_view plain, std::string &out);
  bool Decrypt_Id_3(std::string_view cipher, std::string &out);
  bool Encrypt_RC2_128_BitKey_64_BitBlock_Id_4(std::string_view plain, std::string &out);
  bool Decrypt_RC2_128_BitKey_64_BitBlock_Id_4(std::string_view cipher, std::string &out);
  bool Encrypt_Id_5(std::string_view plain, std::string &out);
  bool Decrypt_Id_5(std::string_view cipher, std::string &out);

  // Client side: takes the server's public key blob and gives back our RC2
  // session key wrapped under it (a SIMPLEBLOB) for the server.
  bool Import_RSA_Key(std::string_view peer_public_key_blob, std::string &wrapped_session_key);
  // Server side: unwraps the client's SIMPLEBLOB with our pair.
  bool ImportSessionKey(std::string_view wrapped_session_key);
  bool SetEffectiveRC2_KeyLen(uint32_t bits);
  // True when bits (40 or 128) is at least what this station can do; below
  // that, replaces the session key by a fresh key of that length and gives
  // false. 40-bit keys need the setting AllowRC2_40BitKeys.
  bool EnsureRC2_KeyLenCapability(uint32_t bits);

  bool MD5_Hash(std::string_view data, std::string &digest);
  bool RandomData(size_t count, std::string &out);
  // One random word. Fails (logged) rather than fall back to a weak
  // generator; the salts of ids 3 and 5 come from here. The words are drawn
  // from the provider a pool at a time (every message needs one); a word
  // handed out is wiped from the pool.
  bool RandomData(uint32_t &word);

  // Frees the id-3 table and both keys.
  void ReleaseKeys();

  // Base64 groups without "=" padding; dash alphabet ends "+-", dot alphabet
  // "._". Decoding takes any character outside the alphabet as 0.
  static std::string EncodeBase64Dash(std::string_view bytes);
  static std::string DecodeBase64Dash(std::string_view text);
  static std::string EncodeBase64Dot(std::string_view bytes);
  static std::string DecodeBase64Dot(std::string_view text);

  // This instance's RSA public key (PUBLICKEYBLOB), after Init(true).
  const std::string &GetPublicKeyBlob() const { return m_publicKeyBlob; }
  // Shown in failure lines as "CQelEncryptionAlgorithms[name]".
  void SetInstanceName(const std::string &name) { m_instanceName = name; }
  const std::string &GetInstanceName() const { return m_instanceName; }

  uint32_t GetAlgorithm() const { return m_selectedId; }
  bool IsReady() const { return m_ready; }
  bool HasFailed() const { return m_failed; }
  int GetErrorCount() const { return m_errorCount; }
  bool HasRC2_Key() const { return m_rc2Key != nullptr; }
  // Key and effective length of the session key; 0 without one.
  uint32_t GetRC2_KeyBits() const;
  uint32_t GetEffectiveRC2_KeyBits() const;

  // The strongest RC2 key the provider makes: 0 (not yet known), 128 or 40.
  static uint32_t GetRC2_KeyLenCapability();
  static int GetInstanceCount();

protected:
  // Decrypt into out behind room bytes (zeros, the caller's to fill): a
  // caller that frames the text spares moving it.
  bool DecryptBehind(std::string_view cipher, size_t room, std::string &out);

private:
  struct Id3Table;

  bool EncryptOwn(uint32_t id, std::string_view plain, const uint32_t *fixed_salt, std::string &out);
  bool EncryptOwnEach(std::span<const std::string_view> plains, const uint32_t *fixed_salt,
                      std::span<std::string> outs);
  bool DecryptOwn(uint32_t id, std::string_view cipher, std::string &out);
  bool DecryptOwnBehind(uint32_t id, std::string_view cipher, size_t room, std::string &out);
  Id3Table *TableFor(uint32_t id);
  bool BuildId3Table();
  bool OpenProvider(bool with_delete_try);
  std::shared_ptr<plat::CryptProvider> Provider() const;
  bool MakeRc2Key(uint32_t bits, bool log_failure);
  void LogFailure(int line, const char *format, ...) __attribute__((format(printf, 3, 4)));

  uint32_t m_selectedId = 0;
  uint32_t m_keyWordA = 0;
  uint32_t m_keyWordB = 0;
  uint32_t m_keyWordCount = 0;
  bool m_ready = false;
  std::unique_ptr<Id3Table> m_id3Table;
  std::shared_ptr<plat::CryptProvider> m_provider;
  std::unique_ptr<plat::CryptKey> m_rc2Key; // mh_RC2_Key
  std::unique_ptr<plat::CryptKey> m_rsaKey; // mh_RSA_Key
  std::string m_publicKeyBlob;
  std::string m_instanceName;
  int m_errorCount = 0;
  bool m_failed = false;
  std::array<uint8_t, 256> m_randomPool{};
  size_t m_randomPoolUsed = 256; // empty
};

} // namespace dov

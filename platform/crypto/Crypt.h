#pragma once
// Our stand-in for the platform's cryptographic service, over OpenSSL 3: a
// provider with named key containers, RC2 session keys (CBC, zero IV, PKCS#5
// padding, every message one final block), an RSA key-exchange pair per
// container, the platform's PUBLICKEYBLOB and SIMPLEBLOB key layouts, MD5 and
// random bytes.
//
// Every operation returns 0 or one of the CryptError codes below and never
// throws. OpenSSL's "default" and "legacy" providers are loaded once, into a
// library context of our own; RC2 lives only in "legacy", so when that is
// missing every RC2 operation fails with kCryptProviderMissing and
// CryptLibraryError() says why (also written to standard error once).
//
// Key containers live in the process, not on disk: an exchange pair is made
// once per run and never stored in clear. The peer receives the public half
// at every logon, so nothing depends on the pair outliving the process.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// Failure codes, with the values the station's logs print as "%x".
inline constexpr uint32_t kCryptBadKey = 0x80090003u;
inline constexpr uint32_t kCryptBadLen = 0x80090004u;
inline constexpr uint32_t kCryptBadData = 0x80090005u;
inline constexpr uint32_t kCryptBadVersion = 0x80090007u;
inline constexpr uint32_t kCryptBadAlgId = 0x80090008u;
inline constexpr uint32_t kCryptBadFlags = 0x80090009u;
inline constexpr uint32_t kCryptBadType = 0x8009000Au;
inline constexpr uint32_t kCryptBadHashState = 0x8009000Cu;
inline constexpr uint32_t kCryptNoKey = 0x8009000Du;
inline constexpr uint32_t kCryptNoMemory = 0x8009000Eu;
inline constexpr uint32_t kCryptExists = 0x8009000Fu;
inline constexpr uint32_t kCryptBadPublicKey = 0x80090015u;
inline constexpr uint32_t kCryptBadKeyset = 0x80090016u;
inline constexpr uint32_t kCryptProviderMissing = 0x8009001Eu;
inline constexpr uint32_t kCryptFail = 0x80090020u;

// Algorithm ids as the key blobs carry them.
inline constexpr uint32_t kAlgRc2 = 0x6602u;
inline constexpr uint32_t kAlgRsaKeyExchange = 0xA400u;
inline constexpr uint32_t kAlgMd5 = 0x8003u;

// Key blob layouts (all numbers little-endian):
//   header (8 bytes):  type (1), version 2 (1), reserved 0 (2), key algorithm id (4)
//   PUBLICKEYBLOB:     header(kPublicKeyBlob, kAlgRsaKeyExchange), magic "RSA1"
//                      (4), modulus bits (4), public exponent (4), modulus
//                      (bits / 8 bytes, least significant byte first)
//   SIMPLEBLOB:        header(kSimpleBlob, kAlgRc2), wrapping algorithm id
//                      kAlgRsaKeyExchange (4), the session key under PKCS#1
//                      v1.5 encryption with the exchange key, as a number of
//                      modulus size, least significant byte first
//   PLAINTEXTKEYBLOB:  header(kPlainTextKeyBlob, kAlgRc2), key size (4), key
//                      bytes; import only (known keys in tests and tools)
inline constexpr uint8_t kSimpleBlob = 0x01;
inline constexpr uint8_t kPublicKeyBlob = 0x06;
inline constexpr uint8_t kPlainTextKeyBlob = 0x08;
inline constexpr uint8_t kBlobVersion = 0x02;
inline constexpr uint32_t kRsaPublicMagic = 0x31415352u; // "RSA1"
inline constexpr size_t kBlobHeaderSize = 8;

// Acquire flags.
inline constexpr uint32_t kCryptNewKeyset = 0x08u;
inline constexpr uint32_t kCryptDeleteKeyset = 0x10u;

// The one key spec a container holds.
inline constexpr uint32_t kKeySpecExchange = 1;

// Size of the exchange pairs made by GenExchangeKey (OpenSSL's default).
inline constexpr uint32_t kDefaultRsaBits = 2048;

// RC2 key sizes: 40 to 128 bits in whole bytes. Below 128 only when the
// provider allows short keys.
inline constexpr uint32_t kRc2MinBits = 40;
inline constexpr uint32_t kRc2MaxBits = 128;

// Why the providers could not be loaded; empty when both are loaded.
std::string CryptLibraryError();
// Whether RC2 can be used (the "legacy" provider loaded).
bool CryptRc2Available();

// Fills buffer with count bytes of OpenSSL's generator; 0 or kCryptFail.
uint32_t CryptRandomBytes(void *buffer, size_t count);

// Overwrites key material in a way the compiler cannot drop.
void CryptWipe(void *buffer, size_t count);

class CryptKey;
class CryptHash;

class CryptProvider {
public:
  // flags 0 opens an existing container (kCryptBadKeyset when none),
  // kCryptNewKeyset makes a new one (kCryptExists when it is there),
  // kCryptDeleteKeyset deletes it and gives no provider.
  static uint32_t Acquire(const std::string &container, uint32_t flags, std::unique_ptr<CryptProvider> &out);
  ~CryptProvider();
  CryptProvider(const CryptProvider &) = delete;
  CryptProvider &operator=(const CryptProvider &) = delete;

  const std::string &container() const { return m_container; }

  // RC2 keys of fewer than 128 bits (made, imported or as effective length)
  // are refused unless allowed here. Keys made later inherit the choice.
  void AllowShortRc2Keys(bool allow) { m_allowShortRc2 = allow; }
  bool ShortRc2KeysAllowed() const { return m_allowShortRc2; }

  // The container's exchange pair; kCryptNoKey when it has none yet.
  uint32_t GetUserKey(uint32_t key_spec, std::unique_ptr<CryptKey> &out) const;
  // Makes the container's exchange pair (replacing one it holds).
  uint32_t GenExchangeKey(std::unique_ptr<CryptKey> &out, uint32_t bits = kDefaultRsaBits);
  // A fresh RC2 key of bits (40 to 128, whole bytes); its effective length
  // is set to the same count.
  uint32_t GenRc2Key(uint32_t bits, std::unique_ptr<CryptKey> &out) const;
  // PUBLICKEYBLOB (no unwrap key), SIMPLEBLOB (unwrap with a key holding the
  // private half) or PLAINTEXTKEYBLOB. An imported RC2 key gets its key
  // length as effective length.
  uint32_t ImportKey(std::string_view blob, const CryptKey *unwrap, std::unique_ptr<CryptKey> &out) const;
  uint32_t CreateHash(uint32_t alg, std::unique_ptr<CryptHash> &out) const;
  uint32_t GenRandom(size_t count, std::string &out) const;

private:
  explicit CryptProvider(std::string container) : m_container(std::move(container)) {}

  std::string m_container;
  bool m_allowShortRc2 = false;
};

class CryptKey {
public:
  struct Impl;
  explicit CryptKey(std::unique_ptr<Impl> impl);
  ~CryptKey();
  CryptKey(const CryptKey &) = delete;
  CryptKey &operator=(const CryptKey &) = delete;

  uint32_t AlgId() const;
  // RC2: key length; RSA: modulus size.
  uint32_t KeyBits() const;
  uint32_t EffectiveKeyBits() const; // RC2 only; 0 otherwise
  bool HasPrivatePart() const;       // RSA only

  // RC2 effective key length, 40 to 1024 (below 128 only when allowed).
  uint32_t SetEffectiveKeyBits(uint32_t bits);

  // One message as the final block: zero IV, PKCS#5 padding.
  uint32_t Encrypt(std::string_view plain, std::string &out) const;
  uint32_t Decrypt(std::string_view cipher, std::string &out) const;

  // RSA key: its public half as a PUBLICKEYBLOB.
  uint32_t ExportPublicKeyBlob(std::string &out) const;
  // RC2 key: wrapped under an RSA key as a SIMPLEBLOB.
  uint32_t ExportSimpleBlob(const CryptKey &exchange, std::string &out) const;

  const Impl &impl() const { return *m_impl; }

private:
  std::unique_ptr<Impl> m_impl;
};

class CryptHash {
public:
  struct Impl;
  explicit CryptHash(std::unique_ptr<Impl> impl);
  ~CryptHash();
  CryptHash(const CryptHash &) = delete;
  CryptHash &operator=(const CryptHash &) = delete;

  uint32_t HashData(std::string_view data);
  // The digest; the hash takes no more data afterwards.
  uint32_t GetHashValue(std::string &out);

private:
  std::unique_ptr<Impl> m_impl;
};

} // namespace plat

/*
 * Drives the provider, key and hash classes through their public interface and checks them in
 * three ways: against published RC2 and MD5 vectors, against an RSA pair handled by OpenSSL calls
 * made here directly, and by round trips between keys of the same provider. The small helpers at
 * the top turn hex into bytes and build known key blobs, so a test can fix a session key that
 * would otherwise be random. Most tests share a fixture that opens a new key container before the
 * test body runs. The short-key policy is read when a key is made, so tests that use weak keys
 * switch it on first.
 */
#include "platform/crypto/Crypt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <memory>

#include "platform/crypto/testing/ScopedCryptContainers.h"

namespace plat {
namespace {

using ::testing::HasSubstr;

// Takes two digits at a time, so "0602" gives the bytes 06 02. An odd last digit is dropped, and
// std::stoi throws on a pair that holds no number.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// The loop variable is unsigned so that bytes from 0x80 up shift down to 0..15 and stay inside the
// digit table; 0xA4 gives "a4".
std::string ToHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

// Reads a little-endian number from its highest byte down: 00 08 00 00 gives 0x800, or 2048. The
// cast to uint8_t keeps bytes from 0x80 up from sign-extending into the result. The caller must
// make sure that four bytes exist at the offset.
uint32_t U32At(const std::string &s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}

std::string PlainTextKeyBlob(const std::string &key) {
  // The braces select the initializer-list constructor, so the zero bytes are kept as content. 02
  // 66 00 00 is kAlgRc2 with its low byte first.
  std::string blob = {static_cast<char>(kPlainTextKeyBlob), static_cast<char>(kBlobVersion), 0, 0, 0x02, 0x66, 0, 0};
  const uint32_t size = static_cast<uint32_t>(key.size());
  for (int i = 0; i < 4; ++i)
    blob.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
  return blob + key;
}

class CryptTest : public ::testing::Test {
protected:
  // kCryptNewKeyset succeeds only while no container "CryptTest" exists, so each test has to start
  // from a store without it. A failed ASSERT here keeps the test body from running.
  void SetUp() override { ASSERT_EQ(CryptProvider::Acquire("CryptTest", kCryptNewKeyset, m_provider), 0u); }

  // Importing sets the effective length to the key length, so the wanted value is set afterwards;
  // an 8-byte key goes from 64 to, say, 63. Either length below 128 needs AllowShortRc2Keys(true)
  // beforehand. Returns null when the import fails. EXPECT is used because ASSERT cannot appear in
  // a function that returns a value.
  std::unique_ptr<CryptKey> KnownRc2Key(const std::string &key, uint32_t effective_bits) {
    std::unique_ptr<CryptKey> k;
    EXPECT_EQ(m_provider->ImportKey(PlainTextKeyBlob(key), nullptr, k), 0u);
    if (k) {
      EXPECT_EQ(k->SetEffectiveKeyBits(effective_bits), 0u);
    }
    return k;
  }

  // Declared before m_provider so that it is constructed first and destroyed last, after the
  // provider is gone.
  ScopedCryptContainers m_containers;
  std::unique_ptr<CryptProvider> m_provider;
};

TEST_F(CryptTest, ProvidersAreLoaded) {
  EXPECT_EQ(CryptLibraryError(), "");
  EXPECT_TRUE(CryptRc2Available());
}

// Uses no fixture because it needs no key container. Only two fragments of the message are
// checked, so the wording around them may change.
TEST(CryptProviderLoadTest, MissingLegacyProviderIsNamedClearly) {
  const std::string error = ProbeCryptProviders("/nonexistent-module-folder");
  EXPECT_THAT(error, HasSubstr("\"legacy\""));
  EXPECT_THAT(error, HasSubstr("RC2 is unavailable"));
  // The process's own context is untouched by the probe.
  EXPECT_TRUE(CryptRc2Available());
}

// The steps build on each other: p is filled by the plain open, and the delete must then reset it
// to null although it held a provider. After that the container is gone, so a second delete and a
// plain open both report kCryptBadKeyset.
TEST_F(CryptTest, KeyContainersFollowTheAcquireFlags) {
  std::unique_ptr<CryptProvider> p;
  EXPECT_EQ(CryptProvider::Acquire("Other", 0, p), kCryptBadKeyset);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(CryptProvider::Acquire("CryptTest", kCryptNewKeyset, p), kCryptExists);
  EXPECT_EQ(CryptProvider::Acquire("CryptTest", 0, p), 0u);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CryptProvider::Acquire("CryptTest", 0x1, p), kCryptBadFlags);
  EXPECT_EQ(CryptProvider::Acquire("CryptTest", kCryptNewKeyset | kCryptDeleteKeyset, p), kCryptBadFlags);
  EXPECT_EQ(CryptProvider::Acquire("CryptTest", kCryptDeleteKeyset, p), 0u);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(CryptProvider::Acquire("CryptTest", kCryptDeleteKeyset, p), kCryptBadKeyset);
  EXPECT_EQ(CryptProvider::Acquire("CryptTest", 0, p), kCryptBadKeyset);
}

// RFC 2268 section 5. The first block of CBC under a zero IV is the block
// cipher itself, so these check key length and effective length together.
TEST_F(CryptTest, Rc2MatchesTheStandardVectors) {
  // Has to come before the keys are made: four of the five cases use an effective length below
  // 128, and three have 8-byte keys.
  m_provider->AllowShortRc2Keys(true);
  struct Case {
    const char *key;
    uint32_t effective_bits;
    const char *plain;
    const char *cipher;
  } cases[] = {
      {"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
      {"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
      {"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"},
      {"88bca90e90875a7f0f79c384627bafb2", 64, "0000000000000000", "1a807d272bbe5db1"},
      {"88bca90e90875a7f0f79c384627bafb2", 128, "0000000000000000", "2269552ab0f85ca6"},
  };
  for (const auto &c : cases) {
    auto key = KnownRc2Key(FromHex(c.key), c.effective_bits);
    ASSERT_NE(key, nullptr);
    std::string cipher;
    ASSERT_EQ(key->Encrypt(FromHex(c.plain), cipher), 0u) << c.key;
    // PKCS#5 always adds padding, so 8 bytes of text become 16 of cipher. The vectors cover just
    // the first 8; the second block is the encrypted padding and is left out of the comparison.
    ASSERT_EQ(cipher.size(), 16u) << "a whole padding block follows";
    EXPECT_EQ(ToHex(cipher.substr(0, 8)), c.cipher) << c.key << "/" << c.effective_bits;
  }
}

TEST_F(CryptTest, Rc2RoundTripsWith128BitEffectiveLength) {
  std::unique_ptr<CryptKey> key;
  ASSERT_EQ(m_provider->GenRc2Key(128, key), 0u);
  EXPECT_EQ(key->KeyBits(), 128u);
  EXPECT_EQ(key->EffectiveKeyBits(), 128u);
  // The sizes sit on both sides of a block boundary: 7 gives 8 cipher bytes, 8 and 9 both give 16,
  // and 100 gives 104.
  for (size_t size : {1u, 7u, 8u, 9u, 100u, 4000u}) {
    const std::string plain(size, 'x');
    std::string cipher;
    std::string back;
    ASSERT_EQ(key->Encrypt(plain, cipher), 0u);
    EXPECT_EQ(cipher.size(), size / 8 * 8 + 8) << size;
    ASSERT_EQ(key->Decrypt(cipher, back), 0u);
    EXPECT_EQ(back, plain);
  }
  // Every message is one final block: the same text gives the same bytes.
  std::string first;
  std::string second;
  ASSERT_EQ(key->Encrypt("same", first), 0u);
  ASSERT_EQ(key->Encrypt("same", second), 0u);
  EXPECT_EQ(first, second);
}

TEST_F(CryptTest, Rc2EffectiveLengthMustMatchOnBothEnds) {
  const std::string raw = FromHex("88bca90e90875a7f0f79c384627bafb2");
  m_provider->AllowShortRc2Keys(true);
  auto sender = KnownRc2Key(raw, 128);
  auto receiver = KnownRc2Key(raw, 64);
  std::string cipher;
  std::string back;
  ASSERT_EQ(sender->Encrypt("a message of the day", cipher), 0u);
  // Decrypting with the wrong effective length usually fails on the padding, but garbage can end
  // in valid padding by chance. Success is therefore allowed as long as the text differs.
  if (receiver->Decrypt(cipher, back) == 0) {
    EXPECT_NE(back, "a message of the day");
  }
  // The effective length can be changed on an existing key, and the same ciphertext then decrypts.
  ASSERT_EQ(receiver->SetEffectiveKeyBits(128), 0u);
  ASSERT_EQ(receiver->Decrypt(cipher, back), 0u);
  EXPECT_EQ(back, "a message of the day");
}

TEST_F(CryptTest, ShortRc2KeysNeedThePolicy) {
  std::unique_ptr<CryptKey> key;
  EXPECT_EQ(m_provider->GenRc2Key(40, key), kCryptBadLen);
  EXPECT_EQ(m_provider->ImportKey(PlainTextKeyBlob(std::string(5, 'k')), nullptr, key), kCryptBadLen);
  ASSERT_EQ(m_provider->GenRc2Key(128, key), 0u);
  // A refused effective length reports kCryptBadData, whereas a refused key size reports
  // kCryptBadLen. The refusal must leave the earlier value of 128 in place.
  EXPECT_EQ(key->SetEffectiveKeyBits(40), kCryptBadData);
  EXPECT_EQ(key->EffectiveKeyBits(), 128u);

  m_provider->AllowShortRc2Keys(true);
  ASSERT_EQ(m_provider->GenRc2Key(40, key), 0u);
  EXPECT_EQ(key->KeyBits(), 40u);
  EXPECT_EQ(key->EffectiveKeyBits(), 40u);
  // These stay refused even with short keys allowed: 0 and 32 are under the minimum of 40, 41 is
  // not a whole number of bytes, and 136 is over 128.
  for (uint32_t bad : {0u, 32u, 41u, 136u})
    EXPECT_EQ(m_provider->GenRc2Key(bad, key), kCryptBadLen) << bad;
}

TEST_F(CryptTest, Rc2RefusesCorruptCiphertext) {
  std::unique_ptr<CryptKey> key;
  ASSERT_EQ(m_provider->GenRc2Key(128, key), 0u);
  std::string cipher;
  ASSERT_EQ(key->Encrypt("payload", cipher), 0u);
  std::string back = "unchanged";
  // A length of zero or one that is not a multiple of 8 is refused before the output string is
  // touched.
  EXPECT_EQ(key->Decrypt("", back), kCryptBadLen);
  EXPECT_EQ(key->Decrypt(cipher.substr(0, 7), back), kCryptBadLen);
  EXPECT_EQ(back, "unchanged");
  // A last block whose padding does not read back is refused; most changes
  // of the last byte give such a block.
  int refused = 0;
  // Deltas 1 to 255 try each other value of the last byte. "payload" fills one block with a single
  // padding byte, so a changed block decrypts to noise that passes the padding check about once in
  // 256 tries. The bound of 200 leaves ample room for such hits.
  for (int delta = 1; delta < 256; ++delta) {
    std::string bad = cipher;
    bad.back() = static_cast<char>(bad.back() + delta);
    if (key->Decrypt(bad, back) == kCryptBadData)
      ++refused;
  }
  EXPECT_GT(refused, 200);
}

TEST_F(CryptTest, Md5MatchesTheStandardVectors) {
  struct Case {
    const char *text;
    const char *digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
  };
  for (const auto &c : cases) {
    // A new hash is needed for each case because reading the digest ends it, which the last check
    // in the loop confirms.
    std::unique_ptr<CryptHash> hash;
    ASSERT_EQ(m_provider->CreateHash(kAlgMd5, hash), 0u);
    ASSERT_EQ(hash->HashData(c.text), 0u);
    std::string digest;
    ASSERT_EQ(hash->GetHashValue(digest), 0u);
    EXPECT_EQ(ToHex(digest), c.digest) << c.text;
    EXPECT_EQ(hash->HashData("more"), kCryptBadHashState);
  }
  std::unique_ptr<CryptHash> hash;
  EXPECT_EQ(m_provider->CreateHash(0x8004, hash), kCryptBadAlgId);
}

TEST_F(CryptTest, RandomBytesComeInTheCountAskedFor) {
  std::string a;
  std::string b;
  ASSERT_EQ(m_provider->GenRandom(32, a), 0u);
  ASSERT_EQ(m_provider->GenRandom(32, b), 0u);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  // A count of zero is a success and must clear the 32 bytes left in the string from before.
  EXPECT_EQ(m_provider->GenRandom(0, a), 0u);
  EXPECT_EQ(a, "");
}

// An RSA pair made by OpenSSL outside the provider, for checking our blob
// layouts against code that shares nothing with ours.
struct OutsidePair {
  // The key size is passed through a variadic argument that OpenSSL reads as size_t, so a plain
  // int literal would not do. The pointer is null when key generation fails, which the user of
  // this struct has to check.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey{EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048}),
                                                           &EVP_PKEY_free};

  // OpenSSL allocates n because it starts out null, and it is freed here. The modulus comes out
  // most significant byte first and is appended in reverse. The bit count 00080000 (2048) and
  // exponent 01000100 (65537) are literals, so they must change along with the generated key size.
  std::string PublicKeyBlob() const {
    BIGNUM *n = nullptr;
    EVP_PKEY_get_bn_param(pkey.get(), OSSL_PKEY_PARAM_RSA_N, &n);
    std::string big_endian(static_cast<size_t>(BN_num_bytes(n)), '\0');
    BN_bn2bin(n, reinterpret_cast<unsigned char *>(big_endian.data()));
    BN_free(n);
    std::string blob = FromHex("0602000000a40000") + "RSA1" + FromHex("00080000") + FromHex("01000100");
    blob.append(big_endian.rbegin(), big_endian.rend());
    return blob;
  }

  // Reverses the bytes back to the order OpenSSL expects before decrypting. Returns an empty
  // string when decryption reports failure.
  std::string Unwrap(std::string_view little_endian) const {
    std::string big_endian(little_endian.rbegin(), little_endian.rend());
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(pkey.get(), nullptr),
                                                                    &EVP_PKEY_CTX_free);
    EVP_PKEY_decrypt_init(ctx.get());
    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
    std::string out(256, '\0');
    // Goes in as the buffer's capacity and comes back as the length of the recovered key, 16 for a
    // 128-bit session key.
    size_t size = out.size();
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &size,
                         reinterpret_cast<const unsigned char *>(big_endian.data()), big_endian.size()) <= 0) {
      return "";
    }
    out.resize(size);
    return out;
  }
};

TEST_F(CryptTest, PublicKeyBlobHasThePlatformLayout) {
  std::unique_ptr<CryptKey> pair;
  ASSERT_EQ(m_provider->GenExchangeKey(pair), 0u);
  std::string blob;
  ASSERT_EQ(pair->ExportPublicKeyBlob(blob), 0u);
  // 8 bytes of header, 12 for magic, bit count and exponent, then 2048 / 8 = 256 of modulus.
  ASSERT_EQ(blob.size(), 8u + 12u + 256u);
  EXPECT_EQ(ToHex(blob.substr(0, 8)), "0602000000a40000");
  EXPECT_EQ(blob.substr(8, 4), "RSA1");
  EXPECT_EQ(U32At(blob, 12), 2048u);
  EXPECT_EQ(U32At(blob, 16), 65537u);
  EXPECT_NE(static_cast<uint8_t>(blob.back()), 0u) << "most significant modulus byte comes last";

  // The container keeps the pair for the rest of the run.
  std::unique_ptr<CryptKey> again;
  ASSERT_EQ(m_provider->GetUserKey(kKeySpecExchange, again), 0u);
  std::string blob_again;
  ASSERT_EQ(again->ExportPublicKeyBlob(blob_again), 0u);
  EXPECT_EQ(blob_again, blob);
}

TEST_F(CryptTest, SessionKeyTravelsToAnOutsidePeerAndBack) {
  OutsidePair peer;
  ASSERT_NE(peer.pkey, nullptr);
  std::unique_ptr<CryptKey> peer_public;
  ASSERT_EQ(m_provider->ImportKey(peer.PublicKeyBlob(), nullptr, peer_public), 0u);
  EXPECT_FALSE(peer_public->HasPrivatePart());

  std::unique_ptr<CryptKey> session;
  ASSERT_EQ(m_provider->GenRc2Key(128, session), 0u);
  std::string simple;
  ASSERT_EQ(session->ExportSimpleBlob(*peer_public, simple), 0u);
  ASSERT_EQ(simple.size(), 12u + 256u);
  // Type 01, version 02 and two reserved zeros, then kAlgRc2 and kAlgRsaKeyExchange, each low byte
  // first. The wrapped key starts right after these 12 bytes.
  EXPECT_EQ(ToHex(simple.substr(0, 12)), "010200000266000000a40000");

  const std::string raw = peer.Unwrap(std::string_view(simple).substr(12));
  ASSERT_EQ(raw.size(), 16u);
  auto copy = KnownRc2Key(raw, 128);
  std::string mine;
  std::string theirs;
  // CryptKey has no call that hands out the raw RC2 key, so the two keys are compared by their
  // output. With a fixed IV, the same key and effective length give the same bytes.
  ASSERT_EQ(session->Encrypt("the same session key", mine), 0u);
  ASSERT_EQ(copy->Encrypt("the same session key", theirs), 0u);
  EXPECT_EQ(mine, theirs);
}

TEST_F(CryptTest, SessionKeyRoundTripsBetweenTwoStations) {
  std::unique_ptr<CryptKey> server_pair;
  ASSERT_EQ(m_provider->GenExchangeKey(server_pair), 0u);
  std::string server_blob;
  ASSERT_EQ(server_pair->ExportPublicKeyBlob(server_blob), 0u);

  std::unique_ptr<CryptKey> server_public;
  ASSERT_EQ(m_provider->ImportKey(server_blob, nullptr, server_public), 0u);
  std::unique_ptr<CryptKey> client_key;
  ASSERT_EQ(m_provider->GenRc2Key(128, client_key), 0u);
  std::string wrapped;
  ASSERT_EQ(client_key->ExportSimpleBlob(*server_public, wrapped), 0u);

  std::unique_ptr<CryptKey> server_key;
  // The public half can wrap but not unwrap, so the import needs the pair that still holds its
  // private part.
  EXPECT_EQ(m_provider->ImportKey(wrapped, server_public.get(), server_key), kCryptNoKey);
  ASSERT_EQ(m_provider->ImportKey(wrapped, server_pair.get(), server_key), 0u);
  // A SIMPLEBLOB carries no effective length; the import derives it from the 16 unwrapped bytes.
  EXPECT_EQ(server_key->EffectiveKeyBits(), 128u);
  std::string cipher;
  std::string back;
  ASSERT_EQ(client_key->Encrypt("logon", cipher), 0u);
  ASSERT_EQ(server_key->Decrypt(cipher, back), 0u);
  EXPECT_EQ(back, "logon");
}

TEST_F(CryptTest, MalformedBlobsAreRefused) {
  std::unique_ptr<CryptKey> pair;
  ASSERT_EQ(m_provider->GenExchangeKey(pair), 0u);
  std::string pub;
  ASSERT_EQ(pair->ExportPublicKeyBlob(pub), 0u);
  std::unique_ptr<CryptKey> session;
  ASSERT_EQ(m_provider->GenRc2Key(128, session), 0u);
  std::string simple;
  ASSERT_EQ(session->ExportSimpleBlob(*pair, simple), 0u);

  // Takes the blob by value, so each case damages its own copy and the originals stay intact for
  // the next one.
  auto with = [](std::string blob, size_t at, char value) {
    blob[at] = value;
    return blob;
  };
  std::string zero_exponent = pub;
  zero_exponent.replace(16, 4, std::string(4, '\0'));
  // Each entry breaks one field. In the public blob, byte 11 is the last character of "RSA1", and
  // byte 13 set to 7 turns 2048 bits into 1792, which calls for 224 modulus bytes instead of the
  // 256 present. Byte 20 is the lowest modulus byte, so clearing its bit 0 makes the modulus even.
  // In the wrapped blob, byte 9 belongs to the wrapping algorithm id, and byte 40 lies 28 bytes
  // into the encrypted key.
  struct Case {
    const char *what;
    std::string blob;
    uint32_t error;
  } cases[] = {
      {"empty", "", kCryptBadLen},
      {"header only", pub.substr(0, 8), kCryptBadLen},
      {"unknown type", with(pub, 0, 0x07), kCryptBadType},
      {"version", with(pub, 1, 0x03), kCryptBadVersion},
      {"public key of another algorithm", with(pub, 5, 0x24), kCryptBadAlgId},
      {"magic", with(pub, 11, '2'), kCryptBadPublicKey},
      {"short modulus", pub.substr(0, pub.size() - 1), kCryptBadLen},
      {"long modulus", pub + "x", kCryptBadLen},
      {"bit count", with(pub, 13, 0x07), kCryptBadLen},
      {"exponent", zero_exponent, kCryptBadPublicKey},
      {"even modulus", with(pub, 20, static_cast<char>(pub[20] & ~1)), kCryptBadPublicKey},
      {"short wrapped key", simple.substr(0, simple.size() - 1), kCryptBadLen},
      {"wrapping algorithm", with(simple, 9, 0x66), kCryptBadAlgId},
      {"wrapped key", with(simple, 40, static_cast<char>(simple[40] ^ 0x5A)), kCryptBadData},
  };
  for (const auto &c : cases) {
    std::unique_ptr<CryptKey> out;
    // The pair is passed for each case, though only the wrapped blobs need it to unwrap. A refused
    // import must also leave out null.
    EXPECT_EQ(m_provider->ImportKey(c.blob, pair.get(), out), c.error) << c.what;
    EXPECT_EQ(out, nullptr) << c.what;
  }
}

} // namespace
} // namespace plat

/*
 * Carries out the cryptographic steps of both ends of the version-2 logon as free functions that
 * keep no state of their own. The session's cipher object and the caller's challenge string carry
 * everything from one step to the next. PublicKeyPayload, WrapSessionKey, AcceptSessionKey and
 * AnswerChallenge run in that order, server and client in turn, and ReadResponse and DigestMatches
 * then settle the logon on the server. Payload fields are written as counted strings and read back
 * in the same order, so a change to one side needs the same change on the other.
 */
#include "libdov/pubsub/common/Version2Logon.h"

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/settings/SessionKeys.h"

namespace dov::v2logon {

bool Encipher(CQelEncryptionAlgorithms &cipher, std::string_view plain, std::string &out) {
  // The id is read at each call; outside 1 to 5 the result is false before Encrypt is reached, and
  // out keeps its contents.
  const uint32_t id = cipher.GetAlgorithm();
  return id >= 1 && id <= 5 && cipher.Encrypt(plain, out);
}

bool Decipher(CQelEncryptionAlgorithms &cipher, std::string_view enciphered, std::string &out) {
  const uint32_t id = cipher.GetAlgorithm();
  return id >= 1 && id <= 5 && cipher.Decrypt(enciphered, out);
}

std::string PublicKeyPayload(const CQelEncryptionAlgorithms &cipher) {
  // A capability of 0 goes out as 128, because WrapSessionKey takes a zero length for a missing
  // one and would turn to its 40-bit branch.
  uint32_t capability = CQelEncryptionAlgorithms::GetRC2_KeyLenCapability();
  if (capability == 0)
    capability = 128;
  std::string payload = MakeReservedBuffer(cipher.GetPublicKeyBlob().size() + 16);
  AppendLengthPrefixed(payload, cipher.GetPublicKeyBlob());
  AppendInt32(payload, capability);
  return payload;
}

bool WrapSessionKey(CQelEncryptionAlgorithms &cipher, std::string_view payload, std::string &out, const char *&why,
                    bool &wrap_failed) {
  wrap_failed = false;
  BinaryMessageReader reader(payload);
  std::string blob;
  if (!reader.ReadString(blob)) {
    why = "no public key";
    return false;
  }
  uint32_t capability = 0;
  // A length that is missing and a length of 0 both count as a server that named none.
  const bool has_capability = reader.ReadInt32(capability) && capability != 0;
  if (has_capability) {
    if (capability != 128 && capability != 40) {
      why = "unknown key length";
      return false;
    }
    if (capability == 40 && !AllowRC2_40BitKeys()) {
      why = "40-bit session keys are not allowed";
      return false;
    }
    cipher.EnsureRC2_KeyLenCapability(capability);
    if (!cipher.HasRC2_Key()) {
      why = "no session key of the server's length";
      return false;
    }
  } else if (!AllowRC2_40BitKeys() || !cipher.EnsureRC2_KeyLenCapability(40) || !cipher.HasRC2_Key() ||
             !cipher.SetEffectiveRC2_KeyLen(40)) {
    why = "40-bit session keys are not allowed";
    return false;
  }
  std::string wrapped;
  if (!cipher.Import_RSA_Key(blob, wrapped)) {
    why = "key wrap failed";
    // The only exit that raises the flag; every refusal above leaves it false.
    wrap_failed = true;
    return false;
  }
  out.clear();
  AppendLengthPrefixed(out, wrapped);
  if (has_capability)
    AppendInt32(out, cipher.GetEffectiveRC2_KeyBits());
  return true;
}

bool AcceptSessionKey(CQelEncryptionAlgorithms &cipher, std::string_view payload, std::string &challenge,
                      std::string &out, const char *&why) {
  BinaryMessageReader reader(payload);
  std::string wrapped;
  if (!reader.ReadString(wrapped)) {
    why = "could not extract the session key";
    return false;
  }
  uint32_t bits = 40;
  reader.ReadInt32(bits);
  if (!cipher.ImportSessionKey(wrapped)) {
    why = "could not import the session key";
    return false;
  }
  // The key is already imported when its length is judged, so after a refusal the cipher holds a
  // key the logon must not go on with.
  const bool length_ok = bits == 128 || (bits == 40 && AllowRC2_40BitKeys());
  if (!length_ok || !cipher.SetEffectiveRC2_KeyLen(bits)) {
    why = "key length refused";
    return false;
  }
  Wipe(challenge);
  // The size is tested as well as the result, since ps3Manager::AuthenticateUser accepts a
  // challenge of exactly 8 bytes and no other.
  if (!cipher.RandomData(8, challenge) || challenge.size() != 8) {
    why = "no random data";
    return false;
  }
  std::string enciphered;
  if (!Encipher(cipher, challenge, enciphered)) {
    why = "could not encipher the challenge";
    return false;
  }
  out.clear();
  AppendLengthPrefixed(out, enciphered);
  return true;
}

bool AnswerChallenge(CQelEncryptionAlgorithms &cipher, std::string_view enciphered_challenge, std::string_view user,
                     std::string_view secret, std::string_view identity, std::string &out) {
  std::string plain;
  if (!Decipher(cipher, enciphered_challenge, plain))
    return false;
  // Challenge first, then secret: DigestMatches joins them in the same order, and the digests
  // would differ otherwise.
  std::string salted = plain + std::string(secret);
  Wipe(plain);
  std::string digest;
  const bool hashed = cipher.MD5_Hash(salted, digest);
  // Wiped before the result is tested, so that the early return below does not skip it.
  Wipe(salted);
  if (!hashed)
    return false;
  std::string block;
  AppendLengthPrefixed(block, user);
  AppendLengthPrefixed(block, digest);
  // ReadResponse refuses an identity over 254 bytes, so a text of 300 is sent as its first 254.
  AppendLengthPrefixed(block, identity.substr(0, kMaxResponseIdentity));
  Wipe(digest);
  std::string enciphered;
  const bool ok = Encipher(cipher, block, enciphered);
  Wipe(block);
  if (!ok)
    return false;
  out.clear();
  AppendLengthPrefixed(out, enciphered);
  return true;
}

// ReadResponse can fill the digest and still return false; wiping in the destructor covers that
// path too.
Response::~Response() { Wipe(digest); }

bool ReadResponse(CQelEncryptionAlgorithms &cipher, std::string_view enciphered, Response &out) {
  std::string plain;
  if (!Decipher(cipher, enciphered, plain))
    return false;
  BinaryMessageReader block(plain);
  const bool ok = block.ReadString(out.user) && block.ReadString(out.digest) && block.ReadString(out.identity);
  Wipe(plain);
  return ok && out.user.size() <= kMaxUserId && out.digest.size() == kDigestSize &&
         out.identity.size() <= kMaxResponseIdentity;
}

bool DigestMatches(std::string_view challenge, std::string_view password, std::string_view digest) {
  std::string salted = std::string(challenge) + std::string(password);
  std::string expected;
  CQelEncryptionAlgorithms hasher;
  const bool hashed = hasher.MD5_Hash(salted, expected);
  Wipe(salted);
  const bool ok = hashed && SecretsEqual(expected, digest);
  Wipe(expected);
  return ok;
}

bool SecretsEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  // Differences are gathered with OR over the full length, and volatile keeps the loop from being
  // cut short. For "abc" and "abd" the last step adds 0x63 ^ 0x64 = 0x07, so the result is false.
  volatile unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i)
    diff = static_cast<unsigned char>(diff | (static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i])));
  return diff == 0;
}

void Wipe(std::string &secret) {
  // Writes through a volatile pointer have to be carried out; plain writes to a string that is
  // cleared next could be dropped as dead.
  volatile char *p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i)
    p[i] = 0;
  secret.clear();
}

} // namespace dov::v2logon

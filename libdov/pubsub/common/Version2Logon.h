#pragma once
// The steps of the encrypted (version-2) logon that every publish/subscribe
// generation shares, whatever envelope its messages travel in: the server
// sends its RSA public key and the RC2 key length it can do, the client wraps
// a fresh RC2 session key with it, the server answers with an enciphered
// random challenge, and the client proves its password with a digest of the
// challenge and the password, enciphered with its user id and identification
// text. Passwords, keys, challenges and digests are never logged here and are
// overwritten once used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/crypto/QelEncryptionAlgorithms.h"

namespace dov::v2logon {

// What a server accepts from a peer before the logon has completed: the
// messages, the largest frame and the seconds it waits for the logon.
inline constexpr int kMaxMessagesBeforeLogon = 34;
inline constexpr size_t kMaxFrameBeforeLogon = 4096;
inline constexpr int kLogonTimeoutSeconds = 60;
// Bounds of the response block's texts.
inline constexpr size_t kMaxUserId = 16;
inline constexpr size_t kDigestSize = 16;
inline constexpr size_t kMaxResponseIdentity = 254;

// Enciphers or deciphers with the session's algorithm (ids 1 to 5 only).
bool Encipher(CQelEncryptionAlgorithms &cipher, std::string_view plain, std::string &out);
bool Decipher(CQelEncryptionAlgorithms &cipher, std::string_view enciphered, std::string &out);

// Server: the public key as a counted string, then the RC2 key length in
// bits it offers (128, or 40 when the provider cannot do more).
std::string PublicKeyPayload(const CQelEncryptionAlgorithms &cipher);

// Client: reads the server's public-key payload, settles the key length
// (a server that names none gets 40 bits, and only when "AllowRC2_40BitKeys"
// allows it), wraps the session key and writes the session-key payload: the
// wrapped key as a counted string and, when the server named a length, the
// effective length. False with a reason otherwise; wrap_failed tells that the
// RSA step itself failed.
bool WrapSessionKey(CQelEncryptionAlgorithms &cipher, std::string_view payload, std::string &out, const char *&why,
                    bool &wrap_failed);

// Server: imports the wrapped key with its length (40 when missing; 128, or
// 40 only when allowed), draws the 8-byte challenge and writes it enciphered
// as a counted string.
bool AcceptSessionKey(CQelEncryptionAlgorithms &cipher, std::string_view payload, std::string &challenge,
                      std::string &out, const char *&why);

// Client: deciphers the challenge and writes the enciphered response block
// (user id, digest of challenge + secret, identification text; three counted
// strings) as a counted string.
bool AnswerChallenge(CQelEncryptionAlgorithms &cipher, std::string_view enciphered_challenge, std::string_view user,
                     std::string_view secret, std::string_view identity, std::string &out);

// Server: the three texts of an enciphered response block. False when it
// cannot be deciphered or a text is missing or out of bounds.
struct Response {
  std::string user;
  std::string digest;
  std::string identity;
  ~Response();
};
bool ReadResponse(CQelEncryptionAlgorithms &cipher, std::string_view enciphered, Response &out);

// The digest of challenge + password compared with the one received, in
// time that does not depend on where they differ.
bool DigestMatches(std::string_view challenge, std::string_view password, std::string_view digest);

bool SecretsEqual(std::string_view a, std::string_view b);
void Wipe(std::string &secret);

} // namespace dov::v2logon

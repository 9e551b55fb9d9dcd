#pragma once
// The fixed values that the station's ciphers share with their peers, in one
// place: the constants of our own cipher (CQelEncryptionAlgorithms ids 1, 2,
// 3 and 5) and the key words that callers hand to it.
//
// Cipher constants are compiled in. Every party that exchanges ciphertext
// with the station (the routers, the tools that read our journals, the chart
// program) uses these same values; changing one makes every old journal and
// every peer unreadable, so they never change.
//
// Key words are settings. Each key is a pair of 32-bit words (A and B) read
// from section "Security" as hexadecimal ("0x6A09E667") or decimal text; a
// missing or unreadable value takes the default below, which is the value the
// firm's servers ship with. Keys of this section:
//   LinkKeyWordA, LinkKeyWordB   link encryption of FlipFlop sessions (id 3)
//   AllowRC2_40BitKeys           1 lets RC2 sessions fall back to 40-bit keys
//                                for a peer that cannot do 128; default 0
//   JournalKeyWordA              first word of the router journal key (id 3);
//                                the second is made from the station GUID
//   JournalKeyWordB              second journal word when the GUID gives none
//   TraderChangeKeyWordA, TraderChangeKeyWordB
//                                the router's trader-change messages (id 1)
//   LogonKeyWordA, LogonKeyWordB the logon texts the document hands to the
//                                router clients and the router's password
//                                texts (id 1)
//   AccessScramblerStart         start word of the quote servers' access-data
//                                scrambler; every station and server of a
//                                distribution tree must share it
//   Tarv4ScramblerStart          start word of the generation-4 logon-block
//                                and access-list scrambler; both ends of a
//                                version-1 link must share it
// Add further key pairs (journal, logon texts, chart link) here in the same
// form so that every key the station uses is found in one file.
#include <array>
#include <cstdint>
#include <string>

namespace dov {

// ---- Own cipher constants --------------------------------------------------

// Added to the tripled salt counter of ids 1 and 2 on every encryption.
inline constexpr uint32_t kCipherSaltAddendId1 = 0x2F6B1D35u;
inline constexpr uint32_t kCipherSaltAddendId2 = 0x5A1C3E97u;
// Generator start values; id 1 starts from the New York date instead.
inline constexpr uint32_t kCipherStartId2 = 0x7D3A92C5u;
inline constexpr uint32_t kCipherStartId3 = 0x1E6F4B83u; // ids 3 and 5
// The salt word of Encrypt_Id_3_FixedSalt (ciphertexts that must repeat).
inline constexpr uint32_t kCipherFixedSaltId3 = 0x3C5A7E19u;
// For each of the eight substitution steps, which of the eight generator
// bytes gives the rotation.
using RotationBytes = std::array<uint8_t, 8>;
inline constexpr RotationBytes kCipherRotationBytesId1 = {5, 2, 7, 0, 3, 6, 1, 4};
inline constexpr RotationBytes kCipherRotationBytesId2 = {3, 7, 1, 5, 0, 4, 6, 2};
inline constexpr RotationBytes kCipherRotationBytesId3 = {6, 0, 4, 2, 7, 1, 5, 3}; // ids 3 and 5

// ---- Key words (settings) --------------------------------------------------

struct KeyWords {
  uint32_t a = 0;
  uint32_t b = 0;
  bool operator==(const KeyWords &) const = default;
};

inline constexpr char kSecuritySection[] = "Security";

inline constexpr char kLinkKeyWordAKey[] = "LinkKeyWordA";
inline constexpr char kLinkKeyWordBKey[] = "LinkKeyWordB";
inline constexpr KeyWords kDefaultLinkKeyWords = {0x6A09E667u, 0xBB67AE85u};

inline constexpr char kAllowRC2_40BitKeysKey[] = "AllowRC2_40BitKeys";

// Router journals: a journal reads back only on the station that wrote it, so
// changing these makes today's journal unreadable (the router then delivers
// the day again; nothing is lost).
inline constexpr char kJournalKeyWordAKey[] = "JournalKeyWordA";
inline constexpr char kJournalKeyWordBKey[] = "JournalKeyWordB";
inline constexpr KeyWords kDefaultJournalKeyWords = {0x3C6EF372u, 0xA54FF53Au};

// Logon texts of the router sessions; must equal the routers'.
inline constexpr char kLogonKeyWordAKey[] = "LogonKeyWordA";
inline constexpr char kLogonKeyWordBKey[] = "LogonKeyWordB";
inline constexpr KeyWords kDefaultLogonKeyWords = {0x510E527Fu, 0x9B05688Cu};

// Reads "0x" hexadecimal or decimal text of a 32-bit word; false for anything
// else (signs, blanks inside, overflow, trailing characters).
bool ParseKeyWord(const std::string &text, uint32_t &out);

// A key pair from section "Security"; each word falls back to its default on
// its own when missing or unreadable. Never logs the values.
KeyWords ReadKeyWords(const char *key_a, const char *key_b, KeyWords defaults);

// The link key of FlipFlop sessions; must equal the router's.
KeyWords GetLinkKeyWords();

// The router's trader-change messages; must equal the router's.
inline constexpr char kTraderChangeKeyWordAKey[] = "TraderChangeKeyWordA";
inline constexpr char kTraderChangeKeyWordBKey[] = "TraderChangeKeyWordB";
inline constexpr KeyWords kDefaultTraderChangeKeyWords = {0x1F83D9ABu, 0x5BE0CD19u};
KeyWords GetTraderChangeKeyWords();

// Whether an RC2 session may use 40-bit keys (setting AllowRC2_40BitKeys).
bool AllowRC2_40BitKeys();

// Start words of the quote scramblers (a single word each, read as a key
// word; missing or unreadable: the default).
inline constexpr char kAccessScramblerStartKey[] = "AccessScramblerStart";
inline constexpr uint32_t kDefaultAccessScramblerStart = 0x9E3779B9u;
inline constexpr char kTarv4ScramblerStartKey[] = "Tarv4ScramblerStart";
inline constexpr uint32_t kDefaultTarv4ScramblerStart = 0x7F4A7C15u;
uint32_t GetAccessScramblerStart();
uint32_t GetTarv4ScramblerStart();

// The credit-limit server's logon cipher: our own construction (as ids 3
// and 5) with its own rotation order, a key schedule start value, the fixed
// prefix of the password digest and the first key word; the second key word
// is made from the New York date. The three settings must equal the server's.
inline constexpr RotationBytes kCreditLogonRotationBytes = {3, 7, 1, 5, 6, 4, 0, 2};
inline constexpr char kCreditLogonStartKey[] = "CreditLogonStart";
inline constexpr char kCreditLogonFixedPrefixKey[] = "CreditLogonFixedPrefix";
inline constexpr char kCreditLogonKeyWordAKey[] = "CreditLogonKeyWordA";
struct CreditLogonConstants {
  uint32_t start = 0x428A2F98u;
  uint32_t fixed_prefix = 0x71374491u;
  uint32_t key_word_a = 0xB5C0FBCFu;
  bool operator==(const CreditLogonConstants &) const = default;
};
// Each value falls back to its default on its own; never logs the values.
CreditLogonConstants GetCreditLogonConstants();

} // namespace dov

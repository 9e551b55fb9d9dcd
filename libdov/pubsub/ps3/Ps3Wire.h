#pragma once
// What crosses the socket in generation 3: the forms of message, the control
// lines, the binary envelopes of both directions, the logon message and its
// response block, the identity rules of a downstream logon, and the session
// record a downstream session leaves. Pure functions over texts and bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dov::ps3wire {

inline constexpr std::string_view kQueryPrefix = "~~Query ";
inline constexpr std::string_view kHeartbeat = "~~Heartbeat";
inline constexpr std::string_view kLogonPrefix = "~~CONNECTION_AUTHENTICATION ";
inline constexpr std::string_view kAccessDataPrefix = "~~CONNECTION_ACCESS_DATA ";
inline constexpr std::string_view kVersion2Prefix = "~~VERSION_2_CONNECTION";
inline constexpr std::string_view kLimitPrefix = "~~Subscription Count Exceeds Limit. Subscribe request for";
inline constexpr std::string_view kSessionDataPrefix = "~~Session Data:";
inline constexpr uint32_t kVersion2Marker = 0x3B71F849u;
inline constexpr size_t kLogonLettersSize = 72;
inline constexpr size_t kLogonFixedSize = 100; // prefix and letters
inline constexpr size_t kMaxLogonMessage = 1020;
inline constexpr size_t kMaxIdentityText = 300;
inline constexpr size_t kMaxResponseIdentity = 254;
inline constexpr size_t kMaxTopicName = 255;
inline constexpr size_t kMaxQueryText = 127;
inline constexpr size_t kMaxSessionInfo = 65536;

// Binary message types.
enum : uint8_t {
  kTypePublicKey = 3,
  kTypeAccessData = 4,
  kTypeChallenge = 5,  // server: challenge; client: response, then session data
  kTypeSessionKey = 6, // client: wrapped key; server: version-2 problem
  kTypeAssureSupply = 7,
  kTypeProvides = 8,
  kTypeNoLongerProvides = 9,
  kTypeProvidesNothing = 10,
  kTypeEntitlements = 11,
  kTypeSessionInfo = 12,
  kTypeTickTables = 13,
  kTypeRemoteDisconnect = 14,
  kTypeUnenveloped = 255, // sent as it is
};

// An empty name, or one holding "PUT" and " PUT " or "_PUT_", or "CALL" and
// " CALL " or "_CALL_": option forms, which generation 3 never serves.
bool IsOptionTopicName(std::string_view name);
// A topic name the wire accepts: 1 to 255 bytes.
bool IsValidTopicName(std::string_view name);

// "~~", a zero byte, the type, the payload (server to client).
std::string MakeServerBinary(uint8_t type, std::string_view payload);
// "~~VERSION_2_CONNECTION", a zero byte, the type, the payload.
std::string MakeClientBinary(uint8_t type, std::string_view payload);
// True for "~~", a zero byte and a type byte; payload is what follows.
bool SplitServerBinary(std::string_view message, uint8_t &type, std::string_view &payload);
bool SplitClientBinary(std::string_view message, uint8_t &type, std::string_view &payload);

// Query lines. A request is "~~Query topic,mask"; an answer adds ",cost".
std::string FormatQuery(std::string_view topic, uint32_t mask);
std::string FormatQueryAnswer(std::string_view topic, uint32_t mask, int cost);
struct QueryLine {
  std::string topic;
  uint32_t mask = 0;
  int cost = 0;
  bool has_cost = false;
};
// The text after the 8-byte prefix, at most kMaxQueryText bytes; the mask an
// unsigned 32-bit decimal and, for an answer, the cost a positive 16-bit
// number. False for anything else (the line is dropped).
bool ParseQuery(std::string_view line, bool want_cost, QueryLine &out);

// "topic,mask" (and "~topic,mask" for a removal).
std::string FormatSubscription(std::string_view topic, uint32_t mask, bool removal);
// Topic and mask of a subscription text (without the "~" of a removal). A
// text without "," gives has_mask false; mask_ok tells whether the mask was
// a whole unsigned 32-bit decimal.
struct SubscriptionText {
  std::string_view topic;
  uint32_t mask = 0;
  bool has_mask = false;
  bool mask_ok = false;
};
SubscriptionText ParseSubscription(std::string_view text);

// The logon message: prefix, the 72 letters, the identity text, and for
// version 2 a zero byte and the marker. Empty when the identity text is too
// long for the message.
std::string BuildLogonMessage(std::string_view letters, std::string_view identity, bool version2);
// True when a logon message asks for version 2 (zero byte and marker at its end).
bool IsVersion2Logon(std::string_view message);

// The response block: user id, digest, identity text (strings).
std::string BuildLogonResponse(std::string_view user, std::string_view digest, std::string_view identity);
bool ParseLogonResponse(std::string_view block, std::string &user, std::string &digest, std::string &identity);

// Identity rules of a downstream logon.
struct ClientIdentity {
  bool structured = false; // began "qelID={" and was read
  std::string An, Au, Vfn, Vpn, Vp, Br;
};
ClientIdentity ParseIdentityText(std::string_view text);
bool IsRefusedIdentity(const ClientIdentity &id);
bool IsClientVersionAtLeast10_7(std::string_view version);
bool IsQelProgram(const ClientIdentity &id);

// Adds "Sn=<server>|Si=<number>|" before the first "}" unless "|Si=" is there.
std::string AddSessionFields(std::string_view text, std::string_view server_name, unsigned long session_number);

// Quote-feed letters of a session's subscription union and kind flag.
std::string QuoteFeedLetters(uint32_t mask_union, bool kind800);
// The session record: identity up to its first "}", then QF, STi, RHn and,
// for a closed session, Lmdt, then the rest. Empty when the identity holds no "}".
std::string BuildSessionRecord(std::string_view identity, uint32_t mask_union, bool kind800,
                               std::string_view remote_host, bool closed, int hour, int minute, int second);

// The remote-disconnect message: "~~", 0, 14, the reason as a counted string.
std::string MakeRemoteDisconnect(std::string_view reason);

} // namespace dov::ps3wire

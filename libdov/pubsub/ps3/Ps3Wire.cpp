/*
 * Builds and takes apart the texts and binary envelopes of generation 3, largely in pairs: a
 * format function writes what a parse function can read back. Binary messages of both directions
 * share SplitBinary and differ by prefix. A logon is built with its version marker at the end,
 * where IsVersion2Logon looks for it, and identity texts are split into fields that the rule
 * functions then test. BuildSessionRecord can take the text that AddSessionFields returns, since
 * both work at the first "}". No state is kept between calls, so a refusal shows in the result:
 * false, an empty string or an unset flag.
 */
#include "libdov/pubsub/ps3/Ps3Wire.h"

#include <cstdio>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov::ps3wire {

namespace {

// Upper bound for a cost in an answer line: FormatQueryAnswer sends 12000 as 9000, which also
// keeps it inside the 16-bit range ParseQuery accepts.
constexpr int kHighestCost = 9000;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The shortest message accepted is the prefix, a zero byte and a type, which gives an empty
// payload. The payload is a view into message and lives no longer than those bytes. On false
// neither output is touched.
bool SplitBinary(std::string_view message, std::string_view prefix, uint8_t &type, std::string_view &payload) {
  if (message.size() < prefix.size() + 2 || !StartsWith(message, prefix) || message[prefix.size()] != '\0')
    return false;
  type = static_cast<uint8_t>(message[prefix.size() + 1]);
  payload = message.substr(prefix.size() + 2);
  return true;
}

// A decimal integer of at most 9 digits, nothing else.
bool ParseSmall(std::string_view text, long &out) {
  // Nine digits stop at 999999999, which fits even a 32-bit long, so the loop needs no overflow
  // test.
  if (text.empty() || text.size() > 9)
    return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

} // namespace

bool IsOptionTopicName(std::string_view name) {
  if (name.empty())
    return true;
  // The delimiter must be the same on both sides and present on both: "IBM PUT 100" matches, while
  // "PUTNAM" and "XPUT Y" do not.
  if (Contains(name, "PUT") && (Contains(name, " PUT ") || Contains(name, "_PUT_")))
    return true;
  return Contains(name, "CALL") && (Contains(name, " CALL ") || Contains(name, "_CALL_"));
}

bool IsValidTopicName(std::string_view name) { return !name.empty() && name.size() <= kMaxTopicName; }

std::string MakeServerBinary(uint8_t type, std::string_view payload) {
  std::string out;
  out.reserve(4 + payload.size());
  out.append("~~", 2);
  // Pushed on its own because a zero byte inside a plain C string literal would end the text
  // there.
  out.push_back('\0');
  out.push_back(static_cast<char>(type));
  out.append(payload);
  return out;
}

std::string MakeClientBinary(uint8_t type, std::string_view payload) {
  std::string out;
  out.reserve(kVersion2Prefix.size() + 2 + payload.size());
  out.append(kVersion2Prefix);
  out.push_back('\0');
  out.push_back(static_cast<char>(type));
  out.append(payload);
  return out;
}

// A client envelope is refused here although it also starts with "~~": its third byte is "V", not
// the zero byte.
bool SplitServerBinary(std::string_view message, uint8_t &type, std::string_view &payload) {
  return SplitBinary(message, "~~", type, payload);
}

bool SplitClientBinary(std::string_view message, uint8_t &type, std::string_view &payload) {
  return SplitBinary(message, kVersion2Prefix, type, payload);
}

std::string FormatQuery(std::string_view topic, uint32_t mask) {
  std::string out(kQueryPrefix);
  out.append(topic);
  out += ',';
  out += std::to_string(mask);
  return out;
}

std::string FormatQueryAnswer(std::string_view topic, uint32_t mask, int cost) {
  std::string out = FormatQuery(topic, mask);
  out += ',';
  out += std::to_string(cost > kHighestCost ? kHighestCost : cost);
  return out;
}

// The output is written after the last check, so a refused line leaves it as it was. For "~~Query
// !Quotes!*,4,250" the topic is "!Quotes!*", the mask text "4" and the cost text "250".
bool ParseQuery(std::string_view line, bool want_cost, QueryLine &out) {
  if (!StartsWith(line, kQueryPrefix))
    return false;
  std::string_view text = line.substr(kQueryPrefix.size());
  if (text.size() > kMaxQueryText)
    return false;
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos || comma == 0)
    return false;
  std::string_view rest = text.substr(comma + 1);
  std::string_view mask_text = rest;
  std::string_view cost_text;
  // A third comma stays in the cost text, where ParseSmall refuses it as a non-digit.
  const size_t second = rest.find(',');
  if (second != std::string_view::npos) {
    mask_text = rest.substr(0, second);
    cost_text = rest.substr(second + 1);
  }
  // The form must match exactly in both directions: a request with a cost fails just as an answer
  // without one does.
  if (want_cost != (second != std::string_view::npos))
    return false;
  uint32_t mask = 0;
  if (!ParseMask(mask_text, mask) || mask == 0)
    return false;
  long cost = 0;
  // ParseSmall lets through up to nine digits, so 40000 parses and has to be stopped by the range
  // test.
  if (want_cost && (!ParseSmall(cost_text, cost) || cost <= 0 || cost > 32767))
    return false;
  out.topic.assign(text.substr(0, comma));
  out.mask = mask;
  out.cost = static_cast<int>(cost);
  out.has_cost = want_cost;
  return true;
}

std::string FormatSubscription(std::string_view topic, uint32_t mask, bool removal) {
  std::string out;
  if (removal)
    out += '~';
  out.append(topic);
  out += ',';
  out += std::to_string(mask);
  return out;
}

// The returned topic is a view into text, so the caller must keep those bytes alive while using
// it.
SubscriptionText ParseSubscription(std::string_view text) {
  SubscriptionText out;
  const size_t comma = text.find(',');
  // Without a comma the position is npos, and substr then takes the whole text as the topic.
  out.topic = text.substr(0, comma);
  if (comma == std::string_view::npos)
    return out;
  out.has_mask = true;
  out.mask_ok = ParseMask(text.substr(comma + 1), out.mask);
  // Gives a refused mask the fixed value 0, whatever ParseMask may have left in the field.
  if (!out.mask_ok)
    out.mask = 0;
  return out;
}

std::string BuildLogonMessage(std::string_view letters, std::string_view identity, bool version2) {
  // The letters must be exactly 72 because the identity is expected at offset 100, after 28 bytes
  // of prefix and 72 of letters. With the present constants the 300-byte limit is reached first:
  // 100 + 300 is far below 1020.
  if (letters.size() != kLogonLettersSize || identity.size() > kMaxIdentityText ||
      kLogonFixedSize + identity.size() >= kMaxLogonMessage)
    return {};
  std::string out;
  // The extra 5 bytes hold the zero byte and the four-byte marker of version 2.
  out.reserve(kLogonFixedSize + identity.size() + 5);
  out.append(kLogonPrefix);
  out.append(letters);
  out.append(identity);
  if (version2) {
    out.push_back('\0');
    AppendInt32(out, kVersion2Marker);
  }
  return out;
}

bool IsVersion2Logon(std::string_view message) {
  if (message.size() < kLogonPrefix.size() + 5 || !StartsWith(message, kLogonPrefix))
    return false;
  const size_t n = message.size();
  // The marker takes the last four bytes and the zero byte stands just before it. With a 40-byte
  // identity the message has 145 bytes: zero at index 140, marker at 141 to 144.
  if (message[n - 5] != '\0')
    return false;
  BinaryMessageReader reader(message.substr(n - 4));
  uint32_t marker = 0;
  return reader.ReadInt32(marker) && marker == kVersion2Marker;
}

std::string BuildLogonResponse(std::string_view user, std::string_view digest, std::string_view identity) {
  std::string out;
  AppendLengthPrefixed(out, user);
  AppendLengthPrefixed(out, digest);
  // Cut to 254 bytes without an error, so a longer identity reaches the other side shortened.
  AppendLengthPrefixed(out, identity.substr(0, kMaxResponseIdentity));
  return out;
}

// Reads in the order BuildLogonResponse wrote and stops at the first failure, so on false the
// earlier strings may already hold new values.
bool ParseLogonResponse(std::string_view block, std::string &user, std::string &digest, std::string &identity) {
  BinaryMessageReader reader(block);
  return reader.ReadString(user) && reader.ReadString(digest) && reader.ReadString(identity);
}

ClientIdentity ParseIdentityText(std::string_view text) {
  ClientIdentity id;
  if (text.size() < 8 || !StartsWith(text, "qelID={"))
    return id;
  id.structured = true;
  // From the eighth character to the second-to-last; pieces end with "|".
  std::string_view body = text.substr(7, text.size() - 8);
  // Text after the last "|" is not read. In "qelID={An=X|}\r\n" the body is "An=X|}\r"; after the
  // first piece "}\r" remains, holds no bar and ends the loop.
  while (!body.empty()) {
    const size_t bar = body.find('|');
    if (bar == std::string_view::npos)
      break;
    const std::string_view piece = body.substr(0, bar);
    body.remove_prefix(bar + 1);
    const size_t eq = piece.find('=');
    if (eq == std::string_view::npos)
      continue;
    const std::string_view key = piece.substr(0, eq);
    // Split at the first "=", so a value may itself contain "=". A repeated key overwrites the
    // earlier value, and unknown keys are ignored.
    const std::string value(piece.substr(eq + 1));
    if (key == "An")
      id.An = value;
    else if (key == "Au")
      id.Au = value;
    else if (key == "Vfn")
      id.Vfn = value;
    else if (key == "Vpn")
      id.Vpn = value;
    else if (key == "Vp")
      id.Vp = value;
    else if (key == "Br")
      id.Br = value;
  }
  return id;
}

bool IsQelProgram(const ClientIdentity &id) { return id.Vfn == "QEL.EXE" || id.Vfn == "QELDEMO.EXE"; }

// All conditions must hold together. The empty test must come before Vp[0] is read, and just the
// first character counts, so "8.1" matches.
bool IsRefusedIdentity(const ClientIdentity &id) {
  return id.structured && id.An == "ZaderEzaroz3" && id.Au == "QEL2000" && IsQelProgram(id) && id.Vpn == "QEL" &&
         !id.Vp.empty() && id.Vp[0] == '8';
}

bool IsClientVersionAtLeast10_7(std::string_view version) {
  const size_t dot = version.find('.');
  // A text without a dot passes whatever its number, as "12" does; an empty text passes too.
  if (dot == std::string_view::npos)
    return true;
  // Value of the digits at the start, 0 if there are none; at most nine are read, so the sum
  // cannot overflow.
  const auto leading = [](std::string_view t) {
    long v = 0;
    size_t i = 0;
    while (i < t.size() && i < 9 && t[i] >= '0' && t[i] <= '9')
      v = v * 10 + (t[i++] - '0');
    return v;
  };
  const long major = leading(version.substr(0, dot));
  const std::string_view after = version.substr(dot + 1);
  // A second dot right after the first counts as minor 99, so "10..1" passes. The minor part is
  // compared as a whole number, not as a fraction: "10.10" gives 10 and passes, "10.6" fails.
  const long minor = !after.empty() && after[0] == '.' ? 99 : leading(after);
  return !(major < 10 || (major == 10 && minor < 7));
}

std::string AddSessionFields(std::string_view text, std::string_view server_name, unsigned long session_number) {
  if (Contains(text, "|Si="))
    return std::string(text);
  // Everything from the first "}" on is dropped and replaced by a fixed ending; without a "}" the
  // whole text is kept. The new fields bring no leading bar, so the text before the brace should
  // end with "|".
  std::string out(text.substr(0, text.find('}')));
  out += "Sn=";
  out.append(server_name);
  out += "|Si=";
  out += std::to_string(session_number);
  out += "|}\r\n";
  return out;
}

// Letters appear in the order of the calls below, and a letter shared by several bits is added
// once. For 18, which is 16 + 2, bit 16 gives "P" and bit 2 gives "S": "PS". "J" depends on the
// flag, not on a bit.
std::string QuoteFeedLetters(uint32_t u, bool kind800) {
  std::string letters;
  const auto add = [&](char letter, bool when) {
    if (when)
      letters += letter;
  };
  add('A', u & 32768u);
  add('B', u & 131072u);
  add('I', u & 262144u);
  add('J', kind800);
  add('K', u & 4194304u);
  add('M', u & 2097152u);
  add('N', u & 8192u);
  add('P', u & (16u | 4096u));
  add('S', u & (2u | 4u | 8u | 32u | 128u));
  add('T', u & 65536u);
  add('X', u & (256u | 512u | 1024u | 2048u | 524288u | 1048576u));
  return letters;
}

std::string BuildSessionRecord(std::string_view identity, uint32_t mask_union, bool kind800,
                               std::string_view remote_host, bool closed, int hour, int minute, int second) {
  const size_t brace = identity.find('}');
  if (brace == std::string_view::npos)
    return {};
  std::string out(identity.substr(0, brace));
  const std::string letters = QuoteFeedLetters(mask_union, kind800);
  // The QF field is left out when no letter applies, whereas STi is written even for a mask of 0.
  if (!letters.empty())
    out += "QF=" + letters + "|";
  out += "STi=" + std::to_string(mask_union) + "|";
  out += "RHn=";
  out.append(remote_host.substr(0, 255));
  out += "|";
  if (closed) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "Lmdt=%02d%02d%02d|", hour, minute, second);
    out += stamp;
  }
  // The tail starts with the brace itself, so the original line ending is kept.
  out.append(identity.substr(brace));
  return out;
}

std::string MakeRemoteDisconnect(std::string_view reason) {
  std::string payload;
  AppendLengthPrefixed(payload, reason);
  return MakeServerBinary(kTypeRemoteDisconnect, payload);
}

} // namespace dov::ps3wire

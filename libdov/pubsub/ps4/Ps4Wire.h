#pragma once
// What crosses the socket in generation 4: one length-framed message per
// frame, its type in the first byte, little-endian integers and counted
// strings. The builders and readers of the messages, the logon block and its
// scrambler, the identification-text steps and the session report. Pure
// functions over texts and bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/common/FrameWire.h"
#include "libdov/pubsub/common/ServingSupport.h"

namespace dov::ps4wire {

// The logon pieces every serving generation shares.
using logonwire::kCredentialBlockSize;
using logonwire::kMaxIdentityText;
using logonwire::kMaxLogonMessage;
using logonwire::kRelayPrefix;
using logonwire::kScrambledBlockSize;
using logonwire::kVersion2Marker;
inline constexpr size_t kMaxResponseIdentity = 254;
inline constexpr size_t kMaxTopicName = 255;
inline constexpr size_t kMaxSymbol = 63;
inline constexpr std::string_view kAck = "~~Ack";

// Message types: those every serving generation speaks, and its own.
using enum framewire::ClientMessage;
using enum framewire::ServerMessage;
enum : uint8_t {
  kClientVersion = 7, // client to server
};
enum : uint8_t {
  kOptionRange = 9, // server to client from here on
  kOverrideSymbols = 10,
  kEntitlements = 11,
  kAccessDataV1Relay = 255,
};

using framewire::MakeCostMessage;
using framewire::MakeTopicRequest;
using framewire::Reader;

// type 9, index, first and last code.
std::string MakeSymbolRange(uint32_t index, uint32_t first, uint32_t last);
// type 10 kind 1 with each symbol as a counted string.
std::string MakeOverrideSymbols(const std::vector<std::string> &symbols);
// type 10 kind 2.
std::string MakeRangeUpdate();

using logonwire::BuildLogonMessage;
using logonwire::IsVersion2Logon;
using logonwire::MakeCredentialBlock;
using logonwire::ParseQelIdText;
using logonwire::Scramble;
using logonwire::ScramblerDateText;

// Adds "Sn=<computer>(<process>)|Si=<index>|}\r\n" after cutting the text
// before its first (or last) "}", unless it already carries "|Si=".
std::string AddServerSuffix(std::string_view text, std::string_view computer, std::string_view process_tag,
                            unsigned long session_index, bool cut_at_last);

// What a session's report needs to know of its history.
struct ReportFacts {
  uint32_t granted = 0;
  bool index_subscribed = false;
  bool vix_subscribed = false;
  bool c_future_subscribed = false;
  uint32_t instrument_flags = 0; // 0x40 ... 0x1000 of the topics it held or left
};
std::string ReportLetters(const ReportFacts &facts);
// The identity text with QF, STi, RHn (and Lmdt for a closed session)
// inserted before its first "}"; empty when it has none.
std::string BuildSessionReport(std::string_view identity, const ReportFacts &facts, std::string_view remote_host,
                               bool closed, int hour, int minute, int second);

// The lines of a subscription limits file ("user|limit"), with the rules of
// the C tokenizer: empty fields vanish, the limit is read as a decimal with
// leading blanks, and only positive limits of non-empty ids are kept.
bool ParseLimitLine(std::string_view line, std::string &user, long &limit);

// Entitlement narrowing of a downstream client's subscriptions. Which
// clients are checked follows the manager's mode: 0 none, 1 clients of the
// branch "DURUZ4" other than the application logon "LSR7639", 2 clients of
// any other branch, 3 all.
bool EntitlementCheckApplies(int mode, std::string_view branch, std::string_view authorised_user);
// The bits a checked client may have of a symbol, from its entitlement
// letters: "C" bit 13, "F" bits 8 and 16-18, and the quote bits 0-7 when the
// symbol's letter is there ("X" other indexes, "Q" Nasdaq indexes, "O" every
// other symbol; all three together grant them for any symbol).
uint32_t EntitledMask(std::string_view letters, bool other_index, bool nasdaq_index);

} // namespace dov::ps4wire

/*
 * Builds the option-range and symbol messages, edits identification texts, reads limit lines and
 * works out entitlement bits. No function keeps state: each works from its arguments alone, so the
 * order of calls does not matter. Two of them edit an identification text at its closing brace:
 * AddServerSuffix cuts there and writes a new ending, while BuildSessionReport inserts a session's
 * history before it, with the letters that ReportLetters derives.
 */
#include "libdov/pubsub/ps4/Ps4Wire.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov::ps4wire {

std::string MakeSymbolRange(uint32_t index, uint32_t first, uint32_t last) {
  std::string out;
  AppendByte(out, kOptionRange);
  AppendInt32(out, index);
  AppendInt32(out, first);
  AppendInt32(out, last);
  return out;
}

// No symbol count is written, so an empty list gives just the two header bytes.
std::string MakeOverrideSymbols(const std::vector<std::string> &symbols) {
  std::string out;
  AppendByte(out, kOverrideSymbols);
  AppendByte(out, 1);
  for (const std::string &s : symbols)
    AppendLengthPrefixed(out, s);
  return out;
}

std::string MakeRangeUpdate() { return std::string("\x0A\x02", 2); }

std::string AddServerSuffix(std::string_view text, std::string_view computer, std::string_view process_tag,
                            unsigned long session_index, bool cut_at_last) {
  // A text that already carries an index is returned whole, so a second server leaves the first
  // one's Sn and Si in place.
  if (text.find("|Si=") != std::string_view::npos)
    return std::string(text);
  const size_t brace = cut_at_last ? text.rfind('}') : text.find('}');
  // Without a brace the whole text is kept; otherwise the brace and what follows go, and the
  // suffix brings its own closing brace and line end.
  std::string out(brace == std::string_view::npos ? text : text.substr(0, brace));
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "|Si=%lu|}\r\n", session_index);
  out += "Sn=";
  out += computer;
  out += '(';
  out += process_tag;
  out += ')';
  out += suffix;
  return out;
}

std::string ReportLetters(const ReportFacts &f) {
  std::string letters;
  // O, X, V and C can come from both the granted bits and the instrument flags, so the flags add
  // them through this check; H, Z and J have a single source.
  const auto add_once = [&](char c) {
    if (letters.find(c) == std::string::npos)
      letters += c;
  };
  // The index flag counts only together with one of these bits: index_subscribed with nothing
  // granted adds no X by itself.
  if (f.granted & (0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40)) {
    letters += 'O';
    if (f.index_subscribed)
      letters += 'X';
  }
  if (f.granted & (0x200 | 0x800)) {
    letters += 'F';
    if (f.vix_subscribed)
      letters += 'V';
    if (f.c_future_subscribed)
      letters += 'U';
  }
  if (f.granted & (0x2000 | 0x8000))
    letters += 'C';
  if (f.granted & (0x10000 | 0x20000 | 0x40000))
    letters += 'R';
  if (f.instrument_flags & 0x40)
    add_once('X');
  if (f.instrument_flags & 0x100)
    add_once('V');
  if (f.instrument_flags & 0x200)
    add_once('C');
  if (f.instrument_flags & 0x800)
    letters += 'H';
  if (f.instrument_flags & 0x400)
    letters += 'Z';
  if (f.instrument_flags & 0x80)
    add_once('O');
  if (f.instrument_flags & 0x1000)
    letters += 'J';
  return letters;
}

std::string BuildSessionReport(std::string_view identity, const ReportFacts &facts, std::string_view remote_host,
                               bool closed, int hour, int minute, int second) {
  const size_t brace = identity.find('}');
  if (brace == std::string_view::npos)
    return {};
  std::string out(identity.substr(0, brace));
  const std::string letters = ReportLetters(facts);
  if (!letters.empty())
    out += "QF=" + letters + "|";
  char text[64];
  // The granted mask goes out in decimal, so 0x40 reads STi=64.
  std::snprintf(text, sizeof text, "STi=%lu|", static_cast<unsigned long>(facts.granted));
  out += text;
  out += "RHn=";
  out += remote_host;
  out += '|';
  if (closed) {
    std::snprintf(text, sizeof text, "Lmdt=%02d%02d%02d|", hour, minute, second);
    out += text;
  }
  // Resuming at the brace keeps the text's own ending, including a line break after it.
  out += identity.substr(brace);
  return out;
}

bool ParseLimitLine(std::string_view line, std::string &user, long &limit) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
    line.remove_suffix(1);
  std::vector<std::string_view> fields;
  while (!line.empty() && fields.size() < 256) {
    const size_t bar = line.find('|');
    // With no further bar, find gives npos and substr takes the whole rest as the last field.
    const std::string_view field = line.substr(0, bar);
    if (!field.empty())
      fields.push_back(field);
    if (bar == std::string_view::npos)
      break;
    line.remove_prefix(bar + 1);
  }
  if (fields.size() < 2)
    return false;
  std::string_view number = fields[1];
  while (!number.empty() && std::isspace(static_cast<unsigned char>(number.front())))
    number.remove_prefix(1);
  long value = 0;
  size_t digits = 0;
  // Reading stops at the first other character: "12x" gives 12, while "-5" yields no digit and is
  // refused below.
  for (; digits < number.size() && number[digits] >= '0' && number[digits] <= '9'; ++digits) {
    value = value * 10 + (number[digits] - '0');
    if (value > 0x7FFFFFFF)
      return false;
  }
  if (digits == 0 || value <= 0)
    return false;
  // The outputs are written only here, so a refused line leaves the caller's values as they were.
  user.assign(fields[0].data(), fields[0].size());
  limit = value;
  return true;
}

bool EntitlementCheckApplies(int mode, std::string_view branch, std::string_view authorised_user) {
  // Only mode 1 looks at the user; a mode outside 1 to 3 checks nobody.
  switch (mode) {
  case 3:
    return true;
  case 2:
    return branch != "DURUZ4";
  case 1:
    return branch == "DURUZ4" && authorised_user != "LSR7639";
  default:
    return false;
  }
}

uint32_t EntitledMask(std::string_view letters, bool other_index, bool nasdaq_index) {
  const auto has = [&](char c) { return letters.find(c) != std::string_view::npos; };
  uint32_t mask = 0;
  if (has('C'))
    mask |= 1u << 13;
  if (has('F'))
    mask |= (1u << 8) | (1u << 16) | (1u << 17) | (1u << 18);
  const bool all = has('O') && has('X') && has('Q');
  // other_index wins when both index flags are set, so such a symbol needs X even if the letters
  // hold Q.
  const bool quotes = other_index ? has('X') : nasdaq_index ? has('Q') : has('O');
  if (all || quotes)
    mask |= 0xFFu;
  return mask;
}

} // namespace dov::ps4wire

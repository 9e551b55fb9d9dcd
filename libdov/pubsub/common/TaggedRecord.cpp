#include "libdov/pubsub/common/TaggedRecord.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace dov {
namespace {

std::atomic<uint32_t> &UpdateCounter() {
  static std::atomic<uint32_t> counter{1};
  return counter;
}

bool IsTextBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Leading blanks, an optional sign, then digits; no digits give 0.
int64_t ParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsTextBlank(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  int64_t value = 0;
  // At most 14 characters reach here, so the value cannot overflow.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// A price or size as the feed nearly always writes it: an optional '-',
// digits, an optional point and more digits, at most 15 digits in all. The
// digits and the power of ten are exact doubles, so one division rounds the
// value as the full reader does. False for any other text.
bool ParsePlainDecimal(std::string_view text, double &value) {
  static constexpr double kPowerOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr ptrdiff_t kMostDigits = 15;
  const char *at = text.data();
  const char *const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (negative)
    ++at;
  // Past 15 digits the number is thrown away, so its wrap does not matter.
  uint64_t digits = 0;
  const auto takeDigits = [&] {
    for (; at != end; ++at) {
      const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
      if (digit > 9)
        break;
      digits = digits * 10 + digit;
    }
  };
  const char *const whole = at;
  takeDigits();
  const ptrdiff_t wholeDigits = at - whole;
  ptrdiff_t places = 0;
  if (at != end && *at == '.' && wholeDigits > 0) {
    const char *const fraction = ++at;
    takeDigits();
    places = at - fraction;
  }
  if (at != end || wholeDigits == 0 || wholeDigits + places > kMostDigits)
    return false;
  value = static_cast<double>(digits);
  if (places > 0)
    value /= kPowerOfTen[places];
  if (negative)
    value = -value;
  return true;
}

double ParseDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsTextBlank(text[i]))
    ++i;
  if (i < text.size() && text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-')
    ++i;
  double value = 0;
  if (ParsePlainDecimal(text.substr(i), value))
    return value;
  auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0.0;
}

} // namespace

uint32_t CurrentTaggedUpdateNumber() { return UpdateCounter().load(std::memory_order_relaxed); }
uint32_t NextTaggedUpdateNumber() { return UpdateCounter().fetch_add(1, std::memory_order_relaxed) + 1; }

const std::string &SharedText::Text() const {
  static const std::string empty;
  return m_text ? *m_text : empty;
}

void xxTextReader::SkipBlanks() {
  while (!AtEnd() && IsTextBlank(m_text[m_position]))
    ++m_position;
}

int64_t xxTextReader::ReadInt() { return ParseInt(TakeUntil('|', 15, 14)); }

double xxTextReader::ReadDouble() {
  const std::string_view text = TakeUntil('|', 36, 35);
  double value = 0;
  if (!ParsePlainDecimal(text, value))
    value = ParseDouble(text);
  Skip();
  return value;
}

void xxTextReader::ReadSharedText(SharedText &holder) { holder.Assign(TakeUntil('|', m_length, m_length)); }

void xxTextReader::ReadTimestamp(PackedTimestamp &out) {
  if (Peek() == '|' || AtEnd()) {
    out = PackedTimestamp{};
    return;
  }
  std::string_view text = TakeUntil('|', 64, 63);
  if (text.size() == 7) {
    DecodeCompactTimestamp(out, text);
    return;
  }
  plat::SystemTime st;
  if (ParseDateTimeText(std::string(text).c_str(), st))
    out = PackSystemTime(st);
}

void xxTextWriter::WriteInt(int64_t value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;
  m_out.append(buffer, end);
}

void xxTextWriter::WriteUInt(uint64_t value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;
  m_out.append(buffer, end);
}

namespace {

// A value that is a decimal of at most 12 digits, 8 of them after the point,
// to within the double's own error, between 1e-4 and 1e11 (where the general
// form writes fixed): written by hand, the text the general form with 12
// digits gives (the value rounds to that decimal; trailing zeros dropped).
// Prices and sizes are nearly all such; false for everything else.
bool WriteShortDecimal(double value, std::string &out) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e11))
    return false;
  static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  for (size_t places = 0; places < std::size(kScale); ++places) {
    const double scaled = magnitude * kScale[places];
    if (scaled >= 1e12)
      return false;
    // Rounded without a library call: scaled is below 1e12, so a half added
    // and the fraction dropped rounds it; where that differs from round() (a
    // fraction a hair below a half, carried up by the addition) neither
    // result passes the test below.
    const auto rounded = static_cast<double>(static_cast<uint64_t>(scaled + 0.5));
    // Far inside half a unit of the twelfth digit, so the general form's
    // rounding lands on this decimal too.
    if (std::fabs(scaled - rounded) > rounded * 1e-14)
      continue;
    // The digits from the last: the fraction without its trailing zeros,
    // the point when a fraction is left, then the whole part (divisions by
    // ten only, which need no divide instruction).
    auto digits = static_cast<uint64_t>(rounded);
    size_t shown = places;
    while (shown > 0 && digits % 10 == 0) {
      digits /= 10;
      --shown;
    }
    char buffer[32];
    char *const end = buffer + sizeof buffer;
    char *at = end;
    for (size_t i = 0; i < shown; ++i) {
      *--at = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    if (shown > 0)
      *--at = '.';
    do {
      *--at = static_cast<char>('0' + digits % 10);
      digits /= 10;
    } while (digits != 0);
    if (value < 0)
      *--at = '-';
    out.append(at, end);
    return true;
  }
  return false;
}

} // namespace

void xxTextWriter::WriteDoubleField(double value) {
  if (!WriteShortDecimal(value, m_out)) {
    char buffer[40];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    if (error == std::errc())
      m_out.append(buffer, end);
  }
  m_out.push_back('|');
}

bool ScalarCoding::Merge(FieldCoding coding, void *value, uint8_t width, xxTextReader &reader) {
  bool changed = false;
  switch (coding) {
  case FieldCoding::Int32: {
    auto next = static_cast<int32_t>(static_cast<uint32_t>(reader.ReadInt()));
    auto &field = *static_cast<int32_t *>(value);
    changed = next != field;
    field = next;
    reader.Skip();
    break;
  }
  case FieldCoding::UInt32: {
    auto next = static_cast<uint32_t>(reader.ReadInt());
    auto &field = *static_cast<uint32_t *>(value);
    changed = next != field;
    field = next;
    reader.Skip();
    break;
  }
  case FieldCoding::Byte: {
    auto next = static_cast<uint8_t>(reader.ReadInt() & 0xFF);
    auto &field = *static_cast<uint8_t *>(value);
    changed = next != field;
    field = next;
    reader.Skip();
    break;
  }
  case FieldCoding::Char: {
    if (reader.AtEnd())
      return false;
    char next = reader.Peek();
    reader.Skip();
    reader.Skip();
    auto &field = *static_cast<char *>(value);
    changed = next != field;
    field = next;
    break;
  }
  case FieldCoding::Double: {
    double next = reader.ReadDouble();
    auto &field = *static_cast<double *>(value);
    changed = !(next == field);
    field = next;
    break;
  }
  case FieldCoding::SharedText: {
    std::string_view next = reader.TakeUntil('|', 1 << 30, 1 << 30);
    auto &field = *static_cast<SharedText *>(value);
    changed = field.IsAbsent() || field.Text() != next;
    if (changed)
      field.Assign(next);
    reader.Skip();
    break;
  }
  case FieldCoding::FixedText: {
    std::string_view next;
    if (reader.Peek() != '|')
      next = reader.TakeUntil('|', width + 1, width);
    char *field = static_cast<char *>(value);
    changed = std::string_view(field) != next;
    if (changed) {
      std::memset(field, 0, width + 1u);
      if (!next.empty())
        std::memcpy(field, next.data(), next.size());
    }
    reader.Skip();
    break;
  }
  case FieldCoding::Timestamp: {
    PackedTimestamp next;
    reader.ReadTimestamp(next);
    auto &field = *static_cast<PackedTimestamp *>(value);
    changed = ComparePackedTimestamps(next, field) != 0;
    field = next;
    reader.Skip();
    break;
  }
  case FieldCoding::Nested:
    break;
  }
  return changed;
}

void ScalarCoding::Write(FieldCoding coding, const void *value, xxTextWriter &out) {
  switch (coding) {
  case FieldCoding::Int32:
    out.WriteInt(*static_cast<const int32_t *>(value));
    break;
  case FieldCoding::UInt32:
    out.WriteUInt(*static_cast<const uint32_t *>(value));
    break;
  case FieldCoding::Byte:
    out.WriteUInt(*static_cast<const uint8_t *>(value));
    break;
  case FieldCoding::Char:
    out.Put(*static_cast<const char *>(value));
    break;
  case FieldCoding::Double:
    out.WriteDoubleField(*static_cast<const double *>(value));
    return;
  case FieldCoding::SharedText:
    out.Write(static_cast<const SharedText *>(value)->Text());
    break;
  case FieldCoding::FixedText:
    out.Write(static_cast<const char *>(value));
    break;
  case FieldCoding::Timestamp:
    out.Write(EncodeCompactTimestamp(*static_cast<const PackedTimestamp *>(value)));
    break;
  case FieldCoding::Nested:
    return;
  }
  out.Put('|');
}

bool ScalarCoding::Reset(FieldCoding coding, void *value, const void *initial, uint8_t width) {
  switch (coding) {
  case FieldCoding::Int32:
  case FieldCoding::UInt32:
    if (std::memcmp(value, initial, 4) == 0)
      return false;
    std::memcpy(value, initial, 4);
    return true;
  case FieldCoding::Byte:
  case FieldCoding::Char:
    if (*static_cast<char *>(value) == *static_cast<const char *>(initial))
      return false;
    *static_cast<char *>(value) = *static_cast<const char *>(initial);
    return true;
  case FieldCoding::Double: {
    auto &field = *static_cast<double *>(value);
    double start = *static_cast<const double *>(initial);
    if (field == start)
      return false;
    field = start;
    return true;
  }
  case FieldCoding::SharedText: {
    auto &field = *static_cast<SharedText *>(value);
    if (field.IsAbsent())
      return false;
    field.Release();
    return true;
  }
  case FieldCoding::FixedText:
    if (std::memcmp(value, initial, width + 1u) == 0)
      return false;
    std::memcpy(value, initial, width + 1u);
    return true;
  case FieldCoding::Timestamp: {
    auto &field = *static_cast<PackedTimestamp *>(value);
    if (field.IsZero())
      return false;
    field = PackedTimestamp{};
    return true;
  }
  case FieldCoding::Nested:
    break;
  }
  return false;
}

void xxObject_base::Touch(uint32_t n) {
  m_membersBound = std::max(m_membersBound, n);
  RaiseUpdate(n);
}

void xxObject_base::RaiseUpdate(uint32_t n) {
  if (n <= m_update)
    return;
  m_update = n;
  OnTouched();
  if (m_parent)
    m_parent->Touch(n);
}

uint32_t xxObject_base::GetCurrentUpdateNumber() const {
  return m_parent ? m_parent->GetCurrentUpdateNumber() : CurrentTaggedUpdateNumber();
}

void xxObject_base::SetDeleted(bool deleted) {
  m_deleted = deleted;
  RaiseUpdate(GetCurrentUpdateNumber());
}

} // namespace dov

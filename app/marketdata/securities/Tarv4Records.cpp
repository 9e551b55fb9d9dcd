/*
 * Turns binary payloads of the generation-4 feed into stamped option fields, series entries and
 * name lists, and writes those that changed after a given stamp back out. An option's decode walks
 * the payload twice with the same code, first dry and then applying, so a malformed payload
 * changes nothing. Blocks are routed by tag: 0 to the series, 101 to the option's own fields, 200
 * and up to the name lists. Changes carry the caller's update number or one from the shared
 * counter, and encoding compares these with the receiver's last stamp and filters fields and lists
 * by interest bits.
 */
#include "app/marketdata/securities/Tarv4Records.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

// A cursor over one block of a payload. A read that would pass the block's
// end marks the payload malformed; the ends the format defines (no more
// bytes, a zero-length block, a width code above 2) are plain ends. In a dry
// run the decoders only walk the bytes, so that a malformed payload is found
// before any of it is applied.
class Tarv4Reader {
public:
  // End is no failure: callers stop there, keep what they read before it and report success. Bad
  // is what makes a decode return false.
  enum class Read { Ok, End, Bad };

  // The bytes are borrowed and must outlive the reader. Begin and end are offsets from the start
  // of the whole payload, so a position taken from a nested block's reader can be reported as an
  // error offset without adjustment.
  Tarv4Reader(const unsigned char *bytes, int32_t begin, int32_t end, bool apply)
      : m_bytes(bytes), m_pos(begin), m_end(end), m_apply(apply) {}

  bool Apply() const { return m_apply; }
  int32_t Position() const { return m_pos; }
  int32_t End() const { return m_end; }
  int32_t BytesLeft() const { return m_pos < m_end ? m_end - m_pos : 0; }

  bool Byte(uint8_t &out) {
    if (m_pos >= m_end)
      return false;
    out = m_bytes[m_pos++];
    return true;
  }
  // Valid only after a successful Byte. It hands a tag the current decoder does not own back to
  // its caller, as when a series' fields end at the marker of the next series.
  void Unread() { --m_pos; }

  // `count` bytes little-endian; false (malformed) when they run past.
  bool Little(int count, uint64_t &out) {
    // Comparing the remaining bytes with the count, rather than adding the count to the position,
    // cannot overflow. The position moves only on success, so it still points at the value that
    // ran past the end.
    if (m_end - m_pos < count)
      return false;
    out = 0;
    for (int i = 0; i < count; ++i)
      out |= static_cast<uint64_t>(m_bytes[m_pos + i]) << (8 * i);
    m_pos += count;
    return true;
  }

  bool Skip(uint64_t count) {
    // The cast needs the position to be at or before the end: a negative difference would become a
    // huge unsigned number and pass the check.
    if (static_cast<uint64_t>(m_end - m_pos) < count)
      return false;
    m_pos += static_cast<int32_t>(count);
    return true;
  }

  // A width code and a length; End for a code above 2.
  Read Length(uint64_t &length) {
    // Codes 0, 1 and 2 mean a length of 1, 2 or 4 bytes. For example 01 2C 01 is a two-byte length
    // of 300. On End the code byte has already been consumed.
    uint8_t code = 0;
    if (!Byte(code))
      return Read::Bad;
    if (code > 2)
      return Read::End;
    return Little(code == 0 ? 1 : code == 1 ? 2 : 4, length) ? Read::Ok : Read::Bad;
  }

  // A counted string; End at the block's end or for a width code above 2.
  Read Counted(std::string &out, bool emptyIsEnd) {
    if (m_pos >= m_end)
      return Read::End;
    uint64_t length = 0;
    Read r = Length(length);
    if (r != Read::Ok)
      return r;
    if (static_cast<uint64_t>(m_end - m_pos) < length)
      return Read::Bad;
    // An empty series symbol or list name ends its block, while an empty text field is a real
    // value that clears the field; the flag tells the two apart.
    if (length == 0 && emptyIsEnd)
      return Read::End;
    // A dry run checks the bounds and moves on but leaves the output as it was, so callers must
    // not use the string then.
    if (m_apply)
      out.assign(reinterpret_cast<const char *>(m_bytes + m_pos), static_cast<size_t>(length));
    m_pos += static_cast<int32_t>(length);
    return Read::Ok;
  }

  // A number of types 3-7 as a double; End for any other type.
  Read Number(double &out) {
    uint8_t type = 0;
    if (!Byte(type))
      return Read::Bad;
    uint64_t raw = 0;
    switch (type) {
    case dov::kCodeUInt8:
    case dov::kCodeUInt16:
    case dov::kCodeUInt32:
      if (!Little(type == dov::kCodeUInt8 ? 1 : type == dov::kCodeUInt16 ? 2 : 4, raw))
        return Read::Bad;
      out = static_cast<double>(raw);
      return Read::Ok;
    case dov::kCodeHundredths: {
      if (!Little(4, raw))
        return Read::Bad;
      // The bits are copied rather than converted, because the four bytes are already a float.
      // Dividing as a double keeps the result closer to the decimal price: 1025 becomes 10.25.
      float f;
      const uint32_t bits = static_cast<uint32_t>(raw);
      std::memcpy(&f, &bits, sizeof f);
      out = static_cast<double>(f) / 100.0;
      return Read::Ok;
    }
    case dov::kCodeDouble:
      if (!Little(8, raw))
        return Read::Bad;
      std::memcpy(&out, &raw, sizeof out);
      return Read::Ok;
    default:
      return Read::End;
    }
  }

  // An unsigned number of types 3-5; End for any other type.
  Read Unsigned(uint32_t &out) {
    uint8_t type = 0;
    if (!Byte(type))
      return Read::Bad;
    // The range test relies on the three unsigned codes being consecutive, 3 to 5. Any other type
    // ends the block instead of being converted.
    if (type < dov::kCodeUInt8 || type > dov::kCodeUInt32)
      return Read::End;
    uint64_t raw = 0;
    if (!Little(type == dov::kCodeUInt8 ? 1 : type == dov::kCodeUInt16 ? 2 : 4, raw))
      return Read::Bad;
    out = static_cast<uint32_t>(raw);
    return Read::Ok;
  }

  // A value of a tag the record does not keep, skipped by its type byte.
  bool SkipValue() {
    uint8_t type = 0;
    if (!Byte(type))
      return false;
    // The length follows from the type byte alone, so tags unknown here can be passed over and the
    // fields after them still read. The three string codes are followed by a length of 1, 2 or 4
    // bytes and then the text.
    uint64_t length = 0;
    switch (type) {
    case dov::kCodeString8:
    case dov::kCodeString16:
    case dov::kCodeString32:
      return Little(type == 0 ? 1 : type == 1 ? 2 : 4, length) && Skip(length);
    case dov::kCodeUInt8:
      return Skip(1);
    case dov::kCodeUInt16:
      return Skip(2);
    case dov::kCodeUInt32:
    case dov::kCodeHundredths:
      return Skip(4);
    case dov::kCodeDouble:
      return Skip(8);
    default:
      return true; // a type byte alone
    }
  }

private:
  const unsigned char *m_bytes;
  int32_t m_pos;
  int32_t m_end;
  bool m_apply;
};

namespace {

constexpr const char *kTarv4RecordsSource = "Tarv4Records";
using Read = Tarv4Reader::Read;

// A gate is a set of interest bits: a field is sent when its gate shares at least one bit with the
// receiver's mask. The quote gate is the detail gate plus 0x10000, so a mask of 0x10000 alone gets
// the ask but not the ask size.
constexpr uint32_t kGateQuote = 0x12240;
constexpr uint32_t kGateDetail = 0x2240;

// A row belongs to its tag by position, index = tag - kFirstTag, so a row added or removed in the
// middle would shift every later tag to the wrong kind and gate.
constexpr Tarv4Tag kOptionTags[CTarv4Option::kLastTag - CTarv4Option::kFirstTag + 1] = {
    {Tarv4Kind::Text, kGateQuote},      // 102 ask exchange
    {Tarv4Kind::Text, kGateQuote},      // 103 bid exchange / time text
    {Tarv4Kind::Number, kGateQuote},    // 104 ask
    {Tarv4Kind::Unsigned, kGateDetail}, // 105 ask size
    {Tarv4Kind::Number, kGateQuote},    // 106 bid
    {Tarv4Kind::Unsigned, kGateDetail}, // 107 bid size
    {Tarv4Kind::Text, kGateDetail},     // 108
    {Tarv4Kind::Number, kGateQuote},    // 109 previous close
    {Tarv4Kind::Text, kGateDetail},     // 110
    {Tarv4Kind::Number, kGateQuote},    // 111 last
    {Tarv4Kind::Unsigned, kGateDetail}, // 112
    {Tarv4Kind::Unsigned, kGateDetail}, // 113 volume
    {Tarv4Kind::Unsigned, 0x240},       // 114 open interest
    {Tarv4Kind::Text, kGateDetail},     // 115 underlying
    {Tarv4Kind::Unsigned, kGateDetail}, // 116 lots
    {Tarv4Kind::Number, 0x10280},       // 117 volatility / currency close
    {Tarv4Kind::Byte, kGateDetail},     // 118
    {Tarv4Kind::Byte, kGateDetail},     // 119
    {Tarv4Kind::Byte, kGateDetail},     // 120
    {Tarv4Kind::Byte, kGateDetail},     // 121
    {Tarv4Kind::Byte, kGateDetail},     // 122
    {Tarv4Kind::Byte, kGateDetail},     // 123 tick direction
    {Tarv4Kind::Number, kGateQuote},    // 124 open
    {Tarv4Kind::Number, kGateQuote},    // 125 high
    {Tarv4Kind::Number, kGateQuote},    // 126 low
    {Tarv4Kind::Unsigned, kGateQuote},  // 127 expiration / settlement
    {Tarv4Kind::Unsigned, 0x40},        // 128 instrument flags
    {Tarv4Kind::Text, 0x40},            // 129
    {Tarv4Kind::Unsigned, 0x40},        // 130 multiplier
    {Tarv4Kind::Byte, kGateDetail},     // 131
};

// The order the fields go out in; the bytes 119-122 travel before 117.
constexpr int kOptionSendOrder[] = {102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                                    119, 120, 121, 122, 117, 118, 123, 124, 125, 126, 127, 128, 129, 130, 131};

// Indexed by position like the option table, starting at tag 2. Tag 1 is left out because it marks
// the start of the next series.
constexpr Tarv4Tag kOptionDataTags[CTarv4OptionData::kLastTag - CTarv4OptionData::kFirstTag + 1] = {
    {Tarv4Kind::Number, 0x68001},   // 2
    {Tarv4Kind::Number, 0x68801},   // 3 ask
    {Tarv4Kind::Number, 0x68801},   // 4 bid
    {Tarv4Kind::Unsigned, 0x8002},  // 5
    {Tarv4Kind::Raw32, 0x68004},    // 6
    {Tarv4Kind::Unsigned, 0x8808},  // 7
    {Tarv4Kind::Unsigned, 0x8808},  // 8
    {Tarv4Kind::Unsigned, 0x10},    // 9
    {Tarv4Kind::Number, 0x68001},   // 10
    {Tarv4Kind::Unsigned, 0x68001}, // 11
    {Tarv4Kind::Unsigned, 0x68001}, // 12
    {Tarv4Kind::Unsigned, 0x8002},  // 13
    {Tarv4Kind::Byte, 0x68001},     // 14
    {Tarv4Kind::Byte, 0x68001},     // 15
    {Tarv4Kind::Text, 0x68001},     // 16
};

// Entry i gates the list that travels as block 200 + i.
constexpr uint32_t kListGates[CTarv4Option::kListCount] = {0x20, 0x80, 0x1100, 0x4400, 0x10000};

// Tags the clearing of unsupplied fields leaves alone: they describe the
// instrument rather than quote it.
bool NeverCleared(int tag) { return tag == 115 || tag == 127 || tag == 128 || tag == 129 || tag == 130; }

// Looks only at the member the kind uses. The clearing code skips fields that are already zero, so
// they get no new stamp and are not sent again.
bool IsZero(const Tarv4Field &f, Tarv4Kind kind) {
  switch (kind) {
  case Tarv4Kind::Text:
    return f.text.empty();
  case Tarv4Kind::Number:
    return f.number == 0;
  default:
    return f.whole == 0;
  }
}

// Leaves the update stamp alone; the caller must set it, or receivers would not learn that the
// value is gone.
void Zero(Tarv4Field &f) {
  f.number = 0;
  f.whole = 0;
  f.text.clear();
}

// Reads one value of `kind`; on Ok and when applying, `changed` tells
// whether it differs from the field (and the field then holds it). Every
// number of these records is a price (or a time of day, a volatility, a
// close): one that no price can be is refused with a log line, the field
// keeps what it held and the payload goes on (`refused`).
Read ReadValue(Tarv4Reader &reader, Tarv4Kind kind, Tarv4Field &field, bool &changed, bool &refused,
               const std::string &record, int tag) {
  // Both flags are reset first, so they are meaningful on every return path. An unchanged value
  // leaves `changed` false, which keeps the old stamp and saves sending the value again.
  changed = false;
  refused = false;
  switch (kind) {
  case Tarv4Kind::Text: {
    // Read into a local so that the old text is still there to compare with, and stays untouched
    // when the read fails.
    std::string text;
    Read r = reader.Counted(text, false);
    if (r == Read::Ok && reader.Apply() && text != field.text) {
      field.text = std::move(text);
      changed = true;
    }
    return r;
  }
  case Tarv4Kind::Number: {
    double value = 0;
    Read r = reader.Number(value);
    if (r != Read::Ok || !reader.Apply())
      return r;
    // The field's name is only made for a refusal.
    if (const auto price = dov::CheckQuotePrice(value, {}); !price) {
      const auto named = dov::CheckQuotePrice(value, "tag " + std::to_string(tag));
      BugOutLog(1, kTarv4RecordsSource, __LINE__, "CTarv4Data::Decode[%s] %s", record.c_str(),
                named.error().Describe().c_str());
      refused = true;
      return r;
    }
    if (!(value == field.number)) {
      field.number = value;
      changed = true;
    }
    return r;
  }
  case Tarv4Kind::Unsigned: {
    uint32_t value = 0;
    Read r = reader.Unsigned(value);
    if (r == Read::Ok && reader.Apply() && value != field.whole) {
      field.whole = value;
      changed = true;
    }
    return r;
  }
  case Tarv4Kind::Byte: {
    uint8_t type = 0;
    if (!reader.Byte(type))
      return Read::Bad;
    // A byte field accepts just the one-byte type, even though a wider type could carry the same
    // number.
    if (type != dov::kCodeUInt8)
      return Read::End;
    uint8_t value = 0;
    if (!reader.Byte(value))
      return Read::Bad;
    if (reader.Apply() && value != field.whole) {
      field.whole = value;
      changed = true;
    }
    return Read::Ok;
  }
  case Tarv4Kind::Raw32: {
    uint64_t raw = 0;
    // This kind has no type byte on the wire, just four bytes, so SkipValue could not step over
    // it.
    if (!reader.Little(4, raw))
      return Read::Bad;
    if (reader.Apply() && static_cast<uint32_t>(raw) != field.whole) {
      field.whole = static_cast<uint32_t>(raw);
      changed = true;
    }
    return Read::Ok;
  }
  case Tarv4Kind::None:
    break;
  }
  return Read::End;
}

// The mirror of ReadValue: each kind must be written in a form its reader accepts, and Raw32
// therefore goes out without a type byte. A change to one function needs the matching change in
// the other.
void AppendValue(std::string &buffer, Tarv4Kind kind, const Tarv4Field &field) {
  switch (kind) {
  case Tarv4Kind::Text:
    dov::AppendLengthPrefixed(buffer, field.text);
    break;
  case Tarv4Kind::Number:
    AppendNumberValue(buffer, field.number);
    break;
  case Tarv4Kind::Unsigned:
    AppendUnsignedValue(buffer, field.whole);
    break;
  case Tarv4Kind::Byte:
    buffer.push_back(static_cast<char>(dov::kCodeUInt8));
    buffer.push_back(static_cast<char>(field.whole & 0xFF));
    break;
  case Tarv4Kind::Raw32:
    dov::AppendInt32(buffer, field.whole);
    break;
  case Tarv4Kind::None:
    break;
  }
}

// Writes the tag, a width code, the little-endian length and the content, as Tarv4Reader::Length
// expects. A content of 300 bytes gives the length bytes 01 2C 01. Callers leave out empty
// contents, since a block of length zero ends the payload for the decoder.
void AppendBlock(std::string &out, uint8_t tag, std::string_view content) {
  out.push_back(static_cast<char>(tag));
  const size_t n = content.size();
  if (n < 256) {
    out.push_back(0);
    out.push_back(static_cast<char>(n));
  } else if (n < 65536) {
    out.push_back(1);
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
  } else {
    out.push_back(2);
    dov::AppendInt32(out, static_cast<uint32_t>(n));
  }
  out.append(content);
}

// Matches upper-case names exactly and returns 1 to 12; 0 means the text is no month.
int MonthOf(std::string_view text) {
  static const char *const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int i = 0; i < 12; ++i)
    if (text == kMonths[i])
      return i + 1;
  return 0;
}

// Keeps empty pieces, so "A__B" gives "A", "" and "B", and an empty text gives one empty piece.
// The first piece therefore exists for any input.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos)
      return pieces;
    start = at + 1;
  }
}

} // namespace

// GoogleTest finds this overload through the argument's namespace and uses it to show a field in a
// failed expectation.
void PrintTo(const Tarv4Field &field, std::ostream *os) {
  *os << "{number " << field.number << ", whole " << field.whole << ", text \"" << field.text << "\", updated "
      << field.updated << "}";
}

Tarv4Tag OptionTag(int tag) {
  // A tag outside the table gets a default entry; the field decoders skip a value by its type byte
  // when the kind is None.
  if (tag < CTarv4Option::kFirstTag || tag > CTarv4Option::kLastTag)
    return {};
  return kOptionTags[tag - CTarv4Option::kFirstTag];
}

Tarv4Tag OptionDataTag(int tag) {
  if (tag < CTarv4OptionData::kFirstTag || tag > CTarv4OptionData::kLastTag)
    return {};
  return kOptionDataTags[tag - CTarv4OptionData::kFirstTag];
}

// ---- value writers ----

void AppendNumberValue(std::string &buffer, double value) {
  // The range is tested before the cast because converting a double that does not fit into
  // uint32_t is undefined. Positive whole numbers take the shortest integer form, so 300 is type
  // UInt16 with bytes 2C 01. Zero and negative numbers fall through to the forms below.
  if (value > 0 && value <= 4294967295.0 && value == static_cast<double>(static_cast<uint32_t>(value))) {
    const uint32_t whole = static_cast<uint32_t>(value);
    if (whole < 256) {
      buffer.push_back(static_cast<char>(dov::kCodeUInt8));
      buffer.push_back(static_cast<char>(whole));
    } else if (whole <= 65535) {
      buffer.push_back(static_cast<char>(dov::kCodeUInt16));
      buffer.push_back(static_cast<char>(whole & 0xFF));
      buffer.push_back(static_cast<char>(whole >> 8));
    } else {
      buffer.push_back(static_cast<char>(dov::kCodeUInt32));
      dov::AppendInt32(buffer, whole);
    }
    return;
  }
  // Hundredths travel as a float, which holds whole numbers exactly only up
  // to 2^24; larger ones go as a double so that no price is rounded.
  const double hundredths = value * 100.0;
  // 10.25 becomes 1025 hundredths and fits the float form. A value such as 0.001 gives a fraction
  // and goes as a double, as does any value whose product with 100 is not exactly whole, or is not
  // finite.
  if (std::isfinite(hundredths) && std::fabs(hundredths) <= 16777216.0 && hundredths == std::trunc(hundredths)) {
    const float f = static_cast<float>(hundredths);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    buffer.push_back(static_cast<char>(dov::kCodeHundredths));
    dov::AppendInt32(buffer, bits);
    return;
  }
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  buffer.push_back(static_cast<char>(dov::kCodeDouble));
  for (int i = 0; i < 8; ++i)
    buffer.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void AppendUnsignedValue(std::string &buffer, uint32_t value) {
  // The shortest form wins: 255 takes two bytes with its type, 256 takes three and 65536 takes
  // five. Zero is written as a one-byte value.
  if (value < 256) {
    buffer.push_back(static_cast<char>(dov::kCodeUInt8));
    buffer.push_back(static_cast<char>(value));
  } else if (value > 65535) {
    buffer.push_back(static_cast<char>(dov::kCodeUInt32));
    dov::AppendInt32(buffer, value);
  } else {
    buffer.push_back(static_cast<char>(dov::kCodeUInt16));
    buffer.push_back(static_cast<char>(value & 0xFF));
    buffer.push_back(static_cast<char>(value >> 8));
  }
}

// ---- CTarv4OptionData ----

CTarv4OptionData::CTarv4OptionData(std::string name, Tarv4UpdateCounter &counter)
    : m_name(std::move(name)), m_counter(counter) {}

const Tarv4Field &CTarv4OptionData::NoField() {
  // A static object, so a reference to it stays valid however long the caller keeps it.
  static const Tarv4Field kNone;
  return kNone;
}

// Takes no new stamp, so receivers are not told of the reset. ClearUnsuppliedStamp is the one that
// zeroes fields and stamps them for sending.
void CTarv4OptionData::ResetFields() {
  for (Tarv4Field &f : m_fields)
    f = Tarv4Field{};
  m_newest = 0;
}

bool CTarv4OptionData::DecodeFields(Tarv4Reader &reader, uint32_t update) {
  uint8_t tag = 0;
  while (reader.Byte(tag)) {
    // Tags 2 to 100 belong to a series. Anything else, usually the marker 1 of the next series,
    // goes back to the reader for COptions::Load, and the fields so far count as complete.
    if (tag < 2 || tag > 100) {
      reader.Unread();
      return true;
    }
    const Tarv4Tag known = OptionDataTag(tag);
    if (known.kind == Tarv4Kind::None) {
      if (!reader.SkipValue())
        return false;
      continue;
    }
    // A dry run reads the value without writing the field.
    Tarv4Field &field = m_fields[tag - kFirstTag];
    bool changed = false, refused = false;
    Read r = ReadValue(reader, known.kind, field, changed, refused, m_name, tag);
    if (r == Read::Bad)
      return false;
    if (r == Read::End) {
      // A value of an unexpected type: nothing after it can be trusted, so
      // the block ends here.
      reader.Skip(static_cast<uint64_t>(reader.BytesLeft()));
      return true;
    }
    // Only a real change moves the stamp; a refused price arrives here with `changed` false and so
    // leaves the field and its stamp as they were.
    if (changed) {
      field.updated = update;
      if (update > m_newest)
        m_newest = update;
    }
  }
  return true;
}

void CTarv4OptionData::AppendFields(std::string &buffer, uint32_t since, uint32_t mask, uint32_t &newest) const {
  // The marker and name are written before it is known whether any field follows, and the buffer
  // is cut back to this size if none does, so a series without news takes no bytes.
  const size_t start = buffer.size();
  buffer.push_back(1);
  dov::AppendLengthPrefixed(buffer, m_name);
  const size_t head = buffer.size();
  uint32_t written = 0;
  for (int tag = kFirstTag; tag <= kLastTag; ++tag) {
    const Tarv4Field &f = m_fields[tag - kFirstTag];
    const Tarv4Tag known = kOptionDataTags[tag - kFirstTag];
    // A field goes out when it is newer than the receiver's stamp and its gate meets the mask.
    // With mask 0x800 the ask (gate 0x68801) passes, while tag 5 (gate 0x8002) does not.
    if (f.updated <= since || !(known.gate & mask))
      continue;
    buffer.push_back(static_cast<char>(tag));
    AppendValue(buffer, known.kind, f);
    if (f.updated > written)
      written = f.updated;
  }
  if (buffer.size() == head) {
    buffer.resize(start);
    return;
  }
  // Raised only by fields actually written; fields held back by the mask do not count.
  if (written > newest)
    newest = written;
}

uint32_t CTarv4OptionData::Encode(std::string &out, uint32_t since, uint32_t mask) {
  // The output is replaced, not extended. It stays empty, and the result is 0, when no field
  // qualifies.
  out.clear();
  uint32_t newest = 0;
  AppendFields(out, since, mask, newest);
  return newest;
}

bool CTarv4OptionData::Decode(std::string_view payload, uint32_t update, size_t &badOffset) {
  badOffset = 0;
  // An empty payload is a success that changes nothing. One too large for the reader's 32-bit
  // positions fails with offset 0.
  if (payload.empty() || payload.size() > INT32_MAX)
    return payload.empty();
  const auto *p = reinterpret_cast<const unsigned char *>(payload.data());
  const auto length = static_cast<int32_t>(payload.size());
  // The dry walk finds a malformed payload before any field is written. The second walk reads the
  // same bytes along the same path, so it does not meet a new error.
  Tarv4Reader check(p, 0, length, false);
  if (!DecodeFields(check, update)) {
    badOffset = static_cast<size_t>(check.Position());
    return false;
  }
  Tarv4Reader reader(p, 0, length, true);
  return DecodeFields(reader, update);
}

uint32_t CTarv4OptionData::ClearUnsuppliedStamp(uint32_t mask) {
  const uint32_t u = m_counter.Next();
  for (int tag = kFirstTag; tag <= kLastTag; ++tag) {
    Tarv4Field &f = m_fields[tag - kFirstTag];
    const Tarv4Tag known = kOptionDataTags[tag - kFirstTag];
    // Keeps what the mask still supplies. Other non-zero fields are zeroed with the new stamp, so
    // that the next Encode whose mask covers them sends the zero.
    if ((known.gate & mask) || IsZero(f, known.kind))
      continue;
    Zero(f);
    f.updated = u;
  }
  if (u > m_newest)
    m_newest = u;
  return u;
}

void CTarv4OptionData::ClearUnsupplied(uint32_t mask) { ClearUnsuppliedStamp(mask); }

// ---- COptions ----

CTarv4OptionData *COptions::Find(const std::string &symbol) const {
  // The entry belongs to m_array, which holds it by unique_ptr, so the pointer survives growth of
  // the array. An unknown symbol gives null.
  auto it = m_map.find(symbol);
  return it == m_map.end() ? nullptr : it->second.entry;
}

CTarv4OptionData *COptions::FindOrAdd(const std::string &symbol) { return m_array[FindOrAddAt(symbol)].get(); }

size_t COptions::FindOrAddAt(const std::string &symbol) {
  // A payload's series mostly come in the order of the last one: the entry
  // after the last found is tried before the map.
  const size_t guess = m_next < m_array.size() ? m_next : 0;
  if (guess < m_array.size() && m_array[guess]->Name() == symbol) {
    m_next = guess + 1;
    return guess;
  }
  if (const auto it = m_map.find(symbol); it != m_map.end()) {
    m_next = it->second.index + 1;
    return it->second.index;
  }
  // Both vectors grow together: m_tops[i] describes m_array[i], so every entry added to one must
  // be added to the other at the same index.
  if (m_array.size() == m_array.capacity()) {
    m_array.reserve(m_array.empty() ? 100 : m_array.capacity() * 2);
    m_tops.reserve(m_array.capacity());
  }
  m_array.push_back(std::make_unique<CTarv4OptionData>(symbol, m_counter));
  m_tops.push_back({.named = !symbol.empty()});
  m_map.emplace(symbol, Slot{m_array.back().get(), m_array.size() - 1});
  m_next = m_array.size();
  return m_array.size() - 1;
}

void COptions::RefreshTop(size_t index) {
  const CTarv4OptionData &entry = *m_array[index];
  Tarv4SeriesTop &top = m_tops[index];
  // These are copies that do not follow the entry by themselves. Code that changes an entry's
  // fields must refresh its top afterwards, as Load and the option's ClearUnsupplied do.
  top.bid = entry.GetNumber(4);
  top.ask = entry.GetNumber(3);
  top.bidSize = entry.GetUnsigned(8);
  top.askSize = entry.GetUnsigned(7);
}

void COptions::RefreshTops() {
  for (size_t i = 0; i < m_array.size(); ++i)
    RefreshTop(i);
}

bool COptions::Load(Tarv4Reader &reader, uint32_t update) {
  while (reader.BytesLeft() > 0) {
    uint8_t marker = 0;
    reader.Byte(marker);
    // Each series starts with the byte 1, then its symbol and fields. Another byte ends the block
    // without an error.
    if (marker != 1)
      return true;
    std::string symbol;
    Read r = reader.Counted(symbol, true);
    if (r == Read::Bad)
      return false;
    if (r == Read::End)
      return true;
    if (!reader.Apply()) {
      // A dry run changes no entry: one entry walks every series' fields.
      if (!m_check)
        m_check = std::make_unique<CTarv4OptionData>(std::string(), m_counter);
      if (!m_check->DecodeFields(reader, update))
        return false;
      continue;
    }
    // Reached only when applying, so a payload rejected in the dry run adds no series.
    const size_t at = FindOrAddAt(symbol);
    if (!m_array[at]->DecodeFields(reader, update))
      return false;
    RefreshTop(at);
    // Raised even when no field changed. It only lets Encode skip all series quickly; each entry's
    // own newest stamp decides whether it is written.
    RaiseNewest(update);
  }
  return true;
}

// ---- CTarv4NameList ----

const CTarv4NameList::Entry *CTarv4NameList::Add(const std::string &name, uint32_t update) {
  // A name already listed keeps its first stamp and yields null, so repeating it does not send it
  // again.
  if (m_index.find(name) != m_index.end())
    return nullptr;
  // An update of 0 asks for a fresh stamp from the shared counter.
  if (update == 0)
    update = m_counter.Next();
  if (m_entries.size() == m_entries.capacity())
    m_entries.reserve(m_entries.empty() ? 100 : m_entries.capacity() * 2);
  m_entries.push_back(Entry{name, update});
  m_index.emplace(name, m_entries.size() - 1);
  if (update > m_newest)
    m_newest = update;
  // Points into the vector, so it is valid only until a later Add makes the vector grow.
  return &m_entries.back();
}

bool CTarv4NameList::Load(Tarv4Reader &reader, uint32_t count, uint32_t update) {
  // The count is an upper limit. Reading also stops at the block's end or at an empty name, so a
  // count larger than the names present is no error and reserves no memory.
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    Read r = reader.Counted(name, true);
    if (r == Read::Bad)
      return false;
    if (r == Read::End)
      return true;
    if (reader.Apply())
      Add(name, update);
  }
  return true;
}

// ---- CTarv4Option ----

CTarv4Option::CTarv4Option(std::string name, Tarv4UpdateCounter &counter, TimeOfDay timeOfDay)
    : m_name(std::move(name)), m_counter(counter), m_timeOfDay(std::move(timeOfDay)),
      m_options(counter), m_lists{CTarv4NameList(counter), CTarv4NameList(counter), CTarv4NameList(counter),
                                  CTarv4NameList(counter), CTarv4NameList(counter)} {
  // An empty function gets the New York clock. This must come before any decode, since the probe
  // calls it without a check.
  if (!m_timeOfDay)
    m_timeOfDay = NewYorkTimeOfDaySeconds;
  m_probe = strcasecmp(m_name.c_str(), "XYZ") == 0;
  ParseName();
}

void CTarv4Option::ParseName() {
  if (m_name.find('_') == std::string::npos)
    return;
  // For example IBM_CALL_15JAN27_100 gives underlying IBM, kind 1, day 15, month 1, year 27 and
  // strike 100. Parsing stops at the first piece that is missing or does not fit, and the
  // underlying and kind found before it stay set.
  const std::vector<std::string> pieces = SplitAt(std::string_view(m_name).substr(0, 255), '_');
  m_underlying = pieces[0];
  if (pieces.size() < 2)
    return;
  if (pieces[1] == "CALL")
    m_kind = 1;
  else if (pieces[1] == "PUT")
    m_kind = 2;
  else
    return;
  if (pieces.size() < 3)
    return;
  const std::string_view expiry = pieces[2];
  std::string_view dayText;
  std::string_view yearText;
  std::string monthText;
  // Five characters are month and year (JAN27), which leaves the day at 0. Seven put the day in
  // front (15JAN27). Any other length is taken as no expiry.
  if (expiry.size() == 5) {
    yearText = expiry.substr(3);
    monthText = expiry.substr(0, 3);
  } else if (expiry.size() == 7) {
    dayText = expiry.substr(0, 2);
    yearText = expiry.substr(5);
    monthText = expiry.substr(2, 3);
  } else {
    return;
  }
  const dov::NumberOr<int32_t> year = dov::ReadInt32InRange(yearText, "expiry year", 0, 99);
  const dov::NumberOr<int32_t> day =
      dayText.empty() ? dov::NumberOr<int32_t>(0, 0) : dov::ReadInt32InRange(dayText, "expiry day", 1, 31);
  m_year = year ? *year : 0;
  m_day = day ? *day : 0;
  const int month = MonthOf(monthText);
  if (month == 0)
    return;
  // The name comes from the feed: an expiry that is no date leaves the
  // option without one rather than with a day or year of its junk.
  if (!year || !day) {
    BugOutLog(1, kTarv4RecordsSource, __LINE__, "CTarv4Option::ParseName[%s] %s", m_name.c_str(),
              (year ? day : year).error().Describe().c_str());
    m_day = 0;
    m_year = 0;
    return;
  }
  m_month = month;
  if (pieces.size() < 4)
    return;
  const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(pieces[3], "strike");
  // A strike that cannot be read is logged and leaves m_strike unset, but the expiry parsed above
  // is kept.
  if (!strike) {
    BugOutLog(1, kTarv4RecordsSource, __LINE__, "CTarv4Option::ParseName[%s] %s", m_name.c_str(),
              strike.error().Describe().c_str());
    return;
  }
  m_strike = *strike;
}

const Tarv4Field &CTarv4Option::NoField() {
  static const Tarv4Field kNone;
  return kNone;
}

void CTarv4Option::ResetFields() {
  // Resets the option's own fields only; the series and the name lists keep their contents.
  for (Tarv4Field &f : m_fields)
    f = Tarv4Field{};
  m_newest = 0;
  ++m_changes;
}

void CTarv4Option::Stamp(int tag, uint32_t update) {
  // The tag must lie within the table, because the index is not checked. The newest stamp never
  // moves back, even for an older update.
  m_fields[tag - kFirstTag].updated = update;
  if (update > m_newest)
    m_newest = update;
}

bool CTarv4Option::DecodeFields(Tarv4Reader &reader, uint32_t update, bool &sawLast) {
  uint8_t tag = 0;
  while (reader.Byte(tag)) {
    // Tags 132 to 199 still belong to this block but have no table entry, so they are skipped by
    // type. A tag below 102 or from 200 up ends the fields.
    if (tag < kFirstTag || tag > 199) {
      reader.Unread();
      return true;
    }
    const Tarv4Tag known = OptionTag(tag);
    if (known.kind == Tarv4Kind::None) {
      if (!reader.SkipValue())
        return false;
      continue;
    }
    // The latency probe keeps the server's time in 106 and its own receipt
    // time in 111, so that the two can be compared.
    int target = tag;
    if (m_probe && tag == 106)
      target = 0;
    else if (m_probe && tag == 111)
      target = 106;
    // Takes the value in a dry run and for the probe's tag 106, so that it is read and checked but
    // no member changes.
    Tarv4Field scratch;
    Tarv4Field &field = reader.Apply() && target != 0 ? m_fields[target - kFirstTag] : scratch;
    bool changed = false, refused = false;
    Read r = ReadValue(reader, known.kind, field, changed, refused, m_name, tag);
    if (r == Read::Bad)
      return false;
    if (r == Read::End) {
      reader.Skip(static_cast<uint64_t>(reader.BytesLeft()));
      return true;
    }
    // A refused price is not stamped. For the probe this also leaves sawLast false, and
    // DecodeBlocks then supplies the receipt time.
    if (!reader.Apply() || target == 0 || refused)
      continue;
    if (m_probe && tag == 111) {
      // The probe stamps both times even if the server's time is unchanged, so every arrival
      // counts as an update.
      Stamp(106, update);
      m_fields[111 - kFirstTag].number = m_timeOfDay();
      Stamp(111, update);
      sawLast = true;
      continue;
    }
    // The probe's redirected tags have left the loop body by now, so tag and target are the same.
    if (changed)
      Stamp(tag, update);
    // The value is a date ending in its day, so 20260116 gives 16. This replaces the day from the
    // name, which is 0 for a five-character expiry.
    if (tag == 127)
      m_day = static_cast<int>(field.whole % 100);
  }
  return true;
}

bool CTarv4Option::DecodeBlocks(const void *bytes, int32_t length, uint32_t update, bool apply, int32_t &badOffset) {
  const auto *p = static_cast<const unsigned char *>(bytes);
  Tarv4Reader outer(p, 0, length, apply);
  bool sawLast = false;
  // A block needs at least a tag and a width code, so a single byte left over is ignored.
  while (outer.BytesLeft() >= 2) {
    // If the block's header is bad, the offset reported is that of its tag; an error inside the
    // block replaces it with the inner reader's position.
    badOffset = outer.Position();
    uint8_t tag = 0;
    outer.Byte(tag);
    uint64_t size = 0;
    Read r = outer.Length(size);
    if (r == Read::End)
      break;
    if (r == Read::Bad)
      return false;
    if (size == 0)
      break;
    if (static_cast<uint64_t>(outer.BytesLeft()) < size)
      return false;
    const int32_t begin = outer.Position();
    const int32_t end = begin + static_cast<int32_t>(size);
    // The inner reader is confined to this block, so a value with a wrong length cannot run into
    // the next one.
    Tarv4Reader block(p, begin, end, apply);
    bool ok = true;
    if (tag == 0) {
      ok = m_options.Load(block, update);
    } else if (tag == 101) {
      ok = DecodeFields(block, update, sawLast);
    } else if (tag >= 200 && tag < 200 + kListCount) {
      uint32_t count = 0;
      Read c = block.Unsigned(count);
      if (c == Read::Bad)
        ok = false;
      else if (c == Read::Ok)
        ok = m_lists[tag - 200].Load(block, count, update);
    }
    if (!ok) {
      badOffset = block.Position();
      return false;
    }
    // Moves on by the declared size whatever the inner reader consumed. That is how unknown block
    // tags, and blocks a decoder left early, are passed over.
    outer.Skip(size);
  }
  // Without a usable tag 111 in the payload, the receipt time is taken here, once the blocks have
  // been walked.
  if (apply && m_probe && !sawLast) {
    m_fields[111 - kFirstTag].number = m_timeOfDay();
    Stamp(111, update);
  }
  return true;
}

bool CTarv4Option::Decode(std::string_view payload, uint32_t update, size_t &badOffset) {
  badOffset = 0;
  if (payload.size() > INT32_MAX)
    return false;
  if (payload.empty()) {
    // For the probe even an empty payload is an arrival, so its receipt time is stamped; for other
    // options nothing changes.
    if (m_probe) {
      m_fields[111 - kFirstTag].number = m_timeOfDay();
      Stamp(111, update);
      ++m_changes;
    }
    return true;
  }
  const auto length = static_cast<int32_t>(payload.size());
  int32_t bad = 0;
  if (!DecodeBlocks(payload.data(), length, update, false, bad)) {
    badOffset = static_cast<size_t>(bad);
    BugOutLog(1, kTarv4RecordsSource, __LINE__,
              "CTarv4Option::Decode[%s] malformed payload of %d bytes at offset %d dropped", m_name.c_str(),
              static_cast<int>(length), static_cast<int>(bad));
    return false;
  }
  // The result is not checked, because the same bytes have just passed the dry run. The change
  // count goes up once per applied payload, even if each value was the same as before.
  DecodeBlocks(payload.data(), length, update, true, bad);
  ++m_changes;
  return true;
}

bool CTarv4Option::GetProbeTimes(double &first, double &second, double &receipt) const {
  // No times until something has been stamped. The second time is the server's tag 111, kept in
  // 106, and the receipt is the local time of day in seconds.
  if (!m_probe || m_newest == 0)
    return false;
  first = GetNumber(104);
  second = GetNumber(106);
  receipt = GetNumber(111);
  return true;
}

uint32_t CTarv4Option::Encode(std::string &out, uint32_t since, uint32_t mask) {
  // The parts are built separately first, because the header is written only if one has content.
  // The result is the newest stamp written, which can serve as the next `since`. Fields held back
  // by the mask may be older than that, so a receiver that widens its mask needs an earlier
  // `since` to get them.
  out.clear();
  uint32_t newest = 0;
  std::string entries;
  if (since < m_options.Newest()) {
    for (const auto &entry : m_options.Entries())
      if (entry->Newest() > since)
        entry->AppendFields(entries, since, mask, newest);
  }
  std::string fields;
  if (since < m_newest) {
    for (int tag : kOptionSendOrder) {
      const Tarv4Field &f = m_fields[tag - kFirstTag];
      const Tarv4Tag known = kOptionTags[tag - kFirstTag];
      if (f.updated <= since || !(known.gate & mask))
        continue;
      fields.push_back(static_cast<char>(tag));
      AppendValue(fields, known.kind, f);
      if (f.updated > newest)
        newest = f.updated;
    }
  }
  std::string lists[kListCount];
  for (int i = 0; i < kListCount; ++i) {
    const CTarv4NameList &list = m_lists[i];
    if (since >= list.Newest() || !(kListGates[i] & mask))
      continue;
    // The count is that of the whole list, although only new names follow. With five names of
    // which two are new, it says 5 and two names follow; CTarv4NameList::Load stops at the block's
    // end.
    AppendUnsignedValue(lists[i], static_cast<uint32_t>(list.Count()));
    for (const CTarv4NameList::Entry &e : list.Entries()) {
      if (e.added <= since)
        continue;
      dov::AppendLengthPrefixed(lists[i], e.name);
      if (e.added > newest)
        newest = e.added;
    }
  }
  bool any = !entries.empty() || !fields.empty();
  for (const std::string &l : lists)
    any = any || !l.empty();
  // Nothing new leaves the output empty and returns 0.
  if (!any)
    return 0;
  out.reserve(8 + m_name.size() + entries.size() + fields.size());
  out.push_back(0);
  dov::AppendLengthPrefixed(out, m_name);
  if (!entries.empty())
    AppendBlock(out, 0, entries);
  if (!fields.empty())
    AppendBlock(out, 101, fields);
  for (int i = 0; i < kListCount; ++i)
    if (!lists[i].empty())
      AppendBlock(out, static_cast<uint8_t>(200 + i), lists[i]);
  return newest;
}

void CTarv4Option::ClearUnsupplied(uint32_t mask) {
  ++m_changes;
  // Takes a stamp of its own so that the option's fields get a new one even when there are no
  // series. Each entry then draws another, and reading the current stamp after the loop gives one
  // no older than any of them.
  m_counter.Next();
  for (const auto &entry : m_options.Entries())
    entry->ClearUnsuppliedStamp(mask);
  // The entries were just zeroed behind the copied tops, which would otherwise still show the old
  // quotes.
  m_options.RefreshTops();
  const uint32_t u = m_counter.Current();
  m_options.RaiseNewest(u);
  for (int tag = kFirstTag; tag <= kLastTag; ++tag) {
    Tarv4Field &f = m_fields[tag - kFirstTag];
    const Tarv4Tag known = kOptionTags[tag - kFirstTag];
    // The name lists are not cleared here at all; among the fields, those describing the
    // instrument stay whatever the mask.
    if (NeverCleared(tag) || (known.gate & mask) || IsZero(f, known.kind))
      continue;
    Zero(f);
    f.updated = u;
  }
  if (u > m_newest)
    m_newest = u;
}

// ---- tables and texts ----

bool IsPutCallText(std::string_view text) {
  // The word needs the same separator, blank or underscore, on both sides: "IBM_PUT_JAN27"
  // matches, while "PUTNAM" and "IBM_CALL" do not. Lower case does not match.
  auto has = [&](const char *what) { return text.find(what) != std::string_view::npos; };
  return (has("PUT") && (has(" PUT ") || has("_PUT_"))) || (has("CALL") && (has(" CALL ") || has("_CALL_")));
}

double NewYorkTimeOfDaySeconds() {
  constexpr int64_t kTicksPerMs = 10000;
  constexpr int64_t kMsPerDay = 86400000;
  // A FILETIME counts 100-nanosecond ticks from a midnight, so the remainder by a day is the time
  // of day; 34200500 ms gives 34200.5, half a second after 9:30. Adding a day before the second
  // remainder keeps the result non-negative even for a negative time.
  const int64_t ms = static_cast<int64_t>(dov::GetNewYorkTimeAsFileTime()) / kTicksPerMs;
  return static_cast<double>(((ms % kMsPerDay) + kMsPerDay) % kMsPerDay) / 1000.0;
}

} // namespace qel

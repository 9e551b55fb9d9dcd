/*
 * Reads, skips and writes the coded values that account and position records have in common.
 * Before a coded value is read its size is checked against the bytes left, which lets callers tell
 * a value of the wrong type, where reading goes on, from one that runs past the end.
 * ApplyPlainValue then picks the reader and the slot from the field's kind, and AppendPlainChange
 * does the reverse for slots with a newer update number.
 */
#include "libdov/pubsub/ps6/Tarv6Data.h"

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov::tarv6 {

namespace {

// Bytes of a coded value after its type byte, or -1 when they do not fit.
int64_t ValueSize(BinaryMessageReader reader) {
  // The reader is a copy, so measuring never moves the caller's position.
  uint8_t code = 0;
  if (!reader.ReadByte(code))
    return -1;
  const int64_t rest = reader.Remaining();
  int width = 0;
  switch (code) {
  case kCodeString8:
    width = 1;
    break;
  case kCodeString16:
    width = 2;
    break;
  case kCodeString32:
    width = 4;
    break;
  case kCodeUInt8:
    return rest >= 1 ? 1 : -1;
  case kCodeUInt16:
    return rest >= 2 ? 2 : -1;
  case kCodeUInt32:
  case kCodeHundredths:
    return rest >= 4 ? 4 : -1;
  case kCodeDouble:
  case kCodeInt64:
    return rest >= 8 ? 8 : -1;
  default:
    // Unknown type codes have no bytes of their own, so 0 is a valid size here and differs from
    // -1.
    return 0;
  }
  // The length field must be complete before the loop below reads it, since the loop ignores the
  // result of ReadByte.
  if (rest < width)
    return -1;
  uint64_t length = 0;
  for (int i = 0; i < width; ++i) {
    uint8_t b = 0;
    reader.ReadByte(b);
    length |= static_cast<uint64_t>(b) << (8 * i);
  }
  // Subtracting the width leaves the room for the text. With 4 bytes left, width 1 and length 3, 3
  // <= 3 holds and the size is 4; length 5 would give -1.
  return static_cast<int64_t>(length) <= rest - width ? width + static_cast<int64_t>(length) : -1;
}

template <typename T, typename ReadFn> Read ReadChecked(BinaryMessageReader &reader, T &out, ReadFn read) {
  // This check has to come first: afterwards a failed read can be reported as Wrong, whereas
  // without it a cut-off value would look the same as one of another type.
  if (!CodedValueFits(reader))
    return Read::Past;
  return (reader.*read)(out) ? Read::Ok : Read::Wrong;
}

} // namespace

bool CodedValueFits(const BinaryMessageReader &reader) { return ValueSize(reader) >= 0; }

Read SkipValue(BinaryMessageReader &reader) {
  const int64_t size = ValueSize(reader);
  if (size < 0)
    return Read::Past;
  // The added 1 is the type byte, which ValueSize leaves out; a double therefore moves the reader
  // by 9.
  reader.Seek(reader.Position() + 1 + static_cast<int32_t>(size));
  return Read::Ok;
}

Read ReadNumber(BinaryMessageReader &reader, double &out) {
  return ReadChecked(reader, out, &BinaryMessageReader::ReadNumber);
}
Read ReadInteger(BinaryMessageReader &reader, int64_t &out) {
  return ReadChecked(reader, out, &BinaryMessageReader::ReadInteger);
}
Read ReadUnsigned(BinaryMessageReader &reader, uint32_t &out) {
  return ReadChecked(reader, out, &BinaryMessageReader::ReadUnsigned);
}
Read ReadText(BinaryMessageReader &reader, std::string &out) {
  return ReadChecked(reader, out, &BinaryMessageReader::ReadString);
}
// A raw word has no type byte that could be wrong, so a failed read is reported as Past.
Read ReadRaw32(BinaryMessageReader &reader, uint32_t &out) { return reader.ReadInt32(out) ? Read::Ok : Read::Past; }

Read ApplyPlainValue(BinaryMessageReader &reader, const Field &f, const ValueSlots &slots, bool apply, uint32_t update,
                     bool &changed) {
  changed = false;
  Read r = Read::Ok;
  switch (f.kind) {
  case Kind::Number: {
    double v = 0;
    r = ReadNumber(reader, v);
    // Slots are touched only with apply, so a checking pass may leave the pointers null and still
    // consume the same bytes.
    if (r == Read::Ok && apply)
      changed = slots.numbers[f.slot].Store(v, update);
    break;
  }
  case Kind::Integer: {
    int64_t v = 0;
    r = ReadInteger(reader, v);
    if (r == Read::Ok && apply)
      changed = slots.integers[f.slot].Store(v, update);
    break;
  }
  case Kind::Text: {
    // This flag decides how the bytes are read, so it must be the same when checking and when
    // applying.
    if (!slots.keeps_texts)
      return SkipValue(reader);
    std::string v;
    r = ReadText(reader, v);
    if (r == Read::Ok && apply)
      changed = slots.texts[f.slot].Store(v, update);
    break;
  }
  case Kind::Unsigned:
  case Kind::Signed32:
  case Kind::Raw32: {
    uint32_t v = 0;
    r = f.kind == Kind::Raw32 ? ReadRaw32(reader, v) : ReadUnsigned(reader, v);
    if (r == Read::Ok && apply)
      changed = slots.words[f.slot].Store(v, update);
    break;
  }
  default:
    return SkipValue(reader);
  }
  return r;
}

uint32_t AppendPlainChange(std::string &buffer, uint8_t code, const Field &f, const ValueSlots &slots, uint32_t since) {
  switch (f.kind) {
  case Kind::Number: {
    if (!slots.numbers)
      return 0;
    const auto &slot = slots.numbers[f.slot];
    // The lock is held until the value is appended, so the number returned belongs to the value
    // written.
    plat::CriticalSectionLock lock(slot.cs);
    // A slot that never changed has number 0 and is left out even when since is 0.
    if (slot.update <= since)
      return 0;
    AppendByte(buffer, code);
    AppendNumberValue(buffer, slot.value);
    return slot.update;
  }
  case Kind::Integer: {
    if (!slots.integers)
      return 0;
    const auto &slot = slots.integers[f.slot];
    plat::CriticalSectionLock lock(slot.cs);
    if (slot.update <= since)
      return 0;
    AppendByte(buffer, code);
    AppendInt64Value(buffer, slot.value);
    return slot.update;
  }
  case Kind::Text: {
    if (!slots.texts)
      return 0;
    const auto &slot = slots.texts[f.slot];
    plat::CriticalSectionLock lock(slot.cs);
    if (slot.update <= since)
      return 0;
    AppendByte(buffer, code);
    AppendLengthPrefixed(buffer, slot.value);
    return slot.update;
  }
  case Kind::Unsigned:
  case Kind::Signed32:
  case Kind::Raw32: {
    if (!slots.words)
      return 0;
    const auto &slot = slots.words[f.slot];
    if (slot.update <= since)
      return 0;
    AppendByte(buffer, code);
    // The kind decides how the same 32 bits are written: 0xFFFFFFF7 goes out as -9 for Signed32,
    // as 4294967287 for Unsigned, and as four bytes without a type byte for Raw32.
    if (f.kind == Kind::Unsigned)
      AppendUnsignedValue(buffer, slot.Get());
    else if (f.kind == Kind::Signed32)
      AppendInt32Value(buffer, static_cast<int32_t>(slot.Get()));
    else
      AppendInt32(buffer, slot.Get());
    return slot.update;
  }
  default:
    return 0;
  }
}

} // namespace dov::tarv6

// The publish/subscribe payloads come from quote servers and from the
// stations a distribution server serves: every reader must take any bytes
// without reading past them, and what a writer wrote must read back the same.
//
// Input: the first byte picks the sequence of reads; the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"

#include "fuzz/FuzzTarget.h"

namespace pubsub_codec_fuzz {
namespace {

// The plan byte holds four 2-bit choices, lowest bits first, used in turn and repeated every four
// steps. Plan 0x04 reads a string, an int32, then two strings, and starts over; choices 2 and 3
// both read one byte.
void ReadAll(std::string_view payload, uint8_t plan) {
  dov::BinaryMessageReader reader(payload);
  std::string text;
  uint32_t word = 0;
  uint8_t byte = 0;
  for (int step = 0; step < 64 && reader.Remaining() > 0; ++step) {
    const int32_t before = reader.Position();
    bool ok = false;
    switch ((plan >> (2 * (step % 4))) & 3) {
    case 0:
      ok = reader.ReadString(text);
      // A successful string read must give text, so a zero-length string has to come back as a
      // failure. RoundTrip skips empty input for the same reason.
      if (ok && text.empty())
        __builtin_trap();
      break;
    case 1:
      ok = reader.ReadInt32(word);
      break;
    default:
      ok = reader.ReadByte(byte);
      break;
    }
    if (reader.Position() > reader.Length() || reader.Position() < before)
      __builtin_trap();
    // A failed read that still moved forward does not end the run; one that consumed nothing would
    // only fail again.
    if (!ok && reader.Position() == before)
      break;
  }
}

void RoundTrip(std::string_view bytes) {
  if (bytes.empty())
    return;
  std::string buffer;
  dov::AppendLengthPrefixed(buffer, bytes);
  // The marker behind the string reads back whole only if ReadString stopped exactly at the
  // string's end.
  dov::AppendInt32(buffer, 0x3B71F849u);
  dov::BinaryMessageReader reader(buffer);
  std::string back;
  uint32_t marker = 0;
  if (!reader.ReadString(back) || back != bytes || !reader.ReadInt32(marker) || marker != 0x3B71F849u)
    __builtin_trap();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  // The size check above keeps size - 1 from wrapping; a one-byte input gives an empty payload.
  const std::string_view payload(reinterpret_cast<const char *>(data) + 1, size - 1);
  ReadAll(payload, data[0]);
  // The cut at 70000 lies above 65535, so lengths that need more than 16 bits are tried too.
  RoundTrip(payload.substr(0, 70000));

  namespace w = dov::ps3wire;
  w::QueryLine q;
  w::ParseQuery(payload, false, q);
  w::ParseQuery(payload, true, q);
  const w::SubscriptionText s = w::ParseSubscription(payload);
  if (s.topic.size() > payload.size())
    __builtin_trap();
  const w::ClientIdentity id = w::ParseIdentityText(payload);
  w::IsRefusedIdentity(id);
  w::IsClientVersionAtLeast10_7(payload);
  w::IsOptionTopicName(payload);
  w::IsVersion2Logon(payload);
  std::string user, digest, identity;
  w::ParseLogonResponse(payload, user, digest, identity);
  dov::SplitLogonBlock(payload.substr(0, 32), user, identity);
  uint8_t type = 0;
  std::string_view rest;
  w::SplitServerBinary(payload, type, rest);
  w::SplitClientBinary(payload, type, rest);
  dov::KeyValueMap map;
  dov::ParseKeyValueList(payload, map);
  const std::string record = w::BuildSessionRecord(payload, 18, true, "host", true, 1, 2, 3);
  // An empty record is accepted; any other must carry the 18 passed in, whatever the payload
  // holds.
  if (!record.empty() && record.find("STi=18|") == std::string::npos)
    __builtin_trap();
  uint32_t mask = 0;
  dov::ParseMask(payload, mask);
  return 0;
}

} // namespace pubsub_codec_fuzz

QEL_FUZZ_ENTRY(pubsub_codec_fuzz)

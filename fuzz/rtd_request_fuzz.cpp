// What a spreadsheet or script sends over the local socket: any bytes are
// either a request, a refusal with a reason, or a malformed frame that
// closes the connection, never harm. A refusal's reply is valid JSON that
// carries the request id when one was read, so a client can always match it.
// The bytes also go through the frame reader as a stream, and each frame it
// cuts is decoded the same way.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/automation/bridge/RtdFrame.h"
#include "app/automation/bridge/RtdMessages.h"

#include "fuzz/FuzzTarget.h"

namespace rtd_request_fuzz {
namespace {

void Check(std::string_view payload) {
  const qel::RtdDecoded decoded = qel::DecodeRtdRequest(payload);
  switch (decoded.verdict) {
  case qel::RtdDecoded::Verdict::kMalformed:
    return;
  case qel::RtdDecoded::Verdict::kRequest:
    if (decoded.request.req < 0 || std::string_view(qel::RtdOpName(decoded.request.op)) == "?")
      __builtin_trap();
    for (const std::string &topic : decoded.request.topics)
      if (topic.find('\0') != std::string::npos)
        __builtin_trap();
    return;
  case qel::RtdDecoded::Verdict::kRefused: {
    if (decoded.message.empty())
      __builtin_trap();
    const std::string reply =
        qel::EncodeRtdReply(decoded.req, qel::RtdResult{qel::RtdCode::InvalidArg, decoded.message});
    const auto json = nlohmann::json::parse(reply, nullptr, false);
    if (json.is_discarded() || json["ok"] != false || json["message"].get<std::string>().empty() ||
        json["req"].is_null() == decoded.req.has_value())
      __builtin_trap();
    return;
  }
  }
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  Check(bytes);

  qel::RtdFrameReader reader(4096);
  reader.Append(bytes.data(), bytes.size());
  std::string payload;
  for (;;) {
    const qel::RtdFrameReader::Next next = reader.Take(payload);
    if (next != qel::RtdFrameReader::Next::kFrame)
      break;
    if (payload.size() > 4096)
      __builtin_trap();
    Check(payload);
  }
  return 0;
}

} // namespace rtd_request_fuzz

QEL_FUZZ_ENTRY(rtd_request_fuzz)

#pragma once
// The JSON messages of the local spreadsheet and script socket (the frames
// around them are RtdFrame.h's; docs/rtd-protocol.md describes both).
//
// Requests:  {"req": n, "op": "connect", ...fields of the op}
// Replies:   {"req": n, "ok": true, "value": ...}
//            {"req": n, "ok": false, "code": "E_INVALIDARG", "message": "..."}
// Events:    {"event": "updateNotify"}, {"event": "disconnect"}
// Values:    {"t": "s"|"i"|"d"|"date"|"empty", "v": ...}
//
// The decoder checks every field's type and range before anything acts on
// the request; numbers go through the range-checked readers of libdov/text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/automation/rtd/RtdServer.h"

namespace qel {

enum class RtdOp {
  kHello,
  kStart,
  kConnect,
  kRefresh,
  kDisconnect,
  kHeartbeat,
  kTerminate,
  kSendNewOrder,
  kSavePositions,
};

// The op's name on the wire ("hello", "sendNewOrder"...).
const char *RtdOpName(RtdOp op);

// The seven arguments of a script's new order, as the script gave them.
struct ScriptOrderArgs {
  std::string side;
  int32_t quantity = 0;
  std::string symbol;
  std::string price;
  std::string account;
  std::string route;
  std::string special;
  bool operator==(const ScriptOrderArgs &) const = default;
};

struct RtdRequest {
  int64_t req = 0;
  RtdOp op = RtdOp::kHello;
  int32_t version = 0;             // hello
  int32_t topicId = 0;             // connect, disconnect
  std::vector<std::string> topics; // connect
  bool getNew = false;             // connect
  ScriptOrderArgs order;           // sendNewOrder
  std::string file;                // savePositions; empty: the settings' file name
  bool operator==(const RtdRequest &) const = default;
};

struct RtdDecoded {
  enum class Verdict {
    kRequest,   // request holds it
    kRefused,   // answer E_INVALIDARG with message (and req when it was readable)
    kMalformed, // not a JSON object: the connection is closed
  };
  Verdict verdict = Verdict::kMalformed;
  RtdRequest request;
  std::optional<int64_t> req;
  std::string message;
};

RtdDecoded DecodeRtdRequest(std::string_view payload);

// Reply and event payloads. Texts that are not UTF-8 (station texts are
// bytes) have their bad bytes replaced, never refused.
std::string EncodeRtdReply(std::optional<int64_t> req, const RtdResult &result);
// ok:true with the value (JSON text, already encoded; "null" for none) and
// extra members (name, JSON text) after it.
std::string EncodeRtdValueReply(int64_t req, const std::string &valueJson,
                                const std::vector<std::pair<std::string, std::string>> &extra = {});
std::string EncodeRtdValue(const RtdValue &value);
// [[id, value], ...]
std::string EncodeRtdRefresh(const std::vector<std::pair<int32_t, RtdValue>> &changed);
std::string EncodeRtdEvent(std::string_view event);

} // namespace qel

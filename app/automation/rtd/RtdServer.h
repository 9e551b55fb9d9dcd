#pragma once
// The spreadsheet's real-time-data server as the station serves it: the
// operations a connected spreadsheet calls (start, connect a topic, fetch
// the changed values, disconnect, heartbeat, terminate) and the sink the
// server calls back to say new values wait. The feed implements it; the
// local-socket bridge turns each request frame into one call. All on the
// user-interface thread.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// Result codes, with the values the spreadsheet side knows them by.
enum class RtdCode : uint32_t {
  Ok = 0,
  InvalidArg = 0x80070057u,   // E_INVALIDARG
  Fail = 0x80004005u,         // E_FAIL
  Pointer = 0x80004003u,      // E_POINTER
  AccessDenied = 0x80070005u, // E_ACCESSDENIED
};

// "E_INVALIDARG", "E_FAIL", ...; "S_OK" for Ok.
inline const char *RtdCodeName(RtdCode code) {
  switch (code) {
  case RtdCode::Ok:
    return "S_OK";
  case RtdCode::InvalidArg:
    return "E_INVALIDARG";
  case RtdCode::Fail:
    return "E_FAIL";
  case RtdCode::Pointer:
    return "E_POINTER";
  case RtdCode::AccessDenied:
    return "E_ACCESSDENIED";
  }
  return "E_FAIL";
}

// One cell value: empty, a text, a 32-bit integer, a double or a date (an
// OLE date: days since 30 December 1899, the fraction the time of day).
struct RtdValue {
  enum class Kind : uint8_t { Empty, Text, Integer, Double, Date };
  Kind kind = Kind::Empty;
  std::string text;
  int32_t integer = 0;
  double number = 0; // Double and Date

  static RtdValue Empty() { return {}; }
  static RtdValue Text(std::string s) {
    RtdValue v;
    v.kind = Kind::Text;
    v.text = std::move(s);
    return v;
  }
  static RtdValue Integer(int32_t i) {
    RtdValue v;
    v.kind = Kind::Integer;
    v.integer = i;
    return v;
  }
  static RtdValue Double(double d) {
    RtdValue v;
    v.kind = Kind::Double;
    v.number = d;
    return v;
  }
  static RtdValue Date(double oleDate) {
    RtdValue v;
    v.kind = Kind::Date;
    v.number = oleDate;
    return v;
  }
  bool operator==(const RtdValue &) const = default;
};

// What the server calls on its client (the spreadsheet's update event).
class RtdUpdateSink {
public:
  virtual ~RtdUpdateSink() = default;
  // New values wait; Ok when the client took the notice.
  virtual RtdCode UpdateNotify() = 0;
  // The server lets the client go (the station is closing).
  virtual void Disconnect() = 0;
};

// A refusal's code with the text the client is shown.
struct RtdResult {
  RtdCode code = RtdCode::Ok;
  std::string message;
  bool ok() const { return code == RtdCode::Ok; }
};

class RtdServer {
public:
  virtual ~RtdServer() = default;
  // Keeps the sink (not owned; it outlives the server's use of it, or
  // ServerTerminate comes first); result 1 on success, else 0.
  virtual RtdResult ServerStart(RtdUpdateSink *sink, int32_t &result) = 0;
  // Connects topic id to the topic texts; with getNewValues the first value
  // is filled in.
  virtual RtdResult ConnectData(int32_t topicId, const std::vector<std::string> &topics, bool &getNewValues,
                                RtdValue &value) = 0;
  // The changed topics, as (id, value) pairs.
  virtual RtdResult RefreshData(std::vector<std::pair<int32_t, RtdValue>> &changed) = 0;
  virtual RtdResult DisconnectData(int32_t topicId) = 0;
  virtual RtdResult Heartbeat(int32_t &result) = 0;
  virtual RtdResult ServerTerminate() = 0;
};

} // namespace qel

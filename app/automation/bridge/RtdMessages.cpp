/*
 * Turns request texts into checked RtdRequest values, and results, values and events back into
 * JSON text. DecodeRtdRequest parses the payload, reads req, then op, then the fields of that op
 * through Fields, and its verdict tells the caller whether to act, refuse or close. Encoding goes
 * through Dump, except that EncodeRtdValueReply splices in texts encoded earlier. The kOps table
 * serves both directions, and nothing here keeps state between calls.
 */
#include "app/automation/bridge/RtdMessages.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "libdov/text/NumberReaders.h"

namespace qel {
// Named: the library is built as one unit with its neighbours.
namespace rtd_messages_detail {

using Json = nlohmann::json;

struct OpName {
  const char *name;
  RtdOp op;
};
// An op needs its row here: without one, a request for it is refused as unknown and RtdOpName
// gives "?".
constexpr OpName kOps[] = {
    {"hello", RtdOp::kHello},
    {"start", RtdOp::kStart},
    {"connect", RtdOp::kConnect},
    {"refresh", RtdOp::kRefresh},
    {"disconnect", RtdOp::kDisconnect},
    {"heartbeat", RtdOp::kHeartbeat},
    {"terminate", RtdOp::kTerminate},
    {"sendNewOrder", RtdOp::kSendNewOrder},
    {"savePositions", RtdOp::kSavePositions},
};

// -1 keeps the text on one line and false leaves non-ASCII characters unescaped. With the
// library's default handler, a text that is not UTF-8 would make dump throw instead of giving a
// reply.
std::string Dump(const Json &json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The number as a text for the range-checked readers: whole numbers exactly
// (a whole number written with a fraction or an exponent, 5.0 or 1e3, too),
// anything else as written back, which the readers refuse.
std::string NumberText(const Json &value) {
  // Unsigned goes first because is_number_integer is true for it as well: 18446744073709551615
  // read as int64_t would turn into -1 and could pass a range check.
  if (value.is_number_unsigned())
    return std::to_string(value.get<uint64_t>());
  if (value.is_number_integer())
    return std::to_string(value.get<int64_t>());
  // 1e3 becomes "1000" and 1e20 its full digits, so the reader judges the real size rather than an
  // overflowed cast.
  const double d = value.get<double>();
  if (std::isfinite(d) && std::trunc(d) == d)
    return fmt::format("{:.0f}", d);
  return Dump(value);
}

// Reads the fields of one request object; the first fault is kept and ends
// the request.
class Fields {
public:
  // Holds a reference, so the parsed object must outlive this reader.
  explicit Fields(const Json &object) : m_object(object) {}

  const std::string &Fault() const { return m_fault; }
  bool Failed() const { return !m_fault.empty(); }

  // A null pointer means the member is absent; one written as JSON null gives a pointer to a null
  // value. Text and Bool treat the two alike, while Number and Texts refuse the second as a wrong
  // type.
  const Json *Find(const char *name) const {
    auto it = m_object.find(name);
    return it == m_object.end() ? nullptr : &*it;
  }

  bool Int32(const char *name, int32_t &out) {
    return Number<int32_t>(
        name, [&](const std::string &text) { return dov::ReadInt32(text, name); }, out);
  }

  bool Count64(const char *name, int64_t &out) {
    return Number<int64_t>(
        name, [&](const std::string &text) { return dov::ReadCount64(text, name); }, out);
  }

  // required asks for presence only: an empty side passes, a missing one fails. An optional field
  // left out clears out, so no earlier text remains.
  bool Text(const char *name, std::string &out, bool required) {
    const Json *value = Find(name);
    if (value == nullptr || value->is_null()) {
      if (required)
        return Fail(fmt::format("Missing field '{}'", name));
      out.clear();
      return true;
    }
    if (!value->is_string())
      return Fail(fmt::format("Invalid field '{}': must be a text", name));
    return TakeText(name, value->get_ref<const std::string &>(), out);
  }

  bool Bool(const char *name, bool &out) {
    const Json *value = Find(name);
    if (value == nullptr || value->is_null()) {
      out = false;
      return true;
    }
    if (!value->is_boolean())
      return Fail(fmt::format("Invalid field '{}': must be true or false", name));
    out = value->get<bool>();
    return true;
  }

  // An empty list is accepted. After a failure out may be half filled, so it counts only when true
  // is returned.
  bool Texts(const char *name, std::vector<std::string> &out) {
    const Json *value = Find(name);
    if (value == nullptr)
      return Fail(fmt::format("Missing field '{}'", name));
    if (!value->is_array())
      return Fail(fmt::format("Invalid field '{}': must be a list of texts", name));
    out.clear();
    out.reserve(value->size());
    for (const Json &item : *value) {
      if (!item.is_string())
        return Fail(fmt::format("Invalid field '{}': must be a list of texts", name));
      out.emplace_back();
      if (!TakeText(name, item.get_ref<const std::string &>(), out.back()))
        return false;
    }
    return true;
  }

  bool Fail(std::string fault) {
    m_fault = std::move(fault);
    return false;
  }

private:
  // The value passes as text through read, which yields a number or an error; out is written only
  // on success.
  template <typename T, typename Read> bool Number(const char *name, Read read, T &out) {
    const Json *value = Find(name);
    if (value == nullptr)
      return Fail(fmt::format("Missing field '{}'", name));
    if (!value->is_number())
      return Fail(fmt::format("Invalid field '{}': must be a number", name));
    const auto number = read(NumberText(*value));
    if (!number)
      return Fail("Invalid field: " + number.error().Describe());
    out = *number;
    return true;
  }

  // Station texts are C texts further on: a NUL inside would cut what is
  // logged and looked up from what was asked.
  bool TakeText(const char *name, const std::string &text, std::string &out) {
    if (text.find('\0') != std::string::npos)
      return Fail(fmt::format("Invalid field '{}': a text must not hold a NUL character", name));
    out = text;
    return true;
  }

  const Json &m_object;
  std::string m_fault;
};

// The && chains stop at the first field that fails, so Fault names that one: with side and price
// both missing, side is reported. Members the op does not use are ignored.
bool ReadOpFields(RtdRequest &request, Fields &fields) {
  switch (request.op) {
  case RtdOp::kHello:
    return fields.Int32("version", request.version);
  case RtdOp::kConnect:
    return fields.Int32("id", request.topicId) && fields.Texts("topics", request.topics) &&
           fields.Bool("getNew", request.getNew);
  case RtdOp::kDisconnect:
    return fields.Int32("id", request.topicId);
  case RtdOp::kSendNewOrder: {
    ScriptOrderArgs &order = request.order;
    return fields.Text("side", order.side, true) && fields.Int32("quantity", order.quantity) &&
           fields.Text("symbol", order.symbol, true) && fields.Text("price", order.price, true) &&
           fields.Text("account", order.account, false) && fields.Text("route", order.route, false) &&
           fields.Text("special", order.special, false);
  }
  case RtdOp::kSavePositions:
    return fields.Text("file", request.file, false);
  case RtdOp::kStart:
  case RtdOp::kRefresh:
  case RtdOp::kHeartbeat:
  case RtdOp::kTerminate:
    return true;
  }
  return true;
}

// t tells the client how to read v: the integer 12 gives {"t":"i","v":12}, and an empty value has
// no v.
Json ValueJson(const RtdValue &value) {
  Json out = Json::object();
  switch (value.kind) {
  case RtdValue::Kind::Empty:
    out["t"] = "empty";
    return out;
  case RtdValue::Kind::Text:
    out["t"] = "s";
    out["v"] = value.text;
    return out;
  case RtdValue::Kind::Integer:
    out["t"] = "i";
    out["v"] = value.integer;
    return out;
  case RtdValue::Kind::Double:
  case RtdValue::Kind::Date:
    out["t"] = value.kind == RtdValue::Kind::Double ? "d" : "date";
    // JSON has no NaN or infinity; they travel as the texts Python's float() reads.
    if (std::isnan(value.number))
      out["v"] = "NaN";
    else if (std::isinf(value.number))
      out["v"] = value.number > 0 ? "Infinity" : "-Infinity";
    else
      out["v"] = value.number;
    return out;
  }
  out["t"] = "empty";
  return out;
}

} // namespace rtd_messages_detail
using namespace rtd_messages_detail;

const char *RtdOpName(RtdOp op) {
  for (const OpName &entry : kOps)
    if (entry.op == op)
      return entry.name;
  return "?";
}

RtdDecoded DecodeRtdRequest(std::string_view payload) {
  RtdDecoded decoded;
  const Json json = Json::parse(payload.begin(), payload.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    decoded.verdict = RtdDecoded::Verdict::kMalformed;
    decoded.message = json.is_discarded() ? "not JSON" : "not a JSON object";
    return decoded;
  }
  // Set once for all the early returns below; only a request that passes every check changes it at
  // the end.
  decoded.verdict = RtdDecoded::Verdict::kRefused;
  Fields fields(json);
  RtdRequest &request = decoded.request;
  if (!fields.Count64("req", request.req)) {
    decoded.message = fields.Fault();
    return decoded;
  }
  // Stored before op is read, so that later refusals still carry the request's number.
  decoded.req = request.req;
  std::string op;
  if (!fields.Text("op", op, true)) {
    decoded.message = fields.Fault();
    return decoded;
  }
  bool known = false;
  for (const OpName &entry : kOps) {
    if (op == entry.name) {
      request.op = entry.op;
      known = true;
    }
  }
  // An op of 45 bytes is quoted as its first 40 and "...". The cut may split a UTF-8 character,
  // whose broken bytes Dump replaces when the reply is encoded.
  if (!known) {
    // Cut as the number readers cut what they quote: the text is the client's.
    decoded.message = "Unknown op '" + (op.size() > 40 ? op.substr(0, 40) + "..." : op) + "'";
    return decoded;
  }
  if (!ReadOpFields(request, fields)) {
    decoded.message = fields.Fault();
    return decoded;
  }
  decoded.verdict = RtdDecoded::Verdict::kRequest;
  return decoded;
}

std::string EncodeRtdReply(std::optional<int64_t> req, const RtdResult &result) {
  Json out = Json::object();
  out["req"] = req ? Json(*req) : Json(nullptr);
  out["ok"] = result.ok();
  if (result.ok()) {
    out["value"] = nullptr;
  } else {
    out["code"] = RtdCodeName(result.code);
    out["message"] = result.message;
  }
  return Dump(out);
}

// valueJson and the second text of each extra pair are inserted as they are and must be valid
// JSON. With req 7, value null and getNew true the result is
// {"req":7,"ok":true,"value":null,"getNew":true}.
std::string EncodeRtdValueReply(int64_t req, const std::string &valueJson,
                                const std::vector<std::pair<std::string, std::string>> &extra) {
  // Put together as text: the value may be a large refresh already encoded.
  std::string out = fmt::format("{{\"req\":{},\"ok\":true,\"value\":{}", req, valueJson);
  for (const auto &[name, json] : extra)
    out += fmt::format(",{}:{}", Dump(Json(name)), json);
  out += '}';
  return out;
}

std::string EncodeRtdValue(const RtdValue &value) { return Dump(ValueJson(value)); }

// Topic 3 with the integer 12 gives [[3,{"t":"i","v":12}]]; no changes give [].
std::string EncodeRtdRefresh(const std::vector<std::pair<int32_t, RtdValue>> &changed) {
  Json out = Json::array();
  for (const auto &[id, value] : changed)
    out.push_back(Json::array({id, ValueJson(value)}));
  return Dump(out);
}

std::string EncodeRtdEvent(std::string_view event) {
  Json out = Json::object();
  out["event"] = std::string(event);
  return Dump(out);
}

} // namespace qel

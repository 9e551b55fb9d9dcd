/*
 * Checks the protocol's text and byte layers with neither a socket nor a loop. Requests go in as
 * JSON text and DecodeRtdRequest sorts them into three verdicts: a usable request, a refusal that
 * carries the request id when it could be read, or malformed input. Values, replies and events go
 * the other way and are compared with the JSON they must produce. The last test feeds
 * length-prefixed frames to RtdFrameReader in pieces and checks its size limit. The tests share no
 * state.
 */
#include "app/automation/bridge/RtdMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/automation/bridge/RtdFrame.h"

namespace qel {
namespace {

using Json = nlohmann::json;

TEST(RtdMessages, EveryOpDecodesWithItsFields) {
  RtdDecoded d = DecodeRtdRequest(R"({"req":1,"op":"hello","version":1})");
  ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << d.message;
  EXPECT_EQ(d.request.op, RtdOp::kHello);
  EXPECT_EQ(d.request.version, 1);

  // The id is the lowest int32_t. Its digits alone, 2147483648, do not fit that type, so the sign
  // has to count before the range is judged.
  d = DecodeRtdRequest(R"({"req":2,"op":"connect","id":-2147483648,"topics":["Symbol","IBM","Last"],"getNew":true})");
  ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << d.message;
  EXPECT_EQ(d.request.req, 2);
  EXPECT_EQ(d.request.topicId, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(d.request.topics, (std::vector<std::string>{"Symbol", "IBM", "Last"}));
  EXPECT_TRUE(d.request.getNew);

  // Excel's ids are any 32-bit number; getNew may be left out.
  d = DecodeRtdRequest(R"({"req":3,"op":"connect","id":2147483647,"topics":[]})");
  ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << d.message;
  EXPECT_FALSE(d.request.getNew);

  // A quantity of 0 or below reaches the script object, which refuses it with
  // its own message; account, route and special may be left out or null.
  d = DecodeRtdRequest(
      R"({"req":4,"op":"sendNewOrder","side":"B","quantity":-5,"symbol":"IBM","price":"MKT","account":null})");
  ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << d.message;
  // The null account and the absent route and special all arrive as empty strings; the order does
  // not show which way they were left out.
  EXPECT_EQ(d.request.order, (ScriptOrderArgs{"B", -5, "IBM", "MKT", "", "", ""}));

  d = DecodeRtdRequest(R"({"req":5,"op":"savePositions"})");
  ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << d.message;
  EXPECT_EQ(d.request.file, "");
  // The unknown field 'later' is ignored, not refused, so a client may send more than this station
  // knows.
  d = DecodeRtdRequest(R"({"req":6,"op":"savePositions","file":"/tmp/p.csv","later":1})");
  ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << d.message;
  EXPECT_EQ(d.request.file, "/tmp/p.csv");

  // These ops need nothing beyond req and op. The name goes in as text and comes back through
  // RtdOpName, so decoder and name function must agree.
  for (const char *op : {"start", "refresh", "heartbeat", "terminate"}) {
    d = DecodeRtdRequest(std::string(R"({"req":7,"op":")") + op + "\"}");
    ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << op << d.message;
    EXPECT_STREQ(RtdOpName(d.request.op), op);
  }
}

TEST(RtdMessages, BadFieldsAreRefusedWithTheRequestIdWhenItWasReadable) {
  // reqKnown tells whether the id must come back with the refusal. messagePart is searched for
  // inside the message, so the wording around it may change.
  struct Case {
    const char *json;
    bool reqKnown;
    const char *messagePart;
  };
  // Where there is a limit the rows lie just past it: 2147483648 and -2147483649 are one beyond
  // either end of int32_t, and 99999999999999999999 does not even fit 64 bits. The op of 52
  // letters is quoted back cut to its first 40 and three dots.
  const Case cases[] = {
      {R"({"op":"hello","version":1})", false, "Missing field 'req'"},
      {R"({"req":-1,"op":"hello","version":1})", false, "negative"},
      {R"({"req":"1","op":"hello","version":1})", false, "must be a number"},
      {R"({"req":1.5,"op":"hello","version":1})", false, "req"},
      {R"({"req":1})", true, "Missing field 'op'"},
      {R"({"req":1,"op":"Connect"})", true, "Unknown op 'Connect'"},
      {R"({"req":1,"op":"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"})", true,
       "Unknown op 'abcdefghijklmnopqrstuvwxyzabcdefghijklmn...'"},
      {R"({"req":1,"op":"hello"})", true, "Missing field 'version'"},
      {R"({"req":1,"op":"connect","id":2147483648,"topics":[]})", true, "out of range"},
      {R"({"req":1,"op":"connect","id":-2147483649,"topics":[]})", true, "out of range"},
      {R"({"req":1,"op":"connect","id":99999999999999999999,"topics":[]})", true, "out of range"},
      {R"({"req":1,"op":"connect","id":"5","topics":[]})", true, "must be a number"},
      {R"({"req":1,"op":"connect","id":true,"topics":[]})", true, "must be a number"},
      {R"({"req":1,"op":"connect","id":5})", true, "Missing field 'topics'"},
      {R"({"req":1,"op":"connect","id":5,"topics":"Clock"})", true, "list of texts"},
      {R"({"req":1,"op":"connect","id":5,"topics":["Clock",7]})", true, "list of texts"},
      {R"({"req":1,"op":"connect","id":5,"topics":["Clo\u0000ck"]})", true, "NUL"},
      {R"({"req":1,"op":"connect","id":5,"topics":[],"getNew":1})", true, "true or false"},
      {R"({"req":1,"op":"disconnect"})", true, "Missing field 'id'"},
      {R"({"req":1,"op":"sendNewOrder","side":"B","quantity":2147483648,"symbol":"IBM","price":"1"})", true,
       "out of range"},
      {R"({"req":1,"op":"sendNewOrder","side":"B","quantity":1.5,"symbol":"IBM","price":"1"})", true, "quantity"},
      {R"({"req":1,"op":"sendNewOrder","side":"B","quantity":100,"symbol":"IBM","price":150.25})", true,
       "'price': must be a text"},
      {R"({"req":1,"op":"sendNewOrder","quantity":100,"symbol":"IBM","price":"1"})", true, "Missing field 'side'"},
      {R"({"req":1,"op":"sendNewOrder","side":"B","quantity":100,"symbol":"IBM","price":"1","route":5})", true,
       "'route': must be a text"},
      {R"({"req":1,"op":"savePositions","file":["a"]})", true, "'file': must be a text"},
  };
  for (const Case &c : cases) {
    const RtdDecoded d = DecodeRtdRequest(c.json);
    EXPECT_EQ(d.verdict, RtdDecoded::Verdict::kRefused) << c.json;
    // Compared both ways: a refusal that makes up an id for an unreadable req fails just like one
    // that loses a good id.
    EXPECT_EQ(d.req.has_value(), c.reqKnown) << c.json;
    if (c.reqKnown)
      EXPECT_EQ(*d.req, 1) << c.json;
    EXPECT_NE(d.message.find(c.messagePart), std::string::npos) << c.json << " -> " << d.message;
  }
  // A whole number written with a fraction or an exponent is that number.
  const RtdDecoded d = DecodeRtdRequest(R"({"req":1e3,"op":"disconnect","id":5.0})");
  ASSERT_EQ(d.verdict, RtdDecoded::Verdict::kRequest) << d.message;
  // 1e3 and 5.0 are read as floating-point numbers and still accepted, because they have whole
  // values; the 1.5 in the table has none.
  EXPECT_EQ(d.request.req, 1000);
  EXPECT_EQ(d.request.topicId, 5);
}

// A readable id does not help here: text after the closing brace, a trailing comma or a byte that
// is not UTF-8 spoils the whole text, even inside a string. An array, a text or a number is valid
// JSON but still no request.
TEST(RtdMessages, WhatIsNotAJsonObjectIsMalformed) {
  for (const char *text : {"", "{", "[1,2]", "\"hello\"", "7", "{\"req\":1,}", "{\"req\":1} x", "\xff{}",
                           "{\"req\":1,\"op\":\"hello\",\"version\":1,\"x\":\"\xc3\"}"})
    EXPECT_EQ(DecodeRtdRequest(text).verdict, RtdDecoded::Verdict::kMalformed) << text;
}

TEST(RtdMessages, ValuesAndRepliesAreEncodedAsTyped) {
  EXPECT_EQ(EncodeRtdValue(RtdValue::Empty()), R"({"t":"empty"})");
  EXPECT_EQ(EncodeRtdValue(RtdValue::Text("IBM")), R"({"t":"s","v":"IBM"})");
  EXPECT_EQ(EncodeRtdValue(RtdValue::Integer(-7)), R"({"t":"i","v":-7})");
  EXPECT_EQ(EncodeRtdValue(RtdValue::Double(150.25)), R"({"t":"d","v":150.25})");
  EXPECT_EQ(EncodeRtdValue(RtdValue::Date(45000.5)), R"({"t":"date","v":45000.5})");
  // JSON has no number for NaN or infinity, so these travel as texts under the same type "d"; a
  // reader must expect both forms there.
  EXPECT_EQ(EncodeRtdValue(RtdValue::Double(std::nan(""))), R"({"t":"d","v":"NaN"})");
  EXPECT_EQ(EncodeRtdValue(RtdValue::Double(-std::numeric_limits<double>::infinity())), R"({"t":"d","v":"-Infinity"})");
  // Station texts are bytes: a byte that is not UTF-8 is replaced, not refused.
  EXPECT_EQ(Json::parse(EncodeRtdValue(RtdValue::Text("caf\xe9")))["v"], "caf\xef\xbf\xbd");

  // The pairs keep the order they were given in, and a negative topic id is written like any
  // other.
  EXPECT_EQ(EncodeRtdRefresh({{7, RtdValue::Double(1.5)}, {-3, RtdValue::Empty()}}),
            R"([[7,{"t":"d","v":1.5}],[-3,{"t":"empty"}]])");
  EXPECT_EQ(Json::parse(EncodeRtdReply(4, RtdResult{RtdCode::AccessDenied, "Script API is disabled."})),
            Json::parse(R"({"req":4,"ok":false,"code":"E_ACCESSDENIED","message":"Script API is disabled."})"));
  EXPECT_EQ(Json::parse(EncodeRtdReply(std::nullopt, RtdResult{RtdCode::InvalidArg, "x"}))["req"], nullptr);
  // The value and the extra fields are handed over as JSON already encoded and are placed in the
  // reply unquoted, which is why "true" arrives as a boolean.
  EXPECT_EQ(Json::parse(EncodeRtdValueReply(9, R"({"t":"i","v":1})", {{"getNew", "true"}})),
            Json::parse(R"({"req":9,"ok":true,"value":{"t":"i","v":1},"getNew":true})"));
  EXPECT_EQ(EncodeRtdEvent("updateNotify"), R"({"event":"updateNotify"})");
}

TEST(RtdFrameReader, FramesArriveInPiecesAndAnOversizeHeaderIsRefusedAtOnce) {
  std::string stream;
  AppendRtdFrame(stream, "{\"a\":1}");
  AppendRtdFrame(stream, "");
  AppendRtdFrame(stream, "{}");
  // The header is the payload's length in four bytes, lowest first: {"a":1} has 7 bytes. The
  // expected string needs its explicit length 4, or it would end at the first zero byte.
  ASSERT_EQ(stream.substr(0, 4), std::string("\x07\x00\x00\x00", 4));

  RtdFrameReader reader;
  std::string payload;
  std::vector<std::string> frames;
  // Single bytes put a break at every position, in headers as well as payloads. The empty frame is
  // complete with its fourth header byte and must be reported as a frame, not as nothing yet.
  for (char c : stream) { // one byte at a time
    reader.Append(&c, 1);
    while (reader.Take(payload) == RtdFrameReader::Next::kFrame)
      frames.push_back(payload);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"{\"a\":1}", "", "{}"}));
  EXPECT_EQ(reader.Buffered(), 0u);

  // Exactly the limit is taken; one byte more is refused from the header alone.
  RtdFrameReader limit(16);
  std::string big;
  AppendRtdFrame(big, std::string(16, 'x'));
  limit.Append(big.data(), big.size());
  EXPECT_EQ(limit.Take(payload), RtdFrameReader::Next::kFrame);
  const char header[] = {17, 0, 0, 0};
  limit.Append(header, 4);
  EXPECT_EQ(limit.Take(payload), RtdFrameReader::Next::kTooLarge);
  EXPECT_EQ(limit.Announced(), 17u);

  RtdFrameReader huge;
  // The four bytes announce 4294967295. Held in a signed 32-bit number that would be -1 and pass
  // below any limit.
  const char hugeHeader[] = {'\xff', '\xff', '\xff', '\xff'};
  huge.Append(hugeHeader, 4);
  EXPECT_EQ(huge.Take(payload), RtdFrameReader::Next::kTooLarge);
  EXPECT_EQ(huge.Announced(), 0xFFFFFFFFu);
}

} // namespace
} // namespace qel

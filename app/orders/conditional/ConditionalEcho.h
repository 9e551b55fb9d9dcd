#pragma once
// The "Conditional" echo: one element per conditional order, sent to the
// router's "ECHO" destination when the order is made and read back when the
// router returns it. The router and every station that replays the day read
// it, so it is written byte for byte as it always was: attributes in byte
// order of their names, values between double quotes as they are, and
// nothing escaped. A value that would need escaping is never written.
#include <map>
#include <optional>
#include <string>

#include "app/orders/transmission/RouterRecordText.h"

namespace qel {

inline constexpr const char *kEchoElementName = "Conditional";
inline constexpr const char *kEchoDestination = "ECHO";
inline constexpr char kEchoMessageType = 'X';

// Name to value; std::map keeps the names in byte order, the order written.
using EchoAttributes = std::map<std::string, std::string>;

// The echo as the outbox writes it (IsEchoTextWritable says which values it
// takes); none when it would not write it.
inline std::optional<std::string> WriteConditionalEcho(const EchoAttributes &attributes) {
  return FormatConditionalEcho({.attributes = attributes});
}

// The six-decimal form of "Trigger" and "StopPx": "_" for zero, else the
// value half a millionth away from zero, cut after the sixth decimal, with
// thousands separators and a negative in parentheses (1234.5 gives
// "1,234.500000", -3 gives "(3.000000)").
std::string FormatEchoPrice(double value);

} // namespace qel

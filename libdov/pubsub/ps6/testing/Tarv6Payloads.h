#pragma once
// Tests: account payloads of the credit-limit server written as the server
// codes them, so a test states the values it sends (by code) and applies
// them to a real record.
#include <cstdint>
#include <string>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

namespace dov::tarv6test {

inline std::string Code(int code) { return std::string(1, static_cast<char>(code)); }

inline std::string Number(int code, double value) {
  std::string s = Code(code);
  return AppendNumberValue(s, value);
}
inline std::string Int64(int code, int64_t value) {
  std::string s = Code(code);
  return AppendInt64Value(s, value);
}
inline std::string Word(int code, uint32_t value) {
  std::string s = Code(code);
  return AppendUnsignedValue(s, value);
}
// The account's net market exposure at a step (value 124).
inline std::string NetExposure(int step, double value) {
  std::string s = Code(124);
  AppendInt32(s, static_cast<uint32_t>(step));
  return AppendNumberValue(s, value);
}
// A position's step record (value 24): theoretical price, theoretical P/L
// and the quantity with open orders.
inline std::string Step(int step, double price, double profitLoss, int64_t quantity) {
  std::string s = Code(24);
  AppendInt32(s, static_cast<uint32_t>(step));
  AppendNumberValue(s, price);
  AppendNumberValue(s, profitLoss);
  return AppendInt64Value(s, quantity);
}
inline std::string Position(const std::string &symbol, const std::string &values) {
  std::string s = Code(1);
  AppendLengthPrefixed(s, symbol);
  return s + values;
}
inline std::string PositionsSection(const std::string &entries) {
  std::string s = Code(kTarv6PositionsSection);
  return AppendLengthPrefixed(s, entries);
}
inline std::string ValuesSection(const std::string &values) {
  std::string s = Code(kTarv6ValuesSection);
  return AppendLengthPrefixed(s, values);
}

// Applies a payload with the record's next update number.
inline Tarv6ApplyResult Send(CTarv6Data &record, const std::string &payload) {
  return record.Apply(payload, record.Counter().Next());
}

} // namespace dov::tarv6test

/*
 * Collects encoded fields, series and name lists in separate buffers through chained calls, then
 * joins them into one payload. Bytes wraps the buffers in tagged blocks in a fixed order, so the
 * order of calls matters only within a buffer. ApplyTo passes the result to a record's decoder.
 */
#pragma once
// Builds payloads of the option feed's records for tests: record fields,
// series with their fields and names of the five lists, in the feed's
// block layout.
#include <initializer_list>
#include <string>
#include <vector>

#include "app/marketdata/securities/Tarv4Records.h"
#include "libdov/pubsub/common/BinaryMessage.h"

namespace qel {

class Tarv4Payload {
public:
  Tarv4Payload &Num(int tag, double value) {
    m_fields.push_back(static_cast<char>(tag));
    AppendNumberValue(m_fields, value);
    return *this;
  }
  Tarv4Payload &Whole(int tag, uint32_t value) {
    m_fields.push_back(static_cast<char>(tag));
    AppendUnsignedValue(m_fields, value);
    return *this;
  }
  Tarv4Payload &Text(int tag, const std::string &value) {
    m_fields.push_back(static_cast<char>(tag));
    dov::AppendLengthPrefixed(m_fields, value);
    return *this;
  }
  // The value is encoded here as the byte 3 and the value itself: Byte(9, 5) adds the bytes 9, 3,
  // 5.
  Tarv4Payload &Byte(int tag, uint8_t value) {
    m_fields += std::string{static_cast<char>(tag), 3, static_cast<char>(value)};
    return *this;
  }
  // A series with its bid (tag 4) and ask (tag 3).
  Tarv4Payload &Series(const std::string &name, double bid, double ask) {
    m_series.push_back(1);
    dov::AppendLengthPrefixed(m_series, name);
    m_series.push_back(4);
    AppendNumberValue(m_series, bid);
    m_series.push_back(3);
    AppendNumberValue(m_series, ask);
    return *this;
  }
  // A series with its bid and ask and their sizes (tags 8 and 7).
  Tarv4Payload &Series(const std::string &name, double bid, double ask, uint32_t bidSize, uint32_t askSize) {
    // The shorter overload leaves this series at the end of m_series, so the sizes appended next
    // belong to it.
    Series(name, bid, ask);
    m_series.push_back(8);
    AppendUnsignedValue(m_series, bidSize);
    m_series.push_back(7);
    AppendUnsignedValue(m_series, askSize);
    return *this;
  }
  // Names of list 200 + index.
  Tarv4Payload &Names(int index, std::initializer_list<std::string> names) {
    return Names(index, std::vector<std::string>(names));
  }
  // The index must be 0 to 4. A second call for the same index replaces the names, because the
  // count at the front has to match what follows.
  Tarv4Payload &Names(int index, const std::vector<std::string> &names) {
    std::string &list = m_lists[index];
    list.clear();
    AppendUnsignedValue(list, static_cast<uint32_t>(names.size()));
    for (const std::string &n : names)
      dov::AppendLengthPrefixed(list, n);
    return *this;
  }

  std::string Bytes() const {
    std::string out;
    Block(out, 0, m_series);
    Block(out, 101, m_fields);
    for (int i = 0; i < 5; ++i)
      Block(out, static_cast<uint8_t>(200 + i), m_lists[i]);
    return out;
  }
  bool ApplyTo(CTarv4Option &record, uint32_t update) const {
    const std::string bytes = Bytes();
    return record.Decode(bytes.data(), static_cast<int32_t>(bytes.size()), update);
  }

private:
  // Writes the tag, the byte 2, a 32-bit length and the content. An empty buffer gets no block at
  // all, so a payload with fields alone holds just block 101.
  static void Block(std::string &out, uint8_t tag, const std::string &content) {
    if (content.empty())
      return;
    out.push_back(static_cast<char>(tag));
    out.push_back(2);
    dov::AppendInt32(out, static_cast<uint32_t>(content.size()));
    out += content;
  }

  std::string m_fields;
  std::string m_series;
  std::string m_lists[5];
};

} // namespace qel

/*
 * Stands in for topic data and the application master so that tests can look at what a generation
 * 3 manager did. The master creates a record on first request and owns it; decoded text goes into
 * the record's fields, and update text is built back from the fields changed after a given number.
 * Calls to the master are kept in public lists and counters in the order they came. Everything is
 * held in memory without locks, so a test should drive it from one thread.
 */
#pragma once
// Tests: a quote record in miniature and an owner that records what the
// manager tells it. The keyed text is "NAME=key=value|key=value"; each key
// belongs to the bits of its table entry (bit 2, mask 4, for keys not in
// the table), and every field remembers the update number of its change.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/ps3/Ps3Types.h"

namespace dov::testing {

class FakeTopicData : public ps3TopicData {
public:
  explicit FakeTopicData(std::string name) : m_name(std::move(name)) {}

  void AddRef() override { ++refs; }
  // Counts without deleting: the record belongs to the unique_ptr in RecordingMaster, and a test
  // can compare refs with the number it expects.
  void Release() override { --refs; }
  std::string GetName() const override { return m_name; }

  // Returns the fields that match the mask and changed after since, in key order, or an empty
  // string. With since 5, a field stamped 6 is included and one stamped 5 is not. newest is raised
  // but not lowered, so the caller's starting value counts.
  std::string GetUpdateText(uint32_t mask, uint32_t since, uint32_t &newest) override {
    std::string text;
    bool any = false;
    for (const auto &[key, field] : fields) {
      if (!(BitsOf(key) & mask) || field.stamp <= since)
        continue;
      if (any)
        text += '|';
      any = true;
      text += key + "=" + field.value;
      if (field.stamp > newest)
        newest = field.stamp;
    }
    return any ? m_name + "=" + text : std::string();
  }

  void DecodeText(std::string_view keyed_text, uint32_t update_number) override {
    // Cuts the name off at the first "=". Without one, npos + 1 wraps to 0 and the whole text is
    // kept.
    std::string_view text = keyed_text.substr(keyed_text.find('=') + 1);
    decoded.emplace_back(text);
    while (!text.empty()) {
      const size_t bar = text.find('|');
      const std::string_view piece = text.substr(0, bar);
      const size_t eq = piece.find('=');
      // The stamp moves even when the value is the same, so a repeated value is reported again.
      if (eq != std::string_view::npos)
        fields[std::string(piece.substr(0, eq))] = Field{std::string(piece.substr(eq + 1)), update_number};
      if (bar == std::string_view::npos)
        break;
      text.remove_prefix(bar + 1);
    }
  }

  void ClearUnsuppliedFields(uint32_t keep_mask, uint32_t update_number) override {
    ++clears;
    // Cleared fields stay in the map as empty values with a new stamp, so the next update text
    // carries "key=". Fields already empty keep their old stamp and are not reported twice.
    for (auto &[key, field] : fields)
      if (!(BitsOf(key) & keep_mask) && !field.value.empty())
        field = Field{"", update_number};
  }

  uint32_t GetDataKind() const override { return kind; }

  std::string Value(const std::string &key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second.value;
  }

  uint32_t BitsOf(const std::string &key) const {
    const auto it = bits.find(key);
    return it == bits.end() ? 4u : it->second;
  }

  struct Field {
    std::string value;
    uint32_t stamp = 0;
  };
  std::map<std::string, Field> fields;
  // A test may add entries; a key without one answers to mask 4 alone.
  std::map<std::string, uint32_t> bits{{"Hi", 0x100000u}, {"mm", 16u}};
  std::vector<std::string> decoded;
  int refs = 0;
  int clears = 0;
  uint32_t kind = 0;

private:
  std::string m_name;
};

class RecordingMaster : public ps3ApplicationMaster {
public:
  // Does not return null, and gives the same pointer for the same name as long as the record stays
  // in the map.
  ps3TopicData *GetTopicData(const std::string &name) override {
    auto &slot = records[name];
    if (!slot)
      slot = std::make_unique<FakeTopicData>(name);
    return slot.get();
  }
  void OnTopicUpdate(ps3TopicData *data) override { updates.push_back(data->GetName()); }
  void OnSessionStateChange(ps3Session *session) override { states.push_back(session->GetStateText()); }
  void OnClientIdentified(const std::string &text) override { identified.push_back(text); }
  void OnSubscriptionLimitExceeded(const std::string &line) override { limit_lines.push_back(line); }
  void OnAllFeedsDown() override { ++feeds_down; }
  void OnSubscriberLogon(ps3Session *) override { ++logons; }

  // Looks up without creating, so null tells a test that the name was not requested through
  // GetTopicData.
  FakeTopicData *Record(const std::string &name) {
    const auto it = records.find(name);
    return it == records.end() ? nullptr : it->second.get();
  }

  std::map<std::string, std::unique_ptr<FakeTopicData>> records;
  std::vector<std::string> updates;
  std::vector<std::string> states;
  std::vector<std::string> identified;
  std::vector<std::string> limit_lines;
  int feeds_down = 0;
  int logons = 0;
};

} // namespace dov::testing

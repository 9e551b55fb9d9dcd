/*
 * Lets tests drive a manager with a simple record, owner and feed, whose public members a test
 * sets beforehand or reads afterwards. Data enters a record through Decode, which stamps changed
 * fields, and leaves through Encode, which writes those newer than a given stamp. RecordingMaster4
 * creates and owns the records it hands out, so it must outlive any user of those pointers.
 */
#pragma once
// Tests: a generation-4 record in miniature and an owner that records what
// the manager tells it. The payload is a run of counted strings "key=value";
// each key belongs to the interest bits of its table entry (0x40 for keys not
// in the table), and every field remembers the update number of its change.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps4/Ps4Types.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"

namespace dov::testing {

class FakeTarv4Data : public CTarv4Data {
public:
  explicit FakeTarv4Data(std::string name) : m_name(std::move(name)) {}

  // The payload of a topic-data message for the given fields.
  static std::string Payload(const std::vector<std::pair<std::string, std::string>> &fields) {
    // Pairs are written in the order given, duplicates included, so a test can send one key twice.
    std::string out;
    for (const auto &[key, value] : fields)
      AppendLengthPrefixed(out, key + "=" + value);
    return out;
  }
  // A whole topic-data message as an upstream server sends it.
  static std::string Message(const std::string &name, const std::vector<std::pair<std::string, std::string>> &fields) {
    std::string out;
    AppendByte(out, ps4wire::kTopicData);
    AppendLengthPrefixed(out, name);
    return out + Payload(fields);
  }

  // With stamps 3 and 5 and since 3, only the second field goes out and 5 is returned; passing 5
  // next time returns 0 until something changes.
  uint32_t Encode(std::string &out, uint32_t since, uint32_t mask) override {
    std::string payload;
    uint32_t newest = 0;
    for (const auto &[key, field] : fields) {
      if (!(GateOf(key) & mask) || field.stamp <= since)
        continue;
      AppendLengthPrefixed(payload, key + "=" + field.value);
      newest = std::max(newest, field.stamp);
    }
    // A stamp that passes is above since and so cannot be 0, which leaves 0 free to mean that
    // nothing passed.
    if (newest == 0)
      return 0;
    out.clear();
    AppendByte(out, ps4wire::kTopicData);
    AppendLengthPrefixed(out, m_name);
    out += payload;
    return newest;
  }

  bool Decode(std::string_view payload, uint32_t update_number, size_t &bad_offset) override {
    // Counted before parsing, so refused payloads are included.
    ++decodes;
    ps4wire::Reader reader(payload);
    std::string piece;
    for (;;) {
      const auto r = reader.ReadCounted(piece);
      if (r == ps4wire::Reader::kMalformed) {
        bad_offset = reader.Position();
        return false;
      }
      if (r == ps4wire::Reader::kEnd)
        return true;
      // The first "=" splits the piece, so "a=b=c" is key a with value "b=c"; a piece without one
      // is skipped.
      const size_t eq = piece.find('=');
      if (eq != std::string::npos) {
        const std::string key = piece.substr(0, eq);
        const std::string value = piece.substr(eq + 1);
        Field &f = fields[key];
        // An unchanged value keeps its old stamp and is not sent again. The test for 0 catches a
        // new field that arrives empty: it equals the default value but must still be stamped.
        if (f.value != value || f.stamp == 0)
          f = Field{value, update_number};
      }
      // Without this check the next read would start at the end of the payload, which the reader
      // reports as malformed, and a complete payload would be refused.
      if (reader.Remaining() == 0)
        return true;
    }
  }

  std::string GetName() const override { return m_name; }

  // Blanks fields instead of erasing them, so that Encode can still send "key=" to a mask that
  // covers them. Fields cleared in one call share a number, which is taken even if none is
  // cleared; fields already blank keep their stamp.
  void ClearUnsupplied(uint32_t mask) override {
    ++clears;
    const uint32_t number = NextTarv4UpdateNumber();
    for (auto &[key, field] : fields)
      if (!(GateOf(key) & mask) && !field.value.empty())
        field = Field{"", number};
  }

  uint32_t GetInstrumentFlags() const override { return instrument_flags; }

  bool GetProbeTimes(double &first, double &second, double &receipt) const override {
    if (!probe)
      return false;
    first = probe_times[0];
    second = probe_times[1];
    receipt = probe_times[2];
    return true;
  }

  // An unknown key and a cleared field both read as an empty string.
  std::string Value(const std::string &key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second.value;
  }
  uint32_t GateOf(const std::string &key) const {
    const auto it = gates.find(key);
    return it == gates.end() ? 0x40u : it->second;
  }

  struct Field {
    std::string value;
    uint32_t stamp = 0;
  };
  // Sorted by key, which fixes the field order of an encoded message whatever order the fields
  // arrived in.
  std::map<std::string, Field> fields;
  std::map<std::string, uint32_t> gates{{"Fut", 0x200u}, {"Fx", 0x10000u}};
  uint32_t instrument_flags = 0;
  bool probe = false;
  double probe_times[3] = {0, 0, 0};
  int decodes = 0;
  int clears = 0;

private:
  std::string m_name;
};

// An owner that makes a fake record per name and records what it is told.
class RecordingMaster4 : public ps4ApplicationMaster {
public:
  // A name present in refuse gets null even when its record exists; the mapped bool is not read.
  // Otherwise the first request makes the record and later ones return the same pointer.
  CTarv4Data *GetTopicData(const std::string &name) override {
    if (refuse.count(name))
      return nullptr;
    auto &slot = records[name];
    if (!slot)
      slot = std::make_unique<FakeTarv4Data>(name);
    return slot.get();
  }
  void OnTopicUpdate(CTarv4Data *data) override { updates.push_back(data->GetName()); }
  // The state text is stored at the moment of the change, so the list shows the sequence of
  // states.
  void OnSessionStateChange(ps4Session *session) override { states.push_back(session->GetStateText()); }
  void OnClientLogon(const std::string &text) override { logons.push_back(text); }
  void OnAllFeedsDown() override { ++all_feeds_down; }

  // Looks up without creating, so null shows that no record was made for the name.
  FakeTarv4Data *Record(const std::string &name) {
    const auto it = records.find(name);
    return it == records.end() ? nullptr : it->second.get();
  }

  std::map<std::string, std::unique_ptr<FakeTarv4Data>> records;
  std::map<std::string, bool> refuse;
  std::vector<std::string> updates;
  std::vector<std::string> states;
  std::vector<std::string> logons;
  int all_feeds_down = 0;
};

// An external feed whose state and costs a test sets.
class FakeExternalFeed : public ps4ExternalFeed {
public:
  explicit FakeExternalFeed(std::string name, int16_t feed_cost = 100) : cost(feed_cost), m_name(std::move(name)) {}
  int GetState() const override { return state; }
  bool Subscribe(const std::string &topic, uint32_t bits) override {
    // Bits add up over calls: 0x40 and then 0x1 leave 0x41.
    subscribed[topic] |= bits;
    return true;
  }
  bool Unsubscribe(const std::string &topic, uint32_t bits) override {
    // The entry stays with mask 0 once its last bit goes, so a test should look at the value, not
    // at whether the key is present.
    subscribed[topic] &= ~bits;
    return true;
  }
  // One cost answers for every topic and mask, and a change to the public field shows at the next
  // call.
  int16_t GetCost(const std::string *, uint32_t) override { return cost; }
  std::string GetName() const override { return m_name; }

  int state = 10;
  int16_t cost;
  std::map<std::string, uint32_t> subscribed;

private:
  std::string m_name;
};

} // namespace dov::testing

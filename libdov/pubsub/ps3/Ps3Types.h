#pragma once
// The pieces of a generation-3 manager that every part sees: the topic's
// record as the library uses it, the owner's callbacks, the session interface
// and the two records that join topics to sessions.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/FeedSession.h"
#include "platform/core/Types.h"

namespace dov {

class ps3Manager;
class ps3TopicImpl;
class ps3Publisher;
class ps3Subscriber;

// Data bits of a topic: a 32-bit mask, one bit per group of a symbol's fields.
inline constexpr const char kAllTopicsName[] = "!Quotes!*";
inline constexpr const char kProbeTopicName[] = "XYZ";
inline constexpr uint32_t kProbeMask = 128;
// Cost scale: lower is better; 800 and above cannot supply; 999 no supplier.
inline constexpr int kCostUnusable = 800;
inline constexpr int kCostNone = 999;
inline constexpr int kCostHighestSent = 9000;
// Data kind of a record whose removals and drops the session record reports as "J".
inline constexpr uint32_t kDataKind800 = 0x800;

// The record a topic holds (for stock quotes the quote record of the symbol),
// as the library uses it. Reference-counted: the topic holds one reference.
// Every field remembers the update number of its last change; the manager's
// counter hands the numbers out.
class ps3TopicData {
public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual std::string GetName() const = 0;
  // The keyed text ("name=record") of the fields of the mask changed after
  // update number since, 0 meaning every field; newest gets the newest stamp
  // written. Empty when nothing of the mask changed.
  virtual std::string GetUpdateText(uint32_t mask, uint32_t since, uint32_t &newest) = 0;
  // The same text appended to out; false, out as it was, when nothing of the
  // mask changed. A record that can write in place saves the text of each
  // update sent.
  virtual bool AppendUpdateText(uint32_t mask, uint32_t since, uint32_t &newest, std::string &out) {
    const std::string text = GetUpdateText(mask, since, newest);
    out += text;
    return !text.empty();
  }
  // Merges a keyed text ("name=record"), stamping what changed.
  virtual void DecodeText(std::string_view keyed_text, uint32_t update_number) = 0;
  // Resets every field that belongs to none of the kept bits, stamped with
  // the update number, so that subscribers see the data go empty.
  virtual void ClearUnsuppliedFields(uint32_t keep_mask, uint32_t update_number) = 0;
  // Data-kind bits of the record (kDataKind800 and the record's own).
  virtual uint32_t GetDataKind() const { return 0; }
  // The probe symbol's three times (days of the trade-date clock): A and B
  // carried by its updates, C when the last update arrived. False for others.
  virtual bool GetProbeTimes(double &a, double &b, double &c) const {
    (void)a;
    (void)b;
    (void)c;
    return false;
  }

protected:
  virtual ~ps3TopicData() = default;
};

// A session as the owner and the manager see it.
class ps3Session : public FeedSession {
public:
  virtual int64_t GetMessagesSent() const = 0;
  virtual int64_t GetMessagesReceived() const = 0;
  virtual int64_t GetBytesSent() const = 0;
  virtual int64_t GetBytesReceived() const = 0;
  virtual int GetSubscribedTopicCount() = 0;
  virtual size_t GetQueuedCount() const = 0;
  virtual plat::FileTime GetLastUpdateTime() const = 0;
};

// The owner of a manager. GetTopicData must never return null.
class ps3ApplicationMaster {
public:
  virtual ~ps3ApplicationMaster() = default;
  virtual ps3TopicData *GetTopicData(const std::string &name) = 0;
  virtual void OnTopicUpdate(ps3TopicData *data) = 0;
  virtual void OnSessionStateChange(ps3Session *session) = 0;
  virtual void OnClientIdentified(const std::string &text) { (void)text; }
  virtual void OnReserved4(const void *first, const void *second) {
    (void)first;
    (void)second;
  }
  virtual void OnSubscriptionLimitExceeded(const std::string &line) { (void)line; }
  virtual void OnAllFeedsDown() {}
  virtual void OnSubscriberLogon(ps3Session *session) { (void)session; }
  virtual void OnReserved8(const void *first, const void *second) {
    (void)first;
    (void)second;
  }
  virtual std::string GetApplicationText() { return {}; }
};

// The manager's tick-size tables: the text the quote server sends (type 13)
// is loaded with Parse and written again with Format for the stations below.
class ps3TickSizeTables {
public:
  virtual ~ps3TickSizeTables() = default;
  virtual bool Parse(std::string_view text) = 0;
  virtual std::string Format() const = 0;
};

// Chooses the publisher of one bit of a topic instead of the manager.
class ps3SelectPublisherStrategy {
public:
  virtual ~ps3SelectPublisherStrategy() = default;
  virtual ps3Publisher *SelectPublisher(ps3TopicImpl *topic, uint32_t bit_mask, int &cost, int bit_index) = 0;
};

// One downstream session's interest in one topic.
struct TopicSubscription {
  ps3Subscriber *session = nullptr;
  ps3TopicImpl *topic = nullptr;
  uint32_t mask = 0;
  // The update number up to which the session has been sent the topic; 0
  // means nothing yet, so the next send carries every field.
  uint32_t last_cycle = 0;
  bool answer_cost = false;
  // In the session's send ring (once at most): the session's own mark, set
  // and cleared by it alone.
  bool queued = false;
};

// Request states and flags of a publication.
enum : int { kRequestNone = 0, kRequestQuerySent = 3, kRequestSubscribeSent = 4, kRequestRemoveSent = 5 };
enum : uint8_t { kQueryPending = 1, kSubscribePending = 2, kRemovePending = 4 };

// One upstream publisher's supply of some bits of one topic.
struct TopicPublication {
  ps3Publisher *publisher = nullptr;
  ps3TopicImpl *topic = nullptr;
  uint32_t mask = 0;      // subscribed bits, which this publisher supplies
  uint32_t requested = 0; // bits to query and subscribe next
  uint32_t releasing = 0; // bits being released
  plat::FileTime request_time = 0;
  int state = kRequestNone;
  uint8_t flags = 0;
  std::array<int16_t, 32> cost{};
  bool published = false;
};

} // namespace dov

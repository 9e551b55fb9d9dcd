#pragma once
// The pieces of a generation-4 manager that every part sees: the topic's
// record as the library uses it, the owner's callbacks, an external feed that
// stands in for an upstream connection, the session interface and the two
// records that join topics to sessions.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/FeedSession.h"
#include "platform/core/Types.h"

namespace dov {

class ps4Manager_base;
class ps4Manager;
class ps4Topic;
class ps4TopicImpl;
class ps4Publisher;
class ps4Subscriber;

inline constexpr char kTarv4AllTopics[] = "!Quotes!*";
inline constexpr char kTarv4ProbeTopic[] = "XYZ";
inline constexpr uint32_t kTarv4ProbeMask = 64;
// Cost scale: lower is better; 800 and above cannot supply; 999 no supplier.
inline constexpr int16_t kTarv4CostUnusable = 800;
inline constexpr int16_t kTarv4CostNone = 999;
// Socket state "connected", also as an external feed reports it.
inline constexpr int kTarv4Connected = 10;

// The program-wide update number of the generation-4 records: every applied
// payload and every clearing step takes the next one; 0 means never changed.
uint32_t NextTarv4UpdateNumber();
uint32_t CurrentTarv4UpdateNumber();

// The record a topic holds (for options, futures and currencies the quote
// processor's option record), as the library uses it. Not owned by the topic.
class CTarv4Data {
public:
  virtual ~CTarv4Data() = default;
  // The whole topic-data message (type 0, the counted topic name, the blocks)
  // of the fields changed after update number since whose interest bits share
  // a bit with mask. Returns the newest update number written; 0 (and out
  // left empty) when nothing passed.
  virtual uint32_t Encode(std::string &out, uint32_t since, uint32_t mask) = 0;
  // Applies a payload (what follows the topic name), stamping every changed
  // field with the update number. False when a length or count runs past the
  // payload or a block; bad_offset then tells where, and what came before
  // stays applied.
  virtual bool Decode(std::string_view payload, uint32_t update_number, size_t &bad_offset) = 0;
  virtual std::string GetName() const = 0;
  // Zeroes the fields that no bit of the mask supplies (stamped, so that
  // subscribers see them go).
  virtual void ClearUnsupplied(uint32_t mask) = 0;
  // Instrument kind bits (0x40 index, 0x80 option, 0x100 ... 0x1000).
  virtual uint32_t GetInstrumentFlags() const { return 0; }
  // The latency probe's three times of day in seconds: first (sent by the
  // source), second (by the last server) and the local time of receipt.
  // False for a record that is not the probe or has none yet.
  virtual bool GetProbeTimes(double &first, double &second, double &receipt) const {
    (void)first;
    (void)second;
    (void)receipt;
    return false;
  }
};

// A session as the owner and the manager see it.
class ps4Session : public ServingSessionView {};

// The owner of a manager. GetTopicData must return a record for every name
// it is asked for; a null answer is logged and no topic is made.
class ps4ApplicationMaster {
public:
  virtual ~ps4ApplicationMaster() = default;
  virtual CTarv4Data *GetTopicData(const std::string &name) = 0;
  virtual void OnTopicUpdate(CTarv4Data *data) = 0;
  virtual void OnSessionStateChange(ps4Session *session) = 0;
  // A downstream client logged on; the text is its identification text.
  virtual void OnClientLogon(const std::string &text) { (void)text; }
  virtual void OnServerText(const void *a, const void *b, const void *c) {
    (void)a;
    (void)b;
    (void)c;
  }
  virtual void OnAllFeedsDown() {}
  virtual void OnMasterEvent(const void *a, const void *b, const void *c) {
    (void)a;
    (void)b;
    (void)c;
  }
};

// Another source of generation-4 data that stands in for an upstream
// connection: it carries the subscriptions, the state, the costs and the
// counters of its publisher session.
class ps4ExternalFeed {
public:
  virtual ~ps4ExternalFeed() = default;
  // The socket state it reports (10 connected); -1 for none.
  virtual int GetState() const = 0;
  virtual bool Subscribe(const std::string &name, uint32_t bits) = 0;
  virtual bool Unsubscribe(const std::string &name, uint32_t bits) = 0;
  // The cost of the bits for the topic (none: the whole feed).
  virtual int16_t GetCost(const std::string *name, uint32_t mask) = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetStateText() const { return {}; }
  virtual int64_t GetMessagesSent() const { return 0; }
  virtual int64_t GetMessagesReceived() const { return 0; }
  virtual int64_t GetBytesSent() const { return 0; }
  virtual int64_t GetBytesReceived() const { return 0; }
  virtual int GetActiveSubscriptionCount() const { return 0; }
};

// One downstream session's interest in one topic.
struct ps4Subscription {
  ps4Subscriber *subscriber = nullptr;
  ps4Topic *topic = nullptr;
  uint32_t mask = 0;
  // The update number up to which the session has been sent the topic; 0:
  // nothing yet, so the next send is a full image.
  uint32_t last_sent = 0;
  bool resend_all = false;
};

// Flags and request kinds of a publisher link.
enum : uint16_t { kLinkQueued = 1, kLinkSubscribePending = 2, kLinkUnsubscribePending = 4 };
enum : uint32_t { kLinkSubscribeSent = 4, kLinkUnsubscribeSent = 5 };

// One upstream session's supply of some bits of one topic.
struct ps4PublisherLink {
  ps4Publisher *publisher = nullptr;
  ps4Topic *topic = nullptr;
  uint32_t subscribed = 0;          // bits supplied or about to be
  uint32_t pending_subscribe = 0;   // bits still to request
  uint32_t pending_unsubscribe = 0; // bits whose withdrawal is still to send
  plat::FileTime request_time = 0;
  uint16_t flags = kLinkQueued;
  std::array<int16_t, 32> costs{};
  bool active = false;
  uint32_t last_request = 0;
};

} // namespace dov

#pragma once
// The station's end of one connection to a time-and-sales server (or to a
// station that serves generation 5): it logs on with the encrypted handshake,
// learns the server's costs, sends the subscribe and unsubscribe requests of
// the topics routed to it, decodes the topic data it receives into the
// topics' records and hands them on, and keeps the listed-symbol sets,
// routing announcements and access data its server sends. A publisher may
// instead stand for an external feed, which then carries its subscriptions
// and state.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/ps5/Ps5Query.h"
#include "libdov/pubsub/ps5/Ps5Types.h"

namespace dov {

struct ps5PublisherTraits {
  using Session = ps5Session;
  using ExternalFeed = ps5ExternalFeed;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub5";
  static constexpr const char *kName = "ps5Publisher";
  static constexpr const char *kAllTopics = kTarv5AllTopics;
  static constexpr int kConnected = kTarv5Connected;
  static constexpr size_t kMaxTopicName = kTarv5MaxTopicName;
};

class ps5Publisher : public ServingPublisherSession<ps5PublisherTraits> {
public:
  static constexpr int kHeartbeatSeconds = 31;
  static constexpr size_t kMaxRanges = 4096;

  explicit ps5Publisher(ps5Manager *manager, ps5ExternalFeed *feed = nullptr);
  ~ps5Publisher() override;

  // ---- requests of the topics ----------------------------------------------------------
  int Subscribe(ps5PublisherLink *link);
  int Unsubscribe(ps5PublisherLink *link, uint32_t bits);
  int UnsubscribeAll(ps5PublisherLink *link);
  void DropTopic(ps5PublisherLink *link);
  int16_t GetCost(const std::string *name, uint32_t mask);
  void SendPendingRequests();
  void AddLink(ps5PublisherLink *link) { m_links.insert(link); }
  void ForgetLink(ps5PublisherLink *link);
  size_t GetRequestQueueCount() const { return m_queue.size(); }
  size_t GetRemovalQueueCount() const { return m_removal.size(); }

  void SetLogonOption(uint16_t option) { m_logonOption = option; }

  bool WasConnected() const { return m_wasConnected; }
  void SetWasConnected(bool on) { m_wasConnected = on; }
  bool HasClosed() const { return m_wentDown; }
  uint32_t GetLoad() const { return static_cast<uint32_t>(m_links.size()); }
  int GetFeedGroup() const { return m_feedGroup; }
  uint32_t GetLetterMask() const { return m_letterMask; }
  const std::map<uint32_t, std::pair<uint16_t, uint16_t>> &StockRanges() const { return m_stockRanges; }
  const std::map<uint32_t, std::pair<uint32_t, uint32_t>> &OptionRanges() const { return m_optionRanges; }

  // ---- ps5Session ----------------------------------------------------------------------
  int GetActiveSubscriptionCount() override;
  size_t GetQueuedCount() const override { return SendRingCount(); }
  plat::FileTime GetLastActivityTime() const override { return m_lastDataTime; }
  bool IsPublisher() const override { return true; }

  // The receive step, for the tests, the benchmark and the fuzz target.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }
  // Deletes the finished query topics this session no longer supplies.
  void RemoveQueryTopics();
  // The timer step (heartbeat and removal of finished query topics).
  void Tick() { OnSessionTimer(0); }

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  int OnAcceptRequest(plat::Socket) override;
  int OnAcceptRequestWithNewSocket(plat::Socket, const plat::SockAddrIn &) override;
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam wparam, plat::LParam lparam) override;
  // Generation-5 links carry no acknowledgements.
  void SendAck() override {}
  // The logon's policy: the manager's scrambler, one identification text
  // of the application and user, the listed symbol sets after an encrypted
  // logon in feed-routing mode.
  bool ScrambleLogonBlock(std::string_view block, std::string &scrambled) override;
  std::string LogonIdentity(bool response) const override;
  void AfterLogon(bool version2) override;
  void FlushPendingUpstream() override;
  void OnAccessData(std::string_view data, int version) override;
  void OnCostMessage(const std::string &name, uint32_t bits, int16_t cost) override;
  void OnTopicData(std::string_view message) override;
  void OnGenerationMessage(uint8_t type, std::string_view message) override;

private:
  void OnRouting(uint8_t type, std::string_view message);
  void OnLost();
  void QueueLink(ps5PublisherLink *link);
  void ResetTopicData(ps5PublisherLink *link);
  void ZeroCosts(ps5PublisherLink *link, uint32_t bits);

  ps5Manager *m_manager;
  std::set<ps5PublisherLink *> m_links;
  std::deque<ps5PublisherLink *> m_queue;
  std::deque<ps5PublisherLink *> m_removal;
  bool m_removing = false;
  uint16_t m_logonOption = 0;
  plat::FileTime m_lastDataTime = 0;
  int m_previousState = Uninitialized;
  bool m_wentDown = false;
  bool m_wasConnected = false;
  int m_feedGroup = 0;
  uint32_t m_letterMask = 0;
  std::map<uint32_t, std::pair<uint16_t, uint16_t>> m_stockRanges;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> m_optionRanges;
  int64_t m_countTime = 0;
  int m_cachedCount = 0;
  bool m_countValid = false;
};

extern template class ServingPublisherSession<ps5PublisherTraits>;

} // namespace dov

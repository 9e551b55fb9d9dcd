#pragma once
// The station's end of one connection to an upstream generation-4 quote
// server (or to a station that serves as a distribution server): it logs on
// with the encrypted handshake, learns the server's costs, sends the
// subscribe and unsubscribe requests of the topics routed to it in batches,
// applies the topic data it receives and keeps the routing information,
// access data and entitlements its server sends. A publisher may instead stand
// for an external feed, which then carries its subscriptions and state.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/ps4/Ps4Types.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"

namespace dov {

struct ps4PublisherTraits {
  using Session = ps4Session;
  using ExternalFeed = ps4ExternalFeed;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
  static constexpr const char *kName = "ps4Publisher";
  static constexpr const char *kAllTopics = kTarv4AllTopics;
  static constexpr int kConnected = kTarv4Connected;
  static constexpr size_t kMaxTopicName = ps4wire::kMaxTopicName;
};

class ps4Publisher : public ServingPublisherSession<ps4PublisherTraits> {
public:
  static constexpr int kHeartbeatSeconds = 30;
  static constexpr size_t kBatch = 100;
  static constexpr size_t kDrainAbove = 500;
  // Code ranges a server may set (each of stock and option codes); a range
  // of a new index beyond them is dropped.
  static constexpr size_t kMaxRanges = 4096;

  explicit ps4Publisher(ps4Manager_base *manager, ps4ExternalFeed *feed = nullptr);
  ~ps4Publisher() override;

  // ---- requests of the topics ---------------------------------------------------
  int Subscribe(ps4PublisherLink *link);
  int Unsubscribe(ps4PublisherLink *link, uint32_t bits);
  int UnsubscribeAll(ps4PublisherLink *link);
  void SendPendingRequests(bool all);
  int16_t GetCost(const std::string *name, uint32_t mask);
  void AddLink(ps4PublisherLink *link) { m_links.insert(link); }
  void ForgetLink(ps4PublisherLink *link);
  size_t GetRequestQueueCount() const { return m_queue.size(); }

  // The "Br" and "Au" items of the identification text.
  void SetLogonTexts(const std::string &branch, const std::string &user_text);
  void SetLogonOption(uint16_t option) { m_logonOption = option; }

  // ---- logon (the handshake itself is the common session's) ---------------------------
  void SendClientVersion();

  bool WasConnected() const { return m_wasConnected; }
  void SetWasConnected(bool on) { m_wasConnected = on; }
  bool HasClosed() const { return m_hasClosed; }
  uint32_t GetLoad() const { return static_cast<uint32_t>(m_links.size()); }
  uint32_t GetLetterMask() const { return m_letterMask; }
  const std::set<std::string> &OverrideSymbols() const { return m_overrides; }
  const std::map<uint32_t, std::pair<uint16_t, uint16_t>> &StockRanges() const { return m_stockRanges; }
  const std::map<uint32_t, std::pair<uint32_t, uint32_t>> &OptionRanges() const { return m_optionRanges; }
  int GetHeartbeatsSent() const { return m_heartbeatsSent; }

  // ---- ps4Session ----------------------------------------------------------------------
  int GetActiveSubscriptionCount() override;
  size_t GetQueuedCount() const override { return SendRingCount(); }
  plat::FileTime GetLastActivityTime() const override { return m_lastDataTime; }
  bool IsPublisher() const override { return true; }

  // The receive step, for the tests, the benchmark and the fuzz target.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  int OnAcceptRequest(plat::Socket) override { return -1; }
  int OnAcceptRequestWithNewSocket(plat::Socket, const plat::SockAddrIn &) override { return -1; }
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam wparam, plat::LParam lparam) override;
  // Generation-4 links carry no acknowledgements.
  void SendAck() override {}
  // The logon's policy: the manager's scrambler, the identification texts
  // with the application name, branch and user text, the client version
  // after every completed logon.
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
  void Post();
  void QueueLink(ps4PublisherLink *link);

  ps4Manager_base *m_manager;
  std::set<ps4PublisherLink *> m_links;
  std::deque<ps4PublisherLink *> m_queue;
  std::string m_branch;
  std::string m_userText;
  uint16_t m_logonOption = 0;
  plat::FileTime m_lastDataTime = 0;
  int m_previousState = Uninitialized;
  std::atomic<uint32_t> m_posted{0};
  bool m_wentDown = false;
  bool m_hasClosed = false;
  bool m_wasConnected = false;
  uint32_t m_letterMask = 0;
  std::map<uint32_t, std::pair<uint16_t, uint16_t>> m_stockRanges;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> m_optionRanges;
  std::set<std::string> m_overrides;
  int64_t m_countTime = 0;
  int m_cachedCount = 0;
  int m_heartbeatsSent = 0;
};

extern template class ServingPublisherSession<ps4PublisherTraits>;

} // namespace dov

#pragma once
// The hub of the credit-limit server link. The station is only a client
// here: the manager owns the topics (one per account, over the record its
// owner supplies) and the sessions to the server, chooses which session
// supplies which bit of a topic by cost, and passes topic data, named values
// and symbol lists to its owner.
//
// Threads: the manager, its topics and its sessions run on the credit worker
// thread, driven by the session's select loop. The one entry for other
// threads is the request queue: QueueRequest appends {topic name, interest
// mask} under the manager's lock, and the session takes them out with
// PopRequest (one entry per lock hold) and subscribes outside the lock.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/ps6/Ps6LogonCipher.h"
#include "libdov/pubsub/ps6/Ps6Types.h"
#include "platform/core/Sync.h"

namespace dov {

class ps6Manager {
public:
  // The logon cipher takes the constants' key word A and key word B of the
  // New York date (both must equal the server's).
  explicit ps6Manager(const CreditLogonConstants &constants = GetCreditLogonConstants(),
                      uint32_t key_word_b = MakeDateKeyWordNow());
  ~ps6Manager();
  ps6Manager(const ps6Manager &) = delete;
  ps6Manager &operator=(const ps6Manager &) = delete;

  // ---- any thread ------------------------------------------------------------
  void QueueRequest(std::string name, uint32_t mask);
  // The oldest waiting request; false when none waits.
  bool PopRequest(ps6Request &out);
  // The same; an empty name and mask 0 when none waits.
  ps6Request PopRequest();
  size_t GetRequestCount() const;

  // ---- owner -------------------------------------------------------------------
  void PutApplicationMaster(ps6ApplicationMaster *master) { m_master = master; }
  ps6ApplicationMaster *GetApplicationMaster() const { return m_master; }
  // None when a session to host and port is open, or user or password is
  // empty. The user id is kept in upper case.
  ps6Publisher *OpenPublisher(const std::string &host, const std::string &text_a, const std::string &text_b, long port,
                              const std::string &user, const std::string &password, uint16_t option);
  int Listen() { return -1; }
  int Subscribe(std::string_view name, uint32_t bits);
  int Unsubscribe(std::string_view name);
  // Closes every session, waits 100 ms for the closes to reach the server
  // when a socket was open, then deletes the sessions and topics.
  int Shutdown();
  bool IsShutDown() const { return m_shutDown; }

  // ---- topics ---------------------------------------------------------------------
  // The topic of the name, made over the owner's record the first time; none
  // without an owner, when the owner gives no record, or for a name that is
  // empty or longer than 255 bytes.
  ps6TopicImpl *GetTopic(std::string_view name);
  ps6TopicImpl *FindTopic(std::string_view name) const;
  int GetTopicCount() const { return static_cast<int>(m_topics.size()); }
  void OnTopicData(ps6TopicImpl *topic);
  // Every topic asks again for its interest, in name order.
  void AssureDataSupply();
  void ReassureAllTopics() { AssureDataSupply(); }
  void ProcessDeferredUpdates() {}

  // ---- sessions ----------------------------------------------------------------------
  ps6Publisher *CreatePublisher();
  // A session that is a feed's: none once shut down. Removing it takes it
  // out of supply at once; it is deleted when the manager shuts down (the
  // feed may remove it from inside one of its calls).
  ps6Publisher *CreatePublisher(ps6ExternalFeed *feed);
  void RemovePublisher(ps6ExternalFeed *feed);
  // A feed's state changed: its session follows it.
  void OnStateChange(ps6ExternalFeed *feed);
  void NotifySessionState(ps6Session *session);
  int OnPublisherStateChange(ps6Publisher *publisher);
  int ReapSessions();
  ps6Session *FindSession(std::string_view name) const;
  ps6Session *GetSession(int index) const;
  int CloseSession(std::string_view name);
  const std::vector<std::unique_ptr<ps6Publisher>> &Publishers() const { return m_publishers; }
  // The process id in the digits 0-9, A-Z, a-z, '_' and '.', least
  // significant first; made once per program.
  std::string GetProcessTag() const;
  static std::string FormatProcessTag(uint64_t process_id);

  // ---- costs and supply -----------------------------------------------------------------
  struct Supplier {
    ps6Publisher *publisher = nullptr;
    int16_t cost = kTarv6CostNone;
  };
  Supplier &DefaultSupplier(int bit) { return m_defaultSuppliers[static_cast<size_t>(bit & 31)]; }
  ps6Publisher *SelectPublisher(ps6TopicImpl *topic, uint32_t bits);
  int16_t GetBestCost(uint32_t bits, const std::string *name);
  // Downstream announcements: there are no downstream sessions here.
  void SendTopicCost(std::string_view name, uint32_t mask, int16_t cost);
  void BroadcastCost(uint32_t bits) { (void)bits; }
  bool AllFeedsDown();
  int DisconnectClientsIfAllFeedsAreDown();
  void CheckFeeds();
  void SetFeedCheck(bool on) { m_feedCheck = on; }

  // ---- logon cipher ------------------------------------------------------------------------
  bool EncryptLogonBlock(std::string_view text, std::string &out) const { return m_cipher.Encrypt(text, out); }
  bool DecryptLogonBlock(std::string_view text, std::string &out) const { return m_cipher.Decrypt(text, out); }
  uint64_t MakeLogonDigest(std::string_view text) const { return dov::MakeLogonDigest(m_cipher, text); }

  // ---- probe and cycles (the link measures no latency) ---------------------------------------
  double GetRelayDelay() const { return m_latency[0]; }
  double GetProbeAge() const { return m_latency[1]; }
  double GetFeedDelay() const { return m_latency[3]; }
  void ResetLatencyProbe() { m_probeSubscribed = false; }
  void ResetCycleCount() { m_cycleCounter = m_cycleCalls = 0; }
  void CountCycle() { ++m_cycleCounter; }
  bool IsReportCycle();
  uint32_t GetCycleCount() const { return m_cycleCounter; }

  // ---- statistics ---------------------------------------------------------------------------
  struct Tally {
    uint32_t count = 0;
    uint64_t bytes = 0;
  };
  void CountTopicUpdate(ps6TopicImpl *topic, size_t bytes);
  void CountReceived(ps6Session *session, size_t bytes);
  void CountTopicSent(ps6TopicImpl *topic, size_t bytes);
  void CountSent(ps6Session *session, size_t bytes);
  const Tally &ReceivedTally() const { return m_received; }
  const Tally &SentTally() const { return m_sent; }
  const Tally &UpdateTally() const { return m_updates; }

  // ---- values for the owner --------------------------------------------------------------------
  void OnNumberValueA(std::string name, double number);
  void OnNumberValueB(std::string name, double number);
  void OnTextValueA(std::string name, std::string text);
  void OnNumberValueC(std::string name, double number);
  void OnNumberValueD(std::string name, double number);
  void OnNumberValueE(std::string name, double number);
  void OnTextValueB(std::string name, std::string text);
  void OnNumberValueF(std::string name, double number);
  void OnSetChange(char operation, std::string text);
  void OnMapChange(char operation, std::string key, std::string value);

private:
  void ForgetPublisher(ps6Publisher *publisher);

  std::array<Supplier, 32> m_defaultSuppliers{};
  mutable plat::CriticalSection m_lock;
  std::deque<ps6Request> m_requests;
  std::map<std::string, std::unique_ptr<ps6TopicImpl>, std::less<>> m_topics;
  std::vector<std::unique_ptr<ps6Publisher>> m_publishers;
  std::vector<std::unique_ptr<ps6Publisher>> m_removed;
  ps6ApplicationMaster *m_master = nullptr;
  Tally m_received, m_sent, m_updates, m_topicSent;
  std::set<std::string> m_sessionKeys;
  bool m_shutDown = false;
  bool m_feedCheck = false;
  int64_t m_lastFeedCheck = 0;
  bool m_probeSubscribed = false;
  std::array<double, 5> m_latency{};
  uint32_t m_cycleCounter = 0;
  uint32_t m_cycleCalls = 0;
  ps6LogonCipher m_cipher;
};

} // namespace dov

#pragma once
// The session to the credit-limit and risk server. It runs wholly on the
// credit worker thread inside the select loop of CSocketSelect: it waits for
// the server's challenge, logs on with a digest of the password and the
// challenge enciphered by the manager's logon cipher, then (when asked)
// turns on link encryption, asks for the costs of the 32 interest bits and
// the data downloads of its request mask, subscribes the topics the manager
// routes to it and hands topic data, named values and symbol lists on.
//
// Other threads reach it only through the manager's request queue, which
// the writable hook drains once the logon is accepted.
//
// Input from the server: a section, counted text or value that runs past its
// message, a challenge over 1,024 bytes, or a batch pair whose value does not
// read makes the message malformed. It is logged with its type and offset
// (never its bytes) and the link is closed; the socket reconnects by itself.
// What the protocol leaves out (empty messages, unknown types or list kinds,
// a topic name without data) is ignored.
//
// The password and its copy, the challenge, the logon block, the digest and
// the session key are never logged, and are wiped when the session goes.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/net/SocketSelect.h"
#include "libdov/pubsub/ps6/Ps6Types.h"
#include "platform/core/Types.h"

namespace dov {

class BinaryMessageReader;

// The session key of the enciphered link: eight byte sums over the New York
// date as "%02u%02u%04u" (month, day, year), then the user id (upper case) and
// the password, read little-endian. 0 when user or password is empty. Both
// ends compute it; it is weak (a day's date and the credentials), which the
// server's link cipher must accept as it stands.
uint64_t MakeTarv6SessionKey(std::string_view user, std::string_view password, const plat::SystemTime &new_york_date);

// Messages of the link, type byte first.
namespace ps6wire {
inline constexpr uint8_t kSubscribe = 0;   // both: topic data from the server
inline constexpr uint8_t kUnsubscribe = 1; // both: cost from the server
inline constexpr uint8_t kLogon = 2;       // both: acceptance from the server
inline constexpr uint8_t kCostQuery = 3;   // both: challenge from the server
inline constexpr uint8_t kDownload = 8;
inline constexpr uint8_t kEncryptionOn = 9;
inline constexpr uint8_t kListChange = 20;
inline constexpr uint8_t kHeartbeat = 255;
inline constexpr size_t kMaxChallenge = 1024;
inline constexpr size_t kMaxName = 255;
inline constexpr uint32_t kFirstDownloadCode = 9;

// Client messages.
std::string MakeSubscribe(uint8_t type, std::string_view name, uint32_t bits);
std::string MakeCostQuery(uint32_t bit);
std::string MakeDownloadRequest(uint32_t code);
} // namespace ps6wire

class ps6Publisher : public CSocketSelect, public ps6Session {
public:
  // With a feed, the session is the feed's: it subscribes, releases and
  // takes costs through it and never uses its socket.
  explicit ps6Publisher(ps6Manager *manager, ps6ExternalFeed *feed = nullptr);
  ~ps6Publisher() override;

  // ---- session interface -------------------------------------------------------
  std::string GetName() const override;
  bool IsConnected() const override;
  ps6ExternalFeed *GetExternalFeed() const { return m_feed; }
  int GetActiveSubscriptionCount() override;
  size_t GetQueuedCount() const override { return m_requestQueue.size(); }
  plat::FileTime GetLastActivityTime() const override { return m_lastDataTime; }

  // ---- set up before the loop runs ------------------------------------------------
  void SetCredentials(std::string user, std::string password, uint16_t logon_option);
  void SetHostAndPort(std::string host, long port) {
    m_host = std::move(host);
    m_portNumber = port;
  }
  const std::string &GetHost() const { return m_host; }
  long GetPort() const { return m_portNumber; }
  void SetDataDownloadRequestMask(uint32_t mask);
  uint32_t GetDataDownloadRequestMask() const { return m_downloadMask; }
  void SetEncryptionWanted(bool on) { m_encryptionWanted = on; }
  // Called on the loop's thread each time the server accepts the logon, so
  // that the owner learns of a new server session even when it never saw
  // the old one go.
  void SetLogonFollower(std::function<void()> follower) { m_logonFollower = std::move(follower); }

  // ---- the loop's hooks --------------------------------------------------------------
  // Hands the manager's waiting requests to Subscribe once logged on; the
  // number still waiting.
  int TakeQueuedSubscriptions();
  // Heartbeat, requested sends, then the manager's feed check.
  void OnTimer();
  // One received message. False when it was malformed (the link is then
  // closed).
  bool HandleMessage(std::string_view message);

  // ---- requests from the topics and the manager -----------------------------------------
  int Subscribe(ps6PublisherLink *link);
  int Unsubscribe(ps6PublisherLink *link, uint32_t bits);
  int UnsubscribeAll(ps6PublisherLink *link);
  int16_t GetCost(const std::string *name, uint32_t mask);
  int ReleaseAllLinks();
  void SendPendingRequests(bool all);
  void AddLink(ps6PublisherLink *link) { m_links.insert(link); }
  void ForgetLink(ps6PublisherLink *link);

  // ---- receive path -----------------------------------------------------------------------
  void Logon();
  void OnCostMessage(const std::string &name, uint32_t bits, int16_t cost);
  uint64_t MakeSessionKey();
  std::string GetServerChallenge() const { return m_challenge; }

  // ---- state ---------------------------------------------------------------------------------
  bool IsLoggedOn() const { return m_loggedOn; }
  uint32_t GetZiruVersion() const { return m_ziruVersion; }
  void CloseByManager();
  bool ClosedByManager() const { return m_closedByManager; }
  bool WentDown() const { return m_wentDown; }
  // The feed's state changed (a socket session hears of its own).
  void OnFeedStateChange() { OnStateChange(); }
  const std::array<int16_t, 32> &Costs() const { return m_costs; }
  uint32_t GetRequestsHandedOver() const { return m_requestsHandedOver; }
  uint32_t GetValuesReceived() const { return m_valuesReceived; }
  void RequestSend() { m_sendRequested = true; }

protected:
  void OnTick() override { OnTimer(); }
  int OnWritable() override { return TakeQueuedSubscriptions(); }
  void OnReceive(const char *bytes, int length) override;
  void OnStateChange() override;

private:
  enum class Fault : uint8_t { None, Malformed };
  bool Send(const std::string &message);
  void OnLogonAccepted();
  Fault OnTopicData(BinaryMessageReader &reader, std::string_view body);
  Fault OnCost(BinaryMessageReader &reader);
  Fault OnChallenge(BinaryMessageReader &reader);
  Fault OnValue(uint8_t type, BinaryMessageReader &reader, bool batch);
  Fault OnListChange(BinaryMessageReader &reader);
  void DeliverNumber(uint8_t type, std::string name, double number);
  void DeliverText(uint8_t type, std::string name, std::string text);
  void WipeSecrets();
  int64_t NowSeconds() const;

  ps6Manager *m_manager;
  ps6ExternalFeed *m_feed = nullptr;
  std::set<ps6PublisherLink *> m_links;
  std::deque<ps6PublisherLink *> m_requestQueue;
  int m_cachedActiveCount = 0;
  int64_t m_activeCountTime = 0;
  int64_t m_lastSendTime = 0;
  plat::FileTime m_lastDataTime = 0;
  uint32_t m_previousStateMarker = 0;
  std::string m_host;
  long m_portNumber = 0;
  std::string m_user;
  std::string m_password;
  std::string m_passwordCopy;
  std::string m_challenge;
  std::string m_idText;
  bool m_closedByManager = false;
  bool m_wentDown = false;
  bool m_loggedOn = false;
  std::function<void()> m_logonFollower;
  bool m_sendRequested = false;
  bool m_encryptionWanted = false;
  uint32_t m_ziruVersion = 0;
  uint32_t m_downloadMask = 0;
  uint32_t m_requestsHandedOver = 0;
  uint32_t m_valuesReceived = 0;
  std::array<int16_t, 32> m_costs{};
  uint16_t m_logonOption = 0;
};

} // namespace dov

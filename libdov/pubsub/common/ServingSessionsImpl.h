#pragma once
// The bodies of ServingSessions' operations that use the session types; only
// a manager's own source includes this and instantiates them there.
#include "libdov/pubsub/common/ServingSessions.h"

namespace dov {

template <class Traits>
ServingSessions<Traits>::ServingSessions(Owner *owner, ServingPolicy<Traits> &policy)
    : m_owner(owner), m_policy(policy) {}

template <class Traits> ServingSessions<Traits>::~ServingSessions() {
  m_accessList.Clear();
  v2logon::Wipe(m_accessV2);
}

template <class Traits> int ServingSessions<Traits>::Listen(uint16_t port) {
  if (!m_listener) {
    m_listener = std::make_unique<Subscriber>(m_owner, true);
    if (m_listenAddressSet)
      m_listener->SetListenAddress(m_listenAddress);
  }
  m_listener->SetNotices(m_notices);
  return m_listener->DoListen(port);
}

template <class Traits> int ServingSessions<Traits>::GetListenPort() const {
  return m_listener ? m_listener->GetListenPort() : -1;
}

template <class Traits> typename ServingSessions<Traits>::Publisher *ServingSessions<Traits>::CreatePublisher() {
  m_publishers.push_back(std::make_unique<Publisher>(m_owner));
  return m_publishers.back().get();
}

template <class Traits>
typename ServingSessions<Traits>::Publisher *ServingSessions<Traits>::CreatePublisher(ExternalFeed *feed) {
  m_publishers.push_back(std::make_unique<Publisher>(m_owner, feed));
  return m_publishers.back().get();
}

template <class Traits> void ServingSessions<Traits>::RemovePublisher(ExternalFeed *feed) {
  const auto it = std::find_if(m_publishers.begin(), m_publishers.end(),
                               [&](const auto &p) { return p->GetExternalFeed() == feed; });
  if (it == m_publishers.end())
    return;
  // Out of the list, so that nothing is routed to it any more; it is
  // deleted with the manager.
  m_policy.ForgetSupplier(it->get(), 0xFFFFFFFFu);
  m_removed.push_back(std::move(*it));
  m_publishers.erase(it);
}

template <class Traits> typename ServingSessions<Traits>::Subscriber *ServingSessions<Traits>::CreateSubscriber() {
  if (m_shutDown)
    return nullptr;
  m_subscribers.push_back(std::make_unique<Subscriber>(m_owner, false));
  return m_subscribers.back().get();
}

template <class Traits> void ServingSessions<Traits>::NotifySessionState(Session *session) {
  if (m_master)
    m_master->OnSessionStateChange(session);
}

template <class Traits> int ServingSessions<Traits>::OnPublisherStateChange(Publisher *publisher) {
  if (m_master && publisher)
    m_master->OnSessionStateChange(publisher);
  if (!m_probeSubscribed && publisher && !publisher->GetExternalFeed() && publisher->IsConnected()) {
    m_probeSubscribed = true;
    m_policy.SubscribeProbe();
  }
  bool send_costs = publisher == nullptr;
  if (publisher) {
    if (publisher->IsConnectedForSupply()) {
      publisher->SetWasConnected(true);
    } else if (publisher->WasConnected()) {
      publisher->SetWasConnected(false);
      send_costs = true;
    }
  }
  if (send_costs)
    for (auto &s : m_subscribers)
      if (s->IsConnected() && !s->IsLogonPending())
        s->SendQuotesCosts();
  return DisconnectClientsIfAllFeedsAreDown();
}

template <class Traits> void ServingSessions<Traits>::OnStateChange(ExternalFeed *feed) {
  for (auto &p : m_publishers)
    if (p->GetExternalFeed() == feed) {
      OnPublisherStateChange(p.get());
      return;
    }
  BugOutLog(1, Traits::kSource, __LINE__, "%s::OnStateChange(Publisher_External(%p)) Publisher NOT FOUND !?!?",
            Traits::kName, static_cast<void *>(feed));
}

template <class Traits>
typename ServingSessions<Traits>::Session *ServingSessions<Traits>::FindSession(std::string_view name) const {
  if (m_listener && m_listener->GetName() == name)
    return m_listener.get();
  for (auto &p : m_publishers)
    if (p->GetName() == name)
      return p.get();
  for (auto &s : m_subscribers)
    if (s->GetName() == name)
      return s.get();
  return nullptr;
}

template <class Traits>
typename ServingSessions<Traits>::Session *ServingSessions<Traits>::GetSession(int index) const {
  if (index < 0)
    return nullptr;
  size_t i = static_cast<size_t>(index);
  if (m_listener) {
    if (i == 0)
      return m_listener.get();
    --i;
  }
  if (i < m_publishers.size())
    return m_publishers[i].get();
  i -= m_publishers.size();
  return i < m_subscribers.size() ? m_subscribers[i].get() : nullptr;
}

template <class Traits> bool ServingSessions<Traits>::AllFeedsDown() {
  for (auto &p : m_publishers) {
    if (!p->IsConnectedForSupply())
      continue;
    for (int16_t c : p->Costs())
      if (c < Traits::kCostUnusable)
        return false;
  }
  BugOutLog(4, Traits::kSource, __LINE__, "%s::AllFeedsDown() All feeds are down", Traits::kName);
  if (m_master)
    m_master->OnAllFeedsDown();
  return true;
}

template <class Traits> int ServingSessions<Traits>::DisconnectClientsIfAllFeedsAreDown() {
  if (!AllFeedsDown())
    return 0;
  int count = 0;
  for (auto &s : m_subscribers) {
    if (s->IsDistributionPeer() || s->IsLogonPending() || s->IsClosedByManager())
      continue;
    BugOutLog(3, Traits::kSource, __LINE__,
              "%s::DisconnectClientsIfAllFeedsAreDown() All feeds are down. Subscriber session '%s' will be shutdown",
              Traits::kName, s->GetName().c_str());
    m_policy.DropClient(s.get());
    ++count;
  }
  return count;
}

template <class Traits> void ServingSessions<Traits>::CheckFeeds() {
  if (!m_feedCheck)
    return;
  const int64_t now = GetNewYorkTimeAsFileTime();
  if (now - m_lastFeedCheck > kFeedCheckUnits) {
    m_lastFeedCheck = now;
    DisconnectClientsIfAllFeedsAreDown();
  }
}

template <class Traits>
void ServingSessions<Traits>::ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type) {
  for (auto &s : m_subscribers)
    if (s->IsDistributionPeer() && !s->IsLogonPending() && static_cast<uint32_t>(s->GetZiruVersion()) >= version)
      m_policy.ForwardToSubscriber(s.get(), bytes, version, type);
}

template <class Traits> void ServingSessions<Traits>::RecordLogonStats(std::string_view bytes, int kind) {
  m_logonStats.Open(plat::GetModuleFileName());
  // A version-1 logon block cannot be read here (and would hold a
  // password): nothing is told or written for it.
  if (kind != 2)
    return;
  const std::string text(bytes.substr(0, std::min(bytes.find('\0'), bytes.size())));
  if (!text.empty() && m_master)
    m_master->OnClientLogon(text);
  m_logonStats.WriteIdentity(text);
}

template <class Traits>
void ServingSessions<Traits>::OnAccessData(std::string_view bytes, int version, Publisher *publisher) {
  // The version-1 form cannot be unscrambled here and is never kept.
  if (version != 2 || !publisher || bytes.empty() || !publisher->IsKeyReady())
    return;
  std::string plain;
  if (!publisher->Decipher(bytes, plain))
    return;
  m_accessList.ReplaceFromBlocks(plain);
  KeepAccessData(plain);
  ForwardToSubscribers(plain, 2, Traits::kAccessData);
  v2logon::Wipe(plain);
}

template <class Traits> bool ServingSessions<Traits>::PublishAccessList() {
  std::string blocks;
  if (!m_accessList.FormatBlocks(blocks))
    return false;
  KeepAccessData(blocks);
  // The version-1 (scrambled) copy is never made: anyone who knows the date
  // and the start word could unscramble it.
  ForwardToSubscribers(blocks, 2, Traits::kAccessData);
  v2logon::Wipe(blocks);
  return true;
}

template <class Traits>
typename ServingSessions<Traits>::Publisher *
ServingSessions<Traits>::AddPublisherOnce(const std::string &host, uint16_t port, const std::string &user,
                                          const std::string &password, uint16_t option) {
  const std::string key = ServingSessionKey(host, port);
  if (m_sessionKeys.count(key) || user.empty() || password.empty())
    return nullptr;
  Publisher *p = CreatePublisher();
  if (!p)
    return nullptr;
  m_sessionKeys.insert(key);
  p->SetLogonOption(option);
  p->SetCredentials(user, password);
  return p;
}

template <class Traits> int ServingSessions<Traits>::ReapEndedSessions() {
  if (m_listener && m_listener->IsDead())
    m_listener.reset();
  for (auto it = m_publishers.begin(); it != m_publishers.end();) {
    Publisher *p = it->get();
    if (!p->GetExternalFeed() && !p->IsConnected() && p->ClosedByManager() && p->HasClosed()) {
      m_policy.ForgetSupplier(p, 0xFFFFFFFFu);
      it = m_publishers.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_subscribers.begin(); it != m_subscribers.end();)
    it = (*it)->IsDead() ? m_subscribers.erase(it) : it + 1;
  return (m_listener ? 1 : 0) + static_cast<int>(m_subscribers.size() + m_publishers.size());
}

template <class Traits> void ServingSessions<Traits>::CloseSessionsNamed(std::string_view name) {
  if (m_listener && m_listener->GetName() == name)
    m_policy.CloseClient(m_listener.get());
  for (auto &p : m_publishers) {
    if (p->GetName() != name)
      continue;
    p->CloseByManager();
    m_sessionKeys.erase(ServingSessionKey(p->GetHost(), p->GetPort()));
  }
  for (auto &s : m_subscribers)
    if (s->GetName() == name)
      m_policy.CloseClient(s.get());
}

template <class Traits> void ServingSessions<Traits>::CloseAndDeleteSessions() {
  if (m_listener)
    m_listener->DoClose();
  for (auto &p : m_publishers)
    p->CloseByManager();
  for (auto &s : m_subscribers)
    s->DoClose();
  m_listener.reset();
  m_publishers.clear();
  m_removed.clear();
  m_subscribers.clear();
}

template <class Traits>
void ServingSessions<Traits>::SendToPublisher(Publisher *publisher, const RelayQueue::Message &message, bool prefixed) {
  if (message.version == 2) {
    std::string cipher;
    if (!publisher->Encipher(message.bytes, cipher))
      return;
    std::string wire;
    if (prefixed) {
      wire.append(logonwire::kRelayPrefix);
      AppendByte(wire, 0);
    }
    AppendByte(wire, message.type);
    AppendLengthPrefixed(wire, cipher);
    publisher->Send(wire);
    return;
  }
  if (!message.bytes.empty())
    publisher->Send(message.bytes);
}

template <class Traits> void ServingSessions<Traits>::SendPendingTo(Publisher *publisher) {
  while (!m_pending.Empty()) {
    RelayQueue::Message message = m_pending.Pop();
    SendToPublisher(publisher, message, true);
    v2logon::Wipe(message.bytes);
  }
}

template <class Traits>
void ServingSessions<Traits>::SendEnciphered(Subscriber *subscriber, std::string_view bytes, uint8_t type) {
  std::string cipher;
  if (!subscriber->Encipher(bytes, cipher))
    return;
  std::string message = MakeReservedBuffer(cipher.size() + 8);
  AppendByte(message, type);
  AppendLengthPrefixed(message, cipher);
  subscriber->Send(message);
}

template <class Traits>
bool ServingSessions<Traits>::CheckListedLogon(const std::string &user, const std::string &secret, bool &peer,
                                               bool digest, Subscriber *subscriber) {
  // Nobody without a name or a secret, nobody the list does not know, and
  // nothing the logon block could not carry.
  if (user.empty() || secret.empty() || user.size() > AccessList::kMaxCredential)
    return false;
  // The distribution user id is a listed user like any other: only its
  // verified password makes the session a distribution peer.
  const bool distribution = !m_distributionUser.empty() && user == m_distributionUser;
  std::string stored = GetUserPassword(user);
  if (stored.empty() || stored.size() > AccessList::kMaxCredential) {
    v2logon::Wipe(stored);
    return false;
  }
  bool ok = false;
  if (digest)
    ok = subscriber && subscriber->GetChallenge().size() == 8 &&
         v2logon::DigestMatches(subscriber->GetChallenge(), stored, secret);
  else
    ok = v2logon::SecretsEqual(stored, secret);
  v2logon::Wipe(stored);
  if (ok && distribution)
    peer = true;
  return ok;
}

template <class Traits> void ServingSessions<Traits>::SampleLatency(bool have, double t1, double t2, double t3) {
  if (have && m_probeCalls > 0 && t1 > m_probeLast[0] && t2 > m_probeLast[1] && t3 > m_probeLast[2]) {
    m_probeLast = {t1, t2, t3};
    const double d = t3 - t1;
    const double e = t3 - t2;
    if (m_probeCalls == 1) {
      m_latency[2] = d;
      m_latency[4] = e;
    } else {
      m_latency[2] = std::min(m_latency[2], d);
      m_latency[0] = std::max(0.0, d - m_latency[2]);
      m_latency[1] = std::max(0.0, NewYorkSecondsOfDay() - t3);
      m_latency[4] = std::min(m_latency[4], e);
      m_latency[3] = std::max(0.0, e - m_latency[4]);
    }
  }
  ++m_probeCalls;
}

} // namespace dov

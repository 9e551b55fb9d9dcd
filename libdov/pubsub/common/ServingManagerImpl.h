/*
 * Runs the session side of a serving manager: it creates, finds, closes and deletes the upstream
 * and downstream sessions and passes messages between them. A publisher's state change goes to the
 * master, may send new costs to the subscribers, and ends in the check that drops clients once no
 * feed is usable. Access data from upstream replaces the local list and is relayed to the
 * distribution peers. The session lists own their objects, so raw pointers handed out last only
 * until the session is reaped or everything is deleted. Steps that differ between managers go
 * through self() to the derived class.
 */
#pragma once
// The bodies of ServingManager's operations that use the session types; only
// a manager's own source includes this and instantiates its skeleton there.
#include "libdov/pubsub/common/ServingManager.h"

namespace dov {

// The derived manager is already destroyed when this body runs, so self() must not be used here.
// The body clears the credentials, and the member destructors then delete whatever sessions
// remain.
template <class Derived, class Traits, class Interface> ServingManager<Derived, Traits, Interface>::~ServingManager() {
  access_list_.Clear();
  v2logon::Wipe(access_v2_);
}

template <class Derived, class Traits, class Interface>
int ServingManager<Derived, Traits, Interface>::Listen(uint16_t port) {
  // The listener is made once and reused by later calls. The bind address reaches it only at
  // creation, so a later SetListenAddress has no effect until a new listener is made, while the
  // notices are passed on again at each call.
  if (!listener_) {
    listener_ = std::make_unique<Subscriber>(&self(), true);
    if (listen_address_set_)
      listener_->SetListenAddress(listen_address_);
  }
  listener_->SetNotices(notices_);
  return listener_->DoListen(port);
}

template <class Derived, class Traits, class Interface>
int ServingManager<Derived, Traits, Interface>::GetListenPort() const {
  return listener_ ? listener_->GetListenPort() : -1;
}

template <class Derived, class Traits, class Interface>
typename ServingManager<Derived, Traits, Interface>::Publisher *
ServingManager<Derived, Traits, Interface>::CreatePublisher() {
  // The list holds pointers, not sessions, so the returned address stays good when the vector
  // grows.
  publishers_.push_back(std::make_unique<Publisher>(&self()));
  return publishers_.back().get();
}

template <class Derived, class Traits, class Interface>
typename ServingManager<Derived, Traits, Interface>::Publisher *
ServingManager<Derived, Traits, Interface>::CreatePublisher(ExternalFeed *feed) {
  publishers_.push_back(std::make_unique<Publisher>(&self(), feed));
  return publishers_.back().get();
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::RemovePublisher(ExternalFeed *feed) {
  const auto it =
      std::find_if(publishers_.begin(), publishers_.end(), [&](const auto &p) { return p->GetExternalFeed() == feed; });
  if (it == publishers_.end())
    return;
  // Out of the list, so that nothing is routed to it any more; it is
  // deleted with the manager.
  self().ForgetSupplier(it->get(), 0xFFFFFFFFu);
  // Only ownership moves, the object stays where it is. Pointers to it held elsewhere remain valid
  // until CloseAndDeleteSessions or the manager's end.
  removed_.push_back(std::move(*it));
  publishers_.erase(it);
}

template <class Derived, class Traits, class Interface>
typename ServingManager<Derived, Traits, Interface>::Subscriber *
ServingManager<Derived, Traits, Interface>::CreateSubscriber() {
  // Callers must expect null once the manager has shut down.
  if (shut_down_)
    return nullptr;
  subscribers_.push_back(std::make_unique<Subscriber>(&self(), false));
  return subscribers_.back().get();
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::NotifySessionState(Session *session) {
  if (master_)
    master_->OnSessionStateChange(session);
}

// Handles a change of one publisher, or with null just sends the costs and runs the feed check.
// Returns how many clients were dropped.
template <class Derived, class Traits, class Interface>
int ServingManager<Derived, Traits, Interface>::OnPublisherStateChange(Publisher *publisher) {
  if (master_ && publisher)
    master_->OnSessionStateChange(publisher);
  if (!probe_subscribed_ && publisher && !publisher->GetExternalFeed() && publisher->IsConnected()) {
    // Set before subscribing, so that a state change raised from within Subscribe does not
    // subscribe the probe a second time.
    probe_subscribed_ = true;
    self().Subscribe(Traits::kProbeTopic, Traits::kProbeMask);
  }
  bool send_costs = publisher == nullptr;
  if (publisher) {
    // Only the step from supplying to not supplying sends costs from here. Coming up just sets the
    // mark, going down clears it and sends, and a second report of being down does nothing more.
    if (publisher->IsConnectedForSupply()) {
      publisher->SetWasConnected(true);
    } else if (publisher->WasConnected()) {
      publisher->SetWasConnected(false);
      send_costs = true;
    }
  }
  if (send_costs)
    for (auto &s : subscribers_)
      if (s->IsConnected() && !s->IsLogonPending())
        s->SendQuotesCosts();
  return DisconnectClientsIfAllFeedsAreDown();
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::OnStateChange(ExternalFeed *feed) {
  for (auto &p : publishers_)
    if (p->GetExternalFeed() == feed) {
      OnPublisherStateChange(p.get());
      return;
    }
  // A feed whose publisher was taken out by RemovePublisher also ends here, since removed
  // publishers are not searched.
  BugOutLog(1, Traits::kSource, __LINE__, "%s::OnStateChange(Publisher_External(%p)) Publisher NOT FOUND !?!?",
            Traits::kName, static_cast<void *>(feed));
}

template <class Derived, class Traits, class Interface>
typename ServingManager<Derived, Traits, Interface>::Session *
ServingManager<Derived, Traits, Interface>::FindSession(std::string_view name) const {
  if (listener_ && listener_->GetName() == name)
    return listener_.get();
  for (auto &p : publishers_)
    if (p->GetName() == name)
      return p.get();
  for (auto &s : subscribers_)
    if (s->GetName() == name)
      return s.get();
  return nullptr;
}

template <class Derived, class Traits, class Interface>
typename ServingManager<Derived, Traits, Interface>::Session *
ServingManager<Derived, Traits, Interface>::GetSession(int index) const {
  if (index < 0)
    return nullptr;
  // With a listener, two publishers and three subscribers, index 4 becomes 3 after the listener
  // and 1 after the publishers, which is the second subscriber. An index past the end gives null.
  size_t i = static_cast<size_t>(index);
  if (listener_) {
    if (i == 0)
      return listener_.get();
    --i;
  }
  if (i < publishers_.size())
    return publishers_[i].get();
  i -= publishers_.size();
  return i < subscribers_.size() ? subscribers_[i].get() : nullptr;
}

// One cost below the unusable mark on one supplying publisher is enough to answer false. With no
// publishers the answer is true. This is more than a query: every true answer is logged and
// reported to the master.
template <class Derived, class Traits, class Interface>
bool ServingManager<Derived, Traits, Interface>::AllFeedsDown() {
  for (auto &p : publishers_) {
    if (!p->IsConnectedForSupply())
      continue;
    for (int16_t c : p->Costs())
      if (c < Traits::kCostUnusable)
        return false;
  }
  BugOutLog(4, Traits::kSource, __LINE__, "%s::AllFeedsDown() All feeds are down", Traits::kName);
  if (master_)
    master_->OnAllFeedsDown();
  return true;
}

template <class Derived, class Traits, class Interface>
int ServingManager<Derived, Traits, Interface>::DisconnectClientsIfAllFeedsAreDown() {
  if (!AllFeedsDown())
    return 0;
  int count = 0;
  for (auto &s : subscribers_) {
    // Sessions the manager has already closed may still be in the list, and skipping them keeps
    // them from being dropped and counted again.
    if (s->IsDistributionPeer() || s->IsLogonPending() || s->IsClosedByManager())
      continue;
    BugOutLog(3, Traits::kSource, __LINE__,
              "%s::DisconnectClientsIfAllFeedsAreDown() All feeds are down. Subscriber session '%s' will be shutdown",
              Traits::kName, s->GetName().c_str());
    // DropClient must not add to or erase from the subscriber list, because this loop is walking
    // it. Deleting is left to ReapEndedSessions.
    self().DropClient(s.get());
    ++count;
  }
  return count;
}

template <class Derived, class Traits, class Interface> void ServingManager<Derived, Traits, Interface>::CheckFeeds() {
  if (!feed_check_)
    return;
  const int64_t now = GetNewYorkTimeAsFileTime();
  // Times are in units of 100 ns, so 150000000 is 15 seconds. The last check starts at 0, which
  // lets the first call with the check switched on go through at once.
  if (now - last_feed_check_ > kFeedCheckUnits) {
    last_feed_check_ = now;
    DisconnectClientsIfAllFeedsAreDown();
  }
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::ForwardToSubscribers(std::string_view bytes, uint32_t version,
                                                                      uint8_t type) {
  for (auto &s : subscribers_)
    if (s->IsDistributionPeer() && !s->IsLogonPending() && static_cast<uint32_t>(s->GetZiruVersion()) >= version)
      self().ForwardToSubscriber(s.get(), bytes, version, type);
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::RecordLogonStats(std::string_view bytes, int kind) {
  logon_stats_.Open(plat::GetModuleFileName());
  // A version-1 logon block cannot be read here (and would hold a
  // password): nothing is told or written for it.
  if (kind != 2)
    return;
  // The text ends at the first zero byte. Without one, find gives npos and the minimum falls back
  // to the full size.
  const std::string text(bytes.substr(0, std::min(bytes.find('\0'), bytes.size())));
  if (!text.empty() && master_)
    master_->OnClientLogon(text);
  logon_stats_.WriteIdentity(text);
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::OnAccessData(std::string_view bytes, int version,
                                                              Publisher *publisher) {
  // The version-1 form cannot be unscrambled here and is never kept.
  if (version != 2 || !publisher || bytes.empty() || !publisher->IsKeyReady())
    return;
  std::string plain;
  // When deciphering fails, the present list and the kept copy stay as they were.
  if (!publisher->Decipher(bytes, plain))
    return;
  access_list_.ReplaceFromBlocks(plain);
  KeepAccessData(plain);
  ForwardToSubscribers(plain, 2, Traits::kAccessData);
  // The wipe comes last because the relay above reads from this same buffer.
  v2logon::Wipe(plain);
}

template <class Derived, class Traits, class Interface>
bool ServingManager<Derived, Traits, Interface>::PublishAccessList() {
  std::string blocks;
  // On failure neither the kept copy nor the peers see any change.
  if (!access_list_.FormatBlocks(blocks))
    return false;
  KeepAccessData(blocks);
  // The version-1 (scrambled) copy is never made: anyone who knows the date
  // and the start word could unscramble it.
  ForwardToSubscribers(blocks, 2, Traits::kAccessData);
  v2logon::Wipe(blocks);
  return true;
}

template <class Derived, class Traits, class Interface>
typename ServingManager<Derived, Traits, Interface>::Publisher *
ServingManager<Derived, Traits, Interface>::AddPublisherOnce(const std::string &host, uint16_t port,
                                                             const std::string &user, const std::string &password,
                                                             uint16_t option) {
  // The key joins host and port, so a second user on the same host and port is refused as well. It
  // stays taken until CloseSessionsNamed gives it up.
  const std::string key = ServingSessionKey(host, port);
  if (session_keys_.count(key) || user.empty() || password.empty())
    return nullptr;
  Publisher *p = CreatePublisher();
  if (!p)
    return nullptr;
  session_keys_.insert(key);
  p->SetLogonOption(option);
  p->SetCredentials(user, password);
  // The session has its option and credentials but has not been told to connect; that is left to
  // the caller.
  return p;
}

// Deletes sessions, so no caller may keep a raw session pointer across it or run it from inside a
// loop over the lists.
template <class Derived, class Traits, class Interface>
int ServingManager<Derived, Traits, Interface>::ReapEndedSessions() {
  if (listener_ && listener_->IsDead())
    listener_.reset();
  for (auto it = publishers_.begin(); it != publishers_.end();) {
    Publisher *p = it->get();
    // A publisher goes only if the manager closed it and the close has finished; one that merely
    // lost its connection stays. Publishers of external feeds leave through RemovePublisher
    // instead.
    if (!p->GetExternalFeed() && !p->IsConnected() && p->ClosedByManager() && p->HasClosed()) {
      // Must come before the erase, or the routing could keep a pointer to a deleted publisher.
      self().ForgetSupplier(p, 0xFFFFFFFFu);
      it = publishers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = subscribers_.begin(); it != subscribers_.end();)
    it = (*it)->IsDead() ? subscribers_.erase(it) : it + 1;
  return (listener_ ? 1 : 0) + static_cast<int>(subscribers_.size() + publishers_.size());
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::CloseSessionsNamed(std::string_view name) {
  if (listener_ && listener_->GetName() == name)
    self().CloseSubscriber(listener_.get());
  for (auto &p : publishers_) {
    if (p->GetName() != name)
      continue;
    // Closing does not take the session out of the list. It can still be found by name until it is
    // reaped, although its host and port may already be opened again.
    p->CloseByManager();
    session_keys_.erase(ServingSessionKey(p->GetHost(), p->GetPort()));
  }
  for (auto &s : subscribers_)
    if (s->GetName() == name)
      self().CloseSubscriber(s.get());
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::CloseAndDeleteSessions() {
  // All sessions are closed before the first is deleted, so a notice raised by one close does not
  // meet a session that is already gone.
  if (listener_)
    listener_->DoClose();
  for (auto &p : publishers_)
    p->CloseByManager();
  for (auto &s : subscribers_)
    s->DoClose();
  listener_.reset();
  publishers_.clear();
  removed_.clear();
  subscribers_.clear();
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::SendToPublisher(Publisher *publisher,
                                                                 const RelayQueue::Message &message, bool prefixed) {
  // On the wire a version-2 message is the optional prefix and zero byte, then the type byte, then
  // the cipher with its length. If enciphering fails the message is dropped without a report.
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

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::SendPendingTo(Publisher *publisher) {
  // Each message leaves the queue before it is sent, so one that cannot be enciphered is lost and
  // not tried again. The first publisher to get here takes the whole queue.
  while (!pending_.Empty()) {
    RelayQueue::Message message = pending_.Pop();
    SendToPublisher(publisher, message, true);
    v2logon::Wipe(message.bytes);
  }
}

template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::SendEnciphered(Subscriber *subscriber, std::string_view bytes,
                                                                uint8_t type) {
  std::string cipher;
  if (!subscriber->Encipher(bytes, cipher))
    return;
  // The 8 spare bytes leave room for the type and the length in front of the cipher.
  std::string message = MakeReservedBuffer(cipher.size() + 8);
  AppendByte(message, type);
  AppendLengthPrefixed(message, cipher);
  subscriber->Send(message);
}

// Sets peer only to true and never clears it, so the caller must start it as false.
template <class Derived, class Traits, class Interface>
bool ServingManager<Derived, Traits, Interface>::CheckListedLogon(const std::string &user, const std::string &secret,
                                                                  bool &peer, bool digest, Subscriber *subscriber) {
  // Nobody without a name or a secret, nobody the list does not know, and
  // nothing the logon block could not carry.
  if (user.empty() || secret.empty() || user.size() > AccessList::kMaxCredential)
    return false;
  // The distribution user id is a listed user like any other: only its
  // verified password makes the session a distribution peer.
  const bool distribution = !distribution_user_.empty() && user == distribution_user_;
  // This is a clear copy of the password, so each way out from here on wipes it.
  std::string stored = GetUserPassword(user);
  if (stored.empty() || stored.size() > AccessList::kMaxCredential) {
    v2logon::Wipe(stored);
    return false;
  }
  bool ok = false;
  // Without a subscriber or an 8-byte challenge a digest logon fails. The plain compare does not
  // use the subscriber.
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

// Measures delay as the excess over the smallest difference seen, so a constant offset between two
// clocks cancels out. The very first call is only counted and never taken as a sample.
template <class Derived, class Traits, class Interface>
void ServingManager<Derived, Traits, Interface>::SampleLatency(bool have, double t1, double t2, double t3) {
  if (have && probe_calls_ > 0 && t1 > probe_last_[0] && t2 > probe_last_[1] && t3 > probe_last_[2]) {
    probe_last_ = {t1, t2, t3};
    const double d = t3 - t1;
    const double e = t3 - t2;
    if (probe_calls_ == 1) {
      latency_[2] = d;
      latency_[4] = e;
    } else {
      // With a base of 5, a difference of 7 gives a delay of 2. A following difference of 4 lowers
      // the base to 4 and gives 0.
      latency_[2] = std::min(latency_[2], d);
      latency_[0] = std::max(0.0, d - latency_[2]);
      // The time of day starts again at midnight, and the clamp turns the negative age this would
      // give into 0.
      latency_[1] = std::max(0.0, NewYorkSecondsOfDay() - t3);
      latency_[4] = std::min(latency_[4], e);
      latency_[3] = std::max(0.0, e - latency_[4]);
    }
  }
  ++probe_calls_;
}

} // namespace dov

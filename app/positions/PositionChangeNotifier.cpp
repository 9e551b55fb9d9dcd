/*
 * Tells clients about position changes, either for one key or for every change, and hands out
 * handles that end a subscription on their own. The client lists live in a state object that the
 * notifier shares out and the handles watch only weakly, so a handle may outlive its notifier.
 * Clients may leave while they are being notified: both notify methods walk a copy of the list and
 * check each client against the live one before calling it.
 */
#include "app/positions/PositionChangeNotifier.h"

#include <vector>

namespace qel {

PositionSubscription::PositionSubscription(PositionSubscription &&other) noexcept
    : m_state(std::move(other.m_state)), m_end(std::move(other.m_end)) {
  // A moved-from std::function has an unspecified content, so it is emptied explicitly; otherwise
  // both handles might end the same subscription.
  other.m_end = nullptr;
}

PositionSubscription &PositionSubscription::operator=(PositionSubscription &&other) noexcept {
  if (this != &other) {
    // The subscription held so far is ended before the new one is taken over.
    Reset();
    m_state = std::move(other.m_state);
    m_end = std::move(other.m_end);
    other.m_end = nullptr;
  }
  return *this;
}

PositionSubscription::~PositionSubscription() { Reset(); }

void PositionSubscription::Reset() {
  // Once the notifier's state is gone there is no list left to leave. Emptying both members
  // afterwards makes a second call harmless.
  if (m_end && !m_state.expired())
    m_end();
  m_end = nullptr;
  m_state.reset();
}

bool PositionSubscription::Active() const { return m_end && !m_state.expired(); }

PositionChangeNotifier::PositionChangeNotifier(std::function<bool()> gate)
    : m_state(std::make_shared<State>()), m_gate(std::move(gate)) {}

PositionChangeNotifier::~PositionChangeNotifier() = default;

// Without a gate function the notifier counts as open.
bool PositionChangeNotifier::Open() const { return !m_gate || m_gate(); }

void PositionChangeNotifier::Notify(const PositionChange &change) {
  // Every order change of the day passes here, mostly with nobody to tell.
  if (m_state->all.empty())
    return;
  // A callback may subscribe or unsubscribe, which would disturb a walk over the live list. A
  // client that joins during the walk is first told of the next change.
  const std::vector<PositionChangeNotificationClient *> all(m_state->all.begin(), m_state->all.end());
  for (PositionChangeNotificationClient *client : all) {
    // Skip a client that left while an earlier one was told.
    if (m_state->all.count(client))
      client->OnPositionChange(change);
  }
}

void PositionChangeNotifier::NotifyKeyed(const std::string &key, const PositionChange &change) {
  std::shared_ptr<State> state = m_state;
  const auto keyed = state->keyed.find(key);
  if (keyed != state->keyed.end() && !keyed->second.empty()) {
    const std::vector<PositionChangeNotificationClient *> clients(keyed->second.begin(), keyed->second.end());
    for (PositionChangeNotificationClient *client : clients) {
      // The key is looked up anew for each client because an earlier callback may have changed the
      // lists.
      const auto current = state->keyed.find(key);
      if (current != state->keyed.end() && current->second.count(client))
        client->OnPositionChange(change);
    }
  }
  // Keyed clients come first, then those subscribed to everything; a client on both lists is told
  // twice.
  PositionChangeNotifier::Notify(change);
}

void PositionChangeNotifier::Subscribe(PositionChangeNotificationClient *client, const std::string &key) {
  if (Open() && client)
    m_state->keyed[key].insert(client);
}

void PositionChangeNotifier::SubscribeAll(PositionChangeNotificationClient *client) {
  if (Open() && client)
    m_state->all.insert(client);
}

void PositionChangeNotifier::Unsubscribe(PositionChangeNotificationClient *client, const std::string &key) {
  if (Open())
    m_state->keyed[key].erase(client);
}

void PositionChangeNotifier::UnsubscribeAll(PositionChangeNotificationClient *client) {
  if (Open())
    m_state->all.erase(client);
}

PositionSubscription PositionChangeNotifier::SubscribeHandle(PositionChangeNotificationClient *client,
                                                             const std::string &key) {
  PositionSubscription handle;
  // The empty handle returned here is inactive, and destroying it does nothing.
  if (!Open() || !client)
    return handle;
  m_state->keyed[key].insert(client);
  std::weak_ptr<State> weak = m_state;
  handle.m_state = m_state;
  // The key is captured by value, since the caller's string may be gone by then. Ending does not
  // ask the gate, so a handle made while it was open still works after it has closed.
  handle.m_end = [weak, client, key] {
    if (auto state = weak.lock()) {
      auto found = state->keyed.find(key);
      if (found != state->keyed.end())
        found->second.erase(client);
    }
  };
  return handle;
}

PositionSubscription PositionChangeNotifier::SubscribeAllHandle(PositionChangeNotificationClient *client) {
  PositionSubscription handle;
  if (!Open() || !client)
    return handle;
  m_state->all.insert(client);
  std::weak_ptr<State> weak = m_state;
  handle.m_state = m_state;
  handle.m_end = [weak, client] {
    if (auto state = weak.lock())
      state->all.erase(client);
  };
  return handle;
}

size_t PositionChangeNotifier::CountAll() const { return m_state->all.size(); }

size_t PositionChangeNotifier::CountKeyed(const std::string &key) const {
  // Uses find so that merely counting adds no empty entry for an unknown key.
  const auto found = m_state->keyed.find(key);
  return found == m_state->keyed.end() ? 0 : found->second.size();
}

} // namespace qel

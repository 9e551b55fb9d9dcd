#pragma once
// The observer pair of the position model. A notifier keeps subscribers of
// every change and subscribers of one key's changes and hands each change
// to them; a client receives changes. The position collection and every
// position are both. User-interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace qel {

class DotOrder;

// What changed: built by the document when an order's quantities change.
struct PositionChange {
  std::string orderText;
  std::string account;
  std::string symbol;
  std::string fourth;
  double price = 0;
  int32_t quantity = 0;
  // An order's open (working) quantity moved: the branch of the order, the
  // change of its open buy and open sell quantity, and the order (not
  // owned; valid while the change is told).
  std::string branch;
  double openBought = 0;
  double openSold = 0;
  DotOrder *order = nullptr;

  bool operator==(const PositionChange &) const = default;
};

class PositionChangeNotificationClient {
public:
  virtual ~PositionChangeNotificationClient() = default;
  virtual void OnPositionChange(const PositionChange &change) = 0;
};

class PositionChangeNotifier;

// A subscription held by a client outside the model: it ends when the
// handle goes, or with the notifier, whichever comes first.
class PositionSubscription {
public:
  PositionSubscription() = default;
  PositionSubscription(PositionSubscription &&other) noexcept;
  PositionSubscription &operator=(PositionSubscription &&other) noexcept;
  PositionSubscription(const PositionSubscription &) = delete;
  PositionSubscription &operator=(const PositionSubscription &) = delete;
  ~PositionSubscription();
  void Reset();
  bool Active() const;

private:
  friend class PositionChangeNotifier;
  struct Entry;
  std::weak_ptr<void> m_state;
  std::function<void()> m_end;
};

class PositionChangeNotifier {
public:
  // The gate: subscriptions change only while it answers true (the
  // document's "CustPosNotifications"); no gate means always.
  explicit PositionChangeNotifier(std::function<bool()> gate = {});
  virtual ~PositionChangeNotifier();
  PositionChangeNotifier(const PositionChangeNotifier &) = delete;
  PositionChangeNotifier &operator=(const PositionChangeNotifier &) = delete;

  // The subscribers of every change; the keyed notifiers (collection and
  // positions) first tell the change's key's subscribers.
  virtual void Notify(const PositionChange &change);

  virtual void Subscribe(PositionChangeNotificationClient *client, const std::string &key);
  virtual void SubscribeAll(PositionChangeNotificationClient *client);
  virtual void Unsubscribe(PositionChangeNotificationClient *client, const std::string &key);
  virtual void UnsubscribeAll(PositionChangeNotificationClient *client);

  // Handle forms for windows and other outside clients; an inactive handle
  // when the gate is closed.
  [[nodiscard]] PositionSubscription SubscribeHandle(PositionChangeNotificationClient *client, const std::string &key);
  [[nodiscard]] PositionSubscription SubscribeAllHandle(PositionChangeNotificationClient *client);

  size_t CountAll() const;
  size_t CountKeyed(const std::string &key) const;

protected:
  // Every subscriber of the key, then every subscriber of all changes; each
  // set is copied first, so a client may unsubscribe while it is told.
  void NotifyKeyed(const std::string &key, const PositionChange &change);
  bool Open() const;

private:
  struct State {
    std::set<PositionChangeNotificationClient *> all;
    // Looked up for every change told (an account's symbols, the accounts).
    std::unordered_map<std::string, std::set<PositionChangeNotificationClient *>> keyed;
  };
  std::shared_ptr<State> m_state;
  std::function<bool()> m_gate;
};

} // namespace qel

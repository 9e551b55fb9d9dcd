#pragma once
// What the conditional-order manager hands a conditional order: a price
// change of a watched security, an execution, cancel or state change of one
// of the station's orders, or a timer tick. The same classes are the
// templates an order registers with (only the type and the key, security or
// interval are read then).
#include <string>
#include <utility>

namespace qel {

class DotOrder;
class Security;

enum ConditionalOrderEventType : int {
  kCoePriceChange = 0,
  kCoeExecution = 1,
  kCoeCancel = 2,
  kCoeOrderState = 3,
  kCoeTimer = 4,
};

// The states the document reports with an order-state change.
enum ConditionalOrderStateChange : int {
  kOrderAcknowledged = 0,
  kOrderRejected = 1,
  kOrderCancelledInFull = 2,
};

class ConditionalOrderEvent {
public:
  virtual ~ConditionalOrderEvent() = default;
  virtual int GetType() const = 0;
};

class COEPriceChange final : public ConditionalOrderEvent {
public:
  // Logs its construction at level 4, as support reads the trace for it.
  explicit COEPriceChange(Security *security);
  int GetType() const override { return kCoePriceChange; }
  Security *GetSecurity() const { return m_security; }

private:
  Security *m_security; // not owned
};

struct COEExecutionData {
  DotOrder *order = nullptr;
  double quantity = 0;
  double price = 0;
};

struct COECancelData {
  DotOrder *order = nullptr;
  double quantity = 0;
};

struct COEOrderStateData {
  DotOrder *order = nullptr;
  int state = 0; // ConditionalOrderStateChange
  std::string text{};
};

// The three order events carry the watch key they were delivered under.
template <int Type, class Data> class COEKeyedEvent final : public ConditionalOrderEvent {
public:
  explicit COEKeyedEvent(std::string key, Data data = {}) : m_key(std::move(key)), m_data(std::move(data)) {}
  int GetType() const override { return Type; }
  const std::string &GetKey() const { return m_key; }
  const Data &GetData() const { return m_data; }

private:
  std::string m_key;
  Data m_data;
};

using COEExecution = COEKeyedEvent<kCoeExecution, COEExecutionData>;
using COECancel = COEKeyedEvent<kCoeCancel, COECancelData>;
using COEOrderState = COEKeyedEvent<kCoeOrderState, COEOrderStateData>;

class COETimer final : public ConditionalOrderEvent {
public:
  explicit COETimer(int intervalMs) : m_intervalMs(intervalMs) {}
  int GetType() const override { return kCoeTimer; }
  // The registration's period; 0 in a delivered tick.
  int GetInterval() const { return m_intervalMs; }

private:
  int m_intervalMs;
};

} // namespace qel

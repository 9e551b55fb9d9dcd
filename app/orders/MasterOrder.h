#pragma once
// A parent order that the station works through child orders. This holds the
// parent's identity and price as the child-order checks read them; the family
// of children and its quantities join it with the order model.
#include <cstdint>
#include <string>

namespace qel {

class DotOrder;
class OrderHost;

class MasterOrder {
public:
  // host: the document whose securities price a market child (null: none).
  MasterOrder(std::string name, std::string symbol, std::string side, OrderHost *host = nullptr);
  virtual ~MasterOrder() = default;
  MasterOrder(const MasterOrder &) = delete;
  MasterOrder &operator=(const MasterOrder &) = delete;

  const std::string &GetName() const { return m_name; }
  const std::string &GetSymbol() const { return m_symbol; }
  // The parent's side text; its first character decides buy ('B') or sell ('S').
  const std::string &GetSide() const { return m_side; }

  // The parent order's price text ("MKT", "MKT CLO", a stop form, a number);
  // empty while the parent has no order.
  const std::string &GetPriceText() const { return m_priceText; }
  void SetPriceText(const std::string &text) { m_priceText = text; }
  // The limit price of the price text; 0 for market forms, without a price
  // text or when it does not parse.
  double GetLimitPrice() const;

  // Whether a child at this price needs the trader's confirmation: true when
  // the price (a market price taken from the parent's security) with the
  // discretion item's offset ("I-5Q": 5 cents) lies beyond the parent's
  // limit. A zero price, an unknown side and a missing document count as
  // outside; a parent priced MKT or STP never has a child outside.
  bool IsPriceOutsideLimit(const std::string &priceText, const std::string &offsetItem) const;
  bool IsPriceBeyondLimit(double price, const std::string &offsetItem) const;

  // The parent-queue order the parent stands for; null until it is bound.
  DotOrder *GetOrder() const { return m_order; }
  void SetOrder(DotOrder *order) { m_order = order; }

  // Quantities over the children, kept between reads; kNotComputed makes
  // the next read work them out again.
  static constexpr int32_t kNotComputed = -1;
  struct CachedQuantities {
    int32_t cancelled = kNotComputed;
    int32_t executed = kNotComputed;
    int32_t executedAtOpen = kNotComputed;
  };
  CachedQuantities &Cached() { return m_cached; }
  const CachedQuantities &Cached() const { return m_cached; }
  void InvalidateCachedQuantities() { m_cached = CachedQuantities{}; }
  // A cancel is pending for all that is left: once no day child is open the
  // parent's cancelled quantity reads as total minus executed. Never cleared
  // once set.
  bool IsCancelAllPending() const { return m_cancelAllPending; }
  void SetCancelAllPending() { m_cancelAllPending = true; }

private:
  std::string m_name;
  std::string m_symbol;
  std::string m_side;
  std::string m_priceText;
  OrderHost *m_host;
  DotOrder *m_order = nullptr;
  CachedQuantities m_cached;
  bool m_cancelAllPending = false;
};

// A child order's record in its parent's family.
class SlaveOrder {
public:
  explicit SlaveOrder(MasterOrder *parent) : m_parent(parent) {}
  virtual ~SlaveOrder() = default;
  SlaveOrder(const SlaveOrder &) = delete;
  SlaveOrder &operator=(const SlaveOrder &) = delete;
  // Null when the parent is not (or no longer) known.
  MasterOrder *GetMaster() const { return m_parent; }

private:
  MasterOrder *m_parent;
};

// A parent-queue order: its destination ends in "MASTER".
bool IsMasterQueueOrder(DotOrder &order);
// A child order of a parent: its customer extra begins with the item "Y-"
// or holds it after a blank.
bool IsSlaveOrder(DotOrder &order);

} // namespace qel

#pragma once
// Rows of conditional orders: the orders the station holds until their
// condition is met (trailing stops, stop orders, delta-neutral hedges,
// floating orders with or without their currency trade). A row stands for
// the conditional order from the moment it is made; the orders it sends
// later hang under it. Its cells come from the request of the order it is
// to send, a few from the conditional order itself and the security's
// quotes; its state from the conditional order's state.
#include <cstdint>
#include <string>

#include "app/blotter/DeskRowPorts.h"
#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/olvItem.h"

namespace qel {

class NewOrderRequest;

// What a conditional row reads besides its conditional order.
struct ConditionalRowDeps {
  const OrderCellContext &context;
  GroupRowSource &source;
  GroupRowQuotes *quotes = nullptr;
};

class olvConditionalOrder : public olvParentItem {
public:
  // Stamps the row's creation time (New York, "hh:mm:ss").
  olvConditionalOrder(olvItemManager &manager, olvItem *parent, BlotterConditionalOrder &order,
                      const ConditionalRowDeps &deps);
  // Takes the row off its security's listeners when it is one.
  ~olvConditionalOrder() override;

  // The kind's cell, cut to 127 characters.
  std::string GetText(int column) final;
  int GetKind() const override { return kOlvConditionalOrder; }
  // Separators ("1,000") do not cut the number short.
  int32_t GetInt(int column) override;
  // Class 14 while leaves remain; else done when something executed, else
  // cancelled when something was cancelled, else class 14.
  int GetColorClass() override;
  uint32_t GetBackColor() override;
  int GetImage() override { return 2; }
  bool IsStruckOut() override { return IsCancelled(); }
  int GetContextMenu() override { return 417; }
  // Coming into the page: the view listens to the security of the row's
  // security key (once); leaving it: the listener goes and the row's quote
  // cells are dropped. Nothing without a document or a security.
  void OnPageVisibilityChanged(bool visible) override;
  COrderDetails *GetOrderDetails() override;
  // Open, done or cancelled by the conditional order's state (the children
  // are brought up to date first).
  void UpdateState() override;

  BlotterConditionalOrder *GetConditionalOrder() const { return &m_order; }
  // 2 done, 3 cancelled, else 1.
  int GetStateCode() const;
  // The registry's key: the conditional order's full name.
  std::string GetName() { return m_order.GetName(); }
  // What the ID cell shows.
  std::string GetKey() { return m_order.GetKey(); }
  const std::string &GetCreationTime() const { return m_created; }
  bool IsAdvised() const { return m_advised; }

protected:
  // The cell before it is cut.
  virtual std::string Cell(int column) = 0;
  // The kind's open and cancelled rules (done is state 2 for every kind).
  virtual bool IsOpenByKind();
  virtual bool IsCancelledByKind();
  // The state the row takes when none of the three rules holds.
  virtual void SetFallbackState() { SetState(kOpen); }

  // Cells every kind shows alike; "" for a column none of them shares.
  std::string SharedCell(int column, const NewOrderRequest &request, bool lastOnly);
  // The request's security key (a stock symbol, a currency pair's or an
  // option's key).
  std::string SecurityKeyOf(const NewOrderRequest &request);
  // The state word of cell 23.
  std::string StatusCell();
  // "S", "O" or "" by what the security key names.
  std::string SecurityTypeCell(const std::string &key);
  std::string QuoteCell(int column, const std::string &key);
  std::string FirstChildText(int column);
  olvItem *FirstChild() const { return GetChild(0); }

  BlotterConditionalOrder &m_order;
  const OrderCellContext &m_context;
  GroupRowSource &m_source;
  GroupRowQuotes *m_quotes;
  std::string m_created;

private:
  bool m_advised = false;
  std::string m_advisedKey;
};

class olvCOTrailingStop final : public olvConditionalOrder {
public:
  using olvConditionalOrder::olvConditionalOrder;
  // "Trailing Stop (Dollar Amount): $1.5 Benchmark: 20" and the percent form.
  std::string GetDescription() override;

protected:
  std::string Cell(int column) override;
};

class olvCOStopOrder final : public olvConditionalOrder {
public:
  using olvConditionalOrder::olvConditionalOrder;
  // "Stop Order <stop> STP <price text of the order to send>".
  std::string GetDescription() override;

protected:
  std::string Cell(int column) override;
};

class olvCODeltaNeutral final : public olvConditionalOrder {
public:
  using olvConditionalOrder::olvConditionalOrder;
  std::string GetDescription() override { return "Delta Neutral"; }

protected:
  std::string Cell(int column) override;
};

// The floating kinds: open while their working order works.
class olvCOFloatingBase : public olvConditionalOrder {
public:
  using olvConditionalOrder::olvConditionalOrder;

protected:
  bool IsOpenByKind() override;
  bool IsCancelledByKind() override;
  void SetFallbackState() override;
  // The working order, named and found; null otherwise.
  DotOrder *FindWorkingOrder();
};

class olvCOFloatingOrder final : public olvCOFloatingBase {
public:
  using olvCOFloatingBase::olvCOFloatingBase;
  std::string GetDescription() override { return "Floating Order"; }

protected:
  // Empty cells come from the working order's row.
  std::string Cell(int column) override;

private:
  std::string OwnCell(int column);
  bool m_filling = false;
};

class olvCOFloatingOrderWithAutoFX final : public olvCOFloatingBase {
public:
  using olvCOFloatingBase::olvCOFloatingBase;
  std::string GetDescription() override { return "Floating Order with AutoFX"; }

protected:
  std::string Cell(int column) override;
};

} // namespace qel

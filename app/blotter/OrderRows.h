#pragma once
// The rows that stand for one order: stand-alone orders (also the legs of
// baskets, lists, pairs, spreads, crosses, sprays and pings), parent orders
// worked through child orders, the child orders under them, and the
// execution and bust rows of each. Their cells come from the order link
// (app/blotter/cells); the factory makes them for the registry.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/RowPool.h"
#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/cells/olvOrderLink.h"
#include "app/blotter/olvItem.h"
#include "app/orders/MasterOrder.h"

namespace qel {

class OrderRowHost;
class SlaveOrder;
struct ParentOrderFigures;

// What every order row shares: the order link, the cell context the
// factory keeps and the host.
class olvOrderRow : public olvParentItem, public PooledRow {
public:
  olvOrderRow(olvItemManager &manager, olvItem *parent, DotOrder *order, const OrderCellContext &context,
              OrderRowHost *host);

  olvOrderLink *GetOrderLink() override { return m_link.order ? &m_link : nullptr; }
  uint32_t GetBackColor() override;
  bool IsStruckOut() override { return m_link.IsStruckOut(); }
  int32_t GetInt(int column) override { return m_link.GetInt(column); }
  double GetDouble(int column) override { return m_link.GetDouble(column, m_context); }
  // The line of the row's cells with the order's details (algorithm and
  // aggression items included).
  std::string GetDescription() override;
  void LinkOrder(DotOrder *order) {
    m_link.order = order;
    DropKeptValues();
  }
  // Without Shift the point-and-click window for the row; with Shift the
  // details window of the row's order.
  void OnDoubleClick() override;

protected:
  // Quote subscription while the row is on the page.
  void Subscribe(bool visible, const char *listenerName);

  olvOrderLink m_link;
  const OrderCellContext &m_context;
  OrderRowHost *m_host;
};

class olvStandAloneOrder final : public olvOrderRow {
public:
  // The account cell is the order's.
  template <class... Args> explicit olvStandAloneOrder(Args &&...args) : olvOrderRow(std::forward<Args>(args)...) {
    ShowsOrdersAccount();
  }
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvStandAloneOrder; }
  bool KeepsReadValues() const override { return true; }
  int GetImage() override;
  void OnPageVisibilityChanged(bool visible) override { Subscribe(visible, "OlvStandAloneOrder"); }
  // A pair leg whose quote symbol is the pair's lead leg.
  bool IsBold() override;
};

class olvSlaveOrder final : public olvOrderRow {
public:
  olvSlaveOrder(olvItemManager &manager, olvItem *parent, DotOrder &order, SlaveOrder *child,
                const OrderCellContext &context, OrderRowHost *host);
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvSlaveOrder; }
  bool KeepsReadValues() const override { return true; }
  int GetImage() override { return 12; }
  // Re-prices the child through its parent; false without a parent.
  bool ChangeSlavePrice(const std::string &priceText);
  // Asks for the child's new price while it has leaves and re-prices it
  // through its parent; false without a parent or when nothing was sent.
  bool ChangePriceWithDialog(const MasterOrder::PricePrompt &ask);
  SlaveOrder *GetSlaveOrder() const { return m_child; }

private:
  SlaveOrder *m_child;
};

class olvMasterOrder final : public olvOrderRow {
public:
  // name, symbol and sideText name the row while it has no parent order.
  olvMasterOrder(olvItemManager &manager, olvItem *parent, MasterOrder *masterOrder, DotOrder *order,
                 const OrderCellContext &context, OrderRowHost *host, std::string name = {}, std::string symbol = {},
                 std::string sideText = {});
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvMasterOrder; }
  uint32_t GetTextColor() override;
  uint32_t GetBackColor() override;
  int GetImage() override;
  // The settings text of the parent's one strategy, else the description.
  std::string GetSummary() override;
  bool IsStruckOut() override;
  int32_t GetInt(int column) override;
  double GetDouble(int column) override;
  int GetContextMenu() override;
  void OnPageVisibilityChanged(bool visible) override;
  // A parent worked by a strategy shows the strategy's status; any other
  // as an order row.
  void OnDoubleClick() override;
  // The children first, then the parent's own state from its figures.
  void UpdateState() override;
  bool IsBold() override { return true; }
  MasterOrder *GetMasterOrder() const { return m_masterOrder; }
  void SetMasterOrder(MasterOrder *masterOrder) { m_masterOrder = masterOrder; }
  // The parent's own state from its figures (open, done, cancelled).

private:
  ParentOrderFigures Figures() const;
  std::string FirstChildTime();

  MasterOrder *m_masterOrder;
  std::string m_name;
  std::string m_symbol;
  std::string m_sideText;
};

// One execution or bust of the parent row's order; no children.
class olvExecution : public olvItem, public PooledRow {
public:
  olvExecution(olvItemManager &manager, olvItem &parent, int32_t index, const OrderCellContext &context);
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvExecution; }
  olvOrderLink *GetOrderLink() override { return m_link; }
  uint32_t GetTextColor() override;
  int GetImage() override { return 14; }
  int32_t GetInt(int column) override;
  int64_t GetTime(int column) override;
  // The base's answer, without making the cells where two fill rows of one
  // order (executions or busts, of one cell context) read alike: every text
  // cell but the name is the order's own, and the names differ only in the
  // fill's number after the order's key; every number cell but the fill's
  // own (its number and quantity) is the order's or empty. Each fill row
  // filed under its order row is compared with the ones beside it, where
  // they mostly tie on the order's cells and part on the name.
  int Compare(olvItem &other, int column) override;
  // Compare on each key in turn, as the base walks them, answered by the
  // row itself for another fill row of its order: each new fill row is
  // compared with the ones beside it under its order row.
  int CompareOnKeys(olvItem &other, std::span<const olvSortKey> keys) override;
  int GetContextMenu() override { return 0; }
  // As the order's row: the point-and-click window, or with Shift the
  // order's details.
  void OnDoubleClick() override;
  // Never open; an execution is done.
  void UpdateState() override;
  // The parent's tab (its own without a parent).
  void UpdateTab() override;
  int32_t GetIndex() const { return m_index; }

protected:
  // Another execution or bust row of this row's order and cell context.
  bool IsFillRowOfMyOrder(const olvItem &other) const;
  int CompareWithFillRowOfMyOrder(const olvExecution &row, int column, olvCellType type) const;

  olvOrderLink *m_link;
  int32_t m_index;
  const OrderCellContext &m_context;
  // The execution's time, read from its fill as the row is made: a fill's
  // record does not change, and every sorted insert beside the row compares
  // it.
  int64_t m_time;
};

class olvBust final : public olvExecution {
public:
  using olvExecution::olvExecution;
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvBust; }
  uint32_t GetTextColor() override;
  int GetImage() override { return 15; }
  int64_t GetTime(int column) override;
  // Neither open nor done.
  void UpdateState() override;
};

// The cell context of a blotter started now: today's New York date and its
// midnight, the extra fields' tags, and the two "Rir" settings the order rows
// read ("AbbreviateInstruction", "AutoExpandMasterOrders").
OrderCellContext MakeOrderCellContext(const BlotterSettings &settings, bool abbreviateInstruction,
                                      bool autoExpandMasterOrders);

// Makes the order rows for the registry; group rows come from the group
// factory given (none: no group rows).
class olvOrderRowFactory : public olvItemFactory {
public:
  olvOrderRowFactory(OrderCellContext context, OrderRowHost *host, olvItemFactory *groups = nullptr)
      : m_context(std::move(context)), m_host(host), m_groups(groups) {}

  std::unique_ptr<olvItem> MakeStandAloneOrder(olvItemManager &manager, olvItem *parent, DotOrder &order) override;
  std::unique_ptr<olvItem> MakeMasterOrder(olvItemManager &manager, olvItem *parent, DotOrder *order,
                                           const std::string &name, const std::string &symbol,
                                           const std::string &sideText) override;
  void AttachMasterOrder(olvItem &masterItem, DotOrder &order) override;
  std::unique_ptr<olvItem> MakeSlaveOrder(olvItemManager &manager, olvItem &masterItem, DotOrder &order) override;
  std::unique_ptr<olvItem> MakeExecution(olvItemManager &manager, olvItem &parent, int kind,
                                         int32_t executionIndex) override;
  GroupItem MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) override;

  OrderCellContext &Context() { return m_context; }

private:
  OrderCellContext m_context;
  OrderRowHost *m_host;
  olvItemFactory *m_groups;
};

} // namespace qel

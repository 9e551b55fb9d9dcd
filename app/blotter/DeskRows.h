#pragma once
// Rows of the orders one higher-level order produced: a cross with its buy
// and sell orders, a spray order with the orders it sprayed over several
// routes, and a ping order with the orders it pinged. Each is a parent row
// over ordinary order rows; most of its cells repeat its last child's, so
// that it reads like the latest order of the group. Their state follows the
// children (the base's rule for a row without an order).
//
// olvDeskRowFactory makes these rows and the conditional-order rows for
// the registry; the order-row factory hands it the group kinds.
#include <cstdint>
#include <memory>
#include <string>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/DeskRowPorts.h"
#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/olvItem.h"

namespace qel {

// What the three kinds share: children's background, strike-out, double
// click, the ticket mark passed down to the children, and their text colour
// from a colour class of their own.
class olvGroupOfOrders : public olvParentItem {
public:
  olvGroupOfOrders(olvItemManager &manager, olvItem *parent, GroupRowSource *source)
      : olvParentItem(manager, parent), m_source(source) {
    SetExpanded(true);
  }

  // The first child background that is not the plain one; the plain one
  // when none (or without children).
  uint32_t GetBackColor() override;
  // There is a child and every child is struck out.
  bool IsStruckOut() override;
  void OnDoubleClick() override;
  // Gives every child the row's ticket mark (repainting those that
  // changed), then the colour of the row's class (ticketed: class 4).
  uint32_t GetTextColor() override;
  int GetColorClass() override;

protected:
  // The class of the group's own rule, before the ticket mark.
  virtual int GroupColorClass() = 0;
  olvItem *FirstChild() const { return GetChild(0); }
  olvItem *LastChild() const { return GetChild(GetChildCount() - 1); }
  std::string LastChildText(int column);
  // Moves the row (stay: within its tab) and marks the share totals stale.
  void MoveAndMarkTotals(bool stay);

  GroupRowSource *m_source;
};

class olvCrossOrder final : public olvGroupOfOrders {
public:
  olvCrossOrder(olvItemManager &manager, olvItem *parent, BlotterCross *cross, const OrderCellContext &context,
                GroupRowSource *source)
      : olvGroupOfOrders(manager, parent, source), m_cross(cross), m_context(context) {}

  std::string GetText(int column) override;
  int GetKind() const override { return kOlvCrossOrder; }
  int GetImage() override { return 23; }
  // "Cross: <key> for <customers>", and "  <n> crosses" for a quantity.
  std::string GetSummary() override;
  // To the other tab; the share totals and the view are redrawn.
  void OnRightDoubleClick() override;
  void OnRightClick() override;
  int GetContextMenu() override { return IsOpen() ? 483 : 446; }
  COrderDetails *GetOrderDetails() override;
  std::string GetKey();
  BlotterCross *GetCross() const { return m_cross; }

protected:
  int GroupColorClass() override;

private:
  std::string TimeCell();

  BlotterCross *m_cross;
  const OrderCellContext &m_context;
};

class olvSpray final : public olvGroupOfOrders {
public:
  olvSpray(olvItemManager &manager, olvItem *parent, BlotterSpray *spray, GroupRowSource *source)
      : olvGroupOfOrders(manager, parent, source), m_spray(spray) {}

  std::string GetText(int column) override;
  int GetKind() const override { return kOlvSpray; }
  int GetImage() override { return 24; }
  // Keeps a finished spray (done or cancelled colour) in its tab.
  void OnRightClick() override;
  int GetContextMenu() override { return IsOpen() ? 182 : 446; }
  COrderDetails *GetOrderDetails() override { return nullptr; }
  std::string GetSprayId();
  BlotterSpray *GetSpray() const { return m_spray; }

protected:
  int GroupColorClass() override;

private:
  BlotterSpray *m_spray;
};

class olvPing final : public olvGroupOfOrders {
public:
  olvPing(olvItemManager &manager, olvItem *parent, BlotterPing *ping, GroupRowSource *source)
      : olvGroupOfOrders(manager, parent, source), m_ping(ping) {}

  std::string GetText(int column) override;
  int GetKind() const override { return kOlvPing; }
  int GetImage() override { return 25; }
  int GetContextMenu() override { return IsOpen() ? 1011 : 446; }
  COrderDetails *GetOrderDetails() override { return nullptr; }
  BlotterPing *GetPing() const { return m_ping; }

protected:
  int GroupColorClass() override;

private:
  BlotterPing *m_ping;
};

// Makes the rows of crosses (20), sprays (21), pings (22) and conditional
// orders (18) for the order's group; other kinds go to the next factory
// (none: no row). A group whose model object is not found gets no row.
class olvDeskRowFactory : public olvItemFactory {
public:
  olvDeskRowFactory(const OrderCellContext &context, GroupRowSource &source, GroupRowQuotes *quotes,
                    olvItemFactory *next = nullptr)
      : m_context(context), m_source(source), m_quotes(quotes), m_next(next) {}

  std::unique_ptr<olvItem> MakeStandAloneOrder(olvItemManager &, olvItem *, DotOrder &) override { return nullptr; }
  std::unique_ptr<olvItem> MakeMasterOrder(olvItemManager &, olvItem *, DotOrder *, const std::string &,
                                           const std::string &, const std::string &) override {
    return nullptr;
  }
  void AttachMasterOrder(olvItem &, DotOrder &) override {}
  std::unique_ptr<olvItem> MakeSlaveOrder(olvItemManager &, olvItem &, DotOrder &) override { return nullptr; }
  std::unique_ptr<olvItem> MakeExecution(olvItemManager &, olvItem &, int, int32_t) override { return nullptr; }
  GroupItem MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) override;

  // The row of a conditional order of the kinds the blotter shows; null for
  // another kind.
  std::unique_ptr<olvItem> MakeConditionalRow(olvItemManager &manager, BlotterConditionalOrder &order);
  // Files a cross when it is added, and a conditional order when it is
  // registered, before any of their orders arrived; the row already filed
  // under its key when there is one.
  olvItem *AddCross(olvItemManager &manager, BlotterCross &cross);
  olvItem *AddConditionalOrder(olvItemManager &manager, BlotterConditionalOrder &order);

private:
  const OrderCellContext &m_context;
  GroupRowSource &m_source;
  GroupRowQuotes *m_quotes;
  olvItemFactory *m_next;
};

} // namespace qel

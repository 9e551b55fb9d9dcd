#pragma once
// Plain row kinds: an order row whose cells are the order's own fields, an
// execution or bust row, and a group row named by its key. The registry
// runs on them where the full kinds are not given (the headless document
// until the view's kinds are handed in); every row answers the cells the
// registry files and sorts by.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/RowPool.h"
#include "app/blotter/olvItem.h"

namespace qel {

class olvPlainOrderRow : public olvParentItem, public PooledRow {
public:
  // kind: 2 stand-alone, 3 parent order (order may be null: made by name),
  // 4 child order.
  olvPlainOrderRow(olvItemManager &manager, olvItem *parent, DotOrder *order, int kind);
  // A parent order's row made by name, its symbol and side, before (or
  // without) its order.
  olvPlainOrderRow(olvItemManager &manager, olvItem *parent, DotOrder *order, int kind, std::string name,
                   std::string symbol, std::string side);
  std::string GetText(int column) override;
  // The order's own numbers, without going through their texts.
  int32_t GetInt(int column) override;
  int GetKind() const override { return m_kind; }
  // Stand-alone and child rows read their order alone; a parent order's
  // row may take its order later.
  bool KeepsReadValues() const override { return m_kind != kOlvMasterOrder; }
  olvOrderLink *GetOrderLink() override { return m_link.order ? &m_link : nullptr; }
  int GetImage() override;
  // A parent order met again: the row takes it when it has none.
  void LinkOrder(DotOrder &order);

private:
  int m_kind;
  olvOrderLink m_link;
  std::string m_name;
  std::string m_symbol;
  std::string m_side;
};

class olvPlainExecutionRow : public olvItem, public PooledRow {
public:
  olvPlainExecutionRow(olvItemManager &manager, olvItem &parent, int kind, int32_t index);
  std::string GetText(int column) override;
  // The fill's quantity without going through its text.
  int32_t GetInt(int column) override;
  // The price cells' number, as read back from their text: kept with the
  // price it was read for, since every comparison of two fills of one order
  // comes to it.
  double GetDouble(int column) override;
  // The base's answers, without making the texts where two rows of this
  // kind read alike: the cells this kind leaves empty, the order's own
  // cells of two fills of one order, their time (the order's entry time)
  // and their price when it is one number; the verbs compared in place and
  // the quantities as numbers. Every fill filed under its order row is
  // compared with the one before it on every sort key, where they tie.
  int Compare(olvItem &other, int column) override;
  // Two fills of one order on every key at once, from their two records:
  // the cells they share tie, their quantities compare as numbers, their
  // verbs tie when neither fill is of a kind of its own (next day, out,
  // stopped, busted, corrected, from an admin message), their prices when
  // one number; the rest as Compare answers. The second fill of an order is
  // compared with the first on every key, where they mostly tie.
  int CompareOnKeys(olvItem &other, std::span<const olvSortKey> keys) override;
  int GetKind() const override { return m_kind; }
  olvOrderLink *GetOrderLink() override { return m_link; }
  int GetImage() override { return m_kind == kOlvBust ? 15 : 14; }
  bool IsStruckOut() override { return m_kind == kOlvBust; }

private:
  // The fill's verb in place ("" without an order) and its quantity (0).
  std::string_view FillVerb() const;
  int32_t FillQuantity() const;

  int m_kind;
  int32_t m_index;
  olvOrderLink *m_link;
  // The last price read back and what it read as (the bits of the price:
  // a price of another sign or a NaN is read again).
  uint64_t m_readPrice = 0;
  double m_readValue = 0;
  bool m_priceRead = false;
};

class olvPlainGroupRow : public olvParentItem {
public:
  olvPlainGroupRow(olvItemManager &manager, int kind, std::string key);
  std::string GetText(int column) override { return column == olvColumn::kOrderName ? m_key : std::string(); }
  // The base's answer: with another row of this kind every cell but the
  // name is empty in both (its number 0), and the names compare in place,
  // without copies. The rows of a day's groups are filed among each other
  // at the top by a binary search that compares them on every key.
  int Compare(olvItem &other, int column) override;
  int GetKind() const override { return m_kind; }
  int GetImage() override;

private:
  int m_kind;
  std::string m_key;
};

class olvBasicItemFactory : public olvItemFactory {
public:
  // groupExists: whether the group of that kind and key has a model object;
  // none makes a row for every group.
  explicit olvBasicItemFactory(std::function<bool(int kind, const std::string &key)> groupExists = {})
      : m_groupExists(std::move(groupExists)) {}
  std::unique_ptr<olvItem> MakeStandAloneOrder(olvItemManager &manager, olvItem *parent, DotOrder &order) override;
  std::unique_ptr<olvItem> MakeMasterOrder(olvItemManager &manager, olvItem *parent, DotOrder *order,
                                           const std::string &name, const std::string &symbol,
                                           const std::string &sideText) override;
  void AttachMasterOrder(olvItem &masterItem, DotOrder &order) override;
  std::unique_ptr<olvItem> MakeSlaveOrder(olvItemManager &manager, olvItem &masterItem, DotOrder &order) override;
  std::unique_ptr<olvItem> MakeExecution(olvItemManager &manager, olvItem &parent, int kind,
                                         int32_t executionIndex) override;
  GroupItem MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) override;

private:
  std::function<bool(int kind, const std::string &key)> m_groupExists;
};

} // namespace qel

/*
 * Keeps olvItemManager's whole surroundings in memory, so a test can drive it without a window. A
 * test sets the public fields that the document and the view answer from, then reads the counters
 * and lists they fill as the manager calls them. The factory builds the rows the manager asks for.
 * Rows point to orders without owning them, and an execution row reaches its order through the
 * link held in its parent row, so orders and parents must outlive the rows that read them.
 */
#pragma once
// Tests of the blotter's rows and registry: a document and a view that
// record what they are told, and a factory of simple row kinds whose cells
// come straight from the order (the real kinds have their own tests).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"

namespace qel {

class FakeBlotterDocument : public BlotterDocument {
public:
  bool IsStartUpMode() override { return startUpMode; }
  bool IsMyCustomer(const std::string &account) override {
    // Counted before the answer is chosen, so questions settled by allAccountsMine count too and a
    // test can tell a kept answer from a new question.
    ++customerQuestions;
    return allAccountsMine || customers.count(account);
  }
  bool IsMyAllocationAccount(const std::string &account) override { return allocationAccounts.count(account) != 0; }
  // Unless a test says it moves the version itself (steadyLists), the
  // lists may change at any time and no answer is kept.
  uint64_t AccountListsVersion() override { return steadyLists ? listsVersion : ++listsVersion; }

  int customerQuestions = 0;
  // While false, AccountListsVersion adds one before it answers: from the starting 1 it gives 2,
  // 3, 4, so no two calls agree. Set to true, it returns listsVersion unchanged until the test
  // alters it.
  bool steadyLists = false;
  uint64_t listsVersion = 1;
  bool startUpMode = false;
  // While true, the customers set is not consulted; clear it to test accounts that are not the
  // user's.
  bool allAccountsMine = true;
  std::set<std::string> customers;
  std::set<std::string> allocationAccounts;
};

class FakeBlotterView : public BlotterView {
public:
  // Lines are kept in call order with duplicates, so a row redrawn twice appears twice.
  void RedrawRow(int32_t line) override { redrawn.push_back(line); }
  void GetPageLines(int32_t &first, int32_t &last) override {
    first = pageFirst;
    last = pageLast;
  }
  int32_t GetItemCount() override { return itemCount; }
  // Setting the same count again still adds to setCountCalls, which shows needless updates.
  void SetItemCount(int32_t count) override {
    itemCount = count;
    ++setCountCalls;
  }
  int GetTabSelection() override { return tabSelection; }
  void SaveSelection() override { ++saves; }
  void RestoreSelection() override { ++restores; }
  void OnOrderRowRefreshed() override { ++rowsRefreshed; }

  std::vector<int32_t> redrawn;
  int32_t pageFirst = 0;
  // The page is independent of itemCount: it stays 0 to 40, even for an empty list, until the test
  // changes it.
  int32_t pageLast = 40;
  int32_t itemCount = 0;
  int setCountCalls = 0;
  int tabSelection = 1;
  int saves = 0;
  int restores = 0;
  int rowsRefreshed = 0;
};

// A row over one order, its cells read straight from it.
class TestOrderRow : public olvParentItem {
public:
  // The order may be null, as MakeMasterOrder passes on whatever order it gets.
  TestOrderRow(olvItemManager &manager, olvItem *parent, DotOrder *order, int kind)
      : olvParentItem(manager, parent), m_kind(kind) {
    m_link.order = order;
  }
  std::string GetText(int column) override {
    DotOrder *order = m_link.order;
    // Without an order only the name column has text; the other columns come back empty.
    if (!order)
      return column == olvColumn::kOrderName ? m_name : std::string();
    switch (column) {
    case olvColumn::kOrderName:
      // A name set through SetName wins over the order key. The factory names master rows only, so
      // stand-alone and slave rows show the key.
      return m_name.empty() ? order->GetOrderKey() : m_name;
    case olvColumn::kBranch:
      return order->GetBranch();
    case olvColumn::kSeq:
      return std::to_string(order->GetSequence());
    case olvColumn::kInstr:
    case olvColumn::kSide:
      return order->GetSide();
    case olvColumn::kQuan:
      return std::to_string(order->GetQuantity());
    case olvColumn::kSymbol:
      return order->GetSymbol();
    case olvColumn::kPrice:
      return order->GetPriceText();
    case olvColumn::kAcct:
      return order->GetAccount();
    case olvColumn::kExQuan:
      return std::to_string(order->GetExecutedQuantity());
    default:
      return {};
    }
  }
  int GetKind() const override { return m_kind; }
  // Only a master row without an order answers null. The other kinds return their link even if its
  // order is null, so callers have to check both the link and the order in it.
  olvOrderLink *GetOrderLink() override { return m_kind == kOlvMasterOrder && !m_link.order ? nullptr : &m_link; }
  void SetName(std::string name) { m_name = std::move(name); }

private:
  int m_kind;
  olvOrderLink m_link;
  std::string m_name;
};

// An execution or bust row: the parent's order, one execution.
class TestExecutionRow : public olvItem {
public:
  // The parent's link is fetched once, here. A later change of the order inside that link is seen
  // by this row, but a parent that answered null now leaves the row without a link for good.
  TestExecutionRow(olvItemManager &manager, olvItem &parent, int kind, int32_t index)
      : olvItem(manager, &parent), m_kind(kind), m_index(index), m_link(parent.GetOrderLink()) {}
  std::string GetText(int column) override {
    // The fill's status is the only text the row shows, and m_index picks the fill within the
    // order.
    if (column == olvColumn::kSide && m_link && m_link->order)
      return m_link->order->GetFillStatusText(m_index);
    return {};
  }
  int GetKind() const override { return m_kind; }
  olvOrderLink *GetOrderLink() override { return m_link; }
  int32_t GetIndex() const { return m_index; }

private:
  int m_kind;
  int32_t m_index;
  olvOrderLink *m_link;
};

// A group row named by its key.
class TestGroupRow : public olvParentItem {
public:
  // Group rows hang directly under the manager's root.
  TestGroupRow(olvItemManager &manager, int kind, std::string key)
      : olvParentItem(manager, &manager.GetRoot()), m_kind(kind), m_key(std::move(key)) {
    SetExpanded(true);
  }
  std::string GetText(int column) override { return column == olvColumn::kOrderName ? m_key : std::string(); }
  int GetKind() const override { return m_kind; }

private:
  int m_kind;
  std::string m_key;
};

class FakeItemFactory : public olvItemFactory {
public:
  std::unique_ptr<olvItem> MakeStandAloneOrder(olvItemManager &manager, olvItem *parent, DotOrder &order) override {
    return std::make_unique<TestOrderRow>(manager, parent, &order, kOlvStandAloneOrder);
  }
  // A null order is allowed and gives a master row known by name only. The two unnamed strings are
  // ignored, so they leave no trace in the row.
  std::unique_ptr<olvItem> MakeMasterOrder(olvItemManager &manager, olvItem *parent, DotOrder *order,
                                           const std::string &name, const std::string &, const std::string &) override {
    auto row = std::make_unique<TestOrderRow>(manager, parent, order, kOlvMasterOrder);
    row->SetName(name);
    row->SetExpanded(true);
    return row;
  }
  // Records the order without putting it in the row's link; a master row made with no order goes
  // on answering null from GetOrderLink.
  void AttachMasterOrder(olvItem &, DotOrder &order) override { attached.push_back(&order); }
  std::unique_ptr<olvItem> MakeSlaveOrder(olvItemManager &manager, olvItem &masterItem, DotOrder &order) override {
    return std::make_unique<TestOrderRow>(manager, &masterItem, &order, kOlvSlaveOrder);
  }
  std::unique_ptr<olvItem> MakeExecution(olvItemManager &manager, olvItem &parent, int kind, int32_t index) override {
    return std::make_unique<TestExecutionRow>(manager, parent, kind, index);
  }
  GroupItem MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) override {
    const std::string key = manager.GroupKeyForOrder(kind, order);
    // A kind listed here yields an empty result, with neither row nor key, and is not counted in
    // groupsMade.
    if (missingGroups.count(kind))
      return {};
    ++groupsMade[kind];
    // The row's label differs from the returned key: kind 3 with key "ABC" shows "G3:ABC", while
    // the key handed back stays "ABC".
    return {std::make_unique<TestGroupRow>(manager, kind, "G" + std::to_string(kind) + ":" + key), key};
  }

  std::set<int> missingGroups;
  std::map<int, int> groupsMade;
  std::vector<DotOrder *> attached;
};

} // namespace qel

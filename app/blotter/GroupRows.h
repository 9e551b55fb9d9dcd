#pragma once
// The group rows: a top-level row for each basket, list, order list, pair
// and spread of the day, with the rows of its orders as children. A group
// row holds its model object's key (the collections own the objects) and
// answers its cells from the object's figures, read through BlotterGroups
// on every question.
//
// Other names the station uses for these operations: SetVisible is
// OnPageVisibilityChanged, IsCancelledWithoutFill is IsStruckOut,
// GetContextMenuId is GetContextMenu (see olvItem.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/GroupRowPorts.h"
#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/olvItem.h"

namespace qel {

// The percent-done text of a figure: one decimal without a leading zero
// (0.5 gives ".5", 100 gives "100.0"), "0" below 0.05.
std::string FormatPercentDone(double percent);
// The "Time" cell of a group: "0/0/0" for no time, a date "%02d/%02d/%02d"
// before today's New York midnight, else "%02d:%02d".
std::string FormatGroupTime(int64_t time, int64_t todayStart);
// "%04d%02d%02d" of a file time's date, "00000000" for none.
std::string FormatGroupDate(int64_t time);

// What any row over child rows may take from its children: the first child
// background that is not the manager's plain one (the plain one when none),
// and whether there is a child and every child is struck out.
uint32_t FirstDifferentChildBackColor(const olvItem &row);
bool AllChildrenStruckOut(const olvItem &row);

// What the group rows share: the model object's key, the port, the context.
class olvGroupRow : public olvParentItem {
public:
  olvGroupRow(olvItemManager &manager, olvItem *parent, BlotterGroups &groups, const OrderCellContext &context,
              std::string modelKey)
      : olvParentItem(manager, parent), m_groups(groups), m_context(context), m_modelKey(std::move(modelKey)) {}

  const std::string &GetModelKey() const { return m_modelKey; }
  // 2 done, 3 cancelled, else 1.
  int GetStateFromFlags() const;

protected:
  // What a pair and a spread name alike: a row of legs under an id of a
  // branch and station, made at a time.
  struct LegGroupNames {
    const char *word;    // the side and instruction cells
    const char *keyKind; // "<keyKind>_<id>_<station>" is the name key
    const std::string &branch;
    const std::string &station;
    const std::string &id;
    int64_t creationTime;
  };
  // The station, side, name key, date key, order name, branch, time and id
  // cells of such a row; nothing for any other column.
  std::optional<std::string> LegGroupCell(const LegGroupNames &names, int column) const;
  // "S", "O", "S/O" or empty from the children's "SecType" cells.
  std::string ChildSecurityTypes();
  // The class given, or the ticketed class when no child is unticketed.
  int TicketedOr(int colorClass);
  std::string RouteName(const std::string &route) const;
  // Sets exactly the flags given (none, or one of them).
  void SetStateFlags(bool open, bool done, bool cancelled);

  BlotterGroups &m_groups;
  const OrderCellContext &m_context;
  std::string m_modelKey;
};

// A basket, a list or an order list: one family on GroupRowFigures.
class olvGroupFamilyRow : public olvGroupRow {
public:
  using olvGroupRow::olvGroupRow;
  void OnPageVisibilityChanged(bool visible) override;

protected:
  GroupRowFigures Figures();
  // "<Kind>_<id>_<station>" ("OrderList_<id>" for an order list): the name key.
  virtual std::string KeyName(const GroupRowFigures &f) const = 0;
  std::string CommonCell(const GroupRowFigures &f, int column);
  std::string StatusCell(const GroupRowFigures &f);
  // executed value over the value given, in percent; 0 for a value of 0.
  static double PercentOf(double executed, double total);
  std::string SentPart(int64_t sent, int64_t total);
  // The head given, then the description, the shares text and the part sent
  // of the total given.
  std::string Summary(std::string head, const GroupRowFigures &f, const std::string &shares, int64_t sentOf);
  // The row's state machinery first, then its figures; false: none.
  bool FiguresForState(GroupRowFigures &f);
  // A list's or an order list's state: open while anything is open, else
  // done once something executed, else cancelled once the cancels reach the
  // total given.
  void SetListState(const GroupRowFigures &f, int64_t total);
};

class olvBasket final : public olvGroupFamilyRow {
public:
  using olvGroupFamilyRow::olvGroupFamilyRow;
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvBasket; }
  int GetImage() override { return 13; }
  int GetContextMenu() override { return 244; }
  std::string GetSummary() override;
  void OnDoubleClick() override;
  // The children first, then the basket's figures decide.
  void UpdateState() override;
  // Steps the price of every order of the basket by cents.
  void ChangePricesByCents(int cents, bool confirm);

protected:
  std::string KeyName(const GroupRowFigures &f) const override;
};

class olvLizt final : public olvGroupFamilyRow {
public:
  using olvGroupFamilyRow::olvGroupFamilyRow;
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvLizt; }
  int GetImage() override { return 4; }
  int GetContextMenu() override { return 246; }
  std::string GetSummary() override;
  void OnDoubleClick() override;
  void UpdateState() override;
  bool AllOrdersAreParentOrders();

protected:
  std::string KeyName(const GroupRowFigures &f) const override;
};

class olvOrderList final : public olvGroupFamilyRow {
public:
  using olvGroupFamilyRow::olvGroupFamilyRow;
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvOrderList; }
  int GetImage() override { return 22; }
  int GetContextMenu() override { return 452; }
  std::string GetSummary() override;
  uint32_t GetBackColor() override { return FirstDifferentChildBackColor(*this); }
  bool IsStruckOut() override { return AllChildrenStruckOut(*this); }
  int GetColorClass() override;
  void UpdateState() override;

protected:
  std::string KeyName(const GroupRowFigures &f) const override;
};

class olvPair final : public olvGroupRow {
public:
  using olvGroupRow::olvGroupRow;
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvPair; }
  int GetImage() override { return 21; }
  int GetContextMenu() override { return IsOpen() ? 335 : 0; }
  std::string GetSummary() override;
  uint32_t GetBackColor() override { return FirstDifferentChildBackColor(*this); }
  void OnDoubleClick() override;
  void OnPageVisibilityChanged(bool visible) override;
  void UpdateState() override;

private:
  PairRowFigures Figures();
};

class olvSpreadOrder final : public olvGroupRow {
public:
  using olvGroupRow::olvGroupRow;
  std::string GetText(int column) override;
  int GetKind() const override { return kOlvSpreadOrder; }
  int GetImage() override { return 20; }
  int GetContextMenu() override { return IsOpen() ? 309 : 446; }
  std::string GetSummary() override;
  uint32_t GetBackColor() override { return FirstDifferentChildBackColor(*this); }
  bool IsStruckOut() override { return AllChildrenStruckOut(*this); }
  int GetColorClass() override;
  void OnDoubleClick() override;
  COrderDetails *GetOrderDetails() override { return m_groups.GetSpreadDetails(m_modelKey); }
  void UpdateState() override;

private:
  SpreadRowFigures Figures();
  // The price text read as a number; nothing (logged once per text) when
  // it holds none.
  bool ReadPriceText(const std::string &text, double &value);
  // "MKT" or a zero price as written; else the absolute value followed by
  // " Debit" (below 0) or " Credit" (above 0).
  std::string PriceCell(const std::string &text);

  std::string m_refusedPrice;
};

// A factory that hands every row on to the next factory (none: no row); a
// factory of some kinds derives from it and makes only those.
class olvForwardingItemFactory : public olvItemFactory {
public:
  explicit olvForwardingItemFactory(olvItemFactory *next) : m_next(next) {}

  std::unique_ptr<olvItem> MakeStandAloneOrder(olvItemManager &manager, olvItem *parent, DotOrder &order) override {
    return m_next ? m_next->MakeStandAloneOrder(manager, parent, order) : nullptr;
  }
  std::unique_ptr<olvItem> MakeMasterOrder(olvItemManager &manager, olvItem *parent, DotOrder *order,
                                           const std::string &name, const std::string &symbol,
                                           const std::string &sideText) override {
    return m_next ? m_next->MakeMasterOrder(manager, parent, order, name, symbol, sideText) : nullptr;
  }
  void AttachMasterOrder(olvItem &masterItem, DotOrder &order) override {
    if (m_next)
      m_next->AttachMasterOrder(masterItem, order);
  }
  std::unique_ptr<olvItem> MakeSlaveOrder(olvItemManager &manager, olvItem &masterItem, DotOrder &order) override {
    return m_next ? m_next->MakeSlaveOrder(manager, masterItem, order) : nullptr;
  }
  std::unique_ptr<olvItem> MakeExecution(olvItemManager &manager, olvItem &parent, int kind,
                                         int32_t executionIndex) override {
    return m_next ? m_next->MakeExecution(manager, parent, kind, executionIndex) : nullptr;
  }
  GroupItem MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) override {
    return m_next ? m_next->MakeGroupItem(manager, kind, order) : GroupItem{};
  }

protected:
  olvItemFactory *m_next;
};

// Makes the group rows of baskets, lists, order lists, pairs and spreads;
// any other kind, and every order row, goes to the next factory (none: no
// row). The order-row factory takes it as its group maker.
class olvGroupRowFactory final : public olvForwardingItemFactory {
public:
  olvGroupRowFactory(BlotterGroups &groups, OrderCellContext context, olvItemFactory *next = nullptr)
      : olvForwardingItemFactory(next), m_groups(groups), m_context(std::move(context)) {}

  GroupItem MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) override;

  OrderCellContext &Context() { return m_context; }

private:
  BlotterGroups &m_groups;
  OrderCellContext m_context;
};

} // namespace qel

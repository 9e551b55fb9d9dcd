#pragma once
// The blotter's registry: owns every row, files each order under its group
// (basket, list, order list, pair, spread, cross, spray, ping, conditional
// order, parent order, or the root), keeps the maps by key, by order and by
// kind, the row vector the list view shows, the column filters, the sort
// keys and the colours, and lays rows out on the document's timer.
//
// Only the user-interface thread may use it; the lock is re-entrant and
// guards the owning list, the row vector and the child lists.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/PointerMap.h"
#include "app/blotter/RowNameMap.h"
#include "app/blotter/RowPool.h"
#include "app/blotter/olvItem.h"
#include "platform/core/Sync.h"

namespace qel {

class DotOrder;

// One term of a column filter.
struct olvFilterTerm {
  std::string text; // at most 31 characters
  bool exclude = false;
  bool wildcard = false;
  bool lessThan = false;
  bool greaterThan = false;
  bool operator==(const olvFilterTerm &) const = default;
};

// Cuts a filter text into its terms (commas; '^', '<', '>' prefixes).
std::vector<olvFilterTerm> ParseFilterTerms(const std::string &text);
// Whether a cell text passes a column's terms.
bool CellPassesTerms(const std::string &cell, const std::vector<olvFilterTerm> &terms);

class olvItemManager {
public:
  static constexpr int kSortKeyCount = 16;

  // view may be null (a headless document); the factory makes the kinds.
  olvItemManager(BlotterDocument *document, BlotterView *view, olvItemFactory &factory, BlotterSettings settings);
  ~olvItemManager();
  olvItemManager(const olvItemManager &) = delete;
  olvItemManager &operator=(const olvItemManager &) = delete;

  // --- Filing.
  // The order's row, made (with any missing group parent) when it has none.
  // Never throws; null only when the factory made nothing.
  olvItem *AddOrder(DotOrder &order);
  // Files a new item: owning list, key and order maps, executions, filter
  // and account marks, layout flags. Takes ownership.
  olvItem *RegisterItem(std::unique_ptr<olvItem> item);
  olvItem *AddSlaveOrder(DotOrder &order, olvItem *parent);
  olvItem *AddMasterOrder(DotOrder &order, olvItem *parent);
  olvItem *AddMasterOrderByName(const std::string &name, const std::string &symbol, const std::string &sideText,
                                olvItem *parent);
  olvItem *ConvertToMasterOrder(olvItem *item, olvItem *parent);
  // Removes the item with the key and its whole subtree from every map, the
  // owning list, the row vector and the quote-cell cache; the orders are told
  // they have no row. Nothing for an unknown key.
  void RemoveOlvItem(const std::string &key);
  // The same for the row itself, whatever its name cell reads now.
  void RemoveOlvItem(olvItem &item);
  // Adds an execution or bust row made by a row (already a child of it).
  olvItem *AddExecutionItem(std::unique_ptr<olvItem> item);
  // Files a group row made for its model object before any order of the
  // group arrived (a cross when it is added, a conditional order when it is
  // registered): under the root, in its kind's map by key. The row already
  // filed under that key is answered instead, and the new one dropped.
  olvItem *AddGroupRow(int kind, const std::string &key, std::unique_ptr<olvItem> item);

  // --- Lookups (null when absent).
  olvItem *FindItemByKey(const std::string &key) const;
  olvItem *FindItemByOrder(const DotOrder *order) const;
  olvItem *FindGroupItem(int kind, const std::string &key) const;
  // The row of a creation number (what quote notices carry); null once the
  // row is gone.
  olvItem *FindItemBySerial(uint64_t serial) const;
  olvItem *FindMasterOrderItem(const std::string &name, const std::string &symbol, const std::string &sideText) const;
  // The key an order's group of the kind is filed under.
  std::string GroupKeyForOrder(int kind, DotOrder &order) const;
  olvItem *FindGroupItemForOrder(int kind, DotOrder &order) const;
  size_t GetItemCount() const { return m_AllItems.size() - m_ownedHoles; }
  // Every row but the root, in the order they were filed.
  const std::vector<std::unique_ptr<olvItem>> &GetAllItems() {
    CloseOwnedHoles();
    return m_AllItems;
  }

  // --- Visibility and rows.
  void SetViewFilter(int16_t tab);
  int16_t GetCurrentTab() const { return m_nTab; }
  void SetColumnFilter(const std::string &text, int column);
  const std::vector<olvFilterTerm> *GetColumnFilter(int column) const;
  void RefilterItem(olvItem *item);
  void RecheckAccountFilter(olvItem *item);
  // The lists changed for an account ("ALL": every account): the rows of
  // the orders whose account or account cell it is are checked again.
  void RecheckAccountRows(const std::string &account);
  bool IsFilteredOut(olvItem &item, int column);
  void SetRow(int32_t row, olvItem *item);
  int32_t ContinueDisplayLines(olvItem *item, int32_t line);
  void RecountRows();
  void SetRowCount(int32_t count);
  // Empties the row vector and lays every row out from the root.
  void LayOutAll();
  const std::vector<olvItem *> &GetRows() const { return m_Rows; }
  // The item at a row, null outside the vector.
  olvItem *GetRowItem(int32_t row) const;
  int32_t GetRowCount() const { return m_nRowCount; }

  // The per-row cache of quote-driven cell texts.
  std::string GetCachedCell(olvItem *item, int column);
  void SetCachedCell(olvItem *item, int column, const std::string &text);
  void ClearCachedCells(olvItem *item);
  bool HasCachedCells(olvItem *item) const { return m_QuoteCells.count(item) != 0; }

  // --- Sorting.
  // Returns the primary key's new direction (true ascending).
  bool SetSortColumn(int column);
  int CompareItems(olvItem *a, olvItem *b);
  // A stable sort of a child list in the order of CompareItems. A long list
  // reads each row's sort cells once (as Compare reads them) instead of at
  // every comparison, and a row whose kind allows it keeps them until it
  // changes, so the next sort reads no order for it.
  void SortRows(std::vector<olvItem *> &items);
  void Sort();
  int32_t GetSortGeneration() const { return m_nSortGeneration; }
  const std::array<int, kSortKeyCount> &GetSortColumns() const { return m_nSortColumn; }
  const std::array<bool, kSortKeyCount> &GetSortAscending() const { return m_bSortAscending; }

  // --- Timer work, on every tick of the document's timer.
  void OnTimer();
  void SetRebuildAll() { m_bRebuildAll = true; }
  void SetDirty() { m_bDirty = true; }
  void SetRedraw() { m_bRedraw = true; }
  bool IsRebuildAllPending() const { return m_bRebuildAll; }
  bool IsDirty() const { return m_bDirty; }

  // --- What rows ask.
  olvItemRoot &GetRoot() { return m_Root; }
  olvItemFactory &GetFactory() { return m_factory; }
  // Where the kinds made by the thousand (execution and bust rows) take
  // their memory; it lasts as long as the registry, and so every row.
  RowPool &RowMemory() { return m_rowPool; }
  BlotterView *GetView() const { return m_view; }
  // The list view that shows the rows (null: headless); the view sets itself
  // when it takes the registry and clears itself when it goes.
  void SetView(BlotterView *view) { m_view = view; }
  // What a double click on a row opens; the view sets itself beside
  // SetView (null: nothing opens).
  void SetRowActions(BlotterRowActions *actions) { m_rowActions = actions; }
  BlotterRowActions *GetRowActions() const { return m_rowActions; }
  // The double click of an order row: the point-and-click window for the
  // row alone, through the blotter's logic.
  void OpenPointAndClickForItem(olvItem &item);
  BlotterDocument *GetDocument() const { return m_document; }
  const BlotterSettings &GetSettings() const { return m_settings; }
  uint32_t GetColor(int colorClass) const;
  // The auto-moves chosen anew (the Notifications page): every row takes its
  // tab again by them, and the rows are laid out at the next tick.
  void SetAutoMoves(bool toDone, bool toCancel);
  // A colour class chosen anew (the order colours dialog); out of range: nothing.
  void SetColor(int colorClass, uint32_t color);
  // The document exists and is not in start-up mode.
  bool IsLive() const;
  plat::CriticalSection &GetLock() { return m_Lock; }
  // Holds the lock for a pass of the owner thread over the rows (an order's
  // update, a layout): on that thread the locks taken inside it, the rows'
  // and the registry's own, take nothing more. Other threads lock as ever.
  class HeldLock {
  public:
    explicit HeldLock(olvItemManager &registry) : m_registry(registry), m_owner(registry.OnOwnerThread()) {
      if (!m_owner || registry.m_nOwnerHolds == 0) {
        registry.m_Lock.lock();
        m_locked = true;
      }
      if (m_owner)
        ++registry.m_nOwnerHolds;
    }
    ~HeldLock() {
      if (m_owner)
        --m_registry.m_nOwnerHolds;
      if (m_locked)
        m_registry.m_Lock.unlock();
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

  private:
    olvItemManager &m_registry;
    bool m_owner;
    bool m_locked = false;
  };
  // An order update's pass over its order's rows (the document rows'
  // OnOrderUpdate): no order's account changes during it, so an order-read
  // account verdict given or confirmed in the pass stands for the rest of
  // it while the lists' version is the same. Outside a pass, and after a
  // pass that ran inside another, every verdict is checked as ever.
  class VerdictRound {
  public:
    explicit VerdictRound(olvItemManager &registry) : m_registry(registry) {
      if (++registry.m_lastVerdictRound == 0)
        ++registry.m_lastVerdictRound;
      registry.m_verdictRound = registry.m_lastVerdictRound;
    }
    ~VerdictRound() { m_registry.m_verdictRound = 0; }
    VerdictRound(const VerdictRound &) = delete;
    VerdictRound &operator=(const VerdictRound &) = delete;

  private:
    olvItemManager &m_registry;
  };
  // Checked on every entry: the registry is the user-interface thread's.
  bool OnOwnerThread() const { return std::this_thread::get_id() == m_owner; }
  // The tag of extra field index, "" past the list.
  std::string GetExtraFieldTag(int index) const;

private:
  void FileInKindMap(int kind, const std::string &key, olvItem *item);
  olvItem *AddGroupItem(int kind, DotOrder &order);
  void AddToParent(olvItem *parent, olvItem *item);
  void MarkAccount(olvItem *item);
  bool IsAccountHidden(olvItem &item);
  // Keeps the row's verdict; when it moved, the row's executions take it.
  void KeepAccountVerdict(olvItem &item, const std::string &account, uint64_t version, bool hidden);
  void ExecutionsTakeVerdict(olvItem &item, bool hidden);
  void RelayoutAfterChange(olvItem *item);
  void LayOutNewTopLevelItem(olvItem *item);
  bool ShiftRowsForNewRow(olvItem *item, int32_t line);
  static int32_t LastLineOfBranch(olvItem *item);
  void CollectSubtree(olvItem *item, std::vector<olvItem *> &out);
  void RemoveItem(olvItem *item);
  // Takes the row out of the maps it was filed in, as its filing recorded.
  void UnfileRow(olvItem *row);
  // Puts a row in the owning list, noting its place.
  void OwnRow(std::unique_ptr<olvItem> owned) {
    owned->GetFiling().ownedAt = m_AllItems.size();
    m_AllItems.push_back(std::move(owned));
  }
  // The owning list without the places removed rows left (in filing order).
  void CloseOwnedHoles();
  // Every row of the owning list, in filing order.
  template <class Visit> void ForEachOwnedRow(Visit visit);
  void SortChildrenOf(olvItem *item);
  // Creation numbers are handed out in turn, so they index the vector; a
  // removed row leaves a null behind and its number is never reused. In
  // line: every new row, each fill's among them, takes one.
  void FileSerial(olvItem *item) {
    const uint64_t serial = m_nextSerial++;
    item->SetSerial(serial);
    if (m_ItemsBySerial.size() == serial)
      m_ItemsBySerial.push_back(item);
    else
      FileSerialPastEnd(item, serial);
  }
  void FileSerialPastEnd(olvItem *item, uint64_t serial);
  // The sort keys CompareItems goes through, from the sort columns.
  void UpdateComparedKeys();
  // A time cell without its date reads as today's: on a new local day every
  // row drops what it kept.
  void DropKeptValuesOnANewDay();

  BlotterDocument *m_document;
  BlotterView *m_view;
  BlotterRowActions *m_rowActions = nullptr;
  olvItemFactory &m_factory;
  BlotterSettings m_settings;
  std::thread::id m_owner;

  int32_t m_nSortGeneration = 0;
  std::array<bool, kSortKeyCount> m_bSortAscending{};
  std::array<int, kSortKeyCount> m_nSortColumn{};
  // The sort columns as CompareItems goes through them.
  std::vector<olvSortKey> m_comparedKeys;
  // The local day (yyyymmdd) the rows' kept values were read on.
  int32_t m_keptValuesDay = 0;
  plat::CriticalSection m_Lock;
  uint64_t m_nextSerial = 0;
  // Before the rows: they give their memory back to it when they go.
  RowPool m_rowPool;
  // The rows in filing order. A removal empties the rows' places; they are
  // closed up when half the list is empty, or when the list is handed out,
  // never while one of the registry's walks of it is under way.
  std::vector<std::unique_ptr<olvItem>> m_AllItems;
  size_t m_ownedHoles = 0;
  int m_ownedWalks = 0;
  // Entries of a row past its own order's (olvItem::Filing::more): the
  // orders that joined a parent-order row, the kind maps' keys of a group.
  struct MoreFiling {
    std::vector<DotOrder *> orders;
    std::vector<std::pair<int, std::string>> kindKeys;
  };
  std::unordered_map<const olvItem *, MoreFiling> m_moreFilings;
  // Looked up by whole key only, never walked in order: hashed, the key
  // being the row's filed key.
  RowNameMap<olvItem, &olvItem::GetFiledKey> m_ItemsByKey;
  PointerMap<DotOrder *, olvItem *> m_ItemsByOrder;
  // By creation number; null for the root and for rows removed.
  std::vector<olvItem *> m_ItemsBySerial;
  // Per-kind maps (baskets, lists, order lists, pairs, spreads, crosses,
  // sprays, pings, conditional orders, parent orders), by kind number.
  std::map<int, std::map<std::string, olvItem *>> m_KindMaps;
  std::vector<std::vector<olvFilterTerm>> m_ColumnFilters;
  bool m_bAnyColumnFilter = false; // a column of m_ColumnFilters has terms
  olvItemRoot m_Root;
  int16_t m_nTab = kTabOpen;
  std::vector<olvItem *> m_Rows;
  int32_t m_nRowCount = 0;
  // Passes of the owner thread under way that hold m_Lock (HeldLock).
  int m_nOwnerHolds = 0;
  // The order update's pass under way (VerdictRound; 0: none) and the last
  // one given.
  uint32_t m_verdictRound = 0;
  uint32_t m_lastVerdictRound = 0;
  std::unordered_map<olvItem *, std::map<int, std::string>> m_QuoteCells;
  bool m_bRebuildAll = false;
  bool m_bDirty = false;
  bool m_bRedraw = false;
  int64_t m_lastRebuild = 0;
};

} // namespace qel

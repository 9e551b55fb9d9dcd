#pragma once
// An order list: a named set of symbols for one branch, station and day,
// each with a side, a target quantity and price, and the orders sent for it.
// The list editor and the list manager make lists, the document attaches
// every received order that names a list to it (LiztCollection), the List
// Analysis window shows it, and the VWAP strategy reads its totals. Each list
// is kept in a ".LST" file of its own (LiztFile.cpp).
//
// The windows read and set the fields directly. Totals are computed only
// when a window follows the list, before a save and when a reader asks
// (RecalculateTotals). User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/lists/ListItem.h"
#include "app/tools/lists/ListTotals.h"
#include "app/tools/lists/ListWindows.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Lizt;
class LiztCollection;
class ListStation;
class Securities;

// Longest item row the list file takes, line end included.
inline constexpr size_t kLiztRowBufferSize = 256;

class LiztItem final : public ListItem {
public:
  LiztItem();
  // Copies every field but the price text and the strategy state, and
  // attaches the same orders.
  LiztItem(const LiztItem &other);
  LiztItem &operator=(const LiztItem &) = delete;

  // Attaches the order (once) and refreshes; true when the item's order
  // figures changed. An order already attached counts again only its own
  // share, unless the item holds a parent order (whose figures move with its
  // children) or the item's side changed: then every order counts again.
  bool AddOrder(DotOrder &order, Lizt &list);
  bool RefreshFromOrders();

  // The file row: 0 when taken, 1 when rejected (logged, or given
  // `refusal`, said there); 0 for an empty line, which changes nothing. A
  // count or quantity below 0 rejects the row.
  int Load(const std::string &line, std::string *refusal = nullptr);
  // The file row into `row`: 0 when it fits kLiztRowBufferSize, else its
  // length (and `row` is left empty).
  int FormatRow(std::string &row) const;
  // The list manager's copy row: 0 when shorter than 63 characters, else its
  // length (and `row` is left empty).
  int FormatCopyRow(std::string &row) const;

  double m_changeRefPrice = 0; // the price change's: 0 none, -1 market, -2 skip
  std::string m_RelatedOrder;
  double m_targetPrice = 0; // -1: market
  bool m_targetOnClose = false;
  int32_t m_orderedQuan = 0;
  double m_benchPrice = 0;
  int32_t m_priorQuanExec = 0;
  double m_priorValExec = 0;
  std::string m_Strategy;
  int32_t m_strategyState = 0;

  ListItemExtras Extras() const {
    return {.priorQuanExec = m_priorQuanExec, .priorValExec = m_priorValExec, .benchPrice = m_benchPrice};
  }

private:
  // What the item's figures become from its attached orders.
  struct OrderFigures;
  // Sets the figures; true when one changed. Out of range, none changes.
  bool SetFigures(const OrderFigures &f);
  // One attached order's share of the item's figures, as last counted.
  struct OrderShare {
    DotOrder *order = nullptr;
    bool counts = false;
    bool master = false;
    bool otherSide = false;
    int64_t fresh = 0; // what it may raise the target by
    int64_t sent = 0;
    int64_t ordered = 0;
    int64_t open = 0;
    int64_t executed = 0;
    int64_t cancelled = 0;
    double value = 0;
  };
  OrderShare ShareOf(DotOrder &order) const;
  // Counts every attached order again into the shares.
  void KeepShares();
  // The share of an attached order counted again and the figures set from
  // the shares; false when the shares are not the attached orders' (then
  // every order is counted again).
  bool CountOwnShare(DotOrder &order, Lizt &list, bool &changed);

  std::vector<OrderShare> m_shares; // one for each of m_orders
  int m_masterShares = 0;
  char m_sharesSide = 0;
};

class Lizt {
public:
  // owner may be null (a list a window builds before it is added); station
  // (not owned) answers rates, posts and the id settings, and may be null
  // for a list that is only read.
  Lizt(LiztCollection *owner, ListStation *station);
  ~Lizt();
  Lizt(const Lizt &) = delete;
  Lizt &operator=(const Lizt &) = delete;

  // ---- items
  // The item keyed by the text, or, for an option text, by the text
  // without its open or close words; null when none.
  LiztItem *FindItem(const std::string &symbol) const;
  LiztItem *AddItem(const std::string &symbol, double targetQuantity);
  LiztItem *FindOrAddItem(const std::string &symbol) { return AddItem(symbol, 0); }
  // The first item whose symbol is the text.
  void RemoveItem(const std::string &symbol);
  const std::map<std::string, std::unique_ptr<LiztItem>> &Items() const { return m_items; }

  // ---- orders and figures
  void AddOrder(DotOrder &order, Securities *securities);
  void RefreshItems();
  void RecalculateTotals();
  void ComputeTargetValues();
  // source: 1 target price, 2 bid, 3 ask, 4 last, 5 previous close, 6
  // midpoint, else 0; filter 'B' buy items, 'S' sell items, else all.
  void SetBenchmarks(char sideFilter, int source);
  void AttachSecurities(Securities *securities);
  bool AreAllItemsMasterOrders() const;
  const ListTotals &Totals() const { return m_totals; }

  // ---- windows
  void RegisterWindow(plat::WindowId window);
  void RemoveWindow(plat::WindowId window);
  // Totals, then kListChangeMessage to every registered window; nothing
  // without one.
  void OnChange();
  const std::vector<ListWindow> &Windows() const { return m_windows; }

  // ---- id and file
  // The key; an id is made first when the list has none. Empty when no id
  // is left.
  std::string GetListID();
  // The next list id of the branch and station; empty when all are taken.
  std::string MakeLiztID();
  // 0 when written, -1 when the file cannot be made or the list has no id.
  int Save(const std::string &folder);
  // 0 when read, -1 for another day's list or one missing required data,
  // EFBIG for a file too large to be a list (not read), else the error
  // number of the open (2: no such file). Refused lines are logged as one
  // line with their count.
  int Load(const std::string &path);
  // The copy rows of every item that fits, in key order.
  std::string FormatCopyText() const;

  LiztCollection *Owner() const { return m_owner; }
  ListStation *Station() const { return m_station; }
  void SetOwner(LiztCollection *owner) { m_owner = owner; }

  std::string m_key;
  std::string m_path;
  plat::FileTime m_fileTime = 0;
  std::string m_Branch;
  std::string m_StationID;
  std::string m_ListID;
  plat::FileTime m_lastSaved = 0; // UTC; 0: never saved
  plat::FileTime m_listTime = 0;
  std::string m_Description;
  int32_t m_ListDate = 0; // yyyymmdd; 0: not set
  std::string m_ListName;
  std::string m_Customer;
  std::string m_orderExtra;
  std::string m_Saved;
  bool m_IndexArb = false;
  bool m_IOriginatedThisList = false;
  bool m_sideConflict = false;
  int16_t m_changeParam = -1;

private:
  LiztCollection *m_owner;
  ListStation *m_station;
  std::map<std::string, std::unique_ptr<LiztItem>> m_items;
  ListTotals m_totals;
  std::vector<ListWindow> m_windows;
};

// Whether a line is no item line: shorter than three characters, a "#"
// comment, or a header key of the list file ("ListDate=" is not one).
bool IsLiztHeaderLine(const std::string &line);
// "branch_station_id.Lst": the file of a list made for a received order.
std::string MakeLiztFileName(const std::string &branch, const std::string &station, const std::string &id);
// The folder of the list files: the setting's text with a "*" pattern cut at
// its last separator and a separator at the end; an empty text is the
// station's data folder (the working folder).
std::string LiztFolderOf(const std::string &setting);
// Today's local date as the id settings keep it: "mm/dd/yy".
std::string LiztSettingsDate();

} // namespace qel

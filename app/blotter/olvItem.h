#pragma once
// One row of the order blotter: an order, a group of orders, an execution or
// a bust, hung in a tree under the manager's root row. A row answers the
// view's questions (cell texts, colours, images, its description) and keeps
// its own derived state (open, done, cancelled) and the tab it belongs to.
//
// The kinds override the virtual cell interface; the base gives the default
// behaviour every kind shares. The manager (olvItemManager) makes, files and
// deletes rows; a row never deletes another.
//
// Other names for the same operations, as other parts of the station call
// them (one name in code, the left one):
//   GetText        - GetCellText
//   GetOrderLink   - GetOrderRef
//   IsFilteredOut  - IsFiltered
//   GetInt         - GetIntCell
//   GetDouble      - GetDoubleCell
//   GetTime        - GetTimeCell
//   GetPlainText   - GetFilterText
//   GetKind        - GetItemType
//   GetDescription - Describe
//   IsStruckOut    - IsCancelledWithoutFill
//   IsBold         - IsHighlighted
//   GetContextMenu - GetContextMenuId
//   OnPageVisibilityChanged - SetVisible
//   olvOrderLink   - olvOrderRef
//
// Everything here runs on the user-interface thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/blotter/cells/olvOrderLink.h"

namespace qel {

class COrderDetails;
class DotOrder;
class olvItemManager;
class BlotterView;

// Kind numbers (GetKind).
enum olvKind : int {
  kOlvNone = 0,
  kOlvRoot = 1,
  kOlvStandAloneOrder = 2,
  kOlvMasterOrder = 3,
  kOlvSlaveOrder = 4,
  kOlvBasket = 10,
  kOlvLizt = 11,
  kOlvExecution = 13,
  kOlvBust = 14,
  kOlvSpreadOrder = 16,
  kOlvPair = 17,
  kOlvConditionalOrder = 18,
  kOlvOrderList = 19,
  kOlvCrossOrder = 20,
  kOlvSpray = 21,
  kOlvPing = 22,
};

// Column numbers. 0 to 47 are the view's columns; kFirstExtraField + i shows
// extra field i; the negative ones are hidden cells other code asks for.
namespace olvColumn {
inline constexpr int kTree = 0;
inline constexpr int kOrderName = 1;
inline constexpr int kDest = 2;
inline constexpr int kBranch = 3;
inline constexpr int kSeq = 4;
inline constexpr int kTime = 5;
inline constexpr int kInstr = 6;
inline constexpr int kQuan = 7;
inline constexpr int kSymbol = 8;
inline constexpr int kPrice = 9;
inline constexpr int kTIF = 10;
inline constexpr int kAcct = 11;
inline constexpr int kTrader = 12;
inline constexpr int kLvsQuan = 13;
inline constexpr int kExQuan = 14;
inline constexpr int kExPrice = 15;
inline constexpr int kCxlQuan = 16;
inline constexpr int kStopPrice = 17;
inline constexpr int kFirm = 18;
inline constexpr int kID = 19;
inline constexpr int kMMID = 20;
inline constexpr int kBoothID = 21;
inline constexpr int kSubAcct = 22;
inline constexpr int kStatus = 23;
inline constexpr int kWorkingQuan = 24;
inline constexpr int kCurrency = 25;
inline constexpr int kStrategy = 26;
inline constexpr int kSecType = 27;
inline constexpr int kMktVWAP = 28;
inline constexpr int kPercentComplete = 29;
inline constexpr int kLastPrice = 30;
inline constexpr int kClOrdID = 31;
inline constexpr int kCommission = 32;
inline constexpr int kAskPrice = 33;
inline constexpr int kBidPrice = 34;
inline constexpr int kOrderType = 35;
inline constexpr int kExecInst = 36;
inline constexpr int kPegDifference = 37;
inline constexpr int kDiscretion = 38;
inline constexpr int kMaxShow = 39;
inline constexpr int kPendingText = 40;
inline constexpr int kIsDovFIX = 41;
inline constexpr int kLiqInd = 42;
inline constexpr int kCMTA = 43;
inline constexpr int kOriginatorCode = 44;
inline constexpr int kSettlType = 45;
inline constexpr int kMoney = 46;
inline constexpr int kNotHeld = 47;
inline constexpr int kViewColumnCount = 48;
inline constexpr int kFirstExtraField = 48;
inline constexpr int kMaxExtraFields = 16;
inline constexpr int kDateKey = -1;
inline constexpr int kNameKey = -2;
inline constexpr int kSecurityKey = -3;
inline constexpr int kSide = -4;
inline constexpr int kEnteringStation = -5;
inline constexpr int kStation = -6;
inline constexpr int kFirstHidden = -6;
} // namespace olvColumn

enum class olvCellType { kNone, kText, kInteger, kTime, kNumber };

// How a column sorts; kNone for 0, -1..-3, extra fields and unknown numbers.
olvCellType GetColumnCellType(int column);
// The cells a security's quotes move without the row changing: the market
// VWAP, last, ask, bid and money columns.
bool IsQuoteColumn(int column);
// The header of a view column (0 to 47), "" for any other number.
const char *GetColumnHeader(int column);

// Colour classes: indices into the manager's colour table.
enum olvColorClass : int {
  kColorNone = -1,
  kColorOpenOrder = 0,
  kColorOpenSellOrder = 1,
  kColorDoneOrder = 2,
  kColorCxlOrder = 3,
  kColorTicketedOrder = 4,
  kColorOpenSpray = 5,
  kColorAllocatedOrder = 6,
  kColorUnAckedOrder = 7,
  kColorManualOrder = 8,
  kColorOpenCrossOrder = 9,
  kColorBasketOrder = 10,
  kColorLiztOrder = 11,
  kColorPairsOrder = 12,
  kColorBlack = 13,
  kColorConditionalOrder = 14,
  kColorOrderListOrder = 15,
  kColorOpenPing = 16,
  kColorBackground = 17,
  kColorClassCount = 18,
};

// Tabs (and derived states): 1 open, 2 done, 3 cancelled.
inline constexpr int16_t kTabOpen = 1;
inline constexpr int16_t kTabDone = 2;
inline constexpr int16_t kTabCancelled = 3;

// Display lines that are not a row index.
inline constexpr int32_t kLineHidden = -1;
inline constexpr int32_t kLineRelayout = -2; // an argument only, never stored
inline constexpr int32_t kLineNeverLaidOut = -3;

// A row's link to its order (olvOrderLink, with the order's cells) comes from
// the cells library. Execution and bust rows share their parent's.

class olvItem;

// A sort cell the registry read from a row, as its sort compares it: the
// number of an integer or time cell, the decimal of a number cell, the text
// of a text cell in lower case.
struct olvSortValue {
  int column = 0;
  int64_t number = 0;
  double decimal = 0;
  std::string text;
};

// A sort key as the registry compares rows by it: a column, ascending or
// not.
struct olvSortKey {
  int column = 0;
  bool ascending = true;
};

// The sorted child list of a row with children. It does not own the rows.
class olvItemCollection {
public:
  olvItemCollection(olvItemManager &manager, olvItem &owner) : m_manager(manager), m_owner(owner) {}

  // Inserts in the manager's sort order (lower bound); a row already there
  // is logged as a duplicate and inserted anyway.
  void Add(olvItem *item);
  // Removes the row (by identity) and unlinks its siblings; nothing when
  // absent.
  void Remove(olvItem *item);
  // Re-sorts (stably) when the manager's sort generation moved on.
  void Sort();
  // Re-sorts whatever the stamp says.
  void ForceSort();
  // The manager's sort generation moved on since the last sort.
  bool NeedsSort() const;

  int Count() const { return static_cast<int>(m_store.size() - m_head - m_gapSize); }
  olvItem *At(int index) const {
    if (static_cast<size_t>(index) >= static_cast<size_t>(Count()))
      return nullptr;
    const size_t at = m_head + static_cast<size_t>(index);
    return m_store[m_gapSize == 0 || at < m_gap ? at : at + m_gapSize];
  }
  // The children in order (valid until the next change of the list).
  std::span<olvItem *const> Items() const {
    CloseGap();
    return {m_store.data() + m_head, m_store.size() - m_head};
  }
  // The children in order as the list keeps them, in two runs (the second
  // empty without a gap), without closing the gap; valid until the next
  // change of the list.
  std::array<std::span<olvItem *const>, 2> Runs() const {
    if (m_gapSize == 0)
      return {std::span<olvItem *const>(m_store.data() + m_head, m_store.size() - m_head), {}};
    return {std::span<olvItem *const>(m_store.data() + m_head, m_gap - m_head),
            std::span<olvItem *const>(m_store.data() + m_gap + m_gapSize, m_store.size() - m_gap - m_gapSize)};
  }
  // The index of a child (by identity), Count() when it is not one; reads
  // the list as it is kept, without closing its gap.
  size_t IndexOf(const olvItem *item) const;
  // Children whose state and tab follow a rule of their own (not merely
  // their parent's).
  int OwnRuleCount() const { return m_ownRule; }

private:
  void Relink();
  std::vector<olvItem *>::iterator Begin() { return m_store.begin() + static_cast<std::ptrdiff_t>(m_head); }
  // Puts the row in at index (0 to Count()). A row at the end is appended;
  // a row elsewhere goes where moving the fewest rows puts it: into a gap
  // opened at the place (rows filed one after another among the first
  // rows of a long list, the groups at the top of a day's orders, move only
  // the rows between two places), or the rows after it move along.
  void InsertAt(size_t index, olvItem *item);
  void EraseAt(size_t index);
  // Makes the children one run again (the gap goes into the room ahead).
  void CloseGap() const;

  olvItemManager &m_manager;
  olvItem &m_owner;
  // The children are m_store[m_head...] but for the gap, m_gapSize slots
  // from m_gap (the gap closes when the children are read as one run);
  // the slots before m_head are room for rows put in at the front.
  // Mutable: reading the children as one run closes the gap.
  mutable std::vector<olvItem *> m_store;
  mutable size_t m_head = 0;
  mutable size_t m_gap = 0;
  mutable size_t m_gapSize = 0;
  int32_t m_sortStamp = 0;
  int m_ownRule = 0;
};

// Two texts in case-blind order, a shorter text first where one starts the
// other: how the rows' text cells compare.
int olvCompareNoCase(std::string_view a, std::string_view b);

class olvItem {
public:
  // A new row: display line -3, tabs open, state open, layout pending.
  olvItem(olvItemManager &manager, olvItem *parent);
  virtual ~olvItem() = default;
  olvItem(const olvItem &) = delete;
  olvItem &operator=(const olvItem &) = delete;

  // --- The cell interface the kinds implement.
  // Text of a column (never throws; "" for a column the kind has no text for).
  virtual std::string GetText(int column) = 0;
  virtual int GetKind() const = 0;
  virtual olvOrderLink *GetOrderLink() { return nullptr; }
  // Whether the account cell reads `account`; the rows that show their
  // order's account (the order and execution rows) compare it in place of
  // making the cell's text.
  bool AccountCellIs(const std::string &account) {
    if (m_accountCell != AccountCell::kOrdersCell)
      return OtherAccountCellIs(account);
    const olvOrderLink *link = GetOrderLink();
    if (!link || !link->order)
      return account.empty();
    return AccountCellText(*link->order) == account;
  }
  // Whether the account cell is always its parent's: both read the account
  // of one order, the same way, through one order link (an execution under
  // its order's row), so the parent's account verdict is the row's.
  bool AccountCellIsParents() {
    if (m_accountCell == AccountCell::kOwnText || !m_parent || m_parent->m_accountCell != m_accountCell)
      return false;
    olvOrderLink *link = GetOrderLink();
    return link && link == m_parent->GetOrderLink();
  }
  virtual int GetChildCount() const { return 0; }
  virtual olvItem *GetChild(int /*index*/) const { return nullptr; }
  virtual void AddChild(olvItem * /*item*/) {}
  virtual void RemoveChild(olvItem * /*item*/) {}
  virtual void SortChildren() {}
  virtual uint32_t GetTextColor();
  virtual uint32_t GetBackColor();
  virtual int GetImage() { return 1; }
  // 0 none, 2 collapsed, 3 expanded.
  virtual int GetStateImage();
  virtual int GetOverlayImage() { return 0; }
  virtual bool IsStruckOut() { return false; }
  virtual bool IsBold() { return false; }
  virtual std::string GetRowText() { return {}; }
  virtual int32_t GetInt(int column);
  virtual double GetDouble(int column);
  // FILETIME units; 0 for an empty or unreadable cell.
  virtual int64_t GetTime(int column);
  virtual std::string GetSummary();
  virtual void OnDoubleClick() {}
  virtual void OnRightDoubleClick() {}
  virtual void OnRightClick() {}
  virtual int GetContextMenu();
  virtual void OnPageVisibilityChanged(bool /*visible*/) {}
  virtual std::string GetDescription();
  virtual void Refresh();
  virtual COrderDetails *GetOrderDetails();
  // Colour class of the row; the base answers from the order or the kind.
  virtual int GetColorClass();
  // Kinds keep this comparison and change their order through the typed
  // cells it reads (GetText, GetInt, GetDouble, GetTime): the registry's
  // sort of a long child list reads those cells once per row instead.
  virtual int Compare(olvItem &other, int column);
  // The registry's comparison on its keys: Compare on each key in turn, the
  // first that tells the rows apart (turned for a descending key), 0 when
  // they tie on every key. A kind may answer it at once for two rows of its
  // own that tie on most keys (and says so when it is made).
  virtual int CompareOnKeys(olvItem &other, std::span<const olvSortKey> keys) {
    for (const olvSortKey &key : keys)
      if (const int result = Compare(other, key.column); result != 0)
        return key.ascending ? result : -result;
    return 0;
  }
  // The kind answers CompareOnKeys itself: other rows are compared key by
  // key without the call.
  bool ComparesOnKeys() const { return m_comparesOnKeys; }
  // Lays the row (and, when expanded, its children) out from line; -2 asks
  // for a re-layout of the row's branch. Returns the next free line.
  virtual int32_t SetDisplayLine(int32_t line, bool calledByParent);
  // Whether a layout now gives the row a line: not filtered out, in the
  // current tab, the trader's account, every parent expanded, not hidden by
  // its kind.
  bool IsShownNow();
  // A row laid out on line at, moved down by lines because rows were put in
  // above it: takes its new line, with the view's page state and repaint, as
  // a layout from there does. False, and nothing changed, when a layout
  // would do more (the row is not on line at, its tab, filters, parents or
  // child order changed since it was laid out).
  bool ShiftLaidOutLine(int32_t at, int32_t lines, BlotterView *view, int32_t first, int32_t last);
  // A row with children whose order is older than the manager's sort.
  virtual bool ChildrenNeedSort() const { return false; }
  // Whether the row's state is fixed for good and its tab is its parent's
  // (execution and bust rows): its parent's refresh need not ask it again.
  bool FollowsParent() const { return m_followsParent; }
  // Every child follows its parent (true without children).
  bool ChildrenFollow() const { return !m_ownChildren || m_ownChildren->OwnRuleCount() == 0; }
  // A child came or went: the tab the children were last given no longer
  // stands for all of them.
  void ForgetChildrenTab() { m_childrenTab = 0; }
  // A child came: a child that follows this row (a fill's row) takes this
  // row's tab at once, and the tab the children were last given stands
  // when it is that one; otherwise it is forgotten. Each new fill's row
  // would else have the next refresh give every fill row of the order its
  // tab again.
  void ChildCame(olvItem &child) {
    if (m_childrenTab != 0)
      KeepChildrenTabFor(child);
  }

  // --- What a sort or a layout read of the row, kept until the row changes.
  // Whether the row's cells (the quote cells aside, which move on their own)
  // and its kind's rule change only with the row: its order, its state, its
  // place. Such a row keeps its sort values between sorts and the kind's
  // answer between layouts; the base keeps nothing.
  virtual bool KeepsReadValues() const { return false; }
  // The sort value kept for column, null when none is.
  const olvSortValue *FindSortValue(int column) const;
  const std::vector<olvSortValue> &GetSortValues() const { return m_sortValues; }
  void KeepSortValue(olvSortValue value) { m_sortValues.push_back(std::move(value)); }
  void ReserveSortValues(size_t count) { m_sortValues.reserve(count); }
  // Every change of the row drops what was kept, so that no sort or layout
  // reads a stale value. In line: every refresh and every new child asks,
  // and a row mostly keeps no sort value.
  void DropKeptValues() {
    Set(kKindRuleKept, false);
    if (!m_sortValues.empty())
      DropSortValues();
  }

  // --- Shared behaviour.
  DotOrder *GetOrder();
  std::string GetPlainText(int column);
  int32_t GetLastLine();
  int32_t FindLineAbove();
  int GetDepth() const;
  // Kinds whose state or tab follows a rule of their own override these
  // (execution and bust rows, parent-order rows).
  virtual void UpdateState();
  virtual void UpdateTab();
  int AddExecutionRows();
  int16_t GetState() const;
  int16_t GetTab() const { return m_tab; }
  int16_t GetShownTab() const { return m_shownTab; }
  int32_t GetDisplayLine() const { return m_displayLine; }

  bool IsMovedToOpen() const { return Has(kMovedToOpen); }
  bool IsMovedToDone() const { return Has(kMovedToDone); }
  bool IsExpanded() const { return Has(kExpanded); }
  bool IsFilteredOut() const { return Has(kFilteredOut); }
  bool IsForeign() const { return Has(kForeign); }
  bool IsUnderCollapsedParent() const;
  bool IsOpen() const { return Has(kOpen); }
  bool IsDone() const { return Has(kDone); }
  bool IsCancelled() const { return Has(kCancelled); }
  bool IsTicketed() const { return Has(kTicketed); }
  bool IsOnPage() const { return Has(kOnPage); }
  bool IsLayoutPending() const { return Has(kLayoutPending); }

  void SetFilteredOut(bool on);
  void SetForeign(bool on);
  // The registry's last account verdict on the row (hidden or not, apart
  // from the foreign mark a child may clear), if it was given for this
  // account cell under this version of the account lists (0: none).
  std::optional<bool> KeptAccountVerdict(const std::string &account, uint64_t listsVersion) const {
    if (listsVersion == 0 || listsVersion != m_accountVerdict.listsVersion || account != m_accountVerdict.account)
      return std::nullopt;
    return m_accountVerdict.hidden;
  }
  // The same for whatever the account cell reads now.
  std::optional<bool> KeptAccountVerdict(uint64_t listsVersion) {
    if (listsVersion == 0 || listsVersion != m_accountVerdict.listsVersion || !AccountCellIs(m_accountVerdict.account))
      return std::nullopt;
    return m_accountVerdict.hidden;
  }
  // The account the last verdict was given for ("" for none), the lists'
  // version it was given under (0: none) and the verdict.
  const std::string &KeptVerdictAccount() const { return m_accountVerdict.account; }
  uint64_t KeptVerdictVersion() const { return m_accountVerdict.listsVersion; }
  bool KeptVerdictHidden() const { return m_accountVerdict.hidden; }
  void KeepAccountVerdict(const std::string &account, uint64_t listsVersion, bool hidden) {
    m_accountVerdict.account = account;
    m_accountVerdict.listsVersion = listsVersion;
    m_accountVerdict.hidden = hidden;
  }
  // The registry's pass (an order update's) the kept verdict was last given
  // or found right in, for a row whose account cell reads its order (0:
  // none); such a verdict stands for the rest of that pass under the same
  // lists, its account not compared again.
  bool KeptVerdictStandsIn(uint32_t round, uint64_t listsVersion) const {
    return round != 0 && m_accountVerdict.round == round && listsVersion != 0 &&
           listsVersion == m_accountVerdict.listsVersion && m_accountCell != AccountCell::kOwnText;
  }
  void KeptVerdictFoundIn(uint32_t round) { m_accountVerdict.round = round; }
  void SetExpanded(bool on) { Set(kExpanded, on); }
  void SetTicketed(bool on) { Set(kTicketed, on); }
  // The user's moves (exclusive of each other).
  void SetMovedToOpen(bool on);
  void SetMovedToDone(bool on);

  olvItem *GetParent() const { return m_parent; }
  void SetParent(olvItem *parent) {
    m_parent = parent;
    DropKeptValues();
    if (parent)
      parent->MarkChildLaidOut();
  }
  // A child of this row may hold a line or be on the page: the next
  // HideChildren walks the branch (otherwise every child is already off).
  void MarkChildLaidOut() { Set(kChildLaidOut, true); }
  olvItem *GetNextSibling() const { return m_next; }
  olvItem *GetPrevSibling() const { return m_prev; }
  void SetSiblings(olvItem *prev, olvItem *next) {
    m_prev = prev;
    m_next = next;
  }
  olvItemManager &GetManager() const { return m_manager; }
  // The manager's creation number: a stable identity for equal rows.
  uint64_t GetSerial() const { return m_serial; }
  // Set by the manager when the row is filed (the row is off the list then).
  void SetSerial(uint64_t serial) { m_serial = serial; }
  // The key the manager filed the row under (its name cell then); empty
  // when another row held that key. A cell made from today's date names
  // the row differently after midnight: the row is removed by this key.
  const std::string &GetFiledKey() const { return m_filedKey; }
  void SetFiledKey(std::string key) { m_filedKey = std::move(key); }
  // Where the manager filed the row, kept by the manager so that a removal
  // goes to each of the row's entries instead of walking every map.
  struct Filing {
    static constexpr size_t kNotOwned = static_cast<size_t>(-1);
    // The row's place in the manager's owning list.
    size_t ownedAt = kNotOwned;
    // The order the row's own filing put in the order map (null: none).
    DotOrder *order = nullptr;
    // The manager keeps further entries of the row: orders that joined it,
    // keys it is filed under in the kind maps.
    bool more = false;
    // The row was put in the row vector (it may be there still).
    bool inRows = false;
  };
  Filing &GetFiling() { return m_filing; }

protected:
  // The order and execution rows: the account cell is the order's account.
  void ShowsOrdersAccount() { m_accountCell = AccountCell::kOrdersCell; }
  // The plain kinds: the account cell is the order's own account field.
  void ShowsOrdersOwnAccount() { m_accountCell = AccountCell::kOrdersAccount; }
  // Said by a kind, when it is made, whose UpdateState gives one state for
  // good and whose UpdateTab takes the parent's tab.
  void MarkFollowsParent() { m_followsParent = true; }
  // Said by a kind, when it is made, that answers CompareOnKeys itself.
  void MarkComparesOnKeys() { m_comparesOnKeys = true; }
  // Said by a row with children, when it is made: the collection they are
  // kept in, which answers whether any child carries its own rule.
  void KeepsChildrenIn(const olvItemCollection &children) { m_ownChildren = &children; }
  enum Flag : uint16_t {
    kMovedToOpen = 1u << 0,
    kMovedToDone = 1u << 1,
    kExpanded = 1u << 2,
    kFilteredOut = 1u << 4,
    kForeign = 1u << 5,
    kOpen = 1u << 6,
    kDone = 1u << 7,
    kCancelled = 1u << 8,
    kTicketed = 1u << 9,
    kOnPage = 1u << 10,
    kLayoutPending = 1u << 11,
    kChildLaidOut = 1u << 12,
    // While the row refreshes for a child that changed: its other children
    // stand as they were and are not evaluated again.
    kChildrenCurrent = 1u << 13,
    // The kind's rule was asked since the row last changed, and its answer.
    kKindRuleKept = 1u << 14,
    kHiddenByKind = 1u << 15,
  };
  bool Has(Flag flag) const { return (m_flags & flag) != 0; }
  void SetTab(int16_t tab) { m_tab = tab; }
  void Set(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  // Open, done or cancelled: setting one clears the other two.
  void SetState(Flag state);
  // The row is not shown for a reason of its own (the base: an order whose
  // type letter is 'L').
  virtual bool IsHiddenByKind();
  // The kind's rule, kept when the row keeps what it read.
  bool IsHiddenByKindNow();

private:
  // AccountCellIs of the rows whose cell is their own text (made) or their
  // order's account field.
  bool OtherAccountCellIs(const std::string &account);
  // The state of a row without an order of its own, its children standing:
  // open while any child is, else cancelled when any is, else done when any
  // is, else open.
  static Flag StateOfChildren(const olvItemCollection &children);
  void DropSortValues();
  void DescribeDetails(std::string &details, bool finishedOnly);
  // The refresh a changed child asks of its parent row.
  void RefreshAfterChild();
  void HideChildren();
  // ChildCame with a tab kept for the children.
  void KeepChildrenTabFor(olvItem &child);

  olvItemManager &m_manager;
  olvItem *m_parent;
  olvItem *m_next = nullptr;
  olvItem *m_prev = nullptr;
  int32_t m_displayLine = kLineNeverLaidOut;
  int16_t m_shownTab = kTabOpen;
  int16_t m_tab = kTabOpen;
  uint64_t m_spare = 0;
  uint16_t m_flags = kOpen | kLayoutPending;
  uint64_t m_serial = 0;
  std::string m_filedKey;
  Filing m_filing;
  std::vector<olvSortValue> m_sortValues;
  struct AccountVerdict {
    std::string account;
    uint64_t listsVersion = 0;
    bool hidden = false;
    uint32_t round = 0; // KeptVerdictStandsIn
  };
  AccountVerdict m_accountVerdict;
  // What the account cell reads: the kind's own text, the order's account
  // cell (its one allocation entry's account, else its account), or the
  // order's account field.
  enum class AccountCell : uint8_t { kOwnText, kOrdersCell, kOrdersAccount };
  AccountCell m_accountCell = AccountCell::kOwnText;
  bool m_followsParent = false;
  bool m_comparesOnKeys = false;
  const olvItemCollection *m_ownChildren = nullptr;
  // The tab every child (all of them following this row) was last given;
  // 0 when a child came or went since.
  int16_t m_childrenTab = 0;
};

// A row with children: the child operations over its sorted collection.
class olvParentItem : public olvItem {
public:
  olvParentItem(olvItemManager &manager, olvItem *parent) : olvItem(manager, parent), m_children(manager, *this) {
    KeepsChildrenIn(m_children);
  }

  int GetChildCount() const override { return m_children.Count(); }
  olvItem *GetChild(int index) const override { return m_children.At(index); }
  void AddChild(olvItem *item) override { m_children.Add(item); }
  void RemoveChild(olvItem *item) override { m_children.Remove(item); }
  void SortChildren() override { m_children.Sort(); }
  bool ChildrenNeedSort() const override { return m_children.NeedsSort(); }
  olvItemCollection &Children() { return m_children; }

private:
  olvItemCollection m_children;
};

// The root: kind 1, every cell empty, the top-level rows as its children.
class olvItemRoot final : public olvParentItem {
public:
  explicit olvItemRoot(olvItemManager &manager) : olvParentItem(manager, nullptr) { SetExpanded(true); }
  std::string GetText(int) override { return {}; }
  int GetKind() const override { return kOlvRoot; }
  int GetImage() override { return 0; }
  // The root has no menu, no description and sorts before anything.
  int GetContextMenu() override { return 0; }
  std::string GetDescription() override { return {}; }
  int Compare(olvItem &, int) override { return -1; }
};

// Leading number of a cell text (atol/strtod style, 0 for none); never
// narrows: a number past 32 bits reads as 0 with a log line.
int32_t ReadLeadingInt(const std::string &text);
double ReadLeadingDouble(const std::string &text);
// A date or time cell read as FILETIME (local time); 0 when unreadable.
int64_t ReadCellTime(const std::string &text);

} // namespace qel

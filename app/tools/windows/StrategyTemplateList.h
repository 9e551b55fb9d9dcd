#pragma once
// The two template dialogs: the strategy manager, where the user creates,
// changes, deletes, copies and pastes templates, and the apply dialog, where
// the user picks the template to apply to orders and, for a VWAP template
// that tracks a list, what it tracks. Neither changes an order: the apply
// dialog only answers its opener, and the editors do the saving.
//
// The lists hold template names, never templates: every action finds its
// template again by the selected row's name, so a template that went away
// in the meantime is simply not found.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyApplyChoice.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class StrategyTemplate;
class StrategyTemplateDesk;
class StrategyTemplateManager;
class WindowKinds;

// ---- the rules both dialogs share

enum class StrategyTemplateKind { kMaxShow, kVwap, kOther };
// By "$ClassName": "MaxShow", "VWAP"; Max Show is tested first.
StrategyTemplateKind KindOfTemplateClass(const std::string &className);
// The author's branch: the "$AuthoredBy" text before its first "_", all of
// it without one.
std::string StrategyAuthorBranch(const std::string &authoredBy);

// What the apply dialog may offer for tracking, as the frame reads it from
// the document's lists, baskets and parent orders.
struct StrategyTrackable {
  enum class Kind { kList, kBasket, kParent };
  Kind kind = Kind::kList;
  // The owner's branch (a parent: the branch part of its name), station and
  // two-letter code (a parent: its name).
  std::string branch;
  std::string station;
  std::string code;
  // The document's current list or basket.
  bool current = false;
  // A parent order's side text, quantities, symbol and price text.
  std::string side;
  int64_t totalQuantity = 0;
  int64_t cancelledQuantity = 0;
  int64_t executedQuantity = 0;
  std::string symbol;
  std::string priceText;
  // How the frame finds the entry again (a list's or basket's key, a
  // parent's name).
  std::string key;
};

// The apply dialog's reads of the blotter and the document.
class StrategyApplySources {
public:
  virtual ~StrategyApplySources() = default;
  // Whether an order selected in the blotter is a market order (the
  // blotter's selection state brought up to date first when stale).
  virtual bool SelectionHasMarketOrder() = 0;
  // The document's order lists and baskets, then the parent orders among
  // the driver orders named.
  virtual std::vector<StrategyTrackable> Trackables(const std::vector<std::string> &drivers) = 0;
  // The id a strategy tracks the entry by (a list's or basket's id, which
  // may assign its code now; a parent's name); none when the entry is gone.
  virtual std::optional<std::string> TrackedId(const StrategyTrackable &entry) = 0;
};

// The drop-down's text of an entry: "%-4s %4s %2s" for a list or basket;
// for a parent "%s %s %s %s     %-4s %4s %2s" with its side, its quantity
// with thousands separators (negative in parentheses), symbol, price text,
// branch, station and name.
std::string StrategyTrackableText(const StrategyTrackable &entry);
// A whole number with "," every three digits; a negative one in
// parentheses.
std::string StrategyThousands(int64_t value);

// ---- the template list control

// The three columns "File Name", "Type" and "Desc", full-row selection,
// header drag-and-drop kept under the layout name, sorting as text without
// regard to case. A row is the template's name; the selection is the list's.
class StrategyTemplateRows : public CListCtrlEx {
public:
  enum Column : int { kName, kType, kDesc };
  explicit StrategyTemplateRows(plat::WindowServices &services) : CListCtrlEx(services) {}

  void BuildColumns(const std::string &layoutName);
  // The templates of the manager, skipping those the filter refuses; a
  // second template of a name already listed (without regard to case)
  // updates that row.
  void Fill(StrategyTemplateManager &manager, const std::function<bool(StrategyTemplate &)> &listed);
  // Sorts again by the sort column in its current direction.
  void Resort();

  int Selected() const { return m_selected; }
  void Select(int row);
  // The selected row's name; empty with none.
  std::string SelectedName() const;
  int FindName(const std::string &name) const;

  std::function<void()> onSelect;
  std::function<void()> onDoubleClick;

  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  void OnListEvent(const plat::ListEvent &event) override;
  void DeleteAllItems() override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  int m_selected = -1;
};

// ---- the strategy manager (template 248)

class CStrategyManager : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 248,
    kCount = 2210,
    kList = 2211,
    kModify = 1365,
    kDelete = 1320,
    kRefresh = 1391,
    kCreateMaxShow = 2238,
    kCreateGoAlong = 2240,
    kCopy = 1713,
    kPaste = 1715,
    kHideAway = 3143,
  };
  static constexpr const char *kSelectForModify =
      "Please select a Strategy Template from the left before selecting 'Modify'";
  static constexpr const char *kSelectForDelete =
      "Please select a Strategy Template from the left before selecting 'Delete'";
  static constexpr const char *kSelectForCopy =
      "Please select a Strategy Template from the left before selecting 'Copy'";
  static constexpr const char *kUnknownModify = "Unknown Strategy Type.  Strategy may not be modified.";
  static constexpr const char *kUnknownCopy = "Unknown Strategy type.  Copy failed.";
  static constexpr const char *kUnknownPaste = "Unknown Strategy Type.  Strategy may not be pasted.";
  static constexpr const char *kNothingToPaste = "No Strategy Template to paste";

  CStrategyManager(plat::WindowServices &services, StrategyTemplateDesk &desk);
  ~CStrategyManager() override;
  static const plat::DialogTemplate &Template();

  void FillTemplateList();
  StrategyTemplateRows &List() { return m_list; }
  // The copy waiting for Paste; null with none.
  StrategyTemplate *CopiedTemplate() const { return m_pCopiedTemplate.get(); }

protected:
  bool OnInitDialog() override;

private:
  void OnModify();
  void OnDelete();
  void OnRefresh();
  void OnCreate(StrategyTemplateKind kind);
  void OnCopy();
  void OnPaste();
  void OnHideAway();
  // Runs the kind's editor; true when it saved.
  bool RunEditor(StrategyTemplateKind kind, const std::string &name, std::unique_ptr<StrategyTemplate> *pasted);
  StrategyTemplate *FindSelected();
  void Refused(const char *text);

  StrategyTemplateDesk &m_desk;
  StrategyTemplateRows m_list;
  std::unique_ptr<StrategyTemplate> m_pCopiedTemplate;
  bool m_hideAwayRunning = false;
};

// ---- the apply dialog (template 239)

class CStrategyTemplateApply : public plat::CDialogModel {
public:
  enum : int { kIdd = 239, kList = 2224, kTrackGroup = 2744, kTrackList = 2001 };
  static constexpr const char *kSelectTemplate = "Please select a Strategy Template";
  static constexpr const char *kSelectTrackList = "To apply this strategy type, please select a List that you want to "
                                                  "Track.";
  static constexpr const char *kNoTrackObject = "Unable to assign from this List, please select a list item.";

  // drivers: the driver orders the document offers; null: every parent
  // order is offered.
  CStrategyTemplateApply(plat::WindowServices &services, StrategyTemplateDesk &desk, StrategyApplySources &sources,
                         const std::vector<std::string> *drivers);
  static const plat::DialogTemplate &Template();

  StrategyTemplate *m_pChosenTemplate = nullptr;
  std::optional<std::string> m_TrackedId;
  // The tracked id names a list or basket.
  bool m_TracksCollection = false;

  StrategyTemplateRows &List() { return m_list; }
  const std::vector<StrategyTrackable> &Offered() const { return m_offered; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnTemplateClicked();
  bool TracksList(StrategyTemplate *strategyTemplate) const;
  void Refused(const char *text);

  StrategyTemplateDesk &m_desk;
  StrategyApplySources &m_sources;
  std::optional<std::vector<std::string>> m_drivers;
  StrategyTemplateRows m_list;
  std::vector<StrategyTrackable> m_offered;
};

// The kinds "StrategyManager" (argument and input unused) and
// "StrategyTemplateApply" (input: the driver orders' names; output: the
// StrategyApplyChoice).
void RegisterStrategyTemplateListWindows(WindowKinds &kinds);

} // namespace qel

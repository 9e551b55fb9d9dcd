#pragma once
// The window in which the trader defines hot-key order templates: a list of
// every template of the document's hot-key table and, above it, a form that
// edits one. Save writes the form into the table and the settings file,
// Modify (or a double click) loads a row back into the form, Delete and
// Delete All remove templates. Keys pressed while the window has the focus
// pick the template's key. The form never sends an order.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/orders/transmission/HotKeyOrderChoices.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/ControlModel.h"

namespace qel {

// What the window reads of the station, each part offered by its owner: the
// document's own hot-key table (edited in place), the appliers' routes and
// customer records, and the strategy templates (none without strategies).
struct HotKeyOrderViews {
  HotKeyTemplateTable &table;
  HotKeyRouteChoices &routes;
  StrategyTemplateChoices *strategies = nullptr;
};

// The three parts in one, for a station (a test, the gallery) that answers
// them all itself.
class HotKeyOrderHost : public HotKeyTemplateTable, public HotKeyRouteChoices, public StrategyTemplateChoices {};

class CHotKeyOrder;
class ColumnLayout;

// The list of templates: 16 columns, one row per key.
class HotKeyOrderList : public plat::ListSource {
public:
  enum Column : int {
    kKey,
    kInstr,
    kQuantity,
    kPrice,
    kDestination,
    kAccount,
    kTif,
    kCustExtra,
    kMaxShow,
    kMinQuan,
    kStrategy,
    kSecurityType,
    kOpenClose,
    kDescription,
    kDisabled,
    kLoadOnly,
    kColumnCount
  };
  using Row = std::array<std::string, kColumnCount>;

  HotKeyOrderList();
  ~HotKeyOrderList() override;
  // The columns' widths and formats as layout "HotKeyOrder" keeps them; the
  // header's later changes are written back.
  void EnableColumnLayout();
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  void OnListEvent(const plat::ListEvent &event) override;
  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;

  void Append(Row row);
  void Delete(int row);
  void Clear();
  const Row &RowAt(int row) const { return m_rows[static_cast<size_t>(row)]; }
  int Selected() const { return m_selected; }
  void Select(int row);
  // Sorts by the current column (the first when none) in its direction.
  void Sort();
  void SortBy(int column);

  std::function<void()> onDoubleClick;

private:
  std::vector<plat::ListColumn> m_columns;
  std::unique_ptr<ColumnLayout> m_layout;
  std::vector<Row> m_rows;
  int m_selected = -1;
  int m_sortColumn = -1;
  bool m_ascending = true;
};

class CHotKeyOrder : public CSizingDialog {
public:
  enum : int {
    kIdd = 272,
    kPrefix = 3821,
    kSuffix = 3820,
    kStock = 2556,
    kOption = 2461,
    kDescriptionEdit = 3943,
    kDisable = 3944,
    kLoadOnlyCheck = 3961,
    kBuy = 1566,
    kSell = 1567,
    kSellShort = 1639,
    kOpen = 1945,
    kClose = 1946,
    kQuantityEdit = 1000,
    kQuantitySpin = 1818,
    kQuantityLabel = 3271,
    kMaxShowEdit = 2338,
    kMinQuanEdit = 2350,
    kTifCombo = 1431,
    kMarket = 1668,
    kMarketOnClose = 1346,
    kLast = 1638,
    kBid = 1581,
    kAsk = 1582,
    kMidpoint = 1588,
    kOB = 1855,
    kStop = 2091,
    kModifiers = 1349,
    kUp = 1545,
    kLess = 1348,
    kCents = 1331,
    kPercent = 1332,
    kExtraLabel = 1923,
    kExtraEdit = 1922,
    kRouteCombo = 1778,
    kStrategyCombo = 1251,
    kAccountCombo = 1249,
    kSave = 2454,
    kClear = 2455,
    kListFrame = 2458,
    kList = 2449,
    kModify = 2452,
    kDelete = 2450,
    kDeleteAll = 2451,
    kCloseButton = 2962,
    // The offset edits' labels carry no id of their own in the resource;
    // these are ours, so that the window can grey them with their edits.
    kCentsLabel = 1333,
    kPercentLabel = 1334,
  };
  // The time-in-force lists of the combo: neutral, stock and option.
  static constexpr int kTifNeutral = 0;
  static constexpr int kTifStock = 3;
  static constexpr int kTifOption = 4;
  static constexpr const char *kTitle = "Hot Keys";

  CHotKeyOrder(plat::WindowServices &services, HotKeyOrderViews views);
  CHotKeyOrder(plat::WindowServices &services, HotKeyOrderHost &host)
      : CHotKeyOrder(services, HotKeyOrderViews{.table = host, .routes = host, .strategies = &host}) {}
  ~CHotKeyOrder() override;
  static const plat::DialogTemplate &Template();

  // The key capture: F-keys, Ctrl and Alt with a letter or a digit.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

  void FillStrategyList();
  void OnSave();
  void OnModify();
  void OnDelete();
  void OnDeleteAll();
  void OnClear();
  void OnStock();
  void OnOption();
  void OnRouteSelChange();
  void OnPriceChange();
  void OnUpDown(int id);
  void OnPrefixSetFocus();
  void OnSuffixSetFocus();
  void OnPrefixSelChange();
  void AddKeyPartsToCombos(const std::string &key);
  bool SelectExistingKey(const std::string &key);
  void SelectKeyParts(const std::string &prefix, const std::string &suffix);

  HotKeyOrderList &List() { return m_list; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  class PartCombo;

  void ReadControls();
  bool ValidateInput();
  void EnableModifiers(bool on);
  std::string FormPriceDescription();
  void FillRoutes(const std::vector<std::string> &names);
  void FillTif(int kind);
  void SelectTif(const std::string &text);
  void Refuse(const std::string &text, int focus);
  // Writes the key's settings from the table and the form (a key no longer
  // in the table only has its buttons pruned).
  void SaveHotKeySettings(const std::string &key);
  HotKeyOrderList::Row RowOf(const std::string &key, const HotKeyEntry &entry) const;
  int FindExact(int combo, const std::string &text) const;
  // The strategy templates a key may name; none without strategies.
  std::vector<StrategyTemplateChoices::StrategyTemplateInfo> StrategyTemplates() const;
  bool HideAwayBranchStrategies() const;

  HotKeyOrderViews m_views;
  HotKeyOrderList m_list;
  std::unique_ptr<PartCombo> m_prefixCombo;
  std::unique_ptr<PartCombo> m_suffixCombo;

  // The form as the last read of the controls left it.
  std::string m_strPrefix;
  std::string m_strSuffix;
  std::string m_strKey;
  std::string m_strSide;
  std::string m_strQuantity;
  std::string m_strPrice;
  std::string m_strAccount;
  std::string m_strTif;
  std::string m_strRoute;
  std::string m_strCustExtra;
  std::string m_strMaxShow;
  std::string m_strMinQuan;
  char m_capacity = 0;
  std::string m_deliverTo;
  int m_nModifyRow = -1;
  std::string m_modifyKey;
};

// The warning a save shows first; only OK closes it.
class CHotKeyOrderMessageBox : public plat::CDialogModel {
public:
  enum : int { kIdd = 274, kIcon = 1005, kText = 1006, kDontShow = 2457 };
  static constexpr const char *kWarning =
      "Hot keys are for extraordinary speed but can lead to accidental entry of orders.  Trader accepts all "
      "responsibility for programming Hot keys.";

  explicit CHotKeyOrderMessageBox(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

  bool m_bDontShow = false;

protected:
  void OnOK() override;
  void OnCancel() override {}
};

} // namespace qel

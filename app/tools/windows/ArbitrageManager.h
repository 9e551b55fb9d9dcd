#pragma once
// "Pairs Manager": one row for every pair template with the live figures of
// its pair (or, while the template has none, of an idle pair the window
// keeps for it and that never sends), refreshed once a second, and the
// buttons, details area and context menu through which the trader creates,
// edits, activates, pauses, stops and deletes pairs. What the buttons do to
// templates and pairs is PairsManagerActions; the window reads the selection
// and the details area, shows the boxes and follows up in its list.
//
// Rows are found by their item data, a number the window gives each
// template key; the selection is the window's and follows its templates
// through sorts and refreshes. The window registers with the pairs it
// activates by window id and listens to the display pairs' leg securities
// until it closes. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/pairs/PairWindowRequests.h"
#include "app/tools/pairs/PairsManagerActions.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Types.h"

namespace qel {

class Arb;
class ArbCollection;
class ArbTemplate;
class ArbTemplateCollection;
class PairDetailWindows;
class PairImportExport;
class WindowKinds;

// The window's switches and grid font, section "ArbOrder".
struct PairsManagerOptions {
  bool alwaysOnTop = false;
  bool activeOnly = false;
  bool noOrdersOnCrossedQuote = true;
  bool noOrdersOutsideOfMarketHours = true;
  std::string gridTypeFace = "MS Sans Serif";
  int gridPointSize = 80; // tenths of a point
  bool gridFontBold = false;
  bool gridFontItalic = false;
  bool operator==(const PairsManagerOptions &) const = default;
};

// The station as the pairs manager reads it, answered by the pairs' side of
// the program.
class PairsManagerView {
public:
  virtual ~PairsManagerView() = default;
  // Null while the pairs' start-up steps have not made them.
  virtual ArbTemplateCollection *Templates() = 0;
  virtual ArbCollection *Pairs() = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  virtual bool OptionsPermitted() = 0;
  virtual std::string DocumentBranch() = 0;
  virtual std::string StationId() = 0;
  virtual std::string TraderName() = 0;
  // The trader may trade every account or has permitted accounts: the
  // branch edit is shown.
  virtual bool CanTradeAnyAccount() = 0;
  virtual std::string BaseCurrency() = 0;
  // The account record's self-locate attribute.
  virtual bool HasSelfLocate(const std::string &account) = 0;
  // "DefaultToLocated" of section "Input".
  virtual bool DefaultToLocated() = 0;
  virtual PairsManagerOptions ReadOptions() = 0;
  virtual void WriteOptions(const PairsManagerOptions &options) = 0;
};

// The locate code and branch the short locate dialog gave.
struct PairLocateAnswer {
  std::string code;
  std::string branch;
  bool operator==(const PairLocateAnswer &) const = default;
};

// The windows and dialogs the manager opens beyond its own boxes.
class PairsManagerDialogs {
public:
  virtual ~PairsManagerDialogs() = default;
  // The template window on the key; false when none opened.
  virtual bool OpenPairTemplate(const std::string &windowKey, const PairTemplateRequest &request) = 0;
  // The short locate code dialog over the window; nullopt on Cancel.
  virtual std::optional<PairLocateAnswer> AskShortLocateCode(plat::WindowId owner) = 0;
  // The one-line decimal question (negatives allowed); nullopt unless OK.
  virtual std::optional<std::string> AskRequiredSpread(plat::WindowId owner, const std::string &title,
                                                       const std::string &initial) = 0;
  // The main window's blotter: its pair-id, station and branch filters, the
  // others emptied; false without a blotter.
  virtual bool FilterBlotter(const std::string &ids, const std::string &stations, const std::string &branches) = 0;
  virtual void ClearBlotterFilters() = 0;
};

// The texts of the pairs list's cells.
namespace pairsmanager {
// "0" for zero; else moved 0.00005 away from zero, cut after the fourth
// decimal and given thousands separators.
std::string SpreadFigure(double value);
// Separators, a negative in parentheses.
std::string QuantityText(int64_t value);
// "0", else the whole number with separators, a negative in parentheses.
std::string WholeNumberText(double value);
} // namespace pairsmanager

// The kind of the one pairs manager window (opening it shows the open one).
inline constexpr PlainWindowKind kArbitrageManagerKind{"ArbOrder"};

class CArbitrageManager : public CSizingDialog, private PairsManagerDesk {
public:
  enum : int {
    kIdd = 275,
    kPairsGroup = 2117,
    kList = 2116,
    kButtonsGroup = 2663,
    kNew = 2118,
    kImport = 1675,
    kModify = 1365,
    kDelete = 1320,
    kSelectAll = 1969,
    kCopy = 1713,
    kPaste = 1715,
    kExport = 1671,
    kFilter = 3022,
    kClearFilter = 3021,
    kPause = 2432,
    kUnpause = 2686,
    kStop = 2428,
    kPairPL = 2463,
    kRealign = 3051,
    kModifyNote = 2879,
    kActiveOnly = 3282,
    kNoCrossed = 3283,
    kNoOutsideHours = 3323,
    kDetailsGroup = 2299,
    kDetailsText1 = 2761,
    kDetailsText2 = 2762,
    kPreload = 2674,
    kUnits = 2764,
    kSymbol = 2675,
    kRunText = 2763,
    kArbName = 2433,
    kBranchLabel = 1130,
    kBranch = 1133,
    kActivate = 2429,
    kLocated = 3175,
    kConfirm = 1674,
    kCurrencyNote = 2614,
    kPin = 1768,
    kTimer = 462,
    kTimerPeriodMs = 1000,
    kStateImages = 230,
  };
  // The context menu's commands.
  enum : int {
    kCmdRequiredSpread = 20378,
    kCmdShortLocate = 20381,
    kCmdGridFont = 21077,
    kCmdPause = 20416,
    kCmdUnpause = 20417,
    kCmdStop = 20418,
    kCmdPairPL = 20419,
  };
  enum Column : int {
    kColDescription,
    kColDetails,
    kColActual,
    kColComp,
    kColRequired,
    kColWorking,
    kColExecuted,
    kColRealized,
    kColPairPL,
    kColUnhedged,
    kColActive,
    kColCustomer,
    kColArbId,
    kColPreload,
    kColStatus,
    kColPending,
    kColSpreadDiff,
    kColumnCount,
  };
  // The state images of the rows.
  enum : int { kImageBlank = 0, kImageGreyDollar = 1, kImageGreenDollar = 2 };
  static constexpr const char *kKind = kArbitrageManagerKind.text;
  static constexpr const char *kCaption = "Pairs Manager";
  static constexpr const char *kLayout = "PairManager";
  // Row colours, red in the low byte.
  static constexpr plat::ColorRef kCompleteBack = 0x90EE90;
  static constexpr plat::ColorRef kInTheMoneyBack = 0x80FFFF;
  static constexpr plat::ColorRef kPlainBack = 0xFFFFFF;
  static constexpr plat::ColorRef kLegUpText = 0x0000FF;

  // detail and transfer may be null: their buttons then do nothing.
  CArbitrageManager(plat::WindowServices &services, PairsManagerView &view, PairsManagerDialogs &dialogs,
                    PairDetailWindows *detail, PairImportExport *transfer);
  ~CArbitrageManager() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Raises the visible "Pairs Manager" or opens one; false when none could
  // be made.
  static bool Open(plat::WindowServices &services, PairsManagerView &view, PairsManagerDialogs &dialogs,
                   PairDetailWindows *detail, PairImportExport *transfer);

  // ---- the refresh and the rows
  void Refresh();
  CListCtrlEx &List() { return m_list; }
  const CListCtrlEx &List() const { return m_list; }
  // The row of the template key; -1 for none.
  int FindRow(const std::string &windowKey) const;
  std::string RowKey(int row) const;
  // The selection, as the user makes it.
  void SelectRows(const std::set<int> &rows);
  std::vector<int> SelectedRows() const;
  // The templates of the selected rows, in list order.
  std::vector<ArbTemplate *> SelectedTemplates() const;
  PairsManagerActions &Actions() { return *m_actions; }

  // ---- the handlers (public for the tests and the host)
  void UpdateDetails();
  void UpdateLocatedCheck();
  void OnActivate();
  void OnVerb(PairVerb verb);
  void OnNew();
  void OnModify();
  void OnDelete();
  void OnCopy() { m_actions->Copy(SelectedTemplates()); }
  void OnPaste();
  void OnImport();
  void OnExport();
  void OnFilter();
  void OnClearFilter();
  void OnSelectAll();
  void OnConfirmOrders();
  void OnAlwaysOnTop();
  void OnActiveOnly();
  void OnNoOrdersOnCrossedQuote();
  void OnNoOrdersOutsideMarketHours();
  void OnUpdateRequiredSpread();
  void OnUpdateShortLocateCode();
  void OnSetGridFont();
  // A right click on a row: the details, then the menu.
  void OnListRightClick(int row);
  // The in-place edit of "Req'd" ended with the text.
  void OnEndEditRequiredSpread(int row, const std::string &text);
  const PairsManagerOptions &Options() const { return m_options; }
  plat::FontSpec GridFont() const;

protected:
  bool OnInitDialog() override;
  void OnOK() override {} // Enter never closes the window.
  void OnCancel() override;
  void OnClose() override { OnCancel(); }
  void OnTimer(uintptr_t id) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  void OnDestroy() override;

private:
  // The pairs list: rows kept by the list, looks from the pairs.
  class PairRows final : public CListCtrlEx {
  public:
    PairRows(plat::WindowServices &services, CArbitrageManager &owner) : CListCtrlEx(services), m_owner(owner) {}
    plat::CellLook CellLookOf(int row, int column) const override;
    int ImageStrip() const override { return kStateImages; }
    CellEditor CellEditorOf(int row, int column) const override;
    void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;

  private:
    CArbitrageManager &m_owner;
  };
  struct RowLook {
    int image = kImageGreyDollar;
    plat::ColorRef back = kPlainBack;
    plat::ColorRef text = 0;
    bool paused = false;
  };

  // PairsManagerDesk
  int Box(const std::string &text, uint32_t kind) override;
  bool IsMyCustomer(const std::string &account) override { return m_view.IsMyCustomer(account); }
  bool OptionsPermitted() override { return m_view.OptionsPermitted(); }
  std::string DocumentBranch() override { return m_view.DocumentBranch(); }
  std::string StationId() override { return m_view.StationId(); }
  bool IsWindowVisible(const std::string &title) override;
  void CloseWindow(const std::string &title) override;

  void CreateColumns();
  // Makes the actions once the station has its pairs; false until then.
  bool AttachPairs();
  void ApplyOptions();
  uint32_t IdOf(const std::string &windowKey);
  ArbTemplate *TemplateOfRow(int row) const;
  void WriteRow(int row, Arb &pair, const ArbTemplate &arbTemplate);
  // The template's short-sold leg's account, when it has one with the
  // self-locate attribute.
  bool ShortLegSelfLocates(const ArbTemplate &arbTemplate);
  int64_t ReadPreload();
  void DeselectAll();
  void LetGo();
  bool Alive() const { return !m_closed && HasSurface(); }

  PairsManagerView &m_view;
  PairsManagerDialogs &m_dialogs;
  PairDetailWindows *m_detail;
  PairImportExport *m_transfer;
  ArbTemplateCollection *m_templates = nullptr;
  ArbCollection *m_pairs = nullptr;
  std::unique_ptr<PairsManagerActions> m_actions;
  PairRows m_list;
  PairsManagerOptions m_options;
  // Row ids: each template key gets one, kept for the window's life.
  std::map<std::string, uint32_t> m_ids;
  std::map<uint32_t, std::string> m_keys;
  uint32_t m_nextId = 1;
  std::set<uint32_t> m_selected;
  // The look of each row as the last refresh found its pair.
  std::map<uint32_t, RowLook> m_looks;
  bool m_refreshing = false;
  bool m_closed = false;
};

void RegisterArbitrageManagerWindow(WindowKinds &kinds);

} // namespace qel

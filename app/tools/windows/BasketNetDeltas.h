#pragma once
// "Index Position / P&L Summary": one customer list (accounts, or groups as
// "GROUP-" and their name) and, every few seconds, per underlying index or
// ETF symbol, the customers' own shares of it ("Equity"), the delta-weighted
// executed part of their baskets on it ("Basket"), the sum and the P/L of
// both; below, the customers' stock positions, with ETF holdings broken down
// into their templates' component stocks on request, and the ETF holdings
// themselves. From here the trader exports an order list that neutralises
// the positions (asked first) and opens a risk analysis of the same
// accounts. The window never sends orders itself.
//
// The figures are IndexPosition's; the window reads the station through the
// view below, which the frame answers. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/windows/WindowList.h"
#include "app/tools/baskets/IndexPosition.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class BasketTemplate;
class CBasketNetDeltas;
class CPMAReport;
class WindowKinds;
struct WindowContext;

// What the window reads of the station.
class BasketNetDeltasFigures {
public:
  virtual ~BasketNetDeltasFigures() = default;
  // The member accounts of a customer group (its name without "GROUP-");
  // none for an unknown group.
  virtual std::optional<std::vector<std::string>> GroupMembers(const std::string &group) = 0;
  // The holdings of the list's accounts and the day's baskets; none while
  // the station's positions cannot be reached.
  virtual std::optional<IndexPositionInput> GatherIndexPosition(const std::set<std::string> &customers) = 0;
  // The basket template whose underlying is the symbol; null for none.
  virtual std::shared_ptr<const BasketTemplate> FindTemplateByUnderlying(const std::string &symbol) = 0;
  // The accounts of the station's customer choices.
  virtual std::vector<std::string> CustomerChoices() = 0;
};

// What the window's buttons do in the station.
class BasketNetDeltasActions {
public:
  virtual ~BasketNetDeltasActions() = default;
  // Reads the template folder again (new and changed files).
  virtual void ReloadTemplates() = 0;
  // The template chooser, modal over `owner`: the templates chosen on OK,
  // none when the trader cancelled or there is no chooser.
  virtual std::optional<std::vector<std::shared_ptr<const BasketTemplate>>> ChooseTemplates(plat::WindowId owner) = 0;
  // The symbol's security is of the stock kind (found or added for "QEL").
  virtual bool IsStockSymbol(const std::string &symbol) = 0;
  virtual std::string Branch() = 0;
  virtual std::string StationId() = 0;
  // The order lists the export files its list with; null without them.
  virtual NeutralizeListSink *NeutralizeLists() = 0;
  // A risk analysis of the accounts; the report made, null when none could
  // be made.
  virtual CPMAReport *LaunchRiskAnalysis(const std::vector<std::string> &accounts) = 0;
};

class BasketNetDeltasView : public virtual BasketNetDeltasFigures, public virtual BasketNetDeltasActions {};

// The open windows, in the order they opened; the windows enter and leave
// it themselves. The frame keeps one and offers it to the windows.
class CBasketNetDeltasVector final : public SelfListedWindows<CBasketNetDeltas, CBasketNetDeltasVector> {
public:
  CBasketNetDeltasVector() = default;

  // Creates the window modeless over the desktop and shows it; null (and
  // the window deleted) when it could not be created.
  CBasketNetDeltas *AddBasketNetDeltas(std::unique_ptr<CBasketNetDeltas> window) {
    return AddListed(std::move(window));
  }
  // The first open window of the customer list: its text as opened, or as
  // the window keeps it with its groups replaced. Null for none.
  CBasketNetDeltas *FindBasketNetDeltas(const std::string &customerList) const;
};

// The kind of the basket net deltas window: a customer list opens its
// window (or shows the open one).
inline constexpr TextWindowKind kBasketNetDeltasKind{"BasketDeltas"};

class CBasketNetDeltas : public CSizingDialog, private NeutralizePrompts {
public:
  enum : int {
    kIdd = 390,
    kSummary = 3462,
    kDecompose = 3455,
    kRiskAnalysis = 3465,
    kPositions = 3450,
    kEtfCaption = 3454,
    kOptimize = 3453,
    kAddTemplates = 3464,
    kEtfs = 3451,
    kExport = 2835,
    kCustomer = 2845,
    // The "&Tools" menu drops from this button.
    kTools = 3466,
    kAlwaysOnTop = 21000,
    kSetColor = 20114,
    kSetFont = 20113,
    kShowAllColumns = 20323,
    kTimer = 1,
    kIcon = 4,
  };
  enum SummaryColumn : int { kColKey, kColUndSym, kColEquity, kColBasket, kColTotalDelta, kColPL };
  enum PositionColumn : int { kColPosKey, kColPos, kColSymbol };
  static constexpr const char *kKind = kBasketNetDeltasKind.text;
  static constexpr const char *kSection = "BasketDeltas";
  static constexpr const char *kTitle = "Index Position / P&L Summary";
  static constexpr plat::ColorRef kDefaultBackColor = 0xE1FFFF;

  // `open` (may be null) keeps the window in the station's list while it
  // lives.
  CBasketNetDeltas(plat::WindowServices &services, BasketNetDeltasView &view, std::string customerList,
                   CBasketNetDeltasVector *open = nullptr);
  ~CBasketNetDeltas() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Raises the visible window of the customer list, or opens one; null when
  // none could be made. A saved entry gives the new window its place.
  static CBasketNetDeltas *Open(const WindowContext &context, const std::string &customerList,
                                const BasketDeltaEntry *saved = nullptr);

  // The customer list as the window keeps it (groups replaced) and as it
  // was opened.
  const std::string &CustomerList() const { return m_customerList; }
  const std::string &OpenedWith() const { return m_openedWith; }
  const std::set<std::string> &Customers() const { return m_customers; }
  const IndexPositionFigures &Figures() const { return m_figures; }
  const std::map<std::string, std::shared_ptr<const BasketTemplate>> &ChosenTemplates() const {
    return m_chosenTemplates;
  }
  const std::map<std::string, std::shared_ptr<const BasketTemplate>> &CandidateTemplates() const {
    return m_candidateTemplates;
  }
  CListCtrlEx &SummaryList() { return m_summary; }
  CListCtrlEx &PositionsList() { return m_positions; }
  CListCtrlEx &EtfList() { return m_etfs; }
  uint32_t TimerInterval() const { return m_timerInterval; }
  plat::ColorRef BackColor() const { return m_backColor; }
  bool IsAlwaysOnTop() const { return m_alwaysOnTop; }
  // The entry the layout saves: the customer list and the placement.
  BasketDeltaEntry LayoutEntry() const;

  // Recalculates on timer 1; any other timer changes nothing.
  void Update(uintptr_t timerId);
  void Recalculate();
  void OnDecomposeEtfs();
  void OnOptimizeReconstitution();
  void OnAddTemplates();
  void OnExportToNeutralize();
  void OnLaunchRiskAnalysis();
  void OnTools();
  void OnSetColor(plat::ColorRef color);
  void OnSetFont();
  void OnShowAllColumns();
  void OnAlwaysOnTop();
  void CloseWindow();

protected:
  bool OnInitDialog() override;
  void OnOK() override {} // Enter does not close the window.
  void OnCancel() override { CloseWindow(); }
  void OnClose() override { CloseWindow(); }
  void OnTimer(uintptr_t id) override { Update(id); }
  void PostNcDestroy() override;

private:
  friend class SelfListedWindows<CBasketNetDeltas, CBasketNetDeltasVector>;
  void JoinList(CBasketNetDeltasVector *open) { m_open = open; }
  void ForgetList() { m_open = nullptr; }
  struct GridFont {
    std::string face;
    int tenths = 80;
    bool bold = false;
    bool italic = false;
  };
  // A report list in the window's colour.
  class Rows final : public CListCtrlEx {
  public:
    explicit Rows(plat::WindowServices &services) : CListCtrlEx(services) {}
    plat::ColorRef BackColor() const override { return m_back; }
    plat::ColorRef m_back = kDefaultBackColor;
  };

  void ParseCustomerList();
  void BuildLists();
  void ApplyFont(int list);
  void FillQuantityRows(Rows &list, const std::map<std::string, double> &quantities);
  void ShowSummary();
  void EnableExportControls(bool enable);
  bool ExportControlsEnabled() const;
  void LetGo();

  // NeutralizePrompts
  void ShowMessage(const std::string &text) override;
  void ShowSystemError(const std::string &text) override;
  bool AskYesNo(const std::string &text, const std::string &title, bool noByDefault) override;

  BasketNetDeltasView &m_view;
  CBasketNetDeltasVector *m_open = nullptr;
  uint32_t m_timerInterval = 2000;
  plat::ColorRef m_backColor = kDefaultBackColor;
  GridFont m_font;
  std::string m_customerList;
  std::string m_openedWith;
  std::set<std::string> m_customers;
  std::map<std::string, std::shared_ptr<const BasketTemplate>> m_chosenTemplates;
  std::map<std::string, std::shared_ptr<const BasketTemplate>> m_candidateTemplates;
  IndexPositionFigures m_figures;
  Rows m_summary;
  Rows m_positions;
  Rows m_etfs;
  bool m_alwaysOnTop = false;
  bool m_closed = false;
};

void RegisterBasketNetDeltasWindow(WindowKinds &kinds);

// The "Pos" text: two decimals rounded half away from zero, thousands
// separators, "_" for 0.
std::string FormatNetDeltaQuantity(double quantity);
// A summary figure: whole, thousands separators, negatives in parentheses,
// "_" for 0.
std::string FormatNetDeltaFigure(double value);

} // namespace qel

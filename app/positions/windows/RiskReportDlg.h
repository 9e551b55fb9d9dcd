#pragma once
// What the two risk-analysis windows share (template 331 "PMA Report"): the
// tree of underlyings and symbols on the left, the summary list whose header
// heads both grids, the main list below it, the note. Widths dragged in the
// summary header carry over to the main list and its clicks sort the main
// list (never in a symbol view, whose rows are a fixed set of figures);
// Ctrl+C copies both grids under the title, F5 refreshes, and the pop-up
// menu opens the option position analytics window. The windows paint every
// cell themselves: white or light blue rows, red negatives, yellow for what
// could not be computed. User-interface thread only.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "app/ui/controls/TreeCtrlEx.h"

namespace qel {

class CustomerPositionCollection;
class PMAReportServices;

// How the station answered a launch of the option position analytics
// window for a risk window.
enum class RiskAnalyticsLaunch {
  kOpened,
  kNoDocument, // no document, or no free window key
  kNoList,     // the station keeps no list of analytics windows
  kTooMany,    // the list holds the maximum already
};

// What the risk-analysis windows and their customer chooser read of the
// station (the frame's FrameRiskAnalysis).
class RiskAnalysisView {
public:
  virtual ~RiskAnalysisView() = default;
  virtual PMAReportServices *RiskServices() = 0;
  virtual CustomerPositionCollection *RiskPositions() = 0;
  // "OrderListView"/"ShowGridlines" above 0.
  virtual bool ShowGridlines() = 0;
  // "RiskAnalysis"/"RefreshIntervalSeconds", written back once read.
  virtual int RefreshIntervalSeconds() = 0;
  // An option position analytics window on the underlying (empty: none) for
  // the customer as option and equity customer.
  virtual RiskAnalyticsLaunch LaunchOptionAnalytics(const std::string &underlying, const std::string &customer) = 0;
  // The chooser's candidates: the trader's accounts (the default accounts
  // and every account with positions), sorted; and "GROUP-" + the name of
  // each group with at least one of the trader's accounts, in group order.
  virtual std::vector<std::string> RiskCandidateAccounts() = 0;
  virtual std::vector<std::string> RiskCandidateGroups() = 0;
  // The chooser keeps no saved list: "RACustSelect"/"CustomerList" goes.
  virtual void ForgetRiskCustomerList() = 0;
};

// Colours of the grids.
inline constexpr plat::ColorRef kRiskWhite = 0xFFFFFF;
inline constexpr plat::ColorRef kRiskLightBlue = 0xE6D8AD; // 173, 216, 230
inline constexpr plat::ColorRef kRiskYellow = 0x00FFFF;    // 255, 255, 0
inline constexpr plat::ColorRef kRiskBlack = 0x000000;
inline constexpr plat::ColorRef kRiskRed = 0x0000FF; // 255, 0, 0

// Price cells: "%.2f". Money cells: whole, thousands separators, negatives
// in parentheses, "_" for 0.
std::string RiskPriceText(double value);
std::string RiskMoneyText(double value);
// A cell counts as negative when its text read as a whole number (sign and
// leading digits) is below 0, or when it begins with "(".
bool IsRiskNegativeText(const std::string &text);
// The list as the clipboard gets it: its headings, then its rows, as many
// cells as headings, "\t" between cells and "\n" after each line.
std::string RiskListText(const CListCtrlEx &list);

// A report list whose cells the owning window colours.
class RiskReportList final : public CListCtrlEx {
public:
  using Look = std::function<plat::CellLook(int row, int column)>;
  explicit RiskReportList(plat::WindowServices &services) : CListCtrlEx(services) {}
  Look m_look;
  std::function<void(int column, int width)> m_widthChanged;
  std::function<void(int row)> m_rowDoubleClick;
  bool m_gridlines = true;

  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ListHeaderLook HeaderLook() const override;
  void OnListEvent(const plat::ListEvent &event) override;
  void OnRowDoubleClick(int row, int column, bool on_expander) override;
  // Deletes every row and every column.
  void Clear();
  // Appends the columns (title, width), all left-aligned.
  void AddColumns(const std::vector<std::pair<std::string, int>> &columns);
  // The row whose column-0 text it is; -1 for none.
  int FindRow(const std::string &text) const;
  // Sorts the rows again by the current column and direction.
  void Resort();
};

class CRiskReportDlg : public CSizingDialog {
public:
  enum : int {
    kIdd = 331,
    kTree = 2997,
    kSummary = 3003,
    kMain = 2569,
    kNote = 2212,
    kIncludeOpenOrders = 3365,
    kDump = 3662,
    kCmdLaunchOptionAnalytics = 20413,
    kCmdEditCopy = 57634,
  };
  // The view kinds: none yet, the report's (or account's) summary, one
  // underlying, one symbol.
  enum : int { kViewNone = 0, kViewSummary = 1, kViewUnderlying = 2, kViewSymbol = 3 };
  static constexpr int kVkF5 = 0x74;
  static constexpr const char *kLaunchText = "Launch Option Analytics...";
  static constexpr const char *kNoDocumentText = "Error launching Option Analytics: Could not get document.";
  static constexpr const char *kTooManyText =
      "Maximum number of Option Position Analytics Windows are currently displayed.";

  CRiskReportDlg(plat::WindowServices &services, RiskAnalysisView &view);
  static const plat::DialogTemplate &Template();

  virtual void Refresh() = 0;
  void OnEditCopy();
  void OnLaunchOptionAnalytics();
  // The summary header was clicked (0x8033).
  void OnListSorted(int column);
  // A main-list row was double-clicked.
  virtual void OnDblClkList(int /*row*/) {}

  int ViewKind() const { return m_viewKind; }
  const std::string &ShownText() const { return m_shownText; }
  RiskReportList &SummaryList() { return m_summary; }
  RiskReportList &MainList() { return m_main; }
  const RiskReportList &SummaryList() const { return m_summary; }
  const RiskReportList &MainList() const { return m_main; }
  CTreeCtrlEx &Tree() { return m_tree; }
  // The tree's item of that text under the parent (none: the top level).
  plat::TreeItem FindTreeChild(plat::TreeItem parent, const std::string &text) const;
  std::string TreeText(plat::TreeItem item) const { return m_tree.GetItemColumnText(item, 0); }
  // Selects the item as the user would (kNoTreeItem clears the selection).
  void SelectTreeItem(plat::TreeItem item);

protected:
  bool OnInitDialog() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  // The customer the analytics window is opened for.
  virtual std::string AnalyticsCustomer() const = 0;
  virtual void OnSelChangedTree() = 0;
  virtual plat::CellLook CellLook(bool summary, int row, int column) const = 0;
  virtual std::string NoteText() const = 0;

  // Brings the tree in line: the root (made when missing, and then
  // expanded), one child per underlying and one grandchild per symbol, in
  // the order given; nodes that stay keep their place, new ones go last.
  void SyncTree(const std::string &rootText, const std::map<std::string, std::set<std::string>> &symbolsOf);
  // Empties both lists, deletes their columns and records the view.
  void BeginView(int kind, const std::string &text);
  // The look every view starts from: white (light blue on odd main rows when
  // asked), black text, red for negatives outside column 0 unless exempt,
  // yellow when marked.
  plat::CellLook PaintCell(const RiskReportList &list, int row, int column, bool lightBlueOdd, bool marked,
                           bool neverRed) const;
  // The views' marks: in the summary view the "SPX" row for SPX's own
  // failures and the second row for any, the main rows by their column-0
  // text; in an underlying view every summary cell for the underlying's,
  // its price row never red; in a symbol view every cell for the symbol's,
  // its price rows never red.
  plat::CellLook ViewCellLook(bool summary, int row, int column, const std::set<std::string> &errors,
                              bool lightBlueOdd) const;
  RiskAnalysisView &View() { return m_view; }

  int m_viewKind = kViewNone;
  std::string m_shownText;

private:
  void OnContextMenu(int x, int y);

  RiskAnalysisView &m_view;
  CTreeCtrlEx m_tree;
  RiskReportList m_summary;
  RiskReportList m_main;
};

} // namespace qel

/*
 * Shows a computed risk report as a tree beside a summary list and a main list. Refresh is the
 * centre: it recalculates, brings the title and the tree up to date and refills the view on show,
 * and start-up, the timer and each added name all go through it. Selecting a tree node picks the
 * view by the node's depth. Each view has a Show step that lays out columns and fixed labels once
 * and a Fill step that writes figures and can be repeated. The two share m_viewKind, m_shownText
 * and column numbers worked out from the point and day-step counts, so headings and fills must
 * change together.
 */
#include "app/positions/windows/PMAReportWnd.h"

#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/positions/CustomerPosition.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr char kPMAReportWndSource[] = "PMA";
// The fills place the day-step columns right after this many points, so it has to equal the 13
// volatility and 4 percentage headings, 17, that PointColumns puts before them.
constexpr int kPMAReportWndPoints = RiskReportResults::kPoints;
constexpr char kPMAReportWndGroupPrefix[] = "GROUP-";

// A missing key reads as 0 and is not inserted, so a figure the report lacks shows like a real
// zero.
double PMAReportWndValue(const RiskValues &values, const std::string &key) {
  const auto found = values.find(key);
  return found == values.end() ? 0 : found->second;
}

// Returns a reference, so the empty result for a missing key must be static to outlive the call.
// Writing that empty vector touches no cell.
const std::vector<double> &PMAReportWndVector(const RiskVectors &vectors, const std::string &key) {
  static const std::vector<double> kNone;
  const auto found = vectors.find(key);
  return found == vectors.end() ? kNone : found->second;
}

// Writes the vector's values from column first on; a vector of the wrong
// size, when a size is asked, writes nothing.
void PMAReportWndWrite(CListCtrlEx &list, int row, int first, const std::vector<double> &values, bool money,
                       size_t size = 0) {
  // Size 0 accepts any length. A fixed size keeps a short or long vector from filling some point
  // columns or running on into the day steps.
  if (size != 0 && values.size() != size)
    return;
  for (size_t i = 0; i < values.size(); ++i)
    list.SetItemText(row, first + static_cast<int>(i), money ? RiskMoneyText(values[i]) : RiskPriceText(values[i]));
}

} // namespace

// The entries are only stored here. Adding one refreshes the tree and lists, so that waits for
// OnInitDialog.
CPMAReportWnd::CPMAReportWnd(plat::WindowServices &services, RiskAnalysisView &view, PMAReportServices &report,
                             CustomerPositionCollection &positions, std::vector<std::string> entries)
    : CRiskReportDlg(services, view), m_report(report, positions), m_positions(positions),
      m_entries(std::move(entries)) {
  MainList().m_rowDoubleClick = [this](int row) { OnDblClkList(row); };
}

CPMAReportWnd *CPMAReportWnd::Open(plat::WindowServices &services, RiskAnalysisView &view,
                                   const std::vector<std::string> &entries) {
  PMAReportServices *report = view.RiskServices();
  CustomerPositionCollection *positions = view.RiskPositions();
  // The report is computed from both, so a station lacking either gets a log line and no window.
  if (!report || !positions) {
    BugOutLog(2, kPMAReportWndSource, __LINE__, "CPMAReport: no risk report in this station");
    return nullptr;
  }
  auto *window = new CPMAReportWnd(services, view, *report, *positions, entries);
  // Has to come before Create, whose failure path depends on it. The pointer returned is for use,
  // not for deletion.
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0))
    return nullptr;
  window->ShowWindow(plat::kSwShow);
  return window;
}

bool CPMAReportWnd::OnInitDialog() {
  CRiskReportDlg::OnInitDialog();
  // Every figure column sorts as a number (commas ignored, parentheses
  // negative), the day-step, loss, P/L and delta columns past 20 too.
  std::vector<uint8_t> types(25, kSortDecimal);
  types[0] = kSortTextNoCase;
  MainList().SetColumnTypes(types);
  // Gives the window its root and an empty report even when there are no entries; each entry that
  // follows refreshes again.
  Refresh();
  for (const std::string &entry : m_entries)
    AddEntry(entry);
  // Seconds become milliseconds, 5 giving 5000. The interval is read once, so a later change of
  // the setting does not reach this timer.
  SetTimer(kTimer, static_cast<uint32_t>(View().RefreshIntervalSeconds()) * 1000u);
  return true;
}

void CPMAReportWnd::OnTimer(uintptr_t id) {
  if (id == kTimer)
    Refresh();
}

std::string CPMAReportWnd::NoteText() const {
  return "We have taken reasonable efforts to calculate the shown theoretical values, however they are not to be "
         "relied upon and we make no warranty as to their accuracy. Ctrl+C to copy to Clipboard. Yellow indicates "
         "missing data or a calculation error. F5 to refresh. Premium Potential is theoretical value of position "
         "minus market value.  One vol move=volatilty% * last price/srqt(252)";
}

// With several names in the report only the first goes to the analytics; with none the text is
// empty.
std::string CPMAReportWnd::AnalyticsCustomer() const {
  const std::vector<std::string> &names = m_report.GetNames();
  return names.empty() ? std::string() : names.front();
}

void CPMAReportWnd::SetAddedTitle() {
  Surface().SetTitle("QEL Risk Analysis - " + JoinTrimmedStrings(m_report.GetNames(), ",", true));
}

// The title joined from the names is set first because Refresh replaces it when the calculation
// yields a title of its own. The joined one stays only when that title is empty.
void CPMAReportWnd::AddAccount(const std::string &account) {
  m_report.AddAccount(account);
  SetAddedTitle();
  Refresh();
}

void CPMAReportWnd::AddGroup(const std::string &group) {
  m_report.AddGroup(group);
  SetAddedTitle();
  Refresh();
}

void CPMAReportWnd::AddEntry(const std::string &entry) {
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // entry begins with the prefix. The match is case-sensitive.
  if (entry.rfind(kPMAReportWndGroupPrefix, 0) != 0) {
    AddAccount(entry);
    return;
  }
  // sizeof counts the closing zero, so 7 - 1 = 6 characters are cut: "GROUP-TECH" leaves "TECH".
  const std::string group = entry.substr(sizeof(kPMAReportWndGroupPrefix) - 1);
  // An unknown group is passed over: nothing is added, and neither title nor lists change.
  if (m_positions.FindGroup(group))
    AddGroup(group);
}

void CPMAReportWnd::Refresh() {
  // Has to run first: the title, the tree and the view below are all read from its results.
  m_report.DoCalc();
  if (!m_report.GetTitle().empty())
    Surface().SetTitle(m_report.GetTitle());
  SyncTree(kRootText, m_report.Results().itemsOf);
  FillShownView();
}

void CPMAReportWnd::FillShownView() {
  switch (m_viewKind) {
  case kViewSummary:
    FillSummaryView();
    break;
  case kViewUnderlying:
    FillUnderlyingView();
    break;
  case kViewSymbol:
    FillSymbolView();
    break;
  // Until a node has been selected there is no view to fill, though the report and the tree are
  // still updated.
  default:
    break;
  }
}

// The depth decides: no parent is the root and gives the summary, a child of the root is an
// underlying, anything deeper a symbol.
void CPMAReportWnd::OnSelChangedTree() {
  const plat::TreeItem item = Tree().Tree().GetSelectedItem();
  if (item == plat::kNoTreeItem)
    return;
  const plat::TreeControl &tree = Tree().Tree();
  const plat::TreeItem parent = tree.GetParentItem(item);
  if (parent == plat::kNoTreeItem) {
    // A summary or underlying already on show is left alone, so its columns are not laid out
    // again. The symbol branch below has no such test and rebuilds each time.
    if (m_viewKind != kViewSummary)
      ShowSummaryView();
  } else if (tree.GetParentItem(parent) == plat::kNoTreeItem) {
    const std::string underlying = TreeText(item);
    if (m_viewKind != kViewUnderlying || m_shownText != underlying)
      ShowUnderlyingView(underlying);
  } else {
    ShowSymbolView(TreeText(item));
  }
}

// Moves the tree's selection and leaves the change of view to OnSelChangedTree, so tree and lists
// stay in step. The row is looked up by its text, which holds however the list is sorted. In the
// underlying view the search starts below the shown underlying, as a stock's name can also be that
// of a node one level up. A symbol view has nothing deeper to open.
void CPMAReportWnd::OnDblClkList(int row) {
  const std::string text = row >= 0 ? MainList().GetItemText(row, 0) : std::string();
  const plat::TreeItem root = Tree().Tree().GetRootItem();
  plat::TreeItem target = plat::kNoTreeItem;
  if (m_viewKind == kViewSummary)
    target = FindTreeChild(root, text);
  else if (m_viewKind == kViewUnderlying)
    target = FindTreeChild(FindTreeChild(root, m_shownText), text);
  else
    return;
  SelectTreeItem(target);
}

// The order is that of the values in the report's vectors, which the fills write by position: 13
// volatility points from "-6 vol" to "6 vol", 4 percentages, then the day steps.
std::vector<std::pair<std::string, int>> CPMAReportWnd::PointColumns() const {
  std::vector<std::pair<std::string, int>> columns;
  for (int i = -6; i <= 6; ++i)
    columns.emplace_back(fmt::sprintf("%i vol", i), 70);
  for (const char *percent : {"-15%", "-5%", "5%", "15%"})
    columns.emplace_back(percent, 70);
  for (const int days : m_report.GetDaySteps())
    columns.emplace_back(fmt::sprintf("%i day%s", days, days == 1 ? "" : "s"), 70);
  return columns;
}

// ---- the summary view

void CPMAReportWnd::ShowSummaryView() {
  // The view's kind and text have to be in place before the fill at the end, which reads them
  // back.
  BeginView(kViewSummary, {});
  const std::vector<std::pair<std::string, int>> points = PointColumns();
  SummaryList().AddColumns({{"", 120}});
  SummaryList().AddColumns(points);
  SummaryList().AddColumns({{"Total Worst Loss", 100}, {"Total Actual P/L", 100}});
  MainList().AddColumns({{"Underlying", 120}});
  MainList().AddColumns(points);
  MainList().AddColumns({{"Worst Loss", 100}, {"Actual P/L", 100}, {"Net Delta", 70}});
  // These two rows are made once and kept; the fills write into rows 0 and 1 and clear only the
  // main list.
  SummaryList().InsertItem(0, "SPX");
  SummaryList().InsertItem(1, "Net Exposure");
  FillSummaryView();
}

void CPMAReportWnd::FillSummaryView() {
  const RiskReportResults &r = m_report.Results();
  // Column 0 is the label, so with 17 points the day steps begin at column 18; with two day steps
  // the worst loss is in column 20 and the actual P/L in 21.
  const int dayColumn = 1 + kPMAReportWndPoints;
  const int worstColumn = dayColumn + static_cast<int>(m_report.GetDaySteps().size());
  RiskReportList &summary = SummaryList();
  PMAReportWndWrite(summary, 0, 1, r.spxStressPrices, false, kPMAReportWndPoints);
  PMAReportWndWrite(summary, 1, 1, r.netExposure, true, kPMAReportWndPoints);
  PMAReportWndWrite(summary, 1, dayColumn, r.dayStepTotals, true);
  summary.SetItemText(1, worstColumn, RiskMoneyText(r.totalWorstLoss));
  summary.SetItemText(1, worstColumn + 1, RiskMoneyText(r.totalActualProfitLoss));

  RiskReportList &main = MainList();
  // Drawing stays off while the rows are thrown away and built again, and must be switched on
  // again on the way out.
  main.SetRedraw(false);
  main.DeleteAllItems();
  // Every underlying with a loss entry gets a row. If its vector has the wrong size the point
  // cells stay blank, but the name and the closing columns are still written.
  for (const auto &[underlying, loss] : r.underlyingLoss) {
    const int row = main.InsertItem(main.GetItemCount(), underlying);
    PMAReportWndWrite(main, row, 1, loss, true, kPMAReportWndPoints);
    PMAReportWndWrite(main, row, dayColumn, PMAReportWndVector(r.underlyingDayLosses, underlying), true);
    main.SetItemText(row, worstColumn, RiskMoneyText(PMAReportWndValue(r.worstLoss, underlying)));
    main.SetItemText(row, worstColumn + 1, RiskMoneyText(PMAReportWndValue(r.underlyingActualProfitLoss, underlying)));
    main.SetItemText(row, worstColumn + 2, RiskMoneyText(PMAReportWndValue(r.underlyingNetDelta, underlying)));
  }
  // Restores the chosen sort after the rows were added in the map's order. It may move rows, so
  // every write through a row index has to come before it.
  main.Resort();
  main.SetRedraw(true);
  // Cell colours depend on the report's error symbols, so a cell can need repainting although its
  // text is the same.
  summary.Invalidate();
}

// ---- the underlying view

void CPMAReportWnd::ShowUnderlyingView(const std::string &underlying) {
  BeginView(kViewUnderlying, underlying);
  const std::vector<std::pair<std::string, int>> points = PointColumns();
  // The blank second column stands over the main list's Quantity, so the same point has the same
  // column number in both lists.
  SummaryList().AddColumns({{"", 150}, {"", 70}});
  SummaryList().AddColumns(points);
  SummaryList().AddColumns({{"Premium Potential", 130}, {"Net Delta", 70}});
  MainList().AddColumns({{"", 150}, {"Quantity", 70}});
  MainList().AddColumns(points);
  MainList().AddColumns({{"Premium Potential", 130}, {"Net Delta", 70}});
  SummaryList().InsertItem(0, "Underlying Price");
  SummaryList().InsertItem(1, "Total Loss");
  FillUnderlyingView();
}

void CPMAReportWnd::FillUnderlyingView() {
  const RiskReportResults &r = m_report.Results();
  const std::string &u = m_shownText;
  // One further right than in the summary view because of the quantity: with 17 points the day
  // steps start at column 19.
  const int dayColumn = 2 + kPMAReportWndPoints;
  const int premiumColumn = dayColumn + static_cast<int>(m_report.GetDaySteps().size());
  RiskReportList &summary = SummaryList();
  PMAReportWndWrite(summary, 0, 2, PMAReportWndVector(r.stressPrices, u), false);
  PMAReportWndWrite(summary, 1, 2, PMAReportWndVector(r.underlyingLoss, u), true);
  PMAReportWndWrite(summary, 1, dayColumn, PMAReportWndVector(r.underlyingDayLosses, u), true);
  summary.SetItemText(1, premiumColumn, RiskMoneyText(PMAReportWndValue(r.underlyingPremiumPotential, u)));
  summary.SetItemText(1, premiumColumn + 1, RiskMoneyText(PMAReportWndValue(r.underlyingNetDelta, u)));

  RiskReportList &main = MainList();
  main.SetRedraw(false);
  main.DeleteAllItems();
  // An underlying that has dropped out of the results leaves the main list empty while the view
  // stays open.
  if (const auto items = r.itemsOf.find(u); items != r.itemsOf.end())
    for (const std::string &item : items->second) {
      const int row = main.InsertItem(main.GetItemCount(), item);
      const auto totals = r.totals.find(item);
      // A symbol without totals keeps its row and shows a quantity of 0.
      main.SetItemText(row, 1, RiskMoneyText(totals == r.totals.end() ? 0 : totals->second.currentQuantity));
      PMAReportWndWrite(main, row, 2, PMAReportWndVector(r.profitLossChanges, item), true);
      PMAReportWndWrite(main, row, dayColumn, PMAReportWndVector(r.dayLosses, item), true);
      main.SetItemText(row, premiumColumn, RiskMoneyText(PMAReportWndValue(r.premiumPotential, item)));
      main.SetItemText(row, premiumColumn + 1, RiskMoneyText(PMAReportWndValue(r.netDelta, item)));
    }
  main.Resort();
  main.SetRedraw(true);
  summary.Invalidate();
}

// ---- the symbol view

void CPMAReportWnd::ShowSymbolView(const std::string &symbol) {
  BeginView(kViewSymbol, symbol);
  const std::vector<std::pair<std::string, int>> points = PointColumns();
  for (RiskReportList *list : {&SummaryList(), &MainList()}) {
    list->AddColumns({{"", 150}});
    list->AddColumns(points);
  }
  SummaryList().InsertItem(0, symbol);
  // FillSymbolView addresses these rows by number, Theoretical Price being 3 and Theo Loss 9, so a
  // label added or moved here needs the same change there.
  const char *rows[] = {"Underlying Price",   "Underlying Volatility",      "Market Price",      "Theoretical Price",
                        "Previous Close",     "Previous Position",          "Current Position",  "Today's Proceeds",
                        "Current Actual P/L", "Theo Loss vs Curr Theo Val", "Premium Potential", "Delta",
                        "Net Delta"};
  for (const char *label : rows)
    MainList().InsertItem(MainList().GetItemCount(), label);
  // Becomes row 13, present for options only; the fill makes the same test to know where the rows
  // end.
  if (IsOptionSymbol(symbol.c_str()))
    MainList().InsertItem(MainList().GetItemCount(), "Deliverable Multiplier");
  FillSymbolView();
}

void CPMAReportWnd::FillSymbolView() {
  const RiskReportResults &r = m_report.Results();
  const std::string &s = m_shownText;
  const auto under = r.underlyingOf.find(s);
  const std::string underlying = under == r.underlyingOf.end() ? std::string() : under->second;
  const auto found = r.totals.find(s);
  const RiskPositionTotals totals = found == r.totals.end() ? RiskPositionTotals{} : found->second;
  const std::vector<double> &itemPrices = PMAReportWndVector(r.itemPrices, s);
  const std::vector<double> &stress = PMAReportWndVector(r.stressPrices, underlying);
  const std::vector<double> &changes = PMAReportWndVector(r.profitLossChanges, s);
  // The price at which the starting position was taken in, with the sign of the money turned.
  // Starting money of -14000 for 100 at multiplier 1 gives 14000 / 100 = 140. With no starting
  // position the product is 0 and the price is set to 0 to avoid the division.
  const double product = totals.multiplier * totals.startQuantity;
  const double previousClose = product == 0 ? 0 : -totals.startMoney / product;
  const bool option = IsOptionSymbol(s.c_str());

  RiskReportList &summary = SummaryList();
  PMAReportWndWrite(summary, 0, 1, changes, true);
  PMAReportWndWrite(summary, 0, 1 + kPMAReportWndPoints, PMAReportWndVector(r.dayLosses, s), true);

  RiskReportList &main = MainList();
  // Figures that are the same at every point. Entry k belongs to row k + 1; the two empty ones
  // hold the places of rows 3 and 9, which vary by point, so that the numbering stays true.
  const std::string repeated[] = {
      RiskPriceText(PMAReportWndValue(r.volatility, underlying)),
      RiskPriceText(PMAReportWndValue(r.itemLastPrice, s)),
      {},
      RiskPriceText(previousClose),
      RiskMoneyText(totals.startQuantity),
      RiskMoneyText(totals.currentQuantity),
      RiskMoneyText(totals.todayMoney),
      RiskMoneyText(PMAReportWndValue(r.actualProfitLoss, s)),
      {},
      RiskMoneyText(PMAReportWndValue(r.premiumPotential, s)),
      RiskPriceText(PMAReportWndValue(r.delta, s)),
      RiskMoneyText(PMAReportWndValue(r.netDelta, s)),
      RiskPriceText(PMAReportWndValue(r.deliverableMultiplier, GetOptionRoot(s))),
  };
  // Row 13 exists only for an option; for other symbols the last entry is not written.
  const int lastRow = option ? 13 : 12;
  // The item's own prices set how many columns are filled. Without them no point cell is written,
  // not even the repeated figures. The limit keeps a longer vector out of the day-step columns.
  for (size_t k = 0; k < itemPrices.size() && k < static_cast<size_t>(kPMAReportWndPoints); ++k) {
    const int column = static_cast<int>(k) + 1;
    // A stress or change vector shorter than the prices is filled up with zeros, so an index never
    // passes its end.
    main.SetItemText(0, column, k < stress.size() ? RiskPriceText(stress[k]) : RiskPriceText(0));
    main.SetItemText(3, column, RiskPriceText(itemPrices[k]));
    main.SetItemText(9, column, RiskMoneyText(k < changes.size() ? changes[k] : 0));
    for (int row = 1; row <= lastRow; ++row)
      if (row != 3 && row != 9)
        main.SetItemText(row, column, repeated[row - 1]);
  }
  // Only the theoretical price and the loss have values per day step; the other rows stay blank in
  // those columns.
  PMAReportWndWrite(main, 3, 1 + kPMAReportWndPoints, PMAReportWndVector(r.thetaPrices, s), false);
  PMAReportWndWrite(main, 9, 1 + kPMAReportWndPoints, PMAReportWndVector(r.dayLosses, s), true);
  main.Invalidate();
  summary.Invalidate();
}

// ---- colours

plat::CellLook CPMAReportWnd::CellLook(bool summary, int row, int column) const {
  // The error symbols come from the latest results at the time of drawing, so colours follow each
  // recalculation. The last argument is true only for the main list while a view is on show.
  return ViewCellLook(summary, row, column, m_report.Results().errorSymbols, !summary && m_viewKind != kViewNone);
}

} // namespace qel

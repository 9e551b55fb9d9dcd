/*
 * Shows the results of a risk report as a tree beside a summary list and a main list, with one
 * column per volatility step. A timer polls the report; when an update is pending, Refresh()
 * recalculates, syncs the tree and updates cells of the current view. Choosing a tree item builds
 * one of three views by its depth: account, underlying or symbol. Each Show method sets up columns
 * and fixed rows first and then calls its Fill method, which relies on those positions. The window
 * follows the report's binding to an account and blanks itself when that binding is lost.
 */
#include "app/positions/windows/PMAReportTarv6Wnd.h"

#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr char kTarv6WndSource[] = "PMA";
// The fixed column numbers further down (22 and 23) and the 27 sort types fit only a step count of
// 21, so they have to change together with it.
constexpr int kTarv6WndSteps = Tarv6RiskResults::kSteps;

std::vector<std::pair<std::string, int>> Tarv6WndStepColumns() {
  std::vector<std::pair<std::string, int>> columns;
  // Steps run from -3 upwards by 0.3: index 0 is "-3.0 Vol", index 10 is "0.0 Vol" and index 20 is
  // "3.0 Vol".
  for (int i = 0; i < kTarv6WndSteps; ++i)
    columns.emplace_back(fmt::sprintf("%.1f Vol", i * 0.3 - 3), 70);
  return columns;
}

// Returns null for a missing key and never inserts one. The pointer leads into the map itself, so
// it must not be kept past a change to that entry.
template <class Map, class Key> const typename Map::mapped_type *Tarv6WndFind(const Map &map, const Key &key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

} // namespace

CPMAReportTarv6Wnd::CPMAReportTarv6Wnd(plat::WindowServices &services, RiskAnalysisView &view,
                                       PMAReportServices &report)
    : CRiskReportDlg(services, view), m_report(report) {}

CPMAReportTarv6Wnd::~CPMAReportTarv6Wnd() {
  // Once this returns no update call for the report runs.
  m_report.Unsubscribe();
}

CPMAReportTarv6Wnd *CPMAReportTarv6Wnd::Open(plat::WindowServices &services, RiskAnalysisView &view,
                                             const std::string &account) {
  PMAReportServices *report = view.RiskServices();
  if (!report) {
    BugOutLog(2, kTarv6WndSource, __LINE__, "CPMAReportTarv6: no risk report in this station");
    return nullptr;
  }
  // The window owns itself from the next line on, so callers must not delete the returned pointer.
  // The account is set only after creation, because SetAccount() writes the title and fills the
  // lists.
  auto *window = new CPMAReportTarv6Wnd(services, view, *report);
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0))
    return nullptr;
  window->ShowWindow(plat::kSwShow);
  window->SetAccount(account);
  return window;
}

bool CPMAReportTarv6Wnd::OnInitDialog() {
  CRiskReportDlg::OnInitDialog();
  // One name column, 21 steps and 5 closing figures make the 27 columns of the account view, the
  // widest of the three. The name sorts as text, the others as numbers.
  std::vector<uint8_t> types(27, kSortDecimal);
  types[0] = kSortTextNoCase;
  MainList().SetColumnTypes(types);
  SetTimer(kTimer, kTimerMs);
  Refresh();
  return true;
}

std::string CPMAReportTarv6Wnd::NoteText() const {
  return "We have taken reasonable efforts to calculate the shown theoretical values, however they are not to be "
         "relied upon and we make no warranty as to their accuracy.  Premium Potential is theoretical value of "
         "position minus market value. Ctrl+C to copy to Clipboard. One vol move=volatilty% * last "
         "price/srqt(252)     -3 to 3 Vol Market Exposure includes open orders considered executed at the Vol "
         "interval's price";
}

void CPMAReportTarv6Wnd::SetAccount(const std::string &account) {
  m_report.SetAccount(account);
  // Has to be set before Refresh(), which compares it with the current binding to notice a lost
  // account.
  m_wasBound = m_report.GetBoundAccount() != nullptr;
  Surface().SetTitle("Tarv6 Risk Analysis - " + account);
  Refresh();
}

void CPMAReportTarv6Wnd::OnTimer(uintptr_t id) {
  if (id != kTimer)
    return;
  // A processor the document dropped sends no more updates: the window
  // learns of it here and lets go of the account at once.
  if (m_report.TakeUpdatePending() || (m_report.GetBoundAccount() && !m_report.GetSinkProcessor())) {
    Refresh();
    return;
  }
  // An unbound window tries its account again now and then: the document
  // may have a new processor, or the server may have learnt the account.
  if (m_report.GetBoundAccount() || m_report.GetAccountName().empty() || ++m_ticks < kRebindTicks)
    return;
  // The counter is the last test in the condition above, so it rises only on ticks where the
  // window is unbound, has an account name and had no update to show. Resetting it before the
  // attempt makes a failed one wait the full count again.
  m_ticks = 0;
  if (m_report.Rebind()) {
    m_wasBound = true;
    // Clears what is left from before the new binding, so that the refresh starts with an empty
    // tree and no open view.
    ShowUnbound();
    Refresh();
  }
}

void CPMAReportTarv6Wnd::OnClose() {
  // The destructor unsubscribes again, so the call has to bear being repeated. DestroyWindow()
  // comes last because this window deletes itself and no member may be touched afterwards.
  m_report.Unsubscribe();
  KillTimer(kTimer);
  DestroyWindow();
}

void CPMAReportTarv6Wnd::ShowUnbound() {
  BeginView(kViewNone, {});
  Tree().DeleteAllItems();
  Tree().RowsChanged();
  // With the count back at 0, the next refresh that finds a position rebuilds the tree from
  // scratch.
  m_largestCount = 0;
  SyncTree(kRootText, {});
}

void CPMAReportTarv6Wnd::Refresh() {
  ++m_refreshes;
  // The calculation runs before the binding is tested and before results are read, so everything
  // below works on its outcome.
  m_report.DoCalc();
  // Only the change from bound to unbound blanks the window. Clearing the flag keeps later
  // refreshes from doing it again.
  if (m_wasBound && !m_report.GetBoundAccount()) {
    // The processor the account belonged to is gone: nothing of it shows.
    m_wasBound = false;
    ShowUnbound();
    Surface().SetTitle("Tarv6 Risk Analysis - " + m_report.GetAccountName());
    return;
  }
  if (!m_report.GetTitle().empty())
    Surface().SetTitle(m_report.GetTitle());
  const uint32_t count = m_report.PositionCount();
  // Only a new highest count empties the tree: going from 5 to 7 positions rebuilds it, while
  // falling to 6 keeps 7 as the mark and merely syncs.
  if (count > m_largestCount) {
    m_largestCount = count;
    Tree().DeleteAllItems();
  }
  SyncTree(kRootText, m_report.Results().symbolsOf);
  Update(false);
}

void CPMAReportTarv6Wnd::Update(bool full) {
  // With no view open nothing is filled. The symbol view takes no flag, as it rewrites its cells
  // each time.
  switch (m_viewKind) {
  case kViewSummary:
    FillAccountView(full);
    break;
  case kViewUnderlying:
    FillUnderlyingView(full);
    break;
  case kViewSymbol:
    FillSymbolView();
    break;
  default:
    break;
  }
}

void CPMAReportTarv6Wnd::OnSelChangedTree() {
  const plat::TreeControl &tree = Tree().Tree();
  const plat::TreeItem item = tree.GetSelectedItem();
  if (item == plat::kNoTreeItem)
    return;
  // Depth decides the view: the root has no parent, an underlying's parent is the root, and
  // anything deeper is a symbol. The first two are left alone when already shown, so a repeated
  // selection does not rebuild their lists; a symbol is built again each time.
  const plat::TreeItem parent = tree.GetParentItem(item);
  if (parent == plat::kNoTreeItem) {
    if (m_viewKind != kViewSummary)
      ShowAccountView();
  } else if (tree.GetParentItem(parent) == plat::kNoTreeItem) {
    if (m_viewKind != kViewUnderlying || m_shownText != TreeText(item))
      ShowUnderlyingView(TreeText(item));
  } else {
    ShowSymbolView(TreeText(item));
  }
}

void CPMAReportTarv6Wnd::WriteCell(CListCtrlEx &list, int row, int column, const std::string &text, bool full) {
  // A partial update leaves equal cells untouched; a full one writes without reading the old text
  // first.
  if (full || list.GetItemText(row, column) != text)
    list.SetItemText(row, column, text);
}

// ---- the account view

void CPMAReportTarv6Wnd::ShowAccountView() {
  BeginView(kViewSummary, {});
  const auto steps = Tarv6WndStepColumns();
  SummaryList().AddColumns({{"", 120}});
  SummaryList().AddColumns(steps);
  SummaryList().AddColumns({{"Concentration Exposure", 100},
                            {"P/L", 100},
                            {"-15% P/L", 100},
                            {"+15% P/L", 100},
                            {"Premium Potential", 100}});
  MainList().AddColumns({{"Underlying", 120}});
  MainList().AddColumns(steps);
  MainList().AddColumns({{"Worst Loss @ -10 Vol or 10 Vol", 100},
                         {"P/L", 100},
                         {"-15% P/L", 100},
                         {"+15% P/L", 100},
                         {"Premium Potential", 100}});
  // These two rows must exist before the fill, which addresses them by the fixed numbers 0 and 1.
  SummaryList().InsertItem(0, "SPX");
  SummaryList().InsertItem(1, "Net Exposure");
  FillAccountView(true);
}

void CPMAReportTarv6Wnd::FillAccountView(bool full) {
  const Tarv6RiskResults &r = m_report.Results();
  RiskReportList &summary = SummaryList();
  // Levels are written only when there is exactly one per step; otherwise the cells keep their
  // previous text. Column 0 holds the label, so step i goes to column i + 1.
  if (r.spxLevels.size() == kTarv6WndSteps)
    for (int i = 0; i < kTarv6WndSteps; ++i)
      WriteCell(summary, 0, i + 1, RiskPriceText(r.spxLevels[i]), full);
  if (r.netExposureChanges.size() == kTarv6WndSteps)
    for (int i = 0; i < kTarv6WndSteps; ++i)
      WriteCell(summary, 1, i + 1, RiskMoneyText(r.netExposureChanges[i]), full);
  // The order must match the five closing column captions, which start at column 22 after the
  // label and 21 steps. These totals go on the "Net Exposure" row only; the "SPX" row leaves them
  // blank.
  const double account[] = {r.concentrationExposure, r.profitLoss, r.profitLossDown15, r.profitLossUp15,
                            r.premiumPotential};
  for (int i = 0; i < 5; ++i)
    WriteCell(summary, 1, 22 + i, RiskMoneyText(account[i]), full);

  RiskReportList &main = MainList();
  if (full) {
    // Redrawing stays off while the list is emptied and refilled, and is switched on again after
    // the loop.
    main.SetRedraw(false);
    main.DeleteAllItems();
  }
  // A full pass takes each underlying, a partial one just those the report marked as changed.
  for (const std::string &symbol : full ? r.underlyingRows : r.changedUnderlyingRows) {
    // Both a full pass and a symbol not yet listed arrive at a negative row, which appends a new
    // one. The index used afterwards is the one the list returns.
    int row = full ? -1 : main.FindRow(symbol);
    if (row < 0)
      row = main.InsertItem(main.GetItemCount(), symbol);
    if (const auto *changes = Tarv6WndFind(r.stepChanges, symbol); changes && changes->size() == kTarv6WndSteps)
      for (int i = 0; i < kTarv6WndSteps; ++i)
        WriteCell(main, row, i + 1, RiskMoneyText((*changes)[i]), full);
    const Tarv6PositionFigures *f = Tarv6WndFind(r.figures, symbol);
    // An underlying without figures shows default ones, so cells from an earlier pass do not
    // linger.
    const Tarv6PositionFigures none;
    const Tarv6PositionFigures &figures = f ? *f : none;
    const double values[] = {figures.worstLossChange, figures.profitLoss, figures.profitLossDown15,
                             figures.profitLossUp15, figures.premiumPotential};
    for (int i = 0; i < 5; ++i)
      WriteCell(main, row, 22 + i, RiskMoneyText(values[i]), full);
  }
  if (full)
    main.SetRedraw(true);
  // The marks may be dropped only now, since the loop above walks that very list on a partial
  // update.
  m_report.ClearChangedUnderlyingRows();
  summary.Invalidate();
  main.Invalidate();
}

// ---- the underlying view

void CPMAReportTarv6Wnd::ShowUnderlyingView(const std::string &underlying) {
  BeginView(kViewUnderlying, underlying);
  const auto steps = Tarv6WndStepColumns();
  // Two leading columns shift the steps by one against the account view: step 0 is column 2, step
  // 20 is column 22, and the premium follows in column 23. The summary leaves its second column
  // empty to stay aligned with the quantities below.
  SummaryList().AddColumns({{"", 150}, {"", 70}});
  SummaryList().AddColumns(steps);
  SummaryList().AddColumns({{"Premium Potential", 130}});
  MainList().AddColumns({{"", 150}, {"Quantity", 70}});
  MainList().AddColumns(steps);
  MainList().AddColumns({{"Premium Potential", 130}});
  SummaryList().InsertItem(0, "Underlying Price");
  SummaryList().InsertItem(1, "Total Loss");
  FillUnderlyingView(true);
}

void CPMAReportTarv6Wnd::FillUnderlyingView(bool full) {
  const Tarv6RiskResults &r = m_report.Results();
  // The underlying is read from the shown text, so BeginView() has to run before the first fill.
  const std::string &u = m_shownText;
  RiskReportList &summary = SummaryList();
  if (const auto *prices = Tarv6WndFind(r.stepPrices, u))
    for (size_t i = 0; i < prices->size(); ++i)
      WriteCell(summary, 0, static_cast<int>(i) + 2, RiskPriceText((*prices)[i]), full);
  if (const auto *changes = Tarv6WndFind(r.stepChanges, u))
    for (size_t i = 0; i < changes->size(); ++i)
      WriteCell(summary, 1, static_cast<int>(i) + 2, RiskMoneyText((*changes)[i]), full);
  // The underlying has its own entry in the figures map, beside those of its symbols; without one
  // the premium shows as 0.
  const Tarv6PositionFigures *own = Tarv6WndFind(r.figures, u);
  WriteCell(summary, 1, 23, RiskMoneyText(own ? own->premiumPotential : 0), full);

  RiskReportList &main = MainList();
  if (full) {
    main.SetRedraw(false);
    main.DeleteAllItems();
  }
  if (const auto *symbols = Tarv6WndFind(r.symbolsOf, u))
    for (const std::string &symbol : *symbols) {
      // A partial pass updates or appends rows but removes none; only a full pass empties the
      // list.
      int row = full ? -1 : main.FindRow(symbol);
      if (row < 0)
        row = main.InsertItem(main.GetItemCount(), symbol);
      const Tarv6PositionFigures *figures = Tarv6WndFind(r.figures, symbol);
      WriteCell(main, row, 1, RiskMoneyText(figures ? figures->currentPosition : 0), full);
      if (const auto *changes = Tarv6WndFind(r.stepChanges, symbol))
        for (size_t i = 0; i < changes->size(); ++i)
          WriteCell(main, row, static_cast<int>(i) + 2, RiskMoneyText((*changes)[i]), full);
      WriteCell(main, row, 23, RiskMoneyText(figures ? figures->premiumPotential : 0), full);
    }
  if (full)
    main.SetRedraw(true);
  summary.Invalidate();
  main.Invalidate();
}

// ---- the symbol view

void CPMAReportTarv6Wnd::ShowSymbolView(const std::string &symbol) {
  BeginView(kViewSymbol, symbol);
  const auto steps = Tarv6WndStepColumns();
  // Both lists get the same columns, so each step's loss or gain in the summary stands above that
  // step's details.
  for (RiskReportList *list : {&SummaryList(), &MainList()}) {
    list->AddColumns({{"", 150}});
    list->AddColumns(steps);
  }
  SummaryList().InsertItem(0, symbol);
  // Row order is a contract with FillSymbolView(), which writes by row number: a label added or
  // moved here needs the same change in its array of texts and in its special rows 0, 3 and 7.
  const char *rows[] = {"Underlying Price",
                        "Underlying Volatility",
                        "Market Price",
                        "Theoretical Price",
                        "Previous Close",
                        "Previous Position",
                        "Current Position",
                        "Inc Open Order Qty",
                        "Today's Proceeds",
                        "P/L",
                        "Worst Loss @ -10 Vol or 10 Vol",
                        "Premium Potential",
                        "-15% P/L",
                        "+15% P/L"};
  for (const char *label : rows)
    MainList().InsertItem(MainList().GetItemCount(), label);
  // Only options get this fifteenth row, number 14, which is why the fill asks the list for its
  // last row.
  if (IsOptionSymbol(symbol.c_str()))
    MainList().InsertItem(MainList().GetItemCount(), "Deliverable Multiplier");
  FillSymbolView();
}

void CPMAReportTarv6Wnd::FillSymbolView() {
  const Tarv6RiskResults &r = m_report.Results();
  const std::string &s = m_shownText;
  RiskReportList &summary = SummaryList();
  RiskReportList &main = MainList();
  if (const auto *changes = Tarv6WndFind(r.stepChanges, s))
    for (size_t i = 0; i < changes->size(); ++i)
      WriteCell(summary, 0, static_cast<int>(i) + 1, RiskMoneyText((*changes)[i]), true);

  // Step prices are looked up under two keys: the underlying's fill row 0, the symbol's own fill
  // row 3 further down.
  const std::string *underlying = Tarv6WndFind(r.underlyingOf, s);
  if (const auto *prices = underlying ? Tarv6WndFind(r.stepPrices, *underlying) : nullptr)
    for (size_t i = 0; i < prices->size(); ++i)
      WriteCell(main, 0, static_cast<int>(i) + 1, RiskPriceText((*prices)[i]), true);
  const auto *prices = Tarv6WndFind(r.stepPrices, s);
  // Without step prices of its own the symbol gets no detail rows, but what was written above is
  // still repainted.
  if (!prices) {
    summary.Invalidate();
    main.Invalidate();
    return;
  }
  const Tarv6PositionFigures *found = Tarv6WndFind(r.figures, s);
  const Tarv6PositionFigures figures = found ? *found : Tarv6PositionFigures{};
  const double *volatility = underlying ? Tarv6WndFind(r.volatility, *underlying) : nullptr;
  // Divides the previous cost back into a price per unit. With multiplier 100, position 2 and cost
  // -500 the product is 200 and the close is 2.5; a short position of -2 with cost 500 gives 2.5
  // as well. A product of 0 shows 0 instead of dividing.
  const double product = figures.multiplier * figures.previousPosition;
  // The multiplier is stored under the part before the first blank, so "ABC X" looks up "ABC". A
  // symbol without a blank leaves the text empty, while an unknown key shows 0.
  const size_t blank = s.find(' ');
  std::string deliverable;
  if (blank != std::string::npos) {
    const double *multiplier = Tarv6WndFind(r.deliverableMultiplier, s.substr(0, blank));
    deliverable = RiskPriceText(multiplier ? *multiplier : 0);
  }
  // Entry n belongs to row n + 1, and its text is repeated in each step column. The two empty
  // entries hold the places of rows 3 and 7, whose values differ by step.
  const std::string repeated[] = {
      RiskPriceText(volatility ? *volatility : 0),
      RiskPriceText(figures.marketPrice),
      {},
      RiskPriceText(product == 0 ? 0 : -figures.previousPositionCost / product),
      RiskMoneyText(figures.previousPosition),
      RiskMoneyText(figures.currentPosition),
      {},
      RiskMoneyText(figures.todayProceeds),
      RiskMoneyText(figures.profitLoss),
      RiskMoneyText(figures.worstLossChange),
      RiskMoneyText(figures.premiumPotential),
      RiskMoneyText(figures.profitLossDown15),
      RiskMoneyText(figures.profitLossUp15),
      deliverable,
  };
  const auto *quantities = Tarv6WndFind(r.stepQuantities, s);
  const int lastRow = main.GetItemCount() - 1;
  for (size_t i = 0; i < prices->size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    // Row 0 is already written. The limit of 14 keeps the index within the 14 texts, and the last
    // row is 13 when the deliverable label is absent.
    for (int row = 1; row <= lastRow && row <= 14; ++row) {
      std::string text = repeated[row - 1];
      if (row == 3)
        text = RiskPriceText((*prices)[i]);
      else if (row == 7)
        text = RiskMoneyText(quantities && i < quantities->size() ? static_cast<double>((*quantities)[i]) : 0);
      WriteCell(main, row, column, text, true);
    }
  }
  summary.Invalidate();
  main.Invalidate();
}

// ---- colours

plat::CellLook CPMAReportTarv6Wnd::CellLook(bool summary, int row, int column) const {
  // The last argument is true only for the main list of the account view, whose rows are
  // underlyings.
  return ViewCellLook(summary, row, column, m_report.Results().errorSymbols, !summary && m_viewKind == kViewSummary);
}

} // namespace qel

// The option chain window's positions: the account's option positions in
// the underlying beside the quotes (volatility, contracts, theoretical value
// and delta of each side), the summary panel of the whole position, and the
// trader's edits of a series' volatility, of a series' position and of the
// stock position.
#include <algorithm>
#include <optional>

#include "app/positions/options/OptionPositions.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickPositions.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// Binds the window to one account's option positions and shows, sums and edits them.
// BindPositions() registers the window with the account and fetches the entries of the subscribed
// underlying; RowPosition() then ties each chain row to its entry in m_rowEntries, where
// PositionCellText() and the in-place edit look it up, so a row has no figures before that call.
// ReleasePositions() drops registration, entries and row ties together. Volatility edits go to the
// entry itself, position edits to m_positions, and both ask for a forced refresh afterwards.
constexpr const char *kOptionPointNClickPositionsSource = "app\\trading\\windows\\OptionPointNClickPositions";
constexpr int kOptionPointNClickRowHeight = 16;
constexpr int kOptionPointNClickSummaryWidth = 140;

// The column of the position entry's texts a chain column shows; -1 for a
// column that is none of them.
int OptionPointNClickEntryColumn(int column) {
  // Columns 0, 10 and 23 are also the ones that can be edited: OnKillFocusInPlaceEdit() takes 0 as
  // volatility, 10 as calls and 23 as puts. The numbering is not continuous: entry column 4 is
  // shown by no chain column, so chain column 23 gives 5.
  switch (column) {
  case 0:
    return 0;
  case 10:
    return 1;
  case 11:
    return 2;
  case 12:
    return 3;
  case 23:
    return 5;
  case 24:
    return 6;
  case 25:
    return 7;
  default:
    return -1;
  }
}

// "IBM_CALL_20MAR26_100" gives the position store's key "IBM_20MAR26_100".
std::string OptionPointNClickEntryKey(const OptionChainRow &row) {
  // Call and put of a series lead to the same key, so a row with only a put still finds its entry:
  // "IBM_PUT_20MAR26_100" also gives "IBM_20MAR26_100". Only the first marker found is cut out,
  // and a row with neither symbol gives an empty key.
  std::string key = !row.callSymbol.empty() ? row.callSymbol : row.putSymbol;
  for (const char *marker : {"_CALL", "_PUT"})
    if (const size_t at = key.find(marker); at != std::string::npos) {
      key.erase(at, std::string(marker).size());
      break;
    }
  return key;
}

} // namespace

bool COptionPointNClick::ShowsPositionFigures() const {
  return m_setup.columns.position || m_setup.columns.volTheoPriceDelta || m_setup.positionSummary ||
         m_charts.computation.Charts();
}

// A false return has two meanings. If no position figures are shown, it comes before anything is
// touched and an earlier binding stays. Later ones come after ReleasePositions(), so the old
// account is no longer followed. When the account is found but has no entries for the underlying,
// the window stays registered with it while m_positionAccount stays empty.
bool COptionPointNClick::BindPositions(int forcedTicks, bool forCharts) {
  if (!forCharts && !ShowsPositionFigures())
    return false;
  COptionPositions *store = m_positions ? m_positions->PositionStore() : nullptr;
  // The analytics' checkpoints come in once, before any account's figures.
  if (store)
    store->EnsureLoaded();
  // Must run before m_custPositions is replaced, since the window has to be removed from the
  // account object it was registered with.
  ReleasePositions();
  // The box's account, or the underlying's default one while the box is
  // still empty.
  if (const std::string typed = HasSurface() ? TrimOptionOrderText(Surface().GetText(kAccount)) : std::string();
      !typed.empty())
    m_account = typed;
  if (!store || m_account.empty())
    return false;
  m_custPositions = store->CustOptionPositions(m_account);
  if (!m_custPositions)
    return false;
  m_custPositions->AddOptionChainWindow(this);
  store->RefreshCustomerPositions(m_account, "", "");
  if (!m_subscribed.empty())
    m_positionEntries = m_custPositions->OptionPositionEntries(m_subscribed);
  BugOutLog(3, kOptionPointNClickPositionsSource, __LINE__, "COptionPointNClick positions of '%s' in '%s' %s",
            m_account.c_str(), m_subscribed.c_str(), m_positionEntries ? "bound" : "no entries");
  if (!m_positionEntries)
    return false;
  // Set only once the entries are bound. Refreshes and adjustments use this name and not
  // m_account, which can already hold a newly typed account whose positions are not bound.
  m_positionAccount = m_account;
  m_forcedRefresh = true;
  m_forcedRefreshTicks = forcedTicks;
  return true;
}

// leftBox is true for an account typed or set by a hot key and false for a pick from the list.
// With only the values and deltas shown, a pick therefore binds nothing, while leaving the box
// does, provided m_accountChosen is set.
void COptionPointNClick::OnPositionAccountChosen(bool leftBox) {
  // Values and deltas follow a typed account only; the displays of
  // positions and the charts follow a pick too.
  const bool followed = m_setup.columns.position || m_setup.positionSummary || m_charts.computation.Charts() ||
                        (leftBox && m_setup.columns.volTheoPriceDelta);
  if (!followed || !HasSurface() || (leftBox && !m_accountChosen))
    return;
  // The same account again moves nothing.
  const std::string account = TrimOptionOrderText(Surface().GetText(kAccount));
  // The comparison counts only while an account is bound; after a release the same name is bound
  // again.
  if (m_custPositions && account == m_custPositions->m_key)
    return;
  BindPositions(kAccountRefreshTicks);
}

void COptionPointNClick::OnSelChangeAccount() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  m_accountChosen = true;
  const int picked = s.GetCurSel(kAccount);
  // The ticket and the spread ticket take the picked account before the test below, so they follow
  // it even in a window that shows no positions.
  if (picked >= 0) {
    m_account = TrimOptionOrderText(s.GetItemText(kAccount, picked));
    if (m_spreadOrder)
      m_spreadOrder->SetAccount(m_account);
  }
  if (!m_setup.columns.position && !m_setup.positionSummary && !m_charts.computation.Charts())
    return;
  if (picked >= 0) {
    OnPositionAccountChosen(false);
    return;
  }
  // Nothing selected any more: the window stops following the account's
  // positions, and the next account the box takes links them again.
  if (m_account.empty())
    return;
  // Emptying m_account makes a second empty selection return above without releasing again.
  ReleasePositions();
  m_account.clear();
  m_refreshPending = true;
}

// Positions are switched first and the rest follows. An empty box leaves m_account and the spread
// ticket as they were.
void COptionPointNClick::OnKillFocusAccount() {
  // A typed account is taken for the positions once the box is left.
  OnPositionAccountChosen(true);
  if (!HasSurface())
    return;
  const std::string account = TrimOptionOrderText(Surface().GetText(kAccount));
  if (account.empty())
    return;
  // The station's account lists learn it, and the spread ticket takes it.
  m_account = account;
  if (m_orders)
    m_orders->sends.AddCustomerToLists(account);
  if (m_spreadOrder)
    m_spreadOrder->SetAccount(account);
}

// The row ties are raw pointers to the account's entries, so they are dropped together with the
// entries. Emptying m_positionAccount turns RefreshPositions() into a no-op until the next
// successful bind. Calling this with nothing bound does no more than clear.
void COptionPointNClick::ReleasePositions() {
  if (m_custPositions)
    m_custPositions->RemoveWindow(this);
  m_custPositions = nullptr;
  m_positionEntries = nullptr;
  m_positionAccount.clear();
  m_rowEntries.clear();
}

void COptionPointNClick::RefreshPositions() {
  if (m_positionAccount.empty())
    return;
  if (COptionPositions *store = m_positions ? m_positions->PositionStore() : nullptr)
    store->RefreshCustomerPositions(m_positionAccount, "", "");
  m_forcedRefresh = true;
  m_forcedRefreshTicks = kForcedRefreshTicks;
}

// Works as a one-time flag: the account's map holds 2 for this window when there are changes to
// take, and reading it sets it back to 0. A second call answers false until the mark is 2 again;
// other values are left untouched.
bool COptionPointNClick::TakePositionChanges() {
  if (!m_custPositions)
    return false;
  auto found = m_custPositions->m_optionChainWindows.find(this);
  if (found == m_custPositions->m_optionChainWindows.end() || found->second != 2)
    return false;
  found->second = 0;
  return true;
}

std::optional<OptionChainPosition> COptionPointNClick::RowPosition(const OptionChainRow &row) {
  // A row has its series' entry while the chain shows the contracts or the
  // values worked from them; the positions-only filter goes by it too.
  CPositionEntry *entry = m_positionEntries && (m_setup.columns.position || m_setup.columns.volTheoPriceDelta)
                              ? m_positionEntries->PositionEntry(OptionPointNClickEntryKey(row))
                              : nullptr;
  if (!entry) {
    // A row that has lost its entry must lose its tie too, or PositionCellText() would go on
    // reading the old entry.
    m_rowEntries.erase(&row);
    return std::nullopt;
  }
  // The key is the row's address, so the entry is found again only through this same row object.
  m_rowEntries[&row] = entry;
  return OptionChainPosition{.callQuantity = entry->m_callContracts, .putQuantity = entry->m_putContracts};
}

std::string COptionPointNClick::PositionCellText(const OptionChainRow &row, int column) const {
  const int entryColumn = OptionPointNClickEntryColumn(column);
  if (entryColumn < 0)
    return {};
  // The two contract columns follow the position setting, the volatility, value and delta columns
  // the other one. The text is empty when the column's display is off, when it is no position
  // column, or when the row has no entry.
  const bool positionColumn = column == 10 || column == 23;
  if (positionColumn ? !m_setup.columns.position : !m_setup.columns.volTheoPriceDelta)
    return {};
  const auto found = m_rowEntries.find(&row);
  return found == m_rowEntries.end() ? std::string() : found->second->GetColumnText(entryColumn);
}

void COptionPointNClick::UpdatePositionAnalytics(bool recalculate, bool fromChart) {
  if (!m_positionEntries)
    return;
  // Runs before the summary is filled, because the delta and gamma shown there are read from the
  // totals of the same entries object.
  if (m_setup.columns.volTheoPriceDelta || m_setup.positionSummary || m_charts.computation.Charts())
    m_positionEntries->Recalculate(m_model->UnderlyingPrice());
  if (m_setup.positionSummary && HasSurface()) {
    plat::ControlSurface &s = Surface();
    const struct {
      int id;
      double value;
    } figures[] = {{kNetDelta, m_positionEntries->m_positionDelta},
                   {kNetGamma, m_positionEntries->m_positionGamma},
                   {kNetCalls, static_cast<double>(m_positionEntries->m_callContracts)},
                   {kNetPuts, static_cast<double>(m_positionEntries->m_putContracts)},
                   {kStockPosition, static_cast<double>(m_positionEntries->m_stockQuantity)}};
    for (const auto &figure : figures) {
      const std::string text = dov::FormatWholeNumber(figure.value, true);
      // Only a changed figure is written, which spares the controls a redraw at each update.
      if (s.GetText(figure.id) != text)
        s.SetText(figure.id, text);
    }
  }
  if (m_setup.positionSummary)
    ShowDividends();
  // Without open charts this does nothing.
  m_charts.computation.ChartStep(recalculate, fromChart);
}

void COptionPointNClick::OnDblClickOptionList(int row, int column) {
  if (m_adjustingPosition || !m_model->Rows().At(row) || !HasSurface())
    return;
  // Only cells whose display is on open the edit. A double click elsewhere fills the ticket from
  // the cell instead.
  const bool editable = (m_setup.columns.position && (column == 10 || column == 23)) ||
                        (m_setup.columns.volTheoPriceDelta && column == 0);
  if (!editable) {
    FillTicketFromChainCell(row, column, false);
    UpdateSellStockShort();
    return;
  }
  plat::ControlSurface &s = Surface();
  const plat::Rect list = s.GetControlRect(kChainList);
  const std::vector<plat::ListColumn> &columns = m_chainSource->Columns();
  // The left edge is 2 plus the widths of the columns before: column 0 opens at 2, column 10 at 2
  // plus the widths of columns 0 to 9.
  int left = 2;
  for (int c = 0; c < column; ++c)
    left += columns[static_cast<size_t>(c)].width;
  const int width = columns[static_cast<size_t>(column)].width;
  // Under the list's header, at the row's place on the page.
  const int top = list.top + (row - m_chainSource->PageTop() + 1) * kOptionPointNClickRowHeight;
  s.MoveControl(kInPlaceEdit, {list.left + left, top, list.left + left + width, top + kOptionPointNClickRowHeight + 1});
  s.SetText(kInPlaceEdit, "");
  s.Show(kInPlaceEdit, true);
  s.SetFocus(kInPlaceEdit);
  // The cell is remembered because the text is committed later, when the edit loses the focus or
  // Enter is pressed.
  m_editRow = row;
  m_editColumn = column;
  m_editing = true;
}

// The state is reset before the control is hidden. Hiding can take the focus away, and a
// kill-focus arriving then finds m_editing false and commits nothing.
void COptionPointNClick::CloseInPlaceEdit() {
  m_editRow = -1;
  m_editColumn = -1;
  m_editing = false;
  if (!HasSurface())
    return;
  Surface().Show(kInPlaceEdit, false);
  Surface().SetText(kInPlaceEdit, "");
}

void COptionPointNClick::OnKillFocusInPlaceEdit() {
  if (m_adjustingPosition || !HasSurface())
    return;
  // Cell, text and open state are copied out first, since CloseInPlaceEdit() wipes them all.
  const int row = m_editRow;
  const int column = m_editColumn;
  const std::string text = TrimOptionOrderText(Surface().GetText(kInPlaceEdit));
  const bool open = m_editing;
  CloseInPlaceEdit();
  if (!open || row < 0 || column < 0 || !m_positionEntries)
    return;
  // The row number is looked up afresh. If the row is gone or has no entry, the typed text is
  // dropped.
  const OptionChainRow *chainRow = m_model->Rows().At(row);
  const auto found = chainRow ? m_rowEntries.find(chainRow) : m_rowEntries.end();
  if (!text.empty() && found != m_rowEntries.end()) {
    CPositionEntry &entry = *found->second;
    if (column == 0) {
      const dov::NumberOr<double> volatility = dov::ReadPrice(text, "volatility");
      if (volatility)
        entry.SetOwnVolatility(*volatility);
      else
        BugOutLog(2, kOptionPointNClickPositionsSource, __LINE__, "COptionPointNClick::OnKillFocusInPlaceEdit() %s",
                  volatility.error().Describe().c_str());
    } else if (column == 10 || column == 23) {
      // The number typed is the change, not the new position: -2 on a position of 5 hands over -2.
      const dov::NumberOr<int32_t> quantity = dov::ReadInt32(text, "option position");
      // Builds the symbol by putting the word before the first blank: "IBM 20MAR26 100" has its
      // blank at 3, and " CALL" inserted there gives "IBM CALL 20MAR26 100". A description without
      // a blank, or starting with one, adjusts nothing.
      const size_t blank = entry.m_shortDescription.find(' ');
      if (!quantity) {
        BugOutLog(2, kOptionPointNClickPositionsSource, __LINE__, "COptionPointNClick::OnKillFocusInPlaceEdit() %s",
                  quantity.error().Describe().c_str());
      } else if (blank != std::string::npos && blank > 0 && m_positions) {
        std::string symbol = entry.m_shortDescription;
        symbol.insert(blank, column == 10 ? " CALL" : " PUT");
        BugOutLog(2, kOptionPointNClickPositionsSource, __LINE__,
                  "COptionPointNClick::OnKillFocusInPlaceEdit() adjusting '%s' %s by %d", m_positionAccount.c_str(),
                  symbol.c_str(), *quantity);
        // Holds off double clicks and both edits' commits while the adjustment runs, in case it
        // lets window messages through. It is lowered at the end of the method.
        m_adjustingPosition = true;
        m_positions->AdjustCustomerPosition(m_positionAccount, symbol, *quantity);
        // The account's positions are read again with the adjustment.
        RefreshPositions();
      }
    }
  }
  // The chain shows what the store makes of the edit over the next works.
  m_forcedRefresh = true;
  m_forcedRefreshTicks = kForcedRefreshTicks;
  m_adjustingPosition = false;
}

void COptionPointNClick::OnAdjustStockPosition() {
  if (!HasSurface())
    return;
  Surface().Show(kStockAdjust, true);
  Surface().SetFocus(kStockAdjust);
}

void COptionPointNClick::OnKillFocusStockAdjust() {
  if (!HasSurface() || m_adjustingPosition)
    return;
  plat::ControlSurface &s = Surface();
  const std::string text = TrimOptionOrderText(s.GetText(kStockAdjust));
  // The edit is hidden and emptied whatever was typed, so unreadable text is not there when it is
  // opened next.
  s.Show(kStockAdjust, false);
  s.SetText(kStockAdjust, "");
  if (!m_positionEntries || !m_positions || text.empty())
    return;
  const dov::NumberOr<int32_t> quantity = dov::ReadInt32(text, "stock position");
  if (!quantity) {
    BugOutLog(2, kOptionPointNClickPositionsSource, __LINE__, "COptionPointNClick::OnKillFocusStockAdjust() %s",
              quantity.error().Describe().c_str());
    return;
  }
  m_forcedRefresh = true;
  m_forcedRefreshTicks = kForcedRefreshTicks;
  // A copy, so the name does not depend on m_positionEntries staying bound during the adjustment.
  const std::string underlying = m_positionEntries->m_underlying;
  BugOutLog(2, kOptionPointNClickPositionsSource, __LINE__,
            "COptionPointNClick::OnKillFocusStockAdjust() adjusting '%s' %s by %d", m_positionAccount.c_str(),
            underlying.c_str(), *quantity);
  m_adjustingPosition = true;
  m_positions->AdjustCustomerPosition(m_positionAccount, underlying, *quantity);
  m_adjustingPosition = false;
  RefreshPositions();
}

// Returns the width taken from the right edge: 142 when the summary is shown, 0 when it is not.
// For cx 800 the panel starts at 660, the chain ends at 658 or earlier, and the frame ends at 798.
int COptionPointNClick::LayoutPositionSummary(int cx) {
  plat::ControlSurface &s = Surface();
  const bool shown = m_setup.positionSummary;
  for (const int id : {kPositionSummary, kNetDeltaLabel, kNetDelta, kNetGammaLabel, kNetGamma, kNetCallsLabel,
                       kNetCalls, kNetPutsLabel, kNetPuts, kStockPositionLabel, kStockPosition, kAdjustStock})
    if (s.HasControl(id))
      s.Show(id, shown);
  s.Show(kStockAdjust, false);
  if (!shown)
    return 0;
  // A column at the right edge beside the chain: the ticket and sweep panels
  // under the chain fill the window's width.
  plat::Rect chain = s.GetControlRect(kChainList);
  const int x = cx - kOptionPointNClickSummaryWidth;
  // Limits the chain's right edge to the panel, then to its own left edge, so a very narrow window
  // gives an empty rectangle and not an inverted one.
  chain.right = std::max(chain.left, std::min(chain.right, x - 2));
  s.MoveControl(kChainList, chain);
  // All heights count from t, 5 above the chain. For a chain top of 100, t is 95, the frame starts
  // at 100 and reaches at least 255, even if the chain ends higher, so that the lines below fit in
  // it.
  const int t = chain.top - 5;
  s.MoveControl(kPositionSummary, {x, t + 5, cx - 2, std::max(chain.bottom, t + 160)});
  const struct {
    int label;
    int value;
    int y;
  } lines[] = {{kNetDeltaLabel, kNetDelta, t + 19},
               {kNetGammaLabel, kNetGamma, t + 42},
               {kNetCallsLabel, kNetCalls, t + 65},
               {kNetPutsLabel, kNetPuts, t + 88}};
  for (const auto &line : lines) {
    s.MoveControl(line.label, {cx - 133, line.y, cx - 133 + 58, line.y + 20});
    s.MoveControl(line.value, {cx - 75, line.y, cx - 75 + 68, line.y + 20});
  }
  s.MoveControl(kStockPositionLabel, {cx - 133, t + 110, cx - 133 + 44, t + 150});
  s.MoveControl(kStockPosition, {cx - 63, t + 111, cx - 63 + 56, t + 132});
  // The edit lies over the stock position's figure, nearly pixel for pixel, and covers it while
  // OnAdjustStockPosition() has it shown.
  s.MoveControl(kStockAdjust, {cx - 63, t + 111, cx - 63 + 57, t + 131});
  s.MoveControl(kAdjustStock, {cx - 89, t + 111, cx - 89 + 25, t + 132});
  return kOptionPointNClickSummaryWidth + 2;
}

} // namespace qel

/*
 * Lets a user share out the executed shares of selected day orders among customer accounts. Orders
 * that pass FillOrderList fill one list; selecting rows there sets the share total and average
 * price, and OnAddCustomer then checks the entry boxes and turns them into a row and a text line.
 * Amounts are held as integers in m_allocated, hundredths of a percent or whole shares depending
 * on m_bPercent, so totals compare exactly. Order rows index m_listed and share rows index
 * m_rowLines, so each pair has to change together. OnOK hands out keys and lines once the
 * allocated amount equals the target.
 */
#include "app/tools/windows/AllocateOrders.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kAllocateOrdersSource = "AllocationManager";
constexpr uint32_t kAllocateOrdersErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
// OnOrderSelectionChanged counts an order with this destination as done on the street and any
// other as a QEL order.
constexpr const char *kAllocateOrdersStreet = "MAN";
// Characters the customer line and the records built from it use as
// separators.
constexpr const char *kAllocateOrdersReserved = "<>&_;";
// The largest amount the box takes: far past any share count of a day.
constexpr double kAllocateOrdersMaxAmount = 1e12;

std::string AllocateOrdersTrim(std::string text) { return TrimText(text); }

bool AllocateOrdersChecked(const plat::ControlSurface &s, int id) { return s.GetCheck(id) == plat::kBstChecked; }

// The commission as the customer line writes it: "0" for none; below 1, a
// "0" and the text from its decimal point (or the whole text without one).
std::string AllocateOrdersLineCommission(const std::string &text, double value) {
  // A value of 1 or more keeps its text as typed, so "1.5" stays "1.5". Below 1 whatever stands
  // before the point is replaced by a single zero: ".25", "0.25" and "00.25" all come out as
  // "0.25".
  const std::string commission = text.empty() ? "0" : text;
  if (value >= 1)
    return commission;
  const size_t point = commission.find('.');
  return "0" + (point == std::string::npos ? commission : commission.substr(point));
}

} // namespace

// ---- AllocateOrderRows

void AllocateOrderRows::SetSelected(int row, bool on) {
  // A row outside the list is ignored, because a stale index in the set would later be used to
  // read m_listed.
  if (row < 0 || row >= GetItemCount())
    return;
  if (on)
    m_selected.insert(row);
  else
    m_selected.erase(row);
  // The row becomes the anchor even when it is being deselected, so a following Shift press
  // extends from here.
  m_anchor = row;
  Invalidate();
  if (onSelectionChanged)
    onSelectionChanged();
}

// Reports one change after all the rows are in, so the owner checks and totals the full selection
// once. The anchor stays where it was.
void AllocateOrderRows::SelectAll() {
  for (int row = 0; row < GetItemCount(); ++row)
    m_selected.insert(row);
  Invalidate();
  if (onSelectionChanged)
    onSelectionChanged();
}

// Does not call onSelectionChanged. The owner clears the selection from inside that callback when
// it refuses a mix of orders, and a call from here would enter it again.
void AllocateOrderRows::ClearSelection() {
  m_selected.clear();
  m_anchor = -1;
  Invalidate();
}

// Follows the usual list conventions: a plain press selects one row, Control toggles one, Shift
// selects a range from the anchor, and Control with Shift adds that range to what is selected.
// Without an anchor, Shift alone acts as a plain press.
void AllocateOrderRows::OnRowPress(int row, bool left, unsigned keys) {
  if (!left || row < 0 || row >= GetItemCount())
    return;
  if ((keys & plat::kMkShift) && m_anchor >= 0) {
    if (!(keys & plat::kMkControl))
      m_selected.clear();
    // The anchor is left alone here so that the range can be redrawn from the same end. With the
    // anchor at 2, Shift on row 5 selects 2 to 5, and Shift on row 0 then selects 0 to 2.
    for (int r = std::min(row, m_anchor); r <= std::max(row, m_anchor); ++r)
      m_selected.insert(r);
  } else if (keys & plat::kMkControl) {
    // The erase doubles as the test: it removes nothing when the row was not selected, and the row
    // is then inserted.
    if (!m_selected.erase(row))
      m_selected.insert(row);
    m_anchor = row;
  } else {
    m_selected = {row};
    m_anchor = row;
  }
  Invalidate();
  if (onSelectionChanged)
    onSelectionChanged();
}

// The selection holds row numbers, which mean nothing once the rows are gone, so it is emptied
// along with them. The owner is not told.
void AllocateOrderRows::DeleteAllItems() {
  m_selected.clear();
  m_anchor = -1;
  CListCtrlEx::DeleteAllItems();
}

plat::CellLook AllocateOrderRows::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  // Selection colours go on last and replace whatever colours the base class chose for the cell.
  if (IsSelected(row)) {
    look.back = plat::kSelectionBack;
    look.text = plat::kSelectionText;
  }
  return look;
}

// ---- CAllocationTrailer

namespace {

// Pairs a check box with the code it adds to the trailer text.
struct AllocationTrailerCode {
  int id;
  const char *code;
};

// The order of this table is the order of the codes in the trailer, whatever order the boxes were
// ticked in. A new entry is picked up by both the reset and OnOK, and also counts toward the limit
// of eight.
constexpr AllocationTrailerCode kAllocationTrailerCodes[] = {
    {CAllocationTrailer::kNotHeld, "1"},      {CAllocationTrailer::kRule10b18, "2"},
    {CAllocationTrailer::kSolicited, "4"},    {CAllocationTrailer::kDiscretionary, "5"},
    {CAllocationTrailer::kProspectus, "7"},   {CAllocationTrailer::kSection144, "8"},
    {CAllocationTrailer::kMarketMaker, "10"}, {CAllocationTrailer::kRisklessPrincipal, "11"},
    {CAllocationTrailer::kPrincipal, "12"},
};

} // namespace

CAllocationTrailer::CAllocationTrailer(plat::WindowServices &services) : CDialogModel(services, Template()) {}

bool CAllocationTrailer::OnInitDialog() {
  CDialogModel::OnInitDialog();
  for (const AllocationTrailerCode &box : kAllocationTrailerCodes)
    Surface().SetCheck(box.id, plat::kBstUnchecked);
  Surface().SetCheck(kVersusPurchase, plat::kBstUnchecked);
  return true;
}

// Builds the trailer from up to two parts joined by ";". With not held and solicited ticked and a
// purchase date of 5 January 2026 the result is "O-1,4;V-010526". With nothing ticked the trailer
// is empty and the dialog still closes with OK.
void CAllocationTrailer::OnOK() {
  plat::ControlSurface &s = Surface();
  std::string codes;
  int checked = 0;
  for (const AllocationTrailerCode &box : kAllocationTrailerCodes) {
    if (!AllocateOrdersChecked(s, box.id))
      continue;
    codes += std::string(box.code) + ",";
    ++checked;
  }
  // The versus purchase box is not part of this count. The dialog stays open after the message so
  // that a box can be cleared.
  if (checked > 8) {
    MessageBox(kTooManyText, "QEL", kAllocateOrdersErrorBox);
    return;
  }
  std::string trailer;
  // Each code was added with a comma after it, so the last character is dropped.
  if (!codes.empty())
    trailer = "O-" + codes.substr(0, codes.size() - 1);
  if (AllocateOrdersChecked(s, kVersusPurchase)) {
    plat::SystemTime date{};
    // When the date control yields no date, today's local date is used.
    if (!s.GetDateTime(kPurchaseDate, date))
      plat::GetLocalTime(date);
    if (!trailer.empty())
      trailer += ";";
    trailer += fmt::sprintf("V-%02d%02d%02d", date.wMonth, date.wDay, date.wYear % 100);
  }
  m_strTrailer = trailer;
  EndDialog(plat::kIdOk);
}

// Leaves an empty trailer, which OnAddTrailer reads as no trailer and answers by clearing its
// check box.
void CAllocationTrailer::OnCancel() {
  m_strTrailer.clear();
  EndDialog(plat::kIdCancel);
}

// ---- CAllocateOrders

CAllocateOrders::CAllocateOrders(plat::WindowServices &services, AllocateOrdersView &view)
    : CDovScrollDialog(services, Template()), m_view(view), m_orderRows(services), m_shareRows(services),
      m_netPrice(services) {
  // Wires the controls to their handlers. The two list callbacks capture this, so they rely on the
  // lists being members that live no longer than the dialog.
  m_orderRows.onSelectionChanged = [this] { OnOrderSelectionChanged(); };
  m_shareRows.onDoubleClick = [this](int row) { OnRemoveCustomer(row); };
  OnCommand(kSelectAll, [this] { m_orderRows.SelectAll(); });
  OnCommand(kPercentage, [this] { OnMethodChanged(); });
  OnCommand(kFixedShares, [this] { OnMethodChanged(); });
  OnCommand(
      kAccountList, [this] { OnAccountListSelect(); }, plat::kCbnSelChange);
  OnCommand(
      kSubAccounts, [this] { OnSubAccountSelect(); }, plat::kCbnSelChange);
  OnCommand(kUse, [this] { OnUseRemainder(); });
  OnCommand(kStepOut, [this] { OnStepOut(); });
  OnCommand(kAddTrailer, [this] { OnAddTrailer(); });
  for (int id : {kBasisTable, kBasisCents, kBasisTotal})
    OnCommand(id, [this] { OnCommissionBasisChanged(); });
  OnCommand(
      kNetConfirm, [this] { OnNetConfirmChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kNetPrice, [this] { ComputeNetPriceCommission(); }, plat::kEnKillFocus);
  OnCommand(kAddCustomer, [this] { OnAddCustomer(); });
}

// Gives the allocated amount in the units the user sees: 3333 is 33.33 in percent mode and 3333
// shares otherwise.
double CAllocateOrders::AllocatedTotal() const {
  return m_bPercent ? static_cast<double>(m_allocated) / 100 : static_cast<double>(m_allocated);
}

// Writes units as the boxes and the customer line show them. In percent mode 3333 gives "33.33"
// and -5 gives "-0.05"; the sign is written apart because -5 / 100 is 0 and would lose it.
std::string CAllocateOrders::UnitsText(int64_t units) const {
  if (!m_bPercent)
    return std::to_string(units);
  // Negating as unsigned also holds for the smallest 64-bit value, whose positive counterpart does
  // not fit in int64_t.
  const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  return fmt::format("{}{}.{:02}", units < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

void CAllocateOrders::Refuse(const std::string &text) { MessageBox(text, "QEL", kAllocateOrdersErrorBox); }

bool CAllocateOrders::OnInitDialog() {
  m_netPrice.Attach(*this, kNetPrice);
  m_netPrice.m_nDecimals = 6;
  m_netPrice.m_bAllowNegative = 0;
  CDovScrollDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_settings = m_view.Settings();
  // Zero and negative settings both mean no mixing. The outcome is written back through the view
  // as a plain yes or no.
  m_streetMixing = m_settings.allowAcrossStreet > 0;
  m_view.WriteAllowAcrossStreet(m_streetMixing);
  if (m_settings.showExtraField)
    s.SetText(kDescrLabel, m_settings.extraLabel);
  s.Show(kDescrLabel, m_settings.showExtraField);
  s.Show(kDescr, m_settings.showExtraField);

  m_bCustomersAdded = false;
  const bool notStock = IsOptionCurrencyOrMultileg(m_strSymbol.c_str());
  // Options, currencies and multileg symbols can be allocated by share count only, which is why
  // fixed shares is the method ticked below.
  if (notStock)
    s.Enable(kPercentage, false);
  s.SetCheck(kPercentage, plat::kBstUnchecked);
  s.SetCheck(kFixedShares, plat::kBstChecked);
  s.SetText(kAllocated, "0");
  s.SetText(kLeft, "0");
  m_allocated = 0;
  m_selectedShares = 0;
  m_selectedCount = 0;
  // Has to run before the share list gets its columns, since it sets m_bPercent, which picks the
  // title of the amount column. The column does not exist yet at this point, and the handler
  // allows for that.
  OnMethodChanged();

  s.SetText(kRep, m_view.TraderId());
  m_orderRows.SetParent(GetSafeHwnd());
  m_orderRows.EnableFullRowSelect(0);
  const struct {
    const char *title;
    int width;
  } orderColumns[] = {{"Dest", 70},      {"Branch", 50},     {"Seq", 35},  {"Symbol", 0}, {"Quan", 50},
                      {"Quan Done", 70}, {"Price Done", 70}, {"Acct", 50}, {"MMID", 45}};
  // FillOrderList writes cells by column id, so the order of these titles has to agree with those
  // ids. The symbol column has width 0: it holds text but takes no room.
  for (int i = 0; i < static_cast<int>(std::size(orderColumns)); ++i)
    m_orderRows.InsertColumn(i, orderColumns[i].title, plat::kHdfCenter, orderColumns[i].width);
  m_orderRows.SetColumnTypes(std::vector<uint8_t>{1, 1, 2, 1, 5, 5, 5, 1, 1});
  s.AttachList(kOrderList, &m_orderRows);
  m_shareRows.SetParent(GetSafeHwnd());
  m_shareRows.EnableFullRowSelect(0);
  const struct {
    std::string title;
    int width;
  } shareColumns[] = {{"Account", 65}, {m_bPercent ? "Percent" : "Shares", 50}, {"Comm", 50}, {"Type", 45}, {"Rep", 35},
                      {"Trailer", 25}};
  for (int i = 0; i < static_cast<int>(std::size(shareColumns)); ++i)
    m_shareRows.InsertColumn(i, shareColumns[i].title, plat::kHdfCenter, shareColumns[i].width);
  if (m_settings.showExtraField)
    m_shareRows.InsertColumn(kShareExtra, m_settings.extraLabel, plat::kHdfCenter, 70);
  s.AttachList(kCustomerList, &m_shareRows);

  FillOrderList();
  // Nothing can be allocated without an order, so the dialog closes itself here. The check also
  // guards the call to front() below.
  if (m_listed.empty()) {
    Refuse(kNoOrdersText);
    EndDialog(plat::kIdCancel);
    return true;
  }
  s.Enable(kSubAccounts, false);
  FillAccountLists(m_listed.front().account);
  s.SetCheck(kBasisTable, plat::kBstChecked);
  s.SetCheck(kBasisCents, plat::kBstUnchecked);
  s.SetCheck(kBasisTotal, plat::kBstUnchecked);
  OnCommissionBasisChanged();
  s.ResetContent(kNetConfirm);
  for (const NetConfirmChoice &choice : NetConfirmChoices())
    s.AddString(kNetConfirm, choice.text);
  s.SetCurSel(kNetConfirm, 0);
  OnNetConfirmChanged();
  // A user who may not change commissions, outside a house desk branch, stays on the table basis
  // ticked above. This comes after the basis and net confirm handlers because they enable and
  // disable some of the same controls.
  if (!m_view.MayChangeCommission() && !m_view.IsHouseDeskBranch()) {
    for (int id : {kBasisTable, kBasisCents, kBasisTotal, kPassthru, kNetConfirm, kNetPrice})
      s.Enable(id, false);
    m_netPrice.SetValue(0);
  }
  s.Show(kStepOut, m_settings.supervisor == 1 && !notStock);
  s.SetTitle("Allocate Orders - " + m_strSymbol);
  s.SetFont(kCommissionNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  s.SetText(kCommissionNote, kCommissionNoteText);
  return true;
}

// Lists the orders that can still be allocated. Row n of the list is m_listed[n], so an order is
// added to both or to neither, and the list must not be reordered on its own.
void CAllocateOrders::FillOrderList() {
  m_listed.clear();
  m_orderRows.DeleteAllItems();
  // When the dialog's branch is one of the user's own, orders of any of the user's branches pass;
  // otherwise the branch has to match exactly. An empty branch filters nothing.
  const bool myBranchFilter = !m_strBranch.empty() && m_view.IsMyBranch(m_strBranch);
  for (AllocationOrderFacts &order : m_view.Orders().DayOrders()) {
    if (!m_view.IsMyCustomer(order.account) || order.childOfParent)
      continue;
    // Takes orders with at least one share done and nothing left open, so the quantity cannot grow
    // while it is being allocated.
    if (order.doneQuantity < 1 || order.openQuantity > 0)
      continue;
    if (!m_strBranch.empty() && (myBranchFilter ? !m_view.IsMyBranch(order.branch) : order.branch != m_strBranch))
      continue;
    if (order.displaySymbol != m_strSymbol || order.sideText.empty() || order.sideText[0] != m_chSide)
      continue;
    // An order that already carries an allocation id of either sort is left out, so that it is not
    // allocated twice.
    if (!order.allocationId.empty() || !order.typeXAllocationId.empty())
      continue;
    const int row = m_orderRows.InsertItem(m_orderRows.GetItemCount(), order.destination);
    m_orderRows.SetItemText(row, kBranchColumn, order.branch);
    m_orderRows.SetItemText(row, kSeq, std::to_string(order.sequence));
    m_orderRows.SetItemText(row, kSymbolColumn, order.symbol);
    m_orderRows.SetItemText(row, kQuan, std::to_string(order.totalQuantity));
    m_orderRows.SetItemText(row, kQuanDone, std::to_string(order.doneQuantity));
    m_orderRows.SetItemText(row, kPriceDone, dov::FormatPrice4(order.averagePrice, false));
    m_orderRows.SetItemText(row, kAcct, order.account);
    m_orderRows.SetItemText(row, kMmid, order.marketMakerId);
    // The move comes last because the cells above are read from the same order.
    m_listed.push_back(std::move(order));
  }
}

void CAllocateOrders::FillAccountLists(const std::string &defaultAccount) {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kAccountList);
  s.ResetContent(kAccount);
  std::vector<std::string> accounts = m_view.CustomerAccounts();
  std::sort(accounts.begin(), accounts.end());
  bool held = false;
  for (const std::string &account : accounts) {
    s.AddString(kAccountList, account);
    s.AddString(kAccount, account);
    held = held || account == defaultAccount;
  }
  // The text is set after the selection, so the default account shows even when it is not among
  // the view's customer accounts.
  if (held)
    s.SelectString(kAccount, defaultAccount);
  s.SetText(kAccount, defaultAccount);
}

// ---- the selection

void CAllocateOrders::ClearOrderSelection() {
  m_orderRows.ClearSelection();
  m_selectedShares = 0;
  m_averagePrice = 0;
  m_selectedCount = 0;
  plat::ControlSurface &s = Surface();
  s.SetText(kSharesText, fmt::sprintf("Shares :  %ld", 0L));
  s.SetText(kAveragePrice, "");
  s.SetText(kOrdersText, fmt::sprintf("Orders :  %d", m_selectedCount));
}

// Recomputes the totals from scratch on each change instead of adjusting them. Unless mixing is
// allowed, each selected order is compared with the first: all or none must be street orders, and
// street orders must share one market maker id. A breach drops the whole selection, not just the
// row that caused it.
void CAllocateOrders::OnOrderSelectionChanged() {
  m_selectedShares = 0;
  m_averagePrice = 0;
  const std::vector<int> rows = m_orderRows.SelectedRows();
  if (!m_streetMixing && !rows.empty()) {
    const AllocationOrderFacts &first = m_listed[rows.front()];
    const bool street = first.destination == kAllocateOrdersStreet;
    for (size_t i = 1; i < rows.size(); ++i) {
      const AllocationOrderFacts &other = m_listed[rows[i]];
      const bool otherStreet = other.destination == kAllocateOrdersStreet;
      const char *breach = nullptr;
      if (street != otherStreet)
        breach = "All selected orders must be QEL orders *OR* orders done on the street.";
      else if (street && other.marketMakerId != first.marketMakerId)
        breach = "All selected orders must have the same market maker id.";
      if (breach) {
        Refuse(breach);
        ClearOrderSelection();
        return;
      }
    }
  }
  double value = 0;
  for (const int row : rows) {
    m_selectedShares += m_listed[row].doneQuantity;
    value += m_listed[row].doneValue;
  }
  m_selectedCount = static_cast<int>(rows.size());
  // The average is weighted by shares: 300 shares worth 3,000 and 100 worth 1,020 give 4,020 / 400
  // = 10.05. An empty selection would divide by zero, so it gives 0.
  m_averagePrice = m_selectedShares == 0 ? 0 : value / static_cast<double>(m_selectedShares);
  ShowSelection();
  Surface().SetText(kInstrText,
                    fmt::sprintf("Instr :  %s", rows.empty() ? std::string() : m_listed[rows.front()].sideText));
}

void CAllocateOrders::ShowSelection() {
  plat::ControlSurface &s = Surface();
  s.SetText(kOrdersText, fmt::sprintf("Orders :  %d", m_selectedCount));
  s.SetText(kSharesText, fmt::sprintf("Shares :  %ld", static_cast<long>(m_selectedShares)));
  RefreshAmounts();
  s.SetText(kAveragePrice, dov::FormatDecimal(m_averagePrice, m_settings.averageDecimals, false, false));
}

void CAllocateOrders::RefreshAmounts() {
  plat::ControlSurface &s = Surface();
  // Nothing allocated of nothing selected is no complete allocation.
  const bool complete = m_allocated > 0 && m_allocated == Target();
  s.SetText(kAllocated, complete ? kCompleteText : UnitsText(m_allocated));
  // OnUseRemainder reads this text back as a number, so it must stay a bare amount.
  s.SetText(kLeft, UnitsText(Target() - m_allocated));
}

// ---- method, accounts and commission

void CAllocateOrders::OnMethodChanged() {
  plat::ControlSurface &s = Surface();
  // Once a customer has been added, m_allocated and the amounts in the rows are in the units of
  // the current method. The radio buttons are therefore put back instead of the method being
  // changed; removing the last row makes it free again.
  if (m_bCustomersAdded) {
    s.SetCheck(kPercentage, m_bPercent ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(kFixedShares, m_bPercent ? plat::kBstUnchecked : plat::kBstChecked);
  } else {
    m_bPercent = AllocateOrdersChecked(s, kPercentage);
    RefreshAmounts();
  }
  s.SetText(kAllocatedLabel,
            m_bPercent ? "Percentage of Shares Already Allocated :" : "Num of Shares Already Allocated :");
  s.SetText(kLeftLabel, m_bPercent ? "Percentage of Shares Left to Allocate :" : "Num of Shares Left to Allocate :");
  const char *word = m_bPercent ? "Percent" : "Shares";
  s.SetText(kAmountLabel, word);
  // The column is missing on the first call, which comes from OnInitDialog before the columns are
  // inserted.
  if (plat::ListHeaderItem *column = m_shareRows.GetHeaderCtrl().GetItem(kShareAmount)) {
    column->caption = word;
    m_shareRows.Invalidate();
  }
}

void CAllocateOrders::OnAccountListSelect() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kAccountList);
  if (picked < 0)
    return;
  const std::string text = s.GetItemText(kAccountList, picked);
  AllocationOrderSource &orders = m_view.Orders();
  // A master account is not allocated to directly: the account box is emptied and its sub accounts
  // are offered, leaving out those that already have a row. Any other account goes straight into
  // the box.
  if (orders.IsMasterAccount(text)) {
    s.SetText(kAccount, "");
    s.ResetContent(kSubAccounts);
    for (const std::string &sub : orders.SubAccounts(text)) {
      bool added = false;
      for (int row = 0; row < m_shareRows.GetItemCount() && !added; ++row)
        added = m_shareRows.GetItemText(row, kShareAccount) == sub;
      if (!added)
        s.AddString(kSubAccounts, sub);
    }
    s.Enable(kSubAccounts, true);
    return;
  }
  s.Enable(kSubAccounts, false);
  s.SetText(kAccount, text);
  s.SetFocus(kAmount);
}

void CAllocateOrders::OnSubAccountSelect() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kSubAccounts);
  if (picked >= 0)
    s.SetText(kAccount, s.GetItemText(kSubAccounts, picked));
}

void CAllocateOrders::OnUseRemainder() {
  plat::ControlSurface &s = Surface();
  const std::string left = s.GetText(kLeft);
  const dov::NumberOr<double> value = dov::ReadMoney(left, "amount left");
  // The amount is copied when it is above zero, so a finished or exceeded allocation leaves the
  // amount box as it was.
  if (value && *value > 0)
    s.SetText(kAmount, left);
  const std::vector<int> rows = m_orderRows.SelectedRows();
  // The account offered is that of the first selected order.
  if (!rows.empty())
    s.SetText(kAccount, m_listed[rows.front()].account);
}

void CAllocateOrders::OnStepOut() {
  plat::ControlSurface &s = Surface();
  s.SetText(kAccountLabel, AllocateOrdersChecked(s, kStepOut) ? "Clearing Firm" : "Account");
}

void CAllocateOrders::OnAddTrailer() {
  plat::ControlSurface &s = Surface();
  if (!AllocateOrdersChecked(s, kAddTrailer)) {
    m_strTrailer.clear();
    return;
  }
  CAllocationTrailer trailer(Services());
  // The result of the modal call is not needed: a cancelled dialog leaves an empty trailer, and
  // the check box then follows the text.
  trailer.DoModal(GetSafeHwnd());
  m_strTrailer = trailer.m_strTrailer;
  s.SetCheck(kAddTrailer, m_strTrailer.empty() ? plat::kBstUnchecked : plat::kBstChecked);
}

void CAllocateOrders::OnCommissionBasisChanged() {
  plat::ControlSurface &s = Surface();
  // Pass-through applies to the total basis alone. It is cleared on each change of basis, so a
  // tick made earlier does not carry over.
  s.Enable(kPassthru, AllocateOrdersChecked(s, kBasisTotal));
  s.SetCheck(kPassthru, plat::kBstUnchecked);
  if (AllocateOrdersChecked(s, kBasisTable))
    s.SetText(kCommission, "");
}

void CAllocateOrders::OnNetConfirmChanged() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kNetConfirm);
  // Choices are recognised by position, so the fourth and fifth entries of NetConfirmChoices must
  // remain the ones that take a net price.
  m_bNetConfirm = picked == 3 || picked == 4;
  s.Enable(kNetPrice, m_bNetConfirm);
  if (!m_bNetConfirm) {
    m_netPrice.SetValue(0);
    return;
  }
  // The commission worked out from a net price is an amount for the whole allocation, so the basis
  // is forced to total. The basis handler is called afterwards because it reads these check boxes.
  s.SetCheck(kBasisTotal, plat::kBstChecked);
  s.SetCheck(kBasisTable, plat::kBstUnchecked);
  s.SetCheck(kBasisCents, plat::kBstUnchecked);
  OnCommissionBasisChanged();
  s.SetFocus(kNetPrice);
  s.SetSel(kNetPrice, 0, -1);
  ComputeNetPriceCommission();
}

void CAllocateOrders::ComputeNetPriceCommission() {
  plat::ControlSurface &s = Surface();
  // In percent mode the amount is a percentage, not a share count: no
  // commission is worked out from it.
  if (m_bPercent || !s.IsEnabled(kNetPrice) || AllocateOrdersChecked(s, kBasisTable))
    return;
  const double net = m_netPrice.GetValue();
  if (net == 0 || (m_chSide != 'B' && m_chSide != 'S'))
    return;
  const dov::NumberOr<int32_t> amount = dov::ReadInt32(s.GetText(kAmount), "allocation amount", dov::ReadMode::kPrefix);
  if (!amount || *amount == 0)
    return;
  // The commission is the gap between net and average price, turned so that a gain for the desk is
  // positive, times the shares. Buying 300 at an average of 10.00 with a net price of 10.05 gives
  // 300 * 0.05 = 15; selling them at a net price of 9.95 gives the same.
  const double difference = m_chSide == 'B' ? net - m_averagePrice : m_averagePrice - net;
  s.SetText(kCommission, dov::FormatPriceTrimmed6(static_cast<double>(*amount) * difference));
}

std::string CAllocateOrders::BasisWord() const {
  const plat::ControlSurface &s = Surface();
  if (AllocateOrdersChecked(s, kBasisTotal))
    return "Total";
  if (AllocateOrdersChecked(s, kBasisCents))
    return "Cents/Share";
  return "Table";
}

// ---- adding and removing shares

void CAllocateOrders::OnAddCustomer() {
  plat::ControlSurface &s = Surface();
  // The amount may have been typed after the net price lost focus, so the commission is worked out
  // again before it is read. From here each check returns at the first refusal, and neither the
  // total nor the rows change until all have passed.
  ComputeNetPriceCommission();
  std::string account = AllocateOrdersTrim(s.GetText(kAccount));
  if (account.empty() || account == "Customer" || account == "Account") {
    Refuse("No customer was selected for this allocation");
    s.SetText(kAccount, "");
    s.SetFocus(kAccount);
    return;
  }
  // The account is written into the customer line between separators.
  const bool accountFits = std::all_of(account.begin(), account.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
  if (!accountFits) {
    Refuse("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.");
    s.SetFocus(kAccount);
    return;
  }
  if (!m_view.IsHouseDeskBranch()) {
    // The company test applies when both companies are known; an account without one is not
    // refused here.
    const std::optional<std::string> company = m_view.CustomerCompany(account);
    for (const int row : m_orderRows.SelectedRows()) {
      const std::optional<std::string> orderCompany = m_view.CustomerCompany(m_listed[row].account);
      if (company && orderCompany && *company != *orderCompany) {
        Refuse("You cannot allocate to a customer in a different company.");
        return;
      }
    }
  }
  const bool stepOut = AllocateOrdersChecked(s, kStepOut);
  if (stepOut) {
    if (account.size() > 4) {
      Refuse("Max Clearing Firm length of 4.");
      s.SetFocus(kAccount);
      return;
    }
    // Pads the clearing firm with zeros to four characters: "12" becomes "000012", and dropping
    // the first two leaves "0012". The length check above is needed for this to come out as four.
    // The box is updated too, because the new row takes its account from there.
    account = ("0000" + account).substr(account.size());
    s.SetText(kAccount, account);
  }
  // A step-out names a clearing firm and not a customer account, so the customer permission does
  // not apply.
  if (!stepOut && !m_view.IsMyCustomer(account) && !m_view.AllocationAll()) {
    Refuse(fmt::sprintf("CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account "
                        "%s.  Order not sent.",
                        account));
    return;
  }

  // The amount, rounded as the method shows it, in hundredths of a percent
  // or whole shares.
  const std::string word = m_bPercent ? "Percent" : "Shares";
  const auto refuseAmount = [&](const std::string &text) {
    Refuse(text);
    s.SetText(kAmount, "");
    s.SetFocus(kAmount);
  };
  const std::string amountText = s.GetText(kAmount);
  const dov::NumberOr<double> typed = dov::ReadMoney(amountText, "allocation amount");
  // An amount that is too large or unreadable is just logged at this point. It leaves units at 0
  // and is refused below like any other invalid amount.
  if (typed && std::fabs(*typed) > kAllocateOrdersMaxAmount)
    BugOutLog(2, kAllocateOrdersSource, __LINE__, "CAllocateOrders::OnAddCustomer() amount \"%s\" refused: too large",
              amountText.c_str());
  else if (!typed && !AllocateOrdersTrim(amountText).empty())
    BugOutLog(3, kAllocateOrdersSource, __LINE__, "CAllocateOrders::OnAddCustomer() %s",
              typed.error().Describe().c_str());
  int64_t units = 0;
  if (typed && std::fabs(*typed) <= kAllocateOrdersMaxAmount) {
    // Rounding through text and dropping the point gives exact integer units. In percent mode
    // 33.333 becomes "33.33", then "3333", then 3333; in share mode 100.6 becomes 101. An amount
    // that rounds to zero, such as 0.004 percent, is refused.
    std::string rounded = fmt::sprintf(m_bPercent ? "%.2f" : "%.0f", *typed);
    rounded.erase(std::remove(rounded.begin(), rounded.end(), '.'), rounded.end());
    const dov::NumberOr<int64_t> read = dov::ReadInt64(rounded, "allocation amount");
    units = read ? *read : 0;
  }
  if (units <= 0)
    return refuseAmount(fmt::sprintf("Invalid %s allocated to this customer", word));
  // 10000 units are 100.00 percent. With 66.67 percent allocated, adding 33.34 makes 6667 + 3334 =
  // 10001 and is refused, while 33.33 fits exactly.
  if (m_bPercent && m_allocated + units > 10000)
    return refuseAmount("This allocation makes the total greater than 100 percent");
  if (!m_bPercent && m_allocated + units > m_selectedShares)
    return refuseAmount("This allocation makes the total greater than the total shares selected");

  std::string commission = s.GetText(kCommission).substr(0, 31);
  TrimText(commission);
  const std::string basis = BasisWord();
  const auto refuseCommission = [&](const char *text, bool empty) {
    Refuse(text);
    if (empty)
      s.SetText(kCommission, "");
    s.SetFocus(kCommission);
  };
  if (basis == "Total" && commission.empty())
    return refuseCommission("The Commission field must be populated for 'Total' basis commissions", false);
  if (basis == "Cents/Share" && commission.empty())
    return refuseCommission("The Commission field must be populated for 'Cents/Share' basis commissions", false);
  if (basis == "Table" && !commission.empty())
    return refuseCommission("The Commission field cannot be populated for 'Table' basis commissions", false);
  // Digits and one point only: a negative commission is refused.
  double commissionValue = 0;
  if (!commission.empty()) {
    const bool digits = std::all_of(commission.begin(), commission.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.';
    });
    const dov::NumberOr<double> read = dov::ReadNonNegativePrice(commission, "commission");
    if (!digits || !read)
      return refuseCommission("The Commission field can only contain numbers.", true);
    commissionValue = *read;
  }

  const std::string descr = m_settings.showExtraField ? s.GetText(kDescr) : std::string();
  const std::string note = s.GetText(kNote);
  // A step-out puts its own marker where the description would go in the line, so the two cannot
  // be used together.
  if (stepOut && (!descr.empty() || !m_strTrailer.empty())) {
    Refuse("CustomerExtra and Allocation Trailer data may not be entered for STEPOUTs.");
    return;
  }
  // The note goes into the line as one item, and a separator in it would split it. Spaces are
  // allowed here, unlike in the description.
  if (note.find_first_of(kAllocateOrdersReserved) != std::string::npos) {
    Refuse("Note field may not contain reserved characters.");
    return;
  }
  // The description is an item of the line as typed: a separator in it
  // would make items of its own.
  if (descr.find_first_of(std::string(kAllocateOrdersReserved) + " ") != std::string::npos) {
    Refuse(fmt::sprintf("%s field may not contain reserved characters.", m_settings.extraLabel));
    s.SetFocus(kDescr);
    return;
  }

  // Accept.
  m_bCustomersAdded = true;
  m_allocated += units;
  RefreshAmounts();
  std::vector<std::string> items;
  if (stepOut)
    items.emplace_back("STEPOUT");
  else if (!descr.empty())
    items.push_back(descr);
  if (!m_strTrailer.empty())
    items.push_back(m_strTrailer);
  if (m_bNetConfirm)
    items.emplace_back("NET");
  if (s.IsEnabled(kNetPrice))
    items.push_back("NP-" + dov::FormatPriceText(m_netPrice.GetValue()));
  if (AllocateOrdersChecked(s, kPassthru))
    items.emplace_back("TP-Y");
  const int choice = s.GetCurSel(kNetConfirm);
  if (choice >= 0 && choice < static_cast<int>(NetConfirmChoices().size()))
    items.push_back(std::string("NC-") + NetConfirmChoices()[choice].code);
  if (!note.empty())
    items.push_back("NT-" + note);
  std::string lineAccount = account;
  // An underscore starts the item part of the line, so one inside the account is written as an
  // asterisk: "AB_1" becomes "AB*1".
  std::replace(lineAccount.begin(), lineAccount.end(), '_', '*');
  const std::string typedRep = AllocateOrdersTrim(s.GetText(kRep));
  // For 300 shares to AB_1 at 0.5 cents a share with rep R1 this part reads "AB*1
  // [300]$0.5(R1)Cents/Share". An empty rep box falls back to the trader id in the line, while the
  // row shows the box as it was typed.
  std::string line = lineAccount + " [" + UnitsText(units) + "]$" +
                     AllocateOrdersLineCommission(commission, commissionValue) + "(" +
                     (typedRep.empty() ? m_view.TraderId() : typedRep) + ")" + basis;
  if (items.empty()) {
    line += "_NOEX";
  } else {
    // The first item follows an underscore and later ones a semicolon, as in "_O-1,4;NT-text".
    for (size_t i = 0; i < items.size(); ++i)
      line += (i == 0 ? "_" : ";") + items[i];
  }
  s.SetText(kCommission, "");
  s.SetText(kDescr, "");
  s.SetText(kNote, "");
  const int row = m_shareRows.InsertItem(m_shareRows.GetItemCount(), s.GetText(kAccount));
  m_shareRows.SetItemText(row, kShareAmount, UnitsText(units));
  m_shareRows.SetItemText(row, kShareComm, basis == "Table" ? std::string() : commission);
  m_shareRows.SetItemText(row, kShareType, basis == "Cents/Share" ? "CPS" : basis);
  m_shareRows.SetItemText(row, kShareRep, typedRep);
  m_shareRows.SetItemText(row, kShareTrailer, m_strTrailer.empty() ? "N" : "Y");
  if (m_settings.showExtraField)
    m_shareRows.SetItemText(row, kShareExtra, descr);
  // The line goes in at the row's own index, because OnRemoveCustomer uses one index for both.
  m_rowLines.insert(m_rowLines.begin() + row, line);
  ResetEntryFields();
}

// Prepares the boxes for the next customer. The rep is left in place, so it carries over from one
// customer to the next.
void CAllocateOrders::ResetEntryFields() {
  plat::ControlSurface &s = Surface();
  s.SetCurSel(kAccountList, -1);
  s.SetText(kAmount, "");
  s.SetText(kCommission, "");
  s.SetCheck(kStepOut, plat::kBstUnchecked);
  s.SetText(kAccountLabel, "Account");
  s.SetCheck(kBasisTable, plat::kBstChecked);
  s.SetCheck(kBasisCents, plat::kBstUnchecked);
  s.SetCheck(kBasisTotal, plat::kBstUnchecked);
  s.SetCheck(kPassthru, plat::kBstUnchecked);
  s.SetCurSel(kNetConfirm, 0);
  m_bNetConfirm = false;
  s.Enable(kNetPrice, false);
  m_netPrice.SetValue(0);
  // Called once the basis boxes are set, since it reads them to decide on pass-through and the
  // commission text.
  OnCommissionBasisChanged();
  m_strTrailer.clear();
  s.SetCheck(kAddTrailer, plat::kBstUnchecked);
  s.SetText(kAccount, "");
  RefreshAmounts();
}

void CAllocateOrders::OnRemoveCustomer(int row) {
  // Both containers are checked, since the index is used to erase from each.
  if (row < 0 || row >= m_shareRows.GetItemCount() || row >= static_cast<int>(m_rowLines.size()))
    return;
  // The amount the row was added with, in the dialog's units.
  std::string amount = m_shareRows.GetItemText(row, kShareAmount);
  // Undoes the formatting of UnitsText: "33.33" becomes "3333", the same 3333 units that were
  // added. A share count has no point and is read as it stands.
  amount.erase(std::remove(amount.begin(), amount.end(), '.'), amount.end());
  const dov::NumberOr<int64_t> units = dov::ReadInt64(amount, "allocated amount");
  // The total is held at zero or above.
  if (units)
    m_allocated = std::max<int64_t>(0, m_allocated - *units);
  RefreshAmounts();
  m_rowLines.erase(m_rowLines.begin() + row);
  m_shareRows.DeleteItem(row);
  // With no rows left there are no amounts tied to a method, so the user may switch between
  // percent and shares again.
  if (m_shareRows.GetItemCount() == 0)
    m_bCustomersAdded = false;
}

// ---- closing

void CAllocateOrders::OnOK() {
  const std::vector<int> rows = m_orderRows.SelectedRows();
  if (rows.empty()) {
    Refuse("There are no orders Selected for Allocation");
    return;
  }
  // Compared again here because the order selection can change after customers were added, which
  // the limits in OnAddCustomer could not foresee.
  if (m_allocated != Target()) {
    Refuse(m_bPercent ? "You have not allocated 100 percent of the total"
                      : "You have not allocated the total number of shares");
    return;
  }
  m_orderKeys.clear();
  AllocationOrderSource &orders = m_view.Orders();
  for (const int row : rows) {
    const std::string &key = m_listed[row].key;
    // An order for which the source returns child keys is replaced by those children; otherwise
    // its own key is used.
    if (const std::optional<std::vector<std::string>> children = orders.ExecutedChildKeys(key))
      m_orderKeys.insert(m_orderKeys.end(), children->begin(), children->end());
    else
      m_orderKeys.push_back(key);
  }
  // The lines are handed over in row order, and the working copy is emptied before the dialog
  // closes.
  m_customerLines.clear();
  for (const std::string &line : m_rowLines)
    if (!line.empty())
      m_customerLines.push_back(line);
  m_rowLines.clear();
  EndDialog(plat::kIdOk);
}

// Drops the working lines. The results for the caller, m_orderKeys and m_customerLines, are filled
// in OnOK and not touched here.
void CAllocateOrders::OnCancel() {
  m_rowLines.clear();
  EndDialog(plat::kIdCancel);
}

bool CAllocateOrders::PreTranslateMessage(const plat::KeyMessage &message) {
  static constexpr int kAddingFields[] = {kUse,        kAmount,     kAccount,    kRep,        kDescr,    kCommission,
                                          kBasisTable, kBasisCents, kBasisTotal, kNetConfirm, kNetPrice, kNote};
  // Enter in one of the entry fields adds the customer and is then reported as handled, so the
  // base class does not see it. Enter elsewhere and all other keys go on to the base class.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn &&
      std::find(std::begin(kAddingFields), std::end(kAddingFields), message.control_id) != std::end(kAddingFields)) {
    OnAddCustomer();
    return true;
  }
  return CDovScrollDialog::PreTranslateMessage(message);
}

} // namespace qel

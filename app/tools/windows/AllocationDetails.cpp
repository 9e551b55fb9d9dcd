/*
 * Shows one allocation, held in either of two forms, and turns what is on screen into a printed
 * report or clipboard text. Each public constructor stores one of the two allocation pointers, and
 * OnInitDialog reads the id and method from it before building columns and filling both lists.
 * FillOrders also works out the average price line. Printing and copying read back the lists, the
 * id and that line rather than the allocation, so they depend on OnInitDialog having run.
 */
#include "app/tools/windows/AllocationDetails.h"

#include <fmt/printf.h>

#include "app/orders/DotOrder.h"
#include "app/tools/allocations/AllocationModel.h"
#include "app/tools/windows/BasketPL.h"
#include "app/ui/controls/ListCtrlPrint.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/CopyKey.h"

namespace qel {

namespace {

// The text form wins if both pointers were set. The empty vector is static because the function
// returns a reference, which must outlive the call when neither form is present.
const std::vector<DotOrder *> &AllocationDetailsOrdersOf(const CAllocation *text, const TypeXAllocation *typeX) {
  static const std::vector<DotOrder *> none;
  return text ? text->m_orders : typeX ? typeX->m_orders : none;
}

// Turns the text form's numeric commission code into the word for the Type column; an unknown code
// leaves the cell blank. The dialect form carries its own wording and does not pass through here.
std::string AllocationDetailsCommissionType(int type) {
  switch (type) {
  case 0:
    return "Total";
  case 1:
    return "CPS";
  case 2:
    return "Table";
  default:
    return {};
  }
}

} // namespace

// Both public constructors delegate here, so the commands are bound once and the two allocation
// pointers start out null. The settings are moved in and kept by the window.
CAllocationDetails::CAllocationDetails(plat::WindowServices &services, AllocationDetailsSettings settings)
    : plat::CDialogModel(services, Template()), m_customersList(services), m_ordersList(services),
      m_settings(std::move(settings)) {
  OnCommand(kFilePrint, [this] { OnFilePrint(); });
  OnCommand(kEditCopy, [this] { OnEditCopy(); });
}

CAllocationDetails::CAllocationDetails(plat::WindowServices &services, const CAllocation *allocation,
                                       AllocationDetailsSettings settings)
    : CAllocationDetails(services, std::move(settings)) {
  // The allocation is borrowed, not copied. It is read while the dialog initialises, so it has to
  // live at least until OnInitDialog and its two fill methods have finished.
  m_pAllocation = allocation;
}

CAllocationDetails::CAllocationDetails(plat::WindowServices &services, const TypeXAllocation *allocation,
                                       AllocationDetailsSettings settings)
    : CAllocationDetails(services, std::move(settings)) {
  m_pTypeXAllocation = allocation;
}

// The method must be known before the customer columns are made, since it picks the title
// "Percent" or "Shares", and the columns must exist before the fill methods write cells into them.
bool CAllocationDetails::OnInitDialog() {
  m_ordersList.SetParent(GetSafeHwnd());
  m_customersList.SetParent(GetSafeHwnd());
  Surface().AttachList(kOrders, &m_ordersList);
  Surface().AttachList(kCustomers, &m_customersList);
  // With no allocation the window still opens, with lists that have no columns or rows. This
  // return also protects FillCustomers, which dereferences the dialect pointer whenever the text
  // one is null.
  if (!m_pAllocation && !m_pTypeXAllocation)
    return true;
  if (m_pAllocation) {
    m_strId = m_pAllocation->m_id;
    m_bPercent = m_pAllocation->m_method == 'P';
  } else {
    m_strId = m_pTypeXAllocation->AllocID;
    m_bPercent = m_pTypeXAllocation->AllocType == "P";
  }
  int column = 0;
  for (const auto &[title, width] : {std::pair<const char *, int>{"Branch", 50},
                                     {"Seq", 35},
                                     {"Symbol", 55},
                                     {"Quan", 50},
                                     {"Quan Done", 70},
                                     {"Price Done", 70},
                                     {"Acct", 50}})
    m_ordersList.InsertColumn(column++, title, plat::kHdfCenter, width);
  m_ordersList.EnableFullRowSelect(0);
  column = 0;
  for (const auto &[title, width] : {std::pair<const char *, int>{"Account", 75},
                                     {m_bPercent ? "Percent" : "Shares", 60},
                                     {"Commission", 70},
                                     {"Type", 50},
                                     {"Rep", 40}})
    m_customersList.InsertColumn(column++, title, plat::kHdfCenter, width);
  // The five fixed columns take indexes 0 to 4, so the optional one is 5. The fill, print and copy
  // methods use the same index and test the same setting; change them together.
  if (m_settings.showExtraCustomerField)
    m_customersList.InsertColumn(5, m_settings.extraCustomerTitle, plat::kHdfCenter, 70);
  m_customersList.EnableFullRowSelect(0);

  Surface().SetText(kId, m_strId);
  Surface().SetText(kMethod, m_bPercent ? "Percentage of Shares Traded" : "Fixed Number of Shares");
  FillOrders();
  FillCustomers();
  return true;
}

// Adds a row per order and accumulates executed quantity and executed value for the summary. For
// example, 100 shares at 10 and 300 at 12 give 4600 / 400, an average of 11.5, where a plain mean
// of the prices would give 11.
void CAllocationDetails::FillOrders() {
  const std::vector<DotOrder *> &orders = AllocationDetailsOrdersOf(m_pAllocation, m_pTypeXAllocation);
  DotOrder *first = nullptr;
  int64_t total = 0;
  double weighted = 0;
  for (DotOrder *order : orders) {
    // Null entries are skipped, so a row number need not equal the order's position in the vector.
    if (!order)
      continue;
    if (!first)
      first = order;
    const int row = m_ordersList.InsertItem(m_ordersList.GetItemCount(), order->GetBranch());
    m_ordersList.SetItemText(row, 1, std::to_string(order->GetSequence()));
    m_ordersList.SetItemText(row, 2, order->GetSymbol());
    m_ordersList.SetItemText(row, 3, std::to_string(order->GetQuantity()));
    m_ordersList.SetItemText(row, 4, std::to_string(order->GetExecutedQuantity()));
    m_ordersList.SetItemText(row, 5, dov::FormatPrice4(order->GetAveragePrice(), true));
    m_ordersList.SetItemText(row, 6, order->GetAccount());
    total += order->GetExecutedQuantity();
    weighted += order->GetExecutedQuantity() * order->GetAveragePrice();
  }
  m_summary.clear();
  // Without executed shares there is no average, and the test also prevents a division by zero;
  // the summary then stays empty. Side and symbol come from the first non-null order and stand for
  // the whole allocation.
  if (first && total != 0) {
    // The price text is cut to at most 14 characters before it enters the summary line.
    const std::string price = dov::FormatPriceText(weighted / static_cast<double>(total)).substr(0, 14);
    m_summary = fmt::sprintf("%s %d %s @ %s", first->IsBuy() ? "BUY" : "SELL", total, first->GetSymbol(), price);
  }
  Surface().SetText(kSummary, m_summary);
}

// The two forms have different field names and types, so each has its own loop writing the same
// columns.
void CAllocationDetails::FillCustomers() {
  const bool extra = m_settings.showExtraCustomerField;
  if (m_pAllocation) {
    for (const auto &share : m_pAllocation->m_shares) {
      if (!share)
        continue;
      const int row = m_customersList.InsertItem(m_customersList.GetItemCount(), share->m_account);
      // A percentage keeps two decimals and a share count none: 12.5 shows as "12.50", and 300 as
      // "300".
      m_customersList.SetItemText(row, 1, fmt::sprintf(m_bPercent ? "%.2f" : "%.0f", share->m_share));
      m_customersList.SetItemText(row, 2, fmt::sprintf("%f", share->m_commission));
      m_customersList.SetItemText(row, 3, AllocationDetailsCommissionType(share->m_commissionType));
      m_customersList.SetItemText(row, 4, share->m_rep);
      if (extra)
        m_customersList.SetItemText(row, 5, share->m_extra);
    }
    return;
  }
  for (const auto &account : m_pTypeXAllocation->m_accounts) {
    if (!account)
      continue;
    const int row = m_customersList.InsertItem(m_customersList.GetItemCount(), account->Acct);
    // The dialect form carries the account's shares whatever the method.
    m_customersList.SetItemText(row, 1, dov::FormatWholeNumber(account->Qty, true));
    m_customersList.SetItemText(row, 2, fmt::sprintf("%f", account->Comm));
    m_customersList.SetItemText(row, 3, account->CommType);
    m_customersList.SetItemText(row, 4, account->Rep);
    if (extra)
      m_customersList.SetItemText(row, 5, account->Extra);
  }
}

// Builds the title block of the printed report, which also holds the whole customer table because
// the print job itself takes just the orders list. Cells are read back from the list, so the
// report shows the formatted values in the list's current row order.
std::string CAllocationDetails::PrintHeader() const {
  const bool extra = m_settings.showExtraCustomerField;
  std::string text =
      fmt::sprintf("\r\n\r\nAllocation Details for ID = %s\r\nAverage Price:  %s\r\n\r\n", m_strId, m_summary);
  text += fmt::sprintf("%-20s %-20s %-20s %-20s %-20s", "Account", "Shares", "Commission", "Type", "Rep");
  if (extra)
    text += m_settings.extraCustomerTitle;
  text += "\r\n\r\n";
  for (int row = 0; row < m_customersList.GetItemCount(); ++row) {
    const auto cell = [&](int column) { return m_customersList.GetItemText(row, column); };
    // Each value is padded on the right to 20 characters; a longer one is not cut and pushes the
    // following columns along.
    text += fmt::sprintf("%-20s %-20s %-20s %-20s %-20s", cell(0), cell(1), cell(2), cell(3), cell(4));
    if (extra)
      text += fmt::sprintf("% 20s", cell(5));
    text += "\r\n";
  }
  return text + "\r\n\r\n";
}

void CAllocationDetails::OnFilePrint() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  CListCtrlPrint job(Services(), GetSafeHwnd());
  job.m_strJobName = "Allocation Details";
  // The job gets a pointer to the window's own list, and the customers travel inside the title
  // text set next.
  job.m_pList = &m_ordersList;
  job.m_strTitle = PrintHeader();
  job.m_strFooter = fmt::sprintf("%s%s", FormatBasketPLStamp(now), kFooterNote);
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
}

// Builds both tables with a tab before every cell, so pasted data starts in the second column of a
// sheet. The loop bounds 7 and 5 match the fixed columns inserted in OnInitDialog.
std::string CAllocationDetails::CopyText() const {
  const bool extra = m_settings.showExtraCustomerField;
  std::string text = fmt::sprintf("Allocation Details for ID = %s\r\nAverage Price:  %s\r\n\r\n", m_strId, m_summary);
  text += "\tBranch\tSeq\tSymbol\tQuan\tQuan Done\tPrice Done\tAcct\n";
  for (int row = 0; row < m_ordersList.GetItemCount(); ++row) {
    for (int column = 0; column < 7; ++column)
      text += "\t" + m_ordersList.GetItemText(row, column);
    text += "\n";
  }
  text += "\n\n\tCustomer\tShares\tCommission\tType\tRep\t";
  if (extra)
    text += m_settings.extraCustomerTitle;
  text += "\n";
  for (int row = 0; row < m_customersList.GetItemCount(); ++row) {
    for (int column = 0; column < 5; ++column)
      text += "\t" + m_customersList.GetItemText(row, column);
    // The sixth cell is written even when the extra column is off, then empty, so rows have the
    // same number of tabs either way.
    text += "\t" + (extra ? m_customersList.GetItemText(row, 5) : std::string()) + "\n";
  }
  return text + "\n\n";
}

void CAllocationDetails::OnEditCopy() {
  // A failed clipboard write is not reported.
  static_cast<void>(Services().clipboard().SetText(CopyText()));
}

// The copy keystroke is taken before the base class sees it, and returning true ends its handling;
// other messages go on to the base class.
bool CAllocationDetails::PreTranslateMessage(const plat::KeyMessage &message) {
  if (plat::IsCopyKeystroke(message, Services().keyboard())) {
    OnEditCopy();
    return true;
  }
  return plat::CDialogModel::PreTranslateMessage(message);
}

} // namespace qel

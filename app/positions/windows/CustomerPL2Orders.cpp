// Orders from the customer P/L window: the close-out list of every stock
// and option position the detail list holds, and the tickets that close
// the selected row's position (order bar, option point-and-click, stop and
// trailing stop), its allocation and its exercise. The window sends
// nothing itself: the trader sends from the list or the ticket it opens.
#include <cctype>
#include <climits>
#include <cstdlib>
#include <ostream>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Turns rows of the detail list into close-out lists, order tickets, allocations and exercises,
// and hands them to m_orderDesk. PositionOf reads the signed position back from the list's text,
// and CloseoutOf turns it into a side and a positive quantity for the stock, option and stop
// tickets. The single-row commands start from SingleSelectedRow and stop quietly when there is not
// exactly one row selected or no desk is set. OnExportForCloseout walks the whole list instead and
// files one list for one customer.
constexpr const char *kCustomerPL2OrdersSource = "CustomerPL";
constexpr const char *kCustomerPL2OrdersTitle = "QEL";
constexpr const char *kCustomerPL2NetOnly = "Only allowed when looking at Net View.";
constexpr const char *kCustomerPL2SeveralAccounts =
    "You are currently viewing more than one customer account, are you sure you want to Close Out?\r\n\r\nOrders will "
    "be placed in your default trading account.";
constexpr const char *kCustomerPL2NoItems = "No items to close out.";
constexpr const char *kCustomerPL2CannotSave = "Cannot save List File.";
constexpr const char *kCustomerPL2NoOptionSlot = "Maximum number of Option Point-n-Clicks are currently displayed.";

// The branch edit's text is used when it is 1 to 4 letters or digits.
bool CustomerPL2OrdersBranchUsable(const std::string &branch) {
  // Too long a text is refused as a whole, not shortened: "ABCDE" makes the caller fall back to
  // the desk's branch.
  if (branch.empty() || branch.size() > 4)
    return false;
  for (const char c : branch)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return false;
  return true;
}

} // namespace

// The PrintTo overloads write these structures as readable text. A side of zero is printed as '0',
// since a NUL character would not be visible.
void PrintTo(const CustomerPLCloseoutItem &item, std::ostream *os) {
  *os << "{" << item.symbol << " " << item.quantity << " " << (item.side ? item.side : '0') << "}";
}

void PrintTo(const CustomerPLCloseoutList &list, std::ostream *os) {
  *os << "{" << list.branch << " " << list.customer << " \"" << list.description << "\":";
  for (const CustomerPLCloseoutItem &item : list.items) {
    *os << " ";
    PrintTo(item, os);
  }
  *os << "}";
}

void PrintTo(const CustomerPLCloseout &c, std::ostream *os) {
  *os << "{" << c.side << " " << c.quantity << " " << c.symbol << " for '" << c.account << "' over " << c.centreOver
      << " under '" << c.underlying << "'" << (c.reuse ? " reuse" : "") << "}";
}

void PrintTo(const CustomerPLStopFill &f, std::ostream *os) {
  *os << "{" << (f.trailing ? "trailing " : "stop ") << f.side << " " << f.quantity << " " << f.symbol << " @"
      << f.trigger << " " << f.route << " " << f.timeInForce << " " << f.branch << " " << f.openClose << " '"
      << f.account << "'}";
}

void PrintTo(const CustomerPLRiskRequest &r, std::ostream *os) {
  *os << "{group '" << r.group << "' accounts";
  for (const std::string &account : r.accounts)
    *os << " " << account;
  *os << " groups";
  for (const std::string &group : r.groups)
    *os << " " << group;
  *os << "}";
}

void CCustomerPL2::SetOrderDesks(CustomerPLOrderDesk *orders, CustomerPLLinkDesk *links,
                                 CustomerPLOwnedWindows *owned) {
  m_orderDesk = orders;
  m_linkDesk = links;
  // The former owned windows are told to forget this window before the pointer is replaced;
  // otherwise they would go on referring to it. Passing the same pointer again skips that. None of
  // the three objects is deleted here.
  if (m_ownedWindows && m_ownedWindows != owned)
    m_ownedWindows->ForgetOwner(*this);
  m_ownedWindows = owned;
}

// Gives the signed position, above zero for long and below for short, or 0 when the cell holds no
// usable figure.
int32_t CCustomerPL2::PositionOf(int row) const {
  const std::string text = StripNumberText(TrimmedCopy(m_detail.GetCellText(row, kColTotalPos)));
  // "_" (and an empty cell) is no position; a figure past the order
  // quantities is refused, never cut down.
  const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(text, "Total Position", -INT_MAX, INT_MAX);
  // A cell that is empty or not a number is ordinary and passes without a log line; other faults,
  // such as a figure out of range, are logged. All of them count as no position.
  if (!read) {
    if (read.error().fault != dov::NumberFault::kNotANumber && read.error().fault != dov::NumberFault::kEmpty)
      BugOutLog(1, kCustomerPL2OrdersSource, __LINE__, "CCustomerPL2: position '%s' of row %d refused: %s",
                text.c_str(), row, read.error().Describe().c_str());
    return 0;
  }
  return *read;
}

// Returns -1 for no selection as well as for several rows, so one test on a negative row covers
// both.
int CCustomerPL2::SingleSelectedRow() const {
  const std::vector<int> rows = m_detail.GetSelectedRows();
  return rows.size() == 1 ? rows.front() : -1;
}

// First in the order of m_accounts, which matters when the window shows several.
std::string CCustomerPL2::FirstAccount() const { return m_accounts.empty() ? std::string() : *m_accounts.begin(); }

CustomerPLCloseout CCustomerPL2::CloseoutOf(int row) const {
  const int32_t n = PositionOf(row);
  CustomerPLCloseout closeout;
  // The side is the one that closes the position: 300 gives Sell 300 and -300 gives Buy 300. At 0
  // the side stays empty, and callers test the quantity before they use the result.
  closeout.side = n >= 1 ? "Sell" : n < 0 ? "Buy" : "";
  closeout.symbol = m_detail.GetCellText(row, kColSymbolQuotes);
  closeout.quantity = n < 0 ? -n : n;
  closeout.account = FirstAccount();
  // Without the desk's setting, centreOver keeps its default value.
  if (m_orderDesk && m_orderDesk->CenterForCloseout())
    closeout.centreOver = GetSafeHwnd();
  return closeout;
}

void CCustomerPL2::OnExportForCloseout() {
  // Both questions come before the button is disabled, so a refusal here leaves it ready for
  // another try.
  if (m_view != kViewNet) {
    MessageBox(kCustomerPL2NetOnly, kCustomerPL2OrdersTitle, plat::kMbOk);
    return;
  }
  // The second button, No, is the default, so pressing Enter does not go ahead with several
  // accounts.
  if (m_accounts.size() > 1 && MessageBox(kCustomerPL2SeveralAccounts, kCustomerPL2OrdersTitle,
                                          plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) != plat::kIdYes)
    return;
  if (!m_orderDesk) {
    BugOutLog(1, kCustomerPL2OrdersSource, __LINE__, "CCustomerPL2::OnExportForCloseout() no list desk");
    return;
  }
  // Enabled again by the next change of view or selection.
  if (HasSurface())
    Surface().Enable(kCloseout, false);

  // Upper case is applied before the check, so "ab1" is used as "AB1". The casts to unsigned char
  // keep toupper within the range it accepts.
  std::string branch = HasSurface() ? TrimmedCopy(Surface().GetText(kBranch)) : std::string();
  for (char &c : branch)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  CustomerPLCloseoutList list;
  list.branch = CustomerPL2OrdersBranchUsable(branch) ? branch : m_orderDesk->Branch();
  // With several accounts the whole list goes to the desk's default customer, as the question
  // above announced. The same customer is used for the security lookups below.
  list.customer = m_accounts.size() == 1 ? *m_accounts.begin() : m_orderDesk->DefaultCustomer();
  list.description = "CloseOut Stocks for Customer " + list.customer;

  // Every row the list holds now, whatever its filter left in it.
  Securities *securities = m_station.PLSecurities();
  for (int row = 0; row < m_detail.GetRowCount(); ++row) {
    // A flat row, or one whose position cannot be read, has nothing to close.
    const int32_t n = PositionOf(row);
    if (n == 0)
      continue;
    const std::string symbol = m_detail.GetCellText(row, kColSymbolQuotes);
    Security *security = securities ? securities->FindOrAdd(symbol, list.customer.c_str(), 0, false) : nullptr;
    // Currencies, futures and symbols without a security stay out.
    if (!security || !(security->IsStock() || security->IsOption()))
      continue;
    // A row of -40 becomes quantity 40 with side 'B', a row of 40 the same quantity with 'S'.
    list.items.push_back({.symbol = symbol, .quantity = n < 0 ? -n : n, .side = n >= 1 ? 'S' : 'B'});
  }
  // Can happen with rows in the list, when all are flat or of a kind that is left out.
  if (list.items.empty()) {
    MessageBox(kCustomerPL2NoItems, kCustomerPL2OrdersTitle, plat::kMbOk);
    return;
  }
  if (!m_orderDesk->FileCloseoutList(list))
    MessageBox(kCustomerPL2CannotSave, kCustomerPL2OrdersTitle, plat::kMbOk);
}

// Opens the order bar for the selected stock row, filled with the closing side and quantity.
void CCustomerPL2::OnCloseOutStock() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  const CustomerPLCloseout closeout = CloseoutOf(row);
  if (closeout.quantity == 0)
    return;
  m_orderDesk->OpenStockOrderBar(closeout);
}

void CCustomerPL2::OnOpenOptionPointNClick() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  CustomerPLCloseout closeout = CloseoutOf(row);
  if (closeout.quantity == 0)
    return;
  Securities *securities = m_station.PLSecurities();
  // If no security is found, the ticket is still opened, with the underlying as CustomerPLCloseout
  // leaves it by default.
  if (Security *security = securities ? securities->FindOrAdd(closeout.symbol, nullptr, 0, false) : nullptr)
    closeout.underlying = security->GetUnderlyingSymbol();
  closeout.reuse = ReusesOptionPointNClick();
  // Of the possible results, kNoFreeSlot alone is reported to the user.
  if (m_orderDesk->OpenOptionTicket(closeout) == CustomerPLOptionTicket::kNoFreeSlot)
    MessageBox(kCustomerPL2NoOptionSlot, kCustomerPL2OrdersTitle,
               plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// Shared by the stop and the trailing stop, which differ in the trailing flag alone.
void CCustomerPL2::RunStop(bool trailing) {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  const CustomerPLCloseout closeout = CloseoutOf(row);
  if (closeout.quantity == 0)
    return;
  // The fill is a starting point for the dialog: a day order that closes the position, on the
  // default route, with the trigger at 0. Its branch is the desk's logon branch, not the text of
  // the branch edit.
  const CustomerPLStopFill fill{.trailing = trailing,
                                .side = closeout.side,
                                .quantity = closeout.quantity,
                                .symbol = closeout.symbol,
                                .trigger = 0,
                                .route = "DEFAULT",
                                .timeInForce = "DAY",
                                .branch = m_orderDesk->LogonBranch(),
                                .openClose = "CLOSE",
                                .account = closeout.account};
  m_orderDesk->RunStopDialog(fill, GetSafeHwnd());
}

void CCustomerPL2::OnStopOrder() { RunStop(false); }

void CCustomerPL2::OnTrailingStop() { RunStop(true); }

void CCustomerPL2::OnAllocate() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  const std::string instr = m_detail.GetCellText(row, kColInstr);
  std::string side = instr;
  // A row without its own Instr text gets the side that built the position, the reverse of
  // CloseoutOf: 300 gives Buy here and Sell there. A flat row leaves the side empty.
  if (instr.empty() || instr == "-") {
    const int32_t n = PositionOf(row);
    side = n >= 1 ? "Buy" : n < 0 ? "Sell" : "";
  }
  m_orderDesk->AllocateFromWindow(std::string(), side, m_detail.GetCellText(row, kColSymbolQuotes));
}

void CCustomerPL2::OnExerciseOption() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  std::string account;
  // The group comes first, then the one account on show, then the desk's default option customer.
  if (m_group)
    account = m_group->GetName();
  else if (m_accounts.size() == 1)
    account = *m_accounts.begin();
  else
    account = m_orderDesk->DefaultOptionCustomer();
  // Covers an empty name from any of the three choices above.
  if (account.empty())
    account = m_orderDesk->DefaultCustomer();
  // The position is passed with its sign, unlike the close-out tickets, which carry a side and a
  // positive quantity.
  m_orderDesk->ExerciseOptions(account, m_detail.GetCellText(row, kColSymbolQuotes), PositionOf(row), GetSafeHwnd());
}

} // namespace qel

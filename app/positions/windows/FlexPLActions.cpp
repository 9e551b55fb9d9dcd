// What the trader does with the flexible P/L window's rows: copies to the
// clipboard (tab-separated, for a spreadsheet), the printout, the row menu
// with its point-and-click, close-out and allocation commands, double
// clicks, and the account and group chooser that fills the account filter.
// Every action reads the row's cells as shown.
#include <ctime>

#include <fmt/printf.h>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustPandLSelectEx.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/positions/windows/FlexPL.h"
#include "app/ui/controls/ListCtrlPrint.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Turns list cell text back into quantities, symbols and accounts, then hands them to the
// clipboard, the printer or one of the desks. A right click builds a menu and dispatches the
// chosen command to the window; the command handlers then read the single selected row, not the
// clicked one. Order and link actions do nothing while their desk is null. Close-outs and the
// printed heading use the filter texts kept by the last Go, which can differ from what is typed in
// the fields now. Log entries from here carry the name below as their source.
constexpr const char *kFlexPLActionsSource = "FlexPL.cpp";
constexpr NumberSettingRow kFlexPLReuseRow = FlagRow("OptionPointNClick", "Reuse", "1", WriteBack::kFlag);
constexpr const char *kFlexPLSecurityTag = "Flex";

// A cell as a spreadsheet reads it: no thousands separators, and "(x)"
// written "-x".
std::string FlexPLPlainNumber(std::string text) {
  // Commas go even when there is no bracket pair. "(1,250.50)" becomes "(1250.50)", then
  // "-1250.50)", then "-1250.50".
  std::erase(text, ',');
  if (text.find('(') == std::string::npos || text.find(')') == std::string::npos)
    return text;
  std::replace(text.begin(), text.end(), '(', '-');
  std::erase(text, ')');
  return text;
}

} // namespace

std::string CFlexPL::CellOf(int row, int column) const { return m_list.GetCellText(row, column); }

// Gives -1 for no selection and for several rows alike, so a command that acts on one position
// does nothing when the choice is ambiguous.
int CFlexPL::SingleSelectedRow() const {
  const std::vector<int> rows = m_list.GetSelectedRows();
  return rows.size() == 1 ? rows.front() : -1;
}

// Commas are dropped before the bracket test, so "(1,500)" passes through "(1500)" to "-1500"
// ahead of the 32-bit read. Text that can't be read yields 0, which the close-out handlers take as
// nothing to close.
int32_t CFlexPL::QuantityFromText(const std::string &text) {
  std::string digits = text;
  std::erase(digits, ',');
  if (!digits.empty() && digits.front() == '(') {
    std::erase(digits, '(');
    std::erase(digits, ')');
    digits = "-" + digits;
  }
  // "_" (nothing held) closes nothing; neither does a text past 32 bits.
  const dov::NumberOr<int32_t> quantity = dov::ReadInt32(digits, "ExQuan");
  if (!quantity) {
    // "_" is an expected cell text, so only other unreadable texts are logged.
    if (text != "_")
      BugOutLog(3, kFlexPLActionsSource, __LINE__, "CFlexPL: %s", quantity.error().Describe().c_str());
    return 0;
  }
  return *quantity;
}

// ---- copy and print

std::string CFlexPL::CopyAllText() const {
  // A column counts as shown when its header item exists and has a width above zero; hiding is by
  // width, not by removal.
  const auto shown = [this](int column) {
    const plat::ListHeaderItem *item = m_list.GetHeaderCtrl().GetItem(column);
    return item && item->width > 0;
  };
  struct FlexPLCopyColumn {
    int column;
    const char *header;
    bool always;
  };
  // The order here is the order of the copied columns, whatever order the trader dragged them
  // into. Symbol, ExQuan and ExPrice are copied even at zero width; the others only while shown.
  const FlexPLCopyColumn columns[] = {
      {kColSymbol, "Symbol", true},   {kColInstr, "Instr", false},     {kColExQuan, "ExQuan", true},
      {kColExPrice, "ExPrice", true}, {kColExMoney, "ExMoney", false}, {kColOrderName, "OrderName", false},
      {kColSeq, "Seq", false},        {kColCust, "Customer", false},   {kColPL, "PL", false},
      {kColVwap, "VWAP", false},
  };
  std::vector<int> copied;
  std::string text;
  for (const FlexPLCopyColumn &column : columns)
    if (column.always || shown(column.column)) {
      copied.push_back(column.column);
      text += std::string(column.header) + "\t";
    }
  text += "\n";
  for (int row = 0; row < m_list.GetRowCount(); ++row) {
    std::string line;
    // Every cell, the last included, is followed by a tab, which matches the heading line, so
    // values stay under their headings.
    for (const int column : copied)
      line += CellOf(row, column) + "\t";
    text += FlexPLPlainNumber(line + "\n");
  }
  return text;
}

void CFlexPL::OnEditCopy() {
  if (m_list.GetRowCount() == 0) {
    MessageBox("There are no items in the Flex P&L to copy", "", plat::kMbOk | plat::kMbIconError);
    return;
  }
  static_cast<void>(Services().clipboard().SetText(CopyAllText()));
}

// Unlike the full copy, this follows the header's on-screen order, skips every zero-width column
// and writes no heading. Tabs stand only between cells: three shown columns give "A", tab, "B",
// tab, "C", newline.
std::string CFlexPL::CopyLinesText(const std::vector<int> &rows) const {
  const plat::ListHeader &header = m_list.GetHeaderCtrl();
  std::vector<int> shown;
  for (const int column : header.GetOrderArray())
    if (const plat::ListHeaderItem *item = header.GetItem(column); item && item->width > 0)
      shown.push_back(column);
  std::string text;
  for (const int row : rows) {
    // Indexes outside the list are skipped, so a stale row number adds no line.
    if (row < 0 || row >= m_list.GetRowCount())
      continue;
    for (size_t i = 0; i < shown.size(); ++i)
      text += FlexPLPlainNumber(CellOf(row, shown[i])) + (i + 1 == shown.size() ? "\n" : "\t");
  }
  return text;
}

void CFlexPL::OnEditCopyLine() {
  const std::vector<int> rows = m_list.GetSelectedRows();
  if (rows.empty()) {
    MessageBox("There are no items to copy", "", plat::kMbOk | plat::kMbIconError);
    return;
  }
  // The line copy walks the order array, so an array of a different length than the column count
  // would lose or misplace cells; nothing is copied then.
  if (m_list.GetHeaderCtrl().GetOrderArray().size() != static_cast<size_t>(m_list.GetColumnCount())) {
    BugOutLog(1, kFlexPLActionsSource, __LINE__, "CFlexPL::OnEditCopyLine(): Couldn't get column order");
    return;
  }
  static_cast<void>(Services().clipboard().SetText(CopyLinesText(rows)));
}

std::string CFlexPL::PrintHeaderText() const {
  return fmt::sprintf("\r\n\r\nFlex P&&L for Branch = %s, Trader = %s, Customer = %s, Symbol = %s\r\n\r\n",
                      m_filterText[kFBranch], m_filterText[kFTrader], m_filterText[kFAccount], m_filterText[kFSymbol]);
}

void CFlexPL::OnPrint() {
  // The C library's classic form of the local time, with its line end.
  const std::time_t now = static_cast<std::time_t>(plat::UnixSecondsFromFileTime(plat::GetLocalFileTime()));
  std::tm local{};
  char stamp[32] = {};
  // The seconds already stand for local time, so they are broken down with the UTC function;
  // localtime_r would apply the zone offset a second time. If either call fails the stamp is empty
  // and the footer holds just the notice.
  if (!gmtime_r(&now, &local) || !asctime_r(&local, stamp))
    stamp[0] = '\0';
  CListCtrlPrint job(Services(), GetSafeHwnd());
  job.m_strJobName = kTitle;
  job.m_pList = &m_list;
  job.m_strTitle = PrintHeaderText();
  job.m_strFooter =
      fmt::sprintf("%s%s", stamp, "This report is not to be relied upon as an official confirmation of any trade.");
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
}

// ---- the row menu and double clicks

std::vector<plat::PopupMenuItem> CFlexPL::RowMenu(int row) const {
  // A row with no quote symbol gets an empty menu, and the right click then shows nothing.
  const std::string symbol = TrimmedCopy(CellOf(row, kColSymbolQuotes));
  if (symbol.empty())
    return {};
  std::vector<plat::PopupMenuItem> menu = {
      {.id = kCmdStockPnc, .label = "&Stock PNC..."},
      {.id = kCmdOptionPnc, .label = "&Option PNC..."},
      {.id = kCmdOptionPncLite, .label = "Option PNC &Lite..."},
      {},
      {.id = kCmdCopyLine, .label = "Copy line"},
  };
  // Allocation is offered for symbols that are not options, currencies or multileg, and not while
  // the window shows an allocation account.
  const bool plain = !IsOptionCurrencyOrMultileg(symbol.c_str());
  const bool option = IsOptionSymbol(symbol.c_str());
  if (plain && !m_allocationAccount) {
    menu.push_back({});
    menu.push_back({.id = kCmdAllocate, .label = "Allocate..."});
  }
  const std::string &account = m_filterText[kFAccount];
  // The close-out sends the filter text as its account, so it must name exactly one: a wildcard, a
  // space or a comma rules it out. "AB12" qualifies; "AB*" and "AB12,AB13" don't.
  const bool oneAccount = !account.empty() && account.find_first_of("* ,") == std::string::npos;
  // Each-position mode without the instruction split is required as well, since the close-out
  // takes its side and size from the sign and amount of the row's ExQuan.
  if (oneAccount && m_mode == Mode::kEachPosition && !m_switches.eachInstruction && !m_allocationAccount &&
      (option || plain)) {
    menu.push_back({});
    menu.push_back({.id = option ? int(kCmdCloseOutOption) : int(kCmdCloseOutStock), .label = "Close Out Position..."});
  }
  return menu;
}

void CFlexPL::OnRowRightClick(int row, int x, int y) {
  const std::vector<plat::PopupMenuItem> menu = RowMenu(row);
  if (menu.empty())
    return;
  const int command = Services().menus().TrackPopupMenu(menu, x, y, GetSafeHwnd());
  // "Option PNC Lite" has no handler here.
  if (command != 0 && command != kCmdOptionPncLite)
    Dispatch(plat::kWmCommand, plat::MakeWParam(static_cast<uint16_t>(command), 0), 0);
}

void CFlexPL::OnRowDoubleClick(int row, int column) {
  if (row < 0 || row >= m_list.GetRowCount() || !m_linkDesk)
    return;
  const std::string account = CellOf(row, kColCust);
  // The account column is handled apart from the rest: an empty account cell ends here and doesn't
  // fall through to opening a trade window.
  if (column == kColCust) {
    if (!account.empty())
      m_linkDesk->OpenAccountWindow(account);
    return;
  }
  std::string symbol = CellOf(row, kColSymbolQuotes);
  if (IsOptionSymbol(symbol.c_str())) {
    // The link desk and the securities lookup get the option symbol with underscores in place of
    // the spaces shown in the cell.
    std::replace(symbol.begin(), symbol.end(), ' ', '_');
    m_linkDesk->SetCurrentSecurity(symbol);
    Securities *securities = m_station.PLSecurities();
    // The window opens on the underlying, which only the security can supply. Without one nothing
    // opens, though the current security has already been set.
    if (Security *security = securities ? securities->FindOrAdd(symbol, nullptr, 0, false) : nullptr)
      m_linkDesk->OpenOptionPointNClick(security->GetUnderlyingSymbol(), symbol, ReadSetting(kFlexPLReuseRow) != 0,
                                        account);
    return;
  }
  if (IsCurrencySymbol(symbol.c_str())) {
    m_linkDesk->OpenFxTrade(symbol, account);
    return;
  }
  m_linkDesk->SetCurrentSecurity(symbol);
  m_linkDesk->OpenStockPointNClick(symbol, account);
}

void CFlexPL::OnOptionPointNClick() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_linkDesk)
    return;
  const bool reuse = ReadSetting(kFlexPLReuseRow) != 0;
  const std::string symbol = CellOf(row, kColSymbolQuotes);
  const std::string account = CellOf(row, kColCust);
  m_linkDesk->SetCurrentSecurity(symbol);
  // A symbol that is not an option serves as the underlying itself, with the option left empty. An
  // option needs its security first to learn the underlying.
  if (!IsOptionSymbol(symbol.c_str())) {
    m_linkDesk->OpenOptionPointNClick(symbol, std::string(), reuse, account);
    return;
  }
  Securities *securities = m_station.PLSecurities();
  if (Security *security = securities ? securities->FindOrAdd(symbol, kFlexPLSecurityTag, 0, false) : nullptr)
    m_linkDesk->OpenOptionPointNClick(security->GetUnderlyingSymbol(), symbol, reuse, account);
}

void CFlexPL::OnStockPointNClick() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_linkDesk)
    return;
  const std::string symbol = CellOf(row, kColSymbolQuotes);
  m_linkDesk->SetCurrentSecurity(symbol);
  // Stock entry on an option row goes to the option's underlying. Both paths pass an empty
  // account.
  if (!IsOptionSymbol(symbol.c_str())) {
    m_linkDesk->OpenStockPointNClick(symbol, std::string());
    return;
  }
  Securities *securities = m_station.PLSecurities();
  if (Security *security = securities ? securities->FindOrAdd(symbol, kFlexPLSecurityTag, 0, false) : nullptr)
    m_linkDesk->OpenStockPointNClick(security->GetUnderlyingSymbol(), std::string());
}

// ---- close-outs and allocation

void CFlexPL::OnCloseOutStockPosition() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  const int32_t quantity = QuantityFromText(CellOf(row, kColExQuan));
  if (quantity == 0)
    return;
  // Closing trades the opposite side with a positive size: ExQuan "(1,500)" reads as -1500 and
  // becomes Buy 1500, while "200" becomes Sell 200.
  m_orderDesk->OpenStockOrderBar(CustomerPLCloseout{
      .side = quantity > 0 ? "Sell" : "Buy",
      .symbol = CellOf(row, kColSymbolQuotes),
      .quantity = quantity > 0 ? quantity : -quantity,
      .account = m_filterText[kFAccount],
      .centreOver = m_orderDesk->CenterForCloseout() ? GetSafeHwnd() : 0,
  });
}

void CFlexPL::OnCloseOutOptionPosition() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  const int32_t quantity = QuantityFromText(CellOf(row, kColExQuan));
  if (quantity == 0)
    return;
  CustomerPLCloseout closeout{
      .side = quantity > 0 ? "Sell" : "Buy",
      .symbol = CellOf(row, kColSymbolQuotes),
      .quantity = quantity > 0 ? quantity : -quantity,
      .account = m_filterText[kFAccount],
      .centreOver = m_orderDesk->CenterForCloseout() ? GetSafeHwnd() : 0,
  };
  // The underlying is filled in only when the security is found; the ticket is requested either
  // way.
  Securities *securities = m_station.PLSecurities();
  if (Security *security = securities ? securities->FindOrAdd(closeout.symbol, nullptr, 0, false) : nullptr)
    closeout.underlying = security->GetUnderlyingSymbol();
  closeout.reuse = true;
  // Running out of ticket slots is the one outcome reported to the trader.
  if (m_orderDesk->OpenOptionTicket(closeout) == CustomerPLOptionTicket::kNoFreeSlot)
    MessageBox("Maximum number of Option Point-n-Clicks are currently displayed.", "",
               plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void CFlexPL::OnAllocate() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_orderDesk)
    return;
  std::string side = CellOf(row, kColInstr);
  // "-" names no side, so it is taken from the sign of the quantity. This is the position's own
  // side, not the closing one: 300 gives Buy, -300 gives Sell, and 0 or unreadable text gives an
  // empty side that is still passed on.
  if (side == "-") {
    const int32_t quantity = QuantityFromText(CellOf(row, kColExQuan));
    side = quantity > 0 ? "Buy" : quantity < 0 ? "Sell" : "";
  }
  // With no branch filter the station's own branch is used.
  const std::string branch = m_filterText[kFBranch].empty() ? m_station.Branch() : m_filterText[kFBranch];
  m_orderDesk->AllocateFromWindow(branch, side, CellOf(row, kColSymbolQuotes));
}

// ---- the account chooser

std::string CFlexPL::AccountsFromSelection(const std::string &selection, const CustomerPositionCollection *positions) {
  // The trailing space ends the last word like the others, so each search for a space in the split
  // below succeeds and the loop terminates.
  std::string text = TrimmedCopy(selection) + " ";
  std::vector<std::string> names;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find(' ', at);
    if (end != at)
      names.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // Spaces on both sides make this a whole-word test: "AB1" is not found in "AB12".
  const auto holds = [&text](const std::string &word) {
    return (" " + text).find(" " + word + " ") != std::string::npos;
  };
  // The loop runs over the words split off beforehand because text changes inside it. Appended
  // members are therefore not expanded, even if one looks like a group name.
  for (std::string name : names) {
    if (name.size() > 31)
      name.resize(31);
    if (name.rfind("GROUP-", 0) != 0)
      continue;
    // The match starts at the space before the word in the padded copy, so its position equals the
    // word's own index in text. One extra character is erased to take the following space along.
    if (const size_t at = (" " + text).find(" " + name + " "); at != std::string::npos)
      text.erase(at, name.size() + 1);
    // The six characters skipped are "GROUP-". An unknown group, or a null collection, adds no
    // accounts.
    const CustomerGroup *group = positions ? positions->FindGroup(name.substr(6)) : nullptr;
    if (!group)
      continue;
    for (const std::string &member : group->GetMembers())
      if (!holds(member))
        text += member + " ";
  }
  text = TrimmedCopy(text);
  std::replace(text.begin(), text.end(), ' ', ',');
  return text;
}

void CFlexPL::OnChooseAccounts() {
  CCustPandLSelectEx chooser(Services(), m_station, nullptr, CCustPandLSelectEx::Mode::kCustomerPL, true);
  // The surface is checked after the modal loop, since the window may have lost it while the
  // chooser was open.
  if (chooser.DoModal(GetSafeHwnd()) != plat::kIdOk || !HasSurface())
    return;
  // Only the field's text changes here; the kept filter and the rows stay as they are.
  Surface().SetText(kAccount, AccountsFromSelection(chooser.GetSelection(), m_station.PLPositions()));
  Surface().SetFocus(kSymbol);
}

} // namespace qel

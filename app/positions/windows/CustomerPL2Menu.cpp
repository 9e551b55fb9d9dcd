// Where the customer P/L window leads: the detail list's row menu and its
// point-and-click commands, the double clicks of the detail and account
// lists, the risk-analysis buttons and the cash-balance and margin windows
// the P/L window keeps for itself.
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Connects the detail and account lists and the window's buttons to the other windows they open.
// BindRowCommands ties command ids and list clicks to the handlers; a right click builds a menu
// with PositionMenu and sends the chosen id back through Dispatch, so menu entries and buttons
// reach their handlers by the same route. The handlers read the symbol from the list and pass it
// with an account to m_linkDesk, or do nothing when that desk is not set. Cash-balance and margin
// work goes to m_ownedWindows under the same condition.
constexpr NumberSettingRow kCustomerPL2MenuReuseRow = FlagRow("OptionPointNClick", "Reuse", "1", WriteBack::kFlag);
constexpr const char *kCustomerPL2MenuOneCustomer = "You can only select one customer";

} // namespace

// The lambdas hold this, so they may run only while the window exists.
void CCustomerPL2::BindRowCommands() {
  OnCommand(kCloseout, [this] { OnExportForCloseout(); });
  OnCommand(kCmdCloseOutStock, [this] { OnCloseOutStock(); });
  OnCommand(kCmdCloseOutOption, [this] { OnOpenOptionPointNClick(); });
  OnCommand(kCmdStopOrder, [this] { OnStopOrder(); });
  OnCommand(kCmdTrailingStop, [this] { OnTrailingStop(); });
  OnCommand(kCmdAllocate, [this] { OnAllocate(); });
  OnCommand(kCmdExercise, [this] { OnExerciseOption(); });
  OnCommand(kCmdStockPnc, [this] { OnStockPNC(); });
  OnCommand(kCmdOptionPnc, [this] { OnOptionPNC(); });
  OnCommand(kCmdOptionPncLite, [this] { OnOptionPNCLite(); });
  OnCommand(kQelRisk, [this] { OnQelRiskAnalysis(); });
  OnCommand(kTarv6Risk, [this] { OnTarv6RiskAnalysis(); });
  OnCommand(kCashBalDetails, [this] { OnCashBalanceDetails(); });
  // The pointer is tested when the button is pressed, not when it is bound, so SetOrderDesks may
  // be called before or after this method.
  OnCommand(kCalcRegT, [this] {
    if (m_ownedWindows)
      m_ownedWindows->CalcRegT(*this);
  });
  m_detail.m_onRightClick = [this](int row, int x, int y) { OnPositionRightClick(row, x, y); };
  m_summary.m_onClick = [this](int row, int column) { OnSummaryClick(row, column); };
  m_detail.m_onDoubleClick = [this](int row) { OnPositionDoubleClick(row); };
  m_accountList.m_onDoubleClick = [this](int row) { OnAccountDoubleClick(row); };
}

// Read from the settings at each call, so a changed setting counts from the next opening.
bool CCustomerPL2::ReusesOptionPointNClick() const { return ReadSetting(kCustomerPL2MenuReuseRow) != 0; }

// Builds the entries from the row's symbol, the view and the accounts on show. An empty item
// separates two groups. The handlers get no row from the menu: they ask SingleSelectedRow.
std::vector<plat::PopupMenuItem> CCustomerPL2::PositionMenu(int row) const {
  const std::string symbol = TrimmedCopy(m_detail.GetCellText(row, kColSymbolQuotes));
  std::vector<plat::PopupMenuItem> menu = {
      {.id = kCmdStockPnc, .label = "&Stock PNC..."},
      {.id = kCmdOptionPnc, .label = "&Option PNC..."},
      {.id = kCmdOptionPncLite, .label = "Option PNC &Lite..."},
      {},
      {.id = kCmdCopyLine, .label = "Copy line"},
  };
  const bool net = m_view == kViewNet;
  const auto add = [&menu](int id, const char *label, bool grayed = false) {
    menu.push_back({.id = id, .label = label, .grayed = grayed});
  };
  if (!IsOptionCurrencyOrMultileg(symbol.c_str())) {
    menu.push_back({});
    add(kCmdAllocate, "Allocate...");
    // Closing and stop entries need the net view, as buys or sells alone do not show what is left
    // to close.
    if (net && !m_allocationAccount) {
      menu.push_back({});
      add(kCmdCloseOutStock, "Close Out Position...");
      add(kCmdStopOrder, "Stop Order...");
      add(kCmdTrailingStop, "Trailing Stop...");
    }
  }
  if (IsOptionSymbol(symbol.c_str()) && !m_allocationAccount) {
    // The customer record is the group's, or the one account's.
    std::string customer;
    if (m_group)
      customer = m_group->GetName();
    else if (m_accounts.size() == 1)
      customer = *m_accounts.begin();
    // Exercise needs all of these: net view, display type 3, a desk that allows it, a known
    // in-house customer, a long position and the right to trade options. A row with -5 contracts
    // therefore gets the entry grayed, not left out. The order matters: m_linkDesk is tested
    // before it is used, and an empty customer is not looked up.
    const bool exercise = net && m_displayType == 3 && m_linkDesk && m_linkDesk->ExerciseEnabled() &&
                          !customer.empty() && m_linkDesk->IsInHouseCustomer(customer) && PositionOf(row) > 0 &&
                          m_linkDesk->MayTradeOptions();
    menu.push_back({});
    add(kCmdExercise, "E&xercise Option...", !exercise);
    add(kCmdAllocate, "Allocate...");
    // Closing an option also needs exactly one account, a condition the stock entries above do not
    // have.
    if (net && m_accounts.size() == 1) {
      menu.push_back({});
      add(kCmdCloseOutOption, "Close Out Position...");
      add(kCmdStopOrder, "Stop Order...");
      add(kCmdTrailingStop, "Trailing Stop...");
    }
  }
  return menu;
}

void CCustomerPL2::OnPositionRightClick(int row, int x, int y) {
  // Also a click below the last row: no symbol, no menu.
  if (TrimmedCopy(m_detail.GetCellText(row, kColSymbolQuotes)).empty())
    return;
  // The result is 0 when the menu is closed without a choice.
  const int command = Services().menus().TrackPopupMenu(PositionMenu(row), x, y, GetSafeHwnd());
  if (command != 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(static_cast<uint16_t>(command), 0), 0);
}

// Opens the stock window for the selected row; an option is replaced by its underlying first.
void CCustomerPL2::OnStockPNC() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_linkDesk)
    return;
  const std::string symbol = m_detail.GetCellText(row, kColSymbolQuotes);
  // With several accounts or none, the account is left empty instead of picking one.
  const std::string account = m_accounts.size() == 1 ? *m_accounts.begin() : std::string();
  m_linkDesk->SetCurrentSecurity(symbol);
  if (!IsOptionSymbol(symbol.c_str())) {
    m_linkDesk->OpenStockPointNClick(symbol, account);
    return;
  }
  Securities *securities = m_station.PLSecurities();
  // Without a security there is no underlying to name, so no window opens, though the desk's
  // current security has been set by then.
  if (Security *security = securities ? securities->FindOrAdd(symbol, m_selection.c_str(), 0, false) : nullptr)
    m_linkDesk->OpenStockPointNClick(security->GetUnderlyingSymbol(), account);
}

// A stock goes in as the underlying with no option chosen; an option goes in as its underlying
// plus the option itself.
void CCustomerPL2::OnOptionPNC() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_linkDesk)
    return;
  const std::string symbol = m_detail.GetCellText(row, kColSymbolQuotes);
  const std::string account = m_accounts.size() == 1 ? *m_accounts.begin() : std::string();
  m_linkDesk->SetCurrentSecurity(symbol);
  if (!IsOptionSymbol(symbol.c_str())) {
    m_linkDesk->OpenOptionPointNClick(symbol, std::string(), ReusesOptionPointNClick(), account);
    return;
  }
  Securities *securities = m_station.PLSecurities();
  if (Security *security = securities ? securities->FindOrAdd(symbol, m_selection.c_str(), 0, false) : nullptr)
    m_linkDesk->OpenOptionPointNClick(security->GetUnderlyingSymbol(), symbol, ReusesOptionPointNClick(), account);
}

// The lite window takes the symbol as it stands, so no underlying is looked up.
void CCustomerPL2::OnOptionPNCLite() {
  const int row = SingleSelectedRow();
  if (row < 0 || !m_linkDesk)
    return;
  const std::string symbol = m_detail.GetCellText(row, kColSymbolQuotes);
  m_linkDesk->SetCurrentSecurity(symbol);
  m_linkDesk->ShowInOptionPointNClickLite(symbol, m_accounts.size() == 1 ? *m_accounts.begin() : std::string());
}

// Tries option, then currency, and treats whatever is left as a stock. A currency opens its trade
// window without becoming the current security.
void CCustomerPL2::OnPositionDoubleClick(int row) {
  if (row < 0 || row >= m_detail.GetRowCount() || !m_linkDesk)
    return;
  std::string symbol = m_detail.GetCellText(row, kColSymbolQuotes);
  const std::string account = m_accounts.size() == 1 ? *m_accounts.begin() : std::string();
  if (IsOptionSymbol(symbol.c_str())) {
    // The list's spaces become underscores before the symbol is used, so "A B" is looked up as
    // "A_B".
    for (char &c : symbol)
      if (c == ' ')
        c = '_';
    m_linkDesk->SetCurrentSecurity(symbol);
    Securities *securities = m_station.PLSecurities();
    if (Security *security = securities ? securities->FindOrAdd(symbol, m_selection.c_str(), 0, false) : nullptr)
      m_linkDesk->OpenOptionPointNClick(security->GetUnderlyingSymbol(), symbol, ReusesOptionPointNClick(), account);
    return;
  }
  if (IsCurrencySymbol(symbol.c_str())) {
    m_linkDesk->OpenFxTrade(symbol, account);
    return;
  }
  m_linkDesk->SetCurrentSecurity(symbol);
  m_linkDesk->OpenStockPointNClick(symbol, account);
}

// An account row opens that account's window; a row with an empty account cell is ignored.
void CCustomerPL2::OnAccountDoubleClick(int row) {
  if (row < 0 || row >= m_accountList.GetRowCount() || !m_linkDesk)
    return;
  const std::string account = m_accountList.GetCellText(row, kColAccount);
  if (!account.empty())
    m_linkDesk->OpenAccountWindow(account);
}

void CCustomerPL2::OnQelRiskAnalysis() {
  if (!m_linkDesk)
    return;
  CustomerPLRiskRequest request;
  if (m_group) {
    request.group = m_group->GetName();
  } else {
    // The added space gives the last word an end too, so find succeeds for each word and end + 1
    // is a valid step. "GROUP-A 123" yields group "A" and account "123"; the scan stops when at
    // reaches 12, the length with the space.
    const std::string text = TrimmedCopy(m_selection) + " ";
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find(' ', at);
      const std::string word = text.substr(at, end - at);
      at = end + 1;
      if (word.empty())
        continue;
      // The prefix has six characters, hence substr(6).
      if (word.rfind("GROUP-", 0) == 0)
        request.groups.push_back(word.substr(6));
      else
        request.accounts.push_back(word);
    }
  }
  m_linkDesk->OpenQelRiskAnalysis(request);
}

void CCustomerPL2::OnTarv6RiskAnalysis() {
  if (!m_linkDesk)
    return;
  if (m_group) {
    m_linkDesk->OpenTarv6RiskAnalysis(m_group->GetName());
  } else if (m_accounts.size() == 1) {
    // With one account the selection's text is passed, trimmed, instead of the entry in
    // m_accounts.
    m_linkDesk->OpenTarv6RiskAnalysis(TrimmedCopy(m_selection));
  } else {
    // The report opens first and stays without an account.
    m_linkDesk->OpenTarv6RiskAnalysis(std::string());
    MessageBox(kCustomerPL2MenuOneCustomer, "QEL", plat::kMbOk | plat::kMbIconError);
  }
}

void CCustomerPL2::OnCashBalanceDetails() {
  if (m_ownedWindows)
    m_ownedWindows->ShowCashBalances(*this);
}

// Does nothing until SetOrderDesks has supplied the owned windows; the margin refresh below works
// the same way.
void CCustomerPL2::RefreshCashBalances() {
  if (m_ownedWindows)
    m_ownedWindows->RefreshCashBalances(*this);
}

void CCustomerPL2::RefreshMarginRequirements() {
  if (m_ownedWindows)
    m_ownedWindows->RefreshMarginRequirements(*this);
}

} // namespace qel

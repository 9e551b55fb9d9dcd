/*
 * Answers the P/L windows' questions by passing each one to the role that knows, and carries
 * refresh requests back to the open windows. The constructor hands the opener and the base
 * currency slot pointers into this object and the destructor takes them back, so both roles have
 * to outlive it. Roles held by pointer are tested before use, and a missing one makes the call do
 * nothing or answer null, zero or false. The point-and-click callbacks and the menu sink arrive
 * later through setters; until then those refreshes are dropped, while the menu's lines are kept.
 */
#include "app/positions/windows/CustomerPLWindowsStation.h"

#include <utility>

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/windows/FlexPLStation.h"

namespace qel {

CustomerPLWindowsStation::CustomerPLWindowsStation(Roles roles) : m_roles(roles) {
  if (m_roles.opener) {
    m_roles.opener->SetPLRefresh(&m_open);
    m_roles.opener->SetPLMenu(this);
  }
  if (m_roles.listeners)
    m_roles.listeners->SetListener(BaseCurrencySlot::kCustomerPL, this);
}

CustomerPLWindowsStation::~CustomerPLWindowsStation() {
  // The windows close while the opener is still attached and all members are alive.
  m_open.CloseAll();
  if (m_roles.opener) {
    m_roles.opener->SetPLRefresh(nullptr);
    m_roles.opener->SetPLMenu(nullptr);
  }
  // The slot is cleared only while it still names this object, so a listener set there afterwards
  // stays in place.
  if (m_roles.listeners && m_roles.listeners->GetListener(BaseCurrencySlot::kCustomerPL) == this)
    m_roles.listeners->SetListener(BaseCurrencySlot::kCustomerPL, nullptr);
}

void CustomerPLWindowsStation::OpenCustomerPL(const std::string &accounts) {
  // An empty rectangle, position view 1, no break-down and view selector 0 stand where a saved
  // window brings its own values; the last flag is true only for saved ones.
  if (m_roles.opener)
    m_roles.opener->OpenCustomerPL(accounts, LayoutRect{}, 1, false, 0, false);
}

void CustomerPLWindowsStation::SetFlexPL(FlexPLStation *flex) {
  // The station pointer, used for fills, and the holder given to the open windows change together;
  // null detaches both. Neither is owned here.
  m_flex = flex;
  m_open.SetFlexPL(flex ? &flex->Holder() : nullptr);
}

// ---- CustomerPLStation

CustomerPositionCollection *CustomerPLWindowsStation::PLPositions() { return m_roles.positions; }

Securities *CustomerPLWindowsStation::PLSecurities() { return m_roles.quotes.GetSecurities(); }

bool CustomerPLWindowsStation::IsMyCustomer(const std::string &account) {
  return m_roles.accounts.IsMyCustomer(account);
}

bool CustomerPLWindowsStation::IsMyAllocationAccount(const std::string &account) {
  return m_roles.accounts.IsMyAllocationAccount(account);
}

bool CustomerPLWindowsStation::IsStartupMode() { return m_roles.customers.Appliers().IsStartupMode(); }

std::string CustomerPLWindowsStation::BaseCurrency() { return m_roles.baseCurrency.Get(); }

double CustomerPLWindowsStation::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::string CustomerPLWindowsStation::FormatRate(const std::string &from, const std::string &to) {
  return FormatCurrencyConversionRate(m_roles.foundation, from, to);
}

double CustomerPLWindowsStation::CostPerUnit(const std::string &symbol) {
  return m_roles.starting ? m_roles.starting->Starting().GetCostBasis(symbol) : 0;
}

bool CustomerPLWindowsStation::CostOfPositionEnabled() { return m_roles.settings.costOfPositionEnabled; }

// The qualified name reaches the free function; without it the lookup would stop at this method.
bool CustomerPLWindowsStation::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_roles.foundation.GetBranch()); }

std::string CustomerPLWindowsStation::Branch() { return m_roles.foundation.GetBranch(); }

bool CustomerPLWindowsStation::CanTradeAnyAccount() {
  return m_roles.rights && m_roles.rights->CanTradeAccount(std::string());
}

// ---- CustomerPLOpener

void CustomerPLWindowsStation::OpenCustomerPLWindow(const PlWindowEntry &saved) {
  // Only a stored break-down of exactly 1 turns it on; 0 or 2 both count as off.
  if (m_roles.opener)
    m_roles.opener->OpenCustomerPL(saved.account, saved.rect, saved.positionView, saved.breakDown == 1,
                                   saved.viewSelector, true);
}

// ---- PositionWindows

void CustomerPLWindowsStation::RefreshCustomerProfitLoss(const std::string &account, int flag) {
  // Any nonzero flag becomes true, so 1 and 2 mark the windows alike.
  if (!account.empty())
    m_open.SetRefreshFlag(account, flag != 0);
}

void CustomerPLWindowsStation::RefreshStockPointNClick(const std::string &account) {
  if (m_stockPointNClick)
    m_stockPointNClick(account);
}

void CustomerPLWindowsStation::UpdateFlexibleProfitLoss(DotOrder &order, const std::string &secondAccount) {
  if (m_flex)
    m_flex->OnOrderPositionChange(order, secondAccount);
}

void CustomerPLWindowsStation::RefreshOptionPointNClick(const std::string &account) {
  if (m_optionPointNClick)
    m_optionPointNClick(account);
}

void CustomerPLWindowsStation::AddAccountSymbol(const std::string &account, const std::string &symbol) {
  if (m_roles.accountSymbols && !account.empty())
    m_roles.accountSymbols->AddAccountSymbol(account, symbol);
}

void CustomerPLWindowsStation::SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) {
  // The lines are stored before the sink hears of them, so a sink set later can still be given the
  // current list.
  m_menuEntries = entries;
  if (m_menuSink)
    m_menuSink(m_menuEntries);
}

// ---- CustomerPLFrameLinks

void CustomerPLWindowsStation::SetStockPointNClickRefresh(std::function<void(const std::string &)> refresh) {
  // This replaces the earlier callback; an empty function turns the refresh off again.
  m_stockPointNClick = std::move(refresh);
}

void CustomerPLWindowsStation::SetOptionPointNClickRefresh(std::function<void(const std::string &)> refresh) {
  m_optionPointNClick = std::move(refresh);
}

void CustomerPLWindowsStation::SetMenuSink(std::function<void(const std::vector<PLMenuEntry> &)> sink) {
  m_menuSink = std::move(sink);
  // A new sink gets the stored lines at once, even when there are none, and need not wait for the
  // next change.
  if (m_menuSink)
    m_menuSink(m_menuEntries);
}

} // namespace qel

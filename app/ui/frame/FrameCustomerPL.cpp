/*
 * Connects the customer P/L windows with positions, rates, account rights and the P/L menu. The
 * constructor registers this object with the opener and the base currency, and the destructor
 * undoes that. Refresh requests from positions and order appliers set flags on the open windows,
 * and menu entries are kept so that a menu attached later still gets them. Each source may be
 * null, and the calls that depend on it then do nothing or give a neutral answer.
 */
#include "app/ui/frame/FrameCustomerPL.h"

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StartingPositions.h"
#include "app/ui/frame/FrameFlexPL.h"

namespace qel {

FrameCustomerPL::FrameCustomerPL(CBarDoc &doc, const FrameDocumentRoles &roles, Sources sources)
    : m_doc(doc), m_roles(roles), m_sources(sources) {
  // The opener keeps raw pointers to m_open and to this object, so it must live until the
  // destructor has taken them back.
  if (m_sources.opener) {
    m_sources.opener->SetPLRefresh(&m_open);
    m_sources.opener->SetPLMenu(this);
  }
  m_doc.BaseCurrency().SetListener(BaseCurrencySlot::kCustomerPL, this);
}

FrameCustomerPL::~FrameCustomerPL() {
  m_open.CloseAll();
  if (m_sources.opener) {
    m_sources.opener->SetPLRefresh(nullptr);
    m_sources.opener->SetPLMenu(nullptr);
  }
  // The slot is cleared only while it still holds this object, so a listener that took it over
  // later stays registered.
  if (m_doc.BaseCurrency().GetListener(BaseCurrencySlot::kCustomerPL) == this)
    m_doc.BaseCurrency().SetListener(BaseCurrencySlot::kCustomerPL, nullptr);
}

void FrameCustomerPL::OpenCustomerPL(const std::string &accounts) {
  if (m_sources.opener)
    m_sources.opener->OpenCustomerPL(accounts, LayoutRect{}, 1, false, 0, false);
}

void FrameCustomerPL::SetFlexPL(FrameFlexPL *flex) {
  m_flex = flex;
  // The frame and the windows' holder change together, because both point into the same object.
  // Pass null before that object is destroyed.
  m_open.SetFlexPL(flex ? &flex->Holder() : nullptr);
}

// ---- CustomerPLStation

CustomerPositionCollection *FrameCustomerPL::PLPositions() { return m_sources.positions; }

Securities *FrameCustomerPL::PLSecurities() { return m_roles.quotes.GetSecurities(); }

bool FrameCustomerPL::IsMyCustomer(const std::string &account) { return m_doc.IsMyCustomer(account); }

bool FrameCustomerPL::IsMyAllocationAccount(const std::string &account) { return m_doc.IsMyAllocationAccount(account); }

bool FrameCustomerPL::IsStartupMode() { return m_roles.appliers.IsStartupMode(); }

std::string FrameCustomerPL::BaseCurrency() { return m_doc.BaseCurrency().Get(); }

double FrameCustomerPL::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::string FrameCustomerPL::FormatRate(const std::string &from, const std::string &to) {
  return FormatCurrencyConversionRate(m_roles.foundation, from, to);
}

double FrameCustomerPL::CostPerUnit(const std::string &symbol) {
  // Without starting positions the cost per unit is 0.
  return m_sources.starting ? m_sources.starting->Starting().GetCostBasis(symbol) : 0;
}

bool FrameCustomerPL::CostOfPositionEnabled() { return m_roles.settings.costOfPositionEnabled; }

// The qualifier is needed because the member of the same name hides the free function, and the
// call would not compile without it.
bool FrameCustomerPL::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_doc.GetBranch()); }

std::string FrameCustomerPL::Branch() { return m_doc.GetBranch(); }

// The empty account stands for any account in this question.
bool FrameCustomerPL::CanTradeAnyAccount() { return m_doc.CanTradeAccount(std::string()); }

// ---- CustomerPLOpener

void FrameCustomerPL::OpenCustomerPLWindow(const PlWindowEntry &saved) {
  // Only a breakDown of 1 becomes true; 0 or 2 gives false. The closing true sets a saved window
  // apart from one opened by OpenCustomerPL, which passes false and an empty rectangle.
  if (m_sources.opener)
    m_sources.opener->OpenCustomerPL(saved.account, saved.rect, saved.positionView, saved.breakDown == 1,
                                     saved.viewSelector, true);
}

// ---- PositionWindows

void FrameCustomerPL::RefreshCustomerProfitLoss(const std::string &account, int flag) {
  // An empty account marks nothing. Any flag other than 0 is passed on as true.
  if (!account.empty())
    m_open.SetRefreshFlag(account, flag != 0);
}

void FrameCustomerPL::UpdateFlexibleProfitLoss(DotOrder &order, const std::string &secondAccount) {
  if (m_flex)
    m_flex->OnOrderPositionChange(order, secondAccount);
}

void FrameCustomerPL::AddAccountSymbol(const std::string &account, const std::string &symbol) {
  if (m_sources.accountSymbols && !account.empty())
    m_sources.accountSymbols->AddAccountSymbol(account, symbol);
}

void FrameCustomerPL::SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) {
  // Stored before the sink is called, and also when there is none, so that SetMenuSink can replay
  // the latest list. Each call replaces the whole list.
  m_menuEntries = entries;
  if (m_menuSink)
    m_menuSink(m_menuEntries);
}

void FrameCustomerPL::SetMenuSink(std::function<void(const std::vector<PLMenuEntry> &)> sink) {
  m_menuSink = std::move(sink);
  if (m_menuSink)
    m_menuSink(m_menuEntries);
}

} // namespace qel

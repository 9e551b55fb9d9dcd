/*
 * Turns the router's customer news into the station's state and shows the result on the screen.
 * Connect collects the station, the send path and the display, registers the element handlers and
 * provides the module's interfaces; from then on the handlers and the callers of those interfaces
 * drive the methods below. The station and send pointers are used unchecked after Connect, while
 * the display and the blotter's account rows are tested at each use. The trader's rights, the
 * current security and the trace switch are kept here, and the default accounts live in the
 * station's settings with a copy in the send path.
 */
#include "app/orders/appliers/CustomersModule.h"

#include <functional>
#include <utility>

#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/BlotterAccountRows.h"
#include "app/orders/appliers/CustomerDisplay.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/StationMessages.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kCustomersModuleSource = "app\\document\\BarDocCustomers";

} // namespace

ModuleDeclaration CustomersModule::Declare() const {
  return {.needs = Interfaces<SendRole, StationRole, CustomerDisplay>(),
          .optional = {},
          .offers = Interfaces<CustomersModule, CustomerListHooks, GroupAccountsBook, TraderRights,
                               CurrentSecurityChoice, CurrentSecuritySwitch>(),
          .late = Interfaces<BlotterAccountRows>()};
}

// The rows are declared late and fetched here, not in Connect, so an account granted or withdrawn
// before this runs skips the recheck.
void CustomersModule::HandOver(const ModuleContext &context) { m_accountRows = context.Find<BlotterAccountRows>(); }

void CustomersModule::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  StationRole *station = context.Find<StationRole>();
  m_station = station;
  m_lists = station;
  m_display = context.Find<CustomerDisplay>();
  // Leaving before anything is registered or provided keeps the handlers and interfaces from
  // running on a null station or send path. The display is not tested here because its users test
  // it themselves.
  QEL_ASSERT(m_send && m_station, return );
  AddElements(context);
  context.Provide<CustomersModule>(*this);
  context.Provide<GroupAccountsBook>(*this);
  context.Provide<TraderRights>(m_rights);
  context.Provide<CustomerListHooks>(*this);
  context.Provide<CurrentSecurityChoice>(*this);
  context.Provide<CurrentSecuritySwitch>(*this);
}

// The element messages of the customers: listing exchanges, the trader's
// rights, the station's trace switch and customer changes.
void CustomersModule::AddElements(ModuleContext &context) {
  using Apply = std::function<void(const RouterMessage &)>;
  // Wraps a handler without a result in one that returns true whatever became of the text, so a
  // message that could not be applied still counts as handled. The handlers capture this, so the
  // module must outlive their registration.
  auto add = [&context](const char *prefix, const char *name, Apply apply) {
    context.AddRouterElement(
        {.prefix = prefix, .name = name, .handler = [apply = std::move(apply)](const RouterMessage &m) {
           apply(m);
           return true;
         }});
  };
  add("<StockExch", "StockExchs", [this](const RouterMessage &m) { OnStockExchangesMessage(m.full); });
  add("<TRPW", "TRPW", [this](const RouterMessage &m) { OnTraderChangeMessage(m.full); });
  add("<Debug", "Debug", [this](const RouterMessage &m) { OnStationIdMessage(m.copy); });
  // A customer change is kept in the message store when it names its branch
  // and sequence; its area is still to come.
  context.AddRouterElement({.prefix = "<CUSTCHG",
                            .name = "CUSTCHG",
                            .stored = true,
                            .handler =
                                [](const RouterMessage &m) {
                                  StationAppliers::LeftToItsArea("CUSTCHG", m);
                                  return true;
                                },
                            .accepts =
                                [](const RouterMessage &m) {
                                  // The prefix alone would also match a longer name such as
                                  // CUSTCHGX, so the element is parsed and its whole name
                                  // compared. Text that does not parse is turned down.
                                  const auto element = dov::XmlElement::Parse(m.full);
                                  return element && element->GetName() == "CUSTCHG" && element->GetAttribute("BR") &&
                                         element->GetAttribute("SEQ");
                                }});
}

void CustomersModule::SetCurrentSecurity(const std::string &symbol) {
  // An empty symbol leaves the current security in place, and naming the current one again does
  // not repeat the advise.
  if (symbol.empty() || (m_current && m_current->GetSymbol() == symbol))
    return;
  Securities *securities = m_station->GetSecurities();
  Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return;
  // The frame listens to the current security only.
  const plat::WindowId frame = m_display ? m_display->FrameWindow() : 0;
  // Must come before m_current is overwritten: afterwards the old security is out of reach and the
  // frame would stay advised on it.
  if (m_current && frame)
    m_current->Unadvise(frame, 0);
  m_current = security;
  if (frame)
    security->Advise(frame, 0);
  const QuoteEntitlements &entitlements = m_station->Entitlements();
  // The stock entitlement is the default, and an option, multileg or currency replaces it instead
  // of adding to it. With StockLevel1 on and Options off, choosing an option passes false: the
  // security still becomes current, but its quote is not shown.
  bool entitled = entitlements.IsOn(QuoteService::StockLevel1);
  if (security->IsOption() || security->GetType() == kKindMultileg)
    entitled = entitlements.IsOn(QuoteService::Options);
  else if (security->IsCurrency())
    entitled = entitlements.IsOn(QuoteService::Currencies);
  if (m_display)
    m_display->ShowCurrentSecurity(security->GetSymbol(), entitled);
}

std::string CustomersModule::GetCurrentSecuritySymbol() const {
  return m_current ? m_current->GetSymbol() : std::string();
}

std::string CustomersModule::GetCurrentStockSymbol() const {
  return m_current && m_current->IsStock() ? m_current->GetSymbol() : std::string();
}

void CustomersModule::OnStockExchangesMessage(std::string_view text) {
  ApplyStockExchanges(text, m_station->GetSecurities());
}

void CustomersModule::OnTraderChangeMessage(std::string_view text) {
  // The rights are changed in place in m_rights, the same object Connect provided as TraderRights,
  // so its other users see the change without being handed a new one.
  const bool applied = ApplyTraderChange(
      text, m_station->Identity(),
      [this](const std::string &cipher, std::string &plain) { return m_station->Decrypt(cipher, plain); }, m_rights);
  if (!applied || !m_display)
    return;
  m_display->ShowAccountControl(m_rights.CanTradeAccount(""));
  m_display->NotifyTradingSettingsChanged();
}

void CustomersModule::OnStationIdMessage(std::string_view text) {
  if (ApplyStationIdMessage(text, m_station->Identity(), m_traceUpload))
    BugOutLog(2, kCustomersModuleSource, __LINE__, "CBarDoc::OnStationIdMessage() trace upload %s",
              m_traceUpload ? "on" : "off");
}

// --- CustomerListHooks

void CustomersModule::AddCustomerChoice(const std::string &account, bool remove) {
  m_lists->AddCustomerChoice(account, remove);
}

void CustomersModule::AddCustomerToLists(const std::string &account, bool forced) {
  m_lists->AddCustomerToLists(account, forced);
}

void CustomersModule::AddCustomerToWindows(const std::string &account) {
  if (!account.empty() && m_display)
    m_display->NotifyAccountAdded(account);
}

void CustomersModule::OnCustomerListsChanged() {
  if (m_display)
    m_display->NotifyCustomerListsChanged();
}

void CustomersModule::OnAccountGranted(const std::string &account) {
  if (account.empty())
    return;
  if (m_accountRows)
    m_accountRows->RecheckAccountRows(account);
  if (m_display)
    m_display->ShowAccountReports(account);
}

void CustomersModule::OnAccountWithdrawn(const std::string &account) {
  // The same recheck as for a granted account, but the report window is not told.
  if (!account.empty() && m_accountRows)
    m_accountRows->RecheckAccountRows(account);
}

void CustomersModule::OnDefaultAccount(const std::string &account) {
  DocumentSettings &s = m_station->Settings();
  // The first default account wins and later calls change nothing. If A1 arrives while the option
  // default is already B2, the general and currency defaults become A1 and the option default
  // stays B2.
  if (!s.defaultCustomer.empty())
    return;
  s.defaultCustomer = account;
  if (s.defaultOptionCustomer.empty())
    s.defaultOptionCustomer = account;
  if (s.defaultFxCustomer.empty())
    s.defaultFxCustomer = account;
  // The send path keeps its own copy (the basket lines and the currency
  // tickets read it); one default account means both change together.
  OrderTransmission &transmission = m_send->Transmission();
  // Starts from a copy of the present settings so that Configure gets the other fields back
  // unchanged.
  TransmissionSettings sendSettings = transmission.Settings();
  sendSettings.defaultCustomer = s.defaultCustomer;
  sendSettings.defaultOptionCustomer = s.defaultOptionCustomer;
  sendSettings.defaultFxCustomer = s.defaultFxCustomer;
  transmission.Configure(std::move(sendSettings));
  if (m_display)
    m_display->ShowDefaultAccount(account);
}

// The qualified name reaches the free function; unqualified, the member of the same name would
// hide it.
bool CustomersModule::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_station->Branch()); }

} // namespace qel

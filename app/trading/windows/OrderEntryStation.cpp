/*
 * Answers the order-entry bar's questions by passing each to the document role that knows, and
 * carries route changes the other way, into the bar. FindRoles collects the roles, the constructor
 * stores them as references and takes a first copy of the settings, and the remaining calls work
 * on those. The roles and linked objects are not owned and must outlive this object. Settings()
 * returns the stored copy, so a changed setting shows there only after SettingsChanged runs again.
 * The bar, the command dialogs and the positions may be null, and the calls that use them then do
 * nothing or give a neutral answer.
 */
#include "app/trading/windows/OrderEntryStation.h"

#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LetterCodes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "app/positions/CustomerPosition.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryDocument.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

namespace {

// The template a linked order starts once the router has it, by its name.
class OrderEntryLinkedStrategy : public PreassignedStrategy {
public:
  // Takes the name by value and keeps it, so the object does not depend on the caller's string.
  explicit OrderEntryLinkedStrategy(std::string name) : m_name(std::move(name)) {}
  std::string GetName() const override { return m_name; }

private:
  std::string m_name;
};

// Turns a missing role into an exception at set-up, so that Roles can hold plain references and
// later calls need no null checks. The name in the message is typeid's, whose spelling depends on
// the compiler.
template <class Role> Role &OrderEntryRoleIn(const ViewSet &roles) {
  if (Role *role = roles.Find<Role>())
    return *role;
  throw std::logic_error(std::string("the order entry finds no ") + typeid(Role).name());
}

} // namespace

OrderEntryStation::Roles OrderEntryStation::FindRoles(const ViewSet &roles) {
  // One StationRole object serves as both facts and lists below.
  StationRole &station = OrderEntryRoleIn<StationRole>(roles);
  return Roles{.quotes = OrderEntryRoleIn<QuoteSources>(roles),
               .appliers = OrderEntryRoleIn<OrderAppliers>(roles),
               .foundation = OrderEntryRoleIn<FoundationHost>(roles),
               .commands = OrderEntryRoleIn<OrderCommands>(roles),
               .facts = station,
               .lists = station,
               .customers = OrderEntryRoleIn<ApplierRole>(roles),
               .lookups = OrderEntryRoleIn<OrderEntryLookups>(roles),
               .sends = OrderEntryRoleIn<OrderEntrySends>(roles)};
}

// The body runs after all members are built, so m_settings is filled before anyone can call
// Settings(). The security facts start without a collection; CheckRealtimePrice supplies it when
// needed.
OrderEntryStation::OrderEntryStation(Roles roles, Links links) : m_roles(roles), m_links(links), m_facts(nullptr) {
  SettingsChanged();
}

// Fills m_settings in place, so a reference obtained earlier from Settings() stays valid and sees
// the new values. The values come from three places: the document's settings, the foundation and
// the settings rows.
void OrderEntryStation::SettingsChanged() {
  const DocumentSettings &s = m_roles.facts.Settings();
  OrderEntrySettings &out = m_settings;
  out.defaultCustomer = s.defaultCustomer;
  out.defaultStockSymbol = s.defaultStockSymbol;
  out.branch = s.branch;
  out.firm = s.firm;
  out.traderId = m_roles.foundation.GetTraderName();
  out.boothRouting = s.boothRouting;
  out.routeAwayByDefault = s.routeAwayByDefault != 0;
  out.defaultToBooth = s.defaultToBooth != 0;
  out.defaultToLocated = ReadSetting(kBarDefaultToLocatedRow) != 0;
  out.confirmOrderTransmit = ReadSetting(kConfirmOrderTransmitRow) != 0;
  // Kept as a number, unlike the flags around it, where any value other than 0 counts as true.
  out.competingMarketMaker = ReadSetting(kCompetingMarketMakerRow);
  out.defaultMaxShow = GetDefaultMaxShowQuantity();
  out.defaultMinQuantity = GetDefaultMinQuantityStock();
  out.leaveQuantityEnabledOnLoad = ReadSetting(kLeaveQuantityEnabledRow) != 0;
  out.leavePriceEnabledOnLoad = ReadSetting(kLeavePriceEnabledRow) != 0;
  // The default customer is passed as the fallback for this row.
  out.principalAccount = ReadSetting(kPrincipalAccountRow, kPrincipalAccountRow.key, s.defaultCustomer);
}

void OrderEntryStation::SetCurrentSecurity(const std::string &symbol) { m_roles.lookups.SetCurrentSecurity(symbol); }

std::string OrderEntryStation::GetDefaultAccountForSymbol(const std::string &symbol) {
  return m_roles.lookups.DefaultAccountForSymbol(symbol);
}

// Returns a copy of the KtwCustomer part of the record, so later changes to the record do not
// reach the caller. An account for which no record is obtained gives nullopt.
std::optional<KtwCustomer> OrderEntryStation::FindOrAddCustomer(const std::string &account) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  return static_cast<const KtwCustomer &>(*record);
}

bool OrderEntryStation::IsSelfLocating(const std::string &account) {
  // The lookup is the adding one, so merely asking may create a record; without a record the
  // answer is false.
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  return record && record->selfLocate;
}

std::string OrderEntryStation::GetBranch() { return m_roles.facts.Branch(); }

bool OrderEntryStation::CanTradeAccount(const std::string &account) { return m_roles.lookups.CanTradeAccount(account); }

void OrderEntryStation::AddCustomerToLists(const std::string &account) {
  m_roles.lists.AddCustomerToLists(account, false);
}

void OrderEntryStation::AddToSymbolHistory(const std::string &symbol) { m_roles.lists.AddToSymbolHistory(symbol); }

// What is left to sell short: with a total of 10,000 and 4,000 sent, the room is 6,000. Nullopt
// means the symbol is not in the table, which callers must keep apart from a room of 0.
std::optional<int64_t> OrderEntryStation::ShortSaleRoom(const std::string &symbol) {
  const auto &table = m_roles.appliers.EasyToBorrow();
  const auto found = table.find(symbol);
  if (found == table.end())
    return std::nullopt;
  return found->second.total - found->second.QuantitySent();
}

std::string OrderEntryStation::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_roles.lookups.ResolveStockDestination(route, symbol);
}

bool OrderEntryStation::IsForeignExchange(const std::string &destination) {
  return m_roles.lookups.IsForeignExchange(destination);
}

std::string OrderEntryStation::GetForeignExchangeSuffix(const std::string &destination) {
  return m_roles.lookups.ForeignExchangeSuffix(destination);
}

std::string OrderEntryStation::GetPrimaryExchange(const std::string &destination, const std::string &symbol) {
  const char letter = m_roles.lookups.PrimaryExchange(destination, symbol);
  // A zero letter becomes an empty string; without the test it would be a string of length one
  // holding a null character, which does not compare as empty.
  return letter ? std::string(1, letter) : std::string();
}

std::string OrderEntryStation::RouteForKey(const std::string &key) {
  return m_roles.appliers.Destinations().RouteForQueue(key);
}

// The destination is ignored: the id depends on the foundation alone.
std::string OrderEntryStation::PingRouteOrderId(const std::string &) { return GetPingRouteOrderID(m_roles.foundation); }

std::string OrderEntryStation::SprayRouteOrderId(const std::string &) { return m_roles.lookups.SprayRouteOrderId(); }

bool OrderEntryStation::HasPingRoute(const std::string &name) {
  return m_roles.lists.PingRoutes().FindPingRoute(name) != nullptr;
}

std::optional<StrategyTemplateList> OrderEntryStation::StrategyTemplates() {
  return m_roles.lookups.StrategyTemplates();
}

std::optional<std::string> OrderEntryStation::StrategyTemplateClass(const std::string &name) {
  return m_roles.lookups.StrategyTemplateClass(name);
}

// The dov:: is needed, since the bare name would find this member and call itself without end.
bool OrderEntryStation::IsAfterMarketClose() { return dov::IsAfterMarketClose(); }

int OrderEntryStation::NextStrategyLink() { return m_roles.commands.TakeStrategyReference(); }

void OrderEntryStation::AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                                        const std::string &account) {
  // The name is wrapped in a shared object, so the strategy can outlive this call for as long as
  // someone holds it.
  m_roles.sends.AddPreassignedStrategyReference(link, std::make_shared<OrderEntryLinkedStrategy>(name), branch,
                                                account);
}

// Takes one of two paths, depending on whether the text names a real-time price. Both end in the
// free function of the same name, reached through qel:: because the bare name would mean this
// member.
std::string OrderEntryStation::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                  const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!NamesRealtimePrice(text)) {
    // No quote is read: the security is made and subscribed as for any
    // price, without the snapshot.
    if (securities && !symbol.empty())
      securities->FindOrAdd(symbol, "QEL", 0, false);
    return qel::CheckRealtimePrice(text, side, std::nullopt, m_links.entryDialogs);
  }
  // The collection is fetched anew at each call and has to be set before FindOrAdd, because
  // m_facts was built with none.
  m_facts.SetSecurities(securities);
  return qel::CheckRealtimePrice(text, side, m_facts.FindOrAdd(symbol, "QEL", 0), m_links.entryDialogs);
}

std::string OrderEntryStation::AskBoothRouting(const std::string &symbol, const std::string &primary,
                                               std::string &message) {
  // A local copy is passed on, so any change made to it during the call is dropped; the caller
  // gets only the return value and the message.
  std::string exchange = primary;
  return m_roles.sends.AskBoothRouting(symbol, exchange, message);
}

bool OrderEntryStation::AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) {
  // Without a bar the question gets a default-constructed window id as its parent.
  return AskQvrAdditionalInformation(m_roles.foundation, &request, source, time,
                                     m_links.bar ? m_links.bar->ParentWindow() : plat::WindowId());
}

// The confirmOrderTransmit setting is not looked at here, so every call with a dialog present
// asks.
bool OrderEntryStation::ConfirmTransmit(const NewOrderRequest &request) {
  // Without the dialog nobody said OK.
  return m_links.commandDialogs && m_links.commandDialogs->RunTransmitOrderEx(request).Ok();
}

bool OrderEntryStation::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  return m_roles.sends.SendNewOrder(request, args);
}

bool OrderEntryStation::NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) {
  // Looks in the same table as HasPingRoute. A name no longer found there returns false before
  // anything is sent.
  const PingRoute *route = m_roles.lists.PingRoutes().FindPingRoute(pingRoute);
  return route && m_roles.sends.NewPingOrder(*route, request, id);
}

void OrderEntryStation::PostClear() {
  if (m_links.bar)
    m_links.bar->PostClear();
}

int OrderEntryStation::SendOrderMessage(const TextOrderArgs &args) { return m_roles.sends.SendOrderMessage(args); }

bool OrderEntryStation::CheckAccountStopped(const std::string &account) {
  return m_roles.sends.CheckAccountStopped(account);
}

std::string OrderEntryStation::NormalizePriceText(const std::string &text, bool allowNegative, bool finePrecision) {
  return qel::NormalizePriceText(text, allowNegative, finePrecision);
}

// The text is taken by non-const reference and handed on as such, so the caller's own string may
// change in addition to the value returned.
std::string OrderEntryStation::NormalizeInstructionText(std::string &text, bool add) {
  return qel::NormalizeInstructionText(text, add);
}

bool OrderEntryStation::IsTarv6Available() { return m_roles.sends.IsTarv6Available(); }

void OrderEntryStation::ReportTarv6Down(const std::string &text) { m_roles.sends.ReportTarv6Down(text); }

OrderEntryCreditAnswer OrderEntryStation::CheckCreditLimit(const std::string &account,
                                                           const dov::CreditCheckBatch &batch, bool quiet) {
  // Without positions the answer goes back as default-constructed. Otherwise the check writes name
  // and message straight into it and its return value becomes the code.
  OrderEntryCreditAnswer answer;
  if (m_links.positions)
    answer.code = m_links.positions->CheckCreditLimit(account.c_str(), &batch, answer.name, answer.message, quiet);
  return answer;
}

void OrderEntryStation::AddRoute(const std::string &route) {
  if (m_links.bar)
    m_links.bar->AddRoute(route);
}

// The removal has to come first, as it would also take out routes just added. If the box holds
// Spray-A and Spray-B and the names are now B and C, both old entries go and Spray-B and Spray-C
// are put in.
void OrderEntryStation::ReloadSprayRoutes() {
  if (!m_links.bar)
    return;
  // The bar offers the spray routes of the last load only: a definition the
  // settings no longer hold leaves the box.
  m_links.bar->RemoveRoutesBeginningWith("Spray-");
  for (const std::string &name : m_roles.lookups.SprayRouteNames())
    m_links.bar->AddRoute("Spray-" + name);
}

} // namespace qel

/*
 * Stands between the order bar and the document, passing on the bar's questions and orders and
 * turning the answers into plain values, optionals and empty strings. The settings are a snapshot
 * in m_settings, taken at construction and again by SettingsChanged(). Sending runs none of the
 * checks offered here: SendNewOrder() and NewPingOrder() go to the document without asking for a
 * price check, a credit check or a confirmation, so the caller has to make those calls first.
 */
#include "app/ui/frame/FrameOrderEntry.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/UserSession.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LetterCodes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/trading/SprayManager.h"
#include "app/ui/frame/FrameSettings.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

namespace {

// The template a linked order starts once the router has it, by its name.
class FrameLinkedStrategy : public PreassignedStrategy {
public:
  explicit FrameLinkedStrategy(std::string name) : m_name(std::move(name)) {}
  std::string GetName() const override { return m_name; }

private:
  std::string m_name;
};

} // namespace

// The security facts start without a securities collection; CheckRealtimePrice() supplies it
// before each lookup.
FrameOrderEntry::FrameOrderEntry(CBarDoc &doc, const FrameDocumentRoles &roles, COrderBar &bar, Links links)
    : m_doc(doc), m_quotes(roles.quotes), m_appliers(roles.appliers), m_foundation(roles.foundation),
      m_commands(roles.commands), m_session(roles.session), m_documentSettings(roles.settings),
      m_pingRoutes(roles.pingRoutes), m_bar(bar), m_links(std::move(links)), m_facts(nullptr) {
  // Fills the snapshot at once, so the settings can be read as soon as the object exists.
  SettingsChanged();
}

// Copies values and keeps no link to their sources, so a changed setting or trader name shows up
// only after this runs again. The whole-number switches become true for any value other than 0.
void FrameOrderEntry::SettingsChanged() {
  const DocumentSettings &s = m_documentSettings;
  OrderEntrySettings &out = m_settings;
  out.defaultCustomer = s.defaultCustomer;
  out.defaultStockSymbol = s.defaultStockSymbol;
  out.branch = s.branch;
  out.firm = s.firm;
  out.traderId = m_session.GetTraderName();
  out.boothRouting = s.boothRouting;
  out.routeAwayByDefault = s.routeAwayByDefault != 0;
  out.defaultToBooth = s.defaultToBooth != 0;
  out.defaultToLocated = ReadSetting(kBarDefaultToLocatedRow) != 0;
  out.confirmOrderTransmit = ReadSetting(kConfirmOrderTransmitRow) != 0;
  out.competingMarketMaker = ReadSetting(kCompetingMarketMakerRow);
  out.defaultMaxShow = GetDefaultMaxShowQuantity();
  out.defaultMinQuantity = GetDefaultMinQuantityStock();
  out.leaveQuantityEnabledOnLoad = ReadSetting(kLeaveQuantityEnabledRow) != 0;
  out.leavePriceEnabledOnLoad = ReadSetting(kLeavePriceEnabledRow) != 0;
  out.principalAccount = ReadSetting(kPrincipalAccountRow, kPrincipalAccountRow.key, s.defaultCustomer);
}

void FrameOrderEntry::SetCurrentSecurity(const std::string &symbol) { m_doc.SetCurrentSecurity(symbol); }

std::string FrameOrderEntry::GetDefaultAccountForSymbol(const std::string &symbol) {
  return m_doc.GetDefaultAccountForSymbol(symbol, 0);
}

std::optional<KtwCustomer> FrameOrderEntry::FindOrAddCustomer(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // The caller gets a copy, so changing it doesn't touch the document's record.
  return static_cast<const KtwCustomer &>(*record);
}

bool FrameOrderEntry::IsSelfLocating(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  // An account without a record counts as not self-locating.
  return record && record->selfLocate;
}

std::string FrameOrderEntry::GetBranch() { return m_doc.GetBranch(); }

bool FrameOrderEntry::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

void FrameOrderEntry::AddCustomerToLists(const std::string &account) { m_doc.AddCustomerToLists(account, false); }

void FrameOrderEntry::AddToSymbolHistory(const std::string &symbol) { m_doc.AddToSymbolHistory(symbol, true); }

// No value means the symbol isn't in the easy-to-borrow table, which differs from a room of 0,
// where the symbol is listed but used up. With a total of 10000 and 2500 already sent the room is
// 7500.
std::optional<int64_t> FrameOrderEntry::ShortSaleRoom(const std::string &symbol) {
  const auto &table = m_appliers.EasyToBorrow();
  const auto found = table.find(symbol);
  if (found == table.end())
    return std::nullopt;
  return found->second.total - found->second.QuantitySent();
}

std::string FrameOrderEntry::ResolveDestination(const std::string &route, const std::string &symbol) {
  // The first flag is false here, where the option sweeps pass true in the same place.
  return m_doc.ResolveDestination(route, symbol, false, false, false, false, false);
}

bool FrameOrderEntry::IsForeignExchange(const std::string &destination) { return m_doc.IsForeignExchange(destination); }

std::string FrameOrderEntry::GetForeignExchangeSuffix(const std::string &destination) {
  return m_doc.GetForeignExchangeSuffix(destination);
}

std::string FrameOrderEntry::GetPrimaryExchange(const std::string &destination, const std::string &symbol) {
  const char letter = m_doc.GetPrimaryExchange(destination, symbol);
  // A zero character means no exchange was found. It has to become an empty string, as a string
  // built from it would have length 1 and not test as empty.
  return letter ? std::string(1, letter) : std::string();
}

std::string FrameOrderEntry::RouteForKey(const std::string &key) {
  return m_appliers.Destinations().RouteForQueue(key);
}

// The argument is ignored; the id comes from the foundation alone.
std::string FrameOrderEntry::PingRouteOrderId(const std::string &) { return GetPingRouteOrderID(m_foundation); }

// The argument is ignored here too. Without a spray manager the id is empty.
std::string FrameOrderEntry::SprayRouteOrderId(const std::string &) {
  SprayManager *spray = m_doc.GetSprayManager();
  return spray ? spray->GetRouteOrderID() : std::string();
}

bool FrameOrderEntry::HasPingRoute(const std::string &name) { return m_pingRoutes.FindPingRoute(name) != nullptr; }

std::optional<StrategyTemplateList> FrameOrderEntry::StrategyTemplates() {
  StrategyTemplateManager *templates = m_doc.GetStrategyTemplateManager();
  // No value says there is no template manager, while an empty list says there is one but it holds
  // no templates. Null entries in the manager's list are left out.
  if (!templates)
    return std::nullopt;
  StrategyTemplateList list;
  list.hideAwayBranchStrategies = templates->GetHideAwayBranchStrategies();
  for (const auto &item : templates->Templates())
    if (item)
      list.templates.push_back({item->GetName(), item->GetAuthoredBy()});
  return list;
}

std::optional<std::string> FrameOrderEntry::StrategyTemplateClass(const std::string &name) {
  StrategyTemplateManager *templates = m_doc.GetStrategyTemplateManager();
  StrategyTemplate *found = templates ? templates->FindTemplate(name) : nullptr;
  // A missing manager and an unknown template name give the same answer, no value.
  if (!found)
    return std::nullopt;
  return found->GetClassName();
}

bool FrameOrderEntry::IsAfterMarketClose() { return dov::IsAfterMarketClose(); }

int FrameOrderEntry::NextStrategyLink() { return m_commands.TakeStrategyReference(); }

void FrameOrderEntry::AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                                      const std::string &account) {
  // The strategy is shared, so the document can keep it after this call has returned. It carries
  // nothing but the name.
  m_doc.AddPreassignedStrategyReference(link, std::make_shared<FrameLinkedStrategy>(name), branch, account);
}

std::string FrameOrderEntry::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                const std::string &symbol) {
  // Handed over at each check and before FindOrAdd(), because the facts were built without a
  // collection and would otherwise have none to look the symbol up in.
  m_facts.SetSecurities(m_quotes.GetSecurities());
  return qel::CheckRealtimePrice(text, side, m_facts.FindOrAdd(symbol, "QEL", 0), m_links.entryDialogs);
}

std::string FrameOrderEntry::AskBoothRouting(const std::string &symbol, const std::string &primary,
                                             std::string &message) {
  // The document works on a local copy, so the caller's primary exchange stays as it was. The
  // caller gets back only the returned text and the message.
  std::string exchange = primary;
  return m_doc.AskBoothRouting(symbol, true, exchange, message);
}

bool FrameOrderEntry::AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) {
  // The parent window is asked for at the time of the call; without a callback a default window id
  // goes in its place.
  return AskQvrAdditionalInformation(m_foundation, &request, source, time,
                                     m_links.parent ? m_links.parent() : plat::WindowId());
}

bool FrameOrderEntry::ConfirmTransmit(const NewOrderRequest &request) {
  // Without the dialog nobody said OK.
  return m_links.commandDialogs && m_links.commandDialogs->RunTransmitOrderEx(request).Ok();
}

bool FrameOrderEntry::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  // The document receives the caller's own request and not a copy, so any change it makes there is
  // seen by the caller.
  return m_doc.SendNewOrder(&request, args);
}

bool FrameOrderEntry::NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) {
  const PingRoute *route = m_pingRoutes.FindPingRoute(pingRoute);
  // An unknown route name returns false and nothing is sent. The caller can't tell this from an
  // order the document turned down.
  return route && m_doc.NewPingOrder(*route, request, id, false);
}

void FrameOrderEntry::PostClear() {
  // The callback is optional, and without it the call does nothing.
  if (m_links.postClear)
    m_links.postClear();
}

int FrameOrderEntry::SendOrderMessage(const TextOrderArgs &args) { return m_doc.SendOrderMessage(args); }

bool FrameOrderEntry::CheckAccountStopped(const std::string &account) { return m_doc.CheckAccountStopped(account); }

std::string FrameOrderEntry::NormalizePriceText(const std::string &text, bool allowNegative, bool finePrecision) {
  // The qel:: prefix is needed: without it the name would find this method, which would then call
  // itself without end.
  return qel::NormalizePriceText(text, allowNegative, finePrecision);
}

std::string FrameOrderEntry::NormalizeInstructionText(std::string &text, bool add) {
  // The prefix picks the free function here as well. The text is passed by reference, so the
  // caller's string may be changed besides the returned one.
  return qel::NormalizeInstructionText(text, add);
}

bool FrameOrderEntry::IsTarv6Available() { return m_doc.IsTarv6Available(); }

void FrameOrderEntry::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }

OrderEntryCreditAnswer FrameOrderEntry::CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch,
                                                         bool quiet) {
  // Without the positions link the answer goes back as it was constructed, with no check made.
  // Otherwise the code is the check's result, and the name and message are filled in by it.
  OrderEntryCreditAnswer answer;
  if (m_links.positions)
    answer.code = m_links.positions->CheckCreditLimit(account.c_str(), &batch, answer.name, answer.message, quiet);
  return answer;
}

void FrameOrderEntry::AddRoute(const std::string &route) { m_bar.AddRoute(route); }

void FrameOrderEntry::ReloadSprayRoutes() {
  // The bar offers the spray routes of the last load only: a definition the
  // settings no longer hold leaves the box.
  m_bar.RemoveRoutesBeginningWith("Spray-");
  // The prefix has to match the one removed above. A definition named "A" is listed as "Spray-A";
  // under another prefix the next reload would miss it and leave it in the box. Without a spray
  // manager the old routes are still removed and none are added.
  if (SprayManager *spray = m_doc.GetSprayManager())
    for (const auto &entry : spray->GetRoutes())
      m_bar.AddRoute("Spray-" + entry.first);
}

} // namespace qel

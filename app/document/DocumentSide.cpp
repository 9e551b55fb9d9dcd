/*
 * Joins the bar document to the rest of the program: one object answers for many narrow interfaces
 * and passes calls on to the modules held in the document state or to the sources given at
 * construction. Declare names the interfaces offered, and Connect then hands the objects behind
 * them to the module context. The setters carry windows, dialogs, hooks and collections inward,
 * while the role methods carry questions and sends outward to the router, send path, appliers and
 * tables. Ports are looked up at the time of a call, and the window and frame helpers do nothing
 * when the port they need is null. Several optional parts, such as order hooks, order followers
 * and the base currency, are tested before use, so callers get a neutral answer without them.
 */
#include "app/document/DocumentSide.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "app/document/BarDocSettingsPages.h"
#include "app/document/BarDocState.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/CommandsModule.h"
#include "app/document/DocumentApplierSide.h"
#include "app/document/DocumentHotKeyTemplates.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentOrderEntry.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/FromServer.h"
#include "app/document/OrderClassification.h"
#include "app/document/OrderDocumentHooks.h"
#include "app/document/OrderMessagesModule.h"
#include "app/document/PositionAnswers.h"
#include "app/document/RouterModule.h"
#include "app/document/SendPathAnswers.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/BasketLists.h"
#include "app/orders/OptionExpiryDay.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/AppliersModule.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/OrderFollowersModule.h"
#include "app/positions/PositionsModule.h"
#include "app/positions/StationMessages.h"
#include "app/tools/PendingCross.h"
#include "app/tools/baskets/BasketsModule.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

// The set of currencies is built once here and kept, so IsKnownFxPair needs no rebuild per
// question. The constructor publishes nothing; other modules can reach this object through the
// context only after Connect.
DocumentSide::DocumentSide(CBarDoc::State &doc, Sources sources)
    : m_doc(doc), m_sources(sources), m_usdBaseCurrencies(BuildUsdBaseCurrencySet()) {}

// Defined here and not inline, because destroying parts held by unique_ptr needs their complete
// types, which the headers included above supply.
DocumentSide::~DocumentSide() = default;

// This list and the Provide calls in Connect have to be kept in step: an interface added to one
// belongs in the other as well. Needs and optional are empty, so this module asks nothing of
// others through the declaration.
ModuleDeclaration DocumentSide::Declare() const {
  return {
      .needs = {},
      .optional = {},
      .offers =
          Interfaces<DocumentSide, RouterRole, SendRole, ApplierRole, StationRole, FoundationHost, OrderHost,
                     ParentOrderAccessSlot, dov::NetNotices, OrderClassification, BranchOwnership, SymbolMarkets,
                     BaseCurrencySwitch, BaseCurrencyPairsSlot, SymbolAccounts, CustomerChoices, PropAccountList,
                     WindowOpener, StationMode, NoticePane, HotKeyTemplateTable, CustomerDisplay, NewAllocationsSwitch,
                     PositionWindowSlots, BaseCurrencyListeners, LogonBranchSource, SettingsPageTables,
                     SettingsPageServers, SettingsPageSwitches, OtcSymbols, CustomerTradingRights,
                     SymbolQuantityOverrides, DeskNoticeSender, PendingCrossBook, BasketDeskDocument, OrderEntryLookups,
                     OrderEntrySends, TradingDialogsDocument, QuoteDisplaySettings, LogonIdentity>()};
}

// Provide receives references to this object, to its own parts and to parts of the document state,
// so those must stay alive as long as another module uses them. The document's modules
// dereferenced here, such as m_quoteDisplay and m_classification, must exist before this runs.
void DocumentSide::Connect(ModuleContext &context) {
  context.Provide<DocumentSide>(*this);
  context.Provide<RouterRole>(*this);
  context.Provide<SendRole>(*this);
  context.Provide<ApplierRole>(*this);
  context.Provide<StationRole>(*this);
  context.Provide<StationMode>(*this);
  context.Provide<FoundationHost>(*this);
  context.Provide<LogonIdentity>(*this);
  // The quote entitlements and display switches the windows read.
  context.Provide<QuoteDisplaySettings>(*m_doc.m_quoteDisplay);
  context.Provide<OrderHost>(*this);
  context.Provide<ParentOrderAccessSlot>(*this);
  context.Provide<dov::NetNotices>(m_doc.m_netNotices);
  // One classification object stands behind four interfaces here: order classification, branch
  // ownership, symbol markets and OTC symbols. GetBranch and IsExecutionOnlyAccount ask the same
  // object, so a branch question gets the same answer by either way.
  context.Provide<OrderClassification>(*m_doc.m_classification);
  context.Provide<BranchOwnership>(*m_doc.m_classification);
  context.Provide<SymbolMarkets>(*m_doc.m_classification);
  context.Provide<OtcSymbols>(*m_doc.m_classification);
  context.Provide<CustomerTradingRights>(*this);
  context.Provide<TradingDialogsDocument>(*this);
  context.Provide<SymbolQuantityOverrides>(*this);
  context.Provide<DeskNoticeSender>(*this);
  // The same book that IsCrossTracked searches, so a cross found through this interface is also
  // reported as tracked there.
  context.Provide<PendingCrossBook>(m_sources.pendingCrosses);
  context.Provide<SymbolAccounts>(*this);
  context.Provide<NoticePane>(*this);
  // Must be created before the Provide call below dereferences it. The callback captures this
  // object and looks up the frame when it fires, not now, so a frame set after Connect is still
  // found, and a reload without a frame does nothing.
  m_hotKeyTemplates = std::make_unique<DocumentHotKeyTemplates>(m_doc.Tables(), m_sources.settings, m_sources.session,
                                                                *m_doc.m_classification, [this] {
                                                                  if (const DocumentPorts &ports = Ports(); ports.frame)
                                                                    ports.frame->ReloadHotKeyButtons();
                                                                });
  context.Provide<HotKeyTemplateTable>(*m_hotKeyTemplates);
  context.Provide<CustomerChoices>(*this);
  context.Provide<PropAccountList>(*this);
  context.Provide<WindowOpener>(*this);
  context.Provide<CustomerDisplay>(*this);
  context.Provide<NewAllocationsSwitch>(*this);
  context.Provide<PositionWindowSlots>(*this);
  context.Provide<LogonBranchSource>(*this);
  // The settings pages change the document through its own answers.
  m_settingsPages = std::make_unique<BarDocSettingsPages>(m_doc.m_doc);
  context.Provide<SettingsPageTables>(*m_settingsPages);
  context.Provide<SettingsPageServers>(*m_settingsPages);
  context.Provide<SettingsPageSwitches>(*m_settingsPages);
  context.Provide<BasketDeskDocument>(*this);
  // Lookups and sends are two faces of one order entry object, which this object owns. It is given
  // the document itself, not this object.
  m_orderEntry = std::make_unique<DocumentOrderEntry>(m_doc.m_doc);
  context.Provide<OrderEntryLookups>(*m_orderEntry);
  context.Provide<OrderEntrySends>(*m_orderEntry);
  // The base currency part may be absent. Its three interfaces are then not provided, and
  // BaseCurrencyText, which tests the same pointer, answers with an empty string.
  if (m_doc.m_baseCurrency) {
    context.Provide<BaseCurrencySwitch>(*m_doc.m_baseCurrency);
    context.Provide<BaseCurrencyPairsSlot>(*m_doc.m_baseCurrency);
    context.Provide<BaseCurrencyListeners>(*m_doc.m_baseCurrency);
  }
}

// --- what the program hands the document, and its own parts

void DocumentSide::SetPorts(const DocumentPorts &ports) { m_doc.SetPorts(ports); }
void DocumentSide::BeginClosing() { m_doc.m_bClosing = true; }
void DocumentSide::SetOptionsOnly(bool on) { m_doc.SetOptionsOnly(on); }
bool DocumentSide::IsOptionsOnly() const { return m_doc.IsOptionsOnly(); }
// Writes the same setting as InstallAppliers, so the later of the two calls decides which appliers
// the router module uses. This one takes the caller's choice, InstallAppliers the document's own
// station appliers.
void DocumentSide::SetRouterAppliers(RouterAppliers *appliers) { m_doc.m_routerModule->SetAppliers(appliers); }
bool DocumentSide::AreRouterAppliersChosen() const { return m_doc.m_routerModule->AreAppliersChosen(); }
void DocumentSide::InstallAppliers() { m_doc.m_routerModule->SetAppliers(&m_doc.m_appliersModule->Station()); }
void DocumentSide::AddApplierHooks(ApplierHooks &hooks) { m_doc.m_appliersModule->AddHooks(hooks); }
void DocumentSide::RemoveApplierHooks(ApplierHooks &hooks) { m_doc.m_appliersModule->RemoveHooks(hooks); }
// Assigns through the reference that the applier side returns. These ports are set apart from
// those given to SetPorts, so a change of ports meant for both needs both calls.
void DocumentSide::SetApplierPorts(const DocumentPorts &ports) { m_doc.m_applierSide->Ports() = ports; }
void DocumentSide::SetOrderGroupHooks(const OrderGroupHooks &hooks) {
  m_doc.m_appliersModule->SetOrderGroupHooks(hooks);
}
void DocumentSide::SetOrderRouter(OrderRouterLink *router) { m_doc.m_sendPathAnswers->SetOrderRouter(router); }
void DocumentSide::SetOrderEntryDialogs(OrderEntryDialogs *dialogs) {
  m_doc.m_sendPathAnswers->SetOrderEntryDialogs(dialogs);
}
void DocumentSide::SetSecurityFacts(SecurityFactsSource *facts) { m_doc.m_positionAnswers->m_facts = facts; }
void DocumentSide::SetPositionWindows(PositionWindows *windows) { m_doc.SetPositionWindows(windows); }
void DocumentSide::SetTimerClients(DocumentTimerClients clients) {
  m_doc.m_documentTimers->SetClients(std::move(clients));
}
// Two parts need the collection: the order messages and the fan-out of the order followers.
// Setting it on one alone would leave the other with its earlier pointer, so change it through
// this method. Both modules must already exist, since neither is tested here. SetLiztCollection
// follows the same pattern for lists.
void DocumentSide::SetBasketCollection(BasketCollectionPort *baskets) {
  m_doc.m_orderMessages->SetBasketCollection(baskets);
  m_doc.m_orderFollowers->FanOut().Slots().SetBaskets(baskets);
}
void DocumentSide::SetLiztCollection(LiztCollectionPort *lists) {
  m_doc.m_orderMessages->SetLiztCollection(lists);
  m_doc.m_orderFollowers->FanOut().Slots().SetLists(lists);
}
// UseCreditLimitProcessor makes the same call on the baskets module with the credit module's
// checker, so the order of the two matters when both are used.
void DocumentSide::SetBatchCreditChecker(BatchCreditChecker *checker) {
  m_doc.m_baskets->SetBatchCreditChecker(checker);
}
// Together with SetCommandDialogs this works in either order. If the dialogs come first, they are
// remembered in m_commandDialogs and filled in here when the new ports carry none; if the ports
// come first, SetCommandDialogs patches them later. Dialogs given in the ports win over the
// remembered ones, but are not remembered themselves.
void DocumentSide::SetOrderCommandPorts(const OrderCommandPorts &ports) {
  // A copy, because the argument is const and the fallback dialogs must not show up in the
  // caller's own structure.
  OrderCommandPorts kept = ports;
  if (!kept.dialogs)
    kept.dialogs = m_commandDialogs;
  m_doc.m_commands->SetPorts(kept);
}
void DocumentSide::SetCommandDialogs(OrderCommandDialogs *dialogs) {
  m_commandDialogs = dialogs;
  // Starts from the ports now in force and replaces just the dialogs, so the other ports set
  // earlier survive. Passing null clears both the remembered pointer and the one in use.
  OrderCommandPorts ports = m_doc.m_commands->Commands().Ports();
  ports.dialogs = dialogs;
  m_doc.m_commands->SetPorts(ports);
}
// Does nothing while there is no order messages module, and the pointer is not remembered, so a
// call made that early has to be repeated once the module exists.
void DocumentSide::SetMessageDialogs(OrderMessageDialogs *dialogs) {
  if (m_doc.m_orderMessages)
    m_doc.m_orderMessages->Messages().SetDialogs(dialogs);
}
const SendPathState &DocumentSide::SendState() const { return m_doc.m_sendPathAnswers->State(); }
bool DocumentSide::IsClosing() const { return m_doc.IsClosing(); }
MyWindowClass &DocumentSide::HiddenWindowClass() { return m_doc.HiddenWindowClass(); }
COptionPositions *DocumentSide::Rates() { return m_doc.Rates(); }
CDataFileStore *DocumentSide::PrintedTickets() { return m_doc.PrintedTickets(); }
dov::CQelEncryptionAlgorithms &DocumentSide::Encryption() { return m_doc.Encryption(); }
dov::SessionRegistry &DocumentSide::Sessions() { return m_doc.Sessions(); }
const dov::OrderTextOptions &DocumentSide::OrderTextOptions() const { return m_doc.OrderTextOptions(); }
// Put together afresh on each call from the settings, the connection and the startup tables, so a
// result obtained earlier does not follow later changes to them.
RouterSettings DocumentSide::MakeRouterSettings() const {
  return RouterSettingsFrom(m_doc.m_settings, m_doc.m_connection, *m_doc.m_tables);
}
CurrencyRatios &DocumentSide::CurrencyRatioStore() { return m_sources.ratios; }

// The group accounts go to two holders: the customers module, which answers CanTradeAccount and
// supplies the groups for OrderCommandEntries, and the order appliers. Update them together here,
// or trading rights and applied orders could work from different groups.
void DocumentSide::SetGroupAccounts(const GroupAccounts &groups) {
  m_doc.m_customers->SetGroupAccounts(groups);
  m_doc.m_orderAppliers->SetGroupAccounts(groups);
}
// Takes ownership. Hooks installed before are destroyed, and a null pointer removes them, after
// which order changes go to the order followers alone and IsKnownAccount answers false.
void DocumentSide::SetOrderHooks(std::unique_ptr<OrderDocumentHooks> hooks) { m_orderHooks = std::move(hooks); }

// Switches the credit module to its processor first and then gives the baskets that module's batch
// checker, which takes the place of one passed earlier through SetBatchCreditChecker. The baskets
// get a pointer, so the credit module must outlive their use of it.
void DocumentSide::UseCreditLimitProcessor() {
  CreditSessionModule &credit = *m_doc.m_credit;
  credit.UseProcessor();
  m_doc.m_baskets->SetBatchCreditChecker(&credit.BatchChecker());
}

// Builds the text from up to three parts and leaves out those that carry nothing. For 5 March
// 2024, 14:07:09 and 250 ms, the date gives "3/5/2024" (used = 8), the time adds " 14:07:09" (used
// = 17) and the last part adds ".250". At exact midnight only "3/5/2024" remains.
std::string DocumentSide::FormatFileTimeText(plat::FileTime time) {
  plat::SystemTime at{};
  plat::FileTimeToSystemTime(time, at);
  char text[64] = "";
  size_t used = 0;
  // Years up to 1950 count as no date. A zero file time, which stands for 1 January 1601 at
  // midnight, therefore gives an empty text, and a bare time of half past nine gives " 9:30:00"
  // with its leading space.
  if (at.wYear > 1950)
    used += static_cast<size_t>(std::snprintf(text, sizeof text, "%d/%d/%d", at.wMonth, at.wDay, at.wYear));
  // snprintf returns the length it wanted to write, which can exceed the room left. Testing used
  // against the buffer size first keeps the unsigned subtraction below from wrapping round to a
  // huge size.
  if ((at.wHour != 0 || at.wMinute != 0 || at.wSecond != 0) && used < sizeof text)
    used += static_cast<size_t>(
        std::snprintf(text + used, sizeof text - used, " %d:%02d:%02d", at.wHour, at.wMinute, at.wSecond));
  if (at.wMilliseconds != 0 && used < sizeof text)
    std::snprintf(text + used, sizeof text - used, ".%d", at.wMilliseconds);
  return text;
}

// --- server-pushed settings updates

void DocumentSide::CreateQelIniUpdater() { m_qelIniUpdater = std::make_unique<QelIniUpdater>(this); }
void DocumentSide::DropQelIniUpdater() { m_qelIniUpdater.reset(); }
// The result says whether the message was a settings update, not whether it was applied. False
// leaves the message for the caller to handle otherwise; true means it is used up, even when it
// was dropped or parsing threw.
bool DocumentSide::DispatchQelIniMessage(const std::string &message) {
  if (!IsQelIniMessage(message))
    return false;
  if (!m_qelIniUpdater) {
    BugOutLog(2, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() No updater before logon; update dropped");
    return true;
  }
  // A pushed update must never take the session down.
  try {
    // Nothing here undoes what the updater changed before an exception, so an update that fails
    // halfway can leave its earlier part in effect.
    m_qelIniUpdater->ParseUpdate(message);
  } catch (const std::exception &e) {
    BugOutLog(1, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() !!!Catch!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() !!!Catch!!!");
  }
  return true;
}
std::vector<DocumentCommandEntry> DocumentSide::OrderCommandEntries() {
  const GroupAccountsBook &groups = *m_doc.m_customers;
  // The qel:: prefix is needed: inside this class the plain name finds the member function, which
  // hides the free function of the same name. FillOptionExpiryDay does the same for the same
  // reason.
  return qel::OrderCommandEntries(*m_doc.m_commands, *m_doc.m_baskets, *m_doc.m_orderMessages, groups);
}

// --- what the foundation asks
std::string DocumentSide::GetStationId() const { return m_sources.session.GetStationId(); }
// Comes from the classification, while LogonBranch reads the user session directly. Identity and
// Branch use this one, so take care not to swap the two.
std::string DocumentSide::GetBranch() const { return m_doc.m_classification->GetBranch(); }
std::string DocumentSide::LogonBranch() const { return m_sources.session.GetBranch(); }
std::string DocumentSide::BaseCurrencyText() const {
  return m_doc.m_baseCurrency ? m_doc.m_baseCurrency->Get() : std::string();
}
// Stricter than IsOrderRouterConnected: besides a client it wants a valid socket and a connected
// session, where the other asks for the client's IsConnected alone. The tests run left to right,
// so a missing client is never dereferenced.
bool DocumentSide::IsRouterSessionConnected() {
  const CFromServer *client = m_doc.Router().FromServer();
  return client && client->GetSocket() != plat::kInvalidSocket && client->IsSessionConnected();
}
std::string DocumentSide::GetTraderName() const { return m_sources.session.GetTraderName(); }
std::string DocumentSide::GetQueToView() const { return m_sources.session.GetQueToView(); }
std::string DocumentSide::GetSharedText() const { return m_sources.session.GetSharedText(); }
int64_t DocumentSide::GetClockSkew() const { return m_sources.session.GetClockSkew(); }

bool DocumentSide::IsKnownFxPair(const std::string &text) const {
  return IsUsdBaseCurrencyText(m_usdBaseCurrencies, text);
}
bool DocumentSide::IsPingRouteOrderIdInUse(const std::string &id) const {
  return m_sources.pingRoutes.IsOrderIdInUse(id);
}
void DocumentSide::AddPingRouteOrderId(const std::string &id) { m_sources.pingRoutes.AddOrderId(id); }

// Null means that the route name is unknown, whereas a pointer to an empty list means a known
// route without destinations. The pointer leads into the route book's own entry, so do not keep it
// across changes to the book.
const std::vector<std::string> *DocumentSide::FindPingRouteDestinations(const std::string &name) const {
  const PingRoute *route = m_sources.pingRoutes.FindPingRoute(name);
  return route ? &route->destinations : nullptr;
}

bool DocumentSide::IsKnownRoute(const std::string &route) const { return m_sources.pingRoutes.IsKnownRoute(route); }
bool DocumentSide::IsPingOrderTracked(const std::string &groupId) const {
  return m_sources.pingRoutes.FindOrder(groupId) != nullptr;
}
bool DocumentSide::IsCrossTracked(const std::string &crossKey) const {
  return m_sources.pendingCrosses.Find(crossKey) != nullptr;
}
CurrencyQuotes *DocumentSide::GetCurrencyQuotes() { return m_sources.quotes.GetCurrencyQuotes(); }
DialogServices *DocumentSide::GetDialogs() { return m_dialogs; }

// --- what the orders ask

// The open-order position notifications first, then the hooks an area
// installed.
void DocumentSide::OnOrderQuantityChange(DotOrder *order, int32_t change) {
  if (!order)
    return;
  if (m_doc.m_orderFollowers)
    m_doc.m_orderFollowers->OpenOrders().OnOrderQuantityChange(*order, change);
  if (m_orderHooks)
    m_orderHooks->OnOrderQuantityChange(*order, change);
}

void DocumentSide::OnOrderCancelledChange(DotOrder *order, int32_t change) {
  if (!order)
    return;
  if (m_doc.m_orderFollowers)
    m_doc.m_orderFollowers->OpenOrders().OnOrderCancelledChange(*order, change);
  if (m_orderHooks)
    m_orderHooks->OnOrderCancelledChange(*order, change);
}

// The execution-only branch patterns of the settings alone decide: the send
// path, the order hosts and the appliers must give one answer.
bool DocumentSide::IsExecutionOnlyAccount(const std::string &branch) const {
  return m_doc.m_classification->IsExecutionOnlyBranch(branch);
}

void DocumentSide::MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) {
  if (!order)
    return;
  if (m_doc.m_orderFollowers)
    m_doc.m_orderFollowers->OpenOrders().OnOrderAccountChange(*order, account, replacing);
  if (m_orderHooks)
    m_orderHooks->MoveOrderExposure(*order, account, replacing);
}

// Only installed hooks can know an account; without them the answer is false for any account.
bool DocumentSide::IsKnownAccount(const std::string &account) const {
  return m_orderHooks && m_orderHooks->IsKnownAccount(account);
}

void DocumentSide::FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                                       dov::ZovevReport *report) {
  qel::FillOptionExpiryDay(GetSecurities(), order, record, admin, report);
}

Securities *DocumentSide::GetSecurities() { return m_sources.quotes.GetSecurities(); }

// --- RouterRole

void DocumentSide::ArmTimer(uintptr_t id, uint32_t period) { m_doc.Router().ArmTimer(id, period); }
void DocumentSide::StopTimer(uintptr_t id) { m_doc.Router().StopTimer(id); }
bool DocumentSide::IsStartupMode() { return m_doc.Router().IsStartupMode(); }
bool DocumentSide::IsOrderRouterConnected() {
  const CFromServer *client = m_doc.Router().FromServer();
  return client && client->IsConnected();
}
std::string DocumentSide::LogonPassword() { return m_doc.Router().GetPassword(); }
bool DocumentSide::HasFirstRouterMessage() { return m_doc.m_routerModule->Router().Intake().HasSeenFirstMessage(); }
void DocumentSide::ClearIdentitySent() {
  if (CFromServer *client = m_doc.Router().FromServer())
    client->ClearIdentitySent();
}

// --- SendRole

OrderTransmission &DocumentSide::Transmission() { return m_doc.m_sendPath->Transmission(); }
TransmissionHost &DocumentSide::Host() { return *m_doc.m_sendPathAnswers; }
CustomerPositionCollection &DocumentSide::Positions() { return m_doc.m_positionsModule->Positions(); }
// The caller chooses the route and whether credit is checked, but not the rest: the limit check is
// always requested here and rateLimitFlag is always 0. The request goes by pointer to the caller's
// own object, so it must stay valid during the call.
bool DocumentSide::SendNewOrder(NewOrderRequest &request, const std::string &route, bool creditCheck) {
  return m_doc.m_sendPath->Transmission().SendNewOrder(
      &request, {.route = route, .rateLimitFlag = 0, .creditCheck = creditCheck, .limitCheck = true});
}
// Goes out through the station appliers, as SendDeskNotice does. The overload taking a
// NoticeMessage uses the outbox of the send path instead and reports whether it was sent.
void DocumentSide::SendNotice(const std::string &text, int errorLevel) {
  m_doc.m_appliersModule->Station().SendNotice(text, errorLevel);
}

// --- ApplierRole

OrderAppliers &DocumentSide::Appliers() { return *m_doc.m_orderAppliers; }
CustomerRecord *DocumentSide::FindKtwCustomer(const std::string &account) {
  return m_doc.m_orderAppliers->FindKtwCustomer(account);
}
CustomerRecord *DocumentSide::FindOrAddKtwCustomer(const std::string &account) {
  return m_doc.m_orderAppliers->FindOrAddKtwCustomer(account);
}

// --- StationRole

StationIdentity DocumentSide::Identity() const { return StationIdentity{GetStationId(), GetBranch(), GetTraderName()}; }
std::string DocumentSide::Branch() const { return GetBranch(); }
std::string DocumentSide::Firm() const { return m_sources.settings.firm; }
UserNotifier *DocumentSide::Notifier() const { return Ports().notifier; }
WindowOpener *DocumentSide::Windows() const { return Ports().windows; }
MainFramePost *DocumentSide::Frame() const { return Ports().frame; }
const DocumentPorts &DocumentSide::Ports() const { return m_doc.Ports(); }
DocumentSettings &DocumentSide::Settings() { return m_sources.settings; }
const StartupTables &DocumentSide::Tables() const { return m_doc.Tables(); }

// An exact lookup in the startup tables' customer overrides. No entry gives nullopt, so an entry
// holding an empty account can still be told from a missing one. The text is copied, so the result
// does not depend on the table afterwards.
std::optional<std::string> DocumentSide::FindSymbolAccount(const std::string &symbol) const {
  const auto &accounts = Tables().customerOverrides;
  const auto found = accounts.find(symbol);
  return found == accounts.end() ? std::nullopt : std::optional<std::string>(found->second);
}
std::vector<std::string> DocumentSide::GetCustomerChoices() const { return Tables().customerChoices; }
std::vector<std::string> DocumentSide::GetPropAccounts() const { return Tables().propAccounts; }

// This object is provided as the WindowOpener in place of the real windows, so modules can hold
// the interface before any windows exist. Until the port is set, OpenCall does nothing,
// BringToTopById answers false and FindView gives null.
void DocumentSide::OpenCall(const WindowCall &call) {
  if (DocumentWindows *windows = Ports().windows)
    windows->OpenCall(call);
}
bool DocumentSide::BringToTopById(uint64_t window) {
  DocumentWindows *windows = Ports().windows;
  return windows && windows->BringToTopById(window);
}
void *DocumentSide::FindView(std::type_index view) {
  DocumentWindows *windows = Ports().windows;
  return windows ? windows->FindView(view) : nullptr;
}
const QuoteEntitlements &DocumentSide::Entitlements() const { return m_sources.quotes; }
bool DocumentSide::Decrypt(const std::string &cipher, std::string &plain) {
  return m_sources.encryption.Decrypt(cipher, plain);
}
void DocumentSide::AddCustomerChoice(const std::string &account, bool remove) {
  m_doc.AddCustomerChoice(account, remove);
}
void DocumentSide::AddCustomerToLists(const std::string &account, bool forced) {
  m_doc.AddCustomerToLists(account, forced);
}
void DocumentSide::AddToSymbolHistory(const std::string &symbol) { m_doc.AddToSymbolHistory(symbol, true); }
void DocumentSide::SetShowAllocations(bool on) { m_doc.SetShowAllocations(on); }
CurrencyRatios &DocumentSide::Ratios() { return m_sources.ratios; }
PingRouteBook &DocumentSide::PingRoutes() { return m_sources.pingRoutes; }

// --- PositionOutlets

bool DocumentSide::IsMyCustomer(const std::string &account) { return m_doc.m_commands->Checks().IsMyCustomer(account); }

bool DocumentSide::CanTradeAccount(const std::string &account) { return m_doc.m_customers->CanTradeAccount(account); }

// Looks for the symbol exactly as given and returns the stored text unparsed. nullopt tells the
// caller that no override exists and its usual quantity applies.
std::optional<std::string> DocumentSide::InitialQuantityOverride(const std::string &symbol) const {
  const auto &overrides = m_doc.Tables().initQtyOverrides;
  const auto found = overrides.find(symbol);
  if (found == overrides.end())
    return std::nullopt;
  return found->second;
}

bool DocumentSide::SendDeskNotice(const NoticeArgs &notice) {
  return m_doc.m_appliersModule->Station().SendNotice(notice);
}

// True only for the outbox result kSent; any other result counts as not sent.
bool DocumentSide::SendNotice(dov::NoticeMessage &notice) {
  return m_doc.m_sendPathAnswers->Outbox().Notice(notice) == RouterOutbox::kSent;
}
// Uses the account checks of the commands module, the same ones that answer IsMyCustomer, whereas
// AddCustomerToLists goes to the document state.
void DocumentSide::AddCheckedCustomer(const std::string &account, bool forced) {
  m_doc.m_commands->Checks().AddCustomerToLists(account, forced);
}
PositionWindows *DocumentSide::AccountWindows() { return m_doc.m_positionWindows; }

// --- NoticePane

void DocumentSide::AddNotice(const std::string &text) {
  if (const DocumentPorts &ports = Ports(); ports.frame)
    ports.frame->AddNotice(text);
}

// --- CustomerDisplay

plat::WindowId DocumentSide::FrameWindow() const {
  const DocumentPorts &ports = Ports();
  return ports.frame ? ports.frame->FrameWindow() : 0;
}
void DocumentSide::ShowCurrentSecurity(const std::string &symbol, bool showQuote) {
  if (const DocumentPorts &ports = Ports(); ports.frame)
    ports.frame->SetCurrentSecurity(symbol, showQuote);
}
void DocumentSide::ShowAccountControl(bool show) {
  if (const DocumentPorts &ports = Ports(); ports.frame)
    ports.frame->ShowAccountControl(show);
}
void DocumentSide::ShowDefaultAccount(const std::string &account) {
  if (const DocumentPorts &ports = Ports(); ports.frame)
    ports.frame->SetDefaultAccount(account);
}
void DocumentSide::NotifyAccountAdded(const std::string &account) {
  if (const DocumentPorts &ports = Ports(); ports.windows)
    ports.windows->NotifyAll(WindowNote::kAccountAdded, account);
}
void DocumentSide::ShowAccountReports(const std::string &account) {
  if (const DocumentPorts &ports = Ports(); ports.frame)
    ports.frame->PostToFrame(kMsgNewExecutionReport, 0, reinterpret_cast<plat::LParam>(account.c_str()));
}
// The empty text means that no single account is named, unlike NotifyAccountAdded, which passes
// the account along with its note.
void DocumentSide::NotifyCustomerListsChanged() {
  if (const DocumentPorts &ports = Ports(); ports.windows)
    ports.windows->NotifyAll(WindowNote::kCustomerListsChanged, "");
}
void DocumentSide::NotifyTradingSettingsChanged() {
  if (const DocumentPorts &ports = Ports(); ports.windows)
    ports.windows->NotifyAll(WindowNote::kTradingSettingsChanged, "");
}

} // namespace qel

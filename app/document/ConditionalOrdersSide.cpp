/*
 * Answers the conditional order manager's questions and requests from the document's parts, and
 * passes order events back to it. Connect looks the parts up and keeps plain pointers; the methods
 * that use them test for null first and then give an empty, false or null answer, or the
 * no-session code. Attach plugs the one m_recorders object into the open-order positions and the
 * applier slots, so both event sources reach the same manager, and Attach(nullptr) unplugs it
 * again. Error boxes take a separate path, through a text queue and a window message.
 */
#include "app/document/ConditionalOrdersSide.h"

#include "app/document/DocumentFloatingOrders.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentSettings.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/marketdata/securities/PriceFeed.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderRepricer.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/StationMessages.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The conditional orders' id counters, each under the key they name.
constexpr TextSettingRow kConditionalIdRow = TextRow("ConditionalOrder", "");
// The subscriber name the stops' securities are asked under.
constexpr const char *kConditionalSubscriber = "ConditionalOrderManager";
// The side's own window message: show the next waiting box.
constexpr uint32_t kBoxMessage = 0x8400;

} // namespace

ConditionalOrdersSide::ConditionalOrdersSide(MyWindowClass &windowClass) : m_windowClass(windowClass) {}

ConditionalOrdersSide::~ConditionalOrdersSide() {
  // Unplugs m_recorders, a member about to be destroyed, from the open orders and the applier
  // slots. Both are called through kept pointers here, so they must still be alive when the side
  // is destroyed.
  Attach(nullptr);
  // The window's handler captures this, so the window must not outlive the side. The id is still 0
  // when no box was ever posted, and then there is nothing to destroy.
  if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_boxWindow != 0)
    loop->DestroyWindow(m_boxWindow);
}

ModuleDeclaration ConditionalOrdersSide::Declare() const {
  // The needs are the same interfaces Connect looks up, so a lookup added there belongs in this
  // list too.
  return {.needs = Interfaces<StationRole, SendRole, ApplierRole, DocumentRouter, OpenOrderPositions, OrderRepricer,
                              ConditionalOrderBlotter, OptionGreeksCalculator, CreditServerState, ApplierSlots,
                              OrderCommands, MainOrderBook>(),
          .optional = {},
          .offers = Interfaces<FloatingOrderServices>()};
}

void ConditionalOrdersSide::Connect(ModuleContext &context) {
  m_greeks = context.Find<OptionGreeksCalculator>();
  m_station = context.Find<StationRole>();
  m_send = context.Find<SendRole>();
  m_appliers = context.Find<ApplierRole>();
  m_services = context.Find<CreditServerState>();
  m_router = context.Find<DocumentRouter>();
  m_openOrders = context.Find<OpenOrderPositions>();
  m_applierSlots = context.Find<ApplierSlots>();
  m_repricer = context.Find<OrderRepricer>();
  m_blotter = context.Find<ConditionalOrderBlotter>();
  // Built after the lookups above because Parts takes the values of m_station and m_send at this
  // moment. The floating orders trade through this side and call back into PostMessageBox, so they
  // rely on the side staying alive.
  m_floating = std::make_unique<DocumentFloatingOrders>(
      DocumentFloatingOrders::Parts{.station = m_station,
                                    .send = m_send,
                                    .commands = context.Find<OrderCommands>(),
                                    .desk = context.Find<MainOrderBook>(),
                                    .trading = this,
                                    .postBox = [this](const std::string &text) { PostMessageBox(text); }});
  // Offered by reference while m_floating keeps ownership, so replacing or resetting m_floating
  // would leave users of the interface with a dangling reference.
  context.Provide<FloatingOrderServices>(*m_floating);
}

FloatingOrderServices *ConditionalOrdersSide::GetFloatingOrderServices() { return m_floating.get(); }

void ConditionalOrdersSide::HandOver(const ModuleContext &context) {
  m_greeks = context.Find<OptionGreeksCalculator>();
}

// Handles both directions: a manager plugs the recorders in, null takes them out. Calling it again
// with null is harmless, which the destructor relies on. Attaching a manager does not bring
// m_greeks back after a detach; only Connect or HandOver sets it.
void ConditionalOrdersSide::Attach(ConditionalOrderManager *manager) {
  // At teardown the side lets go of the others.
  if (!manager)
    m_greeks = nullptr;
  // Must run before m_manager is overwritten, since the old value tells whether a manager was
  // attached. A second detach finds null there and leaves the blotter alone.
  if (!manager && m_recorders.m_manager && m_blotter)
    m_blotter->ForgetConditionalOrders();
  // Set before the recorders are handed out below, so an event arriving through them already finds
  // the manager.
  m_recorders.m_manager = manager;
  if (m_openOrders)
    m_openOrders->SetConditionalOrders(manager ? &m_recorders : nullptr);
  if (m_applierSlots)
    m_applierSlots->SetConditionalOrders(manager ? &m_recorders : nullptr);
}

// --- the open-order recorders

void ConditionalOrdersSide::Recorders::OnAdmin(DotOrder &order, int32_t cancelled) {
  if (m_manager)
    m_manager->OnAdmin(&order, cancelled);
}
void ConditionalOrdersSide::Recorders::OnOrderUpdate(DotOrder &order, int state) {
  if (m_manager)
    m_manager->OnOrderUpdate(&order, state, {});
}
void ConditionalOrdersSide::Recorders::OnExecution(DotOrder &order, int32_t quantity, double price) {
  if (m_manager)
    m_manager->OnExecution(&order, quantity, price);
}
// An acknowledgement travels the same way as any other order update, with the state fixed to
// acknowledged.
void ConditionalOrdersSide::Recorders::OnConditionalOrderUpdate(DotOrder &order) {
  if (m_manager)
    m_manager->OnOrderUpdate(&order, kOrderAcknowledged, {});
}
void ConditionalOrdersSide::Recorders::OnConditionalAdmin(DotOrder &order, double quantity) {
  if (m_manager)
    m_manager->OnAdmin(&order, quantity);
}
// Unlike the other events this one takes a pointer that may be null, and a null order is dropped
// here.
void ConditionalOrdersSide::Recorders::OnConditionalReject(DotOrder *order) {
  if (m_manager && order)
    m_manager->OnOrderUpdate(order, kOrderRejected, {});
}

// --- ConditionalOrderHost

std::string ConditionalOrdersSide::GetStationId() const {
  return m_station ? m_station->Identity().stationId : std::string();
}
std::string ConditionalOrdersSide::GetBranch() const { return m_station ? m_station->Branch() : std::string(); }
bool ConditionalOrdersSide::IsConditionalGateOpen() const { return m_services && m_services->IsTarv6Available(); }

bool ConditionalOrdersSide::HasRouterClient() const { return m_send && m_send->Host().Outbox().HasSession(); }

// Without a send path the caller gets the same code the outbox uses for a missing session, so it
// has one failure to handle rather than two.
int ConditionalOrdersSide::SendEcho(const RouterConditionalEcho &echo) {
  if (!m_send)
    return RouterOutbox::kNoSession;
  return m_send->Host().Outbox().ConditionalEcho(echo);
}

std::optional<RouterMessageRef> ConditionalOrdersSide::TraceRouterMessage(std::string_view text, char type,
                                                                          const dov::RouterMessageHeader &header) {
  if (!m_router)
    return std::nullopt;
  const std::unique_ptr<RouterTraceRecord> record = m_router->TraceStore().TraceRouterMessage(text, type, &header);
  if (!record)
    return std::nullopt;
  // The reference takes its id and kind from the record, which is released when this method
  // returns.
  return MakeRouterMessageRef(record->id, record->kind, text);
}

Security *ConditionalOrdersSide::FindSecurityByIndex(int64_t index) {
  Securities *securities = m_station ? m_station->GetSecurities() : nullptr;
  // The negative test comes before the cast to unsigned. With three securities, indexes 0 to 2 are
  // answered, while -1 and 3 both give null.
  if (!securities || index < 0 || static_cast<uint64_t>(index) >= securities->MainList().size())
    return nullptr;
  return securities->MainList()[static_cast<size_t>(index)];
}

std::string ConditionalOrdersSide::GetIdSetting(const std::string &key, const std::string &defaultValue) {
  return ReadSetting(kConditionalIdRow, key, defaultValue);
}
bool ConditionalOrdersSide::WriteIdSetting(const std::string &key, const std::string &value) {
  return WriteSetting(kConditionalIdRow, key, value);
}

// --- ConditionalOrderTrading

std::string ConditionalOrdersSide::GetTraderId() const {
  return m_station ? m_station->Identity().trader : std::string();
}

Security *ConditionalOrdersSide::FindOrAddSecurity(const std::string &key) {
  Securities *securities = m_station ? m_station->GetSecurities() : nullptr;
  return securities ? securities->FindOrAdd(key, kConditionalSubscriber, 0, false) : nullptr;
}

// A missing station, securities list or feed counts as not connected.
bool ConditionalOrdersSide::IsStockFeedConnected() const {
  Securities *securities = m_station ? m_station->GetSecurities() : nullptr;
  IPriceFeed *feed = securities ? securities->GetStockFeed() : nullptr;
  return feed && feed->IsConnected();
}
bool ConditionalOrdersSide::IsOptionFeedConnected() const {
  Securities *securities = m_station ? m_station->GetSecurities() : nullptr;
  IPriceFeed *feed = securities ? securities->GetOptionFeed() : nullptr;
  return feed && feed->IsConnected();
}

std::string ConditionalOrdersSide::ResolveDestination(const std::string &route, const std::string &symbol,
                                                      bool option) {
  if (!m_appliers)
    return {};
  return m_appliers->Appliers().Destinations().ResolveDestination(route, symbol, {.option = option});
}

// The customer's own clearing firm wins. Without a customer or with that field blank, the first
// three characters of the station's firm setting are used, so "ABCD" gives "ABC"; a shorter
// setting is used whole.
std::string ConditionalOrdersSide::GetDeliverTo(const std::string &account) {
  if (m_appliers)
    if (const CustomerRecord *customer = m_appliers->FindOrAddKtwCustomer(account);
        customer && !customer->clearingFirm.empty())
      return customer->clearingFirm;
  return m_station ? m_station->Settings().firm.substr(0, 3) : std::string();
}

char ConditionalOrdersSide::GetCapacity(const std::string &account, const std::string &side) {
  // The ticket's own rule, so a short-exempt stop goes with the exempt
  // capacity; neither a market maker nor a program rides on a stop.
  const CustomerRecord *customer = m_appliers ? m_appliers->FindOrAddKtwCustomer(account) : nullptr;
  const std::string code = GetOrderCapacityCode(customer, side, 0, "");
  // Falls back to 'A' when the rule gives no code, or one starting with a zero character;
  // otherwise only the first character counts.
  return code.empty() || code[0] == 0 ? 'A' : code[0];
}

bool ConditionalOrdersSide::SendNewOrder(NewOrderRequest &request, const std::string &destination) {
  return m_send && m_send->SendNewOrder(request, destination, true);
}

// Any answer other than Yes, such as closing the box, counts as no.
bool ConditionalOrdersSide::AskYesNo(const std::string &question) {
  return plat::ShowMessageBox(0, question, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

// Queues the text and returns without showing it. Each call adds one text and posts one message,
// and each message shows one box, so boxes appear in the order they were posted. Without a loop
// the text is dropped.
void ConditionalOrdersSide::PostMessageBox(const std::string &text) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop)
    return;
  if (m_boxWindow == 0)
    m_boxWindow = loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) {
      if (message != kBoxMessage || m_boxes.empty())
        return plat::LResult{0};
      // Taken off the queue before the box opens, so a message handled while the box is up shows
      // the next text and not this one again.
      const std::string shown = std::move(m_boxes.front());
      m_boxes.pop_front();
      plat::ShowMessageBox(0, shown, "QEL", plat::kMbOk | plat::kMbIconError);
      return plat::LResult{0};
    });
  // The text goes in before the message is posted, because the handler ignores a message that
  // finds the queue empty.
  m_boxes.push_back(text);
  loop->PostMessage(m_boxWindow, kBoxMessage, 0, 0);
}

} // namespace qel

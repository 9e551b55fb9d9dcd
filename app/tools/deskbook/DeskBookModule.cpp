/*
 * Connects the desk book to the rest of the document. Book messages go to the windows first and
 * then to the book model, which reaches back into the document through Book; the controller
 * reaches out through Station for identity, settings, positions and sends. Both work on the same
 * view of an order, kept in m_views. The module also takes the place of the cross desk and
 * forwards some questions to the one it displaced. Connect builds the parts and installs the
 * hooks, and TearDown takes the hooks out again.
 */
#include "app/tools/deskbook/DeskBookModule.h"

#include <exception>

#include <fmt/format.h>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/DeskBookOrderBook.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderRouterSession.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/DeskBookSends.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/deskbook/BookOrdersDisplay.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kModuleSource = "DeskBookModule.cpp";
constexpr TextSettingRow kDeskBookQueueRow = TextRow("Rir", "BookQueue");
constexpr TextSettingRow kDeskPrincipalAccountRow = TextRow("Input", "ActPrincipalAccount");
constexpr TextSettingRow kDeskDefaultCustomerRow = TextRow("Input", "DefaultCustomer");

} // namespace

// The desk book's side of the document: the one view of each order, the
// book's records, the station's date and branch and the router-message
// trace the book model writes to.
class DeskBookModule::Book final : public BookOrderViews, public BookModelHost {
public:
  explicit Book(DeskBookModule &module) : m_module(module) {}

  BookOrderView &ViewOf(DotOrder &order) override { return m_module.ViewOf(order); }
  DotOrder *FindBookOrder(const std::string &name) override { return m_module.FindBookOrder(name); }
  BookOrder *FindBookRecord(DotOrder &order) override {
    // m_model is still null while the model's own constructor runs with this object, so a lookup
    // made then finds no record.
    return m_module.m_model ? m_module.m_model->FindRecord(order) : nullptr;
  }
  // 0 stands for no date, when there is no main order book to ask.
  int32_t StationDate() override { return m_module.m_orders ? m_module.m_orders->MainOrders().GetTradeDate() : 0; }
  std::string StationBranch() override {
    return m_module.m_station ? m_module.m_station->Identity().branch : std::string();
  }
  std::optional<RouterMessageRef> TraceBookMessage(std::string_view text,
                                                   const dov::RouterMessageHeader &header) override {
    if (!m_module.m_router)
      return std::nullopt;
    const std::unique_ptr<RouterTraceRecord> record =
        m_module.m_router->TraceStore().TraceRouterMessage(text, 'X', &header);
    if (!record)
      return std::nullopt;
    // The reference takes its id and kind from the trace record, so a message that could not be
    // traced gets none.
    return MakeRouterMessageRef(record->id, record->kind, text);
  }

private:
  DeskBookModule &m_module;
};

class DeskBookModule::Station final : public BookStation {
public:
  explicit Station(DeskBookModule &module) : m_module(module) {}

  // Before the module is connected the station has no identity yet.
  StationIdentity Identity() const { return m_module.m_station ? m_module.m_station->Identity() : StationIdentity{}; }

  std::string ClaimerKey() override {
    const StationIdentity identity = Identity();
    // Trader JOE at branch DSK gives JOE_DSK.
    return identity.trader + "_" + identity.branch;
  }
  std::string NowText() override {
    plat::SystemTime t{};
    if (!plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), t))
      return {};
    // Zero-padded New York time, so five past nine reads 09:05:00 and texts of different times
    // sort in time order.
    return fmt::format("{:04}{:02}{:02}-{:02}:{:02}:{:02}", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  }
  BookOrderView *FindOrder(const std::string &name) override {
    // The main orders are searched first, so a name present in both books gives the main order's
    // view.
    DotOrder *order = m_module.m_orders ? m_module.m_orders->MainOrders().FindOrder(name.c_str()) : nullptr;
    if (!order)
      order = m_module.FindBookOrder(name);
    return order ? &m_module.ViewOf(*order) : nullptr;
  }
  std::string StationBranch() override { return Identity().branch; }
  std::string StationId() override { return Identity().stationId; }
  std::string BookQueue() override { return ReadSetting(kDeskBookQueueRow); }
  std::string PrincipalAccount() override {
    // The default customer setting is read first and handed over as the fallback for the principal
    // account.
    return ReadSetting(kDeskPrincipalAccountRow, kDeskPrincipalAccountRow.key, ReadSetting(kDeskDefaultCustomerRow));
  }
  // An empty result means that no position is known, which a caller can tell from a known position
  // of 0. The symbol comes from the book order found under the view's name, so an order that is
  // not in the book has no answer.
  std::optional<long long> PositionQuantity(const std::string &account, BookOrderView &order) override {
    CustomerPositionCollection *positions = m_module.m_positions;
    DotOrder *bookOrder = m_module.FindBookOrder(order.Name());
    if (positions == nullptr || bookOrder == nullptr || account.empty())
      return std::nullopt;
    CustomerIndividual *customer = positions->FindCustomer(account.c_str());
    CustomerPositionItem *item = customer != nullptr ? customer->FindItem(bookOrder->GetSymbol()) : nullptr;
    if (item == nullptr)
      return std::nullopt;
    // The position at the start of the day plus today's net trades: 500 and -200 give 300.
    return item->GetStartQuantity() + item->GetTodayNetQuantity();
  }
  // Like the three sends below, answers 0 when there is nothing to send through.
  int SendDeskCrossOrder(const RouterBookAnswer &order) override {
    return m_module.m_sends ? m_module.m_sends->SendDeskCrossOrder(order) : 0;
  }
  int SendBookAnswer(const RouterBookAnswer &answer) override {
    return m_module.m_sends ? m_module.m_sends->SendBookAnswer(answer) : 0;
  }
  int SendBookConfirmation(const RouterBookAnswer &answer) override {
    return m_module.m_sends ? m_module.m_sends->SendBookConfirmation(answer) : 0;
  }
  int SendBookClaim(const RouterBookClaim &claim) override {
    return m_module.m_sends ? m_module.m_sends->SendBookClaim(claim) : 0;
  }
  void ShowBookMessage(const std::string &text) override {
    // Logged before the check for a sender, so the text is on record even when no notice can go
    // out.
    BugOutLog(1, kModuleSource, __LINE__, "QelBookMessageBox(%s)", text.c_str());
    if (m_module.m_send)
      m_module.m_send->SendNotice("QELbook " + text, 4);
  }
  void LoadStreetOrder(BookOrderView &bookOrder) override {
    // The cast holds because ViewOf creates each view as a DeskBookOrderView; a view of another
    // class passed in here would be undefined behaviour.
    if (m_module.m_windows)
      m_module.m_windows->LoadStreetOrder(static_cast<DeskBookOrderView &>(bookOrder).Order());
  }

private:
  DeskBookModule &m_module;
};

DeskBookModule::DeskBookModule() = default;

// The installed handler and the cross desk hook both point at this object, so they must be gone
// before it is.
DeskBookModule::~DeskBookModule() { TearDown(); }

ModuleDeclaration DeskBookModule::Declare() const {
  return {.needs = Interfaces<StationRole, SendRole, DeskBookSends, MainOrderBook, DeskBookOrderBook, StationAppliers,
                              OrderAppliers, ApplierSlots, OrderRouterSession>(),
          .optional = Interfaces<CustomerPositionCollection>(),
          .offers = Interfaces<DeskBookWindowSlots>()};
}

void DeskBookModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_send = context.Find<SendRole>();
  m_sends = context.Find<DeskBookSends>();
  m_orders = context.Find<MainOrderBook>();
  m_bookOrders = context.Find<DeskBookOrderBook>();
  m_stationAppliers = context.Find<StationAppliers>();
  m_appliers = context.Find<OrderAppliers>();
  m_applierSlots = context.Find<ApplierSlots>();
  m_router = context.Find<OrderRouterSession>();
  m_positions = context.Find<CustomerPositionCollection>();
  // The order of building matters: the controller takes the station port, and the model takes the
  // controller and the book by reference.
  m_stationPort = std::make_unique<Station>(*this);
  m_controller = std::make_unique<QelBookController>(*m_stationPort);
  m_book = std::make_unique<Book>(*this);
  if (m_bookOrders)
    m_model = std::make_unique<BookOrdersModel>(m_bookOrders->DeskBookOrders(), *m_controller, *m_book);
  context.Provide<DeskBookWindowSlots>(*this);
  // Comes last, so that no message arrives before the model and controller exist.
  InstallPorts(true);
}

void DeskBookModule::TearDown() {
  if (m_tornDown)
    return;
  // A controller exists only after Connect, so a module that was never connected has no ports to
  // take out. This must come before m_previousDesk is cleared, because removing the ports puts
  // that desk back.
  if (m_controller)
    InstallPorts(false);
  m_tornDown = true;
  m_previousDesk = nullptr;
  m_windows = nullptr;
  if (m_model)
    m_model->SetDisplay(nullptr);
}

void DeskBookModule::SetBookDisplay(BookOrdersDisplay *display) {
  if (m_model && !m_tornDown)
    m_model->SetDisplay(display);
}

void DeskBookModule::InstallPorts(bool on) {
  if (m_stationAppliers) {
    if (on)
      m_stationAppliers->SetBookMessages([this](const RouterMessage &message) { OnBookMessage(message); });
    else
      m_stationAppliers->SetBookMessages(nullptr);
  }
  if (m_appliers && m_applierSlots) {
    // The hooks are read as a whole, changed in one member and set again, which leaves the others
    // as they were.
    OrderGroupHooks hooks = m_appliers->GetOrderGroupHooks();
    // Installing twice would otherwise record this module as its own previous desk, and
    // IsCrossTracked would then call itself without end.
    if (on && hooks.crosses != this) {
      m_previousDesk = hooks.crosses;
      hooks.crosses = this;
      m_applierSlots->SetOrderGroupHooks(hooks);
    } else if (!on && hooks.crosses == this) {
      // Reached only while this module is still the one installed, so a desk that replaced it
      // later is left in place.
      hooks.crosses = m_previousDesk;
      m_applierSlots->SetOrderGroupHooks(hooks);
    }
  }
}

BookOrderView &DeskBookModule::ViewOf(DotOrder &order) {
  // Keyed by the order's address: the first request creates the view and later ones return the
  // same object. Each view is allocated on its own, so references to it stay good as the map
  // grows.
  std::unique_ptr<DeskBookOrderView> &view = m_views[&order];
  if (!view)
    view = std::make_unique<DeskBookOrderView>(*m_book, order);
  return *view;
}

DotOrder *DeskBookModule::FindBookOrder(const std::string &name) {
  return m_bookOrders ? m_bookOrders->DeskBookOrders().FindOrder(name.c_str()) : nullptr;
}

void DeskBookModule::OnBookMessage(const RouterMessage &message) {
  if (m_tornDown)
    return;
  // Set before any handler runs, so it records the arrival even if the handling fails.
  m_bookSeen = true;
  // A handler of a router message never takes the station down.
  try {
    if (m_windows)
      m_windows->OnBookMessage(message);
    if (m_model)
      m_model->OnBookData(message.full, &message.header);
  } catch (const std::exception &error) {
    BugOutLog(1, kModuleSource, __LINE__, "CBarDoc::OnBookData() %s-%ld dropped: %s", message.header.queue_name.c_str(),
              static_cast<long>(message.header.number), error.what());
  }
}

// --- CrossDesk

bool DeskBookModule::IsCrossTracked(const std::string &crossKey) {
  // With no previous desk the answer is false: this module tracks no crosses itself.
  return m_previousDesk && m_previousDesk->IsCrossTracked(crossKey);
}

bool DeskBookModule::HaltCross(const std::string &crossKey) {
  return m_previousDesk && m_previousDesk->HaltCross(crossKey);
}

void DeskBookModule::SendPrincipalOrRisklessCrossOrderAck(DotOrder &order, std::string_view messageText) {
  if (QelBookController *controller = Controller())
    controller->SendPrincipalOrRisklessCrossOrderAck(&ViewOf(order), std::string(messageText));
}

bool DeskBookModule::AddReferringOrderToBookOrder(const std::string &name, DotOrder &order) {
  DotOrder *book = Controller() ? FindBookOrder(name) : nullptr;
  // False tells the caller that no book order has this name and nothing was linked.
  if (!book)
    return false;
  book->AddReferringOrder(&order);
  return true;
}

} // namespace qel

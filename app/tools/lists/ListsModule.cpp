/*
 * Makes, publishes and lets go the two list collections and stands between them and the rest of
 * the document. Connect looks up the other modules; a later files or start-up step builds a
 * collection with this module as its host, then installs the module, not the collection, with the
 * others. Calls from outside therefore land here and are passed on only while the collection
 * exists, and the collections' requests for rates, posts, settings and cancels leave through here
 * too. Closing runs the other way round: uninstall first, then destroy.
 */
#include "app/tools/lists/ListsModule.h"

#include <exception>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentTimerIds.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/GroupIdBooks.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

namespace {

constexpr const char *kListsModuleSource = "ListsModule.cpp";

} // namespace

// Teardown may have run before this; both close methods return at once when their pointer is null.
ListsModule::~ListsModule() { TearDown(); }

ModuleDeclaration ListsModule::Declare() const {
  return {.needs = Interfaces<SendRole, StationRole, OrderUpdateSlots, OrderCommands, GroupIdBooks, GroupAccountsBook,
                              OrderAppliers, ApplierSlots>(),
          .optional = {},
          .offers = Interfaces<ListsModule, ListBooks>()};
}

void ListsModule::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  m_station = context.Find<StationRole>();
  m_commands = context.Find<OrderCommands>();
  m_slots = context.Find<OrderUpdateSlots>();
  m_messages = context.Find<GroupIdBooks>();
  m_customers = context.Find<GroupAccountsBook>();
  m_appliers = context.Find<OrderAppliers>();
  m_applierSlots = context.Find<ApplierSlots>();
  context.Provide<ListsModule>(*this);
  context.Provide<ListBooks>(*this);
  // The callback looks at m_lizts at each tick and does not hold the collection, so a tick before
  // the files step or after the close does nothing.
  context.AddTimer(DocumentTimerIds::kRouterTimer, [this] {
    if (m_lizts)
      m_lizts->OnTimer();
  });
}

void ListsModule::OnFilesStep(FilesStep step, const std::string &folder) {
  if (step != FilesStep::kLizts)
    return;
  // If the step runs again, the earlier collection is uninstalled and saved before the new one is
  // made and reads the files.
  CloseLists();
  m_lizts = std::make_unique<LiztCollection>(*this);
  m_lizts->SetSecurities(GetSecurities());
  const int read = m_lizts->LoadTodaysFiles(folder);
  BugOutLog(3, kListsModuleSource, __LINE__, "CBarDoc::Init() %d list files of today read", read);
  // Installed last, so the other modules reach the lists only once the securities are set and the
  // day's files are read.
  InstallLists(true);
}

void ListsModule::OnStartupStep(StartupStep step) {
  if (step != StartupStep::kOrderLists)
    return;
  CloseOrderLists();
  m_orderLists = std::make_unique<OrderListCollection>(*this, *this);
  m_orderLists->SetSecurities(GetSecurities());
  InstallOrderLists(true);
}

void ListsModule::OnClose(ClosingPart part) {
  if (part == ClosingPart::kLizts)
    CloseLists();
  else if (part == ClosingPart::kOrderLists)
    CloseOrderLists();
}

void ListsModule::TearDown() {
  CloseOrderLists();
  CloseLists();
}

void ListsModule::CloseLists() {
  if (!m_lizts)
    return;
  // Taken out of the other modules before the save and the reset, so that none of them is still
  // set to call in while the collection goes away.
  InstallLists(false);
  // What changed since the last pass of the autosave goes to the files.
  m_lizts->SaveChangedLists();
  m_lizts.reset();
}

void ListsModule::CloseOrderLists() {
  if (!m_orderLists)
    return;
  InstallOrderLists(false);
  m_orderLists.reset();
}

void ListsModule::InstallLists(bool on) {
  LiztCollectionPort *port = on ? this : nullptr;
  // On removal the slot is emptied only while it still holds this module; a receiver set by
  // someone else in the meantime stays.
  if (m_slots && (on || m_slots->Lists() == this))
    m_slots->SetLists(port);
  if (m_messages)
    m_messages->SetLiztCollection(port);
  // The current set is read, only its lists member is changed, and the same set goes to the book
  // and to the appliers, so its other members are carried over.
  GroupAccounts groups = m_customers ? m_customers->Groups() : GroupAccounts{};
  if (on || groups.lists == this) {
    groups.lists = on ? this : nullptr;
    if (m_customers)
      m_customers->SetGroupAccounts(groups);
    if (m_appliers)
      m_appliers->SetGroupAccounts(groups);
  }
}

void ListsModule::InstallOrderLists(bool on) {
  if (m_slots && (on || m_slots->OrderLists() == this))
    m_slots->SetOrderLists(on ? this : nullptr);
  if (!m_applierSlots)
    return;
  // The lambda holds this, so it must be replaced by the empty handler before the module is
  // destroyed.
  if (on)
    m_applierSlots->SetOrderListMessages([this](std::string_view text) { OnOrderListMessage(text); });
  else
    m_applierSlots->SetOrderListMessages({});
}

void ListsModule::OnOrderListMessage(std::string_view text) {
  if (!m_orderLists)
    return;
  // A router message never takes the station down.
  try {
    m_orderLists->OnOrderListMessage(text);
  } catch (const std::exception &e) {
    BugOutLog(1, kListsModuleSource, __LINE__, "OrderListCollection::OnOrderListMessage() !!!Catch!!! %s", e.what());
  }
}

// ---- the station's services

double ListsModule::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  return m_send ? m_send->Host().GetCurrencyConversionRate(from, to) : 0;
}

bool ListsModule::PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  // The loop is looked up at each post. Having none counts as a failed post, which PostListChange
  // then logs.
  plat::MessageLoop *loop = plat::GetLoop();
  return loop && loop->PostMessage(window, message, wparam, lparam);
}

std::string ListsModule::ReadSetting(const std::string &section, const std::string &key,
                                     const std::string &defaultValue) {
  return dov::GetIniString(section, key, defaultValue);
}

void ListsModule::WriteSetting(const std::string &section, const std::string &key, const std::string &value) {
  dov::WriteIniString(section, key, value);
}

Securities *ListsModule::GetSecurities() { return m_station ? m_station->GetSecurities() : nullptr; }

std::string ListsModule::GetBranch() { return m_station ? m_station->Branch() : std::string(); }

int32_t ListsModule::GetTradeDate() {
  // Both the send role and the host's order collection may be null; either way the date is 0.
  DotOrderCollection *orders = m_send ? m_send->Host().GetOrders() : nullptr;
  return orders ? orders->GetTradeDate() : 0;
}

void ListsModule::CancelOrder(DotOrder &order) {
  if (m_commands)
    m_commands->CancelOrder(&order, false);
}

int ListsModule::SendListRequest(const RouterListRequest &request) {
  // Without the send role the caller gets the outbox's own code for no session and needs no second
  // failure case.
  if (!m_send)
    return RouterOutbox::kNoSession;
  return m_send->Host().Outbox().ListRequest(request);
}

// ---- the collections as the other modules reach them

bool ListsModule::HasListID(const std::string &branch, const std::string &station, const std::string &listId) const {
  // Before the lists are made and after they are closed, every id counts as unknown.
  return m_lizts && m_lizts->HasListID(branch, station, listId);
}

void ListsModule::FindOrLoadForOrder(DotOrder &order) {
  // An order that comes while there is no collection is passed over; nothing here keeps it for
  // later.
  if (m_lizts)
    m_lizts->FindOrLoadForOrder(order);
}

void ListsModule::FindOrCreateForOrder(DotOrder &order) {
  if (m_orderLists)
    m_orderLists->FindOrCreateForOrder(order);
}

bool ListsModule::SetListAccount(const std::string &branch, int32_t list, const std::string &secondId,
                                 const std::string &account) {
  return m_lizts && m_lizts->SetListAccount(branch, list, secondId, account);
}

} // namespace qel

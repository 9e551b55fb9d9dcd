/*
 * Makes the document's cross collection and stands between it and the rest of the station in both
 * directions. Calls from the collection arrive at the module as its host and go on to the roles
 * found in Connect(); calls from windows, order commands and appliers arrive through small ports
 * and are turned into collection lookups. Connect() builds the collection and ports and then
 * installs them, and TearDown() withdraws them. Lookups go through Collection(), which is null
 * outside that span, so each caller here has an answer for having no collection.
 */
#include "app/tools/crosses/CrossesModule.h"

#include <cstdio>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/CrossKey.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderRouterSession.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "app/orders/transmission/OrderCommandHooks.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/PendingCross.h"
#include "app/tools/crosses/CrossCollection.h"
#include "app/tools/crosses/IniCrossIdStore.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kCrossesModuleSource = "CrossesModule";

} // namespace

// The order commands' cross book over the collection.
class CrossesModule::BookPort final : public CrossBook {
public:
  explicit BookPort(CrossesModule &module) : m_module(module) {}

  // Callers get the cross's key, not a pointer, and the other methods look the cross up again by
  // that key. A missing collection and an unknown cross give the same nullopt.
  std::optional<std::string> FindCross(const std::string &groupStation, const std::string &groupId) override {
    CrossCollection *crosses = m_module.Collection();
    CrossDuo *cross = crosses ? crosses->FindCross(groupStation, groupId) : nullptr;
    if (!cross)
      return std::nullopt;
    return cross->GetKey();
  }
  void CancelCross(const std::string &key, bool confirm) override {
    CrossCollection *crosses = m_module.Collection();
    if (CrossDuo *cross = crosses ? crosses->FindCrossByKey(key) : nullptr)
      cross->CancelCross(confirm);
  }
  std::optional<CrossRowFacts> GetCrossFacts(const std::string &key) override {
    CrossCollection *crosses = m_module.Collection();
    CrossDuo *cross = crosses ? crosses->FindCrossByKey(key) : nullptr;
    if (!cross)
      return std::nullopt;
    // The row's text is brought up to date from the legs first.
    cross->UpdateCustomerText(cross->GetCustomerText(), kCrossKindName);
    // The values are a snapshot taken after the update above, but details points at the
    // collection's own cross and must not be kept past the collection.
    return CrossRowFacts{.branch = cross->GetBranch(),
                         .station = cross->GetStation(),
                         .group = cross->GetGroup(),
                         .customerText = cross->GetCustomerText(),
                         .priceText = cross->GetPriceText(),
                         .timeInForce = cross->GetTimeInForce(),
                         .symbol = cross->GetSymbol(),
                         .time = cross->GetCrossTime(),
                         .quantity = cross->GetQuantity(),
                         .done = cross->GetCrossQuanDone(),
                         .open = cross->GetCrossQuanOpen(),
                         .details = cross};
  }

private:
  CrossesModule &m_module;
};

// The windows' view: ids, the whole-cross send and the day's crosses.
class CrossesModule::ViewPort final : public CrossView {
public:
  explicit ViewPort(CrossesModule &module) : m_module(module) {}

  std::string MakeCrossID() override {
    CrossCollection *crosses = m_module.Collection();
    return crosses ? crosses->MakeCrossID() : std::string();
  }
  // The qel:: is needed: inside this class the plain name finds this method, not the free
  // function. The module is passed as the station, so the element, the cancel and the error texts
  // come back to its own methods.
  CrossSendOutcome SendWholeCross(const WholeCross &cross) override { return qel::SendWholeCross(cross, m_module); }
  std::vector<CrossListing> ListCrosses() override {
    std::vector<CrossListing> listed;
    if (CrossCollection *crosses = m_module.Collection())
      for (CrossDuo *cross : crosses->GetCrosses())
        listed.push_back(Listing(*cross));
    return listed;
  }
  std::optional<CrossListing> FindCross(const std::string &station, const std::string &group) override {
    CrossCollection *crosses = m_module.Collection();
    CrossDuo *cross = crosses ? crosses->FindCross(station, group) : nullptr;
    if (!cross)
      return std::nullopt;
    return Listing(*cross);
  }

private:
  static CrossListing Listing(CrossDuo &cross) {
    return {
        .key = cross.GetKey(), .branch = cross.GetBranch(), .station = cross.GetStation(), .group = cross.GetGroup()};
  }

  CrossesModule &m_module;
};

// One cross as the document's change of its customer moves it.
class CrossesModule::ChangeCross final : public AccountChangeCross {
public:
  explicit ChangeCross(CrossDuo &cross) : m_cross(cross) {}
  std::string GetBranch() const override { return m_cross.GetBranch(); }
  std::string GetStation() const override { return m_cross.GetStation(); }
  std::string GetGroupId() const override { return m_cross.GetGroup(); }
  // A year of 0 stands for a cross with no date yet, and it is reported as 0 instead of a number
  // built from an unset date.
  int32_t GetDateNumber() const override { return m_cross.GetYear() == 0 ? 0 : m_cross.GetDateYyyymmdd(); }
  std::vector<DotOrder *> GetOrders() override { return m_cross.GetLegs(); }
  void UpdateCustomerText(const std::string &customer, const std::string &second) override {
    m_cross.UpdateCustomerText(customer, second);
  }

private:
  // The cross lives as long as the collection; the adapters go first.
  CrossDuo &m_cross;
};

CrossesModule::CrossesModule(PendingCrossBook &tracked) : m_tracked(tracked) {}

CrossesModule::~CrossesModule() { TearDown(); }

// These lists have to move together with Connect(): each need is looked up there and each offer is
// provided there.
ModuleDeclaration CrossesModule::Declare() const {
  return {.needs = Interfaces<StationRole, SendRole, OrderRouterSession, OrderCommands, OrderCommandHooks,
                              OrderUpdateSlots, GroupAccountsBook, OrderAppliers, ApplierSlots>(),
          .optional = {},
          .offers = Interfaces<CrossView, CrossIdSource, CrossAccountChangeSource, CrossSelection>()};
}

void CrossesModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_send = context.Find<SendRole>();
  m_router = context.Find<OrderRouterSession>();
  m_commands = context.Find<OrderCommands>();
  m_commandHooks = context.Find<OrderCommandHooks>();
  m_slots = context.Find<OrderUpdateSlots>();
  m_customers = context.Find<GroupAccountsBook>();
  m_appliers = context.Find<OrderAppliers>();
  m_applierSlots = context.Find<ApplierSlots>();
  // The collection is made with the document, as its other collections are.
  m_collection = std::make_unique<CrossCollection>(this);
  m_book = std::make_unique<BookPort>(*this);
  m_view = std::make_unique<ViewPort>(*this);
  context.Provide<CrossView>(*m_view);
  // The tickets that take a cross id read the view under that role alone.
  context.Provide<CrossIdSource>(*m_view);
  context.Provide<CrossAccountChangeSource>(*this);
  context.Provide<CrossSelection>(*this);
  // Comes last, because from here on other modules can call in, and those calls need the roles,
  // the collection and the book set above.
  InstallPorts(true);
}

CrossView &CrossesModule::View() { return *m_view; }

CrossBook &CrossesModule::Book() { return *m_book; }

// Switching off takes back the order slot, the group accounts and the desk only where they still
// point at this module, so one that has since replaced it there keeps its place.
void CrossesModule::InstallPorts(bool on) {
  if (m_slots && (on || m_slots->Crosses() == this))
    m_slots->SetCrosses(on ? this : nullptr);
  if (m_commandHooks)
    m_commandHooks->SetCrossBook(on ? m_book.get() : nullptr);

  // Works on a copy, changes its cross entries and hands the whole value back, so whatever else it
  // holds is kept. The book and the appliers are given the same value.
  GroupAccounts groups = m_customers ? m_customers->Groups() : GroupAccounts{};
  if (on || groups.crosses == this) {
    groups.crosses = on ? this : nullptr;
    groups.anyCross = nullptr;
    groups.crossMessage = nullptr;
    if (on) {
      // Both callbacks capture this and ask for the collection at each call, not once at
      // installation. They must be withdrawn before the module goes away, which TearDown() does by
      // clearing them here.
      groups.anyCross = [this] { return Collection() && !Collection()->IsEmpty(); };
      // A message the collection refuses goes no further: its legs are not
      // applied.
      groups.crossMessage = [this](std::string_view text, const dov::RouterMessageHeader &header) {
        CrossCollection *crosses = Collection();
        return crosses ? crosses->OnCrossMessage(text, &header) : -1;
      };
    }
    if (m_customers)
      m_customers->SetGroupAccounts(groups);
    if (m_appliers)
      m_appliers->SetGroupAccounts(groups);
  }

  if (m_appliers && m_applierSlots) {
    OrderGroupHooks hooks = m_appliers->GetOrderGroupHooks();
    // The test keeps a second installation from recording this module as its own previous desk.
    // HasDeskBook() and the other forwarded calls would then call themselves without end.
    if (on && hooks.crosses != this) {
      m_previousDesk = hooks.crosses;
      hooks.crosses = this;
      m_applierSlots->SetOrderGroupHooks(hooks);
    } else if (!on && hooks.crosses == this) {
      // Null puts back the document's own desk.
      hooks.crosses = m_previousDesk;
      m_applierSlots->SetOrderGroupHooks(hooks);
    }
  }
}

// Also run by the destructor; the flag makes a second call do nothing. InstallPorts(false) goes
// first because it still needs m_previousDesk to put the old desk back. The change adapters are
// dropped while the collection they refer into is alive: the collection itself stays until the
// module is destroyed, and only Collection() starts to answer null.
void CrossesModule::TearDown() {
  if (m_tornDown)
    return;
  if (m_collection)
    InstallPorts(false);
  m_tornDown = true;
  m_changes.clear();
  m_previousDesk = nullptr;
}

// --- CrossHost

std::string CrossesModule::GetStationId() { return m_station ? m_station->Identity().stationId : std::string(); }

bool CrossesModule::HasRouterLink() { return m_send && m_send->Host().Outbox().HasSession(); }

int CrossesModule::SendCrossCancel(const RouterCrossCancel &cancel) {
  return m_send ? m_send->Host().Outbox().CrossCancel(cancel) : RouterOutbox::kNoSession;
}

std::optional<RouterMessageRef> CrossesModule::TraceRouterMessage(std::string_view text, char type,
                                                                  const dov::RouterMessageHeader &header) {
  if (!m_router)
    return std::nullopt;
  const std::unique_ptr<RouterTraceRecord> record = m_router->TraceStore().TraceRouterMessage(text, type, &header);
  // No record means there is no place in the trace to point at, so the caller gets nullopt, the
  // same as with no router session object.
  if (!record)
    return std::nullopt;
  return MakeRouterMessageRef(record->id, record->kind, text);
}

void CrossesModule::CancelOrder(DotOrder &order) {
  if (m_commands)
    m_commands->CancelOrder(&order, false);
}

// The send path's boxes: the program's prompt service, headless or not.
bool CrossesModule::AskYesNo(const std::string &text) {
  // A question that cannot be shown counts as answered no, so a missing send role is never taken
  // for the user's consent.
  if (!m_send)
    return false;
  return m_send->Host().MessageBox(text, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

void CrossesModule::ShowError(const std::string &text) {
  // Logged before the box is tried, so the text is kept even when there is no send role to show
  // it.
  BugOutLog(1, kCrossesModuleSource, __LINE__, "%s", text.c_str());
  if (m_send)
    m_send->Host().MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

std::string CrossesModule::ReadGroupId() { return ReadStoredCrossId(); }

std::string CrossesModule::ReadGroupIdDate() { return ReadStoredCrossIdDate(); }

void CrossesModule::WriteGroupId(const std::string &next, const std::string &date) {
  // The interface returns nothing, so a failed store reaches the log alone and the caller goes on
  // as if the id had been kept.
  if (!WriteStoredCrossId(next, date))
    BugOutLog(1, kCrossesModuleSource, __LINE__, "CrossCollection::MakeCrossID() could not store ID '%s'",
              next.c_str());
}

std::string CrossesModule::TodayText() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  char text[16];
  // Two digits for each part, with the year cut to its last two: 5 March 2024 gives "03/05/24".
  // That is 8 characters and the terminator, well within the 16 of the buffer.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
  return text;
}

int64_t CrossesModule::NowFileTime() { return plat::GetSystemTimeAsFileTime(); }

// --- the collection as the other modules reach it

void CrossesModule::FindOrAddCross(DotOrder &order) {
  if (CrossCollection *crosses = Collection())
    crosses->FindOrAddCross(&order);
}

bool CrossesModule::SetCrossAccount(const std::string &groupId, const std::string &secondId,
                                    const std::string &account) {
  CrossCollection *crosses = Collection();
  // With group "CAAC" and an empty secondId on station "ST1", the cross looked up is that of ST1
  // and CAAC. False tells the caller that no such cross exists and nothing was changed.
  CrossDuo *cross = crosses ? crosses->FindCross(secondId.empty() ? GetStationId() : secondId, groupId) : nullptr;
  if (!cross)
    return false;
  BugOutLog(2, kCrossesModuleSource, __LINE__, "Cross %s takes account %s", cross->GetKey().c_str(), account.c_str());
  cross->UpdateCustomerText(account, "");
  return true;
}

bool CrossesModule::IsCrossTracked(const std::string &crossKey) {
  CrossCollection *crosses = Collection();
  return crosses && crosses->IsCrossTracked(crossKey);
}

bool CrossesModule::HaltCross(const std::string &crossKey) {
  CrossCollection *crosses = Collection();
  return crosses && crosses->HaltCross(crossKey);
}

// This and the two desk book calls below go to the desk that was installed before this module.
// Without one, or after TearDown(), the questions answer false and the acknowledgement is dropped.
bool CrossesModule::HasDeskBook() { return m_previousDesk && m_previousDesk->HasDeskBook(); }

void CrossesModule::SendPrincipalOrRisklessCrossOrderAck(DotOrder &order, std::string_view messageText) {
  if (m_previousDesk)
    m_previousDesk->SendPrincipalOrRisklessCrossOrderAck(order, messageText);
}

bool CrossesModule::AddReferringOrderToBookOrder(const std::string &name, DotOrder &order) {
  return m_previousDesk && m_previousDesk->AddReferringOrderToBookOrder(name, order);
}

// --- the whole-cross send

bool CrossesModule::SendNewCross(const RouterNewCross &cross) {
  // HasRouterLink() is false when m_send is null, so it must stay in front of the dereference. An
  // outbox answer other than kSent becomes false, which SendWholeCross() reports as
  // kElementNotSent.
  return HasRouterLink() && m_send->Host().Outbox().NewCross(cross) == RouterOutbox::kSent;
}

// Reached after a failed leg, once the cancel element has been tried. It runs even if that cancel
// was not sent, so the legs are dealt with separately from the element.
void CrossesModule::CancelSentLegs(const std::string &station, const std::string &group) {
  if (CrossCollection *crosses = Collection())
    crosses->AbandonCross(station, group);
}

void CrossesModule::ShowCrossError(const std::string &text) { ShowError(text); }

// One adapter is made per key on the first request and then reused, so repeated calls return the
// same pointer. The module owns it and TearDown() frees it, so callers must not delete it or keep
// it longer.
AccountChangeCross *CrossesModule::FindCrossForChange(const std::string &key) {
  CrossCollection *crosses = Collection();
  CrossDuo *cross = crosses ? crosses->FindCrossByKey(key) : nullptr;
  if (!cross)
    return nullptr;
  // operator[] adds an empty entry for a new key, so it is used only after the cross was found;
  // unknown keys leave nothing in the map.
  std::unique_ptr<ChangeCross> &change = m_changes[key];
  if (!change)
    change = std::make_unique<ChangeCross>(*cross);
  return change.get();
}

} // namespace qel

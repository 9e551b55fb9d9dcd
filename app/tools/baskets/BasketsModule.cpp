/*
 * Connects the basket code to the other modules of a document. Connect looks up the roles it
 * needs, makes the basket senders, offers its interfaces, builds the engine and fills the tables
 * of functions that the desks and order boxes work with. File and startup steps later tell the
 * engine to load templates and make its collections, so much of what is handed out looks the
 * engine's parts up at each call. Desks belong to their callers and are tracked in a list, so that
 * closing can shut them before the parts they refer to. TearDown ends it all once, taking the
 * ports out of the other modules before it closes the engine.
 */
#include "app/tools/baskets/BasketsModule.h"

#include <set>
#include <vector>

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/DocumentTimerIds.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/WindowOpener.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StationMessages.h"
#include "app/tools/GroupIdBooks.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace qel {

namespace {

constexpr const char *kBasketsModuleSource = "BasketsModule.cpp";

// The orders of the account's position in the symbol.
std::vector<DotOrder *> PositionOrders(CustomerPositionCollection &positions, const std::string &account,
                                       const std::string &symbol) {
  // A missing position or a position without the symbol gives an empty list, so callers need no
  // null check. The vector is the caller's own, but the orders it points to are not.
  CustomerPosition *position = positions.FindPosition(account);
  CustomerPositionItem *item = position ? position->FindItem(symbol) : nullptr;
  return item ? item->GetOrders() : std::vector<DotOrder *>{};
}

} // namespace

BasketsModule::BasketsModule(BasketSendSettings settings) : m_settings(std::move(settings)) {}

// TearDown does its work once, so an earlier explicit call does no harm here.
BasketsModule::~BasketsModule() { TearDown(); }

// The needs match the Find calls made during Connect and the offers match its Provide calls. A
// role added in one place has to be added in the other.
ModuleDeclaration BasketsModule::Declare() const {
  return {.needs = Interfaces<SendRole, StationRole, FoundationHost, BranchOwnership, OrderUpdateSlots, RouterRole,
                              ApplierRole, OrderCommands, OrderCommandHost, AccountChecks, GroupIdBooks,
                              GroupAccountsBook, OrderAppliers, ApplierSlots, CustomerChoices, WindowOpener>(),
          .optional = {},
          .offers = Interfaces<BasketsModule, BasketEngineSource, DayBasketsSource, BasketSends, BasketSendSource,
                               StreamingDeskSource, BasketOrderCommand>()};
}

void BasketsModule::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  auto *commands = context.Find<OrderCommands>();
  auto *commandHost = context.Find<OrderCommandHost>();
  m_windows = context.Find<WindowOpener>();
  // Without these three the method ends here: nothing is offered and no engine is made, which is
  // why the other methods test m_engine. The window opener is left out of the check because the
  // code manages without it.
  QEL_ASSERT(m_send && commands && commandHost, return );
  TransmissionHost &host = m_send->Host();
  // Has to exist before Provide dereferences it and before MakeEngine, whose InstallPorts gives it
  // the basket book. One host object fills five separate roles, and the command host fills two.
  m_sends.emplace(
      BasketSends::SendRoles{.identity = host, .links = host, .notices = host, .routes = host, .money = host},
      m_send->Transmission(), *commands, *commandHost, *commandHost,
      [this](const dov::CreditCheckBatch &batch, const std::string &account, uint32_t flags,
             BasketCreditCaller caller) { return CheckCredit(batch, account, flags, caller); },
      m_settings);
  context.Provide<BasketsModule>(*this);
  context.Provide<BasketEngineSource>(*this);
  context.Provide<DayBasketsSource>(*this);
  context.Provide<BasketSends>(*m_sends);
  context.Provide<BasketSendSource>(*this);
  context.Provide<StreamingDeskSource>(*this);
  context.Provide<BasketOrderCommand>(*this);
  MakeEngine(context);
  MakeDeskStation(context);
}

// Null until the engine has made its collection, so the answer should be looked up again at each
// use and not kept.
BasketCollection *BasketsModule::DayBaskets() { return m_engine ? m_engine->Collection() : nullptr; }

void BasketsModule::SetCurrentBasket(Basket *basket) {
  if (m_engine)
    m_engine->Book().SetCurrentBasket(basket);
}

// The same check that m_sends received, for senders made elsewhere. The function holds a pointer
// to this module and must not outlive it.
BasketSends::CreditCheck BasketsModule::SendCredit() {
  return [this](const dov::CreditCheckBatch &batch, const std::string &account, uint32_t flags,
                BasketCreditCaller caller) { return CheckCredit(batch, account, flags, caller); };
}

// Fills m_deskStation and m_orderParts with small functions in place of values. They ask the roles
// at the moment of the call, so a desk sees the current branch, routes or rates and not those at
// connection time.
void BasketsModule::MakeDeskStation(ModuleContext &context) {
  SendRole *send = m_send;
  auto *station = context.Find<StationRole>();
  auto *router = context.Find<RouterRole>();
  auto *appliers = context.Find<ApplierRole>();
  auto *choices = context.Find<CustomerChoices>();
  WindowOpener *windows = m_windows;
  StreamingDeskStation &d = m_deskStation;
  d.branch = [send] { return send->Host().GetUserBranch(); };
  d.stationId = [send] { return send->Host().GetStationId(); };
  d.traderId = [send] { return send->Host().GetTraderId(); };
  d.routeNames = [send] { return send->Host().GetRouteList(); };
  d.defaultCustomer = [send] { return send->Transmission().Settings().defaultCustomer; };
  d.defaultCustomerForSymbol = [send](const std::string &symbol) {
    return send->Transmission().GetDefaultCustomerForSymbol(symbol, false);
  };
  d.baseCurrency = [send] { return send->Host().GetBaseCurrency(); };
  d.resolveDestination = [send](const std::string &route, const std::string &symbol, bool basket) {
    return send->Host().ResolveDestination(route, symbol, false, basket, false, 0, 0);
  };
  d.currencyRate = [send](const std::string &from, const std::string &to) {
    return send->Host().GetCurrencyConversionRate(from, to);
  };
  // The quotes are made in a later startup step, after this function is stored, so it goes through
  // m_engine each time and gives null until then.
  d.quoteHost = [this]() -> StreamingQuoteHost * {
    StreamingQuoteCollection *quotes = m_engine ? m_engine->Quotes() : nullptr;
    return quotes ? &quotes->GetHost() : nullptr;
  };
  // A role that was not found leaves its functions unset, so whoever uses the table has to test
  // them first.
  if (station) {
    d.firm = [station] { return station->Settings().firm; };
    d.securities = [station] { return station->GetSecurities(); };
  }
  if (choices)
    d.customerChoices = [choices] { return choices->GetCustomerChoices(); };
  if (windows)
    d.windows = [windows] { return windows; };
  if (router)
    d.routerConnected = [router] { return router->IsOrderRouterConnected(); };
  if (appliers) {
    d.masterAccounts = [appliers] {
      // Copied out of a set, so the list is sorted and free of duplicates, and it does not change
      // under the caller.
      const std::set<std::string> &accounts = appliers->Appliers().MaAccounts();
      return std::vector<std::string>(accounts.begin(), accounts.end());
    };
    m_orderParts.findOrAddCustomer = [appliers](const std::string &account) -> std::optional<BasketOrderCustomer> {
      // Asking can create the customer. An empty result means that there is no record even after
      // that.
      const CustomerRecord *record = appliers->FindOrAddKtwCustomer(account);
      if (!record)
        return std::nullopt;
      return BasketOrderCustomer{.capacity = record->capacity, .selfLocate = record->selfLocate};
    };
  }

  BasketOrderStationParts &o = m_orderParts;
  // Copied into the function, so these two settings stay as they were at connection, while the
  // station's settings below are read anew at each call.
  const BasketSendSettings sends = m_settings;
  o.settings = [station, sends] {
    // With no station, the fields not set here keep the defaults of their type.
    StreamingBasketOrderSettings values;
    values.confirmBasket = sends.confirmOrderTransmit;
    values.defaultToLocated = sends.defaultToLocated;
    if (station) {
      const DocumentSettings &s = station->Settings();
      values.warnAboveQuantity = s.basketWarnAboveQuantity;
      values.disallowAboveQuantity = s.basketDisallowAboveQuantity;
      values.dontResetBasketPrice = s.basketDontResetPrice;
      values.confirmEachOrder = s.basketConfirmOrderTransmit != 0;
      values.basketDollarLimit = s.basketDollarLimit;
      values.disallowAboveLimit = s.basketDisallowAboveLimit != 0;
      values.indexArb = s.indexArb;
    }
    return values;
  };
  // The basket's batch check has judged its orders: none is checked again
  // on its own, as the basket senders' are not.
  o.sendNewOrder = [send](NewOrderRequest &request, const std::string &route) {
    return send->SendNewOrder(request, route, false);
  };
  o.sendNotice = [send](const NoticeArgs &notice) { send->Host().SendNotice(notice); };
  o.announceBasket = [this](Basket &basket) {
    if (m_engine)
      m_engine->SendBasketTypeXMessage(&basket);
  };
  // Read at the time of the call. CheckCredit uses the same member, so the order box and the
  // senders share one source for batch credit.
  o.serverCredit = [this] { return m_batchCredit; };
  o.positions = [send] { return &send->Positions(); };
  o.houseDeskBranch = [send] { return send->Host().IsHouseDeskBranch(); };
  o.tarv6Available = [send] { return send->Host().IsTarv6Available(); };
  o.reportTarv6Down = [send](const std::string &text) { send->Host().ReportTarv6Down(text); };
}

std::unique_ptr<StreamingQuotesDesk> BasketsModule::MakeDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                             StreamingQuotesDeskPrompts &prompts,
                                                             std::string totalsCurrency) {
  // The engine object remains after TearDown, so its presence alone does not show that the module
  // is still in use; the flag has to be tested as well.
  StreamingQuoteCollection *quotes = m_engine && !m_tornDown ? m_engine->Quotes() : nullptr;
  StreamingQuoteTemplateCollection *quoteTemplates = m_engine && !m_tornDown ? m_engine->QuoteTemplates() : nullptr;
  if (!quotes || !quoteTemplates) {
    BugOutLog(1, kBasketsModuleSource, __LINE__,
              "CBasketManager::OnStreamQuotes() no streaming quotes or their templates: no desk made");
    return nullptr;
  }
  // The desk receives references to the quotes, the templates and the desk list, so it has to be
  // closed before any of them goes. It is not in the list yet; OpenDesk adds it.
  return std::make_unique<StreamingQuotesDesk>(
      StreamingQuotesDesk::Services{.host = StreamingQuotesDeskRoles::Of(m_deskHost),
                                    .prompts = prompts,
                                    .floatingOrders = m_floatingOrders,
                                    .quotes = *quotes,
                                    .quoteTemplates = *quoteTemplates,
                                    .desks = m_desks},
      std::move(basketTemplate), std::move(totalsCurrency));
}

// Makes a desk, starts it on its window and only then enters it in the list. The list holds a
// plain pointer while the caller owns the desk, which leaves the list when it closes.
std::unique_ptr<StreamingQuotesDesk> BasketsModule::OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                             StreamingQuotesDeskPrompts &prompts,
                                                             plat::WindowId window) {
  std::unique_ptr<StreamingQuotesDesk> desk = MakeDesk(std::move(basketTemplate), prompts);
  if (!desk)
    return nullptr;
  BugOutLog(4, kBasketsModuleSource, __LINE__, "CStreamingQuotesDlgVector::AddStreamingQuotesDlg Adding %p",
            static_cast<void *>(desk.get()));
  desk->OnInitDialog(window);
  m_desks.Add(desk.get());
  return desk;
}

std::unique_ptr<StreamingBasketOrder>
BasketsModule::MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                               StreamingBasketOrderPrompts &prompts) {
  // An order box needs the collection only, so it can be made without streaming quotes. Null means
  // that there is none, and the caller gets no box.
  BasketCollection *baskets = m_engine && !m_tornDown ? m_engine->Collection() : nullptr;
  if (!baskets) {
    BugOutLog(1, kBasketsModuleSource, __LINE__,
              "CStreamingQuotesDlg::OnBnClickedButtonBasketSendOrder() no basket collection: no basket order box");
    return nullptr;
  }
  // The box borrows both the collection and the neutralize lists; this module keeps owning the
  // lists.
  return std::make_unique<StreamingBasketOrder>(StreamingBasketOrderRoles::Of(m_orderStation), prompts, *baskets,
                                                std::move(basketTemplate), m_neutralizeLists.get());
}

void BasketsModule::CloseDesks() {
  // Each desk leaves the list as it closes.
  const std::vector<StreamingQuotesDesk *> open = m_desks.Desks();
  for (StreamingQuotesDesk *desk : open)
    desk->Close();
}

void BasketsModule::MakeEngine(ModuleContext &context) {
  auto *checks = context.Find<AccountChecks>();
  auto *station = context.Find<StationRole>();
  auto *foundation = context.Find<FoundationHost>();
  auto *branches = context.Find<BranchOwnership>();
  SendRole *send = m_send;
  // Collects what the engine may ask of the document, as functions, so that the engine does not
  // depend on the modules themselves. Parts whose role is missing stay unset.
  BasketStation parts;
  parts.currencyRate = [send](const std::string &from, const std::string &to) {
    return send->Host().GetCurrencyConversionRate(from, to);
  };
  parts.sendEcho = [send](const RouterBasketEcho &echo) { return send->Host().Outbox().BasketEcho(echo); };
  parts.positionOrders = [send](const std::string &account, const std::string &symbol) {
    return PositionOrders(send->Positions(), account, symbol);
  };
  parts.isKnownAccount = [checks](const std::string &account) { return checks->IsKnownAccount(account); };
  parts.isMyCustomer = [checks](const std::string &account) { return checks->IsMyCustomer(account); };
  if (foundation)
    parts.sharedText = [foundation] { return foundation->GetSharedText(); };
  if (station)
    parts.securities = [station] { return station->GetSecurities(); };
  if (branches)
    parts.isMyBranch = [branches](const std::string &branch) { return branches->IsMyBranch(branch); };
  // Comes before InstallPorts, which dereferences m_engine.
  m_engine = std::make_unique<DocumentBaskets>(std::move(parts), m_basketSettings, m_quoteSettings);

  // Kept as members because TearDown needs the same five again to take the ports out.
  m_slots = context.Find<OrderUpdateSlots>();
  m_messages = context.Find<GroupIdBooks>();
  m_customers = context.Find<GroupAccountsBook>();
  m_appliers = context.Find<OrderAppliers>();
  m_applierSlots = context.Find<ApplierSlots>();
  InstallPorts(true);
  // Before the collection is made (and after it is gone) the element is not
  // taken, as in a build without baskets.
  context.AddRouterElement({.prefix = "<BASKET ", .name = "BASKET", .handler = [this](const RouterMessage &m) {
                              return m_engine && m_engine->OnBasketEchoMessage(m.full, m.header.queue_name);
                            }});
  // The timer can fire before the engine has anything to do or once it is closing; what a tick
  // means is left to the engine.
  context.AddTimer(DocumentTimerIds::kRouterTimer, [this] {
    if (m_engine)
      m_engine->OnTimer();
  });
}

// Puts the engine's ports into the other modules, or takes them out again when on is false. Both
// directions share one method so that a port added here is also removed. The engine must exist in
// either case.
void BasketsModule::InstallPorts(bool on) {
  DocumentBaskets &engine = *m_engine;
  BasketCollectionPort *port = &engine.CollectionPort();
  // When taking out, the slot is cleared only if it still holds this engine's port, so that a port
  // set by someone else since then stays in place.
  if (m_slots && (on || m_slots->Baskets() == port))
    m_slots->SetBaskets(on ? port : nullptr);
  if (m_messages)
    m_messages->SetBasketCollection(on ? port : nullptr);
  // The whole structure is read, changed in two fields and written back, so entries that other
  // modules put there survive.
  GroupAccounts groups = m_customers ? m_customers->Groups() : GroupAccounts{};
  if (on || groups.baskets == &engine.Accounts()) {
    groups.baskets = on ? &engine.Accounts() : nullptr;
    // Cleared first and set again only when installing, so that no function pointing to this
    // module is left behind on removal.
    groups.anyBasket = nullptr;
    if (on)
      groups.anyBasket = [this] { return m_engine && m_engine->AnyBasket(); };
    if (m_customers)
      m_customers->SetGroupAccounts(groups);
    // The order appliers get the same structure as the accounts book, so the two cannot disagree
    // about which baskets exist.
    if (m_appliers)
      m_appliers->SetGroupAccounts(groups);
  }
  if (m_appliers && m_applierSlots) {
    // Again read, changed and written back, as the other hooks do not belong to this module.
    OrderGroupHooks hooks = m_appliers->GetOrderGroupHooks();
    if (on || hooks.streamingQuotes == &engine.QuoteFollower()) {
      hooks.streamingQuotes = on ? &engine.QuoteFollower() : nullptr;
      m_applierSlots->SetOrderGroupHooks(hooks);
    }
  }
  // The basket windows' dialogs are the window side's, found at each use:
  // the basket commands stay greyed while it offers none.
  WindowOpener *windows = m_windows;
  std::function<BasketDialogs *()> windowDialogs;
  if (on && windows)
    windowDialogs = [windows] { return windows->Find<BasketDialogs>(); };
  // On removal the book becomes null and the dialog lookup stays empty, so the senders keep no way
  // into the engine.
  if (m_sends)
    m_sends->SetPorts(
        {.dialogs = nullptr, .book = on ? &engine.Book() : nullptr, .windowDialogs = std::move(windowDialogs)});
}

// Acts on two of the file steps and ignores the others. Nothing is loaded once the module has been
// torn down.
void BasketsModule::OnFilesStep(FilesStep step, const std::string &folder) {
  if (!m_engine || m_tornDown)
    return;
  if (step == FilesStep::kBasketTemplates)
    m_engine->LoadTemplates(folder);
  else if (step == FilesStep::kBaskets)
    m_engine->MakeCollection(folder);
}

void BasketsModule::OnBenchDays(int days) {
  if (m_engine && !m_tornDown)
    m_engine->LoadBenchFiles(days);
}

// The templates and the quotes arrive in separate steps; MakeDesk refuses a desk until both are
// there.
void BasketsModule::OnStartupStep(StartupStep step) {
  if (!m_engine || m_tornDown)
    return;
  if (step == StartupStep::kStreamingQuoteTemplates)
    m_engine->LoadQuoteTemplates();
  else if (step == StartupStep::kStreamingQuotes)
    m_engine->MakeStreamingQuotes();
}

void BasketsModule::OnClose(ClosingPart part) {
  if (!m_engine || m_tornDown)
    return;
  // A desk works on the register, the templates and the collection: none
  // outlives the first of them to go (the document's first close of any
  // part marks the engine closing).
  CloseDesks();
  // Closes the one part asked for. The desks were shut at the first such call, so later calls find
  // their list empty.
  m_engine->Close(part);
}

void BasketsModule::TearDown() {
  if (m_tornDown)
    return;
  // Set before anything is closed, so that a second call returns at once and no new desk or order
  // box can be made while the old ones are closing.
  m_tornDown = true;
  CloseDesks();
  if (!m_engine)
    return;
  // The ports go first: after CloseAll the other modules would otherwise still reach into parts
  // that are closed. The engine object itself is kept, which lets the functions stored elsewhere
  // go on testing it.
  InstallPorts(false);
  m_engine->CloseAll();
}

BasketCreditVerdict BasketsModule::CheckCredit(const dov::CreditCheckBatch &batch, const std::string &account,
                                               uint32_t extraFlags, BasketCreditCaller caller) {
  TransmissionHost &host = m_send->Host();
  // A new check is made for each batch, so nothing carries over from one to the next except what
  // m_batchCredit holds. The host serves as two of its roles. The send role found in Connect has
  // to be there.
  BasketCreditCheck check(host, host, m_send->Positions(), m_batchCredit);
  return check.Check(batch, account, extraFlags, caller);
}

} // namespace qel

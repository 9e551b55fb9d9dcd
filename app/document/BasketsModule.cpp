/*
 * Builds the basket senders and the basket engine from closures over other modules, then passes
 * the engine's ports to the modules that need them. Connect has to come first, since the senders,
 * the engine and the ports come out of it; OnStep then turns named start-up steps into engine
 * calls. TearDown takes the ports back before it closes the engine, and the destructor runs it
 * too. After that, steps are ignored.
 */
#include "app/document/BasketsModule.h"

#include <vector>

#include "app/document/AppliersModule.h"
#include "app/document/CommandsModule.h"
#include "app/document/CustomersModule.h"
#include "app/document/DocumentBaskets.h"
#include "app/document/DocumentRoles.h"
#include "app/document/DocumentRouter.h"
#include "app/document/OrderClassification.h"
#include "app/document/OrderMessagesModule.h"
#include "app/document/OrderUpdateSlots.h"
#include "app/foundation/FoundationHost.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/log/QelAssert.h"

namespace qel {

namespace {

constexpr std::string_view kCloseSuffix = ".Close";

// The orders of the account's position in the symbol.
std::vector<DotOrder *> PositionOrders(CustomerPositionCollection &positions, const std::string &account,
                                       const std::string &symbol) {
  // Both an unknown account and a symbol it does not hold end in an empty list.
  CustomerPosition *position = positions.FindPosition(account);
  CustomerPositionItem *item = position ? position->FindItem(symbol) : nullptr;
  return item ? item->GetOrders() : std::vector<DotOrder *>{};
}

} // namespace

BasketsModule::BasketsModule(BasketSendSettings settings) : m_settings(std::move(settings)) {}

BasketsModule::~BasketsModule() { TearDown(); }

void BasketsModule::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  auto *commands = context.Find<CommandsModule>();
  // On failure m_sends and m_engine stay unset: OnStep and TearDown then leave the engine alone,
  // but Sends() must not be called.
  QEL_ASSERT(m_send && commands, return );
  // The credit check is reached through this module, so a checker set later with
  // SetBatchCreditChecker still counts.
  m_sends.emplace(
      m_send->Host(), m_send->Transmission(), commands->Commands(), commands->Host(),
      [this](const dov::CreditCheckBatch &batch, const std::string &account, uint32_t flags,
             BasketCreditCaller caller) { return CheckCredit(batch, account, flags, caller); },
      m_settings);
  context.Provide<BasketsModule>(*this);
  MakeEngine(context);
}

void BasketsModule::MakeEngine(ModuleContext &context) {
  auto *commands = context.Find<CommandsModule>();
  auto *station = context.Find<StationRole>();
  auto *foundation = context.Find<FoundationHost>();
  auto *classification = context.Find<OrderClassification>();
  // The closures keep plain pointers to the other modules, which therefore have to outlive the
  // engine.
  SendRole *send = m_send;
  BasketStation parts;
  parts.currencyRate = [send](const std::string &from, const std::string &to) {
    return send->Host().GetCurrencyConversionRate(from, to);
  };
  // The router is looked up at each send; with none the result is -1.
  parts.sendToRouter = [send](const std::string &destination, char type, const std::string &text) {
    OrderRouterLink *router = send->Host().GetOrderRouter();
    return router ? router->SendMsg(destination, type, text) : -1;
  };
  parts.positionOrders = [send](const std::string &account, const std::string &symbol) {
    return PositionOrders(send->Positions(), account, symbol);
  };
  parts.isKnownAccount = [commands](const std::string &account) { return commands->Checks().IsKnownAccount(account); };
  parts.isMyCustomer = [commands](const std::string &account) { return commands->Checks().IsMyCustomer(account); };
  // Foundation, station and classification may be absent; their slot in parts then stays empty.
  if (foundation)
    parts.sharedText = [foundation] { return foundation->GetSharedText(); };
  if (station)
    parts.securities = [station] { return station->GetSecurities(); };
  if (classification)
    parts.isMyBranch = [classification](const std::string &branch) { return classification->IsMyBranch(branch); };
  m_engine = std::make_unique<DocumentBaskets>(std::move(parts), m_basketSettings, m_quoteSettings);

  // Each of these four may be null, which InstallPorts tests.
  m_slots = context.Find<OrderUpdateSlots>();
  m_messages = context.Find<OrderMessagesModule>();
  m_customers = context.Find<CustomersModule>();
  m_appliers = context.Find<AppliersModule>();
  InstallPorts(true);
  // Before the collection is made (and after it is gone) the element is not
  // taken, as in a build without baskets.
  context.AddRouterElement({.prefix = "<BASKET ", .name = "BASKET", .handler = [this](const RouterMessage &m) {
                              return m_engine && m_engine->OnBasketEchoMessage(m.full, m.header.queue_name);
                            }});
  context.AddTimer(DocumentRouter::kRouterTimer, [this] {
    if (m_engine)
      m_engine->OnTimer();
  });
}

// Needs m_engine. Switching off first compares the slots, the group accounts and the quotes hook
// with this engine's own objects, so a replacement put there by someone else stays.
void BasketsModule::InstallPorts(bool on) {
  DocumentBaskets &engine = *m_engine;
  BasketCollectionPort *port = &engine.CollectionPort();
  if (m_slots && (on || m_slots->Baskets() == port))
    m_slots->SetBaskets(on ? port : nullptr);
  if (m_messages)
    m_messages->SetBasketCollection(on ? port : nullptr);
  // A copy is changed and written back, so the other group fields survive, and the customers and
  // the appliers get the same value.
  GroupAccounts groups = m_customers ? m_customers->Groups() : GroupAccounts{};
  if (on || groups.baskets == &engine.Accounts()) {
    groups.baskets = on ? &engine.Accounts() : nullptr;
    groups.anyBasket = nullptr;
    if (on)
      groups.anyBasket = [this] { return m_engine && m_engine->AnyBasket(); };
    if (m_customers)
      m_customers->SetGroupAccounts(groups);
    if (m_appliers)
      m_appliers->Appliers().SetGroupAccounts(groups);
  }
  if (m_appliers) {
    OrderGroupHooks hooks = m_appliers->Appliers().GetOrderGroupHooks();
    if (on || hooks.streamingQuotes == &engine.QuoteFollower()) {
      hooks.streamingQuotes = on ? &engine.QuoteFollower() : nullptr;
      m_appliers->SetOrderGroupHooks(hooks);
    }
  }
  if (m_sends)
    m_sends->SetPorts({.dialogs = nullptr, .book = on ? &engine.Book() : nullptr});
}

void BasketsModule::OnStep(std::string_view step, std::string_view value) {
  // m_engine outlives TearDown, so the flag is what keeps late steps from a closed engine.
  if (!m_engine || m_tornDown)
    return;
  DocumentBaskets &engine = *m_engine;
  if (step == "BasketTemplates") {
    engine.LoadTemplates(std::string(value));
  } else if (step == "Baskets") {
    engine.MakeCollection(std::string(value));
  } else if (step == "Baskets.NumberOfPreviousDaysToShow") {
    engine.LoadBenchFiles(value);
  } else if (step == "StreamingQuoteTemplates") {
    engine.LoadQuoteTemplates();
  } else if (step == "StreamingQuotes") {
    engine.MakeStreamingQuotes();
  } else if (step.ends_with(kCloseSuffix)) {
    // "Baskets.Close" has 13 characters; dropping the 6 of the suffix hands Close the name
    // "Baskets". The suffix alone decides, so Close can also get names that are not listed above.
    engine.Close(step.substr(0, step.size() - kCloseSuffix.size()));
  }
}

void BasketsModule::TearDown() {
  if (m_tornDown)
    return;
  // Set before the work, so a second call, such as the destructor's after an explicit TearDown,
  // returns at once.
  m_tornDown = true;
  if (!m_engine)
    return;
  // The ports go first, so that other modules do not reach the baskets through them while the
  // engine closes.
  InstallPorts(false);
  m_engine->CloseAll();
}

BasketCreditVerdict BasketsModule::CheckCredit(const dov::CreditCheckBatch &batch, const std::string &account,
                                               uint32_t extraFlags, BasketCreditCaller caller) {
  // Built afresh for each call, so it takes the checker set at that moment. m_send must be there,
  // so Connect comes first.
  BasketCreditCheck check(m_send->Host(), m_send->Positions(), m_batchCredit);
  return check.Check(batch, account, extraFlags, caller);
}

} // namespace qel

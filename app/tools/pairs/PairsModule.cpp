/*
 * Builds the pairs engine from the parts the document offers and plugs its interfaces into the
 * slots of other modules. Connect looks up those modules, publishes this one and adds the three
 * commands; start-up and closing steps are then passed on to the engine. TearDown takes the
 * interfaces back out before it closes the engine, and after it the steps are ignored.
 */
#include "app/tools/pairs/PairsModule.h"

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolAccounts.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteFeedHooks.h"
#include "app/orders/OrderRepricer.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/GroupIdBooks.h"
#include "app/tools/pairs/DocumentPairHost.h"
#include "app/tools/pairs/DocumentPairs.h"

namespace qel {

namespace {} // namespace

// Defined here because the header only forward-declares the types held by the two unique_ptr
// members, and destroying those members needs the complete types.
PairsModule::PairsModule() = default;

// Does nothing more if TearDown already ran. The engine is declared after the host, so it is
// destroyed first, while the host whose roles it was given still exists.
PairsModule::~PairsModule() { TearDown(); }

ModuleDeclaration PairsModule::Declare() const {
  return {.needs = Interfaces<BaseCurrencyPairsSlot, SymbolAccounts, OrderUpdateSlots, GroupAccountsBook, OrderAppliers,
                              ApplierSlots, QuoteFeedHooks, FoundationHost, StationRole, SendRole, ApplierRole,
                              StationAppliers, AccountChecks, OrderCommands, TraderRights, BranchOwnership, RouterRole,
                              QuoteSources, OrderRepricer, CreditSessionLink>(),
          .optional = {},
          .offers = Interfaces<PairsModule, PairEngineSource, ArbCollectionSource>()};
}

void PairsModule::Connect(ModuleContext &context) {
  m_host = std::make_unique<DocumentPairHost>(DocumentPairHost::FindParts(context));
  // The program's loop may be installed after the document is made: the
  // collection takes the one in force at its step.
  m_engine = std::make_unique<DocumentPairs>(RolesOf(*m_host), nullptr);
  m_slots = context.Find<OrderUpdateSlots>();
  m_customers = context.Find<GroupAccountsBook>();
  m_appliers = context.Find<OrderAppliers>();
  m_applierSlots = context.Find<ApplierSlots>();
  m_quotes = context.Find<QuoteFeedHooks>();
  m_baseCurrency = context.Find<BaseCurrencyPairsSlot>();
  context.Provide<PairsModule>(*this);
  context.Provide<PairEngineSource>(*this);
  context.Provide<ArbCollectionSource>(*this);
  InstallPorts(true);

  // The commands hold this raw pointer, so they must not run once the module is destroyed.
  DocumentPairs *engine = m_engine.get();
  auto enabled = [engine] { return engine->HasPairs(); };
  context.AddCommand(
      kCmdStopAllMyPairs, [engine] { engine->StopAll(); }, enabled);
  context.AddCommand(
      kCmdPauseAllMyPairs, [engine] { engine->PauseAll(); }, enabled);
  context.AddCommand(
      kCmdUnpauseAllMyPairs, [engine] { engine->UnpauseAll(); }, enabled);
}

ArbCollection *PairsModule::Arbs() { return m_engine ? m_engine->Collection() : nullptr; }

// When switching off, a slot is cleared only if it still holds the engine's own interface, so one
// that another owner has since taken is left alone. The group accounts are read, changed in their
// pairs member and written back whole, which keeps their other members.
void PairsModule::InstallPorts(bool on) {
  DocumentPairs &engine = *m_engine;
  if (m_slots && (on || m_slots->Pairs() == &engine.Follower()))
    m_slots->SetPairs(on ? &engine.Follower() : nullptr);

  GroupAccounts groups = m_customers ? m_customers->Groups() : GroupAccounts{};
  if (on || groups.pairs == &engine.Accounts()) {
    groups.pairs = on ? &engine.Accounts() : nullptr;
    if (m_customers)
      m_customers->SetGroupAccounts(groups);
    if (m_appliers)
      m_appliers->SetGroupAccounts(groups);
  }

  // The stock feed has one slot for the pairs and the point-and-click
  // windows: the pairs take it and pass the windows' part on to whoever
  // held it.
  if (m_quotes) {
    if (on) {
      // The earlier holder is linked behind the engine before the engine takes the slot. If X held
      // it, calls reach the engine with X next in line, and switching off puts X back.
      engine.SetNextFeedClients(m_quotes->GetFeedClients());
      m_quotes->SetFeedClients(&engine.FeedClients());
    } else if (m_quotes->GetFeedClients() == &engine.FeedClients()) {
      m_quotes->SetFeedClients(engine.GetNextFeedClients());
    }
  }

  if (m_baseCurrency && (on || m_baseCurrency->GetPairs() == &engine.CurrencyFacts()))
    m_baseCurrency->SetPairs(on ? &engine.CurrencyFacts() : nullptr);
}

void PairsModule::OnStartupStep(StartupStep step) {
  if (!m_engine || m_tornDown)
    return;
  if (step == StartupStep::kArbTemplates)
    m_engine->LoadTemplates();
  else if (step == StartupStep::kArbs)
    m_engine->MakeCollection();
  else if (step == StartupStep::kEndStartupMode)
    m_engine->OnStartupEnded();
}

void PairsModule::OnClose(ClosingPart part) {
  if (m_engine && !m_tornDown)
    m_engine->Close(part);
}

void PairsModule::TearDown() {
  if (m_tornDown)
    return;
  // Set first, so a repeated call, such as the one from the destructor, returns at once. Without
  // an engine there is nothing to withdraw, and InstallPorts would dereference null.
  m_tornDown = true;
  if (!m_engine)
    return;
  InstallPorts(false);
  m_engine->CloseAll();
}

} // namespace qel

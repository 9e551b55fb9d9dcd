/*
 * Builds the stations behind the basket windows, joins them with callbacks, offers them to the
 * rest of the program and adds their menu commands. Connect creates the basket windows' station
 * first, because the editor, the index position station and the manager all reach back into it.
 * The quick basket part comes last and is built when its three optional partners are found. The
 * callbacks hold raw pointers to stations this area owns, so Close has to detach and free things
 * in a set order.
 */
#include "app/tools/windows/BasketWindowArea.h"

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/BasketModel.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CreditServerState.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/tools/baskets/BasketDeskDocument.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketManagerWindow.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/BasketDialogsDesk.h"
#include "app/tools/windows/BasketEditorStation.h"
#include "app/tools/windows/BasketManagerDesk.h"
#include "app/tools/windows/BasketNetDeltas.h"
#include "app/tools/windows/BasketOrderBar.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/BasketWindowLinks.h"
#include "app/tools/windows/BasketWindowsStation.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/tools/windows/IndexPositionStation.h"
#include "app/tools/windows/QuickBasketDesk.h"
#include "app/tools/windows/QuickBasketOrder.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

namespace {
// Given as the asker's name in each NeedRole call below.
constexpr const char *kBasketWindowAreaWho = "the basket windows";
// The basket windows' openers of the "&Baskets" menu.
constexpr int kBasketAreaQuickBasketCommand = 20324;
constexpr int kBasketAreaOrderBarCommand = 20335;
} // namespace

// Needs no area object, so Declare can hand it over as a plain function. The two quick basket
// commands later ask HasKind for kinds registered here and stay disabled without them.
void RegisterBasketWindows(WindowKinds &kinds) {
  RegisterBasketTemplateEditor(kinds);
  RegisterSentBasketsWindow(kinds);
  RegisterBasketAnalysisWindow(kinds);
  RegisterQuickBasketOrderWindow(kinds);
  RegisterBasketPLWindow(kinds);
  RegisterBasketOrderBarWindow(kinds);
  RegisterBasketNetDeltasWindow(kinds);
}

// Defined here because the header only forward-declares the stations, and a unique_ptr needs the
// complete type to destroy what it holds.
BasketWindowArea::BasketWindowArea() = default;
BasketWindowArea::~BasketWindowArea() = default;

// Lists every role Connect asks for, whether it is required through NeedRole or optional through
// FindRole, so a role added to Connect belongs here too. The last three offers are made only when
// the quick basket part is built.
WindowAreaDeclaration BasketWindowArea::Declare() const {
  // The area registers its kinds (RegisterBasketWindows).
  return {.roles = Types<QuoteSources, FoundationHost, BranchOwnership, BaseCurrencyPairsSlot, BaseCurrencyListeners,
                         MainOrderBook, StationRole, OrderAppliers, AccountChecks, CustomerChoices,
                         CustomerPositionCollection, PMAReportServices, BasketEngineSource, BasketOrderCommand,
                         BasketSendSource, CreditServerState, OrderTransmission, RouterRole, BasketDeskDocument>(),
          // The quick basket order window reads the order bar's view and the
          // trading dialogs.
          .needs = Types<OrderEntryView, OrderEntryDialogs>(),
          .offers = Types<SentBasketsView, BasketAnalysisView, BasketPLView, BasketMoneyWindows, BasketWindowLinks,
                          BasketNetDeltasView, CBasketNetDeltasVector, BasketTemplateEditorView, BasketManagerWindow,
                          BasketDialogs, QuickBasketOrderView, QuickBasketWindows, CBasketOrderBarVector>(),
          .kinds = RegisterBasketWindows};
}

// Roles from NeedRole are used as references without a test, while those from FindRole are
// pointers that may be null.
void BasketWindowArea::Connect(WindowAreaContext &context) {
  QuoteSources &quotes = context.NeedRole<QuoteSources>(kBasketWindowAreaWho);
  FoundationHost &foundation = context.NeedRole<FoundationHost>(kBasketWindowAreaWho);
  const DocumentSettings &settings = context.NeedRole<StationRole>(kBasketWindowAreaWho).Settings();
  // May be null. It is still handed to the stations below, and only the quick basket part is left
  // out without it.
  BasketEngineSource *baskets = context.FindRole<BasketEngineSource>();
  const plat::WindowId owner = context.Owner();
  // Captures the window id by value, so the stations can call it long after Connect has returned.
  auto mainWindow = [owner] { return owner; };
  m_baskets = std::make_unique<BasketWindowsStation>(
      context.Services(),
      BasketWindowsStation::Roles{.quotes = quotes,
                                  .foundation = foundation,
                                  .branches = context.NeedRole<BranchOwnership>(kBasketWindowAreaWho),
                                  .currency = context.NeedRole<BaseCurrencyPairsSlot>(kBasketWindowAreaWho),
                                  .currencyListeners = context.NeedRole<BaseCurrencyListeners>(kBasketWindowAreaWho),
                                  .orders = context.NeedRole<MainOrderBook>(kBasketWindowAreaWho),
                                  .settings = settings,
                                  .baskets = baskets,
                                  .basketOrder = context.FindRole<BasketOrderCommand>()},
      mainWindow);
  // The same station is offered under four interfaces, so what one window leaves through one of
  // them is seen through the others. The offers are raw pointers and the area keeps ownership.
  context.Offer<SentBasketsView>(m_baskets.get());
  context.Offer<BasketAnalysisView>(m_baskets.get());
  context.Offer<BasketPLView>(m_baskets.get());
  // The list lives inside the station, so this pointer is good for as long as the station is.
  context.Offer<BasketMoneyWindows>(&m_baskets->OpenWindows());
  context.Offer<BasketWindowLinks>(m_baskets.get());
  // A template's editor runs the modifiers dialog over its list (no basket).
  BasketWindowsStation *modifiers = m_baskets.get();
  // The editor's callback keeps a raw pointer to the basket windows' station. That station is
  // declared earlier in the class and so is destroyed later, which keeps the pointer good for the
  // editor's whole life.
  m_editor = std::make_unique<BasketEditorStation>(
      BasketEditorStation::Roles{.foundation = foundation, .settings = settings, .baskets = baskets},
      [modifiers](std::vector<FillAdjustment> &list) { return modifiers->RunPLModifiers(list, nullptr); });
  context.Offer<BasketTemplateEditorView>(m_editor.get());

  // The index position command takes the account the analysis window left
  // with the station the area holds.
  BasketWindowLinks *leftBy = m_baskets.get();
  // The commands below capture this reference and use it after Connect returns, so it must refer
  // to the context's own object and not to a local copy.
  AreaWindows &windows = context.Windows();
  // The positions, risk services, baskets and basket sends are pointers because a document may
  // lack them; the other roles here are required.
  m_index = std::make_unique<IndexPositionStation>(
      context.Services(),
      IndexPositionStation::Roles{.quotes = quotes,
                                  .foundation = foundation,
                                  .appliers = context.NeedRole<OrderAppliers>(kBasketWindowAreaWho),
                                  .accounts = context.NeedRole<AccountChecks>(kBasketWindowAreaWho),
                                  .customers = context.NeedRole<CustomerChoices>(kBasketWindowAreaWho),
                                  .settings = settings,
                                  .positions = context.FindRole<CustomerPositionCollection>(),
                                  .riskServices = context.FindRole<PMAReportServices>(),
                                  .baskets = baskets,
                                  .basketSends = context.FindRole<BasketSendSource>(),
                                  .windows = &windows},
      mainWindow, [leftBy] { return leftBy->TakeIndexPositionAccount(); });
  context.Offer<BasketNetDeltasView>(m_index.get());
  context.Offer<CBasketNetDeltasVector>(&m_index->OpenWindows());
  IndexPositionStation *index = m_index.get();
  // Added without an enabling test, unlike the two quick basket commands further down.
  context.AddCommand(IndexPositionStation::kCommand, [index, &windows] { index->OnIndexPositionSummary(windows); });

  // Gathers the roles shared by the manager, the dialogs and the quick basket desk, so all three
  // work on the same objects. Designated initializers must follow the order of the struct's
  // fields, so a new role goes in at its declared place.
  const BasketDeskRoles desk{.quotes = quotes,
                             .foundation = foundation,
                             .station = context.NeedRole<StationRole>(kBasketWindowAreaWho),
                             .settings = context.NeedRole<StationRole>(kBasketWindowAreaWho).Settings(),
                             .branches = context.NeedRole<BranchOwnership>(kBasketWindowAreaWho),
                             .credit = context.NeedRole<CreditServerState>(kBasketWindowAreaWho),
                             .appliers = context.NeedRole<OrderAppliers>(kBasketWindowAreaWho),
                             .accounts = context.NeedRole<AccountChecks>(kBasketWindowAreaWho),
                             .customers = context.NeedRole<CustomerChoices>(kBasketWindowAreaWho),
                             .transmission = context.NeedRole<OrderTransmission>(kBasketWindowAreaWho),
                             .orders = context.NeedRole<MainOrderBook>(kBasketWindowAreaWho),
                             .router = context.NeedRole<RouterRole>(kBasketWindowAreaWho),
                             .document = context.NeedRole<BasketDeskDocument>(kBasketWindowAreaWho),
                             .currencyListeners = context.NeedRole<BaseCurrencyListeners>(kBasketWindowAreaWho),
                             .baskets = baskets,
                             .basketOrder = context.FindRole<BasketOrderCommand>()};
  // The basket manager (command 20091) opens the editor, the analysis and
  // the streaming quotes windows by kind.
  m_manager = std::make_unique<BasketManagerDesk>(context.Services(), desk, windows, *leftBy, mainWindow);
  context.Offer<BasketManagerWindow>(m_manager.get());
  // The document's basket commands find their dialogs here each time they
  // run; without them they stay greyed. The analysis window's Send reloads
  // an open basket order ticket.
  m_dialogs = std::make_unique<BasketDialogsDesk>(context.Services(), desk, mainWindow);
  context.Offer<BasketDialogs>(m_dialogs.get());
  BasketDialogsDesk *dialogs = m_dialogs.get();
  // This link can be set only now, because the basket windows' station is built before the
  // dialogs. The callback holds a raw pointer to m_dialogs, so Close clears it before the dialogs
  // are freed.
  m_baskets->SetTicketReload([dialogs] { return dialogs->Tickets().ReloadVisible(); });

  // The quick basket order window sends through the baskets' module and the
  // order bar's view.
  BasketSendSource *sends = context.FindRole<BasketSendSource>();
  auto *entry = context.Find<OrderEntryView>();
  // If any of the three is absent, Connect ends here: the stations offered above stay in use, but
  // the quick basket views are not offered and their two commands are not added. Setup that does
  // not depend on these three belongs above this line.
  if (!baskets || !sends || !entry)
    return;
  // The trading dialogs are passed as a pointer that may be null, as the test above does not cover
  // them.
  m_quick =
      std::make_unique<QuickBasketDesk>(desk, *sends, OrderEntryRoles::Of(*entry), context.Find<OrderEntryDialogs>());
  m_quickWindows = std::make_unique<QuickBasketWindows>();
  // The desk now holds a raw pointer to the window list, which Close takes back before it frees
  // the list.
  m_quick->FollowBaseCurrency(m_quickWindows.get());
  m_orderBars = std::make_unique<CBasketOrderBarVector>();
  context.Offer<QuickBasketOrderView>(m_quick.get());
  context.Offer<QuickBasketWindows>(m_quickWindows.get());
  context.Offer<CBasketOrderBarVector>(m_orderBars.get());
  // "&Quick Basket Order..." (a visible window comes to the top instead)
  // and "Bas&ket Order Bar..." (a new bar under the first free key), each
  // refused while the credit-limit server is required and down.
  QuickBasketDesk *quick = m_quick.get();
  // The desk bundle ends with this function, so the commands capture the document role's address
  // and not the bundle.
  BasketDeskDocument *document = &desk.document;
  context.AddCommand(
      kBasketAreaQuickBasketCommand,
      [quick, &windows] {
        StreamingBasketOrderStation &station = quick->SendStation();
        // Tested when the command runs and not in its enabling test, so the menu item stays
        // available while the server is down and choosing it tells the user why nothing opens. A
        // house desk branch passes either way.
        if (!station.IsHouseDeskBranch() && !station.IsTarv6Available()) {
          station.ReportTarv6Down("Tarv6 connection is down.  Basket not allowed.");
          return;
        }
        windows.Open(kQuickBasketOrderKind, "");
      },
      [document, &windows] { return !document->IsOptionsOnly() && windows.HasKind(kQuickBasketOrderKind.text); });
  context.AddCommand(
      kBasketAreaOrderBarCommand,
      [quick, &windows] {
        StreamingBasketOrderStation &station = quick->SendStation();
        // The same gate as for the quick basket order; only the wording of the message differs.
        if (!station.IsHouseDeskBranch() && !station.IsTarv6Available()) {
          station.ReportTarv6Down("Tarv6 connection is down.  Order not allowed.");
          return;
        }
        windows.Open(kBasketOrderBarKind);
      },
      [document, &windows] { return !document->IsOptionsOnly() && windows.HasKind(kBasketOrderBarKind.text); });
}

// Works after a Connect that stopped early: resetting an empty unique_ptr does nothing, and the
// pointers that are dereferenced are tested first.
void BasketWindowArea::Close() {
  // The open quick basket windows and bars close before the view they read;
  // the bars keep their entries for the next start.
  m_orderBars.reset();
  // The desk must let go of the window list before the list is freed on the next step, or it would
  // keep a dangling pointer.
  if (m_quick)
    m_quick->FollowBaseCurrency(nullptr);
  m_quickWindows.reset();
  m_quick.reset();
  // Freed while the basket windows' station it was given still exists.
  m_manager.reset();
  // The index position station and the basket windows' station close their windows here but are
  // not freed until the area is, so the commands that captured them still point at live objects.
  if (m_index)
    m_index->CloseAll();
  if (m_baskets) {
    // Cleared before the windows close and before the dialogs go, so nothing can call the reload
    // through a freed pointer.
    m_baskets->SetTicketReload(nullptr);
    m_baskets->CloseAll();
  }
  m_dialogs.reset();
}

} // namespace qel

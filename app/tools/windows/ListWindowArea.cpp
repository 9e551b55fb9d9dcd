/*
 * Builds the objects behind the list windows and offers them to the window port. Declare names
 * what the area takes and offers; Connect fetches it and builds the editor station first, then the
 * analysis station, which takes the editor for its price changes, and last the manager's views,
 * which take the editor and the analysis slot. That order has to stay, because the later objects
 * are given plain pointers to the earlier ones. Close shuts the analysis window but leaves all
 * three objects in place.
 */
#include "app/tools/windows/ListWindowArea.h"

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LogonBranch.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/tools/windows/ListEditorStation.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/tools/windows/LiztAnalysisStation.h"
#include "app/tools/windows/LiztCreate.h"
#include "app/tools/windows/LiztManagerViews.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/controls/ControlKitView.h"

namespace qel {

namespace {
// The asker's name, given with each NeedRole call below.
constexpr const char *kListWindowAreaWho = "the list windows";
} // namespace

// The list manager gets no kind here; it is reached through the LiztManagerWindow view that
// Connect offers.
void RegisterListWindows(WindowKinds &kinds) {
  RegisterLiztCreateWindow(kinds);
  RegisterChangeLiztWindow(kinds);
  RegisterLiztAnalysisWindow(kinds);
}

// Constructor and destructor are defined here and not in the header because the unique_ptr members
// need the complete station types, which the header only forward-declares.
ListWindowArea::ListWindowArea() = default;
ListWindowArea::~ListWindowArea() = default;

// The roles include those Connect can do without: ListBooks, CurrentListChoice, PointNClickOpening
// and StrategyTemplateSource are fetched with FindRole. The views under needs are likewise fetched
// with Find and passed on as pointers. A role or view newly used in Connect belongs in this
// declaration too.
WindowAreaDeclaration ListWindowArea::Declare() const {
  // The area registers its kinds; the order
  // bar's views, the trading dialogs, the spreads' local credit check, the
  // blotter's verbs and filters and the control kit are the frame's own
  // until their areas offer them.
  return {.roles = Types<CustomerChoices, StationRole, LogonBranchSource, TraderRights, QuoteSources, FoundationHost,
                         BranchOwnership, MainOrderBook, SendRole, ListBooks, CurrentListChoice, BaseCurrencyPairsSlot,
                         BaseCurrencyListeners, ApplierRole, CreditSessionLink, OrderAppliers, CurrentSecuritySwitch,
                         OrderCommands, PointNClickOpening, StrategyTemplateSource>(),
          .needs = Types<OrderEntryStrategies, OrderEntryHandOff, OrderEntryDialogs, SpreadLocalCredit, OrderBlotter,
                         BlotterColumnFilters, ControlKitView>(),
          .offers =
              Types<LiztCreateView, ChangeLiztView, LiztAnalysisLists, LiztAnalysisSends, LiztAnalysisOrderActions,
                    LiztAnalysisStrategyActions, LiztAnalysisSlot, LiztAnalysisWindow, LiztManagerWindow>(),
          .kinds = RegisterListWindows};
}

void ListWindowArea::Connect(WindowAreaContext &context) {
  // This one role fills three places below: the editor's station, and the analysis station's
  // station and stationLists.
  StationRole &station = context.NeedRole<StationRole>(kListWindowAreaWho);
  QuoteSources &quotes = context.NeedRole<QuoteSources>(kListWindowAreaWho);
  FoundationHost &foundation = context.NeedRole<FoundationHost>(kListWindowAreaWho);
  MainOrderBook &orders = context.NeedRole<MainOrderBook>(kListWindowAreaWho);
  SendRole &send = context.NeedRole<SendRole>(kListWindowAreaWho);
  // From here on the lookups give pointers that may be null. They are handed on unchecked, and the
  // receiving station decides what to do without them, as ListEditorStation does when it has no
  // lists or dialogs.
  ListBooks *lists = context.FindRole<ListBooks>();
  CurrentListChoice *current = context.FindRole<CurrentListChoice>();
  OrderEntryDialogs *dialogs = context.Find<OrderEntryDialogs>();
  OrderEntryStrategies *strategies = context.Find<OrderEntryStrategies>();
  // The list editor and the list price change (command 20061, opened by
  // kind) read the day's lists, the orders and the quotes, and send through
  // the send path.
  m_editor = std::make_unique<ListEditorStation>(
      context.Services(),
      ListEditorStation::Roles{.customers = context.NeedRole<CustomerChoices>(kListWindowAreaWho),
                               .station = station,
                               .logon = context.NeedRole<LogonBranchSource>(kListWindowAreaWho),
                               .rights = context.NeedRole<TraderRights>(kListWindowAreaWho),
                               .quotes = quotes,
                               .foundation = foundation,
                               .branches = context.NeedRole<BranchOwnership>(kListWindowAreaWho),
                               .orders = orders,
                               .send = send,
                               .lists = lists,
                               .current = current},
      ListEditorStation::Links{.strategies = strategies,
                               .handOff = context.Find<OrderEntryHandOff>(),
                               .dialogs = dialogs,
                               .credit = context.Find<SpreadLocalCredit>(),
                               .kit = context.Find<ControlKitView>()});
  // One object stands behind both views. The type named in the call picks the base class under
  // which the port knows it, and it matches an entry under offers in Declare.
  context.Offer<LiztCreateView>(m_editor.get());
  context.Offer<ChangeLiztView>(m_editor.get());
  // The List Analysis window reads the day's lists and sends through the
  // send path; the document's command 20059, the blotter's list rows and
  // the neutralize export open it.
  m_analysis = std::make_unique<LiztAnalysisStation>(
      context.Services(),
      LiztAnalysisStation::Roles{.currency = context.NeedRole<BaseCurrencyPairsSlot>(kListWindowAreaWho),
                                 .listeners = context.NeedRole<BaseCurrencyListeners>(kListWindowAreaWho),
                                 .quotes = quotes,
                                 .foundation = foundation,
                                 .send = send,
                                 .customers = context.NeedRole<ApplierRole>(kListWindowAreaWho),
                                 .credit = context.NeedRole<CreditSessionLink>(kListWindowAreaWho),
                                 .appliers = context.NeedRole<OrderAppliers>(kListWindowAreaWho),
                                 .station = station,
                                 .stationLists = station,
                                 .currentSecurity = context.NeedRole<CurrentSecuritySwitch>(kListWindowAreaWho),
                                 .orders = orders,
                                 .commands = context.NeedRole<OrderCommands>(kListWindowAreaWho),
                                 .lists = lists,
                                 .current = current,
                                 .pointNClick = context.FindRole<PointNClickOpening>()},
      LiztAnalysisStation::Links{.windows = context.Windows(),
                                 .strategies = strategies,
                                 .dialogs = dialogs,
                                 .blotter = context.Find<OrderBlotter>(),
                                 .filters = context.Find<BlotterColumnFilters>(),
                                 .changeList = m_editor.get()});
  // The window takes its roles one by one.
  context.Offer<LiztAnalysisLists>(m_analysis.get());
  context.Offer<LiztAnalysisSends>(m_analysis.get());
  context.Offer<LiztAnalysisOrderActions>(m_analysis.get());
  context.Offer<LiztAnalysisStrategyActions>(m_analysis.get());
  // The slot lives inside the analysis station, so its address holds as long as m_analysis does.
  // CLiztAnalysis::Open looks it up to find a window already shown and opens nothing without it;
  // the list manager gets the same address below.
  context.Offer<LiztAnalysisSlot>(&m_analysis->Slot());
  context.Offer<LiztAnalysisWindow>(m_analysis.get());
  // The list manager (the document's list manager slot) hands its new and
  // imported lists to the editor and sends a list through List Analysis.
  m_manager = std::make_unique<LiztManagerViews>(
      context.Services(),
      LiztManagerViews::Roles{.lists = lists, .templates = context.FindRole<StrategyTemplateSource>()},
      LiztManagerViews::Links{.editor = m_editor.get(), .windows = &context.Windows(), .analysis = &m_analysis->Slot()},
      context.Owner());
  // Offered last, when the editor and the analysis slot that the manager's views point to already
  // exist.
  context.Offer<LiztManagerWindow>(m_manager.get());
}

void ListWindowArea::Close() {
  // Null when Connect has not run, and then there is nothing to close. The station itself stays,
  // so the pointers offered to the port remain valid until the area is destroyed.
  if (m_analysis)
    m_analysis->CloseWindow();
}

} // namespace qel

/*
 * Connects the windows for positions, profit and loss, risk and option analytics to the rest of
 * the program. Declare states what the area reads and offers; Connect builds the objects behind
 * the windows from the context's roles, keeps them in members and offers them as plain pointers,
 * then leaves the P/L half to ConnectProfitLoss. Later objects hold references or pointers to
 * earlier ones, so the order of building matters. Roles fetched with NeedRole come as references,
 * while those from FindRole are pointers that can be null. Close takes back the links set in other
 * objects before it closes the windows that those links lead to.
 */
#include "app/positions/windows/PositionsWindowArea.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentCommandState.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LogonBranch.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/PositionWindowSlots.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/PositionAdjustments.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/NewAllocationsSwitch.h"
#include "app/positions/OptionExerciseRequests.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/windows/AccountDetail.h"
#include "app/positions/windows/AccountDetailStation.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLCommandsStation.h"
#include "app/positions/windows/CustomerPLOrdersStation.h"
#include "app/positions/windows/CustomerPLOwnedDialogs.h"
#include "app/positions/windows/CustomerPLWindowsStation.h"
#include "app/positions/windows/FlexPL.h"
#include "app/positions/windows/FlexPLStation.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "app/positions/windows/OptionAnalyticsViews.h"
#include "app/positions/windows/OptionExerciseDesk.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/positions/windows/PLDialogsStation.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskAnalysisStation.h"
#include "app/positions/windows/RiskChartsOpener.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/tools/allocations/WindowAllocation.h"
#include "app/tools/baskets/CloseoutLists.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/MainMenuTail.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ShownSymbols.h"

namespace qel {

namespace {
// Goes with the NeedRole calls as the name of the one asking.
constexpr const char *kPositionsWindows = "the positions' windows";
} // namespace

// Handed out through Declare as a plain function, so the kinds can be registered without a
// connected area. The commands and closers set up in Connect refer to these windows by kind.
void RegisterPositionsWindows(WindowKinds &kinds) {
  RegisterCustomerPLWindow(kinds);
  RegisterFlexPLWindow(kinds);
  RegisterOptionInputWindows(kinds);
  RegisterAccountDetailWindow(kinds);
  RegisterRiskAnalysisWindows(kinds);
  RegisterOptionAnalyticsWindow(kinds);
  RegisterOptionChartsWindow(kinds);
}

// Constructor and destructor are defined here, where the headers of the member types are included,
// because a std::unique_ptr can destroy its object only where the type is complete.
PositionsWindowArea::PositionsWindowArea() = default;
PositionsWindowArea::~PositionsWindowArea() = default;

// Has to be kept in step with Connect and ConnectProfitLoss: a role fetched there belongs in
// roles, whether it is required or optional, and an interface passed to Offer belongs in offers.
// MainMenuTail is the one entry under needs, and it is looked up with Find and not with FindRole.
WindowAreaDeclaration PositionsWindowArea::Declare() const {
  return {.roles = Types<AccountChecks, ApplierRole, BaseCurrencyPairsSlot, FoundationHost, StationRole, QuoteSources,
                         DocumentCommandState, NewAllocationsSwitch, PositionAdjustments, ShownSymbols,
                         COptionPositions, CustomerPositionCollection, PMAReportServices, BaseCurrencyListeners,
                         PositionWindowSlots, CustomerPLRefreshSlot, CustomerPLOpening, AccountSymbolIndex,
                         StartingPositionsSource, TraderRights, MainOrderBook, LogonBranchSource, CloseoutListsSource,
                         ConditionalOrderManager, WindowAllocation, OptionExerciseRequests, CurrentSecurityChoice,
                         PointNClickOpening, OptionExerciseIds, OptionAnalyticsHost, SendRole>(),
          .needs = Types<MainMenuTail>(),
          .offers = Types<AccountDetailView, RiskAnalysisView, OptionChartsOpener, MoneyBalancesView,
                          MarginRequirementsView, CustomerPLCommandView, CustomerPLCreditView, OptionAnalyticsStation,
                          OptionAnalyticsQuotes, OptionAnalyticsOpeners, COptionPositionAnalyticsDlgVector,
                          CustomerPLStation, CCustomerPL2Vector, CustomerPLOpener, CustomerPLFrameLinks,
                          CustomerPLOwnedWindows, FlexPLOrderSource, FlexPLFilterDesk, CFlexPLHolder,
                          CustomerPLOrderDesk, CustomerPLLinkDesk, OptionCalculatorWindows, OptionExerciseWindow>(),
          .kinds = RegisterPositionsWindows};
}

// Builds each object, keeps it in a member and only then offers its address. The area stays the
// owner, so whoever takes an offered interface may use it only while the area exists.
void PositionsWindowArea::Connect(WindowAreaContext &context) {
  AccountChecks &accounts = context.NeedRole<AccountChecks>(kPositionsWindows);
  // This role and the next are optional. They are passed on as pointers, and null goes through
  // unchanged to the objects built below.
  auto *positions = context.FindRole<CustomerPositionCollection>();
  auto *risk = context.FindRole<PMAReportServices>();
  // Also the sign that Connect has begun: Close returns at once while this is null.
  m_windows = &context.Windows();
  BaseCurrencyPairsSlot &baseCurrency = context.NeedRole<BaseCurrencyPairsSlot>(kPositionsWindows);
  FoundationHost &foundation = context.NeedRole<FoundationHost>(kPositionsWindows);
  // The account detail window (command 20066) reads the positions, the
  // trader's accounts and the credit-limit server's records.
  m_accountDetail = std::make_unique<AccountDetailStation>(
      AccountDetailStation::Roles{.accounts = accounts,
                                  .customers = context.NeedRole<ApplierRole>(kPositionsWindows),
                                  .baseCurrency = baseCurrency,
                                  .foundation = foundation,
                                  .settings = context.NeedRole<StationRole>(kPositionsWindows).Settings(),
                                  .positions = positions,
                                  .risk = risk});
  context.Offer<AccountDetailView>(m_accountDetail.get());
  // The risk-analysis windows and their chooser read the option positions
  // module's report services and the positions; "QEL Risk Analysis..." and
  // "Tarv6 Risk Analysis..." run the chooser and open them.
  m_riskAnalysis = std::make_unique<RiskAnalysisStation>(
      accounts, context.Windows(), RiskAnalysisStation::Sources{.riskServices = risk, .positions = positions});
  context.Offer<RiskAnalysisView>(m_riskAnalysis.get());
  // The command functions run long after Connect has returned, so they capture a copy of this
  // pointer and not a reference to anything local.
  AreaWindows *windows = m_windows;
  // The first function opens the window, with a RiskAnalysisChoose value in place of a list of
  // accounts. The second asks for the kind at the time it is called, so its answer follows what is
  // registered then and not what was registered at connect time.
  context.AddCommand(
      kCmdQelRiskAnalysis, [windows] { windows->Open(kRiskAnalysisKind, RiskAnalysisChoose{}); },
      [windows] { return windows->HasKind(kRiskAnalysisKind.text); });
  // The same pair of functions for the other kind. The two commands share the chooser argument and
  // differ only in the kind they open and ask for.
  context.AddCommand(
      kCmdTarv6RiskAnalysis, [windows] { windows->Open(kTarv6RiskAnalysisKind, RiskAnalysisChoose{}); },
      [windows] { return windows->HasKind(kTarv6RiskAnalysisKind.text); });
  // The option windows' risk charts, opened by kind through the window port.
  m_riskCharts = std::make_unique<RiskChartsOpener>(context.Windows());
  context.Offer<OptionChartsOpener>(m_riskCharts.get());
  // The P/L windows' option exercise: the dialog the document's exercise
  // command runs, over the used exercise ids and the order bar's send path.
  TransmissionHost &host = context.NeedRole<SendRole>(kPositionsWindows).Host();
  // The one transmission host serves as both sender and notices. Rights, exercises and analytics
  // come from FindRole and may be null here.
  m_exercise = std::make_unique<OptionExerciseDesk>(
      OptionExerciseDesk::Roles{.services = context.Services(),
                                .windows = context.Windows(),
                                .foundation = foundation,
                                .sender = host,
                                .notices = host,
                                .customers = context.NeedRole<ApplierRole>(kPositionsWindows),
                                .quotes = context.NeedRole<QuoteSources>(kPositionsWindows),
                                .settings = context.NeedRole<StationRole>(kPositionsWindows).Settings(),
                                .rights = context.FindRole<TraderRights>(),
                                .exercises = context.FindRole<OptionExerciseIds>(),
                                .analytics = context.FindRole<OptionAnalyticsHost>()});
  context.Offer<OptionExerciseWindow>(m_exercise.get());
  // The option calculators, kept by opener; they close with the area.
  m_calculators = std::make_unique<OptionCalculatorWindows>();
  context.Offer<OptionCalculatorWindows>(m_calculators.get());
  // The cash balances and margin windows a customer P/L window opens read
  // the base currency, rates and credit engine through this.
  m_plDialogs =
      std::make_unique<PLDialogsStation>(baseCurrency, foundation, context.NeedRole<QuoteSources>(kPositionsWindows),
                                         PLDialogsStation::Sources{.commands = context.FindRole<DocumentCommandState>(),
                                                                   .riskServices = risk,
                                                                   .positions = positions,
                                                                   .windows = m_windows});
  // One object stands behind this interface and the next, so the cash balances and margin windows
  // work from the same sources. ConnectProfitLoss later passes it twice to the owned dialogs for
  // the same reason.
  context.Offer<MoneyBalancesView>(m_plDialogs.get());
  context.Offer<MarginRequirementsView>(m_plDialogs.get());
  // The customer P/L windows' commands and panels: the customer records,
  // the risk cache, "Show New Allocations" and the credit server's figures.
  m_customerPLCommands = std::make_unique<CustomerPLCommandsStation>(
      CustomerPLCommandsStation::Roles{.customers = context.NeedRole<ApplierRole>(kPositionsWindows),
                                       .accounts = accounts,
                                       .allocations = context.NeedRole<NewAllocationsSwitch>(kPositionsWindows),
                                       .settings = context.NeedRole<StationRole>(kPositionsWindows).Settings(),
                                       .positions = positions,
                                       .risk = risk,
                                       .windows = m_windows});
  // Commands and credit panels are two interfaces of one object, offered separately so that a user
  // can ask for just the one it needs.
  context.Offer<CustomerPLCommandView>(m_customerPLCommands.get());
  context.Offer<CustomerPLCreditView>(m_customerPLCommands.get());
  // The option position analytics windows read the option position store,
  // the option feed's chains and the securities; the document's teardown
  // closes them through their list, which keeps the lines of the windows
  // that show an underlying for the next start.
  m_optionAnalytics = std::make_unique<OptionAnalyticsViews>(
      context.NeedRole<QuoteSources>(kPositionsWindows), context.NeedRole<StationRole>(kPositionsWindows),
      context.NeedRole<StationRole>(kPositionsWindows),
      OptionAnalyticsViews::Sources{.store = context.FindRole<COptionPositions>(),
                                    .positions = positions,
                                    .windows = m_windows,
                                    .shown = context.FindRole<ShownSymbols>(),
                                    .adjustments = context.FindRole<PositionAdjustments>()});
  // The views object answers for three interfaces. Its list of open windows is offered as well,
  // and as that list is reached through the object, it is usable only as long as the object lives.
  context.Offer<OptionAnalyticsStation>(m_optionAnalytics.get());
  context.Offer<OptionAnalyticsQuotes>(m_optionAnalytics.get());
  context.Offer<OptionAnalyticsOpeners>(m_optionAnalytics.get());
  context.Offer<COptionPositionAnalyticsDlgVector>(&m_optionAnalytics->OpenWindows());
  OptionAnalyticsViews *analytics = m_optionAnalytics.get();
  // Closing this kind through the window port goes to the list's own CloseAll. The function holds
  // a plain pointer to the views object, so it must not stay registered once that object is gone;
  // Close removes it.
  m_windows->SetKindCloser(kOptionPositionAnalyticsKind, [analytics] {
    // Counted before CloseAll, because afterwards the list no longer tells how many windows were
    // open. With three open the function returns 3, and with none 0.
    const int open = static_cast<int>(analytics->OpenWindows().Windows().size());
    analytics->OpenWindows().CloseAll();
    return open;
  });
  // Comes last because the owned dialogs built there take a reference to m_plDialogs, which has to
  // exist by then.
  ConnectProfitLoss(context);
}

// Builds the flexible P/L object first, then the customer P/L object that is linked to it, then
// the order desks and the owned dialogs. The links set in the menu, the position slots and the
// refresh slot all point at m_customerPL, and Close has to undo each of them.
void PositionsWindowArea::ConnectProfitLoss(WindowAreaContext &context) {
  StationRole &station = context.NeedRole<StationRole>(kPositionsWindows);
  // Optional, and given to both P/L objects, so they register with the same listeners or both get
  // null.
  auto *listeners = context.FindRole<BaseCurrencyListeners>();
  // Kept in a member because Close must clear what is set in it below. Whether it is there at all
  // also tells the flexible P/L object if allocations are available.
  m_plRefresh = context.FindRole<CustomerPLRefreshSlot>();
  // The flexible P/L window: the fills reach it through the customer P/L
  // windows' position notices, the allocations through their refresh.
  m_flexPL = std::make_unique<FlexPLStation>(
      context.Services(), FlexPLStation::Roles{.foundation = context.NeedRole<FoundationHost>(kPositionsWindows),
                                               .orders = context.NeedRole<MainOrderBook>(kPositionsWindows),
                                               .customers = context.NeedRole<ApplierRole>(kPositionsWindows),
                                               .settings = station.Settings(),
                                               .listeners = listeners,
                                               .allocations = m_plRefresh != nullptr});
  context.Offer<FlexPLOrderSource>(m_flexPL.get());
  context.Offer<FlexPLFilterDesk>(m_flexPL.get());
  // The holder belongs to m_flexPL, and Close uses it to close the flexible P/L windows.
  context.Offer<CFlexPLHolder>(&m_flexPL->Holder());
  // The customer P/L windows read the positions and the securities; the
  // positions, the allocations and the appliers mark them, the base
  // currency reaches them, and the opener keeps their recent list.
  auto *opener = context.FindRole<CustomerPLOpening>();
  m_customerPL = std::make_unique<CustomerPLWindowsStation>(
      CustomerPLWindowsStation::Roles{.accounts = context.NeedRole<AccountChecks>(kPositionsWindows),
                                      .customers = context.NeedRole<ApplierRole>(kPositionsWindows),
                                      .baseCurrency = context.NeedRole<BaseCurrencyPairsSlot>(kPositionsWindows),
                                      .foundation = context.NeedRole<FoundationHost>(kPositionsWindows),
                                      .quotes = context.NeedRole<QuoteSources>(kPositionsWindows),
                                      .settings = station.Settings(),
                                      .rights = context.FindRole<TraderRights>(),
                                      .listeners = listeners,
                                      .positions = context.FindRole<CustomerPositionCollection>(),
                                      .accountSymbols = context.FindRole<AccountSymbolIndex>(),
                                      .starting = context.FindRole<StartingPositionsSource>(),
                                      .opener = opener});
  // A plain pointer, not ownership. It has to be set after both objects exist, and Close sets it
  // back to null before the flexible windows are closed.
  m_customerPL->SetFlexPL(m_flexPL.get());
  context.Offer<CustomerPLStation>(m_customerPL.get());
  // The same list is later given to the refresh slot, so a refresh reaches the windows that are
  // open at that moment.
  context.Offer<CCustomerPL2Vector>(&m_customerPL->OpenWindows());
  context.Offer<CustomerPLOpener>(m_customerPL.get());
  context.Offer<CustomerPLFrameLinks>(m_customerPL.get());
  // The recent P/L windows end the main window's "&P/L" menu.
  if (auto *menu = context.Find<MainMenuTail>())
    m_customerPL->SetMenuSink([menu](const std::vector<PLMenuEntry> &entries) {
      // The tail is built afresh from all the entries on each call, in their order, so nothing
      // from an earlier call is carried over. An empty list of entries gives an empty tail.
      MainMenuTail::Items items;
      for (const PLMenuEntry &entry : entries)
        items.emplace_back(entry.command, entry.label);
      menu->SetMenuTail("&P/L", items);
    });
  // Remembered for Close, which has to take the windows and hooks out of the same slots again.
  m_positionSlots = context.FindRole<PositionWindowSlots>();
  if (m_positionSlots) {
    // Two links are made here: the slots learn the P/L windows object, and its hooks join those of
    // the appliers. Without the slots both are skipped and the windows can still be opened.
    m_positionSlots->SetPositionWindows(m_customerPL.get());
    m_positionSlots->AddApplierHooks(m_customerPL->Hooks());
  }
  if (m_plRefresh)
    m_plRefresh->SetPLRefresh(&m_customerPL->OpenWindows());
  // The rows' order and link desks: the close-out lists among the order
  // lists, the tickets and stop dialogs by kind, the allocation, the
  // exercise and the windows a row leads to.
  m_customerPLOrders = std::make_unique<CustomerPLOrdersStation>(
      CustomerPLOrdersStation::Roles{.windows = context.Windows(),
                                     .foundation = context.NeedRole<FoundationHost>(kPositionsWindows),
                                     .customers = context.NeedRole<ApplierRole>(kPositionsWindows),
                                     .settings = station.Settings(),
                                     .rights = context.FindRole<TraderRights>(),
                                     .logon = context.FindRole<LogonBranchSource>(),
                                     .closeoutLists = context.FindRole<CloseoutListsSource>(),
                                     .conditionalOrders = context.FindRole<ConditionalOrderManager>(),
                                     .allocation = context.FindRole<WindowAllocation>(),
                                     .exercises = context.FindRole<OptionExerciseRequests>(),
                                     .currentSecurity = context.FindRole<CurrentSecurityChoice>(),
                                     .pointNClick = context.FindRole<PointNClickOpening>(),
                                     .opener = opener,
                                     .riskServices = context.FindRole<PMAReportServices>(),
                                     .positions = context.FindRole<CustomerPositionCollection>()});
  // One object serves a row's orders and its links to other windows, so both desks work with the
  // same optional roles.
  context.Offer<CustomerPLOrderDesk>(m_customerPLOrders.get());
  context.Offer<CustomerPLLinkDesk>(m_customerPLOrders.get());
  // Each P/L window keeps one cash balances and one margin window.
  m_customerPLOwned =
      std::make_unique<CustomerPLOwnedDialogs>(context.Services(), *m_plDialogs, *m_plDialogs, *m_customerPL);
  context.Offer<CustomerPLOwnedWindows>(m_customerPLOwned.get());
  // "&Customer P/L...": the chooser over the main window, then the chosen
  // accounts' window.
  CustomerPLWindowsStation *customerPL = m_customerPL.get();
  // Taken as a pointer so that the command below can capture it by value; a captured local
  // reference variable would be harder to keep apart from the locals that end with this function.
  plat::WindowServices *services = &context.Services();
  const plat::WindowId owner = context.Owner();
  // Captures two pointers and the owner's id by value, since the function runs after this one has
  // returned. Unlike the risk commands it is added without a second function that asks for a
  // registered kind.
  context.AddCommand(CustomerPLCommandsStation::kCustomerPLCommand, [services, customerPL, owner] {
    // The last argument is called with the chosen accounts as one string and opens their window.
    // The list of open windows is passed along with the object that owns it.
    CustomerPLCommandsStation::OnCustomerPL(
        *services, *customerPL, customerPL->OpenWindows(), owner,
        [customerPL](const std::string &accounts) { customerPL->OpenCustomerPL(accounts); });
  });
}

// Takes the area down in order: first the links that others hold into the P/L objects, then the
// P/L windows, then the windows closed by kind, and the calculators last. Apart from the owned
// dialogs the objects themselves stay until the area is destroyed, so offered pointers remain
// valid after Close.
void PositionsWindowArea::Close() {
  if (!m_windows)
    return;
  // Null when Connect did not get as far as the P/L part, and then there is nothing here to take
  // back.
  if (m_customerPL) {
    // Cleared before any window closes, so that closing the windows cannot write to the main menu
    // through the sink.
    m_customerPL->SetMenuSink(nullptr);
    // The slot holds the address of the list of open windows, so it is emptied before that list is
    // closed.
    if (m_plRefresh)
      m_plRefresh->SetPLRefresh(nullptr);
    if (m_positionSlots) {
      m_positionSlots->SetPositionWindows(nullptr);
      // Has to match the hooks added in ConnectProfitLoss, so they are asked for from the same
      // object, which must still exist at this point.
      m_positionSlots->RemoveApplierHooks(m_customerPL->Hooks());
    }
    // Cuts the link before the flexible windows go, so the customer P/L windows, which close after
    // them, no longer pass anything on to m_flexPL.
    m_customerPL->SetFlexPL(nullptr);
    m_flexPL->Holder().CloseAll();
    m_customerPL->OpenWindows().CloseAll();
    // Dropped after the P/L windows have closed but while m_customerPL and m_plDialogs still
    // exist, because the owned dialogs were built with references to both.
    m_customerPLOwned.reset();
  }
  // These three kinds have no list of open windows here, so the window port is asked to close them
  // by the text of the kind.
  for (const char *kind : {kRiskAnalysisKind.text, kTarv6RiskAnalysisKind.text, kAccountDetailKind.text})
    m_windows->CloseByKind(kind);
  // The analytics windows close through their list as the views go.
  m_windows->SetKindCloser(kOptionPositionAnalyticsKind, nullptr);
  // Tested because m_windows is set before the calculators are built. The object itself stays,
  // only its windows are closed.
  if (m_calculators)
    m_calculators->CloseAll();
}

} // namespace qel

#include "app/positions/windows/PositionsWindowArea.h"

#include <stdexcept>
#include <utility>

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentCommandState.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/PositionAdjustments.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/NewAllocationsSwitch.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/windows/AccountDetail.h"
#include "app/positions/windows/AccountDetailStation.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLCommandsStation.h"
#include "app/positions/windows/FlexPL.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "app/positions/windows/OptionAnalyticsViews.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/positions/windows/PLDialogsStation.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskAnalysisStation.h"
#include "app/positions/windows/RiskChartsOpener.h"
#include "app/ui/context/ShownSymbols.h"

namespace qel {

namespace {

// A role every station has; its absence is a fault of the composition.
template <class Role> Role &NeedRole(const WindowAreaContext &context) {
  if (Role *role = context.FindRole<Role>())
    return *role;
  throw std::logic_error(std::string("the positions' windows find no ") + TypeName(typeid(Role)));
}

} // namespace

void RegisterPositionsWindows(WindowKinds &kinds) {
  RegisterCustomerPLWindow(kinds);
  RegisterFlexPLWindow(kinds);
  RegisterOptionInputWindows(kinds);
  RegisterAccountDetailWindow(kinds);
  RegisterRiskAnalysisWindows(kinds);
  RegisterOptionAnalyticsWindow(kinds);
  RegisterOptionChartsWindow(kinds);
}

PositionsWindowArea::PositionsWindowArea() = default;
PositionsWindowArea::~PositionsWindowArea() = default;

WindowAreaDeclaration PositionsWindowArea::Declare() const {
  return {.roles = Types<AccountChecks, ApplierRole, BaseCurrencyPairsSlot, FoundationHost, StationRole, QuoteSources,
                         DocumentCommandState, NewAllocationsSwitch, PositionAdjustments, ShownSymbols,
                         COptionPositions, CustomerPositionCollection, PMAReportServices>(),
          .needs = {},
          .offers = Types<AccountDetailView, RiskAnalysisView, OptionChartsOpener, MoneyBalancesView,
                          MarginRequirementsView, CustomerPLCommandView, CustomerPLCreditView, OptionAnalyticsStation,
                          OptionAnalyticsQuotes, OptionAnalyticsOpeners, COptionPositionAnalyticsDlgVector>(),
          .kinds = RegisterPositionsWindows};
}

void PositionsWindowArea::Connect(WindowAreaContext &context) {
  AccountChecks &accounts = NeedRole<AccountChecks>(context);
  auto *positions = context.FindRole<CustomerPositionCollection>();
  auto *risk = context.FindRole<PMAReportServices>();
  m_windows = &context.Windows();
  BaseCurrencyPairsSlot &baseCurrency = NeedRole<BaseCurrencyPairsSlot>(context);
  FoundationHost &foundation = NeedRole<FoundationHost>(context);
  // The account detail window (command 20066) reads the positions, the
  // trader's accounts and the credit-limit server's records.
  m_accountDetail = std::make_unique<AccountDetailStation>(
      AccountDetailStation::Roles{.accounts = accounts,
                                  .customers = NeedRole<ApplierRole>(context),
                                  .baseCurrency = baseCurrency,
                                  .foundation = foundation,
                                  .settings = NeedRole<StationRole>(context).Settings(),
                                  .positions = positions,
                                  .risk = risk});
  context.Offer<AccountDetailView>(m_accountDetail.get());
  // The risk-analysis windows and their chooser read the option positions
  // module's report services and the positions; "QEL Risk Analysis..." and
  // "Tarv6 Risk Analysis..." run the chooser and open them.
  m_riskAnalysis = std::make_unique<RiskAnalysisStation>(
      accounts, context.Windows(), RiskAnalysisStation::Sources{.riskServices = risk, .positions = positions});
  context.Offer<RiskAnalysisView>(m_riskAnalysis.get());
  AreaWindows *windows = m_windows;
  context.AddCommand(
      kCmdQelRiskAnalysis, [windows] { windows->Open(kRiskAnalysisKind, RiskAnalysisChoose{}); },
      [windows] { return windows->HasKind(kRiskAnalysisKind.text); });
  context.AddCommand(
      kCmdTarv6RiskAnalysis, [windows] { windows->Open(kTarv6RiskAnalysisKind, RiskAnalysisChoose{}); },
      [windows] { return windows->HasKind(kTarv6RiskAnalysisKind.text); });
  // The option windows' risk charts, opened by kind through the window port.
  m_riskCharts = std::make_unique<RiskChartsOpener>(context.Windows());
  context.Offer<OptionChartsOpener>(m_riskCharts.get());
  // The cash balances and margin windows a customer P/L window opens read
  // the base currency, rates and credit engine through this.
  m_plDialogs =
      std::make_unique<PLDialogsStation>(baseCurrency, foundation, NeedRole<QuoteSources>(context),
                                         PLDialogsStation::Sources{.commands = context.FindRole<DocumentCommandState>(),
                                                                   .riskServices = risk,
                                                                   .positions = positions,
                                                                   .windows = m_windows});
  context.Offer<MoneyBalancesView>(m_plDialogs.get());
  context.Offer<MarginRequirementsView>(m_plDialogs.get());
  // The customer P/L windows' commands and panels: the customer records,
  // the risk cache, "Show New Allocations" and the credit server's figures.
  m_customerPLCommands = std::make_unique<CustomerPLCommandsStation>(
      CustomerPLCommandsStation::Roles{.customers = NeedRole<ApplierRole>(context),
                                       .accounts = accounts,
                                       .allocations = NeedRole<NewAllocationsSwitch>(context),
                                       .settings = NeedRole<StationRole>(context).Settings(),
                                       .positions = positions,
                                       .risk = risk,
                                       .windows = m_windows});
  context.Offer<CustomerPLCommandView>(m_customerPLCommands.get());
  context.Offer<CustomerPLCreditView>(m_customerPLCommands.get());
  // The option position analytics windows read the option position store,
  // the option feed's chains and the securities; the document's teardown
  // closes them through their list, which keeps the lines of the windows
  // that show an underlying for the next start.
  m_optionAnalytics = std::make_unique<OptionAnalyticsViews>(
      NeedRole<QuoteSources>(context), NeedRole<StationRole>(context), NeedRole<StationRole>(context),
      OptionAnalyticsViews::Sources{.store = context.FindRole<COptionPositions>(),
                                    .positions = positions,
                                    .windows = m_windows,
                                    .shown = context.FindRole<ShownSymbols>(),
                                    .adjustments = context.FindRole<PositionAdjustments>()});
  context.Offer<OptionAnalyticsStation>(m_optionAnalytics.get());
  context.Offer<OptionAnalyticsQuotes>(m_optionAnalytics.get());
  context.Offer<OptionAnalyticsOpeners>(m_optionAnalytics.get());
  context.Offer<COptionPositionAnalyticsDlgVector>(&m_optionAnalytics->OpenWindows());
  OptionAnalyticsViews *analytics = m_optionAnalytics.get();
  m_windows->SetKindCloser(kOptionPositionAnalyticsKind, [analytics] {
    const int open = static_cast<int>(analytics->OpenWindows().Windows().size());
    analytics->OpenWindows().CloseAll();
    return open;
  });
}

void PositionsWindowArea::Close() {
  if (!m_windows)
    return;
  for (const char *kind : {kRiskAnalysisKind.text, kTarv6RiskAnalysisKind.text, kAccountDetailKind.text})
    m_windows->CloseByKind(kind);
  // The analytics windows close through their list as the views go.
  m_windows->SetKindCloser(kOptionPositionAnalyticsKind, nullptr);
}

} // namespace qel

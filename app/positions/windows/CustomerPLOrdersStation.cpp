/*
 * Answers a P/L window's row actions by turning each request into the fill of another window or
 * module and handing it over through the roles given at construction. Most windows open through
 * one window port by kind, and the port's answer (opened, code, output) decides what is returned
 * or logged. Optional modules are tested for null at each call, so a station without one logs,
 * does nothing or takes a fallback. Besides the roles, the only state is the last risk report
 * computed here, so the calls need no particular order among themselves.
 */
#include "app/positions/windows/CustomerPLOrdersStation.h"

#include <utility>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LogonBranch.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/OptionExerciseRequests.h"
#include "app/positions/options/PMAReport.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/tools/allocations/WindowAllocation.h"
#include "app/tools/baskets/CloseoutLists.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/trading/OptionLadder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kCustomerPLOrdersSource = "CustomerPL";
constexpr NumberSettingRow kCenterForCloseoutRow = FlagRow("Display", "CenterForCloseout", "0", WriteBack::kFlag);
constexpr NumberSettingRow kEnableExerciseRow = FlagRow("PLWindow", "EnableExercise", "0");

} // namespace

// The roles are copied, but what they refer to is only borrowed: every module named in them must
// outlive this station, and a pointer the caller changes in its own struct later is not seen here.
CustomerPLOrdersStation::CustomerPLOrdersStation(Roles roles) : m_roles(roles) {}

// Defined here and not in the header because m_report deletes a CPMAReport, which the header only
// declares; the unique_ptr needs the complete type at this point.
CustomerPLOrdersStation::~CustomerPLOrdersStation() = default;

// ---- CustomerPLOrderDesk

std::string CustomerPLOrdersStation::DefaultCustomer() { return m_roles.settings.defaultCustomer; }

std::string CustomerPLOrdersStation::DefaultOptionCustomer() { return m_roles.settings.defaultOptionCustomer; }

// Without a logon source the document's branch stands in, and then this gives the same answer as
// Branch().
std::string CustomerPLOrdersStation::LogonBranch() {
  return m_roles.logon ? m_roles.logon->LogonBranch() : m_roles.foundation.GetBranch();
}

std::string CustomerPLOrdersStation::Branch() { return m_roles.foundation.GetBranch(); }

bool CustomerPLOrdersStation::CenterForCloseout() { return ReadSetting(kCenterForCloseoutRow) != 0; }

// Builds the station's own list from the window's, saves it, and only then adds it to the day's
// lists. Each false return comes before AddAndShow, so the caller can take false to mean that the
// day's lists are unchanged. An empty item vector is not refused here; it goes to SaveList like
// any other.
bool CustomerPLOrdersStation::FileCloseoutList(const CustomerPLCloseoutList &list) {
  // Both the source and the lists it hands out may be null; either case ends in the same log line
  // and false.
  NeutralizeListSink *lists = m_roles.closeoutLists ? m_roles.closeoutLists->CloseoutLists() : nullptr;
  if (!lists) {
    BugOutLog(1, kCustomerPLOrdersSource, __LINE__,
              "CCustomerPL2::OnExportForCloseout() no order lists: '%s' not saved", list.description.c_str());
    return false;
  }
  NeutralizeList made{.branch = list.branch,
                      .stationId = m_roles.foundation.GetStationId(),
                      .originatedHere = true,
                      .description = list.description,
                      .customer = list.customer,
                      .basketReference = {},
                      .items = {}};
  // Items keep their order and are neither merged nor checked. The side letter becomes a
  // one-character string: {"ABC", 300, 'S'} is filed as symbol "ABC", quantity 300, side "S".
  for (const CustomerPLCloseoutItem &item : list.items)
    made.items.push_back({.symbol = item.symbol, .quantity = item.quantity, .side = std::string(1, item.side)});
  if (!lists->SaveList(made))
    return false;
  // Must stay behind the save: a list added first would remain among the day's lists even when
  // SaveList fails.
  lists->AddAndShow(made);
  return true;
}

// Returns nothing, so a refused bar shows up only in the log and the calling window can't tell.
// The centreOver window is passed on as the bar's beside.
void CustomerPLOrdersStation::OpenStockOrderBar(const CustomerPLCloseout &closeout) {
  const StockOrderBarFill fill{.side = closeout.side,
                               .symbol = closeout.symbol,
                               .quantity = closeout.quantity,
                               .account = closeout.account,
                               .reference = {},
                               .beside = closeout.centreOver};
  if (!m_roles.windows.Open(kStockOrderBarWindowKind, fill).opened)
    BugOutLog(2, kCustomerPLOrdersSource, __LINE__, "CBarDoc::OpenStockOrderBar(%s %ld %s) no order bar opened",
              closeout.side.c_str(), static_cast<long>(closeout.quantity), closeout.symbol.c_str());
}

// Success is judged by the opened flag first; the answer's code matters only after a failure. A
// full set of slots is returned without a log line, while any other failure is logged and becomes
// kNotOpened.
CustomerPLOptionTicket CustomerPLOrdersStation::OpenOptionTicket(const CustomerPLCloseout &closeout) {
  const WindowAnswer<> result =
      m_roles.windows.Open(kOptionPointNClickKind, OptionPointNClickPrefill{.underlying = closeout.underlying,
                                                                            .optionSymbol = closeout.symbol,
                                                                            .side = closeout.side,
                                                                            .quantity = closeout.quantity,
                                                                            .account = closeout.account});
  if (result.opened)
    return CustomerPLOptionTicket::kPrefilled;
  if (result.code == kOptionPointNClickNoFreeSlot)
    return CustomerPLOptionTicket::kNoFreeSlot;
  BugOutLog(2, kCustomerPLOrdersSource, __LINE__,
            "CCustomerPL2::OnOpenOptionPointNClick(%s) no option point-and-click window opened",
            closeout.symbol.c_str());
  return CustomerPLOptionTicket::kNotOpened;
}

// Copies the fill into the dialog, waits for its answer, then turns the answer into an order
// request for the conditional-order manager. True means the manager was given the stop;
// cancelling, a dialog that did not open and a missing manager all give false.
bool CustomerPLOrdersStation::RunStopDialog(const CustomerPLStopFill &fill, plat::WindowId /*parent*/) {
  StopDialogFill asked;
  asked.side = fill.side;
  asked.quantity = fill.quantity;
  asked.symbol = fill.symbol;
  asked.priceValue = fill.trigger;
  asked.route = fill.route;
  asked.timeInForce = fill.timeInForce;
  asked.branch = fill.branch;
  asked.openClose = fill.openClose;
  asked.account = fill.account;
  const auto result = m_roles.windows.Open(fill.trailing ? kTrailingStopInputKind : kStopOrderInputKind, asked);
  // The output is dereferenced just below, so it has to be tested along with the OK code. A
  // cancelled dialog leaves here without a log line.
  if (!result.opened || result.code != plat::kIdOk || !result.output)
    return false;
  const StopDialogFill *answer = &*result.output;
  ConditionalOrderManager *manager = m_roles.conditionalOrders;
  // The trader has already pressed OK at this point, so the failure is logged and reported as
  // false.
  if (!manager) {
    BugOutLog(1, kCustomerPLOrdersSource, __LINE__, "CCustomerPL2: no conditional-order manager; %s %s not set",
              fill.trailing ? "trailing stop" : "stop order", answer->symbol.c_str());
    return false;
  }
  StopDialogFill done = *answer;
  // The account always comes from the P/L window's fill, whatever the dialog hands back, so the
  // stop stays on the account the row belongs to. Side, quantity, price, route and the rest are
  // taken as the trader left them.
  done.account = fill.account;
  const NewOrderRequest request = BuildStopDialogRequest(done, !fill.trailing);
  // A trailing stop also needs the type from the dialog's answer, which the prefill above does not
  // set; a plain stop needs just the price. The flag passed to BuildStopDialogRequest is the
  // inverse of trailing: true for a plain stop.
  if (fill.trailing)
    manager->AddTrailingStop(request, done.route, done.type, done.priceValue);
  else
    manager->AddStopOrder(request, done.route, done.priceValue);
  return true;
}

// Without the allocation module the call ends silently. ExerciseOptions, SetCurrentSecurity and
// OpenAccountWindow treat their missing modules the same way.
void CustomerPLOrdersStation::AllocateFromWindow(const std::string &branch, const std::string &side,
                                                 const std::string &symbol) {
  if (m_roles.allocation)
    m_roles.allocation->AllocateFromWindow(branch, side, symbol);
}

void CustomerPLOrdersStation::ExerciseOptions(const std::string &account, const std::string &symbol, int32_t quantity,
                                              plat::WindowId /*parent*/) {
  // The document's exercise: the credit-server gate, then the exercise dialog.
  if (m_roles.exercises)
    m_roles.exercises->ExerciseOptions(account, symbol, quantity);
}

// ---- CustomerPLLinkDesk

void CustomerPLOrdersStation::SetCurrentSecurity(const std::string &symbol) {
  if (m_roles.currentSecurity)
    m_roles.currentSecurity->SetCurrentSecurity(symbol);
}

// Only the opener path carries the account; the fallback window is given the symbol alone.
void CustomerPLOrdersStation::OpenStockPointNClick(const std::string &symbol, const std::string &account) {
  // Through the document's openers when it has them, else the kind by the
  // symbol.
  const bool opened = m_roles.pointNClick
                          ? m_roles.pointNClick->OpenStockPointNClick({.symbol = symbol, .account = account})
                          : m_roles.windows.Open(kStockPointNClickKind, symbol).opened;
  if (!opened)
    BugOutLog(2, kCustomerPLOrdersSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s') no window opened",
              symbol.c_str());
}

void CustomerPLOrdersStation::OpenOptionPointNClick(const std::string &underlying, const std::string &series,
                                                    bool reuse, const std::string &account) {
  // There is no fallback by kind here, unlike the stock window: a missing opener and an opener
  // that refuses end in the same log line. The null test must come first, since the second operand
  // calls through the pointer.
  if (!m_roles.pointNClick || !m_roles.pointNClick->OpenOptionPointNClick({.underlying = underlying,
                                                                           .optionSymbol = series,
                                                                           .linkedId = {},
                                                                           .master = nullptr,
                                                                           .forceReuse = reuse,
                                                                           .account = account}))
    BugOutLog(2, kCustomerPLOrdersSource, __LINE__, "CBarDoc::OpenOptionPointNClick('%s', '%s') no window opened",
              underlying.c_str(), series.c_str());
}

// The ladder window is addressed by underlying, option base and series, so the one symbol is split
// into these three before the request is made.
void CustomerPLOrdersStation::ShowInOptionPointNClickLite(const std::string &symbol, const std::string &account) {
  const LadderWindowSeries series = LadderSeriesOfSymbol(symbol);
  const OptionLadderOpen show{
      .underlying = series.underlying, .optionBase = series.optionBase, .series = series.series, .account = account};
  if (!m_roles.windows.Open(kOptionPointNClickLiteKind, show).opened)
    BugOutLog(2, kCustomerPLOrdersSource, __LINE__,
              "CBarDoc::ShowInOptionPointNClickLite('%s') no option point-and-click lite window opened",
              symbol.c_str());
}

void CustomerPLOrdersStation::OpenFxTrade(const std::string &pair, const std::string &account) {
  // The pair's window is raised or made (at most twenty, the list says so)
  // and takes the row's account.
  if (!m_roles.windows.Open(kFxTradeWindowKind, FxTradeRequest{.pair = pair, .fill = {.account = account}}).opened)
    BugOutLog(2, kCustomerPLOrdersSource, __LINE__, "CBarDoc::OpenFxTrade('%s') no FX order window opened",
              pair.c_str());
}

void CustomerPLOrdersStation::OpenAccountWindow(const std::string &account) {
  if (m_roles.opener)
    m_roles.opener->OpenCustomerPL(account, LayoutRect{}, 1, false, 0, false);
}

bool CustomerPLOrdersStation::ExerciseEnabled() { return ReadSetting(kEnableExerciseRow) != 0; }

// A null record counts as not in-house.
bool CustomerPLOrdersStation::IsInHouseCustomer(const std::string &account) {
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  return record && record->inHouse;
}

// Only a rights record with noOptions set bars the trader; a station without rights answers true.
bool CustomerPLOrdersStation::MayTradeOptions() { return !m_roles.rights || !m_roles.rights->noOptions; }

// Needs both the risk services and the positions, even when a risk window does the work; otherwise
// it returns silently.
void CustomerPLOrdersStation::OpenQelRiskAnalysis(const CustomerPLRiskRequest &request) {
  if (!m_roles.riskServices || !m_roles.positions)
    return;
  // The window takes one flat list in which a prefix tells groups from accounts. No group, groups
  // {"EAST"} and accounts {"A1", "A2"} give "GROUP-EAST", "A1", "A2". Group names are not looked
  // up on this path.
  if (m_roles.windows.HasKind(kRiskAnalysisKind.text)) {
    RiskAnalysisEntries entries;
    if (!request.group.empty())
      entries.entries.push_back("GROUP-" + request.group);
    for (const std::string &group : request.groups)
      entries.entries.push_back("GROUP-" + group);
    entries.entries.insert(entries.entries.end(), request.accounts.begin(), request.accounts.end());
    m_roles.windows.Open(kRiskAnalysisKind, std::move(entries));
    return;
  }
  // Without the risk window the last report is kept here, computed.
  auto report = std::make_unique<CPMAReport>(*m_roles.riskServices, *m_roles.positions);
  if (!request.group.empty())
    report->AddGroup(request.group);
  // Selected names that match no known group are skipped here, whereas the window's own group
  // above is added without a lookup.
  for (const std::string &group : request.groups)
    if (m_roles.positions->FindGroup(group))
      report->AddGroup(group);
  for (const std::string &account : request.accounts)
    report->AddAccount(account);
  // Calculated before it replaces the kept report, so LastRiskReport() never returns one still
  // being filled. The assignment deletes the previous report, and pointers obtained from
  // LastRiskReport() earlier become invalid.
  report->DoCalc();
  m_report = std::move(report);
}

void CustomerPLOrdersStation::OpenTarv6RiskAnalysis(const std::string &account) {
  // A window of several accounts hands no name: the window opens unbound.
  if (m_roles.windows.Open(kTarv6RiskAnalysisKind, account).opened)
    return;
  BugOutLog(2, kCustomerPLOrdersSource, __LINE__,
            "CCustomerPL2::OnTarv6RiskAnalysis('%s') no risk window in this station", account.c_str());
}

} // namespace qel

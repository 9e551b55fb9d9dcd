/*
 * Opens the index position windows for a customer or group and answers their requests for
 * positions, basket templates and risk reports. The command settles on a customer text and hands
 * it to the window area, and the windows then call back into the lookups here. Those reach the
 * rest of the program through m_roles, where several parts may be absent; a lookup then returns
 * null or nullopt and the caller has to cope with it. CloseAll ends the windows before the station
 * they read from is destroyed.
 */
#include "app/tools/windows/IndexPositionStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMAReport.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/windows/BasketTemplateSelect.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kIndexPositionStationSource = "IndexPositionStation.cpp";
// The customer list of the last window the command opened; its default is
// the trader's default customer.
constexpr TextSettingRow kIndexPositionStationListRow = TextRow(CBasketNetDeltas::kSection, "CustomerList");
} // namespace

// Both callbacks may be empty: without mainWindow the customer question has no owner, and without
// takeAccount the command goes straight to that question.
IndexPositionStation::IndexPositionStation(plat::WindowServices &services, Roles roles,
                                           std::function<plat::WindowId()> mainWindow,
                                           std::function<std::string()> takeAccount)
    : m_windowServices(services), m_roles(roles), m_mainWindow(std::move(mainWindow)),
      m_takeAccount(std::move(takeAccount)) {}

// The windows stop reading the station before it goes.
IndexPositionStation::~IndexPositionStation() { CloseAll(); }

// Looked up anew on each call and never kept, so callers have to test for null every time.
DocumentBaskets *IndexPositionStation::Engine() const { return m_roles.baskets ? m_roles.baskets->Engine() : nullptr; }

void IndexPositionStation::CloseAll() {
  // The handles are collected first, because closing a window can change the set of open windows
  // while it is being walked. Windows without a handle are skipped.
  std::vector<plat::WindowId> open;
  for (const CBasketNetDeltas *window : m_open.Windows())
    if (window->GetSafeHwnd())
      open.push_back(window->GetSafeHwnd());
  for (const plat::WindowId window : open)
    m_windowServices.windows().Close(window);
}

// ---- the command

void IndexPositionStation::OnIndexPositionSummary(AreaWindows &windows) {
  std::string text;
  // In startup mode nobody is asked: the stored list is used, or the default customer when none is
  // stored. Later on, the account from the callback comes first, and the question appears only
  // when that is empty.
  if (m_roles.appliers.IsStartupMode()) {
    text =
        ReadSetting(kIndexPositionStationListRow, kIndexPositionStationListRow.key, m_roles.settings.defaultCustomer);
  } else {
    text = m_takeAccount ? m_takeAccount() : std::string();
    if (text.empty())
      text = AskCustomerList();
  }
  text = TrimmedCopy(text);
  // A cancelled question arrives here as an empty text and ends the command quietly.
  if (text.empty())
    return;
  if (!windows.Open(kBasketNetDeltasKind, text).opened)
    BugOutLog(1, kIndexPositionStationSource, __LINE__, "CBarDoc::OnIndexPositionSummary() no window for '%s'",
              text.c_str());
}

// The question starts out with the stored list. A new one is stored only after OK with a text that
// is not blank, so Cancel keeps the old one. The startup branch reads the same setting and opens
// the window for that choice.
std::string IndexPositionStation::AskCustomerList() {
  // The customer or group chooser of the P/L windows is not in the station
  // yet: the trader types the account or "GROUP-" and the group's name.
  CUserInputDlg dialog(m_windowServices, std::string(CBasketNetDeltas::kTitle) + " Customer Selection",
                       "Customer or GROUP-name:", ReadSetting(kIndexPositionStationListRow), false,
                       CUserInputDlg::kText, false, false, 2);
  if (dialog.DoModal(m_mainWindow ? m_mainWindow() : 0) != plat::kIdOk)
    return {};
  const std::string chosen = TrimmedCopy(dialog.m_strInput);
  if (!chosen.empty())
    WriteSetting(kIndexPositionStationListRow, chosen);
  return chosen;
}

// ---- BasketNetDeltasFigures

std::optional<std::vector<std::string>> IndexPositionStation::GroupMembers(const std::string &group) {
  CustomerPositionCollection *positions = m_roles.positions;
  // Nullopt means that the group is unknown or that there are no positions; a group without
  // members gives an empty vector. The names are copied, so the caller does not depend on the
  // group staying alive.
  const CustomerGroup *found = positions ? positions->FindGroup(group) : nullptr;
  if (!found)
    return std::nullopt;
  return std::vector<std::string>(found->GetMembers().begin(), found->GetMembers().end());
}

std::optional<IndexPositionInput> IndexPositionStation::GatherIndexPosition(const std::set<std::string> &customers) {
  CustomerPositionCollection *positions = m_roles.positions;
  // Positions are required, while baskets are optional: without an engine a null collection is
  // passed on.
  if (!positions)
    return std::nullopt;
  DocumentBaskets *engine = Engine();
  return GatherIndexPositionInput(
      *positions, customers, [this](const std::string &account) { return m_roles.accounts.IsMyCustomer(account); },
      engine ? engine->Collection() : nullptr);
}

// Null covers three cases alike: no engine, no template store, or no template for this underlying.
std::shared_ptr<const BasketTemplate> IndexPositionStation::FindTemplateByUnderlying(const std::string &symbol) {
  DocumentBaskets *engine = Engine();
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  return store ? store->FindByUnderlying(symbol) : nullptr;
}

std::vector<std::string> IndexPositionStation::CustomerChoices() { return m_roles.customers.GetCustomerChoices(); }

// ---- BasketNetDeltasActions

void IndexPositionStation::ReloadTemplates() {
  DocumentBaskets *engine = Engine();
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  Securities *securities = m_roles.quotes.GetSecurities();
  // A refresh needs the securities as well as the store. If either is absent nothing happens and
  // the templates stay as they are.
  if (store && securities)
    store->Refresh(*securities);
}

std::optional<std::vector<std::shared_ptr<const BasketTemplate>>>
IndexPositionStation::ChooseTemplates(plat::WindowId owner) {
  // The window has reloaded the templates just before.
  DocumentBaskets *engine = Engine();
  CBasketTemplateSelect dialog(m_windowServices, engine ? engine->Templates() : nullptr);
  // Cancel gives nullopt, which the caller can tell from OK with nothing selected, an empty
  // vector.
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return dialog.m_result;
}

bool IndexPositionStation::IsStockSymbol(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  // False also when there are no securities or the lookup finds nothing, so it does not prove that
  // the symbol is something other than a stock.
  return security && security->IsStock();
}

std::string IndexPositionStation::Branch() { return m_roles.foundation.GetBranch(); }

std::string IndexPositionStation::StationId() { return m_roles.foundation.GetStationId(); }

NeutralizeListSink *IndexPositionStation::NeutralizeLists() {
  return m_roles.basketSends ? m_roles.basketSends->NeutralizeLists() : nullptr;
}

CPMAReport *IndexPositionStation::LaunchRiskAnalysis(const std::vector<std::string> &accounts) {
  PMAReportServices *services = m_roles.riskServices;
  CustomerPositionCollection *positions = m_roles.positions;
  // CPMAReport takes both by reference, so neither may be null beyond this point.
  if (!services || !positions)
    return nullptr;
  // When the window kind is registered the report comes from the window that opens, and m_report
  // is left untouched.
  if (m_roles.windows && m_roles.windows->HasKind(kRiskAnalysisKind.text)) {
    return m_roles.windows->Open(kRiskAnalysisKind, RiskAnalysisEntries{.entries = accounts}).output;
  }
  // Without the risk window the last report is kept here, computed.
  auto report = std::make_unique<CPMAReport>(*services, *positions);
  for (const std::string &account : accounts)
    report->AddAccount(account);
  // The calculation follows once all the accounts have been added, so that it covers every one of
  // them.
  report->DoCalc();
  // The old report is replaced only after the new one is complete. The station keeps ownership, so
  // a pointer returned by an earlier call on this path is no longer valid.
  m_report = std::move(report);
  return m_report.get();
}

} // namespace qel

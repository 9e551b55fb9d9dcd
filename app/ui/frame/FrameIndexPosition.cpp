/*
 * Opens the index position windows on command and serves as their source of groups, positions,
 * basket templates and risk reports. The command settles on one customer text, taken from the
 * settings, another window or the trader, and opens a window with it through the port. The open
 * windows then call back here for their figures and actions. Positions, risk services and the
 * basket engine may each be missing, so the methods test for them on every call and answer with
 * null, an empty optional or nothing done.
 */
#include "app/ui/frame/FrameIndexPosition.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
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
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kFrameIndexPositionSource = "FrameIndexPosition.cpp";
// The customer list of the last window the command opened; its default is
// the trader's default customer.
constexpr TextSettingRow kFrameIndexPositionListRow = TextRow(CBasketNetDeltas::kSection, "CustomerList");
// The template chooser's kind: modal over the request's owner, code 1 and
// the chosen templates as output on OK.
} // namespace

FrameIndexPosition::FrameIndexPosition(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                       Sources sources, std::function<plat::WindowId()> mainWindow,
                                       std::function<std::string()> takeAccount)
    : m_windowServices(services), m_doc(doc), m_roles(roles), m_sources(sources), m_mainWindow(std::move(mainWindow)),
      m_takeAccount(std::move(takeAccount)) {}

FrameIndexPosition::~FrameIndexPosition() {
  // The windows stop reading the station before it goes.
  std::vector<plat::WindowId> open;
  // The ids are collected first and closed in a second loop, so that m_open is not being walked if
  // closing a window changes it. Windows without a handle are skipped.
  for (const CBasketNetDeltas *window : m_open.Windows())
    if (window->GetSafeHwnd())
      open.push_back(window->GetSafeHwnd());
  for (const plat::WindowId window : open)
    m_windowServices.windows().Close(window);
}

// ---- the command

void FrameIndexPosition::OnIndexPositionSummary(DocumentWindows &windows) {
  std::string text;
  // No question is put to the trader during start-up: the saved list is used, or the default
  // customer when none is saved.
  if (m_roles.appliers.IsStartupMode()) {
    text = ReadSetting(kFrameIndexPositionListRow, kFrameIndexPositionListRow.key, m_roles.settings.defaultCustomer);
  } else {
    // Taking the account also clears it, so it is called once and its result kept. The trader is
    // asked only when nothing was left.
    text = m_takeAccount ? m_takeAccount() : std::string();
    if (text.empty())
      text = AskCustomerList();
  }
  text = TrimmedCopy(text);
  // Covers a cancelled question as well as text of blanks alone; no window opens for either.
  if (text.empty())
    return;
  if (!windows.Open(kBasketNetDeltasKind, text).opened)
    BugOutLog(1, kFrameIndexPositionSource, __LINE__, "CBarDoc::OnIndexPositionSummary() no window for '%s'",
              text.c_str());
}

// Returns the trimmed answer, or an empty string on cancel. The last saved list is offered as the
// starting text.
std::string FrameIndexPosition::AskCustomerList() {
  // The customer or group chooser of the P/L windows is not in the station
  // yet: the trader types the account or "GROUP-" and the group's name.
  CUserInputDlg dialog(m_windowServices, std::string(CBasketNetDeltas::kTitle) + " Customer Selection",
                       "Customer or GROUP-name:", ReadSetting(kFrameIndexPositionListRow), false, CUserInputDlg::kText,
                       false, false, 2);
  if (dialog.DoModal(m_mainWindow ? m_mainWindow() : 0) != plat::kIdOk)
    return {};
  const std::string chosen = TrimmedCopy(dialog.m_strInput);
  // A blank answer is not saved, so the list kept for the next start-up survives it.
  if (!chosen.empty())
    WriteSetting(kFrameIndexPositionListRow, chosen);
  return chosen;
}

// ---- BasketNetDeltasFigures

std::optional<std::vector<std::string>> FrameIndexPosition::GroupMembers(const std::string &group) {
  CustomerPositionCollection *positions = m_sources.positions;
  // An unknown group gives an empty optional, while a known group without members gives an empty
  // list, so callers can tell the two apart. The members are copied out of the group.
  const CustomerGroup *found = positions ? positions->FindGroup(group) : nullptr;
  if (!found)
    return std::nullopt;
  return std::vector<std::string>(found->GetMembers().begin(), found->GetMembers().end());
}

std::optional<IndexPositionInput> FrameIndexPosition::GatherIndexPosition(const std::set<std::string> &customers) {
  CustomerPositionCollection *positions = m_sources.positions;
  if (!positions)
    return std::nullopt;
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  // Positions are required, but baskets are not: without an engine the collection is passed as
  // null. The document decides through the callback which accounts belong to this user.
  return GatherIndexPositionInput(
      *positions, customers, [this](const std::string &account) { return m_doc.IsMyCustomer(account); },
      engine ? engine->Collection() : nullptr);
}

std::shared_ptr<const BasketTemplate> FrameIndexPosition::FindTemplateByUnderlying(const std::string &symbol) {
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  // The shared pointer keeps the template alive for the caller even if the store later lets go of
  // it.
  return store ? store->FindByUnderlying(symbol) : nullptr;
}

std::vector<std::string> FrameIndexPosition::CustomerChoices() { return m_roles.tables.customerChoices; }

// ---- BasketNetDeltasActions

void FrameIndexPosition::ReloadTemplates() {
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  Securities *securities = m_roles.quotes.GetSecurities();
  // Both are needed: the refresh works on the store and is given the securities. With either one
  // missing the templates stay as they are.
  if (store && securities)
    store->Refresh(*securities);
}

std::optional<std::vector<std::shared_ptr<const BasketTemplate>>>
FrameIndexPosition::ChooseTemplates(plat::WindowId owner) {
  // The window has reloaded the templates just before.
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  // The chooser opens even without an engine and is then given a null store.
  CBasketTemplateSelect dialog(m_windowServices, engine ? engine->Templates() : nullptr);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // OK with nothing chosen may still be an empty list, which is not the same answer as the empty
  // optional of a cancel.
  return dialog.m_result;
}

bool FrameIndexPosition::IsStockSymbol(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  // A symbol that gives no security counts as not being a stock.
  return security && security->IsStock();
}

std::string FrameIndexPosition::Branch() { return m_doc.GetBranch(); }

std::string FrameIndexPosition::StationId() { return m_roles.foundation.GetStationId(); }

NeutralizeListSink *FrameIndexPosition::NeutralizeLists() {
  return m_roles.basketSends ? m_roles.basketSends->NeutralizeLists() : nullptr;
}

// Runs the risk analysis for the given accounts, in the risk window when that kind is registered,
// else in a report owned by this object. Null means that the services or positions are missing, or
// that the opened window gave no output.
CPMAReport *FrameIndexPosition::LaunchRiskAnalysis(const std::vector<std::string> &accounts) {
  PMAReportServices *services = m_sources.riskServices;
  CustomerPositionCollection *positions = m_sources.positions;
  if (!services || !positions)
    return nullptr;
  if (m_sources.windows && m_sources.windows->HasKind(kRiskAnalysisKind.text)) {
    return m_sources.windows->Open(kRiskAnalysisKind, RiskAnalysisEntries{.entries = accounts}).output;
  }
  // Without the risk window the last report is kept here, computed.
  auto report = std::make_unique<CPMAReport>(*services, *positions);
  // The accounts go in before DoCalc, so that the calculation covers them.
  for (const std::string &account : accounts)
    report->AddAccount(account);
  report->DoCalc();
  // Storing the new report destroys the one before it, so a pointer from an earlier call on this
  // path is no longer valid. Callers must not delete the returned report.
  m_report = std::move(report);
  return m_report.get();
}

} // namespace qel

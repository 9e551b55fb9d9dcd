/*
 * Runs the basket manager dialog and serves as its host, its window opener and its file question
 * at once. RunBasketManager checks that templates and securities exist, then blocks in DoModal;
 * the other public methods answer the dialog's core from the document's roles during that time.
 * The engine is looked up on each use. Windows are raised through the platform's registry and
 * opened through the window areas, and what the trader chose comes back as the run's result.
 */
#include "app/tools/windows/BasketManagerDesk.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CreditServerState.h"
#include "app/tools/baskets/BasketDeskDocument.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/BasketWindowLinks.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/windows/AskLineDialog.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kBasketManagerDeskSource = "BasketManagerDesk.cpp";
} // namespace

// The roles are copied, but services, windows and links are held by reference and must outlive
// this object.
BasketManagerDesk::BasketManagerDesk(plat::WindowServices &services, const BasketDeskRoles &roles, AreaWindows &windows,
                                     BasketWindowLinks &links, std::function<plat::WindowId()> owner)
    : m_services(services), m_roles(roles), m_windows(windows), m_links(links), m_owner(std::move(owner)) {}

// Null when there is no basket source or the source has no engine yet; callers must check.
DocumentBaskets *BasketManagerDesk::Engine() const { return m_roles.baskets ? m_roles.baskets->Engine() : nullptr; }

BasketManagerChoice BasketManagerDesk::RunBasketManager() {
  DocumentBaskets *engine = Engine();
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  // Both checks guard the whole run: the dialog keeps a reference to the store, and GetSecurities
  // dereferences its pointer without a check of its own.
  if (!store || !m_roles.quotes.GetSecurities()) {
    BugOutLog(1, kBasketManagerDeskSource, __LINE__,
              "CBasketManager: the document has no basket templates or securities yet; not opened");
    return {};
  }
  CBasketManager dialog(m_services, *this, *this, *store, *this);
  // The owner is asked at each run, so a window created after construction is still found.
  const int result = dialog.DoModal(m_owner ? m_owner() : 0);
  // The two flags are separate: a run ended by opening a new analysis window gives ok without
  // send, so callers must not take ok alone as an order to send.
  return {.ok = result == plat::kIdOk, .send = dialog.SendFlag() == 1};
}

// ---- the document

Securities &BasketManagerDesk::GetSecurities() {
  // The run starts only with securities (RunBasketManager).
  return *m_roles.quotes.GetSecurities();
}

void BasketManagerDesk::SetCurrentBasketTemplate(std::shared_ptr<BasketTemplate> basketTemplate) {
  // Without an engine the template is dropped silently.
  if (DocumentBaskets *engine = Engine())
    engine->Book().SetCurrentTemplate(std::move(basketTemplate));
}

void BasketManagerDesk::ClearCurrentBasket() {
  if (DocumentBaskets *engine = Engine())
    engine->Book().SetCurrentBasket(nullptr);
}

// The template the analysis window marked for change, kept by the baskets'
// window area's station.
std::string BasketManagerDesk::GetTemplateToModify() const { return m_links.TemplateToModify(); }

void BasketManagerDesk::ClearTemplateToModify() { m_links.ClearTemplateToModify(); }

std::string BasketManagerDesk::GetBasketFilesFolder() const { return m_roles.settings.filesDirectory; }

std::vector<std::string> BasketManagerDesk::GetCustomerChoices() const {
  return m_roles.customers.GetCustomerChoices();
}

bool BasketManagerDesk::IsMyCustomer(const std::string &account) const {
  return m_roles.accounts.IsMyCustomer(account);
}

bool BasketManagerDesk::IsStartupMode() const { return m_roles.router.IsStartupMode(); }

bool BasketManagerDesk::IsRouterConnected() const { return m_roles.document.IsRouterSessionConnected(); }

// The qualifier is needed because the member hides the free function of the same name.
bool BasketManagerDesk::IsHouseDeskBranch() const { return qel::IsHouseDeskBranch(m_roles.foundation.GetBranch()); }

bool BasketManagerDesk::IsCreditServerConnected() const { return m_roles.credit.IsTarv6Available(); }

void BasketManagerDesk::DoBasketOrder() {
  // With no order command among the roles, the request does nothing.
  if (m_roles.basketOrder)
    m_roles.basketOrder->DoBasketOrder();
}

void BasketManagerDesk::ReportTarv6Down(const std::string &text) { m_roles.credit.ReportTarv6Down(text); }

// ---- the windows it opens

std::shared_ptr<BasketTemplate> BasketManagerDesk::EditNewTemplate(const BasketImportArray &lines) {
  return BasketTemplateEditorOpener(m_windows).EditNewTemplate(lines);
}

std::shared_ptr<BasketTemplate> BasketManagerDesk::EditTemplate(const BasketTemplate &basketTemplate) {
  return BasketTemplateEditorOpener(m_windows).EditTemplate(basketTemplate);
}

// False tells the caller that no window with this title is open.
bool BasketManagerDesk::RaiseWindow(const std::string &title) {
  plat::WindowRegistry &windows = m_services.windows();
  const plat::WindowId open = windows.FindByTitle(title, true);
  if (!open)
    return false;
  // Shown before it is raised, so that a hidden window becomes visible too.
  windows.Show(open, plat::kSwShow);
  windows.BringToTop(open);
  return true;
}

bool BasketManagerDesk::OpenBasketAnalysis(const std::string &templateName) {
  // The opener lives only for this statement and hands its call to the window area through the
  // lambda.
  return BasketAnalysisOpener([this](const WindowCall &call) { m_windows.OpenCall(call); })
      .OpenBasketAnalysis(templateName);
}

bool BasketManagerDesk::RaiseStreamingQuotes(const std::string &underlying, const std::string &route) {
  StreamingQuotesWindowView *quotes = m_windows.FindOffered<StreamingQuotesWindowView>();
  StreamingQuotesDeskList *desks = quotes ? quotes->Desks() : nullptr;
  StreamingQuotesDesk *open = desks ? desks->Find(underlying, route) : nullptr;
  // A desk can be listed without a window; that counts as not open, the same as no streaming
  // window, no desk list or no match for the underlying and route.
  if (!open || !open->GetWindow())
    return false;
  plat::WindowRegistry &windows = m_services.windows();
  windows.Show(open->GetWindow(), plat::kSwShow);
  windows.BringToTop(open->GetWindow());
  return true;
}

void BasketManagerDesk::OpenStreamingQuotes(std::shared_ptr<const BasketTemplate> basketTemplate,
                                            const std::string &route) {
  // Asked before opening, so that a station without this kind of window is logged with the
  // template's name. A null template is tolerated and logged as an empty name.
  if (!m_windows.HasKind(CStreamingQuotesDlg::kKind)) {
    BugOutLog(1, kBasketManagerDeskSource, __LINE__,
              "CBasketManager::OnStreamQuotes() the station has no streaming quotes window for '%s'",
              basketTemplate ? basketTemplate->m_name.c_str() : "");
    return;
  }
  // The template is moved into the arguments here, so basketTemplate is empty afterwards and the
  // message below cannot name it.
  const auto result =
      m_windows.Open(kStreamingQuotesKind, {.basketTemplate = std::move(basketTemplate), .route = route});
  if (!result.opened)
    BugOutLog(1, kBasketManagerDeskSource, __LINE__,
              "CBasketManager::OnStreamQuotes() the streaming quotes window did not open");
}

// The filter is ignored, as a typed line has nothing to filter; the import must cope with whatever
// path is entered.
std::optional<std::string> BasketManagerDesk::AskOpenFile(plat::WindowId owner, const std::string &) {
  // The platform has no file dialog: the path is asked as a line, and an
  // empty answer cancels.
  CAskLineDialog dialog(m_services, "Open", "Workbook, text or comma file of a basket to import:", "");
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // Surrounding blanks are removed before the test, so an answer of spaces alone cancels just as
  // an empty one does.
  const std::string path = TrimmedCopy(dialog.answer());
  return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

} // namespace qel

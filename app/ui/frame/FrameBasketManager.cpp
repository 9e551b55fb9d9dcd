/*
 * Runs the modal basket manager dialog over the document and answers what the dialog asks while it
 * is open. RunBasketManager hands this object to the dialog in three roles, as its host, its
 * window opener and its file question, so the other methods are there to be called back during
 * DoModal. Baskets and templates are reached through the engine, which is looked up again at each
 * use, and other windows are raised through the window registry or opened through the window port.
 */
#include "app/ui/frame/FrameBasketManager.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentWindows.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/BasketWindowLinks.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "app/ui/windows/AskLineDialog.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kFrameBasketManagerSource = "FrameBasketManager.cpp";
} // namespace

// The services, the document and the window port are kept by reference and must outlive this
// object; the roles and the owner callback are copied. Both links may be null.
FrameBasketManager::FrameBasketManager(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                       DocumentWindows &windows, const Links &links)
    : m_services(services), m_doc(doc), m_roles(roles), m_windows(windows), m_quotes(links.quotes),
      m_owner(links.owner) {}

// Null when the document offers no basket source or the source has no engine yet, so callers test
// the result before use.
DocumentBaskets *FrameBasketManager::Engine() const { return m_roles.baskets ? m_roles.baskets->Engine() : nullptr; }

BasketManagerChoice FrameBasketManager::RunBasketManager() {
  DocumentBaskets *engine = Engine();
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  // Both are needed before the dialog exists: the store is passed to it by reference, and
  // GetSecurities dereferences its pointer without a test of its own.
  if (!store || !m_roles.quotes.GetSecurities()) {
    BugOutLog(1, kFrameBasketManagerSource, __LINE__,
              "CBasketManager: the document has no basket templates or securities yet; not opened");
    return {};
  }
  CBasketManager dialog(m_services, *this, *this, *store, *this);
  // The owner is asked for at the moment of the run, and 0 stands for the desktop. The send flag
  // is read from the dialog whichever way it closed, so ok and send are separate answers.
  const int result = dialog.DoModal(m_owner ? m_owner() : 0);
  return {.ok = result == plat::kIdOk, .send = dialog.SendFlag() == 1};
}

// ---- the document

Securities &FrameBasketManager::GetSecurities() {
  // The run starts only with securities (RunBasketManager).
  return *m_roles.quotes.GetSecurities();
}

// Without an engine the template is dropped and nothing is reported.
void FrameBasketManager::SetCurrentBasketTemplate(std::shared_ptr<BasketTemplate> basketTemplate) {
  if (DocumentBaskets *engine = Engine())
    engine->Book().SetCurrentTemplate(std::move(basketTemplate));
}

void FrameBasketManager::ClearCurrentBasket() {
  if (DocumentBaskets *engine = Engine())
    engine->Book().SetCurrentBasket(nullptr);
}

// The template the analysis window marked for change, kept by the baskets'
// window area; read through the window port at the time of asking.
std::string FrameBasketManager::GetTemplateToModify() const {
  // With no basket window links on offer, the answer is an empty name.
  const BasketWindowLinks *links = m_windows.Find<BasketWindowLinks>();
  return links ? links->TemplateToModify() : std::string();
}

void FrameBasketManager::ClearTemplateToModify() {
  if (BasketWindowLinks *links = m_windows.Find<BasketWindowLinks>())
    links->ClearTemplateToModify();
}

std::string FrameBasketManager::GetBasketFilesFolder() const { return m_roles.settings.filesDirectory; }

std::vector<std::string> FrameBasketManager::GetCustomerChoices() const { return m_roles.tables.customerChoices; }

bool FrameBasketManager::IsMyCustomer(const std::string &account) const { return m_doc.IsMyCustomer(account); }

bool FrameBasketManager::IsStartupMode() const { return m_roles.router.IsStartupMode(); }

bool FrameBasketManager::IsRouterConnected() const {
  const CFromServer *client = m_roles.router.FromServer();
  // A client object with a socket is not enough, the session on it must be up as well. The null
  // test comes first because there may be no router client at all.
  return client && client->GetSocket() != plat::kInvalidSocket && client->IsSessionConnected();
}

// The qel:: prefix is needed: inside the class the bare name finds this member, which takes no
// argument, and hides the free function.
bool FrameBasketManager::IsHouseDeskBranch() const { return qel::IsHouseDeskBranch(m_doc.GetBranch()); }

bool FrameBasketManager::IsCreditServerConnected() const { return m_doc.IsTarv6Available(); }

void FrameBasketManager::DoBasketOrder() { m_doc.DoBasketOrder(); }

void FrameBasketManager::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }

// ---- the windows it opens

std::shared_ptr<BasketTemplate> FrameBasketManager::EditNewTemplate(const BasketImportArray &lines) {
  return BasketTemplateEditorOpener(m_windows).EditNewTemplate(lines);
}

std::shared_ptr<BasketTemplate> FrameBasketManager::EditTemplate(const BasketTemplate &basketTemplate) {
  return BasketTemplateEditorOpener(m_windows).EditTemplate(basketTemplate);
}

bool FrameBasketManager::RaiseWindow(const std::string &title) {
  plat::WindowRegistry &windows = m_services.windows();
  const plat::WindowId open = windows.FindByTitle(title, true);
  // No window of that title is open, and false leaves it to the caller to open one.
  if (!open)
    return false;
  // Shown before it is brought to the top, so that a hidden window is visible when it is raised.
  windows.Show(open, plat::kSwShow);
  windows.BringToTop(open);
  return true;
}

bool FrameBasketManager::OpenBasketAnalysis(const std::string &templateName) {
  // The opener is a temporary that lives for this one statement; its callback passes the finished
  // window call to the port.
  return BasketAnalysisOpener([this](const WindowCall &call) { m_windows.OpenCall(call); })
      .OpenBasketAnalysis(templateName);
}

bool FrameBasketManager::RaiseStreamingQuotes(const std::string &underlying, const std::string &route) {
  // The view given at construction wins, and the port is searched only without one. A desk is
  // matched on underlying and route together, so the same underlying on another route is not
  // raised.
  StreamingQuotesWindowView *quotes = m_quotes ? m_quotes : FindWindowView<StreamingQuotesWindowView>(&m_windows);
  StreamingQuotesDeskList *desks = quotes ? quotes->Desks() : nullptr;
  StreamingQuotesDesk *open = desks ? desks->Find(underlying, route) : nullptr;
  // A desk that has no window counts as not open.
  if (!open || !open->GetWindow())
    return false;
  plat::WindowRegistry &windows = m_services.windows();
  windows.Show(open->GetWindow(), plat::kSwShow);
  windows.BringToTop(open->GetWindow());
  return true;
}

void FrameBasketManager::OpenStreamingQuotes(std::shared_ptr<const BasketTemplate> basketTemplate,
                                             const std::string &route) {
  // Tested ahead of Open so that the log tells a station without this kind of window from one
  // where opening it failed.
  if (!m_windows.HasKind(CStreamingQuotesDlg::kKind)) {
    BugOutLog(1, kFrameBasketManagerSource, __LINE__,
              "CBasketManager::OnStreamQuotes() the station has no streaming quotes window for '%s'",
              basketTemplate ? basketTemplate->m_name.c_str() : "");
    return;
  }
  // The template is moved into the request and must not be read after this line; the failure
  // message below therefore does not name it.
  const auto result =
      m_windows.Open(kStreamingQuotesKind, {.basketTemplate = std::move(basketTemplate), .route = route});
  if (!result.opened)
    BugOutLog(1, kFrameBasketManagerSource, __LINE__,
              "CBasketManager::OnStreamQuotes() the streaming quotes window did not open");
}

std::optional<std::string> FrameBasketManager::AskOpenFile(plat::WindowId owner, const std::string &) {
  // The platform has no file dialog: the path is asked as a line, and an
  // empty answer cancels.
  CAskLineDialog dialog(m_services, "Open", "Workbook, text or comma file of a basket to import:", "");
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // Blanks around the path are cut before the test, so an answer of spaces alone cancels just as
  // an empty one does.
  const std::string path = TrimmedCopy(dialog.answer());
  return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

} // namespace qel

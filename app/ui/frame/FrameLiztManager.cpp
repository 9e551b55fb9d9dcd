#include "app/ui/frame/FrameLiztManager.h"

#include "app/document/BarDoc.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/tools/windows/LiztCreate.h"
#include "app/trading/windows/LiztChangeCust.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/OrderEntryPorts.h"
#include "app/ui/windows/AskLineDialog.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kFrameLiztManagerSource = "LiztManager.cpp";
} // namespace

ListManagerChoice FrameLiztManager::Run(plat::WindowId owner) {
  CLiztManager dialog(m_services, *this, *this, *this);
  const int result = dialog.DoModal(owner);
  ListManagerChoice choice{.ok = result == plat::kIdOk, .openList = dialog.AnalyzeRequested(), .current = {}};
  if (const Lizt *current = dialog.CurrentLizt())
    choice.current = ListKey{.branch = current->m_Branch, .station = current->m_StationID, .listId = current->m_ListID};
  return choice;
}

LiztCollection *FrameLiztManager::Lizts() { return m_books ? m_books->Lizts() : nullptr; }

bool FrameLiztManager::IsStrategyTemplate(const std::string &name) {
  StrategyTemplateManager *templates = m_doc.GetStrategyTemplateManager();
  return templates && templates->FindTemplate(name) != nullptr;
}

std::optional<std::string> FrameLiztManager::AskOpenFile(const std::string &) {
  // The platform has no file dialog: the path is asked as a line; an empty
  // answer is a cancel.
  CAskLineDialog dialog(m_services, "Open", "Workbook, text or comma file of a list to import:", "");
  if (dialog.DoModal(0) != plat::kIdOk)
    return std::nullopt;
  std::string path = TrimmedCopy(dialog.answer());
  if (path.empty())
    return std::nullopt;
  return path;
}

bool FrameLiztManager::AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) {
  firstCell.clear();
  lastCell.clear();
  return qel::AskExcelRange(m_services, owner, firstCell, lastCell);
}

Lizt *FrameLiztManager::RunLiztEditor(plat::WindowId owner, const std::vector<ListImportRow> &rows) {
  if (!m_links.editor) {
    BugOutLog(1, kFrameLiztManagerSource, __LINE__, "CLiztManager: no list editor for %zu rows", rows.size());
    return nullptr;
  }
  CLiztCreate editor(m_services, *m_links.editor, rows);
  return editor.DoModal(owner) == plat::kIdOk ? editor.Saved() : nullptr;
}

void FrameLiztManager::ShowAnalysisAndSend(Lizt &list) {
  if (!m_links.windows || !m_links.windows->HasKind(kLiztAnalysisKind.text)) {
    BugOutLog(1, kFrameLiztManagerSource, __LINE__, "CLiztManager: no List Analysis window to send '%s'",
              list.m_ListName.c_str());
    return;
  }
  const LiztAnalysisRequest request{.listKey = list.m_Branch + "_" + list.m_StationID + "_" + list.m_ListID,
                                    .sendAll = true};
  m_links.windows->Open(kLiztAnalysisKind, request);
}

void FrameLiztManager::RefillAnalysisLists() {
  if (m_links.analysis && m_links.analysis->window)
    m_links.analysis->window->FillListCombo();
}

ListManagerChoice FrameOrderDialogs::RunLiztManager(const LiztManagerLinks &links) {
  FrameLiztManager manager(m_services, m_doc, m_lists.Books(), links);
  return manager.Run(m_owner.GetSafeHwnd());
}

ListCustomerChoice FrameOrderDialogs::RunLiztChangeCust(const std::optional<ListKey> &current) {
  std::optional<LiztListing> chosen;
  if (current)
    chosen =
        LiztListing{.branch = current->branch, .station = current->station, .listId = current->listId, .listDate = 0};
  CLiztChangeCust dialog(m_services, m_lists, m_actionViews, chosen);
  if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk || !dialog.m_pLizt)
    return {};
  return ListCustomerChoice{.ok = true,
                            .branch = dialog.m_pLizt->branch,
                            .station = dialog.m_pLizt->station,
                            .listId = dialog.m_pLizt->listId,
                            .customer = dialog.m_strCustomer};
}

ListManagerChoice FramePorts::RunLiztManager() {
  if (!m_orderDialogs)
    return {};
  return m_orderDialogs->RunLiztManager(
      {.editor = m_views.Find<LiztCreateView>(), .windows = this, .analysis = m_views.Find<LiztAnalysisSlot>()});
}

ListCustomerChoice FramePorts::RunLiztChangeCust(const std::optional<ListKey> &current) {
  return m_orderDialogs ? m_orderDialogs->RunLiztChangeCust(current) : ListCustomerChoice{};
}

} // namespace qel

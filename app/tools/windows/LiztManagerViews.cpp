/*
 * Answers the list manager's questions and commands from the station's roles and links. One object
 * serves as all three of the dialog's ports, so while RunLiztManager holds the dialog modal, the
 * dialog calls back into the other methods here. Roles and links may be null, and each is tested
 * before use: without one, a method returns null or false, or does nothing.
 */
#include "app/tools/windows/LiztManagerViews.h"

#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/tools/windows/LiztCreate.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/AskLineDialog.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kLiztManagerViewsSource = "LiztManager.cpp";
} // namespace

ListManagerChoice LiztManagerViews::RunLiztManager() {
  CLiztManager dialog(m_services, *this, *this, *this);
  const int result = dialog.DoModal(m_owner);
  ListManagerChoice choice{.ok = result == plat::kIdOk, .openList = dialog.AnalyzeRequested(), .current = {}};
  // Filled whatever the result was, so a plain Close still hands back the chosen list.
  if (const Lizt *current = dialog.CurrentLizt())
    choice.current = ListKey{.branch = current->m_Branch, .station = current->m_StationID, .listId = current->m_ListID};
  return choice;
}

LiztCollection *LiztManagerViews::Lizts() { return m_roles.lists ? m_roles.lists->Lizts() : nullptr; }

bool LiztManagerViews::IsStrategyTemplate(const std::string &name) {
  StrategyTemplateManager *templates = m_roles.templates ? m_roles.templates->Templates() : nullptr;
  return templates && templates->FindTemplate(name) != nullptr;
}

std::optional<std::string> LiztManagerViews::AskOpenFile(const std::string &) {
  // The platform has no file dialog: the path is asked as a line; an empty
  // answer is a cancel.
  CAskLineDialog dialog(m_services, "Open", "Workbook, text or comma file of a list to import:", "");
  if (dialog.DoModal(0) != plat::kIdOk)
    return std::nullopt;
  // Trimming first makes an answer of blanks alone a cancel too.
  std::string path = TrimmedCopy(dialog.answer());
  if (path.empty())
    return std::nullopt;
  return path;
}

bool LiztManagerViews::AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) {
  firstCell.clear();
  lastCell.clear();
  // The qualifier is needed: this method hides the free function of the same name.
  return qel::AskExcelRange(m_services, owner, firstCell, lastCell);
}

Lizt *LiztManagerViews::RunLiztEditor(plat::WindowId owner, const std::vector<ListImportRow> &rows) {
  if (!m_links.editor) {
    BugOutLog(1, kLiztManagerViewsSource, __LINE__, "CLiztManager: no list editor for %zu rows", rows.size());
    return nullptr;
  }
  CLiztCreate editor(m_services, *m_links.editor, rows);
  // The editor dies on return, but the saved list belongs to the collection, so the pointer
  // outlives it.
  return editor.DoModal(owner) == plat::kIdOk ? editor.Saved() : nullptr;
}

void LiztManagerViews::ShowAnalysisAndSend(Lizt &list) {
  if (!m_links.windows || !m_links.windows->HasKind(kLiztAnalysisKind.text)) {
    BugOutLog(1, kLiztManagerViewsSource, __LINE__, "CLiztManager: no List Analysis window to send '%s'",
              list.m_ListName.c_str());
    return;
  }
  // The key joins the three ids: BR1, ST1 and NA give "BR1_ST1_NA".
  const LiztAnalysisRequest request{.listKey = list.m_Branch + "_" + list.m_StationID + "_" + list.m_ListID,
                                    .sendAll = true};
  m_links.windows->Open(kLiztAnalysisKind, request);
}

void LiztManagerViews::RefillAnalysisLists() {
  // The slot can exist while no window is open, hence both tests.
  if (m_links.analysis && m_links.analysis->window)
    m_links.analysis->window->FillListCombo();
}

} // namespace qel

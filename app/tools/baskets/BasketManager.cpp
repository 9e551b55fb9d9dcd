/*
 * Turns the manager window's clicks into calls on the template store, the document, the boxes and
 * the windows it opens. OnInitDialog has to run first to fill the rows; SelectRow then sets the
 * selection that the handlers for an existing template need. Those handlers mostly take a copy of
 * the row's name and look the template up in the store again, because RefreshList rebuilds the
 * rows and drops the selection. Send and a new analysis window set the end state, which
 * FinishBasketManager reads together with the send flag.
 */
#include "app/tools/baskets/BasketManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/printf.h>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/log/BugOut.h"
#include "platform/core/File.h"

namespace qel {

namespace {

constexpr const char *kBasketManagerSource = "BasketManager.cpp";

std::string ManagerUpper(std::string text) {
  // std::toupper is undefined for negative values, which a plain char can have, hence the cast to
  // unsigned char.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The folder as the template store reads it: '\\' taken for '/', and a
// separator at the end so that a folder set without one still names the
// folder and not a longer file name.
std::string ManagerFolder(std::string folder) {
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder;
}

// The store files a template under its file name in capitals; the file may
// be written in any case, as the store found it.
std::string ManagerFileOnDisk(const std::string &folder, const std::string &name) {
  const std::string path = folder + name;
  // The name is checked before it serves as a search pattern. When the search finds nothing the
  // path comes back unchanged, so a delete then fails and reports its error for that path.
  if (plat::FileExists(path) || !IsBasketTemplateName(name))
    return path;
  for (const plat::FindData &found : plat::FindFiles(path))
    if (!found.is_directory)
      return folder + found.name;
  return path;
}

} // namespace

std::string BasketManagerSelectFirst(const std::string &action) {
  return fmt::sprintf("Please select a Basket from the left before selecting '%s'", action);
}

// m_import is handed m_importPrompts, so that member must stay declared before it. m_importPrompts
// only keeps a reference to this object, which is why it can be made before the manager is
// complete.
BasketManagerCore::BasketManagerCore(BasketManagerHost &host, BasketManagerPrompts &prompts,
                                     BasketManagerWindows &windows, BasketTemplateStore &store)
    : m_host(host), m_prompts(prompts), m_windows(windows), m_store(store), m_import(m_importPrompts, store) {}

void BasketManagerCore::OnInitDialog() {
  m_store.Refresh(m_host.GetSecurities());
  RefreshList();
}

void BasketManagerCore::RefreshList() {
  m_rows.clear();
  m_selection.reset();
  const std::string marked = m_host.GetTemplateToModify();
  std::optional<size_t> toModify;
  for (const auto &[name, basketTemplate] : m_store.Templates()) {
    if (!toModify && !marked.empty() && name == marked) {
      toModify = m_rows.size();
      // The mark is cleared before the editor opens: OnModify leads through StoreEdited back into
      // RefreshList, which would otherwise find the mark again and reopen the editor. A marked
      // name that is not in the store keeps its mark for a later refresh.
      m_host.ClearTemplateToModify();
    }
    m_rows.push_back({.name = name, .description = basketTemplate->m_description, .basketTemplate = basketTemplate});
  }
  m_modifyEnabled = true;
  if (!toModify)
    return;
  // Selecting the row tells the list's owner as a click would.
  SelectRow(toModify);
  OnModify();
}

std::string BasketManagerCore::CountText() const { return fmt::sprintf("%d", static_cast<int>(m_rows.size())); }

void BasketManagerCore::SelectRow(std::optional<size_t> row) {
  // A row past the end counts as no selection, so m_selection can index m_rows without another
  // check.
  m_selection = row && *row < m_rows.size() ? row : std::nullopt;
  OnSelectBasket();
}

std::optional<std::string> BasketManagerCore::SelectedName(const char *action) {
  if (!m_selection) {
    m_prompts.ShowErrorBox(BasketManagerSelectFirst(action));
    return std::nullopt;
  }
  return m_rows[*m_selection].name;
}

void BasketManagerCore::OnSelectBasket() {
  if (!m_selection)
    return;
  const std::shared_ptr<BasketTemplate> found = m_store.Find(m_rows[*m_selection].name);
  if (!found)
    return;
  m_host.SetCurrentBasketTemplate(found);
  m_host.ClearCurrentBasket();
  m_streamQuotesEnabled = CanStreamQuotes(*found);
}

bool BasketManagerCore::CanStreamQuotes(const BasketTemplate &basketTemplate) const {
  if (basketTemplate.m_underlying.empty())
    return false;
  if (basketTemplate.m_weighting != kCapWeighted && basketTemplate.m_weighting != kEqualDollarWeighted)
    return false;
  // The accounts are asked for last, after the template's own conditions; a single own account
  // among the choices is enough.
  const std::vector<std::string> choices = m_host.GetCustomerChoices();
  return std::any_of(choices.begin(), choices.end(),
                     [this](const std::string &account) { return m_host.IsMyCustomer(account); });
}

void BasketManagerCore::OnCreateNew() {
  std::shared_ptr<BasketTemplate> saved = m_windows.EditNewTemplate({});
  if (saved)
    StoreEdited(std::move(saved));
}

void BasketManagerCore::OnModify() {
  const std::optional<std::string> name = SelectedName("Modify");
  if (!name)
    return;
  const std::shared_ptr<BasketTemplate> found = m_store.Find(*name);
  if (!found)
    return;
  // found shares ownership, so the template outlives a store refresh that happens while the editor
  // is open.
  std::shared_ptr<BasketTemplate> saved = m_windows.EditTemplate(*found);
  if (saved)
    StoreEdited(std::move(saved));
}

void BasketManagerCore::StoreEdited(std::shared_ptr<BasketTemplate> saved) {
  // The capitals come first because the store files names that way and the selection looks them up
  // so. The list is rebuilt even when the name is refused.
  saved->m_name = ManagerUpper(saved->m_name);
  if (IsBasketTemplateName(saved->m_name))
    m_store.Replace(std::move(saved));
  else
    BugOutLog(1, kBasketManagerSource, __LINE__,
              "CBasketManager: '%s' not stored: a template name holds only letters, digits, '_' and '-'",
              saved->m_name.c_str());
  RefreshList();
}

void BasketManagerCore::OnImport() {
  const std::optional<std::string> path = m_prompts.AskOpenFile(kBasketManagerImportFilter);
  if (path)
    m_import.OnImport(*path);
}

void BasketManagerCore::OnPaste() { m_import.DoPaste(m_prompts.GetClipboardText(), false); }

void BasketManagerCore::OnPasteFromExcel() { m_import.DoPaste(m_prompts.GetClipboardText(), true); }

void BasketManagerCore::OnDelete() {
  const std::optional<std::string> name = SelectedName("Delete");
  if (!name)
    return;
  const std::string folder = ManagerFolder(m_host.GetBasketFilesFolder());
  const std::string path = folder + *name;
  if (m_prompts.AskYesNo(fmt::sprintf("Are you sure you want to delete '%s'?", path))) {
    const std::string onDisk = ManagerFileOnDisk(folder, *name);
    // The store lets the template go only after the file is gone, so a failed delete leaves it in
    // the list.
    if (plat::DeleteFile(onDisk)) {
      BugOutLog(4, kBasketManagerSource, __LINE__, "CBasketManager::OnDelete() '%s' deleted", onDisk.c_str());
      m_store.Remove(*name);
    } else {
      // errno is copied at once, since the logging call may overwrite it.
      const int error = errno;
      BugOutLog(1, kBasketManagerSource, __LINE__, "CBasketManager::OnDelete('%s') Error: %d = %s", onDisk.c_str(),
                error, std::strerror(error));
      m_prompts.ShowErrorBox(std::strerror(error));
    }
  }
  RefreshList();
}

void BasketManagerCore::OnSend() {
  if (!m_selection) {
    m_prompts.ShowErrorBox(BasketManagerSelectFirst("Send"));
    return;
  }
  // The row's own template: it stays whole even when the store let it go.
  m_host.SetCurrentBasketTemplate(m_rows[*m_selection].basketTemplate);
  // FinishBasketManager needs both values: OnAnalyze also ends with kOk but leaves the flag at 0,
  // so nothing is sent after it.
  m_sendFlag = 1;
  m_end = BasketManagerEnd::kOk;
}

void BasketManagerCore::OnAnalyze() {
  const std::optional<std::string> name = SelectedName("Analyze");
  if (!name)
    return;
  // Raising an analysis window that is already open leaves the manager open; just a newly created
  // one ends it.
  if (m_windows.RaiseWindow(kBasketAnalysisTitle + *name))
    return;
  if (m_windows.OpenBasketAnalysis(*name))
    m_end = BasketManagerEnd::kOk;
  else
    m_prompts.ShowError(kBasketAnalysisFailed);
}

std::shared_ptr<BasketTemplate> BasketManagerCore::FindUnderWaitCursor(const std::string &name) {
  m_prompts.ShowWaitCursor(true);
  std::shared_ptr<BasketTemplate> found = m_store.Find(name);
  // The cursor is restored before returning, so it does not stay on while the caller opens a box
  // or window.
  m_prompts.ShowWaitCursor(false);
  return found;
}

void BasketManagerCore::OnCopy() {
  const std::optional<std::string> name = SelectedName("Copy");
  if (!name)
    return;
  const std::shared_ptr<BasketTemplate> found = FindUnderWaitCursor(*name);
  if (found && !m_prompts.PutClipboardText(found->FormatText()))
    BugOutLog(1, kBasketManagerSource, __LINE__, "CBasketManager::OnCopy() '%s' could not be put on the clipboard",
              name->c_str());
}

void BasketManagerCore::OnRefresh() {
  m_store.Refresh(m_host.GetSecurities());
  RefreshList();
}

void BasketManagerCore::OnStreamQuotes() {
  // The station's state is checked before the selection, so during startup the trader gets the
  // startup box even with no row selected.
  if (m_host.IsStartupMode()) {
    m_prompts.ShowErrorBox(kBasketStreamingInStartup);
    return;
  }
  if (!m_host.IsRouterConnected()) {
    m_prompts.ShowErrorBox(kBasketStreamingNoRouter);
    return;
  }
  const std::optional<std::string> name = SelectedName("Streaming Quotes");
  if (!name)
    return;
  const std::shared_ptr<BasketTemplate> found = FindUnderWaitCursor(*name);
  if (!found)
    return;
  // The open window is looked up by underlying, not by template name: a second template on the
  // same underlying brings up the first one's window.
  if (!m_windows.RaiseStreamingQuotes(found->m_underlying, ""))
    m_windows.OpenStreamingQuotes(found, "");
}

void BasketManagerCore::OnCancel() { m_end = BasketManagerEnd::kCancel; }

bool BasketManagerCore::ImportPrompts::AskExcelRange(std::string &startCell, std::string &endCell) {
  return m_core.m_prompts.AskExcelRange(startCell, endCell);
}

void BasketManagerCore::ImportPrompts::ShowMessage(const std::string &text) { m_core.m_prompts.ShowMessage(text); }

void BasketManagerCore::ImportPrompts::ShowErrorBox(const std::string &text) { m_core.m_prompts.ShowErrorBox(text); }

std::shared_ptr<BasketTemplate> BasketManagerCore::ImportPrompts::EditNewTemplate(const BasketImportArray &lines) {
  return m_core.m_windows.EditNewTemplate(lines);
}

// An import thus ends like the manager's own changes, with new rows and no selection unless a
// template is marked.
void BasketManagerCore::ImportPrompts::RefreshList() { m_core.RefreshList(); }

void FinishBasketManager(BasketManagerEnd end, uint32_t sendFlag, BasketManagerHost &host) {
  if (end != BasketManagerEnd::kOk || sendFlag != 1)
    return;
  if (host.IsHouseDeskBranch() || host.IsCreditServerConnected())
    host.DoBasketOrder();
  else
    host.ReportTarv6Down(kBasketNotSent);
}

} // namespace qel

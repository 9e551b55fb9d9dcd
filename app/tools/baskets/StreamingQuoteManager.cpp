/*
 * Carries out the list and buttons of the template manager. The rows are a snapshot of the
 * collection: Modify, Copy and Delete turn the selected index into a key and look the template up
 * again. A saved edit or a delete rebuilds the snapshot and has the open windows refill their
 * lists. Copy and Paste share one remembered pointer, which is checked against the collection
 * before use.
 */
#include "app/tools/baskets/StreamingQuoteManager.h"

#include <ostream>

#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kSqManagerSource = "StreamingQuoteManager.cpp";

} // namespace

// The template pointer counts in row equality but is not printed, so two unequal rows can look
// alike.
void PrintTo(const StreamingQuoteManagerRow &row, std::ostream *os) {
  *os << "{'" << row.key << "', '" << row.name << "'}";
}

StreamingQuoteManagerCore::StreamingQuoteManagerCore(StreamingQuoteTemplateCollection &templates,
                                                     StreamingQuoteManagerPrompts &prompts,
                                                     StreamingQuoteTemplateEditorRunner &editor,
                                                     StreamingQuoteWindowList &windows)
    : m_templates(templates), m_prompts(prompts), m_editor(editor), m_windows(windows) {
  FillList();
}

// Rows hold plain pointers to templates the collection owns, so a refill has to follow a change to
// the collection.
void StreamingQuoteManagerCore::FillList() {
  m_rows.clear();
  for (const auto &[key, quoteTemplate] : m_templates.Templates())
    m_rows.push_back({.key = key, .name = quoteTemplate->m_strName, .quoteTemplate = quoteTemplate.get()});
  m_countText = std::to_string(m_rows.size());
}

// The result points into m_rows and is dead after the next FillList.
const StreamingQuoteManagerRow *StreamingQuoteManagerCore::SelectedRow(std::optional<size_t> selected) const {
  if (!selected || *selected >= m_rows.size())
    return nullptr;
  return &m_rows[*selected];
}

void StreamingQuoteManagerCore::RefillAndRefresh() {
  FillList();
  m_windows.RefreshTemplateLists();
}

void StreamingQuoteManagerCore::OnCreateNew() {
  if (m_templates.Count() >= static_cast<size_t>(kMaxStreamingQuoteTemplates)) {
    m_prompts.ShowMessage(kStreamingQuoteTemplateMaximumText);
    return;
  }
  if (m_editor.RunTemplateEditor(nullptr))
    RefillAndRefresh();
}

void StreamingQuoteManagerCore::OnModify(std::optional<size_t> selected) {
  const StreamingQuoteManagerRow *row = SelectedRow(selected);
  if (!row) {
    m_prompts.ShowMessage("Please select a Template from the left before selecting 'Modify'");
    return;
  }
  StreamingQuoteTemplate *quoteTemplate = m_templates.Find(row->key);
  if (!quoteTemplate)
    return;
  if (m_editor.RunTemplateEditor(quoteTemplate))
    RefillAndRefresh();
}

void StreamingQuoteManagerCore::OnCopy(std::optional<size_t> selected) {
  // Forgotten first, so Copy without a selection also leaves nothing to paste.
  m_copied = nullptr;
  const StreamingQuoteManagerRow *row = SelectedRow(selected);
  if (!row) {
    m_prompts.ShowMessage("Please select a Template from the left before selecting 'Copy'");
    return;
  }
  m_copied = m_templates.Find(row->key);
}

void StreamingQuoteManagerCore::OnPaste() {
  // The remembered template may have gone by another way than this manager.
  if (m_copied && !m_templates.Holds(m_copied))
    m_copied = nullptr;
  if (!m_copied) {
    m_prompts.ShowMessage("Please select a Template to copy before selecting 'Paste'");
    return;
  }
  if (m_templates.Count() >= static_cast<size_t>(kMaxStreamingQuoteTemplates)) {
    m_prompts.ShowMessage(kStreamingQuoteTemplateMaximumText);
    return;
  }
  std::unique_ptr<StreamingQuoteTemplate> copy = m_copied->MakeCopy();
  copy->m_strName.clear();
  // Used up before the editor runs: one Copy serves one Paste even when the editor is cancelled,
  // while the refusal at the maximum keeps it.
  m_copied = nullptr;
  // A saved paste is registered as a template of its own; the copy goes
  // either way.
  if (m_editor.RunTemplateEditor(copy.get()))
    RefillAndRefresh();
}

void StreamingQuoteManagerCore::OnDelete(std::optional<size_t> selected) {
  const StreamingQuoteManagerRow *row = SelectedRow(selected);
  if (!row) {
    m_prompts.ShowMessage("Please select a Template from the left before selecting 'Delete'");
    return;
  }
  // A copy, so the key does not depend on the row, which the refill clears.
  const std::string key = row->key;
  StreamingQuoteTemplate *quoteTemplate = m_templates.Find(key);
  if (m_windows.CountTemplateUse(quoteTemplate) > 0) {
    m_prompts.ShowMessage("Cannot delete a currently active template.");
    return;
  }
  if (!m_templates.Remove(key)) {
    BugOutLog(1, kSqManagerSource, __LINE__, "StreamingQuoteManager::OnDelete('%s') not deleted", key.c_str());
    m_prompts.ShowMessage("The template could not be deleted.");
    return;
  }
  // Compares addresses without touching the deleted template. A stale pointer could pass the Holds
  // test in OnPaste if a later template took the same address.
  if (m_copied == quoteTemplate)
    m_copied = nullptr;
  RefillAndRefresh();
}

} // namespace qel

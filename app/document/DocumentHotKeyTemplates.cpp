/*
 * Answers the hot-key table interface from references to the document's own records, read at each
 * call, so the referenced objects must outlive this one. HotKeys gives the table itself, and edits
 * through it change the document; the choices are a copy.
 */
#include "app/document/DocumentHotKeyTemplates.h"

#include "app/document/DocumentSettings.h"
#include "app/document/OrderClassification.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"

namespace qel {

HotKeyMap &DocumentHotKeyTemplates::HotKeys() { return m_tables.hotKeys; }
std::vector<std::string> DocumentHotKeyTemplates::CustomerChoices() { return m_tables.customerChoices; }
std::string DocumentHotKeyTemplates::DefaultCustomer() { return m_settings.defaultCustomer; }
std::string DocumentHotKeyTemplates::GetBranch() { return m_classification.GetBranch(); }
std::string DocumentHotKeyTemplates::LogonBranch() { return m_session.GetBranch(); }
std::string DocumentHotKeyTemplates::TraderId() { return m_session.GetTraderName(); }
// Does nothing when no callback was given.
void DocumentHotKeyTemplates::ReloadHotKeyButtons() {
  if (m_reloadButtons)
    m_reloadButtons();
}

} // namespace qel

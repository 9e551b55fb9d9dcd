#pragma once
// The document's own hot-key table as the hot-key window edits it, with the
// records a template is filled from: the customer choices, the default
// customer, the branch the station's orders carry and who is logged on.
#include <functional>
#include <string>
#include <vector>

#include "app/trading/hotkeys/HotKeyTemplateTable.h"

namespace qel {

class OrderClassification;
class UserSession;
struct DocumentSettings;
struct StartupTables;

class DocumentHotKeyTemplates final : public HotKeyTemplateTable {
public:
  // reloadButtons: the open windows' rows of hot-key buttons load again
  // (through the main window, once the program has one).
  DocumentHotKeyTemplates(StartupTables &tables, const DocumentSettings &settings, const UserSession &session,
                          const OrderClassification &classification, std::function<void()> reloadButtons)
      : m_tables(tables), m_settings(settings), m_session(session), m_classification(classification),
        m_reloadButtons(std::move(reloadButtons)) {}

  HotKeyMap &HotKeys() override;
  std::vector<std::string> CustomerChoices() override;
  std::string DefaultCustomer() override;
  std::string GetBranch() override;
  std::string LogonBranch() override;
  std::string TraderId() override;
  void ReloadHotKeyButtons() override;

private:
  StartupTables &m_tables;
  const DocumentSettings &m_settings;
  const UserSession &m_session;
  const OrderClassification &m_classification;
  std::function<void()> m_reloadButtons;
};

} // namespace qel

#pragma once
// The hot-key window as the station opens it: what the window asks of the
// station, answered by the document (its own hot-key table, the one the
// hot-key send reads, so a key saved in the window sends at once), and the
// one open window that the document's command brings to the top and its
// strategy list refill reaches.
#include <string>
#include <vector>

#include "app/trading/windows/HotKeyOrder.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;

class DocHotKeyOrderHost : public HotKeyOrderHost {
public:
  // doc: the operations it hands on; roles: what it reads (the hot keys are
  // the document's own table, edited in place).
  DocHotKeyOrderHost(CBarDoc &doc, const FrameDocumentRoles &roles)
      : m_doc(doc), m_tables(roles.tables), m_appliers(roles.appliers), m_session(roles.session),
        m_settings(roles.settings) {}
  HotKeyMap &HotKeys() override;
  std::vector<std::string> CustomerChoices() override;
  std::vector<std::string> StockRouteNames() override;
  std::vector<std::string> OptionRouteNames() override;
  std::string DefaultCustomer() override;
  std::string ResolveDestination(const std::string &route) override;
  Customer FindOrAddKtwCustomer(const std::string &account) override;
  std::string GetBranch() override;
  std::string LogonBranch() override;
  std::string TraderId() override;
  std::vector<StrategyTemplateInfo> StrategyTemplates() override;
  bool HideAwayBranchStrategies() override;
  // No window of this build shows a row of hot-key buttons yet, so there is
  // nothing to reload: the button rows read "HotKeyButtons" when they open.

private:
  CBarDoc &m_doc;
  StartupTables &m_tables;
  OrderAppliers &m_appliers;
  const UserSession &m_session;
  const DocumentSettings &m_settings;
};

class FrameHotKeys : public HotKeyOrderWindows {
public:
  FrameHotKeys(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles);
  ~FrameHotKeys() override;
  FrameHotKeys(const FrameHotKeys &) = delete;
  FrameHotKeys &operator=(const FrameHotKeys &) = delete;

  // Makes and shows the window on the desktop, or brings the open one to
  // the top; false when it could not be made.
  bool Open() override;
  // Shows the open window and brings it to the top; false when none is open.
  bool BringToTop() override;
  // The open window's strategy list is filled again.
  void FillStrategyList() override;
  // Null while no window is open.
  CHotKeyOrder *OpenWindow() const;
  HotKeyOrderHost &Host() { return m_host; }

private:
  class Window;

  plat::WindowServices &m_services;
  DocHotKeyOrderHost m_host;
  Window *m_open = nullptr; // owned by its window
};

} // namespace qel

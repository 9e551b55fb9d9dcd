#include "app/ui/frame/FrameHotKeys.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/ui/frame/BarDocFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

template <typename Map> std::vector<std::string> HotKeyRouteNamesOf(const Map &routes) {
  std::vector<std::string> names;
  names.reserve(routes.size());
  for (const auto &entry : routes)
    names.push_back(entry.first);
  return names;
}

} // namespace

// ---- the station as the hot-key window reads it

HotKeyMap &DocHotKeyOrderHost::HotKeys() { return m_tables.hotKeys; }

std::vector<std::string> DocHotKeyOrderHost::CustomerChoices() { return m_tables.customerChoices; }

std::vector<std::string> DocHotKeyOrderHost::StockRouteNames() {
  return HotKeyRouteNamesOf(m_appliers.Destinations().StockRoutes());
}

std::vector<std::string> DocHotKeyOrderHost::OptionRouteNames() {
  return HotKeyRouteNamesOf(m_appliers.Destinations().OptionRoutes());
}

std::string DocHotKeyOrderHost::DefaultCustomer() { return m_settings.defaultCustomer; }

std::string DocHotKeyOrderHost::ResolveDestination(const std::string &route) {
  // As for a stock order without a symbol; "DEFAULT" is the default route.
  return m_doc.ResolveDestination(route, "", false, false, false, false, false);
}

HotKeyOrderHost::Customer DocHotKeyOrderHost::FindOrAddKtwCustomer(const std::string &account) {
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return {};
  return Customer{.capacity = record->capacity, .deliverTo = record->clearingFirm};
}

std::string DocHotKeyOrderHost::GetBranch() { return m_doc.GetBranch(); }

std::string DocHotKeyOrderHost::LogonBranch() { return m_session.GetBranch(); }

std::string DocHotKeyOrderHost::TraderId() { return m_session.GetTraderName(); }

std::vector<HotKeyOrderHost::StrategyTemplateInfo> DocHotKeyOrderHost::StrategyTemplates() {
  std::vector<StrategyTemplateInfo> infos;
  StrategyTemplateManager *manager = m_doc.GetStrategyTemplateManager();
  if (!manager)
    return infos;
  for (const std::unique_ptr<StrategyTemplate> &strategy : manager->Templates()) {
    if (!strategy)
      continue;
    infos.push_back(StrategyTemplateInfo{
        .name = strategy->GetName(), .className = strategy->GetClassName(), .authoredBy = strategy->GetAuthoredBy()});
  }
  return infos;
}

bool DocHotKeyOrderHost::HideAwayBranchStrategies() {
  const StrategyTemplateManager *manager = m_doc.GetStrategyTemplateManager();
  return manager && manager->GetHideAwayBranchStrategies();
}

// ---- the one open window

// The window tells its owner when it goes, so that the owner never hands
// out a window that deleted itself.
class FrameHotKeys::Window final : public CHotKeyOrder {
public:
  Window(plat::WindowServices &services, HotKeyOrderHost &host, FrameHotKeys &owner)
      : CHotKeyOrder(services, host), m_owner(owner) {}

protected:
  void OnDestroy() override {
    if (m_owner.m_open == this)
      m_owner.m_open = nullptr;
    CHotKeyOrder::OnDestroy();
  }

private:
  FrameHotKeys &m_owner;
};

FrameHotKeys::FrameHotKeys(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles)
    : m_services(services), m_host(doc, roles) {}

FrameHotKeys::~FrameHotKeys() {
  if (Window *open = m_open) {
    m_open = nullptr;
    open->DestroyWindow();
  }
}

CHotKeyOrder *FrameHotKeys::OpenWindow() const { return m_open; }

bool FrameHotKeys::Open() {
  if (m_open)
    return BringToTop();
  auto *window = new Window(m_services, m_host, *this);
  window->SetAutoDelete(true);
  // On the desktop, as the trading windows are; the runner deletes the
  // window when it cannot be made.
  if (!window->Create(0)) {
    BugOutLog(1, "QEL", __LINE__, "FrameHotKeys::Open() the hot-key window could not be made");
    return false;
  }
  m_open = window;
  window->ShowWindow(plat::kSwShow);
  return true;
}

bool FrameHotKeys::BringToTop() {
  if (!m_open || !m_open->HasSurface())
    return false;
  m_open->ShowWindow(plat::kSwShow);
  m_open->Surface().BringToTop();
  return true;
}

void FrameHotKeys::FillStrategyList() {
  if (m_open && m_open->HasSurface())
    m_open->FillStrategyList();
}

// ---- the document's window port: the hot-key window's keeper

void FramePorts::SetHotKeys(FrameHotKeys *hotKeys) { Offer<HotKeyOrderWindows>(hotKeys); }

bool FramePorts::BringToTopByTitle(const std::string &title) {
  HotKeyOrderWindows *hotKeys = m_views.Find<HotKeyOrderWindows>();
  if (hotKeys && title == CHotKeyOrder::kTitle && hotKeys->BringToTop())
    return true;
  // Another window is shown; only its owner can raise it.
  plat::WindowRegistry &windows = m_services.windows();
  const plat::WindowId id = windows.FindByTitle(title);
  return id != 0 && windows.Show(id, plat::kSwShow);
}

bool FramePorts::BringToTopById(uint64_t window) {
  plat::WindowRegistry &windows = m_services.windows();
  const auto id = static_cast<plat::WindowId>(window);
  return windows.Exists(id) && windows.Show(id, plat::kSwShow) && windows.BringToTop(id);
}

} // namespace qel

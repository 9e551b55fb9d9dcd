#include "app/trading/windows/HotKeyOrderWindowKeeper.h"

#include "libdov/log/BugOut.h"

namespace qel {

// ---- the one open window

// The window tells its owner when it goes, so that the owner never hands
// out a window that deleted itself.
class HotKeyOrderWindowKeeper::Window final : public CHotKeyOrder {
public:
  Window(plat::WindowServices &services, HotKeyOrderViews views, HotKeyOrderWindowKeeper &owner)
      : CHotKeyOrder(services, views), m_owner(owner) {}

protected:
  void OnDestroy() override {
    if (m_owner.m_open == this)
      m_owner.m_open = nullptr;
    CHotKeyOrder::OnDestroy();
  }

private:
  HotKeyOrderWindowKeeper &m_owner;
};

HotKeyOrderWindowKeeper::HotKeyOrderWindowKeeper(plat::WindowServices &services, HotKeyOrderViews views)
    : m_services(services), m_views(views) {}

std::optional<HotKeyOrderViews> HotKeyOrderWindowKeeper::ViewsOf(HotKeyTemplateTable *table, HotKeyRouteChoices *routes,
                                                                 StrategyTemplateChoices *strategies) {
  if (!table || !routes)
    return std::nullopt;
  return HotKeyOrderViews{.table = *table, .routes = *routes, .strategies = strategies};
}

HotKeyOrderWindowKeeper::~HotKeyOrderWindowKeeper() {
  if (Window *open = m_open) {
    m_open = nullptr;
    open->DestroyWindow();
  }
}

CHotKeyOrder *HotKeyOrderWindowKeeper::OpenWindow() const { return m_open; }

void HotKeyOrderWindowKeeper::CloseKeepingPlace() {
  Window *open = m_open;
  if (!open)
    return;
  if (open->HasSurface() && open->Surface().IsWindowVisible())
    open->SaveWindowPlacement("HotKey");
  m_open = nullptr;
  open->DestroyWindow();
}

bool HotKeyOrderWindowKeeper::Open() {
  if (m_open)
    return BringToTop();
  auto *window = new Window(m_services, m_views, *this);
  window->SetAutoDelete(true);
  // On the desktop, as the trading windows are; the runner deletes the
  // window when it cannot be made.
  if (!window->Create(0)) {
    BugOutLog(1, "QEL", __LINE__, "HotKeyOrderWindowKeeper::Open() the hot-key window could not be made");
    return false;
  }
  m_open = window;
  window->ShowWindow(plat::kSwShow);
  return true;
}

bool HotKeyOrderWindowKeeper::BringToTop() {
  if (!m_open || !m_open->HasSurface())
    return false;
  m_open->ShowWindow(plat::kSwShow);
  m_open->Surface().BringToTop();
  return true;
}

void HotKeyOrderWindowKeeper::FillStrategyList() {
  if (m_open && m_open->HasSurface())
    m_open->FillStrategyList();
}

} // namespace qel

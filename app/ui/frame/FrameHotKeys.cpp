#include "app/ui/frame/FrameHotKeys.h"

#include "app/ui/frame/BarDocFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {

// ---- the one open window

// The window tells its owner when it goes, so that the owner never hands
// out a window that deleted itself.
class FrameHotKeys::Window final : public CHotKeyOrder {
public:
  Window(plat::WindowServices &services, HotKeyOrderViews views, FrameHotKeys &owner)
      : CHotKeyOrder(services, views), m_owner(owner) {}

protected:
  void OnDestroy() override {
    if (m_owner.m_open == this)
      m_owner.m_open = nullptr;
    CHotKeyOrder::OnDestroy();
  }

private:
  FrameHotKeys &m_owner;
};

FrameHotKeys::FrameHotKeys(plat::WindowServices &services, HotKeyOrderViews views)
    : m_services(services), m_views(views) {}

std::optional<HotKeyOrderViews> FrameHotKeys::ViewsOf(const WindowContext &context) {
  HotKeyTemplateTable *table = context.Find<HotKeyTemplateTable>();
  HotKeyRouteChoices *routes = context.Find<HotKeyRouteChoices>();
  if (!table || !routes)
    return std::nullopt;
  return HotKeyOrderViews{.table = *table, .routes = *routes, .strategies = context.Find<StrategyTemplateChoices>()};
}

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
  auto *window = new Window(m_services, m_views, *this);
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

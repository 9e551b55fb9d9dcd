#pragma once
// The strategy windows as the engine opens them: the answer to the engine's
// window port, which opens and tells the windows by kind through the
// station's window kinds. It also answers the windows' look-up of
// strategies by id from the strategy manager, and keeps the open status and
// commentary windows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/windows/StrategyCommentary.h"
#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyWindowSource.h"
#include "app/tools/windows/VwapAdjust.h"
#include "app/tools/windows/VwapStatus.h"
#include "app/ui/context/WindowRequest.h"

namespace qel {

class AreaWindows;
class StrategyManager;

class StrategyWindowsStation final : public StrategyWindowOpener, public StrategyWindowSource {
public:
  // How the kinds are reached: open one, tell one kind, tell every kind.
  struct Kinds {
    std::function<void(const WindowCall &call)> open;
    std::function<void(const std::string &kind, WindowNote note, const std::string &argument)> notify;
    std::function<void(WindowNote note, const std::string &argument)> notifyAll;
  };
  // manager: the document's strategy manager while there is one (null
  // before it is made and after the teardown).
  StrategyWindowsStation(Kinds kinds, std::function<StrategyManager *()> manager)
      : m_kinds(std::move(kinds)), m_manager(std::move(manager)) {}
  // Over a window area's port.
  static Kinds PortKinds(AreaWindows &windows);

  // --- StrategyWindowOpener
  void ShowCommentary(int32_t strategyId, const std::string &title) override;
  void RefreshCommentary(int32_t strategyId) override;
  void OnStrategyGone(int32_t strategyId) override;
  void ShowVwapStatus(int32_t strategyId) override;
  void DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) override;
  bool OpenVwapAdjust(int32_t strategyId) override;
  bool ShowStrategyMessage(int32_t strategyId, const std::string &text, const std::string &caption) override;

  // --- StrategyWindowSource
  Strategy *FindStrategy(int32_t id) override;

  VwapStatusWindows &StatusWindows() { return m_statusWindows; }
  StrategyCommentaryWindows &CommentaryWindows() { return m_commentaryWindows; }

private:
  template <class Request, class Result>
  WindowAnswer<Result> Open(const WindowKind<Request, Result> &kind, const std::type_identity_t<Request> &request) {
    WindowAnswer<Result> answer;
    if (m_kinds.open)
      m_kinds.open(WindowCall(kind, request, answer));
    return answer;
  }

  Kinds m_kinds;
  std::function<StrategyManager *()> m_manager;
  StrategyCommentaryWindows m_commentaryWindows;
  VwapStatusWindows m_statusWindows;
};

} // namespace qel

/*
 * Turns the strategies' requests into calls on the window port: it opens windows by kind and sends
 * notes about a strategy to those already open. The port is reached through the functions in
 * Kinds, which PortKinds fills from the area's windows. Some openers log a failed open, while
 * OpenVwapAdjust and ShowStrategyMessage return the outcome to the caller.
 */
#include "app/tools/windows/StrategyWindowsStation.h"

#include "app/tools/strategy/StrategyManager.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kStrategyWindowsSource = "StrategyWindowsStation";
}

StrategyWindowsStation::Kinds StrategyWindowsStation::PortKinds(AreaWindows &windows) {
  // The functions below copy this pointer, so they may outlive this call but not the AreaWindows
  // behind it.
  AreaWindows *port = &windows;
  return Kinds{.open = [port](const WindowCall &call) { port->OpenCall(call); },
               .notify = [port](const std::string &kind, WindowNote note,
                                const std::string &argument) { port->NotifyKind(kind, note, argument); },
               .notifyAll = [port](WindowNote note, const std::string &argument) { port->NotifyAll(note, argument); }};
}

void StrategyWindowsStation::ShowCommentary(int32_t strategyId, const std::string &title) {
  if (!Open(kStrategyCommentaryKind, {.strategyId = std::to_string(strategyId), .title = title}).opened)
    BugOutLog(4, kStrategyWindowsSource, __LINE__, "Strategy[%d]::ShowCommentary() Create Dialog failed.",
              static_cast<int>(strategyId));
}

void StrategyWindowsStation::RefreshCommentary(int32_t strategyId) {
  // Without a notify function the refresh is dropped silently. The id travels as text, so strategy
  // 42 is sent as "42".
  if (m_kinds.notify)
    m_kinds.notify(kStrategyCommentaryKind.text, WindowNote::kStrategyChanged, std::to_string(strategyId));
}

void StrategyWindowsStation::OnStrategyGone(int32_t strategyId) {
  // Goes to all windows, not to one kind, because windows of several kinds can show the same
  // strategy.
  if (m_kinds.notifyAll)
    m_kinds.notifyAll(WindowNote::kStrategyGone, std::to_string(strategyId));
}

void StrategyWindowsStation::ShowVwapStatus(int32_t strategyId) {
  if (!Open(kVwapStatusKind, std::to_string(strategyId)).opened)
    BugOutLog(1, kStrategyWindowsSource, __LINE__, "ShowVwapStatus(): no status window for strategy %d",
              static_cast<int>(strategyId));
}

void StrategyWindowsStation::DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) {
  // Makes one open call for the whole set of ids, not one for each strategy.
  if (!Open(kVwapAdjustKind, strategyIds).opened)
    BugOutLog(1, kStrategyWindowsSource, __LINE__,
              "olvBusinessLogic::DoAdjustStrategy2 - Could not create dialog (%zu strategies)", strategyIds.size());
}

bool StrategyWindowsStation::OpenVwapAdjust(int32_t strategyId) {
  // Opens the same kind as DoAdjustStrategy2, but from a single id given as text.
  return Open(kVwapAdjustKind, std::to_string(strategyId)).opened;
}

bool StrategyWindowsStation::ShowStrategyMessage(int32_t strategyId, const std::string &text,
                                                 const std::string &caption) {
  return Open(kStrategyMessageBoxKind, {.text = text, .caption = caption, .strategyId = strategyId}).opened;
}

Strategy *StrategyWindowsStation::FindStrategy(int32_t id) {
  StrategyManager *manager = m_manager ? m_manager() : nullptr;
  return manager != nullptr ? manager->FindStrategyById(id) : nullptr;
}

} // namespace qel

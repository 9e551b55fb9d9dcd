/*
 * Opens the strategy windows and passes them news of their strategies, through a set of callables
 * that PortKinds builds over the frame's ports. Windows are addressed by kind and strategy id,
 * with the id sent as decimal text in most calls. A window that fails to open is either logged
 * here or reported to the caller as false.
 */
#include "app/ui/frame/FrameStrategyWindows.h"

#include "app/tools/strategy/StrategyManager.h"
#include "app/ui/frame/BarDocFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kFrameStrategyWindowsSource = "FrameStrategyWindows";
}

// The callables capture a copy of the pointer, not the local variable, so they stay valid after
// this returns, but only for as long as the ports object lives. The context is asked for at each
// notification instead of being stored.
FrameStrategyWindows::Kinds FrameStrategyWindows::PortKinds(FramePorts &ports) {
  FramePorts *p = &ports;
  return Kinds{.open = [p](const WindowCall &call) { p->OpenCall(call); },
               .notify =
                   [p](const std::string &kind, WindowNote note, const std::string &argument) {
                     WindowContext context = p->Context();
                     p->Kinds().Notify(kind, context, note, argument);
                   },
               .notifyAll = [p](WindowNote note, const std::string &argument) { p->NotifyAll(note, argument); }};
}

// The ports receive the addresses of this object and of two of its members, so it must outlive
// their use of these offers.
void FrameStrategyWindows::OfferViews(FramePorts &ports) {
  ports.Offer<StrategyWindowSource>(this);
  ports.Offer<VwapStatusWindows>(&m_statusWindows);
  ports.Offer<StrategyCommentaryWindows>(&m_commentaryWindows);
}

void FrameStrategyWindows::ShowCommentary(int32_t strategyId, const std::string &title) {
  if (!Open(kStrategyCommentaryKind, {.strategyId = std::to_string(strategyId), .title = title}).opened)
    BugOutLog(4, kFrameStrategyWindowsSource, __LINE__, "Strategy[%d]::ShowCommentary() Create Dialog failed.",
              static_cast<int>(strategyId));
}

// Only the commentary kind is told, with the id as the argument: strategy 12 is sent as "12".
void FrameStrategyWindows::RefreshCommentary(int32_t strategyId) {
  m_kinds.notify(kStrategyCommentaryKind.text, WindowNote::kStrategyChanged, std::to_string(strategyId));
}

// Goes to every kind, unlike the commentary refresh, because windows of different kinds may be
// showing the strategy.
void FrameStrategyWindows::OnStrategyGone(int32_t strategyId) {
  m_kinds.notifyAll(WindowNote::kStrategyGone, std::to_string(strategyId));
}

void FrameStrategyWindows::ShowVwapStatus(int32_t strategyId) {
  if (!Open(kVwapStatusKind, std::to_string(strategyId)).opened)
    BugOutLog(1, kFrameStrategyWindowsSource, __LINE__, "ShowVwapStatus(): no status window for strategy %d",
              static_cast<int>(strategyId));
}

// Opens the same kind as OpenVwapAdjust but hands over the whole list of ids, where that one sends
// a single id as text and leaves a failure to its caller.
void FrameStrategyWindows::DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) {
  if (!Open(kVwapAdjustKind, strategyIds).opened)
    BugOutLog(1, kFrameStrategyWindowsSource, __LINE__,
              "olvBusinessLogic::DoAdjustStrategy2 - Could not create dialog (%zu strategies)", strategyIds.size());
}

bool FrameStrategyWindows::OpenVwapAdjust(int32_t strategyId) {
  return Open(kVwapAdjustKind, std::to_string(strategyId)).opened;
}

bool FrameStrategyWindows::ShowStrategyMessage(int32_t strategyId, const std::string &text,
                                               const std::string &caption) {
  return Open(kStrategyMessageBoxKind, {.text = text, .caption = caption, .strategyId = strategyId}).opened;
}

Strategy *FrameStrategyWindows::FindStrategy(int32_t id) {
  // The manager is fetched through a callable at each lookup; an unset callable and a null manager
  // both end in a null strategy.
  StrategyManager *manager = m_manager ? m_manager() : nullptr;
  return manager != nullptr ? manager->FindStrategyById(id) : nullptr;
}

} // namespace qel

#pragma once
// The commentary window of a strategy: its commentary lines as a list that
// follows new lines while it is at its end, and the passing status line of
// "*" lines. It holds the strategy by id and reads the lines through
// StrategyWindowSource each time the strategy says it has new ones.
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class Strategy;
class StrategyWindowSource;
class WindowKinds;
struct WindowContext;
class CStrategyCommentaryDisplay;

// The open commentary windows, kept by the frame (offered as a view).
class StrategyCommentaryWindows {
public:
  StrategyCommentaryWindows() = default;
  StrategyCommentaryWindows(const StrategyCommentaryWindows &) = delete;
  StrategyCommentaryWindows &operator=(const StrategyCommentaryWindows &) = delete;
  ~StrategyCommentaryWindows();
  // The open window of the strategy; null when none.
  CStrategyCommentaryDisplay *Find(int32_t strategyId) const;

private:
  friend class CStrategyCommentaryDisplay;
  std::vector<CStrategyCommentaryDisplay *> m_open;
};

class CStrategyCommentaryDisplay : public plat::CDialogModel {
public:
  enum : int { kIdd = 260, kClose = 2, kList = 2320, kStatus = 2324 };
  static const plat::DialogTemplate &Template();

  CStrategyCommentaryDisplay(plat::WindowServices &services, StrategyWindowSource &source,
                             StrategyCommentaryWindows &windows, int32_t strategyId);
  ~CStrategyCommentaryDisplay() override;
  std::string Kind() const override { return "StrategyCommentary"; }

  // Opens the strategy's window (or brings its open one to the top) with
  // the title; null when the strategy is not there or no window can be made.
  static CStrategyCommentaryDisplay *Show(const WindowContext &context, int32_t strategyId, const std::string &title);

  // Shows the lines added since the last call; a strategy that has gone
  // leaves the list as it is.
  void RefreshLines();
  // The strategy went: the window keeps its lines and reads no more.
  void LetGo() { m_gone = true; }
  int32_t StrategyId() const { return m_strategyId; }
  size_t ShownLines() const { return m_shown; }

protected:
  bool OnInitDialog() override;
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

private:
  Strategy *Find();

  StrategyWindowSource &m_source;
  StrategyCommentaryWindows &m_windows;
  int32_t m_strategyId;
  size_t m_shown = 0;
  int64_t m_statusTime = 0;
  bool m_gone = false;
};

// What a strategy's commentary window is opened for: the strategy's id (as
// its text) and the window's title.
struct StrategyCommentaryRequest {
  std::string strategyId;
  std::string title;
};
inline constexpr WindowKind<StrategyCommentaryRequest> kStrategyCommentaryKind{"StrategyCommentary"};

// Adds the commentary kind; needs StrategyWindowSource and
// StrategyCommentaryWindows.
void RegisterStrategyCommentaryWindow(WindowKinds &kinds);

} // namespace qel

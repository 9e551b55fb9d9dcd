#pragma once
// The one-of-a-kind windows the document's commands show, as the commands
// reach them through the window port: the window areas that own them answer.
namespace qel {

// Whether a window the command asked for is up; false: there was none.
struct WindowShown {
  bool shown = false;
};

// The one "Pairs Manager" window (CArbitrageManager): the visible one is
// shown, or a new one made over the desktop.
class PairsManagerWindow {
public:
  virtual ~PairsManagerWindow() = default;
  virtual WindowShown ShowPairsManager() = 0;
};

// The one "List Analysis" window (CLiztAnalysis): the visible one is shown,
// or a new one made over the desktop with no list named.
class LiztAnalysisWindow {
public:
  virtual ~LiztAnalysisWindow() = default;
  virtual WindowShown ShowLiztAnalysis() = 0;
};

} // namespace qel

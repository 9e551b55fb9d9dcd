#pragma once
// The replay of a local quote server: lines played in file order, with the
// file's pauses waited on the peer's timer window between them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel::tools {

class TimerWindow;

// A line to play (empty: none) and how long to wait after it.
struct ReplayStep {
  std::string line;
  uint32_t pause_ms = 0;
};

// Adds a pause to the steps read so far: after the last one, or as a step of
// its own when there is none yet.
void AddReplayPause(std::vector<ReplayStep> &steps, uint32_t ms);

class PeerReplay {
public:
  // play applies one line; the pauses use timer `timer` of window.
  PeerReplay(TimerWindow &window, uintptr_t timer, std::function<void(const std::string &)> play);

  // Adds steps at the end; a replay already running with nothing left to
  // play plays them at once.
  void Append(const std::vector<ReplayStep> &steps);
  // Plays the steps up to the next pause, then waits for the timer (no
  // waiting without the window).
  void Play();
  bool Done() const { return m_at >= m_steps.size() && !m_waiting; }

private:
  TimerWindow &m_window;
  uintptr_t m_timer;
  std::function<void(const std::string &)> m_play;
  std::vector<ReplayStep> m_steps;
  size_t m_at = 0;
  bool m_waiting = false;
};

} // namespace qel::tools

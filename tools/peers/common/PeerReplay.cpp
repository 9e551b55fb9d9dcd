/*
 * Plays the steps in runs: a step with a pause ends the run, and its timer's callback starts the
 * next one where m_at stands.
 */
#include "tools/peers/common/PeerReplay.h"

#include <utility>

#include "tools/peers/common/TimerWindow.h"

namespace qel::tools {

void AddReplayPause(std::vector<ReplayStep> &steps, uint32_t ms) {
  if (!steps.empty())
    steps.back().pause_ms += ms;
  else
    steps.push_back(ReplayStep{"", ms});
}

PeerReplay::PeerReplay(TimerWindow &window, uintptr_t timer, std::function<void(const std::string &)> play)
    : m_window(window), m_timer(timer), m_play(std::move(play)) {}

void PeerReplay::Append(const std::vector<ReplayStep> &steps) {
  // Taken before the insert, since the new steps would make Done() false.
  const bool idle = m_window.IsOpen() && Done();
  m_steps.insert(m_steps.end(), steps.begin(), steps.end());
  if (idle)
    Play();
}

void PeerReplay::Play() {
  while (m_at < m_steps.size()) {
    // Copied before m_play runs, so that an Append from within it cannot invalidate the step in
    // hand.
    const ReplayStep step = m_steps[m_at++];
    if (!step.line.empty())
      m_play(step.line);
    if (step.pause_ms > 0) {
      if (m_window.IsOpen()) {
        m_window.SetOnce(m_timer, step.pause_ms, [this] {
          m_waiting = false;
          Play();
        });
        m_waiting = true;
      }
      return;
    }
  }
}

} // namespace qel::tools

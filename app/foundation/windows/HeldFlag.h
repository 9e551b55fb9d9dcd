#pragma once
// A window's re-entry flag held for one step (a save, a send, a refresh):
// the boxes and refills under the step come back to the window through its
// controls' notices and find the flag up; it goes down however the step
// ends.

namespace qel {

class HeldFlag {
public:
  explicit HeldFlag(bool &flag) : m_flag(flag) { m_flag = true; }
  ~HeldFlag() { m_flag = false; }
  HeldFlag(const HeldFlag &) = delete;
  HeldFlag &operator=(const HeldFlag &) = delete;

private:
  bool &m_flag;
};

} // namespace qel

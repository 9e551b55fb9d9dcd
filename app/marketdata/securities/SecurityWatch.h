#pragma once
// The one security a window listens to: advised under the window's id, and
// unadvised under that same id even when the window's id has gone since.
#include "app/marketdata/securities/Security.h"

namespace qel {

class SecurityWatch {
public:
  // Stops listening to the last one; nothing is advised without a window.
  void Watch(Security *security, plat::WindowId window) {
    Stop();
    m_security = security;
    if (!security || window == 0)
      return;
    security->Advise(window, 0);
    m_advisedWindow = window;
  }
  void Stop() {
    if (m_security && m_advisedWindow != 0)
      m_security->Unadvise(m_advisedWindow, 0);
    m_security = nullptr;
    m_advisedWindow = 0;
  }
  Security *Get() const { return m_security; }

private:
  Security *m_security = nullptr;
  plat::WindowId m_advisedWindow = 0;
};

} // namespace qel

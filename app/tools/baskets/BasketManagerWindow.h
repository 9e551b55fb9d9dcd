#pragma once
// The basket manager window (CBasketManager) as the document's command
// 20091 runs it, modal.

namespace qel {

// How CBasketManager closed: ok with send when the user asked to send.
struct BasketManagerChoice {
  bool ok = false;
  bool send = false;
};

class BasketManagerWindow {
public:
  virtual ~BasketManagerWindow() = default;
  virtual BasketManagerChoice RunBasketManager() = 0;
};

} // namespace qel

#pragma once
// The main window's order bar as a ticket that works beside it reaches it:
// off while the ticket is open, on again when it closes. The bar answers it.
namespace qel {

class OrderBarSwitch {
public:
  virtual ~OrderBarSwitch() = default;
  virtual void EnableOrderBar(bool enable) = 0;
};

} // namespace qel

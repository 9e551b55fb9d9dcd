#pragma once
// The street booking tickets' window area: the view the stock, option and
// bond booking tickets read (StreetBookingView), built at connect from the
// document's roles, the order bar's view and the option spreads' views; the
// trading dialogs are found as a ticket asks. The open tickets close with
// the area, while the views they read are there.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class StreetBookingStation;

class StreetWindowArea final : public WindowArea {
public:
  StreetWindowArea();
  ~StreetWindowArea() override;

  const char *Name() const override { return "Street bookings"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The open tickets close (a ticket that listens to its security lets go
  // of it); one that would not close gets no answers from then on.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  std::unique_ptr<StreetBookingStation> m_station;
};

} // namespace qel

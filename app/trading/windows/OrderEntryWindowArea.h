#pragma once
// The order entry's window area: the order bar's view of the station (its
// accounts, routes, strategies, hand-off and ticket checks), the send path's
// route boxes and the stop dialogs' view, built from the document's roles at
// connect over the main window's bar and the trading dialogs. Every ticket
// that sends the way the bar does reads the views it offers, so it connects
// first.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class OrderEntryStation;
class OrderEntryStopDialogs;

class OrderEntryWindowArea final : public WindowArea {
public:
  OrderEntryWindowArea();
  ~OrderEntryWindowArea() override;

  const char *Name() const override { return "Order entry"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The station keeps no window of its own.
  void Close() override {}

private:
  std::unique_ptr<OrderEntryStation> m_station;
  std::unique_ptr<OrderEntryStopDialogs> m_stopDialogs;
};

} // namespace qel

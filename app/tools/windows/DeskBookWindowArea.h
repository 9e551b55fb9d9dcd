#pragma once
// The desk book's window area: the views the book window and its request
// list read, built from the desk book's window slots and the document's
// roles at connect (the book window's station with its one window, the
// request list with its station, the desk's actions on the book's orders),
// and the Tools menu's "QELbook..." that shows the book window; and the
// currency booking window's station. The blotter, the order bar with its
// send path and checks and the action dialogs' views are the main window's
// own, offered before the areas connect. A station without the desk book
// connects only the currency booking.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class BookFxTradeStation;
class DeskBookActionsStation;
class DeskBookNotifyStation;
class DeskBookOrdersStation;

// The main window's command that shows the book window.
inline constexpr int kCmdDeskBookQueue = 21133;

class DeskBookWindowArea final : public WindowArea {
public:
  DeskBookWindowArea();
  ~DeskBookWindowArea() override;

  const char *Name() const override { return "DeskBook"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The request list's reject lets go of the desk's actions, the book
  // window closes (before the book it shows) and the open currency booking
  // windows close, all while the views they read are there.
  void Close() override;

private:
  // Freed in reverse: the book window's station (and its window) first, the
  // request list last, as the window passes requests on to it.
  std::unique_ptr<DeskBookNotifyStation> m_notify;
  std::unique_ptr<DeskBookActionsStation> m_actions;
  std::unique_ptr<DeskBookOrdersStation> m_orders;
  std::unique_ptr<BookFxTradeStation> m_fxBooking;
  // The window registry, where the open booking tickets are found at the close.
  plat::WindowServices *m_services = nullptr;
};

// The desk book's kinds: the book window and the booked currency order.
void RegisterDeskBookWindows(WindowKinds &kinds);

} // namespace qel

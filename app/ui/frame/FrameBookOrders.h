#pragma once
// The book window's view of the station, answered by the document and the
// main window: the branch and day, the blotter it filters and takes orders
// from, the order details and the order bar. It keeps the session's one book
// window, made hidden by the first book message (the desk book tells it
// before the book applies the message) and shown by the Tools menu.
#include <string>

#include "app/tools/deskbook/DeskBookModule.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/windows/BookOrders.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class COrderListView;
class FramePorts;

class FrameBookOrders final : public BookOrdersStation, public DeskBookWindowsPort {
public:
  // The desk's actions reach the window as the ports' BookOrderActions view
  // (until one is offered, the menu's actions are greyed).
  FrameBookOrders(CBarDoc &doc, const FrameDocumentRoles &roles, DeskBookWindowSlots &desk, COrderListView &blotter,
                  FramePorts &ports);
  // Lets go of the desk book and closes the window.
  ~FrameBookOrders() override;
  FrameBookOrders(const FrameBookOrders &) = delete;
  FrameBookOrders &operator=(const FrameBookOrders &) = delete;

  BookOrdersWindows &Windows() { return m_windows; }
  // The views the book window's kind needs, offered to the ports (null
  // takes them back).
  void OfferTo(FramePorts &ports, bool on);

  // --- BookOrdersStation
  std::string Branch() override;
  bool IsHouseDeskBranch() override;
  int32_t Today() override;
  // A stock whose exchange reports a trading halt; false for any other
  // security or a symbol the station does not quote.
  bool IsHalted(const std::string &symbol) override;
  void FilterBlotter(const std::string &symbol, const std::string &branch, const std::string &account) override;
  void ClearBlotterFilters() override;
  void ShowOrderDetails(DotOrder &order) override;
  void TakeBlotterSelection() override;

  // --- DeskBookWindowsPort
  void OnBookMessage(const RouterMessage &message) override;
  void LoadStreetOrder(DotOrder &bookOrder) override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  DeskBookWindowSlots &m_desk;
  COrderListView &m_blotter;
  FramePorts &m_ports;
  BookOrdersWindows m_windows;
};

} // namespace qel

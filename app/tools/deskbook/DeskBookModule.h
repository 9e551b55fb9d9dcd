#pragma once
// The desk book: the document's one QelBookController, made at connect and
// let go at teardown. The module answers the appliers' desk-book questions
// (it takes the place of the cross desk it finds and passes the tracked-cross
// questions on to it), takes the book router's messages, and reaches the
// routers through the document's DeskBookSends. The windows and the book
// message intake reach the controller through Controller().
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/deskbook/QelBookController.h"

namespace qel {

class ApplierSlots;
class DeskBookOrderBook;
class DeskBookSends;
class CustomerPositionCollection;
class DotOrder;
class BookOrdersDisplay;
class MainOrderBook;
class OrderAppliers;
class OrderRouterSession;
class SendRole;
class StationAppliers;
class StationFactsRole;

// The desk book's windows: told of each book message before the book model
// applies it (the first one makes the hidden book window), and given the
// street-side loads.
class DeskBookWindowsPort {
public:
  virtual ~DeskBookWindowsPort() = default;
  virtual void OnBookMessage(const RouterMessage &message) = 0;
  virtual void LoadStreetOrder(DotOrder &bookOrder) = 0;
};

class DeskBookModule final : public DocumentModule, public CrossDesk, public DeskBookWindowSlots {
public:
  DeskBookModule();
  ~DeskBookModule() override;
  DeskBookModule(const DeskBookModule &) = delete;
  DeskBookModule &operator=(const DeskBookModule &) = delete;
  const char *Name() const override { return "DeskBook"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  // Null before Connect and after TearDown.
  QelBookController *Controller() { return m_tornDown ? nullptr : m_controller.get(); }

  // --- DeskBookWindowSlots
  BookOrdersModel *Model() override { return m_tornDown ? nullptr : m_model.get(); }
  void SetWindows(DeskBookWindowsPort *windows) override { m_windows = m_tornDown ? nullptr : windows; }
  bool HasWindows() const override { return m_windows != nullptr; }
  void SetBookDisplay(BookOrdersDisplay *display) override;
  // The view of an order the controller keys by; one per order.
  BookOrderView &ViewOf(DotOrder &order) override;

  // --- CrossDesk
  bool IsCrossTracked(const std::string &crossKey) override;
  bool HaltCross(const std::string &crossKey) override;
  // A station is a desk once the book router has spoken to it (the program
  // makes the hidden book window then) or while its book window exists. The
  // windows' port alone makes no desk: the frame hands it to every station.
  bool HasDeskBook() override {
    return !m_tornDown && m_controller != nullptr && (m_bookSeen || (m_model && m_model->Display() != nullptr));
  }
  void SendPrincipalOrRisklessCrossOrderAck(DotOrder &order, std::string_view messageText) override;
  bool AddReferringOrderToBookOrder(const std::string &name, DotOrder &order) override;

private:
  class Station;
  class Book;

  void InstallPorts(bool on);
  void OnBookMessage(const RouterMessage &message);
  DotOrder *FindBookOrder(const std::string &name);

  StationFactsRole *m_station = nullptr;
  SendRole *m_send = nullptr;
  DeskBookSends *m_sends = nullptr;
  MainOrderBook *m_orders = nullptr;
  DeskBookOrderBook *m_bookOrders = nullptr;
  StationAppliers *m_stationAppliers = nullptr;
  OrderAppliers *m_appliers = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  CrossDesk *m_previousDesk = nullptr;
  OrderRouterSession *m_router = nullptr;
  // The principal account's position decides a principal cross's short sale.
  CustomerPositionCollection *m_positions = nullptr;
  DeskBookWindowsPort *m_windows = nullptr;
  std::map<DotOrder *, std::unique_ptr<DeskBookOrderView>> m_views;
  std::unique_ptr<Station> m_stationPort;
  std::unique_ptr<QelBookController> m_controller;
  std::unique_ptr<Book> m_book;
  std::unique_ptr<BookOrdersModel> m_model;
  bool m_bookSeen = false;
  bool m_tornDown = false;
};

} // namespace qel

#pragma once
// What the document lends the conditional orders, over the parts it offers
// its modules: the station's identity and securities, the credit gate, the
// order router and its message log, the send path, the route tables and
// customers, and the two places the document's order events leave from
// (the open-order recorders and the appliers' own hooks); and, made as it
// connects, the floating orders' services and the blotter's repricer.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/conditional/ConditionalOrdersModule.h"
#include "app/positions/OpenOrderPositions.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class ApplierSlots;
class ApplierRole;
class DocumentFloatingOrders;
class DocumentRouter;
class CreditServerState;
class DocumentServices;
class MyWindowClass;
class SendRole;
class StationFactsRole;

class ConditionalOrdersSide final : public ConditionalOrderDocumentSide {
public:
  // windowClass: the class the run's hidden windows share; it outlives the side.
  explicit ConditionalOrdersSide(MyWindowClass &windowClass);
  ~ConditionalOrdersSide() override;

  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // The option analytics again: a test may put a stand-in in their place.
  void HandOver(const ModuleContext &context) override;
  void Attach(ConditionalOrderManager *manager) override;

  // --- ConditionalOrderHost
  std::string GetStationId() const override;
  std::string GetBranch() const override;
  bool IsConditionalGateOpen() const override;
  bool HasRouterClient() const override;
  int SendEcho(const RouterConditionalEcho &echo) override;
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                     const dov::RouterMessageHeader &header) override;
  Security *FindSecurityByIndex(int64_t index) override;
  std::string GetIdSetting(const std::string &key, const std::string &defaultValue) override;
  bool WriteIdSetting(const std::string &key, const std::string &value) override;
  // The blotter's rows, when the document has them.
  ConditionalOrderBlotter *GetBlotter() override { return m_blotter; }
  MyWindowClass &GetWindowClass() override { return m_windowClass; }
  FloatingOrderServices *GetFloatingOrderServices() override;
  // The blotter's change-price path, when its module was connected.
  OrderRepricer *GetOrderRepricer() override { return m_repricer; }

  // --- ConditionalOrderTrading
  std::string GetTraderId() const override;
  Security *FindOrAddSecurity(const std::string &key) override;
  bool IsStockFeedConnected() const override;
  bool IsOptionFeedConnected() const override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override;
  std::string GetDeliverTo(const std::string &account) override;
  char GetCapacity(const std::string &account, const std::string &side) override;
  bool SendNewOrder(NewOrderRequest &request, const std::string &destination) override;
  bool AskYesNo(const std::string &question) override;
  // The option analytics a module offers the document (taken at connect and
  // again at the hand-over, so a module connected after this one still
  // counts); null while none does, and the hedges then send nothing.
  OptionGreeksCalculator *GetGreeksCalculator() override { return m_greeks; }
  // Shown from the loop once the delivery under way is over.
  void PostMessageBox(const std::string &text) override;

private:
  // The open-order recorders' cancels, whole cancels and executions, and
  // the appliers' acknowledgements, rejects and late cancels.
  class Recorders final : public ConditionalOrderEvents, public ApplierConditionalOrders {
  public:
    void OnAdmin(DotOrder &order, int32_t cancelled) override;
    void OnOrderUpdate(DotOrder &order, int state) override;
    void OnExecution(DotOrder &order, int32_t quantity, double price) override;
    void OnConditionalOrderUpdate(DotOrder &order) override;
    void OnConditionalAdmin(DotOrder &order, double quantity) override;
    void OnConditionalReject(DotOrder *order) override;
    ConditionalOrderManager *m_manager = nullptr;
  };

  MyWindowClass &m_windowClass;
  OptionGreeksCalculator *m_greeks = nullptr;
  StationFactsRole *m_station = nullptr;
  SendRole *m_send = nullptr;
  ApplierRole *m_appliers = nullptr;
  CreditServerState *m_services = nullptr;
  DocumentRouter *m_router = nullptr;
  OpenOrderPositions *m_openOrders = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  OrderRepricer *m_repricer = nullptr;
  ConditionalOrderBlotter *m_blotter = nullptr;
  std::unique_ptr<DocumentFloatingOrders> m_floating;
  Recorders m_recorders;
  plat::WindowId m_boxWindow = 0; // made with the first box
  std::deque<std::string> m_boxes;
};

} // namespace qel

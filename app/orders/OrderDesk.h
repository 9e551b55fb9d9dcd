#pragma once
// The order desk: the document's order collections (the order router's and
// the desk book router's) and its notices. The document makes one desk and
// hands its OrderHost down; the collections hand it to each order they make,
// so two documents in one process keep their orders apart.
#include <memory>

#include "app/foundation/DocumentModule.h"
#include "app/orders/DeskBookOrderBook.h"
#include "app/orders/MainOrderBook.h"

namespace qel {

class DotNoticeCollectionImpl;
class DotOrderCollectionImpl;
class OrderHost;

class OrderDesk final : public DocumentModule, public MainOrderBook, public DeskBookOrderBook {
public:
  explicit OrderDesk(OrderHost &host);
  ~OrderDesk() override;
  OrderDesk(const OrderDesk &) = delete;
  OrderDesk &operator=(const OrderDesk &) = delete;

  // Every order of the order router.
  DotOrderCollectionImpl &MainOrders() override { return *m_mainOrders; }
  // The orders of the desk book router.
  DotOrderCollectionImpl &DeskBookOrders() override { return *m_deskBookOrders; }
  DotNoticeCollectionImpl &Notices() { return *m_notices; }

  const char *Name() const override { return "order desk"; }
  ModuleDeclaration Declare() const override;
  // Offers the desk itself to the modules that follow orders.
  void Connect(ModuleContext &context) override;

private:
  std::unique_ptr<DotOrderCollectionImpl> m_mainOrders;
  std::unique_ptr<DotOrderCollectionImpl> m_deskBookOrders;
  std::unique_ptr<DotNoticeCollectionImpl> m_notices;
};

} // namespace qel

#pragma once
// The stock trading windows' document side: the day's hit-bid/take-offer
// sweep ids (one allocator for the stock and option windows, with the set
// of ids this station's orders already carry) and the order-update
// fan-out's hit-bid slot, through which every order of a sweep ("D" group
// ids) reaches it; and the stock locate requests, whose "<StockLocate"
// answers the router delivers here.
#include "app/foundation/DocumentModule.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/trading/RouteGroupOrders.h"
#include "app/trading/StockLocateMgr.h"
#include "app/trading/pnc/StockPncWindowSet.h"

namespace qel {

class FoundationHost;
class SprayManagerSource;
class StationFactsRole;

class StockTradingModule final : public DocumentModule,
                                 public HitBidWindowList,
                                 public HitBidIdSource,
                                 public OptionHitBidFollowerSlot,
                                 public StockHitBidFollowerSlot,
                                 public RouteGroupBook {
public:
  StockTradingModule();
  ~StockTradingModule() override;
  StockTradingModule(const StockTradingModule &) = delete;
  StockTradingModule &operator=(const StockTradingModule &) = delete;
  const char *Name() const override { return "StockTrading"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void TearDown() override;

  // HitBidWindowList (the stock and the option slot): the order's sweep id
  // is passed over from now on; the order then goes on to the option or the
  // stock windows' follower.
  void OnHitBidTakeOfferOrder(DotOrder &order) override;
  // OptionHitBidFollowerSlot
  void SetOptionHitBidFollower(HitBidWindowList *windows) override { m_optionFollower = windows; }
  bool HasOptionHitBidFollower() const override { return m_optionFollower != nullptr; }
  // StockHitBidFollowerSlot
  void SetStockHitBidFollower(HitBidWindowList *windows) override { m_stockFollower = windows; }
  bool HasStockHitBidFollower() const override { return m_stockFollower != nullptr; }
  // HitBidIdSource
  std::string MakeHitBidTakeOfferID() override { return m_ids.MakeHitBidTakeOfferID(); }
  const StockPncHitBidIds &Ids() const { return m_ids; }
  // RouteGroupBook: the spray orders live with the spray manager, the ping
  // orders here.
  void FileOrder(DotOrder &order) override;
  SprayOrder *FindSprayOrder(const std::string &key) override;
  PingOrder *FindPingOrder(const std::string &key) override { return m_pings.FindOrder(key); }

private:
  StationFactsRole *m_station = nullptr;
  OrderUpdateSlots *m_slots = nullptr;
  StockPncHitBidIds m_ids;
  StockLocateMgr m_locates;
  SprayManagerSource *m_sprays = nullptr;
  FoundationHost *m_foundation = nullptr;
  PingManager m_pings;
  HitBidWindowList *m_optionFollower = nullptr;
  HitBidWindowList *m_stockFollower = nullptr;
};

} // namespace qel

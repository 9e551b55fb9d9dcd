#include "tools/window-gallery/BasketRepricePages.h"

#include <string>
#include <vector>

#include "app/orders/transmission/BasketModel.h"
#include "app/tools/windows/BasketRepriceDialogs.h"

namespace qel::gallery {

namespace {

class StandInRepriceBasket final : public BasketSendView {
public:
  explicit StandInRepriceBasket(std::string id) : m_id(std::move(id)) {}
  // The name is built from the id, so basket AA is called DEMOAA.
  std::string GetName() const override { return "DEMO" + m_id; }
  std::string GetBasketId() const override { return m_id; }
  std::string GetBranch() const override { return "NYC"; }
  std::string GetStationId() const override { return "DEMO"; }
  std::string GetCustomer() const override { return "DEMO1"; }
  bool IsBackedOut() const override { return false; }
  size_t GetItemCount() const override { return 0; }
  // The item count is 0, so no index is valid and null is the answer for each.
  BasketItemSendView *GetItem(size_t) override { return nullptr; }
  double GetCumulativePercentSent() const override { return 100; }
  void SetCumulativePercentSent(double) override {}
  void SetLastPercentSent(double) override {}
  void ClearNotYetSent() override {}
  void Recalculate() override {}
  // Nothing to free: the baskets are members of the station and live as long as it does.
  void Release() override {}
  int SaveBenchFile() override { return 0; }

private:
  std::string m_id;
};

class StandInRepriceStation final : public BasketChoiceView {
public:
  // The listings point at the station's own members, so they must not be used after the station is
  // gone; RepriceStation() keeps it as a static for that reason. The progress values cover a
  // basket under way (40), one not started (0) and one finished (100).
  std::vector<BasketChoiceListing> ListBaskets() override {
    return {
        {.basket = &m_first, .branch = "NYC", .station = "DEMO", .basketId = "AA", .date = 20260105, .percentDone = 40},
        {.basket = &m_second, .branch = "LON", .station = "DEMO", .basketId = "AB", .date = 20260105, .percentDone = 0},
        {.basket = &m_third,
         .branch = "NYC",
         .station = "DEMO",
         .basketId = "AC",
         .date = 20260105,
         .percentDone = 100}};
  }
  BasketSendView *CurrentBasket() override { return &m_first; }
  bool HoldBasket(BasketSendView &) override { return true; }
  // Makes AB, listed under LON, the one basket of another branch.
  bool IsMyBranch(const std::string &branch) override { return branch == "NYC"; }
  bool CanTradeAccount(const std::string &) override { return false; }
  bool IsQuoteFeedConnected() override { return true; }
  // Declining the confirmation keeps a dialog that asks first from transmitting.
  bool ConfirmOrderTransmit() override { return false; }
  bool RefuseWithoutCreditServer(const std::string &) override { return false; }
  void SubscribeBasketOrders(const BasketSendView &, const std::string &) override {}

private:
  StandInRepriceBasket m_first{"AA"};
  StandInRepriceBasket m_second{"AB"};
  StandInRepriceBasket m_third{"AC"};
};

StandInRepriceStation &RepriceStation() {
  static StandInRepriceStation station;
  return station;
}

} // namespace

std::vector<Entry> BasketRepriceEntries() {
  return {
      {"change-basket", CChangeBasket::kIdd, "CChangeBasket",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CChangeBasket(s, RepriceStation()); }},
      {"back-out-of-basket", CBackOutOfBasket::kIdd, "CBackOutOfBasket",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBackOutOfBasket(s, RepriceStation()); }},
      {"basket-backout-instruction", CBasketBackoutInstruction::kIdd, "CBasketBackoutInstruction",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBasketBackoutInstruction(s, true, true); }},
      {"basket-definition", CBasketDefinition::kIdd, "CBasketDefinition",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBasketDefinition(s, 0); }},
  };
}

} // namespace qel::gallery

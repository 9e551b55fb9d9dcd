#pragma once
// Tests: the windows of the blotter's rows and the street-fill tickets as a
// station without the windows answers them (no chain, nothing looked up);
// what opens is written to the shared windows and calls.
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterRecord.h"
#include "app/orders/DotOrder.h"

namespace qel {

class FakeBlotterRowWindows : public virtual BlotterFakeRecord, public virtual BlotterRowWindows {
public:
  DotOrder *NextInChain(DotOrder &) override { return nullptr; }
  DotOrder *PreviousInChain(DotOrder &) override { return nullptr; }
  void OpenOrderDetails(DotOrder &) override {}
  void OpenPointNClickForOrder(DotOrder &order, uint8_t flag) override {
    windows.push_back("PnC " + order.GetOrderKey() + " " + std::to_string(flag));
  }
  void OpenBasketWindow(const std::string &branch, int32_t dateKey, const std::string &station,
                        const std::string &id) override {
    windows.push_back("Basket " + branch + " " + std::to_string(dateKey) + " " + station + " " + id);
  }
  void OpenListWindow(const std::string &branch, const std::string &station, const std::string &id) override {
    windows.push_back("List " + branch + " " + station + " " + id);
  }
  std::optional<std::string> OptionUnderlyingOf(const std::string &) override { return std::nullopt; }
  bool ReusesOptionPointNClick() override { return true; }
  bool ShowsOptionQuotes() override { return false; }
  bool OpenFxTradeWindow(const std::string &, DotOrder *) override { return false; }
};

// The two optional windows the price actions open; the others keep their
// do-nothing defaults.
class FakeBlotterOptionalWindows : public virtual BlotterFakeRecord, public virtual BlotterOptionalWindows {
public:
  void OpenChangePriceEx(const std::vector<olvItem *> &rows) override {
    calls.push_back("change price window " + std::to_string(rows.size()));
  }
  void OpenForeignCurrencyTrade(olvItem &) override { calls.push_back("fx trade"); }
};

class FakeBlotterStreetFills : public virtual BlotterFakeRecord, public virtual BlotterStreetFills {
public:
  int FillOnTheStreet(std::vector<DotOrder *> orders) override {
    streetFills.push_back(orders);
    return 1;
  }
  int FillOneOnTheStreet(DotOrder *order) override {
    streetFills.push_back({order});
    return 1;
  }

  std::vector<std::vector<DotOrder *>> streetFills;
};

} // namespace qel

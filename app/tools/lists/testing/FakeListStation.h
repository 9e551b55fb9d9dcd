#pragma once
// Tests: the station and document as order lists and groups see them. The
// settings are a map, posts are recorded (a window in `goneWindows` refuses
// them), rates come from a map (none: 0), cancels and router sends are
// recorded.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/lists/ListServices.h"

namespace qel {

class FakeListStation : public ListStation, public OrderListHost {
public:
  struct Post {
    plat::WindowId window = 0;
    uint32_t message = 0;
    plat::WParam wparam = 0;
    plat::LParam lparam = 0;
  };
  struct Send {
    std::string destination;
    char type = 0;
    std::string text;
  };

  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    auto it = rates.find({from, to});
    return it == rates.end() ? 0 : it->second;
  }
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override {
    if (goneWindows.count(window) != 0)
      return false;
    posts.push_back({window, message, wparam, lparam});
    return true;
  }
  std::string ReadSetting(const std::string &section, const std::string &key,
                          const std::string &defaultValue) override {
    auto it = settings.find({section, key});
    return it == settings.end() ? defaultValue : it->second;
  }
  void WriteSetting(const std::string &section, const std::string &key, const std::string &value) override {
    settings[{section, key}] = value;
  }
  Securities *GetSecurities() override { return &securities; }

  std::string GetBranch() override { return branch; }
  int32_t GetTradeDate() override { return tradeDate; }
  void CancelOrder(DotOrder &order) override { cancelled.push_back(&order); }
  // Written by the router's door, recorded with the answer the test chose.
  int SendListRequest(const RouterListRequest &request) override {
    Link link(*this);
    RouterOutbox outbox(&link);
    return outbox.ListRequest(request);
  }

  std::map<std::pair<std::string, std::string>, std::string> settings;
  std::map<std::pair<std::string, std::string>, double> rates;
  std::set<plat::WindowId> goneWindows;
  std::vector<Post> posts;
  FakeSecurities securities;
  std::string branch = "BR1";
  int32_t tradeDate = 260105;
  std::vector<DotOrder *> cancelled;
  std::vector<Send> sends;
  int sendResult = 0;

private:
  class Link final : public OrderRouterLink {
  public:
    explicit Link(FakeListStation &owner) : m_owner(owner) {}
    int Transmit(const std::string &destination, char type, const std::string &text) override {
      m_owner.sends.push_back({destination, type, text});
      return m_owner.sendResult;
    }
    void RunTimerDuty() override {}

  private:
    FakeListStation &m_owner;
  };
};

// A router order over its own record, for the lists' tests.
struct ListTestOrder {
  ListTestOrder(const std::string &symbol, const std::string &side, int32_t quantity) {
    record->symbol = symbol;
    record->sideWord = side;
    record->quantity = quantity;
    record->branch = "BR1";
    record->itemS = "ST1";
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->time = 93000;
    record->targetLocation = "NYSE";
  }
  std::unique_ptr<OrderData> record = std::make_unique<OrderData>();
  DotOrderImpl order{record.get()};
};

// A security with a last price (the fake collection's have none).
class ListTestSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  double GetVwap() const override { return vwap; }
  double GetPreviousClose() const override { return previousClose; }
  double vwap = 0;
  double previousClose = 0;
};

} // namespace qel

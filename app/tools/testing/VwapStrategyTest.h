#pragma once
// Tests: a strategy on its own. The recording parent/child manager and the
// router orders serve every kind; the VWAP fixture is a parent order of 5,000
// IBM to buy at 10.00 over that manager, the stock quote record the strategy
// reads, a manager and its templates over a recording station, on a manual
// loop whose clock stands at 10:00:00 New York on Monday 5 January 2026
// (standard time, UTC-5).
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "platform/core/Clock.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel::testing_strategy {

// The parent/child manager as a strategy sees it: every send files a pending
// child, every cancel and re-price is recorded; a refusal files nothing.
class RecordingChildSender : public ParentOrderSender {
public:
  SlaveOrder *SendNewOrder(MasterOrder &parent, SlaveOrderParams &params) override {
    if (refuse)
      return nullptr;
    sent.push_back(params);
    return parent.AddSlave(std::make_unique<SlaveOrder>(params.quantity, &parent, params.strategyKey));
  }
  bool CancelSlave(SlaveOrder &child) override {
    cancelled.push_back(child.GetName());
    return !refuseCancels;
  }
  SlaveOrder *ChangeOrderPrice(SlaveOrder &child, double price) override {
    repriced.emplace_back(child.GetName(), price);
    return nullptr;
  }
  void RaiseStrategyKey(int32_t) override {}

  bool refuse = false;
  bool refuseCancels = false;
  std::vector<SlaveOrderParams> sent;
  std::vector<std::string> cancelled;
  std::vector<std::pair<std::string, double>> repriced;
};

// One order over its own record, as the router's answers build it.
struct RouterOrder {
  RouterOrder(int32_t quantity, const std::string &extra, const char *side, const std::string &symbol = "IBM")
      : order(&record) {
    order.SetBranch("BR");
    order.SetSequence(++s_sequence);
    order.SetSymbol(symbol.c_str());
    order.SetSide(side);
    order.SetQuantity(quantity);
    order.SetPriceText("10.00");
    order.SetTimeInForce("DAY");
    order.SetCustomerExtra(extra);
  }
  OrderData record;
  DotOrderImpl order;
  static inline int32_t s_sequence = 100;
};

struct LoopInstaller {
  explicit LoopInstaller(plat::ManualLoop &loop) { plat::SetLoop(&loop); }
  ~LoopInstaller() { plat::SetLoop(nullptr); }
};

class VwapStrategyTest : public ::testing::Test {
protected:
  VwapStrategyTest() {
    SetNewYorkTime(10, 0, 0);
    m_parentOrder.order.SetPriceText("10.00");
    m_parent.SetOrder(&m_parentOrder.order);
    m_parent.SetManager(&m_sender);
    m_host.quoteRecords["IBM"] = &m_quote;
  }
  ~VwapStrategyTest() override { m_manager.DestroyMembers(); }

  // Sets the clock to hh:mm:ss New York on the test's Monday.
  void SetNewYorkTime(int hour, int minute, int second) {
    plat::SystemTime utc{};
    utc.wYear = 2026;
    utc.wMonth = 1;
    utc.wDay = 5;
    utc.wHour = static_cast<uint16_t>(hour + 5);
    utc.wMinute = static_cast<uint16_t>(minute);
    utc.wSecond = static_cast<uint16_t>(second);
    m_loop.VirtualClock().SetUtc(utc);
  }
  void Advance(int64_t seconds) {
    plat::FakeClock &clock = m_loop.VirtualClock();
    clock.SetUtc(clock.UtcNow() + seconds * plat::kFileTimePerSecond);
  }

  // A template of the VWAP kind with these settings (the kind's defaults for
  // the rest).
  std::unique_ptr<StrategyTemplate_VWAP> Template(const std::map<std::string, std::string> &settings) {
    auto source = std::make_unique<StrategyTemplate_VWAP>(&m_templates);
    source->m_Properties.GetProperty("$$Name").Value = "DAY VWAP";
    for (const auto &[key, value] : settings)
      source->m_Properties.GetProperty(key).Value = value;
    return source;
  }
  // A VWAP strategy of type T (Strategy_VWAP or a test's subclass) from a
  // template with these settings, owned by the manager and, unless told
  // otherwise, bound to the parent.
  template <class T = Strategy_VWAP> T &Make(const std::map<std::string, std::string> &settings) {
    return Make<T>(settings, &m_parent);
  }
  template <class T = Strategy_VWAP> T &Make(const std::map<std::string, std::string> &settings, MasterOrder *parent) {
    std::unique_ptr<StrategyTemplate_VWAP> source = Template(settings);
    auto made = std::make_unique<T>(*source);
    T &strategy = *made;
    m_manager.Adopt(std::move(made));
    if (parent != nullptr) {
      strategy.AssignMasterOrder(*parent);
      parent->AddStrategy(strategy);
    }
    return strategy;
  }

  // Merges quote fields ("Bid=9.99 Ask=10.01 ..." in the record's text form)
  // into the stock quote record.
  void Quote(std::string_view text) {
    dov::xxTextReader reader(text);
    m_quote.Decode(reader, 100);
  }

  // The router acknowledges child n (1 = the first) and fills some of it.
  DotOrderImpl &Ack(size_t n, int32_t executed = 0, int64_t stamp = 0) {
    SlaveOrder &child = *m_parent.GetSlaves().at(n - 1);
    m_childOrders.push_back(std::make_unique<RouterOrder>(child.GetQuantity(), "Y-" + child.GetName(), "BUY"));
    DotOrderImpl &order = m_childOrders.back()->order;
    order.SetEntryFileTime(stamp);
    order.SetExecutedQuantity(executed);
    child.OnOrderUpdate(order);
    return order;
  }
  // Child n (acknowledged) has now executed this many shares in all.
  void Fill(size_t n, int32_t executed) {
    SlaveOrder &child = *m_parent.GetSlaves().at(n - 1);
    child.GetOrder()->SetExecutedQuantity(executed);
    child.OnOrderUpdate(*child.GetOrder());
  }

  testkit::TempDir m_dir{true};
  plat::ScopedModuleFileName m_program{m_dir.File("qel")};
  dov::ScopedTraceLines m_trace;
  plat::ManualLoop m_loop;
  LoopInstaller m_installed{m_loop};
  FakeStrategyHost m_host;
  dov::Tarv3Security m_quote{"IBM"};
  RecordingChildSender m_sender;
  RouterOrder m_parentOrder{5000, "", "BUY"};
  std::deque<std::unique_ptr<RouterOrder>> m_childOrders;
  MasterOrder m_parent{"S1Q-BR-1", "IBM", "BUY"};
  StrategyManager m_manager{RolesOf(m_host)};
  StrategyTemplateManager m_templates{&m_manager, m_dir.File("StrategyTemplates") + "/"};
};

} // namespace qel::testing_strategy

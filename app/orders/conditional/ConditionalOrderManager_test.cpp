#include "app/orders/conditional/ConditionalOrderManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

namespace {

// What a recording order asks to be told of.
struct Watches {
  Security *security = nullptr;
  std::string executionKey{};
  std::string cancelKey{};
  std::string stateKey{};
  int timerMs = 0;
};

// A kind that writes down every event it is given, with how deep the manager
// had it nested at the time, and can act inside a delivery as real kinds do.
class RecordingOrder final : public ConditionalOrder {
public:
  RecordingOrder(ConditionalOrderManager &manager, Watches watches, const NewOrderRequest *request = nullptr)
      : ConditionalOrder(manager, request), m_watches(std::move(watches)) {}
  ~RecordingOrder() override {
    if (m_watching)
      ForEachWatch([this](const ConditionalOrderEvent &e) { Manager().Unregister(this, &e); });
  }

  int GetKind() const override { return kCoTrailingStop; }
  bool ProcessEvent(const ConditionalOrderEvent &event) override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    events.push_back(Describe(event));
    if (onEvent)
      onEvent(event);
    --depth;
    return true;
  }
  int GetState(std::string *text) const override {
    if (text)
      *text = "state";
    return state;
  }
  bool CancelOrder(bool) override {
    if (state != kCoActive)
      return false;
    state = kCoCancelled;
    return true;
  }
  EchoAttributes GetEchoAttributes() override {
    EchoAttributes attributes = {{"Ty", "TS"}, {"Sta", Manager().GetHost().GetStationId()}, {"Grp", GetId()}};
    attributes.insert(extraEcho.begin(), extraEcho.end());
    return attributes;
  }
  std::string GetEchoWriterName() const override { return "RecordingOrder::RecordingOrder"; }
  void StartWatching() override {
    for (const auto &[name, value] : startedEcho)
      extraEcho[name] = value;
    m_watching = true;
    ForEachWatch([this](const ConditionalOrderEvent &e) { Manager().Register(this, &e); });
  }

  static std::string Describe(const ConditionalOrderEvent &event) {
    switch (event.GetType()) {
    case kCoePriceChange:
      return "price " + static_cast<const COEPriceChange &>(event).GetSecurity()->GetSymbol();
    case kCoeExecution: {
      const auto &e = static_cast<const COEExecution &>(event);
      return "exec " + e.GetKey() + " " + std::to_string(static_cast<int>(e.GetData().quantity)) + "@" +
             std::to_string(static_cast<int>(e.GetData().price));
    }
    case kCoeCancel: {
      const auto &e = static_cast<const COECancel &>(event);
      return "cancel " + e.GetKey() + " " + std::to_string(static_cast<int>(e.GetData().quantity));
    }
    case kCoeOrderState: {
      const auto &e = static_cast<const COEOrderState &>(event);
      return "state " + e.GetKey() + " " + std::to_string(e.GetData().state) + e.GetData().text;
    }
    case kCoeTimer:
      return "timer " + std::to_string(static_cast<const COETimer &>(event).GetInterval());
    default:
      return "?";
    }
  }

  std::vector<std::string> events;
  std::function<void(const ConditionalOrderEvent &)> onEvent;
  EchoAttributes extraEcho;
  EchoAttributes startedEcho; // what the order learns as it starts
  int state = kCoActive;
  int depth = 0;
  int maxDepth = 0;

private:
  void ForEachWatch(const std::function<void(const ConditionalOrderEvent &)> &act) {
    if (m_watches.security)
      act(COEPriceChange(m_watches.security));
    if (!m_watches.executionKey.empty())
      act(COEExecution(m_watches.executionKey));
    if (!m_watches.cancelKey.empty())
      act(COECancel(m_watches.cancelKey));
    if (!m_watches.stateKey.empty())
      act(COEOrderState(m_watches.stateKey));
    if (m_watches.timerMs > 0)
      act(COETimer(m_watches.timerMs));
  }

  Watches m_watches;
  bool m_watching = false;
};

// One of the station's own orders.
struct StationOrder {
  StationOrder(const std::string &branch, int32_t sequence, const std::string &customerExtra)
      : record(std::make_unique<OrderData>()), order(record.get()) {
    record->branch = branch;
    record->sequence = sequence;
    record->customerExtra = customerExtra;
  }
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

class ConditionalOrderManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetLoop(&m_loop);
    m_manager = std::make_unique<ConditionalOrderManager>(m_host);
  }
  void TearDown() override {
    m_manager.reset();
    plat::SetLoop(nullptr);
  }

  RecordingOrder *Add(Watches watches = {}, EchoAttributes extraEcho = {}) {
    auto order = std::make_unique<RecordingOrder>(*m_manager, std::move(watches));
    order->extraEcho = std::move(extraEcho);
    RecordingOrder *raw = order.get();
    const std::string key = m_manager->AddConditionalOrder(std::move(order), true);
    return key.empty() ? nullptr : raw;
  }
  void StoreId(const std::string &date, const std::string &id) {
    m_host.idSettings["GroupIDDate"] = date;
    m_host.idSettings["GroupID"] = id;
  }
  std::string Stored(const char *key) { return m_host.GetIdSetting(key, "?"); }
  static dov::RouterMessageHeader Header(int year, int month, int day) {
    dov::RouterMessageHeader header;
    header.queue_name = "ECHO";
    header.year = year;
    header.month = month;
    header.day = day;
    return header;
  }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock; // local date 01/05/26
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop{m_clock};
  FakeConditionalOrderHost m_host;
  // The securities collection outlives the manager, as in the document.
  StockSecurity m_ibm{"IBM", nullptr};
  StockSecurity m_msft{"MSFT", nullptr};
  std::unique_ptr<ConditionalOrderManager> m_manager;
  const std::string m_today = "01/05/26";
};

TEST_F(ConditionalOrderManagerTest, IdsOfTheDayFromTheStoredCounter) {
  const struct {
    const char *storedDate;
    const char *storedId;
    const char *id;
    const char *storedNext;
  } cases[] = {
      {"", "", "GAAA", "GAAB"},             // first run
      {"01/05/26", "GAAB", "GAAB", "GAAC"}, // the same day goes on
      {"01/04/26", "GKLM", "GAAA", "GAAB"}, // another day starts over
      {"01/05/26", "GAB", "GAAA", "GAAB"},  // not four long
      {"01/05/26", "GAAAA", "GAAA", "GAAB"},
      {"01/05/26", "G\"AB", "GAAA", "GAAB"}, // never counted on from a stored non-letter
      {"01/05/26", "GAZZ", "GAZZ", "GBAA"},  // carries to the left
      {"01/05/26", "GZZZ", "GZZZ", "GAAA"},  // wraps, the first letter stays
      {"01/05/26", "HQRS", "HQRS", "HQRT"},
  };
  for (const auto &c : cases) {
    StoreId(c.storedDate, c.storedId);
    EXPECT_EQ(m_manager->GetNewKey(), c.id) << c.storedDate << " " << c.storedId;
    EXPECT_EQ(Stored("GroupID"), c.storedNext);
    EXPECT_EQ(Stored("GroupIDDate"), m_today);
  }
}

TEST_F(ConditionalOrderManagerTest, KeysHeldByThisRunAreSkippedAndACycleIsTheLimit) {
  RecordingOrder *first = Add();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetId(), "GAAA");
  EXPECT_EQ(first->GetKey(), "S1-GAAA");
  StoreId(m_today, "GAAA"); // as after a stored counter was set back
  EXPECT_EQ(m_manager->GetNewKey(), "GAAB");

  // Every id of the day held: no id, no order, and the counter moves no more.
  while (m_manager->Orders().size() < 26u * 26 * 26)
    ASSERT_TRUE(Add());
  const std::string storedBefore = Stored("GroupID");
  EXPECT_EQ(m_manager->GetNewKey(), "");
  EXPECT_EQ(Stored("GroupID"), storedBefore);
  const size_t sentBefore = m_host.sent.size();
  EXPECT_EQ(Add(), nullptr);
  EXPECT_EQ(m_manager->Orders().size(), 26u * 26 * 26);
  EXPECT_EQ(m_host.sent.size(), sentBefore);
}

// What the blotter and the history show of a conditional order before and
// after its echo comes back.
TEST_F(ConditionalOrderManagerTest, OrderDetailsAndTheEchoRoundTrip) {
  NewOrderRequest request;
  request.SetSymbol("IBM");
  request.SetRoute("X25");
  request.SetQuantity(300);
  request.SetTimeInForce("DAY");
  auto made = std::make_unique<RecordingOrder>(*m_manager, Watches{}, &request);
  RecordingOrder &order = *made;
  ASSERT_EQ(m_manager->AddConditionalOrder(std::move(made), true), "S1-GAAA");
  EXPECT_EQ(order.GetSymbol(), "IBM");
  EXPECT_EQ(order.GetRoute(), "X25");
  EXPECT_EQ(order.GetQuantity(), 300);
  EXPECT_EQ(order.GetTimeInForce(), "DAY");
  EXPECT_EQ(order.GetSide(), "Conditional");
  EXPECT_EQ(order.GetInstrumentLetter(), 'Z');
  EXPECT_EQ(order.GetSequence(), 0);
  EXPECT_EQ(order.GetDateYyyymmdd(), 0);
  EXPECT_EQ(order.GetAttachedEntry(0), nullptr);
  ASSERT_EQ(m_host.blotter.rows.size(), 1u);
  EXPECT_EQ(m_host.blotter.rows[0], &order);

  ASSERT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_host.sent[0].destination, "ECHO");
  EXPECT_EQ(m_host.sent[0].type, 'X');
  EXPECT_EQ(m_host.sent[0].text, "<Conditional Grp=\"GAAA\" Sta=\"S1\" Ty=\"TS\" />");

  const dov::RouterMessageHeader header = Header(26, 1, 6);
  EXPECT_EQ(m_manager->ReadEchoMessage(m_host.sent[0].text, &header), 0);
  EXPECT_EQ(order.GetDateYyyymmdd(), 20260106);
  EXPECT_EQ(order.GetDateNumber(), 260106);
  EXPECT_EQ(order.GetYear(), 26);
  ASSERT_EQ(order.GetAttachedEntryCount(), 1);
  EXPECT_EQ(order.GetAttachedEntry(0)->type, 'X');
  ASSERT_EQ(m_host.traced.size(), 1u);
  EXPECT_EQ(m_host.traced[0].text, m_host.sent[0].text);

  // With the message log off the date is still taken, nothing is attached.
  m_host.traceOn = false;
  const dov::RouterMessageHeader later = Header(26, 2, 7);
  EXPECT_EQ(m_manager->ReadEchoMessage(m_host.sent[0].text, &later), 0);
  EXPECT_EQ(order.GetDateYyyymmdd(), 20260207);
  EXPECT_EQ(order.GetAttachedEntryCount(), 1);
}

// Echoes the manager cannot use are -1 and change nothing.
TEST_F(ConditionalOrderManagerTest, EchoesThatNameNoOrderOrDoNotReadChangeNothing) {
  RecordingOrder *order = Add();
  ASSERT_TRUE(order);
  const dov::RouterMessageHeader good = Header(26, 1, 6);
  const struct {
    std::string text;
    dov::RouterMessageHeader header;
  } cases[] = {
      {"", good},
      {"<Conditional", good},
      {"<Conditional Sta=\"S1\" Grp=\"GAAA\"", good},
      {"<conditional Sta=\"S1\" Grp=\"GAAA\" />", good},
      {"<ConditionalX Sta=\"S1\" Grp=\"GAAA\" />", good},
      {"<Conditional Grp=\"GAAA\" />", good},
      {"<Conditional Sta=\"S1\" />", good},
      {"<Conditional Sta=\"S2\" Grp=\"GAAA\" />", good}, // replayed from another run
      {"<Conditional Sta=\"S1\" Grp=\"GAAB\" />", good},
      {"<Conditional Sta=\"S1\" Grp=\"GAAA\" Ty=\"\x80\" />", good},
      {std::string("<Conditional Sta=\"S1\0\" Grp=\"GAAA\" />", 36), good},
      {"<Conditional Sta=\"S1\" Grp=\"GAAA\" />", Header(26, 13, 6)},
      {"<Conditional Sta=\"S1\" Grp=\"GAAA\" />", Header(26, 0, 6)},
      {"<Conditional Sta=\"S1\" Grp=\"GAAA\" />", Header(26, 1, 32)},
      {"<Conditional Sta=\"S1\" Grp=\"GAAA\" />", Header(100, 1, 6)},
      {"<Conditional Sta=\"S1\" Grp=\"GAAA\" />", Header(-1, 1, 6)},
  };
  for (const auto &c : cases)
    EXPECT_EQ(m_manager->ReadEchoMessage(c.text, &c.header), -1) << c.text;
  EXPECT_EQ(m_manager->ReadEchoMessage("<Conditional Sta=\"S1\" Grp=\"GAAA\" />", nullptr), -1);
  EXPECT_EQ(order->GetDateYyyymmdd(), 0);
  EXPECT_EQ(order->GetAttachedEntryCount(), 0);
  EXPECT_TRUE(m_host.traced.empty());
}

// An order whose echo would carry a refused character is not made at all.
TEST_F(ConditionalOrderManagerTest, AnEchoThatCannotBeWrittenMakesNoOrder) {
  for (const char *value : {"A\"B", "<", ">", "R&D", "\x7f", "\xff"}) {
    EXPECT_EQ(Add({}, {{"Acct", value}}), nullptr) << value;
  }
  EXPECT_TRUE(m_manager->Orders().empty());
  EXPECT_TRUE(m_host.sent.empty());
  EXPECT_TRUE(m_host.blotter.rows.empty());

  // The echo goes out only through an open gate and a router client; the
  // order works the same without it.
  m_host.routerClient = false;
  EXPECT_TRUE(Add());
  m_host.routerClient = true;
  m_host.gateOpen = false;
  EXPECT_TRUE(Add());
  m_host.hasBlotter = false;
  m_host.gateOpen = true;
  m_host.sendResult = 2;
  EXPECT_TRUE(Add());
  EXPECT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_manager->Orders().size(), 3u);
  EXPECT_EQ(m_host.blotter.rows.size(), 2u);
}

// The echo tells the order as it started; a start that made it unwritable
// leaves the echo that was checked.
TEST_F(ConditionalOrderManagerTest, TheEchoTellsTheOrderAsItStarted) {
  for (const char *started : {"80.000000", "R&D"}) {
    auto order = std::make_unique<RecordingOrder>(*m_manager, Watches{});
    order->extraEcho = {{"Px", "0.000000"}};
    order->startedEcho = {{"Px", started}};
    m_host.sent.clear();
    ASSERT_FALSE(m_manager->AddConditionalOrder(std::move(order), false).empty());
    ASSERT_EQ(m_host.sent.size(), 1u);
    const bool writable = std::string(started) != "R&D";
    EXPECT_NE(m_host.sent[0].text.find(std::string("Px=\"") + (writable ? started : "0.000000") + "\""),
              std::string::npos)
        << m_host.sent[0].text;
  }
}

TEST_F(ConditionalOrderManagerTest, OrderEventsGoToTheirWatchers) {
  RecordingOrder *a = Add({.executionKey = "BR1-T01-S1-GAAA", .cancelKey = "ABC-BR1-7", .stateKey = "BR1-T01-S1-GAAA"});
  RecordingOrder *b = Add({.cancelKey = "ABC-BR1-7"});
  ASSERT_TRUE(a && b);
  StationOrder child("BR1", 7, "Y-1 CO-BR1-T01-S1-GAAA SI-ab");
  StationOrder other("BR1", 8, "CO-BR1-T01-S1-GZZZ");
  StationOrder plain("BR1", 9, "");
  const std::string childName = child.order.GetOrderKey();
  // The cancel watch is on the order's name as the document gives it.
  m_manager->Unregister(a, nullptr); // a null event does nothing
  m_manager->Register(a, std::make_unique<COECancel>(childName).get());
  m_manager->Register(b, std::make_unique<COECancel>(childName).get());

  m_manager->OnExecution(&child.order, 100, 25);
  m_manager->OnExecution(&other.order, 100, 25); // nobody watches its key
  m_manager->OnExecution(&plain.order, 100, 25); // no "CO" item
  m_manager->OnExecution(nullptr, 100, 25);
  m_manager->OnOrderUpdate(&child.order, kOrderRejected, "");
  m_manager->OnOrderUpdate(&plain.order, kOrderAcknowledged, "");
  m_manager->OnAdmin(&child.order, 40);
  m_manager->OnAdmin(&other.order, 40);
  m_manager->OnAdmin(nullptr, 40);

  EXPECT_EQ(a->events, (std::vector<std::string>{"exec BR1-T01-S1-GAAA 100@25", "state BR1-T01-S1-GAAA 1",
                                                 "cancel " + childName + " 40"}));
  EXPECT_EQ(b->events, (std::vector<std::string>{"cancel " + childName + " 40"}));

  // Every watcher of a cancel hears it, even when an earlier one takes the
  // later one off the list while it is told.
  a->onEvent = [&](const ConditionalOrderEvent &) {
    m_manager->Unregister(b, std::make_unique<COECancel>(childName).get());
  };
  m_manager->OnAdmin(&child.order, 60);
  a->onEvent = nullptr;
  EXPECT_EQ(b->events.back(), "cancel " + childName + " 60");
  m_manager->OnAdmin(&child.order, 0); // a cancel too late
  EXPECT_EQ(a->events.back(), "cancel " + childName + " 0");
  EXPECT_EQ(b->events.back(), "cancel " + childName + " 60");

  // Unregistered watches hear nothing more.
  m_manager->Unregister(a, std::make_unique<COEExecution>("BR1-T01-S1-GAAA").get());
  m_manager->Unregister(a, std::make_unique<COEOrderState>("BR1-T01-S1-GAAA").get());
  const size_t heard = a->events.size();
  m_manager->OnExecution(&child.order, 1, 1);
  m_manager->OnOrderUpdate(&child.order, kOrderCancelledInFull, "");
  EXPECT_EQ(a->events.size(), heard);
}

// An order that acts inside a delivery (sends an order that is acknowledged
// at once, shows a box that runs the loop) never gets a second event inside
// the first: it waits, in arrival order, and a price change already waiting
// is not queued twice.
TEST_F(ConditionalOrderManagerTest, EventsAreDeliveredOneAtATime) {
  StockSecurity &ibm = m_ibm;
  ibm.index = 4;
  m_host.securities[4] = &ibm;
  RecordingOrder *order = Add({.security = &ibm, .executionKey = "K", .stateKey = "K"});
  ASSERT_TRUE(order);
  StationOrder sent("BR1", 1, "CO-K");
  bool acted = false;
  order->onEvent = [&](const ConditionalOrderEvent &event) {
    if (event.GetType() != kCoeExecution || acted)
      return;
    acted = true;
    m_manager->OnOrderUpdate(&sent.order, kOrderAcknowledged, "");
    EXPECT_TRUE(m_manager->OnSecurityPriceChange(4, order->GetListenerParameter()));
    ibm.OnChange();
    m_loop.RunPending(); // the box's own loop
    EXPECT_TRUE(m_manager->OnSecurityPriceChange(4, order->GetListenerParameter()));
    EXPECT_EQ(order->events.size(), 1u); // nothing yet
  };
  m_manager->OnExecution(&sent.order, 100, 10);
  EXPECT_EQ(order->events, (std::vector<std::string>{"exec K 100@10", "state K 0", "price IBM"}));
  EXPECT_EQ(order->maxDepth, 1);
  EXPECT_EQ(m_manager->GetDeferredEventCount(), 2u);
  EXPECT_EQ(m_manager->GetMergedPriceChangeCount(), 2u);
}

// An order that fails on an event is logged; the next event still arrives,
// and so does one that waited behind the failing one.
TEST_F(ConditionalOrderManagerTest, AnOrderThatThrowsStopsNoDelivery) {
  RecordingOrder *order = Add({.executionKey = "K", .stateKey = "K"});
  ASSERT_TRUE(order);
  StationOrder sent("BR1", 1, "CO-K");
  order->onEvent = [&](const ConditionalOrderEvent &event) {
    if (event.GetType() != kCoeExecution)
      return;
    m_manager->OnOrderUpdate(&sent.order, kOrderRejected, "");
    throw std::runtime_error("no price");
  };
  m_manager->OnExecution(&sent.order, 100, 10);
  m_manager->OnOrderUpdate(&sent.order, kOrderAcknowledged, "");
  EXPECT_EQ(order->events, (std::vector<std::string>{"exec K 100@10", "state K 1", "state K 0"}));
}

// Price changes come through the hidden window, matched by the number the
// order advised with; no pointer travels in the message.
TEST_F(ConditionalOrderManagerTest, PriceChangesReachTheOrderThatAdvised) {
  StockSecurity &ibm = m_ibm;
  StockSecurity &msft = m_msft;
  ibm.index = 0;
  msft.index = 1;
  m_host.securities = {{0, &ibm}, {1, &msft}};
  RecordingOrder *onIbm = Add({.security = &ibm});
  RecordingOrder *onBoth = Add({.security = &msft});
  ASSERT_TRUE(onIbm && onBoth);
  m_manager->Register(onBoth, std::make_unique<COEPriceChange>(&ibm).get());

  ibm.OnChange();
  msft.OnChange();
  m_loop.RunPending();
  EXPECT_EQ(onIbm->events, (std::vector<std::string>{"price IBM"}));
  EXPECT_EQ(onBoth->events, (std::vector<std::string>{"price IBM", "price MSFT"}));

  // Unknown parameters are logged and taken; an index outside the list is not.
  EXPECT_TRUE(m_manager->OnSecurityPriceChange(0, 999));
  EXPECT_TRUE(m_manager->OnSecurityPriceChange(0, 0));
  EXPECT_FALSE(m_manager->OnSecurityPriceChange(2, onIbm->GetListenerParameter()));
  EXPECT_FALSE(m_manager->OnSecurityPriceChange(-1, onIbm->GetListenerParameter()));
  EXPECT_EQ(onIbm->events.size(), 1u);

  m_manager->Unregister(onIbm, std::make_unique<COEPriceChange>(&ibm).get());
  ibm.OnChange();
  m_loop.RunPending();
  EXPECT_EQ(onIbm->events.size(), 1u);
  EXPECT_EQ(onBoth->events.size(), 3u);
}

TEST_F(ConditionalOrderManagerTest, TimersTickUntilUnregisteredAndGoWithTheManager) {
  RecordingOrder *first = Add({.timerMs = 1000});
  RecordingOrder *second = Add({.timerMs = 250});
  ASSERT_TRUE(first && second);
  m_loop.AdvanceMs(1000);
  EXPECT_EQ(first->events, (std::vector<std::string>{"timer 0"}));
  EXPECT_EQ(second->events.size(), 4u);

  // The ids count for the whole run: a new registration never takes an old id.
  m_manager->Register(first, std::make_unique<COETimer>(500).get());
  m_loop.AdvanceMs(500);
  EXPECT_EQ(first->events.size(), 2u);

  // A tick already queued when the timer goes finds nothing.
  m_loop.PostMessage(m_manager->GetWindow(), plat::kWmTimer, 1, 0);
  m_manager->Unregister(first, std::make_unique<COETimer>(0).get());
  m_loop.AdvanceMs(3000);
  m_loop.RunPending();
  EXPECT_EQ(first->events.size(), 2u);
  EXPECT_EQ(second->events.size(), 4u + 2 + 12);

  const plat::WindowId window = m_manager->GetWindow();
  ASSERT_TRUE(m_loop.IsWindow(window));
  m_manager.reset();
  EXPECT_FALSE(m_loop.IsWindow(window));
  m_loop.AdvanceMs(1000); // nothing left to tick
}

TEST_F(ConditionalOrderManagerTest, LiveOrdersAndCancelByKey) {
  EXPECT_FALSE(m_manager->HasLiveOrders());
  const struct {
    int state;
    bool live;
  } cases[] = {{kCoActive, true}, {kCoCancelled, false}, {kCoDone, false}, {kCoFailed, true}, {kCoCancelPending, true}};
  for (const auto &c : cases) {
    ConditionalOrderManager manager(m_host);
    auto made = std::make_unique<RecordingOrder>(manager, Watches{});
    RecordingOrder &order = *made;
    ASSERT_FALSE(manager.AddConditionalOrder(std::move(made), false).empty());
    order.state = c.state;
    EXPECT_EQ(manager.HasLiveOrders(), c.live) << c.state;
  }

  RecordingOrder *active = Add();
  RecordingOrder *done = Add();
  ASSERT_TRUE(active && done);
  done->state = kCoDone;
  EXPECT_TRUE(m_manager->HasLiveOrders());
  EXPECT_EQ(m_manager->FindOrder(active->GetKey()), active);
  EXPECT_EQ(m_manager->FindOrder("S1-ZZZZ"), nullptr);
  EXPECT_FALSE(m_manager->CancelOrder("S1-ZZZZ", false));
  EXPECT_FALSE(m_manager->CancelOrder(done->GetKey(), false));
  EXPECT_TRUE(m_manager->CancelOrder(active->GetKey(), false));
  EXPECT_FALSE(m_manager->HasLiveOrders());
  EXPECT_EQ(m_manager->FindOrder(active->GetKey()), active); // kept, cancelled
}

TEST(ConditionalSideTest, SideTests) {
  EXPECT_TRUE(IsBuySide("BUY"));
  EXPECT_TRUE(IsSellSide("SSHRT"));
  EXPECT_FALSE(IsBuySide("SL"));
  EXPECT_FALSE(IsSellSide("buy"));
  EXPECT_FALSE(IsBuySide(nullptr));
  EXPECT_FALSE(IsSellSide(""));
}

} // namespace

} // namespace qel

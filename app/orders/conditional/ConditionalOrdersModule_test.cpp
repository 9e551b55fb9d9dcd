/*
 * Runs the module through its whole life against fakes: construction, connect, a stop order with
 * its echo read back, teardown, then a late echo and a second connect. The recording context plays
 * the document, keeping the published services and router rows so the test can call the echo
 * handler itself. The fake side forwards most calls to the host and trading fakes and records each
 * manager it is handed. The fake clock and loop are put in place before the module is built and
 * the loop is cleared only after it is gone.
 */
#include "app/orders/conditional/ConditionalOrdersModule.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "app/orders/conditional/testing/FakeConditionalOrderTrading.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

namespace {

// Timers and commands are dropped, since the test drives nothing through them; router rows and
// services are kept for it to look at.
class RecordingContext : public ModuleContext {
public:
  void AddTimer(uintptr_t, std::function<void()>) override {}
  void AddCommand(int, std::function<void()>, std::function<bool()>) override {}
  void AddRouterElement(RouterElementRow row) override { rows.push_back(std::move(row)); }
  std::vector<RouterElementRow> rows;
  std::map<std::type_index, void *> services;

protected:
  // Services are held as untyped pointers under their type, so a second one of the same type would
  // replace the first.
  void ProvideService(std::type_index type, void *service) override { services[type] = service; }
  void *FindService(std::type_index type) const override {
    const auto found = services.find(type);
    // An unknown type gives null and adds no entry, which indexing the map would do.
    return found == services.end() ? nullptr : found->second;
  }
};

// The document's side as a recording fake: the host and trading fakes, and
// the manager it was handed.
class FakeSide : public ConditionalOrderDocumentSide {
public:
  void Connect(ModuleContext &) override { ++connects; }
  void Attach(ConditionalOrderManager *manager) override { attached.push_back(manager); }
  std::string GetStationId() const override { return host.GetStationId(); }
  std::string GetBranch() const override { return host.GetBranch(); }
  bool IsConditionalGateOpen() const override { return true; }
  bool HasRouterClient() const override { return true; }
  int SendEcho(const RouterConditionalEcho &echo) override { return host.SendEcho(echo); }
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                     const dov::RouterMessageHeader &header) override {
    return host.TraceRouterMessage(text, type, header);
  }
  Security *FindSecurityByIndex(int64_t index) override { return host.FindSecurityByIndex(index); }
  std::string GetIdSetting(const std::string &key, const std::string &value) override {
    return host.GetIdSetting(key, value);
  }
  bool WriteIdSetting(const std::string &key, const std::string &value) override {
    return host.WriteIdSetting(key, value);
  }
  // With no blotter here, the manager has to get through the whole test without one.
  ConditionalOrderBlotter *GetBlotter() override { return nullptr; }
  MyWindowClass &GetWindowClass() override { return host.GetWindowClass(); }
  std::string GetTraderId() const override { return trading.GetTraderId(); }
  Security *FindOrAddSecurity(const std::string &key) override { return trading.FindOrAddSecurity(key); }
  bool IsStockFeedConnected() const override { return true; }
  bool IsOptionFeedConnected() const override { return true; }
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override {
    return trading.ResolveDestination(route, symbol, option);
  }
  std::string GetDeliverTo(const std::string &account) override { return trading.GetDeliverTo(account); }
  char GetCapacity(const std::string &account, const std::string &side) override {
    return trading.GetCapacity(account, side);
  }
  bool SendNewOrder(NewOrderRequest &request, const std::string &destination) override {
    return trading.SendNewOrder(request, destination);
  }
  bool AskYesNo(const std::string &question) override { return trading.AskYesNo(question); }

  FakeConditionalOrderHost host;
  FakeConditionalOrderTrading trading;
  int connects = 0;
  std::vector<ConditionalOrderManager *> attached;
};

TEST(ConditionalOrdersModuleTest, OneManagerForTheDocumentsLifeAndNoneAfter) {
  dov::ScopedBugOut log;
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  plat::ManualLoop loop{clock};
  // The loop is global, so it is cleared at the end of the test, before the local object it points
  // to goes out of scope.
  plat::SetLoop(&loop);
  {
    auto side = std::make_unique<FakeSide>();
    // The reference is taken before the pointer moves into the module; it stays good because the
    // module owns the side until the inner block ends.
    FakeSide &fake = *side;
    ConditionalOrdersModule module(std::move(side));
    EXPECT_EQ(module.Manager(), nullptr) << "never made before the document connects it";
    RecordingContext context;
    module.Connect(context);
    ConditionalOrderManager *manager = module.Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(context.Find<ConditionalOrderManager>(), manager);
    // Comparing the whole list also proves that connecting attached exactly once and never passed
    // a null.
    EXPECT_EQ(fake.attached, (std::vector<ConditionalOrderManager *>{manager}));
    EXPECT_EQ(fake.GetTrading(), &fake);

    // The echo row reads the router's copy back into the order it names.
    ASSERT_EQ(context.rows.size(), 1u);
    EXPECT_STREQ(context.rows[0].prefix, "<Conditional");
    EXPECT_FALSE(context.rows[0].stored);
    // Declared after the module and so destroyed before it: the explicit TearDown below is what
    // makes the stop drop its listener while the security still exists.
    PricedTestSecurity ibm("IBM");
    fake.trading.securities["IBM"] = &ibm;
    NewOrderRequest request;
    request.SetSymbol("IBM");
    request.SetSideText("SL");
    request.SetCustomer("ACCT1");
    const std::string key = manager->AddStopOrder(request, "DEFAULT", 40);
    ASSERT_EQ(key, "S1-GAAA");
    dov::RouterMessageHeader header;
    // The date comes from the router's header and not from the fake clock: year 26, month 3 and
    // day 4 become 2026 * 10000 + 3 * 100 + 4 = 20260304 on the order.
    header.year = 26;
    header.month = 3;
    header.day = 4;
    // The first text the fake host recorded serves as the router's copy; at() throws when nothing
    // was sent, so a missing echo fails the test plainly.
    const std::string echo = fake.host.sent.at(0).text;
    EXPECT_TRUE(context.rows[0].handler(RouterMessage{echo, echo, header}));
    EXPECT_EQ(manager->FindOrder(key)->GetDateYyyymmdd(), 20260304);

    module.TearDown();
    EXPECT_EQ(module.Manager(), nullptr);
    EXPECT_EQ(fake.attached.back(), nullptr) << "the document's events stop reaching it";
    // A late echo and a second connect make nothing again.
    EXPECT_TRUE(context.rows[0].handler(RouterMessage{echo, echo, header}));
    // The module is already torn down, so this connect returns before a manager is made or
    // attached.
    module.Connect(context);
    EXPECT_EQ(module.Manager(), nullptr);
    EXPECT_TRUE(ibm.Listeners().empty()) << "the stop let go of its security";
  }
  plat::SetLoop(nullptr);
}

} // namespace

} // namespace qel

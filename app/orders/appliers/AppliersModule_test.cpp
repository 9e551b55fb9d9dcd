#include "app/orders/appliers/AppliersModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/appliers/testing/RecordingApplierHooks.h"

namespace qel {
namespace {

// Records what it is told and may act on the chain while it is told.
class ActingHooks : public RecordingApplierHooks {
public:
  void RefreshCustomerPL(const std::string &account) override {
    RecordingApplierHooks::RefreshCustomerPL(account);
    if (onRefresh)
      onRefresh();
  }
  std::function<void()> onRefresh;
};

// A few receivers are copied on the stack, more into a list: both ways are
// run.
const size_t kReceiverCounts[] = {1, 2, 8, 9, 12};

struct Chain {
  explicit Chain(size_t count) : chain(RolesOf(own)) {
    for (size_t i = 0; i < count; ++i) {
      receivers.push_back(std::make_unique<ActingHooks>());
      chain.Add(*receivers.back());
    }
  }
  ActingHooks own;
  ApplierHookChain chain;
  std::vector<std::unique_ptr<ActingHooks>> receivers;
};

TEST(ApplierHookChainTest, TellsTheOwnHooksThenEachReceiverOnce) {
  for (const size_t count : kReceiverCounts) {
    Chain c(count);
    c.chain.Add(*c.receivers.front()); // added twice, told once
    c.chain.Add(c.own);                // the own hooks are no receiver
    c.chain.RefreshCustomerPL("ACC1");
    EXPECT_EQ(c.own.plRefreshes, std::vector<std::string>{"ACC1"}) << count;
    for (const auto &r : c.receivers)
      EXPECT_EQ(r->plRefreshes, std::vector<std::string>{"ACC1"}) << count;
  }
}

TEST(ApplierHookChainTest, ReceiverThatLeavesWhileOthersAreToldIsNotTold) {
  for (const size_t count : kReceiverCounts) {
    if (count < 2)
      continue;
    Chain c(count);
    ActingHooks &last = *c.receivers.back();
    c.receivers.front()->onRefresh = [&] { c.chain.Remove(last); };
    c.chain.RefreshCustomerPL("ACC1");
    EXPECT_TRUE(last.plRefreshes.empty()) << count;
    for (size_t i = 0; i + 1 < count; ++i)
      EXPECT_EQ(c.receivers[i]->plRefreshes.size(), 1u) << count << " " << i;
  }
}

TEST(ApplierHookChainTest, ReceiverAddedWhileOthersAreToldIsToldFromTheNextTime) {
  for (const size_t count : kReceiverCounts) {
    Chain c(count);
    ActingHooks late;
    c.own.onRefresh = [&] { c.chain.Add(late); }; // before the receivers are copied
    ActingHooks later;
    c.receivers.front()->onRefresh = [&] { c.chain.Add(later); };
    c.chain.RefreshCustomerPL("ACC1");
    EXPECT_EQ(late.plRefreshes.size(), 1u) << count;
    EXPECT_TRUE(later.plRefreshes.empty()) << count;
    c.own.onRefresh = nullptr;
    c.receivers.front()->onRefresh = nullptr;
    c.chain.RefreshCustomerPL("ACC2");
    EXPECT_EQ(later.plRefreshes, std::vector<std::string>{"ACC2"}) << count;
  }
}

// While a receiver is told, another leaves and comes back, or one that is
// no receiver is taken out: a receiver still in the chain at its turn is
// told, as when no receiver came or went.
TEST(ApplierHookChainTest, ReceiverInTheChainAtItsTurnIsToldThoughOthersCameAndWent) {
  for (const size_t count : kReceiverCounts) {
    if (count < 2)
      continue;
    Chain c(count);
    ActingHooks &last = *c.receivers.back();
    ActingHooks stranger;
    c.receivers.front()->onRefresh = [&] {
      c.chain.Remove(last);
      c.chain.Add(last);
      c.chain.Remove(stranger);
    };
    c.chain.RefreshCustomerPL("ACC1");
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(c.receivers[i]->plRefreshes.size(), 1u) << count << " " << i;
    EXPECT_TRUE(stranger.plRefreshes.empty()) << count;
    c.receivers.front()->onRefresh = nullptr;
    c.chain.RefreshCustomerPL("ACC2");
    EXPECT_EQ(last.plRefreshes, (std::vector<std::string>{"ACC1", "ACC2"})) << count;
  }
}

TEST(ApplierHookChainTest, AnswerIsYesWhenAnyHookSaysSo) {
  for (const size_t count : kReceiverCounts) {
    for (size_t knowing = 0; knowing <= count; ++knowing) {
      Chain c(count);
      // knowing == count: no receiver knows the account.
      if (knowing < count)
        c.receivers[knowing]->knownAccounts.insert("ACC1");
      EXPECT_EQ(c.chain.IsKnownAccount("ACC1"), knowing < count) << count << " " << knowing;
    }
    Chain c(count);
    c.own.knownAccounts.insert("ACC1");
    EXPECT_TRUE(c.chain.IsKnownAccount("ACC1")) << count;
  }
}

} // namespace
} // namespace qel

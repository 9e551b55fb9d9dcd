#include "app/orders/transmission/RouterOutbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/orders/transmission/testing/FakeTransmissionHost.h"

namespace qel {
namespace {

struct Expected {
  std::string destination;
  char kind;
  std::string text;
};

// Each operation with the letter it puts on the wire.
struct Operation {
  const char *name;
  std::function<int(RouterOutbox &)> send;
  Expected wire;
};

std::vector<Operation> Operations() {
  return {
      {"new order",
       [](RouterOutbox &o) { return o.NewOrder({.destination = "NYSE", .text = "<DOVFIX 11=\"A\"/>"}); },
       {"NYSE", 'X', "<DOVFIX 11=\"A\"/>"}},
      {"text new order",
       [](RouterOutbox &o) { return o.NewOrder({.destination = "NYSE", .kind = 'O', .text = "BUY"}); },
       {"NYSE", 'O', "BUY"}},
      {"admin",
       [](RouterOutbox &o) { return o.Admin({.destination = "ADM", .text = "ADMIN X"}); },
       {"ADM", 'X', "ADMIN X"}},
      {"cancel",
       [](RouterOutbox &o) { return o.Cancel({.destination = "ARCA", .kind = 'O', .text = "CXL"}); },
       {"ARCA", 'O', "CXL"}},
      {"change",
       [](RouterOutbox &o) { return o.Change({.destination = "AWY", .kind = 'L', .text = "CHG"}); },
       {"AWY", 'L', "CHG"}},
      {"element",
       [](RouterOutbox &o) { return o.Element({.destination = "NOTICE", .element = "<QelNotice/>"}); },
       {"NOTICE", 'X', "<QelNotice/>"}},
      {"allocation",
       [](RouterOutbox &o) { return o.Allocation({.destination = "ALLOC", .element = "<Alloc/>"}); },
       {"ALLOC", 'X', "<Alloc/>"}},
      {"text message",
       [](RouterOutbox &o) { return o.TextMessage({.destination = "QelID", .kind = 'J', .text = "qelID={}"}); },
       {"QelID", 'J', "qelID={}"}},
  };
}

TEST(RouterOutbox, EveryOperationHandsItsMessageToTheSessionAsItIs) {
  for (const Operation &op : Operations()) {
    SCOPED_TRACE(op.name);
    RecordingRouterLink link;
    RouterOutbox outbox(&link);
    EXPECT_TRUE(outbox.HasSession());
    EXPECT_EQ(op.send(outbox), RouterOutbox::kSent);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].destination, op.wire.destination);
    EXPECT_EQ(link.sent[0].type, op.wire.kind);
    EXPECT_EQ(link.sent[0].body, op.wire.text);
    // The session's refusal comes back unchanged.
    link.result = 4;
    EXPECT_EQ(op.send(outbox), 4);
    EXPECT_EQ(link.sent.size(), 1u);
  }
}

TEST(RouterOutbox, NoSessionIsAFailedSendForEveryOperation) {
  for (const Operation &op : Operations()) {
    SCOPED_TRACE(op.name);
    RouterOutbox none(static_cast<OrderRouterLink *>(nullptr));
    EXPECT_FALSE(none.HasSession());
    EXPECT_EQ(op.send(none), RouterOutbox::kNoSession);
    RouterOutbox noClient(static_cast<dov::RouterClient *>(nullptr));
    EXPECT_EQ(op.send(noClient), RouterOutbox::kNoSession);
    none.RunSessionDuty(); // nothing to run, nothing breaks
  }
}

TEST(RouterOutbox, FollowsTheSessionAsItComesAndGoes) {
  RecordingRouterLink link;
  bool up = false;
  RouterOutbox outbox([&]() -> OrderRouterLink * { return up ? &link : nullptr; });
  EXPECT_EQ(outbox.Element({.destination = "D", .element = "<A/>"}), RouterOutbox::kNoSession);
  up = true;
  EXPECT_EQ(outbox.Element({.destination = "D", .element = "<B/>"}), RouterOutbox::kSent);
  outbox.RunSessionDuty();
  EXPECT_EQ(link.timerDuties, 1);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].body, "<B/>");
}

TEST(RouterOutbox, StampsOnlyWhatWasSent) {
  RecordingRouterLink link;
  RouterOutbox outbox(&link);
  EXPECT_EQ(outbox.LastSendTime(), 0);
  outbox.NewOrder({.destination = "N", .text = "1", .stamp = {.newYorkTime = 100, .tick = 1000, .counted = true}});
  EXPECT_EQ(outbox.LastSendTime(), 100);
  EXPECT_EQ(outbox.CountedSends(), 1u);
  // An admin text counts for the rate window but is not the last order.
  outbox.Admin({.destination = "N", .text = "ADMIN", .stamp = {.newYorkTime = 200, .tick = 1500, .counted = true}});
  EXPECT_EQ(outbox.LastSendTime(), 100);
  EXPECT_EQ(outbox.CountedSends(), 2u);
  // An order outside the rate rule is the last order but is not counted.
  outbox.NewOrder({.destination = "N", .text = "2", .stamp = {.newYorkTime = 300, .tick = 1600}});
  EXPECT_EQ(outbox.LastSendTime(), 300);
  EXPECT_EQ(outbox.CountedSends(), 2u);
  // A refused send stamps nothing.
  link.result = 2;
  outbox.NewOrder({.destination = "N", .text = "3", .stamp = {.newYorkTime = 400, .tick = 1700, .counted = true}});
  EXPECT_EQ(outbox.LastSendTime(), 300);
  EXPECT_EQ(outbox.CountedSends(), 2u);
  // The window forgets sends older than it, and keeps one exactly at its edge.
  EXPECT_EQ(outbox.CountedSendsWithin(3000, 2000), 2u);
  EXPECT_EQ(outbox.CountedSendsWithin(3001, 2000), 1u);
  EXPECT_EQ(outbox.CountedSendsWithin(3501, 2000), 0u);
}

} // namespace
} // namespace qel

/*
 * Runs olvBusinessLogic against a fake host that plays its collaborators and records what reaches
 * them. A table of cases sets the host's switches, changes one order's price and compares the
 * result with the number of sends, child prices, cancels, questions and messages. Two further
 * tests look at the content and failures of a replace, and at how a related order enters the
 * change request. Each test builds its own host, so no records carry over between cases.
 */
#include "app/blotter/logic/OlvBusinessLogic.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "libdov/log/testing/ScopedBugOut.h"

namespace qel {
namespace {

// The first part sets up the host, with answerYes as the reply to a question; the part from
// expected on holds the result and the counts. The rows are filled by position, so swapping two of
// the bools would still compile and quietly test another case.
struct PriceChangeCase {
  const char *name;
  bool child;
  bool stingy;
  bool outsideParent;
  bool parentFromOms;
  bool confirmTransmit;
  bool answerYes;
  std::string parentName;
  bool expected;
  size_t sent;
  size_t childPrices;
  size_t cancels;
  size_t questions;
  size_t messages;
};

class BlotterLogicTest : public ::testing::TestWithParam<PriceChangeCase> {
protected:
  // m_order works on the record that m_record owns, so m_record has to be declared before it:
  // members are initialized in the order of declaration. The same holds for m_host and m_logic.
  BlotterLogicTest() : m_record(std::make_unique<OrderData>()), m_order(m_record.get()) {
    m_record->branch = "ABC";
    m_record->sequence = 12;
    m_record->symbol = "IBM";
    m_record->quantity = 100;
  }
  dov::ScopedBugOut m_log;
  FakeBlotterLogicHost m_host;
  olvBusinessLogic m_logic{m_host.Roles()};
  std::unique_ptr<OrderData> m_record;
  DotOrderImpl m_order;
};

TEST_P(BlotterLogicTest, ChoosesThePathOfTheChange) {
  const PriceChangeCase &c = GetParam();
  m_host.child = c.child;
  m_host.stingy = c.stingy;
  m_host.outsideParent = c.outsideParent;
  m_host.parentFromOms = c.parentFromOms;
  m_host.confirmTransmit = c.confirmTransmit;
  m_host.answerYes = c.answerYes;
  m_host.parentName = c.parentName;
  EXPECT_EQ(m_logic.ChangeOrderPrice(m_order, "10.25"), c.expected);
  EXPECT_EQ(m_host.sent.size(), c.sent);
  EXPECT_EQ(m_host.childPrices.size(), c.childPrices);
  EXPECT_EQ(m_host.cancelled.size(), c.cancels);
  // The number of re-sends is checked against the number of cancels, since each stingy cancel must
  // have exactly one re-send registered with it.
  EXPECT_EQ(m_host.stingyResends.size(), c.cancels);
  EXPECT_EQ(m_host.questions.size(), c.questions);
  EXPECT_EQ(m_host.messages.size(), c.messages);
}

// Some rows settle which rule comes first. An order that is both child and stingy is cancelled and
// does not go through its parent, and an outside parent from the OMS gets a message, not a
// question. A child with no parent name fails without asking or sending anything.
INSTANTIATE_TEST_SUITE_P(
    Paths, BlotterLogicTest,
    ::testing::Values(
        PriceChangeCase{"PlainReplace", false, false, false, false, false, true, "P1", true, 1, 0, 0, 0, 0},
        PriceChangeCase{"ChildThroughParent", true, false, false, false, false, true, "P1", true, 0, 1, 0, 0, 0},
        PriceChangeCase{"ChildOutsideAnsweredNo", true, false, true, false, false, false, "P1", false, 0, 0, 0, 1, 0},
        PriceChangeCase{"ChildOutsideAnsweredYes", true, false, true, false, false, true, "P1", true, 0, 1, 0, 1, 0},
        PriceChangeCase{"ChildWithoutParent", true, false, false, false, false, true, "", false, 0, 0, 0, 0, 0},
        PriceChangeCase{"StingyCancelsOnce", false, true, false, false, false, true, "P1", true, 0, 0, 1, 0, 0},
        PriceChangeCase{"StingyConfirmedNo", false, true, false, false, true, false, "P1", false, 0, 0, 0, 1, 0},
        PriceChangeCase{"StingyChildCancels", true, true, false, false, true, true, "P1", true, 0, 0, 1, 1, 0},
        PriceChangeCase{"OmsParentOutside", false, false, true, true, false, true, "P1", false, 0, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<PriceChangeCase> &row) { return std::string(row.param.name); });

TEST(BlotterLogic, ReplaceCarriesTheNewPriceAndARefusedSendIsFalse) {
  dov::ScopedBugOut log;
  FakeBlotterLogicHost host;
  olvBusinessLogic logic(host.Roles());
  auto record = std::make_unique<OrderData>();
  record->symbol = "IBM";
  DotOrderImpl order(record.get());
  ASSERT_TRUE(logic.ChangeOrderPrice(order, "10.25"));
  EXPECT_EQ(host.sent.front(), "10.25 NYSE");
  EXPECT_EQ(host.history.front(), "IBM");
  host.sendResult = false;
  EXPECT_FALSE(logic.ChangeOrderPrice(order, "10.30"));
  host.canBuild = false;
  EXPECT_FALSE(logic.ChangeOrderPrice(order, "10.35"));
  // The refused send of "10.30" is still recorded by the host, which makes two with "10.25".
  // "10.35" fails while the request is built and never gets as far as a send.
  EXPECT_EQ(host.sent.size(), 2U);
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// The related order fits up to 15 characters: "ABCDEFGHIJ-1234" has exactly 15 and is taken, one
// digit more is refused, not cut. A blank inside it is refused as well.
TEST(BlotterLogic, ChangePriceRequestTakesTheRelatedOrderWholeOrNotAtAll) {
  struct Case {
    const char *name;
    bool canBuild;
    std::string related;
    bool built;
    std::string itemR;
  };
  const Case cases[] = {
      {"no related order", true, "", true, ""},
      {"a related order", true, "ABC-12", true, "ABC-12"},
      {"fifteen characters", true, "ABCDEFGHIJ-1234", true, "ABCDEFGHIJ-1234"},
      {"too long for the item", true, "ABCDEFGHIJ-12345", false, ""},
      {"with a blank", true, "AB 12", false, ""},
      {"no request", false, "ABC-12", false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dov::ScopedBugOut log;
    FakeBlotterLogicHost host;
    host.canBuild = c.canBuild;
    olvBusinessLogic logic{host.Roles()};
    OrderData record;
    record.branch = "ABC";
    record.sequence = 12;
    record.symbol = "IBM";
    record.quantity = 100;
    DotOrderImpl order(&record);
    NewOrderRequest request;
    // The request starts with a price of its own so that a failed build can be seen to leave it
    // alone: it must still read "9.50", the two-decimal form of "9.5".
    request.SetPriceText("9.5");
    ASSERT_EQ(logic.BuildChangePriceRequest(order, "10.25", c.related, request), c.built);
    if (!c.built) {
      EXPECT_EQ(request.GetPriceText(), "9.50");
      continue;
    }
    EXPECT_EQ(request.GetPriceText(), "10.25");
    EXPECT_NE(request.FormatCustomerExtra("ST1").find(c.related.empty() ? "" : "R-" + c.itemR), std::string::npos);
  }
}

} // namespace
} // namespace qel

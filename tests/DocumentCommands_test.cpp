// The document on the local test router: what the router publishes of the
// trader's prohibited symbols and order rejects reaches the send path's
// list and the trader's screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendPathState.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

using Symbols = std::vector<std::string>;

class DocumentCommandsOnRouterTest : public testkit::RouterDayTest {
protected:
  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    LogOnToRouter("ST1");
    return true;
  }
  void Publish(char type, const std::string &body) {
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", type, body));
  }
  // The trader's customer list names the account; true once applied.
  bool MakeCustomer(const std::string &account) {
    Publish('L', "TC_LCL_MSG AB TR1 " + account);
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count(account) != 0; }, 30'000, 10);
  }
  // A dialect message of 300 IBM at 20 for the account, with the fields given.
  std::string Fix(const std::string &account, const std::string &fields) const {
    return "<DOVFIX 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"" + account + "\" 116=\"TR1\" 60=\"" +
           std::to_string(m_date) + "-10:00:00\" 38=\"300\" 44=\"20\" " + fields + "/>";
  }
  size_t RejectBoxes() const {
    size_t count = 0;
    for (const auto &box : m_ports.notifier.boxes)
      count += box.caption == "Reject";
    return count;
  }
};

TEST_F(DocumentCommandsOnRouterTest, ProhibitedSymbolsOfThisBranchAndTraderReplaceTheSendPathsList) {
  ASSERT_TRUE(Start());
  const Symbols &list = m_doc->SendState().routerProhibitedSymbols;
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR1"><ProhibitedSymbol Symbol="IBM"/>)"
               R"(<ProhibitedSymbol Symbol="A,B"/><ProhibitedSymbol Symbol="MS*"/></Trader></ProhibitedSymbols>)");
  ASSERT_TRUE(m_loop.RunUntil([&] { return !list.empty(); }, 30'000, 10));
  EXPECT_EQ(list, (Symbols{"IBM", "MS*"}));

  // Another branch (letter case counts) and another trader leave it; the
  // customer list after them shows they were read.
  Publish('X', R"(<ProhibitedSymbols Br="ab"><Trader Tr="TR1"/></ProhibitedSymbols>)");
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR2"/></ProhibitedSymbols>)");
  ASSERT_TRUE(MakeCustomer("ACC1"));
  EXPECT_EQ(list, (Symbols{"IBM", "MS*"}));

  // This trader with no symbols empties it.
  Publish('X', R"(<ProhibitedSymbols Br="AB"><Trader Tr="TR1"/></ProhibitedSymbols>)");
  EXPECT_TRUE(m_loop.RunUntil([&] { return list.empty(); }, 30'000, 10));
}

TEST_F(DocumentCommandsOnRouterTest, AFreshRejectOfTheTradersAccountPopsUpAndNoOtherDoes) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  const std::string id = m_letters + "-AB-9";
  Publish('X', Fix("ACC1", "35=\"D\" 11=\"" + id + "\""));
  Publish('X', Fix("ACC1", "35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-NO %s%n\" 11=\"" + id + "\""));
  ASSERT_TRUE(m_loop.RunUntil([&] { return RejectBoxes() == 1; }, 30'000, 10))
      << ::testing::PrintToString(m_ports.frame.notices);
  const auto &box = m_ports.notifier.boxes.back();
  EXPECT_NE(box.text.find("Reject of order AB-9:"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("REJ-NO %s%n"), std::string::npos) << box.text;

  // A reject of an account that is not the trader's stays in the notices.
  const std::string other = m_letters + "-AB-10";
  Publish('X', Fix("ACC9", "35=\"D\" 11=\"" + other + "\""));
  Publish('X', Fix("ACC9", "35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-OTHER\" 11=\"" + other + "\""));
  ASSERT_TRUE(m_loop.RunUntil(
      [&] {
        for (const std::string &notice : m_ports.frame.notices)
          if (notice.find("REJ-OTHER") != std::string::npos)
            return true;
        return false;
      },
      30'000, 10));
  EXPECT_EQ(RejectBoxes(), 1u);
}

} // namespace

// Baskets leave a real document for the local test router on loopback: a
// send of one order per line priced from the ticket's basis, a change that
// cancels and replaces the working orders, and a back-out that cancels what
// is open and reverses what was executed. The credit check stops a basket
// before any of its orders leaves. The recorded bodies are read back as the
// router reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/testing/FakeBaskets.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/quote3/QuoteServer.h"

using namespace qel;

namespace {

// Gives the document what a basket needs to leave it: a customer account, a credit limit, scripted
// dialogs, a basket book and served quotes. A test fills in a dialog's answer, calls the
// document's command and reads the recorded messages.
class BasketsTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->OnTraderCustomerListMessage("TCL ABC TRADER1 ACC1");
    // The limit is wide enough not to stand in the way of most tests. The credit tests parse
    // another one for the same account, which then applies in its place.
    m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"ACC1\" GL=\"10000000\" LL=\"-10000000\"/>");
    m_doc->Side().SetOrderEntryDialogs(&m_entryDialogs);
    m_doc->Baskets().SetPorts({&m_dialogs, &m_book});
    // The lines are priced from the document's own securities, which the
    // local stock quote server feeds.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|vZp=25.00|}"));
    // The expected prices below come from these two quotes: IBM is 25.40 bid, 25.50 ask, 25.45
    // last, and GE is 10.10, 10.20 and 10.15.
    ASSERT_NO_FATAL_FAILURE(Quote("GE", "{vBp=10.10|vAp=10.20|vLp=10.15|vZp=10.00|}"));
  }

  // Fills the one ticket the scripted dialog hands out and returns it by reference, so a test can
  // add to it before the command runs. Fields not set here, such as up and cents, keep what an
  // earlier call left in them.
  BasketOrderTicket &Ticket(const char *side, const char *basis) {
    BasketOrderTicket &t = m_dialogs.ticket;
    t.result = 1;
    t.basket = &m_basket;
    t.account = "ACC1";
    t.side = side;
    t.priceBasis = basis;
    t.destination = "INET";
    t.basketId = "AB";
    t.branch = "ABC";
    t.timeInForce = "DAY";
    return t;
  }

  // Serves both the change and the back-out dialog. It carries no destination or account; the
  // orders sent for it are expected at INET, where the working orders went.
  BasketRepriceChoice &Choice(BasketRepriceChoice &choice, const char *basis) {
    choice.result = 1;
    choice.basket = &m_basket;
    choice.priceBasis = basis;
    return choice;
  }

  // A working order of basket AB as the router reported it.
  DotOrder *AddOrder(int32_t sequence, const char *side, int32_t quantity, const char *symbol, const char *price,
                     int32_t executed) {
    // The order is put straight into the main collection and not sent, so the router's record
    // holds only what the command under test sends.
    auto d = std::make_unique<OrderData>();
    d->branch = "ABC";
    d->sequence = sequence;
    // The date and sequence identify the order when it is replaced: 26, 1, 5 and sequence 41 come
    // back as "RE ABC 41/010526".
    d->orderYear = 26;
    d->orderMonth = 1;
    d->orderDay = 5;
    d->sideWord = side;
    d->quantity = quantity;
    d->symbol = symbol;
    d->priceText = price;
    d->timeInForce = "DAY";
    d->account = "ACC1";
    d->thirdIdentityPart = "AB";
    d->itemS = "STA1";
    d->trader = "TRADER1";
    d->targetLocation = "INET";
    d->destinationFirm = "DOV";
    d->executed = executed;
    // An average price goes only with executed shares; an order with none keeps 0.
    d->averagePrice = executed > 0 ? 25 : 0;
    // The collection takes ownership, so the returned pointer is for looking only and must not be
    // deleted.
    return m_doc->Desk().MainOrders().AddOrder(std::move(d));
  }

  // A body that does not parse is recorded as a failure together with its text, but the message is
  // still returned, so the caller's field checks run too.
  static std::unique_ptr<dov::CZovevFIX> Parse(const std::string &body) {
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    EXPECT_GT(message->Parse(body, false), 0) << body;
    return message;
  }

  plat::ScriptedPromptService m_prompt;
  // Declared after m_prompt, so it is destroyed first and the scripted service is still alive
  // while its scope ends.
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  ScriptedOrderEntryDialogs m_entryDialogs;
  ScriptedBasketDialogs m_dialogs;
  FakeBasketBook m_book;
  FakeBasketOfLines m_basket;
};

TEST_F(BasketsTest, ABasketGoesOutOneOrderPerLineInOrder) {
  m_basket.Add("IBM", 300);
  m_basket.Add("GE", 500);
  BasketOrderTicket &t = Ticket("BUY", "BID");
  t.up = true;
  t.cents = 2;
  m_doc->OnBasketOrder();
  ASSERT_TRUE(Received(2));
  // Two orders are already there; the extra half second lets a surplus one arrive, so that the
  // count of exactly two means something.
  m_loop.AdvanceMs(500);
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 2u);
  const char *symbols[] = {"IBM", "GE"};
  const char *quantities[] = {"300", "500"};
  // The bid plus the ticket's 2 cents up: 25.40 + 0.02 for IBM and 10.10 + 0.02 for GE.
  const double prices[] = {25.42, 10.12};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].destination, "INET");
    const auto order = Parse(sent[i].body);
    // These are FIX tags: 35 is the message type, with D for a new single order, 55 the symbol, 38
    // the quantity and 44 the price.
    EXPECT_STREQ(order->GetFieldText(35), "D");
    EXPECT_STREQ(order->GetFieldText(55), symbols[i]);
    EXPECT_STREQ(order->GetFieldText(38), quantities[i]);
    EXPECT_NEAR(std::atof(order->GetFieldText(44)), prices[i], 1e-9) << sent[i].body;
    EXPECT_NE(sent[i].body.find("AB"), std::string::npos) << sent[i].body;
  }
  EXPECT_EQ(m_basket.lines[0]->sent, 300);
  EXPECT_EQ(m_basket.lines[1]->sent, 500);
  EXPECT_DOUBLE_EQ(m_basket.percentSent, 100);
  // The definition is recorded once for the whole basket, not once per line.
  EXPECT_EQ(m_book.definitions.size(), 1u);
}

// Lines priced at their last trade, and the basket's credit check values
// the batch at those prices: 300 IBM at 25.45 and 500 GE at 10.15 are
// 12,710 dollars, over a 10,000 limit and within a 20,000 one.
TEST_F(BasketsTest, ABasketAtTheLastIsPricedAndCreditCheckedAtTheServedLasts) {
  m_basket.Add("IBM", 300);
  m_basket.Add("GE", 500);
  m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"ACC1\" GL=\"10000\" LL=\"-10000000\"/>");
  Ticket("BUY", "LAST");
  m_doc->OnBasketOrder();
  // Waiting for orders that must not come needs a fixed stretch of time; checking at once would
  // pass even if they were merely late.
  m_loop.AdvanceMs(1'000);
  EXPECT_TRUE(Orders().empty());
  ASSERT_FALSE(m_prompt.shown().empty());
  EXPECT_NE(m_prompt.shown().back().text.find("no orders will be sent"), std::string::npos)
      << m_prompt.shown().back().text;

  // The refusal from the first round is dropped, and the same basket is tried again: 300 x 25.45
  // is 7,635 and 500 x 10.15 is 5,075, which now fits.
  m_prompt.Clear();
  m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"ACC1\" GL=\"20000\" LL=\"-10000000\"/>");
  Ticket("BUY", "LAST");
  m_doc->OnBasketOrder();
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 2; }));
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NEAR(std::atof(Parse(sent[0].body)->GetFieldText(44)), 25.45, 1e-9) << sent[0].body;
  EXPECT_NEAR(std::atof(Parse(sent[1].body)->GetFieldText(44)), 10.15, 1e-9) << sent[1].body;
}

// The entries are fetched anew on each lookup, so a change of ports shows at once. An unknown id
// is a failure of its own; otherwise a missing command would pass for a greyed one.
TEST_F(BasketsTest, TheBasketCommandsAreGreyedWithoutTheBasketWindows) {
  auto enabled = [&](int id) {
    for (const qel::DocumentCommandEntry &e : m_doc->Side().OrderCommandEntries())
      if (e.id == id)
        return e.enabled();
    ADD_FAILURE() << "no command " << id;
    return false;
  };
  const int ids[] = {qel::DocumentSide::kCmdBasketOrder, qel::DocumentSide::kCmdChangeBasket,
                     qel::DocumentSide::kCmdBasketsBackout};
  for (int id : ids)
    EXPECT_TRUE(enabled(id)) << id;
  m_doc->Baskets().SetPorts({});
  for (int id : ids)
    EXPECT_FALSE(enabled(id)) << id;
}

// An account change with no group of its kind to move stays greyed; each
// command follows only its own kind.
TEST_F(BasketsTest, TheAccountChangeCommandsAreGreyedWithoutAGroupToMove) {
  auto enabled = [&](int id) {
    for (const qel::DocumentCommandEntry &e : m_doc->Side().OrderCommandEntries())
      if (e.id == id)
        return e.enabled();
    ADD_FAILURE() << "no command " << id;
    return false;
  };
  using Doc = qel::DocumentSide;
  const int ids[] = {Doc::kCmdChangeSpreadAccount, Doc::kCmdChangeCrossAccount, Doc::kCmdChangeBasketAccount};
  for (int id : ids)
    EXPECT_FALSE(enabled(id)) << id;
  // The predicates capture these flags by reference, so flipping a flag changes the commands'
  // state without setting the groups again.
  bool spreads = false, crosses = false, baskets = false;
  qel::GroupAccounts groups;
  groups.anySpread = [&] { return spreads; };
  groups.anyCross = [&] { return crosses; };
  groups.anyBasket = [&] { return baskets; };
  m_doc->Side().SetGroupAccounts(groups);
  for (int id : ids)
    EXPECT_FALSE(enabled(id)) << id;
  const struct {
    bool *kind;
    int id;
  } kinds[] = {{&spreads, Doc::kCmdChangeSpreadAccount},
               {&crosses, Doc::kCmdChangeCrossAccount},
               {&baskets, Doc::kCmdChangeBasketAccount}};
  // One kind is switched on at a time and all three commands are checked against it, so a command
  // wired to another kind's predicate would fail.
  for (const auto &k : kinds) {
    *k.kind = true;
    for (int id : ids)
      EXPECT_EQ(enabled(id), id == k.id) << "with " << k.id << ", command " << id;
    *k.kind = false;
  }
  // Empty predicates must count as having no group, just like predicates that answer false.
  m_doc->Side().SetGroupAccounts({});
  for (int id : ids)
    EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(BasketsTest, ABasketStoppedByTheCreditCheckSendsNothing) {
  m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"ACC1\" GL=\"1000\" LL=\"-100000\"/>");
  m_doc->Positions().AddStartPosition("ACC1", "IBM", 20, -200, "USD", -1);
  // At the served prices 200 GE cost over 2,000 dollars, against a GL of 1,000.
  m_basket.Add("GE", 200);
  Ticket("BUY", "MKT");
  m_doc->OnBasketOrder();
  m_loop.AdvanceMs(1'000);
  // The router's whole record is checked here, not only its orders, so nothing of any kind may
  // have left.
  EXPECT_TRUE(m_router->Received().empty());
  ASSERT_FALSE(m_prompt.shown().empty());
  EXPECT_NE(m_prompt.shown().back().text.find("no orders will be sent"), std::string::npos);
  EXPECT_EQ(m_basket.lines[0]->sent, 0);
}

TEST_F(BasketsTest, AChangeCancelsAndReplacesTheWorkingOrders) {
  // 100 of the 300 are executed, so only the remaining 200 are replaced, at the ask of 25.50.
  AddOrder(41, "BUY", 300, "IBM", "25.30", 100);
  AddOrder(42, "BUY", 200, "GE", "10.00", 200); // filled: nothing to change
  m_prompt.QueueAnswer(plat::kIdYes);           // "You are about to CHANGE"
  Choice(m_dialogs.change, "ASK");
  m_doc->OnChangeBasket();
  ASSERT_TRUE(Received(1));
  m_loop.AdvanceMs(500);
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].destination, "INET");
  // A basket order of the text form is replaced in the text form.
  EXPECT_EQ(sent[0].type, 'O');
  // The text shows both prices: the new one in the order line and the old 25.30 after CXL, with
  // the replaced order named after RE.
  EXPECT_EQ(sent[0].body, "DOV\nABC !SEQ!\n\nBUY\n200 IBM 25.50\nDAY A\nCXL 25.30\n\nACC1.TRADER1.AB \nRE ABC "
                          "41/010526\n");
}

TEST_F(BasketsTest, ABackOutCancelsOpenLinesThenReversesExecutions) {
  AddOrder(51, "BUY", 300, "IBM", "25.30", 100); // partly executed
  AddOrder(52, "BUY", 200, "GE", "10.00", 200);  // fully executed
  m_prompt.QueueAnswer(plat::kIdYes);            // "You are about to BACKOUT"
  Choice(m_dialogs.backout, "MKT");
  m_doc->OnBasketsBackout();
  // Three messages are due: one cancel for the 200 IBM still open, then one reversal for each
  // order with executions, 100 IBM and 200 GE.
  ASSERT_TRUE(Received(3));
  m_loop.AdvanceMs(500);
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].type, 'O');
  EXPECT_NE(sent[0].body.find("\nCXL BUY\n200 IBM 25.30\n"), std::string::npos) << sent[0].body;
  const char *symbols[] = {"IBM", "GE"};
  const char *quantities[] = {"100", "200"};
  // Index 0 is the cancel, so the reversals start at 1 and their expected values are found at i -
  // 1.
  for (size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto reversal = Parse(sent[i].body);
    EXPECT_STREQ(reversal->GetFieldText(35), "D");
    EXPECT_STREQ(reversal->GetFieldText(54), "2"); // sell
    EXPECT_STREQ(reversal->GetFieldText(55), symbols[i - 1]);
    EXPECT_STREQ(reversal->GetFieldText(38), quantities[i - 1]);
    EXPECT_STREQ(reversal->GetFieldText(40), "1"); // market
    // The reversals go out under ABB, not under the AB of the orders they undo.
    EXPECT_NE(sent[i].body.find("ABB"), std::string::npos) << sent[i].body;
  }
  // The dialogs record one instruction for the whole back-out, although three messages were sent.
  EXPECT_EQ(m_dialogs.instructions.size(), 1u);
}

} // namespace

// Crosses in a document on the local test router: a whole cross leaves as
// its "<Cross" element, then its buy leg, then its sell leg, byte for byte
// at the router; a sell leg that fails takes the cross back (its cancel
// element, then the cancel of the buy leg once the router has booked it);
// the cancel of a booked cross sends its cancel element, then the legs'
// cancels; a declined QVR question sends nothing; and the change of a cross's
// customer, chosen in its dialog, reaches the router as the cross's account
// change and each leg's, while a refused change sends nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/tools/crosses/CrossAccountChange.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/windows/CrossChangeCust.h"
#include "libdov/session/RouterClient.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The change dialog as the frame runs it: the real window over the
// document's crosses, its answer turned into the collection's cross.
class CrossOrdersChangeDialogs final : public OrderMessageDialogs, public CrossChooserView, public CustomerDialogView {
public:
  // Both references point into the document's modules and are kept for every later run of the
  // dialog.
  CrossOrdersChangeDialogs(CrossView &crosses, CrossAccountChangeSource &changes)
      : m_crosses(crosses), m_changes(changes) {}

  // These tests change a cross's customer only, so the other three dialogs answer with an empty
  // result.
  BustDialogResult RunBustOrderOnTheStreet(const BustDialogInput &) override { return {}; }
  SpreadChangeResult RunSpreadChangeCust() override { return {}; }
  BasketChangeResult RunBasketChangeCust() override { return {}; }
  CrossChangeResult RunCrossChangeCust() override {
    CCrossChangeCust dialog(fakes.services, *this, *this);
    // The script has to be queued before DoModal, which plays it on the dialog's surface and
    // returns only when the dialog has ended.
    fakes.dialogs.QueueScript([this](plat::FakeSurface &s, plat::CDialogModel &) {
      s.SetText(CCrossChangeCust::kCustomer, typed);
      s.Click(plat::kIdOk);
      // A refused customer can leave the dialog open after OK. Cancel then ends it, so DoModal
      // returns and the result below comes out empty.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    CrossChangeResult result;
    result.result = dialog.DoModal();
    if (!result.Ok() || !dialog.m_pCross)
      return {};
    // The dialog knows the cross only as a listing, so its key is used to fetch the collection's
    // own cross, the one the change works on.
    result.cross = m_changes.FindCrossForChange(dialog.m_pCross->key);
    result.account = dialog.GetCustomer();
    return result;
  }

  std::vector<CrossListing> ListCrosses() override { return m_crosses.ListCrosses(); }
  // The key is the station, an underscore and the group. It has to name the cross that
  // CrossCustomerChangeTest books, which is why that fixture sends the fixed group CAAC.
  std::string SelectedCrossKey() override { return "STA1_CAAC"; }
  bool IsMyBranch(const std::string &branch) override { return branch == "ABC"; }
  bool CanTradeAccount(const std::string &) override { return false; }
  std::vector<std::string> CustomerAccounts() const override { return {"ACC1", "ACC2", "NEW2"}; }
  // NEW2 is the one customer accepted besides those starting with ACC. "NEW 2", the empty text and
  // OTHER9 all fail here.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("ACC") || account == "NEW2"; }
  bool AllocationAll() const override { return false; }
  std::string TraderId() const override { return "TRADER1"; }
  bool MayChangeCommission() const override { return false; }
  bool ShowExtraCustomerField() const override { return false; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "ACC1"; }

  plat::FakeWindowServices fakes;
  std::string typed;

private:
  CrossView &m_crosses;
  CrossAccountChangeSource &m_changes;
};

// Logs a document on to the test router with a fixed clock, a quote for IBM and two customers,
// then offers helpers that build a cross and feed the router's answers back.
class CrossOrdersTest : public testkit::DocumentOnRouter {
protected:
  // The router's options and the clock are set in the constructor, so they are in place before any
  // SetUp runs. The time shows up again in the account change's header: 14:30 UTC on 12 March 2026
  // is 10:30 in New York, written "031226 1030".
  CrossOrdersTest() {
    m_routerOptions.answer_branch = "ABC";
    plat::SystemTime utc;
    utc.wYear = 2026;
    utc.wMonth = 3;
    utc.wDay = 12;
    utc.wHour = 14;
    utc.wMinute = 30;
    m_env.clock.SetUtc(utc);
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // A fatal assertion in the base's SetUp leaves only that function, so without this check the
    // lines below would go on with a document that may not exist.
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    // The bid of 25.40 and the ask of 25.50 lie around the legs' price of 25.45, so the price
    // filter lets the legs by.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    // The firm and the branch open the header of each account change, as in "KTW ABC", which the
    // customer change test compares.
    m_doc->Messages().Configure({.firmOnHeader = "KTW", .branchCode = "ABC"});
    // The appliers go in before the two customer messages below are handed to the document.
    m_doc->Side().InstallAppliers();
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    // Files ACC1, the buy customer, and then ACC2, the seller. The header's number and the end of
    // the message's id move together: 1 with QUE1-1, 2 with QUE1-2.
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
    header.number = 2;
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC2", header, "QUE1-2");
    m_view = m_doc->Modules().Find<CrossView>();
    m_changes = m_doc->Modules().Find<CrossAccountChangeSource>();
    ASSERT_NE(m_view, nullptr);
    ASSERT_NE(m_changes, nullptr);
  }

  // A leg of the cross: 500 IBM at 25.45 for the account, in the cross's
  // group.
  CrossLegSender Leg(const std::string &side, const std::string &account, const std::string &group, bool sends,
                     std::vector<QvrTexts> *texts = nullptr) {
    CrossLegSender leg;
    // The side, account and group are captured by value, so the sender may outlive the call that
    // made it. The texts vector is captured as a pointer and must stay alive until the leg has
    // been sent.
    leg.send = [this, side, account, group, sends, texts](const QvrTexts &qvr) {
      if (texts)
        texts->push_back(qvr);
      // This is how a test makes a leg fail: it reports false before any request is built, so
      // nothing of that leg reaches the router.
      if (!sends)
        return false;
      NewOrderRequest request;
      request.SetSideText(side);
      request.SetQuantity(500);
      request.SetSymbol("IBM");
      request.SetPriceText("25.45");
      request.SetCustomer(account);
      request.SetTimeInForce("DAY");
      request.SetStation("STA1");
      request.SetBranch("ABC");
      // The group ties the leg to its cross. It leaves in the order as "G-" and the group, for
      // example "G-CAAC".
      request.SetPingID(group);
      // The document's own result becomes the leg's result, so a refusal in the send path also
      // counts as a failed leg.
      return m_doc->SendNewOrder(&request, {.route = "NYSE",
                                            .rateLimitFlag = 1,
                                            .creditCheck = true,
                                            .limitCheck = true,
                                            .infoTime = qvr.time,
                                            .infoSource = qvr.source});
    };
    return leg;
  }
  // The element is written from these fields, while each leg builds its own request in Leg. The
  // quantity, price, symbol and customers stand in both places and have to be changed together.
  // Only the sell leg can be made to fail.
  WholeCross Cross(const std::string &group, bool sellSends) {
    return WholeCross{.destination = "NYSE",
                      .fields = {.quantity = 500,
                                 .priceText = "25.45",
                                 .buyBranch = "ABC",
                                 .sellBranch = "ABC",
                                 .buyCustomer = "ACC1",
                                 .sellCustomer = "ACC2",
                                 .trader = "TRADER1",
                                 .station = "STA1",
                                 .group = group,
                                 .timeInForce = "DAY",
                                 .symbol = "IBM",
                                 .crossType = {}},
                      .buy = Leg("BUY CROSS", "ACC1", group, true),
                      .sell = Leg("SL CROSS", "ACC2", group, sellSends)};
  }
  // What the router sent back so far, applied by the document.
  void TakeRouterAnswers(size_t count) {
    // The count is the total of answers since the start of the test, not the number of new ones.
    // Each booked leg brings two, its copy and its acknowledgement: 4 for a whole cross, 2 for a
    // buy leg alone.
    ASSERT_TRUE(RunUntil([&] { return m_station->got.size() >= count; })) << m_station->got.size();
    // Starts after the answers already applied, so none is fed to the document twice. It takes
    // whatever has arrived, even beyond the count.
    for (size_t i = m_applied; i < m_station->got.size(); ++i)
      m_doc->OnData(m_station->got[i].body, m_station->got[i].header, "");
    m_applied = m_station->got.size();
  }

  // What the user was shown and the router took, for a failure's message.
  std::string Seen() const {
    std::string all;
    for (const auto &prompt : m_prompts.shown())
      all += "[" + prompt.text + "]";
    for (const auto &message : m_router->Received())
      all += "{" + message.destination + ":" + message.body + "}";
    return all;
  }

  PassingCheckSteps m_checkSteps;
  plat::ScriptedPromptService m_prompts;
  // Declared after m_prompts because it refers to it: members are built in this order and
  // destroyed in the reverse one.
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  CrossView *m_view = nullptr;
  CrossAccountChangeSource *m_changes = nullptr;
  size_t m_applied = 0;
};

TEST_F(CrossOrdersTest, AWholeCrossLeavesElementFirstThenTheBuyAndTheSellLeg) {
  const std::string group = m_view->MakeCrossID();
  ASSERT_EQ(group.size(), 4u);
  EXPECT_EQ(m_view->SendWholeCross(Cross(group, true)), CrossSendOutcome::kSent) << Seen();
  ASSERT_TRUE(Received(3));
  // Runs what is still waiting on the loop, so that a surplus message would show in the exact
  // count below.
  m_loop.RunPending();
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].destination, "NYSE");
  EXPECT_EQ(sent[0].type, 'X');
  // Cnt is the number of legs. The cross type is empty here, so the element ends with the symbol
  // and has no XTy item.
  EXPECT_EQ(sent[0].body, "<Cross MTy=\"N\" Qty=\"500\" Prc=\"25.45\" BrnBuy=\"ABC\" BrnSl=\"ABC\" CusBuy=\"ACC1\" "
                          "CusSl=\"ACC2\" Trd=\"TRADER1\" Sta=\"STA1\" Grp=\"" +
                              group + "\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x");
  EXPECT_NE(sent[1].body.find("ACC1"), std::string::npos) << sent[1].body;
  EXPECT_NE(sent[2].body.find("ACC2"), std::string::npos) << sent[2].body;
  EXPECT_NE(sent[1].body.find("G-" + group), std::string::npos) << sent[1].body;
  // The router's copies of the legs file the cross.
  TakeRouterAnswers(4);
  // The lookup comes after the answers because it is the router's copies, not the send itself,
  // that file the cross.
  const std::optional<CrossListing> cross = m_view->FindCross("STA1", group);
  ASSERT_TRUE(cross);
  EXPECT_EQ(cross->branch, "ABC");
}

TEST_F(CrossOrdersTest, AFailedSellLegSendsTheCancelElementAndCancelsTheBuyLeg) {
  const std::string group = m_view->MakeCrossID();
  // The element and the buy leg have already left when the sell leg reports false, so the cross
  // has to be taken back rather than just dropped.
  EXPECT_EQ(m_view->SendWholeCross(Cross(group, false)), CrossSendOutcome::kLegFailed);
  ASSERT_TRUE(Received(3));
  m_loop.RunPending();
  auto sent = Orders();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NE(sent[0].body.find("MTy=\"N\""), std::string::npos);
  EXPECT_NE(sent[1].body.find("ACC1"), std::string::npos);
  // The third message is the cancel element, in the place where the sell leg would have been.
  EXPECT_EQ(sent[2].body, "<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"STA1\" Grp=\"" + group + "\" /> x");
  ASSERT_FALSE(m_prompts.shown().empty());
  EXPECT_EQ(m_prompts.last().text, kCrossTakenBackText);
  // The buy leg comes back from the router and is cancelled there.
  TakeRouterAnswers(2);
  // The buy leg's cancel is the fourth message and goes out only after the router's copy of that
  // leg has been applied.
  ASSERT_TRUE(Received(4));
  sent = Orders();
  ASSERT_EQ(sent.size(), 4u) << Seen();
  // In FIX, tag 35 is the message type and F is an order cancel request.
  EXPECT_NE(sent[3].body.find("35=\"F\""), std::string::npos) << sent[3].body;
}

// The cancel of a booked cross (command 20062, the blotter's cancel): the
// cancel element to the cross's route, then each open leg's cancel.
TEST_F(CrossOrdersTest, ACancelSendsTheCancelElementThenTheLegsCancels) {
  const std::string group = m_view->MakeCrossID();
  ASSERT_EQ(m_view->SendWholeCross(Cross(group, true)), CrossSendOutcome::kSent);
  ASSERT_TRUE(Received(3));
  TakeRouterAnswers(4);
  // Takes the crosses from the order commands' ports, so the test cancels through the same object
  // that the commands use.
  CrossBook *book = m_doc->Modules().Find<OrderCommands>()->Ports().crosses;
  ASSERT_NE(book, nullptr);
  const std::optional<std::string> key = book->FindCross("STA1", group);
  ASSERT_EQ(key, "STA1_" + group);
  // The element and the legs are already among the orders, so the checks below count from here.
  const size_t before = Orders().size();
  book->CancelCross(*key, false);
  // Three more messages are due: the cancel element and one cancel for each of the two legs.
  ASSERT_TRUE(Received(before + 3)) << Seen();
  m_loop.RunPending();
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), before + 3) << Seen();
  EXPECT_EQ(sent[before].type, 'X');
  EXPECT_EQ(sent[before].body, "<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"STA1\" Grp=\"" + group + "\" /> x");
  for (size_t i = before + 1; i < sent.size(); ++i)
    EXPECT_NE(sent[i].body.find("35=\"F\""), std::string::npos) << sent[i].body;
  // A second cancel within two seconds sends nothing.
  book->CancelCross(*key, false);
  m_loop.RunPending();
  // The total is unchanged, so the repeated cancel sent neither another element nor any leg's
  // cancel.
  EXPECT_EQ(Orders().size(), before + 3);
}

TEST_F(CrossOrdersTest, ADeclinedQvrQuestionSendsNothing) {
  const std::string group = m_view->MakeCrossID();
  WholeCross cross = Cross(group, true);
  // An empty optional stands for a declined question. Only the sell leg asks it, yet not even the
  // element may leave, so the question has to be settled before the first message is sent.
  cross.sell.askQvr = [] { return std::optional<QvrTexts>{}; };
  EXPECT_EQ(m_view->SendWholeCross(cross), CrossSendOutcome::kDeclined);
  // Gives a message sent by mistake time to reach the router before the check that there is none.
  m_loop.AdvanceMs(500);
  EXPECT_TRUE(Orders().empty());
}

// The cross CAAC of ACC1 and ACC2, its legs booked by the router.
class CrossCustomerChangeTest : public CrossOrdersTest {
protected:
  void SetUp() override {
    CrossOrdersTest::SetUp();
    if (HasFatalFailure())
      return;
    // The group is fixed instead of made by MakeCrossID, because the dialogs' selected key names
    // CAAC.
    ASSERT_EQ(m_view->SendWholeCross(Cross("CAAC", true)), CrossSendOutcome::kSent);
    ASSERT_TRUE(Received(3));
    TakeRouterAnswers(4);
    ASSERT_TRUE(m_view->FindCross("STA1", "CAAC"));
    // Taken once the cross is booked, so that AccountChanges passes over everything this setup
    // sent.
    m_before = m_router->Received().size();
    m_dialogs = std::make_unique<CrossOrdersChangeDialogs>(*m_view, *m_changes);
    m_dialogs->fakes.services.SetLoop(&m_loop);
    // The document gets a plain pointer, while the fixture keeps ownership of the dialogs.
    m_doc->Messages().SetDialogs(m_dialogs.get());
  }
  // The document goes first because it still holds the pointer to the dialogs.
  void TearDown() override {
    m_doc.reset();
    m_dialogs.reset();
  }
  // Picks the type L messages to AWY that arrived after the setup, in the order the router
  // received them.
  std::vector<qel::tools::StationMessage> AccountChanges() const {
    std::vector<qel::tools::StationMessage> out;
    const auto &received = m_router->Received();
    for (size_t i = m_before; i < received.size(); ++i)
      if (received[i].destination == "AWY" && received[i].type == 'L')
        out.push_back(received[i]);
    return out;
  }

  std::unique_ptr<CrossOrdersChangeDialogs> m_dialogs;
  size_t m_before = 0;
};

TEST_F(CrossCustomerChangeTest, TheChosenCustomerReachesTheRouterForTheCrossAndEachLeg) {
  m_dialogs->typed = "NEW2";
  m_doc->OnChangeCrossAccount();
  // One change for the cross and one for each of its two legs make three.
  ASSERT_TRUE(RunUntil([&] { return AccountChanges().size() >= 3; })) << m_router->Received().size();
  const auto got = AccountChanges();
  // Searching backwards from position 0 can match only at the start, so this compares a prefix.
  // The cross is named with its group before its station here, the reverse of its key STA1_CAAC.
  EXPECT_EQ(got[0].body.rfind("KTW ABC xxxx R 031226 1030\n\nCC_LCL_MSG ABC 0 Cross_CAAC_STA1 ", 0), 0u) << got[0].body;
  EXPECT_NE(got[0].body.find(" NEW2 NOEXCUST "), std::string::npos) << got[0].body;
  EXPECT_NE(got[1].body.find("\nCC_LCL_MSG ABC "), std::string::npos) << got[1].body;
  EXPECT_NE(got[1].body.find(" NEW2 NOEXCUST "), std::string::npos) << got[1].body;
  EXPECT_NE(got[2].body.find(" NEW2 NOEXCUST "), std::string::npos) << got[2].body;
}

TEST_F(CrossCustomerChangeTest, ARefusedChangeSendsNothing) {
  // The three cases are a name with a space in it, no name, and a well-formed name that is not one
  // of the trader's customers.
  for (const char *typed : {"NEW 2", "", "OTHER9"}) {
    SCOPED_TRACE(typed);
    m_dialogs->typed = typed;
    m_doc->OnChangeCrossAccount();
    m_loop.AdvanceMs(500);
    // The count runs from the setup and is not reset between rounds, so a change sent in one round
    // would fail the later rounds as well.
    EXPECT_TRUE(AccountChanges().empty());
  }
}

} // namespace

/*
 * Checks the order of steps in SendWholeCross and what it undoes or reports when one fails.
 * SendScript builds a cross whose callbacks write to a journal, and JournalStation writes the
 * station's steps to the same journal, so one comparison covers the whole sequence. The flags on
 * both choose which step fails. Each test builds the script first and then the station on its
 * journal, because the station and the callbacks hold references into the script.
 */
#include "app/tools/crosses/CrossSend.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/crosses/testing/FakeCrossView.h"

namespace qel {
namespace {

// A whole cross whose legs write what happens into one journal shared with
// the station, so the order of every step can be read back.
struct SendScript {
  std::vector<std::string> journal{};
  bool buySends = true;
  bool sellSends = true;
  bool buyAnswers = true;
  bool sellAnswers = true;
  // What each leg was handed, in sending order: index 0 is the buy leg, index 1 the sell leg when
  // both are sent.
  std::vector<QvrTexts> legTexts{};

  // The callbacks capture this, so the script must outlive the returned cross and must not be
  // moved while that cross is in use. The flags are read when a callback runs, so a test may set
  // them before or after this call.
  WholeCross Cross() {
    WholeCross cross;
    cross.destination = "NYSE";
    cross.fields = {.quantity = 100,
                    .priceText = "MKT",
                    .buyBranch = "ABC",
                    .sellBranch = "ABD",
                    .buyCustomer = "A100",
                    .sellCustomer = "B200",
                    .trader = "TR1",
                    .station = "ST1",
                    .group = "CAAC",
                    .timeInForce = "DAY",
                    .symbol = "XYZ",
                    .crossType = {}};
    cross.buy.askQvr = [this]() -> std::optional<QvrTexts> {
      journal.push_back("ask buy");
      if (!buyAnswers)
        return std::nullopt;
      // The two legs answer with different times and sources, so a swap of their texts would show
      // in the test that reads legTexts.
      return QvrTexts{.time = "093000", .source = "Phone"};
    };
    cross.sell.askQvr = [this]() -> std::optional<QvrTexts> {
      journal.push_back("ask sell");
      if (!sellAnswers)
        return std::nullopt;
      return QvrTexts{.time = "093100", .source = "Chat"};
    };
    cross.buy.send = [this](const QvrTexts &texts) {
      journal.push_back("buy");
      legTexts.push_back(texts);
      return buySends;
    };
    cross.sell.send = [this](const QvrTexts &texts) {
      journal.push_back("sell");
      legTexts.push_back(texts);
      return sellSends;
    };
    return cross;
  }
};

// The fake view's station, journalled.
class JournalStation final : public CrossSendStation {
public:
  explicit JournalStation(std::vector<std::string> &journal) : m_journal(journal) {}
  // Decides both the new cross and its cancel. A false value ends the send at the element, so the
  // cancel's kNoSession answer is not reached by the tests here.
  bool elementSends = true;
  std::vector<std::string> errors{};

  bool SendNewCross(const RouterNewCross &cross) override {
    m_journal.push_back("element to " + cross.destination);
    return elementSends;
  }
  int SendCrossCancel(const RouterCrossCancel &cancel) override {
    m_journal.push_back("cancel element to " + cancel.destination);
    cancels.push_back(cancel);
    return elementSends ? RouterOutbox::kSent : RouterOutbox::kNoSession;
  }
  std::vector<RouterCrossCancel> cancels{};
  void CancelSentLegs(const std::string &station, const std::string &group) override {
    m_journal.push_back("cancel legs " + station + "_" + group);
  }
  // Errors stay out of the journal; tests compare them separately, so a journal match alone says
  // nothing about what the user was told.
  void ShowCrossError(const std::string &text) override { errors.push_back(text); }

private:
  std::vector<std::string> &m_journal;
};

using Journal = std::vector<std::string>;

TEST(WholeCrossSend, AsksBothQuestionsFirstThenSendsElementBuyAndSell) {
  SendScript script;
  JournalStation station(script.journal);
  EXPECT_EQ(SendWholeCross(script.Cross(), station), CrossSendOutcome::kSent);
  EXPECT_EQ(script.journal, (Journal{"ask buy", "ask sell", "element to NYSE", "buy", "sell"}));
  ASSERT_EQ(script.legTexts.size(), 2u);
  EXPECT_EQ(script.legTexts[0].time, "093000");
  EXPECT_EQ(script.legTexts[0].source, "Phone");
  EXPECT_EQ(script.legTexts[1].time, "093100");
  EXPECT_EQ(script.legTexts[1].source, "Chat");
  EXPECT_TRUE(station.errors.empty());
}

// Clearing askQvr takes the path where Ask() returns empty texts without a call, and the send must
// still reach kSent.
TEST(WholeCrossSend, LegsWithoutAQuestionGoWithEmptyTexts) {
  SendScript script;
  WholeCross cross = script.Cross();
  cross.buy.askQvr = nullptr;
  cross.sell.askQvr = nullptr;
  JournalStation station(script.journal);
  EXPECT_EQ(SendWholeCross(cross, station), CrossSendOutcome::kSent);
  ASSERT_EQ(script.legTexts.size(), 2u);
  EXPECT_TRUE(script.legTexts[0].time.empty() && script.legTexts[0].source.empty());
}

TEST(WholeCrossSend, ADeclinedQuestionSendsNothing) {
  for (const bool declineBuy : {true, false}) {
    SCOPED_TRACE(declineBuy ? "buy declined" : "sell declined");
    SendScript script;
    // The flags are set as opposites, so exactly one leg declines in each round: with declineBuy
    // true, buyAnswers is false and sellAnswers is true.
    script.buyAnswers = !declineBuy;
    script.sellAnswers = declineBuy;
    JournalStation station(script.journal);
    EXPECT_EQ(SendWholeCross(script.Cross(), station), CrossSendOutcome::kDeclined);
    // A declined buy question must also keep the sell question from being asked, hence the single
    // entry. No error is expected either, as declining is the user's own choice.
    EXPECT_EQ(script.journal, (declineBuy ? Journal{"ask buy"} : Journal{"ask buy", "ask sell"}));
    EXPECT_TRUE(station.errors.empty());
  }
}

TEST(WholeCrossSend, ALegFailingAfterTheElementTakesTheCrossBack) {
  struct Case {
    const char *name;
    bool buySends;
    Journal journal;
  };
  const Case cases[] = {
      {"sell fails",
       true,
       {"ask buy", "ask sell", "element to NYSE", "buy", "sell", "cancel element to NYSE", "cancel legs ST1_CAAC"}},
      {"buy fails",
       false,
       {"ask buy", "ask sell", "element to NYSE", "buy", "cancel element to NYSE", "cancel legs ST1_CAAC"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SendScript script;
    script.buySends = c.buySends;
    // False in both cases: when the buy leg fails, the sell leg must not be tried, so its flag has
    // no effect and "sell" is missing from that journal.
    script.sellSends = false;
    JournalStation station(script.journal);
    EXPECT_EQ(SendWholeCross(script.Cross(), station), CrossSendOutcome::kLegFailed);
    EXPECT_EQ(script.journal, c.journal);
    EXPECT_EQ(station.errors, std::vector<std::string>{kCrossTakenBackText});
  }
}

TEST(WholeCrossSend, AnElementThatDoesNotLeaveSendsNoLeg) {
  SendScript script;
  JournalStation station(script.journal);
  station.elementSends = false;
  EXPECT_EQ(SendWholeCross(script.Cross(), station), CrossSendOutcome::kElementNotSent);
  // The journal ends at the element: no leg was tried and no cancel sent, as there is no cross to
  // take back.
  EXPECT_EQ(script.journal, (Journal{"ask buy", "ask sell", "element to NYSE"}));
  EXPECT_EQ(station.errors,
            std::vector<std::string>{"You are not hooked up to the server.  Error sending Cross Order."});
}

TEST(WholeCrossSend, AValueTheElementCannotCarryRefusesBeforeAnyQuestion) {
  SendScript script;
  WholeCross cross = script.Cross();
  // A '<' would open markup inside the element. The empty journal below shows that the field check
  // comes before both questions.
  cross.fields.buyCustomer = "A<1";
  JournalStation station(script.journal);
  EXPECT_EQ(SendWholeCross(cross, station), CrossSendOutcome::kRefused);
  EXPECT_TRUE(script.journal.empty());
  EXPECT_EQ(station.errors.size(), 1u);
}

// The cancel's fields are asked for with the new cross's: a cross whose
// cancel the router could not take never starts.
TEST(WholeCrossSend, AFieldTheCancelCannotCarryRefusesBeforeAnything) {
  // The three fields that SendWholeCross copies from the new cross into the cancel. Pointers to
  // members let one loop spoil a different field in each round and leave the other two valid.
  const struct {
    const char *name;
    std::string NewCrossFields::*field;
  } cases[] = {{"buying branch", &NewCrossFields::buyBranch},
               {"station", &NewCrossFields::station},
               {"group", &NewCrossFields::group}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SendScript script;
    WholeCross cross = script.Cross();
    cross.fields.*c.field = "A&1";
    JournalStation station(script.journal);
    EXPECT_EQ(SendWholeCross(cross, station), CrossSendOutcome::kRefused);
    EXPECT_TRUE(script.journal.empty());
    EXPECT_EQ(station.errors, std::vector<std::string>{kCrossSendErrorText});
  }
}

// The cancel's branch must be the buying one, "ABC", and not the selling branch "ABD"; the script
// gives them different values so that a mix-up fails here.
TEST(WholeCrossSend, TheCancelNamesTheCrossAsTheNewCrossDid) {
  SendScript script;
  script.sellSends = false;
  JournalStation station(script.journal);
  EXPECT_EQ(SendWholeCross(script.Cross(), station), CrossSendOutcome::kLegFailed);
  ASSERT_EQ(station.cancels.size(), 1u);
  EXPECT_EQ(station.cancels[0].destination, "NYSE");
  EXPECT_EQ(station.cancels[0].branch, "ABC");
  EXPECT_EQ(station.cancels[0].station, "ST1");
  EXPECT_EQ(station.cancels[0].group, "CAAC");
}

TEST(WholeCrossSend, TheFakeViewRecordsWhatAWindowSends) {
  FakeCrossView view;
  // One id is queued, so the second draw finds none left and must give an empty string.
  view.ids = {"CAAA"};
  EXPECT_EQ(view.MakeCrossID(), "CAAA");
  EXPECT_EQ(view.MakeCrossID(), "");
  SendScript script;
  script.sellSends = false;
  EXPECT_EQ(view.SendWholeCross(script.Cross()), CrossSendOutcome::kLegFailed);
  // The sell leg fails, so two elements are expected: the new cross at index 0 and its cancel at
  // index 1.
  ASSERT_EQ(view.elements.size(), 2u);
  EXPECT_NE(view.elements[1].element.find("MTy=\"X\""), std::string::npos);
  EXPECT_EQ(view.cancelledGroups, std::vector<std::string>{"ST1_CAAC"});
}

} // namespace
} // namespace qel

/*
 * Runs the manager against a station double that passes each message through the real outbox and
 * keeps the text, so the tests read what the router would be sent. A fake clock on a Monday and a
 * temporary directory make the ids, dates and stored settings repeatable. Answers are built as
 * text and handed straight to the manager, and a window double notes the quote ids that reach it.
 * The last test does without the fixture because its manager has to die before its window.
 */
#include "app/trading/RSPManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class RSPManagerStation : public RSPStation {
public:
  std::string branch = "NYC";
  std::string trader = "JDOE";
  std::string station = "ST1";
  // Set to 0 to play a failed send; the message is still recorded in sent before the failure is
  // answered.
  int answer = 1;
  std::vector<std::pair<std::string, std::string>> sent; // destination, text

  std::string LogonBranch() override { return branch; }
  std::string TraderName() override { return trader; }
  std::string StationId() override { return station; }
  // Each message as the router's outbox writes it.
  int SendRspMessage(const RouterRspMessage &message) override {
    struct Wire final : OrderRouterLink {
      // A reference to the station's own vector, since the wire and the outbox live for one call
      // only.
      std::vector<std::pair<std::string, std::string>> &sent;
      explicit Wire(std::vector<std::pair<std::string, std::string>> &to) : sent(to) {}
      int Transmit(const std::string &destination, char type, const std::string &body) override {
        EXPECT_EQ(type, 'X');
        sent.emplace_back(destination, body);
        return RouterOutbox::kSent;
      }
      void RunTimerDuty() override {}
    } wire(sent);
    RouterOutbox outbox(&wire);
    // A message the outbox refuses answers as the document's send does: 0.
    return outbox.RspMessage(message) == RouterOutbox::kSent ? answer : 0;
  }
};

class RSPManagerWindow : public RSPInfoClient {
public:
  std::vector<std::string> quotes; // tag 117 of each answer
  void OnQuote(const dov::CDovFixExt &answer) override { quotes.push_back(answer.GetFieldText(dov::tag::kQuoteID)); }
};

// The tags of a sent message in their order, with their values (the
// writer's own time stamp, tag 60, left out).
std::vector<std::pair<int, std::string>> RSPManagerFields(const std::string &text) {
  dov::CDovFix message;
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
  EXPECT_GT(message.Parse(text, false), 0) << text;
  std::vector<std::pair<int, std::string>> fields;
  // Walks the tags as they stand in the message, so a comparison also fails when a field has
  // moved, not only when a value differs.
  for (int32_t tag : message.GetTagOrder())
    if (tag > 0 && tag != 60)
      fields.emplace_back(tag, message.GetFieldText(tag));
  return fields;
}

// Takes the full request id, station prefix included, because the manager files its requests under
// that. The quote id is free text by which a test tells the answers apart.
std::string RSPManagerAnswer(const std::string &requestId, const std::string &quoteId) {
  dov::CDovFix message;
  message.SetField(dov::tag::kMsgType, "S");
  message.SetField(dov::tag::kQuoteReqID, requestId);
  message.SetField(dov::tag::kQuoteID, quoteId);
  message.SetField(dov::tag::kBidPx, "10.01");
  message.SetField(dov::tag::kOfferPx, "10.05");
  std::string text;
  message.Format(text, false);
  return text;
}

class RSPManagerTest : public ::testing::Test {
protected:
  // At 14:00 UTC the calendar day is the same from UTC-12 to UTC+9, so the local date is the day
  // asked for in those zones.
  void SetDay(uint16_t day) {
    plat::SystemTime t;
    t.wYear = 2026;
    t.wMonth = 1;
    t.wDay = day;
    t.wHour = 14;
    m_clock.SetUtc(t);
  }
  // The "?" shows a key that was not written, which an empty default would hide.
  static std::string Stored(const char *key) { return dov::GetIniString("RSP", key, "?"); }

  // Members are destroyed from the last up: the manager goes before its station, and the scope
  // that installs the clock goes before the clock.
  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock; // Monday 01/05/26
  plat::ScopedClock m_scoped{m_clock};
  RSPManagerStation m_station;
  RSPManager m_manager{&m_station};
};

} // namespace

TEST_F(RSPManagerTest, QuoteIdsRunFromHAAAAEachDayAndStopBeforeTheLast) {
  EXPECT_EQ(m_manager.GetQuoteID(), "HAAAA");
  EXPECT_EQ(m_manager.GetQuoteID(), "HAAAB");
  EXPECT_EQ(Stored("GroupIDDate"), "01/05/26");

  // The letters count like digits: Z goes back to A and carries one to the left, so HAAAZ is
  // followed by HAABA.
  dov::WriteIniString("RSP", "GroupID", "HAAAZ");
  EXPECT_EQ(m_manager.GetQuoteID(), "HAABA");

  // The next id would be HZZZZ, which is not handed out. The stored id stays as it was, so the
  // refusal does not move the series.
  dov::WriteIniString("RSP", "GroupID", "HZZZY");
  EXPECT_EQ(m_manager.GetQuoteID(), "");
  EXPECT_EQ(Stored("GroupID"), "HZZZY");

  dov::WriteIniString("RSP", "GroupID", "HABC"); // four letters
  EXPECT_EQ(m_manager.GetQuoteID(), "HAAAA");

  // The date is tested first: even a hand-written last id of another day
  // starts the series again.
  for (const char *stored : {"HZZZY", "HZZZZ"}) {
    // Written again on each pass, because the GetQuoteID call of the pass before leaves today's
    // date in the settings.
    dov::WriteIniString("RSP", "GroupIDDate", "01/04/26");
    dov::WriteIniString("RSP", "GroupID", stored);
    EXPECT_EQ(m_manager.GetQuoteID(), "HAAAA") << stored;
  }
}

TEST_F(RSPManagerTest, QuoteRequestCarriesItsFieldsInOrder) {
  RSPManagerWindow window;
  ASSERT_TRUE(m_manager.SendQuoteRequest(
      window,
      {.symbol = "VOD", .securityId = "12345", .exchange = "L", .currency = "GBP", .quantity = 99.5, .sideCode = "1"},
      "HAAAA"));
  ASSERT_EQ(m_station.sent.size(), 1u);
  EXPECT_EQ(m_station.sent[0].first, "RSPQ");
  // The request id is branch, trader, station and quote id run together: NYC, JDOE, ST1, HAAAA.
  // The quantity 99.5 rounds up to 100, and Monday the 5th plus three days settles on the 8th.
  const std::vector<std::pair<int, std::string>> expected = {{dov::tag::kMsgType, "R"},
                                                             {dov::tag::kQuoteReqID, "NYCJDOEST1HAAAA"},
                                                             {dov::tag::kNoRelatedSym, "1"},
                                                             {dov::tag::kSymbol, "VOD"},
                                                             {dov::tag::kIDSource, "4"},
                                                             {dov::tag::kSecurityID, "12345"},
                                                             {dov::tag::kCurrency, "GBP"},
                                                             {dov::tag::kSecurityExchange, "L"},
                                                             {dov::tag::kOrderQty, "100"},
                                                             {dov::tag::kSide, "1"},
                                                             {dov::tag::kSecurityType, "CS"},
                                                             {dov::tag::kOnBehalfOfSubID, "JDOE"},
                                                             {dov::tag::kFutSettDate, "20260108"},
                                                             {dov::tag::kSettlmntTyp, "6"}};
  EXPECT_EQ(RSPManagerFields(m_station.sent[0].second), expected);

  // Empty fields and a quantity of 0 are left out.
  m_station.trader.clear();
  // With no trader and no quote id the request id shrinks to NYC and ST1, and the trader's own
  // field goes too.
  ASSERT_TRUE(m_manager.SendQuoteRequest(window, {.symbol = "IBM", .exchange = "N"}, ""));
  const std::vector<std::pair<int, std::string>> bare = {
      {dov::tag::kMsgType, "R"},       {dov::tag::kQuoteReqID, "NYCST1"},    {dov::tag::kNoRelatedSym, "1"},
      {dov::tag::kSymbol, "IBM"},      {dov::tag::kIDSource, "4"},           {dov::tag::kSecurityExchange, "N"},
      {dov::tag::kSecurityType, "CS"}, {dov::tag::kFutSettDate, "20260108"}, {dov::tag::kSettlmntTyp, "6"}};
  EXPECT_EQ(RSPManagerFields(m_station.sent[1].second), bare);
}

TEST_F(RSPManagerTest, OrderOnAQuoteGoesToTheQuotesName) {
  ASSERT_TRUE(m_manager.SendOrder("NITERSP", {.symbol = "IBM", .exchange = "N", .quantity = 300, .sideCode = "2"},
                                  "Q77", "ACCT1"));
  ASSERT_EQ(m_station.sent.size(), 1u);
  EXPECT_EQ(m_station.sent[0].first, "NITERSP");
  // Tag 22 is sent even though no security id was given, while the empty security id and currency
  // are left out. The quote id travels as given in tag 117, without the station prefix a request
  // id gets.
  const std::vector<std::pair<int, std::string>> expected = {
      {35, "D"}, {117, "Q77"}, {55, "IBM"}, {22, "4"},     {207, "N"},     {38, "300"},      {54, "2"},
      {21, "1"}, {59, "4"},    {40, "D"},   {116, "JDOE"}, {115, "ACCT1"}, {64, "20260108"}, {63, "6"}};
  EXPECT_EQ(RSPManagerFields(m_station.sent[0].second), expected) << m_station.sent[0].second;
  dov::CDovFix order;
  ASSERT_GT(order.Parse(m_station.sent[0].second, false), 0);
  // The order id is not among the fields compared above, so it is checked by itself: date code,
  // branch, and the !SEQ! mark of an order not yet numbered.
  EXPECT_EQ(order.GetClOrdID(), dov::CDovFix::TodayDateCode() + "-NYC-!SEQ!");
}

TEST_F(RSPManagerTest, RefusalsSendNothing) {
  RSPManagerWindow window;
  // A quantity no order can carry is refused, never cut.
  for (double quantity : {-1.0, 3e9, 1.0 / 0.0}) {
    EXPECT_FALSE(m_manager.SendOrder("NITERSP", {.symbol = "IBM", .quantity = quantity}, "Q1", ""));
    EXPECT_FALSE(m_manager.SendQuoteRequest(window, {.symbol = "IBM", .quantity = quantity}, "HAAAA"));
  }
  // A text that would change the message the router reads is refused.
  EXPECT_FALSE(m_manager.SendOrder("NITERSP",
                                   {.symbol = "IBM\x01"
                                              "38=999"},
                                   "Q1", ""));
  // Holds for every refusal above. In the last one the \x01 would have ended the symbol and made
  // 38=999 a quantity field; its literal is split because a hex escape would swallow the digits
  // after it.
  EXPECT_TRUE(m_station.sent.empty());

  RSPManager noDocument(nullptr);
  EXPECT_FALSE(noDocument.SendQuoteRequest(window, {.symbol = "IBM"}, "HAAAA"));
  EXPECT_FALSE(noDocument.SendOrder("NITERSP", {.symbol = "IBM"}, "Q1", ""));
  // Without a document the request is not even filed, unlike the failed send below.
  EXPECT_EQ(noDocument.OpenRequestCount(), 0u);

  // A failed send (the credit server down) leaves the request filed.
  m_station.answer = 0;
  EXPECT_FALSE(m_manager.SendQuoteRequest(window, {.symbol = "IBM"}, "HAAAB"));
  // The one open request is HAAAB, so the HAAAA requests refused for their quantity were not
  // filed.
  EXPECT_EQ(m_manager.OpenRequestCount(), 1u);
}

TEST_F(RSPManagerTest, SettlementSkipsTheWeekend) {
  const std::vector<std::pair<uint16_t, std::string>> days = {
      {5, "20260108"}, // Monday: Thursday
      {7, "20260112"}, // Wednesday: Saturday, so Monday
      {8, "20260113"}, // Thursday: Sunday, so Tuesday
      {9, "20260112"}, // Friday: Monday
  };
  // The 7th plus three is Saturday the 10th, and two more make Monday the 12th. The 8th gives
  // Sunday the 11th and so Tuesday the 13th, a day later than the order made on Friday the 9th.
  for (const auto &[day, settles] : days) {
    SetDay(day);
    EXPECT_EQ(RSPSettlementDate(), settles) << day;
  }
}

TEST_F(RSPManagerTest, AnswersReachTheAskingWindowUntilItCloses) {
  // Held by pointer so that the test can close it halfway.
  auto window = std::make_unique<RSPManagerWindow>();
  RSPManagerWindow other;
  ASSERT_TRUE(m_manager.SendQuoteRequest(*window, {.symbol = "IBM"}, "HAAAA"));
  ASSERT_TRUE(m_manager.SendQuoteRequest(other, {.symbol = "IBM"}, "HAAAB"));

  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1HAAAA", "Q1"));
  // An answer does not close its request: a second one under the same id still arrives.
  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1HAAAA", "Q2"));
  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1HAAAZ", "Q3")); // unknown
  m_manager.OnQuoteMessage("garbage <not> a message");
  EXPECT_EQ(window->quotes, (std::vector<std::string>{"Q1", "Q2"}));
  EXPECT_TRUE(other.quotes.empty());

  // A newer request keeps the older one open.
  ASSERT_TRUE(m_manager.SendQuoteRequest(*window, {.symbol = "IBM"}, "HAAAC"));
  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1HAAAA", "Q4"));
  EXPECT_EQ(window->quotes.back(), "Q4");

  window.reset();
  // Closing the window dropped both of its requests, HAAAA and HAAAC; the one left is HAAAB of the
  // other window.
  EXPECT_EQ(m_manager.OpenRequestCount(), 1u);
  // Q5 names a request of the destroyed window and must find no client, while Q6 still reaches the
  // other one.
  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1HAAAA", "Q5"));
  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1HAAAB", "Q6"));
  EXPECT_EQ(other.quotes, std::vector<std::string>{"Q6"});
}

TEST_F(RSPManagerTest, AClientKeepsItsMostRecentRequestsOnly) {
  RSPManagerWindow window;
  // The bound is inclusive on purpose: 101 requests, Q0 to Q100, one more than a client may keep
  // open.
  for (size_t i = 0; i <= RSPManager::kMaxOpenPerClient; ++i)
    ASSERT_TRUE(m_manager.SendQuoteRequest(window, {.symbol = "IBM"}, "Q" + std::to_string(i)));
  EXPECT_EQ(m_manager.OpenRequestCount(), RSPManager::kMaxOpenPerClient);
  // Q0 was the oldest and made room for Q100, so its answer finds nobody; Q1 is now the oldest
  // still open.
  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1Q0", "old"));
  m_manager.OnQuoteMessage(RSPManagerAnswer("NYCJDOEST1Q1", "kept"));
  EXPECT_EQ(window.quotes, std::vector<std::string>{"kept"});
}

TEST(RSPManagerLife, AManagerGoneBeforeItsWindowLeavesTheWindowSafe) {
  testkit::TempDir dir{true};
  RSPManagerStation station;
  // Declared outside the inner block so that it outlives the manager. There is nothing to compare
  // at the end: the test passes when the window's destructor does not call into the dead manager.
  RSPManagerWindow window;
  {
    RSPManager manager(&station);
    ASSERT_TRUE(manager.SendQuoteRequest(window, {.symbol = "IBM"}, "HAAAA"));
  }
  // The window's destructor finds no manager to leave.
}

} // namespace qel

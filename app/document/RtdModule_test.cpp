/*
 * Drives the RTD module through a real document: each test builds the document with Make, takes
 * feeds from the module and starts them on a fake sink that counts disconnects. Init is what opens
 * the module to feeds; closing the kRtdManager part or destroying the document disconnects them.
 * The tests own their feeds, so a feed can outlive the document, and two of them check what it
 * then answers.
 */
#include "app/automation/rtd/RtdModule.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdServer.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

class RtdModuleTest : public testkit::DocumentFixture {
protected:
  // The document is left to Make, so a test can write settings before the document reads them.
  RtdModuleTest() { PrepareInit(); }
  void Make() { MakeDocument({.trader = "JSMITH"}); }
  // The result of Find is dereferenced unchecked, so call this only between Make and the end of
  // the document.
  RtdModule &Rtd() { return *static_cast<ModuleContext &>(m_doc->Modules()).Find<RtdModule>(); }
  static RtdResult Start(RtdServer &feed, rtd::FakeRtdSink &sink) {
    int32_t result = 0;
    return feed.ServerStart(&sink, result);
  }
};

TEST_F(RtdModuleTest, ConnectionsAreRefusedUntilInitAndServedAfter) {
  Make();
  RtdModule &rtd = Rtd();
  EXPECT_TRUE(rtd.Exists());
  // Making the document has already written the default; "absent" would show if the key were
  // missing.
  EXPECT_EQ(dov::GetIniString("RTD", "ReturnZeros", "absent"), "0");
  rtd::FakeRtdSink sink;
  std::unique_ptr<RtdServer> early = rtd.NewFeed();
  EXPECT_EQ(Start(*early, sink).code, RtdCode::Fail);
  bool getNew = true;
  // Starts as 1 so that the Empty below proves a refused connect clears the value.
  RtdValue value = RtdValue::Integer(1);
  EXPECT_EQ(early->ConnectData(1, {"Clock"}, getNew, value).code, RtdCode::Fail);
  EXPECT_EQ(value, RtdValue::Empty());
  EXPECT_EQ(rtd.ConnectionCount(), 0);

  ASSERT_TRUE(m_doc->Init());
  std::unique_ptr<RtdServer> feed = rtd.NewFeed();
  EXPECT_TRUE(Start(*feed, sink).ok());
  EXPECT_TRUE(feed->ConnectData(1, {"Clock"}, getNew, value).ok());
  EXPECT_EQ(value.kind, RtdValue::Kind::Date);
  // The refused early feed is still alive here, yet only the started one is counted.
  EXPECT_EQ(rtd.ConnectionCount(), 1);
  // The document's parts reach the server: the help names every root word.
  EXPECT_TRUE(feed->ConnectData(2, {"?"}, getNew, value).ok());
  EXPECT_EQ(value, RtdValue::Text("choose one of: Acct, Symbol, Order, Arb, Clock, Schema, ?"));
  // Destroying the feed is enough to take it off the count; no other call is needed.
  feed.reset();
  EXPECT_EQ(rtd.ConnectionCount(), 0);
}

TEST_F(RtdModuleTest, ClosingDisconnectsEveryFeedAndDropsTheManager) {
  dov::WriteIniInt("RTD", "ReturnZeros", 1);
  Make();
  ASSERT_TRUE(m_doc->Init());
  RtdModule &rtd = Rtd();
  EXPECT_TRUE(rtd.Host().returnZeros);
  // Sized once and not grown afterwards, so the sink addresses given to ServerStart stay valid.
  std::vector<rtd::FakeRtdSink> sinks(17);
  std::vector<std::unique_ptr<RtdServer>> feeds;
  for (rtd::FakeRtdSink &sink : sinks) {
    feeds.push_back(rtd.NewFeed());
    ASSERT_TRUE(Start(*feeds.back(), sink).ok());
  }
  m_doc->Modules().Close(ClosingPart::kRtdManager);
  for (const rtd::FakeRtdSink &sink : sinks)
    EXPECT_EQ(sink.disconnects, 1);
  EXPECT_FALSE(rtd.Exists());
  EXPECT_EQ(rtd.ConnectionCount(), 0);
  // A closed module still hands out a feed object; the refusal comes when it is started.
  std::unique_ptr<RtdServer> late = rtd.NewFeed();
  rtd::FakeRtdSink lateSink;
  EXPECT_EQ(Start(*late, lateSink).code, RtdCode::Fail);
  // The feeds go after the manager but before the document, so their destruction must not need the
  // manager.
  feeds.clear();
}

TEST_F(RtdModuleTest, AFeedThatOutlivesTheDocumentServesWithoutIt) {
  Make();
  ASSERT_TRUE(m_doc->Init());
  rtd::FakeRtdSink sink;
  std::unique_ptr<RtdServer> feed = Rtd().NewFeed();
  ASSERT_TRUE(Start(*feed, sink).ok());
  bool getNew = true;
  RtdValue value;
  ASSERT_TRUE(feed->ConnectData(1, {"Clock"}, getNew, value).ok());
  // Destroyed with the feed started and a topic open; the sink must hear of it exactly once.
  m_doc.reset();
  EXPECT_EQ(sink.disconnects, 1);
  std::vector<std::pair<int32_t, RtdValue>> changed;
  EXPECT_TRUE(feed->RefreshData(changed).ok());
  EXPECT_EQ(changed.size(), 1u);
  EXPECT_TRUE(feed->DisconnectData(1).ok());
  feed.reset();
}

TEST_F(RtdModuleTest, TheStationsTopicsOutliveTheDocumentWithoutReadingIt) {
  Make();
  ASSERT_TRUE(m_doc->Init());
  CustomerPositionCollection *positions =
      static_cast<ModuleContext &>(m_doc->Modules()).Find<CustomerPositionCollection>();
  ASSERT_NE(positions, nullptr);
  positions->AddStartPosition("ABC", "IBM", 100, -1000, "USD", -1);
  rtd::FakeRtdSink sink;
  std::unique_ptr<RtdServer> feed = Rtd().NewFeed();
  ASSERT_TRUE(Start(*feed, sink).ok());
  const std::vector<std::vector<std::string>> topics = {
      {"Symbol", "IBM", "BidPrice"}, {"Order", "2", "Symbol"}, {"Acct", "ABC", "IBM", "Position"},
      {"Acct", "ABC", "LMV"},        {"Arb", "1", "Symbol1"},
  };
  int32_t id = 0;
  for (const std::vector<std::string> &texts : topics) {
    bool getNew = true;
    RtdValue value;
    EXPECT_TRUE(feed->ConnectData(++id, texts, getNew, value).ok()) << texts[0];
    // Only the Position topic has four words, and it must read back the 100 shares added above.
    if (texts.size() == 4)
      EXPECT_EQ(value, RtdValue::Integer(100));
  }
  m_doc.reset(); // the securities, orders and positions go; the client stays
  // Each refresh sends a share of the topics again, so every one is read.
  size_t sent = 0;
  // With five topics id is 5, so this makes six refreshes, pass 0 to 5.
  for (int32_t pass = 0; pass <= id; ++pass) {
    std::vector<std::pair<int32_t, RtdValue>> changed;
    EXPECT_TRUE(feed->RefreshData(changed).ok());
    for (const auto &[topicId, value] : changed)
      EXPECT_EQ(value, RtdValue::Text("")) << topicId;
    sent += changed.size();
  }
  // Without this count the loop above would also pass if no topic were sent at all.
  EXPECT_GE(sent, static_cast<size_t>(id));
  for (int32_t n = 1; n <= id; ++n)
    EXPECT_TRUE(feed->DisconnectData(n).ok());
  feed.reset();
}

} // namespace
} // namespace qel

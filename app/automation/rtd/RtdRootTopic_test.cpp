/*
 * Checks how the root turns a formula's first text into a leaf topic, and how it answers the
 * clock, schema and help itself. The fixture joins a fake document, a host and a manager on a
 * hand-driven loop, and the child kinds are plain test topics, so the root and its collections are
 * what is tested. The clock value and the order rebuild both follow the loop's virtual clock,
 * which a test moves by hand.
 */
#include "app/automation/rtd/RtdRootTopic.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/testing/NullOrderHost.h"
#include "libdov/text/OleDate.h"
#include "platform/loop/ManualLoop.h"

namespace qel::rtd {
namespace {

RtdTopicKinds TestKinds() {
  RtdTopicKinds kinds;
  kinds.account = kinds.symbol = kinds.order = kinds.arb = TopicFactory<TestValueTopic>();
  return kinds;
}

// Destruction runs in reverse of the declarations: the root goes first, then the manager, and only
// then the host and document they refer to.
class RootTest : public ::testing::Test {
protected:
  RootTest() {
    host.kinds = TestKinds();
    manager = std::make_unique<ExcelRtdManager>(host, document, &loop);
    root = std::make_unique<RTD_RootTopic>(host);
  }
  RTD_Topic *Leaf(std::vector<std::string> texts) { return root->FindOrAddLeafTopic(texts, 0); }

  plat::ManualLoop loop;
  FakeRtdDocument document;
  ExcelRtdHost host;
  std::unique_ptr<ExcelRtdManager> manager;
  std::unique_ptr<RTD_RootTopic> root;
};

TEST_F(RootTest, FirstWordsInAnyCaseAndKeysExactly) {
  RTD_Topic *ibm = Leaf({"Symbol", "IBM", "LastPrice"});
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->GetName(), "IBM");
  EXPECT_EQ(Leaf({"Quote", "IBM", "LastPrice"}), ibm);
  EXPECT_EQ(Leaf({"sToCk", "IBM"}), ibm);
  // Only the leading word ignores case: a key is compared as written, so ibm makes a second topic
  // beside IBM.
  EXPECT_NE(Leaf({"Symbol", "ibm"}), ibm);
  RTD_Topic *acct = Leaf({"Acct", "ACC1"});
  ASSERT_NE(acct, nullptr);
  for (const char *word : {"Account", "CUST", "customer", "root"})
    EXPECT_EQ(Leaf({word, "ACC1"}), acct) << word;
  EXPECT_EQ(acct->GetParent(), root.get());
  // An empty key: the default topic, the same for every such formula.
  RTD_Topic *fallback = Leaf({"Acct", ""});
  ASSERT_NE(fallback, nullptr);
  // Index 0 lies outside the numbered slots, which start at 1, so it cannot be mistaken for one of
  // them.
  EXPECT_EQ(fallback->GetIndex(), 0);
  EXPECT_EQ(Leaf({"Cust", ""}), fallback);
}

TEST_F(RootTest, TheRootIsTheLeafOfItsOwnWordsAndOfUnknownOnes) {
  for (const char *word : {"Clock", "time", "Schema", "Help", "?", "Foo"})
    EXPECT_EQ(Leaf({word}), root.get()) << word;
  EXPECT_EQ(root->GetPropIndex("time"), RTD_RootTopic::kPropClock);
  EXPECT_EQ(root->GetPropIndex("CLOCK"), RTD_RootTopic::kPropClock);
  EXPECT_EQ(root->GetPropIndex("help"), RTD_RootTopic::kPropHelp);
  // An unknown word gives 0, which GetPropData answers with the help text, so a mistyped word
  // shows the choices.
  EXPECT_EQ(root->GetPropIndex("Foo"), 0);
}

TEST_F(RootTest, CollectionWordsWithoutAUsableKeyGiveNoLeaf) {
  // Each entry lacks a key or has digits that read as zero. A missing key, unlike an empty one,
  // does not lead to the default topic.
  const std::vector<std::vector<std::string>> refused = {
      {"Order"}, {"Symbol"}, {"Acct"}, {"Arb"}, {"Order", "0"}, {"Symbol", "00"},
  };
  for (const auto &texts : refused)
    EXPECT_EQ(Leaf(texts), nullptr) << texts[0] << "/" << texts.size();
  // Past 9999 the key is a name.
  RTD_Topic *named = Leaf({"Order", "10000"});
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->GetName(), "10000");
}

TEST_F(RootTest, AnOrderNumberMakesItsSlotsAndANamedSlotIsFoundByNumber) {
  RTD_Topic *third = Leaf({"Order", "3", "Symbol"});
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(root->Orders().GetSize(), 3);
  EXPECT_EQ(third->GetIndex(), 3);
  RTD_Topic *second = root->Orders().At(2);
  second->SetName("ORD-2");
  // The collection is told of the new name so that the lookup by ORD-2 can find the slot, while
  // its number keeps working.
  root->Orders().RenameTopic(*second);
  EXPECT_EQ(Leaf({"Order", "2"}), second);
  EXPECT_EQ(Leaf({"Order", "ORD-2"}), second);
}

TEST_F(RootTest, AKindNotInTheBuildGivesNoLeaf) {
  ExcelRtdHost bare;
  RTD_RootTopic plain(bare);
  EXPECT_EQ(plain.FindOrAddLeafTopic({"Symbol", "IBM"}, 0), nullptr);
  EXPECT_EQ(plain.FindOrAddLeafTopic({"Clock"}, 0), &plain);
  // Its schema still names every heading.
  std::string schema = plain.GetSchema(0);
  EXPECT_NE(schema.find("\t\t<any Stock Symbol> (or index number)\r\n"), std::string::npos) << schema;
}

TEST_F(RootTest, HelpSchemaAndUnknownProperties) {
  const std::string help = "choose one of: Acct, Symbol, Order, Arb, Clock, Schema, ?";
  for (int index : {int{RTD_RootTopic::kPropHelp}, 0}) {
    RtdValue value;
    root->GetPropData(index, value);
    EXPECT_EQ(value, RtdValue::Text(help)) << index;
  }
  RtdValue schema;
  root->GetPropData(root->GetPropIndex("Schema"), schema);
  const std::string head = "copy this to Notepad \r\n\r\nSchema for Qel.RTD      rev.37\r\n\t'Clock'\r\n\t'Schema'\r\n"
                           "\t'Acct'\r\n\t\t<any Account Acronym> (or index number)\r\n\t\t\t'Value'\r\n\t'Symbol'\r\n";
  EXPECT_EQ(schema.text.substr(0, head.size()), head);
  RtdValue acct;
  root->GetPropData(RTD_RootTopic::kPropAcct, acct);
  EXPECT_EQ(acct, RtdValue::Text("root"));
  // The value starts as a number so that a property left untouched would show: an index without
  // data must overwrite it with empty text.
  for (int index : {-1, -3, -9, 5}) {
    RtdValue value = RtdValue::Double(1);
    root->GetPropData(index, value);
    EXPECT_EQ(value, RtdValue::Text("")) << index;
  }
  EXPECT_EQ(root->GetPropSeqNum(RTD_RootTopic::kPropClock), -1);
  EXPECT_EQ(root->GetPropSeqNum(RTD_RootTopic::kPropSchema), 0);
}

TEST_F(RootTest, TheClockIsTheLocalTimeToTheSecond) {
  plat::SystemTime at{};
  at.wYear = 2026;
  at.wMonth = 3;
  at.wDay = 2;
  at.wHour = 14;
  at.wMinute = 30;
  at.wSecond = 5;
  at.wMilliseconds = 700;
  // 14:30:05.7 UTC less five hours, given in 100 ns units, is 09:30:05 local, or 34205 / 86400 of
  // a day. The dropped 0.7 s is about 8e-6 of a day, far above the tolerance, so a clock that kept
  // it would fail.
  loop.VirtualClock().SetUtc(at);
  loop.VirtualClock().SetLocalOffset(-5LL * 3600 * 10'000'000);
  RtdValue value;
  root->GetPropData(RTD_RootTopic::kPropClock, value);
  ASSERT_EQ(value.kind, RtdValue::Kind::Date);
  double expected = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 3, 2, expected));
  expected += (9 * 3600 + 30 * 60 + 5) / 86400.0;
  EXPECT_NEAR(value.number, expected, 1e-9);
}

TEST_F(RootTest, NumberedSymbolSlotsTakeTheSecuritiesInCreationOrder) {
  Securities securities;
  document.securities = &securities;
  // MSFT is added before IBM, so place 1 must follow creation order and not the alphabet.
  securities.FindOrAdd("MSFT", "test", 1, true);
  securities.FindOrAdd("IBM", "test", 1, true);
  EXPECT_EQ(root->GetSecurity(1), std::optional<std::string>("MSFT"));
  EXPECT_EQ(root->GetSecurity(3), std::nullopt);
  EXPECT_EQ(root->GetSecurity(0), std::nullopt);
  RTD_Topic *first = Leaf({"Symbol", "1", "Value"});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSec(), securities.Find("MSFT", 0));
  // The test kind does not take the symbol as its name: a real one does.
  RTD_Topic *beyond = Leaf({"Symbol", "5", "Value"});
  ASSERT_NE(beyond, nullptr);
  EXPECT_TRUE(beyond->IsFree());
  EXPECT_EQ(beyond->GetSec(), nullptr);
  EXPECT_EQ(root->GetAccountName(1), "");
}

TEST_F(RootTest, FreeOrderSlotsTakeTheDaysOrdersThatNoTopicNames) {
  NullOrderHost orderHost;
  DotOrderCollectionImpl orders(orderHost);
  document.orders = &orders;
  std::vector<std::string> bound;
  // Naming the topic after the order's key is what marks the slot as taken; the list records each
  // binding, so a repeated one would show.
  host.kinds.setOrder = [&](RTD_Topic &topic, DotOrder &order) {
    topic.SetName(order.GetOrderKey());
    bound.push_back(order.GetOrderKey());
  };
  RTD_RootTopic rebuilt(host);
  DotOrder *first = orders.AddNewOrder("ABC", 1, 240115, "DAY", nullptr);
  DotOrder *second = orders.AddNewOrder("ABC", 2, 240115, "DAY", nullptr);
  // A topic already names the second order: it is not bound again.
  RTD_Topic *named = rebuilt.FindOrAddLeafTopic({"Order", second->GetOrderKey(), "Value"}, 0);
  ASSERT_NE(named, nullptr);
  // The named order took slot 1, so this makes slots 2 and 3. The rebuild fills the first free
  // one: slot 2 gets the first order and slot 3 finds none left.
  RTD_Topic *third = rebuilt.FindOrAddLeafTopic({"Order", "3", "Value"}, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(bound, std::vector<std::string>{first->GetOrderKey()});
  EXPECT_EQ(rebuilt.Orders().At(2)->GetName(), first->GetOrderKey());
  EXPECT_TRUE(third->IsFree());
  EXPECT_EQ(rebuilt.Orders().FindTopic(first->GetOrderKey()), rebuilt.Orders().At(2));
  // A new order reaches the last free slot within 5 s, from the tick.
  DotOrder *later = orders.AddNewOrder("ABC", 3, 240115, "DAY", nullptr);
  // The virtual clock has not moved since the rebuild above, so this tick comes too soon and the
  // new order must wait.
  rebuilt.OnTimer();
  EXPECT_TRUE(third->IsFree());
  loop.VirtualClock().AdvanceMs(5001);
  rebuilt.OnTimer();
  EXPECT_EQ(third->GetName(), later->GetOrderKey());
  EXPECT_EQ(rebuilt.FindOrAddLeafTopic({"Order", "3"}, 0), third);
}

} // namespace
} // namespace qel::rtd

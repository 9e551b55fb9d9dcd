// The pairs wired into a headless document: the start-up steps read the
// templates and make the collection, the fan-out hands it the orders of a
// pair, the end of start-up mode recounts the legs, the commands and their
// enabler, the stock feed's side, the account changes of groups, and the
// base currency switch refused while a pair runs.
#include "app/tools/pairs/PairsModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/GroupKey.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/DocumentPairHost.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// The point-and-click windows' side of the stock feed.
class WindowsFeedSide : public QuoteFeedClients {
public:
  int CountActivePairs() const override { return 0; }
  void PauseAllPairs() override {}
  void ResubscribePointAndClickWindows() override { ++resubscribes; }
  int resubscribes = 0;
};

// Fields of a generation-4 record as the feed writes them.
std::string PairFxNumber(uint8_t tag, double value) {
  std::string out(1, static_cast<char>(tag));
  AppendNumberValue(out, value);
  return out;
}
std::string PairFxWhole(uint8_t tag, uint32_t value) {
  std::string out(1, static_cast<char>(tag));
  AppendUnsignedValue(out, value);
  return out;
}
std::string PairFxBlock(uint8_t tag, const std::string &content) {
  std::string out(1, static_cast<char>(tag));
  out.push_back(0);
  out.push_back(static_cast<char>(content.size()));
  return out + content;
}
std::string PairFxDealer(const std::string &name, double bid, double ask) {
  std::string out(1, '\x01');
  dov::AppendLengthPrefixed(out, name);
  return out + PairFxNumber(4, bid) + PairFxNumber(3, ask);
}

class PairsWiringTest : public testkit::DocumentFixture {
protected:
  PairsWiringTest() {
    MakeDocument({.branch = "B12", .station = "STA1", .ports = false});
    ArbTemplate stored("Window3");
    stored.m_description = "IBM v MSFT";
    stored.m_item1.SetSymbol("IBM");
    stored.m_item2.SetSymbol("MSFT");
    dov::WriteIniString(kArbTemplateSection, "Window3", stored.Format());
  }
  // The document goes while the scripted prompts are still in force.
  ~PairsWiringTest() override { m_doc.reset(); }

  DotOrder *AddPairOrder(int32_t executed) {
    auto record = std::make_unique<OrderData>();
    record->branch = "B12";
    record->sequence = 21;
    record->orderYear = 26;
    record->orderMonth = 3;
    record->orderDay = 9;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 500;
    record->executed = executed;
    record->account = "ACC1";
    record->itemG = "AAAB";
    record->itemS = "STA1";
    return m_doc->Desk().MainOrders().AddOrder(std::move(record));
  }

  bool Enabled(int command) { return m_doc->Modules().IsCommandEnabled(command); }

  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
};

TEST_F(PairsWiringTest, TheStepsTheFanOutAndTheEndOfStartUpReachThePairs) {
  EXPECT_EQ(m_doc->GetArbTemplates(), nullptr);
  m_doc->Modules().RunStep(StartupStep::kArbTemplates);
  ASSERT_NE(m_doc->GetArbTemplates(), nullptr);
  EXPECT_NE(m_doc->GetArbTemplates()->Find("Window3"), nullptr);
  EXPECT_FALSE(Enabled(kCmdStopAllMyPairs)) << "no collection yet";
  m_doc->Modules().RunStep(StartupStep::kArbs);
  ArbCollection *collection = m_doc->GetArbCollection();
  ASSERT_NE(collection, nullptr);
  for (int command : {kCmdStopAllMyPairs, kCmdPauseAllMyPairs, kCmdUnpauseAllMyPairs})
    EXPECT_FALSE(Enabled(command)) << command << ": an empty collection";

  // The day's replay: the order files its pair; its fills wait for the end
  // of start-up mode.
  DotOrder *order = AddPairOrder(100);
  ASSERT_NE(order, nullptr);
  m_doc->NotifyOrderUpdate(order, nullptr, nullptr);
  const std::string key = FormatGroupKey("B12", "STA1", "AAAB");
  Arb *pair = collection->FindByKey(key);
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(collection->Contains(*pair));
  EXPECT_EQ(m_doc->GetArbKeyOfOrder(order), key);
  EXPECT_EQ(pair->m_item1.m_executedQuantity, 0);
  for (int command : {kCmdStopAllMyPairs, kCmdPauseAllMyPairs, kCmdUnpauseAllMyPairs})
    EXPECT_TRUE(Enabled(command)) << command;

  m_doc->EndStartupMode();
  EXPECT_EQ(pair->m_item1.m_executedQuantity, 100);
  EXPECT_EQ(pair->m_item1.m_workingQuantity, 400);

  // The other areas' hooks into the pairs.
  EXPECT_NE(m_doc->Customers().Groups().pairs, nullptr);
  EXPECT_TRUE(m_doc->Customers().Groups().pairs->SetPairAccount("AAAB", "STA1", "ACC9"));
  EXPECT_EQ(pair->m_customer2, "ACC9");

  m_doc->Modules().Close(ClosingPart::kArbTemplates);
  m_doc->Modules().Close(ClosingPart::kArbs);
  EXPECT_EQ(m_doc->GetArbCollection(), nullptr);
  EXPECT_EQ(m_doc->GetArbTemplates(), nullptr);
  EXPECT_FALSE(Enabled(kCmdStopAllMyPairs));
  EXPECT_EQ(m_doc->Quotes().CountActivePairs(), 0);
}

// The base currency of the settings holds from start-up, before any switch:
// the send path's limits, the document's shared text (the securities and the
// baskets read it) and the pairs all work in it.
TEST(BaseCurrencyAtStartUpTest, EveryHolderTakesTheSettingsCurrency) {
  testkit::StationEnv env;
  dov::WriteIniString("Currency", "BaseCurrency", "CAD");
  CBarDoc doc;
  EXPECT_EQ(doc.BaseCurrency().Get(), "CAD");
  EXPECT_EQ(doc.Side().GetSharedText(), "CAD");
  auto *send = doc.Modules().Find<SendRole>();
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->Host().GetBaseCurrency(), "CAD");
  // The limit is kept in the base currency: in it, no conversion applies.
  EXPECT_DOUBLE_EQ(doc.GetDollarLimitInCurrency("CAD"), 500000);
  auto *module = doc.Modules().Find<PairsModule>();
  ASSERT_NE(module, nullptr);
  ASSERT_NE(module->Host(), nullptr);
  EXPECT_EQ(module->Host()->GetDocSharedText(), "CAD");
}

TEST_F(PairsWiringTest, CommandsTheFeedAndTheBaseCurrencyActOnTheRunningPair) {
  m_doc->Modules().RunStep(StartupStep::kArbTemplates);
  m_doc->Modules().RunStep(StartupStep::kArbs);
  Arb *pair = m_doc->GetArbCollection()->CreateFromTemplate(*m_doc->GetArbTemplates()->Find("Window3"), "B12", "STA1");
  ASSERT_NE(pair, nullptr);
  pair->m_idle = 0;
  pair->m_started = 1;
  pair->m_active = 1;

  WindowsFeedSide windows;
  m_doc->SetQuoteFeedClients(&windows);
  EXPECT_EQ(m_doc->Quotes().CountActivePairs(), 1) << "the windows' side leaves the pairs theirs";
  m_doc->Quotes().PauseAllPairs();
  EXPECT_TRUE(pair->m_paused);
  m_doc->Quotes().ResubscribePointAndClickWindows();
  EXPECT_EQ(windows.resubscribes, 1);
  m_doc->SetQuoteFeedClients(nullptr);
  EXPECT_TRUE(m_doc->Modules().OnCommand(kCmdUnpauseAllMyPairs));
  EXPECT_FALSE(pair->m_paused);
  EXPECT_TRUE(m_doc->Modules().OnCommand(kCmdPauseAllMyPairs));
  EXPECT_TRUE(pair->m_paused);

  m_doc->SetBaseCurrency("GBP");
  EXPECT_EQ(m_prompts.last().caption, "Error!!");
  EXPECT_EQ(m_doc->Settings().baseCurrency, "USD");
  EXPECT_EQ(pair->GetBaseCurrency(), "USD");

  EXPECT_TRUE(m_doc->Modules().OnCommand(kCmdStopAllMyPairs));
  EXPECT_EQ(pair->m_status, kArbComplete);
  EXPECT_EQ(m_doc->Quotes().CountActivePairs(), 0);
  m_prompts.Clear();
  m_doc->SetBaseCurrency("GBP");
  EXPECT_EQ(m_prompts.last().caption, "Warning!!") << "a template is defined";
  EXPECT_EQ(m_doc->Settings().baseCurrency, "GBP");
  EXPECT_EQ(dov::GetIniString("Currency", "BaseCurrency", ""), "GBP");
  EXPECT_EQ(pair->GetBaseCurrency(), "GBP") << "the pairs read the document's base currency";
}

// In currency-pair mode 2 a leg reads its currency quote from the option
// feed's record of the currency security: the "BMO" dealer's bid and ask,
// the record's last price and value date.
TEST_F(PairsWiringTest, TheCurrencyQuoteIsTheOptionFeedsBmoDealer) {
  auto *module = m_doc->Modules().Find<PairsModule>();
  ASSERT_NE(module, nullptr);
  DocumentPairHost &host = *module->Host();
  EXPECT_EQ(host.GetForeignExchangePairMode(), 2);
  FakePairSecurity euro("EUR/USD_Tarv5", kKindCurrency);
  EXPECT_EQ(host.FindFxQuoteRecord(euro), nullptr) << "no option feed";

  m_doc->Quotes().MakeOptionProcessor();
  CTarv4Option *record = m_doc->Quotes().Option()->Quotes().GetOrAddOption("EUR/USD_Tarv5");
  ASSERT_NE(record, nullptr);
  const std::string natixisOnly = PairFxBlock(0, PairFxDealer("NATIXIS", 1.08, 1.09));
  ASSERT_TRUE(record->Decode(natixisOnly.data(), static_cast<int32_t>(natixisOnly.size()), 1));
  EXPECT_EQ(host.FindFxQuoteRecord(euro), nullptr) << "no BMO quote yet";

  const std::string payload = PairFxBlock(0, PairFxDealer("BMO", 1.1, 1.2)) +
                              PairFxBlock(101, PairFxNumber(111, 1.15) + PairFxWhole(127, 20260311));
  ASSERT_TRUE(record->Decode(payload.data(), static_cast<int32_t>(payload.size()), 2));
  const PairFxQuoteRecord *quote = host.FindFxQuoteRecord(euro);
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(host.FindFxQuoteRecord(euro), quote) << "one record for the run";
  EXPECT_DOUBLE_EQ(quote->GetBid(), 1.1);
  EXPECT_DOUBLE_EQ(quote->GetAsk(), 1.2);
  EXPECT_DOUBLE_EQ(quote->GetLast(), 1.15);
  EXPECT_EQ(quote->GetSettlementDate(), 20260311);

  m_doc->Quotes().DropOptionProcessor();
  EXPECT_EQ(quote->GetBid(), 0) << "the record the pair kept outlives the feed and reads nothing";
  EXPECT_EQ(quote->GetSettlementDate(), 0);
}

} // namespace
} // namespace qel

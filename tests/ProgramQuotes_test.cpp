// The started program's own stock feed on the local quote server: a symbol
// the station files once the feed is up is held by the server for the
// station, and the record the server then publishes reaches the station's
// security and its one snapshot.
#include <gtest/gtest.h>

#include <string>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "tests/ProgramOnPeers.h"

namespace program_quotes_test {

using ProgramQuotes = testkit::ProgramOnPeers;

TEST_F(ProgramQuotes, ASymbolFiledAfterTheFeedConnectsIsHeldByTheServerAndQuoted) {
  ASSERT_NO_FATAL_FAILURE(Start());
  qel::Securities *securities = m_doc->Quotes().GetSecurities();
  ASSERT_NE(securities, nullptr);
  // Filed as a window or the send path files it, one symbol after the other.
  for (const char *symbol : {"IBM", "MSFT"}) {
    SCOPED_TRACE(symbol);
    qel::Security *security = securities->FindOrAdd(symbol, "QEL", 0, false);
    ASSERT_NE(security, nullptr);
    EXPECT_TRUE(security->subscribed);
    ASSERT_TRUE(RunUntil([&] { return ServerHolds(symbol); }))
        << ::testing::PrintToString(m_peers.Quotes().SessionSubscriptions());
    ASSERT_TRUE(m_peers.Quotes().Publish(std::string(symbol) + "={vBp=25.40|vAp=25.60|vLp=25.45|}"));
    ASSERT_TRUE(RunUntil([&] { return security->GetBid() == 25.40; }));
    const qel::SecurityFacts facts = qel::QuoteFactsOf(*security);
    EXPECT_EQ(facts.ask, 25.60);
    EXPECT_EQ(facts.last, 25.45);
  }
}

} // namespace program_quotes_test

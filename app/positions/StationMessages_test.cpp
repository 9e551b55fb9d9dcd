/*
 * Feeds literal router elements to the four station-message functions and checks the state they
 * change. The trader-change tests use real ciphers, one for each side of the exchange plus one
 * with a different key, while the credit-limit and exchange tests use fakes that record what was
 * asked of them. Several tests send messages one after another against the same state, so their
 * order matters.
 */
#include "app/positions/StationMessages.h"

#include <gtest/gtest.h>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/settings/SessionKeys.h"

namespace qel {
namespace {

const StationIdentity kStation{"STA1", "AB", "TR1"};

class TraderChangeTest : public ::testing::Test {
protected:
  // The router enciphers and the station deciphers with the same key words, while the stranger
  // differs in the first word only. The checks are EXPECT because a fatal ASSERT returns from its
  // function and cannot be used in a constructor.
  TraderChangeTest() {
    const dov::KeyWords key = dov::GetTraderChangeKeyWords();
    EXPECT_TRUE(station.SetAlgorithm(1, key.a, key.b));
    EXPECT_TRUE(router.SetAlgorithm(1, key.a, key.b));
    EXPECT_TRUE(stranger.SetAlgorithm(1, key.a ^ 0x5A5A5A5Au, key.b));
  }
  std::string Cipher(dov::CQelEncryptionAlgorithms &cipher, const std::string &trader) {
    std::string out;
    EXPECT_TRUE(cipher.Encrypt(trader, out));
    return out;
  }
  // The rights live in the fixture and carry over from call to call, which lets a test see what a
  // second message takes away.
  bool Apply(const std::string &text) {
    return ApplyTraderChange(
        text, kStation,
        [this](const std::string &cipher, std::string &plain) { return station.Decrypt(cipher, plain); }, rights);
  }

  dov::CQelEncryptionAlgorithms station, router, stranger;
  TraderRights rights;
};

TEST_F(TraderChangeTest, TheStationsTraderAndBranchTakeTheRights) {
  // The list mixes a comma, a semicolon and doubled blanks, and still gives just four words.
  // NoOpt="Yes" counts through its first letter.
  ASSERT_TRUE(
      Apply(R"(<TRPW TR=")" + Cipher(router, "TR1") + R"(" BR="AB" CHGBR="XY, QQ;ZZ  Y" NoOpt="Yes" ChgComm="Y"/>)"));
  EXPECT_TRUE(rights.noOptions);
  EXPECT_TRUE(rights.changeCommission);
  EXPECT_FALSE(rights.changeInHouse) << "absent reads as N";
  EXPECT_EQ(rights.branches, (std::set<std::string>{"XY", "QQ", "ZZ", "Y"}));
  EXPECT_TRUE(rights.anyBranch);
  EXPECT_TRUE(rights.CanTradeAccount("ANY"));

  // NoOpt is absent this time, so the right set by the first message falls back to N.
  ASSERT_TRUE(Apply(R"(<TRPW TR=")" + Cipher(router, "TR1") + R"(" BR="AB" CHGBR="XY"/>)"));
  EXPECT_FALSE(rights.noOptions);
  EXPECT_FALSE(rights.anyBranch) << "each message sets the whole list";
  EXPECT_TRUE(rights.CanTradeAccount("XY"));
  EXPECT_FALSE(rights.CanTradeAccount("QQ"));
  // An empty account passes while the list names at least one branch, and is refused once the
  // message below leaves the list empty.
  EXPECT_TRUE(rights.CanTradeAccount(""));
  ASSERT_TRUE(Apply(R"(<TRPW TR=")" + Cipher(router, "TR1") + R"(" BR="AB"/>)"));
  EXPECT_FALSE(rights.CanTradeAccount("")) << "no branch at all: no account choice";
}

TEST_F(TraderChangeTest, AnythingNotForThisStationChangesNothing) {
  // The rights start with values that the messages would alter: every complete case carries
  // NoOpt="N" and no branch list, so a message wrongly accepted would clear both.
  rights.noOptions = true;
  rights.branches = {"KEEP"};
  const TraderRights before = rights;
  const std::string cases[] = {
      R"(<TRPW TR=")" + Cipher(stranger, "TR1") + R"(" BR="AB" NoOpt="N"/>)", // other key words
      R"(<TRPW TR=")" + Cipher(router, "TR2") + R"(" BR="AB" NoOpt="N"/>)",   // other trader
      R"(<TRPW TR=")" + Cipher(router, "TR1") + R"(" BR="ZZ" NoOpt="N"/>)",   // other branch
      R"(<TRPW TR="TR1" BR="AB" NoOpt="N"/>)",                                // not enciphered
      R"(<TRPW BR="AB" NoOpt="N"/>)",                                         // no trader
      R"(<TRPX TR=")" + Cipher(router, "TR1") + R"(" BR="AB" NoOpt="N"/>)",   // other element
      "<TRPW",
  };
  for (const std::string &text : cases) {
    EXPECT_FALSE(Apply(text)) << text;
    EXPECT_EQ(rights, before) << text;
  }
}

TEST(CreditLimitControlOverride, SwitchesMoveTheirBitsBothWays) {
  FakeCreditLimitSession session;
  session.stopped = {"OLD"};
  // 0x100 lies outside the bits of the switch table and is there to show that foreign bits
  // survive.
  session.accountFlags["A1"] = kLiquidityOnly | 0x100;
  EXPECT_TRUE(ApplyCreditLimitControlOverride(
      R"(<CreditLimitControlOverride ACCT="A1" StpAcct="RESET" Stop="Y" CredLimCk="N" LiqOnly="N" FatFing="N" )"
      R"(ConExp="Y" NetMktExp="y" RiskReducingOnly="Y"/>)",
      &session));
  // OLD is gone and A1 is stopped because the reset runs before the Stop switch.
  EXPECT_EQ(session.stopped, std::set<std::string>{"A1"});
  // Each N on a check sets its off bit, LiqOnly="N" clears the bit A1 started with, and the
  // lower-case y of NetMktExp is ignored.
  EXPECT_EQ(session.accountFlags["A1"], kCreditLimitCheckOff | kFatFingerCheckOff | kRiskReducingOnly | 0x100)
      << "only exact Y or N count";

  EXPECT_TRUE(ApplyCreditLimitControlOverride(
      R"(<CreditLimitControlOverride ACCT="A1" Stop="N" CredLimCk="Y" LiqOnly="Y" RiskReducingOnly="N"/>)", &session));
  EXPECT_TRUE(session.stopped.empty());
  // FatFing is not in the second message, so its off bit stays from the first, while CredLimCk="Y"
  // clears its own.
  EXPECT_EQ(session.accountFlags["A1"], kLiquidityOnly | kFatFingerCheckOff | 0x100);

  EXPECT_TRUE(ApplyCreditLimitControlOverride(
      R"(<CreditLimitControlOverride NetMktExp="N" ConExp="N" RiskReducingOnly="Y" Stop="Y"/>)", &session));
  // Neither RiskReducingOnly nor Stop has any effect without an account, so only the two off bits
  // appear.
  EXPECT_EQ(session.globalFlags, kNetMarketExposureCheckOff | kConcentrationCheckOff)
      << "no account: the session's own";
  EXPECT_TRUE(session.stopped.empty());

  // The root name must match in full; a longer name with the same beginning is refused. The null
  // session below still gives true, since the element itself reads.
  EXPECT_FALSE(ApplyCreditLimitControlOverride(R"(<CreditLimitControlOverrideX ACCT="A1" Stop="Y"/>)", &session));
  EXPECT_TRUE(ApplyCreditLimitControlOverride(R"(<CreditLimitControlOverride ACCT="A1" Stop="Y"/>)", nullptr));
}

class ListingSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  void SetListingMarketOverride(char letter) override { listing = letter; }
  char listing = 0;
};

class ListingSecurities : public Securities {
public:
  Security *FindOrAdd(const std::string &symbol, const char *, int kind, bool noSubscribe) override {
    // A request for another kind would add "?" and one without subscription "-", so a bare symbol
    // in the list shows a stock that was asked for with subscription.
    asked.push_back(symbol + (kind == kKindStock ? "" : "?") + (noSubscribe ? "-" : ""));
    auto &slot = made[symbol];
    if (!slot)
      slot = std::make_unique<ListingSecurity>(symbol);
    // The map owns the securities, so the returned pointer stays valid while the map keeps the
    // entry, and a repeated symbol gets the same object.
    return slot.get();
  }
  std::vector<std::string> asked;
  std::map<std::string, std::unique_ptr<ListingSecurity>> made;
};

TEST(StationMessages, ExchangesAndStationIdentity) {
  ListingSecurities securities;
  // Of the four entries one has an empty symbol and one has no exchange. Both are dropped before
  // any security is asked for, which the asked list confirms.
  EXPECT_EQ(ApplyStockExchanges(R"(<StockExchs><S Sym="IBM" Exch="NYSE"/><S Sym="" Exch="Q"/>)"
                                R"(<S Sym="MSFT"/><S Sym="AAPL" Exch="Q"/></StockExchs>)",
                                &securities),
            2);
  EXPECT_EQ(securities.asked, (std::vector<std::string>{"IBM", "AAPL"}));
  EXPECT_EQ(securities.made["IBM"]->listing, 'N');
  EXPECT_EQ(ApplyStockExchanges(R"(<StockExch><S Sym="X" Exch="A"/></StockExch>)", &securities), 0);

  bool upload = false;
  EXPECT_TRUE(ApplyStationIdMessage(R"(<Debug StationID="STA1" SendBugFileHome="yes"/>)", kStation, upload));
  EXPECT_TRUE(upload);
  EXPECT_FALSE(ApplyStationIdMessage(R"(<Debug StationID="STA9" SendBugFileHome="N"/>)", kStation, upload));
  // One mismatch is enough to refuse the message: the branch is right here but the trader is not.
  EXPECT_FALSE(ApplyStationIdMessage(R"(<Debug Br="AB" Tr="OTHER" SendBugFileHome="N"/>)", kStation, upload));
  EXPECT_TRUE(upload) << "a message for another station changes nothing";
  EXPECT_TRUE(ApplyStationIdMessage(R"(<Debug Br="AB" Tr="TR1" SendBugFileHome="n"/>)", kStation, upload));
  EXPECT_FALSE(upload);
}

} // namespace
} // namespace qel

/*
 * Runs CheckImportCredit against hand-made ports, with a fake server and a fake local check whose
 * answers are set before the call. The server and the ports record what reaches them, so flags,
 * batch size and notices are compared as well as the verdict. CreditSpread builds the input, and
 * its three legs meet a quoted, an unquoted and a missing symbol in the price map. One test leaves
 * the server out to reach the local check; the other switches it on and goes through its return
 * codes.
 */
#include "app/trading/windows/ImportSpreadCredit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers each batch with the preset code and keeps the flags of the calls in order, so the number
// of entries is also the number of calls.
class CreditTestServer : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return connected; }
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const override {
    // Only OWN has flags of its own; the empty answer for other accounts makes the caller fall
    // back to the default 0x10.
    return account == "OWN" ? std::optional<uint32_t>(0x3) : std::nullopt;
  }
  uint32_t GetDefaultCheckFlags() const override { return 0x10; }
  int CheckOrders(const dov::CreditCheckBatch &batch, dov::CreditCheckResult &, std::string &text,
                  uint32_t flags) override {
    flagsSeen.push_back(flags);
    // Overwritten by each call, so it shows the size of the last batch only.
    orders = batch.size();
    text = "buying power";
    return code;
  }
  bool connected = true;
  int code = 1;
  size_t orders = 0;
  std::vector<uint32_t> flagsSeen;
};

class CreditTestLocal : public SpreadLocalCredit {
public:
  int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &, std::string &name,
                       std::string &) override {
    name = account;
    const auto found = verdicts.find(account);
    // An account without a preset verdict gets 1, which holds nothing back.
    return found == verdicts.end() ? 1 : found->second;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return establishing;
  }
  std::map<std::string, int> verdicts;
  bool establishing = true;
};

class CreditTestPorts : public ImportCreditPorts {
public:
  std::optional<ImportLegPrice> FindLegPrice(const std::string &key) override {
    const auto found = prices.find(key);
    if (found == prices.end())
      return std::nullopt;
    return found->second;
  }
  // The prices below name no currency, so these tests price their legs at a rate of 1 and do not
  // come here.
  double RateToUsd(const std::string &currency) override { return currency == "CAD" ? 0.5 : 0; }
  char CheckOrderCredit(const std::string &, const std::string &, char sideCode, int32_t) override {
    // While sideAnswer is 0 the caller's own code comes back, which leaves the side as it was.
    return sideAnswer ? sideAnswer : sideCode;
  }
  // Null, the default here, sends every customer to the local check.
  BatchCreditChecker *Server() override { return withServer ? &server : nullptr; }
  SpreadLocalCredit &Local() override { return local; }
  void SendCreditNotice(const std::string &text, const std::string &customer) override {
    notices.push_back(customer + ": " + text);
  }

  // There is no MSFT entry, so the third leg of CreditSpread finds no security. The 160 call is
  // found but has price 0, which makes it a symbol without a quote.
  std::map<std::string, ImportLegPrice> prices{
      {"IBM_CALL_19JAN18_150", {.price = 2.5}}, {"IBM_CALL_19JAN18_160", {.price = 0}}, {"IBM", {.price = 150}}};
  char sideAnswer = 0;
  bool withServer = false;
  CreditTestServer server;
  CreditTestLocal local;
  std::vector<std::string> notices;
};

// The leg keys end in _OPEN and the price map's keys do not, so the lookups rely on GetOptionKey
// leaving that ending out. Each leg has quantity 1 x 2 = 2.
SpreadData CreditSpread(const std::string &customer, const std::string &price = "1.25") {
  SpreadData spread{.multiplier = 2, .price = price, .customer = customer, .route = "ISP"};
  for (const char *key : {"IBM_CALL_19JAN18_150_OPEN", "IBM_CALL_19JAN18_160_OPEN", "MSFT_CALL_19JAN18_50_OPEN"}) {
    SpreadLegData leg;
    leg.Parse(key);
    leg.side = "BUY";
    leg.quantity = 1;
    spread.legs.push_back(leg);
  }
  return spread;
}

TEST(ImportSpreadCreditTest, TheLocalCheckHoldsBackOnlyTheCustomersConcerned) {
  testkit::StationEnv env;
  CreditTestPorts ports;
  // C4 has no entry, so it gets verdict 1 and must appear in none of the lists.
  ports.local.verdicts = {{"C1", 2}, {"C2", 3}, {"C3", 4}};
  const ImportCreditVerdict verdict =
      CheckImportCredit({CreditSpread("C1"), CreditSpread("C2"), CreditSpread("C3"), CreditSpread("C4")}, ports);
  EXPECT_FALSE(verdict.stop);
  EXPECT_EQ(verdict.approaching, std::vector<std::string>{"C1"});
  EXPECT_EQ(verdict.exceeded, std::vector<std::string>{"C2"});
  EXPECT_EQ(verdict.approachingNoQuotes, std::vector<std::string>{"C3"});
  // The leg without a quote once; the leg without a security left out.
  EXPECT_EQ(verdict.noQuoteSymbols, std::vector<std::string>{"IBM_CALL_19JAN18_160"});

  // A verdict whose orders establish no position holds nothing back.
  ports.local.establishing = false;
  // C2 still has verdict 3 here; only the answer about establishing a position has changed.
  const ImportCreditVerdict closing = CheckImportCredit({CreditSpread("C2")}, ports);
  EXPECT_TRUE(closing.exceeded.empty());
}

TEST(ImportSpreadCreditTest, TheServerDecidesWhileItIsUp) {
  testkit::StationEnv env;
  struct Case {
    const char *name;
    int code;
    bool stop;
    std::vector<std::string> notices;
  };
  // With -1 both customers get a notice. With -5 the check ends at OWN, the first customer, so C1
  // gets neither a call nor a notice.
  const Case cases[] = {
      {"passed", 1, false, {}},
      {"a warning: a notice, and on",
       -1,
       false,
       {"OWN: Tarv6 (QEL) SPREAD Credit Check: buying power.", "C1: Tarv6 (QEL) SPREAD Credit Check: buying power."}},
      {"a refusal stops everything", -5, true, {"OWN: Tarv6 (QEL) SPREAD Credit Check Error: buying power."}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CreditTestPorts ports;
    ports.withServer = true;
    ports.server.code = c.code;
    ports.local.verdicts = {{"OWN", 3}}; // not asked while the server is up
    const ImportCreditVerdict verdict = CheckImportCredit({CreditSpread("OWN"), CreditSpread("C1", "MKT")}, ports);
    EXPECT_EQ(verdict.stop, c.stop);
    EXPECT_EQ(verdict.stopText, c.stop ? "Tarv6 (QEL) SPREAD Credit Check Error: buying power." : "");
    EXPECT_EQ(ports.notices, c.notices);
    // OWN would be listed here if the local check had run, since its preset verdict is 3.
    EXPECT_TRUE(verdict.exceeded.empty());
    // The whole batch each time: two legs with a security per spread.
    EXPECT_EQ(ports.server.orders, 4u);
    // The account's own flags, else the defaults; a market spread's
    // customer asks for the market-order check.
    const std::vector<uint32_t> flags = c.stop ? std::vector<uint32_t>{0x3} : std::vector<uint32_t>{0x3, 0x50};
    // OWN's spread at 1.25 gives 0x3, and C1's at MKT gives 0x10 | 0x40 = 0x50. After a refusal
    // only OWN's call was made.
    EXPECT_EQ(ports.server.flagsSeen, flags);
  }
}

} // namespace
} // namespace qel

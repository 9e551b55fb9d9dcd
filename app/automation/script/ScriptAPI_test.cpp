/*
 * Drives CScriptAPI against a FakeScriptHost and looks at what reached the host: queued requests,
 * notices and saved file names. Most tests walk a table of cases, sending one order a row and
 * reading the newest queued request. The host's public members play the station's settings and
 * answers, so they must be set before the call they are meant to affect. Refusal texts are
 * compared in full, because scripts are shown them word for word.
 */
#include "app/automation/script/ScriptAPI.h"

#include <gtest/gtest.h>

#include "app/automation/script/testing/FakeScriptHost.h"
#include "app/foundation/NewOrderRequest.h"

namespace qel {
namespace {

// A new host and script object for each test, so settings and queued orders don't carry over from
// one test to the next.
class ScriptApiTest : public ::testing::Test {
protected:
  // The special instructions come ahead of account, price and route, unlike in SendNewOrder,
  // because the tests vary them most. The defaults make a stock order that passes the checks.
  RtdResult Send(const std::string &side, int32_t quantity, const std::string &symbol, const std::string &special = "",
                 const std::string &account = "ACCT1", const std::string &price = "10.5",
                 const std::string &route = "NSDQ") {
    return api.SendNewOrder(side, quantity, symbol, price, account, route, special);
  }
  // Needs at least one queued order, as back() on an empty container is undefined; tests therefore
  // assert a successful Send first. The reference points into the host's queue, so ask again after
  // another Send.
  const NewOrderRequest &Last() const { return host.queued.back().request; }

  // Declared ahead of api, which keeps a reference to it: the host is built first and destroyed
  // last.
  FakeScriptHost host;
  CScriptAPI api{host};
};

TEST_F(ScriptApiTest, StockOrderIsFilledFromTheStationAndQueued) {
  // 'P' differs from the record's default 'A', so the capacity check below proves that the value
  // came from this customer.
  host.customers["ACCT1"] = ScriptCustomer{.capacity = 'P'};
  ASSERT_TRUE(Send("B", 100, "IBM").ok());
  ASSERT_EQ(host.queued.size(), 1u);
  const NewOrderRequest &r = Last();
  EXPECT_EQ(host.queued[0].destination, "NSDQ");
  EXPECT_EQ(r.GetSideText(), "BUY");
  EXPECT_EQ(r.GetQuantity(), 100);
  EXPECT_EQ(r.GetSymbol(), "IBM");
  EXPECT_EQ(r.GetCustomer(), "ACCT1");
  EXPECT_EQ(r.GetRoute(), "NSDQ");
  EXPECT_EQ(r.GetTimeInForce(), "DAY");
  EXPECT_EQ(r.GetLimitPrice(), 10.5);
  EXPECT_EQ(std::string(r.Fields().deliverTo), "DOV");
  EXPECT_EQ(r.GetBranch(), "ABCDEFG");
  EXPECT_EQ(std::string(r.Fields().trader), "TRADER1");
  EXPECT_EQ(r.Fields().capacity, 'P');
  // With no day, tag or other item the closing one stands alone, without a leading space.
  EXPECT_EQ(r.GetOtherItems(), "ZA-A");
  // A stock order without OPEN or CLOSE keeps a zero letter; the setting and the credit session
  // are consulted for options only.
  EXPECT_EQ(r.GetOpenClose(), 0);
}

TEST_F(ScriptApiTest, SideIsTheFirstUpperCaseLetter) {
  // "Buy" and "Cover" show that the rest of the word doesn't matter for the side text, while "b"
  // shows that case does.
  const struct {
    const char *side;
    const char *text; // empty: refused
    bool cover = false;
  } cases[] = {{"B", "BUY"},   {"Buy", "BUY"}, {"C", "BUY", true}, {"Cover", "BUY"},   {"S", "SL"},
               {"T", "SSHRT"}, {"H", "SSHRT"}, {"X", "SSHRT"},     {"M", "BUY MINUS"}, {"P", "SL PLUS"},
               {"b", ""},      {"", ""},       {"Z", ""}};
  for (const auto &c : cases) {
    // Emptied on each pass, so that the empty check of a refused side can't be upset by an order
    // from an earlier row.
    host.queued.clear();
    const RtdResult result = Send(c.side, 10, "IBM");
    if (*c.text == '\0') {
      EXPECT_EQ(result.code, RtdCode::InvalidArg) << c.side;
      EXPECT_EQ(result.message, std::string("Invalid Parameter: Side__B_or_S='") + c.side +
                                    "'  must be one of: B, S, T, C, P, M, H, X");
      EXPECT_TRUE(host.queued.empty());
    } else {
      ASSERT_TRUE(result.ok()) << c.side << " " << result.message;
      EXPECT_EQ(Last().GetSideText(), c.text) << c.side;
      // Only the bare letter marks a buy to cover.
      EXPECT_EQ(Last().HasFlag(kReqMark3), c.cover) << c.side;
    }
  }
}

TEST_F(ScriptApiTest, RefusalsCarryTheArgumentAsGivenAndQueueNothing) {
  // Must be set before the table, because the Send calls run while the table is being built.
  host.refusedAccounts = {"OTHER"};
  // Each row passes the checks that stand before the one it is after: "MKT" is a good price, so
  // the last stock row gets as far as its route.
  const struct {
    RtdResult result;
    const char *message;
  } cases[] = {
      {Send("B", 0, "IBM"), "Invalid Parameter: Quantity=0   must be positive"},
      {Send("B", -5, "IBM"), "Invalid Parameter: Quantity=-5   must be positive"},
      {Send("B", 1, "IBM", "", "OTHER"), "Invalid Parameter: AccountAcronym='OTHER'   is not valid"},
      {Send("B", 1, "IBM", "", "ACCT1", "ten"), "Invalid Parameter: Price='ten'   must be numeric, or 'MKT' etc..."},
      {Send("B", 1, "IBM", "", "ACCT1", "MKT", "NOWHERE"), "Invalid Parameter: Route='NOWHERE'   is not valid"},
      {Send("B", 1, "IBM PUT JAN18 0", "OPEN"), "Invalid Parameter: option Symbol2='IBM PUT JAN18 0'   is not valid"},
      {Send("B", 1, "IBM CALL 19JAN18 150"),
       "Missing Parameter: SpecialInstructions=''   Open/Close must be specified in Option orders, or set default "
       "in QEL"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.result.code, RtdCode::InvalidArg);
    EXPECT_EQ(c.result.message, c.message);
  }
  EXPECT_TRUE(host.queued.empty());
  // The account refusal reaches the station's user as a notice, with no box.
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0], "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account "
                             "OTHER.  Order not sent.");
}

TEST_F(ScriptApiTest, DisabledApiRefusesBothCallsWithoutActing) {
  host.enabled = false;
  // Both calls are made before the loop body first runs, so the empty lists checked afterwards
  // cover the two together.
  for (const RtdResult &result : {Send("B", 100, "IBM"), api.SavePositionsToFile("p.csv")}) {
    EXPECT_EQ(result.code, RtdCode::AccessDenied);
    EXPECT_EQ(result.message, "Script API is disabled.");
  }
  EXPECT_TRUE(host.queued.empty());
  EXPECT_TRUE(host.savedFiles.empty());
}

TEST_F(ScriptApiTest, OptionSymbolsReadTheirSeries) {
  // The rows JAN49 and JAN75 lie on either side of the limit of 50: 49 becomes 2049, 75 stays 75.
  // The strikes, 97.5 among them, are exact in binary, so comparing whole structs is sound.
  // Refused rows leave the option empty, as it is not compared.
  const struct {
    const char *text;
    bool valid;
    ScriptOptionSymbol option;
  } cases[] = {
      {"IBM PUT JAN18 150", true, {"IBM", 'P', 0, 1, 2018, 150}},
      {"IBM CALL 19JAN18 150", true, {"IBM", 'C', 19, 1, 2018, 150}},
      {"IBM call DEC19 97.5", true, {"IBM", 'C', 0, 12, 2019, 97.5}},
      {"IBM CALL DEC2019 97.5", false, {}}, // seven characters: a day, a month and a year
      {"IBM PUT JAN75 150", true, {"IBM", 'P', 0, 1, 75, 150}},
      {"IBM PUT JAN49 150", true, {"IBM", 'P', 0, 1, 2049, 150}},
      {"LONGUNDERLYING PUT JAN18 1", true, {"LONGUND", 'P', 0, 1, 2018, 1}},
      {"IBM PUT JAN18 0", false, {}},
      {"IBM PUT XYZ18 150", false, {}},
      {"IBM PUT ANF18 150", false, {}}, // letters across two month names
      {"IBM PUT JAN0 150", false, {}},
      {"IBM PUT JANxx 150", false, {}},
      {"IBM PUT 45JAN18 150", false, {}},
      {"IBM PUT JAN18 -3", false, {}},
      {"IBM PUT JAN18", false, {}},
      {"IBM PUTS JAN18 150", false, {}},
  };
  for (const auto &c : cases) {
    const std::optional<ScriptOptionSymbol> parsed = ParseScriptOptionSymbol(c.text);
    // An assertion that ends the test, since the next step reads through the optional, which must
    // hold a value.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (c.valid)
      EXPECT_EQ(*parsed, c.option) << c.text;
  }
}

TEST_F(ScriptApiTest, OptionOrderCarriesSeriesDayItemAndCapacityFlags) {
  // 'W' takes the customer branch and adds the marker; the second half changes the record to 'P'
  // to reach the firm branch.
  host.customers["ACCT1"] = ScriptCustomer{.capacity = 'W'};
  ASSERT_TRUE(Send("S", 5, "IBM CALL 19JAN18 150", "OPEN", "ACCT1", "2.50", "CBOE").ok());
  const NewOrderRequest &r = Last();
  EXPECT_EQ(r.GetSymbol(), "IBM");
  EXPECT_TRUE(r.HasFlag(kReqCall));
  EXPECT_FALSE(r.HasFlag(kReqPut));
  EXPECT_EQ(r.GetMaturityDay(), 19);
  EXPECT_EQ(r.GetMaturityMonth(), 1);
  EXPECT_EQ(r.GetMaturityYear(), 2018);
  EXPECT_EQ(r.GetStrike(), 150);
  EXPECT_EQ(r.GetOpenClose(), 'O');
  // The day shows up twice, as the maturity day and as the "OD-" item. The order below, whose
  // expiry has no day, carries "OD-0".
  EXPECT_EQ(r.GetOtherItems(), "OD-19 ZA-A");
  EXPECT_TRUE(r.HasFlag(kReqCustomer));
  EXPECT_TRUE(r.HasFlag(kReqBDMarker));
  EXPECT_FALSE(r.HasFlag(kReqFirm));

  host.customers["ACCT1"] = ScriptCustomer{.capacity = 'P'};
  ASSERT_TRUE(Send("S", 5, "IBM PUT JAN18 150", "OPEN", "ACCT1", "2.50", "CBOE").ok());
  EXPECT_TRUE(Last().HasFlag(kReqFirm));
  EXPECT_FALSE(Last().HasFlag(kReqCustomer));
  EXPECT_EQ(Last().GetOtherItems(), "OD-0 ZA-A");

  // Exact case only: a lower-case put is a stock symbol.
  ASSERT_TRUE(Send("B", 5, "IBM put JAN18 150").ok());
  // The text is kept whole, as no series is parsed from a stock symbol.
  EXPECT_EQ(Last().GetSymbol(), "IBM put JAN18 150");
  EXPECT_FALSE(Last().HasFlag(kReqPut));
}

TEST_F(ScriptApiTest, OpenOrCloseOfAnOptionOrder) {
  // The rows follow the order of precedence: instructions, then the credit letter, then the
  // setting. In the last one the setting is a word, of which the first letter counts.
  const struct {
    const char *special;
    const char *setting;
    int creditLetter;
    char expected;
  } cases[] = {
      {"OPEN CLOSE", "None", 0, 'C'}, // CLOSE is tested second
      {"", "O", 0, 'O'},
      {"", "O", 'C', 'C'}, // the credit session's letter wins
      {"", "None", 'O', 'O'},
      {"", "Close", 0, 'C'},
  };
  for (const auto &c : cases) {
    host.station.optionOpenClose = c.setting;
    host.creditLetter = c.creditLetter;
    ASSERT_TRUE(Send("B", 1, "IBM PUT JAN18 150", c.special).ok()) << c.special << c.setting;
    EXPECT_EQ(Last().GetOpenClose(), c.expected) << c.special << c.setting;
  }
  // A verdict that is no letter leaves the order without one: refused.
  host.station.optionOpenClose = "None";
  // The credit answer is a number that may be no letter at all. With the setting at "None" nothing
  // is left to fill the field.
  host.creditLetter = -3;
  EXPECT_EQ(Send("B", 1, "IBM PUT JAN18 150").code, RtdCode::InvalidArg);
}

TEST_F(ScriptApiTest, SpecialInstructionsSetBranchTimeInForceAndTag) {
  // The branch rows show both limits: one character is too short and keeps the station's, seven
  // are cut to five. For the time in force, two and four characters both fall back to DAY.
  const struct {
    const char *special;
    const char *branch;
    const char *tif;
    const char *items;
  } cases[] = {
      {"BR=AB", "AB", "DAY", "ZA-A"},
      {"BR=A", "ABCDEFG", "DAY", "ZA-A"},
      {"BR=ABCDEFG", "ABCDE", "DAY", "ZA-A"},
      {"TIF=GTC", "ABCDEFG", "GTC", "ZA-A"},
      {"TIF=GT", "ABCDEFG", "DAY", "ZA-A"},
      {"TIF=GTCX", "ABCDEFG", "DAY", "ZA-A"},
      {"CX=TAG1 OPEN", "ABCDEFG", "DAY", "CX-TAG1 ZA-A"},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(Send("B", 1, "IBM", c.special).ok()) << c.special;
    EXPECT_EQ(Last().GetBranch(), c.branch) << c.special;
    EXPECT_EQ(Last().GetTimeInForce(), c.tif) << c.special;
    EXPECT_EQ(Last().GetOtherItems(), c.items) << c.special;
  }
  // Speaks of the table's last row: the blank ends the tag after TAG1, and OPEN is still found
  // behind it.
  EXPECT_EQ(Last().GetOpenClose(), 'O');

  host.canTradeAll = false;
  // The value is empty and would change nothing, yet the key by itself is enough for a refusal.
  const RtdResult refused = Send("B", 1, "IBM", "BR=");
  EXPECT_EQ(refused.code, RtdCode::InvalidArg);
  EXPECT_EQ(refused.message, "Invalid Parameter.  Change branch not allowed: 'BR='");
}

TEST_F(ScriptApiTest, SelfLocatedShortSaleAndRefusedQueue) {
  host.customers["ACCT1"] = ScriptCustomer{.capacity = 'A', .selfLocate = true};
  host.station.defaultToLocated = true;
  ASSERT_TRUE(Send("T", 100, "IBM").ok());
  EXPECT_EQ(std::string(Last().Fields().itemA), "SELFLOC");
  // Same customer and setting, but "SL" is no short sale, so the locate item stays empty.
  ASSERT_TRUE(Send("S", 100, "IBM").ok());
  EXPECT_EQ(std::string(Last().Fields().itemA), "");

  // The arguments are good here, so the refusal comes from the queue itself and still carries
  // InvalidArg.
  host.queueAccepts = false;
  const RtdResult refused = Send("B", 100, "IBM");
  EXPECT_EQ(refused.code, RtdCode::InvalidArg);
  EXPECT_EQ(refused.message, "New order request rejected by the system");
}

TEST_F(ScriptApiTest, SavePositionsPassesTheNameAndReportsAFailedWrite) {
  EXPECT_TRUE(api.SavePositionsToFile("/tmp/p.csv").ok());
  host.saveCode = -1;
  host.saveError = "No such file or directory";
  const RtdResult failed = api.SavePositionsToFile("/missing/p.csv");
  EXPECT_EQ(failed.code, RtdCode::Fail);
  EXPECT_EQ(failed.message, "No such file or directory");
  // The failed name is listed too, which proves that it reached the host unchanged.
  EXPECT_EQ(host.savedFiles, (std::vector<std::string>{"/tmp/p.csv", "/missing/p.csv"}));
}

} // namespace
} // namespace qel

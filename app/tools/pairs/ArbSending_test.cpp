/*
 * Exercises how a pair sends its waves and leg orders, and how leg quantities and prices are
 * worked out, against fake services that record what they are asked. The fixture holds one host,
 * one collection and two securities that last for a whole test, while the table tests file or
 * build a new pair for each row. A row applies its change to that pair or to the shared fakes,
 * calls the code, then compares the requests, boxes and pair fields. Changes to the shared fakes
 * survive the row, so the loops restore them, and a row's change must come after that restoring.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/transmission/SendContext.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/tools/pairs/testing/WavePairs.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// Cuts the text at each '\n' and drops trailing spaces, so padded order lines compare equal to
// plain ones. "BUY  \n\nDAY" gives "BUY", "" and "DAY": inner empty lines stay, which keeps the
// line positions usable as indexes.
std::vector<std::string> OrderTextLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Keeps a last line that has no line end. When the text is empty or ends in '\n', start equals
  // the size and no extra empty line is added.
  if (start < text.size())
    lines.push_back(text.substr(start));
  for (std::string &line : lines) {
    // The empty check comes first because back() on an empty string is undefined, and a line of
    // spaces alone shrinks to nothing here.
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
  }
  return lines;
}

// Matches a whole line and not a part of one: "500 IBM 25.01" is not found in a line that has more
// text after the price.
bool HasLine(const std::string &text, const std::string &line) {
  const std::vector<std::string> lines = OrderTextLines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The order of the members matters: the collection is built from the host and the loop, and the
// pair is filed in the collection, so each must follow what it uses. Destruction runs the other
// way and takes the collection down before the host and loop it was given.
class PairSending : public ::testing::Test {
public:
  // This body runs after the member initialisers, so the collection receives the loop as an
  // argument and does not depend on this call.
  PairSending() { plat::SetLoop(&loop); }

  bool Wave() { return Arb::SendWave(&collection, &pair); }
  // Another running wave pair, for a row of its own.
  Arb &FreshPair(int row) {
    // Row 0 gives "AABA", row 1 "AABB". A table can have at most 26 rows before the last character
    // leaves A to Z, the only letters a pair id may hold after its leading 'A'.
    return FileWavePair(collection, host, {.id = std::string("AAB") + static_cast<char>('A' + row)});
  }
  // An ordinary box wins over an error box, whichever came later. An error text is therefore seen
  // only while host.boxes is empty, and a table that expects one has to clear the ordinary boxes
  // between rows.
  std::string LastBoxText() const {
    if (!host.boxes.empty())
      return host.boxes.back().text;
    return host.errBoxes.empty() ? std::string() : host.errBoxes.back().text;
  }

  plat::ManualLoop loop;
  FakePairHost host;
  ArbCollection collection{host, &loop};
  Arb &pair = FileWavePair(collection, host);
  FakePairSecurity &ibm = host.AddSecurity("IBM");
  FakePairSecurity &msft = host.AddSecurity("MSFT");
};

// A legged pair sends its driving leg first and holds the hedge back. The price is IBM's bid of 25
// plus the one cent set here, 25.01, and the money limit is asked about 500 * 25.01 = 12505.
TEST_F(PairSending, ALeggedWaveSendsTheDrivingOrderWithItsQuantityPriceAndItems) {
  pair.m_item1.m_centsUpOrDown = 1;
  ASSERT_TRUE(Wave());
  // Has to be an ASSERT, since the next line takes a reference to the first request.
  ASSERT_EQ(host.sent.size(), 1u);
  const SendRequest &sent = host.sent[0];
  EXPECT_EQ(sent.side, "BUY");
  EXPECT_EQ(sent.quantity, 500);
  EXPECT_EQ(sent.symbol, "IBM");
  EXPECT_EQ(sent.priceText, "25.01");
  EXPECT_EQ(sent.customer, "ACC1");
  EXPECT_EQ(sent.route, "PAIRLISTED");
  EXPECT_EQ(sent.timeInForce, "DAY");
  EXPECT_EQ(sent.branch, "B12");
  EXPECT_DOUBLE_EQ(sent.priceNumber, 25.01);
  EXPECT_TRUE(sent.creditCheck && sent.limitCheck);
  EXPECT_FALSE(sent.modification);
  const std::vector<std::string> lines = OrderTextLines(sent.orderText);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "DOV");
  EXPECT_EQ(lines[1], "B12 !SEQ!");
  EXPECT_TRUE(HasLine(sent.orderText, "BUY")) << sent.orderText;
  EXPECT_TRUE(HasLine(sent.orderText, "500 IBM 25.01")) << sent.orderText;
  EXPECT_TRUE(HasLine(sent.orderText, "DAY A")) << sent.orderText;
  EXPECT_TRUE(HasLine(sent.orderText, "ACC1.TRD1 G-AAAB S-STA1")) << sent.orderText;
  ASSERT_EQ(host.dollarLimitAmounts.size(), 1u);
  EXPECT_DOUBLE_EQ(host.dollarLimitAmounts[0], 500 * 25.01);

  EXPECT_EQ(pair.m_status, kArbOrdersSent);
  EXPECT_EQ(pair.m_driverWaveQuantity, 500);
  // The wave fixes the quantity of both legs at once, though only the driver has gone out. The
  // hedge's 500 planned less 0 sent is what GetRemainingQuantity still counts as owed by that leg.
  EXPECT_EQ(pair.m_hedgeWaveQuantity, 500);
  EXPECT_EQ(pair.m_driverSentQuantity, 500);
  EXPECT_EQ(pair.m_hedgeSentQuantity, 0);
  // The last sent price and quantity let later pricing recognise the pair's own order in the
  // quote. CancelWorkingOrder zeroes them when it pulls a driving order.
  EXPECT_DOUBLE_EQ(pair.m_item1.m_lastSentPrice, 25.01);
  EXPECT_EQ(pair.m_item1.m_lastSentQuantity, 500);
  EXPECT_EQ(pair.m_item1.m_sentOrderCount, 1);
  EXPECT_EQ(pair.m_item2.m_sentOrderCount, 0);
}

// Each row breaks one condition on an otherwise sendable pair. The refusal must be silent: false
// is returned, the status stays as it was and no request reaches the host.
TEST_F(PairSending, AWaveGoesOutOnlyForARunningMonitoredPairInTheMoneyDuringMarketHours) {
  struct Case {
    const char *what;
    std::function<void(Arb &, PairSending &)> change;
  } cases[] = {
      {"idle", [](Arb &p, PairSending &) { p.m_idle = 1; }},
      {"not started", [](Arb &p, PairSending &) { p.m_started = 0; }},
      {"paused", [](Arb &p, PairSending &) { p.m_paused = 1; }},
      {"crossed quote", [](Arb &, PairSending &t) { t.ibm.bid = 25.10; }},
      {"before the open", [](Arb &, PairSending &t) { t.host.beforeOpen = true; }},
      {"after the close", [](Arb &, PairSending &t) { t.host.afterClose = true; }},
      {"orders already sent", [](Arb &p, PairSending &) { p.m_status = kArbOrdersSent; }},
      {"not active", [](Arb &p, PairSending &) { p.m_active = 0; }},
      {"out of the money", [](Arb &p, PairSending &) { p.m_inTheMoney = 0; }},
      {"a leg in a third currency",
       [](Arb &, PairSending &t) {
         t.host.sharedText = "EUR";
         t.ibm.currency = "JPY";
       }},
  };
  int row = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // These fields belong to the fixture and not to the row's pair. If "before the open" stayed
    // set, every later row would be refused for that reason and would no longer test its own.
    host.beforeOpen = host.afterClose = false;
    host.sharedText = "USD";
    ibm.currency = "USD";
    Arb &each = FreshPair(row++);
    c.change(each, *this);
    // Read after the change, because the "orders already sent" row sets the status itself and must
    // keep that value.
    const int32_t status = each.m_status;
    EXPECT_FALSE(Arb::SendWave(&collection, &each));
    EXPECT_EQ(each.m_status, status);
    // The crossed row leaves IBM's bid at 25.10, above its ask of 25.05, which would get the
    // following rows refused too.
    SetWavePairQuotes(ibm, msft);
  }
  // The list is not cleared inside the loop, so this one check covers all the rows.
  EXPECT_TRUE(host.sent.empty());
  EXPECT_FALSE(Arb::SendWave(&collection, nullptr));
  EXPECT_FALSE(Arb::SendWave(nullptr, &pair));
}

// Separates three outcomes of a running pair's checks: the wave goes out, the pair is paused, or
// the pair is finished. The rows also pin the text shown to the user, and whether the send path
// was reached before the refusal.
TEST_F(PairSending, TheChecksBeforeTheSendPauseOrStopThePair) {
  // A paused pair stays monitored and active, so CheckLegUp still offers it to SendWave, which
  // refuses it while the pause is set. A stopped pair is complete and inactive, and the tick no
  // longer offers it.
  enum Effect { kSent, kPaused, kStopped };
  struct Case {
    const char *what;
    std::function<void(Arb &, PairSending &)> change;
    Effect effect;
    // Counts requests that reached the host, not orders accepted: "send path refuses" has 1 here
    // although nothing went out.
    size_t attempts; // sends the document's send path saw
    const char *box; // the last box's text holds it
  } cases[] = {
      {"no quote", [](Arb &p, PairSending &) { p.m_noQuote = 1; }, kPaused, 0, "quote not available."},
      {"no currency quote", [](Arb &p, PairSending &) { p.m_noFxQuote = 1; }, kPaused, 0, "FX quote not available."},
      {"no sizes on leg 2", [](Arb &, PairSending &t) { t.msft.bidSize = t.msft.askSize = 0; }, kPaused, 0,
       "Arb bid and ask size are zero for MSFT."},
      {"share limit", [](Arb &, PairSending &t) { t.host.shareLimitOk = false; }, kStopped, 0, "Pairs trade not sent."},
      {"money limit", [](Arb &, PairSending &t) { t.host.dollarLimitOk = false; }, kStopped, 0,
       "Pairs trade not sent."},
      {"share limit overridden: no money limit",
       [](Arb &, PairSending &t) {
         // The money limit is set to fail as well. The wave can then only go out if the override
         // skips that question, which the check at the end of the loop confirms.
         t.host.shareLimitOverridden = true;
         t.host.dollarLimitOk = false;
       },
       kSent, 1, ""},
      {"confirmation declined",
       [](Arb &p, PairSending &t) {
         // Turns on the question before the send; the answer is queued in the host, and No pauses
         // the pair before any request is made.
         p.m_confirmFx = 1;
         t.host.answers = {plat::kIdNo};
       },
       kPaused, 0, "\r\n\r\nSend the following pairs trade?\r\nBUY 500 IBM at 25 to PAIRLISTED"},
      {"confirmation given",
       [](Arb &p, PairSending &t) {
         p.m_confirmFx = 1;
         t.host.answers = {plat::kIdYes};
       },
       kSent, 1, "Send the following pairs trade?"},
      {"send path refuses", [](Arb &, PairSending &t) { t.host.sendResult = 0; }, kPaused, 1, "Pairs leg not sent."},
      {"master route", [](Arb &, PairSending &t) { t.host.destinations["R1"] = "MASTERQ"; }, kStopped, 0,
       "Invalid Route.  Pairs leg order not sent in Arb 'BUY IBM vs SL MSFT at -5' with ArbID '"},
      {"no route", [](Arb &, PairSending &t) { t.host.destinations["R1"] = ""; }, kStopped, 0, "Invalid Route."},
      {"no price", [](Arb &, PairSending &t) { t.ibm.bid = 0; }, kStopped, 0, "Invalid Price for Leg order."},
      {"quantity past the total", [](Arb &p, PairSending &) { p.m_item1.m_orderedQuantity = 1200; }, kStopped, 0,
       "Quantity would be less than 1 for for 'MSFT' order for ID AAB"},
      {"line end in the account", [](Arb &p, PairSending &) { p.m_customer1 = "ACC\n1"; }, kPaused, 0,
       "the account holds a line end or control character."},
      {"control character in the locate code",
       [](Arb &p, PairSending &) {
         // Side '5' is a short sale, for which the locate code goes into the item list as its A-
         // item. The control character is thus caught in the items and not in the account.
         p.m_item1.m_side = '5';
         p.m_locateCode = "L\x01";
       },
       kPaused, 0, "the item list holds a line end"},
      {"account past its width", [](Arb &p, PairSending &) { p.m_customer1 = "ACCOUNT90123456789012"; }, kPaused, 0,
       "the account is longer than 20 characters."},
  };
  int row = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Every recorded list is emptied so that counts and the last box belong to this row alone. A
    // leftover answer could otherwise serve a later row's question.
    host.sent.clear();
    host.boxes.clear();
    host.errBoxes.clear();
    host.answers.clear();
    host.dollarLimitAmounts.clear();
    host.destinations.clear();
    host.shareLimitOk = host.dollarLimitOk = true;
    host.shareLimitOverridden = false;
    host.sendResult = 1;
    // Undoes the rows that zero MSFT's sizes or IBM's bid. It must precede the row's change, or it
    // would wipe that change out.
    SetWavePairQuotes(ibm, msft);
    Arb &each = FreshPair(row++);
    c.change(each, *this);
    EXPECT_EQ(Arb::SendWave(&collection, &each), c.effect == kSent);
    EXPECT_EQ(host.sent.size(), c.attempts);
    // An empty expected text is found at position 0 of any string, so rows with "" say nothing
    // about boxes.
    EXPECT_NE(LastBoxText().find(c.box), std::string::npos) << LastBoxText();
    switch (c.effect) {
    case kSent:
      EXPECT_EQ(each.m_status, kArbOrdersSent);
      break;
    case kPaused:
      EXPECT_EQ(each.m_status, kArbBeingMonitored);
      EXPECT_TRUE(each.m_paused);
      EXPECT_TRUE(each.m_active);
      break;
    case kStopped:
      EXPECT_EQ(each.m_status, kArbComplete);
      EXPECT_FALSE(each.m_paused);
      EXPECT_FALSE(each.m_active);
      break;
    }
    // True for the override row alone, since the flag is cleared at the start of each row.
    if (c.effect == kSent && host.shareLimitOverridden) {
      EXPECT_TRUE(host.dollarLimitAmounts.empty());
    }
  }
}

// With both legs together, leg 1 goes first and leg 2 follows only if leg 1 was not refused. A leg
// with nothing to send is no refusal, so the other may still go alone.
TEST_F(PairSending, BothLegsTogetherGoOutInOneWaveOrNotAtAll) {
  struct Case {
    const char *what;
    std::function<void(Arb &, PairSending &)> change;
    std::vector<std::string> sentSymbols;
    int32_t driverSent;
    int32_t hedgeSent;
    const char *box;
  } cases[] = {
      {"both legs", [](Arb &, PairSending &) {}, {"IBM", "MSFT"}, 500, 500, ""},
      {"leg 1 refused: leg 2 kept back",
       [](Arb &, PairSending &t) { t.host.sendResult = 0; },
       {"IBM"},
       0,
       0,
       "Pairs trade not sent."},
      {"nothing for leg 1: leg 2 alone, confirmed on its own",
       [](Arb &p, PairSending &t) {
         // Leg 2 is normally a percentage of leg 1, and any percentage of 0 is 0. Type 3 with an
         // amount of 300 gives it a quantity of its own, so there is something left to send and to
         // confirm.
         p.m_item1.m_quantityAmount = 0;
         p.m_item2.m_quantityType = 3;
         p.m_item2.m_quantityAmount = 300;
         p.m_confirmFx = 1;
         t.host.answers = {plat::kIdYes};
       },
       {"MSFT"},
       0,
       300,
       "Send the following pairs trade?\r\n\r\nSL 300 MSFT at 30.05 to PAIRLISTED"},
  };
  int row = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    host.sent.clear();
    host.boxes.clear();
    host.sendResult = 1;
    Arb &each = FreshPair(row++);
    // The value 1 means together; CheckLegUp takes the same value to choose the spread watch over
    // the single-leg watch.
    each.m_sellFirstBuyFirstOrTogether = 1;
    c.change(each, *this);
    Arb::SendWave(&collection, &each);
    std::vector<std::string> symbols;
    for (const SendRequest &request : host.sent)
      symbols.push_back(request.symbol);
    // Compares order as well as content, so IBM must precede MSFT. In the refused row the recorded
    // IBM request is the refused one, and the absence of MSFT shows that leg 2 was kept back.
    EXPECT_EQ(symbols, c.sentSymbols);
    EXPECT_EQ(each.m_driverSentQuantity, c.driverSent);
    EXPECT_EQ(each.m_hedgeSentQuantity, c.hedgeSent);
    EXPECT_NE(LastBoxText().find(c.box), std::string::npos) << LastBoxText();
    // One sent leg is enough for the sent status: 0 + 300 counts as sent. With 0 + 0 the pair
    // stays monitored and is paused.
    EXPECT_EQ(each.m_status, c.driverSent + c.hedgeSent > 0 ? kArbOrdersSent : kArbBeingMonitored);
    EXPECT_EQ(each.m_paused != 0, c.driverSent + c.hedgeSent == 0);
  }
}

// Covers the sources of a leg's quantity, then the limits laid over them: lot rounding, a maximum,
// and what is left of the pair's total.
TEST_F(PairSending, LegQuantitiesFollowTheirType) {
  struct Case {
    const char *what;
    std::function<void(Arb &, PairSending &)> change;
    int leg;
    // The other leg's quantity in this wave, which the percentage rows start from. Rows that take
    // their quantity from a quote or a share amount pass 0.
    double other;
    // True asks what is left to order, where cancelled shares count as free again. False asks what
    // is left to execute: a total of 1000 less 900 executed gives 100.
    bool remaining;
    double quantity;
  } cases[] = {
      {"bid size in lots, at most the amount",
       [](Arb &p, PairSending &) {
         // IBM's bid size is worth 500 shares, below the amount of 800, so the size decides.
         p.m_item1.m_quantityType = 1;
         p.m_item1.m_quantityAmount = 800;
       },
       1, 0, true, 500},
      {"bid size above the amount",
       [](Arb &p, PairSending &) {
         // Now the amount is the smaller of the two, and its fraction is cut off: 300.9 becomes
         // 300.
         p.m_item1.m_quantityType = 1;
         p.m_item1.m_quantityAmount = 300.9;
       },
       1, 0, true, 300},
      {"ask size of an option, in contracts",
       [](Arb &p, PairSending &t) {
         // An option's quoted size already counts contracts, so 7 stays 7 and is not multiplied by
         // a lot of 100.
         p.m_item1.m_quantityType = 2;
         p.m_item1.m_quantityAmount = 10;
         p.m_item1.m_putCall = 'C';
         t.ibm.askSize = 7;
       },
       1, 0, true, 7},
      {"shares", [](Arb &p, PairSending &) { p.m_item1.m_quantityAmount = 500.7; }, 1, 0, true, 500},
      {"percent of the other leg, less what is done",
       [](Arb &p, PairSending &) {
         // The percentage applies to everything leg 1 has done, has working and is about to send:
         // 100 + 50 + 250 = 400. At 100 percent, less the 100 leg 2 has executed, 300 remain.
         p.m_item1.m_executedQuantity = 100;
         p.m_item1.m_workingQuantity = 50;
         p.m_item2.m_executedQuantity = 100;
       },
       2, 250, true, 300},
      {"percent rounded up to the lot",
       [](Arb &p, PairSending &) {
         // 50 percent of 500 is 250, which rounding 2 lifts to the next lot, 300.
         p.m_item2.m_quantityAmount = 50;
         p.m_item2.m_roundingForOBOA = 2;
       },
       2, 500, true, 300},
      {"percent rounded down",
       [](Arb &p, PairSending &) {
         p.m_item2.m_quantityAmount = 50;
         p.m_item2.m_roundingForOBOA = 3;
       },
       2, 500, true, 200},
      {"percent rounded to the nearest lot, half up",
       [](Arb &p, PairSending &) {
         // 250 lies exactly between two lots, and rounding 4 takes the half up to 300.
         p.m_item2.m_quantityAmount = 50;
         p.m_item2.m_roundingForOBOA = 4;
       },
       2, 500, true, 300},
      {"percent rounded to the nearest lot, down",
       [](Arb &p, PairSending &) {
         // 48 percent of 500 is 240, which is nearer to 200 than to 300.
         p.m_item2.m_quantityAmount = 48;
         p.m_item2.m_roundingForOBOA = 4;
       },
       2, 500, true, 200},
      {"the last piece is not rounded",
       [](Arb &p, PairSending &) {
         // The other leg's 1000 is its whole total, so no later wave could make up a difference.
         // The 25 percent stays at 250 although rounding up is set.
         p.m_item2.m_quantityAmount = 25;
         p.m_item2.m_roundingForOBOA = 2;
       },
       2, 1000, true, 250},
      {"percent at most its maximum", [](Arb &p, PairSending &) { p.m_item2.m_quantityMaxForOBOA = 200; }, 2, 500, true,
       200},
      {"percent of the other leg's bid size",
       [](Arb &p, PairSending &) {
         // Type 5 takes the percentage from the other leg's quoted bid size, so the 0 passed for
         // the other quantity has no effect: 50 percent of 500 is 250.
         p.m_item2.m_quantityType = 5;
         p.m_item2.m_quantityAmount = 50;
       },
       2, 0, true, 250},
      {"option leg, percent of a stock leg's ask size, in contracts",
       [](Arb &p, PairSending &) {
         // All of IBM's 500 quoted shares, divided by 100 shares a contract, make 5 contracts.
         p.m_item2.m_quantityType = 6;
         p.m_item2.m_isOption = 1;
         p.m_item2.m_putCall = 'C';
       },
       2, 0, true, 5},
      {"driving leg: what is left to order",
       [](Arb &p, PairSending &) {
         // 800 ordered less 100 cancelled leaves 700 in use, so 300 of the total of 1000 can still
         // be ordered, which is below the leg's amount of 500.
         p.m_item1.m_orderedQuantity = 800;
         p.m_item1.m_cancelledQuantity = 100;
       },
       1, 0, true, 300},
      {"driving leg: what is left to execute", [](Arb &p, PairSending &) { p.m_item1.m_executedQuantity = 900; }, 1, 0,
       false, 100},
      {"hedge leg: at most its total", [](Arb &p, PairSending &) { p.m_totalSharesSymbol2 = 200; }, 2, 500, true, 200},
      {"no security", [](Arb &p, PairSending &) { p.m_item1.m_security = nullptr; }, 1, 0, true, 0},
      {"the other leg has a symbol but no security", [](Arb &p, PairSending &) { p.m_item2.m_security = nullptr; }, 1,
       0, true, 0},
  };
  int row = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetWavePairQuotes(ibm, msft);
    Arb &each = FreshPair(row++);
    c.change(each, *this);
    EXPECT_DOUBLE_EQ(collection.GetLegQuantity(each, c.leg, c.other, c.remaining), c.quantity);
  }
}

// The figures rest on IBM at 25 bid and 25.05 ask, MSFT at 30 bid and a required spread of -5, so
// the plain spread price is 30 - 5 = 25. A price of 0 stands for "no price" throughout.
TEST_F(PairSending, LegPricesFromQuotesAndTheRequiredSpread) {
  enum Ask { kBase, kSpread, kOrder };
  struct Case {
    const char *what;
    std::function<void(Arb &, PairSending &)> change;
    Ask ask;
    // Has no effect on kSpread rows, because GetSpreadPrice takes only the pair.
    int leg;
    double price;
  } cases[] = {
      {"bid and cents", [](Arb &p, PairSending &) { p.m_item1.m_centsUpOrDown = 2; }, kBase, 1, 25.02},
      {"bid and percent", [](Arb &p, PairSending &) { p.m_item1.m_percentUpOrDown = 10; }, kBase, 1, 27.5},
      {"cents win over percent",
       [](Arb &p, PairSending &) {
         // 25 less 3 cents is 24.97; the percentage alone would have given 27.5.
         p.m_item1.m_centsUpOrDown = -3;
         p.m_item1.m_percentUpOrDown = 10;
       },
       kBase, 1, 24.97},
      {"ask", [](Arb &p, PairSending &) { p.m_item1.m_priceType = 5; }, kBase, 1, 25.05},
      {"midpoint", [](Arb &p, PairSending &) { p.m_item1.m_priceType = 6; }, kBase, 1, 25.025},
      {"last", [](Arb &p, PairSending &) { p.m_item1.m_priceType = 3; }, kBase, 1, 25.02},
      {"market has no base price", [](Arb &p, PairSending &) { p.m_item1.m_priceType = 1; }, kBase, 1, 0},
      {"no bid is no price, whatever the cents",
       [](Arb &p, PairSending &t) {
         // A missing bid must not turn into a price of 0.05, made of the cents alone.
         p.m_item1.m_centsUpOrDown = 5;
         t.ibm.bid = 0;
       },
       kBase, 1, 0},
      {"spread price at the required spread", [](Arb &, PairSending &) {}, kSpread, 1, 25},
      {"spread price no more than the ask", [](Arb &p, PairSending &) { p.m_requiredSpread = -4.9; }, kSpread, 1,
       25.05},
      {"greater than: a cent into the money", [](Arb &p, PairSending &) { p.m_comparison = 3; }, kSpread, 1, 24.99},
      {"less than: a cent into the money", [](Arb &p, PairSending &) { p.m_comparison = 1; }, kSpread, 1, 25.01},
      {"improving by a cent holds the price within a cent of the base",
       [](Arb &p, PairSending &) {
         // The spread would allow 30 - 4.97 = 25.03, but mode 1 goes no further than a cent past
         // the base price of 25.
         p.m_requiredSpread = -4.97;
         p.m_improvePriceIfSpreadPermits = 1;
       },
       kSpread, 1, 25.01},
      {"divided by",
       [](Arb &p, PairSending &) {
         // The spread is a ratio here, so the price is 0.8 * 30 = 24.
         p.m_minusDividedBy = 2;
         p.m_requiredSpread = 0.8;
       },
       kSpread, 1, 24},
      {"multiplied by a zero term has no price",
       [](Arb &p, PairSending &) {
         // Solving for the leg's price with a zero multiplier has no usable result, and the answer
         // is 0 and not an infinite or undefined number.
         p.m_minusDividedBy = 4;
         p.m_multiplier2 = 0;
       },
       kSpread, 1, 0},
      {"second leg ignored while it drives",
       [](Arb &p, PairSending &) {
         p.m_minusDividedBy = 5;
         p.m_item1.m_quantityType = 4;
       },
       kSpread, 2, 0},
      {"legs together have no spread price", [](Arb &p, PairSending &) { p.m_sellFirstBuyFirstOrTogether = 1; },
       kSpread, 1, 0},
      {"no quote of the other leg", [](Arb &, PairSending &t) { t.msft.bid = 0; }, kSpread, 1, 0},
      {"a selling leg sells no lower than the bid",
       [](Arb &p, PairSending &) {
         // The required spread allows selling at 30 - 5.1 = 24.90, but the market already pays the
         // bid of 25.
         p.m_item1.m_side = '2';
         p.m_requiredSpread = -5.1;
       },
       kSpread, 1, 25},
      {"bidding always: the spread price out of the money",
       [](Arb &p, PairSending &) {
         // Out of the money, the leg may still rest at its spread price, 30 - 5.02 = 24.98. That
         // is 0.08 percent away from the bid, well inside the 1 percent allowed.
         p.m_inTheMoney = 0;
         p.m_alwaysBidOfferMaxPct = 1;
         p.m_requiredSpread = -5.02;
       },
       kOrder, 1, 24.98},
      {"improving: the better spread price",
       [](Arb &p, PairSending &) {
         // Mode 2 goes all the way to the spread price: 30 - 4.96 = 25.04, where the base price is
         // only 25.
         p.m_requiredSpread = -4.96;
         p.m_improvePriceIfSpreadPermits = 2;
       },
       kOrder, 1, 25.04},
      {"improving: not on the pair's own quote",
       [](Arb &p, PairSending &) {
         // The bid of 25 for 500 matches the last order sent, so the quote is the pair's own.
         // Without this rule the pair would keep outbidding itself.
         p.m_requiredSpread = -4.96;
         p.m_improvePriceIfSpreadPermits = 2;
         p.m_item1.m_lastSentPrice = 25;
         p.m_item1.m_lastSentQuantity = 500;
       },
       kOrder, 1, 25},
      {"the hedge leg at its base price", [](Arb &p, PairSending &) { p.m_improvePriceIfSpreadPermits = 2; }, kOrder, 2,
       30.05},
  };
  int row = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetWavePairQuotes(ibm, msft);
    Arb &each = FreshPair(row++);
    c.change(each, *this);
    ArbItem &leg = c.leg == 1 ? each.m_item1 : each.m_item2;
    const double price = c.ask == kBase     ? collection.GetLegBasePrice(leg)
                         : c.ask == kSpread ? collection.GetSpreadPrice(each)
                                            : collection.GetLegOrderPrice(each, c.leg);
    // Adding cents to binary fractions leaves tiny errors, so the prices are compared within 1e-9.
    EXPECT_NEAR(price, c.price, 1e-9);
  }
}

// Calls SendLegOrder directly, with an owner whose leg price is set by the row, so that contract,
// account, flags and price text are checked apart from any quote.
TEST_F(PairSending, AnOptionLegOrderCarriesItsContractAndCentPrice) {
  FakeArbOwner owner(host);
  FakePairSecurity option("IBM_CALL_19JAN18_150", kKindOption);
  // The lookups form a chain: the option symbol gives the root IBMX, the root gives the account
  // OPTACC, and the account gives the firm OPF, the record's destination. Route R1 leads to
  // PAIRORS, whose value CB1 ends up in the D- item.
  host.optionRoots["IBM_CALL_19JAN18_150"] = "IBMX";
  host.symbolAccounts["IBMX"] = "OPTACC";
  host.customers["OPTACC"] = PairCustomer{.account = "OPTACC", .firm = "OPF", .accountIdCode = 'W'};
  host.destinations["R1"] = "PAIRORS";
  host.optionRouteValues["PAIRORS"] = "CB1";
  struct Case {
    double price;
    const char *text; // empty: refused
    // 0 leaves the choice to the _OPEN ending of the leg's symbol. 'C' overrides that ending and
    // makes the order a closing one.
    char effect;      // the position's answer
    uint32_t openClose;
  } cases[] = {
      {1.005, "1.01", 0, dov::kOrdOpen},
      {1.5, "1.5", 'C', dov::kOrdClose},
      {2, "2", 'O', dov::kOrdOpen},
      {0, "", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.price);
    Arb leg(&owner);
    leg.m_branch = "B12";
    leg.m_arbID = "AAAB";
    leg.m_description = "option pair";
    // The leg's symbol carries the open marker, while the security it is bound to has the bare
    // contract name.
    leg.m_item1.SetSymbol("IBM_CALL_19JAN18_150_OPEN");
    leg.m_item1.m_security = &option;
    leg.m_item1.m_side = '1';
    leg.m_item1.m_priceType = 4;
    leg.m_route1 = "R1";
    owner.legPrice1 = c.price;
    host.positionEffect = c.effect;
    host.errBoxes.clear();
    dov::ZovevOrder record;
    std::string priceText;
    const bool made = Arb::SendLegOrder(&owner, &leg.m_item1, 1, &leg, record, 7, priceText);
    EXPECT_EQ(made, c.text[0] != 0);
    if (!made) {
      ASSERT_EQ(host.errBoxes.size(), 1u);
      EXPECT_EQ(host.errBoxes[0].caption, "Arb Error");
      EXPECT_EQ(host.errBoxes[0].text, "Invalid Price for Leg order.  Pairs leg order not sent in Arb 'option pair' "
                                       "with ArbID 'AAAB'.");
      continue;
    }
    // Prices are rounded to cents without trailing zeros. The binary value of 1.005 lies slightly
    // below it, so plain rounding would give 1.00 where 1.01 is wanted.
    EXPECT_EQ(priceText, c.text);
    EXPECT_EQ(record.symbol, "IBM");
    EXPECT_EQ(record.onBehalfOfCompId, "OPTACC");
    EXPECT_EQ(record.destination, "OPF");
    // Compares the whole flag word, so a stray extra bit fails as surely as a missing one.
    EXPECT_EQ(record.flags, dov::kOrdCall | c.openClose | dov::kOrdCust | dov::kOrdBd);
    EXPECT_EQ(record.maturityDay, 19);
    EXPECT_EQ(record.maturityMonth, 1);
    EXPECT_EQ(record.maturityYear, 18);
    EXPECT_DOUBLE_EQ(record.strike, 150);
    EXPECT_EQ(record.customerExtra, "OD-19 G-AAAB S-STA1 D-CB1");
    EXPECT_EQ(record.changedRouting, "PAIRORS");
  }
}

TEST_F(PairSending, TheLegOrderItemsOfLocatesCoverAndDisplay) {
  struct Case {
    const char *what;
    std::function<void(Arb &, PairSending &)> change;
    // The '?' stands for the last letter of the pair's id, which depends on the row and is filled
    // in by the loop.
    const char *items;
    bool logged;
  } cases[] = {
      {"plain buy", [](Arb &, PairSending &) {}, "G-AAB? S-STA1", false},
      {"to cover", [](Arb &p, PairSending &) { p.m_item1.m_toCover = 1; }, "3 G-AAB? S-STA1", false},
      {"short sale, self-located",
       [](Arb &p, PairSending &) {
         p.m_item1.m_side = '5';
         p.m_locateCode = "SELFLOC";
         p.m_route1 = "";
       },
       "G-AAB? S-STA1 A-SELFLOC", false},
      {"short sale on an easy-to-borrow symbol with room: the day's code",
       [](Arb &p, PairSending &t) {
         // 1000 less 500 already sent leaves room for exactly this order of 500, so the day's code
         // replaces the pair's own LOC1.
         p.m_item1.m_side = '5';
         p.m_locateCode = "LOC1";
         t.host.easyToBorrow["IBM"] = PairEasyToBorrow{.quantity = 1000, .quantitySent = 500};
       },
       "G-AAB? S-STA1 A-K7Q2", false},
      {"short sale on an easy-to-borrow symbol without room",
       [](Arb &p, PairSending &t) {
         // One share fewer leaves 499, too little for 500, and the pair's own code stays.
         p.m_item1.m_side = '5';
         p.m_locateCode = "LOC1";
         t.host.easyToBorrow["IBM"] = PairEasyToBorrow{.quantity = 999, .quantitySent = 500};
       },
       "G-AAB? S-STA1 A-LOC1", false},
      {"displayed quantity on an electronic route",
       [](Arb &p, PairSending &t) {
         t.host.destinations["R1"] = "PAIRISE";
         p.m_maxShow1 = "100";
       },
       "G-AAB? S-STA1 M-100", false},
      {"displayed quantity not below the order's",
       [](Arb &p, PairSending &t) {
         // Showing 500 of 500 hides nothing, so the M- item is left out; 100 in the row before was
         // kept.
         t.host.destinations["R1"] = "PAIRISE";
         p.m_maxShow1 = "500";
       },
       "G-AAB? S-STA1", false},
      {"displayed quantity that is no number",
       [](Arb &p, PairSending &t) {
         // The middle character is the letter O. The item is dropped and a trace line written, but
         // the order is still made.
         t.host.destinations["R1"] = "PAIRISE";
         p.m_maxShow1 = "1O0";
       },
       "G-AAB? S-STA1", true},
  };
  int row = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    host.easyToBorrow.clear();
    host.destinations.clear();
    Arb &each = FreshPair(row);
    c.change(each, *this);
    // Has to exist before the call to catch its trace lines, and is new for each row so that one
    // row's line cannot count for another.
    dov::ScopedTraceLines trace;
    dov::ZovevOrder record;
    std::string priceText;
    ASSERT_TRUE(Arb::SendLegOrder(&collection, &each.m_item1, 1, &each, record, 500, priceText));
    std::string items = c.items;
    items.replace(items.find('?'), 1, 1, static_cast<char>('A' + row));
    EXPECT_EQ(record.customerExtra, items);
    EXPECT_EQ(trace.Has("no displayed quantity"), c.logged);
    // Raised only at the end, because the same number has already named the pair and must still
    // fill in the '?'.
    ++row;
  }
}

// Sending a leg with automatic hedging also binds its currency quote: the host is asked for the
// tier's symbol under the pair's key, and the leg keeps the security it gets.
TEST_F(PairSending, AnAutoHedgedLegBindsTheQuoteOfItsHedgeTierAfterTheSend) {
  pair.m_item1.m_autoFx = 1;
  pair.m_item1.m_fxPair = "EUR/USD";
  ASSERT_TRUE(Wave());
  ASSERT_NE(pair.m_item1.m_fxSecurity, nullptr);
  EXPECT_EQ(pair.m_item1.m_fxSecurity->GetSymbol(), "EUR/USD_Tarv5_TT+3");
  ASSERT_FALSE(host.securityAsks.empty());
  EXPECT_EQ(host.securityAsks.back(), (FakePairHost::SecurityAsk{"EUR/USD_Tarv5_TT+3", pair.m_key, kKindCurrency}));
}

} // namespace
} // namespace qel

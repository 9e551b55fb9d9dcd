/*
 * Tests the basket order box against a scripted station, scripted prompts and settings held in
 * memory, with a basket collection and a template between them. The shared fixture holds a desk
 * whose basket would go out as it stands; a test changes the values its case is about, works the
 * box, then compares the boxes shown, the orders the station recorded and the baskets left behind.
 * Cases that need a clean station build their own station, prompts and order box but keep the
 * fixture's collection, so basket counts run on from case to case. A sent basket empties the price
 * choice by default, so a second send needs it set again.
 */
#include "app/tools/baskets/StreamingBasketOrder.h"

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingBasketOrder.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using Controls = StreamingBasketOrderControls;

// Basket settings kept in a map instead of the station's store. The map is public, so a test can
// prime a key before a send and read back what was written during it, such as the id under
// "BasketID".
class OrderBoxSettings : public BasketSettingsPort {
public:
  // Only an absent key gives the caller's default; a key that is present with an empty text gives
  // that empty text.
  std::string Read(const std::string &key, const std::string &defaultValue) override {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
  }
  void Write(const std::string &key, const std::string &value) override { values[key] = value; }
  std::map<std::string, std::string> values;
};

// Splits at white space. A run of blanks makes no empty word, so "NH  3" gives NH and 3, and a
// blank text gives no words at all; check for that before taking the first one.
std::vector<std::string> WordsOf(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// Compares whole words. A plain search for "3" would also be met by a 3 inside a longer item and
// prove nothing.
bool HasWord(const std::string &text, const std::string &word) {
  for (const std::string &each : WordsOf(text))
    if (each == word)
      return true;
  return false;
}

// The desk of "SPY.BSK": two baskets of IBM and MSFT (and a line that
// rounds to no share) bought at the last price for ACCT1.
class StreamingBasketOrderTest : public ::testing::Test {
protected:
  // Runs after the members are built, so the order box already has the template and the collection
  // already has the settings that are filled here. This works because the box shares the template
  // by pointer and the files folder is looked up later, when a bench file is written. The values
  // make the figures the tests expect: 2 x 100 = 200 IBM, 2 x 50 = 100 MSFT, and 2 x 0.2 = 0.4
  // TINY, which is no order.
  StreamingBasketOrderTest() : m_scoped(m_clock) {
    m_settings.values["FilesDirectory"] = m_dir.path();
    m_baskets.SetSecurities(&m_station.securities);
    m_template->m_name = "SPY.BSK";
    m_template->m_underlying = "SPY";
    m_template->AddItem("IBM", 100);
    m_template->AddItem("MSFT", 50);
    m_template->AddItem("TINY", 0.2);
    Quote("IBM", 100, 99.9, 100.1);
    Quote("MSFT", 50, 49.9, 50.1);
    Quote("TINY", 1, 1, 1);
    m_station.customers["ACCT1"] = {.capacity = 'A', .selfLocate = false};
    m_order.OnInstructionChange("BUY");
    m_order.Box().quantityText = "2";
    m_order.Box().priceChoice = "LAST";
    m_order.Box().customer = "ACCT1";
  }

  // Sets the three prices on the station's security for the symbol. The reference points into the
  // station's own securities, so it is good only as long as m_station.
  QuotedSecurity &Quote(const std::string &symbol, double last, double bid, double ask) {
    QuotedSecurity &security = m_station.securities.Add(symbol);
    security.last = last;
    security.bid = bid;
    security.ask = ask;
    return security;
  }
  // Null when the collection is empty and also when it holds more than one basket, so a non-null
  // result proves that exactly one is left. The collection keeps the ownership.
  Basket *OnlyBasket() const {
    return m_baskets.Baskets().size() == 1 ? m_baskets.Baskets().begin()->second.get() : nullptr;
  }
  // Gives the first recorded order of the symbol, so a test that sends twice has to clear the
  // record in between or it reads the first basket's order again. The pointer is into that record:
  // do not keep it across a clear or another send.
  const NewOrderRequest *SentOrder(const std::string &symbol) const {
    for (const auto &each : m_station.sent)
      if (each.request.GetSymbol() == symbol)
        return &each.request;
    return nullptr;
  }
  // The text is asked of a copy, so the recorded order stays as it was sent. A symbol without an
  // order gives "(not sent)", which lets one comparison cover both outcomes in the case tables.
  std::string SentPrice(const std::string &symbol) const {
    const NewOrderRequest *request = SentOrder(symbol);
    return request ? NewOrderRequest(*request).GetPriceText() : "(not sent)";
  }
  // The same for the order's extra text. "(not sent)" splits into words none of the tests look
  // for, so a missing order fails a HasWord expectation instead of crashing it; an expectation
  // that a word is absent would pass, though, so those go with a check that the order exists.
  std::string SentExtra(const std::string &symbol) const {
    const NewOrderRequest *request = SentOrder(symbol);
    return request ? NewOrderRequest(*request).FormatCustomerExtra("") : "(not sent)";
  }

  // The scope puts this clock in place for the fixture's life, which fixes the date in the bench
  // file's name. m_scoped is built from m_clock, so it has to stay declared after it and is
  // destroyed before it.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped;
  // The folder the constructor names as "FilesDirectory"; each test gets its own, so a bench file
  // found there was written by that test.
  testkit::TempDir m_dir;
  FakeBasketServices m_services;
  OrderBoxSettings m_settings;
  // Built from the services and the settings, which therefore have to stay declared above it.
  BasketCollection m_baskets{m_services, m_settings};
  FakeBasketOrderStation m_station;
  ScriptedBasketOrderPrompts m_prompts;
  FakeNeutralizeListSink m_lists;
  // Not const here, so the constructor can still add lines, while the order box sees it as const.
  // Tests that need further lines copy it or make their own.
  std::shared_ptr<BasketTemplate> m_template = std::make_shared<BasketTemplate>();
  // Declared last because it keeps references to the station, the prompts and the collection, and
  // a pointer to the lists: it is built after them and destroyed before them.
  StreamingBasketOrder m_order{StreamingBasketOrderRoles::Of(m_station), m_prompts, m_baskets, m_template, &m_lists};
};

TEST_F(StreamingBasketOrderTest, CoverShowsOnlyForBuyAndItsThreeStaysUntilClear) {
  struct Case {
    const char *instruction;
    bool shown;
    char sideCode;
  };
  const Case cases[] = {{"BUY", true, '1'},  {"SL", false, '2'},        {"SSHRT", false, '5'},
                        {"buy", false, '1'}, {"BUY MINUS", false, '3'}, {"", false, 0}};
  // Each case starts again from BUY with Cover checked, so a cleared Cover is the work of the
  // case's own instruction and not left from the case before. Lower-case "buy" shows that two
  // rules are at work: it takes the side code 1 just as BUY does, but Cover shows only for the
  // exact text.
  for (const Case &c : cases) {
    m_order.OnInstructionChange("BUY");
    m_order.Box().cover = true;
    m_order.OnInstructionChange(c.instruction);
    EXPECT_EQ(m_order.Box().coverShown, c.shown) << c.instruction;
    EXPECT_EQ(m_order.Box().cover, c.shown) << c.instruction << ": a hidden Cover is unchecked";
    EXPECT_EQ(m_order.Box().sideCode, c.sideCode) << c.instruction;
  }

  m_order.OnInstructionChange("BUY");
  m_order.Box().cover = true;
  // The text already holds a 3 in its middle. A send with Cover checked must leave a single 3, at
  // the end: "NH 3 DNR" becomes "NH DNR 3" and not "NH 3 DNR 3".
  m_order.Box().orderInstructions = "NH 3 DNR";
  ASSERT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_EQ(m_order.Box().orderInstructions, "NH DNR 3");
  ASSERT_EQ(m_station.sent.size(), 2u);
  for (const auto &each : m_station.sent) {
    const std::string extra = NewOrderRequest(each.request).FormatCustomerExtra("");
    EXPECT_TRUE(HasWord(extra, "3")) << extra;
    EXPECT_TRUE(HasWord(extra, "NH")) << extra;
  }

  // The first send wrote its result back into the box's instructions, so the 3 is now part of the
  // text and goes out again with Cover off. Only Clear, checked below, takes it away.
  m_order.Box().cover = false;
  m_order.Box().priceChoice = "LAST";
  // Without this SentExtra would find the IBM order of the first basket, which had Cover checked,
  // and the expectation would prove nothing.
  m_station.sent.clear();
  ASSERT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_TRUE(HasWord(SentExtra("IBM"), "3")) << "unchecking Cover keeps the 3 the text holds";

  // Clear must take the customer from the station's default and not leave the ACCT1 that the
  // fixture typed. The quantity goes back to "0", which the validation refuses, so a cleared box
  // cannot be sent before it is filled.
  m_station.defaultCustomer = "HOUSE";
  EXPECT_EQ(m_order.Clear(), Controls::kInstruction);
  const StreamingBasketOrderBox &box = m_order.Box();
  EXPECT_EQ(box.instruction, "");
  EXPECT_FALSE(box.coverShown);
  EXPECT_EQ(box.orderInstructions, "");
  EXPECT_EQ(box.quantityText, "0");
  EXPECT_EQ(box.priceChoice, "");
  EXPECT_EQ(box.route, "DEFAULT");
  EXPECT_EQ(box.customer, "HOUSE");
}

TEST_F(StreamingBasketOrderTest, ValidationStopsAtTheFirstFaultWithItsBoxAndFocus) {
  struct Case {
    const char *name;
    void (*change)(StreamingBasketOrderBox &, FakeBasketOrderStation &);
    const char *shown; // the box as the prompts recorded it
    int focus;
  };
  // Each entry breaks one value of a box that would otherwise pass. 4294967298 is 2^32 + 2: cut to
  // 32 bits it would be an acceptable 2, so the range has to be judged before the number is
  // narrowed. A customer of blanks trims to nothing and gets the window's own box, while one that
  // starts with a zero byte still has a length of 3 and gets the system-modal one with the same
  // words. The long customer has 21 letters.
  const Case cases[] = {
      {"no instruction", [](auto &b, auto &) { b.instruction = ""; }, "message: Missing Instruction.",
       Controls::kInstruction},
      {"no side word", [](auto &b, auto &) { b.instruction = "HOLD"; }, "message: Invalid Instruction.",
       Controls::kInstruction},
      {"zero baskets", [](auto &b, auto &) { b.quantityText = "0"; }, "message: Invalid Quantity.",
       Controls::kQuantity},
      {"negative baskets", [](auto &b, auto &) { b.quantityText = "-3"; }, "message: Invalid Quantity.",
       Controls::kQuantity},
      {"no number", [](auto &b, auto &) { b.quantityText = "2x"; }, "message: Invalid Quantity.", Controls::kQuantity},
      {"past 32 bits", [](auto &b, auto &) { b.quantityText = "4294967298"; }, "message: Invalid Quantity.",
       Controls::kQuantity},
      {"no price", [](auto &b, auto &) { b.priceChoice = ""; }, "message: Missing Price.", Controls::kPriceChoice},
      {"no price word", [](auto &b, auto &) { b.priceChoice = "CHEAP"; }, "message: Missing Price.",
       Controls::kPriceChoice},
      {"blank customer", [](auto &b, auto &) { b.customer = "   "; }, "message: Missing Customer.",
       Controls::kCustomer},
      {"terminated customer", [](auto &b, auto &) { b.customer = std::string("\0AB", 3); }, "error: Missing Customer.",
       Controls::kCustomer},
      {"long customer", [](auto &b, auto &) { b.customer = "ABCDEFGHIJKLMNOPQRSTU"; },
       "error: Maximum Customer length exceeded.", Controls::kCustomer},
      {"bad customer", [](auto &b, auto &) { b.customer = "AC CT"; },
       "error: Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       Controls::kCustomer},
      {"unknown customer", [](auto &, auto &s) { s.refusedCustomers.insert("ACCT1"); }, "message: Customer not added.",
       Controls::kCustomer},
      {"no route", [](auto &b, auto &) { b.route = ""; }, "message: No route selected.", Controls::kRoute},
  };
  // Opened before the loop, so it still holds the line of the "-3" case when that is checked
  // afterwards.
  dov::ScopedTraceLines trace;
  for (const Case &c : cases) {
    // A station, prompts and box of its own for each case, so that nothing a case changes, such as
    // the refused customer, reaches the next one.
    FakeBasketOrderStation station;
    station.customers["ACCT1"] = {.capacity = 'A'};
    ScriptedBasketOrderPrompts prompts;
    StreamingBasketOrder order(StreamingBasketOrderRoles::Of(station), prompts, m_baskets, m_template, &m_lists);
    order.OnInstructionChange("BUY");
    order.Box().quantityText = "2";
    order.Box().priceChoice = "LAST";
    // The blanks around the customer are there on purpose: cases about other controls get past the
    // customer check only when it trims first.
    order.Box().customer = " ACCT1 ";
    c.change(order.Box(), station);
    const StreamingBasketOrderResult result = order.OnBnClickedButtonBasketSendOrder();
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_EQ(result.focusControl, c.focus) << c.name;
    // Compares the whole list, so a second box after the first refusal fails the case as well.
    EXPECT_EQ(prompts.shown, std::vector<std::string>{c.shown}) << c.name;
    EXPECT_EQ(m_baskets.Count(), 0u) << c.name << ": no basket is made";
  }
  EXPECT_TRUE(trace.Has("basket quantity \"-3\" refused"));

  // Without a template there is nothing in the box to mend, so the refusal names no control and
  // the focus is 0.
  StreamingBasketOrder noTemplate(StreamingBasketOrderRoles::Of(m_station), m_prompts, m_baskets, nullptr, &m_lists);
  EXPECT_EQ(noTemplate.ValidateBasketOrder(),
            (StreamingBasketOrderResult{.ok = false, .message = "Missing Basket.", .focusControl = 0}));

  // The fixture's untouched box passes, which is the control for the table above: there the
  // refusals come from the one value each case changed.
  const StreamingBasketOrderResult passed = m_order.ValidateBasketOrder();
  EXPECT_TRUE(passed.ok);
  m_order.Box().customer = " ACCT1 ";
  EXPECT_TRUE(m_order.ValidateBasketOrder().ok);
  // The validation writes back into the box: the trimmed customer, and the capacity from the
  // account's record. The send that follows works with these values and not with the text as
  // typed.
  EXPECT_EQ(m_order.Box().customer, "ACCT1") << "the customer is trimmed";
  EXPECT_EQ(m_order.Box().capacity, 'A');
}

TEST_F(StreamingBasketOrderTest, QuantityAboveTheWarningIsRefusedOrAsked) {
  struct Case {
    int32_t disallow;
    bool answer;
    std::vector<std::string> shown;
    bool sent;
  };
  // 25 baskets are above the default warning of 20. The disallow setting acts as a switch and not
  // as a limit of its own: with it at 1 the refusal still names 20. With it at 0 the trader is
  // asked, and No is the default button (the capitals in "yes/NO"), so a hasty Enter does not
  // send.
  const Case cases[] = {
      {1, true, {"message: Your basket order exceeds your '20' quantity limit.  Basket not sent."}, false},
      {0, false, {"yes/NO QEL: Are you sure that you want to send '25' baskets?"}, false},
      {0, true, {"yes/NO QEL: Are you sure that you want to send '25' baskets?"}, true},
  };
  for (const Case &c : cases) {
    // A capture for each case, so the refusal line traced in the first case cannot be found again
    // in the later ones, where it must be absent.
    dov::ScopedTraceLines trace;
    dov::SetBugOutTraceLevel(4);
    FakeBasketOrderStation station;
    station.customers["ACCT1"] = {};
    // The confirmation is off and the dollar limit raised, so the question about the quantity is
    // the one box a case can show.
    station.settings.confirmBasket = false;
    station.settings.basketDollarLimit = 1e9;
    station.settings.disallowAboveQuantity = c.disallow;
    ScriptedBasketOrderPrompts prompts;
    prompts.yesNo = {c.answer};
    StreamingBasketOrder order(StreamingBasketOrderRoles::Of(station), prompts, m_baskets, m_template, &m_lists);
    order.OnInstructionChange("BUY");
    order.Box().quantityText = "25";
    order.Box().priceChoice = "MKT";
    order.Box().customer = "ACCT1";
    EXPECT_EQ(order.OnBnClickedButtonBasketSendOrder().ok, c.sent);
    EXPECT_EQ(prompts.shown, c.shown);
    // The line that is too small in the fixture counts here: 25 x 0.2 = 5 shares, which makes
    // three orders and not two.
    EXPECT_EQ(station.sent.size(), c.sent ? 3u : 0u) << "TINY makes 5 shares of 25 baskets";
    EXPECT_EQ(trace.Has("quantity limit.  Basket not sent."), c.disallow != 0);
  }
  // Exactly 20 is still accepted, so the comparison is "above" and not "at or above". At the last
  // prices these baskets cost 200000 + 50000 + 4 = 250004, well under the default dollar limit of
  // 1000000, so that question stays away too.
  m_order.Box().quantityText = "20";
  m_station.settings.confirmBasket = false;
  EXPECT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_EQ(m_prompts.shown, std::vector<std::string>{}) << "20 baskets are within the warning";
}

TEST_F(StreamingBasketOrderTest, SendsOneOrderPerLineAndRecordsTheBasket) {
  // Changes the capacity the orders carry: with it the account's A goes out as U, while the
  // per-account test below leaves it off and gets Y for the same A.
  m_station.settings.indexArb = true;
  const StreamingBasketOrderResult result = m_order.OnBnClickedButtonBasketSendOrder();
  ASSERT_TRUE(result.ok);
  // The question already names the id, so the basket has been made and its id taken before the
  // trader agrees. That is why a declined basket has to give the id back.
  EXPECT_EQ(m_prompts.shown,
            std::vector<std::string>{"YES/no QEL: BUY 2 SPY.BSK @ LAST\n\nBasket ID AA\n\nDo you wish to continue?"});

  // Has to hold before the lines below go through the pointers of SentOrder without a null check.
  ASSERT_EQ(m_station.SentSymbols(), (std::vector<std::string>{"IBM", "MSFT"})) << "TINY rounds to no share";
  for (const auto &each : m_station.sent) {
    NewOrderRequest request = each.request;
    EXPECT_EQ(each.route, "BSKT");
    EXPECT_EQ(request.GetRoute(), "BSKT");
    EXPECT_EQ(request.GetSideText(), "BUY");
    EXPECT_EQ(request.GetCustomer(), "ACCT1");
    EXPECT_EQ(request.GetTimeInForce(), "DAY");
    EXPECT_EQ(request.Fields().capacity, 'U') << "capacity A as a program trade";
    EXPECT_EQ(std::string(request.Fields().branch), "NY");
    EXPECT_EQ(std::string(request.Fields().deliverTo), "QF");
    const std::vector<std::string> extra = WordsOf(request.FormatCustomerExtra(""));
    ASSERT_FALSE(extra.empty());
    // The first word joins the customer, the trader and the basket id with dots. It is compared by
    // position, whereas the items after it may stand in any order.
    EXPECT_EQ(extra.front(), "ACCT1.TR1.AA");
    EXPECT_TRUE(HasWord(request.FormatCustomerExtra(""), "S-ST1"));
    EXPECT_TRUE(HasWord(request.FormatCustomerExtra(""), "U-SPY"));
    // The locate item is for short sales of an account that locates for itself; this is a BUY, and
    // ACCT1 has no such flag.
    EXPECT_FALSE(HasWord(request.FormatCustomerExtra(""), "A-SELFLOC"));
  }
  EXPECT_EQ(SentOrder("IBM")->GetQuantity(), 200);
  EXPECT_EQ(SentOrder("MSFT")->GetQuantity(), 100);
  EXPECT_EQ(SentPrice("IBM"), "100");
  EXPECT_EQ(SentPrice("MSFT"), "50");

  // The basket outlives the send. The sent quantities count shares per line, so TINY stays at 0,
  // yet the basket as a whole stands at 100 percent: booking marks it as sent whole whatever its
  // lines came to.
  Basket *basket = OnlyBasket();
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetSideCode(), 'B');
  EXPECT_EQ(basket->GetCustomer(), "ACCT1");
  EXPECT_TRUE(basket->IsOriginatedHere());
  EXPECT_FALSE(basket->IsAnalysisOnly());
  EXPECT_EQ(basket->GetRefCount(), 2) << "the collection's and the sent basket's";
  EXPECT_EQ(basket->FindItem("IBM")->GetSentQuantity(), 200);
  EXPECT_EQ(basket->FindItem("TINY")->GetSentQuantity(), 0);
  EXPECT_EQ(basket->FindItem("MSFT")->GetBenchmarkPrice(), 50);
  EXPECT_EQ(basket->GetCumulativePercentSent(), 100);
  EXPECT_EQ(m_station.announced, std::vector<std::string>{"AA"});
  // The name is made of the branch, the date of the fixture's clock, the station and the basket
  // id.
  EXPECT_TRUE(plat::FileExists(m_dir.File("NY20260105ST1_AA.Bch")));
  EXPECT_EQ(m_order.Box().priceChoice, "") << "the price goes back to its empty entry";

  // With this setting the price choice survives the send. The basket before it is kept as well, so
  // the collection now holds two.
  m_station.settings.dontResetBasketPrice = 1;
  m_order.Box().priceChoice = "ASK";
  ASSERT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_EQ(m_order.Box().priceChoice, "ASK");
  EXPECT_EQ(m_baskets.Count(), 2u) << "each send makes a basket of its own";
}

TEST_F(StreamingBasketOrderTest, DeclinedBasketGivesItsIdBackAndLeavesNoFile) {
  // 200 IBM at 100.1, 100 MSFT at 50.1 and 0.4 TINY at 1 cost 25030.40.
  struct Case {
    const char *name;
    bool confirmAnswer;
    bool disallow;
    bool limitAnswer;
    std::vector<std::string> shown;
  };
  const std::string confirm = "YES/no QEL: BUY 2 SPY.BSK @ ASK\n\nBasket ID AA\n\nDo you wish to continue?";
  // The answers are used in the order the questions come: the confirmation first, then the dollar
  // limit. When the limit is set to disallow, an error box takes the place of the second question
  // and the scripted Yes has no effect.
  const Case cases[] = {
      {"confirmation declined", false, false, true, {confirm}},
      {"over the limit, refused",
       true,
       true,
       true,
       {confirm, "error: Your basket order for $25030.40 exceeds your dollar limit.  Basket not sent."}},
      {"over the limit, declined",
       true,
       false,
       false,
       {confirm, "YES/no QEL: Your basket order for $25030.40 exceeds your dollar limit.\nDo you still want to send "
                 "it?"}},
  };
  for (const Case &c : cases) {
    // The prompts and the station are shared by the cases here, so the boxes and the answers are
    // put back each time; an answer left unused by one case would otherwise be taken by the next.
    m_prompts.shown.clear();
    m_prompts.yesNo = {c.confirmAnswer, c.limitAnswer};
    m_station.settings.basketDollarLimit = 25000;
    m_station.settings.disallowAboveLimit = c.disallow;
    m_order.Box().priceChoice = "ASK";
    EXPECT_FALSE(m_order.OnBnClickedButtonBasketSendOrder().ok) << c.name;
    EXPECT_EQ(m_prompts.shown, c.shown) << c.name;
    EXPECT_EQ(m_baskets.Count(), 0u) << c.name;
    // That the id comes back is also why each case can expect "Basket ID AA" in its confirmation
    // text.
    EXPECT_EQ(m_settings.values["BasketID"], "AA") << c.name << ": the id is given back";
    EXPECT_FALSE(plat::FileExists(m_dir.File("NY20260105ST1_AA.Bch"))) << c.name;
    EXPECT_TRUE(m_station.sent.empty()) << c.name;
  }

  // The price choice is not set again here: a declined basket leaves it as it was, and only one
  // that was sent empties it. The disallow flag is still false from the last case, so the limit is
  // a question that can be agreed to.
  m_prompts.yesNo = {true, true};
  EXPECT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok) << "over the limit and agreed";
  EXPECT_EQ(m_station.sent.size(), 2u);
  m_station.sent.clear();
  // Shows that a negative limit does not mean "no limit". Taken as 0, it lies below the cost of
  // the basket, and with the disallow flag set the basket is refused.
  m_station.settings.basketDollarLimit = -5;
  m_station.settings.confirmBasket = false;
  m_prompts.shown.clear();
  m_order.Box().priceChoice = "ASK";
  m_station.settings.disallowAboveLimit = true;
  EXPECT_FALSE(m_order.OnBnClickedButtonBasketSendOrder().ok) << "a negative limit counts as 0";
}

TEST_F(StreamingBasketOrderTest, WithTheCreditServerDownOnlyAHouseDeskSends) {
  m_station.settings.confirmBasket = false;
  m_station.tarv6Up = false;
  // Taken before the send, to show that the gate stands ahead of the id: a basket it refuses uses
  // none, leaves nothing in the collection and announces nothing.
  const std::string nextId = m_settings.values["BasketID"];
  const StreamingBasketOrderResult refused = m_order.OnBnClickedButtonBasketSendOrder();
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(m_station.tarv6Reports, std::vector<std::string>{"Tarv6 connection is down.  Basket not allowed."});
  EXPECT_EQ(m_baskets.Count(), 0u);
  EXPECT_EQ(m_settings.values["BasketID"], nextId) << "no id used";
  EXPECT_TRUE(m_station.sent.empty());
  EXPECT_TRUE(m_station.announced.empty());
  EXPECT_TRUE(m_prompts.shown.empty()) << "the report is the station's one box";

  // The server is still down. The house desk passes the gate without it, so no second report is
  // added, and since the refused send used no id this basket gets AA.
  m_station.houseDesk = true;
  EXPECT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_EQ(m_station.tarv6Reports.size(), 1u);
  EXPECT_EQ(m_station.sent.size(), 2u);
  ASSERT_NE(OnlyBasket(), nullptr);
  EXPECT_EQ(OnlyBasket()->GetBasketId(), "AA");
}

TEST_F(StreamingBasketOrderTest, NoBasketIdLeftSendsNothing) {
  // Fills the 13 x 26 = 338 ids from AA to MZ with baskets of the same branch, station and date as
  // the box would use, so that none is free for the next one.
  for (char first = 'A'; first <= 'M'; ++first)
    for (char second = 'A'; second <= 'Z'; ++second) {
      std::unique_ptr<Basket> held = m_baskets.MakeBasket();
      held->SetBranch("NY");
      held->SetStationId("ST1");
      held->SetBasketDate(20260105);
      held->SetBasketId(std::string{first, second});
      m_baskets.Add(std::move(held));
    }
  const StreamingBasketOrderResult result = m_order.OnBnClickedButtonBasketSendOrder();
  EXPECT_FALSE(result.ok);
  // The only box, although the confirmation is on in this test: the id is looked for before the
  // trader is asked, and without one the send ends there.
  EXPECT_EQ(m_prompts.shown, std::vector<std::string>{"message: No basket id available"});
  EXPECT_TRUE(m_station.sent.empty());
}

TEST_F(StreamingBasketOrderTest, ServerCreditAnswers) {
  struct Case {
    int code;
    std::vector<FakeBasketOrderStation::Notice> notices;
    std::vector<std::string> shown;
    size_t sent;
  };
  // -1 and -2 are reported as a notice but do not stop the basket. -3 stands for the other codes:
  // its notice says "Error", the same text is shown in a box, and no order goes out. The 1 in each
  // notice is its error level.
  const Case cases[] = {
      {1, {}, {}, 2},
      {-1, {{"Tarv6 (QEL) BASKET Credit Check: near.", 1, "NY", "ST1", "ACCT1"}}, {}, 2},
      {-2, {{"Tarv6 (QEL) BASKET Credit Check: near.", 1, "NY", "ST1", "ACCT1"}}, {}, 2},
      {-3,
       {{"Tarv6 (QEL) BASKET Credit Check Error: near.", 1, "NY", "ST1", "ACCT1"}},
       {"message: Tarv6 (QEL) BASKET Credit Check Error: near."},
       0},
  };
  for (const Case &c : cases) {
    // A fresh station has no quotes. The price choice MKT lets the lines go without one, and the
    // batch carries a price of 0 for them.
    FakeBasketOrderStation station;
    station.customers["ACCT1"] = {};
    station.settings.confirmBasket = false;
    station.server = BasketServerCreditAnswer{c.code, "near"};
    ScriptedBasketOrderPrompts prompts;
    StreamingBasketOrder order(StreamingBasketOrderRoles::Of(station), prompts, m_baskets, m_template, &m_lists);
    order.OnInstructionChange("SL");
    order.Box().quantityText = "1";
    order.Box().priceChoice = "MKT";
    order.Box().customer = "ACCT1";
    EXPECT_EQ(order.OnBnClickedButtonBasketSendOrder().ok, c.sent > 0) << c.code;
    EXPECT_EQ(station.notices, c.notices) << c.code;
    EXPECT_EQ(prompts.shown, c.shown) << c.code;
    EXPECT_EQ(station.sent.size(), c.sent) << c.code;
    ASSERT_EQ(station.serverChecked.size(), 1u);
    // The batch has one entry per order and not per template line: 0.2 TINY rounds to no share and
    // is left out of the check.
    EXPECT_EQ(station.serverChecked[0].second, (std::vector<FakeBasketOrderStation::BatchOrder>{
                                                   {"SL", 100, "IBM", 0, "ACCT1"}, {"SL", 50, "MSFT", 0, "ACCT1"}}))
        << "no quote for the securities of this station";
  }
  // The collection is shared by the four cases. Unlike a basket declined at a question, one
  // refused by the credit check is not taken out again, so the refused case counts too.
  EXPECT_EQ(m_baskets.Count(), 4u) << "the basket the credit check refused stays, without orders";
}

TEST_F(StreamingBasketOrderTest, LocalCreditCodesTwoThreeAndFour) {
  // NOPX has no last price: its 2 x quantity shares are unpriced.
  struct Case {
    const char *name;
    int code;
    double unpricedPerBasket;
    std::set<std::string> establishing;
    bool okAnswer;
    std::string shownStart; // empty: no box
    std::vector<std::string> sent;
  };
  // Two baskets of 3000 NOPX are 6000 shares without a price, over the 5000 allowed; two of 2500
  // are exactly 5000 and pass. Codes 2 and 4 matter only when an order opens or increases a
  // position. With code 3 the establishing orders are dropped: if that is all of them nothing
  // goes, otherwise the trader is asked about the rest, here 2 of 3, and Cancel stops those as
  // well.
  const Case cases[] = {
      {"4 over 5000 unpriced",
       4,
       3000,
       {"IBM"},
       true,
       "message: You are approaching your credit limit in this account, and we are unable to determine the current "
       "market price of over 5000 shares of this basket.  Basket not sent.\r\n\r\nwhy",
       {}},
      {"4 at 5000 unpriced", 4, 2500, {"IBM"}, true, "", {"IBM", "MSFT", "NOPX"}},
      {"4 over 5000, nothing establishing", 4, 3000, {}, true, "", {"IBM", "MSFT", "NOPX"}},
      {"2 warns",
       2,
       10,
       {"MSFT"},
       true,
       "message: You are approaching your credit limit in this account.\r\n\r\nwhy",
       {"IBM", "MSFT", "NOPX"}},
      {"2 without establishing orders", 2, 10, {}, true, "", {"IBM", "MSFT", "NOPX"}},
      {"3 every order establishing",
       3,
       10,
       {"IBM", "MSFT", "NOPX"},
       true,
       "message: You have exceeded your credit limit in this account, or these trades would make you exceed your "
       "limit.  Every trade in this basket order is an establishing trade, therefore no orders will be sent at this "
       "time.\r\n\r\nwhy",
       {}},
      {"3 some establishing, OK",
       3,
       10,
       {"IBM"},
       true,
       "ok/cancel QEL: You have exceeded your credit limit, or these trades would make you exceed your limit, and "
       "only liquidating trades may be entered in this account.\r\nTherefore, only 2 of 3 total orders will be "
       "sent.  Would you still like to send those orders?\r\n\r\nwhy",
       {"MSFT", "NOPX"}},
      {"3 some establishing, Cancel", 3, 10, {"IBM"}, false, "ok/cancel QEL: You have exceeded", {}},
      {"1 passes", 1, 3000, {"IBM"}, true, "", {"IBM", "MSFT", "NOPX"}},
  };
  dov::ScopedTraceLines trace;
  dov::SetBugOutTraceLevel(4);
  for (const Case &c : cases) {
    // A copy for each case, since adding NOPX to the fixture's own template would carry it into
    // the cases that follow.
    auto basketTemplate = std::make_shared<BasketTemplate>(*m_template);
    basketTemplate->AddItem("NOPX", c.unpricedPerBasket);
    FakeBasketOrderStation station;
    station.customers["ACCT1"] = {};
    station.settings.confirmBasket = false;
    // Raised far above any cost here, so that a box which appears comes from the credit check.
    station.settings.basketDollarLimit = 1e12;
    station.securities.Add("IBM").last = 100;
    station.securities.Add("MSFT").last = 50;
    station.local = {.code = c.code, .account = "ACCT1", .message = "why"};
    station.establishing = c.establishing;
    ScriptedBasketOrderPrompts prompts;
    prompts.okCancel = {c.okAnswer};
    StreamingBasketOrder order(StreamingBasketOrderRoles::Of(station), prompts, m_baskets, basketTemplate, &m_lists);
    order.OnInstructionChange("BUY");
    order.Box().quantityText = "2";
    // At the market a line needs no price of its own, so NOPX reaches the credit check without the
    // missing-prices alert coming first.
    order.Box().priceChoice = "MKT";
    order.Box().customer = "ACCT1";
    EXPECT_EQ(order.OnBnClickedButtonBasketSendOrder().ok, !c.sent.empty()) << c.name;
    if (c.shownStart.empty()) {
      EXPECT_EQ(prompts.shown, std::vector<std::string>{}) << c.name;
    } else {
      ASSERT_EQ(prompts.shown.size(), 1u) << c.name;
      // Compares only the start, so an entry can leave out the end of a long text, as the Cancel
      // case does.
      EXPECT_EQ(prompts.shown[0].substr(0, c.shownStart.size()), c.shownStart) << c.name;
    }
    EXPECT_EQ(station.SentSymbols(), c.sent) << c.name;
    ASSERT_EQ(station.localChecked.size(), 1u) << c.name;
    EXPECT_EQ(station.localChecked[0].second.size(), 3u) << c.name << ": TINY is not checked";
    for (auto &each : station.sent)
      EXPECT_EQ(each.request.GetPriceText(), "MKT") << c.name;
  }
  // Each order dropped under code 3 leaves a trace line with its side, its whole share count (2 x
  // 100) and its symbol, beside the box that gives only the numbers.
  EXPECT_TRUE(trace.Has("Customer 'ACCT1' exceeded Credit Limit, Establishing order to 'BUY 200 IBM' not sent"));
}

TEST_F(StreamingBasketOrderTest, CreditBatchInDollarsAndPerAccountUsed) {
  // The box's customer is the station's default, and IBM has an account of
  // its own: each account is checked with its own lines.
  m_station.defaultCustomer = "HOUSE";
  // The override applies because the box's customer is the default one. IBM moves to its own
  // account, while MSFT, which has no override, stays with HOUSE.
  m_station.symbolCustomers["IBM"] = "IBMACCT";
  m_station.customers["HOUSE"] = {.capacity = 'A'};
  m_station.customers["IBMACCT"] = {.capacity = 'P', .selfLocate = true};
  // Add gives back the security that is already there with its quotes kept, so MSFT still trades
  // at 50, now in CAD. The batch is in dollars: 50 x 0.75 = 37.5.
  m_station.securities.Add("MSFT").currency = "CAD";
  m_station.rates["CAD"] = 0.75;
  m_station.settings.confirmBasket = false;
  m_station.settings.defaultToLocated = true;
  m_order.OnInstructionChange("SSHRT");
  m_order.Box().customer = "HOUSE";
  ASSERT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  using Order = FakeBasketOrderStation::BatchOrder;
  // Two accounts make two batches, checked in the order in which their first lines come, and each
  // batch holds the lines of its own account only.
  ASSERT_EQ(m_station.localChecked.size(), 2u);
  EXPECT_EQ(m_station.localChecked[0].first, "IBMACCT");
  EXPECT_EQ(m_station.localChecked[0].second, (std::vector<Order>{{"SSHRT", 200, "IBM", 100, "IBMACCT"}}));
  EXPECT_EQ(m_station.localChecked[1].first, "HOUSE");
  EXPECT_EQ(m_station.localChecked[1].second, (std::vector<Order>{{"SSHRT", 100, "MSFT", 37.5, "HOUSE"}}));
  EXPECT_EQ(SentOrder("IBM")->GetCustomer(), "IBMACCT");
  EXPECT_EQ(SentOrder("IBM")->Fields().capacity, 'C') << "IBMACCT's own capacity P";
  // The locate item needs three things together: a short sale, the "DefaultToLocated" setting and
  // the locate flag of the account that the line is sent under. HOUSE lacks the last one, so its
  // MSFT line goes without.
  EXPECT_TRUE(HasWord(SentExtra("IBM"), "A-SELFLOC"));
  EXPECT_EQ(SentOrder("MSFT")->GetCustomer(), "HOUSE");
  EXPECT_EQ(SentOrder("MSFT")->Fields().capacity, 'Y') << "the box customer's capacity A";
  EXPECT_FALSE(HasWord(SentExtra("MSFT"), "A-SELFLOC")) << "HOUSE has no locate flag";

  // Any account's refusal stops the whole basket.
  m_station.sent.clear();
  m_station.localByAccount["IBMACCT"] = {.code = 3, .account = "IBMACCT", .message = "over"};
  // IBM is the only line of IBMACCT, so every order of that account is establishing. The MSFT line
  // belongs to HOUSE and still does not go out.
  m_station.establishing = {"IBM"};
  m_order.Box().priceChoice = "LAST";
  EXPECT_FALSE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_TRUE(m_station.sent.empty());

  // Without "DefaultToLocated" no short sale carries the locate item.
  m_station.localByAccount.clear();
  m_station.settings.defaultToLocated = false;
  m_order.Box().priceChoice = "LAST";
  ASSERT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_FALSE(HasWord(SentExtra("IBM"), "A-SELFLOC"));
}

TEST_F(StreamingBasketOrderTest, PriceAlertOptions) {
  // MSFT has no bid.
  m_station.securities.Add("MSFT").bid = 0;
  m_station.settings.confirmBasket = false;
  m_order.Box().priceChoice = "BID";
  struct Case {
    const char *name;
    std::vector<MissingPricesResult> alerts;
    std::vector<LimitEntryResult> limits;
    bool sent;
    std::string msftPrice;
  };
  using P = ScriptedBasketOrderPrompts;
  // The scripts are used up in order. "12.5x" is not a price as a whole and the empty result is a
  // box closed without an answer, so both are asked again until "12 1/2" gives 12.50. A skipped
  // line drops out alone and the basket still counts as sent; only choice 3 stops it. An alert
  // that was closed without a choice comes back.
  const Case cases[] = {
      {"market", {P::Choice(2)}, {}, true, "MKT"},
      {"typed price", {P::Choice(1)}, {P::Typed("12.5x"), LimitEntryResult{}, P::Typed("12 1/2")}, true, "12.50"},
      {"typed market", {P::Choice(1)}, {P::Typed("MKT")}, true, "MKT"},
      {"skip this stock", {P::Choice(1)}, {P::Skip()}, true, "(not sent)"},
      {"closed, then cancel", {MissingPricesResult{}, P::Choice(3)}, {}, false, "(not sent)"},
  };
  for (const Case &c : cases) {
    // The cases share one station and one set of prompts. Clearing the orders keeps SentPrice from
    // finding MSFT in an earlier basket, and assigning the scripts drops answers a case did not
    // use.
    m_station.sent.clear();
    m_prompts.shown.clear();
    m_prompts.alerts.assign(c.alerts.begin(), c.alerts.end());
    m_prompts.limits.assign(c.limits.begin(), c.limits.end());
    // Set for every case, since those that were sent have emptied it.
    m_order.Box().priceChoice = "BID";
    EXPECT_EQ(m_order.OnBnClickedButtonBasketSendOrder().ok, c.sent) << c.name;
    ASSERT_FALSE(m_prompts.shown.empty()) << c.name;
    EXPECT_EQ(m_prompts.shown[0], "alert Basket Price Alert: There are 1 symbols for which I don't have "
                                  "prices...(MSFT)")
        << c.name;
    EXPECT_EQ(m_prompts.alertChoices,
              (std::vector<std::string>{"Prompt for prices I do not have.",
                                        "Send to the Market those symbols whose price I do not have.",
                                        "Cancel sending/changing the basket."}));
    EXPECT_EQ(SentPrice("MSFT"), c.msftPrice) << c.name;
    EXPECT_EQ(SentPrice("IBM"), c.sent ? "99.90" : "(not sent)") << c.name << ": the others go at the bid";
  }
  // Still the boxes of the last case: the alert it closed and the one it cancelled.
  EXPECT_EQ(m_prompts.shown.size(), 2u) << "the alert repeats until it is answered";

  m_prompts.shown.clear();
  m_prompts.alerts = {P::Choice(1)};
  m_prompts.limits = {P::Skip()};
  // MSFT has an ask of 50.1 but no bid, so no midpoint can be made and the line counts as missing
  // a price. The prompt names the kind of price it wants, which follows the price choice.
  m_order.Box().priceChoice = "MIDPOINT";
  m_order.OnBnClickedButtonBasketSendOrder();
  ASSERT_EQ(m_prompts.shown.size(), 2u);
  EXPECT_EQ(m_prompts.shown[1], "limit: Enter the current Midpoint for MSFT") << "a midpoint needs both sides";
}

TEST_F(StreamingBasketOrderTest, AlertListsNineteenSymbolsThenDots) {
  auto many = std::make_shared<BasketTemplate>();
  many->m_name = "MANY.BSK";
  // None of these symbols has a quote, so each of them lacks an ask. The zero in S01 keeps the
  // order by name the same as the order by number, which the listed text depends on.
  for (int i = 1; i <= 21; ++i)
    many->AddItem(fmt::sprintf("S%02d", i), 10);
  m_station.settings.confirmBasket = false;
  StreamingBasketOrder order(StreamingBasketOrderRoles::Of(m_station), m_prompts, m_baskets, many, &m_lists);
  order.OnInstructionChange("BUY");
  order.Box().quantityText = "1";
  order.Box().priceChoice = "ASK";
  order.Box().customer = "ACCT1";
  m_prompts.alerts = {ScriptedBasketOrderPrompts::Choice(3)};
  EXPECT_FALSE(order.OnBnClickedButtonBasketSendOrder().ok);
  ASSERT_EQ(m_prompts.shown.size(), 1u);
  // The count in the text is the full 21, while the names stop after 19; the dots stand for S20
  // and S21.
  EXPECT_EQ(m_prompts.shown[0], "alert Basket Price Alert: There are 21 symbols for which I don't have prices...(S01, "
                                "S02, S03, S04, S05, S06, S07, S08, S09, S10, S11, S12, S13, S14, S15, S16, S17, "
                                "S18, S19,....)");
}

TEST_F(StreamingBasketOrderTest, EachLineIsSentOrSkippedByItself) {
  auto basketTemplate = std::make_shared<BasketTemplate>(*m_template);
  basketTemplate->AddItem("BAD$", 10);
  basketTemplate->AddItem("NODST", 10);
  basketTemplate->AddItem("FAIL", 10);
  // These get quotes, so the missing-prices alert stays away and each line fails only for the
  // reason the test gives it.
  for (const char *symbol : {"BAD$", "NODST", "FAIL"})
    Quote(symbol, 10, 10, 10);
  m_station.noDestination = {"NODST"};
  m_station.failSends = {"FAIL"};
  m_station.settings.confirmBasket = false;
  m_station.settings.confirmEachOrder = true;
  // Answers for FAIL, IBM and MSFT in that order: the lines go by symbol and not in the order they
  // were added to the template.
  m_prompts.transmits = {true, false, true};
  dov::ScopedTraceLines trace;
  dov::SetBugOutTraceLevel(4);
  StreamingBasketOrder order(StreamingBasketOrderRoles::Of(m_station), m_prompts, m_baskets, basketTemplate, &m_lists);
  order.OnInstructionChange("BUY");
  order.Box().quantityText = "1";
  order.Box().priceChoice = "LAST";
  order.Box().customer = "ACCT1";
  ASSERT_TRUE(order.OnBnClickedButtonBasketSendOrder().ok);
  // BAD$ and NODST are not among the questions, so the symbol and the destination are checked
  // before the trader is asked to confirm a line.
  EXPECT_EQ(m_prompts.shown, (std::vector<std::string>{"transmit: FAIL", "transmit: IBM", "transmit: MSFT"}));
  // FAIL is listed because the fake station records an order it then reports as not sent; the sent
  // quantity of 0 below is what tells the two apart. None of these lines keeps the basket from
  // counting as sent.
  EXPECT_EQ(m_station.SentSymbols(), (std::vector<std::string>{"FAIL", "MSFT"})) << "IBM declined";
  Basket *basket = OnlyBasket();
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->FindItem("FAIL")->GetSentQuantity(), 0) << "a failed send counts nothing";
  EXPECT_EQ(basket->FindItem("MSFT")->GetSentQuantity(), 50);
  EXPECT_EQ(basket->FindItem("IBM")->GetSentQuantity(), 0);
  EXPECT_TRUE(trace.Has("Skipping invalid symbol 'BAD$'"));
  EXPECT_TRUE(trace.Has("Destination Queue empty for basket order 'NODST'"));
}

TEST_F(StreamingBasketOrderTest, ASecondPressWhileABoxIsOpenIsRefused) {
  // Starts as true, so the false expected below can only come from a second press that ran and was
  // refused.
  StreamingBasketOrderResult second{.ok = true};
  // Runs while the box of the first send is open, as a second Enter does through the message loop
  // of a real box.
  m_prompts.whileShown = [this, &second] { second = m_order.OnBnClickedButtonBasketSendOrder(); };
  EXPECT_TRUE(m_order.OnBnClickedButtonBasketSendOrder().ok);
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(m_prompts.shown.size(), 1u) << "the second press showed nothing";
  EXPECT_EQ(m_baskets.Count(), 1u);
  EXPECT_EQ(m_station.sent.size(), 2u);
  // The operation gives the box free when it ends, otherwise each later press would be refused as
  // well.
  EXPECT_FALSE(m_order.IsBoxOpen());

  // The block covers the other operations of the box too: an export started while a send has a box
  // open is refused and saves no list. As above, the flag starts as true so that the refusal has
  // to show.
  bool exported = true;
  m_prompts.whileShown = [this, &exported] {
    exported = m_order.OnExportToListToNeutralize({{"IBM", 10, true}}, "ACCT1").ok;
  };
  m_prompts.yesNo = {false};
  m_order.OnBnClickedButtonBasketSendOrder();
  EXPECT_FALSE(exported);
  EXPECT_TRUE(m_lists.saved.empty());
}

TEST_F(StreamingBasketOrderTest, NeutralizeOneLineOpensAnOrderBar) {
  struct Case {
    const char *name;
    std::vector<NeutralizeLine> selected;
    std::string customer;
    std::vector<std::string> shown;
    int focus;
    std::vector<FakeBasketOrderStation::OrderBar> bars;
  };
  // The side is the one that undoes the deviation: 250.5 too many sells 251, 99.5 too few buys
  // 100, both rounded half up on the size without its sign. A deviation of 0.4 is not zero but
  // rounds to no share and gets a message of its own. 3e9 does not fit a 32-bit quantity and is
  // refused without a box, as is a selection of none or two lines. The customer is not trimmed
  // here, unlike in the basket box, so " ACCT1" is invalid.
  const Case cases[] = {
      {"nothing selected", {}, "ACCT1", {}, 0, {}},
      {"two selected", {{"IBM", 5, true}, {"MSFT", 5, true}}, "ACCT1", {}, 0, {}},
      {"zero", {{"IBM", 0, true}}, "ACCT1", {"message: Deviation of zero.  Nothing to neutralize."}, 0, {}},
      {"under half a share",
       {{"IBM", -0.4, true}},
       "ACCT1",
       {"message: Need at least one share to send order.  Nothing to neutralize."},
       0,
       {}},
      {"long", {{"IBM", 250.5, true}}, "ACCT1", {}, 0, {{"Sell", "IBM", 251, "ACCT1", "SPY"}}},
      {"short", {{"IBM", -99.5, true}}, "ACCT1", {}, 0, {{"Buy", "IBM", 100, "ACCT1", "SPY"}}},
      {"no customer", {{"IBM", 5, true}}, "", {"message: Missing Customer."}, Controls::kNeutralizeCustomer, {}},
      {"untrimmed customer",
       {{"IBM", 5, true}},
       " ACCT1",
       {"error: Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes."},
       Controls::kNeutralizeCustomer,
       {}},
      {"past 32 bits", {{"IBM", 3e9, true}}, "ACCT1", {}, 0, {}},
  };
  for (const Case &c : cases) {
    m_prompts.shown.clear();
    m_station.orderBars.clear();
    const StreamingBasketOrderResult result = m_order.OnSendOrderToNeutralize(c.selected, c.customer);
    EXPECT_EQ(result.ok, !c.bars.empty()) << c.name;
    EXPECT_EQ(result.focusControl, c.focus) << c.name;
    EXPECT_EQ(m_prompts.shown, c.shown) << c.name;
    EXPECT_EQ(m_station.orderBars, c.bars) << c.name;
  }
}

// The box asks nothing of its own: the list goes to the List Analysis
// window, which sends it.
TEST_F(StreamingBasketOrderTest, NeutralizeExportMakesAListWithoutAQuestion) {
  // One line for each way in or out: IBM sells 300, MSFT buys 200 (200.4 rounded), SPYOPT is no
  // stock, TINY is under half a share and ZERO has nothing to undo.
  const std::vector<NeutralizeLine> lines = {
      {"IBM", 300, true}, {"MSFT", -200.4, true}, {"SPYOPT", 50, false}, {"TINY", 0.3, true}, {"ZERO", 0, true}};

  // A No is waiting, so if the export did ask, the list would be declined and the next expectation
  // would fail.
  m_prompts.yesNo = {false};
  EXPECT_TRUE(m_order.OnExportToListToNeutralize(lines, "ACCT1").ok);
  EXPECT_TRUE(m_prompts.shown.empty()) << "no question is asked";
  // The flag to send every order is left at its default of true, and the comparison covers it: the
  // list has to reach the window ready to be sent.
  const NeutralizeList expected{.branch = "NY",
                                .stationId = "ST1",
                                .originatedHere = true,
                                .description = "Neutralize SPY for customer ACCT1",
                                .customer = "ACCT1",
                                .basketReference = "SPY",
                                .items = {{"IBM", 300, "S"}, {"MSFT", 200, "B"}}};
  EXPECT_EQ(m_lists.saved, std::vector<NeutralizeList>{expected});
  EXPECT_EQ(m_lists.shown, std::vector<NeutralizeList>{expected});

  struct Case {
    const char *name;
    std::vector<NeutralizeLine> lines;
    std::string customer;
    bool saveWorks;
    std::string shown;
    int focus;
  };
  // An export whose lines all drop out is refused and makes no empty list. A list whose file
  // cannot be written goes no further, so the window is never handed one that was not saved.
  const Case refusals[] = {
      {"no items", {{"TINY", 0.3, true}, {"OPT", 9, false}}, "ACCT1", true, "message: No items to neutralize.", 0},
      {"file not saved", lines, "ACCT1", false, "message: Cannot save List File.", 0},
      {"no customer", lines, "", true, "message: Missing Customer.", Controls::kNeutralizeCustomer},
      {"long customer", lines, "ABCDEFGHIJKLMNOPQRSTU", true, "error: Maximum Customer length exceeded.",
       Controls::kNeutralizeCustomer},
  };
  for (const Case &c : refusals) {
    m_prompts.shown.clear();
    // Only the lists handed to the window are cleared and checked for each case, since the list of
    // the passing export above was shown there and would hide a refusal that went through.
    m_lists.shown.clear();
    m_lists.saveWorks = c.saveWorks;
    const StreamingBasketOrderResult result = m_order.OnExportToListToNeutralize(c.lines, c.customer);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_EQ(result.focusControl, c.focus) << c.name;
    ASSERT_FALSE(m_prompts.shown.empty()) << c.name;
    EXPECT_EQ(m_prompts.shown.back(), c.shown) << c.name;
    EXPECT_TRUE(m_lists.shown.empty()) << c.name;
  }
}

} // namespace
} // namespace qel

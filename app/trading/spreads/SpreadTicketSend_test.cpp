/*
 * Runs the spread ticket's validation and Send against in-memory fakes, starting from a two-leg
 * IBM call spread that is accepted. A test changes the model, a fake or a setting, calls Validate
 * or Send, and then reads what the fakes recorded: boxes and notices shown, orders put to the
 * credit check, messages and legs sent. The ports refer to the fixture's own fakes, so a fake
 * changed or assigned over in place is what the next call sees. State carries over between calls
 * within one test, so the case tables restore or reset it around their cases.
 */
#include "app/trading/spreads/SpreadTicketSend.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {

namespace {

constexpr const char *kSendCall150 = "IBM_CALL_19JAN18_150";
constexpr const char *kSendCall160 = "IBM_CALL_19JAN18_160";

// The display text is the quote symbol with blanks for underscores, so IBM_CALL_19JAN18_150 shows
// as IBM CALL 19JAN18 150, the form the confirmation prints. The open/close value fills both the
// row's own cell and the contra side's, so a cross built from these rows has its opposite side
// filled in too. Stock rows pass N/A.
SpreadTicketLeg SendRow(const std::string &quoteSymbol, const std::string &quantity,
                        const std::string &openClose = "O") {
  std::string display = quoteSymbol;
  std::replace(display.begin(), display.end(), '_', ' ');
  return {.quantity = quantity,
          .displaySymbol = display,
          .openClose = openClose,
          .contraOpenClose = openClose,
          .quoteSymbol = quoteSymbol};
}

// A batch credit check whose answer a test sets through code: 1 lets the spread through, -1 lets
// it through with a credit notice, and 0 stops it with a notice and an error box.
class ScriptedCreditServer : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return connected; }
  // Neither flags answer influences a result, because CheckOrders ignores its flags argument and
  // returns code whatever is asked.
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &) const override { return std::nullopt; }
  uint32_t GetDefaultCheckFlags() const override { return 0; }
  int CheckOrders(const dov::CreditCheckBatch &batch, dov::CreditCheckResult &, std::string &text, uint32_t) override {
    // Only the latest batch is kept, so after several validations checked holds the orders of the
    // last one that reached the credit check.
    checked.clear();
    // Entries follow the order BySymbol gives. The quantity is the full order's, not the leg's
    // ratio: ratio 1 at multiplier 10 is recorded as "Buy 10 IBM_CALL_19JAN18_150".
    for (const auto &[symbol, order] : batch.BySymbol())
      checked.push_back(order.GetSide() + " " + std::to_string(order.m_quantity) + " " + symbol);
    text = "limit";
    return code;
  }
  bool connected = true;
  int code = 1;
  std::vector<std::string> checked;
};

// The cases' tables change the fixture's fakes, so its members are open to them.
class SpreadTicketSendTest : public ::testing::Test {
public:
  SpreadTicketSendTest() {
    // 16:00 UTC on this March date is 11:00 in New York, within market hours, so the better-price
    // question can be asked. The refusal test later moves the clock to 13:00 UTC, 08:00 in New
    // York, to be before the open.
    m_clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 3, .wDay = 2, .wHour = 16});
    m_quotes.legs = {{"IBM", {.isStock = true, .bid = 149.9, .ask = 150.1, .last = 150}},
                     {kSendCall150, {.bid = 1, .ask = 1.2, .contractSize = 100, .strike = 150, .expirationDay = 19}},
                     {kSendCall160, {.bid = 0.5, .ask = 0.6, .contractSize = 100, .strike = 160, .expirationDay = 19}}};
    m_model.m_strUnderlying = "IBM";
    m_model.buys = {SendRow(kSendCall150, "1")};
    m_model.sells = {SendRow(kSendCall160, "1")};
    // The blanks belong to the test data: validation trims them and writes "1.25" back into the
    // model.
    m_model.limitPrice = " 1.25 ";
    m_model.debit = true;
    m_model.multiplier = 10;
    m_model.branchBox = "ABC";
    // The limit is a debit of 1.25, which the message carries as -1.25. A low of -2 is no
    // improvement on that, so no better-price question appears; the refusal test sets -1, a debit
    // of only 1, to bring it up.
    m_model.m_dLow = -2;
  }
  // Validation writes into m_model, so a second call starts from the trimmed texts and filled-in
  // accounts of the first.
  SpreadTicketVerdict Validate() { return ValidateOrder(m_model, m_ports); }
  SpreadSendResult Send() { return OnBnClickedButtonSend(m_model, m_ports); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : m_notices.boxes)
      texts.push_back(box.text);
    return texts;
  }

  // The clock and the prompt service are declared before the scoped objects that install them.
  // Members are destroyed in reverse order, so the scoped objects go first and never refer to a
  // destroyed fake.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  FakeSpreadTicketStation m_station;
  FakeSpreadTicketChecks m_checks;
  FakeSpreadCreditEngine m_engine;
  FakeSpreadQuotes m_quotes;
  FakeSpreadTicketSends m_sends;
  RecordingUserNotices m_notices;
  // The supply of ids is small: the refusal test finds two left after one send from a fresh fake.
  // A test that sends more than three times has to refill it with m_ids = {}, since Send refuses
  // once the ids are used up.
  FakeSpreadIds m_ids;
  FakeSpreadLocalCredit m_local;
  ScriptedCreditServer m_server;
  // These are references and a pointer to the members above, so the fakes must outlive the ports.
  // Settings keep their defaults, which leave the order confirmation on and the locate-code and
  // open-order checks off; a case that needs one of those checks switches it on.
  SpreadTicketPorts m_ports{.station = m_station,
                            .checks = m_checks,
                            .engine = m_engine,
                            .quotes = m_quotes,
                            .sends = m_sends,
                            .notices = m_notices,
                            .ids = m_ids,
                            .localCredit = m_local,
                            .creditServer = &m_server};
  SpreadTicketModel m_model;
};

// A case breaks one condition of the accepted ticket, sometimes after setting up the cross or the
// setting that makes the condition apply. The whole list of boxes is compared, so a refusal that
// showed a second message would fail as well.
TEST_F(SpreadTicketSendTest, EachRefusalNamesItsCauseAndWhereTheFocusGoes) {
  using Change = std::function<void(SpreadTicketSendTest &)>;
  struct Case {
    const char *what;
    Change change;
    const char *box; // empty: the document showed its own
    SpreadTicketControl focus;
  };
  // One character past the longest accepted customer; the acceptance test passes one of exactly
  // 20.
  const std::string longName(21, 'A');
  const Case cases[] = {
      {"no options", [](auto &t) { t.m_station.mayTradeOptions = false; }, "You are not permissioned to trade options.",
       SpreadTicketControl::None},
      {"blank price", [](auto &t) { t.m_model.limitPrice = "  "; }, "Please enter price for Spread order.",
       SpreadTicketControl::Price},
      {"two points", [](auto &t) { t.m_model.limitPrice = "1.2.5"; }, "Invalid Price for Spread order.",
       SpreadTicketControl::Price},
      {"a word", [](auto &t) { t.m_model.limitPrice = "CHEAP"; }, "Invalid Price for Spread order.",
       SpreadTicketControl::Price},
      {"neither debit nor credit", [](auto &t) { t.m_model.debit = false; },
       "Specify Debit or Credit for Spread order.", SpreadTicketControl::Price},
      {"no multiplier", [](auto &t) { t.m_model.multiplier = 0; }, "Invalid Quantity Multiplier for Spread order.",
       SpreadTicketControl::Multiplier},
      {"share limit", [](auto &t) { t.m_model.multiplier = 200; }, "", SpreadTicketControl::Multiplier},
      {"empty branch", [](auto &t) { t.m_model.branchBox = " "; }, "No Branch.", SpreadTicketControl::Branch},
      {"long branch", [](auto &t) { t.m_model.branchBox = "ABCDE"; }, "Maximum Branch length exceeded.",
       SpreadTicketControl::Branch},
      {"branch with a dash", [](auto &t) { t.m_model.branchBox = "A-B"; },
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", SpreadTicketControl::Branch},
      {"contra branch", [](auto &t) { t.m_model.cross = true, t.m_model.contraBranchBox = "X Y"; },
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", SpreadTicketControl::ContraBranch},
      {"no customer", [](auto &t) { t.m_station.defaultCustomer.clear(); }, "Missing Customer.",
       SpreadTicketControl::Account},
      {"long customer", [longName](auto &t) { t.m_model.m_bAccountChosen = true, t.m_model.accountBox = longName; },
       "Maximum Customer length exceeded.", SpreadTicketControl::Account},
      {"customer with a dot", [](auto &t) { t.m_model.m_bAccountChosen = true, t.m_model.accountBox = "A.B"; },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       SpreadTicketControl::Account},
      {"stopped account", [](auto &t) { t.m_checks.stopped.insert("DEF1"); }, "", SpreadTicketControl::None},
      {"no contra customer",
       [](auto &t) {
         // The contra account is marked as chosen while its box is left alone, so validation takes
         // the empty box as the trader's choice and reports it missing.
         t.m_model.cross = true, t.m_model.contraBranchBox = "XYZ", t.m_model.m_bContraAccountChosen = true;
       },
       "Missing Cross Customer.", SpreadTicketControl::ContraAccount},
      {"no customer record", [](auto &t) { t.m_checks.noRecord = true; }, "Customer not added.",
       SpreadTicketControl::None},
      {"no locate code", [](auto &t) { t.m_model.located = true, t.m_ports.settings.blockWithNoLocateCode = true; },
       "Missing required locate code for Short Sale", SpreadTicketControl::LocateCode},
      {"locate code that breaks the message", [](auto &t) { t.m_model.located = true, t.m_model.locateCode = "L&1"; },
       "Invalid character in Locate Code.  Spread NOT SENT.", SpreadTicketControl::LocateCode},
      {"no route", [](auto &t) { t.m_model.route = "NOPE"; }, "No route selected.", SpreadTicketControl::None},
      {"QCC without hedge",
       [](auto &t) { t.m_model.cross = true, t.m_model.contraBranchBox = "XYZ", t.m_model.route = "QCC"; },
       "Please enter stock quantity for QCC cross.", SpreadTicketControl::HedgeQuantity},
      {"one leg", [](auto &t) { t.m_model.sells.clear(); }, "Minimum of 2 legs required.", SpreadTicketControl::None},
      {"ratios 2 and 4", [](auto &t) { t.m_model.buys[0].quantity = "2", t.m_model.sells[0].quantity = "4"; },
       "Option leg ratios must be in lowest terms.", SpreadTicketControl::None},
      {"contract sizes 100 and 10", [](auto &t) { t.m_quotes.legs[kSendCall160].contractSize = 10; },
       "All option legs must have the same multiplier.", SpreadTicketControl::None},
      {"no open/close", [](auto &t) { t.m_model.sells[0].openClose = ""; }, "Missing Open/Close indicator for leg.",
       SpreadTicketControl::SellsList},
      {"no contra open/close",
       [](auto &t) {
         t.m_model.cross = true, t.m_model.contraBranchBox = "XYZ", t.m_model.buys[0].contraOpenClose = "N/A";
       },
       "Missing Open/Close indicator for opposite side of leg.", SpreadTicketControl::BuysList},
      {"open order opposite",
       [](auto &t) {
         // The setting is off by default, so it has to be switched on here. The ticket buys the
         // 150 call while the account has 3 of it open to sell, so the refusal points to the buys
         // list.
         t.m_ports.settings.checkForOpenOrderOppositeSide = true;
         t.m_engine.open[kSendCall150] = {.buy = 0, .sell = 3};
       },
       "Account has open order on opposite side.", SpreadTicketControl::BuysList},
      {"leg quantity past an order's",
       [](auto &t) {
         // The leg comes to 999999 times 5000, or 4999995000, more than a 32-bit order quantity
         // can hold. The share limit is raised to 1e12 so that its own check does not refuse the
         // ticket first.
         t.m_model.buys[0].quantity = "999999", t.m_model.multiplier = 5000, t.m_checks.shareLimit = 1e12;
       },
       "Invalid quantity for leg.", SpreadTicketControl::BuysList},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SpreadTicketSendTest &t = *this;
    // Copies are taken before the change because both the case and validation itself write to this
    // state. Putting them back keeps one case from deciding the outcome of the next.
    const SpreadTicketModel saved = m_model;
    const FakeSpreadTicketStation station = m_station;
    const FakeSpreadTicketChecks checks = m_checks;
    const FakeSpreadQuotes quotes = m_quotes;
    const FakeSpreadCreditEngine engine = m_engine;
    // Only the settings are saved from the ports: a struct with reference members cannot be
    // assigned, so m_ports could not be restored as a whole.
    const SpreadTicketSettings settings = m_ports.settings;
    m_notices.boxes.clear();
    c.change(t);
    const SpreadTicketVerdict verdict = Validate();
    EXPECT_FALSE(verdict.ok);
    EXPECT_EQ(verdict.focus, c.focus);
    EXPECT_EQ(Boxes(), std::string(c.box).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    m_model = saved;
    m_station = station;
    m_checks = checks;
    m_quotes = quotes;
    m_engine = engine;
    m_ports.settings = settings;
  }
  // The share-limit case is run again outside the table because restoring m_checks also discards
  // what it recorded. The quantity asked about is in shares: multiplier 200 times 100 shares per
  // contract is 20000.
  m_model.multiplier = 200;
  EXPECT_FALSE(Validate().ok);
  EXPECT_EQ(m_checks.shareLimitAsked.back(),
            (std::pair<int64_t, std::string>{20000, "Spread quantity multiplier exceeds your quantity limit."}));
}

TEST_F(SpreadTicketSendTest, WhatValidationAcceptsAndWritesBack) {
  struct Case {
    const char *what;
    std::function<void(SpreadTicketModel &)> change;
  };
  // These are the near side of the refusals above. Price 0 and MKT need neither debit nor credit;
  // ratios 2 and 3 have no common factor, unlike 2 and 4; a lone option leg of 2 beside stock is
  // not held to lowest terms; the customer has exactly 20 characters, underscore and dash
  // included.
  const Case cases[] = {
      {"the fixture", [](SpreadTicketModel &) {}},
      {"even price", [](SpreadTicketModel &m) { m.limitPrice = "0", m.debit = false; }},
      {"market", [](SpreadTicketModel &m) { m.limitPrice = "MKT", m.debit = false; }},
      {"ratios 2 and 3", [](SpreadTicketModel &m) { m.buys[0].quantity = "2", m.sells[0].quantity = "3"; }},
      {"one option leg of 2 with a stock leg",
       [](SpreadTicketModel &m) { m.buys[0].quantity = "2", m.sells = {SendRow("IBM", "100", "N/A")}; }},
      {"customer of 20",
       [](SpreadTicketModel &m) { m.m_bAccountChosen = true, m.accountBox = "AB_-1234567890123456"; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Validation works on a copy, so m_model still has its untrimmed texts when the write-back is
    // checked below.
    SpreadTicketModel model = m_model;
    c.change(model);
    m_notices.boxes.clear();
    EXPECT_TRUE(ValidateOrder(model, m_ports).ok);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
  m_model.branchBox = " XY1 ";
  m_checks.customers["DEF1"] = {.firm = "FIRMA", .rule80a = 'P'};
  ASSERT_TRUE(Validate().ok);
  EXPECT_EQ(m_model.limitPrice, "1.25");
  EXPECT_EQ(m_model.branchBox, "XY1");
  EXPECT_EQ(m_model.m_strBranch, "XY1");
  EXPECT_EQ(m_model.accountBox, "DEF1");
  EXPECT_EQ(m_model.m_strAccount, "DEF1");
  EXPECT_EQ(m_model.m_strAccountFirm, "FIRMA");
  EXPECT_EQ(m_model.m_chAccountRule80a, 'P');
  EXPECT_EQ(m_server.checked,
            (std::vector<std::string>{"Buy 10 " + std::string(kSendCall150), "SL 10 " + std::string(kSendCall160)}));

  // Without a branch of their own the trader's branch is used.
  m_station.picksBranch = false;
  // This text would be refused as a branch if it were read. The earlier call left XY1 in
  // m_strBranch, so finding ABC shows that the station's branch replaced it.
  m_model.branchBox = "!!";
  ASSERT_TRUE(Validate().ok);
  EXPECT_EQ(m_model.m_strBranch, "ABC");
}

TEST_F(SpreadTicketSendTest, ABadRowShowsEveryOneOfItsMessagesThenIsSelected) {
  // The added row has no symbol and a zero quantity, two faults at once. Checking goes on through
  // the row after the first message, and the verdict's row counts from 0, so the second sell is
  // row 1.
  m_model.sells.push_back({.quantity = "0"});
  const SpreadTicketVerdict verdict = Validate();
  EXPECT_FALSE(verdict.ok);
  EXPECT_EQ(verdict.focus, SpreadTicketControl::SellsList);
  EXPECT_EQ(verdict.row, 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Missing symbol for leg.", "Invalid quantity for leg."}));
}

TEST_F(SpreadTicketSendTest, TheCreditEngineMayTurnAStockSaleShort) {
  m_model.sells = {SendRow("IBM", "100", "N/A")};
  // With this side code the sale becomes a short sale: the row's short cell is set to T and the
  // batch check sees side SSHRT, for 100 shares times multiplier 10, or 1000.
  m_engine.sideAnswer = '5';
  ASSERT_TRUE(Validate().ok);
  EXPECT_EQ(m_model.sells[0].shortMark, "T");
  EXPECT_NE(std::find(m_server.checked.begin(), m_server.checked.end(), "SSHRT 1000 IBM"), m_server.checked.end());
}

TEST_F(SpreadTicketSendTest, ServerCreditWarningsSendWithANoticeAndStopsSendNothing) {
  m_server.code = -1;
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  ASSERT_EQ(m_notices.notices.size(), 1u);
  EXPECT_TRUE(m_notices.notices[0].text.starts_with("Tarv6 (QEL) SPREAD Credit Check: limit.  Trade 10 of Spread"));
  // Three messages are the spread header and its two legs; sent counts both kinds, while legs
  // holds the leg orders alone.
  EXPECT_EQ(m_sends.sent.size(), 3u);

  m_sends.sent.clear();
  m_notices.notices.clear();
  m_notices.boxes.clear();
  m_server.code = 0;
  EXPECT_EQ(Send(), SpreadSendResult::NotSent);
  EXPECT_EQ(m_notices.notices.size(), 1u);
  // The error box is the only one, so a stop from the credit check comes before the confirmation
  // is ever shown.
  ASSERT_EQ(m_notices.boxes.size(), 1u);
  EXPECT_TRUE(m_notices.boxes[0].text.starts_with("Tarv6 (QEL) SPREAD Credit Check Error: limit.\n"));
  EXPECT_TRUE(m_sends.sent.empty());
}

TEST_F(SpreadTicketSendTest, ADebitToAnOrdinaryRouteSendsTheHeaderThenEachLegInOrder) {
  m_model.maxShow = 5;
  m_model.located = true;
  m_model.locateCode = "LOC9";
  m_sends.userLocates = "LOC1|LOC9";
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  ASSERT_EQ(m_sends.sent.size(), 3u);
  EXPECT_EQ(m_sends.sent[0].destination, "XISP");
  // Qty is the multiplier and Cnt the number of leg orders. A debit gives a negative Prc, while
  // the credit sent further down gives the same price without the sign. MaxShow is filled because
  // 5 is below the multiplier of 10.
  EXPECT_EQ(m_sends.sent[0].text,
            "<Spread MTy=\"N\" Qty=\"10\" Prc=\"-1.25\" Brn=\"ABC\" Cus=\"DEF1\" Trd=\"TR1\" Sta=\"ST9\" Grp=\"BAAA\" "
            "Aon=\"N\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\" MaxShow=\"5\" />x");
  ASSERT_EQ(m_sends.legs.size(), 2u);
  EXPECT_EQ(m_sends.legs[0].side, "BUY");
  EXPECT_EQ(m_sends.legs[0].symbol, kSendCall150);
  EXPECT_EQ(m_sends.legs[0].quantity, 10);
  EXPECT_EQ(m_sends.legs[1].side, "SL");
  EXPECT_EQ(m_sends.legs[1].symbol, kSendCall160);
  // The account is offered as a customer choice once the whole spread has gone; the partly sent
  // test finds none.
  EXPECT_EQ(m_sends.choices, std::vector<std::string>{"DEF1"});
  EXPECT_EQ(m_sends.userLocates, "LOC1|LOC9") << "no short leg used the code";
  // The confirmation the trader saw.
  ASSERT_FALSE(m_notices.boxes.empty());
  EXPECT_TRUE(m_notices.boxes.back().text.ends_with("   Route: XISP\n\nSpread ID BAAA\n\nDo you wish to continue?"));

  m_sends.sent.clear();
  m_model.maxShow = 10;
  m_model.credit = true;
  m_model.debit = false;
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  EXPECT_NE(m_sends.sent[0].text.find("Prc=\"1.25\""), std::string::npos);
  EXPECT_NE(m_sends.sent[0].text.find("MaxShow=\"\""), std::string::npos) << "not below the multiplier";
}

TEST_F(SpreadTicketSendTest, ASpreadRouteCarriesTheLegsInsideOneElement) {
  m_model.route = "ISEN";
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  ASSERT_EQ(m_sends.sent.size(), 1u);
  EXPECT_TRUE(m_sends.legs.empty());
  EXPECT_EQ(m_sends.sent[0].destination, "ISEN");
  const auto element = dov::XmlElement::Parse(m_sends.sent[0].text);
  ASSERT_TRUE(element);
  EXPECT_EQ(*element->GetAttribute("Grp"), "BAAA");
  const dov::XmlElement *legs = element->FindNthChild("Legs", 0);
  ASSERT_TRUE(legs);
  EXPECT_EQ(legs->CountChildren("DOVFIX"), 2u);

  // Its account is offered once the element went out, not when it did not.
  EXPECT_EQ(m_sends.choices, std::vector<std::string>{"DEF1"});
  m_sends.choices.clear();
  m_sends.sent.clear();
  m_sends.routerUp = false;
  // With the legs inside the element there is a single message, so a router failure means nothing
  // left at all and the result is NotSent, not PartlySent.
  EXPECT_EQ(Send(), SpreadSendResult::NotSent);
  EXPECT_TRUE(m_sends.choices.empty());
  m_sends.routerUp = true;

  // A route that only begins with a spread route's name is an ordinary one.
  m_sends.sent.clear();
  m_model.route = "ISENX";
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  EXPECT_EQ(m_sends.sent.size(), 3u);
}

TEST_F(SpreadTicketSendTest, CrossesCarryTheContraPartyAndTheirLetters) {
  m_model.cross = true;
  m_model.facilitation = true;
  m_model.contraBranchBox = "XYZ";
  m_model.contraAccountBox = "FAC1";
  m_model.m_bContraAccountChosen = true;
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  // A cross sends both parties' legs: one header plus two legs for each of two parties.
  ASSERT_EQ(m_sends.sent.size(), 5u);
  EXPECT_EQ(m_sends.sent[0].text,
            "<Spread MTy=\"N\" XTy=\"2\" Qty=\"10\" Prc=\"-1.25\" Brn=\"ABC\" Cus=\"DEF1\" XBrn=\"XYZ\" XCus=\"FAC1\" "
            "Trd=\"TR1\" Sta=\"ST9\" Grp=\"BAAA\" Aon=\"N\" Tif=\"DAY\" Cnt=\"4\" Sym=\"IBM\" />x");
  const std::vector<std::string> sides = {m_sends.legs[0].side, m_sends.legs[1].side, m_sends.legs[2].side,
                                          m_sends.legs[3].side};
  // The trader's legs come first, then the contra party's in the same order with the sides turned
  // round. The second leg thus appears at index 1 with SC-1B and again at index 3 with SC-2B.
  EXPECT_EQ(sides, (std::vector<std::string>{"BUY CROSS", "SL CROSS", "SL CROSS", "BUY CROSS"}));
  EXPECT_EQ(m_sends.legs[2].account, "FAC1");
  EXPECT_EQ(m_sends.legs[2].branch, "XYZ");
  EXPECT_NE(m_sends.legs[1].instruction.find("SC-1B"), std::string::npos);
  EXPECT_NE(m_sends.legs[3].instruction.find("SC-2B"), std::string::npos);
  EXPECT_TRUE(m_notices.boxes.back().text.find("CROSS\n   Sell 10 IBM CALL 19JAN18 150\n   Buy 10 IBM CALL 19JAN18 "
                                               "160\n\nSpread ID BAAA") != std::string::npos);

  // Assigning a fresh value empties the records and resets the switches, while the ports still
  // refer to the same object.
  m_sends = {};
  m_model.route = "QCC";
  m_model.facilitation = false;
  m_model.hedgeQuantity = 500;
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  ASSERT_FALSE(m_sends.sent.empty());
  EXPECT_TRUE(m_sends.sent[0].text.ends_with("Sym=\"IBM\" SQ=\"500\" />x"));
  EXPECT_NE(m_sends.sent[0].text.find("XTy=\"1\""), std::string::npos);

  m_sends = {};
  // The largest hedge quantity that is accepted, written out in full digits; the refusal test
  // shows that one more is refused.
  m_model.hedgeQuantity = 999999999;
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
  ASSERT_FALSE(m_sends.sent.empty());
  EXPECT_TRUE(m_sends.sent[0].text.ends_with("SQ=\"999999999\" />x"));
}

TEST_F(SpreadTicketSendTest, RefusalsAfterValidationLeaveNothingAtTheRouter) {
  using Change = std::function<void(SpreadTicketSendTest &)>;
  struct Case {
    const char *what;
    Change change;
    // Only the last box is compared, since earlier questions may precede it. An empty list skips
    // the comparison, as when the confirmation is declined or the failure is reported outside the
    // boxes.
    std::vector<std::string> lastBoxes;
  };
  const Case cases[] = {
      {"ids used up",
       [](auto &t) { t.m_ids.ids.clear(); },
       {"You have sent your maximum allowable spread orders for the day.  Please call KTW for more information."}},
      {"confirmation declined", [](auto &t) { t.m_notices.boxAnswers = {plat::kIdNo}; }, {}},
      {"better price declined",
       [](auto &t) { t.m_model.m_dLow = -1, t.m_notices.boxAnswers = {plat::kIdNo}; },
       {"The spread can be done at a better price than you have input.  Are you sure you want to continue?"}},
      {"a symbol that breaks the message",
       [](auto &t) { t.m_model.m_strUnderlying = "IB\"M"; },
       {"Invalid character in Symbol.  Spread NOT SENT."}},
      {"a route table destination that breaks the message",
       [](auto &t) { t.m_checks.destinations["DEFAULT"] = "X<ISP"; },
       {"Invalid character in Route.  Spread NOT SENT."}},
      {"a leg that cannot be built",
       [](auto &t) { t.m_model.sells[0].displaySymbol = "IBM CALL 19JAN18 <160"; },
       {"Error sending Leg Order."}},
      {"a computed hedge above the largest quantity",
       [](auto &t) {
         // The hedge of 1000000000 is one above the limit. The cross, contra party and QCC route
         // are filled in so that validation passes and this later check is the one that refuses.
         t.m_model.cross = true;
         t.m_model.route = "QCC";
         t.m_model.contraBranchBox = "XYZ";
         t.m_model.contraAccountBox = "FAC1";
         t.m_model.m_bContraAccountChosen = true;
         t.m_model.hedgeQuantity = 1e9;
       },
       {"Stock Qty for Hedge 1000000000 is above the largest quantity, 999999999.  Spread NOT SENT."}},
      {"credit server down", [](auto &t) { t.m_sends.tarv6 = false; }, {}},
      {"router down",
       [](auto &t) { t.m_sends.routerUp = false; },
       {"You are not hooked up to the server.  Error sending Spread Order."}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const FakeSpreadTicketChecks checks = m_checks;
    const SpreadTicketModel saved = m_model;
    // Sends, ids and queued answers start afresh for a case, so neither a used-up id nor a
    // leftover No reaches the next one. The checks and the model are restored from copies instead.
    m_sends = {};
    m_ids = {};
    m_notices.boxes.clear();
    m_notices.boxAnswers.clear();
    c.change(*this);
    EXPECT_EQ(Send(), SpreadSendResult::NotSent);
    EXPECT_TRUE(m_sends.sent.empty());
    if (!c.lastBoxes.empty()) {
      ASSERT_FALSE(m_notices.boxes.empty());
      EXPECT_EQ(m_notices.boxes.back().text, c.lastBoxes.back());
    }
    m_checks = checks;
    m_model = saved;
  }
  m_sends = {};
  m_ids = {};
  // The table resets m_sends and compares boxes only, so the connection report is checked here. It
  // goes through ReportTarv6Down, not a message box.
  m_sends.tarv6 = false;
  EXPECT_EQ(Send(), SpreadSendResult::NotSent);
  EXPECT_EQ(m_sends.tarv6Reports, std::vector<std::string>{"Tarv6 connection is down.  Spread NOT SENT."});
  EXPECT_EQ(m_ids.ids.size(), 2u) << "a refused send uses its id up";

  // Before the open the better-price question is not asked.
  m_sends = {};
  // The same low that brings up the better-price question in the table; the earlier hour alone
  // keeps it away. The queued Yes is for the confirmation.
  m_model.m_dLow = -1;
  m_clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 3, .wDay = 2, .wHour = 13});
  m_notices.boxAnswers = {plat::kIdYes};
  EXPECT_EQ(Send(), SpreadSendResult::Sent);
}

TEST_F(SpreadTicketSendTest, ALegRefusedMidwayIsNotTakenBack) {
  // The second leg is refused after the header and first leg have left. The box is the same as for
  // a leg that cannot be built, but there the failure comes before the first message, so only the
  // result tells the two apart.
  m_sends.legsAccepted = 1;
  EXPECT_EQ(Send(), SpreadSendResult::PartlySent);
  ASSERT_EQ(m_sends.sent.size(), 2u) << "the header and the first leg";
  EXPECT_EQ(m_notices.boxes.back().text, "Error sending Leg Order.");
  EXPECT_TRUE(m_sends.choices.empty());
}

} // namespace

} // namespace qel

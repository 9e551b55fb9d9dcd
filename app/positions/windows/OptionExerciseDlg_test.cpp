// The option exercise dialog: its checks in order with their texts and the
// control they leave the focus on, the two "EXCZ" orders it sends, the day's
// exercise ids, the cut-off, the question and a send that fails half way.
#include "app/positions/windows/OptionExerciseDlg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/positions/windows/OptionExerciseViews.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A January 2019 call struck at 150; the view's default price of 155 puts it in the money, so a
// case fails only through what it changes.
constexpr const char *kOptionExerciseDlgTestCall = "IBM_CALL_18JAN19_150";

// Plays station, market and sender at once, with fixed answers that a test changes through the
// fields, and keeps a record of what the dialog sent.
class OptionExerciseDlgTestView : public OptionExerciseView {
public:
  std::string GetBranch() override { return "BR1"; }
  std::string StationId() override { return "ST1"; }
  std::string TraderId() override { return "JS"; }
  // The dialog's question with an empty account decides whether the branch is shown.
  bool CanTradeAccount(const std::string &account) override { return account.empty() ? branchShown : true; }
  bool NoOptionsTrader() override { return noOptions; }
  bool IsHouseDeskBranch() override { return houseDesk; }
  bool ConfirmOrderTransmit() override { return confirm; }
  std::string SupportPhone() override { return phone; }
  ExerciseCustomer FindOrAddKtwCustomer(const std::string &) override { return customer; }
  plat::SystemTime NewYorkNow() override { return now; }
  std::string UnderlyingSymbol(const std::string &option, const std::string &) override {
    return option.starts_with("IBM") ? "IBM" : "";
  }
  // A symbol not in the map reads as 0, which the dialog takes for no price.
  double CurrentPrice(const std::string &symbol) override { return prices[symbol]; }
  double RootStockValue(const std::string &, const std::string &) override { return rootValue; }
  bool IsExerciseIdUsed(const std::string &id) override { return used.contains(id); }
  void AddExerciseId(const std::string &id) override { used[id] = true; }
  // The request is recorded before the result is decided, so a failing send is in sent as well.
  // With failSend at 2 the first call sees size 1 and succeeds, the second sees 2 and fails; 0
  // never matches, as the size is at least 1 by then.
  bool SendNewOrder(NewOrderRequest &request) override {
    sent.push_back(request);
    return static_cast<int>(sent.size()) != failSend;
  }
  void SendNotice(const ExerciseNotice &notice) override { notices.push_back(notice); }

  bool branchShown = true;
  bool noOptions = false;
  bool houseDesk = false;
  bool confirm = false;
  std::string phone = "555-0100";
  ExerciseCustomer customer{.deliverTo = "KTW", .capacity = 'A'};
  // A Wednesday well before the series' expiry, at noon.
  plat::SystemTime now{.wYear = 2018, .wMonth = 12, .wDayOfWeek = 3, .wDay = 5, .wHour = 12};
  std::map<std::string, double> prices{{"IBM", 155}};
  // Not above 0, so the money check uses the price unscaled.
  double rootValue = 0;
  std::map<std::string, bool> used;
  int failSend = 0; // the send that fails, counted from 1; 0: none
  std::vector<NewOrderRequest> sent;
  std::vector<ExerciseNotice> notices;
};

// GoogleTest builds a new fixture for each test, so the view's ids, orders and flags do not reach
// the next one; inside a test they last until cleared.
class OptionExerciseDlgTest : public ::testing::Test {
protected:
  OptionExerciseDlgTest() { fakes.services.SetLoop(&loop); }

  // Runs the dialog, types the quantity and the branch and presses
  // "Exercise"; cancels it when it stays open. The dialog's result.
  int Exercise(const std::string &symbol, int32_t maxContracts, const std::string &quantity,
               const std::string &branch = "BR1") {
    COptionExerciseDlg dialog(fakes.services, RolesOf(view), "ACC1", symbol, maxContracts);
    // The script runs inside DoModal below, with the dialog up, so the strings it captures by
    // reference are still alive.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.SetText(COptionExerciseDlg::kQuantity, quantity);
      if (view.branchShown)
        s.SetText(COptionExerciseDlg::kBranch, branch);
      s.Click(COptionExerciseDlg::kExercise);
      // Focus and branch text are read after the click and before a cancel, while they still show
      // what the dialog left.
      focus = s.GetFocus();
      branchText = s.GetText(COptionExerciseDlg::kBranch);
      // Success has already ended the dialog. In the other cases Cancel ends it, so kIdCancel from
      // this helper means that the exercise did not go through.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    lastId.clear();
    const int result = dialog.DoModal();
    // The id is empty when the quantity or branch was refused and set when a later step stopped
    // the exercise, since it is taken in between.
    lastId = dialog.ExerciseId();
    return result;
  }

  // Declared first because the loop is built on its clock, and members are built in order of
  // declaration.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  OptionExerciseDlgTestView view;
  int focus = 0;
  std::string branchText;
  std::string lastId;
};

TEST_F(OptionExerciseDlgTest, SetUpShowsThePositionAndTheBranchOnlyToWhomMayTradeEveryAccount) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    view.branchShown = shown;
    // The options bar is switched together with the branch, so one loop covers both states of the
    // button.
    view.noOptions = !shown;
    COptionExerciseDlg dialog(fakes.services, RolesOf(view), "ACC1", kOptionExerciseDlgTestCall, 12);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetTitle(), "Option Exercise");
      EXPECT_EQ(s.GetText(COptionExerciseDlg::kAccount), "ACC1");
      EXPECT_EQ(s.GetText(COptionExerciseDlg::kSeries), kOptionExerciseDlgTestCall);
      EXPECT_EQ(s.GetFocus(), COptionExerciseDlg::kQuantity);
      EXPECT_EQ(s.IsVisible(COptionExerciseDlg::kBranch), shown);
      EXPECT_EQ(s.IsVisible(COptionExerciseDlg::kBranchLabel), shown);
      EXPECT_EQ(s.GetText(COptionExerciseDlg::kBranch), shown ? "BR1" : "");
      EXPECT_EQ(s.IsEnabled(COptionExerciseDlg::kExercise), shown);
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  }
}

TEST_F(OptionExerciseDlgTest, EachRefusalNamesItsCauseSendsNothingAndLeavesTheDialogOpen) {
  struct Case {
    const char *name;
    std::string symbol;
    int32_t max;
    std::string quantity;
    std::string branch;
    double price; // of IBM
    std::string refusal;
    int focus; // 0: not checked
    bool notice;
  };
  // Blanks instead of underscores, so the other form of symbol is covered as well.
  const std::string putSymbol = "IBM PUT 18JAN19 150";
  // Every case is valid up to the one check it aims at: the oversized quantity comes with a
  // maximum of 999999999 so that the first comparison lets it through, and the three-part symbol
  // still holds a call and a known root.
  const Case cases[] = {
      {"one above the maximum", kOptionExerciseDlgTestCall, 5, "6", "BR1", 155, COptionExerciseDlg::kTooManyText,
       COptionExerciseDlg::kQuantity, false},
      {"a negative maximum refuses nothing typed", kOptionExerciseDlgTestCall, -1, "0", "BR1", 155,
       COptionExerciseDlg::kTooManyText, COptionExerciseDlg::kQuantity, false},
      {"shares past an order's quantity", kOptionExerciseDlgTestCall, 999999999, "21474837", "BR1", 155,
       COptionExerciseDlg::kTooLargeText, COptionExerciseDlg::kQuantity, false},
      {"no branch", kOptionExerciseDlgTestCall, 5, "5", "   ", 155, "No Branch.", COptionExerciseDlg::kBranch, false},
      {"five characters", kOptionExerciseDlgTestCall, 5, "5", "BR123", 155, "Maximum Branch length exceeded.", 0,
       false},
      {"a dash", kOptionExerciseDlgTestCall, 5, "5", "B-1", 155,
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", 0, false},
      {"neither call nor put", "IBM_XX_18JAN19_150", 5, "5", "BR1", 155, "Cannot get instruction for stock order.", 0,
       false},
      {"an unknown underlying", "XYZ_CALL_18JAN19_150", 5, "5", "BR1", 155,
       "Cannot get underlying symbol for stock order.", 0, false},
      {"fewer than four parts", "IBM_CALL_18JAN19", 5, "5", "BR1", 155, COptionExerciseDlg::kNoSeriesText, 0, false},
      {"a call a cent out of the money", kOptionExerciseDlgTestCall, 5, "5", "BR1", 149.99,
       COptionExerciseDlg::kOutOfTheMoneyText, 0, true},
      {"a put out of the money", putSymbol, 5, "5", "BR1", 150.01, COptionExerciseDlg::kOutOfTheMoneyText, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    view.sent.clear();
    view.notices.clear();
    view.prices["IBM"] = c.price;
    EXPECT_EQ(Exercise(c.symbol, c.max, c.quantity, c.branch), plat::kIdCancel);
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    if (c.focus != 0)
      EXPECT_EQ(focus, c.focus);
    EXPECT_TRUE(view.sent.empty());
    // ASSERT stops the test here on a wrong count, before notices[0] is read.
    ASSERT_EQ(view.notices.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      // Account and price text come from the option order, so this also shows that it was filled
      // before the money check.
      EXPECT_EQ(view.notices[0], (ExerciseNotice{.text = COptionExerciseDlg::kOutOfTheMoneyText,
                                                 .branch = "BR1",
                                                 .station = "ST1",
                                                 .account = "ACC1",
                                                 .symbol = c.symbol,
                                                 .priceText = "EXCZ"}));
    }
  }
}

// The calls and the put are struck at 150. At exactly 150 both kinds pass; 75 times a root value
// of 2 also makes 150; a price of 0 and the house desk skip the comparison, the latter with a
// price of 1 that would fail it.
TEST_F(OptionExerciseDlgTest, TheMoneyCheckPassesAtTheMoneyAndIsSkippedWhereItCannotJudge) {
  struct Case {
    const char *name;
    std::string symbol;
    double price;
    double rootValue;
    bool houseDesk;
  };
  const Case cases[] = {
      {"a call at the money", kOptionExerciseDlgTestCall, 150, 0, false},
      {"a put at the money", "IBM_PUT_18JAN19_150", 150, 0, false},
      {"the root's value scales the price", kOptionExerciseDlgTestCall, 75, 2, false},
      {"no price", kOptionExerciseDlgTestCall, 0, 0, false},
      {"the in-house desk", kOptionExerciseDlgTestCall, 1, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    view.prices["IBM"] = c.price;
    view.rootValue = c.rootValue;
    view.houseDesk = c.houseDesk;
    EXPECT_EQ(Exercise(c.symbol, 5, "5"), plat::kIdOk);
    EXPECT_EQ(view.sent.size(), 2u);
    EXPECT_TRUE(view.notices.empty());
  }
}

TEST_F(OptionExerciseDlgTest, AStockOrderAndAClosingOptionOrderCarryOneExerciseId) {
  struct Case {
    char capacity;
    uint32_t optionFlags;
  };
  for (const Case &c : {Case{'A', kReqCustomer}, Case{'P', kReqFirm}, Case{'W', kReqCustomer | kReqBDMarker},
                        Case{'*', kReqCustomer | kReqBDMarker}}) {
    SCOPED_TRACE(c.capacity);
    view.sent.clear();
    view.customer.capacity = c.capacity;
    // Blanks around the branch go; the branch is written back.
    ASSERT_EQ(Exercise(kOptionExerciseDlgTestCall, 7, "7", " BR2 "), plat::kIdOk);
    EXPECT_EQ(branchText, "BR2");
    ASSERT_EQ(view.sent.size(), 2u);
    NewOrderRequest &stock = view.sent[0];
    NewOrderRequest &option = view.sent[1];
    // The fields FillCommon sets must be the same on both orders; the shared ping id is what links
    // them.
    for (NewOrderRequest *request : {&stock, &option}) {
      EXPECT_EQ(request->GetPriceText(), "EXCZ");
      EXPECT_EQ(request->GetRoute(), "EXCZ");
      EXPECT_EQ(request->GetPingID(), lastId);
      EXPECT_EQ(request->GetTimeInForce(), "DAY");
      EXPECT_EQ(request->GetStation(), "ST1");
      EXPECT_EQ(request->GetBranch(), "BR2");
      EXPECT_EQ(request->GetCustomer(), "ACC1");
      EXPECT_EQ(std::string(request->Fields().trader), "JS");
      // Only the first three characters are compared; what follows them in the field is not looked
      // at.
      EXPECT_EQ(std::string(request->Fields().deliverTo, 3), "KTW");
    }
    EXPECT_EQ(stock.GetSideText(), "BUY");
    EXPECT_EQ(stock.GetQuantity(), 700);
    EXPECT_EQ(stock.GetSymbol(), "IBM");
    EXPECT_EQ(stock.GetCapacity(), c.capacity);
    // The stock order does not go through ParseOptionSymbolText, so it must carry no call or put
    // flag.
    EXPECT_FALSE(stock.HasFlag(kReqCall | kReqPut));
    EXPECT_EQ(option.GetSideText(), "SL");
    EXPECT_EQ(option.GetQuantity(), 7);
    EXPECT_EQ(option.GetSymbol(), "IBM");
    EXPECT_TRUE(option.HasFlag(kReqCall));
    EXPECT_EQ(option.GetMaturityDay(), 18);
    EXPECT_EQ(option.GetMaturityMonth(), 1);
    EXPECT_EQ(option.GetMaturityYear(), 19);
    EXPECT_EQ(option.GetStrike(), 150);
    EXPECT_EQ(option.GetOpenClose(), 'C');
    // The free text was empty, so the leading blank is the separator put before the day.
    EXPECT_EQ(option.GetOtherItems(), " OD-18");
    EXPECT_EQ(option.GetFlags() & (kReqFirm | kReqCustomer | kReqBDMarker), c.optionFlags);
  }
  // A put sells the shares.
  view.sent.clear();
  // With the price at 155 a 160 put is in the money; 2 contracts make 200 shares.
  ASSERT_EQ(Exercise("IBM PUT 18JAN19 160", 7, "2"), plat::kIdOk);
  EXPECT_EQ(view.sent[0].GetSideText(), "SL");
  EXPECT_EQ(view.sent[0].GetQuantity(), 200);
  EXPECT_TRUE(view.sent[1].HasFlag(kReqPut));
}

TEST_F(OptionExerciseDlgTest, ExerciseIdsCountUpEachDayAndPassOverIdsOrdersCarry) {
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "1"), plat::kIdOk);
  EXPECT_EQ(lastId, "EAAA");
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "1"), plat::kIdOk);
  EXPECT_EQ(lastId, "EAAB");
  // The stored value is the next id to try, one past the id just given.
  EXPECT_EQ(dov::GetIniString("OptionExercise", "GroupID", ""), "EAAC");
  // The next day starts again from "EAAA", passing an id an order carries.
  env.clock.SetUtc(env.clock.UtcNow() + plat::FileTime{24} * 3600 * 10000000);
  // Replacing the map leaves EAAA as the one used id, so the restarted count has to step over it
  // to EAAB.
  view.used = {{"EAAA", true}};
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "1"), plat::kIdOk);
  EXPECT_EQ(lastId, "EAAB");
  // A carry runs into the letters before it.
  dov::WriteIniString("OptionExercise", "GroupID", "EAZZ");
  // EAZZ itself is given out, and its stored successor carries through two letters to EBAA.
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "1"), plat::kIdOk);
  EXPECT_EQ(lastId, "EAZZ");
  EXPECT_EQ(dov::GetIniString("OptionExercise", "GroupID", ""), "EBAA");
  // The day's ids used up: nothing is sent.
  view.sent.clear();
  dov::WriteIniString("OptionExercise", "GroupID", "EZZZ");
  // EZZZ is refused although no order carries it: once stored, it marks the day's range as used
  // up.
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "1"), plat::kIdCancel);
  EXPECT_EQ(fakes.prompt.last().text, COptionExerciseDlg::kNoIdText);
  EXPECT_TRUE(view.sent.empty());
}

TEST_F(OptionExerciseDlgTest, TheCutoffFollowsNewYorkTimeAndTheExpiry) {
  struct Case {
    const char *name;
    int day, hour, minute; // of December 2018
    int expiryDay;         // of December 2018; 0 the standard one (Friday the 21st)
    bool refused;
  };
  // The first two pairs sit one minute apart on either side of a limit. December 2018 with no day
  // must resolve to the 21st: 16:44 on the 20th still passes, 16:00 on the 21st does not.
  const Case cases[] = {
      {"before the expiry day, 16:44", 5, 16, 44, 21, false},
      {"before the expiry day, 16:45", 5, 16, 45, 21, true},
      {"on the expiry day, 15:59", 21, 15, 59, 21, false},
      {"on the expiry day, 16:00", 21, 16, 0, 21, true},
      {"an expiry already past", 22, 17, 0, 21, false},
      {"a month's standard expiry, on it", 21, 16, 0, 0, true},
      {"a month's standard expiry, before it", 20, 16, 44, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const plat::SystemTime now{.wYear = 2018,
                               .wMonth = 12,
                               .wDay = static_cast<uint16_t>(c.day),
                               .wHour = static_cast<uint16_t>(c.hour),
                               .wMinute = static_cast<uint16_t>(c.minute)};
    EXPECT_EQ(COptionExerciseDlg::IsPastCutoff(now, 2018, 12, c.expiryDay), c.refused);
  }
  // Refused at the dialog: its box names the desk's telephone, and nothing goes.
  view.now = {.wYear = 2019, .wMonth = 1, .wDay = 18, .wHour = 16};
  // The price still puts the call in the money and no question is asked, so the cut-off is the
  // first thing to stop the exercise, at 16:00 on the expiry day.
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "1"), plat::kIdCancel);
  EXPECT_EQ(fakes.prompt.last().text,
            "No exercises permitted through QEL after cutoff. Please call 555-0100 for assistance.");
  // With no phone number the sentence closes up without a double blank.
  view.phone.clear();
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "1"), plat::kIdCancel);
  EXPECT_EQ(fakes.prompt.last().text, "No exercises permitted through QEL after cutoff. Please call for assistance.");
  EXPECT_TRUE(view.sent.empty());
}

TEST_F(OptionExerciseDlgTest, TheQuestionAsksFirstAndANoSendsNothing) {
  view.confirm = true;
  fakes.prompt.QueueAnswer(plat::kIdNo);
  // The id is taken before the question, so a No still leaves lastId set and the text can be
  // compared with it. 1200 is shown grouped as 1,200.
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5000, "1200"), plat::kIdCancel);
  EXPECT_EQ(fakes.prompt.last().text, "Exercise 1,200 contracts of " + std::string(kOptionExerciseDlgTestCall) +
                                          "\nExercise ID " + lastId + "\n\nDo you wish to continue?");
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbYesNo | plat::kMbIconQuestion);
  EXPECT_TRUE(view.sent.empty());
  fakes.prompt.QueueAnswer(plat::kIdYes);
  EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5000, "1200"), plat::kIdOk);
  EXPECT_EQ(view.sent.size(), 2u);
}

// A failed stock send ends the attempt after one call with no notice. When the option send fails,
// the stock order is already out, so one notice has to report it.
TEST_F(OptionExerciseDlgTest, AFailedSendKeepsTheDialogOpenAndAStockOrderAloneIsReported) {
  struct Case {
    int failSend;
    const char *box;
    size_t notices;
  };
  for (const Case &c :
       {Case{1, COptionExerciseDlg::kStockSendText, 0}, Case{2, COptionExerciseDlg::kOptionSendText, 1}}) {
    SCOPED_TRACE(c.failSend);
    view.sent.clear();
    view.notices.clear();
    view.failSend = c.failSend;
    EXPECT_EQ(Exercise(kOptionExerciseDlgTestCall, 5, "3"), plat::kIdCancel);
    EXPECT_EQ(fakes.prompt.last().text, c.box);
    EXPECT_EQ(view.sent.size(), static_cast<size_t>(c.failSend));
    ASSERT_EQ(view.notices.size(), c.notices);
    if (c.notices)
      EXPECT_EQ(view.notices[0].text, "Option exercise " + lastId +
                                          ": the stock order BUY 300 IBM was sent, the option "
                                          "order IBM_CALL_18JAN19_150 was NOT SENT.");
  }
}

} // namespace
} // namespace qel

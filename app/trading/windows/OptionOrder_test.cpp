/*
 * Drives the option order ticket through a fake surface, a fake view and a manual clock, then
 * checks the controls, the requests the view received and the boxes shown. Open creates the ticket
 * and Ready fills it with one complete order, so a test starts from either a fresh or a sendable
 * ticket. What the ticket asks of the station is read from lists in the fake view, which hold the
 * calls in their order. The last test needs no window: it maps refused fields to control ids.
 */
#include "app/trading/windows/OptionOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/trading/windows/OptionTicketFocus.h"
#include "app/trading/windows/testing/FakeOptionOrderTicketView.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Ticket = COptionOrder;

using OptionOrderTicketFake = FakeOptionOrderTicketView;

// The structure starts zeroed, so the parts that are not passed in, such as the minutes and the
// weekday, stay 0.
plat::SystemTime OptionOrderTestDate(int year, int month, int day, int hour = 0) {
  plat::SystemTime date{};
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  date.wHour = static_cast<uint16_t>(hour);
  return date;
}

class OptionOrderTest : public ::testing::Test {
protected:
  OptionOrderTest() {
    // The services get their loop before a ticket is made. The clock is pinned as well, because
    // the default expiration and the past-date warning depend on the current day.
    fakes.services.SetLoop(&loop);
    // Tuesday 10 March 2026, 14:00 UTC: 10:00 in New York.
    env.clock.SetUtc(OptionOrderTestDate(2026, 3, 10, 14));
  }

  // The fixture keeps plain pointers and deletes neither of them: SetAutoDelete leaves the ticket
  // to its window. A test that has closed the dialog goes on with the view and the fakes, not with
  // ticket or surface.
  plat::FakeSurface &Open() {
    ticket = new Ticket(fakes.services, RolesOf(view));
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create());
    surface = fakes.dialogs.OpenSurface(Ticket::kIdd);
    // This is EXPECT and not ASSERT because the ASSERT macros return without a value, which does
    // not compile in a function that returns a reference.
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // A buy to open 10 IBM calls of the March expiration, strike 150, at 2.50.
  plat::FakeSurface &Ready() {
    plat::FakeSurface &s = Open();
    s.Click(Ticket::kBuy);
    s.Click(Ticket::kCall);
    s.Type(Ticket::kQuantity, "10");
    s.Type(Ticket::kStrike, "150");
    s.LeaveFocus(Ticket::kStrike);
    s.Type(Ticket::kPrice, "2.50");
    return s;
  }
  // The texts come in the order in which the boxes were shown. Nothing clears them between steps,
  // so a test compares the whole history at once.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &shown : fakes.prompt.shown())
      texts.push_back(shown.text);
    return texts;
  }

  testkit::StationEnv env;
  // Declared after env because it is built on env.clock; prompts likewise follows fakes, whose
  // prompt it takes. Members are destroyed in reverse order, so each one goes before the object it
  // refers to.
  plat::ManualLoop loop{env.clock};
  OptionOrderTicketFake view;
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  Ticket *ticket = nullptr;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(OptionOrderTest, OpensOnTheMonthsExpirationWithItsDefaultsAndTurnsTheOrderBarOff) {
  plat::FakeSurface &s = Open();
  EXPECT_EQ(s.GetTitle(), "Option Order");
  plat::SystemTime shown{};
  ASSERT_TRUE(s.GetDateTime(Ticket::kExpiration, shown));
  // The Fridays of March 2026 fall on the 6th, 13th and 20th, so the third Friday is the 20th.
  EXPECT_EQ(std::tuple(shown.wYear, shown.wMonth, shown.wDay), std::tuple(2026, 3, 20));
  EXPECT_EQ(s.GetText(Ticket::kAccount), "OPTACC");
  EXPECT_EQ(s.GetText(Ticket::kRoute), "DEFAULT");
  EXPECT_EQ(s.GetText(Ticket::kTif), "DAY");
  EXPECT_EQ(s.GetCheck(Ticket::kOpen), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(Ticket::kClose), plat::kBstUnchecked);
  EXPECT_FALSE(s.IsVisible(Ticket::kAllOrNone));
  EXPECT_EQ(view.orderBar, std::vector<bool>{false});

  // A new month moves the day onto that month's expiration.
  s.EnterDateTime(Ticket::kExpiration, OptionOrderTestDate(2026, 4, 2));
  ASSERT_TRUE(s.GetDateTime(Ticket::kExpiration, shown));
  // The 2nd that was entered does not stay: the Fridays of April 2026 are the 3rd, 10th and 17th,
  // so the day becomes 17.
  EXPECT_EQ(std::tuple(shown.wMonth, shown.wDay), std::tuple(4, 17));

  s.Click(plat::kIdCancel);
  // The view records each switch of the order bar: false from the opening, then true when Cancel
  // closes the ticket.
  EXPECT_EQ(view.orderBar, (std::vector<bool>{false, true}));
}

TEST_F(OptionOrderTest, FieldsMakeTheOptionKeyAndItsQuoteLine) {
  plat::FakeSurface &s = Ready();
  // The key joins the underlying, the side, the expiration and the strike with underscores. The
  // default date of 20 March gives 20MAR26, and the typed 150 ends the key.
  EXPECT_EQ(ticket->OptionKey(), "IBM_CALL_20MAR26_150");
  EXPECT_EQ(view.listening, std::vector<std::string>{"IBM_CALL_20MAR26_150"});
  EXPECT_EQ(s.GetText(Ticket::kQuoteLine), "quote IBM_CALL_20MAR26_150");
  // A strike of 0 makes no option: the ticket stops listening.
  s.Type(Ticket::kStrike, "0");
  s.LeaveFocus(Ticket::kStrike);
  EXPECT_TRUE(view.listening.empty());
}

TEST_F(OptionOrderTest, PriceWordsLockTheirFieldsOnlyWhenTypedExactly) {
  plat::FakeSurface &s = Ready();
  // The upper-case word unchecks and disables Open and disables the time in force, which stays at
  // DAY.
  s.Type(Ticket::kPrice, "CAB");
  EXPECT_EQ(s.GetCheck(Ticket::kOpen), plat::kBstUnchecked);
  EXPECT_FALSE(s.IsEnabled(Ticket::kOpen));
  EXPECT_FALSE(s.IsEnabled(Ticket::kTif));
  EXPECT_EQ(s.GetText(Ticket::kTif), "DAY");
  // In lower case this is not a price word, so what CAB had locked is enabled again and nothing
  // new is locked. The Market button below writes the upper-case word, which does lock its field.
  s.Type(Ticket::kPrice, "mkt");
  EXPECT_TRUE(s.IsEnabled(Ticket::kOpen));
  EXPECT_TRUE(s.IsEnabled(Ticket::kOb));
  s.Click(Ticket::kMarket);
  EXPECT_EQ(s.GetText(Ticket::kPrice), "MKT");
  EXPECT_FALSE(s.IsEnabled(Ticket::kOb));
}

TEST_F(OptionOrderTest, AllOrNoneFollowsTheRouteClass) {
  plat::FakeSurface &s = Ready();
  s.Choose(Ticket::kRoute, s.SelectString(Ticket::kRoute, "XISEN"));
  ASSERT_TRUE(s.IsVisible(Ticket::kAllOrNone));
  s.Click(Ticket::kAllOrNone);
  EXPECT_TRUE(ticket->Request().HasFlag(kReqAllOrNone));
  // The second route's class has no such box. The box has to be hidden, unchecked and gone from
  // the request, or a choice the trader no longer sees would go out with the order.
  s.Choose(Ticket::kRoute, s.SelectString(Ticket::kRoute, "XCBO"));
  EXPECT_FALSE(s.IsVisible(Ticket::kAllOrNone));
  EXPECT_EQ(s.GetCheck(Ticket::kAllOrNone), plat::kBstUnchecked);
  EXPECT_FALSE(ticket->Request().HasFlag(kReqAllOrNone));
}

TEST_F(OptionOrderTest, SendsTheOrderAndAKeptTicketSendsWhatItShows) {
  plat::FakeSurface &s = Ready();
  s.Choose(Ticket::kRoute, s.SelectString(Ticket::kRoute, "XISEN"));
  s.Click(Ticket::kCovered);
  s.Click(Ticket::kAllOrNone);
  s.Click(Ticket::kKeepOpen);
  s.Click(Ticket::kSend);
  // The count is asserted because the next lines read the first elements. If it fails, the box
  // texts tell which check refused the order.
  ASSERT_EQ(view.sent.size(), 1u) << ::testing::PrintToString(Boxes());
  NewOrderRequest first = view.sent[0];
  EXPECT_EQ(view.routes[0], "XISEN");
  EXPECT_EQ(first.GetSideText(), "BUY");
  EXPECT_EQ(first.GetQuantity(), 10);
  EXPECT_EQ(first.GetSymbol(), "IBM");
  EXPECT_EQ(first.GetStrike(), 150);
  EXPECT_EQ(first.GetOpenClose(), 'O');
  EXPECT_EQ(first.GetCustomer(), "OPTACC");
  EXPECT_EQ(first.GetLimitPrice(), 2.5);
  EXPECT_TRUE(first.HasFlag(kReqCall));
  EXPECT_TRUE(first.HasFlag(kReqCovered));
  EXPECT_TRUE(first.HasFlag(kReqAllOrNone));
  // Both sides are padded with a blank so that the item matches as a whole word, also when it is
  // the first or the last one; OD-200 would not pass for OD-20.
  EXPECT_NE((" " + first.GetOtherItems() + " ").find(" OD-20 "), std::string::npos) << first.GetOtherItems();
  EXPECT_EQ(std::string(first.Fields().itemD), "ISE");

  // Kept open: the next order starts a fresh request, yet carries the boxes
  // as they are shown.
  EXPECT_FALSE(ticket->Request().HasFlag(kReqCovered));
  s.Click(Ticket::kSend);
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_TRUE(view.sent[1].HasFlag(kReqCovered));
  EXPECT_TRUE(view.sent[1].HasFlag(kReqAllOrNone));
}

TEST_F(OptionOrderTest, RefusedChecksAndADeclinedConfirmationSendNothing) {
  plat::FakeSurface &s = Ready();
  s.Type(Ticket::kPrice, "2.505");
  // The three decimals stop this send with the first expected box. The 900 minutes stop the next
  // send with the second.
  s.Click(Ticket::kSend);
  s.Type(Ticket::kPrice, "2.50");
  s.Choose(Ticket::kTif, s.SelectString(Ticket::kTif, "GFT"));
  s.Type(Ticket::kMinutes, "900");
  s.Click(Ticket::kSend);
  // Declining is silent: the history below still holds just the two refusals, and the ticket stays
  // open with its order.
  view.confirm = false;
  s.Choose(Ticket::kTif, s.SelectString(Ticket::kTif, "DAY"));
  s.Click(Ticket::kSend);
  EXPECT_TRUE(view.sent.empty());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{option_order_text::kTwoDecimals, option_order_text::kSpecifyGft}));
  // The declined order is still there to send again.
  view.confirm = true;
  s.Click(Ticket::kSend);
  EXPECT_EQ(view.sent.size(), 1u);
}

TEST_F(OptionOrderTest, HotKeyOperationsLoadTheTicketAndSendForTheOption) {
  plat::FakeSurface &s = Ready();
  // Side 1 checks Sell and unchecks Buy, so the two buttons are tested as a pair.
  ticket->SetHotKeySide(1);
  EXPECT_EQ(s.GetCheck(Ticket::kSell), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(Ticket::kBuy), plat::kBstUnchecked);
  ticket->SetHotKeySide(2); // no short sale of an option
  EXPECT_EQ(s.GetCheck(Ticket::kSell), plat::kBstChecked);
  ticket->SetHotKeyQuantity(25);
  EXPECT_EQ(s.GetText(Ticket::kQuantity), "25");
  // Max show and min quantity come first; the key's own items follow.
  ticket->SetHotKeyMaxShowMinQuantity(5, -1);
  ticket->SetHotKeyCustomerExtra("NOTE");
  // The 5 has become M-5, and the -1 for the minimum quantity has added no item.
  EXPECT_EQ(s.GetText(Ticket::kExtra), "M-5 NOTE");
  // A second key's items replace the whole text, the earlier M-5 included.
  ticket->SetHotKeyCustomerExtra("OTHER");
  EXPECT_EQ(s.GetText(Ticket::kExtra), "OTHER");
  ticket->SetHotKeyRoute("XISEN");
  EXPECT_EQ(s.GetText(Ticket::kRoute), "XISEN");
  EXPECT_TRUE(s.IsVisible(Ticket::kAllOrNone));
  // A route that is not in the list leaves the chosen one in place.
  ticket->SetHotKeyRoute("NOWHERE");
  EXPECT_EQ(s.GetText(Ticket::kRoute), "XISEN");
  ticket->SetHotKeyAccount("NEWACC");
  EXPECT_EQ(s.GetText(Ticket::kAccount), "NEWACC");
  ticket->SetHotKeyTimeInForce("IO");
  EXPECT_EQ(s.GetText(Ticket::kTif), "IOC");
  ticket->SetHotKeyOpenClose('C');
  EXPECT_EQ(s.GetCheck(Ticket::kClose), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(Ticket::kOpen), plat::kBstUnchecked);
  ticket->SetHotKeyPrice("MKT");
  EXPECT_EQ(s.GetText(Ticket::kPrice), "MKT");
  EXPECT_FALSE(s.IsEnabled(Ticket::kOb));
  // The view gets the hot key's name together with the option key made from the fields of the
  // ticket.
  EXPECT_TRUE(ticket->SendHotKeyOrder("ALTQ"));
  EXPECT_EQ(view.hotKeySends, std::vector<std::string>{"ALTQ IBM_CALL_20MAR26_150"});
}

TEST_F(OptionOrderTest, TheKeyboardFilterRunsTableKeysAndConsumesOnlyOptionHotKeys) {
  plat::FakeSurface &s = Ready();
  s.SetFocus(Ticket::kQuantity);
  // Kind 2 marks an option hot key and kind 1 a stock one, as the cases below use them. A name is
  // the modifier followed by the letter, so Ctrl with A is looked up as CTRLA.
  view.hotKeyKinds = {{"CTRLA", 2}, {"ALTB", 2}, {"CTRLD", 1}};
  struct Case {
    const char *what;
    int vk;
    int modifiers;
    bool consumed;
    std::vector<std::string> sends; // the hot-key sends the keystroke made
  };
  const std::string option = " IBM_CALL_20MAR26_150";
  const Case cases[] = {
      {"an option hot key runs and is consumed", 'A', plat::kModCtrl, true, {"CTRLA" + option}},
      {"Alt keys arrive as system keys", 'B', plat::kModAlt, true, {"ALTB" + option}},
      {"a stock hot key runs and goes on to the dialog", 'D', plat::kModCtrl, false, {"CTRLD" + option}},
      {"a key outside the table runs nothing", 116, plat::kModCtrl, false, {}},
      {"Shift makes another keystroke", 'A', int{plat::kModCtrl} | plat::kModShift, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The list is emptied for each case, so that a case compares just the sends of its own
    // keystroke.
    view.hotKeySends.clear();
    EXPECT_EQ(s.PressKey(c.vk, c.modifiers), c.consumed);
    EXPECT_EQ(view.hotKeySends, c.sends);
  }
}

TEST_F(OptionOrderTest, APastExpirationWarnsAndResetPutsTheDefaultAccountBack) {
  plat::FakeSurface &s = Open();
  // Choosing the 2nd of this month, which has passed in New York.
  s.OpenCalendar(Ticket::kExpiration);
  s.PickCalendarDay(Ticket::kExpiration, 2026, 3, 2);
  s.CloseCalendar(Ticket::kExpiration);
  EXPECT_EQ(Boxes(), std::vector<std::string>{option_order_text::kPastExpiration});

  // Another account: the reset puts the default option customer back; the
  // default itself is emptied by the next reset.
  s.Type(Ticket::kAccount, "ACC1");
  s.LeaveFocus(Ticket::kAccount);
  s.Click(Ticket::kClear);
  EXPECT_EQ(s.GetText(Ticket::kAccount), "OPTACC");
  s.Click(Ticket::kClear);
  EXPECT_EQ(s.GetText(Ticket::kAccount), "");
}

TEST_F(OptionOrderTest, SendWithoutKeepOpenClosesTheTicket) {
  plat::FakeSurface &s = Ready();
  s.Click(Ticket::kSend);
  ASSERT_EQ(view.sent.size(), 1u);
  // Without Keep open, a sent order closes the dialog. That closing also turns the order bar back
  // on and ends the listening to the option's quotes, as the next two checks show.
  EXPECT_EQ(fakes.dialogs.OpenSurface(Ticket::kIdd), nullptr);
  EXPECT_EQ(view.orderBar, (std::vector<bool>{false, true}));
  EXPECT_TRUE(view.listening.empty());
}

// The ids are all different, so two fields that were wired to each other's box would fail the
// test.
TEST(OptionTicketFocus, EachRefusedFieldFocusesItsTicketsBoxOrNone) {
  // Every field with a box of its own; a ticket without one keeps the focus.
  const OptionTicketFocusIds ids{.branch = 1,
                                 .quantity = 2,
                                 .symbol = 3,
                                 .strike = 4,
                                 .account = 5,
                                 .extra = 6,
                                 .tif = 7,
                                 .minutes = 8,
                                 .time = 9,
                                 .price = 10,
                                 .maxShow = 11,
                                 .minQuantity = 12,
                                 .description = 13};
  const std::pair<OptionOrderFocus, int> boxes[] = {
      {OptionOrderFocus::kNone, 0},         {OptionOrderFocus::kBranch, 1},      {OptionOrderFocus::kQuantity, 2},
      {OptionOrderFocus::kSymbol, 3},       {OptionOrderFocus::kStrike, 4},      {OptionOrderFocus::kAccount, 5},
      {OptionOrderFocus::kExtra, 6},        {OptionOrderFocus::kTif, 7},         {OptionOrderFocus::kMinutes, 8},
      {OptionOrderFocus::kTime, 9},         {OptionOrderFocus::kPrice, 10},      {OptionOrderFocus::kMaxShow, 11},
      {OptionOrderFocus::kMinQuantity, 12}, {OptionOrderFocus::kDescription, 13}};
  for (const auto &[focus, box] : boxes) {
    EXPECT_EQ(OptionTicketFocusId(ids, focus), box) << static_cast<int>(focus);
    // A default set of ids holds 0 for each field, and 0 is the answer that stands for no box to
    // focus.
    EXPECT_EQ(OptionTicketFocusId(OptionTicketFocusIds{}, focus), 0) << static_cast<int>(focus);
  }
}

} // namespace
} // namespace qel

/*
 * Drives the option ticket through a scripted dialog surface and checks what the trader would see
 * and what would be booked. The fixture opens a ticket over a manual clock, a fake booking view
 * and a recorded prompt service; Ready fills in a complete order, so a test can change one field
 * and press Send. Results are read back from the control texts, the boxes shown and the requests
 * in view.sent. Settings and the clock are set before Open, because the ticket takes its defaults
 * while it is being created.
 */
#include "app/orders/windows/OptionOrderOnTheStreet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/orders/windows/testing/FakeStreetBookingView.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using OptionTicket = COptionOrderOnTheStreet;

// Builds a date at midnight: the value-initialised struct leaves the time fields and the weekday
// at zero.
plat::SystemTime OptionStreetTestDate(int year, int month, int day) {
  plat::SystemTime date{};
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  return date;
}

// Holds one open ticket at a time. Open replaces both pointers, so a reference to an earlier
// surface must not be used after the next Open or Ready.
class OptionStreetTicketTest : public ::testing::Test {
protected:
  OptionStreetTicketTest() { fakes.services.SetLoop(&loop); }

  plat::FakeSurface &Open() {
    // Nothing here deletes the ticket: with auto-delete on it owns itself, and the raw pointer is
    // good only while the dialog lives.
    ticket = new OptionTicket(fakes.services, RolesOf(view));
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create());
    surface = fakes.dialogs.OpenSurface(OptionTicket::kIdd);
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // A buy to open 10 IBM calls, strike 150, at 2.5 for ACC1, kept open.
  plat::FakeSurface &Ready() {
    plat::FakeSurface &s = Open();
    s.Click(OptionTicket::kBuy);
    s.Type(OptionTicket::kQuantity, "10");
    s.Type(OptionTicket::kUnderlying, "IBM");
    // Leaving the field runs the underlying's handler, which may choose an account. The account is
    // typed further down so that ACC1 has the last word.
    s.LeaveFocus(OptionTicket::kUnderlying);
    s.Type(OptionTicket::kStrike, "150");
    s.Click(OptionTicket::kCall);
    s.Click(OptionTicket::kOpen);
    s.Type(OptionTicket::kPrice, "2.5");
    s.Type(OptionTicket::kAccount, "ACC1");
    // Keeping the ticket open lets a test read its record and series key after a successful send.
    s.Click(OptionTicket::kKeepOpen);
    return s;
  }
  plat::SystemTime Shown(const plat::FakeSurface &s) const {
    plat::SystemTime date{};
    s.GetDateTime(OptionTicket::kExpiration, date);
    return date;
  }
  // The texts come in the order shown, counted from the last Clear of the prompt, so back() is the
  // latest box.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &shown : fakes.prompt.shown())
      texts.push_back(shown.text);
    return texts;
  }

  // Declaration order matters here: the loop takes the clock of env, and the scoped prompt service
  // takes the prompt inside fakes, so each must follow what it uses.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeStreetBookingView view;
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  OptionTicket *ticket = nullptr;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(OptionStreetTicketTest, OpensOnNewYorksExpirationWithItsDefaults) {
  // 2026-01-17 03:00 UTC is still the 16th, expiration day, in New York.
  env.clock.SetUtc(OptionStreetTestDate(2026, 1, 17));
  // The date alone is midnight UTC; adding 3 * 3600 * 1000 = 10,800,000 ms makes it 03:00, which
  // is 22:00 of the previous day in New York in winter.
  env.clock.AdvanceMs(3 * 3600 * 1000);
  view.ini[{"Rir", "DefaultOptionSymbol"}] = "SPX";
  view.ini[{"Input", "OptionTif"}] = "IOC";
  plat::FakeSurface &s = Open();
  const plat::SystemTime shown = Shown(s);
  EXPECT_EQ(std::tuple(shown.wYear, shown.wMonth, shown.wDay), std::tuple(2026, 1, 16));
  EXPECT_EQ(s.GetTitle(), "Option Order on the Street");
  EXPECT_EQ(s.GetText(OptionTicket::kUnderlying), "SPX");
  EXPECT_EQ(s.GetText(OptionTicket::kAccount), "OPTACC");
  EXPECT_EQ(s.GetText(OptionTicket::kTif), "IOC");
  // Close is the one choice made in advance. Put or call starts open and has to be picked before a
  // send.
  EXPECT_EQ(s.GetCheck(OptionTicket::kClose), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(OptionTicket::kOpen), plat::kBstUnchecked);
  EXPECT_TRUE(s.IsEnabled(OptionTicket::kSend));
}

TEST_F(OptionStreetTicketTest, ChainSeriesSetsStrikeDateAndPutOrCall) {
  plat::FakeSurface &s = Open();
  // The first blank ends the underlying; what follows, "17JAN20 150", has its own blank at index 7
  // as the series reader expects.
  ASSERT_TRUE(ticket->LoadSeries("IBM 17JAN20 150", "PUT"));
  EXPECT_EQ(s.GetText(OptionTicket::kUnderlying), "IBM");
  EXPECT_EQ(s.GetText(OptionTicket::kStrike), "150.000");
  plat::SystemTime shown = Shown(s);
  EXPECT_EQ(std::tuple(shown.wYear, shown.wMonth, shown.wDay), std::tuple(2020, 1, 17));
  EXPECT_EQ(s.GetCheck(OptionTicket::kPut), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(OptionTicket::kCall), plat::kBstUnchecked);

  // A text whose blank is elsewhere, or a day no calendar has, leaves the date.
  ticket->SetSeriesFromText("17JAN2020 99");
  // This text has its blank at index 7 and so passes the shape test; it is the calendar that turns
  // it down.
  ticket->SetSeriesFromText("31FEB21 99");
  shown = Shown(s);
  EXPECT_EQ(std::tuple(shown.wYear, shown.wMonth, shown.wDay), std::tuple(2020, 1, 17));
  EXPECT_FALSE(ticket->LoadSeries("IBM", "CALL"));
}

TEST_F(OptionStreetTicketTest, NewMonthSnapsToItsExpirationDay) {
  plat::FakeSurface &s = Open();
  // Gives the ticket a known month, March, so that the April date entered next counts as a change
  // of month.
  ticket->SetSeriesFromText("20MAR26 10");
  // April 2026 begins on a Wednesday, so its third Friday is the 17th, and the 2nd is moved there.
  s.EnterDateTime(OptionTicket::kExpiration, OptionStreetTestDate(2026, 4, 2));
  plat::SystemTime shown = Shown(s);
  EXPECT_EQ(std::tuple(shown.wMonth, shown.wDay), std::tuple(4, 17));
  s.EnterDateTime(OptionTicket::kExpiration, OptionStreetTestDate(2026, 4, 9));
  shown = Shown(s);
  EXPECT_EQ(std::tuple(shown.wMonth, shown.wDay), std::tuple(4, 9)) << "a new day alone stays";
}

// Each case spoils one thing in an otherwise complete order and names the box that must come last.
// The contra list case has an empty edit because its fault lies in the settings.
TEST_F(OptionStreetTicketTest, RefusalsOfTheSeriesAndPrice) {
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> edit;
    const char *box;
  };
  const Case cases[] = {
      {"CAB with OB",
       [](plat::FakeSurface &s) {
         s.Type(OptionTicket::kPrice, "CAB");
         s.Click(OptionTicket::kOb);
       },
       "Not allowed to have OB checked with CAB"},
      {"CAB 1", [](plat::FakeSurface &s) { s.Type(OptionTicket::kPrice, "CAB 1"); },
       "Nothing else is allowed with CAB"},
      {"MKT with OB",
       [](plat::FakeSurface &s) {
         s.Click(OptionTicket::kMarket);
         s.Click(OptionTicket::kOb);
       },
       "Not allowed to have OB checked with MKT"},
      {"three decimals", [](plat::FakeSurface &s) { s.Type(OptionTicket::kPrice, "1.255"); },
       "Please limit price to 2 decimal places."},
      {"no strike", [](plat::FakeSurface &s) { s.Type(OptionTicket::kStrike, "0"); }, "You MUST specify a strike"},
      {"blank in underlying", [](plat::FakeSurface &s) { s.Type(OptionTicket::kUnderlying, "BRK B"); },
       "Symbol may not contain spaces"},
      {"contra list without a bar", [](plat::FakeSurface &) {}, street_text::kContraBroker},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Written before Ready, since the broker lists are filled as the ticket opens. Both branches
    // assign, so the list without a bar cannot leak into another case.
    view.ini[{"OrderOnTheStreet", "ContraBrokerList"}] =
        std::string(c.box) == street_text::kContraBroker ? "RUZA" : "RUZA|";
    fakes.prompt.Clear();
    plat::FakeSurface &s = Ready();
    c.edit(s);
    s.Click(OptionTicket::kSend);
    EXPECT_TRUE(view.sent.empty());
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), c.box);
    // Closes the refused ticket, which Keep Open and the refusal would otherwise leave on screen
    // when the next case opens its own.
    s.Click(plat::kIdCancel);
  }
}

TEST_F(OptionStreetTicketTest, PutCallAndOpenCloseMustEachBeChosen) {
  plat::FakeSurface &s = Open();
  s.Click(OptionTicket::kSell);
  s.Type(OptionTicket::kQuantity, "10");
  s.Type(OptionTicket::kUnderlying, "IBM");
  s.Type(OptionTicket::kStrike, "150");
  // No price has been typed yet either, so the single put-or-call box also shows that this check
  // runs before the price check.
  s.Click(OptionTicket::kSend);
  s.Click(OptionTicket::kPut);
  s.Type(OptionTicket::kPrice, "0.5");
  s.Click(OptionTicket::kSend);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"You MUST specify either a Put or a Call"});
  ASSERT_EQ(view.sent.size(), 1u) << "the Close checked at start counts";
  EXPECT_EQ(s.GetText(OptionTicket::kPrice), "0.50");
}

TEST_F(OptionStreetTicketTest, BookingCarriesTheSeriesAndTheAccountsMark) {
  // The flags must all be set in the record and the absent ones must all be clear; bits named in
  // neither mask are not judged.
  struct Case {
    const char *name;
    char rule80a;
    int coverage; // a box clicked, or 0
    char positionSays;
    uint32_t flags;
    uint32_t absent;
  };
  const Case cases[] = {
      {"customer W", 'W', 0, 0, dov::kOrdCust | dov::kOrdBd | dov::kOrdOpen,
       dov::kOrdFirm | dov::kOrdCvrd | dov::kOrdUncvrd},
      {"firm P, covered", 'P', OptionTicket::kCovered, 0, dov::kOrdFirm | dov::kOrdCvrd,
       dov::kOrdCust | dov::kOrdBd | dov::kOrdUncvrd},
      {"customer A, uncovered", 'A', OptionTicket::kUncovered, 0, dov::kOrdCust | dov::kOrdUncvrd,
       dov::kOrdBd | dov::kOrdCvrd},
      {"the position says close", 'A', 0, 'C', dov::kOrdClose, dov::kOrdOpen},
  };
  // The key has to equal what SeriesKey builds from the ticket, and the day given here is the one
  // expected in the record.
  view.securities["IBM_CALL_20FEB26_150"] = {.isOption = true, .expirationDay = 20};
  // Seen from 2 February 2026 the next expiration is the third Friday, the 20th, which is the date
  // the ticket opens on.
  env.clock.SetUtc(OptionStreetTestDate(2026, 2, 2));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    view.rule80a["ACC1"] = c.rule80a;
    // Ready clicks Open in each case; a 'C' from the position must win over that click, while 0
    // leaves it standing.
    view.openClose = c.positionSays;
    plat::FakeSurface &s = Ready();
    if (c.coverage)
      s.Click(c.coverage);
    s.Click(OptionTicket::kSend);
    // On failure the last box is printed, which tells why the ticket refused to send.
    ASSERT_EQ(view.sent.size(), 1u) << (Boxes().empty() ? "" : Boxes().back());
    const dov::ZovevOrder &record = ticket->Record();
    EXPECT_EQ(record.flags & c.flags, c.flags);
    EXPECT_EQ(record.flags & c.absent, 0u);
    EXPECT_NE(record.flags & dov::kOrdCall, 0u);
    EXPECT_EQ(std::tuple(record.maturityDay, record.maturityMonth, record.maturityYear),
              std::tuple(int8_t{20}, 2, 2026));
    EXPECT_EQ(record.strike, 150);
    EXPECT_EQ(dov::GetCustomerExtraValue("OD", record), "20");
    NewOrderRequest &request = view.sent[0].first;
    EXPECT_EQ(request.GetRoute(), "MAN");
    EXPECT_EQ(request.GetSymbol(), "IBM");
    EXPECT_EQ(request.GetQuantity(), 10);
    EXPECT_EQ(request.GetPriceText(), "2.50");
    EXPECT_EQ(ticket->SeriesKey(), "IBM_CALL_20FEB26_150");
    s.Click(plat::kIdCancel);
  }
  EXPECT_EQ(view.symbolHistory.back(), "IBM");
}

TEST_F(OptionStreetTicketTest, OptionPermissionGatesTheSend) {
  view.mayTradeOptions = false;
  plat::FakeSurface &s = Open();
  EXPECT_FALSE(s.IsEnabled(OptionTicket::kSend));
  // Calls the handler directly, past the disabled button, to show that it checks the permission
  // itself.
  ticket->OnButtonSend();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"You are not permissioned to trade options."});
}

TEST_F(OptionStreetTicketTest, UnderlyingOverrideChoosesTheAccountUnlessTheTraderDid) {
  view.overrides["SPY"] = "SPYACC";
  plat::FakeSurface &s = Open();
  s.Type(OptionTicket::kUnderlying, "SPY");
  s.LeaveFocus(OptionTicket::kUnderlying);
  EXPECT_EQ(s.GetText(OptionTicket::kAccount), "SPYACC");
  // Typing an account marks it as the trader's own, and the next change of underlying must then
  // leave it alone.
  s.Type(OptionTicket::kAccount, "MINE");
  s.Type(OptionTicket::kUnderlying, "IBM");
  s.LeaveFocus(OptionTicket::kUnderlying);
  EXPECT_EQ(s.GetText(OptionTicket::kAccount), "MINE");
}

} // namespace
} // namespace qel

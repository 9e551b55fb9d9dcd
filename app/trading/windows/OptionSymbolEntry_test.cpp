/*
 * Drives the option dialog through a fake surface and compares the picker's date, the strike text,
 * the finished key and the message boxes with expected values. Each test builds a dialog, queues a
 * script and then calls DoModal, which runs the script against the open dialog, so the script has
 * to be queued first. The station clock decides the starting expiry and is set before the dialog
 * opens. The two table tests make a new dialog for each row, so no row inherits what another one
 * entered.
 */
#include "app/trading/windows/OptionSymbolEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The computer's zone must not matter: the dialog takes its day from New
// York. Runs with a zone far east of it, put back afterwards.
class OptionEntryZone {
public:
  explicit OptionEntryZone(const char *zone) {
    // Copied into a string before setenv runs, because the pointer from getenv may not survive a
    // change to the variable.
    if (const char *old = std::getenv("TZ"))
      m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~OptionEntryZone() {
    // An empty optional means the variable was not set at all. It is then removed again, since an
    // empty TZ is not the same as none.
    if (m_old)
      setenv("TZ", m_old->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::optional<std::string> m_old;
};

// Fields not given here, such as seconds and the day of the week, stay zero. The picker dates are
// built with it as well, with hour and minute 0.
plat::SystemTime OptionEntryUtc(int year, int month, int day, int hour, int minute) {
  plat::SystemTime t{};
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  return t;
}

class OptionSymbolEntryTest : public ::testing::Test {
protected:
  OptionSymbolEntryTest() {
    fakes.services.SetLoop(&loop);
    // This is 10:00 on 1 February in New York, ahead of that month's expiry on the 16th. Tests
    // that need another day set the clock again.
    env.clock.SetUtc(OptionEntryUtc(2018, 2, 1, 15, 0));
  }

  plat::SystemTime PickerDate(plat::FakeSurface &s) {
    plat::SystemTime date{};
    // A failed read is reported without stopping the script, and the date returned is then
    // whatever the picker left in it.
    EXPECT_TRUE(s.GetDateTime(COptionSymbolEntry::kExpiry, date));
    return date;
  }

  testkit::StationEnv env;
  // Built from env's clock, so env has to be declared above it.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(OptionSymbolEntryTest, StartsOnThisMonthsExpiryUntilItHasPassedInNewYork) {
  // Tokyo is nine hours ahead of UTC, so at 01:30 UTC on 20 January it is 10:30 on the 20th there
  // but 20:30 on the 19th in New York. A dialog using the local day would roll on to February.
  OptionEntryZone zone("Asia/Tokyo");
  struct Case {
    const char *name;
    plat::SystemTime utc;
    int year, month, day;
  };
  // The evening rows cover both offsets: 00:30 UTC on 22 June is 20:30 on the 21st at four hours
  // behind. At five hours behind, 05:30 UTC on 20 January is 00:30 on the 20th, so the expiry has
  // passed and February's is due.
  const Case cases[] = {
      {"after this month's expiry", OptionEntryUtc(2018, 1, 25, 15, 0), 2018, 2, 16},
      {"on expiry day", OptionEntryUtc(2018, 1, 19, 15, 0), 2018, 1, 19},
      // 20:30 in New York on expiry day is already the 20th in UTC.
      {"expiry day after 20:00 New York", OptionEntryUtc(2018, 1, 20, 1, 30), 2018, 1, 19},
      {"expiry day evening in daylight time", OptionEntryUtc(2019, 6, 22, 0, 30), 2019, 6, 21},
      {"the day after expiry in New York", OptionEntryUtc(2018, 1, 20, 5, 30), 2018, 2, 16},
      {"December rolls into January", OptionEntryUtc(2018, 12, 28, 15, 0), 2019, 1, 18},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    env.clock.SetUtc(c.utc);
    COptionSymbolEntry dialog(fakes.services, nullptr, false);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      const plat::SystemTime date = PickerDate(s);
      EXPECT_EQ(date.wYear, c.year);
      EXPECT_EQ(date.wMonth, c.month);
      EXPECT_EQ(date.wDay, c.day);
      EXPECT_FALSE(s.IsVisible(COptionSymbolEntry::kOpenCloseGroup));
      EXPECT_FALSE(s.IsVisible(COptionSymbolEntry::kOpen));
      EXPECT_FALSE(s.IsVisible(COptionSymbolEntry::kClose));
    });
    // The script presses no button, and the modal run then ends as a cancel.
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  }
}

TEST_F(OptionSymbolEntryTest, ANewMonthTakesItsExpiryDayAndADayInTheSameMonthIsKept) {
  env.clock.SetUtc(OptionEntryUtc(2018, 1, 10, 15, 0));
  COptionSymbolEntry dialog(fakes.services, nullptr, false);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // The later steps assume a start on 19 January, so a wrong start leaves the script at once.
    ASSERT_EQ(PickerDate(s).wDay, 19);
    s.EnterDateTime(COptionSymbolEntry::kExpiry, OptionEntryUtc(2018, 1, 12, 0, 0));
    EXPECT_EQ(PickerDate(s).wDay, 12);
    s.EnterDateTime(COptionSymbolEntry::kExpiry, OptionEntryUtc(2018, 3, 12, 0, 0));
    EXPECT_EQ(PickerDate(s).wMonth, 3);
    EXPECT_EQ(PickerDate(s).wDay, 16);
    // The calendar's pick of another month moves to that month's expiry too.
    s.OpenCalendar(COptionSymbolEntry::kExpiry);
    // The picker already stands in March, so only the year differs. Landing on the 15th shows that
    // the year counts as part of the month's identity.
    s.PickCalendarDay(COptionSymbolEntry::kExpiry, 2019, 3, 1);
    EXPECT_EQ(PickerDate(s).wYear, 2019);
    EXPECT_EQ(PickerDate(s).wDay, 15);
  });
  dialog.DoModal();
}

TEST_F(OptionSymbolEntryTest, StrikeSpinStepsByOneAndNeverBelowZero) {
  COptionSymbolEntry dialog(fakes.services, nullptr, false);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(COptionSymbolEntry::kStrike), ".000");
    // False steps down and true steps up. A step down from zero has to stay at zero, or the two
    // steps up would not reach 2.000.
    s.Spin(COptionSymbolEntry::kStrikeSpin, false);
    EXPECT_EQ(s.GetText(COptionSymbolEntry::kStrike), ".000");
    s.Spin(COptionSymbolEntry::kStrikeSpin, true);
    s.Spin(COptionSymbolEntry::kStrikeSpin, true);
    EXPECT_EQ(s.GetText(COptionSymbolEntry::kStrike), "2.000");
    // Less than one full step above zero: 0.5 minus 1 would be -0.5, and the field must show zero
    // instead.
    s.Type(COptionSymbolEntry::kStrike, "0.500");
    s.Spin(COptionSymbolEntry::kStrikeSpin, false);
    EXPECT_EQ(s.GetText(COptionSymbolEntry::kStrike), ".000");
  });
  dialog.DoModal();
}

TEST_F(OptionSymbolEntryTest, OkBuildsTheKeyOrSaysWhatIsMissing) {
  struct Case {
    const char *name;
    bool openClose;
    std::string symbol;
    std::string strike;
    int type;      // kCall, kPut or 0
    int openState; // kOpen, kClose or 0
    plat::SystemTime date;
    std::string expected; // the key, or the box's text
  };
  // Both dates are already their month's expiry, so the expected keys hold whether or not the
  // dialog's date handler runs.
  const plat::SystemTime feb16 = OptionEntryUtc(2018, 2, 16, 0, 0);
  const plat::SystemTime mar15 = OptionEntryUtc(2019, 3, 15, 0, 0);
  // The rows with 19 and 20 characters sit on either side of the length limit. Each refused row
  // has a single faulty part, so its message can come only from that check.
  const Case cases[] = {
      {"dashed symbol", false, "XYZ-B", "200", COptionSymbolEntry::kCall, 0, feb16, "XYZ-B_CALL_16FEB18_200"},
      {"dot without a dash", false, "XYZ.B", "200", COptionSymbolEntry::kCall, 0, feb16, "Please enter a valid symbol"},
      {"blanks trimmed", false, "  IBM ", "45.5", COptionSymbolEntry::kPut, 0, feb16, "IBM_PUT_16FEB18_45.5"},
      {"19 characters", false, "ABCDEFGHIJKLMNOPQRS", "10", COptionSymbolEntry::kCall, 0, feb16,
       "ABCDEFGHIJKLMNOPQRS_CALL_16FEB18_10"},
      {"20 characters", false, "ABCDEFGHIJKLMNOPQRST", "10", COptionSymbolEntry::kCall, 0, feb16,
       "Please enter a valid symbol"},
      {"empty symbol", false, "   ", "10", COptionSymbolEntry::kCall, 0, feb16, "Please enter a valid symbol"},
      {"zero strike", false, "IBM", "0", COptionSymbolEntry::kCall, 0, feb16, "Please enter a valid strike"},
      {"no call or put", false, "IBM", "10", 0, 0, feb16, "You MUST specify either a Put or a Call"},
      {"close appended", true, "XYZ", "22.5", COptionSymbolEntry::kPut, COptionSymbolEntry::kClose, mar15,
       "XYZ_PUT_15MAR19_22.5_CLOSE"},
      {"open appended", true, "XYZ", "22.5", COptionSymbolEntry::kCall, COptionSymbolEntry::kOpen, mar15,
       "XYZ_CALL_15MAR19_22.5_OPEN"},
      {"neither open nor close", true, "XYZ", "22.5", COptionSymbolEntry::kPut, 0, mar15, "Select Open or Close"},
      {"blank inside the underlying", false, "AB C", "10", COptionSymbolEntry::kCall, 0, mar15, "AB_C_CALL_15MAR19_10"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    // Every expected key contains an underscore and none of the messages does, so the text itself
    // tells which outcome the row wants.
    const bool accepted = c.expected.find('_') != std::string::npos;
    COptionSymbolEntry dialog(fakes.services, nullptr, c.openClose);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.IsVisible(COptionSymbolEntry::kClose), c.openClose);
      s.Type(COptionSymbolEntry::kSymbol, c.symbol);
      s.Type(COptionSymbolEntry::kStrike, c.strike);
      if (c.type)
        s.Click(c.type);
      if (c.openState)
        s.Click(c.openState);
      ASSERT_TRUE(s.SetDateTime(COptionSymbolEntry::kExpiry, &c.date));
      s.Click(plat::kIdOk);
      if (!accepted) {
        // A refusal must keep the dialog open for correction. The script then cancels to end the
        // run.
        EXPECT_FALSE(s.modal_ended());
        s.Click(plat::kIdCancel);
      }
    });
    const int result = dialog.DoModal();
    if (accepted) {
      EXPECT_EQ(result, plat::kIdOk);
      EXPECT_EQ(dialog.m_strOptionSymbol, c.expected);
      EXPECT_TRUE(fakes.prompt.shown().empty());
    } else {
      EXPECT_EQ(result, plat::kIdCancel);
      // Holds after the refused OK as well as the cancel, because the key is stored only when all
      // checks pass.
      EXPECT_TRUE(dialog.m_strOptionSymbol.empty());
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.shown()[0].text, c.expected);
      EXPECT_EQ(fakes.prompt.shown()[0].caption, "Option Symbol Entry");
    }
  }
}

} // namespace
} // namespace qel

/*
 * Drives the three order instruction dialogs without a real window. Each case queues a script that
 * clicks and types on a fake surface, DoModal then plays it, and the test compares the result code
 * and the strings the dialog leaves behind. A script has to end its dialog itself, by a button or
 * a key, before the test can read them. The cases sit in tables, with the case name or its input
 * traced on failure.
 */
#include "app/trading/windows/OrderInstructionDialogs.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class OrderInstructionDialogsTest : public ::testing::Test {
protected:
  // The services get their loop before any test body builds a dialog on them.
  OrderInstructionDialogsTest() { fakes.services.SetLoop(&loop); }

  // The order of these members matters: the loop is built on env's clock, and since members are
  // destroyed in reverse, the services holding the loop's address go first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

// Covers the order of the pieces, the cents, the length limit and the characters refused in the
// free text.
TEST_F(OrderInstructionDialogsTest, BoothMessageComposesTheCheckedInstructions) {
  struct Case {
    const char *name;
    std::vector<int> boxes;
    const char *cents; // null: left alone
    std::string other;
    bool closes;
    std::string message;
    std::string refusal;
  };
  // The first row clicks Held before AON and still expects AON first, which pins the table order.
  // The typed "by noon" comes back in capitals because the edit turns its text to upper case.
  const Case cases[] = {
      {"AON and Held", {1105, 1094}, nullptr, "", true, "//AON HELD ", ""},
      {"With two cents", {CBoothMessage::kWith}, "2", "", true, "//WITH 2 CENTS DISC ", ""},
      {"With no cents", {CBoothMessage::kWith}, "0", "", true, "//WITH DISC ", ""},
      {"nothing at all", {}, nullptr, "", true, "", ""},
      {"free text as typed", {1094}, nullptr, "by noon", true, "//AON BY NOON", ""},
      // "CUST DISPLAY INSTRUCTION " is 25 characters; one more is refused.
      {"exactly 25", {1119}, nullptr, "", true, "//CUST DISPLAY INSTRUCTION ", ""},
      {"26 with a trailing blank", {1107, 1108}, nullptr, "", false, "", CBoothMessage::kTooLong},
      {"a quote would end the router's value", {}, nullptr, "A\"B", false, "", CBoothMessage::kInvalid},
      {"an element's bracket", {}, nullptr, "<X", false, "", CBoothMessage::kInvalid},
      {"an ampersand", {}, nullptr, "A&B", false, "", CBoothMessage::kInvalid},
      {"an equals sign is carried as typed", {}, nullptr, "A=B", true, "//A=B", ""},
      {"a control character", {}, nullptr, "A\tB", false, "", CBoothMessage::kInvalid},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Prompts are kept across cases by the shared fake, so without this a refusal from the row
    // before would be read as this row's.
    fakes.prompt.Clear();
    CBoothMessage dialog(fakes.services);
    bool stayed = false;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      for (int box : c.boxes)
        s.Click(box);
      if (c.cents)
        s.Type(CBoothMessage::kCents, c.cents);
      s.Type(CBoothMessage::kOther, c.other);
      s.Click(plat::kIdOk);
      // A refused message leaves the dialog open. The script notes that and then cancels, so that
      // DoModal can return.
      stayed = !s.modal_ended();
      if (stayed)
        s.Click(plat::kIdCancel);
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(result, c.closes ? plat::kIdOk : plat::kIdCancel);
    EXPECT_EQ(stayed, !c.closes);
    if (c.closes) {
      EXPECT_EQ(dialog.m_strBoothMessage, c.message);
    }
    // For rows that close, the empty text also proves that no prompt was shown.
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
  }
}

// Types 30 characters and finds 28 in capitals before OK is pressed, so the edit itself enforces
// the limit.
TEST_F(OrderInstructionDialogsTest, BoothFreeTextTakesAtMost28Characters) {
  CBoothMessage dialog(fakes.services);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CBoothMessage::kOther, std::string(30, 'x'));
    EXPECT_EQ(s.GetText(CBoothMessage::kOther), std::string(28, 'X'));
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
}

TEST_F(OrderInstructionDialogsTest, LimitEntryMarketSkipAndOk) {
  struct Case {
    const char *name;
    std::vector<int> clicks;
    const char *typed;
    int result;
    std::string price;
    int skip;
  };
  // The skip row types a price first to show that the click discards it. Skip and Escape both
  // return the cancel code and differ only in the flag.
  const Case cases[] = {
      {"typed price", {}, "12.5", plat::kIdOk, "12.5", 0},
      {"market", {CLimitEntry::kMarket}, nullptr, plat::kIdOk, "MKT", 0},
      {"market twice", {CLimitEntry::kMarket, CLimitEntry::kMarket}, nullptr, plat::kIdOk, "", 0},
      {"skip", {CLimitEntry::kSkip}, "9", plat::kIdCancel, "", 1},
      {"escape stops", {}, "9", plat::kIdCancel, "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CLimitEntry dialog(fakes.services, "Ask for IBM");
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CLimitEntry::kPrompt), "Enter the current Ask for IBM");
      if (c.typed)
        s.Type(CLimitEntry::kPrice, c.typed);
      for (int id : c.clicks)
        s.Click(id);
      // Skip has already ended the dialog by now; the other rows need a key. Escape is picked by
      // the row's name, so renaming that row would change what it tests.
      if (!s.modal_ended())
        s.PressKey(std::string(c.name) == "escape stops" ? plat::kVkEscape : plat::kVkReturn);
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    // After Escape the price is not compared, as only OK and skip settle what it holds.
    if (c.result == plat::kIdOk || c.skip) {
      EXPECT_EQ(dialog.m_strLimitPrice, c.price);
    }
    EXPECT_EQ(dialog.m_bSkip, c.skip);
  }
}

// Checks the composed peg and discretion texts, including clicks that undo each other.
TEST_F(OrderInstructionDialogsTest, PegAndDiscretionItems) {
  struct Case {
    const char *name;
    int base; // 0: none
    std::vector<int> modifiers;
    const char *pegCents;
    const char *discCents;
    const char *quantity;
    bool ok;
    std::string peg;
    std::string discretion;
  };
  // "Down then up" must lose the minus sign, and "down twice" must end with neither set, so 4
  // cents on the bid give "P-B4". The row with no base has cents and a direction but expects an
  // empty peg.
  const Case cases[] = {
      {"bid down 2", CPegDiscretion::kBid, {CPegDiscretion::kDown}, "2", "", "", true, "P-B-2", ""},
      {"midpoint 0", CPegDiscretion::kMidpoint, {}, "0", "", "", true, "P-M", ""},
      {"ask up 3", CPegDiscretion::kAsk, {CPegDiscretion::kUp}, "3", "", "", true, "P-A3", ""},
      {"down then up",
       CPegDiscretion::kAsk,
       {CPegDiscretion::kDown, CPegDiscretion::kUp},
       "3",
       "",
       "",
       true,
       "P-A3",
       ""},
      {"down twice",
       CPegDiscretion::kBid,
       {CPegDiscretion::kDown, CPegDiscretion::kDown},
       "4",
       "",
       "",
       true,
       "P-B4",
       ""},
      {"no base", 0, {CPegDiscretion::kDown}, "3", "", "", true, "", ""},
      {"discretion", 0, {}, "", "1.5", "200", true, "", "I-1.50Q200"},
      {"discretion 0", 0, {}, "", "0", "200", true, "", ""},
      {"cancel empties both", CPegDiscretion::kBid, {}, "2", "1.5", "200", false, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CPegDiscretion dialog(fakes.services);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      if (c.base)
        s.Click(c.base);
      for (int id : c.modifiers)
        s.Click(id);
      s.Type(CPegDiscretion::kPegCents, c.pegCents);
      s.Type(CPegDiscretion::kDiscretionQuantity, c.quantity);
      s.Type(CPegDiscretion::kDiscretionCents, c.discCents);
      // Checked after the clicks in each row: the two direction buttons are never on together.
      EXPECT_FALSE(s.GetCheck(CPegDiscretion::kUp) == plat::kBstChecked &&
                   s.GetCheck(CPegDiscretion::kDown) == plat::kBstChecked);
      s.Click(c.ok ? plat::kIdOk : plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), c.ok ? plat::kIdOk : plat::kIdCancel);
    EXPECT_EQ(dialog.m_strPeg, c.peg);
    EXPECT_EQ(dialog.m_strDiscretion, c.discretion);
  }
}

TEST_F(OrderInstructionDialogsTest, DiscretionCentsFillAnEmptyQuantity) {
  // The fill needs at least one whole cent and an empty quantity: 2 cents give 100, 0.5 gives
  // none, and an entered 300 stays.
  struct Case {
    const char *cents;
    const char *quantity;
    double expected;
  } cases[] = {{"2", "", 100}, {"0.5", "", 0}, {"2", "300", 300}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cents);
    CPegDiscretion dialog(fakes.services);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &d) {
      // The quantity goes in first because the fill happens when the cents change; typed
      // afterwards, it would not be there for the dialog to respect.
      s.Type(CPegDiscretion::kDiscretionQuantity, c.quantity);
      s.Type(CPegDiscretion::kDiscretionCents, c.cents);
      // Reads the number through the dialog's own attached edit, the same value OnOK would use.
      auto *quantity = dynamic_cast<CQuantityEdit *>(d.BoundControl(CPegDiscretion::kDiscretionQuantity));
      ASSERT_NE(quantity, nullptr);
      EXPECT_EQ(quantity->GetValue(), c.expected);
      // The cents step by one, the quantity by its round lot.
      s.Spin(CPegDiscretion::kPegCentsSpin, true);
      EXPECT_EQ(s.GetText(CPegDiscretion::kPegCents), "1");
      s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
  }
}

} // namespace
} // namespace qel

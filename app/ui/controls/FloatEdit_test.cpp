/*
 * Drives a CFloatEdit inside the kit's test dialog and checks what a user would see: the shown
 * text, the caret, the parsed value, the focus and the beeps. A test usually sets the edit's
 * fields, puts a text and caret on the surface, sends keys and reads the surface back. The surface
 * and the edit stay the same through a table's rows, so each row sets up whatever it depends on.
 * The fakes record beeps and errors, which lets a test also prove that nothing was reported.
 */
#include "app/ui/controls/FloatEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/ui/controls/testing/ControlKitFixture.h"

namespace qel {
namespace {

using kit::kAmount;
using kit::kNext;
using kit::kSymbol;

class FloatEditTest : public kit::ControlKitFixture {
protected:
  // The body runs after `edit` is initialised, and `fakes` comes from the base class, so the edit
  // is complete when Open attaches it.
  FloatEditTest() { Open(); }
  void Open() {
    edit.Attach(dialog, kAmount);
    OpenDialog();
  }
  CFloatEdit edit{fakes.services};
};

// Decimals are cut, not rounded: 1.999 with two decimals shows 1.99, and 0.7 with none shows an
// empty text. The value is then the shown number, so 0.7 reads back as 0.
TEST_F(FloatEditTest, SetValueShowsTheFixedFormAndKeepsTheShownNumber) {
  struct Case {
    double number;
    int decimals;
    bool grouping;
    const char *shown;
    double value;
  };
  const Case cases[] = {
      {1234567.891, 2, true, "1,234,567.89", 1234567.89},
      {-1234.5, 2, true, "-1,234.50", -1234.5},
      {0, 2, true, ".00", 0},
      {0.5, 2, true, ".50", 0.5},
      {0.05, 2, true, ".05", 0.05},
      {0.0001, 2, true, ".00", 0},
      {1.999, 2, true, "1.99", 1.99},
      {0, 0, true, "", 0},
      {0.7, 0, true, "", 0},
      {99.99, 0, true, "99", 99},
      {0.00000001, 9, true, ".000000010", 0.00000001},
      {1234.5, 2, false, "1234.50", 1234.5},
      {999999999999999, 0, true, "999,999,999,999,999", 999999999999999},
      // Past the 15-digit form the number is shown whole, not cut.
      {2e15, 0, true, "2,000,000,000,000,000", 2e15},
      {std::numeric_limits<double>::quiet_NaN(), 2, true, ".00", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shown);
    // Both fields go in before SetValue, which formats with them.
    edit.m_nDecimals = c.decimals;
    edit.m_bGrouping = c.grouping;
    edit.SetValue(c.number);
    EXPECT_EQ(surface->GetText(kAmount), c.shown);
    EXPECT_DOUBLE_EQ(edit.m_dValue, c.value);
    EXPECT_EQ(surface->GetCaret(kAmount), 0);
  }
}

// Carets count characters, separators included: "1,234" has its end at 5. Delete at caret 1 there
// takes the comma and the 2, leaving "134"; Backspace at caret 2 takes the comma and the 1,
// leaving "234".
TEST_F(FloatEditTest, TypingEditsLikeACalculatorRegister) {
  struct Case {
    int decimals;
    const char *before;
    int caret;
    const char *keys; // "\b" Backspace, "\x7f" Delete
    const char *after;
    int caret_after;
    double value;
  };
  // A typed point either steps over the one that is there ("12.00", caret 2 to 3) or drops the
  // integer digits to its right: "12,345.00" at caret 2 becomes "12.00".
  const Case cases[] = {
      {2, ".00", 0, "1", "1.00", 1, 1},
      {2, "1.00", 1, "2", "12.00", 2, 12},
      {2, "12.00", 2, ".", "12.00", 3, 12},
      {2, "12.00", 3, "5", "12.50", 4, 12.5},
      {0, "", 0, "1234", "1,234", 5, 1234},
      {2, "12.50", 3, "\b", "1.50", 1, 1.5},
      {2, "12.50", 3, "\x7f", "12.00", 3, 12},
      {0, "1,234", 1, "\x7f", "134", 1, 134},
      {2, "12,345.00", 2, ".", "12.00", 3, 12},
      // The fraction is overwritten in place and keeps its width.
      {2, "1.25", 4, "7", "1.25", 4, 1.25},
      {2, "1.25", 4, "\b", "1.20", 3, 1.2},
      {2, "1.25", 2, "\x7f\x7f", "1.00", 2, 1},
      // A separator goes with the digit beside it.
      {0, "1,234", 2, "\b", "234", 0, 234},
      {0, "12,345", 6, "\b\b", "123", 3, 123},
      // Signs: '-' toggles, '+' only clears.
      {2, ".00", 0, "-5", "-5.00", 2, -5},
      {2, "-5.00", 2, "-", "5.00", 1, 5},
      {2, "5.00", 1, "+", "5.00", 1, 5},
      {0, "", 0, "-12", "-12", 3, -12},
      // The point in a whole-number edit cuts the number at the caret.
      {0, "12,345", 2, ".", "12", 2, 12},
      // Keys at the ends change nothing.
      {2, "1.00", 0, "\b", "1.00", 0, 1},
      {0, "12", 2, "\x7f", "12", 2, 12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.before) + " + keys " + std::to_string(c.caret));
    edit.m_nDecimals = c.decimals;
    // The text is set behind the edit's back, so the key must work from what is shown and not from
    // the value the previous row left.
    surface->SetText(kAmount, c.before);
    surface->SetSel(kAmount, c.caret, c.caret);
    TypeKeys(kAmount, c.keys);
    EXPECT_EQ(surface->GetText(kAmount), c.after);
    EXPECT_EQ(surface->GetCaret(kAmount), c.caret_after);
    EXPECT_DOUBLE_EQ(edit.m_dValue, c.value);
  }
  // Keys without effect, such as Backspace at the start or a digit after the last decimal, stay
  // silent too.
  EXPECT_TRUE(fakes.sound.beeps.empty());
  EXPECT_TRUE(fakes.errors.empty());
}

TEST_F(FloatEditTest, ASelectionIsDeletedAndTheTextReformattedBeforeTheKey) {
  edit.m_nDecimals = 2;
  edit.SetValue(123456.78);
  // Removing "123" leaves ",456.78", which must become "456.78" before the 9 goes in front of it.
  surface->SetSel(kAmount, 0, 3); // "123" of 123,456.78
  TypeKeys(kAmount, "9");
  EXPECT_EQ(surface->GetText(kAmount), "9,456.78");
  surface->SetSel(kAmount, 0, -1);
  PressKey(plat::kVkDelete);
  // With everything deleted the edit shows its form of zero, not an empty text, because it has two
  // decimals.
  EXPECT_EQ(surface->GetText(kAmount), ".00");
  surface->SetSel(kAmount, 0, 2);
  PressKey(plat::kVkInsert); // consumed, nothing else
  EXPECT_EQ(surface->GetSel(kAmount), (plat::Selection{0, 2}));
}

TEST_F(FloatEditTest, StrayCharactersAreTypedIntoTheNextField) {
  edit.m_bAllowNegative = 0;
  // The 'i' moves the focus to kSymbol, the next tab stop while m_pNextCtrl is 0, and the 'b'
  // follows it there.
  TypeKeys(kAmount, "25ib");
  EXPECT_EQ(surface->GetText(kAmount), "25");
  EXPECT_EQ(surface->GetFocus(), kSymbol);
  EXPECT_EQ(surface->GetText(kSymbol), "IB");
  // '-' is stray where negatives are not allowed; a set target takes it.
  edit.m_pNextCtrl = kNext;
  TypeKeys(kAmount, "-");
  EXPECT_EQ(surface->GetText(kNext), "-");
  EXPECT_EQ(surface->GetText(kAmount), "25");
  // Without "TabByDefault" a stray character goes nowhere.
  edit.m_bTabByDefault = 0;
  TypeKeys(kAmount, "x");
  EXPECT_EQ(surface->GetFocus(), kAmount);
  EXPECT_EQ(surface->GetText(kNext), "-");
}

// Ctrl+A selects the whole number and the typing stays in the field: the
// digits typed next replace it (the tickets' Quantity and Strike fields).
TEST_F(FloatEditTest, CtrlASelectsTheNumberAndTheTypingStays) {
  // Shown as "2,500", five characters, hence the selection 0 to 5 below.
  edit.SetValue(2500);
  surface->SetFocus(kAmount);
  surface->SetSel(kAmount, 2, 2);
  TypeKeys(kAmount, "\x01");
  EXPECT_EQ(surface->GetSel(kAmount), (plat::Selection{0, 5}));
  TypeKeys(kAmount, "100");
  EXPECT_EQ(surface->GetText(kAmount), "100");
  EXPECT_EQ(surface->GetFocus(), kAmount);
  EXPECT_EQ(surface->GetText(kSymbol), "");
  // Again from the middle; no other Ctrl letter moves the typing on.
  surface->SetSel(kAmount, 3, 3);
  TypeKeys(kAmount, "\x01");
  EXPECT_EQ(surface->GetSel(kAmount), (plat::Selection{0, 3}));
  // Ctrl+V and Ctrl+X arrive as control characters; they must neither change the number nor count
  // as stray.
  TypeKeys(kAmount, "\x16\x18");
  EXPECT_EQ(surface->GetFocus(), kAmount);
  EXPECT_EQ(surface->GetText(kAmount), "100");
  EXPECT_EQ(surface->GetText(kSymbol), "");
}

TEST_F(FloatEditTest, LocaleSeparatorsAreTheEditsOwn) {
  // The separators are read in the constructor, so the locale has to change before `euro` is
  // built.
  fakes.locale.formats.decimal = ',';
  fakes.locale.formats.thousands = '.';
  CFloatEdit euro(fakes.services);
  euro.m_nDecimals = 2;
  euro.Attach(dialog, kNext);
  euro.SetValue(1234567.5);
  EXPECT_EQ(surface->GetText(kNext), "1.234.567,50");
  // Caret 2 is just behind the first thousands separator; the decimal key drops "234.567" and
  // keeps the fraction.
  surface->SetSel(kNext, 2, 2);
  TypeKeys(kNext, ",");
  EXPECT_EQ(surface->GetText(kNext), "1,50");
  EXPECT_EQ(surface->GetCaret(kNext), 2);
  TypeKeys(kNext, "25");
  EXPECT_DOUBLE_EQ(euro.GetValue(), 1.25);
  // GetValueText uses a point whatever the locale's decimal separator is.
  EXPECT_EQ(euro.GetValueText(), "1.25");
}

TEST_F(FloatEditTest, TextSetByOthersReadsAsItsNumberAndBadTextAsZero) {
  edit.m_nDecimals = 2;
  surface->SetText(kAmount, "2,500");
  EXPECT_DOUBLE_EQ(edit.GetValue(), 2500);
  for (const char *bad : {"", "-", "abc", ".", "--3"}) {
    surface->SetText(kAmount, bad);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 0) << bad;
    // Typing starts at the front of the bad text itself, which the edit has to cope with as it
    // stands.
    surface->SetSel(kAmount, 0, 0);
    TypeKeys(kAmount, "7"); // typing on from there never throws
  }
  EXPECT_TRUE(fakes.errors.empty());
  // Any window's text: the number it starts with.
  surface->SetText(kNext, "12.5 STP");
  EXPECT_DOUBLE_EQ(GetWindowDouble(*surface, kNext), 12.5);
  surface->SetText(kNext, "MKT");
  EXPECT_DOUBLE_EQ(GetWindowDouble(*surface, kNext), 0);
  SetWindowDouble(*surface, kNext, 12.5);
  EXPECT_EQ(surface->GetText(kNext), "12.50");
  SetWindowDouble(*surface, kNext, 1234567890123.25);
  EXPECT_EQ(surface->GetText(kNext), "1234567890123.25"); // whole, not cut to 15
}

TEST_F(FloatEditTest, NumbersPastTheFormBeepAndStayAsTheyAre) {
  edit.SetValue(99999999999999);
  // Fourteen nines and four commas make 18 characters, so this is the end. A fifteenth nine still
  // fits below 10^15; the sixteenth beeps and changes nothing.
  surface->SetSel(kAmount, 18, 18);
  TypeKeys(kAmount, "9");
  EXPECT_EQ(surface->GetText(kAmount), "999,999,999,999,999");
  TypeKeys(kAmount, "9");
  EXPECT_EQ(surface->GetText(kAmount), "999,999,999,999,999");
  EXPECT_DOUBLE_EQ(edit.m_dValue, 999999999999999);
  EXPECT_EQ(fakes.sound.beeps.size(), 1u);
  // SetValue takes a number past the limit without a beep; only the key typed after it adds the
  // second one.
  edit.SetValue(3e15);
  TypeKeys(kAmount, "1");
  EXPECT_EQ(surface->GetText(kAmount), "3,000,000,000,000,000");
  EXPECT_EQ(fakes.sound.beeps.size(), 2u);
}

} // namespace
} // namespace qel

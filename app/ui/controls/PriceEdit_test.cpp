/*
 * Drives the order window's edits and spins through a fake dialog surface and checks the text,
 * selection, focus, beeps and notices that result. Most tests loop over a table whose rows set a
 * starting text, send a key or a spin and compare the outcome. The fixture holds one set of
 * controls per test, so settings made on a control carry over from row to row until changed. The
 * keypad tests reuse that fixture and script the dialog that a double click opens.
 */
#include "app/ui/controls/PriceEdit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/ui/controls/InstructionEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantEntryCalc.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/testing/ControlKitFixture.h"

namespace qel {
namespace {

using namespace kit;
using plat::kModCtrl;
using plat::kVkF1;

// A security with a tick table of its own and an option's rounding.
class TickedSecurity : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;
  bool IsOption() const override { return option; }
  // Answers only once a test sets tier_tick above 0; until then the spin goes on to GetTickSize.
  bool GetTierTickSize(double, double &t, int &d) const override {
    t = tier_tick;
    d = tier_decimals;
    return tier_tick > 0;
  }
  // False for anything but a stock, which leaves the spin on its own default tick.
  bool GetTickSize(double, double &t, int &d) const override {
    t = 0.01;
    d = 2;
    return isStock;
  }
  // Snaps an option to the nearest 0.05, so 1.26 becomes 1.25; other prices pass unchanged.
  double RoundPriceForSide(double price, char) const override {
    return option ? std::round(price / 0.05) * 0.05 : price;
  }
  int GetLotSize() const override { return lot; }
  bool option = false;
  double tier_tick = 0;
  int tier_decimals = 0;
  int lot = 100;
};

// Binds the models to their control ids and opens the dialog before each test body runs. Prices
// and quantities are read back from the surface, so the checks see what a user would see and not a
// model's inner value.
class OrderControlsTest : public ControlKitFixture {
protected:
  OrderControlsTest() {
    price.Attach(dialog, kPrice);
    price_spin.Attach(dialog, kPriceSpin);
    quantity.Attach(dialog, kQuantity);
    quantity_spin.Attach(dialog, kQuantitySpin);
    side.Attach(dialog, kSide);
    OpenDialog();
  }
  void SetPrice(const std::string &text) { surface->SetText(kPrice, text); }
  std::string Price() const { return surface->GetText(kPrice); }
  std::string Quantity() const { return surface->GetText(kQuantity); }
  // Counts from the start of the test, so a check on a single row has to take a difference.
  size_t Beeps() const { return fakes.sound.beeps.size(); }

  CPriceEdit price{fakes.services};
  CPriceSpin price_spin{fakes.services};
  CQuantityEdit quantity{fakes.services};
  CQuantitySpin quantity_spin{fakes.services};
  CInstructionEdit side{fakes.services};
};

TEST_F(OrderControlsTest, PriceFunctionKeysPutOrMoveAPrice) {
  struct Case {
    const char *before;
    int key; // F1 = 0
    bool ctrl;
    const char *after;
    bool beep;
  };
  // Keys count from F1 = 0, so 8 is F9 with its 0.01 and 11 is F12. An empty field takes the
  // amount itself, and a field with letters beeps and stays. Ctrl subtracts without a floor at 0:
  // 0.05 less 0.10 shows "-0.05".
  const Case cases[] = {
      {"12.5", 0, false, "12.60", false},   {"12.5", 0, true, "12.40", false}, {"12.5", 8, false, "12.51", false},
      {"", 3, false, "0.50", false},        {"", 7, false, "0.05", false},     {"MKT", 0, false, "MKT", true},
      {"12 CLO", 4, false, "12 CLO", true}, {"12.5", 11, false, "MKT", false}, {"0.05", 0, true, "-0.05", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.before) + " F" + std::to_string(c.key + 1));
    SetPrice(c.before);
    const size_t beeps = Beeps();
    surface->SetFocus(kPrice);
    PressKey(kVkF1 + c.key, c.ctrl ? int{kModCtrl} : 0);
    EXPECT_EQ(Price(), c.after);
    EXPECT_EQ(Beeps() - beeps, c.beep ? 1u : 0u);
  }
}

TEST_F(OrderControlsTest, PriceLettersTypeTheOrderWords) {
  struct Case {
    const char *before;
    const char *keys;
    const char *after;
    plat::Selection sel;
  };
  // The selection tells the paths apart. CLO and MKT select the whole text so that the next key
  // replaces it, while STP leaves the caret at 10, after its trailing blank, for the limit. In
  // "LMT" the 'M' follows an 'L' and is typed as a plain letter, and 'C' in an empty field has no
  // number to attach to.
  const Case cases[] = {
      {"12.50", "C", "12.50 CLO", {0, 9}},
      {"MKT", "c", "MKT CLO", {0, 7}},
      {" 12.50 ", "S", "12.50 STP ", {10, 10}},
      {"12.50 STP ", "12.4", "12.50 STP 12.4", {14, 14}},
      {"", "LMT", "LMT", {3, 3}},
      {"12", "m", "MKT", {0, 3}},
      {"", "C", "C", {1, 1}},
      {"12.5", "+", "12.51", {0, 0}},
      {"0", "-", "0.00", {0, 0}},
      {"10", "/", "10", {2, 2}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.before) + " + " + c.keys);
    SetPrice(c.before);
    // Plain characters go in at the caret, so it has to stand at the end for "12.4" to follow
    // "12.50 STP ".
    surface->SetSel(kPrice, -1, -1);
    TypeKeys(kPrice, c.keys);
    EXPECT_EQ(Price(), c.after);
    EXPECT_EQ(surface->GetSel(kPrice), c.sel);
  }
  EXPECT_EQ(Beeps(), 1u); // the '/'
  // Fractions where allowed; the text stops at 32 characters.
  price.m_bAllowFraction = true;
  SetPrice("10 ");
  surface->SetSel(kPrice, -1, -1);
  TypeKeys(kPrice, "1/2");
  EXPECT_EQ(Price(), "10 1/2");
  SetPrice("");
  TypeKeys(kPrice, std::string(40, '1'));
  EXPECT_EQ(Price(), std::string(32, '1'));
}

TEST_F(OrderControlsTest, QuantityKeysStepWithinTheCap) {
  struct Case {
    double before;
    int key;
    int modifiers;
    const char *after;
    bool beep;
  };
  // The plus key takes 50 to 150, so a step is 100 here. A result below 0 empties the field: 50
  // less 100 shows no text. A result past 999,999,999 is refused with a beep and not cut to the
  // cap: 999,999,950 plus 100 leaves the old number.
  const Case cases[] = {
      {0, kVkF1 + 1, 0, "2,000", false},
      {500, kVkF1 + 1, 0, "2,500", false},
      {500, kVkF1 + 8, kModCtrl, "", false},
      {50, plat::kVkOemMinus, 0, "", false},
      {50, plat::kVkAdd, 0, "150", false},
      {999995000, kVkF1 + 8, 0, "999,995,000", true},
      {999999950, plat::kVkOemPlus, 0, "999,999,950", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " key " + std::to_string(c.key));
    quantity.SetValue(c.before);
    const size_t beeps = Beeps();
    surface->SetFocus(kQuantity);
    PressKey(c.key, c.modifiers);
    EXPECT_EQ(Quantity(), c.after);
    EXPECT_EQ(Beeps() - beeps, c.beep ? 1u : 0u);
  }
  // '-' typed steps down and is no stray character for the next field.
  quantity.SetValue(250);
  TypeKeys(kQuantity, "-");
  EXPECT_EQ(Quantity(), "150");
  EXPECT_EQ(surface->GetFocus(), kQuantity);
  // Typed digits stop at the cap too.
  quantity.SetValue(99999999);
  surface->SetSel(kQuantity, -1, -1);
  // The first 9 makes 999,999,999, exactly the cap; the second would pass it and is dropped.
  TypeKeys(kQuantity, "99");
  EXPECT_EQ(Quantity(), "999,999,999");
  EXPECT_DOUBLE_EQ(quantity.GetValue(), 999999999);
  // A comma or a point tells the user and types nothing.
  TypeKeys(kQuantity, ",.");
  // Asserted, not just expected, because the next checks index into the list.
  ASSERT_EQ(fakes.prompt.shown().size(), 2u);
  EXPECT_EQ(fakes.prompt.shown()[0].text, "You may not enter a comma into a Quantity field.");
  EXPECT_EQ(fakes.prompt.shown()[1].text, "You may not enter a decimal point into a Quantity field.");
  EXPECT_EQ(fakes.prompt.shown()[1].caption, "QEL");
  EXPECT_EQ(Quantity(), "999,999,999");
  EXPECT_EQ(surface->GetFocus(), kQuantity);
}

TEST_F(OrderControlsTest, QuantityStepFollowsTheSecurity) {
  TickedSecurity stock("IBM"), option("IBM 25C"), pair("EUR/USD");
  stock.isStock = true;
  stock.lot = 50;
  option.option = true;
  option.lot = 10;
  // A stock sets mode 1 and an option mode 2, and both take the security's lot size as the step:
  // 50 and 10.
  quantity.SetSecurity(&stock);
  EXPECT_EQ(quantity.m_nMode, 1);
  EXPECT_EQ(quantity.m_dStep, 50);
  quantity.SetSecurity(&option);
  EXPECT_EQ(quantity.m_nMode, 2);
  EXPECT_EQ(quantity.m_dStep, 10);
  quantity.SetSecurity(&pair); // neither: mode and step stay
  EXPECT_EQ(quantity.m_nMode, 2);
  EXPECT_EQ(quantity.m_dStep, 10);
  quantity.SetSecurity(nullptr); // kept as given, nothing else changes
  EXPECT_EQ(quantity.m_pSecurity, nullptr);
  EXPECT_EQ(quantity.m_dStep, 10);
  // Mode 3 steps by single units.
  quantity.SetMode(3);
  EXPECT_EQ(quantity.m_dStep, 1);
  quantity.m_pSecurity = nullptr;
  // With no security to give a lot size, the mode alone decides: 10 for mode 2 and 100 for mode 1.
  quantity.SetMode(2);
  EXPECT_EQ(quantity.m_dStep, 10);
  quantity.SetMode(1);
  EXPECT_EQ(quantity.m_dStep, 100);
}

TEST_F(OrderControlsTest, SideLettersGiveTheSideWordAndTheCoverBox) {
  side.m_pOwner = &dialog;
  side.m_pCoverCheck = kCover;
  struct Case {
    char key;
    const char *text;
    int cover;
  };
  // Either case of a letter works. Only 'c' and 'V' tick the cover box, and the 'm' that follows
  // them has to clear it again.
  const Case cases[] = {{'b', "BUY", 0},     {'c', "BUY", 1}, {'V', "BUY", 1},   {'m', "BUY MINUS", 0},
                        {'p', "SL PLUS", 0}, {'S', "SL", 0},  {'t', "SSHRT", 0}, {'x', "SSHRT", 0}};
  int clicks = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(1, c.key));
    TypeKeys(kSide, std::string(1, c.key));
    EXPECT_EQ(surface->GetText(kSide), c.text);
    EXPECT_EQ(surface->GetCheck(kCover), c.cover);
    // One click is reported for each letter, even where the box keeps its state, as from 'm' to
    // 'p'.
    EXPECT_EQ(dialog.cover_clicks, ++clicks);
    EXPECT_EQ(surface->GetFocus(), kCover); // moved on
  }
  side.m_bAutoAdvance = 0;
  // With auto-advance off the focus stays put. A stray letter and a backspace both leave the word
  // alone, and each one beeps.
  TypeKeys(kSide, "z\b");
  EXPECT_EQ(surface->GetText(kSide), "SSHRT");
  EXPECT_EQ(surface->GetFocus(), kSide);
  EXPECT_EQ(Beeps(), 2u);
}

TEST_F(OrderControlsTest, PriceSpinStepsByTheTickOfTheSecurityOrTheEdit) {
  TickedSecurity stock("IBM");
  stock.isStock = true;
  stock.bid = 9.98;
  stock.ask = 10.00;
  stock.last = 9.99;
  struct Case {
    Security *security;
    char side;
    const char *before;
    bool up;
    const char *after;
  };
  // With a security, a word is priced from its quotes: buying at market starts from the ask, 10.00
  // + 0.01, and selling from the bid, 9.98 - 0.01. "MKT LAST" without a side gives 9.99 + 0.01,
  // shown as "10" because trailing zeros go. Order words come back in the spin's own order, so
  // "CLO OB" turns into "OB CLO".
  const Case cases[] = {
      {&stock, 'B', "MKT", true, "10.01"},
      {&stock, 'S', "MKT", false, "9.97"},
      {&stock, 0, "MKT LAST", true, "10"},
      {&stock, 0, "BID", true, "9.99"},
      {nullptr, 0, "12.50 STP", false, "12.49 STP"},
      {nullptr, 0, "12.50 CLO OB", true, "12.51 OB CLO"},
      {nullptr, 0, "0", false, "0"},
      {nullptr, 0, "", true, "0.01"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before);
    price.m_pSecurity = c.security;
    price.m_cSide = c.side;
    SetPrice(c.before);
    surface->Spin(kPriceSpin, c.up);
    EXPECT_EQ(Price(), c.after);
    // The focus moves even when the text did not change, as in the row that spins "0" down.
    EXPECT_EQ(surface->GetFocus(), kPrice);
  }
  // A tier table of the security wins, and an option rounds to its step.
  TickedSecurity option("IBM 25C");
  // isStock stays false, so the 0.05 has to come from the tier: 1.20 + 0.05 is already on the
  // option's grid and shows as 1.25.
  option.option = true;
  option.tier_tick = 0.05;
  option.tier_decimals = 2;
  price.m_pSecurity = &option;
  SetPrice("1.20");
  surface->Spin(kPriceSpin, true);
  EXPECT_EQ(Price(), "1.25");
  // A numeric buddy steps by its last decimal and never below 0.
  CFloatEdit amount(fakes.services);
  amount.m_nDecimals = 3;
  amount.Attach(dialog, kAmount);
  CPriceSpin amount_spin(fakes.services);
  amount_spin.Attach(dialog, kAmountSpin);
  amount.SetValue(0.001);
  surface->Spin(kAmountSpin, true);
  EXPECT_EQ(surface->GetText(kAmount), ".002");
  // From .002 the first two steps reach .001 and .000; the third has to stay there.
  surface->Spin(kAmountSpin, false);
  surface->Spin(kAmountSpin, false);
  surface->Spin(kAmountSpin, false);
  EXPECT_EQ(surface->GetText(kAmount), ".000");
}

TEST_F(OrderControlsTest, LeadingDigitSpinStepsTheFirstDigitOrTheLastShownDecimal) {
  CPriceSpin amount_spin(fakes.services);
  amount_spin.SetLeadingDigitStep(true);
  amount_spin.Attach(dialog, kAmountSpin);
  struct Case {
    const char *before;
    bool up;
    const char *after;
  };
  // Whole numbers step by the place of their first digit: 250000 by 100000, and 999999 also by
  // 100000, which gives 1099999. Shown decimals take over where present, so "1000000.00" moves by
  // 0.01. Blank counts as 0 with a step of 1, and blanks around a number are dropped.
  const Case cases[] = {
      {"100000", true, "200000"},
      {"100000", false, "0"},
      {"250000", true, "350000"},
      {"999999", true, "1099999"},
      {"9", true, "10"},
      {"1234.5", true, "1234.6"},
      {"0.00001", false, "0.00000"},
      {"", true, "1"},
      {"0", false, "0"},
      {" 50000 ", false, "40000"},
      {"1000000.00", true, "1000000.01"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before);
    surface->SetText(kAmount, c.before);
    surface->Spin(kAmountSpin, c.up);
    EXPECT_EQ(surface->GetText(kAmount), c.after);
    EXPECT_EQ(surface->GetFocus(), kAmount);
  }
  // A text that is no amount is left as it is.
  for (const char *bad : {"abc", "-100", "1e400"}) {
    SCOPED_TRACE(bad);
    surface->SetText(kAmount, bad);
    surface->Spin(kAmountSpin, true);
    EXPECT_EQ(surface->GetText(kAmount), bad);
  }
}

TEST_F(OrderControlsTest, OptionAggressionAndQuantitySpins) {
  COptionPriceSpin option_spin(fakes.services);
  // Takes the id the fixture gave to price_spin. The rows rely on this model answering, as the
  // plain price spin would take 3.00 to 3.01 and not to 3.10.
  option_spin.Attach(dialog, kPriceSpin);
  struct Step {
    const char *before;
    bool up;
    const char *after;
  };
  // 3.00 is the edge: up uses the 0.10 above it, down the 0.05 below it. From 0.03 a step of 0.05
  // stops at 0.
  for (const Step &s : {Step{"2.95", true, "3.00"}, Step{"3.00", true, "3.10"}, Step{"3.00", false, "2.95"},
                        Step{"3.10", false, "3.00"}, Step{"0.03", false, "0.00"}}) {
    SetPrice(s.before);
    surface->Spin(kPriceSpin, s.up);
    EXPECT_EQ(Price(), s.after) << s.before << (s.up ? " up" : " down");
  }
  // Penny classes: 0.01 below 3.00 and 0.05 from it, or 0.01 everywhere.
  struct Tick {
    double below3;
    double from3;
    const char *before;
    bool up;
    const char *after;
  };
  for (const Tick &t : {Tick{0.01, 0.05, "2.99", true, "3.00"}, Tick{0.01, 0.05, "3.00", true, "3.05"},
                        Tick{0.01, 0.05, "3.00", false, "2.99"}, Tick{0.01, 0.05, "3.05", false, "3.00"},
                        Tick{0.01, 0.01, "3.00", true, "3.01"}, Tick{0.01, 0.01, "0.00", false, "0.00"}}) {
    option_spin.SetTicks(t.below3, t.from3);
    SetPrice(t.before);
    surface->Spin(kPriceSpin, t.up);
    EXPECT_EQ(Price(), t.after) << t.below3 << "/" << t.from3 << " " << t.before << (t.up ? " up" : " down");
  }

  CAggressionPercentEdit percent(fakes.services);
  // Set before Attach, because attaching puts the value on show.
  percent.m_dValue = 10;
  percent.Attach(dialog, kAmount); // two decimals, shown at once
  EXPECT_EQ(surface->GetText(kAmount), "10.00");
  CAggressionPercentSpin percent_spin(fakes.services);
  percent_spin.Attach(dialog, kAmountSpin);
  struct Quarter {
    double before;
    bool up;
    const char *after;
  };
  // 10.00 is on a quarter and moves a full 0.25. 10.10 lies between two, so it goes to the nearest
  // one in the arrow's direction, 10.25 or 10.00.
  for (const Quarter &q : {Quarter{10.00, true, "10.25"}, Quarter{10.10, true, "10.25"}, Quarter{10.10, false, "10.00"},
                           Quarter{0.00, false, ".00"}}) {
    percent.SetValue(q.before);
    surface->Spin(kAmountSpin, q.up);
    EXPECT_EQ(surface->GetText(kAmount), q.after) << q.before << (q.up ? " up" : " down");
  }

  quantity_spin.SetRange(100, 1000);
  struct Bound {
    double before;
    bool up;
    const char *after;
  };
  // Steps of 100 are held at the bounds: 1,000 up would be 1,100 and stays at 1,000, and 0 up
  // lands on the lower bound.
  for (const Bound &b :
       {Bound{100, false, "100"}, Bound{1000, true, "1,000"}, Bound{0, true, "100"}, Bound{500, true, "600"}}) {
    quantity.SetValue(b.before);
    surface->Spin(kQuantitySpin, b.up);
    EXPECT_EQ(Quantity(), b.after) << b.before << (b.up ? " up" : " down");
  }
  // Lifts the bounds so that the edit's own cap does the refusing.
  quantity_spin.SetRange(-1, -1);
  quantity.SetValue(999999950);
  surface->Spin(kQuantitySpin, true);
  EXPECT_EQ(Quantity(), "999,999,950");
  // Counted over the whole test: stopping at a bound is silent, and only the cap beeps.
  EXPECT_EQ(Beeps(), 1u);
}

TEST_F(OrderControlsTest, TheWindowHearsOfEveryChangeTheUserMakes) {
  quantity.SetValue(500); // the program's own change: not told
  surface->SetSel(kQuantity, -1, -1);
  TypeKeys(kQuantity, "0");
  EXPECT_EQ(dialog.quantity_changes, 1);
  PressKey(kVkF1);
  EXPECT_EQ(dialog.quantity_changes, 2);
  surface->Spin(kQuantitySpin, true);
  EXPECT_EQ(dialog.quantity_changes, 3);
  quantity.SetValue(999999999);
  // The field is at its cap, so the digit is turned away, and the letter never enters the text.
  TypeKeys(kQuantity, "5x"); // refused, and a stray letter: no change here
  EXPECT_EQ(dialog.quantity_changes, 3);
  SetPrice("12.50");
  surface->Spin(kPriceSpin, true);
  // The edit writes " STP " itself here, yet it counts as the user's change because a typed key
  // caused it.
  TypeKeys(kPrice, "s");
  EXPECT_EQ(dialog.price_changes, 2);
}

TEST(FormatPriceToDecimalsTest, TrimsAndPads) {
  struct Case {
    double value;
    int decimals;
    const char *text;
  };
  // Decimals are held within 0 to 6, so 9 acts as 6 and -3 as 0. 0.0001 at two decimals prints
  // "0.00" and trims to "0", while -1.5 is padded to "-1.50".
  for (const Case &c : {Case{12.5, 4, "12.50"}, Case{12, 2, "12"}, Case{12.125, 3, "12.125"}, Case{12.125, 9, "12.125"},
                        Case{0.0001, 2, "0"}, Case{-1.5, 2, "-1.50"}, Case{1.23456789, -3, "1"}}) {
    EXPECT_EQ(FormatPriceToDecimals(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  }
}

// Adds nothing to the fixture; it only puts the keypad tests in a suite of their own.
class KeypadTest : public OrderControlsTest {};

TEST_F(KeypadTest, ADoubleClickOpensTheKeypadAndOkShowsItsNumber) {
  using K = CQuantEntryCalc;
  quantity.SetValue(0);
  // Queued before the double click, since the dialog opens and closes within that call.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Quantity");
    ASSERT_NE(s.control(K::kIdBack).draw_list.Find(2), nullptr);
    EXPECT_EQ(s.control(K::kIdBack).draw_list.Find(2)->picture.resource, K::kBackBitmap);
    EXPECT_EQ(s.GetText(K::kIdDisplay), "");
    s.Click(K::kIdDigit0); // no leading zeros
    EXPECT_EQ(s.GetText(K::kIdDisplay), "");
    for (int id : {1624, int{K::kIdDigit0}, int{K::kIdDigit0}}) // 5, 0, 0
      s.Click(id);
    EXPECT_EQ(s.GetText(K::kIdDisplay), "500");
    s.Click(K::kIdTriple0);
    EXPECT_EQ(s.GetText(K::kIdDisplay), "500,000");
    s.Click(K::kIdBack);
    EXPECT_EQ(s.GetText(K::kIdDisplay), "50,000");
    // A digit goes in at the caret (past the separator) or over a selection.
    s.SetSel(K::kIdDisplay, 3, 3);
    s.Click(1626); // 7
    EXPECT_EQ(s.GetText(K::kIdDisplay), "507,000");
    // Selects the "50" of "507,000", which the 1 replaces: 17,000.
    s.SetSel(K::kIdDisplay, 0, 2);
    s.Click(K::kIdDigit1);
    EXPECT_EQ(s.GetText(K::kIdDisplay), "17,000");
    // Two presses add four zeros to 17,000; a third would make 17,000,000,000.
    s.Click(K::kIdDouble0);
    s.Click(K::kIdDouble0);
    EXPECT_EQ(s.GetText(K::kIdDisplay), "170,000,000");
    s.Click(K::kIdDouble0); // past the cap: a beep, nothing else
    EXPECT_EQ(s.GetText(K::kIdDisplay), "170,000,000");
    s.Click(plat::kIdOk);
  });
  surface->DoubleClick(kQuantity);
  EXPECT_EQ(Quantity(), "170,000,000");
  // All 11 characters of the new number are selected, commas included.
  EXPECT_EQ(surface->GetSel(kQuantity), (plat::Selection{0, 11}));
  EXPECT_EQ(Beeps(), 1u);

  // The second run opens with the number already in the field, and Cancel keeps that number
  // although the display was cleared.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(K::kIdDisplay), "170,000,000");
    s.Click(K::kIdClear);
    EXPECT_EQ(s.GetText(K::kIdDisplay), "");
    s.Click(plat::kIdCancel);
  });
  surface->DoubleClick(kQuantity);
  EXPECT_EQ(Quantity(), "170,000,000");
}

TEST_F(KeypadTest, WithoutTheSwitchADoubleClickSelectsTheText) {
  struct Off : InputSwitchesView {
    bool QuantityCalc() const override { return false; }
  } off;
  quantity.m_pInput = &off;
  quantity.SetValue(1200);
  surface->DoubleClick(kQuantity);
  EXPECT_TRUE(fakes.dialogs.runs().empty());
  // "1,200" is five characters long with its comma.
  EXPECT_EQ(surface->GetSel(kQuantity), (plat::Selection{0, 5}));
  EXPECT_EQ(surface->GetFocus(), kQuantity);
}

} // namespace
} // namespace qel

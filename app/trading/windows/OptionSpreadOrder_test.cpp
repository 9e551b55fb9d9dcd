/*
 * Drives the spread ticket on a fake dialog surface and checks what it shows, what its model holds
 * and what reaches the send role. The fixture fills the fake quotes, makes the ticket and sets IBM
 * as its underlying; a test then acts through the surface (clicks, typed keys, spins) or calls a
 * handler directly, and reads back list cells, boxes and prompts. Quotes, settings and routes have
 * to stand before the step that reads them, so tests of settings write them first and make the
 * ticket again. Two further fixtures add a fake option chain and two spread routes. The last test
 * needs no fixture: it opens the ticket by its window kind through the keeper.
 */
#include "app/trading/windows/OptionSpreadOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "app/trading/windows/SpreadQuoteWatchExport.h"
#include "app/trading/windows/testing/FakeSpreadTicketWindowView.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Quote symbols, the form in which legs are added and by which the fake quotes are keyed. The
// lists show the display form, with blanks for the underscores: "IBM_CALL_19JAN18_150" appears as
// "IBM CALL 19JAN18 150". The column kColQuoteSymbol gives the quote form back, so a comparison
// has to take the form that fits its column.
constexpr const char *kCall150 = "IBM_CALL_19JAN18_150";
constexpr const char *kCall160 = "IBM_CALL_19JAN18_160";
constexpr const char *kPut140 = "IBM_PUT_19JAN18_140";
constexpr const char *kPut130 = "IBM_PUT_19JAN18_130";

// Holds one open ticket on IBM with the fakes it reads. The members' order matters: env comes
// first, so the settings files are the test's own before the constructor makes the ticket, and
// ticket comes after fakes and view, so it is destroyed before the services and the view it refers
// to.
class OptionSpreadOrderTest : public ::testing::Test {
protected:
  // Fills the quotes before any leg can be added, because a leg whose symbol is not known is
  // dropped silently. EXPECT_TRUE is used here since the ASSERT macros return from the function,
  // which a constructor does not allow; tests that depend on the surface can check s themselves.
  OptionSpreadOrderTest() {
    // The prices later tests calculate with. The mids are 1.10 for the 150 call, 0.55 for the 160
    // call, 0.35 for the 140 put and 0.15 for the 130 put. Buying the 150 call against the 160
    // call therefore has a mid of 0.55 and a market of 1.20 - 0.50 = 0.70.
    view.quotes.legs = {{"IBM", {.isStock = true, .bid = 149.9, .ask = 150.1, .last = 150}},
                        {kCall150, {.bid = 1, .ask = 1.2, .contractSize = 100, .strike = 150}},
                        {kCall160, {.bid = 0.5, .ask = 0.6, .contractSize = 100, .strike = 160}},
                        {kPut140, {.bid = 0.3, .ask = 0.4, .contractSize = 100, .strike = 140}},
                        {kPut130, {.bid = 0.1, .ask = 0.2, .contractSize = 100, .strike = 130}}};
    ticket = std::make_unique<COptionSpreadOrder>(fakes.services, view);
    EXPECT_TRUE(ticket->Create(0));
    // The surface is the fake's view of the open dialog and is found by the dialog's id. It
    // belongs to one window, so whoever makes the ticket again has to fetch it again.
    s = fakes.dialogs.OpenSurface(COptionSpreadOrder::kIdd);
    ticket->SetUnderlying("IBM");
  }
  // The texts of the message boxes in the order shown. They add up until fakes.prompt.Clear(), so
  // a test that wants the boxes of one step clears them just before it.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  // Reads cells from the list control and not from the model, so a leg that is in the model but
  // was not shown makes the comparison fail. An empty list gives an empty vector.
  std::vector<std::string> Column(CEmbedCtrlsListCtrl &list, int column) const {
    std::vector<std::string> cells;
    for (int row = 0; row < list.GetItemCount(); ++row)
      cells.push_back(list.GetItemText(row, column));
    return cells;
  }

  // The ticket made again, reading the settings the test wrote.
  void Remake() {
    // The assignment destroys the old ticket, and its window with it, before Create opens the new
    // one, so the surface found below is the new ticket's. Settings must be written before this
    // call: those taken as the ticket opens are not seen by a ticket that is already open.
    ticket = std::make_unique<COptionSpreadOrder>(fakes.services, view);
    ASSERT_TRUE(ticket->Create(0));
    s = fakes.dialogs.OpenSurface(COptionSpreadOrder::kIdd);
    ticket->SetUnderlying("IBM");
  }
  // The widths of all the list's columns in column order, including those after "Mid"; a test that
  // is interested in the first ones cuts the result itself.
  std::vector<int> Widths(CEmbedCtrlsListCtrl &list) const {
    std::vector<int> widths;
    for (const plat::ListColumn &column : list.Columns())
      widths.push_back(column.width);
    return widths;
  }

  // The ticket reads and writes its settings in the test's own files.
  testkit::StationEnv env;
  plat::FakeWindowServices fakes;
  FakeTicketWindowView view;
  std::unique_ptr<COptionSpreadOrder> ticket;
  plat::FakeSurface *s = nullptr;
};

using Cells = std::vector<std::string>;

// Quantity 0 asks for the default ratio, which is 1 for an option and 100 for the stock leg, while
// the 3 given for the 160 call is kept. Side '5' goes to the Sells list like '2' but leaves the
// "T" in the short column. The stock leg has no open/close, so its cell reads "N/A".
TEST_F(OptionSpreadOrderTest, LegsGoToTheirListWithDefaultRatiosAndAtMostFour) {
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kStockSymbol), "IBM");
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg("IBM", '5', 0, "", "");
  ticket->AddLeg(kCall160, '2', 3, "C", "");
  // A symbol the securities do not know is left out without a word.
  ticket->AddLeg("NOSUCH_CALL_19JAN18_1", '1', 0, "", "");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQty), (Cells{"1"}));
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), (Cells{"IBM CALL 19JAN18 150"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQty), (Cells{"100", "3"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColOpenClose), (Cells{"N/A", "C"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColShort), (Cells{"T", ""}));
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColMid), (Cells{"1.10"}));

  // Three legs stand at this point. The 150 call is refused although it is asked for on the other
  // side, since a series may be a leg only once in the whole ticket. The 140 put then becomes the
  // fourth leg, and the 130 put meets the limit, so one box comes from each refusal and the count
  // stays at 4.
  ticket->AddLeg(kCall150, '2', 0, "", "");
  ticket->AddLeg(kPut140, '1', 0, "", "");
  ticket->AddLeg(kPut130, '1', 0, "", "");
  EXPECT_EQ(Boxes(), (Cells{"Cannot add leg more than one time.", "Maximum of 4 legs allowed."}));
  EXPECT_EQ(ticket->Model().LegCount(), 4u);
}

// Follows edits of the ratio and open/close cells into the model and back. The option leg is row 0
// of Buys and the stock leg row 0 of Sells, so the same typed text can be tried on both kinds of
// leg.
TEST_F(OptionSpreadOrderTest, EditedCellsFollowTheRatioAndOpenCloseRules) {
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg("IBM", '2', 0, "", "");
  struct Case {
    int list;
    int row;
    int column;
    const char *typed;
    const char *box; // empty: none
    const char *cell;
  };
  // The cases run on one ticket, each over the cell the last one left. 999 is the highest ratio
  // taken, so 1000 falls back to 1; 99999999999, more than 32 bits hold, gets the same answer
  // instead of wrapping. An empty ratio also becomes 1, but with another message, while 0 is
  // accepted here. The stock leg stays "N/A" whatever is typed into its open/close cells.
  const Case cases[] = {
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "1000",
       "Exceeds maximum value of 999.  Setting quantity to 1.", "1"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "99999999999",
       "Exceeds maximum value of 999.  Setting quantity to 1.", "1"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "", "Invalid quantity.  Setting quantity to 1.", "1"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "0", "", "0"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "999", "", "999"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColOpenClose, "C", "", "C"},
      {COptionSpreadOrder::kSells, 0, COptionSpreadOrder::kColOpenClose, "C", "", "N/A"},
      {COptionSpreadOrder::kSells, 0, COptionSpreadOrder::kColContraOpenClose, "O", "", "N/A"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.column));
    fakes.prompt.Clear();
    // Called without storing the text in the list first, so the cell read below can hold the
    // expected value only if the ticket wrote the row again from its model.
    ticket->OnLegEdited(c.list, c.row, c.column, c.typed);
    EXPECT_EQ(Boxes(), std::string(c.box).empty() ? Cells{} : Cells{c.box});
    CEmbedCtrlsListCtrl &list = c.list == COptionSpreadOrder::kBuys ? ticket->Buys() : ticket->Sells();
    EXPECT_EQ(list.GetItemText(c.row, c.column), c.cell);
  }
  // The list's own in-place editor reaches the same rules, and offers "O"
  // and "C" for open/close.
  fakes.prompt.Clear();
  // Repeats the first case by the message route. The list holds the typed text by the time the
  // edit ends, which is why the cell is set first. The end message carries the list's id and the
  // edit's data; the message that fills the drop-down carries the column and the vector to fill.
  ticket->Buys().SetItemText(0, COptionSpreadOrder::kColQty, "1000");
  plat::LvDispInfo end{.hdr = {}, .item = 0, .column = COptionSpreadOrder::kColQty, .has_text = true, .text = "1000"};
  ticket->Dispatch(plat::kMsgInPlaceEditEnd, COptionSpreadOrder::kBuys, reinterpret_cast<plat::LParam>(&end));
  EXPECT_EQ(Boxes(), (Cells{"Exceeds maximum value of 999.  Setting quantity to 1."}));
  EXPECT_EQ(ticket->Buys().GetItemText(0, COptionSpreadOrder::kColQty), "1");
  std::vector<std::string> choices;
  ticket->Dispatch(plat::kMsgFillInPlaceList, COptionSpreadOrder::kColOpenClose,
                   reinterpret_cast<plat::LParam>(&choices));
  EXPECT_EQ(choices, (Cells{"O", "C"}));
  // A double click deletes a leg only on its symbol.
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty);
  EXPECT_EQ(ticket->Buys().GetItemCount(), 1);
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColSymbol);
  EXPECT_EQ(ticket->Buys().GetItemCount(), 0);
  // Row 5 does not exist and the list is already empty, so the click must be ignored. The one leg
  // still counted is the stock leg on the sell side.
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 5, COptionSpreadOrder::kColSymbol);
  EXPECT_EQ(ticket->Model().LegCount(), 1u);
}

TEST_F(OptionSpreadOrderTest, TheRouteDecidesTheCrossAndMaxShow) {
  ticket->AddRoute("ISENX", "ISENX"); // no spread destination: never offered
  ticket->AddRoute("ISEN", "ISEN");
  ticket->AddRoute("QCC", "AUTOM");
  ticket->AddRoute("ISEN", "ISEN");
  // Three entries: "DEFAULT", which the box has from the start, then ISEN and QCC. Announcing ISEN
  // a second time adds nothing, so a router that repeats its routes does not fill the box with
  // duplicates.
  EXPECT_EQ(s->GetCount(COptionSpreadOrder::kRoute), 3);
  struct Case {
    const char *route;
    bool cross;
    const char *crossText;
    bool maxShow;
  };
  // The controls follow the route's destination and not just its name: "QCC" goes to "AUTOM" and
  // gets its own cross caption and no Max Show. ISEN offers neither control. The caption is
  // compared only where the cross box is visible, since the text of a hidden box means nothing to
  // the trader.
  for (const Case c :
       {Case{"DEFAULT", true, "Cross", true}, Case{"QCC", true, "QCC Cross", false}, Case{"ISEN", false, "", false}}) {
    SCOPED_TRACE(c.route);
    ASSERT_GE(s->SelectString(COptionSpreadOrder::kRoute, c.route), 0);
    ticket->OnRouteChanged();
    EXPECT_EQ(s->IsVisible(COptionSpreadOrder::kCross), c.cross);
    if (c.cross) {
      EXPECT_EQ(s->GetText(COptionSpreadOrder::kCross), c.crossText);
    }
    EXPECT_EQ(s->IsVisible(COptionSpreadOrder::kMaxShow), c.maxShow);
  }
  // A qualified contingent cross: no stock leg, no all-or-none, TIF DAY.
  s->SelectString(COptionSpreadOrder::kRoute, "QCC");
  ticket->OnRouteChanged();
  s->SetCheck(COptionSpreadOrder::kCross, plat::kBstChecked);
  // SetCheck changes the box without the trader's click, so the handler is called by hand. Tests
  // that use s->Click instead get the change and the handler together.
  ticket->OnCrossClicked();
  EXPECT_FALSE(s->IsEnabled(COptionSpreadOrder::kAddStock));
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kAllOrNone));
  EXPECT_TRUE(s->IsVisible(COptionSpreadOrder::kHedge));
  EXPECT_FALSE(s->IsEnabled(COptionSpreadOrder::kTif));
  // A facilitation cross names the originator and shows the contra party.
  s->SelectString(COptionSpreadOrder::kRoute, "DEFAULT");
  // The cross box is not checked again here, so the expectations below also depend on its check
  // outlasting the change of route. The same check now means a facilitation, and what the
  // qualified cross had switched off, such as the stock leg button, has to come back.
  ticket->OnRouteChanged();
  ticket->OnCrossClicked();
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kAccountLabel), "Originator");
  EXPECT_TRUE(s->IsVisible(COptionSpreadOrder::kContraAccount));
  EXPECT_TRUE(s->IsEnabled(COptionSpreadOrder::kAddStock));
}

// Each refused case spoils one box only, so the message shows which test caught it. "0" and "x"
// get the same answer, because a text that is no number counts as no valid quantity. A refusal
// leaves the ticket without a leg, which makes the count 0 in each round.
TEST_F(OptionSpreadOrderTest, TheStockLegButtonRefusesInOrder) {
  struct Case {
    const char *instruction;
    const char *shares;
    const char *box;
  };
  for (const Case c :
       {Case{"", "100", "Please specify an instruction."}, Case{"BUY", "0", "Please specify a valid quantity."},
        Case{"BUY", "x", "Please specify a valid quantity."}}) {
    SCOPED_TRACE(c.box);
    fakes.prompt.Clear();
    s->SetText(COptionSpreadOrder::kInstruction, c.instruction);
    s->SetText(COptionSpreadOrder::kShareQuantity, c.shares);
    ticket->OnAddStockLeg();
    EXPECT_EQ(Boxes(), (Cells{c.box}));
    EXPECT_EQ(ticket->Model().LegCount(), 0u);
  }
  // A short sale instruction sends the leg to the Sells list with the short mark. The instruction
  // box is emptied after a leg was taken, so pressing the button twice does not ask for the same
  // leg again.
  s->SetText(COptionSpreadOrder::kInstruction, "SSHRT");
  s->SetText(COptionSpreadOrder::kShareQuantity, "300");
  ticket->OnAddStockLeg();
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQty), (Cells{"300"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColShort), (Cells{"T"}));
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kInstruction), "");
}

// Sends twice from the same legs: first without a price, then with one. The refusal must send
// nothing and put the focus on the field to correct, so the trader can type at once; the
// multiplier is filled beforehand so that the price is what validation stops at.
TEST_F(OptionSpreadOrderTest, SendReadsTheBoxesAndFocusesWhatValidationRefused) {
  ticket->AddLeg(kCall150, '1', 0, "O", "");
  ticket->AddLeg(kCall160, '2', 0, "O", "");
  s->SetText(COptionSpreadOrder::kMultiplier, "5");
  fakes.prompt.Clear();
  EXPECT_EQ(ticket->OnSend(), SpreadSendResult::NotSent);
  EXPECT_EQ(Boxes(), (Cells{"Please enter price for Spread order."}));
  EXPECT_EQ(s->GetFocus(), COptionSpreadOrder::kLimit);
  EXPECT_TRUE(view.sends.sent.empty());

  // The blanks around the price show that validation works on the trimmed text and that the ticket
  // shows its result. A debit is money paid, so the 0.25 goes out as "-0.25" in the header. Three
  // messages leave: the header and one for each of the two legs.
  s->SetText(COptionSpreadOrder::kLimit, " 0.25 ");
  s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
  fakes.prompt.Clear();
  EXPECT_EQ(ticket->OnSend(), SpreadSendResult::Sent);
  // Validation wrote the trimmed price back; the header and each leg went.
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), "0.25");
  ASSERT_EQ(view.sends.sent.size(), 3u);
  EXPECT_NE(view.sends.sent[0].text.find("Prc=\"-0.25\""), std::string::npos) << view.sends.sent[0].text;
  EXPECT_EQ(s->GetFocus(), COptionSpreadOrder::kBuys);
}

// Enter in the instruction box does nothing; in the multiplier it sends.
TEST_F(OptionSpreadOrderTest, EnterSendsOnlyFromTheSendingFields) {
  // The ticket is made complete before the first key, so that the empty list of sends after Enter
  // in the instruction box can only come from the key being swallowed and not from a refusal by
  // validation. The same ticket then sends its three messages from the multiplier.
  ticket->AddLeg(kCall150, '1', 0, "O", "");
  ticket->AddLeg(kCall160, '2', 0, "O", "");
  s->SetText(COptionSpreadOrder::kLimit, "0.25");
  s->SetCheck(COptionSpreadOrder::kCredit, plat::kBstChecked);
  s->SetText(COptionSpreadOrder::kMultiplier, "2");
  s->SetFocus(COptionSpreadOrder::kInstruction);
  s->PressKey(plat::kVkReturn);
  EXPECT_TRUE(view.sends.sent.empty());
  s->SetFocus(COptionSpreadOrder::kMultiplier);
  s->PressKey(plat::kVkReturn);
  EXPECT_EQ(view.sends.sent.size(), 3u);
}

TEST_F(OptionSpreadOrderTest, ClosingHidesTheTicketAndKeepsItsLegs) {
  ticket->AddLeg(kCall150, '1', 0, "", "");
  // The close message hides the window and destroys nothing, so the ticket, its lists and its
  // model can still be used. Clear then works on the hidden ticket: it drops the legs and puts
  // back DEF1, the account the fake gives as the underlying's default.
  ticket->Dispatch(plat::kWmClose, 0, 0);
  EXPECT_FALSE(s->IsWindowVisible());
  EXPECT_EQ(ticket->Buys().GetItemCount(), 1);
  ticket->Clear();
  EXPECT_EQ(ticket->Model().LegCount(), 0u);
  EXPECT_EQ(ticket->Model().m_strAccount, "DEF1");
}

// The lists stand side by side under their labels, down to the delete hint,
// and share their width among the columns by the cross mode; the controls
// below them keep their distance to the bottom, the leg buttons to the
// lower-right corner and the swap button to the middle.
TEST_F(OptionSpreadOrderTest, TheListsShareTheWindowAndTheColumnsFollowTheCross) {
  // The default route takes crosses.
  ASSERT_TRUE(s->IsVisible(COptionSpreadOrder::kCross));
  // Read before any resize; the lists start 4 pixels below the labels, so the expected top in each
  // case is this height plus 4.
  const int labelHeight = s->GetControlRect(COptionSpreadOrder::kBuysLabel).Height();
  struct Case {
    const char *name;
    int cx;
    int cy;
    bool cross;
    int buysWidth;
    std::vector<int> widths; // Qty, Symbol, O/C, Opp O/C, Mid
  };
  // Each list gets half the client width in whole pixels: 804 / 2 and 805 / 2 are both 402, the
  // odd pixel staying unused. The cross mode takes width from "Symbol" for the contra open/close
  // column, 0 wide otherwise, and both rows of widths add up to 395. With the scroll bar the list
  // is 402 - 17 = 385 wide, and its columns add up to 379.
  const Case cases[] = {
      {"plain", 804, 600, false, 402, {39, 230, 47, 0, 79}},
      {"a cross", 804, 600, true, 402, {39, 159, 69, 69, 59}},
      {"an odd width", 805, 600, false, 402, {39, 230, 47, 0, 79}},
      // Lower than the window was made (the controls below stay) and too
      // low for the header and the legs: the list scrolls, its bar taken
      // from its width.
      {"a scroll bar", 804, 400, false, 402 - COptionSpreadOrder::kScrollBarWidth, {38, 220, 45, 0, 76}},
  };
  // Two legs on the buy side and one on the sell side. The Buys list is the longer one, so at the
  // height of 400 it is the one whose rows no longer fit.
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg(kPut140, '1', 0, "", "");
  ticket->AddLeg(kCall160, '2', 0, "", "");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cross mode is set before the resize, so the columns have to be right after both events:
    // the click changes how the width is shared, the resize changes the width that is shared.
    s->SetCheck(COptionSpreadOrder::kCross, c.cross ? plat::kBstChecked : plat::kBstUnchecked);
    ticket->OnCrossClicked();
    s->Resize(c.cx, c.cy);
    const plat::Rect buys = s->GetControlRect(COptionSpreadOrder::kBuys);
    const plat::Rect sells = s->GetControlRect(COptionSpreadOrder::kSells);
    const plat::Rect hint = s->GetControlRect(COptionSpreadOrder::kDeleteHint);
    EXPECT_EQ(buys.left, 0);
    EXPECT_EQ(buys.top, labelHeight + 4);
    EXPECT_EQ(buys.Width(), c.buysWidth);
    // The Sells list starts at the middle even in the scroll bar case, where Buys is only 385
    // wide: the 17 pixels left between them are the room for the bar, and the right-hand list does
    // not move when the bar comes or goes.
    EXPECT_EQ(sells.left, c.cx / 2);
    EXPECT_EQ(sells.top, buys.top);
    EXPECT_EQ(sells.Height(), buys.Height());
    // Down to the delete hint, not over it.
    EXPECT_LE(buys.bottom, hint.top);
    // The lower bound holds only at heights where the controls below the lists follow the bottom
    // edge. At 400 they stay where the dialog was made, so there the lists need only keep clear of
    // the hint.
    if (c.cy >= 600) {
      EXPECT_GE(buys.bottom, hint.top - 4);
    }
    EXPECT_EQ(s->GetControlRect(COptionSpreadOrder::kSellsLabel).left, c.cx / 2);
    std::vector<int> widths = Widths(ticket->Buys());
    // Keeps "Qty" to "Mid" for the comparison with the table. The columns behind them are covered
    // by the next check, which wants the same widths for both lists over all columns.
    widths.resize(5);
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(Widths(ticket->Sells()), Widths(ticket->Buys()));
  }
  // The shares are of the view's pixels: no view scales them again.
  EXPECT_TRUE(ticket->Buys().HeaderLook().view_pixels);
  EXPECT_TRUE(ticket->Sells().HeaderLook().view_pixels);
  // Growing by 100 by 60: the anchors of each kind of control.
  s->Resize(800, 600);
  // The ids and the moves below are matched by position, so an id added here needs its move at the
  // same place.
  const int ids[] = {COptionSpreadOrder::kSwap, COptionSpreadOrder::kOtherSide, COptionSpreadOrder::kSend,
                     COptionSpreadOrder::kNote};
  std::vector<plat::Rect> before;
  for (const int id : ids)
    before.push_back(s->GetControlRect(id));
  s->Resize(900, 660);
  // The window grows by 100 across and 60 down. The swap button moves by half of the 100, as it is
  // tied to the middle; the other-side button moves the full 100 with the right edge; Send and the
  // note keep their left. All four follow the bottom by 60, and their widths must not change.
  const std::pair<int, int> moves[] = {{50, 60}, {100, 60}, {0, 60}, {0, 60}};
  for (size_t i = 0; i < std::size(ids); ++i) {
    SCOPED_TRACE(ids[i]);
    const plat::Rect after = s->GetControlRect(ids[i]);
    EXPECT_EQ(after.left - before[i].left, moves[i].first);
    EXPECT_EQ(after.top - before[i].top, moves[i].second);
    EXPECT_EQ(after.Width(), before[i].Width());
  }
  // Minimised, nothing moves.
  const plat::Rect buys = s->GetControlRect(COptionSpreadOrder::kBuys);
  // A minimised window reports no useful client size. Laying out the lists from it would collapse
  // them, so the rectangle has to be the one from before.
  s->Minimize();
  EXPECT_EQ(s->GetControlRect(COptionSpreadOrder::kBuys), buys);
}

// The rectangle saved at the last close gives the ticket its size, not its
// place; closing saves the normal-state rectangle.
TEST_F(OptionSpreadOrderTest, TheSavedRectangleSizesTheTicketAndClosingSavesIt) {
  // The first ticket was made without a saved rectangle, so this is the position and size the
  // dialog has by itself. It serves as the expected value for each case that must refuse what was
  // saved.
  const plat::Rect made = s->window_rect();
  struct Case {
    const char *name;
    std::vector<std::pair<const char *, const char *>> written;
    int width; // 0: as made
    int height;
  };
  // Only the differences of the edges count: 700 - 100 = 600 wide and 550 - 50 = 500 high. With
  // "x" read as 0 the width is 700 - 0 = 700, which is still taken. All zeros stands for nothing
  // saved, a right edge left of the left one gives a negative width, and 9999999 is wider than any
  // screen, so these three leave the ticket as made.
  const Case cases[] = {
      {"nothing saved", {}, 0, 0},
      {"a rectangle", {{"WndLeft", "100"}, {"WndTop", "50"}, {"WndRight", "700"}, {"WndBottom", "550"}}, 600, 500},
      {"all four 0", {{"WndLeft", "0"}, {"WndTop", "0"}, {"WndRight", "0"}, {"WndBottom", "0"}}, 0, 0},
      {"no coordinate reads 0",
       {{"WndLeft", "x"}, {"WndTop", "50"}, {"WndRight", "700"}, {"WndBottom", "550"}},
       700,
       500},
      {"inside out", {{"WndLeft", "700"}, {"WndTop", "50"}, {"WndRight", "100"}, {"WndBottom", "550"}}, 0, 0},
      {"off any screen", {{"WndLeft", "0"}, {"WndTop", "0"}, {"WndRight", "9999999"}, {"WndBottom", "550"}}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets settings files of its own. Otherwise the four keys of one case would still be
    // there for the next, and "nothing saved" would depend on its place in the table.
    testkit::StationEnv fresh;
    for (const auto &[key, value] : c.written)
      dov::WriteIniString("SpreadOrder", key, value);
    Remake();
    const plat::Rect r = s->window_rect();
    EXPECT_EQ(r.left, made.left);
    EXPECT_EQ(r.top, made.top);
    EXPECT_EQ(r.Width(), c.width ? c.width : made.Width());
    EXPECT_EQ(r.Height(), c.height ? c.height : made.Height());
  }
  testkit::StationEnv fresh;
  Remake();
  // The window is shown, moved and resized first, so that the saved edges differ from those it was
  // made with. The rectangle is read before the close, and the four values written must be its
  // edges as they stand, position included, although only the size is used at the next opening.
  ticket->ShowWindow(plat::kSwShowNormal);
  s->Drag(40, 30);
  s->Resize(500, 400);
  const plat::Rect shown = s->window_rect();
  s->CloseBox();
  EXPECT_FALSE(s->IsWindowVisible());
  const std::pair<const char *, int> saved[] = {
      {"WndLeft", shown.left}, {"WndTop", shown.top}, {"WndRight", shown.right}, {"WndBottom", shown.bottom}};
  // The default is an empty text, so a key that was not written fails the comparison instead of
  // passing as a 0.
  for (const auto &[key, value] : saved)
    EXPECT_EQ(dov::GetIniString("SpreadOrder", key, ""), std::to_string(value)) << key;
}

TEST_F(OptionSpreadOrderTest, TheSwapAndContraControlsHaveTheirTips) {
  const std::pair<int, const char *> tips[] = {
      {COptionSpreadOrder::kSwap, "Swap Buy and Sell legs"},
      {COptionSpreadOrder::kContraBranch, "Contra party branch"},
      {COptionSpreadOrder::kContraAccount, "Contra party"},
      {COptionSpreadOrder::kFacilitation, "Send Facilitation Order"},
  };
  for (const auto &[id, tip] : tips)
    EXPECT_EQ(s->control(id).tooltip, tip) << id;
}

// "ShowSwapButton" shows the swap button unless it is 0, and is written back
// as read; the lists' font is the chain window's grid font.
TEST_F(OptionSpreadOrderTest, TheSwapButtonAndTheGridFontFollowTheSettings) {
  struct Case {
    const char *name;
    std::map<std::string, std::string> written; // keys of "OptionPointNClick", and "ShowSwapButton"
    bool swapShown;
    const char *swapInFile;
    plat::FontSpec grid;
  };
  // 40 characters, longer than the 31 a face name can hold, to show that the name is cut and not
  // refused.
  const std::string longFace(40, 'F');
  // The switches for the swap button, bold and italic are off only at 0, so 2, 3 and 7 all mean
  // on, and the 2 is written back as 2 rather than as 1. A point size of "0" or "big" is refused
  // by itself: the height falls back to 11 while the face beside it is still taken.
  const Case cases[] = {
      {"nothing written", {}, true, "1", {.face = "Arial", .height = 11}},
      {"swap off, a large bold italic face",
       {{"ShowSwapButton", "0"},
        {"GridTypeFace", "Courier New"},
        {"GridPointSize", "120"},
        {"GridFontBold", "1"},
        {"GridFontItalic", "1"}},
       false,
       "0",
       {.face = "Courier New", .height = 16, .bold = true, .italic = true}},
      {"any other switch value",
       {{"ShowSwapButton", "2"}, {"GridFontBold", "3"}, {"GridFontItalic", "7"}},
       true,
       "2",
       {.face = "Arial", .height = 11, .bold = true, .italic = true}},
      // A face name holds 31 characters; a size that is no size is refused
      // and the default taken.
      {"a long face and a bad size",
       {{"GridTypeFace", longFace}, {"GridPointSize", "0"}},
       true,
       "1",
       {.face = longFace.substr(0, 31), .height = 11}},
      {"a size that is no number", {{"GridPointSize", "big"}}, true, "1", {.face = "Arial", .height = 11}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testkit::StationEnv fresh;
    // The swap switch belongs to the ticket's own section and the grid font keys to the chain
    // window's, so the loop chooses the section by key. Writing a font key to the ticket's section
    // would leave the lists at their defaults.
    for (const auto &[key, value] : c.written)
      dov::WriteIniString(key == "ShowSwapButton" ? "SpreadOrder" : "OptionPointNClick", key, value);
    Remake();
    EXPECT_EQ(s->IsVisible(COptionSpreadOrder::kSwap), c.swapShown);
    // The value is expected in the file even where the case wrote none: opening the ticket writes
    // the default "1", so the user finds the key there to change.
    EXPECT_EQ(dov::GetIniString("SpreadOrder", "ShowSwapButton", ""), c.swapInFile);
    for (const int id : {COptionSpreadOrder::kBuys, COptionSpreadOrder::kSells})
      EXPECT_EQ(s->control(id).font, c.grid);
    // The labels above the lists do not follow the grid font; they stay bold in the dialog's face
    // in each of the cases.
    for (const int id : {COptionSpreadOrder::kBuysLabel, COptionSpreadOrder::kSellsLabel}) {
      EXPECT_EQ(s->control(id).font.face, "MS Sans Serif");
      EXPECT_TRUE(s->control(id).font.bold);
    }
  }
}

// The leg lists draw grid lines as the order lists do; validation's check of
// working orders on a leg's other side is read as the ticket opens and
// written back, a value that is no number refused and left for the user.
TEST_F(OptionSpreadOrderTest, TheGridLinesAndTheOppositeSideCheckFollowTheSettings) {
  struct Case {
    const char *gridlines; // "OrderListView" "ShowGridlines"; null: not written
    const char *opposite;  // "SpreadOrder" "CheckForOpenOrderOppositeSide"
    bool grid;
    bool refused;
    const char *oppositeInFile;
  };
  // Grid lines need a value above 0: "0" and "-1" hide them, "1", "2" and a missing key show them.
  // For the check of opposite orders "1" and "2" switch it on, and a missing key is written as
  // "0". "on" is no number, so the check stays off and the text remains in the file. The field
  // refused tells whether the send is refused, not the setting.
  const Case cases[] = {
      {nullptr, nullptr, true, false, "0"}, {"0", "1", false, true, "1"},   {"-1", "0", false, false, "0"},
      {"2", "2", true, true, "2"},          {"1", "on", true, false, "on"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.gridlines ? c.gridlines : "-") + "/" + (c.opposite ? c.opposite : "-"));
    testkit::StationEnv fresh;
    if (c.gridlines)
      dov::WriteIniString("OrderListView", "ShowGridlines", c.gridlines);
    if (c.opposite)
      dov::WriteIniString("SpreadOrder", "CheckForOpenOrderOppositeSide", c.opposite);
    Remake();
    EXPECT_EQ(ticket->Buys().HeaderLook().hide_grid, !c.grid);
    EXPECT_EQ(ticket->Sells().HeaderLook().hide_grid, !c.grid);
    EXPECT_EQ(dov::GetIniString("SpreadOrder", "CheckForOpenOrderOppositeSide", ""), c.oppositeInFile);
    // The account sells the bought call in a working order.
    view.engine.open[kCall150] = {.buy = 0, .sell = 3};
    // The leg buys the series the account has 3 contracts working to sell, which is the clash
    // validation looks for. The second leg has no working order, so the refusal can only come from
    // the first.
    ticket->AddLeg(kCall150, '1', 0, "O", "");
    ticket->AddLeg(kCall160, '2', 0, "O", "");
    s->SetText(COptionSpreadOrder::kLimit, "0.25");
    s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
    s->SetText(COptionSpreadOrder::kMultiplier, "1");
    fakes.prompt.Clear();
    // The view outlives the ticket that Remake replaces, so what the last case sent is still
    // recorded there and has to be removed before this send.
    view.sends.sent.clear();
    ticket->OnSend();
    // Compares two truths, so the row fails both when the box is missing and when it appears
    // although the check is off. The sends are held to the same flag: a refused ticket sends
    // nothing, an accepted one does.
    EXPECT_EQ(Boxes() == Cells{"Account has open order on opposite side."}, c.refused);
    EXPECT_EQ(view.sends.sent.empty(), c.refused);
  }
}

// The spins step their boxes by one, the limit by the cent; the quantity
// boxes show thousands separators, which the ticket reads as the number.
TEST_F(OptionSpreadOrderTest, TheSpinsStepTheirBoxesWhichReadWithSeparators) {
  struct Case {
    int spin;
    int box;
    const char *before;
    bool up;
    const char *after;
  };
  // One step in each box. The multiplier goes from "999" to "1,000", where the separator first
  // appears, so the spin has to write the grouped form; the limit moves by 0.01 and stays without
  // grouping.
  const Case cases[] = {
      {COptionSpreadOrder::kShareQuantitySpin, COptionSpreadOrder::kShareQuantity, "0", true, "1"},
      {COptionSpreadOrder::kShareQuantitySpin, COptionSpreadOrder::kShareQuantity, "2", false, "1"},
      {COptionSpreadOrder::kMultiplierSpin, COptionSpreadOrder::kMultiplier, "999", true, "1,000"},
      {COptionSpreadOrder::kMultiplierSpin, COptionSpreadOrder::kMultiplier, "5", false, "4"},
      {COptionSpreadOrder::kMaxShowSpin, COptionSpreadOrder::kMaxShow, "99", true, "100"},
      {COptionSpreadOrder::kLimitSpin, COptionSpreadOrder::kLimit, "1.25", true, "1.26"},
      {COptionSpreadOrder::kLimitSpin, COptionSpreadOrder::kLimit, "1.25", false, "1.24"},
  };
  // The default route shows Max Show.
  ASSERT_TRUE(s->IsVisible(COptionSpreadOrder::kMaxShowSpin));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.spin) + " " + c.before);
    s->SetText(c.box, c.before);
    s->Spin(c.spin, c.up);
    EXPECT_EQ(s->GetText(c.box), c.after);
    // A spin hands the focus to its box, so the trader can go on typing after the click without
    // choosing the field.
    EXPECT_EQ(s->GetFocus(), c.box);
  }
  // The refresh reads the boxes into the model. The values expected are those left by the last
  // case for each box: the multiplier after 5 was stepped down to 4, and Max Show after 99 was
  // stepped up to 100.
  ticket->RefreshQuotes();
  EXPECT_EQ(ticket->Model().multiplier, 4);
  EXPECT_EQ(ticket->Model().maxShow, 100);
  // Reading the grouped text must give 1000. A conversion that stops at the comma would give 1, a
  // ticket for a thousandth of what the trader sees.
  s->SetText(COptionSpreadOrder::kMultiplier, "1,000");
  ticket->RefreshQuotes();
  EXPECT_EQ(ticket->Model().multiplier, 1000);

  // A share count with separators makes a stock leg of that many shares.
  s->SetText(COptionSpreadOrder::kInstruction, "BUY");
  // The separator is for the input box only: the leg's ratio is kept and shown as "1500". After
  // the leg was taken the share box goes back to "0", ready for the next one.
  s->SetText(COptionSpreadOrder::kShareQuantity, "1,500");
  fakes.prompt.Clear();
  ticket->OnAddStockLeg();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQty), (Cells{"1500"}));
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kShareQuantity), "0");

  // The stock leg's spin goes with its box; Max Show's with its box.
  view.checks.destinations["QCC"] = "AUTOM";
  ticket->AddRoute("QCC", "AUTOM");
  s->SelectString(COptionSpreadOrder::kRoute, "QCC");
  ticket->OnRouteChanged();
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kMaxShowSpin));
  // The first click starts the qualified cross, which takes no stock leg, so the spin is disabled
  // with its box. The second click ends it, and the spin must come back, or the trader could no
  // longer step the share count.
  s->Click(COptionSpreadOrder::kCross);
  EXPECT_FALSE(s->IsEnabled(COptionSpreadOrder::kShareQuantitySpin));
  s->Click(COptionSpreadOrder::kCross);
  EXPECT_TRUE(s->IsEnabled(COptionSpreadOrder::kShareQuantitySpin));
}

// A side letter moves on to the share quantity, and a character that is no
// digit moves on from it, only under "TabByDefault".
TEST_F(OptionSpreadOrderTest, TabByDefaultMovesOnFromTheStockLegBoxes) {
  // The setting is written before Remake, since the boxes take it as the ticket is made. Both
  // values run the same keys, so the two rounds may differ in the focus alone and not in the
  // texts.
  for (const bool tab : {true, false}) {
    SCOPED_TRACE(tab);
    testkit::StationEnv fresh;
    dov::WriteIniString("Rir", "TabByDefault", tab ? "1" : "0");
    Remake();
    // A single "s" is completed to "SL" with or without the setting. In the share box the "x" of
    // "25x" is dropped in both rounds as well; what the setting decides is whether that key also
    // moves the focus on.
    s->TypeChars(COptionSpreadOrder::kInstruction, "s");
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kInstruction), "SL");
    EXPECT_EQ(s->GetFocus() == COptionSpreadOrder::kShareQuantity, tab);
    s->TypeChars(COptionSpreadOrder::kShareQuantity, "25x");
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kShareQuantity), "25");
    EXPECT_EQ(s->GetFocus() != COptionSpreadOrder::kShareQuantity, tab);
  }
}

// The price shortcuts check Debit or Credit with the price; a typed or spun
// market or zero price unchecks both.
TEST_F(OptionSpreadOrderTest, ThePriceShortcutsAndTheTypedLimitSetDebitAndCredit) {
  // Buys the 150 call and sells the 160 call. The mid is 1.10 - 0.55 = 0.55. The market pays the
  // ask of the bought leg and takes the bid of the sold one: 1.20 - 0.50 = 0.70. Both are amounts
  // to pay, so the shortcuts check Debit and leave Credit unchecked.
  ticket->AddLeg(kCall150, '1', 0, "O", "");
  ticket->AddLeg(kCall160, '2', 0, "O", "");
  ticket->RefreshQuotes();
  s->Click(COptionSpreadOrder::kMidAsLimit);
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), "0.55");
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kDebit), plat::kBstChecked);
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kCredit), plat::kBstUnchecked);
  struct Case {
    const char *typed;
    bool kept;
  };
  // Debit is checked again before each text, so that each case starts from the same state. "0.60"
  // keeps it; "MKT", "0" and an empty box clear it, since none of them is a price with a
  // direction. The text itself must stay as typed.
  for (const Case c : {Case{"0.60", true}, Case{"MKT", false}, Case{"0", false}, Case{"", false}}) {
    SCOPED_TRACE(c.typed);
    s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
    s->Type(COptionSpreadOrder::kLimit, c.typed);
    EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kDebit) == plat::kBstChecked, c.kept);
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), c.typed);
  }
  // One step down takes 0.01 to zero, which clears the mark just as a typed zero does. Credit is
  // used here, so both boxes are shown to be cleared and not only Debit.
  s->SetText(COptionSpreadOrder::kLimit, "0.01");
  s->SetCheck(COptionSpreadOrder::kCredit, plat::kBstChecked);
  s->Spin(COptionSpreadOrder::kLimitSpin, false);
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kCredit), plat::kBstUnchecked);
  s->Click(COptionSpreadOrder::kMarketAsLimit);
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), "0.70");
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kDebit), plat::kBstChecked);
}

// What the trader typed since the last refresh stays when a leg comes, the
// sides swap (which empties only the price) or the chain hands an account.
TEST_F(OptionSpreadOrderTest, LegChangesKeepWhatWasTypedSinceTheRefresh) {
  struct Case {
    const char *what;
    std::function<void(COptionSpreadOrder &)> act;
    const char *limit;
    const char *account;
  };
  // The three ways by which the ticket is changed from outside the boxes. Each needs the boxes
  // read into the model first: without that, showing the model again would put back the values of
  // the last refresh. The swap empties the limit, because the price belonged to the spread the
  // other way round; the account handed in replaces only the account.
  const Case cases[] = {
      {"a leg", [](COptionSpreadOrder &t) { t.AddLeg(kPut140, '1', 0, "O", ""); }, "0.40", "ACC2"},
      {"the swap", [](COptionSpreadOrder &t) { t.OnSwapSides(); }, "", "ACC2"},
      {"an account", [](COptionSpreadOrder &t) { t.SetAccount("ACC1"); }, "0.40", "ACC1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ticket->Clear();
    ticket->AddLeg(kCall150, '1', 0, "O", "");
    ticket->AddLeg(kCall160, '2', 0, "O", "");
    // The refresh comes before the texts are set, so the model does not know them when the step
    // runs; they exist in the boxes alone.
    ticket->RefreshQuotes();
    s->SetText(COptionSpreadOrder::kLimit, "0.40");
    s->SetText(COptionSpreadOrder::kBranch, "XYZ");
    s->SetText(COptionSpreadOrder::kAccount, "ACC2");
    c.act(*ticket);
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), c.limit);
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kBranch), "XYZ");
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kAccount), c.account);
  }
}

// The host's double click names its cell: only the symbol deletes the leg,
// which stops a locate that only a short leg asked for.
TEST_F(OptionSpreadOrderTest, DoubleClickingALegsSymbolDeletesIt) {
  view.checks.customers["DEF1"] = {.needsLocate = true};
  struct Case {
    const char *name;
    int list;
    int row;
    int column;
    Cells buys;
    Cells sells;
  };
  // The cases run on one ticket, so each expects the rows the earlier ones left. Clicks on a ratio
  // or a mid change nothing. Row 3 lies below the single row left in Sells by then and must be
  // ignored.
  const Case cases[] = {
      {"the ratio", COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, {kCall150, kPut140}, {"IBM", kCall160}},
      {"a sell's mid",
       COptionSpreadOrder::kSells,
       1,
       COptionSpreadOrder::kColMid,
       {kCall150, kPut140},
       {"IBM", kCall160}},
      {"a buy's symbol", COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColSymbol, {kPut140}, {"IBM", kCall160}},
      {"the short leg's symbol", COptionSpreadOrder::kSells, 0, COptionSpreadOrder::kColSymbol, {kPut140}, {kCall160}},
      {"below the rows", COptionSpreadOrder::kSells, 3, COptionSpreadOrder::kColSymbol, {kPut140}, {kCall160}},
  };
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg(kPut140, '1', 0, "", "");
  ticket->AddLeg("IBM", '5', 0, "", "");
  ticket->AddLeg(kCall160, '2', 0, "", "");
  // Two things together ask for the locate: DEF1 needs one, and the stock leg is short. The
  // account stays the same to the end, so the controls can only disappear because the short leg
  // was deleted.
  ASSERT_TRUE(s->IsVisible(COptionSpreadOrder::kLocated));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    plat::DoubleClickCell(*s, c.list, c.row, c.column);
    EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), c.buys);
    EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQuoteSymbol), c.sells);
  }
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kLocated));
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kLocateCode));
  EXPECT_TRUE(Boxes().empty());
}

// Counts what the list tells its viewers.
class ListNotices : public plat::ListSourceViewer {
public:
  // A reset tells the viewers to build the rows from nothing, a row change only to draw them
  // again. The test wants none of the first and some of the second.
  void OnListReset() override { ++resets; }
  void OnRowsChanged(int, int) override { ++changes; }
  int resets = 0;
  int changes = 0;
};

// The host's presses select the rows (with Shift and Ctrl) and the list the
// commands act on; the list draws buys blue, sells red and the selection in
// its own colours, through the refresh, which writes the rows over without
// starting the list anew (that would end a cell being typed in).
TEST_F(OptionSpreadOrderTest, PressesSelectRowsWhichTheListDrawsThroughTheRefresh) {
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg(kCall160, '2', 0, "", "");
  ticket->AddLeg(kPut140, '2', 0, "", "");
  ticket->AddLeg(kPut130, '2', 0, "", "");
  // Reads the text colour of each row's symbol cell, as a viewer would ask for it when drawing.
  // The selection shows only here, in the cell looks, because the list draws it itself.
  auto looks = [&](CEmbedCtrlsListCtrl &list) {
    std::vector<plat::ColorRef> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
      texts.push_back(list.CellLookOf(row, COptionSpreadOrder::kColSymbol).text);
    return texts;
  };
  constexpr plat::ColorRef kBlue = 0xFF0000, kRed = 0x0000FF, kChosen = plat::kSelectionText;
  EXPECT_EQ(looks(ticket->Buys()), (std::vector<plat::ColorRef>{kBlue}));
  EXPECT_EQ(looks(ticket->Sells()), (std::vector<plat::ColorRef>{kRed, kRed, kRed}));

  // The plain press selects row 2 alone, the press with Ctrl adds row 0, and row 1 stays in the
  // list's red. Both presses fall on Sells, which therefore becomes the active list.
  plat::PressRow(*s, COptionSpreadOrder::kSells, 2);
  plat::PressRow(*s, COptionSpreadOrder::kSells, 0, plat::kMkControl);
  EXPECT_FALSE(ticket->Model().m_bBuyListActive);
  EXPECT_EQ(looks(ticket->Sells()), (std::vector<plat::ColorRef>{kChosen, kRed, kChosen}));
  EXPECT_EQ(ticket->Sells().CellLookOf(0, COptionSpreadOrder::kColQty).back, plat::kSelectionBack);
  ListNotices notices;
  // Added after the presses, so that only what the refresh reports is counted. The list keeps the
  // pointer, and notices is a local that ends before the fixture's ticket does, so it has to be
  // removed again below.
  ticket->Sells().AddViewer(&notices);
  // Row 2 of Sells is the 130 put. With the bid at 0.15 and the ask still 0.20 its mid becomes
  // 0.175, which proves that the refresh wrote the row while its selection stood.
  view.quotes.legs[kPut130].bid = 0.15;
  ticket->RefreshQuotes();
  EXPECT_EQ(notices.resets, 0);
  EXPECT_GT(notices.changes, 0);
  EXPECT_EQ(ticket->Sells().GetItemText(2, COptionSpreadOrder::kColMid), "0.175");
  EXPECT_EQ(looks(ticket->Sells()), (std::vector<plat::ColorRef>{kChosen, kRed, kChosen}));
  ticket->Sells().RemoveViewer(&notices);
  // Moves the selected rows 0 and 2 of Sells, the 160 call and the 130 put, behind the 150 call in
  // Buys. The 140 put was not selected and stays behind.
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall150, kCall160, kPut130}));

  // A shift press takes the range from the last press; a press in the
  // Buys list makes it the active one.
  plat::PressRow(*s, COptionSpreadOrder::kBuys, 0);
  plat::PressRow(*s, COptionSpreadOrder::kBuys, 2, plat::kMkShift);
  EXPECT_TRUE(ticket->Model().m_bBuyListActive);
  EXPECT_EQ(looks(ticket->Buys()), (std::vector<plat::ColorRef>{kChosen, kChosen, kChosen}));
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQuoteSymbol),
            (Cells{kPut140, kCall150, kCall160, kPut130}));

  // The focus alone (Tab) makes a list the active one too.
  for (const auto &[list, buys] :
       {std::pair{COptionSpreadOrder::kSells, false}, std::pair{COptionSpreadOrder::kBuys, true},
        std::pair{COptionSpreadOrder::kSells, false}}) {
    // The focus goes to Sells, to Buys and back, so each list is seen to take over from the other.
    // Without this a trader who uses the keyboard would send the leg commands to the list last
    // clicked.
    s->SetFocus(list);
    EXPECT_EQ(ticket->Model().m_bBuyListActive, buys) << list;
  }
}

// The chain window's series: strikes of one expiration and type in order,
// and expirations of one strike in order, with the note the chain gives when
// the expiration kind changes.
class FakeChain : public SpreadTicketChain {
public:
  std::string SelectedSeries() override { return selected; }
  std::string GetNextStrikeSymbol(const std::string &display, int direction) override {
    // Counts the questions, so a test can tell a step that asked the chain and found nothing from
    // one that did not ask at all.
    ++asked;
    return Step(strikes, display, direction);
  }
  std::string GetNextExpirationSymbol(const std::string &display, int direction, std::string &note) override {
    ++asked;
    const std::string next = Step(expirations, display, direction);
    // The note is given only when the step really led to another series. At the end of the line
    // the same symbol comes back, and without the first condition a leg that stood still would be
    // reported as changed.
    if (const auto found = notes.find(next); next != display && found != notes.end())
      note = found->second;
    return next;
  }
  void TakeAccount(const std::string &account) override { accounts.push_back(account); }
  // Keeps the chain's promise that the given symbol comes back when there is no neighbour: from
  // strike 130, direction -1 gives 130 again, direction +1 gives 140. A symbol in none of the
  // lines also comes back unchanged.
  static std::string Step(const std::vector<Cells> &lines, const std::string &display, int direction) {
    for (const Cells &line : lines)
      for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == display) {
          // The index is made signed before the step is added. At index 0 with direction -1 it
          // gives -1, which the test for a negative value catches; unsigned it would wrap to a
          // huge number.
          const long next = static_cast<long>(i) + direction;
          return next < 0 || next >= static_cast<long>(line.size()) ? display : line[static_cast<size_t>(next)];
        }
    return display;
  }

  std::string selected;
  // The lines hold display symbols, since the steps ask by those and not by quote symbols. Only
  // the 150 call has further expirations, so an expiration step on another strike finds no
  // neighbour.
  std::vector<Cells> strikes{{"IBM CALL 19JAN18 130", "IBM CALL 19JAN18 140", "IBM CALL 19JAN18 150",
                              "IBM CALL 19JAN18 160", "IBM CALL 19JAN18 170"}};
  std::vector<Cells> expirations{{"IBM CALL 19JAN18 150", "IBM CALL 16FEB18 150", "IBM CALL 16MAR18 150"}};
  std::map<std::string, std::string> notes{{"IBM CALL 16MAR18 150", "Switched from Monthly to Quarterly"}};
  int asked = 0;
  Cells accounts;
};

class SpreadLegCommandsTest : public OptionSpreadOrderTest {
protected:
  // Adds the series the steps can lead to: a replaced leg needs a quote, or its symbol would be
  // unknown to the ticket. All share one price, hence a mid of 1.10; the strike field is the same
  // for all of them as well, because these tests look at symbols.
  SpreadLegCommandsTest() {
    for (const char *symbol :
         {"IBM_CALL_19JAN18_130", "IBM_CALL_19JAN18_140", "IBM_CALL_19JAN18_170", "IBM_CALL_16FEB18_150",
          "IBM_CALL_16MAR18_150", "IBM_PUT_19JAN18_150", "IBM_PUT_19JAN18_160"})
      view.quotes.legs[symbol] = {.bid = 1, .ask = 1.2, .contractSize = 100, .strike = 150};
    ticket->SetChain(&chain);
  }
  // Legs by quote symbol; their display symbols read back.
  void Legs(const Cells &buys, const Cells &sells) {
    // Starts from a cleared ticket, so table cases do not depend on each other. Buys are added as
    // opening and sells as closing, and the stock symbol on the sell side as a short sale. The
    // boxes are cleared last, so a message caused by adding the legs is not taken for one of the
    // command's.
    ticket->Clear();
    for (const std::string &leg : buys)
      ticket->AddLeg(leg, '1', 0, "O", "");
    for (const std::string &leg : sells)
      ticket->AddLeg(leg, leg == "IBM" ? '5' : '2', 0, "C", "");
    fakes.prompt.Clear();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.caption);
    return texts;
  }
  FakeChain chain;
};

TEST_F(SpreadLegCommandsTest, StepsAlongTheChainStepOverLegsAndStopAtItsEnds) {
  struct Case {
    const char *name;
    Cells buys;
    Cells sells;
    bool buysActive;
    std::vector<int> rows;
    int button;
    Cells wantBuys; // display symbols
    Cells wantSells;
    Cells boxes;
    Cells captions;
  };
  // A step goes on past series that are legs already: from 150 down, 140 is held by Sells, so the
  // leg lands on 130. If the walk meets a leg and then the end, as from 140 with 130 taken, the
  // message names the leg in the way; if the end comes at once, it names the end. Either way the
  // leg keeps its series.
  const Case cases[] = {
      {"the active list without a selection does nothing",
       {"IBM_CALL_19JAN18_150"},
       {"IBM_CALL_19JAN18_160"},
       true,
       {},
       COptionSpreadOrder::kLowerStrike,
       {"IBM CALL 19JAN18 150"},
       {"IBM CALL 19JAN18 160"},
       {},
       {}},
      {"a strike that is a leg is stepped over",
       {"IBM_CALL_19JAN18_150"},
       {"IBM_CALL_19JAN18_140"},
       true,
       {0},
       COptionSpreadOrder::kLowerStrike,
       {"IBM CALL 19JAN18 130"},
       {"IBM CALL 19JAN18 140"},
       {},
       {}},
      {"every lower strike taken",
       {"IBM_CALL_19JAN18_140"},
       {"IBM_CALL_19JAN18_130"},
       true,
       {0},
       COptionSpreadOrder::kLowerStrike,
       {"IBM CALL 19JAN18 140"},
       {"IBM CALL 19JAN18 130"},
       {"Cannot reduce strike because there already is an option leg for that series."},
       {"Option Spread Error"}},
      {"the lowest strike",
       {},
       {"IBM_CALL_19JAN18_130"},
       false,
       {0},
       COptionSpreadOrder::kLowerStrike,
       {},
       {"IBM CALL 19JAN18 130"},
       {"Already at the lowest strike for this expiration."},
       {"Lowest Strike"}},
      {"the highest strike",
       {"IBM_CALL_19JAN18_170"},
       {},
       true,
       {0},
       COptionSpreadOrder::kHigherStrike,
       {"IBM CALL 19JAN18 170"},
       {},
       {"Already at the highest strike for this expiration."},
       {"Highest Strike"}},
      {"every higher strike taken",
       {"IBM_CALL_19JAN18_160", "IBM_CALL_19JAN18_150"},
       {"IBM_CALL_19JAN18_170"},
       true,
       {1},
       COptionSpreadOrder::kHigherStrike,
       {"IBM CALL 19JAN18 160", "IBM CALL 19JAN18 150"},
       {"IBM CALL 19JAN18 170"},
       {"Cannot increase strike because there already is an option leg for that series."},
       {"Option Spread Error"}},
      {"two selected rows step each",
       {"IBM_CALL_19JAN18_140", "IBM_CALL_19JAN18_160"},
       {},
       true,
       {1, 0},
       COptionSpreadOrder::kHigherStrike,
       {"IBM CALL 19JAN18 150", "IBM CALL 19JAN18 170"},
       {},
       {},
       {}},
      {"a later expiration across a change of kind reports the chain's note",
       {"IBM_CALL_16FEB18_150"},
       {},
       true,
       {0},
       COptionSpreadOrder::kLaterExpiration,
       {"IBM CALL 16MAR18 150"},
       {},
       {"Some items were changed:\nSwitched from Monthly to Quarterly"},
       {"Option changed"}},
      {"a later expiration in the same kind says nothing",
       {"IBM_CALL_19JAN18_150"},
       {},
       true,
       {0},
       COptionSpreadOrder::kLaterExpiration,
       {"IBM CALL 16FEB18 150"},
       {},
       {},
       {}},
      {"the earliest expiration",
       {"IBM_CALL_19JAN18_150"},
       {},
       true,
       {0},
       COptionSpreadOrder::kEarlierExpiration,
       {"IBM CALL 19JAN18 150"},
       {},
       {"Already at the earliest expiration for this strike."},
       {"Earliest Expiration"}},
      {"the later expirations taken",
       {"IBM_CALL_19JAN18_150"},
       {"IBM_CALL_16FEB18_150", "IBM_CALL_16MAR18_150"},
       true,
       {0},
       COptionSpreadOrder::kLaterExpiration,
       {"IBM CALL 19JAN18 150"},
       {"IBM CALL 16FEB18 150", "IBM CALL 16MAR18 150"},
       {"Cannot change expiration because there already is an option leg for that series."},
       {"Option Spread Error"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Legs(c.buys, c.sells);
    // The list selected last is the active one, so Buys comes second where it is to be active.
    // Sells then still has its row 0 selected, which shows that a command leaves the selection of
    // the other list alone.
    ticket->SelectLegRows(COptionSpreadOrder::kSells, c.buysActive ? std::vector<int>{0} : c.rows);
    if (c.buysActive)
      ticket->SelectLegRows(COptionSpreadOrder::kBuys, c.rows);
    s->Click(c.button);
    EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), c.wantBuys);
    EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColSymbol), c.wantSells);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Captions(), c.captions);
  }
  // A replaced leg keeps its ratio and open/close, and is priced by its new
  // quote symbol.
  Legs({"IBM_CALL_19JAN18_150"}, {});
  // The ratio is changed from its default first, so that the 3 found after the step must have been
  // carried over. The comparison takes the whole leg: ratio and "O" stay, display symbol, quote
  // symbol and mid are those of the new series.
  ticket->OnLegEdited(COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "3");
  ticket->SelectLegRows(COptionSpreadOrder::kBuys, {0});
  ticket->OnStepStrike(-1);
  EXPECT_EQ(ticket->Model().buys[0], (SpreadTicketLeg{.quantity = "3",
                                                      .displaySymbol = "IBM CALL 19JAN18 140",
                                                      .openClose = "O",
                                                      .mid = "1.10",
                                                      .quoteSymbol = "IBM_CALL_19JAN18_140"}));
  // Without a chain window the steps do nothing.
  ticket->SetChain(nullptr);
  // Set back to 0 so that the count covers only the step without a chain. The leg must keep the
  // 140 call it was moved to before.
  chain.asked = 0;
  ticket->OnStepStrike(-1);
  EXPECT_EQ(chain.asked, 0);
  EXPECT_EQ(ticket->Model().buys[0].quoteSymbol, "IBM_CALL_19JAN18_140");
}

TEST_F(SpreadLegCommandsTest, ReplaceLegSymbolAnswers) {
  Legs({"IBM_CALL_19JAN18_150"}, {"IBM_CALL_19JAN18_160"});
  struct Case {
    char side;
    int row;
    const char *display;
    int rc;
  };
  // Side '5' is no name for a list here, and rows 1 and -1 do not exist. Replacing a leg by its
  // own series answers kNotReplaced, not kAlreadyALeg; the latter is for the 160 call, which the
  // other list holds. The series 999 has no quote. Only the last case changes the ticket, which
  // the two checks after the loop confirm.
  for (const Case c : {Case{'5', 0, "IBM CALL 19JAN18 140", COptionSpreadOrder::kNotReplaced},
                       Case{'1', 1, "IBM CALL 19JAN18 140", COptionSpreadOrder::kNotReplaced},
                       Case{'1', -1, "IBM CALL 19JAN18 140", COptionSpreadOrder::kNotReplaced},
                       Case{'1', 0, "", COptionSpreadOrder::kNotReplaced},
                       Case{'1', 0, "IBM CALL 19JAN18 150", COptionSpreadOrder::kNotReplaced},
                       Case{'1', 0, "IBM CALL 19JAN18 160", COptionSpreadOrder::kAlreadyALeg},
                       Case{'1', 0, "IBM CALL 19JAN18 999", COptionSpreadOrder::kNotReplaced},
                       Case{'2', 0, "IBM PUT 19JAN18 160", COptionSpreadOrder::kReplaced}}) {
    SCOPED_TRACE(std::string(1, c.side) + " " + c.display);
    EXPECT_EQ(ticket->ReplaceLegSymbol(c.side, c.row, c.display), c.rc);
  }
  EXPECT_EQ(ticket->Model().sells[0].quoteSymbol, "IBM_PUT_19JAN18_160");
  EXPECT_EQ(ticket->Model().buys[0].quoteSymbol, "IBM_CALL_19JAN18_150");
}

TEST_F(SpreadLegCommandsTest, CallPutMoveAndSwap) {
  // Call to put; the stock leg cannot change.
  Legs({"IBM_CALL_19JAN18_150"}, {"IBM"});
  // Selected once and clicked twice: the selection has to survive the replacement for the second
  // click to turn the put back into the call.
  ticket->SelectLegRows(COptionSpreadOrder::kBuys, {0});
  s->Click(COptionSpreadOrder::kCallPut);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), (Cells{"IBM PUT 19JAN18 150"}));
  s->Click(COptionSpreadOrder::kCallPut);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), (Cells{"IBM CALL 19JAN18 150"}));
  EXPECT_TRUE(Boxes().empty());
  // The stock leg has no put or call to change to. It gets the same error as a series that is
  // taken already, and the leg stays where it is.
  ticket->SelectLegRows(COptionSpreadOrder::kSells, {0});
  s->Click(COptionSpreadOrder::kCallPut);
  EXPECT_EQ(Boxes(), (Cells{"Cannot change option leg because new option leg already exists."}));
  EXPECT_EQ(fakes.prompt.last().kind & plat::kMbIconMask, uint32_t{plat::kMbIconError});

  // A short sale moved to the Buys list and back is a plain sell.
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), (Cells{"IBM CALL 19JAN18 150", "IBM"}));
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQty), (Cells{"1", "100"}));
  EXPECT_TRUE(ticket->Model().m_bBuyListActive);
  EXPECT_EQ(s->GetFocus(), COptionSpreadOrder::kBuys);
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColSymbol), (Cells{"IBM"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColShort), (Cells{""}));

  // Two selected rows move together, in row order.
  Legs({"IBM_CALL_19JAN18_150", "IBM_CALL_19JAN18_160", "IBM_PUT_19JAN18_140"}, {});
  // The rows are given as 2, 0, yet the legs arrive as 150 call, then 140 put. The order selected
  // does not matter; they are taken in row order and keep their "O".
  ticket->SelectLegRows(COptionSpreadOrder::kBuys, {2, 0});
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), (Cells{"IBM CALL 19JAN18 160"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColSymbol),
            (Cells{"IBM CALL 19JAN18 150", "IBM PUT 19JAN18 140"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColOpenClose), (Cells{"O", "O"}));

  // A debit spread swapped is the mirror credit spread, unpriced.
  Legs({"IBM_CALL_19JAN18_150"}, {"IBM_CALL_19JAN18_160"});
  // The ratio 2 is put on one leg only, so it can be followed to the other side with its series.
  // The price and both marks are emptied, because 0.50 paid for one direction says nothing about
  // the other.
  ticket->OnLegEdited(COptionSpreadOrder::kSells, 0, COptionSpreadOrder::kColQty, "2");
  s->SetText(COptionSpreadOrder::kLimit, "0.50");
  s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
  s->Click(COptionSpreadOrder::kSwap);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), (Cells{"IBM CALL 19JAN18 160"}));
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQty), (Cells{"2"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColSymbol), (Cells{"IBM CALL 19JAN18 150"}));
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), "");
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kDebit), plat::kBstUnchecked);
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kCredit), plat::kBstUnchecked);
}

TEST_F(SpreadLegCommandsTest, AddBuyAndAddSellTakeTheChainsSelectedSeries) {
  // The series is read at the click, so changing it between the two clicks gives each side its own
  // leg. The chain answers with a quote symbol here, not with the display form the steps use.
  chain.selected = kCall150;
  s->Click(COptionSpreadOrder::kAddBuy);
  chain.selected = kCall160;
  s->Click(COptionSpreadOrder::kAddSell);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall150}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall160}));
}

// The lists' clicks choose the rows and the list the commands act on.
TEST_F(SpreadLegCommandsTest, ClicksSelectTheRowsTheCommandsTake) {
  // Calls the list's own click handler, whose last two arguments are Shift and Ctrl. Row 2, then
  // row 0 with Ctrl, moves the 130 put and the 160 call, and the 140 put stays.
  Legs({kCall150}, {kCall160, kPut140, kPut130});
  ticket->Sells().OnLButtonDown(2, COptionSpreadOrder::kColSymbol, false, false);
  ticket->Sells().OnLButtonDown(0, COptionSpreadOrder::kColSymbol, false, true);
  EXPECT_FALSE(ticket->Model().m_bBuyListActive);
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall150, kCall160, kPut130}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kPut140}));
  // A shift click takes the range; a click below the rows none.
  ticket->Buys().OnLButtonDown(0, COptionSpreadOrder::kColQty, false, false);
  ticket->Buys().OnLButtonDown(1, COptionSpreadOrder::kColQty, true, false);
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kPut140, kCall150, kCall160}));
  // Row -1 is a click beside the rows. It empties the selection while Buys becomes the active
  // list, so the command that follows finds nothing to move and the 130 put stays.
  ticket->Buys().OnLButtonDown(-1, 0, false, false);
  s->Click(COptionSpreadOrder::kOtherSide);
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kPut130}));
  // A double click on the symbol deletes through the list's own gesture.
  ticket->Buys().OnRowDoubleClick(0, COptionSpreadOrder::kColSymbol, false);
  EXPECT_EQ(ticket->Buys().GetItemCount(), 0);
}

class FakeQuoteWatches : public SpreadQuoteWatchView {
public:
  // Records the legs it was given and answers with a fixed symbol. The test finds that symbol
  // again in what AddToOpenQuoteWatch received, which shows that the made symbol, not a leg's, was
  // exported.
  std::string MakeMultilegSymbol(const std::vector<QuoteWatchExportLeg> &legs) override {
    made.push_back(legs);
    return "^M7";
  }
  bool AddToOpenQuoteWatch(const std::string &title, const std::string &symbol) override {
    added.push_back(title + " " + symbol);
    return true;
  }
  void OpenSavedQuoteWatch(int) override {}
  std::vector<std::vector<QuoteWatchExportLeg>> made;
  std::vector<std::string> added;
};

// The button shows while a saved watch exists and exports the legs, buys
// first, with their ratios and without short marks.
// The account box: what the trader types or picks is the ticket's account,
// chosen (kept through validation) unless it is the underlying's default;
// a typed account goes to the station's lists; the chain shows each, and
// leaving the box hands it over without its blanks.
TEST_F(SpreadLegCommandsTest, TheAccountBoxFollowsTypingPickingAndLeaving) {
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> act;
    const char *account;
    bool chosen;
    Cells listed;
    Cells chain;
  };
  // Typed text is turned to capitals, so "acc9" counts as ACC9. Only a typed account that is not
  // the default goes to the station's list: a picked one is in the choices already. Setting the
  // text and leaving the box trims the blanks and tells the chain, but chooses nothing. Each act
  // tells the chain exactly once.
  const Case cases[] = {
      {"typed",
       [](plat::FakeSurface &f) { f.Type(COptionSpreadOrder::kAccount, "acc9"); },
       "ACC9",
       true,
       {"ACC9"},
       {"ACC9"}},
      {"typed back to the default",
       [](plat::FakeSurface &f) { f.Type(COptionSpreadOrder::kAccount, "DEF1"); },
       "DEF1",
       false,
       {},
       {"DEF1"}},
      {"picked", [](plat::FakeSurface &f) { f.Choose(COptionSpreadOrder::kAccount, 1); }, "ACC2", true, {}, {"ACC2"}},
      {"left with blanks",
       [](plat::FakeSurface &f) {
         f.SetText(COptionSpreadOrder::kAccount, " ACC7 ");
         f.LeaveFocus(COptionSpreadOrder::kAccount);
       },
       "ACC7",
       false,
       {},
       {"ACC7"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ticket->Clear();
    // The records are emptied after Clear and before the act, so they hold only what the act
    // itself caused.
    view.station.listed.clear();
    chain.accounts.clear();
    c.act(*s);
    EXPECT_EQ(ticket->Model().m_strAccount, c.account);
    EXPECT_EQ(ticket->Model().m_bAccountChosen, c.chosen);
    EXPECT_EQ(view.station.listed, c.listed);
    EXPECT_EQ(chain.accounts, c.chain);
  }
  // A typed account is the one the spread goes for; a text the trader did
  // not type chooses nothing, and validation puts the default back.
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed);
    // Same legs, same account text, one difference: whether it came as the trader's typing. Typed,
    // ACC2 is chosen and the legs go out for it; set from outside, it is no choice, and the legs
    // go out for DEF1.
    Legs({kCall150}, {kCall160});
    if (typed)
      s->Type(COptionSpreadOrder::kAccount, "ACC2");
    else
      s->SetText(COptionSpreadOrder::kAccount, "ACC2");
    s->SetText(COptionSpreadOrder::kMultiplier, "1");
    s->SetText(COptionSpreadOrder::kLimit, "0.50");
    s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
    view.sends.legs.clear();
    view.ids.ids = {"BAAA"};
    ASSERT_EQ(ticket->OnSend(), SpreadSendResult::Sent);
    ASSERT_FALSE(view.sends.legs.empty());
    EXPECT_EQ(view.sends.legs[0].account, typed ? "ACC2" : "DEF1");
  }
}

// The locate controls follow the account as it is typed or picked, also
// for a ticket that no chain window owns.
TEST_F(OptionSpreadOrderTest, TheLocateFollowsTheTypedOrPickedAccount) {
  // Only LOC1 needs a locate, so with the default account the controls are hidden although the
  // stock leg is short. The two codes in the list text, divided by the bar, become two entries in
  // the code box once the account asks for them.
  view.checks.customers["LOC1"] = {.needsLocate = true};
  view.sends.userLocates = "GS|MS";
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg("IBM", '5', 0, "", "");
  ASSERT_FALSE(s->IsVisible(COptionSpreadOrder::kLocated));
  s->Type(COptionSpreadOrder::kAccount, "LOC1");
  EXPECT_TRUE(s->IsVisible(COptionSpreadOrder::kLocated));
  EXPECT_EQ(s->GetCount(COptionSpreadOrder::kLocateCode), 2);
  // Entry 0 is ACC1, which needs no locate. The ticket has to use the picked entry itself, and
  // both the box and the code list must disappear again.
  s->Choose(COptionSpreadOrder::kAccount, 0);
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kLocated));
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kLocateCode));
  EXPECT_EQ(ticket->Model().m_strAccount, "ACC1");
}

// The contra party is chosen when typed other than the default or picked;
// a chosen one is the cross's other side.
TEST_F(OptionSpreadOrderTest, TheContraAccountIsChosenWhenTypedOrPicked) {
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> act;
    bool chosen;
    const char *contra; // the leg the facilitator takes
  };
  // "FAC2" is set without the trader, so it is not a choice, and the send replaces it by the
  // default, DEF1. Typing DEF1 ends at the same account, also without a choice. The typed "fac1"
  // is turned to capitals.
  const Case cases[] = {
      {"typed", [](plat::FakeSurface &f) { f.Type(COptionSpreadOrder::kContraAccount, "fac1"); }, true, "FAC1"},
      {"typed as the default", [](plat::FakeSurface &f) { f.Type(COptionSpreadOrder::kContraAccount, "DEF1"); }, false,
       "DEF1"},
      {"picked", [](plat::FakeSurface &f) { f.Choose(COptionSpreadOrder::kContraAccount, 1); }, true, "ACC2"},
      {"set without the trader", [](plat::FakeSurface &f) { f.SetText(COptionSpreadOrder::kContraAccount, "FAC2"); },
       false, "DEF1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ticket->Clear();
    ticket->AddLeg(kCall150, '1', 0, "O", "C");
    ticket->AddLeg(kCall160, '2', 0, "O", "C");
    // The default route crosses as a facilitation.
    s->SetCheck(COptionSpreadOrder::kCross, plat::kBstChecked);
    ticket->OnCrossClicked();
    ASSERT_TRUE(s->IsVisible(COptionSpreadOrder::kContraAccount));
    // The act comes after the cross is switched on, as only then is the contra box visible and
    // open to the trader.
    c.act(*s);
    EXPECT_EQ(ticket->Model().m_bContraAccountChosen, c.chosen);
    s->SetText(COptionSpreadOrder::kMultiplier, "1");
    s->SetText(COptionSpreadOrder::kLimit, "0.50");
    s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
    view.sends.legs.clear();
    view.ids.ids = {"BAAA"};
    // The boxes are printed when the send is refused, so a failure names the validation message
    // that stopped it.
    ASSERT_EQ(ticket->OnSend(), SpreadSendResult::Sent) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(ticket->Model().m_strContraAccount, c.contra);
  }
}

// The hedge box is a quantity box: whole shares with separators, letters
// move on. The computed quantity shows there; what the trader types stands
// through the refresh and goes with the cross until a leg changes.
TEST_F(OptionSpreadOrderTest, TheHedgeBoxTakesWholeSharesAndTheTypedQuantityGoes) {
  // The expected hedge is ratio times contract size times delta: 25 * 100 * 0.4 = 1,000 shares.
  // The delta must be set before the leg is added, since adding it works the quantity out.
  view.quotes.deltas[kCall150] = {.recordUsable = true, .delta = 0.4};
  ticket->AddRoute("QCC", "AUTOM");
  s->SelectString(COptionSpreadOrder::kRoute, "QCC");
  ticket->OnRouteChanged();
  s->Click(COptionSpreadOrder::kCross);
  ticket->AddLeg(kCall150, '1', 25, "O", "C");
  ASSERT_TRUE(s->IsVisible(COptionSpreadOrder::kHedge));
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "1,000");

  s->SetText(COptionSpreadOrder::kHedge, "");
  // Typed a character at a time: the minus is dropped without leaving the box, "15" stays, and the
  // "x" is dropped and moves the focus on.
  s->TypeChars(COptionSpreadOrder::kHedge, "-15x");
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "15");
  EXPECT_NE(s->GetFocus(), COptionSpreadOrder::kHedge);
  s->SetText(COptionSpreadOrder::kHedge, "");
  // The typed quantity reaches the model without a refresh in between. The refresh afterwards must
  // not write the box again, or the caret would jump while the trader types; the unchanged caret
  // position shows that it did not.
  s->TypeChars(COptionSpreadOrder::kHedge, "1500");
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "1,500");
  EXPECT_EQ(ticket->Model().hedgeQuantity, 1500);
  const plat::Selection caret = s->GetSel(COptionSpreadOrder::kHedge);
  ticket->RefreshQuotes();
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "1,500");
  EXPECT_EQ(s->GetSel(COptionSpreadOrder::kHedge).start, caret.start);

  s->SetText(COptionSpreadOrder::kMultiplier, "1");
  s->SetText(COptionSpreadOrder::kLimit, "1.10");
  s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
  ASSERT_EQ(ticket->OnSend(), SpreadSendResult::Sent) << ::testing::PrintToString(Boxes());
  EXPECT_NE(view.sends.sent[0].text.find("SQ=\"1500\""), std::string::npos) << view.sends.sent[0].text;

  // A new leg works the quantity out again: a put bought against the call.
  view.quotes.deltas[kPut140] = {.recordUsable = true, .delta = -0.3};
  // The bought put takes away from the hedge: 1,000 + 10 * 100 * -0.3 = 700. This also replaces
  // the 1,500 typed before, which was meant for the old legs. With the 130 put in its place it is
  // 1,000 - 100 = 900, and without the put 1,000 again.
  ticket->AddLeg(kPut140, '1', 10, "O", "C");
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "700");
  // So does a leg's new series, and a leg's going.
  view.quotes.deltas[kPut130] = {.recordUsable = true, .delta = -0.1};
  ASSERT_EQ(ticket->ReplaceLegSymbol('1', 1, "IBM PUT 19JAN18 130"), COptionSpreadOrder::kReplaced);
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "900");
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 1, COptionSpreadOrder::kColSymbol);
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "1,000");
  // Without an option leg there is nothing to hedge, and the cross is
  // refused there.
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColSymbol);
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kHedge), "0");
  // The last leg is gone and the hedge is 0. The refusal names the stock quantity and puts the
  // focus there, so for this cross a hedge of 0 is treated as missing.
  fakes.prompt.Clear();
  EXPECT_EQ(ticket->OnSend(), SpreadSendResult::NotSent);
  EXPECT_EQ(Boxes(), (Cells{"Please enter stock quantity for QCC cross."}));
  EXPECT_EQ(s->GetFocus(), COptionSpreadOrder::kHedge);
}

TEST_F(OptionSpreadOrderTest, AddToQuoteWatchExportsTheLegs) {
  FakeQuoteWatches watches;
  view.watches = &watches;
  // Sells are added first on purpose: the export has to put the buys in front whatever the order
  // of adding.
  ticket->AddLeg(kCall160, '2', 2, "", "");
  ticket->AddLeg("IBM", '5', 0, "", "");
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->RefreshQuotes();
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kQuoteWatch));
  // A name for a saved watch makes the button appear at the next refresh, not at once, as the
  // refresh is where the ticket looks for one.
  dov::WriteIniString("IQW4", "DisplayName", "Techs");
  ticket->RefreshQuotes();
  EXPECT_TRUE(s->IsVisible(COptionSpreadOrder::kQuoteWatch));
  // The answer is laid ready before the click, because the menu is opened and answered while the
  // click is being handled. The exported short stock leg goes out as a plain '2' with its 100
  // shares, and the watch's title is built from the DisplayName written above.
  fakes.menus.picks = {4};
  s->Click(COptionSpreadOrder::kQuoteWatch);
  ASSERT_EQ(watches.made.size(), 1u);
  EXPECT_EQ(watches.made[0], (std::vector<QuoteWatchExportLeg>{{.side = '1', .ratio = 1, .quoteSymbol = kCall150},
                                                               {.side = '2', .ratio = 2, .quoteSymbol = kCall160},
                                                               {.side = '2', .ratio = 100, .quoteSymbol = "IBM"}}));
  EXPECT_EQ(watches.added, (Cells{"Quote Watch - Techs ^M7"}));
  // Without the station's watches the button stays hidden.
  view.watches = nullptr;
  ticket->RefreshQuotes();
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kQuoteWatch));
}

class SpreadTicketLoadersTest : public OptionSpreadOrderTest {
protected:
  // A route is made known twice: to the checks role, which answers for its destination, and to the
  // ticket, which offers it in the box. The loaders find a spread's route by its destination, so
  // both have to be in place before they run.
  SpreadTicketLoadersTest() {
    view.checks.destinations["ISEN"] = "ISEN";
    view.checks.destinations["QCC"] = "AUTOM";
    ticket->AddRoute("ISEN", "ISEN");
    ticket->AddRoute("QCC", "AUTOM");
  }
};

TEST_F(SpreadTicketLoadersTest, CombinedOrdersLoadAsOneRatioLegsAndMarkTheCaption) {
  ticket->AddLeg(kPut130, '1', 0, "", "");
  // A single order leaves the ticket as it was.
  ticket->LoadOrders({{.symbol = kCall150, .sideText = "BUY", .openClose = 'O'}});
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kPut130}));

  // Debit is checked by hand so that its clearing can be seen: combined orders start from a
  // cleared ticket and bring no price of their own.
  s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
  // The side text " SL " is taken without its blanks. Each leg gets the ratio 1, and the working
  // order it came from is kept under the leg's quote symbol, where a later step can find it.
  ticket->LoadOrders({{.symbol = kCall160, .sideText = " SL ", .openClose = 'C', .order = {"ABC", 7, 'S'}},
                      {.symbol = kCall150, .sideText = "BUY", .openClose = 'O', .order = {"ABC", 6, 'B'}}});
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall150}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall160}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColOpenClose), (Cells{"C"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQty), (Cells{"1"}));
  EXPECT_EQ(ticket->Model().m_mapCombinedOrders.at(kCall160), (SpreadCombinedOrder{"ABC", 7, 'S'}));
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kDebit), plat::kBstUnchecked);
  EXPECT_NE(s->GetTitle().find(" - COMBINING CUSTOMER ORDERS"), std::string::npos) << s->GetTitle();
  ticket->Clear();
  // The refresh after Clear brings the title up to date; with the combined orders gone, the
  // caption must lose its addition.
  ticket->RefreshQuotes();
  EXPECT_EQ(s->GetTitle().find("COMBINING"), std::string::npos) << s->GetTitle();
}

TEST_F(SpreadTicketLoadersTest, ATicketedSpreadTakesItsTermsAndParties) {
  struct Case {
    const char *name;
    const char *price;
    const char *tif;
    const char *limit;
    bool debit;
    bool credit;
    const char *tifShown;
  };
  // The sign of the saved price decides the mark and is then dropped from the box: "-1.25" is a
  // debit of 1.25, "0.75" a credit, and "0" neither. The unknown time in force ends at IOC; the
  // case before it showed DAY, so this is not a value left over.
  for (const Case c : {Case{"a debit", "-1.25", "DAY", "1.25", true, false, "DAY"},
                       Case{"a credit", "0.75", "IOC", "0.75", false, true, "IOC"},
                       Case{"no price", "0", "DAY", "0", false, false, "DAY"},
                       Case{"an unknown time in force", "1", "XYZ", "1", false, true, "IOC"}}) {
    SCOPED_TRACE(c.name);
    // The legs carry total quantities, which are divided by the spread's own: 20 / 10 gives the
    // ratio 2 and 10 / 10 gives 1, while the 10 itself becomes the multiplier. The account counts
    // as chosen, so validation will not put the default in its place.
    ticket->LoadSpread({.quantity = 10,
                        .branch = "XYZ",
                        .priceText = c.price,
                        .customer = "CUST9",
                        .destination = "ISEN",
                        .timeInForce = c.tif,
                        .allOrNone = true,
                        .underlying = "IBM",
                        .legs = {{.symbol = kCall150, .sideText = "BUY", .quantity = 20, .openClose = 'O'},
                                 {.symbol = kCall160, .sideText = "SL", .quantity = 10, .openClose = 'C'}}});
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), c.limit);
    EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kDebit) == plat::kBstChecked, c.debit);
    EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kCredit) == plat::kBstChecked, c.credit);
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kTif), c.tifShown);
    EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQty), (Cells{"2"}));
    EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColOpenClose), (Cells{"C"}));
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kMultiplier), "10");
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kRoute), "ISEN");
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kAccount), "CUST9");
    EXPECT_EQ(s->GetText(COptionSpreadOrder::kBranch), "XYZ");
    EXPECT_TRUE(ticket->Model().m_bAccountChosen);
    EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kAllOrNone), plat::kBstChecked);
  }
}

TEST_F(SpreadTicketLoadersTest, ACrossSpreadLoadsTheContraSideOpposite) {
  view.checks.destinations["ISPX"] = "ISP";
  ticket->AddRoute("ISPX", "ISP");
  // With the spread's quantity at 0 there is nothing to divide by, so the leg quantity 3 is taken
  // as the ratio. The second leg is bought like the first but marked "2B", so it lands in Sells
  // with its "C" in the contra column. The route is found by its destination, "ISP", though its
  // name is "ISPX".
  ticket->LoadSpread(
      {.quantity = 0,
       .priceText = "-0.5",
       .customer = "ORIG",
       .contraCustomer = "FAC",
       .contraBranch = "CBR",
       .crossType = "2",
       .destination = "ISP",
       .underlying = "IBM",
       .legs = {
           {.symbol = kCall150, .sideText = "BUY CROSS", .quantity = 3, .openClose = 'O', .customerExtra = "SC-1A"},
           {.symbol = kCall160, .sideText = "BUY CROSS", .quantity = 3, .openClose = 'C', .customerExtra = "SC-2B"},
           {.symbol = kPut140, .sideText = "SL", .quantity = 1, .customerExtra = "SC-3C"},
           {.symbol = kPut130, .sideText = "SL", .quantity = 2, .customerExtra = "SC-ORIG"}}});
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall150}));
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQty), (Cells{"3"}));
  // The contra leg: the other side, its open/close as the contra's; "3C" is
  // neither party and left out; a value of another length is the originator's.
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall160, kPut130}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColContraOpenClose), (Cells{"C", ""}));
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kCross), plat::kBstChecked);
  EXPECT_EQ(s->GetCheck(COptionSpreadOrder::kFacilitation), plat::kBstChecked);
  EXPECT_TRUE(s->IsVisible(COptionSpreadOrder::kContraAccount));
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kContraAccount), "FAC");
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kContraBranch), "CBR");
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), "0.5");
}

TEST_F(SpreadTicketLoadersTest, AMultilegLoadsWholeRatiosAndItsUnderlying) {
  // The fraction of 2.7 is cut off, not rounded, which leaves 2. 1e12 does not fit a 32-bit ratio
  // and takes its leg with it, but the other two still load. The underlying comes from the first
  // leg: "IBM2", although the legs after it name "IBM".
  ticket->LoadMultileg({{.side = '2', .ratio = 2.7, .symbol = kCall160, .underlying = "IBM2"},
                        {.side = '1', .ratio = 1, .symbol = kCall150, .underlying = "IBM"},
                        {.side = '1', .ratio = 1e12, .symbol = kPut140, .underlying = "IBM"}});
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQty), (Cells{"2"}));
  // A ratio no quantity holds is refused: the leg is left out.
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQuoteSymbol), (Cells{kCall150}));
  EXPECT_EQ(ticket->Model().m_strUnderlying, "IBM2");
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kStockSymbol), "IBM2");
}

// The kind opens the one ticket the keeper holds, on the underlying asked.
TEST(OptionSpreadWindowKindTest, TheKindOpensTheKeepersOneTicket) {
  testkit::StationEnv env;
  plat::FakeWindowServices fakes;
  FakeTicketWindowView view;
  // Declared after the fakes and the view, so the keeper and its ticket are destroyed before what
  // they refer to. The last argument is asked for the owner window; here there is none.
  OptionSpreadTicketKeeper keeper(fakes.services, view, [] { return plat::WindowId{0}; });
  WindowKinds kinds;
  RegisterOptionSpreadWindows(kinds);
  WindowContext context(fakes.services);
  // Nothing offers the tickets yet, so the kind cannot open and has to say so rather than fail.
  // After the offer the same call succeeds.
  EXPECT_FALSE(kinds.Open(kOptionSpreadOrderKind, context, std::string()).opened);
  context.Offer<OptionSpreadTickets>(&keeper);
  EXPECT_TRUE(kinds.Open(kOptionSpreadOrderKind, context, std::string("IBM")).opened);
  COptionSpreadOrder *first = keeper.Ticket();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Model().m_strUnderlying, "IBM");
  EXPECT_TRUE(kinds.Open(kOptionSpreadOrderKind, context, std::string("MSFT")).opened);
  // The second opening only changes the underlying. The pointer taken from the first one stays
  // good, and one dialog is open, not two.
  EXPECT_EQ(keeper.Ticket(), first);
  EXPECT_EQ(first->Model().m_strUnderlying, "MSFT");
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  // Combined orders open it loaded; a single order opens nothing.
  view.quotes.legs = {{kCall150, {.bid = 1, .ask = 1.2}}, {kCall160, {.bid = 0.5, .ask = 0.6}}};
  const std::vector<SpreadTicketOrder> one{{.symbol = kCall150, .sideText = "BUY"}};
  // Refused before the ticket is touched: the load names IBM, but the underlying is still MSFT
  // afterwards. With two orders it becomes IBM, with one leg and one remembered order for each.
  EXPECT_FALSE(
      kinds.Open(kOptionSpreadOrderKind, context, SpreadTicketLoad{.underlying = "IBM", .orders = one}).opened);
  EXPECT_EQ(first->Model().m_strUnderlying, "MSFT");
  const std::vector<SpreadTicketOrder> two{{.symbol = kCall150, .sideText = "BUY"},
                                           {.symbol = kCall160, .sideText = "SL"}};
  EXPECT_TRUE(kinds.Open(kOptionSpreadOrderKind, context, SpreadTicketLoad{.underlying = "IBM", .orders = two}).opened);
  EXPECT_EQ(first->Model().m_strUnderlying, "IBM");
  EXPECT_EQ(first->Model().m_mapCombinedOrders.size(), 2u);
  EXPECT_EQ(first->Model().LegCount(), 2u);
}

} // namespace
} // namespace qel
